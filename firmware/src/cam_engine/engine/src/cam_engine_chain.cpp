// The measurement callback and the per-frame chain: AE, AWB, the frame's control value, the
// metadata AE and AWB steps, then every tuning module once in a fixed order, as one table of
// steps. A module answering other than 0 or 4 becomes one exception event and the chain goes
// on. The chain holds the controller lock for the frame, so a controller is never removed
// under it.
#include <string.h>

#include <string_view>

#include "a2dnr.h"
#include "abls.h"
#include "accm.h"
#include "acproc.h"
#include "ademosaic2.h"
#include "adpcc.h"
#include "ae_ctrl.h"
#include "aee.h"
#include "agc.h"
#include "age.h"
#include "agtm.h"
#include "alsc.h"
#include "awb_ctrl.h"
#include "awdr52.h"
#include "cam_engine_ctx.h"
#include "cam_engine_module_api.h"
#include "isi.h"

// Turns a measurement event from the ISP driver into work for the auto controllers and tuning
// modules. CamEngineLumicDrvMeasureCb dispatches the event; for EXPV2, chain feeds AE and AWB,
// settles one control value and walks kChain, with a FrameIo carrying values from step to step.
// Stored metadata can stand in for a controller that does not count as running. What outlives a
// frame sits in c->chain: the metadata under metaLock, the callbacks in atomics. chainInit has to
// succeed before events arrive or an exception callback is registered, since both take the
// controller lock it creates.
CREATE_TRACER(CAM_ENGINE_CHAIN_INFO, "CAM_ENGINE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_CHAIN_WARN, "CAM_ENGINE_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_ENGINE_CHAIN_DEBUG, "CAM_ENGINE_DEBUG: ", TRACE_LEVEL_INFO, 0);
CREATE_TRACER(CAM_ENGINE_CHAIN_ERROR, "CAM_ENGINE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr uint32_t kAeStarted = AE_CTRL_STATE_STARTED, kAeLocked = AE_CTRL_STATE_LOCKED;

// The range test relies on the numeric order of the AE states: whatever lies between started and
// locked counts as active.
bool aeActive(uint32_t s) { return s >= kAeStarted && s <= kAeLocked; }
// A locked AWB is still fed statistics, although runAwb does not report it as running. The two
// notions are kept apart because lens shading follows this one and colour correction the other.
bool awbFed(uint32_t s) { return s == AWB_CTRL_STATE_RUNNING || s == AWB_CTRL_STATE_LOCKED; }

// What one frame's steps hand each other.
struct FrameIo {
  // Set by controlValue and replaced by metadataAe when that succeeds; the steps then take it as
  // their gain input, whether it holds a gain or a luma index.
  float control;
  ACcmFrameInput_t ccm;
  float lscWeights[ALSC_AWB_WEIGHTS];
  uint32_t lscValid;
  // Handed to AGtm by pointer and then to AWdr, so the value AGtm leaves here is what AWdr starts
  // from.
  float edr;
  uint32_t edrValid;
};

// The input a step takes besides its handle.
enum class Input : uint8_t { kGain, kNone, kCcm, kLsc, kGtmOutputs, kWdrInputs };

using StepCall = RESULT (*)(void *handle, FrameIo &io);

// Making the module function a template argument gives it the common StepCall signature without a
// wrapper written by hand. The cast from void * is unchecked, so H must be the handle type behind
// the member named in the same kChain row.
template <typename H, RESULT (*F)(H, float)>
RESULT gainStep(void *h, FrameIo &io) {
  return F(static_cast<H>(h), io.control);
}
template <typename H, RESULT (*F)(H)>
RESULT plainStep(void *h, FrameIo &) {
  return F(static_cast<H>(h));
}
// The gain reaches this module inside io.ccm, where prepare has copied it, and not as a separate
// argument.
RESULT ccmStep(void *h, FrameIo &io) { return ACcmProcessFrame(static_cast<ACcmHandle_t>(h), &io.ccm); }
RESULT lscStep(void *h, FrameIo &io) {
  return ALscProcessFrame(static_cast<ALscHandle_t>(h), io.lscWeights, io.lscValid, io.control);
}
template <typename H, RESULT (*F)(H, float *, uint32_t *, float)>
RESULT edrStep(void *h, FrameIo &io) {
  return F(static_cast<H>(h), &io.edr, &io.edrValid, io.control);
}

struct ChainStep {
  const char *name;  // the exception's module name
  // A pointer to member keeps the table constant and independent of a context; the handle itself
  // is read from c->modules at the moment the step runs.
  void *CamEngineModules_t::*member;
  Input input;
  StepCall call;
  const char *failure;  // ERROR trace of a failed step
};

// Row order is run order. AGtm must stay ahead of AWdr, which reuses its edr and edrValid, and a
// new row needs an Input that prepare handles as well as an update of the asserts below.
constexpr ChainStep kChain[] = {
    {"ACcm", &CamEngineModules_t::hACcm, Input::kCcm, ccmStep, "Auto CCM can not calculation\n"},
    {"ABls", &CamEngineModules_t::hABls, Input::kGain, gainStep<ABlsHandle_t, ABlsProcessFrame>,
     "%s ABlsProcessFrame: %d\n"},
    {"ACproc", &CamEngineModules_t::hACproc, Input::kGain, gainStep<ACprocHandle_t, ACprocProcessFrame>,
     "%s ACprocProcessFrame: %d\n"},
    {"ADpcc", &CamEngineModules_t::hADpcc, Input::kNone, plainStep<ADpccHandle_t, ADpccProcessFrame>,
     "%s ADpccProcessFrame: %d\n"},
    {"ADemosaic", &CamEngineModules_t::hADemosaic2, Input::kGain,
     gainStep<ADemosaic2Handle_t, ADemosaic2ProcessFrame>, "%s ADemosaic2ProcessFrame: %d\n"},
    {"ALsc", &CamEngineModules_t::hALsc, Input::kLsc, lscStep, "%s ALscProcessFrame: %d\n"},
    {"AEe", &CamEngineModules_t::hAEe, Input::kGain, gainStep<AEeHandle_t, AEeProcessFrame>,
     "%s AEeProcessFrame: %d\n"},
    {"AGc", &CamEngineModules_t::hAGc, Input::kGain, gainStep<AGcHandle_t, AGcProcessFrame>,
     "%s AGcProcessFrame: %d\n"},
    {"AGe", &CamEngineModules_t::hAGe, Input::kGain, gainStep<AGeHandle_t, AGeProcessFrame>,
     "%s AGeProcessFrame: %d\n"},
    {"A2Dnr", &CamEngineModules_t::hA2Dnr, Input::kGain, gainStep<A2DnrHandle_t, A2DnrProcessFrame>,
     "%s A2DnrProcessFrame: %d\n"},
    {"AGtm", &CamEngineModules_t::hAGtm, Input::kGtmOutputs, edrStep<AGtmHandle_t, AGtmProcessFrame>,
     "%s AGtmProcessFrame: %d\n"},
    {"AWdr", &CamEngineModules_t::hAWdr52, Input::kWdrInputs, edrStep<AWdr52Handle_t, AWdr52ProcessFrame>,
     "%s AWdr52ProcessFrame: %d\n"},
};
static_assert(sizeof kChain / sizeof kChain[0] == 12, "twelve per-frame modules");
static_assert(std::string_view(kChain[11].name) == CAM_ENGINE_CHAIN_LAST_STEP, "the header names the last step");

// Reports one step to the observer, if one is set. AE and AWB are reported without io, so the
// observer gets a null view for them; for table steps the view refers to arrays in the frame's
// FrameIo, and an observer must copy what it wants to keep after returning.
void observe(CamEngineContext_t *c, const char *step, RESULT rc, const FrameIo *io = nullptr) {
  // The acquire load pairs with the release store in CamEngineSetChainObserver, so the context
  // stored before the function is visible once the function is.
  CamEngineChainObserver_t f = c->chain.observer.load(std::memory_order_acquire);
  if (!f) return;
  CamEngineChainView_t v{};
  if (io) {
    v = {io->control, io->ccm.awbValid, io->ccm.temperatureWeight, io->lscValid, io->lscWeights, io->edr,
         io->edrValid};
  }
  f(step, rc, io ? &v : nullptr, c->chain.observerContext.load(std::memory_order_relaxed));
}

// With a gain of 8 and a luma index of 120, work mode 1 yields 120 and any other mode yields 8.
float byWorkMode(const CamEngineContext_t *c, float gain, float lux) { return c->autoWorkMode == 1 ? lux : gain; }

// What the chain needs of the metadata record, read once per frame under its lock.
CamEngineFrameMetadata_t snapshot(CamEngineContext_t *c, uint32_t *pValid) {
  // The return value is built before the guard is destroyed, so the copy is made under the lock.
  // The frame then works on one consistent record even if CamEngineStoreFrameMetadata runs
  // meanwhile.
  osYieldLockGuard g(c->chain.metaLock);
  *pValid = c->chain.frameMetadataValid;
  return c->chain.frameMetadata;
}

// Step 1: the statistics to AE; true when AE counts as running. Not inlined: the cost
// budget counts AE's part by it.
__attribute__((noinline)) bool runAe(CamEngineContext_t *c, AeCtrlContext_t *ae, const uint32_t *stats, uint32_t *pState) {
  *pState = 0;
  if (!ae) {
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s: EXPV2 event: AE module is not register.\n", __func__);
    return false;
  }
  // On failure the state is put back to 0, since controlValue later judges AE by this word and not
  // by the return value.
  if (AeCtrlGetStatus(ae, pState) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: EXPV2 event: can not get ae status.\n", __func__);
    *pState = 0;
    return false;
  }
  if (!aeActive(*pState)) {
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s: EXPV2 event: AE is in stop status\n", __func__);
    return false;
  }
  const RESULT rc = AeCtrlGetStatisticExpV2(ae, stats);
  // A failed statistics call is traced but AE still counts as running, which keeps the metadata AE
  // step from taking over. AWB differs: there the same failure makes runAwb return false.
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: EXPV2 event: can not get ae statistic.\n", __func__);
  observe(c, "AE", rc);
  return true;
}

// Step 2: the statistics to AWB; true when AWB counts as running (state 3 only).
__attribute__((noinline)) bool runAwb(CamEngineContext_t *c, AwbCtrlContext_t *awb, const uint32_t *stats, uint32_t *pState) {
  *pState = 0;
  // AWB needs the calibration database as well as its handle; without either, the state stays 0
  // and the frame goes on without it.
  if (!awb || !c->hCamCalibDb.load(std::memory_order_acquire)) {
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s: EXPV2 event: AWB module is not register.\n", __func__);
    return false;
  }
  if (AwbCtrlGetStatus(awb, pState) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: EXPV2 event: can not get awb status.\n", __func__);
    *pState = 0;
    return false;
  }
  trace(0, CAM_ENGINE_CHAIN_INFO, "%s: AWB state is %d\n", __func__, *pState);
  if (!awbFed(*pState)) {
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s: EXPV2 event: AWB is in stop status\n", __func__);
    return false;
  }
  const RESULT rc = AwbCtrlGetStatisticExpV2(awb, stats);
  observe(c, "AWB", rc);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: EXPV2 event: can not get awb statistic.\n", __func__);
    return false;
  }
  // A locked AWB returns false here while *pState keeps the locked state. The metadata step may
  // therefore run, and prepare can still take lens-shading weights from the locked controller.
  return *pState == AWB_CTRL_STATE_RUNNING;
}

// Step 3: the frame's control value; false ends the frame before any module runs.
bool controlValue(CamEngineContext_t *c, AeCtrlContext_t *ae, uint32_t aeState, const CamEngineFrameMetadata_t &meta,
                  float *pControl) {
  // The state is tested again in place of the result of runAe. An active AE supplies both values,
  // and they are also published in the context; the paths further down leave the published pair
  // untouched.
  if (ae && aeActive(aeState)) {
    AeCtrlResult_t r{};
    if (AeCtrlGetResult(ae, &r) != RET_SUCCESS) {
      trace(0, CAM_ENGINE_CHAIN_ERROR, "can not get the total gain.\n");
      return false;
    }
    c->totalGain.store(r.totalGain, std::memory_order_relaxed);
    c->luxIndex.store(r.lumaIndex, std::memory_order_relaxed);
    *pControl = byWorkMode(c, r.totalGain, r.lumaIndex);
    return true;
  }
  LumicIspDgConfig_t dg{};
  if (LumicIspDgGetConfig(c->hLumic, &dg) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "can not get the isp gain.\n");
    return false;
  }
  // The register gain counts in steps of 1/256, so gainR 384 becomes 1.5; with a sensor gain of 4
  // the control value is 6. The red channel stands for the whole digital gain.
  const float ispGain = static_cast<float>(dg.gainR) / 256.0f;
  // In work mode 1 an AE that is present but not active still supplies its luma index. With no AE
  // at all, this mode falls through to the gain paths.
  if (c->autoWorkMode == 1 && ae) {
    AeCtrlResult_t r{};
    if (AeCtrlGetResult(ae, &r) != RET_SUCCESS) {
      trace(0, CAM_ENGINE_CHAIN_ERROR, "can not get the total gain.\n");
      return false;
    }
    *pControl = r.lumaIndex;
    return true;
  }
  if (void *sensor = c->hSensor.load(std::memory_order_acquire)) {
    IsiSensorAeBaseInfo_t info{};
    if (IsiGetAeBaseInfoIss(static_cast<IsiSensorHandle_t>(sensor), &info) != RET_SUCCESS) {
      trace(0, CAM_ENGINE_CHAIN_ERROR, "can not get the sensor gain.\n");
      // Clearing info makes the sensor gain 0, so the frame continues with a control value of 0
      // where other failures in this function end it.
      info = {};
    }
    float sensorGain = 0;
    if (c->sensorType == 0 || c->sensorType == 2) {
      sensorGain = info.curGain;
    } else if (c->sensorType == 1) {
      // Sensor type 1 reports a list of gains, and the first entry is taken as the gain of the
      // frame.
      sensorGain = info.curGainHdr[0];
    } else {
      trace(0, CAM_ENGINE_CHAIN_ERROR, "sensorMode[%d] is wrong\n", c->sensorType);
      return false;
    }
    *pControl = sensorGain * ispGain;
    return true;
  }
  trace(0, CAM_ENGINE_CHAIN_INFO, "hSensor is null\n");
  *pControl = c->inputType == 2 ? meta.sensorGain[0] * ispGain : 0.0f;
  return true;
}

// Step 4: AE from the metadata; true when done.
bool metadataAe(CamEngineContext_t *c, AeCtrlContext_t *ae, const CamEngineFrameMetadata_t &m, const uint32_t *stats,
                float *pControl) {
  AeCtrlMetaDataInput_t in{};
  in.useSensorLimits = c->inputType == 1 ? 1u : 0u;
  in.integTimeMax = static_cast<float>(m.integrationTimeRange[0].max);
  in.minExposureTime = static_cast<float>(m.integrationTimeRange[0].min);
  // Analog and digital gain multiply into one sensor gain, here for the minimum and below for each
  // of the four exposures: analog 2.0 with digital 1.5 gives 3.0.
  in.minSensorGain = m.analogGainRange[0].min * m.digitalGainRange[0].min;
  for (unsigned i = 0; i < 4; i++) {
    in.exposureTime[i] = static_cast<float>(m.integrationTime[i]);
    in.gain[i] = m.analogGain[i] * m.digitalGain[i];
  }
  in.statistics = stats;
  AeCtrlMetaDataResult_t out{};
  // On failure *pControl is not written, so the value from controlValue stays in force for the
  // modules.
  if (const RESULT rc = AeCtrlExcuteMetaData(ae, &in, &out); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "AeCtrlExcuteMetaData failed %d.\n", rc);
    return false;
  }
  c->totalGain.store(out.totalGain, std::memory_order_relaxed);
  c->luxIndex.store(out.lumaIndex, std::memory_order_relaxed);
  *pControl = byWorkMode(c, out.totalGain, out.lumaIndex);
  trace(0, CAM_ENGINE_CHAIN_INFO, "metadata ae enable, totalGain:%f\n", static_cast<double>(*pControl));
  return true;
}

// Step 5: AWB from the metadata; true when done. All ten weights are kept for lens shading.
bool metadataAwb(CamEngineContext_t *c, AwbCtrlContext_t *awb, const CamEngineFrameMetadata_t &m) {
  AwbCtrlMetaDataInput_t in{};
  // The two copies below fill the input from two separate metadata members; the assert stops the
  // build if their sizes no longer add up to the whole input.
  static_assert(sizeof in == sizeof m.junctionTemperature + sizeof m.awbMetaInput, "the metadata AWB input");
  memcpy(&in.metaValue, &m.junctionTemperature, sizeof m.junctionTemperature);
  memcpy(in.wbGain, m.awbMetaInput, sizeof m.awbMetaInput);
  AwbiMetaDataOutput_t out{};
  if (const RESULT rc = AwbCtrlMetaDataExcute(awb, &in, &out); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "AwbCtrlMetaDataExcute failed %d.\n", rc);
    return false;
  }
  {
    // The block ends the lock before the configuration calls below. Two copies are kept because
    // CamEngineStoreFrameMetadata replaces frameMetadata as a whole, while metaAwbWeights, which
    // prepare reads, is not touched by it.
    osYieldLockGuard g(c->chain.metaLock);
    memcpy(c->chain.metaAwbWeights, out.illuWeight, sizeof c->chain.metaAwbWeights);
    memcpy(c->chain.frameMetadata.awbWeights, out.illuWeight, sizeof c->chain.frameMetadata.awbWeights);
  }
  // White balance is set to neutral gains of 1.0, and the colour matrix and offsets come from the
  // metadata result.
  float unity[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const RESULT wb = CamEngineWbSetConfig(c, unity);
  // A failure here or in the colour matrix call is traced and no more: the function still returns
  // true, and lens shading goes on to use the weights saved above.
  if (wb != RET_SUCCESS) trace(0, CAM_ENGINE_CHAIN_ERROR, "%s CamEngineWbSetConfig: %d\n", __func__, wb);
  CamEngineCcmConfig_t ccm{};
  memcpy(ccm.ccMatrix, out.ccMatrix, sizeof ccm.ccMatrix);
  memcpy(ccm.ccOffset, out.ccOffset, sizeof ccm.ccOffset);
  if (const RESULT rc = CamEngineCcmSetConfig(c, &ccm); rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s CamEngineCcmSetConfig: %d\n", __func__, rc);
  return true;
}

// The AWB result's weights for colour correction or lens shading; false when not usable.
bool awbWeights(AwbCtrlContext_t *awb, float weights[AWB_ILLUMINATIONS], RESULT *pRc) {
  AwbCtrlResult_t r{};
  *pRc = AwbCtrlGetResult(awb, &r);
  if (*pRc != RET_SUCCESS) return false;
  // The weights are copied before their valid flag is tested, so a caller must go by the return
  // value. False with *pRc at RET_SUCCESS means AWB answered but marked its weights unusable.
  memcpy(weights, r.illuWeight, sizeof r.illuWeight);
  return r.weightsValid == 1;
}

// Gathers a step's input from what the frame has so far.
void prepare(CamEngineContext_t *c, const ChainStep &s, FrameIo &io, AwbCtrlContext_t *awb, bool awbRunning,
             uint32_t awbState, bool metaAwbDone) {
  switch (s.input) {
    case Input::kCcm: {
      float w[AWB_ILLUMINATIONS] = {};
      RESULT rc = RET_SUCCESS;
      // The weights land in a local first, so ones marked unusable do not reach the module: it
      // gets ten zeros and awbValid 0. A locked AWB also ends up here as not valid, because
      // awbRunning is false for it.
      const bool valid = awbRunning && awbWeights(awb, w, &rc);
      if (awbRunning && !valid) trace(0, CAM_ENGINE_CHAIN_WARN, "can not get awb result\n");
      static_assert(sizeof io.ccm.temperatureWeight == sizeof w, "ten weights");
      if (valid) memcpy(io.ccm.temperatureWeight, w, sizeof w);
      else memset(io.ccm.temperatureWeight, 0, sizeof w);
      io.ccm.gain = io.control;
      io.ccm.awbValid = valid ? 1u : 0u;
      break;
    }
    case Input::kLsc: {
      static_assert(sizeof io.lscWeights == sizeof c->chain.metaAwbWeights, "ten weights");
      memset(io.lscWeights, 0, sizeof io.lscWeights);
      io.lscValid = 0;
      // The controller has priority over the metadata: if AWB is fed but its weights are not
      // usable, lscValid stays 0 even when metadata weights were saved this frame.
      if (awb && awbFed(awbState)) {
        RESULT rc = RET_SUCCESS;
        io.lscValid = awbWeights(awb, io.lscWeights, &rc) ? 1u : 0u;
        if (!io.lscValid) trace(0, CAM_ENGINE_CHAIN_WARN, "%s AwbCtrlGetResult: %d\n", __func__, rc);
      } else if (metaAwbDone) {
        osYieldLockGuard g(c->chain.metaLock);
        memcpy(io.lscWeights, c->chain.metaAwbWeights, sizeof io.lscWeights);
        io.lscValid = 1;
      }
      break;
    }
    case Input::kGtmOutputs:
      // Cleared before AGtm so that a step which writes nothing hands on 0 and not a leftover.
      io.edr = 0.0f;
      io.edrValid = 0;
      break;
    case Input::kGain:
    case Input::kNone:
    // Nothing is reset for AWdr on purpose of the data flow: clearing edr here would lose what
    // AGtm has just produced.
    case Input::kWdrInputs:
      break;
  }
}

// The configuration status of the frame, published on every way out of its chain: the next
// frame request waits for it, so a frame that ends early must not stall the stream.
struct CfgStatusPublication {
  CamEngineContext_t *c;
  RESULT *last;
  ~CfgStatusPublication() {
    // In configuration mode 1 the driver's answer replaces the last step's result, so the exit
    // trace shows the outcome of the publication.
    if (c->mcmRegCfgMode == 1) *last = LumicUpdateCfgStatus(c->hLumic);
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s (exit res=%d)\n", "chain", *last);
  }
};

void chain(CamEngineContext_t *c, const LumicIspExpV2Statistics_t *stats) {
  trace(0, CAM_ENGINE_CHAIN_INFO, "LUMIC_ISP_EVENT_EXPV2 enter.\n");
  RESULT last = RET_SUCCESS;
  // Declared ahead of the lock guard for two reasons: the return on a failed lock is covered too,
  // and, as destructors run in reverse order, the controller lock is released before the status is
  // published.
  const CfgStatusPublication publish{c, &last};
  osMutexGuard hold(&c->chain.ctrlLock);
  if (!hold.ok()) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: controller lock failed\n", __func__);
    return;
  }
  auto *ae = static_cast<AeCtrlContext_t *>(c->hAeCtrlHandle.load(std::memory_order_acquire));
  auto *awb = static_cast<AwbCtrlContext_t *>(c->hAwbCtrlHandle.load(std::memory_order_acquire));
  uint32_t aeState = 0, awbState = 0;
  const bool aeRunning = runAe(c, ae, stats->data, &aeState);
  const bool awbRunning = runAwb(c, awb, stats->data, &awbState);
  if (!aeRunning) trace(0, CAM_ENGINE_CHAIN_WARN, "ae is disable\n");
  if (!awbRunning) trace(0, CAM_ENGINE_CHAIN_WARN, "awb is disable\n");

  uint32_t metaValid = 0;
  const CamEngineFrameMetadata_t meta = snapshot(c, &metaValid);
  FrameIo io{};
  // The early return skips the metadata steps and the whole table, but publish still runs.
  if (!controlValue(c, ae, aeState, meta, &io.control)) return;
  const bool metaAeDone =
      meta.aeMode == 1 && metaValid == 1 && !aeRunning && ae && metadataAe(c, ae, meta, stats->data, &io.control);
  // The metadata calls come last in their conditions so that they run, with their side effects,
  // once every other term holds: mode 1, a valid record, a controller that is present and not
  // running.
  const bool metaAwbDone = meta.awbMode == 1 && metaValid == 1 && !awbRunning && awb && metadataAwb(c, awb, meta);
  for (unsigned p = 0; p < 3; p++) {
    const uint32_t cur = cam_engine::load(c->curFrameNum[p]);
    // The frame numbers of the three paths are compared for a debug trace alone; a mismatch does
    // not change the frame.
    if (cam_engine::load(c->bufMgmtCfg[p].active) && cur != meta.frameCount)
      trace(0, CAM_ENGINE_CHAIN_DEBUG, "%s i:%d curFrameNum:%d, frameCount:%d\n", __func__, p, cur, meta.frameCount);
  }
  if (!metaAwbDone) trace(0, CAM_ENGINE_CHAIN_WARN, "metadata awb is disable\n");
  if (!metaAeDone) trace(0, CAM_ENGINE_CHAIN_WARN, "metadata ae is disable\n");
  trace(0, CAM_ENGINE_CHAIN_INFO, "totalGain:%f\n", static_cast<double>(io.control));

  for (const ChainStep &s : kChain) {
    prepare(c, s, io, awb, awbRunning, awbState, metaAwbDone);
    // Each step overwrites last, so an earlier failure is visible through its trace and exception
    // event and not in the final result.
    last = s.call(c->modules.*s.member, io);
    // Stored whatever AGtm answered, so after a failed step readers see what it left in edr, or
    // the 0 set by prepare.
    if (s.input == Input::kGtmOutputs) c->edrVaule.store(io.edr, std::memory_order_relaxed);
    observe(c, s.name, last, &io);
    if (last == RET_SUCCESS || last == RET_CANCELED) continue;
    trace(0, CAM_ENGINE_CHAIN_ERROR, s.failure, __func__, last);
    // The registered callback runs synchronously inside the loop, with the controller lock held,
    // and the next step waits for it to return.
    CamEngineAutoCtrlExceptionCb(c, s.name, last);
  }
}

// The histogram events: handed to a started, running or locked AE, which stores them.
void histogram(CamEngineContext_t *c, const uint8_t *bins, RESULT (*give)(AeCtrlContext_t *, const uint8_t *),
               const char *which) {
  // Taking the same lock as chain keeps the AE handle loaded below in use under one hold from the
  // status check to the delivery of the bins.
  osMutexGuard hold(&c->chain.ctrlLock);
  if (!hold.ok()) return;
  auto *ae = static_cast<AeCtrlContext_t *>(c->hAeCtrlHandle.load(std::memory_order_acquire));
  if (!ae) {
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s: %s event: AE module is not register.\n", __func__, which);
    return;
  }
  uint32_t state = 0;
  if (AeCtrlGetStatus(ae, &state) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: %s event: can not get ae status.\n", __func__, which);
    return;
  }
  if (!aeActive(state)) {
    trace(0, CAM_ENGINE_CHAIN_INFO, "%s: %s event: AE is in stop status\n", __func__, which);
    return;
  }
  if (give(ae, bins) != RET_SUCCESS)
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s: %s event: can not get ae statistic.\n", __func__, which);
}

// Streaming is left out, so both registration helpers answer RET_WRONG_STATE once the engine
// streams.
bool initializedOrRunning(const CamEngineContext_t *c) {
  const CamEngineState_t s = cam_engine::stateOf(c);
  return s == CAM_ENGINE_STATE_INITIALIZED || s == CAM_ENGINE_STATE_RUNNING;
}

RESULT CamEngineIspNotifyRegisterIspCb(CamEngineHandle_t h, uint32_t event, CamEngineEventCb_t func, void *user) {
  if (!initializedOrRunning(h)) return RET_WRONG_STATE;
  // The caller matched the event's class; here the full code must match, so other events of the
  // ISP class are refused.
  if (event != CAM_ENGINE_EVENT_ISP_FUSA) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s not supported event 0x%08x to register call back\n", __func__, event);
    return RET_NOT_SUPPORT;
  }
  const RESULT rc = CamEngineIspFuSaRegisterEventCb(h, func, user);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_CHAIN_ERROR, "%s register fusa event call back failed:%d\n", __func__, rc);
  return rc;
}

RESULT CamEngineIspNotifyRegisterExceptionCb(CamEngineHandle_t h, uint32_t event, CamEngineEventCb_t func,
                                             void *user) {
  if (!initializedOrRunning(h)) return RET_WRONG_STATE;
  if (event != CAM_ENGINE_EVENT_AUTO_CTRL_EXCEPTION) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s not supported event 0x%08x to register call back\n", __func__, event);
    return RET_NOT_SUPPORT;
  }
  const RESULT rc = CamEngineAutoCtrlRegisterExceptionCb(h, func, user);
  if (rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s register auto ctrl exception call back failed:%d\n", __func__, rc);
  return rc;
}

}  // namespace

namespace cam_engine {

RESULT chainInit(CamEngineContext_t *c) {
  // The metadata steps require mode 1, so a start value of 2 keeps both off until a stored record
  // asks for them.
  c->chain.frameMetadata.aeMode = 2;
  c->chain.frameMetadata.awbMode = 2;
  if (osMutexInit(&c->chain.ctrlLock) != OSLAYER_OK) return RET_FAILURE;
  c->chain.ctrlLockReady = true;
  return RET_SUCCESS;
}

RESULT chainRelease(CamEngineContext_t *c) {
  if (!c->chain.ctrlLockReady) return RET_SUCCESS;
  // The flag is cleared before the mutex is destroyed, so a second release returns success without
  // touching it, as does a release after a failed chainInit.
  c->chain.ctrlLockReady = false;
  return osMutexDestroy(&c->chain.ctrlLock) == OSLAYER_OK ? RET_SUCCESS : RET_FAILURE;
}

}  // namespace cam_engine

extern "C" {

void CamEngineLumicDrvMeasureCb(uint32_t event, void *pResult, void *pUserContext) {
  trace(0, CAM_ENGINE_CHAIN_INFO, "%s (enter evt=%04x)\n", __func__, event);
  auto *c = static_cast<CamEngineContext_t *>(pUserContext);
  // What pResult points to depends on the event: bins for the histogram events, a statistics
  // record for EXPV2. A null pointer drops the event before either cast is used.
  if (!c || !pResult) return;
  switch (event) {
    case LUMIC_ISP_EVENT_HISTOGRAM256:
      trace(0, CAM_ENGINE_CHAIN_INFO, "LUMIC_ISP_EVENT_HISTOGRAM256 enter.\n");
      histogram(c, static_cast<const uint8_t *>(pResult), AeCtrlGetStatisticHist256, "HISTOGRAM256");
      break;
    case LUMIC_ISP_EVENT_AFM:
      trace(0, CAM_ENGINE_CHAIN_INFO, "LUMIC_ISP_EVENT_AFM enter.\n");
      trace(0, CAM_ENGINE_CHAIN_INFO, "%s (exit res=%d)\n", "CamEngineMeasureCbForAfmEvent", RET_SUCCESS);
      break;
    case LUMIC_ISP_EVENT_HISTOGRAM:
      trace(0, CAM_ENGINE_CHAIN_DEBUG, "LUMIC_ISP_EVENT_HISTOGRAM enter.\n");
      break;
    case LUMIC_ISP_EVENT_EXPV2:
      chain(c, static_cast<const LumicIspExpV2Statistics_t *>(pResult));
      break;
    case LUMIC_ISP_EVENT_HISTOGRAM64:
      trace(0, CAM_ENGINE_CHAIN_INFO, "LUMIC_ISP_EVENT_HISTOGRAM64 enter.\n");
      histogram(c, static_cast<const uint8_t *>(pResult), AeCtrlGetStatisticHist64, "HISTOGRAM64");
      break;
    default:
      trace(0, CAM_ENGINE_CHAIN_ERROR, "unknown Event \n");
      break;
  }
}

RESULT CamEngineIspNotifyRegisterEventCb(CamEngineHandle_t h, uint32_t event, CamEngineEventCb_t func, void *user) {
  // The function is tested before the handle, so a call with both null answers RET_NULL_POINTER.
  if (!func) return RET_NULL_POINTER;
  if (!h) return RET_WRONG_HANDLE;
  if (!h->hLumic) return RET_NULL_POINTER;
  RESULT rc = RET_NOT_SUPPORT;
  // The class bits select the helper, which then checks the complete event code. Unsupported
  // classes return at once with their own trace and skip the summary trace at the end.
  switch (event & CAM_ENGINE_EVENT_CLASS_MASK) {
    case CAM_ENGINE_EVENT_CLASS_ISP:
      rc = CamEngineIspNotifyRegisterIspCb(h, event, func, user);
      break;
    case CAM_ENGINE_EVENT_AUTO_CTRL_EXCEPTION:
      rc = CamEngineIspNotifyRegisterExceptionCb(h, event, func, user);
      break;
    case CAM_ENGINE_EVENT_CLASS_MI:
      trace(0, CAM_ENGINE_CHAIN_ERROR, "%s not support register MI event call back currently\n", __func__);
      return RET_NOT_SUPPORT;
    default:
      trace(0, CAM_ENGINE_CHAIN_ERROR, "%s not supported event 0x%08x to register call back\n", __func__, event);
      return RET_NOT_SUPPORT;
  }
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_CHAIN_ERROR, "%s register event 0x%08x call back failed:%d\n", __func__, event, rc);
  return rc;
}

RESULT CamEngineAutoCtrlRegisterExceptionCb(CamEngineHandle_t h, CamEngineEventCb_t func, void *user) {
  if (!func) return RET_NULL_POINTER;
  if (!h) return RET_WRONG_HANDLE;
  osMutexGuard hold(&h->chain.ctrlLock);
  if (!hold.ok()) return RET_FAILURE;
  // An occupied slot is refused, even for the same function. The relaxed load is enough because
  // registrations are serialised by the controller lock held here.
  if (h->chain.exceptionCb.load(std::memory_order_relaxed)) return RET_BUSY;
  // The context must be stored before the function: the release store below pairs with the acquire
  // load in CamEngineAutoCtrlExceptionCb, which runs without taking the lock itself.
  h->chain.exceptionCbContext.store(user, std::memory_order_relaxed);
  h->chain.exceptionCb.store(func, std::memory_order_release);
  return RET_SUCCESS;
}

void CamEngineAutoCtrlExceptionCb(CamEngineHandle_t h, const char *moduleName, RESULT result) {
  if (!h) return;
  const CamEngineEventCb_t cb = h->chain.exceptionCb.load(std::memory_order_acquire);
  if (!cb) return;
  if (!moduleName) {
    trace(0, CAM_ENGINE_CHAIN_ERROR, "%s (strncpy failed)\n", __func__);
    return;
  }
  CamEngineExceptionInfo_t info{};
  // The record is zeroed and one byte is held back, so a name too long for the field is cut and
  // still ends in a null.
  strncpy(info.moduleName, moduleName, sizeof info.moduleName - 1);
  // The event carries the low byte of the result: 0x10F is reported as 0x0F.
  info.result = static_cast<uint8_t>(result & 0xff);
  cb(CAM_ENGINE_EVENT_AUTO_CTRL_EXCEPTION, &info, h->chain.exceptionCbContext.load(std::memory_order_relaxed));
}

RESULT CamEngineStoreFrameMetadata(CamEngineHandle_t h, const CamEngineFrameMetadata_t *pMetadata) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pMetadata) return RET_NULL_POINTER;
  osYieldLockGuard g(h->chain.metaLock);
  // The whole record is replaced, including awbWeights written by an earlier metadata AWB step.
  // snapshot leaves the valid flag set, so the record can serve later frames until another is
  // stored.
  h->chain.frameMetadata = *pMetadata;
  h->chain.frameMetadataValid = 1;
  return RET_SUCCESS;
}

void CamEngineSetChainObserver(CamEngineHandle_t h, CamEngineChainObserver_t func, void *user) {
  if (!h) return;
  // A null func switches observation off, as observe returns when it loads null.
  h->chain.observerContext.store(user, std::memory_order_relaxed);
  h->chain.observer.store(func, std::memory_order_release);
}

}  // extern "C"
