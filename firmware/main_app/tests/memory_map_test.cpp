/*
 * Checks one core's memory layout from three sides: the build table and address macros against the
 * SoC memory regions, the macros against literal addresses, and the MPU registers after Init_MPU
 * against an expected table. The tests share no fixture, and expectations are non-fatal, so one
 * run reports every mismatch.
 */
#include <gtest/gtest.h>

#include "brn_mpu.h"
#include "core_build_table.h"
#include "expected_regions.h"
#include "rpu_memory_map.h"  // this test program carries core 9's part of the image
#include "soc_cpu.h"
#include "soc_memory.h"

namespace {

// The windows the firmware shares with other masters lie where the SoC memory file maps them.
TEST(MemoryMap, SharedWindowsAreTheSocMemoryRegions) {
  for (unsigned i = 0; i < 4; i++) {
    // Table row and region id advance together, so rows must keep the order of the ids from
    // SOC_MEM_CORE6 on.
    const corefirm::CoreBuildValues &v = corefirm::kCoreBuildTable[i];
    const SocMemRegion *r = soc_memory_region(SocMemRegionId(SOC_MEM_CORE6 + i));
    EXPECT_EQ(r->pa, v.calib_load) << "core " << v.core;
    // One SoC region covers the calibration load area and private memory together.
    EXPECT_EQ(r->size, corefirm::kCalibLoadSize + corefirm::kPrivMemSize) << "core " << v.core;
    // Masking first lets the core own further regions.
    EXPECT_EQ(soc_memory_regions_of_core(v.core) & SOC_MEM_MASK(SOC_MEM_CORE6 + i), SOC_MEM_MASK(SOC_MEM_CORE6 + i));
  }
  EXPECT_EQ(soc_memory_region(SOC_MEM_MBOX)->pa, RPU_MBOX_START_ADDR);
  EXPECT_EQ(soc_memory_region(SOC_MEM_MBOX)->size, RPU_MBOX_SIZE);
  EXPECT_EQ(soc_memory_region(SOC_MEM_SHM)->pa, RPU_SHM_START_ADDR);
  EXPECT_EQ(soc_memory_region(SOC_MEM_SHM)->size, RPU_SHM_SIZE);
}

TEST(MemoryMap, Core9Values) {
  EXPECT_EQ(RPU_FW_START_ADDR, 0x1987E000u);
  EXPECT_EQ(RPU_TRACE_LOG_START_ADDR, 0x1CF7D000u);
  // The end is inclusive: the calibration area starts one byte later, at 0x1D07E000.
  EXPECT_EQ(RPU_TRACE_LOG_END_ADDR, 0x1D07DFFFu);
  EXPECT_EQ(RPU_LOAD_CALIB_START_ADDR, 0x1D07E000u);
  EXPECT_EQ(RPU_PRIV_MEM_START_ADDR, 0x1D0A6000u);
  EXPECT_EQ(RPU_LOAD_CALIB_PRIV_MEM_SIZE, 0x1028FFFu);
  EXPECT_EQ(RPU_MBOX_RPUSHM_SIZE, 0x43FFFFu);
  EXPECT_EQ(KVO_MMB_RESERVED_MEM_OPEN_START, 0x1E0A5000u);
  EXPECT_EQ(RPU_SHM_END_ADDR, 0x1E4E8000u);
  EXPECT_EQ(corefirm::kThisCore.ipi_base, 0xEB3B5000u);
  EXPECT_EQ(corefirm::kThisCore.tick_timer, 0xF1ED0000u);
  EXPECT_EQ(corefirm::core_build_values(5), nullptr);
}

TEST(MemoryMap, Core9RegionTableProgramsRegions0To13) {
  soc_cpu_reset();
  Init_MPU();
  const CoreRegions &want = kCoreRegions[3];
  for (unsigned r = 0; r < 14; r++) {
    EXPECT_EQ(soc_cpu_region_base(r), expected_region(want, r).base) << "region " << r;
    EXPECT_EQ(soc_cpu_region_limit(r), expected_region(want, r).limit) << "region " << r;
  }
  // Only bit 0 of the limit must be clear here; the base is not checked.
  for (unsigned r = 14; r < 16; r++) EXPECT_EQ(soc_cpu_region_limit(r) & 1, 0u) << "region " << r;
}

}  // namespace
