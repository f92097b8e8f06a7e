// The fake driver and the test catalogue that links in place of the firmware's.
#include "fake_sensor.h"

#include <string.h>

#include <tuple>
#include <type_traits>

#include "fw_addr.h"
#include "oslayer.h"

namespace fake_sensor {

Settings settings;
std::vector<Call> calls;
unsigned getSensorCalls = 0;

namespace {

template <class A>
uint64_t word(A a) {
  if constexpr (std::is_pointer_v<A>) return reinterpret_cast<uintptr_t>(a);
  else if constexpr (std::is_same_v<A, IsiSensorTpg_t>) return (uint64_t{a.pattern} << 32) | a.enable;
  else return static_cast<uint64_t>(a);
}

template <unsigned Slot, class... A>
RESULT record_call(IsiSensorHandle_t handle, A... args) {
  Call c = {Slot, handle, {0, 0}};
  unsigned i = 0;
  ((i < 2 ? (c.arg[i++] = word(args), 0) : 0), ...);
  calls.push_back(c);
  if constexpr (Slot == 7) {  // GetMode
    using First = std::tuple_element_t<0, std::tuple<A...>>;
    if constexpr (std::is_same_v<First, IsiSensorMode_t *>) *std::get<0>(std::tuple<A...>(args...)) = settings.mode;
  }
  return settings.slotResult;
}

template <unsigned Slot, class F>
struct Stub;
template <unsigned Slot, class... A>
struct Stub<Slot, RESULT (*)(IsiSensorHandle_t, A...)> {
  static RESULT call(IsiSensorHandle_t h, A... a) { return record_call<Slot>(h, a...); }
};

RESULT create(IsiSensorInstanceConfig_t *config, IsiSensorHandle_t *handle) {
  calls.push_back(Call{1, nullptr, {reinterpret_cast<uintptr_t>(config), reinterpret_cast<uintptr_t>(handle)}});
  if (settings.createResult != RET_SUCCESS) return settings.createResult;
  if (settings.createLeavesHandleNull) return RET_SUCCESS;
  auto *ctx = static_cast<Context *>(osMalloc(sizeof(Context)));
  if (ctx == nullptr) return RET_OUT_OF_MEMORY;
  *ctx = Context{config->pSensor, config->sensorDevId, config->instanceId, config->drvConfigByte};
  *handle = ctx;
  return RET_SUCCESS;
}

RESULT release(IsiSensorHandle_t handle) {
  calls.push_back(Call{4, handle, {0, 0}});
  osFree(handle);
  return settings.slotResult;
}

#define FAKE_SLOT(n, slot) \
  t->slot = settings.emptySlots[n] ? nullptr : &Stub<n, decltype(IsiSensor_t::slot)>::call;

template <unsigned Which>
RESULT get_sensor(IsiSensor_t *t) {
  getSensorCalls++;
  if (settings.getSensorResult != RET_SUCCESS) return settings.getSensorResult;
  static const char *const names[] = {"Ox03f10", "Ox08b40", "Ox05b1s", "IMX728", "IMX623", "semu", "virtualSensor"};
  t->pszName = names[Which];
  t->pIsiCreateIss = settings.emptySlots[1] ? nullptr : create;
  t->pIsiReleaseIss = settings.emptySlots[4] ? nullptr : release;
  FAKE_SLOT(2, pIsiOpenIss) FAKE_SLOT(3, pIsiCloseIss) FAKE_SLOT(5, pIsiReadRegIss)
  FAKE_SLOT(6, pIsiWriteRegIss) FAKE_SLOT(7, pIsiGetModeIss) FAKE_SLOT(8, pIsiEnumModeIss)
  FAKE_SLOT(9, pIsiGetCapsIss) FAKE_SLOT(10, pIsiCheckConnectionIss) FAKE_SLOT(11, pIsiGetRevisionIss)
  FAKE_SLOT(12, pIsiSetStreamingIss) FAKE_SLOT(13, pIsiGetAeBaseInfoIss) FAKE_SLOT(14, pIsiExcuteExpControlIss)
  FAKE_SLOT(15, pIsiGetAGainIss) FAKE_SLOT(16, pIsiSetAGainIss) FAKE_SLOT(17, pIsiGetDGainIss)
  FAKE_SLOT(18, pIsiSetDGainIss) FAKE_SLOT(19, pIsiGetIntTimeIss) FAKE_SLOT(20, pIsiSetIntTimeIss)
  FAKE_SLOT(21, pIsiGetFpsIss) FAKE_SLOT(22, pIsiSetFpsIss) FAKE_SLOT(23, pIsiGetIspStatusIss)
  FAKE_SLOT(24, pIsiSetBlcIss) FAKE_SLOT(25, pIsiGetBlcIss) FAKE_SLOT(26, pIsiSetWBIss)
  FAKE_SLOT(27, pIsiGetWBIss) FAKE_SLOT(28, pIsiSetTpgIss) FAKE_SLOT(29, pIsiGetTpgIss)
  FAKE_SLOT(30, pIsiGetExpandCurveIss) FAKE_SLOT(31, pIsiGetOtpDataIss) FAKE_SLOT(32, pIsiFocusCreateIss)
  FAKE_SLOT(33, pIsiFocusReleaseIss) FAKE_SLOT(34, pIsiFocusGetCalibrateIss) FAKE_SLOT(35, pIsiFocusSetIss)
  FAKE_SLOT(36, pIsiFocusGetIss) FAKE_SLOT(37, pIsiSetIRLightExpIss) FAKE_SLOT(38, pIsiGetIRLightExpIss)
  FAKE_SLOT(39, pIsiQueryMetadataAttrIss) FAKE_SLOT(40, pIsiSetMetadataAttrEnableIss)
  FAKE_SLOT(41, pIsiGetMetadataAttrEnableIss) FAKE_SLOT(42, pIsiGetMetadataWindowIss)
  return RET_SUCCESS;
}
#undef FAKE_SLOT

IsiSensorMode_t mode_with(uint32_t index, uint32_t fps) {
  IsiSensorMode_t m = {};
  m.index = index;
  m.width = 1920 + index;
  m.height = 1080 + index;
  m.fps = fps;
  m.bitWidth = 12;
  m.dataType = m.itfType = 4;
  return m;
}

IsiSensorMode_t imx728_mode() {
  IsiSensorMode_t m = mode_with(0, 30000);
  m.width = 3840;
  m.height = 2160;
  m.hdrMode = ISI_SENSOR_MODE_HDR_NATIVE;
  m.aeInfo.intTimeRange[0] = IsiRange_t{13.88f, 30000.0f};
  return m;
}

const IsiSensorMode_t kOxModes3[] = {mode_with(0, 30000), mode_with(1, 60000), mode_with(2, 25000)};
const IsiSensorMode_t kOx05Modes[] = {mode_with(0, 30000), mode_with(1, 30000), mode_with(2, 60000)};
const IsiSensorMode_t kOx08Modes[] = {mode_with(0, 30000), mode_with(1, 15000)};
const IsiSensorMode_t kImx728Modes[] = {imx728_mode()};
const IsiSensorMode_t kImx623Modes[] = {mode_with(0, 30000), mode_with(1, 30000)};
const IsiSensorMode_t kSemuModes[] = {mode_with(0, 30000)};

IsiCamDrvConfig_t records[kRows];

uint32_t fw(IsiGetSensorIss_t f) { return fw_addr_from_ptr(reinterpret_cast<const void *>(f)); }

const IsiCamDrvConfig_t kInitial[kRows] = {
    {0x00580346, fw(get_sensor<0>), 0, {}, 0, 0}, {0x00580841, fw(get_sensor<1>), 0, {}, 0, 0},
    {0x00005805, fw(get_sensor<2>), 0, {}, 0, 0}, {0x00001801, fw(get_sensor<3>), 0, {}, 0, 0},
    {0x00831101, fw(get_sensor<4>), 0, {}, 0, 0}, {0x00005801, fw(get_sensor<5>), 0, {}, 0, 0},
    {1, fw(get_sensor<6>), 0, {}, 0, 0},
};

const SensorDrvEntry_t kCatalogue[kRows] = {
    {"ox03f10", "ox03f10", &records[kOx03f10], get_sensor<0>, kOxModes3, 3, 0},
    {"ox08b40", "ox08b40", &records[kOx08b40], get_sensor<1>, kOx08Modes, 2, 2},
    {"ox05b1s", "ox05b1s", &records[kOx05b1s], get_sensor<2>, kOx05Modes, 3, 1},
    {"imx728", "imx728", &records[kImx728], get_sensor<3>, kImx728Modes, 1, 3},
    {"imx623", "imx623", &records[kImx623], get_sensor<4>, kImx623Modes, 2, 4},
    {"semu", "semu", &records[kSemu], get_sensor<5>, kSemuModes, 1, SENSOR_DRV_NOT_LISTED},
    {nullptr, "virtualSensor", &records[kVirtual], get_sensor<6>, nullptr, 0, SENSOR_DRV_NOT_LISTED},
};

}  // namespace

void reset() {
  settings = Settings{};
  calls.clear();
  getSensorCalls = 0;
  memcpy(records, kInitial, sizeof records);
}

IsiCamDrvConfig_t &record(Row r) { return records[r]; }
const SensorDrvEntry_t &row(Row r) { return kCatalogue[r]; }

}  // namespace fake_sensor

extern "C" {
const SensorDrvEntry_t *const SensorDrvCatalogue = fake_sensor::kCatalogue;
const uint32_t SensorDrvCatalogueSize = fake_sensor::kRows;
}
