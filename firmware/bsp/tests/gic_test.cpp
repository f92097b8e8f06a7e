// The interrupt controller driver and the wrapper over the controller model, core 9.
#include <gtest/gtest.h>

#include "brn_exception.h"
#include "brn_intr.h"
#include "brn_scugic.h"
#include "fw_assert.h"
#include "soc/gic.h"
#include "soc/irq.h"
#include "soc_bus.h"
#include "soc_cpu.h"

namespace {

constexpr uint32_t kDist = 0xE2000000;
constexpr uint32_t kParent = BN_INTR_PARENT_GIC;

SocGicIrqView view(unsigned id) {
  SocGicIrqView v = {};
  soc_gic_irq_view(id, &v);
  return v;
}

TEST(BrnIntrIds, EncodedIdentifiersToControllerIdentifiersAndTriggers) {
  struct Case {
    uint32_t encoded, id;
    uint8_t trigger;
  };
  // The low part is a number within its range, to which the start of the range is added: 0x45 is
  // 69 and 69 + 32 = 101 for a shared interrupt, 5 + 16 = 21 for a per-processor one, and a raw 5
  // stays 5. The digit above it selects the trigger: in these rows 1 and 2 give edge, while 0, 3
  // and 4 give level.
  const Case cases[] = {
      {0x4045, 101, BN_SCUGIC_TRIGGER_LEVEL},  // core 9's inter-processor interrupt
      {0x4032, 82, BN_SCUGIC_TRIGGER_LEVEL},   // core 9's tick timer
      {0x1045, 101, BN_SCUGIC_TRIGGER_EDGE},
      {0x2045, 101, BN_SCUGIC_TRIGGER_EDGE},
      {0x3045, 101, BN_SCUGIC_TRIGGER_LEVEL},
      {0x104005, 21, BN_SCUGIC_TRIGGER_LEVEL},  // per-processor
      {0x400005, 5, BN_SCUGIC_TRIGGER_LEVEL},   // raw
      {0x0000, 32, BN_SCUGIC_TRIGGER_LEVEL},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(BnGetIntrId(c.encoded), c.id) << std::hex << c.encoded;
    EXPECT_EQ(BnGetIntrTrigger(c.encoded), c.trigger) << std::hex << c.encoded;
  }
}

// Without the controller's registers any access would stop the process: the calls for
// another kind of controller touch none of them.
TEST(BrnIntrDeathTest, AnotherKindOfControllerIsLeftAlone) {
  // The calls run in a child process, so a stray access ends just the child. The seven results are
  // added up: refusals of 1 each make 7, and a call that returned 0 would leave the sum short.
  EXPECT_EXIT(
      {
        constexpr uint32_t other = kParent | 1;
        const uint32_t results = BnConfigInterruptCntrl(other) + BnEnableIntrId(0x4045, other) +
                                 BnDisableIntrId(0x4045, other) + BnSetPriorityTriggerType(0x4045, 160, other) +
                                 BnConnectToInterruptCntrl(0x4045, BnScuGic_InterruptHandler, nullptr, other) +
                                 BnRegisterInterruptHandler(nullptr, other) +
                                 BnSetupInterruptSystem(nullptr, BnScuGic_InterruptHandler, 0x4045, other, 160);
        _exit(results == 7 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

class BrnGic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(soc_gic_attach(), 0); }
  void SetUp() override {
    // The affinity has to be set before a test initialises the driver, because the redistributor
    // frame is chosen by it.
    soc_cpu_set_affinity(4, 1);  // core 9: the second core of cluster 4
    soc_gic_reset();
    inst_ = {};
  }
  // A failed assertion in here returns from this helper alone; the calling test would still run
  // on.
  void init() { ASSERT_EQ(BnScuGic_CfgInitialize(&inst_, BnScuGic_LookupConfig(kDist)), 0u); }
  BnScuGic inst_ = {};
};

TEST_F(BrnGic, TheConfigurationIsFoundByItsBase) {
  EXPECT_EQ(BnScuGic_LookupConfig(kDist), &BnScuGic_ConfigTable[0]);
  // A base of 0 selects the first row, while an unknown base gives null.
  EXPECT_EQ(BnScuGic_LookupConfig(0), &BnScuGic_ConfigTable[0]);
  EXPECT_EQ(BnScuGic_LookupConfig(0xE3000000), nullptr);
}

TEST_F(BrnGic, InitialisationSetsUpDistributorRedistributorAndInterface) {
  init();
  EXPECT_EQ(inst_.IsReady, BN_COMPONENT_IS_READY);
  EXPECT_EQ(inst_.RedistBaseAddr, 0xE2120000u);  // the frame whose affinity is 1
  EXPECT_EQ(BnScuGic_GetRedistBaseAddr(), 0xE2120000u);
  EXPECT_EQ(inst_.Config->DistBaseAddress, kDist);
  EXPECT_EQ(soc_reg_read32(kDist), 0x33u);  // affinity routing, both groups
  EXPECT_EQ(soc_reg_read32(0xE2120000 + 0x14), 0u);  // awake
  // 32 and 287 are the first and the last shared interrupt, so both ends of the set-up loops are
  // covered.
  for (unsigned id : {32u, 101u, 287u}) {
    const SocGicIrqView v = view(id);
    EXPECT_FALSE(v.edge) << id;
    EXPECT_FALSE(v.enabled) << id;
    EXPECT_TRUE(v.group1) << id;
    EXPECT_EQ(v.priority, 0xA0) << id;
  }
  EXPECT_EQ(view(27).priority, 0xA0);  // this core's private interrupts too
  EXPECT_TRUE(view(27).group1);
  EXPECT_EQ(soc_cpu_mrc(SOC_SYSREG(15, 0, 4, 6, 0)), 0xF8u);     // priority mask: everything
  EXPECT_EQ(soc_cpu_mrc(SOC_SYSREG(15, 0, 12, 12, 7)), 1u);      // group 1 on
  EXPECT_EQ(soc_cpu_mrc(SOC_SYSREG(15, 0, 12, 12, 5)), 0xFu);    // system-register interface
  // Unconnected entries count what reaches them.
  inst_.Config->HandlerTable[200].Handler(inst_.Config->HandlerTable[200].CallBackRef);
  // Nothing was connected to 200, so its entry still holds the default handler, whose callback
  // reference leads back to this instance's counter.
  EXPECT_EQ(inst_.UnhandledInterrupts, 1u);
  EXPECT_EQ(BnScuGic_CfgInitialize(&inst_, inst_.Config), 0u);  // ready: nothing again
}

TEST_F(BrnGic, TheClustersSecondCoreLeavesAnEnabledDistributorAlone) {
  // Builds a distributor that the other core already runs, with interrupt 40 in use: its priority
  // is the byte at 0x400 + 40, and its enable is bit 8 of the second word, as 32 + 8 = 40. Setting
  // the distributor up again would put the priority at 0xA0 and drop the enable.
  soc_reg_write32(kDist, 0x33);
  soc_reg_write8(kDist + 0x400 + 40, 0x10);
  soc_reg_write32(kDist + 0x6000 + 8 * 40, 0);  // routed to the other core: stays enabled
  soc_reg_write32(kDist + 0x104, 1u << 8);
  init();
  EXPECT_EQ(view(40).priority, 0x10);
  EXPECT_TRUE(view(40).enabled);
  EXPECT_EQ(soc_reg_read32(kDist), 0x33u);
}

TEST_F(BrnGic, StoppingDisablesWhatIsRoutedHere) {
  soc_reg_write32(kDist, 0x33);
  // All 256 shared interrupts are routed to this core, so none is left that would need the
  // distributor for another core. The 0xFF below enables 32 to 39.
  for (unsigned id = 32; id < 288; id++) soc_reg_write32(kDist + 0x6000 + 8 * id, 1);
  soc_reg_write32(kDist + 0x104, 0xFF);
  // The instance has not been through initialisation, so the configuration that stopping works
  // from is set by hand.
  inst_.Config = &BnScuGic_ConfigTable[0];
  BnScuGic_Stop(&inst_);
  EXPECT_FALSE(view(32).enabled);
  EXPECT_EQ(soc_reg_read32(kDist) & 0x3u, 0u);  // all were here: the distributor is off too
}

TEST_F(BrnGic, EnableRoutesSharedInterruptsToThisCore) {
  init();
  BnScuGic_Enable(&inst_, 101);
  EXPECT_TRUE(view(101).enabled);
  // The route holds the affinity value 1 of this core's redistributor frame, without the cluster
  // number.
  EXPECT_EQ(view(101).route, 1u);
  BnScuGic_Disable(&inst_, 101);
  EXPECT_FALSE(view(101).enabled);
  BnScuGic_Enable(&inst_, 27);  // private: in the redistributor
  EXPECT_TRUE(view(27).enabled);
  // Interrupts below 32 are banked per core, so the enable bit is in the redistributor's second 64
  // KB frame: 0x10000 + 0x100, bit 27.
  EXPECT_EQ(soc_reg_read32(0xE2120000 + 0x10100), 1u << 27);
}

TEST_F(BrnGic, PriorityAndTrigger) {
  init();
  struct Case {
    uint32_t encoded;
    uint8_t priority;
    uint8_t want;
    bool edge;
  };
  // The controller keeps the upper five bits of a priority: 7 becomes 0x00, while 160, 240 and 248
  // are multiples of 8 and stay as they are.
  const Case cases[] = {
      {0x4045, 160, 0xA0, false},
      {0x1040, 7, 0x00, true},  // priorities in steps of 8
      {0x2041, 248, 0xF8, true},
      {0x4032, 240, 0xF0, false},
  };
  for (const Case &c : cases) {
    // The wrapper works on the global BnScuGicInstance and not on inst_, so initialising inst_
    // does not make it ready; the driver is therefore called directly with the decoded values.
    EXPECT_EQ(BnSetPriorityTriggerType(c.encoded, c.priority, kParent), 1u);  // wrapper: not initialised yet
    BnScuGic_SetPriorityTriggerType(&inst_, BnGetIntrId(c.encoded), c.priority, BnGetIntrTrigger(c.encoded));
    const SocGicIrqView v = view(BnGetIntrId(c.encoded));
    EXPECT_EQ(v.priority, c.want) << std::hex << c.encoded;
    EXPECT_EQ(v.edge, c.edge) << std::hex << c.encoded;
  }
}

TEST_F(BrnGic, ArgumentErrorsAreAssertions) {
  init();
  auto handler = [](void *) {};
  struct Case {
    const char *name;
    void (*call)(BnScuGic *);
  };
  // The limits are tried just past their ends: 287 is the last interrupt, so 288 is refused, and
  // 248 is the highest priority value, so 249 is.
  const Case cases[] = {
      {"connect 288", [](BnScuGic *g) { BnScuGic_Connect(g, 288, [](void *) {}, nullptr); }},
      {"connect no handler", [](BnScuGic *g) { BnScuGic_Connect(g, 40, nullptr, nullptr); }},
      {"enable 288", [](BnScuGic *g) { BnScuGic_Enable(g, 288); }},
      {"disable 300", [](BnScuGic *g) { BnScuGic_Disable(g, 300); }},
      {"priority 249", [](BnScuGic *g) { BnScuGic_SetPriorityTriggerType(g, 40, 249, 1); }},
      {"trigger 4", [](BnScuGic *g) { BnScuGic_SetPriorityTriggerType(g, 40, 160, 4); }},
      {"no instance", [](BnScuGic *) { BnScuGic_Enable(nullptr, 40); }},
      {"not ready", [](BnScuGic *) {
         // A zeroed instance lacks the ready mark that initialisation sets.
         BnScuGic idle = {};
         BnScuGic_Enable(&idle, 40);
       }},
  };
  Brn_AssertWait = 0;
  for (const Case &c : cases) {
    // A valid call first brings the status back to 0, so the 1 read afterwards belongs to this
    // case and is not left from the one before.
    ASSERT_EQ(BnScuGic_Connect(&inst_, 41, handler, nullptr), 0u);
    EXPECT_EQ(Brn_AssertStatus, 0u);
    c.call(&inst_);
    EXPECT_EQ(Brn_AssertStatus, 1u) << c.name;
  }
  Brn_AssertWait = 1;
  // Several refused calls named interrupt 40; none of them may have enabled it.
  EXPECT_FALSE(view(40).enabled);
}

// The exception table's IRQ handler acknowledges and ends interrupts itself.
TEST_F(BrnGic, TheIrqExceptionHandlerRunsTheConnectedHandler) {
  init();
  // The counter is static so that the handler, a lambda without captures, can reach it, and it is
  // cleared here because a static keeps its value when the test is repeated.
  static unsigned runs;
  runs = 0;
  auto handler = [](void *ref) {
    runs += ref == &runs;
    // The line is level-triggered: left high, it would make the interrupt pending again as soon as
    // it is ended.
    soc_irq_lower(120);
  };
  ASSERT_EQ(BnScuGic_Connect(&inst_, 120, handler, &runs), 0u);
  BnScuGic_Enable(&inst_, 120);
  soc_irq_raise(120);
  BnScuGic_InterruptHandler(&inst_);
  EXPECT_EQ(runs, 1u);
  // An interrupt that was acknowledged but not ended would still be active here.
  EXPECT_FALSE(view(120).active);
  BnScuGic_InterruptHandler(&inst_);  // nothing pending: spurious, nothing runs
  EXPECT_EQ(runs, 1u);
  EXPECT_EQ(view(120).delivered, 1u);
}

// The wrapper registers the controller's handler as the IRQ exception entry.
TEST_F(BrnGic, TheWrapperInstallsTheIrqEntry) {
  EXPECT_EQ(BnRegisterInterruptHandler(nullptr, kParent), 0u);
  EXPECT_EQ(BnExc_VectorTable[BN_EXCEPTION_ID_IRQ_INT].Handler, BnScuGic_InterruptHandler);
  EXPECT_EQ(BnExc_VectorTable[BN_EXCEPTION_ID_IRQ_INT].Data, &BnScuGicInstance);
  // Puts the null handler back, so that later tests do not find the controller's handler in the
  // shared table.
  Brn_ExceptionRegisterHandler(BN_EXCEPTION_ID_IRQ_INT, Brn_ExceptionNullHandler, nullptr);
}

}  // namespace
