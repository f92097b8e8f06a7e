/* SPDX-License-Identifier: GPL-2.0 */
/*
 * The mailbox module's character devices as user space uses them: "/dev/mailbox_dev_<n>" for
 * the core of mailbox index n. A write carries one Payload_packet to the core (the whole
 * packet is written, only payload_size bytes of payload_data travel); a read returns one
 * response_user_packet: cmdid MB_CMD_RES_SUCCESS or MB_CMD_GET_SUCCESS for the reply to a
 * command written through the same open file, any other value for a command of the firmware.
 * Blocking and non-blocking reads and writes and poll() are supported; one opener at a time.
 *
 * Errors: a write of fewer bytes than the packet's head, more than a Payload_packet, a type
 * other than CMD or RESP or a payload_size beyond 16400 bytes or the written length is
 * EINVAL; a channel whose indices are out of range is EIO; a channel that stays full is
 * ETIMEDOUT (EAGAIN without blocking). A read into fewer than sizeof(response_user_packet)
 * bytes is EINVAL. A second open is EBUSY.
 */
#ifndef OVRA_POSTBOX_DEV_H
#define OVRA_POSTBOX_DEV_H

#include "mbox_msg.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OVRA_POSTBOX_DEV_NAME "mailbox_dev"

/* A packet written to the device: the firmware's payload_template with cmd_id after type. */
typedef struct payload_user_template {
	uint32_t type;		/* Payload_type */
	uint32_t cmd_id;	/* MBCmdId_E */
	uint32_t cookie;
	uint32_t payload_size;
	uint32_t reserved;
	response_field resp_field;
	uint8_t payload_data[MBOX_MAX_PAYLOAD];
} Payload_packet;

/* A packet read from the device. */
typedef struct response_user_packet_t {
	uint32_t cmdid;		/* the message id of what the core sent */
	uint32_t pad;
	uint64_t data CAMDEV_ALIGN8;	/* always 0 */
	payload_template payload_pkt;
} response_user_packet;

CAMDEV_STATIC_ASSERT(sizeof(Payload_packet) == 16428, "size of Payload_packet");
CAMDEV_STATIC_ASSERT(offsetof(Payload_packet, resp_field) == 20, "offset of Payload_packet.resp_field");
CAMDEV_STATIC_ASSERT(offsetof(Payload_packet, payload_data) == 28, "offset of Payload_packet.payload_data");
CAMDEV_STATIC_ASSERT(sizeof(response_user_packet) == 16440, "size of response_user_packet");
CAMDEV_STATIC_ASSERT(offsetof(response_user_packet, data) == 8, "offset of response_user_packet.data");
CAMDEV_STATIC_ASSERT(offsetof(response_user_packet, payload_pkt) == 16,
		     "offset of response_user_packet.payload_pkt");

#ifdef __cplusplus
}
#endif

#endif
