// AXI I2C controller driver: master transfers driven from the controller's interrupt.
#include <string.h>

#include "brn_axi_iic.h"
#include "brn_intr.h"
#include "brn_io.h"
#include "brn_lookup.h"
#include "brn_scugic.h"
#include "fw_assert.h"

namespace {

constexpr uint32_t kSelfTestMask = 0x8E;
constexpr uint32_t kSendIntrs = BN_IIC_INTR_TX_EMPTY | BN_IIC_INTR_TX_HALF | BN_IIC_INTR_TX_ERROR;
// The transmit FIFO keeps one entry free while data is queued behind the address.
constexpr uint32_t kTxFill = BN_IIC_FIFO_DEPTH - 1;

uint32_t rd(const BnIic *inst, uint32_t offset) { return Brn_In32(inst->BaseAddress + offset); }
void wr(const BnIic *inst, uint32_t offset, uint32_t value) { Brn_Out32(inst->BaseAddress + offset, value); }
void set_cr(const BnIic *inst, uint32_t bits) { wr(inst, BN_IIC_CR_OFFSET, rd(inst, BN_IIC_CR_OFFSET) | bits); }
void clear_cr(const BnIic *inst, uint32_t bits) { wr(inst, BN_IIC_CR_OFFSET, rd(inst, BN_IIC_CR_OFFSET) & ~bits); }

bool usable(const BnIic *inst) { return inst != nullptr && inst->IsReady == BN_COMPONENT_IS_READY; }

// Status bits toggle on a write of 1: only the ones that are set are written.
void clear_intr(const BnIic *inst, uint32_t mask) { wr(inst, BN_IIC_IISR_OFFSET, rd(inst, BN_IIC_IISR_OFFSET) & mask); }
void enable_intr(const BnIic *inst, uint32_t mask) { wr(inst, BN_IIC_IIER_OFFSET, rd(inst, BN_IIC_IIER_OFFSET) | mask); }
void disable_intr(const BnIic *inst, uint32_t mask) {
  wr(inst, BN_IIC_IIER_OFFSET, rd(inst, BN_IIC_IIER_OFFSET) & ~mask);
}
void clear_enable_intr(const BnIic *inst, uint32_t mask) {
  clear_intr(inst, mask);
  enable_intr(inst, mask);
}

void stub_handler(void *, int32_t) { Brn_Assert(__FILE__, __LINE__); }

// Another master (or a slave transfer) holds the bus: wait for it to free.
bool bus_busy(BnIic *inst) {
  if (rd(inst, BN_IIC_CR_OFFSET) & BN_IIC_CR_MSMS) return false;
  if (!(rd(inst, BN_IIC_SR_OFFSET) & BN_IIC_SR_BUS_BUSY)) return false;
  inst->BNBOnly = 1;
  clear_enable_intr(inst, BN_IIC_INTR_BNB);
  inst->Stats.BusBusy++;
  return true;
}

// Queues bytes behind what is in the transmit FIFO, keeping the last byte back.
void fill_tx(BnIic *inst) {
  uint32_t room = kTxFill - rd(inst, BN_IIC_TFO_OFFSET);
  for (; room > 0 && inst->SendByteCount > 1 && room <= kTxFill; room--, inst->SendByteCount--) {
    wr(inst, BN_IIC_DTR_OFFSET, *inst->SendBufferPtr++);
    inst->Stats.SendBytes++;
  }
}

// Master send: more bytes, or the last one with the stop after it; the send callback runs
// once the bus is free.
void send_data(BnIic *inst) {
  inst->Stats.SendInterrupts++;
  if (inst->SendByteCount > 1) {
    fill_tx(inst);
    return;
  }
  if (inst->SendByteCount == 1) {
    wr(inst, BN_IIC_DTR_OFFSET, *inst->SendBufferPtr++);
    inst->SendByteCount = 0;
    inst->Stats.SendBytes++;
    clear_cr(inst, BN_IIC_CR_MSMS);
  }
  disable_intr(inst, BN_IIC_INTR_TX_EMPTY | BN_IIC_INTR_TX_HALF);
  clear_enable_intr(inst, BN_IIC_INTR_BNB);
}

uint32_t recv_level(int32_t left) {
  if (left > static_cast<int32_t>(BN_IIC_FIFO_DEPTH)) return BN_IIC_FIFO_DEPTH - 1;
  return left >= 2 ? static_cast<uint32_t>(left - 2) : 0;
}

void take(BnIic *inst, uint32_t count) {
  for (uint32_t i = 0; i < count; i++) {
    const uint8_t byte = static_cast<uint8_t>(rd(inst, BN_IIC_DRR_OFFSET));
    if (inst->RecvByteCount > 0) {
      *inst->RecvBufferPtr++ = byte;
      inst->RecvByteCount--;
      inst->Stats.RecvBytes++;
    }
  }
}

// Master receive: the receiver stops at the level; the last byte goes without acknowledge,
// and once all that is wanted is in the FIFO the transfer ends.
void recv_data(BnIic *inst) {
  inst->Stats.RecvInterrupts++;
  const uint32_t held = rd(inst, BN_IIC_RFO_OFFSET);
  if (static_cast<int32_t>(held) >= inst->RecvByteCount) {
    clear_cr(inst, BN_IIC_CR_MSMS);
    take(inst, held);
    disable_intr(inst, BN_IIC_INTR_RX_FULL | BN_IIC_INTR_TX_ERROR);
    inst->Receiving = 0;
    inst->RecvHandler(inst->RecvCallBackRef, 0);
    return;
  }
  take(inst, held);
  if (inst->RecvByteCount == 1) set_cr(inst, BN_IIC_CR_NO_ACK);
  wr(inst, BN_IIC_RFD_OFFSET, recv_level(inst->RecvByteCount));
}

// No acknowledge: a send (or a receive with nothing received) ends, the caller learns it.
// Read and cleared by the thread that waits for the transfer.
void count_tx_error(BnIic *inst) { __atomic_fetch_add(&inst->Stats.TxErrors, 1, __ATOMIC_SEQ_CST); }

// The count is the caller's sign to send again: raised once the controller is left alone.
void tx_error(BnIic *inst) {
  if (inst->Receiving && rd(inst, BN_IIC_RFO_OFFSET) != 0) {
    disable_intr(inst, BN_IIC_INTR_TX_ERROR);
    count_tx_error(inst);
    return;
  }
  clear_cr(inst, BN_IIC_CR_MSMS);
  disable_intr(inst, kSendIntrs | BN_IIC_INTR_RX_FULL);
  inst->Receiving = 0;
  inst->StatusHandler(inst->StatusCallBackRef, BN_IIC_EVENT_SLAVE_NO_ACK);
  count_tx_error(inst);
}

// Single master: a lost arbitration ends the transfer; the controller left master mode.
void arb_lost(BnIic *inst) {
  inst->Stats.ArbitrationLost++;
  clear_cr(inst, BN_IIC_CR_MSMS);
  disable_intr(inst, kSendIntrs | BN_IIC_INTR_RX_FULL);
  inst->Receiving = 0;
  inst->StatusHandler(inst->StatusCallBackRef, BN_IIC_EVENT_ARB_LOST);
}

// Slave paths are not installed: the interrupts are switched off and reported.
void slave_addressed(BnIic *inst) {
  disable_intr(inst, BN_IIC_INTR_NAAS | BN_IIC_INTR_AAS);
  inst->StatusHandler(inst->StatusCallBackRef, 0);
}

void bus_not_busy(BnIic *inst) {
  disable_intr(inst, BN_IIC_INTR_BNB);
  if (inst->BNBOnly) {
    inst->BNBOnly = 0;
    inst->StatusHandler(inst->StatusCallBackRef, BN_IIC_EVENT_BUS_NOT_BUSY);
    return;
  }
  inst->SendHandler(inst->SendCallBackRef, 0);
}

template <class Handler>
void install(BnIic *inst, Handler BnIic::*slot, void *BnIic::*ref, Handler handler, void *callBackRef) {
  BRN_ASSERT_VOID(usable(inst) && handler != nullptr);
  inst->*slot = handler;
  inst->*ref = callBackRef;
}

}  // namespace

extern "C" const BnIic_Config BnIic_ConfigTable[4] = {
    {"talvern,iic0", 0x80000000, 0, 1, 0x405A, BN_INTR_PARENT_GIC},
    {"talvern,iic1", 0x80010000, 0, 1, 0x4058, BN_INTR_PARENT_GIC},
    {"talvern,iic2", 0x80020000, 0, 1, 0x4059, BN_INTR_PARENT_GIC},
    {},
};

extern "C" const BnIic_Config *BnIic_LookupConfig(uint32_t baseAddress) {
  return brn::lookup_config(BnIic_ConfigTable, baseAddress);
}

extern "C" uint32_t BnIic_CfgInitialize(BnIic *inst, const BnIic_Config *config, uint32_t baseAddress) {
  BRN_ASSERT_NONVOID(inst != nullptr && config != nullptr);
  if (inst->IsStarted == BN_IIC_IS_STARTED) return BNST_DEVICE_IS_STARTED;
  memset(inst, 0, sizeof *inst);
  inst->StatusHandler = stub_handler;
  inst->RecvHandler = stub_handler;
  inst->SendHandler = stub_handler;
  inst->BaseAddress = baseAddress;
  inst->Has10BitAddr = config->Has10BitAddr;
  inst->GpOutWidth = config->GpOutWidth;
  inst->IsReady = BN_COMPONENT_IS_READY;
  BnIic_Reset(inst);
  BnIic_ClearStats(inst);
  return BNST_SUCCESS;
}

extern "C" uint32_t BnIic_Start(BnIic *inst) {
  BRN_ASSERT_NONVOID(usable(inst));
  wr(inst, BN_IIC_IIER_OFFSET, 0);
  clear_intr(inst, 0xFF);
  wr(inst, BN_IIC_CR_OFFSET, BN_IIC_CR_ENABLE);
  wr(inst, BN_IIC_RFD_OFFSET, 0);
  clear_enable_intr(inst, BN_IIC_INTR_ARB_LOST | BN_IIC_INTR_AAS);
  inst->IsStarted = BN_IIC_IS_STARTED;
  wr(inst, BN_IIC_DGIER_OFFSET, BN_IIC_GINTR_ENABLE);
  return BNST_SUCCESS;
}

// The last byte of a send clears master mode while it and the stop are still to go: the
// bus stays busy until then, and the send callback still has to come.
extern "C" uint32_t BnIic_Stop(BnIic *inst) {
  BRN_ASSERT_NONVOID(usable(inst));
  wr(inst, BN_IIC_DGIER_OFFSET, 0);
  constexpr uint32_t kInUse = BN_IIC_SR_ADDR_AS_SLAVE | BN_IIC_SR_BUS_BUSY;
  if ((rd(inst, BN_IIC_CR_OFFSET) & BN_IIC_CR_MSMS) || (rd(inst, BN_IIC_SR_OFFSET) & kInUse)) {
    wr(inst, BN_IIC_DGIER_OFFSET, BN_IIC_GINTR_ENABLE);
    return BNST_IIC_BUS_BUSY;
  }
  inst->IsStarted = 0;
  return BNST_SUCCESS;
}

extern "C" void BnIic_Reset(BnIic *inst) {
  BRN_ASSERT_VOID(usable(inst));
  wr(inst, BN_IIC_RESETR_OFFSET, BN_IIC_RESET_KEY);
}

extern "C" uint32_t BnIic_SetAddress(BnIic *inst, uint32_t addressType, uint32_t address) {
  BRN_ASSERT_NONVOID(usable(inst) && address <= BN_IIC_MAX_ADDRESS);
  switch (addressType) {
    case BN_IIC_ADDR_TARGET:
      inst->AddrOfSlave = address;
      inst->AddrOfSlaveSet = 1;
      return BNST_SUCCESS;
    case BN_IIC_ADDR_OWN:
      wr(inst, BN_IIC_ADR_OFFSET, (address << 1) & 0xFE);
      if (inst->Has10BitAddr) wr(inst, BN_IIC_TBA_OFFSET, (address >> 7) & 0x7);
      return BNST_SUCCESS;
    default: return BNST_INVALID_PARAM;
  }
}

extern "C" void BnIic_SetSendHandler(BnIic *inst, void *callBackRef, BnIic_Handler handler) {
  install(inst, &BnIic::SendHandler, &BnIic::SendCallBackRef, handler, callBackRef);
}

extern "C" void BnIic_SetRecvHandler(BnIic *inst, void *callBackRef, BnIic_Handler handler) {
  install(inst, &BnIic::RecvHandler, &BnIic::RecvCallBackRef, handler, callBackRef);
}

extern "C" void BnIic_SetStatusHandler(BnIic *inst, void *callBackRef, BnIic_StatusHandler handler) {
  install(inst, &BnIic::StatusHandler, &BnIic::StatusCallBackRef, handler, callBackRef);
}

extern "C" uint32_t BnIic_MasterSend(BnIic *inst, uint8_t *data, int32_t length) {
  BRN_ASSERT_NONVOID(usable(inst) && data != nullptr);
  wr(inst, BN_IIC_DGIER_OFFSET, 0);
  if (bus_busy(inst)) return BNST_IIC_BUS_BUSY;
  const bool master = rd(inst, BN_IIC_CR_OFFSET) & BN_IIC_CR_MSMS;
  if (master) {
    set_cr(inst, BN_IIC_CR_REPEATED_START | BN_IIC_CR_DIR_IS_TX);
    inst->Stats.RepeatedStarts++;
  }
  inst->SendBufferPtr = data;
  inst->SendByteCount = length;
  inst->Receiving = 0;
  wr(inst, BN_IIC_DTR_OFFSET, (inst->AddrOfSlave << 1) & 0xFE);
  if (inst->SendByteCount > 1) {
    fill_tx(inst);
    clear_enable_intr(inst, BN_IIC_INTR_TX_HALF);
  }
  clear_enable_intr(inst, BN_IIC_INTR_TX_EMPTY | BN_IIC_INTR_TX_ERROR);
  if (!master) set_cr(inst, BN_IIC_CR_MSMS | BN_IIC_CR_DIR_IS_TX);
  wr(inst, BN_IIC_DGIER_OFFSET, BN_IIC_GINTR_ENABLE);
  return BNST_SUCCESS;
}

extern "C" uint32_t BnIic_MasterRecv(BnIic *inst, uint8_t *buffer, int32_t length) {
  BRN_ASSERT_NONVOID(usable(inst) && buffer != nullptr);
  if (!inst->AddrOfSlaveSet) return BNST_IIC_GENERAL_CALL_ADDRESS;
  wr(inst, BN_IIC_DGIER_OFFSET, 0);
  if (bus_busy(inst)) return BNST_IIC_BUS_BUSY;
  inst->RecvBufferPtr = buffer;
  inst->RecvByteCount = length;
  inst->Receiving = 1;
  clear_enable_intr(inst, BN_IIC_INTR_RX_FULL);
  const bool master = rd(inst, BN_IIC_CR_OFFSET) & BN_IIC_CR_MSMS;
  if (master) set_cr(inst, BN_IIC_CR_REPEATED_START | (length == 1 ? BN_IIC_CR_NO_ACK : 0));
  wr(inst, BN_IIC_RFD_OFFSET, length == 1 ? 0 : recv_level(length));
  wr(inst, BN_IIC_DTR_OFFSET, ((inst->AddrOfSlave << 1) & 0xFE) | 1);
  clear_enable_intr(inst, BN_IIC_INTR_TX_ERROR);
  if (!master) {
    uint32_t cr = rd(inst, BN_IIC_CR_OFFSET) & ~(BN_IIC_CR_DIR_IS_TX | BN_IIC_CR_NO_ACK);
    cr |= BN_IIC_CR_MSMS | (length == 1 ? BN_IIC_CR_NO_ACK : 0);
    wr(inst, BN_IIC_CR_OFFSET, cr);
  }
  wr(inst, BN_IIC_DGIER_OFFSET, BN_IIC_GINTR_ENABLE);
  return BNST_SUCCESS;
}

extern "C" uint32_t BnIic_CheckIsBusBusy(uint32_t baseAddress) {
  return (Brn_In32(baseAddress + BN_IIC_SR_OFFSET) & BN_IIC_SR_BUS_BUSY) ? 1 : 0;
}

extern "C" void BnIic_InterruptHandler(void *instance) {
  auto *inst = static_cast<BnIic *>(instance);
  BRN_ASSERT_VOID(usable(inst));
  if (!(rd(inst, BN_IIC_DGIER_OFFSET) & BN_IIC_GINTR_ENABLE)) return;
  const uint32_t pending = rd(inst, BN_IIC_IISR_OFFSET) & rd(inst, BN_IIC_IIER_OFFSET);
  if (pending == 0) return;
  // Read by a thread waiting on the transfer: its sign of progress.
  __atomic_fetch_add(&inst->Stats.IicInterrupts, 1, __ATOMIC_SEQ_CST);
  // One cause per entry, in this order; the line stays up for the others.
  struct Cause {
    uint32_t bits;
    void (*handle)(BnIic *);
  };
  static constexpr Cause kCauses[] = {
      {BN_IIC_INTR_ARB_LOST, arb_lost},
      {BN_IIC_INTR_RX_FULL, recv_data},
      {BN_IIC_INTR_TX_ERROR, tx_error},
      {BN_IIC_INTR_NAAS | BN_IIC_INTR_AAS, slave_addressed},
      {BN_IIC_INTR_BNB, bus_not_busy},
      {BN_IIC_INTR_TX_EMPTY | BN_IIC_INTR_TX_HALF, send_data},
  };
  // Events are acknowledged before their handling, whose callback may let the caller start
  // the next transfer; FIFO conditions after it, once the FIFO no longer meets them.
  constexpr uint32_t kConditions = BN_IIC_INTR_RX_FULL | BN_IIC_INTR_TX_EMPTY | BN_IIC_INTR_TX_HALF;
  for (const Cause &c : kCauses) {
    const uint32_t handled = pending & c.bits;
    if (!handled) continue;
    if (!(handled & kConditions)) clear_intr(inst, handled);
    c.handle(inst);
    if (handled & kConditions) clear_intr(inst, handled);
    return;
  }
}

extern "C" uint32_t BnIic_SelfTest(BnIic *inst) {
  BRN_ASSERT_NONVOID(usable(inst));
  const uint32_t gie = rd(inst, BN_IIC_DGIER_OFFSET), ier = rd(inst, BN_IIC_IIER_OFFSET);
  uint32_t failed = 0;
  BnIic_Reset(inst);
  if (rd(inst, BN_IIC_DGIER_OFFSET) != 0 || rd(inst, BN_IIC_IIER_OFFSET) != 0) failed = 1;
  wr(inst, BN_IIC_IIER_OFFSET, kSelfTestMask);
  if (rd(inst, BN_IIC_IIER_OFFSET) != kSelfTestMask) failed = 1;
  BnIic_Reset(inst);
  wr(inst, BN_IIC_IIER_OFFSET, ier);
  wr(inst, BN_IIC_DGIER_OFFSET, gie);
  return failed;
}

extern "C" void BnIic_ClearStats(BnIic *inst) {
  BRN_ASSERT_VOID(usable(inst));
  inst->Stats = BnIic_Stats{};
}
