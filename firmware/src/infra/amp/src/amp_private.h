// Shared by the shared-area sources.
#pragma once

#include <stdint.h>

#include "fw_addr.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(AMP_ERROR);
USE_TRACER(AMP_INFO);

extern "C" {
uint32_t get_clearmem_lock(void);
uint32_t release_clearmem_lock(void);
}

namespace amp {

constexpr uint32_t kStuckWaitMs = 1000;

// Beside each lock pair, after its marker: the core that holds the lock, as its number + 1
// (0: none). A core killed while it held one leaves it taken; its next run frees it, as no
// other core can tell a dead holder from a slow one.
inline volatile uint32_t *holder(const osSpinLock &lock) {
  return static_cast<volatile uint32_t *>(fw_ptr_from_addr(lock.base)) + 2;
}
inline uint32_t holder_mark() { return uint32_t{cpu_id} + 1; }

// The endless loop of a core that lost an inter-core lock: its line once a second.
template <class... Args>
[[noreturn]] void stuck(const char *line, Args... args) {
  for (;;) {
    trace(0, AMP_ERROR, line, args...);
    osSleep(kStuckWaitMs);
  }
}

}  // namespace amp
