// Colour correction: the pattern's life cycle, storage and mode switch; its own per-frame
// decision (gain, weights, convergence frames), blend, strength and damping.
#include <cmath>

#include "accm.h"
#include "tuning_pattern.h"
#include "utl_fixfloat.h"

// Computes a 3x3 colour matrix with three offsets and writes them to the cross-talk registers.
// enable copies the calibrated illuminants into the context, and the automatic path needs them
// there before it can blend. For each frame processFrame takes the lock, lets calcRequired store
// the gain and weights and decide, then has calculate blend from those stored values and
// setCurrent write the result. Manual settings go straight to setCurrent. The previous result
// stays in the context for damping, so each calculated frame builds on the one before.
CREATE_TRACER(CCMV1_1_INFO, "CCMV1_1: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CCMV1_1_ERROR, "CCMV1_1: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Limits of the 12-bit signed register fields. With 7 fraction bits the largest coefficient is
// 2047/128 = 15.9921875, so 15.992 still fits; offsets are whole numbers up to 2047.
constexpr float kCoeffMax = 15.992f, kOffsetMax = 2047.0f;
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Frames to calculate before convergeFrames has supplied a count of its own.
constexpr uint8_t kInitialConverge = 10;

// One calibrated light source, copied out of the database so that the frame path works without it.
struct Illuminant {
  float matrix[9], offset[3], wb[4];
};

// Unlike a module with calculate and applyWork hooks, this one supplies only the manual and
// read-back sides; processFrame below does the automatic work.
struct Ccm {
  using Config = ACcmConfig_t;
  using AutoTable = ACcmAutoConfig_t;
  struct Own {
    uint8_t instanceIndex;
    CamCalibDbHandle_t hCamCalibDb;
    // Last result of calculate, which processFrame passes to setCurrent.
    ACcmConfig_t currentConfig;
    Illuminant illum[ACCM_ILLUMINANTS];
    // Number of entries of illum in use, at most ACCM_ILLUMINANTS.
    uint32_t numIllum;
    // Serves twice: calcRequired compares new weights against it, and calculate blends with it.
    float lastWeights[ACCM_ILLUMINANTS];
    uint8_t convergeNum;
    // Undamped input is mixed with these in calculate. They hold the last calculated result,
    // whether or not the driver accepted it.
    float prevMatrix[9], prevOffset[3];
  };
  using Ctx = tuning::Context<Ccm>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &cfg);
  static RESULT applyManual(Ctx &c);
  static RESULT readBack(Ctx &c, ACcmConfig_t *out);
};

// There is no warning tracer, and the debug slot shares the info tracer.
const tuning::Row kRow = {.block = ISP_BLOCK_CCM,
                          .tr = {&instance__CCMV1_1_INFO, nullptr, &instance__CCMV1_1_ERROR, &instance__CCMV1_1_INFO},
                          .traceModule = -1,
                          .contextWord = "Ccm",
                          .levelWord = "ACCM",
                          .frameWord = "ccm",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = true,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = false,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_WRONG_HANDLE,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = true,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Ccm::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Ccm>;
using Ctx = Ccm::Ctx;

// Frames still to calculate after a change: 6.93 / (ln d + 2.77), rounded half up, within the
// 8-bit count (a damping of 0 gives -inf, one near e^-2.77 a huge quotient, NaN nothing).
uint8_t convergeFrames(float damping) {
  // Example: a damping of 0.5 gives 6.93 / (-0.693 + 2.77) = 3.34, plus 0.5 is 3.84, cut to 3
  // frames.
  const double q = 6.93 / (std::log(static_cast<double>(damping)) + 2.77) + 0.5;
  // Also catches negative quotients, which come from dampings below about 0.063: 0.05 gives about
  // -30 and so 0 frames.
  if (!(q > 0.0)) return 0;
  // Must come before the cast, because converting a double that does not fit in uint8_t is
  // undefined.
  if (q >= 255.0) return 255;
  return static_cast<uint8_t>(q);
}

RESULT Ccm::initOwn(Ctx &c, const AModuleInstConfig_t &cfg) {
  // Labels the trace lines and keeps the low 8 bits only, so 257 shows as 1.
  c.own.instanceIndex = static_cast<uint8_t>(cfg.instanceIndex & 0xffu);
  // Damping starts from identity, so the first results move gradually from no correction towards
  // the blend.
  for (int i = 0; i < 9; i++) c.own.prevMatrix[i] = kIdentity[i];
  c.own.convergeNum = kInitialConverge;
  return RET_SUCCESS;
}

// Offsets are checked before anything is written, so a refused set leaves the block whole.
RESULT setCurrent(Ctx &c, const ACcmConfig_t &v) {
  const unsigned idx = c.own.instanceIndex;
  bool allZero = true;
  // A NaN fails this comparison, so such a matrix does not count as zero and goes on to the range
  // check.
  for (float m : v.ccMatrix) allZero = allZero && std::fabs(m) < 1e-8f;
  // The range test is written as a negated "inside" so that NaN, for which both comparisons are
  // false, is refused as well.
  if (!allZero)
    for (int i = 0; i < 9; i++)
      if (!(v.ccMatrix[i] >= -kCoeffMax && v.ccMatrix[i] <= kCoeffMax)) {
        trace(0, tr.error, "Index:%d, ccMatrix[%d]:%f out of range [%f, %f]\n", idx, i,
              static_cast<double>(v.ccMatrix[i]), static_cast<double>(-kCoeffMax), static_cast<double>(kCoeffMax));
        return RET_OUT_OF_RANGE;
      }
  for (int i = 0; i < 3; i++)
    if (!(v.ccOffset[i] >= -kOffsetMax && v.ccOffset[i] <= kOffsetMax)) {
      trace(0, tr.error, "Index:%d, ccOffset[%d]:%f out of range [%f, %f]\n", idx, i,
            static_cast<double>(v.ccOffset[i]), static_cast<double>(-kOffsetMax), static_cast<double>(kOffsetMax));
      return RET_OUT_OF_RANGE;
    }
  // An all-zero matrix would turn the picture black, so the block keeps its present coefficients.
  // The offsets are still written and the call can still succeed.
  if (allZero) {
    trace(0, tr.info, "Index:%d, The AWB calculation result ccm offset matrix is all zero, will not setting\n", idx);
  } else {
    LumicIspXTalkMatrix_t m = {};
    for (int i = 0; i < 9; i++) m.coeff[i] = static_cast<uint16_t>(UtlFloatToFix_S0507(v.ccMatrix[i]));
    if (const RESULT rc = LumicIspSetCrossTalkCoefficients(c.hLumic, &m)) return rc;
  }
  LumicIspXTalkOffset_t o = {};
  for (int i = 0; i < 3; i++) o.offset[i] = static_cast<uint16_t>(UtlFloatToFix_S1200(v.ccOffset[i]));
  // The matrix has been written by this point, so a driver error here concerns the offsets alone.
  if (const RESULT rc = LumicIspSetCrossTalkOffset(c.hLumic, &o)) {
    trace(0, tr.error, "Index:%d, LumicIspSetCrossTalkOffset calculation fail\n", idx);
    return rc;
  }
  return RET_SUCCESS;
}

RESULT Ccm::applyManual(Ctx &c) {
  const RESULT rc = setCurrent(c, c.manualConfig);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ACcmSetCurrentConfigure failed (%d)\n", "ACcmSetMode", rc);
  return rc;
}

RESULT loadCalibration(Ctx &c) {
  const unsigned idx = c.own.instanceIndex;
  int32_t n = 0;
  const RESULT rc = CamCalibDbGetNoOfIlluminations(c.own.hCamCalibDb, &n);
  // An empty database is not an error: rc is still success when the count is 0 or less, and the
  // illuminants loaded earlier stay in place.
  if (rc != RET_SUCCESS || n <= 0) {
    trace(0, tr.info, "Index:%d, %s: database does not conatin illumination data for ccm\n", idx, "AccmLoadCaliData");
    return rc;
  }
  // Keeps the loop below inside the fixed illum array; illuminants beyond the limit are ignored.
  if (n > static_cast<int32_t>(ACCM_ILLUMINANTS)) {
    trace(0, tr.info, "Index:%d, %s: number of available illumination (%d) needs to be restricted to %d\n", idx,
          "AccmLoadCaliData", static_cast<int>(n), static_cast<int>(ACCM_ILLUMINANTS));
    n = ACCM_ILLUMINANTS;
  }
  c.own.numIllum = static_cast<uint32_t>(n);
  for (int32_t i = 0; i < n; i++) {
    const CamCalibDbIllumination_t *p = nullptr;
    if (const RESULT r = CamCalibDbGetIlluminationByIdx(c.own.hCamCalibDb, i, &p)) {
      trace(0, tr.error, "%s: CamCalibDbGetIlluminationByIdx failed:%d\n", "AccmLoadCaliData", r);
      return r;
    }
    // A successful call that yields no record is treated as a failure, since the pointer is read
    // next.
    if (!p) return RET_FAILURE;
    Illuminant &d = c.own.illum[i];
    for (int k = 0; k < 9; k++) d.matrix[k] = p->manualCcMatrix[k];
    for (int k = 0; k < 3; k++) d.offset[k] = p->manualCcOffset[k];
    for (int k = 0; k < 4; k++) d.wb[k] = p->manualWb[k];
  }
  return RET_SUCCESS;
}

// Whether this frame calculates: a new gain, new weights, a new table, or convergence frames
// left. Invalid white balance never calculates.
bool calcRequired(Ctx &c, const ACcmFrameInput_t &in) {
  const unsigned idx = c.own.instanceIndex;
  // gainInter starts true, so the branch for a changed gain only has to remember the new value.
  bool gainInter = true, colourInter = false;
  if (tuning::sameGain(c.lastGain, in.gain)) {
    // The table flag is used up here when the gain is unchanged, so the check further down sees it
    // only if the gain moved. Either way one of the two results becomes true and the frame
    // calculates.
    gainInter = c.autoParamChanged == 1;
    c.autoParamChanged = 0;
  } else {
    c.lastGain = in.gain;
  }
  if (!in.awbValid) {
    trace(0, tr.info, "%s: awb is not running or can not get right color weight\n", "AccmCalcRequired");
    return false;
  }
  // Compared with the weights last stored, not with those of the previous frame. Small steps
  // therefore add up until their total passes kEps.
  bool changed = false;
  for (uint32_t i = 0; i < ACCM_ILLUMINANTS; i++)
    changed = changed || std::fabs(static_cast<double>(in.temperatureWeight[i] - c.own.lastWeights[i])) > tuning::kEps;
  if (changed) {
    // All weights are taken over together, because calculate reads this copy and never sees the
    // frame input.
    for (uint32_t i = 0; i < ACCM_ILLUMINANTS; i++) c.own.lastWeights[i] = in.temperatureWeight[i];
    colourInter = true;
  } else {
    colourInter = c.autoParamChanged == 1;
    c.autoParamChanged = 0;
  }
  trace(0, tr.info, "Index:%d, CCM AUTO: current gain:%f\n", idx, static_cast<double>(in.gain));
  trace(0, tr.info, "%s: gainInter:%d, colorTempInter:%d\n", "AccmCalcRequired", gainInter, colourInter);
  if (gainInter || colourInter) {
    // Restarts the count on each change. With a count of 3 this frame calculates and so do the
    // next three, as the count goes 3, 2, 1, 0; the frame after that is skipped.
    c.own.convergeNum = convergeFrames(c.autoParamTable.damping);
    trace(0, tr.info, "Index:%d, CCM AUTO: convergeNum:%u\n", idx, c.own.convergeNum);
    return true;
  }
  if (c.own.convergeNum == 0) return false;
  // Unchanged input still needs calculating, because damping covers only part of the distance to
  // the target in each frame.
  c.own.convergeNum--;
  trace(0, tr.info, "Index:%d, CCM AUTO: convergeNum:%u\n", idx, c.own.convergeNum);
  return true;
}

// The blend of the two highest-weighted illuminants, pulled towards identity by the strength
// and damped with the previous result. A frame whose weights cannot blend (sum 0, not finite)
// answers 4 and a result that is not finite 6; neither touches the damping state.
RESULT calculate(Ctx &c) {
  const unsigned idx = c.own.instanceIndex;
  const float *w = c.own.lastWeights;
  const uint32_t n = c.own.numIllum;
  // Tracks the two largest weights in one pass. Weights 0.2, 0.5, 0.3 start with first = 1 and
  // second = 0, then index 2 beats 0.2 and becomes second. On a tie for the top the later index
  // wins.
  uint32_t first = 1, second = 0;
  if (w[0] > w[1]) first = 0, second = 1;
  for (uint32_t i = 2; i < n; i++) {
    if (w[i] >= w[first]) {
      second = first;
      first = i;
    } else if (w[i] > w[second]) {
      second = i;
    }
  }
  const float sum = w[first] + w[second];
  if (!std::isfinite(sum) || sum == 0.0f) {
    trace(0, tr.info, "Index:%d, CCM auto: no weight to blend with (%f)\n", idx, static_cast<double>(sum));
    return RET_CANCELED;
  }
  // Scales the two weights to a sum of 1: 0.5 and 0.3 give a = 0.625 and b = 0.375.
  const float a = w[first] / sum, b = 1.0f - a;
  float m[9];
  for (int j = 0; j < 9; j++) {
    m[j] = c.own.illum[second].matrix[j] * b + c.own.illum[first].matrix[j] * a;
    // Clamped to the limit that setCurrent still accepts. NaN passes both comparisons and is
    // caught by the finite check further down.
    if (m[j] >= kCoeffMax) {
      trace(0, tr.info, "Index:%d, ccmMatrix[%d]:%f over max value(%f)\n", idx, j, static_cast<double>(m[j]),
            static_cast<double>(kCoeffMax));
      m[j] = kCoeffMax;
    } else if (m[j] <= -kCoeffMax) {
      trace(0, tr.info, "Index:%d, ccmMatrix[%d]:%f over min value(%f)\n", idx, j, static_cast<double>(m[j]),
            static_cast<double>(-kCoeffMax));
      m[j] = -kCoeffMax;
    }
  }
  const ACcmAutoConfig_t &t = c.autoParamTable;
  float k = 0;
  // Uses the gain calcRequired has just stored, so that function must run first in the frame.
  if (const RESULT rc = paramInterpolate(t.gains, t.strength, t.autoLevel, &k, c.lastGain)) {
    trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", "ACcmCal", rc);
    return rc;
  }
  const float d = t.damping;
  ACcmConfig_t r;
  for (int j = 0; j < 9; j++) {
    // Strength 1 keeps the blend and 0 gives identity. Diagonal terms are scaled by their distance
    // from 1: at strength 0.5, 1.8 becomes 1.4, while an off-diagonal -0.4 becomes -0.2.
    const float scaled = (j == 0 || j == 4 || j == 8) ? (m[j] - 1.0f) * k + 1.0f : m[j] * k;
    // The damping is the share of the old value: with 0.5, a previous 1.0 and a target of 1.4 give
    // 1.2, and the next frame 1.3.
    r.ccMatrix[j] = d * c.own.prevMatrix[j] + (1.0f - d) * scaled;
  }
  // Offsets come from the highest-weighted illuminant alone, without blend or strength, so only
  // the damping smooths the step when another illuminant takes the lead.
  for (int j = 0; j < 3; j++) r.ccOffset[j] = d * c.own.prevOffset[j] + (1.0f - d) * c.own.illum[first].offset[j];
  // Checked before the state is stored: a NaN in prevMatrix would be mixed into every later result
  // and never fade out.
  for (float v : r.ccMatrix)
    if (!std::isfinite(v)) return RET_OUT_OF_RANGE;
  for (float v : r.ccOffset)
    if (!std::isfinite(v)) return RET_OUT_OF_RANGE;
  for (int j = 0; j < 9; j++) c.own.prevMatrix[j] = r.ccMatrix[j];
  for (int j = 0; j < 3; j++) c.own.prevOffset[j] = r.ccOffset[j];
  c.own.currentConfig = r;
  trace(0, tr.info, "Index:%d, CCM auto: ccm k:%f\n", idx, static_cast<double>(k));
  trace(0, tr.info, "Index:%d, CCM auto: ccm matrix[0]:%f, ccm matrix[1]:%f, ccm matrix[2]:%f\n", idx,
        static_cast<double>(r.ccMatrix[0]), static_cast<double>(r.ccMatrix[1]), static_cast<double>(r.ccMatrix[2]));
  trace(0, tr.info, "Index:%d, CCM auto: ccm offset[0]:%f, ccm offset[1]:%f, ccm offset[2]:%f\n", idx,
        static_cast<double>(r.ccOffset[0]), static_cast<double>(r.ccOffset[1]), static_cast<double>(r.ccOffset[2]));
  return RET_SUCCESS;
}

RESULT processFrame(ACcmHandle_t h, const ACcmFrameInput_t *in) {
  const char *fn = "ACcmProcessFrame";
  if (!h) {
    trace(0, tr.error, "%s: The ACcmHandle_t handle is NULL\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (!in) return RET_INVALID_PARM;
  Ctx &c = *M::of(h);
  const unsigned idx = c.own.instanceIndex;
  if (c.mode != AUTO_MODE || c.state != AMODULE_STATE_RUNNING) {
    // Only the stopped and running states are traced; before the first enable, frames pass
    // silently. Idle frames answer success.
    if (c.state == AMODULE_STATE_STOPPED || c.state == AMODULE_STATE_RUNNING)
      trace(0, tr.info, "Index:%d, CCM mode is %s, CCM state is %s, can not run AUTO CCM\n", idx,
            c.mode == AUTO_MODE ? "AUTO_MODE" : "MANUAL_MODE",
            c.state == AMODULE_STATE_RUNNING ? "CCM_STATE_RUNNING" : "CCM_STATE_STOPPED");
    return RET_SUCCESS;
  }
  // One lock spans decision, blend and write, because they pass gain, weights and result to each
  // other through the context.
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  // Stays the answer when no calculation is needed, so callers must expect RET_CANCELED on
  // ordinary frames.
  RESULT rc = RET_CANCELED;
  if (calcRequired(c, *in)) {
    rc = calculate(c);
    // A canceled blend is neither traced as an error nor written, so the registers keep the
    // previous correction.
    if (rc != RET_SUCCESS && rc != RET_CANCELED) {
      trace(0, tr.error, "Index:%d, ACcmCal calculation fail\n", idx);
    } else if (rc == RET_SUCCESS) {
      rc = setCurrent(c, c.own.currentConfig);
      if (rc != RET_SUCCESS) trace(0, tr.error, "Index:%d, ACcmSetResult alculation fail\n", idx);
    }
  }
  return M::unlocked(g, fn, rc);
}

// Reads and checks both register sets before the first write to v, so any failure leaves the
// caller's structure unchanged.
RESULT Ccm::readBack(Ctx &c, ACcmConfig_t *v) {
  LumicIspXTalkMatrix_t m = {};
  LumicIspXTalkOffset_t o = {};
  if (const RESULT rc = LumicIspGetCrossTalkCoefficients(c.hLumic, &m)) {
    trace(0, tr.error, "%s LumicIspGetCrossTalkCoefficients failed:%d\n", "ACcmGetStatus", rc);
    return rc;
  }
  if (const RESULT rc = LumicIspGetCrossTalkOffset(c.hLumic, &o)) {
    trace(0, tr.error, "%s LumicIspGetCrossTalkOffset failed:%d\n", "ACcmGetStatus", rc);
    return rc;
  }
  // 12-bit fields; anything wider would stop the core in the converters.
  for (uint16_t x : m.coeff)
    if (x >= 4096) return RET_OUT_OF_RANGE;
  for (uint16_t x : o.offset)
    if (x >= 4096) return RET_OUT_OF_RANGE;
  for (int i = 0; i < 9; i++) v->ccMatrix[i] = UtlFixToFloat_S0507(m.coeff[i]);
  for (int i = 0; i < 3; i++) v->ccOffset[i] = UtlFixToFloat_S1200(o.offset[i]);
  return RET_SUCCESS;
}

RESULT nullHandle(const char *fn) {
  trace(0, tr.error, "%s: The ACcmHandle_t handle is NULL\n", fn);
  return RET_WRONG_HANDLE;
}

RESULT init(AModuleInstConfig_t *cfg, const char *fn) {
  // The driver handle is checked together with the pointer, before the shared init sees either.
  if (!cfg || !cfg->hLumic) {
    trace(0, tr.error, "%s: The pInstConfig handle or pInstConfig->hLumic is NULL\n", fn);
    return RET_INVALID_PARM;
  }
  return M::init(cfg, fn);
}

RESULT enable(ACcmHandle_t h, CamCalibDbHandle_t db) {
  const char *fn = "ACcmEnable";
  if (!h) return nullHandle(fn);
  Ctx &c = *M::of(h);
  // Returns before looking at db, so loading another database takes a disable first.
  if (c.state == AMODULE_STATE_RUNNING) return RET_SUCCESS;
  RESULT rc = LumicIspCcmEnable(c.hLumic);
  if (rc != RET_SUCCESS) trace(0, tr.error, "Index:%d, %s: LumicCcmEnable failed (%d)\n", c.own.instanceIndex, fn, rc);
  // Without a database the illuminants from an earlier enable remain in use.
  if (db) {
    c.own.hCamCalibDb = db;
    rc = loadCalibration(c);
    if (rc != RET_SUCCESS)
      trace(0, tr.error, "Index:%d, %s: AccmLoadCaliData failed (%d)\n", c.own.instanceIndex, fn, rc);
  }
  // Set whatever rc says, in line with stateSetOnDriverFailure in the row. After an error the
  // module still counts as running, and a repeated enable returns success at once.
  c.state = AMODULE_STATE_RUNNING;
  return rc;
}

RESULT disable(ACcmHandle_t h) {
  const char *fn = "ACcmDisable";
  if (!h) return nullHandle(fn);
  Ctx &c = *M::of(h);
  // Only a stopped module returns early; one that was never enabled still has its block disabled
  // in the driver.
  if (c.state == AMODULE_STATE_STOPPED) return RET_SUCCESS;
  const RESULT rc = LumicIspCcmDisable(c.hLumic);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspCcmDisable failed (%d)\n", fn, rc);
  c.state = AMODULE_STATE_STOPPED;
  return rc;
}

RESULT setAutoConfigure(ACcmHandle_t h, const ACcmAutoConfig_t *cfg) {
  const char *fn = "ACcmSetAutoConfigure";
  if (!h || !cfg) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  c.autoParamTable = *cfg;
  // For a damping this small convergeFrames would return 0, so the frames still pending are left
  // to run instead.
  if (cfg->damping < 1e-6f)
    trace(0, tr.info, "%s: auto config parameter damping is zero\n", fn);
  else
    c.own.convergeNum = convergeFrames(cfg->damping);
  return M::unlocked(g, fn, RET_SUCCESS);
}

// Adds the null check and a trace; the switch itself is done by the shared setMode.
RESULT setMode(ACcmHandle_t h, uint32_t mode) {
  const char *fn = "ACcmSetMode";
  if (!h) return nullHandle(fn);
  if (mode == AUTO_MODE) trace(0, tr.info, "Index:%d, ccm is in auto mode\n", M::of(h)->own.instanceIndex);
  return M::setMode(h, mode, fn);
}

}  // namespace

extern "C" {

RESULT ACcmInit(AModuleInstConfig_t *pInstConfig) { return init(pInstConfig, __func__); }
// The null test comes first because the shared functions are to be reached only with a real
// handle, and nullHandle gives this module's own message.
RESULT ACcmDeinit(ACcmHandle_t handle) { return handle ? M::deinit(handle, __func__) : nullHandle(__func__); }
RESULT ACcmEnable(ACcmHandle_t handle, CamCalibDbHandle_t hCamCalibDb) { return enable(handle, hCamCalibDb); }
RESULT ACcmDisable(ACcmHandle_t handle) { return disable(handle); }
RESULT ACcmSetConfigure(ACcmHandle_t handle, const ACcmConfig_t *pConfig) {
  return handle ? M::setConfigure(handle, pConfig) : nullHandle(__func__);
}
RESULT ACcmGetConfigure(ACcmHandle_t handle, ACcmConfig_t *pConfig) {
  return handle ? M::getConfigure(handle, pConfig) : nullHandle(__func__);
}
// Needs no test here: setAutoConfigure answers a null handle itself, without a trace.
RESULT ACcmSetAutoConfigure(ACcmHandle_t handle, const ACcmAutoConfig_t *pConfig) {
  return setAutoConfigure(handle, pConfig);
}
RESULT ACcmGetAutoConfigure(ACcmHandle_t handle, ACcmAutoConfig_t *pConfig) {
  return M::getAutoTable(handle, pConfig, __func__);
}
RESULT ACcmSetMode(ACcmHandle_t handle, uint32_t mode) { return setMode(handle, mode); }
RESULT ACcmGetMode(ACcmHandle_t handle, uint32_t *pMode) {
  return handle ? M::getMode(handle, pMode) : nullHandle(__func__);
}
RESULT ACcmGetStatus(ACcmHandle_t handle, uint32_t *pRunning, uint32_t *pMode, ACcmConfig_t *pConfig) {
  return handle ? M::status(handle, pRunning, pMode, pConfig) : nullHandle(__func__);
}
RESULT ACcmProcessFrame(ACcmHandle_t handle, const ACcmFrameInput_t *pInput) { return processFrame(handle, pInput); }

}  // extern "C"
