// Output paths, crop windows, buffer settings, the direct acquisition set-up and the ISP
// resets. These run in the caller's thread and act on the driver at once; what the buffer
// glue reads on handler threads is kept in atomic words.
#include "cam_engine_ctx.h"

CREATE_TRACER(CAM_ENGINE_PATH_INFO, "CAM_ENGINE_PATH_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_PATH_WARN, "CAM_ENGINE_PATH_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_ENGINE_PATH_ERROR, "CAM_ENGINE_PATH_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::load;

namespace {

constexpr uint32_t kPaths = 5;
constexpr uint32_t kImagePaths = 3;
constexpr uint32_t kMinWidth = 64, kMinHeight = 48;

bool dataModeAccepted(uint32_t m) { return (m >= 2 && m <= 16) || m == 18 || m == 20; }
bool rawDataMode(uint32_t m) { return m == 10 || m == 11 || (m >= 13 && m <= 19); }
bool swapAccepted(uint32_t s) { return s == 0 || s == 1 || s == 2 || s == 4 || s == 8; }

// The record's checks, in the order they are made; the values pass through unchanged.
struct FieldCheck {
  bool (*ok)(const CamEnginePathConfig_t &);
  uint32_t (*value)(const CamEnginePathConfig_t &);
  const char *message;
};

constexpr FieldCheck kChecks[] = {
    {[](const CamEnginePathConfig_t &p) { return dataModeAccepted(p.dataMode); },
     [](const CamEnginePathConfig_t &p) { return p.dataMode; }, "%s: Unsupported data mode (%d)\n"},
    {[](const CamEnginePathConfig_t &p) { return p.layout >= 1 && p.layout <= 3; },
     [](const CamEnginePathConfig_t &p) { return p.layout; }, "%s: Unsupported layout (%d)\n"},
    {[](const CamEnginePathConfig_t &p) { return p.alignMode <= 4; },
     [](const CamEnginePathConfig_t &p) { return p.alignMode; }, "%s: Unsupported alignMode (%d)\n"},
    {[](const CamEnginePathConfig_t &p) { return p.yuvBit <= 2; }, [](const CamEnginePathConfig_t &p) { return p.yuvBit; },
     "%s: Unsupported yuvBit (%d)\n"},
    {[](const CamEnginePathConfig_t &p) { return swapAccepted(p.swap[0]) && swapAccepted(p.swap[1]) && swapAccepted(p.swap[2]); },
     [](const CamEnginePathConfig_t &p) { return p.swap[0]; }, "%s: CamEngineConvertSwap failed (%d)\n"},
    {[](const CamEnginePathConfig_t &p) { return p.yuvOrder <= 5; },
     [](const CamEnginePathConfig_t &p) { return p.yuvOrder; }, "%s: Unsupported yuvOrder (%d)\n"},
};

RESULT checkRecord(const CamEnginePathConfig_t &p) {
  for (const FieldCheck &k : kChecks) {
    if (k.ok(p)) continue;
    trace(0, CAM_ENGINE_PATH_ERROR, k.message, __func__, k.value(p));
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: CamEngineConvertMiPathCfg failed (%d)\n", __func__, RET_INVALID_PARM);
    return RET_INVALID_PARM;
  }
  return RET_SUCCESS;
}

RESULT CamEngineSetupMiDataPath(CamEngineContext_t *c, uint32_t path, const CamEnginePathConfig_t &p) {
  LumicDrvHandle_t d = c->hLumic;
  if (!d) return RET_WRONG_HANDLE;
  if (p.dataMode == 0 || p.dataMode == 1) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: data mode is (%d)\n", __func__, p.dataMode);
    const RESULT rc = LumicMiSetDataMode(d, path, LUMIC_MI_DATAMODE_DISABLED);
    if (rc != RET_SUCCESS)
      trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure LUMIC_MI_DATAMODE_DISABLED on Lumic MI module mp(%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = checkRecord(p); rc != RET_SUCCESS) return rc;
  if (path == LUMIC_MI_PATH_SELF1 && rawDataMode(p.dataMode)) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Unsupported path mode (%d)\n", __func__, p.dataMode);
    return RET_INVALID_PARM;
  }
  if (path <= LUMIC_MI_PATH_MAIN_RAW) {
    if (const RESULT rc = LumicMiSetPathOutType(d, path, p.outType ? 1 : 0); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure path out type(%d)\n", __func__, rc);
      return rc;
    }
  }
  if (const RESULT rc = LumicMiSetDataMode(d, path, p.dataMode); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure datamode on Lumic MI module mp(%d)\n", __func__, rc);
    return rc;
  }
  if (p.width < kMinWidth || p.height < kMinHeight) return RET_INVALID_PARM;
  if (const RESULT rc = LumicMiSetDataLayout(d, path, p.layout); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure datalayout on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = LumicMiSetDataAlignMode(d, path, p.alignMode); rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure data align mode on Lumic MI module (%d)\n", __func__, rc);
  if (const RESULT rc = LumicMiSetDataYUVMode(d, path, p.yuvBit); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure data align mode on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = LumicMiSetDataSwap(d, path, p.swap[0], p.swap[1], p.swap[2]); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure data swap on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = LumicMiSetDataYuvChannelOrder(d, path, p.yuvOrder); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure data yuv channel order on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = LumicMiSetDataAlpha(d, path, p.alpha); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure alpha value on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  const LumicMiBufferOffset_t offsets{p.bufOffset[0], p.bufOffset[1], p.bufOffset[2], p.bufOffset[3]};
  if (const RESULT rc = LumicMiSetBufferOffset(d, path, &offsets); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure offset value on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = LumicMiSetBufferStride(d, path, p.stride[0], p.stride[1]); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure stride value on Lumic MI module (%d)\n", __func__, rc);
    return rc;
  }
  uint32_t inW = c->isWindow.width, inH = c->isWindow.height;
  if (path < kImagePaths) {
    const CamEngineWindow_t &crop = c->cropWindow[path];
    if (!(crop.width == 0 && crop.height == 0) && (crop.width < inW || crop.height < inH)) inW = crop.width, inH = crop.height;
  }
  if (const RESULT rc = LumicMiSetResolution(d, path, inW, inH, p.width, p.height, p.dataMode); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure resolution on Lumic MI  module  path %d (%d)\n", __func__, path, rc);
    return rc;
  }
  c->pathWidth[path].store(p.width, std::memory_order_relaxed);
  c->pathHeight[path].store(p.height, std::memory_order_relaxed);
  c->pathDataMode[path].store(p.dataMode, std::memory_order_relaxed);
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

RESULT CamEngineSetPathConfig(CamEngineHandle_t h, uint32_t path, const CamEnginePathConfig_t *pConfig) {
  if (!h || !pConfig) return RET_WRONG_HANDLE;
  if (path >= kPaths) return RET_OUT_OF_RANGE;
  return CamEngineSetupMiDataPath(h, path, *pConfig);
}

RESULT CamEnginePathEnable(CamEngineHandle_t h, uint32_t mask) {
  if (!h) return RET_WRONG_HANDLE;
  const uint32_t full = h->yuvRangeCfg == 2 ? 1 : 0;
  const LumicIspYuvRange_t range{full, full};
  uint32_t driverMask = 0;
  for (uint32_t p = 0; p < kImagePaths; p++) {
    if (!(mask & (1u << p))) continue;
    h->pathEnable[p].store(1);
    driverMask |= 1u << p;
    if (const RESULT rc = LumicIspFormatConvSetYuvRange(h->hLumic, p, &range); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_PATH_ERROR, "%s: LumicIspFormatConvSetYuvRange  path %d (%d)\n", __func__, driverMask, rc);
      return rc;
    }
  }
  if (mask & (1u << LUMIC_MI_PATH_MAIN_RAW)) {
    h->pathEnable[LUMIC_MI_PATH_MAIN_RAW].store(1);
    driverMask |= 1u << LUMIC_MI_PATH_MAIN_RAW;
  }
  const RESULT rc = LumicMiPathEnable(h->hLumic, driverMask);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_PATH_ERROR, "%s: LumicMiPathEnable failed (%d)\n", __func__, rc);
  return rc;
}

RESULT CamEnginePathDisable(CamEngineHandle_t h, uint32_t mask) {
  if (!h) return RET_WRONG_HANDLE;
  uint32_t driverMask = 0;
  for (uint32_t p = 0; p <= LUMIC_MI_PATH_MAIN_RAW; p++)
    if (mask & (1u << p)) driverMask |= 1u << p;
  const RESULT rc = LumicMiPathDisable(h->hLumic, driverMask);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_ERROR, "%s: LumicMiPathDisable failed (%d)\n", __func__, rc);
    return rc;
  }
  for (uint32_t p = 0; p <= LUMIC_MI_PATH_MAIN_RAW; p++)
    if (driverMask & (1u << p)) h->pathEnable[p].store(0);
  return RET_SUCCESS;
}

RESULT CamEngineGetPathStatus(CamEngineHandle_t h, uint32_t enable[7]) {
  if (!h || !enable) return RET_WRONG_HANDLE;
  for (uint32_t p = 0; p < 7; p++) enable[p] = load(h->pathEnable[p]);
  return RET_SUCCESS;
}

RESULT CamEngineSetPathCropWindows(CamEngineHandle_t h, const CamEngineWindow_t windows[3]) {
  if (!h || !windows) return RET_WRONG_HANDLE;
  const CamEngineWindow_t is = h->isWindow;
  if (is.width == 0 || is.height == 0) return RET_FAILURE;
  for (uint32_t p = 0; p < kImagePaths; p++) {
    const CamEngineWindow_t w = windows[p];
    const bool taken = w.width != 0 && w.height != 0 && (w.width != is.width || w.height != is.height) &&
                       uint32_t{w.hOffset} + w.width <= is.width && uint32_t{w.vOffset} + w.height <= is.height;
    if (!taken) {
      trace(0, CAM_ENGINE_PATH_WARN, "%s: Copy the value from isWindow into cropWinow!!\n", __func__);
      h->cropWindow[p] = is;
      continue;
    }
    const LumicIspCropWindow_t cw{w.hOffset, w.vOffset, w.width, w.height};
    RESULT rc = LumicIspSetCropOutputWindow(h->hLumic, p, &cw);
    if (rc == RET_SUCCESS) rc = LumicIspEnableCrop(h->hLumic, p);
    if (rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_PATH_ERROR, "%s: Resolution not supported by mp crop (%d)\n", __func__, rc);
      return rc;
    }
    h->cropWindow[p] = w;
    const uint32_t pw = load(h->pathWidth[p]), ph = load(h->pathHeight[p]), mode = load(h->pathDataMode[p]);
    if (pw == 0 || ph == 0 || w.width < pw || w.height < ph) return RET_OUT_OF_RANGE;
    if (mode < 1 || mode > 20) {
      trace(0, CAM_ENGINE_PATH_ERROR, "%s: not supported mode\n", __func__);
      return RET_NOT_SUPPORT;
    }
    if (const RESULT r = LumicMiSetResolution(h->hLumic, p, w.width, w.height, pw, ph, mode); r != RET_SUCCESS) {
      trace(0, CAM_ENGINE_PATH_ERROR, "%s: Can't configure resolution on Lumic MI  module  path %d (%d)\n", __func__, p, r);
      return r;
    }
  }
  return RET_SUCCESS;
}

RESULT CamEngineGetPathCropWindows(CamEngineHandle_t h, CamEngineWindow_t windows[3]) {
  if (!h || !windows) return RET_WRONG_HANDLE;
  for (uint32_t p = 0; p < kImagePaths; p++) windows[p] = h->cropWindow[p];
  return RET_SUCCESS;
}

RESULT CamEngineSetBufMgmtConfig(CamEngineHandle_t h, const CamEngineBufMgmtConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (cam_engine::stateOf(h) == CAM_ENGINE_STATE_INVALID) return RET_WRONG_STATE;
  if (!pConfig) return RET_NULL_POINTER;
  const uint32_t path = pConfig->path;
  if (path > kPaths) return RET_OUT_OF_RANGE;
  if (path < kPaths) {
    CamEngineBufPath_t &b = h->bufMgmtCfg[path];
    b.hBufMgmt.store(pConfig->hBufMgmt, std::memory_order_release);
    b.path.store(path);
    b.active.store(pConfig->active);
  } else {
    h->dmaBufMgmtCfg.reserved = pConfig->reserved;
    h->dmaBufMgmtCfg.hBufMgmt.store(pConfig->hDmaBufMgmt, std::memory_order_release);
    h->dmaBufMgmtCfg.active.store(pConfig->dmaActive);
  }
  return RET_SUCCESS;
}

RESULT CamEngineSetupAcqConfig(CamEngineHandle_t h, const CamEngineAcqConfig_t *pConfig) {
  if (!pConfig || !h || !h->hLumic) return RET_NULL_POINTER;
  const CamEngineAcqConfig_t &a = *pConfig;
  if (const RESULT rc = LumicIspSetAcqProperties(h->hLumic, a.sampleEdge, a.hSyncPolarity, a.vSyncPolarity,
                                                 a.acqBayerPattern, a.subSampling, a.ccirSequence, a.fieldSelection,
                                                 a.inputSelection, 1, a.acqExtra);
      rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_PATH_INFO, "%s: Configuring input-acquisition failed (%d)\n", __func__, rc);
    return rc;
  }
  return cam_engine::setupAcqResolution(h, a.acqWindow, a.outFormWindow, a.isWindow);
}

RESULT CamEngineFastStop(CamEngineHandle_t h) {
  if (!h || !h->hLumic) return RET_NULL_POINTER;
  const RESULT rc = LumicSafetyReset(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_PATH_ERROR, "%s: CamEngineSafetyReset failed (%d)\n", __func__, rc);
  return rc;
}

RESULT CamEngineFastStart(CamEngineHandle_t h) {
  if (!h || !h->hLumic) return RET_NULL_POINTER;
  const RESULT rc = LumicFastStart(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_PATH_ERROR, "%s: LumicFastStart failed (%d)\n", __func__, rc);
  return rc;
}

RESULT CamEngineHwReset(CamEngineHandle_t h) {
  if (!h) return RET_NULL_POINTER;
  const RESULT rc = LumicSystemInit(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_PATH_ERROR, "%s: LumicSystemInit failed (%d)\n", __func__, rc);
  return rc;
}

}  // extern "C"
