// The built-in AWB library adapter: turns the controller's input block into the 3A layer's
// records, runs the AWB algorithm on the frame and copies its result into the output block.
#include "kvo_awb_lib.h"

#include <string.h>

#include "builtin_library.h"
#include "oslayer.h"
#include "trace.h"

// On each frame run checks and sends the mode and ROI, builds the configuration, sends it with the
// calibration, sets the frame's exposure, posts the event and reads the result. Configuration and
// event live in the context and are refilled in place, so setConfig only prepares what
// sendCalibration then sends. runMetaData shares that configuration: it replaces the calibration
// part, sends the whole record again and keeps everything else as the last frame left it.
CREATE_TRACER(KVO_AWB_LIB_ERROR, "KVO_AWB_LIB_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Both are failures to run, which goes on only while the steps succeed; the different values just
// reach the trace helper as different results.
constexpr uint32_t kFailed = 1, kOutOfRange = 6;

bool stepFails(uint32_t result, const char *step) {
  return aaa::builtinStepFails(KVO_AWB_LIB_ERROR, "KvoAwbLibExcute", result, step);
}

// Accepts modes 0 and 1. A larger one is refused before the instance is called.
uint32_t setMode(Kvo3AInstance_t *inst, const AwbiInput_t *in) {
  if (in->mode > 1) return kFailed;
  KvoAwbMode_t mode;
  memset(&mode, 0, sizeof mode);
  mode.mode = in->mode;
  return Kvo3ASetMode(inst, KVO3A_TYPE_AWB, &mode);
}


// Caps a point count at the size of the custom point arrays, since the count also sets how many
// bytes setConfig copies. A count one above AWB_CUSTOM_POINTS becomes AWB_CUSTOM_POINTS, and 0
// copies nothing.
uint8_t pointCount(uint8_t n) { return n < AWB_CUSTOM_POINTS ? n : AWB_CUSTOM_POINTS; }

// Fills the context's record without sending it, so it has to run before sendCalibration. The
// performance mode is checked first: a refused one, such as 3, leaves the record as it was.
uint32_t setConfig(KvoAwbConfig_t *k, const AwbiInput_t *in) {
  if (!(in->performanceMode == 1 || in->performanceMode == 2 || in->performanceMode == 4)) return kOutOfRange;
  memcpy(k->confidenceThreshold, in->confidenceThreshold, sizeof k->confidenceThreshold);
  k->temptureEnbale = in->temptureEnbale;
  k->preferenceD65 = in->preferenceD65;
  k->preferenceCwf = in->preferenceCwf;
  k->preferenceA = in->preferenceA;
  k->confoundPointCwf = in->confoundPointCwf;
  k->confoundPointTl84 = in->confoundPointTl84;
  k->confoundPointD65 = in->confoundPointD65;
  k->confoundPointCustomEnable = in->confoundPointCustomEnable;
  k->confoundPointNum = pointCount(in->confoundPointNum);
  // Copies just the counted points. The record outlives the frame, so entries past the count keep
  // older values and confoundPointNum has to be read with the array.
  memcpy(k->confoundPointCustom, in->confoundPointCustom, k->confoundPointNum * sizeof(AwbWeightedPoint_t));
  memcpy(k->lightWeightLevel, in->lightWeightLevel, sizeof k->lightWeightLevel);
  memcpy(k->grayPreference, in->grayPreference, sizeof k->grayPreference);
  k->performanceMode = in->performanceMode;
  k->awbEnterLockThreshold = in->awbEnterLockThreshold;
  k->awbEnterUnlockThreshold = in->awbEnterUnlockThreshold;
  k->useDamping = in->useDamping;
  k->useManualDampCoff = in->useManualDampCoff;
  k->manualDampCoff = in->manualDampCoff;
  k->nonLinearThd = in->nonLinearThd;
  k->calibPointCustomEnable = in->calibPointCustomEnable;
  k->calibPointNum = pointCount(in->calibPointNum);
  memcpy(k->calibPoint, in->calibPoint, k->calibPointNum * sizeof(AwbWeightedPoint_t));
  return 0;
}

// The controller's calibration record into the algorithm's. The filter size is a 32-bit number
// there and 16 bits here: one outside 16 bits becomes a size the algorithm refuses, never a
// smaller size that it would take.
void setCalibration(KvoAwbCalibData_t *k, const AwbCtrlCalibData_t *c) {
  k->rgProjIndoorMin = c->rgProjIndoorMin;
  k->rgProjMax = c->rgProjMax;
  k->kFactor = c->kFactor;
  k->centerLineRg = c->centerLineRg;
  k->centerLineBg = c->centerLineBg;
  k->centerLineD = c->centerLineD;
  memcpy(k->fade1, c->fade1, sizeof k->fade1);
  memcpy(k->fade1GainDist, c->fade1GainDist, sizeof k->fade1GainDist);
  memcpy(k->fade2, c->fade2, sizeof k->fade2);
  memcpy(k->fade2GainDist, c->fade2GainDist, sizeof k->fade2GainDist);
  // The controller has a single count per fade curve while the algorithm's record has an array of
  // them, so the same count is repeated in every entry.
  for (uint32_t i = 0; i < AWB_CURVE_POINTS; ++i) {
    k->fade1Num[i] = c->fade1Num;
    k->fade2Num[i] = c->fade2Num;
  }
  memcpy(k->illumination, c->illumination, sizeof k->illumination);
  k->fIIRDampCoefAdd = c->fIIRDampCoefAdd;
  k->fIIRDampCoefSub = c->fIIRDampCoefSub;
  k->fIIRDampFilterThreshold = c->fIIRDampFilterThreshold;
  k->fIIRDampingCoefMin = c->fIIRDampingCoefMin;
  k->fIIRDampingCoefMax = c->fIIRDampingCoefMax;
  k->fIIRDampingCoefInit = c->fIIRDampingCoefInit;
  const int32_t size = c->expPriorFilterSizeMax;
  // A size of -1 becomes 0 and 70000 becomes 65535; a bare cast would turn 70000 into 4464.
  k->expPriorFilterSizeMax = size < 0 ? 0 : (size > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(size));
  k->illuminationNum = c->illuminationNum;
}

// Completes the record that setConfig began and sends both halves in one call. Called before
// setConfig, it would send the previous frame's settings.
uint32_t sendCalibration(KvoAwbLibContext_t *c, const AwbiInput_t *in) {
  c->config.otp = in->otp;
  c->config.wbGainLowLimit = in->wbGainLowLimit;
  c->config.wbGainHighLimit = in->wbGainHighLimit;
  setCalibration(&c->config.calib, &in->calib);
  return Kvo3ASetConfig(c->hInstance, KVO3A_TYPE_AWB, &c->config);
}

uint32_t setFrame(KvoAwbLibContext_t *c, const AwbiInput_t *in) {
  KvoAwbFramePar_t f;
  memset(&f, 0, sizeof f);
  f.intTime = in->frameIntTime;
  // The total gain is the product of both gains: a sensor gain of 4 with an ISP gain of 1.5 gives
  // 6. The ISP's share is also passed on its own.
  f.totalGain = in->frameGain * in->frameIspGain;
  f.ispGain = in->frameIspGain;
  f.blackLevel = in->blackLevel;
  Kvo3AEventData_t &e = c->event;
  e.statsBitWidth = in->statsBitWidth;
  e.windowHOffset = in->windowHOffset;
  e.windowVOffset = in->windowVOffset;
  e.windowWidth = in->windowWidth;
  e.windowHeight = in->windowHeight;
  memcpy(e.wbGain, in->frameWbGain, sizeof e.wbGain);
  // The event refers to the caller's statistics, so that block must stay valid at least until run
  // has posted the event.
  e.statistics = in->expStatistics;
  // Limits the size to 8 bits instead of wrapping: 288 becomes 255, where a bare cast would give
  // 32.
  e.gridSize = static_cast<uint8_t>(in->gridSize > UINT8_MAX ? UINT8_MAX : in->gridSize);
  return KvoAwbSetFramePar(c->hInstance, &f);
}

// Copies nothing if the result cannot be read. If only the status call at the end fails, the gains
// and weights are already in the output block.
uint32_t getResult(Kvo3AInstance_t *inst, AwbiOutput_t *out) {
  KvoAwbResult_t r;
  memset(&r, 0, sizeof r);
  if (KvoAwbGetResult(inst, &r) != 0) return kFailed;
  memcpy(out->wbGain, r.wbGain, sizeof out->wbGain);
  memcpy(out->illuWeight, r.illuWeight, sizeof out->illuWeight);
  memcpy(out->whitePixel, r.whitePixel, sizeof out->whitePixel);
  out->awbCCT = r.cct;
  return Kvo3AGetStatus(inst, KVO3A_TYPE_AWB, &out->awbStatus);
}

// The || chain fixes the order and stops at the first failure. The reset comes after all new
// settings and before the event, so the frame is handled from the reset state whenever
// settingsChanged is set.
RESULT run(KvoAwbLibContext_t *c, const AwbiInput_t *in, AwbiOutput_t *out) {
  Kvo3AInstance_t *inst = c->hInstance;
  if (stepFails(setMode(inst, in), "mode") ||
      stepFails(aaa::setBuiltinRoi(inst, KVO3A_TYPE_AWB, in->roi), "ROI") ||
      stepFails(setConfig(&c->config, in), "configuration") || stepFails(sendCalibration(c, in), "calibration") ||
      stepFails(setFrame(c, in), "frame") ||
      (in->settingsChanged != 0 && stepFails(Kvo3AReset(inst, KVO3A_TYPE_AWB), "reset")) ||
      stepFails(Kvo3APostEvent(inst, KVO3A_TYPE_AWB, &c->event), "event") || stepFails(getResult(inst, out), "result")) {
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT runMetaData(KvoAwbLibContext_t *c, const AwbiMetaDataInput_t *in, AwbiMetaDataOutput_t *out) {
  Kvo3AMetaDataEvent_t event;  // some 4 KB of the caller's stack
  memset(&event, 0, sizeof event);
  event.awbValid = 1;
  event.metaValue = in->metaValue;
  memcpy(event.wbGain, in->wbGain, sizeof event.wbGain);
  KvoAwbMetaDataResult_t r;
  memset(&r, 0, sizeof r);
  // Only the calibration part is replaced; OTP data, gain limits and tuning stay as they are in
  // the context. The new calibration remains there until the next run overwrites it in
  // sendCalibration, ahead of its own event.
  setCalibration(&c->config.calib, &in->calib);
  // The calibration must be in place before the event that uses it, and the result is read last. A
  // failure at any of the three leaves the output block untouched.
  if (Kvo3ASetConfig(c->hInstance, KVO3A_TYPE_AWB, &c->config) != 0 ||
      Kvo3AMetaDataEvent(c->hInstance, KVO3A_TYPE_AWB, &event) != 0 || KvoAwbGetMetaDataResult(c->hInstance, &r) != 0) {
    return RET_FAILURE;
  }
  memcpy(out->ccMatrix, r.ccMatrix, sizeof out->ccMatrix);
  memcpy(out->ccOffset, r.ccOffset, sizeof out->ccOffset);
  memcpy(out->illuWeight, r.illuWeight, sizeof out->illuWeight);
  return RET_SUCCESS;
}

}  // namespace

AAA_BUILTIN_LIBRARY(Awb, Awbi);
