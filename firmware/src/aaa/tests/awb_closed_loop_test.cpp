// The AWB algorithm in closed loop: grey scenes under a calibrated illuminant, each frame's
// statistics multiplied by the gains in force on it, as properties over many scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "awb_fixture.h"

namespace {

using aaatest::AwbScene;
using aaatest::AwbTest;
using aaatest::awbConfig;
using aaatest::kIlluminants;

class AwbLoop : public AwbTest {
 protected:
  // One frame under the gains in force; the new gains are in force from the next frame.
  uint32_t frame(AwbScene &scene, unsigned illuminant, double luma) {
    memcpy(scene.wbGain, inForce, sizeof inForce);
    scene.fill(luma, kIlluminants[illuminant].r, kIlluminants[illuminant].b);
    const uint32_t r = post(scene);
    if (r == 0 && block.wbGain[0] > 0) memcpy(inForce, block.wbGain, sizeof inForce);
    return r;
  }
  float inForce[4] = {1, 1, 1, 1};
};

// The gains of a grey scene under illuminant k: its R and B gains normalised, scaled by the
// black level and limited.
void expectedGains(const aaatest::Illuminant &k, float blackLevel, float out[4]) {
  const float g[4] = {k.r, 1, 1, k.b};
  const float m = std::min({5.0f, g[0], g[1], g[2], g[3]});
  for (int c = 0; c < 4; ++c) out[c] = std::min(std::max(g[c] / m * 4095.0f / (4095.0f - blackLevel), 1.0f), 3.99f);
}

TEST_F(AwbLoop, ConvergesGeometricallyToTheIlluminantsGainsAndLocks) {
  const float damping = 0.6f;
  for (unsigned k = 0; k < 3; ++k) {
    for (const float blackLevel : {0.0f, 256.0f}) {
      AwbDestroyInstance(ctx);
      ctx = AwbCreateInstance();
      ctx->hController = &block;
      ctx->hMetaDataController = &meta;
      KvoAwbConfig_t cfg = awbConfig();
      cfg.useManualDampCoff = 1;
      cfg.manualDampCoff = damping;
      ASSERT_EQ(configure(cfg), 0u);
      block.blackLevel = blackLevel;
      for (float &g : inForce) g = 1;
      float target[4];
      expectedGains(kIlluminants[k], blackLevel, target);
      AwbScene scene;
      unsigned grey = k;
      float lastError = 0;
      for (int f = 0; f < 40 && ctx->awbState != 2; ++f) {
        float before[4];
        memcpy(before, inForce, sizeof before);
        ASSERT_EQ(frame(scene, grey, 40), 0u) << k << " frame " << f;
        for (int c = 0; c < 4; ++c) {
          // Each frame closes the distance to the target by the damping coefficient.
          EXPECT_NEAR(inForce[c] - target[c], damping * (before[c] - target[c]), 2e-3) << k << " " << f << " " << c;
        }
        lastError = std::fabs(inForce[0] - target[0]) + std::fabs(inForce[3] - target[3]);
        if (f == 0) {
          EXPECT_NEAR(block.illuWeight[k], 1.0f, 1e-5) << k;
          EXPECT_NEAR(block.cct, ctx->cctTable[k], 1) << k;
        }
      }
      EXPECT_EQ(ctx->awbState, 2u) << k << " locked";
      EXPECT_LT(lastError, 0.1f) << k;
      // Nothing is written while locked.
      const float held = block.wbGain[0];
      block.wbGain[0] = 77;
      memcpy(scene.wbGain, inForce, sizeof inForce);
      ASSERT_EQ(post(scene), 0u);
      EXPECT_EQ(block.wbGain[0], 77);
      block.wbGain[0] = held;
      // Another illuminant of another brightness in sensor colour unlocks (the locked check
      // looks at brightness only: TL84 and D65 here sum alike) and converges again.
      grey = k == 0 ? 1 : 0;
      expectedGains(kIlluminants[grey], blackLevel, target);
      ASSERT_EQ(frame(scene, grey, 40), 0u);
      EXPECT_EQ(ctx->awbState, 1u) << k << " unlocked";
      for (int f = 0; f < 40 && ctx->awbState != 2; ++f) ASSERT_EQ(frame(scene, grey, 40), 0u);
      EXPECT_EQ(ctx->awbState, 2u) << k << " locked again";
      EXPECT_NEAR(inForce[0], target[0], 0.1f) << k;
      EXPECT_NEAR(inForce[3], target[3], 0.1f) << k;
    }
  }
}

// Under constant exposure the exposure prior raises the damping by its add step every frame.
TEST_F(AwbLoop, DampingClimbsUnderConstantExposure) {
  ASSERT_EQ(configure(awbConfig()), 0u);
  block.totalGain = 1;
  block.intTime = 0.04f;  // p 0.5, the ring's initial value
  AwbScene scene;
  scene.fill(40, 2.0, 1.5);
  for (int f = 1; f <= 4; ++f) {
    ASSERT_EQ(post(scene), 0u);
    EXPECT_NEAR(ctx->dampCoef, 0.5f + 0.05f * f, 1e-5) << f;
  }
}

// Half the blocks under TL84 and half under D65: weights near one half, a temperature between.
TEST_F(AwbLoop, TwoIlluminantsShareTheWeight) {
  ASSERT_EQ(configure(awbConfig()), 0u);
  AwbScene scene;
  for (unsigned r = 0; r < 32; ++r)
    for (unsigned c = 0; c < 32; ++c) scene.grey(r, c, 40, r < 16 ? 1.5 : 2.0, r < 16 ? 2.0 : 1.5);
  ASSERT_EQ(post(scene), 0u);
  EXPECT_NEAR(block.illuWeight[1], 0.5f, 0.05f);
  EXPECT_NEAR(block.illuWeight[2], 0.5f, 0.05f);
  EXPECT_GT(block.cct, 5000);
  EXPECT_LT(block.cct, 6500);
}

// Whatever the statistics, the gains stay finite and within the limits, or the frame reports
// too few white pixels with zeros, or fails and writes nothing.
TEST_F(AwbLoop, AnyStatisticsGiveFiniteGainsWithinLimits) {
  ASSERT_EQ(configure(awbConfig()), 0u);
  std::mt19937 rng(33);
  for (int scene = 0; scene < 60; ++scene) {
    AwbScene s;
    const int kind = scene % 3;  // random, all zero, saturated
    for (uint32_t &w : s.stats.words) w = kind == 0 ? rng() & 0xffffff : (kind == 1 ? 0 : 0xffffff);
    const float before[4] = {block.wbGain[0], block.wbGain[1], block.wbGain[2], block.wbGain[3]};
    const uint32_t r = post(s);
    ASSERT_TRUE(r == 0 || r == 1) << scene;
    bool zero = true;
    for (int c = 0; c < 4; ++c) {
      ASSERT_TRUE(std::isfinite(block.wbGain[c])) << scene;
      zero = zero && block.wbGain[c] == 0;
      if (r == 1) {
        EXPECT_EQ(block.wbGain[c], before[c]) << scene;
      }
    }
    if (r == 0 && !zero) {
      for (int c = 0; c < 4; ++c) {
        // Damped against the unity gains in force: between 1 and the high limit.
        EXPECT_GE(block.wbGain[c], 1.0f) << scene;
        EXPECT_LE(block.wbGain[c], 3.99f) << scene;
      }
    }
    if (kind == 2) {
      EXPECT_TRUE(zero) << "saturated: too few white pixels";
    }
  }
}

}  // namespace
