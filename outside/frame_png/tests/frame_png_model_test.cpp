// The ISP model's rendered frames through the tool: the YUV and the raw path of one frame show
// the same colours at every patch of a colour chart.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "frame_png.h"
#include "soc/gic.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

// The chart's 6 by 4 patches are 16 pixels square in this 96 x 64 frame. Luma takes 6144 bytes, so
// chroma starts at 0x21800 and its 3072 bytes end at 0x22400, below the raw frame at 0x30000.
constexpr unsigned kIsp = 1;
constexpr uint32_t kW = 96, kH = 64, kY = 0x20000, kC = kY + kW * kH, kRaw = 0x30000;

void wr(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(kIsp) + off, v); }
uint32_t pa(uint32_t off) { return soc_memory_region(SOC_MEM_SHM)->pa + off; }

TEST(FramePngModel, YuvAndRawPathsShowTheSameChart) {
  const int gic = soc_gic_attach();
  // A controller that is already attached serves as well, so -EEXIST is no failure.
  ASSERT_TRUE(gic == 0 || gic == -EEXIST) << gic;
  ASSERT_EQ(soc_isp_attach(), 0);
  soc_testing::ScratchMemoryFile file;
  ASSERT_EQ(soc_memory_attach(file.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
  soc_isp_reset();
  ASSERT_EQ(soc_isp_set_output_mode(kIsp, SOC_ISP_OUTPUT_RENDER), 0);
  ASSERT_EQ(soc_isp_scene_preset(kIsp, SOC_SCENE_COLOR_CHART, 0, 0), 0);
  wr(0x404, 0);  // RGGB
  wr(0x410, 1920), wr(0x414, 1080);
  wr(0x1300, 0x3);
  wr(0x1314, 0x0 | 0 << 6);  // NV12, raw 8 packed
  wr(0x1330, kW), wr(0x1334, kW), wr(0x1338, kH);
  wr(0x1324, pa(kY)), wr(0x1328, kW * kH), wr(0x1340, pa(kC)), wr(0x1344, kW * kH / 2);
  wr(0x13A0, kW), wr(0x13A4, kW), wr(0x13A8, kH);
  wr(0x1394, pa(kRaw)), wr(0x1398, kW * kH);
  wr(0x1310, 0x38);
  wr(0x400, 1);
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);

  // The physical address serves directly as a pointer, so these reads rely on the attach above
  // having mapped the region at that same address.
  const uint8_t *shm = reinterpret_cast<const uint8_t *>(uintptr_t{pa(0)});
  PicBufInfo_t yuv = {}, raw = {};
  yuv.type = LUMIC_MI_DATAMODE_YUV420, yuv.layout = 0x20;
  yuv.plane[0] = {0, pa(kY), kW, static_cast<int32_t>(kW), kH, 0, 0, {}};
  // Cb and Cr share one plane: half as many lines as luma, each still kW bytes long.
  yuv.plane[1] = {0, pa(kC), kW, static_cast<int32_t>(kW), kH / 2, 0, 0, {}};
  raw.type = LUMIC_MI_DATAMODE_RAW8, raw.layout = 0x11;
  raw.plane[0] = {0, pa(kRaw), kW, static_cast<int32_t>(kW), kH, 0, 0, {}};
  frame_png::Rgb8 a, b;
  ASSERT_EQ(frame_png::decode(yuv, shm + kY, kW * kH * 3 / 2, a), 0);
  ASSERT_EQ(frame_png::decode(raw, shm + kRaw, kW * kH, b), 0);
  for (uint32_t r = 0; r < 4; r++)
    for (uint32_t c = 0; c < 6; c++) {
      const size_t at = 3 * ((16 * r + 8) * kW + 16 * c + 8);
      for (uint32_t k = 0; k < 3; k++) EXPECT_NEAR(a.pixels[at + k], b.pixels[at + k], 3) << r << "," << c << " " << k;
    }
  // Red above blue catches a swap of the two made alike in both paths, which the comparison above
  // would miss.
  EXPECT_GT(a.pixels[3 * (8 * kW + 8)], a.pixels[3 * (8 * kW + 8) + 2]);  // the first patch is a skin tone
  soc_isp_reset();
  soc_memory_detach();
}

}  // namespace
