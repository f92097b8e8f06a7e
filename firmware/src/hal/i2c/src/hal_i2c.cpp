// The bus layer: bus records, binding to a controller kind, and the transfers under the
// bus-access mutex.
#include <string.h>

#include "hal_i2c_private.h"

// Keeps a record and an access mutex for each bus number, and routes register reads and writes
// through the operations table bound to that bus. HalI2cInit has to succeed before a transfer is
// accepted; a nonzero refCount2 marks the bus as open. Both transfer entry points share one
// helper, which picks the table entry through a pointer to member.
CREATE_TRACER(HALI2C_INFO, "HALI2C_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HALI2C_ERROR, "HALI2C_ERROR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
HalI2cBus_t HalI2cInstance[HAL_I2C_BUSES] = {};
osMutex i2cBusAccessMutex[HAL_I2C_BUSES] = {};
}

namespace {

using RegOp = RESULT (*)(uint8_t, uint8_t, uint16_t, uint8_t, uint8_t *, uint8_t);

// One more opener of an open bus (device type 2 of the handles' reference counts).
RESULT add_ref(HalI2cBus_t *bus) {
  // This is the record's own mutex, not the access mutex, so counting an opener does not wait for
  // a running transfer.
  osMutexGuard guard(&bus->mutex);
  if (!guard.ok()) return RET_FAILURE;
  if (bus->refCount2 == 0) return RET_WRONG_STATE;
  bus->refCount2++;
  return RET_SUCCESS;
}

// A register transfer on an open bus; the two directions differ in their slot and trace.
RESULT transfer(const char *func, RegOp HalI2cApiOps_t::*slot, uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data, uint8_t dataSize) {
  if (CheckI2cBusId(busId) != RET_SUCCESS) {
    trace(0, HALI2C_ERROR, "%s - invalid i2cbusid:%d\n", func, busId);
    return RET_UNSUPPORTED_ID;
  }
  HalI2cBus_t *bus = &HalI2cInstance[busId];
  // The count is tested as well as the table, because a failed Init leaves ops bound while
  // refCount2 is still 0.
  if (bus->refCount2 == 0 || bus->ops == nullptr || bus->ops->*slot == nullptr) {
    trace(0, HALI2C_ERROR, "%s (null pointer)\r\n", func);
    return RET_NULL_POINTER;
  }
  // A null buffer passes only with dataSize 0.
  if (data == nullptr && dataSize != 0) {
    trace(0, HALI2C_ERROR, "%s (null pointer)\r\n", func);
    return RET_NULL_POINTER;
  }
  // Held until the kind's operation has returned, so transfers on one bus run one at a time while
  // other buses stay usable.
  osMutexGuard guard(&i2cBusAccessMutex[busId]);
  if (!guard.ok()) {
    trace(0, HALI2C_ERROR, "%s - bus %d mutex not taken\r\n", func, busId);
    return RET_FAILURE;
  }
  return (bus->ops->*slot)(busId, devAddr, regAddr, regAddrSize, data, dataSize);
}

}  // namespace

extern "C" RESULT CheckI2cBusId(uint8_t busId) {
  if (busId < HAL_I2C_BUSES) return RET_SUCCESS;
  trace(0, HALI2C_ERROR, "%s - invalid i2cbusid:%d \r\n", __func__, busId);
  return RET_UNSUPPORTED_ID;
}

// An unknown kind leaves ops untouched. HalI2cInit relies on this: it clears the record first, so
// kind 2, for example, still shows nullptr afterwards and is refused.
extern "C" void BindHalI2cOps(HalI2cBus_t *bus, uint32_t kind) {
  if (kind == HAL_I2C_KIND_AXI) bus->ops = HalAxiI2cGetOps();
  else if (kind == HAL_I2C_KIND_PS) bus->ops = HalPsI2cGetOps();
}

extern "C" RESULT HalI2cInit(HalI2cConfig_t *config) {
  if (config == nullptr) return RET_NULL_POINTER;
  if (CheckI2cBusId(config->i2cBusId) != RET_SUCCESS) return RET_NULL_POINTER;
  const uint8_t busId = config->i2cBusId;
  HalI2cBus_t *bus = &HalI2cInstance[busId];
  if (bus->refCount2 != 0) {
    add_ref(bus);
    trace(0, HALI2C_INFO, "%s - i2cbusId:%d, already initialized.\r\n", __func__, busId);
    return RET_SUCCESS;
  }
  memset(bus, 0, sizeof *bus);
  bus->i2cBusId = busId;
  BindHalI2cOps(bus, config->kind);
  if (bus->ops == nullptr) return RET_NULL_POINTER;
  // A failure here needs no undoing: neither mutex exists yet, and the next call starts again from
  // the memset.
  if (RESULT r = bus->ops->Init(busId); r != RET_SUCCESS) return r;
  if (OSLAYER_STATUS s = osMutexInit(&bus->mutex); s != OSLAYER_OK) {
    trace(0, HALI2C_ERROR, "%s:osMutexInit failed!\n", __func__);
    return s;
  }
  if (OSLAYER_STATUS s = osMutexInit(&i2cBusAccessMutex[busId]); s != OSLAYER_OK) {
    trace(0, HALI2C_ERROR, "%s: bus access osMutexInit failed!\n", __func__);
    osMutexDestroy(&bus->mutex);
    return s;
  }
  // Set last, since transfer refuses the bus while the count is 0.
  bus->refCount2 = 1;
  return RET_SUCCESS;
}

extern "C" RESULT HalReadI2CReg(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                                uint8_t dataSize) {
  return transfer(__func__, &HalI2cApiOps_t::ReadReg, busId, devAddr, regAddr,
                  regAddrSize, data, dataSize);
}

extern "C" RESULT HalWriteI2CReg(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                                 uint8_t dataSize) {
  return transfer(__func__, &HalI2cApiOps_t::WriteReg, busId, devAddr, regAddr,
                  regAddrSize, data, dataSize);
}

// The volatile accesses keep the copy to single bytes in ascending order; a count of 0 touches
// nothing.
extern "C" void byte_memcpy(void *destination, const void *source, uint32_t count) {
  auto *to = static_cast<volatile uint8_t *>(destination);
  auto *from = static_cast<const volatile uint8_t *>(source);
  for (uint32_t i = 0; i < count; i++) to[i] = from[i];
}
