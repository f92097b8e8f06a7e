// The exposure a driver writes reaches the ISP model's statistics: the IMX623 driver on its
// sensor model, the ISP model's scene seen through the sensor's applied exposure, frame by
// frame after the sensor's delays.
#include <math.h>
#include <string.h>

#include <vector>

#include "driver_fixture.h"
#include "imx623.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"

namespace {

const ::testing::Environment *const kModels = link_test::register_models(6);

constexpr unsigned kIsp = 2;
constexpr float kReference = 0.01f * 8.0f;  // 10 ms at a total gain of 8: factor 1

class SceneExposure : public driver_test::Drivers {
 protected:
  void SetUp() override {
    driver_test::Drivers::SetUp();
    ASSERT_EQ(soc_isp_attach(), 0);
    soc_isp_reset();
    program_isp();
  }
  // The exposure statistics of one block programmed, as after a reset.
  void program_isp() {
    const SocMemRegion *shm = soc_memory_region(SOC_MEM_SHM);
    blockPa_ = shm->pa + shm->size - 0x8000;  // clear of the cores' shared records
    wr(0x400, 1);
    wr(0x26A4, 0);
    wr(0x26A8, 60 | 32 << 16);  // 32 x 32 blocks over 1920 x 1080
    wr(0x26A0, 1);
    wr(0x1300, 4);
    wr(0x13C0, blockPa_);
    wr(0x13C4, SOC_ISP_EXP_BLOCK_BYTES);
  }
  void TearDown() override {
    soc_isp_reset();
    driver_test::Drivers::TearDown();
  }
  static void wr(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(kIsp) + off, v); }
  // One ISP frame: the mean Gr of the first exposure block.
  uint32_t isp_frame() {
    EXPECT_EQ(soc_isp_frame(kIsp, 1), 0);
    uint32_t words[4];
    memcpy(words, reinterpret_cast<const void *>(uintptr_t{blockPa_}), sizeof words);
    return words[1];
  }
  uint32_t blockPa_ = 0;
};

const driver_test::Driver kImx623 = {"IMX623",           &imx623::kFacts,          SOC_I2C_SENSOR_IMX623,
                                     IMX623_IsiCreateIss, IMX623_IsiReleaseIss,    IMX623_IsiReadRegIss,
                                     IMX623_IsiWriteRegIss, IMX623_IsiWriteRegGroupIss, imx623_sensor_framecount};

TEST_F(SceneExposure, StatisticsFollowTheWrittenExposureAfterItsDelay) {
  board_with(kImx623);
  const int sensor = devices_.sensor[0];
  ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor, kReference), 0);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(IMX623_IsiCreateIss(&c, &h), RET_SUCCESS);
    ASSERT_EQ(IMX623_IsiCheckConnectionIss(h), RET_SUCCESS);
    ASSERT_EQ(IMX623_IsiOpenIss(h, 0), RET_SUCCESS);
    ASSERT_EQ(IMX623_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    IsiSensorMode_t m = {};
    ASSERT_EQ(IMX623_IsiGetModeIss(h, &m), RET_SUCCESS);
    const uint32_t delay = m.aeInfo.intTimeDelayFrame;
    const float times[] = {0.010f, 0.020f, 0.030f, 0.015f, 0.010f, 0.025f};  // within the mode's limits
    std::vector<uint32_t> stats;
    std::vector<double> factors;
    for (uint32_t n = 0; n < 24; n++) {
      if (n % 4 == 0) {
        float t = times[n / 4], g = 8.0f;
        ASSERT_EQ(IMX623_IsiSetIntTimeIss(h, &t), RET_SUCCESS);
        ASSERT_EQ(IMX623_IsiSetAGainIss(h, &g), RET_SUCCESS);
      }
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      factors.push_back(double{e.int_time_s[0]} * e.again[0] * e.dgain[0] / kReference);
      stats.push_back(isp_frame());
      // The flat grey scene, a quarter of full scale at factor 1.
      EXPECT_NEAR(stats.back(), std::min(1048576.0 * factors.back(), 16777215.0), 2.0) << n;
    }
    // What was written at frame n shows from frame n + delay on, not before.
    for (uint32_t w = 4; w < 24; w += 4) {
      SCOPED_TRACE(w);
      EXPECT_EQ(stats[w + delay - 1], stats[w - 1]) << "still the old exposure";
      EXPECT_NEAR(static_cast<double>(stats[w + delay]) / stats[w - 1], times[w / 4] / times[w / 4 - 1], 0.01);
    }
    EXPECT_EQ(IMX623_IsiReleaseIss(h), RET_SUCCESS);
  });
  // No longer following: the scene's own exposure.
  ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, -1, kReference), 0);
  EXPECT_EQ(isp_frame(), 1048576u);
}

TEST_F(SceneExposure, FollowingIsCheckedAndEndsWithAReset) {
  board_with(kImx623);
  const int sensor = devices_.sensor[0];
  EXPECT_EQ(soc_isp_scene_follow_sensor(6, sensor, 1), -EINVAL);
  EXPECT_EQ(soc_isp_scene_follow_sensor(kIsp, -2, 1), -EINVAL);
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) EXPECT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor, bad), -EINVAL);
  // A sensor that made no frame yet shows a black scene.
  ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor, kReference), 0);
  EXPECT_EQ(isp_frame(), 0u);
  // A device that is not a sensor leaves the scene as it is.
  ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, devices_.deserializer[0], kReference), 0);
  EXPECT_EQ(isp_frame(), 1048576u);
  ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor, kReference), 0);
  soc_isp_reset();
  program_isp();  // not SetUp(): a second console capture would swallow the test's output
  EXPECT_EQ(isp_frame(), 1048576u) << "the reset ends the following";
}

}  // namespace
