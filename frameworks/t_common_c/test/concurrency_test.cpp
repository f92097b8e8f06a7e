// Semaphores, deque, map, buffer queue and logger shared by producer and consumer threads while
// signals keep arriving. Every item must be taken exactly once, and no wait may end early.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "t_common_buffer_queue.h"
#include "t_common_dqueue.h"
#include "t_common_logger.h"
#include "t_common_map.h"
#include "t_common_semaphore.h"
#include "t_common_task.h"

namespace {

std::atomic<int> gSignals{0};
thread_local std::atomic<int> tSignals{0};  // the ones this thread took

void onSignal(int) {
  gSignals.fetch_add(1, std::memory_order_relaxed);
  tSignals.fetch_add(1, std::memory_order_relaxed);
}

// A handler without SA_RESTART, so that blocked system calls really fail with EINTR.
class SignalHandler {
 public:
  SignalHandler() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGUSR1, &action, &previous_);
  }
  ~SignalHandler() { sigaction(SIGUSR1, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

// Worker threads that a signaller thread keeps interrupting from before they start until all of
// them are done. The workers are joined only after the signaller has stopped, so it never names
// an ended thread. Each worker holds back the end of its work until a signal has reached it
// (awaitSignal, isInterrupted), so signals fall into the work however the threads are scheduled.
class Crowd {
 public:
  template <class Body>
  void add(Body body) {
    threads_.emplace_back([this, body] {
      while (!isStarted_.load()) {
        std::this_thread::yield();
      }
      tAtStart = tSignals.load();
      body();
      done_.fetch_add(1);
    });
  }
  // Whether the calling worker took a signal since its work began.
  static bool isInterrupted() { return tSignals.load() != tAtStart; }
  // Sleeps rather than spins: the thread sanitizer hands a signal on in a blocking call. Each
  // sleep is one system call that a signal ends: sleep_for would take it up again for the rest,
  // timer slack added, and so never end while the signals come faster than that slack. A worker
  // that no signal reaches within some ten seconds fails instead of hanging the run.
  static void awaitSignal() {
    const struct timespec pause {0, 50000};
    for (int i = 0; i < 200000 && !isInterrupted(); ++i) {
      nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(isInterrupted()) << "no signal reached the worker";
  }
  // Runs until every worker is done; returns the number of signals delivered while they ran.
  int run() {
    const int before = gSignals.load();
    std::thread signaller([this] {
      std::vector<pthread_t> targets;
      for (std::thread& thread : threads_) {
        targets.push_back(thread.native_handle());
      }
      while (done_.load() < static_cast<int>(threads_.size())) {
        for (pthread_t target : targets) {
          pthread_kill(target, SIGUSR1);
        }
        std::this_thread::yield();
      }
    });
    // The work starts once signals are arriving, so that they fall into it (a bounded wait:
    // the thread sanitizer may hold signals back for a while).
    for (int i = 0; i < 1000 && gSignals.load() == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int atStart = gSignals.load();
    isStarted_ = true;
    signaller.join();
    for (std::thread& thread : threads_) {
      thread.join();
    }
    return gSignals.load() - atStart;
  }

 private:
  SignalHandler handler_;
  std::vector<std::thread> threads_;
  std::atomic<bool> isStarted_{false};
  std::atomic<int> done_{0};
  static thread_local int tAtStart;
};
thread_local int Crowd::tAtStart = 0;

struct WaitCase {
  const char* name;
  RESULT (*wait)(TCommonSemaphoreHandle_t);
};

RESULT waitWithoutEnd(TCommonSemaphoreHandle_t handle) {
  return TCommonSemaphore_waitTimeout(handle, -1);
}

RESULT waitLong(TCommonSemaphoreHandle_t handle) {
  return TCommonSemaphore_waitTimeout(handle, 600000);
}

TEST(Concurrency, ASignalDoesNotEndASemaphoreWait) {
  const WaitCase cases[] = {
      {"wait", TCommonSemaphore_wait}, {"negative time-out", waitWithoutEnd}, {"long time-out", waitLong}};
  SignalHandler handler;
  for (const WaitCase& c : cases) {
    const TCommonSemaphoreOpenParam_t zero{0};
    TCommonSemaphoreHandle_t semaphore = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_open(&zero, &semaphore));
    std::atomic<bool> isWaiting{false};
    std::atomic<bool> isReturned{false};
    std::atomic<RESULT> result{RET_FAILURE};
    std::thread waiter([&] {
      isWaiting = true;
      result = c.wait(semaphore);
      isReturned = true;
    });
    while (!isWaiting) {
      std::this_thread::yield();
    }
    // Spaced out, so that the later signals find the waiter blocked in its wait. (The thread
    // sanitizer may hold a signal back until the wait's system call returns.)
    for (int i = 0; i < 20 && !isReturned; ++i) {
      pthread_kill(waiter.native_handle(), SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(isReturned.load()) << c.name << ": returned before the post";
    EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_post(semaphore));
    waiter.join();
    EXPECT_EQ(RET_SUCCESS, result.load()) << c.name;
    EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_close(&semaphore));
  }
}

constexpr int kProducers = 4;
constexpr int kConsumers = 4;
constexpr int kItemsEach = 1500;
constexpr int kItems = kProducers * kItemsEach;

// Counts of every item taken; each must be 1 in the end.
class Ledger {
 public:
  Ledger() : taken_(kItems) {}
  void take(uintptr_t id) {
    ASSERT_GE(id, 1u);
    ASSERT_LE(id, static_cast<uintptr_t>(kItems));
    taken_[id - 1].fetch_add(1);
    total_.fetch_add(1);
  }
  int total() const { return total_.load(); }
  void expectEachOnce() const {
    for (int i = 0; i < kItems; ++i) {
      ASSERT_EQ(1, taken_[i].load()) << "item " << i + 1;
    }
  }

 private:
  std::vector<std::atomic<int>> taken_;
  std::atomic<int> total_{0};
};

uintptr_t idOf(int producer, int i) {
  return static_cast<uintptr_t>(producer * kItemsEach + i + 1);
}

// kProducers threads, each handing its kItemsEach ids, in order, to produce(id, i); the last one
// once a signal came.
template <class Produce>
void addProducers(Crowd& crowd, Produce produce) {
  for (int p = 0; p < kProducers; ++p) {
    crowd.add([p, produce] {
      for (int i = 0; i < kItemsEach; ++i) {
        if (i == kItemsEach - 1) {
          Crowd::awaitSignal();
        }
        produce(idOf(p, i), i);
      }
    });
  }
}

TEST(Concurrency, DQueueSharedByProducersAndConsumers) {
  TCommonDQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(nullptr, &queue));
  Ledger ledger;
  Crowd crowd;
  addProducers(crowd, [&](uintptr_t id, int i) {
    void* pData = reinterpret_cast<void*>(id);
    ASSERT_EQ(RET_SUCCESS, (i % 2 ? TCommonDQueue_pushFront : TCommonDQueue_pushBack)(queue, &pData));
  });
  for (int c = 0; c < kConsumers; ++c) {
    crowd.add([&, c] {
      while (ledger.total() < kItems || !Crowd::isInterrupted()) {
        void* pPeek = nullptr;
        void* pData = nullptr;
        (c % 2 ? TCommonDQueue_front : TCommonDQueue_back)(queue, &pPeek);
        RESULT result = (c % 2 ? TCommonDQueue_popFront : TCommonDQueue_popBack)(queue, &pData);
        if (result == RET_OUT_OF_RANGE) {
          std::this_thread::yield();
          continue;
        }
        ASSERT_EQ(RET_SUCCESS, result);
        ledger.take(reinterpret_cast<uintptr_t>(pData));
      }
    });
  }
  EXPECT_GT(crowd.run(), 0);
  ledger.expectEachOnce();
  EXPECT_EQ(0u, TCommonDQueue_length(queue));
  EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
}

TEST(Concurrency, MapSharedUnderASemaphoreLock) {
  TCommonMapHandle_t map = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonMap_open(nullptr, &map));
  TCommonSemaphoreHandle_t lock = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_open(nullptr, &lock));
  constexpr int kThreads = 6;
  constexpr int kKeys = 300;
  std::atomic<int> found{0};
  Crowd crowd;
  for (int t = 0; t < kThreads; ++t) {
    crowd.add([&, t] {
      for (int k = 0; k < kKeys; ++k) {
        if (k == kKeys - 1) {
          Crowd::awaitSignal();
        }
        const std::string key = std::to_string(t) + "-" + std::to_string(k);
        auto* pSlot = static_cast<TCommonMapSlot_t*>(malloc(sizeof(TCommonMapSlot_t)));
        pSlot->pObject = reinterpret_cast<void*>(static_cast<uintptr_t>(k + 1));
        ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_wait(lock));
        ASSERT_EQ(RET_SUCCESS, TCommonMap_add(map, key.c_str(), &pSlot));
        TCommonSemaphore_post(lock);
        ASSERT_EQ(RET_SUCCESS, TCommonSemaphore_wait(lock));
        TCommonMapSlot_t* pFound = nullptr;
        if (TCommonMap_get(map, key.c_str(), &pFound) == RET_SUCCESS &&
            pFound->pObject == reinterpret_cast<void*>(static_cast<uintptr_t>(k + 1))) {
          ++found;
        }
        if (k % 2 == 0) {
          EXPECT_EQ(RET_SUCCESS, TCommonMap_remove(map, key.c_str()));
        }
        TCommonSemaphore_post(lock);
      }
    });
  }
  EXPECT_GT(crowd.run(), 0);
  EXPECT_EQ(kThreads * kKeys, found.load());
  size_t size = 0;
  EXPECT_EQ(RET_SUCCESS, TCommonMap_size(map, &size));
  EXPECT_EQ(static_cast<size_t>(kThreads * kKeys / 2), size);
  EXPECT_EQ(RET_SUCCESS, TCommonMap_close(&map));
  EXPECT_EQ(RET_SUCCESS, TCommonSemaphore_close(&lock));
}

TEST(Concurrency, BufferQueueCarriesEveryBufferThroughBothChannels) {
  TCommonBufferQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_open(nullptr, &queue));
  Ledger ledger;
  Crowd crowd;
  addProducers(crowd, [&](uintptr_t id, int) {
    TCommonBuffer_t* pBuffer = nullptr;
    ASSERT_EQ(RET_SUCCESS, TCommonBuffer_create(&pBuffer));
    pBuffer->offset = id;
    ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_inputPush(queue, &pBuffer));
  });
  // Workers move buffers from input to output, waiting without end; a buffer with offset 0
  // tells one of them to stop.
  for (int w = 0; w < kConsumers; ++w) {
    crowd.add([&] {
      for (;;) {
        TCommonBuffer_t* pBuffer = nullptr;
        ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_inputPop(queue, &pBuffer, -1));
        bool isStop = pBuffer->offset == 0;
        if (isStop) {
          Crowd::awaitSignal();
        }
        ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_outputPush(queue, &pBuffer));
        if (isStop) {
          return;
        }
      }
    });
  }
  // Consumers of the output channel wait with a time-out and come back on 16.
  std::atomic<int> stops{0};
  std::atomic_flag isStopSent = ATOMIC_FLAG_INIT;
  for (int c = 0; c < kConsumers; ++c) {
    crowd.add([&] {
      while (ledger.total() < kItems || stops.load() < kConsumers || !Crowd::isInterrupted()) {
        TCommonBuffer_t* pBuffer = nullptr;
        RESULT result = TCommonBufferQueue_outputPop(queue, &pBuffer, 5);
        if (result == RET_TIMEOUT) {
          continue;
        }
        ASSERT_EQ(RET_SUCCESS, result);
        if (pBuffer->offset == 0) {
          ++stops;
        } else {
          ledger.take(pBuffer->offset);
        }
        TCommonBuffer_delete(&pBuffer);
        // Once everything is through, the workers are told to stop.
        if (ledger.total() == kItems && stops.load() == 0) {
          if (!isStopSent.test_and_set()) {
            for (int w = 0; w < kConsumers; ++w) {
              TCommonBuffer_t* pStop = nullptr;
              TCommonBuffer_create(&pStop);
              ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_inputPush(queue, &pStop));
            }
          }
        }
      }
    });
  }
  EXPECT_GT(crowd.run(), 0);
  ledger.expectEachOnce();
  EXPECT_EQ(0u, TCommonBufferQueue_inputLength(queue));
  EXPECT_EQ(0u, TCommonBufferQueue_outputLength(queue));
  EXPECT_EQ(RET_SUCCESS, TCommonBufferQueue_close(&queue));
}

TEST(Concurrency, LoggerFilledFromManyThreadsDrainedFromAnother) {
  const TCommonLoggerOpenParam_t fifo{true};
  TCommonLoggerHandle_t logger = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonLogger_open(&fifo, &logger));
  Ledger ledger;
  Crowd crowd;
  addProducers(crowd, [&](uintptr_t id, int) {
    ASSERT_EQ(RET_SUCCESS, TCommonLogger_log(logger, std::to_string(id).c_str()));
  });
  crowd.add([&] {
    std::vector<int> lastOf(kProducers, -1);
    while (ledger.total() < kItems || !Crowd::isInterrupted()) {
      char* pText = nullptr;
      if (TCommonLogger_messagePop(logger, &pText) != RET_SUCCESS) {
        std::this_thread::yield();
        continue;
      }
      uintptr_t id = strtoul(pText, nullptr, 10);
      free(pText);
      int producer = static_cast<int>((id - 1) / kItemsEach);
      int index = static_cast<int>((id - 1) % kItemsEach);
      EXPECT_GT(index, lastOf[producer]) << "one producer's messages come oldest first";
      lastOf[producer] = index;
      ledger.take(id);
    }
  });
  EXPECT_GT(crowd.run(), 0);
  ledger.expectEachOnce();
  EXPECT_EQ(RET_SUCCESS, TCommonLogger_close(&logger));
}

void* countingRoutine(void* pUserData) {
  static_cast<std::atomic<int>*>(pUserData)->fetch_add(1);
  return nullptr;
}

TEST(Concurrency, TasksStartedAndClosedTogether) {
  std::atomic<int> runs{0};
  constexpr int kTasks = 16;
  std::vector<TCommonTaskHandle_t> tasks(kTasks, 0);
  const TCommonTaskOpenParam_t param{false, countingRoutine, &runs};
  for (TCommonTaskHandle_t& task : tasks) {
    ASSERT_EQ(RET_SUCCESS, TCommonTask_open(&param, &task));
  }
  for (TCommonTaskHandle_t& task : tasks) {
    ASSERT_EQ(RET_SUCCESS, TCommonTask_close(&task));
  }
  EXPECT_EQ(kTasks, runs.load()) << "every close waited for its routine";
}

}  // namespace
