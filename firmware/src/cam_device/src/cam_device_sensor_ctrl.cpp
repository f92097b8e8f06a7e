// Sensor controls: one template over rows {operation, step, failure texts, argument order,
// auto-focus need}, each public operation a one-line entry point; the steps convert units
// (microseconds and seconds, frames per second and thousandths) and exchange only the first
// expNum entries of the gain and time arrays with the sensor interface.
#include <math.h>

#include "cam_device_internal.h"
#include "cam_device_word.h"

USE_TRACER(CAM_DEVICE_SENSOR_API_ERROR);
USE_TRACER(CAM_DEVICE_SENSOR_ERROR);
USE_TRACER(CAM_DEVICE_SENSOR_WARN);
CREATE_TRACER(CAM_DEVICE_SENSOR_API_WARN, "CAM_DEVICE_SENSOR_API_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_DEVICE_SENSOR_DEBUG, "CAM_DEVICE_SENSOR_DEBUG: ", TRACE_LEVEL_INFO, 0);

namespace {

constexpr float32_t kUsPerSecond = 1000000.0f;
constexpr float32_t kFpsScale = 1000.0f;
constexpr uint32_t kExposures = 4;

uint32_t exposures(const CamDeviceSensorCtx_t *s) { return s->expNum < kExposures ? s->expNum : kExposures; }

// A sensor-interface call whose failure is traced on the step's error record.
RESULT isi(RESULT rc, const char *fn, const char *text) {
  if (rc != RET_SUCCESS) trace(0, CAM_DEVICE_SENSOR_ERROR, text, fn, rc);
  return rc;
}

// Ranges of the sensor information: the AE base information's entry for each range index,
// by exposure count of an HDR sensor (linear: entry 4 only).
constexpr int kNoRange = -1;
struct RangeRow {
  uint8_t expNum;
  int8_t source[kExposures];
};
constexpr RangeRow kLinearRanges = {1, {4, kNoRange, kNoRange, kNoRange}};
constexpr RangeRow kHdrRanges[] = {
    {2, {0, 1, kNoRange, kNoRange}},
    {3, {0, 1, 2, kNoRange}},
    {4, {0, 1, 2, 2}},
};

}  // namespace

extern "C" {

// ---- Steps onto the sensor interface ----

RESULT CamDeviceSensorIsiGetInfo(CamDeviceSensorCtx_t *s, CamDeviceSensorInfo_t *p) {
  const char *fn = __func__;
  *p = {};
  memcpy(p->sensorName, s->pSensorName, sizeof p->sensorName);
  if (const RESULT rc = isi(IsiGetRevisionIss(s->hSensor, &p->sensorRevId), fn, "%s IsiGetRevisionIss failed:%d\n"))
    return rc;
  IsiSensorTpg_t tpg = {};
  if (const RESULT rc = isi(IsiGetTpgIss(s->hSensor, &tpg), fn, "%s IsiGetTpgIss failed:%d\n")) return rc;
  p->testPattern = {tpg.enable, tpg.pattern};
  p->bayerPattern = s->bayerPattern;
  IsiSensorAeBaseInfo_t ae = {};
  if (const RESULT rc = isi(IsiGetAeBaseInfoIss(s->hSensor, &ae), fn, "%s IsiGetAeBaseInfoIss failed:%d\n")) return rc;
  const RangeRow *row = nullptr;
  if (s->sensorType == 0) {
    row = &kLinearRanges;
  } else {
    for (const RangeRow &r : kHdrRanges)
      if (r.expNum == s->expNum) row = &r;
    if (!row) trace(0, CAM_DEVICE_SENSOR_ERROR, "%s pSensorContext->expNum not support\n", fn);
  }
  if (row) {
    for (uint32_t i = 0; i < kExposures; i++) {
      if (row->source[i] == kNoRange) continue;
      const unsigned k = static_cast<unsigned>(row->source[i]);
      p->aGainRange[i] = {ae.aGainRange[k].max, ae.aGainRange[k].min, ae.aGainRange[k].step};
      p->dGainRange[i] = {ae.dGainRange[k].max, ae.dGainRange[k].min, ae.dGainRange[k].step};
      p->intTimeRange[i] = {ae.intTimeRange[k].max, ae.intTimeRange[k].min, ae.intTimeIncrement};
    }
  }
  for (CamDeviceSensorRange_t &r : p->intTimeRange) r.max *= kUsPerSecond, r.min *= kUsPerSecond, r.step *= kUsPerSecond;
  uint32_t mask = 0;
  const RESULT rc = IsiQueryMetadataAttrIss(s->hSensor, &mask);
  if (rc == RET_SUCCESS) p->metaSupp.mainAttr = mask;
  else if (rc == RET_NOT_SUPPORT) p->metaSupp.mainAttr = 0;
  else return isi(rc, fn, "%s IsiQuaryMetadataAttrIss failed:%d\n");
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetTestPattern(CamDeviceSensorCtx_t *s, const CamDeviceSensorTestPattern_t *p) {
  return isi(IsiSetTpgIss(s->hSensor, IsiSensorTpg_t{p->enable, p->pattern}), __func__, "%s IsiSetTpgIss failed:%d\n");
}

RESULT CamDeviceSensorIsiReadRegister(CamDeviceSensorCtx_t *s, CamDeviceSensorRegister_t *p) {
  return isi(IsiReadRegIss(s->hSensor, p->addr, &p->value), __func__, "%s IsiReadRegIss failed:%d\n");
}

RESULT CamDeviceSensorIsiWriteRegister(CamDeviceSensorCtx_t *s, const CamDeviceSensorRegister_t *p) {
  return isi(IsiWriteRegIss(s->hSensor, p->addr, p->value), __func__, "%s IsiWriteRegIss failed:%d\n");
}

RESULT CamDeviceSensorIsiSetFrameRate(CamDeviceSensorCtx_t *s, const float32_t *p) {
  // Truncated thousandths; a rate that is not a number or below zero becomes 0, one beyond
  // the word its largest value.
  const float32_t scaled = *p * kFpsScale;
  uint32_t fps = 0;
  if (scaled >= 4294967295.0f) fps = 0xffffffffu;
  else if (scaled > 0.0f) fps = static_cast<uint32_t>(scaled);
  return isi(IsiSetFpsIss(s->hSensor, fps), __func__, "%s IsiSetFpsIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetFrameRate(CamDeviceSensorCtx_t *s, float32_t *p) {
  uint32_t fps = 0;
  if (const RESULT rc = isi(IsiGetFpsIss(s->hSensor, &fps), __func__, "%s IsiGetFpsIss failed:%d\n")) return rc;
  *p = static_cast<float32_t>(fps / 1000.0);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiGetStatus(CamDeviceSensorCtx_t *s, CamDeviceSensorStatus_t *p) {
  const char *fn = __func__;
  p->isConnected = IsiCheckConnectionIss(s->hSensor) == RET_SUCCESS ? BOOL_TRUE : BOOL_FALSE;
  IsiSensorMode_t m = {};
  if (const RESULT rc = isi(IsiGetModeIss(s->hSensor, &m), fn, "%s IsiGetModeIss failed:%d\n")) return rc;
  p->currRes = {m.width, m.height};
  float32_t a[kExposures] = {1.0f, 1.0f, 1.0f, 1.0f}, d[kExposures] = {1.0f, 1.0f, 1.0f, 1.0f}, t[kExposures] = {};
  if (const RESULT rc = isi(IsiGetAGainIss(s->hSensor, a), fn, "%s IsiGetAGainIss failed:%d\n")) return rc;
  if (const RESULT rc = isi(IsiGetDGainIss(s->hSensor, d), fn, "%s IsiGetDGainIss failed:%d\n")) return rc;
  if (const RESULT rc = isi(IsiGetIntTimeIss(s->hSensor, t), fn, "%s IsiGetIntTimeIss failed:%d\n")) return rc;
  for (uint32_t i = 0; i < exposures(s); i++) {
    p->currGain.aGain[i] = a[i], p->currGain.dGain[i] = d[i];
    p->currIntTime[i] = t[i] * kUsPerSecond;
    trace(0, CAM_DEVICE_SENSOR_DEBUG, "%s exposure %d: again %f dgain %f time %f us\n", fn, i, a[i], d[i],
          p->currIntTime[i]);
  }
  if (const RESULT rc = CamDeviceSensorIsiGetFrameRate(s, &p->currFps); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s CamDeviceSensorIsiGetFrameRate failed:%d\n", fn, rc);
    return rc;
  }
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetGain(CamDeviceSensorCtx_t *s, const CamDeviceSensorGain_t *p) {
  const char *fn = __func__;
  float32_t a[kExposures] = {1.0f, 1.0f, 1.0f, 1.0f}, d[kExposures] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (uint32_t i = 0; i < exposures(s); i++) a[i] = p->aGain[i], d[i] = p->dGain[i];
  if (const RESULT rc = isi(IsiSetAGainIss(s->hSensor, a), fn, "%s IsiSetAgainDgainIss failed:%d\n")) return rc;
  return isi(IsiSetDGainIss(s->hSensor, d), fn, "%s IsiSetDGainIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetGain(CamDeviceSensorCtx_t *s, CamDeviceSensorGain_t *p) {
  const char *fn = __func__;
  float32_t a[kExposures] = {1.0f, 1.0f, 1.0f, 1.0f}, d[kExposures] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (const RESULT rc = isi(IsiGetAGainIss(s->hSensor, a), fn, "%s IsiGetAGainIss failed:%d\n")) return rc;
  if (const RESULT rc = isi(IsiGetDGainIss(s->hSensor, d), fn, "%s IsiGetDGainIss failed:%d\n")) return rc;
  for (uint32_t i = 0; i < exposures(s); i++) p->aGain[i] = a[i], p->dGain[i] = d[i];
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetExpControl(CamDeviceSensorCtx_t *s, const CamDeviceSensorExposureControl_t *p) {
  float32_t t[kExposures] = {};
  for (uint32_t i = 0; i < exposures(s); i++) t[i] = p->integrationTime[i] / kUsPerSecond;
  return isi(IsiSetIntTimeIss(s->hSensor, t), __func__, "%s IsiSetIntTimeIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetExpControl(CamDeviceSensorCtx_t *s, CamDeviceSensorExposureControl_t *p) {
  float32_t t[kExposures] = {};
  if (const RESULT rc = isi(IsiGetIntTimeIss(s->hSensor, t), __func__, "%s IsiGetIntTimeIss failed:%d\n")) return rc;
  for (uint32_t i = 0; i < exposures(s); i++) p->integrationTime[i] = t[i] * kUsPerSecond;
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetFocusPos(CamDeviceSensorCtx_t *s, const CamDeviceSensorFocusPos_t *p) {
  const char *fn = __func__;
  const uint32_t mode = camdev_word(p->posMode);
  if (!camdev_names<CamDeviceSensorFocusPosMode_t>(mode)) return RET_WRONG_CONFIG;
  IsiFocusCalibAttr_t k = {};
  if (const RESULT rc = isi(IsiFocusGetCalibrateIss(s->hSensor, &k), fn, "%s IsiFocusGetCalibrateIss failed:%d\n"))
    return rc;
  const uint32_t lo = static_cast<uint32_t>(k.minPos), hi = static_cast<uint32_t>(k.maxPos);
  if (p->position > hi || p->position < lo) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s, focus position is outof range %d [%d,%d]\n", fn, p->position, lo, hi);
    return RET_OUT_OF_RANGE;
  }
  const IsiFocusPos_t pos = {mode, static_cast<int32_t>(p->position)};
  return isi(IsiFocusSetIss(s->hSensor, &pos), fn, "%s IsiFocusSetIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetFocusPos(CamDeviceSensorCtx_t *s, CamDeviceSensorFocusPos_t *p) {
  const char *fn = __func__;
  IsiFocusPos_t pos = {};
  if (const RESULT rc = isi(IsiFocusGetIss(s->hSensor, &pos), fn, "%s IsiFocusGetIss failed:%d\n")) return rc;
  if (pos.posType > 1) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s: IsiFocusPosMode outOfRange (%d)\n", fn, pos.posType);
    return RET_OUT_OF_RANGE;
  }
  p->posMode = pos.posType == 1 ? CAMDEV_SENSOR_FOCUS_POS_RELATIVE : CAMDEV_SENSOR_FOCUS_POS_ABSOLUTE;
  p->position = static_cast<uint32_t>(pos.pos);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiGetFocusCalibData(CamDeviceSensorCtx_t *s, CamDeviceSensorFocusCalib_t *p) {
  if (!p) return RET_NULL_POINTER;
  IsiFocusCalibAttr_t k = {};
  if (const RESULT rc = isi(IsiFocusGetCalibrateIss(s->hSensor, &k), __func__, "%s IsiFocusGetCalibrateIss failed:%d\n"))
    return rc;
  p->maxPos = static_cast<uint32_t>(k.maxPos);
  p->minPos = static_cast<uint32_t>(k.minPos);
  p->param = static_cast<uint32_t>(k.minStep);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiGetOtpInfo(CamDeviceSensorCtx_t *s, CamDeviceSensorOtpInfo_t *p) {
  const char *fn = __func__;
  IsiSensorOtpData_t otp = {};
  const RESULT rc = IsiGetOtpDataIss(s->hSensor, &otp);
  if (rc == RET_NOT_SUPPORT) {
    trace(0, CAM_DEVICE_SENSOR_WARN, "%s IsiGetOtpDataIss not support:%d\n", fn, rc);
    return rc;
  }
  if (rc != RET_SUCCESS) return isi(rc, fn, "%s IsiGetOtpDataIss failed:%d\n");
  // The first 58 bytes of the driver's record, field by field; the byte at 37 stays the
  // caller's.
  const auto *b = reinterpret_cast<const uint8_t *>(&otp);
  memcpy(&p->value0, b + 0, 2);
  memcpy(p->values1, b + 2, sizeof p->values1);
  memcpy(p->bytes2, b + 26, sizeof p->bytes2);
  memcpy(&p->value3, b + 38, 2);
  memcpy(&p->value4, b + 40, 2);
  memcpy(&p->value5, b + 42, 2);
  memcpy(p->bytes6, b + 44, sizeof p->bytes6);
  memcpy(&p->value7, b + 56, 2);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetMetadataAttr(CamDeviceSensorCtx_t *s, const uint32_t *attr) {
  const char *fn = __func__;
  const RESULT rc = IsiSetMetadataAttrEnableIss(s->hSensor, *attr);
  if (rc == RET_SUCCESS) s->metadataEnabled = 1;
  else if (rc == RET_NOT_SUPPORT) trace(0, CAM_DEVICE_SENSOR_WARN, "%s IsiSetMetadataAttrEnableIss not support:%d\n", fn, rc);
  else trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiSetMetadataAttrEnableIss failed:%d\n", fn, rc);
  return rc;
}

RESULT CamDeviceSensorIsiGetMetadataAttr(CamDeviceSensorCtx_t *s, uint32_t *p) {
  return isi(IsiGetMetadataAttrEnableIss(s->hSensor, p), __func__, "%s IsiGetMetadataAttrEnableIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetMetadataWindow(CamDeviceSensorCtx_t *s, CamDeviceSensorMetadataWin_t *p) {
  const char *fn = __func__;
  if (!s->metadataEnabled) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s: sensor metadata is not enable!\n", fn);
    return RET_WRONG_STATE;
  }
  IsiMetadataWinInfo_t w = {};
  const RESULT rc = IsiGetMetadataWindowIss(s->hSensor, &w);
  if (rc != RET_SUCCESS || w.winNum == 0) {
    trace(0, CAM_DEVICE_SENSOR_ERROR, "%s IsiGetMetadataWindowIss failed:%d\n", fn, rc);
    return rc;
  }
  const uint32_t n = w.winNum < 3 ? w.winNum : 3;
  p->winNum = w.winNum;
  for (uint32_t i = 0; i < n; i++) memcpy(p->window[i], w.win[i], sizeof p->window[i]);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetBls(CamDeviceSensorCtx_t *s, const CamDeviceSensorBls_t *p) {
  IsiSensorBlc_t b = {};
  memcpy(b.level, p->bls, sizeof b.level);
  return isi(IsiSetBlcIss(s->hSensor, &b), __func__, "%s IsiSetBlcIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetBls(CamDeviceSensorCtx_t *s, CamDeviceSensorBls_t *p) {
  IsiSensorBlc_t b = {{1, 1, 1, 1}};
  if (const RESULT rc = isi(IsiGetBlcIss(s->hSensor, &b), __func__, "%s IsiGetBlcIss failed:%d\n")) return rc;
  memcpy(p->bls, b.level, sizeof p->bls);
  return RET_SUCCESS;
}

RESULT CamDeviceSensorIsiSetWb(CamDeviceSensorCtx_t *s, const CamDeviceSensorWb_t *p) {
  const IsiSensorWb_t w = {p->gain[0], p->gain[1], p->gain[2], p->gain[3]};
  return isi(IsiSetWBIss(s->hSensor, &w), __func__, "%s IsiSetWBIss failed:%d\n");
}

RESULT CamDeviceSensorIsiGetWb(CamDeviceSensorCtx_t *s, CamDeviceSensorWb_t *p) {
  IsiSensorWb_t w = {1.0f, 1.0f, 1.0f, 1.0f};
  if (const RESULT rc = isi(IsiGetWBIss(s->hSensor, &w), __func__, "%s IsiGetWBIss failed:%d\n")) return rc;
  p->gain[0] = w.rGain, p->gain[1] = w.grGain, p->gain[2] = w.gbGain, p->gain[3] = w.bGain;
  return RET_SUCCESS;
}

}  // extern "C"

namespace {

// One control: its public name, its step, its failure texts and its checks.
template <class A>
struct Control {
  const char *name;
  RESULT (*step)(CamDeviceSensorCtx_t *, A *);
  const char *failure;
  const char *notSupport;  // non-null: result 2 is a warning with this text
  bool argAfterValid;      // the argument is checked after the registration
  bool needsAf;            // the sensor's mode must support auto focus
};

template <class A>
RESULT run(CamDeviceHandle_t h, A *arg, const Control<A> &row) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, " %s: NUll pointer of cam device handle\n", row.name);
    return RET_WRONG_HANDLE;
  }
  if (!row.argAfterValid && !arg) return RET_NULL_POINTER;
  if (const RESULT rc = CamDeviceSensorCheckValid(&c->sensor); rc != RET_SUCCESS) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s CamDeviceSensorCheckValid failed:%d\n", row.name, rc);
    return rc;
  }
  if (row.argAfterValid && !arg) return RET_NULL_POINTER;
  if (row.needsAf && c->inputAfMode == 0) {
    trace(0, CAM_DEVICE_SENSOR_API_ERROR, "%s sensor not support af mode\n", row.name);
    return RET_NOT_SUPPORT;
  }
  const RESULT rc = row.step(&c->sensor, arg);
  if (rc == RET_NOT_SUPPORT && row.notSupport) trace(0, CAM_DEVICE_SENSOR_API_WARN, row.notSupport, row.name, rc);
  else if (rc != RET_SUCCESS) trace(0, CAM_DEVICE_SENSOR_API_ERROR, row.failure, row.name, rc);
  return rc;
}

#define CAMDEV_CONTROL(T, op, step, text, ...) \
  constexpr Control<T> op = {"KvoCamDevice" #op, step, text, __VA_ARGS__}

CAMDEV_CONTROL(CamDeviceSensorInfo_t, SensorGetInfo, CamDeviceSensorIsiGetInfo,
               "%s CamDeviceSensorIsiGetInfo failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(const CamDeviceSensorTestPattern_t, SensorSetTestPattern, CamDeviceSensorIsiSetTestPattern,
               "%s CamDeviceSensorIsiSetTestPattern failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(const CamDeviceSensorRegister_t, SensorSetRegister, CamDeviceSensorIsiWriteRegister,
               "%s CamDeviceSensorIsiWriteRegister failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(CamDeviceSensorRegister_t, SensorGetRegister, CamDeviceSensorIsiReadRegister,
               "%s CamDeviceSensorIsiReadRegister failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(const float32_t, SensorSetFrameRate, CamDeviceSensorIsiSetFrameRate,
               "%s CamDeviceSensorIsiSetFrameRate failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(float32_t, SensorGetFrameRate, CamDeviceSensorIsiGetFrameRate,
               "%s CamDeviceSensorIsiGetFrameRate failed:%d\n", nullptr, true, false);
CAMDEV_CONTROL(CamDeviceSensorStatus_t, SensorGetStatus, CamDeviceSensorIsiGetStatus,
               "%s CamDeviceSensorIsiGetStatus failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(const CamDeviceSensorGain_t, SensorSetGain, CamDeviceSensorIsiSetGain,
               "%s CamDeviceSensorIsiSetGain failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(CamDeviceSensorGain_t, SensorGetGain, CamDeviceSensorIsiGetGain,
               "%s CamDeviceSensorIsiGetGain failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(const CamDeviceSensorExposureControl_t, SensorSetExposureControl, CamDeviceSensorIsiSetExpControl,
               "%s CamDeviceSensorIsiSetExpControl failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(CamDeviceSensorExposureControl_t, SensorGetExposureControl, CamDeviceSensorIsiGetExpControl,
               "%s CamDeviceSensorIsiGetExpControl failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(const CamDeviceSensorFocusPos_t, SensorSetFocusPositon, CamDeviceSensorIsiSetFocusPos,
               "%s CamDeviceSensorIsiSetFocusPos:%d\n", nullptr, false, true);
CAMDEV_CONTROL(CamDeviceSensorFocusPos_t, SensorGetFocusPositon, CamDeviceSensorIsiGetFocusPos,
               "%s CamDeviceSensorIsiGetFocusPos:%d\n", nullptr, false, true);
CAMDEV_CONTROL(CamDeviceSensorFocusCalib_t, SensorGetFocusCalib, CamDeviceSensorIsiGetFocusCalibData,
               "%s CamDeviceSensorIsiGetFocusCalibData:%d\n", nullptr, false, true);
CAMDEV_CONTROL(CamDeviceSensorOtpInfo_t, SensorGetOtpInfo, CamDeviceSensorIsiGetOtpInfo,
               "%s CamDeviceSensorIsiGetOtpInfo failed:%d\n", "%s CamDeviceSensorIsiGetOtpInfo not support:%d\n", false,
               false);
CAMDEV_CONTROL(const uint32_t, SensorSetMetadataAttr, CamDeviceSensorIsiSetMetadataAttr,
               "%s CamDeviceSensorIsiSetMetadataAttr failed:%d\n",
               "%s CamDeviceSensorIsiSetMetadataAttr not support:%d\n", false, false);
CAMDEV_CONTROL(uint32_t, SensorGetMetadataAttr, CamDeviceSensorIsiGetMetadataAttr,
               "%s CamDeviceSensorIsiGetMetadataAttr failed:%d\n", nullptr, true, false);
CAMDEV_CONTROL(CamDeviceSensorMetadataWin_t, SensorGetMetadataWin, CamDeviceSensorIsiGetMetadataWindow,
               "%s CamDeviceSensorIsiGetMetadataWindow failed:%d\n", nullptr, true, false);
CAMDEV_CONTROL(const CamDeviceSensorBls_t, SensorSetBls, CamDeviceSensorIsiSetBls,
               "%s CamDeviceSensorIsiSetBls failed:%d\n", nullptr, false, false);
CAMDEV_CONTROL(CamDeviceSensorBls_t, SensorGetBls, CamDeviceSensorIsiGetBls, "%s CamDeviceSensorIsiGetBls failed:%d\n",
               nullptr, false, false);
CAMDEV_CONTROL(const CamDeviceSensorWb_t, SensorSetWb, CamDeviceSensorIsiSetWb, "%s CamDeviceSensorIsiSetWb failed:%d\n",
               nullptr, false, false);
CAMDEV_CONTROL(CamDeviceSensorWb_t, SensorGetWb, CamDeviceSensorIsiGetWb, "%s CamDeviceSensorIsiGetWb failed:%d\n",
               nullptr, false, false);

#undef CAMDEV_CONTROL

}  // namespace

extern "C" {

// clang-format off
RESULT KvoCamDeviceSensorGetInfo(CamDeviceHandle_t h, CamDeviceSensorInfo_t *p) { return run(h, p, SensorGetInfo); }
RESULT KvoCamDeviceSensorSetTestPattern(CamDeviceHandle_t h, const CamDeviceSensorTestPattern_t *p) { return run(h, p, SensorSetTestPattern); }
RESULT KvoCamDeviceSensorSetRegister(CamDeviceHandle_t h, const CamDeviceSensorRegister_t *p) { return run(h, p, SensorSetRegister); }
RESULT KvoCamDeviceSensorGetRegister(CamDeviceHandle_t h, CamDeviceSensorRegister_t *p) { return run(h, p, SensorGetRegister); }
RESULT KvoCamDeviceSensorSetFrameRate(CamDeviceHandle_t h, const float32_t *p) { return run(h, p, SensorSetFrameRate); }
RESULT KvoCamDeviceSensorGetFrameRate(CamDeviceHandle_t h, float32_t *p) { return run(h, p, SensorGetFrameRate); }
RESULT KvoCamDeviceSensorGetStatus(CamDeviceHandle_t h, CamDeviceSensorStatus_t *p) { return run(h, p, SensorGetStatus); }
RESULT KvoCamDeviceSensorSetGain(CamDeviceHandle_t h, const CamDeviceSensorGain_t *p) { return run(h, p, SensorSetGain); }
RESULT KvoCamDeviceSensorGetGain(CamDeviceHandle_t h, CamDeviceSensorGain_t *p) { return run(h, p, SensorGetGain); }
RESULT KvoCamDeviceSensorSetExposureControl(CamDeviceHandle_t h, const CamDeviceSensorExposureControl_t *p) { return run(h, p, SensorSetExposureControl); }
RESULT KvoCamDeviceSensorGetExposureControl(CamDeviceHandle_t h, CamDeviceSensorExposureControl_t *p) { return run(h, p, SensorGetExposureControl); }
RESULT KvoCamDeviceSensorSetFocusPositon(CamDeviceHandle_t h, const CamDeviceSensorFocusPos_t *p) { return run(h, p, SensorSetFocusPositon); }
RESULT KvoCamDeviceSensorGetOtpInfo(CamDeviceHandle_t h, CamDeviceSensorOtpInfo_t *p) { return run(h, p, SensorGetOtpInfo); }
RESULT KvoCamDeviceSensorSetMetadataAttr(CamDeviceHandle_t h, uint32_t attr) { const uint32_t a = attr; return run(h, &a, SensorSetMetadataAttr); }
RESULT KvoCamDeviceSensorGetMetadataAttr(CamDeviceHandle_t h, uint32_t *p) { return run(h, p, SensorGetMetadataAttr); }
RESULT KvoCamDeviceSensorGetMetadataWin(CamDeviceHandle_t h, CamDeviceSensorMetadataWin_t *p) { return run(h, p, SensorGetMetadataWin); }
RESULT KvoCamDeviceSensorSetBls(CamDeviceHandle_t h, const CamDeviceSensorBls_t *p) { return run(h, p, SensorSetBls); }
RESULT KvoCamDeviceSensorGetBls(CamDeviceHandle_t h, CamDeviceSensorBls_t *p) { return run(h, p, SensorGetBls); }
RESULT KvoCamDeviceSensorSetWb(CamDeviceHandle_t h, const CamDeviceSensorWb_t *p) { return run(h, p, SensorSetWb); }
RESULT KvoCamDeviceSensorGetWb(CamDeviceHandle_t h, CamDeviceSensorWb_t *p) { return run(h, p, SensorGetWb); }
// clang-format on

RESULT KvoCamDeviceSensorGetFocusPositon(CamDeviceHandle_t h, CamDeviceSensorFocusPos_t *pPos,
                                         CamDeviceSensorFocusCalib_t *pCalib) {
  if (const RESULT rc = run(h, pPos, SensorGetFocusPositon); rc != RET_SUCCESS) return rc;
  return run(h, pCalib, SensorGetFocusCalib);
}

}  // extern "C"
