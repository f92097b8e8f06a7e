/* Waits on the words of the SoC memory's device state inside the guest: what a futex is on the
 * host's memory file, for the processes that map the state through /dev/mem, which takes no
 * futex. The guest kernel's module soc_wait offers it as the device SOC_WAIT_DEVICE, and to
 * other modules (the mailbox module, which rings and acknowledges the cores' channels) as the
 * calls below. A word is named by its physical address.
 *
 * SOC_WAIT_IOC_SLEEP sleeps while the word still reads `seen`, until a wake of that word (or
 * of one sharing its wait queue: callers look again), the time-out or a signal: 0, -ETIMEDOUT,
 * -EINTR, or -EINVAL for an address that is not an aligned word of the state or flags not 0.
 * SOC_WAIT_IOC_WAKE wakes every sleeper of the word and tells the module watching it: 0 or
 * -EINVAL. The waker changes the word before it wakes, as with a futex. */
#ifndef SOC_WAIT_DEV_H
#define SOC_WAIT_DEV_H

#include <linux/ioctl.h>
#include <linux/types.h>

#define SOC_WAIT_DEVICE "/dev/soc_wait"

struct soc_wait_sleep {
  __u64 phys;       /* the word: 4-byte aligned, inside the device state */
  __u32 seen;       /* sleeps while the word reads this */
  __u32 flags;      /* 0 */
  __s64 timeout_ns; /* negative: no limit */
};

#define SOC_WAIT_IOC_SLEEP _IOW('S', 1, struct soc_wait_sleep)
#define SOC_WAIT_IOC_WAKE _IOW('S', 2, __u64)

#ifdef __KERNEL__
/* The same wake from the kernel: after the caller changed the word. */
void soc_wait_wake(phys_addr_t phys);
/* Calls moved(ctx) in the waker's context, which may not sleep, at every wake of the word: a
 * module's interrupt line. One watcher a word; -EINVAL, -EBUSY, -ENOSPC. */
int soc_wait_watch(phys_addr_t phys, void (*moved)(void *ctx), void *ctx);
/* Ends the watch; once it returns, moved is neither running nor called again. */
void soc_wait_unwatch(phys_addr_t phys);
#endif

#endif
