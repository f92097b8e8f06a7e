// The engine interface: the four auto-reset events the instance thread waits on while the
// engine carries out a start, stop or streaming command, the engine state the completion
// callback writes in the engine thread, and the engine's creation and shutdown.
#include "cam_device_internal.h"

using camdev::Scope;

namespace {

using EventSlot = osEvent CamDeviceEngItfCtx_t::*;

// The events in creation order, with the text a failed destroy traces.
struct EventRow {
  EventSlot event;
  const char *destroyFailure;
};
constexpr EventRow kEvents[] = {
    {&CamDeviceEngItfCtx_t::eventStart, "Can't destroy pEngItfCtx->eventStart\n"},
    {&CamDeviceEngItfCtx_t::eventStop, "Can't destroy pEngItfCtx->eventStop\n"},
    {&CamDeviceEngItfCtx_t::eventStartStreaming, "Can't destroy pEngItfCtx->eventStartStreaming\n"},
    {&CamDeviceEngItfCtx_t::eventStopStreaming, "Can't destroy pEngItfCtx->eventStopStreaming\n"},
};

// The completion table: the engine command, the state it leaves, the event that releases
// the waiting call and the trace.
constexpr uint32_t kUnchanged = 0xffffffffu;
struct CompletionRow {
  CamEngineCmdId cmd;
  uint32_t state;
  EventSlot event;  // null: nobody waits
  const char *text;
};
constexpr CompletionRow kCompletions[] = {
    {CAM_ENGINE_CMD_START, CAMDEV_ENGINE_STARTED, &CamDeviceEngItfCtx_t::eventStart,
     "CAM_ENGINE_CMD_START, osRet = 0x%X \n"},
    {CAM_ENGINE_CMD_STOP, CAMDEV_ENGINE_IDLE, &CamDeviceEngItfCtx_t::eventStop, "CAM_ENGINE_CMD_STOP, osRet = 0x%X \n"},
    {CAM_ENGINE_CMD_START_STREAMING, CAMDEV_ENGINE_STREAMING, &CamDeviceEngItfCtx_t::eventStartStreaming,
     "CAM_ENGINE_CMD_START_STREAMING, osRet = 0x%X \n"},
    {CAM_ENGINE_CMD_STOP_STREAMING, CAMDEV_ENGINE_STARTED, &CamDeviceEngItfCtx_t::eventStopStreaming,
     "CAM_ENGINE_CMD_STOP_STREAMING, osRet = 0x%X \n"},
    {CAM_ENGINE_CMD_HW_DMA_FINISHED, kUnchanged, nullptr, "CAM_ENGINE_CMD_HW_DMA_FINISHED, osRet = 0x%X \n"},
};

// One synchronous engine command: the state it needs, the call, the event it waits on.
struct EngineCall {
  uint32_t needs;
  const char *stateText;
  const char *waitFailure;
  const char *callFailure;
  EventSlot event;
};
constexpr EngineCall kStart = {CAMDEV_ENGINE_IDLE, "%s: Engine state(%d) error \n", "Wait pEngItfCtx->eventStart error\n",
                               "%s: CamEngineStart (ret: %d)\n", &CamDeviceEngItfCtx_t::eventStart};
constexpr EngineCall kStop = {CAMDEV_ENGINE_STARTED, "%s: Engine is not idle\n", "Wait pEngItfCtx->eventStop error\n",
                              "%s: Stop CamEngine error (ret: %d)\n", &CamDeviceEngItfCtx_t::eventStop};
constexpr EngineCall kStartStreaming = {CAMDEV_ENGINE_STARTED, "%s: Engine is not idle\n",
                                        "Wait pEngItfCtx->eventStartStreaming error\n",
                                        "%s: Start CamEngine streaming error (ret: %d)\n",
                                        &CamDeviceEngItfCtx_t::eventStartStreaming};
constexpr EngineCall kStopStreaming = {CAMDEV_ENGINE_STREAMING, "%s: Engine is not running\n",
                                       "Wait pEngItfCtx->eventStopStreaming error\n",
                                       "%s: Stop CamEngine streaming error (ret: %d)\n",
                                       &CamDeviceEngItfCtx_t::eventStopStreaming};

template <typename Call>
RESULT run(CamDeviceCtx_t *c, const EngineCall &k, const char *fn, Call call) {
  Scope s(CAM_DEV_DEBUG, fn);
  if (!c || !c->hCamEngine) return RET_WRONG_HANDLE;
  if (const uint32_t st = camdev::engineState(c); st != k.needs) {
    trace(0, CAM_DEV_ERROR, k.stateText, fn, st);
    return RET_WRONG_STATE;
  }
  const RESULT rc = call();
  if (rc != RET_PENDING) {
    trace(0, CAM_DEV_ERROR, k.callFailure, fn, rc);
    return rc;
  }
  if (osEventWait(&(c->engItf.*k.event)) != OSLAYER_OK) {
    trace(0, CAM_DEV_ERROR, k.waitFailure);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Destroys the first n events newest first; the first failure gives 1.
RESULT destroyEvents(CamDeviceEngItfCtx_t &e, size_t n) {
  RESULT result = RET_SUCCESS;
  while (n > 0) {
    const EventRow &r = kEvents[--n];
    if (osEventDestroy(&(e.*r.event)) != OSLAYER_OK) {
      trace(0, CAM_DEV_ERROR, r.destroyFailure);
      result = RET_FAILURE;
    }
  }
  return result;
}

}  // namespace

extern "C" {

void CamDeviceEngineCbCompletion(CamEngineCmdId cmdId, RESULT, void *pUserContext) {
  auto *c = static_cast<CamDeviceCtx_t *>(pUserContext);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of pUserContext param !\n", __func__);
    return;
  }
  for (const CompletionRow &r : kCompletions) {
    if (r.cmd != cmdId) continue;
    if (r.state != kUnchanged) c->engItf.engineState.store(r.state, std::memory_order_release);
    const OSLAYER_STATUS osRet = r.event ? osEventSignal(&(c->engItf.*r.event)) : OSLAYER_OK;
    trace(0, CAM_DEV_INFO, r.text, osRet);
    if (osRet != OSLAYER_OK) trace(0, CAM_DEV_ERROR, "osRet is not ok, result = %d\n", osRet);
    return;
  }
  trace(0, CAM_DEV_INFO, "%s: Other CamEngineCmdId \n", __func__);
}

RESULT CamDeviceEngineStart(CamDeviceCtx_t *pCtx, CamEngineStartConfig_t *pConfig) {
  if (pCtx && !pConfig && camdev::engineState(pCtx) == CAMDEV_ENGINE_IDLE) return RET_NULL_POINTER;
  return run(pCtx, kStart, __func__, [&] { return CamEngineStart(pCtx->hCamEngine, pConfig); });
}

RESULT CamDeviceEngineStop(CamDeviceCtx_t *pCtx) {
  return run(pCtx, kStop, __func__, [&] { return CamEngineStop(pCtx->hCamEngine); });
}

RESULT CamDeviceEngineStartStreaming(CamDeviceCtx_t *pCtx, uint32_t frames) {
  return run(pCtx, kStartStreaming, __func__, [&] { return CamEngineStartStreaming(pCtx->hCamEngine, frames); });
}

RESULT CamDeviceEngineStopStreaming(CamDeviceCtx_t *pCtx) {
  return run(pCtx, kStopStreaming, __func__, [&] { return CamEngineStopStreaming(pCtx->hCamEngine); });
}

RESULT CamDeviceEngineInit(CamDeviceCtx_t *pCtx) {
  Scope s(CAM_DEV_DEBUG, __func__);
  if (!pCtx) return RET_WRONG_HANDLE;
  CamDeviceCtx_t *c = pCtx;
  CamEngineConfig_t k = {};
  k.cmdQueueDepth = 4;
  k.completionCb = CamDeviceEngineCbCompletion;
  k.pUserContext = c;
  k.mmbHandle = c->hHalHolder;
  k.ispHwId = c->ispHwId;
  k.instanceId = c->instanceId;
  if (RESULT rc = CamDeviceConvertInputType(c->inputType, &k.inputType); rc != RET_SUCCESS) return rc;
  if (RESULT rc = CamDeviceConvertWorkMode(c->workMode, &k.workMode); rc != RET_SUCCESS) return rc;
  if (c->workMode == 1 || c->workMode == 2) {
    if (RESULT rc = CamDeviceConvertMcmPortId(CamDeviceGetMcmPortId(c), &k.portId); rc != RET_SUCCESS) return rc;
    if (c->workMode == 2)
      if (RESULT rc = CamDeviceConfigEngineMcmMode(c, &k); rc != RET_SUCCESS) return rc;
  }
  if (RESULT rc = CamDeviceConfigEngineTileMode(c, &k); rc != RET_SUCCESS) return rc;
  if (RESULT rc = CamDeviceConvertOutputType(c->outputType, &k.outputType); rc != RET_SUCCESS) return rc;
  if (c->seqPriority > 15) {
    trace(0, CAM_DEV_ERROR, " %s: pCamDevCtx->seqPriority not config right:%d\n", __func__, c->seqPriority);
    return RET_WRONG_CONFIG;
  }
  k.seqPriority = c->seqPriority + 1;
  if (const RESULT rc = CamEngineInit(&k); rc != RET_SUCCESS) return rc;
  c->hCamEngine = k.hCamEngine;
  CamDeviceEngItfCtx_t &e = c->engItf;
  for (size_t i = 0; i < sizeof kEvents / sizeof kEvents[0]; i++) {
    if (osEventInit(&(e.*kEvents[i].event), 1, 0) == OSLAYER_OK) continue;
    (void)destroyEvents(e, i);
    // The engine goes with its events, so a failed create leaves no engine thread behind.
    if (CamEngineShutDown(c->hCamEngine) != RET_SUCCESS)
      trace(0, CAM_DEV_ERROR, " %s CamEngineShutDown pCamDevCtx->hCamEngine error\n", __func__);
    c->hCamEngine = nullptr;
    return RET_FAILURE;
  }
  e.engineState.store(CAMDEV_ENGINE_IDLE, std::memory_order_release);
  return RET_SUCCESS;
}

RESULT CamDeviceEngineDeinit(CamDeviceCtx_t *pCtx) {
  Scope s(CAM_DEV_DEBUG, __func__);
  if (!pCtx) return RET_WRONG_HANDLE;
  if (destroyEvents(pCtx->engItf, sizeof kEvents / sizeof kEvents[0]) != RET_SUCCESS) return RET_FAILURE;
  if (pCtx->hCamEngine && CamEngineShutDown(pCtx->hCamEngine) != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, " %s CamEngineShutDown pCamDevCtx->hCamEngine error\n", __func__);
    return RET_FAILURE;
  }
  pCtx->hCamEngine = nullptr;
  pCtx->engItf.engineState.store(CAMDEV_ENGINE_NONE, std::memory_order_release);
  return RET_SUCCESS;
}

}  // extern "C"
