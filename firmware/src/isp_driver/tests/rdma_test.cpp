// The read DMA: its register programming per format, and work mode 2 end to end on the ISP
// model, where every input picture is read once, gives one output frame and comes back once.
#include <string.h>

#include <functional>
#include <set>

#include "isp_drv_priv.h"
#include "lumic_mi_internal.h"
#include "mi_fixture.h"
#include "soc_memory.h"

namespace drvtest {
namespace {

using haltest::eventually;
using haltest::inTask;

using drvtest::peek;

// Inputs: raw pictures in the top 64 KB of the shared area, each with its description.
struct Inputs {
  static constexpr uint32_t kCount = 6, kSize = 0x2000;
  BufMgmtBuffer_t buf[kCount] = {};
  PicBufInfo_t info[kCount] = {};
  std::mutex m;
  std::atomic<bool> ready{false};
  uint32_t next = 0, limit = kCount;
  std::vector<BufMgmtBuffer_t *> back;
  // The engine feeds the next input once the output of the last one is through.
  std::function<bool(uint32_t)> gate = [](uint32_t) { return true; };

  Inputs() {
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x30000;
    for (uint32_t i = 0; i < kCount; i++) {
      buf[i].bufAddr = base + i * kSize;
      buf[i].bufSize = kSize;
      buf[i].pMetaData = &info[i];
      info[i].type = LUMIC_MI_DATAMODE_RAW12;
      info[i].plane[0] = {0, buf[i].bufAddr, 64, 96, 16, 0, 0, {}};
      memset(reinterpret_cast<void *>(uintptr_t{buf[i].bufAddr}), static_cast<int>(i + 1), kSize);
    }
  }
  static int request(uint32_t path, BufMgmtBuffer_t **out, void *user) {
    auto *in = static_cast<Inputs *>(user);
    std::lock_guard g(in->m);
    if (path != 1 || !in->ready.load() || in->next == in->limit || !in->gate(in->next)) return RET_NOT_AVAILABLE;
    *out = &in->buf[in->next++];
    return 0;
  }
  static void event(uint32_t id, BufMgmtBuffer_t *b, void *user) {
    auto *in = static_cast<Inputs *>(user);
    std::lock_guard g(in->m);
    if (id == LUMIC_MI_EVENT_RDMA_FLUSHED) in->back.push_back(b);
  }
  std::vector<BufMgmtBuffer_t *> returned() {
    std::lock_guard g(m);
    return back;
  }
};

class Rdma : public MiDriver {
 protected:
  void startWorkMode2() {
    LumicDrvConfig_t cfg = config();
    cfg.workMode = 2;
    createWith({{LUMIC_MI_PATH_MAIN, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 64, 32}}, cfg);
    ASSERT_EQ(LumicMiRdmaRegisterRequestCb(h_, Inputs::request, &in_), RET_SUCCESS);
    ASSERT_EQ(LumicMiRdmaRegisterEventCb(h_, Inputs::event, &in_), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
    run();
  }
  Inputs in_;
};

// Work mode 2: each input is read once by the model's read channel, runs one frame into the
// output buffers and comes back once with the read-DMA event; one that does not fit its
// buffer comes back unread.
TEST_F(Rdma, WorkModeTwoReadsEachInputOnce) {
  in_.info[5].plane[0].height = 100;  // 9600 bytes in an 8 KB buffer
  in_.gate = [this](uint32_t n) {
    if (count(LUMIC_MI_EVENT_FRAME_DONE) < std::min(n, 5u)) return false;
    auto *mc = static_cast<LumicMiContext_t *>(h_->miCtx);
    osMutexGuard g(&mc->path[0].mutex);  // the frame's buffer rotation is done
    return true;
  };
  startWorkMode2();
  in_.ready.store(true);
  ASSERT_TRUE(eventually([&] { return in_.returned().size() == Inputs::kCount; }));
  ASSERT_TRUE(eventually([&] { return count(LUMIC_MI_EVENT_FRAME_DONE) == 5; }));
  settle();
  std::vector<SocIspRdmaRead> reads(8);
  ASSERT_EQ(soc_isp_rdma_reads(kIsp, reads.data(), reads.size()), 5u);
  for (uint32_t i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reads[i].addr, in_.buf[i].bufAddr);
    EXPECT_EQ(reads[i].len, 96u * 16u);
    EXPECT_EQ(reads[i].sum, (i + 1) * 96u * 16u);
    EXPECT_EQ(reads[i].ok, 1u);
  }
  const std::vector<BufMgmtBuffer_t *> back = in_.returned();
  EXPECT_EQ(std::set<BufMgmtBuffer_t *>(back.begin(), back.end()).size(), Inputs::kCount);  // each once
  for (const MiEvent &e : events())
    EXPECT_TRUE(e.id != LUMIC_MI_EVENT_FRAME_DONE || e.intact);
  EXPECT_EQ(peek(0x1674), 96u);
  EXPECT_EQ(peek(0x1678), 96u * 16u);
  stop();
  EXPECT_EQ(in_.returned().size(), Inputs::kCount);
}

// Work mode 3: every completed frame signals the read-DMA thread, which only then takes the
// next input; each input is read once, gives one frame and comes back once. The driver is
// created with the direct register path (work mode 1) and switched before it starts: the
// multi-camera routing is not what this shows.
TEST_F(Rdma, WorkModeThreeEachCompletedFrameTakesTheNextInput) {
  createWith({{LUMIC_MI_PATH_MAIN, LUMIC_MI_DATAMODE_YUV420, LUMIC_MI_LAYOUT_SEMIPLANAR, 64, 32}});
  h_->workMode = 3;
  std::vector<size_t> doneAtRequest;
  in_.gate = [&](uint32_t) {
    doneAtRequest.push_back(count(LUMIC_MI_EVENT_FRAME_DONE));
    return true;
  };
  ASSERT_EQ(LumicMiRdmaRegisterRequestCb(h_, Inputs::request, &in_), RET_SUCCESS);
  ASSERT_EQ(LumicMiRdmaRegisterEventCb(h_, Inputs::event, &in_), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
  run();
  in_.ready.store(true);
  ASSERT_TRUE(eventually([&] { return in_.returned().size() == Inputs::kCount; }));
  ASSERT_TRUE(eventually([&] { return count(LUMIC_MI_EVENT_FRAME_DONE) == Inputs::kCount; }));
  settle();
  EXPECT_EQ(soc_isp_rdma_reads(kIsp, nullptr, 0), Inputs::kCount);
  {
    std::lock_guard g(in_.m);
    ASSERT_EQ(doneAtRequest.size(), Inputs::kCount);
    for (size_t i = 0; i < doneAtRequest.size(); i++) EXPECT_GE(doneAtRequest[i], i) << "input " << i;
  }
  const std::vector<BufMgmtBuffer_t *> back = in_.returned();
  EXPECT_EQ(std::set<BufMgmtBuffer_t *>(back.begin(), back.end()).size(), Inputs::kCount);  // each once
  stop();
  EXPECT_EQ(in_.returned().size(), Inputs::kCount);
}

// Stop with inputs in flight hands every queued and pending input back, once.
TEST_F(Rdma, StopHandsBackInputsInFlight) {
  startWorkMode2();
  // The channel never reports idle: the inputs stay queued.
  ASSERT_EQ(soc_isp_fault_group(kIsp, 0x16d0, SOC_ISP_FAULT_DROP, 1u << 24, 100), 0);
  in_.ready.store(true);
  ASSERT_TRUE(eventually([&] { return soc_isp_rdma_reads(kIsp, nullptr, 0) >= 1; }));
  stop();
  const std::vector<BufMgmtBuffer_t *> back = in_.returned();
  EXPECT_FALSE(back.empty());
  EXPECT_EQ(std::set<BufMgmtBuffer_t *>(back.begin(), back.end()).size(), back.size());
  EXPECT_EQ(back.size(), soc_isp_rdma_reads(kIsp, nullptr, 0));  // every input taken is back
}

// Stop and start again, round after round, every other round with an input held in flight
// (its idle interrupt lost): each round hands back every input it took, once.
TEST_F(Rdma, StopAndStartWithInputsInFlight) {
  startWorkMode2();
  stop();
  for (int round = 0; round < 6; round++) {
    SCOPED_TRACE(round);
    {
      std::lock_guard g(in_.m);
      in_.next = 0;
      in_.back.clear();
    }
    const size_t before = soc_isp_rdma_reads(kIsp, nullptr, 0);
    if (round % 2 == 0) {
      ASSERT_EQ(soc_isp_fault_group(kIsp, 0x16d0, SOC_ISP_FAULT_DROP, 1u << 24, 1), 0);
    }
    run();
    in_.ready.store(true);
    ASSERT_TRUE(eventually([&] { return soc_isp_rdma_reads(kIsp, nullptr, 0) > before; }));
    stop();
    in_.ready.store(false);
    const std::vector<BufMgmtBuffer_t *> back = in_.returned();
    std::lock_guard g(in_.m);
    EXPECT_EQ(back.size(), in_.next);
    EXPECT_EQ(std::set<BufMgmtBuffer_t *>(back.begin(), back.end()).size(), back.size());
  }
}

// Inputs the channel cannot read as described (a mode or alignment it does not know, a picture
// larger than its buffer, one whose buffer starts off the channel's 16-byte grain, which it
// would read from before the buffer) come back unread, once, and the thread asks for the next
// input at once: no idle interrupt or frame follows an input never started.
TEST_F(Rdma, AnUnreadableInputComesBackUnreadAndTheNextIsRead) {
  for (const uint32_t workMode : {2u, 3u}) {
    SCOPED_TRACE(workMode);
    {
      std::lock_guard g(in_.m);
      in_.next = 0;
      in_.limit = 5;
      in_.back.clear();
      in_.info[0].type = 12;
      in_.info[1].plane[0].alignMode = 5;
      in_.info[2].plane[0].height = 100;  // 9600 bytes in an 8 KB buffer
      in_.buf[3].bufAddr = in_.buf[2].bufAddr + Inputs::kSize + 3;
      in_.buf[3].bufSize = Inputs::kSize - 3;
      in_.info[3].plane[0].baseAddr = in_.buf[3].bufAddr;
    }
    const size_t before = soc_isp_rdma_reads(kIsp, nullptr, 0);
    if (workMode == 2) {
      startWorkMode2();
    } else {
      h_->workMode = 3;
      run();
    }
    routingtest::Traces t;
    in_.ready.store(true);
    ASSERT_TRUE(eventually([&] { return soc_isp_rdma_reads(kIsp, nullptr, 0) == before + 1; }));
    ASSERT_TRUE(eventually([&] { return in_.returned().size() == 5; }));
    std::vector<SocIspRdmaRead> reads(before + 2);
    ASSERT_EQ(soc_isp_rdma_reads(kIsp, reads.data(), reads.size()), before + 1);
    EXPECT_EQ(reads[before].addr, in_.buf[4].bufAddr);  // only the readable one
    stop();
    in_.ready.store(false);
    const std::vector<BufMgmtBuffer_t *> back = in_.returned();
    EXPECT_EQ(back.size(), 5u);
    EXPECT_EQ(std::set<BufMgmtBuffer_t *>(back.begin(), back.end()).size(), 5u);
    EXPECT_FALSE(t.has("read-DMA thread ends on failure"));
  }
}

// A channel configuration or start the register path refuses: the input leaves the queue and
// comes back once, unread; the thread says it ends and asks for nothing more, and the stop
// hands nothing back a second time.
TEST_F(Rdma, AFailedChannelStartHandsTheInputBackOnce) {
  startWorkMode2();
  stop();
  for (const uint16_t cmd : {ISP_DRV_CMD_RDMA_CFG, ISP_DRV_CMD_RDMA_START}) {
    SCOPED_TRACE(cmd);
    {
      std::lock_guard g(in_.m);
      in_.next = 0;
      in_.back.clear();
    }
    const size_t reads = soc_isp_rdma_reads(kIsp, nullptr, 0);
    run();
    routingtest::Traces t;
    {
      FailingCommand fail(h_, cmd);
      in_.ready.store(true);
      ASSERT_TRUE(eventually([&] { return t.has("read-DMA thread ends on failure"); }));
    }
    ASSERT_EQ(in_.returned().size(), 1u);
    EXPECT_EQ(in_.returned()[0], &in_.buf[0]);
    stop();
    in_.ready.store(false);
    EXPECT_EQ(in_.returned().size(), 1u);  // not again at the stop
    EXPECT_EQ(soc_isp_rdma_reads(kIsp, nullptr, 0), reads);
    std::lock_guard g(in_.m);
    EXPECT_EQ(in_.next, 1u);
  }
}

// The channel's interrupt routine answers 0 whatever it is given, so source 7's thread serves
// on: no descriptor, a descriptor without a driver (traced, its status cleared).
TEST(RdmaIrq, AFailureIsTracedAndAnswered0) {
  routingtest::Traces t;
  EXPECT_EQ(rdmaIrqHandler(nullptr), 0);
  HalIrqCtx_t orphan = {};
  orphan.isrSrc = 7;
  orphan.misValue = 1u << 24 | 0x1;
  EXPECT_EQ(rdmaIrqHandler(&orphan), 0);
  EXPECT_EQ(orphan.misValue, 0u);
  EXPECT_TRUE(t.has("rdmaIrqHandler: (null pointer!)\n"));
}

// Registration only while the driver does not run, once; the flush serves only the read path.
TEST_F(Rdma, CallbacksAndFlush) {
  createWith({});
  EXPECT_EQ(LumicMiRdmaRegisterRequestCb(h_, nullptr, nullptr), RET_INVALID_PARM);
  EXPECT_EQ(LumicMiRdmaRegisterRequestCb(h_, Inputs::request, &in_), RET_SUCCESS);
  EXPECT_EQ(LumicMiRdmaRegisterRequestCb(h_, Inputs::request, &in_), RET_BUSY);
  EXPECT_EQ(LumicMiRdmaRegisterEventCb(h_, Inputs::event, &in_), RET_SUCCESS);
  auto *c = static_cast<MiRdmaContext *>(h_->rdmaCtx);
  EXPECT_EQ(LumicMiRdmaFlushBuffer(c, 0, &in_.buf[0]), RET_OUT_OF_RANGE);
  EXPECT_EQ(LumicMiRdmaFlushBuffer(c, 2, &in_.buf[0]), RET_OUT_OF_RANGE);
  EXPECT_TRUE(in_.returned().empty());
  EXPECT_EQ(LumicMiRdmaFlushBuffer(c, 1, &in_.buf[0]), RET_SUCCESS);
  EXPECT_EQ(in_.returned().size(), 1u);
  EXPECT_EQ(LumicMiRdmaFlushBuffer(nullptr, 1, &in_.buf[0]), RET_NULL_POINTER);
  run();
  EXPECT_EQ(LumicMiRdmaDeRegisterEventCb(h_), RET_WRONG_STATE);
  stop();
  EXPECT_EQ(LumicMiRdmaDeRegisterEventCb(h_), RET_SUCCESS);
}

// The channel's configuration per format; a mode it cannot read is refused and writes nothing.
TEST_F(Rdma, ChannelProgrammingPerFormat) {
  createWith({});
  struct Case {
    const char *name;
    uint32_t type, width, height, align, lineWidthEnable, lineWidth;
    uint8_t id;
    RESULT result;
    uint32_t pixels, lineRead, line, size, format, ctrl;
  };
  const Case cases[] = {
      {"raw 10 at alignment 0", 13, 1920, 4, 0, 0, 0, 0, RET_SUCCESS, 1920, 2400, 2400, 9600, 1, 0},
      {"raw 8", 10, 100, 2, 0, 0, 0, 0, RET_SUCCESS, 100, 112, 112, 224, 0, 0},
      {"mode 17 at alignment 0", 17, 64, 2, 0, 0, 0, 0, RET_SUCCESS, 64, 128, 128, 256, 4, 5},
      {"raw 24", 18, 64, 2, 0, 0, 0, 0, RET_SUCCESS, 64, 192, 192, 384, 6, 6},
      {"raw 12 packed at alignment 1", 11, 100, 2, 1, 0, 0, 0, RET_SUCCESS, 100, 160, 160, 320, 0x1002, 0},
      {"tile line of a wider picture", 13, 1920, 2, 2, 1, 1000, 0, RET_SUCCESS, 1000, 2000, 3840, 7680, 0x2001, 0},
      {"mode 12 refused", 12, 64, 2, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0},
      {"channel 1 refused", 13, 64, 2, 0, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LumicMiRdmaCfg_t cfg = {};
    cfg.type = c.type;
    cfg.baseAddr = 0x20000008;
    cfg.width = c.width;
    cfg.height = c.height;
    cfg.align = c.align;
    cfg.id = c.id;
    cfg.axiPortId = 13;
    cfg.lineWidthEnable = c.lineWidthEnable;
    cfg.lineWidth = c.lineWidth;
    soc_isp_log_clear();
    EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, ISP_DRV_CMD_RDMA_CFG, &cfg); }), c.result);
    if (c.result != RET_SUCCESS) {
      for (const routingtest::Write &w : routingtest::writes(kIsp)) EXPECT_EQ(w.offset, 0x400u) << w;  // the update only
      continue;
    }
    EXPECT_EQ(peek(0x166c), 0x20000000u);
    EXPECT_EQ(peek(0x1670), c.pixels);
    EXPECT_EQ(peek(0x1690), c.lineRead);
    EXPECT_EQ(peek(0x1674), c.line);
    EXPECT_EQ(peek(0x1678), c.size);
    EXPECT_EQ(peek(0x1604) & 0x700f, c.format);
    EXPECT_EQ(peek(0x1280), c.ctrl);
    EXPECT_EQ((peek(0x160c) >> 18) & 0xff, 13u);
    EXPECT_NE(peek(0x1300) & (1u << 14), 0u);
    EXPECT_EQ(peek(0x16c0) & 0x01800025, 0x01800025u);
  }
}

}  // namespace
}  // namespace drvtest
