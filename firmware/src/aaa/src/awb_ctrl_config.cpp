// The AWB controller's configuration, checked against one table of ranges walked once and
// stored into the library's input block (a refused set stores nothing), read back, and the
// calibration of a resolution read from the calibration store through its getters.
#include <stddef.h>

#include "awb_ctrl_internal.h"

using namespace awbctrl;

namespace {

// ---- the configuration check ----

// How a row's elements are visited: `count` entries `stride` bytes apart (or as many as the
// byte at countAt says, only when the word at gateAt is 1), each with `inner` elements.
struct Loop {
  uint8_t count;
  size_t stride;
  uint8_t inner;
  ptrdiff_t countAt;  // -1: count is fixed
  ptrdiff_t gateAt;   // -1: always
};

enum class Kind : uint8_t { F32, U16, Count };
// The message's arguments after the instance index: the entry i, the element j, the value,
// the bounds (floats, or ints for ValueInt), or the count and its most for Count.
enum class Args : uint8_t { Value, ValueInt, J, IJ, I, IValueless, Count };

struct Row {
  const Loop *loop;
  size_t offset;  // of the first element
  Kind kind;
  float lo, hi;
  bool loOpen, hiOpen;
  Args args;
  const char *message;
};

using Cfg = CamDeviceAwbConfig_t;
using Light = CamDeviceAwbLightWeightLevel_t;
using Gray = CamDeviceAwbPreferenceGain_t;
using Custom = CamDeviceAwbConfoundPositionCustom_t;
using Calib = CamDeviceAwbCalibPoint_t;

constexpr Loop kOnce = {1, 0, 1, -1, -1};
constexpr Loop kConfidence = {1, 0, AWB_ILLUMINATIONS, -1, -1};
constexpr Loop kLight = {AWB_ILLUMINATIONS, sizeof(Light), AWB_LEVEL_POINTS, -1, -1};
constexpr Loop kGray = {AWB_ILLUMINATIONS, sizeof(Gray), AWB_LEVEL_POINTS, -1, -1};
constexpr Loop kCustom = {0, sizeof(Custom), 1, offsetof(Cfg, confoundPointNum), offsetof(Cfg, confoundPointCustomEnable)};
constexpr Loop kCalib = {0, sizeof(Calib), 1, offsetof(Cfg, calibPointNum), offsetof(Cfg, calibPointCustomEnable)};

constexpr bool kOpen = true, kClosed = false;

#define AWB_POINT(point, f, lo, hi, loEnd, hiEnd)                                                                  \
  Row {                                                                                                          \
    &kOnce, offsetof(Cfg, point) + offsetof(CamDeviceAwbConfoundPosition_t, f), Kind::F32, lo, hi, loEnd, hiEnd, \
        Args::Value, "Index:%d, " #point "." #f ":%f out of range min:%f, max:%f\n"                               \
  }
#define AWB_PREFERENCE(f)                                                                                   \
  Row {                                                                                                   \
    &kOnce, offsetof(Cfg, temPreference) + offsetof(CamDeviceAwbTemPreferenceWeight_t, f), Kind::U16, 0, 512, \
        kOpen, kOpen, Args::ValueInt, "Index:%d, temPreference." #f ":%d out of range min:%d, max:%d\n"      \
  }
#define AWB_SCALAR(f, lo, hi, loEnd, hiEnd) \
  Row { &kOnce, offsetof(Cfg, f), Kind::F32, lo, hi, loEnd, hiEnd, Args::Value, "Index:%d, " #f ":%f out of range min:%f, max:%f\n" }
#define AWB_ENTRY(loop, array, type, f, lo, hi, loEnd, hiEnd)                                                      \
  Row {                                                                                                          \
    &loop, offsetof(Cfg, array) + offsetof(type, f), Kind::F32, lo, hi, loEnd, hiEnd, Args::IValueless,          \
        "Index:%d, " #array "[%d]." #f " out of range min:%f, max:%f\n"                                           \
  }

// In the order of the check; rows of one loop next to each other are checked element by
// element together.
const Row kRows[] = {
    {&kConfidence, offsetof(Cfg, confidenceThreshold), Kind::F32, 0, 3, kClosed, kClosed, Args::J,
     "Index:%d, confidenceThreshold[%d]:%f out of range min:%f, max:%f\n"},
    AWB_PREFERENCE(preferenceD65),
    AWB_PREFERENCE(preferenceCwf),
    AWB_PREFERENCE(preferenceA),
    AWB_POINT(confoundPointCwf, rg, 0, 16, kOpen, kOpen),
    AWB_POINT(confoundPointCwf, bg, 0, 16, kOpen, kOpen),
    AWB_POINT(confoundPointCwf, threshold, 0, 3, kOpen, kOpen),
    AWB_POINT(confoundPointTl84, rg, 0, 16, kOpen, kOpen),
    AWB_POINT(confoundPointTl84, bg, 0, 16, kOpen, kOpen),
    AWB_POINT(confoundPointTl84, threshold, 0, 3, kOpen, kOpen),
    AWB_POINT(confoundPointD65, rg, 0, 16, kOpen, kOpen),
    AWB_POINT(confoundPointD65, bg, 0, 16, kOpen, kOpen),
    AWB_POINT(confoundPointD65, threshold, 0, 3, kOpen, kOpen),
    {&kLight, offsetof(Cfg, lightWeightLevel) + offsetof(Light, brightnessLevel), Kind::F32, 0, 70000, kClosed, kClosed,
     Args::IJ, "Index:%d, lightWeightLevel[%d].brightnessLevel[%d]:%f out of range min:%f, max:%f\n"},
    {&kLight, offsetof(Cfg, lightWeightLevel) + offsetof(Light, weight), Kind::F32, 0, 1, kClosed, kClosed, Args::I,
     "Index:%d, lightWeightLevel[%d].weight:%f out of range min:%f, max:%f\n"},
    {&kGray, offsetof(Cfg, grayPreference) + offsetof(Gray, brightnessLevel), Kind::F32, 0, 70000, kClosed, kClosed,
     Args::IJ, "Index:%d, grayPerformace[%d].brightnessLevel[%d]:%f out of range min:%f, max:%f\n"},
    {&kGray, offsetof(Cfg, grayPreference) + offsetof(Gray, grayRgain), Kind::U16, 0, 512, kOpen, kOpen, Args::I,
     "Index:%d, grayPerformace[%d].grayRgain:%f out of range min:%f, max:%f\n"},
    {&kGray, offsetof(Cfg, grayPreference) + offsetof(Gray, grayBgain), Kind::U16, 0, 512, kOpen, kOpen, Args::I,
     "Index:%d, grayPerformace[%d].grayBgain:%f out of range min:%f, max:%f\n"},
    AWB_SCALAR(awbEnterLockThreshold, 0, 0.2f, kClosed, kClosed),
    AWB_SCALAR(awbEnterUnlockThreshold, 0, 0.2f, kClosed, kClosed),
    {&kOnce, offsetof(Cfg, awbDampingCfg) + offsetof(CamDeviceAwbDamping_t, manualDampCoff), Kind::F32, 0, 1, kClosed,
     kClosed, Args::Value, "Index:%d, awbDampingPar.manualDampCoff:%f out of range min:%f, max:%f\n"},
    AWB_SCALAR(nonLinearThd, 0, 256, kOpen, kOpen),
    // The counts are copy counts into 25 entries: bounded whatever their enable flag.
    {&kOnce, offsetof(Cfg, confoundPointNum), Kind::Count, 0, AWB_CUSTOM_POINTS, kClosed, kClosed, Args::Count,
     "Index:%d, confoundPointNum:%d out of range, max:%d\n"},
    AWB_ENTRY(kCustom, confoundPointCustom, Custom, rg, 0, 16, kOpen, kOpen),
    AWB_ENTRY(kCustom, confoundPointCustom, Custom, bg, 0, 16, kOpen, kOpen),
    AWB_ENTRY(kCustom, confoundPointCustom, Custom, threshold, 0, 3, kOpen, kOpen),
    AWB_ENTRY(kCustom, confoundPointCustom, Custom, weight, 0, 1, kClosed, kClosed),
    {&kOnce, offsetof(Cfg, calibPointNum), Kind::Count, 0, AWB_CUSTOM_POINTS, kClosed, kClosed, Args::Count,
     "Index:%d, calibPointNum:%d out of range, max:%d\n"},
    AWB_ENTRY(kCalib, calibPoint, Calib, rg, 0, 16, kOpen, kOpen),
    AWB_ENTRY(kCalib, calibPoint, Calib, bg, 0, 16, kOpen, kOpen),
    AWB_ENTRY(kCalib, calibPoint, Calib, threshold, 0, 3, kOpen, kOpen),
    AWB_ENTRY(kCalib, calibPoint, Calib, weight, 0, 1, kClosed, kClosed),
};

float valueAt(const uint8_t *base, size_t offset, Kind kind) {
  if (kind == Kind::F32) {
    float v;
    memcpy(&v, base + offset, sizeof v);
    return v;
  }
  if (kind == Kind::U16) {
    uint16_t v;
    memcpy(&v, base + offset, sizeof v);
    return v;
  }
  return base[offset];
}

size_t elementSize(Kind kind) { return kind == Kind::F32 ? 4 : kind == Kind::U16 ? 2 : 1; }

bool inRange(float v, const Row &r) {
  // Written as "inside" so that NaN, failing every comparison, is outside; infinities too.
  const bool aboveLo = r.loOpen ? v > r.lo : v >= r.lo;
  const bool belowHi = r.hiOpen ? v < r.hi : v <= r.hi;
  return aboveLo && belowHi && isfinite(v);
}

void refuse(uint8_t index, const Row &r, uint32_t i, uint32_t j, float v) {
  const double lo = r.lo, hi = r.hi, d = v;
  switch (r.args) {
    case Args::Value: trace(0, AWB_CTRL_ERROR, r.message, index, d, lo, hi); break;
    case Args::ValueInt:
      trace(0, AWB_CTRL_ERROR, r.message, index, static_cast<int>(v), static_cast<int>(r.lo), static_cast<int>(r.hi));
      break;
    case Args::J: trace(0, AWB_CTRL_ERROR, r.message, index, j, d, lo, hi); break;
    case Args::IJ: trace(0, AWB_CTRL_ERROR, r.message, index, i, j, d, lo, hi); break;
    case Args::I: trace(0, AWB_CTRL_ERROR, r.message, index, i, d, lo, hi); break;
    case Args::IValueless: trace(0, AWB_CTRL_ERROR, r.message, index, i, lo, hi); break;
    case Args::Count: trace(0, AWB_CTRL_ERROR, r.message, index, static_cast<int>(v), static_cast<int>(r.hi)); break;
  }
}

// The rows first .. last - 1 share one loop: entry by entry, element by element, row by row.
bool walkLoop(uint8_t index, const uint8_t *base, const Row *first, const Row *last) {
  const Loop &loop = *first->loop;
  uint32_t count = loop.count;
  if (loop.countAt >= 0) {
    uint32_t gate = 0;
    memcpy(&gate, base + loop.gateAt, sizeof gate);
    count = gate == 1 ? base[loop.countAt] : 0;  // bounded by its own row before
  }
  for (uint32_t i = 0; i < count; ++i) {
    for (uint32_t j = 0; j < loop.inner; ++j) {
      for (const Row *r = first; r != last; ++r) {
        const float v = valueAt(base, r->offset + i * loop.stride + j * elementSize(r->kind), r->kind);
        if (inRange(v, *r)) continue;
        refuse(index, *r, i, j, v);
        return false;
      }
    }
  }
  return true;
}

bool configRangeCheck(const AwbCtrlContext_t *c, const CamDeviceAwbConfig_t *cfg) {
  const auto *base = reinterpret_cast<const uint8_t *>(cfg);
  const Row *end = kRows + sizeof kRows / sizeof kRows[0];
  for (const Row *r = kRows; r != end;) {
    const Row *next = r + 1;
    while (next != end && next->loop == r->loop && r->loop != &kOnce) ++next;
    if (!walkLoop(c->index, base, r, next)) return false;
    r = next;
  }
  return true;
}

// ---- storing and reading back ----

uint8_t flag1(const bool_t &b) { return camdev_word(b) == 1 ? 1 : 0; }  // read, never loaded as a bool_t
bool_t boolOf(uint32_t v) { return v != 0 ? BOOL_TRUE : BOOL_FALSE; }

template <typename Dst, typename Src>
void copyPoint(Dst &d, const Src &s) {
  d.rg = s.rg;
  d.bg = s.bg;
  d.threshold = s.threshold;
}

constexpr uint32_t kPerformanceStep[] = {1, 2, 4};  // by CamDeviceAwbPerformanceOptiMode_t

void store(AwbiInput_t &in, uint32_t &frameCal, const CamDeviceAwbConfig_t &cfg, uint32_t step) {
  memcpy(in.confidenceThreshold, cfg.confidenceThreshold, sizeof in.confidenceThreshold);
  in.temptureEnbale = flag1(cfg.temPreference.temptureEnbale);
  in.preferenceD65 = cfg.temPreference.preferenceD65;
  in.preferenceCwf = cfg.temPreference.preferenceCwf;
  in.preferenceA = cfg.temPreference.preferenceA;
  const CamDeviceAwbConfoundPosition_t *from[] = {&cfg.confoundPointCwf, &cfg.confoundPointTl84, &cfg.confoundPointD65};
  AwbConfoundPoint_t *to[] = {&in.confoundPointCwf, &in.confoundPointTl84, &in.confoundPointD65};
  for (unsigned k = 0; k < 3; ++k) {
    to[k]->customPositionEnable = flag1(from[k]->customPositionEnable);
    copyPoint(*to[k], *from[k]);
  }
  in.confoundPointCustomEnable = flag1(cfg.confoundPointCustomEnable);
  in.confoundPointNum = cfg.confoundPointNum;  // at most 25: checked
  for (uint32_t i = 0; i < cfg.confoundPointNum; ++i) {
    AwbWeightedPoint_t &p = in.confoundPointCustom[i];
    p.customPositionEnable = cfg.confoundPointCustom[i].customPositionEnable == 1 ? 1 : 0;
    copyPoint(p, cfg.confoundPointCustom[i]);
    p.weight = cfg.confoundPointCustom[i].weight;
  }
  for (uint32_t i = 0; i < AWB_ILLUMINATIONS; ++i) {
    AwbLightWeightLevel_t &l = in.lightWeightLevel[i];
    l.lightWeightLevelEnable = flag1(cfg.lightWeightLevel[i].lightWeightLevelEnable);
    memcpy(l.brightnessLevel, cfg.lightWeightLevel[i].brightnessLevel, sizeof l.brightnessLevel);
    memcpy(l.weight, cfg.lightWeightLevel[i].weight, sizeof l.weight);
    AwbGrayPreference_t &g = in.grayPreference[i];
    g.preferenceGainEnable = flag1(cfg.grayPreference[i].preferenceGainEnable);
    memcpy(g.brightnessLevel, cfg.grayPreference[i].brightnessLevel, sizeof g.brightnessLevel);
    memcpy(g.grayRgain, cfg.grayPreference[i].grayRgain, sizeof g.grayRgain);
    memcpy(g.grayBgain, cfg.grayPreference[i].grayBgain, sizeof g.grayBgain);
  }
  in.performanceMode = step;
  in.awbEnterLockThreshold = cfg.awbEnterLockThreshold;
  in.awbEnterUnlockThreshold = cfg.awbEnterUnlockThreshold;
  in.useDamping = flag1(cfg.awbDampingCfg.useDamping);
  in.useManualDampCoff = camdev_word(cfg.awbDampingCfg.useManualDampCoff) != 0 ? 1 : 0;
  in.manualDampCoff = cfg.awbDampingCfg.manualDampCoff;
  in.settingsChanged = 1;
  frameCal = camdev_word(cfg.awbFrameCal);
  in.nonLinearThd = cfg.nonLinearThd;
  in.calibPointCustomEnable = flag1(cfg.calibPointCustomEnable);
  in.calibPointNum = cfg.calibPointNum;  // at most 25: checked
  for (uint32_t i = 0; i < cfg.calibPointNum; ++i) {
    AwbWeightedPoint_t &p = in.calibPoint[i];
    p.customPositionEnable = flag1(cfg.calibPoint[i].customPositionEnable);
    copyPoint(p, cfg.calibPoint[i]);
    p.weight = cfg.calibPoint[i].weight;
  }
}

void readBack(const AwbiInput_t &in, uint32_t frameCal, CamDeviceAwbConfig_t &cfg, uint32_t mode) {
  memcpy(cfg.confidenceThreshold, in.confidenceThreshold, sizeof cfg.confidenceThreshold);
  cfg.temPreference.temptureEnbale = boolOf(in.temptureEnbale);
  cfg.temPreference.preferenceD65 = in.preferenceD65;
  cfg.temPreference.preferenceCwf = in.preferenceCwf;
  cfg.temPreference.preferenceA = in.preferenceA;
  const AwbConfoundPoint_t *from[] = {&in.confoundPointCwf, &in.confoundPointTl84, &in.confoundPointD65};
  CamDeviceAwbConfoundPosition_t *to[] = {&cfg.confoundPointCwf, &cfg.confoundPointTl84, &cfg.confoundPointD65};
  for (unsigned k = 0; k < 3; ++k) {
    to[k]->customPositionEnable = boolOf(from[k]->customPositionEnable);
    copyPoint(*to[k], *from[k]);
  }
  cfg.confoundPointCustomEnable = boolOf(in.confoundPointCustomEnable);
  cfg.confoundPointNum = in.confoundPointNum;
  for (uint32_t i = 0; i < AWB_CUSTOM_POINTS; ++i) {
    CamDeviceAwbConfoundPositionCustom_t &p = cfg.confoundPointCustom[i];
    p.customPositionEnable = in.confoundPointCustom[i].customPositionEnable != 0 ? 1 : 0;
    copyPoint(p, in.confoundPointCustom[i]);
    p.weight = in.confoundPointCustom[i].weight;
    CamDeviceAwbCalibPoint_t &q = cfg.calibPoint[i];
    q.customPositionEnable = boolOf(in.calibPoint[i].customPositionEnable);
    copyPoint(q, in.calibPoint[i]);
    q.weight = in.calibPoint[i].weight;
  }
  for (uint32_t i = 0; i < AWB_ILLUMINATIONS; ++i) {
    CamDeviceAwbLightWeightLevel_t &l = cfg.lightWeightLevel[i];
    l.lightWeightLevelEnable = boolOf(in.lightWeightLevel[i].lightWeightLevelEnable);
    memcpy(l.brightnessLevel, in.lightWeightLevel[i].brightnessLevel, sizeof l.brightnessLevel);
    memcpy(l.weight, in.lightWeightLevel[i].weight, sizeof l.weight);
    CamDeviceAwbPreferenceGain_t &g = cfg.grayPreference[i];
    g.preferenceGainEnable = boolOf(in.grayPreference[i].preferenceGainEnable);
    memcpy(g.brightnessLevel, in.grayPreference[i].brightnessLevel, sizeof g.brightnessLevel);
    memcpy(g.grayRgain, in.grayPreference[i].grayRgain, sizeof g.grayRgain);
    memcpy(g.grayBgain, in.grayPreference[i].grayBgain, sizeof g.grayBgain);
  }
  memcpy(&cfg.performanceOptiMode, &mode, sizeof mode);
  cfg.awbEnterLockThreshold = in.awbEnterLockThreshold;
  cfg.awbEnterUnlockThreshold = in.awbEnterUnlockThreshold;
  cfg.awbDampingCfg.useDamping = boolOf(in.useDamping);
  cfg.awbDampingCfg.useManualDampCoff = boolOf(in.useManualDampCoff);
  cfg.awbDampingCfg.manualDampCoff = in.manualDampCoff;
  cfg.awbFrameCal = boolOf(frameCal);
  cfg.nonLinearThd = in.nonLinearThd;
  cfg.calibPointCustomEnable = boolOf(in.calibPointCustomEnable);
  cfg.calibPointNum = in.calibPointNum;
}

}  // namespace

extern "C" RESULT AwbCtrlSetConfig(AwbCtrlContext_t *c, const CamDeviceAwbConfig_t *cfg) {
  return setting(c, cfg, "AwbCtrlSetConfig", [&](const Scope &scope) {
    if (!configRangeCheck(c, cfg)) return scope.fail(RET_OUT_OF_RANGE, "Index:%d, %s: AwbCtrlSetConfigRangeCheck set fail\n");
    // Checked before anything is stored, so that a refused set changes nothing.
    const uint32_t mode = camdev_word(cfg->performanceOptiMode);
    if (mode >= sizeof kPerformanceStep / sizeof kPerformanceStep[0]) {
      return scope.fail(RET_OUT_OF_RANGE, "Index:%d, %s The awb set performance fail\n");
    }
    store(c->input, c->awbFrameCal, *cfg, kPerformanceStep[mode]);
    return RET_SUCCESS;
  });
}

extern "C" RESULT AwbCtrlGetConfig(AwbCtrlContext_t *c, CamDeviceAwbConfig_t *cfg) {
  return setting(c, cfg, "AwbCtrlGetConfig", [&](const Scope &scope) {
    uint32_t mode = 0;
    while (mode < 3 && kPerformanceStep[mode] != c->input.performanceMode) ++mode;
    if (mode == 3) return scope.fail(RET_OUT_OF_RANGE, "Index:%d, %s The awb get performance fail\n");
    readBack(c->input, c->awbFrameCal, *cfg, mode);
    return RET_SUCCESS;
  });
}

namespace {

// n values of a store array (which holds count, or is null for 0) into 16; the rest stay 0.
void copyCurve(float *to, const float *from, uint16_t count) {
  const uint32_t n = from == nullptr ? 0 : (count < AWB_CURVE_POINTS ? count : AWB_CURVE_POINTS);
  if (n != 0) memcpy(to, from, n * sizeof *to);
}

void fillGlobal(AwbCtrlCalibData_t *k, const CamCalibDbAwbGlobal_t &g) {
  k->rgProjIndoorMin = g.fRgProjIndoorMin;
  k->rgProjMax = g.fRgProjMax;
  k->kFactor = g.kFactor;
  k->centerLineRg = g.centerLine[0];
  k->centerLineBg = g.centerLine[1];
  k->centerLineD = g.centerLine[2];
  copyCurve(k->fade1, g.afGlobalFade1, g.globalFade1Number);
  copyCurve(k->fade1GainDist, g.afGlobalGainDistance1, g.globalFade1Number);
  k->fade1Num = AWB_CURVE_POINTS;
  copyCurve(k->fade2, g.afGlobalFade2, g.globalFade2Number);
  copyCurve(k->fade2GainDist, g.afGlobalGainDistance2, g.globalFade2Number);
  k->fade2Num = AWB_CURVE_POINTS;
  k->fIIRDampCoefAdd = g.dampCoefAdd;
  k->fIIRDampCoefSub = g.dampCoefSub;
  k->fIIRDampFilterThreshold = g.dampFilterThreshold;
  k->fIIRDampingCoefMin = g.dampingCoefMin;
  k->fIIRDampingCoefMax = g.dampingCoefMax;
  k->fIIRDampingCoefInit = g.dampingCoefInit;
  k->expPriorFilterSizeMax = g.expPriorFilterSizeMax;
}

void fillIllumination(AwbCtrlIllumination_t *e, const CamCalibDbIllumination_t &s) {
  static_assert(sizeof e->name == CAM_CALIBDB_NAME_SIZE, "the store's name size");
  memcpy(e->name, s.name, sizeof e->name);
  e->tag = static_cast<uint8_t>(s.aux & 0xFF);
  e->indoor = s.doorType != 0 ? 1 : 0;
  e->awbAuto = s.awbType != 0 ? 1 : 0;
  memcpy(e->manualCcMatrix, s.manualCcMatrix, sizeof e->manualCcMatrix);
  memcpy(e->manualCcOffset, s.manualCcOffset, sizeof e->manualCcOffset);
  memcpy(e->manualWb, s.manualWb, sizeof e->manualWb);
}

}  // namespace

extern "C" RESULT AwbCtrlGetCalibData(AwbCtrlContext_t *c, CamCalibDbHandle_t store, const AwbCtrlResolution_t *resolution,
                                      AwbCtrlCalibData_t *calib) {
  static const char *const kName = "AwbCtrlGetCalibData";
  if (c == nullptr || resolution == nullptr || calib == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  trace(0, AWB_CTRL_INFO, "Index:%d, %s: (enter)\n", c->index, kName);
  if (store == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s hCamCalibDb handle is NULL\n");
  if (c->hAwbiHandle == nullptr) return scope.fail(RET_NULL_POINTER, kNoLibrary);
  char name[CAM_CALIBDB_RESOLUTION_NAME_SIZE] = {};
  RESULT r = CamCalibDbGetResolutionNameByWidthHeight(store, resolution->width, resolution->height, name);
  if (r != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s: resolution (width:%u, height:%u) not found in database\n", c->index, kName,
          unsigned{resolution->width}, unsigned{resolution->height});
    return r;
  }
  const CamCalibDbAwbGlobal_t *global = nullptr;
  r = CamCalibDbGetAwbGlobalByResolution(store, name, &global);
  if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s: database does not conatin AWB data for resolution.\n");
  if (global == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s the pAwbGlobal handle is NULL\n");
  memset(calib, 0, sizeof *calib);
  fillGlobal(calib, *global);
  int32_t count = 0;
  r = CamCalibDbGetNoOfIlluminations(store, &count);
  if (r != RET_SUCCESS || count <= 0) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s: database does not conatin illumination data for resolution.\n", c->index,
          kName);
    return r;
  }
  if (count > static_cast<int32_t>(AWB_ILLUMINATIONS)) {
    trace(0, AWB_CTRL_WARN, "Index:%d, %s: number of available illumination (%d) needs to be restricted to %d\n",
          c->index, kName, count, AWB_ILLUMINATIONS);
    count = AWB_ILLUMINATIONS;
  }
  calib->illuminationNum = static_cast<uint32_t>(count);
  for (int32_t i = 0; i < count; ++i) {
    const CamCalibDbIllumination_t *ill = nullptr;
    r = CamCalibDbGetIlluminationByIdx(store, i, &ill);
    if (r == RET_SUCCESS && ill == nullptr) r = RET_NULL_POINTER;  // fewer records than counted
    if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s: CamCalibDbGetIlluminationByIdx calculation fail\n");
    fillIllumination(&calib->illumination[i], *ill);
  }
  trace(0, AWB_CTRL_INFO, "Index:%d, %s: (exit)\n", c->index, kName);
  return scope.out(RET_SUCCESS);
}

extern "C" RESULT AwbCtrlSetCalibData(AwbCtrlContext_t *c, const AwbCtrlCalibData_t *calib) {
  return setting(c, calib, "AwbCtrlSetCalibData", [&](const Scope &) {
    c->input.calib = *calib;
    c->input.settingsChanged = 1;
    return RET_SUCCESS;
  });
}
