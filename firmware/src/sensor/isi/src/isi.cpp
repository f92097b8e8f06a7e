// The sensor interface: registration against the driver catalogue, and every checked wrapper
// written once as a template over a row of the wrapper table.
#include <stddef.h>
#include <string.h>

#include <type_traits>

#include "fw_addr.h"
#include "isi.h"
#include "oslayer.h"
#include "sensor_drv_catalogue.h"
#include "trace.h"

// Turns a driver record into a sensor handle and puts one checking layer between callers and the
// driver's table. Registration looks the record's function word up in the catalogue, lets the row
// found fill a freshly zeroed table and hands that table to the driver's Create, which stores the
// handle. From then on the extern "C" one-liners instantiate wrap with a constant row and a slot,
// and wrap finds the table through the handle's first word. Unregistration calls Release and then
// frees the table, after which the handle must not be used. No per-sensor state is kept here, so
// registration comes first and unregistration last.
CREATE_SHORT_TRACER(ISI_INFO, "ISI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_SHORT_TRACER(ISI_ERROR, "ISI_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// What a wrapper checks of its pointer arguments before calling the slot.
enum class PointerRule {
  kNone,      // not checked (the driver answers) or no pointer argument
  kNullIs9,   // a null record or output answers RET_NULL_POINTER
  kNullIs8,   // a null value array answers RET_WRONG_HANDLE
};

// Each row becomes a constant with static storage, so wrap can take it by reference as a template
// argument and settle the pointer rule at compile time.
struct WrapperRow {
  // The public function's name, not the slot's; it fills the %s of the enter, exit and empty-slot
  // traces.
  const char *name;
  PointerRule pointers;
  const char *emptyTrace;  // info trace when the slot is empty, or null
  bool spacedTrace;        // "%s (enter)\n" rather than "%s: (enter)\n"
};

// Every wrapper checks the handle first (8): a null handle or a handle without its table.
#define ISI_WRAPPERS(X)                                                            \
  X(Open, IsiOpenIss, pIsiOpenIss, kNone, nullptr, false)                          \
  X(Close, IsiCloseIss, pIsiCloseIss, kNone, nullptr, false)                       \
  X(ReadReg, IsiReadRegIss, pIsiReadRegIss, kNullIs9, nullptr, true)               \
  X(WriteReg, IsiWriteRegIss, pIsiWriteRegIss, kNone, nullptr, true)               \
  X(GetMode, IsiGetModeIss, pIsiGetModeIss, kNullIs9, nullptr, false)              \
  X(EnumMode, IsiEnumModeIss, pIsiEnumModeIss, kNullIs9, nullptr, false)           \
  X(GetCaps, IsiGetCapsIss, pIsiGetCapsIss, kNullIs9, nullptr, false)              \
  X(CheckConnection, IsiCheckConnectionIss, pIsiCheckConnectionIss, kNone, nullptr, false) \
  X(GetRevision, IsiGetRevisionIss, pIsiGetRevisionIss, kNullIs9, nullptr, false)  \
  X(SetStreaming, IsiSetStreamingIss, pIsiSetStreamingIss, kNone, nullptr, false)  \
  X(GetAeBaseInfo, IsiGetAeBaseInfoIss, pIsiGetAeBaseInfoIss, kNullIs9, nullptr, false) \
  X(ExpControl, IsiSensorExecuteExposureControl, pIsiExcuteExpControlIss, kNullIs9, nullptr, false) \
  X(GetAGain, IsiGetAGainIss, pIsiGetAGainIss, kNullIs9, nullptr, false)           \
  X(SetAGain, IsiSetAGainIss, pIsiSetAGainIss, kNullIs8, nullptr, false)           \
  X(GetDGain, IsiGetDGainIss, pIsiGetDGainIss, kNullIs9, nullptr, false)           \
  X(SetDGain, IsiSetDGainIss, pIsiSetDGainIss, kNullIs8, nullptr, false)           \
  X(GetIntTime, IsiGetIntTimeIss, pIsiGetIntTimeIss, kNullIs9, nullptr, false)     \
  X(SetIntTime, IsiSetIntTimeIss, pIsiSetIntTimeIss, kNullIs8, nullptr, false)     \
  X(GetFps, IsiGetFpsIss, pIsiGetFpsIss, kNullIs9, nullptr, false)                 \
  X(SetFps, IsiSetFpsIss, pIsiSetFpsIss, kNone, "%s: pIsiSetFpsIss is NULL\n", false) \
  X(GetIspStatus, IsiGetIspStatusIss, pIsiGetIspStatusIss, kNone, "%s: pIsiGetIspStatusIss is NULL\n", false) \
  X(SetBlc, IsiSetBlcIss, pIsiSetBlcIss, kNone, nullptr, false)                    \
  X(GetBlc, IsiGetBlcIss, pIsiGetBlcIss, kNone, nullptr, false)                    \
  X(SetWB, IsiSetWBIss, pIsiSetWBIss, kNone, nullptr, false)                       \
  X(GetWB, IsiGetWBIss, pIsiGetWBIss, kNone, nullptr, false)                       \
  X(SetTpg, IsiSetTpgIss, pIsiSetTpgIss, kNone, nullptr, false)                    \
  X(GetTpg, IsiGetTpgIss, pIsiGetTpgIss, kNone, nullptr, false)                    \
  X(GetOtpData, IsiGetOtpDataIss, pIsiGetOtpDataIss, kNullIs9, nullptr, false)     \
  X(FocusCreate, IsiFocusCreateIss, pIsiFocusCreateIss, kNone, "%s AF not support:%d\n", false) \
  X(FocusRelease, IsiFocusReleaseIss, pIsiFocusReleaseIss, kNone, nullptr, false)  \
  X(FocusGetCalibrate, IsiFocusGetCalibrateIss, pIsiFocusGetCalibrateIss, kNullIs9, nullptr, false) \
  X(FocusSet, IsiFocusSetIss, pIsiFocusSetIss, kNullIs9, nullptr, false)           \
  X(FocusGet, IsiFocusGetIss, pIsiFocusGetIss, kNullIs9, nullptr, false)           \
  X(SetIrLight, IsiSetInfraredLightExpParamIss, pIsiSetIRLightExpIss, kNullIs9, nullptr, false) \
  X(GetIrLight, IsiGetInfraredLightExpParamIss, pIsiGetIRLightExpIss, kNullIs9, nullptr, false) \
  X(QueryMetadataAttr, IsiQueryMetadataAttrIss, pIsiQueryMetadataAttrIss, kNullIs9, nullptr, false) \
  X(SetMetadataAttrEnable, IsiSetMetadataAttrEnableIss, pIsiSetMetadataAttrEnableIss, kNone, nullptr, false) \
  X(GetMetadataAttrEnable, IsiGetMetadataAttrEnableIss, pIsiGetMetadataAttrEnableIss, kNullIs9, nullptr, false) \
  X(GetMetadataWindow, IsiGetMetadataWindowIss, pIsiGetMetadataWindowIss, kNullIs9, nullptr, false)

// Turns a table line into a constant: the Open line becomes kOpen = {"IsiOpenIss",
// PointerRule::kNone, nullptr, false}. The # operator makes the trace name from the function's own
// identifier.
#define ISI_ROW(key, wrapper, slot, rule, empty, spaced) \
  constexpr WrapperRow k##key = {#wrapper, PointerRule::rule, empty, spaced};
ISI_WRAPPERS(ISI_ROW)
#undef ISI_ROW

const IsiSensor_t *table_of(IsiSensorHandle_t handle) {
  // The handle points to the driver's context, whose first member is the table pointer, so reading
  // one pointer through the handle yields the table. A context whose first member is null gives
  // null as well, and both cases end as RET_WRONG_HANDLE in the callers.
  return handle == nullptr ? nullptr : *static_cast<const IsiSensor_t *const *>(handle);
}

// Lets wrap test its whole argument list in one expression although the list mixes pointers and
// plain values. In IsiReadRegIss a register number of 0 counts as present, while a null value
// pointer does not.
template <class A>
bool is_null(A a) {
  // The branch must be if constexpr: comparing a uint16_t argument with nullptr would not compile,
  // and the discarded branch is never instantiated for it.
  if constexpr (std::is_pointer_v<A>) return a == nullptr;
  else return false;
}

// An enumeration's word as its integer: a mode a driver answered (a virtual sensor's comes
// from Linux) may hold any word, and loading it as the enumeration would be undefined.
template <class E>
long word_of(const E &e) {
  // The underlying type has the same size as the enumeration, so the copy below fills v exactly.
  std::underlying_type_t<E> v;
  // Copies the bytes without reading them as an enumeration; e comes in by reference for the same
  // reason, since passing it by value would already load it.
  memcpy(&v, &e, sizeof v);
  return static_cast<long>(v);
}

// Expects a non-null record. wrap calls it for the kGetMode row alone, whose kNullIs9 rule has
// already turned a null record away.
void trace_mode(const IsiSensorMode_t *m) {
  trace(0, ISI_INFO, "******************************\n");
  trace(0, ISI_INFO, "Current Sensor Mode:\n");
  trace(0, ISI_INFO, "Mode Index: %d \n", m->index);
  trace(0, ISI_INFO, "Resolution: %d * %d\n", m->width, m->height);
  // fps is held in thousandths: 29970 prints as 29.970. The %03d keeps leading zeros, so 25005
  // prints as 25.005 and not as 25.5.
  trace(0, ISI_INFO, "fps: %d.%03d \n", m->fps / 1000, m->fps % 1000);
  trace(0, ISI_INFO, "hdr_mode: %ld \n", word_of(m->hdrMode));
  trace(0, ISI_INFO, "stitching_mode: %ld \n", word_of(m->stitchingMode));
  trace(0, ISI_INFO, "bit_width: %d \n", m->bitWidth);
  trace(0, ISI_INFO, "bayer_pattern: %ld \n", word_of(m->bayerPattern));
  trace(0, ISI_INFO, "******************************\n");
}

// The one checked wrapper: handle, then pointers, then slot; the slot's result unchanged.
template <const WrapperRow &Row, class... A>
RESULT wrap(RESULT (*IsiSensor_t::*slot)(IsiSensorHandle_t, A...), IsiSensorHandle_t handle,
            std::type_identity_t<A>... args) {
  // Traced before any check, so a refused call leaves an enter line with no matching exit line.
  // The arguments' type_identity_t keeps them out of deduction: A is taken from the slot's
  // signature, and the arguments convert to it.
  trace(0, ISI_INFO, Row.spacedTrace ? "%s (enter)\n" : "%s: (enter)\n", Row.name);
  const IsiSensor_t *table = table_of(handle);
  // The handle is judged before the arguments, so a call with both a null handle and a null record
  // answers RET_WRONG_HANDLE.
  if (table == nullptr) return RET_WRONG_HANDLE;
  // For a kNone row the whole check is dropped at compile time and a null pointer travels on to
  // the driver, which has to answer for it.
  if constexpr (Row.pointers != PointerRule::kNone) {
    // The fold tests the arguments from left to right and one null pointer is enough: in the
    // exposure control a null in or a null out gives RET_NULL_POINTER.
    if ((is_null(args) || ...)) return Row.pointers == PointerRule::kNullIs8 ? RET_WRONG_HANDLE : RET_NULL_POINTER;
  }
  // Reached after the pointer check, so a null record on an unsupported operation answers 9 or 8
  // rather than 2.
  if (table->*slot == nullptr) {
    // The trailing 0 serves the %d of the focus-create text, which ends in "not support:0"; the
    // other texts have no place for it.
    if (Row.emptyTrace != nullptr) trace(0, ISI_INFO, Row.emptyTrace, Row.name, 0);
    return RET_NOT_SUPPORT;
  }
  // Pointers go through as given, so what the driver writes lands directly in the caller's record
  // or array.
  const RESULT result = (table->*slot)(handle, args...);
  // Comparing the row's address picks this out at compile time; in the other instantiations the
  // call is discarded, as their arguments would not fit trace_mode. The result is not looked at,
  // so after a failed call the trace shows whatever the caller's record holds.
  if constexpr (&Row == &kGetMode) trace_mode(args...);
  trace(0, ISI_INFO, Row.spacedTrace ? "%s (exit)\n" : "%s: (exit)\n", Row.name);
  return result;
}

// Used on the failure paths of registration and in unregistration; failure is the text to trace
// when osFree refuses the block.
RESULT free_table(IsiSensor_t *table, const char *failure) {
  if (osFree(table) == OSLAYER_OK) return RET_SUCCESS;
  trace(0, ISI_ERROR, failure);
  return RET_FAILURE;
}

}  // namespace

extern "C" {

// Builds up in a fixed order: check, look up, allocate, fill, create. A failure after the
// allocation gives the table back before returning, and *handle is left for the driver's Create to
// write.
RESULT IsiSensorDrvHandleRegisterIss(const IsiCamDrvConfig_t *config, IsiSensorHandle_t *handle) {
  trace(0, ISI_INFO, "%s: (enter)\n", __func__);
  if (config == nullptr || handle == nullptr) return RET_NULL_POINTER;
  // The function word came from outside: only a catalogue row's own function is ever called.
  const SensorDrvEntry_t *row = SensorDrvFindByGetSensor(config->pIsiGetSensorIss);
  // Decided before *handle is read for the state check, so an unknown function word gives
  // RET_WRONG_CONFIG even when the handle is already set.
  if (row == nullptr) return RET_WRONG_CONFIG;
  // A set handle means a live registration; overwriting it would lose the context and table behind
  // it. The caller therefore has to start with a null handle and clear it again after
  // unregistering.
  if (*handle != nullptr) {
    trace(0, ISI_ERROR, "%s: isi sensor handle already exist!\n", __func__);
    return RET_WRONG_STATE;
  }
  IsiSensorInstanceConfig_t instance;
  // Clears the reserved fields too, so the driver's Create sees zeros in whatever is not assigned
  // below.
  memset(&instance, 0, sizeof instance);
  auto *table = static_cast<IsiSensor_t *>(osMalloc(sizeof(IsiSensor_t)));
  if (table == nullptr) return RET_OUT_OF_MEMORY;
  // Slots the driver does not fill must read as null, because wrap takes a null slot as not
  // supported; without this they would hold leftover heap bytes and be called.
  memset(table, 0, sizeof *table);

  // The call goes through the catalogue row, not through the record's word.
  if (const RESULT r = row->getSensor(table); r != RET_SUCCESS) {
    trace(0, ISI_ERROR, "%s: isi get sensor function pointer error %d!\n", __func__, r);
    // The driver's own code is passed on here, unlike a Create failure, unless the table cannot be
    // freed, which turns the answer into RET_FAILURE.
    return free_table(table, "Can't free instConfig.pSensor\n") == RET_SUCCESS ? r : RET_FAILURE;
  }
  instance.sensorDevId = config->sensorDevId;
  instance.drvConfigByte = config->drvConfigByte;
  instance.instanceId = config->instanceId;
  // Create has to make this pointer the first member of its context, or table_of will not find the
  // table. The instance itself lives on this stack frame, so a driver must copy what it needs and
  // not keep the config pointer.
  instance.pSensor = table;

  // A table without Create is handled as a failed Create: the trace shows 2, the caller gets
  // RET_FAILURE.
  const RESULT r = table->pIsiCreateIss == nullptr ? RET_NOT_SUPPORT : table->pIsiCreateIss(&instance, handle);
  // Success with a null handle also counts as failure, since the caller would have nothing to
  // unregister with; the trace then shows 0.
  if (r != RET_SUCCESS || *handle == nullptr) {
    trace(0, ISI_ERROR, "%s: isi get sensor handle failed %d!\n", __func__, r);
    free_table(table, "Can't free instConfig.pSensor\n");
    return RET_FAILURE;
  }
  trace(0, ISI_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

// The counterpart of registration. With a null handle, a missing table or an empty Release slot it
// returns early and frees nothing.
RESULT IsiSensorDrvHandleUnRegisterIss(IsiSensorHandle_t handle) {
  trace(0, ISI_INFO, "%s: (enter)\n", __func__);
  // The table pointer is fetched before Release runs, because the context it is read from is gone
  // afterwards. Casting const away is allowed: the table was allocated as a writable object at
  // registration.
  IsiSensor_t *table = const_cast<IsiSensor_t *>(table_of(handle));
  if (table == nullptr) return RET_WRONG_HANDLE;
  if (table->pIsiReleaseIss == nullptr) return RET_NOT_SUPPORT;
  const RESULT r = table->pIsiReleaseIss(handle);  // the driver frees its context
  // The table is freed whatever Release answered, so the handle is spent even when r reports an
  // error, and a second unregistration must not be tried.
  if (free_table(table, "Can't free pSensorCb\n") != RET_SUCCESS) return RET_FAILURE;
  trace(0, ISI_INFO, "%s: (exit)\n", __func__);
  return r;
}

// The row supplies the name, pointer rule and traces, while the slot called is the member pointer
// given here; in each of these lines the two must name the same operation.
RESULT IsiOpenIss(IsiSensorHandle_t h, uint32_t mode) { return wrap<kOpen>(&IsiSensor_t::pIsiOpenIss, h, mode); }
RESULT IsiCloseIss(IsiSensorHandle_t h) { return wrap<kClose>(&IsiSensor_t::pIsiCloseIss, h); }
RESULT IsiReadRegIss(IsiSensorHandle_t h, uint16_t reg, uint16_t *value) { return wrap<kReadReg>(&IsiSensor_t::pIsiReadRegIss, h, reg, value); }
RESULT IsiWriteRegIss(IsiSensorHandle_t h, uint16_t reg, uint16_t value) { return wrap<kWriteReg>(&IsiSensor_t::pIsiWriteRegIss, h, reg, value); }
RESULT IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *mode) { return wrap<kGetMode>(&IsiSensor_t::pIsiGetModeIss, h, mode); }
RESULT IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *mode) { return wrap<kEnumMode>(&IsiSensor_t::pIsiEnumModeIss, h, mode); }
RESULT IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) { return wrap<kGetCaps>(&IsiSensor_t::pIsiGetCapsIss, h, caps); }
RESULT IsiCheckConnectionIss(IsiSensorHandle_t h) { return wrap<kCheckConnection>(&IsiSensor_t::pIsiCheckConnectionIss, h); }
RESULT IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *revision) { return wrap<kGetRevision>(&IsiSensor_t::pIsiGetRevisionIss, h, revision); }
RESULT IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) { return wrap<kSetStreaming>(&IsiSensor_t::pIsiSetStreamingIss, h, on); }
RESULT IsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) { return wrap<kGetAeBaseInfo>(&IsiSensor_t::pIsiGetAeBaseInfoIss, h, info); }
RESULT IsiSensorExecuteExposureControl(IsiSensorHandle_t h, const IsiSensorExpParam_t *in, IsiSensorExpParam_t *out) { return wrap<kExpControl>(&IsiSensor_t::pIsiExcuteExpControlIss, h, in, out); }
RESULT IsiGetAGainIss(IsiSensorHandle_t h, float32_t *gain) { return wrap<kGetAGain>(&IsiSensor_t::pIsiGetAGainIss, h, gain); }
// A null array answers RET_WRONG_HANDLE here, while the matching getter answers RET_NULL_POINTER;
// the two other array setters do the same.
RESULT IsiSetAGainIss(IsiSensorHandle_t h, float32_t *gain) { return wrap<kSetAGain>(&IsiSensor_t::pIsiSetAGainIss, h, gain); }
RESULT IsiGetDGainIss(IsiSensorHandle_t h, float32_t *gain) { return wrap<kGetDGain>(&IsiSensor_t::pIsiGetDGainIss, h, gain); }
RESULT IsiSetDGainIss(IsiSensorHandle_t h, float32_t *gain) { return wrap<kSetDGain>(&IsiSensor_t::pIsiSetDGainIss, h, gain); }
RESULT IsiGetIntTimeIss(IsiSensorHandle_t h, float32_t *seconds) { return wrap<kGetIntTime>(&IsiSensor_t::pIsiGetIntTimeIss, h, seconds); }
RESULT IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *seconds) { return wrap<kSetIntTime>(&IsiSensor_t::pIsiSetIntTimeIss, h, seconds); }
RESULT IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) { return wrap<kGetFps>(&IsiSensor_t::pIsiGetFpsIss, h, fps); }
RESULT IsiSetFpsIss(IsiSensorHandle_t h, uint32_t fps) { return wrap<kSetFps>(&IsiSensor_t::pIsiSetFpsIss, h, fps); }
// The status pointer is not checked, so a null one reaches the driver.
RESULT IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *status) { return wrap<kGetIspStatus>(&IsiSensor_t::pIsiGetIspStatusIss, h, status); }
RESULT IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *blc) { return wrap<kSetBlc>(&IsiSensor_t::pIsiSetBlcIss, h, blc); }
RESULT IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *blc) { return wrap<kGetBlc>(&IsiSensor_t::pIsiGetBlcIss, h, blc); }
RESULT IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *wb) { return wrap<kSetWB>(&IsiSensor_t::pIsiSetWBIss, h, wb); }
RESULT IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *wb) { return wrap<kGetWB>(&IsiSensor_t::pIsiGetWBIss, h, wb); }
// The pattern travels by value, so there is no pointer to check.
RESULT IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t tpg) { return wrap<kSetTpg>(&IsiSensor_t::pIsiSetTpgIss, h, tpg); }
RESULT IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *tpg) { return wrap<kGetTpg>(&IsiSensor_t::pIsiGetTpgIss, h, tpg); }
RESULT IsiGetOtpDataIss(IsiSensorHandle_t h, IsiSensorOtpData_t *otp) { return wrap<kGetOtpData>(&IsiSensor_t::pIsiGetOtpDataIss, h, otp); }
RESULT IsiFocusCreateIss(IsiSensorHandle_t h) { return wrap<kFocusCreate>(&IsiSensor_t::pIsiFocusCreateIss, h); }
RESULT IsiFocusReleaseIss(IsiSensorHandle_t h) { return wrap<kFocusRelease>(&IsiSensor_t::pIsiFocusReleaseIss, h); }
RESULT IsiFocusGetCalibrateIss(IsiSensorHandle_t h, IsiFocusCalibAttr_t *calib) { return wrap<kFocusGetCalibrate>(&IsiSensor_t::pIsiFocusGetCalibrateIss, h, calib); }
RESULT IsiFocusSetIss(IsiSensorHandle_t h, const IsiFocusPos_t *pos) { return wrap<kFocusSet>(&IsiSensor_t::pIsiFocusSetIss, h, pos); }
RESULT IsiFocusGetIss(IsiSensorHandle_t h, IsiFocusPos_t *pos) { return wrap<kFocusGet>(&IsiSensor_t::pIsiFocusGetIss, h, pos); }
// The public name and the slot's name differ for the infrared pair; traces print the public one.
RESULT IsiSetInfraredLightExpParamIss(IsiSensorHandle_t h, const IsiInfraredLightExpParam_t *ir) { return wrap<kSetIrLight>(&IsiSensor_t::pIsiSetIRLightExpIss, h, ir); }
RESULT IsiGetInfraredLightExpParamIss(IsiSensorHandle_t h, IsiInfraredLightExpParam_t *ir) { return wrap<kGetIrLight>(&IsiSensor_t::pIsiGetIRLightExpIss, h, ir); }
RESULT IsiQueryMetadataAttrIss(IsiSensorHandle_t h, uint32_t *mask) { return wrap<kQueryMetadataAttr>(&IsiSensor_t::pIsiQueryMetadataAttrIss, h, mask); }
RESULT IsiSetMetadataAttrEnableIss(IsiSensorHandle_t h, uint32_t mask) { return wrap<kSetMetadataAttrEnable>(&IsiSensor_t::pIsiSetMetadataAttrEnableIss, h, mask); }
RESULT IsiGetMetadataAttrEnableIss(IsiSensorHandle_t h, uint32_t *mask) { return wrap<kGetMetadataAttrEnable>(&IsiSensor_t::pIsiGetMetadataAttrEnableIss, h, mask); }
RESULT IsiGetMetadataWindowIss(IsiSensorHandle_t h, IsiMetadataWinInfo_t *win) { return wrap<kGetMetadataWindow>(&IsiSensor_t::pIsiGetMetadataWindowIss, h, win); }

}  // extern "C"
