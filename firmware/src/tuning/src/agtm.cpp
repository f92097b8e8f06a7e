// Global tone mapping: the pattern's life cycle and storage with a second on/off state for the
// black/white correction, four manual curve kinds, and a per-frame step without a skip test
// that measures the scene's dynamic range and builds a histogram curve.
#include "agtm.h"

#include <cmath>

#include "cam_device_word.h"
#include "lumic_drv_api.h"
#include "tuning_param_rows.h"
#include "tuning_pattern.h"
#include "tone_shared.h"

// Writes a 129-point tone curve, colour weights and a black/white correction to the unit. Setters
// store manual values in Own; applyManual sends weights, correction and curve in that order and
// keeps the curve as a reference for automatic mode. An automatic frame runs calculateParams,
// setParams and calcHistCurve under the mutex: the first interpolates the tables and measures the
// histogram, the second passes on the results, the third builds the curve. Each step reads what
// the earlier ones left in Own or the table. Records of written values let the status calls detect
// a mismatch.
TUNING_TRACERS(GTM, "GTM: ");

namespace {

constexpr uint32_t kPoints = AGTM_CURVE_POINTS, kBins = AGTM_HIST_BINS;
// kSlopeNum is 128 * (2^24 - 1). Dividing it by the full 24-bit span gives 128, so kSlopeOne is a
// slope of one with 7 fraction bits.
constexpr uint32_t kMax20 = 0xFFFFF, kMax24 = 0xFFFFFF, kSlopeNum = 0x7FFFFF80, kSlopeOne = 128;
constexpr float kLevelMax = 1048575.0f;

// writeCurve and calcEdr copy whole arrays by their size, so the counts here and in the driver's
// types have to agree.
static_assert(kPoints == LUMIC_GTM_POINTS && kBins == LUMIC_GTM_BINS, "the block's curve and histogram");

using ColorCfg = CamDeviceGtmColorWeightConfig_t;
using BwCfg = CamDeviceGtmBlackWhiteCorrectionConfig_t;
using Curve = uint32_t[kPoints];

// The input axis shared by the curves and the histogram's bin edges: runs of equal steps from
// 0, then from 192 runs of six steps whose step doubles, nine of 2^20 and one to 2^24 - 1.
constexpr struct Axis {
  uint32_t x[kPoints];
  constexpr Axis() : x{} {
    // The runs share i and each starts where the last one ended, so their order matters. They make
    // 28 steps up to 192, then 15 * 6 = 90, then 10: 128 steps, hence 129 points. The final step
    // is one short so that the axis ends at 2^24 - 1.
    uint32_t i = 0;
    auto run = [&](uint32_t step, uint32_t steps) {
      for (uint32_t k = 0; k < steps; k++, i++) x[i + 1] = x[i] + step;
    };
    run(1, 2), run(2, 7), run(4, 6), run(8, 7), run(16, 6);
    for (uint32_t step = 32; step <= 524288; step *= 2) run(step, 6);
    run(1048576, 9), run(1048575, 1);
  }
} kAxis;
constexpr const uint32_t (&kX)[kPoints] = kAxis.x;
static_assert(kX[13] == 32 && kX[24] == 128 && kX[48] == 2048 && kX[102] == 1048576 && kX[127] == 15728640 &&
              kX[128] == 16777215);

// The per-frame parameter set.
enum : uint32_t {
  // Offsets into one float array: single values at 0 to 7, colour weights at 8 to 10, luma weights
  // at 11 to 14 and the user curve from 15. Rows are interpolated straight into their places, so
  // the gaps must match the row lengths.
  kMaxLog, kMinLog, kContrast, kHlc, kPres, kMaxGain, kMinGain, kStrength, kWeights = 8, kLuma = 11, kUser = 15,
  kParams = kUser + kPoints
};

// Supplies tuning::Module<Gtm> with types, traits and hooks. It has no calculate and applyWork
// pair, because processFrame below carries out the whole automatic step.
struct Gtm {
  using Config = ColorCfg;
  using AutoTable = CamDeviceGtmAutoConfig_t;
  struct Own {
    // bwCorState follows the unit's switch. bwCorRequested is what AGtmBwCorEnGetConfig reports,
    // and it also takes requests made in automatic mode that do not reach the unit.
    uint32_t bwCorState;
    uint32_t bwCorRequested;
    // The manual members hold what the setters stored. They take effect when applyManual runs, not
    // when they are set.
    BwCfg manualBw;
    uint32_t manualShift;
    AGtmPwlConfig_t manualPwl;
    AGtmLogCmpressConfig_t manualLog;
    Curve manualUser;
    Curve currentUser;
    ColorCfg currentColor;
    BwCfg currentBw;
    // The pair last written to the unit, whether it came from the manual correction, the gain
    // tables or the scene statistics; getCurrentBwCor compares the unit with it.
    uint32_t base, slope;
    uint32_t curveSelect;
    // These three records are refreshed together after a manual curve of any kind has been
    // written, not just the one that was selected.
    uint32_t curShift;
    AGtmPwlConfig_t curPwl;
    AGtmLogCmpressConfig_t curLog;
    // baseCurve is the last manual curve and the reference when no user curve is enabled.
    // currentCurve is the last one written, and previousCurve is the damping state of the
    // histogram curve.
    Curve baseCurve, currentCurve, previousCurve;
    uint32_t dampedBase, dampedSlope;
    float lastEdr;
    // While set, calcEdr seeds its smoothing from the next histogram instead of blending with
    // older state.
    uint32_t firstFrame;
    uint32_t statBlack, statWhite, bins[kBins];
    // Smoothing runs on floats so that small changes between frames are not lost to rounding; the
    // integer statistics are rounded copies of these.
    float smoothBlack, smoothWhite, smoothBins[kBins];
    // Set by initOwn and cleared by the first automatic frame that gets the mutex. Until then
    // bwCorSwitch still reaches the unit in automatic mode.
    uint32_t autoNotStarted;
    uint64_t pixelTotal;  // 128 bins of 32 bits do not fit 32 bits
    // ((i + 1) / 128) ^ hlc per bin for the factor hlcPowOf (once hlcPowReady), recalculated
    // when the factor changes.
    double hlcPow[kBins];
    double hlcPowOf;
    uint32_t hlcPowReady;
  };
  using Ctx = tuning::Context<Gtm>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gain; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &) {
    c.own.bwCorState = AMODULE_STATE_INIT;
    c.own.firstFrame = 1;
    c.own.autoNotStarted = 1;
    return RET_SUCCESS;
  }
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT applyManual(Ctx &c);
  static RESULT enterAuto(Ctx &c, const char *fn);
  static RESULT readBack(Ctx &c, AGtmStatus_t *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_GTM,
                          .tr = {&instance__GTM_INFO, &instance__GTM_WARN, &instance__GTM_ERROR, &instance__GTM_DEBUG},
                          .traceModule = 14,
                          .contextWord = "GTM",
                          .levelWord = "AGTM2",
                          .frameWord = "GTM",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = true,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = true,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Gtm::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Gtm>;
using Ctx = Gtm::Ctx;


// A value that passed (or skipped) its check, brought into [lo, hi] for the arithmetic that
// follows; NaN gives lo.
double within(double v, double lo, double hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

using tuning::correctSum128;
using tuning::pow2Limit;

// The slope grows as the span shrinks: 0xFFFFFF gives 128 and 8388607 gives 256. An empty span
// gives 0 instead of a division by zero.
uint32_t slopeOver(uint32_t span) { return span == 0 ? 0 : kSlopeNum / span; }

// ---- Colour weights and black/white correction ----

RESULT setCurrentConfigure(Ctx &c, ColorCfg &cfg) {
  const char *fn = "AGtmSetCurrentConfigure";
  // A wrong sum leads to a warning and not to a refusal. cfg is not const, so a correction made
  // here also lands in the caller's configuration.
  if (correctSum128(cfg.gtmColorWeight)) trace(0, tr.warn, "%s GTM : Sum of colorWeight[3] must be 128\n", fn);
  if (correctSum128(cfg.gtmRgbCoef)) trace(0, tr.warn, "%s GTM : Sum of rgbCoef[3] must be 128\n", fn);
  if (cfg.gtmLightnessWeight > 128) {
    trace(0, tr.error, "%s GtmLightnessWeight Out Of Range, gtmLightnessWeight: %d\n", fn, cfg.gtmLightnessWeight);
    return RET_OUT_OF_RANGE;
  }
  const LumicIspGtmWeights_t w = {cfg.gtmLightnessWeight, cfg.gtmColorWeight[0], cfg.gtmColorWeight[1],
                                  cfg.gtmColorWeight[2]};
  if (const RESULT rc = LumicIspGtmSetWeights(c.hLumic, &w)) {
    trace(0, tr.error, "%s: LumicIspGtmSetWeights failed(%d)\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = LumicIspGtmSetCoeff(c.hLumic, {cfg.gtmRgbCoef[0], cfg.gtmRgbCoef[1], cfg.gtmRgbCoef[2]})) {
    trace(0, tr.error, "%s: LumicIspGtmSetCoeff failed(%d)\n", fn, rc);
    return rc;
  }
  // Recorded after both driver calls. If the second one fails, the unit already has the new
  // weights while currentColor still holds the old record.
  c.own.currentColor = cfg;
  return RET_SUCCESS;
}

RESULT getCurrentConfigure(Ctx &c, ColorCfg &out) {
  const char *fn = "AGtmGetCurrentConfigure";
  LumicIspGtmWeights_t w = {};
  LumicIspGtmCoeff_t k = {};
  if (const RESULT rc = LumicIspGtmGetWeights(c.hLumic, &w)) {
    trace(0, tr.error, "%s: LumicIspGtmGetWeights failed (%d)\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = LumicIspGtmGetCoeff(c.hLumic, &k)) {
    trace(0, tr.error, "%s: LumicIspGtmGetCoeff failed (%d)\n", fn, rc);
    return rc;
  }
  // The values read are gathered in a local record and tested first, so out is written just when
  // both sums are 128 and the lightness weight is in range.
  const ColorCfg r = {{k.rCoeff, k.gCoeff, k.bCoeff}, w.lightnessWeight, {w.weight0, w.weight1, w.weight2}};
  if (uint32_t{r.gtmRgbCoef[0]} + r.gtmRgbCoef[1] + r.gtmRgbCoef[2] != 128) {
    trace(0, tr.error, "%s GTM : Sum of rgbCoef[3] must be 128\n", fn);
    return RET_WRONG_CONFIG;
  }
  if (uint32_t{r.gtmColorWeight[0]} + r.gtmColorWeight[1] + r.gtmColorWeight[2] != 128) {
    trace(0, tr.error, "%s GTM : Sum of colorWeight[3] must be 128\n", fn);
    return RET_WRONG_CONFIG;
  }
  if (r.gtmLightnessWeight > 128) {
    trace(0, tr.error, "%s Gtm LightnessWeight Out Of Range, gtmLightnessWeight: %d\n", fn, r.gtmLightnessWeight);
    return RET_OUT_OF_RANGE;
  }
  out = r;
  return RET_SUCCESS;
}

RESULT bwRangeCheck(const BwCfg &b) {
  const char *fn = "AGtmBwCorConfigRangeCheck";
  if (camdev_word(b.bwcorMode) >= CAMDEV_BW_COR_MODE_MAX) {
    trace(0, tr.error, "%s: GtmBwCorConfig Out Of Range, bwcorMode: %d\n", fn, static_cast<int>(camdev_word(b.bwcorMode)));
    return RET_OUT_OF_RANGE;
  }
  if (!isDoubleWithinRange(b.bwcorMinLog, 0, 24)) {
    trace(0, tr.error, "%s: GtmBwCorConfig Out Of Range, bwcorMinLog: %f\n", fn, b.bwcorMinLog);
    return RET_OUT_OF_RANGE;
  }
  if (!isDoubleWithinRange(b.bwcorMaxLog, 0, 24)) {
    trace(0, tr.error, "%s: GtmBwCorConfig Out Of Range, bwcorMaxLog: %f\n", fn, b.bwcorMaxLog);
    return RET_OUT_OF_RANGE;
  }
  // Written as a negated comparison so that NaN is refused too. The slope divides by the distance
  // between the two levels, so they have to differ.
  if (!(b.bwcorMaxLog > b.bwcorMinLog) || isDoubleParamInRange(b.bwcorMaxLog, b.bwcorMinLog)) {
    trace(0, tr.error, "%s: BwCorMax must be larger than BwCorMin\n", fn);
    return RET_OUT_OF_RANGE;
  }
  if (!isDoubleWithinRange(b.bwcorDampCoef, 0, 1)) {
    trace(0, tr.error, "%s: GtmBwCorConfig Out Of Range, bwcorDampCoef: %f\n", fn, b.bwcorDampCoef);
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

RESULT writeBaseSlope(Ctx &c, uint32_t base, uint32_t slope, const char *fn) {
  if (const RESULT rc = LumicIspGtmSetBWCorBaseSlope(c.hLumic, base, static_cast<int32_t>(slope))) {
    trace(0, tr.error, "%s: LumicIspGtmSetBWCorBaseSlope failed(%d)\n", fn, rc);
    return rc;
  }
  // The pair is recorded after the driver accepted it, which is what makes the comparison in
  // getCurrentBwCor meaningful.
  c.own.base = base;
  c.own.slope = slope;
  return RET_SUCCESS;
}

RESULT setCurrentBwCor(Ctx &c, const BwCfg &b) {
  const char *fn = "AGtmSetCurrentBwCorConfig";
  if (const RESULT rc = bwRangeCheck(b)) {
    trace(0, tr.error, "%s: AGtmBwCorConfigRangeCheck failed(%d)\n", fn, rc);
    return rc;
  }
  const uint32_t black = pow2Limit(b.bwcorMinLog, kMax24), white = pow2Limit(b.bwcorMaxLog, kMax24);
  // With levels of 16 and 1048576 the span is 1048560 and the slope 2147483520 / 1048560 = 2048,
  // about 16 times unity. The other modes start from base 0 and slope 128, which changes nothing
  // until calcHistCurve derives a pair from the scene.
  const bool logs = b.bwcorMode == CAMDEV_BW_COR_MODE0;
  if (const RESULT rc = writeBaseSlope(c, logs ? black : 0, logs ? slopeOver(white - black) : kSlopeOne, fn)) return rc;
  c.own.currentBw = b;
  return RET_SUCCESS;
}

RESULT getCurrentBwCor(Ctx &c, BwCfg &out) {
  const char *fn = "AGtmGetCurrentBwCorConfig";
  uint32_t base = 0;
  int32_t slope = 0;
  if (const RESULT rc = LumicIspGtmGetBWCorBaseSlope(c.hLumic, &base, &slope)) {
    trace(0, tr.error, "%s: LumicIspGtmGetBWCorBaseSlope failed (%d)\n", fn, rc);
    return rc;
  }
  // The configuration itself cannot be recovered from the registers, so they are compared with the
  // recorded pair and the stored configuration is returned if both agree.
  if (base != c.own.base || static_cast<uint32_t>(slope) != c.own.slope) {
    trace(0, tr.error,
          "%s: LumicIspGtmGetBWCorBaseSlope Config Not Equal to pGtmCtx Config, base: %d, pGtmCtx->base: %d, slope: %d, "
          "pGtmCtx->slope: %d\n",
          fn, base, c.own.base, slope, c.own.slope);
    return RET_WRONG_CONFIG;
  }
  out = c.own.currentBw;
  return RET_SUCCESS;
}

// ---- Curves ----

RESULT writeCurve(Ctx &c, const Curve &curve, const char *fn) {
  LumicIspGtmCurve_t w;
  std::memcpy(w.luma, curve, sizeof w.luma);
  if (const RESULT rc = LumicIspGtmSetCurve(c.hLumic, &w)) {
    trace(0, tr.error, "%s: LumicIspGtmSetCurve failed(%d)\n", fn, rc);
    return rc;
  }
  // Recorded after success, because curveMatches compares the unit with it and curveSetCurrent
  // takes its reference from it.
  std::memcpy(c.own.currentCurve, curve, sizeof(Curve));
  return RET_SUCCESS;
}

RESULT setLinearShift(Ctx &c, uint32_t shift) {
  const char *fn = "AGtmSetLinearShiftBit";
  if (shift < 1 || shift > 5) {
    trace(0, tr.error, "%s: invalid shift bit (%d)\n", fn, shift);
    return RET_INVALID_PARM;
  }
  Curve y;
  // Shift 1 leaves x unchanged and saturates at 2^20 - 1. Shift 5 maps the end of the axis,
  // 16777215 >> 4 = 1048575, exactly onto the top of the output, so the whole range fits without
  // saturation.
  for (uint32_t i = 0; i < kPoints; i++) y[i] = std::min(kX[i] >> (shift - 1), kMax20);
  return writeCurve(c, y, fn);
}

RESULT checkLog(const char *fn, const char *name, double v, double hi) {
  if (isDoubleWithinRange(v, 0, hi)) return RET_SUCCESS;
  trace(0, tr.error, "%s: Gtm Config Out Of Range, %s: %f\n", fn, name, v);
  return RET_OUT_OF_RANGE;
}

RESULT setPiecewiseLinear(Ctx &c, const AGtmPwlConfig_t &p) {
  const char *fn = "AGtmSetPiceWiseLinear";
  RESULT rc = RET_SUCCESS;
  const char *check = "AGtmPiceWiseLinearConfigRangeCheck";
  // The chain stops at the first value out of range, and rc holds the code of that check.
  if ((rc = checkLog(check, "pwlKneeXLog", p.pwlKneeXLog, 24)) || (rc = checkLog(check, "pwlKneeYLog", p.pwlKneeYLog, 24)) ||
      (rc = checkLog(check, "pwlMaxLog", p.pwlMaxLog, 24)) || (rc = checkLog(check, "pwlMinLog", p.pwlMinLog, 24))) {
    trace(0, tr.error, "%s: AGtmPiceWiseLinearConfigRangeCheck failed(%d)\n", fn, rc);
    return rc;
  }
  // x positions go up to 24 bits, but the knee's output is limited to the 20 bits the curve can
  // hold.
  const double lo = pow2Limit(p.pwlMinLog, kMax24), hi = pow2Limit(p.pwlMaxLog, kMax24);
  const double kx = pow2Limit(p.pwlKneeXLog, kMax24), ky = pow2Limit(p.pwlKneeYLog, kMax20);
  Curve y;
  for (uint32_t i = 0; i < kPoints; i++) {
    const double x = kX[i];
    double v;
    // The order of the tests also protects the divisions. The first ramp is reached with lo < x <=
    // kx and the second with kx < x <= hi, so neither divisor can be zero. With lo 16, kx 4096 and
    // ky 65536, x = 2048 gives 2032 / 4080 * 65536 = 32639.
    if (x <= lo)
      v = 0;
    else if (x <= kx)
      v = (x - lo) / (kx - lo) * ky;
    else if (x > hi)
      v = kMax20;
    else
      v = ky + (x - kx) / (hi - kx) * (kMax20 - ky);
    y[i] = static_cast<uint32_t>(v);
  }
  return writeCurve(c, y, fn);
}

RESULT setLogCompress(Ctx &c, const AGtmLogCmpressConfig_t &l) {
  const char *fn = "AGtmSetLogCmpressConfig";
  RESULT rc = RET_SUCCESS;
  const char *check = "AGtmLogCmpressConfigRangeCheck";
  if ((rc = checkLog(check, "logKneeXLog", l.logKneeXLog, 24)) || (rc = checkLog(check, "logKneeSlope", l.logKneeSlope, 256))) {
    trace(0, tr.error, "%s: AGtmLogCmpressConfigRangeCheck failed(%d)\n", fn, rc);
    return rc;
  }
  const uint32_t knee = pow2Limit(l.logKneeXLog, kMax24);
  const double slope = within(l.logKneeSlope, 0, 256);
  uint32_t kneeOut = 0;
  double kneeLog = 0;
  Curve y;
  // Works on a 24-bit output scale: linear up to the knee, then linear in log2(x) up to 2^24 - 1.
  // The upper part starts from the last axis point at or below the knee, not from the knee itself,
  // so the two parts join on a real point.
  for (uint32_t i = 0; i < kPoints; i++) {
    uint32_t v;
    if (kX[i] <= knee) {
      v = static_cast<uint32_t>(std::min(kX[i] * slope, static_cast<double>(kMax24)));
      kneeOut = v;
      // log2(0) is minus infinity, so the first axis point leaves kneeLog at 0.
      if (kX[i] != 0) kneeLog = std::log2(static_cast<double>(kX[i]));
    } else {
      // With a knee at 2048 and slope 16, kneeOut is 32768 and kneeLog 11. At x = 1048576 this
      // gives 32768 + 9 * 16744447 / 13 = 11625077, stored as 726567 after the shift by 4. kneeLog
      // stays below 24 here, because a larger axis point follows it.
      v = static_cast<uint32_t>(kneeOut + (std::log2(static_cast<double>(kX[i])) - kneeLog) * (kMax24 - kneeOut) /
                                              (24.0 - kneeLog));
    }
    y[i] = v >> 4;
  }
  return writeCurve(c, y, fn);
}

RESULT setUserCurve(Ctx &c, const Curve &user) {
  if (const RESULT rc = writeCurve(c, user, "AGtmSetUserCurve")) return rc;
  // currentUser is what AGtmGetUserCurve returns in automatic mode, so it changes after a
  // successful write.
  std::memcpy(c.own.currentUser, user, sizeof(Curve));
  return RET_SUCCESS;
}

// Builds and writes the one selected manual curve. An unknown selection returns before anything is
// written, and a failure leaves the records and the reference curve as they were.
RESULT curveSetCurrent(Ctx &c) {
  const char *fn = "AGtmCurveSetCurrentConfig";
  Gtm::Own &o = c.own;
  RESULT rc;
  switch (o.curveSelect) {
    case CAMDEV_GTM_LINEAR_SHIFT:
      if ((rc = setLinearShift(c, o.manualShift))) trace(0, tr.error, "%s: AGtmSetLinearShiftBit failed[%d]\n", fn, rc);
      break;
    case CAMDEV_GTM_PIECE_WISE_LINEAR:
      if ((rc = setPiecewiseLinear(c, o.manualPwl))) trace(0, tr.error, "%s: AGtmSetPiceWiseLinear failed[%d]\n", fn, rc);
      break;
    case CAMDEV_GTM_LOGARITHM_COMPRESSION:
      if ((rc = setLogCompress(c, o.manualLog))) trace(0, tr.error, "%s: AGtmSetLogCmpressConfig failed[%d]\n", fn, rc);
      break;
    case CAMDEV_GTM_USER_CURVE:
      if ((rc = setUserCurve(c, o.manualUser))) trace(0, tr.error, "%s: set AGtmSetUserCurve failed[%d]\n", fn, rc);
      break;
    default:
      return RET_INVALID_PARM;
  }
  if (rc != RET_SUCCESS) return rc;
  o.curShift = o.manualShift;
  o.curPwl = o.manualPwl;
  o.curLog = o.manualLog;
  // The curve just written becomes the reference for automatic mode and the starting point of its
  // damping, so the first automatic frames move away from it gradually.
  std::memcpy(o.baseCurve, o.currentCurve, sizeof(Curve));
  std::memcpy(o.previousCurve, o.currentCurve, sizeof(Curve));
  return RET_SUCCESS;
}

// The block's curve compared with the one written last.
RESULT curveMatches(Ctx &c, const char *fn) {
  LumicIspGtmCurve_t y;
  if (const RESULT rc = LumicIspGtmGetCurve(c.hLumic, &y)) {
    trace(0, tr.error, "%s: LumicIspGtmGetCurve failed(%d)\n", fn, rc);
    return rc;
  }
  for (uint32_t i = 0; i < kPoints; i++)
    if (y.luma[i] != c.own.currentCurve[i]) {
      trace(0, tr.error,
            "%s: LumicIspGtmGetCurve Config Not Equal to pGtmCtx->currentCurve, curve[%d]: %d, "
            "pGtmCtx->currentCurve[%d]: %d\n",
            fn, i, y.luma[i], i, c.own.currentCurve[i]);
      return RET_WRONG_CONFIG;
    }
  return RET_SUCCESS;
}

// ---- Mode, switches, status ----

RESULT Gtm::applyManual(Ctx &c) {
  const char *fn = "AGtmSetMode";
  RESULT rc;
  // The first failure ends the sequence, and parts already written stay in the unit. manualConfig
  // is passed for modification, since its weights may be corrected.
  if ((rc = setCurrentConfigure(c, c.manualConfig))) {
    trace(0, tr.error, "%s: AGtmSetCurrentConfigure failed(%d)\n", fn, rc);
    return rc;
  }
  if ((rc = setCurrentBwCor(c, c.own.manualBw))) {
    trace(0, tr.error, "%s: AGtmSetCurrentBwCorConfig failed(%d)\n", fn, rc);
    return rc;
  }
  if ((rc = curveSetCurrent(c))) {
    trace(0, tr.error, "%s: AGtmCurveSetCurrentConfig failed(%d)\n", fn, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// Both tests and the mode under the mutex; no changed flag, the step has no skip.
RESULT Gtm::enterAuto(Ctx &c, const char *fn) {
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  RESULT rc = M::checkAuto(c, fn);
  // The mode changes after checkAuto has agreed, so a refused request leaves the previous mode in
  // force.
  if (rc == RET_SUCCESS) c.mode = AUTO_MODE;
  return M::unlocked(g, fn, rc);
}

RESULT Gtm::driverEnable(Ctx &c) {
  const char *fn = "AGtmEnable";
  if (static_cast<uint32_t>(static_cast<AModuleMode_t>(c.mode)) > AUTO_MODE) {
    trace(0, tr.error, "%s: pGtmCtx->mode out of range (%d)\n", fn, static_cast<int>(static_cast<AModuleMode_t>(c.mode)));
    return RET_WRONG_STATE;
  }
  // Just the switch is set; the curve and weights written earlier are not sent again.
  const RESULT rc = LumicIspGtmEnable(c.hLumic);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspGtmEnable failed (%d)\n", fn, rc);
  return rc;
}

RESULT Gtm::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspGtmDisable(c.hLumic), "%s: LumicIspGtmDisable failed (%d)\n", "AGtmDisable");
}

RESULT Gtm::readBack(Ctx &c, AGtmStatus_t *out) {
  const char *fn = "AGtmGetStatus";
  // Taken from the recorded state, while the two reads below compare or validate what the unit
  // returns. On an error the status may be partly filled.
  out->bwCorEnabled = c.own.bwCorState == AMODULE_STATE_RUNNING ? 1u : 0u;
  if (const RESULT rc = getCurrentConfigure(c, out->colorWeight)) {
    trace(0, tr.error, "%s: AGtmGetCurrentConfigure failed(%d)\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = getCurrentBwCor(c, out->bwCor)) {
    trace(0, tr.error, "%s: AGtmGetCurrentBwCorConfig failed(%d)\n", fn, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// In manual mode, or in auto mode before the first auto frame, the switch reaches the block;
// later it is only recorded. Under the mutex: the per-frame step clears the first-frame flag
// and writes the same correction.
RESULT bwCorSwitch(AGtmHandle_t h, bool on) {
  const char *fn = on ? "AGtmBwCorEnable" : "AGtmBwCorDisable";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  // From the first automatic frame on, the request is recorded and reported as success with a
  // warning, and the unit's switch stays as it is.
  if (c.mode == AUTO_MODE && c.own.autoNotStarted == 0) {
    c.own.bwCorRequested = on ? 1 : 0;
    trace(0, tr.warn, "%s: manual bwCor enable only take effect in manual mode\n", fn);
    return M::unlocked(g, fn, RET_SUCCESS);
  }
  const uint32_t target = on ? AMODULE_STATE_RUNNING : AMODULE_STATE_STOPPED;
  if (c.own.bwCorState == target) return M::unlocked(g, fn, RET_SUCCESS);
  const RESULT rc = on ? LumicIspGtmBWCorEnable(c.hLumic) : LumicIspGtmBWCorDisable(c.hLumic);
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, on ? "%s: LumicIspGtmBWCorEnable failed (%d)\n" : "%s: LumicIspGtmBWCorDisable failed (%d)\n", fn,
          rc);
  } else {
    // State and request change together once the driver has switched, so a failed call can be
    // repeated.
    c.own.bwCorState = target;
    c.own.bwCorRequested = on ? 1 : 0;
  }
  return M::unlocked(g, fn, rc);
}

// ---- Scene dynamic range ----

// The EDR of the frame's histogram, smoothed over frames, and the statistics copy the
// histogram curve uses. `measured` stays false for an empty histogram.
RESULT calcEdr(Ctx &c, float &edr, bool &measured) {
  const char *fn = "GtmCalcEdr";
  Gtm::Own &o = c.own;
  measured = false;
  // Cleared first, so an empty histogram leaves it at 0 and calcHistCurve keeps the present curve
  // instead of dividing by zero.
  o.pixelTotal = 0;
  LumicIspGtmStatistics_t s = {};
  if (const RESULT rc = LumicIspGtmStat(c.hLumic, &s)) {
    trace(0, tr.error, "%s: LumicIspGtmStat fail (%d)\n", fn, rc);
    return rc;
  }
  uint64_t total = 0;
  for (uint32_t b : s.hist) total += b;
  if (total == 0) {
    trace(0, tr.warn, "%s: hist value all zero (%d)\n", fn, 0);
    return RET_SUCCESS;
  }
  o.statBlack = s.lumaMin;
  o.statWhite = s.lumaMax;
  std::memcpy(o.bins, s.hist, sizeof o.bins);
  o.pixelTotal = total;
  // The low bin is the first one where the running count reaches a quarter of the pixels. With
  // 1000 pixels that is the bin holding the 250th from below, so a few very dark pixels do not set
  // the lower end. The high end is the last bin that is not empty.
  const uint64_t quarter = total >> 2;
  uint64_t run = 0;
  uint32_t lowBin = kBins - 1;
  for (uint32_t i = 0; i < kBins; i++) {
    run += s.hist[i];
    if (run >= quarter) {
      lowBin = i;
      break;
    }
  }
  uint32_t highBin = 0;
  for (uint32_t i = kBins; i-- > 0;)
    if (s.hist[i] != 0) {
      highBin = i;
      break;
    }
  // The upper edge of a bin is used. It is at least kX[1] = 1, so neither the divisions nor the
  // logarithm sees a zero.
  const double lower = kX[lowBin + 1], upper = kX[highBin + 1];
  const float raw = static_cast<float>(20.0 * std::log10(upper / lower / lower));
  float out;
  if (o.firstFrame) {
    // The first measurement is taken as it is. Blending with an unset state would pull the early
    // frames towards stale values.
    o.smoothBlack = static_cast<float>(s.lumaMin);
    o.smoothWhite = static_cast<float>(s.lumaMax);
    for (uint32_t i = 0; i < kBins; i++) o.smoothBins[i] = static_cast<float>(s.hist[i]);
    o.firstFrame = 0;
    out = raw;
  } else {
    // The new value counts for a fifth: a raw 60 after a stored 40 gives 44, so one odd frame
    // moves the result little.
    out = raw * 0.2f + o.lastEdr * 0.8f;
    const float d = static_cast<float>(within(c.autoParamTable.gtmCurveInfo.histDampCoef, 0, 1));
    auto damp = [&](float &state, uint32_t v, uint32_t &copy) {
      // A larger d reacts more slowly: with d 0.75 a state of 100 and a new value of 200 give 125.
      // The integer copy is rounded by adding a half, while the state keeps its fraction for the
      // next frame.
      state = state * d + static_cast<float>(v) * (1.0f - d);
      copy = tuning::toUnsigned<uint32_t>(state + 0.5f);
    };
    damp(o.smoothBlack, s.lumaMin, o.statBlack);
    damp(o.smoothWhite, s.lumaMax, o.statWhite);
    for (uint32_t i = 0; i < kBins; i++) damp(o.smoothBins[i], s.hist[i], o.bins[i]);
  }
  // A smoothing state that ever went non-finite starts over at the next measurement.
  if (!std::isfinite(out)) {
    o.firstFrame = 1;
    return RET_SUCCESS;
  }
  // lastEdr takes finite values, so a bad measurement cannot spread into later frames.
  o.lastEdr = out;
  edr = out;
  measured = true;
  return RET_SUCCESS;
}

// ---- Per-frame calculation ----

RESULT interpolated(const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", fn, rc);
  return rc;
}

RESULT checked(const char *fn, const char *name, float v, double lo, double hi) {
  return paramCheck(fn, name, PARAM_FLOAT, lo, hi, static_cast<double>(v));
}

// Fills p with the parameters interpolated at the gain, checking each group as it goes. It also
// updates currentBw and the scene statistics in Own, which setParams and calcHistCurve read
// afterwards, so it has to run first.
RESULT calculateParams(Ctx &c, float *p, float *pEdr, uint32_t *pValid, float gain) {
  const char *fn = "GtmCalculateParamas";
  const CamDeviceGtmAutoConfig_t &a = c.autoParamTable;
  const uint8_t n = a.autoLevel;
  RESULT rc;
  float row[TUNING_MAX_POINTS];
  // One value per gain point, interpolated at the gain and checked; the tables are read in
  // place, whatever their element type.
  const tuning_param::AxisPosition pos = tuning_param::position(a.gain, n, gain);  // one search for every table
  auto scalar = [&](const auto *values, const char *name, double lo, double hi, float &out) -> RESULT {
    if (const RESULT r = interpolated(fn, tuning_param::interpolateAt(pos, values, &out))) return r;
    return checked(fn, name, out, lo, hi);
  };
  if ((rc = scalar(a.bwcorMaxLog, "bwcorMaxLog", 0, 24, p[kMaxLog]))) return rc;
  // The interpolated levels go into currentBw because setParams derives base and slope from there.
  // The correction's mode and damping coefficient stay those of the last applied manual
  // configuration.
  c.own.currentBw.bwcorMaxLog = p[kMaxLog];
  if ((rc = scalar(a.bwcorMinLog, "bwcorMinLog", 0, 24, p[kMinLog]))) return rc;
  c.own.currentBw.bwcorMinLog = p[kMinLog];
  if (!(c.own.currentBw.bwcorMaxLog > c.own.currentBw.bwcorMinLog)) {
    trace(0, tr.error, "%s: BwCorMax must be larger than BwCorMin\n", fn);
    return RET_OUT_OF_RANGE;
  }
  if ((rc = scalar(a.histContrastLimitLevel, "histContrastLimitLevel", 0, 16, p[kContrast])) ||
      (rc = scalar(a.histHlcFactor, "histHlcFactor", 0, 10, p[kHlc])) ||
      (rc = scalar(a.histLumaPreserveWeight, "histLumaPreserveWeight", 0, 1, p[kPres])) ||
      (rc = scalar(a.histMaxGain, "histMaxGain", 0, 1048575, p[kMaxGain])) ||
      (rc = scalar(a.histMinGain, "histMinGain", 0, 1048575, p[kMinGain])))
    return rc;
  // Rows of values per gain point.
  auto rows = [&](const auto *table, uint8_t m, float *out, const char *name, double hi) -> RESULT {
    if (const RESULT r = interpolated(fn, tuning_param::interpolateMatrix(a.gain, table, m, n, gain, out))) return r;
    return paramCheck(fn, name, PARAM_FLOAT_ARRAY1D, 0.0, hi, out, uint32_t{m});
  };
  if ((rc = rows(&a.gtmColorWeight[0][0], 3, &p[kWeights], "gtmColorWeight", 128)) ||
      (rc = rows(&a.histLumaWeight[0][0], 4, &p[kLuma], "histLumaWeight", 1024)) ||
      (rc = rows(&a.userCurve[0][0], kPoints, &p[kUser], "userCurve", 1048575)))
    return rc;
  // The histogram strength, over the EDR first when it was measured.
  float edr = 0;
  bool measured = false;
  // The histogram is read when the table has EDR points. pValid tells the caller whether there was
  // a measurement; pEdr is not written without one.
  if (a.edrLevel != 0) {
    if ((rc = calcEdr(c, edr, measured))) {
      trace(0, tr.error, "%s: GtmCalcEdr (%d)\n", fn, rc);
      return rc;
    }
  }
  *pValid = measured ? 1 : 0;
  if (measured) {
    trace(0, tr.info, "%s: GTM edr value: %f\n", fn, static_cast<double>(edr));
    *pEdr = edr;
    // The strength depends on two axes. Interpolating over the EDR first leaves one value per gain
    // point in row, and the scalar call below then interpolates that row at the gain.
    if ((rc = interpolated(fn, tuning_param::interpolateEdr(a.edr, &a.histStrength[0][0], a.edrLevel, n, edr, row))))
      return rc;
    if ((rc = paramCheck(fn, "histStrength", PARAM_FLOAT_ARRAY1D, 0.0, 1.0, row, uint32_t{n}))) return rc;
    for (uint32_t g = 0; g < n; g++)
      trace(0, tr.info, "%s: GTM histStrength edr interpolate result histStrength[%d]: %f\n", fn, g,
            static_cast<double>(row[g]));
  } else {
    // Without a measurement the first EDR row is used. The copy takes TUNING_MAX_POINTS floats, so
    // a table row has to be at least that long.
    std::memcpy(row, a.histStrength[0], sizeof row);
  }
  if ((rc = scalar(row, "histStrength", 0, 1, p[kStrength]))) return rc;
  const CamDeviceGtmCurveInfoConfig_t &k = a.gtmCurveInfo;
  const char *cf = "GtmCurveInfoRangeCheck";
  // In the interpolated histogram mode setParams stores its results in this same record, so from
  // the second frame on these checks also cover values of the frame before.
  if ((rc = paramCheck(cf, "gtmCurveMode", PARAM_UINT32, 0, 2, static_cast<uint32_t>(k.gtmCurveMode))) ||
      (rc = paramCheck(cf, "histContrastLimitLevel", PARAM_UINT8, 0, 16, uint32_t{k.histContrastLimitLevel})) ||
      (rc = paramCheck(cf, "histLumaWeight", PARAM_UINT16_ARRAY1D, 0, 1024, k.histLumaWeight, 4u)) ||
      (rc = paramCheck(cf, "histLumaThrLog", PARAM_UINT8_ARRAY1D, 0, 24, k.histLumaThrLog, 4u)) ||
      (rc = checked(cf, "histHlcFactor", k.histHlcFactor, 0, 10)) ||
      (rc = checked(cf, "histLumaPresWeight", k.histLumaPresWeight, 0, 1)) ||
      (rc = checked(cf, "histCompressWeight", k.histCompressWeight, 0, 1)) ||
      (rc = checked(cf, "histMaxGain", k.histMaxGain, 0, 1048575)) ||
      (rc = checked(cf, "histMinGain", k.histMinGain, 0, 1048575)) ||
      (rc = checked(cf, "histStrength", k.histStrength, 0, 1)) ||
      (rc = checked(cf, "histDampCoef", k.histDampCoef, 0, 1)))
    return rc;
  return RET_SUCCESS;
}

RESULT setParams(Ctx &c, const float *p) {
  const char *fn = "GtmSetParm";
  Gtm::Own &o = c.own;
  CamDeviceGtmCurveInfoConfig_t &k = c.autoParamTable.gtmCurveInfo;
  // calcHistCurve reads its settings from gtmCurveInfo. In this mode the interpolated values
  // replace the fixed ones there; in the other modes the fixed ones remain.
  if (k.gtmCurveMode == CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE) {
    k.histContrastLimitLevel = tuning::toUnsigned<uint8_t>(std::min(p[kContrast], 255.0f));
    k.histHlcFactor = p[kHlc];
    k.histLumaPresWeight = p[kPres];
    k.histMaxGain = p[kMaxGain];
    k.histMinGain = p[kMinGain];
    k.histStrength = p[kStrength];
  }
  // Limited before the conversion, because a float above 255 does not fit the 8-bit type.
  for (uint32_t j = 0; j < 3; j++) o.currentColor.gtmColorWeight[j] = tuning::toUnsigned<uint8_t>(std::min(p[kWeights + j], 255.0f));
  // The sum is corrected in a local copy. currentColor keeps the interpolated weights, while the
  // unit receives the corrected ones.
  uint8_t w[3] = {o.currentColor.gtmColorWeight[0], o.currentColor.gtmColorWeight[1], o.currentColor.gtmColorWeight[2]};
  if (correctSum128(w)) trace(0, tr.warn, "%s GTM : Sum of colorWeight[3] must be 128\n", fn);
  const LumicIspGtmWeights_t lw = {o.currentColor.gtmLightnessWeight, w[0], w[1], w[2]};
  if (const RESULT rc = LumicIspGtmSetWeights(c.hLumic, &lw)) {
    trace(0, tr.error, "%s: LumicIspGtmSetWeights failed(%d)\n", fn, rc);
    return rc;
  }
  const uint32_t black = pow2Limit(o.currentBw.bwcorMinLog, kMax20), white = pow2Limit(o.currentBw.bwcorMaxLog, kMax20);
  const bool logs = o.currentBw.bwcorMode == CAMDEV_BW_COR_MODE0;
  // The limit can make both levels equal. The test then gives a span of 0 and so a slope of 0, and
  // the unsigned difference cannot wrap.
  const uint32_t span = white > black ? white - black : 0;
  return writeBaseSlope(c, logs ? black : 0, logs ? slopeOver(span) : kSlopeOne, fn);
}

// NaN and negative values fail the first test and give 0, so the conversion sees just values that
// fit 20 bits.
uint32_t limit20(double v) { return v >= 0 ? (v < kMax20 ? static_cast<uint32_t>(v) : kMax20) : 0; }

RESULT calcHistCurve(Ctx &c, const float *p) {
  const char *fn = "GtmCalcHistCurve";
  Gtm::Own &o = c.own;
  const CamDeviceGtmCurveInfoConfig_t &k = c.autoParamTable.gtmCurveInfo;
  // These two modes take the pair from the measured scene and replace the unity pair setParams has
  // just written. Mode 1 maps the range from black to white, mode 2 the range from 0 to white.
  if (o.currentBw.bwcorMode == CAMDEV_BW_COR_MODE1 || o.currentBw.bwcorMode == CAMDEV_BW_COR_MODE2) {
    uint32_t base = 0, slope = 0;
    if (o.currentBw.bwcorMode == CAMDEV_BW_COR_MODE1) {
      base = std::min(o.statBlack, kMax24);
      slope = o.statBlack == o.statWhite ? 0 : slopeOver(o.statWhite - o.statBlack);
    } else {
      slope = o.statBlack == 0 ? 0 : slopeOver(o.statWhite);
    }
    const double d = within(o.currentBw.bwcorDampCoef, 0, 1);
    // Each part moves towards its new value by 1 - d: with d 0.5, a slope of 128 followed by a
    // target of 256 gives 192. The damped values are kept for the next frame.
    o.dampedBase = static_cast<uint32_t>(base * (1 - d) + o.dampedBase * d);
    o.dampedSlope = static_cast<uint32_t>(slope * (1 - d) + o.dampedSlope * d);
    if (const RESULT rc = writeBaseSlope(c, o.dampedBase, o.dampedSlope, fn)) return rc;
  }
  Curve ref;
  // ref is the curve the result is blended with later: the interpolated user curve if enabled,
  // otherwise the last manual curve.
  const bool user = k.userCurveEn == 1;
  if (user)
    for (uint32_t i = 0; i < kPoints; i++) ref[i] = limit20(p[kUser + i]);
  // This mode needs no histogram, so the reference itself is written and the function ends here.
  if (k.gtmCurveMode == CAMDEV_GTM_INTERPOLATION_CURVE_MODE) {
    if (const RESULT rc = writeCurve(c, user ? ref : o.baseCurve, fn)) return rc;
    if (user) std::memcpy(o.currentUser, ref, sizeof ref);
    return RET_SUCCESS;
  }
  if (user)
    std::memcpy(o.currentUser, ref, sizeof ref);
  else
    std::memcpy(ref, o.baseCurve, sizeof ref);
  const uint64_t total = o.pixelTotal;
  if (total == 0) return RET_SUCCESS;  // nothing measured: the curve stays as it is
  uint32_t lumaWeight[4];
  for (uint32_t j = 0; j < 4; j++)
    lumaWeight[j] = k.gtmCurveMode == CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE
                        ? tuning::toUnsigned<uint32_t>(p[kLuma + j])
                        : k.histLumaWeight[j];
  uint64_t h[kBins];
  const uint32_t shift = k.histContrastLimitLevel;
  // Limits how much one bin can steepen the curve: with 1048576 pixels and level 4 a bin counts at
  // most 65536. The lower bound of 1 keeps occupied bins from vanishing, and a shift of 64 or more
  // would be undefined.
  const uint64_t clip = std::max<uint64_t>(shift >= 64 ? 0 : total >> shift, 1);
  for (uint32_t i = 0; i < kBins; i++) h[i] = std::min<uint64_t>(o.bins[i], clip);
  uint64_t wsum = 0;
  for (uint32_t j = 0; j < 4; j++) {
    // A zero weight would remove a whole luma zone from the curve, so it is refused. It follows
    // that wsum cannot be zero in the division below.
    if (lumaWeight[j] == 0) {
      trace(0, tr.error, "%s: histlumaweight must be larger than or equal to 1, histlumaweight[%d]: %d\n", fn, j,
            lumaWeight[j]);
      return RET_OUT_OF_RANGE;
    }
    wsum += lumaWeight[j];
  }
  uint32_t thr[4];
  for (uint32_t j = 0; j < 4; j++) thr[j] = pow2Limit(k.histLumaThrLog[j], kMax24);
  const double hlc = within(k.histHlcFactor, 0, 10);
  // pow for each bin is costly, so the factors are kept between frames. The ready flag is needed
  // because 0 is a valid factor and could not be told from an unset one.
  if (!o.hlcPowReady || hlc != o.hlcPowOf) {
    for (uint32_t i = 0; i < kBins; i++) o.hlcPow[i] = std::pow((i + 1) / 128.0, hlc);
    o.hlcPowOf = hlc;
    o.hlcPowReady = 1;
  }
  uint64_t sum = 0;
  for (uint32_t i = 0; i < kBins; i++) {
    // Finds the luma zone by the bin's upper edge. With thresholds 256, 4096 and 65536, an edge of
    // 2048 passes the first and not the second, so weight 1 applies. Edges above the third
    // threshold get weight 3.
    uint32_t j = 0;
    while (j < 3 && kX[i + 1] > thr[j]) j++;
    // The weight becomes an integer with 16 fraction bits. With four equal weights the share is
    // 0.25; a factor of 1 halves that at bin 63, since 64 / 128 = 0.5, giving 8192. Larger factors
    // lower the dark bins relative to the bright ones.
    const double m = static_cast<double>(lumaWeight[j]) / static_cast<double>(wsum) * o.hlcPow[i] * 65536.0;
    h[i] *= static_cast<uint64_t>(m);  // a bin near 2^32 times up to 2^16: 64 bits
    sum += h[i];
  }
  // Small weights can truncate to 0 in every occupied bin. The curve then stays as it is instead
  // of being divided by zero.
  if (sum == 0) return RET_SUCCESS;
  // The median split over the counted bins.
  uint64_t run = 0;
  // The bins are smoothed but total is this frame's count, so the running sum may never reach
  // half. The last bin is then the split.
  uint32_t median = kBins - 1;
  for (uint32_t i = 0; i < kBins; i++) {
    run += o.bins[i];
    if (run >= (total >> 1)) {
      median = i;
      break;
    }
  }
  // The share of pixels up to the median bin. The smoothed count can exceed this frame's total,
  // hence the limit to 1.
  const double f = within(static_cast<double>(run) / static_cast<double>(total), 0, 1);
  uint64_t sl = 0, sh = 0;
  for (uint32_t i = 0; i < kBins; i++) (i <= median ? sl : sh) += h[i];
  const double pres = within(k.histLumaPresWeight, 0, 1), comp = within(k.histCompressWeight, 0, 1);
  Curve y;
  // Both loops below start at 1, so point 0 keeps its present value and also serves as the left
  // neighbour of point 1.
  std::memcpy(y, o.currentCurve, sizeof y);
  double cg = 0, cs = 0;
  for (uint32_t i = 1; i < kPoints; i++) {
    const double hi = static_cast<double>(h[i - 1]);
    // Plain equalisation: the curve rises by each bin's share of the weighted sum and reaches full
    // level at the last point.
    cg += hi / static_cast<double>(sum) * kLevelMax;
    // The second version equalises the two halves separately. Point i closes bin i - 1, so points
    // up to median + 1 cover the lower half. They rise to the share f of full level and the others
    // add the rest, which ties the output at the median to the pixel count below it.
    if (i <= median + 1)
      cs += sl == 0 ? 0 : hi / static_cast<double>(sl) * kLevelMax * f;
    else
      cs += sh == 0 || run == total ? 0 : hi / static_cast<double>(sh) * kLevelMax * (1 - f);
    // Rounding may carry the sums slightly past full level. The limit keeps the argument of the
    // logarithm below at 16 or more.
    const double e = within(cg * (1 - pres) + cs * pres, 0, kLevelMax);
    // The compressed version is 0 at e = 0, where the logarithm is 24. At full level the argument
    // is 16 and its logarithm 4, so the result is 20 / 24 of the range, about 873812. comp blends
    // between this and e itself.
    const double v = e * (1 - comp) + (kLevelMax - std::log2(16777215.0 - 16.0 * e + 1.0) * kLevelMax / 24.0) * comp;
    y[i] = limit20(v);
  }
  const float s = static_cast<float>(within(k.histStrength, 0, 1));
  const float dc = static_cast<float>(within(k.histDampCoef, 0, 1));
  const uint64_t maxGain = static_cast<uint64_t>(within(k.histMaxGain, 0, 1048575));
  const uint64_t minGain = static_cast<uint64_t>(within(k.histMinGain, 0, 1048575));
  for (uint32_t i = 1; i < kPoints; i++) {
    // A 1-2-1 filter. The left neighbour has already passed through the whole loop while the right
    // one is still unfiltered, so the direction of the loop affects the result. The last point has
    // no right neighbour and is left out.
    if (i < kPoints - 1) y[i] = (y[i - 1] + 2 * y[i] + y[i + 1]) >> 2;
    // Strength 0 gives the reference curve and strength 1 the histogram curve alone.
    y[i] = tuning::toUnsigned<uint32_t>(static_cast<float>(y[i]) * s + static_cast<float>(ref[i]) * (1.0f - s));
    // The shift by 4 brings the 24-bit x to the curve's 20 bits: gain 4 at x = 2048 allows 8192 >>
    // 4 = 512. The product can need 44 bits, hence the 64-bit arithmetic before the cap.
    const uint32_t hi = static_cast<uint32_t>(std::min<uint64_t>(maxGain * kX[i] >> 4, kMax20));
    const uint32_t lo = static_cast<uint32_t>(std::min<uint64_t>(minGain * kX[i] >> 4, kMax20));
    // The lower bound is applied last, so it wins if the two gains contradict each other.
    if (hi < y[i]) y[i] = hi;
    if (lo >= y[i]) y[i] = lo;
    // With dc 0.75, a previous 1000 and a new 2000 give 1250. The result is next frame's starting
    // point, so a lasting change arrives step by step without flicker.
    y[i] = std::min(tuning::toUnsigned<uint32_t>(static_cast<float>(o.previousCurve[i]) * dc +
                                                 static_cast<float>(y[i]) * (1.0f - dc)),
                    kMax20);
    o.previousCurve[i] = y[i];
  }
  return writeCurve(c, y, fn);
}

RESULT processFrame(AGtmHandle_t h, float *pEdr, uint32_t *pValid, float gain) {
  const char *fn = "AGtmProcessFrame";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  // Frames that do not apply are turned away before the mutex is taken. The output pointers are
  // tested afterwards, so an idle module answers RET_CANCELED even if they are null.
  if (c.mode != AUTO_MODE || c.state != AMODULE_STATE_RUNNING) return RET_CANCELED;
  if (!pEdr || !pValid) return RET_INVALID_PARM;
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  c.own.autoNotStarted = 0;
  trace(0, tr.debug, "=========GTM auto process frame: auto level=0x%x=====\n",
        static_cast<unsigned>(c.autoParamTable.autoLevel));
  float p[kParams] = {};
  RESULT rc = calculateParams(c, p, pEdr, pValid, gain);
  // Each step runs if the one before succeeded. After a failure the curve is not rebuilt, and the
  // first error code is returned.
  if (rc == RET_SUCCESS) rc = setParams(c, p);
  if (rc == RET_SUCCESS) rc = calcHistCurve(c, p);
  // A failed unlock takes precedence over the result of the frame.
  if (g.unlock() != OSLAYER_OK) return M::lockFailed(fn);
  return rc;
}

// Setter for one member of Own, chosen by the member pointer. It does not touch the driver; the
// value waits for applyManual.
template <class T>
RESULT store(AGtmHandle_t h, T Gtm::Own::*field, const T *in) {
  if (!h) return RET_WRONG_HANDLE;
  if (!in) return RET_INVALID_PARM;
  M::of(h)->own.*field = *in;
  return RET_SUCCESS;
}

template <class T>
RESULT load(AGtmHandle_t h, T Gtm::Own::*field, T *out) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  *out = M::of(h)->own.*field;
  return RET_SUCCESS;
}

// A stored manual curve record, returned once the block's curve is the one written last.
template <class T>
RESULT readCurrent(AGtmHandle_t h, T Gtm::Own::*field, T *out, const char *fn) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  Ctx &c = *M::of(h);
  // The comparison comes first, so out stays unwritten if the unit no longer holds the recorded
  // curve.
  if (const RESULT rc = curveMatches(c, fn)) return rc;
  *out = c.own.*field;
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

// The frame call is left out of the generated set and defined at the end, because it also returns
// the measured EDR and whether it is valid.
TUNING_INIT_CALLS(AGtm)
TUNING_SWITCH_CALLS(AGtm)
TUNING_CONFIG_CALLS(AGtm, CamDeviceGtmColorWeightConfig_t)
TUNING_MODE_CALLS(AGtm)
TUNING_TABLE_CALLS(AGtm, CamDeviceGtmAutoConfig_t)
TUNING_STATUS_CALL(AGtm, AGtmStatus_t)
RESULT AGtmBwCorEnable(AGtmHandle_t handle) { return bwCorSwitch(handle, true); }
RESULT AGtmBwCorDisable(AGtmHandle_t handle) { return bwCorSwitch(handle, false); }
RESULT AGtmBwCorEnGetConfig(AGtmHandle_t handle, uint32_t *pEnable) {
  return load(handle, &Gtm::Own::bwCorRequested, pEnable);
}
RESULT AGtmSetBwCorConfig(AGtmHandle_t handle, const CamDeviceGtmBlackWhiteCorrectionConfig_t *pConfig) {
  return store(handle, &Gtm::Own::manualBw, pConfig);
}
RESULT AGtmGetBwCorConfig(AGtmHandle_t handle, CamDeviceGtmBlackWhiteCorrectionConfig_t *pConfig) {
  return load(handle, &Gtm::Own::manualBw, pConfig);
}
RESULT AGtmSetCurveSelect(AGtmHandle_t handle, const uint32_t *pSelect) {
  if (!pSelect) return RET_WRONG_HANDLE;
  return store(handle, &Gtm::Own::curveSelect, pSelect);
}
RESULT AGtmGetCurveSelect(AGtmHandle_t handle, uint32_t *pSelect) {
  if (!pSelect) return RET_WRONG_HANDLE;
  return load(handle, &Gtm::Own::curveSelect, pSelect);
}
RESULT AGtmCurveSetConfig(AGtmHandle_t handle, const uint32_t *pShift, const AGtmPwlConfig_t *pPwl,
                          const AGtmLogCmpressConfig_t *pLog, const uint32_t *pUserCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  // The pointers are tested before the first copy, so the four records change together or not at
  // all. pUserCurve must point to kPoints values. The records are stored whichever curve kind is
  // selected.
  if (!pShift || !pPwl || !pLog || !pUserCurve) return RET_INVALID_PARM;
  Gtm::Own &o = M::of(handle)->own;
  o.manualShift = *pShift;
  o.manualPwl = *pPwl;
  o.manualLog = *pLog;
  std::memcpy(o.manualUser, pUserCurve, sizeof o.manualUser);
  return RET_SUCCESS;
}
RESULT AGtmCurveGetConfig(AGtmHandle_t handle, uint32_t *pShift, AGtmPwlConfig_t *pPwl, AGtmLogCmpressConfig_t *pLog,
                          uint32_t *pUserCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pShift || !pPwl || !pLog || !pUserCurve) return RET_INVALID_PARM;
  const Gtm::Own &o = M::of(handle)->own;
  *pShift = o.manualShift;
  *pPwl = o.manualPwl;
  *pLog = o.manualLog;
  std::memcpy(pUserCurve, o.manualUser, sizeof o.manualUser);
  return RET_SUCCESS;
}
RESULT AGtmGetLinearShiftBit(AGtmHandle_t handle, uint32_t *pShift) {
  // Returns the shift stored when the last manual curve was written, even if another curve kind
  // was selected at the time.
  return readCurrent(handle, &Gtm::Own::curShift, pShift, __func__);
}
RESULT AGtmGetPiceWiseLinear(AGtmHandle_t handle, AGtmPwlConfig_t *pPwl) {
  return readCurrent(handle, &Gtm::Own::curPwl, pPwl, __func__);
}
RESULT AGtmGetLogCmpressConfig(AGtmHandle_t handle, AGtmLogCmpressConfig_t *pLog) {
  return readCurrent(handle, &Gtm::Own::curLog, pLog, __func__);
}
RESULT AGtmGetUserCurve(AGtmHandle_t handle, uint32_t *pCurve) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_INVALID_PARM;
  Ctx &c = *M::of(handle);
  const uint32_t mode = static_cast<AModuleMode_t>(c.mode);
  // In automatic mode the written curve is usually a blend, so the user curve comes from the
  // record and not from the unit.
  if (mode == AUTO_MODE) {
    std::memcpy(pCurve, c.own.currentUser, sizeof c.own.currentUser);
    return RET_SUCCESS;
  }
  if (mode != MANUAL_MODE) {
    trace(0, tr.error, "%s: AGtm mode error: %d\n", __func__, mode);
    return RET_SUCCESS;
  }
  // In manual mode the unit's own curve is returned, whichever of the four kinds produced it.
  LumicIspGtmCurve_t y;
  if (const RESULT rc = LumicIspGtmGetCurve(c.hLumic, &y)) {
    trace(0, tr.error, "%s: LumicIspGtmGetCurve failed(%d)\n", __func__, rc);
    return rc;
  }
  std::memcpy(pCurve, y.luma, sizeof y.luma);
  return RET_SUCCESS;
}
RESULT AGtmProcessFrame(AGtmHandle_t handle, float *pEdr, uint32_t *pEdrValid, float totalGain) {
  return processFrame(handle, pEdr, pEdrValid, totalGain);
}

}  // extern "C"
