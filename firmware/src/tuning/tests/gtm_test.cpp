// The tone-mapping module on its driver over the ISP model: the pattern's cases, the colour
// weights, black/white correction and manual curves at the driver's getters, the correction
// switch, the scene dynamic range from the model's statistics and the histogram curve on
// synthetic histograms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gtm_harness.h"
#include "lumic_drv_api.h"

namespace patterntest {
// Runs the shared Pattern cases against GtmHarness. googletest needs the instantiation in the
// namespace that defines the suite, hence this separate patterntest block.
INSTANTIATE_TYPED_TEST_SUITE_P(Gtm, Pattern, testing::Types<moduletest::GtmHarness>);
}  // namespace patterntest

namespace moduletest {
namespace {

// Largest value of a 20-bit curve point. The input axis ends at 0xFFFFFF, and 0xFFFFFF >> 4 is
// exactly this value.
constexpr uint32_t kMax20 = 0xFFFFF;

// Fixture for the module's own cases. The helpers drive the module through h() but read results
// back through the driver handle h_.drv, so a test compares what the block holds with what the
// module was told. Each test starts from the harness's manual configuration, stored but not yet
// written by a mode change.
class Gtm : public On<GtmHarness> {
 protected:
  void SetUp() override {
    On<GtmHarness>::SetUp();
    // configure() returns void while run() takes a RESULT, hence the comma expression; results of
    // the individual setters are not checked here. It works on the inherited mod_, so the base
    // SetUp comes first.
    run([&] { return h_.configure(mod_), RET_SUCCESS; });
  }
  AGtmHandle_t h() { return static_cast<AGtmHandle_t>(mod_); }
  LumicIspGtmCurve_t curve() {
    LumicIspGtmCurve_t y = {};
    EXPECT_EQ(run([&] { return LumicIspGtmGetCurve(h_.drv, &y); }), RET_SUCCESS);
    return y;
  }
  // Reads the correction from the driver, not from the module's record, so it also shows values
  // that a test wrote past the module.
  std::pair<uint32_t, int32_t> baseSlope() {
    uint32_t base = 0;
    int32_t slope = 0;
    EXPECT_EQ(run([&] { return LumicIspGtmGetBWCorBaseSlope(h_.drv, &base, &slope); }), RET_SUCCESS);
    return {base, slope};
  }
  // Setting the mode is what checks the stored records and writes them to the block. The setters
  // accept a bad record with RET_SUCCESS, so tests look for the refusal in this result.
  RESULT manual() { return run([&] { return AGtmSetMode(h(), MANUAL_MODE); }); }
  RESULT setBw(CamDeviceGtmBlackWhiteCorrectionConfig_t bw) {
    EXPECT_EQ(run([&] { return AGtmSetBwCorConfig(h(), &bw); }), RET_SUCCESS);
    return manual();
  }
  // Stores the selection and all curve parameters, then applies them with manual(). The returned
  // code is that of the mode change; the two setters must succeed even for values refused later.
  // Without a user curve an all-zero one is passed, since the call takes all four pointers.
  RESULT setCurve(uint32_t select, uint32_t shift, AGtmPwlConfig_t pwl, AGtmLogCmpressConfig_t log,
                  const uint32_t *user = nullptr) {
    static const uint32_t zero[AGTM_CURVE_POINTS] = {};
    EXPECT_EQ(run([&] { return AGtmSetCurveSelect(h(), &select); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return AGtmCurveSetConfig(h(), &shift, &pwl, &log, user ? user : zero); }), RET_SUCCESS);
    return manual();
  }
  // Enabled, in AUTO_MODE over table t (from the manual configuration of the harness).
  void startAuto(const CamDeviceGtmAutoConfig_t &t) {
    // Going through manual mode first puts the harness's curve and correction back into the block,
    // so tests that loop over cases without recreating the module still start each case from the
    // same block contents. The ASSERTs only leave this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(manual(), RET_SUCCESS);
    ASSERT_EQ(run([&] { return AGtmSetAutoParamTable(h(), &t); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return AGtmEnable(h()); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return AGtmSetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  }
  RESULT frame(float gain, float &edr, uint32_t &valid) {
    return run([&] { return AGtmProcessFrame(h(), &edr, &valid, gain); });
  }
  // Two gain rows, at 1 and 8, so a frame at gain 4.5 interpolates exactly halfway. edrLevel
  // decides more than the number of points: with 0 the frame does not read the statistics at all,
  // so tests that need measured pixels ask for at least 1.
  static std::unique_ptr<CamDeviceGtmAutoConfig_t> table(uint8_t edrLevel = 0) {
    auto t = std::make_unique<CamDeviceGtmAutoConfig_t>();
    const float g[2] = {1, 8};
    gtmTable(*t, 2, g, 1.0f);
    t->edrLevel = edrLevel;
    // The first point is at -100 dB and the second at +100 dB, so a measured 0 dB lies midway
    // between them. This has to follow gtmTable(), which clears the whole table.
    for (uint8_t l = 0; l < edrLevel; l++) t->edr[l] = -100.0f + 200.0f * l;
    return t;
  }
  // Writes but the statistics read's (its index and the control word the read's command
  // passes through).
  size_t blockWrites() {
    size_t n = 0;
    // Adds 1 for each recorded write whose offset is neither of the two excluded ones.
    for (const auto &w : routingtest::writes(kIsp)) n += w.offset != 0x0A48 && w.offset != SOC_ISP_CTRL;
    return n;
  }
  // Replaces the module by a fresh instance, because the smoothed EDR and the damped statistics
  // carry over from frame to frame and would leak into the next case. mod_ must take the new
  // handle, as h() reads it, and the harness configuration is applied again to the new instance.
  void recreate() {
    ASSERT_EQ(run([&] { return AGtmDisable(h()) | AGtmDeinit(h()); }), RET_SUCCESS);
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.drv;
    ASSERT_EQ(run([&] { return AGtmInit(&cfg); }), RET_SUCCESS);
    mod_ = cfg.hModule;
    run([&] { return h_.configure(mod_), RET_SUCCESS; });
  }
  // Registers its frame-end engine on construction and removes it on destruction. Until the first
  // set() it leaves the model's own statistics alone; afterwards the same bins are loaded on every
  // model frame until they are changed.
  ModelGtmBins bins_;
};

// The first value is capped at 128, the second at what is left, and the third at the rest: {100,
// 50, 10} becomes {100, 28, 0}. A shortfall goes to the first value: {10, 20, 30} sums to 60, so
// 68 is added and 10 becomes 78.
TEST_F(Gtm, ColourWeightsAndCoefficientsSumTo128) {
  const struct {
    uint8_t in[3], out[3];
  } cases[] = {{{200, 10, 10}, {128, 0, 0}}, {{100, 50, 10}, {100, 28, 0}}, {{50, 50, 50}, {50, 50, 28}},
               {{10, 20, 30}, {78, 20, 30}}, {{40, 44, 44}, {40, 44, 44}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.in, c.in + 3)));
    // The same triple goes in as coefficients and as colour weights, so one expected triple checks
    // both corrections.
    CamDeviceGtmColorWeightConfig_t cw = {{c.in[0], c.in[1], c.in[2]}, 100, {c.in[0], c.in[1], c.in[2]}};
    ASSERT_EQ(run([&] { return AGtmSetConfigure(h(), &cw); }), RET_SUCCESS);
    ASSERT_EQ(manual(), RET_SUCCESS);
    LumicIspGtmWeights_t w = {};
    LumicIspGtmCoeff_t k = {};
    ASSERT_EQ(run([&] { return LumicIspGtmGetWeights(h_.drv, &w) | LumicIspGtmGetCoeff(h_.drv, &k); }), RET_SUCCESS);
    EXPECT_EQ(w.lightnessWeight, 100);
    EXPECT_EQ((std::vector<int>{w.weight0, w.weight1, w.weight2}), (std::vector<int>(c.out, c.out + 3)));
    EXPECT_EQ((std::vector<int>{k.rCoeff, k.gCoeff, k.bCoeff}), (std::vector<int>(c.out, c.out + 3)));
    // The corrections stay in the stored record.
    ASSERT_EQ(run([&] { return AGtmGetConfigure(h(), &cw); }), RET_SUCCESS);
    EXPECT_EQ(cw.gtmColorWeight[1], c.out[1]);
  }
  // A lightness weight above 128 writes nothing and keeps the mode.
  CamDeviceGtmColorWeightConfig_t bad = {{64, 32, 32}, 129, {64, 32, 32}};
  ASSERT_EQ(run([&] { return AGtmSetConfigure(h(), &bad); }), RET_SUCCESS);
  // Cleared after the setter, so the count below covers the refused mode change alone.
  h_.clearWrites();
  EXPECT_EQ(manual(), RET_OUT_OF_RANGE);
  EXPECT_EQ(h_.writes(), 0u);
  EXPECT_EQ(run([&] { return AGtmSetConfigure(h(), nullptr); }), RET_INVALID_PARM);
  EXPECT_EQ(run([&] { return AGtmGetConfigure(nullptr, &bad); }), RET_WRONG_HANDLE);
}

// In mode 0 the base is 2^min and the slope 0x7FFFFF80 / (2^max - 2^min), with 2^24 held to
// 0xFFFFFF. Logs 4 and 20 give base 16 and slope 2147483520 / 1048560 = 2048. Modes 1 and 2 show
// base 0 and slope 128 here, which is the same quotient over the full range, 0x7FFFFF80 /
// 0xFFFFFF.
TEST_F(Gtm, BlackWhiteCorrectionFromTheLogs) {
  constexpr double kNanD = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char *what;
    CamDeviceGtmBlackWhiteCorrectionConfig_t bw;
    RESULT rc;
    uint32_t base;
    int32_t slope;
  } cases[] = {
      {"logs 4..20", {CAMDEV_BW_COR_MODE0, 4, 20, 0}, RET_SUCCESS, 16, 0x7FFFFF80 / (1048576 - 16)},
      {"full range", {CAMDEV_BW_COR_MODE0, 0, 24, 0.5}, RET_SUCCESS, 1, 0x7FFFFF80 / (0xFFFFFF - 1)},
      {"statistics mode", {CAMDEV_BW_COR_MODE1, 4, 20, 0}, RET_SUCCESS, 0, 128},
      {"white only", {CAMDEV_BW_COR_MODE2, 4, 20, 1}, RET_SUCCESS, 0, 128},
      {"max within 1e-6 of 24", {CAMDEV_BW_COR_MODE0, 23, 24.0000005, 0}, RET_SUCCESS, 1u << 23, 0x7FFFFF80 / (0xFFFFFF - (1 << 23))},
      {"max equal to min", {CAMDEV_BW_COR_MODE0, 4, 4, 0}, RET_OUT_OF_RANGE, 0, 0},
      {"max below min", {CAMDEV_BW_COR_MODE0, 10, 4, 0}, RET_OUT_OF_RANGE, 0, 0},
      {"mode 3", {CAMDEV_BW_COR_MODE_MAX, 4, 20, 0}, RET_OUT_OF_RANGE, 0, 0},
      {"min below 0", {CAMDEV_BW_COR_MODE0, -0.5, 20, 0}, RET_OUT_OF_RANGE, 0, 0},
      {"max above 24", {CAMDEV_BW_COR_MODE0, 4, 24.5, 0}, RET_OUT_OF_RANGE, 0, 0},
      {"damping above 1", {CAMDEV_BW_COR_MODE0, 4, 20, 1.5}, RET_OUT_OF_RANGE, 0, 0},
      {"NaN min", {CAMDEV_BW_COR_MODE0, kNanD, 20, 0}, RET_OUT_OF_RANGE, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A refused case must leave the values of the case before it in the block, so they are read
    // ahead of the attempt.
    const auto before = baseSlope();
    EXPECT_EQ(setBw(c.bw), c.rc);
    const auto after = baseSlope();
    if (c.rc == RET_SUCCESS) {
      EXPECT_EQ(after.first, c.base);
      EXPECT_EQ(after.second, c.slope);
    } else {
      EXPECT_EQ(after, before);
    }
  }
  // The status reads the correction back and notices another writer.
  ASSERT_EQ(setBw({CAMDEV_BW_COR_MODE0, 4, 20, 0}), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AGtmEnable(h()); }), RET_SUCCESS);
  uint32_t running = 0, mode = 0;
  AGtmStatus_t st = {};
  ASSERT_EQ(run([&] { return AGtmGetStatus(h(), &running, &mode, &st); }), RET_SUCCESS);
  EXPECT_EQ(running, 1u);
  EXPECT_EQ(st.bwCor.bwcorMaxLog, 20);
  // 40 comes from the harness's configure(); this test never sets the colour weights itself.
  EXPECT_EQ(st.colorWeight.gtmColorWeight[0], 40);
  // Writes through the driver behind the module's back. The block then no longer matches the
  // correction the module wrote, and the status call reports RET_WRONG_CONFIG.
  ASSERT_EQ(run([&] { return LumicIspGtmSetBWCorBaseSlope(h_.drv, 17, 100); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AGtmGetStatus(h(), &running, &mode, &st); }), RET_WRONG_CONFIG);
  EXPECT_EQ(run([&] { return AGtmGetStatus(h(), &running, &mode, nullptr); }), RET_INVALID_PARM);
}

// Shift n yields x >> (n - 1), limited to 20 bits. Point 96 lies at x = 524288, so shift 1 gives
// 524288 and shift 5 gives 32768. Point 102 lies at 1048576, one above the limit, and is clamped
// with shift 1. In the piecewise case point 48 is (2048 - 1) / (4096 - 1) of full scale, as the
// segment runs from 2^0 to 2^12.
TEST_F(Gtm, ManualCurvesAndTheirReadBack) {
  const AGtmPwlConfig_t pwl = {0, 24, 12, 24};
  const AGtmLogCmpressConfig_t log0 = {2.5, 0}, log12 = {1, 12};
  // Above the knee the output rises evenly in log2(x) from the knee output to 0xFFFFFF over 24
  // octaves, then drops 4 bits. For x = 128: 2 + 7 * 16777213 / 24 = 4893355, and >> 4 gives
  // 305834.
  auto logPoint = [](double x) {
    const uint32_t kneeOut = 2;  // 2.5 truncated
    return static_cast<uint32_t>(kneeOut + std::log2(x) * (0xFFFFFF - kneeOut) / 24) >> 4;
  };
  const struct {
    const char *what;
    uint32_t select, shift;
    AGtmLogCmpressConfig_t log;
    std::vector<std::pair<int, uint32_t>> points;  // index, value
  } cases[] = {
      {"shift 1", CAMDEV_GTM_LINEAR_SHIFT, 1, log12, {{13, 32}, {96, 524288}, {101, 0}, {102, kMax20}, {128, kMax20}}},
      {"shift 5", CAMDEV_GTM_LINEAR_SHIFT, 5, log12, {{13, 2}, {96, 32768}, {127, 983040}, {128, kMax20}}},
      {"piecewise linear, knee output 0xFFFFF", CAMDEV_GTM_PIECE_WISE_LINEAR, 5, log12,
       {{0, 0}, {1, 0}, {48, static_cast<uint32_t>(2047.0 / 4095.0 * kMax20)}, {72, kMax20}, {128, kMax20}}},
      {"logarithmic, knee at 1", CAMDEV_GTM_LOGARITHM_COMPRESSION, 5, log0,
       {{0, 0}, {1, 0}, {24, logPoint(128)}, {102, logPoint(1048576)}, {128, logPoint(16777215)}}},
      {"logarithmic, linear up to 4096", CAMDEV_GTM_LOGARITHM_COMPRESSION, 5, log12, {{24, 8}, {48, 128}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(setCurve(c.select, c.shift, pwl, c.log), RET_SUCCESS);
    const LumicIspGtmCurve_t y = curve();
    for (const auto &[i, v] : c.points) {
      // The entry {101, 0} is only a marker without an exact value; the check after this loop
      // requires that point to be below the clamp.
      if (v != 0 || i != 101) {
        EXPECT_EQ(y.luma[i], v) << i;
      }
    }
    if (c.select == CAMDEV_GTM_LINEAR_SHIFT && c.shift == 1) {
      EXPECT_LT(y.luma[101], kMax20);
    }
    for (int i = 0; i < 129; i++) EXPECT_LE(y.luma[i], kMax20);
  }
  // Read-back: the stored records once the block holds the curve written last.
  uint32_t shift = 0;
  AGtmPwlConfig_t p = {};
  AGtmLogCmpressConfig_t l = {};
  // The last case left a logarithmic curve in the block, yet the shift and the piecewise record
  // are returned as well: these getters depend on the block's curve being unchanged, not on which
  // kind is selected.
  EXPECT_EQ(run([&] { return AGtmGetLinearShiftBit(h(), &shift); }), RET_SUCCESS);
  EXPECT_EQ(shift, 5u);
  EXPECT_EQ(run([&] { return AGtmGetPiceWiseLinear(h(), &p); }), RET_SUCCESS);
  EXPECT_EQ(p.pwlKneeYLog, 24);
  EXPECT_EQ(run([&] { return AGtmGetLogCmpressConfig(h(), &l); }), RET_SUCCESS);
  EXPECT_EQ(l.logKneeXLog, 12);
  LumicIspGtmCurve_t other = curve();
  // Flipping the lowest bit of a single point is enough to be noticed, and it keeps the value
  // within 20 bits.
  other.luma[77] ^= 1;
  ASSERT_EQ(run([&] { return LumicIspGtmSetCurve(h_.drv, &other); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AGtmGetLinearShiftBit(h(), &shift); }), RET_WRONG_CONFIG);
  uint32_t user[AGTM_CURVE_POINTS];
  EXPECT_EQ(run([&] { return AGtmGetUserCurve(h(), user); }), RET_SUCCESS);  // manual: the block's
  EXPECT_EQ(user[77], other.luma[77]);
  // Refusals leave the block's curve as it was.
  uint32_t high[AGTM_CURVE_POINTS] = {};
  // One point just past the 20-bit limit spoils the whole user curve.
  high[5] = kMax20 + 1;
  const struct {
    const char *what;
    uint32_t select, shift;
    AGtmPwlConfig_t pwl;
    AGtmLogCmpressConfig_t log;
    RESULT rc;
  } refused[] = {
      {"shift 0", CAMDEV_GTM_LINEAR_SHIFT, 0, pwl, log12, RET_INVALID_PARM},
      {"shift 6", CAMDEV_GTM_LINEAR_SHIFT, 6, pwl, log12, RET_INVALID_PARM},
      {"knee Y log 25", CAMDEV_GTM_PIECE_WISE_LINEAR, 5, {0, 24, 12, 25}, log12, RET_OUT_OF_RANGE},
      {"NaN min log", CAMDEV_GTM_PIECE_WISE_LINEAR, 5, {std::nan(""), 24, 12, 20}, log12, RET_OUT_OF_RANGE},
      {"knee slope 300", CAMDEV_GTM_LOGARITHM_COMPRESSION, 5, pwl, {300, 12}, RET_OUT_OF_RANGE},
      {"user point above 20 bits", CAMDEV_GTM_USER_CURVE, 5, pwl, log12, RET_OUT_OF_RANGE},
      {"select 4", CAMDEV_GTM_CURVE_MAX, 5, pwl, log12, RET_INVALID_PARM},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(setCurve(c.select, c.shift, c.pwl, c.log, high), c.rc);
  }
  // The code for a null destination differs between getters: this one answers RET_WRONG_HANDLE,
  // the next RET_INVALID_PARM.
  EXPECT_EQ(run([&] { return AGtmGetCurveSelect(h(), nullptr); }), RET_WRONG_HANDLE);
  EXPECT_EQ(run([&] { return AGtmCurveGetConfig(h(), &shift, &p, nullptr, user); }), RET_INVALID_PARM);
}

TEST_F(Gtm, CorrectionSwitchReachesTheBlockOnlyBeforeAutoFrames) {
  // Neither 0 nor 1, so the check further down proves that the getter stored a value.
  uint32_t requested = 9;
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AGtmBwCorEnable(h()); }), RET_SUCCESS);  // manual: the driver
  EXPECT_GT(h_.writes(), 0u);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AGtmBwCorEnable(h()); }), RET_SUCCESS);  // already on
  EXPECT_EQ(h_.writes(), 0u);
  EXPECT_EQ(run([&] { return AGtmBwCorEnGetConfig(h(), &requested); }), RET_SUCCESS);
  EXPECT_EQ(requested, 1u);
  auto t = table();
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AGtmBwCorDisable(h()); }), RET_SUCCESS);  // auto before a frame: the driver
  EXPECT_GT(h_.writes(), 0u);
  EXPECT_EQ(run([&] { return AGtmBwCorEnable(h()); }), RET_SUCCESS);
  float edr = 0;
  uint32_t valid = 0;
  // The first processed frame is the turning point: from here on the switch only changes the
  // requested state and no longer writes.
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AGtmBwCorDisable(h()); }), RET_SUCCESS);  // only recorded
  EXPECT_EQ(h_.writes(), 0u);
  EXPECT_EQ(run([&] { return AGtmBwCorEnGetConfig(h(), &requested); }), RET_SUCCESS);
  EXPECT_EQ(requested, 0u);
  uint32_t running = 0, mode = 0;
  AGtmStatus_t st = {};
  ASSERT_EQ(run([&] { return AGtmGetStatus(h(), &running, &mode, &st); }), RET_SUCCESS);
  // The block still has the correction on although the request read back just above is 0; the
  // status reports the block, the getter the request.
  EXPECT_EQ(st.bwCorEnabled, 1u);
  EXPECT_EQ(mode, uint32_t{AUTO_MODE});
  EXPECT_EQ(run([&] { return AGtmBwCorEnGetConfig(h(), nullptr); }), RET_INVALID_PARM);
}

// The EDR of one measured frame from the model's statistics: lower level at the quarter of
// the pixels, upper at the highest non-empty bin, 20 log10(upper / lower^2).
TEST_F(Gtm, DynamicRangeFromTheModelsStatistics) {
  // Values of the input axis at points 48, 24 and 128. A bin counts with its upper end, so bin 47
  // stands for 2048 and bin 23 for 128. With every pixel in bin 127 both levels are 16777215 and
  // the result is negative, about -144.5 dB. A quarter of three pixels is less than one pixel, so
  // the lower level stays 1.
  const double x48 = 2048, x24 = 128, top = 16777215;
  const struct {
    const char *what;
    std::vector<std::pair<int, uint32_t>> bins;
    uint32_t valid;
    double edr;  // dB
  } cases[] = {
      {"all in bin 0", {{0, 1000}}, 1, 0},
      {"all in bin 127", {{127, 1000}}, 1, 20 * std::log10(1 / top)},
      {"80 % in bin 0, 20 % in bin 127", {{0, 800}, {127, 200}}, 1, 20 * std::log10(top)},
      {"three pixels: lower level 1", {{47, 3}}, 1, 20 * std::log10(x48)},
      {"bins 0 and 23", {{0, 100}, {23, 1}}, 1, 20 * std::log10(x24)},
      {"empty: not measured", {}, 0, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto t = table(2);
    ASSERT_NO_FATAL_FAILURE(startAuto(*t));
    uint32_t b[AGTM_HIST_BINS] = {};
    for (const auto &[i, n] : c.bins) b[i] = n;
    bins_.frame(b);
    // Both presets differ from any measured result checked here, so the empty case shows that edr
    // is left untouched while valid is set to 0.
    float edr = -1;
    uint32_t valid = 7;
    ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
    EXPECT_EQ(valid, c.valid);
    EXPECT_NEAR(edr, c.edr, 0.01);
    // Without a new instance the next case would be smoothed with this one's EDR.
    ASSERT_NO_FATAL_FAILURE(recreate());
  }
  // Smoothing: 0.2 of the new frame and 0.8 of the last; an empty frame leaves it alone; a
  // table without EDR points reports nothing measured.
  auto t = table(2);
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  uint32_t a[AGTM_HIST_BINS] = {}, b[AGTM_HIST_BINS] = {}, none[AGTM_HIST_BINS] = {};
  // Frame a measures 20 log10(128) = 42.14 dB, frame b 20 log10(2048) = 66.23 dB. After a then b
  // the result is 0.2 * 66.23 + 0.8 * 42.14 = 46.96 dB; a second b, after the empty frame, gives
  // 50.81 dB.
  a[0] = 100, a[23] = 1, b[47] = 1;
  float edr = 0;
  uint32_t valid = 0;
  bins_.frame(a);
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  const float first = edr;
  bins_.frame(b);
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  EXPECT_FLOAT_EQ(edr, static_cast<float>(20 * std::log10(x48)) * 0.2f + first * 0.8f);
  const float second = edr;
  bins_.frame(none);
  edr = 0, valid = 1;
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  EXPECT_EQ(valid, 0u);
  bins_.frame(b);
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  // The smoothing continues from the last measured value, not from the 0 placed in edr before the
  // empty frame.
  EXPECT_FLOAT_EQ(edr, static_cast<float>(20 * std::log10(x48)) * 0.2f + second * 0.8f);
  t->edrLevel = 0;
  ASSERT_EQ(run([&] { return AGtmSetAutoParamTable(h(), t.get()); }), RET_SUCCESS);
  edr = -1, valid = 1;
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  EXPECT_EQ(valid, 0u);
  EXPECT_EQ(edr, -1);
  EXPECT_EQ(run([&] { return AGtmProcessFrame(h(), nullptr, &valid, 2.0f); }), RET_INVALID_PARM);
}

// The statistics copy behind the statistics-driven correction: raw on the first measured
// frame, then damped by the table's coefficient.
TEST_F(Gtm, StatisticsCopyDampedByTheTable) {
  const struct {
    float damp;
    uint32_t base;
  } cases[] = {{0, 300}, {1, 100}, {0.5f, 200}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.damp);
    ASSERT_EQ(setBw({CAMDEV_BW_COR_MODE1, 4, 20, 0}), RET_SUCCESS);
    // One EDR point is needed so that the frame reads the statistics at all.
    auto t = table(1);
    t->gtmCurveInfo.histDampCoef = c.damp;
    ASSERT_NO_FATAL_FAILURE(startAuto(*t));
    uint32_t b[AGTM_HIST_BINS] = {};
    // Some pixels must be present, as an empty histogram does not count as a measured frame.
    b[10] = 50;
    float edr = 0;
    uint32_t valid = 0;
    bins_.frame(b, 100, 1000);
    ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
    // The first measured frame is taken as it is, even with a coefficient of 1, because there is
    // no earlier value to damp with.
    EXPECT_EQ(baseSlope().first, 100u);
    bins_.frame(b, 300, 1000);
    ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
    EXPECT_EQ(baseSlope().first, c.base);
    // The slope is taken over the measured range: for a base of 200 it is 2147483520 / 800 =
    // 2684354.
    EXPECT_EQ(baseSlope().second, static_cast<int32_t>(0x7FFFFF80u / (1000 - c.base)));
    ASSERT_NO_FATAL_FAILURE(recreate());
  }
}

// The histogram curve (curve mode 1 over the manual x >> 4 curve) on synthetic histograms.
TEST_F(Gtm, HistogramCurveOnSyntheticHistograms) {
  uint32_t uniform[AGTM_HIST_BINS], full[AGTM_HIST_BINS];
  for (auto &v : uniform) v = 8192;  // 2^20 pixels
  for (auto &v : full) v = 0xFFFF;
  // With equal bins the share of pixels up to point i is i / 128, so the equalised curve is a
  // straight line over the point index: point 64 is half of full scale.
  auto linear = [](const LumicIspGtmCurve_t &y) {
    for (int i : {16, 64, 100})
      EXPECT_NEAR(y.luma[i], i * 1048575.0 / 128, 2.0) << i;
    EXPECT_NEAR(y.luma[128], 1048575, 1);
  };
  const struct {
    const char *what;
    const uint32_t *bins;
    uint8_t contrast;
    float minGain, maxGain, damp;
    std::function<void(const LumicIspGtmCurve_t &)> check;
  } cases[] = {
      {"contrast limit 16 clips 2^20 pixels at 16: equalised to a line", uniform, 16, 0, 1048575, 0, linear},
      // 128 bins of 0xFFFF weighted 2^14 each sum past 32 bits.
      {"heavily weighted bins", full, 0, 0, 1048575, 0, linear},
      {"minimum gain 0.9 acts as 0", uniform, 16, 0.9f, 1048575, 0, linear},
      {"minimum gain above maximum: every point the lower limit", uniform, 16, 2, 1, 0,
       [](const LumicIspGtmCurve_t &y) {
         // The lower limit is the minimum gain times x, then >> 4: 2 * 2048 >> 4 = 256. At the
         // last point 2 * 0xFFFFFF >> 4 exceeds 20 bits and is clamped to kMax20.
         EXPECT_EQ(y.luma[48], 2u * 2048 >> 4);
         EXPECT_EQ(y.luma[96], 2u * 524288 >> 4);
         EXPECT_EQ(y.luma[128], kMax20);
       }},
      {"damping 1 writes the previous (manual) curve again", uniform, 16, 0, 1048575, 1,
       [](const LumicIspGtmCurve_t &y) {
         // With the new curve weighted 0, the x >> 4 curve that startAuto() wrote through manual
         // mode remains: 128 at point 48.
         EXPECT_EQ(y.luma[48], 2048u >> 4);
         EXPECT_EQ(y.luma[96], 524288u >> 4);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto t = table(1);
    t->gtmCurveInfo.gtmCurveMode = CAMDEV_GTM_HISTOGRAM_CURVE_MODE;
    // gtmTable() switches the user curve on; it is turned off so that the curve comes from the
    // histogram.
    t->gtmCurveInfo.userCurveEn = BOOL_FALSE;
    t->gtmCurveInfo.histContrastLimitLevel = c.contrast;
    t->gtmCurveInfo.histMinGain = c.minGain;
    t->gtmCurveInfo.histMaxGain = c.maxGain;
    t->gtmCurveInfo.histDampCoef = c.damp;
    ASSERT_NO_FATAL_FAILURE(startAuto(*t));
    uint32_t b[AGTM_HIST_BINS];
    // frame() takes a reference to an array of fixed size, which the pointer in the case cannot
    // bind to.
    std::memcpy(b, c.bins, sizeof b);
    bins_.frame(b);
    float edr = 0;
    uint32_t valid = 0;
    ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
    c.check(curve());
  }
}

// No pixels measured (a table without EDR points never reads the statistics): the curve stays.
// A zero luma weight of the interpolated weights ends the frame after the correction.
TEST_F(Gtm, HistogramCurveWithoutPixelsOrWithAZeroWeight) {
  auto t = table(0);
  t->gtmCurveInfo.gtmCurveMode = CAMDEV_GTM_HISTOGRAM_CURVE_MODE;
  t->gtmCurveInfo.userCurveEn = BOOL_FALSE;
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  const LumicIspGtmCurve_t before = curve();
  float edr = 0;
  uint32_t valid = 1;
  ASSERT_EQ(frame(2.0f, edr, valid), RET_SUCCESS);
  // valid was preset to 1, so the 0 was written by the frame.
  EXPECT_EQ(valid, 0u);
  EXPECT_EQ(std::memcmp(curve().luma, before.luma, sizeof before.luma), 0);
  // Mode 2 takes the luma weights from the table rows and writes six values back into it.
  t = table(1);
  t->gtmCurveInfo.gtmCurveMode = CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE;
  t->gtmCurveInfo.userCurveEn = BOOL_FALSE;
  // Gain 4.5 is (4.5 - 1) / (8 - 1) = 0.5 of the way between the rows, so 1 and 3 interpolate to
  // the 2 read back below.
  t->histHlcFactor[0] = 1, t->histHlcFactor[1] = 3;
  ASSERT_EQ(run([&] { return AGtmSetAutoParamTable(h(), t.get()); }), RET_SUCCESS);
  uint32_t b[AGTM_HIST_BINS] = {};
  b[30] = 500, b[90] = 500;
  bins_.frame(b);
  ASSERT_EQ(frame(4.5f, edr, valid), RET_SUCCESS);
  auto back = std::make_unique<CamDeviceGtmAutoConfig_t>();
  ASSERT_EQ(run([&] { return AGtmGetAutoParamTable(h(), back.get()); }), RET_SUCCESS);
  EXPECT_FLOAT_EQ(back->gtmCurveInfo.histHlcFactor, 2.0f);
  // Cleared in every row, so the interpolated weight is zero whatever the gain.
  for (auto &row : t->histLumaWeight) row[2] = 0;
  ASSERT_EQ(run([&] { return AGtmSetAutoParamTable(h(), t.get()); }), RET_SUCCESS);
  // A base of 5 cannot come from the table's logs, so finding 4 afterwards proves that the refused
  // frame still wrote the correction.
  ASSERT_EQ(run([&] { return LumicIspGtmSetBWCorBaseSlope(h_.drv, 5, 5); }), RET_SUCCESS);
  const LumicIspGtmCurve_t kept = curve();
  bins_.frame(b);
  EXPECT_EQ(frame(4.5f, edr, valid), RET_OUT_OF_RANGE);
  EXPECT_EQ(baseSlope().first, 4u);  // 2^2 from the interpolated logs, written before the curve
  EXPECT_EQ(std::memcmp(curve().luma, kept.luma, sizeof kept.luma), 0);
}

// Tables the calculation refuses: the frame ends before the block is written.
TEST_F(Gtm, RefusedTablesWriteNothing) {
  const struct {
    const char *what;
    std::function<void(CamDeviceGtmAutoConfig_t &)> edit;
    float gain;
    RESULT rc;
  } cases[] = {
      {"NaN gain", [](CamDeviceGtmAutoConfig_t &) {}, kNan, RET_OUT_OF_RANGE},
      {"maximum log not above the minimum", [](CamDeviceGtmAutoConfig_t &t) { t.bwcorMaxLog[0] = t.bwcorMaxLog[1] = 2; },
       2.0f, RET_OUT_OF_RANGE},
      {"curve mode 3", [](CamDeviceGtmAutoConfig_t &t) { t.gtmCurveInfo.gtmCurveMode = CAMDEV_GTM_CURVE_MODE_MAX; }, 2.0f,
       RET_OUT_OF_RANGE},
      {"NaN damping", [](CamDeviceGtmAutoConfig_t &t) { t.gtmCurveInfo.histDampCoef = kNan; }, 2.0f, RET_OUT_OF_RANGE},
      {"strength above 1 over the EDR", [](CamDeviceGtmAutoConfig_t &t) { t.histStrength[1][0] = t.histStrength[1][1] = 2; },
       2.0f, RET_OUT_OF_RANGE},
      {"NaN EDR point", [](CamDeviceGtmAutoConfig_t &t) { t.edr[1] = kNan; }, 2.0f, RET_OUT_OF_RANGE},
      {"21 EDR points", [](CamDeviceGtmAutoConfig_t &t) { t.edrLevel = 21; }, 2.0f, RET_INVALID_PARM},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto t = table(2);
    c.edit(*t);
    ASSERT_NO_FATAL_FAILURE(startAuto(*t));
    uint32_t b[AGTM_HIST_BINS] = {};
    b[0] = 10;  // 0 dB, between the two EDR points
    bins_.frame(b);
    // Drops the writes of the set-up, so that only those of the refused frame are counted.
    h_.clearWrites();
    float edr = 0;
    uint32_t valid = 0;
    EXPECT_EQ(frame(c.gain, edr, valid), c.rc);
    // The statistics are read before the table is refused, so the writes belonging to that read
    // are left out of the count.
    EXPECT_EQ(blockWrites(), 0u);
  }
}

}  // namespace
}  // namespace moduletest
