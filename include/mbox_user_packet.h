/*
 * The packets of the mailbox module's user-space devices ("/dev/mailbox_dev_<n>"): what a
 * process writes (the firmware's payload_template with cmd_id after type) and what it reads
 * (the message id of what the core sent, then the packet). The module, its host bridge and the
 * user-space mailbox library share them byte for byte.
 */
#ifndef MBOX_USER_PACKET_H
#define MBOX_USER_PACKET_H

#include "mbox_msg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A packet written to the device. */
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

/* The host bridge's word to an opener it turns away because another application holds the
 * node: one packet read with cmdid MBOX_NODE_HELD and the holder's process id (0 when not
 * known) in payload word 0, then the hang-up. */
#define MBOX_NODE_HELD 0x484C4400u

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
