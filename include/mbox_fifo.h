/*
 * One end of a mailbox channel: the lock-free single-writer, single-reader discipline both
 * sides follow (the firmware, the Linux kernel module, the host peer). Whole messages move,
 * but only MBOX_TRANSFER_SIZE(payload_size) bytes of each.
 *
 * The control block lies in memory the other side can write at any time, so nothing read
 * from it is trusted: the geometry comes from this end's own MboxFifo record, the indices are
 * range-checked on every call, and a slot's payload_size is read once and checked before any
 * byte is copied.
 *
 * Ordering: a full barrier before the indices are read, between copying a slot and
 * publishing the new index, and after publishing it. An includer that needs a stronger
 * barrier than a sequentially consistent fence (the firmware's system-wide dmb) defines
 * MBOX_FIFO_BARRIER() before including this header.
 */
#ifndef MBOX_FIFO_H
#define MBOX_FIFO_H

#include "mbox_msg.h"

#ifdef __KERNEL__
#include <linux/string.h>
#else
#include <string.h>
#endif

#ifndef MBOX_FIFO_BARRIER
/* GCC names the thread sanitizer with a macro, clang as a feature. */
#if defined(__SANITIZE_THREAD__)
#define MBOX_FIFO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MBOX_FIFO_THREAD_SANITIZER 1
#endif
#endif
#if defined(MBOX_FIFO_THREAD_SANITIZER)
/* The thread sanitizer does not model fences; the indices' acquire and release order the
 * slots for it. */
#define MBOX_FIFO_BARRIER() __atomic_signal_fence(__ATOMIC_SEQ_CST)
#else
#define MBOX_FIFO_BARRIER() __atomic_thread_fence(__ATOMIC_SEQ_CST)
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* This end's view of a channel. */
typedef struct MboxFifo {
    fifo_control *ctrl; /* the channel's control block as this end maps it */
    uint8_t *slots;     /* slot 0 as this end maps it */
    uint32_t item_size; /* slot size and count as this end set them up */
    uint32_t item_total;
} MboxFifo;

typedef enum MboxFifoStatus {
    MBOX_FIFO_OK = 0,
    MBOX_FIFO_BAD_ARGUMENT = 1, /* no channel or message, or a message longer than a slot */
    MBOX_FIFO_FULL = 4,
    MBOX_FIFO_EMPTY = 5,
    MBOX_FIFO_BAD_INDEX = 6, /* an index in the control block is out of range */
    MBOX_FIFO_DROPPED = 7    /* the next message claimed too long a payload: skipped */
} MboxFifoStatus;

static inline uint32_t mbox_fifo_load_(const uint32_t *word)
{
    return __atomic_load_n(word, __ATOMIC_ACQUIRE);
}

static inline void mbox_fifo_store_(uint32_t *word, uint32_t value)
{
    __atomic_store_n(word, value, __ATOMIC_RELEASE);
}

/* Channel `channel` of a mailbox area this end maps at `area`, in the layout's own geometry: the
 * words the firmware keeps in the control block are not trusted. */
static inline MboxFifo mbox_fifo_channel(uint8_t *area, uint32_t channel)
{
    uint8_t *base = area + MBOX_CHANNEL_OFFSET(channel);
    MboxFifo fifo = {(fifo_control *)base, base + MBOX_FIFO_CONTROL_SIZE, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL};
    return fifo;
}

/* The largest payload_size a slot of this channel holds. */
static inline uint32_t mbox_fifo_max_payload(const MboxFifo *fifo)
{
    const uint32_t room = fifo->item_size > MBOX_TRANSFER_OVERHEAD ? fifo->item_size - MBOX_TRANSFER_OVERHEAD : 0u;
    return room < MBOX_MAX_PAYLOAD ? room : MBOX_MAX_PAYLOAD;
}

/* Both indices, each checked against the channel's own slot count. */
static inline MboxFifoStatus mbox_fifo_indices(const MboxFifo *fifo, uint32_t *readIndex, uint32_t *writeIndex)
{
    MBOX_FIFO_BARRIER();
    *readIndex = mbox_fifo_load_(&fifo->ctrl->read_index);
    *writeIndex = mbox_fifo_load_(&fifo->ctrl->write_index);
    if (*readIndex >= fifo->item_total || *writeIndex >= fifo->item_total)
        return MBOX_FIFO_BAD_INDEX;
    return MBOX_FIFO_OK;
}

/* Number of messages waiting, or -1 when an index is out of range. */
static inline int mbox_fifo_count(const MboxFifo *fifo)
{
    uint32_t r, w;
    if (!fifo || !fifo->ctrl || mbox_fifo_indices(fifo, &r, &w) != MBOX_FIFO_OK)
        return -1;
    return (int)((w + fifo->item_total - r) % fifo->item_total);
}

/* Sender: copies msg into the next slot and publishes it. */
static inline MboxFifoStatus mbox_fifo_put(const MboxFifo *fifo, const MboxPostMsg *msg)
{
    uint32_t r, w, next;
    MboxFifoStatus status;
    if (!fifo || !fifo->ctrl || !msg || fifo->item_total < 2u)
        return MBOX_FIFO_BAD_ARGUMENT;
    status = mbox_fifo_indices(fifo, &r, &w);
    if (status != MBOX_FIFO_OK)
        return status;
    next = (w + 1u) % fifo->item_total;
    if (next == r)
        return MBOX_FIFO_FULL;
    if (msg->packet.payload_size > mbox_fifo_max_payload(fifo))
        return MBOX_FIFO_BAD_ARGUMENT;
    memcpy(fifo->slots + (size_t)w * fifo->item_size, msg, MBOX_TRANSFER_SIZE(msg->packet.payload_size));
    MBOX_FIFO_BARRIER();
    mbox_fifo_store_(&fifo->ctrl->write_index, next);
    MBOX_FIFO_BARRIER();
    return MBOX_FIFO_OK;
}

/* Receiver: takes the next message into msg (a whole MboxPostMsg). A message whose
 * payload_size does not fit a slot is skipped, the read index moving past it, and reported
 * as MBOX_FIFO_DROPPED with the claimed size in *droppedSize (may be null); the caller reads
 * again for the next one. */
static inline MboxFifoStatus mbox_fifo_get(const MboxFifo *fifo, MboxPostMsg *msg, uint32_t *droppedSize)
{
    uint32_t r, w, size;
    const MboxPostMsg *slot;
    MboxFifoStatus status;
    if (!fifo || !fifo->ctrl || !msg || fifo->item_total < 2u)
        return MBOX_FIFO_BAD_ARGUMENT;
    status = mbox_fifo_indices(fifo, &r, &w);
    if (status != MBOX_FIFO_OK)
        return status;
    if (r == w)
        return MBOX_FIFO_EMPTY;
    slot = (const MboxPostMsg *)(fifo->slots + (size_t)r * fifo->item_size);
    /* Read once: the peer may rewrite the slot while it is copied. */
    size = mbox_fifo_load_(&slot->packet.payload_size);
    if (size > mbox_fifo_max_payload(fifo)) {
        if (droppedSize)
            *droppedSize = size;
        status = MBOX_FIFO_DROPPED;
    } else {
        memcpy(msg, slot, MBOX_TRANSFER_SIZE(size));
        msg->packet.payload_size = size;
    }
    MBOX_FIFO_BARRIER();
    mbox_fifo_store_(&fifo->ctrl->read_index, (r + 1u) % fifo->item_total);
    MBOX_FIFO_BARRIER();
    return status;
}

#ifdef __cplusplus
}
#endif

#endif
