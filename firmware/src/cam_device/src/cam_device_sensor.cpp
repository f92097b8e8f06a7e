// The sensor of a device: driver registration, open and close, streaming with the receiver,
// the mode description and its conversions (HDR kind, bayer pattern, AF mode, exposure count)
// as tables.
#include <type_traits>

#include "cam_device_internal.h"
#include "cam_device_word.h"

CREATE_TRACER(CAM_DEVICE_SENSOR_API_INFO, "CAM_DEVICE_SENSOR_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_DEVICE_SENSOR_API_ERROR, "CAM_DEVICE_SENSOR_API_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(CAM_DEVICE_SENSOR_INFO, "CAM_DEVICE_SENSOR_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_DEVICE_SENSOR_ERROR, "CAM_DEVICE_SENSOR_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(CAM_DEVICE_SENSOR_WARN, "CAM_DEVICE_SENSOR_WARN: ", TRACE_LEVEL_WARN, 1);

namespace {

using camdev::MapRow;

constexpr MapRow kBayer[] = {
    {ISI_BPAT_RGGB, 0},   {ISI_BPAT_GRBG, 1},   {ISI_BPAT_GBRG, 2},   {ISI_BPAT_BGGR, 3},   {ISI_BPAT_BGGIR, 4},
    {ISI_BPAT_GRIRG, 5},  {ISI_BPAT_RGGIR, 6},  {ISI_BPAT_GBIRG, 7},  {ISI_BPAT_GIRRG, 8},  {ISI_BPAT_IRGGB, 9},
    {ISI_BPAT_GIRBG, 10}, {ISI_BPAT_IRGGR, 11}, {ISI_BPAT_RGIRB, 12}, {ISI_BPAT_GRBIR, 13}, {ISI_BPAT_IRBRG, 14},
    {ISI_BPAT_BIRGR, 15}, {ISI_BPAT_BGIRR, 16}, {ISI_BPAT_GBRIR, 17}, {ISI_BPAT_IRRBG, 18}, {ISI_BPAT_RIRGB, 19},
    {ISI_BPAT_RCCC, 20},  {ISI_BPAT_RCCB, 21},  {ISI_BPAT_RYYCY, 22},
};
constexpr MapRow kAfMode[] = {{ISI_SENSOR_AF_MODE_CDAF, CAMDEV_SENSOR_AF_MODE_CDAF},
                              {ISI_SENSOR_AF_MODE_PDAF, CAMDEV_SENSOR_AF_MODE_PDAF}};
// Exposures by native mode and by stitching mode.
constexpr uint8_t kNativeExp[CAMDEV_SENSOR_NATIVE_MODE_MAX] = {2, 2, 3, 4, 4};
constexpr uint8_t kStitchExp[CAMDEV_STITCHING_MAX] = {3, 3, 3, 2, 2, 2, 2, 4};

bool notSupportedIsOk(RESULT rc) { return rc == RET_SUCCESS || rc == RET_NOT_SUPPORT; }

RESULT fillModeInfo(const IsiSensorMode_t &m, CamDeviceSensorModeInfo_t *info, const char *fn) {
  *info = {};
  info->index = m.index;
  info->size = {m.boundsWidth, m.boundsHeight, m.top, m.left, m.width, m.height};
  info->bitWidth = m.bitWidth;
  info->compress = {m.compress.enable, m.compress.xBit, m.compress.yBit};
  info->maxFps = m.fps / 1000;
  if (const RESULT rc = CamDeviceSensorIsiConvertHdrMode(&m, info); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s CamDeviceSensorIsiConvertHdrMode failed:%d\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = CamDeviceSensorIsiConvertByerPattern(m.bayerPattern, &info->bayerPattern); rc != RET_SUCCESS)
    return rc;
  uint32_t af = CAMDEV_SENSOR_AF_NOTSUPP;
  if (!camdev::lookUp(kAfMode, m.afMode, af)) trace(0, CAM_DEVICE_SENSOR_INFO, "%s: sensor not support auto focus\n", fn);
  info->afMode = static_cast<CamDeviceSensorAutoFocusMode_t>(af);
  return RET_SUCCESS;
}

RESULT isiOpen(CamDeviceSensorCtx_t *s, uint32_t mode) {
  const char *fn = "CamDeviceSensorIsiOpen";
  if (s->state == 3) return RET_WRONG_STATE;
  if (const RESULT rc = IsiCheckConnectionIss(s->hSensor); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiCheckConnectionIss failed:%d\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = IsiOpenIss(s->hSensor, mode); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiOpenIss failed:%d\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = IsiFocusCreateIss(s->hSensor); !notSupportedIsOk(rc)) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiFocusCreateIss failed:%d\n", fn, rc);
    return rc;
  }
  CamDeviceSensorModeInfo_t info;
  if (const RESULT rc = CamDeviceSensorIsiGetModeInfo(s, &info); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s CamDeviceSensorIsiGetModeInfo failed:%d\n", fn, rc);
    return rc;
  }
  s->sensorType = info.sensorType;
  s->stitchingMode = info.stitchingMode;
  s->nativeMode = info.nativeMode;
  s->bayerPattern = info.bayerPattern;
  s->afMode = info.afMode;
  s->expNum = CamDeviceSensorIsiGetExpNum(s);
  s->caps = {};
  if (const RESULT rc = IsiGetCapsIss(s->hSensor, &s->caps); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiGetCapsIss failed:%d\n", fn, rc);
    return rc;
  }
  uint32_t mask = 0;
  const RESULT rc = IsiQueryMetadataAttrIss(s->hSensor, &mask);
  if (!notSupportedIsOk(rc)) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiQuaryMetadataAttrIss failed:%d\n", fn, rc);
    return rc;
  }
  s->metadataEnabled = mask & 1u;
  return RET_SUCCESS;
}

RESULT isiClose(CamDeviceSensorCtx_t *s) {
  const char *fn = "CamDeviceSensorIsiClose";
  if (s->state == 3) return RET_WRONG_STATE;
  if (s->hSensor) {
    if (const RESULT rc = IsiFocusReleaseIss(s->hSensor); !notSupportedIsOk(rc)) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiFocusReleaseIss failed:%d\n", fn, rc);
      return rc;
    }
    if (const RESULT rc = IsiCloseIss(s->hSensor); rc != RET_SUCCESS) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiCloseIss failed:%d\n", fn, rc);
      return rc;
    }
  }
  if (s->inputType == 1 && s->hVinDrv) {
    if (const RESULT rc = VinDrvRelease(s->hVinDrv); rc != RET_SUCCESS) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, "VinDrvRelease failed, result %d.\n", rc);
      return rc;
    }
    s->hVinDrv = nullptr;
  }
  s->metadataEnabled = 0;
  return RET_SUCCESS;
}

void clearInput(CamDeviceCtx_t *c) {
  c->inputWidth = c->inputHeight = 0;
  c->inputHdrMode = 0, c->inputBitWidth = 0, c->inputFormat = 0;
  c->inputBayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
  c->inputAfMode = 0;
  c->inputState = 0;
}

}  // namespace

extern "C" {

RESULT CamDeviceSensorIsiConvertHdrMode(const IsiSensorMode_t *m, CamDeviceSensorModeInfo_t *info) {
  info->stitchingMode = CAMDEV_STITCHING_MAX;
  info->nativeMode = CAMDEV_SENSOR_NATIVE_MODE_MAX;
  // An HDR mode's sub-mode, below its count, into its field.
  auto hdr = [&](CamDeviceSensorType_t type, auto &field, uint32_t mode, uint32_t count, const char *text) {
    if (mode >= count) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, text, "CamDeviceSensorIsiConvertHdrMode", mode);
      return RET_NOT_SUPPORT;
    }
    info->sensorType = type;
    field = static_cast<std::remove_reference_t<decltype(field)>>(mode);
    return RET_SUCCESS;
  };
  // The sensor's words, read as their numbers: any 32 bits may come.
  const uint32_t hdrMode = camdev_word(m->hdrMode);
  switch (hdrMode) {
    case ISI_SENSOR_MODE_LINEAR:
      info->sensorType = CAMDEV_SENSOR_TYPE_LINEAR;
      return RET_SUCCESS;
    case ISI_SENSOR_MODE_HDR_STITCH:
      return hdr(CAMDEV_SENSOR_TYPE_STITCHING_HDR, info->stitchingMode, camdev_word(m->stitchingMode),
                 CAMDEV_STITCHING_MAX, "%s: unsupport input sensor stitching mode %d\n");
    case ISI_SENSOR_MODE_HDR_NATIVE:
      return hdr(CAMDEV_SENSOR_TYPE_NATIVE_HDR, info->nativeMode, camdev_word(m->nativeMode),
                 CAMDEV_SENSOR_NATIVE_MODE_MAX, "%s: unsupport input sensor native mode %d\n");
  }
  trace(0, CAM_DEVICE_SENSOR_ERROR, "%s unsupport sensor type :%d\n", __func__, hdrMode);
  return RET_NOT_SUPPORT;
}

RESULT CamDeviceSensorIsiConvertByerPattern(IsiBayerPattern_t pattern, CamDeviceRawPattern_t *pOut) {
  uint32_t v = 0;
  if (!camdev::lookUp(kBayer, pattern, v)) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s: unsupport input sensor rgbir pattern %d\n", __func__, pattern);
    return RET_NOT_SUPPORT;
  }
  *pOut = static_cast<CamDeviceRawPattern_t>(v);
  return RET_SUCCESS;
}

uint8_t CamDeviceSensorIsiGetExpNum(const CamDeviceSensorCtx_t *s) {
  if (s->sensorType == CAMDEV_SENSOR_TYPE_NATIVE_HDR && s->nativeMode < CAMDEV_SENSOR_NATIVE_MODE_MAX)
    return kNativeExp[s->nativeMode];
  if (s->sensorType == CAMDEV_SENSOR_TYPE_STITCHING_HDR && s->stitchingMode < CAMDEV_STITCHING_MAX)
    return kStitchExp[s->stitchingMode];
  return 1;
}

RESULT CamDeviceSensorInit(CamDeviceSensorCtx_t *s, const char *name) {
  if (!s) return RET_WRONG_HANDLE;
  if (name && !memchr(name, 0, 20)) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s sensor name is too long\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  s->state = 1;
  s->hVinDrv = nullptr;
  camdev::copyName(s->pSensorName, name);
  s->inputType = 0;
  s->metadataEnabled = 0;
  return RET_SUCCESS;
}

RESULT CamDeviceSensorDeInit(CamDeviceSensorCtx_t *s) {
  if (!s) return RET_WRONG_HANDLE;
  if (s->state == 3) (void)CamDeviceSensorIsiSetStreamEnable(s, 0);
  if (isiClose(s) != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s CamDeviceSensorIsiClose pSensorContext failed\n", __func__);
    return RET_FAILURE;
  }
  // A driver still registered goes with the device, so its context and table are freed.
  if (s->hSensor && IsiSensorDrvHandleUnRegisterIss(s->hSensor) == RET_SUCCESS) s->hSensor = nullptr;
  s->state = 0;
  s->hVinDrv = nullptr;
  s->inputType = 0;
  return RET_SUCCESS;
}

RESULT CamDeviceSensorCheckValid(const CamDeviceSensorCtx_t *s) { return (!s || s->state < 2) ? RET_WRONG_STATE : RET_SUCCESS; }

RESULT CamDeviceSensorIsiSetStreamEnable(CamDeviceSensorCtx_t *s, uint32_t enable) {
  const bool ownsVin = s->inputType == 1;
  if (enable == 1) {
    if (ownsVin) {
      if (const RESULT rc = VinDrvStart(s->hVinDrv); rc != RET_SUCCESS) {
        trace(0, CAM_DEVICE_SENSOR_ERROR, "%s VinDrvStart failed:%d\n", __func__, rc);
        return rc;
      }
    }
    if (const RESULT rc = IsiSetStreamingIss(s->hSensor, 1); rc != RET_SUCCESS) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiSetStreamingIss failed:%d\n", __func__, rc);
      return rc;
    }
    s->state = 3;
    return RET_SUCCESS;
  }
  if (const RESULT rc = IsiSetStreamingIss(s->hSensor, 0); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiSetStreamingIss failed:%d\n", __func__, rc);
    return rc;
  }
  if (ownsVin) {
    if (const RESULT rc = VinDrvStop(s->hVinDrv); rc != RET_SUCCESS) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, "%s VinDrvStop failed:%d\n", __func__, rc);
      return rc;
    }
  }
  s->state = 2;
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiGetModeInfo(CamDeviceSensorCtx_t *s, CamDeviceSensorModeInfo_t *info) {
  IsiSensorMode_t m = {};
  if (const RESULT rc = IsiGetModeIss(s->hSensor, &m); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiGetModeIss failed:%d\n", __func__, rc);
    return rc;
  }
  return fillModeInfo(m, info, __func__);
}

RESULT CamDeviceSensorIsiGetMetadataAttrMask(CamDeviceSensorCtx_t *s, uint32_t *pMask) {
  uint32_t mask = 0;
  const RESULT rc = IsiQueryMetadataAttrIss(s->hSensor, &mask);
  if (rc == RET_NOT_SUPPORT) trace(0, CAM_DEVICE_SENSOR_WARN, "%s IsiQuaryMetadataAttrIss not support:%d\n", __func__, rc);
  else if (rc != RET_SUCCESS) trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiQuaryMetadataAttrIss failed:%d\n", __func__, rc);
  else *pMask = mask;
  return rc;
}

RESULT KvoCamDeviceSensorDrvHandleRegister(CamDeviceHandle_t h, IsiCamDrvConfig_t *k) {
  camdev::Scope sc(CAM_DEVICE_SENSOR_API_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c || !k) return RET_NULL_POINTER;
  CamDeviceSensorCtx_t &s = c->sensor;
  RESULT rc = RET_SUCCESS;
  if (s.state == 3) rc = RET_WRONG_STATE;
  else if (k->pIsiGetSensorIss == 0) rc = RET_NULL_POINTER;
  else {
    k->instanceId = c->instanceId;
    if ((rc = IsiSensorDrvHandleRegisterIss(k, &s.hSensor)) != RET_SUCCESS)
      trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiSensorDrvHandleRegisterIss failed:%d\n", __func__, rc);
    else s.state = 2;
  }
  if (rc != RET_SUCCESS) trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorDrvHandleRegister failed:%d\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceSensorDrvHandleUnRegister(CamDeviceHandle_t h) {
  camdev::Scope sc(CAM_DEVICE_SENSOR_API_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_NULL_POINTER;
  CamDeviceSensorCtx_t &s = c->sensor;
  RESULT rc = RET_SUCCESS;
  if (s.state == 3) rc = RET_WRONG_STATE;
  else if (!s.hSensor) rc = RET_NULL_POINTER;
  else if ((rc = IsiSensorDrvHandleUnRegisterIss(s.hSensor)) != RET_SUCCESS)
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiSensorDrvHandleUnRegisterIss failed:%d\n", __func__, rc);
  else s.state = 1, s.hSensor = nullptr;
  if (rc != RET_SUCCESS)
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorDrvHandleUnRegister failed:%d\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceSensorOpen(CamDeviceHandle_t h, uint32_t mode) {
  camdev::Scope sc(CAM_DEVICE_SENSOR_API_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (c->inputType != CAMDEV_INPUT_TYPE_SENSOR) return RET_NOT_SUPPORT;
  if (const RESULT rc = CamDeviceSensorCheckValid(&c->sensor); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorCheckValid failed:%d\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = isiOpen(&c->sensor, mode); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorIsiOpen failed:%d\n", __func__, rc);
    return rc;
  }
  const CamDeviceSensorCtx_t &s = c->sensor;
  c->inputWidth = s.caps.width;
  c->inputHeight = s.caps.height;
  c->inputBayerPattern = s.bayerPattern;
  c->inputBitWidth = s.caps.bitWidth;
  c->inputHdrMode = s.sensorType;
  c->inputAfMode = s.afMode;
  c->inputState = 1;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSensorClose(CamDeviceHandle_t h) {
  camdev::Scope sc(CAM_DEVICE_SENSOR_API_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (c->inputType != CAMDEV_INPUT_TYPE_SENSOR) return RET_NOT_SUPPORT;
  if (const RESULT rc = CamDeviceSensorCheckValid(&c->sensor); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorCheckValid failed:%d\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = isiClose(&c->sensor); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorIsiClose failed:%d\n", __func__, rc);
    return rc;
  }
  clearInput(c);
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSensorSetStreaming(CamDeviceHandle_t h, uint32_t on) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (c->inputState == 0) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s sensor is not open !!\n", __func__);
    return RET_WRONG_STATE;
  }
  const RESULT rc = CamDeviceSensorIsiSetStreamEnable(&c->sensor, on == 1 ? 1 : 0);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s set stream on/off failed:%d\n", __func__, rc);
    return rc;
  }
  c->inputState = on == 1 ? 3 : 2;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSensorQuery(CamDeviceHandle_t h, CamDeviceSensorQuery_t *q) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (!q) return RET_NULL_POINTER;
  if (const RESULT rc = CamDeviceSensorCheckValid(&c->sensor); rc != RET_SUCCESS) return rc;
  const char *fn = "CamDeviceSensorIsiGetQuery";
  uint32_t n = 0;
  for (; n < 12; n++) {
    IsiSensorEnumMode_t e = {};
    e.index = n;
    const RESULT rc = IsiEnumModeIss(c->sensor.hSensor, &e);
    if (rc == RET_OUT_OF_RANGE) break;
    if (rc != RET_SUCCESS) {
      trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiEnumModeIss failed:%d\n", fn, rc);
      return rc;
    }
    if (const RESULT f = fillModeInfo(e.mode, &q->sensorModeInfo[n], fn); f != RET_SUCCESS) return f;
  }
  q->number = n;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSensorGetModeInfo(CamDeviceHandle_t h, CamDeviceSensorModeInfo_t *info) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (!info) return RET_NULL_POINTER;
  if (const RESULT rc = CamDeviceSensorCheckValid(&c->sensor); rc != RET_SUCCESS) return rc;
  return CamDeviceSensorIsiGetModeInfo(&c->sensor, info);
}

}  // extern "C"
