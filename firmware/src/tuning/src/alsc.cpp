// Lens shading: the pattern's life cycle and storage, with profiles from the calibration store
// loaded by Enable and a per-frame step that follows the AWB weights as well as the gain.
#include "alsc.h"

#include <cmath>

#include "cam_device_word.h"
#include "lumic_isp_pipe_api.h"
#include "tuning_pattern.h"

TUNING_TRACERS(LSCV3, "LSCV3: ");

namespace {

using Config = CamDeviceLscManualConfig_t;
using Profile = CamCalibDbLscProfile_t;

constexpr uint32_t kNodes = LUMIC_LSC_NODES;
constexpr uint16_t kGainOne = 1024, kGainMax = 0x3FFF;
constexpr double kWeightEps = 1e-6;
constexpr float kSecondFloor = 1e-7f;

static_assert(sizeof(LumicIspLscTables_t) == sizeof(Config::matrix), "tables as the configuration's matrix");
static_assert(sizeof(LumicIspLscSectorConfig_t) == sizeof(Config::xSize) + sizeof(Config::ySize), "sector sizes");

struct Lsc {
  using Config = ::Config;
  using AutoTable = CamDeviceLscAutoConfig_t;
  struct Own {
    Config current;  // what was last written, its tables the auto calculation's working tables
    // The block's tables are the current ones while its table version stays `blockVersion`
    // (set by a successful auto write that no other write overlapped): no read-back needed.
    uint32_t blockVersion;
    uint8_t currentIsBlock;
    CamCalibDbHandle_t store;
    const Profile *slot[ALSC_PROFILE_SLOTS];
    float lastWeights[ALSC_AWB_WEIGHTS];
    uint32_t weightsChanged;
    uint8_t countdown;
    uint32_t sectorUpdate;
  };
  using Ctx = tuning::Context<Lsc>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &) {
    c.own.sectorUpdate = 1;
    return RET_SUCCESS;
  }
  static RESULT applyManual(Ctx &c);
  static RESULT readBack(Ctx &c, Config *out);
  static RESULT enterAuto(Ctx &c, const char *fn);
};

const tuning::Row kRow = {.block = ISP_BLOCK_LSC,
                          .tr = {&instance__LSCV3_INFO, &instance__LSCV3_WARN, &instance__LSCV3_ERROR,
                                 &instance__LSCV3_DEBUG},
                          .traceModule = 17,
                          .contextWord = "LSC",
                          .levelWord = "ALSV3",
                          .frameWord = "LSC",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = false,
                          .deinitRefusedRunning = true,
                          .getConfigureNull = RET_INVALID_PARM,
                          .autoTableNull = RET_WRONG_HANDLE,
                          .statusNullOut = RET_INVALID_PARM,
                          .autoCheck = tuning::AutoCheck::LevelAndIncreasing,
                          .getAutoTableLocked = true,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Lsc::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Lsc>;
using Ctx = Lsc::Ctx;

// "<width>x<height>" as two unsigned 16-bit numbers; false unless both are there.
bool parseResolution(const char *s, size_t cap, uint16_t &w, uint16_t &h) {
  size_t i = 0;
  auto number = [&](uint16_t &out) {
    while (i < cap && (s[i] == ' ' || s[i] == '\t')) i++;
    uint32_t v = 0;
    size_t digits = 0;
    for (; i < cap && s[i] >= '0' && s[i] <= '9'; i++, digits++) {
      v = v * 10u + static_cast<uint32_t>(s[i] - '0');
      if (v > 0xffffu) return false;
    }
    out = static_cast<uint16_t>(v);
    return digits > 0;
  };
  if (!number(w)) return false;
  if (i >= cap || s[i] != 'x') return false;
  i++;
  return number(h);
}

bool sizesFit(const Profile &p, uint16_t width, uint16_t height) {
  uint16_t sx = 0, sy = 0;
  for (uint32_t i = 0; i < LUMIC_LSC_X_SECTORS; i++) sx = static_cast<uint16_t>(sx + p.sectSizeX[i]);
  for (uint32_t i = 0; i < LUMIC_LSC_Y_SECTORS; i++) sy = static_cast<uint16_t>(sy + p.sectSizeY[i]);
  return sx == width && sy == static_cast<uint16_t>(height / 2);
}

RESULT loadProfiles(Ctx &c) {
  const char *fn = "AlscLoadCaliData";
  int32_t count = 0;
  RESULT rc = CamCalibDbGetNoOfIlluminations(c.own.store, &count);
  if (rc != RET_SUCCESS || count <= 0) {
    trace(0, tr.error, "%s: database does not conatin illumination data for LSCV4\n", fn);
    return rc;
  }
  if (count > static_cast<int32_t>(ALSC_PROFILE_SLOTS)) {
    trace(0, tr.warn, "%s: number of available illumination (%d) needs to be restricted to %d\n", fn, count,
          ALSC_PROFILE_SLOTS);
    count = ALSC_PROFILE_SLOTS;
  }
  for (int32_t i = 0; i < count; i++) {
    const CamCalibDbIllumination_t *ill = nullptr;
    if ((rc = CamCalibDbGetIlluminationByIdx(c.own.store, i, &ill)) != RET_SUCCESS || !ill) {
      if (rc == RET_SUCCESS) rc = RET_FAILURE;
      trace(0, tr.error, "%s: CamCalibDbGetIlluminationByIdx failed:%d\n", fn, rc);
      return rc;
    }
    const Profile *p = nullptr;
    rc = CamCalibDbGetLscProfileByName(c.own.store, ill->alscProfiles[0], &p);
    if (rc != RET_SUCCESS || !p) {
      trace(0, tr.error, "%s: CamCalibDbGetLscProfileByName failed:%d\n", fn, rc);
      return rc != RET_SUCCESS ? rc : RET_FAILURE;
    }
    uint16_t width = 0, height = 0;
    if (!parseResolution(p->resolution, sizeof p->resolution, width, height)) {
      trace(0, tr.error, "%s: resolution parse error \n", fn);
      return RET_FAILURE;
    }
    if (sizesFit(*p, width, height))
      c.own.slot[i] = p;
    else
      trace(0, tr.error, "%s: calibdb config xSize and ySize error\n", fn);
  }
  return RET_SUCCESS;
}

LumicIspLscTables_t &currentTables(Ctx &c) { return *reinterpret_cast<LumicIspLscTables_t *>(c.own.current.matrix); }

// The current tables, written; `checked`: every value is already known to be within the
// block's range, so the per-value check (which only reports a value outside it) has nothing
// to find.
RESULT writeTables(Ctx &c, bool checked) {
  const LumicIspLscTables_t &t = currentTables(c);
  const char *fn = "ALscSetMatrixCurrentConfigure";
  // The block's order of checks: red, green next to blue, green next to red, blue.
  static constexpr struct {
    uint8_t table;
    const char *name;
  } kChecks[] = {{0, "LscRDataTbl"}, {2, "LscGBDataTbl"}, {1, "LscGRDataTbl"}, {3, "LscBDataTbl"}};
  for (const auto &k : kChecks) {
    if (checked) break;
    const RESULT rc = paramCheck("ALscInterpolateRangeCheck", k.name, PARAM_UINT16_ARRAY1D, int32_t{kGainOne},
                                 int32_t{kGainMax}, &t.matrix[k.table][0][0], kNodes);
    if (rc != RET_SUCCESS) {
      trace(0, tr.error, "%s: ALscInterpolateRangeCheck failed(%d)\n", fn, rc);
      return rc;
    }
  }
  const uint32_t before = LumicIspLscTablesVersion(c.hLumic);
  if (const RESULT rc = LumicIspLscSetLenseShadeCorrection(c.hLumic, &t)) {
    trace(0, tr.error, "%s: LumicIspLscSetLenseShadeCorrection failed(%d)\n", fn, rc);
    return rc;
  }
  const uint32_t after = LumicIspLscTablesVersion(c.hLumic);
  c.own.blockVersion = after;
  c.own.currentIsBlock = before % 2 == 0 && after == before + 2 ? 1 : 0;
  return RET_SUCCESS;
}

RESULT writeSizes(Ctx &c, const uint16_t *x, const uint16_t *y) {
  LumicIspLscSectorConfig_t s;
  std::memcpy(s.xSize, x, sizeof s.xSize);
  std::memcpy(s.ySize, y, sizeof s.ySize);
  if (const RESULT rc = LumicIspLscSetLenseShadeSectorConfig(c.hLumic, &s)) {
    trace(0, tr.error, "%s: LumicIspLscSetLenseShadeSectorConfig failed(%d)\n", "ALscSetSizeCurrentConfigure", rc);
    return rc;
  }
  std::memcpy(c.own.current.xSize, s.xSize, sizeof s.xSize);
  std::memcpy(c.own.current.ySize, s.ySize, sizeof s.ySize);
  return RET_SUCCESS;
}

RESULT Lsc::applyManual(Ctx &c) {
  const char *fn = "ALscSetCurrentConfigure";
  const Config &m = c.manualConfig;
  for (uint32_t i = 1; i < LUMIC_LSC_X_SECTORS; i++)
    if (m.xSize[i] == 0) {
      trace(0, tr.error, "%s: lsc xSize value error\n", fn);
      return RET_OUT_OF_RANGE;
    }
  RESULT rc = LumicIspLscSetLenseShadeCorrection(c.hLumic, reinterpret_cast<const LumicIspLscTables_t *>(m.matrix));
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s: LumicIspLscSetLenseShadeCorrection failed(%d)\n", fn, rc);
  } else {
    LumicIspLscSectorConfig_t s;
    std::memcpy(s.xSize, m.xSize, sizeof s.xSize);
    std::memcpy(s.ySize, m.ySize, sizeof s.ySize);
    rc = LumicIspLscSetLenseShadeSectorConfig(c.hLumic, &s);
    if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspLscSetLenseShadeSectorConfig failed(%d)\n", fn, rc);
  }
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s: ALscSetCurrentConfigure failed (%d)\n", "ALscSetMode", rc);
    return rc;
  }
  c.own.sectorUpdate = 1;
  c.own.current = m;
  c.own.currentIsBlock = 0;
  return RET_SUCCESS;
}

RESULT Lsc::readBack(Ctx &c, Config *out) {
  const char *fn = "ALscGetStatus";
  if (const RESULT rc = LumicIspLscGetLenseShadeCorrection(c.hLumic, reinterpret_cast<LumicIspLscTables_t *>(out->matrix))) {
    trace(0, tr.error, "%s: LumicIspLscGetLenseShadeCorrection failed (%d)\n", fn, rc);
    return rc;
  }
  LumicIspLscSectorConfig_t s;
  if (const RESULT rc = LumicIspLscGetLenseShadeSectorConfig(c.hLumic, &s)) {
    trace(0, tr.error, "%s: LumicIspLscGetLenseShadeSectorConfig failed (%d)\n", fn, rc);
    return rc;
  }
  std::memcpy(out->xSize, s.xSize, sizeof s.xSize);
  std::memcpy(out->ySize, s.ySize, sizeof s.ySize);
  return RET_SUCCESS;
}

RESULT Lsc::enterAuto(Ctx &c, const char *fn) {
  if (const RESULT rc = M::checkAuto(c, fn)) return rc;
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  c.autoParamChanged = 1;
  c.own.weightsChanged = 1;
  return M::unlocked(g, fn, RET_SUCCESS);
}

// A weight the calculation can use: NaN, infinities and negatives count as 0.
float usable(float w) { return std::isfinite(w) && w > 0.0f ? w : 0.0f; }

// Frames the tables keep being recalculated after the weights settle, while the damping
// converges: 6.93 / (ln(damping) + 2.77) + 0.5, within an unsigned byte.
uint8_t convergenceFrames(float damping) {
  const double v = 6.93 / (std::log(static_cast<double>(damping)) + 2.77) + 0.5;
  if (!(v > 0.0)) return 0;
  return v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

bool calcRequired(Ctx &c, const float *weights, uint32_t awbValid, float gain) {
  const char *fn = "AlscCalcRequired";
  bool valid = awbValid != 0;
  for (uint32_t i = 0; valid && i < ALSC_AWB_WEIGHTS; i++) valid = std::isfinite(weights[i]);
  bool colour = false;
  if (valid) {
    for (uint32_t i = 0; i < ALSC_AWB_WEIGHTS; i++)
      if (std::fabs(static_cast<double>(weights[i]) - static_cast<double>(c.own.lastWeights[i])) > kWeightEps) colour = true;
    if (colour) {
      std::memcpy(c.own.lastWeights, weights, sizeof c.own.lastWeights);
      c.own.weightsChanged = 1;
    }
  } else {
    trace(0, tr.error, "%s: awbRunningState is false\n", fn);
  }
  if (!colour) {
    if (c.own.weightsChanged) {
      c.own.countdown = convergenceFrames(c.autoParamTable.damping);
      c.own.weightsChanged = 0;
    }
    if (c.own.countdown > 0) {
      c.own.countdown--;
      colour = true;
    }
  }
  trace(0, tr.info, "%s: colorTempInter:%d\n", fn, colour ? 1 : 0);
  bool gainMoved = false;
  if (!tuning::sameGain(c.lastGain, gain)) {
    c.lastGain = gain;
    gainMoved = true;
  }
  trace(0, tr.info, "%s: gainInter:%d, pLscCtx->autoParamUpdated:%d\n", fn, gainMoved ? 1 : 0,
        static_cast<int>(c.autoParamChanged));
  return gainMoved || colour || c.autoParamChanged == 1;
}

// Outside the block's range [1024, 0x3FFF]: 1, else 0 (branch-free, so the loops below stay
// straight-line code the compiler can vectorise).
uint16_t outside(uint16_t v) {
  return static_cast<uint16_t>(v - kGainOne) > uint16_t{kGainMax - kGainOne} ? uint16_t{1} : uint16_t{0};
}

// The factors of one frame, each at most 256 (a weight share, strength and damping within 0..1
// times 256).
struct Factors {
  uint16_t w, wRest;  // w and 256 - w
  uint16_t s, sRest4;  // s and 4 * (256 - s)
  uint16_t d, dRest;  // d and 256 - d
};
Factors factors(uint32_t w, uint32_t s, uint32_t d) {
  return {static_cast<uint16_t>(w), static_cast<uint16_t>(256 - w), static_cast<uint16_t>(s),
          static_cast<uint16_t>(4 * (256 - s)), static_cast<uint16_t>(d), static_cast<uint16_t>(256 - d)};
}

// The calculation works in 16-bit lanes, exactly: with a = 256 ah + al and two factors that
// add up to 256, (a * f + b * (256 - f)) >> 8 is (ah f + bh (256 - f)) + ((al f + bl (256 - f)) >> 8),
// and both sums stay within 16 bits.
uint16_t u16(uint32_t v) { return static_cast<uint16_t>(v); }
uint16_t weighted(uint16_t a, uint16_t b, uint16_t f, uint16_t fRest) {
  const uint16_t hi = u16(u16((a >> 8) * f) + u16((b >> 8) * fRest));
  const uint16_t lo = u16(u16((a & 0xff) * f) + u16((b & 0xff) * fRest));
  return u16(hi + (lo >> 8));
}

// The weighted mix of two profiles' tables: (a * w + b * (256 - w)) >> 8.
uint16_t mix(uint16_t a, uint16_t b, const Factors &f) { return weighted(a, b, f.w, f.wRest); }

// ((g - 1024) * s >> 8) + 1024, then damped against the table's current value. With s within
// 0..256 the first is (gh s) + ((gl s) >> 8) + 4 (256 - s), within 0..0xFFFF, and so is the damped
// value: nothing to saturate.
uint16_t scaleAndDamp(uint16_t cur, uint16_t target, const Factors &f) {
  const uint16_t t = u16(u16((target >> 8) * f.s) + u16(u16((target & 0xff) * f.s) >> 8) + f.sRest4);
  return weighted(cur, t, f.d, f.dRest);
}

// One table of the calculation, each node in one pass: true when every value is in range.
bool blendTable(uint16_t *__restrict out, const uint16_t *__restrict a, const uint16_t *__restrict b,
                const Factors &f) {
  uint16_t bad = 0;
  for (uint32_t k = 0; k < kNodes; k++) bad |= outside(out[k] = mix(a[k], b[k], f));
  return bad == 0;
}
bool scaleTable(uint16_t *__restrict cur, const uint16_t *__restrict a, const Factors &f) {
  uint16_t bad = 0;
  for (uint32_t k = 0; k < kNodes; k++) bad |= outside(cur[k] = scaleAndDamp(cur[k], a[k], f));
  return bad == 0;
}
bool blendScaleTable(uint16_t *__restrict cur, const uint16_t *__restrict a, const uint16_t *__restrict b,
                     const Factors &f) {
  uint16_t bad = 0;
  for (uint32_t k = 0; k < kNodes; k++) bad |= outside(cur[k] = scaleAndDamp(cur[k], mix(a[k], b[k], f), f));
  return bad == 0;
}

const uint16_t *profileTable(const Profile &p, uint32_t t) {
  switch (t) {
    case 0: return &p.sampleRed[0][0];
    case 1: return &p.sampleGreenR[0][0];
    case 2: return &p.sampleGreenB[0][0];
    default: return &p.sampleBlue[0][0];
  }
}

RESULT gainStrength(Ctx &c, float gain, uint32_t &s, uint32_t &d) {
  const char *fn = "AlscGainCalc";
  const CamDeviceLscAutoConfig_t &a = c.autoParamTable;
  float strength = 0.0f;
  if (const RESULT rc = paramInterpolate(a.gains, a.strength, a.autoLevel, &strength, gain)) {
    trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", fn, rc);
    return rc;
  }
  // The conversions below need both within 0..1 whether or not the checks are switched on.
  if (!tuning::inRange(strength, 0.0f, 1.0f) || !tuning::inRange(a.damping, 0.0f, 1.0f)) {
    trace(0, tr.error, "%s: strength %f or damping %f out of range\n", fn, static_cast<double>(strength),
          static_cast<double>(a.damping));
    return RET_OUT_OF_RANGE;
  }
  trace(0, tr.info, "%s: ALSC Interpolate result: strength:%f\n", fn, static_cast<double>(strength));
  s = static_cast<uint32_t>(tuning::clampTo(strength, 0.0f, 1.0f) * 256.0f);
  d = static_cast<uint32_t>(tuning::clampTo(a.damping, 0.0f, 1.0f) * 256.0f);
  // Tables this module wrote last and nothing has written since are already the block's.
  if (c.own.currentIsBlock && LumicIspLscTablesVersion(c.hLumic) == c.own.blockVersion) return RET_SUCCESS;
  if (const RESULT rc = LumicIspLscGetLenseShadeCorrection(c.hLumic, &currentTables(c))) {
    trace(0, tr.error, "%s: LumicIspLscGetLenseShadeCorrection failed (%d)\n", fn, rc);
    return rc;
  }
  return RET_SUCCESS;
}

RESULT applyParam(Ctx &c, const float *weights, float gain) {
  const char *fn = "AlscApplyLscParam";
  float wt[ALSC_AWB_WEIGHTS];
  for (uint32_t i = 0; i < ALSC_AWB_WEIGHTS; i++) {
    wt[i] = usable(weights[i]);
    trace(0, tr.debug, "%s: i:%d. weight:%f\n", fn, i, static_cast<double>(wt[i]));
  }
  // The table's word as its number: the caller's table may hold any 32 bits.
  const uint32_t mode = camdev_word(c.autoParamTable.interMode);
  trace(0, tr.info, "%s: interMode:%d\n", fn, mode);
  uint32_t maxI = 0, secI = 1;
  float maxW = wt[0], secW = wt[1];
  for (uint32_t i = 0; i < ALSC_AWB_WEIGHTS; i++) {
    if (wt[i] > maxW) {
      secI = maxI, secW = maxW;
      maxI = i, maxW = wt[i];
    } else if (wt[i] < maxW && wt[i] >= secW && wt[i] >= kSecondFloor) {
      secI = i, secW = wt[i];
    }
  }
  if (maxW <= 0.0f) {
    trace(0, tr.error, "%s: awbTemWeight all zeros, auto lsc miscalculation \n", fn);
    return RET_INVALID_PARM;
  }
  const Profile *a = c.own.slot[maxI], *b = c.own.slot[secI];
  const uint32_t w = static_cast<uint32_t>(maxW / (maxW + secW) * 256.0f);
  // The second profile is read only when it has a share of the blend.
  const bool needB = mode != CAMDEV_LSC_GAIN_INTER && w < 256;
  if (!a || (needB && !b)) {
    trace(0, tr.error, "%s: no profile loaded for illumination %d\n", fn, !a ? maxI : secI);
    return RET_INVALID_PARM;
  }
  if (!b) b = a;
  trace(0, tr.info, "%s: maxIndex:%d, name:%s, secondIndex:%d, name:%s, maxWeight:%f, secondWeight:%f\n", fn, maxI,
        a->illumination, secI, b->illumination, static_cast<double>(maxW), static_cast<double>(secW));
  LumicIspLscTables_t &cur = currentTables(c);
  RESULT rc = RET_SUCCESS;
  uint32_t s = 0, d = 0;
  bool inRange = true;
  switch (mode) {
    case CAMDEV_LSC_GAIN_INTER:
      if ((rc = gainStrength(c, gain, s, d)) == RET_SUCCESS)
        for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++)
          inRange &= scaleTable(&cur.matrix[t][0][0], profileTable(*a, t), factors(w, s, d));
      break;
    case CAMDEV_LSC_COLOR_TEMP_WEIGHT_INTER:
      for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++)
        inRange &= blendTable(&cur.matrix[t][0][0], profileTable(*a, t), profileTable(*b, t), factors(w, s, d));
      break;
    case CAMDEV_LSC_GAIN_COLOR_TEMP_WEIGHT_INTER:
      if ((rc = gainStrength(c, gain, s, d)) == RET_SUCCESS)
        for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++)
          inRange &= blendScaleTable(&cur.matrix[t][0][0], profileTable(*a, t), profileTable(*b, t), factors(w, s, d));
      break;
    default:
      trace(0, tr.error, "the interMode is wrong %d\n", mode);
      return RET_OUT_OF_RANGE;
  }
  c.own.currentIsBlock = 0;  // the calculation may have changed them
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "intermode process failed result %d\n", rc);
    return rc;
  }
  if ((rc = writeTables(c, inRange)) != RET_SUCCESS) {
    trace(0, tr.error, "%s: ALscSetMatrixCurrentConfigure fail (%d)\n", fn, rc);
    return rc;
  }
  if (c.own.sectorUpdate == 1) {
    if ((rc = writeSizes(c, a->sectSizeX, a->sectSizeY)) != RET_SUCCESS) {
      trace(0, tr.error, "%s: ALscSetSizeCurrentConfigure fail (%d)\n", fn, rc);
      return rc;
    }
    c.own.sectorUpdate = 0;
  }
  return RET_SUCCESS;
}

RESULT processFrame(ALscHandle_t h, const float *weights, uint32_t awbValid, float gain) {
  const char *fn = "ALscProcessFrame";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  if (c.mode != AUTO_MODE || c.state != AMODULE_STATE_RUNNING) return RET_CANCELED;
  if (!weights) return RET_INVALID_PARM;
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  if (!calcRequired(c, weights, awbValid, gain)) return M::unlocked(g, fn, RET_CANCELED);
  c.autoParamChanged = 0;
  trace(0, tr.debug, "=========LSC auto process frame: auto level=0x%x=====\n",
        static_cast<unsigned>(c.autoParamTable.autoLevel));
  const RESULT rc = applyParam(c, weights, gain);
  if (g.unlock() != OSLAYER_OK) return M::lockFailed(fn);
  return rc;
}

RESULT enable(ALscHandle_t h, CamCalibDbHandle_t store) {
  const char *fn = "ALscEnable";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  if (c.state == AMODULE_STATE_RUNNING) return RET_SUCCESS;
  RESULT rc = LumicIspLscEnable(c.hLumic);
  if (rc == RET_SUCCESS && store) {
    // References into another store must not survive a load that skips their slot.
    if (store != c.own.store) std::memset(c.own.slot, 0, sizeof c.own.slot);
    c.own.store = store;
    rc = loadProfiles(c);
  }
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s: LumicLscEnable failed (%d)\n", fn, rc);
    return rc;
  }
  c.state = AMODULE_STATE_RUNNING;
  return RET_SUCCESS;
}

RESULT disable(ALscHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  if (c.state == AMODULE_STATE_STOPPED) return RET_SUCCESS;
  const RESULT rc = LumicIspLscDisable(c.hLumic);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspLscDisable failed (%d)\n", "ALscDisable", rc);
  c.state = AMODULE_STATE_STOPPED;
  return rc;
}

}  // namespace

extern "C" {

TUNING_INIT_CALLS(ALsc)
TUNING_CONFIG_CALLS(ALsc, CamDeviceLscManualConfig_t)
TUNING_MODE_CALLS(ALsc)
TUNING_STATUS_CALL(ALsc, CamDeviceLscManualConfig_t)
RESULT ALscEnable(ALscHandle_t handle, CamCalibDbHandle_t hCalibDb) { return enable(handle, hCalibDb); }
RESULT ALscDisable(ALscHandle_t handle) { return disable(handle); }
RESULT ALscSetAutoConfigure(ALscHandle_t handle, const CamDeviceLscAutoConfig_t *pConfig) {
  return M::setAutoTable(handle, pConfig, __func__);
}
RESULT ALscGetAutoConfigure(ALscHandle_t handle, CamDeviceLscAutoConfig_t *pConfig) {
  return M::getAutoTable(handle, pConfig, __func__);
}
RESULT ALscProcessFrame(ALscHandle_t handle, const float *temperatureWeight, uint32_t awbValid, float totalGain) {
  return processFrame(handle, temperatureWeight, awbValid, totalGain);
}

}  // extern "C"
