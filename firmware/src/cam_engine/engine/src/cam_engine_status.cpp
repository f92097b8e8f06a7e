// What the colour correction, the digital gain and the white balance apply, as the sensor
// information of a full buffer (the metadata fill) and the device layer read it back.
#include "accm.h"
#include "cam_engine_calls.h"
#include "utl_fixfloat.h"

// The info tracer here marks the entry and the full exit of CamEngineDgGetStatus; failures go to
// the error tracer.
CREATE_TRACER(CAM_ENGINE_STATUS_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_STATUS_ERROR, "CAM_ENGINE_STATUS_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using H = CamEngineHandle_t;

bool running(H h) { return cam_engine::calls::admitted(h, cam_engine::calls::Rule::kRun); }
bool mode12(uint32_t m) { return m == MANUAL_MODE || m == AUTO_MODE; }
// Traces a failure and hands rc back unchanged, so a result can be returned through it in one
// expression. The form must take the function name first and the code second.
RESULT traced(const char *form, const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_STATUS_ERROR, form, fn, rc);
  return rc;
}

}  // namespace

extern "C" {

// Has no running-state check of its own; CamEngineCcmGetStatus adds it. pMode may be null, but the
// mode is still tested, and pRunning goes straight to ACcmGetStatus, so it can change even when
// RET_WRONG_CONFIG follows.
RESULT CamEngineCcmGetModeForStatus(H h, uint32_t *pRunning, uint32_t *pMode, CamEngineCcmConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig || !pRunning) return RET_NULL_POINTER;
  uint32_t mode = 0;
  ACcmConfig_t cfg{};
  if (const RESULT rc = ACcmGetStatus(static_cast<ACcmHandle_t>(h->modules.hACcm), pRunning, &mode, &cfg)) {
    trace(0, CAM_ENGINE_STATUS_ERROR, "Index:%d, %s ACcmGetStatus failed: %d\n", h->instanceId, __func__, rc);
    return rc;
  }
  if (!mode12(mode)) {
    trace(0, CAM_ENGINE_STATUS_ERROR, "%s CCM mode wrong: %d\n", __func__, mode);
    return RET_WRONG_CONFIG;
  }
  if (pMode) *pMode = mode;
  // A stopped module leaves the caller's record as it was, so pRunning must be read before
  // pConfig.
  if (*pRunning) *pConfig = cfg;
  return RET_SUCCESS;
}

RESULT CamEngineCcmGetStatus(H h, uint32_t *pRunning, uint32_t *pMode, CamEngineCcmConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pRunning || !pConfig) {
    trace(0, CAM_ENGINE_STATUS_ERROR, "Index:%d, %s pCfg or pRunning is NULL\n", h->instanceId, __func__);
    return RET_WRONG_HANDLE;
  }
  if (!running(h)) return RET_WRONG_STATE;
  const RESULT rc = CamEngineCcmGetModeForStatus(h, pRunning, pMode, pConfig);
  if (rc) trace(0, CAM_ENGINE_STATUS_ERROR, "Index:%d, %s CamEngineCcmGetModeForStatus failed\n", h->instanceId, __func__);
  return rc;
}

RESULT CamEngineDgGetStatus(H h, uint32_t *pEnabled, CamEngineDgConfig_t *pConfig) {
  trace(0, CAM_ENGINE_STATUS_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pEnabled || !pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  if (const RESULT rc = LumicIspDgIsActivated(h->hLumic, pEnabled)) return rc;
  // With the gain off the call succeeds and leaves pConfig unwritten.
  if (*pEnabled == 0) return RET_SUCCESS;
  LumicIspDgConfig_t fix{};
  if (const RESULT rc = LumicIspDgGetConfig(h->hLumic, &fix))
    return traced("%s: LumicIspDgGetConfig Failed (%d)\n", __func__, rc);
  // The ISP record holds fixed-point gains and the engine record floats, so each channel is
  // converted by itself.
  pConfig->digitalGainR = UtlFixToFloat_U0808(fix.gainR);
  pConfig->digitalGainB = UtlFixToFloat_U0808(fix.gainB);
  pConfig->digitalGainGr = UtlFixToFloat_U0808(fix.gainGr);
  pConfig->digitalGainGb = UtlFixToFloat_U0808(fix.gainGb);
  trace(0, CAM_ENGINE_STATUS_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT CamEngineWbGetStatus(H h, uint32_t *pEnabled, float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains || !pEnabled) return RET_INVALID_PARM;
  if (!running(h)) return RET_WRONG_STATE;
  *pEnabled = h->wbEnable.load(std::memory_order_relaxed);
  // The enable flag is engine state; only when it is set is CamEngineWbGetCurentConfig asked to
  // fill the four gains.
  if (*pEnabled == 0) return RET_SUCCESS;
  return CamEngineWbGetCurentConfig(h, gains);
}

}  // extern "C"
