/* Picture-buffer sizing: the bytes a picture of a given type, packing, width and height takes
 * in memory, lines rounded up to the 16-byte bus granule unless the caller gives a stride. */
#ifndef PIC_BUF_H
#define PIC_BUF_H

#include <stdint.h>

#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  uint32_t width;         /* pixels a line */
  uint32_t height;        /* lines */
  uint32_t picType;       /* 3..9, raw 10, 11, 13..19, 24 */
  uint32_t containerBits; /* types 3..6: 16, 32 or 48 */
  uint32_t packing;       /* raw: 0 bit-packed, 1/3 packed into 128-bit words, 2/4 a 16-bit
                             container a sample; types 3..8: sub-format */
  uint32_t layout;        /* types 3..6: 0 8-bit, 1 10-bit, 2 12-bit */
  uint32_t yuvStride;     /* types 3..8: bytes a line, 0 computes it */
  uint32_t rawStride;     /* raw types: bytes a line, 0 computes it */
} PicBufSizeParam_t;

/* 0 and the size through pSize; 13 a null argument; 2 a type not handled; 12 a combination
 * the type refuses; 6 a size beyond 32 bits. Nothing is written unless the result is 0. */
RESULT PicBufCalcSize(const PicBufSizeParam_t *pParam, uint32_t *pSize);

#ifdef __cplusplus
}
#endif

#endif
