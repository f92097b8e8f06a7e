// The ISP switch's context and device table: creation of and attachment to the switch of an
// ISP, device registration with its priority, configuration-status tracking and the frame
// request.
#include <string.h>

#include <atomic>

#include "isp_switch_api.h"
#include "switch_internal.h"
#include "trace.h"

CREATE_TRACER(SWITCH_INFO, "SWITCH-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(SWITCH_ERROR, "SWITCH-ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// One slot per ISP, indexed by ispId. The handle and its initialized flag are set and cleared
// together.
SwitchContext_t *gSwitchHandle[SWITCH_ISP_COUNT];
uint8_t gSwitchInitialized[SWITCH_ISP_COUNT];
// 1 while one caller runs create() for that ISP, 0 otherwise. It keeps a second caller from
// creating another switch although the slot lock is free meanwhile.
uint8_t gSwitchInitStates[SWITCH_ISP_COUNT];
// Result of the latest creation, kept for the callers that waited for it.
RESULT gSwitchInitResult[SWITCH_ISP_COUNT];
// Guards the three slot tables: the check for a switch, the claim of its creation and the
// publication of the result happen under it, so no caller sees a half-made or freed switch.
std::atomic_flag gSwitchSlotLock = ATOMIC_FLAG_INIT;

// One past the last valid index, so callers recognise a refusal by testing for >= SWITCH_MAX_DEV.
constexpr uint32_t kNoVid = SWITCH_MAX_DEV;

// The record holding the device, or null.
SwitchDevInfo_t *findDev(SwitchContext_t *ctx, void *hDev) {
  // A null device must be turned away here: free records hold a null hDev, and the search would
  // return the first of them as a match.
  if (!ctx || !hDev) return nullptr;
  for (SwitchDevInfo_t &d : ctx->devInfo)
    if (d.hDev == hDev) return &d;
  return nullptr;
}

// Gives the device the first free record. The record stores the index counted from 0 and the
// output gets it plus one: the first device has vid 0 and reports 1. The last record reports
// SWITCH_MAX_DEV, the same number as kNoVid, so success has to be read from the return value. Both
// callers hold modMutex.
RESULT SwitchBindDev(SwitchContext_t *ctx, void *hDev, uint32_t *vidPlusOne) {
  *vidPlusOne = kNoVid;
  if (!ctx) {
    trace(0, SWITCH_ERROR, "%s pSwitchCtx is Null Pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  if (findDev(ctx, hDev)) {
    trace(0, SWITCH_ERROR, "%s, the device %d had already bined the Vid %x, Failed!\n", __func__, 0,
          SwitchGetDevID(ctx, hDev));
    return RET_FAILURE;
  }
  for (uint32_t i = 0; i < SWITCH_MAX_DEV; i++) {
    SwitchDevInfo_t &d = ctx->devInfo[i];
    // A non-null hDev is what marks a record as taken.
    if (d.hDev) continue;
    d.hDev = hDev;
    d.vid = i;
    // No frame is armed yet, and with this value the interrupt side leaves the pending bits alone.
    d.pendingMis = switch_internal::kNoFrame;
    *vidPlusOne = i + 1;
    trace(0, SWITCH_INFO, "%s, the device 0x%x bind the Vid %d Successful!\n", __func__,
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(hDev)), i);
    return RET_SUCCESS;
  }
  trace(0, SWITCH_ERROR, "%s bind the Vid failed,without more vitual ID\n", __func__);
  return RET_FAILURE;
}

RESULT SwitchUnbindDev(SwitchContext_t *ctx, void *hDev) {
  if (!ctx) return RET_NULL_POINTER;
  SwitchDevInfo_t *d = findDev(ctx, hDev);
  if (!d) {
    trace(0, SWITCH_ERROR, "%s no find the Vid instance,error Device instance\n", __func__);
    return RET_FAILURE;
  }
  // This is what frees the record for the next SwitchBindDev.
  d->hDev = nullptr;
  d->vid = kNoVid;
  return RET_SUCCESS;
}

// The device's index after recording priority and active flag; 16 when refused.
uint32_t SwitchUpdateDevInfo(SwitchContext_t *ctx, void *hDev, uint32_t priority, uint8_t active) {
  // Serves registration (active 1) and deregistration (active 0) alike. Both callers hold modMutex
  // and use the returned index to reach the record.
  if (!ctx || priority >= SWITCH_MAX_DEV) {
    trace(0, SWITCH_ERROR, "%s priority is out of range!\n", __func__);
    return kNoVid;
  }
  SwitchDevInfo_t *d = findDev(ctx, hDev);
  if (!d) return kNoVid;
  d->priority = priority;
  d->active = active;
  trace(0, SWITCH_INFO, "%s Update the infomation about the Vid %d , priority %d!\n", __func__, d->vid, priority);
  return d->vid;
}

// The record of a bound device for the per-device setters, or null after the trace.
SwitchDevInfo_t *boundDev(SwitchContext_t *ctx, void *hDev) {
  // Takes no lock itself. The public setters turn a null from here into RET_OUT_OF_RANGE.
  SwitchDevInfo_t *d = findDev(ctx, hDev);
  if (!d) trace(0, SWITCH_ERROR, "%s: switch device id out of range.\n", __func__);
  return d;
}

// Attaches to the switch of the ISP; called with the slot lock held.
RESULT attach(SwitchContext_t *ctx, SwitchInitConfig_t *cfg) {
  // The order is slot lock first, then modMutex, as in SwitchDeInit. Taking them the other way
  // round anywhere could deadlock the two.
  osMutexGuard g(&ctx->modMutex);
  if (!g.ok()) {
    trace(0, SWITCH_ERROR, "%s: osMutexLock failed \n", __func__);
    return RET_FAILURE;
  }
  uint32_t vid = kNoVid;
  if (SwitchBindDev(ctx, cfg->hDev, &vid) != RET_SUCCESS) {
    trace(0, SWITCH_ERROR, "%s Bind the Vid failed!\n", __func__);
    return RET_INVALID_PARM;
  }
  // Counted only after the bind succeeded, so a refused device leaves no reference behind. Each
  // SwitchDeInit that unbinds a device takes one away.
  ctx->refCount++;
  cfg->hSwitch = ctx;
  cfg->vidPlusOne = vid;
  return RET_SUCCESS;
}

// Creates the switch of an ISP whose creation this caller has claimed.
RESULT create(SwitchInitConfig_t *cfg, SwitchContext_t **out) {
  // Runs without the slot lock; the claim in gSwitchInitStates keeps other callers for this ISP
  // waiting. The context belongs to this function until it is handed out through out.
  auto *ctx = static_cast<SwitchContext_t *>(osMalloc(sizeof(SwitchContext_t)));
  if (!ctx) {
    trace(0, SWITCH_ERROR, "%s (allocating switch control context failed)\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(ctx, 0, sizeof *ctx);
  // After the memset a vid of 0 would look like the valid first index, so the free records are
  // marked explicitly.
  for (SwitchDevInfo_t &d : ctx->devInfo) d.vid = kNoVid;
  if (osMutexInit(&ctx->modMutex) != OSLAYER_OK) {
    osFree(ctx);
    return RET_FAILURE;
  }
  RESULT rc = RET_SUCCESS;
  uint32_t vid = kNoVid;
  {
    // The guard's scope ends before SwitchCreate and before the failure path destroys the mutex.
    osMutexGuard g(&ctx->modMutex);
    if (!g.ok()) {
      rc = RET_FAILURE;
    } else {
      ctx->cmdQueueDepth = SWITCH_CMD_QUEUE_DEPTH;
      // The creator's own device, bound a few lines below, is the first reference.
      ctx->refCount = 1;
      ctx->ispId = cfg->ispId;
      ctx->hMmb = cfg->hMmb;
      ctx->mcmOption = cfg->mcmOption;
      ctx->selection = cfg->selection;
      if (SwitchBindDev(ctx, cfg->hDev, &vid) != RET_SUCCESS) {
        trace(0, SWITCH_ERROR, "%s Bind the Vid failed!\n", __func__);
        rc = RET_FAILURE;
      }
    }
  }
  if (rc == RET_SUCCESS) {
    rc = SwitchCreate(ctx);
    if (rc != RET_SUCCESS) trace(0, SWITCH_ERROR, "%s (creating control process failed)\n", __func__);
  }
  if (rc != RET_SUCCESS) {
    osMutexDestroy(&ctx->modMutex);
    osFree(ctx);
    // A failed allocation inside the creation keeps its own answer; others are 1.
    return rc == RET_OUT_OF_MEMORY ? rc : RET_FAILURE;
  }
  // cfg is filled in only on success; after a failure its hSwitch and vidPlusOne are as the caller
  // left them.
  cfg->hSwitch = ctx;
  cfg->vidPlusOne = vid;
  *out = ctx;
  return RET_SUCCESS;
}

}  // namespace

namespace switch_internal {

// Gives the interrupt side the same lookup, with null for an unbound device. No lock is taken.
SwitchDevInfo_t *devOf(SwitchContext_t *ctx, void *hDev) { return findDev(ctx, hDev); }

}  // namespace switch_internal

extern "C" {

// Finds or makes the switch of cfg->ispId and binds cfg->hDev to it. The first caller creates,
// later ones attach, and those arriving during a creation yield and look again. With two devices
// on one ISP, the first leaves refCount at 1 and the second raises it to 2.
RESULT SwitchInit(SwitchInitConfig_t *cfg) {
  trace(0, SWITCH_INFO, "%s (enter)\n", __func__);
  if (!cfg) {
    trace(0, SWITCH_ERROR, "%s Line: %d, Config pointer is Null\n", __func__, __LINE__);
    return RET_NULL_POINTER;
  }
  if (!cfg->hDev) {
    trace(0, SWITCH_ERROR, "%s Line: %d, invalid HW Dev handle %d\n", __func__, __LINE__, 0);
    return RET_INVALID_PARM;
  }
  const uint8_t id = cfg->ispId;
  if (id >= SWITCH_ISP_COUNT) {
    trace(0, SWITCH_ERROR, "%s Line: %d, invalid HW ID %d\n", __func__, __LINE__, id);
    return RET_INVALID_PARM;
  }
  // Check, attach or claim the creation under the slot lock; a caller that finds a creation
  // in progress waits for its end and, when it failed, answers its failure.
  bool waited = false;
  for (;;) {
    {
      osYieldLockGuard g(gSwitchSlotLock);
      if (!gSwitchInitStates[id]) {
        if (gSwitchInitialized[id] && gSwitchHandle[id]) {
          // Attaching while the slot lock is held keeps SwitchDeInit from unpublishing and freeing
          // the switch between the check and the new reference.
          const RESULT rc = attach(gSwitchHandle[id], cfg);
          trace(0, SWITCH_INFO, "%s (exit)\n", __func__);
          return rc;
        }
        if (waited) return gSwitchInitResult[id];
        // The claim is made under the lock, and leaving the loop releases it. The one slot lock
        // serves all ISPs, so holding it through create() would stall the others too.
        gSwitchInitStates[id] = 1;
        break;
      }
    }
    if (!waited)
      trace(0, SWITCH_INFO, "%s: waiting for the creation of the switch of ISP %u\n", __func__, unsigned{id});
    waited = true;
    // Yields after the guard's scope has ended; the creator needs the slot lock to publish its
    // result.
    osTaskYield();
  }
  SwitchContext_t *ctx = nullptr;
  const RESULT rc = create(cfg, &ctx);
  {
    osYieldLockGuard g(gSwitchSlotLock);
    // On failure ctx is null and the slot stays empty. All four tables change under one lock take,
    // so a waiter that sees the claim gone also sees the matching handle and result.
    gSwitchHandle[id] = ctx;
    gSwitchInitialized[id] = ctx ? 1 : 0;
    gSwitchInitResult[id] = rc;
    gSwitchInitStates[id] = 0;
  }
  trace(0, SWITCH_INFO, "%s (exit)\n", __func__);
  return rc;
}

// Unbinds one device, and destroys the switch when that was the last reference. After a successful
// last call ctx is freed and must not be used again.
RESULT SwitchDeInit(SwitchContext_t *ctx, void *hDev) {
  trace(0, SWITCH_INFO, "%s (enter)\n", __func__);
  if (!ctx) return RET_WRONG_HANDLE;
  if (ctx->refCount == 0) return RET_WRONG_STATE;
  if (ctx->ispId >= SWITCH_ISP_COUNT) return RET_OUT_OF_RANGE;
  bool last = false;
  {
    osYieldLockGuard slot(gSwitchSlotLock);
    osMutexGuard g(&ctx->modMutex);
    if (!g.ok()) {
      trace(0, SWITCH_ERROR, "%s: osMutexLock failed \n", __func__);
      return RET_FAILURE;
    }
    // Checked before the count changes, so a device that is not bound cannot use up another
    // device's reference.
    if (SwitchUnbindDev(ctx, hDev) != RET_SUCCESS) {
      trace(0, SWITCH_ERROR, "%s UnBind the Vid failed!\n", __func__);
      return RET_INVALID_PARM;
    }
    if (ctx->refCount == 1) {
      last = true;
      // Withdrawn before the teardown, so SwitchGetHandle and SwitchInit no longer find a switch
      // that is about to be freed.
      gSwitchHandle[ctx->ispId] = nullptr;
      gSwitchInitialized[ctx->ispId] = 0;
    }
    ctx->refCount--;
    // Unlocked by hand so that a failure can be returned; modMutex also has to be free before it
    // is destroyed below.
    if (g.unlock() != OSLAYER_OK) {
      trace(0, SWITCH_ERROR, "%s: osMutexUnlock failed \n", __func__);
      return RET_FAILURE;
    }
  }
  if (!last) return RET_SUCCESS;
  if (const RESULT rc = SwitchDestroy(ctx); rc != RET_SUCCESS) {
    trace(0, SWITCH_ERROR, "%s (destroying control process failed -> RESULT=%d)\n", __func__, rc);
    return rc;
  }
  if (osMutexDestroy(&ctx->modMutex) != OSLAYER_OK) return RET_WRONG_STATE;
  if (osFree(ctx) != OSLAYER_OK) return RET_FAILURE;
  trace(0, SWITCH_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

// Gives null for a bad ISP number or an empty slot. No reference is added, so the pointer stays
// valid only while some device is still bound to the switch.
SwitchContext_t *SwitchGetHandle(uint8_t ispId) {
  if (ispId >= SWITCH_ISP_COUNT) return nullptr;
  osYieldLockGuard g(gSwitchSlotLock);
  return gSwitchInitialized[ispId] ? gSwitchHandle[ispId] : nullptr;
}

uint32_t SwitchGetDevID(SwitchContext_t *ctx, void *hDev) {
  SwitchDevInfo_t *d = findDev(ctx, hDev);
  if (!d) {
    trace(0, SWITCH_ERROR, "%s no find the Vid instance,error Device instance\n", __func__);
    return kNoVid;
  }
  return d->vid;
}

// Takes modMutex, as SwitchSetState and SwitchCheckDevState do, so callers here use these only
// after their own modMutex scope has closed.
uint32_t SwitchGetState(SwitchContext_t *ctx) {
  if (!ctx) return SWITCH_STATE_INVALID;
  osMutexGuard g(&ctx->modMutex);
  return g.ok() ? ctx->state : static_cast<uint32_t>(SWITCH_STATE_INVALID);
}

RESULT SwitchSetState(SwitchContext_t *ctx, uint32_t state) {
  if (!ctx) return RET_NULL_POINTER;
  osMutexGuard g(&ctx->modMutex);
  if (!g.ok()) return RET_FAILURE;
  ctx->state = state;
  return RET_SUCCESS;
}

// The answer is a flag: 1 at the first active device found, 0 when there is none.
RESULT SwitchCheckDevState(SwitchContext_t *ctx) {
  if (!ctx) return RET_NULL_POINTER;
  osMutexGuard g(&ctx->modMutex);
  if (!g.ok()) return RET_FAILURE;
  for (uint32_t i = 0; i < SWITCH_MAX_DEV; i++) {
    if (ctx->devInfo[i].active) {
      trace(0, SWITCH_INFO, "%s Switch Device List Dev %d is still active\n", __func__, i);
      return 1;
    }
  }
  trace(0, SWITCH_INFO, "%s Switch Device List is deactive\n", __func__);
  return 0;
}

// Makes a device already bound by SwitchInit active: records its priority, creates its ready mutex
// and event, and registers it with the start engine. The switch then moves from INITIALIZED to
// READY.
RESULT SwitchRegisterDev(SwitchContext_t *ctx, void *hDev, uint32_t priority) {
  trace(0, SWITCH_INFO, "%s (enter)\n", __func__);
  if (!ctx) return RET_WRONG_HANDLE;
  if (priority >= SWITCH_MAX_DEV) {
    trace(0, SWITCH_ERROR, "%s priority is out of range!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  {
    osMutexGuard g(&ctx->modMutex);
    if (!g.ok()) return RET_FAILURE;
    const uint32_t vid = SwitchUpdateDevInfo(ctx, hDev, priority, 1);
    if (vid >= SWITCH_MAX_DEV) {
      trace(0, SWITCH_ERROR, "%s Update the Vid information failed!\n", __func__);
      return RET_INVALID_PARM;
    }
    SwitchDevInfo_t &d = ctx->devInfo[vid];
    if (osMutexInit(&d.cfgReadyMutex) != OSLAYER_OK) {
      trace(0, SWITCH_ERROR, "Can't initialize Mutex for cfg ready\n");
      return RET_FAILURE;
    }
    if (osEventInit(&d.cfgReadyEvent, 1, 0) != OSLAYER_OK) {
      trace(0, SWITCH_ERROR, "%s: failed to init cfg ready event!\n", __func__);
      osMutexDestroy(&d.cfgReadyMutex);
      return RET_FAILURE;
    }
    // Starts as ready, so the first SwitchSendRequest passes without waiting. That request uses
    // the mark up, and later ones need SwitchUpdateCfgStatus while tracking is enabled.
    d.cfgReady = 1;
    d.cfgStatusEnable = 0;
    if (IspStartEngineRegisterDev(ctx->hStartEngine, static_cast<uint8_t>(vid), 1) != RET_SUCCESS) {
      trace(0, SWITCH_ERROR, "%s Start Engine Register Dev failed!\n", __func__);
      return RET_INVALID_PARM;
    }
  }
  // Placed after the guarded block because these calls lock modMutex themselves. A switch in any
  // state other than INITIALIZED is left as it is.
  if (SwitchGetState(ctx) == SWITCH_STATE_INITIALIZED && SwitchCheckDevState(ctx) == 1)
    SwitchSetState(ctx, SWITCH_STATE_READY);
  trace(0, SWITCH_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT SwitchDeRegisterDev(SwitchContext_t *ctx, void *hDev) {
  trace(0, SWITCH_INFO, "%s (enter)\n", __func__);
  if (!ctx) return RET_WRONG_HANDLE;
  {
    osMutexGuard g(&ctx->modMutex);
    if (!g.ok()) return RET_FAILURE;
    // The priority passed is the highest number the range check accepts; what matters here is the
    // active flag going to 0.
    const uint32_t vid = SwitchUpdateDevInfo(ctx, hDev, SWITCH_MAX_DEV - 1, 0);
    if (vid >= SWITCH_MAX_DEV) {
      trace(0, SWITCH_ERROR, "%s Update the Vid information failed!\n", __func__);
      return RET_INVALID_PARM;
    }
    SwitchDevInfo_t &d = ctx->devInfo[vid];
    // A device whose registration failed has no ready objects to destroy.
    if (d.cfgReadyEvent.handle && osEventDestroy(&d.cfgReadyEvent) != OSLAYER_OK) {
      trace(0, SWITCH_ERROR, "%s: failed to destory cfg ready event!\n", __func__);
      return RET_FAILURE;
    }
    if (d.cfgReadyMutex.handle && osMutexDestroy(&d.cfgReadyMutex) != OSLAYER_OK) {
      trace(0, SWITCH_ERROR, "Can't destory Mutex for cfg ready\n");
      return RET_FAILURE;
    }
    d.cfgReady = 0;
    d.cfgStatusEnable = 0;
    if (IspStartEngineDeregisterDev(ctx->hStartEngine, static_cast<uint8_t>(vid)) != RET_SUCCESS) {
      trace(0, SWITCH_ERROR, "%s Start Engine DeRegister Dev failed!\n", __func__);
      return RET_INVALID_PARM;
    }
  }
  // Only the departure of the last active device takes the switch back to INITIALIZED.
  if (SwitchGetState(ctx) == SWITCH_STATE_READY && SwitchCheckDevState(ctx) == 0)
    SwitchSetState(ctx, SWITCH_STATE_INITIALIZED);
  trace(0, SWITCH_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT SwitchUpdateCascade(SwitchContext_t *ctx, void *hDev, uint32_t value) {
  if (!ctx) return RET_WRONG_HANDLE;
  SwitchDevInfo_t *d = boundDev(ctx, hDev);
  if (!d) return RET_OUT_OF_RANGE;
  d->cascade = value;
  return RET_SUCCESS;
}

RESULT SwitchSetCmdBuffHandle(SwitchContext_t *ctx, void *hDev, IspCmdBufferHandle_t handle) {
  if (!ctx) return RET_WRONG_HANDLE;
  SwitchDevInfo_t *d = boundDev(ctx, hDev);
  if (!d) return RET_OUT_OF_RANGE;
  // The interrupt side uses this handle to fill the read-back ring at frame completion, and stops
  // handling ISP-source interrupts early while it is null.
  d->hIspCmdBuffer = handle;
  return RET_SUCCESS;
}

HalIspContext_t *SwitchGetHalHandle(SwitchContext_t *ctx) {
  if (!ctx) {
    trace(0, SWITCH_ERROR, "%s pSwitchCtx context pointer is NULL!\n", __func__);
    return nullptr;
  }
  return ctx->hHal;
}

RESULT SwitchCfgStatusEnable(SwitchContext_t *ctx, void *hDev, uint8_t enable) {
  if (!ctx) return RET_WRONG_HANDLE;
  SwitchDevInfo_t *d = boundDev(ctx, hDev);
  if (!d) return RET_OUT_OF_RANGE;
  trace(0, SWITCH_INFO, "%s update cfg enable status form ID %d\n", __func__, d->vid);
  // This mutex is created by SwitchRegisterDev, so the device has to be registered first, not just
  // bound.
  osMutexGuard g(&d->cfgReadyMutex);
  if (!g.ok()) return RET_FAILURE;
  d->cfgStatusEnable = enable;
  return RET_SUCCESS;
}

RESULT SwitchUpdateCfgStatus(SwitchContext_t *ctx, void *hDev) {
  if (!ctx) return RET_WRONG_HANDLE;
  SwitchDevInfo_t *d = boundDev(ctx, hDev);
  if (!d) return RET_OUT_OF_RANGE;
  trace(0, SWITCH_INFO, "%s update cfg the status form ID %d\n", __func__, d->vid);
  osMutexGuard g(&d->cfgReadyMutex);
  if (!g.ok()) return RET_FAILURE;
  // The flag is set before the signal: SwitchSendRequest decides by the flag and uses the event
  // only to wake up sooner.
  d->cfgReady = 1;
  if (osEventSignal(&d->cfgReadyEvent) != OSLAYER_OK) {
    trace(0, SWITCH_ERROR, "%s (Send Cfg Ready Event to Thread failed)\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Handles one frame request: waits for the configuration if tracking is on, prepares the run list
// unless one is already prepared, queues the device by priority, and sends a schedule command.
RESULT SwitchSendRequest(SwitchContext_t *ctx, void *hDev) {
  if (!ctx) {
    trace(0, SWITCH_ERROR, "%s pSwitchCtx context pointer is NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  SwitchDevInfo_t *d = boundDev(ctx, hDev);
  if (!d) return RET_OUT_OF_RANGE;
  const uint32_t vid = d->vid;
  const uint32_t priority = d->priority;
  trace(0, SWITCH_INFO, "%s receive the request form ID %d\n", __func__, vid);
  if (d->cfgStatusEnable) {
    // Bounded: the thread that would mark the configuration ready may be this one.
    uint32_t waited = 0;
    // Checks first, then waits one step at a time. With a limit of 100 and a step of 10, for
    // example, it would wait ten times and give up at the eleventh check. An early wake-up still
    // counts as a full step.
    for (;;) {
      {
        osMutexGuard g(&d->cfgReadyMutex);
        if (!g.ok()) return RET_FAILURE;
        if (d->cfgReady == 1) {
          // Taking the mark uses it up, so one ready configuration lets one request through.
          d->cfgReady = 0;
          break;
        }
      }
      if (waited >= SWITCH_CFG_READY_WAIT_MS) {
        trace(0, SWITCH_ERROR, "%s configuration of ID %d not ready\n", __func__, vid);
        return RET_TIMEOUT;
      }
      // Waits with cfgReadyMutex released, because SwitchUpdateCfgStatus needs it to set the flag.
      osEventTimedWait(&d->cfgReadyEvent, switch_internal::kCfgWaitStepMs);
      waited += switch_internal::kCfgWaitStepMs;
    }
  }
  // The prepared mark is taken under the common-register mutex, which also guards the
  // merge, so a fetch end that clears it never interleaves with this request's build.
  bool prepared = false, rerequested = false;
  {
    osMutexGuard g(&ctx->commonMutex);
    if (!g.ok()) return RET_FAILURE;
    if (d->runListPrepared) {
      // True only when this request is the one that sets reRequest, so that the undo below does
      // not erase a mark left by an earlier request.
      rerequested = !d->reRequest;
      d->reRequest = 1;
    } else {
      prepared = true;
      d->runListPrepared = 1;
    }
  }
  if (prepared) (void)switch_internal::prepare(ctx, d);
  {
    osMutexGuard g(&ctx->requestMutex);
    if (!g.ok()) return RET_FAILURE;
    // Both narrowing casts keep the value, as priority and vid are below SWITCH_MAX_DEV.
    if (const RESULT rc = PriorityQueueEnqueue(&ctx->requestQueue, static_cast<uint8_t>(priority),
                                               static_cast<uint8_t>(vid));
        rc != RET_SUCCESS) {
      // Nothing is queued: the marks this request set would keep the device's next
      // requests from building their lists.
      osMutexGuard c(&ctx->commonMutex);
      // commonMutex is taken here while requestMutex is held, so code holding commonMutex must not
      // wait for requestMutex.
      if (prepared) d->runListPrepared = 0;
      if (rerequested) d->reRequest = 0;
      return rc;
    }
  }
  // Sent after the entry is in requestQueue and requestMutex is free, so whoever handles the
  // command can find the request. The device is named in the queue entry, not in the command.
  const SwitchCmd_t cmd = {SWITCH_CMD_SCHEDULE, 0};
  const RESULT rc = SwitchSendCommand(ctx, &cmd);
  if (rc != RET_SUCCESS) trace(0, SWITCH_ERROR, "%s (send command failed -> RESULT=%d)\n", __func__, rc);
  return rc;
}

}  // extern "C"
