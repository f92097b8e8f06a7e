// The module calls of the blocks with a tuning module, as rows keyed by the block list; the
// calls a block does its own way follow its rows.
#include "a2dnr.h"
#include "abls.h"
#include "accm.h"
#include "acproc.h"
#include "ademosaic2.h"
#include "adpcc.h"
#include "aee.h"
#include "agc.h"
#include "age.h"
#include "agtm.h"
#include "alsc.h"
#include "argbir.h"
#include "awdr52.h"
#include "cam_engine_calls.h"

// The info tracer carries the enter and exit lines of the calls written out by hand below; the
// error tracer carries their failures and the values they refuse. Some range checks return their
// code without a trace.
CREATE_TRACER(CAM_ENGINE_TUNING_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_TUNING_ERROR, "CAM_ENGINE_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using namespace cam_engine::calls;
using H = CamEngineHandle_t;

// ---- field maps (engine record, lower record) ----
constexpr Field k2DnrFields[] = {
    CE_WIDEN(CamEngine2DnrConfig_t, A2DnrConfig_t, pregammaStrength),
    CE_SAME(CamEngine2DnrConfig_t, A2DnrConfig_t, strength),
    CE_SAME(CamEngine2DnrConfig_t, A2DnrConfig_t, sigma),
    CE_SAME(CamEngine2DnrConfig_t, A2DnrConfig_t, sigmaRange),
    CE_SAME(CamEngine2DnrConfig_t, A2DnrConfig_t, sigmaOffset),
};
// The lower status nests these values under config and curve while the engine record keeps them
// flat, so this map names each side separately and k2DnrFields cannot serve for it.
constexpr Field k2DnrStatusFields[] = {
    CE_UINT(CamEngine2DnrStatus_t, pregammaStrength, A2DnrStatus_t, config.pregammaStrength),
    CE_BYTES(CamEngine2DnrStatus_t, strength, A2DnrStatus_t, config.strength),
    CE_BYTES(CamEngine2DnrStatus_t, sigma, A2DnrStatus_t, config.sigma),
    CE_BYTES(CamEngine2DnrStatus_t, sigmaRange, A2DnrStatus_t, config.sigmaRange),
    CE_BYTES(CamEngine2DnrStatus_t, sigmaOffset, A2DnrStatus_t, config.sigmaOffset),
    CE_BYTES(CamEngine2DnrStatus_t, lumaEnable, A2DnrStatus_t, lumaEnable),
    CE_BYTES(CamEngine2DnrStatus_t, lumaCurveX, A2DnrStatus_t, curve.lumaCurveX),
    CE_BYTES(CamEngine2DnrStatus_t, lumaCurveY, A2DnrStatus_t, curve.lumaCurveY),
};
// The list takes both record types as parameters and pairs members of the same name. Its map
// serves the Set row, the Get row and CamEngineDmsc2GetStatus, so a field left out here is missing
// from all three at once.
#define CE_SHARPEN_FIELDS_(E, M)                                                                              \
  CE_WIDEN(E, M, dmscSharpenClipBlack), CE_WIDEN(E, M, dmscSharpenClipWhite), CE_WIDEN(E, M, dmscSharpenFactorBlack), \
      CE_WIDEN(E, M, dmscSharpenFactorWhite), CE_WIDEN(E, M, dmscSharpenR1), CE_WIDEN(E, M, dmscSharpenR2),             \
      CE_WIDEN(E, M, dmscSharpenR3), CE_WIDEN(E, M, dmscSharpenT1), CE_WIDEN(E, M, dmscSharpenT3),                      \
      CE_WIDEN(E, M, dmscSharpenSize), CE_WIDEN(E, M, dmscSharpenT2Shift), CE_WIDEN(E, M, dmscSharpenT4Shift),          \
      CE_WIDEN(E, M, dmscDenoiseStrength)
constexpr Field kSharpenFields[] = {CE_SHARPEN_FIELDS_(CamEngineDmscv2SharpenConfig_t, ADemosaic2SharpenConfig_t)};
// Built like the sharpen list. The map made from it is also walked by CamEngineDmsc2GetStatus for
// the line part of the status.
#define CE_SHARPEN_LINE_FIELDS_(E, M)                                                                   \
  CE_WIDEN(E, M, dmscSharpenLineR1), CE_WIDEN(E, M, dmscSharpenLineR2), CE_WIDEN(E, M, dmscSharpenLineStrength), \
      CE_WIDEN(E, M, dmscSharpenLineThr), CE_WIDEN(E, M, dmscSharpenLineThrShift1)
constexpr Field kSharpenLineFields[] = {
    CE_SHARPEN_LINE_FIELDS_(CamEngineDmscv2SharpenLineConfig_t, ADemosaic2SharpenLineConfig_t)};
// caMode goes through the map as it stands; the hooks caSet and caGet then narrow it in the record
// that has just been filled.
constexpr Field kEeCaFields[] = {
    CE_SAME(CamEngineEeCaConfig_t, AEeCaConfig_t, caCurve),
    CE_WIDEN(CamEngineEeCaConfig_t, AEeCaConfig_t, caMode),
};
// pre is text put in front of each lower member name, so the same list can address members that
// sit inside a nested struct, for example with "cfg." as the prefix. The engine side has no such
// prefix.
#define CE_DCI_CURVE_FIELDS_(E, M, pre)                                                                        \
  CE_BYTES(E, degamma, M, pre degamma), CE_UINT(E, dciMode, M, pre dciMode), CE_BYTES(E, lowlumaIndex, M, pre lowlumaIndex), \
      CE_BYTES(E, middlelumaIndex, M, pre middlelumaIndex), CE_BYTES(E, highlumaIndex, M, pre highlumaIndex),           \
      CE_BYTES(E, inflctStartY, M, pre inflctStartY), CE_BYTES(E, inflct1X, M, pre inflct1X),                          \
      CE_BYTES(E, inflct1Y, M, pre inflct1Y), CE_BYTES(E, inflct2X, M, pre inflct2X),                                   \
      CE_BYTES(E, inflct2Y, M, pre inflct2Y), CE_BYTES(E, inflctStopY, M, pre inflctStopY)
// The comma before the closing bracket passes an empty prefix, so the lower names are used as they
// stand. CamEngineEeGetStatus walks the same map for the curve part of the status.
constexpr Field kEeDciCurveFields[] = {CE_DCI_CURVE_FIELDS_(CamEngineEeDciCurveConfig_t, AEeDciCurveConfig_t, )};
// The lower record also has a bitWidth, which is not mapped because the engine record does not
// supply it: rgbirBitWidth fills it on a Set, and a Get does not hand it to the caller.
constexpr Field kRgbirFields[] = {
    CE_SAME(CamEngineRgbirConfig_t, ARgbirConfig_t, ccMatrix),
    CE_SAME(CamEngineRgbirConfig_t, ARgbirConfig_t, dpccMidTh),
    CE_SAME(CamEngineRgbirConfig_t, ARgbirConfig_t, dpccTh),
    CE_SAME(CamEngineRgbirConfig_t, ARgbirConfig_t, irThreshold),
    CE_SAME(CamEngineRgbirConfig_t, ARgbirConfig_t, lThreshold),
};
// curve has a conversion of its own while the other members are carried over under CE_SAME. The
// map is shared by GcSetConfig, GcGetConfig and GcGetStatus, so a change here alters all three.
constexpr Field kGcFields[] = {
    CE_UINTS(CamEngineGcConfig_t, curve, AGcConfig_t, curve),
    CE_SAME(CamEngineGcConfig_t, AGcConfig_t, standard),
    CE_SAME(CamEngineGcConfig_t, AGcConfig_t, standardVal),
    CE_SAME(CamEngineGcConfig_t, AGcConfig_t, userCurveX),
    CE_SAME(CamEngineGcConfig_t, AGcConfig_t, curvePx),
};
constexpr Field kCprocFields[] = {
    CE_SAME(CamEngineCprocConfig_t, ACprocConfig_t, contrast),
    CE_SAME(CamEngineCprocConfig_t, ACprocConfig_t, bright),
    CE_SAME(CamEngineCprocConfig_t, ACprocConfig_t, saturation),
    CE_SAME(CamEngineCprocConfig_t, ACprocConfig_t, hue),
};
// Only bls belongs to the caller. The lower record's inBit, hSensor and sensorMode are filled by
// blsSet on the way down and are left out when a record is read back.
constexpr Field kBlsFields[] = {CE_SAME(CamEngineBlsConfig_t, ABlsConfig_t, bls)};

// An empty map stands for two records of one layout. The row macros assert at compile time that a
// row with this map has engine and lower records of equal size; that check does not see two
// members of equal size changing places, so the member order must be kept in step by hand.
constexpr FieldMap kSame{nullptr, 0};
// Each map couples a field array with its length, and a non-zero length is what tells the row
// macros that the two records may differ in size.
constexpr FieldMap k2Dnr = mapOf(k2DnrFields), k2DnrStatus = mapOf(k2DnrStatusFields),
                   kSharpen = mapOf(kSharpenFields), kSharpenLine = mapOf(kSharpenLineFields),
                   kEeCa = mapOf(kEeCaFields), kEeDciCurve = mapOf(kEeDciCurveFields), kRgbir = mapOf(kRgbirFields),
                   kGc = mapOf(kGcFields), kCproc = mapOf(kCprocFields), kBls = mapOf(kBlsFields);

// ---- the checks and conversions some rows add ----
RESULT cacCentre(CamEngineContext_t *c, const char *fn, const void *e, void *) {
  // This hook reads the caller's record and leaves the lower one alone; its only effect is to
  // refuse the call.
  const auto *p = static_cast<const CamEngineDmscv2CacConfig_t *>(e);
  // The cast to 16 unsigned bits lets one upper comparison cover negative offsets too: -1 becomes
  // 65535, which is more than half of a 1920 wide window (960) and is refused.
  const uint16_t h = static_cast<uint16_t>(p->centerHoffs), v = static_cast<uint16_t>(p->centerVoffs);
  // The limit is inclusive and rounds down: a 1920x1080 output window admits 0..960 across and
  // 0..540 down, and 961 is out of range. The window is the engine's current one, so the same
  // offsets can pass or fail as the output format changes.
  if (h > c->outFormWindow.width / 2 || v > c->outFormWindow.height / 2) {
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s ADmscv2Cac set centerOffs [%d, %d] out of range:%d\n", fn, h, v, 0);
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}
// The chroma-curve mode: 0 and 1 as they are, anything else 2, both ways.
uint32_t caMode(uint32_t m) { return m <= 1 ? m : 2; }
// Changes the lower record, after the map has filled it, so the caller's const record keeps the
// value it was sent with. A mode of 7 reaches the module as 2.
RESULT caSet(CamEngineContext_t *, const char *, const void *, void *m) {
  auto *r = static_cast<AEeCaConfig_t *>(m);
  r->caMode = static_cast<CamDeviceEeCaMode_t>(caMode(camdev_word(r->caMode)));
  return RET_SUCCESS;
}
// The same narrowing on the way up, this time in the caller's record, which already holds the
// module's value.
RESULT caGet(CamEngineContext_t *, const char *, const void *, void *e) {
  auto *r = static_cast<CamEngineEeCaConfig_t *>(e);
  r->caMode = caMode(camdev_word(r->caMode));
  return RET_SUCCESS;
}
// A DCI mode outside 0..2 is neither applied nor reported (no code of its own: 0).
RESULT dciSet(CamEngineContext_t *, const char *fn, const void *e, void *) {
  // The mode is read from the caller's record. camdev_word gives the enum as a plain 32-bit
  // number, so values without an enumerator can be compared as well.
  const uint32_t mode = camdev_word(static_cast<const CamEngineEeDciCurveConfig_t *>(e)->dciMode);
  if (mode <= 2) return RET_SUCCESS;
  trace(0, CAM_ENGINE_TUNING_ERROR, "%s EEV2 dci mode out of range , dciMode:%d\n", fn, mode);
  // kSkip is no error code: the trace is what tells a refused mode 3 from an applied one.
  return kSkip;
}
// Tests the lower record rather than the caller's, unlike caGet, so the decision rests on what the
// module answered and not on what the caller's buffer held.
RESULT dciGet(CamEngineContext_t *, const char *fn, const void *m, void *) {
  const uint32_t mode = camdev_word(static_cast<const AEeDciCurveConfig_t *>(m)->dciMode);
  if (mode <= 2) return RET_SUCCESS;
  trace(0, CAM_ENGINE_TUNING_ERROR, "%s EEV2 dci mode out of range , dciMode:%d\n", fn, mode);
  return kSkip;
}
// A row's range check built from the record type, the member, the highest value allowed
// (inclusive) and the code to answer. With LscAuto::interMode, Max 2 and RET_FAILURE, a 3 is
// traced and fails; the black and white correction uses RET_INVALID_PARM and so refuses without a
// trace, because the trace text belongs to the LSC case.
template <class T, auto F, uint32_t Max, RESULT Code>
RESULT enumCheck(CamEngineContext_t *, const char *fn, const void *e, void *) {
  const uint32_t v = camdev_word(static_cast<const T *>(e)->*F);
  if (v <= Max) return RET_SUCCESS;
  if (Code == RET_FAILURE) trace(0, CAM_ENGINE_TUNING_ERROR, "%s unsupport inter mode: %d\n", fn, v);
  return Code;
}
// A Get hook receives the engine record as its last argument and a Set hook as its third. This
// adapter moves it to the place enumCheck reads, so both directions share one test, and on a Get
// the test is made on the record already converted for the caller.
template <class T, auto F, uint32_t Max, RESULT Code>
RESULT enumCheckGet(CamEngineContext_t *c, const char *fn, const void *, void *e) {
  return enumCheck<T, F, Max, Code>(c, fn, e, nullptr);
}
// The width comes from the engine context, so each RgbirSetConfig passes down the value held at
// that moment; a later change of inputBitWidth needs another Set to reach the module.
RESULT rgbirBitWidth(CamEngineContext_t *c, const char *, const void *, void *m) {
  static_cast<ARgbirConfig_t *>(m)->bitWidth = c->inputBitWidth;
  return RET_SUCCESS;
}
// Adds the three values the caller does not provide: bit width, sensor handle and sensor mode.
RESULT blsSet(CamEngineContext_t *c, const char *fn, const void *, void *m) {
  auto *r = static_cast<ABlsConfig_t *>(m);
  // blsBitWidth is what CamEngineBlsSetBitWidth stored, so that call has to come before
  // BlsSetConfig for a new width to take effect.
  r->inBit = c->blsBitWidth;
  r->hSensor = static_cast<IsiSensorHandle_t>(c->hSensor.load(std::memory_order_relaxed));
  // Sensor types 0, 1 and 2 are accepted and passed on under the same number; anything above ends
  // the hook with RET_INVALID_PARM before sensorMode is set.
  if (c->sensorType > 2) {
    trace(0, CAM_ENGINE_TUNING_ERROR, "SENSOR_MODE WRONG: %s \n", fn);
    return RET_INVALID_PARM;
  }
  r->sensorMode = c->sensorType;
  return RET_SUCCESS;
}

using LscAuto = CamEngineLscAutoConfig_t;
using BwCor = CamEngineGtmBlackWhiteCorrectionConfig_t;
using GtmAuto = CamEngineGtmAutoConfig_t;

}  // namespace

// ---- the tables ----
// Enable, disable and the like: X(block, Name, lower call, handle, rule)
#define CE_TUNING_SIMPLE(X)                                                        \
  X(2DNR, 2DnrEnable, A2DnrEnable, CE_MOD(hA2Dnr), kRun)                            \
  X(2DNR, 2DnrDisable, A2DnrDisable, CE_MOD(hA2Dnr), kRun)                          \
  X(2DNR, 2DnrLumaEnable, A2DnrLumaEnable, CE_MOD(hA2Dnr), kRun)                    \
  X(2DNR, 2DnrLumaDisable, A2DnrLumaDisable, CE_MOD(hA2Dnr), kRun)                  \
  X(DMSC, Dmscv2Enable, ADemosaic2Enable, CE_MOD(hADemosaic2), kRun)                \
  X(DMSC, Dmscv2Disable, ADemosaic2Disable, CE_MOD(hADemosaic2), kRun)              \
  X(DMSC, Dmscv2CacEnable, ADmscv2CacEnable, CE_MOD(hADemosaic2), kRun)             \
  X(DMSC, Dmscv2CacDisable, ADmscv2CacDisable, CE_MOD(hADemosaic2), kRun)           \
  X(DMSC, Dmscv2DemoireEnable, ADemosaic2DemoireEnable, CE_MOD(hADemosaic2), kRun)  \
  X(DMSC, Dmscv2DemoireDisable, ADemosaic2DemoireDisable, CE_MOD(hADemosaic2), kRun) \
  X(DMSC, Dmscv2SharpenEnable, ADemosaic2SharpenEnable, CE_MOD(hADemosaic2), kRun)  \
  X(DMSC, Dmscv2SharpenDisable, ADemosaic2SharpenDisable, CE_MOD(hADemosaic2), kRun) \
  X(DMSC, Dmscv2SharpenLineEnable, ADemosaic2SharpenLineEnable, CE_MOD(hADemosaic2), kRun) \
  X(DMSC, Dmscv2SharpenLineDisable, ADemosaic2SharpenLineDisable, CE_MOD(hADemosaic2), kRun) \
  X(DMSC, Dmscv2SkinEnable, ADemosaic2SkinEnable, CE_MOD(hADemosaic2), kRun)        \
  X(DMSC, Dmscv2SkinDisable, ADemosaic2SkinDisable, CE_MOD(hADemosaic2), kRun)      \
  X(DMSC, Dmscv2DepurpleEnable, ADemosaic2DepurpleEnable, CE_MOD(hADemosaic2), kRun) \
  X(DMSC, Dmscv2DepurpleDisable, ADemosaic2DepurpleDisable, CE_MOD(hADemosaic2), kRun) \
  X(DPCC, DpccEnable, ADpccEnable, CE_MOD(hADpcc), kRun)                            \
  X(DPCC, DpccDisable, ADpccDisable, CE_MOD(hADpcc), kRun)                          \
  X(EE, EeEnable, AEeEnable, CE_MOD(hAEe), kRun)                                    \
  X(EE, EeDisable, AEeDisable, CE_MOD(hAEe), kRun)                                  \
  X(EE, EeCaEnable, AEeCaEnable, CE_MOD(hAEe), kRun)                                \
  X(EE, EeCaDisable, AEeCaDisable, CE_MOD(hAEe), kRun)                              \
  X(EE, EeDciEnable, AEeDciEnable, CE_MOD(hAEe), kRun)                              \
  X(EE, EeDciDisable, AEeDciDisable, CE_MOD(hAEe), kRun)                            \
  X(EE, EeCurveEnable, AEeCurveEnable, CE_MOD(hAEe), kRun)                          \
  X(EE, EeCurveDisable, AEeCurveDisable, CE_MOD(hAEe), kRun)                        \
  X(LSC, LscDisable, ALscDisable, CE_MOD(hALsc), kRun)                              \
  X(RGBIR, RgbirEnable, ARgbirEnable, CE_MOD(hARgbir), kRun)                        \
  X(RGBIR, RgbirDisable, ARgbirDisable, CE_MOD(hARgbir), kRun)                      \
  X(RGBIR, RgbirRcccEnable, ARgbirRcccEnable, CE_MOD(hARgbir), kRun)                \
  X(RGBIR, RgbirRcccDisable, ARgbirRcccDisable, CE_MOD(hARgbir), kRun)              \
  X(RGBIR, RgbirIrRawOutEnable, ARgbirIrRawOutEnable, CE_MOD(hARgbir), kRun)        \
  X(RGBIR, RgbirIrRawOutdisable, ARgbirIrRawOutDisable, CE_MOD(hARgbir), kRun)      \
  X(WDR, Wdrv52Enable, AWdr52Enable, CE_MOD(hAWdr52), kRun)                         \
  X(WDR, Wdrv52Disable, AWdr52Disable, CE_MOD(hAWdr52), kRun)                       \
  X(WDR, Wdrv52HaloColorFadingEnable, AWdrv52HaloColorFadingEnable, CE_MOD(hAWdr52), kRun) \
  X(WDR, Wdrv52HaloColorFadingDisable, AWdrv52HaloColorFadingDisable, CE_MOD(hAWdr52), kRun) \
  X(GC, GcEnable, AGcEnable, CE_MOD(hAGc), kRun)                                    \
  X(GC, GcDisable, AGcDisable, CE_MOD(hAGc), kRun)                                  \
  X(GE, GeEnable, AGeEnable, CE_MOD(hAGe), kNone)                                   \
  X(GE, GeDisable, AGeDisable, CE_MOD(hAGe), kNone)                                 \
  X(GTM, GtmEnable, AGtmEnable, CE_MOD(hAGtm), kNone)                               \
  X(GTM, GtmDisable, AGtmDisable, CE_MOD(hAGtm), kNone)                             \
  X(GTM, GtmBlackWhiteCorrectionEnable, AGtmBwCorEnable, CE_MOD(hAGtm), kNone)      \
  X(GTM, GtmBlackWhiteCorrectionDisable, AGtmBwCorDisable, CE_MOD(hAGtm), kNone)    \
  X(CCM, CcmDisable, ACcmDisable, CE_MOD(hACcm), kNone)                             \
  X(CPROC, CprocEnable, ACprocEnable, CE_MOD(hACproc), kRun)                        \
  X(CPROC, CprocDisable, ACprocDisable, CE_MOD(hACproc), kRun)

// SetMode and GetMode: X(block, Prefix, set, get, handle, GetMode's trace, bad lower mode)
#define CE_TUNING_MODE(X)                                                                                  \
  X(2DNR, 2Dnr, A2DnrSetMode, A2DnrGetMode, CE_MOD(hA2Dnr), "%s wrong isp2DnrMode:%d\n", kZeroOne)          \
  X(DMSC, Dmscv2, ADemosaic2SetMode, ADemosaic2GetMode, CE_MOD(hADemosaic2), "%s wrong demosaci2Mode:%d\n", kZeroOne) \
  X(DPCC, Dpcc, ADpccSetMode, ADpccGetMode, CE_MOD(hADpcc), "%s wrong dpccMode:%d\n", kZeroOne)             \
  X(EE, Ee, AEeSetMode, AEeGetMode, CE_MOD(hAEe), "%s wrong eeMode:%d\n", kZeroOne)                         \
  X(LSC, Lsc, ALscSetMode, ALscGetMode, CE_MOD(hALsc), "%s wrong mode:%d\n", kKeep15)                       \
  X(WDR, Wdrv52, AWdr52SetMode, AWdr52GetMode, CE_MOD(hAWdr52), "%s wrong wdr52Mode:%d\n", kZeroOne)        \
  X(GC, Gc, AGcSetMode, AGcGetMode, CE_MOD(hAGc), "%s wrong gcMode:%d\n", kZeroOne)                         \
  X(GE, Ge, AGeSetMode, AGeGetMode, CE_MOD(hAGe), "%s wrong geMode:%d\n", kZeroOne)                         \
  X(GTM, Gtm, AGtmSetMode, AGtmGetMode, CE_MOD(hAGtm), "%s wrong gtmMode:%d\n", kZeroOne)                   \
  X(CPROC, Cproc, ACprocSetMode, ACprocGetMode, CE_MOD(hACproc), "%s wrong cprocMode:%d\n", kZeroOne)       \
  X(BLS, Bls, ABlsSetMode, ABlsGetMode, CE_MOD(hABls), "%s wrong blsMode:%d\n", kZeroOne)

// Set and Get of a record: X(block, Name, engine record, lower record, lower call, handle, rule,
// null code, where tested, field map, hook)
#define CE_TUNING_SET(X)                                                                                         \
  X(2DNR, 2DnrSetConfig, CamEngine2DnrConfig_t, A2DnrConfig_t, A2DnrSetConfigure, CE_MOD(hA2Dnr), kRun, 9, kBefore, k2Dnr, nullptr) \
  X(2DNR, 2DnrCurveSetConfig, CamEngine2DnrCurveConfig_t, A2DnrLumaCurve_t, A2DnrLumaSetCurve, CE_MOD(hA2Dnr), kRun, 9, kBefore, kSame, nullptr) \
  X(2DNR, 2DnrSetAutoConfig, CamEngine2DnrAutoConfig_t, A2DnrAutoParamTable_t, A2DnrSetAutoParamTable, CE_MOD(hA2Dnr), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2SetConfig, CamEngineDmscv2Config_t, ADemosaic2Config_t, ADemosaic2SetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2CacSetConfig, CamEngineDmscv2CacConfig_t, ADemosaic2CacConfig_t, ADmscv2CacSetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, cacCentre) \
  X(DMSC, Dmscv2DemoireSetConfig, CamEngineDmscv2DemoireConfig_t, ADemosaic2DemoireConfig_t, ADemosaic2DemoireSetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2SharpenSetConfig, CamEngineDmscv2SharpenConfig_t, ADemosaic2SharpenConfig_t, ADemosaic2SharpenSetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSharpen, nullptr) \
  X(DMSC, Dmscv2SharpenLineSetConfig, CamEngineDmscv2SharpenLineConfig_t, ADemosaic2SharpenLineConfig_t, ADemosaic2SharpenLineSetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSharpenLine, nullptr) \
  X(DMSC, Dmscv2SkinSetConfig, CamEngineDmscv2SkinConfig_t, ADemosaic2SkinConfig_t, ADemosaic2SkinSetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2DepurpleSetConfig, CamEngineDmscv2DepurpleConfig_t, ADemosaic2DepurpleConfig_t, ADemosaic2DepurpleSetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmsc2SetAutoConfig, CamEngineDmscv2AutoConfig_t, ADemosaic2AutoParamTable_t, ADemosaic2SetAutoParamTable, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DPCC, DpccSetConfig, CamEngineDpccConfig_t, ADpccConfig_t, ADpccSetConfig, CE_MOD(hADpcc), kInitRun, 9, kBefore, kSame, nullptr) \
  X(DPCC, DpccSetAutoConfig, uint8_t, uint8_t, ADpccSetAutoParamTable, CE_MOD(hADpcc), kRun, 9, kBefore, kSame, nullptr) \
  X(EE, EeSetConfig, CamEngineEeConfig_t, AEeConfig_t, AEeSetConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kSame, nullptr) \
  X(EE, EeCaSetConfig, CamEngineEeCaConfig_t, AEeCaConfig_t, AEeCaSetConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kEeCa, caSet) \
  X(EE, EeDciSetConfig, CamEngineEeDciConfig_t, CamEngineEeDciConfig_t, AEeDciSetConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kSame, nullptr) \
  X(EE, EeDciCurveSetConfig, CamEngineEeDciCurveConfig_t, AEeDciCurveConfig_t, AEeDciSetDciCurveConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kEeDciCurve, dciSet) \
  X(EE, EeSetAutoConfig, CamEngineEeAutoConfig_t, AEeAutoParamTable_t, AEeSetAutoParamTable, CE_MOD(hAEe), kRun, 9, kBefore, kSame, nullptr) \
  X(LSC, LscSetConfig, CamEngineLscConfig_t, CamDeviceLscManualConfig_t, ALscSetConfigure, CE_MOD(hALsc), kRun, 9, kBefore, kSame, nullptr) \
  X(LSC, LscSetAutoConfig, CamEngineLscAutoConfig_t, CamDeviceLscAutoConfig_t, ALscSetAutoConfigure, CE_MOD(hALsc), kRun, 8, kBefore, kSame, (enumCheck<LscAuto, &LscAuto::interMode, 2, RET_FAILURE>)) \
  X(RGBIR, RgbirSetConfig, CamEngineRgbirConfig_t, ARgbirConfig_t, ARgbirSetConfigure, CE_MOD(hARgbir), kNone, 9, kBefore, kRgbir, rgbirBitWidth) \
  X(RGBIR, RgbirSetInternalConfig, CamEngineRgbirInternalConfig_t, ARgbirInternalConfig_t, ARgbirSetInternalConfigure, CE_MOD(hARgbir), kNone, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GammaUpSetConfig, CamEngineWdrv52GammaUpConfig_t, CamDeviceWdrGammaUpConfig_t, AWdr52GammaUpSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52StrengthSetConfig, CamEngineWdrv52StrengthConfig_t, CamDeviceWdrStrengthConfig_t, AWdr52StrengthSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52LtmWeightSetConfig, CamEngineWdrv52LtmWeightConfig_t, CamDeviceWdrLtmWeightConfig_t, AWdrv52LtmWeightSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52LtmSetConfig, CamEngineWdrv52LtmConfig_t, CamDeviceWdrLtmConfig_t, AWdrv52LtmSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GtmWeightSetConfig, CamEngineWdrv52GtmWeightConfig_t, CamDeviceWdrGtmWeightConfig_t, AWdrv52GtmWeightSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52AutoGtmSetConfig, CamEngineWdrv52AutoGtmConfig_t, uint8_t, AWdrv52AutoGtmSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52ManualGtmSetConfig, CamEngineWdrv52ManualGtmConfig_t, AWdr52ManualGtmConfig_t, AWdrv52ManualGtmSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52DegammaSetConfig, CamEngineWdrv52DegammaConfig_t, CamDeviceWdrDegammaConfig_t, AWdrv52DegammaSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GainLimitationSetConfig, CamEngineWdrv52GainLimitationConfig_t, CamDeviceWdrGainLimitationConfig_t, AWdrv52GainLimitationSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52DefrigeSetConfig, CamEngineWdrv52DefringeConfig_t, CamDeviceWdrDefringeConfig_t, AWdrv52DefrigeSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52SaturationAdjustmentSetConfig, CamEngineWdrv52SaturationAdjustmentConfig_t, CamDeviceWdrSaturationAdjustmentConfig_t, AWdrv52SaturationAdjustmentSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52HaloColorFadingSetConfig, CamEngineWdrv52HaloColorFadingConfig_t, CamDeviceWdrHaloColorFadingConfig_t, AWdrv52HaloColorFadingSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52HighLightSetConfig, CamEngineWdrv52HighLightConfig_t, CamDeviceWdrHighLightConfig_t, AWdrv52HighLightSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52DampSetConfig, CamEngineWdrv52DampConfig_t, CamDeviceWdrDampConfig_t, AWdrv52DampSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52ColorWeightSetConfig, CamEngineWdrv52ColorWeightConfig_t, CamDeviceWdrColorWeightConfig_t, AWdrv52ColorWeightSetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52SetAutoConfig, CamEngineWdrv52AutoConfig_t, CamDeviceWdrAutoConfig_t, AWdrv52SetAutoConfig, CE_MOD(hAWdr52), kNone, 8, kBefore, kSame, nullptr) \
  X(GC, GcSetConfig, CamEngineGcConfig_t, AGcConfig_t, AGcSetConfigure, CE_MOD(hAGc), kRun, 9, kBefore, kGc, nullptr) \
  X(GC, GcSetAutoConfig, CamEngineGcAutoConfig_t, AGcAutoParamTable_t, AGcSetAutoParamTable, CE_MOD(hAGc), kRun, 9, kBefore, kSame, nullptr) \
  X(GE, GeSetConfig, float, float, AGeSetConfigure, CE_MOD(hAGe), kNone, 8, kBefore, kSame, nullptr) \
  X(GE, GeSetAutoConfig, CamEngineGeAutoConfig_t, AGeAutoParamTable_t, AGeSetAutoParamTable, CE_MOD(hAGe), kRun, 9, kBefore, kSame, nullptr) \
  X(GTM, GtmColorWeightSetConfig, CamEngineGtmColorWeightConfig_t, CamDeviceGtmColorWeightConfig_t, AGtmSetConfigure, CE_MOD(hAGtm), kNone, 8, kBefore, kSame, nullptr) \
  X(GTM, GtmBlackWhiteCorrectionSetConfig, BwCor, CamDeviceGtmBlackWhiteCorrectionConfig_t, AGtmSetBwCorConfig, CE_MOD(hAGtm), kNone, 8, kBefore, kSame, (enumCheck<BwCor, &BwCor::bwcorMode, 2, RET_INVALID_PARM>)) \
  X(GTM, GtmSetAutoConfig, GtmAuto, CamDeviceGtmAutoConfig_t, AGtmSetAutoParamTable, CE_MOD(hAGtm), kRun, 9, kBefore, kSame, gtmCurveModeSet) \
  X(CCM, CcmSetConfig, CamEngineCcmConfig_t, ACcmConfig_t, ACcmSetConfigure, CE_MOD(hACcm), kNone, 9, kBefore, kSame, nullptr) \
  X(CCM, CcmSetAutoConfig, CamEngineCcmAutoConfig_t, ACcmAutoConfig_t, ACcmSetAutoConfigure, CE_MOD(hACcm), kRun, 8, kBefore, kSame, nullptr) \
  X(CPROC, CprocSetConfig, CamEngineCprocConfig_t, ACprocConfig_t, ACprocSetConfigure, CE_MOD(hACproc), kRun, 9, kBefore, kCproc, nullptr) \
  X(CPROC, CprocSetAutoConfig, CamEngineCprocAutoConfig_t, ACprocAutoParamTable_t, ACprocSetAutoParamTable, CE_MOD(hACproc), kRun, 9, kBefore, kSame, nullptr) \
  X(BLS, BlsSetConfig, CamEngineBlsConfig_t, ABlsConfig_t, ABlsSetConfigure, CE_MOD(hABls), kRun, 9, kBefore, kBls, blsSet) \
  X(BLS, BlsSetAutoConfig, CamEngineBlsAutoConfig_t, ABlsAutoParamTable_t, ABlsSetAutoParamTable, CE_MOD(hABls), kRun, 9, kBefore, kSame, nullptr)

// The columns are those of the Set table. Most rows mirror a Set row, but the pairs are not
// symmetric and must be checked one by one: Dmsc2SubEnableGetConfigure, EeGetCurveConfig and
// Wdrv52GetGammaUpStatus have no Set, RgbirSetInternalConfig has no Get, and DpccGetConfig has
// another rule and null code than DpccSetConfig. The CAC, RGBIR and BLS Set hooks have no
// counterpart here.
#define CE_TUNING_GET(X)                                                                                         \
  X(2DNR, 2DnrGetConfig, CamEngine2DnrConfig_t, A2DnrConfig_t, A2DnrGetConfigure, CE_MOD(hA2Dnr), kRun, 9, kBefore, k2Dnr, nullptr) \
  X(2DNR, 2DnrCurveGetConfig, CamEngine2DnrCurveConfig_t, A2DnrLumaCurve_t, A2DnrLumaGetCurve, CE_MOD(hA2Dnr), kRun, 9, kBefore, kSame, nullptr) \
  X(2DNR, 2DnrGetAutoConfig, CamEngine2DnrAutoConfig_t, A2DnrAutoParamTable_t, A2DnrGetAutoParamTable, CE_MOD(hA2Dnr), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2GetConfig, CamEngineDmscv2Config_t, ADemosaic2Config_t, ADemosaic2GetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2CacGetConfig, CamEngineDmscv2CacConfig_t, ADemosaic2CacConfig_t, ADmscv2CacGetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2DemoireGetConfig, CamEngineDmscv2DemoireConfig_t, ADemosaic2DemoireConfig_t, ADemosaic2DemoireGetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2SharpenGetConfig, CamEngineDmscv2SharpenConfig_t, ADemosaic2SharpenConfig_t, ADemosaic2SharpenGetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSharpen, nullptr) \
  X(DMSC, Dmscv2SharpenLineGetConfig, CamEngineDmscv2SharpenLineConfig_t, ADemosaic2SharpenLineConfig_t, ADemosaic2SharpenLineGetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSharpenLine, nullptr) \
  X(DMSC, Dmscv2SkinGetConfig, CamEngineDmscv2SkinConfig_t, ADemosaic2SkinConfig_t, ADemosaic2SkinGetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmscv2DepurpleGetConfig, CamEngineDmscv2DepurpleConfig_t, ADemosaic2DepurpleConfig_t, ADemosaic2DepurpleGetConfigure, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmsc2SubEnableGetConfigure, CamEngineDmscv2SubEnableConfig_t, ADemosaic2SubEnable_t, ADmscv2SubEnableGetConfigure, CE_MOD(hADemosaic2), kNone, 9, kBefore, kSame, nullptr) \
  X(DMSC, Dmsc2GetAutoConfig, CamEngineDmscv2AutoConfig_t, ADemosaic2AutoParamTable_t, ADemosaic2GetAutoParamTable, CE_MOD(hADemosaic2), kRun, 9, kBefore, kSame, nullptr) \
  X(DPCC, DpccGetConfig, CamEngineDpccConfig_t, ADpccConfig_t, ADpccGetConfig, CE_MOD(hADpcc), kRun, 8, kBefore, kSame, nullptr) \
  X(DPCC, DpccGetAutoConfig, uint8_t, uint8_t, ADpccGetAutoParamTable, CE_MOD(hADpcc), kRun, 9, kBefore, kSame, nullptr) \
  X(EE, EeGetConfig, CamEngineEeConfig_t, AEeConfig_t, AEeGetConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kSame, nullptr) \
  X(EE, EeCaGetConfig, CamEngineEeCaConfig_t, AEeCaConfig_t, AEeCaGetConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kEeCa, caGet) \
  X(EE, EeDciGetConfig, CamEngineEeDciConfig_t, CamEngineEeDciConfig_t, AEeDciGetConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kSame, nullptr) \
  X(EE, EeDciCurveGetConfig, CamEngineEeDciCurveConfig_t, AEeDciCurveConfig_t, AEeDciGetDciCurveConfigure, CE_MOD(hAEe), kRun, 9, kBefore, kEeDciCurve, dciGet) \
  X(EE, EeGetCurveConfig, CamEngineEeCurveEnConfig_t, AEeCurveEnConfig_t, AEeGetCurveConfig, CE_MOD(hAEe), kNone, 9, kBefore, kSame, nullptr) \
  X(EE, EeGetAutoConfig, CamEngineEeAutoConfig_t, AEeAutoParamTable_t, AEeGetAutoParamTable, CE_MOD(hAEe), kRun, 9, kBefore, kSame, nullptr) \
  X(LSC, LscGetConfig, CamEngineLscConfig_t, CamDeviceLscManualConfig_t, ALscGetConfigure, CE_MOD(hALsc), kRun, 9, kBefore, kSame, nullptr) \
  X(LSC, LscGetAutoConfig, CamEngineLscAutoConfig_t, CamDeviceLscAutoConfig_t, ALscGetAutoConfigure, CE_MOD(hALsc), kRun, 8, kBefore, kSame, (enumCheckGet<LscAuto, &LscAuto::interMode, 2, RET_FAILURE>)) \
  X(RGBIR, RgbirGetConfig, CamEngineRgbirConfig_t, ARgbirConfig_t, ARgbirGetConfigure, CE_MOD(hARgbir), kNone, 9, kBefore, kRgbir, nullptr) \
  X(WDR, Wdrv52GammaUpGetConfig, CamEngineWdrv52GammaUpConfig_t, CamDeviceWdrGammaUpConfig_t, AWdr52GammaUpGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52StrengthGetConfig, CamEngineWdrv52StrengthConfig_t, CamDeviceWdrStrengthConfig_t, AWdr52StrengthGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52LtmWeightGetConfig, CamEngineWdrv52LtmWeightConfig_t, CamDeviceWdrLtmWeightConfig_t, AWdrv52LtmWeightGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52LtmGetConfig, CamEngineWdrv52LtmConfig_t, CamDeviceWdrLtmConfig_t, AWdrv52LtmGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GtmWeightGetConfig, CamEngineWdrv52GtmWeightConfig_t, CamDeviceWdrGtmWeightConfig_t, AWdrv52GtmWeightGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52AutoGtmGetConfig, CamEngineWdrv52AutoGtmConfig_t, uint8_t, AWdrv52AutoGtmGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52ManualGtmGetConfig, CamEngineWdrv52ManualGtmConfig_t, AWdr52ManualGtmConfig_t, AWdrv52ManualGtmGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52DegammaGetConfig, CamEngineWdrv52DegammaConfig_t, CamDeviceWdrDegammaConfig_t, AWdrv52DegammaGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GainLimitationGetConfig, CamEngineWdrv52GainLimitationConfig_t, CamDeviceWdrGainLimitationConfig_t, AWdrv52GainLimitationGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52DefrigeGetConfig, CamEngineWdrv52DefringeConfig_t, CamDeviceWdrDefringeConfig_t, AWdrv52DefrigeGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52SaturationAdjustmentGetConfig, CamEngineWdrv52SaturationAdjustmentConfig_t, CamDeviceWdrSaturationAdjustmentConfig_t, AWdrv52SaturationAdjustmentGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52HaloColorFadingGetConfig, CamEngineWdrv52HaloColorFadingConfig_t, CamDeviceWdrHaloColorFadingConfig_t, AWdrv52HaloColorFadingGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52HighLightGetConfig, CamEngineWdrv52HighLightConfig_t, CamDeviceWdrHighLightConfig_t, AWdrv52HighLightGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52DampGetConfig, CamEngineWdrv52DampConfig_t, CamDeviceWdrDampConfig_t, AWdrv52DampGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52ColorWeightGetConfig, CamEngineWdrv52ColorWeightConfig_t, CamDeviceWdrColorWeightConfig_t, AWdrv52ColorWeightGetConfig, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GetAutoConfig, CamEngineWdrv52AutoConfig_t, CamDeviceWdrAutoConfig_t, AWdrv52GetAutoConfig, CE_MOD(hAWdr52), kNone, 8, kBefore, kSame, nullptr) \
  X(WDR, Wdrv52GetGammaUpStatus, CamEngineWdrv52GammaUpConfig_t, CamDeviceWdrGammaUpConfig_t, AWdrv52GetGammaUpStatus, CE_MOD(hAWdr52), kRun, 9, kBefore, kSame, nullptr) \
  X(GC, GcGetConfig, CamEngineGcConfig_t, AGcConfig_t, AGcGetConfigure, CE_MOD(hAGc), kRun, 9, kBefore, kGc, nullptr) \
  X(GC, GcGetAutoConfig, CamEngineGcAutoConfig_t, AGcAutoParamTable_t, AGcGetAutoParamTable, CE_MOD(hAGc), kRun, 9, kBefore, kSame, nullptr) \
  X(GE, GeGetConfig, float, float, AGeGetConfigure, CE_MOD(hAGe), kNone, 8, kBefore, kSame, nullptr) \
  X(GE, GeGetAutoConfig, CamEngineGeAutoConfig_t, AGeAutoParamTable_t, AGeGetAutoParamTable, CE_MOD(hAGe), kRun, 9, kBefore, kSame, nullptr) \
  X(GTM, GtmColorWeightGetConfig, CamEngineGtmColorWeightConfig_t, CamDeviceGtmColorWeightConfig_t, AGtmGetConfigure, CE_MOD(hAGtm), kNone, 8, kBefore, kSame, nullptr) \
  X(GTM, GtmBlackWhiteCorrectionGetConfig, BwCor, CamDeviceGtmBlackWhiteCorrectionConfig_t, AGtmGetBwCorConfig, CE_MOD(hAGtm), kNone, 8, kBefore, kSame, (enumCheckGet<BwCor, &BwCor::bwcorMode, 2, RET_INVALID_PARM>)) \
  X(GTM, GtmGetAutoConfig, GtmAuto, CamDeviceGtmAutoConfig_t, AGtmGetAutoParamTable, CE_MOD(hAGtm), kRun, 9, kBefore, kSame, gtmCurveModeGet) \
  X(CCM, CcmGetConfig, CamEngineCcmConfig_t, ACcmConfig_t, ACcmGetConfigure, CE_MOD(hACcm), kNone, 9, kBefore, kSame, nullptr) \
  X(CCM, CcmGetAutoConfig, CamEngineCcmAutoConfig_t, ACcmAutoConfig_t, ACcmGetAutoConfigure, CE_MOD(hACcm), kRun, 8, kBefore, kSame, nullptr) \
  X(CPROC, CprocGetConfig, CamEngineCprocConfig_t, ACprocConfig_t, ACprocGetConfigure, CE_MOD(hACproc), kRun, 9, kBefore, kCproc, nullptr) \
  X(CPROC, CprocGetAutoConfig, CamEngineCprocAutoConfig_t, ACprocAutoParamTable_t, ACprocGetAutoParamTable, CE_MOD(hACproc), kRun, 9, kBefore, kSame, nullptr) \
  X(BLS, BlsGetConfig, CamEngineBlsConfig_t, ABlsConfig_t, ABlsGetConfigure, CE_MOD(hABls), kRun, 9, kBefore, kBls, nullptr) \
  X(BLS, BlsGetAutoConfig, CamEngineBlsAutoConfig_t, ABlsAutoParamTable_t, ABlsGetAutoParamTable, CE_MOD(hABls), kRun, 9, kBefore, kSame, nullptr)

// GetStatus: X(block, Name, engine record, lower record, lower call, handle, rule, null code,
// mode tested, field map, bad-mode trace, bad lower mode)
#define CE_TUNING_STATUS(X)                                                                                      \
  X(2DNR, 2DnrGetStatus, CamEngine2DnrStatus_t, A2DnrStatus_t, A2DnrGetStatus, CE_MOD(hA2Dnr), kRun, 9, true, k2DnrStatus, "%s A2Dnrv52 mode wrong:%d\n", kKeep15) \
  X(DPCC, DpccGetStatus, CamEngineDpccConfig_t, ADpccConfig_t, ADpccGetStatus, CE_MOD(hADpcc), kRun, 9, true, kSame, "%s DPCC Mode Wrong:%d\n", kKeep15) \
  X(LSC, LscGetStatus, CamEngineLscConfig_t, CamDeviceLscManualConfig_t, ALscGetStatus, CE_MOD(hALsc), kRun, 9, true, kSame, "%s Lsc mode wrong: %d\n", kKeep15) \
  X(WDR, Wdrv52GetStatus, CamEngineWdrv52Status_t, AWdr52Config_t, AWdrv52GetStatus, CE_MOD(hAWdr52), kRun, 9, true, kSame, "%s AWdrv52 mode wrong:%d\n", kZero15) \
  X(GC, GcGetStatus, CamEngineGcConfig_t, AGcConfig_t, AGcGetStatus, CE_MOD(hAGc), kRun, 9, true, kGc, "%s wrong gcMode:%d\n", kZeroOne) \
  X(GE, GeGetStatus, float, float, AGeGetStatus, CE_MOD(hAGe), kNone, 8, true, kSame, "%s wrong GEMode:%d\n", kZeroOne) \
  X(CPROC, CprocGetStatus, CamEngineCprocConfig_t, ACprocConfig_t, ACprocGetStatus, CE_MOD(hACproc), kRun, 9, true, kCproc, "%s wrong cprocMode:%d\n", kZeroOne)

namespace {

// The auto table's curve mode: 0..2, else 13 (on a Get after the members before it arrived;
// here the caller's record stays as it was).
RESULT gtmCurveModeSet(CamEngineContext_t *, const char *, const void *e, void *) {
  // Reads the caller's record and refuses without a trace. The tables above can name this hook
  // ahead of its definition because a macro's text is compiled only where it is expanded; the
  // expansions that use it must therefore stay below this point.
  return camdev_word(static_cast<const GtmAuto *>(e)->gtmCurveInfo.gtmCurveMode) <= 2 ? RET_SUCCESS : RET_INVALID_PARM;
}
// Reads the mode from the lower record, so the answer does not depend on what the caller's buffer
// held before the call.
RESULT gtmCurveModeGet(CamEngineContext_t *, const char *, const void *m, void *) {
  return camdev_word(static_cast<const CamDeviceGtmAutoConfig_t *>(m)->gtmCurveInfo.gtmCurveMode) <= 2 ? RET_SUCCESS
                                                                                          : RET_INVALID_PARM;
}

// Fills the part common to all row kinds. The public name and the failure text are made from the
// table's own words: 2DnrEnable gives "CamEngine2DnrEnable" and "%s A2DnrEnable failed:%d\n". A
// name may begin with a digit, because it becomes an identifier only once it is pasted behind k or
// CamEngine. The format expects the function name, then the code.
#define CE_ROW_(block, Name, op, rule, handle, lower) \
  Row { "CamEngine" #Name, ISP_BLOCK_##block, Op::op, Rule::rule, handle, #lower, "%s " #lower " failed:%d\n" }

// The lower function is a template argument of lower0, so rows with differently typed module
// handles can share one row type. The row is constexpr and is fixed at compile time.
#define CE_SIMPLE_ROW_(block, Name, L, handle, rule) \
  constexpr SimpleRow k##Name{CE_ROW_(block, Name, kSimple, rule, handle, L), lower0<L>};
// Here the table turns into constants, one kName per line. The same table is expanded again for
// the exported functions and for the registry, so a call added to it appears in all three places.
CE_TUNING_SIMPLE(CE_SIMPLE_ROW_)
#define CE_MODE_ROW_(block, P, S, G, handle, wrong, bad)                                                      \
  constexpr ModeRow k##P##SetMode{CE_ROW_(block, P##SetMode, kSetMode, kRun, handle, S), lowerU32<S>, nullptr, \
                                  wrong, BadMode::bad, nullptr};                                              \
  constexpr ModeRow k##P##GetMode{CE_ROW_(block, P##GetMode, kGetMode, kRun, handle, G), nullptr, lowerOut<G>, \
                                  wrong, BadMode::bad, nullptr};
CE_TUNING_MODE(CE_MODE_ROW_)
// One row of a record's Set or Get: the lower call one way, the hook of that way.
#define CE_CONFIG_ROW_(op, in, out, setHook, getHook, block, Name, E, M, L, handle, rule, code, at, map)        \
  static_assert((map).n != 0 || sizeof(E) == sizeof(M), #Name ": the same layout");                          \
  static_assert(sizeof(M) <= kLocal || (map).n == 0, #Name ": lower record too large");                    \
  constexpr ConfigRow k##Name{CE_ROW_(block, Name, op, rule, handle, L), in, out, code, NullAt::at, sizeof(E), \
                              sizeof(M), map, setHook, getHook};
#define CE_SET_ROW_(block, Name, E, M, L, handle, rule, code, at, map, hook) \
  CE_CONFIG_ROW_(kSet, lowerIn<L>, nullptr, hook, nullptr, block, Name, E, M, L, handle, rule, code, at, map)
CE_TUNING_SET(CE_SET_ROW_)
#define CE_GET_ROW_(block, Name, E, M, L, handle, rule, code, at, map, hook) \
  CE_CONFIG_ROW_(kGet, nullptr, lowerOut<L>, nullptr, hook, block, Name, E, M, L, handle, rule, code, at, map)
CE_TUNING_GET(CE_GET_ROW_)
#define CE_STATUS_ROW_(block, Name, E, M, L, handle, rule, code, testMode, map, wrong, bad)                \
  static_assert((map).n != 0 || sizeof(E) == sizeof(M), #Name ": the same layout");                      \
  constexpr StatusRow k##Name{CE_ROW_(block, Name, kStatus, rule, handle, L), lowerStatus<L>, code, testMode, \
                              sizeof(E), sizeof(M), map, wrong, BadMode::bad};
CE_TUNING_STATUS(CE_STATUS_ROW_)

}  // namespace

// ---- the C names ----
extern "C" {
// The exported function holds no logic: it passes its row to the shared runner. State rule, null
// code, traces and conversion are therefore changed in the table or the runner, not here.
#define CE_SIMPLE_FN_(block, Name, L, handle, rule) \
  RESULT CamEngine##Name(H h) { return runSimple(k##Name, h); }
// Expanded inside extern "C", so these functions have unmangled names and none of them can be
// overloaded.
CE_TUNING_SIMPLE(CE_SIMPLE_FN_)
#define CE_MODE_FN_(block, P, S, G, handle, wrong, bad)                                          \
  RESULT CamEngine##P##SetMode(H h, uint32_t mode) { return runSetMode(k##P##SetMode, h, mode); } \
  RESULT CamEngine##P##GetMode(H h, uint32_t *pMode) { return runGetMode(k##P##GetMode, h, pMode); }
CE_TUNING_MODE(CE_MODE_FN_)
#define CE_SET_FN_(block, Name, E, M, L, handle, rule, code, at, map, hook) \
  RESULT CamEngine##Name(H h, const E *p) { return runSet(k##Name, h, p); }
CE_TUNING_SET(CE_SET_FN_)
#define CE_GET_FN_(block, Name, E, M, L, handle, rule, code, at, map, hook) \
  RESULT CamEngine##Name(H h, E *p) { return runGet(k##Name, h, p); }
CE_TUNING_GET(CE_GET_FN_)
#define CE_STATUS_FN_(block, Name, E, M, L, handle, rule, code, testMode, map, wrong, bad) \
  RESULT CamEngine##Name(H h, uint32_t *pEnable, uint32_t *pMode, E *p) { return runStatus(k##Name, h, pEnable, pMode, p); }
CE_TUNING_STATUS(CE_STATUS_FN_)
}  // extern "C"

// ---- the calls that differ ----
namespace {

// Ends a call that went all the way through. Early successes, such as a status of a disabled
// block, return without it, so a missing exit line in the log does not by itself mean a failure.
RESULT exitOk(const char *fn) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (exit)\n", fn);
  return RET_SUCCESS;
}
// Lets a failing result be traced and returned in one expression. Success passes through silently,
// so it can also wrap a call whose result is not yet known, as CamEngineGtmCurveGetCurrentConfig
// does.
RESULT traced(const char *form, const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_TUNING_ERROR, form, fn, rc);
  return rc;
}
// Asks the same kRun rule that the table rows name, so calls written by hand and calls from the
// tables agree on when the engine counts as running.
bool running(CamEngineContext_t *c) { return admitted(c, Rule::kRun); }
// The modes a module may report to the engine are these two; the status calls below treat any
// other number as a failure and not as a third mode.
bool mode12(uint32_t m) { return m == MANUAL_MODE || m == AUTO_MODE; }
// The cast is unchecked: the type named at the call must be the one the module handle was created
// with, since the compiler cannot tell a mismatched pair apart.
template <class T>
T handleOf(void *p) {
  return static_cast<T>(p);
}

}  // namespace

extern "C" {

// The demosaic status carries the enable flag in its record; the second argument is only
// tested.
RESULT CamEngineDmsc2GetStatus(H h, bool_t *pEnable, uint32_t *pMode, CamEngineDmscv2Status_t *pStatus) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  // Arguments are tested before the state, so a null pointer is answered with RET_NULL_POINTER
  // even while the engine is stopped.
  if (!pEnable || !pMode || !pStatus) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t mode = 0;
  ADemosaic2Status_t s{};
  // Mode and status go into locals, so a failing module call leaves pMode and pStatus as they
  // were. Its code is returned without a trace.
  if (const RESULT rc = ADemosaic2GetStatus(handleOf<ADemosaic2Handle_t>(h->modules.hADemosaic2), &mode, &s))
    return rc;
  // A mode that is neither manual nor automatic is reported as 0 together with RET_FAILURE, and
  // the status record is not touched.
  if (!mode12(mode)) {
    *pMode = 0;
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s wrong demosaic2 Mode:%d\n", __func__, mode);
    return RET_FAILURE;
  }
  *pMode = mode;
  // By now the mode has been reported. With demosaicing off the record is left alone, its enable
  // member included, so the caller's earlier contents are still in it after this success.
  if (!camdev_word(s.enable)) return RET_SUCCESS;
  // Work is done on a copy of the caller's record: members that are not assigned below keep their
  // value, and the caller sees the new status in one assignment at the end.
  CamEngineDmscv2Status_t out = *pStatus;
  copyWord(out.enable, s.enable);
  // The raw copies take their length from the engine member, so they rely on the engine and lower
  // parts having one layout. The parts that differ go through a field map instead.
  memcpy(&out.mainCfg, &s.mainCfg, sizeof out.mainCfg);
  copyWord(out.cacEnable, s.cacEnable);
  out.cacCfg = s.cacCfg;
  copyWord(out.dmscDemoireEnable, s.dmscDemoireEnable);
  memcpy(&out.demoireCfg, &s.demoireCfg, sizeof out.demoireCfg);
  copyWord(out.dmscSharpenEnable, s.dmscSharpenEnable);
  // With false as the last argument the map runs upwards, from the lower record given first to the
  // engine record given second.
  walk(kSharpen, &s.sharpenCfg, &out.sharpenCfg, false);
  copyWord(out.dmscSharpenLineEnable, s.dmscSharpenLineEnable);
  walk(kSharpenLine, &s.sharpenLineCfg, &out.sharpenLineCfg, false);
  copyWord(out.dmscSkinEnable, s.dmscSkinEnable);
  out.skinCfg = s.skinCfg;
  copyWord(out.dmscDepurpleEnable, s.dmscDepurpleEnable);
  memcpy(&out.depurpleCfg, &s.depurpleCfg, sizeof out.depurpleCfg);
  *pStatus = out;
  return exitOk(__func__);
}

// Reports the main edge enhancement record, the enable flag and the mode. It makes no state check;
// CamEngineEeGetStatus does that before it calls here.
RESULT CamEngineEeGetEeMode(H h, uint32_t *pEnable, uint32_t *pMode, CamEngineEeConfig_t *pConfig) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pEnable || !pMode || !pConfig) return RET_NULL_POINTER;
  uint32_t mode = 0;
  AEeConfig_t cfg{};
  if (const RESULT rc = AEeGetStatus(handleOf<AEeHandle_t>(h->modules.hAEe), pEnable, &mode, &cfg))
    return traced("%s AEeGetStatus failed:%d\n", __func__, rc);
  // The compile-time check keeps the raw copy honest: if either record grows alone, the build
  // stops instead of the copy running past the end or falling short.
  static_assert(sizeof cfg == sizeof *pConfig, "the EE main record has the engine layout");
  // The copy comes before the mode test, so with a bad mode the caller already has the
  // configuration and the enable flag, next to a mode of 0 and RET_FAILURE.
  memcpy(pConfig, &cfg, sizeof cfg);
  if (!mode12(mode)) {
    *pMode = 0;
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s wrong eev2Mode:%d\n", __func__, mode);
    return RET_FAILURE;
  }
  *pMode = mode;
  return exitOk(__func__);
}

// Gathers the main record, DCI, chroma curve and curve switch from four module queries into one
// flat status. The enable flag and the mode are written early by the first query; the record
// itself is written only at the very end.
RESULT CamEngineEeGetStatus(H h, uint32_t *pEnable, uint32_t *pMode, CamEngineEeStatus_t *pStatus) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pEnable || !pMode || !pStatus) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  CamEngineEeConfig_t main{};
  // The main record goes to a local first, because it may be used only if the block is enabled and
  // the later queries succeed.
  if (const RESULT rc = CamEngineEeGetEeMode(h, pEnable, pMode, &main))
    return traced("%s CamEngineEeGetEeMode failed:%d\n", __func__, rc);
  // A disabled block ends here with success and an unwritten record, so pEnable has to be read
  // before pStatus.
  if (*pEnable == 0) return RET_SUCCESS;
  AEeHandle_t ee = handleOf<AEeHandle_t>(h->modules.hAEe);
  CamEngineEeStatus_t out = *pStatus;
  AEeDciStatus_t dci{};
  AEeCaConfig_t ca{};
  bool_t dciOn = BOOL_FALSE, caOn = BOOL_FALSE;
  uint32_t curveOn = 0;
  // The three remaining queries all run before anything is assembled. If one fails, its own text
  // is traced, its code is returned and pStatus stays as it was.
  if (const RESULT rc = AEeDciGetStatus(ee, &dci, &dciOn)) return traced("%s AEeDciGetStatus failed:%d\n", __func__, rc);
  if (const RESULT rc = AEeCaGetStatus(ee, &ca, &caOn)) return traced("%s AEeCaGetStatus failed:%d\n", __func__, rc);
  if (const RESULT rc = AEeGetCurveStatus(ee, &curveOn))
    return traced("%s AEeGetCurveStatus failed:%d\n", __func__, rc);
  // Copies the main record over the start of the status, so the status must begin with the same
  // members in the same order as CamEngineEeConfig_t. The fields set afterwards lie outside that
  // part, which is why this copy comes first.
  memcpy(&out, &main, sizeof main);
  out.dciEnable = dciOn;
  out.caEnable = caOn;
  out.curveEnable = static_cast<bool_t>(curveOn);
  memcpy(out.dciCurve, dci.dciCurve, sizeof out.dciCurve);
  CamEngineEeDciCurveConfig_t curve{};
  // The status has the curve values as flat members and not as a nested record, so the map fills a
  // temporary curve and the members are then moved over by name. A new curve member needs a line
  // in the map's list and one below.
  walk(kEeDciCurve, &dci.dciCurveCfg, &curve, false);
  out.degamma = curve.degamma;
  out.lowlumaIndex = curve.lowlumaIndex;
  out.middlelumaIndex = curve.middlelumaIndex;
  out.highlumaIndex = curve.highlumaIndex;
  out.inflctStartY = curve.inflctStartY;
  out.inflct1X = curve.inflct1X;
  out.inflct1Y = curve.inflct1Y;
  out.inflct2X = curve.inflct2X;
  out.inflct2Y = curve.inflct2Y;
  out.inflctStopY = curve.inflctStopY;
  // The module's value is taken as it is; the narrowing to 0..2 that caGet applies is not part of
  // this path.
  copyWord(out.caMode, ca.caMode);
  memcpy(out.caCurve, ca.caCurve, sizeof out.caCurve);
  // The test stands before the final assignment, so a mode of 3 leaves the whole status unwritten
  // and not just its DCI part, while pEnable and pMode have already been reported.
  if (camdev_word(curve.dciMode) > 2) {
    // Reported with the trace only; the record is not written.
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s EEV2 dci mode out of range , dciMode:%d\n", __func__,
          camdev_word(curve.dciMode));
    return RET_SUCCESS;
  }
  copyWord(out.dciMode, curve.dciMode);
  *pStatus = out;
  return exitOk(__func__);
}

// Switching LSC on hands the module the calibration store.
RESULT CamEngineLscEnable(H h) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!running(h)) return RET_WRONG_STATE;
  // The module call needs a second argument, which is why this one is not a row of the simple
  // table. The acquire load makes what a thread wrote to the store before a releasing publication
  // of the handle visible here.
  const RESULT rc = ALscEnable(handleOf<ALscHandle_t>(h->modules.hALsc),
                               static_cast<CamCalibDbHandle_t>(h->hCamCalibDb.load(std::memory_order_acquire)));
  return rc ? traced("%s ALscEnable failed:%d\n", __func__, rc) : exitOk(__func__);
}

// RGBIR has a SetMode but no GetMode row, so it cannot use the mode table, which always makes the
// pair. The row is built here with no getter and with its own text for a wrong mode in the last
// place, which the table rows leave null; the shared runner then handles it like the others.
RESULT CamEngineRgbirSetMode(H h, uint32_t mode) {
  static constexpr ModeRow row{CE_ROW_(RGBIR, RgbirSetMode, kSetMode, kRun, CE_MOD(hARgbir), ARgbirSetMode),
                               lowerU32<ARgbirSetMode>, nullptr, nullptr, BadMode::kZeroOne,
                               "%s wrong rgbir mode:%d\n"};
  return runSetMode(row, h, mode);
}

RESULT CamEngineRgbirSetOutBpt(H h, uint32_t pattern) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  // Four patterns exist, 0..3; the test comes before the module is asked. There is no state check,
  // so the pattern can be set while the engine is not running.
  if (pattern > 3) return RET_OUT_OF_RANGE;
  const RESULT rc = ARgbirSetOutBpt(handleOf<ARgbirHandle_t>(h->modules.hARgbir), pattern);
  return rc ? traced("%s: Can't set rgbir out pattern (%d)\n", __func__, rc) : exitOk(__func__);
}

RESULT CamEngineRgbirGetOutBpt(H h, uint32_t *pPattern) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pPattern) return RET_NULL_POINTER;
  // The answer is kept in a local until it has been checked.
  uint32_t p = 0;
  if (const RESULT rc = ARgbirGetOutBpt(handleOf<ARgbirHandle_t>(h->modules.hARgbir), &p))
    return traced("%s: Can't get rgbir out pattern (%d)\n", __func__, rc);
  // A module value above 3 is refused with the same code as in the setter, and the caller's
  // variable is not written.
  if (p > 3) return RET_OUT_OF_RANGE;
  *pPattern = p;
  return exitOk(__func__);
}

// The inner query behind CamEngineRgbirGetStatus. It makes no state check and writes no enter or
// exit line.
RESULT CamEngineRgbirGetCurrentConfig(H h, uint32_t *pEnable, uint32_t *pRcccEnable, uint32_t *pLrEnable,
                                      uint32_t *pMode, CamEngineRgbirModuleConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pEnable || !pRcccEnable || !pLrEnable || !pMode || !pConfig) return RET_NULL_POINTER;
  // The record is copied as raw bytes in both directions, so the two types must be of equal size;
  // the build stops if they drift apart.
  static_assert(sizeof(ARgbirConfig_t) == sizeof(CamEngineRgbirModuleConfig_t), "the module's record");
  uint32_t mode = 0;
  ARgbirConfig_t cfg{};
  // The module's record starts from the caller's bytes, so whatever ARgbirGetStatus does not fill
  // comes back unchanged and not as zero.
  memcpy(&cfg, pConfig, sizeof cfg);
  if (const RESULT rc =
          ARgbirGetStatus(handleOf<ARgbirHandle_t>(h->modules.hARgbir), pEnable, pRcccEnable, pLrEnable, &mode, &cfg))
    return traced("%s: Can't get rgbir status (%d)\n", __func__, rc);
  // The record is handed back before the mode is judged: a bad mode gives RET_FAILURE and a mode
  // of 0, but the record and the three flags are already the new ones.
  memcpy(pConfig, &cfg, sizeof cfg);
  if (!mode12(mode)) {
    *pMode = 0;
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s wrong rgbir mode:%d\n", __func__, mode);
    return RET_FAILURE;
  }
  *pMode = mode;
  return RET_SUCCESS;
}

RESULT CamEngineRgbirGetStatus(H h, uint32_t *pEnable, uint32_t *pRcccEnable, uint32_t *pLrEnable, uint32_t *pMode,
                               CamEngineRgbirConfig_t *pConfig) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  // Only pConfig is tested here. The other four pointers are tested by the inner query, after the
  // state: on a stopped engine a null pEnable gives RET_WRONG_STATE, a null pConfig
  // RET_NULL_POINTER.
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  CamEngineRgbirModuleConfig_t m{};
  if (const RESULT rc = CamEngineRgbirGetCurrentConfig(h, pEnable, pRcccEnable, pLrEnable, pMode, &m))
    return traced("%s: Can't get rgbir status (%d)\n", __func__, rc);
  // Reading pEnable is possible without a test of its own, because the inner query has refused a
  // null by now. A disabled block leaves pConfig unwritten.
  if (*pEnable == 0) return RET_SUCCESS;
  // The module's record is larger in meaning than the public one; the map passes on only the
  // matrix and the thresholds.
  walk(kRgbir, &m, pConfig, false);
  return exitOk(__func__);
}

RESULT CamEngineRgbirSetSp1IrSel(H h, uint32_t selection) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  // This call has a rule of its own, kInitOrRunning, where the other checks in these hand-written
  // calls use kRun. The state is tested before the value, so a selection of 2 in a refused state
  // gives RET_WRONG_STATE.
  if (!admitted(h, Rule::kInitOrRunning)) return RET_WRONG_STATE;
  // The selection is a two-way switch: 0 or 1.
  if (selection > 1) {
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s: Rgbir Configuration Out Of Range, irSel: %d\n", __func__, selection);
    return RET_OUT_OF_RANGE;
  }
  const RESULT rc = ARgbirSetIrSel(handleOf<ARgbirHandle_t>(h->modules.hARgbir), selection);
  return rc ? traced("%s: Can't configure sp1 mux (%d)\n", __func__, rc) : exitOk(__func__);
}

RESULT CamEngineRgbirGetSp1IrSel(H h, uint32_t *pSelection) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pSelection) return RET_NULL_POINTER;
  uint32_t s = 0;
  // Needs no state; on failure the caller's variable keeps its value, because the module wrote to
  // the local.
  if (const RESULT rc = ARgbirGetIrSel(handleOf<ARgbirHandle_t>(h->modules.hARgbir), &s))
    return traced("%s: Can't get sp1 mux (%d)\n", __func__, rc);
  *pSelection = s ? 1 : 0;
  return exitOk(__func__);
}

// The module answers 13 for a null flag; the engine passes it as it is.
RESULT CamEngineWdrv52HaloColorFadingEnGetConfig(H h, uint32_t *pEnable) {
  if (!h) return RET_WRONG_HANDLE;
  // The state is tested ahead of the pointer here, so on a stopped engine a null flag gives
  // RET_WRONG_STATE.
  if (!running(h)) return RET_WRONG_STATE;
  const RESULT rc = AWdrv52HaloColorFadingEnGetConfig(handleOf<AWdr52Handle_t>(h->modules.hAWdr52), pEnable);
  return rc ? traced("%s AWdrv52HaloColorFadingEnGetConfig failed:%d\n", __func__, rc) : exitOk(__func__);
}

RESULT CamEngineGtmBlackWhiteCorrectionEnGetConfig(H h, uint32_t *pEnable) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  // Neither the pointer nor the state is tested at this level: pEnable goes to the module as it
  // came, and the module's code is returned.
  const RESULT rc = AGtmBwCorEnGetConfig(handleOf<AGtmHandle_t>(h->modules.hAGtm), pEnable);
  return rc ? traced("%s: AGtmBwCorEnGetConfig Failed(%d)\n", __func__, rc) : exitOk(__func__);
}

// The tone curve: selection, shift bit (module 1..5) and the two curve records in the module's
// own order and width.
RESULT CamEngineGtmCurveSetConfig(H h, const CamEngineGtmCurveConfig_t *p) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  // A null record gives the same code as a null handle, unlike most calls here, which answer
  // RET_NULL_POINTER. CamEngineGtmCurveGetConfig does the same.
  if (!p) return RET_WRONG_HANDLE;
  AGtmHandle_t g = handleOf<AGtmHandle_t>(h->modules.hAGtm);
  const uint32_t select = camdev_word(p->gtmCurveSelect);
  if (select > 3) return RET_INVALID_PARM;
  // The selection goes down before the shift bit is looked at, so a record with a valid selection
  // and a shift bit of 5 is refused although the new selection has already been set in the module.
  if (const RESULT rc = AGtmSetCurveSelect(g, &select)) return traced("%s: AGtmSetCurveSelect failed[%d]\n", __func__, rc);
  if (camdev_word(p->shiftBit) > 4) return RET_INVALID_PARM;
  // The engine counts the shift from 0 and the module from 1: 0..4 becomes 1..5, so a 4 is sent as
  // 5. Both getters below take the 1 off again.
  const uint32_t shift = camdev_word(p->shiftBit) + 1;
  // Both records are filled by position, so the order of the values must follow the member order
  // of the lower types. In the second one the slope comes before the knee position.
  const AGtmPwlConfig_t pwl{p->pwlMinLog, p->pwlMaxLog, p->pwlKneeXLog, p->pwlKneeYLog};
  const AGtmLogCmpressConfig_t log{p->logKneeSlope, p->logKneeXLog};
  // All curve kinds are sent down on each call, whichever one is selected, so the record must hold
  // sensible values for the unselected kinds too.
  if (const RESULT rc = AGtmCurveSetConfig(g, &shift, &pwl, &log, p->userCurve))
    return traced("%s: AGtmCurveSetConfig failed[%d]\n", __func__, rc);
  return exitOk(__func__);
}

RESULT CamEngineGtmCurveGetConfig(H h, CamEngineGtmCurveConfig_t *p) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_WRONG_HANDLE;
  AGtmHandle_t g = handleOf<AGtmHandle_t>(h->modules.hAGtm);
  uint32_t select = 0, shift = 0;
  if (const RESULT rc = AGtmGetCurveSelect(g, &select)) return traced("%s: AGtmGetCurveSelect failed[%d]\n", __func__, rc);
  // A selection above 3 stops the call before the curve is read, and the caller's record stays as
  // it was.
  if (select > 3) return RET_INVALID_PARM;
  AGtmPwlConfig_t pwl{};
  AGtmLogCmpressConfig_t log{};
  // The module writes the user curve straight into this copy. Should the call fail halfway, the
  // caller's record is still whole.
  CamEngineGtmCurveConfig_t out = *p;
  if (const RESULT rc = AGtmCurveGetConfig(g, &shift, &pwl, &log, out.userCurve))
    return traced("%s: AGtmCurveGetConfig failed[%d]\n", __func__, rc);
  out.gtmCurveSelect = static_cast<CamDeviceGtmCurveSelect_t>(select);
  // Module shifts 1..5 become 0..4, and anything else is reported as 5: a 3 gives 2, a 0 or a 9
  // gives 5. The setter accepts at most 4, so a record read with 5 is refused if it is sent back
  // unchanged.
  out.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(shift >= 1 && shift <= 5 ? shift - 1 : 5);
  out.pwlMinLog = pwl.pwlMinLog;
  out.pwlMaxLog = pwl.pwlMaxLog;
  out.pwlKneeXLog = pwl.pwlKneeXLog;
  out.pwlKneeYLog = pwl.pwlKneeYLog;
  out.logKneeXLog = static_cast<float>(log.logKneeXLog);
  out.logKneeSlope = static_cast<float>(log.logKneeSlope);
  *p = out;
  return exitOk(__func__);
}

// The status's inner steps, exported as calls of their own.
RESULT CamEngineGtmGetCurrentPara(H h, uint32_t *pRunning, uint32_t *pMode, AGtmStatus_t *pStatus) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pRunning || !pMode || !pStatus) return RET_NULL_POINTER;
  uint32_t mode = 0;
  // pRunning and pStatus go straight to the module call, so both may be filled even when the mode
  // test below ends in RET_FAILURE. Only the mode passes through a local.
  if (const RESULT rc = AGtmGetStatus(handleOf<AGtmHandle_t>(h->modules.hAGtm), pRunning, &mode, pStatus))
    return traced("%s CamEngineGtmGetStatus failed:%d\n", __func__, rc);
  if (!mode12(mode)) {
    *pMode = 0;
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s wrong gtmMode:%d\n", __func__, mode);
    return RET_FAILURE;
  }
  *pMode = mode;
  return RET_SUCCESS;
}

// Writes one member, gtmCurveSelect, and leaves the rest of the record alone, so several of these
// steps can fill one record in turn.
RESULT CamEngineGtmCurveGetCurrentCurveSelect(H h, CamEngineGtmCurveConfig_t *pCurve) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_NULL_POINTER;
  uint32_t select = 0;
  if (const RESULT rc = AGtmGetCurveSelect(handleOf<AGtmHandle_t>(h->modules.hAGtm), &select))
    return traced("%s: AGtmGetCurveSelect failed[%d]\n", __func__, rc);
  if (select > 3) return RET_INVALID_PARM;
  pCurve->gtmCurveSelect = static_cast<CamDeviceGtmCurveSelect_t>(select);
  return RET_SUCCESS;
}

RESULT CamEngineGtmCurveGetCurrentShiftBit(H h, CamEngineGtmCurveConfig_t *pCurve) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_NULL_POINTER;
  uint32_t shift = 0;
  if (const RESULT rc = AGtmGetLinearShiftBit(handleOf<AGtmHandle_t>(h->modules.hAGtm), &shift))
    return traced("%s: set AGtmGetLinearShiftBit failed[%d]\n", __func__, rc);
  // Stricter than CamEngineGtmCurveGetConfig: a shift outside 1..5 is an error here and shiftBit
  // is not written, where that call reports 5 and succeeds.
  if (shift < 1 || shift > 5) return RET_INVALID_PARM;
  pCurve->shiftBit = static_cast<CamDeviceLinearShiftBit_t>(shift - 1);
  return RET_SUCCESS;
}

// The curve the hardware holds: only the fields of the selected kind are written.
RESULT CamEngineGtmCurveGetCurrentConfig(H h, CamEngineGtmCurveConfig_t *pCurve) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pCurve) return RET_NULL_POINTER;
  AGtmHandle_t g = handleOf<AGtmHandle_t>(h->modules.hAGtm);
  uint32_t mode = 0;
  // Goes through the GetMode row of the tuning table, which carries the kRun rule, so this call
  // depends on a running engine although no state check stands here.
  if (const RESULT rc = CamEngineGtmGetMode(h, &mode))
    return traced("%s: set CamEngineGtmGetMode failed[%d]\n", __func__, rc);
  // The selection is written in every mode, the automatic one included, and the branches below
  // read it back from the caller's record.
  if (const RESULT rc = CamEngineGtmCurveGetCurrentCurveSelect(h, pCurve))
    return traced("%s: set CamEngineGtmCurveGetCurrentCurveSelect failed[%d]\n", __func__, rc);
  const uint32_t select = camdev_word(pCurve->gtmCurveSelect);
  // In automatic mode the user curve is read whatever the selection says; in manual mode only
  // selection 3 leads here. The module call sits inside traced, so its text is printed only on
  // failure and success returns at once.
  if (mode == AUTO_MODE || select == 3)
    return traced("%s: set AGtmGetUserCurve failed[%d]\n", __func__, AGtmGetUserCurve(g, pCurve->userCurve));
  if (select == 0)
    return traced("%s: set CamEngineGtmCurveGetCurrentShiftBit failed[%d]\n", __func__,
                  CamEngineGtmCurveGetCurrentShiftBit(h, pCurve));
  // The piecewise linear curve is read into a local, so the four members change together or not at
  // all.
  if (select == 1) {
    AGtmPwlConfig_t pwl{};
    if (const RESULT rc = AGtmGetPiceWiseLinear(g, &pwl))
      return traced("%s: set AGtmGetPiceWiseLinear failed[%d]\n", __func__, rc);
    pCurve->pwlMinLog = pwl.pwlMinLog;
    pCurve->pwlMaxLog = pwl.pwlMaxLog;
    pCurve->pwlKneeXLog = pwl.pwlKneeXLog;
    pCurve->pwlKneeYLog = pwl.pwlKneeYLog;
    return RET_SUCCESS;
  }
  // Only selection 2 is left: 0, 1 and 3 have returned above, and anything higher was refused when
  // the selection was read.
  AGtmLogCmpressConfig_t log{};
  if (const RESULT rc = AGtmGetLogCmpressConfig(g, &log))
    return traced("%s: set AGtmGetLogCmpressConfig failed[%d]\n", __func__, rc);
  pCurve->logKneeXLog = static_cast<float>(log.logKneeXLog);
  pCurve->logKneeSlope = static_cast<float>(log.logKneeSlope);
  return RET_SUCCESS;
}

// Puts the whole tone mapping status together from the two inner steps: the module's parameters
// first, then the curve. pRunning and pMode are written by the first step and stay written if a
// later one fails.
RESULT CamEngineGtmGetStatus(H h, uint32_t *pRunning, uint32_t *pMode, CamEngineGtmStatus_t *pStatus) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pRunning || !pMode || !pStatus) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  AGtmStatus_t s{};
  if (const RESULT rc = CamEngineGtmGetCurrentPara(h, pRunning, pMode, &s))
    return traced("%s CamEngineGtmGetCurrentPara failed:%d\n", __func__, rc);
  // With the block off the mode is reported and pStatus is left unwritten.
  if (*pRunning == 0) return RET_SUCCESS;
  CamEngineGtmStatus_t out = *pStatus;
  out.bwCorrectEnable = static_cast<bool_t>(s.bwCorEnabled);
  out.colorWeightCfg = s.colorWeight;
  // The correction mode is tested before its record is accepted. Since everything so far went into
  // the copy, a mode of 3 gives RET_INVALID_PARM with the caller's record intact.
  if (camdev_word(s.bwCor.bwcorMode) > 2) return RET_INVALID_PARM;
  out.blackWhiteCorrectionCfg = s.bwCor;
  // The curve step fills only the members of the active kind. The other curve members keep what
  // the caller's record held on entry, because the copy was taken from it.
  if (const RESULT rc = CamEngineGtmCurveGetCurrentConfig(h, &out.curveCfg))
    return traced("%s CamEngineGtmCurveGetCurrentConfig failed:%d\n", __func__, rc);
  *pStatus = out;
  return exitOk(__func__);
}

// ---- colour correction: the instance index in its traces, the calibration store on enable ----
RESULT CamEngineCcmEnable(H h) {
  if (!h) return RET_WRONG_HANDLE;
  // The store handle is needed as a second argument, so enabling cannot be a row of the simple
  // table, while CcmDisable is one. As with that row's kNone, the running state is not asked for.
  const RESULT rc = ACcmEnable(handleOf<ACcmHandle_t>(h->modules.hACcm),
                               static_cast<CamCalibDbHandle_t>(h->hCamCalibDb.load(std::memory_order_acquire)));
  if (rc) trace(0, CAM_ENGINE_TUNING_ERROR, "Index:%d, %s ACcmEnable failed:%d\n", h->instanceId, __func__, rc);
  return rc;
}

// Takes the mode through a pointer where the table's setters take it by value, hence the separate
// function.
RESULT CamEngineCcmSetMode(H h, const uint32_t *pMode) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pMode) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  // The state has been tested by now, so a wrong mode is answered with RET_WRONG_CONFIG only on a
  // running engine.
  if (!mode12(*pMode)) {
    trace(0, CAM_ENGINE_TUNING_ERROR, "Index:%d, %s wrong mode:%d\n", h->instanceId, __func__, *pMode);
    return RET_WRONG_CONFIG;
  }
  const RESULT rc = ACcmSetMode(handleOf<ACcmHandle_t>(h->modules.hACcm), *pMode);
  if (rc) trace(0, CAM_ENGINE_TUNING_ERROR, "Index:%d, %s ACcmSetMode failed: %d\n", h->instanceId, __func__, rc);
  return rc;
}

RESULT CamEngineCcmGetMode(H h, uint32_t *pMode) {
  // Only the reading half of a mode row is filled; the setter above has another signature, so the
  // pair could not come from the mode table.
  static constexpr ModeRow row{CE_ROW_(CCM, CcmGetMode, kGetMode, kRun, CE_MOD(hACcm), ACcmGetMode), nullptr,
                               lowerOut<ACcmGetMode>, "%s wrong mode:%d\n", BadMode::kKeep15, nullptr};
  return runGetMode(row, h, pMode);
}

// ---- black level: the bit width kept in the engine, the status with the sensor handle ----
RESULT CamEngineBlsSetBitWidth(H h, uint8_t bitWidth) {
  if (!h) return RET_WRONG_HANDLE;
  // Zero is the only width refused; there is no upper limit at this level.
  if (bitWidth == 0) return RET_INVALID_PARM;
  // The value is only stored in the engine. The module learns of it with the next BlsSetConfig,
  // when blsSet copies it into the lower record.
  h->blsBitWidth = bitWidth;
  return RET_SUCCESS;
}

// Returns the engine's stored width, which may be newer than the one the module last received.
RESULT CamEngineBlsGetBitWidth(H h, uint8_t *pBitWidth) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pBitWidth) return RET_NULL_POINTER;
  *pBitWidth = h->blsBitWidth;
  return RET_SUCCESS;
}

RESULT CamEngineBlsGetStatus(H h, uint32_t *pRunning, uint32_t *pMode, CamEngineBlsConfig_t *pConfig) {
  trace(0, CAM_ENGINE_TUNING_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pRunning || !pMode || !pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  ABlsConfig_t cfg{};
  // The sensor handle is put into the record before the query, so the module gets it along with
  // the otherwise zeroed record.
  cfg.hSensor = static_cast<IsiSensorHandle_t>(h->hSensor.load(std::memory_order_relaxed));
  uint32_t mode = 0;
  // Returns the module's code without a trace; pMode and pConfig are still unwritten at this
  // point.
  if (const RESULT rc = ABlsGetStatus(handleOf<ABlsHandle_t>(h->modules.hABls), pRunning, &mode, &cfg)) return rc;
  if (!mode12(mode)) {
    *pMode = 0;
    trace(0, CAM_ENGINE_TUNING_ERROR, "%s wrong blsMode:%d\n", __func__, mode);
    return RET_FAILURE;
  }
  *pMode = mode;
  // The mode is reported for a stopped block as well, but its configuration is not.
  if (*pRunning == 0) return RET_SUCCESS;
  // The map holds the single member bls, so the sensor handle in the local record does not reach
  // the caller.
  walk(kBls, &cfg, pConfig, false);
  return exitOk(__func__);
}

}  // extern "C"

// ---- the group's registry ----
namespace cam_engine::calls {
namespace {
// Registry entries give each call one common signature of a handle and three untyped pointers. The
// lambda captures nothing and so can be stored as a plain function pointer. A simple call has no
// record, so its null code and its size are 0 and the three pointers are ignored.
#define CE_SIMPLE_ENTRY_(block, Name, L, handle, rule)                                                     \
  {"CamEngine" #Name, ISP_BLOCK_##block, Op::kSimple, Rule::rule, 0, NullAt::kBefore, 0,                     \
   [](H h, void *, void *, void *) { return CamEngine##Name(h); }},
// One table line gives two entries. The 4 is the size of the uint32_t mode. The setter takes its
// mode by value, so a null pointer turns into mode 0 and there is no null code; the getter passes
// the pointer on and names 9 for a null.
#define CE_MODE_ENTRY_(block, P, S, G, handle, wrong, bad)                                                 \
  {"CamEngine" #P "SetMode", ISP_BLOCK_##block, Op::kSetMode, Rule::kRun, 0, NullAt::kBefore, 4,              \
   [](H h, void *a, void *, void *) { return CamEngine##P##SetMode(h, a ? *static_cast<uint32_t *>(a) : 0); }}, \
      {"CamEngine" #P "GetMode", ISP_BLOCK_##block, Op::kGetMode, Rule::kRun, 9, NullAt::kBefore, 4,         \
       [](H h, void *a, void *, void *) { return CamEngine##P##GetMode(h, static_cast<uint32_t *>(a)); }},
// sizeof(E) tells the registry's user how large a buffer the first pointer must lead to; the cast
// itself checks nothing.
#define CE_CONFIG_ENTRY_(op, Record, block, Name, E, rule, code, at)                                    \
  {"CamEngine" #Name, ISP_BLOCK_##block, Op::op, Rule::rule, code, NullAt::at, sizeof(E),                  \
   [](H h, void *a, void *, void *) { return CamEngine##Name(h, static_cast<Record *>(a)); }},
// The Set form casts to a const record and so keeps the promise of the exported function not to
// change the caller's data.
#define CE_SET_ENTRY_(block, Name, E, M, L, handle, rule, code, at, map, hook) \
  CE_CONFIG_ENTRY_(kSet, const E, block, Name, E, rule, code, at)
// The Get form needs a writable record, which is its only difference from the Set form besides the
// operation.
#define CE_GET_ENTRY_(block, Name, E, M, L, handle, rule, code, at, map, hook) \
  CE_CONFIG_ENTRY_(kGet, E, block, Name, E, rule, code, at)
// The three pointers are, in order, the enable flag, the mode and the record. The size describes
// only the third; the first two must each lead to a uint32_t.
#define CE_STATUS_ENTRY_(block, Name, E, M, L, handle, rule, code, testMode, map, wrong, bad)              \
  {"CamEngine" #Name, ISP_BLOCK_##block, Op::kStatus, Rule::rule, code, NullAt::kBefore, sizeof(E),          \
   [](H h, void *a, void *b, void *c) {                                                                    \
     return CamEngine##Name(h, static_cast<uint32_t *>(a), static_cast<uint32_t *>(b), static_cast<E *>(c)); \
   }},
// The tables can stand next to each other without separators because each entry macro ends in a
// comma. Only table calls are listed: those written out by hand, such as CamEngineLscEnable or
// CamEngineBlsGetStatus, are not in this array.
const Entry kEntries[] = {
    CE_TUNING_SIMPLE(CE_SIMPLE_ENTRY_) CE_TUNING_MODE(CE_MODE_ENTRY_) CE_TUNING_SET(CE_SET_ENTRY_)
        CE_TUNING_GET(CE_GET_ENTRY_) CE_TUNING_STATUS(CE_STATUS_ENTRY_)};
}  // namespace

// Hands out a pointer to the static array and its length, counted at compile time. The array lives
// as long as the program, so the result may be kept and must not be freed.
Entries tuningEntries() { return {kEntries, sizeof kEntries / sizeof kEntries[0]}; }

}  // namespace cam_engine::calls
