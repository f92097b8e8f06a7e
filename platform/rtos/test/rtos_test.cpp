// The kernel stand-in's own semantics, measured in kernel ticks.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <thread>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "FreeRTOS.h"
#include "event_groups.h"
#include "queue.h"
#include "rtos_host.h"
#include "semphr.h"
#include "task.h"

namespace {

// A fast tick: 1 ms of host time per kernel tick.
const int kFastTick = setenv("TALVERN_TICK_US", "1000", 0);

std::atomic<int> gMallocFailures{0};

// Kernel messages go to the console (standard output); death tests read standard error.
#define EXPECT_HALT(statement, regex)                                                     \
  EXPECT_EXIT(                                                                             \
      {                                                                                    \
        dup2(STDERR_FILENO, STDOUT_FILENO);                                                \
        statement;                                                                         \
      },                                                                                   \
      testing::ExitedWithCode(RTOS_HOST_HALT_STATUS), regex)

bool lowAddress(const void *p) { return reinterpret_cast<uintptr_t>(p) < (uintptr_t{1} << 32); }

// Waits (in kernel ticks, as a task) until the condition holds; false after `ticks`.
template <class F>
bool waitTicks(F done, int ticks = 2000) {
  for (int i = 0; i < ticks; ++i) {
    if (done()) return true;
    vTaskDelay(1);
  }
  return done();
}

// Every test gives back all the heap it took, including the memory of tasks that deleted
// themselves (released by the idle duty a little later).
class Rtos : public testing::Test {
 protected:
  void SetUp() override {
    (void)kFastTick;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    heap_ = xPortGetFreeHeapSize();
  }
  void TearDown() override {
    for (int tick = 0; tick < 2000 && xPortGetFreeHeapSize() != heap_; ++tick) rtosRunAsTask([] { vTaskDelay(1); });
    EXPECT_EQ(xPortGetFreeHeapSize(), heap_) << "leak";
  }

 private:
  size_t heap_ = 0;
};

}  // namespace

extern "C" void vApplicationMallocFailedHook(void) { ++gMallocFailures; }

TEST_F(Rtos, HeapIsFirstFitCoalescesAndLiesBelow4GB) {
  size_t before = xPortGetFreeHeapSize();
  void *a = pvPortMalloc(1000);
  void *b = pvPortMalloc(3000);
  void *c = pvPortMalloc(1000);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(lowAddress(a) && lowAddress(b) && lowAddress(c));
  vPortFree(b);
  EXPECT_EQ(pvPortMalloc(2000), b) << "first fit reuses the first hole large enough";
  vPortFree(b);
  vPortFree(a);
  vPortFree(c);
  vPortFree(nullptr);
  EXPECT_EQ(xPortGetFreeHeapSize(), before);
  // Only a fully coalesced heap serves the whole size at once.
  void *all = pvPortMalloc(before);
  EXPECT_NE(all, nullptr);
  vPortFree(all);
}

TEST_F(Rtos, HeapExhaustionAndInjectedFailuresCallTheHook) {
  int failures = gMallocFailures;
  EXPECT_EQ(pvPortMalloc(configTOTAL_HEAP_SIZE + 1), nullptr);
  EXPECT_EQ(pvPortMalloc(0), nullptr);
  EXPECT_EQ(gMallocFailures, failures + 2);

  rtos_host_heap_fail(1, 2);
  std::vector<void *> got;
  for (int i = 0; i < 4; ++i) got.push_back(pvPortMalloc(64));
  EXPECT_NE(got[0], nullptr);
  EXPECT_EQ(got[1], nullptr);
  EXPECT_EQ(got[2], nullptr);
  EXPECT_NE(got[3], nullptr);
  EXPECT_EQ(gMallocFailures, failures + 4);
  for (void *p : got) vPortFree(p);

  // Kernel objects come from the same heap.
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(xQueueGenericCreate(4, 4, queueQUEUE_TYPE_BASE), nullptr);
  rtos_host_heap_fail(0, 1);
  TaskHandle_t t = nullptr;
  EXPECT_EQ(xTaskCreate([](void *) {}, "x", 200, nullptr, 0, &t), errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY);
}

TEST_F(Rtos, HeapIsThreadSafe) {
  size_t before = xPortGetFreeHeapSize();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      std::vector<void *> mine;
      for (int i = 0; i < 500; ++i) {
        void *p = pvPortMalloc(16 + (i * 7 + t) % 300);
        ASSERT_NE(p, nullptr);
        *static_cast<int *>(p) = t;
        mine.push_back(p);
        if (i % 3 == 0) {
          vPortFree(mine.front());
          mine.erase(mine.begin());
        }
      }
      for (void *p : mine) vPortFree(p);
    });
  for (auto &th : threads) th.join();
  EXPECT_EQ(xPortGetFreeHeapSize(), before);
}

TEST_F(Rtos, TasksCreatedBeforeTheStartRunFromTheStartAndSigtermStopsCleanly) {
  EXPECT_EXIT(
      {
        static TaskHandle_t first = nullptr;
        xTaskCreate(
            [](void *) {
              fprintf(stderr, "running %s, scheduler %ld\n", pcTaskGetName(nullptr),
                      static_cast<long>(xTaskGetSchedulerState()));
              raise(SIGTERM);
              for (;;) vTaskDelay(1);
            },
            "early", 200, nullptr, 1, &first);
        fprintf(stderr, "before start\n");
        vTaskStartScheduler();
        fprintf(stderr, "stopped, task %d\n", static_cast<int>(eTaskGetState(first)));
        exit(0);
      },
      testing::ExitedWithCode(0), "before start\nrunning early, scheduler 2\nstopped, task 4\n");
}

// A core told to stop while it still starts up: the stop comes from a signal handler (the
// SoC's stop hook) before the scheduler runs, and the start returns at once.
TEST_F(Rtos, AStopFromASignalHandlerBeforeTheStartEndsTheStartAtOnce) {
  EXPECT_EXIT(
      {
        signal(SIGUSR1, [](int) { rtos_host_stop_scheduler(); });
        raise(SIGUSR1);
        xTaskCreate([](void *) { for (;;) vTaskDelay(1); }, "spins", 200, nullptr, 1, nullptr);
        vTaskStartScheduler();
        fprintf(stderr, "stopped\n");
        exit(0);
      },
      testing::ExitedWithCode(0), "^stopped\n$");
}

TEST_F(Rtos, TaskStacksLieBelow4GBAndNamesAreTruncated) {
  rtosRunAsTask([] {
    int local = 0;
    EXPECT_TRUE(lowAddress(&local));
    EXPECT_TRUE(lowAddress(xTaskGetCurrentTaskHandle()));
    EXPECT_EQ(eTaskGetState(xTaskGetCurrentTaskHandle()), eRunning);
  });
  static char name[configMAX_TASK_NAME_LEN + 1];
  rtosRunAsTask([] {
    TaskHandle_t t = nullptr;
    xTaskCreate([](void *) { snprintf(name, sizeof name, "%s", pcTaskGetName(nullptr)); vTaskDelete(nullptr); },
                "a-name-of-thirty-characters-x", 200, nullptr, 0, &t);
    EXPECT_TRUE(waitTicks([t] { return eTaskGetState(t) == eDeleted; }));
  });
  EXPECT_STREQ(name, "a-name-of-thirty-ch");
}

TEST_F(Rtos, DeletedTasksReallyStopAndReleaseTheirMemory) {
  rtosRunAsTask([] {
    static std::atomic<int> after{0};
    static QueueHandle_t q; q = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
    size_t heap = xPortGetFreeHeapSize();
    // Deleted by another task while blocked forever.
    TaskHandle_t blocked = nullptr;
    xTaskCreate([](void *) { uint32_t v; xQueueReceive(q, &v, portMAX_DELAY); ++after; for (;;) vTaskDelay(1); },
                "blocked", 200, nullptr, 0, &blocked);
    EXPECT_TRUE(waitTicks([&] { return eTaskGetState(blocked) == eBlocked; }));
    vTaskDelete(blocked);
    EXPECT_EQ(eTaskGetState(blocked), eDeleted);
    uint32_t v = 1;
    EXPECT_EQ(xQueueGenericSend(q, &v, 0, queueSEND_TO_BACK), pdPASS);
    EXPECT_EQ(uxQueueMessagesWaiting(q), 1u) << "the deleted task took no item";
    EXPECT_EQ(xPortGetFreeHeapSize(), heap);

    // Deleted by another task while running: it stops at its next kernel call.
    static std::atomic<bool> spinning{false};
    TaskHandle_t busy = nullptr;
    xTaskCreate([](void *) { for (;;) { spinning = true; (void)xTaskGetTickCount(); ++after; } },
                "busy", 200, nullptr, 0, &busy);
    EXPECT_TRUE(waitTicks([] { return spinning.load(); }));
    vTaskDelete(busy);
    int stopped = after;
    vTaskDelay(3);
    EXPECT_EQ(after, stopped);

    // Deleting itself: nothing after the call runs; the idle duty releases its memory.
    TaskHandle_t self = nullptr;
    static std::atomic<int> reached{0};
    xTaskCreate([](void *) { reached = 1; vTaskDelete(nullptr); reached = 2; }, "self", 200, nullptr, 0, &self);
    EXPECT_TRUE(waitTicks([&] { return eTaskGetState(self) == eDeleted; }));
    EXPECT_TRUE(waitTicks([&] { return xPortGetFreeHeapSize() == heap; }));
    EXPECT_EQ(reached, 1);
    vQueueDelete(q);
  });
}

TEST_F(Rtos, DelaysAndTimedWaitsLastTheirTicks) {
  rtosRunAsTask([] {
    QueueHandle_t q = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
    EventGroupHandle_t g = xEventGroupCreate();
    uint32_t item = 0;
    struct Case {
      const char *what;
      TickType_t ticks;
      std::function<void(TickType_t)> call;
    } cases[] = {
        {"delay", 1, [](TickType_t n) { vTaskDelay(n); }},
        {"delay", 4, [](TickType_t n) { vTaskDelay(n); }},
        {"receive on empty", 3, [&](TickType_t n) { EXPECT_EQ(xQueueReceive(q, &item, n), pdFALSE); }},
        {"send on full", 2, [&](TickType_t n) { EXPECT_EQ(xQueueGenericSend(q, &item, n, queueSEND_TO_BACK), pdFALSE); }},
        {"event bits", 2, [&](TickType_t n) { EXPECT_EQ(xEventGroupWaitBits(g, 1, pdTRUE, pdTRUE, n), 0u); }},
        {"notification", 3, [](TickType_t n) { EXPECT_EQ(xTaskGenericNotifyWait(0, 0, 0, nullptr, n), pdFALSE); }},
    };
    for (const Case &c : cases) {
      if (c.what == std::string("send on full")) xQueueGenericSend(q, &item, 0, queueSEND_TO_BACK);
      TickType_t before = xTaskGetTickCount();
      c.call(c.ticks);
      RtosHostWait w = rtos_host_last_wait();
      EXPECT_TRUE(w.blocked) << c.what;
      EXPECT_EQ(w.ticks, c.ticks) << c.what;
      EXPECT_GE(xTaskGetTickCount() - before, c.ticks) << c.what;
    }
    // A zero time-out tries without blocking.
    EXPECT_EQ(xQueueGenericSend(q, &item, 0, queueSEND_TO_BACK), errQUEUE_FULL);
    EXPECT_FALSE(rtos_host_last_wait().blocked);
    vEventGroupDelete(g);
    vQueueDelete(q);
  });
}

// A task woken and kept off the processor by a busy host (here for 20 times the wait's bound
// in host time): no kernel time passes until it is back, so a wait on what it does next does
// not time out meanwhile, as on the core, where the woken task runs at once.
TEST_F(Rtos, NoTimeOutPassesWhileAWokenTaskIsKeptOffTheProcessor) {
  rtosRunAsTask([] {
    QueueHandle_t in = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
    QueueHandle_t out = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
    struct Echo {
      QueueHandle_t in, out;
      static void run(void *arg) {
        auto *e = static_cast<Echo *>(arg);
        uint32_t v = 0;
        while (xQueueReceive(e->in, &v, portMAX_DELAY) == pdTRUE) xQueueGenericSend(e->out, &v, 0, queueSEND_TO_BACK);
      }
    } echo{in, out};
    TaskHandle_t t = nullptr;
    ASSERT_EQ(xTaskCreate(Echo::run, "echo", 1024, &echo, tskIDLE_PRIORITY + 1, &t), pdPASS);
    constexpr TickType_t kBound = 10;
    for (uint32_t v = 1; v <= 3; v++) {
      rtos_host_hold_wake(t, 20 * kBound * rtos_host_tick_us());
      ASSERT_EQ(xQueueGenericSend(in, &v, 0, queueSEND_TO_BACK), pdTRUE);
      uint32_t back = 0;
      EXPECT_EQ(xQueueReceive(out, &back, kBound), pdTRUE) << v;
      EXPECT_EQ(back, v);
    }
    vTaskDelete(t);
    vQueueDelete(in);
    vQueueDelete(out);
  });
}

// On the core's one processor the tasks one task wakes run in the order it woke them: the
// second of equal priority waits for the first (here kept off the host's processor) to have
// run and blocked again; one of higher priority runs at once.
TEST_F(Rtos, TasksWokenInTurnRunInThatTurnUnlessOfHigherPriority) {
  struct Case {
    UBaseType_t secondPriority;
    bool firstRunsFirst;
  };
  for (const Case c : {Case{tskIDLE_PRIORITY + 1, true}, Case{tskIDLE_PRIORITY + 2, false}}) {
    rtosRunAsTask([c] {
      struct Worker {
        QueueHandle_t in;
        std::atomic<unsigned> *next;
        std::atomic<int> turn{-1};
        static void run(void *arg) {
          auto *w = static_cast<Worker *>(arg);
          uint32_t v = 0;
          while (xQueueReceive(w->in, &v, portMAX_DELAY) == pdTRUE) w->turn = static_cast<int>((*w->next)++);
        }
      };
      std::atomic<unsigned> next{0};
      Worker first, second;
      first.in = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
      second.in = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
      first.next = second.next = &next;
      TaskHandle_t a = nullptr, b = nullptr;
      ASSERT_EQ(xTaskCreate(Worker::run, "first", 1024, &first, tskIDLE_PRIORITY + 1, &a), pdPASS);
      ASSERT_EQ(xTaskCreate(Worker::run, "second", 1024, &second, c.secondPriority, &b), pdPASS);
      vTaskDelay(2);  // both wait on their queues
      rtos_host_hold_wake(a, 500 * 1000);  // long enough for one of higher priority to run first
      const uint32_t v = 1;
      ASSERT_EQ(xQueueGenericSend(first.in, &v, 0, queueSEND_TO_BACK), pdTRUE);
      ASSERT_EQ(xQueueGenericSend(second.in, &v, 0, queueSEND_TO_BACK), pdTRUE);
      EXPECT_TRUE(waitTicks([&] { return next.load() == 2; }, 10000));
      EXPECT_EQ(first.turn.load(), c.firstRunsFirst ? 0 : 1) << "second of priority " << c.secondPriority;
      EXPECT_EQ(second.turn.load(), c.firstRunsFirst ? 1 : 0);
      vTaskDelete(a);
      vTaskDelete(b);
      vQueueDelete(first.in);
      vQueueDelete(second.in);
    });
  }
}

TEST_F(Rtos, QueuesCopyItemsInOrder) {
  struct Item {
    uint32_t a;
    char text[12];
  };
  QueueHandle_t q = xQueueGenericCreate(3, sizeof(Item), queueQUEUE_TYPE_BASE);
  Item in = {1, "one"};
  EXPECT_EQ(xQueueGenericSend(q, &in, 0, queueSEND_TO_BACK), pdPASS);
  in = {2, "two"};  // the queue holds its own copy
  EXPECT_EQ(xQueueGenericSend(q, &in, 0, queueSEND_TO_BACK), pdPASS);
  in = {0, "front"};
  EXPECT_EQ(xQueueGenericSend(q, &in, 0, queueSEND_TO_FRONT), pdPASS);
  EXPECT_EQ(xQueueGenericSend(q, &in, 0, queueSEND_TO_BACK), errQUEUE_FULL);
  EXPECT_EQ(uxQueueMessagesWaiting(q), 3u);
  const char *order[] = {"front", "one", "two"};
  for (const char *want : order) {
    Item out = {};
    EXPECT_EQ(xQueueReceive(q, &out, 0), pdPASS);
    EXPECT_STREQ(out.text, want);
  }
  Item out;
  EXPECT_EQ(xQueueReceive(q, &out, 0), errQUEUE_EMPTY);
  vQueueDelete(q);

  QueueHandle_t box = xQueueGenericCreate(1, sizeof(uint32_t), queueQUEUE_TYPE_BASE);
  for (uint32_t v : {5u, 6u}) EXPECT_EQ(xQueueGenericSend(box, &v, 0, queueOVERWRITE), pdPASS);
  uint32_t v = 0;
  EXPECT_EQ(xQueueReceive(box, &v, 0), pdPASS);
  EXPECT_EQ(v, 6u);
  vQueueDelete(box);
}

// A record with a count of the payload bytes in use: queues of its size copy the header and
// that many bytes, never more than the record (a hostile count), and the rest of the
// receiver's buffer stays as it was.
TEST_F(Rtos, QueuesCopyRecordsByTheirUsedLength) {
  struct Record {
    uint32_t tag;
    uint32_t used;
    uint8_t payload[56];
  };
  constexpr uint32_t kFixed = offsetof(Record, payload);
  ASSERT_EQ(rtos_host_queue_used_length(sizeof(Record), offsetof(Record, used), kFixed), 0);
  const struct {
    const char *name;
    uint32_t used;
    size_t copied;  // payload bytes that arrive
    BaseType_t position;
  } cases[] = {
      {"empty", 0, 0, queueSEND_TO_BACK},
      {"part", 5, 5, queueSEND_TO_BACK},
      {"all", 56, 56, queueSEND_TO_FRONT},
      {"beyond the record", 57, 56, queueSEND_TO_BACK},
      {"hostile count", 0xFFFFFFFFu, 56, queueSEND_TO_BACK},
  };
  QueueHandle_t q = xQueueGenericCreate(2, sizeof(Record), queueQUEUE_TYPE_BASE);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Record in;
    in.tag = 0x7A6;
    in.used = c.used;
    memset(in.payload, 0x11, sizeof in.payload);
    ASSERT_EQ(xQueueGenericSend(q, &in, 0, c.position), pdPASS);
    memset(in.payload, 0x22, sizeof in.payload);  // the queue took its copy at the send
    Record out;
    memset(&out, 0xEE, sizeof out);
    ASSERT_EQ(xQueueReceive(q, &out, 0), pdPASS);
    EXPECT_EQ(out.tag, 0x7A6u);
    EXPECT_EQ(out.used, c.used);
    for (size_t i = 0; i < sizeof out.payload; i++)
      ASSERT_EQ(out.payload[i], i < c.copied ? 0x11 : 0xEE) << "byte " << i;
  }
  vQueueDelete(q);

  // Other sizes copy whole items; a layout that would not carry its own count is refused.
  QueueHandle_t other = xQueueGenericCreate(1, sizeof(Record) + 4, queueQUEUE_TYPE_BASE);
  uint8_t whole[sizeof(Record) + 4] = {}, got[sizeof whole];
  memset(whole + kFixed, 0x33, sizeof whole - kFixed);
  ASSERT_EQ(xQueueGenericSend(other, whole, 0, queueSEND_TO_BACK), pdPASS);
  ASSERT_EQ(xQueueReceive(other, got, 0), pdPASS);
  EXPECT_EQ(memcmp(got, whole, sizeof whole), 0);
  vQueueDelete(other);
  EXPECT_EQ(rtos_host_queue_used_length(64, 60, 62), -1);  // count past the fixed part
  EXPECT_EQ(rtos_host_queue_used_length(64, 0, 65), -1);   // fixed part past the item
  EXPECT_EQ(rtos_host_queue_used_length(0, 0, 0), -1);
}

TEST_F(Rtos, BlockedTasksWakeByPriorityAndFifo) {
  rtosRunAsTask([] {
    static QueueHandle_t q; q = xQueueGenericCreate(1, sizeof(uint32_t), queueQUEUE_TYPE_BASE);
    static QueueHandle_t done; done = xQueueGenericCreate(4, sizeof(uint32_t), queueQUEUE_TYPE_BASE);
    // Receivers start waiting in the order low, high, low2; items go high, low, low2.
    static const uint32_t prio[] = {1, 3, 1};
    std::vector<TaskHandle_t> t(3);
    for (uint32_t i = 0; i < 3; ++i) {
      xTaskCreate([](void *p) {
        uint32_t got;
        xQueueReceive(q, &got, portMAX_DELAY);
        uint32_t who = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)) * 10 + got;
        xQueueGenericSend(done, &who, portMAX_DELAY, queueSEND_TO_BACK);
        for (;;) vTaskDelay(100);
      }, "rx", 200, reinterpret_cast<void *>(uintptr_t{i}), prio[i], &t[i]);
      EXPECT_TRUE(waitTicks([&] { return eTaskGetState(t[i]) == eBlocked; }));
    }
    uint32_t results[3];
    for (uint32_t v = 1; v <= 3; ++v) {
      xQueueGenericSend(q, &v, portMAX_DELAY, queueSEND_TO_BACK);
      xQueueReceive(done, &results[v - 1], portMAX_DELAY);
    }
    EXPECT_EQ(results[0], 11u);  // task 1, the highest priority, got item 1
    EXPECT_EQ(results[1], 2u);   // then the first low one
    EXPECT_EQ(results[2], 23u);
    for (TaskHandle_t h : t) vTaskDelete(h);
    vQueueDelete(q);
    vQueueDelete(done);
  });
}

TEST_F(Rtos, BlockingSendAndReceivePairUp) {
  rtosRunAsTask([] {
    static QueueHandle_t q; q = xQueueGenericCreate(2, sizeof(uint32_t), queueQUEUE_TYPE_BASE);
    TaskHandle_t producer = nullptr;
    xTaskCreate([](void *) {
      for (uint32_t v = 0; v < 50; ++v) xQueueGenericSend(q, &v, portMAX_DELAY, queueSEND_TO_BACK);
      vTaskDelete(nullptr);
    }, "producer", 200, nullptr, 0, &producer);
    for (uint32_t want = 0; want < 50; ++want) {
      uint32_t got = 99;
      ASSERT_EQ(xQueueReceive(q, &got, portMAX_DELAY), pdPASS);
      EXPECT_EQ(got, want);
    }
    vQueueDelete(q);
  });
}

TEST_F(Rtos, MutexTakeBlocksUntilTheHolderGives) {
  rtosRunAsTask([] {
    static SemaphoreHandle_t m; m = xSemaphoreCreateMutex();
    static std::atomic<int> phase{0};
    EXPECT_EQ(xSemaphoreGive(m), pdFAIL) << "a free mutex cannot be given";
    EXPECT_EQ(xSemaphoreTake(m, portMAX_DELAY), pdPASS);
    EXPECT_EQ(xSemaphoreTake(m, 0), pdFAIL);
    TaskHandle_t other = nullptr;
    xTaskCreate([](void *) {
      xSemaphoreTake(m, portMAX_DELAY);
      phase = 2;
      xSemaphoreGive(m);
      vTaskDelete(nullptr);
    }, "other", 200, nullptr, 0, &other);
    EXPECT_TRUE(waitTicks([&] { return eTaskGetState(other) == eBlocked; }));
    phase = 1;
    EXPECT_EQ(xSemaphoreGive(m), pdPASS);
    EXPECT_TRUE(waitTicks([] { return phase == 2; }));
    EXPECT_EQ(xSemaphoreTake(m, 0), pdPASS);
    EXPECT_EQ(xSemaphoreGive(m), pdPASS);
    vSemaphoreDelete(m);
  });
}

TEST_F(Rtos, EventGroupWaitConditions) {
  struct Case {
    EventBits_t initial, wanted;
    BaseType_t all, clear;
    EventBits_t returned, left;
  } cases[] = {
      {0x5, 0x1, pdTRUE, pdFALSE, 0x5, 0x5},   // met, kept
      {0x5, 0x1, pdTRUE, pdTRUE, 0x5, 0x4},    // met, its bits cleared
      {0x5, 0x3, pdTRUE, pdTRUE, 0x5, 0x5},    // not all: untouched
      {0x5, 0x3, pdFALSE, pdTRUE, 0x5, 0x4},   // any: the wanted bits go
      {0x0, 0x1, pdFALSE, pdTRUE, 0x0, 0x0},   // nothing set
  };
  EventGroupHandle_t g = xEventGroupCreate();
  for (const Case &c : cases) {
    xEventGroupClearBits(g, 0xffffff);
    xEventGroupSetBits(g, c.initial);
    EXPECT_EQ(xEventGroupWaitBits(g, c.wanted, c.clear, c.all, 0), c.returned);
    EXPECT_EQ(xEventGroupGetBits(g), c.left);
  }
  vEventGroupDelete(g);
}

TEST_F(Rtos, SettingBitsReleasesEveryWaiterItSatisfies) {
  rtosRunAsTask([] {
    static EventGroupHandle_t g; g = xEventGroupCreate();
    static std::atomic<int> released{0};
    std::vector<TaskHandle_t> t(3);
    for (auto &h : t) {
      xTaskCreate([](void *) {
        if (xEventGroupWaitBits(g, 0x3, pdTRUE, pdTRUE, portMAX_DELAY) == 0x3) ++released;
        vTaskDelete(nullptr);
      }, "waiter", 200, nullptr, 0, &h);
      EXPECT_TRUE(waitTicks([&] { return eTaskGetState(h) == eBlocked; }));
    }
    xEventGroupSetBits(g, 0x1);
    vTaskDelay(2);
    EXPECT_EQ(released, 0) << "wait-for-all needs both bits";
    xEventGroupSetBits(g, 0x2);
    EXPECT_TRUE(waitTicks([] { return released == 3; }));
    EXPECT_EQ(xEventGroupGetBits(g), 0u) << "cleared once all waiters saw them";
    vEventGroupDelete(g);
  });
}

TEST_F(Rtos, NotificationActions) {
  struct Case {
    uint32_t start;
    bool pending;
    eNotifyAction action;
    uint32_t value;
    BaseType_t result;
    uint32_t after;
  } cases[] = {
      {0x10, false, eNoAction, 0x1, pdPASS, 0x10},
      {0x10, false, eSetBits, 0x3, pdPASS, 0x13},
      {0x10, false, eIncrement, 0, pdPASS, 0x11},
      {0x10, true, eSetValueWithOverwrite, 0x7, pdPASS, 0x7},
      {0x10, false, eSetValueWithoutOverwrite, 0x7, pdPASS, 0x7},
      {0x10, true, eSetValueWithoutOverwrite, 0x7, pdFAIL, 0x10},
  };
  rtosRunAsTask([&] {
    TaskHandle_t self = xTaskGetCurrentTaskHandle();
    for (const Case &c : cases) {
      xTaskGenericNotifyWait(0, 0, 0, nullptr, 0);  // consume whatever is pending
      xTaskGenericNotify(self, 0, c.start, eSetValueWithOverwrite, nullptr);
      if (!c.pending) xTaskGenericNotifyWait(0, 0, 0, nullptr, 0);
      uint32_t previous = 0;
      EXPECT_EQ(xTaskGenericNotify(self, 0, c.value, c.action, &previous), c.result);
      EXPECT_EQ(previous, c.start);
      uint32_t now = 0;
      EXPECT_EQ(xTaskGenericNotifyWait(0, 0, 0, &now, 0), pdTRUE);
      EXPECT_EQ(now, c.after) << "action " << c.action;
    }
    // Clear-on-entry applies only when nothing is pending; clear-on-exit after receipt.
    xTaskGenericNotify(self, 0, 0xff, eSetValueWithOverwrite, nullptr);
    xTaskGenericNotifyWait(0, 0, 0, nullptr, 0);
    uint32_t now = 0;
    EXPECT_EQ(xTaskGenericNotifyWait(0, 0x0f, 0, &now, 0), pdFALSE);
    EXPECT_EQ(now, 0xf0u);
    xTaskGenericNotify(self, 0, 0x100, eSetBits, nullptr);
    EXPECT_EQ(xTaskGenericNotifyWait(0, 0xffff, 0xf00, &now, 0), pdTRUE);
    EXPECT_EQ(now, 0x1f0u);
    xTaskGenericNotify(self, 0, 0, eNoAction, nullptr);
    xTaskGenericNotifyWait(0, 0, 0, &now, 0);
    EXPECT_EQ(now, 0x0f0u);
  });
}

TEST_F(Rtos, InterruptsRunHandlersInInterruptContext) {
  rtosRunAsTask([] {
    static QueueHandle_t q; q = xQueueGenericCreate(4, sizeof(uint32_t), queueQUEUE_TYPE_BASE);
    static TaskHandle_t waiter = nullptr;
    static std::atomic<BaseType_t> woken{pdFALSE};
    static std::atomic<uint32_t> notified{0};
    xTaskCreate([](void *) {
      uint32_t v = 0;
      xTaskGenericNotifyWait(0, 0, 0, &v, portMAX_DELAY);
      notified = v;
      vTaskDelete(nullptr);
    }, "waiter", 200, nullptr, 2, &waiter);
    EXPECT_TRUE(waitTicks([] { return eTaskGetState(waiter) == eBlocked; }));

    static uint32_t arg = 42;
    ASSERT_EQ(xPortInstallInterruptHandler(77, [](void *a) {
      EXPECT_TRUE(rtos_host_in_interrupt());
      BaseType_t w = pdFALSE;
      xQueueGenericSendFromISR(q, a, &w, queueSEND_TO_BACK);
      xTaskGenericNotifyFromISR(waiter, 0, 9, eSetValueWithOverwrite, nullptr, &w);
      woken = w;
      portYIELD_FROM_ISR(w);
      EXPECT_EQ(ulPortYieldRequired, 1u);
    }, &arg), pdPASS);
    EXPECT_EQ(xPortInstallInterruptHandler(288, [](void *) {}, nullptr), pdFAIL);

    rtos_host_raise_interrupt(77);  // not enabled: ignored
    rtosRunAsIsr([] {});            // the interrupt thread has seen it
    EXPECT_EQ(uxQueueMessagesWaiting(q), 0u) << "the disabled interrupt sent nothing";
    vPortEnableInterrupt(77);
    rtos_host_raise_interrupt(77);
    uint32_t got = 0;
    EXPECT_EQ(xQueueReceive(q, &got, 1000), pdPASS);
    EXPECT_EQ(got, 42u);
    EXPECT_TRUE(waitTicks([] { return notified == 9; }));
    rtosRunAsIsr([] { EXPECT_EQ(ulPortYieldRequired, 0u) << "the interrupt exit cleared it"; });
    EXPECT_EQ(woken, pdTRUE) << "the woken task outranks every running one";
    vPortDisableInterrupt(77);
    vQueueDelete(q);
  });
}

// A word another process would ring: each move runs the watch's function on the interrupt
// thread, in interrupt context, interleaved with the handlers posted there; a second word is
// refused while one is watched, and after the unwatch nothing runs any more.
TEST_F(Rtos, AWatchedWordRunsItsFunctionInInterruptContextWhenItMoves) {
  struct Seen {
    std::atomic<unsigned> calls{0};
    std::atomic<bool> allInInterrupt{true};
  };
  static Seen seen;
  static uint32_t word = 0, other = 0;
  auto moved = [](void *ctx) {
    auto *s = static_cast<Seen *>(ctx);
    s->allInInterrupt = s->allInInterrupt && rtos_host_in_interrupt() == 1;
    s->calls++;
  };
  auto ring = [] {
    __atomic_fetch_add(&word, 1, __ATOMIC_SEQ_CST);
    syscall(SYS_futex, &word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
  };
  rtosRunAsIsr([] {});  // the interrupt thread runs
  ASSERT_EQ(rtos_host_watch_word(&word, moved, &seen), 0);
  EXPECT_EQ(rtos_host_watch_word(&other, moved, &seen), -EBUSY);
  EXPECT_EQ(rtos_host_watch_word(nullptr, moved, &seen), -EINVAL);
  rtosRunAsIsr([] {});
  EXPECT_EQ(seen.calls.load(), 0u);  // it has not moved since the watch began
  for (unsigned n = 1; n <= 3; n++) {
    ring();
    for (int i = 0; i < 200000 && seen.calls.load() < n; i++) usleep(50);  // a hang guard
    EXPECT_EQ(seen.calls.load(), n);
  }
  rtos_host_unwatch_word(&word);
  ring();
  rtosRunAsIsr([] {});
  EXPECT_EQ(seen.calls.load(), 3u);
  EXPECT_TRUE(seen.allInInterrupt.load());
  ASSERT_EQ(rtos_host_watch_word(&other, moved, &seen), 0);  // free again
  rtos_host_unwatch_word(&other);
}

// In a process of its own: the setting, the choice, where a task (one created before the
// choice among them), the interrupt thread and a host thread run, and a second choice.
[[noreturn]] void shareOneCpuAndReport(const char *setting, int want, const cpu_set_t &allowed) {
  if (setting) setenv("TALVERN_CORE_CPU", setting, 1);
  else unsetenv("TALVERN_CORE_CPU");
  static std::atomic<int> early{-1};
  xTaskCreate([](void *) {
    early = sched_getcpu();
    for (;;) vTaskDelay(1);
  }, "early", 200, nullptr, 1, nullptr);
  // The caller's CPU as the call found it: the caller may move just before or after.
  const int before = sched_getcpu();
  const int cpu = rtos_host_share_one_cpu();
  const int after = sched_getcpu();
  const bool chosen = want == -2 ? cpu == before || cpu == after : cpu == want;
  auto onlyThere = [cpu] {
    cpu_set_t now;
    sched_getaffinity(0, sizeof now, &now);
    return cpu < 0 ? CPU_COUNT(&now) > 1 : CPU_COUNT(&now) == 1 && CPU_ISSET(cpu, &now);
  };
  bool task = false, isr = false, host = false;
  rtosRunAsTask([&] {
    task = onlyThere() && waitTicks([] { return early != -1; }) && (cpu < 0 || early == cpu);
    rtosRunAsIsr([&] { isr = onlyThere(); });
  });
  std::thread([&] {
    cpu_set_t now;
    sched_getaffinity(0, sizeof now, &now);
    host = CPU_EQUAL(&now, &allowed);
  }).join();
  fprintf(stderr, "chosen %d task %d isr %d host %d again %d\n", chosen, task, isr, host, rtos_host_share_one_cpu());
  exit(0);
}

// The kernel's threads on one CPU of the process's when TALVERN_CORE_CPU names it, or names
// the caller's with "start"; none without it, for another word, a CPU the process may not use
// or a running scheduler.
TEST_F(Rtos, TheKernelsThreadsShareTheCpuTheSettingNames) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  if (CPU_COUNT(&allowed) < 2) {
    setenv("TALVERN_CORE_CPU", "start", 1);
    EXPECT_EQ(rtos_host_share_one_cpu(), -1) << "one CPU: nothing to choose";
    unsetenv("TALVERN_CORE_CPU");
    return;
  }
  int last = 0, outside = -1;
  for (int c = 0; c < CPU_SETSIZE; c++) {
    if (CPU_ISSET(c, &allowed)) last = c;
    else if (outside < 0) outside = c;
  }
  const std::string lastCpu = std::to_string(last), notAllowed = std::to_string(outside);
  const struct {
    const char *setting;  // null: unset
    int cpu;              // -2: the caller's
  } kCases[] = {{"start", -2}, {lastCpu.c_str(), last}, {nullptr, -1}, {"", -1},
                {"none", -1},  {"-1", -1},             {"2x", -1},    {notAllowed.c_str(), -1}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    EXPECT_EXIT(shareOneCpuAndReport(c.setting, c.cpu, allowed), testing::ExitedWithCode(0),
                "^chosen 1 task 1 isr 1 host 1 again -1\n$");
  }
}

TEST_F(Rtos, HostThreadsCreateAndPollButDoNotBlock) {
  QueueHandle_t q = xQueueGenericCreate(1, sizeof(uint32_t), queueQUEUE_TYPE_BASE);
  uint32_t v = 3;
  EXPECT_EQ(xTaskGetCurrentTaskHandle(), nullptr);
  EXPECT_EQ(xQueueGenericSend(q, &v, 0, queueSEND_TO_BACK), pdPASS);
  EXPECT_EQ(xQueueReceive(q, &v, portMAX_DELAY), pdPASS) << "an item is there: no need to block";
  EXPECT_EQ(rtos_host_last_wait().blocked, 0u);
  vQueueDelete(q);
}

TEST_F(Rtos, MisuseIsAKernelAssertion) {
  const char *assertText = "Assert failed in file .*(queues|tasks|kernel|heap|event_groups)\\.cpp, line [0-9]+\r\n";
  struct Case {
    const char *what;
    void (*misuse)();
  } cases[] = {
      {"blocking on a host thread", [] {
         QueueHandle_t q = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
         uint32_t v;
         xQueueReceive(q, &v, 10);
       }},
      {"delay on a host thread", [] { vTaskDelay(1); }},
      {"blocking in an interrupt", [] {
         rtosRunAsIsr([] { xEventGroupWaitBits(xEventGroupCreate(), 1, pdTRUE, pdTRUE, 5); });
       }},
      {"FromISR outside an interrupt", [] {
         QueueHandle_t q = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
         uint32_t v = 0;
         xQueueGenericSendFromISR(q, &v, nullptr, queueSEND_TO_BACK);
       }},
      {"notify action 5", [] {
         rtosRunAsTask([] { xTaskGenericNotify(xTaskGetCurrentTaskHandle(), 0, 0, static_cast<eNotifyAction>(5), nullptr); });
       }},
      {"giving a mutex held by another", [] {
         SemaphoreHandle_t m = xSemaphoreCreateMutex();
         xSemaphoreTake(m, 0);
         rtosRunAsTask([m] { xSemaphoreGive(m); });
       }},
      {"freeing what the heap did not hand out", [] { vPortFree(static_cast<char *>(pvPortMalloc(32)) + 8); }},
      {"a deleted queue", [] {
         QueueHandle_t q = xQueueGenericCreate(1, 4, queueQUEUE_TYPE_BASE);
         vQueueDelete(q);
         uxQueueMessagesWaiting(q);
       }},
      // The creator waits out the halt: a sanitizer's exit may take a second of its own
      // before the process ends, so a bounded wait of that order returned first.
      {"a task function that returns", [] {
         rtosRunAsTask([] {
           xTaskCreate([](void *) {}, "ret", 200, nullptr, 0, nullptr);
           for (int i = 0; i < 120; i++) vTaskDelay(1000);
         });
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_HALT(c.misuse(), assertText);
  }
}
