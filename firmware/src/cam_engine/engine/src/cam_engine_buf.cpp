// The buffer glue: the callbacks through which the memory interface, the read DMA and the
// video input ask for buffers and hand them back, moving each between the queues of its
// path's buffer manager. No buffer is lost: whatever cannot be queued full goes back to an
// empty queue.
#include "cam_engine_ctx.h"

CREATE_TRACER(CAM_ENGINE_BUF_INFO, "CAM_ENGINE_BUF_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_BUF_WARN, "CAM_ENGINE_BUF_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_ENGINE_BUF_ERROR, "CAM_ENGINE_BUF_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::load;

namespace {

constexpr uint32_t kOutputPaths = 5;

void stamp(BufMgmtBuffer_t *b) {
  if (!b->pMetaData) return;
  uint64_t us = 0;
  if (osTimeStampUs(&us) == OSLAYER_OK) static_cast<PicBufMetaData_t *>(b->pMetaData)->timestamp = us;
}

// The manager of output path p, when its settings name that path.
BufMgmtCtx_t *managerOf(CamEngineContext_t *c, uint32_t p) {
  if (load(c->bufMgmtCfg[p].path) != p) return nullptr;
  return c->bufMgmtCfg[p].hBufMgmt.load(std::memory_order_acquire);
}

BufMgmtCtx_t *dmaManager(CamEngineContext_t *c) { return c->dmaBufMgmtCfg.hBufMgmt.load(std::memory_order_acquire); }

// A buffer that cannot go where its event sends it returns to the empty queue of the manager
// that owns it, so that none is lost.
RESULT giveBack(BufMgmtBuffer_t *b) {
  if (!b->pOwner) return RET_NULL_POINTER;
  return BufMgmtReturnEmptyBuffer(b->pOwner, b);
}

RESULT fullBuffer(CamEngineContext_t *c, uint32_t event, BufMgmtBuffer_t *b) {
  const uint32_t p = event - LUMIC_MI_EVENT_FRAME_DONE;
  stamp(b);
  if (b->pMetaData) {
    auto *meta = static_cast<PicBufMetaData_t *>(b->pMetaData);
    CamEngineGetSensorInfo(c, meta);
    c->curFrameNum[p].store(meta->frameCount, std::memory_order_relaxed);
  }
  BufMgmtCtx_t *m = managerOf(c, p);
  if (!m || load(c->pathEnable[p]) == 0) {
    if (m) trace(0, CAM_ENGINE_BUF_INFO, "%s path disable\n", __func__);
    (void)giveBack(b);
    return RET_FAILURE;
  }
  const RESULT rc = BufMgmtPutFullBuffer(m, b);
  if (rc != RET_SUCCESS) (void)giveBack(b);
  return rc;
}

RESULT flushedOrDropped(CamEngineContext_t *c, uint32_t event, BufMgmtBuffer_t *b) {
  uint32_t p = 0;
  if (event >= LUMIC_MI_EVENT_BUFFER_FLUSHED && event < LUMIC_MI_EVENT_BUFFER_FLUSHED + kOutputPaths)
    p = event - LUMIC_MI_EVENT_BUFFER_FLUSHED;
  else if (event >= LUMIC_MI_EVENT_FRAME_DROPPED && event < LUMIC_MI_EVENT_FRAME_DROPPED + kOutputPaths)
    p = event - LUMIC_MI_EVENT_FRAME_DROPPED;
  else
    return RET_FAILURE;
  stamp(b);
  BufMgmtCtx_t *m = managerOf(c, p);
  if (!m) {
    trace(0, CAM_ENGINE_BUF_ERROR, "%s buffer handle is NULL!!\n", __func__);
    (void)giveBack(b);
    return RET_FAILURE;
  }
  // A buffer of a path switched off meanwhile still goes back to its empty queue.
  if (load(c->pathEnable[p]) == 0) trace(0, CAM_ENGINE_BUF_INFO, "%s path disable\n", __func__);
  return BufMgmtReturnEmptyBuffer(m, b);
}

RESULT flushFull(CamEngineContext_t *c, uint32_t event, BufMgmtBuffer_t *) {
  const uint32_t p = event - LUMIC_MI_EVENT_FULL_FLUSHED;
  BufMgmtCtx_t *m = managerOf(c, p);
  if (!m) return RET_FAILURE;
  for (;;) {
    uint32_t empty = 1;
    BufMgmtBuffer_t *b = nullptr;
    if (const RESULT rc = BufMgmtGetBufferQueueIsEmpty(m, BUF_MGMT_FULL_QUEUE, &empty); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_BUF_ERROR, "%s BufMgmtGetFullBuffer failed\n", __func__);
      return rc;
    }
    if (empty) return RET_SUCCESS;
    if (const RESULT rc = BufMgmtGetFullBuffer(m, &b); rc != RET_SUCCESS || !b) {
      trace(0, CAM_ENGINE_BUF_ERROR, "%s BufMgmtGetFullBuffer failed\n", __func__);
      return rc != RET_SUCCESS ? rc : RET_FAILURE;
    }
    if (const RESULT rc = BufMgmtReturnEmptyBuffer(m, b); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_BUF_ERROR, "%s BufMgmtReturnEmptyBuffer failed\n", __func__);
      return rc;
    }
    trace(0, CAM_ENGINE_BUF_INFO, "%s event %d flush path %d all buffer %p\n", __func__, event, p, static_cast<void *>(b));
  }
}

// The memory interface's event ranges, one handler each.
struct EventRange {
  uint32_t first, last;
  bool needsBuffer;
  RESULT (*handler)(CamEngineContext_t *, uint32_t, BufMgmtBuffer_t *);
  const char *refusal;
};

constexpr EventRange kMiEvents[] = {
    {LUMIC_MI_EVENT_FRAME_DONE, LUMIC_MI_EVENT_FRAME_DONE + 4, true, fullBuffer, "%s CamEngineCtrlFullBufferEventCb disable\n"},
    {LUMIC_MI_EVENT_BUFFER_FLUSHED, LUMIC_MI_EVENT_BUFFER_FLUSHED + 4, true, flushedOrDropped,
     "%s CamEngineCtrlFlushedAndDroppedBufferEventCb disable\n"},
    {LUMIC_MI_EVENT_FRAME_DROPPED, LUMIC_MI_EVENT_FRAME_DROPPED + 4, true, flushedOrDropped,
     "%s CamEngineCtrlFlushedAndDroppedBufferEventCb disable\n"},
    {LUMIC_MI_EVENT_FULL_FLUSHED, LUMIC_MI_EVENT_FULL_FLUSHED + 4, false, flushFull,
     "%s CamEngineCtrlFlushFullBufferEventCb disable\n"},
};

}  // namespace

extern "C" {

void CamEngineCtrlLumicDrvEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext) {
  trace(0, CAM_ENGINE_BUF_INFO, "%s event: 0x%x (enter)\n", __func__, event);
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c) return;
  for (const EventRange &r : kMiEvents) {
    if (event < r.first || event > r.last) continue;
    const RESULT rc = (r.needsBuffer && !pBuffer) ? RET_NULL_POINTER : r.handler(c, event, pBuffer);
    if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_BUF_INFO, r.refusal, __func__);
    return;
  }
  trace(0, CAM_ENGINE_BUF_WARN, "%s unknown event\n", __func__);
  if (pBuffer) (void)giveBack(pBuffer);
}

int CamEngineCtrlLumicDrvRequest(uint32_t path, BufMgmtBuffer_t **ppBuffer, void *pContext) {
  trace(0, CAM_ENGINE_BUF_INFO, "%s: UserPath_id:%d (enter)\n", __func__, path);
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c || !ppBuffer) return RET_NULL_POINTER;
  if (path >= kOutputPaths) {
    trace(0, CAM_ENGINE_BUF_WARN, "%s, unsupported mi path id %d \n", __func__, path);
    return RET_UNSUPPORTED_ID;
  }
  *ppBuffer = nullptr;
  BufMgmtCtx_t *m = managerOf(c, path);
  if (!m) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (buf mgmt null)\n", __func__);
    return RET_NOT_AVAILABLE;
  }
  if (load(c->pathEnable[path]) == 0) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s path[%d] disable\n", __func__, path);
    return RET_NOT_AVAILABLE;
  }
  BufMgmtBuffer_t *b = nullptr;
  if (BufMgmtRequestEmptyBuffer(m, &b) != RET_SUCCESS || !b) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (req buffer timed out)\n", __func__);
    return RET_NOT_AVAILABLE;
  }
  // A buffer without metadata cannot carry a picture description: it goes straight back and
  // the request hands out nothing.
  if (!b->pMetaData) {
    (void)BufMgmtReturnEmptyBuffer(m, b);
    return RET_NULL_POINTER;
  }
  *ppBuffer = b;
  trace(0, CAM_ENGINE_BUF_INFO, "%s: req mediabuffer:0x%x, Scimibuffer:0x%x, pmetadata:0x%x\n", __func__, b->bufAddr,
        b->secondAddr, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b->pMetaData)));
  return RET_SUCCESS;
}

// Every failure answers the one invalid address 0, never a result code as an address.
int CamEngineCtrlLumicBufMallocCb(void *pContext, uint32_t size) {
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c || size == 0 || !c->mmbHandle) return 0;
  uint32_t address = 0;
  const uint32_t block = KvoMmbAlloc(c->mmbHandle, size, &address, 0);
  if (block == KVO_MMB_ALLOC_FAILED || block == 0) return 0;
  return static_cast<int>(block);
}

int CamEngineCtrlLumicBufFreeCb(void *pContext, uint32_t address) {
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c) return RET_INVALID_PARM;
  if (!c->mmbHandle) return RET_NULL_POINTER;
  return KvoMmbFree(c->mmbHandle, address);
}

int CamEngineCtrlLumicDrvRdmaRequest(uint32_t, BufMgmtBuffer_t **ppBuffer, void *pContext) {
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c || !ppBuffer) return RET_FAILURE;
  *ppBuffer = nullptr;
  BufMgmtCtx_t *m = dmaManager(c);
  if (!m) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (buf mgmt null)\n", __func__);
    return RET_NOT_AVAILABLE;
  }
  BufMgmtBuffer_t *b = nullptr;
  if (BufMgmtGetFullBuffer(m, &b) != RET_SUCCESS || !b) return RET_NOT_AVAILABLE;
  if (!b->pMetaData) {
    (void)BufMgmtReturnEmptyBuffer(m, b);
    return RET_NULL_POINTER;
  }
  trace(0, CAM_ENGINE_BUF_INFO, "%s (req input full buffer %p)\n", __func__, static_cast<void *>(b));
  *ppBuffer = b;
  return RET_SUCCESS;
}

void CamEngineCtrlLumicDrvRdmaEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext) {
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c) return;
  if (event != LUMIC_MI_EVENT_RDMA_FLUSHED) {
    trace(0, CAM_ENGINE_BUF_WARN, "%s unknown event\n", __func__);
    if (pBuffer) (void)giveBack(pBuffer);
    return;
  }
  if (!pBuffer) {
    trace(0, CAM_ENGINE_BUF_ERROR, "%s null pointer\n", __func__);
    return;
  }
  stamp(pBuffer);
  BufMgmtCtx_t *m = dmaManager(c);
  if ((m ? BufMgmtReturnEmptyBuffer(m, pBuffer) : giveBack(pBuffer)) != RET_SUCCESS)
    trace(0, CAM_ENGINE_BUF_ERROR, "%s return error\n", __func__);
}

RESULT CamEngineCtrlVideoInRequest(uint32_t userPath, BufMgmtBuffer_t **ppBuffer, void *pContext) {
  trace(0, CAM_ENGINE_BUF_INFO, "%s: UserPath_id:%d (enter)\n", __func__, userPath);
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  RESULT rc = RET_FAILURE;
  if (!c || !ppBuffer || userPath > 1) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (exit res=%d)\n", __func__, rc);
    return rc;
  }
  *ppBuffer = nullptr;
  BufMgmtCtx_t *m = userPath == 0 ? dmaManager(c) : nullptr;
  BufMgmtBuffer_t *b = nullptr;
  if (!m) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (buf mgmt null)\n", __func__);
    rc = RET_NOT_AVAILABLE;
  } else if (BufMgmtRequestEmptyBuffer(m, &b) != RET_SUCCESS || !b) {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (req input buffer timed out)\n", __func__);
    rc = RET_NOT_AVAILABLE;
  } else if (!b->pMetaData) {
    (void)BufMgmtReturnEmptyBuffer(m, b);
    rc = RET_NULL_POINTER;
  } else {
    trace(0, CAM_ENGINE_BUF_INFO, "%s (req empty buffer %p)\n", __func__, static_cast<void *>(b));
    *ppBuffer = b;
    rc = RET_SUCCESS;
  }
  trace(0, CAM_ENGINE_BUF_INFO, "%s (exit res=%d)\n", __func__, rc);
  return rc;
}

void CamEngineCtrlVideoInEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext) {
  auto *c = static_cast<CamEngineContext_t *>(pContext);
  if (!c) return;
  RESULT rc = RET_SUCCESS;
  switch (event) {
    case 0x1001:
    case 0x2001:
    case 0x3001: {
      if (!pBuffer) {
        if (event != 0x3001) trace(0, CAM_ENGINE_BUF_ERROR, "%s null pointer\n", __func__);
        return;
      }
      stamp(pBuffer);
      BufMgmtCtx_t *m = dmaManager(c);
      if (!m) rc = giveBack(pBuffer);
      else rc = event == 0x1001 ? BufMgmtPutFullBuffer(m, pBuffer) : BufMgmtReturnEmptyBuffer(m, pBuffer);
      if (rc != RET_SUCCESS && event == 0x1001) rc = giveBack(pBuffer);
      break;
    }
    case 0x1002:
    case 0x2002:
      if (!pBuffer) {
        trace(0, CAM_ENGINE_BUF_ERROR, "%s null pointer\n", __func__);
        return;
      }
      // The engine serves no second video-input path: its buffer goes home unfilled.
      rc = giveBack(pBuffer);
      break;
    default:
      trace(0, CAM_ENGINE_BUF_WARN, "%s unknown event\n", __func__);
      if (pBuffer) rc = giveBack(pBuffer);
      break;
  }
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_BUF_ERROR, "%s return error\n", __func__);
}

}  // extern "C"

namespace {

// ---- Registration with the producers, as one table ----

enum class Group : uint8_t { kMi, kRdma, kVideoIn };

struct Registration {
  Group group;
  const char *regName, *deregName;
  RESULT (*reg)(CamEngineContext_t *);
  RESULT (*dereg)(CamEngineContext_t *);
};

RESULT vinCall(CamEngineContext_t *c, RESULT (*const CamEngineVideoInOps_t::*slot)(void *)) {
  const CamEngineVideoInOps_t *ops = c->videoInOps;
  if (!ops || !(ops->*slot) || !c->hVideoIn) return RET_SUCCESS;
  return (ops->*slot)(c->hVideoIn);
}

constexpr Registration kRegistrations[] = {
    {Group::kMi, "LumicMiRegisterEventCb", "LumicMiDeRegisterEventCb",
     [](CamEngineContext_t *c) { return LumicMiRegisterEventCb(c->hLumic, CamEngineCtrlLumicDrvEventCb, c); },
     [](CamEngineContext_t *c) { return LumicMiDeRegisterEventCb(c->hLumic); }},
    {Group::kMi, "LumicMiRegisterRequestCb", "LumicMiDeRegisterRequestCb",
     [](CamEngineContext_t *c) { return LumicMiRegisterRequestCb(c->hLumic, CamEngineCtrlLumicDrvRequest, c); },
     [](CamEngineContext_t *c) { return LumicMiDeRegisterRequestCb(c->hLumic); }},
    {Group::kMi, "LumicMiRegisterBufPairCb", "LumicMiDeRegisterBufPairCb",
     [](CamEngineContext_t *c) {
       return LumicMiRegisterBufPairCb(c->hLumic, CamEngineCtrlLumicBufMallocCb, CamEngineCtrlLumicBufFreeCb, c);
     },
     [](CamEngineContext_t *c) { return LumicMiDeRegisterBufPairCb(c->hLumic); }},
    {Group::kRdma, "LumicMiRdmaRegisterEventCb", "LumicMiRdmaDeRegisterEventCb",
     [](CamEngineContext_t *c) { return LumicMiRdmaRegisterEventCb(c->hLumic, CamEngineCtrlLumicDrvRdmaEventCb, c); },
     [](CamEngineContext_t *c) { return LumicMiRdmaDeRegisterEventCb(c->hLumic); }},
    {Group::kRdma, "LumicMiRdmaRegisterRequestCb", "LumicMiRdmaDeRegisterRequestCb",
     [](CamEngineContext_t *c) { return LumicMiRdmaRegisterRequestCb(c->hLumic, CamEngineCtrlLumicDrvRdmaRequest, c); },
     [](CamEngineContext_t *c) { return LumicMiRdmaDeRegisterRequestCb(c->hLumic); }},
    {Group::kVideoIn, "VideoInRegisterRequestCb", "VideoInDeRegisterRequestCb",
     [](CamEngineContext_t *c) {
       const CamEngineVideoInOps_t *ops = c->videoInOps;
       if (!ops || !ops->registerRequestCb || !c->hVideoIn) return RESULT{RET_SUCCESS};
       return ops->registerRequestCb(c->hVideoIn, CamEngineCtrlVideoInRequest, c);
     },
     [](CamEngineContext_t *c) { return vinCall(c, &CamEngineVideoInOps_t::deregisterRequestCb); }},
    {Group::kVideoIn, "VideoInRegisterEventCb", "VideoInDeRegisterEventCb",
     [](CamEngineContext_t *c) {
       const CamEngineVideoInOps_t *ops = c->videoInOps;
       if (!ops || !ops->registerEventCb || !c->hVideoIn) return RESULT{RET_SUCCESS};
       return ops->registerEventCb(c->hVideoIn, CamEngineCtrlVideoInEventCb, c);
     },
     [](CamEngineContext_t *c) { return vinCall(c, &CamEngineVideoInOps_t::deregisterEventCb); }},
};

bool groupApplies(const CamEngineContext_t *c, Group g) {
  switch (g) {
    case Group::kMi: return true;
    case Group::kRdma: return c->inputType == 2 || c->workMode == 3;
    case Group::kVideoIn: return c->inputType != 2 && c->workMode == 3;
  }
  return false;
}

}  // namespace

extern "C" {

RESULT CamEngineMiRegCb(CamEngineHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  if (!h->hLumic) return RET_NULL_POINTER;
  for (const Registration &r : kRegistrations) {
    if (!groupApplies(h, r.group)) continue;
    if (const RESULT rc = r.reg(h); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_BUF_ERROR, "%s: %s failed(%d)\n", __func__, r.regName, rc);
      return RET_FAILURE;
    }
  }
  return RET_SUCCESS;
}

// Every registration is removed, whatever the output type, so that the next start finds the
// producers free; every removal is attempted.
RESULT CamEngineMiUnRegCb(CamEngineHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  if (!h->hLumic) {
    trace(0, CAM_ENGINE_BUF_ERROR, "%s null pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  RESULT result = RET_SUCCESS;
  for (const Registration &r : kRegistrations) {
    if (!groupApplies(h, r.group)) continue;
    if (const RESULT rc = r.dereg(h); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_BUF_ERROR, "%s: %s failed(%d)\n", __func__, r.deregName, rc);
      result = RET_FAILURE;
    }
  }
  return result;
}

}  // extern "C"
