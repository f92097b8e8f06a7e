// The buffer pool: one block of descriptors followed by their metadata areas.
#include <string.h>

#include "buf_mgmt.h"
#include "trace.h"

CREATE_TRACER(BUF_MGMT_POOL_ERROR, "BUF_MGMT_POOL_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// The pool's mutex for a scope, its failures traced as the pool's.
bool locked(const osMutexGuard &lock) {
  if (!lock.ok()) trace(0, BUF_MGMT_POOL_ERROR, "Can't lock pBufPool->poolMutex\n");
  return lock.ok();
}

void unlock(osMutexGuard &lock) {
  if (lock.unlock() != OSLAYER_OK) trace(0, BUF_MGMT_POOL_ERROR, "Can't unlock pBufPool->poolMutex\n");
}

}  // namespace

extern "C" RESULT BufMgmtPoolGetSize(const uint32_t params[2], uint32_t *size) {
  if (!params || !size) return RET_NULL_POINTER;
  const uint64_t bytes = uint64_t{params[0]} * (sizeof(BufMgmtBuffer_t) + uint64_t{params[1]});
  if (bytes > UINT32_MAX) return RET_OUT_OF_RANGE;
  *size = static_cast<uint32_t>(bytes);
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtPoolCreate(const BufMgmtPoolParams_t *p, BufMgmtPool_t *pool) {
  if (!p || !pool) return RET_NULL_POINTER;
  if (p->bufNum == 0 || p->bufSize == 0 || !p->pPoolDataMem || !p->pBufAddrList) return RET_WRONG_CONFIG;
  *pool = BufMgmtPool_t{};
  pool->pOwner = p->pOwner;
  pool->pPoolDataMem = p->pPoolDataMem;
  pool->poolDataMemSize = p->poolDataMemSize;
  pool->metaDataSize = p->metaDataSize;
  pool->bufNum = p->bufNum;
  pool->bufSize = p->bufSize;
  pool->bufMode = p->bufMode;
  pool->pBufArray = static_cast<BufMgmtBuffer_t *>(p->pPoolDataMem);
  pool->pMetaDataMem = reinterpret_cast<uint8_t *>(pool->pBufArray + p->bufNum);
  pool->freeNum = p->bufNum;
  pool->cursor = 0;
  for (uint32_t i = 0; i < p->bufNum; i++) {
    BufMgmtBuffer_t &b = pool->pBufArray[i];
    b = BufMgmtBuffer_t{};
    b.bufAddr = p->pBufAddrList[i];
    b.bufSize = p->bufSize;
    b.bufMode = p->bufMode;
    b.index = static_cast<uint8_t>(i);
    b.pOwner = p->pOwner;
    if (p->isMapped == 1 && p->pIplAddrList) b.secondAddr = p->pIplAddrList[i];
    if (p->metaDataSize != 0) b.pMetaData = pool->pMetaDataMem + size_t{i} * p->metaDataSize;
  }
  if (osMutexInit(&pool->poolMutex) != OSLAYER_OK) {
    trace(0, BUF_MGMT_POOL_ERROR, "Can't init mutex pBufPool->poolMutex\n");
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

extern "C" RESULT BufMgmtPoolDestroy(BufMgmtPool_t *pool) {
  if (!pool) return RET_NULL_POINTER;
  {
    // Waits for a caller that is still inside a pool operation.
    osMutexGuard lock(&pool->poolMutex);
    if (!locked(lock)) return RET_FAILURE;
    unlock(lock);
  }
  if (osMutexDestroy(&pool->poolMutex) != OSLAYER_OK) {
    trace(0, BUF_MGMT_POOL_ERROR, "Can't destroy pBufPool->poolMutex\n");
    return RET_FAILURE;
  }
  *pool = BufMgmtPool_t{};
  return RET_SUCCESS;
}

extern "C" BufMgmtBuffer_t *BufMgmtPoolGetBuffer(BufMgmtPool_t *pool) {
  if (!pool) {
    trace(0, BUF_MGMT_POOL_ERROR, "pBufPool is NULL\n");
    return nullptr;
  }
  osMutexGuard lock(&pool->poolMutex);
  if (!locked(lock) || pool->freeNum == 0) return nullptr;
  // Any free descriptor will do: one still held by Linux under the cursor must not make the
  // pool look empty.
  BufMgmtBuffer_t *taken = nullptr;
  for (uint32_t probe = 0; probe < pool->bufNum && !taken; probe++) {
    BufMgmtBuffer_t &b = pool->pBufArray[pool->cursor];
    pool->cursor = (pool->cursor + 1) % pool->bufNum;
    if (b.inUse) continue;
    pool->freeNum--;
    b.inUse = 1;
    b.pOwner = pool->pOwner;
    taken = &b;
  }
  unlock(lock);
  return taken;
}

extern "C" void BufMgmtPoolFreeBuffer(BufMgmtPool_t *pool, BufMgmtBuffer_t *buf) {
  if (!pool || !buf) {
    trace(0, BUF_MGMT_POOL_ERROR, "pBufPool or pBuf is NULL\n");
    return;
  }
  if (buf->pOwner != pool->pOwner) {
    trace(0, BUF_MGMT_POOL_ERROR, "pBufPool->pOwner != pBuf->pOwner\n");
    return;
  }
  osMutexGuard lock(&pool->poolMutex);
  if (!locked(lock)) return;
  // A descriptor freed twice must not count twice.
  if (buf->inUse) pool->freeNum++;
  buf->inUse = 0;
  buf->isFull = 0;
  unlock(lock);
}
