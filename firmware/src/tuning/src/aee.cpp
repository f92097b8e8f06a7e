// Edge enhancement: the pattern with Enable and Disable driving the curve unit too, and the
// chroma (CA) and luma contrast (DCI) tables with their pending writes. The operations on the
// curve unit and its tables take the context mutex, since the per-frame step switches the
// same sub-blocks and rewrites the same tables.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "aee.h"
#include "cam_device_word.h"
#include "tuning_pattern.h"

TUNING_TRACERS(EE, "EEV2: ");
TUNING_TRACERS(CA, "CA: ");
TUNING_TRACERS(DCI, "DCI: ");

namespace {

using tuning::SharedWord;

constexpr uint32_t kPoints = AEE_CURVE_POINTS;
constexpr uint16_t kCaMax = 4095, kCaOff = 1024, kDciMax = 1024, kInflctMax = 256;
constexpr int kTraceModule = 9;

// The DCI table's input points, 16 i: also the identity table of the per-frame step.
constexpr auto kXTbl = [] {
  struct T {
    uint16_t v[kPoints];
  } t{};
  for (uint32_t i = 0; i < kPoints; i++) t.v[i] = static_cast<uint16_t>(16 * i);
  return t;
}();

struct Ee {
  using Config = AEeConfig_t;
  using AutoTable = AEeAutoParamTable_t;
  struct Own {
    SharedWord<AModuleState_t> dciState, caState;
    AEeCaConfig_t manualCa;
    uint16_t manualDci[kPoints];
    AEeDciCurveConfig_t curveCfg;
    SharedWord<uint32_t> curveEn, caEn, dciEn;
    SharedWord<uint32_t> curveState;
    AEeCaConfig_t currentCa;
    AEeDciStatus_t currentDci;
    uint32_t dciPending, caPending;
    uint16_t dciLut[kPoints];
    SharedWord<uint32_t> firstAutoFramePending;
  };
  struct Work {
    uint32_t strength, srcStrength, yUpGain, yDownGain, uvGain, edgeGain;  // not yet narrowed
    AEeCaConfig_t ca;
    uint16_t dci[kPoints];
  };
  using Ctx = tuning::Context<Ee>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &);
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT applyManual(Ctx &c);
  static RESULT calculate(Ctx &c, float gain, Work &w);
  static RESULT applyWork(Ctx &c, Work &w);
  static RESULT readBack(Ctx &c, AEeConfig_t *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_EE,
                          .tr = {&instance__EE_INFO, &instance__EE_WARN, &instance__EE_ERROR, &instance__EE_DEBUG},
                          .traceModule = kTraceModule,
                          .contextWord = "ee",
                          .levelWord = "AEEV2",
                          .frameWord = "Ee",
                          .handleWord = tuning::HandleWord::Index,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = false,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Ee::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
const tuning::Tracers kCa = {&instance__CA_INFO, &instance__CA_WARN, &instance__CA_ERROR, &instance__CA_DEBUG};
const tuning::Tracers kDci = {&instance__DCI_INFO, &instance__DCI_WARN, &instance__DCI_ERROR, &instance__DCI_DEBUG};
using M = tuning::Module<Ee>;
using Ctx = Ee::Ctx;

void bind(const tuning::Tracers &t) {
  for (Tracer *x : {t.info, t.warn, t.error, t.debug}) setTraceModule(x, kTraceModule);
}

// f under the context mutex.
template <class F>
RESULT guarded(Ctx &c, const char *fn, F f) {
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  const RESULT rc = f();
  return M::unlocked(g, fn, rc);
}

// In AUTO_MODE after the first calculated frame a manual switch only records its request.
bool autoOwnsSwitches(const Ctx &c) { return c.mode == AUTO_MODE && c.own.firstAutoFramePending == 0; }

RESULT failed(const tuning::Tracers &t, const char *fmt, const char *fn, RESULT rc) {
  trace(0, t.error, fmt, fn, rc);
  return rc;
}

// ---- driver writes shared by several steps ----

RESULT writeCa(Ctx &c, const AEeCaConfig_t &ca, const tuning::Tracers &t, const char *fn) {
  LumicIspCaConfig_t hw = {};
  hw.caMode = static_cast<uint32_t>(ca.caMode);
  std::memcpy(hw.lutChromaTbl, ca.caCurve, sizeof hw.lutChromaTbl);
  const RESULT rc = LumicIspCaSetConfig(c.hLumic, &hw);
  if (rc != RET_SUCCESS) trace(0, t.error, "%s: LumicIspCaSetConfig failed(%d)\n", fn, rc);
  return rc;
}

RESULT writeDci(Ctx &c, const uint16_t *table, const tuning::Tracers &t, const char *fn) {
  LumicIspDciConfig_t hw = {};
  std::memcpy(hw.lutLumaTbl, table, sizeof hw.lutLumaTbl);
  const RESULT rc = LumicIspDciSetConfig(c.hLumic, &hw);
  if (rc != RET_SUCCESS) trace(0, t.error, "%s: LumicIspDciSetConfig failed(%d)\n", fn, rc);
  return rc;
}

// CA off: mode 0 and 1024 everywhere.
AEeCaConfig_t caOff() {
  AEeCaConfig_t off = {};
  off.caMode = CAMDEV_EE_CA_MODE0;
  for (uint16_t &v : off.caCurve) v = kCaOff;
  return off;
}

// The identity of Disable: 16 i, with 1023 at the top.
void dciOff(uint16_t *table) {
  std::memcpy(table, kXTbl.v, sizeof kXTbl.v);
  table[kPoints - 1] = kDciMax - 1;
}

// ---- main block ----

RESULT setCurrent(Ctx &c, const AEeConfig_t &cfg, const char *fn) {
  const struct {
    const char *word;
    uint32_t v, hi;
  } checks[] = {{"edgeGain", cfg.eeEdgeGain, 65535},   {"srcStrength", cfg.eeSrcStrength, 128},
                {"strength", cfg.eeStrength, 128},     {"uvGain", cfg.eeUvGain, 1024},
                {"yDownGain", cfg.eeYDownGain, 65535}, {"yUpGain", cfg.eeYUpGain, 65535}};
  for (const auto &k : checks)
    if (k.v > k.hi) {
      trace(0, tr.error, "%s Ee Config Out of Range, %s: %d\n", fn, k.word, static_cast<int>(k.v));
      return RET_OUT_OF_RANGE;
    }
  const LumicIspEeConfig_t hw = {cfg.eeStrength, static_cast<uint16_t>(cfg.eeYUpGain),
                                 static_cast<uint16_t>(cfg.eeYDownGain), cfg.eeUvGain,
                                 static_cast<uint16_t>(cfg.eeEdgeGain), cfg.eeSrcStrength};
  const RESULT rc = LumicIspEeSetConfig(c.hLumic, &hw);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspEeSetConfig failed(%d)\n", fn, rc);
  return rc;
}

RESULT Ee::initOwn(Ctx &c, const AModuleInstConfig_t &) {
  c.own.dciState = AMODULE_STATE_INIT;
  c.own.caState = AMODULE_STATE_INIT;
  c.own.firstAutoFramePending = 1;
  c.own.curveCfg = {CAMDEV_EE_DCI_DCI_CURVE_MODE, 1.0f, 1.0f, 1.0f, 1.0f, 0, 16, 16, 32, 32, 64};
  return RET_SUCCESS;
}

RESULT Ee::driverEnable(Ctx &c) {
  const char *fn = "AEeEnable";
  return guarded(c, fn, [&]() -> RESULT {
    if (const RESULT rc = LumicIspEeEnable(c.hLumic)) return failed(tr, "%s: LumicEeEnable failed (%d)\n", fn, rc);
    c.state = AMODULE_STATE_RUNNING;
    if (c.own.curveEn != 1) return RET_SUCCESS;
    if (const RESULT rc = LumicIspCurveEnable(c.hLumic))
      return failed(tr, "%s: LumicIspCurveEnable failed(%d)\n", fn, rc);
    c.own.curveState = 1;
    if (c.own.caState == AMODULE_STATE_RUNNING && c.own.caPending == 1)
      if (const RESULT rc = writeCa(c, c.own.currentCa, tr, fn)) return rc;
    if (c.own.dciState == AMODULE_STATE_RUNNING && c.own.dciPending == 1)
      if (const RESULT rc = writeDci(c, c.own.dciLut, tr, fn)) return rc;
    return RET_SUCCESS;
  });
}

RESULT Ee::driverDisable(Ctx &c) {
  const char *fn = "AEeDisable";
  return guarded(c, fn, [&]() -> RESULT {
    if (const RESULT rc = LumicIspEeDisable(c.hLumic)) return failed(tr, "%s: LumicIspEeDisable failed (%d)\n", fn, rc);
    c.state = AMODULE_STATE_STOPPED;
    if (const RESULT rc = LumicIspDciDisable(c.hLumic)) return failed(tr, "%s: LumicIspDciDisable failed (%d)\n", fn, rc);
    if (c.own.curveState == 1) {
      uint16_t identity[kPoints];
      dciOff(identity);
      if (const RESULT rc = writeDci(c, identity, tr, fn)) return rc;
      std::memcpy(c.own.dciLut, identity, sizeof identity);
    }
    c.own.dciState = AMODULE_STATE_STOPPED;
    if (const RESULT rc = LumicIspCaDisable(c.hLumic)) return failed(tr, "%s: LumicIspCaDisable failed (%d)\n", fn, rc);
    if (const RESULT rc = writeCa(c, caOff(), tr, fn)) return rc;
    c.own.caState = AMODULE_STATE_STOPPED;
    if (const RESULT rc = LumicIspCurveDisable(c.hLumic))
      return failed(tr, "%s: LumicIspCurveDisable failed(%d)\n", fn, rc);
    c.own.curveState = 0;
    return RET_SUCCESS;
  });
}

RESULT Ee::readBack(Ctx &c, AEeConfig_t *out) {
  const char *fn = "AEeGetStatus";
  LumicIspEeConfig_t hw = {};
  if (const RESULT rc = LumicIspEeGetConfig(c.hLumic, &hw)) return failed(tr, "%s: LumicIspEeGetConfig failed(%d)\n", fn, rc);
  const struct {
    const char *word;
    uint32_t v, hi;
  } checks[] = {{"srcStrength", hw.srcStrength, 128}, {"strength", hw.strength, 128}, {"uvGain", hw.uvGain, 1024}};
  for (const auto &k : checks)
    if (k.v > k.hi) {
      trace(0, tr.error, "%s Ee Config Out of Range, %s: %d\n", fn, k.word, static_cast<int>(k.v));
      return RET_OUT_OF_RANGE;
    }
  *out = {hw.edgeGain, hw.srcStrength, hw.strength, hw.uvGain, hw.yDownGain, hw.yUpGain};
  return RET_SUCCESS;
}

// ---- curve unit ----

RESULT curveSwitch(void *h, bool on, const char *fn) {
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  return guarded(c, fn, [&]() -> RESULT {
    if (autoOwnsSwitches(c)) {
      trace(0, tr.warn, "%s: manual curve en only take effect in manual mode\n", fn);
      c.own.curveEn = on ? 1u : 0u;
      return RET_SUCCESS;
    }
    if (on && c.state == AMODULE_STATE_STOPPED) {
      c.own.curveEn = 1;
      trace(0, tr.info, "%s: manual curve en only take effect when ee is enabled\n", fn);
      return RET_SUCCESS;
    }
    if (const RESULT rc = (on ? LumicIspCurveEnable : LumicIspCurveDisable)(c.hLumic))
      return failed(tr, on ? "%s: LumicIspCurveEnable failed(%d)\n" : "%s: LumicIspCurveDisable failed(%d)\n", fn, rc);
    c.own.curveState = on ? 1u : 0u;
    c.own.curveEn = on ? 1u : 0u;
    return RET_SUCCESS;
  });
}

// ---- CA ----

RESULT caSetCurrent(Ctx &c, const AEeCaConfig_t &cfg, const char *fn) {
  for (uint32_t i = 0; i < kPoints; i++)
    if (cfg.caCurve[i] > kCaMax) {
      trace(0, kCa.error, "%s EeCa Config Out of Range, lutChromaTbl[%d]: %d\n", fn, static_cast<int>(i), cfg.caCurve[i]);
      return RET_OUT_OF_RANGE;
    }
  if (c.own.caState == AMODULE_STATE_STOPPED || c.state != AMODULE_STATE_RUNNING) {
    trace(0, kCa.info, "%s: caState is EE_STATE_STOPPED\n", fn);
    c.own.currentCa = cfg;
    c.own.caPending = 1;
    return RET_SUCCESS;
  }
  if (const RESULT rc = writeCa(c, cfg, kCa, fn)) return rc;
  c.own.currentCa = cfg;
  return RET_SUCCESS;
}

RESULT caGetCurrent(Ctx &c, AEeCaConfig_t *out, const char *fn) {
  LumicIspCaConfig_t hw = {};
  if (const RESULT rc = LumicIspCaGetConfig(c.hLumic, &hw))
    return failed(kCa, "%s: LumicIspCaGetConfig failed (%d)\n", fn, rc);
  for (uint32_t i = 0; i < kPoints; i++)
    if (hw.lutChromaTbl[i] > kCaMax) {
      trace(0, kCa.error, "%s Ee CurveDx Out of Range, lutChromaTbl[%d]: %d\n", fn, static_cast<int>(i), hw.lutChromaTbl[i]);
      return RET_OUT_OF_RANGE;
    }
  out->caMode = static_cast<CamDeviceEeCaMode_t>(hw.caMode);
  std::memcpy(out->caCurve, hw.lutChromaTbl, sizeof out->caCurve);
  return RET_SUCCESS;
}

RESULT caEnable(Ctx &c, const char *fn) {
  if (autoOwnsSwitches(c)) {
    trace(0, kCa.warn, "%s: manual ca en only take effect in manual mode\n", fn);
    c.own.caEn = 1;
    return RET_SUCCESS;
  }
  if (c.own.caState == AMODULE_STATE_RUNNING) return RET_SUCCESS;
  if (const RESULT rc = LumicIspCaEnable(c.hLumic)) return failed(kCa, "%s: LumiccaEnable failed (%d)\n", fn, rc);
  if (c.own.caPending == 1)
    if (const RESULT rc = writeCa(c, c.own.currentCa, kCa, fn)) return rc;
  c.own.caEn = 1;
  c.own.caState = AMODULE_STATE_RUNNING;
  return RET_SUCCESS;
}

// Also when already stopped: the off table is written again.
RESULT caDisable(Ctx &c, const char *fn) {
  if (autoOwnsSwitches(c)) {
    trace(0, kCa.warn, "%s: manual ca en only take effect in manual mode\n", fn);
    c.own.caEn = 0;
    return RET_SUCCESS;
  }
  if (const RESULT rc = LumicIspCaDisable(c.hLumic)) return failed(kCa, "%s: LumicIspCaDisable failed (%d)\n", fn, rc);
  if (const RESULT rc = writeCa(c, caOff(), kCa, fn)) return rc;
  c.own.caState = AMODULE_STATE_STOPPED;
  c.own.caEn = 0;
  return RET_SUCCESS;
}

// ---- DCI ----

// pow's base and exponent in double; the result truncated toward zero.
int32_t section(int32_t span, double base, float exponent) {
  return static_cast<int32_t>(std::trunc(4.0 * span * std::pow(base, static_cast<double>(exponent))));
}

RESULT dciRangeCheck(const AEeDciCurveConfig_t &k, const uint16_t *curve, const char *fn) {
  for (uint32_t i = 0; i < kPoints; i++)
    if (curve[i] > kDciMax) {
      trace(0, kDci.error, "%s Ee CurveDx Out of Range, lutLumaTbl[%d]: %d\n", fn, static_cast<int>(i), curve[i]);
      return RET_OUT_OF_RANGE;
    }
  const struct {
    const char *word;
    float v, lo, hi;
  } floats[] = {{"degamma", k.degamma, 1, 4},
                {"lowlumaIndex", k.lowlumaIndex, 0, 2},
                {"middlelumaIndex", k.middlelumaIndex, 0, 2},
                {"highlumaIndex", k.highlumaIndex, 0, 2}};
  for (const auto &f : floats)
    if (!tuning::inRange(f.v, f.lo, f.hi)) {
      trace(0, kDci.error, "%s dci %s Out of Range\n", fn, f.word);
      return RET_OUT_OF_RANGE;
    }
  const struct {
    const char *word;
    uint16_t v;
  } points[] = {{"inflct1X", k.inflct1X}, {"inflct1Y", k.inflct1Y},         {"inflct2X", k.inflct2X},
                {"inflct2Y", k.inflct2Y}, {"inflctStartY", k.inflctStartY}, {"inflctStopY", k.inflctStopY}};
  for (const auto &p : points)
    if (p.v > kInflctMax) {
      trace(0, kDci.error, "%s dci %s Out of Range\n", fn, p.word);
      return RET_OUT_OF_RANGE;
    }
  // A section between two equal inflection abscissae would divide by its zero width.
  const bool zeroWide =
      (k.dciMode == CAMDEV_EE_DCI_CURVE_2SEC_MODE && k.inflct1X == kInflctMax) ||
      (k.dciMode == CAMDEV_EE_DCI_CURVE_3SEC_MODE &&
       (k.inflct1X == kInflctMax || k.inflct2X == k.inflct1X || k.inflct2X == kInflctMax));
  if (zeroWide) {
    trace(0, kDci.error, "%s dci inflection points leave a zero-wide section\n", fn);
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

// The table of the stored curve configuration (range-checked) for the manual curve.
RESULT dciTable(const AEeDciCurveConfig_t &k, const uint16_t *curve, uint16_t *t, const char *fn) {
  const uint32_t mode = static_cast<uint32_t>(k.dciMode);
  if (mode == CAMDEV_EE_DCI_DCI_CURVE_MODE) {
    calcDciCurve(curve, t, k.degamma);
    return RET_SUCCESS;
  }
  if (mode != CAMDEV_EE_DCI_CURVE_2SEC_MODE && mode != CAMDEV_EE_DCI_CURVE_3SEC_MODE) {
    trace(0, kDci.error, "%s: ee dci mode outofrange, dciMode:%d\n", fn, static_cast<int>(mode));
    return RET_OUT_OF_RANGE;
  }
  const int32_t x1 = k.inflct1X, y1 = k.inflct1Y, x2 = k.inflct2X, y2 = k.inflct2Y, y0 = k.inflctStartY,
                yEnd = k.inflctStopY;
  for (uint32_t i = 0; i < kPoints; i++) {
    const int32_t x = static_cast<int32_t>(4 * i);
    int32_t v;
    if (x < x1)
      v = 4 * y0 + section(y1 - y0, static_cast<double>(x) / x1, k.lowlumaIndex);
    else if (mode == CAMDEV_EE_DCI_CURVE_2SEC_MODE)
      v = 4 * yEnd - section(yEnd - y1, static_cast<double>(256 - x) / (256 - x1), k.highlumaIndex);
    else if (x < x2)
      v = 4 * y2 - section(y2 - y1, static_cast<double>(x2 - x) / (x2 - x1), k.middlelumaIndex);
    else
      v = 4 * y2 + section(yEnd - y2, static_cast<double>(x - x2) / (256 - x2), k.highlumaIndex);
    t[i] = static_cast<uint16_t>(v);
  }
  return RET_SUCCESS;
}

RESULT dciSetCurrent(Ctx &c, const uint16_t *curve, const char *fn) {
  const AEeDciCurveConfig_t k = c.own.curveCfg;
  if (const RESULT rc = dciRangeCheck(k, curve, fn)) return failed(kDci, "%s: AEeDciRangeCheck failed (%d)\n", fn, rc);
  uint16_t t[kPoints];
  if (const RESULT rc = dciTable(k, curve, t, fn)) return rc;
  if (c.own.dciState == AMODULE_STATE_STOPPED || c.state != AMODULE_STATE_RUNNING) {
    trace(0, kDci.error, "%s: dciState is EE_STATE_STOPPED\n", fn);
    std::memcpy(c.own.dciLut, t, sizeof t);
    c.own.currentDci.dciCurveCfg = k;
    c.own.dciPending = 1;
    return RET_SUCCESS;
  }
  if (const RESULT rc = writeDci(c, t, kDci, fn)) return rc;
  std::memcpy(c.own.dciLut, t, sizeof t);
  std::memcpy(c.own.currentDci.dciCurve, curve, sizeof c.own.currentDci.dciCurve);
  c.own.currentDci.dciCurveCfg = k;
  return RET_SUCCESS;
}

// What was last applied, once the block's table is found to be the one computed for it.
RESULT dciGetCurrent(Ctx &c, AEeDciStatus_t *out, const char *fn) {
  LumicIspDciConfig_t hw = {};
  if (const RESULT rc = LumicIspDciGetConfig(c.hLumic, &hw))
    return failed(kDci, "%s: LumicIspDciGetConfig failed (%d)\n", fn, rc);
  for (uint32_t i = 0; i < kPoints; i++) {
    if (hw.lutLumaTbl[i] > kDciMax) {
      trace(0, kDci.error, "%s Ee Dci Curve Out of Range, lutLumaTbl[%d]: %d\n", fn, static_cast<int>(i), hw.lutLumaTbl[i]);
      return RET_OUT_OF_RANGE;
    }
    if (hw.lutLumaTbl[i] != c.own.dciLut[i]) {
      trace(0, kDci.error, "%s Ee Dci Curve error\n", fn);
      return RET_OUT_OF_RANGE;
    }
  }
  *out = c.own.currentDci;
  return RET_SUCCESS;
}

// The driver's failure to switch the sub-block on is answered, and the sub-block stays as it
// was (the pending table waits for the next enable).
RESULT dciEnable(Ctx &c, const char *fn) {
  if (autoOwnsSwitches(c)) {
    trace(0, kDci.warn, "%s: manual dci en only take effect in manual mode\n", fn);
    c.own.dciEn = 1;
    return RET_SUCCESS;
  }
  if (c.own.dciState == AMODULE_STATE_RUNNING) return RET_SUCCESS;
  if (const RESULT rc = LumicIspDciEnable(c.hLumic)) return failed(kDci, "%s: LumicDciEnable failed (%d)\n", fn, rc);
  if (c.own.dciPending == 1)
    if (const RESULT rc = writeDci(c, c.own.dciLut, kDci, fn)) return rc;
  c.own.dciState = AMODULE_STATE_RUNNING;
  c.own.dciEn = 1;
  return RET_SUCCESS;
}

RESULT dciDisable(Ctx &c, const char *fn) {
  if (autoOwnsSwitches(c)) {
    trace(0, kDci.warn, "%s: manual dci en only take effect in manual mode\n", fn);
    c.own.dciEn = 0;
    return RET_SUCCESS;
  }
  if (c.own.dciState == AMODULE_STATE_STOPPED) return RET_SUCCESS;
  if (const RESULT rc = LumicIspDciDisable(c.hLumic)) return failed(kDci, "%s: LumicIspDciDisable failed (%d)\n", fn, rc);
  uint16_t identity[kPoints];
  dciOff(identity);
  if (const RESULT rc = writeDci(c, identity, kDci, fn)) return rc;
  std::memcpy(c.own.dciLut, identity, sizeof identity);
  c.own.dciState = AMODULE_STATE_STOPPED;
  c.own.dciPending = 0;
  c.own.dciEn = 0;
  return RET_SUCCESS;
}

// ---- manual mode and the frame ----

RESULT Ee::applyManual(Ctx &c) {
  const char *fn = "AEeSetMode";
  if (const RESULT rc = setCurrent(c, c.manualConfig, "AEeSetCurrentConfigure"))
    return failed(tr, "%s: AEeSetCurrentConfigure failed (%d)\n", fn, rc);
  RESULT rc = guarded(c, fn, [&] { return caSetCurrent(c, c.own.manualCa, "AEeCaSetCurrentConfigure"); });
  if (rc != RET_SUCCESS) return failed(tr, "%s: AEeCaSetCurrentConfigure failed (%d)\n", fn, rc);
  rc = guarded(c, fn, [&] { return dciSetCurrent(c, c.own.manualDci, "AEeDciSetCurrentConfigure"); });
  if (rc != RET_SUCCESS) return failed(tr, "%s: AEeDciSetCurrentConfigure failed (%d)\n", fn, rc);
  return RET_SUCCESS;
}

RESULT interpolateFailed(RESULT rc, const char *fn) { return failed(tr, "%s: Do Interpolate fail (%d)\n", fn, rc); }

RESULT eeCalculate(Ctx &c, float gain, Ee::Work &w) {
  const AEeAutoParamTable_t &t = c.autoParamTable;
  RESULT rc = RET_SUCCESS;
  const tuning_param::AxisPosition pos = tuning_param::position(t.gains, t.autoLevel, gain);  // one search for all
  auto into = [&](const auto &col, uint32_t *field) {
    if (rc != RET_SUCCESS) return;
    float v = 0;
    rc = tuning::interpolateColumnAt(pos, col, &v);
    *field = tuning::toUnsigned<uint32_t>(v);
  };
  into(t.eeStrength, &w.strength);
  into(t.eeSrcStrength, &w.srcStrength);
  into(t.eeYUpGain, &w.yUpGain);
  into(t.eeYDownGain, &w.yDownGain);
  into(t.eeUVGain, &w.uvGain);
  into(t.eeEdgeGain, &w.edgeGain);
  return rc == RET_SUCCESS ? rc : interpolateFailed(rc, "EeCalculateParamas");
}

RESULT onAtGain(const AEeAutoParamTable_t &t, const bool_t (&column)[AMODULE_AUTO_POINTS], float gain, bool *on) {
  float v = 0;
  if (const RESULT rc = tuning::interpolateColumn(t.gains, column, t.autoLevel, gain, &v)) return rc;
  *on = v > 0.5f;
  return RET_SUCCESS;
}

RESULT caCalculate(Ctx &c, float gain, AEeCaConfig_t &out) {
  const char *fn = "EeCaCalculateParamas";
  const AEeAutoParamTable_t &t = c.autoParamTable;
  bool on = false;
  if (const RESULT rc = onAtGain(t, t.caEnable, gain, &on)) return interpolateFailed(rc, fn);
  if (on) {
    if (const RESULT rc = tuning::interpolateRows(t.gains, t.caCurve, t.autoLevel, gain, out.caCurve))
      return interpolateFailed(rc, fn);
    for (uint32_t i = 0; i < kPoints; i++)
      trace(0, tr.info, "%s: lutChromaTbl[%d]:%d\n", fn, static_cast<int>(i), out.caCurve[i]);
    if (const RESULT rc = LumicIspCaEnable(c.hLumic)) return failed(tr, "%s: LumiccaEnable failed (%d)\n", fn, rc);
    c.own.caState = AMODULE_STATE_RUNNING;
  } else {
    std::memcpy(out.caCurve, caOff().caCurve, sizeof out.caCurve);
    if (const RESULT rc = LumicIspCaDisable(c.hLumic)) return failed(tr, "%s: LumicIspCaDisable failed (%d)\n", fn, rc);
    c.own.caState = AMODULE_STATE_STOPPED;
  }
  // The table has no CA mode: the one last written stays.
  LumicIspCaConfig_t hw = {};
  if (const RESULT rc = LumicIspCaGetConfig(c.hLumic, &hw)) return failed(tr, "%s: LumicIspCaGetConfig failed (%d)\n", fn, rc);
  out.caMode = static_cast<CamDeviceEeCaMode_t>(hw.caMode);
  return RET_SUCCESS;
}

// The interpolated table goes to the block as it is: no curve mode applies in AUTO_MODE.
RESULT dciCalculate(Ctx &c, float gain, uint16_t *out) {
  const char *fn = "EeDciCalculateParamas";
  const AEeAutoParamTable_t &t = c.autoParamTable;
  bool on = false;
  if (const RESULT rc = onAtGain(t, t.dciEnable, gain, &on)) return interpolateFailed(rc, fn);
  if (on) {
    if (const RESULT rc = tuning::interpolateRows(t.gains, t.dciCurve, t.autoLevel, gain, out))
      return interpolateFailed(rc, fn);
    for (uint32_t i = 0; i < kPoints; i++) trace(0, tr.info, "%s: lutLumaTbl[%d]:%d\n", fn, static_cast<int>(i), out[i]);
    if (const RESULT rc = LumicIspDciEnable(c.hLumic)) return failed(tr, "%s: LumicDciEnable failed (%d)\n", fn, rc);
    c.own.dciState = AMODULE_STATE_RUNNING;
  } else {
    std::memcpy(out, kXTbl.v, sizeof kXTbl.v);
    if (const RESULT rc = LumicIspDciDisable(c.hLumic)) return failed(tr, "%s: LumicIspDciDisable failed (%d)\n", fn, rc);
    c.own.dciState = AMODULE_STATE_STOPPED;
  }
  return RET_SUCCESS;
}

int32_t word(uint32_t v) { return v > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(v); }

// The interpolated values against the block's limits before any is narrowed.
RESULT interpolateRangeCheck(const Ee::Work &w) {
  const char *fn = "AEeInterpolateRangeCheck";
  const struct {
    const char *name;
    uint32_t type;
    int32_t hi;
    uint32_t v;
  } scalars[] = {{"strength", PARAM_UINT8, 128, w.strength},      {"srcStrength", PARAM_UINT8, 128, w.srcStrength},
                 {"yUpGain", PARAM_UINT16, 65535, w.yUpGain},     {"yDownGain", PARAM_UINT16, 65535, w.yDownGain},
                 {"uvGain", PARAM_UINT16, 1024, w.uvGain},        {"edgeGain", PARAM_UINT16, 65535, w.edgeGain}};
  for (const auto &s : scalars)
    if (const RESULT rc = paramCheck(fn, s.name, s.type, int32_t{0}, s.hi, word(s.v))) return rc;
  if (const RESULT rc = paramCheck(fn, "caCurve", PARAM_UINT16_ARRAY1D, int32_t{0}, int32_t{kCaMax}, w.ca.caCurve, kPoints))
    return rc;
  if (const RESULT rc = paramCheck(fn, "dciCurve", PARAM_UINT16_ARRAY1D, int32_t{0}, int32_t{kDciMax}, w.dci, kPoints))
    return rc;
  trace(0, tr.info, "%s: (exit)\n", fn);
  return RET_SUCCESS;
}

RESULT Ee::calculate(Ctx &c, float gain, Work &w) {
  c.own.firstAutoFramePending = 0;
  if (const RESULT rc = eeCalculate(c, gain, w)) return rc;
  if (const RESULT rc = caCalculate(c, gain, w.ca)) return rc;
  if (const RESULT rc = dciCalculate(c, gain, w.dci)) return rc;
  return interpolateRangeCheck(w);
}

uint16_t cap(uint32_t v, uint32_t hi) { return static_cast<uint16_t>(v > hi ? hi : v); }

// With the checks switched off the values are still held to the block's limits.
RESULT Ee::applyWork(Ctx &c, Work &w) {
  const char *fn = "AEeProcessFrame";
  const LumicIspEeConfig_t ee = {static_cast<uint8_t>(cap(w.strength, 128)), cap(w.yUpGain, 65535),
                                 cap(w.yDownGain, 65535),                     cap(w.uvGain, 1024),
                                 cap(w.edgeGain, 65535),                      static_cast<uint8_t>(cap(w.srcStrength, 128))};
  for (uint16_t &v : w.ca.caCurve) v = cap(v, kCaMax);
  for (uint16_t &v : w.dci) v = cap(v, kDciMax);
  if (const RESULT rc = LumicIspEeSetConfig(c.hLumic, &ee)) return failed(tr, "%s: LumicIspEeSetConfig failed(%d)\n", fn, rc);
  if (const RESULT rc = writeCa(c, w.ca, tr, fn)) return rc;
  c.own.currentCa = w.ca;
  if (const RESULT rc = writeDci(c, w.dci, tr, fn)) return rc;
  std::memcpy(c.own.currentDci.dciCurve, w.dci, sizeof w.dci);
  std::memcpy(c.own.dciLut, w.dci, sizeof w.dci);
  return RET_SUCCESS;
}

// An entry point that takes the handle and runs f on the context under the mutex.
template <class F>
RESULT entry(void *h, const char *fn, F f) {
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  return guarded(c, fn, [&] { return f(c); });
}

template <class T>
RESULT store(void *h, T Ee::Own::*member, const T *in) {
  if (!h) return RET_WRONG_HANDLE;
  if (!in) return RET_INVALID_PARM;
  M::of(h)->own.*member = *in;
  return RET_SUCCESS;
}

template <class T>
RESULT load(void *h, T Ee::Own::*member, T *out) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  *out = M::of(h)->own.*member;
  return RET_SUCCESS;
}

// The running flag always; the read-back only while the sub-block runs.
template <class Out, class F>
RESULT subStatus(void *h, SharedWord<AModuleState_t> Ee::Own::*state, Out *out, bool_t *running, const char *fn,
                 const tuning::Tracers &t, const char *failMsg, F readBack) {
  if (!h) return RET_WRONG_HANDLE;
  if (!running) return RET_INVALID_PARM;
  Ctx &c = *M::of(h);
  *running = c.own.*state == AMODULE_STATE_RUNNING ? BOOL_TRUE : BOOL_FALSE;
  if (camdev_word(*running) != BOOL_TRUE) return RET_SUCCESS;
  if (!out) return RET_INVALID_PARM;
  const RESULT rc = guarded(c, fn, [&] { return readBack(c, out, fn); });
  if (rc != RET_SUCCESS) trace(0, t.error, failMsg, fn, rc);
  return rc;
}

}  // namespace

extern "C" {

TUNING_MODULE_CALLS(AEe, AEeConfig_t, AEeAutoParamTable_t, AEeConfig_t)
RESULT AEeSetCurrentConfigure(AEeHandle_t handle, const AEeConfig_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  return setCurrent(*M::of(handle), *pConfig, __func__);
}

RESULT AEeCurveEnable(AEeHandle_t handle) { return curveSwitch(handle, true, __func__); }
RESULT AEeCurveDisable(AEeHandle_t handle) { return curveSwitch(handle, false, __func__); }
RESULT AEeGetCurveConfig(AEeHandle_t handle, AEeCurveEnConfig_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  const Ctx &c = *M::of(handle);
  *pConfig = {c.own.curveEn ? BOOL_TRUE : BOOL_FALSE, c.own.caEn ? BOOL_TRUE : BOOL_FALSE,
              c.own.dciEn ? BOOL_TRUE : BOOL_FALSE};
  return RET_SUCCESS;
}
RESULT AEeGetCurveStatus(AEeHandle_t handle, uint32_t *pCurveState) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pCurveState) return RET_INVALID_PARM;
  *pCurveState = M::of(handle)->own.curveState;
  return RET_SUCCESS;
}

RESULT AEeCaEnable(AEeHandle_t handle) {
  bind(kCa);
  return entry(handle, __func__, [](Ctx &c) { return caEnable(c, "AEeCaEnable"); });
}
RESULT AEeCaDisable(AEeHandle_t handle) {
  return entry(handle, __func__, [](Ctx &c) { return caDisable(c, "AEeCaDisable"); });
}
RESULT AEeCaSetConfigure(AEeHandle_t handle, const AEeCaConfig_t *pConfig) {
  return store(handle, &Ee::Own::manualCa, pConfig);
}
RESULT AEeCaGetConfigure(AEeHandle_t handle, AEeCaConfig_t *pConfig) { return load(handle, &Ee::Own::manualCa, pConfig); }
RESULT AEeCaSetCurrentConfigure(AEeHandle_t handle, const AEeCaConfig_t *pConfig) {
  if (handle && !pConfig) return RET_INVALID_PARM;
  return entry(handle, __func__, [&](Ctx &c) { return caSetCurrent(c, *pConfig, "AEeCaSetCurrentConfigure"); });
}
RESULT AEeCaGetCurrentConfigure(AEeHandle_t handle, AEeCaConfig_t *pConfig) {
  if (handle && !pConfig) return RET_INVALID_PARM;
  return entry(handle, __func__, [&](Ctx &c) { return caGetCurrent(c, pConfig, "AEeCaGetCurrentConfigure"); });
}
RESULT AEeCaGetStatus(AEeHandle_t handle, AEeCaConfig_t *pConfig, bool_t *pRunning) {
  return subStatus(handle, &Ee::Own::caState, pConfig, pRunning, __func__, kCa, "%s: AEeCaGetCurrentConfigure failed(%d)\n",
                   caGetCurrent);
}

RESULT AEeDciEnable(AEeHandle_t handle) {
  bind(kDci);
  return entry(handle, __func__, [](Ctx &c) { return dciEnable(c, "AEeDciEnable"); });
}
RESULT AEeDciDisable(AEeHandle_t handle) {
  return entry(handle, __func__, [](Ctx &c) { return dciDisable(c, "AEeDciDisable"); });
}
RESULT AEeDciSetConfigure(AEeHandle_t handle, const uint16_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_INVALID_PARM;
  std::memcpy(M::of(handle)->own.manualDci, pCurve, sizeof M::of(handle)->own.manualDci);
  return RET_SUCCESS;
}
RESULT AEeDciGetConfigure(AEeHandle_t handle, uint16_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_INVALID_PARM;
  std::memcpy(pCurve, M::of(handle)->own.manualDci, sizeof M::of(handle)->own.manualDci);
  return RET_SUCCESS;
}
RESULT AEeDciSetDciCurveConfigure(AEeHandle_t handle, const AEeDciCurveConfig_t *pConfig) {
  return store(handle, &Ee::Own::curveCfg, pConfig);
}
RESULT AEeDciGetDciCurveConfigure(AEeHandle_t handle, AEeDciCurveConfig_t *pConfig) {
  return load(handle, &Ee::Own::curveCfg, pConfig);
}
RESULT AEeDciSetCurrentConfigure(AEeHandle_t handle, const uint16_t *pCurve) {
  if (handle && !pCurve) return RET_INVALID_PARM;
  return entry(handle, __func__, [&](Ctx &c) { return dciSetCurrent(c, pCurve, "AEeDciSetCurrentConfigure"); });
}
RESULT AEeDciGetCurrentConfigure(AEeHandle_t handle, AEeDciStatus_t *pStatus) {
  if (handle && !pStatus) return RET_INVALID_PARM;
  return entry(handle, __func__, [&](Ctx &c) { return dciGetCurrent(c, pStatus, "AEeDciGetCurrentConfigure"); });
}
RESULT AEeDciGetStatus(AEeHandle_t handle, AEeDciStatus_t *pStatus, bool_t *pRunning) {
  return subStatus(handle, &Ee::Own::dciState, pStatus, pRunning, __func__, kDci, "%s: LumicIspDciGetConfig failed (%d)\n",
                   dciGetCurrent);
}

void calcDciCurve(const uint16_t *pIn, uint16_t *pOut, float degamma) {
  if (!pIn || !pOut) return;
  const uint16_t *x = kXTbl.v;
  uint16_t y[kPoints], out[kPoints];
  for (uint32_t i = 0; i < kPoints; i++) {
    double p = std::pow(x[i] / 1024.0, static_cast<double>(degamma));
    p = p >= 0.0 ? (p > 1.0 ? 1.0 : p) : 0.0;  // a degamma the checks refuse stays on the scale
    y[i] = static_cast<uint16_t>(std::trunc(p * 1024.0 + 0.5));
  }
  for (uint32_t j = 0; j < kPoints; j++) {
    uint32_t k = 1;
    while (k < kPoints - 1 && y[j] > x[k]) k++;
    const double v = static_cast<double>(int32_t{y[j]} - x[k - 1]) / (x[k] - x[k - 1]) *
                         (int32_t{pIn[k]} - int32_t{pIn[k - 1]}) +
                     pIn[k - 1] + 0.5;
    out[j] = static_cast<uint16_t>(std::trunc(v));
  }
  std::memcpy(pOut, out, sizeof out);
}

}  // extern "C"
