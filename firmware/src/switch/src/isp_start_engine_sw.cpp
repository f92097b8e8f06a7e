// The software start engine: programs the ISP's front-end command fetch for one run list at
// a time and reports the fetch's end, from its interrupt, through the event callback.
#include <string.h>

#include "isp_start_engine_api.h"
#include "start_engine_common.h"
#include "trace.h"

CREATE_TRACER(SWISTARTENG_INFO, "SWISTARTENG-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(SWISTARTENG_ERROR, "SWISTARTENG-ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(ISPFE_INFO, "ISPFE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISPFE_ERROR, "ISPFE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using Ctx = SwIspStartEngineContext_t;

// Interrupt source number given to the HAL at connect time. The two registers below go into the
// same irqCtx, and kFetchDone is the one status bit SwStartEngineIrq acts on.
constexpr uint32_t kFeSource = 16;
constexpr uint32_t kFeMis = 0x3D74, kFeIcr = 0x3D78;
constexpr uint32_t kFetchDone = 0x1;
using start_engine::kMaxDev;

// Holds the engine's lock for a scope; ok() is false when the take failed.
class Lock {
 public:
  // A failed take stores null, so the destructor does not unlock a mutex this object never got.
  // Check ok() before touching the guarded fields.
  explicit Lock(osMutex *m) : m_(osMutexLock(m) == OSLAYER_OK ? m : nullptr) {}
  ~Lock() {
    if (m_) osMutexUnlock(m_);
  }
  Lock(const Lock &) = delete;
  Lock &operator=(const Lock &) = delete;
  bool ok() const { return m_ != nullptr; }
  // Gives the lock back early; false when that failed.
  bool release() {
    // m_ is cleared before the unlock, so the destructor does not unlock a second time, even when
    // this unlock fails. Call it only after ok() was true, since a null m_ would be passed
    // straight to osMutexUnlock.
    osMutex *m = m_;
    m_ = nullptr;
    return osMutexUnlock(m) == OSLAYER_OK;
  }

 private:
  osMutex *m_;
};

// Builds the context in stages: memory, mutex, fields, then the interrupt. A failure at any stage
// undoes the earlier ones and gives null, so a caller gets either a connected engine or nothing.
// The result is the priv pointer that the other operations take, and SwIspStartEngineDeinit frees
// it.
void *SwIspStartEngineInit(IspStartEngineConfig_t *cfg) {
  if (!cfg) {
    trace(0, SWISTARTENG_ERROR, "%s filed\n", __func__);
    return nullptr;
  }
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, SWISTARTENG_ERROR, "%s (ISP Start Engine context failed)\n", __func__);
    return nullptr;
  }
  // Zeroing leaves EventCb empty, which SwStartEngineIrq tests for: a fetch end before a callback
  // is registered is reported, not called through null.
  memset(c, 0, sizeof *c);
  bool ok = osMutexInit(&c->switchIrqLock) == OSLAYER_OK;
  if (!ok) {
    trace(0, SWISTARTENG_ERROR, "Can't initialize modMutex for switchIrqLock\n");
    osFree(c);
    return nullptr;
  }
  {
    // The inner scope ends before the cleanup below, so the mutex is no longer held by this object
    // when it is destroyed.
    Lock l(&c->switchIrqLock);
    if (!l.ok()) {
      trace(0, SWISTARTENG_ERROR, "Can't Lock modMutex for switchIrqLock\n");
      ok = false;
    } else {
      c->initialised = 1;
      c->ispId = cfg->ispId;
      c->hHalLayer = cfg->hHal;
      // The engine begins without a callback; SwIspStartEngineRegisterEventCb passes this state
      // together with SW_START_ENGINE_READY to its helper.
      c->state = SW_START_ENGINE_NO_CB;
      if (!l.release()) {
        trace(0, SWISTARTENG_ERROR, "Can't Unlock modMutex for switchIrqLock\n");
        ok = false;
      }
    }
  }
  if (ok) {
    c->irqCtx.isrSrc = kFeSource;
    c->irqCtx.misReg = kFeMis;
    c->irqCtx.icrReg = kFeIcr;
    // irqCtx must be filled before this call, which receives it. The last argument is the context
    // that SwStartEngineIrq finds again in isrThread.userCtx.
    if (HalConnectIrq(c->hHalLayer, &c->irqCtx, 0, 0, SwStartEngineIrq, c) != RET_SUCCESS) {
      trace(0, SWISTARTENG_ERROR, "Connect HAL IRQ Handler Failed!\n");
      ok = false;
    }
  }
  if (!ok) {
    if (osMutexDestroy(&c->switchIrqLock) != OSLAYER_OK) trace(0, SWISTARTENG_ERROR, "Can't Destory modMutex for switchIrqLock\n");
    if (osFree(c) != OSLAYER_OK) trace(0, SWISTARTENG_ERROR, "Can't Free pIspStartEngineCtx\n");
    return nullptr;
  }
  c->workMode = cfg->workMode;
  return c;
}

// Tears down in the reverse order of the init. Each failing step returns at once and leaves the
// context allocated, so priv is gone only after RET_SUCCESS.
RESULT SwIspStartEngineDeinit(void *priv) {
  auto *c = static_cast<Ctx *>(priv);
  if (!c) {
    trace(0, SWISTARTENG_ERROR, "%s pIspStartEngineCtx context pointer is NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  // The interrupt goes first, because its handler takes switchIrqLock and reads the context, both
  // of which disappear below.
  if (const RESULT rc = HalDisconnectIrq(&c->irqCtx); rc != RET_SUCCESS) {
    trace(0, SWISTARTENG_ERROR, "HalDisconnectIrq failed %d!\n", rc);
    return RET_FAILURE;
  }
  {
    Lock l(&c->switchIrqLock);
    if (!l.ok()) {
      trace(0, SWISTARTENG_ERROR, "osMutexLock failed %d!\n", OSLAYER_ERROR);
      return RET_FAILURE;
    }
    c->initialised = 0;
    c->state = SW_START_ENGINE_RELEASED;
    c->ispId = 0;
    c->hHalLayer = nullptr;
    if (!l.release()) {
      trace(0, SWISTARTENG_ERROR, "osMutexUnlock failed %d!\n", OSLAYER_ERROR);
      return RET_FAILURE;
    }
  }
  if (osMutexDestroy(&c->switchIrqLock) != OSLAYER_OK) {
    trace(0, SWISTARTENG_ERROR, "osMutexDestroy failed %d!\n", OSLAYER_ERROR);
    return RET_FAILURE;
  }
  memset(c, 0, sizeof *c);
  osFree(c);
  return RET_SUCCESS;
}

// Nothing is stored for a software engine: the device calls only check.
RESULT SwIspStartEngineRegisterDev(void *priv, uint8_t devID, uint8_t ratio) {
  return start_engine::checkDev(SWISTARTENG_ERROR, static_cast<Ctx *>(priv), __func__, devID, ratio);
}

RESULT SwIspStartEngineDeregisterDev(void *priv, uint8_t devID) {
  // This call has no ratio of its own, so 0 is passed to the shared check.
  return start_engine::checkDev(SWISTARTENG_ERROR, static_cast<Ctx *>(priv), __func__, devID, 0);
}

RESULT SwIspStartEngineRegisterEventCb(void *priv, IspStartEngineEventCb_t func, void *pUserContext) {
  auto *c = static_cast<Ctx *>(priv);
  // The lock's address is formed only for a non-null context; a null one reaches the helper as two
  // null pointers. SwIspStartEngineDeregisterEventCb passes the same two states in the opposite
  // order.
  return start_engine::registerCb(SWISTARTENG_ERROR, c, c ? &c->switchIrqLock : nullptr, __func__,
                                  SW_START_ENGINE_NO_CB, SW_START_ENGINE_READY, func, pUserContext,
                                  "Can't Unlock modMutex for switchIrqLock\n");
}

RESULT SwIspStartEngineDeregisterEventCb(void *priv) {
  auto *c = static_cast<Ctx *>(priv);
  if (!c) return RET_WRONG_HANDLE;
  // Null function and null user context are handed over with the change back to
  // SW_START_ENGINE_NO_CB.
  return start_engine::changeState(SWISTARTENG_ERROR, c, &c->switchIrqLock, __func__, SW_START_ENGINE_READY,
                                   SW_START_ENGINE_NO_CB, nullptr, nullptr, "Can't unlock modMutex for switchIrqLock\n");
}

RESULT SwIspStartEngineStart(void *priv, StartEngineBuffer_t buffer) {
  auto *c = static_cast<Ctx *>(priv);
  // IspFeDMAStart runs the check again with its own limit, because it is also callable directly,
  // without this wrapper.
  if (const RESULT rc = start_engine::checkStart(SWISTARTENG_ERROR, c, __func__, buffer, kMaxDev - 1); rc != RET_SUCCESS)
    return rc;
  return IspFeDMAStart(c, buffer);
}

// The entries are positional, so their order must match the members of IspStartEngineApiOps_t.
constexpr IspStartEngineApiOps_t SwStartEngineApiOps = {
    SwIspStartEngineInit,          SwIspStartEngineDeinit,          SwIspStartEngineRegisterDev,
    SwIspStartEngineDeregisterDev, SwIspStartEngineRegisterEventCb, SwIspStartEngineDeregisterEventCb,
    SwIspStartEngineStart,
};

// Command-fetch registers.
constexpr uint32_t kIspCtrl = 0x400, kMcmCtrl = 0x160C, kFetchCtrl = 0x3D60, kFetchCount = 0x3D64,
                   kFetchAddr = 0x3D68, kFetchIrqMask = 0x3D6C;
// Bit 16 shares the kFetchCount register with the command count, so the count has to fit in the
// low 16 bits. A count of 0x120 is written as 0x10120.
constexpr uint32_t kFetchStart = 0x10000;

}  // namespace

extern "C" {

const IspStartEngineApiOps_t *SwStartEngineGetOps(void) { return &SwStartEngineApiOps; }

// Marks the engine running, then programs the fetch and returns without waiting for it. The end
// arrives later in SwStartEngineIrq, which sets the state back to ready.
RESULT IspFeDMAStart(SwIspStartEngineContext_t *c, StartEngineBuffer_t buffer) {
  if (const RESULT rc = start_engine::checkStart(ISPFE_ERROR, c, __func__, buffer, kMaxDev); rc != RET_SUCCESS) return rc;
  {
    Lock l(&c->switchIrqLock);
    if (!l.ok()) {
      trace(0, ISPFE_ERROR, "%s: osMutexLock failed \n", __func__);
      return RET_FAILURE;
    }
    // Set before the hardware is started: a fast fetch end could otherwise set READY first and
    // have it overwritten by RUNNING.
    c->state = SW_START_ENGINE_RUNNING;
    if (!l.release()) {
      trace(0, ISPFE_ERROR, "%s: osMutexUnlock failed \n", __func__);
      return RET_FAILURE;
    }
  }
  HalIspContext_t *hal = c->hHalLayer;
  // Read, modify and write, so that the other bits of the control register keep their values.
  HalWriteReg(hal, kIspCtrl, HalReadReg(hal, kIspCtrl) | 0x6);
  HalWriteReg(hal, kFetchCtrl, 2);
  HalWriteReg(hal, kMcmCtrl, buffer.mcmCtrl);
  // Bit 0 of the fetch control is set only after mcmCtrl has been written; until then the register
  // holds 2.
  HalWriteReg(hal, kFetchCtrl, 3);
  HalWriteReg(hal, kFetchIrqMask, 1);
  HalWriteReg(hal, kFetchAddr, buffer.cmdDmaAddr);
  trace(0, ISPFE_INFO, "%s:startEngineBuffer.cmdDmaAddr=%08llx\n", __func__, (unsigned long long)buffer.cmdDmaAddr);
  trace(0, ISPFE_INFO, "%s:startEngineBuffer.cmdNumMax=%08x\n", __func__, buffer.cmdNumMax);
  // Must stay the last write, since kFetchStart is set here and the address, mask and control
  // values have to be in place by then.
  HalWriteReg(hal, kFetchCount, buffer.cmdNumMax | kFetchStart);
  return RET_SUCCESS;
}

int SwStartEngineIrq(HalIrqCtx_t *pIrqCtx) {
  auto *c = pIrqCtx ? static_cast<Ctx *>(pIrqCtx->isrThread.userCtx) : nullptr;
  if (!c) {
    trace(0, SWISTARTENG_ERROR, "%s (ISP Hal context failed)\n", __func__);
    return RET_FAILURE;
  }
  const uint32_t mis = pIrqCtx->misValue;
  trace(0, SWISTARTENG_INFO, "%s: (mis=%08x) \n", __func__, mis);
  // Interrupts without the fetch-done bit are accepted and leave misValue, the state and the
  // callback untouched.
  if (!(mis & kFetchDone)) return RET_SUCCESS;
  trace(0, SWISTARTENG_INFO, "%s: FE Running Finished. (mis=%08x) \n", __func__, mis);
  Lock l(&c->switchIrqLock);
  if (!l.ok()) {
    trace(0, SWISTARTENG_ERROR, "%s: osMutexLock failed \n", __func__);
    return RET_FAILURE;
  }
  RESULT rc = RET_SUCCESS;
  if (!c->EventCb.func) {
    trace(0, SWISTARTENG_ERROR, "%s: pIspStartEngineCtx->EventCb.func is NULL\n", __func__);
    rc = RET_INVALID_PARM;
  } else if (!c->EventCb.pUserContext) {
    trace(0, SWISTARTENG_ERROR, "%s: pIspStartEngineCtx->EventCb.pUserContext is NULL\n", __func__);
    rc = RET_INVALID_PARM;
  } else {
    // Since switchIrqLock is held here, a callback that reaches IspFeDMAStart would take the same
    // lock again. The state becomes READY only after the callback has returned.
    c->EventCb.func(ISP_START_ENGINE_EVENT_FETCH_DONE, c->EventCb.pUserContext);  // under the lock, as the switch expects
    c->state = SW_START_ENGINE_READY;
  }
  // Cleared even when no callback was registered. Only this bit goes: a misValue of 0x5 becomes
  // 0x4.
  pIrqCtx->misValue &= ~kFetchDone;
  if (!l.release()) {
    trace(0, SWISTARTENG_ERROR, "%s: osMutexUnlock failed \n", __func__);
    return RET_FAILURE;
  }
  return rc;
}

}  // extern "C"
