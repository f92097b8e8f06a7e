// Faults walked through the bring-up on the MAX9296 board model: a NACK on each kind of
// transfer in turn, and links that never lock.
#include <stdio.h>

#include <algorithm>

#include "link_fixture.h"

namespace {

using link_test::Link;

const ::testing::Environment *const kModels = link_test::register_models(6);

using Max9296 = link_test::InProcess;

// A NACK on each kind of transfer of a first bring-up, in turn (the first of each device in
// each direction: register pointer, data write, read), and links that never lock: every Create ends with a clear
// result, never a hang, and leaves the FMC lock free.
TEST_F(Max9296, EveryBringUpTransferRefusedInTurnEndsInAClearResult) {
  build(board(SOC_I2C_BOARD_MAX9296));
  glb_level = 0;
  std::vector<uint32_t> steps;  // transfer numbers of the clean run, from 1
  rtosRunAsTask([&] {
    ASSERT_EQ(create(0), RET_SUCCESS);
    const auto entries = log();
    std::vector<uint32_t> seen;
    for (uint32_t n = 0; n < entries.size(); n++) {
      const SocI2cLogEntry &e = entries[n];
      const uint32_t key = (uint32_t{e.addr} << 8) | (e.read << 1) | (e.length > 0);
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
      seen.push_back(key);
      steps.push_back(n + 1);
    }
  });
  ASSERT_GT(steps.size(), 40u);
  printf("%zu transfers refused in turn\n", steps.size());
  const RESULT known[] = {RET_SUCCESS, RET_FAILURE, RET_NOT_SUPPORT, RET_NOT_AVAILABLE, RET_WRONG_CONFIG, RET_TIMEOUT};
  unsigned failed = 0;
  for (uint32_t step : steps) {
    build(board(SOC_I2C_BOARD_MAX9296));
    glb_level = 0;
    rtosRunAsTask([&] {
      soc_i2c_fault_transfer(step);
      const RESULT r = create(0);
      EXPECT_NE(std::find(std::begin(known), std::end(known), r), std::end(known)) << "transfer " << step << ": " << r;
      EXPECT_TRUE(fmc_lock_free()) << "transfer " << step;
      if (r != RET_SUCCESS) failed++;
      if (r != RET_SUCCESS && *FMC_INIT_STATUS_REG == 1) {
        EXPECT_EQ(sensor_handle[0], nullptr) << "transfer " << step;  // a failed pipe keeps no link record
      }
    });
  }
  EXPECT_GT(failed, 5u);

  struct Case {
    const char *name;
    SocI2cLinkScenario a, b;
    RESULT pipe0, pipe1;
  };
  const Case cases[] = {
      {"link A never locks", SOC_I2C_LINK_NEVER_LOCKS, SOC_I2C_LINK_LOCKS, RET_SUCCESS, RET_SUCCESS},
      {"neither locks", SOC_I2C_LINK_NEVER_LOCKS, SOC_I2C_LINK_NEVER_LOCKS, RET_NOT_SUPPORT, RET_NOT_SUPPORT},
  };
  for (const Case &c : cases) {
    SocI2cBoardConfig config = board(SOC_I2C_BOARD_MAX9296);
    config.link[0].scenario = c.a;
    config.link[1].scenario = c.b;
    build(config);
    glb_level = 0;
    rtosRunAsTask([&] {
      EXPECT_EQ(create(0), c.pipe0) << c.name;
      EXPECT_EQ(create(1), c.pipe1) << c.name;
      EXPECT_TRUE(fmc_lock_free()) << c.name;
      EXPECT_EQ(des_arr[1].linkStatus, FMC_LINK_BOTH) << c.name;
    });
  }
}

}  // namespace
