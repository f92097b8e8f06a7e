// The camera model's set-up for a closed-loop test program: the models of core 9's memory, the
// ISP model attached once, the IMX623 driver on its sensor model and the illuminants of the
// scene model with the gains that undo them. One file of a test program includes it (it
// registers the program's test environments).
#pragma once

#include <math.h>

#include <vector>

#include "awb_store.h"
#include "engine_fixture.h"
#include "imx623.h"
#include "sensor_drv/tests/driver_fixture.h"
#include "soc_isp.h"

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

}  // namespace camera_model
