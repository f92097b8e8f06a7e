// The metadata of a full buffer: the sensor's gains, times and mode, the ISP's gains and
// colour correction as applied, the AWB's illumination weights and the chain's last AE values. A
// failing read is traced and the fill goes on; nothing is cached, every buffer reads afresh.
#include <string.h>

#include "awb_ctrl.h"
#include "cam_engine_ctx.h"
#include "isi.h"

CREATE_TRACER(CAM_ENGINE_META_INFO, "CAM_ENGINE_META_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_META_ERROR, "CAM_ENGINE_META_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::load;

namespace {

constexpr float kUs = 1000000.0f;

// The exposure arrangement of a sensor mode.
struct Arrangement {
  uint32_t hdrMode;  // ISI_SENSOR_MODE_*, or kStitching for any other value
  uint32_t firstSubMode, lastSubMode;  // native or stitching sub-mode range
  uint8_t exposures;
  uint32_t sensorMode;
};
constexpr uint32_t kStitching = 0xffffffffu;
constexpr uint32_t kAbove = 0xfffffffeu;

constexpr Arrangement kArrangements[] = {
    {ISI_SENSOR_MODE_LINEAR, 0, kAbove, 1, 0},
    {ISI_SENSOR_MODE_HDR_NATIVE, ISI_SENSOR_NATIVE_DCG, ISI_SENSOR_NATIVE_L_AND_S, 2, 1},
    {ISI_SENSOR_MODE_HDR_NATIVE, ISI_SENSOR_NATIVE_3DOL, ISI_SENSOR_NATIVE_3DOL, 3, 2},
    {ISI_SENSOR_MODE_HDR_NATIVE, ISI_SENSOR_NATIVE_4DOL, kAbove, 4, 3},
    {kStitching, ISI_SENSOR_STITCHING_DUAL_DCG, ISI_SENSOR_STITCHING_LINEBYLINE, 3, 5},
    {kStitching, ISI_SENSOR_STITCHING_16BIT_COMPRESS, ISI_SENSOR_STITCHING_L_AND_S, 2, 4},
    {kStitching, ISI_SENSOR_STITCHING_4DOL, kAbove, 4, 6},
};

const Arrangement *arrangementOf(const IsiSensorMode_t &m) {
  const bool known = m.hdrMode == ISI_SENSOR_MODE_LINEAR || m.hdrMode == ISI_SENSOR_MODE_HDR_NATIVE;
  const uint32_t sub = m.hdrMode == ISI_SENSOR_MODE_HDR_NATIVE ? static_cast<uint32_t>(m.nativeMode)
                                                               : static_cast<uint32_t>(m.stitchingMode);
  for (const Arrangement &a : kArrangements) {
    if (known ? a.hdrMode != m.hdrMode : a.hdrMode != kStitching) continue;
    if (m.hdrMode == ISI_SENSOR_MODE_LINEAR || (sub >= a.firstSubMode && (a.lastSubMode == kAbove || sub <= a.lastSubMode)))
      return &a;
  }
  return nullptr;
}

uint32_t wholeUs(float seconds) { return seconds > 0.0f ? static_cast<uint32_t>(seconds * kUs) : 0u; }

void gainRange(PicBufMetaData_t *m, unsigned i, const IsiSensorAeBaseInfo_t &ae, unsigned from) {
  m->integrationTimeRange[i].max = wholeUs(ae.intTimeRange[from].max);
  m->integrationTimeRange[i].min = wholeUs(ae.intTimeRange[from].min);
  m->analogGainRange[i].max = ae.aGainRange[from].max;
  m->analogGainRange[i].min = ae.aGainRange[from].min;
  m->digitalGainRange[i].max = ae.dGainRange[from].max;
  m->digitalGainRange[i].min = ae.dGainRange[from].min;
}

RESULT CamEngineGetSensorModeInfo(CamEngineContext_t *, void *hSensor, PicBufMetaData_t *m) {
  IsiSensorMode_t mode{};
  if (const RESULT rc = IsiGetModeIss(hSensor, &mode); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "IsiGetModeIss failed\n");
    return rc;
  }
  m->bitWidth = mode.bitWidth;
  m->bayerPattern = static_cast<uint8_t>(mode.bayerPattern);
  if (const Arrangement *a = arrangementOf(mode)) {
    m->exposureNum = a->exposures;
    m->sensorMode = a->sensorMode;
  }
  if (mode.hdrMode == ISI_SENSOR_MODE_HDR_NATIVE) {
    IsiSensorWb_t wb{};
    if (const RESULT rc = IsiGetWBIss(hSensor, &wb); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_META_ERROR, "can not get the sensor gain.\n");
      return rc;
    }
    m->wbGain[0] = wb.rGain, m->wbGain[1] = wb.grGain, m->wbGain[2] = wb.gbGain, m->wbGain[3] = wb.bGain;
  }
  return RET_SUCCESS;
}

void sensorFields(CamEngineContext_t *c, void *hSensor, PicBufMetaData_t *m) {
  IsiSensorAeBaseInfo_t ae{};
  if (IsiGetAeBaseInfoIss(hSensor, &ae) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "can not get the sensor gain.\n");
  } else if (c->sensorType == 0) {
    m->sensorGain[0] = ae.curGain;
    m->integrationTimeUs[0] = ae.curIntTime * kUs;
    gainRange(m, 0, ae, 4);  // a linear mode's single exposure sits in entry 4
  } else if (c->sensorType == 1 || c->sensorType == 2) {
    for (unsigned i = 0; i < 4; i++) {
      m->sensorGain[i] = ae.curGainHdr[i];
      m->integrationTimeUs[i] = ae.curIntTimeHdr[i] * kUs;
      gainRange(m, i, ae, i);
    }
  } else {
    trace(0, CAM_ENGINE_META_ERROR, "sensorMode[%d] is wrong\n", c->sensorType);
  }
  if (CamEngineGetSensorModeInfo(c, hSensor, m) != RET_SUCCESS) trace(0, CAM_ENGINE_META_ERROR, "can not get the sensorMode.\n");
  const unsigned n = m->exposureNum < CAM_ENGINE_META_EXPOSURES ? m->exposureNum : CAM_ENGINE_META_EXPOSURES;
  float gains[CAM_ENGINE_META_EXPOSURES] = {};
  if (IsiGetAGainIss(hSensor, gains) != RET_SUCCESS) trace(0, CAM_ENGINE_META_ERROR, "can not get the analogGain.\n");
  else memcpy(m->analogGain, gains, n * sizeof(float));
  float dgains[CAM_ENGINE_META_EXPOSURES] = {};
  if (IsiGetDGainIss(hSensor, dgains) != RET_SUCCESS) trace(0, CAM_ENGINE_META_ERROR, "can not get the digitalGain.\n");
  else memcpy(m->digitalGain, dgains, n * sizeof(float));
  float times[CAM_ENGINE_META_EXPOSURES] = {};
  if (IsiGetIntTimeIss(hSensor, times) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "can not get the integrationTime.\n");
  } else {
    for (unsigned i = 0; i < n; i++) m->integrationTime[i] = wholeUs(times[i]);
  }
}

// The illumination weights of the AWB result with the calibration's illumination names. The
// controller lock keeps the controller from being removed meanwhile.
void CamEngineGetAwbCctInfo(CamEngineContext_t *c, PicBufMetaData_t *m) {
  memset(m->cctConfig, 0, sizeof m->cctConfig);
  void *store = c->hCamCalibDb.load(std::memory_order_acquire);
  if (!c->hAwbCtrlHandle.load(std::memory_order_acquire) || !store) return;
  osMutexGuard hold(&c->chain.ctrlLock);
  if (!hold.ok()) return;
  auto *awb = static_cast<AwbCtrlContext_t *>(c->hAwbCtrlHandle.load(std::memory_order_acquire));
  if (!awb) return;
  const AwbCtrlResolution_t size = {c->outFormWindow.width, c->outFormWindow.height};
  AwbCtrlCalibData_t calib{};
  if (const RESULT rc = AwbCtrlGetCalibData(awb, static_cast<CamCalibDbHandle_t>(store), &size, &calib);
      rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "%s: get Awb calibration data failed (%d)\n", __func__, rc);
    return;
  }
  uint32_t state = 0;
  if (AwbCtrlGetStatus(awb, &state) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "%s: EXPV2 event: can not get awb status.\n", __func__);
    return;
  }
  trace(0, CAM_ENGINE_META_INFO, "%s: AWB state is %d\n", __func__, state);
  if (state != AWB_CTRL_STATE_RUNNING && state != AWB_CTRL_STATE_LOCKED) return;
  AwbCtrlResult_t r{};
  const RESULT rc = AwbCtrlGetResult(awb, &r);
  if ((rc != RET_SUCCESS && rc != RET_CANCELED) || r.weightsValid != 1) {
    trace(0, CAM_ENGINE_META_ERROR, "%s AwbCtrlGetResult: %d", __func__, rc);
    return;
  }
  static_assert(sizeof m->cctConfig[0].cctName == sizeof calib.illumination[0].name &&
                    CAM_ENGINE_META_CCT_COUNT == AWB_ILLUMINATIONS,
                "illumination names and weights");
  for (unsigned i = 0; i < CAM_ENGINE_META_CCT_COUNT; i++) {
    memcpy(m->cctConfig[i].cctName, calib.illumination[i].name, sizeof m->cctConfig[i].cctName);
    m->cctConfig[i].cctWeight = r.illuWeight[i];
  }
}

// The AE and AWB results and states of the controllers registered now (results only from a
// running or locked one, which has them); the controller lock keeps them from being removed
// meanwhile.
void CamEngineGetAaaResults(CamEngineContext_t *c, PicBufMetaData_t *m) {
  m->aeMeanLuma = 0.0f, m->aeState = 0, m->awbState = 0, m->awbCct = 0;
  osMutexGuard hold(&c->chain.ctrlLock);
  if (!hold.ok()) return;
  if (c->hAeCtrlHandle.load(std::memory_order_acquire) && CamEngineAeGetStatus(c, &m->aeState) == RET_SUCCESS &&
      (m->aeState == CAMDEV_AE_STATE_RUNNING || m->aeState == CAMDEV_AE_STATE_LOCKED)) {
    CamEngineAeResult_t ae{};
    if (CamEngineAeGetResult(c, &ae) == RET_SUCCESS) m->aeMeanLuma = ae.meanluma;
  }
  if (c->hAwbCtrlHandle.load(std::memory_order_acquire) && CamEngineAwbGetStatus(c, &m->awbState) == RET_SUCCESS &&
      (m->awbState == CAMDEV_AWB_STATE_RUNNING || m->awbState == CAMDEV_AWB_STATE_LOCKED)) {
    uint16_t cct = 0;
    if (CamEngineAwbGetResult(c, &cct) == RET_SUCCESS) m->awbCct = cct;
  }
}

}  // namespace

extern "C" {

void CamEngineGetSensorInfo(CamEngineHandle_t c, PicBufMetaData_t *m) {
  if (!c || !m) return;
  if (void *hSensor = c->hSensor.load(std::memory_order_acquire)) sensorFields(c, hSensor, m);
  else trace(0, CAM_ENGINE_META_INFO, "hSensor is null\n");
  if (load(c->pathEnable[0]) == 1) {
    m->width = load(c->pathWidth[0]);
    m->height = load(c->pathHeight[0]);
  } else {
    trace(0, CAM_ENGINE_META_INFO, "get mainPath failed\n");
  }
  uint32_t on = 0;
  CamDeviceDgManualConfig_t dg{};
  if (const RESULT rc = CamEngineDgGetStatus(c, &on, &dg); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "%s: CamEngineDgGetStatus failed(%d)\n", __func__, rc);
    dg = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  m->ispDgain[0] = dg.digitalGainR, m->ispDgain[1] = dg.digitalGainGr;
  m->ispDgain[2] = dg.digitalGainGb, m->ispDgain[3] = dg.digitalGainB;
  float wb[4] = {};
  if (const RESULT rc = CamEngineWbGetStatus(c, &on, wb); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "%s: CamEngineWbGetStatus failed(%d)\n", __func__, rc);
    for (float &g : wb) g = 1.0f;
  }
  memcpy(m->ispWbGain, wb, sizeof wb);
  CamEngineCcmConfig_t ccm{};
  uint32_t running = 0, mode = 0;
  if (CamEngineCcmGetStatus(c, &running, &mode, &ccm) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_META_ERROR, "CamEngineCcmGetStatus failed\n");
    ccm = {};
  }
  memcpy(m->ccMatrix, ccm.ccMatrix, sizeof m->ccMatrix);
  memcpy(m->ccOffset, ccm.ccOffset, sizeof m->ccOffset);
  CamEngineGetAwbCctInfo(c, m);
  CamEngineGetAaaResults(c, m);
  m->totalGain = c->totalGain.load(std::memory_order_relaxed);
  m->luxIndex = c->luxIndex.load(std::memory_order_relaxed);
  m->edrValue = c->edrVaule.load(std::memory_order_relaxed);
}

}  // extern "C"
