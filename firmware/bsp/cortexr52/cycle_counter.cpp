// The cycle count the operating-system layer's time stamp reads.
#include "brn_sysreg.h"

extern "C" uint32_t osReadCycleCounter(void) { return static_cast<uint32_t>(brn::sysreg::PMCCNTR::read()); }
