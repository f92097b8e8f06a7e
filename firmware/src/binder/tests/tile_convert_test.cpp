// The tile binder's conversions: the memory-interface split (width split and carry, raw
// overlap, buffer offsets, read-DMA windows), the statistics splits and merges (exposure,
// auto focus, white balance), lens shading, CAC centres and the WDR record.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "lumic_mi_api.h"
#include "tile_fixture.h"

namespace {

using routingtest::Traces;
using tiletest::inTask;

// The CAC test reads centerH and centerV out of these records and expects them packed into one
// register, so a change of size or offset stops the build here instead of showing up as a wrong
// centre.
static_assert(sizeof(LumicIspDmscDev_t) == 32 && offsetof(LumicIspDmscDev_t, centerH) == 20 &&
                  offsetof(LumicIspDmscDev_t, centerV) == 22,
              "the demosaic CAC record the tile scratch records hold");

// Joint mode 1 gives each tile its own ISP, so those tests peek at ISP 0 and ISP 1 directly. In
// joint mode 2 twelve devices share ISP 0 and a peek could not tell them apart, so those tests
// read through the binder by tile number.
class TileConvert : public tiletest::OnTiles {
 protected:
  const BinderHalApiOps_t *ops = BinderTileModeGetOps();
  // Goes through the open binder's private handle in a kernel task, so open() must have succeeded
  // first.
  uint32_t readId(uint8_t t, uint32_t offset) {
    return inTask([&] { return ops->ReadIdRegister(b_->privHandle, t, offset); });
  }
};

// Input and output sizes are equal, so no scaling enters the widths and crop offsets the tests
// expect. The raw test passes 10 as the mode and keeps the rest.
LumicMiPathConfig_t yuvPath(uint32_t width, uint32_t height, uint32_t mode = 3) {
  LumicMiPathConfig_t p = {};
  p.enable = 1;
  p.dataMode = mode;
  p.layout = 2;
  p.inWidth = p.outWidth = width;
  p.inHeight = p.outHeight = height;
  return p;
}

// Tile 0 gets half the width rounded down to a multiple of 16, and tile 1 gets its own half plus
// what was cut off. For 1000 the half is 500, so tile 0 takes 496 and tile 1 takes 504. Tile 1
// then starts 4 pixels earlier inside its overlap, at 256 - 4 = 252. For 1030 the half is 515,
// giving 512, 518 and 253.
TEST_F(TileConvert, YuvWidthsAreRoundedToSixteenWithTheCarryGoingToTheNextTile) {
  ASSERT_TRUE(open(1));
  struct Case {
    uint32_t width;
    uint32_t w0, w1;
    uint16_t crop1;
  } cases[] = {{1920, 960, 960, 256}, {1000, 496, 504, 252}, {1030, 512, 518, 253}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_EQ(input(static_cast<uint16_t>(c.width), 1080), RET_SUCCESS);
    // The crops and the carry live in the open binder across commands, so they are cleared for
    // each width; otherwise a value from the case before could pass for this one's.
    for (uint32_t t = 0; t < 2; t++) tile(t).crop = {};
    ctx()->widthCarry = 0;
    dev_->miCfg = {};
    dev_->miCfg.path[0] = yuvPath(c.width, 1080);
    ASSERT_EQ(ioctl(0x1708, &dev_->miCfg), RET_SUCCESS);
    EXPECT_EQ(tile(0).miCfg.path[0].outWidth, c.w0);
    EXPECT_EQ(tile(1).miCfg.path[0].outWidth, c.w1);
    EXPECT_EQ(tile(1).miCfg.path[0].tileWidth, c.width) << "the one buffer's line";
    EXPECT_EQ(ctx()->tileLineBytes[0][0], c.w0);
    EXPECT_EQ(ctx()->tileLineBytes[1][0], c.w1);
    EXPECT_EQ(ctx()->tileLines[1][0], 1080u);
    // The last tile uses the carry up. One left over would widen a tile of the next path or
    // picture.
    EXPECT_EQ(ctx()->widthCarry, 0);
    EXPECT_EQ(tile(0).crop.path[0].window.hOffset, 0);
    EXPECT_EQ(tile(1).crop.path[0].window.hOffset, c.crop1);
    EXPECT_EQ(tile(1).crop.path[0].window.width, c.w1);
    EXPECT_EQ(ctx()->overlap, 256);
  }
}

// The input split comes first and includes the 256 overlap. Configuring a raw path afterwards has
// to go back and narrow the input windows already set, from 2176 to 1920.
TEST_F(TileConvert, ARawPathTakesTheOverlapAwayFromTheInputSplit) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  EXPECT_EQ(tile(1).input.acqWindow.width, 1920 + 256);
  dev_->miCfg = {};
  dev_->miCfg.path[0] = yuvPath(3840, 2160, 10);
  ASSERT_EQ(ioctl(0x1708, &dev_->miCfg), RET_SUCCESS);
  EXPECT_EQ(ctx()->overlap, 0);
  EXPECT_EQ(ctx()->tileLineBytes[0][0], 1920u);
  EXPECT_EQ(tile(1).input.acqWindow.width, 1920);
  // Read from the model's register, so the narrower window has reached ISP 1 and not just the
  // record kept for it.
  EXPECT_EQ(soc_isp_peek(1, 0x410), 1920u);
  // The reference buffer of each tile: height x the 12-bit packed line of its width.
  EXPECT_EQ(ctx()->refBufSize[1], 2160u * ((1920u * 12 + 127) / 128) * 16);
  // A line of 1920 x 12 = 23,040 bits fills 180 units of 128 bits, or 2880 bytes. That makes
  // 6,220,800 bytes a tile and 12,441,600 for the two together.
  uint32_t sum = 0;
  EXPECT_EQ(ops->GetRefBufSize(b_->privHandle, &sum), RET_SUCCESS);
  EXPECT_EQ(sum, 2 * ctx()->refBufSize[1]);
}

TEST_F(TileConvert, BufferAddressesMoveByTheTilesToTheLeftAndTheRowsAbove) {
  ASSERT_TRUE(open(1));
  // The line bytes and line counts are normally left behind by the path configuration. Setting
  // them by hand makes the expected addresses depend on these numbers alone.
  for (uint32_t t = 0; t < 2; t++) ctx()->tileLineBytes[t][0] = 1920, ctx()->tileLines[t][0] = 1080;
  LumicMiBufferCmd_t buf = {};
  buf.type = 3;
  buf.path = 0;
  buf.baseAddr[0] = 0x100000;
  buf.baseAddr[1] = 0x300000;
  buf.size[0] = buf.size[1] = 0x200000;
  ASSERT_EQ(ioctl(0x1700, &buf), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(0, 0x1324), 0x100000u);
  EXPECT_EQ(soc_isp_peek(1, 0x1324), 0x100000u + 1920);
  // The second plane moves right by the same 1920 bytes as the first.
  EXPECT_EQ(soc_isp_peek(1, 0x1324 + 28), 0x300000u + 1920);
  close();

  ASSERT_TRUE(open(2));
  // Four tiles of 960 bytes make a buffer line of 3840. Tile 6, in column 2 of row 1, therefore
  // starts 2 x 960 + 720 x 3840 = 2,766,720 bytes into the buffer.
  for (uint32_t t = 0; t < 12; t++) ctx()->tileLineBytes[t][0] = 960, ctx()->tileLines[t][0] = 720;
  ASSERT_EQ(ioctl(0x1700, &buf), RET_SUCCESS);
  for (uint8_t t = 0; t < 12; t++)
    EXPECT_EQ(readId(t, 0x1324), 0x100000u + 960 * (t % 4) + 720 * 3840 * (t / 4)) << +t;
  // A tile that takes no part gets an all-zero record (which programs nothing); the tiles
  // right of it in its row move left.
  std::atomic_ref<uint32_t>(ctx()->tileActive[5]).store(0);
  // A new base address shows which tiles are programmed again: one that still answers with
  // 0x100000 was left alone.
  buf.baseAddr[0] = 0x200000;
  ASSERT_EQ(ioctl(0x1700, &buf), RET_SUCCESS);
  // Tile 5 keeps its old address. Tile 6 now has one active tile to its left instead of two, so it
  // moves from 1920 to 960, while the 720 lines above still count at 3840 bytes each.
  EXPECT_EQ(readId(5, 0x1324), 0x100000u + 960 + 720 * 3840);
  EXPECT_EQ(readId(4, 0x1324), 0x200000u + 720 * 3840);
  EXPECT_EQ(readId(6, 0x1324), 0x200000u + 960 + 720 * 3840);
}

// Each tile reads its share of the picture plus 256 samples towards a neighbour. With two tiles,
// the second starts at 1920 - 256 = 1664 and both read 1920 + 256 = 2176 samples.
TEST_F(TileConvert, EachTileReadsItsWindowOfTheInputPicture) {
  ASSERT_TRUE(open(1));
  LumicMiRdmaCfg_t dma = {};
  dma.type = 10;
  dma.baseAddr = 0x400000;
  dma.width = 3840;
  dma.height = 2160;
  ASSERT_EQ(ioctl(0x3401, &dma), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(0, 0x166C), 0x400000u);
  EXPECT_EQ(soc_isp_peek(1, 0x166C), 0x400000u + 1664);
  EXPECT_EQ(soc_isp_peek(0, 0x1670), 2176u);
  EXPECT_EQ(soc_isp_peek(1, 0x1670), 2176u);
  close();

  ASSERT_TRUE(open(2));
  // Samples now take two bytes, so both the horizontal offset and the line length double in the
  // address.
  dma.type = 15;
  dma.align = 1;  // 16-bit containers
  ASSERT_EQ(ioctl(0x3401, &dma), RET_SUCCESS);
  // Column 2, row 1: 2 x 960 - 256 samples in, 720 - 256 lines down.
  EXPECT_EQ(readId(6, 0x166C), (0x400000u + 2 * (1920 - 256) + (720 - 256) * 3840 * 2) & ~0xfu);
  // A middle column has a neighbour on both sides, so the overlap is added twice: 960 + 2 x 256 =
  // 1472.
  EXPECT_EQ(readId(6, 0x1670), 960u + 512);
}

// The window is halved like the picture, and tile 1 measures from 256 on so that the overlap is
// not counted twice. Each tile's statistics slice is 1024 blocks of four words, 16,384 bytes, and
// the slices lie one after another from the given address.
TEST_F(TileConvert, ExposureWindowsAndSlicesPerTile) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  LumicIspExpDev_t e = {};
  e.enable = 1;
  e.width = 3840;
  e.height = 2160;
  e.statisticsAddress = 0x800000;
  ASSERT_EQ(ioctl(0x0e00, &e), RET_SUCCESS);
  for (uint32_t t = 0; t < 2; t++) {
    EXPECT_EQ(tile(t).exp.width, 1920);
    EXPECT_EQ(tile(t).exp.height, 2160);
    EXPECT_EQ(tile(t).exp.hOffset, t ? 256 : 0);
    EXPECT_EQ(tile(t).exp.statisticsAddress, 0x800000u + 16384 * t);
  }
  EXPECT_EQ(ctx()->expected[tile::kStatExp], 0x3u);
  // Each tile's ratio from its own window.
  tile(1).exp.width = 640;
  float ratio = 1.0f;
  ASSERT_EQ(ioctl(0x0e02, &ratio), RET_SUCCESS);
  // The expected register value for a ratio of 1. Tile 0 is 1920 wide (1920 / 64 = 30), which
  // gives 65,566 / 60 = 1092. Tile 1, cut to 640 above (640 / 64 = 10), gives 65,546 / 20 = 3277.
  // One ratio computed for both tiles would fail one of the checks.
  auto value = [](uint32_t b) { return static_cast<uint32_t>(static_cast<float>(b + 65536) / static_cast<float>(2 * b)); };
  EXPECT_EQ(soc_isp_peek(0, 0x26ac) & 0xffff, value(30) & 0xffff);
  EXPECT_EQ(soc_isp_peek(1, 0x26ac) & 0xffff, value(10) & 0xffff);

  Traces t;
  // The window no longer covers the 3840 wide picture. The log is cleared first, so an empty one
  // shows that the refusal came before any write to ISP 0.
  e.width = 3000;
  soc_isp_log_clear();
  EXPECT_EQ(ioctl(0x0e00, &e), RET_FAILURE);
  EXPECT_TRUE(t.has("BinderTileModeCfgExpV2 window size unmatch!\n"));
  EXPECT_TRUE(routingtest::writes(0).empty());
}

TEST_F(TileConvert, ExposureBlocksAverageTheFineBlocksOfTheGrid) {
  // Each word encodes its ISP, its column and its place in the block, so a wrong source block
  // changes the average visibly.
  std::vector<uint32_t> slices(2 * 4096), out(4096);
  for (uint32_t isp = 0; isp < 2; isp++)
    for (uint32_t b = 0; b < 1024; b++)
      for (uint32_t l = 0; l < 4; l++) slices[isp * 4096 + b * 4 + l] = isp * 100000 + (b % 32) * 100 + l;
  // Two slices side by side are 64 fine columns for 32 output columns, so two neighbours are
  // averaged. Output column 16 is the first one from ISP 1: (100,002 + 100,102) / 2 = 100,052.
  // Output column 3 takes ISP 0's columns 6 and 7, giving 650.
  tile::mergeExposure({2, 1, 2}, slices.data(), out.data());
  // Block (16, j) of a 2 x 1 grid: ISP 1's blocks 0 and 1 of row j.
  EXPECT_EQ(out[(5 * 32 + 16) * 4 + 2], (100000 + 0 + 2 + 100000 + 100 + 2) / 2);
  EXPECT_EQ(out[(5 * 32 + 3) * 4 + 0], (600 + 700) / 2u);

  // The 4 x 3 grid has 128 x 96 fine blocks, so 4 x 3 of them make one output block. Each slice is
  // filled with its ISP's number, so the result names the slice it came from.
  std::vector<uint32_t> twelve(12 * 4096, 0), merged(4096);
  for (uint32_t isp = 0; isp < 12; isp++)
    for (uint32_t w = 0; w < 4096; w++) twelve[isp * 4096 + w] = isp;
  tile::mergeExposure({4, 3, 12}, twelve.data(), merged.data());
  // Output block (0, 0): fine blocks of columns 0..3 and rows 0..2, all in ISP 0's corner.
  EXPECT_EQ(merged[0], 0u);
  // Output block (31, 31): fine columns 124..127 and rows 93..95: ISP 3 + 4 x 2 = 11.
  EXPECT_EQ(merged[(31 * 32 + 31) * 4], 11u);
}

TEST_F(TileConvert, TheExposureMergeReadsEveryTilesSliceFromTheBlock) {
  ASSERT_TRUE(open(1));
  const uint32_t block = inTask([&] { return KvoMmbAlloc(mmb_, 2 * 16384, nullptr, KVO_MMB_MEM_PRIV); });
  std::vector<uint32_t> slices(2 * 4096);
  for (uint32_t i = 0; i < slices.size(); i++) slices[i] = i * 7;
  ASSERT_EQ(inTask([&] { return KvoMmbWrite(mmb_, block, slices.data(), 2 * 16384); }), RET_SUCCESS);
  // The merge command finds the slices through the address in the driver's own structure, so
  // setting it here replaces a whole exposure configuration.
  dev_->exp.statisticsAddress = block;
  std::vector<uint32_t> out(4096), expected(4096);
  ASSERT_EQ(ioctl(0x0e03, out.data()), RET_SUCCESS);
  // mergeExposure itself is checked against worked numbers in the test before; here it serves as
  // the reference for the words read back from memory.
  tile::mergeExposure({2, 1, 2}, slices.data(), expected.data());
  EXPECT_EQ(out, expected);
  EXPECT_EQ(inTask([&] { return KvoMmbFree(mmb_, block); }), RET_SUCCESS);
}

// Windows not listed stay all zero. The list must not be longer than the record's window array, as
// nothing checks it.
LumicIspAfmDev_t afm(std::initializer_list<LumicIspWindow_t> w) {
  LumicIspAfmDev_t a = {};
  a.enable = 1;
  uint32_t k = 0;
  for (const LumicIspWindow_t &x : w) a.windows[k++] = x;
  return a;
}

// The picture is cut at 1920. The first set ends at pixel 1000 at the latest, so ISP 1 has nothing
// to measure: it is disabled and left out of the expected statistics.
TEST_F(TileConvert, AutoFocusWindowsAreSplitAtTheMiddleAndMerged) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  LumicIspAfmDev_t left = afm({{100, 100, 350, 400}, {500, 100, 100, 100}, {900, 100, 100, 100}});
  ASSERT_EQ(ioctl(0x0400, &left), RET_SUCCESS);
  EXPECT_EQ(tile(1).afm.enable, 0u);
  EXPECT_EQ(tile(1).afm.windows[0].width, 1);
  EXPECT_EQ(tile(0).afm.luminanceShift, 1u);  // 350 x 400 / 2 = 70,000
  EXPECT_EQ(tile(0).afm.tenengradShift, 3u);
  EXPECT_EQ(ctx()->expected[tile::kStatAfm], 0x1u);

  // One window of each kind. The first covers 1800 to 2000 and is cut into 120 pixels on the left
  // and 80 on the right, the second lies right of the middle and the third left of it.
  LumicIspAfmDev_t across = afm({{1800, 10, 200, 100}, {2000, 10, 100, 100}, {10, 10, 100, 100}});
  ASSERT_EQ(ioctl(0x0400, &across), RET_SUCCESS);
  EXPECT_EQ(tile(0).afm.windows[0].width, 120);
  EXPECT_EQ(tile(1).afm.windows[0].hOffset, 256);
  EXPECT_EQ(tile(1).afm.windows[0].width, 80);
  EXPECT_EQ(tile(1).afm.windows[1].hOffset, 2000 - 1920 + 256);
  EXPECT_EQ(tile(0).afm.enable, 1u);
  EXPECT_EQ(tile(1).afm.enable, 1u);
  EXPECT_EQ(ctx()->afmMask, 0x3u);

  // Results are put in place by hand. Which tile's word counts depends on how the command above
  // sorted the windows, so the merge must follow that configuration. Words 0 to 2 and words 3 to 5
  // each belong to windows 0 to 2.
  const uint32_t a0[6] = {100, 10, 30, 5, 6, 7}, a1[6] = {300, 20, 40, 50, 60, 70};
  memcpy(ctx()->afmResult[0], a0, sizeof a0);
  memcpy(ctx()->afmResult[1], a1, sizeof a1);
  uint32_t out[6] = {};
  ASSERT_EQ(ioctl(0x0401, out), RET_SUCCESS);
  EXPECT_EQ(out[0], 200u);  // in both halves: averaged
  EXPECT_EQ(out[1], 20u);   // right half only
  EXPECT_EQ(out[2], 30u);   // left half only
  EXPECT_EQ(out[3], 55u);   // in both halves: added
  EXPECT_EQ(out[4], 60u);
  EXPECT_EQ(out[5], 7u);
  close();
  ASSERT_TRUE(open(2));
  EXPECT_EQ(ioctl(0x0400, &across), RET_NOT_SUPPORT) << "no split over a 4 x 3 grid";
}

// The window spans 1000 to 2000, so 920 pixels fall left of 1920 and 80 to its right, where they
// start behind ISP 1's 256 overlap.
TEST_F(TileConvert, WhiteBalanceWindowsAcrossTheMiddleAreSplit) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  LumicIspWbDev_t wb = {};
  wb.gains = {1100, 1024, 1024, 1300};
  wb.x = 1000;
  wb.width = 1000;
  wb.height = 500;
  ASSERT_EQ(ioctl(0x1d02, &wb), RET_SUCCESS);
  EXPECT_EQ(tile(0).wb.width, 920);
  EXPECT_EQ(tile(1).wb.x, 256);
  EXPECT_EQ(tile(1).wb.width, 80);
  EXPECT_EQ(ctx()->awbSplit, 3u);
  EXPECT_EQ(ctx()->expected[tile::kStatAwb], 3u);
  // Only the window is split; ISP 1 gets the picture's gains unchanged.
  EXPECT_EQ(soc_isp_peek(1, 0x053C), 1100u << 16 | 1300u);
  // A window wholly in the left half is not cut, and ISP 1's record then holds it as given, not
  // moved into that tile's coordinates.
  wb.x = 10;
  wb.width = 100;
  ASSERT_EQ(ioctl(0x1d02, &wb), RET_SUCCESS);
  EXPECT_EQ(tile(1).wb.x, 10);
  EXPECT_EQ(tile(1).wb.width, 100);
}

// 32 sectors of `width` each, gains rising linearly along every row.
LumicIspLscDev_t lscRecord(std::vector<uint16_t> sectors) {
  LumicIspLscDev_t l = {};
  for (uint32_t k = 0; k < 32; k++) l.xSize[k] = sectors[k];
  for (uint32_t k = 0; k < 16; k++) l.ySize[k] = 64;
  // The gain at a node is 1024 plus half its distance from the left edge. The tests can therefore
  // work out the right gain at any new boundary from its pixel position alone.
  uint32_t pos = 0;
  for (uint32_t t = 0; t < 33; t++) {
    for (uint32_t ch = 0; ch < 4; ch++)
      for (uint32_t row = 0; row < 33; row++) l.matrix[ch][row][t] = static_cast<uint16_t>(1024 + pos / 2);
    // There are 33 nodes but 32 sectors, so the last node has no sector after it to add.
    if (t < 32) pos += sectors[t];
  }
  return l;
}

// The braces form an iterator range, since a pointer cannot become a uint16_t element.
std::vector<uint16_t> sectorsOf(const LumicIspLscDev_t &l) { return {l.xSize, l.xSize + 32}; }

TEST_F(TileConvert, LensShadingSectorsAreLaidOutAgainOverEachHalf) {
  auto src = lscRecord(std::vector<uint16_t>(32, 120));
  auto d0 = std::make_unique<LumicIspLscDev_t>(), d1 = std::make_unique<LumicIspLscDev_t>();
  ASSERT_EQ(tile::LscTableConvert(&src, d0.get(), d1.get(), 0x1503), RET_SUCCESS);
  // A half of 2176 pixels covers 18 sectors of 120 and 16 pixels of the next. The hardware record
  // needs 32 sectors, so 13 of the 18 are halved: 5 x 120 + 26 x 60 + 16 = 2176. ISP 1's layout is
  // the mirror image.
  std::vector<uint16_t> e0(5, 120), e1 = {16};
  for (int i = 0; i < 26; i++) e0.push_back(60), e1.push_back(60);
  e0.push_back(16);
  for (int i = 0; i < 5; i++) e1.push_back(120);
  EXPECT_EQ(sectorsOf(*d0), e0);
  EXPECT_EQ(sectorsOf(*d1), e1);
  EXPECT_EQ(tile::GetImageWide(d0.get()), 2176u);
  EXPECT_EQ(tile::GetImageWide(d1.get()), 2176u);
  // A gradient is 32,768 divided by the sector size and truncated: 273 for 120, 2048 for 16 and
  // 512 for 64.
  EXPECT_EQ(d0->xGrad[0], 32768 / 120);
  EXPECT_EQ(d0->xGrad[31], 2048);
  EXPECT_EQ(d1->yGrad[3], 512);

  // Linear gains stay on their line at the new boundaries (up to truncation).
  ASSERT_EQ(tile::LscTableConvert(&src, d0.get(), d1.get(), 0x1502), RET_SUCCESS);
  // Node positions are summed from the sectors the 0x1503 conversion left in the same records, so
  // that conversion has to run first. ISP 1's nodes start at picture column 1664.
  for (const auto &[d, origin] : {std::pair{d0.get(), 0u}, std::pair{d1.get(), 3840u - 2176u}}) {
    uint32_t pos = origin;
    for (uint32_t t = 0; t < 33; t++) {
      EXPECT_NEAR(d->matrix[2][7][t], 1024 + pos / 2.0, 1.0) << "node " << t << " from " << origin;
      if (t < 32) pos += sectorsOf(*d)[t];
    }
  }
}

// Here a cut falls into a very wide sector at one end, leaving few sectors on one side of it. With
// a first sector of 2500 the picture is 3740 wide and each half 2126, so both cuts, at 2126 and at
// 1614, lie inside that one sector.
TEST_F(TileConvert, LensShadingWithTheCutInTheFirstOrLastSectors) {
  auto d0 = std::make_unique<LumicIspLscDev_t>(), d1 = std::make_unique<LumicIspLscDev_t>();
  struct Case {
    const char *what;
    std::vector<uint16_t> sectors;
    bool isp1Refused;  // no sector from the right reaches ISP 1's cut: its first sector is empty
  } cases[] = {
      {"one wide first sector", [] { std::vector<uint16_t> s(32, 40); s[0] = 2500; return s; }(), true},
      {"two wide first sectors", [] { std::vector<uint16_t> s(32, 20); s[0] = 1000; s[1] = 1500; return s; }(), false},
      {"one wide last sector", [] { std::vector<uint16_t> s(32, 40); s[31] = 2500; return s; }(), false},
      {"two wide last sectors", [] { std::vector<uint16_t> s(32, 20); s[31] = 1000; s[30] = 1500; return s; }(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto src = lscRecord(c.sectors);
    const uint32_t width = std::accumulate(c.sectors.begin(), c.sectors.end(), 0u);
    // A refusal for ISP 1 still leaves ISP 0's half fully laid out, which the width check below
    // confirms.
    EXPECT_EQ(tile::LscTableConvert(&src, d0.get(), d1.get(), 0x1503), c.isp1Refused ? RET_FAILURE : RET_SUCCESS);
    EXPECT_EQ(tile::GetImageWide(d0.get()), width / 2 + 256);
    if (c.isp1Refused) {
      EXPECT_EQ(d1->xSize[0], 0);
    } else {
      EXPECT_EQ(tile::GetImageWide(d1.get()), width / 2 + 256);
    }
    ASSERT_EQ(tile::LscTableConvert(&src, d0.get(), d1.get(), 0x1502), RET_SUCCESS);
    for (const auto &[d, origin] : {std::pair{d0.get(), 0u}, std::pair{d1.get(), width - (width / 2 + 256)}}) {
      // The gain conversion succeeds even for the refused layout, but ISP 1's sectors give no
      // usable node positions, so only ISP 0 is compared.
      if (c.isp1Refused && d == d1.get()) continue;
      uint32_t pos = origin;
      for (uint32_t t = 0; t < 33; t++) {
        EXPECT_NEAR(d->matrix[0][0][t], 1024 + pos / 2.0, 1.0) << "node " << t;
        if (t < 32) pos += sectorsOf(*d)[t];
      }
    }
  }
}

TEST_F(TileConvert, LensShadingRefusesNarrowPicturesAndZeroSectors) {
  auto d0 = std::make_unique<LumicIspLscDev_t>(), d1 = std::make_unique<LumicIspLscDev_t>();
  LumicIspLscDev_t g = {};
  // Size 7 does not divide 32,768, so its gradient shows the truncation: 4681.
  for (uint32_t k = 0; k < 32; k++) g.xSize[k] = k % 2 ? 7 : 64;
  for (uint32_t k = 0; k < 16; k++) g.ySize[k] = 64;
  ASSERT_EQ(tile::LscGradientGenerate(&g), RET_SUCCESS);
  EXPECT_EQ(g.xGrad[1], 4681);
  EXPECT_EQ(g.xGrad[0], 512);
  g.ySize[15] = 0;
  Traces t;
  EXPECT_EQ(tile::LscGradientGenerate(&g), RET_FAILURE);
  EXPECT_TRUE(t.has("the error lsc->y_grad parameter input\n"));
  EXPECT_EQ(tile::LscGradientGenerate(nullptr), RET_INVALID_PARM);

  std::vector<uint16_t> zero(32, 120);
  // Sector 20 is in the middle of the row, so a check of the outer sectors alone would miss it.
  zero[20] = 0;
  auto src = lscRecord(zero);
  EXPECT_EQ(tile::LscTableConvert(&src, d0.get(), d1.get(), 0x1502), RET_FAILURE);
  EXPECT_EQ(tile::LscTableConvert(&src, d0.get(), d1.get(), 0x1503), RET_FAILURE);

  // Through the binder: nothing is sent for a refused record.
  ASSERT_TRUE(open(1));
  // 31 x 16 + 14 = 510, just under the limit of 512.
  std::vector<uint16_t> narrow(32, 16);
  narrow[0] = 14;  // 510 pixels
  auto small = lscRecord(narrow);
  soc_isp_log_clear();
  EXPECT_EQ(ioctl(0x1503, &small), RET_NOT_AVAILABLE);
  EXPECT_TRUE(t.has("the image less than 512\n"));
  // The record with the zero sector is refused with a different code than the narrow one, and
  // neither may leave a write on either ISP.
  EXPECT_EQ(ioctl(0x1502, &src), RET_FAILURE);
  EXPECT_TRUE(routingtest::writes(0).empty());
  EXPECT_TRUE(routingtest::writes(1).empty());
}

TEST_F(TileConvert, LensShadingRecordsReachBothIspsConverted) {
  ASSERT_TRUE(open(1));
  auto src = std::make_unique<LumicIspLscDev_t>(lscRecord(std::vector<uint16_t>(32, 120)));
  src->enable = 1;
  ASSERT_EQ(ioctl(0x1503, src.get()), RET_SUCCESS);
  EXPECT_EQ(tile(1).lsc.xSize[0], 16);
  EXPECT_EQ(tile(1).lsc.enable, 1u);
  ASSERT_EQ(ioctl(0x1502, src.get()), RET_SUCCESS);
  // Tile 0's node 31 lies at 5 x 120 + 26 x 60 = 2160, exactly on source node 18, so the gain must
  // match without interpolation.
  EXPECT_EQ(tile(0).lsc.matrix[1][3][31], src->matrix[1][3][18]);
  EXPECT_FALSE(routingtest::writes(1).empty());
}

// aBlue is a marker: finding it in a tile's scratch record shows that the rest of the record came
// along with the centre.
LumicIspDmscDev_t cac(uint16_t h, uint16_t v) {
  LumicIspDmscDev_t c = {};
  c.enable = 1;
  c.aBlue = 11;
  c.centerH = h;
  c.centerV = v;
  return c;
}

TEST_F(TileConvert, CacCentresGoIntoEachTilesCoordinates) {
  // A tile's centre is the picture's minus the tile's origin, overlap included. Tile 6 starts at
  // column 1920 - 256 and row 720 - 256, so (1920, 1080) becomes (256, 616). Tile 11 starts right
  // of and below the centre, so its values are negative, -704 and -104, and are kept as 16-bit
  // two's complement.
  struct Case {
    uint32_t joint;
    uint8_t tile;
    uint16_t h, v;
  } cases[] = {{1, 0, 1920, 1080}, {1, 1, 256, 1080}, {2, 6, 256, 616}, {2, 0, 1920, 1080}, {2, 11, static_cast<uint16_t>(1920 - 2624), static_cast<uint16_t>(1080 - 1184)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tile);
    ASSERT_TRUE(open(c.joint));
    ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
    LumicIspDmscDev_t r = cac(1920, 1080);
    ASSERT_EQ(ioctl(0x2a05, &r), RET_SUCCESS);
    EXPECT_EQ(tile(c.tile).dmsc.centerH, c.h);
    EXPECT_EQ(tile(c.tile).dmsc.centerV, c.v);
    EXPECT_EQ(ctx()->cacScratch[c.tile].aBlue, 11);
    EXPECT_EQ(readId(c.tile, 0x3e48), uint32_t{c.v} << 16 | c.h);
    close();
  }
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  Traces t;
  soc_isp_log_clear();
  // One pixel off the middle of the 3840 wide picture is enough for a refusal, and neither ISP may
  // have been written by then.
  LumicIspDmscDev_t off = cac(1921, 1080);
  EXPECT_EQ(ioctl(0x2a05, &off), RET_NOT_SUPPORT);
  EXPECT_TRUE(t.has("The optical center and image center must be the same.\n"));
  EXPECT_TRUE(routingtest::writes(0).empty());
  EXPECT_TRUE(routingtest::writes(1).empty());
}

// A refusing tile in the middle of the 4 x 3 grid: every tile is still programmed and the
// answer is the refusal, not the last tile's success.
TEST_F(TileConvert, ATileRefusingCacOrWdrMidwayDoesNotStopTheOthersAndIsAnswered) {
  std::vector<uint32_t> all(12);
  std::iota(all.begin(), all.end(), 0u);
  // Tile 5 refuses in the middle and tile 0 right at the start. In both cases tile 11 succeeds
  // last, so returning the last result would hide the refusal.
  for (uint32_t refused : {5u, 0u}) {
    SCOPED_TRACE(refused);
    ASSERT_TRUE(open(2));
    ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
    // The hook sits in the context that open() created, so it is installed anew each round. It
    // goes in after input(), whose commands would otherwise appear in the list of tiles.
    tiletest::RefusingLower::install(ctx(), refused);
    Traces t;
    LumicIspDmscDev_t r = cac(1920, 1080);
    EXPECT_EQ(ioctl(0x2a05, &r), RET_FAILURE);
    EXPECT_TRUE(t.has("BinderTileModeDmscCac: BinderTileModeInternalIoctl failed!\n"));
    EXPECT_EQ(tiletest::RefusingLower::sent, all);
    EXPECT_EQ(readId(11, 0x3e48), uint32_t{static_cast<uint16_t>(1080 - 1184)} << 16 |
                                      static_cast<uint16_t>(1920 - 2624))
        << "the tiles after the refusal are programmed";
    // Cleared so that the WDR command's list is compared on its own.
    tiletest::RefusingLower::sent.clear();
    auto w = std::make_unique<LumicIspWdr5Dev_t>();
    memset(w.get(), 0, sizeof *w);
    w->satX[3] = 77;
    EXPECT_EQ(ioctl(0x1f09, w.get()), RET_FAILURE);
    EXPECT_EQ(tiletest::RefusingLower::sent, all);
    EXPECT_EQ(tile(11).wdr5.satX[3], 77u);
    close();
  }
}

// The record is not adapted per tile; the marker in satX must turn up unchanged in all twelve.
TEST_F(TileConvert, TheWdrRecordGoesToEveryTile) {
  ASSERT_TRUE(open(2));
  auto w = std::make_unique<LumicIspWdr5Dev_t>();
  memset(w.get(), 0, sizeof *w);
  w->satX[3] = 77;
  ASSERT_EQ(ioctl(0x1f09, w.get()), RET_SUCCESS);
  for (uint32_t t = 0; t < 12; t++) EXPECT_EQ(tile(t).wdr5.satX[3], 77u) << t;
}

}  // namespace
