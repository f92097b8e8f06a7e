// The AE controller: context and its defaults, registration with an AE library and release,
// start, stop and state; the ISP calls in force.
#include <string.h>

#include "ae_ctrl_internal.h"

CREATE_TRACER(AE_CTRL_INFO, "AE_CTRL_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AE_CTRL_WARN, "AE_CTRL_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(AE_CTRL_ERROR, "AE_CTRL_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr uint32_t kTraceModule = 44;

constexpr AeCtrlIspOps_t kDriverOps = {LumicIspExpV2GetMeasuringWindow, LumicIspDgIsActivated, LumicIspDgGetConfig,
                                       LumicIspDgSetConfig};
const AeCtrlIspOps_t *gIspOps = &kDriverOps;

}  // namespace

namespace aectrl {

const AeCtrlIspOps_t &isp() { return *gIspOps; }

void inputDefaults(AeiInput_t *in) {
  in->userDefinedPeriodus = 150.0f;
  in->roi.roiWeight = 0.5f;
  in->setPoint = 50.0f;
  in->tolerance = 20.0f;
  in->dampOver = in->dampUnder = in->dampUnderRatio = 0.5f;
  in->dampUnderGain = 1.0f;
  in->dampOverRatio = 2.0f;
  in->dampOverGain = 1.0f;
  in->motionFilter = 0.5f;
  // The algorithm's own values: both must lie inside (0, 1), as the configuration check asks.
  in->motionThreshold = 0.7f;
  in->targetFilter = 0.5f;
  const float repress[8] = {1.0f, 0.8f, 0.6f, 0.4f, 0, 0, 0, 0};
  const float gain[8] = {4, 8, 16, 32, 0, 0, 0, 0};
  memcpy(in->lowlightLinearRepress, repress, sizeof repress);
  memcpy(in->lowlightLinearGain, gain, sizeof gain);
  memcpy(in->lowlightHdrRepress, repress, sizeof repress);
  memcpy(in->lowlightHdrGain, gain, sizeof gain);
  in->lowlightLinearLevel = in->lowlightHdrLevel = 4;
  in->wdrContrastMin = 10.0f;
  in->wdrContrastMax = 110.0f;
  for (float &w : in->expv2WindowWeight) w = 1.0f;
  in->performanceMode = 1;
  in->highLightLumathr = 180.0f;
  in->histRatioSlope = 15.0f;
  in->maxHistOffset = 0.5f;
  in->lowLightLumathr = 20.0f;
}

}  // namespace aectrl

using namespace aectrl;

extern "C" void AeCtrlSetIspOps(const AeCtrlIspOps_t *ops) { gIspOps = ops ? ops : &kDriverOps; }

extern "C" RESULT AeCtrlRegister(AeCtrlConfig_t *config) {
  setTraceModule(AE_CTRL_INFO, kTraceModule);
  setTraceModule(AE_CTRL_WARN, kTraceModule);
  setTraceModule(AE_CTRL_ERROR, kTraceModule);
  static const char *const kName = "AeCtrlRegister";
  if (config == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s pAeCtrConfig is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(nullptr, kName);
  if (config->pAeiLib == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s the pAeiLib handle is NULL\n", config->index, kName);
    return RET_NULL_POINTER;
  }
  auto *c = static_cast<AeCtrlContext_t *>(osMalloc(sizeof(AeCtrlContext_t)));
  if (c == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s hAeiHandle is NULL\n", kName);
    return RET_OUT_OF_MEMORY;
  }
  memset(c, 0, sizeof *c);
  AeiConfig_t lib{};
  lib.index = config->index;
  lib.pAeiLib = config->pAeiLib;
  if (AeiCreate(&lib) != RET_SUCCESS) {
    (void)osFree(c);
    return RET_FAILURE;
  }
  c->hLumic = config->hLumic;
  c->hSensor = config->hSensor;
  c->hAeiHandle = lib.hAei;
  c->state = c->prevState = AE_CTRL_STATE_INITIALIZED;
  inputDefaults(&c->input);
  c->index = config->index;
  c->firstStart = 1;
  c->hdrBaseRatio = 1.0f;
  if (osMutexInit(&c->mutex) != OSLAYER_OK) {
    trace(0, AE_CTRL_ERROR, "%s: mutex init failed \n", kName);
    (void)AeiRelease(c->hAeiHandle, c->index);  // a failed registration leaves nothing behind
    (void)osFree(c);
    return RET_FAILURE;
  }
  config->hAeCtrl = c;
  trace(0, AE_CTRL_INFO, "Index:%d, %s (out)\n", c->index, kName);
  return RET_SUCCESS;
}

extern "C" RESULT AeCtrlUnRegister(AeCtrlContext_t *c, uint8_t index) {
  static const char *const kName = "AeCtrlUnRegister";
  if (c == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s pAeCtrlCtx is NULL\n", index, kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  if (c->hAeiHandle == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s hAeiHandle is NULL\n");
  const RESULT released = locked(c, kName, [&] { return AeiRelease(c->hAeiHandle, index) == RET_SUCCESS ? RET_SUCCESS : RET_FAILURE; });
  if (released != RET_SUCCESS) return released;  // the controller stays usable
  c->hAeiHandle = nullptr;
  if (osMutexDestroy(&c->mutex) != OSLAYER_OK) {
    trace(0, AE_CTRL_ERROR, "%s: osMutexDestroy failed \n", kName);
    return RET_FAILURE;
  }
  scope.out(RET_SUCCESS);
  if (osFree(c) != OSLAYER_OK) {
    trace(0, AE_CTRL_ERROR, "%s: osFree failed \n", kName);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

namespace {

RESULT control(AeCtrlContext_t *c, const char *name, void (*change)(AeCtrlContext_t *)) {
  if (c == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s hAeiHandle is NULL\n", name);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, name);
  return scope.out(locked(c, name, [&] {
    change(c);
    return RET_SUCCESS;
  }));
}

}  // namespace

extern "C" RESULT AeCtrlStart(AeCtrlContext_t *c) {
  return control(c, "AeCtrlStart", [](AeCtrlContext_t *x) {
    x->state = AE_CTRL_STATE_STARTED;
    x->input.settingsChanged = 1;
  });
}

extern "C" RESULT AeCtrlStop(AeCtrlContext_t *c) {
  return control(c, "AeCtrlStop", [](AeCtrlContext_t *x) { x->state = AE_CTRL_STATE_STOPPED; });
}

extern "C" RESULT AeCtrlGetStatus(AeCtrlContext_t *c, uint32_t *state) {
  static const char *const kName = "AeCtrlGetStatus";
  if (c == nullptr || state == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s hAeiHandle is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  return scope.out(locked(c, kName, [&] {
    *state = c->state;
    return RET_SUCCESS;
  }));
}
