// Black level: the pattern without Enable or Disable (running from Init on), with the three
// destinations of the levels.
#include "abls.h"
#include "tuning_pattern.h"

// Takes four black levels per call and writes them to the sensor, the rgbir stage or the compand
// stage; readBack makes the same choice in the other direction. Manual settings and automatic
// results both end in setCurrent, so they share its range check and its routing. The automatic
// path first interpolates the levels over gain in calculate. Width and sensor mode are remembered
// in Own by setCurrent, and calculate and readBack depend on them, so what they do follows from
// the last configuration applied.
TUNING_TRACERS(BLS, "BLS: ");

namespace {

// Largest value that fits in 24 bits, the width at which the compand stage takes its levels.
constexpr uint32_t kMaxLevel = 0xffffffu;
constexpr uint32_t kLinear = 0, kStitched = 1, kNative = 2;

// The hooks that tuning::Module<Bls> is built on. Work is the same type as Config, which lets
// applyWork hand a calculated result to setCurrent unchanged.
struct Bls {
  using Config = ABlsConfig_t;
  using AutoTable = ABlsAutoParamTable_t;
  // Mode and width of the last setCurrent. calculate copies them into its result, and readBack
  // needs the mode to find the destination and undo the scaling.
  struct Own {
    uint32_t currentSensorMode;
    uint8_t currentInBit;
  };
  using Work = ABlsConfig_t;
  using Ctx = tuning::Context<Bls>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &, const AModuleInstConfig_t &) { return RET_SUCCESS; }
  static RESULT setCurrent(Ctx &c, const ABlsConfig_t &cfg);
  static RESULT setCmpd(Ctx &c, const ABlsConfig_t &cfg);
  static RESULT applyManual(Ctx &c);
  static RESULT calculate(Ctx &c, float gain, Work &w);
  static RESULT applyWork(Ctx &c, Work &w) { return setCurrent(c, w); }
  static RESULT readBack(Ctx &c, ABlsConfig_t *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_BLS,
                          .tr = {&instance__BLS_INFO, &instance__BLS_WARN, &instance__BLS_ERROR, &instance__BLS_DEBUG},
                          .traceModule = 29,
                          .contextWord = "BLS",
                          .levelWord = "ABLS",
                          .frameWord = "bls",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_RUNNING,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = false,
                          .getConfigureNull = RET_NULL_POINTER,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = true};
const tuning::Row &Bls::row() { return kRow; }
// Refers into kRow, so the functions below and the row share one set of tracers.
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Bls>;

// Whether the sensor of a native-HDR pipe corrects the black level itself.
RESULT sensorCorrects(IsiSensorHandle_t s, bool *corrects, const char *fn) {
  // The result is written only on success, and only the value 1 counts as correcting. Callers
  // return on an error before they look at it.
  IsiSensorIspStatus_t st = {};
  if (const RESULT rc = IsiGetIspStatusIss(s, &st)) {
    trace(0, tr.error, "%s: IsiGetIspStatusIss failed:%d\n", fn, rc);
    return rc;
  }
  *corrects = st.useSensorBLC == 1;
  return RET_SUCCESS;
}

// Asked of the driver on each set and each read instead of being cached, so the routing follows
// the block's present state.
RESULT rgbirEnabled(Bls::Ctx &c, bool *on, const char *fn) {
  uint32_t en = 0;
  if (const RESULT rc = LumicIspRgbirIsEnabled(c.hLumic, &en)) {
    trace(0, tr.error, "%s: Can't get Lumic rgbir status (%d)\n", fn, rc);
    return rc;
  }
  *on = en != 0;
  return RET_SUCCESS;
}

// Levels come at the sensor's width (linear and native HDR) and are scaled to 24 bits; a
// level too wide for its width is refused rather than shifted out of the word.
RESULT Bls::setCmpd(Ctx &c, const ABlsConfig_t &cfg) {
  const char *fn = "ABlsSetCmpdBls";
  // Filled completely before the driver call, so a refused level, even the fourth, leaves the
  // hardware as it was.
  LumicIspCmpdBls_t hw = {};
  if (cfg.sensorMode == kLinear || cfg.sensorMode == kNative) {
    // A width above 24 would make the shift count below negative, which is undefined in C++.
    if (cfg.inBit > 24) {
      trace(0, tr.error, "%s: BLS CONFIG ERROR, inBit: %d \n", fn, cfg.inBit);
      return RET_INVALID_PARM;
    }
    for (int i = 0; i < 4; i++) {
      // Widened to 64 bits so that the overflow stays visible to the check. With inBit 12, level
      // 256 becomes 256 << 12 = 0x100000 and passes, while 4096 becomes 0x1000000 and is refused.
      const uint64_t v = uint64_t{cfg.bls[i]} << (24 - cfg.inBit);
      if (v > kMaxLevel) {
        trace(0, tr.error, "%s: BLS CONFIG OUT OF RANGE, bls[%d]: %d \n", fn, i, static_cast<int>(cfg.bls[i]));
        return RET_OUT_OF_RANGE;
      }
      hw.bls[i] = static_cast<uint32_t>(v);
    }
  } else if (cfg.sensorMode == kStitched) {
    // Stitched levels count as 24-bit values already, so they go through unshifted and inBit does
    // not affect them.
    for (int i = 0; i < 4; i++) hw.bls[i] = cfg.bls[i];
  } else {
    trace(0, tr.error, "%s: BLS CONFIG ERROR, sensorMode: %d \n", fn, static_cast<int>(cfg.sensorMode));
    return RET_INVALID_PARM;
  }
  hw.inBit = cfg.inBit;
  if (const RESULT rc = LumicIspCmpdBlsSetBlackLevel(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: Can't configure Lumic Compand BLS (%d)\n", fn, rc);
    return rc;
  }
  c.own.currentInBit = cfg.inBit;
  return RET_SUCCESS;
}

// Tries the destinations in a fixed order: the sensor in native mode if it corrects itself, then
// rgbir if enabled, then compand. The first that applies ends the call.
RESULT Bls::setCurrent(Ctx &c, const ABlsConfig_t &cfg) {
  const char *fn = "ABlsSetCurrentConfigure";
  // Checks the levels as given, before any scaling. The sensor and rgbir paths have no other range
  // check, and a refusal here leaves the stored mode and width alone.
  for (int i = 0; i < 4; i++)
    if (cfg.bls[i] > kMaxLevel) {
      trace(0, tr.error, "%s: BLS CONFIG OUT OF RANGE, bls[%d]: %d \n", fn, i, static_cast<int>(cfg.bls[i]));
      return RET_OUT_OF_RANGE;
    }
  // Stored ahead of the driver calls, so the new mode and width count as current even when a call
  // below fails.
  c.own.currentSensorMode = cfg.sensorMode;
  c.own.currentInBit = cfg.inBit;
  trace(0, tr.info, "%s: BLS CONFIG, inBit: %d \n", fn, cfg.inBit);
  if (cfg.sensorMode == kNative) {
    bool corrects = false;
    if (const RESULT rc = sensorCorrects(cfg.hSensor, &corrects, fn)) return rc;
    if (corrects) {
      // The sensor gets the levels at their own width, without the shift to 24 bits, and no ISP
      // block is written on this path.
      IsiSensorBlc_t blc = {{cfg.bls[0], cfg.bls[1], cfg.bls[2], cfg.bls[3]}};
      const RESULT rc = IsiSetBlcIss(cfg.hSensor, &blc);
      if (rc != RET_SUCCESS) trace(0, tr.error, "%s IsiSetBlcIss failed:%d\n", fn, rc);
      return rc;
    }
  }
  bool rgbir = false;
  if (const RESULT rc = rgbirEnabled(c, &rgbir, fn)) return rc;
  if (rgbir) {
    const LumicIspRgbirBls_t levels = {{cfg.bls[0], cfg.bls[1], cfg.bls[2], cfg.bls[3]}};
    if (const RESULT rc = LumicIspRgbirBlsSetBlackLevel(c.hLumic, &levels)) {
      trace(0, tr.error, "%s: Can't configure Lumic stitching BLS (%d)\n", fn, rc);
      return rc;
    }
    // The rgbir stage now carries the levels, so compand is set to zero to keep them from being
    // subtracted twice. If the rgbir write fails, this step is not reached and compand keeps its
    // levels.
    const LumicIspCmpdBls_t zeros = {{0, 0, 0, 0}, cfg.inBit};
    const RESULT rc = LumicIspCmpdBlsSetBlackLevel(c.hLumic, &zeros);
    if (rc != RET_SUCCESS) trace(0, tr.error, "%s: Can't configure Lumic Compand BLS (%d)\n", fn, rc);
    return rc;
  }
  const RESULT rc = setCmpd(c, cfg);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ABlsSetCmpdBls failed (%d)\n", fn, rc);
  return rc;
}

RESULT Bls::applyManual(Ctx &c) {
  const RESULT rc = setCurrent(c, c.manualConfig);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ABlsSetCurrentConfigure failed (%d)\n", "ABlsSetMode", rc);
  return rc;
}

RESULT Bls::calculate(Ctx &c, float gain, Work &w) {
  const AutoTable &t = c.autoParamTable;
  float rows[AMODULE_AUTO_POINTS * 4], out[4];
  // Flattens the integer table into the float rows the interpolation takes, four channels to a
  // gain point: point 2, channel 1 lands at index 9.
  for (uint32_t i = 0; i < AMODULE_AUTO_POINTS; i++)
    for (uint32_t j = 0; j < 4; j++) rows[i * 4 + j] = static_cast<float>(t.bls[i][j]);
  if (const RESULT rc = paramInterpolateMatrix(t.gains, rows, 4, t.autoLevel, gain, out)) {
    trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", "BlsCalculateParam", rc);
    return rc;
  }
  for (int j = 0; j < 4; j++) w.bls[j] = tuning::toUnsigned<uint32_t>(out[j]);
  // Only the levels come from the table. Width and mode are those last applied, and the sensor
  // handle is the manual configuration's, which setCurrent needs in native mode.
  w.inBit = c.own.currentInBit;
  w.sensorMode = c.own.currentSensorMode;
  w.hSensor = c.manualConfig.hSensor;
  trace(0, tr.info, "%s: ABLS Interpolate result: bls[0]: %d, bls[1]: %d\n", "BlsCalculateParam",
        static_cast<int>(w.bls[0]), static_cast<int>(w.bls[1]));
  return RET_SUCCESS;
}

// The output is also an input: in native mode o->hSensor must be filled in before the call, since
// the sensor is queried through it.
RESULT Bls::readBack(Ctx &c, ABlsConfig_t *o) {
  const char *fn = "ABlsGetCurrentConfigure";
  if (c.own.currentSensorMode == kNative) {
    bool corrects = false;
    if (const RESULT rc = sensorCorrects(o->hSensor, &corrects, fn)) return rc;
    if (corrects) {
      IsiSensorBlc_t blc = {};
      if (const RESULT rc = IsiGetBlcIss(o->hSensor, &blc)) {
        trace(0, tr.error, "%s IsiGetBlcIss failed:%d\n", fn, rc);
        return rc;
      }
      // Only the levels are filled in here and on the rgbir path; inBit and the other fields keep
      // what the caller had in them.
      for (int i = 0; i < 4; i++) o->bls[i] = blc.level[i];
      return RET_SUCCESS;
    }
  }
  bool rgbir = false;
  if (const RESULT rc = rgbirEnabled(c, &rgbir, fn)) return rc;
  if (rgbir) {
    LumicIspRgbirBls_t levels = {};
    if (const RESULT rc = LumicIspRgbirBlsGetBlackLevel(c.hLumic, &levels)) {
      trace(0, tr.error, "%s: Can't get Lumic rgbir BLS configuration(%d)\n", fn, rc);
      return rc;
    }
    for (int i = 0; i < 4; i++) o->bls[i] = levels.bls[i];
    return RET_SUCCESS;
  }
  LumicIspCmpdBls_t hw = {};
  RESULT rc = LumicIspCmpdBlsGetBlackLevel(c.hLumic, &hw);
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s: Can't get Lumic Compand BLS configuration(%d)\n", fn, rc);
  } else {
    o->inBit = hw.inBit;
    // Reverses the shift of setCmpd: 0x100000 at width 12 reads back as 256. Levels written there
    // have zeros in the low bits, so nothing is lost.
    const bool scaled = c.own.currentSensorMode == kLinear || c.own.currentSensorMode == kNative;
    if (scaled && hw.inBit > 24) {
      trace(0, tr.error, "%s: BLS CONFIG ERROR, inBit: %d \n", fn, hw.inBit);
      rc = RET_INVALID_PARM;
    }
    // Stops at the first level out of range; that level and those before it are already in the
    // output.
    for (int i = 0; i < 4 && rc == RET_SUCCESS; i++) {
      o->bls[i] = scaled ? hw.bls[i] >> (24 - hw.inBit) : hw.bls[i];
      if (o->bls[i] > kMaxLevel) {
        trace(0, tr.error, "%s: BLS CONFIG OUT OF RANGE, bls[%d]: %d \n", fn, i, static_cast<int>(o->bls[i]));
        rc = RET_OUT_OF_RANGE;
      }
    }
  }
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ABlsGetCmpdBls failed (%d)\n", fn, rc);
  return rc;
}

}  // namespace

extern "C" {

// __func__ expands here, in the wrapper, so the shared code receives the public name of the call.
RESULT ABlsInit(AModuleInstConfig_t *pInstConfig) { return M::init(pInstConfig, __func__); }
RESULT ABlsRelease(ABlsHandle_t handle) { return M::deinit(handle, __func__); }
TUNING_CONFIG_CALLS(ABls, ABlsConfig_t)
TUNING_MODE_CALLS(ABls)
TUNING_TABLE_CALLS(ABls, ABlsAutoParamTable_t)
TUNING_STATUS_CALL(ABls, ABlsConfig_t)
TUNING_FRAME_CALL(ABls)

}  // extern "C"
