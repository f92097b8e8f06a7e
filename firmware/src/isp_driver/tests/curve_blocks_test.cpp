// Edge enhancement and 2D noise reduction on a driver of ISP 0: the defaults, the curve
// unit's four tables at their data ports, the bounds of every table, the sigma packing and
// the registers each command leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver_fixture.h"
#include "isp_drv_priv.h"

namespace {

using drvtest::Driver;
using drvtest::Uninitialised;
using drvtest::kIsp;
using haltest::inTask;
using routingtest::Traces;

using drvtest::peek;
using drvtest::poke;
using drvtest::table;

TEST_F(Driver, EdgeEnhancementCurveTablesReachTheirPortsWhenTheCurveIsOn) {
  ASSERT_EQ(create(), RET_SUCCESS);
  EXPECT_EQ(peek(0x391c) & 1u, 0u);
  // The default tables are not zero (entry 64 of x is 1024 once sent, see below), so a zero here
  // shows that init stores them without loading the ports.
  for (uint32_t port : {0x3924u, 0x392cu, 0x3934u, 0x393cu}) EXPECT_EQ(table(port, 64), 0u) << std::hex << port;
  EXPECT_EQ(h_->ic_dev.ee.enable | h_->ic_dev.ee.uv_gain | h_->ic_dev.curve.enable, 0u);

  // Stored while the curve is off; this only switches the unit off.
  LumicIspCaConfig_t ca = {2, {}};
  // Falling values give every index its own number and stay within the 4095 limit: entry 0 is 4095
  // and entry 64 is 4031, the two read back later.
  for (uint32_t i = 0; i < 65; i++) ca.lutChromaTbl[i] = static_cast<uint16_t>(4095 - i);
  // Bit 0 is the unit's enable and bits 4 to 7 are bits the command has to keep, so 0xf1 must
  // become 0xf0.
  poke(0x391c, 0xf1);
  EXPECT_EQ(inTask([&] { return LumicIspCaSetConfig(h_, &ca); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x391c), 0xf0u);
  EXPECT_EQ(table(0x3934, 0), 0u);
  // Emptied here so that the check below sees only the writes of the next two calls.
  soc_isp_log_clear();
  EXPECT_EQ(LumicIspCaEnable(h_), RET_SUCCESS);
  EXPECT_EQ(LumicIspDciDisable(h_), RET_SUCCESS);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());  // the two flags are only recorded

  ca.caMode = 1;
  EXPECT_EQ(inTask([&] { return LumicIspCaSetConfig(h_, &ca); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspCurveEnable(h_); }), RET_SUCCESS);
  // 0xf3: the kept 0xf0, the enable in bit 0, and bit 1.
  EXPECT_EQ(peek(0x391c), 0xf0u | 1u | 1u << 1);
  EXPECT_EQ(table(0x3924, 64), 1024u);  // x: 16 i
  EXPECT_EQ(table(0x393c, 7), 4u);      // shift: 4
  EXPECT_EQ(table(0x392c, 2), 32u);     // luma: 16 i
  EXPECT_EQ(table(0x3934, 0), 4095u);   // the chroma table stored before
  EXPECT_EQ(table(0x3934, 64), 4031u);

  // 0x0c0a rewrites the luma table and leaves the curve control alone.
  LumicIspDciConfig_t dci = {};
  // A flat table stands out from the default ramp: entry 2 goes from 32 to 1024.
  for (uint32_t i = 0; i < 65; i++) dci.lutLumaTbl[i] = 1024;
  // Bit 1 is clear here although the enable above had set it, so a control word sent again from
  // the stored settings would show.
  poke(0x391c, 0x105);
  EXPECT_EQ(inTask([&] { return LumicIspDciSetConfig(h_, &dci); }), RET_SUCCESS);
  EXPECT_EQ(table(0x392c, 2), 1024u);
  EXPECT_EQ(peek(0x391c), 0x105u);
  LumicIspDciConfig_t back = {};
  EXPECT_EQ(LumicIspDciGetConfig(h_, &back), RET_SUCCESS);
  EXPECT_EQ(back.lutLumaTbl[64], 1024u);
}

TEST_F(Driver, EdgeEnhancementTablesAreCheckedWholeFirst) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicIspCurveDx_t dx = {};
  // 1024 is the largest accepted value for both tables, so the later cases need to raise a single
  // entry by one.
  for (uint32_t i = 0; i < 65; i++) dx.lutXTbl[i] = dx.lutShiftTbl[i] = 1024;
  LumicIspCaConfig_t ca = {2, {}};
  ca.lutChromaTbl[64] = 4095;
  LumicIspDciConfig_t dci = {};
  // The lambdas capture the records by reference and their changes add up, so the order of the
  // cases matters. When shift entry 3 is raised, x entry 64 is still 1025; that the shift is
  // reported shows that both tables are walked together, index by index. The mode 3 case likewise
  // relies on caMode left at 3 by the case before it and only repairs the chroma entry.
  struct Case {
    const char *what;
    std::function<void()> change;
    std::function<RESULT()> call;
    RESULT want;
    const char *message;
  } cases[] = {
      {"curve 1024", [] {}, [&] { return LumicIspSetCurveDx(h_, &dx); }, RET_SUCCESS, nullptr},
      {"x 1025 at the end", [&] { dx.lutXTbl[64] = 1025; }, [&] { return LumicIspSetCurveDx(h_, &dx); },
       RET_OUT_OF_RANGE, "lutXTbl[i]  out of range"},
      {"shift 1025 before a later x", [&] { dx.lutShiftTbl[3] = 1025; }, [&] { return LumicIspSetCurveDx(h_, &dx); },
       RET_OUT_OF_RANGE, "lutShiftTbl[i]  out of range"},
      {"chroma 4095", [] {}, [&] { return LumicIspCaSetConfig(h_, &ca); }, RET_SUCCESS, nullptr},
      {"chroma 4096 reported before the mode", [&] { ca.lutChromaTbl[64] = 4096; ca.caMode = 3; },
       [&] { return LumicIspCaSetConfig(h_, &ca); }, RET_OUT_OF_RANGE, "lutChromaTbl[i]  out of range"},
      {"mode 3", [&] { ca.lutChromaTbl[64] = 0; }, [&] { return LumicIspCaSetConfig(h_, &ca); }, RET_OUT_OF_RANGE,
       "caMode out of range!"},
      {"luma 1025", [&] { dci.lutLumaTbl[10] = 1025; }, [&] { return LumicIspDciSetConfig(h_, &dci); },
       RET_OUT_OF_RANGE, "lutLumaTbl[i]  out of range"},
      {"ca null", [] {}, [&] { return LumicIspCaSetConfig(h_, nullptr); }, RET_WRONG_HANDLE, nullptr},
  };
  for (const Case &c : cases) {
    c.change();
    // A new capture for each case, so a message from an earlier refusal cannot satisfy a later
    // one.
    Traces t;
    EXPECT_EQ(inTask(c.call), c.want) << c.what;
    // A null message means that the trace is not looked at, not that it has to be empty.
    EXPECT_TRUE(!c.message || t.has(c.message)) << c.what;
  }
  // Nothing of a refused table was stored.
  EXPECT_EQ(h_->ic_dev.curve.lutShiftTbl[3], 1024u);
  // 4095 comes from the accepted chroma case; the refused 4096 and mode 3 must not replace it or
  // the mode 2 stored with it.
  EXPECT_EQ(h_->ic_dev.curve.ca.lut_chroma[64], 4095u);
  EXPECT_EQ(h_->ic_dev.curve.ca.caMode, 2u);
  // The default luma ramp, 16 times the index, so 160 at entry 10.
  EXPECT_EQ(h_->ic_dev.curve.dci.lut_luma[10], 160u);
}

TEST_F(Driver, EdgeEnhancementGainsAndEnable) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const LumicIspEeConfig_t cfg = {128, 0x1234, 0x5678, 1024, 0xffff, 0xff};
  h_->lastResult = 77;
  EXPECT_EQ(inTask([&] { return LumicIspEeSetConfig(h_, &cfg); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3904), 0u);  // not written while off
  // Bits 2 and 19 to 31 stand for what the driver must keep, while bit 1 is set so that its
  // clearing can be seen.
  poke(0x3900, 0xfff80004 | 1u << 1);
  EXPECT_EQ(inTask([&] { return LumicIspEeEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->lastResult, 77);  // the block's commands leave it alone
  // The gains stored while the block was off are sent by the enable: yUpGain in the lower half,
  // yDownGain in the upper.
  EXPECT_EQ(peek(0x3904), 0x56781234u);
  EXPECT_EQ(peek(0x3908), 0xffffu << 16 | 1024u);
  // The strength 128 starts at bit 3 and the source strength 0xff at bit 11, each eight bits wide,
  // so together they fill bits 3 to 18 exactly between the control bits and the kept ones.
  EXPECT_EQ(peek(0x3900), 0xfff80004u | 1u | 128u << 3 | 0xffu << 11);  // bit 1: the flag byte, 0
  LumicIspEeConfig_t back = {};
  EXPECT_EQ(LumicIspEeGetConfig(h_, &back), RET_SUCCESS);
  // Field by field: the record has padding, which a byte compare would read.
  EXPECT_EQ(back.strength, cfg.strength);
  EXPECT_EQ(back.yUpGain, cfg.yUpGain);
  EXPECT_EQ(back.yDownGain, cfg.yDownGain);
  EXPECT_EQ(back.uvGain, cfg.uvGain);
  EXPECT_EQ(back.edgeGain, cfg.edgeGain);
  EXPECT_EQ(back.srcStrength, cfg.srcStrength);
  EXPECT_EQ(inTask([&] { return LumicIspEeDisable(h_); }), RET_SUCCESS);
  // Disabling clears bit 0 alone; both strengths stay in the register and the gains stay in
  // theirs.
  EXPECT_EQ(peek(0x3900), 0xfff80004u | 128u << 3 | 0xffu << 11);
  EXPECT_EQ(peek(0x3904), 0x56781234u);
  // Written straight into the context, one past the 16-bit limit, to show that the getter checks
  // the stored value and not only the setter its input.
  h_->ic_dev.ee.uv_gain = 0x10000;
  Traces t;
  EXPECT_EQ(LumicIspEeGetConfig(h_, &back), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("ee.uv_gain  out of range"));
  // Passed directly to the block's handler, which must answer -1 for numbers it does not take.
  for (uint32_t cmd : {0x0c02u, 0x0c08u, 0x0c0bu})
    EXPECT_EQ(isp_drv_ee_priv_cmd(&h_->ic_dev, cmd, nullptr), -1) << std::hex << cmd;
}

// ---- 2D noise reduction ----

LumicIsp2DnrConfig_t dnrConfig() {
  // An accepted record with strength, weight and sigma square at their upper limits, so that
  // adding one to a field is enough to have it refused.
  LumicIsp2DnrConfig_t c = {};
  c.pregammaStrength = 0x85;  // 7 bits used
  c.strength = 127;
  // The remainder keeps every entry within 12 bits while making neighbours differ: the largest is
  // entry 47, 0xf00 + 47 = 0xf2f.
  for (uint32_t i = 0; i < 60; i++) c.sigmaYLut[i] = static_cast<uint16_t>(0x100 * (i % 16) + i);
  c.weightMulFactor = 2047;
  c.sigmaSqr = 4095;
  return c;
}

TEST_F(Driver, NoiseReductionBoundsAndSigmaPacking) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // The luma curve is on by default in the stored state only; its register bit appears with the
  // first accepted command below.
  EXPECT_EQ(h_->ic_dev.dnr2.lumaEnable, 1u);
  EXPECT_EQ(peek(0x3a00), 0u);  // nothing sent at init
  struct Case {
    const char *what;
    std::function<void(LumicIsp2DnrConfig_t &)> change;
    const char *message;
  } refused[] = {
      {"strength 128", [](LumicIsp2DnrConfig_t &c) { c.strength = 128; }, "strength out of range"},
      {"weight 2048", [](LumicIsp2DnrConfig_t &c) { c.weightMulFactor = 2048; }, "weightMulFactor out of range"},
      {"sigma square 4096", [](LumicIsp2DnrConfig_t &c) { c.sigmaSqr = 4096; }, "sigmaSqr out of range"},
      {"sigma 59 at 4096", [](LumicIsp2DnrConfig_t &c) { c.sigmaYLut[59] = 4096; }, "sigmaYLut[i] out of range"},
  };
  for (const Case &c : refused) {
    // Each case starts from a new record, so exactly one field is out of range at a time.
    LumicIsp2DnrConfig_t cfg = dnrConfig();
    c.change(cfg);
    Traces t;
    soc_isp_log_clear();
    EXPECT_EQ(inTask([&] { return LumicIsp2DnrSetConfig(h_, &cfg); }), RET_OUT_OF_RANGE) << c.what;
    EXPECT_TRUE(t.has(c.message)) << c.what;
    EXPECT_TRUE(routingtest::writes(kIsp).empty()) << c.what;
    // The record asks for strength 127, so a stored 0 shows that a later field's refusal also held
    // back the fields before it.
    EXPECT_EQ(h_->ic_dev.dnr2.strength, 0u) << c.what;
  }
  LumicIsp2DnrConfig_t cfg = dnrConfig();
  // Five 12-bit entries share two words, so entries 5 to 9 make pair 1 at 0x3a10 and 0x3a14. Entry
  // 7 is the one split between them: its upper six bits go to bits 24 to 29 of the first word and
  // its lower six to the same place in the second.
  cfg.sigmaYLut[5] = 0xabc;
  cfg.sigmaYLut[6] = 0x123;
  cfg.sigmaYLut[7] = 0xfc1;  // y2 of pair 1: high six bits 0x3f, low six 0x01
  cfg.sigmaYLut[8] = 0x456;
  cfg.sigmaYLut[9] = 0x789;
  // The two strengths take 7 bits each, bits 0 to 13; the ones from bit 14 up must survive the
  // command.
  poke(0x3a04, 0xffffc000);
  poke(0x3a00, 0x80000006);
  EXPECT_EQ(inTask([&] { return LumicIsp2DnrSetConfig(h_, &cfg); }), RET_SUCCESS);
  // 0x85 loses its top bit and reaches the register as 0x05, above the strength 127 in the low
  // seven bits.
  EXPECT_EQ(peek(0x3a04), 0xffffc000u | 0x05u << 7 | 127u);
  EXPECT_EQ(peek(0x3a10), 0xabcu | 0x123u << 12 | 0x3fu << 24);
  EXPECT_EQ(peek(0x3a14), 0x01u << 24 | 0x456u | 0x789u << 12);
  EXPECT_EQ(peek(0x3ad0), 4095u);
  EXPECT_EQ(peek(0x3ad4), 2047u);
  EXPECT_EQ(peek(0x3ae0), 222u);
  EXPECT_EQ(peek(0x3a00), 0x80000006u | 1u << 3);  // luma on, block off
  LumicIsp2DnrConfig_t back = {};
  EXPECT_EQ(LumicIsp2DnrGetConfig(h_, &back), RET_SUCCESS);
  // Equal byte for byte, so the getter returns the pregamma strength as given, 0x85, and not the
  // seven bits that were sent.
  EXPECT_EQ(memcmp(&back, &cfg, sizeof back), 0);

  // The luma curve: four bits of x at 31:28, y in 15:0.
  LumicIsp2DnrLumaCurve_t curve = {};
  // Only four bits of x are sent, so 17 arrives as 1.
  curve.lumaCurveX[0] = 17;
  curve.lumaCurveY[0] = 0xffff;
  curve.lumaCurveX[11] = 15;
  EXPECT_EQ(inTask([&] { return LumicIsp2DnrSetLumaCurve(h_, &curve); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3f00), 1u << 28 | 0xffffu);
  // One word for each point: point 11 lies at 0x3f00 + 4 * 11 = 0x3f2c.
  EXPECT_EQ(peek(0x3f2c), 15u << 28);
  // Switching the luma curve off re-sends the block; the curve registers stay.
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIsp2DnrLumaDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3a00), 0x80000006u);
  EXPECT_EQ(peek(0x3f00), 1u << 28 | 0xffffu);
  // 31 writes in all. The 24 are the sigma words: 60 entries, five to each pair of words. No curve
  // register is among them, so a curve write slipping into this path would raise the count.
  EXPECT_EQ(routingtest::writes(kIsp).size(), 1u + 24 + 2 + 1 + 1 + 1 + 1);  // and the update request
  EXPECT_EQ(inTask([&] { return LumicIsp2DnrEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3a00) & 1u, 1u);
  EXPECT_EQ(isp_drv_2dnr_priv_cmd(&h_->ic_dev, 0x0202, nullptr), -1);
}

// ---- RGB-IR ----

TEST_F(Driver, RgbirDefaultsAfterInit) {
  ASSERT_EQ(create(), RET_SUCCESS);
  for (uint32_t r : {0x4014u, 0x4018u, 0x401cu}) EXPECT_EQ(peek(r), 256u) << std::hex << r;
  // Both halves hold 4095, the largest 12-bit value.
  for (uint32_t r : {0x4020u, 0x4024u, 0x4028u, 0x402cu}) EXPECT_EQ(peek(r), 4095u << 16 | 4095u) << std::hex << r;
  // The matrix is packed two entries to a word, the even one in the upper half. The three values
  // of 256 therefore fall on entries 0, 5 and 10, the diagonal of three rows of four, and the rest
  // is zero.
  EXPECT_EQ(peek(0x4030), 256u << 16);
  EXPECT_EQ(peek(0x4034), 0u);
  EXPECT_EQ(peek(0x4038), 256u);
  EXPECT_EQ(peek(0x403c), 0u);
  EXPECT_EQ(peek(0x4040), 0u);
  EXPECT_EQ(peek(0x4044), 256u << 16);
  EXPECT_EQ(peek(0x4130), 1920u);
  EXPECT_EQ(peek(0x4134), 1080u);
  EXPECT_EQ(peek(0x4128), 0x070a0d10u);
  EXPECT_EQ(peek(0x4138), 0x002d0028u);
  // Bit 0, the block's enable, is clear after init; the other fields are already programmed and
  // reappear unchanged in the check after LumicIspRgbirSetBpt.
  EXPECT_EQ(peek(0x4000), 4u << 13 | 1u << 22 | 1u << 23);
  EXPECT_EQ(h_->ic_dev.rgbir.irThreshold, 4096u);
}

TEST_F(Driver, RgbirBoundsPackingsAndKeptBits) {
  ASSERT_EQ(create(), RET_SUCCESS);
  Traces t;
  // The first two gains sit at the limit of 1023 and only the third is one beyond, so the trace
  // must name gainB and not gainR.
  const LumicIspRgbirWbConfig_t wb = {1023, 1023, 1024};
  EXPECT_EQ(inTask([&] { return LumicIspRgbirWbSetWbCfg(h_, &wb); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("pWbCfg->gainB  out of range"));
  EXPECT_FALSE(t.has("gainR"));
  // Still the default: gainR was acceptable, but nothing is stored once any gain is refused.
  EXPECT_EQ(h_->ic_dev.rgbir.gainR, 256u);
  LumicIspRgbirDenoiseConfig_t dn = {};
  // The largest accepted sizes differ: 15 bits for the width and 14 for the height.
  dn.width = 32767;
  dn.height = 16383;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirDenoiseSetConfig(h_, &dn); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x4130), 0x7fffu);
  EXPECT_EQ(peek(0x4134), 0x3fffu);
  dn.height = 16384;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirDenoiseSetConfig(h_, &dn); }), RET_OUT_OF_RANGE);
  // Back in range, so that the negative width is the only reason left for the refusal.
  dn.height = 1;
  dn.width = -1;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirDenoiseSetConfig(h_, &dn); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("pRgbirCfg->width  out of range"));
  // 16 and 9 are both out of range, which lets the trace show which one is checked first; 5 and 3
  // are an accepted pair.
  const uint32_t bpt16 = 16, out9 = 9, bpt5 = 5, out3 = 3;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetBpt(h_, &bpt16, &out9); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("bpt out of range !"));
  EXPECT_FALSE(t.has("outBpt out of range"));  // refused before the output pattern is looked at
  EXPECT_EQ(LumicIspRgbirSetBpt(h_, &bpt5, nullptr), RET_NULL_POINTER);

  // The RCCC output survives a full reprogramming.
  EXPECT_EQ(inTask([&] { return LumicIspRgbirRcccEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetBpt(h_, &bpt5, &out3); }), RET_SUCCESS);
  // Bit 24 is the RCCC output set just before; pattern 5 lands at bit 3 and output pattern 3 at
  // bit 7, and the remaining terms are the defaults from init.
  EXPECT_EQ(peek(0x4000), 1u << 24 | 5u << 3 | 3u << 7 | 4u << 13 | 1u << 22 | 1u << 23);
  LumicIspRgbirConfig_t cfg = {0xffffff, 0x1000000, {}};
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetConfig(h_, &cfg); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("lThreshold  out of range"));
  // Repairs the one refused field, a threshold one past 24 bits, so the rest of the record can go
  // through.
  cfg.lThreshold = 0;
  cfg.ccMatrix[0] = -1;  // 11 bits reach the hardware
  cfg.ccMatrix[3] = 0x7ff;
  // Bits 11 to 15 of each half lie outside the 11-bit coefficients and must be kept; entry 0,
  // given as -1, then shows as 0x7ff in the upper half and entry 1 as zero in the lower.
  poke(0x4030, 0xf800f800);
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetConfig(h_, &cfg); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x4030), 0xf800f800u | 0x7ffu << 16);
  EXPECT_EQ(peek(0x4034), 0x7ffu);
  EXPECT_EQ(peek(0x4000) & 1u << 24, 1u << 24);

  // Segment widths keep their low byte: a high half cannot reach the neighbour field.
  LumicIspRgbirDesConfig_t des = {};
  // The largest 24-bit value; it must reach 0x4060 uncut.
  des.irPx1 = 0xffffff;
  for (uint32_t i = 0; i < 16; i++) {
    des.irPd[i] = 0x00ff0000u | (i + 1);  // high half 255: accepted
    des.lPd[i] = 0x10 + i;
    des.irPy[i] = 0x1000 + i;
  }
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetDesCfg(h_, &des); }), RET_SUCCESS);
  // Four widths to a word, the first in the lowest byte. Had the 255 in the upper half of each
  // entry not been cut off, it would have spilled into the bytes above.
  EXPECT_EQ(peek(0x40a0), 0x04030201u);
  EXPECT_EQ(peek(0x40ac), 0x000f0e0du);  // entries 12..14; entry 15 unused
  EXPECT_EQ(peek(0x40f0), 0x13121110u);
  EXPECT_EQ(peek(0x4060), 0xffffffu);
  EXPECT_EQ(peek(0x409c), 0x1007u);
  EXPECT_EQ(peek(0x40a4), 0x08070605u);
  // The halves of a width are checked separately, each against 255: 0x100 fails in the lower half,
  // and 0x1000000 has a clean lower half but an upper half of 0x100.
  des.lPd[3] = 0x100;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetDesCfg(h_, &des); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("(((pDesCfg->lPd[i] & 0xffffU)  out of range)"));
  des.lPd[3] = 0x1000000;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirSetDesCfg(h_, &des); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("(((pDesCfg->lPd[i] >> 16)  out of range)"));

  // IR raw output off restores the configured input mode in ISP_CTRL bits 1-3.
  h_->ic_dev.input.mode = 5;
  EXPECT_EQ(inTask([&] { return LumicIspRgbirIrRawOutEnable(h_); }), RET_SUCCESS);
  // Turning the raw output on sets bit 22 and forces mode 3 into bits 1 to 3; the stored mode 5 is
  // untouched, which is what lets the disable put it back.
  EXPECT_EQ(peek(0x400) & (1u << 22 | 7u << 1), 1u << 22 | 3u << 1);
  EXPECT_EQ(inTask([&] { return LumicIspRgbirIrRawOutDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x400) & (1u << 22 | 7u << 1), 5u << 1);

  Uninitialised u;
  // A marker value: a refused query must leave the caller's variable as it was.
  uint32_t on = 77;
  EXPECT_EQ(LumicIspRgbirIsEnabled(&u.ctx, &on), RET_WRONG_STATE);
  EXPECT_EQ(on, 77u);
  EXPECT_EQ(inTask([&] { return LumicIspRgbirEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(LumicIspRgbirIsEnabled(h_, &on), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(peek(0x4000) & 1u, 1u);
  EXPECT_EQ(inTask([&] { return LumicIspSetIrSel(h_, 2); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return LumicIspSetIrSel(h_, 1); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x18) & 1u << 29, 1u << 29);
  for (uint32_t cmd : {0x1c0cu, 0x1cffu}) EXPECT_EQ(isp_drv_rgbir_priv_cmd(&h_->ic_dev, cmd, nullptr), -1);
}

}  // namespace
