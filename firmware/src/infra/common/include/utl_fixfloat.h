/* Conversions between floats and the fixed-point fields of the ISP registers. A format name
   gives sign (U unsigned, S two's complement), integer bits (sign included) and fraction bits:
   S0507 is 12 bits, 7 of them fraction. Out-of-range input to a named conversion is a
   programming error and stops the core through exit_. */
#ifndef TALVERN_FW_UTL_FIXFLOAT_H
#define TALVERN_FW_UTL_FIXFLOAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Float to field, rounded half away from zero. Accepted input, inclusive:
   U0107 0..1.996, U0808 0..255.998, S0207 -2..1.996, S0507 -16..15.9921875,
   S0808 -128..127.998, S0800 -128..127.499, S1200 -2048..2047.499. */
uint32_t UtlFloatToFix_U0107(float value);
uint32_t UtlFloatToFix_U0808(float value);
uint32_t UtlFloatToFix_S0207(float value);
uint32_t UtlFloatToFix_S0507(float value);
uint32_t UtlFloatToFix_S0808(float value);
uint32_t UtlFloatToFix_S0800(float value);
uint32_t UtlFloatToFix_S1200(float value);

/* Field to float; the field must fit its width. */
float UtlFixToFloat_U0808(uint32_t fix);
float UtlFixToFloat_S0507(uint32_t fix);
float UtlFixToFloat_S0808(uint32_t fix);
float UtlFixToFloat_S1200(uint32_t fix);

/* Generic forms over a field of `range` values (a power of two); no checks, out-of-range
   values wrap inside the field. */
/* (fix & (range - 1)) / scale, or with isNegative 1: -((-fix) & (range - 1)) / scale. */
float UtlFixToFloat(uint32_t fix, uint32_t range, int isNegative, float scale);
/* value * scale rounded half away from zero, masked to the field. */
uint32_t UtlFloatToFix(uint32_t range, float value, float scale);
/* As UtlFloatToFix, but positive products are truncated. */
uint32_t UtlFloatToFix2(uint32_t range, float value, float scale);

#ifdef __cplusplus
}
#endif

#endif
