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

#include "mbox_user_packet.h"

#define OVRA_POSTBOX_DEV_NAME "mailbox_dev"

#endif
