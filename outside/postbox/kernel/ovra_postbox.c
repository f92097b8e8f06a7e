// SPDX-License-Identifier: GPL-2.0
/*
 * Stand-in for the mailbox kernel module: it offers the module's interface (core devices with
 * their channels, per-ISP slots and load lock) so that the ISP driver loads and probes, and
 * answers every command "not available". Carrying commands over the SoC memory channels to the
 * firmware processes replaces the two send calls.
 */
#include <linux/module.h>
#include <linux/slab.h>

#include "ovra_postbox.h"
#include "result_codes.h"

/* Mailbox indices 0..3 belong to the firmware cores 6..9. */
#define POSTBOX_MAX_RPUS 4

static unsigned int num_rpus = POSTBOX_MAX_RPUS;
module_param(num_rpus, uint, 0444);
MODULE_PARM_DESC(num_rpus, "number of real-time core devices offered (at most 4)");

static unsigned int chanless_rpus;
module_param(chanless_rpus, uint, 0444);
MODULE_PARM_DESC(chanless_rpus, "bit mask of cores offered without TX and RX channels (tests)");

struct ovra_postbox_chan {
	u32 rpu;
	bool tx;
};

struct postbox_core {
	struct ovra_rpu_dev dev;
	struct ovra_postbox_chan tx;
	struct ovra_postbox_chan rx;
};

static struct postbox_core *cores;

struct ovra_rpu_dev *ovra_postbox_get_rpu_dev(u32 rpu)
{
	if (rpu >= num_rpus)
		return NULL;
	return &cores[rpu].dev;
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

int zorv_send_mbox_acked_cmd(struct ovra_postbox_client *client, u32 cmd_id, void *packet,
			     u32 len, u8 rpu, u32 payload_class)
{
	return RET_NOT_AVAILABLE;
}
EXPORT_SYMBOL_GPL(zorv_send_mbox_acked_cmd);

int zorv_send_mbox_data_cmd(struct ovra_postbox_client *client, u32 cmd_id, void *packet,
			    u32 len, u8 rpu, u32 payload_class)
{
	return RET_NOT_AVAILABLE;
}
EXPORT_SYMBOL_GPL(zorv_send_mbox_data_cmd);

static int __init postbox_init(void)
{
	u32 i;

	if (num_rpus > POSTBOX_MAX_RPUS)
		return -EINVAL;
	cores = kcalloc(POSTBOX_MAX_RPUS, sizeof(*cores), GFP_KERNEL);
	if (!cores)
		return -ENOMEM;
	for (i = 0; i < POSTBOX_MAX_RPUS; i++) {
		struct postbox_core *core = &cores[i];

		core->dev.rpu = i;
		core->tx = (struct ovra_postbox_chan){ .rpu = i, .tx = true };
		core->rx = (struct ovra_postbox_chan){ .rpu = i, .tx = false };
		if (!(chanless_rpus & BIT(i))) {
			core->dev.tx_chan = &core->tx;
			core->dev.rx_chan = &core->rx;
		}
		mutex_init(&core->dev.load_lock);
		spin_lock_init(&core->dev.slot_lock);
	}
	return 0;
}

static void __exit postbox_exit(void)
{
	kfree(cores);
}

module_init(postbox_init);
module_exit(postbox_exit);
MODULE_DESCRIPTION("Mailbox module stand-in: core devices and ISP slots, no firmware carriage");
MODULE_LICENSE("GPL");
