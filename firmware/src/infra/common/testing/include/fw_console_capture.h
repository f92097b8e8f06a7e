// Test double of the serial port's byte output: links in place of the board's outbyte and
// keeps every byte the firmware prints, for tests to compare.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "trace.h"

namespace fwtest {

// Returns what was printed since the last call and forgets it.
std::string consoleTake();

// Runs f on the printing thread with each line it ends, after the line is taken in, until
// set again (null: none). For tests that act inside a window the firmware opens right after
// a trace: the printing thread goes on only once f returns.
void consoleOnLine(std::function<void(const std::string &line)> f);

// The trace levels that print every line a test compares.
constexpr uint32_t kAllLevels = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;

}  // namespace fwtest
