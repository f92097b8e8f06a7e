// The board-independent camera link: board selection, the per-pipe records, the deserializer
// and sensor bring-up, and the link status report.
#include <string.h>

#include "ms_fw_private.h"

CREATE_SHORT_TRACER(MS_FW_INFO, "MS_FW_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_SHORT_TRACER(MS_FW_WARNING, "MS_FW_WARNING: ", TRACE_LEVEL_WARN, 1);
CREATE_SHORT_TRACER(MS_FW_ERROR, "MS_FW_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_SHORT_TRACER(MS_FW_ALWAYS, "MS_FW_ALWAYS: ", TRACE_LEVEL_ALWAYS, 1);

// The hand-over copies a fixed number of bytes. If the structure or the entry count changes, the
// build stops here before a copy could run past either side.
static_assert(sizeof(FmcDesEntry_t) * FMC_DES_ENTRIES == AMP_SHM_DES_ARRAY_SIZE, "the shared copy of the array");

extern "C" {
// Indexed by pipe. These two tables own the allocated records, while the board's iic and sensor
// tables hold the same pointers, so whoever frees a record must clear both places.
IicAccess_t *accessiic_handle[FMC_PIPES] = {};
SensorLink_t *sensor_handle[FMC_PIPES] = {};
}

namespace {

using namespace ms_fw;

// Serializer registers of the address translation: kI2c2 takes the alias the drivers use, kI2c3
// the sensor address it leads to.
constexpr uint16_t kI2c2 = 0x0042, kI2c3 = 0x0043;

const char *array_name(FmcBoardId id) { return id == FMC_BOARD_MAX96716 ? "max96716_des_arr" : "des_arr"; }

// Frees what a failed sensor bring-up leaves of the pipe: its link and its I2C access.
RESULT undo_pipe(FmcBoard_t *board, int pipeId, RESULT result) {
  osFree(sensor_handle[pipeId]);
  sensor_handle[pipeId] = nullptr;
  board->sensor[pipeId] = nullptr;
  // The access record comes from init_iic_access and is freed here too, so a new attempt at the
  // pipe has to start again from that call.
  if (accessiic_handle[pipeId] != nullptr) {
    osFree(accessiic_handle[pipeId]);
    accessiic_handle[pipeId] = nullptr;
    board->iic[pipeId] = nullptr;
  }
  return result;
}

// One translation register of the serializer; a failure names the register and the pipe.
RESULT translation(const char *func, int line, bool write, uint8_t bus, uint8_t device, uint16_t reg, uint8_t *value,
                   int pipeId, const char *after) {
  // value is the source of a write and the destination of a read.
  const RESULT r = write ? wr(bus, device, reg, 2, *value) : rd(bus, device, reg, 2, value);
  const char *name = reg == kI2c2 ? "I2C_2" : "I2C_3";
  if (r != RET_SUCCESS) {
    trace(0, MS_FW_ERROR, write ? "%s:%d I2C write failed reg=%s pipe=%d (err=%d)\n"
                                : "%s:%d I2C read failed reg=%s pipe=%d (err=%d)\n",
          func, line, name, pipeId, r);
    return r;
  }
  if (after != nullptr) trace(0, MS_FW_INFO, after, *value);
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

FmcBoard_t *get_fmc_instance(FmcBoardId id) {
  if (id == FMC_BOARD_MAX9296) return &g_fmc_max9296;
  if (id == FMC_BOARD_MAX96716) return &g_fmc_max96716;
  trace(0, MS_FW_ERROR, "%s: Invalid FMC ID: %d\r\n", __func__, id);
  return nullptr;
}

// Null both when no board is selected and when the selection is unknown; the trace tells the two
// apart.
FmcBoard_t *get_active_fmc(void) {
  if (current_active_fmc == FMC_BOARD_NONE) {
    trace(0, MS_FW_ERROR, "%s: No FMC selected\r\n", __func__);
    return nullptr;
  }
  return get_fmc_instance(current_active_fmc);
}

// Follows the same selection as get_active_fmc, so the board and the array a caller fetches belong
// together as long as the selection does not change in between.
FmcDesEntry_t *get_active_des_array(void) {
  if (current_active_fmc == FMC_BOARD_MAX9296) return des_arr;
  if (current_active_fmc == FMC_BOARD_MAX96716) return max96716_des_arr;
  trace(0, MS_FW_ERROR, "%s: Invalid FMC ID: %d\r\n", __func__, current_active_fmc);
  return nullptr;
}

const CoreDesMapEntry_t *get_active_core_des_map(void) {
  if (current_active_fmc == FMC_BOARD_MAX9296) return max9296_core_des_map;
  if (current_active_fmc == FMC_BOARD_MAX96716) return max96716_core_des_map;
  trace(0, MS_FW_ERROR, "%s: Invalid FMC ID: %d\r\n", __func__, current_active_fmc);
  return nullptr;
}

// The result points into the entry itself, which lets init_sensor tell the link by comparing
// addresses. It follows linkStatus as it is at the time of the call.
const uint8_t *fmc_pipe_link(const FmcDesEntry_t *des, int pipeId) {
  if (des == nullptr) return nullptr;
  switch (des->linkStatus) {
    case FMC_LINK_A: return des->linkA;
    case FMC_LINK_B: return des->linkB;
    // With both links, pipe 4 gets link A of deserializer 2 and pipe 5 gets link B. With one link,
    // both pipes get that one.
    case FMC_LINK_BOTH: return pipeId % 2 == 0 ? des->linkA : des->linkB;
    default: return nullptr;
  }
}

// Opens the PS bus, which carries the expander and the board power-up, so it has to succeed before
// Fmc_Setup.
RESULT InitIIC(void) {
  HalI2cConfig_t config = {0, kPsBus, HAL_I2C_KIND_PS};
  trace(0, MS_FW_INFO, "Inside %s andbefore PS INIT and Mode passed: %x\n", __func__, config.kind);
  const RESULT r = HalI2cInit(&config);
  if (r == RET_SUCCESS) trace(0, MS_FW_INFO, "%s: PS I2C bus %dinitialized successfully\n", __func__, kPsBus);
  else trace(0, MS_FW_ERROR, "%s: Failed toinitialize I2C bus %d (error=%d)\n", __func__, kPsBus, r);
  return r;
}

// On the MAX9296 board, any index gives the PS bus. On the MAX96716 board the map decides, so the
// answer is the same on whichever core asks.
uint8_t GetI2cBusIdForDes(uint8_t desId) {
  if (current_active_fmc == FMC_BOARD_MAX9296) return kPsBus;
  if (current_active_fmc != FMC_BOARD_MAX96716) {
    trace(0, MS_FW_ERROR, "%s: Invalid FMC ID: %d\r\n", __func__, current_active_fmc);
    return FMC_NO_BUS;
  }
  const CoreDesMapEntry_t *map = get_active_core_des_map();
  if (map == nullptr) {
    trace(0, MS_FW_ERROR, "%s: No Core Des Map selected for des_index %d\r\n", __func__, desId);
    return FMC_NO_BUS;
  }
  trace(0, MS_FW_INFO, "MAP SIZE : %u\n", MAX96716_CORE_DES_MAP_SIZE);
  // By deserializer only: the entry's core is traced, not compared.
  for (uint8_t i = 0; i < MAX96716_CORE_DES_MAP_SIZE; i++) {
    // Stops at count because the unused slots hold 0, and at 3 because the arrays end there.
    // Deserializer 3 is found in the second row, second slot, and gives bus 2. Index 6 is in no
    // row and gives FMC_NO_BUS.
    for (uint8_t j = 0; j < map[i].count && j < 3; j++) {
      if (map[i].des[j] != desId) continue;
      trace(0, MS_FW_INFO, "%s: desId=%d -> i2cBusId=%d (core=%d)\n", __func__, desId, map[i].bus[j], map[i].core);
      return map[i].bus[j];
    }
  }
  trace(0, MS_FW_ERROR, "ERROR: %s - desId %d not found in core_des_map!\n", __func__, desId);
  return FMC_NO_BUS;
}

RESULT access_iic_read(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                       uint8_t count) {
  return HalReadI2CReg(bus, devAddr, regAddr, regAddrSize, data, count);
}

// data is not const because reads and writes share the IicAccessOp_t signature.
RESULT access_iic_write(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                        uint8_t count) {
  return HalWriteI2CReg(bus, devAddr, regAddr, regAddrSize, data, count);
}

// Creates or refreshes the pipe's I2C path. The bus number is stored without a check, so
// FMC_NO_BUS would be kept like any other value.
RESULT init_iic_access(uint8_t busId, int pipeId) {
  // The tables have 14 places but only pipes 0 to 11 are accepted.
  if (pipeId < 0 || pipeId > static_cast<int>(FMC_MAX_PIPE)) {
    trace(0, MS_FW_ERROR, "%s: Invalid pipe %d\r\n", __func__, pipeId);
    return RET_INVALID_PARM;
  }
  FmcBoard_t *board = get_active_fmc();
  if (board == nullptr) {
    trace(0, MS_FW_ERROR, "%s: No FMC selected for IIC access init on pipe %d\r\n", __func__, pipeId);
    return RET_FAILURE;
  }
  trace(0, MS_FW_INFO, "Enter %s for pipe %dusing FMC: %s\r\n", __func__, pipeId, board->name);
  // A pipe created again keeps its record: a new one each time would be lost.
  IicAccess_t *access = accessiic_handle[pipeId];
  if (access == nullptr) {
    access = static_cast<IicAccess_t *>(osMalloc(sizeof(IicAccess_t)));
    if (access == nullptr) {
      trace(0, MS_FW_ERROR, "%s: osMalloc failed for accessIIC (pipe=%d)\n", __func__, pipeId);
      return RET_OUT_OF_MEMORY;
    }
    accessiic_handle[pipeId] = access;
  }
  // Set on each call, not just on allocation, so a reused record is also entered for the board
  // that is active now.
  board->iic[pipeId] = access;
  access->busId = busId;
  access->read = access_iic_read;
  access->write = access_iic_write;
  return RET_SUCCESS;
}

// Opens the PS bus, sets up the board, then loads the deserializer's table. The order is fixed,
// because the set-up needs the bus and finds out the link status that decides about the table.
// Calls repeat for each pipe; Fmc_Setup and Deser_setup keep track of what is already done.
RESULT init_des(int desId) {
  if (desId < 0 || desId > static_cast<int>(FMC_MAX_DES)) {
    trace(0, MS_FW_ERROR, "%s: Invalid des_index %d\r\n", __func__, desId);
    return RET_INVALID_PARM;
  }
  FmcBoard_t *board = get_active_fmc();
  if (board == nullptr) {
    trace(0, MS_FW_ERROR, "%s: No FMC selected for des_index %d\r\n", __func__, desId);
    return RET_WRONG_CONFIG;
  }
  FmcDesEntry_t *array = get_active_des_array();
  if (array == nullptr) {
    trace(0, MS_FW_ERROR, "%s: No Des Array selected for des_index %d\r\n", __func__, desId);
    return RET_WRONG_CONFIG;
  }
  trace(0, MS_FW_INFO, "Initializing deserializer%d using FMC: %s with %s array\r\n", desId, board->name,
        array_name(current_active_fmc));
  if (const RESULT r = InitIIC(); r != RET_SUCCESS) {
    trace(0, MS_FW_ERROR, "%s: PS I2C Init Failed for des_index %d (err=%d)\r\n", __func__, desId, r);
    return r;
  }
  // For the MAX96716 board this covers all deserializers of the calling core, not just desId.
  if (const RESULT r = board->Fmc_Setup(static_cast<uint8_t>(desId)); r != RET_SUCCESS) {
    trace(0, MS_FW_ERROR, "%s: FMC Setup Failed for des_index %d (err=%d)\r\n", __func__, desId, r);
    return r;
  }
  *I2C_INIT_STATUS_REG = 1;
  // A deserializer whose probe found no serializer may be powered down: its table would fail
  // on the bus, and init_sensor reports its pipes as not connected.
  if (array[desId].linkStatus == FMC_LINK_NONE) {
    trace(0, MS_FW_WARNING, "%s: no link on des_index %d, table not loaded\r\n", __func__, desId);
    return RET_SUCCESS;
  }
  if (const RESULT r = board->Deser_setup(&array[desId]); r != RET_SUCCESS) {
    trace(0, MS_FW_ERROR, "%s: Deserializer Setup Failed for des_index %d (err=%d)\r\n", __func__, desId, r);
    return r;
  }
  return RET_SUCCESS;
}

// Relies on init_des having run for desId, since linkStatus and the assigned addresses come from
// the board set-up. It picks the pipe's link, starts the serializer and then programs the
// translation. From the link lookup on, each failure goes through undo_pipe.
RESULT init_sensor(int pipeId, int desId, int sensorAddr) {
  if (pipeId < 0 || pipeId > static_cast<int>(FMC_MAX_PIPE) || desId < 0 || desId > static_cast<int>(FMC_MAX_DES)) {
    trace(0, MS_FW_ERROR, "%s: Invalid pipe %d or des_index %d\r\n", __func__, pipeId, desId);
    return RET_INVALID_PARM;
  }
  FmcBoard_t *board = get_active_fmc();
  if (board == nullptr) {
    trace(0, MS_FW_ERROR, "%s :No FMC selectedfor sensor init on pipe %d\r\n", __func__, pipeId);
    return RET_FAILURE;
  }
  FmcDesEntry_t *array = get_active_des_array();
  if (array == nullptr) {
    trace(0, MS_FW_ERROR, "%s :No Des Array selectedfor sensor init on pipe %d\r\n", __func__, pipeId);
    return RET_FAILURE;
  }
  trace(0, MS_FW_INFO, "enter %s for pipe %d using FMC: %s with %s array\r\n", __func__, pipeId, board->name,
        array_name(current_active_fmc));
  SensorLink_t *link = sensor_handle[pipeId];  // a pipe created again keeps its record
  if (link == nullptr) {
    link = static_cast<SensorLink_t *>(osMalloc(sizeof(SensorLink_t)));
    if (link == nullptr) {
      trace(0, MS_FW_ERROR, "%s: osMalloc failed for sensor_driver (pipe=%d)\n", __func__, pipeId);
      return RET_OUT_OF_MEMORY;
    }
    sensor_handle[pipeId] = link;
  }
  board->sensor[pipeId] = link;
  link->pipeId = static_cast<uint8_t>(pipeId);

  // desId is used as given and not checked against pipeId / 2.
  const FmcDesEntry_t &des = array[desId];
  // Null when the probe found nothing or the lock was lost, which ends the call with
  // RET_NOT_SUPPORT.
  const uint8_t *bytes = fmc_pipe_link(&des, pipeId);
  if (bytes == nullptr) {
    trace(0, MS_FW_WARNING, "%s: Sensor Not Connected,please connect the sensor\r\n", __func__);
    return undo_pipe(board, pipeId, RET_NOT_SUPPORT);
  }
  // Compares addresses and not pipe parity, because an even pipe gets link B when that is the only
  // one.
  const bool linkB = bytes == des.linkB;
  trace(0, MS_FW_ALWAYS, linkB ? "%s: Programming Link-B Device \r\n" : "%s: Programming Link-A Device \r\n", __func__);

  SerInstance_t *ser = board->ser[pipeId];
  const uint8_t bus = GetI2cBusIdForDes(static_cast<uint8_t>(desId));
  if (ser == nullptr || bus == FMC_NO_BUS) {
    trace(0, MS_FW_ERROR, des.linkStatus == FMC_LINK_B ? "%s: GetI2cBusIdForDesfailed for des_index %d\n"
                                                       : "%s: GetI2cBusIdForDes failed for des_index %d\n",
          __func__, desId);
    return undo_pipe(board, pipeId, RET_FAILURE);
  }
  // The remapping has moved the serializer to this address, and init must find the address and the
  // bus in the record, so both are set before the call.
  ser->address = bytes[FMC_LINK_SER_ASSIGNED];
  ser->busId = bus;
  // The serializer's own result is traced, but the caller gets RET_FAILURE.
  if (const RESULT r = ser->init(ser); r != RET_SUCCESS) {
    trace(0, MS_FW_ERROR, "%s: init_serializerfailed pipe %d (err=%d)\n", __func__, pipeId, r);
    return undo_pipe(board, pipeId, RET_FAILURE);
  }
  // Sensor drivers address the sensor at this value shifted right by one.
  link->aliasAddr = bytes[FMC_LINK_ALIAS];

  trace(0, MS_FW_INFO, "Sensor address passed: %x\n", sensorAddr);
  const uint8_t device = dev(ser->address);
  // The sensor address comes from the caller, cut to 8 bits, and not from the entry's
  // FMC_LINK_SENSOR byte. It replaces what the board remapping wrote to the same register.
  uint8_t alias = link->aliasAddr, sensor = static_cast<uint8_t>(sensorAddr), value = 0;
  struct Step {
    bool write;
    uint16_t reg;
    uint8_t *value;
    const char *after;
  };
  // Reads both registers, writes both, then reads them again. The values read are traced and not
  // compared, so a later read can fail the bring-up only through its transfer.
  const Step steps[] = {
      {false, kI2c2, &value, "before I2C_2 :%x\r\n"}, {false, kI2c3, &value, "before I2C_3 :%x\r\n"},
      {true, kI2c2, &alias, nullptr},                  {true, kI2c3, &sensor, nullptr},
      {false, kI2c2, &value, "After I2C_2 :%x\r\n"},  {false, kI2c3, &value, "After I2C_3 :%x\r\n"},
  };
  for (const Step &s : steps) {
    if (const RESULT r = translation(__func__, __LINE__, s.write, bus, device, s.reg, s.value, pipeId, s.after);
        r != RET_SUCCESS)
      return undo_pipe(board, pipeId, r);
  }
  return RET_SUCCESS;
}

// Frees nothing: the pipe's records stay, and a pipe created again uses them.
void stop_sensor(int) { trace(0, MS_FW_ALWAYS, "Skipping %s\n", __func__); }

// Takes an index into the array, up to 6, and not just the deserializers 0 to 5.
RESULT des_stats(int entry) {
  FmcDesEntry_t *array = get_active_des_array();
  if (array == nullptr || entry < 0 || entry >= static_cast<int>(FMC_DES_ENTRIES)) {
    trace(0, MS_FW_ERROR, "%s: No Des Array selected for des_index %d\r\n", __func__, entry);
    return RET_FAILURE;
  }
  const FmcDesEntry_t &des = array[entry];
  // An entry whose table was not loaded is skipped as a success, without any bus traffic.
  if (des.setupState != FMC_STATE_RUNNING) return RET_SUCCESS;
  const uint8_t bus = GetI2cBusIdForDes(des.desIndex);
  if (bus == FMC_NO_BUS) {
    trace(0, MS_FW_ERROR, "%s: GetI2cBusIdForDes failed\r for des_index %d\n", __func__, entry);
    return RET_FAILURE;
  }
  static constexpr uint16_t kPipeStatus[] = {0x0108, 0x011a, 0x012c, 0x013e};
  uint8_t v[4] = {};
  for (unsigned i = 0; i < 4; i++) {
    if (const RESULT r = rd(bus, dev(des.assignedAddr), kPipeStatus[i], 2, &v[i]); r != RET_SUCCESS) {
      trace(0, MS_FW_ERROR, "%s:%d I2C read failed reg=0x%x des=%d (err=%d)\n", __func__, __LINE__, kPipeStatus[i],
            entry, r);
      return r;
    }
  }
  // Traced counting from 1, so deserializer 0 appears as Des[1].
  trace(0, MS_FW_INFO, "Des[%x] Pipe Status : pipe_x =\r 0x%x, pipe_y = 0x%x, pipe_z = 0x%x, pipe_u = 0x%x\r\n",
        des.desIndex + 1, v[0], v[1], v[2], v[3]);
  return RET_SUCCESS;
}

RESULT ser_stats(int pipe) {
  FmcBoard_t *board = get_active_fmc();
  if (board == nullptr || pipe < 0 || pipe > static_cast<int>(FMC_MAX_PIPE)) {
    trace(0, MS_FW_ERROR, "Error: No active FMC selected for %s\r\n", __func__);
    return RET_FAILURE;
  }
  const SerInstance_t *ser = board->ser[pipe];
  // As in des_stats, a pipe without a running serializer is skipped and not reported as an error.
  if (ser == nullptr || ser->state != FMC_STATE_RUNNING) return RET_SUCCESS;
  static constexpr uint16_t kStreamStatus[] = {0x0102, 0x010a, 0x0112, 0x011a};
  uint8_t v[4] = {};
  for (unsigned i = 0; i < 4; i++) {
    // Uses the bus and address that init_sensor stored in the record, so no lookup by deserializer
    // is needed.
    const RESULT r = rd(static_cast<uint8_t>(ser->busId), dev(ser->address), kStreamStatus[i], 2, &v[i]);
    if (r != RET_SUCCESS) {
      trace(0, MS_FW_ERROR, "%s:%d I2C read failed reg=0x%x ser=%d (err=%d)\n", __func__, __LINE__, kStreamStatus[i],
            pipe, r);
      return r;
    }
  }
  trace(0, MS_FW_INFO, "ser[%x]: Px:0x%x, Py: 0x%x, Pz: 0x%x, Pu: 0x%x\n", pipe + 1, v[0], v[1], v[2], v[3]);
  return RET_SUCCESS;
}

// Results are dropped, so a device that fails does not keep the remaining ones from being
// reported.
void Fmc_Sensor_Statustask(uint32_t) {
  for (int i = 0; i < static_cast<int>(FMC_DES_ENTRIES); i++) des_stats(i);
  for (int p = 0; p <= static_cast<int>(FMC_MAX_PIPE); p++) ser_stats(p);
}

}  // extern "C"

namespace ms_fw {

// Clears before it sets, so a bit given in both masks ends up set. For example, 0x7f with clear
// 0x08 and set 0 gives 0x77.
RESULT rmw(uint8_t bus, uint8_t device, uint16_t reg, uint8_t regSize, uint8_t clear, uint8_t set, uint8_t *written) {
  uint8_t v = 0;
  if (const RESULT r = rd(bus, device, reg, regSize, &v); r != RET_SUCCESS) return r;
  v = static_cast<uint8_t>((v & ~clear) | set);
  // Stored before the write, so the caller sees the intended value even when the write fails.
  if (written != nullptr) *written = v;
  return wr(bus, device, reg, regSize, v);
}

// Writes the rows in order until the end marker or count, whichever comes first. The first failed
// transfer is passed to the callback and returned, with the earlier rows left in the device. A
// null table counts as success, so a caller that needs one has to check beforehand.
RESULT play_table(const char *func, uint8_t bus, uint8_t device, const IsiRegTableEntry_t *table, uint32_t count,
                  TableOptions options, TableFailure failure) {
  for (uint32_t row = 0; table != nullptr && row < count; row++) {
    const IsiRegTableEntry_t &e = table[row];
    if (e.reg == ISI_REG_END) break;
    if (e.reg == ISI_REG_SLEEP) {
      // Only the low byte counts, so one row can pause for at most 255 ms.
      osSleep(e.value & 0xFFu);
      continue;
    }
    const uint8_t value = static_cast<uint8_t>(e.value);
    if (const RESULT r = wr(bus, device, e.reg, 2, value); r != RET_SUCCESS) {
      failure(func, __LINE__, row, e.reg, device, r);
      return r;
    }
    // Only the transfer is checked; the byte read is not compared with the one written.
    if (options.readBack) {
      uint8_t back = 0;
      if (const RESULT r = rd(bus, device, e.reg, 2, &back); r != RET_SUCCESS) {
        failure(func, __LINE__, row, e.reg, device, r);
        return r;
      }
    }
    // Reached only when row 0 is a register write: a table that opens with a sleep row continues
    // above and gets just that sleep.
    if (row == 0 && options.sleepAfterFirstMs != 0) osSleep(options.sleepAfterFirstMs);
  }
  return RET_SUCCESS;
}

// Takes the line low, waits, takes it high and waits again. line has to be 0 to 7, the bits of the
// one-byte register.
RESULT enable_pulse(uint8_t expander, uint8_t reg, uint8_t line, uint32_t pauseMs) {
  uint8_t v = 0;
  if (const RESULT r = rd(kPsBus, expander, reg, 1, &v); r != RET_SUCCESS) return r;
  if (const RESULT r = wr(kPsBus, expander, reg, 1, static_cast<uint8_t>(v & ~(1u << line))); r != RET_SUCCESS) return r;
  osSleep(pauseMs);
  if (const RESULT r = wr(kPsBus, expander, reg, 1, static_cast<uint8_t>(v | (1u << line))); r != RET_SUCCESS) return r;
  osSleep(pauseMs);
  return RET_SUCCESS;
}

RESULT enable_clear(uint8_t expander, uint8_t reg, uint8_t line, uint32_t pauseMs) {
  if (const RESULT r = rmw(kPsBus, expander, reg, 1, static_cast<uint8_t>(1u << line), 0); r != RET_SUCCESS) return r;
  if (pauseMs != 0) osSleep(pauseMs);
  return RET_SUCCESS;
}

// Waits for lock a limited number of times. Callers rely on RET_TIMEOUT meaning no lock, as
// distinct from the result of a failed transfer.
RESULT poll_lock(uint8_t bus, uint8_t device, uint16_t reg, uint32_t periodMs, const char *text, const char *valueText) {
  for (uint32_t n = 0; n < kMaxLockPolls; n++) {
    if (text != nullptr) trace(0, MS_FW_ALWAYS, text);
    // The pause comes before the read, so even a link that is already locked costs one period.
    osSleep(periodMs);
    uint8_t v = 0;
    if (const RESULT r = rd(bus, device, reg, 2, &v); r != RET_SUCCESS) return r;
    if (valueText != nullptr) trace(0, MS_FW_ALWAYS, valueText, v);
    if (v & kLockBit) return RET_SUCCESS;
  }
  trace(0, MS_FW_ERROR, "%s: no lock at 0x%x after %u polls\r\n", __func__, device, kMaxLockPolls);
  return RET_TIMEOUT;
}

// The tolerant counterpart of poll_lock: running out of reads is a success. *locked is written
// only when the bit is seen, so the caller has to start it at false.
RESULT probe_lock(uint8_t bus, uint8_t device, uint16_t reg, uint32_t reads, uint32_t periodMs, bool *locked) {
  for (uint32_t n = 0; n < reads; n++) {
    osSleep(periodMs);
    uint8_t v = 0;
    if (const RESULT r = rd(bus, device, reg, 2, &v); r != RET_SUCCESS) return r;
    if (v & kLockBit) {
      *locked = true;
      break;
    }
  }
  return RET_SUCCESS;
}

void trace_topology(const FmcDesEntry_t *array) {
  for (unsigned i = 0; i < FMC_DES_ENTRIES; i++) {
    const uint8_t s = array[i].linkStatus;
    const char *row = s == FMC_LINK_BOTH ? "\n\r %d\t\t\t\tY\t\tY\n\r "
                      : s == FMC_LINK_NONE ? "\n\r %d\t\t\t\tN\t\tN\n\r "
                      : s == FMC_LINK_A    ? "\n\r %d\t\t\t\tY\t\tN\n\r "
                                           : "\n\r %d\t\t\t\tN\t\tY\n\r ";
    trace(0, MS_FW_INFO, row, i + 1);
  }
}

// Takes no lock itself; the board set-up calls it with the FMC lock held.
void array_to_shared(const FmcDesEntry_t *array) {
  byte_memcpy(SHARED_DES_ARRAY_SRUCT, array, AMP_SHM_DES_ARRAY_SIZE);
}

void array_from_shared(FmcDesEntry_t *array) {
  byte_memcpy(array, SHARED_DES_ARRAY_SRUCT, AMP_SHM_DES_ARRAY_SIZE);
}

// Both addresses are in 8-bit form: from is shifted for the transfer, to is written as it is.
// After the write the serializer has to be addressed at to.
RESULT move_serializer(uint8_t bus, uint8_t from, uint8_t to, bool readFirst) {
  if (readFirst) {
    uint8_t unused = 0;
    if (const RESULT r = rd(bus, dev(from), 0x0000, 2, &unused); r != RET_SUCCESS) return r;
  }
  return wr(bus, dev(from), 0x0000, 2, to);
}

// The serializer must already have moved to the address given. The alias is written before the
// sensor address, and a failure in between leaves only the alias changed.
RESULT translate(uint8_t bus, uint8_t serializer, uint8_t alias, uint8_t sensor, bool streams, bool readFirst) {
  uint8_t unused = 0;
  if (readFirst)
    if (const RESULT r = rd(bus, dev(serializer), 0x0000, 2, &unused); r != RET_SUCCESS) return r;
  if (streams) {
    static constexpr uint16_t kStreams[] = {0x007b, 0x0083, 0x008b};
    for (uint16_t reg : kStreams)
      if (const RESULT r = wr(bus, dev(serializer), reg, 2, 0x11); r != RET_SUCCESS) return r;
  }
  if (const RESULT r = wr(bus, dev(serializer), kI2c2, 2, alias); r != RET_SUCCESS) return r;
  return wr(bus, dev(serializer), kI2c3, 2, sensor);
}

// Gives up the records of all pipes and puts the serializers and both boards back to their start
// state. No pipe may still be using its records at this point.
void restart() {
  for (unsigned p = 0; p < FMC_PIPES; p++) {
    osFree(accessiic_handle[p]);
    osFree(sensor_handle[p]);
    accessiic_handle[p] = nullptr;
    sensor_handle[p] = nullptr;
    // Both boards are cleared whichever is active, so neither keeps a pointer to a freed record.
    g_fmc_max9296.iic[p] = g_fmc_max96716.iic[p] = nullptr;
    g_fmc_max9296.sensor[p] = g_fmc_max96716.sensor[p] = nullptr;
  }
  restart_max9295();
  restart_max9296();
  restart_max96716();
}

}  // namespace ms_fw
