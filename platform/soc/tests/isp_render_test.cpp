// The output paths rendering the scene: the picture follows exposure, gains and the colour
// matrix as the statistics do, in the programmed format, never past a plane.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "soc/gic.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "isp_suite.h"

namespace {

constexpr unsigned kRenderIsp = 2;
constexpr uint32_t kW = 64, kH = 36;                        // output size
constexpr uint32_t kY = 0x20000, kC = 0x28000, kExp = 0x30000;  // planes and statistics in shared memory

class Render : public IspSuite<kRenderIsp> {
 protected:
  // The 1920 x 1080 sensor frame scaled to 64 x 36 NV12 on the main path, exposure blocks of
  // 60 x 32 into shared memory.
  void SetUp() override {
    soc_isp_reset();
    ASSERT_EQ(soc_isp_set_output_mode(kRenderIsp, SOC_ISP_OUTPUT_RENDER), 0);
    wr(0x410, 1920);
    wr(0x414, 1080);
    yuv(0, kW, kW * kH, kW * kH / 2);
    wr(0x26A4, 0);
    wr(0x26A8, 60 | 32 << 16);
    wr(0x26A0, 1);
    wr(0x13C0, shmPa(kExp));
    wr(0x13C4, SOC_ISP_EXP_BLOCK_BYTES);
  }
  // The main path in YUV of the given format word, line length and plane sizes (latched at once: the ISP is off).
  static void yuv(uint32_t format, uint32_t line, uint32_t ySize, uint32_t cSize) {
    wr(0x1300, 0x1 | 0x4);
    wr(0x1314, format);
    wr(0x1330, line), wr(0x1334, kW), wr(0x1338, kH);
    wr(0x1324, shmPa(kY)), wr(0x1328, ySize);
    wr(0x1340, cSize ? shmPa(kC) : 0), wr(0x1344, cSize);
    wr(0x1310, 0x38);
  }
  // The main raw path in the raw format code and alignment code, line bytes.
  static void raw(uint32_t code, uint32_t align, uint32_t line) {
    wr(0x1300, 0x2);
    wr(0x1314, code << 6 | align << 10);
    wr(0x13A0, line), wr(0x13A4, kW), wr(0x13A8, kH);
    wr(0x1394, shmPa(kY)), wr(0x1398, line * kH);
    wr(0x1310, 0x38);
  }
  // Two frames: buffer registers written while the ISP runs latch at the first one's end.
  static void frame() {
    wr(0x400, rd(0x400) | 1);
    ASSERT_EQ(soc_isp_frame(kRenderIsp, 1), 0);
    memset(shm(kY), 0xEE, 0x18000);
    ASSERT_EQ(soc_isp_frame(kRenderIsp, 1), 0);
  }
  static double meanOf(uint32_t off, uint32_t w, uint32_t h, uint32_t line, uint32_t step, uint32_t first) {
    double sum = 0;
    for (uint32_t y = 0; y < h; y++)
      for (uint32_t x = 0; x < w; x++) sum += shm(off)[y * line + x * step + first];
    return sum / (w * h);
  }
  static double lumaMean() { return meanOf(kY, kW, kH, kW, 1, 0); }
  static double cbMean() { return meanOf(kC, kW / 2, kH / 2, kW, 2, 0); }
  static double crMean() { return meanOf(kC, kW / 2, kH / 2, kW, 2, 1); }
  static void wbGains(double r, double b) {
    wr(0x400, rd(0x400) | 1u << 7);
    wr(0x53C, static_cast<uint32_t>(lround(r * 1024)) << 16 | static_cast<uint32_t>(lround(b * 1024)));
    wr(0x538, 1024u << 16 | 1024u);
  }
};

TEST_F(Render, GreyUnderAWarmLightTurnsGreyWithEqualisingGains) {
  ASSERT_EQ(soc_isp_scene_preset(kRenderIsp, SOC_SCENE_WARM, 0, 0), 0);
  ASSERT_EQ(soc_isp_scene_exposure(kRenderIsp, 4), 0);
  frame();
  EXPECT_LT(cbMean(), 120);  // warm: less blue, more red
  EXPECT_GT(crMean(), 136);
  const double t = 6500.0 / 2800;
  wbGains(1 / pow(t, 0.9), pow(t, 0.9));
  frame();
  EXPECT_NEAR(cbMean(), 128, 1);
  EXPECT_NEAR(crMean(), 128, 1);
  EXPECT_NEAR(lumaMean(), 64, 1);  // 0.25 x 4 of full scale
}

TEST_F(Render, DoublingTheExposureDoublesLumaUntilClipping) {
  for (float f = 1; f <= 64; f *= 2) {
    ASSERT_EQ(soc_isp_scene_exposure(kRenderIsp, f), 0);
    frame();
    EXPECT_NEAR(lumaMean(), std::min(16.0 * f, 255.0), 1) << f;
  }
}

TEST_F(Render, WhiteBalanceGainsShiftRedAndBlue) {
  struct Case {
    double r, b;
    int cb, cr;  // sign of the shift from 128
  } const kCases[] = {{1, 1, 0, 0}, {2, 1, -1, 1}, {1, 2, 1, -1}, {0.5, 1, 1, -1}};
  ASSERT_EQ(soc_isp_scene_exposure(kRenderIsp, 2), 0);
  for (const Case &c : kCases) {
    wbGains(c.r, c.b);
    frame();
    const double cb = cbMean() - 128, cr = crMean() - 128;
    EXPECT_EQ((cb > 1) - (cb < -1), c.cb) << c.r << " " << c.b;
    EXPECT_EQ((cr > 1) - (cr < -1), c.cr) << c.r << " " << c.b;
  }
}

TEST_F(Render, TheColourMatrixMixesChannels) {
  ASSERT_EQ(soc_isp_scene_preset(kRenderIsp, SOC_SCENE_WARM, 0, 0), 0);
  ASSERT_EQ(soc_isp_scene_exposure(kRenderIsp, 2), 0);
  const uint32_t swapRB[9] = {0, 0, 128, 0, 128, 0, 128, 0, 0};
  for (uint32_t i = 0; i < 9; i++) wr(0x5D0 + 4 * i, swapRB[i]);
  frame();
  EXPECT_GT(cbMean(), 136);  // the warm light's red now reads as blue
  EXPECT_LT(crMean(), 120);
}

TEST_F(Render, ThePicturesMeanFollowsTheStatistics) {
  ASSERT_EQ(soc_isp_scene_preset(kRenderIsp, SOC_SCENE_COLOR_CHART, 0, 0), 0);
  wr(0x410, 1920), wr(0x414, 1024);  // the picture over the blocks' 1920 x 1024
  frame();
  const uint32_t *w = reinterpret_cast<const uint32_t *>(shm(kExp));
  double luma = 0;
  for (uint32_t k = 0; k < 1024; k++) luma += (77.0 * w[4 * k] + 150.0 * (w[4 * k + 1] + w[4 * k + 2]) / 2 + 29.0 * w[4 * k + 3]) / 256;
  EXPECT_NEAR(lumaMean(), luma / 1024 / 65536, 1.0);
}

TEST_F(Render, RawFollowsTheBayerOrderAndBitWidth) {
  SocScene s;
  ASSERT_EQ(soc_isp_scene_get(kRenderIsp, &s), 0);
  s.patch[0][0] = {1, 1, 0.5f, 0.25f};  // raw 8-bit R 64, G 32, B 16
  ASSERT_EQ(soc_isp_scene_set(kRenderIsp, &s), 0);
  wbGains(2, 2);  // the raw path is before the ISP's gains
  const uint8_t kOrder[4][4] = {{64, 32, 32, 16}, {32, 64, 16, 32}, {32, 16, 64, 32}, {16, 32, 32, 64}};
  for (uint32_t p = 0; p < 4; p++) {
    wr(0x404, p << 3);
    raw(0, 0, kW);
    frame();
    const uint8_t *b = shm(kY);
    EXPECT_EQ(b[0], kOrder[p][0]) << p;
    EXPECT_EQ(b[1], kOrder[p][1]) << p;
    EXPECT_EQ(b[kW], kOrder[p][2]) << p;
    EXPECT_EQ(b[kW + 1], kOrder[p][3]) << p;
    EXPECT_EQ(b[kW * kH], 0xEE);  // nothing past the plane
  }
  // 10-bit packed from the lowest bit: R 256, G 128 as bits 0..9 and 10..19.
  wr(0x404, 0);
  raw(1, 0, kW * 10 / 8);
  frame();
  const uint8_t *b = shm(kY);
  EXPECT_EQ(b[0] | (b[1] & 3) << 8, 256);
  EXPECT_EQ((b[1] >> 2 | (b[2] & 0xF) << 6), 128);
  // 12-bit in 16-bit words.
  raw(2, 2, kW * 2);
  frame();
  EXPECT_EQ(b[0] | b[1] << 8, 1024);
  EXPECT_EQ(b[2] | b[3] << 8, 512);
}

TEST_F(Render, AllLayoutsStayInsideSmallPlanes) {
  ASSERT_EQ(soc_isp_scene_exposure(kRenderIsp, 2), 0);
  struct Case {
    uint32_t format, line, ySize, cSize;
  } const kCases[] = {
      {0x0, kW, 100, 52},             // NV12, both planes cut short
      {0x4, kW, kW * kH, 200},        // 4:2:2 semi-planar
      {0x14, 2 * kW, 300, 0},         // 4:2:2 interleaved
      {0x8 | 0x10, 3 * kW, 1000, 0},  // 4:4:4 interleaved
      {0x30 | 0x4, kW, 500, 0},       // Y only
      {0x2, 2 * kW, 1000, 64},        // 10-bit NV12
  };
  for (const Case &c : kCases) {
    yuv(c.format, c.line, c.ySize, c.cSize);
    frame();
    EXPECT_EQ(shm(kY)[c.ySize & ~3u], 0xEE) << c.format;
    EXPECT_NE(shm(kY)[0], 0xEE) << c.format;
    EXPECT_EQ(shm(kC)[c.cSize & ~3u], 0xEE) << c.format;
  }
}

TEST_F(Render, ThePatternStaysTheDefault) {
  soc_isp_reset();
  yuv(0, kW, kW * kH, 0);
  frame();
  uint32_t w;
  memcpy(&w, shm(kY) + kW, 4);
  EXPECT_EQ(w, soc_isp_mi_pattern(2, 0, 0, 1));
  EXPECT_EQ(soc_isp_set_output_mode(SOC_ISP_COUNT, SOC_ISP_OUTPUT_RENDER), -EINVAL);
  EXPECT_EQ(soc_isp_set_output_mode(kRenderIsp, static_cast<SocIspOutputMode>(7)), -EINVAL);
}

}  // namespace
