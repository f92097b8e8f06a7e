// The one module wrapper over the rows: copy in, call, copy out; the Parts' wrapper names as
// entry points over it.
#include <string.h>

#include "brn_printf.h"
#include "control_cmd_table.h"
#include "control_module.h"
#include "control_module_rows.h"

namespace control {
namespace {

using module::Copy;
using module::Row;

// Carries one command through its row: the record is copied from the payload into local storage,
// the device call runs on that copy, and the result is copied back if the rule asks for it. It
// does not test p, so generic, special and subFunc refuse a null packet before calling it.
RESULT run(const Row &r, payload_template *p, uint32_t id) {
  // Has to come first: a Zero row has a null call pointer. Such a command succeeds whatever its
  // instance or payload size.
  if (r.copy == Copy::Zero) return RET_SUCCESS;
  const uint32_t instance = mbox_instance_of(p);
  // checksInstance is both the flag and the name printed. Rows without it let a number past the
  // end through, and the call then gets a null handle.
  if (r.checksInstance && instance >= MBOX_INSTANCE_COUNT) {
    brn_printf("%s Invalid instanceId=%u (max=%u)\n", r.checksInstance, instance, MBOX_INSTANCE_COUNT);
    return RET_OUT_OF_RANGE;
  }
  // A record past the sender's payload would be read stale or answered beyond the reply.
  if ((copiesIn(r.copy) || copiesOut(r.copy)) && r.offset + r.size > p->payload_size) return RET_WRONG_CONFIG;
  CamDeviceHandle_t h = instance < MBOX_INSTANCE_COUNT ? gInst[instance] : nullptr;
  // Zeroed, so a failing get answers no stack contents.
  alignas(8) uint8_t rec[module::kMaxRecord];
  // Handle-only rows have size 0, so nothing is cleared or copied for them. A row with takes, such
  // as the CPD get, brings in only its leading type word; the 516-byte curve behind it stays zero
  // until the call fills it.
  memset(rec, 0, r.size);
  if (copiesIn(r.copy))
    memcpy(rec, p->payload + r.offset, r.size);
  else if (r.takes)
    memcpy(rec, p->payload + r.offset, r.takes);
  const RESULT result = r.call(h, rec);
  // On failure, Get and Status still overwrite the payload with whatever the record holds, while
  // Version and SpecialGet leave the sender's bytes alone. Set rules never write back.
  if (copiesOut(r.copy) && (result == RET_SUCCESS || !copiesOnSuccessOnly(r.copy)))
    memcpy(p->payload + r.offset, rec, r.size);
  if (result != RET_SUCCESS) {
    // The argument count must match the row's format string: two %d for IdResult, one for Result.
    if (r.failArgs == module::FailArgs::IdResult)
      brn_printf(r.failure, int(id), result);
    else
      brn_printf(r.failure, result);
  }
  return result;
}

// A generic wrapper: the row of id when it is one of the wrapper's rule, else nothing and 0.
RESULT generic(payload_template *p, uint32_t id, Copy c) {
  if (!p) return RET_NULL_POINTER;
  const Row *r = module::rowOf(id);
  // A row under another rule is skipped silently: an enable command handed to the Set wrapper
  // returns success and the device is not called.
  return r && r->copy == c ? run(*r, p, id) : RET_SUCCESS;
}

// Runs the row of id whatever its copy rule, and unlike generic it reports an identifier without a
// row as RET_NOT_SUPPORT.
RESULT special(payload_template *p, uint32_t id) {
  if (!p) return RET_NULL_POINTER;
  const Row *r = module::rowOf(id);
  return r ? run(*r, p, id) : RET_NOT_SUPPORT;
}

// A block's sub-block switch by identifier; another identifier: nothing and 0.
RESULT subFunc(payload_template *p, uint32_t id, IspBlockId_t block) {
  if (!p) return RET_NULL_POINTER;
  const Row *r = module::rowOf(id);
  if (!r || r->copy != Copy::Switch) return RET_SUCCESS;
  const CmdEntry &e = cmdEntry(id);
  // Copy::Switch also marks rows such as library registration and the GTM and WDR switches, so the
  // command table's block and operation decide whether this wrapper may run it.
  return e.block == block && (e.op == ISP_OP_SUB_ENABLE || e.op == ISP_OP_SUB_DISABLE) ? run(*r, p, id) : RET_SUCCESS;
}

// The test pattern last set per instance, with the device it was set on: a new device in the
// slot reads zeros. Each slot is touched by its instance's thread only.
struct TpgLast {
  // Only compared with the current handle, never called through. Null, the initial state, matches
  // no live device.
  CamDeviceHandle_t device;
  CamDeviceTpgConfig_t config;
};
TpgLast gTpgLast[MBOX_INSTANCE_COUNT];

// Finds the slot by searching gInst, because the row calls receive a handle and no instance
// number. Without the test on h, a null handle would match the first empty instance.
TpgLast *tpgSlot(CamDeviceHandle_t h) {
  for (uint32_t i = 0; h && i < MBOX_INSTANCE_COUNT; i++)
    if (gInst[i] == h) return &gTpgLast[i];
  return nullptr;
}

}  // namespace

namespace module {
RESULT tpgSetConfig(CamDeviceHandle_t h, const CamDeviceTpgConfig_t *p) {
  const RESULT result = KvoCamDeviceTpgSetConfig(h, p);
  // Stored only after the device accepted it, so a failed set keeps the earlier pattern. The
  // configuration is copied by value because p points into run's stack record.
  if (TpgLast *t = tpgSlot(h); t && result == RET_SUCCESS) *t = {h, *p};
  return result;
}
RESULT tpgGetConfig(CamDeviceHandle_t h, CamDeviceTpgConfig_t *p) {
  TpgLast *t = tpgSlot(h);
  if (!t) return RET_WRONG_HANDLE;
  // If device A set a pattern and B now holds the same instance, the handles differ and B reads
  // zeros with success.
  if (t->device == h)
    *p = t->config;
  else
    memset(p, 0, sizeof *p);
  return RET_SUCCESS;
}
// Needed besides the handle comparison in tpgGetConfig: a new device could get the same handle
// value as the destroyed one and would then read its pattern.
void forgetTestPattern(uint32_t instance) {
  if (instance < MBOX_INSTANCE_COUNT) gTpgLast[instance] = {};
}
}  // namespace module

// The null check and the answer for an unknown identifier both come from special.
RESULT ControlModuleCommand(payload_template *packet, uint32_t id) { return special(packet, id); }

}  // namespace control

using control::module::Copy;

extern "C" {

RESULT ControlKvoCamDeviceSubModuleSetConfig(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Set); }
RESULT ControlKvoCamDeviceSubModuleGetConfig(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Get); }
// The histograms' statistics commands also carry the Status rule, so they pass through here as
// well as the plain status commands.
RESULT ControlKvoCamDeviceSubModuleGetStatus(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Status); }
RESULT ControlKvoCamDeviceSubModuleReset(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Reset); }
RESULT ControlKvoCamDeviceSubModuleEnable(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Enable); }
RESULT ControlKvoCamDeviceSubModuleDisable(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Disable); }
RESULT ControlKvoCamDeviceSubModuleGetVersion(payload_template *p, uint32_t id) { return control::generic(p, id, Copy::Version); }

// The entry points without an id parameter fix their command themselves; the packet supplies only
// the instance and the record.
RESULT ControlKvoCamDevice2DnrLumaEnable(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_2DNR_LUMA_ENABLE); }
RESULT ControlKvoCamDevice2DnrLumaDisable(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_2DNR_LUMA_DISABLE); }
// The AF and AFM entries from here to the measure windows have Zero rows: a non-null packet gets
// success and its payload stays unchanged.
RESULT ControlKvoCamDeviceAfRegister(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AF_REGISTER); }
RESULT ControlKvoCamDeviceAfUnRegister(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AF_UNREGISTER); }
RESULT ControlKvoCamDeviceAfSetMode(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AF_SET_MODE); }
RESULT ControlKvoCamDeviceAfGetMode(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AF_GET_MODE); }
RESULT ControlKvoCamDeviceAfmSetThreshold(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AFM_SET_THRESHOLD); }
RESULT ControlKvoCamDeviceAfmGetThreshold(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AFM_GET_THRESHOLD); }
RESULT ControlKvoCamDeviceAfmGetStatistics(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AFM_GET_STATISTICS); }
RESULT ControlKvoCamDeviceAfmSetMeasureWindow(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AFM_SET_MEASURE_WINDOW); }
RESULT ControlKvoCamDeviceAfmGetMeasureWindow(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_AFM_GET_MEASURE_WINDOW); }


// pipe group
RESULT ControlKvoCamDeviceDmscSubFuncEnaDisable(payload_template *p, uint32_t id) { return control::subFunc(p, id, ISP_BLOCK_DMSC); }
RESULT ControlKvoCamDeviceEeSubFuncEnaDisable(payload_template *p, uint32_t id) { return control::subFunc(p, id, ISP_BLOCK_EE); }
RESULT ControlKvoCamDeviceRgbirSubFuncEnaDisable(payload_template *p, uint32_t id) { return control::subFunc(p, id, ISP_BLOCK_RGBIR); }
RESULT ControlKvoCamDeviceFusaSubFuncEnaDisable(payload_template *p, uint32_t id) { return control::subFunc(p, id, ISP_BLOCK_FUSA); }
RESULT ControlKvoCamDeviceGtmBlackWhiteCorrectionEnable(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_GTM_BWC_ENABLE); }
RESULT ControlKvoCamDeviceGtmBlackWhiteCorrectionDisable(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_GTM_BWC_DISABLE); }
RESULT ControlKvoCamDeviceWdrHaloColorFadingEnable(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_WDR_HCF_ENABLE); }
RESULT ControlKvoCamDeviceWdrHaloColorFadingDisable(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_WDR_HCF_DISABLE); }

// Auto group
#define CONTROL_AUTO_ENTRY_(Name, id) \
  RESULT ControlKvoCamDevice##Name(payload_template *p) { return control::special(p, APU_2_RPU_MB_CMD_##id); }
// The second argument is pasted onto the command prefix, so its spelling and case must match the
// enumerator: AE_SET_MODE becomes APU_2_RPU_MB_CMD_AE_SET_MODE.
CONTROL_AUTO_ENTRY_(RegisterAeLib, REGISTER_AELIB)
CONTROL_AUTO_ENTRY_(UnRegisterAeLib, UNREGISTER_AELIB)
CONTROL_AUTO_ENTRY_(AeSetMode, AE_SET_MODE)
CONTROL_AUTO_ENTRY_(AeGetMode, AE_GET_MODE)
CONTROL_AUTO_ENTRY_(AeSetRoi, AE_SET_ROI)
CONTROL_AUTO_ENTRY_(AeGetRoi, AE_GET_ROI)
CONTROL_AUTO_ENTRY_(AeSetExpTable, AE_SET_EXP_TBL)
CONTROL_AUTO_ENTRY_(AeGetExpTable, AE_GET_EXP_TBL)
CONTROL_AUTO_ENTRY_(AeGetResult, AE_GET_RES)
CONTROL_AUTO_ENTRY_(RegisterAwbLib, REGISTER_AWB_LIB)
CONTROL_AUTO_ENTRY_(UnRegisterAwbLib, UNREGISTER_AWB_LIB)
CONTROL_AUTO_ENTRY_(AwbSetMode, AWB_SET_MODE)
CONTROL_AUTO_ENTRY_(AwbGetMode, AWB_GET_MODE)
CONTROL_AUTO_ENTRY_(AwbSetRoi, AWB_SET_ROI)
CONTROL_AUTO_ENTRY_(AwbGetRoi, AWB_GET_ROI)
CONTROL_AUTO_ENTRY_(AwbGetColorTempWeight, AWB_GET_ColorTempWeight)
CONTROL_AUTO_ENTRY_(AwbGetResult, AWB_GET_RES)

// measurement and small blocks
CONTROL_AUTO_ENTRY_(FusaTimeoutEnable, Fusa_Timeout_Enable)
CONTROL_AUTO_ENTRY_(FusaRegisterEventCb, Fusa_Register_EventCb)
CONTROL_AUTO_ENTRY_(FusaDeRegisterEventCb, Fusa_Deregister_EventCb)
CONTROL_AUTO_ENTRY_(CprocSetRange, CPROC_SET_RANGE)
CONTROL_AUTO_ENTRY_(CprocGetRange, CPROC_GET_RANGE)
#undef CONTROL_AUTO_ENTRY_
RESULT CtrlKvoCamDeviceExpV2SetMeasureWindow(payload_template *p) {
  // Written out by hand because these names start with Ctrl, while the macro above produces
  // Control.
  return control::special(p, APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW);
}
RESULT CtrlKvoCamDeviceExpV2GetMeasureWindow(payload_template *p) {
  return control::special(p, APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW);
}
RESULT CtrlKvoCamDeviceExpV2GetStatistics(payload_template *p) {
  // A SpecialGet row: if the call fails, the payload goes back as it was sent, so the caller must
  // check the result before reading statistics.
  return control::special(p, APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS);
}

}  // extern "C"
