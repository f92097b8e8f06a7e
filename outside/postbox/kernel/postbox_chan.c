// SPDX-License-Identifier: GPL-2.0
/*
 * The channel ends in the shared mailbox area and the doorbell beside it.
 *
 * Core n (mailbox index n, the real-time core 6 + n) sends on channel 2n and receives on
 * channel 2n + 1; Linux owns the write index of the one and the read index of the other. The
 * area lies in memory the firmware writes at any time, so the shared FIFO routines check every
 * index and length they read from it.
 *
 * The doorbell is the inter-processor interrupt block as the SoC model keeps it for all of its
 * users in shared memory (soc/ipi_state.h): a trigger sets the sender's bit in the target
 * channel's status word and bumps the target's doorbell word; the target acknowledges by
 * clearing the bit and bumping the sender's acknowledgement bell. There is no interrupt line
 * into this kernel: the guest's wait module (soc/wait_dev.h) carries the wakes instead, both
 * ways. A core's ring of Linux's channel wakes the poller, our ring and acknowledgement wake
 * the core's waiters. The poller also looks at both the doorbell and the channel indices
 * every poll_ms, so a message written without a trigger is delivered as well.
 */
#include <linux/io.h>
#include <linux/ioport.h>
#include <linux/moduleparam.h>
#include <linux/sched/signal.h>

#include "postbox_internal.h"
#include "soc/device_state.h"
#include "soc/ipi_state.h"
#include "soc/wait_dev.h"

static unsigned long mbox_phys = 0x1E0A8000;
module_param(mbox_phys, ulong, 0444);
MODULE_PARM_DESC(mbox_phys, "physical address of the mailbox area (default 0x1E0A8000)");

/* In the SoC memory the device state of the models follows the cores' shared area. */
static unsigned long ipi_phys = SOC_DEVICE_STATE_PA + SOC_DEVICE_STATE_IPI;
module_param(ipi_phys, ulong, 0444);
MODULE_PARM_DESC(ipi_phys, "physical address of the IPI block's shared state, 0 for none (default: the SoC models')");

/*
 * Channels are named by bit: the cores 6 to 9 are bits 12 to 15; Linux serves cores 6 and 7
 * on bit 7 (mask 0x80) and cores 8 and 9 on bit 9 (mask 0x200).
 */
static void *mbox_area;
static struct soc_ipi_state *ipi;

static unsigned int ipi_core_channel(u32 rpu)
{
	return 12 + rpu;
}

static unsigned int ipi_linux_channel(u32 rpu)
{
	return rpu < 2 ? 7 : 9;
}

/* The physical address of a word of the IPI state, as the wait module names it. */
static phys_addr_t ipi_word(const u32 *word)
{
	return ipi_phys + ((const u8 *)word - (const u8 *)ipi);
}

static void *postbox_map(unsigned long phys, size_t size, const char *what)
{
	void *p;

	/* Mapping RAM the kernel hands out would corrupt it: the area must be kept from it. */
	if (region_intersects(phys, size, IORESOURCE_SYSTEM_RAM, IORES_DESC_NONE) !=
	    REGION_DISJOINT) {
		pr_err("%s at 0x%lx (0x%zx bytes) is system RAM; reserve it at boot (memmap=)\n",
		       what, phys, size);
		return NULL;
	}
	/*
	 * Not claimed with request_mem_region: the firmware processes and tools map the same
	 * memory through /dev/mem, which refuses ranges a driver holds busy.
	 */
	p = memremap(phys, size, MEMREMAP_WB);
	if (!p)
		pr_err("cannot map %s at 0x%lx (0x%zx bytes)\n", what, phys, size);
	return p;
}

int postbox_chan_map(void)
{
	mbox_area = postbox_map(mbox_phys, MBOX_CHANNELS_SIZE, "mailbox area");
	if (!mbox_area)
		return -ENOMEM;
	if (!ipi_phys)
		return 0;
	ipi = postbox_map(ipi_phys, sizeof(*ipi), "IPI state");
	if (!ipi) {
		memunmap(mbox_area);
		mbox_area = NULL;
		return -ENOMEM;
	}
	return 0;
}

void postbox_chan_unmap(void)
{
	if (ipi)
		memunmap(ipi);
	if (mbox_area)
		memunmap(mbox_area);
	ipi = NULL;
	mbox_area = NULL;
}

static void postbox_chan_init(struct ovra_postbox_chan *chan, u32 number)
{
	chan->number = number;
	chan->fifo = mbox_fifo_channel((u8 *)mbox_area, number);
}

static u32 index_load(u32 *word)
{
	return __atomic_load_n(word, __ATOMIC_ACQUIRE);
}

static void index_store(u32 *word, u32 value)
{
	__atomic_store_n(word, value, __ATOMIC_RELEASE);
}

void postbox_chan_attach(struct postbox_core *core)
{
	u32 rpu = core->dev.rpu;
	fifo_control *tx, *rx;
	u32 peer;

	postbox_chan_init(&core->tx, MBOX_RECV_CHANNEL(rpu));
	postbox_chan_init(&core->rx, MBOX_SEND_CHANNEL(rpu));
	tx = core->tx.fifo.ctrl;
	rx = core->rx.fifo.ctrl;
	/*
	 * Both channels start empty as this end sees them: what was left in them belongs to no
	 * one waiting now. Each end writes only its own index; a peer index out of range (the
	 * firmware not yet up) leaves ours at 0, where the firmware starts too.
	 */
	peer = index_load(&tx->read_index);
	index_store(&tx->write_index, peer < MBOX_ITEM_TOTAL ? peer : 0);
	peer = index_load(&rx->write_index);
	index_store(&rx->read_index, peer < MBOX_ITEM_TOTAL ? peer : 0);
}

/* Triggers the core's channel on behalf of Linux's. */
static void postbox_ring(u32 rpu)
{
	unsigned int target = ipi_core_channel(rpu);

	if (!ipi)
		return;
	__atomic_fetch_or(&ipi->status[target], BIT(ipi_linux_channel(rpu)), __ATOMIC_SEQ_CST);
	__atomic_fetch_add(&ipi->doorbell[target], 1, __ATOMIC_SEQ_CST);
	soc_wait_wake(ipi_word(&ipi->doorbell[target]));
}

/*
 * Acknowledges the core's trigger toward Linux. Its sender may be waiting for that: its
 * acknowledgement bell is rung, and woken when somebody sleeps on it. Nobody serves Linux's
 * channel but us, and the core's own channel has not changed: no doorbell moves.
 */
static void postbox_ack(u32 rpu)
{
	unsigned int own = ipi_linux_channel(rpu), source = ipi_core_channel(rpu);
	u32 bit = BIT(source);

	if (!ipi || !(__atomic_load_n(&ipi->status[own], __ATOMIC_SEQ_CST) & bit))
		return;
	__atomic_fetch_and(&ipi->status[own], ~bit, __ATOMIC_SEQ_CST);
	__atomic_fetch_add(&ipi->ackbell[source], 1, __ATOMIC_SEQ_CST);
	if (__atomic_load_n(&ipi->ackwaiters[source], __ATOMIC_SEQ_CST))
		soc_wait_wake(ipi_word(&ipi->ackbell[source]));
}

u32 postbox_chan_server(u32 rpu)
{
	return ipi ? __atomic_load_n(&ipi->server[ipi_core_channel(rpu)], __ATOMIC_SEQ_CST) : 0;
}

phys_addr_t postbox_chan_bell(u32 rpu)
{
	return ipi ? ipi_word(&ipi->doorbell[ipi_linux_channel(rpu)]) : 0;
}

bool postbox_chan_tx_ready(struct postbox_core *core)
{
	int count = mbox_fifo_count(&core->tx.fifo);

	return count < 0 || count < (int)MBOX_ITEM_TOTAL - 1;
}

static void postbox_report_indices(struct postbox_core *core, const struct ovra_postbox_chan *chan)
{
	pr_err_ratelimited("core %u: channel %u has read index %u, write index %u (%u slots)\n",
			   core->dev.rpu, chan->number, index_load(&chan->fifo.ctrl->read_index),
			   index_load(&chan->fifo.ctrl->write_index), MBOX_ITEM_TOTAL);
}

int postbox_chan_put(struct postbox_core *core, bool nonblock)
{
	long left = msecs_to_jiffies(READ_ONCE(postbox_reply_timeout_ms));
	MboxFifoStatus status;

	lockdep_assert_held(&core->tx_lock);
	for (;;) {
		status = mbox_fifo_put(&core->tx.fifo, core->tx_msg);
		if (status == MBOX_FIFO_OK) {
			postbox_ring(core->dev.rpu);
			return 0;
		}
		if (status != MBOX_FIFO_FULL) {
			postbox_report_indices(core, &core->tx);
			pr_err_ratelimited("core %u: command %u not sent\n", core->dev.rpu,
					   core->tx_msg->msg_id);
			return -EIO;
		}
		if (nonblock)
			return -EAGAIN;
		left = wait_event_killable_timeout(core->tx_room, postbox_chan_tx_ready(core), left);
		if (left < 0)
			return -EINTR;
		if (left == 0) {
			pr_warn_ratelimited("core %u: channel %u stayed full, command %u not sent\n",
					    core->dev.rpu, core->tx.number, core->tx_msg->msg_id);
			return -ETIMEDOUT;
		}
	}
}

static void postbox_route(struct postbox_core *core, const MboxPostMsg *msg)
{
	const payload_template *pkt = &msg->packet;

	if (pkt->type != CMD && pkt->type != RESP) {
		pr_err_ratelimited("core %u: message %u has packet type %u: dropped\n",
				   core->dev.rpu, msg->msg_id, pkt->type);
		return;
	}
	if (msg->msg_id != MB_CMD_RES_SUCCESS && msg->msg_id != MB_CMD_GET_SUCCESS) {
		/* A command of the firmware: the user-space mailbox serves those. */
		postbox_cdev_deliver(core, msg, false, 0);
		return;
	}
	switch (msg->reserved[0]) {
	case POSTBOX_TAG_KERNEL:
		postbox_send_reply(core, msg);
		return;
	case POSTBOX_TAG_USER:
		postbox_cdev_deliver(core, msg, true, msg->reserved[1]);
		return;
	}
	pr_warn_ratelimited("core %u: reply to command %u (cookie %u) names no sender: discarded\n",
			    core->dev.rpu, pkt->resp_field.processed_cmdid, pkt->cookie);
}

void postbox_chan_poll(struct postbox_core *core)
{
	unsigned int budget = MBOX_ITEM_TOTAL;	/* one channel's worth, then the next core */
	MboxFifoStatus status = MBOX_FIFO_EMPTY;
	u32 claimed;

	postbox_ack(core->dev.rpu);
	while (budget--) {
		status = mbox_fifo_get(&core->rx.fifo, core->rx_msg, &claimed);
		if (status == MBOX_FIFO_OK)
			postbox_route(core, core->rx_msg);
		else if (status == MBOX_FIFO_DROPPED)
			pr_err_ratelimited("core %u: message in channel %u claims %u payload bytes (at most %u): dropped\n",
					   core->dev.rpu, core->rx.number, claimed, MBOX_MAX_PAYLOAD);
		else
			break;
	}
	if (status == MBOX_FIFO_BAD_INDEX) {
		/* Reported once; the channel is read again when its indices are back in range. */
		if (!core->rx_broken) {
			postbox_report_indices(core, &core->rx);
			pr_err("core %u: channel %u not read until its indices are mended\n",
			       core->dev.rpu, core->rx.number);
		}
		core->rx_broken = true;
	} else if (core->rx_broken) {
		pr_info("core %u: channel %u read again\n", core->dev.rpu, core->rx.number);
		core->rx_broken = false;
	}
	if (wq_has_sleeper(&core->tx_room) && postbox_chan_tx_ready(core))
		wake_up(&core->tx_room);
}
