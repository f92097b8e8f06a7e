// Triple-timer counter driver and the tick timer's programming, on a register file.
#include <gtest/gtest.h>

#include <vector>

#include "brn_scugic.h"
#include "brn_timer.h"
#include "brn_ttcps.h"
#include "fw_assert.h"
#include "reg_file.h"

namespace {

constexpr uint32_t kBlock7 = 0xF1ED0000;  // the core 9 build's tick timer is its counter 0
constexpr uint32_t CLK = BN_TTCPS_CLK_CNTRL_OFFSET, CNT = BN_TTCPS_CNT_CNTRL_OFFSET,
                   INTERVAL = BN_TTCPS_INTERVAL_VAL_OFFSET, M1 = BN_TTCPS_MATCH_1_OFFSET,
                   M2 = BN_TTCPS_MATCH_2_OFFSET, M3 = BN_TTCPS_MATCH_3_OFFSET, ISR = BN_TTCPS_ISR_OFFSET,
                   IER = BN_TTCPS_IER_OFFSET;

class BrnTtc : public ::testing::Test {
 protected:
  bsptest::RegFile block_{"ttc block 7", kBlock7, 0x1000};

  // A counter left stopped with leftovers in every register.
  void dirty(uint32_t counterOffset) {
    block_.at(counterOffset + CNT) = BN_TTCPS_CNT_CNTRL_DIS | BN_TTCPS_CNT_CNTRL_MATCH;
    for (uint32_t r : {CLK, INTERVAL, M1, M2, M3, IER}) block_.at(counterOffset + r) = 0x77;
  }
  // Initialised in place: the driver keeps the instance's address for the block handler.
  void initialise(BnTtcPs &inst, unsigned row) {
    inst = {};
    dirty(BnTtcPs_ConfigTable[row].BaseAddress - kBlock7);
    EXPECT_EQ(BnTtcPs_CfgInitialize(&inst, &BnTtcPs_ConfigTable[row], BnTtcPs_ConfigTable[row].BaseAddress), 0u);
  }
  BnTtcPs inst_ = {}, other_ = {};
};

TEST(BrnTtcTable, EveryCounterOfEveryBlock) {
  EXPECT_EQ(BnTtcPs_LookupConfig(0xF1E60000), &BnTtcPs_ConfigTable[0]);
  EXPECT_EQ(BnTtcPs_LookupConfig(0xF1E60008), &BnTtcPs_ConfigTable[2]);
  EXPECT_EQ(BnTtcPs_LookupConfig(0xF1ED0004), &BnTtcPs_ConfigTable[22]);
  EXPECT_EQ(BnTtcPs_LookupConfig(0xF1E6000C), nullptr);
  EXPECT_EQ(BnTtcPs_LookupConfig(0xF1EE0000), nullptr);
  EXPECT_EQ(BnTtcPs_ConfigTable[21].IntrId, 0x4032u);
  EXPECT_EQ(BnTtcPs_ConfigTable[0].IntrId, 0x402Bu);
  EXPECT_EQ(BnTtcPs_ConfigTable[5].InputClockHz, 149998505u);
}

TEST(BrnTtcTable, IntervalAndPrescalerForARate) {
  struct Case {
    uint32_t hz, interval;
    uint8_t prescaler;
  };
  const Case cases[] = {
      {1000, 149998, 16},
      {1, 149998505, 16},
      {37499626, 4, 16},            // four input clocks: the fewest that work
      {50000000, 0xFFFFFFFF, 255},  // three
      {0, 0xFFFFFFFF, 255},
  };
  BnTtcPs inst = {};
  inst.Config = BnTtcPs_ConfigTable[0];
  for (const Case &c : cases) {
    uint32_t interval = 0;
    uint8_t prescaler = 0;
    BnTtcPs_CalcIntervalFromFreq(&inst, c.hz, &interval, &prescaler);
    EXPECT_EQ(interval, c.interval) << c.hz;
    EXPECT_EQ(prescaler, c.prescaler) << c.hz;
  }
}

TEST_F(BrnTtc, InitialisationLeavesTheCounterStoppedClearedAndReset) {
  initialise(inst_, 22);  // block 7, counter 1
  EXPECT_EQ(inst_.IsReady, BN_COMPONENT_IS_READY);
  for (uint32_t r : {CLK, INTERVAL, M1, M2, M3, IER}) EXPECT_EQ(block_.at(4 + r), 0u) << r;
  EXPECT_EQ(block_.at(4 + CNT), 0x21u | BN_TTCPS_CNT_CNTRL_RST);
  EXPECT_EQ(block_.at(4 + ISR), 0x1Fu);  // pending status written off
  EXPECT_EQ(block_.at(0 + CNT), 0u);     // the block's other counters untouched
}

TEST_F(BrnTtc, ARunningCounterIsReportedAndTheTickTimerRestartsIt) {
  dirty(0);
  block_.at(CNT) = BN_TTCPS_CNT_CNTRL_INT;  // counting
  BnTtcPs probe = {};
  EXPECT_EQ(BnTtcPs_CfgInitialize(&probe, &BnTtcPs_ConfigTable[21], kBlock7), BN_TTCPS_RUNNING);
  EXPECT_NE(probe.IsReady, BN_COMPONENT_IS_READY);
  EXPECT_EQ(block_.at(M1), 0x77u);  // nothing changed

  TimerInst.TtcInstance = {};
  BnTimer_TtcTickInterval(1);
  EXPECT_EQ(TimerInst.TtcInstance.IsReady, BN_COMPONENT_IS_READY);
  EXPECT_EQ(block_.at(M1), 0u);  // initialised after all
  EXPECT_EQ(block_.at(INTERVAL), 149998u);
  EXPECT_EQ(block_.at(CLK) & BN_TTCPS_CLK_CNTRL_PS_EN, 0u);
  EXPECT_EQ(block_.at(IER), BN_TTCPS_IXR_INTERVAL);
  EXPECT_EQ(block_.at(CNT) & 0x6F, BN_TTCPS_CNT_CNTRL_INT | BN_TTCPS_CNT_CNTRL_EN_WAVE);  // running
  // The first write to the counter control stopped it.
  std::vector<uint32_t> controls;
  for (auto [offset, value] : block_.writes())
    if (offset == CNT) controls.push_back(value);
  ASSERT_FALSE(controls.empty());
  EXPECT_EQ(controls.front() & BN_TTCPS_CNT_CNTRL_DIS, BN_TTCPS_CNT_CNTRL_DIS);
  TimerInst.TtcInstance = {};
}

TEST_F(BrnTtc, OptionsAreBitsOfTheTwoControlRegisters) {
  struct Case {
    uint32_t options, clk, cnt;
  };
  const Case cases[] = {
      {BN_TTCPS_OPTION_EXTERNAL_CLK, 0x20, 0x01},
      {BN_TTCPS_OPTION_CLK_EDGE_NEG, 0x40, 0x01},
      {BN_TTCPS_OPTION_INTERVAL_MODE, 0, 0x03},
      {BN_TTCPS_OPTION_DECREMENT, 0, 0x05},
      {BN_TTCPS_OPTION_MATCH_MODE, 0, 0x09},
      {BN_TTCPS_OPTION_WAVE_DISABLE, 0, 0x21},
      {BN_TTCPS_OPTION_WAVE_POLARITY, 0, 0x41},
      {BN_TTCPS_OPTION_INTERVAL_MODE | BN_TTCPS_OPTION_WAVE_DISABLE, 0, 0x23},
      {0, 0, 0x01},  // everything off again
  };
  initialise(inst_, 21);
  block_.at(CNT) = BN_TTCPS_CNT_CNTRL_DIS;
  for (const Case &c : cases) {
    EXPECT_EQ(BnTtcPs_SetOptions(&inst_, c.options), 0u);
    EXPECT_EQ(block_.at(CLK), c.clk) << c.options;
    EXPECT_EQ(block_.at(CNT), c.cnt) << c.options;
  }
}

TEST_F(BrnTtc, PrescalerValueAndEnable) {
  initialise(inst_, 21);
  for (auto [p, clk] : {std::pair<uint8_t, uint32_t>{0, 0x01}, {15, 0x1F}, {3, 0x07}, {16, 0x06}}) {
    BnTtcPs_SetPrescaler(&inst_, p);
    EXPECT_EQ(block_.at(CLK), clk) << int(p);
  }
}

// The block's handler reads every counter's status and hands the non-zero ones on.
TEST_F(BrnTtc, TheBlockHandlerServesEachCounter) {
  struct Seen {
    std::vector<std::pair<int, uint32_t>> calls;
  } seen;
  auto handler = [](void *ref, uint32_t status) {
    auto *s = static_cast<std::pair<Seen *, int> *>(ref);
    s->first->calls.push_back({s->second, status});
  };
  initialise(inst_, 21);
  initialise(other_, 23);
  std::pair<Seen *, int> ref0{&seen, 0}, ref2{&seen, 2};
  BnTtcPs_SetStatusHandler(&inst_, &ref0, handler);
  BnTtcPs_SetStatusHandler(&other_, &ref2, handler);
  block_.script(0 + ISR, {0x01});
  block_.script(4 + ISR, {0x01});  // counter 1 has no instance here
  block_.script(8 + ISR, {0x10});
  BnTtcPs_InterruptHandler(&other_);  // any counter of the block names it
  EXPECT_EQ(seen.calls, (std::vector<std::pair<int, uint32_t>>{{0, 0x01}, {2, 0x10}}));
  EXPECT_EQ(block_.reads(0 + ISR), 1u);
  EXPECT_EQ(block_.reads(4 + ISR), 1u);
  EXPECT_EQ(block_.reads(8 + ISR), 1u);
  block_.at(0 + ISR) = block_.at(4 + ISR) = block_.at(8 + ISR) = 0;
  BnTtcPs_InterruptHandler(&inst_);
  EXPECT_EQ(seen.calls.size(), 2u);  // nothing pending: no calls
}

TEST_F(BrnTtc, ArgumentErrorsAreAssertions) {
  initialise(inst_, 21);
  Brn_AssertWait = 0;
  BnTtcPs_SetPrescaler(&inst_, 17);
  EXPECT_EQ(Brn_AssertStatus, 1u);
  BnTtcPs_SetPrescaler(&inst_, 16);
  EXPECT_EQ(Brn_AssertStatus, 0u);
  BnTtcPs idle = {};
  BnTtcPs_SetOptions(&idle, 0);
  EXPECT_EQ(Brn_AssertStatus, 1u);
  Brn_AssertWait = 1;
}

}  // namespace
