// The models an ISP driver's fuzz target runs on: a scratch file as the shared memory and
// core 9's, the calling thread on core 9, and the interrupt controller, timers, ISP and system
// control attached. Once per run.
#pragma once

#include "fuzz_support.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_sysctl.h"
#include "soc_testing.h"

inline void fuzz_attach_isp_models() {
  static soc_testing::ScratchMemoryFile memory;
  FUZZ_CHECK(soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)) == 0);
  soc_cpu_set_affinity(4, 1);  // core 9
  FUZZ_CHECK(soc_gic_attach() == 0 && soc_ttc_attach() == 0 && soc_timestamp_attach() == 0);
  FUZZ_CHECK(soc_isp_attach() == 0 && soc_sysctl_attach() == 0);
}
