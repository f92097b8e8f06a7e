/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Interface of the mailbox kernel module ovra_postbox: it carries commands from Linux to the
 * real-time core that serves an ISP and brings the answers back. The ISP driver finds the core's
 * device, registers itself in the core's per-ISP slot and sends its commands through it. Calls
 * sleep; they come from process context.
 */
#ifndef OVRA_POSTBOX_H
#define OVRA_POSTBOX_H

#include <linux/completion.h>
#include <linux/kfifo.h>
#include <linux/mutex.h>
#include <linux/spinlock.h>
#include <linux/types.h>

/* Six hardware ISPs on the SoC, up to four camera ports on each. */
#define OVRA_POSTBOX_ISP_SLOTS   6
#define OVRA_POSTBOX_MAX_PORTS   4
/* Answers in flight per port: one completion each, and FIFOs of as many 8-byte entries. */
#define OVRA_POSTBOX_RESP_SLOTS  128

/* The last argument of both send calls: the command's payload class. */
#define OVRA_POSTBOX_PAYLOAD_CMD 4

struct ovra_postbox_chan;

/*
 * Resources a client lends the module for delivering answers to one port. The client
 * initialises them before it registers and never touches them again. This module hands each
 * answer to the call that waits for it and leaves them unused.
 */
struct ovra_postbox_port {
	struct completion resp[OVRA_POSTBOX_RESP_SLOTS];
	struct completion ack_done;
	struct mutex ack_fifo_lock;
	DECLARE_KFIFO_PTR(ack_fifo, u64);
	struct completion data_done;
	struct mutex data_fifo_lock;
	DECLARE_KFIFO_PTR(data_fifo, u64);
};

/* One ISP driver instance as the module sees it. */
struct ovra_postbox_client {
	void *owner;			/* the ISP driver's device context */
	u32 isp_id;
	u32 num_ports;
	struct ovra_postbox_port port[OVRA_POSTBOX_MAX_PORTS];
};

/* The device of one real-time core. */
struct ovra_rpu_dev {
	u32 rpu;
	struct ovra_postbox_chan *tx_chan;	/* Linux to firmware */
	struct ovra_postbox_chan *rx_chan;	/* firmware to Linux */
	/* Held around calibration and tuning loads: the ISPs of one core share its calibration area. */
	struct mutex load_lock;
	spinlock_t slot_lock;
	struct ovra_postbox_client *isp_slot[OVRA_POSTBOX_ISP_SLOTS];
};

/* The device of core `rpu`, or NULL when the module knows no such core. */
struct ovra_rpu_dev *ovra_postbox_get_rpu_dev(u32 rpu);

/*
 * Registers `client` in the slot of its ISP: 0, -EINVAL for an ISP id outside the slots,
 * -EBUSY when another client holds the slot.
 */
int ovra_postbox_attach_isp(struct ovra_rpu_dev *rpu_dev, struct ovra_postbox_client *client);
/* Withdraws `client` from its slot (nothing when it does not hold it). */
void ovra_postbox_detach_isp(struct ovra_rpu_dev *rpu_dev, struct ovra_postbox_client *client);

/*
 * Send the payload_template `packet` (`len` bytes: its 24-byte head and at least payload_size
 * bytes of payload, at most 16424) as command `cmd_id` to core `rpu` and wait for the reply
 * that answers its cookie and command. `client` must hold its ISP's slot in that core;
 * `payload_class` is OVRA_POSTBOX_PAYLOAD_CMD. Both return the firmware's result (0 success,
 * a positive failure code) or a negative errno when the command was not answered: -EINVAL
 * bad arguments, -EPERM a client without its slot, -ENODEV a core without channels, -EIO a
 * damaged channel, -ETIMEDOUT no free slot or no reply within the module's time-out, -EINTR.
 * The data form also leaves the reply's result words and payload in `packet`, at the offsets
 * of the request and within its length. The packet is never touched after the call returns:
 * a late reply is discarded.
 */
int zorv_send_mbox_acked_cmd(struct ovra_postbox_client *client, u32 cmd_id, void *packet,
			     u32 len, u8 rpu, u32 payload_class);
int zorv_send_mbox_data_cmd(struct ovra_postbox_client *client, u32 cmd_id, void *packet,
			    u32 len, u8 rpu, u32 payload_class);

#endif
