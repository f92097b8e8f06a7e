// The instance table of six hardware pipes by sixteen virtual devices, the instance
// identifier and the per-device HAL holder. Requests and frees on any pipe take one lock
// around the slot search and update, so two creates never get the same slot.
#include <string.h>

#include <atomic>

#include "cam_device.h"
#include "trace.h"

CREATE_TRACER(CAM_DEV_INST_DEBUG, "CAM_DEV_INST_DEBUG: ", TRACE_LEVEL_INFO, 0);
CREATE_TRACER(CAM_DEV_INST_ERROR, "CAM_DEV_INST_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

CamDeviceCtx_t *gCamDevIspcore[CAMDEV_HW_PIPES][CAMDEV_VT_DEVICES];
bool gIspcoreCleared = false;
std::atomic_flag gTableLock = ATOMIC_FLAG_INIT;

class Scope {
 public:
  explicit Scope(const char *fn) : fn_(fn) { trace(0, CAM_DEV_INST_DEBUG, " %s enter\n", fn_); }
  ~Scope() { trace(0, CAM_DEV_INST_DEBUG, " %s exit\n", fn_); }
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;

 private:
  const char *fn_;
};

}  // namespace

extern "C" {

void CamDeviceIspcoreInit(void) {
  osYieldLockGuard g(gTableLock);
  if (gIspcoreCleared) return;
  memset(gCamDevIspcore, 0, sizeof gCamDevIspcore);
  gIspcoreCleared = true;
}

RESULT CamDeviceRequestInstance(uint32_t hpId, CamDeviceCtx_t **ppCtx, uint32_t *pVdId) {
  Scope s(__func__);
  if (hpId >= CAMDEV_HW_PIPES) return RET_OUT_OF_RANGE;
  if (!ppCtx || !pVdId) return RET_NULL_POINTER;
  osYieldLockGuard g(gTableLock);
  uint32_t vd = 0;
  while (vd < CAMDEV_VT_DEVICES && gCamDevIspcore[hpId][vd]) vd++;
  if (vd == CAMDEV_VT_DEVICES) return RET_NOT_AVAILABLE;
  auto *ctx = static_cast<CamDeviceCtx_t *>(osMalloc(sizeof(CamDeviceCtx_t)));
  gCamDevIspcore[hpId][vd] = ctx;
  if (!ctx) {
    trace(0, CAM_DEV_INST_ERROR, "%s (allocating cam device context failed)\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  *ppCtx = ctx;
  *pVdId = vd;
  return RET_SUCCESS;
}

RESULT CamDeviceFreeInstance(CamDeviceCtx_t *pCtx, uint32_t hpId) {
  Scope s(__func__);
  if (hpId >= CAMDEV_HW_PIPES) return RET_OUT_OF_RANGE;
  osYieldLockGuard g(gTableLock);
  for (CamDeviceCtx_t *&slot : gCamDevIspcore[hpId]) {
    if (!pCtx || slot != pCtx) continue;
    memset(static_cast<void *>(pCtx), 0, sizeof *pCtx);
    (void)osFree(pCtx);
    slot = nullptr;
    return RET_SUCCESS;
  }
  return RET_NOT_AVAILABLE;
}

RESULT CamDeviceInstanceIdMapping(uint32_t hpId, uint32_t vdId, uint32_t *pInstanceId) {
  if (!pInstanceId) return RET_NULL_POINTER;
  if (hpId >= CAMDEV_HW_PIPES) {
    trace(0, CAM_DEV_INST_ERROR, "%s: incorrect hpId %d \n", __func__, hpId);
    return RET_UNSUPPORTED_ID;
  }
  if (vdId >= CAMDEV_VT_DEVICES) {
    trace(0, CAM_DEV_INST_ERROR, "%s: incorrect vdId %d \n", __func__, vdId);
    return RET_UNSUPPORTED_ID;
  }
  *pInstanceId = hpId * CAMDEV_VT_DEVICES + vdId;
  return RET_SUCCESS;
}

RESULT CamDeviceHalHolderCreate(CamDeviceCtx_t *pCtx) {
  Scope s(__func__);
  if (!pCtx) return RET_WRONG_HANDLE;
  if (pCtx->hHalHolder) {
    trace(0, CAM_DEV_INST_ERROR, "%s: cam device hal mem aleady created %p \n", __func__, pCtx->hHalHolder);
    return RET_WRONG_STATE;
  }
  KvoMmbHandle_t *h = KvoMmbOpen();
  if (!h) {
    trace(0, CAM_DEV_INST_ERROR, "%s: cam device hal mem created failed! \n", __func__);
    return RET_FAILURE;
  }
  pCtx->hHalHolder = h;
  return RET_SUCCESS;
}

RESULT CamDeviceHalHolderRelease(CamDeviceCtx_t *pCtx) {
  Scope s(__func__);
  if (!pCtx || !pCtx->hHalHolder) {
    trace(0, CAM_DEV_INST_ERROR, "%s: cam device hal mem doesn't exist\n", __func__);
    return RET_WRONG_STATE;
  }
  if (const RESULT rc = KvoMmbClose(pCtx->hHalHolder); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_INST_ERROR, "%s: cam device hal mem close failed (%d)! \n", __func__, rc);
    return rc;
  }
  pCtx->hHalHolder = nullptr;
  return RET_SUCCESS;
}

}  // extern "C"
