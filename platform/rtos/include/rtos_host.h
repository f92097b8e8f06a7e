/* Host-only services of the kernel stand-in, for device models, the host process entry and
 * tests. Firmware never includes this header. */
#ifndef RTOS_HOST_H
#define RTOS_HOST_H

#include "FreeRTOS.h"
#include "task.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Process exit status of a halted core (a failed assertion). */
#define RTOS_HOST_HALT_STATUS 70
/* Stack of the tasks the helpers below create, in words, as the firmware's own threads. */
#define RTOS_HOST_TASK_STACK_WORDS 20480

typedef void (*RtosHostTaskFn)(void *arg);

/* Host microseconds per 10-ms kernel tick: TALVERN_TICK_US, default 10000. */
uint32_t rtos_host_tick_us(void);

/* Delivers an interrupt identifier to the interrupt thread, which runs the port's dispatch
 * vApplicationIRQHandler(id) in interrupt context and then honours ulPortYieldRequired.
 * Returns at once; interrupts raised before the scheduler starts wait for it. */
void rtos_host_raise_interrupt(uint32_t id);
/* Queues fn(arg) to run on the interrupt thread, in interrupt context, and returns at once:
 * the interrupt controller model's IRQ entry. What is queued before the scheduler starts
 * waits for it. */
void rtos_host_post_isr(RtosHostTaskFn fn, void *arg);
/* The interrupt thread also watches a 32-bit word that other processes change (a doorbell in
 * shared memory, woken by a futex wake on it): whenever the word moves from the value it had
 * when watched or last seen, moved(ctx) runs on the interrupt thread in interrupt context, so a
 * ring from another process reaches the interrupt entry with no thread in between. One word at
 * a time: 0, -EBUSY while another is watched, -EINVAL for a null word or function. */
int rtos_host_watch_word(uint32_t *word, RtosHostTaskFn moved, void *ctx);
/* Stops watching the word; once it returns, moved is neither running nor called again. */
void rtos_host_unwatch_word(uint32_t *word);

/* The kernel's threads (the tasks, the interrupt thread, the tick and the idle thread) all run
 * on one host CPU, as a core's on its one processor, so that a hand-over between them is a
 * switch on that CPU rather than a wake-up across CPUs, when TALVERN_CORE_CPU asks for it: a
 * CPU number, or "start" for the CPU the caller runs on. Off by default: a CPU the host gives
 * to other work as well cannot be left, which on a loaded machine costs a core its frame rate.
 * Before the scheduler starts; model threads keep the CPUs they have. The CPU, or -1 (and
 * nothing changed) without the setting or with any other value, a CPU the process may not
 * use, a process that may use only one CPU anyway, or a running scheduler. */
int rtos_host_share_one_cpu(void);

/* 1 in interrupt context (the interrupt thread, the tick), else 0. */
int rtos_host_in_interrupt(void);

/* Stops the scheduler cleanly: every task ends and vTaskStartScheduler returns. Safe from a
 * signal handler; SIGTERM and SIGINT do the same while the scheduler runs. A task ends when
 * it is blocked in the kernel or at its next kernel call (as after vTaskDelete), so a task
 * that waits outside the kernel holds the stop until it returns there. */
void rtos_host_stop_scheduler(void);

/* Halts the core: flushes the output and ends the process with RTOS_HOST_HALT_STATUS. */
void rtos_host_halt(void) __attribute__((noreturn));

/* Heap fault injection: after `after` more successful allocations, the next `count` fail
 * (through the malloc-failed hook, as a real exhaustion). count 0 switches it off. */
void rtos_host_heap_fail(uint32_t after, uint32_t count);

/* Tests: the next time `task` is woken, its thread takes `us` host microseconds to get back
 * into the kernel, as when a busy host keeps it off the processor. */
void rtos_host_hold_wake(TaskHandle_t task, uint32_t us);

/* How the calling task's last blocking-capable kernel call went: whether it blocked and how
 * many kernel ticks passed from its entry to its return. */
typedef struct {
  uint32_t blocked;
  TickType_t ticks;
} RtosHostWait;
RtosHostWait rtos_host_last_wait(void);

/* Items of item_size bytes that say how much of them is in use: a 32-bit count at
 * count_offset of the bytes that follow the first fixed_bytes. Queues of that item size copy
 * fixed_bytes plus that count (at most the whole item) in and out; the rest of the receiver's
 * buffer is left as it was. For records that carry a large payload area they mostly leave
 * unused. One layout per item size (a later call replaces it), four sizes at most. 0, or -1
 * when the count does not lie inside the fixed part, the fixed part not inside the item, or
 * four other sizes have layouts. */
int rtos_host_queue_used_length(uint32_t item_size, uint32_t count_offset, uint32_t fixed_bytes);

/* The stack depth in words a task was created with. */
uint32_t rtos_host_task_stack_words(TaskHandle_t task);

/* Runs fn(arg) in a new kernel task of the given priority and returns once fn returned
 * (starting the scheduler on a host thread first if nobody has). For tests and host tools
 * whose own thread is not a kernel task. */
void rtos_host_run_as_task(RtosHostTaskFn fn, void *arg, UBaseType_t priority);
/* Runs fn(arg) on the interrupt thread, in interrupt context, and returns once it returned. */
void rtos_host_run_as_isr(RtosHostTaskFn fn, void *arg);

#ifdef __cplusplus
}

/* The same for any callable (a lambda with captures). */
template <class F>
void rtosRunAsTask(F f, UBaseType_t priority = 0) {
  rtos_host_run_as_task([](void *p) { (*static_cast<F *>(p))(); }, &f, priority);
}
template <class F>
void rtosRunAsIsr(F f) {
  rtos_host_run_as_isr([](void *p) { (*static_cast<F *>(p))(); }, &f);
}
#endif

#endif
