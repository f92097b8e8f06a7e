// The ISP model's measurement units on a scene: properties of the exposure blocks, the
// histograms and the statistics DMA, not fixed numbers.
#include <gtest/gtest.h>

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

constexpr unsigned kSceneIsp = 3;
constexpr uint32_t kBlock = 0x10000;  // statistics block offset in shared memory

class Scene : public IspSuite<kSceneIsp> {
 protected:
  // The ISP running with exposure measurement over 1920 x 1080 (blocks 60 x 32) and the
  // statistics DMA into shared memory.
  void SetUp() override {
    soc_isp_reset();
    wr(0x400, 1);
    exposureWindow(0, 0, 60, 32);
    wr(0x26A0, 1);
    wr(0x1300, 4);
    wr(0x13C0, shmPa(kBlock));
    wr(0x13C4, SOC_ISP_STA_BLOCK_BYTES);
  }
  static void exposureWindow(uint32_t h, uint32_t v, uint32_t bw, uint32_t bh) {
    wr(0x26A4, h | v << 16);
    wr(0x26A8, bw | bh << 16);
  }
  // One frame; the exposure words it wrote.
  static std::vector<uint32_t> frame() {
    memset(shm(kBlock), 0xEE, SOC_ISP_STA_BLOCK_BYTES);
    EXPECT_EQ(soc_isp_frame(kSceneIsp, 1), 0);
    std::vector<uint32_t> w(4096);
    memcpy(w.data(), shm(kBlock), SOC_ISP_EXP_BLOCK_BYTES);
    return w;
  }
  static uint32_t word(const std::vector<uint32_t> &w, unsigned row, unsigned col, unsigned ch) {
    return w[4 * (32 * row + col) + ch];
  }
};

TEST_F(Scene, FlatGreyGivesEqualBlocksAndRaisesTheStatisticsBit) {
  const auto w = frame();
  for (uint32_t v : w) EXPECT_EQ(v, 1048576u);  // 0.25 of 2^22
  EXPECT_EQ(rd(0x16C8) & 4u, 4u);
}

TEST_F(Scene, DoublingTheExposureDoublesEveryBlockUntilClipping) {
  ASSERT_EQ(soc_isp_scene_preset(kSceneIsp, SOC_SCENE_GRADIENT, 0, 0), 0);
  std::vector<uint32_t> last = frame();
  for (float f = 2; f <= 64; f *= 2) {
    ASSERT_EQ(soc_isp_scene_exposure(kSceneIsp, f), 0);
    const auto w = frame();
    for (size_t i = 0; i < w.size(); i++) {
      if (last[i] * 2 <= 0xFFFFFF) {
        ASSERT_NEAR(w[i], 2.0 * last[i], 1.0) << f << " " << i;
      } else {
        ASSERT_EQ(w[i], 0xFFFFFFu) << f << " " << i;
      }
    }
    last = w;
  }
}

TEST_F(Scene, GainsScaleTheirWords) {
  const auto plain = frame();
  wr(0x53C, 2048u << 16 | 512u);  // R 2.0, B 0.5
  wr(0x538, 1024u << 16 | 1024u);
  EXPECT_EQ(frame(), plain);       // not applied while ISP_CTRL bit 7 is clear
  wr(0x400, 1 | 1u << 7);
  auto w = frame();
  EXPECT_EQ(word(w, 5, 7, 0), 2 * word(plain, 5, 7, 0));
  EXPECT_EQ(word(w, 5, 7, 1), word(plain, 5, 7, 1));
  EXPECT_EQ(word(w, 5, 7, 3), word(plain, 5, 7, 3) / 2);
  wr(0x4F0, 0x0100u << 16 | 0x0100u);
  wr(0x4F4, 0x0200u << 16 | 0x0080u);  // Gr 2.0, Gb 0.5
  wr(0x400, 1 | 1u << 7 | 1u << 19);
  w = frame();
  EXPECT_EQ(word(w, 0, 0, 1), 2 * word(plain, 0, 0, 1));
  EXPECT_EQ(word(w, 0, 0, 2), word(plain, 0, 0, 2) / 2);
}

TEST_F(Scene, AWarmIlluminantIsEqualisedByGains) {
  ASSERT_EQ(soc_isp_scene_preset(kSceneIsp, SOC_SCENE_WARM, 0, 0), 0);
  const auto warm = frame();
  const double r = word(warm, 10, 10, 0), g = word(warm, 10, 10, 1), b = word(warm, 10, 10, 3);
  EXPECT_GT(r, g);
  EXPECT_GT(g, b);
  wr(0x53C, static_cast<uint32_t>(1024 * g / r + 0.5) << 16 | static_cast<uint32_t>(1024 * g / b + 0.5));
  wr(0x538, 1024u << 16 | 1024u);
  wr(0x400, 1 | 1u << 7);
  const auto grey = frame();
  for (unsigned ch : {0u, 3u}) EXPECT_NEAR(word(grey, 10, 10, ch), g, g / 500) << ch;
}

TEST_F(Scene, MovingTheWindowMovesThePatches) {
  ASSERT_EQ(soc_isp_scene_preset(kSceneIsp, SOC_SCENE_GRADIENT, 0, 0), 0);  // 16 columns of 120
  auto w = frame();
  EXPECT_LT(word(w, 0, 0, 0), word(w, 0, 31, 0));
  EXPECT_EQ(word(w, 0, 0, 0), word(w, 31, 0, 0));  // the columns do not change down the frame
  const uint32_t left = word(w, 0, 0, 0);
  exposureWindow(960, 0, 30, 32);  // the right half: block 0 starts in column 8
  w = frame();
  EXPECT_EQ(word(w, 0, 0, 0), left * 9);
  wr(0x26A4, 0);
  wr(0x408, 960);  // the acquisition window selects the same part of the sensor frame
  w = frame();
  EXPECT_EQ(word(w, 0, 0, 0), left * 9);
}

TEST_F(Scene, HistogramCountsEqualTheWindowsPixels) {
  ASSERT_EQ(soc_isp_scene_preset(kSceneIsp, SOC_SCENE_COLOR_CHART, 0, 0), 0);
  wr(0x5BC, 1u << 15);
  wr(0x2104, 0), wr(0x2108, 0), wr(0x210C, 384), wr(0x2110, 216);
  for (uint32_t k = 0; k < 6; k++) wr(0x2154 + 4 * k, 0x01010101);
  wr(0x216C, 1);
  wr(0x2100, 5 | 3u << 3);
  frame();
  uint64_t sum = 0;
  unsigned used = 0;
  for (unsigned i = 0; i < 256; i++) {
    const uint32_t c = rd(0x2114);
    sum += c;
    used += c != 0;
  }
  EXPECT_EQ(sum, 1920u * 1080u);
  EXPECT_GT(used, 10u);  // the chart's patches spread over many bins
  EXPECT_EQ(rd(0x5C4) & (1u << 15), 1u << 15);
  // The 64-bin histogram counts one pixel in step x step, two bins to a word.
  wr(0x2E18, 0), wr(0x2E1C, 0), wr(0x2E20, 384), wr(0x2E24, 216);
  for (uint32_t k = 0; k < 6; k++) wr(0x2E2C + 4 * k, 0x01010101);
  wr(0x2E44, 1);
  wr(0x2E08, 6u << 24);
  wr(0x2E04, 1);
  wr(0x2E00, 1);
  frame();
  uint64_t sum64 = 0;
  for (unsigned k = 0; k < 32; k++) sum64 += (rd(0x2E54 + 4 * k) & 0xFFFF) + (rd(0x2E54 + 4 * k) >> 16);
  EXPECT_NEAR(static_cast<double>(sum64), 1920.0 * 1080 / 36, 32);
  // With statistics output on, the block carries both histograms at their offsets.
  wr(0x6F0, 1);
  frame();
  std::vector<uint32_t> bins(256);
  memcpy(bins.data(), shm(kBlock + 17080), 1024);
  uint64_t blockSum = 0;
  for (uint32_t c : bins) blockSum += c;
  EXPECT_EQ(blockSum, 1920u * 1080u);
  uint32_t w64 = 0;
  memcpy(&w64, shm(kBlock + 18104), 4);
  EXPECT_EQ(w64, rd(0x2E54));
}

TEST_F(Scene, TheDmaLengthAddressAndSeed) {
  struct Case {
    uint32_t staCtrl, lenReg, expect;
  } cases[] = {{0, 0x4000, 0x4000}, {0, 0x49A0, 0x4000}, {1, 0x49A0, 0x49A0}, {4, 0x49A0, 0x49A0}, {1, 100, 100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lenReg + c.staCtrl);
    wr(0x6F0, c.staCtrl);
    wr(0x13C4, c.lenReg);
    frame();
    EXPECT_NE(shm(kBlock)[c.expect - 1], 0xEE);
    if (c.expect < SOC_ISP_STA_BLOCK_BYTES) {
      EXPECT_EQ(shm(kBlock)[c.expect], 0xEE);
    }
  }
  // A bad address writes nothing and raises nothing.
  wr(0x16D8, 0xFFFFFFFF);
  wr(0x13C0, 0xFFFFFFF0);
  const uint32_t errors = soc_isp_engine_errors(kSceneIsp);
  frame();
  EXPECT_EQ(soc_isp_engine_errors(kSceneIsp), errors + 1);
  EXPECT_EQ(rd(0x16C8) & 4u, 0u);
  // Seeded: the block the test gives, frame by frame.
  wr(0x13C0, shmPa(kBlock));
  wr(0x13C4, SOC_ISP_EXP_BLOCK_BYTES);
  wr(0x6F0, 0);
  auto fill = [](unsigned, uint32_t frame, uint8_t *block, uint32_t len, void *) {
    for (uint32_t i = 0; i < len; i++) block[i] = static_cast<uint8_t>(frame * 7 + i);
  };
  ASSERT_EQ(soc_isp_stats_seed(kSceneIsp, fill, nullptr), 0);
  for (uint32_t f = 0; f < 3; f++) {
    const uint32_t n = soc_isp_frame_count(kSceneIsp);
    frame();
    for (uint32_t i = 0; i < SOC_ISP_EXP_BLOCK_BYTES; i += 997) ASSERT_EQ(shm(kBlock)[i], static_cast<uint8_t>((n + 1) * 7 + i));
  }
  // Nothing while the statistics path is off or the ISP stands.
  wr(0x1300, 0);
  wr(0x16D8, 0xFFFFFFFF);
  frame();
  EXPECT_EQ(shm(kBlock)[0], 0xEE);
  EXPECT_EQ(rd(0x16C8) & 4u, 0u);
}

TEST_F(Scene, AutoFocusWindowsAndBadScenes) {
  SocScene s = {};
  ASSERT_EQ(soc_isp_scene_get(kSceneIsp, &s), 0);
  s.sharpness[0] = 0x1000;
  s.sharpness[2] = 0x40;
  ASSERT_EQ(soc_isp_scene_set(kSceneIsp, &s), 0);
  wr(0x2004, 100u << 16 | 50), wr(0x2008, 299u << 16 | 149);
  wr(0x2014, 0), wr(0x2018, 0);  // window 2 off
  wr(0x2020, 2u << 16 | 4);
  wr(0x2000, 1);
  frame();
  EXPECT_EQ(rd(0x2024), 0x100u);
  EXPECT_EQ(rd(0x202C), 0u);
  EXPECT_EQ(rd(0x2030), 1048576u >> 2);
  EXPECT_EQ(rd(0x5C0) & 0x7000u, 0x1000u);
  uint32_t af[6];
  memcpy(af, shm(kBlock + 17056), sizeof af);  // the block's copy only with statistics output
  EXPECT_EQ(af[0], 0xEEEEEEEEu);

  SocScene bad = s;
  bad.cols = 17;
  EXPECT_EQ(soc_isp_scene_set(kSceneIsp, &bad), -EINVAL);
  bad = s;
  bad.patch[0][0].radiance = -1;
  EXPECT_EQ(soc_isp_scene_set(kSceneIsp, &bad), -EINVAL);
  EXPECT_EQ(soc_isp_scene_exposure(kSceneIsp, -2), -EINVAL);
  EXPECT_EQ(soc_isp_scene_illuminant(kSceneIsp, 500), -EINVAL);
  EXPECT_EQ(soc_isp_scene_preset(SOC_ISP_COUNT, SOC_SCENE_DARK, 0, 0), -EINVAL);
}

}  // namespace
