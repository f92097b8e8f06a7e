// Gamma: the pattern with a pass-through curve for Disable and the y values alone following
// the gain.
#include <cmath>

#include "agc.h"
#include "cam_device_word.h"
#include "tuning_pattern.h"

// Builds a gamma curve, sends it to the unit through the LumicIspRgbGamma calls and keeps a copy
// of what was sent. In manual mode setCurrent checks the configuration, lays out the x grid and
// takes either the user's y values or a power curve computed from standardVal. In automatic mode
// calculate interpolates a row of y values at the gain, and applyWork sends it on the x layout of
// the last applied configuration. Own::currentConfig links the two: both record the written curve
// there, enable sends it again, and disable leaves it untouched while a pass-through curve is
// loaded.
TUNING_TRACERS(GCV2, "GCV2: ");

namespace {

constexpr uint32_t kPoints = LUMIC_GAMMA_POINTS, kBounds = LUMIC_GAMMA_BOUNDS;
constexpr uint32_t kYMax = 1023, kXMax = 4095, kPxMax = 12;

// Segments 64 steps wide; their end points; the pass-through curve.
struct BuiltIn {
  uint32_t px[kPoints], x[kPoints], passThrough[kPoints];
  constexpr BuiltIn() : px(), x(), passThrough() {
    for (uint32_t i = 0; i < kPoints; i++) {
      px[i] = 6;
      // The last point is pinned to the top of its range instead of the next multiple, so x stays
      // within 12 bits and y within 10. Every 64 steps of x go with 16 steps of y, a fixed ratio
      // of 4 to 1: x 128 gives y 32.
      x[i] = i + 1 < kPoints ? 64 * (i + 1) : kXMax;
      passThrough[i] = i + 1 < kPoints ? 16 * (i + 1) : kYMax;
    }
  }
};
constexpr BuiltIn kBuiltIn;

// Supplies tuning::Module<Gc> with gamma's types, traits and steps. An automatic change passes
// from calculate to applyWork in a Work record, so the unit is not touched before the interpolated
// values have been checked.
struct Gc {
  using Config = AGcConfig_t;
  using AutoTable = AGcAutoParamTable_t;
  struct Own {
    // Holds the curve and exponents really written. For a standard curve these are the computed y
    // values, not the ones the user passed.
    AGcConfig_t currentConfig;
    uint32_t standardCurve[kPoints];
  };
  struct Work {
    // calculate fills curve[2] and applyWork reads that same row; write then copies it to every
    // channel.
    LumicIspRgbGammaTable_t y;
  };
  using Ctx = tuning::Context<Gc>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gain; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &);
  static RESULT applyManual(Ctx &c);
  static RESULT calculate(Ctx &c, float gain, Work &w);
  static RESULT applyWork(Ctx &c, Work &w);
  static RESULT readBack(Ctx &c, AGcConfig_t *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_GC,
                          .tr = {&instance__GCV2_INFO, &instance__GCV2_WARN, &instance__GCV2_ERROR, &instance__GCV2_DEBUG},
                          .traceModule = 13,
                          .contextWord = "GCV2",
                          .levelWord = "AGCV2",
                          .frameWord = "gamma curve",
                          .handleWord = tuning::HandleWord::Index,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = true,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Gc::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Gc>;
using Ctx = Gc::Ctx;

// The x grid: built in, or cumulative over the user's exponents, capped at 4095.
void grid(const AGcConfig_t &c, uint32_t *x) {
  if (camdev_word(c.userCurveX) != BOOL_TRUE) {
    for (uint32_t i = 0; i < kPoints; i++) x[i] = kBuiltIn.x[i];
    return;
  }
  uint32_t at = 0;
  for (uint32_t i = 0; i < kPoints; i++) {
    // A segment is 2^curvePx wide, so exponents 6, 6, 7 give end points 64, 128, 256. Shifting a
    // 32-bit value by 32 or more is undefined, hence such an exponent adds nothing. Capping in
    // each round also keeps the sum from wrapping.
    at += c.curvePx[i] < 32 ? 1u << c.curvePx[i] : 0u;
    if (at > kXMax) at = kXMax;
    x[i] = at;
  }
}

// The x layout of every channel for a configuration (exponents in use and the grid).
void layout(const AGcConfig_t &c, LumicIspRgbGammaCurve_t *l) {
  uint32_t x[kPoints];
  grid(c, x);
  // The same test as in grid, because exponents and end points have to describe the same segments.
  const uint32_t *px = camdev_word(c.userCurveX) == BOOL_TRUE ? c.curvePx : kBuiltIn.px;
  for (auto &ch : l->ch) {
    for (uint32_t i = 0; i < kPoints; i++) ch.px[i] = px[i];
    // x has kPoints entries, so kBounds must not be larger than kPoints.
    for (uint32_t i = 0; i < kBounds; i++) ch.datax[i] = x[i];
  }
}

// Gives every channel the same y row. It leaves the stored state alone; callers record the curve
// after a successful return.
RESULT write(Ctx &c, const LumicIspRgbGammaCurve_t &l, const uint32_t *y, const char *fn) {
  LumicIspRgbGammaTable_t t;
  for (auto &ch : t.curve)
    for (uint32_t i = 0; i < kPoints; i++) ch[i] = y[i];
  const RESULT rc = LumicIspRgbGammaSetCurve(c.hLumic, &l, &t);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspRgbGammaSetCurve failed(%d)\n", fn, rc);
  return rc;
}

// The curve and the exponents are checked even when a standard curve or the built-in grid will
// replace them, so a bad entry refuses the configuration either way. Exponent 12 is the limit
// because 2^12 = 4096 already spans the x range.
RESULT rangeCheck(const AGcConfig_t &c, const char *fn) {
  if (!tuning::inRange(c.standardVal, 1.0f, 4.0f)) {
    trace(0, tr.error, "%s Gamma out standardVal Out Of Range, standardVal: %f\n", fn, static_cast<double>(c.standardVal));
    return RET_OUT_OF_RANGE;
  }
  for (uint32_t i = 0; i < kPoints; i++) {
    if (c.curve[i] > kYMax) {
      trace(0, tr.error, "%s Gamma out curve Out Of Range, curve[%d]: %d\n", fn, static_cast<int>(i), static_cast<int>(c.curve[i]));
      return RET_OUT_OF_RANGE;
    }
    if (c.curvePx[i] > kPxMax) {
      trace(0, tr.error, "%s Gamma out CurvePx Out Of Range, CurvePx[%d]: %d\n", fn, static_cast<int>(i),
            static_cast<int>(c.curvePx[i]));
      return RET_OUT_OF_RANGE;
    }
  }
  return RET_SUCCESS;
}

// Gives enable a usable pass-through curve to write before any configuration has been applied.
RESULT Gc::initOwn(Ctx &c, const AModuleInstConfig_t &) {
  for (uint32_t i = 0; i < kPoints; i++) {
    c.own.currentConfig.curve[i] = kBuiltIn.passThrough[i];
    c.own.currentConfig.curvePx[i] = kBuiltIn.px[i];
  }
  return RET_SUCCESS;
}

// Works in the order check, compute, write, record. Apart from standardVal, a refused or failed
// configuration leaves currentConfig as it was, so a later enable or frame goes on from the last
// curve that was written.
RESULT setCurrent(Ctx &c, const AGcConfig_t &cfg) {
  const char *fn = "AGcSetApplyConfigure";
  if (const RESULT rc = rangeCheck(cfg, "AGcConfigureRangeCheck")) {
    trace(0, tr.error, "%s: AGcConfigureRangeCheck failed (%d)\n", fn, rc);
    return rc;
  }
  uint32_t x[kPoints];
  grid(cfg, x);
  if (camdev_word(cfg.userCurveX) == BOOL_TRUE) {
    // With every exponent 0 each segment would be one step wide, and such a grid is refused. The
    // range check has limited the exponents to 12, so the sum cannot wrap.
    uint32_t sum = 0;
    for (uint32_t e : cfg.curvePx) sum += e;
    if (sum == 0) {
      trace(0, tr.error, "%s: CurvePx all zero (%d)\n", fn, static_cast<int>(sum));
      return RET_INVALID_PARM;
    }
  }
  const uint32_t *y = cfg.curve;
  if (camdev_word(cfg.standard) == BOOL_TRUE) {
    // The gamma value stays even when the write below fails.
    c.own.currentConfig.standardVal = cfg.standardVal;
    const float inv = 1.0f / tuning::clampTo(cfg.standardVal, 1.0f, 4.0f);
    for (uint32_t i = 0; i < kPoints; i++) {
      // For gamma 2 the point x = 1024 gives (1024 / 4096)^0.5 * 1024 = 512. The last point, x =
      // 4095, gives about 1023.9 and is cut to 1023, the largest 10-bit value.
      const float v = powf(static_cast<float>(x[i]) / 4096.0f, inv) * 1024.0f;
      c.own.standardCurve[i] = v > static_cast<float>(kYMax) ? kYMax : static_cast<uint32_t>(v);
    }
    y = c.own.standardCurve;
  }
  LumicIspRgbGammaCurve_t l;
  layout(cfg, &l);
  if (const RESULT rc = write(c, l, y, fn)) return rc;
  // The y values are copied out first, so the assignment of the whole record cannot disturb them.
  // Afterwards they and the exponents in use replace the user's arrays in the record.
  uint32_t written[kPoints];
  for (uint32_t i = 0; i < kPoints; i++) written[i] = y[i];
  c.own.currentConfig = cfg;
  for (uint32_t i = 0; i < kPoints; i++) {
    c.own.currentConfig.curve[i] = written[i];
    c.own.currentConfig.curvePx[i] = l.ch[0].px[i];
  }
  return RET_SUCCESS;
}

RESULT Gc::applyManual(Ctx &c) {
  const RESULT rc = setCurrent(c, c.manualConfig);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: AGcSetApplyConfigure failed (%d)\n", "AGcSetMode", rc);
  return rc;
}

RESULT Gc::calculate(Ctx &c, float gain, Work &w) {
  const AutoTable &t = c.autoParamTable;
  // The table is flattened to floats for the interpolation: value j of gain point i lies at i *
  // kPoints + j, which is why kPoints is passed as the row length.
  float rows[AMODULE_AUTO_POINTS * kPoints], out[kPoints];
  for (uint32_t i = 0; i < AMODULE_AUTO_POINTS; i++)
    for (uint32_t j = 0; j < kPoints; j++) rows[i * kPoints + j] = t.curve[i][j];
  if (const RESULT rc = paramInterpolateMatrix(t.gain, rows, kPoints, t.autoLevel, gain, out)) {
    trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", "GcCalculateParamas", rc);
    return rc;
  }
  uint32_t *blue = w.y.curve[2];
  for (uint32_t j = 0; j < kPoints; j++) blue[j] = tuning::toUnsigned<uint32_t>(out[j]);
  trace(0, tr.info, "%s:  AGCv2 Interpolate result: rgbgammaBDataY[0]: %d, rgbgammaBDataY[1]: %d, rgbgammaBDataY[2]: %d,\n",
        "GcCalculateParamas", static_cast<int>(blue[0]), static_cast<int>(blue[1]), static_cast<int>(blue[2]));
  if (const RESULT rc = paramCheck("AGcInterpolateRangeCheck", "curve", PARAM_UINT32_ARRAY1D, 0u, kYMax, blue, kPoints))
    return rc;
  // With the checks switched off the unit still gets only values its 10 bits hold.
  for (uint32_t j = 0; j < kPoints; j++) blue[j] = blue[j] > kYMax ? kYMax : blue[j];
  return RET_SUCCESS;
}

RESULT Gc::applyWork(Ctx &c, Work &w) {
  LumicIspRgbGammaCurve_t l;
  // A user x grid from the last applied configuration stays in force under automatic control, so
  // the table's y values are placed on that grid.
  layout(c.own.currentConfig, &l);
  if (const RESULT rc = write(c, l, w.y.curve[2], "AGcProcessFrame")) return rc;
  // Recorded so that enable after a stop brings back the latest automatic curve.
  for (uint32_t i = 0; i < kPoints; i++) c.own.currentConfig.curve[i] = w.y.curve[2][i];
  return RET_SUCCESS;
}

// The y values come from the unit, and one channel is enough since write gives them all the same
// row. The remaining fields come from the record. While gamma is stopped, the curve returned is
// therefore the pass-through one.
RESULT Gc::readBack(Ctx &c, AGcConfig_t *o) {
  LumicIspRgbGammaTable_t t = {};
  if (const RESULT rc = LumicIspRgbGammaGetConfig(c.hLumic, &t)) {
    trace(0, tr.error, "%s: LumicIspRgbGammaGetConfig failed (%d)\n", "AGcGetApplyConfigure", rc);
    trace(0, tr.error, "%s: AGcGetApplyConfigure failed (%d)\n", "AGcGetStatus", rc);
    return rc;
  }
  const AGcConfig_t &k = c.own.currentConfig;
  o->standard = k.standard;
  o->standardVal = k.standardVal;
  o->userCurveX = k.userCurveX;
  for (uint32_t i = 0; i < kPoints; i++) {
    o->curvePx[i] = camdev_word(k.userCurveX) == BOOL_TRUE ? k.curvePx[i] : kBuiltIn.px[i];
    o->curve[i] = t.curve[2][i];
  }
  return RET_SUCCESS;
}

RESULT enable(AGcHandle_t h) {
  const char *fn = "AGcEnable";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  if (c.state == AMODULE_STATE_RUNNING) return RET_SUCCESS;
  if (c.mode > AUTO_MODE) {
    trace(0, tr.error, "%s: pGcCtx->mode out of range (%d)\n", fn, static_cast<int>(c.mode));
    return RET_WRONG_STATE;
  }
  // The curve goes in before the switch, since disable left the pass-through curve in the unit.
  // The state changes after both calls succeed, so a failed enable can be repeated.
  LumicIspRgbGammaCurve_t l;
  layout(c.own.currentConfig, &l);
  if (const RESULT rc = write(c, l, c.own.currentConfig.curve, fn)) return rc;
  if (const RESULT rc = LumicIspRgbGammaEnable(c.hLumic)) {
    trace(0, tr.error, "%s: LumicIspRgbGammaEnable failed (%d)\n", fn, rc);
    return rc;
  }
  c.state = AMODULE_STATE_RUNNING;
  return RET_SUCCESS;
}

// The unit stays on: the pass-through curve stands for off.
RESULT disable(AGcHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  if (c.state == AMODULE_STATE_STOPPED) return RET_SUCCESS;
  // A zeroed configuration does not ask for a user grid, so layout picks the built-in one that
  // passThrough was made for.
  AGcConfig_t pass = {};
  LumicIspRgbGammaCurve_t l;
  layout(pass, &l);
  if (const RESULT rc = write(c, l, kBuiltIn.passThrough, "AGcDisable")) return rc;
  c.state = AMODULE_STATE_STOPPED;
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

// Enable and disable are not generated here. They forward to the functions above, which load a
// curve as part of switching.
TUNING_INIT_CALLS(AGc)
TUNING_CONFIG_CALLS(AGc, AGcConfig_t)
TUNING_MODE_CALLS(AGc)
TUNING_TABLE_CALLS(AGc, AGcAutoParamTable_t)
TUNING_STATUS_CALL(AGc, AGcConfig_t)
TUNING_FRAME_CALL(AGc)
RESULT AGcEnable(AGcHandle_t handle) { return enable(handle); }
RESULT AGcDisable(AGcHandle_t handle) { return disable(handle); }

}  // extern "C"
