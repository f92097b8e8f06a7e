// The auto-exposure and auto-white-balance calls. They differ from the other module calls: the
// handle tested is the controller the engine holds (9 while there is none), there is no state
// rule, and the configurations are converted to the controllers' records field by field with
// their enumerations checked. Registration is the per-frame chain's (it holds the controllers
// across a frame). A null engine handle is refused with 9 as registration refuses it.
#include "ae_ctrl.h"
#include "awb_ctrl.h"
#include <type_traits>

#include "cam_engine_calls.h"

// Passes auto-exposure and auto-white-balance calls from the engine interface to the controllers
// whose handles the engine context holds. A call enters through withAe or withAwb, which loads the
// handle and runs the body with it. Setters check the caller's record, convert it into a zeroed
// local one and pass that down; getters fetch into a local record and convert back. The field
// tables serve both directions of the configuration calls, and the region calls share a pair of
// templates. At the end a registry lists the handle-taking calls behind one common signature.
CREATE_TRACER(CAM_ENGINE_AAACALL_INFO, "CAM_ENGINE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_AAACALL_ERROR, "CAM_ENGINE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using namespace cam_engine::calls;
using H = CamEngineHandle_t;

// Upper limits of the caller-supplied counts. A count decides how many elements memcpy moves, so
// it has to be compared with its limit before the copy; the limit itself is still accepted.
constexpr uint8_t kMaxRows = 8, kMaxWindows = 25, kMaxPoints = 25;

// A zeroed record of several KB on the heap, not on the caller's stack.
template <class T>
class Local {
 public:
  Local() : p_(static_cast<T *>(osMalloc(sizeof(T)))) {
    // The record is zeroed, not constructed, and its destructor never runs. T therefore has to be
    // a plain record for which all-zero bytes are a valid start.
    if (p_) memset(static_cast<void *>(p_), 0, sizeof(T));
  }
  ~Local() {
    if (p_) static_cast<void>(osFree(p_));
  }
  // A copy would free the same block a second time.
  Local(const Local &) = delete;
  Local &operator=(const Local &) = delete;
  // Null when the allocation failed; the callers test this before use and return
  // RET_OUT_OF_MEMORY.
  T *get() const { return p_; }

 private:
  T *p_;
};

RESULT failed(const char *fmt, const char *fn, RESULT rc) {
  // The format must take a string and then a number, in that order; the one given to nullRecord
  // takes the string alone.
  trace(0, CAM_ENGINE_AAACALL_ERROR, fmt, fn, rc);
  return rc;
}
RESULT nullRecord(const char *fmt, const char *fn) {
  trace(0, CAM_ENGINE_AAACALL_ERROR, fmt, fn);
  return RET_NULL_POINTER;
}

AeCtrlContext_t *aeOf(H h, const char *fn) {
  // The handle is loaded once, and the body works with that pointer throughout, even if the field
  // in the context changes meanwhile. A null engine and an absent controller end in the same trace
  // and result.
  auto *ae = h ? static_cast<AeCtrlContext_t *>(h->hAeCtrlHandle.load(std::memory_order_acquire)) : nullptr;
  if (!ae) trace(0, CAM_ENGINE_AAACALL_ERROR, "%s AE ctrl handle is NULL\n", fn);
  return ae;
}
AwbCtrlContext_t *awbOf(H h, const char *fn) {
  auto *awb = h ? static_cast<AwbCtrlContext_t *>(h->hAwbCtrlHandle.load(std::memory_order_acquire)) : nullptr;
  if (!awb) trace(0, CAM_ENGINE_AAACALL_ERROR, "%s AWB hAwbCtrlHandle handle is NULL\n", fn);
  return awb;
}

// The entry and exit traces and the controller handle test around a call's body.
template <class F>
RESULT withAe(H h, const char *fn, F body) {
  // The scope opens before the handle test, so refused calls leave entry and exit traces too. The
  // name is handed on to the body because __func__ inside a lambda would give the name of its call
  // operator, not that of the API call.
  cam_engine::Scope s(CAM_ENGINE_AAACALL_INFO, fn, true);
  AeCtrlContext_t *ae = aeOf(h, fn);
  return ae ? body(ae, fn) : RET_NULL_POINTER;
}
template <class F>
RESULT withAwb(H h, const char *fn, F body) {
  cam_engine::Scope s(CAM_ENGINE_AAACALL_INFO, fn, true);
  AwbCtrlContext_t *awb = awbOf(h, fn);
  return awb ? body(awb, fn) : RET_NULL_POINTER;
}

// The controller's result, traced when it failed.
RESULT checked(RESULT rc, const char *fmt, const char *fn) { return rc ? failed(fmt, fn, rc) : RET_SUCCESS; }

// ---- AE configuration: the engine record and the controller's, by name ----
using EA = CamEngineAeConfig_t;
using MA = AeCtrlSettings_t;
// Pairs the members that carry the same name in both records, engine side first. The AE tables are
// split in three because an enumerated member sits between one group and the next, and it is
// checked and converted by hand between the walks.
const Field kAeHead[] = {
    CE_SAME(EA, MA, setPoint),          CE_SAME(EA, MA, tolerance),
    CE_SAME(EA, MA, dampOver),          CE_SAME(EA, MA, dampUnder),
    CE_SAME(EA, MA, dampUnderRatio),    CE_SAME(EA, MA, dampUnderGain),
    CE_SAME(EA, MA, dampOverRatio),     CE_SAME(EA, MA, dampOverGain),
    CE_SAME(EA, MA, motionFilter),      CE_SAME(EA, MA, motionThreshold),
    CE_SAME(EA, MA, targetFilter),      CE_SAME(EA, MA, lowlightLinearRepress),
    CE_SAME(EA, MA, lowlightLinearGain), CE_SAME(EA, MA, lowlightLinearLevel),
    CE_SAME(EA, MA, lowlightHdrRepress), CE_SAME(EA, MA, lowlightHdrGain),
    CE_SAME(EA, MA, lowlightHdrLevel),  CE_SAME(EA, MA, wdrContrastMin),
    CE_SAME(EA, MA, wdrContrastMax),    CE_SAME(EA, MA, expv2WindowWeight),
    CE_SAME(EA, MA, frameCalEnable),
};
// Walked after performanceOptiMode and before exLightType and aeStrategyMode.
const Field kAeLight[] = {
    CE_SAME(EA, MA, expDecomposeCustom),
    CE_SAME(EA, MA, exLightEnable),
    CE_SAME(EA, MA, maxExpForExlight),
    CE_SAME(EA, MA, minExpForExlight),
};
const Field kAeTail[] = {
    CE_SAME(EA, MA, highLightLumathr), CE_SAME(EA, MA, histRatioSlope), CE_SAME(EA, MA, maxHistOffset),
    CE_SAME(EA, MA, lowLightLumathr),  CE_SAME(EA, MA, lumindexCalib),
};

// ---- AWB configuration: one-byte enables in the engine record, 32-bit ones below ----
using EW = CamEngineAwbConfig_t;
using MW = CamDeviceAwbConfig_t;
// Besides equal names this table joins members at different places: the preference values are flat
// in the engine record but nested in temPreference below. CE_AWB_POINT_ expands to four entries
// for a point, its enable converted as a flag, so the three points give twelve entries.
const Field kAwbHead[] = {
    CE_SAME(EW, MW, confidenceThreshold),
    CE_FLAG(EW, temptureEnbale, MW, temPreference.temptureEnbale),
    CE_BYTES(EW, preferenceD65, MW, temPreference.preferenceD65),
    CE_BYTES(EW, preferenceCwf, MW, temPreference.preferenceCwf),
    CE_BYTES(EW, preferenceA, MW, temPreference.preferenceA),
#define CE_AWB_POINT_(p)                                                                           \
  CE_FLAG(EW, p.customPositionEnable, MW, p.customPositionEnable), CE_SAME(EW, MW, p.rg),           \
      CE_SAME(EW, MW, p.bg), CE_SAME(EW, MW, p.threshold)
    CE_AWB_POINT_(confoundPointCwf),
    CE_AWB_POINT_(confoundPointTl84),
    CE_AWB_POINT_(confoundPointD65),
#undef CE_AWB_POINT_
};
// Covers arrays of records, one member at a time. The enables need the flag form because their
// widths differ between the two sides, while the other members are moved as bytes.
const Field kAwbLevels[] = {
    CE_EACH_FLAG(EW, MW, lightWeightLevel, lightWeightLevelEnable),
    CE_EACH_BYTES(EW, MW, lightWeightLevel, brightnessLevel),
    CE_EACH_BYTES(EW, MW, lightWeightLevel, weight),
    CE_EACH_FLAG(EW, MW, grayPreference, preferenceGainEnable),
    CE_EACH_BYTES(EW, MW, grayPreference, brightnessLevel),
    CE_EACH_BYTES(EW, MW, grayPreference, grayRgain),
    CE_EACH_BYTES(EW, MW, grayPreference, grayBgain),
};
// Walked after the performance mode has been converted and before the calibration points are
// checked.
const Field kAwbMiddle[] = {
    CE_SAME(EW, MW, awbEnterLockThreshold), CE_SAME(EW, MW, awbEnterUnlockThreshold),
    CE_SAME(EW, MW, awbDampingCfg),         CE_SAME(EW, MW, awbFrameCal),
    CE_SAME(EW, MW, nonLinearThd),
};

}  // namespace

extern "C" {

// ---- auto exposure ----
RESULT CamEnginSetExpTable(H h, const CamEngineExpTable_t *pTable) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pTable) return RET_NULL_POINTER;
    // Tested before the copy, since the local table has room for eight rows. A count of 8 passes
    // and 9 is refused without reaching the controller.
    if (pTable->expTableNum > kMaxRows) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: exptable number out of range, max: %d\n", fn, kMaxRows);
      return RET_OUT_OF_RANGE;
    }
    CamDeviceExpTable_t t{};
    t.expTableNum = pTable->expTableNum;
    // Copies just the rows in use; with a count of 3 the other rows of the local table stay zero.
    memcpy(t.expTable, pTable->expTable, t.expTableNum * sizeof t.expTable[0]);
    // An empty table is noted in the trace and still passed on, so the controller decides what it
    // means.
    if (t.expTableNum == 0) trace(0, CAM_ENGINE_AAACALL_INFO, "AE LOG: the exp table number is zero, %s (out)\n", fn);
    const RESULT rc = AeCtrlSetExpTable(ae, &t);
    trace(0, CAM_ENGINE_AAACALL_INFO, "%s (out)\n", fn);
    return rc;
  });
}

RESULT CamEngineGetExpTable(H h, CamEngineExpTable_t *pTable) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pTable) return RET_NULL_POINTER;
    CamDeviceExpTable_t t{};
    if (const RESULT rc = AeCtrlGetExpTable(ae, &t)) return rc;
    // The controller's count is checked as well, because it sets how much is written into the
    // caller's table. Up to this point the caller's table is untouched, and rows beyond the count
    // keep their old contents afterwards.
    if (t.expTableNum > kMaxRows) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: exptable number out of range, max: %d\n", fn, kMaxRows);
      return RET_OUT_OF_RANGE;
    }
    pTable->expTableNum = t.expTableNum;
    memcpy(pTable->expTable, t.expTable, t.expTableNum * sizeof t.expTable[0]);
    trace(0, CAM_ENGINE_AAACALL_INFO, "%s (out)\n", fn);
    return RET_SUCCESS;
  });
}

}  // extern "C"

namespace {

// The first roiNum windows, count checked; the shared form of the AE and AWB region calls.
bool copyRoi(const CamDeviceRoi_t &from, CamDeviceRoi_t &to) {
  // Refuses before the first write, so the target is unchanged when the result is false. A count
  // of 25 is accepted and 26 is not.
  if (from.roiNum > kMaxWindows) return false;
  to.roiNum = from.roiNum;
  to.roiWeight = from.roiWeight;
  // With a count of 2 two windows are written. The rest of the target keeps what it had: zeros in
  // setRoi, the caller's own data in getRoi.
  memcpy(to.roiWindow, from.roiWindow, from.roiNum * sizeof from.roiWindow[0]);
  return true;
}

template <class C, RESULT (*Lower)(C *, const CamDeviceRoi_t *)>
RESULT setRoi(C *ctrl, const CamEngineRoi_t *pRoi, const char *fn, const char *nullFmt, const char *failFmt) {
  // The controller function is a template argument, so its signature ties it to the controller
  // type at compile time. Of the two formats the first takes the name alone, the second the name
  // and the result code.
  if (!pRoi) return nullRecord(nullFmt, fn);
  CamDeviceRoi_t r{};
  // An excessive window count is returned without a trace and before the controller is called.
  if (!copyRoi(*pRoi, r)) return RET_OUT_OF_RANGE;
  if (const RESULT rc = Lower(ctrl, &r)) return failed(failFmt, fn, rc);
  return RET_SUCCESS;
}
template <class C, RESULT (*Lower)(C *, CamDeviceRoi_t *)>
RESULT getRoi(C *ctrl, CamEngineRoi_t *pRoi, const char *fn, const char *nullFmt, const char *failFmt) {
  if (!pRoi) return nullRecord(nullFmt, fn);
  CamDeviceRoi_t r{};
  // Fetches into a local record first, so neither a controller error nor a bad count alters the
  // caller's regions.
  if (const RESULT rc = Lower(ctrl, &r)) return failed(failFmt, fn, rc);
  return copyRoi(r, *pRoi) ? RET_SUCCESS : RET_OUT_OF_RANGE;
}

// The scene and flicker modes the engine passes on; false: refused with 2.
bool semModeKnown(uint32_t m, const char *fn) {
  // Accepts everything up to and including CAMDEV_AE_SCENE_METADATA. The refusal is traced at info
  // level, not as an error, and the same test serves the set and the get call.
  if (m <= CAMDEV_AE_SCENE_METADATA) return true;
  trace(0, CAM_ENGINE_AAACALL_INFO, "%s: unsupport scene evaluation(%d)\n", fn, m);
  return false;
}
bool flickerKnown(uint32_t p, const char *fn) {
  // Four periods are known, 0 to 3, and 3 is the one that comes with a user-defined value.
  if (p <= 3) return true;
  trace(0, CAM_ENGINE_AAACALL_INFO, "%s: unsupport AE Flicker mode(%d)\n", fn, p);
  return false;
}

}  // namespace

extern "C" {

RESULT CamEngineAeSetRoi(H h, const CamEngineRoi_t *pRoi) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    return setRoi<AeCtrlContext_t, AeCtrlSetRoi>(ae, pRoi, fn, "%s AE pAeRoi handle is NULL\n",
                                                 "%s: set AE Roi failed (%d)\n");
  });
}

RESULT CamEngineAeGetRoi(H h, CamEngineRoi_t *pRoi) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    return getRoi<AeCtrlContext_t, AeCtrlGetRoi>(ae, pRoi, fn, "%s AE pAeRoi handle is NULL\n",
                                                 "%s: get AE Roi failed (%d)\n");
  });
}

RESULT CamEngineAeSetMode(H h, const CamEngineAeMode_t *pMode) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pMode) return nullRecord("%s AE pAeMode handle is NULL\n", fn);
    CamDeviceAeMode_t m{};
    // Both modes are read as plain numbers and tested before the casts below, so an unknown number
    // never reaches the controller as an enumerator.
    const uint32_t sem = camdev_word(pMode->semMode), period = camdev_word(pMode->antiFlickerMode.flickerPeriod);
    if (!semModeKnown(sem, fn)) return RET_NOT_SUPPORT;
    m.semMode = static_cast<CamDeviceAeSemMode_t>(sem);
    if (!flickerKnown(period, fn)) return RET_NOT_SUPPORT;
    m.antiFlickerMode.flickerPeriod = static_cast<CamDeviceAeFlickerPeriod_t>(period);
    // The user-defined period counts only with flicker period 3. With period 1 and a value of 5000
    // in the caller's record, the controller is given 0.
    m.antiFlickerMode.userDefinedPeriodus = period == 3 ? pMode->antiFlickerMode.userDefinedPeriodus : 0.0f;
    return checked(AeCtrlSetMode(ae, &m), "%s: set AE mode failed (%d)\n", fn);
  });
}

RESULT CamEngineAeGetMode(H h, CamEngineAeMode_t *pMode) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pMode) return nullRecord("%s AE pAeMode handle is NULL\n", fn);
    CamDeviceAeMode_t m{};
    if (const RESULT rc = AeCtrlGetMode(ae, &m)) return failed("%s: Get AE mode failed (%d)\n", fn, rc);
    const uint32_t sem = camdev_word(m.semMode), period = camdev_word(m.antiFlickerMode.flickerPeriod);
    if (!semModeKnown(sem, fn)) return RET_NOT_SUPPORT;
    // Written before the flicker period is tested, so a refusal of the period returns an error
    // with semMode already updated.
    copyWord(pMode->semMode, m.semMode);
    if (!flickerKnown(period, fn)) return RET_NOT_SUPPORT;
    copyWord(pMode->antiFlickerMode.flickerPeriod, m.antiFlickerMode.flickerPeriod);
    // For periods 0 to 2 the caller's userDefinedPeriodus keeps its previous value instead of
    // being cleared.
    if (period == 3) pMode->antiFlickerMode.userDefinedPeriodus = m.antiFlickerMode.userDefinedPeriodus;
    return RET_SUCCESS;
  });
}

RESULT CamEngineAeSetConfig(H h, const CamEngineAeConfig_t *pConfig) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pConfig) return nullRecord("%s AE pAeConfig handle is NULL\n", fn);
    // All three range tests come before the allocation and the controller call, so a refused
    // configuration leaves the controller's settings as they were.
    if (pConfig->performanceOptiMode > 2) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s The ae set performance fail\n", fn);
      return RET_OUT_OF_RANGE;
    }
    // Type 0 is the sole external light type accepted, which is why the conversion below can write
    // a constant.
    if (pConfig->exLightType != 0) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s unsupport external light type\n", fn);
      return RET_OUT_OF_RANGE;
    }
    if (pConfig->aeStrategyMode > 2) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s aeStrategyMode set fail\n", fn);
      return RET_OUT_OF_RANGE;
    }
    Local<MA> local;
    if (!local.get()) return RET_OUT_OF_MEMORY;
    MA &m = *local.get();
    // The final argument gives the direction: true goes from the engine record to the
    // controller's, false in CamEngineAeGetConfig goes back through the same tables. A new member
    // with equal names thus needs one table entry to work both ways.
    walk(mapOf(kAeHead), pConfig, &m, true);
    m.performanceOptiMode = static_cast<CamDeviceAePerformanceOptiMode_t>(pConfig->performanceOptiMode);
    walk(mapOf(kAeLight), pConfig, &m, true);
    m.exLightType = static_cast<CamDeviceAeExLightType_t>(0);
    m.aeStrategyMode = static_cast<CamDeviceAeStrategyMode_t>(pConfig->aeStrategyMode);
    walk(mapOf(kAeTail), pConfig, &m, true);
    return checked(AeCtrlSetConfig(ae, &m), "%s: set AE config failed (%d)\n", fn);
  });
}

RESULT CamEngineAeGetConfig(H h, CamEngineAeConfig_t *pConfig) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pConfig) return nullRecord("%s AE pAeConfig handle is NULL\n", fn);
    Local<MA> local;
    if (!local.get()) return RET_OUT_OF_MEMORY;
    MA &m = *local.get();
    // Nothing has been written to the caller's record yet, so a failing controller leaves it
    // unchanged.
    if (const RESULT rc = AeCtrlGetConfig(ae, &m)) return failed("%s: get AE config failed (%d)\n", fn, rc);
    walk(mapOf(kAeHead), &m, pConfig, false);
    // The caller's record is filled group by group between the tests. If this one refuses, the
    // kAeHead members are already written and the later ones are not, so the record is complete
    // only on RET_SUCCESS.
    if (camdev_word(m.performanceOptiMode) > 2) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s The ae get performance fail\n", fn);
      return RET_OUT_OF_RANGE;
    }
    pConfig->performanceOptiMode = camdev_word(m.performanceOptiMode);
    walk(mapOf(kAeLight), &m, pConfig, false);
    if (camdev_word(m.exLightType) != 0) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s ae get external light type fail\n", fn);
      return RET_OUT_OF_RANGE;
    }
    pConfig->exLightType = 0;
    // By now the head and light groups are in the caller's record, while the kAeTail members still
    // hold their old values.
    if (camdev_word(m.aeStrategyMode) > 2) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, " %s aeStrategyMode set fail\n", fn);
      return RET_OUT_OF_RANGE;
    }
    pConfig->aeStrategyMode = camdev_word(m.aeStrategyMode);
    walk(mapOf(kAeTail), &m, pConfig, false);
    return RET_SUCCESS;
  });
}

RESULT CamEngineAeStart(H h) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    return checked(AeCtrlStart(ae), "%s: Start AE lib failed (%d)\n", fn);
  });
}

RESULT CamEngineAeStop(H h) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    return checked(AeCtrlStop(ae), "%s: Stop AE lib failed (%d)\n", fn);
  });
}

RESULT CamEngineAeGetResult(H h, CamEngineAeResult_t *pResult) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pResult) return RET_NULL_POINTER;
    AeCtrlResult_t r{};
    if (const RESULT rc = AeCtrlGetResult(ae, &r)) return failed("%s: Ae get result fail (%d)\n", fn, rc);
    pResult->meanluma = r.meanLuma;
    // Just the mean luma and the luma index are passed up out of the controller's result.
    pResult->lumaIndex = r.lumaIndex;
    return RET_SUCCESS;
  });
}

RESULT CamEngineAeGetStatus(H h, uint32_t *pState) {
  return withAe(h, __func__, [&](AeCtrlContext_t *ae, const char *fn) -> RESULT {
    if (!pState) return RET_NULL_POINTER;
    uint32_t st = 0;
    if (const RESULT rc = AeCtrlGetStatus(ae, &st)) return failed("%s: get AE status failed (%d)\n", fn, rc);
    // Translates the controller's state numbers into the interface's own. Started and running are
    // both reported as running, and an unknown state becomes the invalid one while the call itself
    // still succeeds.
    switch (st) {
      case AE_CTRL_STATE_INITIALIZED: *pState = CAMDEV_AE_STATE_INITIALIZED; break;
      case AE_CTRL_STATE_STOPPED: *pState = CAMDEV_AE_STATE_STOPPED; break;
      case AE_CTRL_STATE_STARTED:
      case AE_CTRL_STATE_RUNNING: *pState = CAMDEV_AE_STATE_RUNNING; break;
      case AE_CTRL_STATE_LOCKED: *pState = CAMDEV_AE_STATE_LOCKED; break;
      default: *pState = CAMDEV_AE_STATE_INVALID; break;
    }
    return RET_SUCCESS;
  });
}

// ---- auto white balance ----
RESULT CamEngineAwbSetPerformanceOptiMode(CamDeviceAwbConfig_t *pAwbCtrlConfig, uint32_t mode) {
  // Works on a controller record instead of an engine handle, so it has neither scope traces nor a
  // controller test. CamEngineAwbSetConfig uses it while filling its local record.
  if (!pAwbCtrlConfig) return nullRecord("%s AWB pAwbCtrlConfig handle is NULL\n", __func__);
  if (mode > 2) {
    trace(0, CAM_ENGINE_AAACALL_ERROR, "%s The awb set performance fail\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  // Changes the record alone; the mode reaches the controller when that record is given to
  // AwbCtrlSetConfig.
  pAwbCtrlConfig->performanceOptiMode = static_cast<CamDeviceAwbPerformanceOptiMode_t>(mode);
  return RET_SUCCESS;
}

// The way back: mode is the number read from the controller's record, and the engine record is the
// output. A mode above 2 leaves that record unchanged.
RESULT CamEngineAwbGetPerformanceOptiMode(CamEngineAwbConfig_t *pConfig, uint32_t mode) {
  if (!pConfig) return nullRecord("%s AWB pAwbConfig handle is NULL\n", __func__);
  if (mode > 2) {
    trace(0, CAM_ENGINE_AAACALL_ERROR, "%s The awb get performance fail\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  pConfig->performanceOptiMode = mode;
  return RET_SUCCESS;
}

RESULT CamEngineAwbSetRoi(H h, const CamEngineRoi_t *pRoi) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    return setRoi<AwbCtrlContext_t, AwbCtrlSetRoi>(awb, pRoi, fn, "%s AWB pAwbRoi handle is NULL\n",
                                                   "%s: set Awb Roi failed (%d)\n");
  });
}

RESULT CamEngineAwbGetRoi(H h, CamEngineRoi_t *pRoi) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    return getRoi<AwbCtrlContext_t, AwbCtrlGetRoi>(awb, pRoi, fn, "%s AWB pAwbRoi handle is NULL\n",
                                                   "%s: get Awb Roi failed (%d)\n");
  });
}

RESULT CamEngineAwbSetMode(H h, const uint32_t *pMode) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pMode) return nullRecord("%s AWB pAwbMode handle is NULL\n", fn);
    // Tested as a number before the cast, with CAMDEV_AWB_METEDATA_MODE as the highest mode
    // accepted. Unlike the AE mode test, a refusal gives RET_OUT_OF_RANGE and an error trace.
    if (*pMode > CAMDEV_AWB_METEDATA_MODE) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s awb ctrl mode out of range\n", fn);
      return RET_OUT_OF_RANGE;
    }
    const CamDeviceAwbMode_t m = static_cast<CamDeviceAwbMode_t>(*pMode);
    return checked(AwbCtrlSetMode(awb, &m), "%s: set Awb mode failed (%d)\n", fn);
  });
}

RESULT CamEngineAwbGetMode(H h, uint32_t *pMode) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pMode) return nullRecord("%s AWB pAwbMode handle is NULL\n", fn);
    // The starting value only keeps the variable defined; the caller sees it solely if the
    // controller reports success without writing a mode.
    CamDeviceAwbMode_t m = CAMDEV_AWB_MODE;
    if (const RESULT rc = AwbCtrlGetMode(awb, &m)) return failed("%s: Get Awb mode failed (%d)\n", fn, rc);
    *pMode = m;
    return RET_SUCCESS;
  });
}

}  // extern "C"

namespace {

// The calibration block for the engine's output-formatter resolution, from the store as held.
RESULT calibFor(H h, AwbCtrlContext_t *awb, AwbCtrlCalibData_t *calib, const char *fn) {
  // The resolution is taken from the engine's current output window on every call, so a changed
  // window can select another calibration block without any further step.
  const AwbCtrlResolution_t res{h->outFormWindow.width, h->outFormWindow.height};
  // The store is not tested here. CamEngineAwbSetConfig refuses a missing one itself, and
  // CamEngineAwbGetCalibData leaves that to AwbCtrlGetCalibData.
  const auto store = static_cast<CamCalibDbHandle_t>(h->hCamCalibDb.load(std::memory_order_acquire));
  if (const RESULT rc = AwbCtrlGetCalibData(awb, store, &res, calib))
    return failed("%s: get Awb calibration data failed (%d)\n", fn, rc);
  return RET_SUCCESS;
}

// Custom confound points and calibration points: the first count, five words each.
template <class P>
void copyPoints(const P *from, P *to, uint8_t n) {
  // One type parameter serves both sides, so the build fails if the engine's and the controller's
  // point types ever differ. The caller must have checked n against kMaxPoints.
  memcpy(to, from, n * sizeof(P));
}

}  // namespace

extern "C" {

RESULT CamEngineAwbSetConfig(H h, const CamEngineAwbConfig_t *pConfig) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pConfig) return nullRecord("%s AWB pAwbConfig handle is NULL\n", fn);
    // Setting a configuration also installs calibration data, so without a calibration store the
    // call is refused before anything is allocated or converted.
    if (!h->hCamCalibDb.load(std::memory_order_acquire)) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: hCamCalibDb is null\n", fn);
      return RET_WRONG_HANDLE;
    }
    Local<MW> local;
    if (!local.get()) return RET_OUT_OF_MEMORY;
    MW &m = *local.get();
    walk(mapOf(kAwbHead), pConfig, &m, true);
    // The local record is already partly filled here, but a refusal simply drops it; the
    // controller has seen nothing of it.
    if (pConfig->confoundPointNum > kMaxPoints) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: confound point number out of range, max: %d\n", fn, kMaxPoints);
      return RET_OUT_OF_RANGE;
    }
    copyWord(m.confoundPointCustomEnable, pConfig->confoundPointCustomEnable);
    m.confoundPointNum = pConfig->confoundPointNum;
    copyPoints(pConfig->confoundPointCustom, m.confoundPointCustom, m.confoundPointNum);
    walk(mapOf(kAwbLevels), pConfig, &m, true);
    // The helper traces a bad mode under its own name, and the failure is traced again under this
    // call's name.
    if (const RESULT rc = CamEngineAwbSetPerformanceOptiMode(&m, pConfig->performanceOptiMode))
      return failed("%s: set Awb PerformanceOptiMode failed (%d)\n", fn, rc);
    walk(mapOf(kAwbMiddle), pConfig, &m, true);
    if (pConfig->calibPointNum > kMaxPoints) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: calib point number out of range, max: %d\n", fn, kMaxPoints);
      return RET_OUT_OF_RANGE;
    }
    copyWord(m.calibPointCustomEnable, pConfig->calibPointCustomEnable);
    m.calibPointNum = pConfig->calibPointNum;
    copyPoints(pConfig->calibPoint, m.calibPoint, m.calibPointNum);
    // A second heap record, for the calibration block. Both records are freed by their destructors
    // on every return path.
    Local<AwbCtrlCalibData_t> calib;
    if (!calib.get()) return RET_OUT_OF_MEMORY;
    if (const RESULT rc = calibFor(h, awb, calib.get(), fn)) return rc;
    // The calibration goes to the controller ahead of the configuration. If the configuration is
    // then rejected, the calibration has already been handed over and is not taken back.
    if (const RESULT rc = AwbCtrlSetCalibData(awb, calib.get()))
      return failed("%s: set Awb calibration data failed (%d)\n", fn, rc);
    return checked(AwbCtrlSetConfig(awb, &m), "%s: set Awb config failed (%d)\n", fn);
  });
}

RESULT CamEngineAwbGetConfig(H h, CamEngineAwbConfig_t *pConfig) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pConfig) return nullRecord("%s AWB pAwbConfig handle is NULL\n", fn);
    Local<MW> local;
    if (!local.get()) return RET_OUT_OF_MEMORY;
    MW &m = *local.get();
    if (const RESULT rc = AwbCtrlGetConfig(awb, &m)) return failed("%s: get Awb config failed (%d)\n", fn, rc);
    walk(mapOf(kAwbHead), &m, pConfig, false);
    // The count bounds the write into the caller's array, so it is tested before the points are
    // copied. As in the AE getter, the members walked before a refusal stay written.
    if (m.confoundPointNum > kMaxPoints) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: confound point number out of range, max: %d\n", fn, kMaxPoints);
      return RET_OUT_OF_RANGE;
    }
    copyWord(pConfig->confoundPointCustomEnable, m.confoundPointCustomEnable);
    pConfig->confoundPointNum = m.confoundPointNum;
    copyPoints(m.confoundPointCustom, pConfig->confoundPointCustom, m.confoundPointNum);
    walk(mapOf(kAwbLevels), &m, pConfig, false);
    // Passes the controller's mode through the same range of 0 to 2 that the setter enforces.
    if (const RESULT rc = CamEngineAwbGetPerformanceOptiMode(pConfig, camdev_word(m.performanceOptiMode)))
      return failed("%s: get Awb PerformanceOptiMode failed (%d)\n", fn, rc);
    walk(mapOf(kAwbMiddle), &m, pConfig, false);
    if (m.calibPointNum > kMaxPoints) {
      trace(0, CAM_ENGINE_AAACALL_ERROR, "%s: calib point number out of range, max: %d\n", fn, kMaxPoints);
      return RET_OUT_OF_RANGE;
    }
    copyWord(pConfig->calibPointCustomEnable, m.calibPointCustomEnable);
    pConfig->calibPointNum = m.calibPointNum;
    // Writes just the points in use; with a count of 4, entries from index 4 on keep what the
    // caller had.
    copyPoints(m.calibPoint, pConfig->calibPoint, m.calibPointNum);
    return RET_SUCCESS;
  });
}

RESULT CamEngineAwbGetCalibData(H h, CamEngineAwbCalibData_t *pCalib) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pCalib) return nullRecord("%s AWB pAwbConfig handle is NULL\n", fn);
    Local<AwbCtrlCalibData_t> local;
    if (!local.get()) return RET_OUT_OF_MEMORY;
    const AwbCtrlCalibData_t &c = *local.get();
    // The block is looked up afresh in the store for the current resolution, not read back from
    // what CamEngineAwbSetConfig last installed. The reference c above already points at this
    // record and sees the data once the lookup has filled it.
    if (const RESULT rc = calibFor(h, awb, local.get(), fn)) return rc;
    pCalib->rgProjIndoorMin = c.rgProjIndoorMin;
    pCalib->rgProjMax = c.rgProjMax;
    pCalib->kFactor = c.kFactor;
    pCalib->centerLineRg = c.centerLineRg;
    pCalib->centerLineBg = c.centerLineBg;
    pCalib->centerLineD = c.centerLineD;
    // The copies below take their lengths from the controller's arrays, so the engine's arrays
    // must be equally large. A differing size of fade1 or fade2GainDist stops the build.
    static_assert(sizeof pCalib->fade1 == sizeof c.fade1 && sizeof pCalib->fade2GainDist == sizeof c.fade2GainDist);
    memcpy(pCalib->fade1, c.fade1, sizeof c.fade1);
    memcpy(pCalib->fade1GainDist, c.fade1GainDist, sizeof c.fade1GainDist);
    memcpy(pCalib->fade2, c.fade2, sizeof c.fade2);
    memcpy(pCalib->fade2GainDist, c.fade2GainDist, sizeof c.fade2GainDist);
    pCalib->fIIRDampCoefAdd = c.fIIRDampCoefAdd;
    pCalib->fIIRDampCoefSub = c.fIIRDampCoefSub;
    pCalib->fIIRDampFilterThreshold = c.fIIRDampFilterThreshold;
    pCalib->fIIRDampingCoefMin = c.fIIRDampingCoefMin;
    pCalib->fIIRDampingCoefMax = c.fIIRDampingCoefMax;
    pCalib->fIIRDampingCoefInit = c.fIIRDampingCoefInit;
    pCalib->expPriorFilterSizeMax = c.expPriorFilterSizeMax;
    return RET_SUCCESS;
  });
}

RESULT CamEngineAwbGetColorTempWeight(H h, float weights[10]) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!weights) return nullRecord("%s AWB pAwbTemWeight handle is NULL\n", fn);
    AwbCtrlResult_t r{};
    if (const RESULT rc = AwbCtrlGetResult(awb, &r)) return failed("%s: get Awb result failed (%d)\n", fn, rc);
    // The parameter is really a bare pointer, so its bound of ten is not enforced by the language.
    // This check ties the copied length to ten floats, the room a caller has to provide.
    static_assert(sizeof r.illuWeight == 10 * sizeof(float));
    memcpy(weights, r.illuWeight, sizeof r.illuWeight);
    return RET_SUCCESS;
  });
}

RESULT CamEngineAwbStart(H h) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    return checked(AwbCtrlStart(awb), "%s: Start Awb lib failed (%d)\n", fn);
  });
}

RESULT CamEngineAwbStop(H h) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    return checked(AwbCtrlStop(awb), "%s: Stop Awb lib failed (%d)\n", fn);
  });
}

RESULT CamEngineAwbGetResult(H h, uint16_t *pCct) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pCct) return RET_NULL_POINTER;
    // Fetches the whole result and passes up the colour temperature alone; on a controller error
    // the caller's value stays untouched.
    AwbCtrlResult_t r{};
    if (const RESULT rc = AwbCtrlGetResult(awb, &r)) return failed("%s: Get awb result fail (%d)\n", fn, rc);
    *pCct = r.awbCCT;
    return RET_SUCCESS;
  });
}

RESULT CamEngineAwbGetStatus(H h, uint32_t *pState) {
  return withAwb(h, __func__, [&](AwbCtrlContext_t *awb, const char *fn) -> RESULT {
    if (!pState) return nullRecord("%s AWB pAwbState handle is NULL\n", fn);
    // Unlike the AE status, the number is handed on untranslated if it lies between the
    // initialized and the locked state. Anything else is reported as 0, with RET_SUCCESS.
    uint32_t st = 0;
    if (const RESULT rc = AwbCtrlGetStatus(awb, &st)) return failed("%s: get Awb status failed (%d)\n", fn, rc);
    *pState = st >= AWB_CTRL_STATE_INITIALIZED && st <= AWB_CTRL_STATE_LOCKED ? st : 0u;
    return RET_SUCCESS;
  });
}

}  // extern "C"

// ---- the group's registry: every call a row keyed by its block, for the shared tests ----
namespace cam_engine::calls {
namespace {
// The record size is the pointed-to type's; the calls without a record take none.
template <class R, class T>
T pointeeOf(R (*)(H, T));
// Adapts a call with one record to the common signature and ignores the two spare pointers.
// pointeeOf is used in unevaluated operands alone, so it needs no body; it deduces the type of the
// second parameter, to which the void pointer is cast back.
template <auto F>
RESULT invoke1(H h, void *a, void *, void *) {
  return F(h, static_cast<decltype(pointeeOf(F))>(a));
}
// For calls that take just the handle; all three pointers are ignored.
template <auto F>
RESULT invoke0(H h, void *, void *, void *) {
  return F(h);
}
// The form with an explicit size. CamEngineAwbGetColorTempWeight needs it because its array
// parameter decays to a float pointer, and the deduced size would be that of one float.
#define CE_AAA_N_(block, fn, size)                                                                           \
  Entry { #fn, ISP_BLOCK_##block, Op::kOther, Rule::kNone, RET_NULL_POINTER, NullAt::kBefore, size, invoke1<fn> }
// Derives the record size from the parameter: for CamEngineAwbGetResult the parameter is a
// uint16_t pointer, so the size is 2. The cast narrows to 16 bits, so a record must stay below
// 65536 bytes.
#define CE_AAA1_(block, fn) \
  CE_AAA_N_(block, fn, static_cast<uint16_t>(sizeof(std::remove_pointer_t<decltype(pointeeOf(fn))>)))
// Without a record there is no null pointer to refuse, hence 0 in place of RET_NULL_POINTER and a
// size of 0.
#define CE_AAA0_(block, fn) \
  Entry { #fn, ISP_BLOCK_##block, Op::kOther, Rule::kNone, 0, NullAt::kBefore, 0, invoke0<fn> }
// A new call that takes an engine handle needs a row here to show up in aaaEntries. The two
// performance-mode helpers have none, since their first parameter is a record and does not fit the
// invokers.
const Entry kEntries[] = {
    CE_AAA1_(AE, CamEnginSetExpTable),
    CE_AAA1_(AE, CamEngineGetExpTable),
    CE_AAA1_(AE, CamEngineAeSetRoi),
    CE_AAA1_(AE, CamEngineAeGetRoi),
    CE_AAA1_(AE, CamEngineAeSetMode),
    CE_AAA1_(AE, CamEngineAeGetMode),
    CE_AAA1_(AE, CamEngineAeSetConfig),
    CE_AAA1_(AE, CamEngineAeGetConfig),
    CE_AAA0_(AE, CamEngineAeStart),
    CE_AAA0_(AE, CamEngineAeStop),
    CE_AAA1_(AE, CamEngineAeGetResult),
    CE_AAA1_(AE, CamEngineAeGetStatus),
    CE_AAA1_(AWB, CamEngineAwbSetRoi),
    CE_AAA1_(AWB, CamEngineAwbGetRoi),
    CE_AAA1_(AWB, CamEngineAwbSetMode),
    CE_AAA1_(AWB, CamEngineAwbGetMode),
    CE_AAA1_(AWB, CamEngineAwbSetConfig),
    CE_AAA1_(AWB, CamEngineAwbGetConfig),
    CE_AAA1_(AWB, CamEngineAwbGetCalibData),
    CE_AAA_N_(AWB, CamEngineAwbGetColorTempWeight, sizeof(CamDeviceAwbTemWeight_t)),
    CE_AAA0_(AWB, CamEngineAwbStart),
    CE_AAA0_(AWB, CamEngineAwbStop),
    CE_AAA1_(AWB, CamEngineAwbGetResult),
    CE_AAA1_(AWB, CamEngineAwbGetStatus),
};
#undef CE_AAA0_
#undef CE_AAA1_
#undef CE_AAA_N_
#undef CE_AAA_
}  // namespace

// The count follows from the array, so adding a row needs no change here. The returned pointer
// refers to static storage and stays valid for the life of the program.
Entries aaaEntries() { return {kEntries, sizeof kEntries / sizeof kEntries[0]}; }
}  // namespace cam_engine::calls
