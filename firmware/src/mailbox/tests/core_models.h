// The models a core's mailbox threads need in a test's process: the mailbox area of a scratch
// memory file, the core's affinity and number, its interrupt controller, timers and IPI block.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

namespace mbox_testing {

inline void attachCoreModels(unsigned core, const soc_testing::ScratchMemoryFile &memory) {
  setenv("TALVERN_TICK_US", "1000", 1);
  ASSERT_EQ(soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)), 0);
  cpu_id = static_cast<uint8_t>(core);
  uint32_t cluster, cpu;
  soc_cpu_default_affinity(core, &cluster, &cpu);
  soc_cpu_set_affinity(cluster, cpu);
  ASSERT_EQ(soc_gic_attach(), 0);
  ASSERT_EQ(soc_ttc_attach(), 0);
  ASSERT_EQ(soc_timestamp_attach(), 0);
  ASSERT_EQ(soc_ipi_attach(core), 0);
}

}  // namespace mbox_testing
