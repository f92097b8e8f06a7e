// The tuning modules on their block drivers over the ISP model: the pattern's cases per module,
// then each module's own examples at the driver getters and the register log.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "a2dnr.h"
#include "acproc.h"
#include "age.h"
#include "isp_drv_priv.h"
#include "module_harness.h"

namespace moduletest {

// ---- harnesses of the shared cases ----

struct Dnr2Harness : DriverHarness {
  MODULE_HARNESS_CALLS(A2Dnr, A2DnrHandle_t, A2DnrDeinit)
  MODULE_HARNESS_FRAME(A2Dnr, A2DnrHandle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  // The shared cases read these two: Deinit of a running instance succeeds, so the state case
  // clears mod_ afterwards, and gains of 1, 2, 2 are refused by SetMode(AUTO_MODE) with
  // RET_WRONG_CONFIG.
  static constexpr bool deinitRefusedRunning = false, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  // A frame while stopped or in MANUAL_MODE answers idleResult. A table of zero points is accepted
  // when set and refused with levelZeroResult once AUTO_MODE is asked for.
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void configure(void *) {}
  RESULT enable(void *h) { return A2DnrEnable(static_cast<A2DnrHandle_t>(h)); }
  RESULT disable(void *h) { return A2DnrDisable(static_cast<A2DnrHandle_t>(h)); }
  // The values grow with the gain, so a new gain gives new register values, and a second table
  // with scale 0.5 can be told from the first. At gain 4 and scale 1 sigma is 6 and the strength
  // 40.
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    A2DnrAutoParamTable_t t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gain[i] = g[i];
      t.sigma[i] = 1.5f * g[i] * scale;
      // The cast drops the fraction and holds up to 255, so g * scale has to stay below 25.6.
      t.strength[i] = static_cast<uint8_t>(10 * g[i] * scale);
      for (int j = 0; j < 12; j++) {
        // The last point lies at 11 * 300 = 3300, inside the 0 to 4095 the luma curve accepts.
        t.lumaCurveX[i][j] = static_cast<uint16_t>(j * 300);
        t.lumaCurveY[i][j] = static_cast<uint16_t>(100 * g[i] * scale);
      }
    }
    return A2DnrSetAutoParamTable(static_cast<A2DnrHandle_t>(h), &t);
  }
  // Fills the whole structure with 0x5a first. A lumaEnable still reading 0x5a5a5a5a shows that
  // the call on a stopped module left the output alone; the other fields are not looked at.
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    A2DnrStatus_t s;
    std::memset(&s, 0x5a, sizeof s);
    const RESULT rc = A2DnrGetStatus(static_cast<A2DnrHandle_t>(h), running, mode, &s);
    *untouched = s.lumaEnable == 0x5a5a5a5au;
    return rc;
  }
};

// This module is addressed by its instance index, so Pattern::create() casts cfg.instanceIndex to
// the void pointer that these calls cast back.
struct GeHarness : DriverHarness {
  MODULE_HARNESS_CALLS(AGe, AGeHandle_t, AGeDeinit)
  MODULE_HARNESS_FRAME(AGe, AGeHandle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Index;
  // Deinit answers RET_BUSY while the module runs, so it has to be disabled first. Gains that do
  // not increase, such as 1, 2, 2, are accepted by SetMode(AUTO_MODE).
  static constexpr bool deinitRefusedRunning = true, checksIncrease = false;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void configure(void *) {}
  RESULT enable(void *h) { return AGeEnable(static_cast<AGeHandle_t>(h)); }
  RESULT disable(void *h) { return AGeDisable(static_cast<AGeHandle_t>(h)); }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    AGeAutoParamTable_t t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gain[i] = g[i];
      // Gains 1, 2 and 4 give 20, 40 and 80, well under the limit just below 512.
      t.threshold[i] = 20 * g[i] * scale;
    }
    return AGeSetAutoParamTable(static_cast<AGeHandle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    // A negative threshold is outside the accepted range, so -3 cannot be mistaken for a value the
    // module reported.
    float t = -3.0f;
    const RESULT rc = AGeGetStatus(static_cast<AGeHandle_t>(h), running, mode, &t);
    *untouched = t == -3.0f;
    return rc;
  }
};

struct CprocHarness : DriverHarness {
  MODULE_HARNESS_CALLS(ACproc, ACprocHandle_t, ACprocDeinit)
  MODULE_HARNESS_FRAME(ACproc, ACprocHandle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  // As with Ge a running instance refuses Deinit, but here the gain axis must increase, as it must
  // for Dnr2.
  static constexpr bool deinitRefusedRunning = true, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void configure(void *) {}
  RESULT enable(void *h) { return ACprocEnable(static_cast<ACprocHandle_t>(h)); }
  RESULT disable(void *h) { return ACprocDisable(static_cast<ACprocHandle_t>(h)); }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    ACprocAutoParamTable_t t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gains[i] = g[i];
      // The factors keep the interpolated frames inside the ranges: at gain 4 and scale 1 contrast
      // is 1.0, brightness 40, saturation 1.2 and hue 20. A larger gain or scale in the shared
      // cases could turn their RET_SUCCESS into RET_OUT_OF_RANGE.
      t.contrast[i] = 0.25f * g[i] * scale;
      t.bright[i] = 10 * g[i] * scale;
      t.saturation[i] = 0.3f * g[i] * scale;
      t.hue[i] = 5 * g[i] * scale;
    }
    return ACprocSetAutoParamTable(static_cast<ACprocHandle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    ACprocConfig_t c = {-1, -1, -1, -1};
    const RESULT rc = ACprocGetStatus(static_cast<ACprocHandle_t>(h), running, mode, &c);
    *untouched = c.bright == -1 && c.hue == -1;
    return rc;
  }
};

}  // namespace moduletest

namespace patterntest {
using Modules = testing::Types<moduletest::Dnr2Harness, moduletest::GeHarness, moduletest::CprocHarness>;
// Runs the registered pattern cases once per harness in the list. A further module joins by adding
// its harness type there.
INSTANTIATE_TYPED_TEST_SUITE_P(Modules, Pattern, Modules);
}  // namespace patterntest

namespace moduletest {
namespace {

// ---- 2D noise reduction ----

using Dnr2 = On<Dnr2Harness>;

// The sigma 10 row fits 4096 * exp(-i * i / 9) with the fraction dropped: entry 3 is 1506.8, so
// 1506, and entry 0 is held to 4095. Sigma 70 with range 1 and sigma 20 with range 0 share one
// table, and the multiplier alone, 936 against 163, tells them apart.
TEST_F(Dnr2, WeightTableAndMultiplier) {
  auto h = static_cast<A2DnrHandle_t>(mod_);
  const struct {
    float sigma;
    uint8_t range;
    uint16_t mul;
    uint16_t head[10];  // the first ten table entries
  } cases[] = {
      {70, 1, 936, {4095, 4084, 4051, 3997, 3922, 3827, 3714, 3586, 3443, 3288}},  // built in
      {10, 1, 1024, {4095, 3665, 2626, 1506, 692, 254, 75, 17, 3, 0}},
      {20, 0, 163, {4095, 4084, 4051, 3997, 3922, 3827, 3714, 3586, 3443, 3288}},
      {0, 0, 1024, {4095, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // clamped to 0.1
  };
  for (const auto &c : cases) {
    // The first and last members reach the block unscaled, which the checks on pregammaStrength
    // and sigmaSqr below rely on.
    const A2DnrConfig_t cfg = {0x12, c.sigma, 5, c.range, 77};
    ASSERT_EQ(run([&] { return A2DnrSetCurrentConfigure(h, &cfg); }), RET_SUCCESS) << c.sigma;
    LumicIsp2DnrConfig_t hw = {};
    ASSERT_EQ(run([&] { return LumicIsp2DnrGetConfig(h_.drv, &hw); }), RET_SUCCESS);
    EXPECT_EQ(hw.weightMulFactor, c.mul) << c.sigma;
    for (int i = 0; i < 10; i++) EXPECT_EQ(hw.sigmaYLut[i], c.head[i]) << c.sigma << " " << i;
    EXPECT_EQ(hw.pregammaStrength, 0x12u);
    EXPECT_EQ(hw.sigmaSqr, 77u);
  }
  // Out of range: the first failing check answers 6 and nothing reaches the block.
  const A2DnrConfig_t bad[] = {{0, 100.1f, 0, 0, 0}, {0, kNan, 0, 0, 0}, {0, kInf, 0, 0, 0},
                               {0, 1, 128, 0, 0},    {0, 1, 0, 2, 0},    {0, 1, 0, 0, 4096}};
  // Clearing here makes the count cover the refused calls alone; the accepted rows above did
  // write.
  h_.clearWrites();
  for (const A2DnrConfig_t &b : bad) EXPECT_EQ(run([&] { return A2DnrSetCurrentConfigure(h, &b); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(h_.writes(), 0u);
}

// The block takes each x as an exponent of two, so 7 stands for position 128. Repeated positions
// such as 301, 301 and the run of 4095 are accepted.
TEST_F(Dnr2, LumaCurveSnapsToPowersOfTwo) {
  auto h = static_cast<A2DnrHandle_t>(mod_);
  A2DnrLumaCurve_t curve = {{0, 100, 300, 301, 301, 4000, 4095, 4095, 4095, 4095, 4095, 4095},
                            {1, 2, 3, 0x4000, 0xffff, 6, 7, 8, 9, 10, 11, 12}};
  ASSERT_EQ(run([&] { return A2DnrLumaSetCurrentCurve(h, &curve); }), RET_SUCCESS);
  LumicIsp2DnrLumaCurve_t hw = {};
  ASSERT_EQ(run([&] { return LumicIsp2DnrGetLumaCurve(h_.drv, &hw); }), RET_SUCCESS);
  // 0 -> 100: 2^7 = 128 is nearer than 64; 128 -> 300: d 172, 256 ... ; y clamped to 0x3fff.
  EXPECT_EQ(hw.lumaCurveX[0], 0u);
  EXPECT_EQ(hw.lumaCurveX[1], 7u);
  EXPECT_EQ(hw.lumaCurveX[2], 8u);  // 128 + 256 = 384 vs 128 + 128 = 256: 256 is nearer to 300
  EXPECT_EQ(hw.lumaCurveY[3], 0x3fffu);
  EXPECT_EQ(hw.lumaCurveY[4], 0x3fffu);
  EXPECT_EQ(hw.lumaCurveY[5], 6u);
  // The read-back gives the caller's curve while the block holds what was written.
  A2DnrLumaCurve_t back = {};
  EXPECT_EQ(run([&] { return A2DnrLumaGetCurrentCurve(h, &back); }), RET_SUCCESS);
  // The comparison includes the two clamped points, so 0x4000 and 0xffff come back as given and
  // not as 0x3fff.
  EXPECT_EQ(std::memcmp(&back, &curve, sizeof back), 0);
  // 4095 is the last x accepted. An x beyond it is refused, unlike a y beyond 0x3fff, which is
  // clamped.
  curve.lumaCurveX[11] = 4096;
  EXPECT_EQ(run([&] { return A2DnrLumaSetCurrentCurve(h, &curve); }), RET_OUT_OF_RANGE);
}

// Gain 2 lies midway between the points 1 and 3, so sigma becomes 3 and the strength 12.5. The
// expected 13 shows rounding, where truncation would give 12.
TEST_F(Dnr2, AutoFrameRoundsStrengthAndStatusFollows) {
  auto h = static_cast<A2DnrHandle_t>(mod_);
  A2DnrAutoParamTable_t t = {};
  t.autoLevel = 2;
  t.gain[0] = 1;
  t.gain[1] = 3;
  t.sigma[0] = 2;
  t.sigma[1] = 4;
  t.strength[0] = 10;
  t.strength[1] = 15;  // 12.5 at gain 2
  ASSERT_EQ(A2DnrSetAutoParamTable(h, &t), RET_SUCCESS);
  // Both the enable and AUTO_MODE are needed before the frame; with either missing it answers
  // RET_CANCELED.
  ASSERT_EQ(run([&] { return A2DnrEnable(h); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return A2DnrSetMode(h, AUTO_MODE); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return A2DnrProcessFrame(h, 2.0f); }), RET_SUCCESS);
  LumicIsp2DnrConfig_t hw = {};
  ASSERT_EQ(run([&] { return LumicIsp2DnrGetConfig(h_.drv, &hw); }), RET_SUCCESS);
  EXPECT_EQ(hw.strength, 13u);
  uint32_t running = 0, mode = 0;
  A2DnrStatus_t s = {};
  ASSERT_EQ(run([&] { return A2DnrGetStatus(h, &running, &mode, &s); }), RET_SUCCESS);
  EXPECT_EQ(running, 1u);
  EXPECT_EQ(mode, uint32_t{AUTO_MODE});
  EXPECT_FLOAT_EQ(s.config.sigma, 3.0f);
  EXPECT_EQ(s.lumaEnable, 1u);  // Init enabled the curve
  // A table value beyond the range fails the frame with 6; the block keeps its values.
  t.sigma[1] = kInf;
  // The infinite sigma passes here because table values are checked when a frame interpolates
  // them.
  ASSERT_EQ(A2DnrSetAutoParamTable(h, &t), RET_SUCCESS);
  h_.clearWrites();
  // The gain has to differ from the 2.0 of the last frame, or the frame would be skipped with
  // RET_CANCELED before it reached the bad value.
  EXPECT_EQ(run([&] { return A2DnrProcessFrame(h, 2.5f); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(h_.writes(), 0u);
  // The block holding another table than the one written: 15.
  hw.sigmaYLut[5] ^= 1;
  // The failed frame wrote nothing, so hw, read before it, still equals the block's contents. One
  // flipped bit in one weight is then the whole difference that the status has to notice.
  ASSERT_EQ(run([&] { return LumicIsp2DnrSetConfig(h_.drv, &hw); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return A2DnrGetStatus(h, &running, &mode, &s); }), RET_WRONG_CONFIG);
}

// ---- green equilibration ----

using Ge = On<GeHarness>;

// The code is the threshold times 128 with the fraction dropped: 1.5 gives 192, 511.992 gives
// 65534.98 and so 65534, and 0.0078 gives 0. The top is 65535 / 128 = 511.9921875, and a value
// less than 1e-6 below zero still passes as 0.
TEST_F(Ge, ThresholdCodes) {
  auto h = static_cast<AGeHandle_t>(mod_);
  const struct {
    float t;
    RESULT rc;
    uint32_t code;
  } cases[] = {{1.5f, RET_SUCCESS, 192},         {511.992f, RET_SUCCESS, 65534},     {0.0078f, RET_SUCCESS, 0},
               {-0.0000005f, RET_SUCCESS, 0},    {512, RET_OUT_OF_RANGE, 0},         {-1, RET_OUT_OF_RANGE, 0},
               {kNan, RET_OUT_OF_RANGE, 0},      {-kInf, RET_OUT_OF_RANGE, 0},
               {65535.0f / 128.0f, RET_SUCCESS, 65535}, {512.0001f, RET_OUT_OF_RANGE, 0}};
  for (const auto &c : cases) {
    // Even NaN is stored here with RET_SUCCESS; the range check comes when SetMode(MANUAL_MODE)
    // applies the value.
    ASSERT_EQ(AGeSetConfigure(h, &c.t), RET_SUCCESS);
    // Puts a known code in the block, so a refused row is seen to leave 0x1234 and a row expecting
    // 0 is seen to have written it.
    ASSERT_EQ(run([&] { return LumicIspGeSetThreshold(h_.drv, 0x1234); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return AGeSetMode(h, MANUAL_MODE); }), c.rc) << c.t;
    uint32_t hw = 0;
    ASSERT_EQ(run([&] { return LumicIspGeGetThreshold(h_.drv, &hw); }), RET_SUCCESS);
    EXPECT_EQ(hw, c.rc == RET_SUCCESS ? c.code : 0x1234u) << c.t;
  }
  // Enabled, the block shows the threshold in its register; a foreign value fails the status.
  ASSERT_EQ(run([&] { return AGeEnable(h); }), RET_SUCCESS);
  const float t = 1.5f;
  ASSERT_EQ(AGeSetConfigure(h, &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGeSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
  // Bit 0 is the enable and the code starts at bit 1, so the register reads 192 * 2 + 1 = 385.
  EXPECT_EQ(soc_isp_peek(kIsp, 0x750), 192u << 1 | 1u);
  uint32_t running = 0, mode = 0;
  float back = 0;
  EXPECT_EQ(run([&] { return AGeGetStatus(h, &running, &mode, &back); }), RET_SUCCESS);
  EXPECT_EQ(back, 1.5f);
  ASSERT_EQ(run([&] { return LumicIspGeSetThreshold(h_.drv, 7); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AGeGetStatus(h, &running, &mode, &back); }), RET_WRONG_CONFIG);
  // The block still holds the foreign 7, so RET_INVALID_PARM instead of RET_WRONG_CONFIG shows
  // that the pointers are tested before the comparison.
  EXPECT_EQ(AGeGetStatus(h, nullptr, &mode, &back), RET_INVALID_PARM);
  EXPECT_EQ(AGeGetStatus(h, &running, &mode, nullptr), RET_INVALID_PARM);
}

// Taking the interval from 1 to 4, gain 1.5 gives 10 + 30 * 0.5 / 3 = 15, code 1920. The test asks
// only that the code lies between those of 10 and 40, which are 1280 and 5120.
TEST_F(Ge, UnsortedGainsAreAcceptedAndInterpolatedWithinTheFirstPoints) {
  auto h = static_cast<AGeHandle_t>(mod_);
  AGeAutoParamTable_t t = {3, {1, 4, 2}, {10, 40, 20}};
  ASSERT_EQ(AGeSetAutoParamTable(h, &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGeEnable(h); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AGeSetMode(h, AUTO_MODE); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AGeProcessFrame(h, 1.5f); }), RET_SUCCESS);
  uint32_t hw = 0;
  ASSERT_EQ(run([&] { return LumicIspGeGetThreshold(h_.drv, &hw); }), RET_SUCCESS);
  EXPECT_GT(hw, 10u * 128u);
  EXPECT_LT(hw, 40u * 128u);
}

// ---- colour processing ----

using Cproc = On<CprocHarness>;

// The brightness code fits 4 * bright + 256 * (1 - contrast), held to -508..508 and stored as
// 10-bit two's complement. Brightness 100 at contrast 0.5 gives 400 + 128 = 528, so 508; -128 at
// 1.9921875 gives -766, so -508, which is 0x204. Changing the contrast therefore moves the
// brightness code too.
TEST_F(Cproc, BrightnessAndHueCodes) {
  auto h = static_cast<ACprocHandle_t>(mod_);
  const struct {
    ACprocConfig_t c;  // bright, contrast, hue, saturation
    RESULT rc;
    // Contrast is scaled by 128, so 0.5 gives 64 and the top 1.9921875 gives 255. Hue is whole
    // degrees in 8-bit two's complement: -90 is 256 - 90 = 0xa6, and 87.188 loses its fraction to
    // give 0x57.
    uint32_t bright, contrast, hue;
  } cases[] = {
      {{10, 1.0f, 0, 1}, RET_SUCCESS, 40, 128, 0},
      {{100, 0.5f, 0, 1}, RET_SUCCESS, 508, 64, 0},
      {{-128, 1.9921875f, -90, 1}, RET_SUCCESS, 0x204, 255, 0xa6},
      {{0, 1, 87.188f, 1}, RET_SUCCESS, 0, 128, 0x57},
      {{0, 1.9921885f, 0, 1}, RET_SUCCESS, 0x302, 255, 0},  // 1e-6 over the top passes
      {{0, -0.0000005f, 0, 1}, RET_SUCCESS, 256, 0, 0},     // and under the bottom
      {{0, 2.0f, 0, 1}, RET_OUT_OF_RANGE, 0, 0, 0},
      {{0, 1, -91, 1}, RET_OUT_OF_RANGE, 0, 0, 0},
      {{kNan, 1, 0, 1}, RET_OUT_OF_RANGE, 0, 0, 0},
      {{0, 1, 0, kInf}, RET_OUT_OF_RANGE, 0, 0, 0},
  };
  for (const auto &c : cases) {
    // Out-of-range values are stored without complaint, and SetMode(MANUAL_MODE) below is what
    // refuses them.
    ASSERT_EQ(ACprocSetConfigure(h, &c.c), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ACprocSetMode(h, MANUAL_MODE); }), c.rc) << c.c.bright << " " << c.c.contrast;
    // After a refusal the block still holds an earlier row's codes, so the read-back is skipped
    // and the absence of writes is checked instead.
    if (c.rc != RET_SUCCESS) {
      EXPECT_EQ(h_.writes(), 0u);
      continue;
    }
    LumicIspCprocConfig_t hw = {};
    ASSERT_EQ(run([&] { return LumicIspCprocGetConfig(h_.drv, &hw); }), RET_SUCCESS);
    EXPECT_EQ(static_cast<uint32_t>(hw.bright), c.bright) << c.c.bright;
    EXPECT_EQ(hw.contrast, c.contrast) << c.c.contrast;
    EXPECT_EQ(hw.hue, c.hue) << c.c.hue;
  }
}

TEST_F(Cproc, InterpolatedValuesOutOfRangeAreRefusedAndTheStatusKeepsWhatTheBlockHolds) {
  auto h = static_cast<ACprocHandle_t>(mod_);
  routingtest::Traces traces;
  ACprocAutoParamTable_t t = {};
  t.autoLevel = 2;
  t.gains[0] = 1;
  t.gains[1] = 3;
  t.contrast[0] = t.contrast[1] = 1;
  t.saturation[0] = 1.9f;
  t.saturation[1] = 2.3f;  // 2.1 at gain 2
  // The table is accepted although 2.3 exceeds the saturation limit of 1.99; the check works on
  // the interpolated value of each frame.
  ASSERT_EQ(ACprocSetAutoParamTable(h, &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ACprocEnable(h); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ACprocSetMode(h, AUTO_MODE); }), RET_SUCCESS);
  // Gain 1 gives saturation 1.9, which passes and leaves the block with a known set of values for
  // the status check further down.
  ASSERT_EQ(run([&] { return ACprocProcessFrame(h, 1.0f); }), RET_SUCCESS);
  // Drops what was traced so far, so the message looked for below can come only from the refused
  // frame.
  traces.take();
  h_.clearWrites();
  EXPECT_EQ(run([&] { return ACprocProcessFrame(h, 2.0f); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(traces.has("ERROR :ACprocInterpolateRangeCheck saturation value :2.10 out of range [0.00, 1.99]\n"));
  EXPECT_EQ(h_.writes(), 0u);
  // The status reports the values the block holds, those of gain 1.
  uint32_t running = 0, mode = 0;
  ACprocConfig_t c = {};
  EXPECT_EQ(run([&] { return ACprocGetStatus(h, &running, &mode, &c); }), RET_SUCCESS);
  EXPECT_FLOAT_EQ(c.saturation, 1.9f);
  // With the checks switched off, out-of-range values are still pulled into the converters.
  paramCheckSetSwitch(0);
  // Gain 3 takes the last point, 2.3, which scaled by 128 is 294.4 and is held to 255.
  EXPECT_EQ(run([&] { return ACprocProcessFrame(h, 3.0f); }), RET_SUCCESS);
  // The switch outlives this module, so it is turned on again before the next ASSERT, which could
  // leave the test early and keep the checks off for later tests.
  paramCheckSetSwitch(1);
  LumicIspCprocConfig_t hw = {};
  ASSERT_EQ(run([&] { return LumicIspCprocGetConfig(h_.drv, &hw); }), RET_SUCCESS);
  EXPECT_EQ(hw.saturation, 255u);
  // The module is still enabled, so Deinit is refused.
  EXPECT_EQ(run([&] { return ACprocDeinit(h); }), RET_BUSY);
}

}  // namespace
}  // namespace moduletest
