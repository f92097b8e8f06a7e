// The built-in AE algorithm's per-frame exposure control: acceptance, scene evaluation, motion
// hold, new exposure and damping, IR light, and the split along the exposure table with the
// anti-flicker period and the sensor's steps and limits.
#include <math.h>

#include "aec_internal.h"
#include "kvo3a_common.h"

using namespace aec;

namespace {

// Relative error in percent, the unit of tolerance: a luma of 55 against a smoothed target of 50
// gives 10.
float errorPercent(const AecContext_t *c) {
  return fabsf(c->meanLuma - c->smoothedTarget) / c->smoothedTarget * 100.0f;
}

// Frames averaged in frame-calculation mode, 1..6.
uint32_t cycleFrames(const Kvo3AAeController_t *b) {
  // The fraction is dropped, so 2.9 averages 2 frames. The upper limit is tested before the
  // integer cast, because truncate returns very large values unchanged.
  const float f = aec::truncate(b->framesPerCycle);
  return f < 1.0f ? 1u : (f > AEC_RING_SIZE ? AEC_RING_SIZE : static_cast<uint32_t>(f));
}

// Pushes e into the first f entries of the ring (filling them all when `fill`); their mean.
float ringMean(float *ring, uint32_t f, float e, bool fill) {
  // A filled ring makes the first mean equal e itself, so stale entries cannot pull on it.
  if (fill) {
    for (uint32_t i = 0; i < f; ++i) ring[i] = e;
  } else {
    // Shifts the oldest entry out and puts the newest at f - 1: with f = 3, {10, 20, 30} and e =
    // 40 become {20, 30, 40}, mean 30. With f = 1 nothing shifts and the mean is e.
    for (uint32_t i = 0; i + 1 < f; ++i) ring[i] = ring[i + 1];
    ring[f - 1] = e;
  }
  float sum = 0;
  for (uint32_t i = 0; i < f; ++i) sum += ring[i];
  return sum / static_cast<float>(f);
}

float measuredExposure(const Kvo3AAeController_t *b) { return b->intTime * b->sensorGain * b->ispGain; }

uint32_t newExposure(AecContext_t *c, float *e) {
  Kvo3AAeController_t *b = c->hController;
  // smooth and irStrengthRule read curExposure later in the same frame, so it must be stored here
  // first.
  c->curExposure = measuredExposure(b);
  *e = c->curExposure * c->smoothedTarget / c->meanLuma;
  // aeState 0 marks the start and fills the ring. It has to be read before the state changes
  // below.
  if (c->frameCalEnable != 0) *e = ringMean(c->expRing, cycleFrames(b), *e, c->aeState == 0);
  // convergeState 1 means outside the tolerance and lets AecPostEvent damp the step. 2 means the
  // last frame was inside, so a single good frame does not lock yet.
  if (c->tolerance < errorPercent(c)) {
    c->convergeState = 1;
    c->aeState = 1;
  } else if (c->convergeState == 2) {
    c->aeState = 2;  // the second frame in a row within the tolerance locks
  } else {
    c->convergeState = 2;
    c->aeState = 1;
  }
  return kOk;
}

// Blends the new exposure with the measured one. The damping factor is raised to a power that
// grows with the distance from the target, so with a factor below 1 a large error is corrected
// faster than a small one.
uint32_t smooth(AecContext_t *c, float *e) {
  const float t = c->smoothedTarget;
  const float l = clampTo(c->meanLuma, 0.0f, 1023.0f);
  float power = 1.0f;
  // Example: target 100, ratio 0.5, luma 25 and gain 2 give (50 - 25) / 50 * 2 + 1 = 2. A damping
  // of 0.5 then becomes 0.25, and three quarters of the step is taken at once.
  if (t * c->dampUnderRatio > l) {
    power = (t * c->dampUnderRatio - l) / (t * c->dampUnderRatio) * c->dampUnderGain + 1.0f;
  } else if (t * c->dampOverRatio < l) {
    power = (l - t * c->dampOverRatio) / (1023.0f - t * c->dampOverRatio) * c->dampOverGain + 1.0f;
  }
  const float d = powf(c->meanLuma > t ? c->dampOver : c->dampUnder, power);
  *e = (1.0f - d) * *e + d * c->curExposure;
  if (c->frameCalEnable != 0) {
    // Two near-zero leading entries mean the ring has not been used yet, so it is filled instead
    // of averaging e with zeros.
    const bool empty = c->smoothRing[0] < 1e-6f && c->smoothRing[1] < 1e-6f;
    *e = ringMean(c->smoothRing, cycleFrames(c->hController), *e, empty);
  }
  return kOk;
}

// Takes luma as proportional to exposure times (ambient + IR strength) and solves for ambient from
// two frames with different strengths. Example with q = 1: luma 30 at strength 10, then 50 at 30,
// gives ambient (900 - 500) / 20 = 20. An exposure wish of 1.2 times the current one then needs
// 1.2 * 50 - 20 = 40.
float irStrengthRule(const AecContext_t *c, float e, float proposal) {
  if (!(c->irStrengthPrev > 1e-6f) || !positive(c->curExposure)) return proposal;
  // Rescales the present luma to the exposure of the earlier frame, so that the two lumas differ
  // by the light alone.
  const float q = c->convertedExposure / c->curExposure;
  const float den = c->meanLuma * q - c->prevMeanLuma;
  // If the luma did not respond to the light, ambient counts as 0 and the rule becomes plain
  // scaling of the last strength by e / curExposure.
  const float ambient =
      fabsf(den) > 1e-6f ? fabsf((c->prevMeanLuma * c->irStrengthLast - c->meanLuma * q * c->irStrengthPrev) / den) : 0.0f;
  return (e * (c->irStrengthLast + ambient) - c->curExposure * ambient) / c->curExposure;
}

// e0, the undamped exposure, decides whether the light should move, and e, the damped one, decides
// how far. irState tells AecPostEvent the outcome: 1 means the light changed and the exposure
// stays, 2 means the light holds and the exposure is converted.
uint32_t irLightProcess(AecContext_t *c, float e0, float e) {
  Kvo3AAeController_t *b = c->hController;
  if (b->irEnable != 1) {
    b->irState = 0;
    return kOk;
  }
  const float measured = measuredExposure(b);
  if (!positive(measured)) {
    b->irState = 2;  // nothing measured to scale the light by: hold it
    return kOk;
  }
  const float r = e / measured;
  const float proposal = r * b->irStrength;
  const float minStrength = b->irMinStrength, maxStrength = b->irMaxStrength;
  if (e0 > c->maxExpForExlight && r > 1.0f) {
    // A light that was off starts at its minimum strength, since there is no strength history yet
    // to solve for.
    if (b->irOn != 1) {
      c->irStrengthLast = b->irStrength;
      b->irStrength = minStrength;
      b->irOn = 1;
      b->irState = 1;
    } else {
      // The history shifts before irStrength changes, because irStrengthRule needs the strengths
      // of the last two steps.
      c->irStrengthPrev = c->irStrengthLast;
      c->irStrengthLast = b->irStrength;
      // The light has no more to give. State 2 passes the rest of the demand on to the exposure.
      if (b->irStrength >= maxStrength) {
        b->irState = 2;
        return kOk;
      }
      float s = irStrengthRule(c, e, proposal);
      // Brightening moves by at least one unit, so a rule result of 20.4 from strength 20 becomes
      // 21 and the loop cannot stall on tiny steps.
      if (s - c->irStrengthLast < 1.0f) {
        s = fminf(b->irStrength + 1.0f, 255.0f);
        if (s < minStrength) s = minStrength;
      }
      b->irStrength = s;
      b->irOn = 1;
      b->irState = 1;
    }
  } else if (e0 < c->minExpForExlight && r < 1.000001f) {
    c->irStrengthPrev = c->irStrengthLast;
    c->irStrengthLast = b->irStrength;
    if (b->irStrength < minStrength) {
      b->irState = 2;
      return kOk;
    }
    b->irStrength = irStrengthRule(c, e, proposal);
    b->irState = 1;
    // Below the minimum the light goes out. The early return matters: the clamp at the end would
    // raise the 0 to minStrength again.
    if (b->irStrength < minStrength) {
      b->irOn = 0;
      b->irStrength = 0;
      return kOk;
    }
    b->irOn = 1;
  } else {
    b->irState = 2;
  }
  b->irStrength = clampTo(b->irStrength, minStrength, 255.0f);
  return kOk;
}

float product(const AecExpRow_t &r) { return r.intTime * r.aGain * r.dGain * r.ispGain; }

// Splits e along the table by raising one factor at a time between two rows: time first, then
// aGain, dGain and ispGain. Between {10, 1, 1, 1} and {20, 4, 1, 1}, e = 15 gives time 15, and e =
// 40 gives time 20 with aGain 2.
uint32_t resolveConvert(AecContext_t *c, float e) {
  // The negated comparison also rejects a NaN.
  if (!(e >= 1e-6f)) {
    trace(0, AEC_WARNNING, " parameter is error \n");
    return kUnsupported;
  }
  Kvo3AAeController_t *b = c->hController;
  const AecExpRow_t *rows = c->expTable;
  auto set = [b](float t, float a, float d, float i) {
    b->intTime = t;
    b->aGain = a;
    b->dGain = d;
    b->ispGain = i;
  };
  if (e <= product(rows[0])) {
    set(rows[0].intTime, rows[0].aGain, rows[0].dGain, rows[0].ispGain);
    return kOk;
  }
  if (e >= product(rows[AEC_EXP_ROWS - 1])) {
    const AecExpRow_t &r = rows[AEC_EXP_ROWS - 1];
    set(r.intTime, r.aGain, r.dGain, r.ispGain);
    return kOk;
  }
  for (uint32_t i = 0; i + 1 < AEC_EXP_ROWS; ++i) {
    const AecExpRow_t &lo = rows[i], &hi = rows[i + 1];
    // There is no break: an e equal to an inner row's product matches no branch in the segment
    // ending there, and is set by the segment that starts from that row.
    if (!(product(lo) <= e && e <= product(hi))) continue;
    const float t1 = hi.intTime;
    if (e < t1 * lo.aGain * lo.dGain * lo.ispGain) {
      set(e / (lo.aGain * lo.dGain * lo.ispGain), lo.aGain, lo.dGain, lo.ispGain);
    } else if (e < t1 * hi.aGain * lo.dGain * lo.ispGain) {
      set(t1, e / (t1 * lo.dGain * lo.ispGain), lo.dGain, lo.ispGain);
    } else if (e < t1 * hi.aGain * hi.dGain * lo.ispGain) {
      set(t1, hi.aGain, e / (t1 * hi.aGain * lo.ispGain), lo.ispGain);
    } else if (e < product(hi)) {
      set(t1, hi.aGain, hi.dGain, e / (t1 * hi.aGain * hi.dGain));
    }
  }
  return kOk;
}

}  // namespace

extern "C" uint32_t AecExposureConvert(AecContext_t *c, float e) {
  if (c == nullptr || c->hController == nullptr) return kNull;
  Kvo3AAeController_t *b = c->hController;
  AecExpRow_t *rows = c->expTable;
  // The end rows are rewritten from the controller's limits on every call, so changed limits take
  // effect at once.
  rows[0] = {b->minIntTime, b->minAGain, b->minDGain, b->minIspGain};
  rows[AEC_EXP_ROWS - 1] = {b->maxIntTime, b->maxAGain, b->maxDGain, b->maxIspGain};
  for (uint32_t i = 1; i + 1 < AEC_EXP_ROWS; ++i) {
    const AecExpRow_t &r = rows[i];
    // An unused row copies its predecessor and becomes a segment of no length. Going upward lets a
    // run of unused rows fill from the last good one.
    if (r.intTime < 1e-6f || r.aGain < 1e-6f || r.dGain < 1e-6f || r.ispGain < 1e-6f) rows[i] = rows[i - 1];
  }
  const uint32_t result = resolveConvert(c, e);
  if (result != kOk) {
    trace(0, AEC_ERROR, "can not get right exposure time, gain and isp gain\n");
    return result;
  }
  // The time before rounding is kept, so that what rounding removes can be passed on as gain.
  const float t0 = b->intTime;
  if (b->intTime < c->flickerTime) {
    trace(0, AEC_ERROR, "can not using antiflicker mode in current environment\n");
  } else if (fabsf(c->flickerTime - 1e-6f) > 1e-6f && positive(c->flickerTime)) {
    // Keeps whole flicker periods only: 0.025 with a period of 0.01 becomes 0.02, and aGain below
    // grows by 1.25.
    b->intTime = aec::truncate(b->intTime / c->flickerTime) * c->flickerTime;
  }
  // A zero step cannot quantise: that step's rounding is skipped.
  if (positive(b->intTimeStep)) {
    b->intTime = b->intTime < b->intTimeStep ? b->intTimeStep : aec::truncate(b->intTime / b->intTimeStep) * b->intTimeStep;
  }
  if (positive(b->intTime)) b->aGain = b->aGain * t0 / b->intTime;  // compensates the time's rounding
  // The same hand-over repeats: what the step and the limits take from aGain goes to dGain, and
  // from there to ispGain. An aGain of 2.5 with step 1 becomes 2, and dGain is multiplied by 1.25.
  // The order must stay, as each stage makes up for the one before it.
  const float a0 = b->aGain;
  if (positive(b->aGainStep)) b->aGain = aec::truncate(b->aGain / b->aGainStep) * b->aGainStep;
  b->aGain = clampTo(b->aGain, b->minAGain, b->maxAGain);
  if (positive(b->aGain)) b->dGain = b->dGain * a0 / b->aGain;
  const float d0 = b->dGain;
  if (positive(b->dGainStep)) b->dGain = aec::truncate(b->dGain / b->dGainStep) * b->dGainStep;
  b->dGain = clampTo(b->dGain, b->minDGain, b->maxDGain);
  if (positive(b->dGain)) b->ispGain = b->ispGain * d0 / b->dGain;
  // No stage follows, so what this limit cuts off is not made up for.
  b->ispGain = clampTo(b->ispGain, b->minIspGain, b->maxIspGain);
  return kOk;
}

extern "C" uint32_t AecSceneEvaluation(AecContext_t *c, uint8_t n) {
  if (c == nullptr || c->hController == nullptr) return kNull;
  if (c->semMode == 1) {
    if (c->lumaGrid == nullptr || n != c->gridSize) return kFailed;
    const uint16_t k = static_cast<uint16_t>(n * n);
    float t = 0;
    thresholdOtsu(c->lumaGrid, k, &t);
    double darkSum = 0, brightSum = 0;
    uint32_t darkCount = 0, brightCount = 0;
    for (uint16_t i = 0; i < k; ++i) {
      if (c->lumaGrid[i] < t) {
        darkSum += c->lumaGrid[i];
        ++darkCount;
      } else {
        brightSum += c->lumaGrid[i];
        ++brightCount;
      }
    }
    // With one class empty there is no contrast to measure and a mean would divide by zero. The
    // return leaves smoothedTarget as it was.
    if (darkCount == 0 || brightCount == 0) {
      c->target = c->setPoint;
      trace(0, AEC_WARNNING, "can not run adaptive mode\n");
      return kOk;
    }
    const float dark = static_cast<float>(darkSum / darkCount), bright = static_cast<float>(brightSum / brightCount);
    const float contrast = bright - dark;
    // The weight ramps from 0 to 1 between the limits: with 20 and 120, a contrast of 70 gives
    // 0.5.
    if (contrast < c->wdrContrastMin) {
      c->contrastWeight = 0;
    } else if (contrast > c->wdrContrastMax) {
      c->contrastWeight = 1;
    } else {
      c->contrastWeight = (contrast - c->wdrContrastMin) / (c->wdrContrastMax - c->wdrContrastMin);
    }
    double scene = 0;
    // The gain lifts the dark mean to the set point, and blocks clip at 255: with dark mean 20 and
    // set point 60, a block of 30 counts as 90 and one of 200 as 255. The floor of 1 keeps the
    // divisor usable.
    const float darkFloor = dark > 1.0f ? dark : 1.0f;
    for (uint16_t i = 0; i < k; ++i) scene += clampTo(c->lumaGrid[i] * c->setPoint / darkFloor, 0.0f, 255.0f);
    const float sceneLuma = static_cast<float>(scene / k);
    const float adaptive = (1.0f - c->contrastWeight) * c->setPoint + c->contrastWeight * sceneLuma;
    const Kvo3AAeController_t *b = c->hController;
    const float g = b->aGain * b->dGain * b->ispGain;
    const bool hdr = c->hdrRatioValid != 0;
    const uint32_t level = hdr ? c->lowlightHdrLevel : c->lowlightLinearLevel;
    float factor = 1.0f;
    // level is the number of curve points in use, so it is checked against the array size before
    // interpolate reads them.
    if (level > AEC_LOWLIGHT_POINTS ||
        !interpolate(hdr ? c->lowlightHdrGain : c->lowlightLinearGain,
                     hdr ? c->lowlightHdrRepress : c->lowlightLinearRepress, level, &factor, g)) {
      trace(0, AEC_ERROR, "AWB calculation interPolate is wrong\n");
      return kFailed;
    }
    c->target = factor * adaptive;
  } else {
    c->target = c->setPoint;
  }
  // targetFilter is the weight of the old value: 0.8 with old 50 and target 60 gives 52.
  c->smoothedTarget = (1.0f - c->targetFilter) * c->target + c->targetFilter * c->smoothedTarget;
  return kOk;
}

extern "C" uint32_t AeAdptiveCalc(AecContext_t *c) {
  if (c == nullptr || c->hController == nullptr) return kNull;
  const float lux = c->hController->luxIndex;
  // No earlier lux index means no change to measure, and avoids a division by zero.
  const float sample = c->prevLuxIndex != 0 ? fabsf(c->prevLuxIndex - lux) / c->prevLuxIndex : 0.0f;
  c->prevLuxIndex = lux;
  c->motion = (1.0f - c->motionFilter) * sample + c->motionFilter * c->motion;
  // State 0 is left alone so that newExposure still sees the start and fills its ring. Otherwise 1
  // lets the control run and 2 holds this frame.
  if (c->aeState != 0) c->aeState = c->motion <= c->motionThreshold ? 1 : 2;
  return kOk;
}

extern "C" uint32_t AecPostEvent(AecContext_t *c, const Kvo3AEventData_t *event) {
  if (c == nullptr || c->hController == nullptr) {
    trace(0, AEC_ERROR, "%s ctx is NULL.\n", "AecPostEvent");
    return kNull;
  }
  if (event == nullptr) {
    trace(0, AEC_ERROR, "The input parameters is NULL! \n");
    return kNull;
  }
  Kvo3AAeController_t *b = c->hController;
  auto failed = [](const char *message) {
    trace(0, AEC_ERROR, message);
    return kFailed;
  };
  if (AeStatisticProcess(c, event) != kOk) return failed("AeStatisticProcess function calculating fail\n");
  if (AeCalcMeanLuma(c, event) != kOk) return failed("AeCalcMeanLuma function calculating fail\n");
  if (AecCaclIndex(c) != kOk) return failed("AecCaclIndex function calculating fail\n");
  // A locked frame inside the tolerance ends here without touching target or exposure. An unlocked
  // one goes on unless it hits the target almost exactly, which locks it at once.
  if (errorPercent(c) < c->tolerance) {
    b->meanLuma = c->meanLuma;
    if (c->aeState == 2) return kOk;
    if (fabsf(c->meanLuma - c->smoothedTarget) < 1e-6f) {
      c->aeState = c->convergeState = 2;
      return kOk;
    }
  }
  if (AecSceneEvaluation(c, event->gridSize) != kOk) return failed("AecSceneEvaluation function calculating fail\n");
  if (AeAdptiveCalc(c) != kOk) return failed("AeAdptiveCalc function calculating fail\n");
  if (c->aeState == 2) {
    b->meanLuma = c->meanLuma;  // held while the scene moves
    return kOk;
  }
  float e = 0;
  if (newExposure(c, &e) != kOk) return failed("AeCaclNewExpsoure function calculating fail\n");
  const float e0 = e;
  // Only frames outside the tolerance are damped; within it the new exposure is used directly.
  if (c->convergeState == 1 && smooth(c, &e) != kOk) return failed("AeSmooth function calculating fail\n");
  // Must run before AecExposureConvert, which overwrites the controller's intTime and ispGain that
  // the measured exposure is built from.
  const uint32_t ir = irLightProcess(c, e0, e);
  if (b->irEnable != 0 && b->irState != 2) {
    b->meanLuma = c->prevMeanLuma = c->meanLuma;  // the light moves instead of the exposure
    return ir;
  }
  // Remembers the exposure behind the luma saved as prevMeanLuma below; irStrengthRule uses the
  // two together.
  c->convertedExposure = c->curExposure;
  if (AecExposureConvert(c, e) != kOk) return failed("AecExposureConvert function calculating fail\n");
  b->meanLuma = c->prevMeanLuma = c->meanLuma;
  return ir;
}
