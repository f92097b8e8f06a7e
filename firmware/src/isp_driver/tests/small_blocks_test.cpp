// Crop, test pattern generator, colour processing and green equilibration on a driver of
// ISP 0: the refusals in each block's order, what each stores and what reaches the registers.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "isp_drv_priv.h"
#include "isp_meas.h"

namespace {

using drvtest::Driver;
using drvtest::kIsp;
using haltest::inTask;

using drvtest::peek;
using drvtest::poke;

TEST(Crop, WindowBoundByBinderMode) {
  struct Case {
    uint32_t mode, accepted, refused;
  } cases[] = {{0, 8191, 8192}, {1, 16382, 16383}, {2, 16382, 16383}, {3, 0xffff, 0x10000}};
  for (const Case &c : cases) {
    EXPECT_LT(c.accepted, isp_crop::limitOf(c.mode)) << c.mode;
    EXPECT_GE(c.refused, isp_crop::limitOf(c.mode)) << c.mode;
  }
}

TEST_F(Driver, CropRefusalOrderAndProgramming) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicDrvContext_t noBinder = {};
  const LumicIspCropWindow_t ok = {100, 50, 640, 480};
  struct Case {
    const char *what;
    LumicDrvHandle_t h;
    uint32_t path;
    LumicIspCropWindow_t w;
    bool nullWindow;
    RESULT want;
  } cases[] = {
      {"null handle", nullptr, 0, ok, false, RET_WRONG_HANDLE},
      {"no binder", &noBinder, 0, ok, false, RET_WRONG_HANDLE},
      {"null window", h_, 0, ok, true, RET_NULL_POINTER},
      {"path 3", h_, 3, ok, false, RET_OUT_OF_RANGE},
      {"path 0x103 uses its low byte", h_, 0x103, ok, false, RET_OUT_OF_RANGE},
      {"limit before parity", h_, 0, {9000, 0, 10, 10}, false, RET_WRONG_CONFIG},
      {"height at the limit", h_, 1, {0, 0, 10, 8192}, false, RET_WRONG_CONFIG},
      {"odd hOffset", h_, 0, {3, 0, 10, 10}, false, -1},
      {"largest single-ISP window", h_, 2, {8190, 8191, 8191, 8191}, false, RET_SUCCESS},
  };
  for (const Case &c : cases)
    EXPECT_EQ(LumicIspSetCropOutputWindow(c.h, c.path, c.nullWindow ? nullptr : &c.w), c.want) << c.what;
  EXPECT_EQ(h_->ic_dev.crop.path[0].window.hOffset, 0u);  // refused windows are not stored
  EXPECT_EQ(h_->ic_dev.crop.path[2].window.hOffset, 8190u);
  // The binder's mode sets the limit the setter applies: a tile binder's is wider.
  const uint32_t single = h_->hBinder->binderType;
  for (uint32_t mode : {1u, 2u}) {
    SCOPED_TRACE(mode);
    h_->hBinder->binderType = mode;
    const LumicIspCropWindow_t tall = {0, 0, 10, 16382}, over = {0, 0, 10, 16383};
    EXPECT_EQ(LumicIspSetCropOutputWindow(h_, 1, &tall), RET_SUCCESS);
    EXPECT_EQ(LumicIspSetCropOutputWindow(h_, 1, &over), RET_WRONG_CONFIG);
    EXPECT_EQ(h_->ic_dev.crop.path[1].window.height, 16382u);
  }
  h_->hBinder->binderType = single;

  // A stored window waits for the next enable; bits outside the fields are kept.
  poke(0xc58, 0xe000e000);
  soc_isp_log_clear();
  ASSERT_EQ(LumicIspSetCropOutputWindow(h_, 0, &ok), RET_SUCCESS);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
  EXPECT_EQ(h_->ic_dev.crop.path[0].enable, 0u);
  EXPECT_EQ(inTask([&] { return LumicIspEnableCrop(h_, 0); }), RET_SUCCESS);
  EXPECT_EQ(peek(0xc58), 0xe000e000u | 100u | 739u << 16);
  EXPECT_EQ(peek(0xc5c), 50u | 529u << 16);
  EXPECT_EQ(peek(0xc00) & 0x700u, 0x300u);  // ISP off: bit 9
  EXPECT_EQ(peek(0x1000) & 0x100u, 0u);      // the other paths stay off
  EXPECT_EQ(peek(0x1158), 0u);               // a disabled path's window is not written
  EXPECT_EQ(inTask([&] { return LumicIspEnableCrop(h_, 3); }), RET_OUT_OF_RANGE);

  // Init switches every path off again; release clears the record without a command.
  EXPECT_EQ(inTask([&] { return LumicIspCropInit(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0xc00) & 0x100u, 0u);
  EXPECT_EQ(LumicIspSetCropOutputWindow(h_, 0, &ok), RET_SUCCESS);
  soc_isp_log_clear();
  EXPECT_EQ(LumicIspCropRelease(h_), RET_SUCCESS);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
  EXPECT_EQ(h_->ic_dev.crop.path[0].window.width, 0u);
}

TEST_F(Driver, CropWhileTheIspRunsUsesTheRunningUpdate) {
  ASSERT_NO_FATAL_FAILURE(stream());
  const LumicIspCropWindow_t w = {0, 0, 1280, 720};
  ASSERT_EQ(LumicIspSetCropOutputWindow(h_, 1, &w), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspEnableCrop(h_, 1); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x1000) & 0x700u, 0x500u);
}

TEST_F(Driver, TpgPackingTimingOrderAndFlag) {
  ASSERT_EQ(create(), RET_SUCCESS);
  EXPECT_EQ(h_->tpgFlag, 0u);
  LumicIspTpgConfig_t c = {};
  c.imageType = 4;
  c.bayerPattern = 3;
  c.colorDepth = 2;
  c.resolution = 1;
  c.frameNum = 10;
  c.pixleGap = 0x3fff;
  c.lineGap = 0x1234;
  c.gapStandard = 0x2222;
  c.extraWord = 0xdeadbeef;
  for (uint16_t i = 0; i < 10; i++) c.timing[i] = static_cast<uint16_t>(0x100 + i);
  poke(0x700, 0x0000f301);  // on, bits 9:8 and 15:12 set: all kept
  EXPECT_EQ(inTask([&] { return LumicIspTpgConfig(h_, &c); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x700), 10u << 16 | 0xf301u | 0x4b8u);
  EXPECT_EQ(peek(0x718), 0x3fffu << 14 | 0x1234u);
  EXPECT_EQ(peek(0x71c), 0x2222u);
  EXPECT_EQ(peek(0x720), 0xdeadbeefu);
  const uint32_t pairs[][3] = {{0x704, 0, 5}, {0x708, 4, 9}, {0x70c, 1, 6}, {0x710, 3, 8}, {0x714, 2, 7}};
  for (const auto &p : pairs) EXPECT_EQ(peek(p[0]), (0x100u + p[1]) << 14 | (0x100u + p[2])) << std::hex << p[0];
  EXPECT_EQ(h_->ic_dev.tpg.frameNum, 10u);
  EXPECT_EQ(h_->tpgFlag, 0u);  // configuring switches nothing

  EXPECT_EQ(inTask([&] { return LumicIspTpgDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x700), 10u << 16 | 0xf300u | 0x4b8u);
  EXPECT_EQ(inTask([&] { return LumicIspTpgEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x700) & 1u, 1u);
  EXPECT_EQ(h_->tpgFlag, 1u);
  EXPECT_EQ(inTask([&] { return LumicIspTpgDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->tpgFlag, 0u);

  soc_isp_log_clear();
  EXPECT_EQ(LumicIspSetTpgBypass(h_, 1), RET_SUCCESS);
  EXPECT_EQ(h_->tpgFlag, 1u);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
  EXPECT_EQ(inTask([&] { return isp_drv_tpg_priv_cmd(&h_->ic_dev, 0x0103, nullptr); }), -1);
  EXPECT_EQ(isp_drv_tpg_priv_cmd(nullptr, 0x0100, nullptr), -1);

  LumicDrvContext_t noUnit = *h_;
  noUnit.ispCtx = nullptr;
  EXPECT_EQ(LumicIspSetTpgBypass(&noUnit, 1), RET_WRONG_HANDLE);
  EXPECT_EQ(LumicIspTpgConfig(h_, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(LumicIspTpgRelease(h_), RET_SUCCESS);
  EXPECT_EQ(h_->tpgFlag, 0u);
}

TEST_F(Driver, CprocInitEnableRangesAndBrightness) {
  ASSERT_EQ(create(), RET_SUCCESS);
  EXPECT_EQ(peek(0x800) & 1u, 0u);  // init left it off and wrote no value
  EXPECT_EQ(peek(0x804), 0u);
  LumicIspCprocConfig_t c = {};
  EXPECT_EQ(LumicIspCprocGetConfig(h_, &c), RET_SUCCESS);
  EXPECT_EQ(c.contrast, 128);
  EXPECT_EQ(c.saturation, 128);

  const LumicIspCprocConfig_t set = {0x90, -1, 0x70, 0x12};
  poke(0x800, 0xf0);
  EXPECT_EQ(inTask([&] { return LumicIspCprocSetConfig(h_, &set); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x808), 0u);  // off: only switched off
  EXPECT_EQ(inTask([&] {
              return LumicIspCprocSetRanges(h_, LUMIC_ISP_COLOR_CONV_RANGE_FULL, LUMIC_ISP_COLOR_CONV_RANGE_LIMITED,
                                            LUMIC_ISP_COLOR_CONV_RANGE_FULL);
            }),
            RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspCprocEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x804), 0x90u);
  EXPECT_EQ(peek(0x808), 0xffffffffu);
  EXPECT_EQ(peek(0x80c), 0x70u);
  EXPECT_EQ(peek(0x810), 0x12u);
  EXPECT_EQ(peek(0x10) & 2u, 2u);
  EXPECT_EQ(peek(0x800), 0xf0u | 1u | 0u << 1 | 1u << 2 | 1u << 3);
  EXPECT_EQ(h_->lastResult, RET_SUCCESS);

  // chromaOut, then lumaIn, then lumaOut: a valid range before the bad one stays stored.
  struct Case {
    uint32_t chromaOut, lumaOut, lumaIn;
    RESULT want;
    uint32_t chromaFull, lumaInFull, lumaOutFull;
  } cases[] = {
      {2, 1, 2, RET_SUCCESS, 1, 1, 0},
      {1, 5, 3, RET_NOT_SUPPORT, 0, 1, 0},  // lumaIn refused, lumaOut never examined
      {0, 2, 2, RET_NOT_SUPPORT, 0, 1, 0},
      {2, 7, 1, RET_NOT_SUPPORT, 1, 0, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.chromaOut * 100 + k.lumaOut * 10 + k.lumaIn);
    soc_isp_log_clear();
    EXPECT_EQ(inTask([&] {
                return LumicIspCprocSetRanges(h_, static_cast<LumicIspColorConvRange_t>(k.chromaOut),
                                              static_cast<LumicIspColorConvRange_t>(k.lumaOut),
                                              static_cast<LumicIspColorConvRange_t>(k.lumaIn));
              }),
              k.want);
    EXPECT_EQ(h_->ic_dev.cproc.chromaOutFull, k.chromaFull);
    EXPECT_EQ(h_->ic_dev.cproc.lumaInFull, k.lumaInFull);
    EXPECT_EQ(h_->ic_dev.cproc.lumaOutFull, k.lumaOutFull);
    if (k.want != RET_SUCCESS) {
      EXPECT_TRUE(routingtest::writes(kIsp).empty());
    }
  }
  LumicIspColorConvRange_t co, lo, li;
  EXPECT_EQ(LumicIspCprocGetRanges(h_, &co, &lo, &li), RET_SUCCESS);
  EXPECT_EQ(co, LUMIC_ISP_COLOR_CONV_RANGE_FULL);
  EXPECT_EQ(lo, LUMIC_ISP_COLOR_CONV_RANGE_LIMITED);
  EXPECT_EQ(li, LUMIC_ISP_COLOR_CONV_RANGE_LIMITED);
  EXPECT_EQ(LumicIspCprocGetRanges(h_, &co, nullptr, &li), RET_NULL_POINTER);
  EXPECT_EQ(LumicIspCprocSetConfig(h_, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return LumicIspCprocDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x800) & 1u, 0u);
}

TEST_F(Driver, GeThresholdBitsAndStates) {
  ASSERT_EQ(create(), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.ge.auxValue, 256u);
  poke(0x750, 0xfffe0001);  // bits 17 and above set
  EXPECT_EQ(inTask([&] { return LumicIspGeSetThreshold(h_, 0xffff); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x750), 0xfffe0000u);  // off: only bit 0 cleared
  EXPECT_EQ(inTask([&] { return LumicIspGeEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x750), 0xffffffffu);
  EXPECT_EQ(peek(0x754), 256u);
  EXPECT_EQ(inTask([&] { return LumicIspGeSetThreshold(h_, 0x1234); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x750), 0xfffe0000u | 0x1234u << 1 | 1u);
  uint32_t t = 0;
  EXPECT_EQ(LumicIspGeGetThreshold(h_, &t), RET_SUCCESS);
  EXPECT_EQ(t, 0x1234u);

  LumicDrvContext_t invalid = *h_;
  invalid.state = LUMIC_DRV_STATE_INVALID;
  LumicDrvContext_t noBinder = {};
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"get invalid state", LumicIspGeGetThreshold(&invalid, &t), RET_WRONG_STATE},
      {"get null output", LumicIspGeGetThreshold(h_, nullptr), RET_NULL_POINTER},
      {"get no binder", LumicIspGeGetThreshold(&noBinder, &t), RET_WRONG_HANDLE},
      {"enable no binder", LumicIspGeEnable(&noBinder), RET_WRONG_HANDLE},
      {"init null", LumicIspGeInit(nullptr), RET_WRONG_HANDLE},
      {"release null", LumicIspGeRelease(nullptr), RET_SUCCESS},
      {"set null", LumicIspGeSetThreshold(nullptr, 1), RET_WRONG_HANDLE},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(inTask([&] { return LumicIspGeDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x750) & 1u, 0u);
  EXPECT_EQ(peek(0x750) >> 1 & 0xffff, 0x1234u);
}

}  // namespace
