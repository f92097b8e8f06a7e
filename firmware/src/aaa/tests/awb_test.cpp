// The AWB algorithm on its own: configuration, exposure prior, white-point classification,
// gains, colour temperature, lock and the metadata path, with statistics fed directly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "awb_fixture.h"

namespace {

using aaatest::AwbScene;
using aaatest::AwbTest;
using aaatest::awbConfig;
using aaatest::kIlluminants;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class AwbAlgo : public AwbTest {};

TEST_F(AwbAlgo, DefaultsOfANewContext) {
  EXPECT_EQ(ctx->roiWeight, 0.5f);
  EXPECT_EQ(ctx->useDamping, 1);
  EXPECT_EQ(ctx->dampCoef, 0.5f);
  EXPECT_EQ(ctx->gainHistory[2][0], 1.8f);
  EXPECT_EQ(ctx->gainHistory[0][3], 2.1f);
  EXPECT_EQ(ctx->appliedWbGain[1], 1.0f);
  EXPECT_EQ(ctx->confidenceThreshold[9], 3.0f);
  EXPECT_EQ(ctx->preferenceCwf, 256);
  EXPECT_EQ(ctx->grayPreference[4].grayBgain[17], 256);
  EXPECT_EQ(ctx->wbGainHighLimit, 3.99f);
  EXPECT_EQ(ctx->performanceMode, 1u);
  EXPECT_EQ(ctx->cctTable[6], 2300);
  EXPECT_EQ(ctx->nonLinearThd, 220.0f);
  EXPECT_EQ(ctx->statsCopy, nullptr);
}

TEST_F(AwbAlgo, ModeRoiStatusAndResetAnswers) {
  const KvoAwbMode_t modes[] = {{0}, {1}, {2}};
  const uint32_t answers[] = {0, 0, 2};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AwbSetMode(ctx, &modes[i]), answers[i]) << modes[i].mode;
  EXPECT_EQ(ctx->mode, 1u) << "a refused mode changes nothing";
  EXPECT_TRUE(printed(fwtest::consoleTake(), "awb mode setting fail, please check\n"));
  Kvo3ARoi_t roi{};
  roi.roiNum = 2;
  roi.roiWeight = 0.25f;
  roi.roiWindow[1].weight = 7;
  roi.roiWindow[2].weight = 9;
  ASSERT_EQ(AwbSetROI(ctx, &roi), 0u);
  EXPECT_EQ(ctx->roiWindow[1].weight, 7);
  EXPECT_EQ(ctx->roiWindow[2].weight, 0) << "only the first roiNum windows";
  roi.roiNum = 0;
  ASSERT_EQ(AwbSetROI(ctx, &roi), 0u);
  EXPECT_EQ(ctx->roiWindow[1].weight, 0) << "no windows clears all";
  uint32_t status = 9;
  ASSERT_EQ(AwbGetStatus(ctx, &status), 0u);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(AwbReset(ctx), 0u);
  EXPECT_EQ(ctx->awbState, 0u) << "a never-run state stays 0";
  ctx->awbState = 2;
  ctx->lockCounter = 5;
  EXPECT_EQ(AwbReset(ctx), 0u);
  EXPECT_EQ(ctx->awbState, 1u);
  EXPECT_EQ(ctx->lockCounter, 0);
  EXPECT_EQ(AwbSetMode(nullptr, &modes[0]), 3u);
  EXPECT_EQ(AwbSetROI(ctx, nullptr), 3u);
  EXPECT_EQ(AwbGetStatus(ctx, nullptr), 3u);
  EXPECT_EQ(AwbReset(nullptr), 3u);
  EXPECT_EQ(AwbSetConfig(ctx, nullptr), 3u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AWB LOG: AwbReset ctx is NULL.\n"));
}

TEST_F(AwbAlgo, ConfigurationIsStoredAndABadFilterSizeAnswersOneAfterwards) {
  struct Case {
    uint16_t size;
    uint32_t answer;
  };
  for (const Case c : {Case{0, 1}, Case{51, 1}, Case{1, 0}, Case{50, 0}}) {
    KvoAwbConfig_t cfg = awbConfig();
    cfg.calib.expPriorFilterSizeMax = c.size;
    cfg.wbGainHighLimit = 3.5f;
    cfg.useManualDampCoff = 1;
    cfg.manualDampCoff = 0.7f;
    cfg.confoundPointNum = 200;  // beyond the array: copies stop at 25
    cfg.calibPointNum = 26;
    cfg.calib.illuminationNum = 12;
    EXPECT_EQ(configure(cfg), c.answer) << c.size;
    EXPECT_EQ(ctx->wbGainHighLimit, 3.5f) << "stored before the filter check";
    EXPECT_EQ(ctx->dampCoef, 0.7f);
    EXPECT_EQ(ctx->confoundPointNum, 25);
    EXPECT_EQ(ctx->calibPointNum, 25);
    EXPECT_EQ(ctx->illuminationNum, 10);
    if (c.answer == 0) {
      EXPECT_EQ(ctx->expPriorSize, c.size);
    }
  }
}

// Exposure figure a = totalGain x intTime x kFactor against the class, p and the damping.
TEST_F(AwbAlgo, ExposurePriorClassesAndDamping) {
  ASSERT_EQ(configure(awbConfig()), 0u);
  struct Case {
    float a;
    uint32_t cls;
    float p;
  };
  const Case cases[] = {{0.04f, 0, 0.5f}, {1.0f, 0, 0.5f}, {0.03f, 2, 0.241f}, {0.02f, 1, 0.0f}, {0.0229f, 1, 0.0f}};
  for (const Case &c : cases) {
    ASSERT_EQ(AwbExpResizeIIRFilter(ctx, 4, 0.5f), 0u);
    ctx->expPriorState = 99;
    block.totalGain = 1;
    block.intTime = c.a;
    ASSERT_EQ(calcExposurePrior(ctx), 0u);
    EXPECT_EQ(ctx->expPriorState, c.cls) << c.a;
    EXPECT_NEAR(ctx->expPriorFilter[0], c.p, 2e-3) << c.a;
  }
  // Nothing below 0.00001.
  block.intTime = 0;
  ctx->dampCoef = 0.5f;
  ASSERT_EQ(calcExposurePrior(ctx), 0u);
  EXPECT_EQ(ctx->dampCoef, 0.5f);
  // Constant exposure: the coefficient climbs by the add step up to the maximum; a jump of p
  // lowers it by the sub step.
  ASSERT_EQ(AwbExpResizeIIRFilter(ctx, 4, 0.5f), 0u);
  block.intTime = 0.04f;
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(calcExposurePrior(ctx), 0u);
    EXPECT_NEAR(ctx->dampCoef, 0.5f + 0.05f * i, 1e-5) << i;
  }
  block.intTime = 0.02f;  // p 0.5 -> 0
  ASSERT_EQ(calcExposurePrior(ctx), 0u);
  EXPECT_NEAR(ctx->dampCoef, 0.5f, 1e-5);
  EXPECT_EQ(AwbExpResizeIIRFilter(ctx, 51, 0), 1u);
  EXPECT_EQ(AwbExpResizeIIRFilter(nullptr, 4, 0), 3u);
  EXPECT_EQ(calcExposurePrior(nullptr), 3u);
}

TEST_F(AwbAlgo, FrameRefusals) {
  AwbScene scene;
  scene.fill(50, 1, 1);
  struct Case {
    const char *what;
    uint32_t performanceMode;
    uint8_t grid;
    float gain0;
    uint32_t answer;
  };
  const Case cases[] = {{"step 3", 3, 32, 1, 2}, {"step 0", 0, 32, 1, 2},  {"grid 33", 1, 33, 1, 2},
                        {"grid 0", 1, 0, 1, 2},   {"zero gain", 1, 32, 0, 2}, {"NaN gain", 1, 32, kNaN, 2}};
  ASSERT_EQ(configure(awbConfig()), 0u);
  for (const Case &c : cases) {
    ctx->performanceMode = c.performanceMode;
    Kvo3AEventData_t e = scene.event();
    e.gridSize = c.grid;
    e.wbGain[0] = c.gain0;
    EXPECT_EQ(AwbPostEvent(ctx, &e), c.answer) << c.what;
    EXPECT_EQ(ctx->awbState, 0u) << c.what;
    EXPECT_EQ(block.wbGain[0], 0) << c.what;
  }
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AWB performanceOptiMode wrong\n"));
  EXPECT_EQ(AwbPostEvent(ctx, nullptr), 3u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AwbPostEvent ctx or data is NULL.\n"));
  rtos_host_heap_fail(0, 1);
  ctx->performanceMode = 1;
  EXPECT_EQ(post(scene), 3u) << "the statistics copy cannot be had";
  rtos_host_heap_fail(0, 0);
  EXPECT_EQ(post(scene), 0u) << "the next frame tries again";
}

// A neutral grey first frame under unity gains: gains (1, 1, 1, 1), the state running.
TEST_F(AwbAlgo, GreyFirstFrame) {
  ASSERT_EQ(configure(awbConfig()), 0u);
  AwbScene scene;
  scene.fill(50, 1, 1);
  ASSERT_EQ(post(scene), 0u);
  for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(block.wbGain[c], 1.0f) << c;
  EXPECT_EQ(ctx->awbState, 1u);
  EXPECT_FLOAT_EQ(block.whitePixel[0], 1024) << "every block nearest to illuminant A (1, 2.5)";
  EXPECT_FLOAT_EQ(block.illuWeight[0], 1);
  EXPECT_FLOAT_EQ(ctx->gainHistory[2][0], 1.0f) << "the new gains enter the history";
  EXPECT_FLOAT_EQ(ctx->gainHistory[1][0], 1.8f);
}

// Raw gains through normalisation, black-level scaling and the limits (no damping).
TEST_F(AwbAlgo, NormalisationBlackLevelAndLimits) {
  struct Case {
    float gr, gb, blackLevel, low, high;
    float expected[4];
  };
  const float k256 = 4095.0f / 3839.0f;
  const Case cases[] = {
      {2.5f, 1.5f, 0, 1.0f, 3.99f, {2.5f, 1, 1, 1.5f}},
      {0.8f, 1.2f, 0, 0.5f, 3.99f, {1, 1.25f, 1.25f, 1.5f}},
      {2.5f, 1.5f, 256, 1.0f, 3.99f, {2.5f * k256, k256, k256, 1.5f * k256}},
      {3.0f, 1.0f, 0, 1.2f, 2.0f, {2.0f, 1.2f, 1.2f, 1.2f}},
      {3.0f, 1.0f, 0, 2.5f, 2.0f, {2.0f, 2.0f, 2.0f, 2.0f}},  // crossed limits: the high one wins
  };
  for (const Case &c : cases) {
    KvoAwbConfig_t cfg = awbConfig();
    cfg.useDamping = 0;
    cfg.wbGainLowLimit = c.low;
    cfg.wbGainHighLimit = c.high;
    ASSERT_EQ(configure(cfg), 0u);
    block.blackLevel = c.blackLevel;
    AwbScene scene;
    scene.fill(50, c.gr, c.gb);
    ASSERT_EQ(post(scene), 0u);
    for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(block.wbGain[ch], c.expected[ch], 1e-3) << c.gr << " " << ch;
  }
}

TEST_F(AwbAlgo, TooFewOrTooLittleWhiteWeight) {
  KvoAwbConfig_t cfg = awbConfig();
  cfg.useDamping = 0;
  ASSERT_EQ(configure(cfg), 0u);
  // Ten white blocks, every other saturated: the history means replace the gains.
  AwbScene dark;
  for (unsigned r = 0; r < 32; ++r)
    for (unsigned c = 0; c < 32; ++c) dark.saturate(r, c);
  for (unsigned c = 0; c < 10; ++c) dark.grey(0, c, 50, 2.5, 1.5);
  ASSERT_EQ(post(dark), 0u);
  const float m = 1.06f;
  EXPECT_NEAR(block.wbGain[0], 1.8f / m, 1e-4);
  EXPECT_NEAR(block.wbGain[1], 1.0f, 1e-4);
  EXPECT_NEAR(block.wbGain[3], 2.1f / m, 1e-4);
  // Every block saturated: nothing accumulates, the gains and temperature are zero, the state
  // and the history stay.
  for (unsigned c = 0; c < 10; ++c) dark.saturate(0, c);
  const uint32_t state = ctx->awbState;
  const float history = ctx->gainHistory[2][0];
  block.cct = 1234;
  ASSERT_EQ(post(dark), 0u);
  for (float g : block.wbGain) EXPECT_EQ(g, 0);
  EXPECT_EQ(block.cct, 0);
  EXPECT_EQ(ctx->awbState, state);
  EXPECT_EQ(ctx->gainHistory[2][0], history);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AWB LOG: can not get enough white pixels.\n"));
}

// Steps 1, 2 and 4 classify 1024 blocks, 256 and 128 groups.
TEST_F(AwbAlgo, StatisticsSteps) {
  const struct {
    uint32_t step;
    float groups;
  } cases[] = {{1, 1024}, {2, 256}, {4, 128}};
  for (const auto &c : cases) {
    KvoAwbConfig_t cfg = awbConfig();
    cfg.performanceMode = c.step;
    ASSERT_EQ(configure(cfg), 0u);
    AwbScene scene;
    scene.fill(50, 2.0, 1.5);  // on D65
    ASSERT_EQ(post(scene), 0u);
    EXPECT_FLOAT_EQ(block.whitePixel[2], c.groups) << c.step;
    EXPECT_FLOAT_EQ(block.illuWeight[2], 1) << c.step;
    EXPECT_NEAR(block.wbGain[0], 0.5f * 1 + 0.5f * 2.0f, 1e-4) << c.step << ": gains (2, 1, 1, 1.5) damped";
  }
}

// Blocks that are not white count only near an enabled calibration point; a white block near
// an enabled custom confound point counts with its weight; confidence 0 on the illuminant still
// counts the block fully.
TEST_F(AwbAlgo, WhitePointClassification) {
  struct Case {
    const char *what;
    double gr, gb;
    void (*tune)(KvoAwbConfig_t &);
    float expectedWhite[3];
  };
  const Case cases[] = {
      {"white on D65", 2.0, 1.5, [](KvoAwbConfig_t &) {}, {0, 0, 1024}},
      {"confidence 0 on D65", 2.0, 1.5, [](KvoAwbConfig_t &c) { c.confidenceThreshold[2] = 0; }, {0, 0, 1024}},
      // Halfway between TL84 (1.5, 2) and D65 (2, 1.5): d1 = d2, half each beyond the confidence.
      {"between two", 1.75, 1.75, [](KvoAwbConfig_t &c) { c.confidenceThreshold[1] = 0.1f; }, {0, 512, 512}},
      {"not white", 12.0, 1.5, [](KvoAwbConfig_t &) {}, {0, 0, 0}},
      {"not white near a calibration point", 12.0, 1.5,
       [](KvoAwbConfig_t &c) {
         c.calibPointCustomEnable = 1;
         c.calibPointNum = 2;
         c.calibPoint[1] = {1, 12.0f, 1.5f, 0.5f, 0.25f};
       },
       {0, 0, 256}},
      {"white near a custom confound point", 2.0, 1.5,
       [](KvoAwbConfig_t &c) {
         c.confoundPointCustomEnable = 1;
         c.confoundPointNum = 1;
         c.confoundPointCustom[0] = {1, 2.0f, 1.5f, 0.5f, 0.5f};
       },
       {0, 0, 512}},
      {"a custom confound point not enabled", 2.0, 1.5,
       [](KvoAwbConfig_t &c) {
         c.confoundPointCustomEnable = 1;
         c.confoundPointNum = 1;
         c.confoundPointCustom[0] = {0, 2.0f, 1.5f, 0.5f, 0.5f};
       },
       {0, 0, 1024}},
  };
  for (const Case &c : cases) {
    KvoAwbConfig_t cfg = awbConfig();
    c.tune(cfg);
    ASSERT_EQ(configure(cfg), 0u);
    AwbScene scene;
    scene.fill(50, c.gr, c.gb);
    ASSERT_EQ(post(scene), 0u) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(block.whitePixel[i], c.expectedWhite[i], 1e-2) << c.what << " " << i;
  }
}

// A named confound point counts a block for the nearest illuminant of its name, at that
// illuminant's own chromaticity.
TEST_F(AwbAlgo, NamedConfoundPointCountsForTheMatchedIlluminant) {
  KvoAwbConfig_t cfg = awbConfig();
  cfg.useDamping = 0;
  cfg.calib.rgProjMax = 1.7f;  // (1.8, 1.7) is not white
  cfg.confoundPointD65 = {1, 1.8f, 1.7f, 1.0f};
  ASSERT_EQ(configure(cfg), 0u);
  AwbScene scene;
  scene.fill(50, 1.8, 1.7);
  ASSERT_EQ(post(scene), 0u);
  EXPECT_FLOAT_EQ(block.whitePixel[2], 1024);
  EXPECT_NEAR(block.wbGain[0], 2.0f, 1e-4) << "D65's gains replace the block's";
  EXPECT_NEAR(block.wbGain[3], 1.5f, 1e-4);
}

// Colour temperature from the gains: on illuminant 0, beyond either end of the axis, halfway
// between two; no table value or no axis gives 0.
TEST_F(AwbAlgo, ColourTemperature) {
  struct Case {
    const char *what;
    uint32_t illuminants;
    float r, b;
    uint16_t cct;
  };
  const Case cases[] = {
      {"on illuminant 0", 3, 1.0f, 2.5f, 2856},
      {"before illuminant 0", 3, 0.5f, 3.0f, 2856},
      {"beyond illuminant 2", 3, 2.5f, 1.0f, 6500},
      {"halfway between 0 and 1", 3, 1.25f, 2.25f, (2856 + 5000) / 2},
      {"two illuminants: no axis", 2, 1.0f, 2.5f, 0},
      {"one illuminant", 1, 1.0f, 2.5f, 0},
      {"none", 0, 1.0f, 2.5f, 0},
      {"not a number", 3, kNaN, 2.5f, 0},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(configure(awbConfig(c.illuminants)), 0u);
    block.cct = 1;
    const float gains[4] = {c.r, 1, 1, c.b};
    EXPECT_EQ(getCCTValue(ctx, gains), 0u);
    EXPECT_EQ(block.cct, c.cct) << c.what;
  }
  // Illuminant 7 nearest (eight illuminants; the eighth moved onto the point) has no table value.
  KvoAwbConfig_t cfg = awbConfig(8);
  cfg.calib.illumination[7].manualWb[0] = 1.6f;
  cfg.calib.illumination[7].manualWb[3] = 1.9f;
  for (int i = 3; i < 7; ++i) cfg.calib.illumination[i].manualWb[0] = 9;  // out of the way
  ASSERT_EQ(configure(cfg), 0u);
  const float gains[4] = {1.6f, 1, 1, 1.9f};
  block.cct = 1;
  EXPECT_EQ(getCCTValue(ctx, gains), 0u);
  EXPECT_EQ(block.cct, 0);
}

// With one illuminant, both weights of a block go to it.
TEST_F(AwbAlgo, OneIlluminantTakesBothWeights) {
  KvoAwbConfig_t cfg = awbConfig(1);
  cfg.confidenceThreshold[0] = 0;
  ASSERT_EQ(configure(cfg), 0u);
  AwbScene scene;
  scene.fill(50, 1.5, 2.0);
  ASSERT_EQ(post(scene), 0u);
  EXPECT_FLOAT_EQ(block.whitePixel[0], 1024);
  EXPECT_FLOAT_EQ(block.illuWeight[0], 1);
  EXPECT_EQ(block.cct, 0);
}

// Three stable frames lock; a locked frame of the same brightness changes nothing; a brighter
// frame unlocks and runs in full.
TEST_F(AwbAlgo, LockOnTheThirdStableFrameAndUnlockOnABrightnessChange) {
  KvoAwbConfig_t cfg = awbConfig();
  cfg.useDamping = 0;
  ASSERT_EQ(configure(cfg), 0u);
  AwbScene scene;
  scene.fill(50, 2.0, 1.5);
  const float target[4] = {2.0f, 1, 1, 1.5f};
  for (auto &h : ctx->gainHistory) memcpy(h, target, sizeof target);
  ctx->awbState = 1;
  for (uint8_t frame = 1; frame <= 3; ++frame) {
    ASSERT_EQ(post(scene), 0u);
    EXPECT_EQ(ctx->lockCounter, frame);
    EXPECT_EQ(ctx->awbState, frame == 3 ? 2u : 1u) << frame;
  }
  EXPECT_NEAR(ctx->lockBrightness[0], 1024 * (50 * 65536.0 * (1 / 2.0 + 1 + 1 / 1.5)) / 3072, 100.0);
  block.wbGain[0] = 42;
  ASSERT_EQ(post(scene), 0u);
  EXPECT_EQ(block.wbGain[0], 42) << "locked: nothing recomputed";
  EXPECT_EQ(ctx->awbState, 2u);
  scene.fill(60, 2.0, 1.5);
  ASSERT_EQ(post(scene), 0u);
  EXPECT_NEAR(block.wbGain[0], target[0], 1e-4) << "unlocked: the frame ran";
  EXPECT_EQ(ctx->lockCounter, 1) << "stable again at once";
  EXPECT_EQ(ctx->awbState, 1u);
}

// A gain that is not a number fails the frame: nothing written, the state kept.
TEST_F(AwbAlgo, ANonFiniteGainWritesNothing) {
  for (const bool nanDamping : {false, true}) {
    KvoAwbConfig_t cfg = awbConfig();
    cfg.useManualDampCoff = nanDamping;
    cfg.manualDampCoff = kNaN;
    ASSERT_EQ(configure(cfg), 0u);
    AwbScene scene;
    scene.fill(50, 2.0, 1.5);
    block.blackLevel = nanDamping ? 0 : kNaN;
    memset(block.wbGain, 0, sizeof block.wbGain);
    block.cct = 7;
    ctx->awbState = 1;
    EXPECT_EQ(post(scene), 1u) << nanDamping;
    EXPECT_EQ(block.wbGain[0], 0);
    EXPECT_EQ(block.cct, 7);
    EXPECT_EQ(ctx->awbState, 1u);
    EXPECT_FLOAT_EQ(ctx->gainHistory[2][0], 1.8f);
  }
}

// The metadata path: the blend between the two nearest illuminants, and its fallback to the
// nearest alone off their segment, for a point that is not a number, or a vanishing gain.
TEST_F(AwbAlgo, MetadataBlendAndFallback) {
  struct Case {
    const char *what;
    float r, b;
    int n, s;
    float f;
  };
  const Case cases[] = {
      {"on illuminant 1", 1.5f, 2.0f, 1, 0, 0.0f},
      {"halfway between 0 and 1", 1.25f, 2.25f, 0, 1, 0.5f},
      {"off the segment", 1.0f, 3.5f, 0, 1, 0.0f},
      {"not a number", kNaN, 2.0f, 0, 0, 0.0f},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(configure(awbConfig()), 0u);
    memset(&meta, 0, sizeof meta);
    Kvo3AMetaDataEvent_t e{};
    e.awbValid = 1;
    e.wbGain[0] = c.r;
    e.wbGain[3] = c.b;
    ASSERT_EQ(AwbMetaDataEvent(ctx, &e), 0u) << c.what;
    EXPECT_NEAR(meta.illuWeight[c.n], 1 - c.f, 1e-5) << c.what;
    if (c.s != c.n) {
      EXPECT_NEAR(meta.illuWeight[c.s], c.f, 1e-5) << c.what;
    }
    const float *mn = ctx->calib.illumination[c.n].manualCcMatrix, *ms = ctx->calib.illumination[c.s].manualCcMatrix;
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(meta.ccMatrix[j], c.f * ms[j] + (1 - c.f) * mn[j], 1e-5) << c.what;
    EXPECT_EQ(meta.ccOffset[1], ctx->calib.illumination[c.n].manualCcOffset[1]) << c.what;
  }
  // Elements beyond the hardware's range are limited; one that is not a number becomes 0.
  KvoAwbConfig_t cfg = awbConfig();
  cfg.calib.illumination[0].manualCcMatrix[0] = 9;
  cfg.calib.illumination[0].manualCcMatrix[1] = -9;
  cfg.calib.illumination[0].manualCcMatrix[2] = kNaN;
  cfg.calib.illumination[0].manualWb[0] = 0;  // a vanishing gain: the nearest alone
  ASSERT_EQ(configure(cfg), 0u);
  Kvo3AMetaDataEvent_t e{};
  e.awbValid = 1;
  e.wbGain[0] = 0.1f;
  e.wbGain[3] = 2.5f;
  ASSERT_EQ(AwbMetaDataEvent(ctx, &e), 0u);
  EXPECT_EQ(meta.ccMatrix[0], 7.9f);
  EXPECT_EQ(meta.ccMatrix[1], -8.0f);
  EXPECT_EQ(meta.ccMatrix[2], 0.0f);
  EXPECT_EQ(meta.illuWeight[0], 1.0f);
  // Not valid: nothing at all.
  e.awbValid = 0;
  meta.ccMatrix[0] = 5;
  ASSERT_EQ(AwbMetaDataEvent(ctx, &e), 0u);
  EXPECT_EQ(meta.ccMatrix[0], 5);
  EXPECT_EQ(AwbMetaDataEvent(nullptr, &e), 3u);
}

// ROI windows blend the whole frame's gains with the windows' own.
TEST_F(AwbAlgo, RoiBlend) {
  KvoAwbConfig_t cfg = awbConfig();
  cfg.useDamping = 0;
  ASSERT_EQ(configure(cfg), 0u);
  AwbScene scene;
  scene.fill(50, 2.0, 1.5);
  for (unsigned r = 0; r < 16; ++r)
    for (unsigned c = 0; c < 16; ++c) scene.grey(r, c, 50, 1.5, 2.0);  // the top-left quarter on TL84
  Kvo3ARoi_t roi{};
  roi.roiNum = 1;
  roi.roiWeight = 1.0f;
  roi.roiWindow[0] = {0, 0, 960, 540, 1};
  ASSERT_EQ(AwbSetROI(ctx, &roi), 0u);
  ASSERT_EQ(post(scene), 0u);
  // The window's gains alone.
  EXPECT_NEAR(block.wbGain[0], 1.5f, 1e-3);
  EXPECT_NEAR(block.wbGain[3], 2.0f, 1e-3);
  float rs, gs, bs;
  roi.roiWindow[0].weight = 0;
  EXPECT_EQ(getRoiAwbGain(ctx->statsCopy, roi.roiWindow, 1, 32, &rs, &gs, &bs, 1920, 1080), 2u);
  EXPECT_EQ(rs, 0);
  EXPECT_EQ(getRoiAwbGain(nullptr, roi.roiWindow, 1, 32, &rs, &gs, &bs, 1920, 1080), 3u);
}

}  // namespace
