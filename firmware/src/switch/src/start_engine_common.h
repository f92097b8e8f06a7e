// What both start engines check and change the same way: a device's numbers, a start record,
// and the event-callback state under the engine's mutex.
#pragma once

#include "isp_start_engine_api.h"
#include "trace.h"

namespace start_engine {

constexpr uint8_t kMaxDev = 16;

// A device and its ratio, both at most 16, on an engine with a HAL.
template <class Ctx>
RESULT checkDev(Tracer *t, const Ctx *c, const char *name, uint8_t devID, int ratio) {
  if (!c) {
    trace(0, t, "%s: pIspStartEngineCtx handler is NULL\n", name);
    return RET_WRONG_HANDLE;
  }
  if (!c->hHalLayer) {
    trace(0, t, "%s: hHalLayer hal ISP handler is NULL\n", name);
    return RET_WRONG_HANDLE;
  }
  if (devID > kMaxDev) {
    trace(0, t, "%s: devID %d is Invalid Value.\n", name, devID);
    return RET_INVALID_PARM;
  }
  if (ratio > kMaxDev) {
    trace(0, t, "%s: Ratio %d is Invalid Value.\n", name, ratio);
    return RET_INVALID_PARM;
  }
  return RET_SUCCESS;
}

// A start record: a device up to maxDev and a run list with an address.
template <class Ctx>
RESULT checkStart(Tracer *t, const Ctx *c, const char *name, const StartEngineBuffer_t &b, uint8_t maxDev) {
  if (!c) {
    trace(0, t, "%s: pIspStartEngineCtx context is NULL\n", name);
    return RET_WRONG_HANDLE;
  }
  if (!c->hHalLayer) {
    trace(0, t, "%s: pIspStartEngineCtx->hHalLayer hal mem handler is NULL\n", name);
    return RET_INVALID_PARM;
  }
  if (b.devID > maxDev) {
    trace(0, t, "%s: startEngineBuffer.devID %d is outof range.\n", name, b.devID);
    return RET_INVALID_PARM;
  }
  if (b.cmdDmaAddr == 0) {
    trace(0, t, "%s: startEngineBuffer.cmdDmaAddr is NULL\n", name);
    return RET_INVALID_PARM;
  }
  return RET_SUCCESS;
}

// Moves the state from `from` to `to` under the mutex, setting the callback with it.
template <class Ctx>
RESULT changeState(Tracer *t, Ctx *c, osMutex *m, const char *name, uint32_t from, uint32_t to,
                   IspStartEngineEventCb_t func, void *user, const char *unlockFailure) {
  osMutexGuard g(m);
  if (!g.ok()) {
    trace(0, t, "Can't lock modMutex for switchIrqLock\n");
    return RET_FAILURE;
  }
  RESULT rc = RET_SUCCESS;
  if (c->state == from) {
    c->state = to;
    c->EventCb.func = func;
    c->EventCb.pUserContext = user;
  } else {
    trace(0, t, "%s: StartEngine with error state %d\n", name, c->state);
    rc = RET_WRONG_STATE;
  }
  if (g.unlock() != OSLAYER_OK) {
    trace(0, t, unlockFailure);
    return RET_FAILURE;
  }
  return rc;
}

// Registration of the one event callback: 8 null, 3 one is there, 13 a null callback.
template <class Ctx>
RESULT registerCb(Tracer *t, Ctx *c, osMutex *m, const char *name, uint32_t idle, uint32_t armed,
                  IspStartEngineEventCb_t func, void *user, const char *unlockFailure) {
  if (!c) return RET_WRONG_HANDLE;
  if (c->EventCb.func) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  return changeState(t, c, m, name, idle, armed, func, user, unlockFailure);
}

}  // namespace start_engine
