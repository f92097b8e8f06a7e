// The AWB controller in closed loop on the models, after the AE controller, the test playing
// the camera engine: the IMX623 driver on its sensor model, the ISP model's grey scene under a
// settable illuminant seen through the sensor's exposure and the ISP's digital and
// white-balance gains (set through the ISP driver's own calls), the exposure statistics from
// the ISP model's DMA block; the calibration from a calibration store whose illuminants are the
// scene model's colour temperatures.
#include <math.h>
#include <string.h>

#include <vector>

#include "ae_ctrl.h"
#include "awb_ctrl.h"
#include "awb_store.h"
#include "driver_fixture.h"
#include "imx623.h"
#include "isp_loop.h"
#include "lumic_drv_api.h"
#include "ox03f10.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"

namespace {

const ::testing::Environment *const kModels = link_test::register_models(6);

constexpr unsigned kIsp = 2;

void wr(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(kIsp) + off, v); }
uint32_t rd(uint32_t off) { return soc_reg_read32(soc_isp_base(kIsp) + off); }

// The scene model's illuminant of k kelvin multiplies R by (6500 / k)^0.9 and B by its
// inverse: a grey block's calibrated gains undo that.
aaatest::AwbStoreIlluminant illuminant(const char *name, double kelvin) {
  const double t = 6500.0 / kelvin;
  return {name, static_cast<float>(1 / std::pow(t, 0.9)), static_cast<float>(std::pow(t, 0.9))};
}
const std::vector<aaatest::AwbStoreIlluminant> kIlluminants = {illuminant("A", 2856), illuminant("F11 (TL84)", 4000),
                                                               illuminant("D65", 6500)};
constexpr uint32_t kKelvin[] = {2856, 4000, 6500};

// Illuminant k's gains as the controller writes them: normalised to the smallest, in 1/1024.
void expected(unsigned k, double out[4]) {
  const double g[4] = {kIlluminants[k].r, 1, 1, kIlluminants[k].b};
  const double m = std::min({g[0], g[1], g[3]});
  for (int c = 0; c < 4; ++c) out[c] = g[c] / m * 1024;
}

class AwbClosedLoop : public driver_test::Drivers {
 protected:
  void SetUp() override {
    driver_test::Drivers::SetUp();
    ASSERT_EQ(soc_isp_attach(), 0);
    soc_isp_reset();
    openIspDriver();
    const SocMemRegion *shm = soc_memory_region(SOC_MEM_SHM);
    blockPa_ = shm->pa + shm->size - 0x8000;  // clear of the cores' shared records
    wr(0x400, rd(0x400) | 1);                 // the ISP on
    aaatest::sendLoopStatistics(kIsp, blockPa_);
  }
  // The ISP driver on the model's ISP (still off, so every write lands at once): digital gain
  // and white balance at unity and on, the measuring window the whole frame.
  void openIspDriver() { isp_ = aaatest::openLoopIspDriver(kIsp, true); }
  void TearDown() override {
    if (isp_) rtosRunAsTask([&] { EXPECT_EQ(LumicDriverRelease(&isp_), RET_SUCCESS); });
    soc_isp_reset();
    driver_test::Drivers::TearDown();
  }
  // One frame: the sensor's, the ISP's with its statistics, then the engine's AE and AWB steps.
  void frame(AeCtrlContext_t *ae, AwbCtrlContext_t *awb, int sensor) {
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    memcpy(stats_.data(), reinterpret_cast<const void *>(uintptr_t{blockPa_}), SOC_ISP_EXP_BLOCK_BYTES);
    ASSERT_EQ(AeCtrlGetStatisticExpV2(ae, stats_.data()), RET_SUCCESS);
    AeCtrlResult_t aeResult{};
    ASSERT_EQ(AeCtrlGetResult(ae, &aeResult), RET_SUCCESS);
    uint32_t state = 0;
    ASSERT_EQ(AwbCtrlGetStatus(awb, &state), RET_SUCCESS);
    ASSERT_TRUE(state == AWB_CTRL_STATE_RUNNING || state == AWB_CTRL_STATE_LOCKED);
    ASSERT_EQ(AwbCtrlGetStatisticExpV2(awb, stats_.data()), RET_SUCCESS);
    ASSERT_EQ(AwbCtrlGetResult(awb, &result_), RET_SUCCESS);
  }
  // The ISP's white-balance registers R, Gr, Gb, B.
  static void registers(double out[4]) {
    const uint32_t rb = rd(0x53C), g = rd(0x538);
    out[0] = (rb >> 16) & 0x3FFF;
    out[1] = (g >> 16) & 0x3FFF;
    out[2] = g & 0x3FFF;
    out[3] = rb & 0x3FFF;
  }
  // Frames until the AWB controller locks with the ISP's registers at illuminant k's gains:
  // the count, or -1. While locked the registers stay as they are.
  int converge(AeCtrlContext_t *ae, AwbCtrlContext_t *awb, int sensor, unsigned k, int limit) {
    double want[4];
    expected(k, want);
    for (int n = 0; n < limit; ++n) {
      double before[4];
      registers(before);
      const bool wasLocked = awb->state == AWB_CTRL_STATE_LOCKED;
      frame(ae, awb, sensor);
      if (::testing::Test::HasFatalFailure()) return -1;
      double now[4];
      registers(now);
      if (wasLocked && awb->state == AWB_CTRL_STATE_LOCKED) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(now[c], before[c]) << "frame " << n << ": written while locked";
      }
      bool near = true;
      for (int c = 0; c < 4; ++c) near = near && std::fabs(now[c] - want[c]) / want[c] < 0.05;
      if (awb->state == AWB_CTRL_STATE_LOCKED && near) return n + 1;
    }
    double now[4];
    registers(now);
    ADD_FAILURE() << "registers " << now[0] << " " << now[1] << " " << now[2] << " " << now[3] << ", want " << want[0]
                  << " " << want[1] << " " << want[2] << " " << want[3] << ", state " << awb->state;
    return -1;
  }
  uint32_t blockPa_ = 0;
  LumicDrvHandle_t isp_ = nullptr;
  std::vector<uint32_t> stats_ = std::vector<uint32_t>(KVO3A_STATS_WORDS);
  AwbCtrlResult_t result_{};
};

TEST_F(AwbClosedLoop, TheIspsGainsConvergeLockAndConvergeAgainAfterAnIlluminantChange) {
  const driver_test::Driver imx623 = {"IMX623",
                                      &imx623::kFacts,
                                      SOC_I2C_SENSOR_IMX623,
                                      IMX623_IsiCreateIss,
                                      IMX623_IsiReleaseIss,
                                      IMX623_IsiReadRegIss,
                                      IMX623_IsiWriteRegIss,
                                      IMX623_IsiWriteRegGroupIss,
                                      imx623_sensor_framecount};
  board_with(imx623);
  const int sensor = devices_.sensor[0];
  aaatest::AwbStore store(kIlluminants);
  rtosRunAsTask([&] {
    IsiSensor_t table{};
    IsiSensorHandle_t h = nullptr;
    streaming(imx623, IMX623_IsiGetSensorIss, &table, &h);
    if (HasFatalFailure()) return;
    IsiSensorIspStatus_t status{};
    ASSERT_EQ(IsiGetIspStatusIss(h, &status), RET_SUCCESS);
    EXPECT_EQ(status.useAWBMode, ISI_USE_ISP_WB_GAIN);
    IsiSensorAeBaseInfo_t info{};
    ASSERT_EQ(IsiGetAeBaseInfoIss(h, &info), RET_SUCCESS);
    // The flat grey at luma 16 with a quarter of the sensor's most: within the AE's reach.
    const double most = double{info.intTimeRange[0].max} * info.aGainRange[0].max * info.dGainRange[0].max;
    ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor, static_cast<float>(16 * 0.25 * most / 50)), 0);
    ASSERT_EQ(soc_isp_scene_illuminant(kIsp, kKelvin[0]), 0);
    // A start exposure in effect before the controllers run: the shortest time at unity gain.
    float times[4] = {info.intTimeRange[0].min, info.intTimeRange[0].min, info.intTimeRange[0].min,
                            info.intTimeRange[0].min};
    float ones[4] = {1, 1, 1, 1};
    ASSERT_EQ(IsiSetIntTimeIss(h, times), RET_SUCCESS);
    ASSERT_EQ(IsiSetAGainIss(h, ones), RET_SUCCESS);
    ASSERT_EQ(IsiSetDGainIss(h, ones), RET_SUCCESS);
    for (int n = 0; n < 4; ++n) {
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    }

    AeCtrlConfig_t aeConfig{};
    aeConfig.index = 23;
    aeConfig.pAeiLib = &Kvo3aAeLib;
    aeConfig.hLumic = isp_;
    aeConfig.hSensor = h;
    ASSERT_EQ(AeCtrlRegister(&aeConfig), RET_SUCCESS);
    AwbCtrlConfig_t awbConfig{};
    awbConfig.index = 23;
    awbConfig.pAwbiLib = &Kvo3aAwbLib;
    awbConfig.hLumic = isp_;
    awbConfig.hSensor = h;
    ASSERT_EQ(AwbCtrlRegister(&awbConfig), RET_SUCCESS);
    AeCtrlContext_t *ae = aeConfig.hAeCtrl;
    AwbCtrlContext_t *awb = awbConfig.hAwbCtrl;
    // The engine's AWB configuration sequence: calibration of the output size, then settings.
    const AwbCtrlResolution_t size = {1920, 1080};
    AwbCtrlCalibData_t calib{};
    ASSERT_EQ(AwbCtrlGetCalibData(awb, store.h, &size, &calib), RET_SUCCESS);
    ASSERT_EQ(calib.illuminationNum, 3u);
    ASSERT_EQ(AwbCtrlSetCalibData(awb, &calib), RET_SUCCESS);
    CamDeviceAwbConfig_t settings{};
    ASSERT_EQ(AwbCtrlGetConfig(awb, &settings), RET_SUCCESS);
    ASSERT_EQ(AwbCtrlSetConfig(awb, &settings), RET_SUCCESS);
    ASSERT_EQ(AeCtrlStart(ae), RET_SUCCESS);
    ASSERT_EQ(AwbCtrlStart(awb), RET_SUCCESS);

    for (const unsigned k : {0u, 2u, 1u}) {
      SCOPED_TRACE(kIlluminants[k].name);
      ASSERT_EQ(soc_isp_scene_illuminant(kIsp, kKelvin[k]), 0);
      EXPECT_GT(converge(ae, awb, sensor, k, 150), 0) << "locked at the illuminant's gains";
      EXPECT_EQ(result_.gainsValid, 1);
      EXPECT_EQ(result_.weightsValid, 1);
      EXPECT_GT(result_.illuWeight[k], 0.9f) << "the scene's illuminant carries the weight";
    }
    EXPECT_EQ(AwbCtrlUnRegister(awb, 23), RET_SUCCESS);
    EXPECT_EQ(AeCtrlUnRegister(ae, 23), RET_SUCCESS);
    EXPECT_EQ(imx623.release(h), RET_SUCCESS);
  });
}

// The OX03F10 in its HDR mode asks for its gains in the ISP and in the sensor: both receive the
// same quantised gains on the frames the controller writes.
TEST_F(AwbClosedLoop, TheOx03f10TakesTheGainsInTheSensorAndTheIsp) {
  const driver_test::Driver ox03f10 = {"OX03F10",
                                       &ox03f10::kFacts,
                                       SOC_I2C_SENSOR_OX03F10,
                                       Ox03f10_IsiCreateIss,
                                       Ox03f10_IsiReleaseIss,
                                       Ox03f10_IsiReadRegIss,
                                       Ox03f10_IsiWriteRegIss,
                                       Ox03f10_IsiWriteRegGroupIss,
                                       sensor_framecount};
  board_with(ox03f10);
  const int sensor = devices_.sensor[0];
  aaatest::AwbStore store(kIlluminants);
  rtosRunAsTask([&] {
    IsiSensor_t table{};
    IsiSensorHandle_t h = nullptr;
    streaming(ox03f10, Ox03f10_IsiGetSensorIss, &table, &h);
    if (HasFatalFailure()) return;
    IsiSensorMode_t mode{};
    ASSERT_EQ(IsiGetModeIss(h, &mode), RET_SUCCESS);
    ASSERT_EQ(mode.hdrMode, ISI_SENSOR_MODE_HDR_NATIVE);
    IsiSensorIspStatus_t status{};
    ASSERT_EQ(IsiGetIspStatusIss(h, &status), RET_SUCCESS);
    EXPECT_EQ(status.useAWBMode, ISI_USE_ISP_AND_SENSOR_WB_GAIN);
    ASSERT_EQ(soc_isp_scene_exposure(kIsp, 1), 0);
    ASSERT_EQ(soc_isp_scene_illuminant(kIsp, kKelvin[0]), 0);
    AwbCtrlConfig_t cfg{};
    cfg.index = 24;
    cfg.pAwbiLib = &Kvo3aAwbLib;
    cfg.hLumic = isp_;
    cfg.hSensor = h;
    ASSERT_EQ(AwbCtrlRegister(&cfg), RET_SUCCESS);
    AwbCtrlContext_t *awb = cfg.hAwbCtrl;
    const AwbCtrlResolution_t size = {1920, 1080};
    AwbCtrlCalibData_t calib{};
    ASSERT_EQ(AwbCtrlGetCalibData(awb, store.h, &size, &calib), RET_SUCCESS);
    ASSERT_EQ(AwbCtrlSetCalibData(awb, &calib), RET_SUCCESS);
    ASSERT_EQ(AwbCtrlStart(awb), RET_SUCCESS);
    for (int n = 0; n < 3; ++n) {
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
      memcpy(stats_.data(), reinterpret_cast<const void *>(uintptr_t{blockPa_}), SOC_ISP_EXP_BLOCK_BYTES);
      ASSERT_EQ(AwbCtrlGetStatisticExpV2(awb, stats_.data()), RET_SUCCESS) << n;
    }
    ASSERT_EQ(AwbCtrlGetResult(awb, &result_), RET_SUCCESS);
    ASSERT_EQ(result_.gainsValid, 1);
    double isp[4];
    registers(isp);
    IsiSensorWb_t wb{};
    ASSERT_EQ(IsiGetWBIss(h, &wb), RET_SUCCESS);
    const float inSensor[4] = {wb.rGain, wb.grGain, wb.gbGain, wb.bGain};
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(isp[c], result_.wbGain[c] * 1024) << c;
      EXPECT_NEAR(inSensor[c], result_.wbGain[c], 0.01) << c << ": the sensor's own resolution";
    }
    EXPECT_GT(isp[3], isp[0]) << "warm light: blue raised";
    EXPECT_EQ(AwbCtrlUnRegister(awb, 24), RET_SUCCESS);
    EXPECT_EQ(ox03f10.release(h), RET_SUCCESS);
  });
}

}  // namespace
