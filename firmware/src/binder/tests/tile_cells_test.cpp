// The ISP driver in 4 x 3 tile mode on the model: twelve cells, virtual devices of ISP 0 run
// one after another through its switch, each measuring and writing its cell of one picture.
// One merged frame end and one output buffer per picture, the buffer holding the whole
// picture's pattern; each cell's exposure block in its own slot, measured on its own cell,
// and the merged statistics the merge of the twelve.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "driver_fixture.h"
#include "lumic_drv_api.h"
#include "lumic_isp_pipe_api.h"
#include "pattern_buffers.h"
#include "soc_isp_scene.h"
#include "tile_fixture.h"
#include "virtual_hal_api.h"

namespace {

using haltest::eventually;
using tiletest::inTask;

constexpr uint16_t kPictureW = 3840, kPictureH = 2160;
constexpr uint32_t kCells = 12, kSlice = SOC_ISP_EXP_BLOCK_BYTES;
constexpr uint32_t kOutW = 1024, kOutH = 12;  // cells of 256 x 4 output pixels
constexpr uint32_t kBuffers = 4, kBufSize = 0x6000;

class TileCells : public tiletest::OnTiles {
 protected:
  void SetUp() override {
    OnTiles::SetUp();
    // A patch a cell, each brighter than the one before.
    SocScene sc;
    ASSERT_EQ(soc_isp_scene_preset(0, SOC_SCENE_FLAT_GREY, kPictureW, kPictureH), 0);
    ASSERT_EQ(soc_isp_scene_get(0, &sc), 0);
    sc.cols = 4, sc.rows = 3;
    for (uint32_t t = 0; t < kCells; t++) sc.patch[t / 4][t % 4] = {(1.0f + t) / 16, 1, 1, 1};
    ASSERT_EQ(soc_isp_scene_set(0, &sc), 0);
    ASSERT_EQ(soc_isp_tile_cells(0, 4, 3, 256), 0);
    ASSERT_NO_FATAL_FAILURE(buffers_.start());
  }
  void TearDown() override {
    tiletest::releaseDriver(h_);
    buffers_.stop();
    soc_isp_tile_cells(0, 0, 0, 0);
    OnTiles::TearDown();
  }
  void create() {
    LumicDrvConfig_t c = tiletest::driverConfig(mmb_, 2);
    ASSERT_EQ(inTask([&] { return LumicDriverInit(&c); }), RET_SUCCESS);
    h_ = c.drvHandle;
  }
  BinderTileModeContext_t *tiles() const { return static_cast<BinderTileModeContext_t *>(h_->hBinder->privHandle); }

  static void onEvent(uint32_t event, void *, void *user) {
    if (event == LUMIC_ISP_EVENT_FRAME_END) static_cast<TileCells *>(user)->frameEnds_.fetch_add(1);
  }
  static void onStatistics(uint32_t, void *result, void *user) {
    auto *self = static_cast<TileCells *>(user);
    auto *w = static_cast<const uint32_t *>(result);
    std::lock_guard g(self->m_);
    self->merged_.assign(w, w + kSlice / 4);
    self->merges_++;
  }
  uint32_t merges() {
    std::lock_guard g(m_);
    return merges_;
  }
  // One picture: each cell asks the switch for its frame (bit 15 of 0x1300, as its read DMA's
  // start does), and its frame runs once the switch has armed the fetch of its list.
  void picture() {
    const uint32_t before = frameEnds_.load();
    for (uint32_t t = 0; t < kCells; t++) {
      SCOPED_TRACE(t);
      inTask([&] {
        VirtualHalContext_t *vh = tiles()->virtualHal[t];
        VirtualHalWriteReg(vh, 0x1300, VirtualHalReadReg(vh, 0x1300) | 0x8000);
        return 0;
      });
      ASSERT_TRUE(eventually([] { return (soc_isp_peek(0, SOC_ISP_FETCH_COUNT) & 0x10000) != 0; }));
      ASSERT_EQ(soc_isp_frame(0, 1), 0);
      // The switch hands a cell's interrupts to its device: the next cell runs once they are in.
      if (t < kCells - 1) {
        ASSERT_TRUE(eventually([&] {
          return (std::atomic_ref<uint32_t>(tiles()->irqDone[0][1]).load() & (1u << t)) != 0;
        }));
        EXPECT_EQ(frameEnds_.load(), before) << "no frame end before the last cell";
      }
    }
  }

  LumicDrvHandle_t h_ = nullptr;
  LumicDrvCmdCompletion_t capture_ = {tiletest::noCompletion, nullptr, 0};
  std::atomic<uint32_t> frameEnds_{0};
  tiletest::PatternBuffers<kBuffers, kBufSize> buffers_;
  std::mutex m_;
  std::vector<uint32_t> merged_;
  uint32_t merges_ = 0;
};

TEST_F(TileCells, EachPictureEndsOnceWithItsCellsStatisticsAndOutputInPlace) {
  ASSERT_NO_FATAL_FAILURE(create());
  ASSERT_EQ(tiles()->ispCount, kCells);
  ASSERT_EQ(LumicIspRegisterEventCb(h_, onEvent, this), RET_SUCCESS);
  ASSERT_EQ(LumicIspExpV2RegisterEventCb(h_, onStatistics, this), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterRequestCb(h_, buffers_.request, &buffers_), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterEventCb(h_, buffers_.event, &buffers_), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(h_, 0, 0, kPictureW, kPictureH); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspSetOutputFormatterResolution(h_, 0, 0, kPictureW, kPictureH); }), RET_SUCCESS);
  const uint32_t path = LUMIC_MI_PATH_MAIN;
  ASSERT_EQ(inTask([&] { return LumicMiSetResolution(h_, path, kOutW, kOutH, kOutW, kOutH, 4); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetDataMode(h_, path, LUMIC_MI_DATAMODE_YUV420); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetDataLayout(h_, path, LUMIC_MI_LAYOUT_SEMIPLANAR); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
  // The exposure after the output path: programming a path clears the statistics path's bit.
  ASSERT_EQ(inTask([&] { return LumicIspExpV2SetMeasuringWindow(h_, 0, 0, kPictureW, kPictureH); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  EXPECT_EQ(tiles()->expected[tile::kStatExp], (1u << kCells) - 1);
  ASSERT_EQ(inTask([&] { return LumicDriverStart(h_); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 0, &capture_); }), RET_PENDING);
  const uint32_t block = static_cast<uint32_t>(h_->ic_dev.exp.statisticsAddress);
  ASSERT_NE(block, 0u);
  for (uint32_t n = 1; n <= 3; n++) {
    SCOPED_TRACE(testing::Message() << "picture " << n);
    ASSERT_NO_FATAL_FAILURE(picture());
    ASSERT_TRUE(eventually([&] { return frameEnds_.load() == n; }));
    ASSERT_TRUE(eventually([&] { return buffers_.done().size() == n; }));
    // The path hands its buffer on before it programs the next one into every cell: a cell
    // of the next picture run in between would write into the old buffer.
    drvtest::settlePaths(h_);
    // The merge has read the slices before the next picture's cells write theirs.
    ASSERT_TRUE(eventually([&] { return merges() == n; }));
  }
  for (const auto &[frame, intact] : buffers_.done()) EXPECT_TRUE(intact) << "frame " << frame;
  std::vector<uint32_t> slices(kCells * kSlice / 4), want(kSlice / 4);
  ASSERT_EQ(inTask([&] { return KvoMmbRead(mmb_, block, slices.data(), kCells * kSlice); }), RET_SUCCESS);
  // Each slot holds its own cell: the last block of a cell lies in its own patch (the overlap
  // is on the left and top), brighter from cell to cell.
  const uint32_t lastBlock = (32 * 32 - 1) * 4;
  for (uint32_t t = 1; t < kCells; t++)
    EXPECT_GT(slices[t * kSlice / 4 + lastBlock], slices[(t - 1) * kSlice / 4 + lastBlock]) << t;
  tile::mergeExposure(tiles()->grid, slices.data(), want.data());
  std::lock_guard g(m_);
  EXPECT_EQ(merged_, want);
}

}  // namespace
