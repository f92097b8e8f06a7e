// The suites of register routing below the virtual HAL: memory regions for the suite, one
// opened model ISP per test.
#pragma once

#include <gtest/gtest.h>

#include "hal_api.h"
#include "routing_fixture.h"
#include "memory_suite.h"

namespace switchtest {

template <uint8_t Isp, uint32_t Regions>
class OnIsp : public soc_testing::MemorySuite<OnIsp<Isp, Regions>, Regions> {
 protected:
  static constexpr uint8_t kIsp = Isp;
  void SetUp() override {
    soc_isp_reset();
    hal_ = haltest::inTask([] { return HalIspOpen(Isp); });
    ASSERT_NE(hal_, nullptr);
  }
  void TearDown() override { EXPECT_EQ(haltest::inTask([&] { return HalIspClose(hal_); }), RET_SUCCESS); }
  HalIspContext_t *hal_ = nullptr;
};

}  // namespace switchtest
