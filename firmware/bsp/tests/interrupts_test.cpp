// Interrupts end to end on the models of core 9: lines raised by models reach the handlers
// the firmware connected, on the kernel stand-in's interrupt thread; the tick timer drives
// the kernel tick; an inter-processor interrupt from the Linux side is taken and answered.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "brn_intr.h"
#include "brn_io.h"
#include "brn_ipi.h"
#include "brn_scugic.h"
#include "brn_timer.h"
#include "oslayer.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/irq.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr uint32_t kParent = BN_INTR_PARENT_GIC;

// The models are in place before the first test starts the scheduler, whose tick set-up
// programs the timer.
class CoreNine : public ::testing::Environment {
 public:
  void SetUp() override {
    soc_cpu_set_affinity(4, 1);
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_gic_attach(), 0);
    ASSERT_EQ(soc_ttc_attach(), 0);
    ASSERT_EQ(soc_timestamp_attach(), 0);
    ASSERT_EQ(soc_ipi_attach(9), 0);
  }

 private:
  soc_testing::ScratchMemoryFile memory_;
};
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new CoreNine);

// Runs on the interrupt thread after everything queued there before.
void flush() {
  rtosRunAsIsr([] {});
}

template <class Pred>
bool eventually(Pred pred) {  // a guard against a hung model, not a timing check
  for (int i = 0; i < 200000 && !pred(); i++) std::this_thread::sleep_for(std::chrono::microseconds(50));
  return pred();
}

SocGicIrqView view(unsigned id) {
  SocGicIrqView v = {};
  soc_gic_irq_view(id, &v);
  return v;
}

// A device's handler: counts, notes whether it ran in interrupt context, clears its line.
struct Device {
  unsigned line;
  std::atomic<unsigned> runs{0};
  std::atomic<bool> alwaysInInterrupt{true};

  static void handler(void *ref) {
    auto *d = static_cast<Device *>(ref);
    if (!rtos_host_in_interrupt()) d->alwaysInInterrupt = false;
    d->runs++;
    soc_irq_lower(d->line);
  }
  void raise() { soc_irq_raise(line); }
};

TEST(BrnInterrupts, AConnectedEnabledHandlerRunsOncePerRaiseInInterruptContext) {
  Device dev{96};  // shared interrupt 64
  ASSERT_EQ(BnSetupInterruptSystem(&dev, Device::handler, 0x4040, kParent, 160), 0u);
  EXPECT_EQ(soc_cpu_cpsr() & SOC_CPSR_I, 0u);  // IRQs unmasked at the processor
  for (unsigned n = 1; n <= 5; n++) {
    dev.raise();
    flush();
    EXPECT_EQ(dev.runs, n);
  }
  EXPECT_TRUE(dev.alwaysInInterrupt);
  EXPECT_EQ(view(96).priority, 160);
}

TEST(BrnInterrupts, ADisabledLineRunsNothingUntilEnabled) {
  Device dev{97};
  ASSERT_EQ(BnSetupInterruptSystem(&dev, Device::handler, 0x4041, kParent, 160), 0u);
  ASSERT_EQ(BnDisableIntrId(0x4041, kParent), 0u);
  dev.raise();
  flush();
  EXPECT_EQ(dev.runs, 0u);
  ASSERT_EQ(BnEnableIntrId(0x4041, kParent), 0u);  // the line is still up: it runs now
  flush();
  EXPECT_EQ(dev.runs, 1u);
}

TEST(BrnInterrupts, PriorityAtTheMaskWaitsUntilRaised) {
  Device dev{105};
  ASSERT_EQ(BnSetupInterruptSystem(&dev, Device::handler, 0x4049, kParent, 248), 0u);
  dev.raise();
  flush();
  EXPECT_EQ(dev.runs, 0u);
  ASSERT_EQ(BnSetPriorityTriggerType(0x4049, 160, kParent), 0u);
  flush();
  EXPECT_EQ(dev.runs, 1u);
}

// The kernel port installs by controller identifier into the same table.
TEST(BrnInterrupts, TheKernelPortInstallsIntoTheSameTable) {
  Device dev{130};
  ASSERT_EQ(osPortInstallInterruptHandler(130, Device::handler, &dev), OSLAYER_OK);
  EXPECT_EQ(osPortInstallInterruptHandler(288, Device::handler, &dev), OSLAYER_OPERATION_FAILED);
  osPortEnableInterrupt(130);
  dev.raise();
  flush();
  EXPECT_EQ(dev.runs, 1u);
  osPortDisableInterrupt(130);
  dev.raise();
  flush();
  EXPECT_EQ(dev.runs, 1u);
  soc_irq_lower(130);
}

TEST(BrnInterrupts, TheDispatchIgnoresIdentifiersItHasNoEntryFor) {
  ASSERT_EQ(BnConfigInterruptCntrl(kParent), 0u);
  const unsigned before = BnScuGicInstance.UnhandledInterrupts;
  rtosRunAsIsr([] {
    vApplicationIRQHandler(288);
    vApplicationIRQHandler(1023);  // spurious
    vApplicationIRQHandler(0x400 | 200);  // only the low ten bits name it: an unconnected one
  });
  EXPECT_EQ(BnScuGicInstance.UnhandledInterrupts, before + 1);
}

// Every timer interrupt reaches the kernel's tick handler, which advances the tick on every
// tenth. The counts are compared with the timer stopped and its last interrupt taken.
TEST(BrnTick, TheKernelTickAdvancesOncePerTenTimerInterrupts) {
  rtosRunAsTask([] {});  // the scheduler runs, and with it the tick
  constexpr unsigned kTickIrq = 82;  // core 9's tick timer, 0x4032
  auto quiet = [&] {
    TimerInst.TickTimerStop();
    flush();
    flush();
    return view(kTickIrq).delivered;
  };
  for (unsigned round = 0; round < 2; round++) {
    const unsigned before = view(kTickIrq).delivered;
    BnTimer_SetInterval(1);
    ASSERT_TRUE(eventually([&] { return view(kTickIrq).delivered >= before + 25; }));
    const unsigned interrupts = quiet();
    EXPECT_EQ(xTaskGetTickCount(), interrupts / 10) << interrupts << " timer interrupts";
  }
  BnTimer_SetInterval(1);
}

// Linux interrupts core 9; the handler sees Linux's bit and clears it. Core 9 interrupts
// Linux and polls until Linux has acknowledged.
TEST(BrnIpiInterrupt, BothWaysWithTheLinuxSide) {
  constexpr uint32_t kLinux = 0x0200, kCore9 = 0x8000;
  BnIpiPsq ipi = {};
  const BnIpiPsq_Config *row = BnIpiPsq_LookupConfig(0xEB3B5000);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(BnIpiPsq_CfgInitialize(&ipi, row, row->BaseAddress), 0u);
  struct Seen {
    BnIpiPsq *ipi;
    std::atomic<uint32_t> status{0};
    std::atomic<unsigned> runs{0};
  } seen{&ipi};
  auto handler = [](void *ref) {
    auto *s = static_cast<Seen *>(ref);
    const uint32_t base = s->ipi->Config.BaseAddress;
    const uint32_t status = Brn_In32(base + BN_IPIPSQ_ISR_OFFSET);
    s->status = status;
    s->runs++;
    Brn_Out32(base + BN_IPIPSQ_ISR_OFFSET, status);
  };
  ASSERT_EQ(BnSetupInterruptSystem(&seen, handler, row->IntId, row->IntrParent, 160), 0u);
  Brn_Out32(row->BaseAddress + BN_IPIPSQ_IER_OFFSET, BN_IPIPSQ_ALL_MASK);

  ASSERT_EQ(soc_ipi_trigger(kLinux, kCore9), 0);
  flush();
  EXPECT_EQ(seen.runs, 1u);
  EXPECT_EQ(seen.status, kLinux);
  EXPECT_EQ(soc_ipi_observation(kLinux), 0u);  // acknowledged

  std::atomic<uint32_t> polled{2};
  std::thread sender([&] {
    BnIpiPsq_TriggerIpi(&ipi, kLinux);
    uint32_t r;
    while ((r = BnIpiPsq_PollForAck(&ipi, kLinux, 5000000)) != 0) {
    }
    polled = r;
  });
  uint32_t status = 0;
  ASSERT_EQ(soc_ipi_wait_status(kLinux, kCore9, 60000, &status), 0);
  EXPECT_EQ(status, kCore9);
  EXPECT_EQ(polled, 2u);  // still waiting for Linux
  ASSERT_EQ(soc_ipi_ack(kLinux, kCore9), 0);
  sender.join();
  EXPECT_EQ(polled, 0u);
  EXPECT_EQ(seen.runs, 1u);  // nothing came back to core 9
}

}  // namespace
