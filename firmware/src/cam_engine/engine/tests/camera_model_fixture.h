// The camera model's set-up for a closed-loop test program: the models of core 9's memory, the
// ISP model attached once, the IMX623 driver on its sensor model and the illuminants of the
// scene model with the gains that undo them. One file of a test program includes it (it
// registers the program's test environments).
#pragma once

#include <math.h>

#include <vector>

#include "awb_store.h"
#include "cam_engine_ctx.h"
#include "engine_fixture.h"
#include "imx623.h"
#include "sensor_drv/tests/driver_fixture.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"

namespace camera_model {

// The memory of core 9, whose regions the engine's memory-block allocator is built for, beside the shared.
inline const ::testing::Environment *const kModels =
    link_test::register_models(6, false, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9));

struct IspModel : testing::Environment {
  void SetUp() override { ASSERT_EQ(soc_isp_attach(), 0); }
};
inline const ::testing::Environment *const kIspModel = testing::AddGlobalTestEnvironment(new IspModel);

constexpr unsigned kIsp = drvtest::kIsp;
constexpr uint16_t kWidth = 1920, kHeight = 1080;

inline const driver_test::Driver kImx623 = {
    "IMX623",           &imx623::kFacts,       SOC_I2C_SENSOR_IMX623,      IMX623_IsiCreateIss,     IMX623_IsiReleaseIss,
    IMX623_IsiReadRegIss, IMX623_IsiWriteRegIss, IMX623_IsiWriteRegGroupIss, imx623_sensor_framecount};

// The scene model's illuminant of k kelvin multiplies R by (6500 / k)^0.9 and B by its
// inverse: a grey block's calibrated gains undo that.
inline aaatest::AwbStoreIlluminant illuminant(const char *name, double kelvin) {
  const double t = 6500.0 / kelvin;
  return {name, static_cast<float>(1 / pow(t, 0.9)), static_cast<float>(pow(t, 0.9))};
}
inline const std::vector<aaatest::AwbStoreIlluminant> kIlluminants = {
    illuminant("A", 2856), illuminant("F11 (TL84)", 4000), illuminant("D65", 6500)};

// The IMX623 behind a board, with core 9's memory and a reset ISP model.
class Board : public driver_test::Drivers {
 protected:
  void SetUp() override {
    driver_test::Drivers::SetUp();
    drvtest::attachMemory();
    soc_isp_reset();
    board_with(kImx623);
    sensor_ = devices_.sensor[0];
  }
  void TearDown() override {
    soc_isp_reset();
    driver_test::Drivers::TearDown();
  }
  int sensor_ = -1;
};

// A camera on the board: the memory-block allocator open, and the engine a test starts on it;
// the tear-down stops and shuts down what was started.
class Camera : public Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    mmb_ = haltest::inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(mmb_, nullptr);
  }
  void TearDown() override {
    if (e_) {
      if (CamEngineGetState(e_) == CAM_ENGINE_STATE_STREAMING) {
        EXPECT_EQ(haltest::inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
        EXPECT_EQ(done_.nth(++expected_).second, RET_SUCCESS);
      }
      if (CamEngineGetState(e_) == CAM_ENGINE_STATE_RUNNING) {
        EXPECT_EQ(haltest::inTask([&] { return CamEngineStop(e_); }), RET_PENDING);
        EXPECT_EQ(done_.nth(++expected_).second, RET_SUCCESS);
      }
      rtosRunAsTask([&] {
        unregisterLibraries();
        EXPECT_EQ(CamEngineShutDown(e_), RET_SUCCESS);
      });
    }
    if (sensorHandle_) rtosRunAsTask([&] { EXPECT_EQ(IMX623_IsiReleaseIss(sensorHandle_), RET_SUCCESS); });
    haltest::inTask([&] { return KvoMmbClose(mmb_); });
    Board::TearDown();
  }
  // In a kernel task, before the engine is shut down: the AE and AWB libraries the test registered.
  virtual void unregisterLibraries() {}

  // The sensor opened and streaming at its shortest time and least gain, the scene following
  // its applied exposure: at share 1 the set point needs the sensor's most exposure.
  void openSensor(float share) {
    rtosRunAsTask([&] {
      streaming(kImx623, IMX623_IsiGetSensorIss, &sensorTable_, &sensorHandle_);
      if (HasFatalFailure()) return;
      ASSERT_EQ(IsiGetAeBaseInfoIss(sensorHandle_, &info_), RET_SUCCESS);
      scene(share);
      const float t = info_.intTimeRange[0].min, one = 1;
      float times[4] = {t, t, t, t}, ones[4] = {one, one, one, one};
      ASSERT_EQ(IsiSetIntTimeIss(sensorHandle_, times), RET_SUCCESS);
      ASSERT_EQ(IsiSetAGainIss(sensorHandle_, ones), RET_SUCCESS);
      ASSERT_EQ(IsiSetDGainIss(sensorHandle_, ones), RET_SUCCESS);
    });
    for (int n = 0; n < 4; ++n) ASSERT_EQ(soc_i2c_sensor_frame(sensor_), 0);
  }
  void scene(float share) {
    const double most = double{info_.intTimeRange[0].max} * info_.aGainRange[0].max * info_.dGainRange[0].max;
    ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor_, static_cast<float>(16 * share * most / 50)), 0);
  }
  CamEngineConfig_t engineConfig() {
    CamEngineConfig_t c = enginetest::engineConfig(&done_, mmb_);
    c.ispHwId = kIsp;
    return c;
  }
  // The engine started on the streaming sensor with the calibration store.
  void startEngine() {
    CamEngineStartConfig_t k = {};
    k.type = CAM_ENGINE_INPUT_SENSOR;
    k.hSensor = sensorHandle_;
    k.hCamCalibDb = store_.h;
    enginetest::sensorInput(&k, kWidth, kHeight);
    ASSERT_EQ(haltest::inTask([&] { return CamEngineStart(e_, &k); }), RET_PENDING);
    ASSERT_EQ(done_.nth(++expected_), std::make_pair(uint32_t{CAM_ENGINE_CMD_START}, RET_SUCCESS));
  }
  // In a kernel task: the digital gain and white balance at unity and on, as the device's module
  // set-up leaves them for AE and AWB.
  void unityGains() {
    const LumicIspDgConfig_t unity = {256, 256, 256, 256};
    const LumicIspWbGains_t wb = {1024, 1024, 1024, 1024};
    ASSERT_EQ(LumicIspDgSetConfig(e_->hLumic, &unity) | LumicIspDgEnable(e_->hLumic) |
                  LumicIspWbSetGains(e_->hLumic, &wb) | LumicIspWbEnable(e_->hLumic),
              RET_SUCCESS);
  }
  void startStreaming() {
    ASSERT_EQ(haltest::inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
    ASSERT_EQ(done_.nth(++expected_), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
  }
  // One camera frame: the sensor's, then the ISP's, whose statistics reach the chain; `ends`
  // counts the chain's runs.
  template <class Ends>
  void frame(Ends ends) {
    const size_t before = ends();
    ASSERT_EQ(soc_i2c_sensor_frame(sensor_), 0);
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    ASSERT_TRUE(haltest::eventually([&] { return ends() > before; }));
  }

  IsiSensor_t sensorTable_{};  // the handle keeps it
  IsiSensorHandle_t sensorHandle_ = nullptr;
  IsiSensorAeBaseInfo_t info_{};
  KvoMmbHandle_t *mmb_ = nullptr;
  aaatest::AwbStore store_{kIlluminants};
  CamEngineHandle_t e_ = nullptr;
  enginetest::Completions done_;
  size_t expected_ = 0;
};

}  // namespace camera_model
