// The ISP driver in tile mode on the model: two tiles (ISPs 0 and 1) over one scene, the
// driver seeing one ISP. Frame ends merged over both tiles in either order, the exposure
// statistics merged from both cells, the statistics-output block and tone-mapping branches,
// the output buffer both tiles write, and the lens-shading and CAC records converted for each
// ISP.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "driver_fixture.h"
#include "lumic_drv_api.h"
#include "lumic_isp_pipe_api.h"
#include "lumic_isp_tone_api.h"
#include "lumic_mi_api.h"
#include "pattern_buffers.h"
#include "soc_isp_scene.h"
#include "tile_fixture.h"

namespace {

using haltest::eventually;
using tiletest::inTask;

constexpr unsigned kTiles[2] = {0, 1};
constexpr uint16_t kW = 1920, kH = 1080;

struct Events {
  std::atomic<uint32_t> frameEnd{0};
  static void cb(uint32_t event, void *, void *user) {
    if (event == LUMIC_ISP_EVENT_FRAME_END) static_cast<Events *>(user)->frameEnd.fetch_add(1);
  }
};

struct Statistics {
  std::mutex m;
  std::vector<std::vector<uint32_t>> blocks;
  std::atomic<uint32_t> count{0};
  static void cb(uint32_t, void *result, void *user) {
    auto *s = static_cast<Statistics *>(user);
    auto *w = static_cast<const uint32_t *>(result);
    {
      std::lock_guard g(s->m);
      s->blocks.emplace_back(w, w + 4096);
    }
    s->count.fetch_add(1);
  }
  std::vector<uint32_t> last() {
    std::lock_guard g(m);
    return blocks.empty() ? std::vector<uint32_t>{} : blocks.back();
  }
};

class TileModel : public tiletest::OnTiles {
 protected:
  void SetUp() override {
    OnTiles::SetUp();
    ASSERT_EQ(soc_isp_scene_preset(0, SOC_SCENE_GRADIENT, kW, kH), 0);
    ASSERT_EQ(soc_isp_tile_set(kTiles, 2, 2, 256), 0);
  }
  void TearDown() override {
    tiletest::releaseDriver(h_);
    soc_isp_tile_set(nullptr, 0, 0, 0);
    OnTiles::TearDown();
  }
  void create() {
    LumicDrvConfig_t cfg = tiletest::driverConfig(mmb_, 1);
    ASSERT_EQ(inTask([&] { return LumicDriverInit(&cfg); }), RET_SUCCESS);
    h_ = cfg.drvHandle;
  }
  BinderTileModeContext_t *tiles() const { return static_cast<BinderTileModeContext_t *>(h_->hBinder->privHandle); }
  void stream() {
    ASSERT_NO_FATAL_FAILURE(create());
    ASSERT_EQ(LumicIspRegisterEventCb(h_, Events::cb, &ev_), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(h_, 0, 0, kW, kH); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspSetOutputFormatterResolution(h_, 0, 0, kW, kH); }), RET_SUCCESS);
  }
  void run() {
    ASSERT_EQ(inTask([&] { return LumicDriverStart(h_); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 0, &capture_); }), RET_PENDING);
  }
  // One frame of each tile, `first` first: the driver's frame end comes only after both.
  void frame(unsigned first) {
    const uint32_t before = ev_.frameEnd.load();
    auto reported = [&](unsigned t) {
      return (std::atomic_ref<uint32_t>(tiles()->irqDone[0][1]).load() & (1u << t)) != 0;
    };
    ASSERT_EQ(soc_isp_frame(first, 1), 0);
    ASSERT_TRUE(eventually([&] { return reported(first); }));
    EXPECT_EQ(ev_.frameEnd.load(), before) << "one tile's frame end is not the picture's";
    ASSERT_EQ(soc_isp_frame(1 - first, 1), 0);
    ASSERT_TRUE(eventually([&] { return ev_.frameEnd.load() == before + 1; }));
  }
  LumicDrvHandle_t h_ = nullptr;
  Events ev_;
  LumicDrvCmdCompletion_t capture_ = {tiletest::noCompletion, nullptr, 0};
};

TEST_F(TileModel, HundredFramesEachEndingOnceAfterBothTilesInEitherOrder) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_NO_FATAL_FAILURE(run());
  for (uint32_t n = 0; n < 100; n++) ASSERT_NO_FATAL_FAILURE(frame(n % 2)) << n;
  EXPECT_EQ(ev_.frameEnd.load(), 100u);
  EXPECT_EQ(std::atomic_ref<uint32_t>(tiles()->missingTokens).load(), 0u);
  EXPECT_EQ(std::atomic_ref<uint32_t>(tiles()->lostTokens).load(), 0u);
}

TEST_F(TileModel, ALostTileInterruptLosesThatFrameEndAndLaterFramesStillMerge) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_NO_FATAL_FAILURE(frame(0));
  ASSERT_EQ(soc_isp_fault_group(1, 0x5C4, SOC_ISP_FAULT_DROP, 0x2, 1), 0);
  ASSERT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_FORWARD, 1), 0);  // tile 1's frame end is lost
  for (uint32_t n = 0; n < 5; n++) {
    const uint32_t before = ev_.frameEnd.load();
    ASSERT_EQ(soc_isp_tile_frame(SOC_ISP_TILE_REVERSE, 1), 0);
    ASSERT_TRUE(eventually([&] { return ev_.frameEnd.load() == before + 1; })) << n;
  }
  EXPECT_EQ(ev_.frameEnd.load(), 6u) << "seven pictures, one frame end lost";
}

TEST_F(TileModel, MergedExposureStatisticsAreThePairwiseAveragesOfTheCells) {
  ASSERT_NO_FATAL_FAILURE(stream());
  Statistics s;
  ASSERT_EQ(LumicIspExpV2RegisterEventCb(h_, Statistics::cb, &s), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2SetMeasuringWindow(h_, 0, 0, kW, kH); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  EXPECT_EQ(tiles()->expected[tile::kStatExp], 0x3u);
  EXPECT_EQ(tiles()->icDev[1]->exp.hOffset, 256);
  ASSERT_NO_FATAL_FAILURE(run());
  const uint32_t block = static_cast<uint32_t>(h_->ic_dev.exp.statisticsAddress);
  ASSERT_NE(block, 0u);
  for (uint32_t n = 0; n < 10; n++) {
    ASSERT_NO_FATAL_FAILURE(frame(n % 2));
    ASSERT_TRUE(eventually([&] { return s.count.load() == n + 1; })) << n;
    std::vector<uint32_t> cells(2 * 4096), want(4096);
    ASSERT_EQ(inTask([&] { return KvoMmbRead(mmb_, block, cells.data(), 2 * 16384); }), RET_SUCCESS);
    tile::mergeExposure({2, 1, 2}, cells.data(), want.data());
    ASSERT_EQ(s.last(), want) << n;
  }
  // The gradient: the right cell is brighter, so the merged row rises across the middle.
  const std::vector<uint32_t> last = s.last();
  EXPECT_LT(last[4 * 15], last[4 * 16]);
}

TEST_F(TileModel, TheStatisticsOutputBlockHoldsASliceForEveryIsp) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_EQ(inTask([&] { return LumicIspStaEnable(h_); }), RET_SUCCESS);
  const uint64_t block = h_->ic_dev.sta.statisticsAddress;
  ASSERT_NE(block, 0u);
  EXPECT_EQ(tiles()->icDev[0]->sta.statisticsAddress, block);
  EXPECT_EQ(tiles()->icDev[1]->sta.statisticsAddress, block + 18848);
  EXPECT_EQ(soc_isp_peek(1, 0x13C0) & ~0xfu, static_cast<uint32_t>(block + 18848) & ~0xfu);
  // Tone mapping sums the bins of every ISP's slice.
  std::vector<uint32_t> words(2 * 18848 / 4, 0);
  for (uint32_t n = 0; n < 2; n++)
    for (uint32_t i = 0; i < 128; i++) words[(18848 * n + 18232) / 4 + i] = (n + 1) * (i + 1);
  ASSERT_EQ(inTask([&] { return KvoMmbWrite(mmb_, static_cast<uint32_t>(block), words.data(), 2 * 18848); }),
            RET_SUCCESS);
  inTask([&] {
    LumicIspGtmGetStatistics(h_);
    return 0;
  });
  for (uint32_t i = 0; i < 128; i++) ASSERT_EQ(h_->ic_dev.gtm.stat.hist[i], 3 * (i + 1)) << i;
}

TEST_F(TileModel, CacCentresReachEachIspInItsOwnCoordinates) {
  ASSERT_NO_FATAL_FAILURE(stream());
  LumicIspDmsc2CacConfig_t cac = {};
  cac.centerH = kW / 2;
  cac.centerV = kH / 2;
  ASSERT_EQ(inTask([&] { return LumicIspDmsc2CacSetConfig(h_, &cac); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(0, 0x3e48), uint32_t{kH / 2} << 16 | (kW / 2));
  EXPECT_EQ(soc_isp_peek(1, 0x3e48), uint32_t{kH / 2} << 16 | 256u);
}

}  // namespace

// The memory interface in tile mode: a buffer manager over SoC memory hands the driver its
// buffers, each tile writes its columns of the one buffer; every word of every plane holds
// the whole picture's pattern.
class TileModelMi : public TileModel {
 protected:
  static constexpr uint32_t kBuffers = 6, kBufSize = 0x6000, kOutH = 8;
  void SetUp() override {
    TileModel::SetUp();
    ASSERT_NO_FATAL_FAILURE(buffers_.start());
  }
  void TearDown() override {
    tiletest::releaseDriver(h_);
    buffers_.stop();
    TileModel::TearDown();
  }
  std::vector<std::pair<uint32_t, bool>> done() { return buffers_.done(); }
  tiletest::PatternBuffers<kBuffers, kBufSize> buffers_;
};

TEST_F(TileModelMi, TheAssembledOutputBufferHoldsTheWholePicturesPattern) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_EQ(LumicMiRegisterRequestCb(h_, buffers_.request, &buffers_), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterEventCb(h_, buffers_.event, &buffers_), RET_SUCCESS);
  const uint32_t path = LUMIC_MI_PATH_MAIN;
  ASSERT_EQ(inTask([&] { return LumicMiSetResolution(h_, path, kW, kOutH, kW, kOutH, 4); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetDataMode(h_, path, LUMIC_MI_DATAMODE_YUV420); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetDataLayout(h_, path, LUMIC_MI_LAYOUT_SEMIPLANAR); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(run());
  for (uint32_t n = 0; n < 6; n++) {
    ASSERT_NO_FATAL_FAILURE(frame(n % 2)) << n;
    ASSERT_TRUE(eventually([&] { return done().size() >= n + 1; })) << n;
    // A buffer's event goes out before its path has the next buffer programmed on both tiles.
    drvtest::settlePaths(h_);
  }
  const auto got = done();
  ASSERT_EQ(got.size(), 6u) << "one buffer a picture";
  for (const auto &[frame, intact] : got) EXPECT_TRUE(intact) << "frame " << frame;
  // Each tile wrote its half: tile 1's plane base is the buffer's plus the left tile's line.
  EXPECT_EQ((soc_isp_peek(0, 0x1370) - buffers_.addr(0)) % kBufSize, 0u);
  EXPECT_EQ((soc_isp_peek(1, 0x1370) - buffers_.addr(0)) % kBufSize, kW / 2);
}

// Lens shading through the driver: each ISP's sector registers and gain tables hold that ISP's
// conversion of the driver's record.
TEST_F(TileModel, LensShadingRecordsReachEachIspConverted) {
  ASSERT_NO_FATAL_FAILURE(stream());
  LumicIspLscSectorConfig_t sectors = {};
  for (uint32_t k = 0; k < 32; k++) sectors.xSize[k] = static_cast<uint16_t>(k % 2 ? 56 : 64);
  for (uint32_t k = 0; k < 16; k++) sectors.ySize[k] = 67;
  auto tables = std::make_unique<LumicIspLscTables_t>();
  for (uint32_t t = 0; t < 4; t++)
    for (uint32_t r = 0; r < 33; r++)
      for (uint32_t c = 0; c < 33; c++) tables->matrix[t][r][c] = static_cast<uint16_t>(1024 + 8 * c + r + t);
  ASSERT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &sectors); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspLscSetLenseShadeCorrection(h_, tables.get()); }), RET_SUCCESS);
  auto d0 = std::make_unique<LumicIspLscDev_t>(), d1 = std::make_unique<LumicIspLscDev_t>();
  ASSERT_EQ(tile::LscTableConvert(&h_->ic_dev.lsc, d0.get(), d1.get(), 0x1503), RET_SUCCESS);
  ASSERT_EQ(tile::LscTableConvert(&h_->ic_dev.lsc, d0.get(), d1.get(), 0x1502), RET_SUCCESS);
  const LumicIspLscDev_t *want[2] = {d0.get(), d1.get()};
  for (unsigned isp : kTiles) {
    SCOPED_TRACE(isp);
    const LumicIspLscDev_t &w = *want[isp];
    for (uint32_t k = 0; k < 16; k++) {
      const uint32_t reg = k < 4 ? 0x2244 + 4 * k : 0x22a0 + 4 * (k - 4);
      EXPECT_EQ(soc_isp_peek(isp, reg), uint32_t{w.xSize[2 * k]} | uint32_t{w.xSize[2 * k + 1]} << 16) << k;
    }
    EXPECT_EQ(memcmp(tiles()->icDev[isp]->lsc.matrix, w.matrix, sizeof w.matrix), 0);
  }
  // Each ISP covers its half and the overlap: ISP 1's sectors add up to the picture's right part.
  uint32_t right = 0;
  for (uint16_t s : d1->xSize) right += s;
  EXPECT_EQ(right, kW / 2 + 256u);
  EXPECT_NE(soc_isp_peek(0, 0x2244), soc_isp_peek(1, 0x2244));
}
