// The memory interface's context and paths: creation and release, callback registration,
// path enable and disable by mask, start and stop with the interrupt descriptors.
#include <string.h>

#include "isp_block.h"
#include "lumic_mi_internal.h"
#include "trace.h"

CREATE_TRACER(LUMIC_MIV3_DRV_INFO, "LUMIC_MIV3_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_MIV3_DRV_ERROR, "LUMIC_MIV3_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;
using mi::kPath;

constexpr uint8_t kTraceModule = 19;
constexpr uint32_t kCmdStart = 0x1703, kCmdStop = 0x1704, kCmdCfg = 0x1708, kCmdEnable = 0x170a,
                   kCmdDisable = 0x170b, kCmdCfgUpdate = 0x170c;
constexpr uint32_t kMiSource = 3, kJdpSource = 18, kMiMis = 0x16d0, kMiIcr = 0x16d8;

RESULT send(LumicDrvHandle_t h, uint32_t cmd, void *arg) { return isp_block::send(h, cmd, arg, true); }

bool stateIs(LumicDrvHandle_t h, LumicDrvState_t a, LumicDrvState_t b) {
  const LumicDrvState_t s = get(h->state);
  return s == a || s == b;
}

// Registration is allowed only while the driver does not run: 8, 12, 3 or 13 as the order says.
RESULT registrable(LumicDrvHandle_t h) {
  if (!mi::context(h)) return RET_WRONG_HANDLE;
  if (!stateIs(h, LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED)) return RET_WRONG_STATE;
  return RET_SUCCESS;
}

LumicMiPathConfig_t &lower(LumicDrvHandle_t h, uint32_t path) { return h->ic_dev.miCfg.path[path]; }

// Memory output accepts every layout but planar YUV 4:2:2 and 4:2:0; stream out only planar
// 3..9 or 18 and semi-planar 4:2:2 and 4:2:0.
bool outputFits(const LumicMiPathCtx_t &p) {
  const uint32_t m = p.dataMode, l = p.layout;
  if (p.outputType == 0) return !(l == LUMIC_MI_LAYOUT_PLANAR && (m == 4 || m == 5));
  if (l == LUMIC_MI_LAYOUT_PLANAR) return (m >= 3 && m <= 9) || m == 18;
  if (l == LUMIC_MI_LAYOUT_SEMIPLANAR) return m == 4 || m == 5;
  return false;
}

// Copies the path record into the lower configuration, as enable and start do.
void copyPath(LumicMiPathConfig_t &c, const LumicMiPathCtx_t &p, bool withOutputType) {
  if (withOutputType) c.outputType = p.outputType;
  c.dataMode = p.dataMode;
  c.scalerDataMode = p.scalerDataMode;
  c.layout = p.layout;
  c.alignMode = p.alignMode;
  for (int i = 0; i < 3; i++) c.swaps[i] = p.swaps[i];
  c.yuvStride = p.yuvStride;
  c.rawStride = p.rawStride;
  c.inWidth = p.inWidth;
  c.inHeight = p.inHeight;
  c.outWidth = p.outWidth;
  c.outHeight = p.outHeight;
  c.hScale = p.hScale;
  c.vScale = p.vScale;
  c.yuvBitWidth = p.yuvBitWidth;
  c.yuvChannelOrder = static_cast<uint8_t>(p.yuvChannelOrder);
  c.alpha = p.alpha;
}

RESULT ranges(LumicMiPathConfig_t &c, const LumicMiPathCtx_t &p) {
  if (p.yRange > 1) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: unsupported yuv range! \n", __func__);
    return RET_NOT_SUPPORT;
  }
  if (p.cbCrRange > 1) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: unsupported cbcr range! \n", __func__);
    return RET_NOT_SUPPORT;
  }
  put(c.yRange, p.yRange != 0 ? 1u : 0u);
  put(c.cbcrRange, p.cbCrRange != 0 ? 1u : 0u);
  return RET_SUCCESS;
}

// Steps 2 to 5 of an enable: format check, copy, bus id, ranges.
RESULT prepare(LumicDrvHandle_t h, uint32_t path) {
  LumicMiPathCtx_t &p = mi::context(h)->path[path];
  if (!outputFits(p)) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: check output type with output format failed!\n", __func__);
    return RET_NOT_SUPPORT;
  }
  if (!mi::hasRegistersFor(path, p.dataMode)) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: path %d has no registers for data mode %d\n", __func__, path, p.dataMode);
    return RET_NOT_SUPPORT;
  }
  LumicMiPathConfig_t &c = lower(h, path);
  copyPath(c, p, true);
  uint8_t port = 0;
  if (HalPathAxiPortIdGet(h->hHal, kPath[path].halPath, &port) != RET_SUCCESS) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s unsupport ISP path: %d", __func__, path);
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: can not get path bus id! \n", __func__);
    return RET_NOT_SUPPORT;
  }
  c.axiPortId = port;
  return ranges(c, p);
}

RESULT requestBuffers(LumicDrvHandle_t h, uint32_t path) {
  LumicMiContext_t *mc = mi::context(h);
  LumicMiPathCtx_t &p = mc->path[path];
  if (p.shadow && p.next) {
    // A path enabled again keeps the buffers it holds (new ones would drop these), described
    // again for its present format.
    for (BufMgmtBuffer_t *b : {p.shadow, p.next != p.shadow ? p.next : nullptr})
      if (b)
        if (const RESULT rc = LumicSetupPictureBuffer(h, path, b)) return rc;
    return RET_SUCCESS;
  }
  // A lone buffer is what a failed request left; the hardware was never given it.
  if ((p.shadow || p.next) && LumicFlushAllBuffers(path, mc) != RET_SUCCESS)
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: Call LumicFlushAllBuffers failed\n", __func__);
  const bool one = h->workMode == 3;
  const RESULT rc = one ? LumicRequestAndSetupOneBuffer(h, path, 0) : LumicRequestAndSetupBuffers(h, path, 0);
  if (rc != RET_SUCCESS)
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: request buffers for path %d failed! (%d)\n",
          one ? "LumicRequestAndSetupOneBuffer" : "LumicRequestAndSetupBuffers", path, rc);
  return rc;
}

RESULT programSlot(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t *buf) {
  if (!buf) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: %d pBuffer NULL!\n", __func__, path);
    return RET_FAILURE;
  }
  return LumicMiSetBuffer(h, path, mi::info(buf)) == RET_SUCCESS ? RET_SUCCESS : RET_FAILURE;
}

bool ispOn(LumicDrvHandle_t h) { return LumicIsIspEnable(h) != 0; }

RESULT sendMask(LumicDrvHandle_t h, uint32_t cmd, uint32_t mask) {
  uint8_t m = static_cast<uint8_t>(mask);
  return send(h, cmd, &m);
}

RESULT cfgUpdate(LumicDrvHandle_t h, uint32_t path) {
  uint8_t p = static_cast<uint8_t>(path);
  return send(h, kCmdCfgUpdate, &p);
}

bool bothStreamOut(LumicMiContext_t *mc) {
  const LumicMiPathCtx_t &a = mc->path[LUMIC_MI_PATH_MAIN], &b = mc->path[LUMIC_MI_PATH_MAIN_RAW];
  return a.configured && b.configured && a.outputType == 1 && b.outputType == 1;
}

// The caller holds the path's mutex.
RESULT LumicMiSinglePathEnable(LumicDrvHandle_t h, uint32_t path) {
  LumicMiContext_t *mc = mi::context(h);
  LumicMiPathCtx_t &p = mc->path[path];
  if (p.outputType > 1 || path >= mi::kMaskedPaths) return RET_WRONG_CONFIG;
  if (p.dataMode == LUMIC_MI_DATAMODE_DISABLED) return RET_INVALID_PARM;
  if (const RESULT rc = prepare(h, path)) return rc;
  p.configured = 1;
  if (bothStreamOut(mc)) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: mp yuv and mp raw cann't be stream on mode at same time!\n", __func__);
    return RET_FAILURE;
  }
  const bool memory = p.outputType == 0;
  if (memory)
    if (const RESULT rc = requestBuffers(h, path)) return rc;
  LumicMiPathConfig_t &c = lower(h, path);
  put(c.enable, 1u);
  put(c.updatePending, 0u);
  if (h->ic_dev.miCfg.tileMode) {
    if (!memory) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "tilemode cann't support the stream out type");
      return RET_FAILURE;
    }
    if (const RESULT rc = send(h, kCmdCfg, &h->ic_dev.miCfg)) return rc;
  }
  const bool on = ispOn(h);
  if (!on && LumicMiControlSp2Ref(h, 1) != RET_SUCCESS) return RET_FAILURE;
  if (!memory) return sendMask(h, kCmdEnable, kPath[path].maskBit);
  if (const RESULT rc = programSlot(h, path, p.shadow)) return rc;
  if (const RESULT rc = sendMask(h, kCmdEnable, kPath[path].maskBit)) return rc;
  if (h->workMode == 3 || !on)
    if (const RESULT rc = cfgUpdate(h, path)) return rc;
  if (const RESULT rc = programSlot(h, path, p.next)) return rc;
  if (h->workMode == 3) return RET_SUCCESS;
  uint32_t same = 0;
  if (const RESULT rc = LumicMiGetShdBufStatus(h, path, &same)) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: LumicMiGetShdBufStatus failed, %d\n", __func__, rc);
    return rc;
  }
  mc->firstFrame[path] = same;
  return RET_SUCCESS;
}

// The caller holds the mutexes of paths 0 and 3.
RESULT LumicMiMpAndMpRawEnable(LumicDrvHandle_t h) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_NULL_POINTER;
  constexpr uint32_t kPair[2] = {LUMIC_MI_PATH_MAIN, LUMIC_MI_PATH_MAIN_RAW};
  for (uint32_t path : kPair) {
    if (mc->path[path].dataMode == LUMIC_MI_DATAMODE_DISABLED) return RET_INVALID_PARM;
    if (mc->path[path].outputType >= 2) return RET_WRONG_CONFIG;
  }
  for (uint32_t path : kPair) {
    mc->path[path].configured = 1;
    if (const RESULT rc = prepare(h, path)) return rc;
    if (mc->path[path].outputType == 0)
      if (const RESULT rc = requestBuffers(h, path)) return rc;
    put(lower(h, path).enable, 1u);
    put(lower(h, path).updatePending, 0u);
  }
  if (bothStreamOut(mc)) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: mp yuv and mp raw cann't be stream on mode at same time!\n", __func__);
    return RET_FAILURE;
  }
  if (h->ic_dev.miCfg.tileMode) {
    if (mc->path[0].outputType == 1 || mc->path[3].outputType == 1) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "tilemode cann't support the stream out type");
    } else if (const RESULT rc = send(h, kCmdCfg, &h->ic_dev.miCfg)) {
      return rc;
    }
  }
  const bool on = ispOn(h);
  if (!on)
    if (const RESULT rc = LumicMiControlSp2Ref(h, 1)) return rc;
  for (uint32_t path : kPair)
    if (mc->path[path].outputType == 0)
      if (const RESULT rc = programSlot(h, path, mc->path[path].shadow)) return rc;
  if (const RESULT rc = sendMask(h, kCmdEnable, 0x9)) return rc;
  if (!on || h->workMode == 3)
    if (const RESULT rc = cfgUpdate(h, LUMIC_MI_PATH_MAIN)) return rc;
  for (uint32_t path : kPair)
    if (mc->path[path].outputType == 0)
      if (const RESULT rc = programSlot(h, path, mc->path[path].next)) return rc;
  return RET_SUCCESS;
}

// Hands the path's buffers back, or while the ISP runs parks them until the frame end that
// applies the disable: the hardware may still be writing the shadow buffer.
RESULT releasePathBuffers(LumicDrvHandle_t h, uint32_t path, bool deferred) {
  LumicMiContext_t *mc = mi::context(h);
  LumicMiPathCtx_t &p = mc->path[path];
  if (deferred) {
    BufMgmtBuffer_t *held[2] = {p.shadow, p.next != p.shadow ? p.next : nullptr};
    p.shadow = p.next = nullptr;
    for (BufMgmtBuffer_t *b : held) {
      if (!b) continue;
      uint32_t &n = mc->retiredCount[path];
      if (n == LumicMiContext_t::kRetiredMax) {
        // Never more parked than the slots hold: the oldest has seen the most frame ends.
        trace(0, LUMIC_MIV3_DRV_ERROR, "%s: path %d parks too many buffers, oldest handed back\n", __func__, path);
        if (mc->eventCb) mc->eventCb(LUMIC_MI_EVENT_BUFFER_FLUSHED + path, mc->retired[path][0].buf, mc->eventUser);
        memmove(&mc->retired[path][0], &mc->retired[path][1], (n - 1) * sizeof mc->retired[path][0]);
        n--;
      }
      mc->retired[path][n++] = {b, get(h->frameCount), false};
    }
    return LumicFlushFullBuffers(path, mc);
  }
  const RESULT rc = h->workMode == 3 ? LumicFlushBuffer(path, mc) : LumicFlushAllBuffers(path, mc);
  if (rc != RET_SUCCESS)
    trace(0, LUMIC_MIV3_DRV_ERROR, h->workMode == 3 ? "%s: Call LumicFlushBuffer failed\n"
                                                     : "%s: Call LumicFlushAllBuffers failed\n",
          __func__);
  return rc;
}

RESULT LumicMiSinglePathDisable(LumicDrvHandle_t h, uint32_t path) {
  if (!mi::context(h)) return RET_NULL_POINTER;
  if (path >= mi::kMaskedPaths) return RET_WRONG_CONFIG;
  LumicMiPathCtx_t &p = mi::context(h)->path[path];
  osMutexGuard g(&p.mutex);
  if (!g.ok()) return RET_FAILURE;
  RESULT rc = RET_SUCCESS;
  LumicMiPathConfig_t &c = lower(h, path);
  if (p.outputType == 0 && get(c.enable)) rc = releasePathBuffers(h, path, ispOn(h));
  p.configured = 0;
  put(c.enable, 0u);
  put(c.disablePending, 0u);
  return rc;
}

}  // namespace

namespace mi {

void releaseRetired(LumicDrvHandle_t h, bool all) {
  LumicMiContext_t *mc = context(h);
  if (!mc) return;
  const uint32_t frames = get(h->frameCount);
  for (uint32_t path = 0; path < kMaskedPaths; path++) {
    LumicMiPathCtx_t &p = mc->path[path];
    osMutexGuard g(&p.mutex);
    if (!g.ok()) continue;
    const LumicMiPathConfig_t &c = lower(h, path);
    const bool disabled = get(c.enable) == 0 && get(c.disablePending) == 0;
    uint32_t &n = mc->retiredCount[path];
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; i++) {
      const LumicMiContext_t::Retired r = mc->retired[path][i];
      if (all || (r.disableSent && disabled) || frames - r.parkedAt >= 2) {
        if (mc->eventCb) mc->eventCb(LUMIC_MI_EVENT_BUFFER_FLUSHED + path, r.buf, mc->eventUser);
      } else {
        mc->retired[path][kept++] = r;
      }
    }
    n = kept;
  }
}

void markDisableSent(LumicDrvHandle_t h, uint32_t mask) {
  LumicMiContext_t *mc = context(h);
  for (uint32_t path = 0; path < kMaskedPaths; path++)
    if ((mask >> path) & 1u)
      for (uint32_t i = 0; i < mc->retiredCount[path]; i++) mc->retired[path][i].disableSent = true;
}

}  // namespace mi

extern "C" {

RESULT LumicMiInit(LumicDrvHandle_t h) {
  setTraceModule(LUMIC_MIV3_DRV_INFO, kTraceModule);
  setTraceModule(LUMIC_MIV3_DRV_ERROR, kTraceModule);
  if (!h) return RET_NULL_POINTER;
  auto *mc = static_cast<LumicMiContext_t *>(osMalloc(sizeof(LumicMiContext_t)));
  if (!mc) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: Can't allocate Lumic Mi context\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(mc, 0, sizeof *mc);
  for (uint32_t i = 0; i < mi::kPaths; i++) {
    if (osMutexInit(&mc->path[i].mutex) != OSLAYER_OK) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexInit failed!\n", __func__);
      while (i-- > 0) osMutexDestroy(&mc->path[i].mutex);
      osFree(mc);
      h->miCtx = nullptr;
      return RET_FAILURE;
    }
    mc->path[i].scalerDataMode = 4;
    mc->path[i].dataMode = LUMIC_MI_DATAMODE_DISABLED;
    mc->path[i].orientation = 1;
    mc->firstFrame[i] = 1;
  }
  h->miCtx = mc;
  uint32_t mode = 0;
  if (const RESULT rc = BinderHalGetBinderMode(h->hBinder, &mode); rc != RET_SUCCESS) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s:%d  binder hal error\n", __func__, __LINE__);
    return rc;
  }
  h->ic_dev.miCfg.tileMode = mode == 0 ? 0 : 1;
  return RET_SUCCESS;
}

RESULT LumicMiRelease(LumicDrvHandle_t h) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_WRONG_HANDLE;
  RESULT rc = RET_SUCCESS;
  for (LumicMiPathCtx_t &p : mc->path)
    if (osMutexDestroy(&p.mutex) != OSLAYER_OK && rc == RET_SUCCESS) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexDestroy failed!\n", __func__);
      rc = RET_FAILURE;
    }
  memset(mc, 0, sizeof *mc);
  if (osFree(mc) != OSLAYER_OK) rc = RET_FAILURE;
  h->miCtx = nullptr;
  return rc;
}

RESULT LumicMiRegisterRequestCb(LumicDrvHandle_t h, LumicMiRequestCb_t func, void *user) {
  if (const RESULT rc = registrable(h)) return rc;
  LumicMiContext_t *mc = mi::context(h);
  if (mc->requestCb) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  mc->requestCb = func;
  mc->requestUser = user;
  return RET_SUCCESS;
}

RESULT LumicMiDeRegisterRequestCb(LumicDrvHandle_t h) {
  if (const RESULT rc = registrable(h)) return rc;
  mi::context(h)->requestCb = nullptr;
  mi::context(h)->requestUser = nullptr;
  return RET_SUCCESS;
}

RESULT LumicMiRegisterEventCb(LumicDrvHandle_t h, LumicMiEventCb_t func, void *user) {
  if (const RESULT rc = registrable(h)) return rc;
  LumicMiContext_t *mc = mi::context(h);
  if (mc->eventCb) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  mc->eventCb = func;
  mc->eventUser = user;
  return RET_SUCCESS;
}

RESULT LumicMiDeRegisterEventCb(LumicDrvHandle_t h) {
  if (const RESULT rc = registrable(h)) return rc;
  mi::context(h)->eventCb = nullptr;
  mi::context(h)->eventUser = nullptr;
  return RET_SUCCESS;
}

RESULT LumicMiRegisterBufPairCb(LumicDrvHandle_t h, LumicMiBufAllocCb_t alloc, LumicMiBufFreeCb_t release,
                                void *user) {
  if (const RESULT rc = registrable(h)) return rc;
  LumicMiContext_t *mc = mi::context(h);
  if (mc->allocCb || mc->freeCb) return RET_BUSY;
  if (!alloc || !release) return RET_INVALID_PARM;
  mc->allocCb = alloc;
  mc->freeCb = release;
  mc->bufPairUser = user;
  return RET_SUCCESS;
}

RESULT LumicMiDeRegisterBufPairCb(LumicDrvHandle_t h) {
  if (const RESULT rc = registrable(h)) return rc;
  LumicMiContext_t *mc = mi::context(h);
  mc->allocCb = nullptr;
  mc->freeCb = nullptr;
  mc->bufPairUser = nullptr;
  return RET_SUCCESS;
}

RESULT LumicMiPathEnable(LumicDrvHandle_t h, uint32_t mask) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_NULL_POINTER;
  const bool mp = mask & 0x1, raw = mask & 0x8;
  if (mp && raw) {
    osMutexGuard g0(&mc->path[LUMIC_MI_PATH_MAIN].mutex);
    osMutexGuard g3(&mc->path[LUMIC_MI_PATH_MAIN_RAW].mutex);
    if (!g0.ok() || !g3.ok()) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexLock failed for path mp and mp raw\n", __func__);
      return RET_FAILURE;
    }
    RESULT rc = LumicMiMpAndMpRawEnable(h);
    if (g3.unlock() != OSLAYER_OK || g0.unlock() != OSLAYER_OK) rc = RET_FAILURE;
    if (rc != RET_SUCCESS) return rc;
  }
  constexpr uint32_t kSingles[] = {LUMIC_MI_PATH_MAIN, LUMIC_MI_PATH_MAIN_RAW, LUMIC_MI_PATH_SELF1,
                                   LUMIC_MI_PATH_SELF2};
  for (uint32_t path : kSingles) {
    if (!(mask & kPath[path].maskBit)) continue;
    if ((path == LUMIC_MI_PATH_MAIN || path == LUMIC_MI_PATH_MAIN_RAW) && mp && raw) continue;
    osMutexGuard g(&mc->path[path].mutex);
    if (!g.ok()) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexLock failed.\n", __func__);
      return RET_FAILURE;
    }
    if (const RESULT rc = LumicMiSinglePathEnable(h, path)) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s:LumicMiSinglePathEnable failed.\n", __func__);
      return rc;
    }
    if (g.unlock() != OSLAYER_OK) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexUnlock failed.\n", __func__);
      return RET_FAILURE;
    }
  }
  return RET_SUCCESS;
}

RESULT LumicMiPathDisable(LumicDrvHandle_t h, uint32_t mask) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_NULL_POINTER;
  mask &= 0xf;
  for (uint32_t path = 0; path < mi::kMaskedPaths; path++)
    if ((mask >> path) & 1u)
      if (LumicMiSinglePathDisable(h, path) != RET_SUCCESS)
        trace(0, LUMIC_MIV3_DRV_ERROR, "%s: Call LumicMiSinglePathDisable failed\n", __func__);
  uint32_t locked = 0;
  auto unlockAll = [&] {
    RESULT rc = RET_SUCCESS;
    for (uint32_t path = 0; path < mi::kMaskedPaths; path++)
      if ((locked >> path) & 1u)
        if (osMutexUnlock(&mc->path[path].mutex) != OSLAYER_OK) {
          trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexUnlock failed.\n", __func__);
          rc = RET_FAILURE;
        }
    return rc;
  };
  for (uint32_t path = 0; path < mi::kMaskedPaths; path++) {
    if (!((mask >> path) & 1u)) continue;
    if (osMutexLock(&mc->path[path].mutex) != OSLAYER_OK) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osMutexLock failed.\n", __func__);
      unlockAll();
      return RET_FAILURE;
    }
    locked |= 1u << path;
  }
  const RESULT rc = sendMask(h, kCmdDisable, mask);
  if (rc == RET_SUCCESS) mi::markDisableSent(h, mask);  // under the masked paths' mutexes
  const RESULT unlocked = unlockAll();
  if (rc != RET_SUCCESS) return rc;
  if (unlocked != RET_SUCCESS) return unlocked;
  mi::releaseRetired(h);  // the disable may have taken effect at once
  return RET_SUCCESS;
}

RESULT LumicMiStart(LumicDrvHandle_t h) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_WRONG_HANDLE;
  mc->refFrames = 0;
  LumicMiPathCtx_t &hdr = mc->path[LUMIC_MI_PATH_HDR_RAW];
  const bool hdrOn = hdr.dataMode != LUMIC_MI_DATAMODE_DISABLED;
  if (hdrOn && !mc->requestCb) return RET_FAILURE;
  struct Descriptor {
    HalIrqCtx_t *ctx;
    uint32_t source;
    const char *name;
    HalIsrFunc_t isr;
  };
  const Descriptor kDescriptors[] = {{&mc->miIrq, kMiSource, "LumicMiIrq", LumicMiIrqProcess},
                                     {&mc->jdpIrq, kJdpSource, "LumicMiJdp", LumicMiJdpIrq}};
  for (size_t i = 0; i < 2; i++) {
    const Descriptor &d = kDescriptors[i];
    memset(d.ctx, 0, sizeof *d.ctx);
    d.ctx->isrSrc = d.source;
    d.ctx->misReg = h->regBaseOffset + kMiMis;
    d.ctx->icrReg = h->regBaseOffset + kMiIcr;
    strncpy(d.ctx->name, d.name, HAL_IRQ_NAME_SIZE - 1);
    if (const RESULT rc = BinderHalConnectIrq(h->hBinder, d.ctx, 0, 0, d.isr, h); rc != RET_SUCCESS) {
      trace(0, LUMIC_MIV3_DRV_ERROR, "BinderHalConnectIrq failed !\n");
      trace(0, LUMIC_MIV3_DRV_ERROR, "%s: connect irq thread failed\n", __func__);
      if (i == 1) BinderHalDisconnectIrq(h->hBinder, &mc->miIrq);  // no half-connected start
      return rc;
    }
  }
  LumicMiPathConfig_t &c = lower(h, LUMIC_MI_PATH_HDR_RAW);
  copyPath(c, hdr, false);
  RESULT rc = ranges(c, hdr);
  if (rc == RET_SUCCESS && hdrOn) {
    rc = requestBuffers(h, LUMIC_MI_PATH_HDR_RAW);
    if (rc == RET_SUCCESS) put(c.enable, 1u);
  }
  if (rc == RET_SUCCESS && hdrOn) rc = programSlot(h, LUMIC_MI_PATH_HDR_RAW, hdr.shadow);
  if (rc == RET_SUCCESS) rc = send(h, kCmdStart, &h->ic_dev.miCfg);
  if (rc == RET_SUCCESS && hdrOn) rc = programSlot(h, LUMIC_MI_PATH_HDR_RAW, hdr.next);
  if (rc != RET_SUCCESS) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "%s: request buffers for path failed!\n", __func__);
    // A failed start gives back what it took and leaves nothing connected.
    LumicFlushAllBuffers(LUMIC_MI_PATH_HDR_RAW, mc);
    put(c.enable, 0u);
    BinderHalDisconnectIrq(h->hBinder, &mc->miIrq);
    BinderHalDisconnectIrq(h->hBinder, &mc->jdpIrq);
  }
  return rc;
}

RESULT LumicMiStop(LumicDrvHandle_t h) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_WRONG_HANDLE;
  mc->refFrames = 0;
  if (osSleep(20) != OSLAYER_OK) trace(0, LUMIC_MIV3_DRV_ERROR, "%s: osSleep failed\n", __func__);
  RESULT result = send(h, kCmdStop, nullptr);
  if (BinderHalDisconnectIrq(h->hBinder, &mc->miIrq) != RET_SUCCESS ||
      BinderHalDisconnectIrq(h->hBinder, &mc->jdpIrq) != RET_SUCCESS)
    result = result != RET_SUCCESS ? result : RET_FAILURE;
  if (const RESULT rc = LumicMiControlSp2Ref(h, 2); rc != RET_SUCCESS) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "LumicMiControlSp2Ref failed !\n");
    result = result != RET_SUCCESS ? result : rc;
  }
  // Stop always gives every buffer back, whatever failed above: 0x1300 is cleared, no path
  // writes any more.
  for (uint32_t path = 0; path < mi::kMaskedPaths; path++) {
    put(lower(h, path).disablePending, 0u);
    put(lower(h, path).enable, 0u);
  }
  mi::releaseRetired(h, true);
  RESULT flushed = RET_SUCCESS;
  for (uint32_t path = 0; path < mi::kPaths; path++) {
    flushed = h->workMode == 3 ? LumicFlushBuffer(path, mc) : LumicFlushAllBuffers(path, mc);
    if (flushed != RET_SUCCESS) trace(0, LUMIC_MIV3_DRV_ERROR, "%s: flush of path %d failed\n", __func__, path);
    mc->path[path].configured = 0;
  }
  put(lower(h, LUMIC_MI_PATH_HDR_RAW).enable, 0u);
  trace(0, LUMIC_MIV3_DRV_INFO, "%s:DESTROY QUEUE\n", __func__);
  return result != RET_SUCCESS ? result : flushed;
}

RESULT LumicMiControlSp2Ref(LumicDrvHandle_t h, uint32_t command) {
  if (!mi::context(h)) return RET_WRONG_HANDLE;
  if (command < 1 || command > 3) {
    trace(0, LUMIC_MIV3_DRV_ERROR, "refCtrlCmd out of range !\n");
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

}  // extern "C"
