// The interrupt road after the ISP's handler: the ISP's notifier thread routes each posted
// status word to the queue of the source it belongs to, and one thread per connected source
// calls the handler a driver connected there.
#include <stdio.h>
#include <string.h>

#include "hal_api.h"
#include "hal_private.h"
#include "trace.h"

// Each posted status word passes through two queues: the notifier thread reads it from its own
// queue, picks a slot under the notifier mutex, and writes it to the queue of the handler thread
// bound to that slot. HalConnectIrq builds that queue and thread before it binds the slot, and
// HalDisconnectIrq unbinds the slot before it stops the thread, so a bound slot points at a live
// queue. Both change slots by a command that runs in the caller's own thread under the same mutex.
// HalEventGenerator skips queues and slots and calls the handler directly through isrTable. The
// notifier has to exist from the first connect to the last disconnect.
CREATE_TRACER(HAL_IRQ_NOTIFIER_INFO, "HAL_IRQ_NOTIFIER_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HAL_IRQ_NOTIFIER_ERROR, "HAL_IRQ_NOTIFIER_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// One past the last valid slot index, so it can never be mistaken for a real slot.
constexpr uint32_t kNoSlot = HAL_ISR_SRC_COUNT;

// Sources a driver may connect: 0..3, 6..12, 14..19 and 28.
bool connectable(uint32_t src) { return src <= 3 || (src >= 6 && src <= 12) || (src >= 14 && src <= 19) || src == 28; }
// Sources the notifier binds to a slot (1 and 2 are accepted without one, 12 is refused).
bool registrable(uint32_t src) { return connectable(src) && src != 12; }
// For sources 1 and 2 a register command succeeds but leaves the slot table as it was, so the
// notifier drops what is posted for them.
bool hasSlot(uint32_t src) { return registrable(src) && src != 1 && src != 2; }
// Sources HalEventGenerator serves.
bool generatable(uint32_t src) { return src <= 12 || src == 14 || src == 15 || src == 16 || src == 18; }

// The slot a posted source is delivered to: 4 and 5 share 3's, the safety sources 19's.
uint32_t slotOf(uint32_t src) {
  if (src == 4 || src == 5) return 3;
  if ((src >= 20 && src <= 27) || src == 29) return 19;
  return src < HAL_ISR_SRC_COUNT ? src : kNoSlot;
}

// A wait with a timeout of zero polls the event without blocking.
bool isSet(osEvent *event) { return osEventTimedWait(event, 0) == OSLAYER_OK; }

void irqNotifierHandler(void *arg) {
  auto *n = static_cast<HalIrqNotifierCtx_t *>(arg);
  while (!isSet(&n->exitEvent)) {
    HalIrqRawMsg_t raw;
    // A failed read leaves raw unset, so the loop goes back to the exit check without using it.
    if (osQueueRead(&n->irqQueue, &raw) != OSLAYER_OK) continue;
    // Held until the message is delivered, so a deregister command cannot clear the slot between
    // the null check and the queue write.
    osMutexGuard guard(&n->mutex);
    if (!guard.ok()) {
      trace(0, HAL_IRQ_NOTIFIER_ERROR, "%s: notifier mutex not taken, message dropped\n", __func__);
      // The stop message is obeyed even without the mutex, because it is posted once and its
      // sender then waits for this thread to end.
      if (raw.source == HAL_ISR_SRC_STOP) break;
      n->droppedMsgs++;
      continue;
    }
    trace(0, HAL_IRQ_NOTIFIER_INFO, "%s:isp %d irq src %d, mis value 0x%08x\n", __func__, static_cast<int>(n->ispId),
          static_cast<int>(raw.source), raw.misValue);
    // The message keeps the source's own number even where slots are shared: source 4 arrives in
    // slot 3's queue with id 4, and source 20 in slot 19's with id 20. Source 29 also goes to slot
    // 19, but with id 0.
    const HalIsrMsg_t msg = {raw.misValue, HalIspEventId2IsrSrcId(raw.source)};
    if (raw.source == HAL_ISR_SRC_STOP) break;
    const uint32_t slot = slotOf(raw.source);
    if (slot == kNoSlot) continue;
    HalIrqSlot_t &s = n->slots[slot];
    if (!s.irqEvent || !s.irqQueue) continue;  // nobody connected: dropped
    // The write does not wait, so one slow handler with a full queue loses its own messages
    // instead of holding up the other sources. The event is signalled after the write, so the
    // woken thread finds the message.
    if (osQueueTryWrite(s.irqQueue, &msg) == OSLAYER_OK)
      osEventSignal(s.irqEvent);
    else {
      n->droppedMsgs++;
      trace(0, HAL_IRQ_NOTIFIER_ERROR, "%s: %d osQueueWrite filed \n", __func__, static_cast<int>(slot));
    }
  }
}

RESULT registerOrDeRegisterIrq(HalIrqNotifierCtx_t *n, const HalIrqNotifierCmd_t *cmd) {
  osMutexGuard guard(&n->mutex);
  if (!guard.ok()) return RET_FAILURE;
  const uint32_t c = cmd->cmdId;
  // Command ids 1 to 30 register source id - 1, and ids from 31 deregister source id - 31. For
  // source 3 these are 4 and 34. Id 0 and the ids of sources that are not registrable end in
  // RET_FAILURE.
  if (c >= 1 && c < 31 && registrable(c - 1)) {
    trace(0, HAL_IRQ_NOTIFIER_INFO, "%s cmd ctx %p)\n", __func__, static_cast<void *>(cmd->pIrqCtx));
    // The slot keeps pointers into the caller's context, which therefore has to stay in place
    // until the source is deregistered. A null context is accepted and changes nothing.
    if (cmd->pIrqCtx && hasSlot(c - 1))
      n->slots[c - 1] = {&cmd->pIrqCtx->isrThread.irqEvent, &cmd->pIrqCtx->isrThread.irqQueue};
    return RET_SUCCESS;
  }
  if (c >= 31 && registrable(c - 31)) {
    n->slots[c - 31] = {nullptr, nullptr};
    return RET_SUCCESS;
  }
  trace(0, HAL_IRQ_NOTIFIER_ERROR, "%s: unsupported command\n", __func__);
  return RET_FAILURE;
}

// Sleeps on irqEvent, then empties the queue, since several messages may stand behind one wake-up.
// The stop and exit events are looked at only between drains, so messages already queued still
// reach the handler while HalDisconnectIrq waits.
void halIsrHandler(void *arg) {
  auto *ctx = static_cast<HalIrqCtx_t *>(arg);
  HalIsrThread_t &t = ctx->isrThread;
  while (!isSet(&t.stopEvent)) {
    if (isSet(&t.exitEvent)) return;
    osEventWait(&t.irqEvent);
    HalIsrMsg_t msg;
    while (osQueueTryRead(&t.irqQueue, &msg) == OSLAYER_OK) {
      // Stored before the call because the handler receives only the context and has to find the
      // message there.
      ctx->lastMsg = msg;
      ctx->misValue = msg.misValue;
      if (t.isr && t.isr(ctx) != 0) return;  // a failing handler ends its thread
    }
  }
}

// The handler thread's resources, created in order and destroyed in reverse.
struct IsrResource {
  OSLAYER_STATUS (*create)(HalIsrThread_t &);
  void (*destroy)(HalIsrThread_t &);
};
const IsrResource kIsrResources[] = {
    {[](HalIsrThread_t &t) { return osMutexInit(&t.mutex); }, [](HalIsrThread_t &t) { osMutexDestroy(&t.mutex); }},
    {[](HalIsrThread_t &t) { return osEventInit(&t.stopEvent, 1, 0); },
     [](HalIsrThread_t &t) { osEventDestroy(&t.stopEvent); }},
    {[](HalIsrThread_t &t) { return osEventInit(&t.exitEvent, 1, 0); },
     [](HalIsrThread_t &t) { osEventDestroy(&t.exitEvent); }},
    {[](HalIsrThread_t &t) { return osEventInit(&t.irqEvent, 1, 0); },
     [](HalIsrThread_t &t) { osEventDestroy(&t.irqEvent); }},
    {[](HalIsrThread_t &t) { return osQueueInit(&t.irqQueue, HAL_IRQ_QUEUE_DEPTH, sizeof(HalIsrMsg_t)); },
     [](HalIsrThread_t &t) { osQueueDestroy(&t.irqQueue); }},
};
constexpr size_t kIsrResourceCount = sizeof kIsrResources / sizeof kIsrResources[0];

// The count covers successful creates only, so the entry that failed is not destroyed: with 3
// created, entries 2, 1 and 0 go.
void destroyIsrResources(HalIsrThread_t &t, size_t created) {
  while (created-- > 0) kIsrResources[created].destroy(t);
}

// The notifier's resources in the same form.
struct NotifierResource {
  OSLAYER_STATUS (*create)(HalIrqNotifierCtx_t &);
  void (*destroy)(HalIrqNotifierCtx_t &);
};
// The thread is the last entry because it uses all the others from its first moment; in reverse
// order it is therefore the first to go.
const NotifierResource kNotifierResources[] = {
    {[](HalIrqNotifierCtx_t &n) { return osQueueInit(&n.irqQueue, HAL_IRQ_QUEUE_DEPTH, sizeof(HalIrqRawMsg_t)); },
     [](HalIrqNotifierCtx_t &n) { osQueueDestroy(&n.irqQueue); }},
    {[](HalIrqNotifierCtx_t &n) { return osEventInit(&n.exitEvent, 1, 0); },
     [](HalIrqNotifierCtx_t &n) { osEventDestroy(&n.exitEvent); }},
    {[](HalIrqNotifierCtx_t &n) { return osMutexInit(&n.mutex); },
     [](HalIrqNotifierCtx_t &n) { osMutexDestroy(&n.mutex); }},
    {[](HalIrqNotifierCtx_t &n) { return osEventInit(&n.process_cmd_done_event, 1, 0); },
     [](HalIrqNotifierCtx_t &n) { osEventDestroy(&n.process_cmd_done_event); }},
    {[](HalIrqNotifierCtx_t &n) {
       n.thread.name = "irqNotifierHandler";
       return osThreadCreate(&n.thread, irqNotifierHandler, &n);
     },
     [](HalIrqNotifierCtx_t &n) {
       // The stop message goes first: the thread drains a full queue until it reads it,
       // and it has left its loop before its queue goes.
       HalIrqRawMsg_t stop = {HAL_ISR_SRC_STOP, 0};
       osQueueWrite(&n.irqQueue, &stop);
       // Either signal ends the loop, but only the stop message wakes a thread that is blocked
       // reading an empty queue.
       osEventSignal(&n.exitEvent);
       osThreadWait(&n.thread);
       osThreadClose(&n.thread);
     }},
};
constexpr size_t kNotifierResourceCount = sizeof kNotifierResources / sizeof kNotifierResources[0];

}  // namespace

extern "C" {

// Sources without an id of their own, such as 12, 17 and 28, give 0, which is also what source 0
// gives.
uint8_t HalIspEventId2IsrSrcId(uint32_t source) {
  const bool own = (source >= 3 && source <= 11) || (source >= 14 && source <= 16) || (source >= 18 && source <= 27);
  return own ? static_cast<uint8_t>(source) : 0;
}

RESULT createHalIrqNotifierThd(HalIrqNotifierCtx_t *pNotifier) {
  if (!pNotifier) return RET_NULL_POINTER;
  for (size_t i = 0; i < kNotifierResourceCount; i++) {
    if (kNotifierResources[i].create(*pNotifier) == OSLAYER_OK) continue;
    // Entry i itself was not created, so the rollback starts at i - 1: if the thread (entry 4)
    // fails, entries 3 to 0 are destroyed.
    trace(0, HAL_IRQ_NOTIFIER_ERROR, "%s (creating notifier resource %d failed)\n", __func__, static_cast<int>(i));
    while (i-- > 0) kNotifierResources[i].destroy(*pNotifier);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Sources have to be disconnected before this call, because disconnecting takes the mutex that is
// destroyed here.
RESULT destroyHalIrqNotifierThd(HalIrqNotifierCtx_t *pNotifier) {
  if (!pNotifier) return RET_NULL_POINTER;
  for (size_t i = kNotifierResourceCount; i-- > 0;) kNotifierResources[i].destroy(*pNotifier);
  return RET_SUCCESS;
}

// The command has taken effect when this returns; the notifier thread plays no part in it. The
// done event is signalled after a failure too, and a refused command and a mutex that was not
// taken both come back as RET_FAILURE.
RESULT HalIrqNotifierSendCommand(HalIrqNotifierCtx_t *pNotifier, HalIrqNotifierCmd_t *pCmd) {
  if (!pNotifier || !pCmd) return RET_NULL_POINTER;
  const RESULT rc = registerOrDeRegisterIrq(pNotifier, pCmd);
  osEventSignal(&pNotifier->process_cmd_done_event);
  if (rc != RET_SUCCESS) {
    trace(0, HAL_IRQ_NOTIFIER_ERROR, "%s: (registerOrDeRegisterIrq failed -> result=%d)\n", __func__, rc);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT HalConnectIrq(HalIspContext_t *pHalCtx, HalIrqCtx_t *pIrqCtx, uint32_t reserved0, uint32_t reserved1,
                     HalIsrFunc_t isr, void *userCtx) {
  if (!pHalCtx || !pIrqCtx) return RET_NULL_POINTER;
  if (pHalCtx->refCount == 0 || !connectable(pIrqCtx->isrSrc)) return RET_WRONG_STATE;
  // This reference is held for as long as the source is connected; HalDisconnectIrq or the failure
  // path below gives it back.
  if (HalAddRef(pHalCtx, HAL_DEV_TYPE_ISP) != RET_SUCCESS) return RET_FAILURE;
  HalIsrThread_t &t = pIrqCtx->isrThread;
  pIrqCtx->halHandle = pHalCtx;
  t.reserved0 = reserved0;
  t.reserved1 = reserved1;
  // Set before the thread is created, so the thread never sees a half-filled record.
  t.isr = isr;
  t.userCtx = userCtx;
  trace(0, HAL_DEBUG, "####%s connect src: %d\n", __func__, static_cast<int>(pIrqCtx->isrSrc));
  pHalCtx->isrTable[pIrqCtx->isrSrc] = isr;

  char name[OSLAYER_THREAD_NAME_SIZE];
  snprintf(name, sizeof name, "halIsrHandler%u", static_cast<unsigned>(pIrqCtx->isrSrc));
  t.thread.name = name;  // copied by the create
  size_t created = 0;
  while (created < kIsrResourceCount && kIsrResources[created].create(t) == OSLAYER_OK) created++;
  // The thread is tried only when all its resources exist. If it alone fails, created equals the
  // full count and everything is destroyed.
  if (created < kIsrResourceCount || osThreadCreate(&t.thread, halIsrHandler, pIrqCtx) != OSLAYER_OK) {
    trace(0, HAL_ERROR, "%s: creating the handler thread of source %d failed\n", __func__,
          static_cast<int>(pIrqCtx->isrSrc));
    destroyIsrResources(t, created);
    pHalCtx->isrTable[pIrqCtx->isrSrc] = nullptr;
    t = HalIsrThread_t{};
    pIrqCtx->halHandle = nullptr;
    HalDelRef(pHalCtx, HAL_DEV_TYPE_ISP);
    return RET_FAILURE;
  }
  // The name buffer is local to this function, so the pointer must not outlive it.
  t.thread.name = nullptr;
  // Registration comes last, because from here on the notifier may write to the queue and signal
  // the event.
  HalIrqNotifierCmd_t cmd = {HAL_IRQ_CMD_REGISTER(pIrqCtx->isrSrc), pIrqCtx};
  return HalIrqNotifierSendCommand(pHalCtx->pIrqNotifier, &cmd);
}

// Blocks until the handler thread has ended, so it has to be called from another thread than the
// handler's.
RESULT HalDisconnectIrq(HalIrqCtx_t *pIrqCtx) {
  if (!pIrqCtx) return RET_NULL_POINTER;
  HalIspContext_t *hal = pIrqCtx->halHandle;
  if (!connectable(pIrqCtx->isrSrc) || !hal) return RET_WRONG_STATE;
  HalIsrThread_t &t = pIrqCtx->isrThread;
  RESULT rc = RET_SUCCESS;
  hal->isrTable[pIrqCtx->isrSrc] = nullptr;
  // Deregistered first, so the notifier never writes into a queue that is gone.
  HalIrqNotifierCmd_t cmd = {HAL_IRQ_CMD_DEREGISTER(pIrqCtx->isrSrc), nullptr};
  // A failure is remembered but does not stop the teardown, since the thread, its resources and
  // the reference have to go in any case.
  if (HalIrqNotifierSendCommand(hal->pIrqNotifier, &cmd) != RET_SUCCESS) rc = RET_FAILURE;
  osEventSignal(&t.exitEvent);
  osEventSignal(&t.stopEvent);
  // Signalled last, so that the thread, once woken from its wait, finds the stop and exit events
  // already set.
  osEventSignal(&t.irqEvent);
  osThreadWait(&t.thread);  // the thread is out of its loop before anything it uses goes
  osThreadClose(&t.thread);
  destroyIsrResources(t, kIsrResourceCount);
  t.reserved0 = t.reserved1 = 0;
  t.isr = nullptr;
  t.userCtx = nullptr;
  pIrqCtx->halHandle = nullptr;
  const RESULT del = HalDelRef(hal, HAL_DEV_TYPE_ISP);
  // An earlier deregistration failure takes precedence over the result of dropping the reference.
  return rc != RET_SUCCESS ? rc : del;
}

// Runs the handler in the caller's thread and returns after it is done. This also reaches
// connected sources that have no slot, such as 1 and 2.
RESULT HalEventGenerator(HalIrqCtx_t *pIrqCtx, uint32_t eventId, uint32_t misValue) {
  if (!pIrqCtx) {
    trace(0, HALCOM_ERROR, "%s Input Null pointer!\n", __func__);
    return RET_WRONG_STATE;
  }
  const uint32_t src = pIrqCtx->isrSrc;
  // Also bounds the isrTable index below, as no source above 18 passes.
  if (!generatable(src)) {
    trace(0, HALCOM_ERROR, "%s Wrong Isr source!\n", __func__);
    return RET_WRONG_STATE;
  }
  // After a disconnect halHandle is null, so a late call ends in RET_WRONG_STATE instead of
  // reaching an old handler.
  HalIsrFunc_t isr = pIrqCtx->halHandle ? pIrqCtx->halHandle->isrTable[src] : nullptr;
  if (!isr) {
    trace(0, HALCOM_ERROR, "%s Null function pointer, connecIrq first!\n", __func__);
    return RET_WRONG_STATE;
  }
  trace(0, HALCOM_WARNING, "%sisr_src:%d function runs with misValue:0x%x\n", __func__, static_cast<int>(src), misValue);
  // The event id is stored as given, whereas the notifier passes its source through
  // HalIspEventId2IsrSrcId first.
  pIrqCtx->lastMsg = {misValue, eventId};
  pIrqCtx->misValue = misValue;
  if (isr(pIrqCtx) != 0) {
    trace(0, HALCOM_ERROR, "%s ISR function return error, isr_src:%d!\n", __func__, static_cast<int>(src));
    return RET_WRONG_STATE;
  }
  return RET_SUCCESS;
}

}  // extern "C"
