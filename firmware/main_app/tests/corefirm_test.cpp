// The four core programs, run as processes on a scratch SoC memory file with a fast tick:
// their console output, the registers their start-up programmed, a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "expected_regions.h"
#include "soc_testing.h"

namespace {

// control_init traces this line with or without a mailbox, so it marks the end of start-up on
// every core number.
const char kDone[] = "=====TASKS CREATION DONE=====\n";

// What one run leaves behind: status is the raw wait status, to be read with the WIFEXITED family,
// and regs is keyed by the names in the register dump.
struct CoreRun {
  std::string output;
  std::map<std::string, unsigned long long> regs;
  int status = -1;
};

// Starts corefirm_<core> with the options, waits for the end of its start-up, stops it.
CoreRun run_core(unsigned core, const std::vector<std::string> &options) {
  // Each run gets its own memory and dump files, so nothing written by one core program reaches
  // the next.
  soc_testing::ScratchMemoryFile memory, dump;
  std::vector<std::string> argv = {std::string(COREFIRM_DIR) + "/corefirm_" + std::to_string(core)};
  argv.insert(argv.end(), options.begin(), options.end());
  soc_testing::Child child(argv, {"SOC_MEMORY_FILE=" + memory.path(), "SOC_CPU_DUMP=" + dump.path(),
                                  "TALVERN_TICK_US=1000"});
  CoreRun run;
  const bool started = child.wait_for(kDone);
  // The child is stopped even when the awaited line never came, so a failed start still yields its
  // status and output; the dump is read only after the stop.
  run.status = child.stop(SIGTERM);
  run.output = child.output();
  EXPECT_TRUE(started) << run.output;
  run.regs = soc_testing::read_cpu_dump(dump.path());
  return run;
}

std::string banner_pattern(const std::string &tag) {
  // The braces of a tag are special in a regular expression: "{ R6 } " becomes "\{ R6 \} ", where
  // $& stands for the matched brace.
  const std::string t = std::regex_replace(tag, std::regex(R"([{}])"), R"(\$&)");
  // The cycle count and the build date and time vary, so they are matched by shape. __DATE__ pads
  // a one-digit day with a space, hence [ 0-9] for its first character.
  return t + R"([0-9]+\n)" +                                             //
         t + R"(\*{40}\n)" +                                             //
         t + R"(Talvern Gen2 ISP Firmware\n)" +                          //
         t + R"(Release 2026\.1 [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} - [0-9]{2}:[0-9]{2}:[0-9]{2}\n)" +
         t + R"(ISP FW Version : v0\.4\n)" +                             //
         t + R"(MBOX Version   : v0\.2\n)" +                             //
         t + R"(\*{40}\n)" +                                             //
         t + "=====TASKS CREATION DONE=====\n" +
         // A core with a mailbox then waits for Linux's initialise command.
         "(" + t + "Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command\n(" + t +
         R"re(Still waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command\.\.\.\n)*)?)re";
}

}  // namespace

// googletest finds this by argument-dependent lookup, so it has to sit in the global namespace
// beside CoreRegions, outside the unnamed one.
void PrintTo(const CoreRegions &c, std::ostream *os) { *os << "core " << c.core; }

namespace {

class CoreProgram : public ::testing::TestWithParam<CoreRegions> {};

TEST_P(CoreProgram, StartsUpAndStopsCleanly) {
  const CoreRegions &want = GetParam();
  const CoreRun run = run_core(want.core, {});
  // SIGTERM has to lead to an ordinary exit with 0; a process killed by the signal would fail
  // WIFEXITED.
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;

  const std::string tag = "{ R" + std::to_string(want.core) + " } ";
  // regex_match has to cover the whole output, so an extra or missing line fails too.
  EXPECT_TRUE(std::regex_match(run.output, std::regex(banner_pattern(tag)))) << run.output;

  auto reg = [&](const std::string &name) {
    auto it = run.regs.find(name);
    // A register missing from the dump reads as all ones, so it cannot pass for one that holds
    // zero.
    return it == run.regs.end() ? ~0ull : it->second;
  };
  for (unsigned r = 0; r < 14; r++) {
    // Core 6, region 2: base 0x0C000000 with attribute bits 2 gives 0x0C000002. The limit is
    // 0x0C000000 + 0x36FEFFF = 0x0F6FEFFF, cut to 0x0F6FEFC0, plus the enable bit: 0x0F6FEFC1.
    EXPECT_EQ(reg("PRBAR" + std::to_string(r)), expected_region(want, r).base) << "region " << r;
    EXPECT_EQ(reg("PRLAR" + std::to_string(r)), expected_region(want, r).limit) << "region " << r;
  }
  // The region table fills 14 entries, so the last two must stay disabled (bit 0 clear).
  for (unsigned r = 14; r < 16; r++) EXPECT_EQ(reg("PRLAR" + std::to_string(r)) & 1, 0u) << "region " << r;
  EXPECT_EQ(reg("MAIR0"), 0x004404BBu);
  // Bits 0, 2 and 12 are memory protection, data cache and instruction cache, which boot_configure
  // turns back on after writing the regions.
  EXPECT_EQ(reg("SCTLR") & 0x1005u, 0x1005u);
  // System mode; asynchronous aborts unmasked at reset, IRQs by the tick interrupt's set-up.
  EXPECT_EQ(reg("CPSR") & 0x1FFu, 0x5Fu);
  EXPECT_EQ(reg("CNTFRQ"), 99999001u);
  EXPECT_EQ(reg("HACTLR"), 0x100u);
  EXPECT_EQ(reg("HVBAR"), 0u);
  EXPECT_EQ(reg("VBAR"), 0u);
  EXPECT_EQ(reg("CPACR") & 0xF00000u, 0xF00000u);
  EXPECT_EQ(reg("FPEXC"), 0x40000000u);
  EXPECT_EQ(reg("IMP_PERIPHPREGIONR") & 3u, 3u);
  EXPECT_EQ(reg("IMP_C9_C1_OP1_1_OP2_1") & 2u, 0u);  // set only while the regions were written
  EXPECT_EQ(reg("PMCR"), 0x41u);                      // every cycle, 64 bits; reset bits read 0
  EXPECT_EQ(reg("PMUSERENR"), 1u);
  EXPECT_EQ(reg("note:zero-initialised data cleared"), 1u);
  // Stacks lie downward from the system stack, so each difference is the size of the higher one:
  // 0x40000 for system, 0x400 for IRQ, 0x800 for supervisor.
  EXPECT_EQ(reg("SP_sys") - reg("SP_irq"), 0x40000u);
  EXPECT_EQ(reg("SP_irq") - reg("SP_svc"), 0x400u);
  EXPECT_EQ(reg("SP_svc") - reg("SP_abt"), 0x800u);
  EXPECT_EQ(reg("SP_abt") - reg("SP_fiq"), 0x400u);
  EXPECT_EQ(reg("SP_fiq") - reg("SP_und"), 0x400u);
}

INSTANTIATE_TEST_SUITE_P(Cores, CoreProgram, ::testing::ValuesIn(kCoreRegions),
                         [](const auto &info) { return "core" + std::to_string(info.param.core); });

// Overrides of the processor's identity and boot status, on the core 9 program.
TEST(CoreProgramSettings, IdentityAndBootStatus) {
  struct Case {
    std::vector<std::string> options;
    std::string tag;
    unsigned bss_cleared;
  };
  // The image stays the one built for core 9; only the reported identity changes. Cluster 3, core
  // 0 gives 3 * 2 + 0 = 6, hence the tag R6. With boot status 1, _startup skips Brn_ClearBss.
  for (const Case &c : {Case{{"--mpidr-cluster=0", "--mpidr-core=1"}, "{ R1 } ", 1},  // no mailbox, still up
                        Case{{"--mpidr-cluster=3", "--mpidr-core=0"}, "{ R6 } ", 1},
                        Case{{"--boot-status=1"}, "{ R9 } ", 0}}) {  // keeps its data
    const CoreRun run = run_core(9, c.options);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    EXPECT_TRUE(std::regex_match(run.output, std::regex(banner_pattern(c.tag)))) << run.output;
    auto cleared = run.regs.find("note:zero-initialised data cleared");
    // An absent note counts as 0, meaning the data was not cleared.
    EXPECT_EQ(cleared == run.regs.end() ? 0u : cleared->second, c.bss_cleared) << c.tag;
  }
}

TEST(CoreProgramSettings, BadArgumentsAreRefused) {
  for (const char *arg : {"--mpidr-cluster=256", "--mpidr-core=x", "--unknown"}) {
    soc_testing::Child child({std::string(COREFIRM_DIR) + "/corefirm_6", arg}, {});
    child.wait_for("never printed");
    const int status = child.stop(0);
    // Status 2 must be the program's own exit, and the empty output shows that it refused the
    // argument before printing any banner line.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arg << ": status " << status;
    EXPECT_EQ(child.output(), "") << arg;
  }
}

}  // namespace
