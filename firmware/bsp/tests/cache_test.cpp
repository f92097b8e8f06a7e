/*
 * Counts the cache maintenance operations that the CPU model notes and reads the enable bits back
 * from SCTLR, to check that switching a level-1 cache on invalidates it just once.
 */
#include <gtest/gtest.h>

#include "brn_cache.h"
#include "brn_sysreg.h"
#include "soc_cpu.h"

using namespace brn;

namespace {

class BrnCache : public ::testing::Test {
 protected:
  void SetUp() override {
    soc_cpu_reset();
    soc_cpu_set_cpsr(kModeSys);  // interrupts unmasked
  }
};

// The model's level-1 data cache has 128 sets of 4 ways.
TEST_F(BrnCache, DataCacheInvalidatesEveryLineWithInterruptsMasked) {
  Brn_DCacheEnable();
  // 128 sets times 4 ways make 512 operations by set and way.
  EXPECT_EQ(soc_cpu_note_count("DCISW"), 512u);
  EXPECT_EQ(soc_cpu_note_count("DCISW with IRQ unmasked"), 0u);
  EXPECT_EQ(soc_cpu_cpsr(), uint32_t{kModeSys});  // mask restored
  EXPECT_TRUE(sysreg::SCTLR::read() & bits::kSctlrC);
  Brn_DCacheEnable();  // already on: no second invalidation
  EXPECT_EQ(soc_cpu_note_count("DCISW"), 512u);
  Brn_DCacheDisable();
  EXPECT_FALSE(sysreg::SCTLR::read() & bits::kSctlrC);
  Brn_DCacheFlush();
  Brn_DCacheFlushRange(0x1E0A8000, 0x100);
  // DCISW drops lines without writing them back, so neither disabling nor flushing may add to the
  // count: modified data would be lost.
  EXPECT_EQ(soc_cpu_note_count("DCISW"), 512u);
}

TEST_F(BrnCache, InstructionCacheInvalidatesOnceWhenEnabled) {
  Brn_ICacheEnable();
  Brn_ICacheEnable();
  EXPECT_EQ(soc_cpu_note_count("ICIALLU"), 1u);
  EXPECT_TRUE(sysreg::SCTLR::read() & bits::kSctlrI);
  Brn_ICacheDisable();
  EXPECT_FALSE(sysreg::SCTLR::read() & bits::kSctlrI);
  Brn_ICacheInvalidate();
  // The explicit call invalidates although the cache is off by now.
  EXPECT_EQ(soc_cpu_note_count("ICIALLU"), 2u);
}

}  // namespace
