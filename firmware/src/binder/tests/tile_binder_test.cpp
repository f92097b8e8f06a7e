// The tile-mode binder: grids of the joint modes, open refusals, register traffic and reads
// through the tile of the open id, the routing of unchanged commands, and the module-command
// splits (ISP input, crop, defect pixels, both histograms, statistics DMA).
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "tile_fixture.h"

namespace {

using routingtest::Traces;
using tiletest::inTask;

class TileBinder : public tiletest::OnTiles {};

// A mode gives columns x rows tiles, so mode 2 gives 4 x 3 = 12. Modes 0 and 3 end up on the 2 x 1
// grid like mode 1, but with a trace, so an unknown mode is not a refusal.
TEST_F(TileBinder, JointModesGiveTheirGrids) {
  struct Case {
    uint32_t joint;
    uint8_t columns, rows;
    uint16_t count;
    bool fallsBack;
  } cases[] = {{1, 2, 1, 2, false}, {2, 4, 3, 12, false}, {3, 2, 1, 2, true}, {0, 2, 1, 2, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.joint);
    Traces t;
    ASSERT_TRUE(open(c.joint));
    EXPECT_EQ(ctx()->grid.columns, c.columns);
    EXPECT_EQ(ctx()->grid.rows, c.rows);
    uint8_t count = 0;
    EXPECT_EQ(BinderHalGetIspCnt(b_, &count), RET_SUCCESS);
    EXPECT_EQ(count, c.count);
    // Without a crop each tile of the grid is required: two tiles give 0x3, twelve give 0xfff.
    EXPECT_EQ(ctx()->requiredMask, (1u << c.count) - 1);
    EXPECT_EQ(ctx()->overlap, 256);
    for (uint32_t i = 0; i < c.count; i++) {
      EXPECT_EQ(tile(i).devIndex, i);
      EXPECT_EQ(tile(i).hVirtualHal, ctx()->virtualHal[i]);
    }
    // Compared with fallsBack instead of just expected true, so the message must also stay away
    // for modes 1 and 2.
    EXPECT_EQ(t.has("wrong joint mode " + std::to_string(c.joint) + " ,use 2x1 joint way\n"), c.fallsBack);
    close();
  }
}

// Each refusal must return null, print its own message and leave the heap figure where it was, so
// whatever a half-done open allocated has to be released on every one of these paths.
TEST_F(TileBinder, OpenRefusesAndLeavesNothing) {
  const BinderHalApiOps_t *ops = BinderTileModeGetOps();
  struct Case {
    const char *what;
    // The id is checked against the grid the joint mode really yields: id 11 fits twelve tiles,
    // but joint mode 3 falls back to two, where 0 and 1 are the valid ids.
    uint8_t id;
    uint32_t joint;
    BinderWorkModeConfig_t mode;
    const char *message;
  } cases[] = {
      {"id 12", 12, 1, {}, "Invalid input parameters\n"},
      {"id 2 of two tiles", 2, 1, {}, "Invalid input parameters\n"},
      {"id 11 of two tiles", 11, 3, {}, "Invalid input parameters\n"},
      {"work mode 2", 0, 1, {2, 1, 0, 0, 0}, "not supported work mode2\n"},
      {"priority 0", 0, 1, {1, 0, 0, 0, 0}, "getWorkModePriority unsupported priority mode 0\n"},
      {"priority 17", 0, 1, {1, 17, 0, 0, 0}, "getWorkModePriority unsupported priority mode 17\n"},
      {"option 2", 0, 1, {1, 1, 0, 2, 0}, "getMcmModeCfg invalid mcm opt 2\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Traces t;
    BinderTileConfig_t tile = {BINDER_TYPE_TILE, c.joint, {}, mmb_, 0};
    BinderWorkModeConfig_t mode = c.mode;
    EXPECT_EQ(inTask([&] { return ops->Open(c.id, &tile, &mode); }), nullptr);
    EXPECT_TRUE(t.has(c.message));
    EXPECT_EQ(routingtest::freeHeap(), heap_);
  }
  BinderTileConfig_t tile = {BINDER_TYPE_TILE, 1, {}, mmb_, 0};
  BinderWorkModeConfig_t mode = {};
  EXPECT_EQ(ops->Open(0, nullptr, &mode), nullptr);
  EXPECT_EQ(ops->Open(0, &tile, nullptr), nullptr);
}

// Opened on the 4 x 3 grid with id 3. A plain write reaches all twelve tiles, while plain reads
// and both handle getters go through tile 3.
TEST_F(TileBinder, RegistersGoToEveryTileAndReadsThroughTheTileOfTheOpenId) {
  ASSERT_TRUE(open(2, 3));
  const BinderHalApiOps_t *ops = BinderTileModeGetOps();
  void *p = b_->privHandle;
  EXPECT_EQ(inTask([&] { return BinderHalWriteReg(b_, 0x04F0, 0x55); }), RET_SUCCESS);
  for (uint8_t t = 0; t < 12; t++) EXPECT_EQ(inTask([&] { return ops->ReadIdRegister(p, t, 0x04F0); }), 0x55u) << +t;
  // Each tile gets a different value, 100 + t, so the plain read that follows shows which tile it
  // used: 103 means tile 3. The comma makes the lambda return 0 for inTask.
  for (uint8_t t = 0; t < 12; t++) inTask([&] { return (ops->WriteIdRegister(p, t, 0x04F0, 100u + t), 0); });
  EXPECT_EQ(inTask([&] { return BinderHalReadReg(b_, 0x04F0); }), 103u);
  EXPECT_EQ(BinderHalGetVirtualHandler(b_), ctx()->virtualHal[3]);
  EXPECT_EQ(BinderHalGetHalHandler(b_), VirtualHalGetHalHandler(ctx()->virtualHal[3]));
  uint32_t v[2] = {};
  EXPECT_EQ(inTask([&] { return ops->ReadIdTbl(p, 7, 0x04F0, v, 2); }), RET_SUCCESS);
  // The second word is compared with a fresh table read at the same offset, so ReadIdTbl is
  // expected to stay on 0x04F0 and not step on to 0x04F4.
  EXPECT_EQ(v[1], inTask([&] { return VirtualHalReadTbl(ctx()->virtualHal[7], 0x04F0); }));

  // No access through a tile that is not there.
  Traces t;
  // The last tile is 11. A register read has no status to return and gives 0, the table read
  // returns an error code, and the dropped write shows up in the trace.
  EXPECT_EQ(inTask([&] { return ops->ReadIdRegister(p, 12, 0x04F0); }), 0u);
  EXPECT_EQ(inTask([&] { return ops->ReadIdTbl(p, 13, 0x04F0, v, 2); }), RET_INVALID_PARM);
  inTask([&] { return (ops->WriteIdRegister(p, 255, 0x04F0, 1), 0); });
  EXPECT_TRUE(t.has("input wrong isp id\n"));
  EXPECT_EQ(inTask([&] { return tiletest::OnTiles::ioctl(0x0a01, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(tile::internalIoctl(ctx(), 12, 0x0006, nullptr), RET_INVALID_PARM);
}

TEST_F(TileBinder, ARegisterReadOfTwoTilesOpenedWithIdOneReadsIsp1) {
  ASSERT_TRUE(open(1, 1));
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return BinderHalWriteReg(b_, 0x04F0, 0x77); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(0, 0x04F0), 0x77u);
  EXPECT_EQ(soc_isp_peek(1, 0x04F0), 0x77u);
  // Writing past the binder makes the two ISPs differ: ISP 0 still holds 0x77, so 0x99 can come
  // from ISP 1 alone.
  soc_reg_write32(soc_isp_base(1) + 0x04F0, 0x99);
  EXPECT_EQ(inTask([&] { return BinderHalReadReg(b_, 0x04F0); }), 0x99u);
}

// The command runs tile by tile on the one shared driver structure, whose hVirtualHal is switched
// before each run. Afterwards it still points at the last tile tried, which the test uses to see
// where the command stopped.
TEST_F(TileBinder, AnUnroutedCommandRunsOnEveryTileThroughTheDriversStructureAndStopsAtTheFirstFailure) {
  ASSERT_TRUE(open(1));
  // The bit is written on ISP 1 alone, and `on` starts as 7, so a final 1 shows that tile 1
  // answered last and overwrote the variable.
  soc_reg_write32(soc_isp_base(1) + 0x400, 1);
  uint32_t on = 7;
  // Tile order: the last tile's answer stays.
  EXPECT_EQ(ioctl(0x0006, &on), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(dev_->hVirtualHal, ctx()->virtualHal[1]);
  // Cleared so that the empty log of ISP 1 below speaks for the failing command and not for the
  // successful one before it.
  soc_isp_log_clear();
  // A group without a module fails on tile 0; tile 1 never sees it.
  EXPECT_EQ(ioctl(0x3300, nullptr), -1);
  EXPECT_EQ(dev_->hVirtualHal, ctx()->virtualHal[0]);
  EXPECT_TRUE(routingtest::accesses(1).empty());
}

// On the 4 x 3 grid a refusal mid-way stops the command there: the later tiles never see it.
TEST_F(TileBinder, AnUnroutedCommandOnTheFourByThreeGridStopsAtTheRefusingTile) {
  ASSERT_TRUE(open(2));
  tiletest::RefusingLower::install(ctx(), 5);
  uint32_t on = 7;
  EXPECT_EQ(ioctl(0x0006, &on), RET_FAILURE);
  // The refusing tile is in the list because it did receive the command; tiles 6 to 11 are absent.
  EXPECT_EQ(tiletest::RefusingLower::sent, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(dev_->hVirtualHal, ctx()->virtualHal[5]);
}

// The digital-gain and defect-pixel splits on the 4 x 3 grid: a refusing tile, in the middle
// or first, does not stop the others, and the answer is its refusal, not the last tile's
// success.
TEST_F(TileBinder, DigitalGainAndDefectPixelSplitsAnswerTheFirstRefusal) {
  std::vector<uint32_t> all(12);
  std::iota(all.begin(), all.end(), 0u);
  // `arg` fills the driver's own structure and returns the part the command takes. `programmed`
  // looks at tile 11, which comes after both refusing tiles, so it holds the new values only if
  // the split carried on.
  struct Case {
    const char *name;
    uint16_t cmd;
    std::function<void *(LumicIspDev_t &)> arg;
    std::function<bool(const LumicIspDev_t &)> programmed;  // the last tile's copy
  };
  const Case cases[] = {
      {"DgSetConfig", 0x0a00,
       [](LumicIspDev_t &d) {
         d.dgain.gains = {300, 301, 302, 303};
         return &d.dgain;
       },
       [](const LumicIspDev_t &t) { return t.dgain.gains.gainGb == 303; }},
      {"DgEnable", 0x0a01,
       [](LumicIspDev_t &d) {
         d.dgain.enable = 1;
         return &d.dgain;
       },
       [](const LumicIspDev_t &t) { return t.dgain.enable == 1; }},
      {"CfgDpccBpt", 0x2901,
       [](LumicIspDev_t &d) {
         // Entries are {row, column}. Tiles are 960 x 720 here, so column 3800 is in grid column 3
         // and row 2000 in grid row 2, which is tile 2 * 4 + 3 = 11. The other tiles get an empty
         // share but are still sent the command.
         d.dpcc_bpt.entry[0] = {2000, 3800};  // in the last tile
         d.dpcc_bpt.bptNum = 1;
         d.dpcc_bpt.bptChanged = 1;
         return &d.dpcc_bpt;
       },
       [](const LumicIspDev_t &t) { return t.dpcc_bpt.bptNum == 1; }},
  };
  for (const Case &k : cases) {
    for (uint32_t refused : {5u, 0u}) {
      SCOPED_TRACE(testing::Message() << k.name << " refused by tile " << refused);
      ASSERT_TRUE(open(2));
      ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
      // Installed after the input split, which must succeed on every tile first and whose commands
      // do not belong in `sent`.
      tiletest::RefusingLower::install(ctx(), refused);
      EXPECT_EQ(ioctl(k.cmd, k.arg(*dev_)), RET_FAILURE);
      EXPECT_EQ(tiletest::RefusingLower::sent, all);
      EXPECT_TRUE(k.programmed(tile(11))) << "the tiles after the refusal are programmed";
      close();
    }
  }
}

TEST_F(TileBinder, TheIspInputIsWidenedByTheOverlapOnEverySideWithANeighbour) {
  ASSERT_TRUE(open(2));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  EXPECT_EQ(ctx()->inputWidth, 3840u);
  EXPECT_EQ(ctx()->inputHeight, 2160u);
  // The base tile is 3840 / 4 = 960 by 2160 / 3 = 720. An outer tile has one neighbour in that
  // direction and gains 256, an inner one has two and gains 512.
  const uint16_t widths[4] = {960 + 256, 960 + 512, 960 + 512, 960 + 256};
  const uint16_t heights[3] = {720 + 256, 720 + 512, 720 + 256};
  // Tiles are numbered row by row, so tile 6 is column 2, row 1 and gets 1472 x 1232.
  for (uint32_t t = 0; t < 12; t++) {
    SCOPED_TRACE(t);
    for (const LumicIspWindow_t *w : {&tile(t).input.acqWindow, &tile(t).input.outWindow, &tile(t).input.isWindow}) {
      EXPECT_EQ(w->width, widths[t % 4]);
      EXPECT_EQ(w->height, heights[t / 4]);
      EXPECT_EQ(w->hOffset, 0);
    }
  }
  close();
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  for (uint32_t t = 0; t < 2; t++) {
    EXPECT_EQ(tile(t).input.acqWindow.width, 1920 + 256);
    EXPECT_EQ(tile(t).input.acqWindow.height, 2160);  // one row: heights as they are
    EXPECT_EQ(soc_isp_peek(t, 0x410), 1920u + 256u) << "acquisition width programmed on ISP " << t;
  }
}

// The horizontal pair comes first and the vertical one defaults to the full height, unlike the
// window itself, which is ordered x, y, width, height.
LumicIspCropDev_t mainCrop(uint16_t x, uint16_t w, uint16_t y = 0, uint16_t h = 2160) {
  LumicIspCropDev_t c = {};
  c.path[0] = {1, {x, y, w, h}};
  return c;
}

TEST_F(TileBinder, CropWindowsAreMadeTileLocalAndDecideWhichTilesTakePart) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  // The split is at column 1920 and tile 1's input starts 256 earlier, so its local column is x -
  // 1920 + 256. A crop of 1500 to 2500 leaves 420 columns in tile 0 and 580 in tile 1, starting at
  // 256. With the whole picture both tiles take part but neither needs to crop, so their records
  // are off.
  struct Case {
    const char *what;
    LumicIspCropDev_t crop;
    uint32_t active0, active1;
    uint32_t en0, x0, w0, en1, x1, w1;  // the tiles' records for the main path
  } cases[] = {
      {"inside tile 0", mainCrop(100, 1000), 1, 0, 1, 100, 1000, 0, 0, 0},
      {"across the split", mainCrop(1500, 1000), 1, 1, 1, 1500, 420, 1, 256, 580},
      {"inside tile 1", mainCrop(2000, 500), 0, 1, 0, 0, 0, 1, 2000 - 1920 + 256, 500},
      {"the whole picture", mainCrop(0, 3840), 1, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The command gets a copy, so the picture-wide offset checked at the end of the loop is
    // compared with untouched input.
    LumicIspCropDev_t crop = c.crop;
    ASSERT_EQ(ioctl(0x2f00, &crop), RET_SUCCESS);
    EXPECT_EQ(ctx()->tileActive[0], c.active0);
    EXPECT_EQ(ctx()->tileActive[1], c.active1);
    EXPECT_EQ(ctx()->requiredMask, c.active0 | c.active1 << 1);
    const LumicIspCropPath_t &r0 = ctx()->tileCrop[0].path[0], &r1 = ctx()->tileCrop[1].path[0];
    EXPECT_EQ(r0.enable, c.en0);
    EXPECT_EQ(r1.enable, c.en1);
    if (c.en0) {
      EXPECT_EQ(r0.window.hOffset, c.x0);
      EXPECT_EQ(r0.window.width, c.w0);
    }
    if (c.en1) {
      EXPECT_EQ(r1.window.hOffset, c.x1);
      EXPECT_EQ(r1.window.width, c.w1);
    }
    // Beside the tile-local records the context keeps the window in picture coordinates.
    EXPECT_EQ(ctx()->cropWindows[0].window.hOffset, c.crop.path[0].window.hOffset);
  }
  // No record enabled: no command, nothing changes.
  const uint32_t required = ctx()->requiredMask;
  soc_isp_log_clear();
  LumicIspCropDev_t none = {};
  EXPECT_EQ(ioctl(0x2f00, &none), RET_SUCCESS);
  EXPECT_EQ(ctx()->requiredMask, required);
  EXPECT_TRUE(routingtest::accesses(0).empty());
}

TEST_F(TileBinder, StartStreamAfterACropRunsOnTheTilesThatTakePartOnly) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  LumicIspCropDev_t crop = mainCrop(100, 1000);
  ASSERT_EQ(ioctl(0x2f00, &crop), RET_SUCCESS);
  // Opening, input and crop also write registers, so the log is cleared to leave just the stream
  // start in it.
  soc_isp_log_clear();
  uint32_t frames = 0;
  EXPECT_EQ(ioctl(0x0008, &frames), RET_SUCCESS);
  EXPECT_FALSE(routingtest::writes(0).empty());
  EXPECT_TRUE(routingtest::writes(1).empty());
}

TEST_F(TileBinder, StartStreamOnTwelveTilesAfterACropOfTilesZeroAndOne) {
  ASSERT_TRUE(open(2));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  // The crop spans columns 100 to 1599 and rows 0 to 499: it crosses the tile border at 960 but
  // stays short of the one at 1920 and above row 720, so tiles 0 and 1 remain.
  LumicIspCropDev_t crop = mainCrop(100, 1500, 0, 500);
  ASSERT_EQ(ioctl(0x2f00, &crop), RET_SUCCESS);
  EXPECT_EQ(ctx()->requiredMask, 0x3u);
  for (uint32_t t = 0; t < 12; t++) EXPECT_EQ(ctx()->tileActive[t], t < 2 ? 1u : 0u) << t;
  const BinderHalApiOps_t *ops = BinderTileModeGetOps();
  // Zeroed on every tile first, so a 5 found afterwards comes from the stream start and a 0 shows
  // a tile that was left out.
  for (uint8_t t = 0; t < 12; t++) inTask([&] { return (ops->WriteIdRegister(b_->privHandle, t, 0x418, 0), 0); });
  uint32_t frames = 5;
  EXPECT_EQ(ioctl(0x0008, &frames), RET_SUCCESS);
  for (uint8_t t = 0; t < 12; t++)
    EXPECT_EQ(inTask([&] { return ops->ReadIdRegister(b_->privHandle, t, 0x418); }) & 0x3ff, t < 2 ? 5u : 0u) << +t;
}

TEST_F(TileBinder, DefectPixelsGoToTheirTileRebasedBy257) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  auto &bpt = dev_->dpcc_bpt;
  // Entries are {row, column} and alternate between the tiles. Each tile keeps its share in table
  // order, and columns 1919 and 1920 test both sides of the split.
  const LumicIspDpccBptEntry_t entries[] = {{10, 1920}, {20, 100}, {30, 3839}, {40, 1919}};
  for (uint32_t i = 0; i < 4; i++) bpt.entry[i] = entries[i];
  bpt.bptNum = 4;
  bpt.bptOutMode = 2;
  bpt.bptChanged = 1;
  ASSERT_EQ(ioctl(0x2901, &bpt), RET_SUCCESS);
  const LumicIspDpccBptDev_t &t0 = tile(0).dpcc_bpt, &t1 = tile(1).dpcc_bpt;
  ASSERT_EQ(t0.bptNum, 2);
  EXPECT_EQ(t0.entry[0].col, 100);
  EXPECT_EQ(t0.entry[1].col, 1919);
  ASSERT_EQ(t1.bptNum, 2);
  // Column 1920 becomes 1920 - 1920 + 257, one more than the crop and histogram windows get, which
  // are rebased by 256.
  EXPECT_EQ(t1.entry[0].col, 257);
  EXPECT_EQ(t1.entry[0].row, 10);
  EXPECT_EQ(t1.entry[1].col, 1919 + 257);
  // The test never sets bptEnable in the driver's table; the split sets it for each tile, on with
  // a share and off without one.
  EXPECT_EQ(t0.bptEnable, 1u);
  EXPECT_EQ(t1.bptOutMode, 2);
  // An empty share disables the tile's table; a count beyond the table reads no further.
  bpt.entry[0] = {5, 5};
  bpt.bptNum = 60000;
  // Every entry lies in the left half, so tile 0's table is filled to its limit and tile 1 gets
  // nothing.
  for (uint32_t i = 1; i < LUMIC_DPCC_BPT_MAX; i++) bpt.entry[i] = {6, 6};
  ASSERT_EQ(ioctl(0x2901, &bpt), RET_SUCCESS);
  EXPECT_EQ(tile(0).dpcc_bpt.bptNum, LUMIC_DPCC_BPT_MAX);
  EXPECT_EQ(tile(1).dpcc_bpt.bptNum, 0);
  EXPECT_EQ(tile(1).dpcc_bpt.bptEnable, 0u);
}

// The sizes are those of one sub-window of a 5 x 5 grid, so the measured window is five times as
// wide and high: 100 x 50 means 500 x 250. The weights are equal because tile mode refuses mixed
// ones.
LumicIspHistDev_t histWindow(uint16_t x, uint16_t y, uint16_t sw, uint16_t sh, uint8_t weight = 4) {
  LumicIspHistDev_t h = {};
  h.enable = 1;
  h.mode = 5;
  h.hOffset = x;
  h.vOffset = y;
  h.subWidth = sw;
  h.subHeight = sh;
  memset(h.gridWeights, weight, sizeof h.gridWeights);
  return h;
}

TEST_F(TileBinder, HistogramWindowsAreCutAtTheTilesAndMeasuredAsOneSubWindow) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  // The straddling window covers 1820 to 2019, five times 40 columns, and is cut into 100 columns
  // for each tile. `expected` is the mask of tiles that take part in the measurement.
  struct Case {
    const char *what;
    LumicIspHistDev_t h;
    uint32_t expected;
    uint32_t en0, x0, w0, en1, x1, w1;
  } cases[] = {
      {"left half", histWindow(100, 10, 100, 50), 0x1, 1, 100, 500, 0, 0, 0},
      {"straddling", histWindow(1820, 10, 40, 50), 0x3, 1, 1820, 100, 1, 256, 100},
      {"right half", histWindow(2000, 10, 100, 50), 0x2, 0, 0, 0, 1, 2000 - 1920 + 256, 500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LumicIspHistDev_t h = c.h;
    ASSERT_EQ(ioctl(0x2600, &h), RET_SUCCESS);
    EXPECT_EQ(ctx()->expected[tile::kStatHist], c.expected);
    const LumicIspHistDev_t &t0 = tile(0).hist, &t1 = tile(1).hist;
    EXPECT_EQ(t0.enable, c.en0);
    EXPECT_EQ(t1.enable, c.en1);
    if (c.en0) {
      EXPECT_EQ(t0.hOffset, c.x0);
      EXPECT_EQ(t0.subWidth, c.w0);
      EXPECT_EQ(t0.subHeight, 250);
    }
    if (c.en1) {
      EXPECT_EQ(t1.hOffset, c.x1);
      EXPECT_EQ(t1.subWidth, c.w1);
    }
    const LumicIspHistDev_t &on = c.en0 ? t0 : t1;
    // The cut part is measured whole in the first sub-window, which keeps the weight while the
    // other 24 are zeroed. That is why subWidth above is the full cut width and not a fifth of it.
    EXPECT_EQ(on.gridWeights[0], 4);
    for (uint32_t i = 1; i < 25; i++) EXPECT_EQ(on.gridWeights[i], 0);
  }
  Traces t;
  LumicIspHistDev_t uneven = histWindow(100, 10, 100, 50);
  // One differing weight is enough. The refusal has to come before any register write and before
  // the mask changes, so the 0x2 of the last case remains.
  uneven.gridWeights[7] = 3;
  soc_isp_log_clear();
  EXPECT_EQ(ioctl(0x2600, &uneven), RET_FAILURE);
  EXPECT_TRUE(t.has("Hist window weight values must be the same in tilemode!\n"));
  EXPECT_TRUE(routingtest::writes(0).empty());
  EXPECT_EQ(ctx()->expected[tile::kStatHist], 0x2u) << "unchanged";
}

TEST_F(TileBinder, The64BinWindowGoesToItsHalfOrIsSplitAtTheMiddle) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  // Unlike the 256-bin split, the five sub-windows are kept. From 1900, 20 columns lie left of
  // 1920, giving 20 / 5 = 4 for tile 0 and 100 - 4 = 96 for tile 1. From 1903 there are 17, giving
  // 3 with 2 left over, so tile 1 starts 2 columns earlier, at 254. A window ending exactly at
  // 1920 still enables tile 1, with width 0.
  struct Case {
    const char *what;
    uint16_t x, b;
    uint32_t en0, en1;
    uint16_t w0, x1, w1;
  } cases[] = {
      {"left", 100, 300, 1, 0, 300, 0, 0},
      {"ending at the middle straddles", 1420, 100, 1, 1, 100, 256, 0},
      {"across", 1900, 100, 1, 1, 4, 256, 96},
      {"across with a remainder", 1903, 100, 1, 1, 3, 254, 97},
      {"right", 2000, 100, 0, 1, 100, 2000 - 1920 + 256, 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LumicIspHist64Dev_t h = {};
    h.enable = 1;
    h.hOffset = c.x;
    h.subWidth = c.b;
    memset(h.gridWeights, 2, sizeof h.gridWeights);
    ASSERT_EQ(ioctl(0x2800, &h), RET_SUCCESS);
    EXPECT_EQ(tile(0).hist64.enable, c.en0);
    EXPECT_EQ(tile(1).hist64.enable, c.en1);
    if (c.en0) {
      EXPECT_EQ(tile(0).hist64.subWidth, c.w0);
    }
    if (c.en1 && c.en0) {
      EXPECT_EQ(tile(1).hist64.hOffset, c.x1);
      EXPECT_EQ(tile(1).hist64.subWidth, c.w1);
    }
    if (c.en1 && !c.en0) {
      EXPECT_EQ(tile(1).hist64.hOffset, c.x1);
    }
  }
  LumicIspHist64Dev_t h = {};
  h.enable = 1;
  h.hOffset = 1900;
  h.subWidth = 100;
  h.gridWeights[3] = 1;
  Traces t;
  EXPECT_EQ(ioctl(0x2800, &h), RET_FAILURE);
  EXPECT_TRUE(t.has("tile mode can't support the difference hist64 weight\n"));
}

TEST_F(TileBinder, HistogramReadsAddTheEnabledTilesBins) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  LumicIspHistDev_t h = histWindow(1820, 10, 40, 50);
  ASSERT_EQ(ioctl(0x2600, &h), RET_SUCCESS);
  // The bins are planted in the context, with different contents per tile, so the sum can be told
  // from either part: bin 255 gives 255 + 1000.
  for (uint32_t i = 0; i < 256; i++) ctx()->histBins[0][i] = i, ctx()->histBins[1][i] = 1000;
  uint32_t bins[256] = {};
  EXPECT_EQ(ioctl(0x2601, bins), RET_SUCCESS);
  EXPECT_EQ(bins[0], 1000u);
  EXPECT_EQ(bins[255], 1255u);
  h = histWindow(100, 10, 100, 50);
  ASSERT_EQ(ioctl(0x2600, &h), RET_SUCCESS);
  // The same array is passed again, still holding the first sums, so 255 also shows that a read
  // replaces its contents and does not add to them.
  EXPECT_EQ(ioctl(0x2601, bins), RET_SUCCESS);
  EXPECT_EQ(bins[255], 255u) << "tile 1's histogram is off";
}

TEST_F(TileBinder, TheStatisticsDmaGivesEachTileItsOwnBlock) {
  ASSERT_TRUE(open(2));
  LumicIspStaDev_t s = {};
  s.staEnable = 1;
  s.statisticsAddress = 0x1000000;
  EXPECT_EQ(ioctl(0x3000, &s), RET_SUCCESS);
  // The blocks lie 18848 bytes apart in tile order, so tile 11 starts 207328 bytes after the given
  // address.
  for (uint32_t t = 0; t < 12; t++) EXPECT_EQ(tile(t).sta.statisticsAddress, 0x1000000u + 18848u * t) << t;
}

}  // namespace
