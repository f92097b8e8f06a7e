// SPDX-License-Identifier: GPL-2.0
/*
 * The mailbox module: one device per real-time core (mailbox indices 0..3, cores 6..9) with
 * its channels in the shared mailbox area, the per-ISP slots and the load lock that the ISP
 * driver uses, the user-space device of the core, and the poller that acknowledges the cores'
 * doorbells and delivers what they send: at once when a core rings Linux's channel (the guest's
 * wait module tells us), and every poll_ms in any case.
 */
#include <linux/module.h>
#include <linux/slab.h>
#include <linux/workqueue.h>

#include "postbox_internal.h"
#include "soc/wait_dev.h"

static unsigned int num_rpus = MBOX_CORE_COUNT;
module_param(num_rpus, uint, 0444);
MODULE_PARM_DESC(num_rpus, "number of real-time core devices offered (at most 4)");

static unsigned int chanless_rpus;
module_param(chanless_rpus, uint, 0444);
MODULE_PARM_DESC(chanless_rpus, "bit mask of cores offered without TX and RX channels (tests)");

unsigned int postbox_reply_timeout_ms = 5000;
module_param_named(reply_timeout_ms, postbox_reply_timeout_ms, uint, 0644);
MODULE_PARM_DESC(reply_timeout_ms, "how long a command waits for its reply or for a free slot (default 5000)");

static bool init_firmware = true;
module_param(init_firmware, bool, 0444);
MODULE_PARM_DESC(init_firmware, "send each core the initialise-firmware command at load (default on)");

static unsigned int poll_ms = 2;
module_param(poll_ms, uint, 0444);
MODULE_PARM_DESC(poll_ms, "interval of the poller's own look at the doorbells and channels, besides the cores' rings (default 2, at least a tick)");

static struct postbox_core *cores;
static struct workqueue_struct *postbox_wq;
static struct delayed_work postbox_poll_work;

struct postbox_core *postbox_core_get(u32 rpu)
{
	return rpu < num_rpus ? &cores[rpu] : NULL;
}

struct ovra_rpu_dev *ovra_postbox_get_rpu_dev(u32 rpu)
{
	struct postbox_core *core = postbox_core_get(rpu);

	return core ? &core->dev : NULL;
}
EXPORT_SYMBOL_GPL(ovra_postbox_get_rpu_dev);

int ovra_postbox_attach_isp(struct ovra_rpu_dev *rpu_dev, struct ovra_postbox_client *client)
{
	int ret = 0;

	if (!rpu_dev || !client || client->isp_id >= OVRA_POSTBOX_ISP_SLOTS)
		return -EINVAL;
	spin_lock(&rpu_dev->slot_lock);
	if (rpu_dev->isp_slot[client->isp_id])
		ret = -EBUSY;
	else
		rpu_dev->isp_slot[client->isp_id] = client;
	spin_unlock(&rpu_dev->slot_lock);
	return ret;
}
EXPORT_SYMBOL_GPL(ovra_postbox_attach_isp);

void ovra_postbox_detach_isp(struct ovra_rpu_dev *rpu_dev, struct ovra_postbox_client *client)
{
	if (!rpu_dev || !client || client->isp_id >= OVRA_POSTBOX_ISP_SLOTS)
		return;
	spin_lock(&rpu_dev->slot_lock);
	if (rpu_dev->isp_slot[client->isp_id] == client)
		rpu_dev->isp_slot[client->isp_id] = NULL;
	spin_unlock(&rpu_dev->slot_lock);
}
EXPORT_SYMBOL_GPL(ovra_postbox_detach_isp);

static void postbox_poll_fn(struct work_struct *work)
{
	u32 i;

	for (i = 0; i < num_rpus; i++) {
		if (!cores[i].has_channels)
			continue;
		postbox_chan_poll(&cores[i]);
		postbox_watch(&cores[i]);
	}
	queue_delayed_work(postbox_wq, &postbox_poll_work, max(msecs_to_jiffies(poll_ms), 1UL));
}

/* Linux's doorbells that the cores ring (one for cores 6 and 7, one for 8 and 9), watched. */
static phys_addr_t watched_bells[2];

/* A core rang: the poller runs now. In the ringer's context, which may not sleep. */
static void postbox_bell_moved(void *unused)
{
	mod_delayed_work(postbox_wq, &postbox_poll_work, 0);
}

static void postbox_bells_unwatch(void)
{
	u32 i;

	for (i = 0; i < ARRAY_SIZE(watched_bells); i++) {
		if (watched_bells[i])
			soc_wait_unwatch(watched_bells[i]);
		watched_bells[i] = 0;
	}
}

/* Without a watch the poller still finds every ring at its next look. */
static void postbox_bells_watch(void)
{
	phys_addr_t bell;
	u32 i, n = 0;
	int ret;

	for (i = 0; i < num_rpus && n < ARRAY_SIZE(watched_bells); i++) {
		bell = cores[i].has_channels ? postbox_chan_bell(i) : 0;
		if (!bell || (n && watched_bells[n - 1] == bell))
			continue;
		ret = soc_wait_watch(bell, postbox_bell_moved, NULL);
		if (ret) {
			pr_info("core %u: doorbell at 0x%llx not watched (%d): found by the poller\n", i,
				(unsigned long long)bell, ret);
			continue;
		}
		watched_bells[n++] = bell;
	}
}

/*
 * The firmware serves nothing before its initialise command: each core gets one when the
 * module starts serving it. Off the module's own queue, which delivers the answers.
 */
static struct work_struct postbox_init_work;

static void postbox_init_fn(struct work_struct *work)
{
	u32 i;
	int ret;

	for (i = 0; i < num_rpus; i++) {
		if (!cores[i].has_channels)
			continue;
		ret = postbox_send_init(&cores[i]);
		if (ret)
			pr_info("core %u: initialise-firmware command answered %d\n", i, ret);
		else
			pr_info("core %u: firmware initialised\n", i);
	}
}

static int postbox_core_init(struct postbox_core *core, u32 rpu)
{
	core->dev.rpu = rpu;
	mutex_init(&core->dev.load_lock);
	spin_lock_init(&core->dev.slot_lock);
	mutex_init(&core->tx_lock);
	init_waitqueue_head(&core->tx_room);
	spin_lock_init(&core->rx_lock);
	INIT_LIST_HEAD(&core->pending);
	INIT_LIST_HEAD(&core->user_queue);
	init_waitqueue_head(&core->user_wait);
	core->watched = jiffies;
	if (rpu >= num_rpus || (chanless_rpus & BIT(rpu)))
		return 0;

	core->tx_msg = kvmalloc(sizeof(*core->tx_msg), GFP_KERNEL);
	core->rx_msg = kvmalloc(sizeof(*core->rx_msg), GFP_KERNEL);
	if (!core->tx_msg || !core->rx_msg)
		return -ENOMEM;
	postbox_chan_attach(core);
	core->dev.tx_chan = &core->tx;
	core->dev.rx_chan = &core->rx;
	core->has_channels = true;
	return postbox_cdev_register(core);
}

static void postbox_cores_free(void)
{
	u32 i;

	for (i = 0; i < MBOX_CORE_COUNT; i++) {
		postbox_cdev_unregister(&cores[i]);
		kvfree(cores[i].tx_msg);
		kvfree(cores[i].rx_msg);
	}
	kfree(cores);
	cores = NULL;
}

static int __init postbox_init(void)
{
	u32 i;
	int ret;

	if (num_rpus > MBOX_CORE_COUNT) {
		pr_err("num_rpus %u: at most %u cores\n", num_rpus, MBOX_CORE_COUNT);
		return -EINVAL;
	}
	cores = kcalloc(MBOX_CORE_COUNT, sizeof(*cores), GFP_KERNEL);
	if (!cores)
		return -ENOMEM;
	ret = postbox_chan_map();
	if (ret)
		goto free_cores;
	for (i = 0; i < MBOX_CORE_COUNT; i++) {
		ret = postbox_core_init(&cores[i], i);
		if (ret)
			goto unmap;
	}
	postbox_wq = alloc_ordered_workqueue("ovra_postbox", 0);
	if (!postbox_wq) {
		ret = -ENOMEM;
		goto unmap;
	}
	ret = postbox_testhooks_init();
	if (ret)
		goto destroy_wq;
	INIT_DELAYED_WORK(&postbox_poll_work, postbox_poll_fn);
	queue_delayed_work(postbox_wq, &postbox_poll_work, 0);
	postbox_bells_watch();
	INIT_WORK(&postbox_init_work, postbox_init_fn);
	if (init_firmware)
		schedule_work(&postbox_init_work);
	return 0;

destroy_wq:
	destroy_workqueue(postbox_wq);
unmap:
	postbox_cores_free();
	postbox_chan_unmap();
	return ret;
free_cores:
	kfree(cores);
	return ret;
}

static void __exit postbox_exit(void)
{
	postbox_testhooks_exit();
	/* Its waits need the poller. */
	flush_work(&postbox_init_work);
	postbox_bells_unwatch();
	cancel_delayed_work_sync(&postbox_poll_work);
	destroy_workqueue(postbox_wq);
	postbox_cores_free();
	postbox_chan_unmap();
}

module_init(postbox_init);
module_exit(postbox_exit);
MODULE_DESCRIPTION("Mailbox module: commands and answers between Linux and the real-time cores over the shared mailbox channels");
MODULE_LICENSE("GPL");
