#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "soc/gic.h"
#include "soc/irq.h"
#include "soc_bus.h"
#include "soc_cpu.h"
#include "soc_testing.h"

namespace {

// Takes its arguments in the order of an MRC or MCR instruction: op1, CRn, CRm, op2.
constexpr uint32_t cp15(uint32_t op1, uint32_t crn, uint32_t crm, uint32_t op2) {
  return SOC_SYSREG(15, op1, crn, crm, op2);
}
constexpr uint32_t kMPIDR = cp15(0, 0, 0, 5), kSCTLR = cp15(0, 1, 0, 0), kPRSELR = cp15(0, 6, 2, 1),
                   kPRBAR = cp15(0, 6, 3, 0), kPRLAR = cp15(0, 6, 3, 1), kPMCR = cp15(0, 9, 12, 0),
                   kPMCNTENSET = cp15(0, 9, 12, 1), kPMCNTENCLR = cp15(0, 9, 12, 2), kPMOVSR = cp15(0, 9, 12, 3);
// A 64-bit register is named by op1 and CRm alone and is read with mrrc, not mrc.
constexpr uint32_t kPMCCNTR = SOC_SYSREG64(15, 0, 9);

class SocCpu : public ::testing::Test {
 protected:
  void SetUp() override { soc_cpu_reset(); }
};

TEST_F(SocCpu, AffinityOfEveryCore) {
  struct Case {
    unsigned core;
    uint32_t cluster, cpu, mpidr;
  };
  // Cores come in pairs per cluster: core 7 is cluster 3, cpu 1, and reads 0x80000000 | 3 << 8 | 1
  // = 0x80000301.
  for (const Case &c : {Case{6, 3, 0, 0x80000300}, Case{7, 3, 1, 0x80000301}, Case{8, 4, 0, 0x80000400},
                        Case{9, 4, 1, 0x80000401}, Case{0, 0, 0, 0x80000000}, Case{3, 1, 1, 0x80000101}}) {
    // 99 is no expected value, so an output left unwritten fails the comparison.
    uint32_t cluster = 99, cpu = 99;
    soc_cpu_default_affinity(c.core, &cluster, &cpu);
    EXPECT_EQ(cluster, c.cluster) << "core " << c.core;
    EXPECT_EQ(cpu, c.cpu) << "core " << c.core;
    soc_cpu_set_affinity(cluster, cpu);
    EXPECT_EQ(soc_cpu_mrc(kMPIDR), c.mpidr) << "core " << c.core;
  }
}

TEST_F(SocCpu, ResetStateAndRecordedWrites) {
  EXPECT_EQ(soc_cpu_cpsr(), 0x1Au | SOC_CPSR_F | SOC_CPSR_I | SOC_CPSR_A);
  EXPECT_EQ(soc_cpu_mrc(kSCTLR) & 0x1005u, 0u);  // protection and caches off
  soc_cpu_mcr(kSCTLR, soc_cpu_mrc(kSCTLR) | 0x1005);
  soc_cpu_set_cpsr(0x1F);
  soc_cpu_set_banked_sp(0x12, 0x1000);
  soc_cpu_note("thing done");
  soc_cpu_note("thing done");
  EXPECT_EQ(soc_cpu_mrc(kSCTLR) & 0x1005u, 0x1005u);
  EXPECT_EQ(soc_cpu_cpsr(), 0x1Fu);
  EXPECT_EQ(soc_cpu_banked_sp(0x12), 0x1000u);
  EXPECT_EQ(soc_cpu_note_count("thing done"), 2u);
  // The second reset has to undo real changes; the one in SetUp may have found nothing to clear.
  soc_cpu_reset();
  EXPECT_EQ(soc_cpu_mrc(kSCTLR) & 0x1005u, 0u);
  EXPECT_EQ(soc_cpu_note_count("thing done"), 0u);
}

TEST_F(SocCpu, RegionRegistersFollowTheSelection) {
  // PRBAR and PRLAR reach the region PRSELR selects, so the selection comes first. For n = 5 the
  // base is 0x5002 and the limit 0x5000 + 0xFC1 = 0x5FC1.
  for (uint32_t n = 0; n < 16; n++) {
    soc_cpu_mcr(kPRSELR, n);
    soc_cpu_mcr(kPRBAR, 0x1000u * n | 2);
    soc_cpu_mcr(kPRLAR, 0x1000u * n + 0xFC1);
  }
  // Checked after all the writes, so that one landing in another region would show.
  for (uint32_t n = 0; n < 16; n++) {
    EXPECT_EQ(soc_cpu_region_base(n), 0x1000u * n | 2);
    EXPECT_EQ(soc_cpu_region_limit(n), 0x1000u * n + 0xFC1);
  }
  soc_cpu_mcr(kPRSELR, 5);
  EXPECT_EQ(soc_cpu_mrc(kPRLAR), 0x5FC1u);
}

// Counting, stopping, resetting and the divider: outcomes only.
TEST_F(SocCpu, CycleCounter) {
  EXPECT_EQ(soc_cpu_mrrc(kPMCCNTR), 0u);  // not enabled: does not count
  usleep(1000);
  EXPECT_EQ(soc_cpu_mrrc(kPMCCNTR), 0u);
  // Counting needs this counter's own enable bit as well as the global enable, bit 0 of PMCR.
  soc_cpu_mcr(kPMCNTENSET, 1u << 31);
  soc_cpu_mcr(kPMCR, 0x47);  // enable, reset, count every cycle
  // 0x47 is 0x40 + 4 + 2 + 1; the 4 and the 2 are resets that act once, which leaves 0x41.
  EXPECT_EQ(soc_cpu_mrc(kPMCR), 0x41u);  // the reset bits read as zero
  usleep(1000);
  const uint64_t a = soc_cpu_mrrc(kPMCCNTR);
  EXPECT_GT(a, 0u);
  // Two reads may fall on the same count, so equal values pass.
  EXPECT_GE(soc_cpu_mrrc(kPMCCNTR), a);
  soc_cpu_mcr(kPMCNTENCLR, 1u << 31);
  const uint64_t stopped = soc_cpu_mrrc(kPMCCNTR);
  usleep(1000);
  EXPECT_EQ(soc_cpu_mrrc(kPMCCNTR), stopped);
  // The set register reads back the enable state, which the write to the clear register has
  // emptied.
  EXPECT_EQ(soc_cpu_mrc(kPMCNTENSET), 0u);
  soc_cpu_mcr(kPMCR, 0x45);  // reset again while stopped
  EXPECT_EQ(soc_cpu_mrrc(kPMCCNTR), 0u);
  // Writing a 1 clears an overflow flag, so the bit written here reads back as 0.
  soc_cpu_mcr(kPMOVSR, 1u << 31);
  EXPECT_EQ(soc_cpu_mrc(kPMOVSR), 0u);
}

TEST_F(SocCpu, DumpNamesEveryRegister) {
  soc_testing::ScratchMemoryFile file;  // a unique scratch path
  soc_cpu_set_affinity(4, 1);
  soc_cpu_mcr(kPRSELR, 3);
  soc_cpu_mcr(kPRBAR, 0x1234);
  soc_cpu_note("marker");
  ASSERT_EQ(soc_cpu_dump(file.path().c_str()), 0);
  auto dump = soc_testing::read_cpu_dump(file.path());
  EXPECT_EQ(dump["MPIDR"], 0x80000401u);
  EXPECT_EQ(dump["PRBAR3"], 0x1234u);
  EXPECT_EQ(dump["PRSELR"], 3u);
  EXPECT_EQ(dump["CPSR"], 0x1DAu);
  EXPECT_EQ(dump["note:marker"], 1u);
  // Uses count because dump["SCTLR"] would insert a missing name and hide its absence.
  EXPECT_TRUE(dump.count("SCTLR"));
  EXPECT_STREQ(soc_cpu_reg_name(kSCTLR), "SCTLR");
}

// Another model serves a register: it comes before the processor's own (so a test may stand
// in for one), reads and writes reach it, and once detached the register is the processor's.
TEST_F(SocCpu, ServedRegistersComeFirst) {
  // Both registers served below share this object as their context, so a value written through one
  // is read through the other.
  struct Served {
    uint64_t value = 0x1234;
    unsigned writes = 0;
  } served;
  auto rd = [](void *ctx, uint32_t, uint64_t *v) {
    *v = static_cast<Served *>(ctx)->value;
    return true;
  };
  auto wr = [](void *ctx, uint32_t, uint64_t v) {
    static_cast<Served *>(ctx)->value = v;
    static_cast<Served *>(ctx)->writes++;
    return true;
  };
  const uint32_t kOther = cp15(0, 12, 12, 7);
  const SocSysreg own = {kSCTLR, "SCTLR stand-in", rd, wr, &served};
  // Without a write function the register is read-only, and a write to it is a fault.
  const SocSysreg other = {kOther, "OTHER", rd, nullptr, &served};
  ASSERT_EQ(soc_cpu_attach_sysreg(&own), 0);
  ASSERT_EQ(soc_cpu_attach_sysreg(&other), 0);
  EXPECT_EQ(soc_cpu_attach_sysreg(&own), -EEXIST);
  const SocSysreg nameless = {kPMCR, nullptr, rd, wr, &served};
  EXPECT_EQ(soc_cpu_attach_sysreg(&nameless), -EINVAL);

  EXPECT_EQ(soc_cpu_mrc(kSCTLR), 0x1234u);
  soc_cpu_mcr(kSCTLR, 0x55);
  EXPECT_EQ(soc_cpu_mrc(kOther), 0x55u);
  EXPECT_EQ(served.writes, 1u);
  // The fault happens in a child process, so served keeps its value and its write count here.
  EXPECT_DEATH(soc_cpu_mcr(kOther, 1), "write of read-only system register OTHER");

  EXPECT_EQ(soc_cpu_detach_sysreg(kSCTLR), 0);
  EXPECT_EQ(soc_cpu_detach_sysreg(kOther), 0);
  EXPECT_EQ(soc_cpu_detach_sysreg(kOther), -ENOENT);
  EXPECT_EQ(soc_cpu_mrc(kSCTLR) & 0x1005u, 0u);  // the processor's own, as after reset
  EXPECT_DEATH(soc_cpu_mrc(kOther), "unknown system register read");
}

// The exception entries as a kernel port would connect them; the IRQ entries are kept, not
// run, so that the test runs them itself.
struct Port {
  std::vector<std::pair<void (*)(void *), void *>> irqs;
  std::vector<uint32_t> handled, svcs;
};
// Global because the entries are plain function pointers, whose lambdas cannot capture, and their
// signatures carry no context of the port.
Port port;
const SocCpuExceptions kPortEntries = {
    [](void (*entry)(void *), void *arg) { port.irqs.emplace_back(entry, arg); },
    [](uint32_t iar) {
      port.handled.push_back(iar);
      soc_irq_lower(iar);  // as a handler clears its device
    },
    [](uint32_t imm) { port.svcs.push_back(imm); },
};

TEST_F(SocCpu, ExceptionsReachOnlyConnectedEntries) {
  port = Port{};
  auto entry = [](void *arg) { ++*static_cast<int *>(arg); };
  int runs = 0;
  // 0 means that no entry took the exception. The calls made while unconnected use 7, 0 and 6,
  // none of which may turn up in the lists below.
  EXPECT_EQ(soc_cpu_signal_irq(entry, &runs), 0);
  soc_cpu_irq_handler(7);
  soc_cpu_svc(0);

  soc_cpu_connect_exceptions(&kPortEntries);
  EXPECT_EQ(soc_cpu_signal_irq(entry, &runs), 1);
  soc_cpu_irq_handler(33);
  soc_cpu_svc(5);
  soc_cpu_connect_exceptions(nullptr);
  EXPECT_EQ(soc_cpu_signal_irq(entry, &runs), 0);
  soc_cpu_svc(6);

  ASSERT_EQ(port.irqs.size(), 1u);
  // The port only stored the entry, so runs is still 0 until this call.
  port.irqs[0].first(port.irqs[0].second);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(port.handled, std::vector<uint32_t>{33});
  EXPECT_EQ(port.svcs, std::vector<uint32_t>{5});
}

// An interrupt raised before anything takes the exception stays pending; once the port is
// connected the next change of the controller hands it to the IRQ entry, which acknowledges
// it, runs the handler with its id and ends it; the cleared device raises nothing more.
TEST_F(SocCpu, TheInterruptControllerWaitsForTheExceptionEntry) {
  // A local static attaches the controller a single time even when the test is repeated in one
  // process.
  static const int attached = soc_gic_attach();  // once per process
  ASSERT_EQ(attached, 0);
  soc_gic_reset();
  port = Port{};
  soc_cpu_set_affinity(4, 1);
  constexpr unsigned kId = 100;
  const uint32_t kDist = SOC_GIC_DIST_BASE;
  soc_reg_write32(kDist + 0x0000, 0x33);
  soc_cpu_mcr(cp15(0, 4, 6, 0), 0xFF);    // priority mask
  soc_cpu_mcr(cp15(0, 12, 12, 7), 1);     // group 1 enabled at the interface
  // Id 100 is bit 4 of word 3 (100 / 32 = 3, 100 % 32 = 4), so this writes 0x10 at offset 0x8C;
  // the enable below uses the same bit at 0x10C.
  soc_reg_write32(kDist + 0x80 + 4 * (kId / 32), 1u << (kId % 32));
  // Lower numbers are more urgent: 0xA0 passes the mask of 0xFF set above.
  soc_reg_write8(kDist + 0x400 + kId, 0xA0);
  soc_reg_write32(kDist + 0x6000 + 8 * kId, 1);
  soc_reg_write32(kDist + 0x100 + 4 * (kId / 32), 1u << (kId % 32));
  soc_irq_raise(kId);
  SocGicIrqView v;
  ASSERT_EQ(soc_gic_irq_view(kId, &v), 0);
  EXPECT_TRUE(v.pending);
  EXPECT_EQ(v.delivered, 0u);

  soc_cpu_connect_exceptions(&kPortEntries);
  // The mask keeps its value; the write itself makes the controller look again and hand over the
  // waiting interrupt, which connecting alone does not do.
  soc_cpu_mcr(cp15(0, 4, 6, 0), 0xFF);
  ASSERT_EQ(port.irqs.size(), 1u);
  port.irqs[0].first(port.irqs[0].second);
  soc_cpu_connect_exceptions(nullptr);
  EXPECT_EQ(port.handled, std::vector<uint32_t>{kId});
  ASSERT_EQ(soc_gic_irq_view(kId, &v), 0);
  EXPECT_EQ(v.delivered, 1u);
  EXPECT_FALSE(v.active);
  // Still the one entry that was run: ending the interrupt signalled no second one.
  EXPECT_EQ(port.irqs.size(), 1u);
  soc_gic_reset();
}

using SocCpuDeathTest = SocCpu;

TEST_F(SocCpuDeathTest, WrongAccessesAreFaults) {
  EXPECT_DEATH(soc_cpu_mrc(cp15(0, 15, 15, 7)), "unknown system register read 0x00F0FF7");
  EXPECT_DEATH(soc_cpu_mcr(kMPIDR, 0), "write of read-only system register MPIDR");
  EXPECT_DEATH(soc_cpu_mrc(cp15(0, 7, 5, 0)), "read of write-only system register ICIALLU");
  EXPECT_DEATH(soc_cpu_mrc(kPMCCNTR), "32-bit read of 64-bit system register");
  // Regions are 0 to 15. Selecting 16 is accepted, and the fault comes with the access that uses
  // the selection. The extra parentheses keep the comma expression a single macro argument.
  EXPECT_DEATH((soc_cpu_mcr(kPRSELR, 16), soc_cpu_mrc(kPRBAR)), "PRSELR selects region 16 of 16");
  // 0x100000000 is the first value that no longer fits a 32-bit stack pointer.
  EXPECT_DEATH(soc_cpu_set_banked_sp(0x12, 0x100000000ull), "above 4 GB");
}

// EXPECT_EXIT also checks the exit status, where EXPECT_DEATH accepts any non-zero one.
TEST_F(SocCpuDeathTest, AHaltEndsTheProcessWithItsReason) {
  EXPECT_EXIT(soc_cpu_halt("data abort at 0x00001234"), ::testing::ExitedWithCode(SOC_CPU_HALT_STATUS),
              "soc: core halted: data abort at 0x00001234");
}

}  // namespace
