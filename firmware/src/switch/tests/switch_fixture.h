// The suites of register routing below the virtual HAL: memory regions for the suite, one
// opened model ISP per test.
#pragma once

#include <gtest/gtest.h>

#include "hal_api.h"
#include "routing_fixture.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace switchtest {

template <uint8_t Isp, uint32_t Regions>
class OnIsp : public testing::Test {
 protected:
  static constexpr uint8_t kIsp = Isp;
  static void SetUpTestSuite() { ASSERT_EQ(soc_memory_attach(memory().path().c_str(), Regions), 0); }
  static void TearDownTestSuite() { soc_memory_detach(); }
  static soc_testing::ScratchMemoryFile &memory() {
    static soc_testing::ScratchMemoryFile file;
    return file;
  }
  void SetUp() override {
    soc_isp_reset();
    hal_ = haltest::inTask([] { return HalIspOpen(Isp); });
    ASSERT_NE(hal_, nullptr);
  }
  void TearDown() override { EXPECT_EQ(haltest::inTask([&] { return HalIspClose(hal_); }), RET_SUCCESS); }
  HalIspContext_t *hal_ = nullptr;
};

}  // namespace switchtest
