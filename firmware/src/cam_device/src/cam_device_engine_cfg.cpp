// The engine's start records for the three input kinds, the video-input receiver of a
// sensor, the multi-camera input path, the test-pattern acquisition and a chain's buffer
// settings.
#include "cam_device_internal.h"
#include "cam_engine_module_api.h"

namespace {

// The fixed acquisition values of an input kind.
struct AcqFixed {
  uint32_t type;
  uint32_t sampleEdge, hSync, vSync;
  uint32_t subSampling, ccir, fieldSelection;
  uint32_t acqExtra;
};
constexpr AcqFixed kSensorFixed = {CAM_ENGINE_INPUT_SENSOR, 2, 1, 2, 1, 1, 1, 56};
constexpr AcqFixed kImageFixed = {CAM_ENGINE_INPUT_IMAGE, 2, 1, 2, 1, 1, 1, 56};

// Image input: the bit width of the first input path's format.
constexpr uint8_t kImageBitWidth[] = {8, 10, 10, 10, 12, 12, 12, 14, 14, 14, 16};

// Test pattern by bit-depth code: bit width and input selection.
struct TpgDepth {
  uint8_t bitWidth;
  uint32_t inputSelection;
};
constexpr TpgDepth kTpgDepth[] = {{8, 5}, {10, 3}, {12, 1}};

// The multi-camera write format and alignment of an input format 0..13.
struct McmWrRow {
  uint8_t format, align;
};
constexpr McmWrRow kMcmWr[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3},
                               {4, 1}, {4, 2}, {4, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 1}};

void fillAcq(CamEngineSensorInput_t &s, const AcqFixed &f, uint16_t w, uint16_t h) {
  s.sampleEdge = f.sampleEdge, s.hSyncPolarity = f.hSync, s.vSyncPolarity = f.vSync;
  s.subSampling = f.subSampling, s.ccirSequence = f.ccir, s.fieldSelection = f.fieldSelection;
  s.acqExtra = f.acqExtra;
  s.acqWindow = s.outFormWindow = s.isWindow = {0, 0, w, h};
}

}  // namespace

extern "C" {

RESULT CamDeviceMcmWrFormat(uint32_t inFormat, uint32_t *pFormat, uint32_t *pAlign) {
  if (inFormat >= sizeof kMcmWr / sizeof kMcmWr[0]) {
    trace(0, CAM_DEV_ERROR, "%s: unsupport inFormat %d\n", __func__, inFormat);
    return RET_WRONG_CONFIG;
  }
  *pFormat = kMcmWr[inFormat].format;
  *pAlign = kMcmWr[inFormat].align;
  return RET_SUCCESS;
}

RESULT CamDeviceMcmDrvInitConfig(CamDeviceCtx_t *c) {
  if (!c) return RET_WRONG_HANDLE;
  uint32_t port = 0;
  if (const RESULT rc = CamDeviceConvertMcmPortId(CamDeviceGetMcmPortId(c), &port); rc != RET_SUCCESS) return rc;
  port -= 1;
  if (const RESULT rc = CamEngineVideoInSetPath(c->hCamEngine, port); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: CamEngineVideoInSetPath id: %d failed(%d)\n", __func__, port, rc);
    return rc;
  }
  if (c->workMode != 2) return RET_SUCCESS;
  const CamDevicePipeInFmt_t &in = c->inFmt[0];
  CamEngineVideoInMcmWrConfig_t wr = {};
  if (const RESULT rc = CamDeviceMcmWrFormat(in.inFormat, &wr.format, &wr.alignMode); rc != RET_SUCCESS) return rc;
  wr.path = port;
  wr.width = static_cast<uint16_t>(in.width);
  wr.height = static_cast<uint16_t>(in.height);
  const RESULT rc = CamEngineVideoInSetMcmWrCfg(c->hCamEngine, &wr);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: CamEngineVideoInSetMcmWrCfg failed(%d)\n", __func__, rc);
  return rc;
}

RESULT CamDeviceConfigEngineMPCtrl(CamDeviceCtx_t *) { return RET_SUCCESS; }

RESULT CamDeviceVinConfig(CamDeviceCtx_t *c, VinDrvInitConfig_t *pInit, VinDrvConfig_t *pCfg) {
  if (!c) return RET_WRONG_HANDLE;
  CamDeviceSensorCtx_t &s = c->sensor;
  CamDeviceSensorModeInfo_t mode = {};
  if (const RESULT rc = CamDeviceSensorIsiGetModeInfo(&s, &mode); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: KvoCamDeviceSensorGetModeInfo failed(%d)\n", __func__, rc);
    return rc;
  }
  VinDrvConfig_t &cfg = *pCfg;
  VinDrvInitConfig_t &init = *pInit;
  cfg = {};
  init = {};
  if (s.itf.vinType == 1) {
    init = {VIN_DRV_TYPE_MIPI, s.portIndex};
  } else if (s.itf.vinType == 4 || s.itf.vinType == 8) {
    init = {VIN_DRV_TYPE_DVP, static_cast<uint8_t>(c->ispHwId)};
  } else {
    trace(0, CAM_DEV_ERROR, "%s unsupport vin type %d\n", __func__, s.itf.vinType);
    return RET_NOT_SUPPORT;
  }
  cfg.vinType = init.vinType;
  if (init.vinType == VIN_DRV_TYPE_MIPI) {
    VinMipiConfig_t &m = cfg.mipi;
    m.dataType = 40 + (s.caps.bitWidth - 8) / 2;
    if (s.caps.bitWidth < 8 || m.dataType > 46) {
      trace(0, CAM_DEV_ERROR, "%s unsupport mipi data type %d!\n", __func__, m.dataType);
      return RET_UNSUPPORTED_ID;
    }
    m.left = mode.size.left, m.top = mode.size.top, m.width = mode.size.width, m.height = mode.size.height;
    if (s.itf.laneCount != 1 && s.itf.laneCount != 2 && s.itf.laneCount != 4) return RET_UNSUPPORTED_ID;
    m.laneCount = s.itf.laneCount;
    uint32_t mask = 0;
    if (const RESULT rc = CamDeviceSensorIsiGetMetadataAttrMask(&s, &mask); rc != RET_SUCCESS && rc != RET_NOT_SUPPORT) {
      trace(0, CAM_DEV_ERROR, "%s: CamDeviceSensorIsiGetMetadataAttrMask failed(%d)\n", __func__, rc);
      return rc;
    }
    if (s.sensorType == CAMDEV_SENSOR_TYPE_STITCHING_HDR) {
      for (uint32_t i = 0; i < s.expNum; i++) {
        if (i >= VIN_MIPI_VC_COUNT) {
          trace(0, CAM_DEV_ERROR, " %s: cam device ipiPortOffset not config right:%d\n", __func__, i);
          return RET_WRONG_CONFIG;
        }
        m.vc[i] = {1, 0, static_cast<uint8_t>(i), 0};
      }
    } else {
      m.vc[0] = {1, static_cast<uint8_t>(mask & 1u), 0, 0};
    }
  } else {
    cfg.dvp.busSetting = mode.bitWidth;
  }
  return RET_SUCCESS;
}

RESULT CamDeviceVinDrvInitConfig(CamDeviceCtx_t *c) {
  VinDrvInitConfig_t init;
  VinDrvConfig_t cfg;
  if (const RESULT rc = CamDeviceVinConfig(c, &init, &cfg); rc != RET_SUCCESS) return rc;
  CamDeviceSensorCtx_t &s = c->sensor;
  VinDrvHandle_t *h = nullptr;
  if (const RESULT rc = VinDrvInit(&init, &h); rc != RET_SUCCESS || !h) {
    trace(0, CAM_DEV_ERROR, "%s VinDrvInit failed(%d)!\n", __func__, rc);
    return RET_FAILURE;
  }
  s.hVinDrv = h;
  if (const RESULT rc = VinDrvSetConfig(h, &cfg); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "VinDrvSetConfig failed, result %d.\n", rc);
    return rc;
  }
  return CamDeviceConfigEngineMPCtrl(c) != RET_SUCCESS ? RET_FAILURE : RET_SUCCESS;
}

RESULT CamDeviceConfigEngineSensor(CamDeviceCtx_t *c, CamEngineStartConfig_t *k) {
  if (!k) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of pConfig param !\n", __func__);
    return RET_NULL_POINTER;
  }
  if (!c) return RET_WRONG_HANDLE;
  const CamDeviceSensorCtx_t &s = c->sensor;
  *k = {};
  k->type = kSensorFixed.type;
  k->inputBitWidth = static_cast<uint8_t>(s.caps.bitWidth);
  k->sensorType = c->inputHdrMode > 2 ? 2 : c->inputHdrMode;
  k->hSensor = s.hSensor;
  k->hCamCalibDb = c->hCamCalibDb;
  CamEngineSensorInput_t &in = k->sensor;
  fillAcq(in, kSensorFixed, s.caps.width, s.caps.height);
  in.ifSelect = c->inputHdrMode == 1 ? 4 : 1;
  if (const RESULT rc = CamDeviceConvertBayerPattern(c, &in.acqBayerPattern); rc != RET_SUCCESS) return rc;
  (void)CamDeviceConvertAcqInputSelection(s.caps.bitWidth, &in.inputSelection);
  if (s.itf.dataMode == 1) {
    if (const RESULT rc = CamDeviceConvertAcqCCIRSequence(s.itf.ccirSequence, &in.ccirSequence); rc != RET_SUCCESS)
      return rc;
  } else if (s.itf.dataMode != 4) {
    trace(0, CAM_DEV_ERROR, "%s data mode is invalid!\n", __func__);
    return RET_INVALID_PARM;
  }
  if (const RESULT rc = CamDeviceConvertVinType(s.itf.vinType, &in.inMode); rc != RET_SUCCESS) return rc;
  if (s.itf.vinType != 1) {
    (void)CamDeviceConvertAcqSampleEdge(s.itf.sampleEdge, &in.sampleEdge);
    (void)CamDeviceConvertAcqSignalPolarity(s.itf.hSyncPolarity, &in.hSyncPolarity);
    (void)CamDeviceConvertAcqSignalPolarity(s.itf.vSyncPolarity, &in.vSyncPolarity);
  }
  if (const RESULT rc = CamDeviceMcmDrvInitConfig(c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, " %s:CamDeviceMcmDrvInitConfig ret%d !\n", __func__, rc);
    return RET_NULL_POINTER;
  }
  return RET_SUCCESS;
}

RESULT CamDeviceConfigEngineImage(CamDeviceCtx_t *c, CamEngineStartConfig_t *k) {
  if (!k) return RET_NULL_POINTER;
  if (!c) return RET_WRONG_HANDLE;
  *k = {};
  k->type = kImageFixed.type;
  const CamDevicePipeInFmt_t *size = &c->inFmt[0];
  if (c->bufCtrl.chainRunning[7]) {
    size = &c->inFmt[1];
    k->sensorType = size->inFormat >= 14 ? 1 : 0;
    if (const RESULT rc = CamDeviceMcmDrvInitConfig(c); rc != RET_SUCCESS) return rc;
    k->inputBitWidth = 12;
  } else {
    if (size->inFormat >= sizeof kImageBitWidth) {
      trace(0, CAM_DEV_ERROR, "%s: invalid input format failed(%d)\n", __func__, size->inFormat);
      return RET_WRONG_STATE;
    }
    k->inputBitWidth = kImageBitWidth[size->inFormat];
  }
  k->hCamCalibDb = c->hCamCalibDb;
  CamEngineSensorInput_t &in = k->sensor;
  fillAcq(in, kImageFixed, static_cast<uint16_t>(size->width), static_cast<uint16_t>(size->height));
  in.ifSelect = 1;
  (void)CamDeviceConvertAcqInputSelection(k->inputBitWidth, &in.inputSelection);
  in.inMode = 4;
  return CamDeviceConvertBayerPattern(c, &in.acqBayerPattern);
}

RESULT CamDeviceConfigEngineTpg(CamDeviceCtx_t *c, CamEngineStartConfig_t *k) {
  if (!k) return RET_NULL_POINTER;
  if (!c) return RET_WRONG_HANDLE;
  *k = {};
  k->type = CAM_ENGINE_INPUT_TPG;
  CamEngineMemInput_t &m = k->mem;
  // The engine takes a test pattern's acquisition from the memory-input part: the pixel
  // interface and polarities of the test-pattern words (1; 1, 2), field selection 1.
  m.ifSelect = 1;
  m.hSyncPolarity = 1, m.vSyncPolarity = 2;
  m.fieldSelection = 1;
  if (c->inputState != 1) return RET_WRONG_STATE;
  const CamDevicePipeInFmt_t &in = c->inFmt[2];
  if (in.width == 0 || in.height == 0) {
    trace(0, CAM_DEV_ERROR, " %s: tpg param is wrong !\n", __func__);
    return RET_WRONG_CONFIG;
  }
  m.imageWidth = static_cast<uint16_t>(in.width);
  m.imageHeight = static_cast<uint16_t>(in.height);
  k->bayerPattern = c->inMiFmt[2].bayer;
  if (in.bitDepth >= sizeof kTpgDepth / sizeof kTpgDepth[0]) {
    trace(0, CAM_DEV_ERROR, "%s: invalid tpg inFormat failed(%d)\n", __func__, in.inFormat);
    return RET_WRONG_STATE;
  }
  k->inputBitWidth = kTpgDepth[in.bitDepth].bitWidth;
  m.inputSelection = kTpgDepth[in.bitDepth].inputSelection;
  if (c->workMode == 2) {
    if (const RESULT rc = CamDeviceMcmDrvInitConfig(c); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, " %s:CamDeviceMcmDrvInitConfig ret%d !\n", __func__, rc);
      return RET_NULL_POINTER;
    }
  }
  return RET_SUCCESS;
}

RESULT CamDeviceConfigEngineAcq(CamDeviceCtx_t *c, const CamDeviceTpgAcq_t *t) {
  if (!c) return RET_WRONG_HANDLE;
  if (!t) return RET_NULL_POINTER;
  if (t->bayerPattern > 3) {
    trace(0, CAM_DEV_ERROR, "%s: invalid tpg bayer pattern failed(%d)\n", __func__, t->bayerPattern);
    return RET_WRONG_STATE;
  }
  if (t->bitDepth > 2) {
    trace(0, CAM_DEV_ERROR, "%s: invalid tpg bitDepth failed(%d)\n", __func__, t->bitDepth);
    return RET_WRONG_STATE;
  }
  CamEngineAcqConfig_t a = {};
  a.sampleEdge = 2, a.hSyncPolarity = 1, a.vSyncPolarity = 2;
  a.acqBayerPattern = t->bayerPattern + 1;
  a.subSampling = 3, a.ccirSequence = 1, a.fieldSelection = 1;
  a.inputSelection = kTpgDepth[t->bitDepth].inputSelection;
  a.acqWindow = a.outFormWindow = a.isWindow = {0, 0, t->width, t->height};
  const RESULT rc = CamEngineSetupAcqConfig(c->hCamEngine, &a);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: CamEngineSetupAcqConfig failed(%d)\n", __func__, rc);
  return rc;
}

RESULT CamDeviceEngineConfigBufMgmt(CamDeviceCtx_t *c, uint32_t id) {
  if (!c) return RET_WRONG_HANDLE;
  if (id >= CAMDEV_BUF_CHAINS) return RET_OUT_OF_RANGE;
  const CamDeviceBufChainCtx_t *chain = c->bufCtrl.pBufChainCtx[id];
  if (!chain) {
    trace(0, CAM_DEV_ERROR, "%s: buffer chain index %d is not exist\n", __func__, id);
    return RET_FAILURE;
  }
  if (id == 4 || id == 5) {
    trace(0, CAM_DEV_ERROR, "%s: CamDeviceBufChainId outOfRange (%d)\n", __func__, id);
    return RET_OUT_OF_RANGE;
  }
  CamEngineBufMgmtConfig_t b = {};
  if (id <= 3) {
    b.path = id, b.active = c->bufCtrl.chainRunning[id], b.hBufMgmt = chain->bufMgmtHandle;
  } else {
    b.path = 5, b.dmaActive = c->bufCtrl.chainRunning[id], b.hDmaBufMgmt = chain->bufMgmtHandle;
  }
  const RESULT rc = CamEngineSetBufMgmtConfig(c->hCamEngine, &b);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: config CamEngine bufMgmt id %d failed(%d)!\n", __func__, id, rc);
  return rc;
}

}  // extern "C"
