// The built-in AE library adapter: turns the controller's input block into the 3A layer's
// records, runs the AE algorithm on the frame and copies its result into the output block.
#include "kvo_ae_lib.h"

#include <string.h>

#include "aec.h"
#include "builtin_library.h"
#include "oslayer.h"
#include "trace.h"

// Each frame goes through run, which hands mode, configuration, ROI, attributes and the frame's
// exposure to the 3A instance, posts the event and reads the result back. The setters' records are
// built zeroed on the stack, but the event lives in the context: setAttributes fills its window
// fields and setFrame its statistics, so both must precede the post. The first failing step ends
// the frame. runMetaData is a separate path that builds its own event and leaves the context's
// alone.
CREATE_TRACER(KVO_AE_LIB_ERROR, "KVO_AE_LIB_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// A true return ends run's || chain, so no later step is carried out; the step word tells which
// stage the result came from.
bool stepFails(uint32_t result, const char *step) {
  return aaa::builtinStepFails(KVO_AE_LIB_ERROR, "KvoAeLibExcute", result, step);
}

// The range checks come before the call, so a refused mode leaves the instance as it was.
uint32_t setMode(Kvo3AInstance_t *inst, const AeiInput_t *in) {
  if (in->flickerPeriod > 3 || in->semMode > 2) return 1;
  KvoAeMode_t mode;
  memset(&mode, 0, sizeof mode);
  mode.semMode = in->semMode;
  mode.flickerPeriod = in->flickerPeriod;
  // The period in microseconds counts only for flicker period 3: with 3 and 10000 the record gets
  // 10000, with 1 and 10000 it gets 0.
  mode.userDefinedPeriodus = in->flickerPeriod == 3 ? in->userDefinedPeriodus : 0.0f;
  return Kvo3ASetMode(inst, KVO3A_TYPE_AE, &mode);
}

uint32_t setConfig(KvoAeLibContext_t *c, const AeiInput_t *in) {
  // The accepted values are not a range: 1, 2 and 4 pass, 0 and 3 are refused. Both checks run
  // before the context or the instance is changed.
  if (!(in->performanceMode == 1 || in->performanceMode == 2 || in->performanceMode == 4)) return 1;
  if (in->aeStrategyMode > 2) return 1;
  KvoAeConfig_t config;  // some 5 KB of the measurement thread's stack
  KvoAeConfig_t *k = &config;
  memset(k, 0, sizeof *k);
  k->setPoint = in->setPoint;
  k->tolerance = in->tolerance;
  k->dampOver = in->dampOver;
  k->dampUnder = in->dampUnder;
  k->dampUnderRatio = in->dampUnderRatio;
  k->dampUnderGain = in->dampUnderGain;
  k->dampOverRatio = in->dampOverRatio;
  k->dampOverGain = in->dampOverGain;
  k->motionFilter = in->motionFilter;
  k->motionThreshold = in->motionThreshold;
  k->targetFilter = in->targetFilter;
  // The array copies take their size from the destination, so each input array must be at least as
  // large as its counterpart in the record.
  memcpy(k->lowlightLinearRepress, in->lowlightLinearRepress, sizeof k->lowlightLinearRepress);
  memcpy(k->lowlightLinearGain, in->lowlightLinearGain, sizeof k->lowlightLinearGain);
  k->lowlightLinearLevel = in->lowlightLinearLevel;
  memcpy(k->lowlightHdrRepress, in->lowlightHdrRepress, sizeof k->lowlightHdrRepress);
  memcpy(k->lowlightHdrGain, in->lowlightHdrGain, sizeof k->lowlightHdrGain);
  k->lowlightHdrLevel = in->lowlightHdrLevel;
  k->wdrContrastMin = in->wdrContrastMin;
  k->wdrContrastMax = in->wdrContrastMax;
  for (uint32_t i = 0; i < 8; ++i) {  // rows 1..8, whatever the row count; 0 and 9 are the sensor's
    const CamDeviceEsTable_t &row = in->expTable.expTable[i];
    // Input row 0 lands in row 1 and input row 7 in row 8; rows 0 and 9 keep the zeros of the
    // memset.
    k->expTable[i + 1] = {row.exposureTime, row.aGain, row.dGain, row.ispGain};
  }
  memcpy(k->expv2WindowWeight, in->expv2WindowWeight, sizeof k->expv2WindowWeight);
  k->minExpForExlight = in->minExpForExlight;
  k->maxExpForExlight = in->maxExpForExlight;
  k->performanceMode = in->performanceMode;
  k->frameCalEnable = in->frameCalEnable;
  k->aeStrategyMode = in->aeStrategyMode;
  k->highLightLumathr = in->highLightLumathr;
  k->histRatioSlope = in->histRatioSlope;
  k->maxHistOffset = in->maxHistOffset;
  k->lowLightLumathr = in->lowLightLumathr;
  k->lumindexCalib = in->lumindexCalib;
  // The row count is kept in the context and not in the record sent below. It is updated even when
  // that call then fails.
  c->expTableNum = in->expTable.expTableNum;
  return Kvo3ASetConfig(c->hInstance, KVO3A_TYPE_AE, k);
}


// Does two jobs: it stores the measurement window in the context's event, which stays unsent until
// run posts it, and sends the sensor's limits and steps to the instance at once.
uint32_t setAttributes(KvoAeLibContext_t *c, const AeiInput_t *in) {
  c->event.statsBitWidth = in->statsBitWidth;
  c->event.windowHOffset = in->windowHOffset;
  c->event.windowVOffset = in->windowVOffset;
  c->event.windowWidth = in->windowWidth;
  c->event.windowHeight = in->windowHeight;
  c->event.gridSize = static_cast<uint8_t>(in->gridSize);
  KvoAeAttributePar_t a;
  memset(&a, 0, sizeof a);
  a.intTimeStep = in->intTimeStep;
  a.aGainStep = in->aGainStep;
  a.dGainStep = in->dGainStep;
  a.maxIntTime = in->maxIntTime;
  a.minIntTime = in->minIntTime;
  a.maxAGain = in->maxAGain;
  a.minAGain = in->minAGain;
  a.maxDGain = in->maxDGain;
  a.minDGain = in->minDGain;
  a.maxIspGain = in->maxIspGain;
  a.minIspGain = in->minIspGain;
  a.minSensorGain = in->minSensorGain;
  a.minIntTimeRef = in->minIntTimeRef;
  a.irEnable = in->irEnable;
  a.irParam = in->irParam;
  a.irMinStrength = in->irMinStrength;
  a.irMaxStrength = in->irMaxStrength;
  a.framesPerCycle = in->framesPerCycle;
  return KvoAeSetAtrributionPar(c->hInstance, &a);
}

uint32_t setFrame(KvoAeLibContext_t *c, const AeiInput_t *in) {
  KvoAeFramePar_t f;
  memset(&f, 0, sizeof f);
  f.intTime = in->frameIntTime;
  f.sensorGain = in->frameGain;
  f.ispGain = in->frameIspGain;
  f.irOn = in->irOn;
  f.irStrength = in->irStrength;
  // The exposure goes first, and the event takes the statistics only once it is accepted, so the
  // event is not given a new frame's data after a refused exposure.
  const uint32_t r = KvoAeSetFramePar(c->hInstance, &f);
  if (r == 0) {
    c->event.statistics = in->expStatistics;
    c->event.hdrRatioValid = in->hdrRatioValid;
    c->event.hdrRatio = in->hdrRatio;
  }
  return r;
}

uint32_t getResult(Kvo3AInstance_t *inst, AeiOutput_t *out) {
  KvoAeResult_t r;
  memset(&r, 0, sizeof r);
  // An IR state above 2 counts as a failed read. Either failure returns before the output block is
  // touched.
  if (KvoAeGetResult(inst, &r) != 0 || r.irState > 2) return 1;
  out->intTime = r.intTime;
  out->aGain = r.aGain;
  out->dGain = r.dGain;
  out->ispGain = r.ispGain;
  out->meanLuma = r.meanLuma;
  out->luxIndex = r.luxIndex;
  out->irOn = r.irOn;
  out->irStrength = r.irStrength;
  out->irState = r.irState;
  // The status is written straight into the output. If this call fails, the exposure fields above
  // are already filled in, so the caller must go by the return value.
  return Kvo3AGetStatus(inst, KVO3A_TYPE_AE, &out->aeState);
}

// The order matters: settings and frame data go in first, then the reset if the settings changed,
// so that the posted event is the first one handled after it. The result is read only after a
// successful post. A failure part way does not undo the steps already taken.
RESULT run(KvoAeLibContext_t *c, const AeiInput_t *in, AeiOutput_t *out) {
  Kvo3AInstance_t *inst = c->hInstance;
  if (stepFails(setMode(inst, in), "mode") || stepFails(setConfig(c, in), "configuration") ||
      stepFails(aaa::setBuiltinRoi(inst, KVO3A_TYPE_AE, in->roi), "ROI") ||
      stepFails(setAttributes(c, in), "attributes") || stepFails(setFrame(c, in), "frame") ||
      (in->settingsChanged != 0 && stepFails(Kvo3AReset(inst, KVO3A_TYPE_AE), "reset")) ||
      stepFails(Kvo3APostEvent(inst, KVO3A_TYPE_AE, &c->event), "event") || stepFails(getResult(inst, out), "result")) {
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Works on caller-supplied exposure times and gains in one call, without the mode, configuration
// or ROI steps of run. Fields not set here, such as the event's window, stay zero.
RESULT runMetaData(KvoAeLibContext_t *c, const AeiMetaDataInput_t *in, AeiMetaDataOutput_t *out) {
  Kvo3AMetaDataEvent_t event;
  Kvo3AMetaDataEvent_t *m = &event;
  memset(m, 0, sizeof *m);
  m->aeValid = 1;
  memcpy(m->metadataExposureTime, in->exposureTime, sizeof m->metadataExposureTime);
  memcpy(m->metadataGain, in->gain, sizeof m->metadataGain);
  m->integTimeMax = in->integTimeMax;
  m->ispDgain = in->ispGain;
  m->event.statsBitWidth = in->statsBitWidth;
  m->event.statistics = in->expStatistics;
  m->event.gridSize = KVO3A_GRID_SIZE;
  m->event.hdrRatioValid = in->hdrRatioValid;
  m->event.hdrRatio = in->hdrRatio;
  m->minExposureTime = in->minExposureTime;
  m->minSensorGain = in->minSensorGain;
  m->setpoint = in->setPoint;
  memcpy(m->windowWeight, in->expv2WindowWeight, sizeof m->windowWeight);
  KvoAeMetaDataResult_t r;
  memset(&r, 0, sizeof r);
  // The || keeps the order: the result is asked for only after the event has succeeded, and the
  // output block is written only when both have.
  if (Kvo3AMetaDataEvent(c->hInstance, KVO3A_TYPE_AE, m) != 0 || KvoAeGetMetaDataResult(c->hInstance, &r) != 0) {
    return RET_FAILURE;
  }
  out->totalGain = r.totalGain;
  out->lumaIndex = r.luxIndex;
  return RET_SUCCESS;
}

}  // namespace

AAA_BUILTIN_LIBRARY(Ae, Aei);
