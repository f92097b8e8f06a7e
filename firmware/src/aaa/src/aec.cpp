// The built-in AE algorithm: context and defaults, configuration, mode and ROI, the metering of
// a frame (whole frame, strategies, ROI), the lux index and the metadata event.
#include <string.h>

#include "aec_internal.h"
#include "oslayer.h"

// Meters a 32 x 32 grid of statistics into a mean luma and derives a lux index from it and the
// exposure. AeStatisticProcess has to run first, as it checks the layout, allocates the luma grid
// and takes over the HDR ratio. AeCalcMeanLuma then meters the whole frame and corrects the mean
// by strategy and by ROI. AecCaclIndex uses the unscaled luma left behind by that step.
// AecMetaDataEvent runs the same sequence on one captured frame and shares the same context, so it
// replaces the grid and luma of the last metered frame.
CREATE_TRACER(AEC_INFO, "AEC_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AEC_WARNNING, "AEC_WARNNING: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(AEC_ERROR, "AEC_ERROR: ", TRACE_LEVEL_ERROR, 1);

using namespace aec;

namespace {

constexpr uint32_t kTraceModule = 44;
constexpr double kLnLuxStep = 0.02955880224154443;  // ln(1.03)
// Only the first four entries carry values, matching the level of 4 that defaults() sets for both
// tables.
constexpr float kDefaultRepress[AEC_LOWLIGHT_POINTS] = {1.0f, 0.8f, 0.6f, 0.4f, 0, 0, 0, 0};
constexpr float kDefaultGain[AEC_LOWLIGHT_POINTS] = {4, 8, 16, 32, 0, 0, 0, 0};

// Sets tuning values and starting measurements only. The luma grid, ROI windows, controllers and
// state are left alone, so it can be applied to a context already in use without losing the grid.
void defaults(AecContext_t *c) {
  c->setPoint = 50.0f;
  c->tolerance = 20.0f;
  c->flickerTime = 0.01f;
  c->dampOver = c->dampUnder = c->dampUnderRatio = 0.5f;
  c->dampUnderGain = 1.0f;
  c->dampOverRatio = 2.0f;
  c->dampOverGain = 1.0f;
  c->motionFilter = 0.5f;
  c->motionThreshold = 0.7f;
  c->targetFilter = 0.5f;
  memcpy(c->lowlightLinearRepress, kDefaultRepress, sizeof kDefaultRepress);
  memcpy(c->lowlightLinearGain, kDefaultGain, sizeof kDefaultGain);
  memcpy(c->lowlightHdrRepress, kDefaultRepress, sizeof kDefaultRepress);
  memcpy(c->lowlightHdrGain, kDefaultGain, sizeof kDefaultGain);
  c->lowlightLinearLevel = c->lowlightHdrLevel = 4;
  c->wdrContrastMin = 10.0f;
  c->wdrContrastMax = 110.0f;
  c->highLightLumathr = 180.0f;
  c->histRatioSlope = 15.0f;
  c->maxHistOffset = 0.5f;
  c->lowLightLumathr = 20.0f;
  c->roiWeight = 0.5f;
  // Starts above zero because luxIndexOf skips its calculation for a luma that is not positive.
  c->unscaledLuma = c->meanLuma = c->prevMeanLuma = 0.1f;
  c->curExposure = c->convertedExposure = 0.1f;
  c->smoothedTarget = 50.0f;
  for (float &w : c->windowWeight) w = 1.0f;
  c->performanceMode = 1;
}

uint32_t nullCtx(const char *name) {
  trace(0, AEC_ERROR, "%s ctx is NULL.\n", name);
  return kNull;
}

// Sums counters 1 and 2 of a block's four. The 64-bit cast prevents wrapping: two counts of
// 3000000000 add up to 6000000000, which 32 bits cannot hold.
double greens(const uint32_t *stats, uint32_t block) {
  return static_cast<double>(static_cast<uint64_t>(stats[4 * block + 1]) + stats[4 * block + 2]);
}

// Whole-frame weighted metering into the luma grid, meanLuma and unscaledLuma.
uint32_t globalMetering(AecContext_t *c, const Kvo3AEventData_t *e) {
  // Steps 2 and 4 read 2 x 2 patches instead of single blocks: on the 32 x 32 grid, step 2 reads
  // 256 patches covering it all, and step 4 reads 64 patches, a quarter of the blocks.
  uint32_t step;
  switch (c->performanceMode) {
    case 1: step = 1; break;
    case 2: step = 2; break;
    case 4: step = 4; break;
    default:
      trace(0, AEC_ERROR, "AE performanceOptiMode wrong\n");
      return kUnsupported;
  }
  const uint32_t n = c->gridSize;
  const uint32_t *stats = e->statistics;
  const float *w = c->windowWeight;
  const bool hdr = c->hdrRatioValid == 1;
  // A width above 32 is capped to keep the shift below within 64 bits. For 24 bits, top is
  // 16777215, which becomes a luma just under 256 after the division by 65536.
  const uint32_t bits = e->statsBitWidth < 32 ? e->statsBitWidth : 32;
  const double top = static_cast<double>((uint64_t{1} << bits) - 1);
  double sum = 0, unscaledSum = 0, weightSum = 0;
  for (uint32_t g = 0; g < n; g += step) {
    for (uint32_t h = 0; h < n; h += step) {
      const uint32_t m = g * n + h;
      double value;
      if (step == 1) {
        value = greens(stats, m) / 2.0;
      } else {
        // Eight green counters are averaged with the block weights already applied, which is why
        // the patch is later added without a weight. The fixed offsets 32 and 33 reach the next
        // row and rely on the grid size check in AeStatisticProcess.
        value = (greens(stats, m) * w[m] + greens(stats, m + 32) * w[m + 32] + greens(stats, m + 1) * w[m + 1] +
                 greens(stats, m + 33) * w[m + 33]) / 8.0;
        weightSum += (static_cast<double>(w[m]) + w[m + 1] + w[m + 32] + w[m + 33]) / 4.0;
      }
      double u = 0, v = value;
      if (hdr) {
        u = value < top ? value : top;
        // Scales by the exposure ratio and clips to full scale: at 24 bits, 4000000 times a ratio
        // of 8 clips to 16777215. The unscaled copy u stays 4000000 for the lux index.
        v = value * c->hdrRatio;
        v = v < top ? v : top;
      }
      const float luma = static_cast<float>(v / 65536.0);
      c->lumaGrid[m] = luma;
      if (step == 1) {
        sum += w[m] * v;
        unscaledSum += w[m] * u;
        weightSum += w[m];
      } else {
        c->lumaGrid[m + 1] = c->lumaGrid[m + 32] = c->lumaGrid[m + 33] = luma;
        sum += v;
        unscaledSum += u;
      }
    }
  }
  // Weights that sum to nothing meter as black rather than dividing by zero.
  const double mean = weightSum > 0 ? sum / weightSum / 65536.0 : 0.0;
  const double unscaled = weightSum > 0 ? unscaledSum / weightSum / 65536.0 : 0.0;
  // Without HDR, u is never filled, so the plain mean serves as the unscaled luma.
  const double ref = hdr ? unscaled : mean;
  // The floor keeps luxIndexOf from dividing by zero on a black frame.
  c->unscaledLuma = static_cast<float>(ref > 0.0001 ? ref : 0.0001);
  double luma = mean;
  // Nearly continuous at the threshold: 220 maps to about 220.5, while 240 becomes about 387. Only
  // meanLuma is stretched; unscaledLuma was stored before this.
  if (luma > 220.0) luma = luma * 8.343 - 1615.0;  // extends a saturated frame's range
  c->meanLuma = static_cast<float>(luma > 0.0001 ? luma : 0.0001);
  return kOk;
}

// High-light repression (mode 1) or low-light priority (mode 2) over the luma grid.
void strategyCorrection(AecContext_t *c) {
  // The caller admits only modes 1 and 2, so anything that is not 1 here means low-light priority.
  const bool high = c->aeStrategyMode == 1;
  const uint32_t k = static_cast<uint32_t>(c->gridSize) * c->gridSize;
  // The minima start at 256 so that ordinary luma values replace them.
  float largest = 0, second = 0, smallest = 256, secondSmallest = 256;
  double scaled = 0, counts = 0;
  for (uint32_t i = 0; i < k; ++i) {
    float &entry = c->lumaGrid[i];
    if (entry > largest) {
      // Tracks the two largest distinct values, so repeats do not count twice: 10, 200, 200, 180
      // gives 200 and 180. These comparisons must stay ahead of the scaling below, which changes
      // the entry.
      second = largest;
      largest = entry;
    } else if (entry > second && entry < largest) {
      second = entry;
    }
    if (entry < smallest) {
      secondSmallest = smallest;
      smallest = entry;
    } else if (entry < secondSmallest && entry > smallest) {
      secondSmallest = entry;
    }
    const bool picked = high ? entry > c->highLightLumathr : entry < c->lowLightLumathr;
    if (picked) {
      entry *= c->histRatioSlope;  // written back: ROI and scene evaluation see it too
      // Counting a picked block histRatioSlope times makes this a weighted mean: with slope 15 and
      // threshold 180, blocks of 200 and 100 give (3000 + 100) / 16 = 193.75.
      counts += c->histRatioSlope;
    } else {
      counts += 1;
    }
    scaled += entry;
  }
  const float spread = ((largest + second) - (smallest + secondSmallest)) / 2.0f;
  float r = spread / 128.0f;
  // A uniform grid leaves the second extremes at their starting values and makes the spread
  // negative; the floor of 1 covers that as well as low contrast.
  if (r < 1.0f) r = 1.0f;
  const float histMean = counts > 0 ? static_cast<float>(scaled / counts) : 0.0f;
  // Higher contrast raises the share of the mean in high-light mode and lowers it in low-light
  // mode. With r = 1, a mean of 100 and a histMean of 193.75, both give 146.875.
  const float result = high ? (r * c->meanLuma + histMean) / 2.0f : (c->meanLuma * (2.0f - r) + histMean) / 2.0f;
  if (result > 1e-6f) {
    // maxHistOffset sets how far the mean moves towards the result: at 0.5, a mean of 100 and a
    // result of 146.875 give about 123.4.
    c->meanLuma = c->maxHistOffset * result + (1.0f - c->maxHistOffset) * c->meanLuma;
  } else {
    trace(0, AEC_ERROR, high ? " AE LOG: HighLightRepress function not running status\n"
                             : " AE LOG: lowlightPrio function not running status\n");
  }
}

float ceilTo(float v) {
  const float t = truncate(v);
  return t < v ? t + 1.0f : t;
}

// Returns the weighted mean luma of the ROI windows, or 0 when it cannot be determined, which
// AeCalcMeanLuma treats as no ROI. It reads the grid after any strategy scaling.
float getRoiLuma(const AecContext_t *c, const Kvo3AEventData_t *e) {
  float weightSum = 0;
  for (uint32_t i = 0; i < c->roiNum; ++i) weightSum += c->roiWindow[i].weight;
  if (!(weightSum >= 1e-6f)) {
    trace(0, AEC_WARNNING, "ROI weight sum is zero, ROI function close.\n");
    return 0;
  }
  const float n = c->gridSize;
  const float width = e->windowWidth, height = e->windowHeight;
  if (width <= 0 || height <= 0) return 0;  // no measurement window to place the ROI in
  float result = 0;
  for (uint32_t i = 0; i < c->roiNum; ++i) {
    const Kvo3ARoiWindow_t &w = c->roiWindow[i];
    // Clamps to the grid before the unsigned conversion; negative and NaN positions become 0.
    auto edge = [n](float v) { return v > n ? n : (v > 0 ? v : 0); };
    // Edges are rounded outwards to whole blocks. In a window 1920 wide, offset 100 and width 200
    // give 1.67 and 5, so columns 1 to 4 are read.
    const uint32_t c0 = static_cast<uint32_t>(edge(truncate(w.hOffset * n / width)));
    const uint32_t c1 = static_cast<uint32_t>(edge(ceilTo((w.hOffset + w.width) * n / width)));
    const uint32_t r0 = static_cast<uint32_t>(edge(truncate(w.vOffset * n / height)));
    const uint32_t r1 = static_cast<uint32_t>(edge(ceilTo((w.vOffset + w.height) * n / height)));
    float sum = 0;
    uint32_t count = 0;
    for (uint32_t r = r0; r < r1; ++r) {
      for (uint32_t col = c0; col < c1; ++col) {
        sum += c->lumaGrid[r * c->gridSize + col];
        ++count;
      }
    }
    // A window that covers no block contributes 0, while its weight still counts in weightSum.
    const float average = count ? sum / static_cast<float>(count) : sum;
    result += w.weight * average / weightSum;
  }
  return result;
}

// Counts the 3 percent steps between a reference exposure and the one that would bring the luma to
// 50. An exposure 1000 times the reference at luma 25 gives 2000, or about 257 steps, so darker
// scenes score higher. Inputs that are not positive yield the calibration offset alone, limited to
// at least 0.
double luxIndexOf(double exposure, double unscaledLuma, double reference, float calib) {
  double index = 0;
  if (exposure > 0 && reference > 0 && unscaledLuma > 0) {
    index = log(exposure * (50.0 / unscaledLuma) / reference) / kLnLuxStep;
    if (!(index > 0)) index = 0;
  }
  const double lux = calib + index;
  return lux > 0 ? lux : 0;
}

}  // namespace

// Returns a zeroed context with defaults, or null when memory runs out. The luma grid is allocated
// on the first accepted frame, and the controller pointers start null, which AecCaclIndex and
// AecMetaDataEvent reject.
extern "C" AecContext_t *AecCreateInstance(void) {
  setTraceModule(AEC_INFO, kTraceModule);
  setTraceModule(AEC_WARNNING, kTraceModule);
  setTraceModule(AEC_ERROR, kTraceModule);
  auto *c = static_cast<AecContext_t *>(osMalloc(sizeof(AecContext_t)));
  if (c == nullptr) {
    trace(0, AEC_ERROR, "%s allocate ae lib handle fail.\n", "AecCreateInstance");
    return nullptr;
  }
  memset(c, 0, sizeof *c);
  defaults(c);
  return c;
}

extern "C" void AecSetDefaults(AecContext_t *ctx) {
  if (ctx != nullptr) defaults(ctx);
}

extern "C" void AecDestroyInstance(AecContext_t *ctx) {
  if (ctx == nullptr) return;
  // The grid belongs to the context and goes first, while its pointer is still readable. The
  // controllers are not freed here.
  if (ctx->lumaGrid != nullptr) (void)osFree(ctx->lumaGrid);
  (void)osFree(ctx);
}

// Takes the values as given. A performanceMode other than 1, 2 or 4 is noticed only at the next
// metering, which then fails.
extern "C" uint32_t AecSetConfig(AecContext_t *c, const KvoAeConfig_t *k) {
  if (c == nullptr || k == nullptr) {
    trace(0, AEC_ERROR, "%s ctx or config is NULL.\n", "AecSetConfig");
    return kNull;
  }
  c->setPoint = k->setPoint;
  c->tolerance = k->tolerance;
  c->dampOver = k->dampOver;
  c->dampUnder = k->dampUnder;
  c->dampUnderRatio = k->dampUnderRatio;
  c->dampUnderGain = k->dampUnderGain;
  c->dampOverRatio = k->dampOverRatio;
  c->dampOverGain = k->dampOverGain;
  c->motionFilter = k->motionFilter;
  c->motionThreshold = k->motionThreshold;
  c->targetFilter = k->targetFilter;
  memcpy(c->lowlightLinearRepress, k->lowlightLinearRepress, sizeof c->lowlightLinearRepress);
  memcpy(c->lowlightLinearGain, k->lowlightLinearGain, sizeof c->lowlightLinearGain);
  c->lowlightLinearLevel = k->lowlightLinearLevel;
  memcpy(c->lowlightHdrRepress, k->lowlightHdrRepress, sizeof c->lowlightHdrRepress);
  memcpy(c->lowlightHdrGain, k->lowlightHdrGain, sizeof c->lowlightHdrGain);
  c->lowlightHdrLevel = k->lowlightHdrLevel;
  c->wdrContrastMin = k->wdrContrastMin;
  c->wdrContrastMax = k->wdrContrastMax;
  memcpy(c->expTable, k->expTable, sizeof c->expTable);
  memcpy(c->windowWeight, k->expv2WindowWeight, sizeof c->windowWeight);
  c->minExpForExlight = k->minExpForExlight;
  c->maxExpForExlight = k->maxExpForExlight;
  c->performanceMode = k->performanceMode;
  c->frameCalEnable = k->frameCalEnable;
  c->aeStrategyMode = k->aeStrategyMode;
  c->highLightLumathr = k->highLightLumathr;
  c->histRatioSlope = k->histRatioSlope;
  c->maxHistOffset = k->maxHistOffset;
  c->lowLightLumathr = k->lowLightLumathr;
  c->lumindexCalib = k->lumindexCalib;
  // Restarts the smoothed target at the new set point, so no remainder of the old one is carried
  // over.
  c->smoothedTarget = c->setPoint;
  return kOk;
}

// Unsupported selections are logged and leave the former setting in place, yet the call returns
// kOk.
extern "C" uint32_t AecSetMode(AecContext_t *c, const KvoAeMode_t *mode) {
  if (c == nullptr || mode == nullptr) return nullCtx("AecSetMode");
  if (mode->semMode <= 1) {
    c->semMode = mode->semMode;
  } else {
    trace(0, AEC_WARNNING, "the sem mode can not select\n");
  }
  switch (mode->flickerPeriod) {
    case 0: c->flickerTime = 1e-6f; break;
    // Half a mains period, as lamps flicker at twice the mains frequency: 0.5 / 50 Hz = 0.01 s.
    // The next case is the same for 60 Hz.
    case 1: c->flickerTime = 0.01f; break;
    case 2: c->flickerTime = 0.008333334f; break;
    // The user value divides 0.5, so 50 gives the same 0.01 as case 1. The quotient is tested as
    // well because a tiny value could overflow it. A rejected value falls through and keeps the
    // current flicker time.
    case 3:
      // Only a positive finite user value gives a period to quantise to.
      if (positive(mode->userDefinedPeriodus) && positive(0.5f / mode->userDefinedPeriodus)) {
        c->flickerTime = 0.5f / mode->userDefinedPeriodus;
        break;
      }
      [[fallthrough]];
    default:
      trace(0, AEC_WARNNING, "the aeFlickMode can not select\n");
      break;
  }
  return kOk;
}

extern "C" uint32_t AecSetROI(AecContext_t *c, const Kvo3ARoi_t *roi) {
  if (c == nullptr || roi == nullptr) {
    trace(0, AEC_ERROR, "%s ctx or pKvo3ARoi is NULL.\n", "AecSetROI");
    return kNull;
  }
  // At most the 25 windows there are room for.
  c->roiNum = roi->roiNum < KVO3A_ROI_WINDOWS ? roi->roiNum : KVO3A_ROI_WINDOWS;
  c->roiWeight = roi->roiWeight;
  if (c->roiNum == 0) {
    memset(c->roiWindow, 0, sizeof c->roiWindow);
  } else {
    // Copies only the windows in use; older entries beyond roiNum stay in the array but are not
    // read, since the loops stop at roiNum.
    memcpy(c->roiWindow, roi->roiWindow, c->roiNum * sizeof(Kvo3ARoiWindow_t));
  }
  return kOk;
}

extern "C" uint32_t AecGetStatus(AecContext_t *c, uint32_t *status) {
  if (c == nullptr || status == nullptr) {
    trace(0, AEC_ERROR, "%s ctx or status is NULL.\n", "AecGetStatus");
    return kNull;
  }
  *status = c->aeState;
  return kOk;
}

extern "C" uint32_t AeReset(AecContext_t *c) {
  if (c == nullptr) {
    trace(0, AEC_ERROR, "AE LOG: %s ctx is NULL.\n", "AeReset");
    return kNull;
  }
  // State 0 is left untouched; any other state returns to 1 together with the converge state.
  if (c->aeState != 0) c->aeState = c->convergeState = 1;
  return kOk;
}

// Prepares the context for AeCalcMeanLuma without reading the block counters. A rejected frame
// leaves the former grid and HDR ratio in place.
extern "C" uint32_t AeStatisticProcess(AecContext_t *c, const Kvo3AEventData_t *e) {
  if (c == nullptr || e == nullptr) return nullCtx("AeStatisticProcess");
  // The statistics layout is fixed at 32 x 32 blocks; the grid is never reallocated.
  if (e->statistics == nullptr || e->gridSize != KVO3A_GRID_SIZE) {
    trace(0, AEC_ERROR, "%s statistics of grid %u can not be metered\n", "AeStatisticProcess",
          static_cast<unsigned>(e->gridSize));
    return kFailed;
  }
  // Allocated once and kept until AecDestroyInstance, so later frames need no allocation.
  if (c->lumaGrid == nullptr) {
    c->lumaGrid = static_cast<float *>(osMalloc(KVO3A_GRID_SIZE * KVO3A_GRID_SIZE * sizeof(float)));
    if (c->lumaGrid == nullptr) {
      trace(0, AEC_ERROR, "%s luma grid out of memory\n", "AeStatisticProcess");
      return kFailed;
    }
    memset(c->lumaGrid, 0, KVO3A_GRID_SIZE * KVO3A_GRID_SIZE * sizeof(float));
  }
  c->gridSize = e->gridSize;
  c->hdrRatioValid = e->hdrRatioValid;
  c->hdrRatio = e->hdrRatio;
  return kOk;
}

// The order matters: metering writes the grid and mean, the strategy step changes both, and the
// ROI blend then builds on those changed values.
extern "C" uint32_t AeCalcMeanLuma(AecContext_t *c, const Kvo3AEventData_t *e) {
  if (c == nullptr || e == nullptr) return nullCtx("AeCalcMeanLuma");
  if (c->lumaGrid == nullptr || e->statistics == nullptr || c->gridSize != KVO3A_GRID_SIZE) return kFailed;
  if (globalMetering(c, e) != kOk) {
    trace(0, AEC_ERROR, "globalMetering function calculating fail\n");
    return kFailed;
  }
  if (c->aeStrategyMode == 1 || c->aeStrategyMode == 2) strategyCorrection(c);
  if (c->roiNum != 0) {
    const float roi = getRoiLuma(c, e);
    if (roi > 1e-6f) {
      // With roiWeight 0.5, an ROI luma of 150 and a mean of 100 give 125.
      c->meanLuma = c->roiWeight * roi + (1.0f - c->roiWeight) * c->meanLuma;
    } else {
      trace(0, AEC_WARNNING, " AE LOG: ROI function not running status\n");
    }
  }
  return kOk;
}

// Stores the lux index in the controller, taking exposure and reference from there. The luma comes
// from the last AeCalcMeanLuma call, so that has to run first.
extern "C" uint32_t AecCaclIndex(AecContext_t *c) {
  if (c == nullptr || c->hController == nullptr) return nullCtx("AecCaclIndex");
  const Kvo3AAeController_t *b = c->hController;
  const double exposure = static_cast<double>(b->intTime) * b->sensorGain * b->ispGain;
  const double reference = static_cast<double>(b->minIntTimeRef) * b->minSensorGain;
  c->hController->luxIndex = static_cast<float>(luxIndexOf(exposure, c->unscaledLuma, reference, c->lumindexCalib));
  return kOk;
}

extern "C" uint32_t AecMetaDataEvent(AecContext_t *c, const Kvo3AMetaDataEvent_t *m) {
  if (c == nullptr || m == nullptr || c->hMetaDataController == nullptr) {
    trace(0, AEC_ERROR, "%s ctx is NULL.??meta pointer is null\n", "AecMetaDataEvent");
    return kNull;
  }
  // An event without valid AE data succeeds and leaves the previous results in the metadata
  // controller.
  if (m->aeValid == 0) return kOk;
  Kvo3AAeMetaDataController_t *out = c->hMetaDataController;
  // The gain that would match this exposure at the longest integration time: 0.01 s out of 0.04 s
  // with gain 8 and ISP gain 2 gives 4. It is written before metering, so it is updated even if a
  // later step fails.
  out->totalGain = m->integTimeMax != 0 ? m->metadataExposureTime[0] / m->integTimeMax * m->metadataGain[0] * m->ispDgain
                                        : 0.0f;
  if (AeStatisticProcess(c, &m->event) != kOk) {
    trace(0, AEC_ERROR, "AeStatisticProcess function calculating fail\n");
    return kFailed;
  }
  if (AeCalcMeanLuma(c, &m->event) != kOk) {
    trace(0, AEC_ERROR, "AeCalcMeanLuma function calculating fail\n");
    return kFailed;
  }
  // Uses the captured frame's own exposure instead of the controller's, but the same formula, so
  // both lux indexes share one scale.
  const double exposure = static_cast<double>(m->metadataExposureTime[0]) * m->metadataGain[0] * m->ispDgain;
  const double reference = static_cast<double>(m->minExposureTime) * m->minSensorGain;
  out->luxIndex = static_cast<float>(luxIndexOf(exposure, c->unscaledLuma, reference, c->lumindexCalib));
  return kOk;
}
