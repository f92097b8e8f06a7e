// The hand-over on the camera model: the IMX623 driver opened and streaming on its sensor
// model behind a board, the ISP model's scene seen through the exposure the sensor applied,
// and a sensor frame before every ISP frame.
#include "handover_fixture.h"
#include "imx623.h"
#include "sensor_drv/tests/driver_fixture.h"
#include "soc/i2c.h"

namespace patterntest {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Pattern);  // the harnesses' cases, not run here
}  // namespace patterntest

namespace moduletest {
namespace {

const ::testing::Environment *const kModels = link_test::register_models(6);

// The ISP model beside the board's models, once for the program.
struct IspModel : testing::Environment {
  void SetUp() override { ASSERT_EQ(soc_isp_attach(), 0); }
};
const ::testing::Environment *const kIspModel = testing::AddGlobalTestEnvironment(new IspModel);

const driver_test::Driver kImx623 = {"IMX623",           &imx623::kFacts,          SOC_I2C_SENSOR_IMX623,
                                     IMX623_IsiCreateIss, IMX623_IsiReleaseIss,    IMX623_IsiReadRegIss,
                                     IMX623_IsiWriteRegIss, IMX623_IsiWriteRegGroupIss, imx623_sensor_framecount};

class HandoverCamera : public HandoverOn<driver_test::Drivers> {
 protected:
  // The sensor opened and streaming at 10 ms and a gain of 8; once that exposure has landed
  // after the sensor's delay, the scene follows it with that exposure as the reference, so
  // the scene's radiances reach the statistics as they stand while the sensor keeps them.
  void attachCamera() override {
    board_with(kImx623);
    sensor_ = devices_.sensor[0];
    rtosRunAsTask([&] {
      IsiSensorInstanceConfig_t c = config(0);
      ASSERT_EQ(IMX623_IsiCreateIss(&c, &handle_), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiCheckConnectionIss(handle_), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiOpenIss(handle_, 0), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiSetStreamingIss(handle_, 1), RET_SUCCESS);
      IsiSensorMode_t m = {};
      ASSERT_EQ(IMX623_IsiGetModeIss(handle_, &m), RET_SUCCESS);
      delay_ = m.aeInfo.intTimeDelayFrame;
      float t = 0.010f, g = 8.0f;
      ASSERT_EQ(IMX623_IsiSetIntTimeIss(handle_, &t), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiSetAGainIss(handle_, &g), RET_SUCCESS);
    });
    if (HasFatalFailure()) return;
    for (uint32_t n = 0; n <= delay_; n++) ASSERT_EQ(soc_i2c_sensor_frame(sensor_), 0);
    SocI2cSensorExposure e = {};
    ASSERT_EQ(soc_i2c_sensor_exposure(sensor_, &e), 0);
    ASSERT_NEAR(e.int_time_s[0], 0.010f, 0.001f);
    ASSERT_NEAR(e.again[0], 8.0f, 0.1f);
    const float applied = e.int_time_s[0] * e.again[0] * e.dgain[0];
    ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor_, applied), 0);
  }
  void sensorFrame() override { EXPECT_EQ(soc_i2c_sensor_frame(sensor_), 0); }
  void releaseCamera() override {
    if (handle_) rtosRunAsTask([&] { EXPECT_EQ(IMX623_IsiReleaseIss(handle_), RET_SUCCESS); });
  }
  int sensor_ = -1;
  IsiSensorHandle_t handle_ = nullptr;
  uint32_t delay_ = 0;
};

TEST_F(HandoverCamera, RisingDynamicRangeThroughTheSensorsExposure) {
  risingDynamicRange();
  if (HasFatalFailure()) return;
  // The scene is the sensor's: twice the integration time written now reaches the statistics
  // only after the sensor's delay, and then doubles the frame's highest luma.
  const auto highest = [] { return drvtest::peek(0x0A28); };
  frame();
  const uint32_t before = highest();
  rtosRunAsTask([&] {
    float t = 0.020f;
    ASSERT_EQ(IMX623_IsiSetIntTimeIss(handle_, &t), RET_SUCCESS);
  });
  for (uint32_t n = 0; n < delay_; n++) {
    frame();
    EXPECT_EQ(highest(), before) << "still the old exposure at " << n;
  }
  frame();
  EXPECT_NEAR(static_cast<double>(highest()) / before, 2.0, 0.02);
}

}  // namespace
}  // namespace moduletest
