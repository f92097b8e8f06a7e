// Test double of the serial port's byte output: links in place of the board's outbyte and
// keeps every byte the firmware prints, for tests to compare.
#pragma once

#include <string>

namespace fwtest {

// Returns what was printed since the last call and forgets it.
std::string consoleTake();

}  // namespace fwtest
