// The range checks of the tuning modules and their one switch.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "brn_printf.h"
#include "tuning_param.h"

uint32_t glb_check = 1;

namespace {

constexpr double kEps = 1e-6;

// The board formatter has no floating point: the C library formats, the board prints.
void report(const char *fmt, ...) {
  char text[192];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  brn_printf("%s", text);
}

// Inside [lo, hi] or within 1e-6 outside it; never a NaN or an infinity.
bool within(double v, double lo, double hi) {
  if (!std::isfinite(v)) return false;
  return (v >= lo && v <= hi) || std::fabs(v - lo) < kEps || std::fabs(v - hi) < kEps;
}

// The bounds an element type is compared against: doubles for floats, unsigned for uint32,
// signed 32-bit for the rest.
template <class T>
struct Kind {
  using Bound = std::conditional_t<std::is_floating_point_v<T>, double,
                                   std::conditional_t<std::is_same_v<T, uint32_t>, uint32_t, int32_t>>;
};

template <class T>
constexpr bool kFloating = std::is_floating_point_v<T>;

template <class T, class B>
bool inRange(T v, B lo, B hi) {
  if constexpr (kFloating<T>)
    return within(static_cast<double>(v), lo, hi);
  else
    return static_cast<B>(v) >= lo && static_cast<B>(v) <= hi;
}

// One element out of range: printed in the form of its kind.
template <class T, class B>
void print(const char *fn, const char *name, const int *idx, int dims, T v, B lo, B hi) {
  if constexpr (kFloating<T>) {
    if (dims == 0)
      report("ERROR :%s %s value :%.2f out of range [%.2f, %.2f]\n", fn, name, static_cast<double>(v), lo, hi);
    else if (dims == 1)
      report("ERROR :%s %s[%d] value :%.2f out of range [%.2f, %.2f]\n", fn, name, idx[0], static_cast<double>(v), lo,
             hi);
    else
      report("ERROR :%s %s[%d][%d] value :%.2f out of range [%.2f, %.2f]\n", fn, name, idx[0], idx[1],
             static_cast<double>(v), lo, hi);
  } else if constexpr (std::is_same_v<B, uint32_t>) {
    if (dims == 0)
      report("ERROR :%s %s value :%u out of range [%u, %u]\n", fn, name, static_cast<unsigned>(v),
             static_cast<unsigned>(lo), static_cast<unsigned>(hi));
    else if (dims == 1)
      report("ERROR :%s %s[%d] value :%d out of range [%d, %d]\n", fn, name, idx[0], static_cast<int>(v),
             static_cast<int>(lo), static_cast<int>(hi));
    else
      report("ERROR :%s %s[%d][%d] value :%d out of range [%d, %d]\n", fn, name, idx[0], idx[1], static_cast<int>(v),
             static_cast<int>(lo), static_cast<int>(hi));
  } else {
    if (dims == 0)
      report("ERROR :%s %s value :%d out of range [%d, %d]\n", fn, name, static_cast<int>(v), static_cast<int>(lo),
             static_cast<int>(hi));
    else if (dims == 1)
      report("ERROR :%s %s[%d] value :%d out of range [%d, %d]\n", fn, name, idx[0], static_cast<int>(v),
             static_cast<int>(lo), static_cast<int>(hi));
    else
      report("ERROR :%s %s[%d][%d] value :%d out of range [%d, %d]\n", fn, name, idx[0], idx[1], static_cast<int>(v),
             static_cast<int>(lo), static_cast<int>(hi));
  }
}

template <class T>
RESULT array(const char *fn, const char *name, const T *data, typename Kind<T>::Bound lo, typename Kind<T>::Bound hi,
             uint32_t rows, uint32_t cols, int dims) {
  if (!data) return RET_NULL_POINTER;
  if constexpr (!kFloating<T>) {
    if (hi < lo) return RET_INVALID_PARM;
  }
  for (uint32_t i = 0; i < rows; i++)
    for (uint32_t j = 0; j < cols; j++) {
      const T v = data[i * cols + j];
      if (inRange(v, lo, hi)) continue;
      const int idx[2] = {static_cast<int>(dims == 1 ? j : i), static_cast<int>(j)};
      print(fn, name, idx, dims, v, lo, hi);
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

template <class T>
RESULT vaArray(const char *fn, const char *name, va_list ap, bool twoD) {
  using B = typename Kind<T>::Bound;  // also the type the bounds travel as
  const B lo = va_arg(ap, B);
  const B hi = va_arg(ap, B);
  const T *data = va_arg(ap, const T *);
  const uint32_t rows = twoD ? va_arg(ap, uint32_t) : 1;
  const uint32_t cols = va_arg(ap, uint32_t);
  return array<T>(fn, name, data, lo, hi, rows, cols, twoD ? 2 : 1);
}

template <class T>
RESULT vaScalar(const char *fn, const char *name, va_list ap) {
  using B = typename Kind<T>::Bound;
  const B lo = va_arg(ap, B);
  const B hi = va_arg(ap, B);
  const B v = va_arg(ap, B);
  if (hi < lo) return RET_INVALID_PARM;
  if (inRange(v, lo, hi)) return RET_SUCCESS;
  print(fn, name, nullptr, 0, v, lo, hi);
  return RET_OUT_OF_RANGE;
}

template <class T>
RESULT byType(uint32_t kind, const char *fn, const char *name, va_list ap) {
  if (kind == 0) return vaScalar<T>(fn, name, ap);
  return vaArray<T>(fn, name, ap, kind == 2);
}

}  // namespace

extern "C" {

#define TUNING_ARRAY_CHECKS(Name, T)                                                                             \
  RESULT is##Name##Array1DInRange(const char *fn, const char *name, const T *data, Kind<T>::Bound lo,             \
                                  Kind<T>::Bound hi, uint32_t count) {                                            \
    return array<T>(fn, name, data, lo, hi, 1, count, 1);                                                         \
  }                                                                                                               \
  RESULT is##Name##Array2DInRange(const char *fn, const char *name, const T *data, Kind<T>::Bound lo,             \
                                  Kind<T>::Bound hi, uint32_t rows, uint32_t cols) {                              \
    return array<T>(fn, name, data, lo, hi, rows, cols, 2);                                                       \
  }
TUNING_ARRAY_CHECKS(Int8, int8_t)
TUNING_ARRAY_CHECKS(Uint8, uint8_t)
TUNING_ARRAY_CHECKS(Int16, int16_t)
TUNING_ARRAY_CHECKS(Uint16, uint16_t)
TUNING_ARRAY_CHECKS(Int32, int32_t)
TUNING_ARRAY_CHECKS(Uint32, uint32_t)
TUNING_ARRAY_CHECKS(Float, float)
TUNING_ARRAY_CHECKS(Double, double)
#undef TUNING_ARRAY_CHECKS

uint32_t isFloatWithinRange(float v, float lo, float hi) { return within(v, lo, hi) ? 1 : 0; }
uint32_t isDoubleWithinRange(double v, double lo, double hi) { return within(v, lo, hi) ? 1 : 0; }

void paramCheckSetSwitch(uint32_t value) { glb_check = value; }

#if !defined(__arm__)
// The host's start-up hook: only a host process has an environment. Read once, never per call.
static const bool kSwitchRead = [] {
  if (const char *v = std::getenv("PARAM_CHECK_ENABLE")) paramCheckSetSwitch(static_cast<uint32_t>(std::strtoul(v, nullptr, 16)));
  return true;
}();
#endif

RESULT paramCheck(const char *fn, const char *name, uint32_t type, ...) {
  if (glb_check != 1) return RET_SUCCESS;
  if (type == PARAM_NO_CHECK) return RET_SUCCESS;
  if (type > PARAM_NO_CHECK) {
    brn_printf("ERROR :param type invalid");
    return RET_INVALID_PARM;
  }
  // 0..7 scalars, 8..15 one-dimensional, 16..23 two-dimensional arrays of the same 8 types.
  const uint32_t shape = type / 8, elem = type % 8;
  va_list ap;
  va_start(ap, type);
  RESULT rc = RET_INVALID_PARM;
  switch (elem) {
    case 0: rc = shape == 0 ? vaScalar<int32_t>(fn, name, ap) : byType<int8_t>(shape, fn, name, ap); break;
    case 1: rc = shape == 0 ? vaScalar<int32_t>(fn, name, ap) : byType<uint8_t>(shape, fn, name, ap); break;
    case 2: rc = shape == 0 ? vaScalar<int32_t>(fn, name, ap) : byType<int16_t>(shape, fn, name, ap); break;
    case 3: rc = shape == 0 ? vaScalar<int32_t>(fn, name, ap) : byType<uint16_t>(shape, fn, name, ap); break;
    case 4: rc = byType<int32_t>(shape, fn, name, ap); break;
    case 5: rc = byType<uint32_t>(shape, fn, name, ap); break;
    case 6: rc = shape == 0 ? vaScalar<double>(fn, name, ap) : byType<float>(shape, fn, name, ap); break;
    default: rc = byType<double>(shape, fn, name, ap); break;
  }
  va_end(ap);
  return rc;
}

}  // extern "C"
