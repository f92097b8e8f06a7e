// SPDX-License-Identifier: GPL-2.0
/*
 * soc_wait: sleeps and wakes on the words of the SoC memory's device state for the processes
 * of the guest that map it through /dev/mem (the firmware cores, the board program), and the
 * same wakes and a watch for modules. The host's memory file gives those processes futexes;
 * /dev/mem does not, and without this they would look at their doorbells every millisecond.
 * Loaded once at boot, before the cores start, and never unloaded while they run: a sleeper
 * holds the module.
 */
#include <linux/atomic.h>
#include <linux/fs.h>
#include <linux/hash.h>
#include <linux/io.h>
#include <linux/ioport.h>
#include <linux/miscdevice.h>
#include <linux/mm.h>
#include <linux/module.h>
#include <linux/spinlock.h>
#include <linux/uaccess.h>
#include <linux/wait.h>

#include "soc/device_state.h"
#include "soc/wait_dev.h"

#undef pr_fmt
#define pr_fmt(fmt) "soc_wait: " fmt

static unsigned long state_phys = SOC_DEVICE_STATE_PA;
module_param(state_phys, ulong, 0444);
MODULE_PARM_DESC(state_phys, "physical address of the device state (default: the SoC models')");

static unsigned long state_size = SOC_DEVICE_STATE_SIZE;
module_param(state_size, ulong, 0444);
MODULE_PARM_DESC(state_size, "bytes of device state (default: the SoC models')");

/* Sleepers share a queue by the word's hash; a wake bumps the queue's generation. */
#define BUCKET_BITS 6
struct bucket {
	wait_queue_head_t wq;
	atomic_t gen;
};
static struct bucket buckets[1 << BUCKET_BITS];

/* The modules watching a word: few (the mailbox module's two doorbells of Linux). */
#define WATCHES 8
struct watch {
	phys_addr_t phys;
	void (*moved)(void *ctx);
	void *ctx;
};
static struct watch watches[WATCHES];
static DEFINE_SPINLOCK(watch_lock);

static u8 __iomem *state;

static bool word_valid(u64 phys)
{
	return !(phys & 3) && phys >= state_phys && phys - state_phys <= state_size - sizeof(u32);
}

static struct bucket *bucket_of(u64 phys)
{
	return &buckets[hash_32((u32)((phys - state_phys) >> 2), BUCKET_BITS)];
}

static u32 word_read(u64 phys)
{
	return readl(state + (phys - state_phys));
}

void soc_wait_wake(phys_addr_t phys)
{
	struct bucket *b;
	unsigned int i;

	if (!word_valid(phys))
		return;
	b = bucket_of(phys);
	atomic_inc(&b->gen);
	/* Orders the bump before the look at the queue; the sleeper's look comes after it queued. */
	if (wq_has_sleeper(&b->wq))
		wake_up_all(&b->wq);
	spin_lock(&watch_lock);
	for (i = 0; i < WATCHES; i++)
		if (watches[i].moved && watches[i].phys == phys)
			watches[i].moved(watches[i].ctx);
	spin_unlock(&watch_lock);
}
EXPORT_SYMBOL_GPL(soc_wait_wake);

int soc_wait_watch(phys_addr_t phys, void (*moved)(void *ctx), void *ctx)
{
	struct watch *free = NULL;
	unsigned int i;
	int ret = 0;

	if (!word_valid(phys) || !moved)
		return -EINVAL;
	spin_lock(&watch_lock);
	for (i = 0; i < WATCHES; i++) {
		if (watches[i].moved && watches[i].phys == phys) {
			ret = -EBUSY;
			break;
		}
		if (!watches[i].moved && !free)
			free = &watches[i];
	}
	if (!ret && !free)
		ret = -ENOSPC;
	if (!ret) {
		free->phys = phys;
		free->ctx = ctx;
		free->moved = moved;
	}
	spin_unlock(&watch_lock);
	return ret;
}
EXPORT_SYMBOL_GPL(soc_wait_watch);

void soc_wait_unwatch(phys_addr_t phys)
{
	unsigned int i;

	/* Calls run under the lock: once it is ours, none is running. */
	spin_lock(&watch_lock);
	for (i = 0; i < WATCHES; i++)
		if (watches[i].moved && watches[i].phys == phys)
			watches[i].moved = NULL;
	spin_unlock(&watch_lock);
}
EXPORT_SYMBOL_GPL(soc_wait_unwatch);

static long soc_wait_sleep(const struct soc_wait_sleep *arg)
{
	struct bucket *b;
	long ret;
	int gen;

	if (arg->flags || !word_valid(arg->phys))
		return -EINVAL;
	b = bucket_of(arg->phys);
	gen = atomic_read(&b->gen);
	/* A wake whose bump this missed changed the word before it. */
	smp_mb();
#define WOKEN (word_read(arg->phys) != arg->seen || atomic_read(&b->gen) != gen)
	if (arg->timeout_ns < 0)
		ret = wait_event_interruptible(b->wq, WOKEN);
	else
		ret = wait_event_interruptible_hrtimeout(b->wq, WOKEN, ns_to_ktime(arg->timeout_ns));
#undef WOKEN
	if (ret == -ETIME)
		return -ETIMEDOUT;
	if (ret)
		return -EINTR;
	return 0;
}

static long soc_wait_ioctl(struct file *file, unsigned int cmd, unsigned long uarg)
{
	void __user *p = (void __user *)uarg;
	struct soc_wait_sleep arg;
	u64 phys;

	switch (cmd) {
	case SOC_WAIT_IOC_SLEEP:
		if (copy_from_user(&arg, p, sizeof(arg)))
			return -EFAULT;
		return soc_wait_sleep(&arg);
	case SOC_WAIT_IOC_WAKE:
		if (copy_from_user(&phys, p, sizeof(phys)))
			return -EFAULT;
		if (!word_valid(phys))
			return -EINVAL;
		soc_wait_wake(phys);
		return 0;
	}
	return -ENOTTY;
}

static const struct file_operations soc_wait_fops = {
	.owner = THIS_MODULE,
	.unlocked_ioctl = soc_wait_ioctl,
	.compat_ioctl = compat_ptr_ioctl,
	.llseek = noop_llseek,
};

static struct miscdevice soc_wait_misc = {
	.minor = MISC_DYNAMIC_MINOR,
	.name = "soc_wait",
	.fops = &soc_wait_fops,
	.mode = 0600,
};

static int __init soc_wait_init(void)
{
	unsigned int i;
	int ret;

	if (state_size < sizeof(u32) || state_phys + state_size < state_phys) {
		pr_err("device state of 0x%lx bytes at 0x%lx\n", state_size, state_phys);
		return -EINVAL;
	}
	/* Mapping RAM the kernel hands out would corrupt it: the state must be kept from it. */
	if (region_intersects(state_phys, state_size, IORESOURCE_SYSTEM_RAM, IORES_DESC_NONE) !=
	    REGION_DISJOINT) {
		pr_err("device state at 0x%lx (0x%lx bytes) is system RAM; reserve it at boot (memmap=)\n",
		       state_phys, state_size);
		return -EINVAL;
	}
	/*
	 * Uncached, as the processes map it through /dev/mem: a cached mapping first would make
	 * their uncached ones conflict with it. Not claimed: /dev/mem refuses ranges held busy.
	 */
	state = ioremap(state_phys, state_size);
	if (!state) {
		pr_err("cannot map the device state at 0x%lx\n", state_phys);
		return -ENOMEM;
	}
	for (i = 0; i < ARRAY_SIZE(buckets); i++) {
		init_waitqueue_head(&buckets[i].wq);
		atomic_set(&buckets[i].gen, 0);
	}
	ret = misc_register(&soc_wait_misc);
	if (ret)
		iounmap(state);
	return ret;
}

static void __exit soc_wait_exit(void)
{
	misc_deregister(&soc_wait_misc);
	iounmap(state);
}

module_init(soc_wait_init);
module_exit(soc_wait_exit);
MODULE_DESCRIPTION("Sleeps and wakes on the SoC model's device-state words for /dev/mem users");
MODULE_LICENSE("GPL");
