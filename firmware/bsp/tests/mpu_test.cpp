#include <gtest/gtest.h>

#include "brn_cache.h"
#include "brn_mpu.h"
#include "brn_sysreg.h"
#include "soc_cpu.h"

using namespace brn;

namespace {

struct Region {
  uint32_t base, limit;
};

// The test table (bsp_fixture.cpp) in base order, programmed as base | attribute bits 0-4
// and ((base + size) & ~0x3F) | attribute index << 1 | enable.
constexpr Region kProgrammed[] = {
    {0x00000006, 0x00001FC1},  // 0x0, 0x1FFF, read-only
    {0x00002003, 0x00020001},  // 0x2000, 0x1E000, read-write, execute never
    {0x1E0A801A, 0x1E4E7FC7},  // base 0x1E0A8013 aligned down, index 3
    {0x80000002, 0x9FFFFFC3},  // index 1
};

class BrnMpu : public ::testing::Test {
 protected:
  void SetUp() override {
    soc_cpu_reset();
    soc_cpu_set_cpsr(kModeSys);
    // Leftovers that Init_MPU must disable.
    for (uint32_t n = 0; n < 16; n++) {
      sysreg::PRSELR::write(n);
      sysreg::PRLAR::write(0xFFFFFFC1);
    }
  }
  static void expect_regions(const Region *want, size_t n) {
    for (uint32_t r = 0; r < 16; r++) {
      if (r < n) {
        EXPECT_EQ(soc_cpu_region_base(r), want[r].base) << "region " << r;
        EXPECT_EQ(soc_cpu_region_limit(r), want[r].limit) << "region " << r;
      } else {
        EXPECT_EQ(soc_cpu_region_limit(r) & 1, 0u) << "region " << r << " should be disabled";
      }
    }
  }
};

TEST_F(BrnMpu, InitProgramsTheTableInBaseOrderUpToItsEnd) {
  Init_MPU();
  expect_regions(kProgrammed, 4);
  const uint64_t bases[] = {0x0, 0x2000, 0x1E0A8000, 0x80000000};
  for (unsigned i = 0; i < 16; i++) {
    if (i < 4) {
      EXPECT_EQ(Mpu_Config[i].BaseAddress, bases[i]);
      EXPECT_EQ(Mpu_Config[i].RegionStatus, BRN_MPU_REGION_ENABLED);
      EXPECT_EQ(Mpu_Config[i].Flags, BRN_MPU_ENTRY_IN_USE);
    } else {
      EXPECT_EQ(Mpu_Config[i].Flags, 0u) << i;
    }
  }
}

// Whether region r, as programmed, covers addr: from its base to its limit block's last byte.
bool covers(uint32_t r, uint32_t addr) {
  return addr >= (soc_cpu_region_base(r) & ~0x3Fu) && addr <= (soc_cpu_region_limit(r) | 0x3Fu);
}

TEST_F(BrnMpu, RegionEndsWithTheLast64ByteBlockIncluded) {
  Init_MPU();
  const uint32_t end = 0x1E0A8000u + 0x43FFFFu;  // base + size of the third region
  EXPECT_TRUE(covers(2, end - 64));
  EXPECT_TRUE(covers(2, end));
  EXPECT_FALSE(covers(2, end + 1));
  EXPECT_TRUE(covers(0, 0x1FFF));
  EXPECT_FALSE(covers(0, 0x2000));  // the next region starts there
  EXPECT_TRUE(covers(1, 0x2000));
}

TEST_F(BrnMpu, EntriesAddedAndRemovedAreReprogrammedInOrder) {
  Init_MPU();
  ASSERT_EQ(Brn_AddEntryToMPUConfig(0x10000000, 0xFFF, BRN_MPU_AP_RW), 0u);
  Brn_SetAttributeBasedOnConfig(1);
  const Region added[] = {kProgrammed[0], kProgrammed[1], {0x10000002, 0x10000FC1}, kProgrammed[2], kProgrammed[3]};
  expect_regions(added, 5);

  ASSERT_EQ(Brn_RemoveEntryFromMPUConfig(0x00002000, 0x1E000), 0u);
  EXPECT_EQ(Brn_RemoveEntryFromMPUConfig(0x00002000, 0x1E000), 1u);
  Brn_SetAttributeBasedOnConfig(1);
  const Region removed[] = {kProgrammed[0], {0x10000002, 0x10000FC1}, kProgrammed[2], kProgrammed[3]};
  expect_regions(removed, 4);  // the fifth region, now unused, is disabled

  for (uint32_t i = 4; i < 16; i++) EXPECT_EQ(Brn_AddEntryToMPUConfig(0x20000000 + i * 0x1000, 0xFFF, 2), 0u);
  EXPECT_EQ(Brn_AddEntryToMPUConfig(0x30000000, 0xFFF, 2), 1u);  // table full
}

TEST_F(BrnMpu, EnableAndDisableKeepTheCachesAsTheyWere) {
  Init_MPU();
  Brn_DCacheEnable();
  Brn_ICacheEnable();
  const unsigned invalidations = soc_cpu_note_count("DCISW");
  Brn_EnableMPU();
  EXPECT_EQ(sysreg::SCTLR::read() & 0x1005u, 0x1005u);
  EXPECT_GT(soc_cpu_note_count("DCISW"), invalidations);  // turned off and on around the change
  Brn_DisableMPU();
  EXPECT_EQ(sysreg::SCTLR::read() & 0x1005u, 0x1004u);
  EXPECT_EQ(soc_cpu_note_count("BPIALL"), 1u);
  Brn_DisableMPURegionByRegNum(2);
  EXPECT_EQ(soc_cpu_region_limit(2) & 1, 0u);
  EXPECT_EQ(soc_cpu_region_limit(3) & 1, 1u);
  Brn_DisableMPURegionByRegNum(16);  // no such region: nothing happens
}

}  // namespace
