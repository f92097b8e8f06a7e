// The read DMA (work modes 2 and 3): a thread takes full input buffers from the camera engine,
// programs the read channel for each and starts it; the channel's idle interrupt hands each
// buffer back with the read-DMA event.
#include <string.h>

#include <atomic>

#include "hal_api.h"
#include "isp_block.h"
#include "isp_drv_priv.h"
#include "kvo_mmb.h"
#include "lumic_mi_internal.h"
#include "pic_buf.h"
#include "trace.h"

CREATE_TRACER(LUMIC_MI_RDMA_INFO, "LUMIC_MI_RDMA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_MI_RDMA_ERROR, "LUMIC_MI_RDMA_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;

constexpr uint32_t kReadPath = 1, kUsingDepth = 15, kIdleWaitMs = 1000, kRetryMs = 10;  // one tick
constexpr uint32_t kRdmaSource = 7, kIdleBit = 1u << 24, kFrameEndBits = 0x1b;
constexpr uint8_t kTraceModule = 19;

// Buffers handed to the DMA and not yet given back, oldest first. The thread appends, the
// interrupt handler takes out; a buffer whose start failed leaves again from the back.
struct UsingQueue {
  BufMgmtBuffer_t *slot[kUsingDepth];
  uint32_t head, count;
};

}  // namespace

struct MiRdmaContext {
  HalIrqCtx_t irq;
  osThread thread;
  UsingQueue using_;
  osEvent exitEvent;
  std::atomic<uint8_t> exiting;
  uint8_t mcm_dma_idle;
  uint8_t frameEnd;
  LumicMiRequestCb_t requestCb;
  void *requestUser;
  LumicMiEventCb_t eventCb;
  void *eventUser;
  BufMgmtBuffer_t *pendingBuffer;
  osEvent rdmaIdleEvent;
  uint32_t needBuffer;
  osEvent miDone;
  std::atomic<uint8_t> threadStopped;
  osMutex bufMutex;  // guards the using queue and the pending buffer
};

namespace {

MiRdmaContext *rdma(LumicDrvHandle_t h) { return h ? static_cast<MiRdmaContext *>(h->rdmaCtx) : nullptr; }

bool push(MiRdmaContext *c, BufMgmtBuffer_t *b) {
  osMutexGuard g(&c->bufMutex);
  UsingQueue &q = c->using_;
  if (!g.ok() || q.count == kUsingDepth) return false;
  q.slot[(q.head + q.count++) % kUsingDepth] = b;
  return true;
}

BufMgmtBuffer_t *popOldest(MiRdmaContext *c) {
  osMutexGuard g(&c->bufMutex);
  UsingQueue &q = c->using_;
  if (!g.ok() || q.count == 0) return nullptr;
  BufMgmtBuffer_t *b = q.slot[q.head];
  q.head = (q.head + 1) % kUsingDepth;
  q.count--;
  return b;
}

// Takes a buffer out of the queue wherever it is; false when it is not there.
bool remove(MiRdmaContext *c, BufMgmtBuffer_t *b) {
  osMutexGuard g(&c->bufMutex);
  UsingQueue &q = c->using_;
  if (!g.ok()) return false;
  for (uint32_t i = 0; i < q.count; i++) {
    if (q.slot[(q.head + i) % kUsingDepth] != b) continue;
    for (uint32_t j = i; j + 1 < q.count; j++) q.slot[(q.head + j) % kUsingDepth] = q.slot[(q.head + j + 1) % kUsingDepth];
    q.count--;
    return true;
  }
  return false;
}

RESULT flush(MiRdmaContext *c, uint32_t path, BufMgmtBuffer_t *b) {
  if (!c) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_NULL_POINTER;
  }
  if (path != kReadPath) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: (path out of range!)\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  if (c->eventCb && b) c->eventCb(LUMIC_MI_EVENT_RDMA_FLUSHED, b, c->eventUser);
  return RET_SUCCESS;
}

// The record of one input picture, and whether what the channel reads lies inside its buffer.
bool describe(const BufMgmtBuffer_t *b, LumicMiRdmaCfg_t &cfg) {
  const auto *pi = static_cast<const PicBufInfo_t *>(b->pMetaData);
  if (!pi) return false;
  cfg = {};
  cfg.type = pi->type;
  cfg.baseAddr = pi->plane[0].baseAddr;
  cfg.width = pi->plane[0].width;
  cfg.height = pi->plane[0].height;
  cfg.align = pi->plane[0].alignMode;
  cfg.rawSwap = static_cast<uint8_t>(pi->swaps[0]);
  const LumicMiRdmaLines_t l = LumicMiRdmaLineLengths(&cfg);
  if (!l.ok || cfg.align > 4) return false;  // a description the channel cannot read
  // The channel takes the base address without its low four bits: it reads from there.
  const uint64_t start = cfg.baseAddr & ~uint64_t{0xF}, end = start + l.pictureBytes;
  return start >= b->bufAddr && end <= uint64_t{b->bufAddr} + b->bufSize && l.pictureBytes <= 0x0fffffff;
}

// An input the channel cannot read as described goes back unread. Nothing was started, so no
// idle interrupt or frame will follow: the thread asks for the next input at once instead of
// waiting for one, and serves on.
RESULT handBackUnread(MiRdmaContext *c, BufMgmtBuffer_t *b) {
  remove(c, b);
  flush(c, kReadPath, b);
  c->needBuffer = 1;
  return RET_SUCCESS;
}

RESULT LumicMiRdmaStart(LumicDrvHandle_t h, BufMgmtBuffer_t *b) {
  MiRdmaContext *c = rdma(h);
  if (!c) return RET_WRONG_HANDLE;
  LumicMiRdmaCfg_t cfg = {};
  if (!describe(b, cfg)) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: picture not readable in buffer 0x%x, handed back unread\n", __func__,
          b->bufAddr);
    return handBackUnread(c, b);
  }
  if (h->workMode == 2) {
    const PicBufSizeParam_t param = {cfg.width, cfg.height, cfg.type, 0, cfg.align, 0, 0, 0};
    uint32_t size = 0;
    if (PicBufCalcSize(&param, &size) != RET_SUCCESS) {
      trace(0, LUMIC_MI_RDMA_ERROR, "%s:%d get rawBufferSize failed\n", __func__, 228);
      return handBackUnread(c, b);
    }
    if (KvoMmbFlushCache(h->hMmb, cfg.baseAddr, size) != RET_SUCCESS)
      trace(0, LUMIC_MI_RDMA_INFO, "%s (KvoMmbFlushCache failed)\n", __func__);
  }
  trace(0, LUMIC_MI_RDMA_INFO, "%s:addr %08x\n", __func__, cfg.baseAddr);
  uint8_t port = 0;
  if (HalPathAxiPortIdGet(h->hHal, HAL_MCM_READ_PATH, &port) != RET_SUCCESS)
    trace(0, LUMIC_MI_RDMA_ERROR, "%s unsupport ISP path: %d", __func__, HAL_MCM_READ_PATH);
  cfg.axiPortId = port;
  RESULT rc = isp_block::send(h, ISP_DRV_CMD_RDMA_CFG, &cfg, true);
  if (rc != RET_SUCCESS) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s:failed to config RDMA\n", __func__);
  } else {
    uint32_t zero = 0;
    rc = isp_block::send(h, ISP_DRV_CMD_RDMA_START, &zero, true);
    if (rc != RET_SUCCESS) trace(0, LUMIC_MI_RDMA_ERROR, "%s:failed to start RDMA\n", __func__);
  }
  if (rc != RET_SUCCESS) {
    // Out of the queue first, so no idle interrupt hands it back a second time.
    remove(c, b);
    if (flush(c, kReadPath, b) != RET_SUCCESS)
      trace(0, LUMIC_MI_RDMA_ERROR, "%s:failed to call LumicMiRdmaFlushBuffer\n", __func__);
  }
  return rc;
}

RESULT LumicMiRdmaPreStart(LumicDrvHandle_t h, MiRdmaContext *c, BufMgmtBuffer_t *b) {
  if (!push(c, b)) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to enqueue using buffer\n", __func__);
    osMutexGuard g(&c->bufMutex);
    c->pendingBuffer = b;
    return RET_SUCCESS;
  }
  {
    osMutexGuard g(&c->bufMutex);
    c->pendingBuffer = nullptr;
  }
  const RESULT rc = LumicMiRdmaStart(h, b);
  if (rc != RET_SUCCESS) trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to start RDMA\n", __func__);
  return rc;
}

// Asks for the next input buffer; none is no failure, the next pass asks again a tick later.
RESULT HandleRdmaReady(LumicDrvHandle_t h, MiRdmaContext *c) {
  BufMgmtBuffer_t *b = nullptr;
  if (!c->requestCb || c->requestCb(kReadPath, &b, c->requestUser) != 0 || !b) {
    c->needBuffer = 1;
    osSleep(kRetryMs);
    return RET_SUCCESS;
  }
  c->needBuffer = 0;  // an input handed back unread sets it again
  if (const RESULT rc = LumicMiRdmaPreStart(h, c, b)) {
    trace(0, LUMIC_MI_RDMA_ERROR, "LumicMiRdmaPreStart failed !\n");
    return rc;
  }
  return RET_SUCCESS;
}

RESULT pass(LumicDrvHandle_t h, MiRdmaContext *c) {
  BufMgmtBuffer_t *pending = nullptr;
  {
    osMutexGuard g(&c->bufMutex);
    pending = c->pendingBuffer;
  }
  if (pending) {
    if (!push(c, pending)) return RET_SUCCESS;  // still full: the next pass tries again
    {
      osMutexGuard g(&c->bufMutex);
      c->pendingBuffer = nullptr;
    }
    if (const RESULT rc = LumicMiRdmaStart(h, pending)) {
      trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to start RDMA\n", __func__);
      return rc;
    }
  }
  if (h->workMode == 2) {
    if (c->needBuffer != 1 && osEventTimedWait(&c->rdmaIdleEvent, kIdleWaitMs) != OSLAYER_OK) return RET_SUCCESS;
  } else if (h->workMode == 3) {
    if (c->needBuffer != 1) {
      osEventWait(&c->miDone);
      if (c->exiting.load()) return RET_SUCCESS;
    }
  } else {
    return RET_SUCCESS;
  }
  if (c->exiting.load()) return RET_SUCCESS;
  return HandleRdmaReady(h, c);
}

void requestBufThread(void *arg) {
  auto h = static_cast<LumicDrvHandle_t>(arg);
  MiRdmaContext *c = rdma(h);
  if (!h || !c) {
    trace(0, LUMIC_MI_RDMA_ERROR, !h ? "%s: invalid argument\n" : "%s: invalid MiRdmaContext\n", __func__);
    return;
  }
  {
    osMutexGuard g(&c->bufMutex);
    c->pendingBuffer = nullptr;
  }
  while (!c->exiting.load()) {
    if (const RESULT rc = pass(h, c); rc != RET_SUCCESS) {
      // The driver runs on without its read DMA until the next start: say so.
      trace(0, LUMIC_MI_RDMA_ERROR, "%s: read-DMA thread ends on failure %d\n", __func__, rc);
      return;
    }
  }
}

}  // namespace

namespace mi {

void rdmaFrameDone(LumicDrvHandle_t h) {
  MiRdmaContext *c = rdma(h);
  if (c && h->workMode == 3 && c->threadStopped.load() == 0) osEventSignal(&c->miDone);
}

}  // namespace mi

extern "C" {

RESULT LumicMiRdmaInit(LumicDrvHandle_t h) {
  setTraceModule(LUMIC_MI_RDMA_INFO, kTraceModule);
  setTraceModule(LUMIC_MI_RDMA_ERROR, kTraceModule);
  if (!h) return RET_WRONG_HANDLE;
  auto *c = static_cast<MiRdmaContext *>(osMalloc(sizeof(MiRdmaContext)));
  if (!c) {
    trace(0, LUMIC_MI_RDMA_ERROR, "failed to malloc mi rdma context memory\n");
    return RET_OUT_OF_MEMORY;
  }
  memset(static_cast<void *>(c), 0, sizeof *c);
  if (osMutexInit(&c->bufMutex) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to init mutex for bufMutex\n", __func__);
    osFree(c);
    return RET_FAILURE;
  }
  c->needBuffer = 1;
  c->mcm_dma_idle = c->frameEnd = 1;
  c->threadStopped.store(1);
  h->rdmaCtx = c;
  return RET_SUCCESS;
}

RESULT LumicMiRdmaRelease(LumicDrvHandle_t h) {
  MiRdmaContext *c = rdma(h);
  if (!c) return RET_WRONG_HANDLE;
  osMutexDestroy(&c->bufMutex);
  h->rdmaCtx = nullptr;
  return osFree(c) == OSLAYER_OK ? RET_SUCCESS : RET_FAILURE;
}

static RESULT registrable(LumicDrvHandle_t h) {
  if (!rdma(h)) return RET_WRONG_HANDLE;
  const LumicDrvState_t s = get(h->state);
  return s == LUMIC_DRV_STATE_INIT || s == LUMIC_DRV_STATE_STOPPED ? RET_SUCCESS : RET_WRONG_STATE;
}

RESULT LumicMiRdmaRegisterRequestCb(LumicDrvHandle_t h, LumicMiRequestCb_t func, void *user) {
  if (const RESULT rc = registrable(h)) return rc;
  MiRdmaContext *c = rdma(h);
  if (c->requestCb) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  c->requestCb = func;
  c->requestUser = user;
  return RET_SUCCESS;
}

RESULT LumicMiRdmaDeRegisterRequestCb(LumicDrvHandle_t h) {
  if (const RESULT rc = registrable(h)) return rc;
  rdma(h)->requestCb = nullptr;
  rdma(h)->requestUser = nullptr;
  return RET_SUCCESS;
}

RESULT LumicMiRdmaRegisterEventCb(LumicDrvHandle_t h, LumicMiEventCb_t func, void *user) {
  if (const RESULT rc = registrable(h)) return rc;
  MiRdmaContext *c = rdma(h);
  if (c->eventCb) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  c->eventCb = func;
  c->eventUser = user;
  return RET_SUCCESS;
}

RESULT LumicMiRdmaDeRegisterEventCb(LumicDrvHandle_t h) {
  if (const RESULT rc = registrable(h)) return rc;
  rdma(h)->eventCb = nullptr;
  rdma(h)->eventUser = nullptr;
  return RET_SUCCESS;
}

RESULT LumicMiRdmaFlushBuffer(MiRdmaContext *c, uint32_t path, BufMgmtBuffer_t *b) { return flush(c, path, b); }

// Runs in the HAL thread of source 7. It always answers 0: a failure is traced, so the thread
// keeps serving the channel.
int rdmaIrqHandler(HalIrqCtx_t *irq) {
  if (!irq) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_SUCCESS;
  }
  auto h = static_cast<LumicDrvHandle_t>(irq->isrThread.userCtx);
  MiRdmaContext *c = rdma(h);
  const uint32_t mis = irq->misValue;
  irq->misValue = 0;
  if (!c) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_SUCCESS;
  }
  trace(0, LUMIC_MI_RDMA_INFO, "%s: mis 0x%08x\n", __func__, mis);
  if (mis & kIdleBit) {
    c->mcm_dma_idle = 1;
    if (BufMgmtBuffer_t *b = popOldest(c)) {
      trace(0, LUMIC_MI_RDMA_INFO, "%s: %p free buffer %p\n", __func__, static_cast<void *>(c), static_cast<void *>(b));
      if (flush(c, kReadPath, b) != RET_SUCCESS) trace(0, LUMIC_MI_RDMA_ERROR, "LumicMiRdmaFlushBuffer failed !\n");
    }
  }
  if (mis & kFrameEndBits) c->frameEnd = 1;
  if (c->mcm_dma_idle && c->frameEnd) {
    if (h->workMode != 3 && osEventSignal(&c->rdmaIdleEvent) != OSLAYER_OK) {
      trace(0, LUMIC_MI_RDMA_ERROR, "%s: rdmaIdleEvent signal failed\n", __func__);
      return RET_SUCCESS;
    }
    c->mcm_dma_idle = c->frameEnd = 0;
  }
  trace(0, LUMIC_MI_RDMA_INFO, "%s: mcm_dma_idle %d frameEnd %d\n", __func__, c->mcm_dma_idle, c->frameEnd);
  return RET_SUCCESS;
}

RESULT LumicMiCreateRdmaThread(LumicDrvHandle_t h) {
  MiRdmaContext *c = rdma(h);
  if (!c) return RET_WRONG_HANDLE;
  if (osEventInit(&c->exitEvent, 1, 0) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to init mcm rdma exit event\n", __func__);
    return RET_FAILURE;
  }
  if (osEventInit(&c->rdmaIdleEvent, 1, 0) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to init mcm rdma rdmaIdleEvent event\n", __func__);
    osEventDestroy(&c->exitEvent);
    return RET_FAILURE;
  }
  c->using_ = {};
  memset(&c->irq, 0, sizeof c->irq);
  c->irq.isrSrc = kRdmaSource;
  c->irq.misReg = h->regBaseOffset + 0x16d0;
  c->irq.icrReg = h->regBaseOffset + 0x16d8;
  strncpy(c->irq.name, "rdmaIrqHandl", HAL_IRQ_NAME_SIZE - 1);
  if (BinderHalConnectIrq(h->hBinder, &c->irq, 0, 0, rdmaIrqHandler, h) != RET_SUCCESS) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to connnect irq to process mcm irq\n", __func__);
    osEventDestroy(&c->rdmaIdleEvent);
    osEventDestroy(&c->exitEvent);
    return RET_FAILURE;
  }
  if (osEventInit(&c->miDone, 1, 0) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to init mcm rdma miDone event\n", __func__);
    BinderHalDisconnectIrq(h->hBinder, &c->irq);
    osEventDestroy(&c->rdmaIdleEvent);
    osEventDestroy(&c->exitEvent);
    return RET_FAILURE;
  }
  c->mcm_dma_idle = c->frameEnd = 1;
  c->needBuffer = 1;
  c->exiting.store(0);
  c->threadStopped.store(0);
  c->thread.name = "RdmaThread";
  c->thread.stackSize = 1024;
  if (osThreadCreate(&c->thread, requestBufThread, h) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: failed to creat thread to request buf\n", __func__);
    c->threadStopped.store(1);
    if (BinderHalDisconnectIrq(h->hBinder, &c->irq) != RET_SUCCESS)
      trace(0, LUMIC_MI_RDMA_ERROR, "%s:%d  binder hal error\n", __func__, __LINE__);
    osEventDestroy(&c->miDone);
    osEventDestroy(&c->rdmaIdleEvent);
    osEventDestroy(&c->exitEvent);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT LumicMiDestroyRdmaThread(LumicDrvHandle_t h) {
  MiRdmaContext *c = rdma(h);
  if (!c) return RET_WRONG_HANDLE;
  c->exiting.store(1);
  if (osEventSignal(&c->exitEvent) != OSLAYER_OK || osEventSignal(&c->miDone) != OSLAYER_OK ||
      osEventSignal(&c->rdmaIdleEvent) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: calling osEventSignal failed.\n", __func__);
    return RET_FAILURE;
  }
  osThreadWait(&c->thread);
  c->threadStopped.store(1);
  if (osThreadClose(&c->thread) != OSLAYER_OK) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s: calling osThreadClose failed.\n", __func__);
    return RET_FAILURE;
  }
  if (const RESULT rc = BinderHalDisconnectIrq(h->hBinder, &c->irq); rc != RET_SUCCESS) {
    trace(0, LUMIC_MI_RDMA_ERROR, "%s:%d  binder hal error\n", __func__, 625);
    return rc;
  }
  // Every buffer still held goes back: the queued ones oldest first, then the pending one.
  while (BufMgmtBuffer_t *b = popOldest(c)) flush(c, kReadPath, b);
  BufMgmtBuffer_t *pending = nullptr;
  {
    osMutexGuard g(&c->bufMutex);
    pending = c->pendingBuffer;
    c->pendingBuffer = nullptr;
  }
  if (pending) flush(c, kReadPath, pending);
  RESULT rc = RET_SUCCESS;
  for (osEvent *e : {&c->rdmaIdleEvent, &c->exitEvent, &c->miDone})
    if (osEventDestroy(e) != OSLAYER_OK) rc = RET_FAILURE;
  if (rc != RET_SUCCESS) trace(0, LUMIC_MI_RDMA_ERROR, "%s: oslayer destroy failed.\n", __func__);
  c->needBuffer = 1;
  c->mcm_dma_idle = c->frameEnd = 1;
  return rc;
}

}  // extern "C"
