// Inter-processor interrupts between processes: core processes 8 and 9 on the board
// support over their own models, and this process as the Linux side, all on one SoC memory
// file. Linux interrupts core 8; core 8 interrupts core 9 and polls for its acknowledgement;
// core 9 interrupts Linux and polls until Linux acknowledges.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <string>

#include "brn_intr.h"
#include "brn_io.h"
#include "brn_ipi.h"
#include "oslayer.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr uint32_t kLinux = 0x0200;  // the Linux channel cores 8 and 9 interrupt
constexpr uint32_t kPollRounds = 5000000;

// One core's channel, opened as its mailbox would: handler at priority 160, every source
// enabled. The handler notes and clears what it finds.
struct CoreIpi {
  unsigned core;
  BnIpiPsq ipi = {};
  std::atomic<uint32_t> seen{0};

  static void handler(void *ref) {
    auto *c = static_cast<CoreIpi *>(ref);
    const uint32_t base = c->ipi.Config.BaseAddress;
    const uint32_t status = Brn_In32(base + BN_IPIPSQ_ISR_OFFSET);
    c->seen |= status;
    Brn_Out32(base + BN_IPIPSQ_ISR_OFFSET, status);
  }

  void open() {
    BnIpiPsq_Config row = BnIpiPsq_ConfigTable[0];
    row.BaseAddress = SOC_IPI_CORE_BASE(core);
    row.BitMask = SOC_IPI_CORE_BIT(core);
    row.IntId = 0x4042 + (core - 6);
    BnIpiPsq_CfgInitialize(&ipi, &row, row.BaseAddress);
    BnSetupInterruptSystem(this, handler, row.IntId, row.IntrParent, 160);
    Brn_Out32(row.BaseAddress + BN_IPIPSQ_IER_OFFSET, BN_IPIPSQ_ALL_MASK);
  }

  void await(uint32_t source) {
    while (!(seen & source)) osSleep(10);
  }

  void interrupt_and_wait(uint32_t target) {
    BnIpiPsq_TriggerIpi(&ipi, target);
    while (BnIpiPsq_PollForAck(&ipi, target, kPollRounds) != 0) {
    }
  }
};

void say(const std::string &line) {
  printf("%s\n", line.c_str());
  fflush(stdout);
}

// The program of a core process.
void core_main(void *arg) {
  static CoreIpi me{static_cast<unsigned>(reinterpret_cast<uintptr_t>(arg))};
  setenv("TALVERN_TICK_US", "1000", 1);
  uint32_t cluster, cpu;
  soc_cpu_default_affinity(me.core, &cluster, &cpu);
  soc_cpu_set_affinity(cluster, cpu);
  if (soc_gic_attach() || soc_ttc_attach() || soc_timestamp_attach() || soc_ipi_attach(me.core)) _exit(2);
  rtos_host_run_as_task(
      [](void *) {
        me.open();
        say("ready");
        if (me.core == 8) {
          me.await(kLinux);
          me.interrupt_and_wait(SOC_IPI_CORE_BIT(9));
          say("R8 acked");
        } else {
          me.await(SOC_IPI_CORE_BIT(8));
          say("R9 got " + std::to_string(me.seen.load()));
          me.interrupt_and_wait(kLinux);
          say("R9 acked");
        }
        for (;;) osSleep(1000);
      },
      nullptr, 0);
}

TEST(IpiBetweenProcesses, EachInterruptReachesItsTargetAndEverySenderIsAcknowledged) {
  soc_testing::ScratchMemoryFile memory;
  ASSERT_EQ(soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
  soc_testing::Child core8(core_main, reinterpret_cast<void *>(uintptr_t{8}));
  soc_testing::Child core9(core_main, reinterpret_cast<void *>(uintptr_t{9}));
  ASSERT_TRUE(core8.wait_for("ready\n")) << core8.output();
  ASSERT_TRUE(core9.wait_for("ready\n")) << core9.output();

  ASSERT_EQ(soc_ipi_trigger(kLinux, SOC_IPI_CORE_BIT(8)), 0);
  EXPECT_EQ(soc_ipi_wait_ack(kLinux, SOC_IPI_CORE_BIT(8), 60000), 0);  // core 8's handler cleared it
  EXPECT_TRUE(core8.wait_for("R8 acked\n")) << core8.output();
  EXPECT_TRUE(core9.wait_for("R9 got " + std::to_string(SOC_IPI_CORE_BIT(8)) + "\n")) << core9.output();

  uint32_t status = 0;
  ASSERT_EQ(soc_ipi_wait_status(kLinux, SOC_IPI_CORE_BIT(9), 60000, &status), 0);
  EXPECT_EQ(status, SOC_IPI_CORE_BIT(9));
  EXPECT_EQ(soc_testing::count(core9.output(), "R9 acked"), 0u);  // not before Linux answers
  ASSERT_EQ(soc_ipi_ack(kLinux, SOC_IPI_CORE_BIT(9)), 0);
  EXPECT_TRUE(core9.wait_for("R9 acked\n")) << core9.output();
  EXPECT_EQ(soc_ipi_status(SOC_IPI_CORE_BIT(9)), 0u);
  EXPECT_EQ(soc_ipi_status(SOC_IPI_CORE_BIT(8)), 0u);
  core8.stop(SIGKILL);
  core9.stop(SIGKILL);
  soc_memory_detach();
}

}  // namespace
