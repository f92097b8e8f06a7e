// Triple-timer counter driver.
#include "brn_intr.h"
#include "brn_io.h"
#include "brn_scugic.h"
#include "brn_ttcps.h"
#include "fw_assert.h"

namespace {

constexpr uint32_t kFirstBlock = 0xF1E60000;
constexpr uint32_t kBlockStride = 0x10000;
constexpr uint32_t kCounterStride = 4;
constexpr uint32_t kFirstIntr = 0x402B;  // one interrupt per block
constexpr uint32_t kCounterMax = 0xFFFFFFFFu;
constexpr uint32_t kMinCounts = 4;
constexpr uint8_t kNoPrescaler = BN_TTCPS_NO_PRESCALER;
constexpr uint8_t kPrescalerFail = 0xFF;

constexpr BnTtcPs_Config row(unsigned n) {
  return {static_cast<uint16_t>(n),
          kFirstBlock + (n / BN_TTCPS_COUNTERS_PER_BLOCK) * kBlockStride + (n % BN_TTCPS_COUNTERS_PER_BLOCK) * kCounterStride,
          BN_TTCPS_CLOCK_HZ, kFirstIntr + n / BN_TTCPS_COUNTERS_PER_BLOCK, BN_INTR_PARENT_GIC};
}

// The initialised instance of every counter, for the block's interrupt handler.
BnTtcPs *gInstances[BN_TTCPS_NUM_DEVICES] = {};

int index_of(uint32_t base) {
  for (unsigned n = 0; n < BN_TTCPS_NUM_DEVICES; n++)
    if (BnTtcPs_ConfigTable[n].BaseAddress == base) return static_cast<int>(n);
  return -1;
}

uint32_t reg(const BnTtcPs *inst, uint32_t offset) { return inst->Config.BaseAddress + offset; }

// An option is one bit of the clock or the counter control register.
struct Option {
  uint32_t option;
  uint32_t offset;
  uint32_t bit;
};
constexpr Option kOptions[] = {
    {BN_TTCPS_OPTION_EXTERNAL_CLK, BN_TTCPS_CLK_CNTRL_OFFSET, BN_TTCPS_CLK_CNTRL_SRC},
    {BN_TTCPS_OPTION_CLK_EDGE_NEG, BN_TTCPS_CLK_CNTRL_OFFSET, BN_TTCPS_CLK_CNTRL_EXT_EDGE},
    {BN_TTCPS_OPTION_INTERVAL_MODE, BN_TTCPS_CNT_CNTRL_OFFSET, BN_TTCPS_CNT_CNTRL_INT},
    {BN_TTCPS_OPTION_DECREMENT, BN_TTCPS_CNT_CNTRL_OFFSET, BN_TTCPS_CNT_CNTRL_DECR},
    {BN_TTCPS_OPTION_MATCH_MODE, BN_TTCPS_CNT_CNTRL_OFFSET, BN_TTCPS_CNT_CNTRL_MATCH},
    {BN_TTCPS_OPTION_WAVE_DISABLE, BN_TTCPS_CNT_CNTRL_OFFSET, BN_TTCPS_CNT_CNTRL_EN_WAVE},
    {BN_TTCPS_OPTION_WAVE_POLARITY, BN_TTCPS_CNT_CNTRL_OFFSET, BN_TTCPS_CNT_CNTRL_POL_WAVE},
};

constexpr uint32_t kClearedAtInit[] = {BN_TTCPS_CLK_CNTRL_OFFSET, BN_TTCPS_INTERVAL_VAL_OFFSET,
                                      BN_TTCPS_MATCH_1_OFFSET,   BN_TTCPS_MATCH_2_OFFSET,
                                      BN_TTCPS_MATCH_3_OFFSET,   BN_TTCPS_IER_OFFSET};

}  // namespace

extern "C" const BnTtcPs_Config BnTtcPs_ConfigTable[BN_TTCPS_NUM_DEVICES] = {
    row(0),  row(1),  row(2),  row(3),  row(4),  row(5),  row(6),  row(7),  row(8),  row(9),  row(10), row(11),
    row(12), row(13), row(14), row(15), row(16), row(17), row(18), row(19), row(20), row(21), row(22), row(23),
};

extern "C" const BnTtcPs_Config *BnTtcPs_LookupConfig(uint32_t baseAddress) {
  const int n = index_of(baseAddress);
  return n < 0 ? nullptr : &BnTtcPs_ConfigTable[n];
}

extern "C" uint32_t BnTtcPs_CfgInitialize(BnTtcPs *inst, const BnTtcPs_Config *config, uint32_t baseAddress) {
  BRN_ASSERT_NONVOID(inst != nullptr && config != nullptr);
  inst->Config = *config;
  inst->Config.BaseAddress = baseAddress;
  inst->StatusHandler = nullptr;
  inst->StatusRef = nullptr;
  if (!(Brn_In32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET)) & BN_TTCPS_CNT_CNTRL_DIS)) return BN_TTCPS_RUNNING;

  BnTtcPs_Stop(inst);
  Brn_Out32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET), BN_TTCPS_CNT_CNTRL_DIS | BN_TTCPS_CNT_CNTRL_EN_WAVE);
  for (uint32_t offset : kClearedAtInit) Brn_Out32(reg(inst, offset), 0);
  Brn_Out32(reg(inst, BN_TTCPS_ISR_OFFSET), BN_TTCPS_IXR_ALL);
  inst->IsReady = BN_COMPONENT_IS_READY;
  Brn_Out32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET),
            Brn_In32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET)) | BN_TTCPS_CNT_CNTRL_RST);
  // An instance serves one counter: the one it was initialised for last.
  for (BnTtcPs *&served : gInstances)
    if (served == inst) served = nullptr;
  if (const int n = index_of(baseAddress); n >= 0) gInstances[n] = inst;
  return 0;
}

extern "C" uint32_t BnTtcPs_SetOptions(BnTtcPs *inst, uint32_t options) {
  BRN_ASSERT_NONVOID(inst != nullptr && inst->IsReady == BN_COMPONENT_IS_READY);
  uint32_t clk = Brn_In32(reg(inst, BN_TTCPS_CLK_CNTRL_OFFSET));
  uint32_t cnt = Brn_In32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET));
  for (const Option &o : kOptions) {
    uint32_t &word = o.offset == BN_TTCPS_CLK_CNTRL_OFFSET ? clk : cnt;
    word = (options & o.option) ? word | o.bit : word & ~o.bit;
  }
  Brn_Out32(reg(inst, BN_TTCPS_CLK_CNTRL_OFFSET), clk);
  Brn_Out32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET), cnt);
  return 0;
}

extern "C" void BnTtcPs_CalcIntervalFromFreq(BnTtcPs *inst, uint32_t frequency, uint32_t *interval,
                                             uint8_t *prescaler) {
  BRN_ASSERT_VOID(inst != nullptr && interval != nullptr && prescaler != nullptr);
  *interval = kCounterMax;
  *prescaler = kPrescalerFail;
  if (frequency == 0) return;  // no interval makes no interrupts
  const uint64_t clock = inst->Config.InputClockHz;
  if (clock / frequency < kMinCounts) return;
  if (clock / frequency <= kCounterMax) {
    *interval = static_cast<uint32_t>(clock / frequency);
    *prescaler = kNoPrescaler;
    return;
  }
  for (uint8_t p = 0; p < kNoPrescaler; p++) {  // divides by 2^(p+1)
    const uint64_t counts = (clock >> (p + 1)) / frequency;
    if (counts <= kCounterMax) {
      *interval = static_cast<uint32_t>(counts);
      *prescaler = p;
      return;
    }
  }
}

extern "C" void BnTtcPs_SetPrescaler(BnTtcPs *inst, uint8_t prescaler) {
  BRN_ASSERT_VOID(inst != nullptr && inst->IsReady == BN_COMPONENT_IS_READY && prescaler <= kNoPrescaler);
  uint32_t clk = Brn_In32(reg(inst, BN_TTCPS_CLK_CNTRL_OFFSET));
  if (prescaler == kNoPrescaler) {
    clk &= ~BN_TTCPS_CLK_CNTRL_PS_EN;
  } else {
    clk = (clk & ~BN_TTCPS_CLK_CNTRL_PS_VAL_MASK) | (uint32_t{prescaler} << BN_TTCPS_CLK_CNTRL_PS_VAL_SHIFT) |
          BN_TTCPS_CLK_CNTRL_PS_EN;
  }
  Brn_Out32(reg(inst, BN_TTCPS_CLK_CNTRL_OFFSET), clk);
}

extern "C" void BnTtcPs_SetStatusHandler(BnTtcPs *inst, void *callBackRef, BnTtcPs_StatusHandler handler) {
  BRN_ASSERT_VOID(inst != nullptr && handler != nullptr);
  inst->StatusHandler = handler;
  inst->StatusRef = callBackRef;
}

extern "C" void BnTtcPs_InterruptHandler(void *instance) {
  auto *inst = static_cast<BnTtcPs *>(instance);
  BRN_ASSERT_VOID(inst != nullptr);
  const int n = index_of(inst->Config.BaseAddress);
  BRN_ASSERT_VOID(n >= 0);
  const unsigned first = static_cast<unsigned>(n) / BN_TTCPS_COUNTERS_PER_BLOCK * BN_TTCPS_COUNTERS_PER_BLOCK;
  for (unsigned c = first; c < first + BN_TTCPS_COUNTERS_PER_BLOCK; c++) {
    const uint32_t status = Brn_In32(BnTtcPs_ConfigTable[c].BaseAddress + BN_TTCPS_ISR_OFFSET);
    BnTtcPs *counter = gInstances[c];
    if (status != 0 && counter != nullptr && counter->StatusHandler != nullptr)
      counter->StatusHandler(counter->StatusRef, status);
  }
}

extern "C" void BnTtcPs_Start(BnTtcPs *inst) {
  BRN_ASSERT_VOID(inst != nullptr);
  Brn_Out32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET),
            Brn_In32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET)) & ~BN_TTCPS_CNT_CNTRL_DIS);
}

extern "C" void BnTtcPs_Stop(BnTtcPs *inst) {
  BRN_ASSERT_VOID(inst != nullptr);
  Brn_Out32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET),
            Brn_In32(reg(inst, BN_TTCPS_CNT_CNTRL_OFFSET)) | BN_TTCPS_CNT_CNTRL_DIS);
}

extern "C" void BnTtcPs_SetInterval(BnTtcPs *inst, uint32_t interval) {
  BRN_ASSERT_VOID(inst != nullptr);
  Brn_Out32(reg(inst, BN_TTCPS_INTERVAL_VAL_OFFSET), interval);
}

extern "C" void BnTtcPs_EnableInterrupts(BnTtcPs *inst, uint32_t mask) {
  BRN_ASSERT_VOID(inst != nullptr);
  Brn_Out32(reg(inst, BN_TTCPS_IER_OFFSET), Brn_In32(reg(inst, BN_TTCPS_IER_OFFSET)) | mask);
}

extern "C" uint32_t BnTtcPs_GetInterruptStatus(BnTtcPs *inst) {
  BRN_ASSERT_NONVOID(inst != nullptr);
  return Brn_In32(reg(inst, BN_TTCPS_ISR_OFFSET));
}
