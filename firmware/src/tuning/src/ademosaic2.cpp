// Demosaic: the pattern with Deinit refused while running, and six sub-blocks written once as
// a traits table keyed by their record type (enable rule, manual copy, set-current and
// read-back). AUTO_MODE interpolates sharpen and depurple; the per-frame write switches them.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#include "ademosaic2.h"
#include "cam_device_word.h"
#include "tuning_pattern.h"

// Drives a demosaic block and its six sub-blocks through shared templates. SubTraits supplies what
// differs per record type: driver calls, range test, conversion, stored record and request flag.
// Manual configurations are stored first and later written together by applyManual. In automatic
// operation calculate blends the table into own.currentConfig and applyWork writes sharpen and
// depurple from there, so the two must run in that order. subState is shared by the manual
// switches, the frame path and readBack, while firstAutoFramePending decides when the manual
// switches stop reaching the driver.
TUNING_TRACERS(DEMOSAIC2, "DEMOSAIC2: ");

namespace {

using tuning::SharedWord;

// Sub-block states, in this order.
enum Sub : uint8_t { kDemoire, kSharpen, kSharpenLine, kSkin, kDepurple, kCac, kSubCount };

// Limits dmscDirThrMax before a write and after a read. The minimum is bounded through it, since
// it may not exceed the maximum.
constexpr uint16_t kDirThrMax = 4095;
// Serves both as the magnitude limit for Cb and Cr and as the offset that makes them non-negative
// for the driver. The two uses have to stay equal, or the lowest admitted value would no longer
// map to 0.
constexpr int32_t kSkinCbCr = 2047;
constexpr uint16_t kSkinY = 4095;

struct Dmsc {
  using Config = ADemosaic2Config_t;
  using AutoTable = ADemosaic2AutoParamTable_t;
  // State beyond the common context. The six records from cac to depurple are stored manual
  // configurations: subStore fills them and applyManual sends them. currentConfig and
  // lumicIspDmscCacConfig instead describe values that were calculated or already written.
  struct Own {
    // Indexed by Sub. After initOwn an entry changes once the driver call for it has succeeded, so
    // it follows the driver and not the request.
    SharedWord<AModuleState_t> subState[kSubCount];
    ADemosaic2CacConfig_t cac;
    ADemosaic2DemoireConfig_t demoire;
    ADemosaic2SharpenConfig_t sharpen;
    ADemosaic2SharpenLineConfig_t sharpenLine;
    ADemosaic2SkinConfig_t skin;
    ADemosaic2DepurpleConfig_t depurple;
    // Requests recorded by subSwitch, kept apart from subState: the frame path changes the state
    // without touching these flags.
    ADemosaic2SubEnable_t subEnable;
    // The sharpen and depurple parts are written by calculate and read by applyWork. The CAC part
    // is written after a successful CAC write and is what the CAC read-back reports.
    ADemosaic2Status_t currentConfig;
    // The CAC record last accepted by the driver, kept for comparison with the one read back. It
    // must change together with currentConfig.cacCfg.
    LumicIspDmsc2CacConfig_t lumicIspDmscCacConfig;
    // 1 from initOwn until the first calculate. While it is 1, the sub-block switches reach the
    // driver even in AUTO_MODE.
    SharedWord<uint32_t> firstAutoFramePending;
  };
  // Empty because the frame values live in Own.currentConfig. They have to outlast the frame,
  // since an off column leaves the previous values in place.
  struct Work {};
  using Ctx = tuning::Context<Dmsc>;
  static const tuning::Row &row();
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &);
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT applyManual(Ctx &c);
  static RESULT calculate(Ctx &c, float gain, Work &);
  static RESULT applyWork(Ctx &c, Work &);
  static RESULT readBack(Ctx &c, ADemosaic2Status_t *out);
};

const tuning::Row kRow = {.block = ISP_BLOCK_DMSC,
                          .tr = {&instance__DEMOSAIC2_INFO, &instance__DEMOSAIC2_WARN, &instance__DEMOSAIC2_ERROR,
                                 &instance__DEMOSAIC2_DEBUG},
                          .traceModule = 6,
                          .contextWord = "DEMOSAIC2",
                          .levelWord = "ADMSCV2",
                          .frameWord = "DemosaicV2",
                          .handleWord = tuning::HandleWord::Module,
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
const tuning::Row &Dmsc::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Dmsc>;
using Ctx = Dmsc::Ctx;

// ---- range tests ----

// One tested field: its message word, value and inclusive bounds.
struct Field {
  const char *word;
  // Brace initialisation refuses a narrowing value, so wider unsigned fields are brought into this
  // range first, as checkSharpen and checkDepurple do.
  int32_t v, lo, hi;
};

// Walks the fields in list order and reports the first one outside its bounds, so the list order
// decides which of several bad fields is named.
RESULT checkFields(const char *fn, const char *prefix, std::initializer_list<Field> fields) {
  for (const Field &f : fields)
    if (f.v < f.lo || f.v > f.hi) {
      trace(0, tr.error, "%s %s%s: %d\n", fn, prefix, f.word, static_cast<int>(f.v));
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

// No int32_t exceeds this value, so a field that has it as upper bound is in effect tested against
// its lower bound alone.
constexpr int32_t kNoLimit = 0x7fffffff;

// Used in both directions: set refuses a bad configuration before the write, and get refuses bad
// register values after the read.
RESULT checkDemoire(const ADemosaic2DemoireConfig_t &c, const char *fn) {
  return checkFields(fn, "Dmscv2Demoire Configure Out Of Range, ",
                     {{"dmscDemoireR1", c.dmscDemoireR1, 0, 256},
                      {"dmscDemoireR2", c.dmscDemoireR2, 0, 256},
                      {"demoireEdgeR1", c.demoireEdgeR1, 0, 256},
                      {"demoireEdgeR2", c.demoireEdgeR2, 0, 256},
                      {"demoireEdgeT1", c.demoireEdgeT1, 0, 511},
                      {"demoireEdgeT2Shift", c.demoireEdgeT2Shift, 0, 8},
                      {"dmscDemoireAreaThr", c.dmscDemoireAreaThr, 0, 32},
                      {"dmscDemoireSatShrink", c.dmscDemoireSatShrink, 0, 32},
                      {"dmscDemoireT1", c.dmscDemoireT1, 0, kNoLimit},
                      {"dmscDemoireT2Shift", c.dmscDemoireT2Shift, 0, 8}});
}

// The read-back names the last field "dmscDenoise".
RESULT checkSharpen(const ADemosaic2SharpenConfig_t &c, const char *fn, const char *denoiseWord) {
  // A strength such as 0x80000000 does not fit int32_t. Saturating it gives 0x7fffffff, which is
  // still above the limit of 32, so it is refused and does not turn into a negative number.
  const int32_t denoise = c.dmscDenoiseStrength > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(c.dmscDenoiseStrength);
  return checkFields(fn, "Dmscv2Sharpen Configure Out Of Range, ",
                     {{"dmscSharpenFactorBlack", c.dmscSharpenFactorBlack, 0, 511},
                      {"dmscSharpenFactorWhite", c.dmscSharpenFactorWhite, 0, 511},
                      {"dmscSharpenClipBlack", c.dmscSharpenClipBlack, 0, 2047},
                      {"dmscSharpenClipWhite", c.dmscSharpenClipWhite, 0, 2047},
                      {"dmscSharpenT4Shift", c.dmscSharpenT4Shift, 0, 11},
                      {"dmscSharpenT3", c.dmscSharpenT3, 0, 2047},
                      {"dmscSharpenT2Shift", c.dmscSharpenT2Shift, 0, 11},
                      {"dmscSharpenT1", c.dmscSharpenT1, 0, 2047},
                      {"dmscSharpenR3", c.dmscSharpenR3, 0, 256},
                      {"dmscSharpenR2", c.dmscSharpenR2, 0, 256},
                      {"dmscSharpenR1", c.dmscSharpenR1, 0, 256},
                      {"dmscSharpenSize", c.dmscSharpenSize, 0, 16},
                      {denoiseWord, denoise, 0, 32}});
}

// Each field is tested on its own; no order between R1 and R2 is demanded.
RESULT checkSharpenLine(const ADemosaic2SharpenLineConfig_t &c, const char *fn) {
  return checkFields(fn, "Dmscv2SharpenLine Configure Out Of Range, ",
                     {{"dmscSharpenLineThrShift1", c.dmscSharpenLineThrShift1, 0, 10},
                      {"dmscSharpenLineThr", c.dmscSharpenLineThr, 0, 2047},
                      {"dmscSharpenLineStrength", c.dmscSharpenLineStrength, 0, 4095},
                      {"dmscSharpenLineR2", c.dmscSharpenLineR2, 0, 256},
                      {"dmscSharpenLineR1", c.dmscSharpenLineR1, 0, 256}});
}

// Tests three min/max pairs. Equal ends are accepted and reversed ends are not. Because min may
// not exceed max, testing min against lo and max against hi bounds both of them.
RESULT checkSkin(const ADemosaic2SkinConfig_t &c, const char *fn, bool lowerBound) {
  // A write needs the tight bound: for -2048 the offset in SubTraits would give -1, stored as
  // 65535. The read-back passes false and gets the lowest int16_t value instead.
  const int32_t lo = lowerBound ? -kSkinCbCr : -0x8000;
  const struct {
    int32_t min, max, lo, hi;
    const char *msg;
  } pairs[] = {
      {c.dmscSkinCbThrMin, c.dmscSkinCbThrMax, lo, kSkinCbCr,
       "%s Dmscv2Skin Configure Out Of Range, dmscSkinCbThrMin: %d, dmscSkinCbThrMax: %d\n"},
      {c.dmscSkinCrThrMin, c.dmscSkinCrThrMax, lo, kSkinCbCr,
       "%s Dmscv2Skin Configure Out Of Range, dmscSkinCrThrMin: %d, dmscSkinCrThrMax: %d\n"},
      {c.dmscSkinYThrMin, c.dmscSkinYThrMax, 0, kSkinY,
       "%s Dmscv2Skin Configure Out Of Range, dmscSkinYThrMin: %d, mscSkinYThrMax: %d\n"},
  };
  for (const auto &p : pairs)
    if (p.min < p.lo || p.max > p.hi || p.max < p.min) {
      trace(0, tr.error, p.msg, fn, static_cast<int>(p.min), static_cast<int>(p.max));
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

RESULT checkDepurple(const ADemosaic2DepurpleConfig_t &c, const char *fn) {
  // The enum is viewed as an unsigned word first, so a negative value becomes a large one. For
  // example -1 becomes 0xffffffff, is saturated to 0x7fffffff, and is then refused by the limit of
  // 3.
  const uint32_t m = static_cast<uint32_t>(c.dmscDepurpleCbcrMode);
  const int32_t mode = m > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(m);
  // Unlike the other two fields, dmscDepurpleThr has a lower limit above zero: 7 is refused and 8
  // is accepted.
  return checkFields(fn, "Dmscv2Depurple Configure Out Of Range, ",
                     {{"dmscDepurpleCbcrMode", mode, 0, 3},
                      {"dmscDepurpleSatShrink", c.dmscDepurpleSatShrink, 0, 8},
                      {"dmscDepurpleThr", c.dmscDepurpleThr, 8, kNoLimit}});
}

// A coefficient whose 9-bit two's-complement code holds it: trunc(v * 16) in -256..255. The
// wider [-256, 256] would hand the converter values whose code wraps to another coefficient.
bool cacFits(float v) {
  // Infinity and NaN go first, since converting them to an integer later would be undefined.
  if (!std::isfinite(v)) return false;
  // The test is made after truncation because the truncated number is what gets encoded. 15.99
  // gives 255.84, then 255, and fits, while 16.0 gives 256 and is refused. On the negative side
  // -16.05 gives -256.8, then -256, and still fits.
  const float t = std::trunc(v * 16.0f);
  return t >= -256.0f && t <= 255.0f;
}

// Tests the six coefficients that floatToFixS0900 masks without a test of its own, so it has to
// pass before cacCalculate runs.
RESULT cacRangeCheck(const ADemosaic2CacConfig_t &c, const char *fn) {
  const struct {
    const char *word;
    float v;
  } coeffs[] = {{"aBlue", c.aBlue}, {"aRed", c.aRed}, {"bBlue", c.bBlue},
                {"bRed", c.bRed},   {"cBlue", c.cBlue}, {"cRed", c.cRed}};
  for (const auto &k : coeffs)
    if (!cacFits(k.v)) {
      trace(0, tr.error, "%s Demosaic2 Configure Out Of Range, %s: %f\n", fn, k.word, static_cast<double>(k.v));
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

// ---- conversions ----

// v * 16 truncated toward zero, the low 9 bits of its two's complement (cacFits holds).
uint16_t floatToFixS0900(float v) {
  // 1.25 gives 20, and -1.5 gives -24, whose low 9 bits are 0x1e8 (488). The step through int32_t
  // matters, as converting a negative float of that size straight to an unsigned type is
  // undefined.
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(v * 16.0f)) & 0x1ffu);
}

// Builds the CAC hardware record from the coefficients, the centre offsets and the image
// resolution the driver reports. The result holds for that resolution: after a change of image
// size the configuration has to be set again for the centre and scale to follow. *hw is left
// untouched if the resolution cannot be read.
RESULT cacCalculate(Ctx &c, const ADemosaic2CacConfig_t &cfg, LumicIspDmsc2CacConfig_t *hw, const char *fn) {
  uint32_t w = 0, h = 0;
  if (const RESULT rc = LumicDriverGetImageResolution(c.hLumic, &w, &h)) {
    trace(0, tr.error, "%s: LumicDriverGetImageResolution failed (%d)\n", fn, rc);
    return rc;
  }
  hw->aRed = floatToFixS0900(cfg.aRed);
  hw->aBlue = floatToFixS0900(cfg.aBlue);
  hw->bRed = floatToFixS0900(cfg.bRed);
  hw->bBlue = floatToFixS0900(cfg.bBlue);
  hw->cRed = floatToFixS0900(cfg.cRed);
  hw->cBlue = floatToFixS0900(cfg.cBlue);
  // The offset is added modulo 65536, so a negative one subtracts: width 1920 with offset -10
  // gives 960 + 65526 = 66486, and the outer cast leaves 950.
  hw->centerH = static_cast<uint16_t>((w >> 1) + static_cast<uint16_t>(cfg.centerHoffs));
  hw->centerV = static_cast<uint16_t>((h >> 1) + static_cast<uint16_t>(cfg.centerVoffs));
  // The distance from the correction centre to the farthest corner.
  const double x = static_cast<double>((w >> 1) + static_cast<uint32_t>(std::abs(int32_t{cfg.centerHoffs})));
  // The absolute offset gives the longer side of the divided image. A width of 1920 with offset
  // -10 leaves 950 on one side and 970 on the other, and 970 is what the distance needs; the
  // height works alike.
  const double y = static_cast<double>((h >> 1) + static_cast<uint32_t>(std::abs(int32_t{cfg.centerVoffs})));
  // 1920 by 1080 without offsets gives the root of 960 * 960 + 540 * 540, about 1101.45, so r is
  // 1101.
  const uint32_t r = static_cast<uint32_t>(std::round(std::sqrt(x * x + y * y)));
  // s is the shift that goes with r: 0 below 32, otherwise the bit length of r less 5, held at 11
  // from 32768 upwards. r = 32 has 6 bits and gives 1; r = 1101 has 11 bits and gives 6.
  uint32_t s = 0;
  if (r >= 32768) {
    s = 11;
  } else if (r >= 32) {
    uint32_t bits = 0;
    for (uint32_t v = r; v; v >>= 1) bits++;
    s = bits - 5;
  }
  // 31 is the largest factor used, and it also serves r = 0, where the division has to be skipped.
  uint32_t f = 31;
  if (r != 0) {
    // f becomes the largest whole factor up to 31 for which r * f stays within 2^(s + 9) - 1. For
    // r = 1101 and s = 6 the quotient is 32767 / 1101, about 29.76, so f is 29 and the product
    // 31929. A small r such as 1 gives 511, which is cut to 31.
    const double q = (std::ldexp(1.0, static_cast<int>(s + 9)) - 1.0) / r;
    f = q >= 31.0 ? 31u : static_cast<uint32_t>(q);
  }
  // Both axes take the same pair, because r is one distance that covers them together.
  hw->xNs = hw->yNs = static_cast<uint8_t>(s);
  hw->xNf = hw->yNf = static_cast<uint8_t>(f);
  return RET_SUCCESS;
}

// ---- sub-blocks ----

// What differs between the six sub-blocks, keyed by the record type.
template <class R>
struct SubTraits;

// CAC differs from the five sub-blocks below in that its record is derived and not copied: the
// driver receives codes and a scale computed from the resolution. set therefore keeps both the
// configuration and the record.
template <>
struct SubTraits<ADemosaic2CacConfig_t> {
  static constexpr Sub sub = kCac;
  static constexpr const char *word = "cac";
  static constexpr const char *setName = "ADmscv2CacSetCurrentConfigure";
  // subSwitch picks one of these two pointers by direction, while frameWrite uses them in its on
  // and off branches.
  static constexpr RESULT (*on)(LumicDrvHandle_t) = LumicIspDmsc2CacEnable;
  static constexpr RESULT (*off)(LumicDrvHandle_t) = LumicIspDmsc2CacDisable;
  static constexpr const char *onName = "LumicIspDmsc2CacEnable", *offName = "LumicIspDmsc2CacDisable";
  // These pointers to members let subSwitch reach the right flag, and subStore and subLoad the
  // right record, without a branch per sub-block.
  static constexpr bool_t ADemosaic2SubEnable_t::*request = &ADemosaic2SubEnable_t::cacEn;
  static constexpr ADemosaic2CacConfig_t Dmsc::Own::*manual = &Dmsc::Own::cac;
  // The coefficients are tested before they are encoded, and the two kept records change after the
  // driver has accepted the write, so a failure leaves a matching pair for get.
  static RESULT set(Ctx &c, const ADemosaic2CacConfig_t &cfg, const char *fn) {
    if (const RESULT rc = cacRangeCheck(cfg, fn)) {
      trace(0, tr.error, "%s: ADmscv2CacRangeCheck failed (%d)\n", fn, rc);
      return rc;
    }
    LumicIspDmsc2CacConfig_t hw = {};
    if (const RESULT rc = cacCalculate(c, cfg, &hw, fn)) {
      trace(0, tr.error, "%s: ADmscv2CacCaculateParameter failed (%d)\n", fn, rc);
      return rc;
    }
    if (const RESULT rc = LumicIspDmsc2CacSetConfig(c.hLumic, &hw)) {
      trace(0, tr.error, "%s: LumicIspDmsc2CacSetConfig failed (%d)\n", fn, rc);
      return rc;
    }
    c.own.lumicIspDmscCacConfig = hw;
    c.own.currentConfig.cacCfg = cfg;
    return RET_SUCCESS;
  }
  // The coefficients cannot be rebuilt from their codes: the configuration that produced the
  // record the block holds is reported.
  static RESULT get(Ctx &c, ADemosaic2CacConfig_t *out, const char *fn) {
    LumicIspDmsc2CacConfig_t hw = {};
    if (const RESULT rc = LumicIspDmsc2CacGetConfig(c.hLumic, &hw)) {
      trace(0, tr.error, "%s: LumicIspDmsc2CacGetConfig failed (%d)\n", fn, rc);
      return rc;
    }
    const LumicIspDmsc2CacConfig_t &k = c.own.lumicIspDmscCacConfig;
    // The fields are compared one by one because a comparison of raw memory would also look at
    // padding bytes, if the record has them.
    if (hw.centerV != k.centerV || hw.centerH != k.centerH || hw.aRed != k.aRed || hw.aBlue != k.aBlue ||
        hw.bRed != k.bRed || hw.bBlue != k.bBlue || hw.cRed != k.cRed || hw.cBlue != k.cBlue || hw.xNs != k.xNs ||
        hw.xNf != k.xNf || hw.yNs != k.yNs || hw.yNf != k.yNf) {
      trace(0, tr.error, "%s: LumicIspDmsc2CacGetConfig not equal to  ADemosaic2Ctx->lumicIspDmscCacConfig\n", fn);
      return RET_WRONG_CONFIG;
    }
    *out = c.own.currentConfig.cacCfg;
    // *out is already filled here, so after a failure the caller's record holds the values that
    // were refused.
    if (const RESULT rc = cacRangeCheck(*out, fn)) {
      trace(0, tr.error, "%s: ADmscv2CacRangeCheck failed (%d)\n", fn, rc);
      return rc;
    }
    return RET_SUCCESS;
  }
};

// The driver's read of any of the five register sub-blocks, traced alike.
template <class Hw>
RESULT readHw(RESULT (*get)(LumicDrvHandle_t, Hw *), Ctx &c, Hw *hw, const char *fn) {
  // Hw is deduced from both the function pointer and the record, and the two must agree, so a
  // getter paired with another sub-block's record does not compile.
  const RESULT rc = get(c.hLumic, hw);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: LumicIspDmsc2GetCfg failed (%d)\n", fn, rc);
  return rc;
}

// The counterpart for writes. name carries the driver function's name as text, since a function
// pointer cannot be traced by name. The main block's setCurrent uses it too.
template <class Hw>
RESULT writeHw(RESULT (*set)(LumicDrvHandle_t, const Hw *), const char *name, Ctx &c, const Hw &hw, const char *fn) {
  const RESULT rc = set(c.hLumic, &hw);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: %s failed (%d)\n", fn, name, rc);
  return rc;
}

// Demoire is a field copy in both directions with nothing kept after a write: get rebuilds the
// configuration from the registers. Sharpen, sharpenLine, skin and depurple below follow the same
// scheme, and skin alone adds an offset.
template <>
struct SubTraits<ADemosaic2DemoireConfig_t> {
  static constexpr Sub sub = kDemoire;
  static constexpr const char *word = "demoire";
  static constexpr const char *setName = "ADemosaic2DemoireSetCurrentConfigure";
  static constexpr RESULT (*on)(LumicDrvHandle_t) = LumicIspDmsc2DemoireEnable;
  static constexpr RESULT (*off)(LumicDrvHandle_t) = LumicIspDmsc2DemoireDisable;
  static constexpr const char *onName = "LumicIspDmsc2DemoireEnable", *offName = "LumicIspDmsc2DemoireDisable";
  static constexpr bool_t ADemosaic2SubEnable_t::*request = &ADemosaic2SubEnable_t::demoireEn;
  static constexpr ADemosaic2DemoireConfig_t Dmsc::Own::*manual = &Dmsc::Own::demoire;
  static RESULT set(Ctx &c, const ADemosaic2DemoireConfig_t &m, const char *fn) {
    if (const RESULT rc = checkDemoire(m, fn)) return rc;
    // Filled by position. The driver record starts with the area and saturation fields and has R2
    // before R1, unlike the configuration. A swap between members of like type would compile, so
    // compare both structs before changing the order.
    const LumicIspDmsc2DemoireConfig_t hw = {m.dmscDemoireAreaThr, m.dmscDemoireSatShrink, m.dmscDemoireR2,
                                             m.dmscDemoireR1,      m.dmscDemoireT2Shift,   m.dmscDemoireT1,
                                             m.demoireEdgeR2,      m.demoireEdgeR1,        m.demoireEdgeT2Shift,
                                             m.demoireEdgeT1};
    return writeHw(LumicIspDmsc2DemoireSetCfg, "LumicIspDmsc2DemoireSetCfg", c, hw, fn);
  }
  static RESULT get(Ctx &c, ADemosaic2DemoireConfig_t *out, const char *fn) {
    LumicIspDmsc2DemoireConfig_t hw = {};
    if (const RESULT rc = readHw(LumicIspDmsc2DemoireGetCfg, c, &hw, fn)) return rc;
    *out = {hw.demoireR1,          hw.demoireR2,      hw.demoireEdgeR1,    hw.demoireEdgeR2, hw.demoireEdgeT1,
            hw.demoireEdgeT2Shift, hw.demoireAreaThr, hw.demoireSatShrink, hw.demoireT1,     hw.demoireT2Shift};
    // The registers are tested as well, so a value out of range is reported even if it did not
    // come through set. *out is filled by then.
    return checkDemoire(*out, fn);
  }
};

template <>
struct SubTraits<ADemosaic2SharpenConfig_t> {
  static constexpr Sub sub = kSharpen;
  static constexpr const char *word = "sharpen";
  static constexpr const char *setName = "ADemosaic2SharpenSetCurrentConfigure";
  static constexpr RESULT (*on)(LumicDrvHandle_t) = LumicIspDmsc2SharpenEnable;
  static constexpr RESULT (*off)(LumicDrvHandle_t) = LumicIspDmsc2SharpenDisable;
  static constexpr const char *onName = "LumicIspDmsc2SharpenEnable", *offName = "LumicIspDmsc2SharpenDisable";
  static constexpr bool_t ADemosaic2SubEnable_t::*request = &ADemosaic2SubEnable_t::sharpenEn;
  static constexpr ADemosaic2SharpenConfig_t Dmsc::Own::*manual = &Dmsc::Own::sharpen;
  static RESULT set(Ctx &c, const ADemosaic2SharpenConfig_t &m, const char *fn) {
    if (const RESULT rc = checkSharpen(m, fn, "dmscDenoiseStrength")) return rc;
    // The cast to 16 bits loses nothing, because checkSharpen has already limited the strength to
    // 32.
    const LumicIspDmsc2SharpenConfig_t hw = {
        m.dmscSharpenFactorBlack, m.dmscSharpenFactorWhite, m.dmscSharpenClipBlack, m.dmscSharpenClipWhite,
        m.dmscSharpenT4Shift,     m.dmscSharpenT3,          m.dmscSharpenT2Shift,   m.dmscSharpenT1,
        m.dmscSharpenR3,          m.dmscSharpenR2,          m.dmscSharpenR1,        m.dmscSharpenSize,
        static_cast<uint16_t>(m.dmscDenoiseStrength)};
    return writeHw(LumicIspDmsc2SharpenSetCfg, "LumicIspDmsc2SharpenSetCfg", c, hw, fn);
  }
  static RESULT get(Ctx &c, ADemosaic2SharpenConfig_t *out, const char *fn) {
    LumicIspDmsc2SharpenConfig_t hw = {};
    if (const RESULT rc = readHw(LumicIspDmsc2SharpenGetCfg, c, &hw, fn)) return rc;
    *out = {hw.sharpenFactorBlack, hw.sharpenFactorWhite, hw.sharpenClipBlack, hw.sharpenClipWhite,
            hw.sharpenT4Shift,     hw.sharpenT3,          hw.sharpenT2Shift,   hw.sharpenT1,
            hw.sharpenR3,          hw.sharpenR2,          hw.sharpenR1,        hw.sharpenSize,
            hw.denoiseStrength};
    return checkSharpen(*out, fn, "dmscDenoise");
  }
};

template <>
struct SubTraits<ADemosaic2SharpenLineConfig_t> {
  static constexpr Sub sub = kSharpenLine;
  static constexpr const char *word = "sharpenLine";
  static constexpr const char *setName = "ADemosaic2SharpenLineSetCurrentConfigure";
  static constexpr RESULT (*on)(LumicDrvHandle_t) = LumicIspDmsc2SharpenLineEnable;
  static constexpr RESULT (*off)(LumicDrvHandle_t) = LumicIspDmsc2SharpenLineDisable;
  static constexpr const char *onName = "LumicIspDmsc2SharpenLineEnable",
                              *offName = "LumicIspDmsc2SharpenLineDisable";
  static constexpr bool_t ADemosaic2SubEnable_t::*request = &ADemosaic2SubEnable_t::sharpenLineEn;
  static constexpr ADemosaic2SharpenLineConfig_t Dmsc::Own::*manual = &Dmsc::Own::sharpenLine;
  static RESULT set(Ctx &c, const ADemosaic2SharpenLineConfig_t &m, const char *fn) {
    if (const RESULT rc = checkSharpenLine(m, fn)) return rc;
    // Also by position, but here both structs list the fields in the same order, with R2 before
    // R1.
    const LumicIspDmsc2SharpenLineConfig_t hw = {m.dmscSharpenLineThrShift1, m.dmscSharpenLineThr,
                                                 m.dmscSharpenLineStrength, m.dmscSharpenLineR2, m.dmscSharpenLineR1};
    return writeHw(LumicIspDmsc2SharpenLineSetCfg, "LumicIspDmsc2SharpenLineSetCfg", c, hw, fn);
  }
  static RESULT get(Ctx &c, ADemosaic2SharpenLineConfig_t *out, const char *fn) {
    LumicIspDmsc2SharpenLineConfig_t hw = {};
    if (const RESULT rc = readHw(LumicIspDmsc2SharpenLineGetCfg, c, &hw, fn)) return rc;
    *out = {hw.sharpenLineShift1, hw.sharpenLineT1, hw.sharpenLineStrength, hw.sharpenLineR2, hw.sharpenLineR1};
    return checkSharpenLine(*out, fn);
  }
};

template <>
struct SubTraits<ADemosaic2SkinConfig_t> {
  static constexpr Sub sub = kSkin;
  static constexpr const char *word = "skin";
  static constexpr const char *setName = "ADemosaic2SkinSetCurrentConfigure";
  static constexpr RESULT (*on)(LumicDrvHandle_t) = LumicIspDmsc2SkinEnable;
  static constexpr RESULT (*off)(LumicDrvHandle_t) = LumicIspDmsc2SkinDisable;
  static constexpr const char *onName = "LumicIspDmsc2SkinEnable", *offName = "LumicIspDmsc2SkinDisable";
  static constexpr bool_t ADemosaic2SubEnable_t::*request = &ADemosaic2SubEnable_t::skinEn;
  static constexpr ADemosaic2SkinConfig_t Dmsc::Own::*manual = &Dmsc::Own::skin;
  // -2047..2047 travels as 0..4094.
  static uint16_t up(int16_t v) { return static_cast<uint16_t>(v + kSkinCbCr); }
  // Undoes the offset: 0 gives -2047, 2047 gives 0 and 4094 gives 2047. A register of 4095 gives
  // 2048, which checkSkin refuses through its upper bound.
  static int16_t down(uint16_t v) { return static_cast<int16_t>(int32_t{v} - kSkinCbCr); }
  static RESULT set(Ctx &c, const ADemosaic2SkinConfig_t &m, const char *fn) {
    if (const RESULT rc = checkSkin(m, fn, true)) return rc;
    // The maximum comes before the minimum in each pair. Y is sent without the offset because its
    // range already starts at 0.
    const LumicIspDmsc2SkinConfig_t hw = {up(m.dmscSkinCbThrMax), up(m.dmscSkinCbThrMin), up(m.dmscSkinCrThrMax),
                                          up(m.dmscSkinCrThrMin), m.dmscSkinYThrMax,      m.dmscSkinYThrMin};
    return writeHw(LumicIspDmsc2SkinSetCfg, "LumicIspDmsc2SkinSetCfg", c, hw, fn);
  }
  static RESULT get(Ctx &c, ADemosaic2SkinConfig_t *out, const char *fn) {
    LumicIspDmsc2SkinConfig_t hw = {};
    if (const RESULT rc = readHw(LumicIspDmsc2SkinGetCfg, c, &hw, fn)) return rc;
    *out = {down(hw.cbThrMax), down(hw.cbThrMin), down(hw.crThrMax), down(hw.crThrMin), hw.yThrMax, hw.yThrMin};
    return checkSkin(*out, fn, false);
  }
};

template <>
struct SubTraits<ADemosaic2DepurpleConfig_t> {
  static constexpr Sub sub = kDepurple;
  static constexpr const char *word = "depurple";
  static constexpr const char *setName = "ADemosaic2DepurpleSetCurrentConfigure";
  static constexpr RESULT (*on)(LumicDrvHandle_t) = LumicIspDmsc2DepurpleEnable;
  static constexpr RESULT (*off)(LumicDrvHandle_t) = LumicIspDmsc2DepurpleDisable;
  static constexpr const char *onName = "LumicIspDmsc2DepurpleEnable", *offName = "LumicIspDmsc2DepurpleDisable";
  static constexpr bool_t ADemosaic2SubEnable_t::*request = &ADemosaic2SubEnable_t::depurpleEn;
  static constexpr ADemosaic2DepurpleConfig_t Dmsc::Own::*manual = &Dmsc::Own::depurple;
  static RESULT set(Ctx &c, const ADemosaic2DepurpleConfig_t &m, const char *fn) {
    if (const RESULT rc = checkDepurple(m, fn)) return rc;
    // The mode is at most 3 by now, so the enum can travel as a plain 32-bit word.
    const LumicIspDmsc2DepurpleConfig_t hw = {static_cast<uint32_t>(m.dmscDepurpleCbcrMode), m.dmscDepurpleSatShrink,
                                              m.dmscDepurpleThr};
    return writeHw(LumicIspDmsc2DepurpleSetCfg, "LumicIspDmsc2DepurpleSetCfg", c, hw, fn);
  }
  static RESULT get(Ctx &c, ADemosaic2DepurpleConfig_t *out, const char *fn) {
    LumicIspDmsc2DepurpleConfig_t hw = {};
    if (const RESULT rc = readHw(LumicIspDmsc2DepurpleGetCfg, c, &hw, fn)) return rc;
    *out = {static_cast<CamDeviceDepurCbCrMode_t>(hw.cbCrMode), hw.depurpleSatShrink, hw.depurpleThr};
    // The cast above takes whatever the register holds; this check is what refuses a mode above 3.
    return checkDepurple(*out, fn);
  }
};

// The enable rule of every sub-block: in AUTO_MODE after the first calculated frame only the
// request is recorded; otherwise the block is switched unless it already is.
template <class R>
RESULT subSwitch(void *h, bool on) {
  using T = SubTraits<R>;
  if (!h) return RET_WRONG_HANDLE;
  Ctx &c = *M::of(h);
  const char *fn = on ? "ADemosaic2SubEnable" : "ADemosaic2SubDisable";
  // Once frames are calculated, frameWrite switches sharpen and depurple on its own, and a driver
  // call from here would be overridden by the next frame. The rule covers the six sub-blocks
  // alike, and the caller still gets success.
  if (c.mode == AUTO_MODE && c.own.firstAutoFramePending == 0) {
    trace(0, tr.warn, "%s: manual %s enable only take effect in manual mode\n", fn, T::word);
    c.own.subEnable.*T::request = on ? BOOL_TRUE : BOOL_FALSE;
    return RET_SUCCESS;
  }
  const AModuleState_t target = on ? AMODULE_STATE_RUNNING : AMODULE_STATE_STOPPED;
  // A sub-block still in AMODULE_STATE_INIT matches neither target, so even a first Disable
  // reaches the driver.
  if (c.own.subState[T::sub] == target) return RET_SUCCESS;
  if (const RESULT rc = (on ? T::on : T::off)(c.hLumic)) {
    trace(0, tr.error, "%s: %s failed (%d)\n", fn, on ? T::onName : T::offName, rc);
    return rc;
  }
  // State and request change after the driver call, so a failed switch is not mistaken for a
  // finished one and can be repeated.
  c.own.subState[T::sub] = target;
  c.own.subEnable.*T::request = on ? BOOL_TRUE : BOOL_FALSE;
  return RET_SUCCESS;
}

// Keeps a copy in the context without calling the driver or testing ranges. Both happen in
// SubTraits::set when applyManual sends the record, so an out-of-range configuration is accepted
// here and shows up as a failure there.
template <class R>
RESULT subStore(void *h, const R *cfg) {
  if (!h) return RET_WRONG_HANDLE;
  if (!cfg) return RET_INVALID_PARM;
  M::of(h)->own.*SubTraits<R>::manual = *cfg;
  return RET_SUCCESS;
}

// Returns what subStore kept, which can differ from what the block holds; subGetCurrent asks the
// driver.
template <class R>
RESULT subLoad(void *h, R *out) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  *out = M::of(h)->own.*SubTraits<R>::manual;
  return RET_SUCCESS;
}

// Writes to the driver at once, whatever the mode. The record kept by subStore stays as it is, so
// the next applyManual replaces these values. fn is the exported function's name for the traces.
template <class R>
RESULT subSetCurrent(void *h, const R *cfg, const char *fn) {
  if (!h) return RET_WRONG_HANDLE;
  if (!cfg) return RET_INVALID_PARM;
  return SubTraits<R>::set(*M::of(h), *cfg, fn);
}

// For five sub-blocks the answer comes from the registers alone. For CAC it also depends on the
// kept record, and RET_WRONG_CONFIG is returned when the two differ.
template <class R>
RESULT subGetCurrent(void *h, R *out, const char *fn) {
  if (!h) return RET_WRONG_HANDLE;
  if (!out) return RET_INVALID_PARM;
  return SubTraits<R>::get(*M::of(h), out, fn);
}

// ---- main block ----

RESULT setCurrent(Ctx &c, const ADemosaic2Config_t &cfg, const char *fn) {
  // The minimum needs no limit of its own: dmscDirThrMin = 5000 would demand a maximum of at least
  // 5000, and that may not exceed 4095.
  if (cfg.dmscDirThrMax > kDirThrMax || cfg.dmscDirThrMax < cfg.dmscDirThrMin) {
    trace(0, tr.error, "%s Demosaic2 Configure Out Of Range, dmscDirThrMin: %d, dmscDirThrMax: %d\n", fn,
          cfg.dmscDirThrMin, cfg.dmscDirThrMax);
    return RET_OUT_OF_RANGE;
  }
  // By position with the minimum first. getCurrent fills the configuration the other way round,
  // with demosaicThr first and the minimum last, so each list follows its own struct.
  const LumicIspDmsc2Config_t hw = {cfg.dmscDirThrMin, cfg.dmscDirThrMax, cfg.demosaicThr};
  return writeHw(LumicIspDmsc2SetCfg, "LumicIspDmsc2SetCfg", c, hw, fn);
}

RESULT getCurrent(Ctx &c, ADemosaic2Config_t *out, const char *fn) {
  LumicIspDmsc2Config_t hw = {};
  if (const RESULT rc = LumicIspDmsc2GetCfg(c.hLumic, &hw)) {
    trace(0, tr.error, "%s: LumicIspDmsc2GetConfig failed (%d)\n", fn, rc);
    return rc;
  }
  // The same rule as in setCurrent, applied to the registers before *out is written, so a refused
  // read leaves the caller's record as it was.
  if (hw.dmscDirThrMax > kDirThrMax || hw.dmscDirThrMax < hw.dmscDirThrMin) {
    trace(0, tr.error, "%s Demosaic2 Configure Out Of Range, dirThrMin: %d, dirThrMax: %d\n", fn, hw.dmscDirThrMin,
          hw.dmscDirThrMax);
    return RET_OUT_OF_RANGE;
  }
  *out = {hw.demosaicThr, hw.dmscDirThrMax, hw.dmscDirThrMin};
  return RET_SUCCESS;
}

RESULT Dmsc::initOwn(Ctx &c, const AModuleInstConfig_t &) {
  // This state is neither running nor stopped, so subSwitch does not take a first request for
  // these as already fulfilled.
  for (Sub s : {kDemoire, kSharpen, kCac}) c.own.subState[s] = AMODULE_STATE_INIT;
  // calculate clears this flag and nothing else here raises it again, so leaving AUTO_MODE and
  // coming back does not reopen the manual switches.
  c.own.firstAutoFramePending = 1;
  return RET_SUCCESS;
}

RESULT Dmsc::driverEnable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspDmsc2Enable(c.hLumic), "%s: LumicIspDmsc2Enable failed (%d)\n", "ADemosaic2Enable");
}

RESULT Dmsc::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspDmsc2Disable(c.hLumic), "%s: LumicIspDmsc2Disable failed (%d)\n", "ADemosaic2Disable");
}

// The seven stored configurations in order; the first failure stops (the earlier ones stay
// written). The sub-block enables are not touched.
RESULT Dmsc::applyManual(Ctx &c) {
  const char *fn = "ADemosaic2SetMode";
  RESULT rc = setCurrent(c, c.manualConfig, "ADemosaic2SetCurrentConfigure");
  if (rc != RET_SUCCESS) {
    trace(0, tr.error, "%s: ADemosaic2SetCurrentConfigure failed (%d)\n", fn, rc);
    return rc;
  }
  // rc is captured by reference and acts as the stop flag: after a failure the later steps return
  // without calling the driver. The argument's type selects the traits, and remove_cvref_t is
  // needed because cfg is a const reference while SubTraits is specialised for plain types.
  auto step = [&](const auto &cfg) {
    using T = SubTraits<std::remove_cvref_t<decltype(cfg)>>;
    if (rc != RET_SUCCESS) return;
    rc = T::set(c, cfg, T::setName);
    if (rc != RET_SUCCESS) trace(0, tr.error, "%s: %s failed (%d)\n", fn, T::setName, rc);
  };
  // If the skin record is refused, for example, demoire, sharpen and sharpenLine are already
  // written, while depurple and CAC are not.
  step(c.own.demoire);
  step(c.own.sharpen);
  step(c.own.sharpenLine);
  step(c.own.skin);
  step(c.own.depurple);
  step(c.own.cac);
  return rc;
}

// A table's on/off column at the gain: on when the blend is above one half.
RESULT running(const bool_t (&column)[AMODULE_AUTO_POINTS], const tuning_param::AxisPosition &pos, bool *on) {
  // *on is set on success alone, and a blend of exactly 0.5 counts as off.
  float v = 0;
  if (const RESULT rc = tuning::interpolateColumnAt(pos, column, &v)) return rc;
  *on = v > 0.5f;
  return RET_SUCCESS;
}

// Blends one column and stores it in the field's own type. A failure leaves *field alone. The last
// cast narrows silently, so a result has to fit the field: 258 in an 8-bit field would become 2.
template <class T, class F>
RESULT column(const T (&col)[AMODULE_AUTO_POINTS], const tuning_param::AxisPosition &pos, F *field) {
  float v = 0;
  if (const RESULT rc = tuning::interpolateColumnAt(pos, col, &v)) return rc;
  *field = static_cast<F>(tuning::toUnsigned<uint32_t>(v));
  return RET_SUCCESS;
}

// Hands back the code it was given, so a caller can trace and return in one statement.
RESULT interpolateFailed(RESULT rc, const char *fn) {
  trace(0, tr.error, "%s: Do Interpolate fail (%d)\n", fn, rc);
  return rc;
}

// Blends the sharpen columns into currentConfig.sharpenCfg, which frameWrite later checks and
// sends. Fields are stored as they are blended, so after a failure halfway the record holds new
// values next to old ones, and the returned error is what marks it as incomplete.
RESULT sharpenCalculate(Ctx &c, const tuning_param::AxisPosition &pos) {
  const char *fn = "DemosaicSharpenCalculateParamas";
  const ADemosaic2AutoParamTable_t &t = c.autoParamTable;
  ADemosaic2Status_t &cur = c.own.currentConfig;
  bool on = false;
  // The on/off column is decided first. When it says off, the value columns are not read and
  // applyWork sends just the disable.
  if (const RESULT rc = running(t.dmscSharpenEnable, pos, &on)) return interpolateFailed(rc, fn);
  cur.dmscSharpenEnable = on ? BOOL_TRUE : BOOL_FALSE;
  trace(0, tr.info, "%s: ADMSCV2 Interpolate result, dmscv2SharpenRunning: %d\n", fn, on ? 1 : 0);
  if (!on) return RET_SUCCESS;  // the last values stay
  ADemosaic2SharpenConfig_t &s = cur.sharpenCfg;
  // One rc serves the whole run: after a failure the lambda does nothing more, so a group of
  // columns needs a single test, placed before the trace that prints the group.
  RESULT rc = RET_SUCCESS;
  auto into = [&](const auto &col, auto *field) {
    if (rc == RET_SUCCESS) rc = column(col, pos, field);
  };
  into(t.dmscSharpenFactorBlack, &s.dmscSharpenFactorBlack);
  into(t.dmscSharpenFactorWhite, &s.dmscSharpenFactorWhite);
  into(t.dmscSharpenClipBlack, &s.dmscSharpenClipBlack);
  into(t.dmscSharpenClipWhite, &s.dmscSharpenClipWhite);
  if (rc != RET_SUCCESS) return interpolateFailed(rc, fn);
  trace(0, tr.info,
        "%s: ADMSCV2 Interpolate result, dmscSharpenFactorBlack: %d, dmscSharpenFactorWhite: %d, dmscSharpenClipBlack: "
        "%d, dmscSharpenClipWhite: %d\n",
        fn, s.dmscSharpenFactorBlack, s.dmscSharpenFactorWhite, s.dmscSharpenClipBlack, s.dmscSharpenClipWhite);
  into(t.dmscSharpenT1, &s.dmscSharpenT1);
  uint8_t t2 = 0, t4 = 0, size = 0, denoise = 0;  // narrowed to 8 bits first
  into(t.dmscSharpenT2Shift, &t2);
  // Copied on success alone. t2 starts at 0, and copying it after a failure would replace the
  // previous shift with 0.
  if (rc == RET_SUCCESS) s.dmscSharpenT2Shift = t2;
  into(t.dmscSharpenT3, &s.dmscSharpenT3);
  into(t.dmscSharpenT4Shift, &t4);
  if (rc == RET_SUCCESS) s.dmscSharpenT4Shift = t4;
  if (rc != RET_SUCCESS) return interpolateFailed(rc, fn);
  trace(0, tr.info,
        "%s: ADMSCV2 Interpolate result, dmscSharpenT1: %d, dmscSharpenT2Shift: %d, dmscSharpenT3: %d, "
        "dmscSharpenT4Shift: %d\n",
        fn, s.dmscSharpenT1, s.dmscSharpenT2Shift, s.dmscSharpenT3, s.dmscSharpenT4Shift);
  into(t.dmscSharpenSize, &size);
  if (rc == RET_SUCCESS) s.dmscSharpenSize = size;
  into(t.dmscSharpenR1, &s.dmscSharpenR1);
  into(t.dmscSharpenR2, &s.dmscSharpenR2);
  into(t.dmscSharpenR3, &s.dmscSharpenR3);
  into(t.dmscDenoiseStrength, &denoise);
  if (rc == RET_SUCCESS) s.dmscDenoiseStrength = denoise;
  if (rc != RET_SUCCESS) return interpolateFailed(rc, fn);
  trace(0, tr.info,
        "%s: ADMSCV2 Interpolate result, dmscSharpenSize: %d, dmscSharpenR1: %d, dmscSharpenR2: %d, dmscSharpenR3: "
        "%d, dmscDenoise: %d\n",
        fn, s.dmscSharpenSize, s.dmscSharpenR1, s.dmscSharpenR2, s.dmscSharpenR3,
        static_cast<int>(s.dmscDenoiseStrength));
  return RET_SUCCESS;
}

// The same scheme as sharpenCalculate with three value columns: the on/off decision comes first,
// and an off result keeps the previous values.
RESULT depurpleCalculate(Ctx &c, const tuning_param::AxisPosition &pos) {
  const char *fn = "DemosaicDepurpleCalculateParamas";
  const ADemosaic2AutoParamTable_t &t = c.autoParamTable;
  ADemosaic2Status_t &cur = c.own.currentConfig;
  bool on = false;
  if (const RESULT rc = running(t.dmscDepurpleEnable, pos, &on)) return interpolateFailed(rc, fn);
  cur.dmscDepurpleEnable = on ? BOOL_TRUE : BOOL_FALSE;
  trace(0, tr.info, "%s: ADMSCV2 Interpolate result, dmscv2DepurpleRunning: %d\n", fn, on ? 1 : 0);
  if (!on) return RET_SUCCESS;
  ADemosaic2DepurpleConfig_t &d = cur.depurpleCfg;
  // The mode is blended as a plain number and cast to the enum afterwards. checkDepurple refuses a
  // result above 3 when frameWrite passes it on.
  uint32_t mode = 0;
  RESULT rc = column(t.dmscDepurpleSatShrink, pos, &d.dmscDepurpleSatShrink);
  if (rc == RET_SUCCESS) rc = column(t.dmscDepurpleCbcrMode, pos, &mode);
  if (rc == RET_SUCCESS) d.dmscDepurpleCbcrMode = static_cast<CamDeviceDepurCbCrMode_t>(mode);
  if (rc == RET_SUCCESS) rc = column(t.dmscDepurpleThr, pos, &d.dmscDepurpleThr);
  if (rc != RET_SUCCESS) return interpolateFailed(rc, fn);
  trace(0, tr.info,
        "%s: ADMSCV2 Interpolate result, dmscDepurpleSatShrink: %d, dmscDepurpleCbcrMode: %d, dmscDepurpleThr: %d\n", fn,
        d.dmscDepurpleSatShrink, static_cast<int>(d.dmscDepurpleCbcrMode), d.dmscDepurpleThr);
  return RET_SUCCESS;
}

RESULT Dmsc::calculate(Ctx &c, float gain, Work &) {
  // Cleared before the blending, so even a frame that fails to calculate ends direct switching by
  // subSwitch in AUTO_MODE.
  c.own.firstAutoFramePending = 0;
  // One search of the gains for every column.
  const tuning_param::AxisPosition pos = tuning_param::position(c.autoParamTable.gains, c.autoParamTable.autoLevel, gain);
  // A sharpen failure returns before depurple is blended, so the depurple flag and values stay as
  // they were.
  if (const RESULT rc = sharpenCalculate(c, pos)) return rc;
  return depurpleCalculate(c, pos);
}

// The per-frame write: a running sub-block gets its values and then its enable, a stopped one
// its disable; the table's on/off column alone decides.
template <class R>
RESULT frameWrite(Ctx &c, bool on, const R &values) {
  using T = SubTraits<R>;
  const char *fn = "ADemosaic2SetConfig";
  // Unlike subSwitch this does not look at subState first: the driver call is made for each frame,
  // whatever state is recorded.
  if (on) {
    // The values go in before the enable, so the sub-block is not switched on with those of an
    // earlier frame. For blended values this is also the first range check, as calculate stores
    // them untested. A failure returns with the recorded state unchanged.
    if (const RESULT rc = T::set(c, values, fn)) return rc;
    if (const RESULT rc = T::on(c.hLumic)) {
      trace(0, tr.error, "%s: %s failed (%d)\n", fn, T::onName, rc);
      return rc;
    }
    // subEnable is left alone, so requests recorded by subSwitch stay readable through
    // ADmscv2SubEnableGetConfigure.
    c.own.subState[T::sub] = AMODULE_STATE_RUNNING;
    return RET_SUCCESS;
  }
  // The values passed in are not used on this path, so an outdated or out-of-range set does no
  // harm while the sub-block is off.
  if (const RESULT rc = T::off(c.hLumic)) {
    trace(0, tr.error, "%s: %s failed (%d)\n", fn, T::offName, rc);
    return rc;
  }
  c.own.subState[T::sub] = AMODULE_STATE_STOPPED;
  return RET_SUCCESS;
}

RESULT Dmsc::applyWork(Ctx &c, Work &) {
  const ADemosaic2Status_t &cur = c.own.currentConfig;
  // Sharpen goes first, and if it fails depurple is not written in this frame.
  if (const RESULT rc = frameWrite(c, camdev_word(cur.dmscSharpenEnable) == BOOL_TRUE, cur.sharpenCfg)) return rc;
  return frameWrite(c, camdev_word(cur.dmscDepurpleEnable) == BOOL_TRUE, cur.depurpleCfg);
}

RESULT Dmsc::readBack(Ctx &c, ADemosaic2Status_t *out) {
  const char *fn = "ADemosaic2GetStatus";
  // The parts are read straight into *out, so a failure further down leaves those read so far in
  // the caller's record.
  if (const RESULT rc = getCurrent(c, &out->mainCfg, "ADemosaic2GetCurrentConfigure")) {
    trace(0, tr.error, "%s: ADemosaic2GetCurrentConfigure failed (%d)\n", fn, rc);
    return rc;
  }
  // The enable flags come from the recorded state and not from the driver. A sub-block that was
  // never switched and one that was stopped both read as BOOL_FALSE.
  auto runs = [&](Sub s) { return c.own.subState[s] == AMODULE_STATE_RUNNING ? BOOL_TRUE : BOOL_FALSE; };
  RESULT rc = RET_SUCCESS;
  // The first failure stops the remaining reads, as in applyManual. The flag is set after its
  // configuration has been read, so a refused sub-block leaves the caller's flag as it was.
  auto sub = [&](auto *cfg, bool_t *flag, const char *name) {
    using T = SubTraits<std::remove_cvref_t<decltype(*cfg)>>;
    if (rc != RET_SUCCESS) return;
    rc = T::get(c, cfg, name);
    if (rc != RET_SUCCESS) {
      trace(0, tr.error, "%s: %s failed (%d)\n", fn, name, rc);
      return;
    }
    *flag = runs(T::sub);
  };
  sub(&out->demoireCfg, &out->dmscDemoireEnable, "ADemosaic2DemoireGetCurrentConfigure");
  sub(&out->sharpenCfg, &out->dmscSharpenEnable, "ADemosaic2SharpenGetCurrentConfigure");
  sub(&out->sharpenLineCfg, &out->dmscSharpenLineEnable, "ADemosaic2SharpenLineGetCurrentConfigure");
  sub(&out->skinCfg, &out->dmscSkinEnable, "ADemosaic2SkinGetCurrentConfigure");
  sub(&out->depurpleCfg, &out->dmscDepurpleEnable, "ADemosaic2DepurpleGetCurrentConfigure");
  if (rc != RET_SUCCESS) return rc;
  // CAC stands outside the lambda, so its enable flag below is filled even when its configuration
  // is refused.
  rc = SubTraits<ADemosaic2CacConfig_t>::get(c, &out->cacCfg, "ADmscv2CacGetCurrentConfigure");
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s: ADmscv2CacGetCurrentConfigure failed (%d)\n", fn, rc);
  out->cacEnable = runs(kCac);
  return rc;
}

}  // namespace

extern "C" {

TUNING_INIT_CALLS(ADemosaic2)
TUNING_SWITCH_CALLS(ADemosaic2)
TUNING_CONFIG_CALLS(ADemosaic2, ADemosaic2Config_t)
TUNING_MODE_CALLS(ADemosaic2)
TUNING_TABLE_CALLS(ADemosaic2, ADemosaic2AutoParamTable_t)
TUNING_FRAME_CALL(ADemosaic2)
RESULT ADemosaic2GetStatus(ADemosaic2Handle_t handle, uint32_t *pMode, ADemosaic2Status_t *pStatus) {
  // The handle is tested before the pointers, so a null handle gives RET_WRONG_HANDLE even when
  // the pointers are null too. The calls below keep this order.
  if (!handle) return RET_WRONG_HANDLE;
  if (!pMode || !pStatus) return RET_INVALID_PARM;
  // Starts at 0 so that enable reads BOOL_FALSE if the status call returns without setting it.
  uint32_t running = 0;
  const RESULT rc = M::status(handle, &running, pMode, pStatus);
  // readBack fills the other parts of the record but not this member, so it is added here, after a
  // failure as well.
  pStatus->enable = running ? BOOL_TRUE : BOOL_FALSE;
  return rc;
}

RESULT ADemosaic2SetCurrentConfigure(ADemosaic2Handle_t handle, const ADemosaic2Config_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  // __func__ puts the exported name into the traces; applyManual passes the same name as text.
  return setCurrent(*M::of(handle), *pConfig, __func__);
}
RESULT ADemosaic2GetCurrentConfigure(ADemosaic2Handle_t handle, ADemosaic2Config_t *pConfig) {
  if (!handle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  return getCurrent(*M::of(handle), pConfig, __func__);
}

// One expansion gives a sub-block its six C entry points, since templates themselves cannot have C
// linkage. Enable and Disable name Record explicitly because the handle alone gives nothing to
// deduce it from, while the others deduce it from pConfig. __func__ has to stand here, as inside
// the templates it would give the template's name.
#define ADEMOSAIC2_SUB_ENTRIES(Prefix, Record)                                                                   \
  RESULT Prefix##Enable(ADemosaic2Handle_t handle) { return subSwitch<Record>(handle, true); }                  \
  RESULT Prefix##Disable(ADemosaic2Handle_t handle) { return subSwitch<Record>(handle, false); }                \
  RESULT Prefix##SetConfigure(ADemosaic2Handle_t handle, const Record *pConfig) { return subStore(handle, pConfig); } \
  RESULT Prefix##GetConfigure(ADemosaic2Handle_t handle, Record *pConfig) { return subLoad(handle, pConfig); }       \
  RESULT Prefix##SetCurrentConfigure(ADemosaic2Handle_t handle, const Record *pConfig) {                        \
    return subSetCurrent(handle, pConfig, __func__);                                                            \
  }                                                                                                             \
  RESULT Prefix##GetCurrentConfigure(ADemosaic2Handle_t handle, Record *pConfig) {                              \
    return subGetCurrent(handle, pConfig, __func__);                                                            \
  }
// The prefix becomes part of the exported names, so changing one breaks the callers that link
// against them.
ADEMOSAIC2_SUB_ENTRIES(ADmscv2Cac, ADemosaic2CacConfig_t)
ADEMOSAIC2_SUB_ENTRIES(ADemosaic2Demoire, ADemosaic2DemoireConfig_t)
ADEMOSAIC2_SUB_ENTRIES(ADemosaic2Sharpen, ADemosaic2SharpenConfig_t)
ADEMOSAIC2_SUB_ENTRIES(ADemosaic2SharpenLine, ADemosaic2SharpenLineConfig_t)
ADEMOSAIC2_SUB_ENTRIES(ADemosaic2Skin, ADemosaic2SkinConfig_t)
ADEMOSAIC2_SUB_ENTRIES(ADemosaic2Depurple, ADemosaic2DepurpleConfig_t)
#undef ADEMOSAIC2_SUB_ENTRIES

RESULT ADmscv2SubEnableGetConfigure(ADemosaic2Handle_t handle, ADemosaic2SubEnable_t *pConfig) {
  // Reports the recorded requests, which in AUTO_MODE can differ from what is running; readBack
  // gives the running state.
  if (!handle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  *pConfig = M::of(handle)->own.subEnable;
  return RET_SUCCESS;
}

}  // extern "C"
