// Auto exposure, auto white balance, the module auto-control switch and the placeholder blocks.
// AE and AWB have no manual and auto parts: each call converts one record into the engine's
// record and calls one engine operation. Every conversion is written once for both directions:
// a walk takes the public record and the engine record, one of them const, and moves each field
// from the const side to the other (public to engine on set, engine to public on get), checking
// the enumerations on the side it reads.
#include <string.h>

#include <type_traits>

#include "cam_device_defaults.h"
#include "cam_device_module.h"
#include "cam_device_module_api.h"
#include "cam_device_module_ops.h"
#include "cam_device_word.h"

// The engine records whose layout the public records fix: AE's configuration has the same
// members with the performance mode and the decomposition flag exchanged.
static_assert(sizeof(CamEngineAeConfig_t) == 4336 && sizeof(CamDeviceAeConfig_t) == 4336);
static_assert(offsetof(CamEngineAeConfig_t, performanceOptiMode) == offsetof(CamDeviceAeConfig_t, expDecomposeCustom) &&
              offsetof(CamEngineAeConfig_t, expDecomposeCustom) == offsetof(CamDeviceAeConfig_t, performanceOptiMode));
static_assert(sizeof(CamEngineExpTable_t) == 132 && sizeof(CamEngineRoi_t) == 308 && sizeof(CamEngineAeResult_t) == 8 &&
              sizeof(CamEngineAwbCalibData_t) == 312 && sizeof(CamDeviceAwbConfig_t) == 4108);

namespace camdev::module {
namespace {

namespace dflt = camdev::defaults;

constexpr uint32_t kMaxWindows = 25, kMaxPoints = 25, kMaxRows = 8;

template <class P>
constexpr bool kToEngine = std::is_const_v<P>;

template <class P, class E>
void move(P &p, E &e) {
  static_assert(sizeof(P) == sizeof(E));
  if constexpr (kToEngine<P>)
    memcpy(&e, &p, sizeof p);
  else
    memcpy(&p, &e, sizeof p);
}
// A field as the number it holds: an enumeration of the caller's record is read as its word.
template <class T>
uint32_t number(const T &v) {
  if constexpr (std::is_enum_v<T>)
    return camdev_word(v);
  else
    return static_cast<uint32_t>(v);
}
// The value on the side being read.
template <class P, class E>
uint32_t source(P &p, E &e) {
  if constexpr (kToEngine<P>)
    return number(p);
  else
    return number(e);
}
// A public bool_t as the engine's one-byte flag (1 when non-zero), widened back.
template <class P, class E>
void flagByte(P &p, E &e) {
  static_assert(sizeof(P) == 4 && sizeof(E) == 1);
  if constexpr (kToEngine<P>) {
    e = camdev_flag(p) ? 1 : 0;
  } else {
    const uint32_t w = e;
    memcpy(&p, &w, 4);
  }
}
// An enumeration whose number names one of its values moved; else the trace with the number
// and false.
template <class P, class E>
bool inRange(P &p, E &e, const char *msg, const char *fn) {
  const uint32_t v = source(p, e);
  if (!camdev_names<std::remove_const_t<P>>(v)) {
    trace(0, CAM_DEV_MODULE_ERR, msg, fn, v);
    return false;
  }
  move(p, e);
  return true;
}

#define CAMDEV_MOVE_(f) move(p.f, e.f)

template <class P, class E>
RESULT walkAe(P &p, E &e, const char *fn) {
  CAMDEV_MOVE_(setPoint), CAMDEV_MOVE_(tolerance), CAMDEV_MOVE_(dampOver), CAMDEV_MOVE_(dampUnder);
  CAMDEV_MOVE_(dampUnderRatio), CAMDEV_MOVE_(dampUnderGain), CAMDEV_MOVE_(dampOverRatio);
  CAMDEV_MOVE_(dampOverGain), CAMDEV_MOVE_(motionFilter), CAMDEV_MOVE_(motionThreshold);
  CAMDEV_MOVE_(targetFilter);
  CAMDEV_MOVE_(lowlightLinearRepress), CAMDEV_MOVE_(lowlightLinearGain), CAMDEV_MOVE_(lowlightLinearLevel);
  CAMDEV_MOVE_(lowlightHdrRepress), CAMDEV_MOVE_(lowlightHdrGain), CAMDEV_MOVE_(lowlightHdrLevel);
  CAMDEV_MOVE_(wdrContrastMin), CAMDEV_MOVE_(wdrContrastMax);
  CAMDEV_MOVE_(frameCalEnable), CAMDEV_MOVE_(expDecomposeCustom), CAMDEV_MOVE_(expv2WindowWeight);
  if (!inRange(p.performanceOptiMode, e.performanceOptiMode, "%s: unsupport performance optimization mode(%d)\n", fn))
    return RET_NOT_SUPPORT;
  CAMDEV_MOVE_(exLightEnable), CAMDEV_MOVE_(maxExpForExlight), CAMDEV_MOVE_(minExpForExlight);
  // Only the infrared light exists: the engine's word is always 0.
  if (!inRange(p.exLightType, e.exLightType, "%s: unsupport external light type(%d)\n", fn))
    return RET_NOT_SUPPORT;
  if (!inRange(p.aeStrategyMode, e.aeStrategyMode, "%s aeStrategyMode set fail\n", fn)) return RET_NOT_SUPPORT;
  CAMDEV_MOVE_(highLightLumathr), CAMDEV_MOVE_(histRatioSlope), CAMDEV_MOVE_(maxHistOffset);
  CAMDEV_MOVE_(lowLightLumathr), CAMDEV_MOVE_(lumindexCalib);
  return RET_SUCCESS;
}

// The user-defined period's value only with that period: set leaves the engine's 0, get the
// caller's value.
template <class P, class E>
RESULT walkAeMode(P &p, E &e, const char *fn) {
  if (!inRange(p.semMode, e.semMode, "%s: unsupport scene evaluation(%d)\n", fn))
    return RET_NOT_SUPPORT;
  if (!inRange(p.antiFlickerMode.flickerPeriod, e.antiFlickerMode.flickerPeriod,
               "%s: unsupport AE Flicker mode(%d)\n", fn))
    return RET_NOT_SUPPORT;
  if (source(p.antiFlickerMode.flickerPeriod, e.antiFlickerMode.flickerPeriod) ==
      CAMDEV_AE_FLICKER_PERIOD_USER_DEFINED)
    CAMDEV_MOVE_(antiFlickerMode.userDefinedPeriodus);
  return RET_SUCCESS;
}

// Only the counted windows; a count above 25 is 6 without a trace.
template <class P, class E>
RESULT walkRoi(P &p, E &e, const char *) {
  const uint32_t n = source(p.roiNum, e.roiNum);
  if (n > kMaxWindows) return RET_OUT_OF_RANGE;
  CAMDEV_MOVE_(roiNum), CAMDEV_MOVE_(roiWeight);
  for (uint32_t i = 0; i < n; i++) CAMDEV_MOVE_(roiWindow[i]);
  return RET_SUCCESS;
}

// Only the counted rows; the engine keeps the exposure time in seconds.
template <class P, class E>
RESULT walkExpTable(P &p, E &e, const char *fn) {
  const uint32_t n = source(p.expTableNum, e.expTableNum);
  if (n > kMaxRows) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: exptable number out of range, max: %d\n", fn, kMaxRows);
    return RET_OUT_OF_RANGE;
  }
  CAMDEV_MOVE_(expTableNum);
  for (uint32_t i = 0; i < n; i++) {
    if constexpr (kToEngine<P>)
      e.expTable[i].exposureTime = p.expTable[i].exposureTime / 1000000.0f;
    else
      p.expTable[i].exposureTime = e.expTable[i].exposureTime * 1000000.0f;
    CAMDEV_MOVE_(expTable[i].aGain), CAMDEV_MOVE_(expTable[i].dGain), CAMDEV_MOVE_(expTable[i].ispGain);
  }
  return RET_SUCCESS;
}

// A custom confound point's public one-byte flag as the engine's 32-bit word at the point's
// start, read back as 1 when that word is non-zero.
template <class P, class E>
void customFlag(P &p, E &e) {
  static_assert(sizeof(p.customPositionEnable) == 1 && offsetof(CamDeviceAwbConfoundPositionCustom_t, rg) == 4);
  if constexpr (kToEngine<P>) {
    const uint32_t w = p.customPositionEnable;
    memcpy(&e, &w, 4);
  } else {
    uint32_t w;
    memcpy(&w, &e, 4);
    p.customPositionEnable = w ? 1 : 0;
  }
}

template <class P, class E>
RESULT walkAwb(P &p, E &e, const char *fn) {
  CAMDEV_MOVE_(confidenceThreshold);
  flagByte(p.temPreference.temptureEnbale, e.temptureEnbale);
  move(p.temPreference.preferenceD65, e.preferenceD65);
  move(p.temPreference.preferenceCwf, e.preferenceCwf);
  move(p.temPreference.preferenceA, e.preferenceA);
  const auto fixedPoint = [](auto &pp, auto &ep) {
    flagByte(pp.customPositionEnable, ep.customPositionEnable);
    move(pp.rg, ep.rg), move(pp.bg, ep.bg), move(pp.threshold, ep.threshold);
  };
  fixedPoint(p.confoundPointCwf, e.confoundPointCwf);
  fixedPoint(p.confoundPointTl84, e.confoundPointTl84);
  fixedPoint(p.confoundPointD65, e.confoundPointD65);
  const uint32_t confounds = source(p.confoundPointNum, e.confoundPointNum);
  if (confounds > kMaxPoints) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: confound point number out of range, max: %d\n", fn, kMaxPoints);
    return RET_OUT_OF_RANGE;
  }
  CAMDEV_MOVE_(confoundPointCustomEnable), CAMDEV_MOVE_(confoundPointNum);
  for (uint32_t i = 0; i < confounds; i++) {
    auto &pp = p.confoundPointCustom[i];
    auto &ep = e.confoundPointCustom[i];
    customFlag(pp, ep);
    move(pp.rg, ep.rg), move(pp.bg, ep.bg), move(pp.threshold, ep.threshold), move(pp.weight, ep.weight);
  }
  for (int i = 0; i < 10; i++) {
    auto &pl = p.lightWeightLevel[i];
    auto &el = e.lightWeightLevel[i];
    flagByte(pl.lightWeightLevelEnable, el.lightWeightLevelEnable);
    move(pl.brightnessLevel, el.brightnessLevel), move(pl.weight, el.weight);
  }
  for (int i = 0; i < 10; i++) {
    auto &pg = p.grayPreference[i];
    auto &eg = e.grayPreference[i];
    flagByte(pg.preferenceGainEnable, eg.preferenceGainEnable);
    move(pg.brightnessLevel, eg.brightnessLevel), move(pg.grayRgain, eg.grayRgain), move(pg.grayBgain, eg.grayBgain);
  }
  if (!inRange(p.performanceOptiMode, e.performanceOptiMode, "%s: unsupport performance optimization mode(%d)\n", fn))
    return RET_NOT_SUPPORT;
  CAMDEV_MOVE_(awbEnterLockThreshold), CAMDEV_MOVE_(awbEnterUnlockThreshold), CAMDEV_MOVE_(awbDampingCfg);
  CAMDEV_MOVE_(awbFrameCal), CAMDEV_MOVE_(nonLinearThd);
  const uint32_t calibs = source(p.calibPointNum, e.calibPointNum);
  if (calibs > kMaxPoints) {
    trace(0, CAM_DEV_MODULE_ERR,
          kToEngine<P> ? "%s: calib point number out of range, max: %d\n" : "%s: calib point out of range, max:%d\n",
          fn, kMaxPoints);
    return RET_OUT_OF_RANGE;
  }
  CAMDEV_MOVE_(calibPointCustomEnable), CAMDEV_MOVE_(calibPointNum);
  for (uint32_t i = 0; i < calibs; i++) CAMDEV_MOVE_(calibPoint[i]);
  return RET_SUCCESS;
}

#undef CAMDEV_MOVE_

// The walks as the objects the set and get steps call with (public, engine, function name).
constexpr auto kWalkAe = [](auto &p, auto &e, const char *fn) { return walkAe(p, e, fn); };
constexpr auto kWalkAeMode = [](auto &p, auto &e, const char *fn) { return walkAeMode(p, e, fn); };
constexpr auto kWalkRoi = [](auto &p, auto &e, const char *fn) { return walkRoi(p, e, fn); };
constexpr auto kWalkExpTable = [](auto &p, auto &e, const char *fn) { return walkExpTable(p, e, fn); };
constexpr auto kWalkAwb = [](auto &p, auto &e, const char *fn) { return walkAwb(p, e, fn); };

// Set: the handle (8) and record (bad, 9 or 8), the walk into a zeroed engine record, the call.
template <class E, class P, class W>
RESULT setThrough(const char *fn, CamDeviceHandle_t h, const P *pub, RESULT nullRecord, const char *callee,
                  RESULT (*call)(CamEngineHandle_t, const E *), W walk) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, pub); rc != RET_SUCCESS) return rc == RET_NULL_POINTER ? nullRecord : rc;
  E eng{};
  if (RESULT rc = walk(*pub, eng, fn); rc != RET_SUCCESS) return rc;
  if (RESULT rc = call(engineOf(h), &eng); rc != RET_SUCCESS) return failed(fn, callee, rc);
  return RET_SUCCESS;
}
// Get: the handle and record, the call into a zeroed engine record, the walk back.
template <class E, class P, class W>
RESULT getThrough(const char *fn, CamDeviceHandle_t h, P *pub, RESULT nullRecord, const char *callee,
                  RESULT (*call)(CamEngineHandle_t, E *), W walk) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, pub); rc != RET_SUCCESS) return rc == RET_NULL_POINTER ? nullRecord : rc;
  E eng{};
  if (RESULT rc = call(engineOf(h), &eng); rc != RET_SUCCESS) return failed(fn, callee, rc);
  const E &from = eng;
  return walk(*pub, from, fn);
}
// A call on the engine alone (start, stop, unregister).
RESULT engineOnly(const char *fn, CamDeviceHandle_t h, const char *callee, RESULT (*call)(CamEngineHandle_t)) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (RESULT rc = call(engineOf(h)); rc != RET_SUCCESS) return failed(fn, callee, rc);
  return RET_SUCCESS;
}
// Registration: a null handle or library table is 8.
template <class L>
RESULT registerLib(const char *fn, CamDeviceHandle_t h, const L *lib, const char *callee,
                   RESULT (*call)(CamEngineHandle_t, const L *)) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (!h || !lib) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: NULL pointer of cam device handle or library\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (RESULT rc = call(engineOf(h), lib); rc != RET_SUCCESS) return failed(fn, callee, rc);
  return RET_SUCCESS;
}
// One engine value (state, result, colour temperature, mode) read into the output.
template <class T, class E>
RESULT readOne(const char *fn, CamDeviceHandle_t h, T *out, const char *callee,
                RESULT (*call)(CamEngineHandle_t, E *)) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, out); rc != RET_SUCCESS) return rc;
  E w{};
  if (RESULT rc = call(engineOf(h), &w); rc != RET_SUCCESS) return failed(fn, callee, rc);
  static_assert(sizeof(T) == sizeof(E));
  memcpy(out, &w, sizeof w);
  return RET_SUCCESS;
}
RESULT versionCall(const char *fn, CamDeviceHandle_t h, uint32_t *p, IspBlockId_t b) {
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  *p = versionOf(b);
  return RET_SUCCESS;
}

}  // namespace
}  // namespace camdev::module

using namespace camdev::module;

extern "C" {

/* ---- Auto exposure ---- */
RESULT KvoCamDeviceRegisterAeLib(CamDeviceHandle_t h, const AeiLib_t *pAeiLib) {
  return registerLib(__func__, h, pAeiLib, "CamEngineAeRegister", CamEngineAeRegister);
}
RESULT KvoCamDeviceUnRegisterAeLib(CamDeviceHandle_t h) {
  return engineOnly(__func__, h, "CamEngineAeUnRegister", CamEngineAeUnRegister);
}
RESULT KvoCamDeviceAeSetConfig(CamDeviceHandle_t h, const CamDeviceAeConfig_t *p) {
  return setThrough(__func__, h, p, RET_NULL_POINTER, "CamEngineAeSetConfig", CamEngineAeSetConfig,
                    kWalkAe);
}
RESULT KvoCamDeviceAeGetConfig(CamDeviceHandle_t h, CamDeviceAeConfig_t *p) {
  return getThrough(__func__, h, p, RET_NULL_POINTER, "CamEngineAeGetConfig", CamEngineAeGetConfig,
                    kWalkAe);
}
RESULT KvoCamDeviceAeSetMode(CamDeviceHandle_t h, const CamDeviceAeMode_t *p) {
  return setThrough(__func__, h, p, RET_NULL_POINTER, "CamEngineAeSetMode", CamEngineAeSetMode,
                    kWalkAeMode);
}
RESULT KvoCamDeviceAeGetMode(CamDeviceHandle_t h, CamDeviceAeMode_t *p) {
  return getThrough(__func__, h, p, RET_NULL_POINTER, "CamEngineAeGetMode", CamEngineAeGetMode,
                    kWalkAeMode);
}
RESULT KvoCamDeviceAeSetRoi(CamDeviceHandle_t h, const CamDeviceRoi_t *p) {
  return setThrough(__func__, h, p, RET_WRONG_HANDLE, "CamEngineAeSetRoi", CamEngineAeSetRoi,
                    kWalkRoi);
}
RESULT KvoCamDeviceAeGetRoi(CamDeviceHandle_t h, CamDeviceRoi_t *p) {
  return getThrough(__func__, h, p, RET_WRONG_HANDLE, "CamEngineAeGetRoi", CamEngineAeGetRoi,
                    kWalkRoi);
}
RESULT KvoCamDeviceAeSetExpTable(CamDeviceHandle_t h, const CamDeviceExpTable_t *p) {
  return setThrough(__func__, h, p, RET_NULL_POINTER, "CamEnginSetExpTable", CamEnginSetExpTable,
                    kWalkExpTable);
}
RESULT KvoCamDeviceAeGetExpTable(CamDeviceHandle_t h, CamDeviceExpTable_t *p) {
  return getThrough(__func__, h, p, RET_NULL_POINTER, "CamEnginGetExpTable", CamEngineGetExpTable,
                    kWalkExpTable);
}
// The output is tested too (9): the wrappers always give one, a caller that does not is refused.
RESULT KvoCamDeviceAeGetResult(CamDeviceHandle_t h, CamDeviceAeResult_t *p) {
  return readOne(__func__, h, p, "CamEngineAeGetResult", CamEngineAeGetResult);
}
RESULT KvoCamDeviceAeGetStatus(CamDeviceHandle_t h, CamDeviceAeState_t *p) {
  return readOne(__func__, h, p, "CamEngineAeGetStatus", CamEngineAeGetStatus);
}
RESULT KvoCamDeviceAeEnable(CamDeviceHandle_t h) {
  return engineOnly(__func__, h, "CamEngineAeStart", CamEngineAeStart);
}
RESULT KvoCamDeviceAeDisable(CamDeviceHandle_t h) {
  return engineOnly(__func__, h, "CamEngineAeStop", CamEngineAeStop);
}
RESULT KvoCamDeviceAeGetVersion(CamDeviceHandle_t h, uint32_t *p) {
  return versionCall(__func__, h, p, ISP_BLOCK_AE);
}
// The defaults, an empty exposure table and the fixed scene evaluation without flicker avoidance.
RESULT KvoCamDeviceAeReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  const CamDeviceExpTable_t none = {};
  if (RESULT rc = KvoCamDeviceAeSetConfig(h, &dflt::kAe); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceAeSetConfig", rc);
  if (RESULT rc = KvoCamDeviceAeSetExpTable(h, &none); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceAeSetExpTable", rc);
  if (RESULT rc = KvoCamDeviceAeSetMode(h, &dflt::kAeMode); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceAeSetMode", rc);
  return RET_SUCCESS;
}

/* ---- Auto white balance ---- */
RESULT KvoCamDeviceRegisterAwbLib(CamDeviceHandle_t h, const AwbiLib_t *pAwbiLib) {
  return registerLib(__func__, h, pAwbiLib, "CamEngineAwbRegister", CamEngineAwbRegister);
}
RESULT KvoCamDeviceUnRegisterAwbLib(CamDeviceHandle_t h) {
  return engineOnly(__func__, h, "CamEngineAwbUnRegister", CamEngineAwbUnRegister);
}
RESULT KvoCamDeviceAwbSetConfig(CamDeviceHandle_t h, const CamDeviceAwbConfig_t *p) {
  return setThrough(__func__, h, p, RET_NULL_POINTER, "CamEngineAwbSetConfig", CamEngineAwbSetConfig,
                    kWalkAwb);
}
RESULT KvoCamDeviceAwbGetConfig(CamDeviceHandle_t h, CamDeviceAwbConfig_t *p) {
  return getThrough(__func__, h, p, RET_NULL_POINTER, "CamEngineAwbGetConfig", CamEngineAwbGetConfig,
                    kWalkAwb);
}
// The engine knows modes 0 and 1; the value is not checked here.
RESULT KvoCamDeviceAwbSetMode(CamDeviceHandle_t h, const CamDeviceAwbMode_t *p) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  uint32_t w = 0;
  memcpy(&w, p, 4);
  if (RESULT rc = CamEngineAwbSetMode(engineOf(h), &w); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineAwbSetMode", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceAwbGetMode(CamDeviceHandle_t h, CamDeviceAwbMode_t *p) {
  return readOne(__func__, h, p, "CamEngineAwbGetMode", CamEngineAwbGetMode);
}
RESULT KvoCamDeviceAwbSetRoi(CamDeviceHandle_t h, const CamDeviceRoi_t *p) {
  return setThrough(__func__, h, p, RET_WRONG_HANDLE, "CamEngineAwbSetRoi", CamEngineAwbSetRoi,
                    kWalkRoi);
}
RESULT KvoCamDeviceAwbGetRoi(CamDeviceHandle_t h, CamDeviceRoi_t *p) {
  return getThrough(__func__, h, p, RET_WRONG_HANDLE, "CamEngineAwbGetRoi", CamEngineAwbGetRoi,
                    kWalkRoi);
}
// The output is tested too (9), as in the AE result.
RESULT KvoCamDeviceAwbGetColorTempWeight(CamDeviceHandle_t h, CamDeviceAwbTemWeight_t pWeight) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = checkArgs(__func__, h, pWeight); rc != RET_SUCCESS) return rc;
  float w[10] = {};
  if (RESULT rc = CamEngineAwbGetColorTempWeight(engineOf(h), w); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineAwbGetColorTempWeight", rc);
  memcpy(pWeight, w, sizeof w);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceAwbGetCalibData(CamDeviceHandle_t h, CamDeviceAwbCalibData_t *p) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  CamEngineAwbCalibData_t c{};
  if (RESULT rc = CamEngineAwbGetCalibData(engineOf(h), &c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: get Awb calibration data failed (%d)\n", __func__, rc);
    return rc;
  }
  *p = c;
  return RET_SUCCESS;
}
RESULT KvoCamDeviceAwbGetResult(CamDeviceHandle_t h, CamDeviceAwbResult_t *p) {
  return readOne(__func__, h, p, "CamEngineAwbGetResult", CamEngineAwbGetResult);
}
RESULT KvoCamDeviceAwbGetStatus(CamDeviceHandle_t h, CamDeviceAwbState_t *p) {
  return readOne(__func__, h, p, "CamEngineAwbGetStatus", CamEngineAwbGetStatus);
}
RESULT KvoCamDeviceAwbEnable(CamDeviceHandle_t h) {
  return engineOnly(__func__, h, "CamEngineAwbStart", CamEngineAwbStart);
}
RESULT KvoCamDeviceAwbDisable(CamDeviceHandle_t h) {
  return engineOnly(__func__, h, "CamEngineAwbStop", CamEngineAwbStop);
}
RESULT KvoCamDeviceAwbGetVersion(CamDeviceHandle_t h, uint32_t *p) {
  return versionCall(__func__, h, p, ISP_BLOCK_AWB);
}
RESULT KvoCamDeviceAwbReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", __func__);
    return RET_WRONG_HANDLE;
  }
  const CamDeviceAwbMode_t mode = CAMDEV_AWB_MODE;
  if (RESULT rc = KvoCamDeviceAwbSetConfig(h, &dflt::kAwb); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceAwbSetConfig", rc);
  if (RESULT rc = KvoCamDeviceAwbSetMode(h, &mode); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceAwbSetMode", rc);
  return RET_SUCCESS;
}

/* ---- Module auto-control: what the tuning modules' auto tables are looked up by ---- */
RESULT KvoCamDeviceModuleAutoCtrlSetConfig(CamDeviceHandle_t h, const CamDeviceModuleAutoCtrlConfig_t *p) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  const uint32_t mode = camdev_word(p->workMode);
  if (!camdev_names<CamDeviceModuleAutoWorkMode_t>(mode)) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport autoWorkMode (%d)\n", __func__, mode);
    return RET_WRONG_CONFIG;
  }
  if (RESULT rc = CamEngineSetAutoWorkMode(engineOf(h), mode == CAMDEV_MODULE_AUTO_LUX_INDEX_MODE ? 1 : 0); rc)
    return failed(__func__, "CamEngineSetAutoWorkMode", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceModuleAutoCtrlGetConfig(CamDeviceHandle_t h, CamDeviceModuleAutoCtrlConfig_t *p) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  uint32_t w = 0;
  if (RESULT rc = CamEngineGetAutoWorkMode(engineOf(h), &w); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineGetAutoWorkMode", rc);
  if (w > 1) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport autoWorkMode (%d)\n", __func__, w);
    return RET_WRONG_CONFIG;
  }
  p->workMode = w ? CAMDEV_MODULE_AUTO_LUX_INDEX_MODE : CAMDEV_MODULE_AUTO_GAIN_MODE;
  return RET_SUCCESS;
}

/* ---- Placeholders: blocks this firmware does not drive; they read and write nothing ---- */
#define CAMDEV_PLACEHOLDER_(Name) \
  RESULT KvoCamDevice##Name(CamDeviceHandle_t) { return RET_SUCCESS; }
#define CAMDEV_PLACEHOLDER_OUT_(Name, T) \
  RESULT KvoCamDevice##Name(CamDeviceHandle_t, T) { return RET_SUCCESS; }
CAMDEV_PLACEHOLDER_(3DnrEnable)
CAMDEV_PLACEHOLDER_(3DnrDisable)
CAMDEV_PLACEHOLDER_(3DnrReset)
CAMDEV_PLACEHOLDER_(CnrEnable)
CAMDEV_PLACEHOLDER_(CnrDisable)
CAMDEV_PLACEHOLDER_(CnrReset)
CAMDEV_PLACEHOLDER_(HdrEnable)
CAMDEV_PLACEHOLDER_(HdrDisable)
CAMDEV_PLACEHOLDER_(HdrReset)
CAMDEV_PLACEHOLDER_OUT_(AfSetConfig, const void *)
CAMDEV_PLACEHOLDER_OUT_(AfGetConfig, void *)
CAMDEV_PLACEHOLDER_(AfEnable)
CAMDEV_PLACEHOLDER_(AfDisable)
CAMDEV_PLACEHOLDER_OUT_(AfGetStatus, void *)
CAMDEV_PLACEHOLDER_OUT_(AfGetVersion, uint32_t *)
CAMDEV_PLACEHOLDER_(AfReset)
CAMDEV_PLACEHOLDER_(AfmEnable)
CAMDEV_PLACEHOLDER_(AfmDisable)
CAMDEV_PLACEHOLDER_OUT_(AfmGetStatus, void *)
CAMDEV_PLACEHOLDER_OUT_(AfmGetVersion, uint32_t *)
CAMDEV_PLACEHOLDER_(AfmReset)
#undef CAMDEV_PLACEHOLDER_
#undef CAMDEV_PLACEHOLDER_OUT_

// The HDR set-up steps check only their arguments: the caller supplies the path record zeroed.
RESULT CamDeviceHdrGetRdWrPathConfig(CamDeviceHandle_t h, void *pPathConfig) {
  trace(0, CAM_DEV_MODULE_INFO, "%s dummy (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pPathConfig) return RET_INVALID_PARM;
  trace(0, CAM_DEV_MODULE_INFO, "%s dummy (exit)\n", __func__);
  return RET_SUCCESS;
}
RESULT CamDeviceHdrSetStitchBypassConfig(CamDeviceHandle_t h, uint32_t bypass) {
  trace(0, CAM_DEV_MODULE_INFO, "%s dummy (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (bypass > 3) return RET_INVALID_PARM;
  trace(0, CAM_DEV_MODULE_INFO, "%s dummy (exit)\n", __func__);
  return RET_SUCCESS;
}

}  // extern "C"
