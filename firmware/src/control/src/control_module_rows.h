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
#include "control.h"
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
  uint16_t offset;  // of the record in the payload: 4, or 8 after a type word
  uint32_t size;    // of the record
  const char *failure;
  FailArgs failArgs;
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

// A block served by the seven generic wrappers: its commands from the block list.
#define CONTROL_GENERIC_ROWS_(BLOCK, Name)                                                                 \
  rec<&KvoCamDevice##Name##SetConfig>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_SET_CONFIG), Copy::Set),            \
      rec<&KvoCamDevice##Name##GetConfig>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_GET_CONFIG), Copy::Get),        \
      rec<&KvoCamDevice##Name##GetStatus>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_GET_STATUS), Copy::Status),     \
      bare<&KvoCamDevice##Name##Reset>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_RESET), Copy::Reset),              \
      bare<&KvoCamDevice##Name##Enable>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_ENABLE), Copy::Enable),           \
      bare<&KvoCamDevice##Name##Disable>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_DISABLE), Copy::Disable),        \
      rec<&KvoCamDevice##Name##GetVersion>(cmdOf(ISP_BLOCK_##BLOCK, ISP_OP_GET_VERSION), Copy::Version)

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
};
#undef CONTROL_GENERIC_ROWS_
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
    if (r.id == 0 || r.offset + r.size > MBOX_MAX_PAYLOAD) return false;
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
