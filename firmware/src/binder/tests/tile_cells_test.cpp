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

#include "buf_mgmt.h"
#include "lumic_drv_api.h"
#include "lumic_isp_pipe_api.h"
#include "lumic_mi_api.h"
#include "lumic_mi_internal.h"
#include "soc_isp_scene.h"
#include "tile_fixture.h"
#include "virtual_hal_api.h"

namespace {

using haltest::eventually;
using tiletest::inTask;

constexpr uint16_t kW = 3840, kH = 2160;
constexpr uint32_t kCells = 12, kSlice = SOC_ISP_EXP_BLOCK_BYTES;
constexpr uint32_t kOutW = 1024, kOutH = 12;  // cells of 256 x 4 output pixels
constexpr uint32_t kBuffers = 4, kBufSize = 0x6000, kMeta = 1024;

void noCompletion(uint32_t, uint32_t, uint32_t, void *) {}

class TileCells : public tiletest::OnTiles {
 protected:
  void SetUp() override {
    OnTiles::SetUp();
    // A patch a cell, each brighter than the one before.
    SocScene sc;
    ASSERT_EQ(soc_isp_scene_preset(0, SOC_SCENE_FLAT_GREY, kW, kH), 0);
    ASSERT_EQ(soc_isp_scene_get(0, &sc), 0);
    sc.cols = 4, sc.rows = 3;
    for (uint32_t t = 0; t < kCells; t++) sc.patch[t / 4][t % 4] = {(1.0f + t) / 16, 1, 1, 1};
    ASSERT_EQ(soc_isp_scene_set(0, &sc), 0);
    ASSERT_EQ(soc_isp_tile_cells(0, 4, 3, 256), 0);
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
    for (uint32_t i = 0; i < kBuffers; i++) addr_[i] = base + i * kBufSize, ipl_[i] = 0x60000000 + i * kBufSize;
    memset(reinterpret_cast<void *>(uintptr_t{base}), 0, kBuffers * kBufSize);
    const BufMgmtConfig_t cfg = {kBuffers, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0, nullptr,
                                 nullptr, nullptr, nullptr};
    const BufMgmtPoolConfig_t pool = {1, kBuffers, kBufSize, 16, addr_, kMeta, 1, ipl_};
    ASSERT_EQ(inTask([&] { return BufMgmtInit(&cfg, &mgr_); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return BufMgmtCreatePool(&pool, mgr_); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return BufMgmtStart(mgr_); }), RET_SUCCESS);
  }
  void TearDown() override {
    if (h_) {
      inTask([&] {
        if (h_->state == LUMIC_DRV_STATE_RUNNING) LumicDriverStop(h_);
        return LumicDriverRelease(&h_);
      });
    }
    if (mgr_) {
      inTask([&] { return BufMgmtStop(mgr_); });
      inTask([&] { return BufMgmtDestroyPool(mgr_); });
      inTask([&] { return BufMgmtDeInit(mgr_); });
    }
    soc_isp_tile_cells(0, 0, 0, 0);
    OnTiles::TearDown();
  }
  void create() {
    LumicDrvConfig_t c = {};
    c.word2 = 0x600000;
    c.hMmb = mmb_;
    c.instanceId = 7;
    c.inputType = 1;
    c.outputType = 1;
    c.workMode = 1;
    c.portId = 1;
    c.priority = 1;
    c.tileProcess = BINDER_TYPE_TILE;
    c.tileJointMode = 2;
    c.ispIndex = 0;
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
  }
  static int request(uint32_t, BufMgmtBuffer_t **out, void *user) {
    auto *self = static_cast<TileCells *>(user);
    return BufMgmtRequestEmptyBuffer(self->mgr_, out) == RET_SUCCESS && *out ? 0 : RET_NOT_AVAILABLE;
  }
  static uint32_t word(uint32_t pa) { return *reinterpret_cast<const volatile uint32_t *>(uintptr_t{pa}); }
  // Every plane of a done buffer against the pattern of the picture it carries.
  static void onBuffer(uint32_t id, BufMgmtBuffer_t *buf, void *user) {
    auto *self = static_cast<TileCells *>(user);
    if (!buf) return;
    if (id == uint32_t{LUMIC_MI_EVENT_FRAME_DONE} + uint32_t{LUMIC_MI_PATH_MAIN}) {
      const auto *pi = static_cast<const PicBufInfo_t *>(buf->pMetaData);
      const uint32_t frame = word(pi->plane[0].baseAddr) >> 24;
      bool intact = true;
      uint32_t planes = 0;
      for (unsigned p = 0; p < 3; p++) {
        const PicBufPlaneInfo_t &pl = pi->plane[p];
        if (pl.lineLength <= 0) continue;
        planes++;
        const uint32_t line = static_cast<uint32_t>(pl.lineLength), bytes = line * pl.height;
        for (uint32_t off = 0; off + 4 <= bytes && intact; off += 4)
          intact = word(pl.baseAddr + off) == soc_isp_mi_pattern(frame, p, off % line, off / line);
      }
      std::lock_guard g(self->m_);
      self->buffers_.push_back(intact && planes == 2);
    }
    BufMgmtReturnEmptyBuffer(self->mgr_, buf);
  }
  size_t buffers() {
    std::lock_guard g(m_);
    return buffers_.size();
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
  LumicDrvCmdCompletion_t capture_ = {noCompletion, nullptr, 0};
  std::atomic<uint32_t> frameEnds_{0};
  BufMgmtCtx_t *mgr_ = nullptr;
  uint32_t addr_[kBuffers] = {}, ipl_[kBuffers] = {};
  std::mutex m_;
  std::vector<uint32_t> merged_;
  std::vector<bool> buffers_;
};

TEST_F(TileCells, EachPictureEndsOnceWithItsCellsStatisticsAndOutputInPlace) {
  ASSERT_NO_FATAL_FAILURE(create());
  ASSERT_EQ(tiles()->ispCount, kCells);
  ASSERT_EQ(LumicIspRegisterEventCb(h_, onEvent, this), RET_SUCCESS);
  ASSERT_EQ(LumicIspExpV2RegisterEventCb(h_, onStatistics, this), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterRequestCb(h_, request, this), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterEventCb(h_, onBuffer, this), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(h_, 0, 0, kW, kH); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspSetOutputFormatterResolution(h_, 0, 0, kW, kH); }), RET_SUCCESS);
  const uint32_t path = LUMIC_MI_PATH_MAIN;
  ASSERT_EQ(inTask([&] { return LumicMiSetResolution(h_, path, kOutW, kOutH, kOutW, kOutH, 4); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetDataMode(h_, path, LUMIC_MI_DATAMODE_YUV420); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetDataLayout(h_, path, LUMIC_MI_LAYOUT_SEMIPLANAR); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
  // The exposure after the output path: programming a path clears the statistics path's bit.
  ASSERT_EQ(inTask([&] { return LumicIspExpV2SetMeasuringWindow(h_, 0, 0, kW, kH); }), RET_SUCCESS);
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
    ASSERT_TRUE(eventually([&] { return buffers() == n; }));
  }
  {
    std::lock_guard g(m_);
    for (size_t i = 0; i < buffers_.size(); i++) EXPECT_TRUE(buffers_[i]) << "buffer " << i;
  }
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
