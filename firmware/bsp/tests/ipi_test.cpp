// The inter-processor interrupt driver on a register file standing in for the channel.
#include <gtest/gtest.h>

#include <vector>

#include "brn_ipi.h"
#include "brn_scugic.h"
#include "fw_assert.h"
#include "reg_file.h"

namespace {

constexpr uint32_t kBase = 0xEB3B5000;  // the core 9 build's channel

TEST(BrnIpi, LookupFindsOnlyTheBuildsOwnChannel) {
  EXPECT_EQ(BnIpiPsq_LookupConfig(kBase), &BnIpiPsq_ConfigTable[0]);
  EXPECT_EQ(BnIpiPsq_LookupConfig(0), &BnIpiPsq_ConfigTable[0]);
  EXPECT_EQ(BnIpiPsq_LookupConfig(0xEB3B4000), nullptr);
}

TEST(BrnIpi, InitialisationCopiesTheRowWithTheGivenBase) {
  BnIpiPsq inst = {};
  EXPECT_EQ(BnIpiPsq_CfgInitialize(&inst, &BnIpiPsq_ConfigTable[0], 0xEB3B4000), 0u);
  EXPECT_EQ(inst.IsReady, BN_COMPONENT_IS_READY);
  EXPECT_EQ(inst.Config.BaseAddress, 0xEB3B4000u);
  EXPECT_EQ(inst.Config.BitMask, 0x8000u);
  EXPECT_EQ(inst.Config.IntId, 0x4045u);
  EXPECT_EQ(inst.Config.TargetCount, 16u);
  const uint32_t masks[] = {0x0001, 0x0004, 0x0008, 0x0400, 0x0010, 0x0800, 0x0020, 0x1000,
                            0x0040, 0x2000, 0x0080, 0x4000, 0x0200, 0x8000, 0x0002, 0x0100};
  for (unsigned i = 0; i < 16; i++) EXPECT_EQ(inst.Config.TargetList[i].Mask, masks[i]) << i;
  EXPECT_EQ(inst.Config.TargetList[10].BufferIndex, 7u);
  EXPECT_EQ(inst.Config.TargetList[12].BufferIndex, BN_IPIPSQ_NO_BUFFER);
}

class BrnIpiChannel : public ::testing::Test {
 protected:
  void SetUp() override { BnIpiPsq_CfgInitialize(&inst_, &BnIpiPsq_ConfigTable[0], kBase); }
  bsptest::RegFile channel_{"ipi channel", kBase, 0x1000};
  BnIpiPsq inst_ = {};
};

TEST_F(BrnIpiChannel, TriggerWritesTheTargetMask) {
  EXPECT_EQ(BnIpiPsq_TriggerIpi(&inst_, 0x0200), 0u);
  ASSERT_EQ(channel_.writes().size(), 1u);
  EXPECT_EQ(channel_.writes()[0], (std::pair<uint32_t, uint32_t>{BN_IPIPSQ_TRIG_OFFSET, 0x0200}));
}

TEST_F(BrnIpiChannel, PollEndsAtTheFirstReadWithoutTheMasksBits) {
  struct Case {
    const char *name;
    std::vector<uint32_t> observed;
    uint32_t rounds;
    uint32_t result;
    unsigned reads;
  };
  const std::vector<Case> cases = {
      {"already acknowledged", {0}, 5, 0, 1},
      {"another target pending", {0x0008}, 5, 0, 1},
      {"acknowledged on the third read", {0x0200, 0x0200, 0}, 5, 0, 3},
      {"never acknowledged", {0x0200, 0x0200, 0x0200, 0x0200, 0x0200}, 4, 1, 4},
      {"no reads allowed", {0}, 0, 1, 0},
  };
  for (const Case &c : cases) {
    channel_.script(BN_IPIPSQ_OBS_OFFSET, c.observed);
    const unsigned before = channel_.reads(BN_IPIPSQ_OBS_OFFSET);
    EXPECT_EQ(BnIpiPsq_PollForAck(&inst_, 0x0200, c.rounds), c.result) << c.name;
    EXPECT_EQ(channel_.reads(BN_IPIPSQ_OBS_OFFSET) - before, c.reads) << c.name;
    channel_.script(BN_IPIPSQ_OBS_OFFSET, {});
  }
}

TEST_F(BrnIpiChannel, AnInstanceNeverInitialisedIsAnAssertion) {
  BnIpiPsq idle = {};
  Brn_AssertWait = 0;
  BnIpiPsq_TriggerIpi(&idle, 0x0200);
  EXPECT_EQ(Brn_AssertStatus, 1u);
  BnIpiPsq_PollForAck(nullptr, 0x0200, 1);
  EXPECT_EQ(Brn_AssertStatus, 1u);
  Brn_AssertWait = 1;
  EXPECT_TRUE(channel_.writes().empty());
}

}  // namespace
