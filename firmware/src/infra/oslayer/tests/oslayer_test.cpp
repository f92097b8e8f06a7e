// The operating-system layer over the kernel stand-in, measured in kernel ticks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "fw_console_capture.h"
#include "fw_death_test.h"
#include "oslayer.h"
#include "queue.h"
#include "rtos_host.h"
#include "semphr.h"
#include "soc_cpu.h"

namespace {

// A fast tick: 1 ms of host time per 10-ms kernel tick.
const int kFastTick = setenv("TALVERN_TICK_US", "1000", 0);

// Empties the console capture before each test, so text left by one test cannot upset another's
// exact comparison.
class OsLayer : public testing::Test {
 protected:
  void SetUp() override {
    (void)kFastTick;
    // In this style a death test starts the test program afresh instead of only forking, which
    // suits a process that may already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fwtest::consoleTake();
  }
};

// What one call made in a kernel task returned, and how its kernel wait went.
struct Outcome {
  // 99 is none of the layer's results, so an outcome that was never filled in cannot pass for one.
  OSLAYER_STATUS status = 99;
  bool blocked = false;
  TickType_t ticks = 0;
};

// Taken right after the call, in the task that made it.
Outcome outcome(OSLAYER_STATUS status) {
  RtosHostWait w = rtos_host_last_wait();
  return Outcome{status, w.blocked != 0, w.ticks};
}

// Makes the call and reads its wait record in the same kernel task. The result is captured by
// reference, which relies on rtosRunAsTask returning only after the body has run.
Outcome inTask(const std::function<OSLAYER_STATUS()> &call) {
  Outcome o;
  rtosRunAsTask([&] { o = outcome(call()); });
  return o;
}

// The kernel task behind a thread record.
TaskHandle_t kernelTask(const osThread &t) { return static_cast<TaskHandle_t>(t.handle); }

// Lets a helper act only once the task it serves is blocked, whatever the host's speed.
void untilBlocked(TaskHandle_t task) {
  // At most 5000 sleeps of one tick each: a task that never blocks lets the helper go on, and the
  // test's own checks then decide, instead of a hang.
  for (int i = 0; i < 5000 && eTaskGetState(task) != eBlocked; ++i) osSleep(10);
}

// Runs `body` in a firmware thread, for the other side of a blocking call.
struct Helper {
  // Zeroed on purpose of the create call, which reads stackSize: 0 is below the minimum and
  // selects the default stack.
  osThread thread{};
  std::function<void()> body;
  explicit Helper(std::function<void()> b) : body(std::move(b)) {
    thread.name = "helper";
    // The thread gets this object's address, so the object must stay where it is until the thread
    // has ended. The body is already in place here, as the thread may run at once.
    EXPECT_EQ(osThreadCreate(&thread, [](void *p) { static_cast<Helper *>(p)->body(); }, this), OSLAYER_OK);
  }
  ~Helper() {
    // Wait first, then close: the body usually refers to the test's locals, and closing first
    // could delete the task in the middle of its work.
    osThreadWait(&thread);
    osThreadClose(&thread);
  }
};

}  // namespace

// The event is never signalled, one queue stays empty and the other full, so each timed wait must
// run out. 25 ms become 25 / 10 = 2 ticks; 5 ms become 0, a try that does not block. Sleep alone
// raises 0 to 1 tick.
TEST_F(OsLayer, TimedCallsWaitTheirMillisecondsInTicks) {
  osEvent never{};
  osQueue empty{}, full{};
  ASSERT_EQ(osEventInit(&never, 1, 0), OSLAYER_OK);
  ASSERT_EQ(osQueueInit(&empty, 1, 4), OSLAYER_OK);
  ASSERT_EQ(osQueueInit(&full, 1, 4), OSLAYER_OK);
  uint32_t item = 7;
  ASSERT_EQ(osQueueTryWrite(&full, &item), OSLAYER_OK);
  struct Case {
    const char *what;
    std::function<OSLAYER_STATUS(uint32_t)> call;
    // Milliseconds, except in the last row, whose call takes ticks and passes its 3 on undivided.
    uint32_t ms;
    OSLAYER_STATUS status;
    bool blocked;
    TickType_t ticks;
  } cases[] = {
      {"event", [&](uint32_t ms) { return osEventTimedWait(&never, ms); }, 5, OSLAYER_TIMEOUT, false, 0},
      {"event", [&](uint32_t ms) { return osEventTimedWait(&never, ms); }, 25, OSLAYER_TIMEOUT, true, 2},
      {"read", [&](uint32_t ms) { return osQueueTimedRead(&empty, &item, ms); }, 5, OSLAYER_TIMEOUT, false, 0},
      {"read", [&](uint32_t ms) { return osQueueTimedRead(&empty, &item, ms); }, 25, OSLAYER_TIMEOUT, true, 2},
      {"write", [&](uint32_t ms) { return osQueueTimedWrite(&full, &item, ms); }, 5, OSLAYER_TIMEOUT, false, 0},
      {"write", [&](uint32_t ms) { return osQueueTimedWrite(&full, &item, ms); }, 25, OSLAYER_TIMEOUT, true, 2},
      {"sleep", [](uint32_t ms) { return osSleep(ms); }, 0, OSLAYER_OK, true, 1},
      {"sleep", [](uint32_t ms) { return osSleep(ms); }, 9, OSLAYER_OK, true, 1},
      {"sleep", [](uint32_t ms) { return osSleep(ms); }, 1000, OSLAYER_OK, true, 100},
      {"notification (ticks)", [](uint32_t t) { return osTaskNotifyWait(0, 0, nullptr, t); }, 3, OSLAYER_TIMEOUT, true, 3},
  };
  for (const Case &c : cases) {
    Outcome o = inTask([&] { return c.call(c.ms); });
    EXPECT_EQ(o.status, c.status) << c.what << " " << c.ms;
    EXPECT_EQ(o.blocked, c.blocked) << c.what << " " << c.ms;
    EXPECT_EQ(o.ticks, c.ticks) << c.what << " " << c.ms;
  }
  osEventDestroy(&never);
  osQueueDestroy(&empty);
  osQueueDestroy(&full);
}

// A time-out of 0 turns each wait into a probe of the bit: an auto-reset event answers once, a
// manual one as often as it is asked. A refused start state and a wait that really blocks follow.
TEST_F(OsLayer, AutoResetAndManualEvents) {
  struct Case {
    uint32_t autoReset;
    int signals;
    std::vector<OSLAYER_STATUS> waits;
  } cases[] = {
      {1, 2, {OSLAYER_OK, OSLAYER_TIMEOUT}},             // one wait consumes both signals
      {7, 1, {OSLAYER_OK, OSLAYER_TIMEOUT}},             // any non-zero flag is auto-reset
      {0, 1, {OSLAYER_OK, OSLAYER_OK, OSLAYER_OK}},      // manual: stays set
  };
  for (const Case &c : cases) {
    osEvent e{};
    ASSERT_EQ(osEventInit(&e, c.autoReset, 0), OSLAYER_OK);
    // A flag of 7 is stored as 1, the value each wait later hands to the kernel as its
    // clear-on-exit argument.
    EXPECT_EQ(e.autoReset, c.autoReset ? 1u : 0u);
    EXPECT_EQ(e.waitAll, 1u);
    for (int i = 0; i < c.signals; ++i) EXPECT_EQ(osEventSignal(&e), OSLAYER_OK);
    for (size_t i = 0; i < c.waits.size(); ++i)
      EXPECT_EQ(inTask([&] { return osEventTimedWait(&e, 0); }).status, c.waits[i]) << "auto " << c.autoReset << " wait " << i;
    EXPECT_EQ(osEventDestroy(&e), OSLAYER_OK);
  }

  osEvent refused{};
  EXPECT_EQ(osEventInit(&refused, 1, 1), OSLAYER_ERROR);
  EXPECT_EQ(refused.handle, nullptr);
  EXPECT_EQ(refused.autoReset, 0u) << "nothing stored";

  osEvent e{};
  ASSERT_EQ(osEventInit(&e, 1, 0), OSLAYER_OK);
  Outcome o;
  rtosRunAsTask([&] {
    // Fetched in the task that will wait; inside the lambda below the same call would name the
    // helper's own task.
    TaskHandle_t me = xTaskGetCurrentTaskHandle();
    Helper signaller([&] {
      // A signal sent before the wait would let it return at once, and the check for blocking
      // would fail.
      untilBlocked(me);
      osEventSignal(&e);
    });
    // Recorded before the helper goes out of scope, since its destructor waits in this same task
    // too.
    o = outcome(osEventWait(&e));
  });
  EXPECT_EQ(o.status, OSLAYER_OK);
  EXPECT_TRUE(o.blocked);
  osEventDestroy(&e);
}

// The stack sizes sit on both sides of the 200-word minimum: 199 is replaced by the default, 200
// is kept. The 30-character name is cut to 19 characters and a terminator, so it ends at "s". A
// null name leaves nameCopy alone, and the kernel gets the text already there.
TEST_F(OsLayer, ThreadCreateAppliesTheThreadPolicy) {
  const char *thirty = "abcdefghijklmnopqrstuvwxyz0123";
  struct Case {
    uint32_t stack;
    const char *name;
    uint32_t priority;
    uint32_t kernelStack;
    const char *kept;
  } cases[] = {
      {199, "short", 5, OSLAYER_DEFAULT_STACK_WORDS, "short"},
      {200, thirty, 3, 200, "abcdefghijklmnopqrs"},
      {0, nullptr, 0, OSLAYER_DEFAULT_STACK_WORDS, "caller's"},
  };
  for (const Case &c : cases) {
    rtosRunAsTask([&] {
      osThread t{};
      std::strcpy(t.nameCopy, "caller's");
      t.name = c.name;
      t.stackSize = c.stack;
      t.priority = c.priority;
      // Static because the entry lambda must capture nothing to convert to osThreadFunc. Waiting
      // on it keeps the thread inside its entry while the kernel is asked about the task.
      static osEvent go;
      osEventInit(&go, 1, 0);
      ASSERT_EQ(osThreadCreate(&t, [](void *) { osEventWait(&go); }, nullptr), OSLAYER_OK);
      EXPECT_EQ(t.priority, 0u);
      EXPECT_EQ(uxTaskPriorityGet(kernelTask(t)), 0u);
      EXPECT_EQ(rtos_host_task_stack_words(kernelTask(t)), c.kernelStack);
      EXPECT_EQ(t.stackSize, c.stack) << "the record keeps the request";
      EXPECT_STREQ(t.nameCopy, c.kept);
      EXPECT_STREQ(pcTaskGetName(kernelTask(t)), c.kept);
      // The order matters: release the entry, wait until it has returned, delete the task, and
      // only then delete the event it waited on.
      osEventSignal(&go);
      osThreadWait(&t);
      osThreadClose(&t);
      osEventDestroy(&go);
    });
  }
}

TEST_F(OsLayer, ThreadWaitReturnsAfterTheEntryAndCloseDeletesTheParkedTask) {
  rtosRunAsTask([] {
    static std::atomic<bool> returned{false};
    osThread t{};
    t.name = "worker";
    ASSERT_EQ(osThreadCreate(&t, [](void *) {
      // Five ticks of delay: a wait that came back early would find the flag still false.
      osSleep(50);
      returned = true;
    }, nullptr), OSLAYER_OK);
    EXPECT_EQ(osThreadWait(&t), OSLAYER_OK);
    EXPECT_TRUE(returned);
    // Saved because osThreadClose sets the record's handle to null, and the task's state is asked
    // for once more after it.
    TaskHandle_t parked = kernelTask(t);
    EXPECT_NE(eTaskGetState(parked), eDeleted) << "parked, not ended";
    EXPECT_EQ(osThreadClose(&t), OSLAYER_OK);
    EXPECT_EQ(eTaskGetState(parked), eDeleted);

    // A task that deleted itself is not deleted again.
    osThread gone{};
    // The task ends inside its entry, so the trampoline never reaches the exit signal.
    // osThreadWait would block for ever on this record, hence the polling of the task's state
    // below.
    ASSERT_EQ(osThreadCreate(&gone, [](void *) { vTaskDelete(nullptr); }, nullptr), OSLAYER_OK);
    for (int i = 0; i < 1000 && eTaskGetState(kernelTask(gone)) != eDeleted; ++i) osSleep(10);
    EXPECT_EQ(osThreadClose(&gone), OSLAYER_OK);
  });
}

// Each allocation of a create refused in turn: the exit event's first, then the task's.
TEST_F(OsLayer, FailedThreadCreateLeavesNothingBehind) {
  for (uint32_t at : {0u, 1u}) {
    rtosRunAsTask([at] {
      // Compared with the free size after the failure. In the second round the exit event already
      // exists when the task is refused, so the create has to delete it again.
      size_t heap = xPortGetFreeHeapSize();
      osThread t{};
      rtos_host_heap_fail(at, 1);
      EXPECT_EQ(osThreadCreate(&t, [](void *) {}, nullptr), OSLAYER_OPERATION_FAILED) << at;
      rtos_host_heap_fail(0, 0);
      EXPECT_EQ(t.handle, nullptr) << at;
      EXPECT_EQ(xPortGetFreeHeapSize(), heap) << at;
      EXPECT_EQ(osThreadClose(&t), OSLAYER_OK) << "and closing it does not delete the caller";
    });
    // One message per round shows that the create stops at its first refused allocation.
    EXPECT_EQ(fwtest::consoleTake(), "vApplicationMallocFailedHook() called\n") << at;
  }
}

// Takes one queue of two places from empty to full, then makes a writer and a reader block in
// turn; the texts read back prove first in, first out.
TEST_F(OsLayer, QueueReadsAndWrites) {
  struct Item {
    uint32_t id;
    char text[8];
  };
  osQueue q{};
  ASSERT_EQ(osQueueInit(&q, 2, sizeof(Item)), OSLAYER_OK);
  EXPECT_EQ(q.depth, 2u);
  EXPECT_EQ(q.itemSize, sizeof(Item));
  EXPECT_EQ(osQueueEmpty(&q), 1);
  Item out{};
  Outcome o = inTask([&] { return osQueueTryRead(&q, &out); });
  EXPECT_EQ(o.status, OSLAYER_TIMEOUT);
  EXPECT_FALSE(o.blocked);

  // The same variable serves both writes: the queue holds copies, so refilling it does not change
  // an item already queued.
  Item in = {1, "one"};
  EXPECT_EQ(osQueueTryWrite(&q, &in), OSLAYER_OK);
  in = {2, "two"};
  // One place is still free, so this write without time-out returns at once; the next one finds
  // the queue full.
  EXPECT_EQ(osQueueWrite(&q, &in), OSLAYER_OK);
  EXPECT_EQ(osQueueTryWrite(&q, &in), OSLAYER_TIMEOUT);
  EXPECT_EQ(osQueueEmpty(&q), 0);

  // A full queue: the blocking write waits until a reader makes room.
  rtosRunAsTask([&] {
    TaskHandle_t me = xTaskGetCurrentTaskHandle();
    Helper reader([&] {
      untilBlocked(me);
      Item first{};
      // Takes "one" off the front, which makes the room the blocked write needs and leaves "two"
      // and "three" for the loop below.
      osQueueRead(&q, &first);
      EXPECT_STREQ(first.text, "one");
    });
    Item third = {3, "three"};
    o = outcome(osQueueWrite(&q, &third));
  });
  EXPECT_EQ(o.status, OSLAYER_OK);
  EXPECT_TRUE(o.blocked);
  for (const char *want : {"two", "three"}) {
    EXPECT_EQ(osQueueTimedRead(&q, &out, 0), OSLAYER_OK);
    EXPECT_STREQ(out.text, want);
  }

  // An empty queue: the blocking read waits for a writer.
  rtosRunAsTask([&] {
    TaskHandle_t me = xTaskGetCurrentTaskHandle();
    Helper writer([&] {
      // The queue was drained above, so the read in the other task has to block before this item
      // is written.
      untilBlocked(me);
      Item late = {4, "four"};
      osQueueWrite(&q, &late);
    });
    o = outcome(osQueueRead(&q, &out));
  });
  EXPECT_EQ(o.status, OSLAYER_OK);
  EXPECT_TRUE(o.blocked);
  EXPECT_EQ(out.id, 4u);

  // Kept only for comparison: destroy zeroes the depth and the item size but not the handle, so
  // the record needs a new osQueueInit before further use.
  void *h = q.handle;
  EXPECT_EQ(osQueueDestroy(&q), OSLAYER_OK);
  EXPECT_EQ(q.depth, 0u);
  EXPECT_EQ(q.itemSize, 0u);
  EXPECT_EQ(q.handle, h) << "the handle is left as it was";
}

TEST_F(OsLayer, QueueInitRefusesWhatCannotBeCreated) {
  struct Case {
    // The first two rows are refused by osQueueInit itself: no items, and 0x10000 * 0x10001 =
    // 0x100010000 bytes, which 32 bits would cut to 0x10000. A non-zero failAfter has the kernel's
    // allocation fail instead.
    uint32_t depth, size, failAfter;
  } cases[] = {{0, 4, 0}, {0x10000, 0x10001, 0}, {4, 4, 1}};
  for (const Case &c : cases) {
    osQueue q{};
    if (c.failAfter) rtos_host_heap_fail(0, 1);
    EXPECT_EQ(osQueueInit(&q, c.depth, c.size), OSLAYER_ERROR) << c.depth << "x" << c.size;
    EXPECT_EQ(q.handle, nullptr);
  }
  rtos_host_heap_fail(0, 0);
  osMutex m{};
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(osMutexInit(&m), OSLAYER_ERROR);
  // Discards the messages that the refused allocations left on the console.
  fwtest::consoleTake();
}

TEST_F(OsLayer, MutexLockUnlock) {
  osMutex m{};
  ASSERT_EQ(osMutexInit(&m), OSLAYER_OK);
  rtosRunAsTask([&] {
    EXPECT_EQ(osMutexUnlock(&m), OSLAYER_ERROR) << "not taken";
    EXPECT_EQ(osMutexLock(&m), OSLAYER_OK);
    static std::atomic<int> order{0};
    {
      Helper other([&] {
        osMutexLock(&m);
        // Appends a digit, so the result keeps the order: 1, then 1 * 10 + 2 = 12. Had the helper
        // come first, its 2 would be overwritten and 1 would remain.
        order = order * 10 + 2;
        osMutexUnlock(&m);
      });
      // Three ticks in which the helper can reach its lock and block there.
      osSleep(30);
      order = 1;
      // Must come before the closing brace: the helper's destructor waits for a thread that still
      // needs this mutex.
      EXPECT_EQ(osMutexUnlock(&m), OSLAYER_OK);
    }
    EXPECT_EQ(order, 12) << "the other thread got the mutex only after the unlock";
  });
  EXPECT_EQ(osMutexDestroy(&m), OSLAYER_OK);
  EXPECT_EQ(m.handle, nullptr);
}

// Whether another thread could take the mutex at once (giving it straight back).
bool freeForOthers(osMutex &m) {
  std::atomic<bool> got{false};
  {
    // The surrounding braces end the helper, and with it the thread, before the result is read.
    Helper other([&] {
      auto *h = static_cast<SemaphoreHandle_t>(m.handle);
      // Goes to the kernel directly with a time-out of 0, because osMutexLock would wait for ever
      // on a mutex held by the caller.
      got = xQueueSemaphoreTake(h, 0) == pdTRUE;
      if (got) xQueueGenericSend(h, nullptr, 0, queueSEND_TO_BACK);
    });
  }
  return got;
}

// The guard keeps two facts apart: whether it took the mutex, which ok() reports even after
// unlock(), and whether it still holds it, which decides if anything is given back.
TEST_F(OsLayer, AMutexGuardHoldsItsMutexForItsScopeAndGivesItBackOnce) {
  osMutex m{};
  ASSERT_EQ(osMutexInit(&m), OSLAYER_OK);
  rtosRunAsTask([&] {
    {
      osMutexGuard guard(&m);
      EXPECT_TRUE(guard.ok());
      EXPECT_FALSE(freeForOthers(m));
    }
    EXPECT_TRUE(freeForOthers(m));
    {
      osMutexGuard guard(&m);
      EXPECT_EQ(guard.unlock(), OSLAYER_OK);
      EXPECT_TRUE(freeForOthers(m));
      EXPECT_EQ(guard.unlock(), OSLAYER_OK) << "nothing left to give";
      EXPECT_TRUE(guard.ok()) << "it was taken";
      // Taken again by hand: the end of the guard's scope must not give it away.
      ASSERT_EQ(osMutexLock(&m), OSLAYER_OK);
    }
    // A second give by the destructor would have freed the mutex that was taken by hand.
    EXPECT_FALSE(freeForOthers(m));
    EXPECT_EQ(osMutexUnlock(&m), OSLAYER_OK);
    EXPECT_TRUE(freeForOthers(m));
  });
  EXPECT_EQ(osMutexDestroy(&m), OSLAYER_OK);
}

// Threads that take turns through a yield lock each see the section whole: a count that
// every entrant reads, yields on and writes back loses nothing.
TEST_F(OsLayer, AYieldLockGuardLetsOneThreadInAtATime) {
  static std::atomic_flag flag = ATOMIC_FLAG_INIT;
  // A plain integer: only the guard keeps the threads' updates apart.
  static uint32_t count;
  static std::atomic<uint32_t> inside{0}, most{0};
  count = 0;
  rtosRunAsTask([] {
    constexpr int kRounds = 200;
    auto body = [] {
      for (int i = 0; i < kRounds; i++) {
        osYieldLockGuard guard(flag);
        // Counts the threads now in the section; the peak stays at 1 when the guard keeps the
        // others out.
        const uint32_t now = ++inside;
        if (now > most) most = now;
        // The yield between read and write-back invites a switch at the worst moment. Without the
        // lock two threads could both read 5 and both write 6, and one round would be lost.
        const uint32_t seen = count;
        osTaskYield();
        count = seen + 1;
        --inside;
      }
    };
    {
      // Two helpers and this task make three entrants, so 3 * 200 = 600 rounds are expected. The
      // braces end both helpers before the checks.
      Helper a(body), b(body);
      body();
    }
    EXPECT_EQ(count, 3u * kRounds);
    EXPECT_EQ(most, 1u);
  });
  // test_and_set returns the old value; false shows that the last guard cleared the flag.
  EXPECT_FALSE(flag.test_and_set()) << "given back";
}

// The queue and a thread waiting for a notification are prepared first, then the calls run in
// interrupt context. What they did is checked afterwards from outside.
TEST_F(OsLayer, InterruptOnlyCalls) {
  static osQueue q;
  ASSERT_EQ(osQueueInit(&q, 1, sizeof(uint32_t)), OSLAYER_OK);
  static osThread waiter;
  static std::atomic<uint32_t> notified{0};
  waiter = osThread{};
  waiter.name = "waiter";
  ASSERT_EQ(osThreadCreate(&waiter, [](void *) {
    uint32_t v = 0;
    if (osTaskNotifyWait(0, 0, &v, portMAX_DELAY) == OSLAYER_OK) notified = v;
  }, nullptr), OSLAYER_OK);
  rtosRunAsTask([] {
    // Gives the notification a blocked task to wake.
    for (int i = 0; i < 1000 && eTaskGetState(kernelTask(waiter)) != eBlocked; ++i) osSleep(10);
  });

  rtosRunAsIsr([] {
    BaseType_t woken = pdFALSE;
    uint32_t item = 0x1234abcd;
    EXPECT_EQ(osQueueWriteFromISR(&q, &item, &woken), OSLAYER_OK);
    // The single place is taken and a handler cannot wait, so this item is dropped and its first
    // word goes to the log.
    EXPECT_EQ(osQueueWriteFromISR(&q, &item, &woken), OSLAYER_OPERATION_FAILED);
    osTaskNotifyFromISR(&waiter.handle, 0x55, eSetValueWithOverwrite, &woken);
    osPortYieldFromISR(&woken);
    // Whether the wake-up calls for a switch is the kernel's decision, so the expectation follows
    // the flag; the set flag below covers the other case for certain.
    EXPECT_EQ(ulPortYieldRequired, woken ? 1u : 0u);
    BaseType_t yes = pdTRUE;
    osPortYieldFromISR(&yes);
    EXPECT_EQ(ulPortYieldRequired, 1u);
  });
  // The digits come out in upper case although the format asks for %x: that is how the console
  // text is written here.
  EXPECT_EQ(fwtest::consoleTake(), "osQueueWriteFromISR-fail isr 0x1234ABCD \n");
  rtosRunAsTask([] {
    EXPECT_EQ(osThreadWait(&waiter), OSLAYER_OK);
    osThreadClose(&waiter);
  });
  EXPECT_EQ(notified, 0x55u);
  uint32_t got = 0;
  EXPECT_EQ(osQueueTryRead(&q, &got), OSLAYER_OK);
  EXPECT_EQ(got, 0x1234abcdu);
  osQueueDestroy(&q);

  static std::atomic<int> handled{0};
  static int arg = 3;
  // The kernel's port refuses id 300, and the layer reports that as a failed operation.
  EXPECT_EQ(osPortInstallInterruptHandler(300, [](void *) {}, nullptr), OSLAYER_OPERATION_FAILED);
  ASSERT_EQ(osPortInstallInterruptHandler(30, [](void *a) { handled = *static_cast<int *>(a); }, &arg), OSLAYER_OK);
  osPortEnableInterrupt(0x100 | 30);  // the id's low byte
  rtos_host_raise_interrupt(30);
  rtosRunAsIsr([] {});
  EXPECT_EQ(handled, 3);
  osPortDisableInterrupt(30);
}

TEST_F(OsLayer, MemoryTimeAndCounters) {
  void *p = osMalloc(64);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(osFree(p), OSLAYER_OK);
  EXPECT_EQ(osFree(nullptr), OSLAYER_OK);
  EXPECT_EQ(fwtest::consoleTake(), "");
  // Zero bytes and a size beyond the heap both give null, and each calls the kernel's failure hook
  // once.
  for (uint32_t size : {0u, 0x2300001u}) {
    EXPECT_EQ(osMalloc(size), nullptr) << size;
    EXPECT_EQ(fwtest::consoleTake(), "vApplicationMallocFailedHook() called\n");
  }
  EXPECT_EQ(osGetTick(), 1u);
  EXPECT_EQ(osGetTick(), 1u);
  EXPECT_EQ(osGetFrequency(), 100u);
  uint32_t counter = 1;
  EXPECT_EQ(osAtomicDecrement(&counter), 0u);
  // There is no floor at zero: 0 - 1 wraps to the largest 32-bit value.
  EXPECT_EQ(osAtomicDecrement(&counter), 0xffffffffu);

  struct Case {
    uint32_t cycles;
    // Cycles * 10 / 97, truncated: 100 cycles give 1000 / 97 = 10.3, so 10. The last row would be
    // 442780133 exactly, but floats of that size are 32 apart.
    uint64_t us;
  } stamps[] = {{0, 0}, {97, 10}, {9700, 1000}, {100, 10}, {0xffffffffu, 442780128}};  // float precision
  // The processor's cycle counter, stopped at a value (it does not count after reset).
  soc_cpu_reset();
  for (const Case &c : stamps) {
    // These coordinates name PMCCNTR, the register that osTimeStampUs reads.
    soc_cpu_mcr(SOC_SYSREG(15, 0, 9, 13, 0), c.cycles);
    // Starts at 1, so a call that stored nothing is noticed in the row that expects 0.
    uint64_t us = 1;
    EXPECT_EQ(osTimeStampUs(&us), OSLAYER_OK);
    EXPECT_EQ(us, c.us) << c.cycles;
  }
}

TEST_F(OsLayer, ProgrammingErrorsAreFatal) {
  struct Case {
    const char *what;
    void (*misuse)();
    const char *file;
  } cases[] = {
      {"event record", [] { osEventInit(nullptr, 1, 0); }, "os_event"},
      {"event never created", [] { osEvent e{}; osEventDestroy(&e); }, "os_event"},
      {"mutex never created", [] { osMutex m{}; osMutexLock(&m); }, "os_mutex"},
      {"queue never created (read)", [] { osQueue q{}; uint32_t v; osQueueTryRead(&q, &v); }, "os_queue"},
      {"queue never created (write)", [] { osQueue q{}; uint32_t v = 0; osQueueWrite(&q, &v); }, "os_queue"},
      {"thread entry", [] { osThread t{}; osThreadCreate(&t, nullptr, nullptr); }, "os_thread"},
      {"notify action 5", [] {
         rtosRunAsIsr([] {
           // Not a real task; the check of the action halts the call before the handle is used.
           osTaskHandle self = reinterpret_cast<osTaskHandle>(0x1000);
           BaseType_t woken = pdFALSE;
           osTaskNotifyFromISR(&self, 0, 5, &woken);
         });
       }, "os_interrupt"},
      {"notify without a handle", [] {
         rtosRunAsIsr([] { BaseType_t w; osTaskHandle none = nullptr; osTaskNotifyFromISR(&none, 0, 0, &w); });
       }, "os_interrupt"},
      {"yield flag", [] { osPortYieldFromISR(nullptr); }, "os_interrupt"},
      {"interrupt handler", [] { osPortInstallInterruptHandler(1, nullptr, nullptr); }, "os_interrupt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Matching the source file shows that the layer's own assertion stopped the misuse; the line
    // may be any number.
    EXPECT_FW_ASSERT(c.misuse(), std::string(".*/") + c.file + "\\.cpp", "[0-9]+");
  }
  // The kernel itself refuses an interrupt-only call from a task.
  EXPECT_EXIT(
      {
        fwtest::stdoutToStderr();
        rtosRunAsTask([] {
          osQueue q{};
          osQueueInit(&q, 1, 4);
          uint32_t v = 0;
          BaseType_t w = pdFALSE;
          // The queue exists, so the layer's check passes and the halt comes from the kernel's
          // queue source, as the pattern demands.
          osQueueWriteFromISR(&q, &v, &w);
        });
      },
      testing::ExitedWithCode(RTOS_HOST_HALT_STATUS), "^Assert failed in file .*queues\\.cpp, line [0-9]+\r\n$");
}
