// The video-input unit on the models of core 9: a raw write path fed by the model's sensor
// source, buffers rotated at every frame end, the refusals and the hand-back at stop.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "pic_buf.h"
#include "routing_fixture.h"
#include "soc_isp_mcm.h"
#include "switch_fixture.h"
#include "video_in.h"

namespace {

using haltest::eventually;
using haltest::inTask;
using routingtest::Traces;

constexpr uint32_t kWidth = 100, kHeight = 4;  // 10-bit samples, bit-packed: 128-byte lines
constexpr uint32_t kFrameBytes = 512;
constexpr uint32_t kShadowBase = 0x1660, kBufferLast = 0x1648;  // path 1

// The engine's side: a pool of buffers with their metadata, the events it was sent.
struct Engine {
  std::mutex m;
  std::vector<BufMgmtBuffer_t> bufs;
  std::vector<std::vector<uint8_t>> meta;
  std::vector<BufMgmtBuffer_t *> free;
  std::vector<std::pair<uint32_t, BufMgmtBuffer_t *>> events;
  std::atomic<bool> refuse{false};
  std::atomic<bool> repeat{false};  // hand the first free buffer out again and again
  std::atomic<int> requests{0};

  void fill(uint32_t n, uint32_t size, uint32_t base) {
    bufs.assign(n, BufMgmtBuffer_t{});
    meta.assign(n, std::vector<uint8_t>(1024));
    for (uint32_t i = 0; i < n; i++) {
      bufs[i].bufAddr = base + i * 0x1000;
      bufs[i].bufSize = size;
      bufs[i].pMetaData = meta[i].data();
      bufs[i].secondAddr = 0x5000 + i;
      free.push_back(&bufs[i]);
    }
  }
  static RESULT request(uint32_t, BufMgmtBuffer_t **pp, void *ctx) {
    auto *e = static_cast<Engine *>(ctx);
    std::lock_guard g(e->m);
    e->requests++;
    if (e->refuse || e->free.empty()) return RET_NOT_AVAILABLE;
    *pp = e->free.front();
    if (!e->repeat) e->free.erase(e->free.begin());
    return RET_SUCCESS;
  }
  static void event(uint32_t ev, BufMgmtBuffer_t *b, void *ctx) {
    auto *e = static_cast<Engine *>(ctx);
    std::lock_guard g(e->m);
    e->events.push_back({ev, b});
  }
  size_t count(uint32_t ev) {
    std::lock_guard g(m);
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](auto &p) { return p.first == ev; }));
  }
};

class VideoIn : public switchtest::OnIsp<0, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)> {
 protected:
  void SetUp() override {
    OnIsp::SetUp();
    heap_ = routingtest::freeHeap();
  }
  void TearDown() override {
    if (v_) {
      if (v_->state == VIDEO_IN_STATE_RUNNING) {
        EXPECT_EQ(inTask([&] { return videoInStop(v_); }), RET_SUCCESS);
      }
      EXPECT_EQ(inTask([&] { return VideoInRelease(v_); }), RET_SUCCESS);
    }
    EXPECT_EQ(routingtest::freeHeap(), heap_);
    OnIsp::TearDown();
  }
  // A unit on path 1 with its callbacks and the 10-bit configuration.
  void make(uint32_t path = 1, uint32_t format = 3, bool callbacks = true) {
    VideoInConfig_t cfg = {path, hal_, nullptr};
    ASSERT_EQ(inTask([&] { return VideoInInit(&cfg); }), RET_SUCCESS);
    v_ = cfg.hVideoIn;
    if (format != VIDEO_IN_FORMAT_DISABLED) {
      const VideoInMcmWrCfg_t wr = {kWidth, kHeight, format, 0};
      ASSERT_EQ(inTask([&] { return VideoInSetMcmWrCfg(v_, &wr); }), RET_SUCCESS);
    }
    if (!callbacks) return;
    ASSERT_EQ(VideoInRegisterRequestCb(v_, Engine::request, &engine_), RET_SUCCESS);
    ASSERT_EQ(VideoInRegisterEventCb(v_, Engine::event, &engine_), RET_SUCCESS);
  }
  uint32_t base() const { return soc_memory_region(SOC_MEM_SHM)->pa + 0x20000; }
  // Bus accesses of one register: the unit's reads or writes, not the model's own.
  size_t count(uint32_t offset, bool write) {
    size_t n = 0;
    for (const SocIspAccess &a : routingtest::accesses(kIsp)) n += a.write == write && a.offset == offset;
    return n;
  }
  // How the unit ends a frame: it compares the shadow base with the buffer it programmed last
  // and, when they match, hands the filled buffer on and programs the next one; otherwise it
  // skips the frame. The first frame after a start is skipped: the enable latched the first
  // buffer while the second was already programmed.
  enum class End { Rotates, Skipped };
  // One sensor frame on path 1, until the unit has ended it. The next model frame latches the
  // base at its start, so it must not start before the buffer's last register (0x1648, after
  // base and size) is written, or the old base latches again and a frame is lost.
  void frame(End end = End::Rotates) {
    const size_t read = count(kShadowBase, false), written = count(kBufferLast, true);
    ASSERT_EQ(soc_isp_mcm_frame(kIsp, 1, 1), 0);
    ASSERT_TRUE(eventually([&] { return count(kShadowBase, false) == read + 1; }));
    if (end == End::Rotates) {
      ASSERT_TRUE(eventually([&] { return count(kBufferLast, true) == written + 1; }));
    }
  }
  // The unit's thread reports after the frame end it read: wait for the count to arrive.
  bool settles(uint32_t ev, size_t n) {
    return eventually([&] { return engine_.count(ev) == n; }) && engine_.count(ev) == n;
  }
  Engine engine_;
  VideoInContext_t *v_ = nullptr;
  size_t heap_ = 0;
};

TEST(VideoInFormats, CodesMapToTypesFormatsAndLineLengths) {
  struct {
    uint32_t code, picType, wrFormat, pathFormat, line0, line1, line2;
  } const cases[] = {
      {2, 10, 0, 0, 1920, 1920, 1920}, {3, 13, 1, 1, 2400, 2560, 3840}, {4, 11, 2, 2, 2880, 3072, 3840},
      {5, 14, 3, 3, 3360, 3424, 3840}, {6, 15, 4, 4, 3840, 240, 0},      {7, 17, 5, 6, 3840, 3840, 3840},
      {8, 18, 6, 7, 5760, 5760, 5760}, {9, 19, 4, 5, 3840, 3840, 3840},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    VideoInFormat_t f;
    ASSERT_TRUE(VideoInFormatOf(c.code, &f));
    EXPECT_EQ(f.picType, c.picType);
    EXPECT_EQ(f.wrFormat, c.wrFormat);
    EXPECT_EQ(f.pathFormat, c.pathFormat);
    EXPECT_EQ(VideoInLineLength(c.code, 0, 1920), c.line0);
    EXPECT_EQ(VideoInLineLength(c.code, 1, 1920), c.line1);
    EXPECT_EQ(VideoInLineLength(c.code, 2, 1920), c.line2);
  }
  VideoInFormat_t f;
  for (uint32_t bad : {0u, 1u, 10u}) EXPECT_FALSE(VideoInFormatOf(bad, &f)) << bad;
  EXPECT_EQ(VideoInLineLength(3, 3, 1920), 0u);
}

TEST_F(VideoIn, NFramesGiveNMinusOneFrameEventsAndStopReturnsTheHeldBuffers) {
  engine_.fill(8, kFrameBytes, base());
  make();
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  EXPECT_EQ(v_->state, VIDEO_IN_STATE_RUNNING);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1660), base()) << "the first buffer is the path's first";
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1640), base() + 0x1000) << "the second is programmed for the next frame";
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1644), kFrameBytes);
  // The metadata of the buffers programmed.
  const uint8_t *m = engine_.meta[0].data();
  auto at = [&](uint32_t off) {
    uint32_t v;
    memcpy(&v, m + off, 4);
    return v;
  };
  EXPECT_EQ(at(0), 13u);
  EXPECT_EQ(at(896), 0x5000u);
  EXPECT_EQ(at(900), base());
  EXPECT_EQ(at(904), kWidth);
  EXPECT_EQ(at(908), 128u);
  EXPECT_EQ(at(912), kHeight);
  EXPECT_EQ(m[916], 0u);
  constexpr int kFrames = 5;
  frame(End::Skipped);
  for (int i = 1; i < kFrames; i++) frame();
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_FRAME, static_cast<size_t>(kFrames - 1)));
  // Each reported buffer holds the frame written into it, in order.
  {
    std::lock_guard g(engine_.m);
    for (size_t i = 0; i < engine_.events.size(); i++) {
      const auto *w = reinterpret_cast<const uint32_t *>(uintptr_t{engine_.events[i].second->bufAddr});
      EXPECT_EQ(w[0], soc_isp_mcm_pattern(static_cast<uint32_t>(i), 1, 0, 0)) << i;
    }
  }
  ASSERT_EQ(inTask([&] { return videoInStop(v_); }), RET_SUCCESS);
  EXPECT_EQ(v_->state, VIDEO_IN_STATE_STOPPED);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x80, 0u);
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_RETURN, 2u));
  // Every buffer taken came back exactly once.
  std::map<BufMgmtBuffer_t *, int> back;
  for (auto &e : engine_.events) back[e.second]++;
  for (BufMgmtBuffer_t *b : engine_.free) back[b]++;
  EXPECT_EQ(back.size(), engine_.bufs.size());
  for (auto &[b, n] : back) EXPECT_EQ(n, 1) << b->bufAddr;
}

TEST_F(VideoIn, NoBufferReportsTheFrameLostAndTheNextFrameRotates) {
  engine_.fill(6, kFrameBytes, base());
  make();
  ASSERT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  frame(End::Skipped);
  frame();
  ASSERT_TRUE(settles(VIDEO_IN_EVENT_FRAME, 1u));
  engine_.refuse = true;
  frame();
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_NO_BUFFER, 1u));
  {
    std::lock_guard g(engine_.m);
    EXPECT_EQ(engine_.events.back().second, nullptr);
  }
  engine_.refuse = false;
  frame();
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_FRAME, 2u)) << "the older buffer was written again and rotation goes on";
  frame();
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_FRAME, 3u));
}

TEST_F(VideoIn, AFrameEndBeforeTheLatchIsSkipped) {
  engine_.fill(6, kFrameBytes, base());
  make();
  ASSERT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  frame(End::Skipped);
  frame();
  ASSERT_TRUE(settles(VIDEO_IN_EVENT_FRAME, 1u));
  const int requests = engine_.requests.load();
  ASSERT_EQ(soc_isp_fault_mcm_latch_delay(kIsp, 1, 1), 0);
  frame(End::Skipped);
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_FRAME, 1u)) << "nothing reported";
  EXPECT_EQ(engine_.requests.load(), requests) << "and no buffer asked for";
  frame();
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_FRAME, 2u));
}

TEST_F(VideoIn, ADisabledPathStartsNothing) {
  make(1, VIDEO_IN_FORMAT_DISABLED);
  EXPECT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  EXPECT_EQ(v_->state, VIDEO_IN_STATE_INIT);
  EXPECT_EQ(engine_.requests.load(), 0);
  EXPECT_EQ(v_->thread.handle, nullptr);
  EXPECT_EQ(v_->connected, nullptr);
  EXPECT_EQ(inTask([&] { return videoInStop(v_); }), RET_WRONG_STATE);
}

TEST_F(VideoIn, TheFirstBufferRequestGivesUpAndTheStartUnwinds) {
  engine_.refuse = true;
  make();
  {
    Traces t;
    EXPECT_EQ(inTask([&] { return videoInStart(v_); }), RET_FAILURE);
    EXPECT_TRUE(t.has("request buffers for path 1 failed!"));
  }
  EXPECT_EQ(v_->state, VIDEO_IN_STATE_INIT);
  EXPECT_EQ(v_->connected, nullptr);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x80, 0u) << "the path was never started";
  // With buffers the same unit starts.
  engine_.refuse = false;
  engine_.fill(4, kFrameBytes, base());
  EXPECT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
}

TEST_F(VideoIn, ABufferSmallerThanTheFrameIsNotProgrammed) {
  Traces t;
  engine_.fill(4, kFrameBytes - 16, base());
  make();
  EXPECT_EQ(inTask([&] { return videoInStart(v_); }), RET_FAILURE);
  EXPECT_TRUE(t.has("is smaller than the frame"));
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1640), 0u);
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_RETURN, 2u)) << "both buffers taken went back";
  EXPECT_EQ(v_->state, VIDEO_IN_STATE_INIT);
}

TEST_F(VideoIn, StopStopsThePathTheStartStarted) {
  engine_.fill(4, kFrameBytes, base());
  make(1);
  ASSERT_EQ(inTask([&] { return VideoInSetPath(v_, 2); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x80, 0x80u);
  ASSERT_EQ(inTask([&] { return videoInStop(v_); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x80, 0u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x16c0) & 0x80, 0u);
}

// A reconnect after streaming sets the path again and starts on it.
TEST_F(VideoIn, AStoppedPathIsSetAgainAndStartsOnTheNewPath) {
  engine_.fill(4, kFrameBytes, base());
  make(1);
  ASSERT_EQ(inTask([&] { return VideoInSetPath(v_, 2); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return VideoInSetPath(v_, 1); }), RET_WRONG_STATE) << "not while running";
  ASSERT_EQ(inTask([&] { return videoInStop(v_); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return VideoInSetPath(v_, 1); }), RET_SUCCESS);
  EXPECT_EQ(v_->path, 1u);
}

// The engine handed the same buffer for both slots: stop returns it once.
TEST_F(VideoIn, StopReturnsABufferHeldTwiceOnce) {
  engine_.fill(2, kFrameBytes, base());
  engine_.repeat = true;
  make();
  ASSERT_EQ(inTask([&] { return videoInStart(v_); }), RET_SUCCESS);
  ASSERT_EQ(v_->prevBuffer, v_->curBuffer);
  ASSERT_EQ(inTask([&] { return videoInStop(v_); }), RET_SUCCESS);
  EXPECT_TRUE(settles(VIDEO_IN_EVENT_RETURN, 1u));
  std::lock_guard g(engine_.m);
  ASSERT_EQ(engine_.events.size(), 1u);
  EXPECT_EQ(engine_.events[0].second, &engine_.bufs[0]);
}

TEST_F(VideoIn, HandlersPostOneEntryPerFrameEnd) {
  make(0);
  ASSERT_EQ(inTask([&] { return osQueueInit(&v_->irqQueue, VIDEO_IN_IRQ_QUEUE_DEPTH, sizeof(VideoInIrqInfo_t)); }),
            OSLAYER_OK);
  struct {
    HalIsrFunc_t isr;
    uint32_t src, mis;
    std::vector<uint32_t> posted;  // sources
  } const cases[] = {
      {VideoInIrq, 8, 0xc0, {8}},       {VideoInIrq, 8, 0x80, {9}},        {VideoInIrq, 8, 0x3, {}},
      {VideoInG2Irq, 10, 0x4000, {10}}, {VideoInG2Irq, 10, 0x8000, {}},    {VideoInG2Irq, 11, 0xc000, {11}},
      {VideoInG2Irq, 11, 0xc0000, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mis);
    HalIrqCtx_t irq = {};
    irq.isrSrc = c.src;
    irq.misValue = c.mis;
    irq.isrThread.userCtx = v_;
    EXPECT_EQ(inTask([&] { return c.isr(&irq); }), 0);
    std::vector<uint32_t> got;
    VideoInIrqInfo_t e;
    while (inTask([&] { return osQueueTryRead(&v_->irqQueue, &e); }) == OSLAYER_OK) got.push_back(e.source);
    EXPECT_EQ(got, c.posted);
  }
  HalIrqCtx_t none = {};
  EXPECT_EQ(inTask([&] { return VideoInIrq(&none); }), -9);
  EXPECT_EQ(inTask([&] { return VideoInIrq(nullptr); }), -9);
  inTask([&] { return osQueueDestroy(&v_->irqQueue); });
}

TEST_F(VideoIn, RegistrationsAndStatesAreChecked) {
  make(1, 3, false);
  EXPECT_EQ(VideoInRegisterEventCb(v_, Engine::event, &engine_), RET_SUCCESS);
  EXPECT_EQ(VideoInRegisterEventCb(v_, Engine::event, nullptr), RET_BUSY) << "the first one stays";
  EXPECT_EQ(v_->eventCtx, &engine_);
  EXPECT_EQ(VideoInRegisterRequestCb(v_, nullptr, nullptr), RET_INVALID_PARM);
  EXPECT_EQ(VideoInRegisterRequestCb(nullptr, Engine::request, nullptr), RET_WRONG_HANDLE);
  const VideoInMcmWrCfg_t bad = {kWidth, kHeight, 10, 0};
  EXPECT_EQ(inTask([&] { return VideoInSetMcmWrCfg(v_, &bad); }), RET_NOT_SUPPORT);
  ASSERT_EQ(inTask([&] { return VideoInSetPath(v_, 4); }), RET_SUCCESS);
  const VideoInMcmWrCfg_t ok = {kWidth, kHeight, 3, 0};
  EXPECT_EQ(inTask([&] { return VideoInSetMcmWrCfg(v_, &ok); }), RET_NOT_SUPPORT) << "path 4";
  EXPECT_EQ(inTask([&] { return videoInStop(v_); }), RET_WRONG_STATE);
  // Bypass: windows open unless bypass is 1.
  ASSERT_EQ(inTask([&] { return VideoInSetPath(v_, 1); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return VideoInBypass(v_, 0); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1290), 0x20001u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1200) & 0x1, 0u);
  EXPECT_EQ(v_->bypass, 0u);
  EXPECT_EQ(inTask([&] { return VideoInBypass(v_, 1); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1290), 0u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1200) & 0x1, 1u);
  EXPECT_EQ(v_->bypass, 1u);
}

}  // namespace
