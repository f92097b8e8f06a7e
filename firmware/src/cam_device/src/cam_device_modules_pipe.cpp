// The pipeline blocks' descriptors and entry points: wide dynamic range, edge enhancement with
// its curves, RGB-IR separation with its internal configuration, global tone mapping and
// demosaic.
#include <string.h>

#include "cam_device.h"
#include "cam_device_defaults.h"
#include "cam_device_module.h"
#include "cam_device_module_api.h"

namespace camdev::module {
namespace {

// Narrows an offset to the sixteen bits used for the check tables and the status mode offset. The
// cast hides an overflow, so a member placed beyond byte 65535 would wrap without a compiler
// message.
#define CAMDEV_OFF_(T, m) static_cast<uint16_t>(offsetof(T, m))

/* ---- Wide dynamic range: thirteen manual records, the tone-mapping level with the auto part ---- */
using Wdr = CamDeviceWdrConfig_t;
using WdrSt = CamDeviceWdrStatus_t;
using WdrGtm = CamEngineWdrv52ManualGtmConfig_t;
// Pairs the nine curve members by name. The epre argument is text pasted before the engine member:
// left empty it addresses a standalone record, and with "manualGtmCfg." it yields
// manualGtmCfg.logWeight inside the status record. One list therefore serves both directions and
// the status. The member flatLevelGlobal is absent on purpose, since the engine keeps it outside
// this record.
#define CAMDEV_WDR_GTM_FIELDS_(P, pre, E, epre)                                                                \
  CAMDEV_FIELD(P, pre.wdrCurveSelect, E, epre wdrCurveSelect), CAMDEV_FIELD(P, pre.logWeight, E, epre logWeight), \
      CAMDEV_FIELD(P, pre.logAnchorXLog, E, epre logAnchorXLog),                                                  \
      CAMDEV_FIELD(P, pre.logAnchorSlope, E, epre logAnchorSlope),                                                \
      CAMDEV_FIELD(P, pre.ratioActual, E, epre ratioActual), CAMDEV_FIELD(P, pre.curve2Thr, E, epre curve2Thr),   \
      CAMDEV_FIELD(P, pre.curve2Losat, E, epre curve2Losat),                                                      \
      CAMDEV_FIELD(P, pre.curve2Lofactor, E, epre curve2Lofactor),                                                \
      CAMDEV_FIELD(P, pre.curve2Hifactor, E, epre curve2Hifactor)
// One entry covers the complete member, so the members inside are not matched one by one. This
// suits records laid out alike on both sides; where the order differs, a list by name is needed,
// as for the demoire record further down.
constexpr Field kWdrStrength[] = {CAMDEV_WHOLE(Wdr, manualCfg.strengthCfg, CamEngineWdrv52StrengthConfig_t)};
constexpr Field kWdrLtmWeight[] = {CAMDEV_WHOLE(Wdr, manualCfg.ltmWeightCfg, CamEngineWdrv52LtmWeightConfig_t)};
constexpr Field kWdrLtm[] = {CAMDEV_WHOLE(Wdr, manualCfg.ltmCfg, CamEngineWdrv52LtmConfig_t)};
constexpr Field kWdrGtmWeight[] = {CAMDEV_WHOLE(Wdr, manualCfg.gtmWeightCfg, CamEngineWdrv52GtmWeightConfig_t)};
// The empty last argument gives an empty prefix, so the members are looked up directly in the
// engine's manual record.
constexpr Field kWdrManualGtm[] = {CAMDEV_WDR_GTM_FIELDS_(Wdr, manualCfg.gtmCfg, WdrGtm, )};
constexpr Field kWdrDegamma[] = {CAMDEV_WHOLE(Wdr, manualCfg.degammaCfg, CamEngineWdrv52DegammaConfig_t)};
constexpr Field kWdrGainLimitation[] = {
    CAMDEV_WHOLE(Wdr, manualCfg.gainLimitationCfg, CamEngineWdrv52GainLimitationConfig_t)};
constexpr Field kWdrDefringe[] = {CAMDEV_WHOLE(Wdr, manualCfg.defringeCfg, CamEngineWdrv52DefringeConfig_t)};
constexpr Field kWdrSaturation[] = {
    CAMDEV_WHOLE(Wdr, manualCfg.saturationAdjustmentCfg, CamEngineWdrv52SaturationAdjustmentConfig_t)};
// The arguments are the caller's offset, the engine's offset, the caller's size and the engine's
// size. The engine answers with a lone uint32_t at offset 0 while the configuration holds a
// bool_t, so the two sizes are given separately.
constexpr Field kWdrLightEn[] = {field(offsetof(Wdr, manualCfg.lightEn), 0, sizeof(bool_t), sizeof(uint32_t))};
constexpr Field kWdrHalo[] = {
    CAMDEV_WHOLE(Wdr, manualCfg.haloColorFadingCfg, CamEngineWdrv52HaloColorFadingConfig_t)};
constexpr Field kWdrHighLight[] = {CAMDEV_WHOLE(Wdr, manualCfg.highLightCfg, CamEngineWdrv52HighLightConfig_t)};
constexpr Field kWdrDamp[] = {CAMDEV_WHOLE(Wdr, manualCfg.dampCfg, CamEngineWdrv52DampConfig_t)};
constexpr Field kWdrColorWeight[] = {CAMDEV_WHOLE(Wdr, manualCfg.colorWeightCfg, CamEngineWdrv52ColorWeightConfig_t)};
// This value sits in the manual half of the caller's configuration but is written by a record of
// the automatic part. A caller who configures the automatic mode must therefore fill in
// manualCfg.gtmCfg.flatLevelGlobal as well as autoCfg.
constexpr Field kWdrAutoGtm[] = {
    CAMDEV_FIELD(Wdr, manualCfg.gtmCfg.flatLevelGlobal, CamEngineWdrv52AutoGtmConfig_t, flatLevelGlobal)};
// The record behind this field is 13472 bytes, as asserted near the end, which is why its entry in
// kWdrAutoRecs carries the flag true.
constexpr Field kWdrAuto[] = {CAMDEV_WHOLE(Wdr, autoCfg, CamEngineWdrv52AutoConfig_t)};
// The switch of halo colour fading is only read back: its own calls set it.
constexpr EngineRecord kWdrLightEnRec = {nullptr,
                                         "CamEngineWdrv52HaloColorFadingEnGetConfig",
                                         nullptr,
                                         getOf<CamEngineWdrv52HaloColorFadingEnGetConfig>,
                                         sizeof(uint32_t),
                                         false,
                                         kWdrLightEn,
                                         1};
// Thirteen pairs of set and get calls, plus the read-only kWdrLightEnRec, which has no set call. A
// manual set therefore leaves the halo switch as it is, while a manual get still fills in lightEn.
// A new sub-configuration needs a field list above and an entry here, or it is not transferred.
constexpr EngineRecord kWdrManualRecs[] = {
    CAMDEV_RECORD(CamEngineWdrv52StrengthSetConfig, CamEngineWdrv52StrengthGetConfig, false, kWdrStrength),
    CAMDEV_RECORD(CamEngineWdrv52LtmWeightSetConfig, CamEngineWdrv52LtmWeightGetConfig, false, kWdrLtmWeight),
    CAMDEV_RECORD(CamEngineWdrv52LtmSetConfig, CamEngineWdrv52LtmGetConfig, false, kWdrLtm),
    CAMDEV_RECORD(CamEngineWdrv52GtmWeightSetConfig, CamEngineWdrv52GtmWeightGetConfig, false, kWdrGtmWeight),
    CAMDEV_RECORD(CamEngineWdrv52ManualGtmSetConfig, CamEngineWdrv52ManualGtmGetConfig, false, kWdrManualGtm),
    CAMDEV_RECORD(CamEngineWdrv52DegammaSetConfig, CamEngineWdrv52DegammaGetConfig, false, kWdrDegamma),
    CAMDEV_RECORD(CamEngineWdrv52GainLimitationSetConfig, CamEngineWdrv52GainLimitationGetConfig, false,
                  kWdrGainLimitation),
    CAMDEV_RECORD(CamEngineWdrv52DefrigeSetConfig, CamEngineWdrv52DefrigeGetConfig, false, kWdrDefringe),
    CAMDEV_RECORD(CamEngineWdrv52SaturationAdjustmentSetConfig, CamEngineWdrv52SaturationAdjustmentGetConfig, false,
                  kWdrSaturation),
    kWdrLightEnRec,
    CAMDEV_RECORD(CamEngineWdrv52HaloColorFadingSetConfig, CamEngineWdrv52HaloColorFadingGetConfig, false, kWdrHalo),
    CAMDEV_RECORD(CamEngineWdrv52HighLightSetConfig, CamEngineWdrv52HighLightGetConfig, false, kWdrHighLight),
    CAMDEV_RECORD(CamEngineWdrv52DampSetConfig, CamEngineWdrv52DampGetConfig, false, kWdrDamp),
    CAMDEV_RECORD(CamEngineWdrv52ColorWeightSetConfig, CamEngineWdrv52ColorWeightGetConfig, false, kWdrColorWeight)};
// The automatic part takes two engine calls: the one-byte tone-mapping level and then the large
// table. The flag is false for the small record, which fits on the stack, and true for the large
// one, which must stay off it.
constexpr EngineRecord kWdrAutoRecs[] = {
    CAMDEV_RECORD(CamEngineWdrv52AutoGtmSetConfig, CamEngineWdrv52AutoGtmGetConfig, false, kWdrAutoGtm),
    CAMDEV_RECORD(CamEngineWdrv52SetAutoConfig, CamEngineWdrv52GetAutoConfig, true, kWdrAuto)};
using WdrStRec = CamEngineWdrv52Status_t;
// Maps the engine's single status record onto the nested configuration reported to the caller. The
// engine flattens some of it: fixedWeight and flatLevelGlobal are direct members there but belong
// to gtmWeightCfg and gtmCfg here, so they are paired individually. The offsets on the caller's
// side start at the status type, not at the configuration type.
constexpr Field kWdrStatusValues[] = {
    CAMDEV_FIELD(WdrSt, currentCfg.strengthCfg, WdrStRec, strengthCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.ltmWeightCfg, WdrStRec, ltmWeightCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.ltmCfg, WdrStRec, ltmCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.gtmWeightCfg.fixedWeight, WdrStRec, fixedWeight),
    CAMDEV_WDR_GTM_FIELDS_(WdrSt, currentCfg.gtmCfg, WdrStRec, manualGtmCfg.),
    CAMDEV_FIELD(WdrSt, currentCfg.gtmCfg.flatLevelGlobal, WdrStRec, flatLevelGlobal),
    CAMDEV_FIELD(WdrSt, currentCfg.degammaCfg, WdrStRec, degammaCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.gainLimitationCfg, WdrStRec, gainLimitationCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.defringeCfg, WdrStRec, defringeCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.saturationAdjustmentCfg, WdrStRec, saturationAdjustmentCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.haloColorFadingCfg, WdrStRec, haloColorFadingCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.highLightCfg, WdrStRec, highLightCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.lightEn, WdrStRec, lightEn),
    CAMDEV_FIELD(WdrSt, currentCfg.dampCfg, WdrStRec, dampCfg),
    CAMDEV_FIELD(WdrSt, currentCfg.colorWeightCfg, WdrStRec, colorWeightCfg)};
// Each entry holds the two call names and the two calls in the same order, enable first. The halo
// entry points address this entry as index 0.
constexpr SubSwitch kWdrSubs[] = {{"CamEngineWdrv52HaloColorFadingEnable", "CamEngineWdrv52HaloColorFadingDisable",
                                   CamEngineWdrv52HaloColorFadingEnable, CamEngineWdrv52HaloColorFadingDisable}};
}  // namespace

// Bound by block in the descriptor table.
namespace pipe {
// Designated initialisers must follow the declaration order of Descriptor, and members left out,
// such as the status checks, keep their defaults. No enumeration inside the configuration is
// checked, so checks is null with a count of 0. There are no status flags either: the halo switch
// travels as lightEn among the status values.
constexpr Descriptor kWdr = {
    .block = ISP_BLOCK_WDR,
    .modeMsg = "%s: unsupport wdr mode (%d)\n",
    .setConfigName = "KvoCamDeviceWdrSetConfig",
    .modeOff = static_cast<int32_t>(offsetof(Wdr, configMode)),
    .setModeName = "CamEngineWdrv52SetMode",
    .getModeName = "CamEngineWdrv52GetMode",
    .setMode = CamEngineWdrv52SetMode,
    .getMode = CamEngineWdrv52GetMode,
    .manual = {"CamDeviceWdrManualSetConfig", "CamDeviceWdrManualGetConfig", kWdrManualRecs, countOf(kWdrManualRecs)},
    .autoPart = {"CamDeviceWdrAutoSetConfig", "CamDeviceWdrAutoGetConfig", kWdrAutoRecs, countOf(kWdrAutoRecs)},
    .checks = nullptr,
    .checkCount = 0,
    .statusName = "CamEngineWdrv52GetStatus",
    .status = statusOf<CamEngineWdrv52GetStatus>,
    .statusModeOff = CAMDEV_OFF_(WdrSt, currentMode),
    .statusSize = sizeof(WdrStRec),
    .statusHeap = false,
    .statusFlags = nullptr,
    .statusFlagCount = 0,
    .statusValues = kWdrStatusValues,
    .statusValueCount = countOf(kWdrStatusValues),
    .enableName = "CamEngineWdrv52Enable",
    .disableName = "CamEngineWdrv52Disable",
    .enable = CamEngineWdrv52Enable,
    .disable = CamEngineWdrv52Disable,
    .subs = kWdrSubs,
    .subCount = countOf(kWdrSubs)};
}  // namespace pipe
using pipe::kWdr;

namespace {
// The gamma-up curve: one record each way, and the curve applied now.
constexpr Field kWdrGammaUp[] = {
    field(0, 0, sizeof(CamDeviceWdrGammaUpConfig_t), sizeof(CamEngineWdrv52GammaUpConfig_t))};
// Kept apart from the manual and automatic records, so setting the main configuration does not
// touch the gamma-up curve. It is reached through its own entry points and by the WDR reset.
constexpr EngineRecord kWdrGammaUpRecs[] = {
    CAMDEV_RECORD(CamEngineWdrv52GammaUpSetConfig, CamEngineWdrv52GammaUpGetConfig, false, kWdrGammaUp)};
// Both set slots are null because the applied curve can only be read. The field list is the one
// used for the configured curve, since both engine calls deliver a CamEngineWdrv52GammaUpConfig_t.
constexpr EngineRecord kWdrGammaUpStatusRecs[] = {{nullptr, "CamEngineWdrv52GetGammaUpStatus", nullptr,
                                                   getOf<CamEngineWdrv52GetGammaUpStatus>,
                                                   sizeof(CamEngineWdrv52GammaUpConfig_t), false, kWdrGammaUp, 1}};
// A part bundles the set name, the get name, the records and their count. The count is a literal 1
// and must follow the array if a record is added.
constexpr Part kWdrGammaUpPart = {"KvoCamDeviceWdrSetGammaUpConfig", "KvoCamDeviceWdrGetGammaUpConfig",
                                  kWdrGammaUpRecs, 1};
// The set name is null, matching the record without a set call, so this part may be passed to
// partGet only.
constexpr Part kWdrGammaUpStatusPart = {nullptr, "KvoCamDeviceWdrGetGammaUpStatus", kWdrGammaUpStatusRecs, 1};

/* ---- Edge enhancement: four manual records (the CA record holds the curve first), the
 * curve-enable read-back ---- */
using Ee = CamDeviceEeConfig_t;
using EeSt = CamDeviceEeStatus_t;
using EeStRec = CamEngineEeStatus_t;
// Only the six members lying directly in manualCfg are listed. The nested CA, DCI and DCI curve
// settings go through engine calls of their own, each with its own field list.
constexpr Field kEeMain[] = {CAMDEV_FIELD(Ee, manualCfg.eeEdgeGain, CamEngineEeConfig_t, eeEdgeGain),
                             CAMDEV_FIELD(Ee, manualCfg.eeSrcStrength, CamEngineEeConfig_t, eeSrcStrength),
                             CAMDEV_FIELD(Ee, manualCfg.eeStrength, CamEngineEeConfig_t, eeStrength),
                             CAMDEV_FIELD(Ee, manualCfg.eeUvGain, CamEngineEeConfig_t, eeUvGain),
                             CAMDEV_FIELD(Ee, manualCfg.eeYDownGain, CamEngineEeConfig_t, eeYDownGain),
                             CAMDEV_FIELD(Ee, manualCfg.eeYUpGain, CamEngineEeConfig_t, eeYUpGain)};
// Paired by name because a copy as one block would depend on both sides using the same order. The
// assertions at the end pin the engine's side: caMode at byte 132 of a 136-byte record.
constexpr Field kEeCa[] = {CAMDEV_FIELD(Ee, manualCfg.caCfg.caCurve, CamEngineEeCaConfig_t, caCurve),
                           CAMDEV_FIELD(Ee, manualCfg.caCfg.caMode, CamEngineEeCaConfig_t, caMode)};
constexpr Field kEeDci[] = {CAMDEV_WHOLE(Ee, manualCfg.dciCfg, CamEngineEeDciConfig_t)};
constexpr Field kEeDciCurve[] = {CAMDEV_WHOLE(Ee, manualCfg.dciCurveCfg, CamEngineEeDciCurveConfig_t)};
constexpr Field kEeAuto[] = {CAMDEV_WHOLE(Ee, autoCfg, CamEngineEeAutoConfig_t)};
// Shared by the check on the CA record and the check on the status, so both failures leave the
// same trace text.
constexpr const char *kEeCaModeGetMsg = "%s: get ee ca mode error(%d)\n";
// Tests what the engine returned, so the offset is into the engine's record and not into the
// caller's configuration. The fourth value replaces the default return code: an invalid CA mode
// read back gives RET_WRONG_STATE.
constexpr EnumCheck kEeCaRead[] = {
    {CAMDEV_OFF_(CamEngineEeCaConfig_t, caMode), CAMDEV_EE_CA_MODE_MAX, kEeCaModeGetMsg, RET_WRONG_STATE}};
// No return code is given, so a bad DCI mode yields the default of EnumCheck, unlike the CA mode
// above.
constexpr EnumCheck kEeDciCurveRead[] = {{CAMDEV_OFF_(CamEngineEeDciCurveConfig_t, dciMode),
                                          CAMDEV_EE_DCI_CURVE_MODE_MAX, "%s: unsupport ee dci mode (%d)\n"}};
// The sized form of the macro is used where a record has read checks. Its arguments after the two
// calls are the record size, the flag for large records, the fields with their count, and the
// checks with their count. A count must be changed together with its table.
constexpr EngineRecord kEeManualRecs[] = {
    CAMDEV_RECORD(CamEngineEeSetConfig, CamEngineEeGetConfig, false, kEeMain),
    CAMDEV_RECORD_SIZED(CamEngineEeCaSetConfig, CamEngineEeCaGetConfig,
        sizeof(CamEngineEeCaConfig_t), false, kEeCa, countOf(kEeCa), kEeCaRead, 1),
    CAMDEV_RECORD(CamEngineEeDciSetConfig, CamEngineEeDciGetConfig, false, kEeDci),
    CAMDEV_RECORD_SIZED(CamEngineEeDciCurveSetConfig, CamEngineEeDciCurveGetConfig,
        sizeof(CamEngineEeDciCurveConfig_t), false, kEeDciCurve, 1, kEeDciCurveRead, 1)};
// The automatic record is 5764 bytes, so the flag is true to keep it off the stack.
constexpr EngineRecord kEeAutoRecs[] = {
    CAMDEV_RECORD(CamEngineEeSetAutoConfig, CamEngineEeGetAutoConfig, true, kEeAuto)};
// These offsets are into the caller's CamDeviceEeConfig_t, so they test what is about to be set.
// The read checks above test the same two modes in the engine's records, where the offsets differ;
// a change to either enumeration touches both places.
constexpr EnumCheck kEeChecks[] = {
    {CAMDEV_OFF_(Ee, manualCfg.caCfg.caMode), CAMDEV_EE_CA_MODE_MAX, "%s: unsupport ee ca mode (%d)\n"},
    {CAMDEV_OFF_(Ee, manualCfg.dciCurveCfg.dciMode), CAMDEV_EE_DCI_CURVE_MODE_MAX, "%s: unsupport ee dci mode (%d)\n"}};
// The states of the three sub-blocks, reported beside the configuration. They are the same three
// that kEeSubs switches.
constexpr Field kEeStatusFlags[] = {CAMDEV_FIELD(EeSt, caEnable, EeStRec, caEnable),
                                    CAMDEV_FIELD(EeSt, dciEnable, EeStRec, dciEnable),
                                    CAMDEV_FIELD(EeSt, curveEnable, EeStRec, curveEnable)};
// The engine's status is flat while the caller's is nested: eeStrength, caMode and dciCurve are
// neighbours in the engine's record but end up in currentCfg, caCfg and dciCfg. Each member is
// therefore paired by name, and a member added to the status must be added here to reach the
// caller.
constexpr Field kEeStatusValues[] = {
    CAMDEV_FIELD(EeSt, currentCfg.eeEdgeGain, EeStRec, eeEdgeGain),
    CAMDEV_FIELD(EeSt, currentCfg.eeSrcStrength, EeStRec, eeSrcStrength),
    CAMDEV_FIELD(EeSt, currentCfg.eeStrength, EeStRec, eeStrength),
    CAMDEV_FIELD(EeSt, currentCfg.eeUvGain, EeStRec, eeUvGain),
    CAMDEV_FIELD(EeSt, currentCfg.eeYDownGain, EeStRec, eeYDownGain),
    CAMDEV_FIELD(EeSt, currentCfg.eeYUpGain, EeStRec, eeYUpGain),
    CAMDEV_FIELD(EeSt, currentCfg.caCfg.caMode, EeStRec, caMode),
    CAMDEV_FIELD(EeSt, currentCfg.caCfg.caCurve, EeStRec, caCurve),
    CAMDEV_FIELD(EeSt, currentCfg.dciCfg.dciCurve, EeStRec, dciCurve),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.degamma, EeStRec, degamma),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.dciMode, EeStRec, dciMode),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.lowlumaIndex, EeStRec, lowlumaIndex),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.middlelumaIndex, EeStRec, middlelumaIndex),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.highlumaIndex, EeStRec, highlumaIndex),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.inflctStartY, EeStRec, inflctStartY),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.inflct1X, EeStRec, inflct1X),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.inflct1Y, EeStRec, inflct1Y),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.inflct2X, EeStRec, inflct2X),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.inflct2Y, EeStRec, inflct2Y),
    CAMDEV_FIELD(EeSt, currentCfg.dciCurveCfg.inflctStopY, EeStRec, inflctStopY)};
// Offsets are into EeStRec, so the engine's raw values are tested. The return codes follow the
// record checks: RET_WRONG_STATE for the CA mode and the default for the DCI mode.
constexpr EnumCheck kEeStatusChecks[] = {
    {CAMDEV_OFF_(EeStRec, caMode), CAMDEV_EE_CA_MODE_MAX, kEeCaModeGetMsg, RET_WRONG_STATE},
    {CAMDEV_OFF_(EeStRec, dciMode), CAMDEV_EE_DCI_CURVE_MODE_MAX, "%s: unsupport ee dci curve mode (%d)\n"}};
// The position in this table is the sub-block's index. It has to match EeSub below: curve 0, CA 1,
// DCI 2. Swapping two entries without the enumeration would make an entry point switch the wrong
// sub-block.
constexpr SubSwitch kEeSubs[] = {
    {"CamEngineEeCurveEnable", "CamEngineEeCurveDisable", CamEngineEeCurveEnable, CamEngineEeCurveDisable},
    {"CamEngineEeCaEnable", "CamEngineEeCaDisable", CamEngineEeCaEnable, CamEngineEeCaDisable},
    {"CamEngineEeDciEnable", "CamEngineEeDciDisable", CamEngineEeDciEnable, CamEngineEeDciDisable}};
// Indices into kEeSubs. The suffix Sub keeps kEeCaSub and kEeDciSub apart from the field lists
// kEeCa and kEeDci in the same namespace.
enum EeSub : uint8_t { kEeCurve, kEeCaSub, kEeDciSub };
}  // namespace

// Bound by block in the descriptor table.
namespace pipe {
// The mode member is called mode here, where the WDR and GTM configurations call it configMode;
// only the offset matters to the shared code. Besides the usual tables, this block supplies status
// checks and its own format for a failed switch, which takes two strings and a number.
constexpr Descriptor kEe = {
    .block = ISP_BLOCK_EE,
    .modeMsg = "%s: unsupport ee mode (%d)\n",
    .setConfigName = "KvoCamDeviceEeSetConfig",
    .modeOff = static_cast<int32_t>(offsetof(Ee, mode)),
    .setModeName = "CamEngineEeSetMode",
    .getModeName = "CamEngineEeGetMode",
    .setMode = CamEngineEeSetMode,
    .getMode = CamEngineEeGetMode,
    .manual = {"CamDeviceEeManualSetConfig", "CamDeviceEeManualGetConfig", kEeManualRecs, countOf(kEeManualRecs)},
    .autoPart = {"CamDeviceEeAutoSetConfig", "CamDeviceEeAutoGetConfig", kEeAutoRecs, 1},
    .checks = kEeChecks,
    .checkCount = countOf(kEeChecks),
    .statusName = "CamEngineEeGetStatus",
    .status = statusOf<CamEngineEeGetStatus>,
    .statusModeOff = CAMDEV_OFF_(EeSt, currentMode),
    .statusSize = sizeof(EeStRec),
    .statusHeap = false,
    .statusFlags = kEeStatusFlags,
    .statusFlagCount = countOf(kEeStatusFlags),
    .statusValues = kEeStatusValues,
    .statusValueCount = countOf(kEeStatusValues),
    .enableName = "CamEngineEeEnable",
    .disableName = "CamEngineEeDisable",
    .enable = CamEngineEeEnable,
    .disable = CamEngineEeDisable,
    .subs = kEeSubs,
    .subCount = countOf(kEeSubs),
    .statusChecks = kEeStatusChecks,
    .statusCheckCount = countOf(kEeStatusChecks),
    .switchFailFmt = "%s %s failed:%d\n"};
}  // namespace pipe
using pipe::kEe;

namespace {
// The complete structure is one field starting at offset 0 on both sides, with each side's size
// stated separately.
constexpr Field kEeCurveEn[] = {field(0, 0, sizeof(CamDeviceEeCurveEnConfig_t), sizeof(CamEngineEeCurveEnConfig_t))};
// Read only. The curve is switched through entry kEeCurve of kEeSubs, so no set call is needed
// here.
constexpr EngineRecord kEeCurveEnRecs[] = {{nullptr, "CamEngineEeGetCurveConfig", nullptr,
                                            getOf<CamEngineEeGetCurveConfig>, sizeof(CamEngineEeCurveEnConfig_t),
                                            false, kEeCurveEn, 1}};
// Without a set name or set call, this part is usable for reading only.
constexpr Part kEeCurveEnPart = {nullptr, "KvoCamDeviceEeGetCurveEnableConfig", kEeCurveEnRecs, 1};

/* ---- RGB-IR: manual only, always set in manual mode; the RCCC and IR-raw switches ---- */
using Rgbir = CamDeviceRgbirConfig_t;
using RgbirSt = CamDeviceRgbirStatus_t;
// The engine's status call reports the two sub-block flags beside the configuration.
struct RgbirStatusRec {
  // The engine writes these through two separate output pointers, not as part of its
  // configuration. They are placed in one record with cfg so that the field tables can address
  // everything by offset.
  uint32_t rcccEnable, lrEnable;
  CamEngineRgbirConfig_t cfg;
};
// Adapts the engine's argument order to the common status call, which has one enable, one mode and
// one record pointer. The two sub-block flags and the configuration are spread out of p. For that,
// p must point to a full RgbirStatusRec, which the descriptor ensures by giving
// sizeof(RgbirStatusRec) as its status size.
constexpr StatusCall kRgbirStatus = [](CamEngineHandle_t e, uint32_t *pEnable, uint32_t *pMode, void *p) {
  auto *r = static_cast<RgbirStatusRec *>(p);
  return CamEngineRgbirGetStatus(e, pEnable, &r->rcccEnable, &r->lrEnable, pMode, &r->cfg);
};
// The configuration is flat and has no mode member, so these five fields are all that is
// transferred. The mode is set separately in KvoCamDeviceRgbirSetConfig.
constexpr Field kRgbirMain[] = {CAMDEV_FIELD(Rgbir, ccMatrix, CamEngineRgbirConfig_t, ccMatrix),
                                CAMDEV_FIELD(Rgbir, dpccMidTh, CamEngineRgbirConfig_t, dpccMidTh),
                                CAMDEV_FIELD(Rgbir, dpccTh, CamEngineRgbirConfig_t, dpccTh),
                                CAMDEV_FIELD(Rgbir, irThreshold, CamEngineRgbirConfig_t, irThreshold),
                                CAMDEV_FIELD(Rgbir, lThreshold, CamEngineRgbirConfig_t, lThreshold)};
// The engine's record is 72 bytes, small enough for the stack, hence the flag false.
constexpr EngineRecord kRgbirRecs[] = {
    CAMDEV_RECORD(CamEngineRgbirSetConfig, CamEngineRgbirGetConfig, false, kRgbirMain)};
// Read from the record that kRgbirStatus fills, not directly from an engine type.
constexpr Field kRgbirStatusFlags[] = {CAMDEV_FIELD(RgbirSt, rcccEnable, RgbirStatusRec, rcccEnable),
                                       CAMDEV_FIELD(RgbirSt, lrEnable, RgbirStatusRec, lrEnable)};
// A single field takes the complete configuration, where kRgbirMain names its five members one by
// one.
constexpr Field kRgbirStatusValues[] = {CAMDEV_FIELD(RgbirSt, currentCfg, RgbirStatusRec, cfg)};
// RCCC is index 0 and the raw IR output is index 1, as in RgbirSub. The lower-case "disable" in
// the last name is the spelling of the engine function itself, and the text repeats it.
constexpr SubSwitch kRgbirSubs[] = {
    {"CamEngineRgbirRcccEnable", "CamEngineRgbirRcccDisable", CamEngineRgbirRcccEnable, CamEngineRgbirRcccDisable},
    {"CamEngineRgbirIrRawOutEnable", "CamEngineRgbirIrRawOutdisable", CamEngineRgbirIrRawOutEnable,
     CamEngineRgbirIrRawOutdisable}};
}  // namespace

// Bound by block in the descriptor table.
namespace pipe {
// The configuration has no mode member, so modeOff is kNoMode and all mode names and calls are
// null. The automatic part is empty for the same reason. The entry points are written out by hand
// further down, because the input and streaming tests must run before the shared steps.
constexpr Descriptor kRgbir = {
    .block = ISP_BLOCK_RGBIR,
    .modeMsg = "%s: unsupport rgbir mode (%d)\n",
    .setConfigName = "KvoCamDeviceRgbirSetConfig",
    .modeOff = kNoMode,
    .setModeName = nullptr,
    .getModeName = nullptr,
    .setMode = nullptr,
    .getMode = nullptr,
    .manual = {"KvoCamDeviceRgbirSetConfig", "KvoCamDeviceRgbirGetConfig", kRgbirRecs, 1},
    .autoPart = {nullptr, nullptr, nullptr, 0},
    .checks = nullptr,
    .checkCount = 0,
    .statusName = "CamEngineRgbirGetStatus",
    .status = kRgbirStatus,
    .statusModeOff = CAMDEV_OFF_(RgbirSt, currentMode),
    .statusSize = sizeof(RgbirStatusRec),
    .statusHeap = false,
    .statusFlags = kRgbirStatusFlags,
    .statusFlagCount = countOf(kRgbirStatusFlags),
    .statusValues = kRgbirStatusValues,
    .statusValueCount = 1,
    .enableName = "CamEngineRgbirEnable",
    .disableName = "CamEngineRgbirDisable",
    .enable = CamEngineRgbirEnable,
    .disable = CamEngineRgbirDisable,
    .subs = kRgbirSubs,
    .subCount = countOf(kRgbirSubs)};
}  // namespace pipe
using pipe::kRgbir;

namespace {
// Indices into kRgbirSubs, in its order. The block's own switch is not listed: rgbirSwitch takes a
// negative number for it.
enum RgbirSub : uint8_t { kRccc, kIrRawOut };

// The input must be open and carry a pattern beyond plain RGB.
RESULT rgbirInput(const char *fn, CamDeviceHandle_t h) {
  // The handle is used without a test, so callers must have checked it first. In rgbirGate,
  // checkArgs does this.
  const CamDeviceCtx_t *c = ctxOf(h);
  // The value 1 means that the input device is open. This is tested before the pattern and returns
  // a different code, so a caller can tell a closed input from an unsuitable one.
  if (c->inputState != 1) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: input device is not open!!\n", fn);
    return RET_WRONG_STATE;
  }
  // The plain RGB patterns are the values up to and including CAMDEV_RAW_RGB_PAT_BGGR. This is
  // only a coarse test: any higher value passes. The exact test against the RGB-IR range and RCCC
  // is in rgbirPatternIndex.
  if (static_cast<uint32_t>(c->inputBayerPattern) <= CAMDEV_RAW_RGB_PAT_BGGR) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: input bayer pattern is not a rgbir pattern (%d)!\n", fn, c->inputBayerPattern);
    return RET_NOT_SUPPORT;
  }
  return RET_SUCCESS;
}

// The tests every RGB-IR operation runs first, in order: the handle, the record or output
// (p, when the operation has one), the streaming refusal (refusal, when it is refused while
// streaming), the input.
RESULT rgbirGate(const char *fn, CamDeviceHandle_t h, const void *p, const char *refusal, bool input) {
  // Must stay first, because the next steps read the context through the handle. Operations
  // without a record pass the address of kNoRecord, so that the pointer test does not stop them.
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  // State 3 is the running state named in the refusal texts. A null refusal means the operation is
  // allowed while streaming, as with reading and setting the configuration.
  if (refusal && ctxOf(h)->devState == 3) {
    // The refusal text is itself the format string and must contain exactly one %s, for the
    // function name.
    trace(0, CAM_DEV_MODULE_ERR, refusal, fn);
    return RET_WRONG_STATE;
  }
  // The disable operations pass false here, so a block can be switched off even when the input has
  // been closed or now carries another pattern.
  return input ? rgbirInput(fn, h) : RET_SUCCESS;
}
// A non-null stand-in for operations without a record.
constexpr uint8_t kNoRecord = 0;

// Common path of the six switch entry points. For example, KvoCamDeviceRgbirIrRawOutDisable passes
// sub 1 and on false: the gate tests the handle and the streaming state, skips the input, and then
// entry 1 of kRgbirSubs is switched off.
RESULT rgbirSwitch(const char *fn, CamDeviceHandle_t h, const char *refusal, bool input, int sub, bool on) {
  if (RESULT rc = rgbirGate(fn, h, &kNoRecord, refusal, input); rc != RET_SUCCESS) return rc;
  // The negative case must be handled before the cast below, since -1 converted to uint8_t would
  // become index 255.
  if (sub < 0) return on ? enable(kRgbir, fn, h) : disable(kRgbir, fn, h);
  return subSwitch(kRgbir, static_cast<uint8_t>(sub), on, fn, h);
}

// A raw pattern as the engine's RGB-IR pattern index: the sixteen RGB-IR patterns in order,
// RCCC like the ninth.
RESULT rgbirPatternIndex(const char *fn, uint32_t pattern, uint32_t *pIndex) {
  // Relies on the sixteen enumeration values being consecutive, from BGGIR to RIRGB. Subtracting
  // the first gives the index: BGGIR becomes 0 and RIRGB becomes 15. Reordering the enumeration or
  // inserting a value would shift the indices sent to the engine.
  if (pattern >= CAMDEV_RAW_RGBIR_PAT_BGGIR && pattern <= CAMDEV_RAW_RGBIR_PAT_RIRGB) {
    *pIndex = pattern - CAMDEV_RAW_RGBIR_PAT_BGGIR;
    return RET_SUCCESS;
  }
  // RCCC is tested separately because it has no index of its own. It borrows that of IRGGB, the
  // ninth pattern, which is 8 when counted from zero.
  if (pattern == CAMDEV_RAW_RGBIR_PAT_RCCC) {
    *pIndex = CAMDEV_RAW_RGBIR_PAT_IRGGB - CAMDEV_RAW_RGBIR_PAT_BGGIR;
    return RET_SUCCESS;
  }
  // On this path the output is left untouched, so the caller must look at the return code before
  // using the index.
  trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport input rgbir pattern %d\n", fn, pattern);
  return RET_NOT_SUPPORT;
}

/* ---- Global tone mapping: three manual records with their enumerations, the black/white
 * correction switch ---- */
using Gtm = CamDeviceGtmConfig_t;
using GtmSt = CamDeviceGtmStatus_t;
using GtmStRec = CamEngineGtmStatus_t;
// The weights contain no enumeration to verify, so this record uses the plain macro below. The
// other two manual records need the sized form with read checks.
constexpr Field kGtmColorWeight[] = {CAMDEV_WHOLE(Gtm, manualCfg.colorWeightCfg, CamEngineGtmColorWeightConfig_t)};
constexpr Field kGtmBw[] = {
    CAMDEV_WHOLE(Gtm, manualCfg.blackWhiteCorrectionCfg, CamEngineGtmBlackWhiteCorrectionConfig_t)};
constexpr Field kGtmCurve[] = {CAMDEV_WHOLE(Gtm, manualCfg.curveCfg, CamEngineGtmCurveConfig_t)};
constexpr Field kGtmAuto[] = {CAMDEV_WHOLE(Gtm, autoCfg, CamEngineGtmAutoConfig_t)};
// Shared by the check on the caller's automatic configuration and the check on the engine's
// automatic record, so the trace text alone does not tell which side held the bad value.
constexpr const char *kGtmCurveModeMsg = "%s: unsupport gtm curve mode (%d)\n";
// Tests the engine's answer. The text says "cam engine", while the matching entry in kGtmChecks
// says "cam device", so a trace shows which side held the bad value.
constexpr EnumCheck kGtmBwRead[] = {{CAMDEV_OFF_(CamEngineGtmBlackWhiteCorrectionConfig_t, bwcorMode),
                                     CAMDEV_BW_COR_MODE_MAX,
                                     " %s: cam engine blackWhiteCorrectionCfg.bwcorMode not config right:%d\n"}};
// Two enumerations of the same record, tested independently, so both the curve selection and the
// shift must be valid for a read to succeed.
constexpr EnumCheck kGtmCurveRead[] = {
    {CAMDEV_OFF_(CamEngineGtmCurveConfig_t, gtmCurveSelect), CAMDEV_GTM_CURVE_MAX,
     " %s: cam engine curveCfg.gtmCurveSelect not config right:%d\n"},
    {CAMDEV_OFF_(CamEngineGtmCurveConfig_t, shiftBit), CAMDEV_SHIFT_BIT_MAX,
     " %s: cam engine curveCfg.shiftBit not config right:%d\n"}};
// The mode sits one level deeper, inside gtmCurveInfo. An offset to a nested member works here
// because the table stores nothing but a byte offset.
constexpr EnumCheck kGtmAutoRead[] = {
    {CAMDEV_OFF_(CamEngineGtmAutoConfig_t, gtmCurveInfo.gtmCurveMode), CAMDEV_GTM_CURVE_MODE_MAX, kGtmCurveModeMsg}};
// Three engine calls, in the order colour weight, black/white correction and curve. The curve
// record is the largest at 568 bytes and still carries the flag false.
constexpr EngineRecord kGtmManualRecs[] = {
    CAMDEV_RECORD(CamEngineGtmColorWeightSetConfig, CamEngineGtmColorWeightGetConfig, false, kGtmColorWeight),
    CAMDEV_RECORD_SIZED(CamEngineGtmBlackWhiteCorrectionSetConfig, CamEngineGtmBlackWhiteCorrectionGetConfig,
        sizeof(CamEngineGtmBlackWhiteCorrectionConfig_t), false, kGtmBw, 1, kGtmBwRead, 1),
    CAMDEV_RECORD_SIZED(CamEngineGtmCurveSetConfig, CamEngineGtmCurveGetConfig,
        sizeof(CamEngineGtmCurveConfig_t), false, kGtmCurve, 1, kGtmCurveRead, countOf(kGtmCurveRead))};
// The automatic record is 12740 bytes, so it carries the flag true and stays off the stack.
constexpr EngineRecord kGtmAutoRecs[] = {
    CAMDEV_RECORD_SIZED(CamEngineGtmSetAutoConfig, CamEngineGtmGetAutoConfig,
        sizeof(CamEngineGtmAutoConfig_t), true, kGtmAuto, 1, kGtmAutoRead, 1)};
// One list for the caller's whole configuration: the first three entries lie in the manual half
// and the last in the automatic half. Offsets are from the start of CamDeviceGtmConfig_t. A new
// enumeration should get an entry here, one for the engine's record and, if it is reported, one in
// kGtmStatusChecks.
constexpr EnumCheck kGtmChecks[] = {
    {CAMDEV_OFF_(Gtm, manualCfg.blackWhiteCorrectionCfg.bwcorMode), CAMDEV_BW_COR_MODE_MAX,
     " %s: cam device manualCfg.blackWhiteCorrectionCfg.bwcorMode not config right:%d\n"},
    {CAMDEV_OFF_(Gtm, manualCfg.curveCfg.gtmCurveSelect), CAMDEV_GTM_CURVE_MAX,
     " %s: cam device manualCfg.curveCfg.gtmCurveSelect not config right:%d\n"},
    {CAMDEV_OFF_(Gtm, manualCfg.curveCfg.shiftBit), CAMDEV_SHIFT_BIT_MAX,
     " %s: cam device manualCfg.curveCfg.shiftBit not config right:%d\n"},
    {CAMDEV_OFF_(Gtm, autoCfg.gtmCurveInfo.gtmCurveMode), CAMDEV_GTM_CURVE_MODE_MAX, kGtmCurveModeMsg}};
// The state of the sub-block that the only entry of kGtmSubs switches.
constexpr Field kGtmStatusFlags[] = {CAMDEV_FIELD(GtmSt, bwCorrectEnable, GtmStRec, bwCorrectEnable)};
// The three manual sub-configurations as they are applied now. The automatic table is not part of
// what this status reports.
constexpr Field kGtmStatusValues[] = {
    CAMDEV_FIELD(GtmSt, currentCfg.colorWeightCfg, GtmStRec, colorWeightCfg),
    CAMDEV_FIELD(GtmSt, currentCfg.blackWhiteCorrectionCfg, GtmStRec, blackWhiteCorrectionCfg),
    CAMDEV_FIELD(GtmSt, currentCfg.curveCfg, GtmStRec, curveCfg)};
// Repeats the checks on the three manual enumerations for the status record. The offsets are
// different there, because the sub-configurations are nested in GtmStRec.
constexpr EnumCheck kGtmStatusChecks[] = {
    {CAMDEV_OFF_(GtmStRec, blackWhiteCorrectionCfg.bwcorMode), CAMDEV_BW_COR_MODE_MAX,
     " %s: cam engine status.blackWhiteCorrectionCfg.bwcorMode not config right:%d\n"},
    {CAMDEV_OFF_(GtmStRec, curveCfg.gtmCurveSelect), CAMDEV_GTM_CURVE_MAX,
     " %s: cam engine status.curveCfg.gtmCurveSelect not config right:%d\n"},
    {CAMDEV_OFF_(GtmStRec, curveCfg.shiftBit), CAMDEV_SHIFT_BIT_MAX,
     " %s: cam engine status.curveCfg.shiftBit not config right:%d\n"}};
// The only sub-block, so its entry points use the literal index 0.
constexpr SubSwitch kGtmSubs[] = {{"CamEngineGtmBlackWhiteCorrectionEnable", "CamEngineGtmBlackWhiteCorrectionDisable",
                                   CamEngineGtmBlackWhiteCorrectionEnable, CamEngineGtmBlackWhiteCorrectionDisable}};
}  // namespace

// Bound by block in the descriptor table.
namespace pipe {
// The checks appear in three places: checks covers the caller's configuration, the records carry
// their own read checks, and statusChecks covers the status record. The literal counts of 1 belong
// to tables with a single entry and must be raised if one grows.
constexpr Descriptor kGtm = {
    .block = ISP_BLOCK_GTM,
    .modeMsg = "%s: unsupport gtm mode (%d)\n",
    .setConfigName = "KvoCamDeviceGtmSetConfig",
    .modeOff = static_cast<int32_t>(offsetof(Gtm, configMode)),
    .setModeName = "CamEngineGtmSetMode",
    .getModeName = "CamEngineGtmGetMode",
    .setMode = CamEngineGtmSetMode,
    .getMode = CamEngineGtmGetMode,
    .manual = {"CamDeviceGtmManualSetConfig", "CamDeviceGtmManualGetConfig", kGtmManualRecs, countOf(kGtmManualRecs)},
    .autoPart = {"CamDeviceGtmAutoSetConfig", "CamDeviceGtmAutoGetConfig", kGtmAutoRecs, 1},
    .checks = kGtmChecks,
    .checkCount = countOf(kGtmChecks),
    .statusName = "CamEngineGtmGetStatus",
    .status = statusOf<CamEngineGtmGetStatus>,
    .statusModeOff = CAMDEV_OFF_(GtmSt, currentMode),
    .statusSize = sizeof(GtmStRec),
    .statusHeap = false,
    .statusFlags = kGtmStatusFlags,
    .statusFlagCount = 1,
    .statusValues = kGtmStatusValues,
    .statusValueCount = countOf(kGtmStatusValues),
    .enableName = "CamEngineGtmEnable",
    .disableName = "CamEngineGtmDisable",
    .enable = CamEngineGtmEnable,
    .disable = CamEngineGtmDisable,
    .subs = kGtmSubs,
    .subCount = 1,
    .statusChecks = kGtmStatusChecks,
    .statusCheckCount = countOf(kGtmStatusChecks)};
}  // namespace pipe
using pipe::kGtm;

namespace {
// The engine's call writes a uint32_t, while the caller supplies a bool_t. Going through a record
// with both sizes stated avoids handing the caller's pointer to the engine directly.
constexpr Field kGtmBwEn[] = {field(0, 0, sizeof(bool_t), sizeof(uint32_t))};
// Only the get half is present. The correction is switched by its enable and disable entry points.
constexpr EngineRecord kGtmBwEnRecs[] = {{nullptr, "CamEngineGtmBlackWhiteCorrectionEnGetConfig", nullptr,
                                          getOf<CamEngineGtmBlackWhiteCorrectionEnGetConfig>, sizeof(uint32_t), false,
                                          kGtmBwEn, 1}};
// A part for partGet only, with a null set name like the other read-back parts.
constexpr Part kGtmBwEnPart = {nullptr, "KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig", kGtmBwEnRecs, 1};

/* ---- Demosaic: seven manual records (the demoire record in an order of its own), the auto
 * table by name, six sub-block switches ---- */
using Dmsc = CamDeviceDmscConfig_t;
using DmscSt = CamDeviceDmscStatus_t;
using DmscStRec = CamEngineDmscv2Status_t;
using Demoire = CamEngineDmscv2DemoireConfig_t;
using DmscAuto = CamEngineDmscv2AutoConfig_t;
// As with the WDR curve macro, epre is either empty or a member prefix ending in a dot, so the
// same list serves the configuration record and the status.
#define CAMDEV_DMSC_MAIN_FIELDS_(P, pre, E, epre)                   \
  CAMDEV_FIELD(P, pre.demosaicThr, E, epre demosaicThr),             \
      CAMDEV_FIELD(P, pre.dmscDirThrMax, E, epre dmscDirThrMax), \
      CAMDEV_FIELD(P, pre.dmscDirThrMin, E, epre dmscDirThrMin)
// All ten members are paired by name because the engine orders this record differently. Treating
// it as one block would put thresholds into the wrong members without any error.
#define CAMDEV_DEMOIRE_FIELDS_(P, pre, E, epre)                                         \
  CAMDEV_FIELD(P, pre.dmscDemoireT1, E, epre dmscDemoireT1),                             \
      CAMDEV_FIELD(P, pre.dmscDemoireT2Shift, E, epre dmscDemoireT2Shift),               \
      CAMDEV_FIELD(P, pre.dmscDemoireR1, E, epre dmscDemoireR1),                         \
      CAMDEV_FIELD(P, pre.dmscDemoireR2, E, epre dmscDemoireR2),                         \
      CAMDEV_FIELD(P, pre.demoireEdgeR1, E, epre demoireEdgeR1),                         \
      CAMDEV_FIELD(P, pre.demoireEdgeR2, E, epre demoireEdgeR2),                         \
      CAMDEV_FIELD(P, pre.demoireEdgeT1, E, epre demoireEdgeT1),                         \
      CAMDEV_FIELD(P, pre.demoireEdgeT2Shift, E, epre demoireEdgeT2Shift),               \
      CAMDEV_FIELD(P, pre.dmscDemoireAreaThr, E, epre dmscDemoireAreaThr),               \
      CAMDEV_FIELD(P, pre.dmscDemoireSatShrink, E, epre dmscDemoireSatShrink)
// Used twice: with an empty prefix for the engine's own record, and with "depurpleCfg." for the
// copy nested in the status record.
#define CAMDEV_DEPURPLE_FIELDS_(P, pre, E, epre)                                      \
  CAMDEV_FIELD(P, pre.dmscDepurpleCbcrMode, E, epre dmscDepurpleCbcrMode),             \
      CAMDEV_FIELD(P, pre.dmscDepurpleSatShrink, E, epre dmscDepurpleSatShrink),       \
      CAMDEV_FIELD(P, pre.dmscDepurpleThr, E, epre dmscDepurpleThr)
// The three members lie directly in manualCfg, so manualCfg itself is the prefix on the caller's
// side.
constexpr Field kDmscMain[] = {CAMDEV_DMSC_MAIN_FIELDS_(Dmsc, manualCfg, CamEngineDmscv2Config_t, )};
// Takes the list by name from the macro above; do not shorten it to the whole-member form used for
// the sharpening settings below.
constexpr Field kDmscDemoire[] = {CAMDEV_DEMOIRE_FIELDS_(Dmsc, manualCfg.demoireCfg, Demoire, )};
constexpr Field kDmscSharpen[] = {CAMDEV_WHOLE(Dmsc, manualCfg.sharpenCfg, CamEngineDmscv2SharpenConfig_t)};
constexpr Field kDmscSharpenLine[] = {
    CAMDEV_WHOLE(Dmsc, manualCfg.sharpenLineCfg, CamEngineDmscv2SharpenLineConfig_t)};
constexpr Field kDmscSkin[] = {CAMDEV_WHOLE(Dmsc, manualCfg.skinCfg, CamEngineDmscv2SkinConfig_t)};
// Listed by name, and its mode member is also checked when the record is read back.
constexpr Field kDmscDepurple[] = {
    CAMDEV_DEPURPLE_FIELDS_(Dmsc, manualCfg.depurpleCfg, CamEngineDmscv2DepurpleConfig_t, )};
constexpr Field kDmscCac[] = {CAMDEV_WHOLE(Dmsc, manualCfg.cacCfg, CamEngineDmscv2CacConfig_t)};
// Each table by its name, wherever the engine keeps it.
#define CAMDEV_DMSC_AUTO_(m) CAMDEV_FIELD(Dmsc, autoCfg.m, DmscAuto, m)
// Twenty members, each matched by its name on both sides, so the two structures may order them
// differently. A table that is missing here is silently not transferred, in either direction.
constexpr Field kDmscAuto[] = {
    CAMDEV_DMSC_AUTO_(autoLevel),              CAMDEV_DMSC_AUTO_(gains),
    CAMDEV_DMSC_AUTO_(dmscDenoiseStrength),    CAMDEV_DMSC_AUTO_(dmscSharpenEnable),
    CAMDEV_DMSC_AUTO_(dmscSharpenFactorBlack), CAMDEV_DMSC_AUTO_(dmscSharpenFactorWhite),
    CAMDEV_DMSC_AUTO_(dmscSharpenClipBlack),   CAMDEV_DMSC_AUTO_(dmscSharpenClipWhite),
    CAMDEV_DMSC_AUTO_(dmscSharpenT1),          CAMDEV_DMSC_AUTO_(dmscSharpenT2Shift),
    CAMDEV_DMSC_AUTO_(dmscSharpenT3),          CAMDEV_DMSC_AUTO_(dmscSharpenT4Shift),
    CAMDEV_DMSC_AUTO_(dmscSharpenSize),        CAMDEV_DMSC_AUTO_(dmscSharpenR1),
    CAMDEV_DMSC_AUTO_(dmscSharpenR2),          CAMDEV_DMSC_AUTO_(dmscSharpenR3),
    CAMDEV_DMSC_AUTO_(dmscDepurpleEnable),     CAMDEV_DMSC_AUTO_(dmscDepurpleSatShrink),
    CAMDEV_DMSC_AUTO_(dmscDepurpleCbcrMode),   CAMDEV_DMSC_AUTO_(dmscDepurpleThr)};
#undef CAMDEV_DMSC_AUTO_
// Shared by the three checks of dmscDepurpleCbcrMode: on the caller's configuration, on the
// engine's record and on the status.
constexpr const char *kDepurpleMsg = "%s: unsupport dpcc Depurple Cbcr Mode (%d)\n";
// Offset into the engine's depurple record, applied when it is read back. The same member in the
// caller's configuration is covered by kDmscChecks.
constexpr EnumCheck kDmscDepurpleRead[] = {
    {CAMDEV_OFF_(CamEngineDmscv2DepurpleConfig_t, dmscDepurpleCbcrMode), CAM_DEVICE_DMSC_DEPURPLE_MAX, kDepurpleMsg}};
// Seven engine calls for one manual configuration. Only the depurple record contains a checked
// enumeration, so it alone uses the sized form.
constexpr EngineRecord kDmscManualRecs[] = {
    CAMDEV_RECORD(CamEngineDmscv2SetConfig, CamEngineDmscv2GetConfig, false, kDmscMain),
    CAMDEV_RECORD(CamEngineDmscv2DemoireSetConfig, CamEngineDmscv2DemoireGetConfig, false, kDmscDemoire),
    CAMDEV_RECORD(CamEngineDmscv2SharpenSetConfig, CamEngineDmscv2SharpenGetConfig, false, kDmscSharpen),
    CAMDEV_RECORD(CamEngineDmscv2SharpenLineSetConfig, CamEngineDmscv2SharpenLineGetConfig, false, kDmscSharpenLine),
    CAMDEV_RECORD(CamEngineDmscv2SkinSetConfig, CamEngineDmscv2SkinGetConfig, false, kDmscSkin),
    CAMDEV_RECORD_SIZED(CamEngineDmscv2DepurpleSetConfig, CamEngineDmscv2DepurpleGetConfig,
        sizeof(CamEngineDmscv2DepurpleConfig_t), false, kDmscDepurple, countOf(kDmscDepurple), kDmscDepurpleRead, 1),
    CAMDEV_RECORD(CamEngineDmscv2CacSetConfig, CamEngineDmscv2CacGetConfig, false, kDmscCac)};
// Below a kilobyte: on the stack.
constexpr EngineRecord kDmscAutoRecs[] = {
    CAMDEV_RECORD(CamEngineDmsc2SetAutoConfig, CamEngineDmsc2GetAutoConfig, false, kDmscAuto)};
// Covers the manual setting only. The automatic part has its own table dmscDepurpleCbcrMode, which
// this check does not look at.
constexpr EnumCheck kDmscChecks[] = {
    {CAMDEV_OFF_(Dmsc, manualCfg.depurpleCfg.dmscDepurpleCbcrMode), CAM_DEVICE_DMSC_DEPURPLE_MAX, kDepurpleMsg}};
// The engine's status call reports the block's switch in its record.
constexpr Field kDmscStatusFlags[] = {CAMDEV_FIELD(DmscSt, enable, DmscStRec, enable),
                                      CAMDEV_FIELD(DmscSt, cacEnable, DmscStRec, cacEnable),
                                      CAMDEV_FIELD(DmscSt, dmscDemoireEnable, DmscStRec, dmscDemoireEnable),
                                      CAMDEV_FIELD(DmscSt, dmscSharpenEnable, DmscStRec, dmscSharpenEnable),
                                      CAMDEV_FIELD(DmscSt, dmscSharpenLineEnable, DmscStRec, dmscSharpenLineEnable),
                                      CAMDEV_FIELD(DmscSt, dmscSkinEnable, DmscStRec, dmscSkinEnable),
                                      CAMDEV_FIELD(DmscSt, dmscDepurpleEnable, DmscStRec, dmscDepurpleEnable)};
// The engine's status nests the main and depurple settings under mainCfg and depurpleCfg, hence
// the prefixes with a dot. The main settings have no such level on the caller's side and land
// directly in currentCfg. Demoire again goes by name because of its different order.
constexpr Field kDmscStatusValues[] = {
    CAMDEV_DMSC_MAIN_FIELDS_(DmscSt, currentCfg, DmscStRec, mainCfg.),
    CAMDEV_DEMOIRE_FIELDS_(DmscSt, currentCfg.demoireCfg, DmscStRec, demoireCfg.),
    CAMDEV_FIELD(DmscSt, currentCfg.sharpenCfg, DmscStRec, sharpenCfg),
    CAMDEV_FIELD(DmscSt, currentCfg.sharpenLineCfg, DmscStRec, sharpenLineCfg),
    CAMDEV_FIELD(DmscSt, currentCfg.skinCfg, DmscStRec, skinCfg),
    CAMDEV_DEPURPLE_FIELDS_(DmscSt, currentCfg.depurpleCfg, DmscStRec, depurpleCfg.),
    CAMDEV_FIELD(DmscSt, currentCfg.cacCfg, DmscStRec, cacCfg)};
// Same member and text as the checks above, but with the offset inside the status record.
constexpr EnumCheck kDmscStatusChecks[] = {
    {CAMDEV_OFF_(DmscStRec, depurpleCfg.dmscDepurpleCbcrMode), CAM_DEVICE_DMSC_DEPURPLE_MAX, kDepurpleMsg}};
// Builds names and calls from one word: Cac gives the texts "CamEngineDmscv2CacEnable" and
// "CamEngineDmscv2CacDisable" together with the functions of the same names. The trace text
// therefore cannot drift from the function that is called.
#define CAMDEV_DMSC_SUB_(Sub)                                                                     \
  SubSwitch {                                                                                     \
    "CamEngineDmscv2" #Sub "Enable", "CamEngineDmscv2" #Sub "Disable", CamEngineDmscv2##Sub##Enable, \
        CamEngineDmscv2##Sub##Disable                                                              \
  }
// The position is the index, so the order must stay equal to DmscSub below: Cac 0, Demoire 1,
// Depurple 2, Sharpen 3, SharpenLine 4, Skin 5.
constexpr SubSwitch kDmscSubs[] = {CAMDEV_DMSC_SUB_(Cac),     CAMDEV_DMSC_SUB_(Demoire),
                                   CAMDEV_DMSC_SUB_(Depurple), CAMDEV_DMSC_SUB_(Sharpen),
                                   CAMDEV_DMSC_SUB_(SharpenLine), CAMDEV_DMSC_SUB_(Skin)};
#undef CAMDEV_DMSC_SUB_
// Indices into kDmscSubs. The names matter as well: the macro that defines the entry points pastes
// k in front of the sub-block's word, so SharpenLine must find kSharpenLine here.
enum DmscSub : uint8_t { kCac, kDemoire, kDepurple, kSharpen, kSharpenLine, kSkin };
}  // namespace

// Bound by block in the descriptor table.
namespace pipe {
// Unlike the other blocks, this one gives the mode read-back a message of its own in getModeMsg.
// Its status record also carries the block's main switch, which is why enable appears among the
// status flags.
constexpr Descriptor kDmsc = {
    .block = ISP_BLOCK_DMSC,
    .modeMsg = "%s: unsupport dmsc mode (%d)\n",
    .setConfigName = "KvoCamDeviceDmscSetConfig",
    .modeOff = static_cast<int32_t>(offsetof(Dmsc, configMode)),
    .setModeName = "CamEngineDmscv2SetMode",
    .getModeName = "CamEngineDmscv2SetMode",  // the get's failure trace names the set call
    .setMode = CamEngineDmscv2SetMode,
    .getMode = CamEngineDmscv2GetMode,
    .manual = {"CamDeviceDmscManualSetConfig", "CamDeviceDmscManualGetConfig", kDmscManualRecs,
               countOf(kDmscManualRecs)},
    .autoPart = {"CamDeviceDmscAutoSetConfig", "CamDeviceDmscAutoGetConfig", kDmscAutoRecs, 1},
    .checks = kDmscChecks,
    .checkCount = 1,
    .statusName = "CamEngineDmsc2GetStatus",
    .status = statusOf<CamEngineDmsc2GetStatus>,
    .statusModeOff = CAMDEV_OFF_(DmscSt, currentMode),
    .statusSize = sizeof(DmscStRec),
    .statusHeap = false,
    .statusFlags = kDmscStatusFlags,
    .statusFlagCount = countOf(kDmscStatusFlags),
    .statusValues = kDmscStatusValues,
    .statusValueCount = countOf(kDmscStatusValues),
    .enableName = "CamEngineDmscv2Enable",
    .disableName = "CamEngineDmscv2Disable",
    .enable = CamEngineDmscv2Enable,
    .disable = CamEngineDmscv2Disable,
    .subs = kDmscSubs,
    .subCount = countOf(kDmscSubs),
    .statusChecks = kDmscStatusChecks,
    .statusCheckCount = 1,
    .getModeMsg = "%s: unsupport cnr mode (%d)\n"};
}  // namespace pipe
using pipe::kDmsc;

namespace {
// The complete structure as a single field from offset 0, with the size of each side given
// separately.
constexpr Field kDmscSubEn[] = {
    field(0, 0, sizeof(CamDeviceDmscSubEnableConfig_t), sizeof(CamEngineDmscv2SubEnableConfig_t))};
// Reads the switches of the sub-blocks in one 24-byte record. Setting them goes through the
// individual entries of kDmscSubs, so there is no set call.
constexpr EngineRecord kDmscSubEnRecs[] = {{nullptr, "CamEngineDmsc2SubEnableGetConfigure", nullptr,
                                            getOf<CamEngineDmsc2SubEnableGetConfigure>,
                                            sizeof(CamEngineDmscv2SubEnableConfig_t), false, kDmscSubEn, 1}};
// Read only, like the other parts with a null set name.
constexpr Part kDmscSubEnPart = {nullptr, "KvoCamDeviceSubEnableGetConfigure", kDmscSubEnRecs, 1};

// The engine records whose sizes the module interface relies on.
static_assert(sizeof(CamEngineWdrv52ManualGtmConfig_t) == 32 && sizeof(CamEngineWdrv52AutoGtmConfig_t) == 1 &&
                  sizeof(CamEngineWdrv52AutoConfig_t) == 13472 && sizeof(CamEngineWdrv52GammaUpConfig_t) == 520,
              "WDR records");
// The offset of caMode is pinned in addition to the sizes, because two members could change places
// without altering the total of 136 bytes.
static_assert(sizeof(CamEngineEeConfig_t) == 16 && sizeof(CamEngineEeCaConfig_t) == 136 &&
                  offsetof(CamEngineEeCaConfig_t, caMode) == 132 && sizeof(CamEngineEeDciConfig_t) == 130 &&
                  sizeof(CamEngineEeDciCurveConfig_t) == 32 && sizeof(CamEngineEeAutoConfig_t) == 5764,
              "EE records");
// The internal record is 8 bytes: two 16-bit sizes and the 32-bit pattern index, as filled in by
// CamDeviceRgbirSetInternalConfig.
static_assert(sizeof(CamEngineRgbirConfig_t) == 72 && sizeof(CamEngineRgbirInternalConfig_t) == 8, "RGB-IR records");
// These sizes back the choice of flag in the records above: the manual records stay on the stack,
// the 12740-byte automatic one does not.
static_assert(sizeof(CamEngineGtmColorWeightConfig_t) == 7 && sizeof(CamEngineGtmBlackWhiteCorrectionConfig_t) == 32 &&
                  sizeof(CamEngineGtmCurveConfig_t) == 568 && sizeof(CamEngineGtmAutoConfig_t) == 12740,
              "GTM records");
// The automatic record's 744 bytes are what allows it the flag false, in contrast to the automatic
// records of the other blocks.
static_assert(sizeof(CamEngineDmscv2DemoireConfig_t) == 16 && sizeof(CamEngineDmscv2DepurpleConfig_t) == 8 &&
                  sizeof(CamEngineDmscv2AutoConfig_t) == 744 && sizeof(CamEngineDmscv2SubEnableConfig_t) == 24,
              "DMSC records");
// Stops the build if a record marked for the stack outgrows the space for it. When this fails
// after a structure has grown, the record's flag is the first thing to look at. A new descriptor
// must be added to the list by hand.
static_assert(stackRecordsFit(kWdr) && stackRecordsFit(kEe) && stackRecordsFit(kRgbir) && stackRecordsFit(kGtm) &&
              stackRecordsFit(kDmsc));

}  // namespace
}  // namespace camdev::module

using namespace camdev::module;
namespace dflt = camdev::defaults;

extern "C" {

/* ---- WDR ---- */
CAMDEV_MODULE_CALLS_(Wdr, kWdr)
RESULT KvoCamDeviceWdrHaloColorFadingEnable(CamDeviceHandle_t h) { return subSwitch(kWdr, 0, true, __func__, h); }
// Index 0 is the only entry of kWdrSubs. The change shows up afterwards in lightEn when the manual
// configuration is read.
RESULT KvoCamDeviceWdrHaloColorFadingDisable(CamDeviceHandle_t h) { return subSwitch(kWdr, 0, false, __func__, h); }
RESULT KvoCamDeviceWdrSetGammaUpConfig(CamDeviceHandle_t h, const CamDeviceWdrGammaUpConfig_t *p) {
  // Goes through the gamma-up part alone, so neither the WDR mode nor the other settings are
  // written by this call.
  return partSet(kWdr, kWdrGammaUpPart, __func__, h, p);
}
RESULT KvoCamDeviceWdrGetGammaUpConfig(CamDeviceHandle_t h, CamDeviceWdrGammaUpConfig_t *p) {
  // Returns the configured curve. The curve currently applied comes from the status call below,
  // into the same type.
  return partGet(kWdr, kWdrGammaUpPart, __func__, h, p);
}
RESULT KvoCamDeviceWdrGetGammaUpStatus(CamDeviceHandle_t h, CamDeviceWdrGammaUpConfig_t *p) {
  // Uses the status part with the same descriptor and structure as the call above; only the
  // engine's get call differs.
  return partGet(kWdr, kWdrGammaUpStatusPart, __func__, h, p);
}
// The identity gamma-up curve first, then the built-in record.
RESULT KvoCamDeviceWdrReset(CamDeviceHandle_t h) {
  // The curve is not part of the main configuration, so resetting the block takes two steps. This
  // is why WDR has its own reset while EE, GTM and DMSC take theirs from the common macro. If this
  // step fails, the main configuration is left as it was.
  if (RESULT rc = reset(__func__, "KvoCamDeviceWdrSetGammaUpConfig", h, applyOf<KvoCamDeviceWdrSetGammaUpConfig>,
                        &dflt::kWdrGammaUp);
      rc != RET_SUCCESS)
    return rc;
  // If this second step fails, the default curve from the first step stays in place; nothing is
  // rolled back.
  return reset(__func__, "KvoCamDeviceWdrSetConfig", h, applyOf<KvoCamDeviceWdrSetConfig>, &dflt::kWdr);
}

/* ---- EE ---- */
CAMDEV_MODULE_ENTRIES_(Ee, kEe, dflt::kEe)
RESULT KvoCamDeviceEeGetCurveEnableConfig(CamDeviceHandle_t h, CamDeviceEeCurveEnConfig_t *p) {
  // Reads the switch that the next two entry points set through kEeSubs.
  return partGet(kEe, kEeCurveEnPart, __func__, h, p);
}
// The index must come from EeSub. The descriptor and the index together select the engine call,
// and __func__ passes the public name on for traces.
RESULT KvoCamDeviceEeCurveEnable(CamDeviceHandle_t h) { return subSwitch(kEe, kEeCurve, true, __func__, h); }
RESULT KvoCamDeviceEeCurveDisable(CamDeviceHandle_t h) { return subSwitch(kEe, kEeCurve, false, __func__, h); }
RESULT KvoCamDeviceEeCaEnable(CamDeviceHandle_t h) { return subSwitch(kEe, kEeCaSub, true, __func__, h); }
RESULT KvoCamDeviceEeCaDisable(CamDeviceHandle_t h) { return subSwitch(kEe, kEeCaSub, false, __func__, h); }
RESULT KvoCamDeviceEeDciEnable(CamDeviceHandle_t h) { return subSwitch(kEe, kEeDciSub, true, __func__, h); }
RESULT KvoCamDeviceEeDciDisable(CamDeviceHandle_t h) { return subSwitch(kEe, kEeDciSub, false, __func__, h); }

/* ---- RGB-IR: the input tests and the streaming refusal before the template's steps ---- */
RESULT KvoCamDeviceRgbirSetConfig(CamDeviceHandle_t h, const CamDeviceRgbirConfig_t *p) {
  // The null refusal means a configuration may be set while streaming, but the input must be open
  // and its pattern suitable.
  if (RESULT rc = rgbirGate(__func__, h, p, nullptr, true); rc != RET_SUCCESS) return rc;
  if (RESULT rc = setConfig(kRgbir, __func__, h, p); rc != RET_SUCCESS) return rc;
  // The template sets no mode for this block because modeOff is kNoMode, so it is done here,
  // always with 1 for manual. It runs after the configuration has been accepted; if it fails, the
  // new configuration is already in the engine.
  if (RESULT rc = CamEngineRgbirSetMode(camdev::ctxOf(h)->hCamEngine, 1); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirSetMode", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceRgbirGetConfig(CamDeviceHandle_t h, CamDeviceRgbirConfig_t *p) {
  // Reading also needs an open input with a suitable pattern, so a get fails before the input has
  // been set up.
  if (RESULT rc = rgbirGate(__func__, h, p, nullptr, true); rc != RET_SUCCESS) return rc;
  return getConfig(kRgbir, __func__, h, p);
}
RESULT KvoCamDeviceRgbirGetStatus(CamDeviceHandle_t h, CamDeviceRgbirStatus_t *p) {
  // Same tests as for the configuration. The status then comes through kRgbirStatus, which adds
  // the two sub-block flags.
  if (RESULT rc = rgbirGate(__func__, h, p, nullptr, true); rc != RET_SUCCESS) return rc;
  return getStatus(kRgbir, __func__, h, p);
}
// The version does not depend on the input, so this call skips rgbirGate and works before an input
// is open.
RESULT KvoCamDeviceRgbirGetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(kRgbir, __func__, h, p); }
RESULT KvoCamDeviceRgbirEnable(CamDeviceHandle_t h) {
  // The last three arguments are the input test, the sub-block and the direction. -1 selects the
  // block's own switch.
  return rgbirSwitch(__func__, h, "%s: Cam Device cannot set RGBIR enable, wrong state(Running)!\n", true, -1, true);
}
RESULT KvoCamDeviceRgbirDisable(CamDeviceHandle_t h) {
  // No input test, in contrast to enabling, but still refused while streaming.
  return rgbirSwitch(__func__, h, "%s: Cam Device cannot set RGBIR disable, wrong state(Running)!\n", false, -1, false);
}
RESULT KvoCamDeviceRgbirRcccEnable(CamDeviceHandle_t h) {
  // Enabling a sub-block has the same conditions as enabling the whole block: not streaming, input
  // open, pattern suitable.
  return rgbirSwitch(__func__, h, "%s: Cam Device cannot set RGBIR rccc enable, wrong state(Running)!\n", true, kRccc,
                     true);
}
RESULT KvoCamDeviceRgbirRcccDisable(CamDeviceHandle_t h) {
  return rgbirSwitch(__func__, h, "%s: Cam Device cannot set RGBIR rccc disable, wrong state(Running)!\n", false,
                     kRccc, false);
}
RESULT KvoCamDeviceRgbirIrRawOutEnable(CamDeviceHandle_t h) {
  // Switches the raw IR output on. Where that output goes is a separate setting, made with
  // KvoCamDeviceRgbirSetIrPathSelect.
  return rgbirSwitch(__func__, h, "%s: Cam Device cannot set RGBIR ir raw enable, wrong state(Running)!\n", true,
                     kIrRawOut, true);
}
RESULT KvoCamDeviceRgbirIrRawOutDisable(CamDeviceHandle_t h) {
  return rgbirSwitch(__func__, h, "%s: Cam Device cannot set RGBIR ir raw disable, wrong state(Running)!\n", false,
                     kIrRawOut, false);
}
RESULT KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t h, uint32_t pattern) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  // The pattern is passed by value, so there is no pointer to test and kNoRecord stands in for it.
  if (RESULT rc = rgbirGate(__func__, h, &kNoRecord,
                            "%s: Cam Device cannot set RGBIR ouput pattern, wrong state(Running)!\n", true);
      rc != RET_SUCCESS)
    return rc;
  // Tested before the engine call, so an invalid number reaches neither the engine nor the
  // context.
  if (pattern >= CAMDEV_RGBIR_OUT_PAT_MAX) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport outPutPattern %d!\n", __func__, pattern);
    return RET_UNSUPPORTED_ID;
  }
  if (RESULT rc = CamEngineRgbirSetOutBpt(camdev::ctxOf(h)->hCamEngine, pattern); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirSetOutBpt", rc);
  // Stored only after the engine has accepted it. CamDeviceRgbirSetInternalConfig later applies
  // this stored value again, so it must never hold a pattern that was refused.
  camdev::ctxOf(h)->rgbirOutPattern = static_cast<CamDeviceRgbirOutPat_t>(pattern);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceRgbirGetOutPattern(CamDeviceHandle_t h, uint32_t *p) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = rgbirGate(__func__, h, p, nullptr, true); rc != RET_SUCCESS) return rc;
  // Read into a local variable first, so the caller's output is written only once the call has
  // succeeded and the value is in range.
  uint32_t pattern = 0;
  if (RESULT rc = CamEngineRgbirGetOutBpt(camdev::ctxOf(h)->hCamEngine, &pattern); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirGetOutBpt", rc);
  if (pattern >= CAMDEV_RGBIR_OUT_PAT_MAX) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport output rgb pattern %d\n", __func__, pattern);
    return RET_NOT_SUPPORT;
  }
  *p = pattern;
  // Reading also refreshes the stored pattern, so the context follows the engine even when the
  // pattern was set by another route.
  camdev::ctxOf(h)->rgbirOutPattern = static_cast<CamDeviceRgbirOutPat_t>(pattern);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t h, uint32_t select) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = rgbirGate(__func__, h, &kNoRecord,
                            "%s: Cam Device cannot set RGBIR IR Mux Select, wrong state(Running)!\n", true);
      rc != RET_SUCCESS)
    return rc;
  // The two accepted values are named explicitly instead of being tested as a range, so any other
  // selection is refused.
  if (select != CAMDEV_RGBIR_IR_RAW_SELECT_MP && select != CAMDEV_RGBIR_IR_RAW_SELECT_SELF1) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: input select error(%d)\n", __func__, select);
    return RET_FAILURE;
  }
  // Translates the public selection into the engine's flag: SELF1 becomes 1 and MP becomes 0.
  // After the test above no third value can arrive here.
  if (RESULT rc = CamEngineRgbirSetSp1IrSel(camdev::ctxOf(h)->hCamEngine, select == CAMDEV_RGBIR_IR_RAW_SELECT_SELF1 ? 1 : 0);
      rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirSetSp1IrSel", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceRgbirGetIrPathSelect(CamDeviceHandle_t h, uint32_t *p) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = rgbirGate(__func__, h, p, nullptr, true); rc != RET_SUCCESS) return rc;
  uint32_t select = 0;
  if (RESULT rc = CamEngineRgbirGetSp1IrSel(camdev::ctxOf(h)->hCamEngine, &select); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirGetSp1IrSel", rc);
  // The engine's flag is written as 0 or 1 by the set call, so anything larger is reported as an
  // error and the caller's output stays unwritten.
  if (select > 1) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: engine select error(%d)\n", __func__, select);
    return RET_FAILURE;
  }
  *p = select;
  return RET_SUCCESS;
}
RESULT KvoCamDeviceRgbirReset(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  // Tested here as well as in the steps below, so that a null handle gives one trace under this
  // function's own name.
  if (!h) {
    trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", __func__);
    return RET_WRONG_HANDLE;
  }
  // Three steps through the public entry points, so each one repeats the tests of rgbirGate. The
  // sequence is not all or nothing: when a step fails, the earlier ones stay applied. The first
  // step is allowed while streaming, whereas the second and third are refused then.
  if (RESULT rc = KvoCamDeviceRgbirSetConfig(h, &dflt::kRgbir); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceRgbirSetConfig", rc);
  // This also puts RGGB into the context as the stored output pattern.
  if (RESULT rc = KvoCamDeviceRgbirSetOutPattern(h, CAMDEV_RGBIR_OUT_PAT_RGGB); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceRgbirSetOutPattern", rc);
  if (RESULT rc = KvoCamDeviceRgbirSetIrPathSelect(h, CAMDEV_RGBIR_IR_RAW_SELECT_MP); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceRgbirSetIrMuxSelect", rc);
  return RET_SUCCESS;
}

// The input's size and pattern (the sensor's current mode, or the first input path's format),
// then the stored output pattern.
RESULT CamDeviceRgbirSetInternalConfig(CamDeviceHandle_t h) {
  camdev::Scope s(CAM_DEV_MODULE_INFO, __func__);
  // Only the handle is tested. The input state and the streaming state are not looked at here, so
  // the caller is responsible for calling this at a suitable moment.
  if (!h) return RET_WRONG_HANDLE;
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  CamEngineRgbirInternalConfig_t k = {};
  uint32_t pattern = 0;
  // Each accepted input type sets its own text, and the remaining case returns, so the pointer is
  // never null where it is used below.
  const char *convertFail = nullptr;
  if (c->inputType == CAMDEV_INPUT_TYPE_SENSOR) {
    CamDeviceSensorModeInfo_t mode = {};
    // The mode is asked from the sensor each time and not taken from the context, so a mode change
    // is picked up on the next call.
    if (RESULT rc = CamDeviceSensorIsiGetModeInfo(&c->sensor, &mode); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_MODULE_ERR, "%s: CamDeviceSensorIsiGetModeInfo err %d\n", __func__, rc);
      return rc;
    }
    // The engine's record has 16-bit sizes, so the values must not exceed 65535; the casts would
    // cut larger ones off.
    k.width = static_cast<uint16_t>(mode.size.width), k.height = static_cast<uint16_t>(mode.size.height);
    pattern = mode.bayerPattern;
    convertFail = "%s: CamDeviceRgbirBptTransToCamEngine sensor input err %d\n";
  } else if (c->inputType == CAMDEV_INPUT_TYPE_IMAGE) {
    // Image input has no sensor to ask. The format of path 0 is used, so it must have been set
    // before this call.
    k.width = static_cast<uint16_t>(c->inFmt[0].width), k.height = static_cast<uint16_t>(c->inFmt[0].height);
    pattern = c->inFmt[0].bayerPattern;
    convertFail = "%s: CamDeviceRgbirBptTransToCamEngine image input err %d\n";
  } else {
    trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport input type %d\n", __func__, c->inputType);
    return RET_NOT_SUPPORT;
  }
  // A refused pattern leaves two traces: one from rgbirPatternIndex with the pattern's number, and
  // this one, which tells whether the sensor or the image input supplied it. Nothing has been sent
  // to the engine yet at this point.
  if (RESULT rc = rgbirPatternIndex(__func__, pattern, &k.inputPattern); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, convertFail, __func__, rc);
    return rc;
  }
  if (RESULT rc = CamEngineRgbirSetInternalConfig(c->hCamEngine, &k); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirSetInternalConfig", rc);
  // The value last stored by setting or reading the output pattern. It is copied once, so the test
  // and the engine call below use the same value.
  const uint32_t out = c->rgbirOutPattern;
  // By now the engine already has the new input size and pattern; a failure from here on leaves
  // that part in place.
  if (out >= CAMDEV_RGBIR_OUT_PAT_MAX) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: unsupport output rgb pattern %d\n", __func__, out);
    return RET_NOT_SUPPORT;
  }
  // Applies the stored pattern again together with the new input description, so the user's choice
  // of output pattern is kept when the input changes.
  if (RESULT rc = CamEngineRgbirSetOutBpt(c->hCamEngine, out); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineRgbirSetOutBpt", rc);
  return RET_SUCCESS;
}

/* ---- GTM ---- */
CAMDEV_MODULE_ENTRIES_(Gtm, kGtm, dflt::kGtm)
RESULT KvoCamDeviceGtmBlackWhiteCorrectionEnable(CamDeviceHandle_t h) { return subSwitch(kGtm, 0, true, __func__, h); }
RESULT KvoCamDeviceGtmBlackWhiteCorrectionDisable(CamDeviceHandle_t h) {
  // Index 0 of kGtmSubs, the counterpart of the enable call above.
  return subSwitch(kGtm, 0, false, __func__, h);
}
RESULT KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(CamDeviceHandle_t h, bool_t *p) {
  // The caller passes a plain bool_t. The part reads a uint32_t from the engine and converts it
  // according to the sizes in kGtmBwEn.
  return partGet(kGtm, kGtmBwEnPart, __func__, h, p);
}

/* ---- DMSC ---- */
CAMDEV_MODULE_ENTRIES_(Dmsc, kDmsc, dflt::kDmsc)
#define CAMDEV_DMSC_SWITCHES_(Sub)                                                                       \
  RESULT KvoCamDeviceDmsc##Sub##Enable(CamDeviceHandle_t h) { return subSwitch(kDmsc, k##Sub, true, __func__, h); } \
  RESULT KvoCamDeviceDmsc##Sub##Disable(CamDeviceHandle_t h) { return subSwitch(kDmsc, k##Sub, false, __func__, h); }
CAMDEV_DMSC_SWITCHES_(Cac)
CAMDEV_DMSC_SWITCHES_(Demoire)
CAMDEV_DMSC_SWITCHES_(Depurple)
CAMDEV_DMSC_SWITCHES_(Sharpen)
CAMDEV_DMSC_SWITCHES_(SharpenLine)
CAMDEV_DMSC_SWITCHES_(Skin)
#undef CAMDEV_DMSC_SWITCHES_
RESULT KvoCamDeviceSubEnableGetConfigure(CamDeviceHandle_t h, CamDeviceDmscSubEnableConfig_t *p) {
  // Reports the sub-block switches through the read-only part, using the DMSC descriptor although
  // the public name does not mention the block.
  return partGet(kDmsc, kDmscSubEnPart, __func__, h, p);
}

}  // extern "C"
