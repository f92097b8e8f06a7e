// The memory interface end to end on the ISP model with buffers of the buffer manager:
// frames written into the buffers and reported, the buffer rotation and its failure paths,
// enabling and disabling paths while frames run.
#include <string.h>

#include <cmath>
#include <thread>

#include "lumic_mi_internal.h"
#include "mi_fixture.h"

namespace drvtest {
namespace {

using haltest::eventually;
using haltest::inTask;
using routingtest::Traces;

const PathFormat kMain = {LUMIC_MI_PATH_MAIN, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 64, 32};
const PathFormat kSelf1 = {LUMIC_MI_PATH_SELF1, LUMIC_MI_DATAMODE_YUV422, LUMIC_MI_LAYOUT_SEMIPLANAR, 32, 16};
const PathFormat kSelf2 = {LUMIC_MI_PATH_SELF2, LUMIC_MI_DATAMODE_YUV422, LUMIC_MI_LAYOUT_SEMIPLANAR, 48, 16};
const PathFormat kMainRaw = {LUMIC_MI_PATH_MAIN_RAW, LUMIC_MI_DATAMODE_RAW12, LUMIC_MI_LAYOUT_INTERLEAVED, 64, 32};

RESULT enable(LumicDrvHandle_t h, uint32_t mask) { return inTask([&] { return LumicMiPathEnable(h, mask); }); }
RESULT disable(LumicDrvHandle_t h, uint32_t mask) { return inTask([&] { return LumicMiPathDisable(h, mask); }); }

LumicMiPathCtx_t &pathOf(LumicDrvHandle_t h, uint32_t p) { return static_cast<LumicMiContext_t *>(h->miCtx)->path[p]; }
const PicBufInfo_t &infoOf(BufMgmtBuffer_t *b) { return *static_cast<const PicBufInfo_t *>(b->pMetaData); }

// Paths 0..3 over 100 frames: every frame of every path lands in a buffer of its own, is
// reported once with the frame the model wrote, and every buffer comes back once.
TEST_F(MiDriver, HundredFramesOverFourPaths) {
  createWith({kMain, kSelf1, kSelf2, kMainRaw});
  ASSERT_EQ(enable(h_, 0xf), RET_SUCCESS);
  // Enabled while the ISP is off: the shadow buffer is in the shadow registers, the next one
  // in the base registers, and the description states what the hardware was programmed with.
  const LumicMiPathCtx_t &mp = pathOf(h_, 0);
  ASSERT_TRUE(mp.shadow && mp.next && mp.shadow != mp.next);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1370), infoOf(mp.shadow).plane[0].baseAddr);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1374), 64u * 32u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1378), infoOf(mp.shadow).plane[1].baseAddr);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x137c), 64u * 16u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1324), infoOf(mp.next).plane[0].baseAddr);
  EXPECT_EQ(static_cast<uint32_t>(infoOf(mp.next).plane[0].lineLength), soc_isp_peek(kIsp, 0x1330));
  EXPECT_EQ(infoOf(mp.next).plane[1].baseAddr, mp.next->bufAddr + 64 * 32);
  EXPECT_EQ(infoOf(mp.next).plane[1].height, 16u);
  const LumicMiPathCtx_t &raw = pathOf(h_, 3);
  EXPECT_EQ(static_cast<uint32_t>(infoOf(raw.next).plane[0].lineLength), soc_isp_peek(kIsp, 0x13a0));
  EXPECT_EQ(soc_isp_peek(kIsp, 0x13a0), 96u);  // ((12 x 64 + 127) >> 7) x 16
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x1b, 0x1bu);
  run();
  for (size_t f = 1; f <= 100; f++) frameAndWait(4 * f);
  const std::vector<MiEvent> seen = events();
  for (uint32_t p = 0; p < 4; p++) {
    SCOPED_TRACE(p);
    uint32_t expectTag = 1;
    BufMgmtBuffer_t *last = nullptr;
    for (const MiEvent &e : seen) {
      if (e.id != LUMIC_MI_EVENT_FRAME_DONE + p) continue;
      EXPECT_TRUE(e.intact) << "frame " << expectTag;
      EXPECT_EQ(e.tag, expectTag & 0xff);
      EXPECT_NE(e.buf, last);  // two buffers take turns
      last = e.buf;
      expectTag++;
    }
    EXPECT_EQ(expectTag, 101u);
    EXPECT_EQ(count(LUMIC_MI_EVENT_FRAME_DROPPED + p), 0u);
  }
  EXPECT_EQ(requestFailures_.load(), 0);
  // The rate figure of frames stepped faster than the tick: no elapsed time, no division by it.
  const auto *mc = static_cast<const LumicMiContext_t *>(h_->miCtx);
  for (uint32_t p = 0; p < 4; p++) EXPECT_TRUE(std::isfinite(mc->fps[p]) && mc->fps[p] >= 0.0f) << p;
  stop();
  for (uint32_t p = 0; p < 4; p++) EXPECT_EQ(count(LUMIC_MI_EVENT_BUFFER_FLUSHED + p), 2u) << p;
  for (const auto &[buf, c] : balance()) EXPECT_EQ(c, 0) << buf;
  uint32_t empty = 0;
  EXPECT_EQ(BufMgmtGetBufferQueueIsEmpty(mgr_, BUF_MGMT_FULL_QUEUE, &empty), RET_SUCCESS);
}

// Without a new buffer the frame is reported dropped with no buffer and the buffer just
// completed is written again.
TEST_F(MiDriver, NoBufferDropsTheFrameAndReusesTheOldBuffer) {
  createWith({kMain});
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  frameAndWait(1);
  frameAndWait(2);
  starve_.store(1);
  frameAndWait(3);
  EXPECT_EQ(events()[2].id, LUMIC_MI_EVENT_FRAME_DROPPED);
  EXPECT_EQ(events()[2].buf, nullptr);
  for (size_t n = 4; n <= 8; n++) frameAndWait(n);
  const std::vector<MiEvent> seen = events();
  BufMgmtBuffer_t *rewritten = nullptr;
  for (size_t i = 3; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].id, LUMIC_MI_EVENT_FRAME_DONE);
    EXPECT_TRUE(seen[i].intact);
    EXPECT_EQ(seen[i].tag, i + 1);
    if (i == 4) rewritten = seen[i].buf;  // the buffer of the dropped frame, written again
  }
  EXPECT_NE(rewritten, nullptr);
  stop();
}

// A capture the test pattern generator limits to n frames: the n frames arrive in buffers,
// every later one is reported dropped without a buffer and asks the engine for none, and
// stop gives every buffer back.
TEST_F(MiDriver, TheTestPatternFrameLimitEndsTheCapture) {
  constexpr uint32_t kLimit = 3, kFrames = 8;
  createWith({kMain});
  LumicIspTpgConfig_t tpg = {};
  tpg.frameNum = kLimit;
  ASSERT_EQ(inTask([&] { return LumicIspTpgConfig(h_, &tpg); }), RET_SUCCESS);
  ASSERT_EQ(soc_isp_peek(kIsp, 0x700) >> 16, kLimit);
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  size_t handedOut = 0;
  for (size_t f = 1; f <= kFrames; f++) {
    frameAndWait(f);
    if (f == kLimit) {
      std::lock_guard g(m_);
      for (const auto &[buf, c] : held_) handedOut += static_cast<size_t>(c > 0 ? c : 0);
    }
  }
  const std::vector<MiEvent> seen = events();
  ASSERT_EQ(seen.size(), kFrames);
  for (size_t i = 0; i < seen.size(); i++) {
    SCOPED_TRACE(i);
    if (i < kLimit) {
      EXPECT_EQ(seen[i].id, LUMIC_MI_EVENT_FRAME_DONE);
      EXPECT_TRUE(seen[i].intact);
      EXPECT_EQ(seen[i].tag, i + 1);
    } else {
      EXPECT_EQ(seen[i].id, LUMIC_MI_EVENT_FRAME_DROPPED);
      EXPECT_EQ(seen[i].buf, nullptr);
    }
  }
  EXPECT_EQ(outstanding(), handedOut);  // no buffer asked for after the limit
  stop();
}

// A frame end before the hardware took the next buffer is skipped: nothing reported, nothing
// rotated; the next real switch carries on.
TEST_F(MiDriver, StaleShadowSkipsTheFrame) {
  createWith({kSelf1});
  ASSERT_EQ(enable(h_, 0x2), RET_SUCCESS);
  run();
  frameAndWait(1);
  // The frame's event comes before its completion programs the next buffer: the shadow and
  // the latch are read once that is done.
  settle();
  BufMgmtBuffer_t *shadow = pathOf(h_, 1).shadow;
  // The latch misses the frame end: the hardware writes the same buffer again.
  ASSERT_EQ(soc_isp_fault_stuck(kIsp, 0x148c, 0xffffffff, soc_isp_peek(kIsp, 0x148c)), 0);
  {
    Traces t;
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    EXPECT_TRUE(eventually([&] { return t.has("Skip this frame end!"); }));
    settle();
  }
  EXPECT_EQ(events().size(), 1u);
  EXPECT_EQ(pathOf(h_, 1).shadow, shadow);
  ASSERT_EQ(soc_isp_fault_stuck(kIsp, 0x148c, 0, 0), 0);
  frameAndWait(2);
  EXPECT_EQ(events()[1].id, LUMIC_MI_EVENT_FRAME_DONE + 1);
  EXPECT_TRUE(events()[1].intact);
  stop();
}

// An enable while frames run reaches the hardware at the next frame end; its first frame is
// reported dropped with its buffer, since that buffer never was in the shadow registers.
TEST_F(MiDriver, EnableWhileRunningIsAppliedAtFrameEnd) {
  createWith({kMain, kSelf2});
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  frameAndWait(1);
  ASSERT_EQ(enable(h_, 0x4), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x10, 0u);
  EXPECT_EQ(h_->ic_dev.miCfg.path[2].updatePending, 1u);
  frameAndWait(2);
  EXPECT_TRUE(eventually([&] { return (soc_isp_peek(kIsp, 0x1300) & 0x10) != 0; }));
  frameAndWait(4);
  EXPECT_EQ(count(LUMIC_MI_EVENT_FRAME_DROPPED + 2), 1u);
  for (const MiEvent &e : events())
    if (e.id == LUMIC_MI_EVENT_FRAME_DROPPED + 2) {
      EXPECT_NE(e.buf, nullptr);
    }
  frameAndWait(6);
  EXPECT_EQ(count(LUMIC_MI_EVENT_FRAME_DONE + 2), 1u);
  for (const MiEvent &e : events()) EXPECT_TRUE(e.id != LUMIC_MI_EVENT_FRAME_DONE + 2 || e.intact);
  stop();
}

// A disable while frames run takes effect at the next frame end, and only then do the path's
// buffers go back: until that frame end the hardware still writes the shadow buffer.
TEST_F(MiDriver, DisableWhileRunningHandsBuffersBackAtFrameEnd) {
  createWith({kMain, kSelf1});
  ASSERT_EQ(enable(h_, 0x3), RET_SUCCESS);
  run();
  frameAndWait(2);
  ASSERT_EQ(disable(h_, 0x2), RET_SUCCESS);
  EXPECT_NE(soc_isp_peek(kIsp, 0x1300) & 0x8, 0u);
  EXPECT_EQ(count(LUMIC_MI_EVENT_BUFFER_FLUSHED + 1), 0u);
  EXPECT_EQ(count(LUMIC_MI_EVENT_FULL_FLUSHED + 1), 1u);
  frameAndWait(3);
  EXPECT_TRUE(eventually([&] { return count(LUMIC_MI_EVENT_BUFFER_FLUSHED + 1) == 2; }));
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x8, 0u);
  frameAndWait(5);  // path 0 goes on alone
  EXPECT_EQ(count(LUMIC_MI_EVENT_FRAME_DONE + 1), 1u);
  stop();
}

// A plane the DMA cannot write is reported by the error status and written nowhere; the
// handler thread keeps serving and the next frame is whole.
TEST_F(MiDriver, DmaErrorIsReportedAndTheNextFrameIsWhole) {
  createWith({kMain});
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  const uint32_t guarded = infoOf(pathOf(h_, 0).shadow).plane[0].baseAddr + 64;
  const uint32_t before = *reinterpret_cast<volatile uint32_t *>(uintptr_t{guarded});
  ASSERT_EQ(soc_isp_fault_mi_guard(kIsp, guarded), 0);
  {
    Traces t;
    frameAndWait(1);
    EXPECT_TRUE(eventually([&] { return t.has(":Error 0x00000001"); }));
  }
  EXPECT_FALSE(events()[0].intact);
  EXPECT_EQ(*reinterpret_cast<volatile uint32_t *>(uintptr_t{guarded}), before);
  EXPECT_GE(soc_isp_engine_errors(kIsp), 1u);
  ASSERT_EQ(soc_isp_fault_mi_guard(kIsp, 0), 0);
  frameAndWait(2);
  EXPECT_TRUE(events()[1].intact);
  stop();
}

// The tag-only knob: each plane gets only its first word, the frame's tag; the rest of the
// buffer keeps what it held.
TEST_F(MiDriver, TheTagOnlyKnobWritesOnlyEachPlanesFirstWord) {
  createWith({kMain});
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  const PicBufInfo_t &pi = infoOf(pathOf(h_, 0).shadow);
  for (unsigned p = 0; p < 2; p++)
    memset(reinterpret_cast<void *>(uintptr_t{pi.plane[p].baseAddr}), 0xa5, 64);
  ASSERT_EQ(soc_isp_fault_mi_tag_only(kIsp, 1), 0);
  frameAndWait(1);
  ASSERT_EQ(soc_isp_fault_mi_tag_only(kIsp, 0), 0);
  const MiEvent e = events()[0];
  ASSERT_EQ(e.id, LUMIC_MI_EVENT_FRAME_DONE);
  EXPECT_EQ(e.tag, 1u);
  EXPECT_FALSE(e.intact);
  for (unsigned p = 0; p < 2; p++) {
    SCOPED_TRACE(p);
    const auto *w = reinterpret_cast<const volatile uint32_t *>(uintptr_t{pi.plane[p].baseAddr});
    EXPECT_EQ(w[0], soc_isp_mi_pattern(1, p, 0, 0));
    EXPECT_EQ(w[1], 0xa5a5a5a5u);
  }
  frameAndWait(2);
  EXPECT_TRUE(events()[1].intact);  // whole frames again
  stop();
}

// Lost and repeated frame-done interrupts: a clear result, never a hang, and stop returns
// every buffer.
TEST_F(MiDriver, LostAndRepeatedInterruptsKeepTheBuffersSound) {
  createWith({kMain});
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  frameAndWait(1);
  ASSERT_EQ(soc_isp_fault_group(kIsp, 0x16d0, SOC_ISP_FAULT_DROP, 0x1, 1), 0);
  {
    Traces t;
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);  // lost: the hardware moves on, the driver does not
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);  // reported, but the shadow is not the next buffer
    EXPECT_TRUE(eventually([&] { return t.has("Skip this frame end!") || events().size() >= 2; }));
    settle();
  }
  ASSERT_EQ(soc_isp_fault_group(kIsp, 0x16d0, SOC_ISP_FAULT_REPEAT, 0x1, 0), 0);
  ASSERT_EQ(soc_isp_frame(kIsp, 3), 0);
  ASSERT_TRUE(eventually([&] { return soc_isp_frame_count(kIsp) == 6; }));
  stop();
  for (const auto &[buf, c] : balance()) EXPECT_EQ(c, 0) << buf;
}

// The engine enables and disables a path while frames run as fast as the model makes them:
// no buffer is lost or given back twice, and stop returns them all.
TEST_F(MiDriver, EnableAndDisableWhileFramesRunFast) {
  createWith({kMain, kSelf1});
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  run();
  std::atomic<bool> done{false};
  std::thread frames([&] {
    for (int i = 0; i < 300 && !done.load(); i++) soc_isp_frame(kIsp, 1);
  });
  for (int i = 0; i < 20; i++) {
    EXPECT_EQ(enable(h_, 0x2), RET_SUCCESS);
    EXPECT_EQ(disable(h_, 0x2), RET_SUCCESS);
  }
  done.store(true);
  frames.join();
  settle();
  stop();
  for (const auto &[buf, c] : balance()) EXPECT_EQ(c, 0) << buf;
}

// A stream-out path holds no buffers: its frame end completes nothing.
TEST_F(MiDriver, StreamOutPathCompletesNothing) {
  createWith({{LUMIC_MI_PATH_SELF1, LUMIC_MI_DATAMODE_YUV444, LUMIC_MI_LAYOUT_PLANAR, 32, 16}});
  ASSERT_EQ(inTask([&] { return LumicMiSetPathOutType(h_, 1, 1); }), RET_SUCCESS);
  ASSERT_EQ(enable(h_, 0x2), RET_SUCCESS);
  EXPECT_EQ(pathOf(h_, 1).shadow, nullptr);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1300) & 0x8, 0u);
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = h_;
  irq.misValue = 0x8;
  EXPECT_EQ(inTask([&] { return processFrameDone(1, &irq, h_); }), RET_SUCCESS);
  EXPECT_EQ(irq.misValue, 0u);
  EXPECT_TRUE(events().empty());
}

// Refused enables leave the path without buffers and the hardware untouched.
TEST_F(MiDriver, RefusedEnables) {
  struct Case {
    const char *name;
    PathFormat fmt;
    uint32_t outType, mask;
    RESULT result;
  };
  const Case cases[] = {
      {"data mode still disabled", {1, LUMIC_MI_DATAMODE_DISABLED, 2, 32, 16}, 0, 0x2, RET_INVALID_PARM},
      {"planar 4:2:2 to memory", {1, LUMIC_MI_DATAMODE_YUV422, LUMIC_MI_LAYOUT_PLANAR, 32, 16}, 0, 0x2, RET_NOT_SUPPORT},
      {"raw on self path 1", {1, LUMIC_MI_DATAMODE_RAW10, LUMIC_MI_LAYOUT_INTERLEAVED, 32, 16}, 0, 0x2, RET_NOT_SUPPORT},
      {"YUV on the main raw path", {3, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 32, 16}, 0, 0x8,
       RET_NOT_SUPPORT},
      {"interleaved 4:2:2 stream out", {2, LUMIC_MI_DATAMODE_YUV422, LUMIC_MI_LAYOUT_INTERLEAVED, 32, 16}, 1, 0x4,
       RET_NOT_SUPPORT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    createWith({c.fmt});
    ASSERT_EQ(inTask([&] { return LumicMiSetPathOutType(h_, c.fmt.path, c.outType); }), RET_SUCCESS);
    soc_isp_log_clear();
    EXPECT_EQ(enable(h_, c.mask), c.result);
    EXPECT_EQ(pathOf(h_, c.fmt.path).shadow, nullptr);
    EXPECT_TRUE(routingtest::writes(kIsp).empty());
    inTask([&] { return LumicDriverRelease(&h_); });
  }
}

// Callback registration only while the driver does not run, once.
TEST_F(MiDriver, CallbackRegistration) {
  createWith({});
  EXPECT_EQ(LumicMiRegisterRequestCb(h_, request, this), RET_BUSY);
  EXPECT_EQ(LumicMiRegisterEventCb(h_, nullptr, this), RET_BUSY);
  EXPECT_EQ(LumicMiRegisterRequestCb(nullptr, request, this), RET_WRONG_HANDLE);
  EXPECT_EQ(LumicMiDeRegisterEventCb(h_), RET_SUCCESS);
  EXPECT_EQ(LumicMiRegisterEventCb(h_, nullptr, this), RET_INVALID_PARM);
  EXPECT_EQ(LumicMiRegisterEventCb(h_, event, this), RET_SUCCESS);
  run();
  EXPECT_EQ(LumicMiDeRegisterRequestCb(h_), RET_WRONG_STATE);
  EXPECT_EQ(LumicMiRegisterBufPairCb(h_, nullptr, nullptr, nullptr), RET_WRONG_STATE);
  stop();
  EXPECT_EQ(LumicMiRegisterBufPairCb(h_, [](void *, uint32_t) { return 0; }, nullptr, nullptr), RET_INVALID_PARM);
}

// A path enabled again keeps the two buffers it holds, stopped or running; the lone buffer a
// failed enable left (a picture too large for it) goes back before the next enable asks for
// two. The pool is full again after stop.
TEST_F(MiDriver, AnEnableAgainKeepsTheBuffersItHolds) {
  createWith({kMain});
  ASSERT_EQ(inTask([&] { return LumicMiSetResolution(h_, 0, 128, 128, 128, 128, 4); }), RET_SUCCESS);
  EXPECT_EQ(enable(h_, 0x1), RET_OUT_OF_RANGE);  // 24 KB in an 8 KB buffer
  EXPECT_EQ(outstanding(), 1u);
  ASSERT_EQ(inTask([&] { return LumicMiSetResolution(h_, 0, kMain.width, kMain.height, kMain.width, kMain.height, 4); }),
            RET_SUCCESS);
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  EXPECT_EQ(outstanding(), 2u);
  EXPECT_EQ(count(LUMIC_MI_EVENT_BUFFER_FLUSHED), 1u);
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  EXPECT_EQ(outstanding(), 2u);
  run();
  frameAndWait(2);
  ASSERT_EQ(enable(h_, 0x1), RET_SUCCESS);
  EXPECT_EQ(outstanding(), 2u);
  frameAndWait(3);
  for (const MiEvent &e : events()) EXPECT_TRUE(e.id != LUMIC_MI_EVENT_FRAME_DONE || e.intact);
  stop();
  for (const auto &[buf, c] : balance()) EXPECT_EQ(c, 0);
}

// Flushing hands each held buffer back once: a pair, a lone one, one in both slots; then the
// full buffers are asked back. In work mode 3 only the slot in flight goes back.
TEST_F(MiDriver, FlushHandsEachHeldBufferBackOnce) {
  createWith({kMain});
  struct Rec {
    std::vector<BufMgmtBuffer_t *> flushed;
    std::vector<uint32_t> ids;
  } rec;
  ASSERT_EQ(LumicMiDeRegisterEventCb(h_), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterEventCb(
                h_,
                [](uint32_t id, BufMgmtBuffer_t *b, void *u) {
                  auto *r = static_cast<Rec *>(u);
                  r->ids.push_back(id);
                  if (b) r->flushed.push_back(b);
                },
                &rec),
            RET_SUCCESS);
  BufMgmtBuffer_t x = {}, y = {};
  struct Case {
    BufMgmtBuffer_t *shadow, *next;
    bool one;  // work mode 3's flush
    std::vector<BufMgmtBuffer_t *> back;
  };
  const Case cases[] = {{&x, &y, false, {&x, &y}}, {nullptr, &x, false, {&x}}, {&x, nullptr, false, {&x}},
                        {&x, &x, false, {&x}},     {&x, &y, true, {&y}},       {&x, &x, true, {&x}}};
  LumicMiContext_t *mc = static_cast<LumicMiContext_t *>(h_->miCtx);
  for (const Case &c : cases) {
    rec = {};
    pathOf(h_, 0).shadow = c.shadow;
    pathOf(h_, 0).next = c.next;
    EXPECT_EQ(c.one ? LumicFlushBuffer(0, mc) : LumicFlushAllBuffers(0, mc), RET_SUCCESS);
    EXPECT_EQ(rec.flushed, c.back);
    ASSERT_FALSE(rec.ids.empty());
    EXPECT_EQ(rec.ids.back(), LUMIC_MI_EVENT_FULL_FLUSHED);
    EXPECT_EQ(pathOf(h_, 0).shadow, nullptr);
    EXPECT_EQ(pathOf(h_, 0).next, nullptr);
  }
  EXPECT_EQ(LumicFlushAllBuffers(5, mc), RET_OUT_OF_RANGE);
  EXPECT_EQ(LumicFlushBuffer(0, nullptr), RET_NULL_POINTER);
}

}  // namespace
}  // namespace drvtest
