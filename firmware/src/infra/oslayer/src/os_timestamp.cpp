// Microsecond time stamp from the processor's cycle counter; wraps with the 32-bit counter.
#include "brn_sysreg.h"
#include "os_private.h"

extern "C" OSLAYER_STATUS osTimeStampUs(uint64_t *us) {
  // The 32-bit cycle count: the low word of the performance monitor's counter.
  float cycles = static_cast<float>(static_cast<uint32_t>(brn::sysreg::PMCCNTR::read()));
  *us = static_cast<uint64_t>(static_cast<int64_t>(cycles * 10.0f / 97.0f));
  return OSLAYER_OK;
}
