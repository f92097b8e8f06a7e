// The scene's dynamic range handed from tone mapping to wide dynamic range on model frames:
// the ISP model counts the scene's luma into the tone-mapping histogram, the tone-mapping
// step measures the EDR from it and the WDR step, called with the same two values as the
// engine does, moves along its EDR axis. Base is the test's own fixture: the ISP model alone,
// or the camera model (a sensor on the bus whose applied exposure the scene is seen through),
// which hooks its sensor into every frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gtm_harness.h"
#include "soc_isp_scene.h"
#include "wdr_harness.h"

namespace moduletest {

template <class Base>
class HandoverOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    h_.setUp();
    attachCamera();  // after the driver's ISP reset, which ends a scene's following
    if (testing::Test::HasFatalFailure()) return;
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.drv;
    ASSERT_EQ(inTask([&] { return AGtmInit(&cfg); }), RET_SUCCESS);
    gtm_ = static_cast<AGtmHandle_t>(cfg.hModule);
    cfg.hModule = nullptr;
    ASSERT_EQ(inTask([&] { return AWdr52Init(&cfg); }), RET_SUCCESS);
    wdr_ = static_cast<AWdr52Handle_t>(cfg.hModule);
    // The output picture the histogram covers, then the ISP on: the statistics follow the scene.
    drvtest::poke(0x059c, 1920);
    drvtest::poke(0x05a0, 1080);
    GtmHarness g;
    g.configure(gtm_);
    storeManual(wdr_, wdrManual());
    auto gt = std::make_unique<CamDeviceGtmAutoConfig_t>();
    const float gains[2] = {1, 8};
    gtmTable(*gt, 2, gains, 1.0f);
    gt->edrLevel = 1;
    auto wt = std::make_unique<CamDeviceWdrAutoConfig_t>();
    wdrTable(*wt, 2, gains, 1.0f);
    // Contrast 100 for a dark scene up to 300 for a wide one: -87 dB (one luma level of the
    // dark patch) selects the first level, the mixed scene's -42 dB blends towards the second.
    wt->edrLevel = 2;
    wt->edr[0] = -25, wt->edr[1] = -20;
    for (int g = 0; g < 20; g++) wt->contrast[0][g] = 100, wt->contrast[1][g] = 300;
    ASSERT_EQ(inTask([&] {
                return AGtmSetMode(gtm_, MANUAL_MODE) | AWdr52SetMode(wdr_, MANUAL_MODE) | AGtmSetAutoParamTable(gtm_, gt.get()) |
                       AWdrv52SetAutoConfig(wdr_, wt.get()) | AGtmEnable(gtm_) | AWdr52Enable(wdr_) |
                       AGtmSetMode(gtm_, AUTO_MODE) | AWdr52SetMode(wdr_, AUTO_MODE);
              }),
              RET_SUCCESS);
    drvtest::poke(SOC_ISP_CTRL, drvtest::peek(SOC_ISP_CTRL) | SOC_ISP_CTRL_ENABLE);
  }
  void TearDown() override {
    if (gtm_ || wdr_) {
      inTask([&] { return AGtmDisable(gtm_) | AWdr52Disable(wdr_); });
      EXPECT_EQ(inTask([&] { return AGtmDeinit(gtm_) | AWdr52Deinit(wdr_); }), RET_SUCCESS);
    }
    h_.tearDown();
    soc_isp_reset();
    releaseCamera();
    Base::TearDown();
  }
  // The camera model's part: its sensor set up, its frame before every ISP frame, released.
  virtual void attachCamera() {}
  virtual void sensorFrame() {}
  virtual void releaseCamera() {}
  // One model frame, then the engine's two steps with the values zeroed first.
  struct Step {
    RESULT gtm, wdr;
    float edr;
    uint32_t valid;
  };
  Step frame(float gain = 2.0f) {
    sensorFrame();
    EXPECT_EQ(soc_isp_frame(kIsp, 1), 0);
    Step s = {};
    s.gtm = inTask([&] { return AGtmProcessFrame(gtm_, &s.edr, &s.valid, gain); });
    s.wdr = inTask([&] { return AWdr52ProcessFrame(wdr_, &s.edr, &s.valid, gain); });
    return s;
  }
  int16_t contrast() {
    int16_t c = 0;
    EXPECT_EQ(inTask([&] { return LumicIspWdr5GetContrast(h_.drv, &c); }), RET_SUCCESS);
    return c;
  }
  static SocScene scene(std::vector<float> radiances) {
    SocScene s = {};
    s.width = 1920, s.height = 1080, s.kelvin = 6500, s.exposure = 1;
    s.cols = static_cast<uint32_t>(radiances.size()), s.rows = 1;
    for (uint32_t i = 0; i < s.cols; i++) s.patch[0][i] = {radiances[i], 1, 1, 1};
    return s;
  }
  // A dark scene, then half of it bright: GTM measures a rising EDR from the model's
  // statistics, WDR's contrast climbs towards its second EDR level; an unchanged gain, EDR
  // and flag then make WDR skip and write nothing.
  void risingDynamicRange() {
    SocScene dark = scene({0.005f});
    ASSERT_EQ(soc_isp_scene_set(kIsp, &dark), 0);
    std::vector<float> edrs;
    for (int f = 0; f < 3; f++) {
      const Step s = frame();
      ASSERT_EQ(s.gtm, RET_SUCCESS);
      ASSERT_EQ(s.valid, 1u);
      ASSERT_TRUE(f == 0 ? s.wdr == RET_SUCCESS : s.wdr == RET_SUCCESS || s.wdr == RET_CANCELED) << f << " " << s.wdr;
      edrs.push_back(s.edr);
    }
    EXPECT_EQ(contrast(), 100);
    const float darkEdr = edrs.back();
    EXPECT_LT(darkEdr, -80);
    // Half the picture dark, half bright: the upper level climbs, the lower stays.
    SocScene mixed = scene({0.005f, 0.005f, 1.0f, 1.0f});
    ASSERT_EQ(soc_isp_scene_set(kIsp, &mixed), 0);
    int last = contrast();
    for (int f = 0; f < 30; f++) {
      const Step s = frame();
      ASSERT_EQ(s.gtm, RET_SUCCESS);
      ASSERT_EQ(s.valid, 1u);
      ASSERT_EQ(s.wdr, RET_SUCCESS) << f;  // the smoothed EDR moves every frame
      EXPECT_GT(s.edr, edrs.back()) << f;
      edrs.push_back(s.edr);
      EXPECT_GE(contrast(), last) << f;
      last = contrast();
    }
    EXPECT_GT(edrs.back(), darkEdr + 40);
    EXPECT_GT(contrast(), 200);
    // An unchanged gain, EDR and flag: WDR skips and writes nothing.
    float edr = edrs.back();
    uint32_t valid = 1;
    h_.clearWrites();
    EXPECT_EQ(inTask([&] { return AWdr52ProcessFrame(wdr_, &edr, &valid, 2.0f); }), RET_CANCELED);
    EXPECT_EQ(h_.writes(), 0u);
  }
  WdrHarness h_;
  AGtmHandle_t gtm_ = nullptr;
  AWdr52Handle_t wdr_ = nullptr;
};

}  // namespace moduletest
