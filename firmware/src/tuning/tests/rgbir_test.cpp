// The RGB-IR module on its driver over the ISP model: life cycle and mode, the configuration
// write with its ranges, the de-saturation knees, patterns and IR path selection.
#include <gtest/gtest.h>

#include <vector>

#include "argbir.h"
#include "lumic_isp_pipe_api.h"
#include "module_harness.h"

namespace moduletest {
namespace {

// Puts the module's typed functions behind the void pointer interface that the shared cases call,
// and tells them through the constants which cases apply.
struct RgbirHarness : DriverHarness {
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = true, checksIncrease = false, hasAuto = false;
  static constexpr bool hasEnable = true, followsGain = false;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_SUCCESS;
  RESULT init(AModuleInstConfig_t *c) { return ARgbirInit(c); }
  RESULT enable(void *h) { return ARgbirEnable(static_cast<ARgbirHandle_t>(h)); }
  RESULT disable(void *h) { return ARgbirDisable(static_cast<ARgbirHandle_t>(h)); }
  RESULT deinit(void *h) { return ARgbirRelease(static_cast<ARgbirHandle_t>(h)); }
  RESULT setMode(void *h, uint32_t m) { return ARgbirSetMode(static_cast<ARgbirHandle_t>(h), m); }
  RESULT getMode(void *h, uint32_t *m) { return ARgbirGetMode(static_cast<ARgbirHandle_t>(h), m); }
  // No auto table and no per-frame step: the engine never steps the module.
  RESULT setTable(void *, uint8_t, const float *, float) { return RET_SUCCESS; }
  // Answered by the harness itself: RET_WRONG_HANDLE for a null handle and otherwise the
  // idleResult declared above, so shared cases that step a frame still get a consistent answer.
  RESULT process(void *h, float) { return h ? RET_CANCELED : RET_WRONG_HANDLE; }
  void configure(void *h) {
    // The twelve coefficients are three rows of four with ones at 0, 5 and 10, all well inside the
    // accepted range, so switching to manual mode can succeed.
    ARgbirConfig_t c = {0x100000, 0x20000, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {10, 20, 30, 40}, {5, 6, 7, 8}, 12};
    ARgbirSetConfigure(static_cast<ARgbirHandle_t>(h), &c);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    ARgbirConfig_t s;
    // The fill leaves irThreshold at 0x5a5a5a5a, beyond the largest threshold the module accepts
    // (0xFFFFFF), so no real status could be mistaken for an untouched record.
    std::memset(&s, 0x5a, sizeof s);
    uint32_t rccc = 0, raw = 0;
    const RESULT rc = ARgbirGetStatus(static_cast<ARgbirHandle_t>(h), running, &rccc, &raw, mode, &s);
    *untouched = s.irThreshold == 0x5a5a5a5au;
    return rc;
  }
};

class Rgbir : public On<RgbirHarness> {
 protected:
  ARgbirHandle_t h() { return static_cast<ARgbirHandle_t>(mod_); }
  static ARgbirConfig_t config(uint8_t bitWidth = 12) {
    ARgbirConfig_t c = {0x100000, 0x20000, {}, {10, 20, 30, 40}, {5, 6, 7, 8}, bitWidth};
    // Ones at 0, 5 and 10 and -0.25 elsewhere, so negative coefficients go through the write and
    // the readback too.
    for (int i = 0; i < 12; i++) c.ccMatrix[i] = (i % 5 == 0) ? 1.0f : -0.25f;
    return c;
  }
  // Asks the driver rather than the module, so the tests see what was written and not what was
  // stored.
  LumicIspRgbirDesConfig_t des() {
    LumicIspRgbirDesConfig_t d = {};
    EXPECT_EQ(run([&] { return LumicIspRgbirGetDesCfg(h_.drv, &d); }), RET_SUCCESS);
    return d;
  }
  // Each word packs two knees, the low half first: 4096 and 3856 arrive as 0x0F101000. Eight words
  // give sixteen knees; the last one sits alone in word 8 and is not part of this list.
  static std::vector<int> knees(const uint32_t *py) {
    std::vector<int> k;
    for (int i = 0; i < 8; i++) k.push_back(py[i] & 0xffff), k.push_back(py[i] >> 16);
    return k;
  }
};

TEST_F(Rgbir, DesaturationKneesByBitWidth) {
  const struct {
    uint8_t bitWidth;
    uint32_t lThreshold;
    std::vector<int> ir, l;  // empty: not checked
  } cases[] = {
      {12, 0x20000,
       {4096, 3856, 3616, 3135, 2654, 2173, 1933, 1693, 1212, 731, 250, 220, 190, 130, 70, 10},
       {4095, 3900, 3705, 3315, 2925, 2535, 2340, 2145, 1950, 1755, 1560, 1365, 1170, 780, 390, 0}},
      {20, 0x20000, {}, {4095, 3900, 3705, 3315, 2925, 2535, 2340, 2145, 1950, 1755, 1560, 1365, 1170, 780, 390, 0}},
      {24, 0x20000, {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.bitWidth});
    ARgbirConfig_t cfg = config(c.bitWidth);
    cfg.lThreshold = c.lThreshold;
    // Only stores the record; the switch to manual mode on the next line is what writes it to the
    // driver, so both are needed in each round.
    ASSERT_EQ(run([&] { return ARgbirSetConfigure(h(), &cfg); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return ARgbirSetMode(h(), MANUAL_MODE); }), RET_SUCCESS);
    const LumicIspRgbirDesConfig_t d = des();
    EXPECT_EQ(d.irPx1, cfg.irThreshold);
    EXPECT_EQ(d.lPx1, cfg.lThreshold);
    EXPECT_EQ(d.irPd[0], c.bitWidth == 12 ? 7u : 19u);
    EXPECT_EQ(d.irPy[8], 0u);
    if (!c.ir.empty()) {
      EXPECT_EQ(knees(d.irPy), c.ir);
    }
    if (!c.l.empty()) {
      EXPECT_EQ(knees(d.lPy), c.l);
    }
    // At 24 bits the first luma knee follows the threshold: 0x20000 >> 8 is 512. At 12 and 20 bits
    // it is 4095.
    const int lStart = c.bitWidth == 24 ? static_cast<int>(c.lThreshold >> 8) : 4095;
    EXPECT_EQ(knees(d.lPy)[0], lStart);
  }
}

TEST_F(Rgbir, ConfigurationRangesAndStatus) {
  const struct {
    const char *what;
    uint32_t ir, l;
    // Index of the matrix entry to replace with value, or -1 to keep the matrix of config().
    int coeff;
    float value;
    RESULT rc;
  } cases[] = {
      {"ir top", 0xFFFFFF, 0, -1, 0, RET_SUCCESS},  {"ir past", 0x1000000, 0, -1, 0, RET_OUT_OF_RANGE},
      {"l past", 0, 0x1000000, -1, 0, RET_OUT_OF_RANGE}, {"3.99", 0, 0, 4, 3.99f, RET_SUCCESS},
      {"4.0", 0, 0, 4, 4.0f, RET_OUT_OF_RANGE},     {"-4.0", 0, 0, 11, -4.0f, RET_OUT_OF_RANGE},
      {"NaN", 0, 0, 0, kNan, RET_OUT_OF_RANGE},
  };
  ASSERT_EQ(run([&] { return ARgbirEnable(h()); }), RET_SUCCESS);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ARgbirConfig_t cfg = config();
    cfg.irThreshold = c.ir;
    cfg.lThreshold = c.l;
    if (c.coeff >= 0) cfg.ccMatrix[c.coeff] = c.value;
    // Succeeds even for the bad records, because ranges are checked only when the mode is applied.
    // That is why the expected code is compared with SetMode's answer.
    ASSERT_EQ(run([&] { return ARgbirSetConfigure(h(), &cfg); }), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ARgbirSetMode(h(), MANUAL_MODE); }), c.rc);
    // A refused record must leave the block as it was, so no register write may come before the
    // checks are finished.
    EXPECT_EQ(h_.writes() > 0, c.rc == RET_SUCCESS);
    if (c.rc != RET_SUCCESS) continue;
    // rccc starts at 7 so that the 0 expected below must have been written by the call.
    uint32_t running = 0, rccc = 7, raw = 7, mode = 0;
    ARgbirConfig_t back = {};
    ASSERT_EQ(run([&] { return ARgbirGetStatus(h(), &running, &rccc, &raw, &mode, &back); }), RET_SUCCESS);
    EXPECT_EQ(running, 1u);
    EXPECT_EQ(rccc, 0u);
    EXPECT_EQ(back.irThreshold, c.ir);
    // Entry 4 is the one the 3.99 case replaces and -0.25 in the other accepted cases; the
    // readback may differ by up to 1/256.
    EXPECT_NEAR(back.ccMatrix[4], cfg.ccMatrix[4], 1.0 / 256);
    EXPECT_EQ(back.dpccTh[3], 40);
    EXPECT_EQ(back.dpccMidTh[0], 5);
  }
  // Modes 0 and 2 only store the mode; 3 is refused; Release is refused while running.
  for (uint32_t m : {0u, 2u}) {
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ARgbirSetMode(h(), m); }), RET_SUCCESS);
    EXPECT_EQ(h_.writes(), 0u);
    uint32_t got = 9;
    EXPECT_EQ(run([&] { return ARgbirGetMode(h(), &got); }), RET_SUCCESS);
    EXPECT_EQ(got, m);
  }
  EXPECT_EQ(run([&] { return ARgbirSetMode(h(), 3); }), RET_INVALID_PARM);
  // Still running since the Enable before the loop, which is what makes Release answer busy.
  EXPECT_EQ(run([&] { return ARgbirRelease(h()); }), RET_BUSY);
  EXPECT_EQ(run([&] { return ARgbirRcccEnable(h()); }), RET_SUCCESS);
  uint32_t running = 0, rccc = 0, raw = 0, mode = 0;
  ARgbirConfig_t back = {};
  EXPECT_EQ(run([&] { return ARgbirGetStatus(h(), &running, &rccc, &raw, &mode, nullptr); }), RET_INVALID_PARM);
  ASSERT_EQ(run([&] { return ARgbirGetStatus(h(), &running, &rccc, &raw, &mode, &back); }), RET_SUCCESS);
  EXPECT_EQ(rccc, 1u);
  EXPECT_EQ(run([&] { return ARgbirDisable(h()); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ARgbirDisable(h()); }), RET_SUCCESS);  // reaches the driver again
}

TEST_F(Rgbir, PatternsAndIrSelection) {
  const ARgbirInternalConfig_t in = {1920, 1080, 6};
  ASSERT_EQ(run([&] { return ARgbirSetInternalConfigure(h(), &in); }), RET_SUCCESS);
  const ARgbirInternalConfig_t bad = {1920, 1080, 16};
  EXPECT_EQ(run([&] { return ARgbirSetInternalConfigure(h(), &bad); }), RET_OUT_OF_RANGE);
  ASSERT_EQ(run([&] { return ARgbirSetOutBpt(h(), 3); }), RET_SUCCESS);
  // 9 is a value that no call here sets, so an output left unwritten would show.
  uint32_t out = 9, bpt = 9, ob = 9;
  EXPECT_EQ(run([&] { return ARgbirGetOutBpt(h(), &out); }), RET_SUCCESS);
  EXPECT_EQ(out, 3u);
  // The driver still reports the input pattern 6 after the output pattern was set to 3: setting
  // one does not disturb the other.
  ASSERT_EQ(run([&] { return LumicIspRgbirGetBpt(h_.drv, &bpt, &ob); }), RET_SUCCESS);
  EXPECT_EQ(bpt, 6u);
  h_.clearWrites();
  // 3 was accepted above and 4 is refused, before anything is written.
  EXPECT_EQ(run([&] { return ARgbirSetOutBpt(h(), 4); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(h_.writes(), 0u);
  const struct {
    uint32_t set, got;
  } sel[] = {{1, 1}, {2, 0}, {0, 0}};
  for (const auto &s : sel) {
    EXPECT_EQ(run([&] { return ARgbirSetIrSel(h(), s.set); }), RET_SUCCESS) << s.set;
    uint32_t g = 9;
    EXPECT_EQ(run([&] { return ARgbirGetIrSel(h(), &g); }), RET_SUCCESS);
    EXPECT_EQ(g, s.got) << s.set;
  }
}

}  // namespace
}  // namespace moduletest

namespace patterntest {
INSTANTIATE_TYPED_TEST_SUITE_P(Rgbir, Pattern, testing::Types<moduletest::RgbirHarness>);
}  // namespace patterntest
