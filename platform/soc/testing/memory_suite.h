// A test suite whose shared memory is mapped from a scratch file of its own for the suite's run.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include "soc_memory.h"
#include "soc_testing.h"

namespace soc_testing {

// The regions of Regions mapped for the suite Suite (its own class, so that each suite has its
// own file); a suite with more models attaches them around these calls.
template <class Suite, uint32_t Regions>
class MemorySuite : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(soc_memory_attach(memory().path().c_str(), Regions), 0); }
  static void TearDownTestSuite() { soc_memory_detach(); }
  static ScratchMemoryFile &memory() {
    static ScratchMemoryFile file;
    return file;
  }
};

}  // namespace soc_testing
