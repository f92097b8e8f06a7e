// Wide dynamic range on a driver of ISP 0: refusals, the defaults after the driver's
// initialisation, the block geometry, the register and table packings, what waits for frame
// end with the ISP running, and setters racing model frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "driver_fixture.h"
#include "isp_drv_priv.h"
#include "isp_wdr5.h"

namespace {

using drvtest::Driver;
using drvtest::FailingCommand;
using drvtest::kIsp;
using drvtest::peek;
using drvtest::poke;
using drvtest::table;
using haltest::inTask;
using isp_wdr5::Packing;
using routingtest::Traces;
using Table = LumicIspWdr5Table_t;

size_t writesTo(uint32_t off) {
  const auto w = routingtest::writes(kIsp);
  return static_cast<size_t>(std::count_if(w.begin(), w.end(), [&](const routingtest::Write &x) { return x.offset == off; }));
}
size_t firstWrite(uint32_t off) {
  const auto w = routingtest::writes(kIsp);
  for (size_t i = 0; i < w.size(); i++)
    if (w[i].offset == off) return i;
  return w.size();
}

Table ramp(uint32_t base) {
  Table t;
  for (uint32_t i = 0; i < LUMIC_WDR5_POINTS; i++) t.v[i] = base + i;
  return t;
}

// ---- Refusals ----

TEST(Wdr, RefusalsAndRefusedSubCommands) {
  drvtest::Uninitialised u;
  LumicDrvContext_t noBinder = {};
  Table t = {};
  uint16_t v16 = 0;
  uint8_t level[4][17] = {};
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"init null", LumicIspWdr5Init(nullptr), RET_WRONG_HANDLE},
      {"release null", LumicIspWdr5Release(nullptr), RET_WRONG_HANDLE},
      {"release no binder (its disable)", LumicIspWdr5Release(&noBinder), RET_WRONG_HANDLE},
      {"enable no binder", LumicIspWdr5Enable(&noBinder), RET_WRONG_HANDLE},
      {"light no binder", LumicIspWdr5LightEnable(&noBinder), RET_WRONG_HANDLE},
      {"strength no binder", LumicIspWdr5SetStrengthConfig(&noBinder, 0), RET_WRONG_HANDLE},
      {"histogram no binder", LumicIspWdr5SetHistgram(&noBinder, &t), RET_WRONG_HANDLE},
      {"histogram null table", LumicIspWdr5SetHistgram(&u.ctx, nullptr), RET_NULL_POINTER},
      {"shift null first table", LumicIspWdr5SetShift(&u.ctx, nullptr, &t), RET_NULL_POINTER},
      {"sat null value table", LumicIspWdr5SetSat(&u.ctx, t.v, t.v, nullptr), RET_NULL_POINTER},
      {"gamma-up get null", LumicIspWdr5GetGammaUp(&u.ctx, nullptr), RET_NULL_POINTER},
      {"flat-level get no binder", LumicIspWdr5GetFlatLevel(&noBinder, level), RET_WRONG_HANDLE},
      {"flat-mode get null", LumicIspWdr5GetLocalFlatMode(&u.ctx, nullptr), RET_NULL_POINTER},
      {"fixed-weight get no binder", LumicIspWdr5GetGlobalFixedWeight(&noBinder, &v16), RET_WRONG_HANDLE},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  LumicIspDev_t dev = {};
  for (uint32_t cmd : {0x1f08u, 0x1f2du, 0x1f00u}) {
    Traces tr;
    EXPECT_EQ(isp_drv_wdr_priv_cmd(&dev, cmd, nullptr), -1) << std::hex << cmd;
    char want[64];
    snprintf(want, sizeof want, "isp_drv_wdr_priv_cmd: Command is wrong, 0x%04X", cmd);  // the board formatter's hex
    EXPECT_TRUE(tr.has(want)) << want;
  }
  EXPECT_EQ(isp_drv_wdr_priv_cmd(nullptr, 0x1f0a, nullptr), -1);
}

// ---- Defaults ----

TEST_F(Driver, WdrDefaultsAfterInit) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const LumicIspWdr5Dev_t &r = h_->ic_dev.wdr5;
  EXPECT_NE(h_->wdr5Ctx, nullptr);
  // No output-formatter window yet: no blocks, and no norm divides by a zero block size.
  EXPECT_EQ(r.blockWidth | r.blockHeight, 0u);
  EXPECT_EQ(r.blockAreaNorm | r.blockWidthNorm | r.blockHeightNorm, 0u);
  EXPECT_EQ(r.normConst, 1025u);
  EXPECT_EQ(r.ctrlValue, 64u);
  EXPECT_EQ(r.enable | r.resolutionConfigured | r.lightEnable, 0u);

  struct Point {
    const char *table;
    const Table &t;
    uint32_t i, want;
  } points[] = {
      {"x", r.histogram, 0, 0},          {"x", r.histogram, 8, 128},        {"x", r.histogram, 12, 256},
      {"x", r.histogram, 52, 262144},    {"x", r.histogram, 53, 327680},    {"x", r.histogram, 64, 1048575},
      {"shift", r.lutShift, 1, 4},       {"shift", r.lutShift, 9, 5},       {"shift", r.lutShift, 52, 15},
      {"shift", r.lutShift, 64, 16},     {"shift0", r.lutShift0, 20, 0},    {"shift0", r.lutShift0, 64, 6},
      {"entropy", r.entropy, 0, 0},      {"entropy", r.entropy, 54, 377},   {"entropy", r.entropy, 64, 0},
      {"log", r.logCurve, 4, 314573},    {"log", r.logCurve, 36, 734003},   {"log", r.logCurve, 20, 524288},
      {"log", r.logCurve, 52, 943718},   {"gamma-pre", r.gammaPre, 64, 1048575}, {"gamma-pre", r.gammaPre, 0, 0},
      {"gamma-down", r.gammaDown, 64, 1023}, {"gamma-down", r.gammaDown, 52, 256},
      {"distance", r.distanceWeight, 0, 64}, {"distance", r.distanceWeight, 52, 48},
      {"distance", r.distanceWeight, 64, 0}, {"difference", r.differenceWeight, 52, 30},
      {"weight-raw", r.weightRaw, 63, 0}, {"weight-raw", r.weightRaw, 64, 1023},
      {"max-gain", r.maxGain, 8, 16384}, {"max-gain", r.maxGain, 16, 0xffff}, {"max-gain", r.maxGain, 1, 2048}, {"min-gain", r.minGain, 12, 256},
      {"min-gain", r.minGain, 64, 0xffff}, {"degamma", r.degamma, 64, 0xffff}, {"degamma", r.degamma, 1, 0},
      // 70 % of the logarithmic curve and 30 % of the straight one.
      {"gamma-up", r.gammaUp, 64, 1048575}, {"gamma-up", r.gammaUp, 1, 146805},
  };
  for (const Point &p : points) EXPECT_EQ(p.t.v[p.i], p.want) << p.table << "[" << p.i << "]";
  EXPECT_EQ(r.flatFactor[7][0], 6u);
  EXPECT_EQ(r.flatFactor[0][8], 680u);
  for (const auto &row : r.flatFactor) {
    uint32_t sum = 0;
    for (uint32_t k = 0; k < 17; k++) {
      sum += row[k];
      EXPECT_EQ(row[k], row[16 - k]);
    }
    EXPECT_EQ(sum, 1024u);
  }
  const uint8_t level3[17] = {10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(memcmp(r.flatLevel[3], level3, 17), 0);
  EXPECT_EQ(r.flatLevel[0][2], 1u);
  EXPECT_EQ(r.flatLevel[0][3], 0u);
  EXPECT_EQ(r.satX[17], 256u);
  EXPECT_EQ(r.satShift[8], 3u);
  EXPECT_EQ(r.sat[17], 0u);

  // What Init programmed: every setting but the enable, the contrast and the light switch, the
  // tables through their ports at once (the ISP is off).
  struct Reg {
    uint32_t offset, value;
  } regs[] = {
      {0x6100, 0},
      {0x6110, 128u << 17 | 256u << 8},
      {0x610c, 6u << 15 | 5u << 10 | 5u << 5 | 16u},
      {0x612c, 128},
      {0x6130, 5u << 15 | 5u << 10},
      {0x6210, 38u | 75u << 8 | 15u << 16},
      {0x6214, 128u | 128u << 24},
      {0x6218, 64u << 1 | 512u << 9},
      {0x627c, 1},
      {0x6280, 8u << 1 | 127u << 6 | 127u << 13},
      {0x6288, 127u | 256u << 7},
      {0x628c, 127u << 7 | 127u << 21},
  };
  for (const Reg &g : regs) EXPECT_EQ(peek(g.offset), g.value) << std::hex << g.offset;
  EXPECT_EQ(table(0x6154, 0), 0u | (16u & 0x3ff) << 20);   // x0, low half of x1
  EXPECT_EQ(table(0x6154, 43), 1048575u);                  // x64 plain
  EXPECT_EQ(table(0x615c, 0), 4u << 20 | 4u << 15 | 4u << 10 | 4u << 5 | 4u);  // entry 0 is 0
  EXPECT_EQ(table(0x6164, 8), 6u);                         // lutShift0's plain tail
  EXPECT_EQ(table(0x61a4, 32), 0xffffu);                   // maxGain's tail
  EXPECT_EQ(table(0x61c4, 5), 192u << 18 | 224u << 9 | 256u);
  EXPECT_EQ(table(0x61cc, 2), 5u << 28 | 5u << 24);
}

// Init sends its commands in ascending order; the first failure ends it with its result and
// keeps the context, which a later release frees.
TEST_F(Driver, WdrInitStopsAtItsFirstFailingCommand) {
  ASSERT_EQ(create(), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspWdr5Release(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->wdr5Ctx, nullptr);
  {
    FailingCommand fail(h_, 0x1f20);
    soc_isp_log_clear();
    EXPECT_EQ(inTask([&] { return LumicIspWdr5Init(h_); }), RET_FAILURE);
  }
  EXPECT_NE(h_->wdr5Ctx, nullptr);
  EXPECT_EQ(writesTo(0x6184), 22u);  // 0x1f1d went
  EXPECT_EQ(writesTo(0x6194), 0u);   // 0x1f21 did not
  // A release whose disable fails keeps the context; the next one frees it (the heap check of
  // the tear-down holds).
  {
    FailingCommand fail(h_, 0x1f09);
    Traces t;
    EXPECT_EQ(inTask([&] { return LumicIspWdr5Release(h_); }), RET_FAILURE);
    EXPECT_TRUE(t.has("LumicIspWdr5Release: LumicIspWdr5Disable failed(1)"));
  }
  EXPECT_NE(h_->wdr5Ctx, nullptr);
  EXPECT_EQ(inTask([&] { return LumicIspWdr5Release(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->wdr5Ctx, nullptr);
  EXPECT_EQ(inTask([&] { return LumicIspWdr5Init(h_); }), RET_SUCCESS);  // for the driver's own release
}

// ---- Geometry ----

TEST_F(Driver, WdrGeometryFollowsTheAcquisitionSizeAtEveryEnable) {
  ASSERT_EQ(create(), RET_SUCCESS);
  struct Case {
    uint16_t w, h;
    RESULT want;
    uint16_t bw, bh, wMask, hMask;
  } cases[] = {
      {1920, 1080, RET_SUCCESS, 120, 67, 0, 0x00ff},
      {1928, 1088, RET_SUCCESS, 120, 68, 0x00ff, 0},
      {16, 31, RET_SUCCESS, 1, 1, 0, 0x7fff},
      {15, 1080, RET_OUT_OF_RANGE, 0, 0, 0, 0},  // no 16 x 16 block
      {1920, 15, RET_OUT_OF_RANGE, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(h_, 0, 0, c.w, c.h); }), RET_SUCCESS);
    const LumicIspWdr5Dev_t before = h_->ic_dev.wdr5;
    soc_isp_log_clear();
    EXPECT_EQ(inTask([&] { return LumicIspWdr5Enable(h_); }), c.want);
    const LumicIspWdr5Dev_t &r = h_->ic_dev.wdr5;
    if (c.want != RET_SUCCESS) {
      EXPECT_EQ(memcmp(&before, &r, sizeof r), 0);
      EXPECT_TRUE(routingtest::writes(kIsp).empty());
      continue;
    }
    EXPECT_EQ(r.blockWidth, c.bw);
    EXPECT_EQ(r.blockHeight, c.bh);
    EXPECT_EQ(r.widthRemainderMask, c.wMask);
    EXPECT_EQ(r.heightRemainderMask, c.hMask);
    EXPECT_EQ(r.resolutionConfigured, 1u);
    const uint32_t heightNorm = static_cast<uint32_t>(1048576.0f / (static_cast<float>(c.bh) * 1.5f));
    EXPECT_EQ(r.blockHeightNorm, heightNorm);
    EXPECT_EQ(peek(0x6104), uint32_t{c.bh} << 10 | c.bw);
    EXPECT_EQ(peek(0x611c), heightNorm & 0xfffff);
    EXPECT_EQ(peek(0x6108), (1048576u / (uint32_t{c.bw} * c.bh)) & 0xfffff);
    EXPECT_EQ(peek(0x6124), 1025u);
    EXPECT_EQ(peek(0x6128), uint32_t{c.hMask} << 16 | c.wMask);
    EXPECT_EQ(peek(0x6100), 64u << 1 | 1u);
    EXPECT_EQ(firstWrite(0x6104), 0u);  // the geometry first, the enable bit last
    // A disable marks the geometry unconfigured, so the next enable reads the size again.
    EXPECT_EQ(inTask([&] { return LumicIspWdr5Disable(h_); }), RET_SUCCESS);
    EXPECT_EQ(r.resolutionConfigured, 0u);
    EXPECT_EQ(peek(0x6100), 64u << 1);
  }
  // Whatever the size registers hold, the remainders stay below a block.
  poke(0x410, 0xfffffff3);
  poke(0x414, 0x00100005);
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x1f09, &h_->ic_dev.wdr5); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x6128), 0x1fu << 16 | 0x7u);
}

// ---- Packings ----

TEST(Wdr, TablePackings) {
  uint32_t v[272];
  for (uint32_t i = 0; i < 272; i++) v[i] = i + 1;
  struct Case {
    Packing p;
    uint32_t count, words;
    std::vector<std::pair<uint32_t, uint32_t>> at;  // word, value
  } cases[] = {
      {Packing::A, 65, 44, {{0, 1u | 2u << 20}, {1, 0u << 20 | 3u}, {43, 65}, {42, 64}}},
      {Packing::B, 65, 22, {{0, 1u << 20 | 2u << 10 | 3u}, {21, 64u << 20 | 65u << 10}}},
      {Packing::B, 272, 91, {{90, 271u << 20 | 272u << 10}}},
      {Packing::B, 18, 6, {{5, 16u << 20 | 17u << 10 | 18u}}},
      {Packing::C, 65, 22, {{0, 1u << 18 | 2u << 9 | 3u}, {21, 64u << 18 | 65u << 9}}},
      {Packing::D, 65, 33, {{0, 1u | 2u << 16}, {32, 65}}},
      {Packing::E, 65, 11, {{0, 1u << 25 | 2u << 20 | 3u << 15 | 4u << 10 | 5u << 5 | 6u},
                            {10, 61u << 25 | 62u << 20 | 63u << 15 | 64u << 10 | 65u << 5}}},
      {Packing::F, 68, 9, {{0, 0x12345678}, {8, 65u << 28 | 66u << 24 | 67u << 20 | 68u << 16}}},
      {Packing::F, 18, 3, {{2, 17u << 28 | 18u << 24}}},
      {Packing::FPlain, 65, 9, {{8, 65}}},
      {Packing::G, 65, 17, {{0, 1u << 21 | 2u << 14 | 3u << 7 | 4u}, {16, 65}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p) * 1000 + c.count);
    uint32_t words[96] = {};
    EXPECT_EQ(isp_wdr5::pack(v, c.count, c.p, words), c.words);
    for (const auto &[w, value] : c.at) EXPECT_EQ(words[w], value) << "word " << w;
  }
  // Packing A splits the middle value of three across its two words, and only that one is cut.
  uint32_t wide[65] = {0xfffff, 0xabcde, 0x12345};
  uint32_t words[96];
  isp_wdr5::pack(wide, 65, Packing::A, words);
  EXPECT_EQ(words[0], 0xfffffu | (0xabcdeu & 0x3ff) << 20);
  EXPECT_EQ(words[1], (0xabcdeu >> 10) << 20 | 0x12345u);
  uint8_t bytes[68] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(isp_wdr5::pack(bytes, 68, Packing::F, words), 9u);
  EXPECT_EQ(words[0], 0x12345678u);
}

// Each setter's fields in their registers, cut to their widths, the kept bits kept.
TEST_F(Driver, WdrRegisterPackings) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicDrvHandle_t h = h_;
  struct Case {
    const char *what;
    RESULT (*set)(LumicDrvHandle_t);
    uint32_t offset, before, after;
  } cases[] = {
      {"strength", [](LumicDrvHandle_t x) { return LumicIspWdr5SetStrengthConfig(x, 0x01ff'a5'7fu); }, 0x6110,
       0xffffffff, 0xfe000000u | 0x7fu << 17 | 0x1ffu << 8 | 0xa5u},
      {"contrast -1 in 11 bits", [](LumicDrvHandle_t x) { return LumicIspWdr5SetContrast(x, -1); }, 0x6114, 0xfffff800,
       0xffffffff},
      {"contrast keeps the bayer ratio", [](LumicDrvHandle_t x) { return LumicIspWdr5SetContrast(x, 5); }, 0x6114,
       0x000ff800, 0x000ff805},
      {"bayer ratio 9 bits", [](LumicDrvHandle_t x) { return LumicIspWdr5SetBayerRatio(x, 0xffff); }, 0x6114, 0,
       0x1ffu << 11},
      {"entropy slope and base", [](LumicDrvHandle_t x) { return LumicIspWdr5SetEntropySlope(x, 0x3ff, 0x401); },
       0x6118, 0xfff00000, 0xfff00000u | 1u << 10 | 0x3ffu},
      {"local flat mode bit 0", [](LumicDrvHandle_t x) { return LumicIspWdr5SetLocalFlatMode(x, 3); }, 0x6130, 0,
       1u << 19},
      {"local flat level 4 bits", [](LumicDrvHandle_t x) { return LumicIspWdr5SetLocalFlatLevel(x, 0x1f); }, 0x6130,
       0xffffffff, 0xffffffff},
      {"global flat level", [](LumicDrvHandle_t x) { return LumicIspWdr5SetGlobalFlatLevel(x, 9); }, 0x6130, 0,
       9u << 10},
      {"global fixed weight 10 bits", [](LumicDrvHandle_t x) { return LumicIspWdr5SetGlobalFixedWeight(x, 0x7ff); },
       0x6130, 0xfffffc00, 0xffffffff},
      {"luma coefficients", [](LumicDrvHandle_t x) { return LumicIspWdr5SetLumaConfig(x, 0x44030201, 0x00070605); },
       0x6210, 0xff000000, 0xff030201},
      {"colour weights and lightness", [](LumicDrvHandle_t x) { return LumicIspWdr5SetLumaConfig(x, 0x44030201, 0x00070605); },
       0x6214, 0xffffffff, 0x07060544},
      {"light enable", [](LumicDrvHandle_t x) { return LumicIspWdr5LightEnable(x); }, 0x6218, 0xfffffffe, 0xffffffff},
      {"light saturation", [](LumicDrvHandle_t x) { return LumicIspWdr5SetLightSat(x, 0xff, 0xffffffff); }, 0x6218,
       0xff000001, 0xffffffff},
      {"highlight", [](LumicDrvHandle_t x) { return LumicIspWdr5SetHlc(x, 0xff, 0xfffff, 0xab); }, 0x627c, 0,
       0x1fu | 0x7ffffu << 5 | 0xabu << 24},
      {"damping word 0", [](LumicDrvHandle_t x) { return LumicIspWdr5SetDampConfig(x, 0xffffffff, 0, 0, 0, 0); },
       0x6280, 0xfff00000, 0xffffffff},
      {"damping slope to bit 22, 26:23 cleared",
       [](LumicDrvHandle_t x) { return LumicIspWdr5SetDampConfig(x, 0, 0, 0, 0xffff0081, 0); }, 0x6288, 0xffffffff,
       0xf8000000u | 0xffffu << 7 | 0x01},
      {"damping limits", [](LumicDrvHandle_t x) { return LumicIspWdr5SetDampConfig(x, 0, 0x7f, 0xfffff, 0, 0x04030201); },
       0x628c, 0xf0000000, 0xf0000000u | 1u | 2u << 7 | 3u << 14 | 4u << 21},
  };
  for (const Case &c : cases) {
    poke(c.offset, c.before);
    EXPECT_EQ(inTask([&] { return c.set(h); }), RET_SUCCESS) << c.what;
    EXPECT_EQ(peek(c.offset), c.after) << c.what << std::hex << " 0x" << peek(c.offset);
  }
  EXPECT_EQ(peek(0x6284), 0x7fu | 0xfffffu << 7);
  LumicIspWdr5Damp_t d = {};
  EXPECT_EQ(LumicIspWdr5GetDampConfig(h_, &d), RET_SUCCESS);
  EXPECT_EQ(d.dampCoefIncLimit, 0x7fu);
  EXPECT_EQ(d.dampCurveMax, 4u);
  uint8_t luma[7] = {};
  EXPECT_EQ(LumicIspWdr5GetLumaConfig(h_, luma), RET_SUCCESS);
  const uint8_t lumaWant[7] = {1, 2, 3, 0x44, 5, 6, 7};
  EXPECT_EQ(memcmp(luma, lumaWant, 7), 0);
  uint16_t mode = 0, level = 0;
  EXPECT_EQ(LumicIspWdr5GetLocalFlatMode(h_, &mode), RET_SUCCESS);
  EXPECT_EQ(LumicIspWdr5GetLocalFlatLevel(h_, &level), RET_SUCCESS);
  EXPECT_EQ(mode, 3u);
  EXPECT_EQ(level, 0x1fu);
  LumicIspWdr5Strength_t s = {};
  EXPECT_EQ(LumicIspWdr5GetStrengthConfig(h_, &s), RET_SUCCESS);
  EXPECT_EQ(s.strength, 0x7fu);
  EXPECT_EQ(s.highStrength, 0xa5u);
  EXPECT_EQ(s.lowStrength, 0x01ffu);
}

// Six colours of four registers: t0..t3 cut to 20 bits, t4 and t5 carried across two registers
// in bits 29:20, bits 31:30 kept.
TEST_F(Driver, WdrHaloThresholds) {
  ASSERT_EQ(create(), RET_SUCCESS);
  uint32_t thr[36];
  for (uint32_t i = 0; i < 36; i++) thr[i] = 0x100000u * (i % 3) + i;  // some above 20 bits
  thr[4] = 0xabcde;
  thr[5] = 0x12345;
  for (uint32_t r = 0; r < 24; r++) poke(0x621c + 4 * r, 0xc0000000);
  EXPECT_EQ(inTask([&] { return LumicIspWdr5SetHaloColorThr(h_, thr); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x621c), 0xc0000000u | 0u | (0xabcdeu & 0x3ff) << 20);
  EXPECT_EQ(peek(0x6220), 0xc0000000u | 1u | (0xabcdeu >> 10) << 20);
  EXPECT_EQ(peek(0x6224), 0xc0000000u | 2u | (0x12345u & 0x3ff) << 20);  // 0x200002 cut to 20 bits
  EXPECT_EQ(peek(0x6228), 0xc0000000u | 3u | (0x12345u >> 10) << 20);
  for (uint32_t c = 1; c < 6; c++) {  // yellow .. magenta
    const uint32_t base = 0x621c + 16 * c, t4 = thr[6 * c + 4], t5 = thr[6 * c + 5];
    EXPECT_EQ(peek(base + 8), 0xc0000000u | (thr[6 * c + 2] & 0xfffff) | (t5 & 0x3ff) << 20) << c;
    EXPECT_EQ(peek(base + 4), 0xc0000000u | (thr[6 * c + 1] & 0xfffff) | (t4 >> 10 & 0x3ff) << 20) << c;
  }
  uint32_t back[36] = {};
  EXPECT_EQ(LumicIspWdr5GetHaloColorThr(h_, back), RET_SUCCESS);
  EXPECT_EQ(memcmp(back, thr, sizeof thr), 0);
}

// ---- Deferral on the model ----

TEST_F(Driver, WdrTablesWithTheIspStoppedWriteAtOnce) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const Table a = ramp(100);
  struct Case {
    const char *what;
    RESULT (*set)(LumicDrvHandle_t, const Table *);
    uint32_t data, word0;
  } cases[] = {
      {"histogram", LumicIspWdr5SetHistgram, 0x6154, 100u | 101u << 20},
      {"gamma pre", LumicIspWdr5SetGammaPre, 0x616c, 100u | 101u << 20},
      {"gamma up", LumicIspWdr5SetGammaUp, 0x6174, 100u | 101u << 20},
      {"gamma down", LumicIspWdr5SetGammaDown, 0x617c, 100u << 20 | 101u << 10 | 102u},
      {"entropy", LumicIspWdr5SetEntropy, 0x6184, 100u << 18 | 101u << 9 | 102u},
      {"distance", LumicIspWdr5SetDistance, 0x618c, 100u << 21 | 101u << 14 | 102u << 7 | 103u},
      {"difference", LumicIspWdr5SetDifference, 0x6194, 100u << 21 | 101u << 14 | 102u << 7 | 103u},
      {"weight raw", LumicIspWdr5SetWeightRaw, 0x619c, 100u << 20 | 101u << 10 | 102u},
      {"max gain", LumicIspWdr5SetMaxGain, 0x61a4, 100u | 101u << 16},
      {"min gain", LumicIspWdr5SetMinGain, 0x61ac, 100u | 101u << 16},
      {"degamma", LumicIspWdr5SetDeGamma, 0x61dc, 100u | 101u << 16},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(inTask([&] { return c.set(h_, &a); }), RET_SUCCESS) << c.what;
    EXPECT_EQ(table(c.data, 0), c.word0) << c.what;
  }
  Table back = {};
  EXPECT_EQ(LumicIspWdr5GetDeGamma(h_, &back), RET_SUCCESS);
  EXPECT_EQ(back.v[64], 164u);
  for (isp_wdr5::Wdr5Flag f : isp_wdr5::kPendingFlags) EXPECT_EQ(h_->ic_dev.wdr5.*f, 0u);
}

TEST_F(Driver, WdrWhileStreamingKeepsTheFirstTableUntilFrameEnd) {
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  LumicIspWdr5Dev_t &r = h_->ic_dev.wdr5;
  const Table first = ramp(1000), second = ramp(2000);
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspWdr5SetHistgram(h_, &first); }), RET_SUCCESS);
  EXPECT_EQ(r.wdr5_histogram_w_data_changed, 1u);
  EXPECT_EQ(writesTo(0x6154), 0u);
  EXPECT_EQ(inTask([&] { return LumicIspWdr5SetHistgram(h_, &second); }), RET_SUCCESS);  // dropped
  EXPECT_EQ(r.histogram.v[0], 1000u);
  // The saturation x and value tables go at once; the shift table waits, and a second one is
  // dropped while it does.
  uint32_t x[18], shift[18], sat[18], shift2[18];
  for (uint32_t i = 0; i < 18; i++) x[i] = i, shift[i] = 1, sat[i] = 500 + i, shift2[i] = 2;
  EXPECT_EQ(inTask([&] { return LumicIspWdr5SetSat(h_, x, shift, sat); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspWdr5SetSat(h_, x, shift2, sat); }), RET_SUCCESS);
  EXPECT_EQ(r.satShift[0], 1u);
  EXPECT_EQ(table(0x61d4, 0), 500u << 20 | 501u << 10 | 502u);
  EXPECT_EQ(table(0x61cc, 0), 0x00011122u);  // the default shift table still
  // Each shift table by its own flag.
  const Table s = ramp(0), s0 = ramp(3);
  EXPECT_EQ(inTask([&] { return LumicIspWdr5SetShift(h_, &s, &s0); }), RET_SUCCESS);
  EXPECT_EQ(r.wdr5_lut_shift_w_data_changed + r.wdr5_lut_shift0_w_data_changed, 2u);
  // The geometry and switches do not wait.
  EXPECT_EQ(inTask([&] { return LumicIspWdr5LightEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x6218) & 1u, 1u);

  frame(ev_);
  EXPECT_EQ(table(0x6154, 0), 1000u | 1001u << 20);
  EXPECT_EQ(table(0x6154, 43), 1064u);
  EXPECT_EQ(table(0x61cc, 0), 0x11111111u);
  EXPECT_EQ(table(0x6164, 8), 67u);
  EXPECT_EQ(r.wdr5_histogram_w_data_changed | r.wdr5_sat_shift_w_data_changed | r.wdr5_lut_shift_w_data_changed |
                r.wdr5_lut_shift0_w_data_changed,
            0u);
  // The lower half alone: the first command marks, a second one (as the frame end sends it) writes.
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x1f15, &r); }), RET_SUCCESS);
  EXPECT_EQ(r.wdr5_histogram_w_data_changed, 1u);
  EXPECT_EQ(writesTo(0x6154), 0u);
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x1f15, &r); }), RET_SUCCESS);
  EXPECT_EQ(writesTo(0x6154), 44u);
  EXPECT_EQ(r.wdr5_histogram_w_data_changed, 0u);
}

// ---- Every WDR table pending at one frame end, one re-send failing ----

TEST_F(Driver, OneFrameEndWritesEveryPendingWdrTableInOrderAndGoesOnPastAFailure) {
  Traces tr;  // before any handler thread runs: the trace level is global
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  const Table t = ramp(7);
  uint32_t factor[16][17] = {}, sat[18] = {};
  uint8_t level[4][17] = {};
  factor[0][0] = 9;
  level[0][0] = 3;
  ASSERT_EQ(inTask([&] {
              RESULT rc = LumicIspWdr5SetHistgram(h_, &t);
              rc |= LumicIspWdr5SetShift(h_, &t, &t);
              rc |= LumicIspWdr5SetGammaPre(h_, &t);
              rc |= LumicIspWdr5SetGammaDown(h_, &t);
              rc |= LumicIspWdr5SetEntropy(h_, &t);
              rc |= LumicIspWdr5SetDistance(h_, &t);
              rc |= LumicIspWdr5SetDifference(h_, &t);
              rc |= LumicIspWdr5SetFlatFactor(h_, factor);
              rc |= LumicIspWdr5SetFlatLevel(h_, level);
              return rc | LumicIspWdr5SetSat(h_, sat, sat, sat);
            }),
            RET_SUCCESS);
  // A block of another kind pending too.
  ASSERT_EQ(inTask([&] { return LumicIspCmpdExpandEnable(h_); }), RET_SUCCESS);
  ASSERT_EQ(h_->ic_dev.comp.comp_w_data_changed, 1u);
  LumicIspWdr5Dev_t &r = h_->ic_dev.wdr5;
  for (isp_wdr5::Wdr5Flag f : isp_wdr5::kPendingFlags) ASSERT_EQ(r.*f, 1u);

  {
    FailingCommand fail(h_, 0x1f16);  // the pre-gamma re-send
    soc_isp_log_clear();
    tr.take();
    frame(ev_);
    const std::string out = tr.take();
    EXPECT_NE(out.find("wdr5_gammapre_w_data_changed 1"), std::string::npos);
    EXPECT_NE(out.find("updateShadows: (lumic ioctl failed!)"), std::string::npos);
  }
  // Companding first, then the WDR tables in the shadow order, the failed one left out.
  const uint32_t order[] = {0x327c, 0x6150, 0x6158, 0x6178, 0x6180, 0x6160, 0x6188, 0x6190, 0x61b0, 0x61b8, 0x61c8};
  const size_t end = routingtest::writes(kIsp).size();
  for (size_t k = 0; k < std::size(order); k++) {
    EXPECT_LT(firstWrite(order[k]), end) << std::hex << order[k];
    if (k > 0) {
      EXPECT_LT(firstWrite(order[k - 1]), firstWrite(order[k])) << std::hex << order[k];
    }
  }
  EXPECT_EQ(writesTo(0x616c), 0u);
  for (isp_wdr5::Wdr5Flag f : isp_wdr5::kPendingFlags)
    EXPECT_EQ(r.*f, f == &LumicIspWdr5Dev_t::wdr5_gammapre_w_data_changed ? 1u : 0u);
  EXPECT_EQ(h_->ic_dev.comp.comp_w_data_changed, 0u);
  // The failed table is still pending: the next frame end writes it.
  soc_isp_log_clear();
  frame(ev_);
  EXPECT_EQ(writesTo(0x616c), 44u);
  EXPECT_EQ(r.wdr5_gammapre_w_data_changed, 0u);
  EXPECT_EQ(inTask([&] { return LumicDriverStop(h_); }), RET_SUCCESS);  // no handler traces past the capture
}

// All twenty rows of the shadow update pending at one frame end, one re-send refused at the
// binder: it is traced and stays pending, every other row runs in the shadow order and clears
// its flag, and the next frame end writes the refused one.
TEST_F(Driver, EveryShadowRowAtOneFrameEndAndARefusedResend) {
  Traces t;  // before any handler thread runs: the trace level is global
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);
  LumicIspDev_t &d = h_->ic_dev;
  using isp_block::put;
  put(d.comp.expandEnable, 1u);
  put(d.cc.coeff_update, LUMIC_CC_UPDATE_COEFF);  // so the colour-space row writes its coefficients
  std::vector<uint32_t *> flags = {&d.comp.comp_w_data_changed, &d.cc.changed, &d.rgbgamma.rgbgamma_data_changed,
                                   &d.rgbgamma.changed, &d.lsc.tbl_size_changed, &d.lsc.tbl_sel_changed,
                                   &d.dgain.changed, &d.dpcc.cfgChanged, &d.dpcc_bpt.bptChanged};
  for (isp_wdr5::Wdr5Flag f : isp_wdr5::kPendingFlags) flags.push_back(&(d.wdr5.*f));
  ASSERT_EQ(flags.size(), 20u);
  for (uint32_t *f : flags) put(*f, 1u);
  {
    FailingCommand fail(h_, 0x2900);  // row 8, the defect-pixel configuration
    soc_isp_log_clear();
    t.take();
    frame(ev_);
    const std::string out = t.take();
    EXPECT_NE(out.find("ctx->ic_dev.dpcc.cfgChanged 1"), std::string::npos);
    EXPECT_NE(out.find("updateShadows: (lumic ioctl failed!)"), std::string::npos);
    EXPECT_NE(out.find("wdr5_sat_shift_w_data_changed 1"), std::string::npos);  // the last row still ran
  }
  // A register each row writes first, in the shadow order (rows 4 and 7 write only ISP_CTRL).
  const uint32_t order[] = {0x327c, 0x0570, 0x092c, 0x2244, 0x2264, 0x296c, 0x6150, 0x6158, 0x6168, 0x6178,
                            0x6180, 0x6160, 0x6188, 0x6190, 0x61b0, 0x61b8, 0x61c8};
  const size_t end = routingtest::writes(kIsp).size();
  for (size_t k = 0; k < std::size(order); k++) {
    EXPECT_LT(firstWrite(order[k]), end) << std::hex << order[k];
    if (k > 0) {
      EXPECT_LT(firstWrite(order[k - 1]), firstWrite(order[k])) << std::hex << order[k];
    }
  }
  EXPECT_EQ(firstWrite(0x2904), end);  // the refused row wrote nothing
  for (uint32_t *f : flags) EXPECT_EQ(isp_block::get(*f), f == &d.dpcc.cfgChanged ? 1u : 0u);
  soc_isp_log_clear();
  frame(ev_);
  EXPECT_LT(firstWrite(0x2904), routingtest::writes(kIsp).size());
  EXPECT_EQ(isp_block::get(d.dpcc.cfgChanged), 0u);
  EXPECT_EQ(inTask([&] { return LumicDriverStop(h_); }), RET_SUCCESS);  // no handler traces past the capture
}

// Tuning-module-style WDR and tone-mapping calls in one thread while the model runs frames in
// timed mode.
TEST_F(Driver, ToneSettersWhileFramesRun) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_EQ(inTask([&] { return LumicIspGtmEnable(h_); }), RET_SUCCESS);
  ASSERT_EQ(soc_isp_run(kIsp, 500), 0);
  LumicDrvHandle_t h = h_;
  std::thread tuning([h] {
    rtosRunAsTask([h] {
      for (uint32_t i = 0; i < 60; i++) {
        const Table t = ramp(i);
        LumicIspWdr5SetHistgram(h, &t);
        LumicIspWdr5SetGammaPre(h, &t);
        LumicIspWdr5SetGammaUp(h, &t);
        uint32_t sat[18] = {i};
        LumicIspWdr5SetSat(h, sat, sat, sat);
        LumicIspWdr5SetStrengthConfig(h, i);
        Table back;
        LumicIspWdr5GetGammaUp(h, &back);
        LumicIspGtmCurve_t curve;
        for (uint32_t k = 0; k < LUMIC_GTM_POINTS; k++) curve.luma[k] = i * 1000 + k;
        LumicIspGtmSetCurve(h, &curve);
        const LumicIspGtmWeights_t w = {static_cast<uint8_t>(i), 1, 2, 3};
        LumicIspGtmSetWeights(h, &w);
        LumicIspGtmStatistics_t st;
        LumicIspGtmStat(h, &st);
      }
    });
  });
  tuning.join();
  ASSERT_EQ(soc_isp_run(kIsp, 0), 0);
  // A frame end of the timed run may still be on its way through the handler threads.
  LumicIspWdr5Dev_t &r = h_->ic_dev.wdr5;
  using isp_block::get;
  auto landed = [&] { return get(r.wdr5_histogram_w_data_changed) == 0 && get(r.wdr5_sat_shift_w_data_changed) == 0; };
  for (int k = 0; k < 8 && !landed(); k++) frame(ev_);
  EXPECT_TRUE(landed());
  EXPECT_EQ(table(0x6154, 0), get(r.histogram.v[0]) | (get(r.histogram.v[1]) & 0x3ff) << 20);  // what the record holds
  EXPECT_EQ(table(0x6174, 0), 59u | 60u << 20);  // the newest, written at once
  EXPECT_EQ(peek(0x6110) >> 17 & 0xff, 59u);
  EXPECT_EQ(table(0xa1c, 3), 59003u);  // the tone curve is written at once
  EXPECT_EQ(peek(0xa08) >> 24, 59u);
}

}  // namespace

// ---- Global tone mapping ----

namespace {

TEST(Gtm, RefusalsAndRefusedSubCommands) {
  drvtest::Uninitialised u;
  LumicDrvContext_t noBinder = {};
  LumicIspGtmCurve_t curve = {};
  LumicIspGtmStatistics_t stat = {};
  uint32_t base = 0;
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"init null", LumicIspGtmInit(nullptr), RET_WRONG_HANDLE},
      {"release null", LumicIspGtmRelease(nullptr), RET_WRONG_HANDLE},
      {"release no binder", LumicIspGtmRelease(&noBinder), RET_SUCCESS},
      {"enable no binder", LumicIspGtmEnable(&noBinder), RET_WRONG_HANDLE},
      {"coefficients no binder", LumicIspGtmSetCoeff(&noBinder, {1, 2, 3}), RET_WRONG_HANDLE},
      {"weights null", LumicIspGtmSetWeights(&u.ctx, nullptr), RET_NULL_POINTER},
      {"curve get null", LumicIspGtmGetCurve(&u.ctx, nullptr), RET_INVALID_PARM},
      {"curve get no binder", LumicIspGtmGetCurve(&noBinder, &curve), RET_WRONG_HANDLE},
      {"base and slope get null slope", LumicIspGtmGetBWCorBaseSlope(&u.ctx, &base, nullptr), RET_NULL_POINTER},
      {"statistics no binder", LumicIspGtmStat(&noBinder, &stat), RET_WRONG_HANDLE},
      {"statistics null", LumicIspGtmStat(&u.ctx, nullptr), RET_NULL_POINTER},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Init without a binder still writes its defaults and answers the command's failure.
  EXPECT_NE(LumicIspGtmInit(&noBinder), RET_SUCCESS);
  EXPECT_EQ(noBinder.ic_dev.gtm.gCoeff, 75u);
  EXPECT_EQ(noBinder.ic_dev.gtm.luma[128], 0xfffffu);

  LumicIspDev_t dev = {};
  Traces tr;
  EXPECT_EQ(isp_drv_gtm_priv_cmd(&dev, 0x1204, nullptr), -1);
  EXPECT_TRUE(tr.has("isp_drv_gtm_priv_cmd: Command is wrong, 0x1204"));
  EXPECT_EQ(isp_drv_gtm_priv_cmd(&dev, 0x1201, nullptr), -22);  // the statistics need their block
  EXPECT_EQ(isp_drv_gtm_priv_cmd(nullptr, 0x1200, nullptr), -1);
}

TEST_F(Driver, GtmDefaultsAfterInit) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const LumicIspGtmDev_t &g = h_->ic_dev.gtm;
  EXPECT_EQ(g.enable | g.bwCorrectEnable | g.base, 0u);
  EXPECT_EQ(g.slope, 128);
  EXPECT_EQ(g.statStepX + g.statStepY, 2u);
  const uint8_t bytes[] = {g.rCoeff, g.gCoeff, g.bCoeff, g.lightnessWeight, g.weight0, g.weight1, g.weight2};
  const uint8_t want[] = {38, 75, 15, 128, 128, 0, 0};
  EXPECT_EQ(memcmp(bytes, want, sizeof want), 0);
  const uint32_t first16[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3};
  const uint32_t from32[] = {20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 88, 96, 112};
  const uint32_t from112[] = {196608, 229376, 262144, 294912, 327680, 360448, 393216, 458752,
                              524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};
  for (uint32_t i = 0; i < 16; i++) {
    EXPECT_EQ(g.luma[i], first16[i]) << i;
    EXPECT_EQ(g.luma[32 + i], from32[i]) << 32 + i;
    EXPECT_EQ(g.luma[112 + i], from112[i]) << 112 + i;
  }
  EXPECT_EQ(g.luma[64], 768u);
  EXPECT_EQ(g.luma[102], 65536u);
  EXPECT_EQ(g.luma[128], 1048575u);
  // Init programs the block off.
  EXPECT_EQ(peek(0x5bc) >> 31, 0u);
  EXPECT_EQ(peek(0xa00), 0u);
}

TEST_F(Driver, GtmBoundsAcceptAtTheLimitAndRefuseBeyond) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicDrvHandle_t h = h_;
  struct Case {
    const char *what;
    RESULT (*call)(LumicDrvHandle_t);
    RESULT want;
    const char *message;
  } cases[] = {
      {"weights at 128", [](LumicDrvHandle_t x) { const LumicIspGtmWeights_t w = {128, 128, 128, 128}; return LumicIspGtmSetWeights(x, &w); },
       RET_SUCCESS, nullptr},
      {"lightness 129", [](LumicDrvHandle_t x) { const LumicIspGtmWeights_t w = {129, 0, 0, 0}; return LumicIspGtmSetWeights(x, &w); },
       RET_OUT_OF_RANGE, "LumicIspGtmSetWeights: (pWeights->lightnessWeight  out of range)"},
      {"weight2 129", [](LumicDrvHandle_t x) { const LumicIspGtmWeights_t w = {0, 0, 0, 129}; return LumicIspGtmSetWeights(x, &w); },
       RET_OUT_OF_RANGE, "(pWeights->weight2  out of range)"},
      {"weight0 before weight1", [](LumicDrvHandle_t x) { const LumicIspGtmWeights_t w = {0, 200, 200, 0}; return LumicIspGtmSetWeights(x, &w); },
       RET_OUT_OF_RANGE, "(pWeights->weight0  out of range)"},
      {"coefficients at 128", [](LumicDrvHandle_t x) { return LumicIspGtmSetCoeff(x, {128, 128, 128}); }, RET_SUCCESS, nullptr},
      {"gCoeff 129", [](LumicDrvHandle_t x) { return LumicIspGtmSetCoeff(x, {0, 129, 0}); }, RET_OUT_OF_RANGE,
       "LumicIspGtmSetCoeff: (coeff.gCoeff  out of range)"},
      {"base 0xffffff, slope 0", [](LumicDrvHandle_t x) { return LumicIspGtmSetBWCorBaseSlope(x, 0xffffff, 0); },
       RET_SUCCESS, nullptr},
      {"base 0x1000000", [](LumicDrvHandle_t x) { return LumicIspGtmSetBWCorBaseSlope(x, 0x1000000, 0); },
       RET_OUT_OF_RANGE, "(base  out of range)"},
      {"slope -1", [](LumicDrvHandle_t x) { return LumicIspGtmSetBWCorBaseSlope(x, 0, -1); }, RET_OUT_OF_RANGE,
       "(slope  out of range)"},
  };
  for (const Case &c : cases) {
    const LumicIspGtmDev_t before = h->ic_dev.gtm;
    Traces t;
    soc_isp_log_clear();
    EXPECT_EQ(inTask([&] { return c.call(h); }), c.want) << c.what;
    if (c.message) {
      EXPECT_TRUE(t.has(c.message)) << c.what;
      EXPECT_EQ(memcmp(&before, &h->ic_dev.gtm, sizeof before), 0) << c.what;  // nothing stored
      EXPECT_TRUE(routingtest::writes(kIsp).empty()) << c.what;                // nothing sent
    }
  }
  // The getters copy out first and then check.
  h_->ic_dev.gtm.weight1 = 200;
  h_->ic_dev.gtm.bCoeff = 129;
  h_->ic_dev.gtm.slope = -5;
  LumicIspGtmWeights_t w = {};
  LumicIspGtmCoeff_t k = {};
  uint32_t base = 0;
  int32_t slope = 0;
  Traces t;
  EXPECT_EQ(LumicIspGtmGetWeights(h_, &w), RET_OUT_OF_RANGE);
  EXPECT_EQ(w.weight1, 200u);
  EXPECT_EQ(LumicIspGtmGetCoeff(h_, &k), RET_OUT_OF_RANGE);
  EXPECT_EQ(k.bCoeff, 129u);
  EXPECT_EQ(LumicIspGtmGetBWCorBaseSlope(h_, &base, &slope), RET_OUT_OF_RANGE);
  EXPECT_EQ(base, 0xffffffu);
  EXPECT_EQ(slope, -5);
  const std::string out = t.take();
  for (const char *m : {"(pWeights->weight1  out of range)", "(pCoeff->bCoeff  out of range)", "(*pSlope  out of range)"})
    EXPECT_NE(out.find(m), std::string::npos) << m;

  // A curve is stored point by point: the points before the bad one stay, unsent.
  LumicIspGtmCurve_t c = {};
  for (uint32_t i = 0; i < LUMIC_GTM_POINTS; i++) c.luma[i] = 1000 + i;
  c.luma[5] = 0x100000;
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspGtmSetCurve(h_, &c); }), RET_OUT_OF_RANGE);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
  EXPECT_EQ(h_->ic_dev.gtm.luma[4], 1004u);
  EXPECT_EQ(h_->ic_dev.gtm.luma[5], 1u);  // the default
  // The getter copies up to and with the bad point, then stops.
  h_->ic_dev.gtm.luma[7] = 0x200000;
  LumicIspGtmCurve_t back;
  memset(&back, 0xee, sizeof back);
  EXPECT_EQ(LumicIspGtmGetCurve(h_, &back), RET_OUT_OF_RANGE);
  EXPECT_EQ(back.luma[7], 0x200000u);
  EXPECT_EQ(back.luma[8], 0xeeeeeeeeu);
  c.luma[5] = 0xfffff;
  EXPECT_EQ(inTask([&] { return LumicIspGtmSetCurve(h_, &c); }), RET_SUCCESS);
  EXPECT_EQ(LumicIspGtmGetCurve(h_, &back), RET_SUCCESS);
  EXPECT_EQ(memcmp(&back, &c, sizeof c), 0);
}

TEST_F(Driver, GtmProgrammingStepsAndSwitches) {
  ASSERT_EQ(create(), RET_SUCCESS);
  poke(0x5bc, 0x00000003);
  poke(0xa04, 0xab000000);
  poke(0xa14, 0xffffc000);
  struct Case {
    uint16_t w, h;
    uint32_t step;
  } steps[] = {{1920, 1080, 7}, {640, 480, 3}, {100, 100, 1}, {255, 257, 1}, {362, 363, 3}, {32767, 16383, 91}};
  for (const Case &c : steps) {
    ASSERT_EQ(inTask([&] { return LumicIspSetOutputFormatterResolution(h_, 0, 0, c.w, c.h); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return LumicIspGtmEnable(h_); }), RET_SUCCESS) << c.w;
    EXPECT_EQ(peek(0xa14), 0xffffc000u | c.step | c.step << 7) << c.w << "x" << c.h;
    EXPECT_EQ(h_->ic_dev.gtm.statStepY, c.step);
  }
  EXPECT_EQ(peek(0x5bc), 0x80000003u);
  EXPECT_EQ(peek(0xa04), 0xab000000u | 38u | 75u << 8 | 15u << 16);
  EXPECT_EQ(peek(0xa08), 128u << 24 | 128u);
  EXPECT_EQ(peek(0xa44), 6u);
  EXPECT_EQ(peek(0xa00), 1u);
  EXPECT_EQ(table(0xa1c, 128), 0xfffffu);
  EXPECT_EQ(table(0xa1c, 15), 3u);

  // Base and slope reach their registers only with the correction on.
  EXPECT_EQ(inTask([&] { return LumicIspGtmSetBWCorBaseSlope(h_, 0x123456, 77); }), RET_SUCCESS);
  EXPECT_EQ(peek(0xa0c) | peek(0xa10), 0u);
  EXPECT_EQ(inTask([&] { return LumicIspGtmBWCorEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0xa0c), 0x123456u);
  EXPECT_EQ(peek(0xa10), 77u);
  EXPECT_EQ(peek(0xa00), 3u);
  // Disabling clears the mask bit and the whole control, the correction bit too.
  EXPECT_EQ(inTask([&] { return LumicIspGtmDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x5bc), 3u);
  EXPECT_EQ(peek(0xa00), 0u);
  // Weights while disabled switch the block's control on without the mask bit.
  poke(0xa44, 0);
  const LumicIspGtmWeights_t w = {1, 2, 3, 4};
  EXPECT_EQ(inTask([&] { return LumicIspGtmSetWeights(h_, &w); }), RET_SUCCESS);
  EXPECT_EQ(peek(0xa08), 2u | 3u << 8 | 4u << 16 | 1u << 24);
  EXPECT_EQ(peek(0xa00), 3u);
  EXPECT_EQ(peek(0xa44), 6u);
  EXPECT_EQ(peek(0x5bc), 3u);
  // Enabling again restores the correction bit from its switch.
  EXPECT_EQ(inTask([&] { return LumicIspGtmEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0xa00), 3u);
  EXPECT_EQ(peek(0x5bc), 0x80000003u);
}

// The caller's record is filled from the block's statistics even when the read fails.
TEST_F(Driver, GtmStatisticsFillTheRecordWhenTheReadFails) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicIspGtmStatBlock_t &s = h_->ic_dev.gtm.stat;
  s.lumaMin = 11;
  s.lumaMax = 22;
  s.hist[127] = 33;
  LumicIspGtmStatistics_t out = {};
  {
    FailingCommand fail(h_, 0x1201);
    Traces t;
    EXPECT_EQ(inTask([&] { return LumicIspGtmStat(h_, &out); }), RET_FAILURE);
    EXPECT_TRUE(t.has("LumicIspGtmStat: call lumic_ioctl failed"));
  }
  EXPECT_EQ(out.lumaMin, 11u);
  EXPECT_EQ(out.lumaMax, 22u);
  EXPECT_EQ(out.hist[127], 33u);
}

}  // namespace
