/* Operating-system layer: the only way firmware modules reach the real-time kernel. Times are
 * in milliseconds (kernel ticks of 10 ms, truncated) unless a call says ticks; programming
 * errors (a null record, a kernel object never created) are fatal assertions. The kernel's
 * own headers stay inside the layer: its objects are opaque handles here. */
#ifndef TALVERN_OSLAYER_H
#define TALVERN_OSLAYER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result of the layer's calls. */
typedef int32_t OSLAYER_STATUS;
#define OSLAYER_OK ((OSLAYER_STATUS)0)
/* Invalid argument, a kernel object that cannot be created, a failed mutex take or give. */
#define OSLAYER_ERROR ((OSLAYER_STATUS)-1)
/* An untimed operation failed, a thread or interrupt handler cannot be set up, a write from
 * an interrupt handler failed. */
#define OSLAYER_OPERATION_FAILED ((OSLAYER_STATUS)-3)
/* Time-out, or a non-blocking attempt that would have blocked. */
#define OSLAYER_TIMEOUT ((OSLAYER_STATUS)-5)

/* Ticks per second of the kernel (a 10-ms tick). */
#define OSLAYER_TICKS_PER_SECOND 100u
#define OSLAYER_MS_PER_TICK 10u
/* A kernel task (a thread's, or one to notify); null when there is none. */
typedef void *osTaskHandle;
/* The flag an interrupt handler's kernel calls set when a task they woke should run next. */
typedef long osBaseType;
#define OSLAYER_FALSE ((osBaseType)0)
#define OSLAYER_TRUE ((osBaseType)1)
/* A time-out in ticks that never ends. */
#define OSLAYER_WAIT_FOREVER 0xFFFFFFFFu

/* Stack of a thread that asks for less than the kernel's minimum, in words. */
#define OSLAYER_DEFAULT_STACK_WORDS 20480u
#define OSLAYER_MIN_STACK_WORDS 200u
#define OSLAYER_THREAD_NAME_SIZE 20u

/* One two-state event (bit 0 of a kernel event group). */
typedef struct {
  void *handle;              /* the kernel's event group; null until created */
  uint32_t autoReset;        /* 1: a wait that returns with the event set clears it */
  uint32_t spare;
  uint32_t waitAll;          /* always 1 */
} osEvent;

/* A plain (non-recursive) kernel mutex with priority inheritance; null when not created. */
typedef struct {
  void *handle; /* the kernel's mutex */
} osMutex;

/* A queue of fixed-size items, copied in on write and out on read. */
typedef struct {
  void *handle;      /* the kernel's queue */
  uint32_t depth;    /* number of items */
  uint32_t itemSize; /* bytes */
} osQueue;

/* An inter-core lock: a lock word and its marker word in the memory the cores share, at
 * base and base + 4. The owner sets base, then calls osSpinLockInit. One record per lock
 * per core. */
typedef struct {
  volatile uint32_t *lockWord;   /* null until initialised */
  volatile uint32_t *markerWord; /* null until initialised */
  uint32_t base;                 /* address of the lock pair */
  uint32_t initialised;          /* 1 after a successful osSpinLockInit */
} osSpinLock;

typedef void (*osThreadFunc)(void *arg);

/* A firmware thread. The creator fills name, stackSize and priority, then calls
 * osThreadCreate. */
typedef struct {
  const char *name;    /* may be null */
  uint32_t stackSize;  /* words, as requested */
  uint32_t priority;   /* overwritten with 0: every firmware thread has the same */
  osTaskHandle handle; /* the kernel task; null after a failed create */
  char nameCopy[OSLAYER_THREAD_NAME_SIZE];
  osEvent exitEvent;   /* set once the entry function has returned */
  osThreadFunc entry;
  void *arg;
} osThread;

OSLAYER_STATUS osEventInit(osEvent *event, uint32_t autoReset, uint32_t initialState);
OSLAYER_STATUS osEventSignal(osEvent *event);
OSLAYER_STATUS osEventWait(osEvent *event);
OSLAYER_STATUS osEventTimedWait(osEvent *event, uint32_t ms);
OSLAYER_STATUS osEventDestroy(osEvent *event);

OSLAYER_STATUS osMutexInit(osMutex *mutex);
OSLAYER_STATUS osMutexLock(osMutex *mutex);
OSLAYER_STATUS osMutexUnlock(osMutex *mutex);
OSLAYER_STATUS osMutexDestroy(osMutex *mutex);

OSLAYER_STATUS osQueueInit(osQueue *queue, uint32_t depth, uint32_t itemSize);
/* 1 when no item waits, else 0. */
int32_t osQueueEmpty(osQueue *queue);
OSLAYER_STATUS osQueueRead(osQueue *queue, void *item);
OSLAYER_STATUS osQueueTryRead(osQueue *queue, void *item);
OSLAYER_STATUS osQueueTimedRead(osQueue *queue, void *item, uint32_t ms);
OSLAYER_STATUS osQueueWrite(osQueue *queue, const void *item);
OSLAYER_STATUS osQueueTryWrite(osQueue *queue, const void *item);
OSLAYER_STATUS osQueueTimedWrite(osQueue *queue, const void *item, uint32_t ms);
/* Interrupt context only. */
OSLAYER_STATUS osQueueWriteFromISR(osQueue *queue, const void *item, osBaseType *switchNeeded);
OSLAYER_STATUS osQueueDestroy(osQueue *queue);

OSLAYER_STATUS osThreadCreate(osThread *thread, osThreadFunc entry, void *arg);
/* Returns once the thread's entry function has returned. */
OSLAYER_STATUS osThreadWait(osThread *thread);
OSLAYER_STATUS osThreadClose(osThread *thread);

/* 0, or OSLAYER_ERROR when the record is already bound. */
OSLAYER_STATUS osSpinLockInit(osSpinLock *lock);
/* Spin until the lock is taken (between cores, not between threads of one core); 0, or
 * OSLAYER_ERROR for a record never initialised. */
OSLAYER_STATUS osSpinLockAcquire(osSpinLock *lock);
OSLAYER_STATUS osSpinLockRelease(osSpinLock *lock);

/* At least one tick. */
OSLAYER_STATUS osSleep(uint32_t ms);
uint64_t osGetTick(void);
uint64_t osGetFrequency(void);
void *osMalloc(uint32_t size);
OSLAYER_STATUS osFree(void *p);
/* Bytes the heap has free now. */
uint32_t osFreeHeapSize(void);
OSLAYER_STATUS osTimeStampUs(uint64_t *us);
/* A plain read-modify-write, not protected against interrupts or other tasks. */
uint32_t osAtomicDecrement(uint32_t *counter);
void osTaskYield(void);
/* Starts the kernel's scheduler: the threads run from here on. Does not return on the core
 * (on the host, once the scheduler is stopped). */
void osStartScheduler(void);

/* Waits for a notification at index 0; the time-out is in kernel ticks (OSLAYER_WAIT_FOREVER:
 * none). */
OSLAYER_STATUS osTaskNotifyWait(uint32_t clearOnEntry, uint32_t clearOnExit, uint32_t *value,
                                uint32_t ticks);
/* Interrupt context only; action is the kernel's notify action, 0 to 4. */
void osTaskNotifyFromISR(osTaskHandle *task, uint32_t value, uint32_t action, osBaseType *switchNeeded);
void osPortYieldFromISR(osBaseType *switchNeeded);
OSLAYER_STATUS osPortInstallInterruptHandler(uint16_t id, void (*handler)(void *), void *arg);
void osPortEnableInterrupt(uint32_t id);
void osPortDisableInterrupt(uint32_t id);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <atomic>

/* A lock between the threads of one core that needs no kernel object (a flag in static
 * state, usable before anything is created): taken for a scope by spinning with yields.
 * For short sections only; it never fails. */
class osYieldLockGuard {
 public:
  explicit osYieldLockGuard(std::atomic_flag &flag) : flag_(flag) {
    while (flag_.test_and_set(std::memory_order_acquire)) osTaskYield();
  }
  ~osYieldLockGuard() { flag_.clear(std::memory_order_release); }
  osYieldLockGuard(const osYieldLockGuard &) = delete;
  osYieldLockGuard &operator=(const osYieldLockGuard &) = delete;

 private:
  std::atomic_flag &flag_;
};

/* Holds a mutex for a scope. A mutex that cannot be taken is an error for the caller to
 * answer: ok() is false, what the mutex guards must not be touched, and nothing is given
 * back. A mutex taken is given back at the end of the scope, or earlier by unlock(). */
class osMutexGuard {
 public:
  explicit osMutexGuard(osMutex *mutex) : mutex_(mutex), taken_(osMutexLock(mutex) == OSLAYER_OK), held_(taken_) {}
  ~osMutexGuard() { (void)unlock(); }
  osMutexGuard(const osMutexGuard &) = delete;
  osMutexGuard &operator=(const osMutexGuard &) = delete;

  /* Whether the mutex was taken. */
  bool ok() const { return taken_; }
  /* Gives the mutex back now: the give's result; OSLAYER_OK when it is not held. */
  OSLAYER_STATUS unlock() {
    if (!held_) return OSLAYER_OK;
    held_ = false;
    return osMutexUnlock(mutex_);
  }

 private:
  osMutex *mutex_;
  bool taken_;
  bool held_;
};
#endif

/* The records' layout with the target's 32-bit pointers. */
#if UINTPTR_MAX == 0xffffffffu
#ifdef __cplusplus
static_assert(sizeof(osEvent) == 16 && sizeof(osMutex) == 4 && sizeof(osQueue) == 12, "oslayer records");
static_assert(sizeof(osThread) == 60, "osThread");
static_assert(sizeof(osSpinLock) == 16, "osSpinLock");
#else
_Static_assert(sizeof(osEvent) == 16 && sizeof(osMutex) == 4 && sizeof(osQueue) == 12, "oslayer records");
_Static_assert(sizeof(osThread) == 60, "osThread");
_Static_assert(sizeof(osSpinLock) == 16, "osSpinLock");
#endif
#endif

#endif
