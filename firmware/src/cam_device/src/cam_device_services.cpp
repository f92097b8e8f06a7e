// Device services: ISP register access, the per-frame metadata of an image input, noise
// reduction relocation, the low-power switch and event callbacks on the engine; resource
// memory for Linux and for the firmware-memory buffer pools on the memory-block allocator.
#include "cam_device_internal.h"
#include "cam_device_word.h"
#include "cam_engine_chain.h"
#include "cam_engine_module_api.h"

namespace {

// An AE or AWB work mode from Linux: 0 and 1 as they are, anything else 2.
uint32_t workMode(uint32_t mode, const char *fn, const char *text) {
  // The argument is unsigned, so this one comparison also catches a negative value cast on its way
  // in. Mode 1 comes back untouched and untraced; 7 is traced and becomes 2, and so does 2 itself.
  if (mode <= 1) return mode;
  trace(0, CAM_DEV_INFO, text, fn, mode);
  return 2;
}

// State 2 and anything above it pass, so calls guarded by this also work after the device has
// moved on from state 2. nrReloc below does not use it because it needs state 2 exactly.
bool connected(const CamDeviceCtx_t *c, const char *fn, Tracer *t = CAM_DEV_ERROR) {
  if (c->devState >= 2) return true;
  trace(0, t, " %s: Wrong Cam Device state %d\n", fn, c->devState);
  return false;
}

// The outer level traces an inner failure once more with its own text.
RESULT outer(RESULT rc, const char *fn, const char *text) {
  // The result goes back unchanged, so wrapping a call in this alters nothing but the trace. The
  // text must take a string and then a number, in that order.
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, text, fn, rc);
  return rc;
}

using NrRelocCall = RESULT (*)(CamEngineHandle_t);

// Relocation changes the pipeline's layout: only while connected and not streaming.
RESULT nrReloc(CamDeviceCtx_t *c, NrRelocCall call, const char *fn, const char *text) {
  // The handle is tested here because the public relocation calls pass on the result of
  // camdev::ctxOf without looking at it. A null one ends as RET_NULL_POINTER, not the
  // RET_WRONG_HANDLE that most other calls in this group give.
  if (!c) {
    trace(0, CAM_DEV_INFO, " %s: NUll pointer of cam device handle\n", fn);
    return RET_NULL_POINTER;
  }
  if (c->devState != 2) {
    trace(0, CAM_DEV_INFO, " %s: Wrong Cam Device state %d\n", fn, c->devState);
    return RET_WRONG_STATE;
  }
  // Enable and disable share the checks above and differ just in the engine function passed in and
  // its trace text.
  const RESULT rc = call(c->hCamEngine);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, text, fn, rc);
  return rc;
}

}  // namespace

extern "C" {

// Fills the engine's record from the Linux one without failing. Neither pointer is checked, so the
// caller must have done it; KvoCamDeviceConfigMetadata refuses a null record before it gets this
// far.
void CamDeviceMetadataToEngine(const CamDeviceMetadataConfig_t *p, CamEngineFrameMetadata_t *e) {
  *e = {};
  const CamDeviceMetadataInfo_t &m = p->metaInfo;
  for (uint32_t j = 0; j < 4; j++) {
    // The engine takes one combined gain next to the two separate ones copied below: analog 2.0
    // with digital 1.5 gives 3.0.
    e->sensorGain[j] = m.analogGain[j] * m.digitalGain[j];
    e->integrationTimeSec[j] = static_cast<float>(m.integrationTime[j]) / 1000000.0f;
    // Adding 0.5 before the cast rounds to the nearest whole second, where the cast alone would
    // cut off. A maximum of 1400000 gives 1.9 and so 1; 1500000 gives 2.0 and so 2. The unscaled
    // maximum is copied as well, a few lines down.
    e->integrationTimeMaxSec[j].seconds =
        static_cast<uint32_t>(static_cast<float>(m.integrationTimeRange[j].max) / 1000000.0f + 0.5f);
    e->wbGain[j] = m.wbGain[j];
    e->integrationTime[j] = m.integrationTime[j];
    e->integrationTimeRange[j].max = m.integrationTimeRange[j].max;
    e->integrationTimeRange[j].min = m.integrationTimeRange[j].min;
    e->analogGain[j] = m.analogGain[j];
    e->analogGainRange[j].max = m.analogGainRange[j].max;
    e->analogGainRange[j].min = m.analogGainRange[j].min;
    e->digitalGain[j] = m.digitalGain[j];
    e->digitalGainRange[j].max = m.digitalGainRange[j].max;
    e->digitalGainRange[j].min = m.digitalGainRange[j].min;
  }
  e->frameCount = static_cast<uint32_t>(m.frameCount);
  e->junctionTemperature = m.junctionTemperature;
  e->ispWbGain = m.ispWbGain;
  e->ispDgain = m.ispDgain;
  e->luxIndex = m.luxIndex;
  e->totalGain = m.totalGain;
  e->ccmEnable = camdev_word(m.ccmConfig.enable);
  // Matrix and offset are copied for the value 1 alone. With any other value they stay as the
  // reset at the top left them, so stale stack contents cannot reach the engine.
  if (e->ccmEnable == 1) {
    // The copies below take their length from the destination. If either structure changed its
    // array size, the build would stop here instead of the copy reading past the source.
    static_assert(sizeof e->ccMatrix == sizeof m.ccmConfig.currentCfg.ccMatrix &&
                  sizeof e->ccOffset == sizeof m.ccmConfig.currentCfg.ccOffset);
    memcpy(e->ccMatrix, m.ccmConfig.currentCfg.ccMatrix, sizeof e->ccMatrix);
    memcpy(e->ccOffset, m.ccmConfig.currentCfg.ccOffset, sizeof e->ccOffset);
  }
  e->aeMode = workMode(camdev_word(p->modeAe), __func__, " %s: ae mode %d\n");
  e->awbMode = workMode(camdev_word(p->modeAwb), __func__, " %s: awb mode %d\n");
}

// No handle or state check at this level: c is dereferenced at once. KvoCamDeviceWriteRegister
// does both checks first, and a new caller has to do the same.
RESULT CamDeviceWriteRegister(CamDeviceCtx_t *c, uint32_t addr, uint32_t value) {
  const RESULT rc = CamEngineWriteRegister(c->hCamEngine, addr, value);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s CamEngineWriteRegister failed (%d)\n", __func__, rc);
  return rc;
}

RESULT CamDeviceReadRegister(CamDeviceCtx_t *c, uint32_t addr, uint32_t *pValue) {
  const RESULT rc = CamEngineReadRegister(c->hCamEngine, addr, pValue);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s CamEngineReadRegister failed (%d)\n", __func__, rc);
  return rc;
}

RESULT CamDeviceImageSetMetadata(CamDeviceCtx_t *c, const CamDeviceMetadataConfig_t *pConfig) {
  CamEngineFrameMetadata_t e;
  CamDeviceMetadataToEngine(pConfig, &e);
  // The converted record is a local, so the address given to the engine is valid just for the
  // length of this call.
  const RESULT rc = CamEngineSetPerFrameMetadata(c->hCamEngine, &e);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s CamEngineSetPerFrameMetadata failed (%d)\n", __func__, rc);
  return rc;
}

RESULT CamDeviceNrRelocEnable(CamDeviceCtx_t *c) {
  return nrReloc(c, CamEngineIspNrRelocEnable, __func__, "%s CamEngineIspNrRelocEnable failed (%d)\n");
}

RESULT CamDeviceNrRelocDisable(CamDeviceCtx_t *c) {
  return nrReloc(c, CamEngineIspNrRelocDisable, __func__, "%s CamEngineIspNrRelocDisable failed (%d)\n");
}

RESULT CamDeviceSetIspLowPower(CamDeviceCtx_t *c, uint32_t value) {
  const RESULT rc = CamEngineSetLowPower(c->hCamEngine, value);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: set low power error(ret: %d)\n", __func__, rc);
  return rc;
}

RESULT CamDeviceAllocResMemory(KvoMmbHandle_t *hMmb, uint32_t size, uint32_t *pAddr, uint32_t *pAddr2) {
  if (!hMmb) return RET_NULL_POINTER;
  // Both outputs are checked before the allocation, so no block is taken whose address could not
  // be handed back to be freed.
  if (!pAddr || !pAddr2) return RET_NULL_POINTER;
  uint32_t second = 0;
  const uint32_t addr = KvoMmbAlloc(hMmb, size, &second, 0);
  // The allocator reports failure through the address value 0xffffffff. The caller's two outputs
  // are written after this test, so on failure they keep what they held.
  if (addr == 0xffffffffu) return RET_FAILURE;
  *pAddr2 = second;
  *pAddr = addr;
  return RET_SUCCESS;
}

RESULT CamDeviceFreeResMemory(KvoMmbHandle_t *hMmb, uint32_t addr) {
  if (!hMmb) return RET_NULL_POINTER;
  return KvoMmbFree(hMmb, addr);
}

RESULT KvoCamDeviceWriteRegister(CamDeviceHandle_t h, uint32_t addr, uint32_t value) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (!connected(c, __func__)) return RET_WRONG_STATE;
  return outer(CamDeviceWriteRegister(c, addr, value), __func__, "%s CamDeviceWriteRegister (%d)\n");
}

RESULT KvoCamDeviceReadRegister(CamDeviceHandle_t h, uint32_t addr, uint32_t *pValue) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  // A null handle and a null output share one result here, while the register write answers
  // RET_WRONG_HANDLE for a null handle.
  if (!c || !pValue) return RET_NULL_POINTER;
  if (!connected(c, __func__)) return RET_WRONG_STATE;
  return outer(CamDeviceReadRegister(c, addr, pValue), __func__, "%s CamDeviceReadRegister failed (%d)\n");
}

RESULT KvoCamDeviceConfigMetadata(CamDeviceHandle_t h, const CamDeviceMetadataConfig_t *pConfig) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (!pConfig) return RET_NULL_POINTER;
  if (!connected(c, __func__)) return RET_WRONG_STATE;
  return outer(CamDeviceImageSetMetadata(c, pConfig), __func__, "%s CamDeviceImageSetMetadata failed (%d)\n");
}

RESULT KvoCamDeviceNrRelocEnable(CamDeviceHandle_t h) {
  // The context goes down unchecked because nrReloc tests it. A refusal there, such as a wrong
  // state, is therefore traced twice, once by nrReloc and once by outer.
  return outer(CamDeviceNrRelocEnable(camdev::ctxOf(h)), __func__, "%s CamDeviceNrRelocEnable failed (%d)\n");
}

RESULT KvoCamDeviceNrRelocDisable(CamDeviceHandle_t h) {
  return outer(CamDeviceNrRelocDisable(camdev::ctxOf(h)), __func__, "%s CamDeviceNrRelocDisable failed (%d)\n");
}

RESULT KvoCamDeviceSetIspLowPower(CamDeviceHandle_t h, uint32_t value) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  // The switch needs an engine but no particular device state, so unlike the register calls it is
  // also accepted before the camera is connected.
  if (!c->hCamEngine) return RET_WRONG_HANDLE;
  return outer(CamDeviceSetIspLowPower(c, value), __func__, "%s: set low power error(ret: %d)\n");
}

RESULT KvoCamDeviceIspNotifyRegisterEventCb(CamDeviceHandle_t h, ispNotifyEventId_t event, ispNotifyEventFunc_t func,
                                            void *pUserContext) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (!func) return RET_NULL_POINTER;
  const uint32_t id = camdev_word(event);
  // One kept callback for each class of event, in the order of the context's records.
  constexpr uint32_t kClasses[CAMDEV_NOTIFY_CLASSES] = {CAM_ENGINE_EVENT_CLASS_ISP, CAM_ENGINE_EVENT_CLASS_MI,
                                                        CAM_ENGINE_EVENT_AUTO_CTRL_EXCEPTION};
  // The event's class bits pick the record: the search stops at the matching entry, and its index
  // is used for notifyCb. The table order must therefore follow the context's records. An index
  // equal to CAMDEV_NOTIFY_CLASSES means that no class matched.
  uint32_t cls = 0;
  while (cls < CAMDEV_NOTIFY_CLASSES && kClasses[cls] != (id & CAM_ENGINE_EVENT_CLASS_MASK)) cls++;
  if (cls == CAMDEV_NOTIFY_CLASSES) {
    trace(0, CAM_DEV_ERROR, "%s not supported event 0x%08x to register call back\n", __func__, id);
    return RET_NOT_SUPPORT;
  }
  // The engine is given the full event identifier, not just its class. The lambda captures locals
  // by reference, so it may be used only until this function returns.
  const auto reg = [&](CamEngineEventCb_t cb, void *r) {
    return CamEngineIspNotifyRegisterEventCb(c->hCamEngine, id, cb, r);
  };
  // Events of one class share a record, so registering a second event of the same class works on
  // the record that the first one used.
  const RESULT rc = camdev::registerForwarded(c->notifyCb[cls], func, pUserContext, reg);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s register event 0x%08x call back failed:%d\n", __func__, id, rc);
  return rc;
}

RESULT KvoCamDeviceAllocResMemory(CamDeviceHandle_t h, uint32_t size, uint32_t *pAddr, uint32_t *pAddr2) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (!pAddr || !pAddr2) {
    trace(0, CAM_DEV_ERROR, "%s: invaild input pointer\n", __func__);
    return RET_NULL_POINTER;
  }
  // An empty request is refused here, before the allocator sees it; CamDeviceAllocResMemory itself
  // does not look at the size.
  if (size == 0) return RET_WRONG_CONFIG;
  return CamDeviceAllocResMemory(c->hHalHolder, size, pAddr, pAddr2);
}

RESULT KvoCamDeviceFreeResMemory(CamDeviceHandle_t h, uint32_t addr) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, "%s: init Cam Device Context firstly!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  return CamDeviceFreeResMemory(c->hHalHolder, addr);
}

}  // extern "C"
