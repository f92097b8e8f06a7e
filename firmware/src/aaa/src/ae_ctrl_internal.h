// What the AE controller's sources share: tracers, the ISP calls in force, the sensor-range
// entry of the mode, limiting, and the enter/out traces with the mutex held for a call.
#pragma once

#include <math.h>
#include <string.h>

#include "ae_ctrl.h"
#include "trace.h"

USE_TRACER(AE_CTRL_INFO);
USE_TRACER(AE_CTRL_WARN);
USE_TRACER(AE_CTRL_ERROR);

namespace aectrl {

const AeCtrlIspOps_t &isp();

// An enumeration or boolean word of an outside record as the number it holds: the caller may
// send any 32 bits, which are no value of the enumeration to load as one.
template <typename E>
uint32_t word(const E &e) {
  static_assert(sizeof(E) == sizeof(uint32_t), "a 4-byte enumeration");
  uint32_t v;
  memcpy(&v, &e, sizeof v);
  return v;
}
// The number v into such a word.
template <typename E>
void setWord(E &e, uint32_t v) {
  static_assert(sizeof(E) == sizeof(uint32_t), "a 4-byte enumeration");
  memcpy(&e, &v, sizeof v);
}

// Entry of the AE base info's ranges: [4] in linear mode, [0] (the long exposure) in HDR.
inline unsigned rangeEntry(const AeCtrlContext_t *c) {
  return word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_LINEAR ? 4u : 0u;
}

// max when the value is at least max, then min when below min (min wins when they cross); a
// NaN is taken as below every limit.
inline float limit(float v, float lo, float hi) {
  if (v >= hi) v = hi;
  if (!(v >= lo)) v = lo;
  return v;
}

inline bool finite(float v) { return isfinite(v); }


// Traces "Index:%d, %s (enter)" and, on success, "(out)" around a call.
struct Scope {
  const AeCtrlContext_t *ctx;
  const char *name;
  Scope(const AeCtrlContext_t *c, const char *n) : ctx(c), name(n) {
    trace(0, AE_CTRL_INFO, "Index:%d, %s (enter)\n", index(), name);
  }
  int index() const { return ctx ? ctx->index : -1; }
  RESULT out(RESULT r) const {
    if (r == RET_SUCCESS) trace(0, AE_CTRL_INFO, "Index:%d, %s (out)\n", index(), name);
    return r;
  }
  RESULT fail(RESULT r, const char *fmt) const {
    trace(0, AE_CTRL_ERROR, fmt, index(), name);
    return r;
  }
};

// Runs fn under the controller's mutex: 1 when it cannot be taken or given back.
template <typename Fn>
RESULT locked(AeCtrlContext_t *c, const char *name, Fn fn) {
  osMutexGuard guard(&c->mutex);
  if (!guard.ok()) {
    trace(0, AE_CTRL_ERROR, "%s: osMutexLock failed \n", name);
    return RET_FAILURE;
  }
  const RESULT r = fn();
  if (guard.unlock() != OSLAYER_OK) {
    trace(0, AE_CTRL_ERROR, "%s: osMutexUnlock failed \n", name);
    return RET_FAILURE;
  }
  return r;
}

// Defaults of the library input block.
void inputDefaults(AeiInput_t *in);

// The split's write of one kind of value.
enum class Write { kIntTime, kGains, kIspGain, kAllSensor };
RESULT write(AeCtrlContext_t *c, Write kind, const char *name);

// Frame-value rings and the sensor refresh, shared with the result.
RESULT refresh(AeCtrlContext_t *c, const char *name);

}  // namespace aectrl
