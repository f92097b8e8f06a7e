// 2D noise reduction: the pattern's model member, with its luma curve as an extra.
#include <cmath>

#include "a2dnr.h"
#include "tuning_pattern.h"

TUNING_TRACERS(ISP_2DNR, "2DNR: ");

namespace {

using tuning::Context;

constexpr uint32_t kTablePoints = LUMIC_2DNR_SIGMA_POINTS;
constexpr uint32_t kCurvePoints = LUMIC_2DNR_CURVE_POINTS;

// The weight table for s = 19.2, the table's own width: what larger sigmas keep.
constexpr uint16_t kBuiltInTable[kTablePoints] = {
    4095, 4084, 4051, 3997, 3922, 3827, 3714, 3586, 3443, 3288, 3122, 2949, 2771, 2589, 2406,
    2224, 2045, 1870, 1700, 1538, 1383, 1238, 1101, 975,  858,  751,  654,  566,  488,  418,
    356,  302,  254,  213,  178,  147,  121,  99,   81,   66,   53,   42,   34,   27,   21,
    16,   13,   10,   7,    6,    4,    3,    2,    2,    1,    1,    0,    0,    0,    0};

struct Dnr2 {
  using Config = A2DnrConfig_t;
  using AutoTable = A2DnrAutoParamTable_t;
  struct Own {
    AModuleState_t lumaState;
    A2DnrConfig_t currentConfig;
    A2DnrLumaCurve_t manualCurve;
    A2DnrLumaCurve_t currentCurve;
    LumicIsp2DnrLumaCurve_t currentCurveHw;
    LumicIsp2DnrConfig_t currentHwConfig;
  };
  struct Work {
    A2DnrConfig_t config;
    A2DnrLumaCurve_t curve;
  };
  using Ctx = Context<Dnr2>;

  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gain; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &);
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT applyManual(Ctx &c);
  static RESULT calculate(Ctx &c, float gain, Work &w);
  static RESULT applyWork(Ctx &c, Work &w);
  static RESULT readBack(Ctx &c, A2DnrStatus_t *out);

  static RESULT setCurrent(Ctx &c, const A2DnrConfig_t &cfg, const char *fn);
  static RESULT setCurrentCurve(Ctx &c, const A2DnrLumaCurve_t &curve, const char *fn);
  static RESULT getCurrent(Ctx &c, A2DnrConfig_t *out, const char *fn);
  static RESULT getCurrentCurve(Ctx &c, A2DnrLumaCurve_t *out, const char *fn);
  static RESULT luma(Ctx &c, bool on, const char *fn);
};

const tuning::Row kRow = {.block = ISP_BLOCK_2DNR,
                          .tr = {&instance__ISP_2DNR_INFO, &instance__ISP_2DNR_WARN, &instance__ISP_2DNR_ERROR,
                                 &instance__ISP_2DNR_DEBUG},
                          .traceModule = 1,
                          .contextWord = "2dnr",
                          .levelWord = "A2dnrv52",
                          .frameWord = "2DNR",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = false,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = true,
                          .skipTraceAtDebug = true,
                          .frameTracesWhenIdle = false};
const tuning::Row &Dnr2::row() { return kRow; }

using M = tuning::Module<Dnr2>;
const tuning::Tracers &tr = kRow.tr;

// The Gaussian weights for width s: the quotient in single precision, exp and product in
// double, capped at 4095.
void weightTable(float s, uint16_t *table) {
  for (uint32_t i = 0; i < kTablePoints; i++) {
    const float q = -static_cast<float>(i * i) / (s * s);
    const double w = std::exp(static_cast<double>(q)) * 4096.0;
    table[i] = w >= 4095.0 ? uint16_t{4095} : static_cast<uint16_t>(w);
  }
}

RESULT rangeCheck(const A2DnrConfig_t &c, const char *fn) {
  if (!tuning::inRange(c.sigma, 0.0f, 100.0f)) {
    trace(0, tr.error, "%s 2Dnrv52 Config Out Of Range, sigma: %f\n", fn, static_cast<double>(c.sigma));
    return RET_OUT_OF_RANGE;
  }
  if (c.strength >= 128) {
    trace(0, tr.error, "%s 2Dnrv52 Config Out Of Range, strength: %d\n", fn, c.strength);
    return RET_OUT_OF_RANGE;
  }
  if (c.sigmaRange >= 2) {
    trace(0, tr.error, "%s 2Dnrv52 Config Out Of Range, sigmaRange: %d\n", fn, c.sigmaRange);
    return RET_OUT_OF_RANGE;
  }
  if (c.sigmaOffset >= 4096) {
    trace(0, tr.error, "%s 2dnrv52 sigmaOffset out of range, sigmaOffset :%d\n", fn, c.sigmaOffset);
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

RESULT Dnr2::setCurrent(Ctx &c, const A2DnrConfig_t &cfg, const char *fn) {
  if (const RESULT rc = rangeCheck(cfg, fn)) {
    trace(0, tr.error, "%s: A2DnrConfigRangeCheck failed(%d)\n", fn, rc);
    return rc;
  }
  LumicIsp2DnrConfig_t hw = {};
  for (uint32_t i = 0; i < kTablePoints; i++) hw.sigmaYLut[i] = kBuiltInTable[i];
  hw.weightMulFactor = 1024;
  if (cfg.sigmaRange == 1) {
    const float sigma = tuning::clampTo(cfg.sigma, 0.01f, 10000.0f);
    const float s = 0.3f * sigma;
    if (sigma > 64.0f)
      hw.weightMulFactor = static_cast<uint16_t>(std::floor(19.2f * 1024.0f / s));
    else
      weightTable(s, hw.sigmaYLut);
  } else {
    const float sigma = tuning::clampTo(cfg.sigma, 0.1f, 100.0f);
    const float s = 0.3f * sigma * sigma;
    if (sigma > 8.0f)
      hw.weightMulFactor = static_cast<uint16_t>(std::floor(19.2 * 1024.0 / static_cast<double>(s)));
    else
      weightTable(s, hw.sigmaYLut);
  }
  hw.pregammaStrength = cfg.pregammaStrength;
  hw.strength = cfg.strength;
  hw.sigmaSqr = cfg.sigmaOffset;
  if (const RESULT rc = LumicIsp2DnrSetConfig(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIsp2DnrSetConfig failed(%d)\n", fn, rc);
    return rc;
  }
  c.own.currentHwConfig = hw;
  c.own.currentConfig = cfg;
  return RET_SUCCESS;
}

// Each segment end snaps to base + 2^e or base + 2^(e-1), whichever is nearer (the upper on a
// tie); exponent e is written either way and the snapped end is the next base.
RESULT Dnr2::setCurrentCurve(Ctx &c, const A2DnrLumaCurve_t &curve, const char *fn) {
  for (uint32_t i = 0; i < kCurvePoints; i++)
    if (curve.lumaCurveX[i] >= 4096) {
      trace(0, tr.error, "%s: 2dnr sigma luma x id (%d) out of range. \n", fn, static_cast<int>(i));
      return RET_OUT_OF_RANGE;
    }
  LumicIsp2DnrLumaCurve_t hw = {};
  int32_t base = curve.lumaCurveX[0];
  hw.lumaCurveX[0] = 0;
  for (uint32_t i = 1; i < kCurvePoints; i++) {
    const int32_t want = curve.lumaCurveX[i];
    int32_t d = want - base;
    int32_t e = static_cast<int32_t>(find_log_base_2(&d));
    while (e > 0 && base + (1 << e) >= 4096) e--;
    const int32_t upper = base + (1 << e);
    const int32_t lower = e == 0 ? base + 1 : base + (1 << (e - 1));
    base = std::abs(upper - want) <= std::abs(want - lower) ? upper : lower;
    hw.lumaCurveX[i] = static_cast<uint16_t>(e);
  }
  for (uint32_t i = 0; i < kCurvePoints; i++) {
    hw.lumaCurveY[i] = curve.lumaCurveY[i];
    if (hw.lumaCurveY[i] >= 0x4000) {
      trace(0, tr.warn, "%s: 2dnr sigma luma y id (%d) out of range, limited to maximum 0x3FFFU. \n", fn,
            static_cast<int>(i));
      hw.lumaCurveY[i] = 0x3fff;
    }
  }
  if (const RESULT rc = LumicIsp2DnrSetLumaCurve(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIsp2DnrSetLumaCurve failed (%d)\n", fn, rc);
    return rc;
  }
  c.own.currentCurve = curve;
  c.own.currentCurveHw = hw;
  return RET_SUCCESS;
}

RESULT Dnr2::getCurrent(Ctx &c, A2DnrConfig_t *out, const char *fn) {
  LumicIsp2DnrConfig_t hw = {};
  if (const RESULT rc = LumicIsp2DnrGetConfig(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIsp2DnrGetConfig failed (%d)\n", fn, rc);
    return rc;
  }
  for (uint32_t i = 0; i < kTablePoints; i++)
    if (hw.sigmaYLut[i] != c.own.currentHwConfig.sigmaYLut[i]) return RET_WRONG_CONFIG;
  A2DnrConfig_t o = c.own.currentConfig;
  o.pregammaStrength = hw.pregammaStrength;
  o.strength = hw.strength;
  o.sigmaOffset = hw.sigmaSqr;
  if (!tuning::inRange(o.sigma, 0.0f, 100.0f) || o.strength >= 128 || o.sigmaRange >= 2) return RET_OUT_OF_RANGE;
  *out = o;
  return RET_SUCCESS;
}

RESULT Dnr2::getCurrentCurve(Ctx &c, A2DnrLumaCurve_t *out, const char *fn) {
  LumicIsp2DnrLumaCurve_t hw = {};
  if (const RESULT rc = LumicIsp2DnrGetLumaCurve(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIsp2DnrGetLumaCurve failed (%d)\n", fn, rc);
    return rc;
  }
  for (uint32_t i = 0; i < kCurvePoints; i++)
    if (hw.lumaCurveX[i] != c.own.currentCurveHw.lumaCurveX[i] ||
        hw.lumaCurveY[i] != c.own.currentCurveHw.lumaCurveY[i])
      return RET_WRONG_CONFIG;
  *out = c.own.currentCurve;
  return RET_SUCCESS;
}

RESULT Dnr2::luma(Ctx &c, bool on, const char *fn) {
  const AModuleState_t want = on ? AMODULE_STATE_RUNNING : AMODULE_STATE_STOPPED;
  if (c.own.lumaState == want) return RET_SUCCESS;
  const RESULT rc = on ? LumicIsp2DnrLumaEnable(c.hLumic) : LumicIsp2DnrLumaDisable(c.hLumic);
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, on ? "%s: LumicIsp2DnrLumaEnable failed (%d)\n" : "%s: LumicIsp2DnrLuSmaDisable failed (%d)\n",
          fn, rc);
    return rc;
  }
  c.own.lumaState = want;
  return RET_SUCCESS;
}

RESULT Dnr2::initOwn(Ctx &c, const AModuleInstConfig_t &) {
  c.own.lumaState = AMODULE_STATE_INIT;
  if (const RESULT rc = luma(c, true, "A2DnrLumaEnable")) {
    trace(0, tr.error, "%s A2DnrLumaEnable failed:%d\n", "A2DnrInit", rc);
    return rc;
  }
  return RET_SUCCESS;
}

RESULT Dnr2::driverEnable(Ctx &c) {
  return tuning::switched(tr.error, LumicIsp2DnrEnable(c.hLumic), "%s: Lumic2DnrEnable failed (%d)\n", "A2DnrEnable");
}

RESULT Dnr2::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIsp2DnrDisable(c.hLumic), "%s: LumicIsp2DnrDisable failed (%d)\n", "A2DnrDisable");
}

RESULT Dnr2::applyManual(Ctx &c) {
  if (const RESULT rc = setCurrent(c, c.manualConfig, "A2DnrSetCurrentConfigure")) {
    trace(0, tr.error, "%s: A2DnrSetCurrentConfigure failed (%d)\n", "A2DnrSetMode", rc);
    return rc;
  }
  if (const RESULT rc = setCurrentCurve(c, c.own.manualCurve, "A2DnrLumaSetCurrentCurve")) {
    trace(0, tr.error, "%s: A2DnrLumaSetCurrentCurve failed (%d)\n", "A2DnrSetMode", rc);
    return rc;
  }
  return RET_SUCCESS;
}

RESULT Dnr2::calculate(Ctx &c, float gain, Work &w) {
  const A2DnrAutoParamTable_t &t = c.autoParamTable;
  const uint8_t n = t.autoLevel;
  float strength[AMODULE_AUTO_POINTS], x[AMODULE_AUTO_POINTS * kCurvePoints], y[AMODULE_AUTO_POINTS * kCurvePoints];
  const uint8_t rows = n > AMODULE_AUTO_POINTS ? AMODULE_AUTO_POINTS : n;
  for (uint8_t i = 0; i < rows; i++) {
    strength[i] = t.strength[i];
    for (uint32_t j = 0; j < kCurvePoints; j++) {
      x[i * kCurvePoints + j] = t.lumaCurveX[i][j];
      y[i * kCurvePoints + j] = t.lumaCurveY[i][j];
    }
  }
  float sigma = 0, s = 0, cx[kCurvePoints], cy[kCurvePoints];
  RESULT rc = paramInterpolate(t.gain, t.sigma, n, &sigma, gain);
  if (rc == RET_SUCCESS) rc = paramInterpolate(t.gain, strength, n, &s, gain);
  if (rc == RET_SUCCESS) rc = paramInterpolateMatrix(t.gain, x, kCurvePoints, n, gain, cx);
  if (rc == RET_SUCCESS) rc = paramInterpolateMatrix(t.gain, y, kCurvePoints, n, gain, cy);
  if (rc != RET_SUCCESS) {
    trace(0, tr.info, "%s: Do Interpolate fail (%d)\n", "A2DnrCalculateParamas", rc);
    return rc;
  }
  w.config = c.own.currentConfig;  // pregamma strength, sigma range and offset stay
  w.config.sigma = sigma;
  w.config.strength = tuning::toUnsigned<uint8_t>(s + 0.5f);
  for (uint32_t j = 0; j < kCurvePoints; j++) {
    w.curve.lumaCurveX[j] = tuning::toUnsigned<uint16_t>(cx[j] + 0.5f);
    w.curve.lumaCurveY[j] = tuning::toUnsigned<uint16_t>(cy[j] + 0.5f);
  }
  return RET_SUCCESS;
}

RESULT Dnr2::applyWork(Ctx &c, Work &w) {
  if (const RESULT rc = setCurrent(c, w.config, "A2DnrSetCurrentConfigure")) return rc;
  return setCurrentCurve(c, w.curve, "A2DnrLumaSetCurrentCurve");
}

RESULT Dnr2::readBack(Ctx &c, A2DnrStatus_t *out) {
  if (const RESULT rc = getCurrent(c, &out->config, "A2DnrGetCurrentConfigure")) {
    trace(0, tr.error, "%s: A2DnrGetCurrentConfigure failed (%d)\n", "A2DnrGetStatus", rc);
    return rc;
  }
  out->lumaEnable = c.own.lumaState == AMODULE_STATE_RUNNING ? 1u : 0u;
  if (const RESULT rc = getCurrentCurve(c, &out->curve, "A2DnrLumaGetCurrentCurve")) {
    trace(0, tr.error, "%s: A2DnrLumaGetCurve failed (%d)\n", "A2DnrGetStatus", rc);
    return rc;
  }
  return RET_SUCCESS;
}

Dnr2::Ctx *ctx(A2DnrHandle_t h) { return M::of(h); }

}  // namespace


extern "C" {

TUNING_MODULE_CALLS(A2Dnr, A2DnrConfig_t, A2DnrAutoParamTable_t, A2DnrStatus_t)
RESULT A2DnrLumaEnable(A2DnrHandle_t handle) { return handle ? Dnr2::luma(*ctx(handle), true, __func__) : RET_WRONG_HANDLE; }
RESULT A2DnrLumaDisable(A2DnrHandle_t handle) {
  return handle ? Dnr2::luma(*ctx(handle), false, __func__) : RET_WRONG_HANDLE;
}
RESULT A2DnrLumaSetCurve(A2DnrHandle_t handle, const A2DnrLumaCurve_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_INVALID_PARM;
  ctx(handle)->own.manualCurve = *pCurve;
  return RET_SUCCESS;
}
RESULT A2DnrLumaGetCurve(A2DnrHandle_t handle, A2DnrLumaCurve_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_INVALID_PARM;
  *pCurve = ctx(handle)->own.manualCurve;
  return RET_SUCCESS;
}
RESULT A2DnrSetCurrentConfigure(A2DnrHandle_t handle, const A2DnrConfig_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  return pConfig ? Dnr2::setCurrent(*ctx(handle), *pConfig, __func__) : RET_INVALID_PARM;
}
RESULT A2DnrLumaSetCurrentCurve(A2DnrHandle_t handle, const A2DnrLumaCurve_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  return pCurve ? Dnr2::setCurrentCurve(*ctx(handle), *pCurve, __func__) : RET_INVALID_PARM;
}
RESULT A2DnrGetCurrentConfigure(A2DnrHandle_t handle, A2DnrConfig_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  return pConfig ? Dnr2::getCurrent(*ctx(handle), pConfig, __func__) : RET_INVALID_PARM;
}
RESULT A2DnrLumaGetCurrentCurve(A2DnrHandle_t handle, A2DnrLumaCurve_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  return pCurve ? Dnr2::getCurrentCurve(*ctx(handle), pCurve, __func__) : RET_INVALID_PARM;
}

}  // extern "C"
