// The port: the interrupt thread that runs handlers in interrupt context, the default
// interrupt table and tick source that the board support replaces, yields, and the host
// helpers of rtos_host.h.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <sched.h>
#include <thread>

#include "kernel.h"
#include "rtos_host.h"

extern "C" {
volatile uint32_t ulPortYieldRequired = 0;
}

namespace rtos {
namespace {

// The interrupt controller's identifiers that carry handlers.
constexpr uint32_t kInterruptIds = 288;
constexpr uint32_t kIdMask = 0x3ff;

struct Pending {
  uint32_t id = 0;
  RtosHostTaskFn fn = nullptr;  // set: run this in interrupt context instead of an IRQ
  void *arg = nullptr;
  bool *done = nullptr;
};

// A word of another process's that the interrupt thread watches (rtos_host_watch_word).
struct Watch {
  uint32_t *word = nullptr;
  RtosHostTaskFn moved = nullptr;
  void *ctx = nullptr;
  uint32_t seen = 0;
};

struct Port {
  std::mutex m;
  std::condition_variable cv;  // a handler run for rtos_host_run_as_isr, the watch's call ended
  std::deque<Pending> pending;
  bool stop = false;
  std::thread thread;
  // The interrupt thread sleeps on this word (bumped under m with every post and change) and
  // on the watched one at once, so a ring from another process needs no thread of its own.
  std::atomic<uint32_t> bell{0};
  bool asleep = false;  // under m: the interrupt thread sleeps (or is about to) on the bell
  Watch watch;
  bool watchRunning = false;
  // Under m: items posted so far and items whose handler has returned (or that were let go),
  // so that a yielding task can wait for the interrupts raised before it.
  uint64_t posted = 0, finished = 0;
  bool serving = false;             // the interrupt thread runs: before and after it, nobody waits
  std::condition_variable drained;  // finished or serving moved
  struct Entry {
    void (*handler)(void *) = nullptr;
    void *arg = nullptr;
    bool enabled = false;
  } table[kInterruptIds];
  std::mutex tableMutex;
  std::atomic<bool> tickStop{false};
  std::thread tick;
};

Port &port() {
  static Port *p = new Port;
  return *p;
}

uint32_t *bellWord(Port &p) { return reinterpret_cast<uint32_t *>(&p.bell); }

thread_local bool tlsInterruptThread = false;

// The CPU every kernel thread runs on, or -1 for any.
std::atomic<int> gKernelCpu{-1};

// Under p.m: true when the interrupt thread needs the wake that follows once the lock is
// given up (wakeBell). A thread that is awake, or the poster itself, finds the work anyway.
bool bumpBell(Port &p) {
  p.bell.fetch_add(1, std::memory_order_seq_cst);
  return p.asleep && !tlsInterruptThread;
}
void wakeBell(Port &p, bool needed) {
  if (needed) syscall(SYS_futex, bellWord(p), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Sleeps until the bell leaves seq or the watched word leaves w.seen (or a moment passes when
// the word's memory takes no futex: then it is looked at every millisecond).
void sleepIdle(Port &p, uint32_t seq, const Watch &w) {
  if (w.word) {
    futex_waitv waiters[2] = {};
    waiters[0].val = seq;
    waiters[0].uaddr = reinterpret_cast<uintptr_t>(bellWord(p));
    waiters[0].flags = FUTEX_32 | FUTEX_PRIVATE_FLAG;
    waiters[1].val = w.seen;
    waiters[1].uaddr = reinterpret_cast<uintptr_t>(w.word);
    waiters[1].flags = FUTEX_32;
    if (syscall(SYS_futex_waitv, waiters, 2, 0, nullptr, 0) >= 0 || errno == EAGAIN || errno == EINTR) return;
    const timespec step = {0, 1000000};
    syscall(SYS_futex, bellWord(p), FUTEX_WAIT_PRIVATE, seq, &step, nullptr, 0);
    return;
  }
  syscall(SYS_futex, bellWord(p), FUTEX_WAIT_PRIVATE, seq, nullptr, nullptr, 0);
}

void afterHandler() {
  if (ulPortYieldRequired) {
    ulPortYieldRequired = 0;
    sched_yield();
  }
}

void interruptThread() {
  joinKernelCpu();
  setInterruptContext(true);
  tlsInterruptThread = true;
  Port &p = port();
  std::unique_lock<std::mutex> lk(p.m);
  for (;;) {
    if (p.stop) break;
    if (!p.pending.empty()) {
      Pending item = p.pending.front();
      p.pending.pop_front();
      lk.unlock();
      if (item.fn)
        item.fn(item.arg);
      else
        vApplicationIRQHandler(item.id);
      afterHandler();
      lk.lock();
      ++p.finished;
      p.drained.notify_all();
      if (item.done) {
        *item.done = true;
        p.cv.notify_all();
      }
      continue;
    }
    if (p.watch.word) {
      const uint32_t now = __atomic_load_n(p.watch.word, __ATOMIC_SEQ_CST);
      if (now != p.watch.seen) {
        p.watch.seen = now;
        const Watch w = p.watch;
        p.watchRunning = true;
        lk.unlock();
        w.moved(w.ctx);
        afterHandler();
        lk.lock();
        p.watchRunning = false;
        p.cv.notify_all();
        continue;
      }
    }
    const uint32_t seq = p.bell.load(std::memory_order_seq_cst);
    const Watch w = p.watch;
    p.asleep = true;
    lk.unlock();
    sleepIdle(p, seq, w);
    lk.lock();
    p.asleep = false;
  }
  // Whoever waits for a handler that will not run any more is let go.
  for (Pending &item : p.pending)
    if (item.done) *item.done = true;
  p.pending.clear();
  p.finished = p.posted;
  p.serving = false;
  p.cv.notify_all();
  p.drained.notify_all();
}

void post(const Pending &item) {
  Port &p = port();
  bool wake;
  {
    std::lock_guard<std::mutex> g(p.m);
    p.pending.push_back(item);
    ++p.posted;
    wake = bumpBell(p);
  }
  wakeBell(p, wake);
}

// Ten board-timer interrupts per kernel tick, every TALVERN_TICK_US host microseconds.
void hostTick() {
  joinKernelCpu();
  setInterruptContext(true);
  Port &p = port();
  const long periodNs = static_cast<long>(rtos_host_tick_us()) * 1000;
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  while (!p.tickStop.load()) {
    next.tv_nsec += periodNs;
    while (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
    }
    for (int i = 0; i < 10; ++i) FreeRTOS_Tick_Handler();
    // After a stall (a stopped debugger, an overloaded host) the tick resumes from now
    // instead of catching up in a burst.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if ((now.tv_sec - next.tv_sec) * 1000000000L + (now.tv_nsec - next.tv_nsec) > periodNs) next = now;
  }
}

void ensureScheduler() {
  static std::once_flag once;
  std::call_once(once, [] {
    Kernel &k = kernel();
    Lock lk(k.m);
    if (k.state == SchedState::NotStarted) std::thread([] { vTaskStartScheduler(); }).detach();
  });
  Kernel &k = kernel();
  Lock lk(k.m);
  k.stateCv.wait(lk.forWait(), [&] { return k.state != SchedState::NotStarted; });
  configASSERT(k.state == SchedState::Running);
}

struct RunRequest {
  RtosHostTaskFn fn = nullptr;
  void *arg = nullptr;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};

// Runs the request, then waits to be deleted by the requester, which so gets the task's
// memory back before it returns.
void runRequest(void *p) {
  auto *r = static_cast<RunRequest *>(p);
  r->fn(r->arg);
  {
    std::lock_guard<std::mutex> g(r->m);
    r->done = true;
    r->cv.notify_all();
  }
  for (;;) vTaskDelay(portMAX_DELAY);
}

}  // namespace

void joinKernelCpu() {
  const int cpu = gKernelCpu.load(std::memory_order_acquire);
  if (cpu < 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  // Refused (a process that may not choose): the thread stays where the host puts it.
  (void)pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

void startInterruptThread() {
  Port &p = port();
  // Interrupts raised before the scheduler starts wait until now.
  std::lock_guard<std::mutex> g(p.m);
  p.stop = false;
  p.serving = true;
  p.thread = std::thread(interruptThread);
}

void stopInterruptThread() {
  Port &p = port();
  bool wake;
  {
    std::lock_guard<std::mutex> g(p.m);
    p.stop = true;
    wake = bumpBell(p);
  }
  wakeBell(p, wake);
  if (p.thread.joinable()) p.thread.join();
}

void startHostTick() {
  Port &p = port();
  p.tickStop = false;
  p.tick = std::thread(hostTick);
}

void stopHostTick() {
  Port &p = port();
  p.tickStop = true;
  if (p.tick.joinable()) p.tick.join();
}

}  // namespace rtos

using namespace rtos;

extern "C" {

__attribute__((weak)) BaseType_t xPortInstallInterruptHandler(uint16_t id, void (*handler)(void *),
                                                              void *arg) {
  if (id >= kInterruptIds || handler == nullptr) return pdFAIL;
  Port &p = port();
  std::lock_guard<std::mutex> g(p.tableMutex);
  p.table[id].handler = handler;
  p.table[id].arg = arg;
  return pdPASS;
}

__attribute__((weak)) void vPortEnableInterrupt(uint8_t id) {
  Port &p = port();
  std::lock_guard<std::mutex> g(p.tableMutex);
  p.table[id].enabled = true;
}

__attribute__((weak)) void vPortDisableInterrupt(uint8_t id) {
  Port &p = port();
  std::lock_guard<std::mutex> g(p.tableMutex);
  p.table[id].enabled = false;
}

__attribute__((weak)) void vApplicationIRQHandler(uint32_t ulICCIAR) {
  uint32_t id = ulICCIAR & kIdMask;
  if (id >= kInterruptIds) return;
  Port &p = port();
  Port::Entry e;
  {
    std::lock_guard<std::mutex> g(p.tableMutex);
    e = p.table[id];
  }
  if (e.handler && e.enabled) e.handler(e.arg);
}

__attribute__((weak)) void vConfigureTickInterrupt(void) { startHostTick(); }

// On the core an interrupt raised preempts the task at once: a task that yields does not run on
// before the interrupts raised so far have been handled. On a busy host the interrupt thread may
// get no processor for seconds; a polling wait would otherwise count that time as its device's.
// The wait has a host-time bound of its own: a handler that never returns (a hang the tests are
// to report) leaves the yielding task to its own time-out rather than holding it for good.
void vPortYield(void) {
  configASSERT(!inInterrupt());
  constexpr auto kDrainBound = std::chrono::seconds(30);
  Port &p = port();
  {
    std::unique_lock<std::mutex> lk(p.m);
    const uint64_t raised = p.posted;
    p.drained.wait_for(lk, kDrainBound, [&] { return p.finished >= raised || !p.serving; });
  }
  sched_yield();
}

uint32_t rtos_host_tick_us(void) {
  static const uint32_t us = [] {
    const char *s = std::getenv("TALVERN_TICK_US");
    if (!s || !*s) return uint32_t{10000};
    char *end = nullptr;
    unsigned long v = std::strtoul(s, &end, 10);
    return (*end == '\0' && v > 0 && v <= 10000000UL) ? static_cast<uint32_t>(v) : uint32_t{10000};
  }();
  return us;
}

int rtos_host_share_one_cpu(void) {
  {
    Lock lk(kernel().m);
    if (kernel().state != SchedState::NotStarted) return -1;
  }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return -1;
  const char *s = std::getenv("TALVERN_CORE_CPU");
  if (!s || !*s) return -1;
  int cpu = -1;
  if (std::strcmp(s, "start") == 0) {
    cpu = sched_getcpu();
  } else {
    char *end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (*end == '\0' && v >= 0 && v < CPU_SETSIZE) cpu = static_cast<int>(v);
  }
  if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed)) return -1;
  gKernelCpu.store(cpu, std::memory_order_release);
  return cpu;
}

int rtos_host_watch_word(uint32_t *word, RtosHostTaskFn moved, void *ctx) {
  if (word == nullptr || moved == nullptr) return -EINVAL;
  Port &p = port();
  bool wake;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (p.watch.word != nullptr && p.watch.word != word) return -EBUSY;
    p.watch = Watch{word, moved, ctx, __atomic_load_n(word, __ATOMIC_SEQ_CST)};
    wake = bumpBell(p);
  }
  wakeBell(p, wake);
  return 0;
}

void rtos_host_unwatch_word(uint32_t *word) {
  Port &p = port();
  bool wake;
  {
    std::unique_lock<std::mutex> lk(p.m);
    if (p.watch.word != word || word == nullptr) return;
    p.watch = Watch{};
    wake = bumpBell(p);
    // The watch's own call may end its watch; anyone else waits for the call to return.
    if (!tlsInterruptThread) p.cv.wait(lk, [&] { return !p.watchRunning; });
    wake = wake || p.asleep;
  }
  wakeBell(p, wake);
}

void rtos_host_raise_interrupt(uint32_t id) { post(Pending{id, nullptr, nullptr, nullptr}); }

void rtos_host_post_isr(RtosHostTaskFn fn, void *arg) {
  configASSERT(fn != nullptr);
  post(Pending{0, fn, arg, nullptr});
}

void rtos_host_run_as_isr(RtosHostTaskFn fn, void *arg) {
  configASSERT(fn != nullptr && !inInterrupt());
  ensureScheduler();
  bool done = false;
  post(Pending{0, fn, arg, &done});
  Port &p = port();
  std::unique_lock<std::mutex> lk(p.m);
  p.cv.wait(lk, [&] { return done; });
}

void rtos_host_run_as_task(RtosHostTaskFn fn, void *arg, UBaseType_t priority) {
  configASSERT(fn != nullptr && !inInterrupt());
  ensureScheduler();
  RunRequest r;
  r.fn = fn;
  r.arg = arg;
  TaskHandle_t task = nullptr;
  configASSERT(xTaskCreate(runRequest, "host", RTOS_HOST_TASK_STACK_WORDS, &r, priority, &task) == pdPASS);
  {
    std::unique_lock<std::mutex> lk(r.m);
    r.cv.wait(lk, [&] { return r.done; });
  }
  vTaskDelete(task);
}

}  // extern "C"
