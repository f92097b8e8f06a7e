// Colour processing: the pattern with the state set in Enable and Disable whatever the driver
// answers and Deinit refused while running. The per-frame values are checked with paramCheck
// and written straight to the driver.
#include <cmath>
#include <initializer_list>

#include "acproc.h"
#include "tuning_pattern.h"
#include "utl_fixfloat.h"

// Turns hue, brightness, contrast and saturation into the driver's fixed-point record, either from
// a stored manual configuration or from a gain-indexed table. Manual values go through setCurrent,
// which checks, converts and writes them in one go. The automatic route is split: calculate fills
// a Work record without touching the values in force, and applyWork writes it. Both routes end by
// storing the configuration and its hardware record together, and readBack relies on that pair to
// tell whether the block still holds what was written.
CREATE_TRACER(CPROC_INFO, "CPROC: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(Cproc_WARN, "CPROC: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CPROC_ERROR, "CPROC: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(CPROC_DEBUG, "CPROC: ", TRACE_LEVEL_INFO, 0);

namespace {

// A contrast or saturation of 2.0 would need code 256, one more than eight bits can hold.
constexpr float kGainMax = 1.9921875f;  // U0107's top code, 255 / 128
constexpr float kHueMin = -90.0f, kHueMax = 87.188f;

struct Cproc {
  using Config = ACprocConfig_t;
  using AutoTable = ACprocAutoParamTable_t;
  // The two records describe the same write, one in user units and one in driver codes, so they
  // must change together: readBack compares the codes and then reports the units.
  struct Own {
    ACprocConfig_t currentConfig;
    LumicIspCprocConfig_t currentHwConfig;
  };
  // Scratch for one frame. calculate fills both members, and a failure there leaves Own untouched.
  struct Work {
    ACprocConfig_t config;
    LumicIspCprocConfig_t hw;
  };
  using Ctx = tuning::Context<Cproc>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &, const AModuleInstConfig_t &) { return RET_SUCCESS; }
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT setCurrent(Ctx &c, const ACprocConfig_t &cfg, const char *fn);
  static RESULT applyManual(Ctx &c);
  static RESULT calculate(Ctx &c, float gain, Work &w);
  static RESULT applyWork(Ctx &c, Work &w);
  static RESULT readBack(Ctx &c, ACprocConfig_t *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_CPROC,
                          .tr = {&instance__CPROC_INFO, &instance__Cproc_WARN, &instance__CPROC_ERROR,
                                 &instance__CPROC_DEBUG},
                          .traceModule = 31,
                          .contextWord = "CPROC",
                          .levelWord = "ACPROC",
                          .frameWord = "Cproc",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = true,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = true,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Cproc::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Cproc>;

// Tests the fields in table order and stops at the first bad one, so a configuration with a bad
// hue and a bad contrast is reported for hue alone. Passing does not mean that the values convert
// unchanged: transfer still clamps, and brightness also takes a share from contrast.
RESULT rangeCheck(const ACprocConfig_t &c, const char *fn) {
  const struct {
    float v, lo, hi;
    // Each message has to take one string and one floating value, because a single trace call
    // serves the whole table.
    const char *msg;
  } checks[] = {{c.hue, kHueMin, kHueMax, "%s Cproc Config Out Of Range, hue: %f\n"},
                {c.bright, -128.0f, 127.0f, "%s Cproc Config Out Of Range, bright: %f\n"},
                {c.contrast, 0.0f, kGainMax, "%s Cproc Config Out Of Range, contrast: %f\n"},
                {c.saturation, 0.0f, kGainMax, "%s Cproc Config Out Of Range, saturation: %f\n"}};
  for (const auto &k : checks)
    if (!tuning::inRange(k.v, k.lo, k.hi)) {
      trace(0, tr.error, k.msg, fn, static_cast<double>(k.v));
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

// To the driver's fixed point. Every value is pulled into its converter's domain first (the
// checks admit 1e-6 beyond the bounds, and paramCheck may be switched off); NaN is refused.
RESULT transfer(const ACprocConfig_t &c, LumicIspCprocConfig_t *hw) {
  // This test comes before the first conversion because comparisons with NaN are false, so a clamp
  // need not remove it, and converting it to an integer is undefined.
  for (float v : {c.bright, c.contrast, c.hue, c.saturation})
    if (std::isnan(v)) return RET_OUT_OF_RANGE;
  const float contrast = tuning::clampTo(c.contrast, 0.0f, kGainMax);
  // Contrast away from 1 shifts brightness by 64 per unit: bright 10 with contrast 1.5 gives 10 -
  // 32 = -22, and with contrast 0.5 it gives 42. The sum can leave the range checked earlier, as
  // bright 120 with contrast 0 makes 184, so the clamp is applied to the sum and yields 127.
  const float b = tuning::clampTo(c.bright + (1.0f - contrast) * 64.0f, -127.0f, 127.0f);
  hw->bright = static_cast<int32_t>(UtlFloatToFix(1024, b, 4.0f));
  hw->contrast = static_cast<uint8_t>(UtlFloatToFix_U0107(contrast));
  hw->saturation = static_cast<uint8_t>(UtlFloatToFix_U0107(tuning::clampTo(c.saturation, 0.0f, kGainMax)));
  hw->hue = static_cast<uint8_t>(UtlFloatToFix_S0800(tuning::clampTo(c.hue, kHueMin, kHueMax)));
  return RET_SUCCESS;
}

RESULT Cproc::driverEnable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspCprocEnable(c.hLumic), "%s: LumicCprocEnable failed (%d)\n", "ACprocEnable");
}

RESULT Cproc::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspCprocDisable(c.hLumic), "%s: LumicIspCprocDisable failed (%d)\n", "ACprocDisable");
}

RESULT Cproc::setCurrent(Ctx &c, const ACprocConfig_t &cfg, const char *fn) {
  // The if relies on RET_SUCCESS being zero. An early return from here on leaves the recorded pair
  // as it was.
  if (const RESULT rc = rangeCheck(cfg, fn)) {
    trace(0, tr.error, "%s: ACprocConfigRangeCheck failed(%d)\n", fn, rc);
    return rc;
  }
  LumicIspCprocConfig_t hw = {};
  if (const RESULT rc = transfer(cfg, &hw)) {
    trace(0, tr.error, "%s: CprocTransferInputData failed(%d)\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = LumicIspCprocSetConfig(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIspCprocSetConfig failed(%d)\n", fn, rc);
    return rc;
  }
  // The requested values are kept, not the clamped ones: bright -128 with contrast 1 is recorded
  // as -128 although -127 was converted.
  c.own.currentConfig = cfg;
  c.own.currentHwConfig = hw;
  return RET_SUCCESS;
}

RESULT Cproc::applyManual(Ctx &c) {
  const RESULT rc = setCurrent(c, c.manualConfig, "ACprocSetCurrentConfigure");
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ACprocSetCurrentConfigure failed (%d)\n", "ACprocSetMode", rc);
  return rc;
}

// Blends four table columns at the gain, checks the results and converts them, leaving the driver
// write to applyWork.
RESULT Cproc::calculate(Ctx &c, float gain, Work &w) {
  const AutoTable &t = c.autoParamTable;
  // columns and into are paired by index. Reordering one without the other would put contrast
  // values into brightness, and the compiler would not object because the element types agree.
  const float *columns[4] = {t.contrast, t.bright, t.saturation, t.hue};
  float *into[4] = {&w.config.contrast, &w.config.bright, &w.config.saturation, &w.config.hue};
  const tuning_param::AxisPosition pos = tuning_param::position(t.gains, t.autoLevel, gain);  // one search for all
  for (int i = 0; i < 4; i++)
    if (const RESULT rc = tuning_param::interpolateAt(pos, columns[i], into[i])) {
      trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", "CprocCalculateParamas", rc);
      return rc;
    }
  const char *fn = "ACprocInterpolateRangeCheck";
  const struct {
    const char *name;
    double lo, hi, v;
  } checks[] = {{"bright", -128, 127, w.config.bright},
                {"contrast", 0, kGainMax, w.config.contrast},
                {"saturation", 0, kGainMax, w.config.saturation},
                {"hue", kHueMin, kHueMax, w.config.hue}};
  // The limits equal those of rangeCheck, which readBack later applies to the same values. Without
  // this step transfer would clamp an outlier and report nothing.
  for (const auto &k : checks)
    if (const RESULT rc = paramCheck(fn, k.name, PARAM_FLOAT, k.lo, k.hi, k.v)) return rc;
  if (const RESULT rc = transfer(w.config, &w.hw)) {
    trace(0, tr.error, "%s: CprocTransferInputData failed (%d)\n", "CprocCalculateParamas", rc);
    return rc;
  }
  trace(0, tr.info, "%s: ACPROC Interpolate result, contrast: %f, bright: %f, saturation: %f hue: %f\n",
        "CprocCalculateParamas", static_cast<double>(w.config.contrast), static_cast<double>(w.config.bright),
        static_cast<double>(w.config.saturation), static_cast<double>(w.config.hue));
  return RET_SUCCESS;
}

// The values in force change only with a write that succeeded, so the status never reports
// values the block does not hold.
RESULT Cproc::applyWork(Ctx &c, Work &w) {
  if (const RESULT rc = LumicIspCprocSetConfig(c.hLumic, &w.hw)) {
    trace(0, tr.error, "%s: LumicIspCprocSetConfig failed(%d)\n", "ACprocProcessFrame", rc);
    return rc;
  }
  c.own.currentHwConfig = w.hw;
  c.own.currentConfig = w.config;
  return RET_SUCCESS;
}

RESULT Cproc::readBack(Ctx &c, ACprocConfig_t *out) {
  LumicIspCprocConfig_t hw = {};
  if (const RESULT rc = LumicIspCprocGetConfig(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIspCprocGetConfig failed (%d)\n", "ACprocGetStatus", rc);
    return rc;
  }
  const LumicIspCprocConfig_t &k = c.own.currentHwConfig;
  // Codes are compared because the floats cannot be recovered from the block. A mismatch ends the
  // call before *out is written.
  if (hw.contrast != k.contrast || hw.bright != k.bright || hw.saturation != k.saturation || hw.hue != k.hue) {
    trace(0, tr.error, "%s: LumicIspCprocGetConfig Wrong \n", "ACprocGetStatus");
    return RET_WRONG_CONFIG;
  }
  // *out is filled after this last test, so a failing call leaves the caller's record untouched.
  if (const RESULT rc = rangeCheck(c.own.currentConfig, "ACprocGetStatus")) {
    trace(0, tr.error, "%s: ACprocConfigRangeCheck failed(%d)\n", "ACprocGetStatus", rc);
    return rc;
  }
  *out = c.own.currentConfig;
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

// Kept inside extern "C" so that the functions it defines have C linkage.
TUNING_MODULE_CALLS(ACproc, ACprocConfig_t, ACprocAutoParamTable_t, ACprocConfig_t)

}  // extern "C"
