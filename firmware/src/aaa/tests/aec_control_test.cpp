// AE algorithm, one frame: acceptance and locking, damping, the adaptive target, motion hold,
// frame-calculation averaging, the IR light and the split along the exposure table with the
// anti-flicker period and the sensor's steps and limits.
#include <gtest/gtest.h>

#include <string.h>

#include <cmath>

#include "aec_fixture.h"

namespace {

using aaatest::AecTest;
using aaatest::Stats;

// Runs the AE algorithm on a bare context, mostly one uniform frame at a time. The controller
// block is both input and output: measured() stores the exposure a frame was taken with, frame()
// fills the statistics and posts them, and the new time, gains and light strength come back in the
// same block. A test that needs a known starting exposure therefore calls measured() again before
// the next frame. Some tests skip the frame and call the split, the scene evaluation or the motion
// step directly.
class AecControl : public AecTest {
 protected:
  void SetUp() override {
    AecTest::SetUp();
    sensorLimits();
    // A context starts with a period of 10 ms, which would round most times here. 1 us is a tenth
    // of the fixture's 10 us time step, so rounding to it hardly shows.
    ctx->flickerTime = 1e-6f;  // no anti-flicker unless a test asks
  }
  // Overwrites every block of the shared statistics, so patterns set earlier with stats.set() are
  // lost.
  uint32_t frame(double luma) {
    stats.fill(luma);
    const Kvo3AEventData_t e = aaatest::event(stats);
    return AecPostEvent(ctx, &e);
  }
  // The product of the whole split. It lets a test check the total exposure without caring which
  // factor took the rounding.
  float applied() const { return block.intTime * block.aGain * block.dGain * block.ispGain; }
  Stats stats;
};

TEST_F(AecControl, AcceptanceLocksOnTheSecondFrameInTolerance) {
  measured(0.01f, 1, 1);
  // measured() sets only the combined sensor gain; aGain and dGain would otherwise still be the
  // block's initial zeros.
  block.aGain = block.dGain = 1;
  ASSERT_EQ(frame(48), 0u);  // err 4 % < 20 %, but the first frame still runs
  EXPECT_EQ(ctx->aeState, 1u);
  EXPECT_EQ(ctx->convergeState, 2u);
  EXPECT_NEAR(block.meanLuma, 48, 1e-3);
  const Kvo3AAeController_t first = block;
  // Feeds the exposure the first frame asked for back as the one in force, as a sensor that
  // followed it would.
  measured(block.intTime, block.aGain * block.dGain, block.ispGain);
  ASSERT_EQ(frame(48), 0u);
  EXPECT_EQ(ctx->aeState, 2u) << "locked on the second frame within the tolerance";
  // Moves the exposure away from the earlier result, so that a recalculation at luma 52 would show
  // in the block.
  measured(0.02f, 3, 1);
  block.intTime = 0.02f;
  const Kvo3AAeController_t locked = block;
  ASSERT_EQ(frame(52), 0u);
  // Compares only the bytes in front of meanLuma, because a locked frame is still metered.
  EXPECT_EQ(memcmp(&locked, &block, offsetof(Kvo3AAeController_t, meanLuma)), 0) << "no new exposure while locked";
  (void)first;

  ctx->aeState = 0;
  ctx->convergeState = 0;
  // With the smoothed target back at 50, a luma of 50 has no error at all, unlike the 4 % of the
  // first part.
  ctx->smoothedTarget = 50;
  ASSERT_EQ(frame(50), 0u);
  EXPECT_EQ(ctx->aeState, 2u) << "a luma exactly on target locks at once";
  EXPECT_EQ(ctx->convergeState, 2u);
}

TEST_F(AecControl, ADarkFrameIsDampedByTheStrengthenedPower) {
  measured(0.001f, 1, 1);
  ASSERT_EQ(frame(5), 0u);
  // E = 10 x cur; power (25 - 5) / 25 + 1 = 1.8, d = 0.5^1.8.
  const double d = std::pow(0.5, 1.8);
  // d is about 0.287, so the result is 0.713 x 10 ms + 0.287 x 1 ms = 7.4 ms. That is below the 40
  // ms maximum, so time alone can carry it.
  const double expected = (1 - d) * 10 * 0.001 + d * 0.001;
  EXPECT_NEAR(applied(), expected, expected * 0.01);
  EXPECT_EQ(ctx->convergeState, 1u);
  // curExposure keeps the exposure the frame was measured with, not the one just calculated.
  EXPECT_NEAR(ctx->curExposure, 0.001, 1e-9);
}

TEST_F(AecControl, AnEmptyTableRaisesTimeFirstThenTheGains) {
  measured(0.001f, 1, 1);
  struct Case {
    float exposure;
    float time, a, d, isp;
  };
  // The row with all of time, analog and digital gain used up is 0.04 x 16 x 4 x 3 = 7.68. The
  // limits end at 0.04 x 16 x 4 x 8 = 20.48, so 1000 is cut to the maxima and still returns 0.
  const Case cases[] = {
      {0.02f, 0.02f, 1, 1, 1},         // inside the time range
      {0.04f * 8, 0.04f, 8, 1, 1},     // time at its maximum, analog gain
      {0.04f * 16 * 2, 0.04f, 16, 2, 1},
      {0.04f * 16 * 4 * 3, 0.04f, 16, 4, 3},
      {1000, 0.04f, 16, 4, 8},         // beyond the maxima
      {5e-6f, 1e-5f, 1, 1, 1},         // below the minima
  };
  for (const Case &c : cases) {
    ASSERT_EQ(AecExposureConvert(ctx, c.exposure), 0u) << c.exposure;
    EXPECT_NEAR(block.intTime, c.time, c.time * 1e-3) << c.exposure;
    EXPECT_NEAR(block.aGain, c.a, 1e-3) << c.exposure;
    EXPECT_NEAR(block.dGain, c.d, 1e-3) << c.exposure;
    EXPECT_NEAR(block.ispGain, c.isp, 1e-3) << c.exposure;
  }
  // Zero is an error with its own code, whereas an exposure that is merely too small is raised to
  // the minima.
  EXPECT_EQ(AecExposureConvert(ctx, 0), 2u) << "no exposure to split";
  EXPECT_TRUE(printed(fwtest::consoleTake(), "can not get right exposure time, gain and isp gain\n"));
}

// The rows stand for products of 0.01 and 0.04. An exposure of 0.02 falls between them, where only
// analog gain grows: 10 ms x 2.
TEST_F(AecControl, ATableRowIsASegmentBoundary) {
  ctx->expTable[1] = {0.01f, 1, 1, 1};   // time to 10 ms first
  ctx->expTable[2] = {0.01f, 4, 1, 1};   // then analog gain to 4 at 10 ms
  ctx->expTable[3] = {0.0f, 0, 0, 0};    // empty rows repeat the one before
  ASSERT_EQ(AecExposureConvert(ctx, 0.02f), 0u);
  EXPECT_NEAR(block.intTime, 0.01f, 1e-6);
  EXPECT_NEAR(block.aGain, 2, 1e-3);
  // 0.08 is twice the last row's 0.04, so the gain stays at 4 and time doubles to 20 ms.
  ASSERT_EQ(AecExposureConvert(ctx, 0.08f), 0u);
  EXPECT_NEAR(block.intTime, 0.02f, 1e-6) << "beyond the table's rows time rises again";
  EXPECT_NEAR(block.aGain, 4, 1e-3);
}

TEST_F(AecControl, AntiFlickerRoundsTimeAndCompensatesWithGain) {
  ctx->flickerTime = 0.01f;
  // 27 ms holds two whole periods, so time becomes 20 ms and 0.027 / 0.02 = 1.35 is left for the
  // gains. In steps of 1/16 that is 21 steps, or 1.3125.
  ASSERT_EQ(AecExposureConvert(ctx, 0.027f), 0u);
  EXPECT_NEAR(block.intTime, 0.02f, 1e-6);
  EXPECT_NEAR(block.aGain, 1.3125f, 1e-4) << "1.35 before its own rounding to 1/16";
  // The margin of 0.07 leaves room for one digital step of 0.0625; the product below is held to
  // 0.5 %.
  EXPECT_NEAR(block.dGain, 1.35f / 1.3125f, 0.07f);
  EXPECT_NEAR(applied(), 0.027f, 0.027f * 0.005f) << "the ISP gain takes what the steps left";

  // Rounding 4 ms down to whole 10 ms periods would give zero time, so the period is given up and
  // the message printed.
  ASSERT_EQ(AecExposureConvert(ctx, 0.004f), 0u);
  EXPECT_NEAR(block.intTime, 0.004f, 1e-6) << "a time below the period keeps it";
  EXPECT_TRUE(printed(fwtest::consoleTake(), "can not using antiflicker mode in current environment\n"));
}

// A step is a divisor when a value is rounded to it, so zero, negative, NaN and infinite steps
// must all leave the value unrounded but limited.
TEST_F(AecControl, ZeroStepsSkipTheirRoundingAndStayInLimits) {
  struct Case {
    float intStep, aStep, dStep;
  };
  for (const Case &c : {Case{0, 0.0625f, 0.0625f}, Case{1e-5f, 0, 0.0625f}, Case{1e-5f, 0.0625f, 0}, Case{0, 0, 0},
                        Case{-1, NAN, INFINITY}}) {
    sensorLimits(c.intStep, c.aStep, c.dStep);
    for (float e : {0.005f, 0.3f, 2.0f, 100.0f}) {
      ASSERT_EQ(AecExposureConvert(ctx, e), 0u);
      for (float v : {block.intTime, block.aGain, block.dGain, block.ispGain}) EXPECT_TRUE(std::isfinite(v));
      EXPECT_GE(block.aGain, block.minAGain);
      EXPECT_LE(block.aGain, block.maxAGain);
      EXPECT_GE(block.dGain, block.minDGain);
      EXPECT_LE(block.dGain, block.maxDGain);
      EXPECT_LE(block.ispGain, block.maxIspGain);
      // The product is compared for the lower exposures only; 100 cannot be met, as the limits end
      // at 20.48.
      if (e < 2.0f) {
        EXPECT_NEAR(applied(), e, e * 0.07f) << c.intStep << " " << c.aStep << " " << c.dStep;
      }
    }
  }
}

// With no measured exposure there is nothing to scale, so the split fails and the frame returns 1.
// The IR light is enabled so that its strength is covered by the finite check as well.
TEST_F(AecControl, AZeroMeasuredExposureFailsTheFrameWithoutDividing) {
  measured(0, 1, 1);
  block.irEnable = 1;
  EXPECT_EQ(frame(10), 1u);
  for (float v : {block.intTime, block.aGain, block.dGain, block.ispGain, block.irStrength}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AecExposureConvert function calculating fail\n"));
}

TEST_F(AecControl, AdaptiveTargetFollowsTheDarkClass) {
  ctx->semMode = 1;
  block.aGain = block.dGain = 1;
  measured(0.01f, 1, 1);
  // Three levels: 5 and 6 dark against 250 bright; Otsu puts the threshold at 6, so only the
  // 5s are "below" it.
  for (unsigned i = 0; i < 1024; ++i) {
    const double luma = i < 300 ? 5 : (i < 600 ? 6 : 250);
    stats.set(i / 32, i % 32, luma);
  }
  const Kvo3AEventData_t e = aaatest::event(stats);
  // The order matters: the first call provides the grid, the second meters the frame, and the
  // evaluation reads the result.
  ASSERT_EQ(AeStatisticProcess(ctx, &e), 0u);
  ASSERT_EQ(AeCalcMeanLuma(ctx, &e), 0u);
  ASSERT_EQ(AecSceneEvaluation(ctx, 32), 0u);
  // The bright mean is 148.9, so the weight (148.9 - 5 - 10) / 100 is cut to 1 and the target is
  // the scene term alone. Each luma is scaled by 50 / 5 = 10 and cut at 255: (300 x 50 + 300 x 60
  // + 424 x 255) / 1024 = 137.8.
  const double dark = 5, bright = (300 * 6.0 + 424 * 250) / 724;
  const double weight = std::min(1.0, std::max(0.0, (bright - dark - 10) / 100));
  double scene = 0;
  for (unsigned i = 0; i < 1024; ++i) scene += std::min(255.0, ctx->lumaGrid[i] * 50 / dark);
  scene /= 1024;
  EXPECT_NEAR(ctx->contrastWeight, weight, 1e-4);
  EXPECT_NEAR(ctx->target, (1 - weight) * 50 + weight * scene, 1e-2) << "gain 1 is below the low-light curve";
  EXPECT_NEAR(ctx->smoothedTarget, 0.5 * ctx->target + 0.5 * 50, 1e-2);

  // High gain: the low-light curve represses the target (16 -> 0.6).
  block.aGain = 4;
  // The total gain is 4 x 2 x 2 = 16. The statistics have not changed, so the target is the
  // earlier 137.8 x 0.6 = 82.7.
  block.dGain = 2;
  block.ispGain = 2;
  const float before = ctx->target;
  ASSERT_EQ(AecSceneEvaluation(ctx, 32), 0u);
  EXPECT_NEAR(ctx->target, before * 0.6, 1e-2);

  // One level: no dark class, the set point stays and the smoothed target is not moved.
  stats.fill(30);
  ASSERT_EQ(AeCalcMeanLuma(ctx, &e), 0u);
  const float smoothed = ctx->smoothedTarget;
  ASSERT_EQ(AecSceneEvaluation(ctx, 32), 0u);
  EXPECT_EQ(ctx->target, 50);
  EXPECT_EQ(ctx->smoothedTarget, smoothed);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "can not run adaptive mode\n"));

  ctx->lowlightLinearLevel = 0;  // an empty curve is refused, never read
  // Two dark levels are needed again, since a single level ends the evaluation successfully
  // without the curve.
  for (unsigned i = 0; i < 512; ++i) stats.set(i / 32, i % 32, i < 256 ? 2 : 3);
  ASSERT_EQ(AeCalcMeanLuma(ctx, &e), 0u);
  EXPECT_EQ(AecSceneEvaluation(ctx, 32), 1u);
}

// The sample is the relative change, (300 - 100) / 100 = 2, and motion is the average of the
// sample and its previous value: (2 + 0) / 2 = 1.
TEST_F(AecControl, MotionHoldsARunningAe) {
  ctx->aeState = 1;
  ctx->prevLuxIndex = 100;
  block.luxIndex = 300;  // sample 2, motion 1 > 0.7
  ASSERT_EQ(AeAdptiveCalc(ctx), 0u);
  EXPECT_EQ(ctx->aeState, 2u);
  EXPECT_FLOAT_EQ(ctx->motion, 1.0f);
  ASSERT_EQ(AeAdptiveCalc(ctx), 0u);  // no change: motion decays to 0.5
  EXPECT_EQ(ctx->aeState, 1u);
  ctx->aeState = 0;
  ctx->prevLuxIndex = 1;
  block.luxIndex = 1000;
  // The change from 1 to 1000 is far larger than the one that held above, yet state 0 stays.
  ASSERT_EQ(AeAdptiveCalc(ctx), 0u);
  EXPECT_EQ(ctx->aeState, 0u) << "the first frame never holds";
}

TEST_F(AecControl, FrameCalculationAveragesOverTheCycle) {
  ctx->frameCalEnable = 1;
  block.framesPerCycle = 6;  // a delay of 5: six positions
  measured(0.001f, 1, 1);
  ASSERT_EQ(frame(25), 0u);
  for (unsigned i = 0; i < 6; ++i) EXPECT_NEAR(ctx->expRing[i], 0.002, 1e-7) << "the first frame fills the ring";
  // The frame before wrote its own exposure into the block. Starting again from 1 ms makes the new
  // entry 50 / 12.5 x 0.001 = 0.004.
  measured(0.001f, 1, 1);
  ASSERT_EQ(frame(50 / 4.0), 0u);
  // The newest exposure sits at the end and the older ones before it.
  EXPECT_NEAR(ctx->expRing[5], 0.004, 1e-7);
  EXPECT_NEAR(ctx->expRing[4], 0.002, 1e-7);
  block.framesPerCycle = 40;  // more than the ring holds: six
  ASSERT_EQ(frame(20), 0u);
  for (float v : ctx->smoothRing) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(AecControl, TheIrLightMovesInsteadOfTheExposure) {
  block.irEnable = 1;
  block.irMinStrength = 10;
  block.irMaxStrength = 200;
  ctx->maxExpForExlight = 0.001f;
  ctx->minExpForExlight = 0.0001f;
  // 10 ms is above maxExpForExlight, and the luma of 10 is far below the target of 50.
  measured(0.01f, 1, 1);
  const float time = block.intTime;
  ASSERT_EQ(frame(10), 0u);  // dark: the light comes on at its lowest strength
  EXPECT_EQ(block.irOn, 1);
  EXPECT_EQ(block.irStrength, 10);
  EXPECT_EQ(block.irState, 1u);
  EXPECT_EQ(block.intTime, time) << "time and gains stay while the light is adjusted";
  ASSERT_EQ(frame(10), 0u);
  EXPECT_GT(block.irStrength, 10);
  EXPECT_LE(block.irStrength, 255);
  // Puts the light at its maximum directly instead of running frames until it gets there.
  block.irStrength = 200;
  ASSERT_EQ(frame(10), 0u);
  EXPECT_EQ(block.irState, 2u) << "at its highest strength the light is held";
}

}  // namespace
