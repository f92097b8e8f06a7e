// PS I2C controller driver: polled master transfers.
#include "brn_intr.h"
#include "brn_ps_iic.h"
#include "brn_io.h"
#include "brn_lookup.h"
#include "brn_platform.h"
#include "brn_printf.h"
#include "brn_scugic.h"
#include "brn_wait_bound.h"
#include "fw_assert.h"

#if !BRN_TARGET
#include "soc_cpu.h"
#endif

namespace {

constexpr uint32_t kSendErrors = BN_IICPS_IXR_NACK | BN_IICPS_IXR_TX_OVR | BN_IICPS_IXR_ARB_LOST;  // 0x244
constexpr uint32_t kRecvErrors =
    BN_IICPS_IXR_NACK | BN_IICPS_IXR_RX_OVR | BN_IICPS_IXR_RX_UNF | BN_IICPS_IXR_ARB_LOST;  // 0x2A4
constexpr uint32_t kMaxAddress = 1024;
constexpr uint32_t kMaxRateHz = 384600;
// Requests from 90,001 Hz to 100,000 Hz aim a little lower, so that the divisors found
// stay near the standard-mode limit.
constexpr uint32_t kStdModeLow = 90001, kStdModeHigh = 100000, kStdModeTarget = 90000;
constexpr uint32_t kDivB = 64, kDivAMax = 3;
constexpr uint32_t kTimeOutValue = 0xFF;
constexpr uint32_t kSlvPauseProbe = 5;
constexpr uint32_t kHoldReleaseLeft = BN_IICPS_FIFO_DEPTH - 2;

uint32_t rd(const BnIicPs *inst, uint32_t offset) { return Brn_In32(inst->Config.BaseAddress + offset); }
void wr(const BnIicPs *inst, uint32_t offset, uint32_t value) { Brn_Out32(inst->Config.BaseAddress + offset, value); }
void set_cr(const BnIicPs *inst, uint32_t bits) { wr(inst, BN_IICPS_CR_OFFSET, rd(inst, BN_IICPS_CR_OFFSET) | bits); }
void clear_cr(const BnIicPs *inst, uint32_t bits) {
  wr(inst, BN_IICPS_CR_OFFSET, rd(inst, BN_IICPS_CR_OFFSET) & ~bits);
}
void clear_status(const BnIicPs *inst) { wr(inst, BN_IICPS_ISR_OFFSET, rd(inst, BN_IICPS_ISR_OFFSET)); }

bool usable(const BnIicPs *inst) { return inst != nullptr && inst->IsReady == BN_COMPONENT_IS_READY; }

// The kernel's yield: the other threads of the core (all at one priority) run meanwhile.
void yield_processor() {
#if BRN_TARGET
  __asm__ volatile("svc 0" ::: "memory");
#else
  soc_cpu_svc(0);
#endif
}

void stub_handler(void *, uint32_t) { Brn_Assert(__FILE__, __LINE__); }

BnIicPs_SetUpElsewhere setUpElsewhere = nullptr;

bool set_up_elsewhere() {
  const BnIicPs_SetUpElsewhere query = __atomic_load_n(&setUpElsewhere, __ATOMIC_ACQUIRE);
  return query != nullptr && query() == 1;
}

// A busy bus (unless this driver holds it) refuses the set-up with 1; callers go on.
uint32_t master_setup(BnIicPs *inst, bool receive) {
  uint32_t cr = rd(inst, BN_IICPS_CR_OFFSET);
  if (!(cr & BN_IICPS_CR_HOLD) && BnIicPs_BusIsBusy(inst)) return BNST_FAILURE;
  cr |= BN_IICPS_CR_MS | BN_IICPS_CR_ACK_EN | BN_IICPS_CR_NEA | BN_IICPS_CR_CLR_FIFO;
  cr = receive ? cr | BN_IICPS_CR_RD : cr & ~BN_IICPS_CR_RD;
  wr(inst, BN_IICPS_CR_OFFSET, cr);
  wr(inst, BN_IICPS_IDR_OFFSET, BN_IICPS_IXR_ALL);
  return BNST_SUCCESS;
}

// Fills the FIFO up to its depth from the send buffer.
void fill_fifo(BnIicPs *inst) {
  int32_t room = static_cast<int32_t>(BN_IICPS_FIFO_DEPTH - rd(inst, BN_IICPS_TRANS_SIZE_OFFSET));
  for (; room > 0 && inst->SendByteCount > 0; room--, inst->SendByteCount--)
    wr(inst, BN_IICPS_DATA_OFFSET, *inst->SendBufferPtr++);
}

void release_hold(BnIicPs *inst) {
  if (!inst->IsRepeatedStart) clear_cr(inst, BN_IICPS_CR_HOLD);
}

// A controller that did not finish: the transfer is given up (FIFO cleared, hold released,
// the clock divisors kept) and the bus is free for the next one.
uint32_t give_up(BnIicPs *inst) {
  const uint32_t divisors = rd(inst, BN_IICPS_CR_OFFSET) & (BN_IICPS_CR_DIV_A_MASK | BN_IICPS_CR_DIV_B_MASK);
  wr(inst, BN_IICPS_CR_OFFSET, divisors | BN_IICPS_CR_CLR_FIFO);
  clear_status(inst);
  return BNST_TIMEOUT;
}

uint32_t error_result(uint32_t isr) {
  if (isr & BN_IICPS_IXR_ARB_LOST) return BNST_IIC_ARB_LOST;
  return BNST_FAILURE;
}

// Counts status reads without progress; true once the bound is reached.
struct Bound : brn::WaitBound {
  Bound() : brn::WaitBound(BN_IICPS_POLL_ROUNDS) {}
};

void load_chunk(BnIicPs *inst) {
  if (inst->RecvByteCount > static_cast<int32_t>(BN_IICPS_MAX_TRANSFER_SIZE)) {
    inst->CurrByteCount = BN_IICPS_MAX_TRANSFER_SIZE;
    inst->UpdateTxSize = 1;
  } else {
    inst->CurrByteCount = inst->RecvByteCount;
    inst->UpdateTxSize = 0;
  }
  wr(inst, BN_IICPS_TRANS_SIZE_OFFSET, static_cast<uint32_t>(inst->CurrByteCount));
}

}  // namespace

extern "C" const BnIicPs_Config BnIicPs_ConfigTable[3] = {
    {"talvern,iicps0", 0xF1940000, 159998398, 0x4015, BN_INTR_PARENT_GIC, 0x9D},
    {"talvern,iicps1", 0xF1950000, 159998398, 0x4016, BN_INTR_PARENT_GIC, 0x9F},
    {},
};

extern "C" const BnIicPs_Config *BnIicPs_LookupConfig(uint32_t baseAddress) {
  return brn::lookup_config(BnIicPs_ConfigTable, baseAddress);
}

extern "C" uint32_t BnIicPs_CfgInitialize(BnIicPs *inst, const BnIicPs_Config *config, uint32_t baseAddress) {
  BRN_ASSERT_NONVOID(inst != nullptr && config != nullptr);
  inst->Config.BaseAddress = baseAddress;
  inst->Config.InputClockHz = config->InputClockHz;
  inst->StatusHandler = stub_handler;
  inst->CallBackRef = nullptr;
  inst->IsReady = BN_COMPONENT_IS_READY;
  BnIicPs_Reset(inst);
  inst->Options = BnIicPs_GetOptions(inst);
  inst->IsRepeatedStart = 0;
  return BNST_SUCCESS;
}

extern "C" void BnIicPs_SetSetUpElsewhere(BnIicPs_SetUpElsewhere query) {
  __atomic_store_n(&setUpElsewhere, query, __ATOMIC_RELEASE);
}

extern "C" void BnIicPs_Reset(BnIicPs *inst) {
  BRN_ASSERT_VOID(usable(inst));
  if (set_up_elsewhere()) {
    brn_printf("Already other core did Reset ,so current core Avoids it \n\r");
    return;
  }
  BnIicPs_Abort(inst);
  wr(inst, BN_IICPS_CR_OFFSET, 0);
  wr(inst, BN_IICPS_TIME_OUT_OFFSET, kTimeOutValue);
  wr(inst, BN_IICPS_IDR_OFFSET, BN_IICPS_IXR_ALL);
}

extern "C" void BnIicPs_Abort(BnIicPs *inst) {
  BRN_ASSERT_VOID(usable(inst));
  const uint32_t masked = rd(inst, BN_IICPS_IMR_OFFSET);
  wr(inst, BN_IICPS_IDR_OFFSET, BN_IICPS_IXR_ALL);
  wr(inst, BN_IICPS_CR_OFFSET, BN_IICPS_CR_CLR_FIFO);
  clear_status(inst);
  wr(inst, BN_IICPS_IER_OFFSET, ~masked & BN_IICPS_IXR_ALL);
}

extern "C" uint32_t BnIicPs_SelfTest(BnIicPs *inst) {
  BRN_ASSERT_NONVOID(usable(inst));
  if (rd(inst, BN_IICPS_CR_OFFSET) != 0 || rd(inst, BN_IICPS_IMR_OFFSET) != BN_IICPS_IXR_ALL) return BNST_FAILURE;
  BnIicPs_Reset(inst);
  wr(inst, BN_IICPS_SLV_PAUSE_OFFSET, kSlvPauseProbe);
  if (rd(inst, BN_IICPS_SLV_PAUSE_OFFSET) != kSlvPauseProbe) return BNST_FAILURE;
  wr(inst, BN_IICPS_SLV_PAUSE_OFFSET, 0);
  BnIicPs_Reset(inst);
  return BNST_SUCCESS;
}

extern "C" uint32_t BnIicPs_SetSClk(BnIicPs *inst, uint32_t rateHz) {
  BRN_ASSERT_NONVOID(usable(inst) && rateHz != 0);
  if (rd(inst, BN_IICPS_TRANS_SIZE_OFFSET) != 0) return BNST_DEVICE_IS_STARTED;
  const uint64_t input = inst->Config.InputClockHz;
  if (input < 22ull * rateHz) return BNST_FAILURE;

  const uint32_t temp = static_cast<uint32_t>(input / (22ull * rateHz));
  uint32_t target = rateHz < kMaxRateHz ? rateHz : kMaxRateHz;
  if (target >= kStdModeLow && target <= kStdModeHigh) target = kStdModeTarget;
  const uint32_t candidates[2] = {temp, temp + 1};
  const unsigned count = input % (22ull * target) != 0 ? 2 : 1;

  uint32_t bestError = target, bestA = 0, bestB = 0;
  for (unsigned c = 0; c < count; c++) {
    for (uint32_t b = 0; b < kDivB; b++) {
      uint32_t a = candidates[c] / (b + 1);
      if (a != 0) a--;
      if (a > kDivAMax) continue;
      const uint32_t actual = static_cast<uint32_t>(input / (22ull * (a + 1) * (b + 1)));
      const uint32_t error = actual > target ? actual - target : target - actual;
      if (error < bestError) {
        bestError = error;
        bestA = a;
        bestB = b;
      }
    }
  }
  uint32_t cr = rd(inst, BN_IICPS_CR_OFFSET) & ~(BN_IICPS_CR_DIV_A_MASK | BN_IICPS_CR_DIV_B_MASK);
  cr |= (bestA << BN_IICPS_CR_DIV_A_SHIFT) | (bestB << BN_IICPS_CR_DIV_B_SHIFT);
  wr(inst, BN_IICPS_CR_OFFSET, cr);
  return BNST_SUCCESS;
}

extern "C" uint32_t BnIicPs_GetOptions(BnIicPs *inst) {
  BRN_ASSERT_NONVOID(usable(inst));
  const uint32_t cr = rd(inst, BN_IICPS_CR_OFFSET);
  uint32_t options = (cr & BN_IICPS_CR_NEA) ? BN_IICPS_7_BIT_ADDR_OPTION : BN_IICPS_10_BIT_ADDR_OPTION;
  if (cr & BN_IICPS_CR_SLVMON) options |= BN_IICPS_SLAVE_MON_OPTION;
  if (inst->IsRepeatedStart) options |= BN_IICPS_REP_START_OPTION;
  return options;
}

extern "C" uint32_t BnIicPs_BusIsBusy(BnIicPs *inst) {
  BRN_ASSERT_NONVOID(usable(inst));
  return (rd(inst, BN_IICPS_SR_OFFSET) & BN_IICPS_SR_BA) ? 1 : 0;
}

extern "C" uint32_t BnIicPs_MasterSendPolled(BnIicPs *inst, uint8_t *data, int32_t length, uint16_t address) {
  BRN_ASSERT_NONVOID(usable(inst) && data != nullptr && address < kMaxAddress);
  inst->SendBufferPtr = data;
  inst->SendByteCount = length;
  // More than a FIFO: the bus stays claimed until the last byte has left.
  if (length > static_cast<int32_t>(BN_IICPS_FIFO_DEPTH)) set_cr(inst, BN_IICPS_CR_HOLD);
  master_setup(inst, false);
  clear_status(inst);
  fill_fifo(inst);
  wr(inst, BN_IICPS_ADDR_OFFSET, address);

  Bound bound;
  while (inst->SendByteCount > 0 && !(rd(inst, BN_IICPS_ISR_OFFSET) & kSendErrors)) {
    if (!(rd(inst, BN_IICPS_SR_OFFSET) & BN_IICPS_SR_TXDV)) {
      fill_fifo(inst);
      bound.progress();
    } else if (bound.spent()) {
      return give_up(inst);
    }
  }

  bound.progress();
  uint32_t isr;
  while (!((isr = rd(inst, BN_IICPS_ISR_OFFSET)) & BN_IICPS_IXR_COMP)) {
    if (isr & kSendErrors) {
      release_hold(inst);
      return error_result(isr);
    }
    if (bound.spent()) return give_up(inst);
    yield_processor();
  }
  release_hold(inst);
  return (rd(inst, BN_IICPS_ISR_OFFSET) & kSendErrors) ? BNST_FAILURE : BNST_SUCCESS;
}

extern "C" uint32_t BnIicPs_MasterRecvPolled(BnIicPs *inst, uint8_t *buffer, int32_t length, uint16_t address) {
  BRN_ASSERT_NONVOID(usable(inst) && buffer != nullptr && address < kMaxAddress);
  inst->RecvBufferPtr = buffer;
  inst->RecvByteCount = length;
  const bool hold = length > static_cast<int32_t>(BN_IICPS_FIFO_DEPTH);
  if (hold) set_cr(inst, BN_IICPS_CR_HOLD);
  master_setup(inst, true);
  // The status of an earlier transfer (a NACK) must not end this one.
  clear_status(inst);
  load_chunk(inst);
  wr(inst, BN_IICPS_ADDR_OFFSET, address);

  bool holding = hold;
  Bound bound;
  uint32_t isr;
  while (inst->RecvByteCount > 0 && !((isr = rd(inst, BN_IICPS_ISR_OFFSET)) & kRecvErrors)) {
    bool moved = false;
    while (inst->RecvByteCount > 0 && (rd(inst, BN_IICPS_SR_OFFSET) & BN_IICPS_SR_RXDV)) {
      *inst->RecvBufferPtr++ = static_cast<uint8_t>(rd(inst, BN_IICPS_DATA_OFFSET));
      inst->RecvByteCount--;
      inst->CurrByteCount--;
      moved = true;
    }
    // The controller ends the transfer after the last byte once hold is off.
    if (holding && inst->RecvByteCount <= static_cast<int32_t>(kHoldReleaseLeft) && !inst->UpdateTxSize) {
      release_hold(inst);
      holding = false;
    }
    if (inst->CurrByteCount == 0 && inst->RecvByteCount > 0) {  // next chunk
      clear_status(inst);
      wr(inst, BN_IICPS_ADDR_OFFSET, address);
      load_chunk(inst);
      moved = true;
    }
    if (moved) bound.progress();
    else if (bound.spent()) return give_up(inst);
  }
  release_hold(inst);
  isr = rd(inst, BN_IICPS_ISR_OFFSET);
  return (isr & kRecvErrors) ? error_result(isr) : BNST_SUCCESS;
}
