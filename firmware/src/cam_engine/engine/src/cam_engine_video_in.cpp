// The engine's default video-input table: the multi-camera raw-write unit. The engine keeps
// the unit as an opaque handle; these entries give it back its type.
#include "cam_engine_ctx.h"
#include "video_in.h"

namespace {

template <auto F, typename... A>
RESULT onUnit(void *pVideoIn, A... a) {
  return F(static_cast<VideoInContext_t *>(pVideoIn), a...);
}

// The creation record the unit wants: the engine's ISP and the path it starts on.
RESULT initUnit(HalIspContext_t *hal, uint32_t path, void **ppVideoIn) {
  VideoInConfig_t cfg = {};
  cfg.path = path;
  cfg.halHandle = hal;
  const RESULT rc = VideoInInit(&cfg);
  if (rc == RET_SUCCESS) *ppVideoIn = cfg.hVideoIn;
  return rc;
}

RESULT setMcmWrCfg(void *pVideoIn, uint16_t width, uint16_t height, uint32_t format, uint32_t align) {
  const VideoInMcmWrCfg_t cfg{width, height, format, align};
  return VideoInSetMcmWrCfg(static_cast<VideoInContext_t *>(pVideoIn), &cfg);
}

}  // namespace

namespace cam_engine {

const CamEngineVideoInOps_t kVideoInUnit = {
    initUnit,
    onUnit<VideoInRelease>,
    onUnit<videoInStart>,
    onUnit<videoInStop>,
    onUnit<VideoInBypass, uint32_t>,
    onUnit<VideoInRegisterRequestCb, CamEngineVideoInRequestCb_t, void *>,
    onUnit<VideoInDeRegisterRequestCb>,
    onUnit<VideoInRegisterEventCb, CamEngineVideoInEventCb_t, void *>,
    onUnit<VideoInDeRegisterEventCb>,
    onUnit<VideoInSetPath, uint32_t>,
    setMcmWrCfg,
};

}  // namespace cam_engine
