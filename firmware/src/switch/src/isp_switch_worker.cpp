// The ISP switch's active side: creation and teardown of its resources, the worker that
// starts the best queued request, the run-list preparation with the common registers, the
// fetch end, and the WDR statistics buffer.
#include <string.h>

#include <atomic>

#include "isp_switch_api.h"
#include "switch_internal.h"
#include "trace.h"

CREATE_TRACER(SWITCH_WORKER_INFO, "SWITCH-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(SWITCH_WORKER_ERROR, "SWITCH-ERROR: ", TRACE_LEVEL_ERROR, 1);

uint8_t HwSchduleDepth = 4;

namespace {

using switch_internal::kNoFrame;

constexpr uint32_t kWdrSize = 0x100000, kWdrUnits = 0x10000, kWdrRegion = 1;
constexpr uint32_t kWdrSizeReg = 0x72f8, kWdrAddrReg = 0x72f4, kWdrCfgReg = 0x72f0;
constexpr uint32_t kWdrPortReg = 0x14f0, kWdrEnableReg = 0x14f4;
constexpr uint32_t kMmbFailed = 0xffffffffu;
constexpr uint32_t kStartBusy = RET_BUSY;

bool isSet(osEvent *e) { return osEventTimedWait(e, 0) == OSLAYER_OK; }

// Releases the frame event once, whichever of the worker's shutdown and the teardown is first.
void releaseFrameEvent(SwitchContext_t *ctx) {
  if (std::atomic_ref<uint8_t>(ctx->frameEventReleased).exchange(1) == 0) osEventSignal(&ctx->frameEvent);
}

int8_t inFlight(SwitchContext_t *ctx) { return std::atomic_ref<int8_t>(ctx->hwInFlight).load(); }

// The created resources in order; the teardown of a failed creation runs the undo steps of
// those made, in reverse.
struct Resource {
  const char *failure;
  RESULT (*make)(SwitchContext_t *);
  void (*undo)(SwitchContext_t *);
};

RESULT ok(OSLAYER_STATUS s) { return s == OSLAYER_OK ? RET_SUCCESS : RET_FAILURE; }

void SwitchThreadHandler(void *arg);

const Resource kResources[] = {
    {"%s (creating command queue of depth: %d failed)\n",
     [](SwitchContext_t *c) { return ok(osQueueInit(&c->cmdQueue, c->cmdQueueDepth, sizeof(SwitchCmd_t))); },
     [](SwitchContext_t *c) { osQueueDestroy(&c->cmdQueue); }},
    {"%s (creating Hw queue of depth: %d failed)\n",
     [](SwitchContext_t *c) { return ok(osQueueInit(&c->HwSchduleQueue, HwSchduleDepth, 1)); },
     [](SwitchContext_t *c) { osQueueDestroy(&c->HwSchduleQueue); }},
    {"%s (request list failed)\n",
     [](SwitchContext_t *c) {
       c->hwInFlight = 0;
       PriorityQueueInit(&c->requestQueue);
       return ok(osMutexInit(&c->requestMutex));
     },
     [](SwitchContext_t *c) {
       PriorityQueueDeinit(&c->requestQueue);
       osMutexDestroy(&c->requestMutex);
     }},
    {"%s (exit event failed)\n", [](SwitchContext_t *c) { return ok(osEventInit(&c->exitEvent, 1, 0)); },
     [](SwitchContext_t *c) { osEventDestroy(&c->exitEvent); }},
    {"%s (irq locks failed)\n",
     [](SwitchContext_t *c) {
       if (osMutexInit(&c->irqThreadLock) != OSLAYER_OK) return RET_FAILURE;
       if (osMutexInit(&c->commonMutex) != OSLAYER_OK) {
         osMutexDestroy(&c->irqThreadLock);
         return RET_FAILURE;
       }
       memset(c->commonShadow, 0, sizeof c->commonShadow);
       return RET_SUCCESS;
     },
     [](SwitchContext_t *c) {
       osMutexDestroy(&c->commonMutex);
       osMutexDestroy(&c->irqThreadLock);
     }},
    {"%s (frame event failed)\n", [](SwitchContext_t *c) { return ok(osEventInit(&c->frameEvent, 1, 0)); },
     [](SwitchContext_t *c) { osEventDestroy(&c->frameEvent); }},
    {"%s (Open Hal Instance failed)\n",
     [](SwitchContext_t *c) {
       c->hHal = HalIspOpen(static_cast<uint8_t>(c->ispId));
       return c->hHal ? RET_SUCCESS : RET_FAILURE;
     },
     [](SwitchContext_t *c) {
       HalIspClose(c->hHal);
       c->hHal = nullptr;
     }},
    {"%s (Init Start Engine failed)\n",
     [](SwitchContext_t *c) {
       IspStartEngineConfig_t cfg = {nullptr, static_cast<uint8_t>(c->ispId), c->hHal, c->mcmOption, 2, 0};
       const RESULT rc = IspStartEngineInit(&cfg);
       c->hStartEngine = cfg.handle;
       return rc;
     },
     [](SwitchContext_t *c) {
       IspStartEngineDeinit(c->hStartEngine);
       c->hStartEngine = nullptr;
     }},
    {"%s (Register Start Engine CallBack Function failed)\n",
     [](SwitchContext_t *c) { return IspStartEngineRegisterEventCb(c->hStartEngine, SwitchStartEngineFEEndCb, c); },
     [](SwitchContext_t *c) { IspStartEngineDeregisterEventCb(c->hStartEngine); }},
    {"%s (Switch Set WDR Buffer failed)\n", [](SwitchContext_t *c) { return SwitchSetWDRBuffer(c); },
     [](SwitchContext_t *c) { SwitchDestoryWDRBuffer(c); }},
    // The worker comes last: it runs only over a complete switch.
    {"%s (creating handler thread failed)\n",
     [](SwitchContext_t *c) {
       c->state = SWITCH_STATE_INITIALIZED;
       c->thread.name = "SwitchThread";
       return ok(osThreadCreate(&c->thread, SwitchThreadHandler, c));
     },
     [](SwitchContext_t *) {}},
};
constexpr size_t kResourceCount = sizeof kResources / sizeof kResources[0];

// Option 0 waits for each frame's end; option 1 only while the sequencer queue is full.
// The frame event may stand from a frame end nobody waited for, so option 1 checks its
// queue again after each wait.
bool sequencerFull(SwitchContext_t *ctx) { return inFlight(ctx) - 1 >= HwSchduleDepth; }
bool mustWaitForFrame(SwitchContext_t *ctx) {
  if (ctx->mcmOption != SWITCH_MCM_OPT_SW) return sequencerFull(ctx);
  return SwitchGetState(ctx) == SWITCH_STATE_BUSY;
}

// Puts a request back at the head of its priority after a busy sequencer slot. The frame
// end's schedule command for it was owed under the lock of the refusal; this worker reads
// that command only after the request is back. A request not put back owes nothing.
bool requeue(SwitchContext_t *ctx, uint8_t id) {
  {
    osMutexGuard g(&ctx->requestMutex);
    if (g.ok() &&
        PriorityQueueEnqueue(&ctx->requestQueue, static_cast<uint8_t>(ctx->devInfo[id].priority), id) == RET_SUCCESS)
      return true;
  }
  osMutexGuard g(&ctx->irqThreadLock);
  if (g.ok() && ctx->deferred > 0) ctx->deferred--;
  return false;
}

// A request whose start failed is dropped; its marks go so that the device can ask again.
void dropRequest(SwitchContext_t *ctx, SwitchDevInfo_t &d) {
  {
    osMutexGuard g(&ctx->commonMutex);
    d.runListPrepared = 0;
    d.reRequest = 0;
  }
  {
    osMutexGuard g(&ctx->irqThreadLock);
    d.pendingMis = kNoFrame;
    ctx->fetchPending = 0;
  }
  if (ctx->mcmOption == SWITCH_MCM_OPT_SW || inFlight(ctx) == 0) SwitchSetState(ctx, SWITCH_STATE_READY);
}

// Takes the best request and starts it. Only a failure of the switch's own locks or run-list
// access ends the worker (non-zero); a refused start is handled here.
RESULT schedule(SwitchContext_t *ctx) {
  uint8_t id;
  {
    osMutexGuard g(&ctx->requestMutex);
    if (!g.ok()) return RET_FAILURE;
    id = PriorityQueueDequeue(&ctx->requestQueue);
  }
  if (id == PRIORITY_QUEUE_EMPTY) return RET_SUCCESS;  // nothing to do
  if (id >= SWITCH_MAX_DEV || ctx->devInfo[id].active != 1) {
    trace(0, SWITCH_WORKER_ERROR, "%s LINE:%d, requestDevID state is false !\n", __func__, __LINE__);
    return RET_SUCCESS;
  }
  if (ctx->mcmOption > SWITCH_MCM_OPT_HW) {
    trace(0, SWITCH_WORKER_ERROR, "%s wrong mcm opt %d\n", __func__, ctx->mcmOption);
    return RET_FAILURE;
  }
  SwitchDevInfo_t &d = ctx->devInfo[id];
  IspCmdBufferHandle_t cb = d.hIspCmdBuffer;
  if (!cb) trace(0, SWITCH_WORKER_ERROR, "%s LINE:%d, hIspCmdBuffer is NULL!\n", __func__, __LINE__);
  uint32_t r18 = 0, mi = 0, mask = 0, ctrl = 0, addr = 0, num = 0, dma = 0;
  {
    // The patch and the reads under the mutex of the merge: a fetch end may rebuild the list.
    osMutexGuard g(&ctx->commonMutex);
    if (!g.ok()) return RET_FAILURE;
    RESULT rc = IspCmdBufferReadRunReg(cb, 0x18, &r18);
    if (rc == RET_SUCCESS) {
      r18 = (r18 & ~0xf0000cu) | ((id & 0x3u) << 20) | (((id >> 2) & 0x3u) << 2);
      rc = IspCmdBufferWriteRunReg(cb, 0x18, r18);
      if (rc != RET_SUCCESS) trace(0, SWITCH_WORKER_ERROR, "%s IspCmdBufferWriteRunReg (failed)\n", __func__);
    }
    if (rc == RET_SUCCESS) rc = IspCmdBufferReadRunReg(cb, 0x1300, &mi);
    if (rc == RET_SUCCESS) rc = IspCmdBufferReadRunReg(cb, 0x16c0, &mask);
    if (rc == RET_SUCCESS) rc = IspCmdBufferReadRunReg(cb, 0x400, &ctrl);
    if (rc == RET_SUCCESS) rc = IspCmdBufferReadRunReg(cb, 0x1324, &addr);
    if (rc != RET_SUCCESS) {
      trace(0, SWITCH_WORKER_ERROR, "%s IspCmdBufferReadRunReg (failed)\n", __func__);
      return rc;
    }
    num = d.cmdNum;
    dma = d.cmdDmaAddr;
  }
  {
    // A device with a frame still in the sequencer keeps that frame's state; its next
    // frame is armed when that one completes.
    osMutexGuard g(&ctx->irqThreadLock);
    if (!g.ok()) return RET_FAILURE;
    d.armedMis = mi & mask & 0x19;
    if (d.framesInFlight == 0) {
      d.pendingMis = d.armedMis;
      d.ispStatus = (ctrl & 0xe) ? 0 : 1;
      d.completeOnFetch = (ctrl & 0xe) ? 0 : 1;
      d.accMis = 0;
    }
  }
  trace(0, SWITCH_WORKER_INFO, "%s  currID %d, requestDevID %d, mi_addr 0x%08x\n", __func__, ctx->currDevID, id, addr);
  if (KvoMmbFlushCache(ctx->hMmb, dma, num * sizeof(IspCmdBufferEntry_t)) != RET_SUCCESS)
    trace(0, SWITCH_WORKER_ERROR, "%s (KvoMmbFlushCache failed)\n", __func__);
  SwitchSetState(ctx, SWITCH_STATE_BUSY);
  const StartEngineBuffer_t buf = {id, num, dma, SwitchCommonShadow(ctx, 0x160c), d.pingPong};
  RESULT rc;
  if (ctx->mcmOption == SWITCH_MCM_OPT_SW) {
    ctx->nextDevID = ctx->currDevID = id;
    switch_internal::fetchStarting(ctx);
    rc = IspStartEngineStart(ctx->hStartEngine, buf);
  } else {
    // The start and the move into flight under one lock: the frame's interrupts find the
    // device current or queued, and a refused start leaves nothing to undo.
    osMutexGuard g(&ctx->irqThreadLock);
    if (!g.ok()) return RET_FAILURE;
    rc = ctx->hwInFlight > 0 && ctx->hwInFlight - 1 >= HwSchduleDepth ? static_cast<RESULT>(kStartBusy)
                                                                        : IspStartEngineStart(ctx->hStartEngine, buf);
    // A frame end that frees the slot takes this lock, so it comes after the debt is marked.
    if (rc == static_cast<RESULT>(kStartBusy)) ctx->deferred++;
    if (rc == RET_SUCCESS) {
      if (ctx->hwInFlight == 0) {
        ctx->currDevID = id;
      } else if (osQueueTryWrite(&ctx->HwSchduleQueue, &id) != OSLAYER_OK) {
        trace(0, SWITCH_WORKER_ERROR, "%s: osQueueWrite failed \n", __func__);
        return RET_FAILURE;
      }
      std::atomic_ref<int8_t>(ctx->hwInFlight).fetch_add(1);
      d.framesInFlight++;
    }
  }
  if (rc == static_cast<RESULT>(kStartBusy)) {
    // Both buffers of the device's slot still hold frames: wait for one to end.
    if (!requeue(ctx, id)) {
      dropRequest(ctx, d);
      return RET_SUCCESS;
    }
    trace(0, SWITCH_WORKER_INFO, "%s device %d slot busy, request kept\n", __func__, id);
    return RET_SUCCESS;
  }
  if (rc != RET_SUCCESS) {
    trace(0, SWITCH_WORKER_ERROR, "%s IspStartEngineStart (failed)\n", __func__);
    trace(0, SWITCH_WORKER_ERROR, "%s request of device %d dropped (%d)\n", __func__, id, rc);
    dropRequest(ctx, d);
    return RET_SUCCESS;
  }
  trace(0, SWITCH_WORKER_INFO, "%s LINE:%d, CameraSwitch currID %d, nextID %d,pingpong Flag %d\n", __func__, __LINE__,
        ctx->currDevID, id, d.pingPong);
  // Under the merge's mutex: the started frame's fetch end may already rebuild the list,
  // which reads the buffer side.
  osMutexGuard g(&ctx->commonMutex);
  if (!g.ok()) return RET_FAILURE;
  d.pingPong ^= 1;
  return RET_SUCCESS;
}

void SwitchThreadHandler(void *arg) {
  auto *ctx = static_cast<SwitchContext_t *>(arg);
  for (;;) {
    if (isSet(&ctx->exitEvent)) break;
    if (mustWaitForFrame(ctx)) {
      if (osEventWait(&ctx->frameEvent) != OSLAYER_OK) continue;
      trace(0, SWITCH_WORKER_INFO, "%s LINE %d,(osStatus %d)\n", __func__, __LINE__, 0);
      if (isSet(&ctx->exitEvent)) break;
      if (ctx->mcmOption == SWITCH_MCM_OPT_SW || !sequencerFull(ctx)) SwitchSetState(ctx, SWITCH_STATE_READY);
      continue;
    }
    SwitchCmd_t cmd;
    if (osQueueRead(&ctx->cmdQueue, &cmd) != OSLAYER_OK) continue;
    trace(0, SWITCH_WORKER_INFO, "%s LINE %d,(received command %d)\n", __func__, __LINE__, cmd.id);
    const uint32_t state = SwitchGetState(ctx);
    if (state == SWITCH_STATE_INITIALIZED) {
      if (cmd.id == SWITCH_CMD_SHUTDOWN) {
        trace(0, SWITCH_WORKER_INFO, "%s LINE %d, (SWITCH_CMD_SHUTDOWN)\n", __func__, __LINE__);
        if (SwitchCheckDevState(ctx) == 0) {
          SwitchSetState(ctx, SWITCH_STATE_INVALID);
          releaseFrameEvent(ctx);
        }
      } else {
        trace(0, SWITCH_WORKER_ERROR, "%s Line : %d, (invalid command %d)\n", __func__, __LINE__, cmd.id);
      }
    } else if (state == SWITCH_STATE_READY || state == SWITCH_STATE_BUSY) {
      if (cmd.id == SWITCH_CMD_SCHEDULE) {
        if (schedule(ctx) != RET_SUCCESS) break;
      } else {
        trace(0, SWITCH_WORKER_ERROR, "%s Line : %d, (invalid command %d)\n", __func__, __LINE__, cmd.id);
      }
    }
  }
  trace(0, SWITCH_WORKER_INFO, "%s (exit)\n", __func__);
}

}  // namespace

// The common registers, in merge order: what a recorded write adds to the shadow, and how a
// run list takes the shared bits.
const SwitchCommonReg_t switchCommonRegs[SWITCH_COMMON_REG_NUM] = {
    {0x18, 0, 0x0f030380, 0, 0, 0, 0},     {0x5bc, 0, 0, 0, 0x4, 0, 0},
    {0x1200, 0x1ffe0, 0x1ffe0, 0, 0, 0, 1}, {0x1284, 0, 0, 1, 0, 0, 1},
    {0x1288, 0, 0, 1, 0, 0, 1},             {0x1300, 0x600c0, 0x600c0, 0, 0, 0, 1},
    {0x1600, 0x1b, 0x1b, 0, 0x20, 0, 1},    {0x1604, 0x3cff0, 0x3cff0, 0, 0, 0, 1},
    {0x1608, 0xff33, 0xff33, 0, 0, 0, 1},   {0x160c, 0x080001ff, 0x080001ff, 0, 0, 0, 1},
    {0x16c0, 0xc0, 0xc0, 0, 0, 0, 1},       {0x16e8, 0, 0, 0, 0, 1, 0},
};

namespace switch_internal {

RESULT prepare(SwitchContext_t *ctx, SwitchDevInfo_t *dev) { return SwitchCmdBufferUpdate(ctx, dev); }

}  // namespace switch_internal

extern "C" {

uint32_t SwitchCommonShadow(SwitchContext_t *ctx, uint32_t reg) {
  if (!ctx) return 0;
  for (size_t i = 0; i < SWITCH_COMMON_REG_NUM; i++)
    if (switchCommonRegs[i].reg == reg) return std::atomic_ref<uint32_t>(ctx->commonShadow[i]).load();
  return 0;
}

RESULT SwitchCreate(SwitchContext_t *ctx) {
  if (!ctx) return RET_NULL_POINTER;
  for (size_t i = 0; i < kResourceCount; i++) {
    const RESULT rc = kResources[i].make(ctx);
    if (rc == RET_SUCCESS) continue;
    trace(0, SWITCH_WORKER_ERROR, kResources[i].failure, __func__, ctx->cmdQueueDepth);
    while (i-- > 0) kResources[i].undo(ctx);
    return rc == RET_OUT_OF_MEMORY ? rc : RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT SwitchDestroy(SwitchContext_t *ctx) {
  if (!ctx) return RET_NULL_POINTER;
  RESULT rc = RET_SUCCESS;
  // The worker is woken by every road it may be waiting on, then waited for, so nothing it
  // uses is released under it.
  if (osEventSignal(&ctx->exitEvent) != OSLAYER_OK) {
    trace(0, SWITCH_WORKER_ERROR, "%s (Send Exit Event to Thread failed)\n", __func__);
    rc = RET_FAILURE;
  }
  const SwitchCmd_t cmd = {SWITCH_CMD_SHUTDOWN, 0};
  if (osQueueTryWrite(&ctx->cmdQueue, &cmd) != OSLAYER_OK)
    trace(0, SWITCH_WORKER_ERROR, "%s (send command failed -> RESULT=%d)\n", __func__, RET_FAILURE);
  releaseFrameEvent(ctx);
  if (osThreadWait(&ctx->thread) != OSLAYER_OK || osThreadClose(&ctx->thread) != OSLAYER_OK) {
    trace(0, SWITCH_WORKER_ERROR, "%s (closing handler thread failed)\n", __func__);
    rc = RET_FAILURE;
  }
  if (SwitchDestoryWDRBuffer(ctx) != RET_SUCCESS) {
    trace(0, SWITCH_WORKER_ERROR, "%s (Destory WDR Buffer Function failed)\n", __func__);
    return RET_FAILURE;
  }
  // A fetch still running (the last device closed while its frame completes, or before its
  // frame came) refuses the deregistration with 12; the teardown goes on: the engine's deinit
  // disconnects the fetch interrupt and waits for its handler, so nothing calls back after it.
  if (const RESULT rc = IspStartEngineDeregisterEventCb(ctx->hStartEngine); rc != RET_SUCCESS && rc != RET_WRONG_STATE) {
    trace(0, SWITCH_WORKER_ERROR, "%s (De Register Start Engine CallBack Function failed)\n", __func__);
    return RET_FAILURE;
  }
  if (IspStartEngineDeinit(ctx->hStartEngine) != RET_SUCCESS) return RET_FAILURE;
  if (HalIspClose(ctx->hHal) != RET_SUCCESS) return RET_FAILURE;
  ctx->hHal = nullptr;
  ctx->hStartEngine = nullptr;
  SwitchCmd_t left;
  while (osQueueTryRead(&ctx->cmdQueue, &left) == OSLAYER_OK) {
  }
  PriorityQueueDeinit(&ctx->requestQueue);
  if (osMutexDestroy(&ctx->requestMutex) != OSLAYER_OK || osMutexDestroy(&ctx->irqThreadLock) != OSLAYER_OK ||
      osMutexDestroy(&ctx->commonMutex) != OSLAYER_OK)
    rc = RET_FAILURE;
  if (osEventDestroy(&ctx->exitEvent) != OSLAYER_OK) {
    trace(0, SWITCH_WORKER_ERROR, "%s (Destroy Exit Event failed)\n", __func__);
    rc = RET_FAILURE;
  }
  if (osQueueDestroy(&ctx->cmdQueue) != OSLAYER_OK) {
    trace(0, SWITCH_WORKER_ERROR, "%s (destroying command queue failed)\n", __func__);
    rc = RET_FAILURE;
  }
  if (osEventDestroy(&ctx->frameEvent) != OSLAYER_OK) {
    trace(0, SWITCH_WORKER_ERROR, "%s (Destroy Frame Event failed)\n", __func__);
    rc = RET_FAILURE;
  }
  if (osQueueDestroy(&ctx->HwSchduleQueue) != OSLAYER_OK) rc = RET_FAILURE;
  return rc;
}

RESULT SwitchSendCommand(SwitchContext_t *ctx, const SwitchCmd_t *cmd) {
  if (!ctx) {
    trace(0, SWITCH_WORKER_ERROR, "%s pSwitchCtx is Null Pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  if (!cmd) return RET_NULL_POINTER;
  trace(0, SWITCH_WORKER_INFO, "%s: (enter),command %d\n", __func__, cmd->id);
  if (SwitchGetState(ctx) == SWITCH_STATE_INVALID) return RET_CANCELED;
  if (const OSLAYER_STATUS s = osQueueWrite(&ctx->cmdQueue, cmd); s != OSLAYER_OK) {
    trace(0, SWITCH_WORKER_ERROR, "%s: (sending command to queue failed -> OSLAYER_STATUS=%d)\n", __func__, s);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT SwitchCmdBufferUpdate(SwitchContext_t *ctx, SwitchDevInfo_t *dev) {
  if (!ctx || !dev) return RET_NULL_POINTER;
  IspCmdBufferRunInfo_t info = {};
  osMutexGuard g(&ctx->commonMutex);
  if (!g.ok()) return RET_FAILURE;
  if (const RESULT rc = IspCmdBufferGetRunBuffer(dev->hIspCmdBuffer, &info, dev->pingPong); rc != RET_SUCCESS) {
    trace(0, SWITCH_WORKER_ERROR, "%s: Get RunBufferInfo Failed!\n", __func__);
    return rc;
  }
  trace(0, SWITCH_WORKER_INFO, "%s: Update Cmd Buffer Dev %d, PingPong Buffeer %d \n", __func__, dev->vid, dev->pingPong);
  dev->cmdNum = info.currCmdNum;
  dev->cmdDmaAddr = info.cmdDmaAddr;
  HalIspContext_t *hal = ctx->hHal;
  for (size_t i = 0; i < SWITCH_COMMON_REG_NUM; i++) {
    const SwitchCommonReg_t &r = switchCommonRegs[i];
    uint32_t run = 0;
    if (const RESULT rc = IspCmdBufferReadRunReg(dev->hIspCmdBuffer, r.reg, &run); rc != RET_SUCCESS) {
      trace(0, SWITCH_WORKER_ERROR, "%s IspCmdBufferReadRunReg (failed)\n", __func__);
      trace(0, SWITCH_WORKER_ERROR, "%s: SwitchUpdateCommonRegister failed \n", __func__);
      return rc;
    }
    uint32_t &shadow = ctx->commonShadow[i];
    uint32_t v = run;
    if (r.hwMask) v |= (HalReadReg(hal, r.reg) | shadow) & r.hwMask;
    if (r.orShadow) v |= shadow;
    v &= ~r.clearBits;
    if (r.zero) v = 0;
    if (const RESULT rc = IspCmdBufferWriteRunReg(dev->hIspCmdBuffer, r.reg, v); rc != RET_SUCCESS) {
      trace(0, SWITCH_WORKER_ERROR, "%s IspCmdBufferWriteRunReg (failed)\n", __func__);
      trace(0, SWITCH_WORKER_ERROR, "%s: SwitchUpdateCommonRegister failed \n", __func__);
      return rc;
    }
    if (r.shadowed) std::atomic_ref<uint32_t>(shadow).store(v);
  }
  return RET_SUCCESS;
}

RESULT SwitchUpdateCommonRegister(SwitchContext_t *ctx, uint32_t reg, uint32_t value) {
  if (!ctx) return RET_WRONG_HANDLE;
  osMutexGuard g(&ctx->commonMutex);
  if (!g.ok()) return RET_FAILURE;
  for (size_t i = 0; i < SWITCH_COMMON_REG_NUM; i++) {
    const SwitchCommonReg_t &r = switchCommonRegs[i];
    if (r.reg != reg || !r.accMask) continue;
    std::atomic_ref<uint32_t>(ctx->commonShadow[i]).fetch_or(value & r.accMask);
    return RET_SUCCESS;
  }
  trace(0, SWITCH_WORKER_INFO, "%s Not update\n", __func__);
  return RET_SUCCESS;
}

void SwitchStartEngineFEEndCb(int event, void *pUserContext) {
  trace(0, SWITCH_WORKER_INFO, "%s (enter evt=%04x)\n", __func__, event);
  auto *ctx = static_cast<SwitchContext_t *>(pUserContext);
  if (!ctx) {
    trace(0, SWITCH_WORKER_ERROR, "%s pUserContext is NULL \n", __func__);
    return;
  }
  const uint32_t id = ctx->currDevID;
  if (id >= SWITCH_MAX_DEV) {
    trace(0, SWITCH_WORKER_ERROR, "%s: switch device id out of range.\n", __func__);
    return;
  }
  SwitchDevInfo_t &d = ctx->devInfo[id];
  bool rebuild = false;
  {
    osMutexGuard g(&ctx->commonMutex);
    if (d.runListPrepared) {
      d.runListPrepared = 0;
      if (d.reRequest) {
        // The list is built again for the request waiting on it, which has yet to be fetched.
        rebuild = true;
        d.reRequest = 0;
        d.runListPrepared = 1;
      }
    }
  }
  if (rebuild && SwitchCmdBufferUpdate(ctx, &d) != RET_SUCCESS)
    trace(0, SWITCH_WORKER_ERROR, "%s SwitchCmdBufferUpdate Failed! \n", __func__);
  // Option 0: a list whose 0x400 bits 1-3 are clear raises no ISP frame bits to wait for;
  // its fetch end stands for them.
  if (ctx->mcmOption == SWITCH_MCM_OPT_SW && event == ISP_START_ENGINE_EVENT_FETCH_DONE)
    switch_internal::fetchEnded(ctx, id);
}

RESULT SwitchSetWDRBuffer(SwitchContext_t *ctx) {
  if (!ctx) {
    trace(0, SWITCH_WORKER_ERROR, "%s pSwitchCtx is Null Pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  const uint32_t addr = KvoMmbAlloc(ctx->hMmb, kWdrSize, nullptr, kWdrRegion);
  if (addr == kMmbFailed || addr == 0) {
    // The failure value is no address: nothing is programmed with it.
    trace(0, SWITCH_WORKER_ERROR, "%s wdrStaAddr value is 0x%x\n", __func__, addr);
    ctx->wdrStaAddr = 0;
    return RET_OUT_OF_MEMORY;
  }
  ctx->wdrStaAddr = addr;
  HalIspContext_t *hal = ctx->hHal;
  HalWriteReg(hal, kWdrSizeReg, kWdrUnits);
  HalWriteReg(hal, kWdrAddrReg, addr);
  HalWriteReg(hal, kWdrCfgReg, 32);
  RESULT rc = RET_SUCCESS;
  uint8_t wr = 0, rd = 0;
  if (HalPathAxiPortIdGet(hal, HAL_ISP_SELF2_PATH, &wr) != RET_SUCCESS) {
    trace(0, SWITCH_WORKER_ERROR, "%s unsupport ISP path: %d", __func__, HAL_ISP_SELF2_PATH);
    rc = RET_OUT_OF_RANGE;
  }
  if (HalPathAxiPortIdGet(hal, HAL_ISP_SELF2_READ_PATH, &rd) != RET_SUCCESS) {
    trace(0, SWITCH_WORKER_ERROR, "%s unsupport ISP path: %d", __func__, HAL_ISP_SELF2_READ_PATH);
    rc = RET_OUT_OF_RANGE;
  }
  uint32_t v = HalReadReg(hal, kWdrPortReg);
  v |= (1u << 8) | (1u << 18) | (1u << 22) | (1u << 27);
  v &= ~(1u << 21);
  v = (v & ~0x3ff00u & ~0xffu) | (static_cast<uint32_t>(rd) << 10) | wr;
  HalWriteReg(hal, kWdrPortReg, v);
  HalWriteReg(hal, kWdrEnableReg, HalReadReg(hal, kWdrEnableReg) | 1u);
  return rc;
}

RESULT SwitchDestoryWDRBuffer(SwitchContext_t *ctx) {
  if (!ctx) return RET_NULL_POINTER;
  const uint32_t addr = HalReadReg(ctx->hHal, kWdrAddrReg);
  if (addr == 0) return RET_SUCCESS;
  if (const RESULT rc = KvoMmbFree(ctx->hMmb, addr); rc != RET_SUCCESS) {
    trace(0, SWITCH_WORKER_ERROR, "%s KvoMmbFree (failed)\n", __func__);
    return rc;
  }
  HalWriteReg(ctx->hHal, kWdrAddrReg, 0);
  return RET_SUCCESS;
}

}  // extern "C"
