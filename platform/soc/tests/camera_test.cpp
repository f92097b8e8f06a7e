// The camera of a core process: its settings from the environment, and its start in its own
// core only, with the scene of its preset sized to the frame the ISP takes in.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "isp_suite.h"
#include "soc_camera.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr const char *kVars[] = {"SOC_CAMERA_SENSOR", "SOC_CAMERA_SCENE",  "SOC_CAMERA_CORE",
                                 "SOC_CAMERA_ISP",    "SOC_CAMERA_FPS",    "SOC_CAMERA_REFERENCE",
                                 "SOC_CAMERA_BOARD"};

void clearEnv() {
  for (const char *v : kVars) unsetenv(v);
}

TEST(CameraSettings, Table) {
  struct Case {
    std::vector<std::pair<const char *, const char *>> env;
    int rc;
    int present;
    unsigned isps = 1;
    SocI2cBoardKind board = SOC_I2C_BOARD_MAX96716;
  } const kCases[] = {
      {{}, 0, 0},
      {{{"SOC_CAMERA_SCENE", "night"}}, 0, 0},  // no sensor: nothing else is read
      {{{"SOC_CAMERA_SENSOR", "imx623"}}, 0, 1},
      {{{"SOC_CAMERA_SENSOR", "ox05b1s"}, {"SOC_CAMERA_SCENE", "dark-warm"}, {"SOC_CAMERA_CORE", "9"}}, 0, 1},
      {{{"SOC_CAMERA_SENSOR", "imx999"}}, -EINVAL, 0},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_SCENE", "night"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_CORE", "5"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "6"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "ox03f10"}, {"SOC_CAMERA_ISP", "0,1"}, {"SOC_CAMERA_BOARD", "max9296"}},
       0, 1, 0x3, SOC_I2C_BOARD_MAX9296},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "5,2"}}, 0, 1, 0x24},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "0,"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "0,,1"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "1,6"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "-1"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_BOARD", "max9999"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_FPS", "0"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_FPS", "30x"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_REFERENCE", "-1"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_REFERENCE", "inf"}}, -EINVAL, 1},
  };
  for (const Case &c : kCases) {
    clearEnv();
    std::string what;
    for (const auto &[k, v] : c.env) {
      setenv(k, v, 1);
      what += std::string(k) + "=" + v + " ";
    }
    SocCameraConfig config;
    EXPECT_EQ(soc_camera_from_env(&config), c.rc) << what;
    EXPECT_EQ(config.present, c.present) << what;
    if (c.rc == 0 && c.present) {
      EXPECT_EQ(config.isps, c.isps) << what;
      EXPECT_EQ(config.board, c.board) << what;
    }
  }
  clearEnv();
}

TEST(CameraSettings, EverySensorModelHasAName) {
  for (unsigned m = 0; m < SOC_I2C_SENSOR_MODELS; m++) {
    const char *names[] = {"imx623", "imx728", "ox03f10", "ox05b1s", "ox08b40"};
    EXPECT_EQ(soc_camera_sensor_of(names[m]), static_cast<int>(m));
    EXPECT_NE(soc_camera_sensor_address(static_cast<SocI2cSensorModel>(m)), 0u) << names[m];
  }
  EXPECT_EQ(soc_camera_sensor_of(nullptr), -1);
  EXPECT_EQ(soc_camera_scene_of("dark-warm"), SOC_SCENE_DARK_WARM);
}

class Camera : public IspSuite<3> {
 protected:
  void TearDown() override {
    soc_camera_stop();
    soc_i2c_reset();
    IspSuite::TearDown();
  }
  // Core 6's camera on the dark warm chart at 30 frames per second.
  static SocCameraConfig config(SocI2cSensorModel sensor, SocI2cBoardKind board, unsigned isps) {
    SocCameraConfig c = {};
    c.present = 1;
    c.sensor = sensor;
    c.scene = SOC_SCENE_DARK_WARM;
    c.board = board;
    c.core = 6, c.isps = isps, c.fps = 30, c.reference_s = 0.002f;
    return c;
  }
};

TEST_F(Camera, StartsInItsOwnCoreOnceWithTheDarkWarmChart) {
  const SocCameraConfig c = config(SOC_I2C_SENSOR_IMX623, SOC_I2C_BOARD_MAX96716, 1u << 3);
  ASSERT_EQ(soc_camera_start(&c, 7), 0);  // another core's camera
  SocScene s;
  ASSERT_EQ(soc_isp_scene_get(3, &s), 0);
  EXPECT_EQ(s.kelvin, 6500u) << "left alone";
  ASSERT_EQ(soc_camera_start(&c, 6), 0);
  EXPECT_EQ(soc_camera_start(&c, 6), -EBUSY);
  ASSERT_EQ(soc_isp_scene_get(3, &s), 0);
  EXPECT_EQ(s.kelvin, 2800u);
  ASSERT_EQ(s.cols, 6u);
  ASSERT_EQ(s.rows, 4u);
  EXPECT_NEAR(s.patch[3][0].radiance, 0.5f / 50, 1e-6);
  // A mode of another size: the scene fills the frame the acquisition takes in.
  wr(0x410, 3840);
  wr(0x414, 2160);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a failure guard
  while (soc_isp_scene_get(3, &s) == 0 && s.width != 3840 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(s.width, 3840u);
  EXPECT_EQ(s.height, 2160u);
  EXPECT_EQ(s.kelvin, 2800u) << "the same preset";
}

// The board another program built (the guest's board program, or this core before a
// restart) is taken as it is: each ISP follows its own pipe's sensor, and nothing is attached
// twice.
TEST_F(Camera, TakesTheBoardOnTheBusesAndFollowsEachIspsPipe) {
  const SocCameraConfig c = config(SOC_I2C_SENSOR_OX03F10, SOC_I2C_BOARD_MAX9296, 0x3);
  SocI2cBoard built;
  ASSERT_EQ(soc_camera_board_build(&c, &built), 0);
  SocI2cBoard again;
  EXPECT_EQ(soc_camera_board_build(&c, &again), -EEXIST);
  auto frameOf = [&](int pipe) {
    SocI2cSensorExposure e{};
    EXPECT_EQ(soc_i2c_sensor_exposure(built.sensor[pipe], &e), 0);
    return e.frame;
  };
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    const uint32_t first0 = frameOf(0), first1 = frameOf(1);
    ASSERT_EQ(soc_camera_start(&c, 6), 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a failure guard
    while ((frameOf(0) < first0 + 3 || frameOf(1) < first1 + 3) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    soc_camera_stop();
    EXPECT_GE(frameOf(0), first0 + 3);
    EXPECT_GE(frameOf(1), first1 + 3);
    EXPECT_EQ(frameOf(2), 0u) << "pipe 2 has no ISP of the camera";
    SocScene s;
    ASSERT_EQ(soc_isp_scene_get(1, &s), 0);
    EXPECT_EQ(s.kelvin, 2800u);
  }
}

// With fps 0 the camera makes no frames of its own: each frame the caller steps makes the
// sensor's frame and fits the scene to the acquisition first.
TEST_F(Camera, AtZeroFpsTheCallerStepsTheFrames) {
  SocCameraConfig c = config(SOC_I2C_SENSOR_IMX623, SOC_I2C_BOARD_MAX96716, 1u << 3);
  c.scene = SOC_SCENE_GRADIENT;
  c.fps = 0;
  ASSERT_EQ(soc_camera_start(&c, 6), 0);
  wr(0x410, 640);
  wr(0x414, 480);
  SocScene s;
  ASSERT_EQ(soc_isp_scene_get(3, &s), 0);
  EXPECT_NE(s.width, 640u) << "no frame yet";
  ASSERT_EQ(soc_isp_frame(3, 1), 0);
  ASSERT_EQ(soc_isp_scene_get(3, &s), 0);
  EXPECT_EQ(s.width, 640u);
  EXPECT_EQ(s.height, 480u);
}

}  // namespace
