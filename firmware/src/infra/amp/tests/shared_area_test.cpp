// The cores' shared area in the SoC memory file: its one-time clearing, the binding of the
// lock records, the lock wrappers, and four core processes contending for every lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "amp_core_data.h"
#include "brn_spinlock.h"
#include "rtos_host.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

extern "C" {
uint32_t get_clearmem_lock(void);
uint32_t release_clearmem_lock(void);
}

namespace {

constexpr uint32_t kFree = BRN_SPINLOCK_FREE, kTaken = BRN_SPINLOCK_TAKEN, kMarker = BRN_SPINLOCK_MARKER;
constexpr uint32_t kAllLevels = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;
const char kAlreadyCleared[] = "Shared Memory was already cleared once by some core\n\r";

volatile uint32_t &word(uint32_t offset) {
  return *reinterpret_cast<volatile uint32_t *>(uintptr_t{AMP_SHM_START_ADDR + offset});
}

// Counters the contention test keeps: two inside the cleared part (a late second clearing
// would wipe them), one beyond it.
constexpr uint32_t kI2cCounter = 0x0100, kFmcCounter = 0x0104, kClearmemCounter = 0x3FF00;
constexpr uint32_t kStartWord = 0x3FF04;  // the cores wait for it, to start together

class SharedArea : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(soc_memory_attach(memory().path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_uart_attach(), 0);
  }
  static soc_testing::ScratchMemoryFile &memory() {
    static soc_testing::ScratchMemoryFile file;
    return file;
  }
  // A new run: leftover bytes everywhere, this core's records unbound.
  void SetUp() override {
    memset(reinterpret_cast<void *>(uintptr_t{AMP_SHM_START_ADDR}), 0xA5, AMP_SHM_END_OFFSET);
    clearmem_access_lock = I2c0_access_lock = fmcinit_access_lock = osSpinLock{};
    cpu_id = 9;
    glb_level = kAllLevels;
    amp_core_data_init();
  }
  void TearDown() override { glb_level = 0; }
};

TEST_F(SharedArea, PointersOfThisCore) {
  EXPECT_EQ(SHARED_MEM_CLEAR_STATUS, &word(0x0000));
  EXPECT_EQ(I2C_INIT_STATUS_REG, &word(0x0004));
  EXPECT_EQ(FMC_INIT_STATUS_REG, &word(0x0008));
  EXPECT_EQ(DES_REMAPPED_STATUS_REG, &word(0x0034));
  EXPECT_EQ(SHARED_DES_ARRAY_SRUCT, reinterpret_cast<void *>(uintptr_t{0x1E4A8040}));
  EXPECT_EQ(I2C0_ACCESS_lOCK_BASE_ADDR, 0x1E4A8840u);
  EXPECT_EQ(FMCINIT_ACCESS_lOCK_BASE_ADDR, 0x1E4A9040u);
  EXPECT_EQ(CLEARMEM_ACCESS_lOCK_BASE_ADDR, 0x1E4E7E00u);
  EXPECT_EQ(MULTICORE_SHARED_MEMORY_END, 0x1E4E8000u);
}

TEST_F(SharedArea, TheFirstCoreClearsTheAreaAndMakesBothLocksUsable) {
  soc_testing::StdoutCapture out;
  clear_shared_mem();
  EXPECT_EQ(word(0), 0xDEADBEAFu);
  for (uint32_t offset = 4; offset < 0x4000; offset += 4) {
    if (offset == 0x0840 || offset == 0x0844 || offset == 0x1040 || offset == 0x1044) continue;
    ASSERT_EQ(word(offset), 0u) << std::hex << offset;
  }
  for (uint32_t base : {0x0840u, 0x1040u, 0x3FE00u}) {
    EXPECT_EQ(word(base), kFree) << std::hex << base;
    EXPECT_EQ(word(base + 4), kMarker) << std::hex << base;
  }
  EXPECT_EQ(word(0x4000), 0xA5A5A5A5u);  // beyond the first 4096 words
  EXPECT_EQ(word(0x3FF00), 0xA5A5A5A5u);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(get_fmcinit_lock(), 0u);
  EXPECT_EQ(word(0x1040), kTaken);
  EXPECT_EQ(release_fmcinit_lock(), 0u);
  EXPECT_EQ(osSpinLockAcquire(&I2c0_access_lock), OSLAYER_OK);
  EXPECT_EQ(word(0x0840), kTaken);
  EXPECT_EQ(osSpinLockRelease(&I2c0_access_lock), OSLAYER_OK);
}

// A later core (or a later run) finds the mark: its records only bind, and locks held by
// other cores stay held.
TEST_F(SharedArea, ALaterCoreOnlyBindsTheLocksAsTheyAre) {
  struct Case {
    uint32_t level;
    std::string printed;
  };
  for (const Case &c : {Case{kAllLevels, std::string("{ R9 } ") + kAlreadyCleared}, Case{0, ""}}) {
    SetUp();
    glb_level = c.level;
    word(0) = 0xDEADBEAF;
    word(4) = 1;
    word(0x0840) = kTaken;
    word(0x0844) = kMarker;
    word(0x1040) = kFree;
    word(0x1044) = kMarker;
    soc_testing::StdoutCapture out;
    clear_shared_mem();
    EXPECT_EQ(out.text(), c.printed);
    EXPECT_EQ(word(4), 1u);
    EXPECT_EQ(word(0x0840), kTaken);
    EXPECT_EQ(word(0x0100), 0xA5A5A5A5u);
    EXPECT_EQ(I2c0_access_lock.lockWord, &word(0x0840));
    EXPECT_EQ(fmcinit_access_lock.initialised, 1u);
    EXPECT_EQ(word(0x3FE00), kFree);  // the clear-memory lock was taken and given back
  }
}

// A core killed while it held a lock, then started again: its new run frees what the old
// one held (no other core could), and leaves what another core holds. Both runs are core
// processes of their own: the old one is killed as it holds the I2C0 and clear-memory locks,
// and a new run that cannot take them hangs, which the guard tells.
TEST_F(SharedArea, ACoreStartedAgainFreesTheLocksItsKilledRunHeld) {
  clear_shared_mem();
  EXPECT_EQ(get_fmcinit_lock(), 0u);
  cpu_id = 7;  // the runs below are core 7's; core 9 holds the FMC-init lock through them
  EXPECT_EQ(get_i2c_lock(), 0u);
  EXPECT_EQ(release_i2c_lock(), 0u);
  soc_testing::Child old(
      [](void *) {
        glb_level = 0;
        get_i2c_lock();
        get_clearmem_lock();
        printf("holding\n");
        fflush(stdout);
        for (;;) pause();
      },
      nullptr);
  ASSERT_TRUE(old.wait_for("holding\n")) << old.output();
  old.stop(SIGKILL);
  for (uint32_t base : {0x0840u, 0x1040u, 0x3FE00u}) ASSERT_EQ(word(base), kTaken) << std::hex << base;

  soc_testing::Child again(
      [](void *) {
        glb_level = 0;
        clearmem_access_lock = I2c0_access_lock = fmcinit_access_lock = osSpinLock{};
        amp_core_data_init();
        clear_shared_mem();
        get_i2c_lock();
        release_i2c_lock();
        printf("started\n");
        fflush(stdout);
        _exit(0);
      },
      nullptr);
  EXPECT_TRUE(again.wait_for("started\n")) << "the new run of core 7 is stuck on a lock its old run held";
  again.stop(SIGKILL);
  EXPECT_EQ(word(0x0840), kFree);
  EXPECT_EQ(word(0x3FE00), kFree);
  EXPECT_EQ(word(0x1040), kTaken) << "held by core 9, which still runs";
}

TEST_F(SharedArea, ASecondCallOnTheSameCoreChangesNothing) {
  clear_shared_mem();
  word(0x0100) = 77;
  soc_testing::StdoutCapture out;
  clear_shared_mem();
  EXPECT_EQ(word(0x0100), 77u);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(get_fmcinit_lock(), 0u);
  EXPECT_EQ(release_fmcinit_lock(), 0u);
}

TEST_F(SharedArea, TheI2cStatusIsSetOnlyByExactlyOne) {
  for (auto [value, status] : {std::pair<uint32_t, uint32_t>{1, 1}, {0, 0}, {2, 0}, {0xFFFFFFFF, 0}}) {
    *I2C_INIT_STATUS_REG = value;
    EXPECT_EQ(i2c_controllerinit_status(), status) << value;
  }
}

// A lock wrapper whose record was never bound: one line, then the stuck line once a second
// for good. Run in a core process of its own with a fast tick; seen twice, then stopped.
TEST_F(SharedArea, AFailedLockOperationLeavesTheCoreStuck) {
  struct Case {
    uint32_t (*call)(void);
    const char *first;
    const char *stuck;
  };
  const Case cases[] = {
      {get_clearmem_lock, "Failed to acquire clearmem_access_lock by [core=9] \r\n",
       "ERROR: Stuck in infinite loop - clearmem_access_lock acquisition failed [core=9]\r\n"},
      {release_clearmem_lock, "\n\rFailed to release clearmem_access_lock by [core=9]\n\r",
       "ERROR: Stuck in infinite loop - clearmem_access_lock release failed [core=9]\r\n"},
      {get_fmcinit_lock, "Failed to acquire fmcinit_access_lock by [core=9]\n\r",
       "ERROR: Stuck in infinite loop - fmcinit_access_lock acquisition failed [core=9]\r\n"},
      {release_fmcinit_lock, "\n\rFailed to release fmcinit_access_lock by [core=9]\n\r",
       "ERROR: Stuck in infinite loop - fmcinit_access_lock release failed [core=9]\r\n"},
  };
  for (const Case &c : cases) {
    soc_testing::Child core(
        [](void *call) {
          setenv("TALVERN_TICK_US", "100", 1);
          rtos_host_run_as_task([](void *f) { reinterpret_cast<uint32_t (*)(void)>(f)(); }, call, 0);
          _exit(3);  // never reached
        },
        reinterpret_cast<void *>(c.call));
    EXPECT_TRUE(core.wait_for(c.stuck, 2)) << core.output();
    core.stop(SIGKILL);
    EXPECT_EQ(soc_testing::count(core.output(), c.first), 1u) << core.output();
    EXPECT_EQ(core.output().find(c.first), core.output().find("{ R9 } ") + 7) << core.output();
  }
}

// Four core processes start together on leftover bytes: exactly one clears, and every lock
// keeps their updates apart.
TEST_F(SharedArea, FourCoresClearOnceAndNeverOverlap) {
  constexpr unsigned kRounds = 3000;
  struct Core {
    static void run(void *arg) {
      cpu_id = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(arg));
      glb_level = kAllLevels;
      amp_core_data_init();
      while (__atomic_load_n(&word(kStartWord), __ATOMIC_SEQ_CST) != 1) sched_yield();
      clear_shared_mem();
      // Read, let the others run, write: an overlap would lose an update.
      auto bump = [](uint32_t offset) {
        const uint32_t seen = word(offset);
        sched_yield();
        word(offset) = seen + 1;
      };
      for (unsigned i = 0; i < kRounds; i++) {
        if (osSpinLockAcquire(&I2c0_access_lock) != OSLAYER_OK) _exit(4);
        bump(kI2cCounter);
        osSpinLockRelease(&I2c0_access_lock);
        get_fmcinit_lock();
        bump(kFmcCounter);
        release_fmcinit_lock();
        get_clearmem_lock();
        bump(kClearmemCounter);
        release_clearmem_lock();
      }
      soc_uart_flush();
      printf("core done\n");
      fflush(stdout);
      _exit(0);
    }
  };
  word(kClearmemCounter) = 0;
  word(kStartWord) = 0;
  std::vector<std::unique_ptr<soc_testing::Child>> cores;
  for (uintptr_t core = 6; core <= 9; core++)
    cores.push_back(std::make_unique<soc_testing::Child>(Core::run, reinterpret_cast<void *>(core)));
  __atomic_store_n(&word(kStartWord), 1, __ATOMIC_SEQ_CST);
  unsigned laterCores = 0;
  // Bounded by a stall, a minute in which no core ended a round, not by the whole run: every
  // round yields three times, which a loaded machine makes many times longer.
  auto rounds = [] { return word(kClearmemCounter); };
  for (auto &core : cores) {
    bool done = false;
    for (uint32_t seen = rounds(); !(done = core->wait_for("core done\n")) && rounds() != seen;) seen = rounds();
    EXPECT_TRUE(done) << core->output();  // printed after its last round
    core->stop(SIGKILL);
    laterCores += soc_testing::count(core->output(), kAlreadyCleared);
  }
  EXPECT_EQ(laterCores, 3u);
  EXPECT_EQ(word(0), 0xDEADBEAFu);
  EXPECT_EQ(word(kI2cCounter), 4 * kRounds);
  EXPECT_EQ(word(kFmcCounter), 4 * kRounds);
  EXPECT_EQ(word(kClearmemCounter), 4 * kRounds);
  for (uint32_t base : {0x0840u, 0x1040u, 0x3FE00u}) {
    EXPECT_EQ(word(base), kFree) << std::hex << base;
    EXPECT_EQ(word(base + 4), kMarker) << std::hex << base;
  }
}

}  // namespace
