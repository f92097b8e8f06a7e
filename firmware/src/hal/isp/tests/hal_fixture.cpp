// The device models of core 9 are in place before the first test starts the scheduler.
#include <gtest/gtest.h>

#include "hal_fixture.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_sysctl.h"

namespace {

class CoreNine : public ::testing::Environment {
 public:
  void SetUp() override {
    soc_cpu_set_affinity(4, 1);
    ASSERT_EQ(soc_gic_attach(), 0);
    ASSERT_EQ(soc_ttc_attach(), 0);
    ASSERT_EQ(soc_timestamp_attach(), 0);
    ASSERT_EQ(soc_isp_attach(), 0);
    ASSERT_EQ(soc_sysctl_attach(), 0);
  }
};
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new CoreNine);

}  // namespace
