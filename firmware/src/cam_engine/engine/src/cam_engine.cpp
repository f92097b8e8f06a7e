// Creation and destruction of an engine: its ISP driver, tuning modules, command queue,
// thread and video-input unit, brought up in that order and released in reverse.
#include <string.h>

#include <new>

#include "cam_engine_ctx.h"

// Builds an engine context from a configuration and takes it apart again. CamEngineInit fills a
// fresh context while its state is invalid, has CamEngineCreate bring up the parts, and hands out
// the handle once everything has succeeded. CamEngineShutDown accepts an initialized or running
// engine, ends the handler thread with a shutdown command, then frees the parts and the context.
// Creation stops at the first error and undoes what was built, while destruction carries on past
// errors. The table of video-input operations is shared between engines, and a new context keeps
// its own pointer to it.
CREATE_TRACER(CAM_ENGINE_API_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_API_ERROR, "CAM_ENGINE_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::Scope;
using cam_engine::stateOf;

namespace {

// Loaded once per CamEngineInit into the context, so a swap reaches engines created later, and an
// existing engine releases its unit through the same table that made it.
std::atomic<const CamEngineVideoInOps_t *> gVideoInOps{&cam_engine::kVideoInUnit};

constexpr char kThreadName[] = "CamEngThdHdl";
static_assert(sizeof kThreadName <= OSLAYER_THREAD_NAME_SIZE, "thread name fits the record");

RESULT CamEngineInitVideoIn(CamEngineContext_t *c) {
  const CamEngineVideoInOps_t *ops = c->videoInOps;
  // An engine without an init operation counts as success and leaves hVideoIn null.
  // CamEngineDeInitVideoIn repeats this test first, or it would report that null as a wrong
  // handle.
  if (!ops || !ops->init) return RET_SUCCESS;
  HalIspContext_t *hal = nullptr;
  if (const RESULT rc = LumicGetHalCtx(c->hLumic, &hal); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s LumicGetHalCtx failed\n", __func__);
    return rc;
  }
  void *vin = nullptr;
  // A unit that reports success but delivers a null handle is a failure too, because the release
  // relies on a non-null hVideoIn.
  if (ops->init(hal, 0, &vin) != RET_SUCCESS || !vin) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (failed to init video in)\n", __func__);
    return RET_FAILURE;
  }
  c->hVideoIn = vin;
  return RET_SUCCESS;
}

RESULT CamEngineDeInitVideoIn(CamEngineContext_t *c) {
  const CamEngineVideoInOps_t *ops = c->videoInOps;
  if (!ops || !ops->init) return RET_SUCCESS;  // never had a unit
  if (!c->hVideoIn) return RET_WRONG_HANDLE;
  RESULT rc = RET_SUCCESS;
  if (ops->release && ops->release(c->hVideoIn) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (failed to deinit video in)\n", __func__);
    rc = RET_FAILURE;
  }
  // Cleared even when the release failed, so a second call ends in RET_WRONG_HANDLE instead of
  // releasing the same unit twice.
  c->hVideoIn = nullptr;
  return rc;
}

void destroyQueues(CamEngineContext_t *c) {
  if (osQueueDestroy(&c->cmdQueue) != OSLAYER_OK) trace(0, CAM_ENGINE_API_ERROR, "%s: osQueueDestroy failed\n", __func__);
  // The ticket queue may be missing: CamEngineCreate also comes here when the command queue was
  // made and the ticket queue was not.
  if (c->tickets.handle && osQueueDestroy(&c->tickets) != OSLAYER_OK)
    trace(0, CAM_ENGINE_API_ERROR, "%s: osQueueDestroy failed\n", __func__);
}

void releaseModulesAndDriver(CamEngineContext_t *c) {
  if (CamEngineModulesRelease(c) != RET_SUCCESS)
    trace(0, CAM_ENGINE_API_ERROR, "%s: CamEngineModulesRelease failed\n", __func__);
  if (CamEngineReleaseLumicDrv(c) != RET_SUCCESS)
    trace(0, CAM_ENGINE_API_ERROR, "%s: CamEngineReleaseLumicDrv failed\n", __func__);
}

// Ends a thread that runs in state 0: its shutdown goes straight into the queue, since a
// send refuses an engine in that state.
void endThread(CamEngineContext_t *c) {
  const CamEngineCmd_t item{CAM_ENGINE_CMD_SHUTDOWN, nullptr};
  // The wait depends on the shutdown having been queued; a thread that was never told to stop
  // could keep the caller waiting.
  if (cam_engine::queueWrite(c, item, false) == OSLAYER_OK) osThreadWait(&c->thread);
  if (osThreadClose(&c->thread) != OSLAYER_OK) trace(0, CAM_ENGINE_API_ERROR, "%s: osThreadClose failed\n", __func__);
}

RESULT CamEngineCreate(CamEngineContext_t *c) {
  Scope s(CAM_ENGINE_API_INFO, __func__);
  // CamEngineInit sets the invalid state beforehand and leaves it only after this function
  // returns, so the whole bring-up runs in it.
  if (const CamEngineState_t st = stateOf(c); st != CAM_ENGINE_STATE_INVALID) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (wrong state %d)\n", __func__, st);
    return RET_WRONG_STATE;
  }
  if (const RESULT rc = CamEngineInitLumicDrv(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (initialization of Lumic driver failed)\n", __func__);
    return rc;
  }
  if (const RESULT rc = CamEngineModulesInit(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (initialization of modules failed)\n", __func__);
    // The modules are released even though their init failed, which covers an init that stopped
    // part of the way.
    releaseModulesAndDriver(c);
    return rc;
  }
  // One slot more than the depth: the engine's own streaming-finished notice.
  if (osQueueInit(&c->cmdQueue, c->cmdQueueDepth + 1, sizeof(CamEngineCmd_t)) != OSLAYER_OK ||
      osQueueInit(&c->tickets, c->cmdQueueDepth, 1) != OSLAYER_OK) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (creating command queue of depth: %d failed)\n", __func__, c->cmdQueueDepth);
    // The two inits are joined by a short circuit, so a null cmdQueue handle means the first one
    // failed and there is no queue to destroy. With a depth of 4 the command queue has five slots
    // and the ticket queue four one-byte ones.
    if (c->cmdQueue.handle) destroyQueues(c);
    releaseModulesAndDriver(c);
    return RET_FAILURE;
  }
  c->thread.name = kThreadName;
  if (osThreadCreate(&c->thread, cam_engine::threadHandler, c) != OSLAYER_OK) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (creating handler thread failed)\n", __func__);
    destroyQueues(c);
    releaseModulesAndDriver(c);
    return RET_FAILURE;
  }
  // Comes after the driver because the unit's init needs the HAL context obtained through hLumic.
  // By now the thread is running, so a failure has to end it before the queues it uses are
  // destroyed.
  if (const RESULT rc = CamEngineInitVideoIn(c); rc != RET_SUCCESS) {
    endThread(c);
    destroyQueues(c);
    releaseModulesAndDriver(c);
    return rc;
  }
  return RET_SUCCESS;
}

RESULT CamEngineDestroy(CamEngineContext_t *c) {
  RESULT first = RET_SUCCESS;
  // Keeps the first error and drops later ones, so the result names the earliest cause while the
  // teardown runs to its end.
  auto keep = [&first](RESULT rc) {
    if (first == RET_SUCCESS) first = rc;
  };
  CamEngineCmd_t shutdown{CAM_ENGINE_CMD_SHUTDOWN, nullptr};
  // Goes through the regular send, unlike endThread, since the engine is initialized or running
  // here. The thread is waited for only if the command was accepted.
  const RESULT sent = CamEngineSendCommand(c, &shutdown);
  if (sent != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (send command failed -> RESULT=%d)\n", __func__, sent);
    keep(sent);
  } else if (osThreadWait(&c->thread) != OSLAYER_OK) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (waiting for handler thread failed)\n", __func__);
    keep(RET_FAILURE);
  }
  if (const RESULT rc = CamEngineDeInitVideoIn(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (failed to release video in)\n", __func__);
    keep(rc);
  }
  if (osThreadClose(&c->thread) != OSLAYER_OK) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (closing handler thread failed)\n", __func__);
    keep(RET_FAILURE);
  }
  // Whatever is still queued is cancelled, so that its waiter learns of it.
  for (;;) {
    CamEngineCmd_t item{};
    // Reads without blocking; an empty queue or a read error ends the loop. The item's data is
    // freed before the completion, which needs just the command id.
    const OSLAYER_STATUS st = osQueueTryRead(&c->cmdQueue, &item);
    if (st != OSLAYER_OK) break;
    cam_engine::freeCommandData(item);
    if (c->completionCb) CamEngineCompleteCommand(c, item.cmdId, RET_CANCELED);
  }
  if (osQueueDestroy(&c->cmdQueue) != OSLAYER_OK || osQueueDestroy(&c->tickets) != OSLAYER_OK) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (destroying command queue failed)\n", __func__);
    keep(RET_FAILURE);
  }
  if (const RESULT rc = CamEngineModulesRelease(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (releasing modules failed -> RESULT=%d)\n", __func__, rc);
    keep(rc);
  }
  if (const RESULT rc = CamEngineReleaseLumicDrv(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (releasing Lumic-Driver failed -> RESULT=%d)\n", __func__, rc);
    keep(rc);
  }
  return first;
}

}  // namespace

extern "C" {

void CamEngineSetVideoInOps(const CamEngineVideoInOps_t *pOps) {
  gVideoInOps.store(pOps ? pOps : &cam_engine::kVideoInUnit);
}

RESULT CamEngineInit(CamEngineConfig_t *pConfig) {
  Scope s(CAM_ENGINE_API_INFO, __func__);
  if (!pConfig) return RET_NULL_POINTER;
  // The checks precede the allocation, so a refused configuration costs nothing and hCamEngine
  // stays as the caller left it.
  if (!pConfig->mmbHandle) return RET_WRONG_HANDLE;
  if (pConfig->cmdQueueDepth == 0) return RET_OUT_OF_RANGE;
  void *mem = osMalloc(sizeof(CamEngineContext_t));
  if (!mem) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (allocating control context failed)\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(mem, 0, sizeof(CamEngineContext_t));
  // Placement new starts the object's lifetime in the raw block, so both ways out must call the
  // destructor explicitly before osFree.
  auto *c = new (mem) CamEngineContext_t{};
  const CamEngineConfig_t &cfg = *pConfig;
  c->instanceId = cfg.instanceId;
  c->cmdQueueDepth = cfg.cmdQueueDepth;
  c->completionCb = cfg.completionCb;
  c->pUserContext = cfg.pUserContext;
  c->mmbHandle = cfg.mmbHandle;
  c->inputType = cfg.inputType;
  c->outputType = cfg.outputType;
  c->workMode = cfg.workMode;
  c->portId = cfg.portId;
  c->mcmOption = cfg.mcmOption;
  c->mcmSelection = cfg.mcmSelection;
  c->mcmRegCfgMode = cfg.mcmRegCfgMode;
  c->seqPriority = cfg.seqPriority;
  c->cascade = cfg.cascade;
  c->ispHwId = static_cast<uint8_t>(cfg.ispHwId);
  c->tileJointMode = cfg.tileJointMode;
  c->tileProcess = cfg.tileProcess;
  c->xPieces = cfg.xPieces;
  c->yPieces = cfg.yPieces;
  c->sensorType = cfg.sensorType;
  c->autoWorkMode = 0;
  c->staEnable = 1;
  c->stitchStaEnable = 1;
  c->videoInOps = gVideoInOps.load();
  cam_engine::setState(c, CAM_ENGINE_STATE_INVALID);
  RESULT rc = cam_engine::chainInit(c);
  if (rc == RET_SUCCESS) {
    rc = CamEngineCreate(c);
    // Undoes the chain only if chainInit succeeded; CamEngineCreate has already cleaned up its own
    // parts.
    if (rc != RET_SUCCESS) (void)cam_engine::chainRelease(c);
  }
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (creating control process failed)\n", __func__);
    c->~CamEngineContext_t();
    // A failing free replaces the original error with RET_FAILURE.
    if (osFree(mem) != OSLAYER_OK) return RET_FAILURE;
    return rc;
  }
  cam_engine::setState(c, CAM_ENGINE_STATE_INITIALIZED);
  pConfig->hCamEngine = c;
  return RET_SUCCESS;
}

RESULT CamEngineShutDown(CamEngineHandle_t h) {
  Scope s(CAM_ENGINE_API_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  const CamEngineState_t st = stateOf(h);
  if (st != CAM_ENGINE_STATE_INITIALIZED && st != CAM_ENGINE_STATE_RUNNING) return RET_WRONG_STATE;
  // The 3A controllers Linux registered and never unregistered go with the engine (their
  // contexts stayed allocated).
  if (h->hAeCtrlHandle.load(std::memory_order_acquire)) (void)CamEngineAeUnRegister(h);
  if (h->hAwbCtrlHandle.load(std::memory_order_acquire)) (void)CamEngineAwbUnRegister(h);
  RESULT rc = CamEngineDestroy(h);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_API_ERROR, "%s (destroying control process failed -> RESULT=%d)\n", __func__, rc);
  // The initializer runs chainRelease whatever rc holds; its result is merely ignored when the
  // destruction has already failed.
  if (const RESULT chain = cam_engine::chainRelease(h); rc == RET_SUCCESS) rc = chain;
  // From here the handle is dead even if an error is returned, so a caller must not retry the
  // shutdown with it.
  h->~CamEngineContext_t();
  if (osFree(h) != OSLAYER_OK) {
    trace(0, CAM_ENGINE_API_ERROR, "%s (osFree failed)\n", __func__);
    return RET_FAILURE;
  }
  return rc;
}

CamEngineState_t CamEngineGetState(CamEngineHandle_t h) {
  Scope s(CAM_ENGINE_API_INFO, __func__);
  return h ? stateOf(h) : CAM_ENGINE_STATE_INVALID;
}

}  // extern "C"
