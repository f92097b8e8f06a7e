// Registration and removal of the AE and AWB controllers. Both hold the controller lock the
// chain holds for a frame, so a frame never runs on a controller being created or freed.
#include "ae_ctrl.h"
#include "awb_ctrl.h"
#include "cam_engine_ctx.h"

CREATE_TRACER(CAM_ENGINE_AAA_INFO, "CAM_ENGINE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_AAA_ERROR, "CAM_ENGINE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

IsiSensorHandle_t sensorOf(const CamEngineContext_t *c) {
  return static_cast<IsiSensorHandle_t>(c->hSensor.load(std::memory_order_acquire));
}

}  // namespace

extern "C" {

RESULT CamEngineAeRegister(CamEngineHandle_t h, const AeiLib_t *pAeiLib) {
  cam_engine::Scope s(CAM_ENGINE_AAA_INFO, __func__, true);
  if (!h) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s AE pCamEngineCtx handle is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  if (!pAeiLib) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s AE pAeiLib handle is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  AeCtrlConfig_t cfg{};
  cfg.index = static_cast<uint8_t>(h->instanceId);
  cfg.pAeiLib = pAeiLib;
  cfg.hLumic = h->hLumic;
  cfg.hSensor = sensorOf(h);
  osMutexGuard hold(&h->chain.ctrlLock);
  if (!hold.ok()) return RET_FAILURE;
  const RESULT rc = AeCtrlRegister(&cfg);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s: Register AE handle failed (%d)\n", __func__, rc);
    return rc;
  }
  h->hAeCtrlHandle.store(cfg.hAeCtrl, std::memory_order_release);
  return RET_SUCCESS;
}

RESULT CamEngineAeUnRegister(CamEngineHandle_t h) {
  cam_engine::Scope s(CAM_ENGINE_AAA_INFO, __func__, true);
  if (!h) return RET_NULL_POINTER;
  osMutexGuard hold(&h->chain.ctrlLock);
  if (!hold.ok()) return RET_FAILURE;
  auto *ae = static_cast<AeCtrlContext_t *>(h->hAeCtrlHandle.load(std::memory_order_acquire));
  if (!ae) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s AE ctrl handle is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  const RESULT rc = AeCtrlUnRegister(ae, static_cast<uint8_t>(h->instanceId));
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s: Un register AE handle failed (%d)\n", __func__, rc);
    return rc;
  }
  h->hAeCtrlHandle.store(nullptr, std::memory_order_release);
  return RET_SUCCESS;
}

RESULT CamEngineAwbRegister(CamEngineHandle_t h, const AwbiLib_t *pAwbiLib) {
  cam_engine::Scope s(CAM_ENGINE_AAA_INFO, __func__, true);
  if (!h) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s AWB pCamEngineCtx handle is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  if (!pAwbiLib) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s AWB pAwbiLib handle is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  AwbCtrlConfig_t cfg{};
  cfg.index = static_cast<uint8_t>(h->instanceId);
  cfg.pAwbiLib = pAwbiLib;
  cfg.hLumic = h->hLumic;
  cfg.hSensor = sensorOf(h);
  cfg.memoryInput = h->inputType == 2 ? 1u : 0u;
  osMutexGuard hold(&h->chain.ctrlLock);
  if (!hold.ok()) return RET_FAILURE;
  const RESULT rc = AwbCtrlRegister(&cfg);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s: Register Awb handle failed (%d)\n", __func__, rc);
    return rc;
  }
  h->hAwbCtrlHandle.store(cfg.hAwbCtrl, std::memory_order_release);
  return RET_SUCCESS;
}

RESULT CamEngineAwbUnRegister(CamEngineHandle_t h) {
  cam_engine::Scope s(CAM_ENGINE_AAA_INFO, __func__, true);
  if (!h) return RET_NULL_POINTER;
  osMutexGuard hold(&h->chain.ctrlLock);
  if (!hold.ok()) return RET_FAILURE;
  auto *awb = static_cast<AwbCtrlContext_t *>(h->hAwbCtrlHandle.load(std::memory_order_acquire));
  if (!awb) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s AWB hAwbCtrlHandle handle is NULL\n", __func__);
    return RET_NULL_POINTER;
  }
  const RESULT rc = AwbCtrlUnRegister(awb, static_cast<uint8_t>(h->instanceId));
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_AAA_ERROR, "%s: Un register Awb handle failed (%d)\n", __func__, rc);
    return rc;
  }
  h->hAwbCtrlHandle.store(nullptr, std::memory_order_release);
  return RET_SUCCESS;
}

}  // extern "C"
