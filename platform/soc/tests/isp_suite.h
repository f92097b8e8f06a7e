// A suite on one ISP of the model with shared memory mapped from a scratch file; registers and
// shared memory by offset.
#pragma once

#include <errno.h>
#include <gtest/gtest.h>

#include "soc/gic.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "memory_suite.h"
#include "soc_testing.h"

// The models a suite needs, attached once for the suite (Suite: the suite's own class, so that
// each suite has its own scratch file), and its shared memory by offset.
template <class Suite>
class IspModels : public soc_testing::MemorySuite<Suite, SOC_MEM_MASK(SOC_MEM_SHM)> {
 protected:
  static void SetUpTestSuite() {
    static const int gic = soc_gic_attach();  // the other suites of this program may have it
    ASSERT_TRUE(gic == 0 || gic == -EEXIST) << gic;
    ASSERT_EQ(soc_isp_attach(), 0);
    soc_testing::MemorySuite<Suite, SOC_MEM_MASK(SOC_MEM_SHM)>::SetUpTestSuite();
  }
  void TearDown() override { soc_isp_reset(); }
  static uint32_t shmPa(uint32_t off) { return soc_memory_region(SOC_MEM_SHM)->pa + off; }
  static uint8_t *shm(uint32_t off) { return reinterpret_cast<uint8_t *>(uintptr_t{shmPa(off)}); }
};

template <unsigned Isp>
class IspSuite : public IspModels<IspSuite<Isp>> {
 protected:
  static void wr(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(Isp) + off, v); }
  static uint32_t rd(uint32_t off) { return soc_reg_read32(soc_isp_base(Isp) + off); }
};
