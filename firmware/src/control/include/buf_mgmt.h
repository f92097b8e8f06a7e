/* The buffer manager of one buffer chain: an empty queue and a full queue of buffer
 * descriptors over one pool. Producers request empty buffers and put full ones; consumers get
 * full buffers and return empty ones. The frame buffers themselves come from the chain as a
 * list of bus addresses; the pool holds only their descriptors and metadata areas.
 *
 * Life cycle: BufMgmtInit (state 1) -> BufMgmtCreatePool (2) -> BufMgmtStart (3) -> ...
 * -> BufMgmtStop (2) -> BufMgmtDestroyPool (1) -> BufMgmtDeInit. Start and Stop may
 * alternate while the pool exists. A call in another state answers RET_WRONG_STATE and a
 * failed call leaves the state, the queues and the pool as they were. */
#ifndef BUF_MGMT_H
#define BUF_MGMT_H

#include <stdint.h>

#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BUF_MGMT_STATE_INIT 1u
#define BUF_MGMT_STATE_POOL_CREATED 2u
#define BUF_MGMT_STATE_STARTED 3u

/* Queue operation modes. */
#define BUF_MGMT_QUE_NONBLOCKING 0u
#define BUF_MGMT_QUE_TIMED 1u
#define BUF_MGMT_QUE_BLOCKING 2u

/* Queue selectors of BufMgmtGetBufferQueueIsEmpty. */
#define BUF_MGMT_EMPTY_QUEUE 0u
#define BUF_MGMT_FULL_QUEUE 1u

/* Notification events. */
#define BUF_MGMT_EVENT_EMPTY_BUFFER 0u /* a buffer went back into the empty queue */
#define BUF_MGMT_EVENT_FULL_BUFFER 2u  /* a buffer was put into the full queue */

#define BUF_MGMT_MAX_BUFFERS 65535u

/* Called in the thread of the caller that moved the buffer; its result is ignored. */
typedef RESULT (*BufMgmtNotifyCb_t)(uint32_t event, void *pUserData);

typedef struct BufMgmtCtx_s BufMgmtCtx_t;

/* One frame buffer as the engine, the memory interface and Linux (by its address, as a
 * cookie) see it. */
typedef struct BufMgmtBuffer_s {
  uint32_t bufAddr;      /* bus address of the frame buffer */
  uint32_t bufSize;
  uint32_t inUse;        /* 1 while taken from the pool */
  BufMgmtCtx_t *pOwner;
  uint32_t isFull;       /* 1 after BufMgmtPutFullBuffer */
  void *pMetaData;       /* this buffer's metadata area, null without one */
  uint8_t index;         /* position in the pool (low 8 bits) */
  uint32_t bufMode;      /* 1 addresses from Linux, 2 memory of the firmware */
  uint32_t secondAddr;   /* entry of the second address list of a mapped pool, else 0 */
  uint32_t reserved[29]; /* kept zero for the descriptor's users */
} BufMgmtBuffer_t;

typedef struct BufMgmtConfig_s {
  uint32_t queueDepth;
  uint32_t emptyQueOpMode;
  uint32_t emptyQueTimeout; /* ms, in mode BUF_MGMT_QUE_TIMED */
  uint32_t fullQueOpMode;
  uint32_t fullQueTimeout;
  BufMgmtNotifyCb_t emptyBufNotifyCb;
  void *pEmptyBufNotifyUserData;
  BufMgmtNotifyCb_t fullBufNotifyCb;
  void *pFullBufNotifyUserData;
} BufMgmtConfig_t;

typedef struct BufMgmtPoolConfig_s {
  uint32_t BufMode;
  uint32_t BufNum;        /* at most BUF_MGMT_MAX_BUFFERS */
  uint32_t BufSize;
  uint16_t bufAlign;      /* traced only */
  const uint32_t *pBufAddrList;  /* BufNum bus addresses */
  uint32_t metadataSize;  /* bytes of metadata area per buffer */
  uint32_t isMapped;      /* 1: pIplAddrList is valid */
  const uint32_t *pIplAddrList;  /* BufNum second addresses */
} BufMgmtPoolConfig_t;

typedef struct BufMgmtPool_s {
  BufMgmtCtx_t *pOwner;
  void *pPoolDataMem;
  uint32_t poolDataMemSize;
  uint8_t *pMetaDataMem;
  uint32_t metaDataSize;
  uint16_t bufNum;
  uint32_t bufSize;
  BufMgmtBuffer_t *pBufArray;
  uint16_t freeNum;
  uint32_t cursor;
  uint32_t bufMode;
  osMutex poolMutex;
} BufMgmtPool_t;

struct BufMgmtCtx_s {
  osQueue emptyQue;
  osQueue fullQue;
  uint32_t queueDepth;
  uint32_t emptyQueOpMode;
  uint32_t emptyQueTimeout;
  uint32_t fullQueOpMode;
  uint32_t fullQueTimeout;
  BufMgmtPool_t bufPool;
  uint32_t state;
  BufMgmtNotifyCb_t emptyBufNotifyCb;
  void *pEmptyBufNotifyUserData;
  BufMgmtNotifyCb_t fullBufNotifyCb;
  void *pFullBufNotifyUserData;
};

RESULT BufMgmtInit(const BufMgmtConfig_t *pConfig, BufMgmtCtx_t **ppBufMgmtCtx);
RESULT BufMgmtDeInit(BufMgmtCtx_t *pBufMgmtCtx);
RESULT BufMgmtCreatePool(const BufMgmtPoolConfig_t *pPoolConfig, BufMgmtCtx_t *pBufMgmtCtx);
RESULT BufMgmtDestroyPool(BufMgmtCtx_t *pBufMgmtCtx);
RESULT BufMgmtStart(BufMgmtCtx_t *pBufMgmtCtx);
RESULT BufMgmtStop(BufMgmtCtx_t *pBufMgmtCtx);
RESULT BufMgmtRequestEmptyBuffer(BufMgmtCtx_t *pBufMgmtCtx, BufMgmtBuffer_t **ppBuffer);
RESULT BufMgmtReturnEmptyBuffer(BufMgmtCtx_t *pBufMgmtCtx, BufMgmtBuffer_t *pBuffer);
RESULT BufMgmtGetFullBuffer(BufMgmtCtx_t *pBufMgmtCtx, BufMgmtBuffer_t **ppBuffer);
RESULT BufMgmtPutFullBuffer(BufMgmtCtx_t *pBufMgmtCtx, BufMgmtBuffer_t *pBuffer);
RESULT BufMgmtGetBufferQueueIsEmpty(BufMgmtCtx_t *pBufMgmtCtx, uint32_t queue, uint32_t *pIsEmpty);
RESULT BufMgmtRegisterEmptyBufNotifyCb(BufMgmtCtx_t *pBufMgmtCtx, BufMgmtNotifyCb_t cb, void *pUserData);
RESULT BufMgmtDeRegisterEmptyBufNotifyCb(BufMgmtCtx_t *pBufMgmtCtx);
RESULT BufMgmtRegisterFullBufNotifyCb(BufMgmtCtx_t *pBufMgmtCtx, BufMgmtNotifyCb_t cb, void *pUserData);
RESULT BufMgmtDeRegisterFullBufNotifyCb(BufMgmtCtx_t *pBufMgmtCtx);

/* The pool under a manager. */
typedef struct BufMgmtPoolParams_s {
  BufMgmtCtx_t *pOwner;
  uint32_t bufSize;
  uint16_t bufNum;
  uint32_t metaDataSize;
  void *pPoolDataMem;
  uint32_t poolDataMemSize;
  const uint32_t *pBufAddrList;
  uint16_t bufAlign;
  uint32_t bufMode;
  uint32_t isMapped;
  const uint32_t *pIplAddrList;
} BufMgmtPoolParams_t;

/* params[0] buffers, params[1] metadata bytes per buffer: *size = the pool block's size.
 * 9 for a null argument, 6 when it does not fit 32 bits, else 0. */
RESULT BufMgmtPoolGetSize(const uint32_t params[2], uint32_t *size);
RESULT BufMgmtPoolCreate(const BufMgmtPoolParams_t *pParams, BufMgmtPool_t *pBufPool);
RESULT BufMgmtPoolDestroy(BufMgmtPool_t *pBufPool);
/* A free descriptor, the first one from the cursor on; null when none is free. */
BufMgmtBuffer_t *BufMgmtPoolGetBuffer(BufMgmtPool_t *pBufPool);
void BufMgmtPoolFreeBuffer(BufMgmtPool_t *pBufPool, BufMgmtBuffer_t *pBuf);

#ifdef __cplusplus
}
#endif

#if UINTPTR_MAX == 0xffffffffu
#ifdef __cplusplus
static_assert(sizeof(BufMgmtBuffer_t) == 152, "buffer descriptor");
#endif
#endif

#endif
