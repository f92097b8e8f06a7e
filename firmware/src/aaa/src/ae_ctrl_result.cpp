// The AE controller's split of the library's exposure into what the sensor and the ISP take,
// the result the camera engine reads after every frame, and the metadata path.
#include <string.h>

#include "ae_ctrl_internal.h"

using namespace aectrl;

namespace {

// Turns one exposure from the AE library into integration time, analog gain, digital gain and ISP
// gain, and reports exposure back to the camera engine. AeCtrlExDecomposition limits the library's
// output to the sensor's ranges, splits it by HDR mode and, when configured, lets the sensor
// driver replace the split. AeCtrlGetResult later combines that stored split with the frame values
// in the context's input block. AeCtrlExcuteMetaData is a separate one-shot path, refused while
// the controller is started, running or locked. The result paths keep smoothing history in the
// context, so a call changes what the next one returns.
constexpr float kMinIspGain = 1.0f, kMaxIspGain = 255.0f;

// The whole number of steps in v, times the step; a step that is not positive leaves v.
float onStep(float v, float step) {
  // Written as a negated comparison so that a NaN step also returns v unchanged; an infinite step
  // is caught by the second test.
  if (!(step > 0.0f) || !finite(step)) return v;
  const float k = v / step;
  // Rounds down, so the quantised value does not exceed the request: v = 5.3 with step 0.25 gives
  // k = 21.2, then 21, then 5.25. The bound is the largest float below 2^32, which keeps the
  // integer conversion defined; floats that large are whole numbers already, so k is used as it
  // is.
  return (k < 4294967040.0f ? static_cast<float>(static_cast<uint32_t>(k > 0 ? k : 0)) : k) * step;
}

// Offers the split already in d to the sensor driver and overwrites it with the driver's answer.
// On failure d keeps the standard split, because nothing is copied before the call succeeds.
RESULT customSplit(AeCtrlContext_t *c, const AeiOutput_t *out, AeCtrlExpDecomposition_t *d) {
  IsiSensorExpParam_t request, answer;
  memset(&request, 0, sizeof request);
  memset(&answer, 0, sizeof answer);
  memcpy(request.aGain, d->aGain, sizeof request.aGain);
  memcpy(request.dGain, d->dGain, sizeof request.dGain);
  memcpy(request.intTime, d->intTime, sizeof request.intTime);
  memcpy(request.ratio, d->hdrRatio, sizeof request.ratio);
  // The library's own ISP gain goes out here, not the limited copy that d->ispGain holds by now.
  request.ispDGain = out->ispGain;
  if (IsiSensorExecuteExposureControl(c->hSensor, &request, &answer) != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s sensor exposure time decompose fail!\n", c->index, "AeCtrlExDecomposition");
    return RET_FAILURE;
  }
  // Only a warning: an answer below the applied minimums is still copied into d.
  if (answer.intTime[0] < c->appliedMinIntTime || answer.aGain[0] < c->appliedMinAGain ||
      answer.dGain[0] < c->appliedMinDGain || answer.ispDGain < c->appliedMinIspGain) {
    trace(0, AE_CTRL_WARN,
          "Index:%d, Customer sensor decomposition function fail, decomposition exposure time is %f, sensor Again is %f, "
          "sensor Dgain is %f\n",
          c->index, static_cast<double>(answer.intTime[0]), static_cast<double>(answer.aGain[0]),
          static_cast<double>(answer.dGain[0]));
  }
  memcpy(d->aGain, answer.aGain, sizeof d->aGain);
  memcpy(d->dGain, answer.dGain, sizeof d->dGain);
  memcpy(d->intTime, answer.intTime, sizeof d->intTime);
  if (answer.ispDGain > kMaxIspGain) {
    trace(0, AE_CTRL_WARN, "Index:%d, %s AE LOG: ISP digital gain:%f over max, will be qual to max:%f\n", c->index,
          "AeCtrlExDecomposition", static_cast<double>(answer.ispDGain), static_cast<double>(kMaxIspGain));
  } else if (!(answer.ispDGain >= kMinIspGain)) {
    // The negated test sends a NaN here too, and limit() then turns it into the minimum gain.
    trace(0, AE_CTRL_INFO, "Index:%d, %s AE LOG: ISP digital gain:%f below min, will be qual to min:%f\n", c->index,
          "AeCtrlExDecomposition", static_cast<double>(answer.ispDGain), static_cast<double>(kMinIspGain));
  }
  d->ispGain = limit(answer.ispDGain, kMinIspGain, kMaxIspGain);
  for (unsigned i = 0; i < 3; ++i) {
    // Differences of up to 0.5 are ignored so that small deviations do not count as a ratio
    // change: 8.0 against 8.4 stays 8.0, while 8.6 is taken and raises the flag. The flag is only
    // set here, not cleared.
    if (fabsf(d->hdrRatio[i] - answer.ratio[i]) > 0.5f) {
      d->hdrRatio[i] = answer.ratio[i];
      d->hdrRatioChanged = 1;
    }
  }
  return RET_SUCCESS;
}

}  // namespace

// Limits out in place, so the caller sees the clamped values afterwards, and fills d from them. An
// unknown HDR mode returns RET_INVALID_PARM, but by then out and d->ispGain have already been
// changed.
extern "C" RESULT AeCtrlExDecomposition(AeCtrlContext_t *c, AeiOutput_t *out, AeCtrlExpDecomposition_t *d,
                                        const IsiSensorAeBaseInfo_t *info) {
  static const char *const kName = "AeCtrlExDecomposition";
  if (c == nullptr || out == nullptr || d == nullptr || info == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s hAeiHandle is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const unsigned e = rangeEntry(c);
  // Must come before aGain and dGain are limited one by one, since it needs their raw product.
  // With aGain 20, dGain 1 and an analog maximum of 16, sensorGain stays 20 if the total range
  // allows it, while aGain drops to 16.
  out->sensorGain = limit(out->aGain * out->dGain, info->gainRange[e].min, info->gainRange[e].max);
  out->intTime = limit(out->intTime, info->intTimeRange[e].min, info->intTimeRange[e].max);
  out->aGain = limit(out->aGain, info->aGainRange[e].min, info->aGainRange[e].max);
  out->dGain = limit(out->dGain, info->dGainRange[e].min, info->dGainRange[e].max);
  d->ispGain = limit(out->ispGain, kMinIspGain, kMaxIspGain);
  switch (camdev_word(c->sensorMode.hdrMode)) {
    case ISI_SENSOR_MODE_LINEAR:
      d->intTime[0] = out->intTime;
      d->aGain[0] = out->aGain;
      d->dGain[0] = out->dGain;
      break;
    case ISI_SENSOR_MODE_HDR_NATIVE: {
      trace(0, AE_CTRL_INFO, "Index:%d, %s enter sensor one_exp.\n", c->index, kName);
      const IsiGainInfo_t &a = info->aGainRange[0], &dg = info->dGainRange[0];
      const float total = out->sensorGain;
      // Analog gain is used up first and digital gain takes the remainder. The second test keeps a
      // zero or NaN maximum away from the division below.
      if (total < a.max || !(a.max > 0.0f)) {
        d->dGain[0] = dg.min;
        // Quantising rounds down and may land under the minimum, so the limit is applied after it.
        d->aGain[0] = limit(onStep(total, a.step), a.min, a.max);
      } else {
        d->aGain[0] = a.max;
        // A total of 20 with an analog maximum of 16 leaves 20 / 16 = 1.25 for the digital gain,
        // which a step of 0.25 represents exactly.
        d->dGain[0] = limit(onStep(total / a.max, dg.step), dg.min, dg.max);
      }
      d->intTime[0] = out->intTime;
      break;
    }
    default:
      trace(0, AE_CTRL_ERROR, "Index:%d, %s sensor mode is error\n", c->index, kName);
      return RET_INVALID_PARM;
  }
  // Runs last because the driver starts from the finished standard split and may replace all of
  // it.
  if (c->expDecomposeCustom == 1 && customSplit(c, out, d) != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s expDecomposeCustom!\n", c->index, kName);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

namespace {

// Picks the gain to report as belonging to the current frame. Without frameCalEnable it chooses
// between the frame's own gains and the latest split; with it, the split's sensor gain is delayed
// through totalGainRing, so a call changes the context.
float totalGainOf(AeCtrlContext_t *c) {
  const AeiInput_t &in = c->input;
  const AeCtrlExpDecomposition_t &d = c->decomposition;
  const float split = d.aGain[0] * d.dGain[0];
  if (c->frameCalEnable != 1) {
    if (c->writeSlot[2] < c->cycleLength) {
      // With cycleLength 3 and writeSlot[2] 1, counter 0 reports the frame gains and counters 1
      // and 2 report the new split. A counter past the cycle or a locked controller also reports
      // the frame gains.
      const bool measured = c->resultCounter < c->writeSlot[2] || c->resultCounter >= c->cycleLength ||
                            c->state == AE_CTRL_STATE_LOCKED;
      return measured ? in.frameGain * in.frameIspGain : split * d.ispGain;
    }
    return split * d.ispGain;
  }
  // Keeps the delay between 1 and the ring's capacity, so a zero cycle length still has one entry
  // to use.
  const unsigned n = c->cycleLength > 0 ? (c->cycleLength < AE_CTRL_RING_SIZE ? c->cycleLength : AE_CTRL_RING_SIZE) : 1;
  float *ring = c->totalGainRing;
  // A first entry near zero marks an unfilled ring. With n = 3 the first call stores frame, frame,
  // split and returns the frame gain; that split reaches ring[0] two calls later. With n = 1 the
  // split is returned at once.
  if (ring[0] >= 1e-6f) {
    for (unsigned i = 0; i + 1 < n; ++i) ring[i] = ring[i + 1];
    ring[n - 1] = c->state == AE_CTRL_STATE_LOCKED ? in.frameGain : split;
  } else {
    for (unsigned i = 0; i + 1 < n; ++i) ring[i] = in.frameGain;
    ring[n - 1] = split;
  }
  // Only the sensor gain is delayed; the ISP gain comes from the current split.
  return ring[0] * d.ispGain;
}

}  // namespace

// Fills the result under the controller's mutex. A value that cannot be determined is logged and
// the call still returns RET_SUCCESS, so the return code does not tell whether the AE has produced
// a valid measurement.
extern "C" RESULT AeCtrlGetResult(AeCtrlContext_t *c, AeCtrlResult_t *result) {
  static const char *const kName = "AeCtrlGetResult";
  if (c == nullptr || result == nullptr) {
    trace(0, AE_CTRL_ERROR, "%s hAeiHandle is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  return scope.out(locked(c, kName, [&] {
    const AeiInput_t &in = c->input;
    const AeiOutput_t &out = c->output;
    // When this test fails, result->meanLuma keeps whatever the caller had in it.
    if (out.meanLuma >= 1e-8f) {
      result->meanLuma = out.meanLuma;
    } else {
      trace(0, AE_CTRL_WARN, "Index:%d, %s AE meanluma is zero, AE not run\n", c->index, kName);
    }
    // Either gain reaching its minimum is enough. Otherwise totalGainOf is not called, so the
    // delay ring does not advance on such a frame.
    if (in.frameGain >= in.minAGain * in.minDGain || in.frameIspGain >= in.minIspGain) {
      result->totalGain = totalGainOf(c);
    } else {
      trace(0, AE_CTRL_WARN, "Index:%d, %s can not get right total gain\n", c->index, kName);
      result->totalGain = 0;
    }
    trace(0, AE_CTRL_INFO, "Index:%d, %s AE LOG: totalGain is %f\n", c->index, kName, static_cast<double>(result->totalGain));
    if (out.luxIndex >= 0.0f) {
      // Averages with the previous reported value, not the previous raw one: after 100, two raw
      // readings of 120 give 110 and then 115. A history below 1e-5 counts as none, so the first
      // reading passes unsmoothed.
      const float lux = c->prevLuxIndex >= 1e-5f ? 0.5f * out.luxIndex + 0.5f * c->prevLuxIndex : out.luxIndex;
      result->lumaIndex = lux;
      c->prevLuxIndex = lux;
    } else {
      trace(0, AE_CTRL_WARN, "Index:%d, %s lux index calculation fail\n", c->index, kName);
    }
    result->intTime = in.frameIntTime;
    result->sensorGain = in.frameGain;
    return RET_SUCCESS;
  }));
}

extern "C" RESULT AeCtrlExcuteMetaData(AeCtrlContext_t *c, const AeCtrlMetaDataInput_t *request,
                                       AeCtrlMetaDataResult_t *result) {
  static const char *const kName = "AeCtrlExcuteMetaData";
  if (c == nullptr || c->hAeiHandle == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s AE handle is NULL.\n", c ? c->index : -1, kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  if (c->hLumic == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s hLumic handle is NULL.\n");
  if (request == nullptr || result == nullptr || request->statistics == nullptr) {
    return scope.fail(RET_NULL_POINTER, "Index:%d, %s metadata request is NULL.\n");
  }
  // The metadata path rewrites the HDR ratio in c->input and reuses the same library handle, so it
  // is kept apart from an active control loop.
  if (c->state == AE_CTRL_STATE_STARTED || c->state == AE_CTRL_STATE_RUNNING || c->state == AE_CTRL_STATE_LOCKED) {
    return scope.fail(RET_NOT_SUPPORT, "Index:%d, %s AE is in running state, can not calculating AE metadata function.\n");
  }
  // Some 20 KB: from the heap rather than the caller's stack.
  auto *m = static_cast<AeiMetaDataInput_t *>(osMalloc(sizeof(AeiMetaDataInput_t)));
  if (m == nullptr) return scope.fail(RET_OUT_OF_MEMORY, "Index:%d, %s out of memory.\n");
  memset(m, 0, sizeof *m);
  // Releases the block on every return below, including the failure ones.
  struct Free {
    void *p;
    ~Free() { (void)osFree(p); }
  } freeAtEnd{m};
  if (request->useSensorLimits == 1) {
    IsiSensorMode_t mode;
    IsiSensorAeBaseInfo_t info;
    memset(&mode, 0, sizeof mode);
    memset(&info, 0, sizeof info);
    RESULT r = IsiGetModeIss(c->hSensor, &mode);
    if (r != RET_SUCCESS) trace(0, AE_CTRL_ERROR, "Index:%d, %s can not get isi sensor mode.\n", c->index, kName);
    if (r == RET_SUCCESS) {
      r = IsiGetAeBaseInfoIss(c->hSensor, &info);
      if (r != RET_SUCCESS) trace(0, AE_CTRL_ERROR, "Index:%d, %s can not get ae base info.\n", c->index, kName);
    }
    if (r != RET_SUCCESS) {
      trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not AeCtrlMetaDataSetAttribute, the result is %d.\n", c->index, kName, r);
      return r;
    }
    // The entry follows the mode just read from the sensor; rangeEntry() would use the mode stored
    // in the context instead.
    const unsigned e = camdev_word(mode.hdrMode) == ISI_SENSOR_MODE_LINEAR ? 4u : 0u;
    m->integTimeMax = info.intTimeRange[e].max;
    m->minExposureTime = info.intTimeRange[e].min;
    m->minSensorGain = info.aGainRange[e].min * info.dGainRange[e].min;
  } else {
    m->integTimeMax = request->integTimeMax;
    m->minExposureTime = request->minExposureTime;
    m->minSensorGain = request->minSensorGain;
  }
  memcpy(m->exposureTime, request->exposureTime, sizeof m->exposureTime);
  memcpy(m->gain, request->gain, sizeof m->gain);
  uint32_t active = 0;
  RESULT r = isp().dgIsActivated(c->hLumic, &active);
  // An inactive digital gain block ends the call, since its configuration is needed for the
  // exposure computed below.
  if (r == RET_SUCCESS && active == 0) return scope.fail(RET_NOT_AVAILABLE, "Index:%d, %s isp digital gain not enable.\n");
  if (r == RET_SUCCESS) r = isp().dgGetConfig(c->hLumic, &c->ispDgConfig);
  if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s can not read the isp digital gain.\n");
  // The register value has 8 fraction bits: 256 is a gain of 1.0 and 384 is 1.5. The red channel
  // alone stands for the gain.
  m->ispGain = static_cast<float>(c->ispDgConfig.gainR) / 256.0f;
  memcpy(m->expStatistics, request->statistics, sizeof m->expStatistics);
  m->statsBitWidth = 24;
  if (camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_HDR_NATIVE) {
    c->input.hdrRatioValid = 1;
    const IsiSensorAeBaseInfo_t &info = c->aeBaseInfo;
    // A valid normal gain divides the base ratio: 16 with a normal gain of 2 gives 8. The 1e-5
    // bound avoids dividing by nearly zero. The value is stored in c->input and so outlasts this
    // call.
    c->input.hdrRatio =
        info.normalGainValid == 1 && info.normalGain > 1e-5f ? c->hdrBaseRatio / info.normalGain : c->hdrBaseRatio;
  }
  m->hdrRatio = c->input.hdrRatio;
  m->hdrRatioValid = c->input.hdrRatioValid;
  m->setPoint = c->input.setPoint;
  memcpy(m->expv2WindowWeight, c->input.expv2WindowWeight, sizeof m->expv2WindowWeight);
  trace(0, AE_CTRL_INFO, "Index:%d, %s AE LOG: metadataExposureTime:%f, metadataGain:%f, ispDgain:%f\n", c->index, kName,
        static_cast<double>(m->exposureTime[0]), static_cast<double>(m->gain[0]), static_cast<double>(m->ispGain));
  trace(0, AE_CTRL_INFO, "Index:%d, %s AE LOG: integTimeMax:%f, minExposureTime:%f, minSensorGain:%f, setpoint:%f, bitwidth:%u\n",
        c->index, kName, static_cast<double>(m->integTimeMax), static_cast<double>(m->minExposureTime),
        static_cast<double>(m->minSensorGain), static_cast<double>(m->setPoint), 24u);
  // Zeroed first, so an output the library leaves unset fails the 1e-6 tests below and is reported
  // as 0.
  AeiMetaDataOutput_t answer{};
  r = AeiMetaDataExecute(c->hAeiHandle, m, &answer);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not run AE metadata, the result is %d.\n", c->index, kName, r);
    return RET_FAILURE;
  }
  if (answer.totalGain >= 1e-6f) {
    result->totalGain = answer.totalGain;
  } else {
    trace(0, AE_CTRL_WARN, "Index:%d, %s ExposureTotalGain fail\n", c->index, kName);
    result->totalGain = 0;
  }
  if (answer.lumaIndex >= 1e-6f) {
    result->lumaIndex =
        c->prevMetaLumaIndex >= 1e-6f ? 0.5f * answer.lumaIndex + 0.5f * c->prevMetaLumaIndex : answer.lumaIndex;
  } else {
    trace(0, AE_CTRL_WARN, "Index:%d, %s lumaIndex fail\n", c->index, kName);
    result->lumaIndex = 0;
  }
  // Also stores the 0 of a failed reading, which makes the next valid one start without smoothing.
  c->prevMetaLumaIndex = result->lumaIndex;
  return scope.out(RET_SUCCESS);
}
