// Colour correction and gamma on their drivers over the ISP model: the pattern's cases, the
// blend, strength, damping and convergence of the matrix, and the gamma grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "accm.h"
#include "agc.h"
#include "module_harness.h"
#include "utl_fixfloat.h"

namespace moduletest {

// The cross-talk setters reach the registers only while the matrix is on; what the driver
// holds counts as a write as well.
struct CcmHarness : DriverHarness {
  MODULE_HARNESS_CALLS(ACcm, ACcmHandle_t, ACcmDeinit)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = false, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  // A frame outside AUTO_MODE is answered with RET_SUCCESS here, where the gamma harness expects
  // RET_CANCELED. IlluminantsCutToTenAndManualMatrixChecks checks the same answer on an enabled
  // module whose mode was not set.
  static constexpr RESULT idleResult = RET_SUCCESS, levelZeroResult = RET_INVALID_PARM;
  static constexpr int settleFrames = 2;
  // The driver's matrix as it stood at the last clearWrites(); writes() compares the present one
  // with it.
  LumicIspXTalkMatrix_t held = {};
  void configure(void *h) {
    const ACcmConfig_t c = {{0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f}, {10, 20, 30}};
    ACcmSetConfigure(static_cast<ACcmHandle_t>(h), &c);
  }
  RESULT process(void *h, float g) {
    ACcmFrameInput_t in = {{0.3f, 0.7f}, g, 1};
    return ACcmProcessFrame(static_cast<ACcmHandle_t>(h), &in);
  }
  // The shared cases enable the matrix without a calibration store; the Ccm tests pass the handle
  // of a Store instead.
  RESULT enable(void *h) { return ACcmEnable(static_cast<ACcmHandle_t>(h), nullptr); }
  RESULT disable(void *h) { return ACcmDisable(static_cast<ACcmHandle_t>(h)); }
  // No damping, so no convergence frames: a frame calculates only for a change.
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    ACcmAutoConfig_t t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gains[i] = g[i];
      // Strength grows with the gain, so a frame at another gain gets another matrix: gains 1 and
      // 2 at scale 1 give 0.2 and 0.4.
      t.strength[i] = 0.2f * g[i] * scale;
    }
    return ACcmSetAutoConfigure(static_cast<ACcmHandle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    ACcmConfig_t c = {};
    // A marker no case here configures. If a failing status call leaves the record alone, the -9
    // is still there afterwards.
    c.ccOffset[2] = -9;
    const RESULT rc = ACcmGetStatus(static_cast<ACcmHandle_t>(h), running, mode, &c);
    *untouched = c.ccOffset[2] == -9;
    return rc;
  }
  LumicIspXTalkMatrix_t now() {
    LumicIspXTalkMatrix_t m = {};
    inTask([&] { return LumicIspGetCrossTalkCoefficients(drv, &m); });
    return m;
  }
  // Adds one to the logged writes when the matrix differs from the snapshot, however many
  // coefficients changed. Storing the same matrix again, or changing the offsets alone, does not
  // show in this comparison.
  size_t writes() {
    const LumicIspXTalkMatrix_t n = now();
    return DriverHarness::writes() + (std::memcmp(&held, &n, sizeof held) != 0 ? 1 : 0);
  }
  void clearWrites() {
    DriverHarness::clearWrites();
    // The snapshot has to be taken again together with the log. Otherwise a matrix change from
    // before the clear would still count as a write after it.
    held = now();
  }
};

struct GcHarness : DriverHarness {
  MODULE_HARNESS_CALLS(AGc, AGcHandle_t, AGcDeinit)
  MODULE_HARNESS_FRAME(AGc, AGcHandle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Index;
  // Deinit of a running gamma module is refused: the test
  // DisableWritesThePassThroughAndEnableTheLastCurve gets RET_BUSY for it.
  static constexpr bool deinitRefusedRunning = true, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void configure(void *h) {
    AGcConfig_t c = {};
    c.standard = BOOL_TRUE;
    c.standardVal = 2.2f;
    AGcSetConfigure(static_cast<AGcHandle_t>(h), &c);
  }
  RESULT enable(void *h) { return AGcEnable(static_cast<AGcHandle_t>(h)); }
  RESULT disable(void *h) { return AGcDisable(static_cast<AGcHandle_t>(h)); }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    AGcAutoParamTable_t t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gain[i] = g[i];
      // Capped at 1023 because a y value of 1024 is refused. At gain 8 and scale 1 point 31 is
      // 992, and point 32 would be 1024 and becomes 1023.
      for (int j = 0; j < 64; j++) t.curve[i][j] = static_cast<uint16_t>(std::min(1023.0f, j * 4 * g[i] * scale));
    }
    return AGcSetAutoParamTable(static_cast<AGcHandle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    AGcConfig_t c = {};
    // Far above 1023, the largest y value the module takes, so it cannot be mistaken for a point
    // the status call wrote.
    c.curve[5] = 0xdead;
    const RESULT rc = AGcGetStatus(static_cast<AGcHandle_t>(h), running, mode, &c);
    *untouched = c.curve[5] == 0xdead;
    return rc;
  }
};

}  // namespace moduletest

namespace patterntest {
using Curves = testing::Types<moduletest::CcmHarness, moduletest::GcHarness>;
// Runs the shared Pattern cases once for each harness. The instantiation stands in patterntest
// because googletest wants it in the namespace where the suite was defined.
INSTANTIATE_TYPED_TEST_SUITE_P(Curves, Pattern, Curves);
}  // namespace patterntest

namespace moduletest {
namespace {

// ---- colour correction ----

// A calibration store with n illuminants; illuminant i has the matrix diag(1 + i) with
// off-diagonals i / 10 and the offsets 10 i.
struct Store {
  CamCalibDbHandle_t h = nullptr;
  // Failures are reported with EXPECT_EQ since googletest's ASSERT_ macros return from the
  // function and cannot be used in a constructor.
  explicit Store(int n) {
    EXPECT_EQ(inTask([&] { return CamCalibDbCreate(&h); }), RET_SUCCESS);
    for (int i = 0; i < n; i++) {
      CamCalibDbIllumination_t ill = {};
      std::snprintf(ill.name, sizeof ill.name, "ill%d", i);
      // Elements 0, 4 and 8 are the diagonal of the row-by-row matrix, hence k % 4. Illuminant 0
      // comes out as the identity with zero offsets, so a test that must tell a blend from the
      // identity needs weight on a later one.
      for (int k = 0; k < 9; k++) ill.manualCcMatrix[k] = (k % 4 == 0) ? 1.0f + i : i / 10.0f;
      for (int k = 0; k < 3; k++) ill.manualCcOffset[k] = 10.0f * i;
      EXPECT_EQ(inTask([&] { return CamCalibDbAddIllumination(h, &ill); }), RET_SUCCESS);
    }
  }
  ~Store() { inTask([&] { return CamCalibDbRelease(&h); }); }
};

class Ccm : public On<CcmHarness> {
 protected:
  ACcmHandle_t h() { return static_cast<ACcmHandle_t>(mod_); }
  // Brings the module to a calculating state: table, then enable with the store's handle, then
  // AUTO_MODE. Both gain points carry the same strength, so gains between 1 and 8 interpolate to
  // that value and the tests can vary the gain without touching the result.
  void autoWith(Store &s, float damping, float strength) {
    ACcmAutoConfig_t t = {};
    t.autoLevel = 2;
    t.gains[0] = 1;
    t.gains[1] = 8;
    t.damping = damping;
    t.strength[0] = t.strength[1] = strength;
    ASSERT_EQ(run([&] { return ACcmSetAutoConfigure(h(), &t); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return ACcmEnable(h(), s.h); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return ACcmSetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  }
  RESULT frame(ACcmFrameInput_t in) { return run([&] { return ACcmProcessFrame(h(), &in); }); }
  // The driver's coefficient j as a float.
  float coeff(int j) { return UtlFixToFloat_S0507(h_.now().coeff[j]); }
};

// With strength 1 and damping 0 each frame shows its own blend, free of the frame before. In the
// first case the 0.1 weight drops out and the diagonal is 20 / 9, about 2.22. The offset stays at
// 10, where a blend would give about 12.2, so offsets come from the first illuminant alone. In the
// second case the offset 10 shows that the higher index wins a tie.
TEST_F(Ccm, BlendOfTheTwoHighestWeights) {
  Store s(3);
  autoWith(s, 0, 1);
  const struct {
    ACcmFrameInput_t in;
    float diag0, off0;
  } cases[] = {
      // first 1, second 2, a = 0.7 / 0.9: 2 * (7/9) + 3 * (2/9); offsets of illuminant 1.
      {{{0.1f, 0.7f, 0.2f}, 2, 1}, 2.0f * 7 / 9 + 3.0f * 2 / 9, 10},
      // two equal highest: first 1, second 0, a = 0.5.
      {{{0.5f, 0.5f}, 2, 1}, 1.5f, 10},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(frame(c.in), RET_SUCCESS);
    EXPECT_NEAR(coeff(0), c.diag0, 1.0 / 128) << c.diag0;
    LumicIspXTalkOffset_t o = {};
    ASSERT_EQ(run([&] { return LumicIspGetCrossTalkOffset(h_.drv, &o); }), RET_SUCCESS);
    EXPECT_EQ(UtlFixToFloat_S1200(o.offset[0]), c.off0);
  }
  // No usable white balance: 4, the block keeps its matrix.
  const uint16_t before = h_.now().coeff[0];
  // Weights and gain both differ from the last frame, so RET_CANCELED comes from the zero in the
  // last field and not from an unchanged input.
  EXPECT_EQ(frame({{0.9f, 0.1f}, 3, 0}), RET_CANCELED);
  EXPECT_EQ(h_.now().coeff[0], before);
}

TEST_F(Ccm, StrengthTowardsIdentityAndDamping) {
  Store s(2);
  autoWith(s, 0, 0);
  // The weight lies on illuminant 1, whose diagonal is 2; illuminant 0 is the identity itself and
  // would prove nothing.
  EXPECT_EQ(frame({{0, 1}, 2, 1}), RET_SUCCESS);  // strength 0: identity
  EXPECT_EQ(coeff(0), 1.0f);
  EXPECT_EQ(coeff(1), 0.0f);
  // Damping 0.5 from identity towards diag 2: halfway each frame, the first two for the change
  // (the mode's flag outlives the first), then the three convergence frames, then 4.
  Ccm::TearDown();
  // A fresh module starts again from the identity, without the matrix and table of the first half.
  Ccm::SetUp();
  Store s2(2);
  autoWith(s2, 0.5f, 1);
  float want = 1;
  // The expected diagonals are 1.5, 1.75, 1.875, 1.9375 and 1.96875. The sixth frame is cancelled
  // although 2 is not quite reached: the frame count ends the convergence, not the distance.
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(frame({{0, 1}, 2, 1}), RET_SUCCESS) << i;
    want = 0.5f * want + 0.5f * 2.0f;
    EXPECT_NEAR(coeff(0), want, 1.0 / 128) << i;
  }
  EXPECT_EQ(frame({{0, 1}, 2, 1}), RET_CANCELED);
}

TEST_F(Ccm, WeightsThatCannotBlendKeepTheDampingState) {
  Store s(2);
  autoWith(s, 0.5f, 1);
  EXPECT_EQ(frame({{0, 1}, 2, 1}), RET_SUCCESS);
  const uint16_t held = h_.now().coeff[0];
  // A zero sum, a NaN and an infinity. Each comes with a new gain, so the refusal is due to the
  // weights and not to an input that did not change.
  const ACcmFrameInput_t bad[] = {{{0, 0}, 3, 1}, {{kNan, 0.5f}, 4, 1}, {{kInf, 1}, 5, 1}};
  for (const auto &in : bad) {
    EXPECT_EQ(frame(in), RET_CANCELED);
    EXPECT_EQ(h_.now().coeff[0], held);
  }
  // The next usable frame goes on from the state before them: 0.5 * 1.5 + 0.5 * 2.
  EXPECT_EQ(frame({{0, 1}, 6, 1}), RET_SUCCESS);
  EXPECT_NEAR(coeff(0), 1.75f, 1.0 / 128);
  // A NaN strength fails the frame and the next frame still blends from 1.75.
  ACcmAutoConfig_t t = {};
  ASSERT_EQ(run([&] { return ACcmGetAutoConfigure(h(), &t); }), RET_SUCCESS);
  // Gain 7 lies between the points 1 and 8, so the interpolation takes in the NaN although
  // strength[0] is still 1.
  t.strength[1] = kNan;
  ASSERT_EQ(run([&] { return ACcmSetAutoConfigure(h(), &t); }), RET_SUCCESS);
  EXPECT_EQ(frame({{0, 1}, 7, 1}), RET_OUT_OF_RANGE);
  t.strength[1] = 1;
  ASSERT_EQ(run([&] { return ACcmSetAutoConfigure(h(), &t); }), RET_SUCCESS);
  EXPECT_EQ(frame({{0, 1}, 6.5f, 1}), RET_SUCCESS);
  // 0.5 * 1.75 + 0.5 * 2 = 1.875. Had the failed frame stored its matrix, the NaN would have
  // spread into this one.
  EXPECT_NEAR(coeff(0), 1.875f, 1.0 / 128);
}

TEST_F(Ccm, ConvergenceFramesStayWithinTheCount) {
  const struct {
    float damping;
    int extraFrames;
  } cases[] = {{0.9f, 3}, {0.25f, 5}, {0.05f, 0}, {kNan, 0}, {0.0627f, 255}, {0, 0}};
  // Each damping starts on a new module, since frames left over from the previous case would
  // change the count.
  for (const auto &c : cases) {
    Ccm::TearDown();
    Ccm::SetUp();
    Store s(2);
    autoWith(s, c.damping, 1);
    // Counts frames until the first RET_CANCELED, failed ones included. The bound of 300 ends the
    // loop for a module that does not settle and still leaves room for the longest case, 2 + 255 =
    // 257.
    int calculated = 0;
    while (calculated < 300 && frame({{0, 1}, 2, 1}) != RET_CANCELED) calculated++;
    // NaN damping has no finite matrix to write: every frame fails until it is 4.
    if (!std::isnan(c.damping)) {
      EXPECT_EQ(calculated, 2 + c.extraFrames) << c.damping;
    }
  }
}

TEST_F(Ccm, IlluminantsCutToTenAndManualMatrixChecks) {
  Store s(12);
  routingtest::Traces traces;
  ASSERT_EQ(run([&] { return ACcmEnable(h(), s.h); }), RET_SUCCESS);
  EXPECT_TRUE(traces.has("number of available illumination (12) needs to be restricted to 10"));
  // Not in auto mode: 0, not 4.
  ACcmFrameInput_t in = {{1}, 2, 1};
  EXPECT_EQ(frame(in), RET_SUCCESS);
  const struct {
    ACcmConfig_t c;
    RESULT rc;
  } cases[] = {
      {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {2047, -2047, 0}}, RET_SUCCESS},
      {{{16, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, RET_OUT_OF_RANGE},
      {{{kNan, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, RET_OUT_OF_RANGE},
      {{{2, 0, 0, 0, 1, 0, 0, 0, 1}, {2048, 0, 0}}, RET_OUT_OF_RANGE},  // refused before any write
  };
  for (const auto &c : cases) {
    // Storing succeeds for bad values too. The range check comes with SetMode(MANUAL_MODE), so the
    // write log is cleared between the two calls.
    ASSERT_EQ(ACcmSetConfigure(h(), &c.c), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ACcmSetMode(h(), MANUAL_MODE); }), c.rc);
    if (c.rc != RET_SUCCESS) {
      // The last case has a valid matrix that differs from the identity in the block, so writing
      // the matrix before checking the offset would be noticed here.
      EXPECT_EQ(h_.writes(), 0u);
    }
  }
  uint32_t running = 0, mode = 0;
  ACcmConfig_t back = {};
  EXPECT_EQ(run([&] { return ACcmGetStatus(h(), &running, &mode, &back); }), RET_SUCCESS);
  // These are the values of the first case, the one that was accepted. The configuration stored
  // last has 2 and 2048, so the status does not simply echo it.
  EXPECT_EQ(back.ccMatrix[0], 1.0f);
  EXPECT_EQ(back.ccOffset[1], -2047.0f);
  // The two calls answer a null record differently even with a good handle: RET_WRONG_HANDLE here,
  // RET_INVALID_PARM from the frame call.
  EXPECT_EQ(ACcmGetAutoConfigure(h(), nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(ACcmProcessFrame(h(), nullptr), RET_INVALID_PARM);
}

// ---- gamma ----

class Gc : public On<GcHarness> {
 protected:
  AGcHandle_t h() { return static_cast<AGcHandle_t>(mod_); }
  LumicIspRgbGammaTable_t y() {
    LumicIspRgbGammaTable_t t = {};
    EXPECT_EQ(run([&] { return LumicIspRgbGammaGetConfig(h_.drv, &t); }), RET_SUCCESS);
    return t;
  }
  // Returns the answer of SetMode, which is the step that checks and writes. AGcSetConfigure is
  // expected to store even the bad configurations.
  RESULT manual(const AGcConfig_t &c) {
    EXPECT_EQ(AGcSetConfigure(h(), &c), RET_SUCCESS);
    return run([&] { return AGcSetMode(h(), MANUAL_MODE); });
  }
};

TEST_F(Gc, StandardCurvesAndGrids) {
  AGcConfig_t c = {};
  c.standard = BOOL_TRUE;
  c.standardVal = 1.0f;
  ASSERT_EQ(manual(c), RET_SUCCESS);
  LumicIspRgbGammaTable_t t = y();
  // At gamma 1 the curve is a straight line rising 16 per point. The last point would be 16 * 64 =
  // 1024 and is held to 1023, which is why it is checked apart.
  for (int i = 0; i < 63; i++) EXPECT_EQ(t.curve[1][i], 16u * (i + 1)) << i;
  EXPECT_EQ(t.curve[0][63], 1023u);
  c.standardVal = 2.0f;
  ASSERT_EQ(manual(c), RET_SUCCESS);
  // Point 15 sits at x 1024 of 4096, a quarter of the range; its square root is one half, and half
  // of 1024 is 512.
  EXPECT_EQ(y().curve[2][15], 512u);  // x 1024
  const struct {
    const char *what;
    void (*make)(AGcConfig_t &);
    RESULT rc;
  } cases[] = {
      {"gamma 0.9 even for a user curve", [](AGcConfig_t &k) { k.standardVal = 0.9f; }, RET_OUT_OF_RANGE},
      {"gamma NaN", [](AGcConfig_t &k) { k.standardVal = kNan; }, RET_OUT_OF_RANGE},
      {"a y value of 1024", [](AGcConfig_t &k) { k.curve[7] = 1024; }, RET_OUT_OF_RANGE},
      {"an exponent of 13", [](AGcConfig_t &k) { k.curvePx[3] = 13; }, RET_OUT_OF_RANGE},
      {"user grid of zero exponents", [](AGcConfig_t &k) { k.userCurveX = BOOL_TRUE; }, RET_INVALID_PARM},
  };
  for (const auto &k : cases) {
    AGcConfig_t u = {};
    // The remaining fields are zero, so this is a user curve on the built-in grid with an accepted
    // gamma, and each entry then spoils one thing.
    u.standardVal = 1.0000005f;
    k.make(u);
    h_.clearWrites();
    EXPECT_EQ(manual(u), k.rc) << k.what;
    EXPECT_EQ(h_.writes(), 0u) << k.what;
  }
  // Flag words other than 1, as the caller's bytes may hold them, are not set: the built-in
  // grid and the caller's curve, whatever the exponents read.
  {
    AGcConfig_t odd = {};
    odd.standardVal = 1.0f;
    // Nonzero and with its lowest bit set, so a test for "not zero" or for bit 0 would take the
    // flag as set.
    const uint32_t word = 0x80000001u;
    memcpy(&odd.userCurveX, &word, sizeof word);
    memcpy(&odd.standard, &word, sizeof word);
    odd.curve[5] = 77;
    // With userCurveX taken as set, the zero exponents would have been refused with
    // RET_INVALID_PARM as in the table above.
    EXPECT_EQ(manual(odd), RET_SUCCESS);
  }
  // A user grid of 12s reaches 4095 at the first point; the status reports the stored
  // exponents and the blue table read back.
  AGcConfig_t u = {};
  u.standardVal = 1;
  u.userCurveX = BOOL_TRUE;
  for (int i = 0; i < 64; i++) {
    // 12 is the largest exponent accepted, as 13 is refused above; 2 to the 12th is 4096, held to
    // 4095.
    u.curvePx[i] = 12;
    u.curve[i] = static_cast<uint32_t>(i * 10);
  }
  ASSERT_EQ(manual(u), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGcEnable(h()); }), RET_SUCCESS);
  uint32_t running = 0, mode = 0;
  AGcConfig_t back = {};
  ASSERT_EQ(run([&] { return AGcGetStatus(h(), &running, &mode, &back); }), RET_SUCCESS);
  EXPECT_EQ(back.curvePx[0], 12u);
  EXPECT_EQ(back.curve[9], 90u);
  // The stored user curve has 0 at its first point, so the 1023 read below must come from the
  // calculated curve on the user grid.
  u.standard = BOOL_TRUE;
  ASSERT_EQ(manual(u), RET_SUCCESS);
  EXPECT_EQ(y().curve[2][0], 1023u);  // x 4095 from the first point on
}

TEST_F(Gc, DisableWritesThePassThroughAndEnableTheLastCurve) {
  AGcConfig_t c = {};
  c.standardVal = 1;
  // A falling curve starting at 1000 cannot be confused with the rising pass-through, whose first
  // point is 16.
  for (int i = 0; i < 64; i++) c.curve[i] = 1000u - i;
  ASSERT_EQ(manual(c), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGcEnable(h()); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGcDisable(h()); }), RET_SUCCESS);
  EXPECT_EQ(y().curve[2][0], 16u);
  EXPECT_EQ(h_.drv->ic_dev.rgbgamma.enable, 1u);  // the unit stays on
  ASSERT_EQ(run([&] { return AGcEnable(h()); }), RET_SUCCESS);
  // No mode or configuration call came in between, so the module itself kept the curve across the
  // disable.
  EXPECT_EQ(y().curve[2][0], 1000u);
  EXPECT_EQ(run([&] { return AGcDeinit(h()); }), RET_BUSY);
}

TEST_F(Gc, InterpolatedCurveOutOfRangeWritesNothing) {
  AGcAutoParamTable_t t = {};
  t.autoLevel = 2;
  t.gain[0] = 1;
  t.gain[1] = 2;
  for (int j = 0; j < 64; j++) t.curve[0][j] = t.curve[1][j] = static_cast<uint16_t>(j * 10);
  // The table setter does not check the points. A frame at gain 1 uses row 0 and passes; one at
  // gain 2 reaches 1100 and the whole curve is refused, not just point 20.
  t.curve[1][20] = 1100;
  ASSERT_EQ(AGcSetAutoParamTable(h(), &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGcEnable(h()); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGcSetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AGcProcessFrame(h(), 1.0f); }), RET_SUCCESS);
  EXPECT_EQ(y().curve[0][20], 200u);  // all three channels
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AGcProcessFrame(h(), 2.0f); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(h_.writes(), 0u);
  EXPECT_EQ(y().curve[2][20], 200u);
}

}  // namespace
}  // namespace moduletest
