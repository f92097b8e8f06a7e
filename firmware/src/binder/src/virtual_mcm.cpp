// The multi-camera table of the virtual HAL: a device's writes go into its command buffer, a
// write of 0x1300 with bit 15 asks the ISP switch for a frame, and the interrupts the switch
// routes to the device reach the driver's handlers in one "McmIrqThd%u" thread per source.
#include <stdio.h>
#include <string.h>

#include "isp_cmd_buffer_api.h"
#include "isp_switch_api.h"
#include "trace.h"
#include "virtual_hal_api.h"
#include "virtual_mcm_api.h"

CREATE_TRACER(VIRTUAL_MCM_INFO, "VIRTUAL-MCM: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(VIRTUAL_MCM_WARNING, "VIRTUAL-MCM: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(VIRTUAL_MCM_ERROR, "VIRTUAL-MCM: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(VIRTUAL_MCM_DEBUG, "VIRTUAL-MCM: ", TRACE_LEVEL_INFO, 0);

namespace {

using Ctx = VirtualMcmContext_t;
using Notifier = VirtualMcmIrqNotifier_t;

// The request bit is tested by mask, whatever else the value holds: 0x8001 asks for a frame,
// 0x0001 is only recorded.
constexpr uint32_t kMiCtrl = 0x1300, kFrameRequest = 0x8000;
// These values index irqNotifier, so a source added to either list must be below
// VIRTUAL_MCM_IRQ_SRC_COUNT.
constexpr uint32_t kConnectable[] = {0, 3, 6, 7, 14, 15, 18, 19, 28};
// Sources 8 to 11 can be disconnected but not connected, so their notifier has no thread and the
// disconnect only clears fields.
constexpr uint32_t kDisconnectable[] = {0, 3, 6, 7, 8, 9, 10, 11, 14, 15, 18, 19, 28};

template <size_t N>
bool in(const uint32_t (&set)[N], uint32_t v) {
  for (uint32_t s : set)
    if (s == v) return true;
  return false;
}

// Sources EventGenerator serves: 0, 3..11, 14..16, 18..29.
bool generatable(uint32_t s) { return s == 0 || (s >= 3 && s <= 11) || (s >= 14 && s <= 16) || (s >= 18 && s <= 29); }

// halHandle carries the device context here, cast by VirtualMcmConnectIrq, and not a HAL context.
// Nothing may pass it to a HAL function while the record belongs to this table.
Ctx *ownerOf(HalIrqCtx_t *irqCtx) { return reinterpret_cast<Ctx *>(irqCtx->halHandle); }

// A zero timeout turns the wait into a poll, so the notifier thread can test the event between
// records without stopping on it.
bool isSet(osEvent *e) { return osEventTimedWait(e, 0) == OSLAYER_OK; }

// The body of one notifier thread. It takes the records the switch queued for its source and calls
// the connected handler for each, one at a time and in queue order. It ends on the exit event, on
// a flush record or on a handler that answers nonzero. The event is tested only between reads, so
// ending a thread that waits in osQueueRead takes a record as well.
void VirtualMcmIrqNotifierHandler(void *arg) {
  auto *n = static_cast<Notifier *>(arg);
  while (!isSet(&n->exitEvent)) {
    SwitchIrqRecord_t rec;
    // A failed read is not fatal; the loop goes back to the exit event and tries again.
    if (osQueueRead(&n->irqQueue, &rec) != OSLAYER_OK) continue;
    if (rec.source == SWITCH_IRQ_SRC_FLUSH) {
      trace(0, VIRTUAL_MCM_INFO, "%s get flush irq\n", __func__);
      break;
    }
    trace(0, VIRTUAL_MCM_DEBUG, "%s irqSrc: %d, misVal: %08x\n", __func__, rec.source, rec.value);
    HalIrqCtx_t *irq = n->irqCtx;
    if (!irq) {
      trace(0, VIRTUAL_MCM_WARNING, "%s irqSrc: %d, did not connect this irq!\n", __func__, rec.source);
      continue;
    }
    // The handler receives nothing but the interrupt record, so value and source must be stored in
    // it before the call.
    irq->misValue = rec.value;
    irq->lastMsg = {rec.value, rec.source};
    // A nonzero answer ends the thread, but the notifier stays connected and keeps its thread
    // handle. A later disconnect or close still waits for the thread and releases queue and event.
    if (n->isr(irq) != 0) {
      trace(0, VIRTUAL_MCM_ERROR, "%s irqSrc: %d, irqCbFunc failed!\n", __func__, rec.source);
      return;
    }
  }
  trace(0, VIRTUAL_MCM_INFO, "%s (exit)\n", __func__);
}

// Creates the event, the queue, the name and the thread in that order, each step running only if
// those before it succeeded. The caller must have filled in source, isr and irqCtx already: the
// name is built from source, and the thread may run before this returns.
RESULT createNotifierThd(Notifier *n) {
  if (!n) {
    trace(0, VIRTUAL_MCM_ERROR, "%s The pIrqNotifier is NULL!\n", __func__);
    return RET_NULL_POINTER;
  }
  if (osEventInit(&n->exitEvent, 1, 0) != OSLAYER_OK) {
    trace(0, VIRTUAL_MCM_ERROR, "%s Init exitEvent failed!\n", __func__);
    return RET_FAILURE;
  }
  bool ok = osQueueInit(&n->irqQueue, VIRTUAL_MCM_IRQ_QUEUE_DEPTH, sizeof(SwitchIrqRecord_t)) == OSLAYER_OK;
  if (!ok) trace(0, VIRTUAL_MCM_ERROR, "%s Init irqQueue failed!\n", __func__);
  // Source 19 gives "McmIrqThd19". snprintf is negative only on an output error, so a name cut to
  // the size of the field does not count as a failure.
  if (ok && snprintf(n->name, sizeof n->name, "McmIrqThd%u", static_cast<unsigned>(n->source)) < 0) {
    trace(0, VIRTUAL_MCM_ERROR, "%s snprintf failed!\n", __func__);
    ok = false;
  }
  if (ok) {
    memset(&n->thread, 0, sizeof n->thread);
    // The thread structure keeps a pointer into the notifier, so the notifier must stay in place
    // while the thread exists.
    n->thread.name = n->name;
    if (osThreadCreate(&n->thread, VirtualMcmIrqNotifierHandler, n) != OSLAYER_OK) {
      trace(0, VIRTUAL_MCM_ERROR, "%s osThreadCreate failed!\n", __func__);
      ok = false;
    }
  }
  if (ok) return RET_SUCCESS;
  // The queue goes only if its handle is set, as its init may be the step that failed. The event
  // needs no such test: a failed osEventInit has already returned.
  if (n->irqQueue.handle && osQueueDestroy(&n->irqQueue) != OSLAYER_OK)
    trace(0, VIRTUAL_MCM_ERROR, "%s osQueueDestroy failed!\n", __func__);
  if (osEventDestroy(&n->exitEvent) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "%s osEventDestroy failed!\n", __func__);
  return RET_FAILURE;
}

// Ends the record's thread (exit event, flush record, wait for it) before its queue and
// event go; a record without a thread has nothing to end.
RESULT VirtualMcmDestoryIrqNotifierThd(Notifier *n) {
  if (!n) {
    trace(0, VIRTUAL_MCM_ERROR, "%s The pIrqNotifier is NULL!\n", __func__);
    return RET_NULL_POINTER;
  }
  // The thread handle marks a live notifier. The memset at the end clears it, so a second call
  // returns here and does not destroy the queue and event twice.
  if (!n->thread.handle) return RET_SUCCESS;
  // The event is signalled before the flush record is written, so a thread woken by either one
  // finds a reason to stop. Failures in these steps are traced and the teardown goes on.
  if (osEventSignal(&n->exitEvent) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "%s osEventSignal failed!\n", __func__);
  const SwitchIrqRecord_t flush = {SWITCH_IRQ_SRC_FLUSH, 0};
  // The try form is enough: if the queue is full, the thread has records to read and sees the exit
  // event after the one it is handling.
  if (osQueueTryWrite(&n->irqQueue, &flush) != OSLAYER_OK)
    trace(0, VIRTUAL_MCM_ERROR, "%s osQueueWrite irqEvent failed!\n", __func__);
  // Waits for a handler in progress to return. A handler must therefore not disconnect its own
  // source, as it would wait for the thread it runs on.
  if (osThreadWait(&n->thread) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "%s osThreadWait failed!\n", __func__);
  if (osThreadClose(&n->thread) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "%s osThreadClose failed!\n", __func__);
  if (osQueueDestroy(&n->irqQueue) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "%s osQueueDestroy failed!\n", __func__);
  if (osEventDestroy(&n->exitEvent) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "%s osEventDestroy failed!\n", __func__);
  memset(&n->thread, 0, sizeof n->thread);
  return RET_SUCCESS;
}

// The undo steps of an open that got as far as the command buffer (or the device).
void unwind(Ctx *c, bool cmdBuffer) {
  // Undoes the steps in reverse order. The buffer was created with the switch's HAL handle, so it
  // goes before the switch does. The context itself is left for the caller to free.
  if (cmdBuffer) IspCmdBufferDeinit(c->hCmdBuffer);
  if (SwitchDeRegisterDev(c->hSwitch, c) != RET_SUCCESS) trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchDeRegisterDev\n");
  if (SwitchDeInit(c->hSwitch, c) != RET_SUCCESS) trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchDeInit\n");
}

// Brings the device up in the order its parts depend on each other: the switch yields the handle
// and the vid, the device is registered and its cascade set, the command buffer is built from the
// switch's HAL handle and the vid, and the switch is then told about the buffer. On failure the
// steps taken are undone and null is returned.
void *VirtualMcmOpen(uint8_t ispId, uint32_t type, void *openConfig) {
  trace(0, VIRTUAL_MCM_INFO, "%s (enter)\n", __func__);
  auto *cfg = static_cast<VirtualHalOpenConfig_t *>(openConfig);
  if (!cfg) return nullptr;
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to malloc memory for virtual general context\n");
    return nullptr;
  }
  memset(c, 0, sizeof *c);
  // Priorities 1 to 16 become indexes 0 to 15 and everything else shares index 16: 1 gives 0, 16
  // gives 15, while 0 and 17 both give 16.
  const uint32_t prioIndex = cfg->priority >= 1 && cfg->priority <= 16 ? cfg->priority - 1 : 16;
  // The structure carries results as well as inputs: hSwitch and vidPlusOne are read back after
  // SwitchInit. The context pointer c is the device's identity in the later switch calls.
  // mcmSelection also picks the command buffer mode further down, so the two choices have to
  // change together.
  SwitchInitConfig_t sw = {nullptr, c, cfg->mmbHandle, ispId, 0, cfg->mcmOption ? 1u : 0u,
                           cfg->mcmSelection == 1 ? 5u : 1u};
  // Nothing but the context exists yet, so this path frees it directly and does not go through
  // unwind.
  if (SwitchInit(&sw) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to init switch\n");
    osFree(c);
    return nullptr;
  }
  c->hSwitch = sw.hSwitch;
  c->vid = sw.vidPlusOne;
  bool ok = true;
  if (SwitchRegisterDev(c->hSwitch, c, prioIndex) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchRegisterDev\n");
    ok = false;
  }
  if (ok && SwitchUpdateCascade(c->hSwitch, c, cfg->cascade) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchUpdateCascade\n");
    ok = false;
  }
  // Tells unwind whether hCmdBuffer is valid, since a failure can come before or after the buffer
  // exists.
  bool cmdBuffer = false;
  if (ok) {
    // A vid up to 15 is passed as it is and a larger one as 16: 15 stays 15, while 16 and 40 both
    // become 16.
    IspCmdBufferConfig_t cb = {nullptr,
                               cfg->mmbHandle,
                               SwitchGetHalHandle(c->hSwitch),
                               static_cast<uint8_t>(c->vid <= 15 ? c->vid : 16),
                               ispId,
                               cfg->mcmSelection == 1 ? ISP_CMD_SEL_MODE_2 : ISP_CMD_SEL_MODE_0};
    if (IspCmdBufferInit(&cb) != RET_SUCCESS) {
      trace(0, VIRTUAL_MCM_ERROR, "Failed to IspCmdBufferInit\n");
      ok = false;
    } else {
      cmdBuffer = true;
      c->hCmdBuffer = cb.handle;
    }
  }
  if (ok && SwitchSetCmdBuffHandle(c->hSwitch, c, c->hCmdBuffer) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchSetCmdBufffHandle\n");
    ok = false;
  }
  if (!ok) {
    unwind(c, cmdBuffer);
    if (osFree(c) != OSLAYER_OK) trace(0, VIRTUAL_MCM_ERROR, "Failed to osFree\n");
    return nullptr;
  }
  c->ispId = ispId;
  c->virtualType = type;
  trace(0, VIRTUAL_MCM_INFO, "%s VID(%d), ispId(%d), virtualId(%d)\n", __func__, c->vid, ispId, c->vid);
  return c;
}

RESULT VirtualMcmClose(void *h) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return RET_WRONG_HANDLE;
  }
  RESULT rc = RET_SUCCESS;
  // Every step runs; the last failure is the answer. Sources still connected leave the
  // switch before their queues go.
  for (uint32_t s = 0; s < VIRTUAL_MCM_IRQ_SRC_COUNT; s++) {
    Notifier &n = c->irqNotifier[s];
    // A set isr is the mark of a connected source; the others have no thread or queue to end.
    if (!n.isr) continue;
    // What happens while sources are ended does not enter rc. From here on a later failure
    // replaces an earlier one: if both IspCmdBufferDeinit and SwitchDeInit fail, the code of
    // SwitchDeInit is returned.
    SwitchDeregisterIRQ(c->hSwitch, c, s);
    VirtualMcmDestoryIrqNotifierThd(&n);
    n = Notifier{};
  }
  if (const RESULT r = IspCmdBufferDeinit(c->hCmdBuffer); r != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to IspCmdBufferDeinit\n");
    rc = r;
  }
  if (const RESULT r = SwitchDeRegisterDev(c->hSwitch, c); r != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchDeRegisterDev\n");
    rc = r;
  }
  if (const RESULT r = SwitchDeInit(c->hSwitch, c); r != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to SwitchDeInit\n");
    rc = r;
  }
  if (osFree(c) != OSLAYER_OK) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to osFree\n");
    rc = RET_FAILURE;
  }
  return rc;
}

void VirtualMcmWriteRegister(void *h, uint32_t offset, uint32_t value) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "%s: Wrong handle\n", __func__);
    return;
  }
  // A write that was not recorded also returns before the frame request, so the switch is not
  // asked for a frame that lacks it.
  if (IspCmdBufferWriteReg(c->hCmdBuffer, offset, value) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "%s: Failed to IspCmdBufferWriteReg, addr %08x, val %08x\n", __func__, offset, value);
    return;
  }
  // The frame request follows the recording of the write.
  if (offset == kMiCtrl && (value & kFrameRequest) && SwitchSendRequest(c->hSwitch, c) != RET_SUCCESS)
    trace(0, VIRTUAL_MCM_ERROR, "%s: Failed to SwitchSendRequest!\n", __func__);
}

uint32_t VirtualMcmReadRegister(void *h, uint32_t offset) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return 0;
  }
  uint32_t v = 0;
  // Reads the command buffer and not the hardware register; VirtualMcmRawReadRegister is the one
  // that goes to the hardware. A failed read answers 0.
  if (IspCmdBufferReadReg(c->hCmdBuffer, offset, &v) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "%s: Failed to IspCmdBufferReadReg, addr %08x\n", __func__, offset);
    return 0;
  }
  return v;
}

HalIspContext_t *VirtualMcmGetHalHandler(void *h) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return nullptr;
  }
  HalIspContext_t *hal = SwitchGetHalHandle(c->hSwitch);
  if (!hal) trace(0, VIRTUAL_MCM_ERROR, "SwitchGetHalHandle is failed!\n");
  return hal;
}

// Skips the command buffer, so even a write of 0x1300 with bit 15 set leaves the switch without a
// request.
void VirtualMcmRawWriteRegister(void *h, uint32_t offset, uint32_t value) {
  if (!h) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return;
  }
  if (HalWriteReg(VirtualMcmGetHalHandler(h), offset, value) != RET_SUCCESS)
    trace(0, VIRTUAL_MCM_ERROR, "Failed to HalWriteReg\n");
}

uint32_t VirtualMcmRawReadRegister(void *h, uint32_t offset) {
  if (!h) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return 0;
  }
  HalIspContext_t *hal = VirtualMcmGetHalHandler(h);
  // A missing HAL has been traced by VirtualMcmGetHalHandler, so it just reads as 0 here.
  return hal ? HalReadReg(hal, offset) : 0;
}

void VirtualMcmWriteTableRegisterAll(void *h, uint32_t offset, const uint32_t *values, uint16_t count) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return;
  }
  if (IspCmdBufferWriteTblAll(c->hCmdBuffer, offset, values, count) != RET_SUCCESS)
    trace(0, VIRTUAL_MCM_ERROR, "Failed to VirtualMcmWriteTableRegisterAll, addr %08x, regCount %08x\n", offset, count);
}

uint32_t VirtualMcmReadTableRegister(void *h, uint32_t offset) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_MCM_ERROR, "Wrong handle\n");
    return 0;
  }
  uint32_t v = 0;
  if (IspCmdBufferReadTbl(c->hCmdBuffer, offset, &v) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "%s: Failed to IspCmdBufferReadTbl, addr %08x\n", __func__, offset);
    return 0;
  }
  return v;
}

// Claims the notifier of the record's source, starts its thread and only then registers the queue
// with the switch. A failure in the last two steps releases the notifier and the caller's record
// again. The second word is accepted to fit the table's signature and not used.
RESULT VirtualMcmConnectIrq(void *h, HalIrqCtx_t *irqCtx, uint32_t word0, uint32_t, HalIsrFunc_t isr,
                            void *userContext) {
  auto *c = static_cast<Ctx *>(h);
  if (!c || !irqCtx || !userContext) {
    trace(0, VIRTUAL_MCM_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  const uint32_t src = irqCtx->isrSrc;
  trace(0, VIRTUAL_MCM_DEBUG, "####%s connect src: %d\n", __func__, src);
  // Also guards the index into irqNotifier below.
  if (!in(kConnectable, src)) {
    trace(0, VIRTUAL_MCM_ERROR, "%s irqSrc is not supported, %d\n", __func__, src);
    return RET_NOT_SUPPORT;
  }
  Notifier &n = c->irqNotifier[src];
  // One handler per source and device. A second connect is refused before anything is written, so
  // the existing connection and the caller's record stay as they are.
  if (n.isr) {
    trace(0, VIRTUAL_MCM_ERROR, "%s irqSrc %d is connected already\n", __func__, src);
    return RET_BUSY;
  }
  // The caller's record is taken over only for a connection that can be made.
  irqCtx->halHandle = reinterpret_cast<HalIspContext_t *>(c);
  irqCtx->isrThread.reserved0 = word0;
  irqCtx->isrThread.userCtx = userContext;
  // All fields are set before the thread is created, because it reads irqCtx and isr for each
  // record it takes.
  n.isr = isr;
  n.source = src;
  n.word0 = word0;
  n.owner = c;
  n.userContext = userContext;
  n.irqCtx = irqCtx;
  if (createNotifierThd(&n) != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "Failed to VirtualMcmCreateIrqNotifierThd\n");
    // A null isr makes the source connectable again, and a null halHandle makes
    // VirtualMcmDisconnectIrq refuse the record.
    n.isr = nullptr;
    n.irqCtx = nullptr;
    irqCtx->halHandle = nullptr;
    return RET_FAILURE;
  }
  // Comes last because the switch may queue records as soon as it has the queue, which must exist
  // and have its reader by then.
  if (const RESULT rc = SwitchRegisterIRQ(c->hSwitch, c, src, &n.irqQueue, irqCtx->misReg, irqCtx->icrReg);
      rc != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "%s SwitchRegisterIRQ failed, %d\n", __func__, rc);
    if (const RESULT d = VirtualMcmDestoryIrqNotifierThd(&n); d != RET_SUCCESS)
      trace(0, VIRTUAL_MCM_ERROR, "%s VirtualMcmDestoryIrqNotifierThd failed, %d\n", __func__, d);
    n.isr = nullptr;
    n.irqCtx = nullptr;
    irqCtx->halHandle = nullptr;
    return rc;
  }
  return RET_SUCCESS;
}

RESULT VirtualMcmDisconnectIrq(HalIrqCtx_t *irqCtx) {
  if (!irqCtx || !irqCtx->halHandle) {
    trace(0, VIRTUAL_MCM_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  Ctx *c = ownerOf(irqCtx);
  const uint32_t src = irqCtx->isrSrc;
  // The switch has to let go of the queue before it is destroyed. If it refuses, nothing has been
  // changed and the source stays connected.
  if (const RESULT rc = SwitchDeregisterIRQ(c->hSwitch, c, src); rc != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "%s SwitchDeregisterIRQ failed, %d\n", __func__, rc);
    return rc;
  }
  // Tested before src is used as an index into irqNotifier.
  if (!in(kDisconnectable, src)) {
    trace(0, VIRTUAL_MCM_ERROR, "%s irqSrc:%d is not supported!\n", __func__, src);
    return RET_NOT_SUPPORT;
  }
  Notifier &n = c->irqNotifier[src];
  // The thread is ended before the record it reads is cleared.
  const RESULT rc = VirtualMcmDestoryIrqNotifierThd(&n);
  // With isr null the source can be connected again, and VirtualMcmClose passes over it.
  n.irqCtx = nullptr;
  n.isr = nullptr;
  n.owner = nullptr;
  n.userContext = nullptr;
  if (rc != RET_SUCCESS) {
    trace(0, VIRTUAL_MCM_ERROR, "%s VirtualMcmDestoryIrqNotifierThd failed, %d\n", __func__, rc);
    return rc;
  }
  irqCtx->isrThread.reserved0 = 0;
  irqCtx->isrThread.reserved1 = 0;
  irqCtx->isrThread.isr = nullptr;
  irqCtx->isrThread.userCtx = nullptr;
  return RET_SUCCESS;
}

RESULT VirtualMcmCfgStatusEnable(void *h, uint8_t enable) {
  auto *c = static_cast<Ctx *>(h);
  // A missing context is refused by the return code alone, without a trace of its own.
  return c ? SwitchCfgStatusEnable(c->hSwitch, c, enable) : RET_WRONG_HANDLE;
}

RESULT VirtualMcmUpdateCfgStatus(void *h) {
  auto *c = static_cast<Ctx *>(h);
  return c ? SwitchUpdateCfgStatus(c->hSwitch, c) : RET_WRONG_HANDLE;
}

// The switch holds the HAL reference.
RESULT VirtualMcmAddRef(void *) { return RET_SUCCESS; }
RESULT VirtualMcmDelRef(void *) { return RET_SUCCESS; }

// Runs the connected handler directly on the caller's thread, past queue and notifier thread, so
// it can overlap with a handler call made there. The source is the record's isrSrc; eventValue is
// only handed on in lastMsg.
RESULT VirtualMcmEventGenerator(HalIrqCtx_t *irqCtx, uint32_t eventValue, uint32_t misValue) {
  if (!irqCtx) {
    trace(0, VIRTUAL_MCM_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  const uint32_t src = irqCtx->isrSrc;
  if (!generatable(src)) {
    trace(0, VIRTUAL_MCM_ERROR, "%s Wrong Isr source!\n", __func__);
    return RET_NOT_SUPPORT;
  }
  trace(0, VIRTUAL_MCM_WARNING, "%sisr_src:%d function runs with misValue:0x%x\n", __func__, src, misValue);
  // A source the switch hands to another's queue runs that source's handler (4 and 5: 3's;
  // 20..27 and 29: 19's).
  const uint32_t queue = src == 4 || src == 5 ? 3 : (src >= 20 && src <= 29 && src != 28) ? 19 : src;
  // The device comes from halHandle, so a record without one ends in the same refusal as a source
  // without a handler. For source 5, queue is 3: the handler connected for 3 runs, but with the
  // caller's record and not the one connected for 3.
  Ctx *c = ownerOf(irqCtx);
  Notifier *n = c ? &c->irqNotifier[queue] : nullptr;
  if (!n || !n->isr) {
    trace(0, VIRTUAL_MCM_ERROR, "%s Null function pointer, connecIrq first!\n", __func__);
    return RET_NULL_POINTER;
  }
  // The same slots the notifier thread fills, with eventValue in the place of the source, so a
  // handler reads its input the same way on both paths.
  irqCtx->lastMsg = {misValue, eventValue};
  irqCtx->misValue = misValue;
  return n->isr(irqCtx);
}

// Initialized by position, so the order must match VirtualHalApiOps_t. The compiler would not
// notice a swap of entries with equal signatures, such as WriteRegister and RawWriteRegister. A
// null marks an entry this table does not serve.
const VirtualHalApiOps_t virtualMcmApiOps = {
    VirtualMcmOpen,
    VirtualMcmClose,
    VirtualMcmWriteRegister,
    VirtualMcmReadRegister,
    VirtualMcmRawWriteRegister,
    VirtualMcmRawReadRegister,
    VirtualMcmWriteTableRegisterAll,
    nullptr,
    VirtualMcmReadTableRegister,
    VirtualMcmConnectIrq,
    VirtualMcmDisconnectIrq,
    VirtualMcmCfgStatusEnable,
    VirtualMcmUpdateCfgStatus,
    VirtualMcmGetHalHandler,
    VirtualMcmAddRef,
    VirtualMcmDelRef,
    VirtualMcmEventGenerator,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// The table is constant and lives as long as the program, so contexts hold its address without
// owning it.
extern "C" const VirtualHalApiOps_t *VirtualMcmGetOps(void) { return &virtualMcmApiOps; }
