// AE algorithm: defaults, configuration, mode and ROI, the metering of one frame (saturation
// extension, sampling steps, strategies, ROI), the lux index and the metadata event.
#include <gtest/gtest.h>

#include <string.h>

#include <cmath>
#include <limits>

#include "aec_fixture.h"

namespace {

using aaatest::AecTest;
using aaatest::Stats;

// Checks the AE settings and the path from block statistics to a metered luma and lux index.
// meter() runs the two metering steps in their required order: AeStatisticProcess provides the
// luma grid, which is null in a new context, and AeCalcMeanLuma then leaves its results in the
// context. The lux index is calculated from that luma, so its test meters first. Where a call must
// leave the exposure alone, the controller block is copied before it and compared byte for byte
// afterwards.
class AecMetering : public AecTest {
 protected:
  uint32_t meter(const Stats &s) {
    const Kvo3AEventData_t e = aaatest::event(s);
    const uint32_t r = AeStatisticProcess(ctx, &e);
    return r != 0 ? r : AeCalcMeanLuma(ctx, &e);
  }
};

// The defaults are those of a context nobody has configured; other tests here rely on them, such
// as weights of 1 and a set point of 50.
TEST_F(AecMetering, DefaultsAndConfigurationCopies) {
  EXPECT_EQ(ctx->setPoint, 50);
  EXPECT_EQ(ctx->tolerance, 20);
  EXPECT_EQ(ctx->flickerTime, 0.01f);
  EXPECT_EQ(ctx->lowlightLinearLevel, 4u);
  EXPECT_EQ(ctx->lowlightHdrGain[3], 32);
  EXPECT_EQ(ctx->windowWeight[1023], 1.0f);
  EXPECT_EQ(ctx->performanceMode, 1u);
  EXPECT_EQ(ctx->meanLuma, 0.1f);
  EXPECT_EQ(ctx->smoothedTarget, 50);
  EXPECT_EQ(ctx->lumaGrid, nullptr);

  // Starts from zeros, so each field not set below replaces its default with 0. Weight 18 shows
  // this: it goes from 1 to 0, as a configuration is copied whole and not merged.
  KvoAeConfig_t k{};
  k.setPoint = 70;
  k.tolerance = 5;
  k.expTable[4] = {0.02f, 2, 1, 1};
  k.expv2WindowWeight[17] = 3;
  k.performanceMode = 4;
  k.aeStrategyMode = 2;
  k.lumindexCalib = 1.5f;
  ASSERT_EQ(AecSetConfig(ctx, &k), 0u);
  EXPECT_EQ(ctx->setPoint, 70);
  EXPECT_EQ(ctx->smoothedTarget, 70) << "the smoothed target restarts at the set point";
  EXPECT_EQ(ctx->expTable[4].intTime, 0.02f);
  EXPECT_EQ(ctx->windowWeight[17], 3);
  EXPECT_EQ(ctx->windowWeight[18], 0);
  EXPECT_EQ(ctx->performanceMode, 4u);
  EXPECT_EQ(ctx->aeStrategyMode, 2u);
  EXPECT_EQ(ctx->lumindexCalib, 1.5f);
  // A null argument returns 3 on either side, and the settings made above are not the subject any
  // more.
  EXPECT_EQ(AecSetConfig(ctx, nullptr), 3u);
  EXPECT_EQ(AecSetConfig(nullptr, &k), 3u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AecSetConfig ctx or config is NULL.\n"));
}

// The scene mode and the flicker period are judged separately. A refused one keeps its value and
// prints the message while the other still takes effect, and the call returns 0 either way.
TEST_F(AecMetering, ModeSetsSceneEvaluationAndFlickerQuantum) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    uint32_t semMode, period;
    float user;
    uint32_t expectedSem;
    float expectedFlicker;
    bool refused;
  };
  // A user frequency of 100 gives half its period, 1 / (2 x 100) = 0.005 s. The value 1e-39 is
  // positive and finite, but its half period of 5e38 is more than a float can hold, so it is
  // refused too.
  const Case cases[] = {
      {1, 0, 0, 1, 1e-6f, false},          {0, 1, 0, 0, 0.01f, false},
      {1, 2, 0, 1, 0.008333334f, false},   {0, 3, 100, 0, 0.005f, false},
      {2, 1, 0, 0, 0.01f, true},           // metadata mode is not the algorithm's: kept
      {0, 4, 0, 0, 0.01f, true},           // no such period: kept
      {0, 3, 0, 0, 0.01f, true},           // a user period must be a positive finite number
      {0, 3, -50, 0, 0.01f, true},         {0, 3, nan, 0, 0.01f, true},
      {0, 3, inf, 0, 0.01f, true},         {0, 3, 1e-39f, 0, 0.01f, true},
  };
  for (const Case &c : cases) {
    // Known values before each case make "kept" visible and stop one case from leaking into the
    // next.
    ctx->semMode = 0;
    ctx->flickerTime = 0.01f;
    const KvoAeMode_t mode{c.semMode, c.period, c.user};
    EXPECT_EQ(AecSetMode(ctx, &mode), 0u);
    EXPECT_EQ(ctx->semMode, c.expectedSem) << c.semMode << "/" << c.period << "/" << c.user;
    EXPECT_FLOAT_EQ(ctx->flickerTime, c.expectedFlicker) << c.semMode << "/" << c.period << "/" << c.user;
    const std::string console = fwtest::consoleTake();
    EXPECT_EQ(c.refused, printed(console, "can not select\n")) << c.semMode << "/" << c.period;
  }
  EXPECT_EQ(AecSetMode(nullptr, nullptr), 3u);
}

TEST_F(AecMetering, RoiKeepsOnlyItsWindowsAndResetRestartsARunningState) {
  Kvo3ARoi_t roi{};
  roi.roiNum = 2;
  roi.roiWeight = 0.7f;
  roi.roiWindow[0] = {1, 2, 3, 4, 5};
  roi.roiWindow[1] = {6, 7, 8, 9, 10};
  // Filled although the count is 2, so that copying the whole array would be noticed.
  roi.roiWindow[2] = {99, 99, 99, 99, 99};
  ASSERT_EQ(AecSetROI(ctx, &roi), 0u);
  EXPECT_EQ(ctx->roiNum, 2);
  EXPECT_EQ(ctx->roiWeight, 0.7f);
  EXPECT_EQ(ctx->roiWindow[1].weight, 10);
  EXPECT_EQ(ctx->roiWindow[2].weight, 0) << "windows beyond the count are not copied";
  roi.roiNum = 0;
  ASSERT_EQ(AecSetROI(ctx, &roi), 0u);
  EXPECT_EQ(ctx->roiWindow[0].weight, 0) << "no windows clears all of them";
  // A count above the array size has to be cut before the copy, which would otherwise run past
  // both arrays.
  roi.roiNum = 200;
  ASSERT_EQ(AecSetROI(ctx, &roi), 0u);
  EXPECT_EQ(ctx->roiNum, KVO3A_ROI_WINDOWS) << "never more windows than there is room for";

  // Starts at a value that is no state here, so the 0 below must have been written by the call.
  uint32_t state = 9;
  EXPECT_EQ(AeReset(ctx), 0u);
  ASSERT_EQ(AecGetStatus(ctx, &state), 0u);
  EXPECT_EQ(state, 0u) << "reset never leaves state 0";
  // A locked state goes back to running, not to 0, so the frame after a reset is not treated as
  // the first one.
  ctx->aeState = ctx->convergeState = 2;
  EXPECT_EQ(AeReset(ctx), 0u);
  EXPECT_EQ(ctx->aeState, 1u);
  EXPECT_EQ(ctx->convergeState, 1u);
  EXPECT_EQ(AeReset(nullptr), 3u);
  EXPECT_EQ(AecGetStatus(ctx, nullptr), 3u);
}

TEST_F(AecMetering, WholeFrameMeanWithSaturationExtension) {
  struct Case {
    double luma;
    float mean;
  };
  // Above 220 a luma is stretched to luma x 8.343 - 1615: 221 gives 228.803 and 250 gives 470.75.
  // At 220 the line would give 220.46, so there is hardly a jump. Black is raised to 0.0001.
  const Case cases[] = {{0, 0.0001f}, {50, 50}, {220, 220}, {221, 228.803f}, {250, 250 * 8.343f - 1615}};
  for (const Case &c : cases) {
    Stats s;
    s.fill(c.luma);
    ASSERT_EQ(meter(s), 0u);
    EXPECT_NEAR(ctx->meanLuma, c.mean, 1e-3) << c.luma;
    // The unscaled luma skips the stretching but has the same lower limit, so it can be divided
    // by.
    EXPECT_NEAR(ctx->unscaledLuma, c.luma > 0 ? c.luma : 0.0001, 1e-3) << c.luma;
  }
}

TEST_F(AecMetering, WindowWeightsAndHdrRatio) {
  Stats s;
  s.fill(10);
  for (unsigned c = 0; c < 32; ++c) s.set(0, c, 100);  // a bright top row
  for (float &w : ctx->windowWeight) w = 0;
  // Only the top row counts, so the mean is its 100 and not the 12.8 of the whole frame.
  for (unsigned c = 0; c < 32; ++c) ctx->windowWeight[c] = 1;
  ASSERT_EQ(meter(s), 0u);
  EXPECT_NEAR(ctx->meanLuma, 100, 1e-3) << "only the weighted blocks count";

  for (float &w : ctx->windowWeight) w = 0;
  ASSERT_EQ(meter(s), 0u);
  EXPECT_EQ(ctx->meanLuma, 0.0001f) << "no weight at all meters as black, not as a division by zero";

  for (float &w : ctx->windowWeight) w = 1;
  s.fill(20);
  // Built here rather than through meter(), which makes its own event and could not carry the
  // ratio.
  Kvo3AEventData_t e = aaatest::event(s);
  e.hdrRatioValid = 1;
  e.hdrRatio = 4;
  ASSERT_EQ(AeStatisticProcess(ctx, &e), 0u);
  ASSERT_EQ(AeCalcMeanLuma(ctx, &e), 0u);
  EXPECT_NEAR(ctx->meanLuma, 80, 1e-3);
  EXPECT_NEAR(ctx->unscaledLuma, 20, 1e-3) << "the lux index reads the unscaled mean";
  // 20 x 1e6 is far beyond 24 bits, so the grid entry stops just below 256.
  e.hdrRatio = 1e6f;
  ASSERT_EQ(AeStatisticProcess(ctx, &e), 0u);
  ASSERT_EQ(AeCalcMeanLuma(ctx, &e), 0u);
  EXPECT_NEAR(ctx->lumaGrid[0], 16777215.0 / 65536.0, 1e-3) << "scaled values stop at the statistics' width";
}

TEST_F(AecMetering, SamplingStepsReadOnlyTheirGroups) {
  // Each block's luma tells where it is; at step 4 only the 2 x 2 groups at rows and columns
  // 0, 4, 8, ... are read, at step 2 every group and every grid entry.
  struct Case {
    uint32_t mode;
    unsigned stride;
  };
  for (const Case &c : {Case{4, 4}, Case{2, 2}}) {
    Stats s;
    // The background of 200 is brighter than any group below, so at step 4 reading a block outside
    // the groups would pull the mean up.
    s.fill(200);
    double expected = 0;
    unsigned groups = 0;
    for (unsigned r = 0; r < 32; r += c.stride) {
      for (unsigned col = 0; col < 32; col += c.stride) {
        // Lumas from 1 to 37 that differ between neighbouring groups, so reading the wrong ones
        // changes the mean.
        const double luma = 1 + (r * 32 + col) % 37;
        for (unsigned dr = 0; dr < 2; ++dr)
          for (unsigned dc = 0; dc < 2; ++dc) s.set(r + dr, col + dc, luma);
        expected += luma;
        ++groups;
      }
    }
    ctx->performanceMode = c.mode;
    ASSERT_EQ(meter(s), 0u);  // allocates the grid
    // Bytes of 0xff make every float a NaN, so a finite entry afterwards is one the second run
    // wrote. The first run is needed because there is no grid to fill before it.
    memset(ctx->lumaGrid, 0xff, 32 * 32 * sizeof(float));
    ASSERT_EQ(meter(s), 0u);
    EXPECT_NEAR(ctx->meanLuma, expected / groups, 1e-2) << "mode " << c.mode;
    unsigned written = 0;
    for (unsigned i = 0; i < 1024; ++i) written += std::isfinite(ctx->lumaGrid[i]) ? 1 : 0;
    // Step 4 reads 8 x 8 groups of four blocks, which is 256 entries; step 2 reads 16 x 16 groups
    // and so covers all 1024.
    EXPECT_EQ(written, c.mode == 2 ? 1024u : 4u * 64u) << "grid entries written at mode " << c.mode;
  }
  ctx->performanceMode = 3;
  Stats s;
  s.fill(50);
  EXPECT_EQ(meter(s), 1u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AE performanceOptiMode wrong\n"));
}

TEST_F(AecMetering, StrategiesBlendTheHistogramMean) {
  Stats s;
  s.fill(100);
  s.set(0, 0, 40);
  s.set(0, 1, 60);
  s.set(5, 5, 170);
  s.set(5, 6, 150);
  // Spread ((170 + 150) - (40 + 60)) / 2 = 110: r = 1 (at least 1).
  ctx->aeStrategyMode = 1;
  ASSERT_EQ(meter(s), 0u);
  const double plain = (100.0 * 1020 + 40 + 60 + 170 + 150) / 1024;
  // With r = 1 and no block counted more than once, both halves are the plain mean, so the blend
  // changes nothing.
  const double blended = 0.5 * ((1 * plain + plain) / 2) + 0.5 * plain;
  EXPECT_NEAR(ctx->meanLuma, blended, 1e-3) << "nothing above the threshold: T / C is the plain mean";

  s.set(9, 9, 250);  // spread ((250 + 170) - (40 + 60)) / 2 = 160, r = 1.25, one block counted 15 times
  ASSERT_EQ(meter(s), 0u);
  const double mean = (100.0 * 1019 + 40 + 60 + 170 + 150 + 250) / 1024;
  const double sat = mean;  // below 220, no extension
  // The bright block weighs 15 in both the sum and the count, which lifts this mean to 102.2
  // against a plain 100.2. The blend is then 0.5 x (125.2 + 102.2) / 2 + 0.5 x 100.2 = 106.9, so a
  // highlight makes the frame meter brighter.
  const double hist = (100.0 * 1019 + 40 + 60 + 170 + 150 + 250 * 15) / (1023 + 15);
  EXPECT_NEAR(ctx->meanLuma, 0.5 * ((1.25 * sat + hist) / 2) + 0.5 * sat, 1e-2);
  EXPECT_NEAR(ctx->lumaGrid[9 * 32 + 9], 250 * 15, 1e-2) << "the scaling is written into the grid";

  ctx->aeStrategyMode = 2;
  ASSERT_EQ(meter(s), 0u);
  const double low = (100.0 * 1019 + 40 + 60 + 170 + 150 + 250) / 1024;
  const double lowHist = low;  // nothing below 20
  // Here the factor is 2 - 1.25 = 0.75, and the same frame meters darker: 0.5 x (75.1 + 100.2) / 2
  // + 0.5 x 100.2 = 93.9.
  EXPECT_NEAR(ctx->meanLuma, 0.5 * ((low * (2 - 1.25) + lowHist) / 2) + 0.5 * low, 1e-2);
}

TEST_F(AecMetering, RoiBlendsItsWindowsAverage) {
  Stats s;
  s.fill(40);
  for (unsigned r = 0; r < 16; ++r)
    for (unsigned c = 0; c < 16; ++c) s.set(r, c, 120);  // the top-left quarter is bright
  ctx->roiNum = 1;
  ctx->roiWeight = 0.5f;
  // The whole frame averages (120 + 3 x 40) / 4 = 60 and the window 120, so equal shares give 90.
  ctx->roiWindow[0] = {0, 0, 960, 540, 1};
  ASSERT_EQ(meter(s), 0u);
  EXPECT_NEAR(ctx->meanLuma, 0.5 * 120 + 0.5 * 60, 1e-3);

  // The weight sum is the divisor of the window average, so zero has to switch the ROI off for the
  // frame.
  ctx->roiWindow[0] = {0, 0, 960, 540, 0};
  ASSERT_EQ(meter(s), 0u);
  EXPECT_NEAR(ctx->meanLuma, 60, 1e-3) << "weights summing to zero leave the metered mean";
  const std::string console = fwtest::consoleTake();
  EXPECT_TRUE(printed(console, "ROI weight sum is zero, ROI function close.\n"));
  EXPECT_TRUE(printed(console, " AE LOG: ROI function not running status\n"));

  // Only the bottom right corner is left of this window, where the luma is 40, so the result is
  // 50.
  ctx->roiWindow[0] = {1900, 1000, 5000, 5000, 1};  // reaches beyond the window: cut to the grid
  ASSERT_EQ(meter(s), 0u);
  EXPECT_NEAR(ctx->meanLuma, 0.5 * 40 + 0.5 * 60, 1e-3);
}

TEST_F(AecMetering, LuxIndexFollowsTheExposureOfTheLuma) {
  Stats s;
  s.fill(50);
  ASSERT_EQ(meter(s), 0u);
  // The limits also hold the reference exposure, minIntTimeRef x minSensorGain = 1e-5, from which
  // the index counts.
  sensorLimits();
  struct Case {
    float intTime, gain, isp, calib;
    double expected;
  };
  const double step = 0.02955880224154443;
  // The index grows with the logarithm of exposure over reference. Doubling the exposure adds
  // 23.45; 1 ms x 4 x 2 is 800 times the reference and gives 226.1, plus the calibration of 3. A
  // zero exposure has no logarithm and leaves the calibration alone.
  const Case cases[] = {
      {1e-5f, 1, 1, 0, 0},                        // the reference exposure at luma 50
      {2e-5f, 1, 1, 0, std::log(2.0) / step},
      {1e-3f, 4, 2, 3, 3 + std::log(800.0) / step},
      {1e-6f, 1, 1, 0, 0},                        // below the reference: never negative
      {1e-6f, 1, 1, -5, 0},
      {0, 1, 1, 2, 2},                            // nothing measured: only the calibration
  };
  for (const Case &c : cases) {
    measured(c.intTime, c.gain, c.isp);
    ctx->lumindexCalib = c.calib;
    ASSERT_EQ(AecCaclIndex(ctx), 0u);
    EXPECT_NEAR(block.luxIndex, c.expected, 1e-3) << c.intTime << " x " << c.gain << " x " << c.isp;
  }
}

TEST_F(AecMetering, AGridThatCannotBeAllocatedFailsTheFrameAndWritesNothing) {
  Stats s;
  s.fill(50);
  sensorLimits();
  measured(0.01f, 1, 1);
  const Kvo3AAeController_t before = block;
  const Kvo3AEventData_t e = aaatest::event(s);
  // The context is new and has no grid yet, so the failing allocation is met in the very first
  // frame.
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(AecPostEvent(ctx, &e), 1u);
  rtos_host_heap_fail(0, 0);
  EXPECT_EQ(memcmp(&before, &block, sizeof block), 0);
  EXPECT_EQ(ctx->aeState, 0u);
  // Still the initial value, so the failed frame was not metered.
  EXPECT_EQ(ctx->meanLuma, 0.1f);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AeStatisticProcess function calculating fail\n"));
  EXPECT_EQ(AecPostEvent(ctx, &e), 0u) << "the next frame allocates it";
}

// Statistics that do not fit return 1, while a null context returns 3, so a caller can tell a bad
// frame from a bad call.
TEST_F(AecMetering, StatisticsOfAnotherGridOrNoneAreRefused) {
  Stats s;
  Kvo3AEventData_t e = aaatest::event(s);
  e.gridSize = 33;
  EXPECT_EQ(AeStatisticProcess(ctx, &e), 1u);
  e.gridSize = 32;
  e.statistics = nullptr;
  EXPECT_EQ(AeStatisticProcess(ctx, &e), 1u);
  EXPECT_EQ(AeStatisticProcess(nullptr, &e), 3u);
  EXPECT_EQ(AeCalcMeanLuma(nullptr, &e), 3u);
  EXPECT_EQ(AecCaclIndex(nullptr), 3u);
}

TEST_F(AecMetering, MetadataEventMetersWithoutTouchingTheExposure) {
  Stats s;
  s.fill(25);
  sensorLimits();
  measured(0.01f, 2, 1);
  // All zero, so aeValid is 0 and the call succeeds without writing any result.
  Kvo3AMetaDataEvent_t m{};
  EXPECT_EQ(AecMetaDataEvent(ctx, &m), 0u) << "no AE part: nothing done";
  EXPECT_EQ(meta.totalGain, 0);
  // The event brings its own exposure, gains and reference. They differ from the block in the ISP
  // gain (1.5 against 1) and the shortest time (1e-4 against 1e-5), so using the block's values
  // would give another index.
  m.aeValid = 1;
  m.metadataExposureTime[0] = 0.01f;
  m.metadataGain[0] = 2;
  m.integTimeMax = 0.04f;
  m.ispDgain = 1.5f;
  m.event = aaatest::event(s);
  m.minExposureTime = 1e-4f;
  m.minSensorGain = 1;
  const Kvo3AAeController_t before = block;
  ASSERT_EQ(AecMetaDataEvent(ctx, &m), 0u);
  // The time counts as a share of the longest one: 0.01 / 0.04 x 2 x 1.5 = 0.75.
  EXPECT_FLOAT_EQ(meta.totalGain, 0.01f / 0.04f * 2 * 1.5f);
  // The luma of 25 is half the reference 50 and doubles the argument: 0.03 x 2 / 1e-4 = 600, an
  // index of about 216.4.
  EXPECT_NEAR(meta.luxIndex, std::log(0.01 * 2 * 1.5 * 50 / 25 / 1e-4) / 0.02955880224154443, 1e-2);
  EXPECT_EQ(memcmp(&before, &block, sizeof block), 0) << "no exposure computed";
  EXPECT_EQ(ctx->aeState, 0u);
  EXPECT_EQ(AecMetaDataEvent(ctx, nullptr), 3u);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AecMetaDataEvent ctx is NULL.??meta pointer is null\n"));
}

}  // namespace
