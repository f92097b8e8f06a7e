// The blocks' commands as rows of one wrapper "copy in, call, copy out": per command its copy
// rule, its camera-device call, where its record lies in the payload and its failure text.
// A block's command without a row is not served yet. The dispatcher's table and the wrappers
// both read these rows.
#ifndef CONTROL_MODULE_ROWS_H
#define CONTROL_MODULE_ROWS_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "cam_device_module_api.h"
#include "cam_device_word.h"
#include "control.h"
#include "control_device.h"
#include "isp_block_list.h"

namespace control::module {

// The seven generic wrappers' rules, then the special shapes.
enum class Copy : uint8_t {
  Set,         // record in
  Get,         // record out, whatever the result
  Status,      // record out, whatever the result
  Reset,       // handle only
  Enable,      // handle only
  Disable,     // handle only
  Version,     // word out, on success only
  SpecialSet,  // record in, the row's own failure text
  SpecialGet,  // record out on success only
  Switch,      // handle only, the row's own failure text (sub-function and own switches)
  Zero,        // answered 0, the device untouched
};

constexpr bool copiesIn(Copy c) { return c == Copy::Set || c == Copy::SpecialSet; }
constexpr bool copiesOut(Copy c) {
  return c == Copy::Get || c == Copy::Status || c == Copy::Version || c == Copy::SpecialGet;
}
// Out-copies that leave the data as sent when the call fails.
constexpr bool copiesOnSuccessOnly(Copy c) { return c == Copy::Version || c == Copy::SpecialGet; }

// The call on the wrapper's own record (null for handle-only calls).
using Invoke = RESULT (*)(CamDeviceHandle_t, void *);

// How a failure is printed: the row's format takes the command identifier and the result, or
// the result alone.
enum class FailArgs : uint8_t { IdResult, Result };

struct Row {
  uint32_t id;
  Copy copy;
  Invoke call;
  uint16_t offset;  // of the record in the payload (after the instance word)
  uint32_t size;    // of the record
  const char *failure;
  FailArgs failArgs;
  // The wrapper's name when it refuses an instance identifier above 95 itself (6), else null.
  const char *checksInstance = nullptr;
  // Leading bytes of a get's record the call reads: taken from the payload first.
  uint32_t takes = 0;
};

template <class F>
struct RecordOf;
template <class T>
struct RecordOf<RESULT (*)(CamDeviceHandle_t, T *)> {
  using type = std::remove_const_t<T>;
};

template <auto Fn>
RESULT onRecord(CamDeviceHandle_t h, void *rec) {
  return Fn(h, static_cast<typename RecordOf<decltype(Fn)>::type *>(rec));
}
template <auto Fn>
RESULT onHandle(CamDeviceHandle_t h, void *) {
  return Fn(h);
}

// The generic wrappers' failure texts by rule.
constexpr const char *genericFailure(Copy c) {
  switch (c) {
    case Copy::Set: return "can not set submodule config, cmd id: %d, the result is %d.\n";
    case Copy::Get: return "can not get submodule config, cmd id: %d, the result is %d.\n";
    case Copy::Status: return "Cam device can not get submodule status, cmd_id: %d, the result is %d.\n";
    case Copy::Reset: return "can not reset submodule, cmd_id: %d, the error code is %d.\n";
    case Copy::Enable: return "can not enable submodule,  cmd_id: %d, the error code is %d.\n";
    case Copy::Disable: return "can not disable submodule,  cmd_id: %d, the error code is %d.\n";
    case Copy::Version: return "can not get cmd_id %d version, the result is %d.\n";
    default: return nullptr;
  }
}

// A row whose call takes a record.
template <auto Fn>
constexpr Row rec(uint32_t id, Copy c, const char *failure = nullptr, uint16_t offset = 4) {
  using T = typename RecordOf<decltype(Fn)>::type;
  return {id, c, onRecord<Fn>, offset, uint32_t(sizeof(T)), failure ? failure : genericFailure(c),
          failure ? FailArgs::Result : FailArgs::IdResult};
}
// A row whose call takes the handle only; a sub-function's text carries the identifier too.
template <auto Fn>
constexpr Row bare(uint32_t id, Copy c, const char *failure = nullptr, FailArgs args = FailArgs::Result) {
  return {id, c, onHandle<Fn>, 4, 0, failure ? failure : genericFailure(c), failure ? args : FailArgs::IdResult};
}
constexpr Row zero(uint32_t id) { return {id, Copy::Zero, nullptr, 4, 0, nullptr, FailArgs::Result}; }
// A row that refuses an instance identifier above 95 first, naming its wrapper.
constexpr Row instanceChecked(Row r, const char *wrapper) {
  r.checksInstance = wrapper;
  return r;
}

// A get row whose call reads the first n bytes of its record as sent.
constexpr Row takingIn(Row r, uint32_t n) {
  r.takes = n;
  return r;
}

// Auto group: the built-in libraries the registration commands pass, and the colour-temperature
// weights as the 40-byte record they are.
inline RESULT registerAeLib(CamDeviceHandle_t h) { return KvoCamDeviceRegisterAeLib(h, &Kvo3aAeLib); }
inline RESULT registerAwbLib(CamDeviceHandle_t h) { return KvoCamDeviceRegisterAwbLib(h, &Kvo3aAwbLib); }
inline RESULT awbColorTempWeight(CamDeviceHandle_t h, CamDeviceAwbTemWeight_t *p) {
  return KvoCamDeviceAwbGetColorTempWeight(h, *p);
}
// The 80-byte AF record and the status words the auto-focus placeholders take and leave.
struct AfRecord {
  uint8_t bytes[80];
};
inline RESULT afSetConfig(CamDeviceHandle_t h, AfRecord *p) { return KvoCamDeviceAfSetConfig(h, p); }
inline RESULT afGetConfig(CamDeviceHandle_t h, AfRecord *p) { return KvoCamDeviceAfGetConfig(h, p); }
inline RESULT afGetStatus(CamDeviceHandle_t h, uint32_t *p) { return KvoCamDeviceAfGetStatus(h, p); }
inline RESULT afmGetStatus(CamDeviceHandle_t h, uint32_t *p) { return KvoCamDeviceAfmGetStatus(h, p); }

// The first command of a block's operation in the block list.
constexpr uint32_t cmdOf(IspBlockId_t block, IspBlockOp_t op) {
  struct C {
    IspBlockId_t b;
    IspBlockOp_t o;
    uint32_t id;
  };
  constexpr C cmds[] = {
#define CONTROL_MODULE_CMD_(block, op, cmd) {ISP_BLOCK_##block, ISP_OP_##op, cmd},
      ISP_BLOCK_CMD_LIST(CONTROL_MODULE_CMD_)
#undef CONTROL_MODULE_CMD_
  };
  for (const C &c : cmds)
    if (c.b == block && c.o == op) return c.id;
  return 0;
}

// Measurement and small blocks: the calls whose record is not one plain pointer argument.
// The companding record is its type word followed by the expand curve.
struct CpdRecord {
  CamDeviceCpdType_t type;
  CamDeviceExpandConfig_t config;
};
static_assert(sizeof(CpdRecord) == 4 + 516 && offsetof(CpdRecord, config) == 4, "type word, then the record");
// The type word may hold any number: one that names no type goes on as the invalid type.
inline CamDeviceCpdType_t cpdType(const CpdRecord *p) {
  return camdev_word(p->type) == CAMDEV_CPD_TYPE_EXPAND ? CAMDEV_CPD_TYPE_EXPAND : CAMDEV_CPD_TYPE_INAVLID;
}
inline RESULT cpdSetConfig(CamDeviceHandle_t h, const CpdRecord *p) { return KvoCamDeviceCpdSetConfig(h, cpdType(p), &p->config); }
inline RESULT cpdGetConfig(CamDeviceHandle_t h, CpdRecord *p) { return KvoCamDeviceCpdGetConfig(h, cpdType(p), &p->config); }
inline RESULT blsSetBitWidth(CamDeviceHandle_t h, const uint8_t *width) { return KvoCamDeviceBlsSetBitWidth(h, *width); }
// The device cannot read the test pattern back: command 98 answers what 97 last set on that
// device, zeros before.
RESULT tpgSetConfig(CamDeviceHandle_t h, const CamDeviceTpgConfig_t *p);
RESULT tpgGetConfig(CamDeviceHandle_t h, CamDeviceTpgConfig_t *p);
// Forgets the destroyed device of an instance: its successor reads zeros.
void forgetTestPattern(uint32_t instance);

// FuSa: the timeout switch takes its path mask by value; the safety events go to Linux through
// the callback with the device as its context.
inline RESULT fusaTimeoutEnable(CamDeviceHandle_t h, const uint8_t *mask) { return KvoCamDeviceFusaTimeoutEnable(h, *mask); }
inline void fusaEvent(const CamDeviceEventId_t e, CamDeviceFuSaMisVal_t *mis, void *device) {
  FusaEventCbFunc(uint32_t(e), mis, device);
}
inline RESULT fusaRegisterEventCb(CamDeviceHandle_t h) { return KvoCamDeviceFusaRegisterEventCb(h, fusaEvent, h); }
// A special row whose failure text carries the command identifier too.
constexpr Row idInText(Row r) {
  r.failArgs = FailArgs::IdResult;
  return r;
}

// A block served by the seven generic wrappers: its commands from the block list.
#define CONTROL_GENERIC_ROWS_(BLOCK, Name)                                                                 \
  rec<&KvoCamDevice##Name##SetConfig>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_SET_CONFIG), Copy::Set),            \
      rec<&KvoCamDevice##Name##GetConfig>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_GET_CONFIG), Copy::Get),        \
      rec<&KvoCamDevice##Name##GetStatus>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_GET_STATUS), Copy::Status),     \
      bare<&KvoCamDevice##Name##Reset>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_RESET), Copy::Reset),              \
      bare<&KvoCamDevice##Name##Enable>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_ENABLE), Copy::Enable),           \
      bare<&KvoCamDevice##Name##Disable>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_DISABLE), Copy::Disable),        \
      rec<&KvoCamDevice##Name##GetVersion>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_GET_VERSION), Copy::Version)

// A histogram: the generic rows but its status, then its statistics and status commands by name.
#define CONTROL_HIST_ROWS_(BLOCK, Name)                                                                    \
  rec<&KvoCamDevice##Name##SetConfig>(APU_2_RPU_MB_CMD_##BLOCK##_SET_CONFIG, Copy::Set),                   \
      rec<&KvoCamDevice##Name##GetConfig>(APU_2_RPU_MB_CMD_##BLOCK##_GET_CONFIG, Copy::Get),               \
      bare<&KvoCamDevice##Name##Enable>(APU_2_RPU_MB_CMD_##BLOCK##_ENABLE, Copy::Enable),                  \
      bare<&KvoCamDevice##Name##Disable>(APU_2_RPU_MB_CMD_##BLOCK##_DISABLE, Copy::Disable),               \
      rec<&KvoCamDevice##Name##GetStatistic>(APU_2_RPU_MB_CMD_##BLOCK##_GET_STATISTIC, Copy::Status),      \
      rec<&KvoCamDevice##Name##GetStatus>(APU_2_RPU_MB_CMD_##BLOCK##_GET_STATUS, Copy::Status),            \
      rec<&KvoCamDevice##Name##GetVersion>(APU_2_RPU_MB_CMD_##BLOCK##_GET_VERSION, Copy::Version),         \
      bare<&KvoCamDevice##Name##Reset>(APU_2_RPU_MB_CMD_##BLOCK##_RESET, Copy::Reset)

// The RGB-IR pattern and path calls take their word by value; the row's record is that word.
inline RESULT rgbirSetOutPattern(CamDeviceHandle_t h, const uint32_t *pattern) {
  return KvoCamDeviceRgbirSetOutPattern(h, *pattern);
}
inline RESULT rgbirSetIrPathSelect(CamDeviceHandle_t h, const uint32_t *select) {
  return KvoCamDeviceRgbirSetIrPathSelect(h, *select);
}

// A sub-block switch: the handle only, its text carries the command identifier.
#define CONTROL_SUB_SWITCH_(id, Fn, what) \
  bare<&Fn>(id, Copy::Switch, "Cam device can not enable/disable " what " subfunc,cmd id: %d, the result is %d.\n", \
            FailArgs::IdResult)

inline constexpr Row kRows[] = {
    CONTROL_GENERIC_ROWS_(2DNR, 2Dnr),
    bare<&KvoCamDevice2DnrLumaEnable>(APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE, Copy::Switch,
                                      "Cam device can not enable 2dnr Luma, the result is %d.\n"),
    bare<&KvoCamDevice2DnrLumaDisable>(APU_2_RPU_MB_CMD_2DNR_LUMA_DISABLE, Copy::Switch,
                                       "Cam device can not disable 2dnr Luma, the result is %d.\n"),
    CONTROL_GENERIC_ROWS_(DG, Dg),
    CONTROL_GENERIC_ROWS_(DPCC, Dpcc),
    CONTROL_GENERIC_ROWS_(GE, Ge),
    // AF and AFM: answered 0 without the device
    zero(APU_2_RPU_MB_CMD_AF_REGISTER),
    zero(APU_2_RPU_MB_CMD_AF_UNREGISTER),
    zero(APU_2_RPU_MB_CMD_AF_SET_MODE),
    zero(APU_2_RPU_MB_CMD_AF_GET_MODE),
    zero(APU_2_RPU_MB_CMD_AFM_SET_THRESHOLD),
    zero(APU_2_RPU_MB_CMD_AFM_GET_THRESHOLD),
    zero(APU_2_RPU_MB_CMD_AFM_GET_STATISTICS),
    zero(APU_2_RPU_MB_CMD_AFM_SET_MEASURE_WINDOW),
    zero(APU_2_RPU_MB_CMD_AFM_GET_MEASURE_WINDOW),
    // pipe group
    CONTROL_GENERIC_ROWS_(DMSC, Dmsc),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_CAC_ENABLE, KvoCamDeviceDmscCacEnable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_CAC_DISABLE, KvoCamDeviceDmscCacDisable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_DEMOIRE_ENABLE, KvoCamDeviceDmscDemoireEnable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_DEMOIRE_DISABLE, KvoCamDeviceDmscDemoireDisable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_DEPURPLE_ENABLE, KvoCamDeviceDmscDepurpleEnable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_DEPURPLE_DISABLE, KvoCamDeviceDmscDepurpleDisable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_SHARPEN_ENABLE, KvoCamDeviceDmscSharpenEnable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_SHARPEN_DISABLE, KvoCamDeviceDmscSharpenDisable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_SHARPEN_LINE_ENABLE, KvoCamDeviceDmscSharpenLineEnable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_SHARPEN_LINE_DISABLE, KvoCamDeviceDmscSharpenLineDisable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_SKIN_ENABLE, KvoCamDeviceDmscSkinEnable, "dmsc"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_DMSC_SKIN_DISABLE, KvoCamDeviceDmscSkinDisable, "dmsc"),
    rec<&KvoCamDeviceSubEnableGetConfigure>(APU_2_RPU_MB_CMD_DMSC_SUBEN_GETCFG, Copy::Get),
    CONTROL_GENERIC_ROWS_(EE, Ee),
    rec<&KvoCamDeviceEeGetCurveEnableConfig>(APU_2_RPU_MB_CMD_EE_GET_CURVE_EN_CONFIG, Copy::Get),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_EE_CURVE_ENABLE, KvoCamDeviceEeCurveEnable, "EE"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_EE_CURVE_DISABLE, KvoCamDeviceEeCurveDisable, "EE"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_EE_CA_ENABLE, KvoCamDeviceEeCaEnable, "EE"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_EE_CA_DISABLE, KvoCamDeviceEeCaDisable, "EE"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_EE_DCI_ENABLE, KvoCamDeviceEeDciEnable, "EE"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_EE_DCI_DISABLE, KvoCamDeviceEeDciDisable, "EE"),
    CONTROL_GENERIC_ROWS_(GTM, Gtm),
    bare<&KvoCamDeviceGtmBlackWhiteCorrectionEnable>(
        APU_2_RPU_MB_CMD_GTM_BWC_ENABLE, Copy::Switch,
        "Cam device can not enable gtm black white correction, the result is %d.\n"),
    bare<&KvoCamDeviceGtmBlackWhiteCorrectionDisable>(
        APU_2_RPU_MB_CMD_GTM_BWC_DISABLE, Copy::Switch,
        "Cam device can not disable gtm black white correction, the result is %d.\n"),
    rec<&KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig>(APU_2_RPU_MB_CMD_GTM_BWCEnGetConfig, Copy::Get),
    CONTROL_GENERIC_ROWS_(RGBIR, Rgbir),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_RGBIR_RCCC_ENABLE, KvoCamDeviceRgbirRcccEnable, "RGBIR"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_RGBIR_RCCC_DISABLE, KvoCamDeviceRgbirRcccDisable, "RGBIR"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_ENABLE, KvoCamDeviceRgbirIrRawOutEnable, "RGBIR"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_RGBIR_IR_RAWOUT_DISABLE, KvoCamDeviceRgbirIrRawOutDisable, "RGBIR"),
    rec<&rgbirSetOutPattern>(APU_2_RPU_MB_CMD_RGBIR_SET_OutPattern, Copy::Set),
    rec<&KvoCamDeviceRgbirGetOutPattern>(APU_2_RPU_MB_CMD_RGBIR_GET_OutPattern, Copy::Get),
    rec<&rgbirSetIrPathSelect>(APU_2_RPU_MB_CMD_RGBIR_SET_IrPathSelect, Copy::Set),
    rec<&KvoCamDeviceRgbirGetIrPathSelect>(APU_2_RPU_MB_CMD_RGBIR_GET_IrPathSelect, Copy::Get),
    CONTROL_GENERIC_ROWS_(WDR, Wdr),
    bare<&KvoCamDeviceWdrHaloColorFadingEnable>(
        APU_2_RPU_MB_CMD_WDR_HCF_ENABLE, Copy::Switch,
        "Cam device can not enable wdr halo color fading, the result is %d.\n"),
    bare<&KvoCamDeviceWdrHaloColorFadingDisable>(
        APU_2_RPU_MB_CMD_WDR_HCF_DISABLE, Copy::Switch,
        "Cam device can not disable wdr halo color fading, the result is %d.\n"),
    rec<&KvoCamDeviceWdrSetGammaUpConfig>(APU_2_RPU_MB_CMD_WDR_SET_GAMMA_UP_CFG, Copy::Set),
    rec<&KvoCamDeviceWdrGetGammaUpConfig>(APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_CFG, Copy::Get),
    rec<&KvoCamDeviceWdrGetGammaUpStatus>(APU_2_RPU_MB_CMD_WDR_GET_GAMMA_UP_STATUS, Copy::Status),
    // Auto group: the auto-focus placeholders, which answer 0 and write nothing
    rec<&afSetConfig>(APU_2_RPU_MB_CMD_AF_SET_CONFIG, Copy::Set),
    rec<&afGetConfig>(APU_2_RPU_MB_CMD_AF_GET_CONFIG, Copy::Get),
    bare<&KvoCamDeviceAfEnable>(APU_2_RPU_MB_CMD_AF_ENABLE, Copy::Enable),
    bare<&KvoCamDeviceAfDisable>(APU_2_RPU_MB_CMD_AF_DISABLE, Copy::Disable),
    rec<&afGetStatus>(APU_2_RPU_MB_CMD_AF_GET_STATUS, Copy::Status),
    rec<&KvoCamDeviceAfGetVersion>(APU_2_RPU_MB_CMD_AF_GET_VERSION, Copy::Version),
    bare<&KvoCamDeviceAfReset>(APU_2_RPU_MB_CMD_AF_RESET, Copy::Reset),
    bare<&KvoCamDeviceAfmEnable>(APU_2_RPU_MB_CMD_AFM_ENABLE, Copy::Enable),
    bare<&KvoCamDeviceAfmDisable>(APU_2_RPU_MB_CMD_AFM_DISABLE, Copy::Disable),
    rec<&afmGetStatus>(APU_2_RPU_MB_CMD_AFM_GET_STATUS, Copy::Status),
    rec<&KvoCamDeviceAfmGetVersion>(APU_2_RPU_MB_CMD_AFM_GET_VERSION, Copy::Version),
    bare<&KvoCamDeviceAfmReset>(APU_2_RPU_MB_CMD_AFM_RESET, Copy::Reset),
    // Auto group: auto exposure and auto white balance
    CONTROL_GENERIC_ROWS_(AE, Ae),
    bare<&registerAeLib>(APU_2_RPU_MB_CMD_REGISTER_AELIB, Copy::Switch,
                         "Cam device can not Register Ae Lib, the result is %d.\n"),
    bare<&KvoCamDeviceUnRegisterAeLib>(APU_2_RPU_MB_CMD_UNREGISTER_AELIB, Copy::Switch,
                                       "Cam device can not UnRegister AeLib, the result is %d.\n"),
    rec<&KvoCamDeviceAeSetMode>(APU_2_RPU_MB_CMD_AE_SET_MODE, Copy::SpecialSet,
                                "Cam device can not set ae mode, the result is %d.\n"),
    rec<&KvoCamDeviceAeGetMode>(APU_2_RPU_MB_CMD_AE_GET_MODE, Copy::SpecialGet,
                                "Cam device can not get ae mode, the result is %d.\n"),
    rec<&KvoCamDeviceAeSetRoi>(APU_2_RPU_MB_CMD_AE_SET_ROI, Copy::SpecialSet,
                               "Cam device can not set ae roi, the result is %d.\n"),
    rec<&KvoCamDeviceAeGetRoi>(APU_2_RPU_MB_CMD_AE_GET_ROI, Copy::SpecialGet,
                               "Cam device can not get ae roi, the result is %d.\n"),
    rec<&KvoCamDeviceAeSetExpTable>(APU_2_RPU_MB_CMD_AE_SET_EXP_TBL, Copy::SpecialSet,
                                    "Cam device can not set ae exp Table, the result is %d.\n"),
    rec<&KvoCamDeviceAeGetExpTable>(APU_2_RPU_MB_CMD_AE_GET_EXP_TBL, Copy::SpecialGet,
                                    "Cam device can not get ae exp table, the result is %d.\n"),
    rec<&KvoCamDeviceAeGetResult>(APU_2_RPU_MB_CMD_AE_GET_RES, Copy::SpecialGet,
                                  "Cam device can not get ae results, the result is %d.\n"),
    CONTROL_GENERIC_ROWS_(AWB, Awb),
    instanceChecked(bare<&registerAwbLib>(APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, Copy::Switch,
                                          "Cam device can not Register Awb Lib, the result is %d.\n"),
                    "ControlKvoCamDeviceRegisterAwbLib"),
    instanceChecked(bare<&KvoCamDeviceUnRegisterAwbLib>(APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, Copy::Switch,
                                                        "Cam device can not UnRegister Awb Lib, the result is %d.\n"),
                    "ControlKvoCamDeviceUnRegisterAwbLib"),
    instanceChecked(rec<&KvoCamDeviceAwbSetMode>(APU_2_RPU_MB_CMD_AWB_SET_MODE, Copy::SpecialSet,
                                                 "Cam device can not set awb mode, the result is %d.\n"),
                    "ControlKvoCamDeviceAwbSetMode"),
    instanceChecked(rec<&KvoCamDeviceAwbGetMode>(APU_2_RPU_MB_CMD_AWB_GET_MODE, Copy::SpecialGet,
                                                 "Cam device can not get awb mode, the result is %d.\n"),
                    "ControlKvoCamDeviceAwbGetMode"),
    instanceChecked(rec<&KvoCamDeviceAwbSetRoi>(APU_2_RPU_MB_CMD_AWB_SET_ROI, Copy::SpecialSet,
                                                "Cam device can not set awb roi, the result is %d.\n"),
                    "ControlKvoCamDeviceAwbSetRoi"),
    instanceChecked(rec<&KvoCamDeviceAwbGetRoi>(APU_2_RPU_MB_CMD_AWB_GET_ROI, Copy::SpecialGet,
                                                "Cam device can not get awb roi, the result is %d.\n"),
                    "ControlKvoCamDeviceAwbGetRoi"),
    instanceChecked(rec<&awbColorTempWeight>(APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight, Copy::SpecialGet,
                                             "Cam device can not get awb TemWeight, the result is %d.\n"),
                    "ControlKvoCamDeviceAwbGetColorTempWeight"),
    instanceChecked(rec<&KvoCamDeviceAwbGetResult>(APU_2_RPU_MB_CMD_AWB_GET_RES, Copy::SpecialGet,
                                                   "Cam device can not get awb result, the result is %d.\n"),
                    "ControlKvoCamDeviceAwbGetResult"),
    rec<&KvoCamDeviceAwbGetCalibData>(APU_2_RPU_MB_CMD_AWB_GET_CALIB_DATA, Copy::Get),
    // The calibration data can only be read: the set command reads them into the wrapper's
    // own record and answers the result, applying nothing.
    rec<&KvoCamDeviceAwbGetCalibData>(APU_2_RPU_MB_CMD_AWB_SET_CALIB_DATA, Copy::Set),
    // measurement and small blocks
    rec<&KvoCamDeviceFusaFaultInjectEnable>(APU_2_RPU_MB_CMD_Fusa_FaultInject_Enable, Copy::Set),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Ecc_Enable, KvoCamDeviceFusaEccEnable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Ecc_Disable, KvoCamDeviceFusaEccDisable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Pixel_Count_Enable, KvoCamDeviceFusaPixelCountEnable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Pixel_Count_Disable, KvoCamDeviceFusaPixelCountDisable, "FUSA"),
    bare<&KvoCamDeviceFusaPixelCountSetConfig>(APU_2_RPU_MB_CMD_SET_Fusa_Pixel_Count, Copy::Set),
    rec<&KvoCamDeviceFusaPixelCountGetConfig>(APU_2_RPU_MB_CMD_GET_Fusa_Pixel_Count, Copy::Get),
    idInText(rec<&fusaTimeoutEnable>(APU_2_RPU_MB_CMD_Fusa_Timeout_Enable, Copy::SpecialSet,
                                     "can not set FusaTimeoutEnable, cmd id: %d, the result is %d.\n")),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Timeout_Disable, KvoCamDeviceFusaTimeoutDisable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Bist_Enable, KvoCamDeviceFusaBistEnable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Bist_Disable, KvoCamDeviceFusaBistDisable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Bist_Power_Up_Enable, KvoCamDeviceFuSaBistPowerUpEnable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Bist_Power_Up_Disable, KvoCamDeviceFuSaBistPowerUpDisable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Crc_Enable, KvoCamDeviceFusaCrcEnable, "FUSA"),
    CONTROL_SUB_SWITCH_(APU_2_RPU_MB_CMD_Fusa_Crc_Disable, KvoCamDeviceFusaCrcDisable, "FUSA"),
    rec<&KvoCamDeviceFusaCrcSetConfig>(APU_2_RPU_MB_CMD_SET_Fusa_Crc, Copy::Set),
    rec<&KvoCamDeviceFusaCrcGetConfig>(APU_2_RPU_MB_CMD_GET_Fusa_Crc, Copy::Get),
    rec<&KvoCamDeviceFusaBistGetConfig>(APU_2_RPU_MB_CMD_GET_Fusa_Bist, Copy::Get),
    bare<&fusaRegisterEventCb>(APU_2_RPU_MB_CMD_Fusa_Register_EventCb, Copy::Switch,
                               "Cam device can not Register FUSA eventcb, the result is %d.\n"),
    bare<&KvoCamDeviceFusaDeRegisterEventCb>(APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb, Copy::Switch,
                                             "Cam device can not DeRegister FUSA eventcb, the result is %d.\n"),
    bare<&KvoCamDeviceFusaReset>(APU_2_RPU_MB_CMD_Fusa_RESET, Copy::Reset),
    rec<&KvoCamDeviceFusaGetVersion>(APU_2_RPU_MB_CMD_Fusa_GET_VERSION, Copy::Version),
    rec<&tpgSetConfig>(APU_2_RPU_MB_CMD_TPG_SetCfg, Copy::Set),
    rec<&tpgGetConfig>(APU_2_RPU_MB_CMD_TPG_GetCfg, Copy::Get),
    bare<&KvoCamDeviceTpgEnable>(APU_2_RPU_MB_CMD_TPG_Enable, Copy::Enable),
    bare<&KvoCamDeviceTpgDisable>(APU_2_RPU_MB_CMD_TPG_Disable, Copy::Disable),
    rec<&KvoCamDeviceTpgGetVersion>(APU_2_RPU_MB_CMD_TPG_GetVersion, Copy::Version),
    rec<&KvoCamDeviceBlsSetConfig>(APU_2_RPU_MB_CMD_BLS_SET_CONFIG, Copy::Set),
    rec<&KvoCamDeviceBlsGetConfig>(APU_2_RPU_MB_CMD_BLS_GET_CONFIG, Copy::Get),
    rec<&blsSetBitWidth>(APU_2_RPU_MB_CMD_BLS_SET_BIT_WIDTH, Copy::Set),
    rec<&KvoCamDeviceBlsGetBitWidth>(APU_2_RPU_MB_CMD_BLS_GET_BIT_WIDTH, Copy::Get),
    rec<&KvoCamDeviceBlsGetStatus>(APU_2_RPU_MB_CMD_BLS_GET_STATUS, Copy::Status),
    bare<&KvoCamDeviceBlsReset>(APU_2_RPU_MB_CMD_BLS_RESET, Copy::Reset),
    rec<&KvoCamDeviceBlsGetVersion>(APU_2_RPU_MB_CMD_BLS_GET_VERSION, Copy::Version),
    CONTROL_GENERIC_ROWS_(CCM, Ccm),
    rec<&cpdSetConfig>(APU_2_RPU_MB_CMD_CPD_SET_CONFIG, Copy::Set),
    takingIn(rec<&cpdGetConfig>(APU_2_RPU_MB_CMD_CPD_GET_CONFIG, Copy::Get), sizeof(CamDeviceCpdType_t)),
    bare<&KvoCamDeviceCpdExpandEnable>(APU_2_RPU_MB_CMD_CPD_EXPAND_ENABLE, Copy::Enable),
    bare<&KvoCamDeviceCpdExpandDisable>(APU_2_RPU_MB_CMD_CPD_EXPAND_DISABLE, Copy::Disable),
    rec<&KvoCamDeviceCpdExpandGetStatus>(APU_2_RPU_MB_CMD_CPD_EXPAND_GET_STATUS, Copy::Status),
    bare<&KvoCamDeviceCpdReset>(APU_2_RPU_MB_CMD_CPD_RESET, Copy::Reset),
    rec<&KvoCamDeviceCpdGetVersion>(APU_2_RPU_MB_CMD_CPD_GET_VERSION, Copy::Version),
    CONTROL_GENERIC_ROWS_(CPROC, Cproc),
    rec<&KvoCamDeviceCprocSetRange>(APU_2_RPU_MB_CMD_CPROC_SET_RANGE, Copy::SpecialSet,
                                    "Cam device can not set cproc range, the result is %d.\n"),
    takingIn(rec<&KvoCamDeviceCprocGetRange>(APU_2_RPU_MB_CMD_CPROC_GET_RANGE, Copy::SpecialGet,
                                             "Cam device can not get cproc range, the result is %d.\n"),
             sizeof(CamDeviceCprocYuvRangeS_t)),
    rec<&KvoCamDeviceCprocGetRangeStatus>(APU_2_RPU_MB_CMD_CPROC_GET_RANGE_STATUS, Copy::Status),
    CONTROL_GENERIC_ROWS_(EXPV2, ExpV2),
    rec<&KvoCamDeviceExpV2SetMeasureWindow>(APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW, Copy::SpecialSet,
                                            "Cam device can not set expv2 window, the result is %d.\r\n"),
    rec<&KvoCamDeviceExpV2GetMeasureWindow>(APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW, Copy::SpecialGet,
                                            "Cam device can not get expv2 window, the result is %d.\r\n"),
    rec<&KvoCamDeviceExpV2GetStatistics>(APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS, Copy::SpecialGet,
                                         "Cam device can not get expv2 statistics, the result is %d.\r\n"),
    CONTROL_GENERIC_ROWS_(GC, Gc),
    // The histograms have two status commands each: statistics first, then the status.
    CONTROL_HIST_ROWS_(HIST256, Hist256),
    CONTROL_HIST_ROWS_(HIST64, Hist64),
    CONTROL_GENERIC_ROWS_(LSC, Lsc),
    CONTROL_GENERIC_ROWS_(WB, Wb),
};
#undef CONTROL_GENERIC_ROWS_
#undef CONTROL_HIST_ROWS_
#undef CONTROL_SUB_SWITCH_

// The largest record a row copies: the wrapper's own storage.
inline constexpr uint32_t kMaxRecord = [] {
  uint32_t m = 4;
  for (const Row &r : kRows) m = r.size > m ? r.size : m;
  return m;
}();

// Every row names a block's command of the list, once, with a record inside the payload.
constexpr bool rowsSound() {
  for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; i++) {
    const Row &r = kRows[i];
    if (r.id == 0 || r.offset + r.size > MBOX_MAX_PAYLOAD || r.takes > r.size) return false;
    for (size_t j = 0; j < i; j++)
      if (kRows[j].id == r.id) return false;
  }
  return true;
}
static_assert(rowsSound());

// Whether id has a row; by value, since the target's compiler folds no address against null.
constexpr bool hasRow(uint32_t id) {
  for (const Row &r : kRows)
    if (r.id == id) return true;
  return false;
}

// The row of id, or null.
constexpr const Row *rowOf(uint32_t id) {
  for (const Row &r : kRows)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace control::module

namespace control {
// Runs the row of a block's command (the dispatcher's handler of every row).
RESULT ControlModuleCommand(payload_template *packet, uint32_t id);
}  // namespace control

#endif
