// The AXI controller kind: buses 1 to 3, one controller each, owned by the core whose links
// use it. The controller's interrupt runs the transfer; the caller yields until the
// callback has cleared the bus's flag and the bus is free, for at most a bounded time.
#include <string.h>

#include "brn_axi_iic.h"
#include "brn_intr.h"
#include "brn_io.h"
#include "brn_sleep.h"
#include "hal_i2c_private.h"

CREATE_TRACER(HALAXII2C_INFO, "HALAXII2C_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HALAXII2C_WARN, "HALAXII2C_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(HALAXII2C_ERROR, "HALAXII2C_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(HALAXII2C_DEBUG, "HALAXII2C_DEBUG: ", TRACE_LEVEL_INFO, 0);

// Per bus: the driver instance and the flags its callbacks clear (interrupt context).
BnIic IicSensor[HAL_I2C_BUSES] = {};
volatile uint8_t TransmitComplete[HAL_I2C_BUSES] = {};
volatile uint8_t ReceiveComplete[HAL_I2C_BUSES] = {};
// The last status event of the bus's running transfer (0: none).
volatile int32_t TransferEvent[HAL_I2C_BUSES] = {};

namespace {

using hal_i2c::Deadline;
using hal_i2c::load;
using hal_i2c::store;

constexpr uint32_t kNoController = 0;
constexpr uint32_t kBase[HAL_I2C_BUSES] = {kNoController, 0x80000000, 0x80010000, 0x80020000};
constexpr uint8_t kIntrPriority = 0xA0;
constexpr uint8_t kMaxFrame = 6;
constexpr uint32_t kReadDelayUs = 500;
// A frame the device did not acknowledge is sent again this many times.
constexpr unsigned kSendRetries = 3;
constexpr uint32_t kStuckWaitMs = 1000;

constexpr uint32_t kTimingBase = 0x80070128;
const char *const kTimingNames[] = {"TSUSTA", "TSUSTO", "THDSTA", "TSUDAT", "TBUF", "THIGH", "LOW", "THDDAT"};

int bus_of(const BnIic *inst) {
  for (unsigned n = 0; n < HAL_I2C_BUSES; n++)
    if (inst == &IicSensor[n]) return static_cast<int>(n);
  return -1;
}

// Callbacks, with the bus's driver instance as their reference.
void send_handler(void *ref, int32_t) {
  auto *inst = static_cast<BnIic *>(ref);
  const int bus = bus_of(inst);
  trace(0, HALAXII2C_DEBUG, "I2C Interrupt callBack [%s] running on Core=%x bus=%d\n\r", __func__, cpu_id, bus);
  // The bus-free of a refused send that comes late, once its retry is under way, is not the
  // retry's end: that one has bytes still to go.
  if (load(inst->SendByteCount) > 0) return;
  store(TransmitComplete[bus], 0);
}

void recv_handler(void *ref, int32_t) {
  const int bus = bus_of(static_cast<BnIic *>(ref));
  trace(0, HALAXII2C_DEBUG, "I2C Interrupt callBack [%s] running on Core=%x bus=%d\n\r", __func__, cpu_id, bus);
  store(ReceiveComplete[bus], 0);
}

void status_handler(void *ref, int32_t event) {
  const int bus = bus_of(static_cast<BnIic *>(ref));
  trace(0, HALAXII2C_DEBUG, " %s %d bus=%d Event=%x\n\r", __func__, __LINE__, bus, event);
  store(TransferEvent[bus], event);
}

void SetupIICIntrHandlers(uint8_t bus) {
  if (bus >= HAL_I2C_BUSES) {
    trace(0, HALAXII2C_ERROR, "Invalid bus_num %d in %s\n", bus, __func__);
    return;
  }
  BnIic *inst = &IicSensor[bus];
  BnIic_SetSendHandler(inst, inst, send_handler);
  BnIic_SetRecvHandler(inst, inst, recv_handler);
  BnIic_SetStatusHandler(inst, inst, status_handler);
}

// Interrupts of the controller taken so far: a wait's progress.
uint32_t taken(const BnIic *inst) { return load(inst->Stats.IicInterrupts); }

// An interrupt of the controller raised and not yet handled.
bool raised(const BnIic *inst) {
  const uint32_t base = inst->BaseAddress;
  if (!(Brn_In32(base + BN_IIC_DGIER_OFFSET) & BN_IIC_GINTR_ENABLE)) return false;
  return (Brn_In32(base + BN_IIC_IISR_OFFSET) & Brn_In32(base + BN_IIC_IIER_OFFSET)) != 0;
}

uint32_t BnIic_IsIicBusy(BnIic *inst) { return BnIic_CheckIsBusBusy(inst->BaseAddress); }

RESULT axiInitIIC(uint8_t bus) {
  memset(&IicSensor[bus], 0, sizeof IicSensor[bus]);
  const BnIic_Config *config = kBase[bus] == kNoController ? nullptr : BnIic_LookupConfig(kBase[bus]);
  if (config == nullptr) {
    trace(0, HALAXII2C_ERROR, "%s %d\n\r", __func__, __LINE__);
    return RET_FAILURE;
  }
  BnIic *inst = &IicSensor[bus];
  if (BnIic_CfgInitialize(inst, config, config->BaseAddress) != BNST_SUCCESS) return RET_FAILURE;
  if (BnSetupInterruptSystem(inst, BnIic_InterruptHandler, config->IntrId, config->IntrParent, kIntrPriority) != 0)
    return RET_FAILURE;
  SetupIICIntrHandlers(bus);
  if (BnIic_SelfTest(inst) != 0) return RET_FAILURE;
  return RET_SUCCESS;
}

void read_i2c_timing_parameter() {
  for (uint32_t i = 0; i < sizeof kTimingNames / sizeof kTimingNames[0]; i++)
    trace(0, HALAXII2C_INFO, "%s=0x%x\n\r", kTimingNames[i], Brn_In32(kTimingBase + 4 * i));
}

RESULT axi_init_i2c(uint8_t bus) {
  if (axiInitIIC(bus) != RET_SUCCESS) {
    trace(0, HALAXII2C_ERROR, "\n\rIIC Init Failed\n\r");
    return RET_FAILURE;
  }
  trace(0, HALAXII2C_INFO, "\n\r Default Timing Value for 400Khz\n\r");
  read_i2c_timing_parameter();
  trace(0, HALAXII2C_INFO, "\n *Init IIC is Done \r\n");
  return RET_SUCCESS;
}

// A transfer that did not end in time: the controller is reset, which frees the bus.
RESULT give_up(BnIic *inst, int bus, RESULT result) {
  BnIic_Reset(inst);
  store(TransmitComplete[bus], 0);
  store(ReceiveComplete[bus], 0);
  return result;
}

RESULT AXI_IIC_WriteData(BnIic *inst, uint8_t *frame, uint16_t length, uint8_t devAddr) {
  const int bus = bus_of(inst);
  if (bus < 0) {
    trace(0, HALAXII2C_ERROR, "%s: invalid IIC instance pointer\n", __func__);
    return RET_FAILURE;
  }
  if (BnIic_SetAddress(inst, BN_IIC_ADDR_TARGET, devAddr) != BNST_SUCCESS) {
    trace(0, HALAXII2C_ERROR, " Fail to Set Device ID %s %d\n\r", __func__, __LINE__);
    return RET_FAILURE;
  }
  store(TransmitComplete[bus], 1);
  store(TransferEvent[bus], 0);
  store(inst->Stats.TxErrors, 0);
  if (BnIic_Start(inst) != BNST_SUCCESS || BnIic_MasterSend(inst, frame, length) != BNST_SUCCESS) {
    trace(0, HALAXII2C_ERROR, " %s %d\n\r", __func__, __LINE__);
    return give_up(inst, bus, RET_FAILURE);
  }
  Deadline deadline;
  unsigned retries = 0;
  for (;;) {
    if (load(TransferEvent[bus]) == static_cast<int32_t>(BN_IIC_EVENT_ARB_LOST))
      return give_up(inst, bus, RET_FAILURE);
    // The interrupt counts a refusal before it reports the bus free, and it runs beside this
    // thread: the completion is read first, then the count, so that a refusal and its bus-free
    // coming between the two reads cannot pass for a completed send.
    const bool ended = load(TransmitComplete[bus]) != 1 && !BnIic_IsIicBusy(inst);
    const bool refused = load(inst->Stats.TxErrors) != 0;
    if (ended && !refused) break;
    if (deadline.passed(raised(inst), taken(inst))) {
      trace(0, HALAXII2C_ERROR, "%s: bus=%d timed out\n\r", __func__, bus);
      return give_up(inst, bus, RET_TIMEOUT);
    }
    trace(0, HALAXII2C_DEBUG, "%s: waiting bus=%d\r\n", __func__, bus);
    osTaskYield();
    if (!refused) continue;
    // A refusal of the last byte still has its bus-free to come: sending again before it came
    // would take that one for the end of the frame sent again.
    if (load(inst->SendByteCount) == 0 && !load(inst->BNBOnly) && load(TransmitComplete[bus]) == 1) continue;
    // Not acknowledged: the frame goes again, a bounded number of times.
    if (BnIic_Start(inst) != BNST_SUCCESS) return give_up(inst, bus, RET_FAILURE);
    if (BnIic_IsIicBusy(inst)) continue;
    if (retries++ == kSendRetries) {
      trace(0, HALAXII2C_ERROR, "%s: bus=%d device 0x%x did not acknowledge\n\r", __func__, bus, devAddr);
      return give_up(inst, bus, RET_FAILURE);
    }
    // The count is cleared before the send: the interrupt may refuse it again at once.
    store(inst->Stats.TxErrors, 0);
    store(TransmitComplete[bus], 1);
    if (BnIic_MasterSend(inst, frame, length) != BNST_SUCCESS) store(inst->Stats.TxErrors, 1);
  }
  return BnIic_Stop(inst) == BNST_SUCCESS ? RET_SUCCESS : RET_FAILURE;
}

RESULT AXI_IIC_ReadData(BnIic *inst, uint8_t *buffer, uint16_t length) {
  const int bus = bus_of(inst);
  if (bus < 0) {
    trace(0, HALAXII2C_ERROR, "%s: invalid IIC instance pointer\n", __func__);
    return RET_FAILURE;
  }
  trace(0, HALAXII2C_DEBUG, "%s: bus=%d length=%d\r\n", __func__, bus, length);
  store(ReceiveComplete[bus], 1);
  store(TransferEvent[bus], 0);
  store(inst->Stats.TxErrors, 0);
  if (BnIic_Start(inst) != BNST_SUCCESS) return give_up(inst, bus, RET_FAILURE);
  if (BnIic_MasterRecv(inst, buffer, length) != BNST_SUCCESS) {
    trace(0, HALAXII2C_ERROR, " %s %d\n\r", __func__, __LINE__);
    return give_up(inst, bus, RET_FAILURE);
  }
  Deadline deadline;
  while (load(ReceiveComplete[bus]) == 1 || BnIic_IsIicBusy(inst)) {
    // Not acknowledged or arbitration lost: nothing will come.
    if (load(TransferEvent[bus]) != 0) return give_up(inst, bus, RET_FAILURE);
    if (deadline.passed(raised(inst), taken(inst))) {
      trace(0, HALAXII2C_ERROR, "%s: bus=%d timed out\n\r", __func__, bus);
      return give_up(inst, bus, RET_TIMEOUT);
    }
    trace(0, HALAXII2C_DEBUG, "usleep(10) bus=%u\r\n", bus);
    osTaskYield();
  }
  // A refusal in the same event as the completion.
  if (load(TransferEvent[bus]) != 0) return give_up(inst, bus, RET_FAILURE);
  return BnIic_Stop(inst) == BNST_SUCCESS ? RET_SUCCESS : RET_FAILURE;
}

RESULT controller_send(uint8_t bus, uint8_t devAddr, uint8_t *frame, uint16_t length) {
  return AXI_IIC_WriteData(&IicSensor[bus], frame, length, devAddr);
}
RESULT controller_receive(uint8_t bus, uint8_t, uint8_t *data, uint16_t length) {
  return AXI_IIC_ReadData(&IicSensor[bus], data, length);
}
const HalAxiI2cLink_t kController = {controller_send, controller_receive};
const HalAxiI2cLink_t *g_link = &kController;

uint8_t address_frame(uint8_t *frame, uint16_t regAddr, uint8_t regAddrSize) {
  uint8_t n = 0;
  if (regAddrSize == 2) frame[n++] = static_cast<uint8_t>(regAddr >> 8);
  frame[n++] = static_cast<uint8_t>(regAddr);
  return n;
}

RESULT Brn_I2c_HalI2cInit(uint8_t bus) {
  if (axi_init_i2c(bus) == RET_SUCCESS) return RET_SUCCESS;
  trace(0, HALAXII2C_ERROR, "axi_init_i2c failed\n\r");
  for (;;) osSleep(kStuckWaitMs);
}

RESULT Brn_I2c_HalI2cDeInit(void) { return RET_SUCCESS; }

RESULT Brn_I2c_HalI2cReadReg(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                             uint8_t dataSize) {
  if (regAddrSize == 0) {
    trace(0, HALAXII2C_WARN, "will Implement this later\n");
    return RET_FAILURE;
  }
  if (regAddrSize > 2) {
    trace(0, HALAXII2C_ERROR, "will support only reg_addr_size 0, 1 and 2\n\r");
    return RET_FAILURE;
  }
  uint8_t frame[2];
  const uint8_t n = address_frame(frame, regAddr, regAddrSize);
  if (RESULT r = g_link->Send(bus, devAddr, frame, n); r != RET_SUCCESS) {
    trace(0, HALAXII2C_ERROR, " Write Fail %s %d\n\r", __func__, __LINE__);
    return r;
  }
  if (regAddrSize == 1) usleep(kReadDelayUs);
  return g_link->Receive(bus, devAddr, data, dataSize);
}

RESULT Brn_I2c_HalI2cWriteReg(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                              uint8_t dataSize) {
  if (regAddrSize + dataSize > kMaxFrame) {
    trace(0, HALAXII2C_ERROR, "Buffer overflow: reg_addr_size(%d) + databytes(%d) > buffer size(%d) at %s:%d\n\r",
          regAddrSize, dataSize, kMaxFrame, __func__, __LINE__);
    return RET_FAILURE;
  }
  if (regAddrSize > 2 || (regAddrSize == 0 && dataSize == 0)) {
    trace(0, HALAXII2C_ERROR, "will support only reg_addr_size 0, 1 and 2\n\r");
    return RET_FAILURE;
  }
  uint8_t frame[kMaxFrame];
  RESULT r;
  if (regAddrSize == 0) {
    // A device without registers: one byte out, and one read back.
    frame[0] = data[0];
    uint8_t back = 0;
    r = g_link->Send(bus, devAddr, frame, 1);
    if (r == RET_SUCCESS) r = g_link->Receive(bus, devAddr, &back, 1);
    if (r == RET_SUCCESS) trace(0, HALAXII2C_DEBUG, " Readval=%x %s %d\n\r", back, __func__, __LINE__);
  } else {
    const uint8_t n = address_frame(frame, regAddr, regAddrSize);
    for (uint8_t i = 0; i < dataSize; i++) frame[n + i] = data[i];
    r = g_link->Send(bus, devAddr, frame, static_cast<uint16_t>(n + dataSize));
  }
  if (r != RET_SUCCESS) trace(0, HALAXII2C_ERROR, " Write Fail %s %d\n\r", __func__, __LINE__);
  return r;
}

const HalI2cApiOps_t HalAxiI2cApiOps = {nullptr, Brn_I2c_HalI2cInit, Brn_I2c_HalI2cDeInit, Brn_I2c_HalI2cReadReg,
                                        Brn_I2c_HalI2cWriteReg};

}  // namespace

extern "C" const HalI2cApiOps_t *HalAxiI2cGetOps(void) { return &HalAxiI2cApiOps; }

extern "C" const HalAxiI2cLink_t *HalAxiI2cSetLink(const HalAxiI2cLink_t *link) {
  const HalAxiI2cLink_t *before = g_link;
  g_link = link != nullptr ? link : &kController;
  return before;
}
