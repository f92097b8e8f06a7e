// The pipeline blocks on a driver of ISP 0: gamma, the two colour matrices, defect pixels and
// companding. Their refusals, bounds, packings and defaults; with the ISP running, what waits
// for frame end and which table the frame end programs.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <string>

#include "driver_fixture.h"
#include "isp_block.h"
#include "isp_drv_priv.h"

namespace isp_dpcc {
// Packs the t.bptNum entries as row << 16 | column in ascending order, so {2, 5} becomes 0x20005.
// The return value counts the words to send and *first is the index of the first of them: zero
// words at the front are cut down to one, so the result need not begin at words[0].
uint32_t packTable(LumicIspDpccBptDev_t &t, uint32_t (&words)[LUMIC_DPCC_BPT_MAX], uint32_t *first);
}

namespace {

using drvtest::Driver;
using drvtest::Uninitialised;
using drvtest::kIsp;
using haltest::inTask;
using routingtest::Traces;

using drvtest::peek;
using drvtest::poke;
using drvtest::table;
// Searches the register writes logged for the ISP, so the answer covers the time since the log was
// last cleared. Clear the log before the step under test, or an older write to the same offset
// counts as well.
bool wrote(uint32_t off) {
  for (const routingtest::Write &w : routingtest::writes(kIsp))
    if (w.offset == off) return true;
  return false;
}

// A missing binder or unit gives RET_WRONG_HANDLE, a complete context whose block was never
// initialised gives RET_WRONG_STATE, and a null output pointer is reported as RET_NULL_POINTER
// even on an uninitialised block. Initialising the cross-talk block without a binder is the
// exception and succeeds.
TEST(PipelineBlocks, RefusalsComeInEachBlocksOrder) {
  Uninitialised u;
  LumicDrvContext_t noBinder = {};
  LumicDrvContext_t noUnit = {};
  // Borrows a valid binder so that the call gets past the binder check and is refused for the
  // missing unit.
  noUnit.hBinder = u.ctx.hBinder;
  LumicIspRgbGammaCurve_t curve = {};
  LumicIspXTalkMatrix_t m = {};
  LumicIspCsmCoefficients_t coeff = {};
  // The table has room for 2048 positions, so it lives on the heap and not on the task's stack.
  // make_unique also zeroes it.
  auto bpt = std::make_unique<LumicIspDpccBpt_t>();
  LumicIspCmpdBls_t bls = {};
  uint32_t a = 0, b = 0;
  struct Case {
    const char *what;
    // The calls run while the array is being initialised, from top to bottom. The loop below
    // merely compares results, so a crash in one of them shows up before any case is named.
    RESULT got, want;
  } cases[] = {
      {"gamma init null", LumicIspRgbGammaInit(nullptr), RET_WRONG_HANDLE},
      {"gamma enable no binder", LumicIspRgbGammaEnable(&noBinder), RET_WRONG_HANDLE},
      {"gamma curve null", LumicIspRgbGammaSetCurve(&u.ctx, nullptr, nullptr), RET_WRONG_HANDLE},
      {"gamma table null", LumicIspRgbGammaSetCurve(&u.ctx, &curve, nullptr), RET_WRONG_HANDLE},
      {"gamma get null table", LumicIspRgbGammaGetConfig(&u.ctx, nullptr), RET_NULL_POINTER},
      {"ccm init no binder", LumicIspCcmInit(&noBinder), RET_SUCCESS},
      {"ccm release no binder", LumicIspCcmRelease(&noBinder), RET_WRONG_HANDLE},
      {"ccm enable no unit", LumicIspCcmEnable(&noUnit), RET_WRONG_HANDLE},
      {"ccm enable uninitialised", LumicIspCcmEnable(&u.ctx), RET_WRONG_STATE},
      {"ccm set uninitialised", LumicIspSetCrossTalkCoefficients(&u.ctx, &m), RET_WRONG_STATE},
      {"csm coeff no unit", LumicIspSetColorConversionCoefficients(&noUnit, &coeff), RET_WRONG_HANDLE},
      {"csm range uninitialised", LumicIspSetColorConversionRange(&u.ctx, 1, 1), RET_WRONG_STATE},
      {"csm get uninitialised", LumicIspGetColorConversionRange(&u.ctx, &a, &b), RET_WRONG_STATE},
      {"dpcc init no binder", LumicIspDpccInit(&noBinder), RET_WRONG_HANDLE},
      {"dpcc bpt no binder", LumicIspDpccConfigBpt(&noBinder, bpt.get()), RET_WRONG_HANDLE},
      {"cmpd init no binder", LumicIspCmpdInit(&noBinder), RET_WRONG_HANDLE},
      {"cmpd expand no unit", LumicIspCmpdExpandEnable(&noUnit), RET_WRONG_HANDLE},
      {"cmpd bls no unit", LumicIspCmpdBlsSetBlackLevel(&noUnit, &bls), RET_WRONG_HANDLE},
      {"cmpd activated null output", LumicIspCmpdExpandIsActivated(&u.ctx, nullptr), RET_NULL_POINTER},
      {"cmpd activated uninitialised", LumicIspCmpdExpandIsActivated(&u.ctx, &a), RET_WRONG_STATE},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Each block refuses the sub-commands it has no row for; a null device is refused too.
TEST(PipelineBlocks, LowerHalvesRefuseOtherSubCommands) {
  LumicIspDev_t dev = {};
  const struct {
    IspDrvGroupHandler_t handler;
    // The upper byte selects the block and the lower byte the sub-command: 0x2301 is sub-command 1
    // of group 0x2300.
    uint32_t unknown;
  } cases[] = {{isp_drv_gc_priv_cmd, 0x1102},  {isp_drv_gc_priv_cmd, 0x1106},  {isp_drv_ccm_priv_cmd, 0x2401},
               {isp_drv_csm_priv_cmd, 0x2301}, {isp_drv_dpcc_priv_cmd, 0x2902}, {isp_drv_cpd_priv_cmd, 0x0702}};
  for (const auto &c : cases) {
    Traces t;
    EXPECT_EQ(c.handler(&dev, c.unknown, nullptr), -1) << std::hex << c.unknown;
    EXPECT_TRUE(t.has("Command is wrong")) << std::hex << c.unknown;
    // The mask turns 0x2301 into 0x2300, a command the colour space block does accept with a
    // device, so here it is the null device that is refused.
    EXPECT_EQ(c.handler(nullptr, c.unknown & 0xff00, nullptr), -1);
  }
  EXPECT_EQ(isp_drv_gc_priv_cmd(&dev, 0x1105, nullptr), -1);  // a curve command needs its block
}

// ---- Defaults after the driver's initialisation ----

TEST_F(Driver, PipelineDefaultsAfterInit) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const LumicIspRgbGammaDev_t &g = h_->ic_dev.rgbgamma;
  // The OR is zero only if all three fields are zero, which checks them in one expectation.
  EXPECT_EQ(g.enable | g.rgbgamma_data_changed | g.data_sel, 0u);
  // The default segments go to the first staging block and to the applied block. The second
  // staging block stays zeroed, as checked after the loop.
  for (const LumicIspRgbGammaBlock_t *b : {&g.staging[0], &g.applied}) {
    EXPECT_EQ(b->ch[2].px[63], 6u);
    // Exponent 6 makes segments of 2^6 = 64, so the boundaries run 64, 128 and so on up to 63 x 64
    // = 4032 at index 62. The 64th segment ends at 4096 and has no stored boundary.
    EXPECT_EQ(b->ch[0].datax[0], 64u);
    EXPECT_EQ(b->ch[1].datax[62], 4032u);
    EXPECT_EQ(b->ch[1].curve[5], 0u);
  }
  EXPECT_EQ(g.staging[1].ch[0].px[0], 0u);
  EXPECT_FALSE(wrote(0x930));                          // gamma sends nothing at init
  EXPECT_EQ(h_->ic_dev.comp.blsEnable, 1u);             // companding programs its black levels
  EXPECT_EQ(peek(0x3200), 1u << 3);
  EXPECT_EQ(h_->ic_dev.comp.inBit, 0u);
  LumicIspRgbGammaTable_t out;
  // Filled with ones so that the zeros read below must have been written by the call.
  memset(&out, 0xff, sizeof out);
  EXPECT_EQ(LumicIspRgbGammaGetConfig(h_, &out), RET_SUCCESS);
  EXPECT_EQ(out.curve[0][0] | out.curve[2][63], 0u);  // zeros until a curve is programmed
}

// ---- RGB gamma ----

struct GammaCurve {
  LumicIspRgbGammaCurve_t curve = {};
  LumicIspRgbGammaTable_t out = {};
  // Gives every entry a value that tells its channel and index. With seed 1000 the outputs are
  // 1000 to 1063, 1100 to 1163 and 1200 to 1263, so a swapped channel or a shifted index shows.
  // The exponents stay within 0 to 7 and fit their 5-bit fields.
  explicit GammaCurve(uint32_t seed) {
    for (uint32_t c = 0; c < 3; c++) {
      for (uint32_t i = 0; i < 64; i++) {
        curve.ch[c].px[i] = (i + c) % 8;
        out.curve[c][i] = seed + 100 * c + i;
      }
      // There is one boundary fewer than there are segments: 63 against 64.
      for (uint32_t i = 0; i < 63; i++) curve.ch[c].datax[i] = seed + 7 * i + c;
    }
  }
};

TEST_F(Driver, GammaProgramsAtOnceWhileTheIspIsOff) {
  ASSERT_EQ(create(), RET_SUCCESS);
  GammaCurve a(1000);
  a.curve.ch[1].px[0] = 32;  // spills into the next field
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaSetCurve(h_, &a.curve, &a.out); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.rgbgamma.rgbgamma_data_changed, 0u);
  EXPECT_EQ(h_->ic_dev.rgbgamma.data_sel, 1u);  // the first block holds the newest
  // Six 5-bit exponents per word, the last word four.
  EXPECT_EQ(peek(0x900), 0u | 1u << 5 | 2u << 10 | 3u << 15 | 4u << 20 | 5u << 25);
  // 64 exponents fill ten words of six and leave four for the eleventh, at 0x900 + 4 x 10. Entries
  // 60 to 63 of channel 0 are 4, 5, 6 and 7.
  EXPECT_EQ(peek(0x928), 4u | 5u << 5 | 6u << 10 | 7u << 15);
  // The exponents are not masked when packed. The 32 in field 0 is bit 5, which is the lowest bit
  // of field 1.
  EXPECT_EQ(peek(0x940), (32u | 2u << 5 | 3u << 10 | 4u << 15 | 5u << 20 | 6u << 25));
  EXPECT_EQ(peek(0x940) & 0x3e0u, 3u << 5);  // 32 | 2 << 5 reads as 3 in field 1
  for (uint32_t c = 0; c < 3; c++) {
    // The channels lie 0x40 apart. Within a channel, 0x30 is the data port of the curve values and
    // 0x38 that of the boundaries; table() reads back what went through a port at a given index.
    const uint32_t b = 0x900 + 0x40 * c;
    EXPECT_EQ(table(b + 0x30, 0), 1000 + 100 * c);
    EXPECT_EQ(table(b + 0x30, 63), 1063 + 100 * c);
    // The last boundary is at index 62: 1000 + 434 + c, so 1436 for channel 2.
    EXPECT_EQ(table(b + 0x38, 62), 1000 + 7 * 62 + c);
  }
  LumicIspRgbGammaTable_t back = {};
  EXPECT_EQ(LumicIspRgbGammaGetConfig(h_, &back), RET_SUCCESS);
  EXPECT_EQ(memcmp(&back, &a.out, sizeof back), 0);
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x400) & 0x800u, 0x800u);
  EXPECT_EQ(h_->ic_dev.rgbgamma.enable, 1u);
  // The next curve goes to the second block.
  GammaCurve b(2000);
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaSetCurve(h_, &b.curve, &b.out); }), RET_SUCCESS);
  // data_sel names the staging block the next curve will go to: 0 after init, 1 after the first
  // curve and 0 again now. The two blocks alternate, so the previous curve is still intact in the
  // other one.
  EXPECT_EQ(h_->ic_dev.rgbgamma.data_sel, 0u);
  EXPECT_EQ(h_->ic_dev.rgbgamma.staging[1].ch[0].curve[0], 2000u);
  EXPECT_EQ(h_->ic_dev.rgbgamma.staging[0].ch[0].curve[0], 1000u);
  EXPECT_EQ(table(0x930, 0), 2000u);
}

TEST_F(Driver, GammaWhileStreamingProgramsTheNewestCurveAtFrameEnd) {
  // A fatal assertion inside stream() only leaves stream() itself. The macro makes it end the test
  // too, before later steps use a driver that is not streaming.
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  GammaCurve a(1000), b(3000);
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaSetCurve(h_, &a.curve, &a.out); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.rgbgamma.rgbgamma_data_changed, 1u);
  soc_isp_log_clear();
  // The second curve replaces the one still waiting, so the first never reaches the hardware.
  // Companding does the opposite and keeps the first.
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaSetCurve(h_, &b.curve, &b.out); }), RET_SUCCESS);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());  // nothing sent
  EXPECT_EQ(table(0x930, 0), 0u);
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x400) & 0x800u, 0u);
  // The enable waits on a flag of its own, apart from the one for the curve data. Both are pending
  // now and the same frame end has to serve both.
  EXPECT_EQ(h_->ic_dev.rgbgamma.changed, 1u);
  frame(ev_);
  EXPECT_EQ(table(0x930, 0), 3000u);
  // 0x9b8 is the boundary port of channel 2, 0x900 + 2 x 0x40 + 0x38, and its last entry is 3436.
  EXPECT_EQ(table(0x9b8, 62), 3000 + 7 * 62 + 2u);
  EXPECT_EQ(peek(0x400) & 0x800u, 0x800u);
  EXPECT_EQ(h_->ic_dev.rgbgamma.rgbgamma_data_changed, 0u);
  EXPECT_EQ(h_->ic_dev.rgbgamma.changed, 0u);
}

// ---- Colour matrices ----

TEST_F(Driver, CrossTalkMatrixProgramsItsValuesOrTheIdentity) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // The two out-of-range values sit at the ends of the matrix. The registers keep the low 12 bits,
  // so 0x1234 is programmed as 0x234.
  const LumicIspXTalkMatrix_t m = {{0xffff, 1, 2, 3, 4, 5, 6, 7, 0x1234}};
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspSetCrossTalkCoefficients(h_, &m); }), RET_SUCCESS);
  EXPECT_FALSE(wrote(0x5d0));  // stored, not sent while disabled
  EXPECT_EQ(inTask([&] { return LumicIspCcmEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x5d0), 0xfffu);  // -1 keeps 12 bits
  EXPECT_EQ(peek(0x5f0), 0x234u);
  // These are the two ends of a signed 12-bit range: 0xf800 is -2048 and becomes 0x800, while 2047
  // is 0x7ff.
  const LumicIspXTalkOffset_t off = {{0xf800, 2047, 5}};
  EXPECT_EQ(inTask([&] { return LumicIspSetCrossTalkOffset(h_, &off); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x648), 0x800u);
  EXPECT_EQ(peek(0x64c), 0x7ffu);
  soc_isp_log_clear();
  Traces t;
  // Repeating the stored offset succeeds but sends nothing. A caller cannot use a repeated call to
  // force the registers to be written again.
  EXPECT_EQ(inTask([&] { return LumicIspSetCrossTalkOffset(h_, &off); }), RET_SUCCESS);
  EXPECT_TRUE(t.has("Duplicate configuration with last time"));
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
  LumicIspXTalkMatrix_t back = {};
  EXPECT_EQ(LumicIspGetCrossTalkCoefficients(h_, &back), RET_SUCCESS);
  // The getter returns the values as they were given, 0xffff and 0x1234, and not the 12 bits the
  // registers hold.
  EXPECT_EQ(memcmp(&back, &m, sizeof back), 0);
  EXPECT_EQ(inTask([&] { return LumicIspCcmDisable(h_); }), RET_SUCCESS);
  // Disabling overwrites the matrix registers with a unit matrix in which 128 stands for one, and
  // clears the offsets. The caller's matrix has to be sent again on the next enable.
  const uint32_t identity[] = {128, 0, 0, 0, 128, 0, 0, 0, 128};
  for (uint32_t i = 0; i < 9; i++) EXPECT_EQ(peek(0x5d0 + 4 * i), identity[i]) << i;
  EXPECT_EQ(peek(0x648) | peek(0x64c) | peek(0x650), 0u);
}

TEST_F(Driver, ColourSpaceRangesAndCoefficients) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // A bit outside the range field, set beforehand to show that the range calls leave the rest of
  // the register alone. It is checked after the loop.
  poke(0x400, 0x10);
  struct Case {
    uint32_t luma, chroma;
    RESULT want;
    // Luma range 2 sets bit 13 and chroma range 2 sets bit 14. The cases share one driver, so a
    // refused case expects the bits the case before it left.
    uint32_t bits;  // 0x400 bits 14:13 afterwards
    const char *message;
    uint32_t lumaFull;  // a refused chroma range keeps the luma range given with it, unsent
  } cases[] = {
      {2, 2, RET_SUCCESS, 3u << 13, nullptr, 1},
      {1, 1, RET_SUCCESS, 0, nullptr, 0},
      {0, 1, RET_NOT_SUPPORT, 0, "luminance conversion range not supported (0)", 0},
      {2, 3, RET_NOT_SUPPORT, 0, "crominance conversion range not supported (3)", 1},
      {1, 2, RET_SUCCESS, 1u << 14, nullptr, 0},
  };
  for (const Case &c : cases) {
    Traces t;
    EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionRange(h_, c.luma, c.chroma); }), c.want) << c.luma;
    EXPECT_EQ(peek(0x400) & (3u << 13), c.bits) << c.luma << c.chroma;
    EXPECT_TRUE(!c.message || t.has(c.message)) << c.luma << c.chroma;
    EXPECT_EQ(h_->ic_dev.cc.lumaFullRange, c.lumaFull) << c.luma << c.chroma;
  }
  EXPECT_EQ(peek(0x400) & 0x10u, 0x10u);
  uint32_t y = 0, cr = 0;
  EXPECT_EQ(LumicIspGetColorConversionRange(h_, &y, &cr), RET_SUCCESS);
  // The getter gives back the 1 and 2 of the call, although the driver stores the luma range as a
  // 0 or 1 flag.
  EXPECT_EQ(y, 1u);
  EXPECT_EQ(cr, 2u);
  // Only a coefficient call writes the coefficients.
  soc_isp_log_clear();
  // Negative coefficients are programmed as 16-bit two's complement. The eighth, -47, lands at
  // 0x570 + 4 x 7 = 0x58c as 0x10000 - 47 = 0xffd1.
  const LumicIspCsmCoefficients_t k = {{0x21, 0x40, 0xd, -19, -37, 56, 56, -47, -9}};
  EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionCoefficients(h_, &k); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x570), 0x21u);
  EXPECT_EQ(peek(0x58c), 0xffd1u);
  EXPECT_EQ(h_->ic_dev.cc.coeff_update, 0u);
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionRange(h_, 2, 2); }), RET_SUCCESS);
  // The registers already hold the coefficients, so reading them back would prove nothing. The
  // cleared log shows that the range call left them out.
  EXPECT_FALSE(wrote(0x570));
}

TEST_F(Driver, ColourSpaceWhileStreamingWaitsForFrameEndAndKeepsAWaitingCoefficientUpdate) {
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  const LumicIspCsmCoefficients_t k = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
  EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionCoefficients(h_, &k); }), RET_SUCCESS);
  // Range and coefficients share cc.changed, while coeff_update records that coefficients are
  // waiting. The range call must leave coeff_update set, or the frame end would program the range
  // alone.
  EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionRange(h_, 2, 2); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.cc.changed, 1u);
  EXPECT_EQ(peek(0x400) & (3u << 13), 0u);
  EXPECT_EQ(peek(0x570), 0u);
  frame(ev_);
  EXPECT_EQ(peek(0x400) & (3u << 13), 3u << 13);
  EXPECT_EQ(peek(0x570), 1u);  // the range call did not drop the coefficients
  EXPECT_EQ(peek(0x590), 9u);
  EXPECT_EQ(h_->ic_dev.cc.changed, 0u);
  // A re-sent command finds the flag at 1 and programs at once.
  EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionRange(h_, 1, 1); }), RET_SUCCESS);
  // No frame runs between the range call and this one. Sending the block's command again while it
  // is pending therefore writes in the middle of a frame, so a setter should send it once.
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x2300, &h_->ic_dev.cc); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x400) & (3u << 13), 0u);
  EXPECT_EQ(h_->ic_dev.cc.changed, 0u);
}

// ---- Defect pixel cluster correction ----

TEST_F(Driver, DpccStaticConfigurationAndEnable) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicIspDpccStaticConfig_t cfg = {};
  // Mode 5 has bit 0 set, but that bit follows the block's enable: the register reads 4 while
  // disabled and 5 once enabled.
  cfg.mode = 5;
  cfg.methodsSet[1] = 0xffff;
  cfg.set[2][4] = 0x1234;
  cfg.rndOffs = 0xfff;
  EXPECT_EQ(inTask([&] { return LumicIspDpccSetStaticConfig(h_, &cfg); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2900), 4u);  // disabled: bit 0 replaced by the enable
  // The methods register keeps two 5-bit fields, at bits 0 and 8, so 0xffff becomes 0x1f1f.
  EXPECT_EQ(peek(0x2910), 0x1f1fu);
  EXPECT_EQ(peek(0x2950), 0x1234u);
  EXPECT_EQ(peek(0x2958), 0xfffu);
  EXPECT_EQ(inTask([&] { return LumicIspDpccEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2900), 5u);
  LumicIspDpccStaticConfig_t back = {};
  EXPECT_EQ(LumicIspDpccGetStaticConfig(h_, &back), RET_SUCCESS);
  // The stored configuration is returned unmasked, with mode 5 and methods 0xffff as given.
  EXPECT_EQ(memcmp(&back, &cfg, sizeof back), 0);
  EXPECT_EQ(LumicIspDpccSetStaticConfig(h_, nullptr), RET_INVALID_PARM);
}

TEST(PipelineBlocks, DpccTablePacking) {
  struct Case {
    const char *what;
    std::vector<std::pair<uint16_t, uint16_t>> rowCol;
    // The words expected from index first onwards. Origin entries sort to the front as zero words,
    // and one of them is kept because row 0, column 0 is a real position. Rows are cut to 12 bits
    // and columns to 13: 4097 and 0x2001 both become 1, giving 0x10001.
    std::vector<uint32_t> words;
  } cases[] = {
      {"raster order", {{2, 5}, {0, 0}, {1, 7}}, {0x0, 0x10007, 0x20005}},
      {"leading zeros reduced to one", {{0, 0}, {0, 0}, {3, 1}, {0, 0}}, {0x0, 0x30001}},
      {"all at the origin", {{0, 0}, {0, 0}, {0, 0}}, {0x0}},
      {"no zero word", {{1, 1}, {0, 2}}, {0x2, 0x10001}},
      {"widths: 12-bit rows, 13-bit columns", {{4097, 0x2001}}, {0x10001}},
      {"empty", {}, {}},
  };
  for (const Case &c : cases) {
    auto t = std::make_unique<LumicIspDpccBptDev_t>();
    t->bptNum = static_cast<uint16_t>(c.rowCol.size());
    for (size_t i = 0; i < c.rowCol.size(); i++) t->entry[i] = {c.rowCol[i].first, c.rowCol[i].second};
    // Left uninitialised, since only the n words from first onwards mean anything after the call.
    uint32_t words[LUMIC_DPCC_BPT_MAX];
    uint32_t first = 0;
    const uint32_t n = isp_dpcc::packTable(*t, words, &first);
    EXPECT_EQ(std::vector<uint32_t>(words + first, words + first + n), c.words) << c.what;
  }
}

TEST_F(Driver, DpccTableReachesItsPortAndTooLongATableIsRefused) {
  ASSERT_EQ(create(), RET_SUCCESS);
  auto bpt = std::make_unique<LumicIspDpccBpt_t>();
  bpt->bptNum = 3;
  const uint16_t rows[] = {2, 0, 1}, cols[] = {5, 0, 7};
  for (int i = 0; i < 3; i++) {
    // Rows travel in bptPosY and columns in bptPosX. Swapping them would still give a valid table,
    // but of the wrong pixels.
    bpt->bptPosY[i] = rows[i];
    bpt->bptPosX[i] = cols[i];
  }
  bpt->bptOutMode = 0xa;
  bpt->bptEnable = 1;
  // Presets bits 31 and 0, which the table's control does not own, to show that they survive the
  // update.
  poke(0x2968, 0x80000001);
  EXPECT_EQ(inTask([&] { return LumicIspDpccConfigBpt(h_, bpt.get()); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x296c), 3u);
  // The enable is bit 1 and the output mode starts at bit 8, so mode 0xa = 1010b sets bits 9 and
  // 11.
  EXPECT_EQ(peek(0x2968), 0x80000001u | 1u << 1 | 1u << 11 | 1u << 9);
  EXPECT_EQ(table(0x2974, 0), 0u);
  EXPECT_EQ(table(0x2974, 1), 0x10007u);
  EXPECT_EQ(table(0x2974, 2), 0x20005u);
  EXPECT_EQ(h_->ic_dev.dpcc_bpt.bptChanged, 0u);  // the ISP is off: written at once, nothing waits
  auto back = std::make_unique<LumicIspDpccBpt_t>();
  EXPECT_EQ(LumicIspDpccGetBptConfig(h_, back.get()), RET_SUCCESS);
  EXPECT_EQ(back->bptNum, 3u);
  // The getter returns the caller's order. Sorting affects the words sent to the port and not the
  // stored entries.
  EXPECT_EQ(back->bptPosY[0], 2u);
  EXPECT_EQ(back->bptPosX[2], 7u);
  EXPECT_EQ(back->bptEnable, 1u);

  // Empty: count 0, no table words, the control still programmed.
  bpt->bptNum = 0;
  bpt->bptEnable = 0;
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspDpccConfigBpt(h_, bpt.get()); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x296c), 0u);
  EXPECT_FALSE(wrote(0x2974));
  EXPECT_EQ(peek(0x2968) & 2u, 0u);

  // 2048 entries fit; one more is refused and nothing is stored.
  bpt->bptNum = LUMIC_DPCC_BPT_MAX;
  EXPECT_EQ(inTask([&] { return LumicIspDpccConfigBpt(h_, bpt.get()); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.dpcc_bpt.bptNum, LUMIC_DPCC_BPT_MAX);
  bpt->bptNum = LUMIC_DPCC_BPT_MAX + 1;
  // Changes an entry together with the bad count. The stored row must still be 2 afterwards, which
  // shows that the count is checked before anything is copied.
  bpt->bptPosY[0] = 9;
  Traces t;
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspDpccConfigBpt(h_, bpt.get()); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(t.has("bptNum 2049"));
  EXPECT_EQ(h_->ic_dev.dpcc_bpt.bptNum, LUMIC_DPCC_BPT_MAX);
  EXPECT_EQ(h_->ic_dev.dpcc_bpt.entry[0].row, 2u);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
}

TEST_F(Driver, DpccWhileStreamingLandsAtFrameEnd) {
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  LumicIspDpccStaticConfig_t cfg = {};
  cfg.mode = 5;
  EXPECT_EQ(inTask([&] { return LumicIspDpccSetStaticConfig(h_, &cfg); }), RET_SUCCESS);
  // The static configuration and the enable share cfgChanged, and the table waits on bptChanged.
  // One frame end has to land all three.
  EXPECT_EQ(inTask([&] { return LumicIspDpccEnable(h_); }), RET_SUCCESS);
  auto bpt = std::make_unique<LumicIspDpccBpt_t>();
  bpt->bptNum = 1;
  bpt->bptPosX[0] = 3;
  EXPECT_EQ(inTask([&] { return LumicIspDpccConfigBpt(h_, bpt.get()); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2900), 0u);
  EXPECT_EQ(peek(0x296c), 0u);
  EXPECT_EQ(h_->ic_dev.dpcc.cfgChanged, 1u);
  EXPECT_EQ(h_->ic_dev.dpcc_bpt.bptChanged, 1u);
  frame(ev_);
  EXPECT_EQ(peek(0x2900), 5u);
  EXPECT_EQ(peek(0x296c), 1u);
  EXPECT_EQ(table(0x2974, 0), 3u);
  EXPECT_EQ(h_->ic_dev.dpcc.cfgChanged | h_->ic_dev.dpcc_bpt.bptChanged, 0u);
}

// ---- Companding ----

LumicIspCmpdExpandConfig_t cmpdCurve(uint8_t px) {
  LumicIspCmpdExpandConfig_t c = {};
  // The argument is an exponent, so every segment is 2^px long. The largest curve value is 63000,
  // well below the 24-bit limit.
  for (uint32_t i = 0; i < 64; i++) {
    c.curvePx[i] = px;
    c.curveY[i] = 1000 * i;
  }
  return c;
}

TEST_F(Driver, CompandingBoundsAcceptAtTheLimitAndRefuseBeyond) {
  ASSERT_EQ(create(), RET_SUCCESS);
  struct Case {
    const char *what;
    uint32_t px5, y63;
    RESULT want;
    const char *message;
  } curves[] = {
      {"px 31", 31, 0, RET_SUCCESS, nullptr},
      {"px 32", 32, 0, RET_OUT_OF_RANGE, "curvePx out of range"},
      {"y 2^24-1", 0, 0xffffff, RET_SUCCESS, nullptr},
      {"y 2^24", 0, 0x1000000, RET_OUT_OF_RANGE, "curveY out of range"},
  };
  for (const Case &c : curves) {
    LumicIspCmpdExpandConfig_t cfg = cmpdCurve(1);
    cfg.curvePx[5] = static_cast<uint8_t>(c.px5);
    cfg.curveY[63] = c.y63;
    cfg.curveY[0] = 77;
    Traces t;
    // A copy of the whole block state, so that a refused call which stores even one field before
    // failing is caught.
    const LumicIspCmpdDev_t before = h_->ic_dev.comp;
    EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandSetConfig(h_, &cfg); }), c.want) << c.what;
    EXPECT_TRUE(!c.message || t.has(c.message)) << c.what;
    // An accepted curve does change the state, so the comparison applies to refusals alone.
    if (c.want == RET_SUCCESS) continue;
    EXPECT_EQ(memcmp(&before, &h_->ic_dev.comp, sizeof before), 0) << c.what;  // nothing stored
  }
  LumicIspCmpdExpandConfig_t back = {};
  EXPECT_EQ(LumicIspCmpdExpandGetConfig(h_, &back), RET_SUCCESS);
  // The configurations above leave curveHeader at 0, so the 12 comes from the driver and not from
  // the caller.
  EXPECT_EQ(back.curveHeader, 12u);
  // The value of the last accepted case, which the refused 2^24 after it did not replace.
  EXPECT_EQ(back.curveY[63], 0xffffffu);

  struct BlsCase {
    const char *what;
    uint32_t level;
    uint8_t inBit;
    RESULT want;
    // A bad inBit and a bad level return the same code. Only the inBit refusal carries this
    // message, which tells the two apart.
    bool message;
  } levels[] = {
      {"inBit 7", 0, 7, RET_OUT_OF_RANGE, true},       {"inBit 8", 0, 8, RET_SUCCESS, false},
      {"inBit 24", 0, 24, RET_SUCCESS, false},         {"inBit 25", 0, 25, RET_OUT_OF_RANGE, true},
      {"level 2^24-1", 0xffffff, 12, RET_SUCCESS, false}, {"level 2^24", 0x1000000, 12, RET_OUT_OF_RANGE, false},
  };
  for (const BlsCase &c : levels) {
    LumicIspCmpdBls_t b = {{c.level, 1, 2, 3}, c.inBit};
    Traces t;
    EXPECT_EQ(inTask([&] { return LumicIspCmpdBlsSetBlackLevel(h_, &b); }), c.want) << c.what;
    EXPECT_EQ(t.has("inBit out of range!"), c.message) << c.what;
  }
  // Black levels are written at once with the ISP off, and the refused level 2^24 leaves the
  // accepted 0xffffff in place.
  EXPECT_EQ(peek(0x3204), 0xffffffu);
  EXPECT_EQ(peek(0x3210), 3u);
  EXPECT_EQ(LumicIspCmpdBlsSetBlackLevel(h_, nullptr), RET_INVALID_PARM);
}

TEST_F(Driver, CompandingRunningSumAndControlBits) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicIspCmpdExpandConfig_t cfg = cmpdCurve(20);
  cfg.curvePx[63] = 3;
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandSetConfig(h_, &cfg); }), RET_SUCCESS);
  // Expansion off: the segment and curve registers stay untouched, bits 0 and 2 cleared.
  EXPECT_EQ(peek(0x3214), 0u);
  // Bit 3 is the black level enable and bit 8 is unrelated to expansion. Both must survive while
  // bits 0 and 2 are cleared, so 0x10d becomes 0x108.
  poke(0x3200, 0x8 | 0x4 | 0x1 | 0x100);
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x0700, nullptr); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3200), 0x108u);
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x3200), 0x109u);
  uint32_t on = 0;
  EXPECT_EQ(LumicIspCmpdExpandIsActivated(h_, &on), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  const uint32_t six20 = 20u | 20u << 5 | 20u << 10 | 20u << 15 | 20u << 20 | 20u << 25;
  EXPECT_EQ(peek(0x3214), six20);
  // The eleventh word holds entries 60 to 63, and the last of them is the 3 set above.
  EXPECT_EQ(peek(0x323c), 20u | 20u << 5 | 20u << 10 | 3u << 15);
  // Each entry is the sum of the segment lengths so far: 2^20 at index 0 and 15 x 2^20 at index
  // 14.
  EXPECT_EQ(table(0x3280, 0), 1u << 20);
  EXPECT_EQ(table(0x3280, 14), 15u << 20);
  EXPECT_EQ(table(0x3280, 15), 0xffffffu);  // 16 x 2^20 = 2^24, capped
  EXPECT_EQ(table(0x3280, 62), 0xffffffu);
  EXPECT_EQ(table(0x3270, 63), 63000u);
  EXPECT_EQ(h_->ic_dev.comp.comp_w_data_changed, 0u);
}

TEST_F(Driver, CompandingWhileStreamingKeepsTheFirstCurve) {
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.comp.comp_w_data_changed, 1u);
  // Lets the flag raised by the enable clear first, so that the 1 seen below can only come from
  // the first curve.
  frame(ev_);
  EXPECT_EQ(h_->ic_dev.comp.comp_w_data_changed, 0u);
  LumicIspCmpdExpandConfig_t first = cmpdCurve(2), second = cmpdCurve(4);
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandSetConfig(h_, &first); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.comp.comp_w_data_changed, 1u);
  EXPECT_EQ(peek(0x3214) & 0x1fu, 2u);       // the segment sizes are written at once
  EXPECT_EQ(table(0x3280, 0), 1u);           // the old curve: every size 0
  // The call still returns RET_SUCCESS, so a caller cannot tell from the result that its curve was
  // ignored. It has to be set again after the frame end.
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandSetConfig(h_, &second); }), RET_SUCCESS);  // dropped
  EXPECT_EQ(h_->ic_dev.comp.curvePx[0], 2u);
  frame(ev_);
  // Segments of 2^2 = 4 add up to 4 and then 8. The dropped curve would have given 16 and 32.
  EXPECT_EQ(table(0x3280, 0), 4u);
  EXPECT_EQ(table(0x3280, 1), 8u);
  EXPECT_EQ(h_->ic_dev.comp.comp_w_data_changed, 0u);
}

// ---- Every deferred block pending at one frame end ----

size_t firstWrite(const std::vector<routingtest::Write> &w, uint32_t off) {
  // An offset that was never written gives w.size(), which is greater than any real index.
  for (size_t i = 0; i < w.size(); i++)
    if (w[i].offset == off) return i;
  return w.size();
}

TEST_F(Driver, OneFrameEndProgramsEveryPendingBlockInTheShadowOrder) {
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  LumicIspCmpdExpandConfig_t curve = cmpdCurve(3);
  // The curve is set before the enable because both raise the same flag, and a curve that arrives
  // while another update waits may be dropped.
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandSetConfig(h_, &curve); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspCmpdExpandEnable(h_); }), RET_SUCCESS);
  const LumicIspCsmCoefficients_t k = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
  EXPECT_EQ(inTask([&] { return LumicIspSetColorConversionCoefficients(h_, &k); }), RET_SUCCESS);
  GammaCurve g(500);
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaSetCurve(h_, &g.curve, &g.out); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspRgbGammaEnable(h_); }), RET_SUCCESS);
  LumicIspLscSectorConfig_t sectors = {};
  sectors.xSize[0] = 77;
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &sectors); }), RET_SUCCESS);
  auto gains = std::make_unique<LumicIspLscTables_t>();
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeCorrection(h_, gains.get()); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspDgEnable(h_); }), RET_SUCCESS);
  LumicIspDpccStaticConfig_t cfg = {};
  cfg.outMode = 0x33;
  EXPECT_EQ(inTask([&] { return LumicIspDpccSetStaticConfig(h_, &cfg); }), RET_SUCCESS);
  auto bpt = std::make_unique<LumicIspDpccBpt_t>();
  bpt->bptNum = 2;
  EXPECT_EQ(inTask([&] { return LumicIspDpccConfigBpt(h_, bpt.get()); }), RET_SUCCESS);
  LumicIspDev_t &d = h_->ic_dev;
  // Pointers to the live flags, so the same list is read before the frame end, when all are 1, and
  // after it, when all are 0.
  const uint32_t *flags[] = {&d.comp.comp_w_data_changed, &d.cc.changed, &d.rgbgamma.rgbgamma_data_changed,
                             &d.rgbgamma.changed, &d.lsc.tbl_size_changed, &d.lsc.tbl_sel_changed,
                             &d.dgain.changed, &d.dpcc.cfgChanged, &d.dpcc_bpt.bptChanged};
  for (const uint32_t *f : flags) EXPECT_EQ(*f, 1u);
  EXPECT_EQ(peek(0x2904), 0u);

  // Clears the writes made by the setters, so that the first write found for each offset belongs
  // to this frame end.
  soc_isp_log_clear();
  Traces t;
  frame(ev_);
  const auto w = routingtest::writes(kIsp);
  const size_t comp = firstWrite(w, 0x327c), cc = firstWrite(w, 0x570), gamma = firstWrite(w, 0x92c),
               lscSectors = firstWrite(w, 0x2244), lscSelect = firstWrite(w, 0x2264), dpcc = firstWrite(w, 0x2904),
               bptAt = firstWrite(w, 0x296c);
  EXPECT_LT(comp, cc);
  EXPECT_LT(cc, gamma);
  EXPECT_LT(gamma, lscSectors);
  EXPECT_LT(lscSectors, lscSelect);
  EXPECT_LT(lscSelect, dpcc);
  EXPECT_LT(dpcc, bptAt);
  // The indexes rise along the chain, so a last one inside the log proves that the earlier
  // registers were written too.
  EXPECT_LT(bptAt, w.size());
  EXPECT_EQ(peek(0x400) & (1u << 11 | 1u << 19), 1u << 11 | 1u << 19);
  EXPECT_EQ(peek(0x2904), 0x33u);
  EXPECT_EQ(table(0x930, 0), 500u);
  EXPECT_EQ(peek(0x2244), 77u);
  EXPECT_EQ(peek(0x2264), 0u);  // the half the table went to
  for (const uint32_t *f : flags) EXPECT_EQ(*f, 0u);
  const std::string out = t.take();
  for (const char *m : {"comp.comp_w_data_changed 1", "pisp_dev->cc.changed 1",
                        "pisp_dev->rgbgamma.rgbgamma_data_changed 1", "ctx->ic_dev.lsc.tbl_size_changed 1",
                        "ctx->ic_dev.lsc.tbl_sel_changed 1", "ctx->ic_dev.dpcc_bpt.bptChanged 1"})
    EXPECT_NE(out.find(m), std::string::npos) << m;
}

// Tuning-module-style setters in one thread while the model runs frames in timed mode.
TEST_F(Driver, PipelineSettersWhileFramesRun) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_EQ(soc_isp_run(kIsp, 500), 0);
  // The task takes the handle by value and so does not reach into the fixture from the other
  // thread.
  LumicDrvHandle_t h = h_;
  std::thread tuning([h] {
    rtosRunAsTask([h] {
      auto bpt = std::make_unique<LumicIspDpccBpt_t>();
      for (uint32_t i = 0; i < 60; i++) {
        GammaCurve g(i);
        LumicIspRgbGammaSetCurve(h, &g.curve, &g.out);
        LumicIspSetColorConversionRange(h, 1 + (i & 1), 2);
        // The remainder keeps the exponent at 19 or less, below the limit of 31, so no curve is
        // refused for its range.
        LumicIspCmpdExpandConfig_t c = cmpdCurve(static_cast<uint8_t>(i % 20));
        LumicIspCmpdExpandSetConfig(h, &c);
        bpt->bptNum = static_cast<uint16_t>(i);
        // Entry i lies just beyond the count of this round and is picked up in the next. The last
        // round has 59 entries at columns 0 to 58, with a single one at the origin, so no entry is
        // folded away and the count register ends at 59.
        bpt->bptPosX[i] = static_cast<uint16_t>(i);
        LumicIspDpccConfigBpt(h, bpt.get());
        LumicIspEeConfig_t ee = {static_cast<uint8_t>(i), 1, 2, 3, 4, 5};
        LumicIspEeSetConfig(h, &ee);
        (i & 1) ? LumicIspDpccEnable(h) : LumicIspDpccDisable(h);
      }
    });
  });
  // The setters must have finished before the timed run is stopped, so that they overlap with
  // running frames and nothing new is set while the last values settle.
  tuning.join();
  ASSERT_EQ(soc_isp_run(kIsp, 0), 0);
  // The last pending settings land at a frame end. A frame end of the timed run may still be on
  // its way through the handler threads, so step until they have landed (a few frames at most).
  // The flags are read as the handler threads write them.
  using isp_block::get;
  // Checks the registers as well as the flags, so the wait ends only when the final values are in
  // the hardware. 59 is the seed of the last gamma curve.
  auto landed = [&] {
    return get(h_->ic_dev.rgbgamma.rgbgamma_data_changed) == 0 && get(h_->ic_dev.dpcc_bpt.bptChanged) == 0 &&
           table(0x930, 0) == 59u && peek(0x296c) == 59u;
  };
  // Gives up after eight frames without failing here. The expectations below then show which value
  // is missing.
  for (int k = 0; k < 8 && !landed(); k++) frame(ev_);
  EXPECT_EQ(get(h_->ic_dev.rgbgamma.rgbgamma_data_changed), 0u);
  EXPECT_EQ(get(h_->ic_dev.dpcc_bpt.bptChanged), 0u);
  EXPECT_EQ(table(0x930, 0), 59u);  // the newest curve
  EXPECT_EQ(peek(0x296c), 59u);
  // The last round, 59, is odd and so ended with the enable.
  EXPECT_EQ(peek(0x2900) & 1u, 1u);
}

}  // namespace
