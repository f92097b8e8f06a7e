// Tile sets of the ISP model: each ISP sees its cell of one scene, writes its own columns of
// one output picture with the whole picture's pattern and reads its window of an input.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "soc/gic.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "isp_suite.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr unsigned kTiles[2] = {0, 1};

class IspTiles : public IspModels<IspTiles> {
 protected:
  void SetUp() override { soc_isp_reset(); }
  static void wr(unsigned isp, uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(isp) + off, v); }
};

TEST_F(IspTiles, ASetIsCheckedAndEnded) {
  const unsigned twice[2] = {1, 1}, far[2] = {0, 6};
  EXPECT_EQ(soc_isp_tile_set(twice, 2, 2, 256), -EINVAL);
  EXPECT_EQ(soc_isp_tile_set(far, 2, 2, 256), -EINVAL);
  EXPECT_EQ(soc_isp_tile_set(kTiles, 2, 3, 256), -EINVAL);
  EXPECT_EQ(soc_isp_tile_set(kTiles, 13, 1, 256), -EINVAL);
  EXPECT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_FORWARD, 1), -EINVAL) << "no set";
  ASSERT_EQ(soc_isp_tile_set(kTiles, 2, 2, 256), 0);
  EXPECT_EQ(soc_isp_tile_frame(static_cast<SocIspTileOrder>(3), 1), -EINVAL);
  for (unsigned isp : kTiles) wr(isp, 0x400, 1);
  ASSERT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_ALTERNATE, 3), 0);
  EXPECT_EQ(soc_isp_frame_count(0), 3u);
  EXPECT_EQ(soc_isp_frame_count(1), 3u);
  EXPECT_EQ(soc_isp_tile_set(nullptr, 0, 0, 0), 0);
  EXPECT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_FORWARD, 1), -EINVAL);
}

TEST_F(IspTiles, EachTileMeasuresItsCellOfTheFirstTilesScene) {
  ASSERT_EQ(soc_isp_scene_preset(0, SOC_SCENE_GRADIENT, 3840, 2160), 0);  // 16 columns of 240
  ASSERT_EQ(soc_isp_tile_set(kTiles, 2, 2, 256), 0);
  for (unsigned isp : kTiles) {
    wr(isp, 0x400, 1);
    wr(isp, 0x26A4, 0);
    wr(isp, 0x26A8, 60 | 67 << 16);  // 32 x 60 = 1920 wide
    wr(isp, 0x26A0, 1);
    wr(isp, 0x1300, 4);
    wr(isp, 0x13C0, shmPa(0x10000 * (isp + 1)));
    wr(isp, 0x13C4, SOC_ISP_EXP_BLOCK_BYTES);
  }
  ASSERT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_FORWARD, 1), 0);
  std::vector<uint32_t> w0(4096), w1(4096);
  memcpy(w0.data(), shm(0x10000), SOC_ISP_EXP_BLOCK_BYTES);
  memcpy(w1.data(), shm(0x20000), SOC_ISP_EXP_BLOCK_BYTES);
  EXPECT_GT(w1[4 * 31], w0[4 * 31]) << "the right cell is brighter";
  // Tile 1's input starts 256 pixels left of the middle: its first block is what tile 0
  // measures from 1664.
  wr(0, 0x26A4, 1664);
  ASSERT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_FORWARD, 1), 0);
  std::vector<uint32_t> moved(4096);
  memcpy(moved.data(), shm(0x10000), SOC_ISP_EXP_BLOCK_BYTES);
  EXPECT_EQ(moved[0], w1[0]);
  EXPECT_EQ(moved[4 * 3 + 1], w1[4 * 3 + 1]);
}

// 4 x 3 cells of one ISP: each frame measures the cell its run list names in 0x18. A cell's
// blocks are what the ISP measures without cells from the cell's first input pixel.
TEST_F(IspTiles, CellsOfOneIspEachMeasureTheCellTheirRunListNames) {
  EXPECT_EQ(soc_isp_tile_cells(SOC_ISP_COUNT, 4, 3, 256), -EINVAL);
  EXPECT_EQ(soc_isp_tile_cells(2, 4, 4, 256), -EINVAL) << "sixteen cells";
  EXPECT_EQ(soc_isp_tile_cells(2, 4, 0, 256), -EINVAL);
  ASSERT_EQ(soc_isp_scene_preset(2, SOC_SCENE_GRADIENT, 3840, 2160), 0);
  wr(2, 0x400, 1);
  wr(2, 0x26A4, 0);
  wr(2, 0x26A8, 30 | 40 << 16);  // 32 x 30 = 960 wide
  wr(2, 0x26A0, 1);
  wr(2, 0x1300, 4);
  wr(2, 0x13C0, shmPa(0x10000));
  wr(2, 0x13C4, SOC_ISP_EXP_BLOCK_BYTES);
  auto measure = [&](uint32_t listWord) {
    wr(2, 0x18, listWord);
    EXPECT_EQ(soc_isp_frame(2, 1), 0);
    std::vector<uint32_t> w(4096);
    memcpy(w.data(), shm(0x10000), SOC_ISP_EXP_BLOCK_BYTES);
    return w;
  };
  // Without cells: the blocks from 704 (cell 1's input, 256 left of 960) and from 1664 (cell 2).
  wr(2, 0x26A4, 704);
  const std::vector<uint32_t> at704 = measure(0);
  wr(2, 0x26A4, 1664);
  const std::vector<uint32_t> at1664 = measure(0);
  ASSERT_NE(at704[0], at1664[0]);
  wr(2, 0x26A4, 0);
  ASSERT_EQ(soc_isp_tile_cells(2, 4, 3, 256), 0);
  struct {
    uint32_t listWord;
    const std::vector<uint32_t> *expected;
  } const cases[] = {
      {1u << 20, &at704},                 // cell 1
      {2u << 20, &at1664},                // cell 2
      {(1u << 20) | (1u << 2), &at704},   // cell 5: column 1 of row 1, the gradient runs across
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.listWord);
    const std::vector<uint32_t> got = measure(c.listWord);
    EXPECT_EQ(got[0], (*c.expected)[0]);
    EXPECT_EQ(got[4 * 3 + 1], (*c.expected)[4 * 3 + 1]);
  }
  EXPECT_GT(measure(3u << 20)[4 * 31], measure(0)[4 * 31]) << "cell 3, on the right, is brighter than cell 0";
  ASSERT_EQ(soc_isp_tile_cells(2, 0, 0, 0), 0);
  wr(2, 0x26A4, 704);
  EXPECT_EQ(measure(2u << 20)[0], at704[0]) << "cells ended: the list word selects nothing";
}

TEST_F(IspTiles, TilesWriteTheirColumnsOfOnePictureWithItsPattern) {
  constexpr uint32_t kBuf = 0x30000, kLine = 256, kLines = 8;
  memset(shm(kBuf), 0xEE, kLine * kLines);
  ASSERT_EQ(soc_isp_tile_set(kTiles, 2, 2, 256), 0);
  const uint32_t widths[2] = {112, 144};
  for (unsigned isp : kTiles) {
    wr(isp, 0x1300, 1);
    wr(isp, 0x1324, shmPa(kBuf) + (isp ? widths[0] : 0));
    wr(isp, 0x1328, kLine * kLines);
    wr(isp, 0x1330, kLine);
    wr(isp, 0x1334, widths[isp]);
    wr(isp, 0x1338, kLines);
    wr(isp, 0x1310, 0x38);  // the buffer reaches its shadow at once, the ISP off
    wr(isp, 0x400, 1);
  }
  ASSERT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_REVERSE, 1), 0);
  for (uint32_t y = 0; y < kLines; y++)
    for (uint32_t x = 0; x < kLine; x += 4) {
      uint32_t v;
      memcpy(&v, shm(kBuf + y * kLine + x), 4);
      const uint32_t frame = soc_isp_frame_count(0);
      const uint32_t want = x < widths[0] + widths[1] ? soc_isp_mi_pattern(frame, 0, x, y) : 0xEEEEEEEEu;
      ASSERT_EQ(v, want) << x << ", " << y;
    }
}

// 2 x 2 cells of one ISP, each a frame programmed at its own part of one buffer: together
// they write the whole picture's pattern with the first cell's frame number, and no cell
// writes outside its part (cell 2 runs before cell 1, whose part stays untouched till then).
TEST_F(IspTiles, CellsOfOneIspWriteTheirPartsOfOnePicture) {
  constexpr uint32_t kBuf = 0x30000, kLine = 256, kLines = 8;
  constexpr uint32_t kWidths[2] = {112, 144}, kRows[2] = {3, 5};
  memset(shm(kBuf), 0xEE, kLine * kLines);
  ASSERT_EQ(soc_isp_tile_cells(2, 2, 2, 0), 0);
  wr(2, 0x1300, 1);
  wr(2, 0x1328, kLine * kLines);
  wr(2, 0x1330, kLine);
  const uint32_t listWord[4] = {0, 1u << 20, 2u << 20, 3u << 20};
  uint32_t first = 0;
  for (uint32_t t : {0u, 2u, 1u, 3u}) {
    SCOPED_TRACE(t);
    const uint32_t col = t % 2, row = t / 2;
    wr(2, 0x400, 0);
    wr(2, 0x18, listWord[t]);
    wr(2, 0x1324, shmPa(kBuf) + (col ? kWidths[0] : 0) + (row ? kRows[0] * kLine : 0));
    wr(2, 0x1334, kWidths[col]);
    wr(2, 0x1338, kRows[row]);
    wr(2, 0x1310, 0x38);  // the buffer reaches its shadow at once, the ISP off
    wr(2, 0x400, 1);
    ASSERT_EQ(soc_isp_frame(2, 1), 0);
    if (t == 0) first = soc_isp_frame_count(2);
    if (t == 2) {
      uint32_t v;
      memcpy(&v, shm(kBuf + kWidths[0]), 4);
      EXPECT_EQ(v, 0xEEEEEEEEu) << "cell 1's part before it ran";
    }
  }
  for (uint32_t y = 0; y < kLines; y++)
    for (uint32_t x = 0; x < kLine; x += 4) {
      uint32_t v;
      memcpy(&v, shm(kBuf + y * kLine + x), 4);
      const uint32_t want = x < kWidths[0] + kWidths[1] ? soc_isp_mi_pattern(first, 0, x, y) : 0xEEEEEEEEu;
      ASSERT_EQ(v, want) << x << ", " << y;
    }
  ASSERT_EQ(soc_isp_tile_cells(2, 0, 0, 0), 0);
}

TEST_F(IspTiles, ATileReadsItsLinesOutOfTheInputPicture) {
  constexpr uint32_t kIn = 0x38000, kLine = 64, kLines = 4, kPart = 24;
  for (uint32_t i = 0; i < kLine * kLines; i++) shm(kIn)[i] = static_cast<uint8_t>(i % kLine);
  wr(1, 0x166C, shmPa(kIn) + 32);
  wr(1, 0x1674, kLine);
  wr(1, 0x1690, kPart);
  wr(1, 0x1678, kLine * kLines);
  wr(1, 0x1300, 1u << 14);
  wr(1, 0x1300, 1u << 14 | 1u << 15);
  SocIspRdmaRead r = {};
  ASSERT_EQ(soc_isp_rdma_reads(1, &r, 1), 1u);
  uint32_t want = 0;
  for (uint32_t x = 32; x < 32 + kPart; x++) want += x;
  EXPECT_EQ(r.ok, 1u);
  EXPECT_EQ(r.sum, want * kLines);
}

}  // namespace
