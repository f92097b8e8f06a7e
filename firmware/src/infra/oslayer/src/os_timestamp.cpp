// Microsecond time stamp from the processor's cycle counter; wraps with the 32-bit counter.
#include "os_private.h"

extern "C" OSLAYER_STATUS osTimeStampUs(uint64_t *us) {
  float cycles = static_cast<float>(osReadCycleCounter());
  *us = static_cast<uint64_t>(static_cast<int64_t>(cycles * 10.0f / 97.0f));
  return OSLAYER_OK;
}
