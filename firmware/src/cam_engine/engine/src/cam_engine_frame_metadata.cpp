// The per-frame metadata of an image input: its digital gain applied, the AWB controller told
// the frame's gain and exposure, then the record handed whole to the per-frame chain.
#include "awb_ctrl.h"
#include "cam_engine_calls.h"
#include "cam_engine_chain.h"

CREATE_TRACER(CAM_ENGINE_FRAMEMETA_INFO, "CAM_ENGINE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_FRAMEMETA_ERROR, "CAM_ENGINE_ERROR: ", TRACE_LEVEL_ERROR, 1);

extern "C" RESULT CamEngineSetPerFrameMetadata(CamEngineHandle_t h, const CamEngineFrameMetadata_t *pMetadata) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pMetadata) return RET_NULL_POINTER;
  const CamDeviceRawChannelFloat_t &g = pMetadata->ispDgain;
  if (!(g.redChannel >= 1.0f && g.grChannel >= 1.0f && g.gbChannel >= 1.0f && g.blueChannel >= 1.0f)) {
    trace(0, CAM_ENGINE_FRAMEMETA_INFO, "%s: Metadata ispDgain less than 1.0\n", __func__);
  } else {
    // Each green channel in its own place.
    const CamEngineDgConfig_t dg{g.blueChannel, g.gbChannel, g.grChannel, g.redChannel};
    if (const RESULT rc = CamEngineDgSetConfig(h, &dg)) {
      trace(0, CAM_ENGINE_FRAMEMETA_ERROR, "%s: CamEngineDgSetConfig failed (%d)\n", __func__, rc);
      return rc;
    }
    trace(0, CAM_ENGINE_FRAMEMETA_INFO, "%s: Metadata ispDgain enable\n", __func__);
  }
  if (pMetadata->awbMode == 0) {  // the firmware's own AWB
    auto *awb = static_cast<AwbCtrlContext_t *>(h->hAwbCtrlHandle.load(std::memory_order_acquire));
    if (!awb) return RET_NULL_POINTER;
    if (h->sensorType > 2) return RET_NOT_SUPPORT;
    const AwbCtrlImageMode_t image{pMetadata->sensorGain[0], pMetadata->integrationTimeSec[0]};
    if (const RESULT rc = AwbCtrlImageModeSetConfig(awb, &image)) {
      trace(0, CAM_ENGINE_FRAMEMETA_ERROR, "%s: set Awb image mode failed (%d)\n", __func__, rc);
      return rc;
    }
  }
  return CamEngineStoreFrameMetadata(h, pMetadata);
}
