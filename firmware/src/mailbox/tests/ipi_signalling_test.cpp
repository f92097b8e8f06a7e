// The mailbox's side of the inter-processor interrupts on the IPI block model, core 9's
// channel: the handler's callbacks and clears, the mask toward Linux, a trigger that returns
// only once Linux acknowledged it, and the refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "brn_io.h"
#include "mailbox_ipi.h"
#include "mbox_hal.h"
#include "mbox_msg.h"
#include "soc/ipi.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

constexpr uint32_t kCore9 = SOC_IPI_CORE_BIT(9);
std::vector<uint32_t> callbacks;
std::vector<uint32_t> statusAtCallback;

class IpiSignalling : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)), 0);
    ASSERT_EQ(soc_ipi_attach(0), 0);  // the registers, without a served line
    soc_ipi_reset();
    ASSERT_EQ(BnIpiPsq_CfgInitialize(&inst_, &BnIpiPsq_ConfigTable[0], SOC_IPI_CORE_BASE(9)), 0u);
    callbacks.clear();
    statusAtCallback.clear();
    savedCpu_ = cpu_id;
    cpu_id = 9;
  }
  void TearDown() override {
    register_ipi_interrupt_callback(nullptr);
    cpu_id = savedCpu_;
    soc_ipi_detach();
    soc_memory_detach();
  }
  static void record(uint32_t index) {
    callbacks.push_back(index);
    statusAtCallback.push_back(soc_ipi_status(kCore9));
  }

  soc_testing::ScratchMemoryFile memory_;
  BnIpiPsq inst_ = {};
  uint8_t savedCpu_ = 0;
};

TEST_F(IpiSignalling, EachSignalledSourceIsClearedAndCalledBackInTargetOrder) {
  register_ipi_interrupt_callback(record);
  // Linux's two channels ring together: targets 10 (0x80) and 12 (0x200) of the list.
  ASSERT_EQ(soc_ipi_trigger(0x200, kCore9), 0);
  ASSERT_EQ(soc_ipi_trigger(0x80, kCore9), 0);
  IpiIntrHandler(&inst_);
  EXPECT_EQ(callbacks, (std::vector<uint32_t>{10, 12}));
  // Each source is cleared before its callback: a ring during the callback stays seen.
  EXPECT_EQ(statusAtCallback, (std::vector<uint32_t>{0x200, 0}));
  EXPECT_EQ(soc_ipi_status(kCore9), 0u);
  IpiIntrHandler(nullptr);  // nothing to do
  EXPECT_EQ(callbacks.size(), 2u);
}

TEST_F(IpiSignalling, WithoutACallbackTheHandlerStillClears) {
  ASSERT_EQ(soc_ipi_trigger(0x80, kCore9), 0);
  IpiIntrHandler(&inst_);
  EXPECT_TRUE(callbacks.empty());
  EXPECT_EQ(soc_ipi_status(kCore9), 0u);
  EXPECT_EQ(soc_ipi_observation(0x80), 0u) << "Linux sees its ring acknowledged";
}

TEST_F(IpiSignalling, TheMaskTowardLinuxFollowsTheCore) {
  struct Case {
    uint8_t core;
    uint32_t remote, mask;
  };
  for (const Case &c : {Case{6, 4, 0x80}, Case{7, 4, 0x80}, Case{8, 4, 0x200}, Case{9, 4, 0x200}, Case{5, 4, 0},
                        Case{10, 4, 0}, Case{9, 3, 0}, Case{9, 5, 0}}) {
    cpu_id = c.core;
    EXPECT_EQ(get_remote_core_ipi_mask(c.remote), c.mask) << int{c.core} << " to " << c.remote;
  }
}

TEST_F(IpiSignalling, ATriggerReturnsOnlyOnceLinuxAcknowledged) {
  std::atomic<bool> returned{false};
  int rc = -1;
  std::thread sender([&] {
    rc = trigger_ipi(&inst_, MBOX_LINUX_PROCESSOR);
    returned = true;
  });
  uint32_t status = 0;
  ASSERT_EQ(soc_ipi_wait_status(0x200, kCore9, 60000, &status), 0);
  EXPECT_EQ(status, kCore9);
  EXPECT_FALSE(returned.load()) << "not before Linux answers";
  ASSERT_EQ(soc_ipi_ack(0x200, kCore9), 0);
  sender.join();
  EXPECT_EQ(rc, 0);
}

TEST_F(IpiSignalling, RefusalsRaiseNothing) {
  EXPECT_EQ(trigger_ipi(nullptr, MBOX_LINUX_PROCESSOR), 13);
  EXPECT_EQ(trigger_ipi(&inst_, 3), 13);
  rpu_postmsg(2);  // only Linux is announced
  EXPECT_EQ(soc_ipi_status(0x200), 0u);
  EXPECT_EQ(soc_ipi_status(0x80), 0u);
  EXPECT_EQ(ipi_init(0, nullptr), 13);
  EXPECT_EQ(ipi_init(4, &inst_), 13);
  EXPECT_EQ(ipi_init(0, &inst_), 13) << "the core 9 build has no row for mailbox 0";
}

}  // namespace
