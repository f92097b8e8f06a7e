// The ISP switch's interrupt side: every interrupt of the shared ISP goes to the device whose
// frame runs (sources 14 and 15 to the device that registered them), the frame-end bits are
// collected until the frame is complete, and the completion hands the device its own records.
#include <string.h>

#include <atomic>

#include "isp_switch_api.h"
#include "switch_internal.h"
#include "trace.h"

CREATE_TRACER(SWITCH_IRQ_INFO, "SWITCH-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(SWITCH_IRQ_ERROR, "SWITCH-ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using switch_internal::kNoFrame;

// What a delivered source does at the switch.
enum Role : uint8_t {
  kForward = 0,  // forwarded to the current device
  kIsp,          // ISP frame bits: 0x22 collected for the completion test
  kMi,           // memory-interface frame-end bits (0x1b) held back until completion
  kOwner14,      // forwarded to the device that registered source 14
  kOwner15,      // ... source 15
};

struct Route {
  uint8_t queue;  // the device queue that receives the record
  Role role;
};

// Indexed by the delivered source. 4 and 5 reach source 3's queue and 20..27 and 29 source
// 19's; they keep their own number in the record and play no part in the completion test.
constexpr Route kRoutes[SWITCH_IRQ_SRC_COUNT] = {
    {0, kIsp},      {1, kForward},  {2, kForward},  {3, kMi},       {3, kForward},  {3, kForward},
    {6, kForward},  {7, kForward},  {8, kForward},  {9, kForward},  {10, kForward}, {11, kForward},
    {12, kForward}, {13, kForward}, {14, kOwner14}, {15, kOwner15}, {16, kForward}, {17, kForward},
    {18, kForward}, {19, kForward}, {19, kForward}, {19, kForward}, {19, kForward}, {19, kForward},
    {19, kForward}, {19, kForward}, {19, kForward}, {19, kForward}, {28, kForward}, {19, kForward},
    {30, kForward},
};

constexpr uint32_t kIspFrameBits = 0x22, kMiFrameBits = 0x1b, kFetchRecordBit = 1u << 24;
constexpr uint32_t kFromSwitchOnly[] = {7, 18, 28};  // never connected at the HAL

bool halConnected(uint32_t source) {
  for (uint32_t s : kFromSwitchOnly)
    if (s == source) return false;
  return true;
}

RESULT deliver(SwitchDevInfo_t *dev, uint32_t source, uint32_t value, bool wait) {
  if (!dev || source >= SWITCH_IRQ_SRC_COUNT) return RET_NULL_POINTER;
  osQueue *q = dev->irqQueue[kRoutes[source].queue];
  if (!q) {
    trace(0, SWITCH_IRQ_ERROR, "%s pIrqQueue is NULL!\n", __func__);
    return RET_NULL_POINTER;
  }
  const SwitchIrqRecord_t rec = {source, value};
  if ((wait ? osQueueWrite(q, &rec) : osQueueTryWrite(q, &rec)) != OSLAYER_OK) {
    trace(0, SWITCH_IRQ_ERROR, "%s osQueueTryWrite irqEvent failed!\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Completes the device's frame when its bits are in; with irqThreadLock held.
void completeLocked(SwitchContext_t *ctx, uint32_t id) {
  SwitchDevInfo_t &d = ctx->devInfo[id];
  if (d.pendingMis != 0) return;
  if (ctx->mcmOption == SWITCH_MCM_OPT_SW && (d.ispStatus != kIspFrameBits || ctx->fetchPending)) return;
  if (ctx->mcmOption != SWITCH_MCM_OPT_SW) {
    SwitchStartEngineFEEndCb(static_cast<int>(id), ctx);
    const int8_t left = std::atomic_ref<int8_t>(ctx->hwInFlight).fetch_sub(1) - 1;
    uint8_t next = 0;
    if (left > 0) {
      if (osQueueTryRead(&ctx->HwSchduleQueue, &next) != OSLAYER_OK) {
        trace(0, SWITCH_IRQ_ERROR, "%s: osQueueRead pSwitchCtx->HwSchduleQueue failed \n", __func__);
        return;
      }
      ctx->currDevID = next;
    }
  }
  trace(0, SWITCH_IRQ_INFO, "%s (Send Exit Event to Thread!)\n", __func__);
  const uint32_t acc = d.accMis;
  d.ispStatus = 0;
  d.completeOnFetch = 0;
  // Option 1: a further frame of the same device in the sequencer waits for its own bits.
  if (d.framesInFlight > 0) d.framesInFlight--;
  d.pendingMis = d.framesInFlight > 0 ? d.armedMis : kNoFrame;
  d.accMis = 0;
  // The histogram port still holds this device's frame: its bins go into the device's
  // read-back ring before its handlers run.
  if (d.hIspCmdBuffer) IspCmdBufferFillReadBack(d.hIspCmdBuffer);
  if (deliver(&d, 3, acc, true) != RET_SUCCESS)
    trace(0, SWITCH_IRQ_ERROR, "%s SwitchWriteIrq is failed, %d\n", __func__, 3);
  if (osEventSignal(&ctx->frameEvent) != OSLAYER_OK) {
    trace(0, SWITCH_IRQ_ERROR, "%s (Send Exit Event to Thread failed)\n", __func__);
    return;
  }
  if (deliver(&d, 7, acc | kFetchRecordBit, true) != RET_SUCCESS)
    trace(0, SWITCH_IRQ_ERROR, "%s SwitchWriteIrq is failed, %d\n", __func__, 7);
  if (deliver(&d, 18, 4, false) != RET_SUCCESS)
    trace(0, SWITCH_IRQ_ERROR, "%s SwitchTryWriteIrq is failed, %d\n", __func__, 18);
  // Requests put back on a busy slot get their schedule commands now that a slot is free.
  for (; ctx->deferred > 0; ctx->deferred--) {
    const SwitchCmd_t cmd = {SWITCH_CMD_SCHEDULE, 0};
    if (osQueueTryWrite(&ctx->cmdQueue, &cmd) != OSLAYER_OK) break;
  }
}

}  // namespace

namespace switch_internal {

void fetchEnded(SwitchContext_t *ctx, uint32_t id) {
  osMutexGuard g(&ctx->irqThreadLock);
  if (!g.ok()) return;
  ctx->fetchPending = 0;
  SwitchDevInfo_t &d = ctx->devInfo[id];
  if (d.completeOnFetch && d.pendingMis != kNoFrame) d.ispStatus = kIspFrameBits;
  completeLocked(ctx, id);
}

void fetchStarting(SwitchContext_t *ctx) {
  osMutexGuard g(&ctx->irqThreadLock);
  ctx->fetchPending = 1;
}

}  // namespace switch_internal

extern "C" {

RESULT SwitchWriteIrq(SwitchDevInfo_t *dev, uint32_t source, uint32_t value) { return deliver(dev, source, value, true); }

RESULT SwitchTryWriteIrq(SwitchDevInfo_t *dev, uint32_t source, uint32_t value) {
  return deliver(dev, source, value, false);
}

int SwitchSchduleIrq(HalIrqCtx_t *irqCtx) {
  if (!irqCtx) {
    trace(0, SWITCH_IRQ_ERROR, "%s pHalIrqCtx is NULL \n", __func__);
    return -1;
  }
  auto *ctx = static_cast<SwitchContext_t *>(irqCtx->isrThread.userCtx);
  if (!ctx) {
    trace(0, SWITCH_IRQ_ERROR, "%s pSwitchCtx is NULL \n", __func__);
    return -1;
  }
  const uint32_t source = irqCtx->lastMsg.eventId;
  uint32_t value = irqCtx->misValue;
  if (source >= SWITCH_IRQ_SRC_COUNT) return 0;
  const Role role = kRoutes[source].role;
  osMutexGuard g(&ctx->irqThreadLock);
  if (!g.ok()) {
    trace(0, SWITCH_IRQ_ERROR, "%s: irqThreadLock osMutexLock failed \n", __func__);
    return 1;
  }
  const uint32_t id = role == kOwner14 ? ctx->src14Dev : role == kOwner15 ? ctx->src15Dev : ctx->currDevID;
  if (id >= SWITCH_MAX_DEV) return 0;
  SwitchDevInfo_t &d = ctx->devInfo[id];
  if (value) trace(0, SWITCH_IRQ_INFO, "%s:currDevID %d irq_src %d 0x%08x\n", __func__, id, source, value);
  if (role == kMi) {
    const uint32_t bits = value & kMiFrameBits;
    if (d.pendingMis != kNoFrame) d.pendingMis &= ~bits;
    d.accMis |= bits;
    value &= ~bits;
  } else if (role == kIsp) {
    d.ispStatus |= value & kIspFrameBits;
    if (!d.hIspCmdBuffer) {
      trace(0, SWITCH_IRQ_ERROR, "%s (hIspCmdBuffer is NULL failed)\n", __func__);
      return 0;
    }
  }
  completeLocked(ctx, id);
  // Delivered under the lock that guards the device's queue entries, so a queue being
  // disconnected is never written.
  if (!d.active) {
    trace(0, SWITCH_IRQ_ERROR, "%s (Current Device %d devState failed)\n", __func__, id);
  } else if (value) {
    deliver(&d, source, value, true);
  }
  return 0;
}

RESULT SwitchRegisterIRQ(SwitchContext_t *ctx, void *hDev, uint32_t source, osQueue *queue, uint32_t misReg,
                         uint32_t clearReg) {
  if (!ctx) {
    trace(0, SWITCH_IRQ_ERROR, "%s pSwitchCtx context pointer is NULL!\n", __func__);
    return RET_NULL_POINTER;
  }
  SwitchDevInfo_t *d = switch_internal::devOf(ctx, hDev);
  if (!d || source >= SWITCH_IRQ_SRC_COUNT || !queue) {
    trace(0, SWITCH_IRQ_ERROR, "%s: switch device id out of range.\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  // Registrations of one switch one at a time: the first connects the source, the last
  // disconnects it.
  osMutexGuard reg(&ctx->modMutex);
  if (!reg.ok()) return RET_FAILURE;
  auto setEntry = [&](osQueue *q) {
    osMutexGuard g(&ctx->irqThreadLock);
    d->irqQueue[source] = q;
  };
  if (d->irqQueue[source]) {
    trace(0, SWITCH_IRQ_ERROR, "%s irqSrc %d had registered.\n", __func__, source);
    setEntry(nullptr);
    trace(0, SWITCH_IRQ_ERROR, "%s (exit) Failed!\n", __func__);
    return RET_BUSY;
  }
  setEntry(queue);
  {
    osMutexGuard g(&ctx->irqThreadLock);
    if (source == 14) ctx->src14Dev = d->vid;
    if (source == 15) ctx->src15Dev = d->vid;
  }
  SwitchIrqSource_t &r = ctx->irqSrc[source];
  if (r.connected) {
    osMutexGuard g(&r.lock);
    if (!g.ok()) return RET_FAILURE;
    r.refCount++;
    return RET_SUCCESS;
  }
  if (osMutexInit(&r.lock) != OSLAYER_OK) {
    trace(0, SWITCH_IRQ_ERROR, "Can't initialize modMutex for switchIrqLock\n");
    setEntry(nullptr);
    trace(0, SWITCH_IRQ_ERROR, "%s (exit) Failed!\n", __func__);
    return RET_FAILURE;
  }
  osMutexGuard g(&r.lock);
  if (!g.ok()) return RET_FAILURE;
  r.irqCtx.isrSrc = source;
  r.irqCtx.misReg = misReg;
  r.irqCtx.icrReg = clearReg;
  if (halConnected(source)) {
    if (const RESULT rc = HalConnectIrq(ctx->hHal, &r.irqCtx, 0, 0, SwitchSchduleIrq, ctx); rc != RET_SUCCESS) {
      trace(0, SWITCH_IRQ_ERROR, "Connect HAL IRQ Handler Failed!\n");
      r.irqCtx.misReg = r.irqCtx.icrReg = 0;
      g.unlock();
      osMutexDestroy(&r.lock);
      setEntry(nullptr);
      return rc;
    }
  }
  r.refCount++;
  r.connected = 1;
  return RET_SUCCESS;
}

RESULT SwitchDeregisterIRQ(SwitchContext_t *ctx, void *hDev, uint32_t source) {
  if (!ctx) return RET_WRONG_HANDLE;
  if (source >= SWITCH_IRQ_SRC_COUNT) return RET_OUT_OF_RANGE;
  osMutexGuard reg(&ctx->modMutex);
  if (!reg.ok()) return RET_FAILURE;
  SwitchIrqSource_t &r = ctx->irqSrc[source];
  if (r.refCount == 0) {
    trace(0, SWITCH_IRQ_ERROR, "%s pSwitchCtx refCount is zero.\n", __func__);
    return RET_WRONG_STATE;
  }
  SwitchDevInfo_t *d = switch_internal::devOf(ctx, hDev);
  if (!d) {
    trace(0, SWITCH_IRQ_ERROR, "%s: switch device id out of range.\n", __func__);
    trace(0, SWITCH_IRQ_ERROR, "%s (exit) Failed\n", __func__);
    return RET_SUCCESS;
  }
  if (!d->irqQueue[source]) {
    trace(0, SWITCH_IRQ_ERROR, "%s irqSrc %d did not register.\n", __func__, source);
    trace(0, SWITCH_IRQ_ERROR, "%s (exit) Failed\n", __func__);
    return RET_SUCCESS;
  }
  {
    osMutexGuard g(&ctx->irqThreadLock);
    d->irqQueue[source] = nullptr;
  }
  osMutexGuard g(&r.lock);
  if (!g.ok()) return RET_FAILURE;
  if (r.refCount > 1) {
    r.refCount--;
    return RET_SUCCESS;
  }
  r.irqCtx.misReg = r.irqCtx.icrReg = 0;
  if (halConnected(source)) {
    if (const RESULT rc = HalDisconnectIrq(&r.irqCtx); rc != RET_SUCCESS) return rc;
  }
  r.refCount = 0;
  r.connected = 0;
  g.unlock();
  if (osMutexDestroy(&r.lock) != OSLAYER_OK) {
    trace(0, SWITCH_IRQ_ERROR, "Can't destory modMutex for Switch\n");
    return RET_WRONG_STATE;
  }
  memset(&r.irqCtx, 0, sizeof r.irqCtx);
  return RET_SUCCESS;
}

}  // extern "C"
