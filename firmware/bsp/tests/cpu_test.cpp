/*
 * Runs the processor support code against a CPU model whose registers the tests set and read back:
 * core identity and boot status, waiting on the cycle counter, and the reset step that sets up the
 * processor modes. The model is reset before each test, while the boot-status words are attached
 * once for the suite. The reset and stack-switch calls end in a jump to a function they are given,
 * so the tests regain control through setjmp and longjmp.
 */
#include <gtest/gtest.h>
#include <setjmp.h>

#include "brn_cpu.h"
#include "brn_sysreg.h"
#include "soc_cpu.h"
#include "soc_host.h"

using namespace brn;

namespace {

class BrnCpu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(soc_boot_status_attach(), 0); }
  void SetUp() override { soc_cpu_reset(); }
};

TEST_F(BrnCpu, IdentificationFromTheAffinityRegister) {
  struct Case {
    uint32_t cluster, core;
  };
  for (const Case &c : {Case{3, 0}, Case{3, 1}, Case{4, 1}, Case{0, 0}, Case{0xFF, 0xFE}}) {
    soc_cpu_set_affinity(c.cluster, c.core);
    EXPECT_EQ(BnGetClusterId(), c.cluster);
    EXPECT_EQ(BnGetCoreId(), c.core);
  }
  EXPECT_EQ(BnGetPlatform_Info(), 6u);
  EXPECT_EQ(BnCortexr52_ConfigTable[0].TimestampClockHz, 99999001u);
  EXPECT_EQ(BnCortexr52_ConfigTable[0].CpuClockHz, 874987176u);
}

// Each core reads its own word (0xEB588200 + cluster * 0x10000 + core * 0x4000), bit 0 only.
TEST_F(BrnCpu, BootStatusIsBitZeroOfTheCoresOwnWord) {
  struct Case {
    uint32_t cluster, core, word, status;
  };
  // Words 3 and 2 carry a second set bit, so testing the whole word for non-zero would give 1 for
  // the word 2, where 0 is expected.
  for (const Case &c : {Case{3, 0, 1, 1}, Case{3, 1, 3, 1}, Case{4, 0, 2, 0}, Case{4, 1, 0, 0}, Case{0, 1, 1, 1}}) {
    for (uint32_t cl = 0; cl < 5; cl++)
      for (uint32_t co = 0; co < 2; co++)  // the other words read the opposite way
        soc_boot_status_set(cl, co, (cl == c.cluster && co == c.core) ? c.word : c.status ^ 1);
    soc_cpu_set_affinity(c.cluster, c.core);
    EXPECT_EQ(BnGetBootStatus(), c.status) << c.cluster << "/" << c.core;
  }
}

TEST_F(BrnCpu, BusyWaitRunsOnTheCycleCounter) {
  for (uint32_t pmcr : {0x41u, 0x49u}) {  // every cycle, every 64th cycle
    sysreg::PMCNTENSET::write(bits::kPmCycleCounter);
    sysreg::PMCR::write(pmcr | bits::kPmcrC);
    const uint64_t before = sysreg::PMCCNTR::read();
    Brn_BusyWaitMs(5);
    // 0x49 is 0x41 with the divider bit set: a millisecond is 874987 counts without it and 874987
    // / 64 = 13671 with it.
    const uint64_t per_ms = (pmcr & bits::kPmcrD) ? 874987176ull / 1000 / 64 : 874987176ull / 1000;
    EXPECT_GE(sysreg::PMCCNTR::read() - before, 5 * per_ms) << std::hex << pmcr;
  }
}

jmp_buf back;
void come_back() { longjmp(back, 1); }

alignas(8) uint8_t stacks[6][64];
// The stacks follow the mode order that the reset test checks by index: IRQ, supervisor, abort,
// FIQ, undefined, system. Each pointer is one past the end of its array because stacks grow
// downwards.
const BrnResetConfig kReset = {{&stacks[0][64], &stacks[1][64], &stacks[2][64], &stacks[3][64], &stacks[4][64],
                                &stacks[5][64]},
                               99999001};

// Runs the reset step up to its jump onwards, which comes back here.
void run_reset() {
  if (setjmp(back) == 0) Brn_ResetCpuModes(&kReset, come_back);
}

// Keeps the low 32 bits of a host pointer, which is all that a 32-bit stack pointer can hold.
uint32_t addr(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// From hypervisor mode (the reset state) every step runs; from another mode the hypervisor
// step is skipped.
TEST_F(BrnCpu, ResetModesFromHypervisorAndFromSupervisor) {
  struct Case {
    uint32_t start_mode;
    bool hyp_steps;
  };
  for (const Case &c : {Case{kModeHyp, true}, Case{kModeSvc, false}}) {
    soc_cpu_reset();
    soc_cpu_set_cpsr((soc_cpu_cpsr() & ~bits::kCpsrModeMask) | c.start_mode);
    // Non-zero vector bases are planted first, so a zero read later shows that the hypervisor step
    // ran, and an unchanged value that it was skipped.
    sysreg::HVBAR::write(0x1000);
    sysreg::VBAR::write(0x2000);
    run_reset();
    EXPECT_EQ(soc_cpu_cpsr() & bits::kCpsrModeMask, uint32_t{kModeSys});
    const uint32_t modes[] = {kModeIrq, kModeSvc, kModeAbt, kModeFiq, kModeUnd, kModeSys};
    for (unsigned i = 0; i < 6; i++) EXPECT_EQ(soc_cpu_banked_sp(modes[i]), addr(&stacks[i][64])) << i;
    EXPECT_EQ(sysreg::CPACR::read() & bits::kCpacrCp10Cp11Full, bits::kCpacrCp10Cp11Full);
    EXPECT_EQ(soc_cpu_mrc(SOC_SYSREG_FPEXC), bits::kFpexcEn);
    EXPECT_EQ(soc_cpu_note_count("floating-point registers cleared"), 1u);
    EXPECT_EQ(sysreg::HVBAR::read(), c.hyp_steps ? 0u : 0x1000u);
    EXPECT_EQ(sysreg::VBAR::read(), c.hyp_steps ? 0u : 0x2000u);
    EXPECT_EQ(sysreg::CNTFRQ::read(), c.hyp_steps ? 99999001u : 0u);
    EXPECT_EQ(sysreg::HACTLR::read(), c.hyp_steps ? 0x100u : 0u);
    EXPECT_EQ(soc_cpu_note_count("general registers cleared"), c.hyp_steps ? 1u : 0u);
  }
}

TEST_F(BrnCpu, RunOnStackSetsTheSystemStack) {
  if (setjmp(back) == 0) Brn_RunOnStack(&stacks[5][32], come_back);
  EXPECT_EQ(soc_cpu_banked_sp(kModeSys), addr(&stacks[5][32]));
}

}  // namespace
