// The AE controller's frame: the attributes read after a start, the values the measured frame
// was taken with, the library run once per exposure cycle, and the writes placed on the frames
// of the cycle that make the time, the sensor gains and the ISP gain land on one sensor frame.
#include <string.h>

#include "ae_ctrl_internal.h"
#include "utl_fixfloat.h"

using namespace aectrl;

namespace {

// The upper bound also keeps the fixed-point value written to the ISP within 16 bits: 255 * 256 =
// 65280. Both bounds double as the ISP gain limits given to the library when the exposure table
// supplies none.
constexpr float kMinIspGain = 1.0f, kMaxIspGain = 255.0f;

// Counts 0..last inclusive and then wraps, so one period is last + 1 frames: with last = 2 the
// sequence is 0, 1, 2, 0. With last = 0 it stays at 0.
uint8_t advance(uint8_t counter, uint8_t last) { return counter == last ? 0 : static_cast<uint8_t>(counter + 1); }

RESULT readWindow(AeCtrlContext_t *c, const char *name) {
  AeiInput_t &in = c->input;
  const RESULT r = isp().getMeasuringWindow(c->hLumic, &in.windowHOffset, &in.windowVOffset, &in.windowWidth, &in.windowHeight);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s Get the isp window from isp fail.\n", c->index, name);
    trace(0, AE_CTRL_ERROR, "Index:%d, %s AeCtrlSetAttributeIsp set fail.\n", c->index, name);
  }
  return r;
}

// The exposure cycle from the mode's write delays (each at most 5) and the ISP's one frame.
void setCycle(AeCtrlContext_t *c) {
  const IsiSensorAeInfo_t &ae = c->sensorMode.aeInfo;
  c->delay[0] = static_cast<uint8_t>(ae.intTimeDelayFrame & 0xff);
  c->delay[1] = static_cast<uint8_t>(ae.gainDelayFrame & 0xff);
  c->delay[2] = 1;
  uint8_t longest = 0;
  for (unsigned i = 0; i < 3; ++i) {
    // The delays later index the measurement rings, so this cap also bounds the highest ring
    // position that is touched. The ISP's delay of 1 keeps the longest delay at 1 or more.
    if (c->delay[i] > AE_CTRL_MAX_DELAY) c->delay[i] = AE_CTRL_MAX_DELAY;
    if (c->delay[i] > longest) longest = c->delay[i];
  }
  c->cycleLength = longest;
  // A write with the longest delay goes out on the frame that runs the library, the others on
  // later frames of the cycle. With delays 2, 1, 1 the slots are 2, 0, 0: if the library runs on
  // frame 10, the time is written on 10 and both gains on 11, so all of them land on frame 12. The
  // library runs again on frame 13.
  for (unsigned i = 0; i < 3; ++i) {
    c->writeSlot[i] = c->delay[i] == longest ? longest : static_cast<uint8_t>(longest - c->delay[i] - 1);
  }
  // The counter passes through 0..longest, hence one frame more than the longest delay.
  c->input.framesPerCycle = static_cast<float>(longest + 1);
  // Starting at 0 lets the rings fill position by position. Starting at the end of the cycle
  // instead makes the very first frame a library frame, with no idle cycle before it.
  if (c->frameCalEnable == 1) {
    c->frameCounter = 0;
  } else {
    c->frameCounter = c->resultCounter = longest;
  }
}

// Reads the limits for the library from the sensor, or from the exposure table when that is
// usable. It runs on each start, including the restart after a lock is left, so changed ranges are
// picked up there. On failure the stored limits and base info stay as they were.
RESULT sensorLimits(AeCtrlContext_t *c, const char *name) {
  IsiSensorAeBaseInfo_t info;
  memset(&info, 0, sizeof info);
  const RESULT r = IsiGetAeBaseInfoIss(c->hSensor, &info);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s can not get ae base info.\n", c->index, name);
    trace(0, AE_CTRL_ERROR, "Index:%d, %s AeCtrlSetAttributeSensor set fail.\n", c->index, name);
    return r;
  }
  const unsigned e = rangeEntry(c);
  AeiInput_t &in = c->input;
  const CamDeviceExpTable_t &t = in.expTable;
  const CamDeviceEsTable_t &first = t.expTable[0];
  // An entry count outside 1..8 falls back to entry 0, which keeps the index inside the table.
  // Such a count also fails the test below, so the entry is then not used as a limit.
  const CamDeviceEsTable_t &last = t.expTable[t.expTableNum >= 1 && t.expTableNum <= 8 ? t.expTableNum - 1 : 0];
  // The table counts only if it has at least two entries and none of the four values is lower in
  // the last entry than in the first. If the analog gain goes from 4 to 2, for example, the
  // sensor's own ranges are used even though the time rises.
  const bool rising = t.expTableNum >= 2 && t.expTableNum <= 8 && last.exposureTime >= first.exposureTime &&
                      last.aGain >= first.aGain && last.dGain >= first.dGain && last.ispGain >= first.ispGain;
  if (rising) {
    in.maxIntTime = last.exposureTime;
    in.maxAGain = last.aGain;
    in.maxDGain = last.dGain;
    in.maxIspGain = last.ispGain;
    in.minIntTime = first.exposureTime;
    in.minAGain = first.aGain;
    in.minDGain = first.dGain;
    in.minIspGain = first.ispGain;
  } else {
    in.maxIntTime = info.intTimeRange[e].max;
    in.minIntTime = info.intTimeRange[e].min;
    in.maxAGain = info.aGainRange[e].max;
    in.minAGain = info.aGainRange[e].min;
    in.maxDGain = info.dGainRange[e].max;
    in.minDGain = info.dGainRange[e].min;
    in.maxIspGain = kMaxIspGain;
    in.minIspGain = kMinIspGain;
  }
  // Steps come from the sensor in both cases, since the table holds values but no increments.
  in.aGainStep = info.aGainRange[e].step;
  in.dGainStep = info.dGainRange[e].step;
  in.intTimeStep = info.intTimeIncrement;
  // The applied minima come from the sensor and the ISP even when the table has set higher limits
  // for the library. output() compares the split with these before it writes anything.
  c->appliedMinIntTime = info.intTimeRange[e].min;
  c->appliedMinAGain = info.aGainRange[e].min;
  c->appliedMinDGain = info.dGainRange[e].min;
  c->appliedMinIspGain = kMinIspGain;
  in.minSensorGain = c->appliedMinAGain * c->appliedMinDGain;
  in.minIntTimeRef = c->appliedMinIntTime;
  c->aeBaseInfo = info;
  return RET_SUCCESS;
}

// Runs when the state is STARTED. The mode, window, cycle and IR setup are done once, guarded by
// firstStart; the limits are read each time.
RESULT attributes(AeCtrlContext_t *c, const char *name) {
  if (c->hAeiHandle == nullptr || c->hSensor == nullptr || c->hLumic == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s AE/hSensor/hLumic handle is NULL.\n", c->index, name);
    return RET_NULL_POINTER;
  }
  RESULT r;
  if (c->firstStart == 1) {
    r = IsiGetModeIss(c->hSensor, &c->sensorMode);
    if (r != RET_SUCCESS) {
      trace(0, AE_CTRL_ERROR, "Index:%d, %s can not get isi sensor mode.\n", c->index, name);
      return r;
    }
    if ((r = readWindow(c, name)) != RET_SUCCESS) return r;
    c->input.statsBitWidth = 24;
    c->input.gridSize = KVO3A_GRID_SIZE;
    // Must follow IsiGetModeIss, because the delays are taken from the mode just read.
    setCycle(c);
  }
  if ((r = sensorLimits(c, name)) != RET_SUCCESS) return r;
  // The IR setup needs the base info that sensorLimits() has just stored, so it cannot move into
  // the first block.
  if (c->firstStart == 1) {
    const IsiSensorAeBaseInfo_t &info = c->aeBaseInfo;
    AeiInput_t &in = c->input;
    if (c->exLightEnable == 1 && info.irFrame == 1) {
      c->irLightState = 1;
      in.irEnable = 1;
      // Starting the counter at its last value makes the first frame with the lamp under
      // adjustment a write frame. This delay is kept out of cycleLength, which covers the time and
      // the two gains.
      c->delay[3] = c->writeSlot[3] = c->irCounter = info.irDelayFrame;
      in.irParam = info.irAux;
      in.irMinStrength = info.minStrobeLine;
      in.irMaxStrength = info.maxStrobeLine;
    } else {
      c->irLightState = 0;
      c->delay[3] = 0;
      in.irEnable = 0;
    }
    // Cleared last, so a failure in any earlier step leaves the whole first-start setup to be
    // repeated on the next start.
    c->firstStart = 0;
  }
  return RET_SUCCESS;
}

}  // namespace

namespace aectrl {

// The sensor's and the ISP's current values: the AE base info, then the ISP digital gain.
RESULT refresh(AeCtrlContext_t *c, const char *name) {
  RESULT r = IsiGetAeBaseInfoIss(c->hSensor, &c->aeBaseInfo);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not get ae base info, the result is %d.\n", c->index, name, r);
  } else {
    uint32_t active = 0;
    r = isp().dgIsActivated(c->hLumic, &active);
    // A disabled ISP digital gain counts as an error, not as a gain of 1: the caller gets
    // RET_NOT_AVAILABLE and the frame ends before the library runs.
    if (r == RET_SUCCESS && active == 0) {
      trace(0, AE_CTRL_WARN, "Index:%d, %s isp digital gain not enable.\n", c->index, name);
      r = RET_NOT_AVAILABLE;
    } else if (r == RET_SUCCESS) {
      r = isp().dgGetConfig(c->hLumic, &c->ispDgConfig);
    }
  }
  if (r != RET_SUCCESS) trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not AeCtrlGetPar, the result is %d.\n", c->index, name, r);
  return r;
}

// Sends one part of the current split to the hardware. A refused driver call is reported as
// RET_FAILURE whatever code the driver gave, and a failure part way through leaves the earlier
// values of the same group written.
RESULT write(AeCtrlContext_t *c, Write kind, const char *name) {
  if (c->hSensor == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s hSensor handle is NULL.\n", c->index, name);
    return RET_NULL_POINTER;
  }
  if (c->hLumic == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s hLumic handle is NULL.\n", c->index, name);
    return RET_NULL_POINTER;
  }
  // The sensor's own arrays: a gain the sensor clamps comes back into the split, whose total
  // gain the result then reports.
  AeCtrlExpDecomposition_t &d = c->decomposition;
  auto failed = [&](const char *message) {
    trace(0, AE_CTRL_ERROR, message, c->index, name);
    return RET_FAILURE;
  };
  switch (kind) {
    case Write::kIntTime:
      return IsiSetIntTimeIss(c->hSensor, d.intTime) == RET_SUCCESS ? RET_SUCCESS
                                                                      : failed("Index:%d, %s set sintegration time error!\n");
    case Write::kGains:
      if (IsiSetAGainIss(c->hSensor, d.aGain) != RET_SUCCESS) return failed("Index:%d, %s set sensor again error!\n");
      if (IsiSetDGainIss(c->hSensor, d.dGain) != RET_SUCCESS) return failed("Index:%d, %s set sensor dgain error!\n");
      return RET_SUCCESS;
    case Write::kIspGain: {
      // The gain is limited before the conversion to 8.8 fixed point, so it cannot overflow: 1.5
      // becomes 384, and 300 is first cut to 255. All four channels get the same value, which
      // leaves the colour balance alone and lets frameParameters() read back gainR for all of
      // them.
      const uint16_t g = static_cast<uint16_t>(UtlFloatToFix_U0808(limit(d.ispGain, kMinIspGain, kMaxIspGain)));
      const LumicIspDgConfig_t config = {g, g, g, g};
      return isp().dgSetConfig(c->hLumic, &config) == RET_SUCCESS ? RET_SUCCESS
                                                                   : failed("Index:%d, %s set isp digital gain fail!\n");
    }
    case Write::kAllSensor:
      if (IsiSetIntTimeIss(c->hSensor, d.intTime) != RET_SUCCESS) return failed("Index:%d, %s set sensor integration time error!\n");
      if (IsiSetAGainIss(c->hSensor, d.aGain) != RET_SUCCESS) return failed("Index:%d, %s set sensor again error!\n");
      if (IsiSetDGainIss(c->hSensor, d.dGain) != RET_SUCCESS) return failed("Index:%d, %s set sensor dgain error!\n");
      return RET_SUCCESS;
  }
  trace(0, AE_CTRL_ERROR, "can not get setting sensor type, please cnonfirm setting parameters\n");
  return RET_INVALID_PARM;
}

}  // namespace aectrl

namespace {

// Moves positions 1..d of a ring one place towards 0 and puts v at d.
void push(float *ring, unsigned d, float v) {
  for (unsigned i = 0; i < d; ++i) ring[i] = ring[i + 1];
  ring[d] = v;
}

// Fills in the exposure time and gains that the measured frame was taken with. With frameCalEnable
// off they come straight from the sensor on the library frame; with it on, the library runs each
// frame, so the values are delayed through the rings.
RESULT frameParameters(AeCtrlContext_t *c, const char *name) {
  AeiInput_t &in = c->input;
  RESULT r;
  if (in.irEnable == 1) {
    IsiInfraredLightExpParam_t ir;
    memset(&ir, 0, sizeof ir);
    r = IsiGetInfraredLightExpParamIss(c->hSensor, &ir);
    if (r != RET_SUCCESS) {
      trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not get IR light parameters, the result is %d.\n", c->index, name, r);
      return r;
    }
    in.irOn = ir.irLightOn != 0 ? 1 : 0;
    in.irStrength = static_cast<float>(ir.irStrobeLine);
  }
  const bool libraryFrame = c->frameCounter == c->cycleLength;
  // Between library frames nothing consumes these values, so the sensor and ISP reads are skipped
  // and the previous values stay in place.
  if (c->frameCalEnable != 1 && !libraryFrame) return RET_SUCCESS;
  if ((r = refresh(c, name)) != RET_SUCCESS) return r;
  const bool linear = camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_LINEAR;
  const float gain = linear ? c->aeBaseInfo.curGain : c->aeBaseInfo.curGainHdr[0];
  const float time = linear ? c->aeBaseInfo.curIntTime : c->aeBaseInfo.curIntTimeHdr[0];
  // Undoes the 8.8 format that write() uses: 384 / 256 = 1.5.
  const float isp = static_cast<float>(c->ispDgConfig.gainR) / 256.0f;
  if (c->frameCalEnable != 1) {
    in.frameGain = gain;
    in.frameIntTime = time;
    in.frameIspGain = isp;
  } else {
    float *rings[3] = {c->intTimeRing, c->gainRing, c->ispGainRing};
    const float now[3] = {time, gain, isp};
    // An oldest entry below the minimum cannot be a real measurement, so the rings are taken as
    // unfilled and seeded at position 0. The ISP gain ring has no test of its own and is reseeded
    // along with the other two.
    if (c->intTimeRing[0] < in.minIntTime || c->gainRing[0] < in.minAGain * in.minDGain) {
      for (unsigned k = 0; k < 3; ++k) rings[k][0] = now[k];
      c->ringPriming = 1;
    } else if (c->ringPriming == 1) {
      // While priming, a ring is filled upwards until position d is reached and shifts from then
      // on. With a cycle length of 2 and counting from the seed at 0, a ring with d = 2 stores at
      // 1 and then at 2; one with d = 1 stores at 1 and then shifts. Priming ends when the counter
      // reaches the cycle length.
      for (unsigned k = 0; k < 3; ++k) {
        const unsigned d = c->delay[k];
        if (d < c->frameCounter) {
          push(rings[k], d, now[k]);
        } else {
          rings[k][c->frameCounter] = now[k];
        }
      }
      if (c->frameCounter == c->cycleLength) c->ringPriming = 0;
    } else {
      for (unsigned k = 0; k < 3; ++k) push(rings[k], c->delay[k], now[k]);
    }
    in.frameIntTime = c->intTimeRing[0];
    in.frameGain = c->gainRing[0];
    in.frameIspGain = c->ispGainRing[0];
  }
  if (camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_HDR_NATIVE) {
    in.hdrRatioValid = 1;
    const IsiSensorAeBaseInfo_t &info = c->aeBaseInfo;
    // The threshold prevents a division by zero or by a tiny gain; the base ratio is then used
    // unscaled. A base ratio of 16 with a normal gain of 2 gives 8.
    in.hdrRatio = info.normalGainValid == 1 && info.normalGain > 1e-5f ? c->hdrBaseRatio / info.normalGain : c->hdrBaseRatio;
  }
  return RET_SUCCESS;
}

// Runs the library on the input gathered so far and splits its result into time and gains. The
// split stays unchanged until the next run, so the delayed writes of a cycle all use the same one.
RESULT runLibrary(AeCtrlContext_t *c, const char *name) {
  const AeiInput_t &in = c->input;
  if (in.hdrRatioValid) {
    trace(0, AE_CTRL_INFO,
          "AE LOG: AE lib calculated, the sensor current exposure time:%f, sensor current gain:%f, isp current "
          "digitalgain:%f, hdr ratio:%f\n",
          static_cast<double>(in.frameIntTime), static_cast<double>(in.frameGain), static_cast<double>(in.frameIspGain),
          static_cast<double>(in.hdrRatio));
  } else {
    trace(0, AE_CTRL_INFO,
          "AE LOG: AE lib calculated, the sensor current exposure time:%f, sensor current gain:%f, isp current "
          "digitalgain:%f\n",
          static_cast<double>(in.frameIntTime), static_cast<double>(in.frameGain), static_cast<double>(in.frameIspGain));
  }
  if (in.irEnable) {
    trace(0, AE_CTRL_INFO, "AE LOG: IR function enable, the IR current state:%d, IR current strenth:%d\n",
          static_cast<int>(c->irLightState), static_cast<int>(in.irStrength));
  }
  RESULT r = AeiExecute(c->hAeiHandle, &c->input, &c->output);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not run AE lib, the result is %d.\n", c->index, name, r);
    return RET_FAILURE;
  }
  // Cleared only after a successful run, so a settings change is still flagged to the next run if
  // this one fails.
  c->input.settingsChanged = 0;
  r = AeCtrlExDecomposition(c, &c->output, &c->decomposition, &c->aeBaseInfo);
  if (r != RET_SUCCESS) trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not run AE lib, the result is %d.\n", c->index, name, r);
  return r;
}

// Maps the library's result onto the controller's state. It is called on frames without a library
// run too, where it sees the last output again, so convergeFrames counts frames and not library
// runs. An aeState other than 1 or 2 leaves the state alone.
void takeOverState(AeCtrlContext_t *c) {
  const AeiOutput_t &out = c->output;
  const AeCtrlExpDecomposition_t &d = c->decomposition;
  if (out.aeState == 1) {
    if (c->prevState == AE_CTRL_STATE_LOCKED) {
      c->state = AE_CTRL_STATE_STARTED;  // the next frame reads the sensor limits again
      c->convergeFrames = 1;
    } else {
      c->state = AE_CTRL_STATE_RUNNING;
      ++c->convergeFrames;
    }
  } else if (out.aeState == 2) {
    c->state = AE_CTRL_STATE_LOCKED;
  }
  if (c->state == AE_CTRL_STATE_LOCKED) {
    trace(0, AE_CTRL_INFO,
          "AE LOG: Index:%d, AE lib is in Lock state,  Converge frame number:%d, Final meanluma:%f, AE calculated exposure "
          "time:%f, Sensor Again:%f, Sensor Dgain:%f, ispGain:%f\n",
          c->index, c->convergeFrames, static_cast<double>(out.meanLuma), static_cast<double>(d.intTime[0]),
          static_cast<double>(d.aGain[0]), static_cast<double>(d.dGain[0]), static_cast<double>(d.ispGain));
  } else if (c->state == AE_CTRL_STATE_STARTED || c->state == AE_CTRL_STATE_RUNNING) {
    trace(0, AE_CTRL_INFO,
          "AE LOG: Index:%d, AE lib is in running state, Final meanluma:%f, AE calculated exposure time:%f, Sensor "
          "Again:%f, Sensor Dgain:%f, ispGain:%f\n",
          c->index, static_cast<double>(out.meanLuma), static_cast<double>(d.intTime[0]), static_cast<double>(d.aGain[0]),
          static_cast<double>(d.dGain[0]), static_cast<double>(d.ispGain));
  }
  if (c->input.irEnable == 1) {
    static const char *const kIrTraces[] = {"AE LOG: Index:%d, IR light is being closed, \n",
                                            "AE LOG: Index:%d, IR light is being adjusted, IR strength:%d\n",
                                            "AE LOG: Index:%d, IR light is in Lock state, IR strength:%d\n"};
    // The check keeps the index within the three messages; a larger irState leaves the lamp state
    // as it was.
    if (out.irState <= 2) {
      c->irLightState = out.irState;
      trace(0, AE_CTRL_INFO, kIrTraces[out.irState], c->index, static_cast<int>(out.irStrength));
    }
  } else {
    trace(0, AE_CTRL_INFO, "AE LOG: Index:%d, IR not enable\n", c->index);
  }
}

// Writes whatever is due on this frame. Nothing is written while locked or while any part of the
// split lies below its applied minimum; both cases count as success.
RESULT output(AeCtrlContext_t *c, const char *name) {
  const AeCtrlExpDecomposition_t &d = c->decomposition;
  const bool applicable = d.intTime[0] >= c->appliedMinIntTime && d.aGain[0] >= c->appliedMinAGain &&
                          d.dGain[0] >= c->appliedMinDGain && d.ispGain >= c->appliedMinIspGain;
  if (!applicable || c->state == AE_CTRL_STATE_LOCKED) return RET_SUCCESS;
  RESULT r = RET_SUCCESS;
  // While the lamp is being adjusted, it is the only thing written; the time and gains keep their
  // values so that one control moves at a time. The write comes once in delay[3] + 1 frames.
  if (c->input.irEnable == 1 && c->irLightState == 1) {
    if (c->irCounter == c->delay[3]) {
      IsiInfraredLightExpParam_t ir;
      memset(&ir, 0, sizeof ir);
      ir.irLightOn = c->output.irOn;
      // Limited before the cast because the strobe field has 8 bits: 300 becomes 255 and not 44. A
      // fraction is cut off.
      const float s = limit(c->output.irStrength, 0.0f, 255.0f);
      ir.irStrobeLine = static_cast<uint8_t>(s);
      r = IsiSetInfraredLightExpParamIss(c->hSensor, &ir);
      if (r != RET_SUCCESS) {
        trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not set right value to IR lamp, the result is %d.\n", c->index, name, r);
      }
      return r;
    }
    return RET_SUCCESS;
  }
  if (c->frameCalEnable != 1) {
    // Several slots may fall on one frame. The writes go in a fixed order, and the first failure
    // stops the rest.
    if (r == RET_SUCCESS && c->frameCounter == c->writeSlot[0]) r = write(c, Write::kIntTime, name);
    if (r == RET_SUCCESS && c->frameCounter == c->writeSlot[1]) r = write(c, Write::kGains, name);
    if (r == RET_SUCCESS && c->frameCounter == c->writeSlot[2]) r = write(c, Write::kIspGain, name);
  } else {
    // Here the split is renewed on each frame, so everything is written at once and the differing
    // delays are evened out by the rings on the measuring side.
    r = write(c, Write::kAllSensor, name);
    if (r == RET_SUCCESS) r = write(c, Write::kIspGain, name);
  }
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not set right value to sensor, the result is %d.\n", c->index, name, r);
  }
  return r;
}

// Shared entry checks of the three statistics functions. A stopped controller yields RET_FAILURE,
// so nothing is copied and no frame is run.
RESULT statisticsEntry(AeCtrlContext_t *c, const char *name, const void *data, const char *what) {
  if (c == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s AE handle is NULL.\n", -1, name);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, name);
  if (c->state == AE_CTRL_STATE_STOPPED) {
    trace(0, AE_CTRL_INFO, "Index:%d, %s AE in stop status\n", c->index, name);
    return RET_FAILURE;
  }
  if (c->hAeiHandle == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s AE handle is NULL.\n");
  if (c->hLumic == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s hLumic handle is NULL.\n");
  if (data == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s %s is NULL.\n", c->index, name, what);
    return RET_NULL_POINTER;
  }
  return RET_SUCCESS;
}

}  // namespace

extern "C" RESULT AeCtrlExcute(AeCtrlContext_t *c) {
  static const char *const kName = "AeCtrlExcute";
  if (c == nullptr || c->hAeiHandle == nullptr || c->hSensor == nullptr || c->hLumic == nullptr) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s AE handle is NULL.\n", c ? c->index : -1, kName);
    return RET_NULL_POINTER;
  }
  return locked(c, kName, [&]() -> RESULT {
    // Skipped before the first start, because setCycle() has yet to set the cycle length. It
    // precedes the steps that can fail, so this counter moves on even if the frame ends early.
    if (c->firstStart == 0) c->resultCounter = advance(c->resultCounter, c->cycleLength);
    RESULT r;
    if (c->state == AE_CTRL_STATE_STARTED) {
      if ((r = attributes(c, kName)) != RET_SUCCESS) {
        trace(0, AE_CTRL_ERROR, "Index:%d, %s can set attribute parameters, the result is %d\n", c->index, kName, r);
        c->state = AE_CTRL_STATE_STOPPED;
        return r;
      }
      c->state = AE_CTRL_STATE_RUNNING;
    }
    if ((r = frameParameters(c, kName)) != RET_SUCCESS) {
      trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not set frame parameters, the result is %d.\n", c->index, kName, r);
      return r;
    }
    // During lamp adjustment the library runs on each frame, as the lamp has its own counter and
    // the normal cycle stands still.
    const bool frameCal = c->frameCalEnable != 0;
    const bool irAdjusting = c->input.irEnable == 1 && c->irLightState == 1;
    if (frameCal || irAdjusting || c->frameCounter == c->cycleLength) {
      if ((r = runLibrary(c, kName)) != RET_SUCCESS) {
        trace(0, AE_CTRL_ERROR,
              frameCal ? "Index:%d, %s: can not excute ae lib, the result is %d.\n"
                       : "Index:%d, %s: can not excute ae lib the result is %d.\n",
              c->index, kName, r);
        return r;
      }
    }
    // Must come after the library run and before output(): a lock reported on this frame already
    // suppresses this frame's writes.
    takeOverState(c);
    if ((r = output(c, kName)) != RET_SUCCESS) {
      trace(0, AE_CTRL_ERROR, "Index:%d, %s: can not set output parameters, the result is %d.\n", c->index, kName, r);
      return r;
    }
    // Only one of the two counters moves per frame. Holding frameCounter at the end of the cycle
    // keeps frameParameters() refreshing its values while the lamp is adjusted. An error return
    // above skips this step, so the next frame tries the same slot again.
    if (c->irLightState == 1) {
      c->irCounter = advance(c->irCounter, c->delay[3]);
    } else {
      c->frameCounter = advance(c->frameCounter, c->cycleLength);
    }
    // takeOverState() compares with this on the next frame to notice that a lock has been left.
    c->prevState = c->state;
    return RET_SUCCESS;
  });
}

// This call drives the controller: it stores the exposure statistics and runs one frame.
// Histograms meant for the same run must therefore be delivered before it. The buffer must hold at
// least as many bytes as expStatistics, since no length is passed.
extern "C" RESULT AeCtrlGetStatisticExpV2(AeCtrlContext_t *c, const uint32_t *statistics) {
  static const char *const kName = "AeCtrlGetStatisticExpV2";
  RESULT r = statisticsEntry(c, kName, statistics, "statistics");
  if (r != RET_SUCCESS) return r;
  // Copied before the mutex, by the thread that also runs the frame.
  memcpy(c->input.expStatistics, statistics, sizeof c->input.expStatistics);
  r = AeCtrlExcute(c);
  if (r != RET_SUCCESS) {
    trace(0, AE_CTRL_ERROR, "Index:%d, %s can not excute ae ctrl excute.\n", c->index, kName);
    return r;
  }
  trace(0, AE_CTRL_INFO, "Index:%d, %s (out)\n", c->index, kName);
  return RET_SUCCESS;
}

// Only stores the histogram; it is used when the next exposure statistics start a library run. A
// later call before that run overwrites it.
extern "C" RESULT AeCtrlGetStatisticHist64(AeCtrlContext_t *c, const uint8_t *hist64) {
  const RESULT r = statisticsEntry(c, "AeCtrlGetStatisticHist64", hist64, "histogram");
  if (r == RET_SUCCESS) memcpy(c->input.hist64, hist64, sizeof c->input.hist64);
  return r;
}

extern "C" RESULT AeCtrlGetStatisticHist256(AeCtrlContext_t *c, const uint8_t *hist256) {
  const RESULT r = statisticsEntry(c, "AeCtrlGetStatisticHist256", hist256, "histogram");
  if (r == RET_SUCCESS) memcpy(c->input.hist256, hist256, sizeof c->input.hist256);
  return r;
}
