// SPDX-License-Identifier: GPL-2.0
/*
 * The user-space mailbox of each core: "/dev/mailbox_dev_<n>". A write sends one command or
 * answer packet (Payload_packet) to core n; a read returns one packet the core sent to the
 * opener (response_user_packet): a reply to the opener's own commands or a command of the
 * firmware. One opener at a time, since the firmware's commands must be served exactly once;
 * replies meant for an earlier opener are discarded.
 */
#include <linux/fs.h>
#include <linux/mm.h>
#include <linux/overflow.h>
#include <linux/poll.h>
#include <linux/slab.h>
#include <linux/uaccess.h>

#include "ovra_postbox_dev.h"
#include "postbox_internal.h"

/* The packet fields in front of payload_data. */
struct postbox_user_head {
	u32 type;
	u32 cmd_id;
	u32 cookie;
	u32 payload_size;
	u32 reserved;
	response_field resp_field;
};
static_assert(sizeof(struct postbox_user_head) == offsetof(Payload_packet, payload_data));

/* What a read returns in front of the packet. */
struct postbox_read_head {
	u32 cmdid;
	u32 pad;
	u64 data;
};
#define POSTBOX_READ_HEAD offsetof(response_user_packet, payload_pkt)
static_assert(sizeof(struct postbox_read_head) == POSTBOX_READ_HEAD);

struct postbox_entry {
	struct list_head node;
	u32 size;	/* bytes of msg: the message header and the packet up to its payload */
	u8 msg[];	/* an MboxPostMsg, cut after its payload */
};

static const MboxPostMsg *entry_msg(const struct postbox_entry *e)
{
	return (const MboxPostMsg *)e->msg;
}

void postbox_cdev_deliver(struct postbox_core *core, const MboxPostMsg *msg, bool reply, u32 gen)
{
	u32 size = MBOX_TRANSFER_SIZE(msg->packet.payload_size);
	struct postbox_entry *e = kvmalloc(struct_size(e, msg, size), GFP_KERNEL);
	const char *why = NULL;

	if (!e) {
		why = "no memory";
		goto drop;
	}
	e->size = size;
	memcpy(e->msg, msg, size);
	spin_lock(&core->rx_lock);
	if (!core->user_open)
		why = "no reader";
	else if (reply && gen != core->user_gen)
		why = "late reply";
	else if (core->user_queued >= POSTBOX_USER_QUEUE)
		why = "the reader's queue is full";
	if (!why) {
		list_add_tail(&e->node, &core->user_queue);
		core->user_queued++;
	}
	spin_unlock(&core->rx_lock);
	if (!why) {
		wake_up_interruptible(&core->user_wait);
		return;
	}
	kvfree(e);
drop:
	/* With no opener the firmware's news (a frame to display, say) is for no one: routine. */
	if (!strcmp(why, "no reader"))
		pr_info_ratelimited("core %u: message %u (command %u, cookie %u) discarded: %s\n",
				    core->dev.rpu, msg->msg_id,
				    msg->packet.resp_field.processed_cmdid, msg->packet.cookie, why);
	else
		pr_warn_ratelimited("core %u: message %u (command %u, cookie %u) discarded: %s\n",
				    core->dev.rpu, msg->msg_id,
				    msg->packet.resp_field.processed_cmdid, msg->packet.cookie, why);
}

void postbox_cdev_hang_up(struct postbox_core *core)
{
	wake_up_interruptible(&core->user_wait);
}

/* The core's process ended: the opener reads the end of the file and its writes fail. */
static bool postbox_user_hung_up(struct postbox_core *core)
{
	return READ_ONCE(core->gone);
}

static bool postbox_user_pending(struct postbox_core *core)
{
	bool pending;

	spin_lock(&core->rx_lock);
	pending = core->user_queued > 0;
	spin_unlock(&core->rx_lock);
	return pending;
}

static struct postbox_entry *postbox_user_take(struct postbox_core *core)
{
	struct postbox_entry *e;

	spin_lock(&core->rx_lock);
	e = list_first_entry_or_null(&core->user_queue, struct postbox_entry, node);
	if (e) {
		list_del(&e->node);
		core->user_queued--;
	}
	spin_unlock(&core->rx_lock);
	return e;
}

static void postbox_user_flush(struct postbox_core *core)
{
	struct postbox_entry *e;

	while ((e = postbox_user_take(core)))
		kvfree(e);
}

static int postbox_open(struct inode *inode, struct file *file)
{
	struct postbox_core *core = container_of(file->private_data, struct postbox_core, misc);
	bool busy;

	spin_lock(&core->rx_lock);
	busy = core->user_open;
	if (!busy) {
		core->user_open = true;
		core->user_gen++;
	}
	spin_unlock(&core->rx_lock);
	if (busy)
		return -EBUSY;
	file->private_data = core;
	stream_open(inode, file);
	return 0;
}

static int postbox_release(struct inode *inode, struct file *file)
{
	struct postbox_core *core = file->private_data;

	spin_lock(&core->rx_lock);
	core->user_open = false;
	spin_unlock(&core->rx_lock);
	postbox_user_flush(core);
	return 0;
}

static int postbox_copy_out(char __user *buf, const struct postbox_entry *e)
{
	const MboxPostMsg *msg = entry_msg(e);
	u32 packet = e->size - MBOX_MSG_HEADER_SIZE;
	struct postbox_read_head head = { .cmdid = msg->msg_id };

	if (copy_to_user(buf, &head, POSTBOX_READ_HEAD) ||
	    copy_to_user(buf + POSTBOX_READ_HEAD, &msg->packet, packet) ||
	    clear_user(buf + POSTBOX_READ_HEAD + packet,
		       sizeof(response_user_packet) - POSTBOX_READ_HEAD - packet))
		return -EFAULT;
	return 0;
}

static ssize_t postbox_read(struct file *file, char __user *buf, size_t count, loff_t *ppos)
{
	struct postbox_core *core = file->private_data;
	struct postbox_entry *e;
	int ret;

	if (count < sizeof(response_user_packet))
		return -EINVAL;
	while (!(e = postbox_user_take(core))) {
		if (postbox_user_hung_up(core))
			return 0;
		if (file->f_flags & O_NONBLOCK)
			return -EAGAIN;
		ret = wait_event_interruptible(core->user_wait,
					       postbox_user_pending(core) || postbox_user_hung_up(core));
		if (ret)
			return ret;
	}
	ret = postbox_copy_out(buf, e);
	if (ret) {
		/* Kept for the next read. */
		spin_lock(&core->rx_lock);
		list_add(&e->node, &core->user_queue);
		core->user_queued++;
		spin_unlock(&core->rx_lock);
		return ret;
	}
	kvfree(e);
	return sizeof(response_user_packet);
}

static ssize_t postbox_write(struct file *file, const char __user *buf, size_t count,
			     loff_t *ppos)
{
	struct postbox_core *core = file->private_data;
	struct postbox_user_head head;
	MboxPostMsg *msg;
	int ret;

	if (count < sizeof(head) || count > sizeof(Payload_packet))
		return -EINVAL;
	if (copy_from_user(&head, buf, sizeof(head)))
		return -EFAULT;
	if ((head.type != CMD && head.type != RESP) || head.payload_size > MBOX_MAX_PAYLOAD ||
	    head.payload_size > count - sizeof(head)) {
		pr_err_ratelimited("core %u: packet of %zu bytes with type %u, payload_size %u refused\n",
				   core->dev.rpu, count, head.type, head.payload_size);
		return -EINVAL;
	}

	if (postbox_user_hung_up(core))
		return -EPIPE;
	if (mutex_lock_killable(&core->tx_lock))
		return -EINTR;
	msg = core->tx_msg;
	memset(msg, 0, MBOX_MSG_HEADER_SIZE + MBOX_PACKET_HEADER_SIZE);
	msg->reserved[0] = POSTBOX_TAG_USER;
	msg->reserved[1] = READ_ONCE(core->user_gen);
	msg->msg_id = head.cmd_id;
	msg->length = head.payload_size + MBOX_MSG_HEADER_SIZE;
	msg->packet.type = head.type;
	msg->packet.cookie = head.cookie;
	msg->packet.payload_size = head.payload_size;
	msg->packet.reserved[0] = head.reserved;
	msg->packet.resp_field = head.resp_field;
	if (copy_from_user(msg->packet.payload, buf + sizeof(head), head.payload_size))
		ret = -EFAULT;
	else
		ret = postbox_chan_put(core, file->f_flags & O_NONBLOCK);
	mutex_unlock(&core->tx_lock);
	return ret ? ret : count;
}

static __poll_t postbox_poll(struct file *file, poll_table *wait)
{
	struct postbox_core *core = file->private_data;
	__poll_t mask = 0;

	poll_wait(file, &core->user_wait, wait);
	poll_wait(file, &core->tx_room, wait);
	if (postbox_user_pending(core))
		mask |= EPOLLIN | EPOLLRDNORM;
	else if (postbox_user_hung_up(core))
		mask |= EPOLLHUP;
	if (postbox_chan_tx_ready(core))
		mask |= EPOLLOUT | EPOLLWRNORM;
	return mask;
}

static const struct file_operations postbox_fops = {
	.owner = THIS_MODULE,
	.open = postbox_open,
	.release = postbox_release,
	.read = postbox_read,
	.write = postbox_write,
	.poll = postbox_poll,
	.llseek = no_llseek,
};

int postbox_cdev_register(struct postbox_core *core)
{
	int ret;

	snprintf(core->name, sizeof(core->name), "%s_%u", OVRA_POSTBOX_DEV_NAME, core->dev.rpu);
	core->misc.minor = MISC_DYNAMIC_MINOR;
	core->misc.name = core->name;
	core->misc.fops = &postbox_fops;
	/* Any command reaches the firmware this way, register writes included. */
	core->misc.mode = 0600;
	ret = misc_register(&core->misc);
	if (ret) {
		pr_err("cannot register /dev/%s: %d\n", core->name, ret);
		return ret;
	}
	core->misc_registered = true;
	return 0;
}

void postbox_cdev_unregister(struct postbox_core *core)
{
	if (core->misc_registered)
		misc_deregister(&core->misc);
	core->misc_registered = false;
}
