// One descriptor per block, the Parts' C names as one-line entry points over the generic
// steps, and the bring-up's per-block Reset, Enable and Disable table.
#include "cam_device_defaults.h"
#include "cam_device_module.h"
#include "cam_device_module_api.h"
#include "cam_device_module_ops.h"
#include "oslayer.h"

namespace camdev::module {
namespace {

#define CAMDEV_SET_GET_(Fn) #Fn "SetConfig", #Fn "GetConfig"

/* ---- 2D noise reduction ---- */
using Dnr = CamDevice2DnrConfig_t;
// Each row pairs a public offset with an engine offset, and field() rejects a pair whose member
// sizes differ at compile time. Only the size is compared, so a row that names the wrong member of
// equal size still builds and sends the value to the wrong place.
constexpr Field k2DnrMain[] = {
    CAMDEV_FIELD(Dnr, manualCfg.pregammaStrength, CamEngine2DnrConfig_t, pregammaStrength),
    CAMDEV_FIELD(Dnr, manualCfg.strength, CamEngine2DnrConfig_t, strength),
    CAMDEV_FIELD(Dnr, manualCfg.sigma, CamEngine2DnrConfig_t, sigma),
    CAMDEV_FIELD(Dnr, manualCfg.sigmaRange, CamEngine2DnrConfig_t, sigmaRange),
    CAMDEV_FIELD(Dnr, manualCfg.sigmaOffset, CamEngine2DnrConfig_t, sigmaOffset)};
// The curve is an engine record of its own, so the public curve member lands at engine offset 0 in
// one piece. CAMDEV_WHOLE compares total sizes and not member order, so a member moved on one side
// has to be moved on the other as well.
constexpr Field k2DnrCurve[] = {CAMDEV_WHOLE(Dnr, manualCfg.curveCfg, CamEngine2DnrCurveConfig_t)};
constexpr Field k2DnrAuto[] = {
    CAMDEV_FIELD(Dnr, autoCfg.autoLevel, CamEngine2DnrAutoConfig_t, autoLevel),
    CAMDEV_FIELD(Dnr, autoCfg.gain, CamEngine2DnrAutoConfig_t, gain),
    CAMDEV_FIELD(Dnr, autoCfg.sigma, CamEngine2DnrAutoConfig_t, sigma),
    CAMDEV_FIELD(Dnr, autoCfg.strength, CamEngine2DnrAutoConfig_t, strength),
    CAMDEV_FIELD(Dnr, autoCfg.lumaCurveX, CamEngine2DnrAutoConfig_t, lumaCurveX),
    CAMDEV_FIELD(Dnr, autoCfg.lumaCurveY, CamEngine2DnrAutoConfig_t, lumaCurveY)};
// One manual part spread over two engine records, listed as the main values first and the curve
// second. Each record is converted on its own, with its own size and map, so a curve row must not
// be added to k2DnrMain.
constexpr EngineRecord k2DnrManualRecs[] = {
    CAMDEV_RECORD(CamEngine2DnrSetConfig, CamEngine2DnrGetConfig, false, k2DnrMain),
    CAMDEV_RECORD(CamEngine2DnrCurveSetConfig, CamEngine2DnrCurveGetConfig, false, k2DnrCurve)};
constexpr EngineRecord k2DnrAutoRecs[] = {
    CAMDEV_RECORD(CamEngine2DnrSetAutoConfig, CamEngine2DnrGetAutoConfig, true, k2DnrAuto)};
using DnrSt = CamDevice2DnrStatus_t;
constexpr Field k2DnrStatusFlags[] = {CAMDEV_FIELD(DnrSt, lumaEnable, CamEngine2DnrStatus_t, lumaEnable)};
// The engine reports the applied values in one flat record, so the curve arrives here as two
// separate rows, unlike in the configuration, where it crosses as a whole record of its own.
constexpr Field k2DnrStatusValues[] = {
    CAMDEV_FIELD(DnrSt, currentCfg.pregammaStrength, CamEngine2DnrStatus_t, pregammaStrength),
    CAMDEV_FIELD(DnrSt, currentCfg.strength, CamEngine2DnrStatus_t, strength),
    CAMDEV_FIELD(DnrSt, currentCfg.sigma, CamEngine2DnrStatus_t, sigma),
    CAMDEV_FIELD(DnrSt, currentCfg.sigmaRange, CamEngine2DnrStatus_t, sigmaRange),
    CAMDEV_FIELD(DnrSt, currentCfg.sigmaOffset, CamEngine2DnrStatus_t, sigmaOffset),
    CAMDEV_FIELD(DnrSt, currentCfg.curveCfg.lumaCurveX, CamEngine2DnrStatus_t, lumaCurveX),
    CAMDEV_FIELD(DnrSt, currentCfg.curveCfg.lumaCurveY, CamEngine2DnrStatus_t, lumaCurveY)};
// The luma entry points select this row by the literal index 0, so a new sub-block switch belongs
// after it, with subCount in the descriptor raised to match.
constexpr SubSwitch k2DnrSubs[] = {
    {"CamEngine2DnrLumaEnable", "CamEngine2DnrLumaDisable", CamEngine2DnrLumaEnable, CamEngine2DnrLumaDisable}};
// The initialiser is positional and follows the member order of Descriptor. Enable and disable
// share one function type, as do their name strings, so swapping two of them compiles; keep each
// trace name in step with the call beside it. Members after subCount keep their defaults here:
// mode read before the parts, no lock, no status checks and no guard.
constexpr Descriptor k2Dnr = {
    ISP_BLOCK_2DNR, "%s: unsupport 2dnr mode (%d)\n", "KvoCamDevice2DnrSetConfig",
    static_cast<int32_t>(offsetof(Dnr, configMode)), "CamEngine2DnrSetMode", "CamEngine2DnrGetMode",
    CamEngine2DnrSetMode, CamEngine2DnrGetMode,
    {"CamDevice2DnrManualSetConfig", "CamDevice2DnrManualGetConfig", k2DnrManualRecs, countOf(k2DnrManualRecs)},
    {"CamDevice2DnrAutoSetConfig", "CamDevice2DnrAutoGetConfig", k2DnrAutoRecs, countOf(k2DnrAutoRecs)},
    nullptr, 0, "CamEngine2DnrGetStatus", statusOf<CamEngine2DnrGetStatus>,
    static_cast<uint16_t>(offsetof(DnrSt, currentMode)), sizeof(CamEngine2DnrStatus_t), false, k2DnrStatusFlags,
    countOf(k2DnrStatusFlags), k2DnrStatusValues, countOf(k2DnrStatusValues), "CamEngine2DnrEnable",
    "CamEngine2DnrDisable", CamEngine2DnrEnable, CamEngine2DnrDisable, k2DnrSubs, 1};

/* ---- Digital gain: manual only ---- */
constexpr Field kDgMain[] = {CAMDEV_WHOLE(CamDeviceDgConfig_t, manualCfg, CamEngineDgConfig_t)};
constexpr Field kDgStatusValues[] = {CAMDEV_WHOLE(CamDeviceDgStatus_t, currentCfg, CamEngineDgConfig_t)};
constexpr EngineRecord kDgRecs[] = {CAMDEV_RECORD(CamEngineDgSetConfig, CamEngineDgGetConfig, false, kDgMain)};
// kNoMode goes with four null mode entries, because there is no mode member to read or write. The
// auto part has zero records, so a loop over its records does nothing, and its null names and null
// record pointer are not reached that way. The status adapter reports mode 1, since the engine's
// status call delivers none.
constexpr Descriptor kDg = {ISP_BLOCK_DG, "%s: unsupport dg mode (%d)\n", "KvoCamDeviceDgSetConfig", kNoMode,
                            nullptr, nullptr, nullptr, nullptr,
                            {"KvoCamDeviceDgSetConfig", "KvoCamDeviceDgGetConfig", kDgRecs, 1}, {nullptr, nullptr, nullptr, 0},
                            nullptr, 0, "CamEngineDgGetStatus", statusNoModeOf<CamEngineDgGetStatus>,
                            static_cast<uint16_t>(offsetof(CamDeviceDgStatus_t, currentMode)),
                            sizeof(CamEngineDgConfig_t), false, nullptr, 0, kDgStatusValues, 1, "CamEngineDgEnable",
                            "CamEngineDgDisable", CamEngineDgEnable, CamEngineDgDisable, nullptr, 0};

/* ---- Defect pixel cluster correction: mode, manual part (a heap record), auto part ---- */
using Dpcc = CamDeviceDpccConfig_t;
constexpr Field kDpccMain[] = {CAMDEV_WHOLE(Dpcc, manualCfg, CamEngineDpccConfig_t)};
// A single byte crosses, to engine offset 0. The row calls field() directly because the engine
// side is a bare byte with no member to name. Both sizes are written by hand, so a change of the
// member's type has to be repeated here.
constexpr Field kDpccAuto[] = {
    field(offsetof(Dpcc, autoCfg.autoModeSelect), 0, sizeof(uint8_t), sizeof(uint8_t))};
constexpr Field kDpccStatusValues[] = {CAMDEV_WHOLE(CamDeviceDpccStatus_t, currentCfg, CamEngineDpccConfig_t)};
// The true selects a heap record. The manual record is 8252 bytes, far beyond the 1024 that the
// stack buffer holds, and for the same reason the descriptor sets its status heap flag.
constexpr EngineRecord kDpccManualRecs[] = {
    CAMDEV_RECORD(CamEngineDpccSetConfig, CamEngineDpccGetConfig, true, kDpccMain)};
constexpr EngineRecord kDpccAutoRecs[] = {
    CAMDEV_RECORD(CamEngineDpccSetAutoConfig, CamEngineDpccGetAutoConfig, false, kDpccAuto)};
constexpr Descriptor kDpcc = {
    ISP_BLOCK_DPCC, "%s: unsupport dpcc mode (%d)\n", "KvoCamDeviceDpccSetConfig",
    static_cast<int32_t>(offsetof(Dpcc, configMode)), "CamEngineDpccSetMode", "CamEngineDpccGetMode",
    CamEngineDpccSetMode, CamEngineDpccGetMode,
    {"CamDeviceDpccManualSetConfig", "CamDeviceDpccManualGetConfig", kDpccManualRecs, 1},
    {"CamDeviceDpccAutoSetConfig", "CamDeviceDpccAutoGetConfig", kDpccAutoRecs, 1}, nullptr, 0,
    "CamEngineDpccGetStatus", statusOf<CamEngineDpccGetStatus>,
    static_cast<uint16_t>(offsetof(CamDeviceDpccStatus_t, currentMode)), sizeof(CamEngineDpccConfig_t), true,
    nullptr, 0, kDpccStatusValues, 1, "CamEngineDpccEnable", "CamEngineDpccDisable", CamEngineDpccEnable,
    CamEngineDpccDisable, nullptr, 0};

/* ---- Green equilibration: the threshold as one value, the auto record on the stack ---- */
using Ge = CamDeviceGeConfig_t;
// The engine side is a plain float and not a struct, which is why the offset is 0 and no engine
// member appears. The 4 bytes are stated on both sides by hand and do not follow the declared type
// of the threshold.
constexpr Field kGeMain[] = {field(offsetof(Ge, manualCfg.threshold), 0, sizeof(float), sizeof(float))};
constexpr Field kGeAuto[] = {CAMDEV_WHOLE(Ge, autoCfg, CamEngineGeAutoConfig_t)};
constexpr Field kGeStatusValues[] = {
    field(offsetof(CamDeviceGeStatus_t, currentCfg.threshold), 0, sizeof(float), sizeof(float))};
constexpr EngineRecord kGeManualRecs[] = {CAMDEV_RECORD(CamEngineGeSetConfig, CamEngineGeGetConfig, false, kGeMain)};
constexpr EngineRecord kGeAutoRecs[] = {
    CAMDEV_RECORD(CamEngineGeSetAutoConfig, CamEngineGeGetAutoConfig, false, kGeAuto)};
// This configuration calls its mode member mode, where 2DNR, DPCC, LSC and CCM use configMode. The
// status record is the lone threshold, 4 bytes, so it goes through the stack buffer.
constexpr Descriptor kGe = {
    ISP_BLOCK_GE, "%s: unsupport ge mode (%d)\n", "KvoCamDeviceGeSetConfig",
    static_cast<int32_t>(offsetof(Ge, mode)), "CamEngineGeSetMode", "CamEngineGeGetMode", CamEngineGeSetMode,
    CamEngineGeGetMode, {"CamDeviceGeManualSetConfig", "CamDeviceGeManualGetConfig", kGeManualRecs, 1},
    {"CamDeviceGeAutoSetConfig", "CamDeviceGeAutoGetConfig", kGeAutoRecs, 1}, nullptr, 0, "CamEngineGeGetStatus",
    statusOf<CamEngineGeGetStatus>, static_cast<uint16_t>(offsetof(CamDeviceGeStatus_t, currentMode)),
    sizeof(float), false, nullptr, 0, kGeStatusValues, 1, "CamEngineGeEnable", "CamEngineGeDisable",
    CamEngineGeEnable, CamEngineGeDisable, nullptr, 0};

/* ---- Lens shading: the grid through a heap record, the interpolation mode refused first ---- */
using Lsc = CamDeviceLscConfig_t;
constexpr Field kLscMain[] = {CAMDEV_WHOLE(Lsc, manualCfg, CamEngineLscConfig_t)};
constexpr Field kLscAuto[] = {CAMDEV_WHOLE(Lsc, autoCfg, CamEngineLscAutoConfig_t)};
constexpr Field kLscStatusValues[] = {CAMDEV_WHOLE(CamDeviceLscStatus_t, currentCfg, CamEngineLscConfig_t)};
constexpr EngineRecord kLscManualRecs[] = {CAMDEV_RECORD(CamEngineLscSetConfig, CamEngineLscGetConfig, true, kLscMain)};
constexpr EngineRecord kLscAutoRecs[] = {
    CAMDEV_RECORD(CamEngineLscSetAutoConfig, CamEngineLscGetAutoConfig, true, kLscAuto)};
// With no accepted mask the limit decides: values from 0 up to CAMDEV_LSC_INTER_MAX - 1 pass, and
// CAMDEV_LSC_INTER_MAX itself is refused. The message is left null, which selects the generic
// text, and the result stays RET_WRONG_CONFIG. The check reads a 4-byte word at this offset in the
// public record.
constexpr EnumCheck kLscChecks[] = {{static_cast<uint16_t>(offsetof(Lsc, autoCfg.interMode)), CAMDEV_LSC_INTER_MAX}};
// The status record has the same type as the manual record, 8808 bytes, so its heap flag is set
// too. The 1 after kLscChecks is the check count; a further check takes effect only when that
// count is raised.
constexpr Descriptor kLsc = {
    ISP_BLOCK_LSC, "%s: unsupport lsc mode (%d)\n", "KvoCamDeviceLscSetConfig",
    static_cast<int32_t>(offsetof(Lsc, configMode)), "CamEngineLscSetMode", "CamEngineLscGetMode",
    CamEngineLscSetMode, CamEngineLscGetMode,
    {"CamDeviceLscManualSetConfig", "CamDeviceLscManualGetConfig", kLscManualRecs, 1},
    {"CamDeviceLscAutoSetConfig", "CamDeviceLscAutoGetConfig", kLscAutoRecs, 1}, kLscChecks, 1,
    "CamEngineLscGetStatus", statusOf<CamEngineLscGetStatus>,
    static_cast<uint16_t>(offsetof(CamDeviceLscStatus_t, currentMode)), sizeof(CamEngineLscConfig_t), true,
    nullptr, 0, kLscStatusValues, 1, "CamEngineLscEnable", "CamEngineLscDisable", CamEngineLscEnable,
    CamEngineLscDisable, nullptr, 0};

/* ---- Colour correction: auto part first, mode last, both parts on the stack ---- */
using Ccm = CamDeviceCcmConfig_t;
constexpr Field kCcmMain[] = {CAMDEV_WHOLE(Ccm, manualCfg, CamEngineCcmConfig_t)};
constexpr Field kCcmAuto[] = {CAMDEV_WHOLE(Ccm, autoCfg, CamEngineCcmAutoConfig_t)};
constexpr Field kCcmStatusValues[] = {CAMDEV_WHOLE(CamDeviceCcmStatus_t, currentCfg, CamEngineCcmConfig_t)};
constexpr EngineRecord kCcmManualRecs[] = {
    CAMDEV_RECORD(CamEngineCcmSetConfig, CamEngineCcmGetConfig, false, kCcmMain)};
constexpr EngineRecord kCcmAutoRecs[] = {
    CAMDEV_RECORD(CamEngineCcmSetAutoConfig, CamEngineCcmGetAutoConfig, false, kCcmAuto)};
// The engine takes the mode word by pointer.
constexpr ModeSetCall kCcmSetMode = [](CamEngineHandle_t e, uint32_t m) { return CamEngineCcmSetMode(e, &m); };
// The mode setter is the kCcmSetMode adapter, because ModeSetCall passes the mode by value; the
// address it hands on is that of its own parameter and is valid only during the call. The closing
// true is modeLast, which moves the mode read in GetConfig behind both parts.
constexpr Descriptor kCcm = {
    ISP_BLOCK_CCM, "%s: unsupport lsc mode (%d)\n", "KvoCamDeviceCcmSetConfig",
    static_cast<int32_t>(offsetof(Ccm, configMode)), "CamEngineCcmSetMode", "CamEngineCcmGetMode", kCcmSetMode,
    CamEngineCcmGetMode, {"CamDeviceCcmManualSetConfig", "CamDeviceCcmManualGetConfig", kCcmManualRecs, 1},
    {"CamDeviceCcmAutoSetConfig", "CamDeviceCcmAutoGetConfig", kCcmAutoRecs, 1}, nullptr, 0,
    "CamEngineCcmGetStatus", statusOf<CamEngineCcmGetStatus>,
    static_cast<uint16_t>(offsetof(CamDeviceCcmStatus_t, currentMode)), sizeof(CamEngineCcmConfig_t), false,
    nullptr, 0, kCcmStatusValues, 1, "CamEngineCcmEnable", "CamEngineCcmDisable", CamEngineCcmEnable,
    CamEngineCcmDisable, nullptr, 0, true};

/* ---- Gamma correction: the engine keeps the curve first; every call but GetVersion and Reset
 * under the device's GC mutex ---- */
using Gc = CamDeviceGcConfig_t;
using GcSt = CamDeviceGcStatus_t;
// The members are placed one by one because the two sides order them differently. A whole-record
// copy would put the bytes of one member into another, so a new member needs its own row here and
// another in kGcStatusValues.
constexpr Field kGcMain[] = {CAMDEV_FIELD(Gc, manualCfg.curve, CamEngineGcConfig_t, curve),
                             CAMDEV_FIELD(Gc, manualCfg.standard, CamEngineGcConfig_t, standard),
                             CAMDEV_FIELD(Gc, manualCfg.standardVal, CamEngineGcConfig_t, standardVal),
                             CAMDEV_FIELD(Gc, manualCfg.userCurveX, CamEngineGcConfig_t, userCurveX),
                             CAMDEV_FIELD(Gc, manualCfg.curvePx, CamEngineGcConfig_t, curvePx)};
constexpr Field kGcAuto[] = {CAMDEV_WHOLE(Gc, autoCfg, CamEngineGcAutoConfig_t)};
constexpr Field kGcStatusValues[] = {CAMDEV_FIELD(GcSt, currentCfg.curve, CamEngineGcConfig_t, curve),
                                     CAMDEV_FIELD(GcSt, currentCfg.standard, CamEngineGcConfig_t, standard),
                                     CAMDEV_FIELD(GcSt, currentCfg.standardVal, CamEngineGcConfig_t, standardVal),
                                     CAMDEV_FIELD(GcSt, currentCfg.userCurveX, CamEngineGcConfig_t, userCurveX),
                                     CAMDEV_FIELD(GcSt, currentCfg.curvePx, CamEngineGcConfig_t, curvePx)};
// The record is flagged for the heap although its 396 bytes would fit the stack buffer. The status
// call uses the same record type on the stack, so the two flags are independent of each other.
constexpr EngineRecord kGcManualRecs[] = {CAMDEV_RECORD(CamEngineGcSetConfig, CamEngineGcGetConfig, true, kGcMain)};
constexpr EngineRecord kGcAutoRecs[] = {
    CAMDEV_RECORD(CamEngineGcSetAutoConfig, CamEngineGcGetAutoConfig, true, kGcAuto)};
// The false for modeLast is written out only to reach the next member, the lock. The lock is a
// pointer to a member of the context, so each device is serialised by its own mutex. Reset needs
// no lock of its own, because it applies its record through SetConfig, which uses this descriptor.
constexpr Descriptor kGc = {
    ISP_BLOCK_GC, "%s: unsupport gc mode (%d)\n", "KvoCamDeviceGcSetConfig",
    static_cast<int32_t>(offsetof(Gc, mode)), "CamEngineGcSetMode", "CamEngineGcGetMode", CamEngineGcSetMode,
    CamEngineGcGetMode, {"CamDeviceGcManualSetConfig", "CamDeviceGcManualGetConfig", kGcManualRecs, 1},
    {"CamDeviceGcAutoSetConfig", "CamDeviceGcAutoGetConfig", kGcAutoRecs, 1}, nullptr, 0, "CamEngineGcGetStatus",
    statusOf<CamEngineGcGetStatus>, static_cast<uint16_t>(offsetof(GcSt, currentMode)), sizeof(CamEngineGcConfig_t),
    false, nullptr, 0, kGcStatusValues, countOf(kGcStatusValues), "CamEngineGcEnable", "CamEngineGcDisable",
    CamEngineGcEnable, CamEngineGcDisable, nullptr, 0, false, &CamDeviceCtx_t::gcMutex};

/* ---- White balance gains: manual only ---- */
using Wb = CamDeviceWbConfig_t;
// Four floats, 16 bytes, copied as one block to engine offset 0. The order of the gains is
// therefore the same on both sides and nothing is rearranged.
constexpr Field kWbMain[] = {field(offsetof(Wb, manualCfg.gain), 0, sizeof(float[4]), sizeof(float[4]))};
constexpr Field kWbStatusValues[] = {
    field(offsetof(CamDeviceWbStatus_t, currentCfg.gain), 0, sizeof(float[4]), sizeof(float[4]))};
// The engine takes the gains through a plain pointer.
constexpr SetCall kWbSet = [](CamEngineHandle_t e, const void *p) {
  // setOf accepts only engine calls that take a pointer to const, so this adapter stands in for
  // it. The local copy gives the engine a writable array while the caller's const record stays
  // untouched; it lives only until the call returns.
  float g[4];
  memcpy(g, p, sizeof g);
  return CamEngineWbSetConfig(e, g);
};
// No copy is needed in this direction, because the destination is already writable and the engine
// fills it directly. It must have room for four floats, which the size in kWbRecs provides.
constexpr GetCall kWbGet = [](CamEngineHandle_t e, void *p) { return CamEngineWbGetConfig(e, static_cast<float *>(p)); };
// Written out by hand because CAMDEV_RECORD would wrap the set call in setOf and take the size
// from a const parameter. The size therefore has to be kept equal to the array that kWbSet copies.
constexpr EngineRecord kWbRecs[] = {
    {"CamEngineWbSetConfig", "CamEngineWbGetConfig", kWbSet, kWbGet, sizeof(float[4]), false, kWbMain, 1}};
constexpr Descriptor kWb = {ISP_BLOCK_WB, "%s: unsupport wb mode (%d)\n", "KvoCamDeviceWbSetConfig", kNoMode,
                            nullptr, nullptr, nullptr, nullptr,
                            {"KvoCamDeviceWbSetConfig", "KvoCamDeviceWbGetConfig", kWbRecs, 1},
                            {nullptr, nullptr, nullptr, 0}, nullptr, 0, "CamEngineWbGetStatus",
                            statusNoModeOf<CamEngineWbGetStatus>,
                            static_cast<uint16_t>(offsetof(CamDeviceWbStatus_t, currentMode)), sizeof(float[4]),
                            false, nullptr, 0, kWbStatusValues, 1, "CamEngineWbEnable", "CamEngineWbDisable",
                            CamEngineWbEnable, CamEngineWbDisable, nullptr, 0};

/* ---- Companding expand: the x steps cut to 8 bits, the use-out-y flag not carried ---- */
using Exp = CamDeviceExpandConfig_t;
using ExpSt = CamDeviceCpdStatus_t;
using CmpdRec = CamEngineCmpdExpandConfig_t;
// The public x steps are 32-bit words and the engine's are bytes, so the public array must be
// exactly four times as large or the row does not compile. Only the low 8 bits survive: 300
// (0x12C) reaches the engine as 44 (0x2C) and reads back as 44. Steps up to 255 come back
// unchanged.
constexpr Field kCpdMain[] = {CAMDEV_LOW8(Exp, expandCurveX, CmpdRec, expandCurvePx),
                              CAMDEV_FIELD(Exp, expandCurveY, CmpdRec, expandCurveY)};
constexpr Field kCpdStatusValues[] = {CAMDEV_LOW8(ExpSt, currentCfg.expandCurveX, CmpdRec, expandCurvePx),
                                      CAMDEV_FIELD(ExpSt, currentCfg.expandCurveY, CmpdRec, expandCurveY)};
// The engine takes the record through a plain pointer.
constexpr SetCall kCpdSet = [](CamEngineHandle_t e, const void *p) {
  // As with the white balance gains, the engine works on a local copy, so the const source record
  // cannot be changed through the plain pointer. The copy is 320 bytes, small enough for the
  // stack.
  CmpdRec k;
  memcpy(&k, p, sizeof k);
  return CamEngineCmpdExpandSetConfig(e, &k);
};
// Only the set call needs an adapter; the get call fits getOf as it is. The closing 2 is the row
// count of kCpdMain, given by hand, so a third row would stay unused until it is raised.
constexpr EngineRecord kCpdRecs[] = {{"CamEngineCmpdExpandSetConfig", "CamEngineCmpdExpandGetConfig", kCpdSet,
                                      getOf<CamEngineCmpdExpandGetConfig>, sizeof(CmpdRec), false, kCpdMain, 2}};
constexpr Descriptor kCpd = {ISP_BLOCK_CPD, "%s: unsupport cpd mode (%d)\n", "KvoCamDeviceCpdSetConfig", kNoMode,
                             nullptr, nullptr, nullptr, nullptr,
                             {"KvoCamDeviceCpdSetConfig", "KvoCamDeviceCpdGetConfig", kCpdRecs, 1},
                             {nullptr, nullptr, nullptr, 0}, nullptr, 0, "CamEngineCpdExpandGetStatus",
                             statusNoModeOf<CamEngineCpdExpandGetStatus>,
                             static_cast<uint16_t>(offsetof(ExpSt, currentMode)), sizeof(CmpdRec), false, nullptr,
                             0, kCpdStatusValues, 2, "CamEngineCmpdExpandEnable", "CamEngineCmpdExpandDisable",
                             CamEngineCmpdExpandEnable, CamEngineCmpdExpandDisable, nullptr, 0};

// The companding type must name the expand stage.
RESULT cpdType(const char *fn, CamDeviceHandle_t h, const void *p, uint32_t type) {
  // The handle is tested before the record, and both before the type, so a call with several wrong
  // arguments reports the first of them in that order. The two null cases return without a trace;
  // only a wrong type is logged.
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  if (type != CAMDEV_CPD_TYPE_EXPAND) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: Cpd invalid CpdType %d\n", fn, type);
    return RET_WRONG_CONFIG;
  }
  return RET_SUCCESS;
}

// The engine records whose sizes the module interface relies on.
static_assert(sizeof(CamEngineGeAutoConfig_t) == 164, "GE auto record");
// The manual grid can only go through the heap at this size, while the 172-byte auto record would
// also fit the stack and is on the heap by its own flag in kLscAutoRecs.
static_assert(sizeof(CamEngineLscConfig_t) == 8808 && sizeof(CamEngineLscAutoConfig_t) == 172, "LSC records");
// The two sizes explain the flags above: 396 bytes may use the stack buffer for the status,
// whereas the 2644-byte auto record exceeds 1024 and has to be a heap record.
static_assert(sizeof(CamEngineGcConfig_t) == 396 && sizeof(CamEngineGcAutoConfig_t) == 2644, "GC records");
static_assert(sizeof(CamEngineDpccConfig_t) == 8252, "DPCC manual record");
static_assert(sizeof(CamEngineCcmConfig_t) == 48 && sizeof(CamEngineCcmAutoConfig_t) == 168, "CCM records");
static_assert(sizeof(CamEngineDgConfig_t) == 16, "DG record");
static_assert(sizeof(CamEngineCmpdExpandConfig_t) == 320, "CPD expand record");
static_assert(sizeof(CamEngine2DnrCurveConfig_t) == 48, "2DNR curve record");

// Each descriptor is tested at compile time against the 1024-byte stack buffer, configuration
// records and status record alike. Were kGcAutoRecs flagged false, its 2644 bytes would stop the
// build here. A small record flagged for the heap passes. A descriptor added to this file should
// join the list, since nothing adds it by itself.
static_assert(stackRecordsFit(k2Dnr) && stackRecordsFit(kDg) && stackRecordsFit(kDpcc) && stackRecordsFit(kGe) &&
              stackRecordsFit(kLsc) && stackRecordsFit(kCcm) &&
              stackRecordsFit(kGc) && stackRecordsFit(kWb) &&
              stackRecordsFit(kCpd));

}  // namespace
}  // namespace camdev::module

using namespace camdev::module;
namespace dflt = camdev::defaults;

extern "C" {

// The macro expands to all seven entry points, and __func__ in each gives the traces the public
// function's own name. The unqualified k2Dnr is the descriptor and dflt::k2Dnr the default record;
// they share a name, so the qualifier matters.
CAMDEV_MODULE_ENTRIES_(2Dnr, k2Dnr, dflt::k2Dnr)
RESULT KvoCamDevice2DnrLumaEnable(CamDeviceHandle_t h) { return subSwitch(k2Dnr, 0, true, __func__, h); }
// The false picks the disable half of row 0 in k2DnrSubs; the enable call above uses the same row
// with true.
RESULT KvoCamDevice2DnrLumaDisable(CamDeviceHandle_t h) { return subSwitch(k2Dnr, 0, false, __func__, h); }
// The four blocks that start here get the generic Reset from a fixed default record. Lsc, Ccm and
// Wb take the calls without it, because their Resets further down draw on the loaded calibration.
CAMDEV_MODULE_ENTRIES_(Dg, kDg, dflt::kDg)
CAMDEV_MODULE_ENTRIES_(Dpcc, kDpcc, dflt::kDpcc)
CAMDEV_MODULE_ENTRIES_(Ge, kGe, dflt::kGe)
CAMDEV_MODULE_ENTRIES_(Gc, kGc, dflt::kGc)
CAMDEV_MODULE_CALLS_(Lsc, kLsc)
CAMDEV_MODULE_CALLS_(Ccm, kCcm)
CAMDEV_MODULE_CALLS_(Wb, kWb)

// Companding: set and get name the stage; the switches and status are the expand stage's.
RESULT KvoCamDeviceCpdSetConfig(CamDeviceHandle_t h, CamDeviceCpdType_t type, const CamDeviceExpandConfig_t *p) {
  // The type is settled before the generic step runs, so a wrong stage never reaches the engine.
  // The type itself is not passed on, because kCpd describes the expand stage alone.
  if (RESULT rc = cpdType(__func__, h, p, static_cast<uint32_t>(type)); rc != RET_SUCCESS) return rc;
  return setConfig(kCpd, __func__, h, p);
}
RESULT KvoCamDeviceCpdGetConfig(CamDeviceHandle_t h, CamDeviceCpdType_t type, CamDeviceExpandConfig_t *p) {
  if (RESULT rc = cpdType(__func__, h, p, static_cast<uint32_t>(type)); rc != RET_SUCCESS) return rc;
  return getConfig(kCpd, __func__, h, p);
}
// The switches take no type argument: they go straight to the expand stage, whose engine calls are
// the ones bound in kCpd.
RESULT KvoCamDeviceCpdExpandEnable(CamDeviceHandle_t h) { return enable(kCpd, __func__, h); }
RESULT KvoCamDeviceCpdExpandDisable(CamDeviceHandle_t h) { return disable(kCpd, __func__, h); }
RESULT KvoCamDeviceCpdExpandGetStatus(CamDeviceHandle_t h, CamDeviceCpdStatus_t *p) {
  return getStatus(kCpd, __func__, h, p);
}
RESULT KvoCamDeviceCpdGetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(kCpd, __func__, h, p); }
// The generic reset() expects a SetConfig with a handle and a record only. This one also takes a
// type, so the steps are written out here: handle check, apply the expand defaults, trace a
// failure and pass its result on.
RESULT KvoCamDeviceCpdReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (RESULT rc = KvoCamDeviceCpdSetConfig(h, CAMDEV_CPD_TYPE_EXPAND, &dflt::kCpd.expandCfg); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: KvoCamDeviceCpdSetConfig expand failed(%d)\n", __func__, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// The calibration's default colour-correction profile: null without a loaded calibration or
// when the store holds no profile of that name.
static RESULT defaultCcProfile(CamDeviceHandle_t h, const char *fn, const char *failText,
                               const CamCalibDbCcProfile_t **pp) {
  *pp = nullptr;
  // The context is used without a null test, so callers must have checked the handle already, as
  // both Resets below do.
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  // Success with *pp still null tells the caller to keep its built-in values; a missing
  // calibration is not an error for Ccm and Wb.
  if (c->calibLoaded != 1) return RET_SUCCESS;
  // One byte longer than the stored name and zero-filled, so the copy ends in a zero even when the
  // stored name fills its whole array. Passing the stored array directly would rely on a
  // terminator inside it.
  char name[sizeof c->calibCtx.defaultCcName + 1] = {};
  memcpy(name, c->calibCtx.defaultCcName, sizeof c->calibCtx.defaultCcName);
  const RESULT rc = CamCalibDbGetCcProfileByName(c->hCamCalibDb, name, pp);
  // The caller's text is used as the format, so it must take a string and then an integer, for fn
  // and rc in that order.
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_MODULE_ERR, failText, fn, rc);
  return rc;
}

// The built-in record, its matrix and offsets from the calibration's default colour-correction
// profile when calibration is loaded and the store holds that name.
RESULT KvoCamDeviceCcmReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  // A local copy of the defaults, so the calibration values can be laid over it without changing
  // the shared record. Whatever the profile does not supply, such as the mode and the auto part,
  // keeps its default.
  CamDeviceCcmConfig_t k = dflt::kCcm;
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", __func__);
    return RET_WRONG_HANDLE;
  }
  const CamCalibDbCcProfile_t *p = nullptr;
  // A failed lookup ends the Reset before SetConfig is called, so the configuration that was in
  // force stays as it was and the built-in values are not used as a substitute.
  if (RESULT rc = defaultCcProfile(h, __func__, "%s: CamCalibDbGetCcProfileByName failed(%d)\n", &p); rc != RET_SUCCESS)
    return rc;
  if (p) {
    // The copies below take their length from the destination, so this check is what keeps them
    // inside the profile's arrays. It compares bytes only; element type and order must match as
    // well.
    static_assert(sizeof p->ccMatrix == sizeof k.manualCfg.ccMatrix && sizeof p->ccOffset == sizeof k.manualCfg.ccOffset);
    memcpy(k.manualCfg.ccMatrix, p->ccMatrix, sizeof k.manualCfg.ccMatrix);
    memcpy(k.manualCfg.ccOffset, p->ccOffset, sizeof k.manualCfg.ccOffset);
  }
  if (RESULT rc = KvoCamDeviceCcmSetConfig(h, &k); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: KvoCamDeviceCcmSetConfig failed(%d)\n", __func__, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// The built-in gains, or the default colour-correction profile's with calibration loaded.
RESULT KvoCamDeviceWbReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  CamDeviceWbConfig_t k = dflt::kWb;
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", __func__);
    return RET_WRONG_HANDLE;
  }
  const CamCalibDbCcProfile_t *p = nullptr;
  // Three outcomes: an error returns at once, a null profile leaves the built-in gains in k, and a
  // found profile replaces them before the record is applied.
  if (RESULT rc = defaultCcProfile(h, __func__, "%s: Get Cc Profile failed(%d)\n", &p); rc != RET_SUCCESS) return rc;
  if (p) {
    static_assert(sizeof p->wb == sizeof k.manualCfg.gain);
    memcpy(k.manualCfg.gain, p->wb, sizeof k.manualCfg.gain);
  }
  if (RESULT rc = KvoCamDeviceWbSetConfig(h, &k); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: KvoCamDeviceWbSetConfig failed(%d)\n", __func__, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// The grid of the calibration's default lens-shading profile; nothing without a loaded
// calibration or a profile of that name.
RESULT KvoCamDeviceLscReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  // Unlike Ccm and Wb, this Reset has no built-in record to fall back on. Without calibration it
  // reports success and leaves the current grid alone.
  if (c->calibLoaded != 1) return RET_SUCCESS;
  // The public record holds the whole 8808-byte grid and more, so it is built on the heap and not
  // on the stack. Past this point every path runs through the osFree at the end; an early return
  // added in between would leak it.
  auto *k = static_cast<CamDeviceLscConfig_t *>(osMalloc(sizeof(CamDeviceLscConfig_t)));
  if (!k) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: malloc failed\n", __func__);
    return RET_NULL_POINTER;
  }
  // Only the manual grid is filled in below, so the mode, the auto part and the rest are sent as
  // zeros. SetConfig also checks autoCfg.interMode, which would hold leftover heap bytes without
  // this.
  memset(k, 0, sizeof *k);
  const CamCalibDbLscProfile_t *p = nullptr;
  char name[sizeof c->calibCtx.defaultLscName + 1] = {};
  memcpy(name, c->calibCtx.defaultLscName, sizeof c->calibCtx.defaultLscName);
  RESULT rc = CamCalibDbGetLscProfileByName(c->hCamCalibDb, name, &p);
  // A failed lookup skips the apply but still falls through to the release, and its result is
  // returned. A null profile with a successful lookup also skips the apply and ends in success.
  if (rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: Get Calibration Data of error (ret: %d)\n", __func__, rc);
  } else if (p) {
    CamDeviceLscManualConfig_t &m = k->manualCfg;
    // All 32 x sectors: the engine refuses a grid with an x sector of 0.
    memcpy(m.xSize, p->sectSizeX, sizeof m.xSize);
    // Sixteen y sectors are copied, counted by hand, whereas the x copy above takes its length
    // from the whole destination array.
    memcpy(m.ySize, p->sectSizeY, 16 * sizeof m.ySize[0]);
    // Each entry points at the first row of one colour's table, with 33 samples to a row: 32
    // sectors along x have 33 edges. The order red, green-red, green-blue, blue fixes which plane
    // lands in matrix[0] to matrix[3], so it must not be changed on its own.
    const uint16_t(*samples[4])[33] = {p->sampleRed, p->sampleGreenR, p->sampleGreenB, p->sampleBlue};
    for (int i = 0; i < 4; i++) memcpy(m.matrix[i], samples[i], sizeof m.matrix[i]);
    // Going through the public entry point gives the calibration grid the same checks and
    // conversion as a caller's own record.
    rc = KvoCamDeviceLscSetConfig(h, k);
    if (rc != RET_SUCCESS) trace(0, CAM_DEV_MODULE_ERR, "%s: Set LSC config error (ret: %d)\n", __func__, rc);
  }
  (void)osFree(k);
  // The result of the release is discarded on purpose, so the caller sees the outcome of the
  // lookup or of the apply.
  return rc;
}

}  // extern "C"

namespace {
// The bring-up's slots: a block's Reset, Enable and Disable, or empty until its calls exist.
template <IspBlockId_t B>
constexpr CamDeviceModuleOps_t opsFor() {
  // An empty initialiser leaves all three slots null. HIST256 and HIST64 get this form, as they
  // have descriptors below but no specialisation here.
  return {};
}
// The specialisations have to come before the table that uses them. One placed after
// gCamDeviceModuleOps would follow the first use of the general form for its block, which C++ does
// not allow.
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_2DNR>() {
  return {KvoCamDevice2DnrReset, KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_DG>() {
  return {KvoCamDeviceDgReset, KvoCamDeviceDgEnable, KvoCamDeviceDgDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_DPCC>() {
  return {KvoCamDeviceDpccReset, KvoCamDeviceDpccEnable, KvoCamDeviceDpccDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_GE>() {
  return {KvoCamDeviceGeReset, KvoCamDeviceGeEnable, KvoCamDeviceGeDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_LSC>() {
  return {KvoCamDeviceLscReset, KvoCamDeviceLscEnable, KvoCamDeviceLscDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_CCM>() {
  return {KvoCamDeviceCcmReset, KvoCamDeviceCcmEnable, KvoCamDeviceCcmDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_GC>() {
  return {KvoCamDeviceGcReset, KvoCamDeviceGcEnable, KvoCamDeviceGcDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_WB>() {
  return {KvoCamDeviceWbReset, KvoCamDeviceWbEnable, KvoCamDeviceWbDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_CPD>() {
  // The Reset covers the block as a whole, while the two switches are those of the expand stage,
  // the only stage bound here.
  return {KvoCamDeviceCpdReset, KvoCamDeviceCpdExpandEnable, KvoCamDeviceCpdExpandDisable};
}
/* ---- pipe group ---- */
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_WDR>() {
  return {KvoCamDeviceWdrReset, KvoCamDeviceWdrEnable, KvoCamDeviceWdrDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_EE>() {
  return {KvoCamDeviceEeReset, KvoCamDeviceEeEnable, KvoCamDeviceEeDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_RGBIR>() {
  return {KvoCamDeviceRgbirReset, KvoCamDeviceRgbirEnable, KvoCamDeviceRgbirDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_GTM>() {
  return {KvoCamDeviceGtmReset, KvoCamDeviceGtmEnable, KvoCamDeviceGtmDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_DMSC>() {
  return {KvoCamDeviceDmscReset, KvoCamDeviceDmscEnable, KvoCamDeviceDmscDisable};
}
// Auto group: the placeholder blocks the bring-up switches by their bits.
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_3DNR>() {
  return {KvoCamDevice3DnrReset, KvoCamDevice3DnrEnable, KvoCamDevice3DnrDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_CNR>() {
  return {KvoCamDeviceCnrReset, KvoCamDeviceCnrEnable, KvoCamDeviceCnrDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_HDR>() {
  return {KvoCamDeviceHdrReset, KvoCamDeviceHdrEnable, KvoCamDeviceHdrDisable};
}
/* ---- measurement and small blocks: CPROC by its bit, BLS Reset only ---- */
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_CPROC>() {
  return {KvoCamDeviceCprocReset, KvoCamDeviceCprocEnable, KvoCamDeviceCprocDisable};
}
template <>
constexpr CamDeviceModuleOps_t opsFor<ISP_BLOCK_BLS>() {
  // The two null slots mean that the block has no switch to call, so a user of the table has to
  // test each slot separately and not infer the others from a Reset being present.
  return {KvoCamDeviceBlsReset, nullptr, nullptr};
}
}  // namespace

// The block list generates the entries, so their order is the list's order, and indexing by
// IspBlockId_t works only while the enumerators follow the same order. This table is also what
// CamDeviceGetModuleOps returns while no other table is bound.
extern "C" const CamDeviceModuleOps_t gCamDeviceModuleOps[ISP_BLOCK_COUNT] = {
#define CAMDEV_MODULE_OPS_(block, Name, word, config, status, enableBit, ctrlBlock, version) \
  opsFor<ISP_BLOCK_##block>(),
    ISP_BLOCK_LIST(CAMDEV_MODULE_OPS_)
#undef CAMDEV_MODULE_OPS_
};

// The descriptors by block: a block's descriptor, or none until its calls exist.
namespace camdev::module {
namespace {
// The general form answers null, so a block without a specialisation still gets an entry in the
// table. 3DNR, CNR and HDR are such blocks: they have operations above but no descriptor here.
template <IspBlockId_t B>
constexpr const Descriptor *descriptorFor() {
  return nullptr;
}
// Only the address of the descriptor is taken, which is a constant even for the meas and pipe
// descriptors that are merely declared extern in the header. Their contents are not needed to
// build this table.
#define CAMDEV_DESCRIPTOR_FOR_(block, d) \
  template <>                            \
  constexpr const Descriptor *descriptorFor<ISP_BLOCK_##block>() { return &d; }
CAMDEV_DESCRIPTOR_FOR_(2DNR, k2Dnr)
CAMDEV_DESCRIPTOR_FOR_(DG, kDg)
CAMDEV_DESCRIPTOR_FOR_(DPCC, kDpcc)
CAMDEV_DESCRIPTOR_FOR_(GE, kGe)
CAMDEV_DESCRIPTOR_FOR_(LSC, kLsc)
CAMDEV_DESCRIPTOR_FOR_(CCM, kCcm)
CAMDEV_DESCRIPTOR_FOR_(GC, kGc)
CAMDEV_DESCRIPTOR_FOR_(WB, kWb)
CAMDEV_DESCRIPTOR_FOR_(CPD, kCpd)
/* ---- measurement and small blocks ---- */
CAMDEV_DESCRIPTOR_FOR_(HIST256, meas::kHist256)
CAMDEV_DESCRIPTOR_FOR_(HIST64, meas::kHist64)
CAMDEV_DESCRIPTOR_FOR_(CPROC, meas::kCproc)
CAMDEV_DESCRIPTOR_FOR_(BLS, meas::kBls)
/* ---- pipe group ---- */
CAMDEV_DESCRIPTOR_FOR_(WDR, pipe::kWdr)
CAMDEV_DESCRIPTOR_FOR_(EE, pipe::kEe)
CAMDEV_DESCRIPTOR_FOR_(RGBIR, pipe::kRgbir)
CAMDEV_DESCRIPTOR_FOR_(GTM, pipe::kGtm)
CAMDEV_DESCRIPTOR_FOR_(DMSC, pipe::kDmsc)
#undef CAMDEV_DESCRIPTOR_FOR_
}  // namespace

// Filled from the same block list as the operations table, so one index addresses the same block
// in both. Entries can be null and must be tested before use. All of them are address constants,
// so the table is ready before any dynamic initialisation runs.
const Descriptor *const gDescriptors[ISP_BLOCK_COUNT] = {
#define CAMDEV_MODULE_DESCRIPTOR_(block, Name, word, config, status, enableBit, ctrlBlock, version) \
  descriptorFor<ISP_BLOCK_##block>(),
    ISP_BLOCK_LIST(CAMDEV_MODULE_DESCRIPTOR_)
#undef CAMDEV_MODULE_DESCRIPTOR_
};
}  // namespace camdev::module
