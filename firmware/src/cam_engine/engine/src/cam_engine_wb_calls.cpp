// White balance and the video-input calls. The gains go to one of three places (the ISP's
// white-balance block; that block and the RGB-IR block's unity gains when RGB-IR runs; the
// sensor of a native-HDR camera), and the engine keeps what it last wrote, so a read-back
// while the block still holds it returns the very floats that were set.
#include <math.h>

#include "cam_engine_calls.h"
#include "isi.h"
#include "tuning_param.h"
#include "utl_fixfloat.h"

CREATE_TRACER(CAM_ENGINE_WB_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_WB_ERROR, "CAM_ENGINE_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using H = CamEngineHandle_t;
using cam_engine::calls::admitted;
using cam_engine::calls::Rule;

RESULT traced(const char *form, const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_WB_ERROR, form, fn, rc);
  return rc;
}
bool running(H h) { return admitted(h, Rule::kRun); }
IsiSensorHandle_t sensorOf(H h) { return static_cast<IsiSensorHandle_t>(h->hSensor.load(std::memory_order_relaxed)); }

constexpr uint32_t kNativeHdr = 2;

// 14 bits with 10 fraction bits, truncated; the range check keeps gains below 16.
uint16_t toFix(float g) { return static_cast<uint16_t>(UtlFloatToFix2(0x4000, g, 1024.0f)); }
float toFloat(uint16_t f) { return UtlFixToFloat(f, 0x4000, 0, 1024.0f); }

RESULT rgbirOn(H h, const char *fn, uint32_t *pOn) {
  *pOn = 0;
  return traced("%s: Can't get Lumic rgbir status (%d)\n", fn, LumicIspRgbirIsEnabled(h->hLumic, pOn));
}

RESULT writeBlock(H h, const float gains[4], LumicIspWbGains_t *pFix) {
  *pFix = LumicIspWbGains_t{toFix(gains[0]), toFix(gains[1]), toFix(gains[2]), toFix(gains[3])};
  return traced("%s: LumicIspWbSetGains (%d)\n", "CamEngineWbSetGains", LumicIspWbSetGains(h->hLumic, pFix));
}

RESULT nativeMode(H h, const char *fn, const char *failure, uint32_t *pMode) {
  IsiSensorIspStatus_t st{};
  if (const RESULT rc = IsiGetIspStatusIss(sensorOf(h), &st)) return traced(failure, fn, rc);
  *pMode = camdev_word(st.useAWBMode);
  if (*pMode > 2) {
    trace(0, CAM_ENGINE_WB_ERROR, "%s: wrong native wb set mode (%d)\n", fn, *pMode);
    return RET_INVALID_PARM;
  }
  return RET_SUCCESS;
}

RESULT switchWb(H h, const char *fn, bool on) {
  trace(0, CAM_ENGINE_WB_INFO, "%s (enter)\n", fn);
  if (!h) return RET_WRONG_HANDLE;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t rgbir = 0;
  if (const RESULT rc = rgbirOn(h, fn, &rgbir)) return rc;
  const RESULT rc = on ? LumicIspWbEnable(h->hLumic) : LumicIspWbDisable(h->hLumic);
  if (rc != RET_SUCCESS) return traced(on ? "%s LumicIspWbEnable failed:%d\n" : "%s LumicIspWbDisable failed:%d\n", fn, rc);
  h->wbEnable.store(on ? 1u : 0u, std::memory_order_relaxed);
  if (rgbir == 1)
    trace(0, CAM_ENGINE_WB_INFO, on ? "%s: wb enable\n" : "%s: rgbir wb disable\n", fn);
  else
    trace(0, CAM_ENGINE_WB_INFO, "%s (exit), result:%d\n", fn, rc);
  return rc;
}

// The driver's white-balance gains as its four fixed-point words, R, Gr, Gb, B.
RESULT driverGains(H h, const char *who, uint16_t words[4]) {
  LumicIspWbGains_t fix{};
  if (const RESULT rc = LumicIspWbGetGains(h->hLumic, &fix))
    return traced("%s: Lumic Driver get wb gain failed (%d)\n", who, rc);
  const uint16_t w[4] = {fix.gainR, fix.gainGr, fix.gainGb, fix.gainB};
  memcpy(words, w, sizeof w);
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

RESULT CamEngineWbEnable(H h) { return switchWb(h, __func__, true); }
RESULT CamEngineWbDisable(H h) { return switchWb(h, __func__, false); }

// Each gain in (0, 15.999]; NaN fails as well.
RESULT CamEngineWbGainsIsInRange(H h, const float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;
  static constexpr float kMax = 15.999f;
  for (unsigned i = 0; i < 4; i++) {
    const float g = gains[i];
    if (!(g > 0.0f) || !isfinite(g) || (g > kMax && !isFloatParamInRange(g, kMax))) {
      trace(0, CAM_ENGINE_WB_ERROR, "%s: wb gain out of range, gain[%d] : %f\n", __func__, i, static_cast<double>(g));
      return RET_OUT_OF_RANGE;
    }
  }
  memcpy(h->wbGains, gains, sizeof h->wbGains);
  return RET_SUCCESS;
}

RESULT CamEngineWbSetGains(H h, const float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;  // not left to the caller: null gains are refused
  LumicIspWbGains_t fix{};
  if (const RESULT rc = writeBlock(h, gains, &fix)) return rc;
  memcpy(h->wbCurGains, gains, sizeof h->wbCurGains);
  const uint16_t words[4] = {fix.gainR, fix.gainGr, fix.gainGb, fix.gainB};
  memcpy(h->wbCurGainsFix, words, sizeof words);
  return RET_SUCCESS;
}

RESULT CamEngineRgbirWbSetGains(H h, const float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;  // not left to the caller: null gains are refused
  LumicIspWbGains_t fix{};
  if (const RESULT rc = writeBlock(h, gains, &fix)) return rc;
  const LumicIspRgbirWbConfig_t unity{256, 256, 256};
  return traced("%s: Lumic Driver hdrv31 set E3 wb gain failed (%d)\n", __func__,
                LumicIspRgbirWbSetWbCfg(h->hLumic, &unity));
}

RESULT CamEngineSetNativeHdrWbGains(H h, const float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;  // not left to the caller: null gains are refused
  const IsiSensorWb_t wb{gains[0], gains[1], gains[2], gains[3]};
  if (const RESULT rc = IsiSetWBIss(sensorOf(h), &wb)) return traced("%s IsiSetWBIss failed:%d\n", __func__, rc);
  memcpy(h->wbGains, gains, sizeof h->wbGains);
  return RET_SUCCESS;
}

RESULT CamEngineWbSetConfig(H h, float *pGains) {
  const float *gains = pGains;
  trace(0, CAM_ENGINE_WB_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;
  if (!running(h)) return RET_WRONG_STATE;
  if (const RESULT rc = CamEngineWbGainsIsInRange(h, gains))
    return traced("%s CamEngineWbGainsIsInRange failed:%d\n", __func__, rc);
  bool isp = true, sensor = false;
  if (h->sensorType == kNativeHdr) {
    uint32_t mode = 0;
    if (const RESULT rc = nativeMode(h, __func__, "%s IsiGetIspStatusIss failed:%d\n", &mode)) return rc;
    isp = mode != 1;
    sensor = mode != 0;
  } else {
    uint32_t rgbir = 0;
    if (const RESULT rc = rgbirOn(h, __func__, &rgbir)) return rc;
    if (rgbir == 1) return CamEngineRgbirWbSetGains(h, gains);
  }
  if (isp) {
    if (const RESULT rc = CamEngineWbSetGains(h, gains)) return traced("%s: CamEngineWbSetGains failed (%d)\n", __func__, rc);
  }
  if (sensor) {
    if (const RESULT rc = CamEngineSetNativeHdrWbGains(h, gains))
      return traced("%s: CamEngineSetNativeHdrWbGains fail(%d)\n", __func__, rc);
  }
  trace(0, CAM_ENGINE_WB_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT CamEngineWbGetConfig(H h, float *pGains) {
  float *gains = pGains;
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;
  if (!running(h)) return RET_WRONG_STATE;
  memcpy(gains, h->wbGains, sizeof h->wbGains);
  return RET_SUCCESS;
}

RESULT CamEngineWbGetCurentGains(H h, float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;  // not left to the caller: null gains are refused
  uint16_t words[4];
  if (const RESULT rc = driverGains(h, __func__, words)) return rc;
  if (memcmp(words, h->wbCurGainsFix, sizeof words) != 0)
    for (unsigned i = 0; i < 4; i++) h->wbCurGains[i] = toFloat(words[i]);
  memcpy(gains, h->wbCurGains, sizeof h->wbCurGains);
  return RET_SUCCESS;
}

RESULT CamEngineGetRgbirWbCurentGains(H h, float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;  // not left to the caller: null gains are refused
  uint16_t words[4];
  if (const RESULT rc = driverGains(h, __func__, words)) return rc;
  for (unsigned i = 0; i < 4; i++) gains[i] = toFloat(words[i]);
  return RET_SUCCESS;
}

RESULT CamEngineGetNativeHdrWbCurentGains(H h, float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;  // not left to the caller: null gains are refused
  IsiSensorWb_t wb{1.0f, 1.0f, 1.0f, 1.0f};
  if (const RESULT rc = IsiGetWBIss(sensorOf(h), &wb)) return traced("%s IsiGetWBIss failed:%d\n", __func__, rc);
  const float out[4] = {wb.rGain, wb.grGain, wb.gbGain, wb.bGain};
  memcpy(gains, out, sizeof out);
  return RET_SUCCESS;
}

RESULT CamEngineWbGetCurentConfig(H h, float gains[4]) {
  if (!h) return RET_WRONG_HANDLE;
  if (!gains) return RET_INVALID_PARM;
  if (!running(h)) return RET_WRONG_STATE;
  if (h->sensorType == kNativeHdr) {
    uint32_t mode = 0;
    if (const RESULT rc = nativeMode(h, __func__, "%s IsiGetIspStatusIss fail.\n", &mode)) return rc;
    if (mode == 1)
      return traced("%s: CamEngineGetNativeHdrWbCurentGains fail(%d)\n", __func__,
                    CamEngineGetNativeHdrWbCurentGains(h, gains));
    return traced("%s: CamEngineWbGetCurentGains failed (%d)\n", __func__, CamEngineWbGetCurentGains(h, gains));
  }
  uint32_t rgbir = 0;
  if (const RESULT rc = rgbirOn(h, __func__, &rgbir)) return rc;
  return rgbir == 1 ? CamEngineGetRgbirWbCurentGains(h, gains) : CamEngineWbGetCurentGains(h, gains);
}

// ---- video input ----
RESULT CamEngineVideoInSetPath(H h, uint32_t path) {
  if (!h) return RET_WRONG_HANDLE;
  if (path > 4) return RET_OUT_OF_RANGE;
  if (!h->hVideoIn || !h->videoInOps || !h->videoInOps->setPath) return RET_WRONG_HANDLE;
  return traced("%s:VideoIn set path failed (%d)\n", __func__, h->videoInOps->setPath(h->hVideoIn, path));
}

RESULT CamEngineVideoInGetMcmWrFormat(const CamEngineVideoInMcmWrConfig_t *pConfig, uint32_t *pFormat) {
  if (!pConfig || !pFormat) return RET_NULL_POINTER;
  if (pConfig->format < 1 || pConfig->format > 8) return RET_OUT_OF_RANGE;
  *pFormat = pConfig->format + 1;
  return RET_SUCCESS;
}

RESULT CamEngineVideoInGetMcmWrAlignMode(const CamEngineVideoInMcmWrConfig_t *pConfig, uint32_t *pAlign) {
  if (!pConfig || !pAlign) return RET_NULL_POINTER;
  if (pConfig->alignMode < 1 || pConfig->alignMode > 3) {
    trace(0, CAM_ENGINE_WB_ERROR, "%s:VideoIn get mcm wr align mode failed (%d)\n", __func__, pConfig->alignMode);
    return RET_FAILURE;
  }
  *pAlign = pConfig->alignMode - 1;
  return RET_SUCCESS;
}

RESULT CamEngineVideoInSetMcmWrCfg(H h, const CamEngineVideoInMcmWrConfig_t *pConfig) {
  if (!h || !h->hVideoIn) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  if (pConfig->format == 0 || pConfig->format > 8 || pConfig->path > 3) return RET_OUT_OF_RANGE;
  uint32_t format = 0, align = 0;
  if (const RESULT rc = CamEngineVideoInGetMcmWrFormat(pConfig, &format)) return rc;
  if (const RESULT rc = CamEngineVideoInGetMcmWrAlignMode(pConfig, &align))
    return traced("%s CamEngineVideoInGetMcmWrAlignMode failed:%d\n", __func__, rc);
  const CamEngineVideoInOps_t *ops = h->videoInOps;
  if (!ops || !ops->setMcmWrCfg || !ops->bypass) return RET_WRONG_HANDLE;
  if (const RESULT rc = ops->setMcmWrCfg(h->hVideoIn, pConfig->width, pConfig->height, format, align))
    return traced("%s VideoInSetMcmWrCfg failed:%d\n", __func__, rc);
  return traced("%s:VideoIn set bypass failed (%d)\n", __func__, ops->bypass(h->hVideoIn, 0));
}

}  // extern "C"
