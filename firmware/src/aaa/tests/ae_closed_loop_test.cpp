// The AE controller in closed loop on the models: the IMX623 driver on its sensor model, the
// ISP model's scene seen through the exposure the sensor applied and through the ISP model's
// digital gain (set by the ISP driver, or by a stand-in a frame later), the exposure statistics
// from the ISP model's DMA block; the test plays the camera engine (statistics in, result out,
// every frame).
#include <math.h>
#include <string.h>

#include <tuple>
#include <vector>

#include "ae_ctrl.h"
#include "ae_isp_model.h"
#include "driver_fixture.h"
#include "imx623.h"
#include "isp_loop.h"
#include "lumic_drv_api.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"

namespace {

const ::testing::Environment *const kModels = link_test::register_models(6);

constexpr unsigned kIsp = aaatest::kModelIsp;

void wr(uint32_t off, uint32_t v) { aaatest::ispWrite(off, v); }
uint32_t rd(uint32_t off) { return aaatest::ispRead(off); }

class AeClosedLoop : public driver_test::Drivers {
 protected:
  void SetUp() override {
    driver_test::Drivers::SetUp();
    ASSERT_EQ(soc_isp_attach(), 0);
    soc_isp_reset();
    openIspDriver();
    const SocMemRegion *shm = soc_memory_region(SOC_MEM_SHM);
    blockPa_ = shm->pa + shm->size - 0x8000;  // clear of the cores' shared records
    ASSERT_EQ(rd(0x400) & 1u << 19, 1u << 19) << "the driver's digital gain on";
    wr(0x400, rd(0x400) | 1);  // the ISP on
    aaatest::sendLoopStatistics(kIsp, blockPa_);
    aaatest::gModelIspGain = aaatest::ModelIspGain{};
    AeCtrlSetIspOps(&aaatest::kModelIspOps);
  }
  // The ISP driver on the model's ISP (still off, so every write lands at once), its digital
  // gain enabled at 1 and its exposure-measurement window the whole frame.
  void openIspDriver() { isp_ = aaatest::openLoopIspDriver(kIsp, false); }
  void TearDown() override {
    if (isp_) rtosRunAsTask([&] { EXPECT_EQ(LumicDriverRelease(&isp_), RET_SUCCESS); });
    AeCtrlSetIspOps(nullptr);
    soc_isp_reset();
    driver_test::Drivers::TearDown();
  }
  // The mean green of the frame on the 8-bit scale.
  static double meanLuma(const uint32_t *words) {
    double sum = 0;
    for (unsigned b = 0; b < 1024; ++b) sum += (static_cast<double>(words[4 * b + 1]) + words[4 * b + 2]) / 2;
    return sum / 1024 / 65536;
  }
  // One frame: the sensor's, the ISP's with its statistics, then the engine's AE step. On a
  // library frame the controller tells the library the exposure the sensor model applied to
  // the measured frame (the ISP's gain too where it is written a frame later, as planned); the
  // sensor's gain may lie below the one asked by what its codes truncate (gainSlack_). `check`
  // false: a mode whose exposure the model does not decode.
  void frame(AeCtrlContext_t *c, int sensor, double *luma, bool ispPlanned, bool check = true) {
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    aaatest::gModelIspGain.advance();
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    memcpy(stats_.data(), reinterpret_cast<const void *>(uintptr_t{blockPa_}), SOC_ISP_EXP_BLOCK_BYTES);
    *luma = meanLuma(stats_.data());
    SocI2cSensorExposure applied = {};
    ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &applied), 0);
    const double ispGain = (rd(0x4F0) & 0xFFFF) / 256.0;
    const bool libraryFrame = c->state != AE_CTRL_STATE_STARTED && c->frameCounter == c->cycleLength;
    ASSERT_EQ(AeCtrlGetStatisticExpV2(c, stats_.data()), RET_SUCCESS);
    if (libraryFrame && check) {
      EXPECT_NEAR(c->input.frameIntTime, applied.int_time_s[0], 1e-6) << "frame " << frameNo_;
      const double gain = double{applied.again[0]} * applied.dgain[0];
      EXPECT_GE(c->input.frameGain, gain * (1 - 1e-5)) << "frame " << frameNo_;
      EXPECT_LE(c->input.frameGain, gain * gainSlack_ * (1 + 1e-5)) << "frame " << frameNo_;
      if (ispPlanned) {
        EXPECT_NEAR(c->input.frameIspGain, ispGain, 1.0 / 256) << "frame " << frameNo_;
      }
      ++libraryFrames_;
    }
    ++frameNo_;
    AeCtrlResult_t r{};
    ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
  }
  // Frames until the controller locks with the luma at its set point: the count, or -1.
  // Every write of one library result lands on one frame: frames on which the applied time,
  // sensor gain or ISP gain change lie a whole cycle apart. Through the driver the ISP gain
  // is written at once and the model's next frame has it, a frame before the controller plans
  // it: there the sensor's frames and the ISP's are each a whole cycle apart.
  int converge(AeCtrlContext_t *c, int sensor, int limit, bool ispApart = false) {
    SocI2cSensorExposure before = {};
    uint32_t dgBefore = rd(0x4F0);
    int lastChange[2] = {-100, -100};  // the sensor's, the ISP's
    for (int n = 0; n < limit; ++n) {
      double luma = 0;
      frame(c, sensor, &luma, !ispApart);
      if (::testing::Test::HasFatalFailure()) return -1;
      SocI2cSensorExposure now = {};
      EXPECT_EQ(soc_i2c_sensor_exposure(sensor, &now), 0);
      const bool sensorChanged = now.int_time_s[0] != before.int_time_s[0] || now.again[0] != before.again[0] ||
                                 now.dgain[0] != before.dgain[0];
      const bool ispChanged = rd(0x4F0) != dgBefore;
      const bool changed[2] = {sensorChanged || (ispChanged && !ispApart), ispChanged && ispApart};
      for (unsigned k = 0; k < 2; ++k) {
        if (!changed[k] || n == 0) continue;
        EXPECT_GT(n - lastChange[k], int{c->cycleLength}) << "frame " << n << ": a result landed over two frames";
        lastChange[k] = n;
      }
      before = now;
      dgBefore = rd(0x4F0);
      if (c->state == AE_CTRL_STATE_LOCKED && std::fabs(luma - 50) / 50 * 100 < 20) return n + 1;
    }
    return -1;
  }
  uint32_t blockPa_ = 0;
  double gainSlack_ = 1;
  int frameNo_ = 0;
  unsigned libraryFrames_ = 0;
  LumicDrvHandle_t isp_ = nullptr;
  std::vector<uint32_t> stats_ = std::vector<uint32_t>(KVO3A_STATS_WORDS);
};

struct LoopDriver {
  driver_test::Driver driver;
  RESULT (*getSensor)(IsiSensor_t *);
  bool customSplit;  // the sensor splits the exposure over its four entries itself
  double need;       // the set point's exposure, in the sensor's most
  double gainSlack;  // the asked sensor gain over the applied one, at most
};
void PrintTo(const LoopDriver &d, std::ostream *os) { *os << d.driver.name; }

const LoopDriver kDrivers[] = {
    {{"IMX623", &imx623::kFacts, SOC_I2C_SENSOR_IMX623, IMX623_IsiCreateIss, IMX623_IsiReleaseIss, IMX623_IsiReadRegIss,
      IMX623_IsiWriteRegIss, IMX623_IsiWriteRegGroupIss, imx623_sensor_framecount},
     // Analog and digital gain codes each truncate to 0.1 dB.
     IMX623_IsiGetSensorIss, false, 1.6, 1.0233},
    {{"OX03F10", &ox03f10::kFacts, SOC_I2C_SENSOR_OX03F10, Ox03f10_IsiCreateIss, Ox03f10_IsiReleaseIss,
      Ox03f10_IsiReadRegIss, Ox03f10_IsiWriteRegIss, Ox03f10_IsiWriteRegGroupIss, sensor_framecount},
     // Its own split gives the ISP no gain: the set point lies within the sensor's reach.
     Ox03f10_IsiGetSensorIss, true, 0.8, 1},
};

// The controller's ISP digital-gain calls: the ISP driver's own on the model, or a stand-in that
// writes the model's registers a frame later, as the controller plans the gain's delay.
enum class IspGain { Driver, OneFrameLater };

class AeClosedLoopOn : public AeClosedLoop, public ::testing::WithParamInterface<std::tuple<LoopDriver, IspGain>> {};

TEST_P(AeClosedLoopOn, ConvergesFromADarkAndABrightStartAndAfterASceneStep) {
  const LoopDriver &d = std::get<0>(GetParam());
  const bool viaDriver = std::get<1>(GetParam()) == IspGain::Driver;
  board_with(d.driver);
  const int sensor = devices_.sensor[0];
  ASSERT_NE(isp_, nullptr);
  if (viaDriver) AeCtrlSetIspOps(nullptr);
  gainSlack_ = d.gainSlack;
  rtosRunAsTask([&] {
    IsiSensor_t table{};
    IsiSensorHandle_t h = nullptr;
    streaming(d.driver, d.getSensor, &table, &h);
    if (HasFatalFailure()) return;
    IsiSensorAeBaseInfo_t info{};
    ASSERT_EQ(IsiGetAeBaseInfoIss(h, &info), RET_SUCCESS);
    // The scene's flat grey is luma 16 at an applied exposure (time x gains) of the reference.
    // The set point 50 then needs `need` times the sensor's most (above 1 the ISP's digital
    // gain makes it up), and a scene four times brighter a quarter of that.
    const double most = double{info.intTimeRange[0].max} * info.aGainRange[0].max * info.dGainRange[0].max;
    const float reference = static_cast<float>(16 * d.need * most / 50);
    ASSERT_EQ(soc_isp_scene_follow_sensor(kIsp, sensor, reference), 0);
    struct Start {
      const char *name;
      float time, gain;  // the sensor's exposure at the start
      float scene, step;  // the scene's brightness, and the step after the first lock
    };
    const Start starts[] = {{"dark", info.intTimeRange[0].min, info.aGainRange[0].min, 1, 4},
                            {"bright", info.intTimeRange[0].max, info.aGainRange[0].max, 4, 0.25f}};
    for (const Start &s : starts) {
      SCOPED_TRACE(s.name);
      float times[4] = {s.time, s.time, s.time, s.time}, gains[4] = {s.gain, s.gain, s.gain, s.gain};
      float ones[4] = {1, 1, 1, 1};
      ASSERT_EQ(IsiSetIntTimeIss(h, times), RET_SUCCESS);
      ASSERT_EQ(IsiSetAGainIss(h, gains), RET_SUCCESS);
      ASSERT_EQ(IsiSetDGainIss(h, ones), RET_SUCCESS);
      const LumicIspDgConfig_t unity = {256, 256, 256, 256};
      ASSERT_EQ(LumicIspDgSetConfig(isp_, &unity), RET_SUCCESS);
      ASSERT_EQ(soc_isp_scene_exposure(kIsp, s.scene), 0);
      for (int n = 0; n < 4; ++n) {  // the start exposure in effect
        ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
        ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
      }
      AeCtrlConfig_t config{};
      config.index = 21;
      config.pAeiLib = &Kvo3aAeLib;
      config.hLumic = isp_;
      config.hSensor = h;
      ASSERT_EQ(AeCtrlRegister(&config), RET_SUCCESS);
      AeCtrlContext_t *c = config.hAeCtrl;
      if (d.customSplit) {
        AeCtrlSettings_t settings{};
        ASSERT_EQ(AeCtrlGetConfig(c, &settings), RET_SUCCESS);
        settings.expDecomposeCustom = BOOL_TRUE;
        settings.minExpForExlight = 1;
        settings.maxExpForExlight = 2;
        ASSERT_EQ(AeCtrlSetConfig(c, &settings), RET_SUCCESS);
      }
      ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
      EXPECT_GT(converge(c, sensor, 100, viaDriver), 0) << "locked at the set point within 100 frames";
      // The dull scene needs more than the sensor gives: the ISP's digital gain makes it up.
      const uint32_t dg = rd(0x4F0) & 0xFFFF;
      EXPECT_EQ(dg > 256, d.need > 1 && s.scene == 1) << dg;
      ASSERT_EQ(soc_isp_scene_exposure(kIsp, s.scene * s.step), 0);
      EXPECT_GT(converge(c, sensor, 100, viaDriver), 0) << "and again after the scene step";
      EXPECT_GT(libraryFrames_, 2u);
      EXPECT_EQ((rd(0x4F0) & 0xFFFF) > 256, d.need > 1 && s.scene * s.step == 1);
      EXPECT_EQ(AeCtrlUnRegister(c, 21), RET_SUCCESS);
    }
    EXPECT_EQ(d.driver.release(h), RET_SUCCESS);
  });
}

INSTANTIATE_TEST_SUITE_P(Drivers, AeClosedLoopOn,
                         ::testing::Combine(::testing::ValuesIn(kDrivers),
                                            ::testing::Values(IspGain::Driver, IspGain::OneFrameLater)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).driver.name) +
                                  (std::get<1>(info.param) == IspGain::Driver ? "_IspDriver" : "_OneFrameLater");
                         });


// The OX05B1S opened for its infrared frames (mode 2): what the controller writes, frame by
// frame, recorded at the sensor interface on the way to the driver.
struct Recorded {
  int frame = 0;
  std::vector<std::pair<int, char>> writes;  // frame, 't' 'a' 'd' or 'i' (IR light)
  IsiSensor_t driver{};                       // the driver's own slots
} gRec;

RESULT recTime(IsiSensorHandle_t h, float *v) {
  gRec.writes.emplace_back(gRec.frame, 't');
  return gRec.driver.pIsiSetIntTimeIss(h, v);
}
RESULT recAGain(IsiSensorHandle_t h, float *v) {
  gRec.writes.emplace_back(gRec.frame, 'a');
  return gRec.driver.pIsiSetAGainIss(h, v);
}
RESULT recDGain(IsiSensorHandle_t h, float *v) {
  gRec.writes.emplace_back(gRec.frame, 'd');
  return gRec.driver.pIsiSetDGainIss(h, v);
}
RESULT recIr(IsiSensorHandle_t h, const IsiInfraredLightExpParam_t *ir) {
  gRec.writes.emplace_back(gRec.frame, 'i');
  return gRec.driver.pIsiSetIRLightExpIss(h, ir);
}

TEST_F(AeClosedLoop, TheIrLightCycleOnTheOx05b1sInfraredMode) {
  SocI2cBoardConfig b = board(SOC_I2C_BOARD_MAX96716);
  b.sensor_addr = 0x20 >> 1;
  b.sensor_model = SOC_I2C_SENSOR_OX05B1S + 1;
  build(b);
  const int sensor = devices_.sensor[0];
  gRec = Recorded{};
  rtosRunAsTask([&] {
    ASSERT_EQ(Ox05b1s_IsiGetSensorIss(&gRec.driver), RET_SUCCESS);
    IsiSensor_t table = gRec.driver;
    table.pIsiSetIntTimeIss = recTime;
    table.pIsiSetAGainIss = recAGain;
    table.pIsiSetDGainIss = recDGain;
    table.pIsiSetIRLightExpIss = recIr;
    IsiSensorInstanceConfig_t ic = config(0);
    ic.pSensor = &table;
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(Ox05b1s_IsiCreateIss(&ic, &h), RET_SUCCESS);
    ASSERT_EQ(IsiCheckConnectionIss(h), RET_SUCCESS);
    ASSERT_EQ(IsiOpenIss(h, 2), RET_SUCCESS);
    ASSERT_EQ(IsiSetStreamingIss(h, 1), RET_SUCCESS);
    IsiSensorAeBaseInfo_t info{};
    ASSERT_EQ(IsiGetAeBaseInfoIss(h, &info), RET_SUCCESS);
    // A start exposure in effect before the controller runs.
    gRec.frame = -1;
    float t[4] = {info.intTimeRange[4].min * 4, 0, 0, 0}, g[4] = {1, 1, 1, 1};
    ASSERT_EQ(IsiSetIntTimeIss(h, t), RET_SUCCESS);
    ASSERT_EQ(IsiSetAGainIss(h, g), RET_SUCCESS);
    ASSERT_EQ(IsiSetDGainIss(h, g), RET_SUCCESS);
    const IsiInfraredLightExpParam_t narrow = {1, 4, {}};  // the light has room to grow
    ASSERT_EQ(IsiSetInfraredLightExpParamIss(h, &narrow), RET_SUCCESS);
    for (int n = 0; n < 4; ++n) ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    gRec.writes.clear();
    AeCtrlConfig_t config{};
    config.index = 22;
    config.pAeiLib = &Kvo3aAeLib;
    config.hLumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
    config.hSensor = h;
    ASSERT_EQ(AeCtrlRegister(&config), RET_SUCCESS);
    AeCtrlContext_t *c = config.hAeCtrl;
    AeCtrlSettings_t settings{};
    ASSERT_EQ(AeCtrlGetConfig(c, &settings), RET_SUCCESS);
    settings.exLightEnable = BOOL_TRUE;
    settings.minExpForExlight = 0.0001f;
    settings.maxExpForExlight = 0.001f;
    ASSERT_EQ(AeCtrlSetConfig(c, &settings), RET_SUCCESS);
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    std::vector<int> irWrites;
    bool resumed = false;
    for (int n = 0; n < 30; ++n) {
      gRec.frame = n;
      const size_t before = gRec.writes.size();
      double luma = 0;
      frame(c, sensor, &luma, true, false);  // the infrared frames' exposure waits in its group
      const bool adjusting = c->irLightState == 1;
      for (size_t i = before; i < gRec.writes.size(); ++i) {
        if (gRec.writes[i].second == 'i') {
          irWrites.push_back(n);
        } else {
          EXPECT_FALSE(adjusting) << "frame " << n << ": no exposure write while the light is adjusted";
          resumed = true;
        }
      }
    }
    EXPECT_EQ(c->delay[3], 2);
    ASSERT_GE(irWrites.size(), 2u);
    for (size_t i = 1; i < irWrites.size(); ++i) EXPECT_EQ(irWrites[i] - irWrites[i - 1], 3) << "every delay + 1 frames";
    EXPECT_TRUE(resumed) << "held at its strongest, the exposure moves again";
    IsiInfraredLightExpParam_t ir{};
    ASSERT_EQ(IsiGetInfraredLightExpParamIss(h, &ir), RET_SUCCESS);
    EXPECT_EQ(ir.irLightOn, 1u);
    EXPECT_EQ(AeCtrlUnRegister(c, 22), RET_SUCCESS);
    EXPECT_EQ(IsiCloseIss(h), RET_SUCCESS);
    EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
  });
}

}  // namespace
