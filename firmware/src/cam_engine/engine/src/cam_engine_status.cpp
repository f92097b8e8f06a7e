// The module calls the start and the metadata fill need of the colour correction, the
// digital gain and the white balance: setting the DMA input's colour correction and reading
// back what the three blocks apply.
#include "accm.h"
#include "cam_engine_ctx.h"
#include "utl_fixfloat.h"

CREATE_TRACER(CAM_ENGINE_STATUS_ERROR, "CAM_ENGINE_STATUS_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

ACcmHandle_t ccmOf(CamEngineContext_t *c) { return static_cast<ACcmHandle_t>(c->modules.hACcm); }

}  // namespace

extern "C" {

RESULT CamEngineCcmSetConfig(CamEngineHandle_t h, const CamEngineCcmConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_NULL_POINTER;
  const RESULT rc = ACcmSetConfigure(ccmOf(h), pConfig);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_STATUS_ERROR, "Index:%d, %s ACcmSetConfigure failed:%d\n", h->instanceId, __func__, rc);
  return rc;
}

RESULT CamEngineCcmGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineCcmConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pRunning || !pConfig) {
    trace(0, CAM_ENGINE_STATUS_ERROR, "Index:%d, %s pCfg or pRunning is NULL\n", h->instanceId, __func__);
    return RET_WRONG_HANDLE;
  }
  uint32_t mode = 0;
  const RESULT rc = ACcmGetStatus(ccmOf(h), pRunning, pMode ? pMode : &mode, pConfig);
  if (rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_STATUS_ERROR, "Index:%d, %s CamEngineCcmGetModeForStatus failed\n", h->instanceId, __func__);
  return rc;
}

RESULT CamEngineDgGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, CamDeviceDgManualConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pEnabled || !pConfig) return RET_NULL_POINTER;
  if (const RESULT rc = LumicIspDgIsActivated(h->hLumic, pEnabled); rc != RET_SUCCESS) return rc;
  if (*pEnabled == 0) return RET_SUCCESS;
  LumicIspDgConfig_t fix{};
  if (const RESULT rc = LumicIspDgGetConfig(h->hLumic, &fix); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_STATUS_ERROR, "%s: LumicIspDgGetConfig Failed (%d)\n", __func__, rc);
    return rc;
  }
  pConfig->digitalGainR = UtlFixToFloat_U0808(fix.gainR);
  pConfig->digitalGainB = UtlFixToFloat_U0808(fix.gainB);
  pConfig->digitalGainGr = UtlFixToFloat_U0808(fix.gainGr);
  pConfig->digitalGainGb = UtlFixToFloat_U0808(fix.gainGb);
  return RET_SUCCESS;
}

RESULT CamEngineWbGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains || !pEnabled) return RET_INVALID_PARM;
  *pEnabled = h->wbEnable.load(std::memory_order_relaxed);
  if (*pEnabled == 0) return RET_SUCCESS;
  LumicIspWbGains_t fix{};
  if (const RESULT rc = LumicIspWbGetGains(h->hLumic, &fix); rc != RET_SUCCESS) return rc;
  const uint16_t words[4] = {fix.gainR, fix.gainGr, fix.gainGb, fix.gainB};
  for (unsigned i = 0; i < 4; i++) gains[i] = static_cast<float>(words[i]) / 1024.0f;
  return RET_SUCCESS;
}

}  // extern "C"
