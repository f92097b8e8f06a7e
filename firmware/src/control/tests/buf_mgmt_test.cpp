// The buffer manager through its life cycle, as tables of steps: each step's result, the
// state after it and the notifications it raised; then the pool's search and the queue modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "buf_mgmt.h"
#include "fw_console_capture.h"
#include "rtos_host.h"

namespace {

const int kFastTick = setenv("TALVERN_TICK_US", "1000", 0);

constexpr uint32_t kAddrs[] = {0x40000000, 0x40100000, 0x40200000, 0x40300000};
constexpr uint32_t kIpl[] = {0x50000000, 0x50100000, 0x50200000, 0x50300000};

// A manager over a pool of four buffers, with the buffers it handed out.
struct Bench {
  BufMgmtCtx_t *mgr = nullptr;
  BufMgmtCtx_t *other = nullptr;  // a second manager, for buffers of the wrong owner
  std::vector<BufMgmtBuffer_t *> held;
  std::vector<uint32_t> events;
  uint32_t depth = 4;

  static RESULT note(uint32_t event, void *user) {
    static_cast<Bench *>(user)->events.push_back(event);
    return RET_FAILURE;  // ignored by the manager
  }
  BufMgmtConfig_t config(uint32_t mode = BUF_MGMT_QUE_NONBLOCKING) {
    return BufMgmtConfig_t{depth, mode, 20, mode, 20, note, this, note, this};
  }
  BufMgmtPoolConfig_t pool(uint32_t num = 4, uint32_t metadata = 1024) const {
    return BufMgmtPoolConfig_t{1, num, 0x100000, 64, kAddrs, metadata, 1, kIpl};
  }
  BufMgmtBuffer_t *take() {
    if (held.empty()) return nullptr;
    BufMgmtBuffer_t *b = held.front();
    held.erase(held.begin());
    return b;
  }
  RESULT request() {
    BufMgmtBuffer_t *b = nullptr;
    const RESULT rc = BufMgmtRequestEmptyBuffer(mgr, &b);
    if (rc == RET_SUCCESS) held.push_back(b);
    return rc;
  }
  RESULT getFull() {
    BufMgmtBuffer_t *b = nullptr;
    const RESULT rc = BufMgmtGetFullBuffer(mgr, &b);
    if (rc == RET_SUCCESS) held.push_back(b);
    return rc;
  }
  uint32_t isEmpty(uint32_t queue) {
    uint32_t empty = 99;
    EXPECT_EQ(BufMgmtGetBufferQueueIsEmpty(mgr, queue, &empty), RET_SUCCESS);
    return empty;
  }
};

struct Step {
  const char *what;
  std::function<RESULT(Bench &)> run;
  RESULT result;
  uint32_t state;                // after the step
  std::vector<uint32_t> events;  // raised by the step
};

void runSteps(Bench &bench, const std::vector<Step> &steps) {
  for (const Step &s : steps) {
    bench.events.clear();
    EXPECT_EQ(s.run(bench), s.result) << s.what;
    EXPECT_EQ(bench.mgr->state, s.state) << s.what;
    EXPECT_EQ(bench.events, s.events) << s.what;
  }
}

class BufMgmt : public testing::Test {
 protected:
  void SetUp() override {
    (void)kFastTick;
    fwtest::consoleTake();
  }
  // Runs the body in a kernel task with a fresh manager in state 1, released afterwards.
  void inTask(const std::function<void(Bench &)> &body, uint32_t mode = BUF_MGMT_QUE_NONBLOCKING) {
    rtosRunAsTask([&] {
      Bench bench;
      const BufMgmtConfig_t cfg = bench.config(mode);
      ASSERT_EQ(BufMgmtInit(&cfg, &bench.mgr), RET_SUCCESS);
      ASSERT_EQ(BufMgmtInit(&cfg, &bench.other), RET_SUCCESS);
      body(bench);
      if (bench.mgr->state == BUF_MGMT_STATE_STARTED) BufMgmtStop(bench.mgr);
      if (bench.mgr->state == BUF_MGMT_STATE_POOL_CREATED) BufMgmtDestroyPool(bench.mgr);
      EXPECT_EQ(BufMgmtDeInit(bench.mgr), RET_SUCCESS);
      EXPECT_EQ(BufMgmtDeInit(bench.other), RET_SUCCESS);
    });
  }
};

// The heap refusing each allocation of the manager's set-up and of its pool in turn: the
// call's failure, the manager (or its state) as before, the heap as before.
TEST_F(BufMgmt, EveryAllocationOfInitAndPoolFailsCleanly) {
  rtosRunAsTask([] {
    Bench bench;
    const BufMgmtConfig_t cfg = bench.config();
    const size_t before = xPortGetFreeHeapSize();
    uint32_t at = 0;
    for (;; at++) {
      BufMgmtCtx_t *mgr = nullptr;
      rtos_host_heap_fail(at, 1);
      const RESULT rc = BufMgmtInit(&cfg, &mgr);
      rtos_host_heap_fail(0, 0);
      if (rc == RET_SUCCESS) {
        bench.mgr = mgr;
        break;
      }
      EXPECT_TRUE(rc == RET_OUT_OF_MEMORY || rc == RET_FAILURE) << "allocation " << at << ": " << rc;
      EXPECT_EQ(mgr, nullptr) << "allocation " << at;
      EXPECT_EQ(xPortGetFreeHeapSize(), before) << "allocation " << at;
      ASSERT_LT(at, 16u);
    }
    EXPECT_EQ(at, 3u);  // the context and its two queues
    const size_t inited = xPortGetFreeHeapSize();
    const BufMgmtPoolConfig_t pool = bench.pool();
    for (at = 0;; at++) {
      rtos_host_heap_fail(at, 1);
      const RESULT rc = BufMgmtCreatePool(&pool, bench.mgr);
      rtos_host_heap_fail(0, 0);
      if (rc == RET_SUCCESS) break;
      // The pool block (no memory) or the pool's mutex (the kernel's failure).
      EXPECT_TRUE(rc == RET_OUT_OF_MEMORY || rc == RET_FAILURE) << "allocation " << at << ": " << rc;
      EXPECT_EQ(bench.mgr->state, BUF_MGMT_STATE_INIT) << "allocation " << at;
      EXPECT_EQ(xPortGetFreeHeapSize(), inited) << "allocation " << at;
      ASSERT_LT(at, 16u);
    }
    EXPECT_EQ(at, 2u);  // the pool block and its mutex
    EXPECT_EQ(BufMgmtDestroyPool(bench.mgr), RET_SUCCESS);
    EXPECT_EQ(xPortGetFreeHeapSize(), inited);
    EXPECT_EQ(BufMgmtDeInit(bench.mgr), RET_SUCCESS);
    EXPECT_EQ(xPortGetFreeHeapSize(), before);
  });
}

TEST_F(BufMgmt, LifeCycleWithNotifications) {
  inTask([](Bench &b) {
    const BufMgmtPoolConfig_t pool = b.pool();
    constexpr uint32_t INIT = BUF_MGMT_STATE_INIT, POOL = BUF_MGMT_STATE_POOL_CREATED,
                       STARTED = BUF_MGMT_STATE_STARTED;
    constexpr uint32_t E = BUF_MGMT_EVENT_EMPTY_BUFFER, F = BUF_MGMT_EVENT_FULL_BUFFER;
    runSteps(b, {
        {"start before a pool", [](Bench &x) { return BufMgmtStart(x.mgr); }, RET_WRONG_STATE, INIT, {}},
        {"request before start", [](Bench &x) { return x.request(); }, RET_WRONG_STATE, INIT, {}},
        {"create pool", [&](Bench &x) { return BufMgmtCreatePool(&pool, x.mgr); }, RET_SUCCESS, POOL, {}},
        {"create pool twice", [&](Bench &x) { return BufMgmtCreatePool(&pool, x.mgr); }, RET_WRONG_STATE, POOL, {}},
        {"deinit with a pool", [](Bench &x) { return BufMgmtDeInit(x.mgr); }, RET_WRONG_STATE, POOL, {}},
        {"stop before start", [](Bench &x) { return BufMgmtStop(x.mgr); }, RET_WRONG_STATE, POOL, {}},
        {"start", [](Bench &x) { return BufMgmtStart(x.mgr); }, RET_SUCCESS, STARTED, {}},
        {"request", [](Bench &x) { return x.request(); }, RET_SUCCESS, STARTED, {}},
        {"request", [](Bench &x) { return x.request(); }, RET_SUCCESS, STARTED, {}},
        {"put full", [](Bench &x) { return BufMgmtPutFullBuffer(x.mgr, x.take()); }, RET_SUCCESS, STARTED, {F}},
        {"get full", [](Bench &x) { return x.getFull(); }, RET_SUCCESS, STARTED, {}},
        {"get full from an empty queue", [](Bench &x) { return x.getFull(); }, RET_TIMEOUT, STARTED, {}},
        {"return (a flushed buffer)", [](Bench &x) { return BufMgmtReturnEmptyBuffer(x.mgr, x.take()); },
         RET_SUCCESS, STARTED, {E}},
        {"put a buffer of another manager",
         [](Bench &x) {
           BufMgmtBuffer_t foreign{};
           foreign.pOwner = x.other;
           return BufMgmtPutFullBuffer(x.mgr, &foreign);
         },
         RET_WRONG_CONFIG, STARTED, {}},
        {"put null", [](Bench &x) { return BufMgmtPutFullBuffer(x.mgr, nullptr); }, RET_NULL_POINTER, STARTED, {}},
        {"put full", [](Bench &x) { return BufMgmtPutFullBuffer(x.mgr, x.take()); }, RET_SUCCESS, STARTED, {F}},
        {"destroy while started", [](Bench &x) { return BufMgmtDestroyPool(x.mgr); }, RET_WRONG_STATE, STARTED, {}},
        {"stop (flush both queues)", [](Bench &x) { return BufMgmtStop(x.mgr); }, RET_SUCCESS, POOL, {}},
        {"return after stop", [](Bench &x) { return BufMgmtReturnEmptyBuffer(x.mgr, &x.mgr->bufPool.pBufArray[0]); },
         RET_WRONG_STATE, POOL, {}},
        {"start again", [](Bench &x) { return BufMgmtStart(x.mgr); }, RET_SUCCESS, STARTED, {}},
        {"stop", [](Bench &x) { return BufMgmtStop(x.mgr); }, RET_SUCCESS, POOL, {}},
        {"destroy pool", [](Bench &x) { return BufMgmtDestroyPool(x.mgr); }, RET_SUCCESS, INIT, {}},
        {"destroy pool twice", [](Bench &x) { return BufMgmtDestroyPool(x.mgr); }, RET_WRONG_STATE, INIT, {}},
    });
  });
}

TEST_F(BufMgmt, DescriptorsOfANewPool) {
  inTask([](Bench &b) {
    const BufMgmtPoolConfig_t mapped = b.pool();
    ASSERT_EQ(BufMgmtCreatePool(&mapped, b.mgr), RET_SUCCESS);
    const BufMgmtPool_t &p = b.mgr->bufPool;
    EXPECT_EQ(p.freeNum, 4u);
    for (uint8_t i = 0; i < 4; i++) {
      const BufMgmtBuffer_t &d = p.pBufArray[i];
      EXPECT_EQ(d.bufAddr, kAddrs[i]);
      EXPECT_EQ(d.secondAddr, kIpl[i]);
      EXPECT_EQ(d.bufSize, 0x100000u);
      EXPECT_EQ(d.index, i);
      EXPECT_EQ(d.pOwner, b.mgr);
      EXPECT_EQ(d.inUse | d.isFull, 0u);
      EXPECT_EQ(d.pMetaData, reinterpret_cast<uint8_t *>(p.pBufArray + 4) + i * 1024);
    }
    ASSERT_EQ(BufMgmtDestroyPool(b.mgr), RET_SUCCESS);
    BufMgmtPoolConfig_t bare = b.pool(2, 0);
    bare.isMapped = 0;
    ASSERT_EQ(BufMgmtCreatePool(&bare, b.mgr), RET_SUCCESS);
    EXPECT_EQ(b.mgr->bufPool.pBufArray[1].pMetaData, nullptr);
    EXPECT_EQ(b.mgr->bufPool.pBufArray[1].secondAddr, 0u);
  });
}

TEST_F(BufMgmt, RefusedCallsChangeNothing) {
  inTask([](Bench &b) {
    struct Case {
      const char *what;
      BufMgmtPoolConfig_t pool;
      RESULT result;
    };
    BufMgmtPoolConfig_t noList = b.pool();
    noList.pBufAddrList = nullptr;
    BufMgmtPoolConfig_t noSize = b.pool();
    noSize.BufSize = 0;
    for (const Case &c : {Case{"no buffers", b.pool(0), RET_WRONG_STATE}, Case{"no size", noSize, RET_WRONG_STATE},
                          Case{"no address list", noList, RET_WRONG_STATE},
                          Case{"more buffers than 16 bits count", b.pool(65536), RET_OUT_OF_RANGE},
                          Case{"a pool block beyond 32 bits", b.pool(65535, 0x10000000), RET_OUT_OF_RANGE}}) {
      EXPECT_EQ(BufMgmtCreatePool(&c.pool, b.mgr), c.result) << c.what;
      EXPECT_EQ(b.mgr->state, BUF_MGMT_STATE_INIT) << c.what;
    }
    EXPECT_EQ(BufMgmtCreatePool(nullptr, b.mgr), RET_NULL_POINTER);
    EXPECT_EQ(BufMgmtCreatePool(&noList, nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(BufMgmtStart(nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(BufMgmtRegisterFullBufNotifyCb(b.mgr, nullptr, nullptr), RET_WRONG_CONFIG);

    const BufMgmtPoolConfig_t pool = b.pool();
    ASSERT_EQ(BufMgmtCreatePool(&pool, b.mgr), RET_SUCCESS);
    uint32_t empty = 0;
    EXPECT_EQ(BufMgmtGetBufferQueueIsEmpty(b.mgr, BUF_MGMT_EMPTY_QUEUE, &empty), RET_WRONG_STATE);
    ASSERT_EQ(BufMgmtStart(b.mgr), RET_SUCCESS);
    EXPECT_EQ(BufMgmtGetBufferQueueIsEmpty(b.mgr, 2, &empty), RET_INVALID_PARM);
    EXPECT_EQ(b.isEmpty(BUF_MGMT_EMPTY_QUEUE), 0u);
    EXPECT_EQ(b.isEmpty(BUF_MGMT_FULL_QUEUE), 1u);
  });

  BufMgmtCtx_t *mgr = nullptr;
  for (uint32_t mode : {4u, 0xFFFFFFFFu}) {
    const BufMgmtConfig_t bad{4, mode, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(BufMgmtInit(&bad, &mgr), RET_WRONG_CONFIG);
    EXPECT_EQ(mgr, nullptr);
  }
  EXPECT_EQ(BufMgmtInit(nullptr, &mgr), RET_NULL_POINTER);
}

// A buffer Linux still holds after a stop sits under the cursor at the next start: the
// search goes past it. A start that cannot fill the queue takes back what it had moved.
TEST_F(BufMgmt, StartFindsAnyFreeBufferAndRollsBackWhenShort) {
  inTask([](Bench &b) {
    const BufMgmtPoolConfig_t pool = b.pool();
    ASSERT_EQ(BufMgmtCreatePool(&pool, b.mgr), RET_SUCCESS);
    b.mgr->queueDepth = 3;  // one buffer stays in the pool
    ASSERT_EQ(BufMgmtStart(b.mgr), RET_SUCCESS);
    ASSERT_EQ(b.request(), RET_SUCCESS);
    BufMgmtBuffer_t *kept = b.held.back();  // Linux holds it through the stop
    ASSERT_EQ(BufMgmtStop(b.mgr), RET_SUCCESS);
    EXPECT_EQ(b.mgr->bufPool.freeNum, 3u);
    EXPECT_EQ(kept->inUse, 1u);

    ASSERT_EQ(BufMgmtStart(b.mgr), RET_SUCCESS) << "three free buffers, wherever the cursor is";
    ASSERT_EQ(BufMgmtStop(b.mgr), RET_SUCCESS);

    b.mgr->queueDepth = 4;  // more than the three free ones
    EXPECT_EQ(BufMgmtStart(b.mgr), RET_NULL_POINTER);
    EXPECT_EQ(b.mgr->state, BUF_MGMT_STATE_POOL_CREATED);
    EXPECT_EQ(b.mgr->bufPool.freeNum, 3u) << "the buffers moved so far are back in the pool";
    b.mgr->queueDepth = 3;
    ASSERT_EQ(BufMgmtStart(b.mgr), RET_SUCCESS);
    for (int i = 0; i < 3; i++) ASSERT_EQ(b.request(), RET_SUCCESS);
    EXPECT_EQ(b.request(), RET_TIMEOUT) << "exactly three, no stale entries";
  });
}

TEST_F(BufMgmt, QueueModes) {
  struct Case {
    uint32_t mode;
    RESULT onEmpty;
  };
  for (const Case &c : {Case{BUF_MGMT_QUE_NONBLOCKING, RET_TIMEOUT}, Case{BUF_MGMT_QUE_TIMED, RET_TIMEOUT},
                        Case{3, RET_WRONG_CONFIG}}) {
    inTask(
        [&](Bench &b) {
          const BufMgmtPoolConfig_t pool = b.pool();
          ASSERT_EQ(BufMgmtCreatePool(&pool, b.mgr), RET_SUCCESS);
          ASSERT_EQ(BufMgmtStart(b.mgr), RET_SUCCESS);
          EXPECT_EQ(b.getFull(), c.onEmpty) << "mode " << c.mode;
        },
        c.mode);
  }
  // Blocking: the request waits until another thread returns a buffer.
  inTask(
      [](Bench &b) {
        const BufMgmtPoolConfig_t pool = b.pool(1);
        b.mgr->queueDepth = 1;
        ASSERT_EQ(BufMgmtCreatePool(&pool, b.mgr), RET_SUCCESS);
        ASSERT_EQ(BufMgmtStart(b.mgr), RET_SUCCESS);
        ASSERT_EQ(b.request(), RET_SUCCESS);
        struct Return {
          BufMgmtCtx_t *mgr;
          BufMgmtBuffer_t *buf;
        } ret{b.mgr, b.held[0]};
        osThread helper{};
        helper.name = "returner";
        ASSERT_EQ(osThreadCreate(
                      &helper,
                      [](void *p) {
                        auto *r = static_cast<Return *>(p);
                        BufMgmtReturnEmptyBuffer(r->mgr, r->buf);
                      },
                      &ret),
                  OSLAYER_OK);
        EXPECT_EQ(b.request(), RET_SUCCESS);
        EXPECT_EQ(b.held[1], ret.buf);
        osThreadWait(&helper);
        osThreadClose(&helper);
      },
      BUF_MGMT_QUE_BLOCKING);
}

}  // namespace
