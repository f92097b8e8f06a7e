// Tasks: creation as POSIX threads on low-memory stacks, deletion, delays, state and the
// notification at index 0.
#include <algorithm>
#include <cstring>
#include <new>
#include <sched.h>
#include <thread>

#include "kernel.h"
#include "rtos_host.h"

namespace rtos {
namespace {

// Host code needs far more stack than the target's words: a host stack is never smaller
// than this, and grows with the request.
constexpr size_t kMinHostStack = size_t{1} << 20;
// The 1 MiB floor decides the host stack size up to 65536 words; a deeper request grows it by 16
// bytes per word.
constexpr size_t kHostBytesPerWord = 16;
constexpr size_t kPage = 4096;

// Thread body of each task. The thread exists before the task may run, so it first waits until
// xTaskCreate has released it and the scheduler runs, or until it is deleted.
void *taskMain(void *arg) {
  Tcb *t = static_cast<Tcb *>(arg);
  bindCurrentTask(t);
  Kernel &k = kernel();
  bool run;
  {
    Lock lk(k.m);
    k.stateCv.wait(lk.forWait(), [&] { return t->deleted || (t->released && k.state == SchedState::Running); });
    // A task deleted before its first run skips its function but still passes through the exit
    // steps below, because vTaskDelete waits for exited.
    run = !t->deleted;
  }
  if (run) {
    joinKernelCpu();
    // setjmp yields 0 on the direct call; a longjmp to exitJump arrives here with another value
    // and goes straight to the exit steps.
    if (setjmp(t->exitJump) == 0) {
      t->code(t->param);
      // A task function must never return.
      configASSERT(false);
    }
  }
  Lock lk(k.m);
  leaveRunOrder(t);
  t->exited = true;
  // A thread cannot join itself, so a self-deleted task is queued for idleLoop. One deleted by
  // another task is released by that caller.
  if (t->selfDeleted) k.zombies.push_back(t);
  k.stateCv.notify_all();
  return nullptr;
}

// Compares the handle with the live list before anything dereferences it. The caller must hold the
// kernel lock.
Tcb *validTask(TaskHandle_t h) {
  Kernel &k = kernel();
  configASSERT(h != nullptr);
  configASSERT(std::find(k.tasks.begin(), k.tasks.end(), h) != k.tasks.end());
  return h;
}

// The task a call addresses: the given one, or the calling task for null.
Tcb *taskOrSelf(TaskHandle_t h) {
  if (h) return validTask(h);
  configASSERT(currentTask() != nullptr);
  return currentTask();
}

// Applies one notification with the kernel lock held. The previous value is stored even when
// delivery fails: eSetBits with 0x3 on 0x10 leaves 0x13 and reports 0x10.
bool deliverNotify(Tcb *t, uint32_t value, eNotifyAction action, uint32_t *previous) {
  configASSERT(static_cast<unsigned>(action) <= eSetValueWithoutOverwrite);
  if (previous) *previous = t->notifyValue;
  NotifyState was = t->notifyState;
  switch (action) {
    case eNoAction: break;
    case eSetBits: t->notifyValue |= value; break;
    case eIncrement: ++t->notifyValue; break;
    case eSetValueWithOverwrite: t->notifyValue = value; break;
    case eSetValueWithoutOverwrite:
      // Leaves before the state changes, so the pending value survives untouched.
      if (was == NotifyState::Received) return false;
      t->notifyValue = value;
      break;
  }
  // Even eNoAction marks the notification received. If the task is not waiting yet, its next wait
  // finds this state and returns without blocking.
  t->notifyState = NotifyState::Received;
  if (was == NotifyState::Waiting) wake(t, Wake::Event);
  return true;
}

// The idle task's duty: the memory of tasks that deleted themselves is released here.
struct Idle {
  std::thread thread;
  bool stop = false;
};

Idle &idle() {
  // Never destroyed: the destructor of a std::thread that is still joinable would terminate the
  // process at exit.
  static Idle *i = new Idle;
  return *i;
}

void idleLoop() {
  joinKernelCpu();
  Kernel &k = kernel();
  Idle &i = idle();
  Lock lk(k.m);
  for (;;) {
    k.stateCv.wait(lk.forWait(), [&] { return i.stop || !k.zombies.empty(); });
    // A stop takes precedence over queued zombies, which then stay in the list.
    if (i.stop) return;
    std::vector<Tcb *> gone;
    gone.swap(k.zombies);
    // Unlisting under the lock comes before freeing, so validTask refuses the handle from here on.
    for (Tcb *t : gone) k.tasks.erase(std::find(k.tasks.begin(), k.tasks.end(), t));
    // releaseTask waits for the thread and for wakers, so it runs without the lock.
    lk.unlock();
    for (Tcb *t : gone) releaseTask(t);
    lk.lock();
  }
}

}  // namespace

void startIdle() {
  Lock lk(kernel().m);
  idle().stop = false;
  // Assigning over a joinable thread would terminate the process, so stopIdle has to come before
  // another start.
  idle().thread = std::thread(idleLoop);
}

void stopIdle() {
  {
    // The lock must be given up before the join, since idleLoop needs it to leave its wait.
    Lock lk(kernel().m);
    idle().stop = true;
    kernel().stateCv.notify_all();
  }
  if (idle().thread.joinable()) idle().thread.join();
}

// Call without the kernel lock, once the task is off the list. The join comes first because the
// thread runs on the stack released below.
void releaseTask(Tcb *t) {
  pthread_join(t->thread, nullptr);
  // A waker may still be about to tell it (a moment after giving up the lock).
  while (t->untold.load(std::memory_order_acquire) != 0) sched_yield();
  stackRelease(t->hostStack, t->hostStackSize);
  // The block came from pvPortMalloc with placement new, so destruction and freeing are separate
  // steps.
  t->~Tcb();
  vPortFree(t);
}

}  // namespace rtos

using namespace rtos;

extern "C" {

BaseType_t xTaskCreate(TaskFunction_t code, const char *name, configSTACK_DEPTH_TYPE stackDepth,
                       void *parameters, UBaseType_t priority, TaskHandle_t *createdTask) {
  configASSERT(code != nullptr);
  configASSERT(priority < configMAX_PRIORITIES);
  // The target's stack and control block come from the kernel heap, so its exhaustion is real.
  void *mem = pvPortMalloc(sizeof(Tcb) + size_t{stackDepth} * sizeof(StackType_t));
  if (!mem) return errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY;
  Tcb *t = new (mem) Tcb;
  if (name) std::strncpy(t->name, name, configMAX_TASK_NAME_LEN - 1);
  t->priority = priority;
  t->stackDepth = stackDepth;
  t->code = code;
  t->param = parameters;
  // 200 words ask for 3200 bytes and get the 1 MiB floor. The result is rounded up to whole pages:
  // 1600000 bytes become 1601536.
  size_t want = std::max(kMinHostStack, size_t{stackDepth} * kHostBytesPerWord);
  t->hostStackSize = (want + kPage - 1) / kPage * kPage;
  t->hostStack = stackAllocate(t->hostStackSize);
  pthread_attr_t attr;
  bool started = false;
  if (t->hostStack && pthread_attr_init(&attr) == 0) {
    started = pthread_attr_setstack(&attr, t->hostStack, t->hostStackSize) == 0 &&
              pthread_create(&t->thread, &attr, taskMain, t) == 0;
    pthread_attr_destroy(&attr);
  }
  // pthread_create is the last step that can fail, so no thread uses the stack or the block when
  // they are undone here.
  if (!started) {
    if (t->hostStack) stackRelease(t->hostStack, t->hostStackSize);
    t->~Tcb();
    vPortFree(mem);
    return errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY;
  }
  Kernel &k = kernel();
  Lock lk(k.m);
  // Listing, storing the handle and releasing happen under one lock, so the task's code cannot run
  // before its handle is valid and stored.
  k.tasks.push_back(t);
  if (createdTask) *createdTask = t;
  t->released = true;
  k.stateCv.notify_all();
  return pdPASS;
}

void vTaskDelete(TaskHandle_t task) {
  configASSERT(!inInterrupt());
  Kernel &k = kernel();
  Lock lk = enter();
  Tcb *t = taskOrSelf(task);
  configASSERT(!t->deleted);
  t->deleted = true;
  // exitCurrentTask must not return here: the code below would make the task wait for its own
  // exit.
  if (t == currentTask()) {
    t->selfDeleted = true;
    exitCurrentTask(lk);
  }
  // The task stops at once if it is blocked, else at its next kernel call; it never runs
  // firmware code again once this returns.
  wake(t, Wake::Deleted);
  // Reaches a task still in taskMain's first wait, which listens on stateCv.
  k.stateCv.notify_all();
  k.stateCv.wait(lk.forWait(), [t] { return t->exited; });
  // The wait gave up the lock, so the list must be searched afresh.
  auto it = std::find(k.tasks.begin(), k.tasks.end(), t);
  if (it == k.tasks.end()) return;  // the scheduler's stop released it
  k.tasks.erase(it);
  lk.unlock();
  releaseTask(t);
  if (currentTask()) enter();  // the caller may have been deleted meanwhile
}

void vTaskDelay(TickType_t ticks) {
  assertMayBlock();
  if (ticks == 0) {
    {
      Lock lk = enter();
      CallRecord call;
      leaveRunOrder(currentTask());  // a yield lets the tasks woken after it run
    }
    sched_yield();
    return;
  }
  Lock lk = enter();
  // The loop measures from call.start(), so a block that ends early does not restart the delay.
  CallRecord call;
  while (!timedOut(call.start(), ticks)) block(lk, nullptr, call.start(), ticks);
}

eTaskState eTaskGetState(TaskHandle_t task) {
  configASSERT(task != nullptr);
  Kernel &k = kernel();
  Lock lk = enter();
  // The list check comes first, so a handle already released yields eDeleted without being
  // dereferenced.
  if (std::find(k.tasks.begin(), k.tasks.end(), task) == k.tasks.end() || task->deleted)
    return eDeleted;
  if (task == currentTask()) return eRunning;
  // Only the caller is reported as eRunning; another task that is not blocked counts as eReady.
  return task->blocked ? eBlocked : eReady;
}

TaskHandle_t xTaskGetCurrentTaskHandle(void) { return currentTask(); }

char *pcTaskGetName(TaskHandle_t task) {
  Lock lk = enter();
  // The pointer leads into the control block and is valid only until the task is released.
  return taskOrSelf(task)->name;
}

TaskHandle_t xTaskGetHandle(const char *name) {
  Lock lk = enter();
  // The comparison includes the terminator of a truncated name, so searching for the longer
  // original finds nothing.
  for (Tcb *t : kernel().tasks)
    if (!t->deleted && std::strncmp(t->name, name, configMAX_TASK_NAME_LEN) == 0) return t;
  return nullptr;
}

UBaseType_t uxTaskPriorityGet(TaskHandle_t task) {
  Lock lk = enter();
  return taskOrSelf(task)->priority;
}

uint32_t rtos_host_task_stack_words(TaskHandle_t task) {
  Lock lk = enter();
  // Returns the depth requested at creation, not the host stack's size; null asserts here instead
  // of meaning the caller.
  return validTask(task)->stackDepth;
}

BaseType_t xTaskGenericNotify(TaskHandle_t task, UBaseType_t index, uint32_t value,
                              eNotifyAction action, uint32_t *previousValue) {
  // The index is only range-checked; delivery uses the task's single notifyValue.
  configASSERT(index < configTASK_NOTIFICATION_ARRAY_ENTRIES);
  Lock lk = enter();
  return deliverNotify(validTask(task), value, action, previousValue) ? pdPASS : pdFAIL;
}

BaseType_t xTaskGenericNotifyFromISR(TaskHandle_t task, UBaseType_t index, uint32_t value,
                                     eNotifyAction action, uint32_t *previousValue,
                                     BaseType_t *higherPriorityTaskWoken) {
  configASSERT(inInterrupt());
  configASSERT(index < configTASK_NOTIFICATION_ARRAY_ENTRIES);
  Lock lk = enter();
  Tcb *t = validTask(task);
  // Sampled before delivery, which overwrites the state.
  bool wasWaiting = t->notifyState == NotifyState::Waiting;
  UBaseType_t preempted = interruptedPriority();
  bool ok = deliverNotify(t, value, action, previousValue);
  // The flag is only ever set, so the caller must initialise it and may share it between calls in
  // one handler. Equal priority does not set it.
  if (wasWaiting && t->priority > preempted && higherPriorityTaskWoken)
    *higherPriorityTaskWoken = pdTRUE;
  return ok ? pdPASS : pdFAIL;
}

BaseType_t xTaskGenericNotifyWait(UBaseType_t index, uint32_t bitsToClearOnEntry,
                                  uint32_t bitsToClearOnExit, uint32_t *notificationValue,
                                  TickType_t ticksToWait) {
  configASSERT(index < configTASK_NOTIFICATION_ARRAY_ENTRIES);
  assertMayBlock();
  Lock lk = enter();
  CallRecord call;
  Tcb *t = currentTask();
  if (t->notifyState != NotifyState::Received) {
    // Clearing on entry applies only when nothing is pending: 0xff with mask 0x0f becomes 0xf0.
    t->notifyValue &= ~bitsToClearOnEntry;
    // This state tells deliverNotify to wake the task. With zero ticks the lock is held
    // throughout, so no sender sees it.
    t->notifyState = NotifyState::Waiting;
    while (t->notifyState != NotifyState::Received && !timedOut(call.start(), ticksToWait) &&
           ticksToWait != 0)
      block(lk, nullptr, call.start(), ticksToWait);
  }
  // The value is copied before the exit mask applies, and on a time-out too. With 0x1f0 and mask
  // 0xf00 the caller gets 0x1f0 and 0x0f0 remains.
  if (notificationValue) *notificationValue = t->notifyValue;
  bool received = t->notifyState == NotifyState::Received;
  if (received) t->notifyValue &= ~bitsToClearOnExit;
  // Consumes the notification or, after a time-out, withdraws the waiting mark so a later sender
  // does not wake the task for it.
  t->notifyState = NotifyState::NotWaiting;
  return received ? pdTRUE : pdFALSE;
}

}  // extern "C"
