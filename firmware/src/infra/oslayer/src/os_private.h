// Shared by the layer's sources.
#pragma once

#include <stdint.h>

#include "fw_assert.h"
#include "oslayer.h"

namespace oslayer {

// Milliseconds to kernel ticks, truncated: 0 to 9 ms make a call a non-blocking attempt.
constexpr TickType_t msToTicks(uint32_t ms) { return ms / OSLAYER_MS_PER_TICK; }

// The kernel's yes/no turned into the layer's result.
constexpr OSLAYER_STATUS result(BaseType_t kernelOk, OSLAYER_STATUS failure) {
  return kernelOk == pdTRUE ? OSLAYER_OK : failure;
}

}  // namespace oslayer
