// The hardware start engine: hands each run list to the ISP's multi-camera sequencer, which
// holds several frames in flight. Its event callback is stored and never called: the switch
// serves frame ends itself in this option.
#include <string.h>

#include "isp_start_engine_api.h"
#include "start_engine_common.h"
#include "trace.h"

CREATE_TRACER(HWISTARTENG_API_INFO, "HWISTARTENG-API-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HWISTARTENG_API_ERROR, "HWISTARTENG-API-ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using Ctx = HwIspStartEngineContext_t;
using start_engine::kMaxDev;

void release(Ctx *c, bool mutex) {
  if (mutex && osMutexDestroy(&c->modMutex) != OSLAYER_OK) trace(0, HWISTARTENG_API_ERROR, "HwMCM osMutexDestroy failed!\n");
  if (osFree(c) != OSLAYER_OK) trace(0, HWISTARTENG_API_ERROR, "HwMCM osFree failed!\n");
  trace(0, HWISTARTENG_API_ERROR, "%s failed (exit)\n", "HwIspStartEngineInit");
}

void *HwIspStartEngineInit(IspStartEngineConfig_t *cfg) {
  if (!cfg) return nullptr;
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, HWISTARTENG_API_ERROR, "%s (ISP Start Engine context failed)\n", __func__);
    return nullptr;
  }
  memset(c, 0, sizeof *c);
  if (osMutexInit(&c->modMutex) != OSLAYER_OK) {
    trace(0, HWISTARTENG_API_ERROR, "Can't initialize modMutex for switchIrqLock\n");
    release(c, false);
    return nullptr;
  }
  {
    osMutexGuard g(&c->modMutex);
    if (!g.ok()) {
      trace(0, HWISTARTENG_API_ERROR, "Can't Lock modMutex for switchIrqLock\n");
      release(c, true);
      return nullptr;
    }
    c->active = 1;
    c->ispId = cfg->ispId;
    c->hHalLayer = cfg->hHal;
    c->state = HW_START_ENGINE_READY;
    if (g.unlock() != OSLAYER_OK) {
      trace(0, HWISTARTENG_API_ERROR, "Can't Unlock modMutex for switchIrqLock\n");
      release(c, true);
      return nullptr;
    }
  }
  c->workMode = cfg->workMode;
  if (IspHwMCMUpdMode(c->hHalLayer, c->workMode) != RET_SUCCESS) {
    trace(0, HWISTARTENG_API_ERROR, "HwMCM Update Mode failed!\n");
    release(c, true);
    return nullptr;
  }
  if (IspHwMCMEnable(c->hHalLayer) != RET_SUCCESS) {
    trace(0, HWISTARTENG_API_ERROR, "HwMCM Enable failed!\n");
    release(c, true);
    return nullptr;
  }
  return c;
}

RESULT HwIspStartEngineDeinit(void *priv) {
  auto *c = static_cast<Ctx *>(priv);
  if (!c) {
    trace(0, HWISTARTENG_API_ERROR, "%s pIspStartEngineCtx context pointer is NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (IspHwMCMDisable(c->hHalLayer) != RET_SUCCESS) {
    trace(0, HWISTARTENG_API_ERROR, "HwMCM Disable failed!\n");
    return RET_FAILURE;
  }
  {
    osMutexGuard g(&c->modMutex);
    if (!g.ok()) {
      trace(0, HWISTARTENG_API_ERROR, "osMutexLock failed %d!\n", OSLAYER_ERROR);
      return RET_FAILURE;
    }
    c->active = 0;
    c->state = HW_START_ENGINE_RELEASED;
    c->ispId = 0;
    c->hHalLayer = nullptr;
    if (g.unlock() != OSLAYER_OK) {
      trace(0, HWISTARTENG_API_ERROR, "osMutexUnlock failed %d!\n", OSLAYER_ERROR);
      return RET_FAILURE;
    }
  }
  if (osMutexDestroy(&c->modMutex) != OSLAYER_OK) {
    trace(0, HWISTARTENG_API_ERROR, "osMutexDestroy failed %d!\n", OSLAYER_ERROR);
    return RET_FAILURE;
  }
  memset(c, 0, sizeof *c);
  if (osFree(c) != OSLAYER_OK) {
    trace(0, HWISTARTENG_API_ERROR, "osFree failed %d!\n", OSLAYER_ERROR);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT HwIspStartEngineRegisterDev(void *priv, uint8_t devID, uint8_t ratio) {
  auto *c = static_cast<Ctx *>(priv);
  if (const RESULT rc = start_engine::checkDev(HWISTARTENG_API_ERROR, c, __func__, devID, ratio); rc != RET_SUCCESS)
    return rc;
  return IspHwMCMUpdSeq(c->hHalLayer, devID, ratio);
}

RESULT HwIspStartEngineDeregisterDev(void *priv, uint8_t devID) {
  auto *c = static_cast<Ctx *>(priv);
  if (const RESULT rc = start_engine::checkDev(HWISTARTENG_API_ERROR, c, __func__, devID, 0); rc != RET_SUCCESS) return rc;
  return IspHwMCMUpdSeq(c->hHalLayer, devID, 0);
}

RESULT HwIspStartEngineRegisterEventCb(void *priv, IspStartEngineEventCb_t func, void *pUserContext) {
  auto *c = static_cast<Ctx *>(priv);
  return start_engine::registerCb(HWISTARTENG_API_ERROR, c, c ? &c->modMutex : nullptr, __func__, HW_START_ENGINE_READY,
                                  HW_START_ENGINE_CB, func, pUserContext, "Can't UnLock modMutex for switchIrqLock\n");
}

RESULT HwIspStartEngineDeregisterEventCb(void *priv) {
  auto *c = static_cast<Ctx *>(priv);
  if (!c) return RET_WRONG_HANDLE;
  return start_engine::changeState(HWISTARTENG_API_ERROR, c, &c->modMutex, __func__, HW_START_ENGINE_CB,
                                   HW_START_ENGINE_READY, nullptr, nullptr, "Can't UnLock modMutex for switchIrqLock\n");
}

RESULT HwIspStartEngineStart(void *priv, StartEngineBuffer_t buffer) {
  auto *c = static_cast<Ctx *>(priv);
  if (const RESULT rc = start_engine::checkStart(HWISTARTENG_API_ERROR, c, __func__, buffer, kMaxDev - 1);
      rc != RET_SUCCESS)
    return rc;
  return IspHwMCMDMAStart(c->hHalLayer, buffer);
}

constexpr IspStartEngineApiOps_t HwStartEngineApiOps = {
    HwIspStartEngineInit,          HwIspStartEngineDeinit,          HwIspStartEngineRegisterDev,
    HwIspStartEngineDeregisterDev, HwIspStartEngineRegisterEventCb, HwIspStartEngineDeregisterEventCb,
    HwIspStartEngineStart,
};

}  // namespace

extern "C" const IspStartEngineApiOps_t *HwStartEngineGetOps(void) { return &HwStartEngineApiOps; }
