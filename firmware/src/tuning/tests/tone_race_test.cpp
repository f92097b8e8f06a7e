// Configuration calls of tone mapping, WDR, lens shading and RGB-IR racing their per-frame
// steps on one driver (run under TSan): every frame answers 0 or 4 and WDR's block never shows
// a table other than one of the two written whole.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "alsc.h"
#include "argbir.h"
#include "gtm_harness.h"
#include "wdr_harness.h"

namespace moduletest {
namespace {

// One thread keeps replacing tables, switches and modes while this one steps the frames, all on
// the same handles. The frames carry the checks; results in the other thread are dropped, since
// its purpose is to get in the way.
TEST(ToneRace, ConfigurationCallsRacingTheFrames) {
  WdrHarness h;
  h.setUp();
  AModuleInstConfig_t cfg = {};
  cfg.hLumic = h.drv;
  ASSERT_EQ(inTask([&] { return AGtmInit(&cfg); }), RET_SUCCESS);
  // Each Init puts its handle into the same cfg.hModule, so the handle has to be copied out before
  // the next Init overwrites it.
  auto gtm = static_cast<AGtmHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return AWdr52Init(&cfg); }), RET_SUCCESS);
  auto wdr = static_cast<AWdr52Handle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return ALscInit(&cfg); }), RET_SUCCESS);
  auto lsc = static_cast<ALscHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return ARgbirInit(&cfg); }), RET_SUCCESS);
  auto rgbir = static_cast<ARgbirHandle_t>(cfg.hModule);
  GtmHarness g;
  g.configure(gtm);
  AWdr52Config_t manual = wdrManual();
  storeManual(wdr, manual);
  const float gains[2] = {1, 8};
  auto gt = std::make_unique<CamDeviceGtmAutoConfig_t>();
  gtmTable(*gt, 2, gains, 1.0f);
  // Two WDR tables whose contrast is one value at every point; the manual record has the first.
  std::unique_ptr<CamDeviceWdrAutoConfig_t> wt[2];
  for (int k = 0; k < 2; k++) {
    wt[k] = std::make_unique<CamDeviceWdrAutoConfig_t>();
    wdrTable(*wt[k], 2, gains, 1.0f);
    // The contrast is 100 throughout table 0 and 300 throughout table 1, so interpolating within
    // one table gives that same number at any gain. Another value at the block can then only come
    // from a mix of the two.
    for (auto &row : wt[k]->contrast)
      for (auto &v : row) v = static_cast<int16_t>(100 + 200 * k);
  }
  CamDeviceLscAutoConfig_t lt = {};
  lt.autoLevel = 2, lt.gains[0] = 1, lt.gains[1] = 8, lt.strength[0] = lt.strength[1] = 1;
  lt.interMode = CAMDEV_LSC_GAIN_INTER;
  // Success is zero, so the combined value equals RET_SUCCESS only if each call succeeded.
  ASSERT_EQ(inTask([&] {
              return AGtmSetMode(gtm, MANUAL_MODE) | AWdr52SetMode(wdr, MANUAL_MODE) |
                     AGtmSetAutoParamTable(gtm, gt.get()) | AWdrv52SetAutoConfig(wdr, wt[0].get()) |
                     ALscSetAutoConfigure(lsc, &lt) | AGtmEnable(gtm) | AWdr52Enable(wdr) | ALscEnable(lsc, nullptr) |
                     AGtmSetMode(gtm, AUTO_MODE) | AWdr52SetMode(wdr, AUTO_MODE) | ALscSetMode(lsc, AUTO_MODE);
            }),
            RET_SUCCESS);
  std::atomic<bool> stop{false};
  std::thread config([&] {
    // Ends after 100 rounds or as soon as the frame loop is done, whichever comes first.
    for (int i = 0; i < 100 && !stop; i++)
      inTask([&] {
        AGtmSetAutoParamTable(gtm, gt.get());
        (i & 1 ? AGtmBwCorEnable : AGtmBwCorDisable)(gtm);
        // Even rounds install the table with 100, odd rounds the one with 300.
        AWdrv52SetAutoConfig(wdr, wt[i & 1].get());
        (i & 1 ? AWdrv52HaloColorFadingEnable : AWdrv52HaloColorFadingDisable)(wdr);
        if (i % 5 == 0) {
          AWdr52SetMode(wdr, MANUAL_MODE);  // the manual write-out against the frames
          AWdr52SetMode(wdr, AUTO_MODE);
        }
        ALscSetAutoConfigure(lsc, &lt);
        ALscSetMode(lsc, AUTO_MODE);
        ARgbirConfig_t rc = {0x100000, 0x20000, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {}, {}, 12};
        ARgbirSetConfigure(rgbir, &rc);
        return ARgbirSetMode(rgbir, MANUAL_MODE);
      });
  });
  const float weights[ALSC_AWB_WEIGHTS] = {1};
  for (int f = 0; f < 100; f++) {
    // Runs through 1 to 7 and starts again, so two frames in a row never have the same gain and
    // are not skipped as unchanged. The values stay within the tables' gains of 1 to 8.
    const float gain = 1.0f + (f % 7);
    // Tone mapping fills this pair and WDR takes it in the same frame; it starts again as not
    // valid for each one.
    float edr = 0;
    uint32_t valid = 0;
    const RESULT a = inTask([&] { return AGtmProcessFrame(gtm, &edr, &valid, gain); });
    const RESULT b = inTask([&] { return AWdr52ProcessFrame(wdr, &edr, &valid, gain); });
    const RESULT c = inTask([&] { return ALscProcessFrame(lsc, weights, 1, gain); });
    ASSERT_TRUE(a == RET_SUCCESS || a == RET_CANCELED) << f << " " << a;
    ASSERT_TRUE(b == RET_SUCCESS || b == RET_CANCELED) << f << " " << b;
    ASSERT_TRUE(c == RET_SUCCESS || c == RET_CANCELED || c == RET_INVALID_PARM) << f << " " << c;  // no store: 13
    int16_t contrast = 0;
    ASSERT_EQ(inTask([&] { return LumicIspWdr5GetContrast(h.drv, &contrast); }), RET_SUCCESS);
    ASSERT_TRUE(contrast == 100 || contrast == 300) << contrast;
  }
  stop = true;
  // The other thread has to be finished before the modules are released, or it would go on using
  // freed handles.
  config.join();
  EXPECT_EQ(inTask([&] {
              return AGtmDisable(gtm) | AGtmDeinit(gtm) | AWdr52Disable(wdr) | AWdr52Deinit(wdr) | ALscDisable(lsc) |
                     ALscDeinit(lsc) | ARgbirRelease(rgbir);
            }),
            RET_SUCCESS);
  h.tearDown();
}

}  // namespace
}  // namespace moduletest
