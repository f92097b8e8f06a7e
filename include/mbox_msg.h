/*
 * Mailbox messages between the firmware cores and Linux: the command identifiers, the packet,
 * the shared-memory slot and the control block at the head of each channel. The firmware,
 * the kernel driver and the user-space library share these records byte for byte; every
 * field is a little-endian 32-bit word (the packet's data aside), so the 32-bit cores and the
 * 64-bit Linux side lay them out alike. The checks at the end pin the layout in every build.
 *
 * The shared area holds eight one-way channels back to back. Mailbox index n (core 6 + n)
 * sends on channel 2n and receives on channel 2n + 1; Linux is processor number 4. A channel
 * is a fifo_control block followed by MBOX_ITEM_TOTAL slots of one MboxPostMsg each; it is
 * empty when write_index equals read_index and full when the next write index would meet
 * read_index, so at most MBOX_ITEM_TOTAL - 1 messages wait in it.
 */
#ifndef MBOX_MSG_H
#define MBOX_MSG_H

#include "cam_device_types.h"
#include "mbox_cmd_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The identifiers of commands, replies and firmware-originated commands. DUMMY_MB_CMD holds
 * the enumeration at 32 bits. */
typedef enum CAMDEV_ENUM32 MBCmdId_E {
#define MB_CMD_ENUMERATOR_(name, value) name = (value),
    MB_CMD_LIST(MB_CMD_ENUMERATOR_)
#undef MB_CMD_ENUMERATOR_
    DUMMY_MB_CMD = 0xDEADFEED
} MBCmdId_E;

/* Values of payload_template.type. */
typedef enum CAMDEV_ENUM32 Payload_type {
    CMD = 0,  /* a command */
    RESP = 1  /* a reply */
} Payload_type;

#define MBOX_MAX_PAYLOAD 16400u      /* bytes of payload_template.payload */
#define MBOX_MSG_HEADER_SIZE 24u     /* MboxPostMsg header in front of the packet */
#define MBOX_PACKET_HEADER_SIZE 24u  /* payload_template fields in front of the payload */
/* Bytes that move for one message: both headers and the meaningful part of the payload. */
#define MBOX_TRANSFER_OVERHEAD (MBOX_MSG_HEADER_SIZE + MBOX_PACKET_HEADER_SIZE)
#define MBOX_TRANSFER_SIZE(payloadSize) ((payloadSize) + MBOX_TRANSFER_OVERHEAD)

/* The result words of a reply. */
typedef struct response_field {
    uint32_t processed_cmdid; /* the command identifier the reply answers */
    uint32_t error_subcode_t; /* the command's RESULT */
} response_field;

/* One packet. Word 0 of the payload is the camera instance identifier (0 to 95). */
typedef struct payload_template {
    uint32_t type;         /* Payload_type; a word from the peer, checked before use */
    uint32_t cookie;       /* chosen by a command's sender, carried back in its reply */
    uint32_t payload_size; /* meaningful bytes of payload, at most MBOX_MAX_PAYLOAD */
    uint32_t reserved[1];
    response_field resp_field;
    uint8_t payload[MBOX_MAX_PAYLOAD];
} payload_template;

/* One slot of a channel: the message header, then the packet. */
typedef struct MboxPostMsg {
    uint32_t flag;        /* firmware-originated command: 1 for 360 to 389 and 391 to 393 */
    uint32_t reserved[3];
    uint32_t msg_id;      /* MBCmdId_E: a command's identifier, or 0 / 1 for a reply */
    uint32_t length;      /* payload_size + MBOX_MSG_HEADER_SIZE */
    payload_template packet;
} MboxPostMsg;

/* The control block at the head of each channel. The sender alone writes write_index, the
 * receiver alone read_index. */
typedef struct fifo_control {
    uint32_t buffer;      /* firmware address of slot 0 */
    uint32_t reserved[3];
    uint32_t item_size;   /* MBOX_ITEM_SIZE */
    uint32_t item_total;  /* MBOX_ITEM_TOTAL */
    uint32_t buffer_size; /* item_size * item_total */
    uint32_t zero;
    uint32_t read_index;  /* next slot the receiver reads */
    uint32_t write_index; /* next slot the sender writes */
} fifo_control;

#define MBOX_ITEM_SIZE 16448u
#define MBOX_ITEM_TOTAL 30u
#define MBOX_FIFO_CONTROL_SIZE 40u
#define MBOX_CHANNEL_ALIGN 8u
#define MBOX_CHANNEL_SIZE (MBOX_FIFO_CONTROL_SIZE + MBOX_ITEM_TOTAL * MBOX_ITEM_SIZE)
#define MBOX_CHANNEL_COUNT 8u
#define MBOX_CHANNELS_SIZE (MBOX_CHANNEL_COUNT * MBOX_CHANNEL_SIZE)

#define MBOX_CORE_COUNT 4u        /* mailbox indices 0 to 3: cores 6 to 9 */
#define MBOX_FIRST_CORE 6u
#define MBOX_LINUX_PROCESSOR 4u   /* processor number of Linux on the application cores */
#define MBOX_INSTANCE_COUNT 96u   /* camera instances 0 to 95 */

/* Channels of mailbox index n, and the offset of a channel from the start of the area. */
#define MBOX_SEND_CHANNEL(n) (2u * (n))
#define MBOX_RECV_CHANNEL(n) (2u * (n) + 1u)
#define MBOX_CHANNEL_OFFSET(channel) ((channel) * MBOX_CHANNEL_SIZE)

/* Where the instance word lies in the payload. */
#define MBOX_INSTANCE_WORD_OFFSET 0u

/* Payload bytes at offset, copied (any alignment will do): 0, or -1 with nothing copied when
 * they do not lie within the payload buffer. Whether the sender's payload_size covers them
 * is the caller's check. */
static inline int mbox_payload_get(const payload_template *p, uint32_t offset, void *out, uint32_t size)
{
    if (offset > MBOX_MAX_PAYLOAD || size > MBOX_MAX_PAYLOAD - offset)
        return -1;
    if (size != 0)
        __builtin_memcpy(out, p->payload + offset, size);
    return 0;
}

static inline int mbox_payload_set(payload_template *p, uint32_t offset, const void *in, uint32_t size)
{
    if (offset > MBOX_MAX_PAYLOAD || size > MBOX_MAX_PAYLOAD - offset)
        return -1;
    if (size != 0)
        __builtin_memcpy(p->payload + offset, in, size);
    return 0;
}

/* The camera instance a message is for: payload word 0, whether or not payload_size covers
 * it (the routing checks that first). */
static inline uint32_t mbox_instance_of(const payload_template *p)
{
    uint32_t instance;
    __builtin_memcpy(&instance, p->payload + MBOX_INSTANCE_WORD_OFFSET, sizeof instance);
    return instance;
}

/* Layout: the same in every build that includes this header. */
#define MBOX_CHECK_SIZE_(type, size) CAMDEV_STATIC_ASSERT(sizeof(type) == (size), "size of " #type)
#define MBOX_CHECK_OFFSET_(type, member, off) \
    CAMDEV_STATIC_ASSERT(offsetof(type, member) == (off), "offset of " #type "." #member)
MBOX_CHECK_SIZE_(MBCmdId_E, 4);
MBOX_CHECK_SIZE_(Payload_type, 4);
MBOX_CHECK_SIZE_(response_field, 8);
MBOX_CHECK_SIZE_(payload_template, 16424);
MBOX_CHECK_OFFSET_(payload_template, cookie, 4);
MBOX_CHECK_OFFSET_(payload_template, payload_size, 8);
MBOX_CHECK_OFFSET_(payload_template, resp_field, 16);
MBOX_CHECK_OFFSET_(payload_template, resp_field.error_subcode_t, 20);
MBOX_CHECK_OFFSET_(payload_template, payload, MBOX_PACKET_HEADER_SIZE);
MBOX_CHECK_SIZE_(MboxPostMsg, MBOX_ITEM_SIZE);
MBOX_CHECK_OFFSET_(MboxPostMsg, msg_id, 16);
MBOX_CHECK_OFFSET_(MboxPostMsg, length, 20);
MBOX_CHECK_OFFSET_(MboxPostMsg, packet, MBOX_MSG_HEADER_SIZE);
MBOX_CHECK_SIZE_(fifo_control, MBOX_FIFO_CONTROL_SIZE);
MBOX_CHECK_OFFSET_(fifo_control, item_size, 16);
MBOX_CHECK_OFFSET_(fifo_control, zero, 28);
MBOX_CHECK_OFFSET_(fifo_control, read_index, 32);
MBOX_CHECK_OFFSET_(fifo_control, write_index, 36);
CAMDEV_STATIC_ASSERT(MBOX_TRANSFER_SIZE(MBOX_MAX_PAYLOAD) == MBOX_ITEM_SIZE, "a full payload fills a slot");
CAMDEV_STATIC_ASSERT(MBOX_CHANNEL_SIZE == 493480u, "channel size");
CAMDEV_STATIC_ASSERT(MBOX_CHANNEL_OFFSET(7u) == 0x34B598u, "offset of the last channel");
CAMDEV_STATIC_ASSERT(MBOX_CHANNELS_SIZE == 3947840u, "channels of the area");
CAMDEV_STATIC_ASSERT(APU_2_RPU_MB_CMB_INIT_FIRMWARE == 346 && RPU_2_APU_CMD_DISPLAY_BUFFER == 394 &&
                         APU_2_RPU_MB_CMD_SWITCH_TO_LLP == 400,
                     "command identifiers");
#undef MBOX_CHECK_SIZE_
#undef MBOX_CHECK_OFFSET_

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* A record of type T at offset of the payload, copied out or in: false, with nothing copied,
 * when it does not lie within the payload buffer. (C++ linkage even where the header is
 * included inside an extern "C" block.) */
extern "C++" {
template <class T>
inline bool mbox_payload_get(const payload_template &p, uint32_t offset, T *out)
{
    static_assert(__is_trivially_copyable(T), "payload records are copied byte for byte");
    return mbox_payload_get(&p, offset, out, sizeof(T)) == 0;
}

template <class T>
inline bool mbox_payload_set(payload_template &p, uint32_t offset, const T &value)
{
    static_assert(__is_trivially_copyable(T), "payload records are copied byte for byte");
    return mbox_payload_set(&p, offset, &value, sizeof(T)) == 0;
}
}
#endif

#endif
