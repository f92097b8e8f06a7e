// Piecewise-linear lookups over the first n points of a gain or EDR axis.
#include <cmath>

#include "tuning_param.h"
#include "tuning_param_rows.h"

using tuning_param::detail::kEps;

extern "C" {

RESULT paramInterpolate(const float *axis, const float *values, uint8_t n, float *out, float x) {
  return tuning_param::interpolate(axis, values, n, out, x);
}

RESULT paramInterpolateMatrix(const float *axis, const float *rows, uint8_t m, uint8_t n, float x, float *out) {
  return tuning_param::interpolateMatrix(axis, rows, m, n, x, out);
}

RESULT paramInterpolateEdr(const float *axis, const float *table, uint8_t n, uint8_t k, float x, float *out) {
  return tuning_param::interpolateEdr(axis, table, n, k, x, out);
}

RESULT paramInterpolateEdrMatrix(const float *axis, const float *table, uint8_t n, uint8_t r, float x, uint8_t f,
                                 float *out) {
  return tuning_param::interpolateEdrMatrix(axis, table, n, r, x, f, out);
}

uint32_t isIncrease(const float *axis, uint8_t n) {
  if (n > TUNING_MAX_POINTS) return 0;
  if (n == 0) return 1;
  if (!axis) return 0;
  if (n == 1) return std::isnan(axis[0]) ? 0 : 1;
  for (uint8_t i = 1; i < n; i++) {
    // NaN fails both comparisons: refuse it explicitly.
    if (std::isnan(axis[i]) || std::isnan(axis[i - 1])) return 0;
    if (axis[i] < axis[i - 1] || isFloatParamInRange(axis[i], axis[i - 1])) return 0;
  }
  return 1;
}

uint32_t isFloatParamInRange(float a, float b) { return std::fabs(static_cast<double>(a - b)) < kEps ? 1 : 0; }

uint32_t isDoubleParamInRange(double a, double b) { return std::fabs(a - b) < kEps ? 1 : 0; }

uint32_t find_log_base_2(int32_t *pValue) {
  if (!pValue || *pValue <= 0) return 0;
  uint32_t c = static_cast<uint32_t>(*pValue) - 1;
  c |= c >> 1;
  c |= c >> 2;
  c |= c >> 4;
  c |= c >> 8;
  c |= c >> 16;
  c += 1;  // above 2^30 this is 2^31, which the signed value cannot hold: answered, not written
  uint32_t log = 0;
  for (uint32_t v = c; v > 1; v >>= 1) log++;
  if (c <= 0x40000000u) *pValue = static_cast<int32_t>(c);
  return log;
}

}  // extern "C"
