/* Interpolation over per-gain (or per-EDR) tables and the range checks of the tuning modules.
 * Pure functions: no allocation, no lock, loops bounded by 20 points. A NaN position or axis
 * point is refused with RET_OUT_OF_RANGE before any search, so no lookup reads outside the
 * first n points whatever the table holds. */
#ifndef TUNING_PARAM_H
#define TUNING_PARAM_H

#include <stdint.h>

#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Gain or EDR points a table holds at most. */
#define TUNING_MAX_POINTS 20u
/* The virtual EDR point below axis point 0, dB. */
#define TUNING_EDR_FLOOR (-144.5f)

/* out = values at x over the first n axis points (clamped at both ends, linear in between).
 * 0; 13 null pointer or n outside 1..20; 6 NaN x or an axis point that is not finite. */
RESULT paramInterpolate(const float *axis, const float *values, uint8_t n, float *out, float x);
/* The same for rows of m values per point (element [i][j] at i * m + j), written to out[m]
 * only on success. 13 as above or m = 0; 6 NaN, a zero-width interval, or no interval that
 * holds x (an unsorted axis). */
RESULT paramInterpolateMatrix(const float *axis, const float *rows, uint8_t m, uint8_t n, float x, float *out);
/* Midpoint-switched blend over an EDR axis: row L of k values at L * 20 + p. 13 null pointer,
 * n or k of 0 or above 20; 6 NaN x or axis point. */
RESULT paramInterpolateEdr(const float *axis, const float *table, uint8_t n, uint8_t k, float x, float *out);
/* The same over blocks of r rows of f columns per level (element at (L * 20 + row) * f + col);
 * out holds r * f values. */
RESULT paramInterpolateEdrMatrix(const float *axis, const float *table, uint8_t n, uint8_t r, float x, uint8_t f,
                                 float *out);

/* 1 when the first n points rise by at least 1e-6 each (n 0 and 1 give 1), 0 otherwise, also
 * for n above 20 or a NaN point. */
uint32_t isIncrease(const float *axis, uint8_t n);
/* Near-equality: 1 when |a - b| < 1e-6 (compared in double). */
uint32_t isFloatParamInRange(float a, float b);
uint32_t isDoubleParamInRange(double a, double b);
/* ceil(log2 v) for v >= 1 with the power of two written back; 0 for v <= 0 (left as is). */
uint32_t find_log_base_2(int32_t *pValue);

/* Range tests of the checks and of the modules' own checks: 1 when v lies in [lo, hi] or
 * within 1e-6 outside it, 0 otherwise and for NaN or an infinity. */
uint32_t isFloatWithinRange(float v, float lo, float hi);
uint32_t isDoubleWithinRange(double v, double lo, double hi);

/* The check family: 0 in range, 6 out of range (printed), 9 null data, 13 reversed integer
 * bounds. Non-finite values are out of range. */
RESULT isInt8Array1DInRange(const char *fn, const char *name, const int8_t *data, int32_t lo, int32_t hi, uint32_t count);
RESULT isUint8Array1DInRange(const char *fn, const char *name, const uint8_t *data, int32_t lo, int32_t hi, uint32_t count);
RESULT isInt16Array1DInRange(const char *fn, const char *name, const int16_t *data, int32_t lo, int32_t hi, uint32_t count);
RESULT isUint16Array1DInRange(const char *fn, const char *name, const uint16_t *data, int32_t lo, int32_t hi,
                              uint32_t count);
RESULT isInt32Array1DInRange(const char *fn, const char *name, const int32_t *data, int32_t lo, int32_t hi, uint32_t count);
RESULT isUint32Array1DInRange(const char *fn, const char *name, const uint32_t *data, uint32_t lo, uint32_t hi,
                              uint32_t count);
RESULT isFloatArray1DInRange(const char *fn, const char *name, const float *data, double lo, double hi, uint32_t count);
RESULT isDoubleArray1DInRange(const char *fn, const char *name, const double *data, double lo, double hi, uint32_t count);
RESULT isInt8Array2DInRange(const char *fn, const char *name, const int8_t *data, int32_t lo, int32_t hi, uint32_t rows,
                            uint32_t cols);
RESULT isUint8Array2DInRange(const char *fn, const char *name, const uint8_t *data, int32_t lo, int32_t hi, uint32_t rows,
                             uint32_t cols);
RESULT isInt16Array2DInRange(const char *fn, const char *name, const int16_t *data, int32_t lo, int32_t hi, uint32_t rows,
                             uint32_t cols);
RESULT isUint16Array2DInRange(const char *fn, const char *name, const uint16_t *data, int32_t lo, int32_t hi,
                              uint32_t rows, uint32_t cols);
RESULT isInt32Array2DInRange(const char *fn, const char *name, const int32_t *data, int32_t lo, int32_t hi, uint32_t rows,
                             uint32_t cols);
RESULT isUint32Array2DInRange(const char *fn, const char *name, const uint32_t *data, uint32_t lo, uint32_t hi,
                              uint32_t rows, uint32_t cols);
RESULT isFloatArray2DInRange(const char *fn, const char *name, const float *data, double lo, double hi, uint32_t rows,
                             uint32_t cols);
RESULT isDoubleArray2DInRange(const char *fn, const char *name, const double *data, double lo, double hi,
                              uint32_t rows, uint32_t cols);

/* Type codes of paramCheck. */
typedef enum {
  PARAM_INT8 = 0, PARAM_UINT8, PARAM_INT16, PARAM_UINT16, PARAM_INT32, PARAM_UINT32, PARAM_FLOAT, PARAM_DOUBLE,
  PARAM_INT8_ARRAY1D, PARAM_UINT8_ARRAY1D, PARAM_INT16_ARRAY1D, PARAM_UINT16_ARRAY1D, PARAM_INT32_ARRAY1D,
  PARAM_UINT32_ARRAY1D, PARAM_FLOAT_ARRAY1D, PARAM_DOUBLE_ARRAY1D,
  PARAM_INT8_ARRAY2D, PARAM_UINT8_ARRAY2D, PARAM_INT16_ARRAY2D, PARAM_UINT16_ARRAY2D, PARAM_INT32_ARRAY2D,
  PARAM_UINT32_ARRAY2D, PARAM_FLOAT_ARRAY2D, PARAM_DOUBLE_ARRAY2D,
  PARAM_NO_CHECK = 24
} ParamType_t;

/* Checks a value or array by type code (arguments after the code: lo, hi, then the value, or
 * the data and count, or the data, rows and columns; integers as 32-bit words, floats and
 * float bounds as doubles). 0 when in range or when checks are off. */
RESULT paramCheck(const char *fn, const char *name, uint32_t type, ...);

/* The switch of paramCheck, 1 (checks on) unless set otherwise. The firmware has no
 * environment: the host reads "PARAM_CHECK_ENABLE" (hexadecimal) once at start-up. */
extern uint32_t glb_check;
void paramCheckSetSwitch(uint32_t value);

#ifdef __cplusplus
}
#endif

#endif
