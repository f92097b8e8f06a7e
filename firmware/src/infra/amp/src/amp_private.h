// Shared by the shared-area sources.
#pragma once

#include <stdint.h>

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

// The endless loop of a core that lost an inter-core lock: its line once a second.
template <class... Args>
[[noreturn]] void stuck(const char *line, Args... args) {
  for (;;) {
    trace(0, AMP_ERROR, line, args...);
    osSleep(kStuckWaitMs);
  }
}

}  // namespace amp
