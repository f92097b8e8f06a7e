// What Linux sends the sensor selection and the sensor interface: the first byte picks the
// command, the rest is its argument as it arrives. A mapping answers a record of the
// catalogue carrying the request's pipe, or refuses; a driver record is registered only when
// its function word is a catalogue driver's, and everything it allocates goes again; the list
// writes no entry past the count; the board value changes the board only when it is 0 or 1.
#include <stdint.h>
#include <string.h>

#include "FreeRTOS.h"
#include "fake_sensor.h"
#include "fuzz_support.h"
#include "rtos_host.h"
#include "sensor_drv.h"
#include "trace.h"

namespace {

enum Op : uint8_t { kMap = 0, kRegister, kList, kBoard, kOps };

void map(const uint8_t *data, size_t size) {
  SensorDrvMappingReq_t req;
  memset(&req, 0, sizeof req);
  memcpy(req.name, data, size < sizeof req.name ? size : sizeof req.name);
  if (size >= sizeof req.name + 4) memcpy(&req.sensorDevId, data + sizeof req.name, 4);
  IsiCamDrvConfig_t answer = {};
  const RESULT r = SensorDrvMapAndCopy(&req, &answer);
  FUZZ_CHECK(r == RET_SUCCESS || r == RET_NOT_SUPPORT);
  if (r != RET_SUCCESS) return;
  FUZZ_CHECK(answer.sensorDevId == req.sensorDevId);
  FUZZ_CHECK(SensorDrvFindByGetSensor(answer.pIsiGetSensorIss) != nullptr);
}

void register_record(const uint8_t *data, size_t size) {
  IsiCamDrvConfig_t record = {};
  memcpy(&record, data, size < sizeof record ? size : sizeof record);
  // Now and then the word of a real driver, so registration goes all the way.
  if (size > sizeof record && (data[sizeof record] & 1))
    record.pIsiGetSensorIss = fake_sensor::record(static_cast<fake_sensor::Row>(data[sizeof record] / 2 % fake_sensor::kRows)).pIsiGetSensorIss;
  const bool known = SensorDrvFindByGetSensor(record.pIsiGetSensorIss) != nullptr;
  const size_t free = xPortGetFreeHeapSize();
  fake_sensor::getSensorCalls = 0;
  IsiSensorHandle_t handle = nullptr;
  const RESULT r = IsiSensorDrvHandleRegisterIss(&record, &handle);
  if (!known) {
    FUZZ_CHECK(r == RET_WRONG_CONFIG && fake_sensor::getSensorCalls == 0 && handle == nullptr);
    return;
  }
  FUZZ_CHECK(r == RET_SUCCESS && handle != nullptr);
  FUZZ_CHECK(IsiSensorDrvHandleUnRegisterIss(handle) == RET_SUCCESS);
  FUZZ_CHECK(xPortGetFreeHeapSize() == free);
}

void list(const uint8_t *data, size_t size) {
  uint16_t count = 0;
  memcpy(&count, data, size < 2 ? size : 2);
  static CamDeviceSensorListInfo_t entries[SENSOR_DRV_LIST_SIZE + 1];
  memset(entries, 0xA5, sizeof entries);
  const RESULT r = KvoCamDeviceSensorGetListInfo(entries, count);
  FUZZ_CHECK(r == (count >= 1 && count <= SENSOR_DRV_LIST_SIZE ? RET_SUCCESS : RET_FAILURE));
  const uint8_t *past = reinterpret_cast<const uint8_t *>(&entries[r == RET_SUCCESS ? count : 0]);
  for (size_t i = 0; i < sizeof entries[0]; i++) FUZZ_CHECK(past[i] == 0xA5);
}

void board(const uint8_t *data, size_t size) {
  const FmcBoardId before = current_active_fmc;
  const uint8_t id = size > 0 ? data[0] : 0;
  const RESULT r = SelectFMCID(id);
  FUZZ_CHECK(r == (id <= 1 ? RET_SUCCESS : RET_FAILURE));
  FUZZ_CHECK(current_active_fmc == (id <= 1 ? id : before));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static const bool ready = [] {
    glb_level = 0;
    bool ok = false;
    rtosRunAsTask([&] { ok = SensorDrvSelectionInit() == RET_SUCCESS; });
    return ok;
  }();
  FUZZ_CHECK(ready);
  fake_sensor::reset();
  rtosRunAsTask([&] {
    const uint8_t *arg = data + 1;
    const size_t n = size - 1;
    switch (data[0] % kOps) {
      case kMap: map(arg, n); break;
      case kRegister: register_record(arg, n); break;
      case kList: list(arg, n); break;
      default: board(arg, n); break;
    }
  });
  return 0;
}
