// Internal state of the kernel stand-in. Every kernel object and every task's scheduling state
// is guarded by one kernel lock; a blocked task sleeps on its own condition variable, so the
// tick, an object or a deletion can wake exactly that task.
#pragma once

#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <unordered_set>
#include <vector>

#include "FreeRTOS.h"
#include "event_groups.h"
#include "queue.h"
#include "task.h"

struct tskTaskControlBlock;

namespace rtos {

using Tcb = tskTaskControlBlock;

// The kernel lock held. A task woken by an event while it is held is told once it is given
// up, so that the woken thread does not find it still taken and sleep on it a second time.
class Lock {
 public:
  explicit Lock(std::mutex &m) : lk_(m) {}
  Lock(Lock &&) = default;
  Lock &operator=(Lock &&) = delete;
  ~Lock();
  void lock() { lk_.lock(); }
  void unlock();
  // For a condition-variable wait: the wakes given so far are told first.
  std::unique_lock<std::mutex> &forWait();

 private:
  std::unique_lock<std::mutex> lk_;
};

enum class Wake : uint8_t { None, Event, Timeout, Deleted, ObjectGone };

// Tasks blocked on one object, in the order they started waiting (intrusive list).
struct WaitList {
  Tcb *head = nullptr;
  Tcb *tail = nullptr;
};

enum class SchedState : uint8_t { NotStarted, Running, Stopping, Stopped };

enum class NotifyState : uint8_t { NotWaiting, Waiting, Received };

struct Kernel {
  std::mutex m;
  std::condition_variable stateCv;  // scheduler state changes, task exits, zombies
  SchedState state = SchedState::NotStarted;
  TickType_t tick = 0;
  unsigned tickDivider = 0;
  std::vector<Tcb *> tasks;  // every task whose memory is not yet released
  std::vector<Tcb *> zombies;  // self-deleted tasks whose thread has ended
  // Tasks woken and not blocked since, in the order they were woken.
  std::vector<Tcb *> runOrder;
  std::unordered_set<const void *> queues;
  std::unordered_set<const void *> groups;
};

// The kernel outlives static destruction: host threads may still run while the process exits.
Kernel &kernel();

// The calling thread's task, or null on a host thread that is not a kernel task.
Tcb *currentTask();
void bindCurrentTask(Tcb *t);
bool inInterrupt();
void setInterruptContext(bool on);
// Identity of the calling thread for mutex ownership (its task, or a per-thread token).
const void *currentOwner();

// Takes the kernel lock; a task that was deleted meanwhile ends here instead of returning.
Lock enter();
[[noreturn]] void exitCurrentTask(Lock &lk);

// Blocks the calling task until woken or until `ticks` have passed since `start`
// (portMAX_DELAY: no time-out). Never returns Wake::Deleted: a deleted task ends.
Wake block(Lock &lk, WaitList *list, TickType_t start, TickType_t ticks);
// Unblocks a waiting task with the given reason (removing it from its wait list).
void wake(Tcb *t, Wake why);
// Unblocks the first waiter of the highest priority; returns it (null when none waits).
Tcb *wakeOne(WaitList &list);
// Unblocks every waiter with the given reason.
void wakeAll(WaitList &list, Wake why);
// The core's one processor runs the tasks an event made ready one after another, in the order
// they were made ready: a woken task waits until those woken before it, of its priority or
// above, have blocked again, ended, yielded or run their time slice.
void enterRunOrder(Tcb *t);
void leaveRunOrder(Tcb *t);
void awaitTurn(Lock &lk);
// Tells the tasks waiting for their turn to look again (a tick passed, a task left).
void nudgeTurnWaiters();
// A blocking call must come from a task, never from interrupt context.
void assertMayBlock();
// The priority of the task an interrupt preempted: the highest among tasks not blocked.
UBaseType_t interruptedPriority();
bool timedOut(TickType_t start, TickType_t ticks);

// Records how long the calling task's kernel call waited (rtos_host_last_wait).
class CallRecord {
 public:
  CallRecord();
  ~CallRecord();
  CallRecord(const CallRecord &) = delete;
  CallRecord &operator=(const CallRecord &) = delete;
  TickType_t start() const { return start_; }

 private:
  Tcb *task_;
  TickType_t start_;
};

// Low memory below 4 GB: the kernel heap and the host stacks of the tasks.
void *stackAllocate(size_t bytes);
void stackRelease(void *p, size_t bytes);
// Releases a task's thread and memory once its thread has ended (kernel lock not held).
void releaseTask(Tcb *t);

// Host services behind the port (port.cpp).
// Moves the calling thread to the kernel's one CPU, if rtos_host_share_one_cpu chose one.
void joinKernelCpu();
void startInterruptThread();
void stopInterruptThread();
void startHostTick();
void stopHostTick();
void startIdle();
void stopIdle();

}  // namespace rtos

struct tskTaskControlBlock {
  char name[configMAX_TASK_NAME_LEN] = {};
  UBaseType_t priority = 0;
  configSTACK_DEPTH_TYPE stackDepth = 0;
  TaskFunction_t code = nullptr;
  void *param = nullptr;
  pthread_t thread{};
  void *hostStack = nullptr;
  size_t hostStackSize = 0;
  // Bumped with every wake; a blocked task sleeps on it (a futex) with the lock given up.
  std::atomic<uint32_t> wakeSeq{0};
  bool released = false;  // handle written, may run once the scheduler runs
  bool deleted = false;
  bool selfDeleted = false;
  bool exited = false;
  // Blocking.
  bool blocked = false;
  rtos::Wake why = rtos::Wake::None;
  rtos::WaitList *waitingOn = nullptr;
  tskTaskControlBlock *waitPrev = nullptr;
  tskTaskControlBlock *waitNext = nullptr;
  TickType_t waitStart = 0;
  TickType_t waitTicks = 0;
  TickType_t wokeAt = 0;  // tick at which the last wait ended
  // Woken, its thread not yet back in the kernel: the tick waits for it (a busy host may keep
  // the thread off the processor for seconds, which on the core is no time at all).
  bool woken = false;
  bool inRunOrder = false;
  bool awaitingTurn = false;
  TickType_t backAt = 0;  // tick at which it last got its turn after a wait
  std::atomic<uint32_t> holdUs{0};  // rtos_host_hold_wake: host time the next wake takes
  std::atomic<unsigned> untold{0};  // wakes given under the lock, told once it is released
  bool callBlocked = false;
  bool lastBlocked = false;
  TickType_t lastWaitTicks = 0;
  // Event-group wait.
  EventBits_t egBits = 0;
  bool egClearOnExit = false;
  bool egWaitAll = false;
  EventBits_t egResult = 0;
  // Notification at index 0.
  uint32_t notifyValue = 0;
  rtos::NotifyState notifyState = rtos::NotifyState::NotWaiting;
  std::jmp_buf exitJump;
};
