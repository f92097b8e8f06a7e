/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Inside the mailbox module: the core devices, their channel ends in the shared mailbox area,
 * the doorbell, the kernel clients' requests in flight and the user-space device of each core.
 */
#ifndef POSTBOX_INTERNAL_H
#define POSTBOX_INTERNAL_H

#include <linux/list.h>
#include <linux/miscdevice.h>
#include <linux/mutex.h>
#include <linux/spinlock.h>
#include <linux/wait.h>

#include "mbox_fifo.h"
#include "ovra_postbox.h"

#undef pr_fmt
#define pr_fmt(fmt) "ovra_postbox: " fmt

/*
 * The header words of a message that the firmware carries back unchanged in its reply say who
 * is waiting for it: reserved[0] the kind of sender, reserved[1] its request number (kernel
 * clients) or the generation of the device's opener (user space).
 */
#define POSTBOX_TAG_KERNEL 0x4b52564fu	/* "OVRK" */
#define POSTBOX_TAG_USER   0x5552564fu	/* "OVRU" */

/* Answers and firmware commands kept for the opener of a device before it reads them. */
#define POSTBOX_USER_QUEUE 64

struct ovra_postbox_chan {
	u32 number;		/* channel 0..7 of the mailbox area */
	MboxFifo fifo;
};

struct postbox_core {
	struct ovra_rpu_dev dev;	/* what the clients see */
	bool has_channels;
	struct ovra_postbox_chan tx;	/* Linux to the core */
	struct ovra_postbox_chan rx;	/* the core to Linux */

	/* Only one writer at a time on the TX channel: kernel clients and the device's opener. */
	struct mutex tx_lock;
	MboxPostMsg *tx_msg;		/* staging slot, under tx_lock */
	wait_queue_head_t tx_room;	/* writers waiting for the core to free a slot */

	MboxPostMsg *rx_msg;		/* the poller's receive buffer */
	bool rx_broken;			/* its indices were out of range at the last look */

	/* Guards pending and the user fields below. */
	spinlock_t rx_lock;
	struct list_head pending;	/* kernel requests waiting for their reply */

	bool user_open;
	u32 user_gen;			/* changes with every open, so stale replies are told apart */
	struct list_head user_queue;
	u32 user_queued;
	wait_queue_head_t user_wait;

	/*
	 * The core does not answer: the process serving it ended. Commands then fail at once with
	 * -EHOSTDOWN, and the device's opener is hung up on, until a process serves it again. (A
	 * core whose process runs but is slow, or stopped, still gets each command: its reply may
	 * come, and whoever plays the firmware reads what is sent.)
	 */
	bool silent;
	bool gone;			/* its process ended (the opener gets a hang-up) */
	u32 server;			/* the process last seen serving the core */
	unsigned long watched;		/* jiffies of the last look at that process */

	char name[24];
	struct miscdevice misc;
	bool misc_registered;
};

/* A kernel client's command waiting for its reply. */
struct postbox_request {
	struct list_head node;		/* on the core's pending list until a reply is taken */
	u32 seq;
	u32 cookie;
	u32 cmd_id;
	payload_template *packet;	/* the client's packet: the data reply lands here */
	u32 room;			/* payload bytes the packet holds */
	bool data;
	int result;
	struct completion done;
};

extern unsigned int postbox_reply_timeout_ms;

struct postbox_core *postbox_core_get(u32 rpu);

/* Channels (postbox_chan.c) */
int postbox_chan_map(void);
void postbox_chan_unmap(void);
void postbox_chan_attach(struct postbox_core *core);
/*
 * Puts core->tx_msg (filled by the caller, tx_lock held) into the TX channel and rings the
 * core's doorbell. Waits for a free slot unless nonblock; 0, -EAGAIN, -ETIMEDOUT, -EINTR or
 * -EIO for a channel whose indices are out of range.
 */
int postbox_chan_put(struct postbox_core *core, bool nonblock);
/* TX has a free slot, or is broken so that waiting is pointless. */
bool postbox_chan_tx_ready(struct postbox_core *core);
/* The doorbell of Linux's channel that core `rpu` rings, 0 without the IPI state. */
phys_addr_t postbox_chan_bell(u32 rpu);
/* Acknowledges the core's doorbell toward Linux and delivers every message it has sent. */
void postbox_chan_poll(struct postbox_core *core);
/* The process that serves core `rpu` as the IPI state names it, 0 for none. */
u32 postbox_chan_server(u32 rpu);

/* Liveness (postbox_send.c) */
/* A look at the core's process: its end makes the core silent and fails what waits for it. */
void postbox_watch(struct postbox_core *core);

/* Kernel clients (postbox_send.c) */
/* Sends the initialise-firmware command and waits for its answer: its result or an errno. */
int postbox_send_init(struct postbox_core *core);
/* Hands a reply tagged for a kernel request to its waiter, or discards it when none waits. */
void postbox_send_reply(struct postbox_core *core, const MboxPostMsg *msg);

/* User-space devices (postbox_cdev.c) */
int postbox_cdev_register(struct postbox_core *core);
void postbox_cdev_unregister(struct postbox_core *core);
/* Queues a message for the device's opener: replies tagged with gen, and firmware commands. */
void postbox_cdev_deliver(struct postbox_core *core, const MboxPostMsg *msg, bool reply, u32 gen);
/* Wakes the opener, whose reads and polls then see the core's hang-up. */
void postbox_cdev_hang_up(struct postbox_core *core);

#ifdef OVRA_POSTBOX_TEST_HOOKS
int postbox_testhooks_init(void);
void postbox_testhooks_exit(void);
#else
static inline int postbox_testhooks_init(void) { return 0; }
static inline void postbox_testhooks_exit(void) {}
#endif

#endif
