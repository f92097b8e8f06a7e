#include "brn_cpu.h"
#include "brn_io.h"
#include "brn_sysreg.h"

using namespace brn;

extern "C" const BnCortexr52_Config BnCortexr52_ConfigTable[1] = {{BRN_TIMESTAMP_CLOCK_HZ, BRN_CPU_CLOCK_HZ, 6}};

namespace {
// One boot-status word per core of every cluster in the system controller.
constexpr uint32_t kBootStatusBase = 0xEB588200;
constexpr uint32_t kBootStatusClusterStride = 0x10000;
constexpr uint32_t kBootStatusCoreStride = 0x4000;
}  // namespace

extern "C" uint32_t BnGetCoreId(void) { return sysreg::MPIDR::read() & 0xFF; }

extern "C" uint32_t BnGetClusterId(void) { return (sysreg::MPIDR::read() >> 8) & 0xFF; }

extern "C" uint32_t BnGetBootStatus(void) {
  const uint32_t addr =
      kBootStatusBase + BnGetClusterId() * kBootStatusClusterStride + BnGetCoreId() * kBootStatusCoreStride;
  return Brn_In32(addr) & 1u;
}

extern "C" uint32_t BnGetPlatform_Info(void) { return BnCortexr52_ConfigTable[0].Platform; }

extern "C" void Brn_BusyWaitMs(uint32_t ms) {
  uint64_t per_ms = BnCortexr52_ConfigTable[0].CpuClockHz / 1000u;
  if (sysreg::PMCR::read() & bits::kPmcrD) per_ms /= 64;  // counting every 64th cycle
  const uint64_t wait = per_ms * ms;
  const uint64_t start = sysreg::PMCCNTR::read();
  while (sysreg::PMCCNTR::read() - start < wait) cpu_relax();
}
