#include "brn_sysreg.h"
#include "main_app.h"

using namespace brn;

extern "C" void reset_pmu_counter(void) {
  sysreg::PMUSERENR::write(1);
  // Enable, reset event counters and the cycle counter, every cycle, 64-bit cycle counter.
  sysreg::PMCR::write(bits::kPmcrE | bits::kPmcrP | bits::kPmcrC | bits::kPmcrLC);
  sysreg::PMCNTENSET::write(bits::kPmCycleCounter);
}
