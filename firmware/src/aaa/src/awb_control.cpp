// The built-in AWB algorithm: context and defaults, configuration, mode, ROI, status and reset,
// the exposure prior that adapts the damping coefficient, and the metadata event.
#include "awb_internal.h"
#include "oslayer.h"

CREATE_TRACER(AWBC_INFO, "AWBC_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AWBC_WARNNING, "AWBC_WARNNING: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(AWBC_ERROR, "AWBC_ERROR: ", TRACE_LEVEL_ERROR, 1);

using namespace awb;

namespace {

constexpr uint32_t kTraceModule = 44;
constexpr uint16_t kCctTable[AWB_CCT_ILLUMINANTS] = {2856, 5000, 6500, 7500, 4000, 4200, 2300};
constexpr float kInitialHistory[4] = {1.8f, 1.06f, 1.06f, 2.1f};

constexpr AwbWeightedPoint_t kNeutralPoint = {0, 1.0f, 1.0f, 2.0f, 1.0f};
constexpr AwbConfoundPoint_t kNeutralConfound = {0, 1.0f, 1.0f, 2.0f};

void defaults(AwbContext_t *c) {
  c->roiWeight = 0.5f;
  c->useDamping = 1;
  for (auto &h : c->gainHistory) memcpy(h, kInitialHistory, sizeof h);
  for (float &g : c->appliedWbGain) g = 1.0f;
  c->dampCoef = 0.5f;
  for (float &t : c->confidenceThreshold) t = 3.0f;
  c->preferenceD65 = c->preferenceCwf = c->preferenceA = 256;
  for (auto &p : c->confoundPointCustom) p = kNeutralPoint;
  for (auto &p : c->calibPoint) p = kNeutralPoint;
  c->confoundPointCwf = c->confoundPointTl84 = c->confoundPointD65 = kNeutralConfound;
  for (auto &l : c->lightWeightLevel) {
    for (float &v : l.brightnessLevel) v = 1.0f;
    for (float &v : l.weight) v = 1.0f;
  }
  for (auto &g : c->grayPreference) {
    for (float &v : g.brightnessLevel) v = 1.0f;
    for (uint16_t &v : g.grayRgain) v = 256;
    for (uint16_t &v : g.grayBgain) v = 256;
  }
  c->wbGainLowLimit = 1.0f;
  c->wbGainHighLimit = 3.99f;
  c->performanceMode = 1;
  c->awbEnterLockThreshold = 0.03f;
  c->awbEnterUnlockThreshold = 0.02f;
  memcpy(c->cctTable, kCctTable, sizeof kCctTable);
  c->nonLinearThd = 220.0f;
}

uint32_t nullArgument(const char *format, const char *name) {
  trace(0, AWBC_ERROR, format, name);
  return kNull;
}

// Colour-correction elements stay within what the hardware holds; a value that is not a number
// becomes 0 so that the matrix is always finite.
float ccLimit(float v) {
  if (v != v) return 0.0f;
  return v >= 7.9f ? 7.9f : (v <= -8.0f ? -8.0f : v);
}

// The share f of the second-nearest illuminant of a metadata point; 0 (the nearest alone) when
// the point lies off the segment between the two or a denominator vanishes.
float metadataShare(const AwbContext_t *c, const Nearest &m, float r, float b) {
  if (m.s == m.n) return 0.0f;
  const float *wn = c->calib.illumination[m.n].manualWb;
  const float *ws = c->calib.illumination[m.s].manualWb;
  if (!(fabsf(wn[0]) > 1e-6f)) return 0.0f;
  const float slope = wn[3] / wn[0];
  const float den = ws[3] - ws[0] * slope;
  if (!(fabsf(den) > 1e-6f)) return 0.0f;
  const float bs = (b - r * slope) / den;
  const float an = (r - ws[0] * bs) / wn[0];
  if (!(an >= 0.0f && an <= 1.0f && bs >= 0.0f && bs <= 1.0f)) return 0.0f;
  const float sum = an + bs;
  const float f = sum > 1e-6f ? bs / sum : 0.0f;
  return isfinite(f) ? f : 0.0f;
}

}  // namespace

extern "C" AwbContext_t *AwbCreateInstance(void) {
  setTraceModule(AWBC_INFO, kTraceModule);
  setTraceModule(AWBC_WARNNING, kTraceModule);
  setTraceModule(AWBC_ERROR, kTraceModule);
  auto *c = static_cast<AwbContext_t *>(osMalloc(sizeof(AwbContext_t)));
  if (c == nullptr) {
    trace(0, AWBC_ERROR, "%s allocate AWB lib handle fail.\n", "AwbCreateInstance");
    return nullptr;
  }
  memset(c, 0, sizeof *c);
  defaults(c);
  return c;
}

extern "C" void AwbSetDefaults(AwbContext_t *ctx) {
  if (ctx != nullptr) defaults(ctx);
}

extern "C" void AwbDestroyInstance(AwbContext_t *ctx) {
  if (ctx == nullptr) return;
  if (ctx->statsCopy != nullptr) (void)osFree(ctx->statsCopy);
  (void)osFree(ctx);
}

extern "C" uint32_t AwbSetConfig(AwbContext_t *c, const KvoAwbConfig_t *cfg) {
  if (c == nullptr || cfg == nullptr) return nullArgument("%s ctx or config is NULL\n", "AwbSetConfig");
  // Counts are copy counts into fixed arrays: anything larger stops at the array.
  c->calib = cfg->calib;
  c->illuminationNum = static_cast<uint8_t>(cfg->calib.illuminationNum > AWB_ILLUMINATIONS ? AWB_ILLUMINATIONS
                                                                                           : cfg->calib.illuminationNum);
  c->calib.illuminationNum = c->illuminationNum;
  c->useDamping = cfg->useDamping;
  memcpy(c->confidenceThreshold, cfg->confidenceThreshold, sizeof c->confidenceThreshold);
  c->temptureEnbale = cfg->temptureEnbale;
  c->preferenceD65 = cfg->preferenceD65;
  c->preferenceCwf = cfg->preferenceCwf;
  c->preferenceA = cfg->preferenceA;
  c->confoundPointNum = cfg->confoundPointNum > AWB_CUSTOM_POINTS ? AWB_CUSTOM_POINTS : cfg->confoundPointNum;
  c->confoundPointCustomEnable = cfg->confoundPointCustomEnable;
  memcpy(c->confoundPointCustom, cfg->confoundPointCustom, c->confoundPointNum * sizeof(AwbWeightedPoint_t));
  c->confoundPointCwf = cfg->confoundPointCwf;
  c->confoundPointTl84 = cfg->confoundPointTl84;
  c->confoundPointD65 = cfg->confoundPointD65;
  memcpy(c->lightWeightLevel, cfg->lightWeightLevel, sizeof c->lightWeightLevel);
  memcpy(c->grayPreference, cfg->grayPreference, sizeof c->grayPreference);
  c->calibPointNum = cfg->calibPointNum > AWB_CUSTOM_POINTS ? AWB_CUSTOM_POINTS : cfg->calibPointNum;
  c->calibPointCustomEnable = cfg->calibPointCustomEnable;
  memcpy(c->calibPoint, cfg->calibPoint, c->calibPointNum * sizeof(AwbWeightedPoint_t));
  c->otp = cfg->otp;
  c->wbGainLowLimit = cfg->wbGainLowLimit;
  c->wbGainHighLimit = cfg->wbGainHighLimit;
  c->performanceMode = cfg->performanceMode;
  c->awbEnterLockThreshold = cfg->awbEnterLockThreshold;
  c->awbEnterUnlockThreshold = cfg->awbEnterUnlockThreshold;
  c->useManualDampCoff = cfg->useManualDampCoff;
  if (cfg->useManualDampCoff != 0) c->dampCoef = cfg->manualDampCoff;
  c->nonLinearThd = cfg->nonLinearThd;
  return AwbExpPriorInit(c, &cfg->calib);
}

extern "C" uint32_t AwbSetMode(AwbContext_t *c, const KvoAwbMode_t *mode) {
  if (c == nullptr || mode == nullptr) return nullArgument("%s ctx or awbMode is NULL\n", "AwbSetMode");
  if (mode->mode > 1) {
    trace(0, AWBC_ERROR, "awb mode setting fail, please check\n");
    return kUnsupported;
  }
  c->mode = mode->mode;
  return kOk;
}

extern "C" uint32_t AwbSetROI(AwbContext_t *c, const Kvo3ARoi_t *roi) {
  if (c == nullptr || roi == nullptr) return nullArgument("%s ctx or pKvo3ARoi is NULL\n", "AwbSetROI");
  const uint8_t n = roi->roiNum > KVO3A_ROI_WINDOWS ? KVO3A_ROI_WINDOWS : roi->roiNum;
  c->roiWeight = roi->roiWeight;
  c->roiNum = n;
  if (n == 0) {
    memset(c->roiWindow, 0, sizeof c->roiWindow);
  } else {
    memcpy(c->roiWindow, roi->roiWindow, n * sizeof(Kvo3ARoiWindow_t));
  }
  return kOk;
}

extern "C" uint32_t AwbGetStatus(AwbContext_t *c, uint32_t *status) {
  if (c == nullptr || status == nullptr) return nullArgument("%s ctx or status is NULL\n", "AwbGetStatus");
  *status = c->awbState;
  return kOk;
}

extern "C" uint32_t AwbReset(AwbContext_t *c) {
  if (c == nullptr) return nullArgument("AWB LOG: %s ctx is NULL.\n", "AwbReset");
  if (c->awbState != 0) {
    c->awbState = 1;
    c->lockCounter = 0;
  }
  return kOk;
}

extern "C" uint32_t AwbExpPriorInit(AwbContext_t *c, const KvoAwbCalibData_t *p) {
  if (c == nullptr || p == nullptr) return kNull;
  if (p->expPriorFilterSizeMax == 0 || p->expPriorFilterSizeMax > AWB_EXP_PRIOR_RING) return kFailed;
  c->calib.fIIRDampCoefAdd = p->fIIRDampCoefAdd;
  c->calib.fIIRDampCoefSub = p->fIIRDampCoefSub;
  c->calib.fIIRDampFilterThreshold = p->fIIRDampFilterThreshold;
  c->calib.fIIRDampingCoefMin = p->fIIRDampingCoefMin;
  c->calib.fIIRDampingCoefMax = p->fIIRDampingCoefMax;
  c->calib.fIIRDampingCoefInit = p->fIIRDampingCoefInit;
  c->calib.expPriorFilterSizeMax = p->expPriorFilterSizeMax;
  if (c->awbState == 0) return AwbExpResizeIIRFilter(c, p->expPriorFilterSizeMax, p->fIIRDampingCoefInit);
  c->expPriorSize = p->expPriorFilterSizeMax;
  return kOk;
}

extern "C" uint32_t AwbExpResizeIIRFilter(AwbContext_t *c, uint16_t size, float initial) {
  if (c == nullptr) return kNull;
  if (size == 0 || size > AWB_EXP_PRIOR_RING) return kFailed;
  c->expPriorSize = size;
  for (uint16_t i = 0; i < size; ++i) c->expPriorFilter[i] = initial;
  c->expPriorPos = 0;
  return kOk;
}

extern "C" float ExpPriorMeanValue(const float *values, uint16_t count) {
  if (values == nullptr || count == 0) return 0.0f;
  float sum = 0;
  for (uint16_t i = 0; i < count; ++i) sum += values[i];
  return sum / static_cast<float>(count);
}

extern "C" uint32_t ExpPriorAddToIIRFilter(AwbContext_t *c, float value) {
  if (c == nullptr) return kNull;
  if (c->expPriorSize == 0) return kFailed;
  if (c->expPriorPos >= c->expPriorSize) c->expPriorPos = 0;
  c->expPriorFilter[c->expPriorPos] = value;
  if (++c->expPriorPos >= c->expPriorSize) c->expPriorPos = 0;
  return kOk;
}

extern "C" uint32_t calcExposurePrior(AwbContext_t *c) {
  if (c == nullptr) return nullArgument("%s ctx is NULL\n", "calcExposurePrior");
  const Kvo3AAwbController_t *blk = c->hController;
  const float a = blk->totalGain * blk->intTime * c->calib.kFactor;
  // A ring never sized has no mean to compare with: the damping stays.
  if (!(a > 0.00001f) || !isfinite(a) || c->expPriorSize == 0) return kOk;
  float b = (-logf(a) - 3.21888f) * 0.9f + 0.5f;
  b = b < 0.5f ? 0.5f : (b > 1.0f ? 1.0f : b);
  c->expPriorState = b >= 1.0f ? 1u : (b <= 0.5f ? 0u : 2u);
  const float p = 1.0f - b;
  const float mean = ExpPriorMeanValue(c->expPriorFilter, c->expPriorSize);
  (void)ExpPriorAddToIIRFilter(c, p);
  const KvoAwbCalibData_t &k = c->calib;
  float d = c->dampCoef + (fabsf(mean - p) > k.fIIRDampFilterThreshold ? -k.fIIRDampCoefSub : k.fIIRDampCoefAdd);
  if (d < k.fIIRDampingCoefMin) d = k.fIIRDampingCoefMin;
  if (d > k.fIIRDampingCoefMax) d = k.fIIRDampingCoefMax;
  c->dampCoef = d;
  return kOk;
}

extern "C" uint32_t AwbMetaDataEvent(AwbContext_t *c, const Kvo3AMetaDataEvent_t *e) {
  if (c == nullptr || e == nullptr) return nullArgument("%s ctx is NULL\n", "AwbMetaDataEvent");
  if (e->awbValid == 0) return kOk;
  if (illuminants(c) == 0) return kOk;  // nothing calibrated to correct towards
  const float r = e->wbGain[0], b = e->wbGain[3];
  Nearest m = nearestTwo(c, r, b);
  if (m.n < 0) m.n = m.s = 0;  // a point that is not a number: the first illuminant alone
  const float f = metadataShare(c, m, r, b);
  Kvo3AAwbMetaDataController_t *out = c->hMetaDataController;
  const AwbCtrlIllumination_t &in = c->calib.illumination[m.n];
  const AwbCtrlIllumination_t &is = c->calib.illumination[m.s];
  out->illuWeight[m.s] = f;
  out->illuWeight[m.n] = 1.0f - f;
  for (int j = 0; j < 9; ++j) out->ccMatrix[j] = ccLimit(f * is.manualCcMatrix[j] + (1.0f - f) * in.manualCcMatrix[j]);
  for (int j = 0; j < 3; ++j) out->ccOffset[j] = in.manualCcOffset[j];
  return kOk;
}
