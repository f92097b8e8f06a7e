// The calls on the ISP as a whole: the output's YUV range, noise-reduction relocation, the
// auto work mode, low power, raw register access and the test-pattern generator.
#include "cam_engine_calls.h"

CREATE_TRACER(CAM_ENGINE_ISP_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_ISP_ERROR, "CAM_ENGINE_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using namespace cam_engine::calls;
using H = CamEngineHandle_t;

RESULT traced(const char *form, const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_ISP_ERROR, form, fn, rc);
  return rc;
}
bool range12(uint32_t v) { return v == 1 || v == 2; }

// The ISP's register window; a raw access is one aligned word inside it.
constexpr uint32_t kRegisterWindow = 0x10000;
bool registerWord(uint32_t offset) { return (offset & 3u) == 0 && offset <= kRegisterWindow - 4; }

constexpr SimpleRow kNrRelocEnable{{"CamEngineIspNrRelocEnable", ISP_BLOCK_2DNR, Op::kSimple, Rule::kRun, CE_LUMIC,
                                    "LumicIspNrRelocEnable", "%s CamEngineIspNrRelocEnable failed:%d\n"},
                                   lower0<LumicIspNrRelocEnable>};
constexpr SimpleRow kNrRelocDisable{{"CamEngineIspNrRelocDisable", ISP_BLOCK_2DNR, Op::kSimple, Rule::kRun, CE_LUMIC,
                                     "LumicIspNrRelocDisable", "%s CamEngineIspNrRelocDisable failed:%d\n"},
                                    lower0<LumicIspNrRelocDisable>};
constexpr SimpleRow kEnableTpg{{"CamEngineEnableTpg", ISP_BLOCK_TPG, Op::kSimple, Rule::kNone, CE_LUMIC,
                                "LumicIspTpgEnable", "%s: Lumic Driver TPG enable failed (%d)\n"},
                               lower0<LumicIspTpgEnable>};
constexpr SimpleRow kDisableTpg{{"CamEngineDisableTpg", ISP_BLOCK_TPG, Op::kSimple, Rule::kNone, CE_LUMIC,
                                 "LumicIspTpgDisable", "%s: LumicIspTpgDisable failed (%d)\n"},
                                lower0<LumicIspTpgDisable>};

}  // namespace

extern "C" {

RESULT CamEngineSetYuvRangeConfig(H h, const CamEngineYuvRangeConfig_t *pConfig) {
  trace(0, CAM_ENGINE_ISP_INFO, "%s (enter)\n", __func__);
  if (!h || !pConfig) return RET_WRONG_HANDLE;
  const uint32_t v = pConfig->chromaOut;
  if (pConfig->lumaIn != v || pConfig->lumaOut != v) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s: CPROC chromaOut:(%d), lumaIn:(%d), lumaOut:(%d) must be the same value \n",
          __func__, v, pConfig->lumaIn, pConfig->lumaOut);
    return RET_WRONG_CONFIG;
  }
  if (!range12(v)) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s: pConfig->chromaOut out of range (%d)\n", __func__, v);
    return RET_WRONG_CONFIG;
  }
  if (const RESULT rc = LumicIspSetColorConversionRange(h->hLumic, v, v))
    return traced("%s: LumicIspSetColorConversionRange failed(%d)\n", __func__, rc);
  const auto r = static_cast<LumicIspColorConvRange_t>(v);
  if (const RESULT rc = LumicIspCprocSetRanges(h->hLumic, r, r, r))
    return traced("%s: LumicIspCprocSetRanges failed(%d)\n", __func__, rc);
  h->yuvRange = *pConfig;
  h->yuvRangeCfg = v;
  const uint32_t full = v == 2 ? 1 : 0;
  const LumicIspYuvRange_t range{full, full};
  for (uint32_t path = 0; path < 3; path++) {
    if (const RESULT rc = LumicIspFormatConvSetYuvRange(h->hLumic, path, &range)) {
      trace(0, CAM_ENGINE_ISP_ERROR, "%s: LumicIspFormatConvSetYuvRange  path %d (%d)\n", __func__, path, rc);
      return rc;
    }
  }
  return RET_SUCCESS;
}

RESULT CamEngineGetYuvRangeConfig(H h, CamEngineYuvRangeConfig_t *pConfig) {
  trace(0, CAM_ENGINE_ISP_INFO, "%s (enter)\n", __func__);
  if (!h || !pConfig) return RET_WRONG_HANDLE;
  uint32_t yRange = 0, cRange = 0;
  if (const RESULT rc = LumicIspGetColorConversionRange(h->hLumic, &yRange, &cRange))
    return traced("%s: LumicIspGetColorConversionRange failed(%d)\n", __func__, rc);
  if (yRange != cRange) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s:  yConvRange and crConvRange must be the same value \n", __func__);
    return RET_WRONG_CONFIG;
  }
  const uint32_t conv = yRange == 1 ? 1 : 2;
  LumicIspColorConvRange_t chroma{}, lumaOut{}, lumaIn{};
  if (const RESULT rc = LumicIspCprocGetRanges(h->hLumic, &chroma, &lumaOut, &lumaIn))
    return traced("%s: yuv range get config failed (%d)\n", __func__, rc);
  const struct {
    uint32_t v;
    uint32_t *out;
    const char *message;
  } ranges[] = {{static_cast<uint32_t>(chroma), &pConfig->chromaOut, "%s: chromaOut out of range (%d)\n"},
                {static_cast<uint32_t>(lumaOut), &pConfig->lumaOut, "%s: lumaOut out of range (%d)\n"},
                {static_cast<uint32_t>(lumaIn), &pConfig->lumaIn, "%s: lumaIn out of range (%d)\n"}};
  for (const auto &r : ranges) {
    if (!range12(r.v)) {
      trace(0, CAM_ENGINE_ISP_ERROR, r.message, __func__, r.v);
      return RET_INVALID_PARM;
    }
    *r.out = r.v;
  }
  if (pConfig->lumaIn != pConfig->chromaOut || pConfig->lumaOut != pConfig->chromaOut) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s: CPROC chromaOut:(%d), lumaIn:(%d), lumaOut:(%d) must be the same value \n",
          __func__, pConfig->chromaOut, pConfig->lumaIn, pConfig->lumaOut);
    return RET_WRONG_CONFIG;
  }
  if (pConfig->chromaOut != conv) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s:  pConfig->chromaOut and yuvRange must be the same value \n", __func__);
    return RET_WRONG_CONFIG;
  }
  copyWord(pConfig->useOutConvMatrix, h->yuvRange.useOutConvMatrix);
  memcpy(pConfig->rgbToyuvMatrix, h->yuvRange.rgbToyuvMatrix, sizeof pConfig->rgbToyuvMatrix);
  pConfig->gamut = h->yuvRange.gamut;
  return RET_SUCCESS;
}

RESULT CamEngineIspNrRelocEnable(H h) { return runSimple(kNrRelocEnable, h); }
RESULT CamEngineIspNrRelocDisable(H h) { return runSimple(kNrRelocDisable, h); }

RESULT CamEngineSetAutoWorkMode(H h, uint32_t mode) {
  if (!h) return RET_WRONG_HANDLE;
  h->autoWorkMode = mode;
  return RET_SUCCESS;
}

RESULT CamEngineGetAutoWorkMode(H h, uint32_t *pMode) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pMode) return RET_NULL_POINTER;
  *pMode = h->autoWorkMode;
  return RET_SUCCESS;
}

RESULT CamEngineSetLowPower(H h, uint32_t flag) {
  if (!h || !h->hLumic) return RET_WRONG_HANDLE;
  return traced("%s: failed to set low power mode (%d)\n", __func__, LumicIspSetLowPower(h->hLumic, flag));
}

// Raw access comes from outside (the command server): an offset that is not a whole word
// inside the ISP's window never reaches the driver.
RESULT CamEngineWriteRegister(H h, uint32_t offset, uint32_t value) {
  if (!h) return RET_WRONG_HANDLE;
  if (!registerWord(offset)) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s: register offset 0x%x out of range\n", __func__, offset);
    return RET_OUT_OF_RANGE;
  }
  return traced("%s LumicIspWriteReg result (%d)\n", __func__, LumicIspWriteReg(h->hLumic, offset, value));
}

RESULT CamEngineReadRegister(H h, uint32_t offset, uint32_t *pValue) {
  if (!h || !pValue) return RET_WRONG_HANDLE;
  if (!registerWord(offset)) {
    trace(0, CAM_ENGINE_ISP_ERROR, "%s: register offset 0x%x out of range\n", __func__, offset);
    return RET_OUT_OF_RANGE;
  }
  return traced("%s LumicIspReadReg result (%d)\n", __func__, LumicIspReadReg(h->hLumic, offset, pValue));
}

RESULT CamEngineEnableTpg(H h) { return runSimple(kEnableTpg, h); }
RESULT CamEngineDisableTpg(H h) { return runSimple(kDisableTpg, h); }

RESULT CamEngineTpgConfig(H h, const CamEngineTpgConfig_t *pConfig) {
  trace(0, CAM_ENGINE_ISP_INFO, "%s (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_INVALID_PARM;
  if (cam_engine::stateOf(h) == CAM_ENGINE_STATE_INVALID) return RET_WRONG_STATE;
  const struct {
    uint32_t v, max;
    const char *message;
  } checks[] = {
      {pConfig->imageType, 4, "%s: TPG configuration out of range, imageType: %d\n"},
      {pConfig->bayerPattern, 3, "%s: TPG configuration out of range, bayerPattern: %d\n"},
      {pConfig->colorDepth, 2, "%s: TPG configuration out of range, colorDepth: %d\n"},
      {pConfig->resolution, 2, "%s: TPG configuration out of range, resolution: %d\n"},
      {pConfig->pixleGap, 0x3fff, "%s: TPG configuration out of range, pixleGap: %d\n"},
      {pConfig->lineGap, 0x3fff, "%s: TPG configuration out of range, lineGap: %d\n"},
      {pConfig->gapStandard, 0x3fff, "%s: TPG configuration out of range, gapStandard: %d\n"},
  };
  for (const auto &c : checks) {
    if (c.v > c.max) {
      trace(0, CAM_ENGINE_ISP_ERROR, c.message, __func__, c.v);
      return RET_OUT_OF_RANGE;
    }
  }
  LumicIspTpgConfig_t d{};
  d.imageType = pConfig->imageType;
  d.bayerPattern = pConfig->bayerPattern;
  d.colorDepth = pConfig->colorDepth;
  d.resolution = pConfig->resolution;
  d.pixleGap = pConfig->pixleGap;
  d.lineGap = pConfig->lineGap;
  d.gapStandard = pConfig->gapStandard;
  d.reserved = pConfig->reserved;
  d.extraWord = pConfig->extraWord;
  d.frameNum = pConfig->frameNum;
  memcpy(d.timing, pConfig->timing, sizeof d.timing);
  return traced("%s: Config TPG failed (%d)\n", __func__, LumicIspTpgConfig(h->hLumic, &d));
}

}  // extern "C"

namespace cam_engine::calls {
namespace {
const Entry kEntries[] = {
    {"CamEngineIspNrRelocEnable", ISP_BLOCK_2DNR, Op::kSimple, Rule::kRun, 0, NullAt::kBefore, 0,
     [](H h, void *, void *, void *) { return CamEngineIspNrRelocEnable(h); }},
    {"CamEngineIspNrRelocDisable", ISP_BLOCK_2DNR, Op::kSimple, Rule::kRun, 0, NullAt::kBefore, 0,
     [](H h, void *, void *, void *) { return CamEngineIspNrRelocDisable(h); }},
};
}  // namespace
Entries ispEntries() { return {kEntries, sizeof kEntries / sizeof kEntries[0]}; }
}  // namespace cam_engine::calls
