// The engine on the real ISP driver over the ISP model: creation and its failures, the state
// machine cell by cell, refused calls, and commands from several threads.
#include <thread>

#include "cam_engine_ctx.h"
#include "engine_fixture.h"
#include "video_in.h"

namespace {

using enginetest::Completions;
using enginetest::Engine;
using haltest::inTask;

TEST_F(Engine, CreationRefusesBadRecordsAndAllocatesNothing) {
  EXPECT_EQ(CamEngineInit(nullptr), RET_NULL_POINTER);
  struct Case {
    const char *what;
    void (*spoil)(CamEngineConfig_t &);
    RESULT rc;
  } cases[] = {
      {"null allocator", [](CamEngineConfig_t &c) { c.mmbHandle = nullptr; }, RET_WRONG_HANDLE},
      {"depth 0", [](CamEngineConfig_t &c) { c.cmdQueueDepth = 0; }, RET_OUT_OF_RANGE},
      {"tile process 3", [](CamEngineConfig_t &c) { c.tileProcess = 3; }, RET_UNSUPPORTED_ID},
      {"tile joint mode 4", [](CamEngineConfig_t &c) { c.tileProcess = 1, c.tileJointMode = 4; }, RET_UNSUPPORTED_ID},
      {"port 5 in work mode 1", [](CamEngineConfig_t &c) { c.portId = 5; }, RET_FAILURE},
      {"input type 3", [](CamEngineConfig_t &c) { c.inputType = 3; }, RET_FAILURE},
      {"priority 17", [](CamEngineConfig_t &c) { c.seqPriority = 17; }, RET_FAILURE},
      {"mcm option 0 in work mode 3", [](CamEngineConfig_t &c) { c.workMode = 3, c.mcmOption = 0; }, RET_FAILURE},
  };
  for (const Case &k : cases) {
    CamEngineConfig_t c = config();
    k.spoil(c);
    c.hCamEngine = reinterpret_cast<CamEngineHandle_t>(0x1234);
    EXPECT_EQ(inTask([&] { return CamEngineInit(&c); }), k.rc) << k.what;
    EXPECT_EQ(c.hCamEngine, reinterpret_cast<CamEngineHandle_t>(0x1234)) << k.what;
    EXPECT_EQ(routingtest::freeHeap(), heap_) << k.what;
  }
  // Work mode 2 needs no port; tile process 0 ignores the joint mode.
  CamEngineConfig_t c = config();
  c.workMode = 2, c.portId = 9, c.tileJointMode = 9;
  EXPECT_EQ(init(c), RET_SUCCESS);
}

// Each allocation of the creation failing in turn leaves no heap and no thread behind.
TEST_F(Engine, EveryCreationAllocationFailingLeavesNothingBehind) {
  for (uint32_t n = 0;; n++) {
    ASSERT_LT(n, 500u);
    CamEngineConfig_t c = config();
    RESULT rc = inTask([&] {
      rtos_host_heap_fail(n, 1);
      const RESULT r = CamEngineInit(&c);
      rtos_host_heap_fail(0, 0);
      return r;
    });
    if (rc == RET_SUCCESS) {
      e_ = c.hCamEngine;
      ASSERT_GT(n, 3u);
      break;
    }
    EXPECT_NE(rc, RET_PENDING) << n;
    EXPECT_EQ(routingtest::freeHeap(), heap_) << "allocation " << n;
  }
}

TEST_F(Engine, VideoInputFailureEndsTheThreadAndReleasesEverything) {
  static int released = 0;
  static const CamEngineVideoInOps_t failing{[](HalIspContext_t *, uint32_t, void **) -> RESULT { return RET_FAILURE; },
                                             [](void *) -> RESULT { return released++, RET_SUCCESS; }, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  CamEngineSetVideoInOps(&failing);
  CamEngineConfig_t c = config();
  EXPECT_EQ(inTask([&] { return CamEngineInit(&c); }), RET_FAILURE);
  CamEngineSetVideoInOps(nullptr);
  EXPECT_EQ(c.hCamEngine, nullptr);
  EXPECT_EQ(released, 0);
  EXPECT_EQ(routingtest::freeHeap(), heap_);
  EXPECT_EQ(done_.count(), 0u);  // the unwinding shutdown completes nothing
}

// With no table bound by the caller an engine gets the raw-write unit on its own ISP, at path
// 0, disabled and without callbacks until a multi-camera start registers them; shutdown frees
// it (the fixture's heap check). A table with empty slots gives an engine without a unit, and
// null binds the unit again.
TEST_F(Engine, CreationMakesTheVideoInputUnitOnTheEnginesIsp) {
  reach(CAM_ENGINE_STATE_INITIALIZED);
  auto *vin = static_cast<VideoInContext_t *>(e_->hVideoIn);
  ASSERT_NE(vin, nullptr);
  HalIspContext_t *hal = nullptr;
  ASSERT_EQ(LumicGetHalCtx(e_->hLumic, &hal), RET_SUCCESS);
  EXPECT_EQ(vin->halHandle, hal);
  EXPECT_EQ(vin->path, 0u);
  EXPECT_EQ(vin->state, VIDEO_IN_STATE_INIT);
  EXPECT_EQ(vin->format, VIDEO_IN_FORMAT_DISABLED);
  EXPECT_EQ(vin->bypass, 1u);
  EXPECT_EQ(vin->requestCb, nullptr);
  EXPECT_EQ(vin->eventCb, nullptr);
  EXPECT_EQ(shutDown(), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap_);

  static const CamEngineVideoInOps_t none{};
  CamEngineSetVideoInOps(&none);
  const RESULT made = init(config());
  CamEngineSetVideoInOps(nullptr);
  ASSERT_EQ(made, RET_SUCCESS);
  EXPECT_EQ(e_->hVideoIn, nullptr);
  EXPECT_EQ(shutDown(), RET_SUCCESS);
  ASSERT_EQ(init(config()), RET_SUCCESS);
  EXPECT_NE(e_->hVideoIn, nullptr);
}

TEST_F(Engine, CallsInTheWrongStateOrWithoutHandleAreRefused) {
  EXPECT_EQ(CamEngineGetState(nullptr), CAM_ENGINE_STATE_INVALID);
  EXPECT_EQ(CamEngineStop(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(CamEngineStartStreaming(nullptr, 1), RET_WRONG_HANDLE);
  EXPECT_EQ(CamEngineStopStreaming(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(CamEngineShutDown(nullptr), RET_WRONG_HANDLE);
  CamEngineCmd_t cmd{CAM_ENGINE_CMD_START, nullptr};
  EXPECT_EQ(CamEngineSendCommand(nullptr, &cmd), RET_WRONG_HANDLE);
  reach(CAM_ENGINE_STATE_INITIALIZED);
  EXPECT_EQ(CamEngineSendCommand(e_, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return CamEngineStop(e_); }), RET_WRONG_STATE);
  EXPECT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 1); }), RET_WRONG_STATE);
  EXPECT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_WRONG_STATE);
  EXPECT_EQ(done_.count(), 0u);
}

TEST_F(Engine, ShutDownOfAStreamingEngineIsRefusedAndLeavesItStreaming) {
  reach(CAM_ENGINE_STATE_STREAMING);
  EXPECT_EQ(inTask([&] { return CamEngineShutDown(e_); }), RET_WRONG_STATE);
  EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_STREAMING);
  ASSERT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
  EXPECT_EQ(done_.wait(base_ + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP_STREAMING}, RET_SUCCESS));
  EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_RUNNING);
}

// Every cell of the state machine: the command in the state, what it completes as, where the
// engine ends up. Shutdown, which completes nothing, ends every test through the tear-down.
struct Cell {
  CamEngineState_t from;
  CamEngineCmdId cmd;
  uint32_t reported;
  RESULT result;
  CamEngineState_t to;
};
constexpr CamEngineState_t I = CAM_ENGINE_STATE_INITIALIZED, R = CAM_ENGINE_STATE_RUNNING,
                           S = CAM_ENGINE_STATE_STREAMING;
const Cell kCells[] = {
    {I, CAM_ENGINE_CMD_START, 1, RET_SUCCESS, R},
    {I, CAM_ENGINE_CMD_STOP, 2, RET_SUCCESS, I},
    {I, CAM_ENGINE_CMD_DROP_FRAME, 1024, RET_SUCCESS, I},
    {R, CAM_ENGINE_CMD_STOP, 2, RET_SUCCESS, I},
    {R, CAM_ENGINE_CMD_START_STREAMING, 4, RET_SUCCESS, S},
    {R, CAM_ENGINE_CMD_HW_STREAMING_FINISHED, 5, RET_WRONG_STATE, R},  // the driver was not started
    {R, CAM_ENGINE_CMD_HW_DMA_FINISHED, 1021, RET_SUCCESS, R},
    {R, CAM_ENGINE_CMD_START, 1, RET_WRONG_STATE, R},
    {R, CAM_ENGINE_CMD_ACQUIRE_LOCK, 6, RET_WRONG_STATE, R},
    {S, CAM_ENGINE_CMD_STOP_STREAMING, 5, RET_SUCCESS, R},
    {S, CAM_ENGINE_CMD_ACQUIRE_LOCK, 6, RET_SUCCESS, S},
    {S, CAM_ENGINE_CMD_RELEASE_LOCK, 7, RET_WRONG_STATE, S},  // the driver refuses while running
    {S, CAM_ENGINE_CMD_AAA_LOCKED, 6, RET_WRONG_STATE, S},
    {S, CAM_ENGINE_CMD_HW_STREAMING_FINISHED, 5, RET_SUCCESS, R},
    {S, CAM_ENGINE_CMD_HW_DMA_FINISHED, 1021, RET_SUCCESS, S},
    {S, CAM_ENGINE_CMD_HW_DMA_TRANSFER, 1023, RET_SUCCESS, S},
    {S, CAM_ENGINE_CMD_DROP_FRAME, 1024, RET_SUCCESS, S},
    {S, CAM_ENGINE_CMD_STOP, 2, RET_WRONG_STATE, S},
    {S, CAM_ENGINE_CMD_START_STREAMING, 4, RET_WRONG_STATE, S},
};

class EngineCell : public Engine, public testing::WithParamInterface<Cell> {};

TEST_P(EngineCell, CommandInStateCompletesAndMoves) {
  const Cell k = GetParam();
  reach(k.from);
  if (k.cmd == CAM_ENGINE_CMD_START_STREAMING && k.from == R) {
    ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
  } else if (k.cmd == CAM_ENGINE_CMD_START_STREAMING) {
    // Data of a start-streaming item refused in its state is freed all the same.
    auto *frames = static_cast<uint32_t *>(inTask([] { return osMalloc(sizeof(uint32_t)); }));
    CamEngineCmd_t cmd{k.cmd, frames};
    ASSERT_EQ(inTask([&] { return CamEngineSendCommand(e_, &cmd); }), RET_SUCCESS);
  } else {
    ASSERT_EQ(send(k.cmd), RET_SUCCESS);
  }
  const auto seen = done_.wait(base_ + 1);
  ASSERT_EQ(seen.size(), base_ + 1);
  EXPECT_EQ(seen.back(), std::make_pair(k.reported, k.result));
  EXPECT_EQ(CamEngineGetState(e_), k.to);
}

INSTANTIATE_TEST_SUITE_P(Table, EngineCell, testing::ValuesIn(kCells));

// A memory-input buffer that cannot be returned completes its notice with the failure and the
// thread goes on: the stop and the shutdown still work.
TEST_F(Engine, AFailingMemoryInputReturnCompletesWithTheFailure) {
  reach(CAM_ENGINE_STATE_STREAMING);
  BufMgmtBuffer_t stray = {};
  e_->dmaBufMgmtCfg.active.store(1);
  e_->pDmaBuffer.store(&stray);
  ASSERT_EQ(send(CAM_ENGINE_CMD_HW_DMA_FINISHED), RET_SUCCESS);
  EXPECT_EQ(done_.wait(base_ + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_HW_DMA_FINISHED}, RET_NULL_POINTER));
  EXPECT_EQ(e_->pDmaBuffer.load(), nullptr);
  ASSERT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
  EXPECT_EQ(done_.wait(base_ + 2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP_STREAMING}, RET_SUCCESS));
}

// A capture the driver refuses (a frame count its register cannot hold) completes the start of
// streaming with the driver's answer; the engine stays running, the driver stopped, and the
// next start of streaming works.
TEST_F(Engine, ARefusedCaptureLeavesTheEngineRunningAndTheDriverStopped) {
  reach(CAM_ENGINE_STATE_RUNNING);
  ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 5000); }), RET_PENDING);
  EXPECT_EQ(done_.wait(base_ + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_OUT_OF_RANGE));
  EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_RUNNING);
  EXPECT_NE(std::atomic_ref<LumicDrvState_t>(e_->hLumic->state).load(), LUMIC_DRV_STATE_RUNNING);
  ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
  EXPECT_EQ(done_.wait(base_ + 2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
  EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_STREAMING);
}

// Commands queued behind the shutdown are each completed with 4 (cancelled) once the thread
// has ended: held in a completion, the thread lets the shutdown and two more commands queue.
TEST_F(Engine, ShutDownCancelsTheCommandsQueuedBehindIt) {
  struct Held {
    Completions *done;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    static void cb(CamEngineCmdId id, RESULT rc, void *user) {
      auto *h = static_cast<Held *>(user);
      Completions::cb(id, rc, h->done);
      std::unique_lock l(h->m);
      h->cv.wait_for(l, std::chrono::seconds(20), [&] { return h->release; });
    }
  } held;
  held.done = &done_;
  CamEngineConfig_t c = config();
  c.completionCb = Held::cb;
  c.pUserContext = &held;
  ASSERT_EQ(init(c), RET_SUCCESS);
  ASSERT_EQ(send(CAM_ENGINE_CMD_START), RET_SUCCESS);  // completes at once, the thread is held
  ASSERT_EQ(done_.wait(1).size(), 1u);
  CamEngineHandle_t e = e_;
  std::thread closer([&] { EXPECT_EQ(inTask([&] { return CamEngineShutDown(e); }), RET_SUCCESS); });
  ASSERT_TRUE(haltest::eventually([&] { return osQueueEmpty(&e->cmdQueue) == 0; }));
  ASSERT_EQ(send(CAM_ENGINE_CMD_HW_DMA_FINISHED), RET_SUCCESS);
  ASSERT_EQ(send(CAM_ENGINE_CMD_DROP_FRAME), RET_SUCCESS);
  {
    std::lock_guard g(held.m);
    held.release = true;
  }
  held.cv.notify_all();
  closer.join();
  e_ = nullptr;
  const auto seen = done_.wait(3);
  const std::vector<std::pair<uint32_t, RESULT>> expected = {{CAM_ENGINE_CMD_START, RET_SUCCESS},
                                                             {CAM_ENGINE_CMD_HW_DMA_FINISHED, RET_CANCELED},
                                                             {CAM_ENGINE_CMD_DROP_FRAME, RET_CANCELED}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Engine, DriverCompletionsBecomeNoticesAndUnknownOnesAreDropped) {
  reach(CAM_ENGINE_STATE_STREAMING);
  inTask([&] {
    CamEngineLumicDrvCommandCb(LUMIC_DRV_EVENT_CAPTURE_END, 0, 0, e_);
    CamEngineLumicDrvCommandCb(LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR, 0, 0, e_);
    CamEngineLumicDrvCommandCb(LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR, 0, 0, nullptr);
    return 0;
  });
  const auto seen = done_.wait(base_ + 1);
  ASSERT_EQ(seen.size(), base_ + 1);
  EXPECT_EQ(seen.back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_DROP_FRAME}, RET_SUCCESS));
}

// Commands from two threads into a queue of depth 1, while the engine streams and stops:
// every command completes once.
TEST_F(Engine, CommandsFromTwoThreadsEachCompleteOnce) {
  ASSERT_EQ(init(config(1)), RET_SUCCESS);
  ASSERT_EQ(send(CAM_ENGINE_CMD_START), RET_SUCCESS);
  ASSERT_EQ(done_.wait(1).size(), 1u);
  constexpr int kEach = 200;
  auto sender = [&] {
    for (int i = 0; i < kEach; i++) EXPECT_EQ(send(CAM_ENGINE_CMD_HW_DMA_FINISHED), RET_SUCCESS);
  };
  std::thread a(sender), b(sender);
  a.join();
  b.join();
  const auto seen = done_.wait(1 + 2 * kEach);
  ASSERT_EQ(seen.size(), 1u + 2 * kEach);
  for (size_t i = 1; i < seen.size(); i++)
    EXPECT_EQ(seen[i], std::make_pair(uint32_t{CAM_ENGINE_CMD_HW_DMA_FINISHED}, RET_SUCCESS));
  // Streaming on and off again with the one-deep queue: the stop's own notice has its slot.
  for (int round = 0; round < 3; round++) {
    const size_t before = done_.count();
    ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
    ASSERT_EQ(done_.wait(before + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
    ASSERT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
    ASSERT_EQ(done_.wait(before + 2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP_STREAMING}, RET_SUCCESS));
    EXPECT_EQ(done_.count(), before + 2);
  }
}

}  // namespace
