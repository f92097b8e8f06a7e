// An AWB algorithm context on its own, with its two blocks owned by the test, a small
// calibration of three illuminants and scenes of grey blocks under a given illuminant.
#pragma once

#include <string.h>

#include "aaa_test_support.h"
#include "awb.h"

namespace aaatest {

// Illuminants 0 "A", 1 "F11 (TL84)", 2 "D65": their R and B gains, colour temperatures 2856,
// 5000, 6500 on the context's table.
struct Illuminant {
  const char *name;
  float r, b;
};
constexpr Illuminant kIlluminants[] = {{"A", 1.0f, 2.5f}, {"F11 (TL84)", 1.5f, 2.0f}, {"D65", 2.0f, 1.5f}};

// A configuration that takes every block with 0 <= G/B <= 10 and |G/R - G/B| <= 10 as white.
inline KvoAwbConfig_t awbConfig(uint32_t illuminants = 3) {
  KvoAwbConfig_t cfg{};
  cfg.useDamping = 1;
  KvoAwbCalibData_t &k = cfg.calib;
  k.rgProjIndoorMin = 0;
  k.rgProjMax = 10;
  k.kFactor = 1;
  k.centerLineRg = 1;
  k.centerLineBg = -1;
  k.centerLineD = 0;
  for (uint32_t i = 0; i < AWB_CURVE_POINTS; ++i) {
    k.fade1[i] = k.fade2[i] = static_cast<float>(i);
    k.fade1GainDist[i] = k.fade2GainDist[i] = 10;
    k.fade1Num[i] = k.fade2Num[i] = 16;
  }
  for (uint32_t i = 0; i < illuminants && i < AWB_ILLUMINATIONS; ++i) {
    AwbCtrlIllumination_t &ill = k.illumination[i];
    const Illuminant &src = kIlluminants[i % 3];
    strncpy(ill.name, src.name, sizeof ill.name - 1);
    ill.manualWb[0] = src.r;
    ill.manualWb[1] = ill.manualWb[2] = 1;
    ill.manualWb[3] = src.b;
    for (int j = 0; j < 9; ++j) ill.manualCcMatrix[j] = static_cast<float>(i + 1) * (j % 4 == 0 ? 1.0f : 0.1f);
    for (int j = 0; j < 3; ++j) ill.manualCcOffset[j] = static_cast<float>(10 * i + j);
  }
  k.illuminationNum = illuminants;
  k.fIIRDampCoefAdd = 0.05f;
  k.fIIRDampCoefSub = 0.2f;
  k.fIIRDampFilterThreshold = 0.1f;
  k.fIIRDampingCoefMin = 0.1f;
  k.fIIRDampingCoefMax = 0.9f;
  k.fIIRDampingCoefInit = 0.5f;
  k.expPriorFilterSizeMax = 4;
  for (float &t : cfg.confidenceThreshold) t = 3.0f;
  cfg.preferenceD65 = cfg.preferenceCwf = cfg.preferenceA = 256;
  for (auto &l : cfg.lightWeightLevel) {
    for (uint32_t i = 0; i < AWB_LEVEL_POINTS; ++i) {
      l.brightnessLevel[i] = static_cast<float>(i);
      l.weight[i] = 1;
    }
  }
  for (auto &g : cfg.grayPreference) {
    for (uint32_t i = 0; i < AWB_LEVEL_POINTS; ++i) {
      g.brightnessLevel[i] = static_cast<float>(i);
      g.grayRgain[i] = g.grayBgain[i] = 256;
    }
  }
  cfg.wbGainLowLimit = 1.0f;
  cfg.wbGainHighLimit = 3.99f;
  cfg.performanceMode = 1;
  cfg.awbEnterLockThreshold = 0.03f;
  cfg.awbEnterUnlockThreshold = 0.02f;
  cfg.nonLinearThd = 220;
  return cfg;
}

// One frame of statistics in sensor colour, multiplied by the gains in force.
struct AwbScene {
  Stats stats;
  float wbGain[4] = {1, 1, 1, 1};
  // Block (r, c) of a grey patch of luma `g` (8-bit scale) under gains (G/R, G/B) = (gr, gb).
  void grey(unsigned r, unsigned c, double g, double gr, double gb) {
    uint32_t *w = &stats.words[4 * (32 * r + c)];
    const double base = g * 65536.0;
    w[0] = static_cast<uint32_t>(base / gr * wbGain[0]);
    w[1] = static_cast<uint32_t>(base * wbGain[1]);
    w[2] = static_cast<uint32_t>(base * wbGain[2]);
    w[3] = static_cast<uint32_t>(base / gb * wbGain[3]);
  }
  void fill(double g, double gr, double gb) {
    for (unsigned r = 0; r < 32; ++r)
      for (unsigned c = 0; c < 32; ++c) grey(r, c, g, gr, gb);
  }
  void saturate(unsigned r, unsigned c) {
    for (unsigned k = 0; k < 4; ++k) stats.words[4 * (32 * r + c) + k] = 0xffffff;
  }
  Kvo3AEventData_t event() const {
    Kvo3AEventData_t e = aaatest::event(stats);
    memcpy(e.wbGain, wbGain, sizeof wbGain);
    return e;
  }
};

class AwbTest : public HeapChecked {
 protected:
  void SetUp() override {
    HeapChecked::SetUp();
    ctx = AwbCreateInstance();
    ASSERT_NE(ctx, nullptr);
    ctx->hController = &block;
    ctx->hMetaDataController = &meta;
  }
  void TearDown() override {
    AwbDestroyInstance(ctx);
    HeapChecked::TearDown();
  }
  uint32_t configure(const KvoAwbConfig_t &cfg) { return AwbSetConfig(ctx, &cfg); }
  uint32_t post(const AwbScene &scene) {
    const Kvo3AEventData_t e = scene.event();
    return AwbPostEvent(ctx, &e);
  }
  AwbContext_t *ctx = nullptr;
  Kvo3AAwbController_t block{};
  Kvo3AAwbMetaDataController_t meta{};
};

}  // namespace aaatest
