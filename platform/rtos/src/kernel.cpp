// Kernel lock, blocking and waking, the tick, the scheduler's start and stop, the assertion.
#include "kernel.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <linux/futex.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "rtos_host.h"

namespace rtos {
namespace {

thread_local Tcb *tlsTask = nullptr;
thread_local bool tlsInInterrupt = false;
thread_local char tlsOwnerToken;

// Tasks this thread woke while holding the kernel lock, not yet told.
struct Untold {
  static constexpr unsigned kMax = 8;
  Tcb *tasks[kMax];
  unsigned count = 0;
};
thread_local Untold tlsUntold;

uint32_t *seqWord(Tcb *t) { return reinterpret_cast<uint32_t *>(&t->wakeSeq); }

void tell(Tcb *t) { syscall(SYS_futex, seqWord(t), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

// Wakes a thread that sleeps on its sequence word without ending its wait: it looks again.
void nudge(Tcb *t) {
  t->wakeSeq.fetch_add(1, std::memory_order_seq_cst);
  tell(t);
}

// How long a task runs before the tasks woken after it may run too, in kernel ticks: the
// core's time slice, and one more, as the host may keep a thread off its processor meanwhile.
constexpr TickType_t kSliceTicks = 2;

// Whether t still runs ahead of the tasks woken after it: it has not run yet, or not for a
// whole slice.
bool holdsTurn(const Tcb *t) {
  if (t->deleted || t->exited) return false;
  return t->woken || t->awaitingTurn || static_cast<TickType_t>(kernel().tick - t->backAt) < kSliceTicks;
}

void tellWoken() {
  Untold &u = tlsUntold;
  for (unsigned i = 0; i < u.count; i++) {
    Tcb *t = u.tasks[i];
    tell(t);
    t->untold.fetch_sub(1, std::memory_order_release);
  }
  u.count = 0;
}

// The board's tick timer interrupts every 1 ms; the kernel tick is 10 ms.
constexpr unsigned kBoardTicksPerKernelTick = 10;

// Posted by rtos_host_stop_scheduler, also from a signal handler, so it is ready before main
// runs: a handler that set it up itself could interrupt the scheduler's start doing the same
// and wait for it for ever.
struct StopSem {
  sem_t sem;
  StopSem() { sem_init(&sem, 0, 0); }
} gStop;

void onStopSignal(int) { sem_post(&gStop.sem); }

void append(WaitList &l, Tcb *t) {
  t->waitingOn = &l;
  t->waitPrev = l.tail;
  t->waitNext = nullptr;
  (l.tail ? l.tail->waitNext : l.head) = t;
  l.tail = t;
}

void unlink(Tcb *t) {
  WaitList &l = *t->waitingOn;
  (t->waitPrev ? t->waitPrev->waitNext : l.head) = t->waitNext;
  (t->waitNext ? t->waitNext->waitPrev : l.tail) = t->waitPrev;
  t->waitingOn = nullptr;
  t->waitPrev = t->waitNext = nullptr;
}

// Ends every task and releases it; the scheduler is Stopping.
void deleteAllTasks() {
  Kernel &k = kernel();
  std::vector<Tcb *> all;
  {
    Lock lk(k.m);
    for (Tcb *t : k.tasks) {
      t->deleted = true;
      wake(t, Wake::Deleted);
    }
    k.stateCv.notify_all();
    k.stateCv.wait(lk.forWait(), [&] {
      return std::all_of(k.tasks.begin(), k.tasks.end(), [](Tcb *t) { return t->exited; });
    });
    all.swap(k.tasks);
    k.zombies.clear();
  }
  for (Tcb *t : all) releaseTask(t);
}

}  // namespace

Lock::~Lock() {
  if (lk_.owns_lock()) lk_.unlock();
  tellWoken();
}

void Lock::unlock() {
  lk_.unlock();
  tellWoken();
}

std::unique_lock<std::mutex> &Lock::forWait() {
  tellWoken();
  return lk_;
}

Kernel &kernel() {
  static Kernel *k = new Kernel;
  return *k;
}

Tcb *currentTask() { return tlsTask; }
void bindCurrentTask(Tcb *t) { tlsTask = t; }
bool inInterrupt() { return tlsInInterrupt; }
void setInterruptContext(bool on) { tlsInInterrupt = on; }
const void *currentOwner() { return tlsTask ? static_cast<const void *>(tlsTask) : &tlsOwnerToken; }

Lock enter() {
  Lock lk(kernel().m);
  Tcb *t = tlsTask;
  if (t && t->deleted) exitCurrentTask(lk);
  return lk;
}

void exitCurrentTask(Lock &lk) {
  Tcb *t = tlsTask;
  configASSERT(t != nullptr);
  lk.unlock();
  std::longjmp(t->exitJump, 1);
}

bool timedOut(TickType_t start, TickType_t ticks) {
  return ticks != portMAX_DELAY && static_cast<TickType_t>(kernel().tick - start) >= ticks;
}

Wake block(Lock &lk, WaitList *list, TickType_t start, TickType_t ticks) {
  Tcb *t = tlsTask;
  leaveRunOrder(t);
  t->blocked = true;
  t->why = Wake::None;
  t->waitStart = start;
  t->waitTicks = ticks;
  t->callBlocked = true;
  if (list) append(*list, t);
  // A futex of its own rather than a condition variable: a thread back from a condition
  // variable marks the lock contended, so its every release would cost a wake call.
  while (t->why == Wake::None) {
    const uint32_t seq = t->wakeSeq.load(std::memory_order_seq_cst);
    lk.unlock();
    syscall(SYS_futex, seqWord(t), FUTEX_WAIT_PRIVATE, seq, nullptr, nullptr, 0);
    if (const uint32_t us = t->holdUs.exchange(0); us != 0) {
      const timespec hold = {static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
      nanosleep(&hold, nullptr);
    }
    lk.lock();
  }
  t->woken = false;
  Wake why = t->why;
  t->why = Wake::None;
  if (why == Wake::Deleted || t->deleted) exitCurrentTask(lk);
  awaitTurn(lk);
  return why;
}

void wake(Tcb *t, Wake why) {
  if (!t->blocked) {
    if (why == Wake::Deleted && t->awaitingTurn) nudge(t);  // it looks at its deletion
    return;
  }
  if (t->waitingOn) unlink(t);
  if (why != Wake::Deleted) enterRunOrder(t);
  t->blocked = false;
  t->woken = true;
  t->why = why;
  t->wokeAt = kernel().tick;
  t->wakeSeq.fetch_add(1, std::memory_order_seq_cst);
  Untold &u = tlsUntold;
  // An event's wake is told once the lock is released; a deletion or a stop at once.
  if (why == Wake::Event && u.count < Untold::kMax) {
    t->untold.fetch_add(1, std::memory_order_relaxed);
    u.tasks[u.count++] = t;
    return;
  }
  tell(t);
}

Tcb *wakeOne(WaitList &list) {
  Tcb *best = nullptr;
  for (Tcb *t = list.head; t; t = t->waitNext)
    if (!best || t->priority > best->priority) best = t;
  if (best) wake(best, Wake::Event);
  return best;
}

void wakeAll(WaitList &list, Wake why) {
  while (list.head) wake(list.head, why);
}

void enterRunOrder(Tcb *t) {
  if (t->inRunOrder) return;
  t->inRunOrder = true;
  kernel().runOrder.push_back(t);
}

void leaveRunOrder(Tcb *t) {
  if (!t || !t->inRunOrder) return;
  auto &order = kernel().runOrder;
  order.erase(std::find(order.begin(), order.end(), t));
  t->inRunOrder = false;
  nudgeTurnWaiters();
}

void nudgeTurnWaiters() {
  for (Tcb *t : kernel().runOrder)
    if (t->awaitingTurn) nudge(t);
}

void awaitTurn(Lock &lk) {
  Tcb *t = tlsTask;
  Kernel &k = kernel();
  // A bound on each sleep only: the tick and every task that leaves the order wake it.
  constexpr timespec kLook = {0, 20 * 1000 * 1000};
  for (;;) {
    if (t->deleted) exitCurrentTask(lk);
    bool ahead = false;
    for (Tcb *o : k.runOrder) {
      if (o == t) break;
      if (o->priority >= t->priority && holdsTurn(o)) {
        ahead = true;
        break;
      }
    }
    if (!ahead) {
      t->backAt = k.tick;  // its slice starts
      return;
    }
    t->awaitingTurn = true;
    const uint32_t seq = t->wakeSeq.load(std::memory_order_seq_cst);
    lk.unlock();
    syscall(SYS_futex, seqWord(t), FUTEX_WAIT_PRIVATE, seq, &kLook, nullptr, 0);
    lk.lock();
    t->awaitingTurn = false;
  }
}

void assertMayBlock() {
  configASSERT(!tlsInInterrupt);
  configASSERT(tlsTask != nullptr);
}

UBaseType_t interruptedPriority() {
  UBaseType_t p = tskIDLE_PRIORITY;
  for (Tcb *t : kernel().tasks)
    if (t->released && !t->deleted && !t->blocked) p = std::max(p, t->priority);
  return p;
}

CallRecord::CallRecord() : task_(tlsTask), start_(kernel().tick) {
  if (task_) task_->callBlocked = false;
}

CallRecord::~CallRecord() {
  if (!task_) return;
  // A blocked call counts to the tick that woke it, not to whenever its thread got to run.
  task_->lastBlocked = task_->callBlocked;
  task_->lastWaitTicks = (task_->callBlocked ? task_->wokeAt : kernel().tick) - start_;
}

}  // namespace rtos

using namespace rtos;

extern "C" {

void FreeRTOS_Tick_Handler(void) {
  configASSERT(inInterrupt());
  Kernel &k = kernel();
  Lock lk(k.m);
  if (k.state != SchedState::Running) return;
  if (++k.tickDivider < kBoardTicksPerKernelTick) return;
  // No time passes while a woken task has not got back: on the core it would have run by now,
  // and a time-out counted meanwhile would be the host's doing (the next board tick asks again).
  for (Tcb *t : k.tasks)
    if (t->woken && !t->deleted && !t->exited) {
      k.tickDivider = kBoardTicksPerKernelTick - 1;
      return;
    }
  k.tickDivider = 0;
  ++k.tick;
  nudgeTurnWaiters();
  for (Tcb *t : k.tasks)
    if (t->blocked && timedOut(t->waitStart, t->waitTicks)) wake(t, Wake::Timeout);
}

TickType_t xTaskGetTickCount(void) {
  Lock lk = enter();
  return kernel().tick;
}

TickType_t xTaskGetTickCountFromISR(void) {
  configASSERT(inInterrupt());
  Lock lk(kernel().m);
  return kernel().tick;
}

BaseType_t xTaskGetSchedulerState(void) {
  Lock lk(kernel().m);
  return kernel().state == SchedState::NotStarted ? taskSCHEDULER_NOT_STARTED : taskSCHEDULER_RUNNING;
}

void vTaskStartScheduler(void) {
  configASSERT(currentTask() == nullptr && !inInterrupt());
  Kernel &k = kernel();
  struct sigaction sa = {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  struct sigaction oldTerm, oldInt;
  sigaction(SIGTERM, &sa, &oldTerm);
  sigaction(SIGINT, &sa, &oldInt);
  {
    Lock lk(k.m);
    configASSERT(k.state == SchedState::NotStarted);
  }
  // As the kernel does it: the tick interrupt is set up before any task runs.
  vConfigureTickInterrupt();
  {
    Lock lk(k.m);
    k.state = SchedState::Running;
    k.stateCv.notify_all();
  }

  startIdle();
  startInterruptThread();

  while (sem_wait(&gStop.sem) != 0 && errno == EINTR) {
  }

  {
    Lock lk(k.m);
    k.state = SchedState::Stopping;
    k.stateCv.notify_all();
  }
  stopHostTick();
  stopInterruptThread();
  deleteAllTasks();
  stopIdle();
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  Lock lk(k.m);
  k.state = SchedState::Stopped;
  k.stateCv.notify_all();
}

void vTaskEndScheduler(void) {
  rtos_host_stop_scheduler();
  if (currentTask() == nullptr) return;
  // The calling task ends with all others once the scheduler stops.
  Lock lk = enter();
  block(lk, nullptr, kernel().tick, portMAX_DELAY);
  configASSERT(false);
}

__attribute__((weak)) void vApplicationAssert(const char *file, uint32_t line) {
  std::printf("Assert failed in file %s, line %lu\r\n", file, static_cast<unsigned long>(line));
  rtos_host_halt();
}

void rtos_host_halt(void) {
  std::fflush(nullptr);
  _exit(RTOS_HOST_HALT_STATUS);
}

void rtos_host_stop_scheduler(void) { sem_post(&gStop.sem); }

int rtos_host_in_interrupt(void) { return inInterrupt() ? 1 : 0; }

void rtos_host_hold_wake(TaskHandle_t task, uint32_t us) {
  configASSERT(task != nullptr);
  task->holdUs.store(us);
}

RtosHostWait rtos_host_last_wait(void) {
  Lock lk(kernel().m);
  Tcb *t = currentTask();
  RtosHostWait w = {0, 0};
  if (t) {
    w.blocked = t->lastBlocked ? 1 : 0;
    w.ticks = t->lastWaitTicks;
  }
  return w;
}

}  // extern "C"
