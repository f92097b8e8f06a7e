// The built-in AWB algorithm's frame: set-up and curves, the locked check, the white-point pass
// over the statistics blocks, then weights, gains (ROI blend, normalisation, limits, damping),
// colour temperature and the lock decision.
#include "awb_internal.h"
#include "kvo3a_common.h"
#include "oslayer.h"

using namespace awb;

namespace {

constexpr uint32_t kStride = KVO3A_GRID_SIZE;  // blocks per row of the statistics

// The frame's working values: curves read at the frame's gain, the divisors, the sums.
struct Frame {
  const Kvo3AEventData_t *event;
  uint32_t grid;
  uint32_t threshold;  // saturation level T of a raw word
  // Filled by readCurves with neutral values first, so classify can use any illuminant's entry.
  float lightFactor[AWB_ILLUMINATIONS];
  float grayR[AWB_ILLUMINATIONS];
  float grayB[AWB_ILLUMINATIONS];
  float kR = 1.0f, kB = 1.0f;  // OTP factors, kept from block to block
  float acc[AWB_ILLUMINATIONS] = {};
  // sumGR and sumGB divided by sumW give the mean gains, counting the nearest illuminant's share
  // only. total also includes the second nearest's share and is the divisor for the illuminant
  // weights.
  float sumGR = 0, sumGB = 0, sumW = 0, total = 0;
};

// Turns a fraction of 65536 into a raw level, so 0.5 gives 32768. Values that do not fit the
// integer are caught before the cast, and a NaN or negative one gives 0.
uint32_t saturation(float nonLinearThd) {
  const float t = nonLinearThd * 65536.0f;
  if (!(t > 0.0f)) return 0;
  return t >= 4294967040.0f ? UINT32_MAX : static_cast<uint32_t>(t);
}

// The event's gains are divisors: each must be a positive finite number.
bool usableGains(const float *g) {
  for (int i = 0; i < 4; ++i) {
    if (!(g[i] > 0.0f) || !isfinite(g[i])) return false;
  }
  return true;
}

// Each block has four words, and the row stride is fixed even when the event's grid is smaller.
// With 32 blocks per row, row 1, column 2 starts at word 4 * (32 + 2) = 136.
const uint32_t *blockAt(const uint32_t *stats, uint32_t row, uint32_t col) { return stats + 4 * (kStride * row + col); }

// Mean brightness of the blocks within the saturation level, in sensor colour.
float brightness(const Frame &f) {
  const uint32_t *s = f.event->statistics;
  const float *g = f.event->wbGain;
  float sum = 0;
  for (uint32_t r = 0; r < f.grid; ++r) {
    for (uint32_t col = 0; col < f.grid; ++col) {
      const uint32_t *w = blockAt(s, r, col);
      if (w[0] > f.threshold || w[1] > f.threshold || w[3] > f.threshold) continue;
      sum += static_cast<float>(w[0]) / g[0] + static_cast<float>(w[1]) / g[1] + static_cast<float>(w[3]) / g[3];
    }
  }
  // The divisor is constant and does not follow the number of blocks summed, so skipped blocks
  // lower the result. The lock check compares such values only with one another.
  return sum / 3072.0f;
}

uint32_t curveFailure() {
  trace(0, AWBC_ERROR, "AWB calculation interPolate is wrong\n");
  return kFailed;
}

// Reads the curves once per frame at the controller's total gain, so that classify does not
// interpolate them for every block.
uint32_t readCurves(const AwbContext_t *c, Frame &f) {
  const float gain = c->hController->totalGain;
  for (uint32_t i = 0; i < AWB_ILLUMINATIONS; ++i) {
    // Neutral values for illuminants without curves: a light factor of 1, and 256 because classify
    // divides the gray gains by 256.
    f.lightFactor[i] = 1.0f;
    f.grayR[i] = f.grayB[i] = 256.0f;
  }
  for (uint32_t i = 0; i < illuminants(c); ++i) {
    const AwbLightWeightLevel_t &l = c->lightWeightLevel[i];
    const AwbGrayPreference_t &g = c->grayPreference[i];
    // Skipped only when both features are off. With either one on, all three curves are read, and
    // a failure in any of them fails the frame.
    if (l.lightWeightLevelEnable == 0 && g.preferenceGainEnable == 0) continue;
    float r[AWB_LEVEL_POINTS], b[AWB_LEVEL_POINTS];
    for (uint32_t k = 0; k < AWB_LEVEL_POINTS; ++k) {
      r[k] = g.grayRgain[k];
      b[k] = g.grayBgain[k];
    }
    if (interpolate(l.brightnessLevel, l.weight, AWB_LEVEL_POINTS, &f.lightFactor[i], gain) == 0 ||
        interpolate(g.brightnessLevel, r, AWB_LEVEL_POINTS, &f.grayR[i], gain) == 0 ||
        interpolate(g.brightnessLevel, b, AWB_LEVEL_POINTS, &f.grayB[i], gain) == 0)
      return curveFailure();
  }
  return kOk;
}

// OTP row of an illuminant's group: 2 daylight, 1 fluorescent, 0 incandescent, -1 none.
int otpRow(const AwbCtrlIllumination_t &ill) {
  switch (groupOf(ill)) {
    case Group::Daylight: return 2;
    case Group::Fluorescent: return 1;
    case Group::Incandescent: return 0;
    default: return -1;
  }
}

// Finds the illuminant group from the uncorrected ratios and takes module / golden as the scale:
// 110 over 100 gives 1.1. On an early return the factors of the preceding block stay in force, or
// 1 if none has set them.
void otpFactors(const AwbContext_t *c, Frame &f, float gr, float gb) {
  const Nearest m = nearestTwo(c, gr, gb);
  if (m.n < 0) return;
  const int r = otpRow(c->calib.illumination[m.n]);
  if (r < 0) return;
  const uint16_t *mod = c->otp.moduleData[r], *gold = c->otp.goldenData[r];
  if (gold[4] == 0 || gold[5] == 0) return;  // no golden reference to scale by
  f.kR = static_cast<float>(mod[4]) / gold[4];
  f.kB = static_cast<float>(mod[5]) / gold[5];
}

bool nearPoint(float gr, float gb, float rg, float bg, float threshold) {
  // The distance is the sum of both differences, not the straight line, and the comparison is
  // strict, so a threshold of 0 matches nothing.
  return fabsf(gr - rg) + fabsf(gb - bg) < threshold;
}

// The named confound points: the point, and the illuminant name it stands for.
struct NamedConfound {
  // A pointer to member lets one loop handle three separate fields of the context.
  const AwbConfoundPoint_t AwbContext_t::*point;
  const char *name;
};
constexpr NamedConfound kNamedConfounds[] = {
    {&AwbContext_t::confoundPointCwf, "F2 (CWF)"},
    {&AwbContext_t::confoundPointTl84, "F11 (TL84)"},
    {&AwbContext_t::confoundPointD65, "D65"},
};

// One block (or group) of sensor-colour values R, G, B: its white test, illuminants, weights and
// contribution to the frame's sums.
uint32_t classify(const AwbContext_t *c, Frame &f, float R, float G, float B) {
  // Ratios to green are the gains that would make the block gray: R = 50 with G = 100 gives 2. A
  // channel near zero gives 0 instead of a huge ratio.
  float gr = R > 0.00001f ? G / R : 0.0f;
  float gb = B > 0.00001f ? G / B : 0.0f;
  // x and y carry the OTP correction and serve the white test and the nearest search. gr and gb
  // stay uncorrected for the custom points and the sums.
  float x = gr, y = gb;
  if (c->otp.otpValid != 0) {
    otpFactors(c, f, gr, gb);
    x = gr * f.kR;
    y = gb * f.kB;
  }
  const KvoAwbCalibData_t &k = c->calib;
  // With a unit normal, dist is the signed distance from the centre line and pos the x of the foot
  // point on it. Normal (0.6, 0.8), D = 2 and point (2, 1.5) give dist 0.4 and pos 1.76.
  const float dist = k.centerLineRg * x + k.centerLineBg * y - k.centerLineD;
  const float pos = x - k.centerLineRg * dist;
  float up = 0, down = 0;
  if (interpolate(k.fade1, k.fade1GainDist, AWB_CURVE_POINTS, &up, pos) == 0 ||
      interpolate(k.fade2, k.fade2GainDist, AWB_CURVE_POINTS, &down, pos) == 0)
    return curveFailure();
  // The white zone is a band around the line: its width above and below varies with pos through
  // the two fade curves, and its ends are fixed limits on pos.
  const bool white = dist <= up && dist >= -down && k.rgProjIndoorMin <= pos && pos <= k.rgProjMax;
  const Nearest m = nearestTwo(c, x, y);
  if (m.n < 0) return kOk;  // nothing calibrated to count the block for
  float w1 = 0, w2 = 0;
  if (white) {
    // Inside the confidence radius the block counts fully for the nearest illuminant. Otherwise it
    // is shared by distance: d1 = 0.1 and d2 = 0.3 give 0.75 and 0.25. The second test keeps two
    // zero distances away from the division.
    if (m.d1 <= c->confidenceThreshold[m.n] || !(m.d1 + m.d2 > 1e-6f)) {
      w1 = 1.0f;
    } else {
      w1 = m.d2 / (m.d1 + m.d2);
      w2 = 1.0f - w1;
    }
  } else if (c->calibPointCustomEnable != 0) {
    for (uint32_t i = 0; i < c->calibPointNum && i < AWB_CUSTOM_POINTS; ++i) {
      const AwbWeightedPoint_t &p = c->calibPoint[i];
      if (p.customPositionEnable != 0 && nearPoint(gr, gb, p.rg, p.bg, p.threshold)) {
        w1 = p.weight;
        break;
      }
    }
  }
  const AwbCtrlIllumination_t &ill = c->calib.illumination[m.n];
  for (const NamedConfound &nc : kNamedConfounds) {
    const AwbConfoundPoint_t &p = c->*nc.point;
    if (p.customPositionEnable == 0) continue;
    const float e = fabsf(p.rg - gr) + fabsf(p.bg - gb);
    // The point must be closer than the nearest illuminant and within its own threshold. This
    // applies to blocks outside the white zone too, and gives them full weight.
    if (e < m.d1 && e < p.threshold && named(ill, nc.name)) {
      // Counted for the illuminant whose name matched, at its own chromaticity.
      w1 = 1.0f;
      w2 = 0.0f;
      gr = ill.manualWb[0];
      gb = ill.manualWb[3];
    }
  }
  // Scales down, or with weight 0 removes, white blocks close to colours that only look white.
  // Both shares get the same factor, which keeps their proportion.
  if (white && c->confoundPointCustomEnable != 0) {
    for (uint32_t i = 0; i < c->confoundPointNum && i < AWB_CUSTOM_POINTS; ++i) {
      const AwbWeightedPoint_t &p = c->confoundPointCustom[i];
      if (p.customPositionEnable != 0 && nearPoint(gr, gb, p.rg, p.bg, p.threshold)) {
        w1 *= p.weight;
        w2 *= p.weight;
        break;
      }
    }
  }
  if (w1 == 0.0f && w2 == 0.0f) return kOk;
  // 256 is neutral, so 128 would halve the gain. Daylight shifts the blue gain and the other two
  // groups shift the red one.
  if (c->temptureEnbale != 0) {
    switch (groupOf(ill)) {
      case Group::Daylight: gb *= c->preferenceD65 / 256.0f; break;
      case Group::Fluorescent: gr *= c->preferenceCwf / 256.0f; break;
      case Group::Incandescent: gr *= c->preferenceA / 256.0f; break;
      default: break;
    }
  }
  if (c->grayPreference[m.n].preferenceGainEnable != 0) {
    gr *= f.grayR[m.n] / 256.0f;
    gb *= f.grayB[m.n] / 256.0f;
  }
  float light = 1.0f;
  // light multiplies gr and gb here and w1 in sumW below, so it cancels in the quotient for a
  // single block and acts as that block's weight in the mean over many.
  if (c->lightWeightLevel[m.n].lightWeightLevelEnable != 0) {
    light = f.lightFactor[m.n];
    gr *= light;
    gb *= light;
  }
  f.acc[m.n] += w1 * light;
  f.acc[m.s] += w2 * light;
  // The second share is counted here and in acc, but adds nothing to the gain sums.
  f.total += (w1 + w2) * light;
  f.sumGR += gr * w1;
  f.sumGB += gb * w1;
  f.sumW += w1 * light;
  return kOk;
}

// Keeps the layout of the statistics, so getRoiAwbGain can address the copy through blockAt as
// well.
void copyBlock(AwbContext_t *c, uint32_t row, uint32_t col, const Frame &f) {
  memcpy(c->statsCopy + 4 * (kStride * row + col), blockAt(f.event->statistics, row, col), 4 * sizeof(uint32_t));
}

uint32_t singleBlocks(AwbContext_t *c, Frame &f) {
  const float *g = f.event->wbGain;
  for (uint32_t r = 0; r < f.grid; ++r) {
    for (uint32_t col = 0; col < f.grid; ++col) {
      const uint32_t *w = blockAt(f.event->statistics, r, col);
      // Clipped channels have lost their colour ratio, so the whole block is left out.
      if (w[0] > f.threshold || w[3] > f.threshold || w[1] > f.threshold) continue;
      if (c->roiNum != 0) copyBlock(c, r, col, f);
      // Dividing by the event's white balance gain returns to sensor colour: 600 at gain 1.5 is
      // 400. Each green has its own gain and is divided before averaging.
      const float R = w[0] / g[0];
      const float G = (w[1] / g[1] + w[2] / g[2]) / 2.0f;
      const float B = w[3] / g[3];
      if (const uint32_t rc = classify(c, f, R, G, B); rc != kOk) return rc;
    }
  }
  return kOk;
}

// Steps 2 and 4: 2 x 2 groups at even rows, every `step`/2-th group column.
uint32_t groups(AwbContext_t *c, Frame &f, uint32_t step) {
  const float *g = f.event->wbGain;
  const uint32_t n = f.grid;
  for (uint32_t k = 0;;) {
    uint32_t row = k / n;
    const uint32_t col = k % n;
    uint32_t add = 0;
    if (row % 2 != 0) {
      ++row;
      add = n;
    }
    // Ends the walk at the first group whose second row would leave the grid, or whose second
    // column would leave the stride. A grid of one block therefore yields no group.
    if (k + add >= n * n || row + 1 >= n || col + 1 >= kStride) break;
    // 64 bits, because four raw 32-bit words can overflow a 32-bit sum.
    uint64_t sum[4] = {};
    for (uint32_t dr = 0; dr < 2; ++dr) {
      for (uint32_t dc = 0; dc < 2; ++dc) {
        const uint32_t *w = blockAt(f.event->statistics, row + dr, col + dc);
        for (int ch = 0; ch < 4; ++ch) sum[ch] += w[ch];
      }
    }
    const auto mean = [&](int ch) { return static_cast<uint32_t>(sum[ch] >> 2); };
    const uint32_t rawG = static_cast<uint32_t>((static_cast<uint64_t>(mean(1)) + mean(2)) / 2);
    // Saturation is judged on the group's means, not block by block, and an accepted group copies
    // all four blocks.
    if (!(mean(0) > f.threshold || rawG > f.threshold || mean(3) > f.threshold)) {
      if (c->roiNum != 0) {
        for (uint32_t dr = 0; dr < 2; ++dr) {
          copyBlock(c, row + dr, col, f);
          copyBlock(c, row + dr, col + 1, f);
        }
      }
      const float R = mean(0) / g[0];
      const float G = (mean(1) / g[1] + mean(2) / g[2]) / 2.0f;
      const float B = mean(3) / g[3];
      if (const uint32_t rc = classify(c, f, R, G, B); rc != kOk) return rc;
    }
    k += step + add;
  }
  return kOk;
}

// Mixes the gains of the regions of interest into R and B, and leaves both unchanged when the
// regions give no usable colour. The regions are read from statsCopy, so the block pass must have
// run first.
void roiBlend(AwbContext_t *c, const Frame &f, float &R, float &B) {
  float rs = 0, gs = 0, bs = 0;
  const Kvo3AEventData_t *e = f.event;
  const uint32_t rc = getRoiAwbGain(c->statsCopy, c->roiWindow, c->roiNum, static_cast<uint8_t>(f.grid), &rs, &gs,
                                    &bs, e->windowWidth, e->windowHeight);
  if (rc != kOk || !(rs > 1e-6f && gs > 1e-6f && bs > 1e-6f)) {
    trace(0, AWBC_ERROR, " AWB LOG: ROI function not running status\n");
    return;
  }
  const float *g = e->wbGain;
  const float w = c->roiWeight;
  // Same green-to-channel ratio as in classify, in sensor colour: R = 2.0, a region ratio of 1.6
  // and weight 0.25 give 1.9.
  R = R * (1.0f - w) + (gs / g[1]) / (rs / g[0]) * w;
  B = B * (1.0f - w) + (gs / g[2]) / (bs / g[3]) * w;
}

bool finite4(const float *g) { return isfinite(g[0]) && isfinite(g[1]) && isfinite(g[2]) && isfinite(g[3]); }

// The second half: weights, gains, colour temperature, the lock decision.
uint32_t gainsAndLock(AwbContext_t *c, const Frame &f) {
  Kvo3AAwbController_t *blk = c->hController;
  const uint32_t count = illuminants(c);
  float maxAcc = -1.0f;
  for (uint32_t i = 0; i < count; ++i) {
    if (f.acc[i] > maxAcc) maxAcc = f.acc[i];
  }
  // The gains of the last result stand in when no block carried weight.
  float R = blk->wbGain[0], B = blk->wbGain[3];
  if (f.sumW > 0.00001f) {
    R = f.sumGR / f.sumW;
    B = f.sumGB / f.sumW;
  }
  if (c->roiNum != 0) roiBlend(c, f, R, B);
  // Called on two paths, and only once the outcome is settled, so that a failed frame does not
  // change the controller's weights. A total near zero leaves the old shares instead of dividing
  // by it.
  const auto writeWeights = [&] {
    for (uint32_t i = 0; i < count; ++i) {
      if (f.total > 1e-6f) blk->illuWeight[i] = f.acc[i] / f.total;
      blk->whitePixel[i] = f.acc[i];
    }
  };
  // Less than one full block for the strongest illuminant gives zero gains and no temperature, yet
  // counts as success. The gain history and the lock counter are not touched.
  if (maxAcc < 1.0f) {
    writeWeights();
    trace(0, AWBC_WARNNING, "AWB LOG: can not get enough white pixels.\n");
    for (float &g : blk->wbGain) g = 0.0f;
    blk->cct = 0;
    return kOk;
  }
  float h[4];
  for (int ch = 0; ch < 4; ++ch) {
    h[ch] = (c->gainHistory[0][ch] + c->gainHistory[1][ch] + c->gainHistory[2][ch]) / 3.0f;
  }
  float gain[4] = {R, 1.0f, 1.0f, B};
  // With little total weight the mean of the three remembered gains replaces the frame's own.
  if (f.total < 16.0f) memcpy(gain, h, sizeof gain);
  // Divides by the smallest gain so that no channel falls below k: {0.8, 1, 1, 1.6} becomes {1,
  // 1.25, 1.25, 2} before k. The search starts at 5, so the divisor is at most 5.
  float m = 5.0f;
  for (float v : gain) m = v < m ? v : m;
  // Restores the range the black level takes away: a level of 95 gives 4095 / 4000, about 1.024.
  const float k = 4095.0f / (4095.0f - blk->blackLevel);
  for (float &v : gain) {
    v = v / m * k;
    if (v < c->wbGainLowLimit) v = c->wbGainLowLimit;
    if (v > c->wbGainHighLimit) v = c->wbGainHighLimit;
  }
  float out[4];
  // Damping starts from the gains the event's statistics were taken with, not from the last
  // computed ones.
  const float *applied = c->useDamping != 0 ? f.event->wbGain : nullptr;
  for (int ch = 0; ch < 4; ++ch) {
    out[ch] = applied != nullptr ? c->dampCoef * applied[ch] + (1.0f - c->dampCoef) * gain[ch] : gain[ch];
  }
  // A gain that is not a number is a failed frame: the block and the state stay as they were.
  if (!finite4(gain) || !finite4(out)) return kFailed;
  writeWeights();
  // Uses R and B before normalisation, limits and damping, because getCCTValue compares them with
  // the illuminants' own manualWb values.
  const float cctGains[4] = {R, 1.0f, 1.0f, B};
  (void)getCCTValue(c, cctGains);
  if (applied != nullptr) memcpy(c->appliedWbGain, applied, sizeof c->appliedWbGain);
  memcpy(blk->wbGain, out, sizeof out);
  // The undamped gain is compared with the mean of the history: 2.04 against 2.0 is a change of
  // 0.02.
  const float e1 = fabsf(gain[0] - h[0]) / h[0];
  const float e2 = fabsf(gain[3] - h[3]) / h[3];
  if (e1 < c->awbEnterLockThreshold && e2 < c->awbEnterLockThreshold) {
    if (c->lockCounter < UINT8_MAX) ++c->lockCounter;
    // Newest first, and only on stable frames. Locking takes three such frames in a row, so all
    // three entries are fresh when AwbPostEvent averages them. The counter stops at its maximum
    // instead of wrapping to 0.
    c->lockBrightness[2] = c->lockBrightness[1];
    c->lockBrightness[1] = c->lockBrightness[0];
    c->lockBrightness[0] = brightness(f);
    if (c->lockCounter > 2) c->awbState = 2;
  } else {
    c->awbState = 1;
    c->lockCounter = 0;
  }
  // Drops the oldest row. The ranges overlap, which is why this is memmove and not memcpy.
  memmove(c->gainHistory[0], c->gainHistory[1], 2 * sizeof c->gainHistory[0]);
  memcpy(c->gainHistory[2], out, sizeof out);
  return kOk;
}

}  // namespace

extern "C" uint32_t AwbPostEvent(AwbContext_t *c, const Kvo3AEventData_t *e) {
  if (c == nullptr || e == nullptr || e->statistics == nullptr) {
    trace(0, AWBC_ERROR, "%s ctx or data is NULL.\n", "AwbPostEvent");
    return kNull;
  }
  const uint32_t step = c->performanceMode;
  if (step != 1 && step != 2 && step != 4) {
    trace(0, AWBC_ERROR, "AWB performanceOptiMode wrong\n");
    return kUnsupported;
  }
  // The statistics hold at most 32 x 32 blocks, and the gains divide them.
  if (e->gridSize == 0 || e->gridSize > KVO3A_GRID_SIZE || !usableGains(e->wbGain)) {
    trace(0, AWBC_ERROR, "%s event out of range.\n", "AwbPostEvent");
    return kUnsupported;
  }
  // Allocated on the first frame and kept in the context for later ones.
  if (c->statsCopy == nullptr) {
    c->statsCopy = static_cast<uint32_t *>(osMalloc(KVO3A_STATS_WORDS * sizeof(uint32_t)));
    if (c->statsCopy == nullptr) return kNull;
    memset(c->statsCopy, 0, KVO3A_STATS_WORDS * sizeof(uint32_t));
  }
  memset(c->whitePixelAcc, 0, sizeof c->whitePixelAcc);
  if (c->useManualDampCoff != 1) (void)calcExposurePrior(c);
  Frame f;
  f.event = e;
  f.grid = e->gridSize;
  f.threshold = saturation(c->nonLinearThd);
  if (const uint32_t rc = readCurves(c, f); rc != kOk) return rc;
  // Saved before the unlock below, so that a frame that fails later can put the lock back.
  const uint32_t state = c->awbState;
  const uint8_t counter = c->lockCounter;
  if (c->awbState == 2) {
    const float mean = (c->lockBrightness[0] + c->lockBrightness[1] + c->lockBrightness[2]) / 3.0f;
    // A locked frame ends here with its gains unchanged while the brightness stays close: with
    // mean 100 and threshold 0.1, 108 keeps the lock and 115 releases it.
    if (fabsf(mean - brightness(f)) / mean <= c->awbEnterUnlockThreshold) return kOk;
    c->awbState = 1;
    c->lockCounter = 0;
  }
  uint32_t rc = step == 1 ? singleBlocks(c, f) : groups(c, f, step);
  if (rc == kOk) {
    memcpy(c->whitePixelAcc, f.acc, sizeof f.acc);
    rc = gainsAndLock(c, f);
  }
  if (rc != kOk) {
    c->awbState = state;
    c->lockCounter = counter;
  }
  return rc;
}

extern "C" uint32_t getRoiAwbGain(const uint32_t *stats, const Kvo3ARoiWindow_t *windows, uint8_t count,
                                  uint8_t gridSize, float *rs, float *gs, float *bs, float width, float height) {
  if (stats == nullptr || windows == nullptr || rs == nullptr || gs == nullptr || bs == nullptr) {
    trace(0, AWBC_ERROR, "%s data is NULL\n", "getRoiAwbGain");
    return kNull;
  }
  // Grid and window count are limited to the array sizes before they are used as loop bounds.
  const uint32_t n = gridSize > KVO3A_GRID_SIZE ? KVO3A_GRID_SIZE : gridSize;
  const uint32_t windowsUsed = count > KVO3A_ROI_WINDOWS ? KVO3A_ROI_WINDOWS : count;
  float weightSum = 0;
  for (uint32_t i = 0; i < windowsUsed; ++i) weightSum += windows[i].weight;
  // All three are divisors below. The negated comparisons also reject NaN.
  if (!(weightSum > 0.0f) || !(width > 0.0f) || !(height > 0.0f)) {
    trace(0, AWBC_ERROR, "ROI weight config error, Please check range of ROI weight.\n");
    *rs = *gs = *bs = 0;
    return kUnsupported;
  }
  // Maps pixels to blocks, rounding the start down and the end up so that partly covered blocks
  // count. With n = 32 and width 1920 a block is 60 pixels: a window from 90 to 190 covers columns
  // 1 to 3. Results are held within 0..n.
  const auto cell = [n](float v, float size, bool up) {
    const float x = v * static_cast<float>(n) / size;
    const float r = up ? ceilf(x) : floorf(x);
    return !(r > 0.0f) ? 0u : (r >= static_cast<float>(n) ? n : static_cast<uint32_t>(r));
  };
  float R = 0, G = 0, B = 0;
  for (uint32_t i = 0; i < windowsUsed; ++i) {
    const Kvo3ARoiWindow_t &w = windows[i];
    const uint32_t c0 = cell(w.hOffset, width, false), r0 = cell(w.vOffset, height, false);
    const uint32_t c1 = cell(w.hOffset + w.width, width, true), r1 = cell(w.vOffset + w.height, height, true);
    float r = 0, g = 0, b = 0;
    for (uint32_t row = r0; row < r1; ++row) {
      for (uint32_t col = c0; col < c1; ++col) {
        const uint32_t *p = blockAt(stats, row, col);
        r += p[0];
        g += (static_cast<float>(p[1]) + p[2]) / 2.0f;
        b += p[3];
      }
    }
    // r, g and b are sums over blocks, not means, so a larger window counts for more at equal
    // weight. roiBlend uses only their ratios, where the common scale cancels.
    R += w.weight * r / weightSum;
    G += w.weight * g / weightSum;
    B += w.weight * b / weightSum;
  }
  *rs = R;
  *gs = G;
  *bs = B;
  return kOk;
}

extern "C" uint32_t getCCTValue(AwbContext_t *c, const float *gains) {
  if (c == nullptr || gains == nullptr) return kNull;
  Kvo3AAwbController_t *blk = c->hController;
  const float R = gains[0], B = gains[3];
  // The axis runs from illuminant 0 to illuminant 2: without both there is no temperature.
  blk->cct = 0;
  if (illuminants(c) < 3 || !isfinite(R) || !isfinite(B)) return kOk;
  const Nearest m = nearestTwo(c, R, B);
  if (m.n < 0) return kOk;
  // Used when both distances are zero and there is nothing to divide by: the nearest illuminant
  // takes all.
  float wN = 1.0f, wS = 0.0f;
  if (!(fabsf(m.d1 + m.d2) < 1e-6f)) {
    wN = m.d2 / (m.d1 + m.d2);
    wS = m.d1 / (m.d1 + m.d2);
  }
  const float *i0 = c->calib.illumination[0].manualWb, *i2 = c->calib.illumination[2].manualWb;
  const float ax = i2[0] - i0[0], ay = i2[3] - i0[3];
  const float L = sqrtf(ax * ax + ay * ay);
  if (L > 1e-6f) {
    // Length of the projection on the axis from illuminant 0 to 2. Gains beyond either end get
    // that end's temperature instead of an interpolated one.
    const float q = ((R - i0[0]) * ax + (B - i0[3]) * ay) / L;
    if (q < 0) {
      blk->cct = c->cctTable[0];
      return kOk;
    }
    if (q > L) {
      blk->cct = c->cctTable[2];
      return kOk;
    }
  }
  // The table covers only the first illuminants. The unsigned cast also turns a negative index
  // into a large one, which is refused here.
  if (static_cast<uint32_t>(m.n) >= AWB_CCT_ILLUMINANTS || static_cast<uint32_t>(m.s) >= AWB_CCT_ILLUMINANTS)
    return kOk;  // no temperature for that illuminant
  // The nearer illuminant weighs more: 5000 at 0.75 and 4000 at 0.25 give 4750. The result is then
  // held within 16 bits before the cast.
  const float t = c->cctTable[m.n] * wN + c->cctTable[m.s] * wS;
  blk->cct = t > 0.0f ? (t >= 65535.0f ? 65535 : static_cast<uint16_t>(t)) : 0;
  return kOk;
}
