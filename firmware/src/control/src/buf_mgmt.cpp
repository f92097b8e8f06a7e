// The buffer manager: its life cycle and the four buffer moves between queues and users.
#include <string.h>

#include "buf_mgmt.h"
#include "trace.h"

CREATE_TRACER(BUF_MGMT_INFO, "BUF_MGMT_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BUF_MGMT_DEBUG, "BUF_MGMT_DEBUG: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BUF_MGMT_ERROR, "BUF_MGMT_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr uint32_t kModeLimit = 3;  // modes above it are refused at init; 3 itself fails each read

// The two queues differ only in their members and texts.
struct QueueSide {
  osQueue BufMgmtCtx_t::*queue;
  uint32_t BufMgmtCtx_t::*mode;
  uint32_t BufMgmtCtx_t::*timeout;
  BufMgmtNotifyCb_t BufMgmtCtx_t::*notify;
  void *BufMgmtCtx_t::*userData;
  uint32_t full;   // the descriptor's full flag after a write into this queue
  uint32_t event;  // notified after a write
  const char *readFailure;
  const char *writeFailure;
  const char *readTrace;
};

constexpr QueueSide kEmpty{&BufMgmtCtx_t::emptyQue,
                           &BufMgmtCtx_t::emptyQueOpMode,
                           &BufMgmtCtx_t::emptyQueTimeout,
                           &BufMgmtCtx_t::emptyBufNotifyCb,
                           &BufMgmtCtx_t::pEmptyBufNotifyUserData,
                           0,
                           BUF_MGMT_EVENT_EMPTY_BUFFER,
                           "%s (request empty buffer error %d)\n",
                           "%s (return empty buffer error %d)\n",
                           "%s: empty pBuffer:%p\n"};
constexpr QueueSide kFull{&BufMgmtCtx_t::fullQue,
                          &BufMgmtCtx_t::fullQueOpMode,
                          &BufMgmtCtx_t::fullQueTimeout,
                          &BufMgmtCtx_t::fullBufNotifyCb,
                          &BufMgmtCtx_t::pFullBufNotifyUserData,
                          1,
                          BUF_MGMT_EVENT_FULL_BUFFER,
                          "%s (get full buffer failed (%d )\n",
                          "%s (put full buffer error %d)\n",
                          "%s: full pBuffer:%p\n"};

// Takes every entry out of a queue without waiting; each goes to `release` when given.
template <class Release>
void drain(osQueue &queue, Release release) {
  BufMgmtBuffer_t *buf = nullptr;
  while (osQueueTryRead(&queue, &buf) == OSLAYER_OK) release(buf);
}

void drainToPool(BufMgmtCtx_t *ctx, osQueue &queue) {
  drain(queue, [ctx](BufMgmtBuffer_t *b) { BufMgmtPoolFreeBuffer(&ctx->bufPool, b); });
}

RESULT takeBuffer(const char *fn, const QueueSide &side, BufMgmtCtx_t *ctx, BufMgmtBuffer_t **out) {
  if (!ctx) return RET_WRONG_HANDLE;
  if (!out) return RET_NULL_POINTER;
  if (ctx->state != BUF_MGMT_STATE_STARTED) return RET_WRONG_STATE;
  osQueue &queue = ctx->*side.queue;
  BufMgmtBuffer_t *buf = nullptr;
  OSLAYER_STATUS st;
  switch (ctx->*side.mode) {
    case BUF_MGMT_QUE_NONBLOCKING:
      st = osQueueTryRead(&queue, &buf);
      break;
    case BUF_MGMT_QUE_TIMED:
      st = osQueueTimedRead(&queue, &buf, ctx->*side.timeout);
      break;
    case BUF_MGMT_QUE_BLOCKING:
      st = osQueueRead(&queue, &buf);
      break;
    default:
      return RET_WRONG_CONFIG;
  }
  if (st == OSLAYER_TIMEOUT) return RET_TIMEOUT;
  if (st != OSLAYER_OK) {
    trace(0, BUF_MGMT_ERROR, side.readFailure, fn, st);
    return RET_FAILURE;
  }
  trace(0, BUF_MGMT_DEBUG, side.readTrace, fn, static_cast<void *>(buf));
  *out = buf;
  return RET_SUCCESS;
}

RESULT giveBuffer(const char *fn, const QueueSide &side, BufMgmtCtx_t *ctx, BufMgmtBuffer_t *buf) {
  if (!ctx) return RET_WRONG_HANDLE;
  if (!buf) return RET_NULL_POINTER;
  if (buf->pOwner != ctx) return RET_WRONG_CONFIG;
  if (ctx->state != BUF_MGMT_STATE_STARTED) return RET_WRONG_STATE;
  buf->isFull = side.full;
  const OSLAYER_STATUS st = osQueueTryWrite(&(ctx->*side.queue), &buf);
  if (st != OSLAYER_OK) {
    trace(0, BUF_MGMT_ERROR, side.writeFailure, fn, st);
    return RET_FAILURE;
  }
  trace(0, BUF_MGMT_DEBUG, "%s: pBuffer:%p\n", fn, static_cast<void *>(buf));
  if (BufMgmtNotifyCb_t cb = ctx->*side.notify) (void)cb(side.event, ctx->*side.userData);
  return RET_SUCCESS;
}

RESULT setNotify(const QueueSide &side, BufMgmtCtx_t *ctx, BufMgmtNotifyCb_t cb, void *userData, bool clear) {
  if (!ctx) return RET_WRONG_HANDLE;
  if (ctx->state == 0) return RET_WRONG_STATE;
  if (!clear && !cb) return RET_WRONG_CONFIG;
  ctx->*side.notify = clear ? nullptr : cb;
  ctx->*side.userData = clear ? nullptr : userData;
  return RET_SUCCESS;
}

}  // namespace

extern "C" RESULT BufMgmtInit(const BufMgmtConfig_t *cfg, BufMgmtCtx_t **out) {
  trace(0, BUF_MGMT_INFO, "%s enter\n", __func__);
  if (!cfg || !out) return RET_NULL_POINTER;
  auto *ctx = static_cast<BufMgmtCtx_t *>(osMalloc(sizeof(BufMgmtCtx_t)));
  if (!ctx) return RET_OUT_OF_MEMORY;
  memset(ctx, 0, sizeof *ctx);
  ctx->queueDepth = cfg->queueDepth;
  if (cfg->emptyQueOpMode > kModeLimit || cfg->fullQueOpMode > kModeLimit) {
    osFree(ctx);
    return RET_WRONG_CONFIG;
  }
  ctx->emptyQueOpMode = cfg->emptyQueOpMode;
  ctx->emptyQueTimeout = cfg->emptyQueTimeout;
  ctx->fullQueOpMode = cfg->fullQueOpMode;
  ctx->fullQueTimeout = cfg->fullQueTimeout;
  trace(0, BUF_MGMT_INFO, "%s: QueLength:%d,EmptyQueOP:%d,FullQueOp:%d\n", __func__, cfg->queueDepth,
        cfg->emptyQueOpMode, cfg->fullQueOpMode);
  if (osQueueInit(&ctx->emptyQue, cfg->queueDepth, sizeof(BufMgmtBuffer_t *)) != OSLAYER_OK) {
    trace(0, BUF_MGMT_ERROR, "%s (creating empty buffer queue (depth: %d) failed)\n", __func__, cfg->queueDepth);
    osFree(ctx);
    return RET_FAILURE;
  }
  if (osQueueInit(&ctx->fullQue, cfg->queueDepth, sizeof(BufMgmtBuffer_t *)) != OSLAYER_OK) {
    osQueueDestroy(&ctx->emptyQue);
    trace(0, BUF_MGMT_ERROR, "%s (creating full buffer queue (depth: %d) failed)\n", __func__, cfg->queueDepth);
    osFree(ctx);
    return RET_FAILURE;
  }
  if (cfg->emptyBufNotifyCb) {
    ctx->emptyBufNotifyCb = cfg->emptyBufNotifyCb;
    ctx->pEmptyBufNotifyUserData = cfg->pEmptyBufNotifyUserData;
  }
  if (cfg->fullBufNotifyCb) {
    ctx->fullBufNotifyCb = cfg->fullBufNotifyCb;
    ctx->pFullBufNotifyUserData = cfg->pFullBufNotifyUserData;
  }
  ctx->state = BUF_MGMT_STATE_INIT;
  *out = ctx;
  trace(0, BUF_MGMT_INFO, "%s exit\n", __func__);
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtDeInit(BufMgmtCtx_t *ctx) {
  if (!ctx) return RET_WRONG_HANDLE;
  trace(0, BUF_MGMT_INFO, "%s bufMgmtHandle %p enter\n", __func__, static_cast<void *>(ctx));
  if (ctx->state != BUF_MGMT_STATE_INIT) return RET_WRONG_STATE;
  // No pool exists in this state: whatever is still queued only has to go.
  drain(ctx->emptyQue, [](BufMgmtBuffer_t *) {});
  osQueueDestroy(&ctx->emptyQue);
  drain(ctx->fullQue, [](BufMgmtBuffer_t *) {});
  osQueueDestroy(&ctx->fullQue);
  ctx->emptyBufNotifyCb = ctx->fullBufNotifyCb = nullptr;
  ctx->pEmptyBufNotifyUserData = ctx->pFullBufNotifyUserData = nullptr;
  osFree(ctx);
  trace(0, BUF_MGMT_INFO, "%s exit\n", __func__);
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtCreatePool(const BufMgmtPoolConfig_t *cfg, BufMgmtCtx_t *ctx) {
  if (!ctx) return RET_WRONG_HANDLE;
  trace(0, BUF_MGMT_INFO, "%s bufMgmtHandle %p enter\n", __func__, static_cast<void *>(ctx));
  if (!cfg) return RET_NULL_POINTER;
  if (cfg->BufNum == 0 || cfg->BufSize == 0 || !cfg->pBufAddrList) return RET_WRONG_STATE;
  if (ctx->state != BUF_MGMT_STATE_INIT) return RET_WRONG_STATE;
  // The descriptors count in 16 bits; a larger count must not wrap to a smaller pool.
  if (cfg->BufNum > BUF_MGMT_MAX_BUFFERS) return RET_OUT_OF_RANGE;
  trace(0, BUF_MGMT_INFO, "%s: BufNum:%d,BufSize:%d,BufMode:%d,metadataSize:%d,isMapped:%d,bufAlign:%d\n", __func__,
        cfg->BufNum, cfg->BufSize, cfg->BufMode, cfg->metadataSize, cfg->isMapped, cfg->bufAlign);
  const uint32_t sizeParams[2] = {cfg->BufNum, cfg->metadataSize};
  uint32_t size = 0;
  RESULT rc = BufMgmtPoolGetSize(sizeParams, &size);
  if (rc != RET_SUCCESS) return rc;
  void *mem = osMalloc(size);
  if (!mem) return RET_OUT_OF_MEMORY;
  const BufMgmtPoolParams_t params{ctx,
                                   cfg->BufSize,
                                   static_cast<uint16_t>(cfg->BufNum),
                                   cfg->metadataSize,
                                   mem,
                                   size,
                                   cfg->pBufAddrList,
                                   cfg->bufAlign,
                                   cfg->BufMode,
                                   cfg->isMapped,
                                   cfg->pIplAddrList};
  memset(&ctx->bufPool, 0, sizeof ctx->bufPool);
  rc = BufMgmtPoolCreate(&params, &ctx->bufPool);
  if (rc != RET_SUCCESS) {
    trace(0, BUF_MGMT_ERROR, "%s (creating buffer pool failed %d )\n", __func__, rc);
    memset(&ctx->bufPool, 0, sizeof ctx->bufPool);
    osFree(mem);
    return rc;
  }
  ctx->state = BUF_MGMT_STATE_POOL_CREATED;
  trace(0, BUF_MGMT_INFO, "%s: bufMgmtHandle %p success\n", __func__, static_cast<void *>(ctx));
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtDestroyPool(BufMgmtCtx_t *ctx) {
  if (!ctx) return RET_WRONG_HANDLE;
  trace(0, BUF_MGMT_INFO, "%s bufMgmtHandle %p enter\n", __func__, static_cast<void *>(ctx));
  if (ctx->state != BUF_MGMT_STATE_POOL_CREATED) return RET_WRONG_STATE;
  // Nothing may point into the pool block once it is gone.
  drainToPool(ctx, ctx->emptyQue);
  drainToPool(ctx, ctx->fullQue);
  void *mem = ctx->bufPool.pPoolDataMem;
  const uint32_t size = ctx->bufPool.poolDataMemSize;
  const RESULT rc = BufMgmtPoolDestroy(&ctx->bufPool);
  if (rc != RET_SUCCESS) {
    trace(0, BUF_MGMT_ERROR, "%s (destoring buffer pool failed %d )\n", __func__, rc);
    return rc;
  }
  memset(mem, 0, size);
  osFree(mem);
  ctx->state = BUF_MGMT_STATE_INIT;
  trace(0, BUF_MGMT_INFO, "%s: exit\n", __func__);
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtStart(BufMgmtCtx_t *ctx) {
  if (!ctx) return RET_WRONG_HANDLE;
  trace(0, BUF_MGMT_INFO, "%s bufMgmtHandle %p enter\n", __func__, static_cast<void *>(ctx));
  if (ctx->state != BUF_MGMT_STATE_POOL_CREATED) return RET_WRONG_STATE;
  for (uint32_t i = 0; i < ctx->queueDepth; i++) {
    BufMgmtBuffer_t *buf = BufMgmtPoolGetBuffer(&ctx->bufPool);
    RESULT rc = RET_SUCCESS;
    if (!buf) {
      rc = RET_NULL_POINTER;
    } else if (osQueueWrite(&ctx->emptyQue, &buf) != OSLAYER_OK) {
      trace(0, BUF_MGMT_ERROR, "Can't write pBufMgmtCtx->emptyQue\n");
      BufMgmtPoolFreeBuffer(&ctx->bufPool, buf);
      rc = RET_FAILURE;
    }
    if (rc != RET_SUCCESS) {
      // A half-filled empty queue in state 2 would be filled again by the next start.
      drainToPool(ctx, ctx->emptyQue);
      return rc;
    }
    trace(0, BUF_MGMT_DEBUG, "%s: empty pBuffer[%d]:%p\n", __func__, static_cast<int>(i), static_cast<void *>(buf));
  }
  ctx->state = BUF_MGMT_STATE_STARTED;
  trace(0, BUF_MGMT_INFO, "%s: bufMgmtHandle %p success\n", __func__, static_cast<void *>(ctx));
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtStop(BufMgmtCtx_t *ctx) {
  if (!ctx) return RET_WRONG_HANDLE;
  trace(0, BUF_MGMT_INFO, "%s bufMgmtHandle %p enter\n", __func__, static_cast<void *>(ctx));
  if (ctx->state != BUF_MGMT_STATE_STARTED) return RET_WRONG_STATE;
  drainToPool(ctx, ctx->emptyQue);
  drainToPool(ctx, ctx->fullQue);
  ctx->state = BUF_MGMT_STATE_POOL_CREATED;
  trace(0, BUF_MGMT_INFO, "%s: bufMgmtHandle %p success\n", __func__, static_cast<void *>(ctx));
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtRequestEmptyBuffer(BufMgmtCtx_t *ctx, BufMgmtBuffer_t **out) {
  return takeBuffer(__func__, kEmpty, ctx, out);
}

extern "C" RESULT BufMgmtGetFullBuffer(BufMgmtCtx_t *ctx, BufMgmtBuffer_t **out) {
  return takeBuffer(__func__, kFull, ctx, out);
}

extern "C" RESULT BufMgmtReturnEmptyBuffer(BufMgmtCtx_t *ctx, BufMgmtBuffer_t *buf) {
  return giveBuffer(__func__, kEmpty, ctx, buf);
}

extern "C" RESULT BufMgmtPutFullBuffer(BufMgmtCtx_t *ctx, BufMgmtBuffer_t *buf) {
  return giveBuffer(__func__, kFull, ctx, buf);
}

extern "C" RESULT BufMgmtGetBufferQueueIsEmpty(BufMgmtCtx_t *ctx, uint32_t queue, uint32_t *isEmpty) {
  if (!ctx) return RET_WRONG_HANDLE;
  if (queue != BUF_MGMT_EMPTY_QUEUE && queue != BUF_MGMT_FULL_QUEUE) return RET_INVALID_PARM;
  if (ctx->state != BUF_MGMT_STATE_STARTED) return RET_WRONG_STATE;
  if (!isEmpty) return RET_NULL_POINTER;
  *isEmpty = osQueueEmpty(queue == BUF_MGMT_EMPTY_QUEUE ? &ctx->emptyQue : &ctx->fullQue) ? 1 : 0;
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtRegisterEmptyBufNotifyCb(BufMgmtCtx_t *ctx, BufMgmtNotifyCb_t cb, void *userData) {
  return setNotify(kEmpty, ctx, cb, userData, false);
}

extern "C" RESULT BufMgmtDeRegisterEmptyBufNotifyCb(BufMgmtCtx_t *ctx) {
  return setNotify(kEmpty, ctx, nullptr, nullptr, true);
}

extern "C" RESULT BufMgmtRegisterFullBufNotifyCb(BufMgmtCtx_t *ctx, BufMgmtNotifyCb_t cb, void *userData) {
  return setNotify(kFull, ctx, cb, userData, false);
}

extern "C" RESULT BufMgmtDeRegisterFullBufNotifyCb(BufMgmtCtx_t *ctx) {
  return setNotify(kFull, ctx, nullptr, nullptr, true);
}
