// The measurement units on a driver of ISP 0 with core 9's memory and its allocator: the
// exposure unit, statistics output, both histograms and the auto-focus lower half, each
// Part's cases as tables, and the statistics from the model's scene.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "driver_fixture.h"
#include "isp_drv_priv.h"
#include "isp_meas.h"
#include "lumic_mi_api.h"
#include "soc_isp_scene.h"

namespace {

using drvtest::kIsp;
using haltest::eventually;
using haltest::inTask;

using drvtest::peek;

// What a measurement callback was given.
struct Seen {
  // Raised as the last step of cb, after any copy has been stored, so a test that has seen count
  // reach n can read copy(n - 1).
  std::atomic<uint32_t> count{0};
  std::atomic<uint32_t> event{0};
  // Guards copies alone: cb appends on a thread of the driver while the test thread reads.
  std::mutex m;
  std::vector<std::vector<uint8_t>> copies;  // results of `bytes` bytes, in order
  // Zero means that results are only counted. cb reads this without the lock, so set it before the
  // callback is registered.
  size_t bytes = 0;
  // A plain static function, because the driver takes a function pointer. The Seen it reports to
  // comes back through user, so that object has to stay alive while the callback can still run.
  static void cb(uint32_t event, void *result, void *user) {
    auto *s = static_cast<Seen *>(user);
    s->event.store(event);
    if (s->bytes) {
      auto *p = static_cast<const uint8_t *>(result);
      std::lock_guard g(s->m);
      s->copies.emplace_back(p, p + s->bytes);
    }
    s->count.fetch_add(1);
  }
  // Returns by value under the lock, since a later append may move the stored vectors. An index
  // not yet delivered gives an empty vector, which then fails the caller's comparison or size
  // check instead of reading out of bounds.
  std::vector<uint8_t> copy(size_t i) {
    std::lock_guard g(m);
    return i < copies.size() ? copies[i] : std::vector<uint8_t>{};
  }
};

// Ties a driver to an allocator that the fixture owns. Tests create the driver through
// createWithMemory or streamWithMemory, and put blocks they take themselves into held_, so that
// TearDown can give everything back in order even after a failed assertion.
class Meas : public drvtest::Driver {
 protected:
  // GoogleTest runs this once per suite, and MeasHist inherits it as a suite of its own, so
  // attachMemory is called again in a process that runs both.
  static void SetUpTestSuite() { drvtest::attachMemory(); }
  void SetUp() override {
    Driver::SetUp();
    mmb_ = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(mmb_, nullptr);
  }
  // The driver goes first, then the allocator: the heap is back where it was.
  void TearDown() override {
    // A test whose driver was never created gets here with a null handle and has only the
    // allocator to close.
    if (h_) {
      inTask([&] {
        // Tests that called run() return with the driver still running, so it is stopped before
        // the release, both within one task.
        if (h_->state == LUMIC_DRV_STATE_RUNNING) LumicDriverStop(h_);
        return LumicDriverRelease(&h_);
      });
    }
    // These blocks were taken from the allocator directly and the driver knows nothing of them, so
    // they are freed here, while the allocator handle is still open.
    for (uint32_t a : held_) inTask([&] { return KvoMmbFree(mmb_, a); });
    EXPECT_EQ(inTask([&] { return KvoMmbClose(mmb_); }), RET_SUCCESS);
    // The seed is attached to the model's ISP by number and not to the driver, so it would
    // otherwise go on filling blocks in the tests that follow.
    soc_isp_stats_seed(kIsp, nullptr, nullptr);
    Driver::TearDown();
  }
  RESULT createWithMemory() {
    LumicDrvConfig_t c = drvtest::config();
    c.hMmb = mmb_;
    return create(c);
  }
  // Creates the driver and registers the frame events but starts nothing. Units and measurement
  // callbacks are set up between this and run(), because registering a callback on a running
  // driver is refused with RET_WRONG_STATE.
  void streamWithMemory() {
    ASSERT_EQ(createWithMemory(), RET_SUCCESS);
    ASSERT_EQ(LumicIspRegisterEventCb(h_, drvtest::IspEvents::cb, &ev_), RET_SUCCESS);
  }
  // The capture answers RET_PENDING and stays open while the test steps its frames. Its record is
  // therefore a member of the fixture and not a local.
  void run() {
    start();
    ASSERT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 0, &capture_.record); }), RET_PENDING);
  }
  // Takes the private region until the allocator refuses.
  void exhaust() {
    // Takes each size until it is refused, then halves it, from 16 MiB down to 4 KiB. Large blocks
    // go quickly and the small sizes fill the gaps, so no 4 KiB request succeeds afterwards, let
    // alone the 18848 bytes of a statistics block.
    for (uint32_t size = 0x1000000; size >= 4096; size /= 2)
      for (;;) {
        const uint32_t a = inTask([&] { return KvoMmbAlloc(mmb_, size, nullptr, KVO_MMB_MEM_PRIV); });
        // Failure has its own mark, so a test for address 0 would not end this loop.
        if (a == KVO_MMB_ALLOC_FAILED) break;
        held_.push_back(a);
      }
  }
  KvoMmbHandle_t *mmb_ = nullptr;
  // Addresses that TearDown frees once the driver is gone: what exhaust() took, and the block of
  // the tile histogram test.
  std::vector<uint32_t> held_;
};

TEST_F(Meas, ExposureWindowBlockSizesRatiosAndRegisters) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  // Width goes in the low half of both registers and height in the high half. For 1920 x 1080 the
  // blocks are 58 x 32, and 65536 / 58 = 1129.9 and 65536 / 32 = 2048 give the ratios 1130 and
  // 2048. At 64 x 64 the block size is 0 and the ratio is 0 too, with no division attempted. One
  // pixel less in either direction is refused.
  struct Case {
    uint16_t w, h;
    RESULT rc;
    uint32_t size, ratio;
  } cases[] = {
      {63, 64, RET_INVALID_PARM, 0, 0},
      {64, 63, RET_INVALID_PARM, 0, 0},
      {64, 64, RET_SUCCESS, 0, 0},
      {1920, 1080, RET_SUCCESS, 58u | 32u << 16, 1130u | 2048u << 16},
  };
  ASSERT_EQ(inTask([&] { return LumicIspExpV2InputSel(h_, 3); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.w * 10000 + c.h);
    EXPECT_EQ(inTask([&] { return LumicIspExpV2SetMeasuringWindow(h_, 10, 20, c.w, c.h); }), c.rc);
    if (c.rc != RET_SUCCESS) continue;
    EXPECT_EQ(peek(0x26a8), c.size);
    EXPECT_EQ(peek(0x26ac), c.ratio);
    EXPECT_EQ(peek(0x26a4), 10u | 20u << 16);
  }
  uint16_t v[4] = {};
  EXPECT_EQ(LumicIspExpV2GetMeasuringWindow(h_, &v[0], &v[1], &v[2], &v[3]), RET_SUCCESS);
  // The getter gives back the full window of the last accepted call, not the block size derived
  // from it.
  EXPECT_EQ(v[2], 1920);
  EXPECT_EQ(inTask([&] { return LumicIspExpV2SetSizeRatio(h_, 1.0f); }), RET_SUCCESS);
  // Only the width half moves: 65536 / 60 = 1092.3 gives 1092, while the height's 2048 stays.
  EXPECT_EQ(peek(0x26ac), 1092u | 2048u << 16);
  // Enable in bit 0 and input 3 from bit 2, 13 in all: the window and ratio calls made since then
  // have not disturbed either field.
  EXPECT_EQ(peek(0x26a0) & 0xfu, 1u | 3u << 2);
  // The unit's own block reaches the statistics DMA.
  const uint32_t own = static_cast<uint32_t>(h_->ic_dev.exp.statisticsAddress);
  EXPECT_NE(own, 0u);
  const uint32_t dma[][2] = {{0x13c0, own}, {0x13c4, 0x4000}, {0x13c8, 0}, {0x13cc, 0x4000},
                             {0x13d0, 0x800}, {0x13d4, 1},     {0x13d8, 0x4000}};
  for (const auto &r : dma) EXPECT_EQ(peek(r[0]), r[1]) << std::hex << r[0];
  EXPECT_EQ(peek(0x1300) & 4u, 4u);
  EXPECT_EQ(peek(0x131c) & ((1u << 8) | (1u << 25)), (1u << 8) | (1u << 25));
  uint32_t on = 0, sel = 0, type = 0;
  EXPECT_EQ(LumicIspExpV2IsEnabled(h_, &on), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(LumicIspExpV2GetInputSel(h_, &sel), RET_SUCCESS);
  EXPECT_EQ(sel, 3u);
  LumicIspExpV2Statistics_t stats;
  EXPECT_EQ(LumicIspExpV2GetStatistics(h_, &stats, &type), RET_SUCCESS);
  EXPECT_EQ(type, 2u);
  // This getter answers a null output with RET_WRONG_HANDLE, unlike the one below it, which
  // answers RET_NULL_POINTER.
  EXPECT_EQ(LumicIspExpV2GetStatistics(h_, nullptr, &type), RET_WRONG_HANDLE);
  EXPECT_EQ(LumicIspExpV2IsEnabled(h_, nullptr), RET_NULL_POINTER);
  // Disabling switches the unit off and returns its block.
  EXPECT_EQ(inTask([&] { return LumicIspExpV2Disable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x26a0) & 1u, 0u);
  EXPECT_EQ(h_->ic_dev.exp.statisticsAddress, 0u);
}

TEST_F(Meas, ASizeRatioWithoutABlockIsRefused) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  // Creating the driver writes registers as well. With the log cleared here, the empty list below
  // shows that the refusal comes before any write.
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspExpV2SetSizeRatio(h_, 1.0f); }), RET_DIVISION_BY_ZERO);  // no width yet
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
}

TEST_F(Meas, CallbackRegistrationIsSharedByTheUnits) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  Seen s;
  // The three units have identical signatures for this, so one sequence of calls runs over all of
  // them through function pointers.
  struct Unit {
    const char *name;
    RESULT (*reg)(LumicDrvHandle_t, LumicMeasureEventCb_t, void *);
    RESULT (*dereg)(LumicDrvHandle_t);
  } units[] = {{"exposure", LumicIspExpV2RegisterEventCb, LumicIspExpV2DeRegisterEventCb},
               {"hist256", LumicIspHistRegisterEventCb, LumicIspHistDeRegisterEventCb},
               {"hist64", LumicIspHist64RegisterEventCb, LumicIspHist64DeRegisterEventCb}};
  for (const Unit &u : units) {
    SCOPED_TRACE(u.name);
    EXPECT_EQ(u.reg(h_, nullptr, &s), RET_INVALID_PARM);
    EXPECT_EQ(u.reg(h_, Seen::cb, &s), RET_SUCCESS);
    EXPECT_EQ(u.reg(h_, Seen::cb, &s), RET_BUSY);
    EXPECT_EQ(u.reg(nullptr, Seen::cb, &s), RET_WRONG_HANDLE);
    // The state field is set by hand, as the checks depend on it alone. It must not stay at
    // RUNNING, or TearDown would try to stop a driver that was never started.
    h_->state = LUMIC_DRV_STATE_RUNNING;
    EXPECT_EQ(u.dereg(h_), RET_WRONG_STATE);
    // The answer is about the state and not RET_BUSY, although a callback was registered above and
    // its removal has just been refused.
    EXPECT_EQ(u.reg(h_, Seen::cb, &s), RET_WRONG_STATE);
    h_->state = LUMIC_DRV_STATE_STOPPED;
    EXPECT_EQ(u.dereg(h_), RET_SUCCESS);
    EXPECT_EQ(u.reg(h_, Seen::cb, &s), RET_SUCCESS);
    // The next unit has to start from the state of a fresh driver. This unit's last registration
    // is left in place for the driver's release.
    h_->state = LUMIC_DRV_STATE_INIT;
  }
}

// A refused allocation (the all-ones address) is never programmed.
TEST_F(Meas, AnExhaustedAllocatorRefusesTheEnables) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  // Only after the driver exists, so that its own creation does not run out of memory.
  exhaust();
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_OUT_OF_MEMORY);
  EXPECT_EQ(h_->ic_dev.exp.enable, 0u);
  EXPECT_EQ(h_->ic_dev.exp.statisticsAddress, 0u);
  EXPECT_EQ(inTask([&] { return LumicIspStaEnable(h_); }), RET_OUT_OF_MEMORY);
  EXPECT_EQ(inTask([&] { return LumicStitchStaEnable(h_); }), RET_OUT_OF_MEMORY);
  EXPECT_EQ(h_->ic_dev.sta.staEnable, 0u);
  EXPECT_EQ(h_->ic_dev.sta.stitchEnable, 0u);
  EXPECT_EQ(h_->ic_dev.sta.statisticsAddress, 0u);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());  // nothing sent, no DMA address
  // The statistics step reads no block that was never allocated.
  Seen s;
  ASSERT_EQ(LumicIspExpV2RegisterEventCb(h_, Seen::cb, &s), RET_SUCCESS);
  // The enable was refused, so the flag is forced on to bring about the state of interest: a unit
  // that is on while its block address is 0.
  h_->ic_dev.exp.enable = 1;
  EXPECT_EQ(inTask([&] { return LumicIspExpV2SetStatistics(h_); }), RET_NOT_AVAILABLE);
  EXPECT_EQ(s.count.load(), 0u);
  // The statistics interrupt with that failure: traced, its bit cleared, and 0, so that its
  // thread serves the next frame; a descriptor without a driver likewise.
  {
    routingtest::Traces t;
    // An interrupt descriptor built by hand: userCtx is how the handler finds its driver, and
    // misValue holds the pending bits, which the handler clears as it serves them.
    HalIrqCtx_t irq = {};
    irq.isrThread.userCtx = h_;
    irq.isrSrc = 18;
    irq.misValue = 0x4;
    EXPECT_EQ(inTask([&] { return LumicMiJdpIrq(&irq); }), 0);
    EXPECT_EQ(irq.misValue, 0u);
    EXPECT_TRUE(t.has("can not get AEV2 statistic value."));
    EXPECT_EQ(s.count.load(), 0u);
    // With userCtx left null the handler has no driver to serve. It still has to clear the bit and
    // return 0.
    HalIrqCtx_t orphan = {};
    orphan.misValue = 0x4;
    EXPECT_EQ(LumicMiJdpIrq(&orphan), 0);
    EXPECT_EQ(orphan.misValue, 0u);
    EXPECT_TRUE(t.has("LumicMiJdpIrq: (null pointer!)"));
  }
  h_->ic_dev.exp.enable = 0;  // the step with the unit off still delivers the last statistics
  EXPECT_EQ(inTask([&] { return LumicIspExpV2SetStatistics(h_); }), RET_SUCCESS);
  // The first delivery in this test, since the two failing paths above did not call back.
  EXPECT_EQ(s.count.load(), 1u);
  EXPECT_EQ(s.event.load(), uint32_t{LUMIC_ISP_EVENT_EXPV2});
}

// One slice is 18848 bytes. Mode 0 takes a single slice whatever the count says, so 12 ISPs still
// give 18848, while the other modes multiply: 2 x 18848 = 37696 and 12 x 18848 = 226176.
TEST(StaBlock, OneSlicePerIspOfTheBinder) {
  struct Case {
    uint32_t mode;
    uint8_t count;
    uint32_t bytes;
  } cases[] = {{0, 1, 18848}, {0, 12, 18848}, {1, 2, 37696}, {2, 12, 226176}};
  for (const Case &c : cases) EXPECT_EQ(isp_meas::staBlockBytes(c.mode, c.count), c.bytes) << c.mode << c.count;
}

// The driver's binder standing in for one of several ISPs: its type, and the ISP count it gives.
struct TileBinder {
  // Installs a modified copy of the binder's operation table for the life of the object and
  // restores table and type in the destructor. The binder points into this object meanwhile, so it
  // must not outlive its scope while installed.
  BinderHalContext_t *b;
  const BinderHalApiOps_t *saved;
  uint32_t savedType;
  BinderHalApiOps_t ops;
  // Static because GetIspCnt is a lambda without captures, as a function pointer requires, and so
  // cannot reach an instance. The values carry over from one TileBinder to the next, so each use
  // sets the ones it depends on.
  static inline uint8_t count = 1;
  static inline RESULT answer = RET_SUCCESS;
  // Members are initialised in declaration order, so the old table and type are saved and the
  // table copied before the body replaces them. Every operation except GetIspCnt keeps its real
  // function.
  TileBinder(BinderHalContext_t *h, uint32_t type) : b(h), saved(h->ops), savedType(h->binderType), ops(*h->ops) {
    ops.GetIspCnt = [](void *, uint8_t *c) {
      *c = count;
      return answer;
    };
    b->ops = &ops;
    b->binderType = type;
  }
  ~TileBinder() {
    b->ops = saved;
    b->binderType = savedType;
  }
  // A copy would restore the binder a second time, and the installed pointer would still lead to
  // the first object's table.
  TileBinder(const TileBinder &) = delete;
  TileBinder &operator=(const TileBinder &) = delete;
};

// A binder of several ISPs: both outputs take one slice per ISP, the whole block cleared; a
// count the binder cannot give is answered and takes nothing.
TEST_F(Meas, ATileBinderGetsOneSlicePerIsp) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  BinderHalContext_t *b = h_->hBinder;
  const struct {
    const char *name;
    uint32_t type;
    uint8_t isps;
    bool stitch;
    uint32_t bytes;
  } cases[] = {
      {"2 x 1, statistics output", 1, 2, false, 37696},
      {"4 x 3, statistics output", 2, 12, false, 226176},
      {"4 x 3, stitching", 2, 12, true, 226176},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A region of 0xff bytes where the block will go: the clear shows the block's size.
    const uint32_t probe = inTask([&] { return KvoMmbAlloc(mmb_, c.bytes + 64, nullptr, KVO_MMB_MEM_PRIV); });
    ASSERT_NE(probe, KVO_MMB_ALLOC_FAILED);
    std::vector<uint8_t> ones(c.bytes + 64, 0xff);
    ASSERT_EQ(inTask([&] { return KvoMmbWrite(mmb_, probe, ones.data(), c.bytes + 64); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoMmbFree(mmb_, probe); }), RET_SUCCESS);
    {
      TileBinder tile(b, c.type);
      TileBinder::count = c.isps;
      TileBinder::answer = RET_SUCCESS;
      EXPECT_EQ(inTask([&] { return c.stitch ? LumicStitchStaEnable(h_) : LumicIspStaEnable(h_); }), RET_SUCCESS);
    }
    const uint32_t block = static_cast<uint32_t>(h_->ic_dev.sta.statisticsAddress);
    // Everything after this reads the 0xff pattern, which means nothing if the block landed
    // elsewhere, so the test stops here in that case.
    ASSERT_EQ(block, probe) << "the allocator gave the probed region";
    std::vector<uint8_t> got(c.bytes + 64);
    ASSERT_EQ(inTask([&] { return KvoMmbRead(mmb_, block, got.data(), c.bytes + 64); }), RET_SUCCESS);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + c.bytes), std::vector<uint8_t>(c.bytes, 0));
    EXPECT_EQ(got[c.bytes], 0xffu) << "nothing past the last slice";
    EXPECT_EQ(inTask([&] { return c.stitch ? LumicStitchStaDisable(h_) : LumicIspStaDisable(h_); }), RET_SUCCESS);
    EXPECT_EQ(h_->ic_dev.sta.statisticsAddress, 0u);
  }
  // No count from the binder: its answer, the flag as it was, nothing allocated or sent.
  routingtest::Traces t;
  soc_isp_log_clear();
  {
    TileBinder tile(b, 2);
    // The count left from the last case does not matter, as the answer is a failure.
    TileBinder::answer = RET_NOT_SUPPORT;
    EXPECT_EQ(inTask([&] { return LumicIspStaEnable(h_); }), RET_NOT_SUPPORT);
  }
  EXPECT_TRUE(t.has("BinderHalGetIspCnt failed !"));
  EXPECT_EQ(h_->ic_dev.sta.staEnable, 0u);
  EXPECT_EQ(h_->ic_dev.sta.statisticsAddress, 0u);
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
}

TEST_F(Meas, StatisticsOutputTakesOneBlockForBothOutputs) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  const uint32_t own = static_cast<uint32_t>(h_->ic_dev.exp.statisticsAddress);
  ASSERT_NE(own, 0u);
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspStaEnable(h_); }), RET_SUCCESS);
  const uint32_t block = static_cast<uint32_t>(h_->ic_dev.sta.statisticsAddress);
  EXPECT_NE(block, 0u);
  EXPECT_EQ(h_->ic_dev.exp.statisticsAddress, 0u);  // the exposure block is given back
  EXPECT_EQ(peek(0x6f0) & 0xfu, 1u);
  EXPECT_EQ(peek(0x13c0), block);
  // 0x49a0 is 18848, the single slice of this binder, and 0x934 below is that divided by 8, just
  // as 0x4000 went with 0x800 for the exposure unit's own block.
  EXPECT_EQ(peek(0x13c4), 0x49a0u);
  EXPECT_EQ(peek(0x13d0), 0x934u);
  EXPECT_EQ(peek(0x1320) & 1u, 1u);
  // Filled with 0xff first, so that a read which delivers nothing cannot pass for a cleared block.
  std::vector<uint8_t> zero(LUMIC_STA_BLOCK_SIZE, 0xff);
  EXPECT_EQ(inTask([&] { return KvoMmbRead(mmb_, block, zero.data(), LUMIC_STA_BLOCK_SIZE); }), RET_SUCCESS);
  EXPECT_EQ(std::vector<uint8_t>(LUMIC_STA_BLOCK_SIZE, 0), zero);
  // The number of writes up to now, to show that the second output adds none: it finds the block
  // allocated and only records its flag.
  size_t sent = routingtest::writes(kIsp).size();
  EXPECT_EQ(inTask([&] { return LumicStitchStaEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.sta.statisticsAddress, block);
  EXPECT_EQ(routingtest::writes(kIsp).size(), sent);  // no second command
  EXPECT_EQ(peek(0x6f0) & 4u, 0u);                     // stitching waits for the next 0x3000
  // The exposure unit enabled now allocates nothing and programs no DMA.
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.exp.statisticsAddress, 0u);
  for (const auto &w : routingtest::writes(kIsp)) EXPECT_NE(w.offset, 0x13c0u);
  // One output off keeps the block for the other; both off return it.
  EXPECT_EQ(inTask([&] { return LumicIspStaDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.sta.statisticsAddress, block);
  // Stitching was merely recorded until now. The command sent by this disable carries both flags,
  // which clears bit 0 and sets bit 2 at once.
  EXPECT_EQ(peek(0x6f0) & 0xfu, 4u);
  EXPECT_EQ(inTask([&] { return LumicStitchStaDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.sta.statisticsAddress, 0u);
  EXPECT_EQ(peek(0x6f0) & 0xfu, 0u);
}

// Seeded: every frame's block reaches the callback byte for byte.
TEST_F(Meas, HundredFramesHundredCallbacksEachWithItsBlock) {
  ASSERT_NO_FATAL_FAILURE(streamWithMemory());
  Seen s;
  // Set before the registration, so that the first callback already copies.
  s.bytes = sizeof(LumicIspExpV2Statistics_t);
  ASSERT_EQ(LumicIspExpV2RegisterEventCb(h_, Seen::cb, &s), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2SetMeasuringWindow(h_, 0, 0, 1920, 1080); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  // Used twice, as the model's seed and to work out the expected bytes, and free of captures so
  // that it converts to the seed's function pointer. Byte 14 of frame 2 is 2 * 31 + 2 = 64.
  // Successive frames differ by 31 modulo 256 and the pattern returns only after 256 frames, so
  // within 100 frames a stale or repeated block shows up.
  auto fill = [](unsigned, uint32_t frame, uint8_t *block, uint32_t len, void *) {
    for (uint32_t i = 0; i < len; i++) block[i] = static_cast<uint8_t>(frame * 31 + i / 7);
  };
  ASSERT_EQ(soc_isp_stats_seed(kIsp, fill, nullptr), 0);
  ASSERT_NO_FATAL_FAILURE(run());
  // Each frame's statistics interrupt delivers before the next frame is stepped.
  for (uint32_t i = 0; i < 100; i++) {
    ASSERT_NO_FATAL_FAILURE(frame(ev_));
    ASSERT_TRUE(eventually([&] { return s.count.load() == i + 1; })) << i;
    std::vector<uint8_t> want(s.bytes);
    // The frame number comes from the model and not from i, since that is what the model passed to
    // the seed. The value of a byte depends on its offset and not on len, so the comparison holds
    // even if the model fills a longer block.
    fill(kIsp, soc_isp_frame_count(kIsp), want.data(), static_cast<uint32_t>(want.size()), nullptr);
    ASSERT_EQ(s.copy(i), want) << i;
  }
  EXPECT_EQ(s.count.load(), 100u);
}

// Both histograms over the colour chart, with statistics output on or off before the start.
class MeasHist : public Meas {
 protected:
  // Prepares everything before run(): callbacks first, then mode, window and enable of each
  // histogram, and last the statistics output, which decides where the driver takes the bins from.
  void streamHistograms(bool staOutput) {
    ASSERT_NO_FATAL_FAILURE(streamWithMemory());
    ASSERT_EQ(soc_isp_scene_preset(kIsp, SOC_SCENE_COLOR_CHART, 0, 0), 0);
    // Only the 256-bin results are kept for adding up. The 64-bin side leaves bytes at 0 and just
    // counts.
    s256_.bytes = sizeof(LumicIspHistBins_t);
    ASSERT_EQ(LumicIspHistRegisterEventCb(h_, Seen::cb, &s256_), RET_SUCCESS);
    ASSERT_EQ(LumicIspHist64RegisterEventCb(h_, Seen::cb, &s64_), RET_SUCCESS);
    ASSERT_EQ(LumicIspHistSetMeasuringMode(h_, 5), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspHistSetMeasuringWindow(h_, 0, 0, 1920, 1080); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspHistEnable(h_); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspHist64SetMeasuringMode(h_, 1); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspHist64SetMeasuringWindow(h_, 0, 0, 1920, 1080); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicIspHist64Enable(h_); }), RET_SUCCESS);
    if (staOutput) {
      ASSERT_EQ(inTask([&] { return LumicIspStaEnable(h_); }), RET_SUCCESS);
    }
    ASSERT_NO_FATAL_FAILURE(run());
  }
  // The window's pixels, each counted once (the weights are 1).
  void expectAllPixels(size_t i) {
    const std::vector<uint8_t> c = s256_.copy(i);
    ASSERT_EQ(c.size(), sizeof(LumicIspHistBins_t));
    uint64_t sum = 0;
    for (size_t k = 0; k < 256; k++) {
      // The copy is a plain byte vector, so each bin is moved out with memcpy and not read through
      // a cast pointer.
      uint32_t v;
      memcpy(&v, c.data() + 4 * k, 4);
      sum += v;
    }
    EXPECT_EQ(sum, 1920u * 1080u);
  }
  // Members and not locals, so that they still exist when TearDown stops and releases the driver
  // that calls into them.
  Seen s256_, s64_;
};

TEST_F(MeasHist, WithoutStatisticsOutputFromTheRegistersOnTheReadyBit) {
  ASSERT_NO_FATAL_FAILURE(streamHistograms(false));
  for (uint32_t n = 1; n <= 3; n++) {
    ASSERT_NO_FATAL_FAILURE(frame(ev_));
    ASSERT_TRUE(eventually([&] { return s256_.count.load() == n && s64_.count.load() == n; })) << n;
    expectAllPixels(n - 1);
  }
  EXPECT_EQ(s256_.event.load(), uint32_t{LUMIC_ISP_EVENT_HISTOGRAM256});
  EXPECT_EQ(s64_.event.load(), uint32_t{LUMIC_ISP_EVENT_HISTOGRAM64});
}

TEST_F(MeasHist, WithStatisticsOutputFromTheBlockOnEveryThirdStatisticsInterrupt) {
  ASSERT_NO_FATAL_FAILURE(streamHistograms(true));
  std::vector<uint32_t> at;
  for (uint32_t n = 1; n <= 7; n++) {
    const uint32_t before = s256_.count.load(), before64 = s64_.count.load();
    ASSERT_NO_FATAL_FAILURE(frame(ev_));
    // The counter runs 1, 2, 0 over each group of three frames. A driver thread writes it, hence
    // the atomic access, and waiting for its value keeps the test from stepping on before this
    // frame's interrupt has been handled.
    ASSERT_TRUE(eventually([&] { return std::atomic_ref<uint32_t>(h_->staFrameCounter).load() == n % 3; })) << n;
    if (n % 3 == 1) {  // the 64-bin histogram reads the block last
      ASSERT_TRUE(eventually([&] { return s256_.count.load() == before + 1 && s64_.count.load() == before64 + 1; }))
          << n;
    }
    // Frames 2, 3, 5 and 6 must add nothing. An extra delivery would put its frame number in this
    // list and fail the comparison with 1, 4, 7.
    if (s256_.count.load() > before) at.push_back(n);
  }
  EXPECT_EQ(at, (std::vector<uint32_t>{1, 4, 7}));
  EXPECT_EQ(s64_.count.load(), 3u);
  for (size_t i = 0; i < 3; i++) expectAllPixels(i);
}

TEST_F(Meas, Histogram256ModesStepsOffsetsAndHeights) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  struct Mode {
    uint32_t mode;
    RESULT rc;
  } modes[] = {{0, RET_NOT_SUPPORT}, {1, RET_NOT_SUPPORT}, {2, RET_SUCCESS}, {5, RET_SUCCESS}, {6, RET_NOT_SUPPORT}};
  for (const Mode &m : modes) EXPECT_EQ(LumicIspHistSetMeasuringMode(h_, m.mode), m.rc) << m.mode;
  uint32_t mode = 0;
  EXPECT_EQ(LumicIspHistGetMeasuringMode(h_, &mode), RET_SUCCESS);
  // Mode 6 was tried last and refused, and the 5 accepted before it is still there.
  EXPECT_EQ(mode, 5u);
  // The record takes the window; the registers follow at the next enable.
  struct Window {
    uint16_t h, v, w, ht;
    RESULT rc;
    uint32_t hOffset, subW, subH;
  } windows[] = {
      {0, 0, 1920, 1080, RET_SUCCESS, 0, 384, 216},
      {8192, 0, 1920, 1080, RET_OUT_OF_RANGE, 0, 0, 0},
      {0, 16384, 1920, 1080, RET_OUT_OF_RANGE, 0, 0, 0},
      {8193, 0, 1920, 1080, RET_SUCCESS, 1, 384, 216},
      {0, 0, 1920, 4, RET_OUT_OF_RANGE, 0, 0, 0},
      {0, 0, 1920, 10240, RET_OUT_OF_RANGE, 0, 0, 0},
      {0, 0, 4, 1080, RET_OUT_OF_RANGE, 0, 0, 0},
  };
  for (const Window &w : windows) {
    SCOPED_TRACE(w.h * 100000 + w.ht);
    EXPECT_EQ(inTask([&] { return LumicIspHistSetMeasuringWindow(h_, w.h, w.v, w.w, w.ht); }), w.rc);
    if (w.rc != RET_SUCCESS) continue;
    EXPECT_EQ(h_->ic_dev.hist.hOffset & 0x1fffu, w.hOffset);
    EXPECT_EQ(h_->ic_dev.hist.subWidth, w.subW);
    EXPECT_EQ(h_->ic_dev.hist.subHeight, w.subH);
    EXPECT_EQ(h_->ic_dev.hist.stepSize, 3u);
  }
  EXPECT_EQ(inTask([&] { return LumicIspHistEnable(h_); }), RET_SUCCESS);
  // The registers follow the last accepted window. The three refused after it left no trace in the
  // record.
  EXPECT_EQ(peek(0x2104), 1u);
  EXPECT_EQ(peek(0x210c), 384u);
  EXPECT_EQ(peek(0x2110), 216u);
  EXPECT_EQ(peek(0x2100) & 0x3ffu, 3u << 3 | 5u);  // step size 3, mode 5
  EXPECT_EQ(peek(0x2154), 0x01010101u);
  EXPECT_EQ(peek(0x216c), 1u);
  EXPECT_EQ(peek(0x5bc) & (1u << 15), 1u << 15);
  uint16_t g[4];
  EXPECT_EQ(LumicIspHistGetMeasuringWindow(h_, &g[0], &g[1], &g[2], &g[3]), RET_SUCCESS);
  EXPECT_EQ(g[0], 8193);
  EXPECT_EQ(g[2], 1920);
  // Disabling writes only the mode bits; the ready interrupt stays on.
  EXPECT_EQ(inTask([&] { return LumicIspHistDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2100) & 0x3ffu, 3u << 3);
  EXPECT_EQ(peek(0x5bc) & (1u << 15), 1u << 15);
  LumicIspHistBins_t b;
  EXPECT_EQ(LumicIspHistGetStatistic(h_, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(LumicIspHistGetStatistic(h_, &b), RET_SUCCESS);
}

TEST_F(Meas, Histogram64StepsFactorsChannelsAndCoefficients) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  // The factor is 65536 divided by the step and rounded up: 65536 / 6 = 10922.7 gives 10923, and
  // 65536 / 3 = 21845.3 gives 21846.
  struct Window {
    uint16_t w, h;
    uint32_t step, factor;
  } windows[] = {{1920, 1080, 6, 10923}, {640, 480, 3, 21846}};
  for (const Window &w : windows) {
    EXPECT_EQ(inTask([&] { return LumicIspHist64SetMeasuringWindow(h_, 0, 0, w.w, w.h); }), RET_SUCCESS);
    EXPECT_EQ(h_->ic_dev.hist64.stepSize, w.step);
    EXPECT_EQ(h_->ic_dev.hist64.stepFactor, w.factor);
    EXPECT_EQ(h_->ic_dev.hist64.subWidth, w.w / 5);
  }
  uint16_t g[4];
  EXPECT_EQ(LumicIspHist64GetMeasuringWindow(h_, &g[0], &g[1], &g[2], &g[3]), RET_SUCCESS);
  EXPECT_EQ(g[2], 640);  // the full window, not the sub-window
  // The accepted value comes last for each setter, so channel 7 and mode 5 are what the enable
  // writes to 0x2e04 below. Channel 7 is accepted although its neighbours 6 and 8 are not.
  struct Value {
    RESULT (*set)(LumicDrvHandle_t, uint32_t);
    uint32_t value;
    RESULT rc;
  } values[] = {{LumicIspHist64SetMeasuringChannel, 6, RET_OUT_OF_RANGE},
                {LumicIspHist64SetMeasuringChannel, 8, RET_OUT_OF_RANGE},
                {LumicIspHist64SetMeasuringChannel, 7, RET_SUCCESS},
                {LumicIspHist64SetMeasuringMode, 0, RET_OUT_OF_RANGE},
                {LumicIspHist64SetMeasuringMode, 6, RET_OUT_OF_RANGE},
                {LumicIspHist64SetMeasuringMode, 5, RET_SUCCESS}};
  for (const Value &v : values) EXPECT_EQ(v.set(h_, v.value), v.rc) << v.value;
  // The device holds coefficients in 128ths: 1.992 * 128 = 254.98 becomes 255, a negative value is
  // held at 0, and 1.993 * 128 = 255.1 no longer fits and is refused.
  struct Coeff {
    float c;
    RESULT rc;
    uint8_t units;
  } coeffs[] = {{1.992f, RET_SUCCESS, 255}, {1.0f, RET_SUCCESS, 128}, {-0.5f, RET_SUCCESS, 0},
                {1.993f, RET_OUT_OF_RANGE, 0}};
  for (const Coeff &c : coeffs) {
    const uint8_t before = h_->ic_dev.hist64.gCoeff;
    EXPECT_EQ(LumicIspHist64SetCoeff(h_, 1.0f, c.c, 1.0f), c.rc) << c.c;
    EXPECT_EQ(h_->ic_dev.hist64.gCoeff, c.rc == RET_SUCCESS ? c.units : before) << c.c;
  }
  float r, gg, b;
  EXPECT_EQ(LumicIspHist64GetCoeff(h_, &r, &gg, &b), RET_SUCCESS);
  // The getter returns the number as it was given, -0.5, although the device value is 0, and the
  // refused 1.993 has not replaced it.
  EXPECT_FLOAT_EQ(gg, -0.5f);
  EXPECT_EQ(LumicIspHIST64SetSubSampleRange(h_, 8, 0), RET_OUT_OF_RANGE);
  EXPECT_EQ(LumicIspHIST64SetSubSampleRange(h_, 7, 4096), RET_OUT_OF_RANGE);
  EXPECT_EQ(LumicIspHIST64SetSubSampleRange(h_, 7, 4095), RET_SUCCESS);

  EXPECT_EQ(inTask([&] { return LumicIspHist64Enable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2e04) & 0x3fu, 7u << 3 | 5u);
  // From the last window, 640 x 480: step 3 in the top byte and its factor below.
  EXPECT_EQ(peek(0x2e08), 3u << 24 | 21846u);
  EXPECT_EQ(peek(0x2e28), 4095u | 7u << 16);
  EXPECT_EQ(peek(0x2e0c), 128u);
  EXPECT_EQ(peek(0x2e2c), 0x0a0a0a0au);
  EXPECT_EQ(peek(0x2e00), 1u);
  // An all-zero read-out keeps the last result.
  LumicIspHist64Bins_t last = {};
  last.bins[3] = 77;
  // Planted straight into the unit's record as the previous result. No frame has run, so the
  // read-out that follows finds all zeros.
  isp_meas::hist64Of(h_)->bins = last;
  Seen s;
  ASSERT_EQ(LumicIspHist64RegisterEventCb(h_, Seen::cb, &s), RET_SUCCESS);
  inTask([&] {
    LumicIspHist64Signal(h_);
    return 0;
  });
  // The callback is still made on an empty read-out. It is the stored bins that stay.
  EXPECT_EQ(s.count.load(), 1u);
  LumicIspHist64Bins_t got;
  EXPECT_EQ(LumicIspHist64GetStatistic(h_, &got), RET_SUCCESS);
  EXPECT_EQ(got.bins[3], 77u);

  // Disabling one histogram keeps the shared ready interrupt while the other is on.
  ASSERT_EQ(LumicIspHistSetMeasuringMode(h_, 3), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspHistEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspHist64Disable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x5bc) & (1u << 15), 1u << 15);
  EXPECT_EQ(peek(0x2e04) & 7u, 0u);
  ASSERT_EQ(inTask([&] { return LumicIspHistDisable(h_); }), RET_SUCCESS);
  // Switching off the 256-bin unit leaves the ready interrupt on. It takes this further disable of
  // the 64-bin unit, now with both off, to clear it.
  ASSERT_EQ(inTask([&] { return LumicIspHist64Disable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x5bc) & (1u << 15), 0u);
}

TEST_F(Meas, AutoFocusCornersReadOutAndDisable) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  LumicIspAfmDev_t &a = h_->ic_dev.afm;
  a.enable = 1;
  a.threshold = 0x1234;
  // The registers take corners, the second one inclusive: 100 + 200 - 1 = 299 and 50 + 100 - 1 =
  // 149. A width or a height of 0 makes both corners of that window 0, which the two windows below
  // cover one each.
  a.windows[0] = {100, 50, 200, 100};
  a.windows[1] = {300, 300, 0, 100};  // width 0: off
  a.windows[2] = {8, 8, 16, 0};
  // Only the low three bits of each shift reach the register: 0xd becomes 5 and 0xa becomes 2.
  a.luminanceShift = 0xd;
  a.tenengradShift = 0xa;
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x0400, &a); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2004), 100u << 16 | 50u);
  EXPECT_EQ(peek(0x2008), 299u << 16 | 149u);
  for (uint32_t off : {0x200cu, 0x2010u, 0x2014u, 0x2018u}) EXPECT_EQ(peek(off), 0u) << std::hex << off;
  EXPECT_EQ(peek(0x2020), 5u << 16 | 2u);
  EXPECT_EQ(peek(0x201c), 0x1234u);
  EXPECT_EQ(peek(0x2000) & 1u, 1u);
  EXPECT_EQ(peek(0x5bc) & 0x7000u, 0x7000u);
  uint32_t words[6] = {};
  // Result registers filled by hand with 10 to 15, so that the read-out command must return them
  // in order, 15 in the last word.
  for (uint32_t k = 0; k < 6; k++) soc_reg_write32(soc_isp_base(kIsp) + 0x2024 + 4 * k, 10 + k);
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x0401, words); }), RET_SUCCESS);
  EXPECT_EQ(words[5], 15u);
  a.enable = 0;
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x0400, &a); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2000) & 1u, 0u);
  EXPECT_EQ(peek(0x5bc) & 0x7000u, 0u);
  EXPECT_EQ(peek(0x2004), 100u << 16 | 50u);  // left as it was
  EXPECT_EQ(peek(0x201c), 0x1234u);
  EXPECT_EQ(isp_drv_afmv1_priv_cmd(&h_->ic_dev, 0x0402, nullptr), -1);
  EXPECT_EQ(isp_drv_afmv1_priv_cmd(nullptr, 0x0400, nullptr), -1);
}

// The callback consumes blocks while the engine's thread changes windows and enables.
TEST_F(Meas, StatisticsConsumedWhileWindowsAndEnablesChange) {
  ASSERT_NO_FATAL_FAILURE(streamWithMemory());
  Seen s;
  ASSERT_EQ(LumicIspExpV2RegisterEventCb(h_, Seen::cb, &s), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2SetMeasuringWindow(h_, 0, 0, 1920, 1080); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspExpV2Enable(h_); }), RET_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(run());
  std::atomic<bool> done{false};
  LumicDrvHandle_t h = h_;
  std::thread engine([&] {
    rtosRunAsTask([&] {
      for (uint16_t i = 0; i < 100; i++) {
        // The widths run from 640 to 739, so the last round, i = 99, leaves the 739 checked at the
        // end.
        LumicIspExpV2SetMeasuringWindow(h, i, i, static_cast<uint16_t>(640 + i), 480);
        // Steps through inputs 0 to 3. The unit itself stays enabled, so every frame still has
        // statistics to deliver.
        LumicIspExpV2InputSel(h, i & 3);
      }
    });
    done.store(true);
  });
  // Frames keep coming; the driver's statistics interrupt thread consumes each block.
  for (int n = 0; n < 20 || !done.load(); n++) {
    const uint32_t before = s.count.load();
    ASSERT_NO_FATAL_FAILURE(frame(ev_));
    ASSERT_TRUE(eventually([&] { return s.count.load() > before; })) << n;
  }
  // The window is read only after the thread has ended, when no later setter call can change it.
  engine.join();
  uint16_t v[4];
  EXPECT_EQ(LumicIspExpV2GetMeasuringWindow(h_, &v[0], &v[1], &v[2], &v[3]), RET_SUCCESS);
  EXPECT_EQ(v[2], 739);
}

// ---- Tone-mapping statistics ----

// The model's scene counted into the 128 bins of the tone curve's axis, one pixel in 7 x 7 for
// a 1920 x 1080 output: from the read port while statistics output is off, from the block
// while it is on; the bounds always from the registers.
TEST_F(Meas, ToneMappingStatisticsOfTheScene) {
  ASSERT_NO_FATAL_FAILURE(streamWithMemory());
  ASSERT_EQ(inTask([&] { return LumicIspSetOutputFormatterResolution(h_, 0, 0, 1920, 1080); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspGtmEnable(h_); }), RET_SUCCESS);
  // The step comes from the output size set above, and the pixel counts in the table hold for 7
  // only.
  ASSERT_EQ(h_->ic_dev.gtm.statStepX, 7u);
  ASSERT_NO_FATAL_FAILURE(run());
  struct Case {
    SocScenePreset scene;
    uint32_t lo, hi, bin, count, total;
  } cases[] = {
      // Grey at 2^20: bin 101 closes at 1048576. 1920 x 1080 / 49 = 42318.4.
      {SOC_SCENE_FLAT_GREY, 1048576, 1048576, 101, 42318, 42318},
      // Sixteen columns at k x 2^18; the first closes bin 89, two of them share bin 112.
      {SOC_SCENE_GRADIENT, 262144, 4194304, 89, 2645, 42320},
  };
  // Off has to come first: nothing switches the output off again, and both rounds must give the
  // same figures from their different sources.
  for (bool staOutput : {false, true}) {
    if (staOutput) {
      ASSERT_EQ(inTask([&] { return LumicIspStaEnable(h_); }), RET_SUCCESS);
    }
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(staOutput) + " " + std::to_string(c.scene));
      ASSERT_EQ(soc_isp_scene_preset(kIsp, c.scene, 0, 0), 0);
      ASSERT_NO_FATAL_FAILURE(frame(ev_));
      LumicIspGtmStatistics_t st = {};
      // Cleared after the frame, so that the port reads counted below are those of the statistics
      // call alone.
      soc_isp_log_clear();
      EXPECT_EQ(inTask([&] { return LumicIspGtmStat(h_, &st); }), RET_SUCCESS);
      EXPECT_EQ(st.lumaMin, c.lo);
      EXPECT_EQ(st.lumaMax, c.hi);
      EXPECT_EQ(st.hist[c.bin], c.count);
      uint32_t total = 0;
      for (uint32_t b : st.hist) total += b;
      EXPECT_EQ(total, c.total);
      size_t portReads = 0;
      for (const SocIspAccess &a : routingtest::accesses(kIsp)) portReads += !a.write && a.offset == 0xa20;
      // 64 reads fill 128 bins, so each word from the port carries two of them.
      EXPECT_EQ(portReads, staOutput ? 0u : 64u);
    }
  }
}

// In tile mode every ISP of the tile adds its own histogram, each from the low 16 bits of its
// words, as a single ISP's is read.
TEST_F(Meas, ToneMappingHistogramOfATileSumsEveryIsp) {
  ASSERT_EQ(createWithMemory(), RET_SUCCESS);
  constexpr uint8_t kIsps = 3;
  const uint32_t bytes = LUMIC_STA_BLOCK_SIZE * kIsps;
  const uint32_t block = inTask([&] { return KvoMmbAlloc(mmb_, bytes, nullptr, KVO_MMB_MEM_PRIV); });
  ASSERT_NE(block, KVO_MMB_ALLOC_FAILED);
  // Handed to TearDown at once, so that a failing assertion does not leave the block allocated.
  held_.push_back(block);
  std::vector<uint32_t> words(bytes / 4);
  // ISP n puts (n + 1) * (i + 100) in the low half of its word i and a marker in the high half
  // that must not get into the sum. For bin 0 the three give 100 + 200 + 300 = 600, which is 6 *
  // 100.
  for (uint32_t n = 0; n < kIsps; n++)
    for (uint32_t i = 0; i < 128; i++)
      words[(LUMIC_STA_BLOCK_SIZE * n + LUMIC_STA_OFFSET_GTM) / 4 + i] = 0xabcd0000u | (n + 1) * (i + 100);
  ASSERT_EQ(inTask([&] { return KvoMmbWrite(mmb_, block, words.data(), bytes); }), RET_SUCCESS);

  // The binder of a 3-ISP tile: its mode and ISP count.
  BinderHalContext_t *binder = h_->hBinder;
  const BinderHalApiOps_t *saved = binder->ops;
  BinderHalApiOps_t ops = *saved;
  ops.GetIspCnt = [](void *, uint8_t *count) -> RESULT {
    *count = kIsps;
    return RET_SUCCESS;
  };
  binder->ops = &ops;
  binder->binderType = BINDER_TYPE_TILE;
  // The address is put into the record without enabling any output, so that the reading step can
  // run on prepared data and no frame is needed.
  h_->ic_dev.sta.statisticsAddress = block;
  inTask([&] {
    LumicIspGtmGetStatistics(h_);
    return RET_SUCCESS;
  });
  // The block belongs to held_, so the driver's record must not keep its address. The binder gets
  // its own table back too, before the local copy goes out of scope.
  h_->ic_dev.sta.statisticsAddress = 0;
  binder->binderType = BINDER_TYPE_GENERAL;
  binder->ops = saved;
  for (uint32_t i = 0; i < 128; i++) EXPECT_EQ(h_->ic_dev.gtm.stat.hist[i], 6 * (i + 100)) << i;

  // A single ISP's bins: its own low halves.
  h_->ic_dev.sta.statisticsAddress = block;
  inTask([&] {
    LumicIspGtmGetStatistics(h_);
    return RET_SUCCESS;
  });
  h_->ic_dev.sta.statisticsAddress = 0;
  // 100 and not 700: the bins are set anew on each read and not added to the tile's 600. Only the
  // first slice counts for a single ISP.
  EXPECT_EQ(h_->ic_dev.gtm.stat.hist[0], 100u);
  EXPECT_EQ(h_->ic_dev.gtm.stat.hist[127], 227u);
}

}  // namespace
