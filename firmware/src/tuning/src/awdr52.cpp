// Wide dynamic range: the pattern's life cycle and storage on a context of fixed layout, the
// curve store with one update flag per driver table, the fourteen sub-block write and
// read-back steps as one table, and a per-frame step over gain and EDR.
#include "awdr52.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "cam_device_word.h"
#include "lumic_drv_api.h"
#include "tuning_param_rows.h"
#include "tuning_pattern.h"
#include "tone_shared.h"

// Turns wide dynamic range settings into driver tables and registers and checks them on read-back.
// Sub-block steps validate a record, rebuild its curves in the context and raise update flags;
// writers then send the flagged tables and clear a flag on success. In manual mode the steps run
// over a copy of manualConfig, in auto mode over currentConfig after it was interpolated from the
// auto table by gain and EDR. The LTM step builds the histogram axis that the gamma-up, de-gamma,
// gain and defringe curves are computed on, so it has to run before them. Manual writes and auto
// frames share the curves and hold the context mutex.
TUNING_TRACERS(WDR52, "WDR52: ");

namespace {

constexpr uint32_t kN = AWDR52_POINTS, kSat = LUMIC_WDR5_SAT_POINTS, kTaps = LUMIC_WDR5_FLAT_TAPS;
// kTop is 2^20 - 1, the greatest value on the 20-bit axis and of the curves drawn in the same
// units.
constexpr uint32_t kTop = 1048575, kHalo = LUMIC_WDR5_HALO_VALUES, kP = TUNING_MAX_POINTS;
static_assert(kN == LUMIC_WDR5_POINTS, "the block's table size");

using Config = AWdr52Config_t;
using Table = LumicIspWdr5Table_t;

// The update flags of the driver tables.
enum Flag : uint8_t {
  // The order must match kSenders, which is indexed by these values. kFlags is the number of flags
  // and also stands for "none" in Sender::also.
  kHist, kShift, kShiftHigh, kGammaPre, kGammaUp, kEntropy, kGammaDown, kDistance, kDifference, kDegamma, kWeightRaw,
  kMinGain, kMaxGain, kSatX, kSatY, kSatShift, kFlatFactor, kFlatLevel, kFlags
};

struct Curves {
  // logCurve has no update flag because it is not sent: it is an input of the gamma-up curve. The
  // other arrays belong to one flag each.
  uint32_t histCurve[kN], shiftCurve[kN], shiftCurveHigh[kN], gammaPreCurve[kN], gammaUpCurve[kN], entropyCurve[kN],
      gammaDownCurve[kN], distanceCurve[kN], differenceCurve[kN], degammaCurve[kN], weightRawCurve[kN],
      minGainCurve[kN], maxGainCurve[kN], logCurve[kN];
  uint32_t satXCurve[kSat], satYCurve[kSat], satShiftCurve[kSat];
  uint32_t flatFactorTable[LUMIC_WDR5_FLAT_ROWS][kTaps];
  uint8_t flatLevelTable[LUMIC_WDR5_LEVEL_ROWS][kTaps];
};

struct Wdr;

}  // namespace

// The module context in its fixed field order.
struct AWdr52Context_s {
  tuning::SharedWord<AModuleState_t> state;
  tuning::SharedWord<AModuleMode_t> mode;
  LumicDrvHandle_t hLumic;
  // The thresholds and slopes the driver last accepted, in its own units and group order;
  // getHalo() compares the read-back with them.
  uint32_t lumicIspWdr5HaloColorThr[kHalo];
  // This and the next two fields hold derived values as they were sent, since the configuration
  // stores other forms (a high threshold instead of a slope, a logarithm instead of a base).
  uint8_t lightSatLothrApplied;
  uint32_t lightSatSlopeApplied;
  uint32_t hlcBase;
  LumicIspWdr5Damp_t lumicIspWdr5Damp;
  CamDeviceWdrAutoConfig_t autoParamTable;
  // What the storage calls write and read. It does not reach the driver until applyManual() runs
  // over a copy.
  Config manualConfig;
  // The working values: in manual mode each step stores its record here after the driver took it,
  // in auto mode the interpolation writes here first and the steps then work on it in place.
  Config currentConfig;
  // The user's curve as last set; gammaUpStatus is the copy taken when a manual GTM write
  // succeeded, so the two differ between a set call and the next write.
  CamDeviceWdrGammaUpConfig_t gammaUpConfig;
  CamDeviceWdrGammaUpConfig_t gammaUpStatus;
  // The last requested light switch, kept apart from currentConfig.lightEn because in auto mode
  // the table decides that one.
  uint32_t manualLightEn;
  float lastEdr;
  uint32_t lastEdrValid;
  osMutex mutex;
  Curves curves;
  // One word per Flag, nonzero while the curve in the context still has to be sent.
  uint32_t curveDirty[kFlags];
  // Nonzero makes processFrame() recalculate even if gain and EDR are the same as in the last
  // frame.
  uint32_t autoParamChanged;
  float lastGain;
  // Stays 1 until the first auto frame gets past the no-change test; until then haloSwitch() still
  // drives the hardware directly, even in auto mode.
  uint32_t beforeFirstAutoFrame;
  uint32_t strengthFirstWrite;
  // The smoothed strengths stay in floating point between frames, so the rounding done for the
  // register does not build up.
  float lowStrengthSmooth;
  float highStrengthSmooth;
};

// The layouts the engine and the status output rely on: the same on the host and the core
// (the context differs only by the driver handle's width).
static_assert(sizeof(AWdr52ManualGtmConfig_t) == 32 && sizeof(AWdr52Config_t) == 312, "WDR configuration");
static_assert(offsetof(AWdr52Config_t, manualGtmCfg) == 100 && offsetof(AWdr52Config_t, gainLimitationCfg) == 136 &&
                  offsetof(AWdr52Config_t, lightEn) == 168 && offsetof(AWdr52Config_t, haloColorFadingCfg) == 172 &&
                  offsetof(AWdr52Config_t, dampCfg) == 280 && offsetof(AWdr52Config_t, colorWeightCfg) == 300,
              "WDR configuration members");
static_assert(sizeof(CamDeviceWdrAutoConfig_t) == 13472, "WDR auto table");
static_assert(sizeof(CamDeviceWdrGammaUpConfig_t) == 520 && sizeof(Curves) == 5012, "WDR curve records");
// The relations are written as sums of sizes so they hold for either handle width. The last one
// counts the 18 flags plus the five words between them and highStrengthSmooth; adding or moving a
// field there changes the 5.
static_assert(offsetof(AWdr52Context_s, lumicIspWdr5HaloColorThr) == 2 * sizeof(uint32_t) + sizeof(LumicDrvHandle_t) &&
                  offsetof(AWdr52Context_s, autoParamTable) % 8 == 0 &&
                  offsetof(AWdr52Context_s, manualConfig) ==
                      offsetof(AWdr52Context_s, autoParamTable) + sizeof(CamDeviceWdrAutoConfig_t) &&
                  offsetof(AWdr52Context_s, curves) == offsetof(AWdr52Context_s, mutex) + sizeof(osMutex) &&
                  offsetof(AWdr52Context_s, highStrengthSmooth) == offsetof(AWdr52Context_s, curveDirty) + 4 * (kFlags + 5),
              "WDR context order");
#if UINTPTR_MAX == 0xffffffffu
// Plain numbers are possible only for 32-bit pointers, where the width of the driver handle is
// fixed.
static_assert(offsetof(AWdr52Context_s, autoParamTable) == 192 && offsetof(AWdr52Context_s, mutex) == 15340 &&
                  sizeof(AWdr52Context_s) == 20456,
              "WDR context on the core");
#endif

namespace {

using Ctx = AWdr52Context_s;

// The hooks and types that tuning::Module is instantiated with. Layout names the fixed context
// above, and level() and gains() give shared code the number of gain points and the gain axis of
// this auto table.
struct Wdr {
  using Config = ::Config;
  using AutoTable = CamDeviceWdrAutoConfig_t;
  using Layout = Ctx;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gain; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &);
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT applyManual(Ctx &c);
  static RESULT enterAuto(Ctx &c, const char *fn);
  static RESULT readBack(Ctx &c, Config *out);
};

// The automatic check is LevelAndIncreasing here, unlike the RGB-IR row, because the auto values
// are interpolated along the gain axis and that needs rising points.
const tuning::Row kRow = {.block = ISP_BLOCK_WDR,
                          .tr = {&instance__WDR52_INFO, &instance__WDR52_WARN, &instance__WDR52_ERROR,
                                 &instance__WDR52_DEBUG},
                          .traceModule = 26,
                          .contextWord = "WDR52",
                          .levelWord = "AWDRV52",
                          .frameWord = "WDR",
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
const tuning::Row &Wdr::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Wdr>;

// Gives rc back unchanged, so a caller can trace and return in one statement.
RESULT failed(const char *fn, const char *what, RESULT rc) {
  trace(0, tr.error, "%s: %s failed(%d)\n", fn, what, rc);
  return rc;
}
// The value is taken as double so that integer and floating point fields share one message format.
RESULT outOfRange(const char *fn, const char *name, double v) {
  trace(0, tr.error, "%s Wdr52 %s Out Of Range, %s: %f\n", fn, name, name, v);
  return RET_OUT_OF_RANGE;
}
// Limits checked with the 1e-6 allowance; NaN fails.
bool inF(float v, float lo, float hi) { return tuning::inRange(v, lo, hi); }
// The double version is for gains, which are held as double; inF() serves the float fields.
bool inD(double v, double lo, double hi) { return isDoubleWithinRange(v, lo, hi) != 0; }
using tuning::pow2Limit;

// Comparing before the cast keeps the conversion defined: NaN and negatives give 0, and anything
// at or above top gives top. With kTop, 1048580.0 becomes 1048575.
uint32_t limitTo(double v, uint32_t top) { return v >= 0 ? (v < top ? static_cast<uint32_t>(v) : top) : 0; }

// ---- Driver tables and their update flags ----

void mark(Ctx &c, std::initializer_list<Flag> flags) {
  for (Flag f : flags) c.curveDirty[f] = 1;
}

// Copies sizeof t.v bytes, so v must point at a full curve of kN entries and not at the shorter
// saturation curves.
Table table(const uint32_t *v) {
  Table t = {};
  std::memcpy(t.v, v, sizeof t.v);
  return t;
}

// One driver call, found by flag. Some calls carry several curves; then one flag owns the call,
// lists the others in also, and their own entries have a null send. A flag with a null send must
// not be listed in a Writer, because update() calls send without testing it.
struct Sender {
  const char *name;
  RESULT (*send)(Ctx &);
  Flag also[2];  // flags the same call clears (the flag itself first); kFlags: none
};

// The lambda captures nothing, so it converts to the plain function pointer that Sender holds.
#define WDR_TABLE(Fn, member) [](Ctx &c) { const Table t = table(c.curves.member); return Fn(c.hLumic, &t); }
const Sender kSenders[kFlags] = {
    {"LumicIspWdr5SetHistgram", WDR_TABLE(LumicIspWdr5SetHistgram, histCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetShift",
     [](Ctx &c) {
       // Both shift curves travel in one call, so kShiftHigh is cleared together with kShift.
       const Table s = table(c.curves.shiftCurve), h = table(c.curves.shiftCurveHigh);
       return LumicIspWdr5SetShift(c.hLumic, &s, &h);
     },
     {kShiftHigh, kFlags}},
    {"LumicIspWdr5SetShift", nullptr, {kFlags, kFlags}},  // sent with the shift curve
    {"LumicIspWdr5SetGammaPre", WDR_TABLE(LumicIspWdr5SetGammaPre, gammaPreCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetGammaUp", WDR_TABLE(LumicIspWdr5SetGammaUp, gammaUpCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetEntropy", WDR_TABLE(LumicIspWdr5SetEntropy, entropyCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetGammaDown", WDR_TABLE(LumicIspWdr5SetGammaDown, gammaDownCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetDistance", WDR_TABLE(LumicIspWdr5SetDistance, distanceCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetDifference", WDR_TABLE(LumicIspWdr5SetDifference, differenceCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetDeGamma", WDR_TABLE(LumicIspWdr5SetDeGamma, degammaCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetWeightRaw", WDR_TABLE(LumicIspWdr5SetWeightRaw, weightRawCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetMinGain", WDR_TABLE(LumicIspWdr5SetMinGain, minGainCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetMaxGain", WDR_TABLE(LumicIspWdr5SetMaxGain, maxGainCurve), {kFlags, kFlags}},
    {"LumicIspWdr5SetSat",
     [](Ctx &c) {
       // The driver takes the shift curve between X and Y; the three arrays have the same type, so
       // the compiler would not notice a swap.
       return LumicIspWdr5SetSat(c.hLumic, c.curves.satXCurve, c.curves.satShiftCurve, c.curves.satYCurve);
     },
     {kSatY, kSatShift}},
    {"LumicIspWdr5SetSat", nullptr, {kFlags, kFlags}},
    {"LumicIspWdr5SetSat", nullptr, {kFlags, kFlags}},
    {"LumicIspWdr5SetFlatFactor", [](Ctx &c) { return LumicIspWdr5SetFlatFactor(c.hLumic, c.curves.flatFactorTable); },
     {kFlags, kFlags}},
    {"LumicIspWdr5SetFlatLevel", [](Ctx &c) { return LumicIspWdr5SetFlatLevel(c.hLumic, c.curves.flatLevelTable); },
     {kFlags, kFlags}},
};
#undef WDR_TABLE

// The write functions: each sends its flagged tables in its order, clearing a flag once the
// driver took its table; a failure leaves that flag and the later ones set.
struct Writer {
  const char *name;
  // Eight is the length of the longest list, the LTM one; a longer list needs a bigger array, and
  // count must match the number of flags given.
  Flag flags[8];
  uint8_t count;
};
// Leaves out kShiftHigh, which goes with kShift, and the entropy and de-gamma tables, which have
// writers of their own because other steps rewrite those curves separately.
const Writer kLtmWriter = {"AWdrv52LtmUpdateCurve",
                           {kHist, kShift, kGammaPre, kGammaDown, kDistance, kDifference, kFlatFactor, kFlatLevel}, 8};
const Writer kDegammaWriter = {"AWdr52DegammaUpdateCurve", {kDegamma}, 1};
const Writer kGainWriter = {"AWdrv52GainLimitationUpdateCurve", {kMinGain, kMaxGain}, 2};
const Writer kDefringeWriter = {"AWdrv52DefrigeUpdateCurve", {kWeightRaw}, 1};
const Writer kGammaUpWriter = {"AWdrv52ManualGtmUpdateCurve", {kGammaUp}, 1};
const Writer kEntropyWriter = {"AWdr52EntropyUpdateCurve", {kEntropy}, 1};
const Writer kSatWriter = {"AWdrv52SaturationAdjustmentUpdateCurve", {kSatX}, 1};

// Walks the writer's list and sends a table if its own flag or the flag of a companion is up:
// kShiftHigh alone is enough to trigger the kShift call. Tables without a raised flag cost no
// driver call.
RESULT update(Ctx &c, const Writer &w) {
  for (uint8_t i = 0; i < w.count; i++) {
    const Flag f = w.flags[i];
    const Sender &s = kSenders[f];
    bool due = c.curveDirty[f] != 0;
    for (Flag a : s.also)
      if (a != kFlags) due = due || c.curveDirty[a] != 0;
    if (!due) continue;
    if (const RESULT rc = s.send(c)) {
      trace(0, tr.error, "%s %s failed:%d\n", w.name, s.name, rc);
      return rc;
    }
    // Cleared only after the driver returned success, and together with the companions the same
    // call carried.
    c.curveDirty[f] = 0;
    for (Flag a : s.also)
      if (a != kFlags) c.curveDirty[a] = 0;
  }
  return RET_SUCCESS;
}

// Adds the name of the calling step to a failure update() has already traced, so the log shows
// both the table and the step.
RESULT updated(const char *fn, const Writer &w, Ctx &c) {
  const RESULT rc = update(c, w);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s %s failed:%d\n", fn, w.name, rc);
  return rc;
}

// ---- Curves ----

constexpr uint32_t kGammaUpDefault[kN] = {
    0,      256,    18274,  24947,  29944,  34091,  37703,  40939,  43891,  49172,  53844,  58071,  61957,
    68956,  75189,  80854,  86077,  95517,  103949, 111628, 118720, 131555, 143037, 153504, 163177, 180698,
    196383, 210690, 223915, 247879, 269338, 288918, 307020, 339828, 369212, 396025, 420817, 465754, 506005,
    542736, 576700, 638265, 693412, 734003, 734004, 734060, 734220, 734497, 734902, 736121, 737921, 740335,
    743392, 751523, 762473, 776368, 793317, 813416, 836750, 863395, 893421, 926894, 963874, 1004417, 1048575};
constexpr uint32_t kSatXDefault[kSat] = {0, 1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 160, 192, 224, 256};
// From entry 1 on, each value is the base-2 logarithm of the distance to the previous X point:
// entry 10 lies 48 - 32 = 16 after its neighbour and holds 4. Changing the X points means changing
// these too.
constexpr uint32_t kSatShiftDefault[kSat] = {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5};
constexpr uint32_t kSatYDefault[kSat] = {0, 4, 8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 522, 640, 768, 896, 1024};
// Width of the bell curve for each row of the flat factor table, rising so that later rows spread
// their weight over more taps.
constexpr double kFlatSigma[LUMIC_WDR5_FLAT_ROWS] = {0.6,  0.81, 1.2,  1.61, 2.06, 2.43, 2.88, 3.21,
                                                     3.73, 4.18, 4.78, 5.51, 6.35, 7.8,  9.45, 13.4};

// 0, 4 eight times, 5 .. 15 four times each, 16 twelve times.
void defaultShift(int32_t *t) {
  // 1 + 8 + 44 entries leave twelve for the value 16. The widths 2^shift of entries 1 to 64 add up
  // to 2^20, so the axis covers the whole range.
  uint32_t k = 0;
  t[k++] = 0;
  for (int i = 0; i < 8; i++) t[k++] = 4;
  for (int v = 5; v <= 15; v++)
    for (int i = 0; i < 4; i++) t[k++] = v;
  while (k < kN) t[k++] = 16;
}

// A plain ascending bubble sort in place; n is at most the 65 points of a curve.
void order(int32_t *v, uint32_t n) {
  for (uint32_t i = 0; i + 1 < n; i++)
    for (uint32_t j = 0; j + 1 < n - i; j++)
      if (v[j + 1] < v[j]) std::swap(v[j], v[j + 1]);
}

// The bin-width shifts for a dark attention level: the 64 bins split the 20-bit range, finer
// for darker levels the smaller the level.
void shiftFor(uint32_t dark, int32_t *t) {
  // Level 0 selects the fixed default layout. Other levels are built so that the widths 2^t of
  // entries 1 and up keep adding to 2^20 at each stage.
  if (dark == 0) return defaultShift(t);
  int32_t d = static_cast<int32_t>(dark);
  // 20 marks a slot not assigned yet. As the greatest value in the table it also sorts behind all
  // real shifts, which keeps the free slots together at the end.
  for (uint32_t k = 0; k < kN; k++) t[k] = 20;
  // Two bins of 2^d followed by one of each size up to 2^19 add up to exactly 2^20. For d = 4 that
  // is 16 + 16 + 32 + ... + 524288 in entries 1 to 17. Entry 0 is the origin, not a bin.
  t[0] = 0, t[1] = d, t[2] = d;
  for (uint32_t k = 3; k < kN; k++) {
    t[k] = t[k - 1] + 1;
    if (t[k] >= 19) break;
  }
  // Counts the free slots into n and puts the index of the first into j, the place where the next
  // new bin goes.
  auto count = [&](uint32_t &n, uint32_t &j) {
    n = 0, j = 0;
    for (uint32_t k = 0; k < kN; k++)
      if (t[k] == 20) {
        if (n++ == 0) j = k;
      }
  };
  uint32_t n = 0, j = 0;
  count(n, j);
  // Each pass moves at least one bin down or raises the level; the bound only guards the loop.
  for (uint32_t pass = 0; n > 0 && pass < 4 * kN; pass++) {
    // Freezes the end of the assigned part, so halves added in this pass are not split again
    // before the next one.
    const uint32_t s = j;
    for (uint32_t m = s; m-- > 0 && n > 0;) {
      if (t[m] > d && j < kN) {
        // Replaces one bin by two of half the width, so the sum stays 2^20 and one free slot is
        // used. At level 4 there are 47 free slots at first; the first pass splits the fifteen
        // bins above 4 and leaves 32.
        t[m]--;
        t[j++] = t[m];
        n--;
      }
    }
    // Sorting puts the narrow bins back at the dark end and the free slots last, which the next
    // count() and pass depend on.
    order(t, kN);
    // Raising the level shields bins that are already narrow from the next pass. The cap of 14
    // fits the table: 64 equal bins of 2^14 are exactly 2^20, so level 14 ends with that even
    // split.
    d = std::min<int32_t>(d + 1, 14);
    count(n, j);
  }
}

// The histogram axis from the shifts and every curve derived from it (entry 0 keeps its value).
// The axis and the curves only it feeds (shift high, gamma pre and down, distance, difference)
// are written here alone, so with the shifts of the last rebuild they already hold their
// values; the log, entropy and de-gamma curves, which other steps overwrite, are always set.
// `full` recalculates everything (the defaults, before any axis was built).
void rebuild(Ctx &c, const int32_t *t, bool entropy, bool full = false) {
  Curves &v = c.curves;
  // The comparison has to read each old shift before the next statement replaces it, so both
  // happen in one loop. One differing entry is enough to rebuild the whole axis.
  bool sameAxis = !full;
  for (uint32_t k = 0; k < kN; k++) {
    sameAxis = sameAxis && v.shiftCurve[k] == static_cast<uint32_t>(t[k]);
    v.shiftCurve[k] = static_cast<uint32_t>(t[k]);
  }
  // Starts at 1 because each axis point is the previous one plus a bin width. That also keeps x at
  // 1 or more below, where its logarithm is taken.
  for (uint32_t k = 1; k < kN; k++) {
    if (!sameAxis) {
      const uint32_t sh = static_cast<uint32_t>(std::clamp<int32_t>(t[k], 0, 20));
      // With the default shifts and an origin of 0 the axis runs 16, 32, 48 and so on; the last
      // bin would reach 2^20 and is held at 1048575.
      v.histCurve[k] = std::min(v.histCurve[k - 1] + (1u << sh), kTop);
      // The shift for an axis reduced by 10 bits: 16 becomes 6, and shifts of 10 or less become 0.
      v.shiftCurveHigh[k] = sh > 10 ? sh - 10 : 0;
    }
    const uint32_t x = v.histCurve[k];
    // Base-2 logarithm scaled so that 2^20 maps to kTop: the divisor is 20 ln 2, and the 10 ln 2
    // added before it becomes the 0.5 for rounding. An x of 1024 lands near the middle of the
    // range.
    v.logCurve[k] = static_cast<uint32_t>((std::log(static_cast<double>(x)) * kTop + 6.931471805599453) / 13.862943611198906);
    const double p = x / static_cast<double>(kTop);
    // -p ln p in units of 1/1024, highest near p = 0.37 with 377. It is skipped while entropy is
    // off, because setLtmWeight() has then filled the curve with one constant that must survive.
    if (entropy) v.entropyCurve[k] = static_cast<uint32_t>(-std::log(p) * 1024.0 * p + 0.5);
    // A straight line from 20 to 16 bits, 1048575 giving 65535. setDegamma() replaces it with the
    // configured power, so that step has to follow each rebuild.
    v.degammaCurve[k] = x >> 4;
    if (sameAxis) continue;
    v.gammaPreCurve[k] = limitTo(static_cast<uint32_t>(std::pow(p, 0.45454545454545453) * kTop + 0.5), kTop);
    const double down = p * 1024;
    v.gammaDownCurve[k] = down < 1023 ? static_cast<uint32_t>(down) : 1023;
    const double q = (x >> 10) / 1024.0;
    // q is the axis in steps of 1/1024. Both curves fall from 64 to 0: for distance, q = 0 gives
    // 64, q = 0.5 gives 32, and the top of the axis passes the limit and gives 0.
    const double dist = q * 64 + 0.5, diff = std::pow(q, 0.45) * 64 + 0.5;
    v.distanceCurve[k] = dist < 64 ? 64 - static_cast<uint32_t>(dist) : 0;
    v.differenceCurve[k] = diff < 64 ? 64 - static_cast<uint32_t>(diff) : 0;
  }
}

// Fills the context with built-in curves and raises all flags, so the writers run by initOwn()
// send each table once. The rebuild is a full one because no axis exists yet to compare with.
void defaults(Ctx &c) {
  Curves &v = c.curves;
  int32_t t[kN];
  defaultShift(t);
  rebuild(c, t, true, true);
  for (uint32_t k = 0; k < kN; k++) v.maxGainCurve[k] = 65535;
  std::memcpy(v.gammaUpCurve, kGammaUpDefault, sizeof v.gammaUpCurve);
  std::memcpy(v.satXCurve, kSatXDefault, sizeof v.satXCurve);
  std::memcpy(v.satShiftCurve, kSatShiftDefault, sizeof v.satShiftCurve);
  std::memcpy(v.satYCurve, kSatYDefault, sizeof v.satYCurve);
  for (uint32_t l = 0; l < LUMIC_WDR5_FLAT_ROWS; l++) {
    double g[kTaps], sum = 0;
    // A bell curve centred on tap 8, divided by its sum so that a row adds up to about 1024. With
    // the first sigma, 0.6, the centre tap becomes 680.
    for (uint32_t k = 0; k < kTaps; k++) sum += g[k] = std::exp(-(k - 8.0) * (k - 8.0) / (2 * kFlatSigma[l] * kFlatSigma[l]));
    for (uint32_t k = 0; k < kTaps; k++) v.flatFactorTable[l][k] = static_cast<uint32_t>(1024 * g[k] / sum + 0.5);
  }
  const uint8_t starts[LUMIC_WDR5_LEVEL_ROWS] = {3, 5, 7, 10};
  for (uint32_t r = 0; r < LUMIC_WDR5_LEVEL_ROWS; r++)
    for (uint32_t k = 0; k < kTaps; k++) {
      const int start = starts[r], shift = r == 3 ? 1 : 0;  // row 3 holds its first value twice
      // Each row counts down by one per tap and stays at 0 once it gets there: row 0 is 3, 2, 1,
      // 0, 0 and row 3 is 10, 10, 9, 8. Tap 0 is handled apart because the added shift would make
      // it 11 in row 3.
      const int value = k == 0 ? start : start - static_cast<int>(k) + shift;
      v.flatLevelTable[r][k] = static_cast<uint8_t>(std::max(value, 0));
    }
  for (uint32_t f = 0; f < kFlags; f++) c.curveDirty[f] = 1;
}

// ---- Sub-block write and read-back steps ----

using StrengthCfg = CamDeviceWdrStrengthConfig_t;
using LtmWeightCfg = CamDeviceWdrLtmWeightConfig_t;
using LtmCfg = CamDeviceWdrLtmConfig_t;
using GtmWeightCfg = CamDeviceWdrGtmWeightConfig_t;
using ManualGtmCfg = AWdr52ManualGtmConfig_t;
using DegammaCfg = CamDeviceWdrDegammaConfig_t;
using GainCfg = CamDeviceWdrGainLimitationConfig_t;
using DefringeCfg = CamDeviceWdrDefringeConfig_t;
using SatCfg = CamDeviceWdrSaturationAdjustmentConfig_t;
using HaloCfg = CamDeviceWdrHaloColorFadingConfig_t;
using HighLightCfg = CamDeviceWdrHighLightConfig_t;
using DampCfg = CamDeviceWdrDampConfig_t;
using ColorCfg = CamDeviceWdrColorWeightConfig_t;

// Writes the smoothed strengths back into r, so r must be a record that may change: a copy in
// manual mode, currentConfig itself in auto mode. There calculateParam() sets both values afresh
// before each write, so a smoothed value is not smoothed twice.
RESULT setStrength(Ctx &c, StrengthCfg &r) {
  const char *fn = "AWdr52StrengthSetCurrentConfig";
  if (r.strength > 128) return outOfRange(fn, "strength", r.strength);
  if (r.highStrength > 128) return outOfRange(fn, "highStrength", r.highStrength);
  if (r.lowStrength > 256) return outOfRange(fn, "lowStrength", r.lowStrength);
  // The first write takes the values as they are; mixing with a start value that was never set
  // would make the strength creep up over several frames.
  if (c.strengthFirstWrite) {
    c.highStrengthSmooth = r.highStrength, c.lowStrengthSmooth = r.lowStrength;
    c.strengthFirstWrite = 0;
  } else if (c.mode == AUTO_MODE) {
    // One fifth of the new value and four fifths of the old: a step from 100 to 50 gives 90, then
    // 82. The 0.5 rounds to nearest, and min() keeps the result inside the limits checked above.
    const float k = 1.0f - 0.8f;
    c.highStrengthSmooth = static_cast<float>(r.highStrength) * k + c.highStrengthSmooth * 0.8f;
    c.lowStrengthSmooth = static_cast<float>(r.lowStrength) * k + c.lowStrengthSmooth * 0.8f;
    r.highStrength = tuning::toUnsigned<uint8_t>(std::min(c.highStrengthSmooth + 0.5f, 128.0f));
    r.lowStrength = tuning::toUnsigned<uint16_t>(std::min(c.lowStrengthSmooth + 0.5f, 256.0f));
  } else {
    // Keeps the smoothed state level with the direct values, so a later change to auto mode starts
    // from what the block is using.
    c.highStrengthSmooth = r.highStrength, c.lowStrengthSmooth = r.lowStrength;
  }
  // Strength is in bits 0 to 7 and highStrength in 8 to 15; lowStrength starts at bit 16 and needs
  // nine bits, as 256 is allowed.
  const uint32_t word = r.strength | uint32_t{r.highStrength} << 8 | uint32_t{r.lowStrength} << 16;
  if (const RESULT rc = LumicIspWdr5SetStrengthConfig(c.hLumic, word)) return failed(fn, "LumicIspWdr5SetStrengthConfig", rc);
  c.currentConfig.strengthCfg = r;
  return RET_SUCCESS;
}
RESULT getStrength(Ctx &c, StrengthCfg &out) {
  LumicIspWdr5Strength_t s = {};
  if (const RESULT rc = LumicIspWdr5GetStrengthConfig(c.hLumic, &s))
    return failed("AWdr52StrengthGetCurrentConfig", "LumicIspWdr5GetStrengthConfig", rc);
  out = {s.strength, s.highStrength, s.lowStrength};
  return RET_SUCCESS;
}

// Has to run before setLtm(), which reads entropyEnable from currentConfig to decide whether to
// build the entropy curve. A luma threshold of 0 is refused because it is a divisor below.
RESULT setLtmWeight(Ctx &c, LtmWeightCfg &r) {
  const char *fn = "AWdrv52LtmWeightSetCurrentConfig";
  if (r.contrast < -1023 || r.contrast > 1023) return outOfRange(fn, "contrast", r.contrast);
  if (r.entropyBase > 1023) return outOfRange(fn, "entropyBase", r.entropyBase);
  if (r.entropySlope > 1023) return outOfRange(fn, "entropySlope", r.entropySlope);
  if (r.wdrLumaThr == 0 || r.wdrLumaThr > 1023) return outOfRange(fn, "wdrLumaThr", r.wdrLumaThr);
  uint16_t second = r.entropyBase;
  // With entropy off the whole curve becomes one constant, the base relative to the luma threshold
  // in sixteenths: base 256 and threshold 512 give 8. The second value of the slope call then
  // carries the threshold instead of the base.
  if (camdev_word(r.entropyEnable) == BOOL_FALSE) {
    const uint32_t v = static_cast<uint32_t>(static_cast<float>(r.entropyBase) / static_cast<float>(r.wdrLumaThr) * 16.0f);
    for (uint32_t &p : c.curves.entropyCurve) p = v;
    mark(c, {kEntropy});
    second = r.wdrLumaThr;
  }
  if (const RESULT rc = updated(fn, kEntropyWriter, c)) return rc;
  if (const RESULT rc = LumicIspWdr5SetEntropySlope(c.hLumic, r.entropySlope, second))
    return failed(fn, "LumicIspWdr5SetEntropySlope", rc);
  if (const RESULT rc = LumicIspWdr5SetContrast(c.hLumic, r.contrast)) return failed(fn, "LumicIspWdr5SetContrast", rc);
  c.currentConfig.ltmWeightCfg = r;
  return RET_SUCCESS;
}
RESULT getLtmWeight(Ctx &c, LtmWeightCfg &out) {
  const char *fn = "AWdrv52LtmWeightGetCurrentConfig";
  uint16_t slope = 0, second = 0;
  int16_t contrast = 0;
  if (const RESULT rc = LumicIspWdr5GetEntropySlope(c.hLumic, &slope, &second))
    return failed(fn, "LumicIspWdr5GetEntropySlope", rc);
  if (const RESULT rc = LumicIspWdr5GetContrast(c.hLumic, &contrast)) return failed(fn, "LumicIspWdr5GetContrast", rc);
  // The driver's second word means the base or the luma threshold depending on entropyEnable, so
  // with entropy off the base comes from the module's copy.
  const LtmWeightCfg &cur = c.currentConfig.ltmWeightCfg;
  out = {contrast, cur.entropyEnable, camdev_word(cur.entropyEnable) == BOOL_FALSE ? cur.entropyBase : second, slope, cur.wdrLumaThr};
  return RET_SUCCESS;
}

// Checks the whole record before touching a curve, then rebuilds the axis and all that hangs on
// it. Since rebuild() also resets the log and de-gamma curves, the manual GTM and de-gamma steps
// must come after this one.
RESULT setLtm(Ctx &c, LtmCfg &r) {
  const char *fn = "AWdrv52LtmSetCurrentConfig";
  const char *check = "AWdrv52LtmConfigRangeCheck";
  RESULT rc = RET_SUCCESS;
  if (r.flatLevel > 15)
    rc = outOfRange(check, "flatLevel", r.flatLevel);
  else if (r.darkAttentionLevel > 14)
    rc = outOfRange(check, "darkAttentionLevel", r.darkAttentionLevel);
  // The result code in both loop conditions ends the search at the first entry above 15, so one
  // message is traced.
  for (uint32_t i = 0; rc == RET_SUCCESS && i < LUMIC_WDR5_LEVEL_ROWS; i++)
    for (uint32_t j = 0; rc == RET_SUCCESS && j < kTaps; j++)
      if (r.flatLevelInc[i][j] > 15) {
        trace(0, tr.error, "%s Wdr52 flatLevelInc Out Of Range, flatLevelInc[%d][%d]: %d\n", check, i, j,
              r.flatLevelInc[i][j]);
        rc = RET_OUT_OF_RANGE;
      }
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s AWdrv52LtmConfigRangeCheck failed:%d\n", fn, rc);
    return rc;
  }
  int32_t t[kN];
  shiftFor(r.darkAttentionLevel, t);
  // Taken from currentConfig, not from r: it belongs to the LTM weight record, which
  // setLtmWeight() stored just before.
  const bool entropy = camdev_word(c.currentConfig.ltmWeightCfg.entropyEnable) == BOOL_TRUE;
  rebuild(c, t, entropy);
  // The flags go up even if the axis did not change, so each LTM write sends these tables again.
  mark(c, {kFlatFactor, kShift, kHist, kShiftHigh, kGammaPre, kGammaDown, kDistance, kDifference, kDegamma});
  if (entropy) mark(c, {kEntropy});
  std::memcpy(c.curves.flatLevelTable, r.flatLevelInc, sizeof c.curves.flatLevelTable);
  mark(c, {kFlatLevel});
  if ((rc = updated(fn, kDegammaWriter, c)) || (rc = updated(fn, kLtmWriter, c)) || (rc = updated(fn, kEntropyWriter, c)))
    return rc;
  if ((rc = LumicIspWdr5SetLocalFlatMode(c.hLumic, camdev_word(r.flatMode) != BOOL_FALSE ? 1 : 0)))
    return failed(fn, "LumicIspWdr5SetLocalFlatMode", rc);
  if ((rc = LumicIspWdr5SetLocalFlatLevel(c.hLumic, r.flatLevel))) return failed(fn, "LumicIspWdr5SetLocalFlatLevel", rc);
  c.currentConfig.ltmCfg = r;
  return RET_SUCCESS;
}
RESULT getLtm(Ctx &c, LtmCfg &out) {
  const char *fn = "AWdrv52LtmGetCurrentConfig";
  uint16_t mode = 0, level = 0;
  uint8_t inc[LUMIC_WDR5_LEVEL_ROWS][kTaps];
  RESULT rc;
  if ((rc = LumicIspWdr5GetLocalFlatMode(c.hLumic, &mode))) return failed(fn, "LumicIspWdr5GetLocalFlatMode", rc);
  if ((rc = LumicIspWdr5GetLocalFlatLevel(c.hLumic, &level))) return failed(fn, "LumicIspWdr5GetLocalFlatLevel", rc);
  if ((rc = LumicIspWdr5GetFlatLevel(c.hLumic, inc))) return failed(fn, "LumicIspWdr5GetFlatLevel", rc);
  out.flatMode = mode != 0 ? BOOL_TRUE : BOOL_FALSE;
  out.flatLevel = static_cast<uint8_t>(level);
  std::memcpy(out.flatLevelInc, inc, sizeof inc);
  // The level shows in the driver only as the finished shift table, so the module's copy is
  // returned.
  out.darkAttentionLevel = c.currentConfig.ltmCfg.darkAttentionLevel;
  return RET_SUCCESS;
}

// Keeps no copy in currentConfig, since getGtmWeight() reads the weight back from the driver.
RESULT setGtmWeight(Ctx &c, GtmWeightCfg &r) {
  const char *fn = "AWdrv52GtmWeightSetCurrentConfig";
  if (r.fixedWeight > 1023) return outOfRange(fn, "fixedWeight", r.fixedWeight);
  if (const RESULT rc = LumicIspWdr5SetGlobalFixedWeight(c.hLumic, r.fixedWeight))
    return failed(fn, "LumicIspWdr5SetGlobalFixedWeight", rc);
  return RET_SUCCESS;
}
RESULT getGtmWeight(Ctx &c, GtmWeightCfg &out) {
  if (const RESULT rc = LumicIspWdr5GetGlobalFixedWeight(c.hLumic, &out.fixedWeight))
    return failed("AWdrv52GtmWeightGetCurrentConfig", "LumicIspWdr5GetGlobalFixedWeight", rc);
  return RET_SUCCESS;
}

RESULT setFlatGlobal(Ctx &c, uint8_t &v) {
  const char *fn = "AWdrv52AutoGtmSetCurrentConfig";
  if (v > 15) return outOfRange(fn, "flatLevelGlobal", v);
  if (const RESULT rc = LumicIspWdr5SetGlobalFlatLevel(c.hLumic, v)) return failed(fn, "LumicIspWdr5SetGlobalFlatLevel", rc);
  c.currentConfig.flatLevelGlobal = v;
  return RET_SUCCESS;
}
RESULT getFlatGlobal(Ctx &c, uint8_t &out) {
  uint16_t v = 0;
  if (const RESULT rc = LumicIspWdr5GetGlobalFlatLevel(c.hLumic, &v))
    return failed("AWdrv52AutoGtmGetCurrentConfig", "LumicIspWdr5GetGlobalFlatLevel", rc);
  out = static_cast<uint8_t>(v);
  return RET_SUCCESS;
}

// The Bayer ratio: from the stitching sensors when stitching is on, else 1; a ratio below 1
// is taken as its inverse.
RESULT ratioCal(Ctx &c, uint32_t &r) {
  const char *fn = "wdr5RatioCal";
  uint32_t on = 0, type = 0, ls = 0, vs = 0;
  if (const RESULT rc = LumicIspStitchingIsEnabled(c.hLumic, &on)) {
    trace(0, tr.error, "%s LumicIspStitchingIsEnabled failed:%d\n", fn, rc);
    return rc;
  }
  // Without stitching the ratio is 1, whatever the caller put into r.
  if (on == 0) {
    r = 1;
    return RET_SUCCESS;
  }
  RESULT rc;
  if ((rc = LumicIspStitchingGetSensorType(c.hLumic, &type)) || (rc = LumicIspStitchingGetLSRatio(c.hLumic, &ls)) ||
      (rc = LumicIspStitchingGetVSRatio(c.hLumic, &vs))) {
    trace(0, tr.error, "%s stitching query failed:%d\n", fn, rc);
    return rc;
  }
  // The low half of one word counts in 1/4096 and the high half of the other in 1/16. For type 8,
  // a low half of 2048 is 0.5 and a high half of 32 is 2, so r becomes 4. If l is 0 the caller's
  // value stays, which avoids a division by zero.
  const double l = (ls & 0xffff) / 4096.0, v = (vs >> 16) / 16.0;
  switch (type) {
    case 8: r = l > 0 ? limitTo(v / l, 0xffffffffu) : r; return RET_SUCCESS;
    case 9: return RET_SUCCESS;
    case 10: r = l > 0 ? limitTo(1 / l, 0xffffffffu) : r; return RET_SUCCESS;
    default:  // type 7's per-sensor factor is not known here
      trace(0, tr.error, "%s stitching_mode out of range \n", fn);
      return RET_OUT_OF_RANGE;
  }
}

// Checks the user curve's limits for each curve selection, not just the one that uses it, so a bad
// stored curve also refuses a write with the other selections.
RESULT manualGtmCheck(Ctx &c, const ManualGtmCfg &r) {
  const char *fn = "AWdrv52ManualGtmParmRangeCheck";
  if (r.wdrCurveSelect > 3) return outOfRange(fn, "wdrCurveSelect", r.wdrCurveSelect);
  if (r.logWeight > 10) return outOfRange(fn, "logWeight", r.logWeight);
  if (!inF(r.logAnchorXLog, 0, 20)) return outOfRange(fn, "logAnchorXLog", r.logAnchorXLog);
  if (r.logAnchorSlope > 4096) return outOfRange(fn, "logAnchorSlope", r.logAnchorSlope);
  // The separate test for above 0 is needed because inF() has a small allowance at the ends and
  // the ratio is inverted later.
  if (!(r.ratioActual > 0.0f) || !inF(r.ratioActual, 0, 2)) return outOfRange(fn, "ratioActual", r.ratioActual);
  if (!inF(r.curve2Thr, 0, 1)) return outOfRange(fn, "curve2Thr", r.curve2Thr);
  if (!inF(r.curve2Losat, 0, 1)) return outOfRange(fn, "curve2Losat", r.curve2Losat);
  if (!inF(r.curve2Lofactor, 0, 2.2f)) return outOfRange(fn, "curve2Lofactor", r.curve2Lofactor);
  if (!inF(r.curve2Hifactor, 0, 2.2f)) return outOfRange(fn, "curve2Hifactor", r.curve2Hifactor);
  const CamDeviceWdrGammaUpConfig_t &u = c.gammaUpConfig;
  for (uint32_t i = 0; i < kN; i++) {
    if (u.gammaUpCurveX[i] > kTop) {
      trace(0, tr.error, "%s wdr52 gammaUpCurve Out Of Range, gammaUpCurve[%d]: %d\n", fn, i, u.gammaUpCurveX[i]);
      return RET_OUT_OF_RANGE;
    }
    if (u.gammaUpCurveY[i] > kTop) {
      trace(0, tr.error, "%s wdr52 gammaUpCurve Out Of Range, gammaUpCurveY[%d]: %d\n", fn, i, u.gammaUpCurveY[i]);
      return RET_OUT_OF_RANGE;
    }
  }
  // The user curve is interpolated between its points: they must rise in X and not fall in Y.
  if (r.wdrCurveSelect == 3)
    for (uint32_t i = 1; i < kN; i++)
      if (u.gammaUpCurveX[i] <= u.gammaUpCurveX[i - 1] || u.gammaUpCurveY[i] < u.gammaUpCurveY[i - 1]) {
        trace(0, tr.error, "%s wdr52 gammaUpCurve not increasing at [%d]\n", fn, i);
        return RET_OUT_OF_RANGE;
      }
  return RET_SUCCESS;
}

// Computes the curve at the points of the histogram axis: first the log curve, then a blend of it
// with the axis, which selections 2 and 3 replace completely. The ratio must be at least 1,
// because it divides below.
void buildGammaUp(Ctx &c, const ManualGtmCfg &r, uint32_t ratio) {
  Curves &v = c.curves;
  const uint32_t *x = v.histCurve;
  const uint32_t anchor = pow2Limit(tuning::clampTo(r.logAnchorXLog, 0, 20), kTop);
  uint32_t yl = 0;
  double ll = 0;
  for (uint32_t k = 0; k < kN; k++) {
    // Up to the anchor the curve is a straight line through 0. The slope limit of 4096 keeps the
    // product inside 32 bits: 1048575 * 4096 is 4294963200.
    if (x[k] <= anchor) {
      v.logCurve[k] = std::min(x[k] * uint32_t{r.logAnchorSlope}, kTop);
      // Remembers the last point of the line as the start of the logarithmic part, so the two join
      // there. An x of 0 has no logarithm and leaves ll alone.
      yl = v.logCurve[k];
      if (x[k] != 0) ll = std::log2(static_cast<double>(x[k]));
    } else {
      // Goes from the point (ll, yl) to (20, kTop), linear in log2 of x. The divisor cannot be 0,
      // as ll comes from an axis value below 2^20.
      v.logCurve[k] = limitTo((std::log2(static_cast<double>(x[k])) - ll) * (kTop - yl) / (20.0 - ll) + yl, kTop);
    }
  }
  const uint32_t w = r.logWeight;
  // Selection 0 with no log weight means the built-in curve. Other selections with weight 0 go
  // through the blend, which then gives the axis itself, a straight line.
  if (r.wdrCurveSelect == 0 && w == 0) {
    std::memcpy(v.gammaUpCurve, kGammaUpDefault, sizeof v.gammaUpCurve);
  } else {
    for (uint32_t k = 0; k < kN; k++) {
      // The weight counts in tenths: with 3, the result is 0.3 of the log curve plus 0.7 of the
      // axis. Values above 1048574 are set to the top.
      const double g = (v.logCurve[k] * w) * 0.1 + ((10 - w) * x[k]) * 0.1;
      v.gammaUpCurve[k] = g > 1048574 ? kTop : static_cast<uint32_t>(static_cast<int32_t>(g));
    }
  }
  if (r.wdrCurveSelect == 2) {
    // Black level and knee both shrink with the ratio: at ratio 4 the curve stays 0 up to 64, and
    // a curve2Thr of 0.5 puts the knee at 131072.
    const uint32_t lo = 256 / ratio;
    const float thr = static_cast<float>(static_cast<uint32_t>(tuning::clampTo(r.curve2Thr, 0, 1) * 1048576.0f / ratio));
    const float s = static_cast<float>(static_cast<int32_t>(tuning::clampTo(r.curve2Losat, 0, 1) * 1048576.0f));
    const float span = kTop - s;
    const double lof = tuning::clampTo(r.curve2Lofactor, 0, 2.2f), hif = tuning::clampTo(r.curve2Hifactor, 0, 2.2f);
    // Two power segments that meet at height s on the knee and end at kTop. No divisor is 0: the
    // middle branch needs an x above lo and not above thr, the last one an x above thr, so in each
    // case the segment has a width.
    for (uint32_t k = 0; k < kN; k++) {
      const double xv = x[k];
      double g;
      if (xv <= lo)
        g = 0;
      else if (xv <= thr)
        g = s - s * std::pow((thr - xv) / (thr - lo), lof);
      else
        g = s + std::pow((xv - thr) / (kTop - thr), hif) * span;
      v.gammaUpCurve[k] = limitTo(g, kTop);
    }
  } else if (r.wdrCurveSelect == 3) {
    const CamDeviceWdrGammaUpConfig_t &u = c.gammaUpConfig;
    for (uint32_t k = 0; k < kN; k++) {
      // Finds the first user point at or beyond x, capped at the last one. The line then runs from
      // point m-1 to m: between (0, 0) and (16384, 32768), an x of 8192 gives 16384. Outside the
      // user's range the end values hold.
      uint32_t m = 1;
      while (m < kN - 1 && x[k] > u.gammaUpCurveX[m]) m++;
      double g;
      if (x[k] <= u.gammaUpCurveX[0])
        g = u.gammaUpCurveY[0];
      else if (x[k] > u.gammaUpCurveX[kN - 1])
        g = u.gammaUpCurveY[kN - 1];
      else
        g = static_cast<double>(u.gammaUpCurveY[m] - u.gammaUpCurveY[m - 1]) / (u.gammaUpCurveX[m] - u.gammaUpCurveX[m - 1]) *
                (x[k] - u.gammaUpCurveX[m - 1]) +
            u.gammaUpCurveY[m - 1];
      v.gammaUpCurve[k] = limitTo(g, kTop);
    }
  }
  mark(c, {kGammaUp});
}

// Depends on the axis left by setLtm(). The record and the user curve are stored as current only
// after the ratio and the curve have both been accepted.
RESULT setManualGtm(Ctx &c, ManualGtmCfg &r) {
  const char *fn = "AWdrv52ManualGtmSetCurrentConfig";
  if (const RESULT rc = manualGtmCheck(c, r)) return failed(fn, "AWdrv52ManualGtmParmRangeCheck", rc);
  uint32_t ratio = static_cast<uint32_t>(r.ratioActual);
  if (const RESULT rc = ratioCal(c, ratio)) return failed(fn, "wdr5RatioCal", rc);
  // A ratio below 1 was cut to 0 by the cast above; its inverse is used instead and overrides the
  // stitching result, so 0.25 gives 4. The line after it covers the remaining way to reach 0,
  // which would otherwise divide by zero in buildGammaUp().
  if (r.ratioActual < 1.0f) ratio = limitTo(1.0f / r.ratioActual, 0xffffffffu);
  if (ratio == 0) ratio = 1;
  buildGammaUp(c, r, ratio);
  if (const RESULT rc = LumicIspWdr5SetBayerRatio(c.hLumic, static_cast<uint16_t>(ratio)))
    return failed(fn, "LumicIspWdr5SetBayerRatio", rc);
  if (const RESULT rc = updated(fn, kGammaUpWriter, c)) return rc;
  c.currentConfig.manualGtmCfg = r;
  // Snapshot for the status call, which therefore shows the curve in force at the last successful
  // write and not one set since.
  c.gammaUpStatus = c.gammaUpConfig;
  return RET_SUCCESS;
}

// A table the driver holds compared with the module's copy.
RESULT same(Ctx &c, RESULT (*get)(LumicDrvHandle_t, Table *), const uint32_t *mine, const char *fn, const char *getName,
            const char *unequal) {
  Table t = {};
  if (const RESULT rc = get(c.hLumic, &t)) {
    trace(0, tr.error, "%s %s failed:%d\n", fn, getName, rc);
    return rc;
  }
  // A byte comparison of the whole table; a single different entry makes the read-back return
  // RET_WRONG_CONFIG.
  if (std::memcmp(t.v, mine, sizeof t.v) != 0) {
    trace(0, tr.error, "%s %s\n", fn, unequal);
    return RET_WRONG_CONFIG;
  }
  return RET_SUCCESS;
}

// The parameters cannot be recovered from a finished curve. The read-back proves that the driver
// still holds the module's table and then returns the record it was made from; the de-gamma, gain,
// defringe and saturation readers work the same way.
RESULT getManualGtm(Ctx &c, ManualGtmCfg &out) {
  if (const RESULT rc = same(c, LumicIspWdr5GetGammaUp, c.curves.gammaUpCurve, "AWdrv52ManualGtmGetCurrentConfig",
                             "LumicIspWdr5GetGammaUp", "LumicIspWdr5GetGammaUp unequal to pWdr52Ctx->gammaUpCurve"))
    return rc;
  out = c.currentConfig.manualGtmCfg;
  return RET_SUCCESS;
}

// Raises the axis, scaled to 0..1, to the given power and scales it to 16 bits. An exponent of 2
// turns the middle of the axis into 16383; an exponent of 0 gives 65535 everywhere.
RESULT setDegamma(Ctx &c, DegammaCfg &r) {
  const char *fn = "AWdrv52DegammaSetCurrentConfig";
  if (!inF(r.degamma, 0, 3)) return outOfRange(fn, "degamma", r.degamma);
  const double e = tuning::clampTo(r.degamma, 0, 3);
  for (uint32_t k = 0; k < kN; k++)
    c.curves.degammaCurve[k] = limitTo(std::pow(c.curves.histCurve[k] / static_cast<double>(kTop), e) * 65535, 65535);
  mark(c, {kDegamma});
  if (const RESULT rc = updated(fn, kDegammaWriter, c)) return rc;
  c.currentConfig.degammaCfg = r;
  return RET_SUCCESS;
}
RESULT getDegamma(Ctx &c, DegammaCfg &out) {
  if (const RESULT rc = same(c, LumicIspWdr5GetDeGamma, c.curves.degammaCurve, "AWdrv52DegammaGetCurrentConfig",
                             "LumicIspWdr5GetDeGamma", "LumicIspWdr5GetDeGamma unequal to pWdr52Ctx->degammaCurve"))
    return rc;
  out = c.currentConfig.degammaCfg;
  return RET_SUCCESS;
}

RESULT setGain(Ctx &c, GainCfg &r) {
  const char *fn = "AWdrv52GainLimitationSetCurrentConfig";
  if (!inD(r.maxGain, 0, 4096)) return outOfRange(fn, "maxGain", r.maxGain);
  if (!inD(r.minGain, 0, 4096)) return outOfRange(fn, "minGain", r.minGain);
  auto curve = [&](double gain, uint32_t *out) {
    // The gain is cut to a whole number, so 2.9 acts as 2.
    const uint64_t g = static_cast<uint64_t>(std::clamp(gain, 0.0, 4096.0));
    // Axis times gain over 16, held at 65535: gain 1 is the axis in 16 bits, and gain 4 at x =
    // 1024 gives 256. The 64-bit factor makes the product 64-bit as well.
    for (uint32_t k = 0; k < kN; k++) out[k] = limitTo(static_cast<double>(c.curves.histCurve[k] * g) / 16, 65535);
  };
  curve(r.maxGain, c.curves.maxGainCurve);
  curve(r.minGain, c.curves.minGainCurve);
  mark(c, {kMaxGain, kMinGain});
  if (const RESULT rc = updated(fn, kGainWriter, c)) return rc;
  c.currentConfig.gainLimitationCfg = r;
  return RET_SUCCESS;
}
RESULT getGain(Ctx &c, GainCfg &out) {
  const char *fn = "AWdrv52GainLimitationGetCurrentConfig";
  RESULT rc;
  if ((rc = same(c, LumicIspWdr5GetMaxGain, c.curves.maxGainCurve, fn, "LumicIspWdr5GetMaxGain",
                 "LumicIspWdr5GetMaxGain unequal to pWdr52Ctx->maxGainCurve")) ||
      (rc = same(c, LumicIspWdr5GetMinGain, c.curves.minGainCurve, fn, "LumicIspWdr5GetMinGain",
                 "LumicIspWdr5GetMinGain unequal to pWdr52Ctx->minGainCurve")))
    return rc;
  out = c.currentConfig.gainLimitationCfg;
  return RET_SUCCESS;
}

RESULT setDefringe(Ctx &c, DefringeCfg &r) {
  const char *fn = "AWdrv52DefrigeSetCurrentConfig";
  RESULT rc = RET_SUCCESS;
  if (!inF(r.diffHigh, 0, 100))
    rc = outOfRange("AWdrv52DefrigConfigRangeCheck", "diffHigh", r.diffHigh);
  else if (!inF(r.diffLow, 0, 100))
    rc = outOfRange("AWdrv52DefrigConfigRangeCheck", "diffLow", r.diffLow);
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s AWdrv52DefrigConfigRangeCheck failed:%d\n", fn, rc);
    return rc;
  }
  // Maps 0..100 to axis units; 100 gives 1046200, just below the top of the axis.
  auto level = [](float d) { return limitTo(static_cast<int32_t>(tuning::clampTo(d, 0, 100) * 10462.0f), kTop); };
  const uint32_t hi = level(r.diffHigh), lo = level(r.diffLow);
  for (uint32_t k = 0; k < kN; k++) {
    const uint32_t x = c.curves.histCurve[k];
    // 0 below lo, a ramp up to hi, then 1023. With lo 10462 and hi 20924, an x of 15693 gives 512.
    // Equal limits make a hard step without dividing, because no x is then at or above lo and
    // still below hi; swapped limits give 0 throughout.
    c.curves.weightRawCurve[k] = lo > hi ? 0 : x < lo ? 0 : x < hi ? std::min<uint32_t>(((x - lo) << 10) / (hi - lo), 1023u) : 1023;
  }
  mark(c, {kWeightRaw});
  if ((rc = updated(fn, kDefringeWriter, c))) return rc;
  c.currentConfig.defringeCfg = r;
  return RET_SUCCESS;
}
RESULT getDefringe(Ctx &c, DefringeCfg &out) {
  if (const RESULT rc = same(c, LumicIspWdr5GetWeightRaw, c.curves.weightRawCurve, "AWdrv52DefrigeGetCurrentConfig",
                             "LumicIspWdr5GetWeightRaw", "LumicIspWdr5GetWeightRaw unequal to pWdr52Ctx->weightRawCurve"))
    return rc;
  out = c.currentConfig.defringeCfg;
  return RET_SUCCESS;
}

RESULT setSat(Ctx &c, SatCfg &r) {
  const char *fn = "AWdrv52SaturationAdjustmentSetCurrentConfig";
  if (!inF(r.satRange, 0, 1)) return outOfRange(fn, "satRange", r.satRange);
  if (r.satThrGainDown > 256) return outOfRange(fn, "satThrGainDown", r.satThrGainDown);
  if (r.satThrGainUp > 256) return outOfRange(fn, "satThrGainUp", r.satThrGainUp);
  const float range = tuning::clampTo(r.satRange, 0, 1);
  const uint32_t d = r.satThrGainDown, u = r.satThrGainUp;
  // 0 below the lower threshold, then a ramp, then satRange in 1/1024. With range 0.5 and
  // thresholds 64 and 192, the X point 128 gives 256. Testing the upper threshold first means the
  // division is reached only when u is greater than d.
  for (uint32_t i = 0; i < kSat; i++) {
    const uint32_t a = c.curves.satXCurve[i];
    uint32_t y = 0;
    if (a >= u)
      y = static_cast<uint32_t>(range * 1024.0f);
    else if (a >= d)
      y = static_cast<uint32_t>(static_cast<float>((a - d) << 10) * range / static_cast<float>(u - d));
    c.curves.satYCurve[i] = y > 1022 ? 1023 : y;
  }
  // Only Y changed, but the driver takes X, shift and Y in one call, so all three count as due.
  mark(c, {kSatX, kSatY, kSatShift});
  if (const RESULT rc = updated(fn, kSatWriter, c)) return rc;
  c.currentConfig.saturationAdjustmentCfg = r;
  return RET_SUCCESS;
}
RESULT getSat(Ctx &c, SatCfg &out) {
  const char *fn = "AWdrv52SaturationAdjustmentGetCurrentConfig";
  uint32_t x[kSat], s[kSat], y[kSat];
  if (const RESULT rc = LumicIspWdr5GetSat(c.hLumic, x, s, y)) return failed(fn, "LumicIspWdr5GetSat", rc);
  const struct {
    const uint32_t *read, *mine;
    const char *name;
  } k[] = {{x, c.curves.satXCurve, "satXCurve"}, {s, c.curves.satShiftCurve, "satShiftCurve"}, {y, c.curves.satYCurve, "satYCurve"}};
  // sizeof x serves all three comparisons because the three arrays have the same length and type.
  for (const auto &e : k)
    if (std::memcmp(e.read, e.mine, sizeof x) != 0) {
      trace(0, tr.error, "%s: LumicIspWdr5GetSat unequal to pWdr52Ctx->%s\n", fn, e.name);
      return RET_WRONG_CONFIG;
    }
  out = c.currentConfig.saturationAdjustmentCfg;
  return RET_SUCCESS;
}

// The six colour threshold arrays of a halo record, in the record's order.
const float (*thresholds(const HaloCfg &r, uint32_t colour))[4] {
  // The order has to match kColourNames and the row table in calculateParam(), which use the same
  // index. Returning a pointer to float[4] keeps the length in the type.
  const float(*const all[6])[4] = {&r.lightRedThrLog,    &r.lightGreenThrLog, &r.lightBlueThrLog,
                                   &r.lightYellowThrLog, &r.lightCyanThrLog,  &r.lightMagentaThrLog};
  return all[colour];
}
constexpr const char *kColourNames[6] = {"lightRedThrLog", "lightGreenThrLog", "lightBlueThrLog",
                                         "lightYellowThrLog", "lightCyanThrLog", "lightMagentaThrLog"};
// The driver's groups: red, yellow, green, cyan, blue, magenta.
constexpr uint32_t kGroupColour[6] = {0, 3, 1, 4, 2, 5};

void copyThresholds(HaloCfg &to, const HaloCfg &from) {
  // thresholds() only offers const access; the cast is legal since the target record itself is not
  // const.
  for (uint32_t k = 0; k < 6; k++) std::memcpy(const_cast<float *>(*thresholds(to, k)), *thresholds(from, k), sizeof(float[4]));
}

// 32768 over the distance, so 100 gives 327. A distance of 1 would give 32768, which no longer
// fits a signed 16-bit value and becomes 32767; an inverted pair wraps to a large distance and
// gives 0.
uint32_t lightSlope(uint8_t lo, uint8_t hi) {
  const uint16_t d = static_cast<uint16_t>(hi - lo);
  if (d == 0) return 0;
  const uint16_t q = static_cast<uint16_t>(32768u / d);
  return static_cast<int16_t>(q) < 0 ? 32767 : q;
}

RESULT setLightSat(Ctx &c, HaloCfg &r) {
  const char *fn = "AWdrv52HaloColorFadingSetCurrentConfig";
  HaloCfg &cur = c.currentConfig.haloColorFadingCfg;
  // In auto mode r is the current record itself, and memcpy must not be given overlapping memory.
  if (&cur != &r) copyThresholds(cur, r);
  const uint32_t slope = lightSlope(r.lightSatLothr, r.lightSatHithr);
  if (const RESULT rc = LumicIspWdr5SetLightSat(c.hLumic, r.lightSatLothr, slope)) return failed(fn, "LumicIspWdr5SetLightSat", rc);
  cur.lightSatLothr = r.lightSatLothr;
  cur.lightSatHithr = r.lightSatHithr;
  c.lightSatLothrApplied = r.lightSatLothr;
  c.lightSatSlopeApplied = slope;
  return RET_SUCCESS;
}

RESULT calculateHaloParams(Ctx *c, uint32_t *thr) {
  if (!c) return RET_WRONG_HANDLE;
  if (!thr) return RET_INVALID_PARM;
  // 2^20 over the distance: 1024 to 2048 gives 1024, and a distance of 1 is held at 1048575. Equal
  // thresholds give 0, and a falling pair wraps to a huge distance, which also gives 0.
  auto slope = [](uint32_t a, uint32_t b) { return a == b ? 0u : std::min((1u << 20) / (b - a), kTop); };
  for (uint32_t g = 0; g < 6; g++) {
    // Each colour group is six words: four thresholds, then the slope of the first pair and the
    // slope of the second.
    uint32_t *w = thr + 6 * g;
    w[4] = slope(w[0], w[1]);
    w[5] = slope(w[2], w[3]);
  }
  return RET_SUCCESS;
}

// The second write step of the halo record, run after setLightSat(). All 24 thresholds are checked
// before the first is converted, so the driver does not get part of a set.
RESULT setHaloThr(Ctx &c, HaloCfg &r) {
  const char *fn = "AWdrv52HaloColorFadingSetColorThrCurrentConfig";
  for (uint32_t i = 0; i < 4; i++)
    for (uint32_t k = 0; k < 6; k++) {
      const float v = (*thresholds(r, k))[i];
      if (!inF(v, 0, 20)) {
        trace(0, tr.error, "%s Wdr52 %s[i] Out Of Range, %s[%d]: %f\n", "AWdrv52SetColorThrRangeCheck", kColourNames[k],
              kColourNames[k], i, static_cast<double>(v));
        return failed(fn, "AWdrv52SetColorThrRangeCheck", RET_OUT_OF_RANGE);
      }
    }
  uint32_t thr[kHalo] = {};
  // Reorders from the record's colours to the driver's groups: group 1 is yellow, which is index 3
  // in the record.
  for (uint32_t g = 0; g < 6; g++)
    for (uint32_t i = 0; i < 4; i++) thr[6 * g + i] = pow2Limit((*thresholds(r, kGroupColour[g]))[i], kTop);
  if (const RESULT rc = calculateHaloParams(&c, thr)) return failed(fn, "AWdrv52HaloColorFadingCalculateParams", rc);
  if (const RESULT rc = LumicIspWdr5SetHaloColorThr(c.hLumic, thr)) return failed(fn, "LumicIspWdr5SetHaloColorThr", rc);
  std::memcpy(c.lumicIspWdr5HaloColorThr, thr, sizeof thr);
  return RET_SUCCESS;
}

RESULT getHalo(Ctx &c, HaloCfg &out) {
  const char *fn = "AWdrv52HaloColorFadingGetCurrentConfig";
  uint8_t lo = 0;
  uint32_t slope = 0, thr[kHalo] = {};
  if (const RESULT rc = LumicIspWdr5GetLightSat(c.hLumic, &lo, &slope)) return failed(fn, "LumicIspWdr5GetLightSat", rc);
  // Compared with the values sent, because the driver returns a slope and the record has a high
  // threshold.
  if (lo != c.lightSatLothrApplied || slope != c.lightSatSlopeApplied) {
    trace(0, tr.error, "%s: LumicIspWdr5GetLightSat unequal to lightSatLothr\n", fn);
    return RET_WRONG_CONFIG;
  }
  if (const RESULT rc = LumicIspWdr5GetHaloColorThr(c.hLumic, thr)) return failed(fn, "LumicIspWdr5GetHaloColorThr", rc);
  if (std::memcmp(thr, c.lumicIspWdr5HaloColorThr, sizeof thr) != 0) {
    trace(0, tr.error, "%s: LumicIspWdr5GetHaloColorThr not equals to pWdr52Ctx->lumicIspWdr5HaloColorThr\n", fn);
    return RET_WRONG_CONFIG;
  }
  out = c.currentConfig.haloColorFadingCfg;
  return RET_SUCCESS;
}

RESULT setHighLight(Ctx &c, HighLightCfg &r) {
  const char *fn = "AWdrv52HighLightSetCurrentConfig";
  if (!inF(r.hlcBaseLog, 0, 19)) return outOfRange(fn, "hlcBaseLog", r.hlcBaseLog);
  // The limit is 2^19 - 1, so the top of the allowed range still fits 19 bits.
  const uint32_t base = pow2Limit(tuning::clampTo(r.hlcBaseLog, 0, 19), 524287);
  if (const RESULT rc = LumicIspWdr5SetHlc(c.hLumic, 1, base, r.hlcSlope)) return failed(fn, "LumicIspWdr5SetHlc", rc);
  c.hlcBase = base;
  c.currentConfig.highLightCfg = r;
  return RET_SUCCESS;
}
RESULT getHighLight(Ctx &c, HighLightCfg &out) {
  const char *fn = "AWdrv52HighLightGetCurrentConfig";
  uint8_t on = 0, slope = 0;
  uint32_t base = 0;
  if (const RESULT rc = LumicIspWdr5GetHlc(c.hLumic, &on, &base, &slope)) return failed(fn, "LumicIspWdr5GetHlc", rc);
  // The base is compared in driver units; converting it back to a logarithm would lose precision
  // and could report a difference that does not exist.
  if (base != c.hlcBase) {
    trace(0, tr.error, "%s: LumicIspWdr5GetHlc unequal to pWdr52Ctx->hlcBase\n", fn);
    return RET_WRONG_CONFIG;
  }
  if (slope != c.currentConfig.highLightCfg.hlcSlope) {
    trace(0, tr.error, "%s: LumicIspWdr5GetHlc unequal to pWdr52Ctx->hlcSlope\n", fn);
    return RET_WRONG_CONFIG;
  }
  out = c.currentConfig.highLightCfg;
  return RET_SUCCESS;
}

uint32_t dampSlope(uint32_t lo, uint32_t hi) {
  if (hi == lo) return 0;
  const uint32_t span = hi - lo;  // a falling pair wraps and gives 0
  // Division rounded to nearest by adding half the span first: a span of 1000 gives 1049. Spans of
  // 16 or less would exceed 16 bits and are held at 65535.
  return std::min<uint32_t>(((span >> 1) + (1u << 20)) / span, 65535u);
}

RESULT setDamp(Ctx &c, DampCfg &r) {
  const char *fn = "AWdrv52DampSetCurrentConfig";
  const char *check = "AWdrv52DampConfigRangeCheck";
  RESULT rc = RET_SUCCESS;
  const struct {
    const char *name;
    uint8_t v, top;
  } bytes[] = {{"dampMode", r.dampMode, 1},           {"dampCurveCoef", r.dampCurveCoef, 127},
               {"dampCurveMax", r.dampCurveMax, 127}, {"dampCurveMin", r.dampCurveMin, 127},
               {"dampAvgCoef", r.dampAvgCoef, 127},   {"dampAvgMax", r.dampAvgMax, 127},
               {"dampAvgMin", r.dampAvgMin, 127},     {"dampCoefDecLimit", r.dampCoefDecLimit, 127},
               {"dampCoefIncLimit", r.dampCoefIncLimit, 127}, {"dampFilterSize", r.dampFilterSize, 16}};
  // The result test inside the loop makes the first bad field the one reported, and the two
  // logarithmic limits after it are skipped as well.
  for (const auto &b : bytes)
    if (rc == RET_SUCCESS && b.v > b.top) rc = outOfRange(check, b.name, b.v);
  if (rc == RET_SUCCESS && !inF(r.dampHithrLog, 0, 20)) rc = outOfRange(check, "dampHithrLog", r.dampHithrLog);
  if (rc == RET_SUCCESS && !inF(r.dampLothrLog, 0, 20)) rc = outOfRange(check, "dampLothrLog", r.dampLothrLog);
  if (rc != RET_SUCCESS) return failed(fn, "AWdrv52DampConfigRangeCheck", rc);
  const uint32_t lo = pow2Limit(tuning::clampTo(r.dampLothrLog, 0, 20), kTop);
  const uint32_t hi = pow2Limit(tuning::clampTo(r.dampHithrLog, 0, 20), kTop);
  LumicIspWdr5Damp_t d = {};
  d.dampMode = r.dampMode, d.dampFilterSize = r.dampFilterSize, d.dampCurveCoef = r.dampCurveCoef;
  d.dampAvgCoef = r.dampAvgCoef, d.dampCoefIncLimit = r.dampCoefIncLimit, d.dampLothr = lo;
  d.dampCoefDecLimit = r.dampCoefDecLimit, d.dampSlope = static_cast<uint16_t>(dampSlope(lo, hi));
  d.dampAvgMin = r.dampAvgMin, d.dampAvgMax = r.dampAvgMax, d.dampCurveMin = r.dampCurveMin, d.dampCurveMax = r.dampCurveMax;
  // The packing is by hand and must agree with the fields getDamp() reads. The uint32_t casts,
  // here and on the slope in the next word, keep high bits from being shifted into the sign bit of
  // int.
  const uint32_t w0 = d.dampMode | d.dampFilterSize << 8 | d.dampCurveCoef << 16 | uint32_t{d.dampAvgCoef} << 24;
  const uint32_t w3 = d.dampCoefDecLimit | uint32_t{d.dampSlope} << 16;
  const uint32_t w4 = d.dampAvgMin | d.dampAvgMax << 8 | d.dampCurveMin << 16 | uint32_t{d.dampCurveMax} << 24;
  if ((rc = LumicIspWdr5SetDampConfig(c.hLumic, w0, d.dampCoefIncLimit, lo, w3, w4)))
    return failed(fn, "LumicIspWdr5SetDampConfig", rc);
  // The converted record is kept, so getDamp() can compare slope and threshold in driver units.
  c.lumicIspWdr5Damp = d;
  c.currentConfig.dampCfg = r;
  return RET_SUCCESS;
}
RESULT getDamp(Ctx &c, DampCfg &out) {
  const char *fn = "AWdrv52DampGetCurrentConfig";
  LumicIspWdr5Damp_t d = {};
  if (const RESULT rc = LumicIspWdr5GetDampConfig(c.hLumic, &d)) return failed(fn, "LumicIspWdr5GetDampConfig", rc);
  const LumicIspWdr5Damp_t &m = c.lumicIspWdr5Damp;
  // Field by field, as a byte comparison would also look at any padding in the struct.
  if (d.dampMode != m.dampMode || d.dampFilterSize != m.dampFilterSize || d.dampCurveCoef != m.dampCurveCoef ||
      d.dampAvgCoef != m.dampAvgCoef || d.dampCoefIncLimit != m.dampCoefIncLimit || d.dampLothr != m.dampLothr ||
      d.dampCoefDecLimit != m.dampCoefDecLimit || d.dampSlope != m.dampSlope || d.dampAvgMin != m.dampAvgMin ||
      d.dampAvgMax != m.dampAvgMax || d.dampCurveMin != m.dampCurveMin || d.dampCurveMax != m.dampCurveMax) {
    trace(0, tr.error, "%s: LumicIspWdr5GetDampConfig unequal to pWdr52Ctx->lumicIspWdr5Damp\n", fn);
    return RET_WRONG_CONFIG;
  }
  out = c.currentConfig.dampCfg;
  return RET_SUCCESS;
}

RESULT setColour(Ctx &c, ColorCfg &r) {
  const char *fn = "AWdrv52ColorWeightSetCurrentConfig";
  // A weight set that does not add up to 128 is corrected inside r and the write goes on with a
  // warning. Interpolated weights depend on this: 42.6, 42.6 and 42.8 are cut to 42 each and add
  // up to 126.
  if (tuning::correctSum128(r.wdrColorWeight)) trace(0, tr.warn, "%s Wdr52 : Sum of wdrColorWeight[3] must be 128\n", fn);
  if (tuning::correctSum128(r.wdrRgbCoef)) trace(0, tr.warn, "%s Wdr52 : Sum of wdrRgbCoef[3] must be 128\n", fn);
  if (r.wdrLightnessWeight > 128) return outOfRange(fn, "wdrLightnessWeight", r.wdrLightnessWeight);
  const uint32_t w0 = r.wdrRgbCoef[0] | r.wdrRgbCoef[1] << 8 | r.wdrRgbCoef[2] << 16 | uint32_t{r.wdrColorWeight[0]} << 24;
  const uint32_t w1 = r.wdrColorWeight[1] | r.wdrColorWeight[2] << 8 | r.wdrLightnessWeight << 16;
  if (const RESULT rc = LumicIspWdr5SetLumaConfig(c.hLumic, w0, w1)) return failed(fn, "LumicIspWdr5SetLumaConfig", rc);
  c.currentConfig.colorWeightCfg = r;
  return RET_SUCCESS;
}
RESULT getColour(Ctx &c, ColorCfg &out) {
  uint8_t b[7] = {};
  if (const RESULT rc = LumicIspWdr5GetLumaConfig(c.hLumic, b))
    return failed("AWdrv52ColorWeightGetCurrentConfig", "LumicIspWdr5GetLumaConfig", rc);
  // Filled by position, so the line depends on the member order of the record: the lightness
  // weight is the last byte read but the second member.
  out = {{b[0], b[1], b[2]}, b[6], {b[3], b[4], b[5]}};
  return RET_SUCCESS;
}

// The fourteen sub-blocks: the member each works on, its write step (the halo colour fading
// has two, light saturation and thresholds) and its read-back step.
struct SubBlock {
  const char *setName, *getName;
  size_t member;
  RESULT (*set)(Ctx &, void *);
  RESULT (*set2)(Ctx &, void *);
  RESULT (*get)(Ctx &, void *);
};
// Wraps a typed step as a function on void *, so steps with different records fit one table. T
// must be the type of the member named by the offset in the same table row, as the cast is not
// checked.
template <class T, RESULT (*F)(Ctx &, T &)>
RESULT erased(Ctx &c, void *p) {
  return F(c, *static_cast<T *>(p));
}
// Indexes kSubBlocks, so both must keep the same order.
enum Sub : uint8_t {
  kStrength, kLtmWeight, kLtm, kGtmWeight, kFlatGlobal, kManualGtm, kDegammaSub, kGain, kDefringe, kSatSub, kHaloSub,
  kHighLight, kDamp, kColour, kSubs
};
const SubBlock kSubBlocks[kSubs] = {
    {"AWdr52StrengthSetCurrentConfig", "AWdr52StrengthGetCurrentConfig", offsetof(Config, strengthCfg),
     erased<StrengthCfg, setStrength>, nullptr, erased<StrengthCfg, getStrength>},
    {"AWdrv52LtmWeightSetCurrentConfig", "AWdrv52LtmWeightGetCurrentConfig", offsetof(Config, ltmWeightCfg),
     erased<LtmWeightCfg, setLtmWeight>, nullptr, erased<LtmWeightCfg, getLtmWeight>},
    {"AWdrv52LtmSetCurrentConfig", "AWdrv52LtmGetCurrentConfig", offsetof(Config, ltmCfg), erased<LtmCfg, setLtm>, nullptr,
     erased<LtmCfg, getLtm>},
    {"AWdrv52GtmWeightSetCurrentConfig", "AWdrv52GtmWeightGetCurrentConfig", offsetof(Config, gtmWeightCfg),
     erased<GtmWeightCfg, setGtmWeight>, nullptr, erased<GtmWeightCfg, getGtmWeight>},
    {"AWdrv52AutoGtmSetCurrentConfig", "AWdrv52AutoGtmGetCurrentConfig", offsetof(Config, flatLevelGlobal),
     erased<uint8_t, setFlatGlobal>, nullptr, erased<uint8_t, getFlatGlobal>},
    {"AWdrv52ManualGtmSetCurrentConfig", "AWdrv52ManualGtmGetCurrentConfig", offsetof(Config, manualGtmCfg),
     erased<ManualGtmCfg, setManualGtm>, nullptr, erased<ManualGtmCfg, getManualGtm>},
    {"AWdrv52DegammaSetCurrentConfig", "AWdrv52DegammaGetCurrentConfig", offsetof(Config, degammaCfg),
     erased<DegammaCfg, setDegamma>, nullptr, erased<DegammaCfg, getDegamma>},
    {"AWdrv52GainLimitationSetCurrentConfig", "AWdrv52GainLimitationGetCurrentConfig", offsetof(Config, gainLimitationCfg),
     erased<GainCfg, setGain>, nullptr, erased<GainCfg, getGain>},
    {"AWdrv52DefrigeSetCurrentConfig", "AWdrv52DefrigeGetCurrentConfig", offsetof(Config, defringeCfg),
     erased<DefringeCfg, setDefringe>, nullptr, erased<DefringeCfg, getDefringe>},
    {"AWdrv52SaturationAdjustmentSetCurrentConfig", "AWdrv52SaturationAdjustmentGetCurrentConfig",
     offsetof(Config, saturationAdjustmentCfg), erased<SatCfg, setSat>, nullptr, erased<SatCfg, getSat>},
    {"AWdrv52HaloColorFadingSetCurrentConfig", "AWdrv52HaloColorFadingGetCurrentConfig", offsetof(Config, haloColorFadingCfg),
     erased<HaloCfg, setLightSat>, erased<HaloCfg, setHaloThr>, erased<HaloCfg, getHalo>},
    {"AWdrv52HighLightSetCurrentConfig", "AWdrv52HighLightGetCurrentConfig", offsetof(Config, highLightCfg),
     erased<HighLightCfg, setHighLight>, nullptr, erased<HighLightCfg, getHighLight>},
    {"AWdrv52DampSetCurrentConfig", "AWdrv52DampGetCurrentConfig", offsetof(Config, dampCfg), erased<DampCfg, setDamp>,
     nullptr, erased<DampCfg, getDamp>},
    {"AWdrv52ColorWeightSetCurrentConfig", "AWdrv52ColorWeightGetCurrentConfig", offsetof(Config, colorWeightCfg),
     erased<ColorCfg, setColour>, nullptr, erased<ColorCfg, getColour>},
};

void *memberOf(Config &cfg, Sub s) { return reinterpret_cast<uint8_t *>(&cfg) + kSubBlocks[s].member; }

// Write steps over a record, in the given order, stopping at the first failure.
RESULT writeAll(Ctx &c, Config &cfg, std::initializer_list<Sub> order, const char *fn) {
  // The steps may change the record they get. A second step runs only when the first one
  // succeeded, and a failure leaves the steps before it applied in the driver.
  for (Sub s : order) {
    const SubBlock &b = kSubBlocks[s];
    RESULT rc = b.set(c, memberOf(cfg, s));
    if (rc == RET_SUCCESS && b.set2) rc = b.set2(c, memberOf(cfg, s));
    if (rc != RET_SUCCESS) return failed(fn, b.setName, rc);
  }
  return RET_SUCCESS;
}

// The order matters: the LTM weight comes before LTM, which reads its entropy switch, and LTM
// before manual GTM, de-gamma, gain and defringe, which use its axis or replace curves it resets.
constexpr std::initializer_list<Sub> kManualOrder = {kStrength, kLtmWeight, kLtm,     kGtmWeight, kFlatGlobal,
                                                     kManualGtm, kDegammaSub, kGain,  kDefringe,  kSatSub,
                                                     kHaloSub,  kHighLight, kDamp,   kColour};
constexpr std::initializer_list<Sub> kStatusOrder = kManualOrder;

// ---- Life cycle, mode and switches ----

RESULT Wdr::initOwn(Ctx &c, const AModuleInstConfig_t &) {
  const char *fn = "AWdr52Init";
  c.beforeFirstAutoFrame = 1;
  c.strengthFirstWrite = 1;
  // The auto table carries no ratio; a zero one would refuse every auto frame until a manual
  // write, so the current one starts at 1.
  c.currentConfig.manualGtmCfg.ratioActual = 1.0f;
  defaults(c);
  // Together with the companions in kSenders the seven writers cover all 18 flags, so none is left
  // raised after a successful init.
  for (const Writer *w : {&kLtmWriter, &kDegammaWriter, &kGainWriter, &kDefringeWriter, &kGammaUpWriter, &kEntropyWriter,
                          &kSatWriter})
    if (const RESULT rc = update(c, *w)) {
      trace(0, tr.error, "%s %s failed:%d\n", fn, w->name, rc);
      return rc;
    }
  // A straight line as the first user curve: steps of 16384, with the last point 1048576 held at
  // 1048575. It rises throughout, so selection 3 passes its check before a curve has been set.
  for (uint32_t k = 0; k < kN; k++) c.gammaUpConfig.gammaUpCurveX[k] = c.gammaUpConfig.gammaUpCurveY[k] = std::min(k * 16384u, kTop);
  return RET_SUCCESS;
}

RESULT Wdr::driverEnable(Ctx &c) {
  const char *fn = "AWdr52Enable";
  // The mode is tested before the driver is touched, so a bad value leaves the block off.
  if (static_cast<uint32_t>(static_cast<AModuleMode_t>(c.mode)) > AUTO_MODE) {
    trace(0, tr.error, "%s: pWdr52Ctx->mode out of range (%d)\n", fn, static_cast<int>(static_cast<AModuleMode_t>(c.mode)));
    return RET_WRONG_STATE;
  }
  const RESULT rc = LumicIspWdr5Enable(c.hLumic);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspWdr5Enable failed (%d)\n", fn, rc);
  return rc;
}

RESULT Wdr::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspWdr5Disable(c.hLumic), "%s: LumicIspWdr5Disable failed (%d)\n", "AWdr52Disable");
}

// The stored records written under the mutex (the per-frame step writes the same tables), from
// a copy: the strength damping and the weight corrections land in the current values only.
RESULT Wdr::applyManual(Ctx &c) {
  const char *fn = "AWdr52SetMode";
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  Config cfg = c.manualConfig;
  const RESULT rc = writeAll(c, cfg, kManualOrder, fn);
  return M::unlocked(g, fn, rc);
}

RESULT Wdr::enterAuto(Ctx &c, const char *fn) {
  // The table is marked as changed only after it passed the check.
  if (const RESULT rc = M::checkAuto(c, fn)) return rc;
  return M::markChanged(c, fn);
}

RESULT Wdr::readBack(Ctx &c, Config *out) {
  const char *fn = "AWdrv52GetStatus";
  // The switch comes from the module's copy; no read-back step covers it, while the other members
  // are filled by the sub-block readers.
  out->lightEn = c.currentConfig.lightEn;
  for (Sub s : kStatusOrder)
    if (const RESULT rc = kSubBlocks[s].get(c, memberOf(*out, s))) return failed(fn, kSubBlocks[s].getName, rc);
  return RET_SUCCESS;
}

RESULT haloSwitch(AWdr52Handle_t h, bool on) {
  const char *fn = on ? "AWdrv52HaloColorFadingEnable" : "AWdrv52HaloColorFadingDisable";
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *h;
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  // Once an auto frame has run, the table decides about the light switch. The request is then just
  // recorded and reported as success, with a warning in the trace.
  if (c.mode == AUTO_MODE && c.beforeFirstAutoFrame == 0) {
    trace(0, tr.warn, "%s: manual light en only take effect in manual mode\n", fn);
    c.manualLightEn = on ? 1 : 0;
    return M::unlocked(g, fn, RET_SUCCESS);
  }
  const RESULT rc = on ? LumicIspWdr5LightEnable(c.hLumic) : LumicIspWdr5LightDisable(c.hLumic);
  if (rc != RET_SUCCESS) {
    failed(fn, on ? "LumicIspWdr5LightEnable" : "LumicIspWdr5LightDisable", rc);
  } else {
    c.currentConfig.lightEn = on ? BOOL_TRUE : BOOL_FALSE;
    c.manualLightEn = on ? 1 : 0;
  }
  return M::unlocked(g, fn, rc);
}

// ---- Per-frame calculation ----

RESULT interpolated(const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", fn, rc);
  return rc;
}

// Brings integer table rows to float, so the gain interpolation works on one type whether or not
// the EDR step ran.
template <class T>
void widen(const T *in, float *out, uint32_t n) {
  for (uint32_t i = 0; i < n; i++) out[i] = static_cast<float>(in[i]);
}

// A float result as the destination's unsigned width: NaN and negatives give 0, the top
// saturates.
template <class T>
T narrow(float v) {
  constexpr float top = static_cast<float>(std::numeric_limits<T>::max());
  // Truncates, so callers that want rounding add 0.5 first; 300 as uint8_t gives 255. For uint32_t
  // the float limit rounds up to 2^32, and testing below it still keeps the cast in range.
  return v >= 0.0f ? (v < top ? static_cast<T>(v) : std::numeric_limits<T>::max()) : T{0};
}

// Fills the part of currentConfig that depends on gain alone. Fields not named here or in
// calculateEdrParam(), such as strength, minGain or the dark attention level, keep their values
// from the last manual write.
RESULT calculateParam(Ctx &c, float gain) {
  const char *fn = "Wdr52CalculateParam";
  const CamDeviceWdrAutoConfig_t &a = c.autoParamTable;
  Config &cur = c.currentConfig;
  const uint8_t n = a.autoLevel;
  float v = 0;
  const tuning_param::AxisPosition pos = tuning_param::position(a.gain, n, gain);  // one search for every column
  auto at = [&](auto const &column) -> RESULT { return interpolated(fn, tuning_param::interpolateAt(pos, column, &v)); };
  RESULT rc;
// Interpolates one column into v and then runs the given assignment, leaving the function on the
// first failure.
#define WDR_GAIN(field, store) \
  if ((rc = at(a.field))) return rc; \
  store;
  WDR_GAIN(highStrength, cur.strengthCfg.highStrength = narrow<uint8_t>(v + 0.5f))
  WDR_GAIN(lowStrength, cur.strengthCfg.lowStrength = narrow<uint16_t>(v))
  WDR_GAIN(entropyBase, cur.ltmWeightCfg.entropyBase = narrow<uint16_t>(v))
  WDR_GAIN(wdrLumaThr, cur.ltmWeightCfg.wdrLumaThr = narrow<uint16_t>(v))
  WDR_GAIN(entropySlope, cur.ltmWeightCfg.entropySlope = narrow<uint16_t>(v))
  WDR_GAIN(flatLevel, cur.ltmCfg.flatLevel = narrow<uint8_t>(v))
  WDR_GAIN(flatLevelGlobal, cur.flatLevelGlobal = narrow<uint8_t>(v))
  WDR_GAIN(satRange, cur.saturationAdjustmentCfg.satRange = v)
  WDR_GAIN(satThrGaindown, cur.saturationAdjustmentCfg.satThrGainDown = narrow<uint16_t>(v))
  WDR_GAIN(satThrGainup, cur.saturationAdjustmentCfg.satThrGainUp = narrow<uint16_t>(v))
  WDR_GAIN(degamma, cur.degammaCfg.degamma = v)
  WDR_GAIN(hlcBaseLog, cur.highLightCfg.hlcBaseLog = v)
  WDR_GAIN(lightSatLothr, cur.haloColorFadingCfg.lightSatLothr = narrow<uint8_t>(v))
  WDR_GAIN(lightSatHithr, cur.haloColorFadingCfg.lightSatHithr = narrow<uint8_t>(v))
#undef WDR_GAIN
  const float(*const rows[6])[kP][4] = {&a.lightRedThrLog,    &a.lightGreenThrLog, &a.lightBlueThrLog,
                                        &a.lightYellowThrLog, &a.lightCyanThrLog,  &a.lightMagentaThrLog};
  // Each colour has four thresholds per gain point, interpolated together as one row.
  for (uint32_t k = 0; k < 6; k++) {
    float out[4];
    if ((rc = interpolated(fn, paramInterpolateMatrix(a.gain, &(*rows[k])[0][0], 4, n, gain, out)))) return rc;
    std::memcpy(const_cast<float *>(*thresholds(cur.haloColorFadingCfg, k)), out, sizeof out);
  }
  trace(0, tr.info, "%s: AWdrv52 Interpolate result, highStrength:%d, lowStrength:%d\n", fn, cur.strengthCfg.highStrength,
        cur.strengthCfg.lowStrength);
  return RET_SUCCESS;
}

// The two-dimensional values: over the EDR at every gain point (or EDR level 0), then over
// the gain.
RESULT calculateEdrParam(Ctx &c, float edr, uint32_t valid, float gain) {
  const char *fn = "Wdr52CalculateEdrParam";
  const CamDeviceWdrAutoConfig_t &a = c.autoParamTable;
  Config &cur = c.currentConfig;
  const uint8_t n = a.autoLevel, levels = a.edrLevel;
  // Without EDR levels or a valid measurement the table's first EDR row is used alone, and the EDR
  // axis is not checked.
  const bool useEdr = levels > 0 && valid != 0;
  if (useEdr) {
    if (!isIncrease(a.edr, levels)) {
      trace(0, tr.error, "%s:------ AUTO edr must be monotonically increasing !!! ------\n", fn);
      return RET_WRONG_CONFIG;
    }
    if (const RESULT rc = paramCheck(fn, "edr", PARAM_FLOAT_ARRAY1D, -144.5, 144.5, a.edr, uint32_t{levels})) return rc;
  }
  constexpr uint32_t kValues = 8;
  float perGain[kValues][kP] = {}, colour[kP * 3] = {};
  // The tables are read in place: the EDR rows the position picks, or row 0.
  auto byEdr = [&](auto const &field, float *out) -> RESULT {
    if (!useEdr) {
      widen(field[0], out, kP);
      return RET_SUCCESS;
    }
    return interpolated(fn, tuning_param::interpolateEdr(a.edr, &field[0][0], levels, n, edr, out));
  };
  RESULT rc;
  // The slot numbers are a contract with the assignments from v[] below: slot 0 is contrast and
  // slot 7 the light switch.
  if ((rc = byEdr(a.contrast, perGain[0])) || (rc = byEdr(a.fixedWeight, perGain[1])) ||
      (rc = byEdr(a.logWeight, perGain[2])) || (rc = byEdr(a.logAnchorXLog, perGain[3])) ||
      (rc = byEdr(a.logAnchorSlope, perGain[4])) || (rc = byEdr(a.maxGain, perGain[5])) ||
      (rc = byEdr(a.hlcSlope, perGain[6])) || (rc = byEdr(a.lightEn, perGain[7])))
    return rc;
  if (!useEdr)
    widen(&a.wdrColorWeight[0][0][0], colour, kP * 3);
  else if ((rc = interpolated(fn, tuning_param::interpolateEdrMatrix(a.edr, &a.wdrColorWeight[0][0][0], levels, n, edr,
                                                                       3, colour))))
    return rc;
  float v[kValues];
  const tuning_param::AxisPosition pos = tuning_param::position(a.gain, n, gain);  // one search for every value
  for (uint32_t i = 0; i < kValues; i++)
    if ((rc = interpolated(fn, tuning_param::interpolateAt(pos, perGain[i], &v[i])))) return rc;
  float w[3];
  if ((rc = interpolated(fn, paramInterpolateMatrix(a.gain, colour, 3, n, gain, w)))) return rc;
  const float contrast = v[0] + 0.5f;
  // The limits keep the conversion to 16 bits defined; NaN fails the first comparison and gives 0.
  cur.ltmWeightCfg.contrast = static_cast<int16_t>(contrast >= -32768.0f ? (contrast <= 32767.0f ? contrast : 32767.0f) : 0.0f);
  cur.gtmWeightCfg.fixedWeight = narrow<uint16_t>(v[1]);
  cur.manualGtmCfg.logWeight = narrow<uint8_t>(v[2]);
  cur.manualGtmCfg.logAnchorXLog = v[3];
  cur.manualGtmCfg.logAnchorSlope = narrow<uint16_t>(v[4]);
  cur.gainLimitationCfg.maxGain = v[5];
  cur.highLightCfg.hlcSlope = narrow<uint8_t>(v[6]);
  // The switch is interpolated as a number and counts as on from 0.5 upward.
  cur.lightEn = narrow<uint32_t>(v[7] + 0.5f) != 0 ? BOOL_TRUE : BOOL_FALSE;
  for (uint32_t k = 0; k < 3; k++) cur.colorWeightCfg.wdrColorWeight[k] = narrow<uint8_t>(w[k]);
  trace(0, tr.info, "%s: AWdr52 Interpolate result, contrast:%d; fixedWeight:%d; lightEn:%d\n", fn, cur.ltmWeightCfg.contrast,
        cur.gtmWeightCfg.fixedWeight, static_cast<int>(cur.lightEn));
  return RET_SUCCESS;
}

RESULT gtmSetParm(Ctx &c) {
  const char *fn = "Wdr52GtmSetParm";
  Config &cur = c.currentConfig;
  RESULT rc;
  // Works on currentConfig in place, so smoothing and weight correction show up there. LTM weight,
  // LTM and then the curves on its axis keep the order the steps need. Defringe and damping are
  // absent because the calculation sets neither; they stay as last written.
  if ((rc = writeAll(c, cur, {kStrength, kLtmWeight, kLtm, kSatSub, kDegammaSub, kHighLight, kGtmWeight, kManualGtm,
                              kFlatGlobal, kGain},
                     fn)))
    return rc;
  // The fading values are written only while the light switch is on. The comparison goes through
  // camdev_word(), so a value that is neither true nor false counts as off.
  if (camdev_word(cur.lightEn) == BOOL_TRUE) {
    if ((rc = LumicIspWdr5LightEnable(c.hLumic))) return failed(fn, "LumicIspWdr5LightEnable", rc);
    if ((rc = writeAll(c, cur, {kHaloSub}, fn))) return rc;
  } else if ((rc = LumicIspWdr5LightDisable(c.hLumic))) {
    return failed(fn, "LumicIspWdr5LightDisable", rc);
  }
  return writeAll(c, cur, {kColour}, fn);
}

RESULT processFrame(AWdr52Handle_t h, float *pEdr, uint32_t *pValid, float gain) {
  const char *fn = "AWdr52ProcessFrame";
  if (!h) return RET_WRONG_HANDLE;
  if (!pEdr || !pValid) return RET_INVALID_PARM;
  Ctx &c = *h;
  // A non-finite EDR is no measurement.
  const bool finite = std::isfinite(*pEdr);
  // With valid set to 0 the calculation falls back to the first EDR row, and the 0 gives later
  // frames a finite value to compare with.
  const float edr = finite ? *pEdr : 0.0f;
  const uint32_t valid = finite ? *pValid : 0;
  // RET_CANCELED tells the caller that there was nothing to do for this frame, as it does below
  // when the inputs have not changed.
  if (c.mode != AUTO_MODE || c.state != AMODULE_STATE_RUNNING) return RET_CANCELED;
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  const bool sameGain = tuning::sameGain(c.lastGain, gain);
  const bool unchanged = sameGain && c.lastEdrValid == valid && tuning::sameGain(c.lastEdr, edr);
  // Skipping also stops the strength smoothing: it moves on only in frames where gain, EDR or the
  // table changed.
  if (unchanged && c.autoParamChanged == 0) return M::unlocked(g, fn, RET_CANCELED);
  if (!sameGain) c.lastGain = gain;
  c.autoParamChanged = 0;
  // From here on haloSwitch() records requests in auto mode instead of carrying them out.
  c.beforeFirstAutoFrame = 0;
  trace(0, tr.debug, "=========WDR auto process frame: auto level=0x%x=====\n", static_cast<unsigned>(c.autoParamTable.autoLevel));
  RESULT rc = calculateParam(c, gain);
  if (rc == RET_SUCCESS && (rc = calculateEdrParam(c, edr, valid, gain)))
    trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", "Wdr52CalculateParam", rc);
  if (rc == RET_SUCCESS) rc = gtmSetParm(c);
  if (rc == RET_SUCCESS) {
    // Stored only after the whole frame was written, so a failed frame leaves the old EDR as the
    // one to compare with.
    c.lastEdr = edr;
    c.lastEdrValid = valid;
  }
  return M::unlocked(g, fn, rc);
}

template <class T>
RESULT store(AWdr52Handle_t h, size_t member, const T *in) {
  if (!h) return RET_WRONG_HANDLE;
  if (!in) return RET_INVALID_PARM;
  // Copies into the stored configuration at a byte offset, without a range check and without a
  // driver write; the sub-block step checks the values when they are applied.
  std::memcpy(reinterpret_cast<uint8_t *>(&h->manualConfig) + member, in, sizeof(T));
  return RET_SUCCESS;
}
template <class T>
RESULT load(AWdr52Handle_t h, size_t member, T *out) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  // Returns what was stored, which can differ from the values in use; those come from the status
  // call.
  std::memcpy(out, reinterpret_cast<const uint8_t *>(&h->manualConfig) + member, sizeof(T));
  return RET_SUCCESS;
}
// The member pointer chooses between the curve as set and the curve as last applied.
RESULT copyGammaUp(AWdr52Handle_t h, CamDeviceWdrGammaUpConfig_t Ctx::*field, CamDeviceWdrGammaUpConfig_t *out) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  *out = h->*field;
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

TUNING_INIT_CALLS(AWdr52)
TUNING_SWITCH_CALLS(AWdr52)
TUNING_MODE_CALLS(AWdr52)
RESULT AWdrv52SetAutoConfig(AWdr52Handle_t handle, const CamDeviceWdrAutoConfig_t *pConfig) {
  return M::setAutoTable(handle, pConfig, __func__);
}
RESULT AWdrv52GetAutoConfig(AWdr52Handle_t handle, CamDeviceWdrAutoConfig_t *pConfig) {
  return M::getAutoTable(handle, pConfig, __func__);
}
RESULT AWdrv52GetStatus(AWdr52Handle_t handle, uint32_t *pRunning, uint32_t *pMode, AWdr52Config_t *pStatus) {
  return M::status(handle, pRunning, pMode, pStatus);
}
RESULT AWdr52ProcessFrame(AWdr52Handle_t handle, float *pEdr, uint32_t *pEdrValid, float totalGain) {
  return processFrame(handle, pEdr, pEdrValid, totalGain);
}
RESULT AWdrv52HaloColorFadingEnable(AWdr52Handle_t handle) { return haloSwitch(handle, true); }
RESULT AWdrv52HaloColorFadingDisable(AWdr52Handle_t handle) { return haloSwitch(handle, false); }
RESULT AWdrv52HaloColorFadingEnGetConfig(AWdr52Handle_t handle, uint32_t *pEnable) {
  // Reports the last request made through the two switch calls, not the state of the driver, which
  // can differ in auto mode.
  if (!handle) return RET_WRONG_HANDLE;
  if (!pEnable) return RET_INVALID_PARM;
  *pEnable = handle->manualLightEn;
  return RET_SUCCESS;
}
RESULT AWdr52GammaUpSetConfig(AWdr52Handle_t handle, const CamDeviceWdrGammaUpConfig_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  // Only stored here; manualGtmCheck() looks at limits and order at the next manual GTM write.
  handle->gammaUpConfig = *pConfig;
  return RET_SUCCESS;
}
RESULT AWdr52GammaUpGetConfig(AWdr52Handle_t handle, CamDeviceWdrGammaUpConfig_t *pConfig) {
  return copyGammaUp(handle, &Ctx::gammaUpConfig, pConfig);
}
RESULT AWdrv52GetGammaUpStatus(AWdr52Handle_t handle, CamDeviceWdrGammaUpConfig_t *pConfig) {
  return copyGammaUp(handle, &Ctx::gammaUpStatus, pConfig);
}

// Makes one pair of storage calls for each entry of the AWDR52_STORAGE list. Type must be the
// exact type of member, because store() and load() copy sizeof(Type) bytes at its offset.
#define AWDR52_DEFINE_STORAGE(Prefix, member, Type)                            \
  RESULT Prefix##SetConfig(AWdr52Handle_t handle, const Type *pConfig) {      \
    return store(handle, offsetof(AWdr52Config_t, member), pConfig);          \
  }                                                                           \
  RESULT Prefix##GetConfig(AWdr52Handle_t handle, Type *pConfig) {            \
    return load(handle, offsetof(AWdr52Config_t, member), pConfig);           \
  }
AWDR52_STORAGE(AWDR52_DEFINE_STORAGE)
#undef AWDR52_DEFINE_STORAGE

}  // extern "C"
