// The demosaic block on a driver of ISP 0: its defaults as registers, every part's bounds
// accepted at the limit and refused one beyond, the packings and write orders.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver_fixture.h"
#include "isp_drv_priv.h"

namespace {

using drvtest::Driver;
using drvtest::kIsp;
using haltest::inTask;
using routingtest::Traces;

using drvtest::peek;
using drvtest::poke;
// Keeps the log's order and its repeats, since the tests compare whole sequences. Writes outside
// 0x3e00 to 0x3e60 are dropped, so registers of other blocks touched by the same command do not
// disturb the comparison.
std::vector<uint32_t> demosaicWrites() {
  std::vector<uint32_t> v;
  for (const routingtest::Write &w : routingtest::writes(kIsp))
    if (w.offset >= 0x3e00 && w.offset <= 0x3e60) v.push_back(w.offset);
  return v;
}

TEST_F(Driver, DemosaicDefaultsAfterInit) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // Bypassed, sharpen on with size 16, threshold 4; the other parts off.
  EXPECT_EQ(peek(0x3e00), 1u | 1u << 1 | 16u << 8 | 4u << 24);
  EXPECT_EQ(peek(0x3e04), 0u);
  EXPECT_EQ(peek(0x3e08), 15u | 3u << 8);
  EXPECT_EQ(peek(0x3e0c), 8u | 3u << 8 | 0u << 12 | 256u << 21);
  EXPECT_EQ(peek(0x3e10), 73u | 4u << 9 | 41u << 13 | 256u << 22);
  EXPECT_EQ(peek(0x3e14), 120u | 120u << 12);
  EXPECT_EQ(peek(0x3e18), 200u | 200u << 12);
  EXPECT_EQ(peek(0x3e20), 0u | 128u << 9 | 256u << 18);
  EXPECT_EQ(peek(0x3e24), 4095u | 1000u << 12 | 5u << 24);
  EXPECT_EQ(peek(0x3e28), 5u | 200u << 9);
  EXPECT_EQ(peek(0x3e2c), 2u << 24 | 4u << 18 | 2u << 12 | 4u << 6 | 10u);
  EXPECT_EQ(peek(0x3e30), 4u << 18 | 2u << 12 | 4u << 6 | 2u);
  EXPECT_EQ(peek(0x3e34), 8u | 3u << 8 | 1u << 12 | 1u << 13);
  EXPECT_EQ(peek(0x3e44), 0u);  // the chromatic aberration correction is not programmed
  // Enable turns the block on and touches nothing else.
  poke(0x410, 0xabcd1920);
  // The enable clears bits 7 and 13 along with the bypass in bit 0. Both are zero after init, so
  // they are set by hand to make the clearing visible.
  poke(0x3e00, peek(0x3e00) | 1u << 7 | 1u << 13);
  const uint32_t before = peek(0x3e00);
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2Enable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3e00), before & ~(1u | 1u << 7 | 1u << 13));
  EXPECT_EQ(peek(0x3e60), 0x039c1920u);
  // Only an enable of exactly 1 takes the enable path.
  h_->ic_dev.dmsc2.intp.enable = 2;
  // Sent by number, so the 2 planted in the context is what the handler finds. It takes the other
  // path and bit 0, the bypass, is set again.
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x2a02, nullptr); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3e00) & 1u, 1u);
}

TEST_F(Driver, DemosaicBoundsAcceptAtTheLimitAndRefuseBeyond) {
  ASSERT_EQ(create(), RET_SUCCESS);
  using Cfg = LumicIspDmsc2Config_t;
  using Dm = LumicIspDmsc2DemoireConfig_t;
  using Sh = LumicIspDmsc2SharpenConfig_t;
  using Sl = LumicIspDmsc2SharpenLineConfig_t;
  using Sk = LumicIspDmsc2SkinConfig_t;
  using Dp = LumicIspDmsc2DepurpleConfig_t;
  using Cac = LumicIspDmsc2CacConfig_t;
  // Accepted records used as starting points. Each helper below changes a fresh copy, so the cases
  // do not build on one another and a refusal comes only from the fields its case changes.
  const Dm dm0 = {3, 15, 256, 0, 3, 8, 256, 41, 4, 73};
  const Sh sh0 = {120, 120, 200, 200, 0, 0, 0, 0, 256, 128, 0, 16, 0};
  const Sl sl0 = {5, 1000, 4095, 200, 5};
  const Cac cac0 = {540, 960, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  auto dm = [&](std::function<void(Dm &)> f) {
    Dm c = dm0;
    f(c);
    return LumicIspDmsc2DemoireSetCfg(h_, &c);
  };
  auto sh = [&](std::function<void(Sh &)> f) {
    Sh c = sh0;
    f(c);
    return LumicIspDmsc2SharpenSetCfg(h_, &c);
  };
  auto sl = [&](std::function<void(Sl &)> f) {
    Sl c = sl0;
    f(c);
    return LumicIspDmsc2SharpenLineSetCfg(h_, &c);
  };
  auto cac = [&](std::function<void(Cac &)> f) {
    Cac c = cac0;
    f(c);
    return LumicIspDmsc2CacSetConfig(h_, &c);
  };
  // The results are written as numbers here: 0 is RET_SUCCESS and 6 is RET_OUT_OF_RANGE. The case
  // with area 33 and R1 257 breaks two limits at once to fix which is reported first.
  struct Case {
    const char *what;
    std::function<RESULT()> call;
    RESULT want;
    const char *message;  // null: none may appear
  } cases[] = {
      {"dir thr 4095 = 4095", [&] { Cfg c{4095, 4095, 0}; return LumicIspDmsc2SetCfg(h_, &c); }, 0, nullptr},
      {"dir thr min 4096", [&] { Cfg c{4096, 4095, 0}; return LumicIspDmsc2SetCfg(h_, &c); }, 6, nullptr},
      {"dir thr min above max", [&] { Cfg c{11, 10, 0}; return LumicIspDmsc2SetCfg(h_, &c); }, 6, nullptr},
      {"demoire T1 255", [&] { return dm([](Dm &c) { c.demoireT1 = 255; }); }, 0, nullptr},
      {"demoire edge T1 511", [&] { return dm([](Dm &c) { c.demoireEdgeT1 = 511; }); }, 0, nullptr},
      {"demoire edge T1 512", [&] { return dm([](Dm &c) { c.demoireEdgeT1 = 512; }); }, 6,
       "demoireEdgeT1 out of range"},
      {"demoire area 33 before R1", [&] { return dm([](Dm &c) { c.demoireAreaThr = 33; c.demoireR1 = 257; }); }, 6,
       "demoireAreaThr out of range"},
      {"demoire R1 257", [&] { return dm([](Dm &c) { c.demoireR1 = 257; }); }, 6, "demoireR1 out of range"},
      {"sharpen shifts 11", [&] { return sh([](Sh &c) { c.sharpenT4Shift = c.sharpenT2Shift = 11; }); }, 0, nullptr},
      {"sharpen shifts 12", [&] { return sh([](Sh &c) { c.sharpenT4Shift = c.sharpenT2Shift = 12; }); }, 6,
       "sharpen thr config out of range!"},
      {"sharpen size 17", [&] { return sh([](Sh &c) { c.sharpenSize = 17; }); }, 6, "sharpenSize out of range"},
      {"denoise 33", [&] { return sh([](Sh &c) { c.denoiseStrength = 33; }); }, 6, "denoise out of range"},
      {"sharpen T1 2047", [&] { return sh([](Sh &c) { c.sharpenT1 = 2047; }); }, 0, nullptr},
      {"line shift 11", [&] { return sl([](Sl &c) { c.sharpenLineShift1 = 11; }); }, 6,
       "sharpenLineShift1 out of range"},
      {"line strength 4095", [&] { return sl([](Sl &c) { c.sharpenLineStrength = 4095; }); }, 0, nullptr},
      {"skin y equal", [&] { Sk c{10, 5, 10, 5, 7, 7}; return LumicIspDmsc2SkinSetCfg(h_, &c); }, 0, nullptr},
      {"skin cr max below min", [&] { Sk c{10, 5, 4, 5, 7, 7}; return LumicIspDmsc2SkinSetCfg(h_, &c); }, 6,
       "skin thr config wrong!"},
      {"skin cb 4096", [&] { Sk c{4096, 5, 10, 5, 7, 7}; return LumicIspDmsc2SkinSetCfg(h_, &c); }, 6,
       "cbThrMax out of range"},
      {"depurple thr 255", [&] { Dp c{2, 8, 255}; return LumicIspDmsc2DepurpleSetCfg(h_, &c); }, 0, nullptr},
      {"depurple thr 7", [&] { Dp c{2, 8, 7}; return LumicIspDmsc2DepurpleSetCfg(h_, &c); }, 6,
       "depurpleThr out of range"},
      {"depurple mode 4", [&] { Dp c{4, 8, 8}; return LumicIspDmsc2DepurpleSetCfg(h_, &c); }, 6,
       "cbCrMode out of range"},
      {"cac centre 8191", [&] { return cac([](Cac &c) { c.centerH = c.centerV = 8191; }); }, 0, nullptr},
      {"cac centre 0", [&] { return cac([](Cac &c) { c.centerV = 0; }); }, 6, nullptr},
      {"cac centre 8192", [&] { return cac([](Cac &c) { c.centerH = 8192; }); }, 6, nullptr},
      {"cac yNf 32", [&] { return cac([](Cac &c) { c.yNf = 32; }); }, 6, "Y nf out"},
      {"cac null", [&] { return LumicIspDmsc2CacSetConfig(h_, nullptr); }, RET_INVALID_PARM, nullptr},
  };
  for (const Case &c : cases) {
    Traces t;
    EXPECT_EQ(inTask(c.call), c.want) << c.what;
    const std::string out = t.take();
    if (c.message)
      EXPECT_NE(out.find(c.message), std::string::npos) << c.what << out;
    else
      EXPECT_EQ(out.find("out of range"), std::string::npos) << c.what << out;
  }
  // Stored after the accepted calls; refusals left them alone.
  EXPECT_EQ(h_->ic_dev.dmsc2.intp.cfg.dmscDirThrMin, 4095u);
  EXPECT_EQ(h_->ic_dev.dmsc2.depurple.crEnable, 0u);  // mode 2: Cb only
  EXPECT_EQ(h_->ic_dev.dmsc2.depurple.cbEnable, 1u);
  EXPECT_EQ(h_->ic_dev.dmsc2.depurple.depurpleThr, 255u);
  LumicIspDmsc2DepurpleConfig_t dp = {};
  EXPECT_EQ(LumicIspDmsc2DepurpleGetCfg(h_, &dp), RET_SUCCESS);
  // The mode is not read back as given but follows from the two flags: Cb on with Cr off gives 2
  // again.
  EXPECT_EQ(dp.cbCrMode, 2u);
  // The accepted 8191 outlives the later refusals of 0 and 8192; the correction keeps its values
  // in dmsc, apart from the other parts in dmsc2.
  EXPECT_EQ(h_->ic_dev.dmsc.centerH, 8191u);
  // A getter that finds a stored value out of range answers 6 with the record filled.
  h_->ic_dev.dmsc2.sharpen.cfg.sharpenT2Shift = 12;
  LumicIspDmsc2SharpenConfig_t back = {};
  Traces t;
  EXPECT_EQ(LumicIspDmsc2SharpenGetCfg(h_, &back), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("sharpenT2Shift out of range"));
  EXPECT_EQ(back.sharpenT2Shift, 12u);
  // Left by the last accepted sharpen call, which shows that the getter fills the record even
  // though it reports an error.
  EXPECT_EQ(back.sharpenT1, 2047u);
}

TEST_F(Driver, DemosaicPackingsAndWriteOrders) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // A field is cut to its width; bits a register keeps stay as they were.
  poke(0x3e1c, 0xffffffff);
  LumicIspDmsc2SharpenConfig_t s = {120, 120, 200, 200, 0, 0, 0, 2047, 256, 128, 0, 16, 0};
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2SharpenSetCfg(h_, &s); }), RET_SUCCESS);
  // 2047 is cut to ten bits, 1023. Bits 10, 11 and 27 are kept from the poke, and the other fields
  // become the zeros of the record.
  EXPECT_EQ(peek(0x3e1c), 1023u | 3u << 10 | 1u << 27);
  // The four parameter registers come first and the control register 0x3e00 last.
  EXPECT_EQ(demosaicWrites(), (std::vector<uint32_t>{0x3e14, 0x3e18, 0x3e1c, 0x3e20, 0x3e00}));

  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2Enable(h_); }), RET_SUCCESS);
  // 0x3e00 is written twice, with 0x3e60 between the two; the disable below makes the same writes
  // without 0x3e60.
  EXPECT_EQ(demosaicWrites(), (std::vector<uint32_t>{0x3e04, 0x3e00, 0x3e60, 0x3e00}));
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2Disable(h_); }), RET_SUCCESS);
  EXPECT_EQ(demosaicWrites(), (std::vector<uint32_t>{0x3e04, 0x3e00, 0x3e00}));

  // The aberration set-up never changes the enable bit; only its own command does.
  h_->ic_dev.input.acqWindow.width = 1920;
  h_->ic_dev.input.acqWindow.height = 1080;
  const LumicIspDmsc2CacConfig_t cac = {540, 960, 0x1ff, 2, 3, 4, 5, 6, 15, 31, 1, 2};
  // Bits 4 to 7 must be kept, whereas bit 2 belongs to the set-up and has to be cleared by it. Bit
  // 0, the enable, starts at zero and must stay so.
  poke(0x3e44, 0xf0 | 4);
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2CacSetConfig(h_, &cac); }), RET_SUCCESS);
  // The control register 0x3e44 comes last, after the six registers it governs.
  EXPECT_EQ(demosaicWrites(), (std::vector<uint32_t>{0x3e48, 0x3e4c, 0x3e50, 0x3e54, 0x3e58, 0x3e5c, 0x3e44}));
  EXPECT_EQ(peek(0x3e44), 0xf0u | 2u);
  // The horizontal centre, 960, is in the lower half and the vertical one, 540, in the upper.
  EXPECT_EQ(peek(0x3e48), 960u | 540u << 16);
  EXPECT_EQ(peek(0x3e4c), 0x1ffu | 2u << 16);
  EXPECT_EQ(peek(0x3e58), 31u | 15u << 16);
  EXPECT_EQ(h_->ic_dev.dmsc.acqWidth, 1920u);
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2CacEnable(h_); }), RET_SUCCESS);
  // Only bit 0 is added: 0xf2 becomes 0xf3.
  EXPECT_EQ(peek(0x3e44), 0xf0u | 3u);
  LumicIspDmsc2CacConfig_t back = {};
  EXPECT_EQ(LumicIspDmsc2CacGetConfig(h_, &back), RET_SUCCESS);
  EXPECT_EQ(memcmp(&back, &cac, sizeof back), 0);

  // A refused set-up still refreshes the acquisition size.
  h_->ic_dev.input.acqWindow.width = 640;
  LumicIspDmsc2CacConfig_t bad = cac;
  bad.centerH = 0;
  EXPECT_EQ(inTask([&] { return LumicIspDmsc2CacSetConfig(h_, &bad); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(h_->ic_dev.dmsc.acqWidth, 640u);
  // The centre, unlike the size, is stored only after the checks pass, so it still holds the last
  // accepted 960.
  EXPECT_EQ(h_->ic_dev.dmsc.centerH, 960u);

  // Numbers in the block's own range that its handler does not take; each must give -1.
  for (uint32_t cmd : {0x2a00u, 0x2a01u, 0x2a0au, 0x2a12u, 0x2a14u})
    EXPECT_EQ(isp_drv_dmsc_priv_cmd(&h_->ic_dev, cmd, nullptr), -1) << std::hex << cmd;
}

}  // namespace
