// Demosaic and edge enhancement on their block drivers over the ISP model: the pattern's
// cases, then the sub-blocks' and curve tables' examples at the driver getters and the
// register log.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ademosaic2.h"
#include "aee.h"
#include "isp_drv_priv.h"
#include "module_harness.h"

namespace moduletest {

// ---- harnesses of the shared cases ----

struct DmscHarness : DriverHarness {
  MODULE_HARNESS_CALLS(ADemosaic2, ADemosaic2Handle_t, ADemosaic2Deinit)
  MODULE_HARNESS_FRAME(ADemosaic2, ADemosaic2Handle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = true, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  // The CAC centre needs an image size; depurple's threshold starts at 8.
  void configure(void *h) {
    ASSERT_EQ(LumicIspSetOutputFormatterResolution(drv, 0, 0, 1920, 1080), RET_SUCCESS);
    ADemosaic2DepurpleConfig_t d = {CAM_DEVICE_DMSC_DEPURPLE_CR_CHANNEL, 2, 8};
    ASSERT_EQ(ADemosaic2DepurpleSetConfigure(static_cast<ADemosaic2Handle_t>(h), &d), RET_SUCCESS);
  }
  RESULT enable(void *h) { return ADemosaic2Enable(static_cast<ADemosaic2Handle_t>(h)); }
  RESULT disable(void *h) { return ADemosaic2Disable(static_cast<ADemosaic2Handle_t>(h)); }
  // The loop stops at the table's capacity while autoLevel keeps n as given, so a case can hand
  // the module a count that is too large without writing past the arrays here.
  static void fill(ADemosaic2AutoParamTable_t &t, uint8_t n, const float *g, float scale) {
    t.autoLevel = n;
    for (uint8_t i = 0; i < n && i < AMODULE_AUTO_POINTS; i++) {
      t.gains[i] = g[i];
      t.dmscSharpenEnable[i] = t.dmscDepurpleEnable[i] = BOOL_TRUE;
      t.dmscSharpenFactorBlack[i] = static_cast<uint16_t>(40 * g[i] * scale);
      t.dmscSharpenClipWhite[i] = static_cast<uint16_t>(100 * g[i] * scale);
      t.dmscSharpenR1[i] = static_cast<uint16_t>(30 * g[i] * scale);
      t.dmscSharpenT2Shift[i] = 2;
      t.dmscDenoiseStrength[i] = static_cast<uint8_t>(4 * g[i] * scale);
      // Starts from 8, the lowest threshold the module accepts, so small gains and scales stay in
      // range: gain 1 at scale 1 gives 18.
      t.dmscDepurpleThr[i] = static_cast<uint8_t>(8 + 10 * g[i] * scale);
      t.dmscDepurpleSatShrink[i] = 3;
      t.dmscDepurpleCbcrMode[i] = 3;
    }
  }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    ADemosaic2AutoParamTable_t t = {};
    fill(t, n, g, scale);
    return ADemosaic2SetAutoParamTable(static_cast<ADemosaic2Handle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    ADemosaic2Status_t s;
    // This status call carries the running flag inside the record, so the record is filled with a
    // known byte and both the main values and the CAC switch must still show it after a refusal.
    std::memset(&s, 0x5a, sizeof s);
    const RESULT rc = ADemosaic2GetStatus(static_cast<ADemosaic2Handle_t>(h), mode, &s);
    *running = s.enable;
    // The enumeration's storage read as its word: 0x5a5a5a5a is no value of it.
    uint32_t cac;
    std::memcpy(&cac, &s.cacEnable, sizeof cac);
    *untouched = s.mainCfg.dmscDirThrMax == 0x5a5a && cac == 0x5a5a5a5a;
    return rc;
  }
};

struct EeHarness : DriverHarness {
  MODULE_HARNESS_CALLS(AEe, AEeHandle_t, AEeDeinit)
  MODULE_HARNESS_FRAME(AEe, AEeHandle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Index;
  // Unlike demosaic, this module may be deinitialised while it runs.
  static constexpr bool deinitRefusedRunning = false, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  // Edge enhancement gets no stored configuration; the shared cases run on what the module starts
  // with.
  void configure(void *) {}
  RESULT enable(void *h) { return AEeEnable(static_cast<AEeHandle_t>(h)); }
  RESULT disable(void *h) { return AEeDisable(static_cast<AEeHandle_t>(h)); }
  // Values rising with the gain are mixed with constant ones. The rising ones are in proportion to
  // it, so an expected value is easy to find: at gain 1.5 and scale 1 strength is 20 * 1.5 = 30
  // and yUpGain 1500.
  static void fill(AEeAutoParamTable_t &t, uint8_t n, const float *g, float scale) {
    t.autoLevel = n;
    for (uint8_t i = 0; i < n && i < AMODULE_AUTO_POINTS; i++) {
      t.gains[i] = g[i];
      t.eeStrength[i] = static_cast<uint8_t>(20 * g[i] * scale);
      t.eeSrcStrength[i] = 10;
      t.eeYUpGain[i] = static_cast<uint32_t>(1000 * g[i] * scale);
      t.eeYDownGain[i] = 500;
      t.eeUVGain[i] = static_cast<uint16_t>(100 * g[i] * scale);
      t.eeEdgeGain[i] = 700;
      t.caEnable[i] = t.dciEnable[i] = BOOL_TRUE;
      for (uint32_t j = 0; j < AEE_CURVE_POINTS; j++) {
        t.caCurve[i][j] = static_cast<uint16_t>(500 * g[i] * scale);
        // Entry 64 reaches 256 * gain * scale, so the curve stays within the block's top of 1024
        // up to a product of 4.
        t.dciCurve[i][j] = static_cast<uint16_t>(4 * j * g[i] * scale);
      }
    }
  }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    // The table holds two curves for each gain point, so it is kept out of the stack. Being
    // static, it must be cleared on every call or the points of a longer earlier table would
    // remain.
    static AEeAutoParamTable_t t;
    t = {};
    fill(t, n, g, scale);
    return AEeSetAutoParamTable(static_cast<AEeHandle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    AEeConfig_t c;
    std::memset(&c, 0x5a, sizeof c);
    const RESULT rc = AEeGetStatus(static_cast<AEeHandle_t>(h), running, mode, &c);
    *untouched = c.eeEdgeGain == 0x5a5a5a5au;
    return rc;
  }
};

}  // namespace moduletest

namespace patterntest {
using DmscEe = testing::Types<moduletest::DmscHarness, moduletest::EeHarness>;
INSTANTIATE_TYPED_TEST_SUITE_P(DmscEe, Pattern, DmscEe);
}  // namespace patterntest

namespace moduletest {
namespace {

// The demosaic control register and its sharpen bit, read directly so that the tests see the
// switch itself and not the module's account of it.
constexpr uint32_t kDmscCtrl = 0x3e00, kSharpenOn = 1u << 1;

// ---- demosaic ----

class Dmsc : public On<DmscHarness> {
 protected:
  void SetUp() override {
    On<DmscHarness>::SetUp();
    // The base SetUp has to come first because it provides mod_ and h_. The comma expression gives
    // run() the RESULT it needs, as configure() returns nothing.
    ASSERT_NO_FATAL_FAILURE(run([&] { return h_.configure(mod_), RET_SUCCESS; }));
  }
  ADemosaic2Handle_t h() { return static_cast<ADemosaic2Handle_t>(mod_); }
  RESULT resolution(uint16_t w, uint16_t ht) {
    return run([&] { return LumicIspSetOutputFormatterResolution(h_.drv, 0, 0, w, ht); });
  }
};

TEST_F(Dmsc, CacCodesCentreShiftAndFactor) {
  // Coefficient codes: v * 16 truncated, the low 9 bits; what the code cannot hold is refused.
  const struct {
    float v;
    RESULT rc;
    // The nine bits hold two's complement: -1.0 becomes -16, stored as 512 - 16 = 496. -16.06
    // truncates to -256 and still fits, while -16.07 truncates to -257. 16.0 would be 256, the
    // code of -16, and 256.0 would leave zero in the low nine bits, so the check has to come
    // before the masking.
    uint16_t code;
  } codes[] = {{1.0f, RET_SUCCESS, 16},       {-1.0f, RET_SUCCESS, 496},      {0.03f, RET_SUCCESS, 0},
               {15.9375f, RET_SUCCESS, 255},  {-16.0f, RET_SUCCESS, 256},     {-16.06f, RET_SUCCESS, 256},
               {16.0f, RET_OUT_OF_RANGE, 0},  {20.0f, RET_OUT_OF_RANGE, 0},   {256.0f, RET_OUT_OF_RANGE, 0},
               {-16.07f, RET_OUT_OF_RANGE, 0}, {kNan, RET_OUT_OF_RANGE, 0},   {-kInf, RET_OUT_OF_RANGE, 0}};
  // The CAC call derives the centre from the image size as well, so a size must be set before the
  // coefficients can be tried.
  ASSERT_EQ(resolution(1920, 1080), RET_SUCCESS);
  for (const auto &c : codes) {
    const ADemosaic2CacConfig_t cfg = {0, 0, c.v, 0, 0, 0, 0, 0};  // bBlue
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ADmscv2CacSetCurrentConfigure(h(), &cfg); }), c.rc) << c.v;
    if (c.rc != RET_SUCCESS) {
      EXPECT_EQ(h_.writes(), 0u) << c.v;
      continue;
    }
    LumicIspDmsc2CacConfig_t hw = {};
    ASSERT_EQ(LumicIspDmsc2CacGetConfig(h_.drv, &hw), RET_SUCCESS);
    EXPECT_EQ(hw.bBlue, c.code) << c.v;
  }
  // The centre from the image size and offsets; shift and factor from the farthest corner.
  const struct {
    // The numbers agree with r, the distance to the farthest corner, shifted right until it is
    // below 32, and a factor of 512 * 2^shift / r, at most 31. For 1920 by 1080 r is about 1101:
    // 1101 >> 6 = 17, and 32768 / 1101 = 29.8 gives 29.
    uint16_t w, ht;
    // The offsets move the centre and so the farthest corner. With 100 and -50 the distances are
    // 1060 across and 1080 - 490 = 590 down, r is about 1213, and the factor falls from 29 to 27.
    int16_t hOffs, vOffs;
    uint16_t centerH, centerV;
    uint8_t shift, factor;
  } sizes[] = {{1920, 1080, 0, 0, 960, 540, 6, 29},
               {40, 40, 0, 0, 20, 20, 0, 18},
               {1920, 1080, 100, -50, 1060, 490, 6, 27},
               {64, 2, 0, 0, 32, 1, 1, 31},  // r 32: one significant bit over five
               {16000, 8000, 0, 0, 8000, 4000, 9, 29}};
  for (const auto &s : sizes) {
    ASSERT_EQ(resolution(s.w, s.ht), RET_SUCCESS);
    const ADemosaic2CacConfig_t cfg = {1, -1, 0, 0, 0.5f, 0, s.hOffs, s.vOffs};
    ASSERT_EQ(run([&] { return ADmscv2CacSetCurrentConfigure(h(), &cfg); }), RET_SUCCESS) << s.w;
    LumicIspDmsc2CacConfig_t hw = {};
    ASSERT_EQ(LumicIspDmsc2CacGetConfig(h_.drv, &hw), RET_SUCCESS);
    EXPECT_EQ(hw.centerH, s.centerH) << s.w;
    EXPECT_EQ(hw.centerV, s.centerV) << s.w;
    EXPECT_EQ(hw.xNs, s.shift) << s.w;
    EXPECT_EQ(hw.yNs, s.shift) << s.w;
    EXPECT_EQ(hw.xNf, s.factor) << s.w;
    EXPECT_EQ(hw.yNf, s.factor) << s.w;
    EXPECT_EQ(hw.aBlue, 16u);
    EXPECT_EQ(hw.aRed, 496u);
    EXPECT_EQ(hw.cBlue, 8u);
    // The read-back reports the configuration that produced the block's record.
    ADemosaic2CacConfig_t back = {};
    EXPECT_EQ(run([&] { return ADmscv2CacGetCurrentConfigure(h(), &back); }), RET_SUCCESS);
    EXPECT_EQ(std::memcmp(&back, &cfg, sizeof cfg), 0);
  }
  // A record the module did not write: 15.
  LumicIspDmsc2CacConfig_t other = {};
  ASSERT_EQ(LumicIspDmsc2CacGetConfig(h_.drv, &other), RET_SUCCESS);
  other.cRed = 3;
  // Written through the driver, past the module, so the block's record no longer matches the one
  // the module computed.
  ASSERT_EQ(run([&] { return LumicIspDmsc2CacSetConfig(h_.drv, &other); }), RET_SUCCESS);
  ADemosaic2CacConfig_t back = {};
  EXPECT_EQ(run([&] { return ADmscv2CacGetCurrentConfigure(h(), &back); }), RET_WRONG_CONFIG);
}

TEST_F(Dmsc, SubBlockChecksAndConversions) {
  const ADemosaic2SkinConfig_t skin = {2047, -2047, 100, -100, 4095, 0};
  ASSERT_EQ(run([&] { return ADemosaic2SkinSetCurrentConfigure(h(), &skin); }), RET_SUCCESS);
  LumicIspDmsc2SkinConfig_t hw = {};
  ASSERT_EQ(LumicIspDmsc2SkinGetCfg(h_.drv, &hw), RET_SUCCESS);
  // The chroma thresholds are signed in the module and shifted by 2047 for the block: 2047 becomes
  // 4094, -2047 becomes 0 and -100 becomes 1947.
  EXPECT_EQ(hw.cbThrMax, 4094u);
  EXPECT_EQ(hw.cbThrMin, 0u);
  EXPECT_EQ(hw.crThrMin, 1947u);
  ADemosaic2SkinConfig_t back = {};
  EXPECT_EQ(run([&] { return ADemosaic2SkinGetCurrentConfigure(h(), &back); }), RET_SUCCESS);
  EXPECT_EQ(std::memcmp(&back, &skin, sizeof skin), 0);

  routingtest::Traces traces;
  const struct {
    const char *what;
    std::function<RESULT()> call;
    RESULT rc;
    const char *message;
  } cases[] = {
      {"skin cb -2048",
       [&] {
         ADemosaic2SkinConfig_t s = skin;
         // One below the lowest value: -2048 + 2047 would be negative in the block's unsigned
         // field.
         s.dmscSkinCbThrMin = -2048;
         return ADemosaic2SkinSetCurrentConfigure(h(), &s);
       },
       RET_OUT_OF_RANGE, "dmscSkinCbThrMin: -2048, dmscSkinCbThrMax: 2047"},
      {"skin y reversed",
       [&] {
         ADemosaic2SkinConfig_t s = skin;
         // Both values are valid alone; the pair is refused because the minimum lies above the
         // maximum.
         s.dmscSkinYThrMin = 4000;
         s.dmscSkinYThrMax = 3999;
         return ADemosaic2SkinSetCurrentConfigure(h(), &s);
       },
       RET_OUT_OF_RANGE, "mscSkinYThrMax: 3999"},
      {"depurple thr 7",
       [&] {
         const ADemosaic2DepurpleConfig_t d = {CAM_DEVICE_DMSC_DEPURPLE_CB_CHANNEL, 8, 7};
         return ADemosaic2DepurpleSetCurrentConfigure(h(), &d);
       },
       RET_OUT_OF_RANGE, "Dmscv2Depurple Configure Out Of Range, dmscDepurpleThr: 7"},
      {"depurple thr 8",
       [&] {
         const ADemosaic2DepurpleConfig_t d = {CAM_DEVICE_DMSC_DEPURPLE_CB_CHANNEL, 8, 8};
         return ADemosaic2DepurpleSetCurrentConfigure(h(), &d);
       },
       RET_SUCCESS, nullptr},
      {"sharpen t4 12",
       [&] {
         ADemosaic2SharpenConfig_t s = {};
         s.dmscSharpenT4Shift = 12;
         return ADemosaic2SharpenSetCurrentConfigure(h(), &s);
       },
       RET_OUT_OF_RANGE, "Dmscv2Sharpen Configure Out Of Range, dmscSharpenT4Shift: 12"},
      {"sharpen denoise 33",
       [&] {
         ADemosaic2SharpenConfig_t s = {};
         // The message shows the full 65569, so the check works on the caller's value before it is
         // narrowed.
         s.dmscDenoiseStrength = 0x10021;  // 33 once narrowed to the driver's 16 bits
         return ADemosaic2SharpenSetCurrentConfigure(h(), &s);
       },
       RET_OUT_OF_RANGE, "dmscDenoiseStrength: 65569"},
      {"demoire edge t1 512",
       [&] {
         ADemosaic2DemoireConfig_t d = {};
         d.demoireEdgeT1 = 512;
         return ADemosaic2DemoireSetCurrentConfigure(h(), &d);
       },
       RET_OUT_OF_RANGE, "Dmscv2Demoire Configure Out Of Range, demoireEdgeT1: 512"},
      {"sharpen line shift 11",
       [&] {
         ADemosaic2SharpenLineConfig_t l = {};
         l.dmscSharpenLineThrShift1 = 11;
         return ADemosaic2SharpenLineSetCurrentConfigure(h(), &l);
       },
       RET_OUT_OF_RANGE, "dmscSharpenLineThrShift1: 11"},
      {"main max below min",
       [&] {
         // The record is threshold, maximum, minimum, so this one asks for a minimum of 101 above
         // a maximum of 100.
         const ADemosaic2Config_t m = {7, 100, 101};
         return ADemosaic2SetCurrentConfigure(h(), &m);
       },
       RET_OUT_OF_RANGE, "dmscDirThrMin: 101, dmscDirThrMax: 100"},
      {"null record", [&] { return ADemosaic2SkinSetCurrentConfigure(h(), nullptr); }, RET_INVALID_PARM, nullptr},
      {"null handle", [&] { return ADemosaic2SkinSetCurrentConfigure(nullptr, &skin); }, RET_WRONG_HANDLE, nullptr},
  };
  for (const auto &c : cases) {
    // Empties the collected messages so that one from an earlier case cannot satisfy this one.
    traces.take();
    h_.clearWrites();
    EXPECT_EQ(run(c.call), c.rc) << c.what;
    if (c.rc != RET_SUCCESS) {
      EXPECT_EQ(h_.writes(), 0u) << c.what;
    }
    if (c.message) {
      EXPECT_TRUE(traces.has(c.message)) << c.what << ": " << traces.take();
    }
  }
  // The main block's three values in the driver's order.
  const ADemosaic2Config_t m = {7, 4095, 12};
  ASSERT_EQ(run([&] { return ADemosaic2SetCurrentConfigure(h(), &m); }), RET_SUCCESS);
  LumicIspDmsc2Config_t mhw = {};
  ASSERT_EQ(LumicIspDmsc2GetCfg(h_.drv, &mhw), RET_SUCCESS);
  EXPECT_EQ(mhw.dmscDirThrMin, 12u);
  EXPECT_EQ(mhw.dmscDirThrMax, 4095u);
  EXPECT_EQ(mhw.demosaicThr, 7u);
}

TEST_F(Dmsc, SharpenSwitchesAboveOneHalfAndAFailedWriteStopsTheFrame) {
  ADemosaic2AutoParamTable_t t = {};
  t.autoLevel = 2;
  t.gains[0] = 1;
  t.gains[1] = 4;
  // Sharpen is off at gain 1 and on at gain 4, so the interpolated switch is (gain - 1) / 3 and a
  // frame turns it on above 0.5. Depurple is on at both points and shows what a frame writes
  // beside sharpen.
  t.dmscSharpenEnable[1] = BOOL_TRUE;
  t.dmscSharpenFactorBlack[1] = 300;
  t.dmscSharpenR3[0] = t.dmscSharpenR3[1] = 200;
  t.dmscDepurpleEnable[0] = t.dmscDepurpleEnable[1] = BOOL_TRUE;
  t.dmscDepurpleThr[0] = 8;
  t.dmscDepurpleThr[1] = 38;
  ASSERT_EQ(ADemosaic2SetAutoParamTable(h(), &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2Enable(h()); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2SetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  // 2.5 gives exactly 0.5: off; 3.0: on with the values of that gain.
  LumicIspDmsc2SharpenConfig_t s = {}, initial = {};
  // The block's state before any frame. R3 is 200 at both gain points, so a write during an off
  // frame would change it.
  ASSERT_EQ(LumicIspDmsc2SharpenGetCfg(h_.drv, &initial), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2ProcessFrame(h(), 2.5f); }), RET_SUCCESS);
  EXPECT_EQ(drvtest::peek(kDmscCtrl) & kSharpenOn, 0u);
  ASSERT_EQ(LumicIspDmsc2SharpenGetCfg(h_.drv, &s), RET_SUCCESS);
  EXPECT_EQ(s.sharpenR3, initial.sharpenR3);  // not written while off
  ASSERT_EQ(run([&] { return ADemosaic2ProcessFrame(h(), 3.0f); }), RET_SUCCESS);
  EXPECT_EQ(drvtest::peek(kDmscCtrl) & kSharpenOn, kSharpenOn);
  ASSERT_EQ(LumicIspDmsc2SharpenGetCfg(h_.drv, &s), RET_SUCCESS);
  EXPECT_EQ(s.sharpenFactorBlack, 200u);  // 300 * 2 / 3
  EXPECT_EQ(s.sharpenR3, 200u);
  LumicIspDmsc2DepurpleConfig_t d = {};
  ASSERT_EQ(LumicIspDmsc2DepurpleGetCfg(h_.drv, &d), RET_SUCCESS);
  // 8 + 30 * 2 / 3 = 28, the interpolation two thirds of the way from gain 1 to gain 4.
  EXPECT_EQ(d.depurpleThr, 28u);
  // Off again: the block keeps the values of the last frame it ran.
  ASSERT_EQ(run([&] { return ADemosaic2ProcessFrame(h(), 1.5f); }), RET_SUCCESS);
  EXPECT_EQ(drvtest::peek(kDmscCtrl) & kSharpenOn, 0u);
  ASSERT_EQ(LumicIspDmsc2SharpenGetCfg(h_.drv, &s), RET_SUCCESS);
  EXPECT_EQ(s.sharpenFactorBlack, 200u);
  // An interpolated T2 shift of 12 fails the sharpen write: 6, sharpen stays off and the
  // depurple values of that frame are not written.
  t.dmscSharpenEnable[0] = BOOL_TRUE;
  t.dmscSharpenT2Shift[0] = t.dmscSharpenT2Shift[1] = 12;
  ASSERT_EQ(ADemosaic2SetAutoParamTable(h(), &t), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ADemosaic2ProcessFrame(h(), 3.0f); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(drvtest::peek(kDmscCtrl) & kSharpenOn, 0u);
  ASSERT_EQ(LumicIspDmsc2DepurpleGetCfg(h_.drv, &d), RET_SUCCESS);
  // At gain 1.5 the value was 8 + 30 / 6 = 13; this frame would have given 28. Sharpen is
  // therefore written before depurple, and its failure ends the frame.
  EXPECT_EQ(d.depurpleThr, 13u);  // that of gain 1.5
  // The failed frame still counts as having handled its gain and table: the same gain again is not
  // retried. A caller that wants another attempt has to change something first.
  EXPECT_EQ(run([&] { return ADemosaic2ProcessFrame(h(), 3.0f); }), RET_CANCELED);
}

// Follows the switch calls through three phases: before the first calculated frame they act on the
// block, after it they are recorded as requests, and in MANUAL_MODE they act again. The requests
// and the state of the block are read by different calls and may disagree.
TEST_F(Dmsc, SubBlockSwitchesReachTheBlockUntilTheFirstAutoFrame) {
  const float gains[2] = {1, 2};
  ASSERT_EQ(h_.setTable(mod_, 2, gains, 1.0f), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2SetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  ADemosaic2SubEnable_t req = {};
  // Right after Init, AUTO_MODE or not, a switch reaches the driver.
  h_.clearWrites();
  // AUTO_MODE is already set here, so it is the first calculated frame and not the mode that ends
  // direct switching.
  EXPECT_EQ(run([&] { return ADemosaic2SkinEnable(h()); }), RET_SUCCESS);
  EXPECT_GT(h_.writes(), 0u);
  ASSERT_EQ(run([&] { return ADemosaic2Enable(h()); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2ProcessFrame(h(), 1.5f); }), RET_SUCCESS);
  // After the first calculated frame only the request is recorded.
  routingtest::Traces traces;
  h_.clearWrites();
  EXPECT_EQ(run([&] { return ADemosaic2SkinDisable(h()); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ADemosaic2DemoireEnable(h()); }), RET_SUCCESS);
  EXPECT_EQ(h_.writes(), 0u);
  EXPECT_TRUE(traces.has("manual skin enable only take effect in manual mode"));
  ASSERT_EQ(ADmscv2SubEnableGetConfigure(h(), &req), RET_SUCCESS);
  // The requests are now the opposite of what the block does: skin still runs and demoire is off,
  // as the status below shows.
  EXPECT_EQ(req.skinEn, BOOL_FALSE);
  EXPECT_EQ(req.demoireEn, BOOL_TRUE);
  // Not even SetMode(MANUAL_MODE) applies them; afterwards the switches reach the block.
  ASSERT_EQ(run([&] { return ADemosaic2SetMode(h(), MANUAL_MODE); }), RET_SUCCESS);
  uint32_t mode = 0;
  ADemosaic2Status_t st = {};
  ASSERT_EQ(run([&] { return ADemosaic2GetStatus(h(), &mode, &st); }), RET_SUCCESS);
  EXPECT_EQ(st.dmscSkinEnable, BOOL_TRUE);
  EXPECT_EQ(st.dmscDemoireEnable, BOOL_FALSE);
  EXPECT_EQ(st.dmscSharpenEnable, BOOL_TRUE);  // the frame switched it on
  EXPECT_EQ(st.cacEnable, BOOL_FALSE);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return ADemosaic2SkinDisable(h()); }), RET_SUCCESS);
  EXPECT_GT(h_.writes(), 0u);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return ADemosaic2SkinDisable(h()); }), RET_SUCCESS);  // already stopped
  // Stopping a sub-block that is already stopped sends nothing, unlike the CA disable of edge
  // enhancement, which writes its table each time.
  EXPECT_EQ(h_.writes(), 0u);
}

// SetMode(MANUAL_MODE) writes the stored configurations one sub-block after another, without
// undoing those already written when one fails. The main values, demoire and sharpen each get a
// telling value so that the order and the stopping point can be read from the block.
TEST_F(Dmsc, ManualModeStopsAtTheFirstFailingStepAndStatusAnswersTheCacReadBack) {
  const float gains[2] = {1, 2};
  ASSERT_EQ(h_.setTable(mod_, 2, gains, 1.0f), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2SetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  const ADemosaic2Config_t m = {9, 300, 20};
  ASSERT_EQ(ADemosaic2SetConfigure(h(), &m), RET_SUCCESS);
  ADemosaic2DemoireConfig_t bad = {};
  // One above the largest threshold accepted; 32 passes further down. The setter stores it without
  // complaint, so the error appears at SetMode.
  bad.dmscDemoireAreaThr = 33;
  ASSERT_EQ(ADemosaic2DemoireSetConfigure(h(), &bad), RET_SUCCESS);
  ADemosaic2SharpenConfig_t sharpen = {};
  sharpen.dmscSharpenR1 = 99;
  ASSERT_EQ(ADemosaic2SharpenSetConfigure(h(), &sharpen), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ADemosaic2SetMode(h(), MANUAL_MODE); }), RET_OUT_OF_RANGE);
  uint32_t mode = 0;
  ASSERT_EQ(ADemosaic2GetMode(h(), &mode), RET_SUCCESS);
  // The mode changes only when all steps have succeeded, so a failed switch leaves the module in
  // AUTO_MODE although part of the manual values is in the block.
  EXPECT_EQ(mode, uint32_t{AUTO_MODE});
  LumicIspDmsc2Config_t mhw = {};
  ASSERT_EQ(LumicIspDmsc2GetCfg(h_.drv, &mhw), RET_SUCCESS);
  EXPECT_EQ(mhw.dmscDirThrMax, 300u);  // written before the failing step
  LumicIspDmsc2SharpenConfig_t shw = {};
  ASSERT_EQ(LumicIspDmsc2SharpenGetCfg(h_.drv, &shw), RET_SUCCESS);
  EXPECT_EQ(shw.sharpenR1, 0u);  // not reached
  bad.dmscDemoireAreaThr = 32;
  ASSERT_EQ(ADemosaic2DemoireSetConfigure(h(), &bad), RET_SUCCESS);
  // The repeat starts from the first step again and now goes through, so sharpen's R1 of 99
  // reaches the block and is reported below.
  ASSERT_EQ(run([&] { return ADemosaic2SetMode(h(), MANUAL_MODE); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADemosaic2Enable(h()); }), RET_SUCCESS);
  // The block holding a CAC record the module did not compute: every sub-block is reported,
  // cacEnable too, and the answer is 15.
  LumicIspDmsc2CacConfig_t cac = {};
  ASSERT_EQ(LumicIspDmsc2CacGetConfig(h_.drv, &cac), RET_SUCCESS);
  cac.aRed = 7;
  ASSERT_EQ(run([&] { return LumicIspDmsc2CacSetConfig(h_.drv, &cac); }), RET_SUCCESS);
  ADemosaic2Status_t st;
  // A field the status call leaves out would keep the 0x5a bytes and fail the checks, which
  // matters as the call also answers an error.
  std::memset(&st, 0x5a, sizeof st);
  EXPECT_EQ(run([&] { return ADemosaic2GetStatus(h(), &mode, &st); }), RET_WRONG_CONFIG);
  EXPECT_EQ(st.enable, BOOL_TRUE);
  EXPECT_EQ(st.mainCfg.dmscDirThrMin, 20u);
  EXPECT_EQ(st.sharpenCfg.dmscSharpenR1, 99u);
  // 8 is the threshold stored by configure() in SetUp, written by the switch to MANUAL_MODE.
  EXPECT_EQ(st.depurpleCfg.dmscDepurpleThr, 8u);
  EXPECT_EQ(st.dmscDepurpleEnable, BOOL_FALSE);
  EXPECT_EQ(st.cacEnable, BOOL_FALSE);
  EXPECT_EQ(ADemosaic2GetStatus(h(), nullptr, &st), RET_INVALID_PARM);
}

// ---- edge enhancement ----

class Ee : public On<EeHarness> {
 protected:
  AEeHandle_t h() { return static_cast<AEeHandle_t>(mod_); }
  // Block, curve unit and DCI running, in MANUAL_MODE.
  void dciRunning() {
    // RET_SUCCESS is 0, so the combined value is 0 only if all three calls succeeded.
    ASSERT_EQ(run([&] { return AEeEnable(h()) | AEeCurveEnable(h()) | AEeDciEnable(h()); }), RET_SUCCESS);
  }
  std::vector<uint16_t> dciTable() {
    LumicIspDciConfig_t d = {};
    EXPECT_EQ(LumicIspDciGetConfig(h_.drv, &d), RET_SUCCESS);
    return std::vector<uint16_t>(d.lutLumaTbl, d.lutLumaTbl + AEE_CURVE_POINTS);
  }
  // Entry i is 16 * i, so entry 32 is 512 and entry 64 is 1024, the top of the scale.
  static std::vector<uint16_t> identity() {
    std::vector<uint16_t> v(AEE_CURVE_POINTS);
    for (uint32_t i = 0; i < AEE_CURVE_POINTS; i++) v[i] = static_cast<uint16_t>(16 * i);
    return v;
  }
};

TEST_F(Ee, CalcDciCurveResamplesThroughDegamma) {
  const std::vector<uint16_t> id = identity();
  uint16_t out[AEE_CURVE_POINTS];
  // On the identity a degamma of 2 squares the position: entry 32 is halfway, 0.25 * 1024 = 256,
  // and entry 16 is a quarter of the way, 1024 / 16 = 64. The end point stays fixed.
  calcDciCurve(id.data(), out, 2.0f);
  EXPECT_EQ(out[32], 256u);
  EXPECT_EQ(out[16], 64u);
  EXPECT_EQ(out[64], 1024u);
  uint16_t curve[AEE_CURVE_POINTS];
  // The values jump instead of rising, from 999 at entry 27 to 11 at entry 28, so a degamma of 1
  // has to return each entry exactly and not merely a similar curve.
  for (uint32_t i = 0; i < AEE_CURVE_POINTS; i++) curve[i] = static_cast<uint16_t>((i * 37) % 1025);
  calcDciCurve(curve, out, 1.0f);
  EXPECT_EQ(std::memcmp(out, curve, sizeof out), 0);
  calcDciCurve(curve, curve, 1.0f);  // in place
  EXPECT_EQ(std::memcmp(out, curve, sizeof out), 0);
}

// Mode 0 resamples the given curve through the degamma; modes 1 and 2 build it from two or three
// sections between the inflection points. Those points run from 0 to 256 while the table runs to
// 1024, hence a factor of 4. The degamma just above 4 is still accepted, whereas 0.5 and NaN are
// refused.
TEST_F(Ee, DciModesAndTheirChecks) {
  ASSERT_NO_FATAL_FAILURE(dciRunning());
  const std::vector<uint16_t> id = identity();
  routingtest::Traces traces;
  const struct {
    const char *what;
    AEeDciCurveConfig_t k;  // mode, degamma, low, middle, high, startY, 1X, 1Y, 2X, 2Y, stopY
    RESULT rc;
    int entry;       // -1: the whole table is the identity
    // For "low 0.5", entry 16 is x 64 of a section 128 wide: 0.5 to the power 0.5 is 0.707, times
    // 100 * 4 gives 282.8, cut to 282. For "middle 2", entry 32 is the middle of the second
    // section, and the power is applied to the distance from that section's end, so the result is
    // 768 - 128 = 640.
    uint16_t value;
    const char *message;
  } cases[] = {
      {"mode 0, degamma 2", {CAMDEV_EE_DCI_DCI_CURVE_MODE, 2, 1, 1, 1, 0, 16, 16, 32, 32, 64}, RET_SUCCESS, 32, 256,
       nullptr},
      {"mode 1 identity", {CAMDEV_EE_DCI_CURVE_2SEC_MODE, 1, 1, 1, 1, 0, 128, 128, 0, 0, 256}, RET_SUCCESS, -1, 0,
       nullptr},
      {"mode 1 low 0.5", {CAMDEV_EE_DCI_CURVE_2SEC_MODE, 1, 0.5f, 1, 1, 0, 128, 100, 0, 0, 256}, RET_SUCCESS, 16, 282,
       nullptr},
      {"mode 2 identity", {CAMDEV_EE_DCI_CURVE_3SEC_MODE, 1, 1, 1, 1, 0, 64, 64, 192, 192, 256}, RET_SUCCESS, -1, 0,
       nullptr},
      {"mode 2 middle 2", {CAMDEV_EE_DCI_CURVE_3SEC_MODE, 1, 1, 2, 1, 0, 64, 64, 192, 192, 256}, RET_SUCCESS, 32, 640,
       nullptr},  // 768 - 512 * 0.25
      {"degamma 4.0000005", {CAMDEV_EE_DCI_DCI_CURVE_MODE, 4.0000005f, 1, 1, 1, 0, 16, 16, 32, 32, 64}, RET_SUCCESS, 64,
       1024, nullptr},
      {"degamma 0.5", {CAMDEV_EE_DCI_DCI_CURVE_MODE, 0.5f, 1, 1, 1, 0, 16, 16, 32, 32, 64}, RET_OUT_OF_RANGE, 0, 0,
       "dci degamma Out of Range"},
      {"degamma NaN", {CAMDEV_EE_DCI_DCI_CURVE_MODE, kNan, 1, 1, 1, 0, 16, 16, 32, 32, 64}, RET_OUT_OF_RANGE, 0, 0,
       "dci degamma Out of Range"},
      {"high inf", {CAMDEV_EE_DCI_CURVE_2SEC_MODE, 1, 1, 1, kInf, 0, 16, 16, 32, 32, 64}, RET_OUT_OF_RANGE, 0, 0,
       "dci highlumaIndex Out of Range"},
      {"stopY 257", {CAMDEV_EE_DCI_CURVE_2SEC_MODE, 1, 1, 1, 1, 0, 16, 16, 32, 32, 257}, RET_OUT_OF_RANGE, 0, 0,
       "dci inflctStopY Out of Range"},
      {"mode 3", {static_cast<CamDeviceEeDciMode_t>(3), 1, 1, 1, 1, 0, 16, 16, 32, 32, 64}, RET_OUT_OF_RANGE, 0, 0,
       "ee dci mode outofrange, dciMode:3"},
      // Zero-wide sections divide by zero: refused.
      {"mode 1, 1X 256", {CAMDEV_EE_DCI_CURVE_2SEC_MODE, 1, 1, 1, 1, 0, 256, 128, 0, 0, 256}, RET_OUT_OF_RANGE, 0, 0,
       "zero-wide"},
      {"mode 2, 2X = 1X", {CAMDEV_EE_DCI_CURVE_3SEC_MODE, 1, 1, 1, 1, 0, 100, 64, 100, 192, 256}, RET_OUT_OF_RANGE, 0, 0,
       "zero-wide"},
      {"mode 2, 2X 256", {CAMDEV_EE_DCI_CURVE_3SEC_MODE, 1, 1, 1, 1, 0, 64, 64, 256, 192, 256}, RET_OUT_OF_RANGE, 0, 0,
       "zero-wide"},
      {"mode 1, 1X 255", {CAMDEV_EE_DCI_CURVE_2SEC_MODE, 1, 1, 1, 1, 0, 255, 255, 0, 0, 256}, RET_SUCCESS, 64, 1024,
       nullptr},
  };
  for (const auto &c : cases) {
    // Storing the settings checks nothing, not even the mode; the refusals come from the call that
    // computes the table.
    ASSERT_EQ(AEeDciSetDciCurveConfigure(h(), &c.k), RET_SUCCESS);
    // Taken after storing and before computing, so a refused case can show that the block still
    // has the table of the last accepted one.
    const std::vector<uint16_t> before = dciTable();
    traces.take();
    EXPECT_EQ(run([&] { return AEeDciSetCurrentConfigure(h(), id.data()); }), c.rc) << c.what;
    if (c.message) {
      EXPECT_TRUE(traces.has(c.message)) << c.what << ": " << traces.take();
    }
    const std::vector<uint16_t> t = dciTable();
    if (c.rc != RET_SUCCESS) {
      EXPECT_EQ(t, before) << c.what;
      continue;
    }
    if (c.entry < 0) {
      EXPECT_EQ(t, id) << c.what;
    } else {
      EXPECT_EQ(t[c.entry], c.value) << c.what;
    }
    AEeDciStatus_t st = {};
    bool_t running = BOOL_FALSE;
    EXPECT_EQ(run([&] { return AEeDciGetStatus(h(), &st, &running); }), RET_SUCCESS) << c.what;
    EXPECT_EQ(running, BOOL_TRUE);
    // The status returns the settings that produced the table in the block, compared as a whole
    // record.
    EXPECT_EQ(std::memcmp(&st.dciCurveCfg, &c.k, sizeof c.k), 0) << c.what;
  }
  // A curve entry above 1024 is refused before anything is computed.
  std::vector<uint16_t> high = id;
  high[3] = 1025;
  EXPECT_EQ(run([&] { return AEeDciSetCurrentConfigure(h(), high.data()); }), RET_OUT_OF_RANGE);
}

TEST_F(Ee, PendingTablesAreWrittenByTheNextEnable) {
  // CA set while the block is stopped: kept and written by the next CA enable.
  AEeCaConfig_t ca = {CAMDEV_EE_CA_MODE1, {}};
  // The top entry is 60 * 64 = 3840, below the limit of 4095; the 4096 tried later is the first
  // value refused.
  for (uint32_t i = 0; i < AEE_CURVE_POINTS; i++) ca.caCurve[i] = static_cast<uint16_t>(60 * i);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AEeCaSetCurrentConfigure(h(), &ca); }), RET_SUCCESS);
  EXPECT_EQ(h_.writes(), 0u);
  ASSERT_EQ(run([&] { return AEeEnable(h()); }), RET_SUCCESS);
  // The block has to run before the CA switch takes effect; this second enable is what brings the
  // stored table and its mode to the driver.
  ASSERT_EQ(run([&] { return AEeCaEnable(h()); }), RET_SUCCESS);
  LumicIspCaConfig_t hw = {};
  ASSERT_EQ(LumicIspCaGetConfig(h_.drv, &hw), RET_SUCCESS);
  EXPECT_EQ(hw.caMode, 1u);
  EXPECT_EQ(hw.lutChromaTbl[64], 3840u);
  AEeCaConfig_t back = {};
  bool_t running = BOOL_FALSE;
  EXPECT_EQ(run([&] { return AEeCaGetStatus(h(), &back, &running); }), RET_SUCCESS);
  EXPECT_EQ(running, BOOL_TRUE);
  EXPECT_EQ(std::memcmp(&back, &ca, sizeof ca), 0);
  ca.caCurve[5] = 4096;
  EXPECT_EQ(run([&] { return AEeCaSetCurrentConfigure(h(), &ca); }), RET_OUT_OF_RANGE);
  // CA disable writes the off table, also when already stopped.
  ASSERT_EQ(run([&] { return AEeCaDisable(h()); }), RET_SUCCESS);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AEeCaDisable(h()); }), RET_SUCCESS);
  EXPECT_GT(h_.writes(), 0u);
  ASSERT_EQ(LumicIspCaGetConfig(h_.drv, &hw), RET_SUCCESS);
  EXPECT_EQ(hw.caMode, 0u);
  // The off table is flat at 1024, while the table set before had 600 at this entry.
  EXPECT_EQ(hw.lutChromaTbl[10], 1024u);

  // DCI set while stopped: the table waits in dciLut; the status says not running; after the
  // enable the read-back matches it.
  AEeDciCurveConfig_t k = {CAMDEV_EE_DCI_DCI_CURVE_MODE, 2, 1, 1, 1, 0, 16, 16, 32, 32, 64};
  ASSERT_EQ(AEeDciSetDciCurveConfigure(h(), &k), RET_SUCCESS);
  const std::vector<uint16_t> id = identity();
  // The block itself is running by now, so DCI is explicitly stopped to make the next table wait.
  ASSERT_EQ(run([&] { return AEeDciDisable(h()); }), RET_SUCCESS);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AEeDciSetCurrentConfigure(h(), id.data()); }), RET_SUCCESS);
  EXPECT_EQ(h_.writes(), 0u);
  AEeDciStatus_t st;
  std::memset(&st, 0x5a, sizeof st);
  EXPECT_EQ(run([&] { return AEeDciGetStatus(h(), &st, &running); }), RET_SUCCESS);
  EXPECT_EQ(running, BOOL_FALSE);
  // With DCI stopped the call succeeds but does not fill in the curve, so a caller must look at
  // the running flag before using it.
  EXPECT_EQ(st.dciCurve[0], 0x5a5au);
  // A driver that fails the enable: the failure is answered and DCI stays stopped.
  BinderHalContext_t *binder = h_.drv->hBinder;
  // Without the binder context the driver answers RET_WRONG_HANDLE. The pointer is put back right
  // after the call because the later driver calls need it.
  h_.drv->hBinder = nullptr;
  EXPECT_EQ(run([&] { return AEeDciEnable(h()); }), RET_WRONG_HANDLE);
  h_.drv->hBinder = binder;
  EXPECT_EQ(run([&] { return AEeDciGetStatus(h(), &st, &running); }), RET_SUCCESS);
  EXPECT_EQ(running, BOOL_FALSE);
  ASSERT_EQ(run([&] { return AEeDciEnable(h()); }), RET_SUCCESS);
  // The table computed while stopped survived the failed enable: half the range squared is 256,
  // where the plain identity has 512.
  EXPECT_EQ(dciTable()[32], 256u);
  EXPECT_EQ(run([&] { return AEeDciGetStatus(h(), &st, &running); }), RET_SUCCESS);
  EXPECT_EQ(running, BOOL_TRUE);
  // The block holding another table: 6.
  LumicIspDciConfig_t other = {};
  // Zero but for one entry, which the module cannot have computed from the stored settings.
  other.lutLumaTbl[1] = 1;
  ASSERT_EQ(run([&] { return LumicIspDciSetConfig(h_.drv, &other); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AEeDciGetStatus(h(), &st, &running); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(AEeDciGetStatus(h(), &st, nullptr), RET_INVALID_PARM);
}

TEST_F(Ee, EnableAndDisableDriveTheCurveUnit) {
  // Neither 0 nor 1, so a status call that leaves the output alone would be noticed.
  uint32_t curve = 9;
  AEeCurveEnConfig_t req = {};
  // Enable with no curve request switches the block alone; the curve unit follows on request.
  ASSERT_EQ(run([&] { return AEeEnable(h()); }), RET_SUCCESS);
  ASSERT_EQ(AEeGetCurveStatus(h(), &curve), RET_SUCCESS);
  EXPECT_EQ(curve, 0u);
  ASSERT_EQ(run([&] { return AEeCurveEnable(h()); }), RET_SUCCESS);
  ASSERT_EQ(AEeGetCurveStatus(h(), &curve), RET_SUCCESS);
  EXPECT_EQ(curve, 1u);
  // Disable writes the identity DCI (1023 at the top) and the CA off table and keeps the
  // requests.
  ASSERT_EQ(run([&] { return AEeDisable(h()); }), RET_SUCCESS);
  std::vector<uint16_t> off = identity();
  // The identity written by Disable ends at 1023, whereas an auto frame with DCI off writes the
  // full 1024.
  off[64] = 1023;
  EXPECT_EQ(dciTable(), off);
  LumicIspCaConfig_t ca = {};
  ASSERT_EQ(LumicIspCaGetConfig(h_.drv, &ca), RET_SUCCESS);
  EXPECT_EQ(ca.lutChromaTbl[0], 1024u);
  EXPECT_EQ(ca.lutChromaTbl[64], 1024u);
  ASSERT_EQ(AEeGetCurveStatus(h(), &curve), RET_SUCCESS);
  EXPECT_EQ(curve, 0u);
  ASSERT_EQ(AEeGetCurveConfig(h(), &req), RET_SUCCESS);
  // The unit is off but the request is still on, so the next Enable would start the curve unit
  // again.
  EXPECT_EQ(req.curveEn, BOOL_TRUE);
  // A curve request while stopped is recorded; the next Enable switches the unit on.
  ASSERT_EQ(run([&] { return AEeCurveDisable(h()); }), RET_SUCCESS);
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AEeCurveEnable(h()); }), RET_SUCCESS);
  // The earlier curve disable had cleared the request, so the unit starting at the next Enable is
  // due to this recorded call alone.
  EXPECT_EQ(h_.writes(), 0u);
  ASSERT_EQ(run([&] { return AEeEnable(h()); }), RET_SUCCESS);
  ASSERT_EQ(AEeGetCurveStatus(h(), &curve), RET_SUCCESS);
  EXPECT_EQ(curve, 1u);
  EXPECT_EQ(AEeGetCurveConfig(h(), nullptr), RET_INVALID_PARM);
  EXPECT_EQ(AEeGetCurveStatus(nullptr, &curve), RET_WRONG_HANDLE);
}

TEST_F(Ee, AutoFrameChecksBeforeNarrowing) {
  static AEeAutoParamTable_t t;
  t = {};
  const float gains[2] = {1, 2};
  EeHarness::fill(t, 2, gains, 1.0f);
  ASSERT_EQ(AEeSetAutoParamTable(h(), &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AEeEnable(h()); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AEeSetMode(h(), AUTO_MODE); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return AEeProcessFrame(h(), 1.5f); }), RET_SUCCESS);
  LumicIspEeConfig_t ee = {};
  ASSERT_EQ(LumicIspEeGetConfig(h_.drv, &ee), RET_SUCCESS);
  // Gain 1.5 lies halfway between the points: 20 and 40 give 30, 1000 and 2000 give 1500, 100 and
  // 200 give 150. DCI entry 10 lies between 40 and 80 and the CA curve between 500 and 1000.
  EXPECT_EQ(ee.strength, 30u);
  EXPECT_EQ(ee.yUpGain, 1500u);
  EXPECT_EQ(ee.uvGain, 150u);
  EXPECT_EQ(dciTable()[10], 60u);
  LumicIspCaConfig_t ca = {};
  ASSERT_EQ(LumicIspCaGetConfig(h_.drv, &ca), RET_SUCCESS);
  EXPECT_EQ(ca.lutChromaTbl[7], 750u);
  uint32_t running = 0, mode = 0;
  AEeConfig_t st = {};
  EXPECT_EQ(run([&] { return AEeGetStatus(h(), &running, &mode, &st); }), RET_SUCCESS);
  EXPECT_EQ(st.eeYUpGain, 1500u);

  routingtest::Traces traces;
  const struct {
    const char *what;
    void (*edit)(AEeAutoParamTable_t &);
    const char *message;
  } refused[] = {
      {"strength over 128", [](AEeAutoParamTable_t &a) { a.eeStrength[0] = 100, a.eeStrength[1] = 200; },
       "AEeInterpolateRangeCheck strength value :"},
      // 16 bits would hold 70000 as 4464: the check sees the value itself.
      {"yUpGain 70000", [](AEeAutoParamTable_t &a) { a.eeYUpGain[0] = a.eeYUpGain[1] = 70000; },
       "AEeInterpolateRangeCheck yUpGain value :70000"},
      {"edgeGain 2^32 - 1", [](AEeAutoParamTable_t &a) { a.eeEdgeGain[0] = a.eeEdgeGain[1] = 0xffffffffu; },
       "AEeInterpolateRangeCheck edgeGain"},
      {"caCurve 4096", [](AEeAutoParamTable_t &a) { a.caCurve[0][3] = a.caCurve[1][3] = 4096; },
       "AEeInterpolateRangeCheck caCurve[3]"},
  };
  float gain = 1.5f;
  for (const auto &r : refused) {
    // The table is rebuilt before each edit, so one bad field at a time reaches the module. The
    // setter accepts it, and the frame finds the error after interpolating.
    EeHarness::fill(t, 2, gains, 1.0f);
    r.edit(t);
    ASSERT_EQ(AEeSetAutoParamTable(h(), &t), RET_SUCCESS);
    traces.take();
    h_.clearWrites();
    // Gives 1.6 to 1.9, a new gain for each case and inside the table. The first case then
    // interpolates 100 and 200 to about 160, above the limit of 128.
    gain += 0.1f;
    EXPECT_EQ(run([&] { return AEeProcessFrame(h(), gain); }), RET_OUT_OF_RANGE) << r.what;
    EXPECT_EQ(h_.writes(), 0u) << r.what;  // the on/off switching sends no command
    EXPECT_TRUE(traces.has(r.message)) << r.what << ": " << traces.take();
    ASSERT_EQ(LumicIspEeGetConfig(h_.drv, &ee), RET_SUCCESS);
    // Still the value from the frame at 1.5: a refused frame leaves the earlier edge enhancement
    // values in the block.
    EXPECT_EQ(ee.yUpGain, 1500u) << r.what;
  }
  // With the checks off the values are held to the block's limits.
  EeHarness::fill(t, 2, gains, 1.0f);
  t.eeYUpGain[0] = t.eeYUpGain[1] = 70000;
  ASSERT_EQ(AEeSetAutoParamTable(h(), &t), RET_SUCCESS);
  paramCheckSetSwitch(0);
  EXPECT_EQ(run([&] { return AEeProcessFrame(h(), 1.25f); }), RET_SUCCESS);
  // The switch takes no handle, so it is not tied to this module. It is turned on again right
  // after the frame, or later checks would run without it.
  paramCheckSetSwitch(1);
  ASSERT_EQ(LumicIspEeGetConfig(h_.drv, &ee), RET_SUCCESS);
  EXPECT_EQ(ee.yUpGain, 65535u);
  // Tables off at the gain: CA off table and the identity DCI reach the block.
  t.caEnable[0] = t.caEnable[1] = t.dciEnable[0] = t.dciEnable[1] = BOOL_FALSE;
  ASSERT_EQ(AEeSetAutoParamTable(h(), &t), RET_SUCCESS);
  // The table still carries the 70000, so without turning the checks off this frame would be
  // refused before it could write the off tables.
  paramCheckSetSwitch(0);
  EXPECT_EQ(run([&] { return AEeProcessFrame(h(), 1.75f); }), RET_SUCCESS);
  paramCheckSetSwitch(1);
  EXPECT_EQ(dciTable(), identity());
  ASSERT_EQ(LumicIspCaGetConfig(h_.drv, &ca), RET_SUCCESS);
  // With CA on, this entry would have been 500 * 1.75 = 875.
  EXPECT_EQ(ca.lutChromaTbl[7], 1024u);
  // After the first frame, manual switches only record their requests.
  h_.clearWrites();
  EXPECT_EQ(run([&] { return AEeCurveDisable(h()) | AEeCaEnable(h()) | AEeDciDisable(h()); }), RET_SUCCESS);
  EXPECT_EQ(h_.writes(), 0u);
  AEeCurveEnConfig_t req = {};
  ASSERT_EQ(AEeGetCurveConfig(h(), &req), RET_SUCCESS);
  EXPECT_EQ(req.curveEn, BOOL_FALSE);
  EXPECT_EQ(req.caEn, BOOL_TRUE);
  EXPECT_EQ(req.dciEn, BOOL_FALSE);
}

TEST_F(Ee, StatusRefusesAReadBackOutOfRange) {
  ASSERT_EQ(run([&] { return AEeEnable(h()); }), RET_SUCCESS);
  const AEeConfig_t cfg = {70000, 10, 20, 30, 40, 50};
  // The edge gain of 70000 does not fit the driver's 16 bits and is refused by the direct call
  // too, not just in an auto frame.
  EXPECT_EQ(run([&] { return AEeSetCurrentConfigure(h(), &cfg); }), RET_OUT_OF_RANGE);
  // The driver takes the 1100 in the fourth field, but the module does not report it: its own
  // record passes with 1024 there, as the good configuration below shows.
  const LumicIspEeConfig_t hw = {20, 50, 40, 1100, 600, 10};
  ASSERT_EQ(run([&] { return LumicIspEeSetConfig(h_.drv, &hw); }), RET_SUCCESS);
  uint32_t running = 0, mode = 0;
  AEeConfig_t out;
  std::memset(&out, 0x5a, sizeof out);
  EXPECT_EQ(run([&] { return AEeGetStatus(h(), &running, &mode, &out); }), RET_OUT_OF_RANGE);
  // The record is left as it was, so a caller must not use its contents after this error.
  EXPECT_EQ(out.eeUvGain, 0x5a5au);
  const AEeConfig_t good = {600, 10, 20, 1024, 40, 50};
  ASSERT_EQ(run([&] { return AEeSetCurrentConfigure(h(), &good); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return AEeGetStatus(h(), &running, &mode, &out); }), RET_SUCCESS);
  // Writing a valid configuration through the module is enough to make the status work again; the
  // earlier error leaves nothing behind.
  EXPECT_EQ(std::memcmp(&out, &good, sizeof good), 0);
}

}  // namespace
}  // namespace moduletest
