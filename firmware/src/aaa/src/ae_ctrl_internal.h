// What the AE controller's sources share: tracers, the ISP calls in force, the sensor-range
// entry of the mode, limiting, and the enter/out traces with the mutex held for a call.
#pragma once

#include <math.h>
#include <string.h>

#include "ae_ctrl.h"
#include "cam_device_word.h"
#include "controller.h"
#include "trace.h"

USE_TRACER(AE_CTRL_INFO);
USE_TRACER(AE_CTRL_WARN);
USE_TRACER(AE_CTRL_ERROR);

namespace aectrl {

const AeCtrlIspOps_t &isp();

// The number v into such a word.
template <typename E>
void setWord(E &e, uint32_t v) {
  static_assert(sizeof(E) == sizeof(uint32_t), "a 4-byte enumeration");
  memcpy(&e, &v, sizeof v);
}

// Entry of the AE base info's ranges: [4] in linear mode, [0] (the long exposure) in HDR.
inline unsigned rangeEntry(const AeCtrlContext_t *c) {
  return camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_LINEAR ? 4u : 0u;
}

// max when the value is at least max, then min when below min (min wins when they cross); a
// NaN is taken as below every limit.
inline float limit(float v, float lo, float hi) {
  if (v >= hi) v = hi;
  if (!(v >= lo)) v = lo;
  return v;
}

inline bool finite(float v) { return isfinite(v); }

// Registration, release, start, stop and state, the enter/out traces and the mutex: the 3A
// controller template's.
struct Traits {
  using Context = AeCtrlContext_t;
  using Config = AeCtrlConfig_t;
  static constexpr uint32_t kTraceModule = 44;
  static constexpr uint32_t kStarted = AE_CTRL_STATE_STARTED;
  static constexpr aaa::ControllerMessages kMessages = {
      "%s pAeCtrConfig is NULL\n",          "Index:%d, %s the pAeiLib handle is NULL\n", "%s hAeiHandle is NULL\n",
      "Index:%d, %s pAeCtrlCtx is NULL\n", "Index:%d, %s hAeiHandle is NULL\n",          "%s hAeiHandle is NULL\n"};
  static Tracer *info() { return AE_CTRL_INFO; }
  static Tracer *warn() { return AE_CTRL_WARN; }
  static Tracer *error() { return AE_CTRL_ERROR; }
  static const AeiLib_t *library(const AeCtrlConfig_t *c) { return c->pAeiLib; }
  static AeCtrlContext_t *&out(AeCtrlConfig_t *c) { return c->hAeCtrl; }
  static AeiHandle_t &libraryHandle(AeCtrlContext_t *c) { return c->hAeiHandle; }
  static RESULT createLibrary(AeCtrlContext_t *c, const AeCtrlConfig_t *config);
  static RESULT releaseLibrary(AeCtrlContext_t *c, uint8_t index) { return AeiRelease(c->hAeiHandle, index); }
  static void initialise(AeCtrlContext_t *c, const AeCtrlConfig_t *config);
  static void started(AeCtrlContext_t *c) { c->input.settingsChanged = 1; }
};

using Controller = aaa::Controller<Traits>;
using Scope = Controller::Scope;

// Runs fn under the controller's mutex: 1 when it cannot be taken or given back.
template <typename Fn>
RESULT locked(AeCtrlContext_t *c, const char *name, Fn fn) {
  return Controller::locked(c, name, fn);
}

// Defaults of the library input block.
void inputDefaults(AeiInput_t *in);

// The split's write of one kind of value.
enum class Write { kIntTime, kGains, kIspGain, kAllSensor };
RESULT write(AeCtrlContext_t *c, Write kind, const char *name);

// Frame-value rings and the sensor refresh, shared with the result.
RESULT refresh(AeCtrlContext_t *c, const char *name);

}  // namespace aectrl
