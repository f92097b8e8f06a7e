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
                                 "SOC_CAMERA_ISP",    "SOC_CAMERA_FPS",    "SOC_CAMERA_REFERENCE"};

void clearEnv() {
  for (const char *v : kVars) unsetenv(v);
}

TEST(CameraSettings, Table) {
  struct Case {
    std::vector<std::pair<const char *, const char *>> env;
    int rc;
    int present;
  } const kCases[] = {
      {{}, 0, 0},
      {{{"SOC_CAMERA_SCENE", "night"}}, 0, 0},  // no sensor: nothing else is read
      {{{"SOC_CAMERA_SENSOR", "imx623"}}, 0, 1},
      {{{"SOC_CAMERA_SENSOR", "ox05b1s"}, {"SOC_CAMERA_SCENE", "dark-warm"}, {"SOC_CAMERA_CORE", "9"}}, 0, 1},
      {{{"SOC_CAMERA_SENSOR", "imx999"}}, -EINVAL, 0},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_SCENE", "night"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_CORE", "5"}}, -EINVAL, 1},
      {{{"SOC_CAMERA_SENSOR", "imx623"}, {"SOC_CAMERA_ISP", "6"}}, -EINVAL, 1},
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
};

TEST_F(Camera, StartsInItsOwnCoreOnceWithTheDarkWarmChart) {
  SocCameraConfig c = {};
  c.present = 1;
  c.sensor = SOC_I2C_SENSOR_IMX623;
  c.scene = SOC_SCENE_DARK_WARM;
  c.core = 6, c.isp = 3, c.fps = 30, c.reference_s = 0.002f;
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
  soc_camera_stop();
  EXPECT_EQ(soc_camera_start(&c, 6), -EEXIST) << "the board stays on the buses";
}

// With fps 0 the camera makes no frames of its own: each frame the caller steps makes the
// sensor's frame and fits the scene to the acquisition first.
TEST_F(Camera, AtZeroFpsTheCallerStepsTheFrames) {
  SocCameraConfig c = {};
  c.present = 1;
  c.sensor = SOC_I2C_SENSOR_IMX623;
  c.scene = SOC_SCENE_GRADIENT;
  c.core = 6, c.isp = 3, c.fps = 0, c.reference_s = 0.002f;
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
