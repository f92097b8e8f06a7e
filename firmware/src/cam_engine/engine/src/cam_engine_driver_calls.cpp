// The module calls of the blocks the engine drives through the ISP driver itself (digital
// gain, histograms, exposure statistics, safety mechanisms, colour space, compander expand,
// white balance) and the video-input calls. The plain ones are rows; the ones with their own
// checks and conversions follow. A float bound for a fixed-point converter is first tested
// for NaN and infinity: the converters halt on values outside their domain.
#include <math.h>

#include "cam_engine_calls.h"
#include "isi.h"
#include "lumic_fusa_api.h"
#include "tuning_param.h"
#include "utl_fixfloat.h"

CREATE_TRACER(CAM_ENGINE_DRVCALL_INFO, "CAM_ENGINE_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_DRVCALL_ERROR, "CAM_ENGINE_API_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using namespace cam_engine::calls;
using H = CamEngineHandle_t;

}  // namespace

// X(block, Name, lower call, rule)
#define CE_DRIVER_SIMPLE(X)                                       \
  X(DG, DgEnable, LumicIspDgEnable, kRun)                         \
  X(DG, DgDisable, LumicIspDgDisable, kRun)                       \
  X(HIST256, HistEnable, LumicIspHistEnable, kRun)                \
  X(HIST256, HistDisable, LumicIspHistDisable, kRun)              \
  X(HIST64, Hist64Enable, LumicIspHist64Enable, kRun)             \
  X(HIST64, Hist64Disable, LumicIspHist64Disable, kRun)           \
  X(EXPV2, Expv2Enable, LumicIspExpV2Enable, kRun)                \
  X(EXPV2, Expv2Disable, LumicIspExpV2Disable, kRun)              \
  X(FUSA, IspFuSaEccEnable, LumicIspFuSaEccEnable, kRun)          \
  X(FUSA, IspFuSaEccDisable, LumicIspFuSaEccDisable, kRun)        \
  X(FUSA, IspFuSaPixelCountEnable, LumicIspFuSaPixelCountEnable, kRun) \
  X(FUSA, IspFuSaPixelCountDisable, LumicIspFuSaPixelCountDisable, kRun) \
  X(FUSA, IspFuSaTimeOutDisable, LumicIspFuSaTimeOutDisable, kRun) \
  X(FUSA, IspFuSaBistEnable, LumicIspFuSaBistEnable, kRun)        \
  X(FUSA, IspFuSaBistDisable, LumicIspFuSaBistDisable, kRun)      \
  X(FUSA, IspFuSaBistPowerUpEnable, LumicIspFuSaBistPowerUpEnable, kRun) \
  X(FUSA, IspFuSaBistPowerUpDisable, LumicIspFuSaBistPowerUpDisable, kRun) \
  X(FUSA, IspFuSaCrcEnable, LumicIspFuSaCrcEnable, kRun)          \
  X(FUSA, IspFuSaCrcDisable, LumicIspFuSaCrcDisable, kRun)        \
  X(FUSA, IspFuSaDeRegisterEventCb, LumicFuSaDeRegisterEventCb, kNone) \
  X(CPD, CmpdExpandEnable, LumicIspCmpdExpandEnable, kRun)        \
  X(CPD, CmpdExpandDisable, LumicIspCmpdExpandDisable, kRun)

// X(block, Name, engine record, lower call, rule): records the driver takes as they are
#define CE_DRIVER_SET(X) \
  X(FUSA, IspFuSaFaultInjectEnable, CamEngineFuSaFaultInjectConfig_t, LumicIspFuSaFaultInjectEnable, kRun)
#define CE_DRIVER_GET(X)                                                                        \
  X(FUSA, IspFuSaBistGetConfig, CamEngineFuSaBistConfig_t, LumicIspFuSaBistGetConfig, kRun)      \
  X(HIST256, HistGetStatistic, LumicIspHistBins_t, LumicIspHistGetStatistic, kRun)               \
  X(HIST64, Hist64GetStatistic, LumicIspHist64Bins_t, LumicIspHist64GetStatistic, kRun)

namespace {

#define CE_DRV_ROW_(block, Name, op, rule, lower) \
  Row { "CamEngine" #Name, ISP_BLOCK_##block, Op::op, Rule::rule, CE_LUMIC, #lower, "%s: " #lower " failed: %d\n" }
#define CE_DRV_SIMPLE_ROW_(block, Name, L, rule) constexpr SimpleRow k##Name{CE_DRV_ROW_(block, Name, kSimple, rule, L), lower0<L>};
CE_DRIVER_SIMPLE(CE_DRV_SIMPLE_ROW_)
#define CE_DRV_SET_ROW_(block, Name, E, L, rule)                                                                  \
  constexpr ConfigRow k##Name{CE_DRV_ROW_(block, Name, kSet, rule, L), lowerIn<L>, nullptr, RET_NULL_POINTER,      \
                              NullAt::kBefore, sizeof(E), sizeof(E), FieldMap{nullptr, 0}, nullptr, nullptr};
CE_DRIVER_SET(CE_DRV_SET_ROW_)
#define CE_DRV_GET_ROW_(block, Name, E, L, rule)                                                                  \
  constexpr ConfigRow k##Name{CE_DRV_ROW_(block, Name, kGet, rule, L), nullptr, lowerOut<L>, RET_NULL_POINTER,     \
                              NullAt::kBefore, sizeof(E), sizeof(E), FieldMap{nullptr, 0}, nullptr, nullptr};
CE_DRIVER_GET(CE_DRV_GET_ROW_)

RESULT traced(const char *form, const char *fn, RESULT rc) {
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRVCALL_ERROR, form, fn, rc);
  return rc;
}
RESULT enter(const char *fn, H h) {
  trace(0, CAM_ENGINE_DRVCALL_INFO, "%s (enter)\n", fn);
  return h ? RET_SUCCESS : RET_WRONG_HANDLE;
}
RESULT exitOk(const char *fn) {
  trace(0, CAM_ENGINE_DRVCALL_INFO, "%s (exit)\n", fn);
  return RET_SUCCESS;
}
bool running(H h) { return admitted(h, Rule::kRun); }
// The window lies inside the output-formatter window (sums without overflow).
bool fits(const CamEngineContext_t *c, uint32_t h, uint32_t v, uint32_t w, uint32_t ht) {
  return h + w <= c->outFormWindow.width && v + ht <= c->outFormWindow.height;
}
RESULT windowOut(const CamEngineContext_t *c, const char *fn, uint32_t h, uint32_t v, uint32_t w, uint32_t ht) {
  trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: set Measurin windows[%d, %d, %d, %d] out of range [0, 0, %d, %d]\n", fn, h, v, w,
        ht, c->outFormWindow.width, c->outFormWindow.height);
  return RET_OUT_OF_RANGE;
}

}  // namespace

extern "C" {
#define CE_DRV_SIMPLE_FN_(block, Name, L, rule) \
  RESULT CamEngine##Name(H h) { return runSimple(k##Name, h); }
CE_DRIVER_SIMPLE(CE_DRV_SIMPLE_FN_)
#define CE_DRV_SET_FN_(block, Name, E, L, rule) \
  RESULT CamEngine##Name(H h, const E *p) { return runSet(k##Name, h, p); }
CE_DRIVER_SET(CE_DRV_SET_FN_)
RESULT CamEngineIspFuSaBistGetConfig(H h, CamEngineFuSaBistConfig_t *p) { return runGet(kIspFuSaBistGetConfig, h, p); }
RESULT CamEngineHistGetStatistic(H h, uint32_t bins[256]) { return runGet(kHistGetStatistic, h, bins); }
RESULT CamEngineHist64GetStatistic(H h, uint32_t bins[32]) { return runGet(kHist64GetStatistic, h, bins); }

// ---- digital gain ----
// A gain the tolerant test lets pass just outside the converter's domain is taken as the
// bound; NaN and infinities never pass.
RESULT CamEngineDgSetConfig(H h, const CamEngineDgConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  if (!pConfig) return RET_NULL_POINTER;
  static constexpr float kMax = 255.998f;
  const struct {
    float v;
    const char *name;
  } gains[] = {{pConfig->digitalGainR, "R"}, {pConfig->digitalGainB, "B"}, {pConfig->digitalGainGr, "Gr"},
               {pConfig->digitalGainGb, "Gb"}};
  for (const auto &g : gains) {
    if (!isfinite(g.v) || (g.v < 0.0f && !isFloatParamInRange(g.v, 0.0f))) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: Gigital gain configuration out of range, digitalGain%s: %f\n", __func__,
            g.name, static_cast<double>(g.v));
      return RET_OUT_OF_RANGE;
    }
  }
  for (const auto &g : gains) {
    if (g.v > kMax && !isFloatParamInRange(g.v, kMax)) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: Gigital gain configuration out of range, digitalGain%s: %f\n", __func__,
            g.name, static_cast<double>(g.v));
      return RET_OUT_OF_RANGE;
    }
  }
  auto fix = [](float v) {
    return static_cast<uint16_t>(UtlFloatToFix_U0808(v < 0.0f ? 0.0f : (v > kMax ? kMax : v)));
  };
  const LumicIspDgConfig_t d{fix(gains[0].v), fix(gains[1].v), fix(gains[2].v), fix(gains[3].v)};
  if (const RESULT rc = LumicIspDgSetConfig(h->hLumic, &d))
    return traced("%s: Can't set digital gain configuration (%d)\n", __func__, rc);
  h->dgConfig = *pConfig;
  return exitOk(__func__);
}

RESULT CamEngineDgGetConfig(H h, CamEngineDgConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  *pConfig = h->dgConfig;
  return exitOk(__func__);
}

// ---- histograms ----
RESULT CamEngineHistIsEnabled(H h, uint32_t *pEnabled) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pEnabled) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t on = 0;
  const RESULT rc = LumicIspHistIsEnabled(h->hLumic, &on);
  *pEnabled = rc == RET_SUCCESS ? on : 0;
  return traced("%s: LumicIspHistIsEnabled failed (%d)\n", __func__, rc);
}

RESULT CamEngineHist64IsEnabled(H h, uint32_t *pEnabled) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pEnabled) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t on = 0;
  const RESULT rc = LumicIspHist64IsEnabled(h->hLumic, &on);
  *pEnabled = rc == RET_SUCCESS ? on : 0;
  return traced("%s: LumicIspHist64IsEnabled failed (%d)\n", __func__, rc);
}

RESULT CamEngineHistSetHist256Mode(H h, const CamEngineHist256Config_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  const uint32_t mode = camdev_word(pConfig->mode);
  if (mode < 2 || mode > 5) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "Index:%d, %s: unsupport hist256 mode\n", h->ispHwId, __func__);
    return RET_NOT_SUPPORT;
  }
  return traced("%s: LumicIspHistSetMeasuringMode failed (%d)\n", __func__, LumicIspHistSetMeasuringMode(h->hLumic, mode));
}

RESULT CamEngineHistGetHist256Mode(H h, uint32_t *pMode) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pMode) return RET_NULL_POINTER;
  uint32_t mode = 0;
  if (const RESULT rc = LumicIspHistGetMeasuringMode(h->hLumic, &mode))
    return traced("%s: LumicIspHistGetMeasuringMode failed (%d)\n", __func__, rc);
  if (mode == 1 || mode > 5) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "Index:%d, %s: unsupport hist mode\n", h->ispHwId, __func__);
    return RET_NOT_SUPPORT;
  }
  *pMode = mode;
  return RET_SUCCESS;
}

RESULT CamEngineHistSetConfig(H h, const CamEngineHist256Config_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  const CamDeviceWindow_t &w = pConfig->window;
  if (!fits(h, w.hOffset, w.vOffset, w.width, w.height)) return windowOut(h, __func__, w.hOffset, w.vOffset, w.width, w.height);
  if (const RESULT rc = CamEngineHistSetHist256Mode(h, pConfig))
    return traced("%s: CamEngineHistSetHist256Mode failed (%d)\n", __func__, rc);
  if (const RESULT rc = LumicIspHistSetMeasuringWindow(h->hLumic, w.hOffset, w.vOffset, w.width, w.height))
    return traced("%s: LumicIspHistSetMeasuringWindow failed (%d)\n", __func__, rc);
  return exitOk(__func__);
}

RESULT CamEngineHistGetConfig(H h, CamEngineHist256Config_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t mode = 0;
  if (const RESULT rc = CamEngineHistGetHist256Mode(h, &mode))
    return traced("%s: CamEngineHistGetHist256Mode failed (%d)\n", __func__, rc);
  CamDeviceWindow_t w{};
  if (const RESULT rc = LumicIspHistGetMeasuringWindow(h->hLumic, &w.hOffset, &w.vOffset, &w.width, &w.height))
    return traced("%s: LumicIspHistGetMeasuringWindow failed (%d)\n", __func__, rc);
  pConfig->mode = static_cast<CamDeviceHist256Mode_t>(mode);
  pConfig->window = w;
  return exitOk(__func__);
}

RESULT CamEngineHist64SetHist64Mode(H h, const CamEngineHist64Config_t *pConfig, uint32_t *pMode) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig || !pMode) return RET_NULL_POINTER;
  const uint32_t mode = camdev_word(pConfig->mode);
  if (mode < 1 || mode > 5) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "Index:%d, %s: unsupport hist mode\n", h->ispHwId, __func__);
    return RET_NOT_SUPPORT;
  }
  *pMode = mode;
  return RET_SUCCESS;
}

RESULT CamEngineHist64SetHist64Channel(H h, const CamEngineHist64Config_t *pConfig, uint32_t *pChannel) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig || !pChannel) return RET_NULL_POINTER;
  const uint32_t ch = camdev_word(pConfig->channel);
  if (ch == 6 || ch > 7) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "Index:%d, %s: unsupport hist channel\n", h->ispHwId, __func__);
    return RET_NOT_SUPPORT;
  }
  *pChannel = ch;
  return RET_SUCCESS;
}

RESULT CamEngineHist64SetCoeff(H h, const CamEngineHist64Config_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_NULL_POINTER;
  const struct {
    float v;
    const char *name;
  } coeff[] = {{pConfig->rCoeff, "rCoeff"}, {pConfig->gCoeff, "gCoeff"}, {pConfig->bCoeff, "bCoeff"}};
  for (const auto &k : coeff) {
    // Written so that NaN fails too.
    if (!(static_cast<double>(k.v) >= 0.0 && static_cast<double>(k.v) <= 1.992)) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: %s out of range [%f, %f]: %f\n", __func__, k.name, 1.992, 0.0,
            static_cast<double>(k.v));
      return RET_OUT_OF_RANGE;
    }
  }
  return traced("%s: LumicIspHist64SetCoeff failed (%d)\n", __func__,
                LumicIspHist64SetCoeff(h->hLumic, coeff[0].v, coeff[1].v, coeff[2].v));
}

RESULT CamEngineHist64SetConfig(H h, const CamEngineHist64Config_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t mode = 0, channel = 0;
  if (const RESULT rc = CamEngineHist64SetHist64Mode(h, pConfig, &mode)) return rc;
  if (const RESULT rc = CamEngineHist64SetHist64Channel(h, pConfig, &channel)) return rc;
  const CamDeviceWindow_t &w = pConfig->window;
  if (!fits(h, w.hOffset, w.vOffset, w.width, w.height)) return windowOut(h, __func__, w.hOffset, w.vOffset, w.width, w.height);
  if (const RESULT rc = LumicIspHist64SetMeasuringMode(h->hLumic, mode))
    return traced("%s: LumicIspHist64SetMeasuringMode failed (%d)\n", __func__, rc);
  if (const RESULT rc = LumicIspHist64SetMeasuringChannel(h->hLumic, channel))
    return traced("%s: LumicIspHist64SetMeasuringChannel failed (%d)\n", __func__, rc);
  if (const RESULT rc = LumicIspHist64SetMeasuringWindow(h->hLumic, w.hOffset, w.vOffset, w.width, w.height))
    return traced("%s: LumicIspHist64SetMeasuringWindow failed (%d)\n", __func__, rc);
  if (const RESULT rc = CamEngineHist64SetCoeff(h, pConfig))
    return traced("%s: CamEngineHist64SetCoeff failed (%d)\n", __func__, rc);
  return exitOk(__func__);
}

RESULT CamEngineHist64GetHist64Mode(CamEngineHist64Config_t *pConfig, uint32_t mode) {
  if (!pConfig) return RET_NULL_POINTER;
  if (mode > 5) return RET_NOT_SUPPORT;
  pConfig->mode = static_cast<CamDeviceHist64Mode_t>(mode);
  return RET_SUCCESS;
}

RESULT CamEngineHist64GetHist64Channel(CamEngineHist64Config_t *pConfig, uint32_t channel) {
  if (!pConfig) return RET_NULL_POINTER;
  if (channel == 6 || channel > 7) return RET_NOT_SUPPORT;
  pConfig->channel = static_cast<CamDeviceHist64Channel_t>(channel);
  return RET_SUCCESS;
}

RESULT CamEngineHist64GetConfig(H h, CamEngineHist64Config_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t mode = 0, channel = 0;
  if (const RESULT rc = LumicIspHist64GetMeasuringMode(h->hLumic, &mode))
    return traced("%s: LumicIspHist64GetMeasuringMode failed (%d)\n", __func__, rc);
  if (const RESULT rc = LumicIspHist64GetMeasuringChannel(h->hLumic, &channel))
    return traced("%s: LumicIspHist64GetMeasuringChannel failed (%d)\n", __func__, rc);
  CamDeviceWindow_t &w = pConfig->window;
  if (const RESULT rc = LumicIspHist64GetMeasuringWindow(h->hLumic, &w.hOffset, &w.vOffset, &w.width, &w.height))
    return traced("%s: LumicIspHist64GetMeasuringWindow failed (%d)\n", __func__, rc);
  if (const RESULT rc = LumicIspHist64GetCoeff(h->hLumic, &pConfig->rCoeff, &pConfig->gCoeff, &pConfig->bCoeff))
    return traced("%s: LumicIspHist64GetCoeff failed (%d)\n", __func__, rc);
  if (const RESULT rc = CamEngineHist64GetHist64Mode(pConfig, mode)) {
    traced("%s: CamEngineHist64GetHist64Mode failed (%d)\n", __func__, rc);
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "Index:%d, %s: unsupport hist mode\n", h->ispHwId, __func__);
    return rc;
  }
  if (const RESULT rc = CamEngineHist64GetHist64Channel(pConfig, channel)) {
    traced("%s: CamEngineHist64GetHist64Channel failed (%d)\n", __func__, rc);
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "Index:%d, %s: unsupport hist channel\n", h->ispHwId, __func__);
    return rc;
  }
  return exitOk(__func__);
}

// ---- exposure statistics ----
RESULT CamEngineExpv2IsEnable(H h, uint32_t *pEnabled) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  return traced("%s: LumicIspExpV2IsEnabled failed: %d\n", __func__, LumicIspExpV2IsEnabled(h->hLumic, pEnabled));
}

// Sizes below the unit's minimum are raised. A window that no longer fits once raised is
// refused, so nothing beyond the output-formatter window is programmed.
RESULT CamEngineExpv2SetMeasuringWindow(H h, CamEngineWindow_t *pWindow) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pWindow) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  CamEngineWindow_t w = *pWindow;
  if (!fits(h, w.hOffset, w.vOffset, w.width, w.height)) return windowOut(h, __func__, w.hOffset, w.vOffset, w.width, w.height);
  static constexpr uint16_t kMinWidth = 450, kMinHeight = 129;
  if (w.width < kMinWidth) {
    trace(0, CAM_ENGINE_DRVCALL_INFO,
          "%s: set Measurin windows hSize %d need to be bigger or equal to %d, so auto to set this value\n", __func__,
          w.width, kMinWidth);
    w.width = kMinWidth;
  }
  if (w.height < kMinHeight) {
    trace(0, CAM_ENGINE_DRVCALL_INFO,
          "%s: set Measurin windows vSize %d, need to be bigger or equal to %d, so auto to set this value.\n", __func__,
          w.height, kMinHeight);
    w.height = kMinHeight;
  }
  if (!fits(h, w.hOffset, w.vOffset, w.width, w.height)) return windowOut(h, __func__, w.hOffset, w.vOffset, w.width, w.height);
  *pWindow = w;
  if (const RESULT rc = LumicIspExpV2SetMeasuringWindow(h->hLumic, w.hOffset, w.vOffset, w.width, w.height))
    return traced("%s: LumicIspExpV2SetMeasuringWindow failed: %d\n", __func__, rc);
  return exitOk(__func__);
}

RESULT CamEngineExpv2GetMeasuringWindow(H h, CamEngineWindow_t *pWindow) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pWindow) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  CamEngineWindow_t w{};
  if (const RESULT rc = LumicIspExpV2GetMeasuringWindow(h->hLumic, &w.hOffset, &w.vOffset, &w.width, &w.height))
    return traced("%s: LumicIspExpV2GetMeasuringWindow failed: %d\n", __func__, rc);
  *pWindow = w;
  return exitOk(__func__);
}

RESULT CamEngineExpV2SetInputSel(H h, uint32_t selection) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  if (selection > 3) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: inputSelect out of range\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  return traced("%s: LumicIspExpV2InputSel failed: %d\n", __func__, LumicIspExpV2InputSel(h->hLumic, selection));
}

RESULT CamEngineExpv2GetInputSel(H h, uint32_t *pSelection) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pSelection) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t s = 0;
  if (const RESULT rc = LumicIspExpV2GetInputSel(h->hLumic, &s))
    return traced("%s: LumicIspExpV2GetInputSel failed: %d\n", __func__, rc);
  if (s > 3) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: input select error(%d)\n", __func__, s);
    return RET_FAILURE;
  }
  *pSelection = s;
  return exitOk(__func__);
}

RESULT CamEngineExpV2GetStatistics(H h, uint32_t statistics[4096], uint32_t *pDataType) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pDataType) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  uint32_t type = 0;
  if (const RESULT rc = LumicIspExpV2GetStatistics(h->hLumic, reinterpret_cast<LumicIspExpV2Statistics_t *>(statistics), &type))
    return traced("%s: LumicIspExpV2GetStatistics failed: %d\n", __func__, rc);
  *pDataType = type;
  return exitOk(__func__);
}

// ---- safety mechanisms ----
RESULT CamEngineIspFuSaTimeOutEnable(H h, uint32_t pathMask) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  return traced("%s LumicIspFuSaTimeOutEnable failed:%d\n", __func__, LumicIspFuSaTimeOutEnable(h->hLumic, pathMask));
}

RESULT CamEngineIspFuSaPixelCountSetConfig(H h) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  static constexpr struct {
    RESULT (*set)(LumicDrvHandle_t);
    const char *failure;
  } kSteps[] = {
      {LumicIspFuSaPixelCountSetMrszSize, "%s LumicIspFuSaPixelCountSetMrszSize failed:%d\n"},
      {LumicIspFuSaPixelCountSetSrsz1Size, "%s LumicIspFuSaPixelCountSetSrsz1Size failed:%d\n"},
      {LumicIspFuSaPixelCountSetSrsz2Size, "%s LumicIspFuSaPixelCountSetSrsz2Size failed:%d\n"},
      {LumicIspFuSaPixelCountSetFiltSize, "%s LumicIspFuSaPixelCountSetFiltSize failed:%d\n"},
  };
  for (const auto &s : kSteps)
    if (const RESULT rc = s.set(h->hLumic)) return traced(s.failure, __func__, rc);
  return exitOk(__func__);
}

// Each pair is written as its read succeeds.
RESULT CamEngineIspFuSaPixelCountGetConfig(H h, CamEngineFuSaPixelCountConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  const struct {
    RESULT (*get)(LumicDrvHandle_t, CamDeviceFusaPixelCountSize_t *);
    CamDeviceFusaPixelCountSize_t *out;
    const char *failure;
  } steps[] = {
      {LumicIspFuSaPixelCountGetMrszSize, &pConfig->mrszSize, "%s LumicIspFuSaPixelCountGetMrszSize failed:%d\n"},
      {LumicIspFuSaPixelCountGetSrsz1Size, &pConfig->srsz1Size, "%s LumicIspFuSaPixelCountGetSrsz1Size failed:%d\n"},
      {LumicIspFuSaPixelCountGetSrsz2Size, &pConfig->srsz2Size, "%s LumicIspFuSaPixelCountGetSrsz2Size failed:%d\n"},
      {LumicIspFuSaPixelCountGetFiltSize, &pConfig->filtSize, "%s LumicIspFuSaPixelCountGetFiltSize failed:%d\n"},
  };
  for (const auto &s : steps) {
    CamDeviceFusaPixelCountSize_t size{};
    if (const RESULT rc = s.get(h->hLumic, &size)) return traced(s.failure, __func__, rc);
    *s.out = size;
  }
  return exitOk(__func__);
}

// The CRC steps: no state rule, no entry trace.
RESULT CamEngineIspFuSaCrcSetInReverse(H h, const CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  const uint32_t mode = camdev_word(p->crcInRevEnMode);
  return LumicIspFuSaCrcSetInReverse(h->hLumic, mode <= 2 ? mode : 0);
}
RESULT CamEngineIspFuSaCrcSetOutReverse(H h, const CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  return LumicIspFuSaCrcSetOutReverse(h->hLumic, camdev_word(p->crcOutRevEn));
}
RESULT CamEngineIspFuSaCrcSetXor(H h, const CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  return LumicIspFuSaCrcSetXor(h->hLumic, camdev_word(p->crcXorEn));
}
RESULT CamEngineIspFuSaCrcSetRoi(H h, const CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  if (const RESULT rc = LumicIspFuSaCrcSetMpRoi(h->hLumic, &p->crcMpRoi)) return rc;
  if (const RESULT rc = LumicIspFuSaCrcSetSp1Roi(h->hLumic, &p->crcSp1Roi)) return rc;
  return LumicIspFuSaCrcSetSp2Roi(h->hLumic, &p->crcSp2Roi);
}
RESULT CamEngineIspFuSaCrcSetCrcLevelandRoi(H h, const CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  const uint32_t level = camdev_word(p->crcLevel);
  if (level > 2) {
    trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s Crc Level Error, crcLevel: %d\n", __func__, level);
    return RET_WRONG_HANDLE;
  }
  if (const RESULT rc = LumicIspFuSaCrcSetLevel(h->hLumic, level)) return rc;
  return level == 0 ? CamEngineIspFuSaCrcSetRoi(h, p) : RET_SUCCESS;
}
RESULT CamEngineIspFuSaCrcGetLevel(H h, CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  uint32_t level = 0;
  if (const RESULT rc = LumicIspFuSaCrcGetLevel(h->hLumic, &level)) return rc;
  if (level <= 2) p->crcLevel = static_cast<CamDeviceFusaCrcLevel_t>(level);
  return RET_SUCCESS;
}
RESULT CamEngineIspFuSaCrcGetRoi(H h, CamEngineFuSaCrcConfig_t *p) {
  if (!h) return RET_WRONG_HANDLE;
  if (!p) return RET_NULL_POINTER;
  if (const RESULT rc = LumicIspFuSaCrcGetMpRoi(h->hLumic, &p->crcMpRoi)) return rc;
  if (const RESULT rc = LumicIspFuSaCrcGetSp1Roi(h->hLumic, &p->crcSp1Roi)) return rc;
  return LumicIspFuSaCrcGetSp2Roi(h->hLumic, &p->crcSp2Roi);
}

RESULT CamEngineIspFuSaCrcSetConfig(H h, const CamEngineFuSaCrcConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  if (const RESULT rc = CamEngineIspFuSaCrcSetInReverse(h, pConfig))
    return traced("%s CamEngineIspFuSaCrcSetInReverse failed:%d\n", __func__, rc);
  if (const RESULT rc = CamEngineIspFuSaCrcSetOutReverse(h, pConfig))
    return traced("%s CamEngineIspFuSaCrcSetOutReverse failed:%d\n", __func__, rc);
  if (const RESULT rc = CamEngineIspFuSaCrcSetXor(h, pConfig))
    return traced("%s CamEngineIspFuSaCrcSetXor failed:%d\n", __func__, rc);
  // The BIST's expected signatures follow the record's own input mode, unmapped.
  uint32_t bist = 0;
  if (const RESULT rc = LumicIspFuSaBistIsEnabled(h->hLumic, &bist))
    return traced("%s LumicIspFuSaBistIsEnabled failed:%d\n", __func__, rc);
  if (bist == 1) {
    if (const RESULT rc =
            LumicIspFuSaBistSetConfig(h->hLumic, camdev_word(pConfig->crcInRevEnMode),
                                      camdev_word(pConfig->crcOutRevEn), camdev_word(pConfig->crcXorEn)))
      return traced("%s LumicIspFuSaBistSetConfig failed:%d\n", __func__, rc);
  }
  if (const RESULT rc = CamEngineIspFuSaCrcSetCrcLevelandRoi(h, pConfig))
    return traced("%s CamEngineIspFuSaCrcSetCrcLevelandRoi failed:%d\n", __func__, rc);
  return exitOk(__func__);
}

RESULT CamEngineIspFuSaCrcGetConfig(H h, CamEngineFuSaCrcConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!running(h)) return RET_WRONG_STATE;
  if (const RESULT rc = CamEngineIspFuSaCrcGetLevel(h, pConfig))
    return traced("%s CamEngineIspFuSaCrcGetLevel failed:%d\n", __func__, rc);
  if (const RESULT rc = CamEngineIspFuSaCrcGetRoi(h, pConfig))
    return traced("%s CamEngineIspFuSaCrcGetRoi failed:%d\n", __func__, rc);
  uint32_t flag = 0;
  if (const RESULT rc = LumicIspFuSaCrcXorIsEnabled(h->hLumic, &flag))
    return traced("%s LumicIspFuSaCrcXorIsEnabled failed:%d\n", __func__, rc);
  pConfig->crcXorEn = static_cast<bool_t>(flag);
  if (const RESULT rc = LumicIspFuSaCrcOutReverseIsEnabled(h->hLumic, &flag))
    return traced("%s LumicIspFuSaCrcOutReverseIsEnabled failed:%d\n", __func__, rc);
  pConfig->crcOutRevEn = static_cast<bool_t>(flag);
  uint32_t mode = 0;
  if (const RESULT rc = LumicIspFuSaCrcInReverseIsEnabled(h->hLumic, &mode))
    return traced("%s LumicIspFuSaCrcInReverseIsEnabled failed:%d\n", __func__, rc);
  if (mode <= 2) pConfig->crcInRevEnMode = static_cast<CamDeviceFusaCrcReverseMode_t>(mode);
  return exitOk(__func__);
}

namespace {
// The driver's safety event as the engine's: the status words become the event data.
void forwardFuSaEvent(uint32_t event, CamDeviceFuSaMisVal_t *pStatus, void *pEngine) {
  auto *h = static_cast<H>(pEngine);
  if (const CamEngineEventCb_t cb = h->fusaCb.load(std::memory_order_acquire))
    cb(event, pStatus, h->fusaCbContext.load(std::memory_order_acquire));
}
}  // namespace

RESULT CamEngineIspFuSaRegisterEventCb(H h, CamEngineEventCb_t func, void *pUserContext) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!admitted(h, Rule::kInitOrRunning)) return RET_WRONG_STATE;
  // No callback still goes down, so that the driver answers it as before. The caller's pair
  // is kept only once the driver took the forwarder: a refused call leaves the one in use.
  const RESULT rc = LumicFuSaRegisterEventCb(h->hLumic, func ? forwardFuSaEvent : nullptr, h);
  if (rc != RET_SUCCESS) return traced("%s LumicFuSaRegisterEventCb failed:%d\n", __func__, rc);
  h->fusaCbContext.store(pUserContext, std::memory_order_release);
  h->fusaCb.store(func, std::memory_order_release);
  return RET_SUCCESS;
}

// ---- colour space: coefficients outside the converter's domain are refused whole ----
RESULT CamEngineCsmSetConfig(H h, const float matrix[9]) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!matrix) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  LumicIspCsmCoefficients_t k{};
  for (unsigned i = 0; i < 9; i++) {
    // Written so that NaN fails too.
    if (!(matrix[i] >= -2.0f && matrix[i] <= 1.996f)) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: colour space coefficient %d out of range: %f\n", __func__, i,
            static_cast<double>(matrix[i]));
      return RET_OUT_OF_RANGE;
    }
    k.coeff[i] = static_cast<int16_t>(UtlFloatToFix_S0207(matrix[i]));
  }
  return traced("%s LumicIspSetColorConversionCoefficients failed:%d\n", __func__,
                LumicIspSetColorConversionCoefficients(h->hLumic, &k));
}

// ---- compander expand: the last accepted curve kept in the engine ----
RESULT CamEngineCmpdExpandSetConfig(H h, CamEngineCmpdExpandConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  for (unsigned i = 0; i < 64; i++) {
    if (pConfig->expandCurvePx[i] >= 32) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: Compand expand configuration out of range, expandCurvePx[%d]: %d\n", __func__,
            i, pConfig->expandCurvePx[i]);
      return RET_OUT_OF_RANGE;
    }
  }
  for (uint32_t &y : pConfig->expandCurveY)
    if (y > 0xFFFFFFu) y = 0xFFFFFFu;
  LumicIspCmpdExpandConfig_t d{};
  memcpy(d.curvePx, pConfig->expandCurvePx, sizeof d.curvePx);
  memcpy(d.curveY, pConfig->expandCurveY, sizeof d.curveY);
  if (const RESULT rc = LumicIspCmpdExpandSetConfig(h->hLumic, &d))
    return traced("%s: Can't set compand expand configuration   (%d)\n", __func__, rc);
  h->cmpdExpandConfig = *pConfig;
  return exitOk(__func__);
}

RESULT CamEngineCmpdExpandGetConfig(H h, CamEngineCmpdExpandConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  *pConfig = h->cmpdExpandConfig;
  return exitOk(__func__);
}

RESULT CamEngineCpdExpandGetStatus(H h, uint32_t *pActive, CamEngineCmpdExpandConfig_t *pConfig) {
  if (const RESULT rc = enter(__func__, h)) return rc;
  if (!pActive || !pConfig) return RET_NULL_POINTER;
  if (!running(h)) return RET_WRONG_STATE;
  if (const RESULT rc = LumicIspCmpdExpandIsActivated(h->hLumic, pActive)) return rc;
  if (*pActive == 0) return RET_SUCCESS;
  LumicIspCmpdExpandConfig_t d{};
  if (const RESULT rc = LumicIspCmpdExpandGetConfig(h->hLumic, &d))
    return traced("%s: Can't get compand expand configuration   (%d)\n", __func__, rc);
  memcpy(pConfig->expandCurvePx, d.curvePx, sizeof d.curvePx);
  memcpy(pConfig->expandCurveY, d.curveY, sizeof d.curveY);
  for (unsigned i = 0; i < 64; i++) {
    if (d.curvePx[i] >= 32) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: Compand expand configuration out of range, expandCurvePx[%d]: %d\n", __func__,
            i, d.curvePx[i]);
      return RET_OUT_OF_RANGE;
    }
  }
  for (unsigned i = 0; i < 64; i++) {
    if (d.curveY[i] > 0xFFFFFFu) {
      trace(0, CAM_ENGINE_DRVCALL_ERROR, "%s: Compand expand configuration out of range, expandCurveY[%d]: %d\n", __func__,
            i, d.curveY[i]);
      return RET_OUT_OF_RANGE;
    }
  }
  return exitOk(__func__);
}

}  // extern "C"

// ---- the group's registry ----
namespace cam_engine::calls {
namespace {
#define CE_DRV_SIMPLE_ENTRY_(block, Name, L, rule)                                 \
  {"CamEngine" #Name, ISP_BLOCK_##block, Op::kSimple, Rule::rule, 0, NullAt::kBefore, 0, \
   [](H h, void *, void *, void *) { return CamEngine##Name(h); }},
#define CE_DRV_SET_ENTRY_(block, Name, E, L, rule)                                             \
  {"CamEngine" #Name, ISP_BLOCK_##block, Op::kSet, Rule::rule, 9, NullAt::kBefore, sizeof(E), \
   [](H h, void *a, void *, void *) { return CamEngine##Name(h, static_cast<const E *>(a)); }},
#define CE_DRV_GET_ENTRY_(block, Name, E, L, rule)                                                 \
  {"CamEngine" #Name, ISP_BLOCK_##block, Op::kGet, Rule::rule, 9, NullAt::kBefore, sizeof(E),     \
   [](H h, void *a, void *, void *) { return runGet(k##Name, h, a); }},
const Entry kEntries[] = {CE_DRIVER_SIMPLE(CE_DRV_SIMPLE_ENTRY_) CE_DRIVER_SET(CE_DRV_SET_ENTRY_)
                              CE_DRIVER_GET(CE_DRV_GET_ENTRY_)};
}  // namespace

Entries driverEntries() { return {kEntries, sizeof kEntries / sizeof kEntries[0]}; }

}  // namespace cam_engine::calls
