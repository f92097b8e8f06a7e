// Test double of the serial port's byte output: links in place of the board's outbyte and
// keeps every byte the firmware prints, for tests to compare.
#pragma once

#include <stdint.h>

#include <string>

#include "trace.h"

namespace fwtest {

// Returns what was printed since the last call and forgets it.
std::string consoleTake();

// The trace levels that print every line a test compares.
constexpr uint32_t kAllLevels = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;

}  // namespace fwtest
