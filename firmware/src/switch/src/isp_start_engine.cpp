// The start-engine facade: binds the engine of the type at init, then checks and forwards.
#include <string.h>

#include "isp_start_engine_api.h"
#include "trace.h"

CREATE_TRACER(ISTARTENG_API_INFO, "ISTARTENG-API-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISTARTENG_API_ERROR, "ISTARTENG-API-ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// The engine of each type: 0 the software command fetch, 1 the hardware sequencer.
using GetOps = const IspStartEngineApiOps_t *(*)(void);
constexpr GetOps kEngines[ISP_START_ENGINE_TYPE_COUNT] = {SwStartEngineGetOps, HwStartEngineGetOps};

// Enter and exit traces around one forwarded slot: 8 for a null handle, 9 without a private
// handle, else the slot's result, a failure traced with `failure`.
template <class Fn>
RESULT forward(const char *name, const IspStartEngineHandle_t *h, const char *failure, Fn slot) {
  trace(0, ISTARTENG_API_INFO, "%s (enter)\n", name);
  RESULT rc;
  if (!h) {
    trace(0, ISTARTENG_API_ERROR, "%s Wrong handle\n", name);
    rc = RET_WRONG_HANDLE;
  } else if (!h->hPrivate) {
    trace(0, ISTARTENG_API_ERROR, "%s private pointer is NULL\n", name);
    rc = RET_NULL_POINTER;
  } else if ((rc = slot()) != RET_SUCCESS) {
    trace(0, ISTARTENG_API_ERROR, failure, name, rc);
  }
  trace(0, ISTARTENG_API_INFO, "%s (exit)\n", name);
  return rc;
}

IspStartEngineHandle_t *BindStartEngineOps(uint32_t type) {
  if (type >= ISP_START_ENGINE_TYPE_COUNT || !kEngines[type]) {
    trace(0, ISTARTENG_API_ERROR, "The bind ops type is not supported %d\n", type);
    return nullptr;
  }
  auto *h = static_cast<IspStartEngineHandle_t *>(osMalloc(sizeof(IspStartEngineHandle_t)));
  if (!h) {
    trace(0, ISTARTENG_API_ERROR, "%s (Failed to malloc memory for start engine context)\n", __func__);
    return nullptr;
  }
  memset(h, 0, sizeof *h);
  h->pOps = kEngines[type]();
  return h;
}

RESULT UnbindStartEngineOps(IspStartEngineHandle_t *h) {
  if (!h) {
    trace(0, ISTARTENG_API_ERROR, "%s Wrong Handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  osFree(h);
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

RESULT IspStartEngineInit(IspStartEngineConfig_t *cfg) {
  trace(0, ISTARTENG_API_INFO, "%s (enter)\n", __func__);
  if (!cfg) return RET_NULL_POINTER;
  IspStartEngineHandle_t *h = BindStartEngineOps(cfg->type);
  if (!h) {
    trace(0, ISTARTENG_API_ERROR, "Wrong Handle\n");
    return RET_FAILURE;
  }
  h->hPrivate = h->pOps->Init(cfg);
  if (!h->hPrivate) {
    if (UnbindStartEngineOps(h) != RET_SUCCESS) trace(0, ISTARTENG_API_ERROR, "UnbindStartEngineOps failed\n");
    trace(0, ISTARTENG_API_ERROR, "%s failed\n", __func__);
    return RET_FAILURE;
  }
  cfg->handle = h;
  trace(0, ISTARTENG_API_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT IspStartEngineDeinit(IspStartEngineHandle_t *handle) {
  const RESULT rc = forward(__func__, handle, "%s failed to Deinit StartEngine level, return %d\n",
                            [&] { return handle->pOps->Deinit(handle->hPrivate); });
  if (rc != RET_SUCCESS) return rc;
  const RESULT unbound = UnbindStartEngineOps(handle);
  if (unbound != RET_SUCCESS)
    trace(0, ISTARTENG_API_ERROR, "%s failed to UnbindStartEngineOps, return %d\n", __func__, unbound);
  return unbound;
}

RESULT IspStartEngineRegisterDev(IspStartEngineHandle_t *handle, uint8_t devID, uint8_t ratio) {
  return forward(__func__, handle, "%s failed to register dev, return %d\n",
                 [&] { return handle->pOps->RegisterDev(handle->hPrivate, devID, ratio); });
}

RESULT IspStartEngineDeregisterDev(IspStartEngineHandle_t *handle, uint8_t devID) {
  return forward(__func__, handle, "%s failed to Deregister dev, return %d\n",
                 [&] { return handle->pOps->DeregisterDev(handle->hPrivate, devID); });
}

RESULT IspStartEngineRegisterEventCb(IspStartEngineHandle_t *handle, IspStartEngineEventCb_t func, void *pUserContext) {
  return forward(__func__, handle, "%s failed to RegisterEventCb, return %d\n",
                 [&] { return handle->pOps->RegisterEventCb(handle->hPrivate, func, pUserContext); });
}

RESULT IspStartEngineDeregisterEventCb(IspStartEngineHandle_t *handle) {
  return forward(__func__, handle, "%s failed to DeregisterEventCb, return %d\n",
                 [&] { return handle->pOps->DeregisterEventCb(handle->hPrivate); });
}

RESULT IspStartEngineStart(IspStartEngineHandle_t *handle, StartEngineBuffer_t buffer) {
  return forward(__func__, handle, "%s failed to Start, return %d\n",
                 [&] { return handle->pOps->Start(handle->hPrivate, buffer); });
}

}  // extern "C"
