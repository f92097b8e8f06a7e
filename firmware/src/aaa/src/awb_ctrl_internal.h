// What the AWB controller's sources share: tracers, the ISP calls in force, the controller
// template's traits and the entry checks of a call.
#pragma once

#include <math.h>
#include <string.h>

#include "awb_ctrl.h"
#include "cam_device_word.h"
#include "controller.h"
#include "trace.h"

USE_TRACER(AWB_CTRL_INFO);
USE_TRACER(AWB_CTRL_WARN);
USE_TRACER(AWB_CTRL_ERROR);

namespace awbctrl {

const AwbCtrlIspOps_t &isp();

struct Traits {
  using Context = AwbCtrlContext_t;
  using Config = AwbCtrlConfig_t;
  static constexpr uint32_t kTraceModule = 28;
  static constexpr uint32_t kStarted = AWB_CTRL_STATE_RUNNING;
  static constexpr aaa::ControllerMessages kMessages = {
      "%s pAwbCtrConfig is NULL\n",          "Index:%d, %s pAwbiLib handle is NULL\n", "%s pAwbCtrlCtx is NULL\n",
      "Index:%d, %s pAwbCtrlCtx is NULL\n", "Index:%d, %s hAwbiHandle is NULL.\n",    "%s pAwbCtrlCtx is NULL\n"};
  static Tracer *info() { return AWB_CTRL_INFO; }
  static Tracer *warn() { return AWB_CTRL_WARN; }
  static Tracer *error() { return AWB_CTRL_ERROR; }
  static const AwbiLib_t *library(const AwbCtrlConfig_t *c) { return c->pAwbiLib; }
  static AwbCtrlContext_t *&out(AwbCtrlConfig_t *c) { return c->hAwbCtrl; }
  static AwbiHandle_t &libraryHandle(AwbCtrlContext_t *c) { return c->hAwbiHandle; }
  static RESULT createLibrary(AwbCtrlContext_t *c, const AwbCtrlConfig_t *config);
  static RESULT releaseLibrary(AwbCtrlContext_t *c, uint8_t index) { return AwbiRelease(c->hAwbiHandle, index); }
  static void initialise(AwbCtrlContext_t *c, const AwbCtrlConfig_t *config);
  static void started(AwbCtrlContext_t *c) { c->input.settingsChanged = 1; }
};

using Controller = aaa::Controller<Traits>;
using Scope = Controller::Scope;

constexpr const char *kNoLibrary = "Index:%d, %s hAwbiHandle is NULL.\n";

// A configuration call: the controller, its library handle and the record present; fn runs
// under the mutex.
template <typename Fn>
RESULT setting(AwbCtrlContext_t *c, const void *record, const char *name, Fn fn) {
  if (c == nullptr || record == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", name);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, name);
  if (c->hAwbiHandle == nullptr) return scope.fail(RET_NULL_POINTER, kNoLibrary);
  return scope.out(Controller::locked(c, name, [&] { return fn(scope); }));
}

inline bool nativeHdr(const AwbCtrlContext_t *c) {
  return !c->memoryInput && camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_HDR_NATIVE;
}
inline uint32_t awbMode(const AwbCtrlContext_t *c) { return camdev_word(c->ispStatus.useAWBMode); }
// The library runs and the gains are written on every frame.
inline bool everyFrame(const AwbCtrlContext_t *c) {
  return c->awbFrameCal != 0 && awbMode(c) != ISI_USE_ISP_AND_SENSOR_WB_GAIN;
}

}  // namespace awbctrl
