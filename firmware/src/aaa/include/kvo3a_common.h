/* Numeric routines shared by the built-in AE and AWB algorithms. Pure: no state, no heap, no
 * trace. */
#ifndef KVO3A_COMMON_H
#define KVO3A_COMMON_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Piecewise-linear look-up of value in the increasing table x -> y of n points: 1 when *out was
 * written; 0 (out untouched) for a NULL table or output, or n of 0. */
uint8_t interpolate(const float *x, const float *y, uint32_t n, float *out, float value);

/* Otsu's threshold over count lumas on a 0..255 scale: a whole number 0..255 (values of 255
 * and above count in the top bin). */
void thresholdOtsu(const float *values, uint16_t count, float *threshold);

#ifdef __cplusplus
}
#endif

#endif
