// The memory interface's interrupts: which status bit completes which path, handing the
// filled buffer to the camera engine, taking the next one and rotating the two slots, and
// the check that the hardware has really switched buffers.
#include <atomic>

#include "isp_block.h"
#include "lumic_mi_internal.h"
#include "trace.h"

// Each interrupt message is dispatched by its source, and its status bits are matched to paths
// whose frames have ended. For such a path processFrameDone confirms that the hardware has moved
// on to the next buffer, asks the engine for a fresh one, reports the finished frame, then
// programs the fresh buffer and rotates the two slots, all under the path's mutex. If no fresh
// buffer arrives, the finished one is reused and its frame is reported as dropped. Handlers clear
// the bits they have dealt with in the shared status word, so what remains at the end is traced as
// unexpected. Statistics interrupts take a separate route that touches no buffers.
CREATE_TRACER(LUMIC_MIV3_IRQ_INFO, "LUMIC_MIV3_IRQ_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_MIV3_IRQ_WARN, "LUMIC_MIV3_IRQ_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_MIV3_IRQ_ERROR, "LUMIC_MIV3_IRQ_ERROR: ", TRACE_LEVEL_ERROR, 1);

// Diagnostic counters.
std::atomic<uint32_t> frameend_done{0}, stream_done{0}, DQ_DROP{0};

namespace {

using isp_block::get;
using mi::kPath;

constexpr uint32_t kWrapBits = 0x800e700, kRefBit = 0x20, kFramePositions = 0x80003b;
constexpr uint32_t kMi2DmaDone = 0x20000, kMi2HdrDone = 0x800;
constexpr uint32_t kStatsBit = 0x4;

LumicDrvHandle_t driverOf(HalIrqCtx_t *irq) {
  // A null interrupt gives a null handle, and mi::context maps that to a null context, so callers
  // need one check for all three.
  return irq ? static_cast<LumicDrvHandle_t>(irq->isrThread.userCtx) : nullptr;
}

uint32_t statusBitOf(uint32_t path, const LumicMiPathCtx_t &p) {
  // The same path signals raw and processed pictures on different bits. A result of 0 means the
  // path has no such signal, and processFrameDone then completes nothing.
  return mi::isRaw(p.dataMode) || p.dataMode >= 10 ? kPath[path].statusBitRaw : kPath[path].statusBit;
}

// The slot the completed frame is in.
BufMgmtBuffer_t *completed(LumicDrvHandle_t h, const LumicMiPathCtx_t &p) {
  // Work mode 3 looks in the next slot. Otherwise the frame just finished is in the shadow slot,
  // and the next slot holds the buffer the hardware has moved on to.
  return h->workMode == 3 ? p.next : p.shadow;
}

// Gets a buffer and describes it, so that success means it is ready to program. RET_NOT_AVAILABLE
// is the ordinary case of no buffer, for which the finished one is offered again. The caller holds
// the path's mutex.
RESULT requestNext(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t **out) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc->requestCb) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_NULL_POINTER;
  }
  trace(0, LUMIC_MIV3_IRQ_INFO, "%s:path[%d] (call PathCtx.RequestEmptyBufferCb)\n", __func__, path);
  // A capture the test pattern generator limits ends with every later frame dropped.
  const uint32_t limit = get(h->ic_dev.tpg.frameNum);
  // countFrame has already counted this frame. With a limit of 3, the third frame still gets a
  // buffer and the fourth, with a count of 4, is the first to be dropped. A limit of 0 means no
  // limit.
  if (limit != 0 && mc->completed[path] > limit) {
    *out = completed(h, mc->path[path]);
    return RET_NOT_AVAILABLE;
  }
  BufMgmtBuffer_t *b = nullptr;
  const int rc = mc->requestCb(path, &b, mc->requestUser);
  // Success without a buffer is treated like an explicit refusal, so a null pointer never reaches
  // the set-up below.
  if (rc == RET_NOT_AVAILABLE || (rc == 0 && !b)) {
    trace(0, LUMIC_MIV3_IRQ_WARN, "%s: no buffer received\n", __func__);
    *out = completed(h, mc->path[path]);
    return RET_NOT_AVAILABLE;
  }
  if (rc != 0) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: buffer request error, result = %d\n", __func__, rc);
    return rc;
  }
  trace(0, LUMIC_MIV3_IRQ_INFO, "%s: received 0x%p\n", __func__, static_cast<void *>(b));
  if (LumicSetupPictureBuffer(h, path, b) != RET_SUCCESS) {
    // A buffer this path cannot describe goes straight back, unwritten.
    if (mc->eventCb) mc->eventCb(LUMIC_MI_EVENT_BUFFER_FLUSHED + path, b, mc->eventUser);
    return RET_FAILURE;
  }
  *out = b;
  return RET_SUCCESS;
}

RESULT sendEvent(LumicDrvHandle_t h, uint32_t path, bool dropped) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc->eventCb) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_NULL_POINTER;
  }
  BufMgmtBuffer_t *b = completed(h, mc->path[path]);
  if (!b || !mi::info(b)) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s:pBuffer is NULL \n", __func__);
    return RET_FAILURE;
  }
  PicBufInfo_t *pi = mi::info(b);
  // The frame number goes into the metadata before the event is sent, so the receiver finds it
  // there along with the picture.
  if (const RESULT rc = LumicIspGetFrameCnt(h, &pi->frameCount)) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: get frame count failed, result = %d\n", __func__, rc);
    return rc;
  }
  trace(0, LUMIC_MIV3_IRQ_INFO, "%s: path %d frameCount %d\n", __func__, path, pi->frameCount);
  const uint32_t done = kPath[path].doneEvent, drop = kPath[path].dropEvent;
  if (dropped) {
    // No buffer accompanies this event: it stays in the slots and will be written again, so the
    // engine must not take it.
    mc->eventCb(drop, nullptr, mc->eventUser);
  } else if (h->workMode == 3 || mc->firstFrame[path] == 1) {
    // The first frame of a path is normally withheld, but work mode 3 delivers from the start.
    mc->eventCb(done, b, mc->eventUser);
  } else {
    trace(0, LUMIC_MIV3_IRQ_INFO, "%s: The path: %d first frame need to be dropped: %p.\n", __func__, path,
          static_cast<void *>(b));
    // This drop does pass the buffer, since a fresh one is at hand to replace it and the engine
    // gets it back. A drop without a buffer leaves the flag alone, so the first frame that can be
    // replaced is still the one withheld.
    mc->eventCb(drop, b, mc->eventUser);
    mc->firstFrame[path] = 1;
  }
  return RET_SUCCESS;
}

// Programs first and rotates afterwards, so a refused command leaves the slots as they were. With
// A in shadow, B in next and C fresh, C is programmed and the slots become B and C. When the frame
// was dropped, the fresh buffer is A itself and the slots become B and A.
RESULT updateBuffer(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t *b) {
  LumicMiPathCtx_t &p = mi::context(h)->path[path];
  if (LumicMiSetBuffer(h, path, mi::info(b)) != RET_SUCCESS) return RET_FAILURE;
  p.shadow = p.next;
  p.next = b;
  return RET_SUCCESS;
}

// The rate figure: frames over the elapsed ticks; a tick source reporting no frequency or
// no elapsed time gives no figure rather than a division by zero.
void countFrame(LumicMiContext_t *mc, uint32_t path) {
  const uint64_t now = osGetTick();
  // The clock starts at the first completed frame, whose elapsed time is therefore 0 and whose
  // rate is reported as 0.
  if (mc->completed[path] == 0) mc->startTick[path] = now;
  mc->completed[path]++;
  mc->rateFrames[path]++;
  const uint64_t freq = osGetFrequency();
  // Multiplying before dividing keeps the milliseconds: 33333 ticks at 1000000 per second give 33,
  // where dividing first would give 0.
  const uint64_t ms = freq ? (now - mc->startTick[path]) * 1000 / freq : 0;
  mc->fps[path] = ms ? static_cast<float>(mc->rateFrames[path]) * 1000.0f / static_cast<float>(ms) : 0.0f;
  stream_done.fetch_add(1, std::memory_order_relaxed);
  trace(0, LUMIC_MIV3_IRQ_INFO, "isp mi frame out (%ld)  fps[%d]: %.2f\n", static_cast<long>(mc->completed[path]),
        path, static_cast<double>(mc->fps[path]));
}

}  // namespace

extern "C" {

// Reports where software believes the path's buffers are and what the hardware registers hold. Any
// output pointer may be null to skip that value, which also avoids the register read.
RESULT LumicMiGetBufferAddr(LumicDrvHandle_t h, uint32_t path, uint32_t *swPhy, uint32_t *swPhyShd, uint32_t *phy,
                            uint32_t *phyShd) {
  if (path >= mi::kMaskedPaths) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: The path id is out of range, %d\n", __func__, path);
    return RET_NOT_SUPPORT;
  }
  const LumicMiPathCtx_t &p = mi::context(h)->path[path];
  const uint32_t m = p.dataMode;
  // Modes from 10 up do not depend on the layout setting. RGB has no semi-planar form, so layout 2
  // is rejected for it.
  const bool layoutOk = m >= 10 || (mi::isRgb(m) ? p.layout == 1 || p.layout == 3 : p.layout >= 1 && p.layout <= 3);
  auto addr = [](BufMgmtBuffer_t *b) { return b && mi::info(b) ? mi::info(b)->plane[0].baseAddr : 0u; };
  // On a bad layout the software addresses are set to 0 before the error returns, while the
  // register outputs are left untouched.
  if (swPhy) *swPhy = layoutOk ? addr(p.next) : 0;
  if (swPhyShd) *swPhyShd = layoutOk ? addr(p.shadow) : 0;
  if (!layoutOk) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: The datalayout is out of range, %d\n", __func__, p.layout);
    return RET_NOT_SUPPORT;
  }
  // A raw picture is in the raw block wherever the path has one.
  const bool raw = m >= 10 && kPath[path].rawShadow != 0;
  const uint32_t base = raw ? kPath[path].rawBuf : kPath[path].yuvBuf;
  const uint32_t shadow = raw ? kPath[path].rawShadow : kPath[path].yuvShadow;
  if (phy) *phy = BinderHalReadReg(h->hBinder, h->regBaseOffset + base);
  if (phyShd) *phyShd = BinderHalReadReg(h->hBinder, h->regBaseOffset + shadow);
  return RET_SUCCESS;
}

// Answers 1 only when both the programmed and the shadow address agree. The low four bits of the
// software address are masked off first, so 0x1000800c matches a register reading 0x10008000. On
// an error the output is not written.
RESULT LumicMiGetShdBufStatus(LumicDrvHandle_t h, uint32_t path, uint32_t *pSame) {
  uint32_t sw = 0, swShd = 0, hw = 0, hwShd = 0;
  if (const RESULT rc = LumicMiGetBufferAddr(h, path, &sw, &swShd, &hw, &hwShd)) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: LumicMiGetBufferAddr failed, ret = %d\n", __func__, rc);
    return rc;
  }
  *pSame = (hw == (sw & ~0xfu) && hwShd == (swShd & ~0xfu)) ? 1 : 0;
  trace(0, LUMIC_MIV3_IRQ_INFO,
        *pSame ? "%s: path %d hardware buffer is same as software buffer,             phy %08x != swPhy %08x, "
                 "phyShd %08x != swPhyShd %08x\n"
               : "%s: path %d hardware buffer is not same as software buffer,             phy %08x != swPhy %08x, "
                 "phyShd %08x != swPhyShd %08x\n",
        __func__, path, hw, sw, hwShd, swShd);
  return RET_SUCCESS;
}

// The path's mutex is held from the first check to the rotation, engine callbacks included. A
// set-up call for the same path on another thread therefore waits, and cannot change the format
// halfway through a completion.
RESULT processFrameDone(uint32_t path, HalIrqCtx_t *irq, LumicDrvHandle_t h) {
  if (path >= mi::kPaths) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s:path id %d out of range.\n", __func__, path);
    return RET_OUT_OF_RANGE;
  }
  LumicMiContext_t *mc = mi::context(h);
  LumicMiPathCtx_t &p = mc->path[path];
  osMutexGuard g(&p.mutex);
  if (!g.ok()) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: osMutexLock failed.\n", __func__);
    return RET_FAILURE;
  }
  const uint32_t bit = statusBitOf(path, p);
  uint32_t &mis = irq->misValue;
  RESULT rc = RET_SUCCESS;
  // If the path is disabled or its bit is not set, the status word is left as it is and success is
  // returned.
  if (get(h->ic_dev.miCfg.path[path].enable) == 1 && bit && (mis & bit)) {
    if (p.outputType == 1 || !p.shadow || !p.next) {
      // A stream-out path holds no buffers: its frame end completes nothing.
      mis &= ~bit;
      return RET_SUCCESS;
    }
    if (h->workMode != 3) {
      uint32_t next = 0, shadowReg = 0;
      // The frame is over once the shadow register shows the next buffer. If next is at 0x20000000
      // and the register still reads 0x10000000, the hardware is still using the old buffer, and
      // handing that over would expose a picture being written. The interrupt is then consumed
      // without counting a frame. When the addresses cannot be obtained, the comparison is skipped
      // and the frame completes.
      if (LumicMiGetBufferAddr(h, path, &next, nullptr, nullptr, &shadowReg) == RET_SUCCESS &&
          (next & ~0xfu) != shadowReg) {
        trace(0, LUMIC_MIV3_IRQ_WARN, "%s: Skip this frame end!", __func__);
        mis &= ~bit;
        return RET_SUCCESS;
      }
    }
    countFrame(mc, path);
    BufMgmtBuffer_t *fresh = nullptr;
    bool dropped = false;
    // The replacement is sought before the finished frame is reported, because its outcome decides
    // whether the finished buffer can be given away or has to stay for the hardware.
    if (const RESULT req = requestNext(h, path, &fresh); req != RET_SUCCESS) {
      DQ_DROP.fetch_add(1, std::memory_order_relaxed);
      trace(0, LUMIC_MIV3_IRQ_WARN, "%s: No new buffer, use old buffer, result = %d\n", __func__, req);
      dropped = true;
      // Set again here because the error exits of requestNext do not fill in the buffer.
      fresh = completed(h, p);
    }
    // This must precede updateBuffer: the event looks up the finished buffer in the slots, and
    // after the rotation it would find a different one.
    if ((rc = sendEvent(h, path, dropped)) != RET_SUCCESS) {
      trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: LumicMiSendEvent failed! result = %d\n", __func__, rc);
      return rc;
    }
    if ((rc = updateBuffer(h, path, fresh)) != RET_SUCCESS) {
      trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: LumicMiUpdateBuffer failed! result = %d\n", __func__, rc);
      return rc;
    }
    mis &= ~bit;
  }
  if (g.unlock() != OSLAYER_OK) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: osMutexUnlock failed.\n", __func__);
    return RET_FAILURE;
  }
  return rc;
}

int LumicMiIrq(HalIrqCtx_t *irq) {
  LumicDrvHandle_t h = driverOf(irq);
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_NULL_POINTER;
  }
  uint32_t &mis = irq->misValue;
  // The wrap and reference bits have this meaning for source 3 alone, so they are tested only for
  // that source.
  const bool own = irq->isrSrc == 3;
  if (own && (mis & kWrapBits)) {
    trace(0, LUMIC_MIV3_IRQ_WARN, "%s: miv2 mis wrap interrupt (mis=%08x)\n", __func__, mis);
    mis &= ~kWrapBits;
  }
  if (mis & 0x1) frameend_done.fetch_add(1, std::memory_order_relaxed);
  if (own && (mis & kRefBit)) {
    // Cleared before the start is attempted, so a failure to start the reference read is traced
    // once and the bit is not reported again as left over.
    mis &= ~kRefBit;
    mc->refFrames++;
    if (!mi::isRaw(mc->path[LUMIC_MI_PATH_SELF2].dataMode) && mc->refFrames >= 1 &&
        LumicMiControlSp2Ref(h, 3) != RET_SUCCESS)
      trace(0, LUMIC_MIV3_IRQ_ERROR, "failed to start reference rdma\n");
  }
  RESULT result = RET_SUCCESS;
  bool handled = false;
  if (mis & kFramePositions) {
    constexpr uint32_t kPaths[] = {LUMIC_MI_PATH_MAIN, LUMIC_MI_PATH_SELF1, LUMIC_MI_PATH_SELF2,
                                   LUMIC_MI_PATH_MAIN_RAW};
    for (uint32_t path : kPaths) {
      // The position mask picks the candidate paths; processFrameDone then tests the exact bit
      // that belongs to the path's data mode.
      if (!(mis & kPath[path].statusPosition)) continue;
      if (const RESULT rc = processFrameDone(path, irq, h); rc != RET_SUCCESS) {
        trace(0, LUMIC_MIV3_IRQ_ERROR, "processFrameDone wrong, result = %d.\n", rc);
        // A failing path does not stop the others from being served. If several fail, the last
        // error is the one returned.
        result = rc;
      }
      // Set even when the path failed or its frame end was skipped, so the read-DMA thread is
      // released in those cases too.
      handled = true;
    }
  }
  if (handled) mi::rdmaFrameDone(h);  // work mode 3: the read-DMA thread waits for it
  if (mis) trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: 0x%08x\n", __func__, mis);
  return result;
}

int LumicMi2Irq(HalIrqCtx_t *irq) {
  LumicDrvHandle_t h = driverOf(irq);
  if (!mi::context(h)) return RET_NULL_POINTER;
  uint32_t &mis = irq->misValue;
  if (mis & kMi2DmaDone) {
    if (LumicDriverDmaCb(h, LUMIC_DRV_EVENT_DMA_DONE) != RET_SUCCESS)
      trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: call LumicDriverDmaCb failed \n", __func__);
    // Cleared whether or not the callback succeeded, which keeps it out of the leftover trace
    // below.
    mis &= ~kMi2DmaDone;
  }
  if ((mis & kMi2HdrDone) && get(h->ic_dev.miCfg.path[LUMIC_MI_PATH_HDR_RAW].enable) == 1) {
    // A failure here is traced but not returned, so the caller sees success whenever the context
    // exists.
    if (processFrameDone(LUMIC_MI_PATH_HDR_RAW, irq, h) != RET_SUCCESS)
      trace(0, LUMIC_MIV3_IRQ_ERROR, "processFrameDone wrong\n");
  }
  if (mis) trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: 0x%08x\n", __func__, mis);
  return RET_SUCCESS;
}

// Runs in the HAL thread of source 3. It always answers 0: a failure is traced and its bits
// cleared, so the thread keeps serving later frames.
int LumicMiIrqProcess(HalIrqCtx_t *irq) {
  if (!irq) return RET_NULL_POINTER;
  // The source is taken from the message being served, whose numbering selects the handler.
  const uint32_t source = irq->lastMsg.eventId;
  switch (source) {
    case 3:
      if (LumicMiIrq(irq) != RET_SUCCESS) trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: call LumicMiIrq error!\n", __func__);
      break;
    case 4:
      if (irq->misValue) trace(0, LUMIC_MIV3_IRQ_ERROR, "%s:Error 0x%08x\n", __func__, irq->misValue);
      break;
    case 5:
      if (LumicMi2Irq(irq) != RET_SUCCESS) trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: call LumicMi2Irq error!\n", __func__);
      break;
    default: trace(0, LUMIC_MIV3_IRQ_ERROR, "error: Not Support MI irq src %d\n", source); break;
  }
  // Bits that a failed completion left set are discarded here, so they cannot be mistaken for part
  // of the next message.
  irq->misValue = 0;
  return RET_SUCCESS;
}

// The statistics-written bit (source 18): this frame's exposure statistics, then the
// statistics frame step. A failure is traced and the bit cleared all the same: a non-zero
// answer would end the source's thread and no later frame's statistics would be served.
int LumicMiJdpIrq(HalIrqCtx_t *irq) {
  if (!irq) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_NULL_POINTER;
  }
  LumicDrvHandle_t h = driverOf(irq);
  if (!mi::context(h)) {
    trace(0, LUMIC_MIV3_IRQ_ERROR, "%s: (null pointer!)\n", __func__);
  } else if (irq->misValue & kStatsBit) {
    if (get(h->ic_dev.exp.enable) == 1 && LumicIspExpV2SetStatistics(h) != RET_SUCCESS)
      trace(0, LUMIC_MIV3_IRQ_ERROR, "can not get AEV2 statistic value.\n");
    // Runs even if the exposure statistics were disabled or could not be read, so the other
    // statistics still advance with the frame.
    LumicStaFrameProcess(h);
  }
  irq->misValue &= ~kStatsBit;
  return RET_SUCCESS;
}

}  // extern "C"
