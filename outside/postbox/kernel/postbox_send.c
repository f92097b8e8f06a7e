// SPDX-License-Identifier: GPL-2.0
/*
 * Commands of the kernel clients: each one is sent with a request number in the message
 * header, which the firmware's reply carries back, and waits for the reply that names it and
 * answers its cookie and command. A reply that comes after its request gave up finds no
 * request and is discarded, so it never lands in a later command's packet.
 */
#include <linux/atomic.h>
#include <linux/completion.h>
#include <linux/export.h>
#include <linux/jiffies.h>
#include <linux/minmax.h>
#include <linux/pid.h>
#include <linux/pid_namespace.h>
#include <linux/sched.h>
#include <linux/slab.h>
#include <linux/string.h>

#include "postbox_internal.h"

static atomic_t postbox_seq = ATOMIC_INIT(0);

/* How often the poller looks whether the core's process still runs. */
#define POSTBOX_WATCH_MS 50

static void postbox_silence(struct postbox_core *core, const char *why)
{
	if (!xchg(&core->silent, true))
		pr_warn("core %u does not answer: %s\n", core->dev.rpu, why);
}

static bool postbox_running(u32 nr)
{
	struct task_struct *task;
	bool running;

	if (!nr)
		return false;
	rcu_read_lock();
	task = pid_task(find_pid_ns(nr, &init_pid_ns), PIDTYPE_PID);
	running = task && !(READ_ONCE(task->flags) & PF_EXITING) && !READ_ONCE(task->exit_state);
	rcu_read_unlock();
	return running;
}

/* The kernel requests waiting for the core end at once. */
static void postbox_fail_pending(struct postbox_core *core)
{
	struct postbox_request *req, *next;
	LIST_HEAD(failed);

	spin_lock(&core->rx_lock);
	list_splice_init(&core->pending, &failed);
	spin_unlock(&core->rx_lock);
	list_for_each_entry_safe(req, next, &failed, node) {
		list_del_init(&req->node);
		req->result = -EHOSTDOWN;
		complete(&req->done);
	}
}

void postbox_watch(struct postbox_core *core)
{
	u32 server;

	if (time_before(jiffies, core->watched + msecs_to_jiffies(POSTBOX_WATCH_MS)))
		return;
	core->watched = jiffies;
	server = postbox_chan_server(core->dev.rpu);
	if (postbox_running(server)) {
		if (server != core->server && core->gone) {
			pr_info("core %u is served again (process %u)\n", core->dev.rpu, server);
			WRITE_ONCE(core->gone, false);
			WRITE_ONCE(core->silent, false);
		}
		core->server = server;
		return;
	}
	/* Not up yet, or told already. */
	if (!core->server || core->gone)
		return;
	WRITE_ONCE(core->gone, true);
	postbox_silence(core, "its process ended");
	postbox_fail_pending(core);
	postbox_cdev_hang_up(core);
}

static bool postbox_holds_slot(struct postbox_core *core, struct ovra_postbox_client *client)
{
	bool holds;

	if (client->isp_id >= OVRA_POSTBOX_ISP_SLOTS)
		return false;
	spin_lock(&core->dev.slot_lock);
	holds = core->dev.isp_slot[client->isp_id] == client;
	spin_unlock(&core->dev.slot_lock);
	return holds;
}

static void postbox_withdraw(struct postbox_core *core, struct postbox_request *req)
{
	spin_lock(&core->rx_lock);
	list_del_init(&req->node);
	spin_unlock(&core->rx_lock);
}

/* Sends the packet to the core and waits for its reply; the caller has checked the packet. */
static int postbox_request_run(struct postbox_core *core, u32 cmd_id, payload_template *pkt, u32 len,
			       bool data)
{
	unsigned int timeout_ms = READ_ONCE(postbox_reply_timeout_ms);
	struct postbox_request req;
	MboxPostMsg *msg;
	bool taken;
	long left;
	int ret;

	req.seq = atomic_inc_return(&postbox_seq);
	req.cookie = pkt->cookie;
	req.cmd_id = cmd_id;
	req.packet = pkt;
	req.room = len - MBOX_PACKET_HEADER_SIZE;
	req.data = data;
	req.result = 0;
	init_completion(&req.done);

	if (READ_ONCE(core->silent))
		return -EHOSTDOWN;
	if (mutex_lock_killable(&core->tx_lock))
		return -EINTR;
	msg = core->tx_msg;
	memset(msg, 0, MBOX_MSG_HEADER_SIZE);
	msg->reserved[0] = POSTBOX_TAG_KERNEL;
	msg->reserved[1] = req.seq;
	msg->msg_id = cmd_id;
	msg->length = pkt->payload_size + MBOX_MSG_HEADER_SIZE;
	memcpy(&msg->packet, pkt, MBOX_PACKET_HEADER_SIZE + pkt->payload_size);
	msg->packet.type = CMD;
	/* Waiting before it is sent: the reply may come at once. */
	spin_lock(&core->rx_lock);
	list_add_tail(&req.node, &core->pending);
	spin_unlock(&core->rx_lock);
	ret = postbox_chan_put(core, false);
	mutex_unlock(&core->tx_lock);
	if (ret) {
		postbox_withdraw(core, &req);
		return ret;
	}

	left = wait_for_completion_killable_timeout(&req.done, msecs_to_jiffies(timeout_ms));
	if (left > 0)
		return req.result;
	spin_lock(&core->rx_lock);
	/* Off the list: the poller has taken the reply and is finishing it. */
	taken = list_empty(&req.node);
	list_del_init(&req.node);
	spin_unlock(&core->rx_lock);
	if (taken) {
		wait_for_completion(&req.done);
		return req.result;
	}
	if (left < 0)
		return -EINTR;
	pr_warn("core %u: no reply to command %u (cookie %u) within %u ms\n", core->dev.rpu, cmd_id,
		req.cookie, timeout_ms);
	return -ETIMEDOUT;
}

static int postbox_send(struct ovra_postbox_client *client, u32 cmd_id, void *packet, u32 len,
			u8 rpu, u32 payload_class, bool data)
{
	struct postbox_core *core = postbox_core_get(rpu);
	payload_template *pkt = packet;

	if (!client || !pkt || payload_class != OVRA_POSTBOX_PAYLOAD_CMD)
		return -EINVAL;
	if (len < MBOX_PACKET_HEADER_SIZE || len > sizeof(*pkt)) {
		pr_err("command %u: packet length %u outside %u..%zu\n", cmd_id, len,
		       MBOX_PACKET_HEADER_SIZE, sizeof(*pkt));
		return -EINVAL;
	}
	if (pkt->payload_size > len - MBOX_PACKET_HEADER_SIZE) {
		pr_err("command %u: payload_size %u does not fit the packet length %u\n", cmd_id,
		       pkt->payload_size, len);
		return -EINVAL;
	}
	if (!core || !core->has_channels)
		return -ENODEV;
	if (!postbox_holds_slot(core, client)) {
		pr_err("command %u: ISP %u is not registered with core %u\n", cmd_id,
		       client->isp_id, rpu);
		return -EPERM;
	}
	return postbox_request_run(core, cmd_id, pkt, len, data);
}

int postbox_send_init(struct postbox_core *core)
{
	payload_template *init;	/* its payload: the instance word, 0 */
	int ret;

	if (!core->has_channels)
		return -ENODEV;
	init = kzalloc(sizeof(*init), GFP_KERNEL);
	if (!init)
		return -ENOMEM;
	init->payload_size = 4;
	ret = postbox_request_run(core, APU_2_RPU_MB_CMB_INIT_FIRMWARE, init,
				  MBOX_PACKET_HEADER_SIZE + 4, false);
	kfree(init);
	return ret;
}

void postbox_send_reply(struct postbox_core *core, const MboxPostMsg *msg)
{
	const payload_template *reply = &msg->packet;
	struct postbox_request *req = NULL, *it;

	spin_lock(&core->rx_lock);
	list_for_each_entry(it, &core->pending, node) {
		if (it->seq == msg->reserved[1]) {
			req = it;
			break;
		}
	}
	if (req && (reply->type != RESP || reply->cookie != req->cookie ||
		    reply->resp_field.processed_cmdid != req->cmd_id)) {
		spin_unlock(&core->rx_lock);
		pr_err_ratelimited("core %u: reply (type %u, command %u, cookie %u) does not answer command %u (cookie %u): discarded\n",
				   core->dev.rpu, reply->type, reply->resp_field.processed_cmdid,
				   reply->cookie, req->cmd_id, req->cookie);
		return;
	}
	if (req)
		list_del_init(&req->node);
	spin_unlock(&core->rx_lock);
	if (!req) {
		pr_warn_ratelimited("core %u: late reply to command %u (cookie %u) discarded\n",
				    core->dev.rpu, reply->resp_field.processed_cmdid, reply->cookie);
		return;
	}
	if (req->data) {
		req->packet->resp_field = reply->resp_field;
		memcpy(req->packet->payload, reply->payload, min(reply->payload_size, req->room));
	}
	/* Firmware results are small positive codes; a word that reads negative is no errno. */
	req->result = min_t(u32, reply->resp_field.error_subcode_t, INT_MAX);
	complete(&req->done);
}

int zorv_send_mbox_acked_cmd(struct ovra_postbox_client *client, u32 cmd_id, void *packet,
			     u32 len, u8 rpu, u32 payload_class)
{
	return postbox_send(client, cmd_id, packet, len, rpu, payload_class, false);
}
EXPORT_SYMBOL_GPL(zorv_send_mbox_acked_cmd);

int zorv_send_mbox_data_cmd(struct ovra_postbox_client *client, u32 cmd_id, void *packet,
			    u32 len, u8 rpu, u32 payload_class)
{
	return postbox_send(client, cmd_id, packet, len, rpu, payload_class, true);
}
EXPORT_SYMBOL_GPL(zorv_send_mbox_data_cmd);
