// Auto exposure and auto white balance through the camera device's calls on the real engine in
// closed loop on the camera model: the engine started on the IMX623 driver streaming on its
// sensor model behind a board, the ISP model's grey scene under a settable illuminant seen
// through the sensor's applied exposure, and a calibration store with AWB data. The device
// calls reach the engine through the device context's engine handle, as after connect. Also
// what needs a sensor or the calibration store: the exposure table, the Resets and the AWB
// records.
#include <math.h>
#include <string.h>

#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "awb_store.h"
#include "cam_device_ctx.h"
#include "cam_device_module_api.h"
#include "module_random.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "cam_engine_module_api.h"
#include "camera_model_fixture.h"
#include "engine_fixture.h"
#include "imx623.h"
#include "sensor_drv/tests/driver_fixture.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"

namespace {

using camdevtest::anyOf;
using camdevtest::fill;
using camdevtest::pick;
using camdevtest::sameBytes;

using camera_model::illuminant;
using camera_model::kIlluminants;
using camera_model::kImx623;
using camera_model::kIsp;
using camera_model::kHeight;
using camera_model::kWidth;

// Counts the chain's ends, its last step: one per frame the engine ran. Its end, not its AWB
// step: after AWB the chain reads the AE result again, which moves the controller.
struct Steps {
  std::mutex m;
  size_t ends = 0;
  static void step(const char *name, RESULT, const CamEngineChainView_t *, void *user) {
    auto *me = static_cast<Steps *>(user);
    std::lock_guard g(me->m);
    me->ends += strcmp(name, CAM_ENGINE_CHAIN_LAST_STEP) == 0;
  }
  size_t count() {
    std::lock_guard g(m);
    return ends;
  }
};

class AutoLoop : public camera_model::Camera {
 protected:
  void unregisterLibraries() override {
    if (registered_) {
      EXPECT_EQ(KvoCamDeviceUnRegisterAwbLib(dev()), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceUnRegisterAeLib(dev()), RET_SUCCESS);
    }
  }
  CamDeviceHandle_t dev() { return device_.get(); }
  template <class F>
  RESULT call(F f) {
    return haltest::inTask(f);
  }
  // The engine created and started on the sensor with the calibration store, the device
  // context holding it, both built-in libraries registered through the device calls.
  void started(float share = 1.0f) {
    openSensor(share);
    if (HasFatalFailure()) return;
    CamEngineConfig_t cfg = engineConfig();
    ASSERT_EQ(haltest::inTask([&] { return CamEngineInit(&cfg); }), RET_SUCCESS);
    e_ = cfg.hCamEngine;
    device_->hCamEngine = e_;
    CamEngineSetChainObserver(e_, Steps::step, &steps_);
    startEngine();
    if (HasFatalFailure()) return;
    ASSERT_EQ(call([&] { return KvoCamDeviceRegisterAeLib(dev(), &Kvo3aAeLib); }), RET_SUCCESS);
    ASSERT_EQ(call([&] { return KvoCamDeviceRegisterAwbLib(dev(), &Kvo3aAwbLib); }), RET_SUCCESS);
    registered_ = true;
  }
  void stream() {
    rtosRunAsTask([&] { unityGains(); });
    startStreaming();
  }
  void frame() {
    Camera::frame([&] { return steps_.count(); });
  }

  std::unique_ptr<CamDeviceCtx_t> device_ = std::make_unique<CamDeviceCtx_t>();
  enginetest::Completions done_;
  size_t expected_ = 0;
  Steps steps_;
  bool registered_ = false;
};

// Registered, reset and enabled through the device calls, 100 frames on a scene that turns
// from a dark warm one to a brighter daylight one: every frame the results and states the
// device calls read are the engine's; AE raises the dark start's exposure and locks, then
// lowers it on the brighter scene; AWB's colour temperature follows the illuminant; disable
// stops both.
TEST_F(AutoLoop, HundredFramesOnAChangingScene) {
  ASSERT_EQ(soc_isp_scene_illuminant(kIsp, 2856), 0);
  started(1.0f);
  if (HasFatalFailure()) return;
  CamDeviceAeState_t ae = CAMDEV_AE_STATE_MAX;
  CamDeviceAwbState_t awb = CAMDEV_AWB_STATE_MAX;
  ASSERT_EQ(call([&] { return KvoCamDeviceAeReset(dev()); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbReset(dev()); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetStatus(dev(), &ae); }), RET_SUCCESS);
  EXPECT_LT(ae, CAMDEV_AE_STATE_RUNNING) << "not started";
  ASSERT_EQ(call([&] { return KvoCamDeviceAeEnable(dev()); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbEnable(dev()); }), RET_SUCCESS);
  stream();
  if (HasFatalFailure()) return;
  SocI2cSensorExposure first = {}, mid = {};
  ASSERT_EQ(soc_i2c_sensor_exposure(sensor_, &first), 0);
  int aeSettled = -1;
  uint16_t cctWarm = 0, cctDaylight = 0;
  for (int f = 0; f < 100; f++) {
    if (f == 50) {
      ASSERT_EQ(soc_isp_scene_illuminant(kIsp, 6500), 0);
      scene(0.6f);
    }
    frame();
    if (HasFatalFailure()) return;
    CamDeviceAeResult_t r = {};
    CamEngineAeResult_t er = {}, er2 = {};
    CamDeviceAwbResult_t w = {};
    uint16_t cct = 0;
    uint32_t aeState = 0, awbState = 0;
    rtosRunAsTask([&] {
      EXPECT_EQ(CamEngineAeGetResult(e_, &er), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceAeGetResult(dev(), &r), RET_SUCCESS);
      EXPECT_EQ(CamEngineAeGetResult(e_, &er2), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceAeGetStatus(dev(), &ae), RET_SUCCESS);
      EXPECT_EQ(CamEngineAeGetStatus(e_, &aeState), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceAwbGetResult(dev(), &w), RET_SUCCESS);
      EXPECT_EQ(CamEngineAwbGetResult(e_, &cct), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceAwbGetStatus(dev(), &awb), RET_SUCCESS);
      EXPECT_EQ(CamEngineAwbGetStatus(e_, &awbState), RET_SUCCESS);
    });
    // The controller halves the step to the frame's lux index on every read: with the engine's
    // reads before and after the device's, e2 = 1.5 d - 0.5 e1.
    EXPECT_EQ(r.meanluma, er.meanluma) << f;
    EXPECT_NEAR(er2.lumaIndex, 1.5f * r.lumaIndex - 0.5f * er.lumaIndex, 1e-4f * er.lumaIndex + 1e-5f) << f;
    EXPECT_EQ(uint32_t{ae}, aeState) << f;
    EXPECT_EQ(w.awbCCT, cct) << f;
    EXPECT_EQ(uint32_t{awb}, awbState) << f;
    EXPECT_GE(ae, CAMDEV_AE_STATE_RUNNING) << f;
    EXPECT_GE(awb, CAMDEV_AWB_STATE_RUNNING) << f;
    if (aeSettled < 0 && f < 50 && ae == CAMDEV_AE_STATE_LOCKED) aeSettled = f;
    if (f == 49) {
      cctWarm = w.awbCCT;
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor_, &mid), 0);
    }
    if (f == 99) cctDaylight = w.awbCCT;
  }
  SocI2cSensorExposure last = {};
  ASSERT_EQ(soc_i2c_sensor_exposure(sensor_, &last), 0);
  EXPECT_GE(aeSettled, 0) << "AE locked on the dark scene";
  const auto exposure = [](const SocI2cSensorExposure &e) { return e.int_time_s[0] * e.again[0]; };
  EXPECT_GT(exposure(mid), 1.5f * exposure(first)) << "the dark start's exposure raised";
  EXPECT_LT(exposure(last), exposure(mid)) << "lowered again on the brighter scene";
  EXPECT_GT(cctDaylight, cctWarm) << "the colour temperature followed the illuminant";
  CamDeviceAwbTemWeight_t weights = {};
  float engineWeights[10] = {};
  rtosRunAsTask([&] {
    EXPECT_EQ(KvoCamDeviceAwbGetColorTempWeight(dev(), weights), RET_SUCCESS);
    EXPECT_EQ(CamEngineAwbGetColorTempWeight(e_, engineWeights), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceAeDisable(dev()), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceAwbDisable(dev()), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceAeGetStatus(dev(), &ae), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceAwbGetStatus(dev(), &awb), RET_SUCCESS);
  });
  EXPECT_EQ(memcmp(weights, engineWeights, sizeof weights), 0);
  EXPECT_EQ(ae, CAMDEV_AE_STATE_STOPPED);
  EXPECT_EQ(awb, CAMDEV_AWB_STATE_STOPPED);
}

// Within the AWB controller's ranges; entries beyond the counts zero, as a get leaves them.
void randomAwb(std::mt19937 &g, CamDeviceAwbConfig_t &c) {
  fill(g, c.confidenceThreshold, 0.0f, 3.0f);
  c.temPreference.temptureEnbale = anyOf<bool_t>(g, 2);
  c.temPreference.preferenceD65 = pick<uint16_t>(g, 1, 511);
  c.temPreference.preferenceCwf = pick<uint16_t>(g, 1, 511);
  c.temPreference.preferenceA = pick<uint16_t>(g, 1, 511);
  for (CamDeviceAwbConfoundPosition_t *p : {&c.confoundPointCwf, &c.confoundPointTl84, &c.confoundPointD65})
    *p = {anyOf<bool_t>(g, 2), pick(g, 0.1f, 15.9f), pick(g, 0.1f, 15.9f), pick(g, 0.1f, 2.9f)};
  c.confoundPointCustomEnable = anyOf<bool_t>(g, 2);
  c.confoundPointNum = pick<uint8_t>(g, 0, 25);
  for (int i = 0; i < c.confoundPointNum; i++)
    c.confoundPointCustom[i] = {pick<uint8_t>(g, 0, 1), pick(g, 0.1f, 15.9f), pick(g, 0.1f, 15.9f),
                                pick(g, 0.1f, 2.9f), pick(g, 0.0f, 1.0f)};
  for (CamDeviceAwbLightWeightLevel_t &l : c.lightWeightLevel) {
    l.lightWeightLevelEnable = anyOf<bool_t>(g, 2);
    fill(g, l.brightnessLevel, 0.0f, 70000.0f), fill(g, l.weight, 0.0f, 1.0f);
  }
  for (CamDeviceAwbPreferenceGain_t &p : c.grayPreference) {
    p.preferenceGainEnable = anyOf<bool_t>(g, 2);
    fill(g, p.brightnessLevel, 0.0f, 70000.0f);
    fill(g, p.grayRgain, uint16_t{1}, uint16_t{511}), fill(g, p.grayBgain, uint16_t{1}, uint16_t{511});
  }
  c.performanceOptiMode = anyOf<CamDeviceAwbPerformanceOptiMode_t>(g, 3);
  c.awbEnterLockThreshold = pick(g, 0.0f, 0.2f), c.awbEnterUnlockThreshold = pick(g, 0.0f, 0.2f);
  c.awbDampingCfg = {anyOf<bool_t>(g, 2), anyOf<bool_t>(g, 2), pick(g, 0.0f, 1.0f)};
  c.awbFrameCal = anyOf<bool_t>(g, 2);
  c.nonLinearThd = pick(g, 1.0f, 255.0f);
  c.calibPointCustomEnable = anyOf<bool_t>(g, 2);
  c.calibPointNum = pick<uint8_t>(g, 0, 25);
  for (int i = 0; i < c.calibPointNum; i++)
    c.calibPoint[i] = {anyOf<bool_t>(g, 2), pick(g, 0.1f, 15.9f), pick(g, 0.1f, 15.9f), pick(g, 0.1f, 2.9f),
                       pick(g, 0.0f, 1.0f)};
}

// SetConfig then GetConfig of random AWB records gives each back byte for byte; the
// calibration data read is the engine's.
TEST_F(AutoLoop, AwbRoundTripsAndCalibrationData) {
  started();
  if (HasFatalFailure()) return;
  std::mt19937 g(120);
  auto want = std::make_unique<CamDeviceAwbConfig_t>(), got = std::make_unique<CamDeviceAwbConfig_t>();
  for (int i = 0; i < 20; i++) {
    SCOPED_TRACE("record " + std::to_string(i));
    *want = {}, *got = {};
    randomAwb(g, *want);
    ASSERT_EQ(call([&] { return KvoCamDeviceAwbSetConfig(dev(), want.get()); }), RET_SUCCESS);
    ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetConfig(dev(), got.get()); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(*want, *got));
  }
  CamDeviceAwbCalibData_t calib = {}, engine = {};
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetCalibData(dev(), &calib); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return CamEngineAwbGetCalibData(e_, &engine); }), RET_SUCCESS);
  EXPECT_TRUE(sameBytes(calib, engine));
  EXPECT_EQ(calib.kFactor, 1.0f) << "the store's AWB data";
}

// The AWB record's own conversions: the one-byte and word flags, the counted points and the
// refusals, each leaving the engine's configuration as it was.
TEST_F(AutoLoop, AwbFlagsCountsAndRefusals) {
  started();
  if (HasFatalFailure()) return;
  std::mt19937 g(121);
  auto set = std::make_unique<CamDeviceAwbConfig_t>(), got = std::make_unique<CamDeviceAwbConfig_t>();
  randomAwb(g, *set);
  set->confoundPointNum = 3;
  for (int i = 0; i < 25; i++) set->confoundPointCustom[i] = {1, 1.0f + i * 0.1f, 2.0f, 1.0f, 0.5f};
  set->confoundPointCustom[1].customPositionEnable = 0;
  set->confoundPointCwf.customPositionEnable = static_cast<bool_t>(5);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbSetConfig(dev(), set.get()); }), RET_SUCCESS);
  // The engine record: a custom flag as a 32-bit word, the points beyond the count zero.
  auto engine = std::make_unique<CamEngineAwbConfig_t>();
  ASSERT_EQ(call([&] { return CamEngineAwbGetConfig(e_, engine.get()); }), RET_SUCCESS);
  uint32_t word0 = 0, word1 = 7;
  memcpy(&word0, &engine->confoundPointCustom[0], 4);
  memcpy(&word1, &engine->confoundPointCustom[1], 4);
  EXPECT_EQ(word0, 1u);
  EXPECT_EQ(word1, 0u);
  EXPECT_EQ(engine->confoundPointNum, 3);
  EXPECT_EQ(engine->confoundPointCwf.customPositionEnable, 1);
  for (int i = 3; i < 25; i++) EXPECT_EQ(engine->confoundPointCustom[i].rg, 0.0f) << i;
  memset(got.get(), 0x3c, sizeof *got);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetConfig(dev(), got.get()); }), RET_SUCCESS);
  EXPECT_EQ(got->confoundPointCwf.customPositionEnable, BOOL_TRUE);
  EXPECT_EQ(got->confoundPointCustom[0].customPositionEnable, 1);
  EXPECT_EQ(got->confoundPointCustom[1].customPositionEnable, 0);
  EXPECT_EQ(got->confoundPointCustom[2].rg, set->confoundPointCustom[2].rg);
  EXPECT_EQ(got->confoundPointCustom[3].customPositionEnable, 0x3c) << "beyond the count: the caller's";
  // Refusals: nothing reaches the engine.
  auto before = std::make_unique<CamDeviceAwbConfig_t>(), bad = std::make_unique<CamDeviceAwbConfig_t>();
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetConfig(dev(), before.get()); }), RET_SUCCESS);
  struct Row {
    const char *what;
    uint8_t confounds, calibs;
    uint32_t perf;
    RESULT rc;
  } rows[] = {{"26 confound points", 26, 0, 0, RET_OUT_OF_RANGE},
              {"26 calibration points", 0, 26, 0, RET_OUT_OF_RANGE},
              {"performance mode 3", 0, 0, 3, RET_NOT_SUPPORT},
              {"confound count before the mode", 26, 0, 3, RET_OUT_OF_RANGE},
              {"the mode before the calibration count", 0, 26, 3, RET_NOT_SUPPORT},
              {"performance mode word of bit 31", 0, 0, 0x80000000u, RET_NOT_SUPPORT},
              {"performance mode word of all ones", 0, 0, 0xffffffffu, RET_NOT_SUPPORT}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    *bad = *set;
    bad->confoundPointNum = r.confounds, bad->calibPointNum = r.calibs;
    memcpy(&bad->performanceOptiMode, &r.perf, sizeof r.perf);  // as Linux's bytes, any number
    EXPECT_EQ(call([&] { return KvoCamDeviceAwbSetConfig(dev(), bad.get()); }), r.rc);
    *got = {};
    ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetConfig(dev(), got.get()); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(*got, *before));
  }
  // Flag words of any number become the engine's one-byte flags: 1 for all but 0.
  const auto putWord = [](bool_t &flag, uint32_t w) { memcpy(&flag, &w, sizeof w); };
  *bad = *set;
  putWord(bad->temPreference.temptureEnbale, 0x80000000u);
  putWord(bad->confoundPointTl84.customPositionEnable, 0);
  putWord(bad->confoundPointD65.customPositionEnable, 0x100u);
  putWord(bad->lightWeightLevel[3].lightWeightLevelEnable, 0xffffffffu);
  putWord(bad->grayPreference[9].preferenceGainEnable, 2);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbSetConfig(dev(), bad.get()); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return CamEngineAwbGetConfig(e_, engine.get()); }), RET_SUCCESS);
  EXPECT_EQ(engine->temptureEnbale, 1);
  EXPECT_EQ(engine->confoundPointTl84.customPositionEnable, 0);
  EXPECT_EQ(engine->confoundPointD65.customPositionEnable, 1);
  EXPECT_EQ(engine->lightWeightLevel[3].lightWeightLevelEnable, 1);
  EXPECT_EQ(engine->grayPreference[9].preferenceGainEnable, 1);
}

// The Resets, then the gets: the default tables, an empty exposure table and the fixed scene
// evaluation without flicker avoidance; AWB in its plain mode.
TEST_F(AutoLoop, ResetsGiveTheDefaults) {
  started();
  if (HasFatalFailure()) return;
  std::mt19937 g(8);
  auto k = std::make_unique<CamDeviceAwbConfig_t>();
  randomAwb(g, *k);
  const CamDeviceAwbMode_t meta = CAMDEV_AWB_METEDATA_MODE;
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbSetConfig(dev(), k.get()); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbSetMode(dev(), &meta); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbReset(dev()); }), RET_SUCCESS);
  auto d = std::make_unique<CamDeviceAwbConfig_t>();
  CamDeviceAwbMode_t mode = meta;
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetConfig(dev(), d.get()); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAwbGetMode(dev(), &mode); }), RET_SUCCESS);
  EXPECT_EQ(mode, CAMDEV_AWB_MODE);
  auto want = std::make_unique<CamDeviceAwbConfig_t>();
  CamDeviceAwbConfig_t &w = *want;
  for (float &t : w.confidenceThreshold) t = 3.0f;
  w.temPreference = {BOOL_FALSE, 256, 256, 128};
  w.confoundPointCwf = w.confoundPointTl84 = w.confoundPointD65 = {BOOL_FALSE, 1.0f, 1.0f, 2.0f};
  const float brightness[18] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.5f,
                                6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f};
  for (int i = 0; i < 10; i++) {
    memcpy(w.lightWeightLevel[i].brightnessLevel, brightness, sizeof brightness);
    memcpy(w.grayPreference[i].brightnessLevel, brightness, sizeof brightness);
    for (int e = 0; e < 18; e++) {
      w.lightWeightLevel[i].weight[e] = (i < 2 && e <= 8) ? 0.0f : 1.0f;
      w.grayPreference[i].grayRgain[e] = w.grayPreference[i].grayBgain[e] = i < 2 ? 128 : 256;
    }
  }
  w.awbEnterLockThreshold = 0.01f, w.awbEnterUnlockThreshold = 0.001f;
  w.awbDampingCfg = {BOOL_TRUE, BOOL_FALSE, 0.5f};
  w.nonLinearThd = 220.0f;
  EXPECT_TRUE(sameBytes(*d, w));

  // AE: a table of 3 rows and an adaptive 50 Hz mode first, so the Reset has something to undo.
  CamDeviceExpTable_t t = {};
  t.expTableNum = 3;
  for (int i = 0; i < 3; i++) t.expTable[i] = {1000.0f * (i + 1), 1.0f, 1.0f, 1.0f};
  const CamDeviceAeMode_t adaptive = {CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE, {CAMDEV_AE_FLICKER_PERIOD_50Hz, 0}};
  ASSERT_EQ(call([&] { return KvoCamDeviceAeSetExpTable(dev(), &t); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAeSetMode(dev(), &adaptive); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return KvoCamDeviceAeReset(dev()); }), RET_SUCCESS);
  auto ae = std::make_unique<CamDeviceAeConfig_t>();
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetConfig(dev(), ae.get()); }), RET_SUCCESS);
  auto aw = std::make_unique<CamDeviceAeConfig_t>();
  CamDeviceAeConfig_t &a = *aw;
  a.setPoint = 50.0f, a.tolerance = 20.0f, a.dampOver = 0.7f, a.dampUnder = 0.7f, a.dampUnderRatio = 0.5f;
  a.dampUnderGain = 1.0f, a.dampOverRatio = 2.0f, a.dampOverGain = 1.0f, a.motionFilter = 0.5f;
  a.motionThreshold = 0.7f, a.targetFilter = 0.5f;
  const float lr[8] = {1.0f, 0.8f, 0.6f, 0.4f, 0.4f, 0, 0, 0}, hr[8] = {1.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0, 0, 0};
  const float lg[8] = {4, 8, 16, 32, 100, 0, 0, 0};
  memcpy(a.lowlightLinearRepress, lr, sizeof lr), memcpy(a.lowlightLinearGain, lg, sizeof lg);
  memcpy(a.lowlightHdrRepress, hr, sizeof hr), memcpy(a.lowlightHdrGain, lg, sizeof lg);
  a.lowlightLinearLevel = 5, a.lowlightHdrLevel = 5, a.wdrContrastMin = 10.0f, a.wdrContrastMax = 110.0f;
  for (float &x : a.expv2WindowWeight) x = 1.0f;
  a.maxExpForExlight = 1.0f, a.minExpForExlight = 0.001f;
  a.highLightLumathr = 180.0f, a.histRatioSlope = 15.0f, a.maxHistOffset = 0.5f, a.lowLightLumathr = 20.0f;
  EXPECT_TRUE(sameBytes(*ae, a));
  CamDeviceExpTable_t table = {};
  table.expTableNum = 9;
  CamDeviceAeMode_t m = {};
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetExpTable(dev(), &table); }), RET_SUCCESS);
  EXPECT_EQ(table.expTableNum, 0);
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetMode(dev(), &m); }), RET_SUCCESS);
  EXPECT_EQ(m.semMode, CAMDEV_AE_SCENE_EVALUATION_FIX);
  EXPECT_EQ(m.antiFlickerMode.flickerPeriod, CAMDEV_AE_FLICKER_PERIOD_OFF);
}

// The exposure table: microseconds on the device side, seconds in the engine; only the counted
// rows carried; 9 rows refused with 6 and the table kept. The controller holds each row to the
// sensor's ranges, so the rows set are the ones it keeps.
TEST_F(AutoLoop, ExposureTable) {
  started();
  if (HasFatalFailure()) return;
  CamDeviceExpTable_t t = {};
  t.expTableNum = 8;
  for (int i = 0; i < 8; i++) t.expTable[i] = {10000.0f * (i + 1), 1.0f + i, 1.0f, 1.0f + 0.125f * i};
  CamEngineExpTable_t held = {};
  ASSERT_EQ(call([&] { return KvoCamDeviceAeSetExpTable(dev(), &t); }), RET_SUCCESS);
  ASSERT_EQ(call([&] { return CamEngineGetExpTable(e_, &held); }), RET_SUCCESS);
  for (int i = 0; i < 8; i++)
    t.expTable[i] = {held.expTable[i].exposureTime * 1e6f, held.expTable[i].aGain, held.expTable[i].dGain,
                     held.expTable[i].ispGain};
  t.expTable[0].exposureTime = 10000.0f;
  ASSERT_EQ(call([&] { return KvoCamDeviceAeSetExpTable(dev(), &t); }), RET_SUCCESS);
  CamEngineExpTable_t engine = {};
  ASSERT_EQ(call([&] { return CamEngineGetExpTable(e_, &engine); }), RET_SUCCESS);
  EXPECT_EQ(engine.expTableNum, 8);
  EXPECT_FLOAT_EQ(engine.expTable[0].exposureTime, 0.01f);
  for (int i = 0; i < 8; i++) {
    EXPECT_FLOAT_EQ(engine.expTable[i].exposureTime, t.expTable[i].exposureTime / 1e6f) << i;
    EXPECT_EQ(engine.expTable[i].aGain, t.expTable[i].aGain) << i;
    EXPECT_EQ(engine.expTable[i].ispGain, t.expTable[i].ispGain) << i;
  }
  CamDeviceExpTable_t got = {};
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetExpTable(dev(), &got); }), RET_SUCCESS);
  EXPECT_EQ(got.expTableNum, 8);
  for (int i = 0; i < 8; i++) {
    EXPECT_NEAR(got.expTable[i].exposureTime, t.expTable[i].exposureTime, t.expTable[i].exposureTime * 1e-6f) << i;
    EXPECT_EQ(got.expTable[i].aGain, t.expTable[i].aGain) << i;
    EXPECT_EQ(got.expTable[i].dGain, t.expTable[i].dGain) << i;
    EXPECT_EQ(got.expTable[i].ispGain, t.expTable[i].ispGain) << i;
  }
  // Two rows: the others keep the caller's values on the way back.
  CamDeviceExpTable_t two = t;
  two.expTableNum = 2;
  ASSERT_EQ(call([&] { return KvoCamDeviceAeSetExpTable(dev(), &two); }), RET_SUCCESS);
  memset(&got, 0x41, sizeof got);
  const CamDeviceEsTable_t untouched = got.expTable[2];
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetExpTable(dev(), &got); }), RET_SUCCESS);
  EXPECT_EQ(got.expTableNum, 2);
  EXPECT_TRUE(sameBytes(got.expTable[2], untouched));
  CamDeviceExpTable_t nine = t;
  nine.expTableNum = 9;
  EXPECT_EQ(call([&] { return KvoCamDeviceAeSetExpTable(dev(), &nine); }), RET_OUT_OF_RANGE);
  got = {};
  ASSERT_EQ(call([&] { return KvoCamDeviceAeGetExpTable(dev(), &got); }), RET_SUCCESS);
  EXPECT_EQ(got.expTableNum, 2);
}

}  // namespace
