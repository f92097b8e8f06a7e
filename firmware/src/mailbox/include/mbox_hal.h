/* The firmware's end of the mailbox channels: set-up of the running core's two channels in
 * the shared area, and the FIFO calls that move whole messages through them. */
#ifndef MBOX_HAL_H
#define MBOX_HAL_H

#include <stdint.h>

#include "mbox_msg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Processor numbers 0 to 3 are the mailbox indices of the cores, 4 is Linux. */
#define MBOX_PROCESSOR_COUNT 5u
#define MBOX_MAX_SLOTS 30u

/* Results of the calls below. */
#define MBOX_HAL_OK 0
#define MBOX_HAL_ERR_PARAM 1   /* bad argument, message longer than a slot, bad control block */
#define MBOX_HAL_ERR_NOMEM 2   /* set-up: no heap for a control record */
#define MBOX_HAL_ERR_NOCTRL 3  /* no control record */
#define MBOX_HAL_ERR_FULL 4
#define MBOX_HAL_ERR_EMPTY 5

/* {sender, receiver} of one channel. */
typedef struct {
  uint32_t sender;
  uint32_t receiver;
} MboxPair;

/* The channels of one mailbox index: it sends on the first, receives on the second. */
typedef struct {
  MboxPair send;
  MboxPair recv;
} MboxCorePairs;

extern const MboxCorePairs default_pairs[MBOX_CORE_COUNT];

/* The private record of one channel end the running core uses. The geometry is kept here:
 * the copy in the shared control block is Linux's to read, not the firmware's to trust. */
typedef struct MboxFifoCtrl {
  uint32_t sender;
  uint32_t senderCopy;
  uint32_t receiver;
  uint32_t fifo;      /* firmware address of the channel's fifo_control */
  uint32_t itemSize;
  uint32_t itemTotal; /* slots in use, at most MBOX_MAX_SLOTS */
  uint32_t slots[MBOX_MAX_SLOTS];
} MboxFifoCtrl;

/* Indexed [sender * 5 + receiver]; only the running core's two entries are filled. */
extern MboxFifoCtrl *mbox_fifo_control[MBOX_PROCESSOR_COUNT * MBOX_PROCESSOR_COUNT];
/* Mailbox index of the running core (0 to 3). */
extern uint32_t mbox_core_id;

typedef void (*MboxNotify)(uint32_t receiver);

/* Maps the channels of mailbox index core with the standard geometry. */
int hal_init_mbox(uint32_t core);
/* 0; 1 for a bad argument or too small an area; 2 when a control record cannot be had. */
int hal_mbox_setup_memory(uint32_t shm_start, uint32_t total_size, uint32_t item_size, uint32_t item_total,
                          const MboxCorePairs *pairs, uint32_t core);
/* Releases what set-up made (for tests and for a set-up that failed halfway). */
void hal_mbox_teardown(void);
uint32_t get_channel_base_addr(uint32_t shm_start, uint32_t channel, uint32_t item_size, uint32_t item_total,
                               uint32_t align);
/* type 0: send record of (current, remote); type 1: receive record; null when none. */
MboxFifoCtrl *hal_mbox_get_ctrl(uint32_t current, uint32_t remote, uint32_t type);

int hal_mbox_post(MboxFifoCtrl *ctrl, const MboxPostMsg *msg, MboxNotify notify);
int hal_mbox_read(MboxFifoCtrl *ctrl, MboxPostMsg *msg);
/* Through the running core's records; 0, or -1 for any failure (an empty channel too).
 * hal_mbox_write_msg answers -2 for a full channel, which a sender may retry. */
int hal_mbox_write_msg(const MboxPostMsg *msg, uint32_t remote);
int hal_mbox_read_msg(MboxPostMsg *msg, uint32_t remote);

/* 0, 1 (null record or message, message longer than a slot, control block out of range),
 * 4 full. */
int fifo_write(const MboxPostMsg *msg, MboxFifoCtrl *ctrl);
/* 0, 1 (null record or message, control block out of range), 5 empty. Messages whose
 * payload does not fit a slot are skipped on the way. */
int fifo_read(MboxPostMsg *msg, MboxFifoCtrl *ctrl);
void fifo_info(const MboxFifoCtrl *ctrl);
/* Bytes one transfer of msg moves. */
uint32_t get_mbox_message_size(const MboxPostMsg *msg);
void dmb_memory_barrier(void);
int mbox_fifoctrl_init_check(const MboxFifoCtrl *ctrl);

/* The notify routine of the interrupt signalling (raises the interrupt toward receiver). */
void rpu_postmsg(uint32_t receiver);

#ifdef __cplusplus
}
#endif

#endif
