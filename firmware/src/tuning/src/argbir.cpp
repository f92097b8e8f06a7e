// RGB-IR separation: the pattern's life cycle and storage without the auto part, the infrared
// de-saturation curves, and the direct switches of the block's sub-functions and patterns.
#include "argbir.h"

#include "lumic_isp_pipe_api.h"
#include "tuning_pattern.h"
#include "utl_fixfloat.h"

// Turns an RGB-IR configuration into driver settings and keeps the block's switches and Bayer
// patterns. The shared tuning::Module template runs the life cycle and works through the hooks of
// Rgbir; setCurrent() carries a configuration to the driver in the order main registers, dpcc
// thresholds, de-saturation curves, and is reached through applyManual(). The input and output
// patterns sit in the context because the driver takes both in one call, while two different
// setters each change one of them. status() goes the other way, from driver values back to
// floating point, and applies the same range check as the write path.
TUNING_TRACERS(RGBIR, "RGBIR: ");

namespace {

// Exclusive limit: 16777215 passes, 16777216 is refused. It also keeps a threshold shifted right
// by 8 at 65535 or less, so the curve start fits the 16-bit half of a packed word in buildCurve().
constexpr uint32_t kThresholdLimit = 1u << 24;
// Exclusive on both sides, so 4.0 and -4.0 are themselves refused.
constexpr float kCoeffLimit = 4.0f;
constexpr uint32_t kInputPatterns = 16, kOutputPatterns = 4, kKnees = 16;

struct Rgbir {
  using Config = ARgbirConfig_t;
  struct AutoTable {};  // none: the module has no auto part
  // The two switch words follow the driver through sw() and hold 0 or 1. The patterns are
  // remembered so that setInternal() and setOutBpt() can each send the full pair although the
  // caller supplies one half.
  struct Own {
    uint32_t rccc, irRawOut;
    uint32_t inputPattern, outputPattern;
  };
  using Ctx = tuning::Context<Rgbir>;
  static const tuning::Row &row();
  static RESULT initOwn(Ctx &, const AModuleInstConfig_t &) { return RET_SUCCESS; }
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT applyManual(Ctx &c);
};

// Values the shared module code reads through row(): the tracers and words for its messages and
// the result codes for null arguments. Designated initializers have to stay in the declaration
// order of tuning::Row, so a new entry goes where the struct has it.
const tuning::Row kRow = {.block = ISP_BLOCK_RGBIR,
                          .tr = {&instance__RGBIR_INFO, &instance__RGBIR_WARN, &instance__RGBIR_ERROR,
                                 &instance__RGBIR_DEBUG},
                          .traceModule = 24,
                          .contextWord = "RGBIR",
                          .levelWord = "RGBIR",
                          .frameWord = "rgbir",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = true,
                          .deinitRefusedRunning = true,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelOnly,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Rgbir::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Rgbir>;
using Ctx = Rgbir::Ctx;

// Segment shifts per input bit width (entries 0..14 used) and the exponent base they count from.
struct Shifts {
  // Entry 15 is stored in the driver record but never used as a width, since 16 knees bound 15
  // segments.
  uint8_t ir[kKnees], l[kKnees];
  // Subtracted from each shift before it becomes a width, so it must not exceed the smallest used
  // shift (16 in the wide table). The wide shifts are the 12-bit ones plus 12 throughout, and a
  // common factor in the widths cancels out, so both tables give the same knees for the same
  // start.
  int base;
};
constexpr Shifts kShifts12 = {{7, 7, 8, 8, 8, 7, 7, 8, 8, 8, 4, 4, 5, 5, 5, 0},
                              {5, 5, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 0},
                              0};
constexpr Shifts kShiftsWide = {{19, 19, 20, 20, 20, 19, 19, 20, 20, 20, 16, 16, 17, 17, 17, 0},
                                {17, 17, 18, 18, 18, 17, 17, 17, 17, 17, 17, 17, 18, 18, 18, 0},
                                8};

// A curve of 16 knees falling from `start` toward 0 over segments 2^(shift - base) wide, the
// knees packed in pairs into the first eight words.
void buildCurve(const uint8_t *shift, int base, int32_t start, uint32_t *pd, uint32_t *py) {
  float width = 0.0f;
  for (uint32_t i = 0; i + 1 < kKnees; i++) width += static_cast<float>(1u << (shift[i] - base));
  // The drop per unit of width that would take the curve from start to 0. With start 4095 and the
  // 12-bit l table the widths add up to 672, giving -6.09375: a segment of 32 drops 195, one of 64
  // drops 390, and the last knee is exactly 0.
  const float slope = (0.0f - static_cast<float>(start)) / width;
  int32_t k[kKnees];
  // Each drop is truncated toward zero before it is added, so the knees never go below 0 but may
  // stop above it. A start of 16 on the ir table loses 1 in each of the six widest segments and
  // nothing in the others, ending at 10.
  k[0] = start;
  for (uint32_t i = 1; i < kKnees; i++)
    k[i] = k[i - 1] + static_cast<int32_t>(static_cast<float>(1u << (shift[i - 1] - base)) * slope);
  for (uint32_t i = 0; i < kKnees; i++) {
    pd[i] = shift[i];
    // Knee 2i goes into the low half and knee 2i+1 into the high half of word i. Going through
    // uint16_t first keeps sign bits of one knee out of its neighbour.
    py[i] = i < kKnees / 2 ? (static_cast<uint32_t>(static_cast<uint16_t>(k[2 * i])) |
                              static_cast<uint32_t>(static_cast<uint16_t>(k[2 * i + 1])) << 16)
                           : 0u;
  }
}

// Any width other than 12 takes the wide shifts. The l curve starts from its threshold only at
// width 24; at other widths it starts from 4095 whatever lThreshold is, though lPx1 still carries
// the threshold.
RESULT calDes(LumicIspRgbirDesConfig_t *des, uint32_t irThreshold, uint32_t lThreshold, uint8_t bitWidth) {
  if (!des) return RET_NULL_POINTER;
  const Shifts &s = bitWidth == 12 ? kShifts12 : kShiftsWide;
  des->irPx1 = irThreshold;
  buildCurve(s.ir, s.base, static_cast<int32_t>(irThreshold >> 8), des->irPd, des->irPy);
  des->lPx1 = lThreshold;
  buildCurve(s.l, s.base, bitWidth == 24 ? static_cast<int32_t>(lThreshold >> 8) : 4095, des->lPd, des->lPy);
  return RET_SUCCESS;
}

// The ranges a configuration must hold, written and read back alike.
RESULT checkRanges(uint32_t ir, uint32_t l, const float *m, const char *fn) {
  if (ir >= kThresholdLimit) {
    trace(0, tr.error, "%s: Rgbir Configuration Out Of Range, irThreshold: %d\n", fn, ir);
    return RET_OUT_OF_RANGE;
  }
  if (l >= kThresholdLimit) {
    trace(0, tr.error, "%s: Rgbir Configuration Out Of Range, lThreshold: %d\n", fn, l);
    return RET_OUT_OF_RANGE;
  }
  for (int i = 0; i < 12; i++)
    if (!(m[i] > -kCoeffLimit && m[i] < kCoeffLimit)) {  // NaN fails too
      trace(0, tr.error, "%s: Rgbir Configuration Out Of Range, ccMatrix[%d]: %f\n", fn, i, static_cast<double>(m[i]));
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

// Ranges are checked before the first driver call, so a refused configuration changes nothing. A
// driver failure later on returns at once and leaves the earlier groups already written. cfg may
// be c.manualConfig itself, as it is when applyManual() calls.
RESULT setCurrent(Ctx &c, const ARgbirConfig_t &cfg) {
  const char *fn = "ARgbirSetCurrentConfigure";
  if (const RESULT rc = checkRanges(cfg.irThreshold, cfg.lThreshold, cfg.ccMatrix, fn)) return rc;
  LumicIspRgbirConfig_t hw = {cfg.irThreshold, cfg.lThreshold, {}};
  // The low 16 bits are kept and read as signed, the type of the driver's matrix. status() casts
  // back to uint16_t before converting, so a negative coefficient is not sign-extended on its way
  // into the converter.
  for (int i = 0; i < 12; i++) hw.ccMatrix[i] = static_cast<int16_t>(static_cast<uint16_t>(UtlFloatToFix_S0808(cfg.ccMatrix[i])));
  if (const RESULT rc = LumicIspRgbirSetConfig(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: Can't set rgbir configuration (%d)\n", fn, rc);
    return rc;
  }
  LumicIspRgbirDpccConfig_t dp;
  // The lengths come from the driver's arrays, so the arrays of the configuration must be at least
  // as long.
  std::memcpy(dp.dpccTh, cfg.dpccTh, sizeof dp.dpccTh);
  std::memcpy(dp.dpccMidTh, cfg.dpccMidTh, sizeof dp.dpccMidTh);
  if (const RESULT rc = LumicIspRgbirDpccSetConfig(c.hLumic, &dp)) {
    trace(0, tr.error, "%s: Can't set rgbir dpcc configuration (%d)\n", fn, rc);
    return rc;
  }
  LumicIspRgbirDesConfig_t des = {};
  if (const RESULT rc = calDes(&des, cfg.irThreshold, cfg.lThreshold, cfg.bitWidth)) {
    trace(0, tr.error, "%s: Can't calculate infrared de-saturation piecewise linear interpolation (%d)\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = LumicIspRgbirSetDesCfg(c.hLumic, &des)) {
    trace(0, tr.error, "%s: Can't set rgbir infrared de-saturation configuration (%d)\n", fn, rc);
    return rc;
  }
  // Stored last, so manualConfig changes only once the driver has accepted all three groups.
  c.manualConfig = cfg;
  return RET_SUCCESS;
}

RESULT Rgbir::applyManual(Ctx &c) {
  const RESULT rc = setCurrent(c, c.manualConfig);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ARgbirSetCurrentConfigure failed (%d)\n", "ARgbirSetMode", rc);
  return rc;
}

RESULT Rgbir::driverEnable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspRgbirEnable(c.hLumic), "%s: Can't enable Lumic RGBIR (%d)\n", "ARgbirEnable");
}

RESULT Rgbir::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspRgbirDisable(c.hLumic), "%s: Can't disable Lumic RGBIR (%d)\n", "ARgbirDisable");
}

// A driver switch of a sub-function; on success the flag follows it.
RESULT sw(ARgbirHandle_t h, RESULT (*drv)(LumicDrvContext_t *), uint32_t Rgbir::Own::*flag, uint32_t value,
          const char *msg, const char *fn) {
  // The handle is tested before M::of() turns it into a context.
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  // The function pointer and the member pointer let one body serve the four RCCC and raw output
  // calls. When the driver refuses, the flag keeps its previous value.
  const RESULT rc = drv(c.hLumic);
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, msg, fn, rc);
    return rc;
  }
  c.own.*flag = value;
  return RET_SUCCESS;
}

// Values 0 to 2 are accepted. Only MANUAL_MODE touches the driver; the others are just recorded,
// as the module has no auto part.
RESULT setMode(ARgbirHandle_t h, uint32_t mode) {
  if (!h) return RET_WRONG_HANDLE;
  if (mode > 2) return RET_INVALID_PARM;
  Ctx &c = *M::of(h);
  // The stored configuration is written before the mode changes, so a failed write leaves the old
  // mode in place.
  if (mode == MANUAL_MODE)
    if (const RESULT rc = Rgbir::applyManual(c)) return rc;
  c.mode = static_cast<AModuleMode_t>(mode);
  return RET_SUCCESS;
}

// The driver index equals the pattern number; the function exists for the range check and writes
// index only when that passes.
RESULT inputIndex(uint32_t pattern, uint32_t &index) {
  if (pattern >= kInputPatterns) {
    trace(0, tr.error, "%s: rgbir InputPattern outOfRange (%d)\n", "ARgbirInputPatternConvertToLumic", pattern);
    return RET_OUT_OF_RANGE;
  }
  index = pattern;
  return RET_SUCCESS;
}

// Both patterns are checked before the first driver write: the new input pattern from the caller
// and the output pattern remembered from setOutBpt(). The denoise window follows, then the pattern
// pair.
RESULT setInternal(ARgbirHandle_t h, const ARgbirInternalConfig_t *cfg) {
  const char *fn = "ARgbirSetInternalConfigure";
  if (!h) return RET_WRONG_HANDLE;
  if (!cfg) return RET_INVALID_PARM;
  Ctx &c = *M::of(h);
  uint32_t in = 0;
  if (const RESULT rc = inputIndex(cfg->inputPattern, in)) {
    trace(0, tr.error, "%s: ARgbirInputPatternConvertToLumic failed(%d)\n", fn, rc);
    return rc;
  }
  if (c.own.outputPattern >= kOutputPatterns) {
    trace(0, tr.error, "%s: rgbir outputPattern outOfRange (%d)\n", fn, c.own.outputPattern);
    return RET_OUT_OF_RANGE;
  }
  LumicIspRgbirDenoiseConfig_t dn = {};
  dn.width = static_cast<int16_t>(cfg->width);
  dn.height = cfg->height;
  if (const RESULT rc = LumicIspRgbirDenoiseSetConfig(c.hLumic, &dn)) {
    trace(0, tr.error, "%s: Can't set IR denoise filter coefficients (%d)\n", fn, rc);
    return rc;
  }
  c.own.inputPattern = cfg->inputPattern;
  const uint32_t out = c.own.outputPattern;
  const RESULT rc = LumicIspRgbirSetBpt(c.hLumic, &in, &out);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: Can't set rgbir bayer pattern (%d)\n", fn, rc);
  return rc;
}

// Sends the new output pattern together with the remembered input pattern, stores it, then tells
// the acquisition side. The stored value changes only after the pair was accepted.
RESULT setOutBpt(ARgbirHandle_t h, uint32_t out) {
  const char *fn = "ARgbirSetOutBpt";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  if (out >= kOutputPatterns) {
    trace(0, tr.error, "%s: rgbir outputPattern outOfRange (%d)\n", fn, out);
    return RET_OUT_OF_RANGE;
  }
  uint32_t in = 0;
  if (const RESULT rc = inputIndex(c.own.inputPattern, in)) {
    trace(0, tr.error, "%s: ARgbirInputPatternConvertToLumic failed(%d)\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = LumicIspRgbirSetBpt(c.hLumic, &in, &out)) {
    trace(0, tr.error, "%s: Can't set rgbir bayer pattern (%d)\n", fn, rc);
    return rc;
  }
  c.own.outputPattern = out;
  // Acquisition counts patterns from 1, so output pattern 0 is sent as 1 and 3 as 4.
  return LumicIspSetAcqBayerPattern(c.hLumic, out + 1);  // 1 RGGB .. 4 BGGR
}

// Asks the driver rather than returning the remembered pattern, and writes *out only when the
// value is below 4.
RESULT getOutBpt(ARgbirHandle_t h, uint32_t *out) {
  const char *fn = "ARgbirGetOutBpt";
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  uint32_t in = 0, o = 0;
  if (const RESULT rc = LumicIspRgbirGetBpt(M::of(h)->hLumic, &in, &o)) {
    trace(0, tr.error, "%s: Can't get rgbir bayer pattern (%d)\n", fn, rc);
    return rc;
  }
  if (o >= kOutputPatterns) {
    trace(0, tr.error, "%s: rgbir outputPattern outOfRange (%d)\n", fn, o);
    return RET_OUT_OF_RANGE;
  }
  *out = o;
  return RET_SUCCESS;
}

RESULT setIrSel(ARgbirHandle_t h, uint32_t sel) {
  const char *fn = "ARgbirSetIrSel";
  if (!h) return RET_WRONG_HANDLE;
  // A selector beyond the last known one is traced, replaced by the MP selection and still
  // written, so the caller gets the driver's result and not a range error.
  if (sel > CAMDEV_RGBIR_IR_RAW_SELECT_SELF1) {
    trace(0, tr.error, "%s: ARgbir Set IrSel error \n", fn);
    sel = CAMDEV_RGBIR_IR_RAW_SELECT_MP;
  }
  const RESULT rc = LumicIspSetIrSel(M::of(h)->hLumic, sel);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: Can't set rgbir select (%d)\n", fn, rc);
  return rc;
}

RESULT getIrSel(ARgbirHandle_t h, uint32_t *sel) {
  const char *fn = "ARgbirGetIrSel";
  if (!h) return RET_WRONG_HANDLE;
  if (!sel) return RET_INVALID_PARM;
  // Read into a local, so a driver failure leaves the caller's value untouched.
  uint32_t v = 0;
  if (const RESULT rc = LumicIspGetIrSel(M::of(h)->hLumic, &v)) {
    trace(0, tr.error, "%s: Can't get rgbir configuration (%d)\n", fn, rc);
    return rc;
  }
  if (v > CAMDEV_RGBIR_IR_RAW_SELECT_SELF1) {
    trace(0, tr.error, "%s: ARgbir Get IrSel error \n", fn);
    return RET_SUCCESS;
  }
  *sel = v;
  return RET_SUCCESS;
}

// Mode and running are filled even when the module is stopped; the switch words and the
// configuration are filled only while it runs, so a caller must look at *running first. The
// configuration is written after all driver reads and the range check have passed.
RESULT status(ARgbirHandle_t h, uint32_t *running, uint32_t *rccc, uint32_t *irRaw, uint32_t *mode,
              ARgbirConfig_t *out) {
  const char *fn = "ARgbirGetStatus";
  if (!h) return RET_WRONG_HANDLE;
  if (!running || !rccc || !irRaw || !mode || !out) return RET_INVALID_PARM;
  Ctx &c = *M::of(h);
  *mode = c.mode;
  *running = c.state == AMODULE_STATE_RUNNING ? 1u : 0u;
  if (!*running) return RET_SUCCESS;
  *rccc = c.own.rccc;
  *irRaw = c.own.irRawOut;
  LumicIspRgbirConfig_t hw = {};
  if (const RESULT rc = LumicIspRgbirGetConfig(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: Can't get rgbir configuration (%d)\n", fn, rc);
    return rc;
  }
  LumicIspRgbirDpccConfig_t dp = {};
  if (const RESULT rc = LumicIspRgbirDpccGetConfig(c.hLumic, &dp)) {
    trace(0, tr.error, "%s: Can't get rgbir dpcc configuration (%d)\n", fn, rc);
    return rc;
  }
  LumicIspRgbirDesConfig_t des = {};
  if (const RESULT rc = LumicIspRgbirGetDesCfg(c.hLumic, &des)) {
    trace(0, tr.error, "%s: Can't get rgbir infrared de-saturation configuration (%d)\n", fn, rc);
    return rc;
  }
  // Converted into a local array so the values can be range-checked before they reach the caller's
  // record.
  float m[12];
  for (int i = 0; i < 12; i++) m[i] = UtlFixToFloat_S0808(static_cast<uint16_t>(hw.ccMatrix[i]));
  if (const RESULT rc = checkRanges(hw.irThreshold, hw.lThreshold, m, fn)) return rc;
  out->irThreshold = hw.irThreshold;
  out->lThreshold = hw.lThreshold;
  std::memcpy(out->ccMatrix, m, sizeof m);
  std::memcpy(out->dpccTh, dp.dpccTh, sizeof dp.dpccTh);
  std::memcpy(out->dpccMidTh, dp.dpccMidTh, sizeof dp.dpccMidTh);
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

RESULT ARgbirInit(AModuleInstConfig_t *pInstConfig) { return M::init(pInstConfig, __func__); }
RESULT ARgbirRelease(ARgbirHandle_t handle) { return M::deinit(handle, __func__); }
TUNING_SWITCH_CALLS(ARgbir)
TUNING_CONFIG_CALLS(ARgbir, ARgbirConfig_t)
RESULT ARgbirRcccEnable(ARgbirHandle_t handle) {
  return sw(handle, LumicIspRgbirRcccEnable, &Rgbir::Own::rccc, 1, "%s: Can't enable Lumic RCCC (%d)\n", __func__);
}
RESULT ARgbirRcccDisable(ARgbirHandle_t handle) {
  return sw(handle, LumicIspRgbirRcccDisable, &Rgbir::Own::rccc, 0, "%s: Can't disable Lumic RCCC (%d)\n", __func__);
}
RESULT ARgbirIrRawOutEnable(ARgbirHandle_t handle) {
  return sw(handle, LumicIspRgbirIrRawOutEnable, &Rgbir::Own::irRawOut, 1, "%s: Can't enable Lumic ir raw out (%d)\n",
            __func__);
}
RESULT ARgbirIrRawOutDisable(ARgbirHandle_t handle) {
  return sw(handle, LumicIspRgbirIrRawOutDisable, &Rgbir::Own::irRawOut, 0,
            "%s: Can't disable Lumic ir raw out (%d)\n", __func__);
}
// Goes to the local setMode(), which accepts three mode values and writes the stored configuration
// for manual mode, while reading the mode is left to the shared module.
RESULT ARgbirSetMode(ARgbirHandle_t handle, uint32_t mode) { return setMode(handle, mode); }
RESULT ARgbirGetMode(ARgbirHandle_t handle, uint32_t *pMode) { return M::getMode(handle, pMode); }
RESULT ARgbirSetInternalConfigure(ARgbirHandle_t handle, const ARgbirInternalConfig_t *pConfig) {
  return setInternal(handle, pConfig);
}
RESULT ARgbirSetOutBpt(ARgbirHandle_t handle, uint32_t outPattern) { return setOutBpt(handle, outPattern); }
RESULT ARgbirGetOutBpt(ARgbirHandle_t handle, uint32_t *pOutPattern) { return getOutBpt(handle, pOutPattern); }
RESULT ARgbirSetIrSel(ARgbirHandle_t handle, uint32_t irSel) { return setIrSel(handle, irSel); }
RESULT ARgbirGetIrSel(ARgbirHandle_t handle, uint32_t *pIrSel) { return getIrSel(handle, pIrSel); }
RESULT ARgbirGetStatus(ARgbirHandle_t handle, uint32_t *pRunning, uint32_t *pRccc, uint32_t *pIrRawOut, uint32_t *pMode,
                       ARgbirConfig_t *pConfig) {
  return status(handle, pRunning, pRccc, pIrRawOut, pMode, pConfig);
}

}  // extern "C"
