// Piecewise-linear lookups over the first n points of a gain or EDR axis.
#include <cmath>

#include "tuning_param.h"

namespace {

constexpr double kEps = 1e-6;

bool near(float a, float b) { return std::fabs(static_cast<double>(a - b)) < kEps; }

// NaN would send every comparison the wrong way (and the search below index 0); an infinite
// point makes the interval widths infinite and the results NaN.
bool axisUsable(const float *axis, uint8_t n) {
  for (uint8_t i = 0; i < n; i++)
    if (!std::isfinite(axis[i])) return false;
  return true;
}

// Which clamp applies: 0 the first point, n - 1 the last, -1 none.
int clampIndex(const float *axis, uint8_t n, float x) {
  if (x < axis[0] || near(x, axis[0]) || n == 1) return 0;
  if (x > axis[n - 1] || near(x, axis[n - 1])) return n - 1;
  return -1;
}

// Blend of a and b over [lo, hi] at x; a when the two are near equal.
float blend(float a, float b, float x, float lo, float hi) {
  const float d = b - a;
  if (std::fabs(static_cast<double>(d)) < kEps) return a;
  return a + d * (x - lo) / (hi - lo);
}

// The EDR switching: the pair of rows and the interval to blend over, or a single row.
struct EdrPick {
  uint8_t a, b;
  float lo, hi;
  bool single;
};

EdrPick edrPick(const float *axis, uint8_t n, float x) {
  const float e0 = (axis[0] + TUNING_EDR_FLOOR) / 2;
  if (n == 1 || x <= e0) return {0, 0, 0, 0, true};
  auto mid = [&](uint8_t i) { return (axis[i] + axis[i + 1]) / 2; };
  if (x <= mid(0)) return {0, 1, e0, mid(0), false};
  if (x > mid(n - 2)) return {static_cast<uint8_t>(n - 1), 0, 0, 0, true};
  for (uint8_t j = 1; j + 1 < n; j++)
    if (x > mid(j - 1) && x <= mid(j)) return {j, static_cast<uint8_t>(j + 1), mid(j - 1), mid(j), false};
  return {static_cast<uint8_t>(n - 1), 0, 0, 0, true};  // unsorted axis: no interval holds x
}

}  // namespace

extern "C" {

RESULT paramInterpolate(const float *axis, const float *values, uint8_t n, float *out, float x) {
  if (!axis || !values || !out || n == 0 || n > TUNING_MAX_POINTS) return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  if (const int c = clampIndex(axis, n, x); c >= 0) {
    *out = values[c];
    return RET_SUCCESS;
  }
  // axis[0] < x < axis[n - 1] here, so lo ends in 1..n-1 whether the axis is sorted or not.
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (near(axis[mid], x)) {
      *out = values[mid];
      return RET_SUCCESS;
    }
    if (x > axis[mid])
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  if (lo < 1) lo = 1;
  if (lo > n - 1) lo = n - 1;
  *out = (values[lo] - values[lo - 1]) * (x - axis[lo - 1]) / (axis[lo] - axis[lo - 1]) + values[lo - 1];
  return RET_SUCCESS;
}

RESULT paramInterpolateMatrix(const float *axis, const float *rows, uint8_t m, uint8_t n, float x, float *out) {
  if (!axis || !rows || !out || m == 0 || n == 0 || n > TUNING_MAX_POINTS) return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  if (const int c = clampIndex(axis, n, x); c >= 0) {
    for (uint8_t j = 0; j < m; j++) out[j] = rows[c * m + j];
    return RET_SUCCESS;
  }
  for (uint8_t i = 0; i + 1 < n; i++) {
    if (!(axis[i] <= x && x < axis[i + 1])) continue;
    const float w = axis[i + 1] - axis[i];
    if (std::fabs(static_cast<double>(w)) < kEps) return RET_OUT_OF_RANGE;
    for (uint8_t j = 0; j < m; j++) {
      const float a = rows[i * m + j];
      const float d = rows[(i + 1) * m + j] - a;
      out[j] = std::fabs(static_cast<double>(d)) < kEps ? a : d * (x - axis[i]) / w + a;
    }
    return RET_SUCCESS;
  }
  // Finite x strictly between the end points always lies in some rising step; kept as a
  // refusal rather than an unwritten output.
  return RET_OUT_OF_RANGE;
}

RESULT paramInterpolateEdr(const float *axis, const float *table, uint8_t n, uint8_t k, float x, float *out) {
  if (!axis || !table || !out || n == 0 || k == 0 || n > TUNING_MAX_POINTS || k > TUNING_MAX_POINTS)
    return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  const EdrPick p = edrPick(axis, n, x);
  for (uint8_t i = 0; i < k; i++) {
    const float a = table[p.a * TUNING_MAX_POINTS + i];
    out[i] = p.single ? a : blend(a, table[p.b * TUNING_MAX_POINTS + i], x, p.lo, p.hi);
  }
  return RET_SUCCESS;
}

RESULT paramInterpolateEdrMatrix(const float *axis, const float *table, uint8_t n, uint8_t r, float x, uint8_t f,
                                 float *out) {
  if (!axis || !table || !out || n == 0 || r == 0 || f == 0 || n > TUNING_MAX_POINTS || r > TUNING_MAX_POINTS ||
      f > TUNING_MAX_POINTS)
    return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  const EdrPick p = edrPick(axis, n, x);
  for (uint8_t row = 0; row < r; row++)
    for (uint8_t c = 0; c < f; c++) {
      const float a = table[(p.a * TUNING_MAX_POINTS + row) * f + c];
      out[row * f + c] = p.single ? a : blend(a, table[(p.b * TUNING_MAX_POINTS + row) * f + c], x, p.lo, p.hi);
    }
  return RET_SUCCESS;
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
