// The engine on the real ISP driver over the ISP model: a recorder of completions and a
// fixture that creates engines and brings them to a state.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "cam_engine_api.h"
#include "driver_fixture.h"
#include "rtos_host.h"

namespace enginetest {

using haltest::inTask;

struct Completions {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<uint32_t, RESULT>> seen;
  static void cb(CamEngineCmdId id, RESULT rc, void *user) {
    auto *c = static_cast<Completions *>(user);
    std::lock_guard g(c->m);
    c->seen.emplace_back(id, rc);
    c->cv.notify_all();
  }
  // Waits (bounded) until n completions arrived; returns them.
  std::vector<std::pair<uint32_t, RESULT>> wait(size_t n) {
    std::unique_lock l(m);
    cv.wait_for(l, std::chrono::seconds(20), [&] { return seen.size() >= n; });
    return seen;
  }
  // Waits (bounded) for the n-th completion (from 1); a timeout's result where none came.
  std::pair<uint32_t, RESULT> nth(size_t n) {
    const auto all = wait(n);
    return all.size() >= n ? all[n - 1] : std::make_pair(0u, RET_TIMEOUT);
  }
  size_t count() {
    std::lock_guard g(m);
    return seen.size();
  }
};

// An engine configuration reporting its completions to done.
inline CamEngineConfig_t engineConfig(Completions *done, KvoMmbHandle_t *mmb, uint32_t depth = 4) {
  CamEngineConfig_t c = {};
  c.cmdQueueDepth = depth;
  c.completionCb = Completions::cb;
  c.pUserContext = done;
  c.mmbHandle = mmb;
  c.instanceId = 7;
  c.inputType = 1;
  c.outputType = 1;
  c.workMode = 1;
  c.portId = 1;
  c.seqPriority = 1;
  return c;
}

// The test pattern generator's start of a w x h image.
inline CamEngineStartConfig_t tpgStart(uint16_t w, uint16_t h) {
  CamEngineStartConfig_t k = {};
  k.type = CAM_ENGINE_INPUT_TPG;
  k.inputBitWidth = 12;
  k.bayerPattern = 17;
  k.mem.imageWidth = w;
  k.mem.imageHeight = h;
  k.mem.ifSelect = 1;
  k.mem.fieldSelection = 1;
  k.mem.inputSelection = 1;
  k.mem.hSyncPolarity = 1;
  k.mem.vSyncPolarity = 2;
  return k;
}

// A 12-bit parallel sensor input of a w x h image, every window the whole image.
inline void sensorInput(CamEngineStartConfig_t *k, uint16_t w, uint16_t h) {
  k->inputBitWidth = 12;
  CamEngineSensorInput_t &s = k->sensor;
  s.ifSelect = 1;
  s.sampleEdge = 1, s.hSyncPolarity = 1, s.vSyncPolarity = 1, s.acqBayerPattern = 2, s.subSampling = 1;
  s.ccirSequence = 1, s.fieldSelection = 1, s.inputSelection = 1;
  s.inMode = 5;
  s.acqWindow = s.outFormWindow = s.isWindow = {0, 0, w, h};
}

class Engine : public drvtest::Driver {
 protected:
  static void SetUpTestSuite() { drvtest::attachMemory(); }
  void SetUp() override {
    Driver::SetUp();
    mmb_ = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(mmb_, nullptr);
    heap_ = routingtest::freeHeap();
  }
  void TearDown() override {
    if (e_ && CamEngineGetState(e_) == CAM_ENGINE_STATE_STREAMING) {
      const size_t n = done_.count();
      EXPECT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
      EXPECT_EQ(done_.wait(n + 1).size(), n + 1);
    }
    if (e_) {
      EXPECT_EQ(shutDown(), RET_SUCCESS);
    }
    EXPECT_EQ(routingtest::freeHeap(), heap_);
    EXPECT_EQ(inTask([&] { return KvoMmbClose(mmb_); }), RET_SUCCESS);
  }
  CamEngineConfig_t config(uint32_t depth = 4) { return engineConfig(&done_, mmb_, depth); }
  RESULT init(CamEngineConfig_t c) {
    const RESULT rc = inTask([&] { return CamEngineInit(&c); });
    if (rc == RET_SUCCESS) e_ = c.hCamEngine;
    return rc;
  }
  RESULT shutDown() {
    const RESULT rc = inTask([&] { return CamEngineShutDown(e_); });
    e_ = nullptr;
    return rc;
  }
  RESULT send(CamEngineCmdId id) {
    CamEngineCmd_t cmd{id, nullptr};
    return inTask([&] { return CamEngineSendCommand(e_, &cmd); });
  }
  // Brings a fresh engine to the state; every step's completion is awaited.
  void reach(CamEngineState_t s) {
    ASSERT_EQ(init(config()), RET_SUCCESS);
    if (s >= CAM_ENGINE_STATE_RUNNING) {
      ASSERT_EQ(send(CAM_ENGINE_CMD_START), RET_SUCCESS);
      ASSERT_EQ(done_.wait(1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START}, RET_SUCCESS));
    }
    if (s == CAM_ENGINE_STATE_STREAMING) {
      ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
      ASSERT_EQ(done_.wait(2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
    }
    ASSERT_EQ(CamEngineGetState(e_), s);
    base_ = done_.count();
  }
  Completions done_;
  CamEngineHandle_t e_ = nullptr;
  size_t base_ = 0;
  KvoMmbHandle_t *mmb_ = nullptr;
};

}  // namespace enginetest
