// The wide dynamic range module on its driver over the ISP model: the pattern's cases, Init's
// tables, the shift curves, EDR switching and the skip test, strength damping, the scalar
// conversions and curves of the sub-block writes at the driver's getters, the light switch.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

#include "lumic_drv_api.h"
#include "wdr_harness.h"

namespace patterntest {
// Runs the shared module pattern on the wide dynamic range harness, then checks what this module
// alone does. The fixture keeps a manual record m_; a test edits it, manual() stores it and
// switches the mode, and the result is read back through the driver's getters. Auto tests load a
// table, enable the module, switch to auto mode and then send frames, where an unchanged input
// answers RET_CANCELED. Expected curves are computed here from the axis, apart from a few fixed
// sample values. Module and driver calls go through run().
INSTANTIATE_TYPED_TEST_SUITE_P(Wdr, Pattern, testing::Types<moduletest::WdrHarness>);
}  // namespace patterntest

namespace moduletest {
namespace {

using Table = LumicIspWdr5Table_t;

// The default histogram axis: 16 up to 128, four points per octave up to 524288, steps of
// 65536 to 983040, then 2^20 - 1.
std::vector<uint32_t> defaultAxis() {
  // Gives 1 + 8 + 48 + 7 + 1 = 65 points. Handy indices: x[2] is 32, x[8] is 128, x[40] is 32768,
  // x[56] is 524288 and x[64] is 1048575.
  std::vector<uint32_t> x = {0};
  for (uint32_t v = 16; v <= 128; v += 16) x.push_back(v);
  for (uint32_t o = 128; o < 524288; o *= 2)
    for (uint32_t q = 1; q <= 4; q++) x.push_back(o + o / 4 * q);
  for (uint32_t v = 589824; v <= 983040; v += 65536) x.push_back(v);
  x.push_back(1048575);
  return x;
}

// Counts the private commands that reach the binder (the driver's table writes are one
// command each: 0x1f15 .. 0x1f26 for the 18 tables); restores the binder on destruction.
class CountedCommands {
 public:
  // Copies the binder's operations, replaces only Ioctl in the copy and points the binder at it.
  // The binder then refers to ops_ inside this object, so the object must not be copied or moved
  // and has to outlive the calls it counts.
  explicit CountedCommands(LumicDrvHandle_t h) : binder_(h->hBinder), saved_(h->hBinder->ops) {
    ops_ = *saved_;
    // Must be set, and the counters cleared, before the new operations are published below: a
    // command may arrive as soon as the binder points at them.
    real_ = saved_->Ioctl;
    for (auto &c : counts_) c = 0;
    // A lambda turns into a plain function pointer only without captures, which is why real_ and
    // counts_ are static. Two counters alive at once would therefore share them.
    ops_.Ioctl = [](void *priv, uint16_t c, void *arg) -> RESULT {
      // Commands outside the range pass uncounted; the index runs from 0 for 0x1f15 to 17 for
      // 0x1f26.
      if (c >= kFirst && c < kFirst + kTables) counts_[c - kFirst]++;
      return real_(priv, c, arg);
    };
    // Exchanged atomically, since another task may read the pointer while it changes.
    std::atomic_ref<const BinderHalApiOps_t *>(binder_->ops).store(&ops_);
  }
  ~CountedCommands() { std::atomic_ref<const BinderHalApiOps_t *>(binder_->ops).store(saved_); }
  std::vector<uint32_t> tables() const {
    std::vector<uint32_t> v;
    for (const auto &c : counts_) v.push_back(c.load());
    return v;
  }
  static constexpr uint16_t kFirst = 0x1f15, kTables = 18;

 private:
  BinderHalContext_t *binder_;
  const BinderHalApiOps_t *saved_;
  BinderHalApiOps_t ops_;
  static inline RESULT (*real_)(void *, uint16_t, void *) = nullptr;
  static inline std::atomic<uint32_t> counts_[kTables];
};

class Wdr : public On<WdrHarness> {
 protected:
  void SetUp() override {
    On<WdrHarness>::SetUp();
    m_ = wdrManual();
    storeManual(h(), m_);
  }
  AWdr52Handle_t h() { return static_cast<AWdr52Handle_t>(mod_); }
  // Returns the code of the mode switch, which is where the stored record is checked and written
  // to the driver. Switching to manual while already in manual writes the record again, so tests
  // call this repeatedly.
  RESULT manual() {
    storeManual(h(), m_);
    return run([&] { return AWdr52SetMode(h(), MANUAL_MODE); });
  }
  // Holds fatal assertions, which end only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop as well. No frame has run when it returns, so the table's values are not applied yet.
  void startAuto(const CamDeviceWdrAutoConfig_t &t) {
    ASSERT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), &t); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return AWdr52Enable(h()); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return AWdr52SetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  }
  // By default the EDR is marked not valid, so a test that passes only a gain uses the first EDR
  // level.
  RESULT frame(float gain, float edr = 0, uint32_t valid = 0) {
    return run([&] { return AWdr52ProcessFrame(h(), &edr, &valid, gain); });
  }
  // Takes the driver's getter as a function pointer; it serves the tables that share the 65-entry
  // layout of Table.
  std::vector<uint32_t> get(RESULT (*fn)(LumicDrvHandle_t, Table *)) {
    Table t = {};
    EXPECT_EQ(run([&] { return fn(h_.drv, &t); }), RET_SUCCESS);
    return std::vector<uint32_t>(t.v, t.v + AWDR52_POINTS);
  }
  int16_t contrast() {
    int16_t c = 0;
    EXPECT_EQ(run([&] { return LumicIspWdr5GetContrast(h_.drv, &c); }), RET_SUCCESS);
    return c;
  }
  LumicIspWdr5Strength_t strength() {
    LumicIspWdr5Strength_t s = {};
    EXPECT_EQ(run([&] { return LumicIspWdr5GetStrengthConfig(h_.drv, &s); }), RET_SUCCESS);
    return s;
  }
  // Two gain levels, 1 and 8, with contrast 100 and 800 and high strength 20 and 128; edrLevel
  // stays 0.
  static std::unique_ptr<CamDeviceWdrAutoConfig_t> table() {
    auto t = std::make_unique<CamDeviceWdrAutoConfig_t>();
    const float g[2] = {1, 8};
    wdrTable(*t, 2, g, 1.0f);
    return t;
  }
  AWdr52Config_t m_;
};

TEST_F(Wdr, InitWritesTheDefaultTables) {
  const std::vector<uint32_t> x = defaultAxis();
  ASSERT_EQ(x.size(), AWDR52_POINTS);
  const auto up = get(LumicIspWdr5GetGammaUp), de = get(LumicIspWdr5GetDeGamma);
  const auto maxG = get(LumicIspWdr5GetMaxGain), minG = get(LumicIspWdr5GetMinGain), raw = get(LumicIspWdr5GetWeightRaw);
  EXPECT_EQ(up[2], 18274u);
  EXPECT_EQ(up[43], 734003u);
  EXPECT_EQ(up[64], 1048575u);
  for (uint32_t k = 0; k < AWDR52_POINTS; k++) {
    // The 20-bit axis becomes 16 bits by dropping four: the last entry is 1048575 >> 4 = 65535.
    EXPECT_EQ(de[k], x[k] >> 4) << k;
    EXPECT_EQ(maxG[k], 65535u) << k;
    // The OR is 0 only when both entries are 0, so one check covers the two tables.
    EXPECT_EQ(minG[k] | raw[k], 0u) << k;
  }
  uint32_t sx[18], ss[18], sy[18];
  ASSERT_EQ(run([&] { return LumicIspWdr5GetSat(h_.drv, sx, ss, sy); }), RET_SUCCESS);
  EXPECT_EQ(sx[17], 256u);
  EXPECT_EQ(ss[8], 3u);
  EXPECT_EQ(sy[13], 522u);
  uint8_t level[4][17];
  ASSERT_EQ(run([&] { return LumicIspWdr5GetFlatLevel(h_.drv, level); }), RET_SUCCESS);
  EXPECT_EQ((std::vector<int>(level[3], level[3] + 12)), (std::vector<int>{10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ((std::vector<int>(level[0], level[0] + 4)), (std::vector<int>{3, 2, 1, 0}));
  CamDeviceWdrGammaUpConfig_t user = {};
  ASSERT_EQ(run([&] { return AWdr52GammaUpGetConfig(h(), &user); }), RET_SUCCESS);
  // The stored user curve starts on an even axis, 2^20 / 64 = 16384 per step, unlike the uneven
  // default histogram axis.
  EXPECT_EQ(user.gammaUpCurveX[1], 16384u);
  EXPECT_EQ(user.gammaUpCurveY[64], 1048575u);
  // Init sends each of the 18 tables once; a refused first table fails it with no handle.
  {
    // A second module on the same driver: the fixture's own Init ran before the counter was in
    // place, so each count of 1 belongs to the Init below.
    CountedCommands counted(h_.drv);
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.drv;
    ASSERT_EQ(run([&] { return AWdr52Init(&cfg); }), RET_SUCCESS);
    EXPECT_EQ(counted.tables(), std::vector<uint32_t>(CountedCommands::kTables, 1));
    EXPECT_EQ(run([&] { return AWdr52Deinit(static_cast<AWdr52Handle_t>(cfg.hModule)); }), RET_SUCCESS);
  }
  {
    drvtest::FailingCommand fail(h_.drv, CountedCommands::kFirst);  // the histogram, sent first
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.drv;
    EXPECT_EQ(run([&] { return AWdr52Init(&cfg); }), RET_FAILURE);
    EXPECT_EQ(cfg.hModule, nullptr);
  }
  // The first auto frame calculates without a manual write before it.
  auto t = table();
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  EXPECT_EQ(frame(2.0f), RET_SUCCESS);
}

// The axis through the gain-limitation curve of gain 1 (each point X / 16).
TEST_F(Wdr, ShiftCurvesByDarkAttentionLevel) {
  // Entry k is the power of two added to reach point k; entry 0 is not used. The first steps are
  // four of 2 and two of 4, giving 2, 4, 6, 8, 12, 16.
  const std::vector<int> d1 = {0,  1,  1,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6,  7,
                               7,  7,  7,  8,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12,
                               12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17, 17, 17, 17};
  std::vector<uint32_t> x1 = {0}, x14 = {0};
  // The steps add up to exactly 2^20, one more than 20 bits hold, so the last point is limited to
  // 1048575. The even axis of level 14 ends the same way, as 64 x 16384 is 2^20.
  for (size_t k = 1; k < d1.size(); k++) x1.push_back(std::min(x1.back() + (1u << d1[k]), 1048575u));
  for (uint32_t k = 1; k < 65; k++) x14.push_back(std::min(k * 16384u, 1048575u));
  const struct {
    uint8_t dark;
    std::vector<uint32_t> axis;
  } cases[] = {{0, defaultAxis()}, {14, x14}, {1, x1}, {1, x1}, {14, x14}, {0, defaultAxis()}};  // repeats and returns
  // At gain 1 the curve is the axis itself divided by 16, which makes the otherwise hidden axis
  // readable through the max gain table.
  m_.gainLimitationCfg.maxGain = 1;
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.dark});
    m_.ltmCfg.darkAttentionLevel = c.dark;
    ASSERT_EQ(manual(), RET_SUCCESS);
    const auto g = get(LumicIspWdr5GetMaxGain);
    for (uint32_t k = 0; k < 65; k++) EXPECT_EQ(g[k], c.axis[k] / 16) << k;
  }
  // Every level splits the 20-bit range into 64 bins.
  for (uint8_t dark = 1; dark <= 14; dark++) {
    SCOPED_TRACE(int{dark});
    m_.ltmCfg.darkAttentionLevel = dark;
    ASSERT_EQ(manual(), RET_SUCCESS);
    const auto g = get(LumicIspWdr5GetMaxGain);
    // 1048575 / 16 = 65535: whatever the level, the last point has to reach the top of the range.
    EXPECT_EQ(g[64], 65535u);
    for (uint32_t k = 1; k < 65; k++) EXPECT_GE(g[k], g[k - 1]) << k;
  }
  // Level 14 is the last one accepted; the setter stores 15 and the mode switch refuses it.
  m_.ltmCfg.darkAttentionLevel = 15;
  EXPECT_EQ(manual(), RET_OUT_OF_RANGE);
}

// Contrast rows 100 (EDR level 0) and 300 (level 1) over the EDR axis {0, 20}.
TEST_F(Wdr, EdrSwitchingAndAxisChecks) {
  auto t = table();
  t->edrLevel = 2;
  t->edr[0] = 0, t->edr[1] = 20;
  // Every gain entry of a row is the same, so contrast depends on the EDR alone.
  for (int g = 0; g < 20; g++) t->contrast[0][g] = 100, t->contrast[1][g] = 300;
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  const struct {
    float edr;
    uint32_t valid;
    int contrast;
  } cases[] = {{10, 1, 300}, {-72.25f, 1, 100}, {-80, 1, 100}, {-31.125f, 1, 200},
               {10, 0, 100}, {kNan, 1, 100}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.edr << " valid " << c.valid);
    EXPECT_EQ(frame(2.0f, c.edr, c.valid), RET_SUCCESS);
    EXPECT_EQ(contrast(), c.contrast);
  }
  EXPECT_EQ(frame(2.0f, kInf, 1), RET_CANCELED);  // no measurement again: unchanged
  const struct {
    const char *what;
    uint8_t level;
    float axis[3];
    uint32_t valid;
    RESULT rc;
  } axes[] = {{"not increasing", 3, {0, 10, 10}, 1, RET_WRONG_CONFIG},
              {"not increasing, EDR not valid", 3, {0, 10, 10}, 0, RET_SUCCESS},
              {"150 dB", 2, {0, 150}, 1, RET_OUT_OF_RANGE},
              {"21 levels", 21, {0, 10, 20}, 1, RET_WRONG_CONFIG},
              {"no EDR points", 0, {0, 10, 20}, 1, RET_SUCCESS}};
  // Raised by 1 for each case, so no frame is skipped as unchanged and the result comes from the
  // axis check.
  float edr = 40;
  for (const auto &a : axes) {
    SCOPED_TRACE(a.what);
    t->edrLevel = a.level;
    std::memcpy(t->edr, a.axis, sizeof a.axis);
    ASSERT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), t.get()); }), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(frame(2.0f, edr += 1, a.valid), a.rc);
    // A refused axis must be found before the first write, so the driver never gets half a frame.
    EXPECT_EQ(h_.writes() > 0, a.rc == RET_SUCCESS);
    if (a.rc == RET_SUCCESS) {
      // Both accepted cases, the one without a valid EDR and the one without EDR points, use row 0
      // with its contrast of 100.
      EXPECT_EQ(contrast(), 100);
    }
  }
}

TEST_F(Wdr, UnchangedGainEdrAndFlagAreSkipped) {
  auto t = table();
  t->edrLevel = 1;
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  EXPECT_EQ(frame(2.0f, 5, 1), RET_SUCCESS);
  h_.clearWrites();
  EXPECT_EQ(frame(2.0f, 5, 1), RET_CANCELED);
  // These inputs differ from the last ones by about 5e-7, so the comparison has to allow a small
  // tolerance instead of asking for equal bits.
  EXPECT_EQ(frame(2.0000005f, 5.0000005f, 1), RET_CANCELED);
  EXPECT_EQ(h_.writes(), 0u);
  EXPECT_EQ(frame(2.0f, 5.5f, 1), RET_SUCCESS);  // the EDR moved
  EXPECT_EQ(frame(2.0f, 5.5f, 0), RET_SUCCESS);  // the flag fell
  EXPECT_EQ(frame(2.0f, 5.5f, 0), RET_CANCELED);
  // A frame that fails keeps the last applied EDR: the same input is calculated again.
  t->degamma[0] = t->degamma[1] = 5;
  ASSERT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), t.get()); }), RET_SUCCESS);
  EXPECT_EQ(frame(3.0f, 7, 1), RET_OUT_OF_RANGE);
  t->degamma[0] = t->degamma[1] = 1;
  ASSERT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), t.get()); }), RET_SUCCESS);
  // Gain, EDR and flag equal those of the failed frame. Had the failure recorded them as applied,
  // this would answer RET_CANCELED.
  EXPECT_EQ(frame(3.0f, 7, 1), RET_SUCCESS);
  float edr = 0;
  uint32_t valid = 0;
  EXPECT_EQ(run([&] { return AWdr52ProcessFrame(h(), nullptr, &valid, 2.0f); }), RET_INVALID_PARM);
  EXPECT_EQ(run([&] { return AWdr52ProcessFrame(h(), &edr, nullptr, 2.0f); }), RET_INVALID_PARM);
}

// Auto strengths are damped (0.2 new, 0.8 old) after the first write; a switch to manual
// writes damped values without touching the stored manual record.
TEST_F(Wdr, StrengthDampingAndTheManualRecord) {
  auto t = table();
  // The same strength at each gain, so a changed result can come only from damping.
  for (int g = 0; g < 20; g++) t->highStrength[g] = 100;
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  ASSERT_EQ(frame(2.0f), RET_SUCCESS);
  EXPECT_EQ(strength().highStrength, 100);
  for (int g = 0; g < 20; g++) t->highStrength[g] = 0;
  ASSERT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), t.get()); }), RET_SUCCESS);
  // Table and mode are set again before a frame with the same gain of 2.0, which must calculate
  // and not be skipped.
  ASSERT_EQ(run([&] { return AWdr52SetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  ASSERT_EQ(frame(2.0f), RET_SUCCESS);
  // 0.2 x 0 + 0.8 x 100 = 80: the new table value is 0, the old written one 100.
  EXPECT_EQ(strength().highStrength, 80);
  m_.strengthCfg.highStrength = 0;
  ASSERT_EQ(manual(), RET_SUCCESS);  // still damped: the write runs in the mode before the switch
  // 0.2 x 0 + 0.8 x 80 = 64. The old value is the damped 80 last written, not the table's 0.
  EXPECT_EQ(strength().highStrength, 64);
  CamDeviceWdrStrengthConfig_t stored = {};
  ASSERT_EQ(run([&] { return AWdr52StrengthGetConfig(h(), &stored); }), RET_SUCCESS);
  // The driver holds 64 while the record still reads 0; if damping wrote into the record, the next
  // manual write would not reach 0.
  EXPECT_EQ(stored.highStrength, 0);
  EXPECT_EQ(stored.strength, 64);
  ASSERT_EQ(manual(), RET_SUCCESS);  // in manual mode: as stored
  EXPECT_EQ(strength().highStrength, 0);
  // A refused sub-block stops the write-out there and keeps the mode.
  m_.strengthCfg.highStrength = 30;
  // The strength is written before the contrast is checked, so the driver ends with the new
  // strength of 30 and the earlier contrast of 100.
  m_.ltmWeightCfg.contrast = 1024;
  EXPECT_EQ(manual(), RET_OUT_OF_RANGE);
  EXPECT_EQ(strength().highStrength, 30);
  EXPECT_EQ(contrast(), 100);
  uint32_t mode = 0;
  ASSERT_EQ(run([&] { return AWdr52GetMode(h(), &mode); }), RET_SUCCESS);
  EXPECT_EQ(mode, uint32_t{MANUAL_MODE});
}

// Each case changes the manual record and reads the driver back.
TEST_F(Wdr, ScalarConversionsAndCurvesOfTheWrites) {
  // Checks the low threshold itself and returns the slope, which the cases compare. The slopes fit
  // 32768 / (high - low): a distance of 2 gives 16384, a distance of 1 is limited to 32767, and a
  // falling pair gives 0.
  auto lightSat = [&](uint8_t lo) {
    uint8_t l = 0;
    uint32_t s = 0;
    EXPECT_EQ(run([&] { return LumicIspWdr5GetLightSat(h_.drv, &l, &s); }), RET_SUCCESS);
    EXPECT_EQ(l, lo);
    return s;
  };
  auto damp = [&] {
    LumicIspWdr5Damp_t d = {};
    EXPECT_EQ(run([&] { return LumicIspWdr5GetDampConfig(h_.drv, &d); }), RET_SUCCESS);
    return d;
  };
  auto hlcBase = [&] {
    uint8_t on = 0, slope = 0;
    uint32_t base = 0;
    EXPECT_EQ(run([&] { return LumicIspWdr5GetHlc(h_.drv, &on, &base, &slope); }), RET_SUCCESS);
    return base;
  };
  auto halo = [&] {
    std::vector<uint32_t> v(36);
    EXPECT_EQ(run([&] { return LumicIspWdr5GetHaloColorThr(h_.drv, v.data()); }), RET_SUCCESS);
    return v;
  };
  auto sat = [&] {
    uint32_t x[18], s[18], y[18];
    EXPECT_EQ(run([&] { return LumicIspWdr5GetSat(h_.drv, x, s, y); }), RET_SUCCESS);
    return std::vector<uint32_t>(y, y + 18);
  };
  auto luma = [&] {
    uint8_t b[7] = {};
    EXPECT_EQ(run([&] { return LumicIspWdr5GetLumaConfig(h_.drv, b); }), RET_SUCCESS);
    return std::vector<int>(b, b + 7);
  };
  // edit changes a fresh manual record, rc is the expected answer of the mode switch, and check
  // reads the driver afterwards. Refused cases have an empty check, as only their code matters.
  const struct {
    const char *what;
    std::function<void(AWdr52Config_t &)> edit;
    RESULT rc;
    std::function<void()> check;
  } cases[] = {
      {"light slope 10..11", [](AWdr52Config_t &m) { m.haloColorFadingCfg.lightSatHithr = 11; }, RET_SUCCESS,
       [&] { EXPECT_EQ(lightSat(10), 32767u); }},
      {"light slope 10..12", [](AWdr52Config_t &m) { m.haloColorFadingCfg.lightSatHithr = 12; }, RET_SUCCESS,
       [&] { EXPECT_EQ(lightSat(10), 16384u); }},
      {"light slope falling", [](AWdr52Config_t &m) { m.haloColorFadingCfg.lightSatHithr = 5; }, RET_SUCCESS,
       [&] { EXPECT_EQ(lightSat(10), 0u); }},
      {"damping 10..10.5", [](AWdr52Config_t &m) { m.dampCfg.dampLothrLog = 10, m.dampCfg.dampHithrLog = 10.5f; },
       RET_SUCCESS, [&] {
         // The logs become 2^10 = 1024 and 2^10.5, taken as 1448; 2^20 / 424 is 2473. For 10.01
         // the distance is only 7, and the quotient of 149796 is limited to 65535. Equal logs give
         // slope 0 instead of a division by zero.
         EXPECT_EQ(damp().dampLothr, 1024u);
         EXPECT_EQ(damp().dampSlope, 2473);
       }},
      {"damping 10..10.01 saturates", [](AWdr52Config_t &m) { m.dampCfg.dampLothrLog = 10, m.dampCfg.dampHithrLog = 10.01f; },
       RET_SUCCESS, [&] { EXPECT_EQ(damp().dampSlope, 65535); }},
      {"damping equal logs", [](AWdr52Config_t &m) { m.dampCfg.dampLothrLog = m.dampCfg.dampHithrLog = 10; }, RET_SUCCESS,
       [&] { EXPECT_EQ(damp().dampSlope, 0); }},
      {"damping filter 17", [](AWdr52Config_t &m) { m.dampCfg.dampFilterSize = 17; }, RET_OUT_OF_RANGE, [] {}},
      {"damping curve coefficient 128", [](AWdr52Config_t &m) { m.dampCfg.dampCurveCoef = 128; }, RET_OUT_OF_RANGE, [] {}},
      {"highlight base 2^10", [](AWdr52Config_t &m) { m.highLightCfg.hlcBaseLog = 10; }, RET_SUCCESS,
       [&] { EXPECT_EQ(hlcBase(), 1024u); }},
      {"highlight base 2^19 limited", [](AWdr52Config_t &m) { m.highLightCfg.hlcBaseLog = 19; }, RET_SUCCESS,
       [&] { EXPECT_EQ(hlcBase(), 524287u); }},
      {"halo thresholds and slopes",
       [](AWdr52Config_t &m) {
         const float red[4] = {4, 8, 12, 16}, blue[4] = {8, 4, 10, 10};
         std::memcpy(m.haloColorFadingCfg.lightRedThrLog, red, sizeof red);
         std::memcpy(m.haloColorFadingCfg.lightBlueThrLog, blue, sizeof blue);
       },
       RET_SUCCESS,
       [&] {
         const auto v = halo();
         // Each colour has six words: four thresholds as powers of two, then a slope for each
         // pair. Logs 4, 8, 12, 16 give 16, 256, 4096, 65536; the pair distances 240 and 61440
         // give slopes 4369 and 17.
         EXPECT_EQ((std::vector<uint32_t>(v.begin(), v.begin() + 6)),
                   (std::vector<uint32_t>{16, 256, 4096, 65536, (1u << 20) / 240, (1u << 20) / 61440}));
         EXPECT_EQ((std::vector<uint32_t>(v.begin() + 24, v.begin() + 30)),
                   (std::vector<uint32_t>{256, 16, 1024, 1024, 0, 0}));  // blue is group 4: falling and flat pairs
       }},
      {"halo threshold above 20", [](AWdr52Config_t &m) { m.haloColorFadingCfg.lightCyanThrLog[2] = 20.5f; },
       RET_OUT_OF_RANGE, [] {}},
      {"saturation at one threshold", [](AWdr52Config_t &m) { m.saturationAdjustmentCfg = {0.5f, 16, 16}; }, RET_SUCCESS,
       [&] {
         const auto y = sat();
         // With both thresholds at 16 there is no ramp: the curve jumps from 0 at x 12 to its full
         // 512 at x 16.
         EXPECT_EQ(y[6], 0u);   // x 12
         EXPECT_EQ(y[7], 512u);  // x 16
         EXPECT_EQ(y[17], 512u);
       }},
      {"gain 1.9 taken as 1", [](AWdr52Config_t &m) { m.gainLimitationCfg.maxGain = 1.9; }, RET_SUCCESS,
       [&] {
         const auto g = get(LumicIspWdr5GetMaxGain);
         EXPECT_EQ(g[64], 65535u);
         // x[8] is 128 and gain 1 divides by 16, giving 8; a gain of 1.9 used unrounded would give
         // more.
         EXPECT_EQ(g[8], 128u / 16);
       }},
      {"gain 0", [](AWdr52Config_t &m) { m.gainLimitationCfg.maxGain = 0; }, RET_SUCCESS,
       [&] { EXPECT_EQ(get(LumicIspWdr5GetMaxGain), std::vector<uint32_t>(65, 0)); }},
      {"defringe low above high", [](AWdr52Config_t &m) { m.defringeCfg = {10, 20}; }, RET_SUCCESS,
       [&] { EXPECT_EQ(get(LumicIspWdr5GetWeightRaw), std::vector<uint32_t>(65, 0)); }},
      {"colour weights 200, 10, 10", [](AWdr52Config_t &m) { m.colorWeightCfg = {{100, 50, 10}, 64, {200, 10, 10}}; },
       RET_SUCCESS, [&] { EXPECT_EQ(luma(), (std::vector<int>{100, 28, 0, 128, 0, 0, 64})); }},
      {"colour weights 10, 20, 30", [](AWdr52Config_t &m) { m.colorWeightCfg = {{50, 50, 50}, 64, {10, 20, 30}}; },
       RET_SUCCESS, [&] { EXPECT_EQ(luma(), (std::vector<int>{50, 50, 28, 78, 20, 30, 64})); }},
      {"lightness 129", [](AWdr52Config_t &m) { m.colorWeightCfg.wdrLightnessWeight = 129; }, RET_OUT_OF_RANGE, [] {}},
      {"entropy from base over threshold", [](AWdr52Config_t &m) { m.ltmWeightCfg = {0, BOOL_FALSE, 100, 10, 200}; },
       RET_SUCCESS,
       [&] {
         uint16_t slope = 0, second = 0;
         EXPECT_EQ(run([&] { return LumicIspWdr5GetEntropySlope(h_.drv, &slope, &second); }), RET_SUCCESS);
         EXPECT_EQ(second, 200);
       }},
      {"luma threshold 0", [](AWdr52Config_t &m) { m.ltmWeightCfg.wdrLumaThr = 0; }, RET_OUT_OF_RANGE, [] {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the full record each time, so an edit or a refused value does not carry over
    // into the next case.
    m_ = wdrManual();
    c.edit(m_);
    EXPECT_EQ(manual(), c.rc);
    c.check();
  }
}

TEST_F(Wdr, ManualToneCurvesAndTheBayerRatio) {
  const std::vector<uint32_t> x = defaultAxis();
  // The index of the middle of the 20-bit range, 56 on this axis; the assertion below guards
  // y[half] against reading past the end.
  const size_t half = std::find(x.begin(), x.end(), 524288u) - x.begin();
  ASSERT_LT(half, x.size());
  CamDeviceWdrGammaUpConfig_t user = {};
  // X runs from 1000 to 1025000 and Y from 5000 to 69000, a slope of 1/16. Both ends lie inside
  // the axis, so its first and last points fall outside the curve.
  for (uint32_t i = 0; i < 65; i++) user.gammaUpCurveX[i] = 1000 + 16000 * i, user.gammaUpCurveY[i] = 5000 + 1000 * i;
  const struct {
    const char *what;
    AWdr52ManualGtmConfig_t g;
    std::function<void(const std::vector<uint32_t> &)> check;
    uint16_t ratio;
  } cases[] = {
      {"built-in curve", {0, 0, 10, 16, 1, 0, 0, 0, 0}, [](const auto &y) { EXPECT_EQ(y[2], 18274u); }, 1},
      {"logarithmic with weight 0 is the axis", {1, 0, 10, 16, 1.5f, 0, 0, 0, 0},
       [&](const auto &y) {
         for (uint32_t k = 0; k < 65; k++) EXPECT_NEAR(y[k], x[k], 1) << k;
       },
       1},
      {"anchor at the top, slope 1: the axis", {1, 10, 20, 1, 1, 0, 0, 0, 0},
       [&](const auto &y) {
         for (uint32_t k = 0; k < 65; k++) EXPECT_NEAR(y[k], x[k], 1) << k;
       },
       1},
      {"curve 2", {2, 0, 10, 16, 1, 0.5f, 0.5f, 1, 1},
       [&](const auto &y) {
         for (uint32_t k = 0; k < 65; k++)
           if (x[k] <= 256) {
             EXPECT_EQ(y[k], 0u) << k;
           }
         // Curve 2 keeps the middle and the top of the range where they are, while inputs up to
         // 256 go to 0.
         EXPECT_EQ(y[half], 524288u);
         EXPECT_EQ(y[64], 1048575u);
       },
       1},
      {"ratio 0.25 gives 4", {0, 0, 10, 16, 0.25f, 0, 0, 0, 0}, [](const auto &) {}, 4},
      {"user curve beyond its ends", {3, 0, 10, 16, 1, 0, 0, 0, 0},
       [&](const auto &y) {
         EXPECT_EQ(y[1], 5000u);    // 16, below the first X
         EXPECT_EQ(y[64], 69000u);  // 2^20 - 1, above the last X
         // x[40] is 32768, so Y is 5000 + 31768 / 16 = 6985.5; the tolerance of 1 allows either
         // rounding.
         EXPECT_NEAR(y[40], 5000 + (x[40] - 1000) / 16.0, 1.0);
       },
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The user curve goes in by its own setter, before manual() writes the tone curve; the status
    // must report its X whichever kind of curve is chosen.
    ASSERT_EQ(run([&] { return AWdr52GammaUpSetConfig(h(), &user); }), RET_SUCCESS);
    m_.manualGtmCfg = c.g;
    ASSERT_EQ(manual(), RET_SUCCESS);
    c.check(get(LumicIspWdr5GetGammaUp));
    // The driver holds the inverse of the ratio as a whole number: 0.25 gives 4, while 1 and 1.5
    // both give 1.
    EXPECT_EQ(h_.drv->ic_dev.wdr5.bayerRatio, c.ratio);
    CamDeviceWdrGammaUpConfig_t status = {};
    ASSERT_EQ(run([&] { return AWdrv52GetGammaUpStatus(h(), &status); }), RET_SUCCESS);
    EXPECT_EQ(status.gammaUpCurveX[3], user.gammaUpCurveX[3]);
  }
  const struct {
    const char *what;
    AWdr52ManualGtmConfig_t g;
    std::function<void(CamDeviceWdrGammaUpConfig_t &)> edit;
    RESULT rc;
  } refusals[] = {
      {"ratio 0", {1, 5, 10, 16, 0, 0, 0, 0, 0}, [](auto &) {}, RET_OUT_OF_RANGE},
      {"ratio 2.0000005", {1, 5, 10, 16, 2.0000005f, 0, 0, 0, 0}, [](auto &) {}, RET_SUCCESS},
      {"log weight 11", {1, 11, 10, 16, 1, 0, 0, 0, 0}, [](auto &) {}, RET_OUT_OF_RANGE},
      {"NaN anchor", {1, 5, kNan, 16, 1, 0, 0, 0, 0}, [](auto &) {}, RET_OUT_OF_RANGE},
      {"user Y above 20 bits, any kind", {1, 5, 10, 16, 1, 0, 0, 0, 0}, [](auto &u) { u.gammaUpCurveY[3] = 1048576; },
       RET_OUT_OF_RANGE},
      {"user X not rising", {3, 0, 10, 16, 1, 0, 0, 0, 0}, [](auto &u) { u.gammaUpCurveX[9] = u.gammaUpCurveX[8]; },
       RET_OUT_OF_RANGE},
      {"user Y falling", {3, 0, 10, 16, 1, 0, 0, 0, 0}, [](auto &u) { u.gammaUpCurveY[9] = 0; }, RET_OUT_OF_RANGE},
      {"user X not rising, another kind", {1, 0, 10, 16, 1, 0, 0, 0, 0},
       [](auto &u) { u.gammaUpCurveX[9] = u.gammaUpCurveX[8]; }, RET_SUCCESS},
  };
  // The setter takes every curve, and the check comes with the mode switch. A Y above 1048575 is
  // refused for any kind, but the order of the points counts only for kind 3, which uses the
  // curve.
  for (const auto &c : refusals) {
    SCOPED_TRACE(c.what);
    CamDeviceWdrGammaUpConfig_t u = user;
    c.edit(u);
    ASSERT_EQ(run([&] { return AWdr52GammaUpSetConfig(h(), &u); }), RET_SUCCESS);
    m_.manualGtmCfg = c.g;
    // Read just before the switch, so a refusal can be shown to leave the driver's tone curve as
    // it was.
    const auto before = get(LumicIspWdr5GetGammaUp);
    EXPECT_EQ(manual(), c.rc);
    if (c.rc != RET_SUCCESS) {
      EXPECT_EQ(get(LumicIspWdr5GetGammaUp), before);
    }
  }
}

TEST_F(Wdr, LightSwitchStatusAndReadBack) {
  // Manual, then auto before the first frame: the driver at once.
  ASSERT_EQ(manual(), RET_SUCCESS);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AWdrv52HaloColorFadingEnable(h()); }), RET_SUCCESS);
  EXPECT_GT(h_.writes(), 0u);
  auto t = table();
  // The table switches the light off at every level, the opposite of what is recorded by hand
  // below, so the two sources can be told apart.
  for (auto &row : t->lightEn)
    for (auto &v : row) v = BOOL_FALSE;
  ASSERT_NO_FATAL_FAILURE(startAuto(*t));
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AWdrv52HaloColorFadingDisable(h()); }), RET_SUCCESS);
  EXPECT_GT(h_.writes(), 0u);
  ASSERT_EQ(frame(2.0f), RET_SUCCESS);
  // After it: only recorded.
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AWdrv52HaloColorFadingEnable(h()); }), RET_SUCCESS);
  EXPECT_EQ(h_.writes(), 0u);
  uint32_t on = 0;
  // Reads the recorded switch, which is on, although the last frame applied the table's off; the
  // status below reports the applied one.
  ASSERT_EQ(run([&] { return AWdrv52HaloColorFadingEnGetConfig(h(), &on); }), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  uint32_t running = 0, mode = 0;
  auto st = std::make_unique<AWdr52Config_t>();
  ASSERT_EQ(run([&] { return AWdrv52GetStatus(h(), &running, &mode, st.get()); }), RET_SUCCESS);
  EXPECT_EQ(st->lightEn, BOOL_FALSE);  // the table's switch
  EXPECT_EQ(st->ltmWeightCfg.wdrLumaThr, 200);
  EXPECT_EQ(st->gtmWeightCfg.fixedWeight, 100);
  // An interpolated switch of 0.6 rounds to on.
  for (auto &row : t->lightEn) row[0] = BOOL_FALSE, row[1] = static_cast<bool_t>(1);
  t->gain[0] = 1, t->gain[1] = 2;
  ASSERT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), t.get()); }), RET_SUCCESS);
  ASSERT_EQ(frame(1.6f), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AWdrv52GetStatus(h(), &running, &mode, st.get()); }), RET_SUCCESS);
  EXPECT_EQ(st->lightEn, BOOL_TRUE);
  // Another writer of the tone curve is noticed.
  Table other = {};
  // Writes a table of zeros past the module. The status call compares the driver's tone curve with
  // what the module wrote and answers RET_WRONG_CONFIG when they differ.
  ASSERT_EQ(run([&] { return LumicIspWdr5SetGammaUp(h_.drv, &other); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AWdrv52GetStatus(h(), &running, &mode, st.get()); }), RET_WRONG_CONFIG);
  // The null codes differ by call: a null auto table answers RET_WRONG_HANDLE, a null sub-block
  // configuration RET_INVALID_PARM.
  EXPECT_EQ(run([&] { return AWdrv52SetAutoConfig(h(), nullptr); }), RET_WRONG_HANDLE);
  EXPECT_EQ(run([&] { return AWdr52StrengthSetConfig(h(), nullptr); }), RET_INVALID_PARM);
  EXPECT_EQ(run([&] { return AWdrv52HaloColorFadingEnable(nullptr); }), RET_WRONG_HANDLE);
}

}  // namespace
}  // namespace moduletest
