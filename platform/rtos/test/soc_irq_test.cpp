// The interrupt controller, timer and inter-processor interrupt models, programmed through
// their registers as firmware would, delivering to the kernel stand-in's interrupt thread.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/irq.h"
#include "soc/ttc.h"
#include "soc_bus.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr uint32_t kDist = SOC_GIC_DIST_BASE;
constexpr uint32_t kRedist0 = SOC_GIC_REDIST_BASE;
constexpr uint32_t kRedist1 = SOC_GIC_REDIST_BASE + SOC_GIC_REDIST_STRIDE;
constexpr uint32_t icc(uint32_t crn, uint32_t crm, uint32_t op2) { return SOC_SYSREG(15, 0, crn, crm, op2); }
const uint32_t kPmr = icc(4, 6, 0), kIar1 = icc(12, 12, 0), kEoir1 = icc(12, 12, 1), kHppir1 = icc(12, 12, 2),
               kIgrpen1 = icc(12, 12, 7), kCbar = SOC_SYSREG(15, 1, 15, 3, 0);
constexpr unsigned kSpurious = 1023;

// What reached the kernel's dispatch, and what the test's handler does about it.
struct Dispatch {
  std::mutex lock;
  std::vector<unsigned> ids;
  bool allInInterrupt = true;
  std::function<void(unsigned, unsigned)> onIrq;  // (id, how many times it came so far)

  unsigned count(unsigned id) {
    std::lock_guard g(lock);
    unsigned n = 0;
    for (unsigned i : ids) n += i == id;
    return n;
  }
};
Dispatch dispatch;

// Runs on the interrupt thread after everything queued there before it.
void flush() {
  rtosRunAsIsr([] {});
}

// Waits (with a guard against a hung model, not a timing check) until pred holds.
template <class Pred>
bool eventually(Pred pred) {
  for (int i = 0; i < 200000 && !pred(); i++) usleep(50);
  return pred();
}

bool view(unsigned id, SocGicIrqView *v) { return soc_gic_irq_view(id, v) == 0; }

class IrqModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    soc_cpu_set_affinity(4, 1);  // core 9
    ASSERT_EQ(soc_memory_attach(memory().path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_gic_attach(), 0);
    ASSERT_EQ(soc_ttc_attach(), 0);
    ASSERT_EQ(soc_ipi_attach(9), 0);
  }
  static soc_testing::ScratchMemoryFile &memory() {
    static soc_testing::ScratchMemoryFile file;
    return file;
  }
  void SetUp() override {
    flush();
    soc_gic_reset();
    soc_ttc_reset();
    soc_ipi_reset();
    std::lock_guard g(dispatch.lock);
    dispatch.ids.clear();
    dispatch.allInInterrupt = true;
    dispatch.onIrq = [](unsigned id, unsigned) { soc_irq_lower(id); };  // as a handler clears its device
  }

  // Distributor and processor interface switched on; the shared interrupt id in group 1,
  // enabled, at priority 0xA0, routed to this core (affinity 0 is 1 for core 9).
  static void deliverable(unsigned id) {
    soc_reg_write32(kDist + 0x0000, 0x33);
    soc_cpu_mcr(kPmr, 0xFF);
    soc_cpu_mcr(kIgrpen1, 1);
    soc_reg_write32(kDist + 0x80 + 4 * (id / 32), soc_reg_read32(kDist + 0x80 + 4 * (id / 32)) | 1u << (id % 32));
    soc_reg_write8(kDist + 0x400 + id, 0xA0);
    soc_reg_write32(kDist + 0x6000 + 8 * id, 1);
    soc_reg_write32(kDist + 0x100 + 4 * (id / 32), 1u << (id % 32));
  }
};

}  // namespace

extern "C" void vApplicationIRQHandler(uint32_t id) {
  unsigned times;
  std::function<void(unsigned, unsigned)> act;
  {
    std::lock_guard g(dispatch.lock);
    dispatch.ids.push_back(id);
    dispatch.allInInterrupt &= rtos_host_in_interrupt() == 1;
    times = 0;
    for (unsigned i : dispatch.ids) times += i == id;
    act = dispatch.onIrq;
  }
  if (act) act(id, times);
}

namespace {

TEST_F(IrqModels, DistributorRegistersReadBackTheirImplementedBits) {
  struct Case {
    uint32_t offset;
    unsigned width;
    uint32_t write, expect;
  };
  const Case cases[] = {
      {0x0000, 4, 0xFFFFFFFF, 0x77},        // control keeps the enables and routing bits
      {0x0084, 4, 0x00F0000F, 0x00F0000F},  // group of 32..63
      {0x0080, 4, 0xFFFFFFFF, 0},           // private interrupts are the redistributor's
      {0x0421, 1, 0xFF, 0xF8},              // 32 priority levels
      {0x0428, 4, 0x12345678, 0x10305078},
      {0x0C08, 4, 0xAAAAAAAA, 0xAAAAAAAA},  // edges for 32..47
      {0x0C00, 4, 0xAAAAAAAA, 0},
      {0x6000 + 8 * 101, 4, 1, 1},          // routing, low and high halves
      {0x6004 + 8 * 101, 4, 0x80, 0x80},
  };
  for (const Case &c : cases) {
    if (c.width == 1) {
      soc_reg_write8(kDist + c.offset, static_cast<uint8_t>(c.write));
      EXPECT_EQ(soc_reg_read8(kDist + c.offset), c.expect) << std::hex << c.offset;
    } else {
      soc_reg_write32(kDist + c.offset, c.write);
      EXPECT_EQ(soc_reg_read32(kDist + c.offset), c.expect) << std::hex << c.offset;
    }
  }
  // Set- and clear-enable registers show the same bits.
  soc_reg_write32(kDist + 0x104, 0x5);
  soc_reg_write32(kDist + 0x184, 0x1);
  EXPECT_EQ(soc_reg_read32(kDist + 0x104), 0x4u);
  EXPECT_EQ(soc_reg_read32(kDist + 0x184), 0x4u);
  EXPECT_EQ(soc_reg_read32(kDist + 0x0004), 8u);  // 288 interrupts
  EXPECT_EQ(soc_cpu_mrc(kCbar), kDist);
}

TEST_F(IrqModels, RedistributorsAnswerToTheirCoreOfTheCluster) {
  EXPECT_EQ(soc_reg_read32(kRedist0 + 0x0C), 0x400u);  // cluster 4, core 0
  EXPECT_EQ(soc_reg_read32(kRedist1 + 0x0C), 0x401u);
  EXPECT_EQ(soc_reg_read32(kRedist1 + 0x08) & 0x10u, 0x10u);  // the last frame
  EXPECT_EQ(soc_reg_read32(kRedist1 + 0x14), 0x6u);           // asleep at reset
  soc_reg_write32(kRedist1 + 0x14, 0);
  EXPECT_EQ(soc_reg_read32(kRedist1 + 0x14), 0u);
  soc_reg_write32(kRedist1 + 0x10100, 1u << 27);  // private interrupt 27 of core 9
  EXPECT_EQ(soc_reg_read32(kRedist1 + 0x10100), 1u << 27);
  EXPECT_EQ(soc_reg_read32(kRedist0 + 0x10100), 0u);
}

// Each case changes one condition of the deliverable set-up and raises the line once.
TEST_F(IrqModels, DeliveryNeedsEveryConditionMet) {
  constexpr unsigned kId = 120;  // no model drives it
  struct Case {
    const char *name;
    std::function<void()> change;
    unsigned delivered;
  };
  const Case cases[] = {
      {"all met", [] {}, 1},
      {"disabled", [] { soc_reg_write32(kDist + 0x180 + 4 * (kId / 32), 1u << (kId % 32)); }, 0},
      {"distributor group off", [] { soc_reg_write32(kDist, 0x31); }, 0},
      {"interface group off", [] { soc_cpu_mcr(kIgrpen1, 0); }, 0},
      {"priority at the mask", [] { soc_cpu_mcr(kPmr, 0xA0); }, 0},
      {"routed to the other core", [] { soc_reg_write32(kDist + 0x6000 + 8 * kId, 0); }, 0},
      {"routed to any core", [] { soc_reg_write32(kDist + 0x6000 + 8 * kId, 0x80000000u); }, 1},
  };
  for (const Case &c : cases) {
    SetUp();
    deliverable(kId);
    c.change();
    soc_irq_raise(kId);
    flush();
    EXPECT_EQ(dispatch.count(kId), c.delivered) << c.name;
    soc_irq_lower(kId);
  }
  EXPECT_TRUE(dispatch.allInInterrupt);
}

TEST_F(IrqModels, ALevelLineIsTakenAgainUntilItIsLowered) {
  constexpr unsigned kId = 80;
  deliverable(kId);
  dispatch.onIrq = [](unsigned id, unsigned times) {
    if (times == 3) soc_irq_lower(id);
  };
  soc_irq_raise(kId);
  ASSERT_TRUE(eventually([] { return dispatch.count(kId) >= 3; }));
  flush();
  flush();
  EXPECT_EQ(dispatch.count(kId), 3u);
  SocGicIrqView v;
  ASSERT_TRUE(view(kId, &v));
  EXPECT_FALSE(v.pending);
  EXPECT_FALSE(v.active);
  EXPECT_EQ(v.delivered, 3u);
}

TEST_F(IrqModels, APendingLineIsTakenOnceEnabled) {
  constexpr unsigned kId = 90;
  deliverable(kId);
  soc_reg_write32(kDist + 0x180 + 4 * (kId / 32), 1u << (kId % 32));
  soc_irq_raise(kId);
  flush();
  EXPECT_EQ(dispatch.count(kId), 0u);
  soc_reg_write32(kDist + 0x100 + 4 * (kId / 32), 1u << (kId % 32));
  flush();
  EXPECT_EQ(dispatch.count(kId), 1u);
}

TEST_F(IrqModels, AnEdgeLatchesOnlyOnRising) {
  constexpr unsigned kId = 70;
  deliverable(kId);
  soc_reg_write32(kDist + 0xC00 + 4 * (kId / 16), 2u << (2 * (kId % 16)));
  dispatch.onIrq = nullptr;  // an edge needs no clearing
  soc_irq_raise(kId);
  soc_irq_raise(kId);
  flush();
  EXPECT_EQ(dispatch.count(kId), 1u);
  soc_irq_lower(kId);
  soc_irq_raise(kId);
  flush();
  EXPECT_EQ(dispatch.count(kId), 2u);
}

// The interface's own acknowledge and end, as the controller driver's handler uses them.
TEST_F(IrqModels, AcknowledgeAndEndThroughTheInterface) {
  constexpr unsigned kId = 99;
  deliverable(kId);
  unsigned acked = 0, again = 0, hppi = 0;
  rtosRunAsIsr([&] {
    soc_irq_raise(kId);  // its delivery waits behind this handler
    hppi = soc_cpu_mrc(kHppir1);
    acked = soc_cpu_mrc(kIar1);
    again = soc_cpu_mrc(kIar1);  // active: not signalled again
    soc_irq_lower(kId);
    soc_cpu_mcr(kEoir1, acked);
  });
  flush();
  EXPECT_EQ(hppi, kId);
  EXPECT_EQ(acked, kId);
  EXPECT_EQ(again, kSpurious);
  EXPECT_EQ(dispatch.count(kId), 0u);
  SocGicIrqView v;
  ASSERT_TRUE(view(kId, &v));
  EXPECT_FALSE(v.active);
  EXPECT_EQ(v.delivered, 1u);
}

// A counter in interval mode sets its status every period and raises its block's line while
// the status is enabled; reading the status clears it.
TEST_F(IrqModels, TimerIntervalEventsRaiseTheBlockLine) {
  const uint32_t base = SOC_TTC_BASE + 7 * SOC_TTC_BLOCK_STRIDE + 4;  // block 7, counter 1
  EXPECT_EQ(soc_reg_read32(base + 0x0C), 0x21u);                      // stopped at reset
  soc_reg_write32(base + 0x24, 14999);                                // 0.1 ms at the input clock
  soc_reg_write32(base + 0x60, 0x01);
  soc_reg_write32(base + 0x0C, 0x22);  // interval mode, running
  SocGicIrqView v;
  ASSERT_TRUE(eventually([&] { return view(SOC_TTC_IRQ(7), &v) && v.line; }));
  soc_reg_write32(base + 0x0C, 0x23);  // stopped: no further event
  const uint32_t held = soc_reg_read32(base + 0x18);
  EXPECT_EQ(soc_reg_read32(base + 0x18), held);
  EXPECT_LE(held, 14999u);
  EXPECT_EQ(soc_reg_read32(base + 0x54), 0x01u);
  EXPECT_EQ(soc_reg_read32(base + 0x54), 0u);
  ASSERT_TRUE(view(SOC_TTC_IRQ(7), &v));
  EXPECT_FALSE(v.line);
  EXPECT_FALSE(soc_reg_read32(SOC_TTC_BASE + 7 * SOC_TTC_BLOCK_STRIDE + 0x54));  // counter 0 saw nothing
}

TEST_F(IrqModels, IpiStatusObservationAndAcknowledge) {
  const uint32_t linux = 0x0200, core8 = SOC_IPI_CORE_BIT(8), core9 = SOC_IPI_CORE_BIT(9);
  ASSERT_EQ(soc_ipi_trigger(linux, core9), 0);
  soc_reg_write32(SOC_IPI_CORE_BASE(8) + 0x00, core9);  // core 8's trigger register
  EXPECT_EQ(soc_ipi_status(core9), linux | core8);
  EXPECT_EQ(soc_reg_read32(SOC_IPI_CORE_BASE(9) + 0x10), linux | core8);
  EXPECT_EQ(soc_ipi_observation(linux), core9);
  EXPECT_EQ(soc_reg_read32(SOC_IPI_CORE_BASE(8) + 0x04), core9);

  soc_reg_write32(SOC_IPI_CORE_BASE(9) + 0x10, core8);  // core 9 acknowledges core 8
  EXPECT_EQ(soc_ipi_status(core9), linux);
  EXPECT_EQ(soc_reg_read32(SOC_IPI_CORE_BASE(8) + 0x04), 0u);
  EXPECT_EQ(soc_ipi_observation(linux), core9);
  EXPECT_EQ(soc_ipi_wait_ack(linux, core9, 0), -ETIMEDOUT);
  ASSERT_EQ(soc_ipi_ack(core9, linux), 0);
  EXPECT_EQ(soc_ipi_wait_ack(linux, core9, 0), 0);
  EXPECT_EQ(soc_ipi_status(core9), 0u);
}

// The served channel's line follows its unmasked status, whoever changes it.
TEST_F(IrqModels, IpiLineFollowsTheUnmaskedStatus) {
  const unsigned irq = SOC_IPI_CORE_IRQ(9);
  const uint32_t base = SOC_IPI_CORE_BASE(9);
  auto line = [&] {
    SocGicIrqView v;
    return view(irq, &v) && v.line;
  };
  EXPECT_EQ(soc_reg_read32(base + 0x14), 0xFFFFu);  // all masked at reset
  ASSERT_EQ(soc_ipi_trigger(0x0200, SOC_IPI_CORE_BIT(9)), 0);
  EXPECT_FALSE(line());
  soc_reg_write32(base + 0x18, 0x0200);
  EXPECT_EQ(soc_reg_read32(base + 0x14), 0xFDFFu);
  EXPECT_TRUE(line());
  soc_reg_write32(base + 0x1C, 0x0200);
  EXPECT_FALSE(line());
  soc_reg_write32(base + 0x18, 0xFFFF);
  EXPECT_TRUE(line());
  soc_reg_write32(base + 0x10, 0x0200);
  EXPECT_FALSE(line());
}

// Another process triggers: the doorbell wakes the waiting side.
TEST_F(IrqModels, IpiDoorbellWakesAnotherProcess) {
  const uint32_t linux = 0x0080, core6 = SOC_IPI_CORE_BIT(6);
  pid_t pid = fork();
  if (pid == 0) {
    uint32_t status = 0;
    if (soc_ipi_wait_status(linux, core6, 60000, &status) != 0 || status != core6) _exit(2);
    soc_ipi_ack(linux, core6);
    _exit(0);
  }
  soc_reg_write32(SOC_IPI_CORE_BASE(6), linux);
  EXPECT_EQ(soc_ipi_wait_ack(core6, linux, 60000), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The served channel's line when another process changes its status: a ring from there raises
// it and an acknowledgement from there lowers it, through the doorbell.
TEST_F(IrqModels, IpiLineFollowsAnotherProcesssRingAndAcknowledgement) {
  const unsigned irq = SOC_IPI_CORE_IRQ(9);
  const uint32_t linux = 0x0200, core9 = SOC_IPI_CORE_BIT(9);
  auto line = [&] {
    SocGicIrqView v;
    return view(irq, &v) && v.line;
  };
  soc_reg_write32(SOC_IPI_CORE_BASE(9) + 0x18, linux);
  auto elsewhere = [](int (*change)(uint32_t, uint32_t), uint32_t channel, uint32_t mask) {
    pid_t pid = fork();
    if (pid == 0) _exit(change(channel, mask) == 0 ? 0 : 2);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  ASSERT_TRUE(elsewhere(soc_ipi_trigger, linux, core9));
  EXPECT_TRUE(eventually(line));
  ASSERT_TRUE(elsewhere(soc_ipi_ack, core9, linux));
  EXPECT_TRUE(eventually([&] { return !line(); }));
  EXPECT_EQ(soc_ipi_status(core9), 0u);
}

// A core polling its observation register while the target's process has not acknowledged:
// every read shows the ring (a repeated read waits a little for an acknowledgement first), and
// the polling ends on the other process's acknowledgement.
TEST_F(IrqModels, IpiPolledObservationEndsOnAnotherProcesssAcknowledgement) {
  const uint32_t linux = 0x0080, core6 = SOC_IPI_CORE_BIT(6);
  const uint32_t observation = SOC_IPI_CORE_BASE(6) + 0x04;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t pid = fork();
  if (pid == 0) {
    char c;
    if (read(go[0], &c, 1) != 1) _exit(3);
    uint32_t status = 0;
    if (soc_ipi_wait_status(linux, core6, 60000, &status) != 0 || status != core6) _exit(2);
    soc_ipi_ack(linux, core6);
    _exit(0);
  }
  soc_reg_write32(SOC_IPI_CORE_BASE(6), linux);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(soc_reg_read32(observation), linux) << i;
  ASSERT_EQ(write(go[1], "a", 1), 1);
  uint32_t seen = linux;
  for (int round = 0; round < 200000 && seen != 0; ++round) seen = soc_reg_read32(observation);
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(soc_ipi_status(linux), 0u);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(go[0]);
  close(go[1]);
}

TEST_F(IrqModels, IpiHostCallsCheckTheChannel) {
  for (uint32_t bad : {0u, 0x3u, 0x10000u}) {
    EXPECT_EQ(soc_ipi_trigger(bad, 1), -EINVAL) << bad;
    EXPECT_EQ(soc_ipi_ack(bad, 1), -EINVAL) << bad;
    EXPECT_EQ(soc_ipi_status(bad), 0u) << bad;
  }
  EXPECT_EQ(soc_ipi_wait_status(0x0200, 0x8000, 0, nullptr), -ETIMEDOUT);
}

}  // namespace
