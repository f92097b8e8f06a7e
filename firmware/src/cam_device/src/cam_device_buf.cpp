// Buffer chains: the chain table (direction, queue operations, read-done event, size rule),
// the chain states, the pools of caller or firmware memory, the buffer flow and the buffer
// size. An enqueue accepts only a descriptor of the chain's own pool that Linux holds.
#include "cam_device_formats.h"
#include "cam_device_internal.h"
#include "pic_buf.h"

CREATE_TRACER(CAM_DEV_BUFFER_INFO, "CAM_DEV_BUFFER_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_DEV_BUFFER_WARN, "CAM_DEV_BUFFER_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_DEV_BUFFER_ERR, "CAM_DEV_BUFFER_ERR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(CAM_DEV_BUFFER_DEBUG, "CAM_DEV_BUFFER_DEBUG: ", TRACE_LEVEL_INFO, 0);

namespace {

constexpr uint32_t kBufAlign = 1024;
constexpr uint32_t kMetadataSize = 1024;

enum class SizeRule : uint8_t { kOutPath, kOutPathTimesExposures, kNone, kInPath, kInPathRetiming };

struct ChainRow {
  bool input;
  RESULT (*enqueue)(BufMgmtCtx_t *, BufMgmtBuffer_t *);
  RESULT (*dequeue)(BufMgmtCtx_t *, BufMgmtBuffer_t **);
  bool readDoneEvent;
  SizeRule size;
  uint32_t path;  // output path (chains 0..4) or input path (chains 6, 7)
  uint32_t swapPath;  // input chains: the output path whose raw swap the metadata carries
};

constexpr ChainRow kChains[CAMDEV_BUF_CHAINS] = {
    {false, BufMgmtReturnEmptyBuffer, BufMgmtGetFullBuffer, false, SizeRule::kOutPath, 0, 0},
    {false, BufMgmtReturnEmptyBuffer, BufMgmtGetFullBuffer, false, SizeRule::kOutPath, 1, 0},
    {false, BufMgmtReturnEmptyBuffer, BufMgmtGetFullBuffer, false, SizeRule::kOutPath, 2, 0},
    {false, BufMgmtReturnEmptyBuffer, BufMgmtGetFullBuffer, false, SizeRule::kOutPath, 3, 0},
    {false, BufMgmtReturnEmptyBuffer, BufMgmtGetFullBuffer, false, SizeRule::kOutPathTimesExposures, 4, 0},
    {false, BufMgmtReturnEmptyBuffer, BufMgmtGetFullBuffer, false, SizeRule::kNone, 0, 0},
    {true, BufMgmtPutFullBuffer, BufMgmtRequestEmptyBuffer, true, SizeRule::kInPath, 0, 0},
    {true, BufMgmtPutFullBuffer, BufMgmtRequestEmptyBuffer, true, SizeRule::kInPathRetiming, 1, 1},
};

// Retiming factor of chain 7 by input path 1's format.
constexpr camdev::MapRow kRetiming[] = {{14, 2}, {15, 3}, {16, 4}, {4, 1}};
// Metadata alignment code from miAlign.
constexpr camdev::MapRow kAlignCode[] = {{0, 0}, {1, 1}, {3, 1}, {2, 2}, {4, 2}};

RESULT absent(uint32_t id, const char *fn) {
  trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain index %d is not exist\n", fn, id);
  return RET_FAILURE;
}
RESULT wrongState(uint32_t st, const char *fn) {
  trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer control state wrong:%d!\n", fn, st);
  return RET_WRONG_STATE;
}

// The chain in the given state, or the failure's result.
CamDeviceBufChainCtx_t *chainIn(CamDeviceBufCtrlCtx_t *b, uint32_t id, uint32_t state, RESULT &rc, const char *fn) {
  CamDeviceBufChainCtx_t *ch = b->pBufChainCtx[id];
  if (!ch) return rc = absent(id, fn), nullptr;
  if (ch->state != state) return rc = wrongState(ch->state, fn), nullptr;
  return ch;
}

void freeLists(CamDeviceBufChainCtx_t *ch) {
  if (ch->pBufBaseList) (void)osFree(ch->pBufBaseList);
  if (ch->pIplAddrList) (void)osFree(ch->pIplAddrList);
  ch->pBufBaseList = ch->pIplAddrList = nullptr;
}

// Mode 2: gives back the blocks taken and frees the chain's own lists.
RESULT returnBlocks(CamDeviceCtx_t *c, CamDeviceBufChainCtx_t *ch, const char *fn) {
  RESULT result = RET_SUCCESS;
  for (uint32_t i = 0; i < ch->blockNum && ch->pBufBaseList; i++) {
    if (const RESULT rc = CamDeviceFreeResMemory(c->hHalHolder, ch->pIplAddrList[i]); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d free mem 0x%x failed\n", fn, ch->chainId, ch->pIplAddrList[i]);
      if (result == RET_SUCCESS) result = rc;
    }
  }
  ch->blockNum = 0;
  freeLists(ch);
  return result;
}

void freeHeld(CamDeviceBufChainCtx_t *ch) {
  if (ch->held) (void)osFree(ch->held);
  ch->held = nullptr;
  ch->heldNum = 0;
}

void clearHeld(CamDeviceBufChainCtx_t *ch) {
  for (uint32_t i = 0; i < ch->heldNum; i++) ch->held[i].store(0, std::memory_order_relaxed);
}

// The pool position of a descriptor, or -1 when it is not one of the pool's descriptors.
int64_t poolIndex(const CamDeviceBufChainCtx_t *ch, const BufMgmtBuffer_t *p) {
  const BufMgmtPool_t &pool = ch->bufMgmtHandle->bufPool;
  if (!pool.pBufArray) return -1;
  const uintptr_t base = reinterpret_cast<uintptr_t>(pool.pBufArray);
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  if (at < base) return -1;
  const uintptr_t off = at - base;
  if (off % sizeof(BufMgmtBuffer_t) != 0) return -1;
  const uintptr_t i = off / sizeof(BufMgmtBuffer_t);
  if (i >= ch->heldNum || i >= pool.bufNum) return -1;
  return static_cast<int64_t>(i);
}

void put32(void *meta, size_t off, uint32_t v) { memcpy(static_cast<uint8_t *>(meta) + off, &v, sizeof v); }
uint32_t get32(const void *meta, size_t off) {
  uint32_t v;
  memcpy(&v, static_cast<const uint8_t *>(meta) + off, sizeof v);
  return v;
}

// The input-chain metadata the read path reads; a refused value leaves the fields before it.
RESULT writeInputMetadata(CamDeviceCtx_t *c, uint32_t id, BufMgmtBuffer_t *p, const char *fn) {
  const ChainRow &row = kChains[id];
  void *m = p->pMetaData;
  const CamDeviceInMiFmt_t &mi = c->inMiFmt[row.path];
  put32(m, 0, mi.dataFormat);
  put32(m, 4, mi.bayer);
  put32(m, 900, p->bufAddr);
  put32(m, 896, p->secondAddr);
  put32(m, 904, mi.width);
  put32(m, 908, mi.width * 2);
  put32(m, 912, mi.height);
  const uint32_t swap = c->outFmt[row.swapPath].swap.rawSwap;
  if (swap != 0 && swap != 1 && swap != 2 && swap != 4 && swap != 8) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: cam device buffer pFmt->swap.rawSwap not config right:%d\n", fn, swap);
    return RET_WRONG_CONFIG;
  }
  put32(m, 860, swap);
  uint32_t align = 0;
  if (!camdev::lookUp(kAlignCode, mi.miAlign, align)) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: cam device buffer pMiFmt->miAlign not config right:%d\n", fn, mi.miAlign);
    return RET_WRONG_CONFIG;
  }
  static_cast<uint8_t *>(m)[916] = static_cast<uint8_t>(align);
  if (id == 7 && c->inFmt[1].inFormat == 4) put32(m, 908, 0);
  return RET_SUCCESS;
}

// ---- The chain operations on the buffer-control part ----

RESULT createChain(CamDeviceBufCtrlCtx_t *b, uint32_t id, const CamDeviceBufChainConfig_t *k) {
  const char *fn = "CamDeviceCreateBufChain";
  if (!k) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain config pointer is null!\n", fn);
    return RET_NULL_POINTER;
  }
  if (b->pBufChainCtx[id]) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d is already exist!\n", fn, id);
    return RET_WRONG_STATE;
  }
  BufMgmtConfig_t cfg = {};
  cfg.queueDepth = k->queueDepth;
  if (CamDeviceConvertBufQueBlockType(k->emptyQueBlockType, &cfg.emptyQueOpMode) != RET_SUCCESS ||
      CamDeviceConvertBufQueBlockType(k->fullQueBlockType, &cfg.fullQueOpMode) != RET_SUCCESS)
    return RET_WRONG_CONFIG;
  cfg.emptyQueTimeout = k->emptyQueTimeout;
  cfg.fullQueTimeout = k->fullQueTimeout;
  auto *ch = static_cast<CamDeviceBufChainCtx_t *>(osMalloc(sizeof(CamDeviceBufChainCtx_t)));
  if (!ch) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: cam device buffer create chain %d failed!\n", fn, id);
    return RET_FAILURE;
  }
  memset(static_cast<void *>(ch), 0, sizeof *ch);
  ch->chainId = id;
  if (const RESULT rc = BufMgmtInit(&cfg, &ch->bufMgmtHandle); rc != RET_SUCCESS) {
    (void)osFree(ch);
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d create bufMgmt failed(%d)\n", fn, id, rc);
    return rc;
  }
  if (kChains[id].readDoneEvent) {
    if (const OSLAYER_STATUS st = osEventInit(&ch->rdmaDoneEvent, 1, 0); st != OSLAYER_OK) {
      trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain(%d) create Semaphore/event failed %d\n", fn, id, st);
      (void)BufMgmtDeInit(ch->bufMgmtHandle);
      (void)osFree(ch);
      return RET_FAILURE;
    }
  } else {
    ch->userData = k->userData;
  }
  ch->state = CAMDEV_CHAIN_CREATED;
  b->pBufChainCtx[id] = ch;
  trace(0, CAM_DEV_BUFFER_INFO, "%s: buffer chain %d create success!!\n", fn, id);
  return RET_SUCCESS;
}

RESULT destroyChain(CamDeviceBufCtrlCtx_t *b, uint32_t id) {
  const char *fn = "CamDeviceDestoryBufChain";
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_CREATED, rc, fn);
  if (!ch) return rc;
  if ((rc = BufMgmtDeInit(ch->bufMgmtHandle)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d destory bufMgmt failed(%d)\n", fn, id, rc);
    return rc;
  }
  ch->bufMgmtHandle = nullptr;
  if (kChains[id].readDoneEvent && osEventDestroy(&ch->rdmaDoneEvent) != OSLAYER_OK) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain(%d) destory Semaphore/Event failed %d\n", fn, id, RET_FAILURE);
    return RET_FAILURE;
  }
  memset(static_cast<void *>(ch), 0, sizeof *ch);
  (void)osFree(ch);
  b->pBufChainCtx[id] = nullptr;
  trace(0, CAM_DEV_BUFFER_INFO, "%s: buffer chain %d destory success!!\n", fn, id);
  return RET_SUCCESS;
}

RESULT createPool(CamDeviceBufCtrlCtx_t *b, uint32_t id, CamDeviceBufPoolConfig_t *k) {
  const char *fn = "CamDeviceCreateBufPool";
  if (!k) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer pool config pointer is null!\n", fn);
    return RET_NULL_POINTER;
  }
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_CREATED, rc, fn);
  if (!ch) return rc;
  CamDeviceCtx_t *c = b->pCamDevCtx;
  if (k->bufNum > BUF_MGMT_MAX_BUFFERS) return RET_WRONG_CONFIG;
  ch->bufMode = k->bufMode;
  ch->blockNum = 0;
  if (k->bufMode == 1) {
    if (!k->pBufBaseList) {
      trace(0, CAM_DEV_BUFFER_ERR, "%s: please config buffer list!! buffer chain(%d),buffer mode(%d)\n", fn, id, k->bufMode);
      return RET_WRONG_CONFIG;
    }
    ch->pBufBaseList = k->pBufBaseList;
    ch->pIplAddrList = k->pIplAddrList;
  } else if (k->bufMode == 2) {
    const uint32_t bytes = k->bufNum * static_cast<uint32_t>(sizeof(uint32_t));
    ch->pBufBaseList = static_cast<uint32_t *>(osMalloc(bytes ? bytes : 4));
    ch->pIplAddrList = ch->pBufBaseList ? static_cast<uint32_t *>(osMalloc(bytes ? bytes : 4)) : nullptr;
    if (!ch->pBufBaseList || !ch->pIplAddrList) {
      freeLists(ch);
      return RET_OUT_OF_MEMORY;
    }
    k->isMapped = 1;
    for (uint32_t i = 0; i < k->bufNum; i++) {
      if ((rc = CamDeviceAllocResMemory(c->hHalHolder, k->bufSize, &ch->pIplAddrList[i], &ch->pIplAddrList[i])) !=
          RET_SUCCESS) {
        trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d alloc mem failed\n", fn, id);
        (void)returnBlocks(c, ch, fn);
        return rc;
      }
      ch->pBufBaseList[i] = (ch->pIplAddrList[i] + kBufAlign - 1) & ~(kBufAlign - 1);
      ch->blockNum++;
    }
    ch->bufSize = k->bufSize;
  } else {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: invalid buffer mode %d\n", fn, k->bufMode);
    return RET_WRONG_CONFIG;
  }
  auto giveBack = [&] {
    if (ch->bufMode == 2) (void)returnBlocks(c, ch, fn);
    else ch->pBufBaseList = ch->pIplAddrList = nullptr;
  };
  ch->held = static_cast<CamDeviceAtomicWord_t *>(osMalloc((k->bufNum ? k->bufNum : 1) * sizeof(CamDeviceAtomicWord_t)));
  if (!ch->held) {
    giveBack();
    return RET_OUT_OF_MEMORY;
  }
  ch->heldNum = k->bufNum;
  clearHeld(ch);
  const BufMgmtPoolConfig_t pool = {k->bufMode, k->bufNum, k->bufSize, static_cast<uint16_t>(kBufAlign),
                                    ch->pBufBaseList, kMetadataSize, k->isMapped, ch->pIplAddrList};
  if ((rc = BufMgmtCreatePool(&pool, ch->bufMgmtHandle)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d create buffer pool failed(%d)\n", fn, id, rc);
    freeHeld(ch);
    giveBack();
    return rc;
  }
  ch->state = CAMDEV_CHAIN_POOL;
  trace(0, CAM_DEV_BUFFER_INFO, "%s: buffer chain %d create buffer pool success!!\n", fn, id);
  return RET_SUCCESS;
}

RESULT destroyPool(CamDeviceBufCtrlCtx_t *b, uint32_t id) {
  const char *fn = "CamDeviceDestoryBufPool";
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_POOL, rc, fn);
  if (!ch) return rc;
  if ((rc = BufMgmtDestroyPool(ch->bufMgmtHandle)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d destory buffer pool failed(%d)\n", fn, id, rc);
    return rc;
  }
  freeHeld(ch);
  if (ch->bufMode == 2) {
    if ((rc = returnBlocks(b->pCamDevCtx, ch, fn)) != RET_SUCCESS) return rc;
  } else {
    ch->pBufBaseList = ch->pIplAddrList = nullptr;
  }
  ch->state = CAMDEV_CHAIN_CREATED;
  trace(0, CAM_DEV_BUFFER_INFO, "%s: buffer chain %d destory buffer pool success!!\n", fn, id);
  return RET_SUCCESS;
}

RESULT setupChain(CamDeviceBufCtrlCtx_t *b, uint32_t id) {
  const char *fn = "CamDeviceSetupBufMgmt";
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_POOL, rc, fn);
  if (!ch) return rc;
  if (kChains[id].input && (rc = BufMgmtRegisterEmptyBufNotifyCb(ch->bufMgmtHandle, CamDeviceBufferQueNotifyCb, ch)) !=
                               RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain index %d register notify callback failed(%d)\n", fn, id, rc);
    return rc;
  }
  if ((rc = BufMgmtStart(ch->bufMgmtHandle)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d start bufMgmt failed(%d)\n", fn, id, rc);
    if (kChains[id].input) (void)BufMgmtDeRegisterEmptyBufNotifyCb(ch->bufMgmtHandle);
    return rc;
  }
  clearHeld(ch);
  b->chainRunning[id] = 1;
  ch->state = CAMDEV_CHAIN_RUNNING;
  if ((rc = CamDeviceEngineConfigBufMgmt(b->pCamDevCtx, id)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: config CamEngine bufMgmt id %d failed(%d)!\n", fn, id, rc);
    return rc;
  }
  trace(0, CAM_DEV_BUFFER_INFO, "%s: buffer chain %d start bufMgmt success!!\n", fn, id);
  return RET_SUCCESS;
}

RESULT releaseChain(CamDeviceBufCtrlCtx_t *b, uint32_t id) {
  const char *fn = "CamDeviceReleaseBufMgmt";
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_RUNNING, rc, fn);
  if (!ch) return rc;
  if ((rc = BufMgmtStop(ch->bufMgmtHandle)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain %d stop bufMgmt failed(%d)\n", fn, id, rc);
    return rc;
  }
  if (kChains[id].input && (rc = BufMgmtDeRegisterEmptyBufNotifyCb(ch->bufMgmtHandle)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain index %d de-register notify callback failed(%d)\n", fn, id, rc);
    return rc;
  }
  clearHeld(ch);
  b->chainRunning[id] = 0;
  ch->state = CAMDEV_CHAIN_POOL;
  if ((rc = CamDeviceEngineConfigBufMgmt(b->pCamDevCtx, id)) != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: config CamEngine bufMgmt id %d failed(%d)!\n", fn, id, rc);
    return rc;
  }
  trace(0, CAM_DEV_BUFFER_INFO, "%s: buffer chain %d stop bufMgmt success!!\n", fn, id);
  return RET_SUCCESS;
}

RESULT enqueue(CamDeviceBufCtrlCtx_t *b, uint32_t id, BufMgmtBuffer_t *p) {
  const char *fn = "CamDeviceQbuffer";
  if (!p) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: Q mediabuffer pointer is null!\n", fn);
    return RET_NULL_POINTER;
  }
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_RUNNING, rc, fn);
  if (!ch) return rc;
  // Nothing is read or written through a descriptor before it is known to be one of this
  // chain's that Linux holds; taking the mark also refuses a second enqueue of it.
  const int64_t at = poolIndex(ch, p);
  if (at < 0 || ch->held[at].exchange(0, std::memory_order_acq_rel) != 1) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain index %d Q buffer to BufMgmtQue failed(%d)\n", fn, id, RET_WRONG_CONFIG);
    return RET_WRONG_CONFIG;
  }
  const ChainRow &row = kChains[id];
  if (row.input) {
    if (!p->pMetaData) {
      trace(0, CAM_DEV_BUFFER_ERR, "%s: pMetaData is NULL\n", fn);
      ch->held[at].store(1, std::memory_order_release);
      return RET_NULL_POINTER;
    }
    if ((rc = writeInputMetadata(b->pCamDevCtx, id, p, fn)) != RET_SUCCESS) {
      ch->held[at].store(1, std::memory_order_release);
      return rc;
    }
  }
  const uint32_t width = row.input ? get32(p->pMetaData, 904) : 0;
  const uint32_t height = row.input ? get32(p->pMetaData, 912) : 0;
  if ((rc = row.enqueue(ch->bufMgmtHandle, p)) != RET_SUCCESS) {
    ch->held[at].store(1, std::memory_order_release);
    trace(0, CAM_DEV_BUFFER_ERR, "%s: buffer chain index %d Q buffer to BufMgmtQue failed(%d)\n", fn, id, rc);
    return rc;
  }
  if (row.input && osEventTimedWait(&ch->rdmaDoneEvent, CamDeviceRdmaTimeoutMs(width, height)) != OSLAYER_OK) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: fpga rdma done event timeout (%d)\n", fn, rc);
    return RET_TIMEOUT;
  }
  return RET_SUCCESS;
}

RESULT dequeue(CamDeviceBufCtrlCtx_t *b, uint32_t id, BufMgmtBuffer_t **pp) {
  const char *fn = "CamDeviceDQbuffer";
  trace(0, CAM_DEV_BUFFER_DEBUG, " %s: bufId %d, enter\n", fn, id);
  if (!pp) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: DQ mediabuffer pointer is null!\n", fn);
    return RET_NULL_POINTER;
  }
  RESULT rc = RET_SUCCESS;
  CamDeviceBufChainCtx_t *ch = chainIn(b, id, CAMDEV_CHAIN_RUNNING, rc, fn);
  if (!ch) return rc;
  BufMgmtBuffer_t *p = nullptr;
  if ((rc = kChains[id].dequeue(ch->bufMgmtHandle, &p)) != RET_SUCCESS) return rc;
  if (!p) return RET_FAILURE;
  if (const int64_t at = poolIndex(ch, p); at >= 0) ch->held[at].store(1, std::memory_order_release);
  *pp = p;
  trace(0, CAM_DEV_BUFFER_DEBUG, " %s: bufId %d exit\n", fn, id);
  return RET_SUCCESS;
}

// Takes a chain down from whatever state it is in (the device's destroy).
void takeDown(CamDeviceBufCtrlCtx_t *b, uint32_t id) {
  CamDeviceBufChainCtx_t *ch = b->pBufChainCtx[id];
  if (ch && ch->state == CAMDEV_CHAIN_RUNNING) (void)releaseChain(b, id);
  if (ch && ch->state == CAMDEV_CHAIN_POOL) (void)destroyPool(b, id);
  if (ch && ch->state == CAMDEV_CHAIN_CREATED) (void)destroyChain(b, id);
  if ((ch = b->pBufChainCtx[id]) != nullptr) {
    // A chain its own steps could not take down: its record goes all the same.
    (void)osFree(ch);
    b->pBufChainCtx[id] = nullptr;
  }
}

template <typename Op>
RESULT forward(CamDeviceHandle_t h, uint32_t id, const char *fn, const char *enter, Op op) {
  camdev::Scope s(CAM_DEV_BUFFER_INFO, fn, enter, " %s exit\n", id);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: init Cam Device Context firstly!\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (id >= CAMDEV_BUF_CHAINS) return RET_WRONG_CONFIG;
  return op(&c->bufCtrl);
}

constexpr const char *kEnter = "%s: bufId:%d enter\n";

}  // namespace

extern "C" {

RESULT CamDeviceConvertBufQueBlockType(uint32_t blockType, uint32_t *pOpMode) {
  if (blockType > BUF_MGMT_QUE_BLOCKING) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: cam device BufQueBlockType not config right:%d\n", __func__, blockType);
    return RET_WRONG_CONFIG;
  }
  *pOpMode = blockType;
  return RET_SUCCESS;
}

uint32_t CamDeviceRdmaTimeoutMs(uint32_t width, uint32_t height) { return ((height + 45) * (width + 512) / 66) * 2; }

RESULT CamDeviceBufCtrlInit(CamDeviceCtx_t *c) {
  if (!c) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: cam device context pointer is null!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  CamDeviceBufCtrlCtx_t &b = c->bufCtrl;
  b.ispHwId = c->ispHwId, b.instanceId = c->instanceId, b.workMode = c->workMode, b.inputType = c->inputType;
  for (uint32_t i = 0; i < CAMDEV_BUF_CHAINS; i++) b.pBufChainCtx[i] = nullptr, b.chainRunning[i] = 0;
  b.pCamDevCtx = c;
  return RET_SUCCESS;
}

RESULT CamDeviceBufCtrlDeInit(CamDeviceCtx_t *c) {
  if (!c) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: cam device context pointer is null!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  CamDeviceBufCtrlCtx_t &b = c->bufCtrl;
  b.ispHwId = 6, b.workMode = 4, b.inputType = 4;
  // Chains Linux left behind are taken down whole, so their managers, events and memory go
  // with the device.
  for (uint32_t i = 0; i < CAMDEV_BUF_CHAINS; i++) takeDown(&b, i);
  for (uint32_t &r : b.chainRunning) r = 0;
  b.pCamDevCtx = nullptr;
  return RET_SUCCESS;
}

RESULT CamDeviceBufferQueNotifyCb(uint32_t event, void *pUserData) {
  auto *ch = static_cast<CamDeviceBufChainCtx_t *>(pUserData);
  if (!ch) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: invalid user context pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  if (event > 3) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: undefined cmd %d\n", __func__, event);
    return RET_NOT_SUPPORT;
  }
  if (event != BUF_MGMT_EVENT_EMPTY_BUFFER) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: unsupportd cmd %d\n", __func__, event);
    return RET_NOT_SUPPORT;
  }
  if (ch->chainId != 6 && ch->chainId != 7) return RET_INVALID_PARM;
  if (osEventSignal(&ch->rdmaDoneEvent) != OSLAYER_OK) {
    trace(0, CAM_DEV_BUFFER_ERR, "Can't event signal pBufChainCtx->rdmaDoneEvent\n");
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT KvoCamDeviceInitBufChain(CamDeviceHandle_t h, uint32_t id, const CamDeviceBufChainConfig_t *k) {
  return forward(h, id, __func__, "%s!, bufId:%d enter\n", [&](CamDeviceBufCtrlCtx_t *b) {
    const RESULT rc = createChain(b, id, k);
    if (rc != RET_SUCCESS) trace(0, CAM_DEV_BUFFER_ERR, "%s: init Cam Device bufio %d failed (ret %d)!\n", __func__, id, rc);
    return rc;
  });
}

RESULT KvoCamDeviceDeInitBufChain(CamDeviceHandle_t h, uint32_t id) {
  return forward(h, id, __func__, kEnter, [&](CamDeviceBufCtrlCtx_t *b) {
    const RESULT rc = destroyChain(b, id);
    if (rc != RET_SUCCESS)
      trace(0, CAM_DEV_BUFFER_ERR, "%s: Deinit Cam Device bufio %d failed (ret %d)!\n", __func__, id, rc);
    return rc;
  });
}

RESULT KvoCamDeviceCreateBufPool(CamDeviceHandle_t h, uint32_t id, CamDeviceBufPoolConfig_t *k) {
  return forward(h, id, __func__, kEnter, [&](CamDeviceBufCtrlCtx_t *b) { return createPool(b, id, k); });
}

RESULT KvoCamDeviceDestroyBufPool(CamDeviceHandle_t h, uint32_t id) {
  return forward(h, id, __func__, kEnter, [&](CamDeviceBufCtrlCtx_t *b) { return destroyPool(b, id); });
}

RESULT KvoCamDeviceSetupBufMgmt(CamDeviceHandle_t h, uint32_t id) {
  return forward(h, id, __func__, kEnter, [&](CamDeviceBufCtrlCtx_t *b) { return setupChain(b, id); });
}

RESULT KvoCamDeviceReleaseBufMgmt(CamDeviceHandle_t h, uint32_t id) {
  return forward(h, id, __func__, kEnter, [&](CamDeviceBufCtrlCtx_t *b) { return releaseChain(b, id); });
}

RESULT KvoCamDeviceEnQueBuffer(CamDeviceHandle_t h, uint32_t id, BufMgmtBuffer_t *p) {
  return forward(h, id, __func__, kEnter, [&](CamDeviceBufCtrlCtx_t *b) { return enqueue(b, id, p); });
}

RESULT KvoCamDeviceDeQueBuffer(CamDeviceHandle_t h, uint32_t id, BufMgmtBuffer_t **pp) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (id >= CAMDEV_BUF_CHAINS) return RET_WRONG_CONFIG;
  const RESULT rc = dequeue(&c->bufCtrl, id, pp);
  if (rc == RET_TIMEOUT) trace(0, CAM_DEV_BUFFER_WARN, "%s: buffer chain index %d DQ buffer time out!\n", __func__, id);
  else if (rc != RET_SUCCESS) trace(0, CAM_DEV_BUFFER_ERR, " %s: bufid:%d, ret: %d exit\n", __func__, id, rc);
  return rc;
}

RESULT KvoCamDeviceGetBufferSize(CamDeviceHandle_t h, uint32_t id, uint32_t *pSize) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_BUFFER_ERR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (!pSize) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: NUll pointer of cam device input param\n", __func__);
    return RET_NULL_POINTER;
  }
  if (id >= CAMDEV_BUF_CHAINS) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: parameter bufId=%d out of range\n", __func__, id);
    return RET_OUT_OF_RANGE;
  }
  const ChainRow &row = kChains[id];
  PicBufSizeParam_t p = {};
  switch (row.size) {
    case SizeRule::kNone:
      trace(0, CAM_DEV_BUFFER_ERR, " %s: cam device bufId not support:%d\n", __func__, id);
      return RET_OUT_OF_RANGE;
    case SizeRule::kOutPath:
    case SizeRule::kOutPathTimesExposures: {
      const CamDevicePipeOutFmt_t &f = c->outFmt[row.path];
      if (f.format >= camdev::kOutFormatCount || !camdev::kOutFormats[f.format].sizable) {
        trace(0, CAM_DEV_BUFFER_ERR, " %s: unsupport format=%d\n", __func__, f.format);
        return RET_NOT_SUPPORT;
      }
      const camdev::OutFormatRow &r = camdev::kOutFormats[f.format];
      p.width = f.width & 0xffffu, p.height = f.height & 0xffffu;
      p.picType = r.picType, p.containerBits = r.containerBits, p.packing = r.packing;
      p.layout = camdev::bitDepthCode(f.bitDepth);
      p.yuvStride = f.bufStride[0], p.rawStride = f.bufStride[1];
      break;
    }
    case SizeRule::kInPath:
    case SizeRule::kInPathRetiming: {
      const CamDeviceInMiFmt_t &m = c->inMiFmt[row.path];
      p.width = m.width & 0xffffu, p.height = m.height & 0xffffu;
      p.picType = m.dataFormat, p.containerBits = m.bayer, p.packing = m.miAlign;
      break;
    }
  }
  uint32_t size = 0;
  if (const RESULT rc = PicBufCalcSize(&p, &size); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_BUFFER_ERR, " %s: unsupport buffer io  =%d\n", __func__, rc);
    return rc;
  }
  if (row.size == SizeRule::kInPathRetiming) {
    uint32_t factor = 0;
    if (!camdev::lookUp(kRetiming, c->inFmt[1].inFormat, factor))
      trace(0, CAM_DEV_BUFFER_WARN, " %s: unsupport RETIMING format=%d\n", __func__, c->inFmt[1].inFormat);
    const uint64_t bytes = static_cast<uint64_t>(p.width) * p.height * factor * 2;
    if (bytes > 0xffffffffu) return RET_OUT_OF_RANGE;
    size = static_cast<uint32_t>(bytes);
  }
  if (row.size == SizeRule::kOutPathTimesExposures) {
    if (c->sensor.expNum < 2) return RET_WRONG_CONFIG;
    const uint64_t bytes = static_cast<uint64_t>(size) * c->sensor.expNum;
    if (bytes > 0xffffffffu) return RET_OUT_OF_RANGE;
    size = static_cast<uint32_t>(bytes);
  }
  *pSize = size;
  return RET_SUCCESS;
}

}  // extern "C"
