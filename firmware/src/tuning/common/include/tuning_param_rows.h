// The interpolations of tuning_param.h over tables of any element type: each element read is
// converted to float where it is used, so a module interpolates its integer tables in place
// instead of converting whole tables first (only the rows at the position are ever read).
// The float entry points of tuning_param.h are these templates.
#pragma once

#include <cmath>
#include <cstdint>

#include "tuning_param.h"

namespace tuning_param {
namespace detail {

constexpr double kEps = 1e-6;

inline bool near(float a, float b) { return std::fabs(static_cast<double>(a - b)) < kEps; }

// NaN would send every comparison the wrong way (and the search below index 0); an infinite
// point makes the interval widths infinite and the results NaN.
inline bool axisUsable(const float *axis, uint8_t n) {
  for (uint8_t i = 0; i < n; i++)
    if (!std::isfinite(axis[i])) return false;
  return true;
}

// Which clamp applies: 0 the first point, n - 1 the last, -1 none.
inline int clampIndex(const float *axis, uint8_t n, float x) {
  if (x < axis[0] || near(x, axis[0]) || n == 1) return 0;
  if (x > axis[n - 1] || near(x, axis[n - 1])) return n - 1;
  return -1;
}

// Blend of a and b over [lo, hi] at x; a when the two are near equal.
inline float blend(float a, float b, float x, float lo, float hi) {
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

inline EdrPick edrPick(const float *axis, uint8_t n, float x) {
  const float e0 = (axis[0] + TUNING_EDR_FLOOR) / 2;
  if (n == 1 || x <= e0) return {0, 0, 0, 0, true};
  auto mid = [&](uint8_t i) { return (axis[i] + axis[i + 1]) / 2; };
  if (x <= mid(0)) return {0, 1, e0, mid(0), false};
  if (x > mid(n - 2)) return {static_cast<uint8_t>(n - 1), 0, 0, 0, true};
  for (uint8_t j = 1; j + 1 < n; j++)
    if (x > mid(j - 1) && x <= mid(j)) return {j, static_cast<uint8_t>(j + 1), mid(j - 1), mid(j), false};
  return {static_cast<uint8_t>(n - 1), 0, 0, 0, true};  // unsorted axis: no interval holds x
}

template <class T>
float at(const T *p, uint32_t i) {
  return static_cast<float>(p[i]);
}

}  // namespace detail

// Where x lies on the first n points of an axis, found once for every table over that axis
// (the search and the axis check of paramInterpolate, whose values it then gives for each).
struct AxisPosition {
  RESULT rc;         // what paramInterpolate answers for any table at this position
  int point;         // the point whose value is taken, or -1: between lo - 1 and lo
  int lo;
  float x, x0, x1;  // x and the interval's ends
};

inline AxisPosition position(const float *axis, uint8_t n, float x) {
  using namespace detail;
  if (!axis || n == 0 || n > TUNING_MAX_POINTS) return {RET_INVALID_PARM, 0, 0, x, 0, 0};
  if (std::isnan(x) || !axisUsable(axis, n)) return {RET_OUT_OF_RANGE, 0, 0, x, 0, 0};
  if (const int c = clampIndex(axis, n, x); c >= 0) return {RET_SUCCESS, c, 0, x, 0, 0};
  // axis[0] < x < axis[n - 1] here, so lo ends in 1..n-1 whether the axis is sorted or not.
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (near(axis[mid], x)) return {RET_SUCCESS, mid, 0, x, 0, 0};
    if (x > axis[mid])
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  if (lo < 1) lo = 1;
  if (lo > n - 1) lo = n - 1;
  return {RET_SUCCESS, -1, lo, x, axis[lo - 1], axis[lo]};
}

// paramInterpolate of values of T at a position: its result and its output.
template <class T>
RESULT interpolateAt(const AxisPosition &p, const T *values, float *out) {
  using namespace detail;
  if (!values || !out) return RET_INVALID_PARM;
  if (p.rc != RET_SUCCESS) return p.rc;
  if (p.point >= 0) {
    *out = at(values, p.point);
    return RET_SUCCESS;
  }
  *out = (at(values, p.lo) - at(values, p.lo - 1)) * (p.x - p.x0) / (p.x1 - p.x0) + at(values, p.lo - 1);
  return RET_SUCCESS;
}

// paramInterpolate over values of T.
template <class T>
RESULT interpolate(const float *axis, const T *values, uint8_t n, float *out, float x) {
  if (!axis || !values || !out || n == 0 || n > TUNING_MAX_POINTS) return RET_INVALID_PARM;
  return interpolateAt(position(axis, n, x), values, out);
}

// paramInterpolateMatrix over rows of T.
template <class T>
RESULT interpolateMatrix(const float *axis, const T *rows, uint8_t m, uint8_t n, float x, float *out) {
  using namespace detail;
  if (!axis || !rows || !out || m == 0 || n == 0 || n > TUNING_MAX_POINTS) return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  if (const int c = clampIndex(axis, n, x); c >= 0) {
    for (uint8_t j = 0; j < m; j++) out[j] = at(rows, c * m + j);
    return RET_SUCCESS;
  }
  for (uint8_t i = 0; i + 1 < n; i++) {
    if (!(axis[i] <= x && x < axis[i + 1])) continue;
    const float w = axis[i + 1] - axis[i];
    if (std::fabs(static_cast<double>(w)) < kEps) return RET_OUT_OF_RANGE;
    for (uint8_t j = 0; j < m; j++) {
      const float a = at(rows, i * m + j);
      const float d = at(rows, (i + 1) * m + j) - a;
      out[j] = std::fabs(static_cast<double>(d)) < kEps ? a : d * (x - axis[i]) / w + a;
    }
    return RET_SUCCESS;
  }
  // Finite x strictly between the end points always lies in some rising step; kept as a
  // refusal rather than an unwritten output.
  return RET_OUT_OF_RANGE;
}

// paramInterpolateEdr over a table of T.
template <class T>
RESULT interpolateEdr(const float *axis, const T *table, uint8_t n, uint8_t k, float x, float *out) {
  using namespace detail;
  if (!axis || !table || !out || n == 0 || k == 0 || n > TUNING_MAX_POINTS || k > TUNING_MAX_POINTS)
    return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  const EdrPick p = edrPick(axis, n, x);
  for (uint8_t i = 0; i < k; i++) {
    const float a = at(table, p.a * TUNING_MAX_POINTS + i);
    out[i] = p.single ? a : blend(a, at(table, p.b * TUNING_MAX_POINTS + i), x, p.lo, p.hi);
  }
  return RET_SUCCESS;
}

// paramInterpolateEdrMatrix over a table of T.
template <class T>
RESULT interpolateEdrMatrix(const float *axis, const T *table, uint8_t n, uint8_t r, float x, uint8_t f, float *out) {
  using namespace detail;
  if (!axis || !table || !out || n == 0 || r == 0 || f == 0 || n > TUNING_MAX_POINTS || r > TUNING_MAX_POINTS ||
      f > TUNING_MAX_POINTS)
    return RET_INVALID_PARM;
  if (std::isnan(x) || !axisUsable(axis, n)) return RET_OUT_OF_RANGE;
  const EdrPick p = edrPick(axis, n, x);
  for (uint8_t row = 0; row < r; row++)
    for (uint8_t c = 0; c < f; c++) {
      const float a = at(table, (p.a * TUNING_MAX_POINTS + row) * f + c);
      out[row * f + c] = p.single ? a : blend(a, at(table, (p.b * TUNING_MAX_POINTS + row) * f + c), x, p.lo, p.hi);
    }
  return RET_SUCCESS;
}

}  // namespace tuning_param
