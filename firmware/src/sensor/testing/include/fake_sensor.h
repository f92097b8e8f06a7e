// A fake sensor driver for the tests of the sensor interface and the selection: every slot
// records its call and answers what the test set; the test catalogue lists it seven times
// under the names and identifiers of the firmware's drivers.
#pragma once

#include <stdint.h>

#include <vector>

#include "isi.h"
#include "sensor_drv_catalogue.h"

namespace fake_sensor {

constexpr unsigned kSlots = 42;

struct Call {
  unsigned slot;  // 1..42, the position in the operation table
  IsiSensorHandle_t handle;
  uint64_t arg[2];  // the further arguments, as words (pointers as addresses)
};

// The context a fake Create makes: the table pointer first, as every driver's.
struct Context {
  const IsiSensor_t *table;
  uint32_t sensorDevId;
  uint32_t instanceId;
  uint8_t drvConfigByte;
};

struct Settings {
  RESULT slotResult = RET_SUCCESS;       // every operation but Create
  RESULT getSensorResult = RET_SUCCESS;
  RESULT createResult = RET_SUCCESS;
  bool createLeavesHandleNull = false;
  bool emptySlots[kSlots + 1] = {};      // slots the get-sensor function leaves empty
  IsiSensorMode_t mode = {};             // what GetMode answers
};

extern Settings settings;
extern std::vector<Call> calls;
extern unsigned getSensorCalls;

void reset();

// Catalogue positions, in the mapping's order; the virtual record last.
enum Row { kOx03f10 = 0, kOx08b40, kOx05b1s, kImx728, kImx623, kSemu, kVirtual, kRows };
IsiCamDrvConfig_t &record(Row row);
const SensorDrvEntry_t &row(Row row);

}  // namespace fake_sensor
