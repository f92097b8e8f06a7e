/* Where the output paths put sample i of a line: at `bits` bits, packed from the lowest bit
 * up (alignment code 0), packed within each 16-byte unit (1) or one per 16-bit word, 32-bit
 * above 16 bits (2); little-endian. The ISP model writes by it, the frame tools read by it. */
#ifndef SOC_ISP_SAMPLES_H
#define SOC_ISP_SAMPLES_H

#include <stdint.h>

typedef struct {
  uint64_t bit;   /* first bit of the sample in the line */
  uint32_t width; /* bits the sample takes */
} SocIspSampleAt;

static inline SocIspSampleAt soc_isp_sample_at(uint32_t i, uint32_t bits, uint32_t align) {
  SocIspSampleAt s;
  if (align == 2) {
    s.width = bits > 16 ? 32 : 16;
    s.bit = (uint64_t)i * s.width;
  } else if (align == 1) {
    const uint32_t per = 128 / bits;
    s.width = bits;
    s.bit = (uint64_t)(i / per) * 128 + (uint64_t)(i % per) * bits;
  } else {
    s.width = bits;
    s.bit = (uint64_t)i * bits;
  }
  return s;
}

#endif
