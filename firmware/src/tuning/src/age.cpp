// Green equilibration: one threshold, the pattern with its departures (handle in the third
// word, no tracer module, Deinit refused while running, no gain-order check).
#include "age.h"
#include "tuning_pattern.h"

// Turns a green equilibration threshold into the unit's fixed-point number, writes it and verifies
// it when the status is read. A manual threshold goes straight to apply; an automatic one is
// interpolated at the gain by calculate and reaches the same function through applyWork, so both
// share range check, conversion and record. Own keeps the register value and the float side by
// side, because readBack compares the first with the unit and returns the second.
CREATE_TRACER(GE_INFO, "GE: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(GE_ERROR, "GE: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(GE_DEBUG, "GE: ", TRACE_LEVEL_INFO, 0);

namespace {

// The register's top, 0xffff in 7 fraction bits (the range's 511.992 rounded it down, which
// refused the control's own maximum of 65535 in 128ths).
constexpr float kMax = 65535.0f / 128.0f;

struct Ge {
  using Config = float;
  using AutoTable = AGeAutoParamTable_t;
  struct Own {
    // The two members change together after a successful write. Several thresholds share one
    // register value: 192 stands for 1.5 up to just below 193 / 128 = 1.5078.
    uint16_t currentHwThreshold;
    float currentThreshold;
  };
  struct Work {
    float threshold;
  };
  using Ctx = tuning::Context<Ge>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gain; }
  static RESULT initOwn(Ctx &, const AModuleInstConfig_t &) { return RET_SUCCESS; }
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT apply(Ctx &c, float t, const char *fn);
  static RESULT applyManual(Ctx &c) {
    const RESULT rc = apply(c, c.manualConfig, "AGeSetApplyConfigure");
    if (rc != RET_SUCCESS) trace(0, row().tr.error, "%s: AGeSetApplyConfigure failed (%d)\n", "AGeSetMode", rc);
    return rc;
  }
  static RESULT calculate(Ctx &c, float gain, Work &w);
  static RESULT applyWork(Ctx &c, Work &w) { return apply(c, w.threshold, "AGeSetApplyConfigure"); }
  static RESULT readBack(Ctx &c, float *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_GE,
                          .tr = {&instance__GE_INFO, nullptr, &instance__GE_ERROR, &instance__GE_DEBUG},
                          .traceModule = -1,
                          .contextWord = "GE",
                          .levelWord = "AGE",
                          .frameWord = "GE",
                          .handleWord = tuning::HandleWord::Index,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = true,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelOnly,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Ge::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Ge>;

RESULT Ge::driverEnable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspGeEnable(c.hLumic), "%s: LumicIspGeEnable failed (%d)\n", "AGeEnable");
}

RESULT Ge::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspGeDisable(c.hLumic), "%s: LumicIspGeDisable failed (%d)\n", "AGeDisable");
}

// 7 fraction bits, truncated.
RESULT Ge::apply(Ctx &c, float t, const char *fn) {
  // A threshold outside the range is refused before anything is written or recorded, so the
  // previous one stays in force.
  if (!tuning::inRange(t, 0.0f, kMax)) {
    trace(0, tr.error, "%s ge config Out Of Range, threshold: %f\n", fn, static_cast<double>(t));
    return RET_OUT_OF_RANGE;
  }
  // A threshold of 1.5 becomes 192, 0.01 becomes 1.28 and then 1, and kMax becomes exactly 65535.
  // The clamp and the limit below keep the product within 16 bits, because converting a float that
  // does not fit the integer type is undefined.
  const float product = tuning::clampTo(t, 0.0f, kMax) * 128.0f;
  const uint16_t hw = product > 65535.0f ? uint16_t{0xffff} : static_cast<uint16_t>(product);
  if (const RESULT rc = LumicIspGeSetThreshold(c.hLumic, hw)) {
    trace(0, tr.error, "%s: LumicIspGeSetThreshold threshold %d failed (%d)\n", fn, hw, rc);
    return rc;
  }
  // Reached after the driver accepted the value; readBack relies on this record matching the unit.
  c.own.currentHwThreshold = hw;
  c.own.currentThreshold = t;
  return RET_SUCCESS;
}

// The result is not range-checked here. apply does that before writing, so a bad table value ends
// the frame with RET_OUT_OF_RANGE.
RESULT Ge::calculate(Ctx &c, float gain, Work &w) {
  const RESULT rc =
      paramInterpolate(c.autoParamTable.gain, c.autoParamTable.threshold, c.autoParamTable.autoLevel, &w.threshold, gain);
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", "GeCalculateParamas", rc);
    return rc;
  }
  trace(0, tr.info, "%s:  AGE Interpolate result: threshold: %f", "GeCalculateParamas", static_cast<double>(w.threshold));
  return RET_SUCCESS;
}

RESULT Ge::readBack(Ctx &c, float *out) {
  uint32_t hw = 0;
  if (const RESULT rc = LumicIspGeGetThreshold(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: get threshold[%d] failed[%d]\n", "AGeGetApplyConfigure", static_cast<int>(hw), rc);
    trace(0, tr.error, "%s: AGeGetApplyConfigure failed (%d)\n", "AGeGetStatus", rc);
    return rc;
  }
  // The comparison is made on register values, since the float may have lost its fraction in the
  // conversion. A difference means the unit was changed by something other than apply, and out is
  // then left unwritten.
  if (hw != c.own.currentHwThreshold) {
    trace(0, tr.error, "%s: LumicIspGeGetThreshold error\n", "AGeGetApplyConfigure");
    return RET_WRONG_CONFIG;
  }
  *out = c.own.currentThreshold;
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

// One macro covers the whole interface. Its last type is the status, which has to match the float
// that readBack fills.
TUNING_MODULE_CALLS(AGe, float, AGeAutoParamTable_t, float)

}  // extern "C"
