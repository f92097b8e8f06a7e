// The AWB controller's frame: the attributes read once, the frame's gains, black level,
// digital gain and exposure, the library run once per write cycle (or every frame), the state
// from the library's verdict and the white-balance writes to the ISP, the sensor or both; the
// result and the metadata path.
#include "awb_ctrl_internal.h"

using namespace awbctrl;

namespace {

// Gains below this floor count as no result. usableGains applies it before a hardware write and
// AwbCtrlGetResult before reporting, so a zeroed output block is neither written nor reported as
// valid.
constexpr float kNoGain = 1e-8f;

// Gives a native HDR mode outside the known ones the same log line and RET_INVALID_PARM wherever
// it turns up: attribute setup, gain read or gain write.
RESULT wrongNativeMode(const AwbCtrlContext_t *c, const char *name) {
  trace(0, AWB_CTRL_ERROR, "%s: wrong native wb set mode (%d)\n", name, static_cast<int>(awbMode(c)));
  return RET_INVALID_PARM;
}

// ---- attributes ----

RESULT readOtp(AwbCtrlContext_t *c, const Scope &scope) {
  // Unreadable or disabled OTP is no error: it clears otpValid and returns success, so
  // setAttribute carries on. Data that is enabled but malformed returns RET_FAILURE, which
  // setAttribute passes up and frame() answers by stopping the controller.
  AwbCtrlOtp_t &otp = c->input.otp;
  IsiSensorOtpData_t data;
  memset(&data, 0, sizeof data);
  if (IsiGetOtpDataIss(c->hSensor, &data) != RET_SUCCESS) {
    trace(0, AWB_CTRL_WARN, "Index:%d, %s can not get AWB OTP data\n", c->index, scope.name);
    otp.otpValid = 0;
    return RET_SUCCESS;
  }
  if (data.awbOtpEnable == 0) {
    trace(0, AWB_CTRL_INFO, "Index:%d, OTP function disable\n", c->index);
    otp.otpValid = 0;
    return RET_SUCCESS;
  }
  // The loop below reads exactly three entries through both pointers, so counts and pointers are
  // checked before the first access.
  if (data.awbModuleNum != 3 || data.awbGoldenNum != 3 || data.awbModuleEntry == nullptr ||
      data.awbGoldenEntry == nullptr) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, AWB OTP num %d-%d not match 3\n", c->index, data.awbModuleNum, data.awbGoldenNum);
    otp.otpValid = 0;
    return RET_FAILURE;
  }
  // Both flags go up before the copy and a bad class clears otpValid alone. Rows copied before the
  // bad entry stay in place, so otpValid, not otpPresent, tells whether the copy was completed.
  otp.otpPresent = 1;
  otp.otpValid = 1;
  for (unsigned i = 0; i < 3; ++i) {
    const IsiSensorOtpAwbEntry_t &m = data.awbModuleEntry[i];
    const IsiSensorOtpAwbEntry_t &g = data.awbGoldenEntry[i];
    // tempClass is the destination row, so it is bounded before it is used as an index. The
    // entries may come in any order: classes 2, 0, 1 fill rows 2, 0, 1.
    if (m.tempClass > 2) {
      otp.otpValid = 0;
      return scope.fail(RET_FAILURE, "Index:%d, %s awb otp temperature wrong, disable otp\n");
    }
    memcpy(otp.moduleData[m.tempClass], m.value, sizeof m.value);
    if (g.tempClass > 2) {
      otp.otpValid = 0;
      return scope.fail(RET_FAILURE, "Index:%d, %s awb otp golden temperature wrong, disable otp\n");
    }
    memcpy(otp.goldenData[g.tempClass], g.value, sizeof g.value);
  }
  return RET_SUCCESS;
}

// Loads what stays fixed between frames: sensor mode, measuring window, gain limits, OTP and the
// write delay. frame() calls it with the mutex held while attributesPending is 1. The state must
// be RUNNING; any error returned here, including that one, makes frame() set the state to STOPPED.
RESULT setAttribute(AwbCtrlContext_t *c) {
  const Scope scope(c, "AwbCtrlSetAttribute");
  if (c->hAwbiHandle == nullptr) return scope.fail(RET_NULL_POINTER, kNoLibrary);
  if (c->state != AWB_CTRL_STATE_RUNNING) return RET_INVALID_PARM;
  RESULT r = RET_SUCCESS;
  // The sensor mode comes first because nativeHdr() below depends on its hdrMode. With memory
  // input there is no sensor to ask, so this and the other sensor calls are skipped.
  if (!c->memoryInput && (r = IsiGetModeIss(c->hSensor, &c->sensorMode)) != RET_SUCCESS) {
    return scope.fail(r, "Index:%d, %s can not get isi sensor mode.\n");
  }
  AwbiInput_t &in = c->input;
  r = isp().getMeasuringWindow(c->hLumic, &in.windowHOffset, &in.windowVOffset, &in.windowWidth, &in.windowHeight);
  if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s Get the isp window from isp fail.\n");
  in.statsBitWidth = 24;
  in.gridSize = 32;
  // The upper limit fits the 14-bit gain that setIspGain writes: 15.996 * 1024 is 16379.9, below
  // 0x3FFF (16383). A limit of 16.0 would give 16384, which the mask there turns into 0.
  in.wbGainHighLimit = 15.996f;
  in.wbGainLowLimit = 1.0f;
  if (!c->memoryInput && (r = readOtp(c, scope)) != RET_SUCCESS) return r;
  c->ispWbDelay = 1;
  c->sensorWbDelay = 1;
  // The ISP delay is the default. The sensor delay replaces it below when the sensor alone applies
  // the gains in native HDR.
  c->wbDelay = c->ispWbDelay;
  if (!c->memoryInput) {
    // Read in linear and stitch modes too, not just native HDR, because everyFrame() looks at
    // useAWBMode whatever the HDR mode is. It must precede the awbMode() switch.
    if ((r = IsiGetIspStatusIss(c->hSensor, &c->ispStatus)) != RET_SUCCESS) {
      return scope.fail(r, "Index:%d, %s IsiGetIspStatusIss fail.\n");
    }
    if (nativeHdr(c)) {
      switch (awbMode(c)) {
        case ISI_USE_ISP_WB_GAIN:
          trace(0, AWB_CTRL_INFO, "Index:%d AWB LOG: ispStatus.useAWBMode:ISI_USE_ISP_WB_GAIN\n", c->index);
          break;
        case ISI_USE_SENSOR_WB_GAIN:
          trace(0, AWB_CTRL_INFO, "Index:%d AWB LOG: ispStatus.useAWBMode:ISI_USE_SENSOR_WB_GAIN\n", c->index);
          c->wbDelay = c->sensorWbDelay;
          break;
        case ISI_USE_ISP_AND_SENSOR_WB_GAIN:
          trace(0, AWB_CTRL_INFO, "Index:%d AWB LOG: ispStatus.useAWBMode:ISI_USE_ISP_AND_SENSOR_WB_GAIN\n", c->index);
          break;
        default: return wrongNativeMode(c, scope.name);
      }
    }
  }
  c->frameCounter = c->wbDelay;  // the library runs on the first frame
  return scope.out(RET_SUCCESS);
}

// ---- frame parameters ----

RESULT frameWbGain(AwbCtrlContext_t *c, const Scope &scope) {
  // Fetches the gains now in force, in the order R, Gr, Gb, B. They come from the sensor when it
  // alone applies them in native HDR; otherwise from the ISP, which includes the mode where both
  // apply gains.
  float *g = c->input.frameWbGain;
  if (nativeHdr(c) && awbMode(c) == ISI_USE_SENSOR_WB_GAIN) {
    IsiSensorWb_t wb{};
    const RESULT r = IsiGetWBIss(c->hSensor, &wb);
    if (r != RET_SUCCESS) {
      trace(0, AWB_CTRL_ERROR, "Index:%d, %s can not get right sensor wb value.\n", c->index, scope.name);
      return scope.fail(r, "Index:%d, %s can not AwbCtrlGetWbGainFromSensor\n");
    }
    g[0] = wb.rGain;
    g[1] = wb.grGain;
    g[2] = wb.gbGain;
    g[3] = wb.bGain;
    return RET_SUCCESS;
  }
  if (nativeHdr(c) && awbMode(c) > ISI_USE_ISP_AND_SENSOR_WB_GAIN) return wrongNativeMode(c, scope.name);
  LumicIspWbGains_t wb{};
  const RESULT r = isp().wbGetGains(c->hLumic, &wb);
  if (r != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s can not get awb gain from isp model.\n", c->index, scope.name);
    return scope.fail(r, "Index:%d, %s can not AwbCtrlGetWbGain.\n");
  }
  const uint16_t v[4] = {wb.gainR, wb.gainGr, wb.gainGb, wb.gainB};
  // The register value has 10 fractional bits in its low 14: 0x0400 reads as 1.0 and 0x0600 as
  // 1.5. setIspGain does the reverse, so both must keep the same scale and mask.
  for (unsigned k = 0; k < 4; ++k) g[k] = static_cast<float>(v[k] & 0x3FFF) / 1024.0f;
  return RET_SUCCESS;
}

RESULT blackLevel(AwbCtrlContext_t *c, const Scope &scope) {
  // Stitched HDR uses a fixed level and asks the ISP nothing. After it the RGBIR unit takes
  // precedence, and the compand unit is consulted when RGBIR is not enabled.
  if (!c->memoryInput && camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_HDR_STITCH) {
    c->input.blackLevel = 64.0f;
    return RET_SUCCESS;
  }
  uint32_t rgbir = 0;  // a core without the unit writes nothing
  RESULT r = isp().rgbirIsEnabled(c->hLumic, &rgbir);
  if (r != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s: Can't get Lumic rgbir enable status(%d)\n", c->index, scope.name, r);
    return r;
  }
  if (rgbir == 1) {
    LumicIspRgbirBls_t bls{};
    if ((r = isp().rgbirGetBlackLevel(c->hLumic, &bls)) != RET_SUCCESS) {
      trace(0, AWB_CTRL_ERROR, "Index:%d, %s: Can't get Lumic rgbir BLS configuration(%d)\n", c->index, scope.name, r);
      return r;
    }
    c->input.blackLevel = static_cast<float>(bls.bls[0]);
    return RET_SUCCESS;
  }
  LumicIspCmpdBls_t bls{};
  if ((r = isp().cmpdGetBlackLevel(c->hLumic, &bls)) != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s: Can't get Lumic Compand BLS configuration(%d)\n", c->index, scope.name, r);
    return r;
  }
  uint32_t expand = 0;
  if ((r = isp().cmpdExpandIsActivated(c->hLumic, &expand)) != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "%s: Can't get expand activated status(%d)\n", scope.name, r);
    return r;
  }
  // With expansion inactive the register value is scaled down by 12 bits: 262144 becomes 64. The
  // shift is done on the integer, so a remainder below 4096 is dropped before the conversion to
  // float.
  c->input.blackLevel = static_cast<float>(expand == 1 ? bls.bls[0] : bls.bls[0] >> 12);
  return RET_SUCCESS;
}

// Collects the library's per-frame input and is called just on frames where the library runs. A
// failure leaves the fields filled so far in c->input, but frame() returns before the library sees
// them.
RESULT frameParameters(AwbCtrlContext_t *c) {
  const Scope scope(c, "AwbCtrlGetEachFrameParm");
  RESULT r = frameWbGain(c, scope);
  if (r == RET_SUCCESS) r = blackLevel(c, scope);
  if (r != RET_SUCCESS) return r;
  LumicIspDgConfig_t dg{};
  if ((r = isp().dgGetConfig(c->hLumic, &dg)) != RET_SUCCESS) return r;
  // The digital gain has 8 fractional bits, so 256 reads as 1.0 and 384 as 1.5. The red channel
  // stands for the whole gain.
  c->input.frameIspGain = static_cast<float>(dg.gainR) / 256.0f;
  // Frames from memory have no sensor exposure to read; gain and integration time come from the
  // context instead.
  if (c->memoryInput) {
    c->input.frameGain = c->imageGain;
    c->input.frameIntTime = c->imageIntTime;
    return scope.out(RET_SUCCESS);
  }
  // HDR drivers leave the linear fields unset: the long exposure's, as the AE reads them.
  IsiSensorAeBaseInfo_t info;
  memset(&info, 0, sizeof info);
  if ((r = IsiGetAeBaseInfoIss(c->hSensor, &info)) != RET_SUCCESS) {
    return scope.fail(r, "Index:%d, %s can not get ae base info.\n");
  }
  const bool linear = camdev_word(c->sensorMode.hdrMode) == ISI_SENSOR_MODE_LINEAR;
  c->input.frameGain = linear ? info.curGain : info.curGainHdr[0];
  c->input.frameIntTime = linear ? info.curIntTime : info.curIntTimeHdr[0];
  return scope.out(RET_SUCCESS);
}

// Frame-calculation mode: the library sees the gains of wbDelay frames ago, which applied to
// the measured frame.
void shiftHistory(AwbCtrlContext_t *c) {
  // Works as a delay line of d entries. With d = 1 and gains A, B, C read on successive frames,
  // the first call stores A and leaves A in place, the second hands out A and keeps B, the third
  // hands out B and keeps C. With d = 0 the gains pass through unchanged.
  float(*h)[4] = c->wbGainHistory;
  float *now = c->input.frameWbGain;
  // Slot h[d] takes the newest gains before the shift, so d + 1 slots are needed; the clamp to
  // AWB_CTRL_HISTORY - 1 keeps that slot inside the array.
  const unsigned d = c->wbDelay < AWB_CTRL_HISTORY ? c->wbDelay : AWB_CTRL_HISTORY - 1;
  // A red gain near zero marks the history as empty. Filling the first d slots with the current
  // gains gives the next frames real values instead of zeros.
  if (h[0][0] < 1e-6f) {
    for (unsigned k = 0; k < d; ++k) memcpy(h[k], now, sizeof h[k]);
    return;
  }
  // The order matters: the newest gains are saved before now is overwritten, and the oldest are
  // taken from h[0] before the shift replaces them.
  memcpy(h[d], now, sizeof h[d]);
  memcpy(now, h[0], sizeof h[0]);
  for (unsigned k = 0; k < d; ++k) memcpy(h[k], h[k + 1], sizeof h[k]);
}

// ---- output ----

// Gains the library really found: all finite, none below the floor.
bool usableGains(const float *g) {
  // One bad channel rejects the whole set. setOutput relies on this before setIspGain converts the
  // gains to integers.
  for (unsigned k = 0; k < 4; ++k) {
    if (!isfinite(g[k]) || !(g[k] >= kNoGain)) return false;
  }
  return true;
}

// Converts the output gains to register format, writes them, then puts the written values back
// into c->output. The caller must already have passed the gains through usableGains.
RESULT setIspGain(AwbCtrlContext_t *c, const char *name) {
  float *g = c->output.wbGain;
  uint16_t v[4];
  for (unsigned k = 0; k < 4; ++k) {
    const double scaled = static_cast<double>(g[k]) * 1024.0;  // finite and positive: checked
    // The bound lies just under 2^64 (about 1.845e19), as converting a larger double to uint64_t
    // is undefined. The cast truncates: 1.9 * 1024 = 1945.6 is stored as 1945.
    v[k] = static_cast<uint16_t>(static_cast<uint64_t>(scaled < 1.8e19 ? scaled : 0) & 0x3FFF);
  }
  const LumicIspWbGains_t wb = {v[0], v[1], v[2], v[3]};
  const RESULT r = isp().wbSetGains(c->hLumic, &wb);
  if (r != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s can not set awb gain to isp model.\n", c->index, name);
    return r;
  }
  // Done after a successful write, so the output holds what the ISP applies: 1.9 becomes 1945 /
  // 1024 = 1.8994. When the sensor is written as well, setSensorGain sends these rounded values,
  // and AwbCtrlGetResult reports them.
  for (unsigned k = 0; k < 4; ++k) g[k] = static_cast<float>(v[k]) / 1024.0f;  // as written
  return RET_SUCCESS;
}

RESULT setSensorGain(AwbCtrlContext_t *c, const char *name) {
  const float *g = c->output.wbGain;
  const IsiSensorWb_t wb = {g[0], g[1], g[2], g[3]};
  const RESULT r = IsiSetWBIss(c->hSensor, &wb);
  if (r != RET_SUCCESS) trace(0, AWB_CTRL_ERROR, "Index:%d, %s can not set right wb to sensor.\n", c->index, name);
  return r;
}

// Outside native HDR the ISP alone gets the gains. In native HDR the sensor status chooses the
// ISP, the sensor or both.
RESULT setResult(AwbCtrlContext_t *c) {
  const Scope scope(c, "AwbCtrlSetResult");
  if (c->hLumic == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s the hLumic handle is NULL\n");
  RESULT r = RET_SUCCESS;
  if (!nativeHdr(c)) {
    if ((r = setIspGain(c, scope.name)) != RET_SUCCESS) return scope.fail(r, "Index:%d, %s can not AwbCtrlSetSensorWb.\n");
  } else {
    const uint32_t mode = awbMode(c);
    // Tested before either write, so an unknown mode changes no hardware.
    if (mode > ISI_USE_ISP_AND_SENSOR_WB_GAIN) return wrongNativeMode(c, scope.name);
    // The two tests exclude one mode each, so the combined mode passes both and the ISP is written
    // first. If the sensor write then fails, the ISP already holds the new gains.
    if (mode != ISI_USE_SENSOR_WB_GAIN && (r = setIspGain(c, scope.name)) != RET_SUCCESS) {
      return scope.fail(r, "Index:%d, %s can not AwbCtrlSetWbGain\n");
    }
    if (mode != ISI_USE_ISP_WB_GAIN && (r = setSensorGain(c, scope.name)) != RET_SUCCESS) {
      return scope.fail(r, "Index:%d, %s can not AwbCtrlSetSensorWbGain\n");
    }
  }
  const float *g = c->output.wbGain;
  trace(0, AWB_CTRL_INFO,
        "Index:%d, AWB LOG: The AWB is running and result wb gain R:%f, wb gain GB:%f, wb gain GR:%f, wb gain B:%f\n",
        c->index, static_cast<double>(g[0]), static_cast<double>(g[1]), static_cast<double>(g[2]),
        static_cast<double>(g[3]));
  return scope.out(RET_SUCCESS);
}

// Unusable gains and the locked state skip the write but still return success, so frame() goes on
// to advance its counter. An error is returned just for a failed write.
RESULT setOutput(AwbCtrlContext_t *c) {
  const Scope scope(c, "AwbCtrlSetOutputParam");
  const float *g = c->output.wbGain;
  if (!usableGains(g)) {
    trace(0, AWB_CTRL_WARN, "Index:%d, %s AWB calculation fail, Dont setting new wb gain to isp.\n", c->index,
          scope.name);
  } else if (c->state == AWB_CTRL_STATE_LOCKED) {
    trace(0, AWB_CTRL_INFO,
          "Index:%d, Converge frame number:%d, AWB LOG: The AWB in lock status, wb gain R:%f, wb gain GB:%f, wb gain "
          "GR:%f, wb gain B:%f\n",
          c->index, c->convergeFrames, static_cast<double>(g[0]), static_cast<double>(g[1]), static_cast<double>(g[2]),
          static_cast<double>(g[3]));
  } else if (everyFrame(c) || c->frameCounter == c->wbDelay) {
    // Reached under the same condition that made frame() run the library, so old gains are not
    // written again on the frames between. This holds because frame() advances frameCounter after
    // calling setOutput.
    const RESULT r = setResult(c);
    if (r != RET_SUCCESS) {
      trace(0, AWB_CTRL_ERROR, "Index:%d, Set new awb calculation result to isp fail. %s (out)\n", c->index, scope.name);
      return r;
    }
  }
  const float *w = c->output.whitePixel;
  trace(0, AWB_CTRL_INFO, "Index:%d, AWB LOG: the white pixel for each light source is [%.f, %.f, %.f, %.f, %.f, %.f, %.f]\n",
        c->index, static_cast<double>(w[0]), static_cast<double>(w[1]), static_cast<double>(w[2]),
        static_cast<double>(w[3]), static_cast<double>(w[4]), static_cast<double>(w[5]), static_cast<double>(w[6]));
  return scope.out(RET_SUCCESS);
}

// ---- the frame ----

RESULT frame(AwbCtrlContext_t *c, const Scope &scope) {
  // Runs with the mutex held by AwbCtrlExcute, which has also checked the handles. The order is
  // fixed: pending attributes, input, library, state, output, counter.
  RESULT r = RET_SUCCESS;
  if (c->attributesPending == 1) {
    if ((r = setAttribute(c)) != RET_SUCCESS) {
      // attributesPending stays 1 here, so the attributes are loaded again on the first frame
      // after a restart.
      c->state = AWB_CTRL_STATE_STOPPED;
      return scope.fail(r, "Index:%d, %s can not set attribute to awb lib\n");
    }
    c->attributesPending = 0;
  }
  // Outside every-frame mode the library runs when the counter reaches wbDelay, leaving time for
  // the last gains to take effect. Other frames keep the previous c->output.
  const bool run = everyFrame(c) || c->frameCounter == c->wbDelay;
  if (run) {
    r = frameParameters(c);
    if (r == RET_SUCCESS && everyFrame(c)) shiftHistory(c);
    if (r != RET_SUCCESS) {
      trace(0, AWB_CTRL_ERROR, "Index:%d, %s: can not get each frame parameters the result is %d.\n", c->index,
            scope.name, r);
      // Returning here, or after a library failure below, leaves frameCounter untouched, so the
      // next frame tries again instead of waiting out another cycle.
      return r;
    }
  }
  const float *g = c->input.frameWbGain;
  trace(0, AWB_CTRL_INFO,
        "Index:%d, AWB LOG: The ISP current wb R gain:%f, wb GreenR gain:%f, wb GreenB gain:%f, wb B gain:%f\n", c->index,
        static_cast<double>(g[0]), static_cast<double>(g[1]), static_cast<double>(g[2]), static_cast<double>(g[3]));
  if (run) {
    if (AwbiExecute(c->hAwbiHandle, &c->input, &c->output) != RET_SUCCESS) {
      trace(0, AWB_CTRL_ERROR, "Index:%d, can not run Awb lib. %s (out)\n", c->index, scope.name);
      trace(0, AWB_CTRL_ERROR, "Index:%d, %s: can not excute awb lib, the result is %d.\n", c->index, scope.name,
            RET_FAILURE);
      return RET_FAILURE;
    }
    // Cleared after a successful run, so a change of settings is still flagged to the library when
    // a failed run is repeated.
    c->input.settingsChanged = 0;
  }
  // Status 1 after a lock goes back to RUNNING and restarts the count at 1; further frames with
  // status 1 add to it, including those without a library run. Status 2 locks. Other values leave
  // the state alone. As this precedes setOutput, the frame that locks writes no gains, while the
  // one that unlocks can.
  if (c->output.awbStatus == 1 && c->prevState == AWB_CTRL_STATE_LOCKED) {
    c->state = AWB_CTRL_STATE_RUNNING;
    c->convergeFrames = 1;
  } else if (c->output.awbStatus == 1) {
    ++c->convergeFrames;
  } else if (c->output.awbStatus == 2) {
    c->state = AWB_CTRL_STATE_LOCKED;
  }
  if ((r = setOutput(c)) != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s: can not set output parameters, the result is %d.\n", c->index, scope.name,
          r);
    return r;
  }
  // Counts from 0 to wbDelay, a cycle of wbDelay + 1 frames. With wbDelay = 1 it starts at 1 and
  // goes 1, 0, 1, 0, so the library runs on every second frame.
  c->frameCounter = c->frameCounter == c->wbDelay ? 0 : static_cast<uint8_t>(c->frameCounter + 1);
  c->prevState = c->state;
  return RET_SUCCESS;
}

// The state read under the mutex: the command thread changes it.
RESULT stateOf(AwbCtrlContext_t *c, const char *name, uint32_t *state) {
  return Controller::locked(c, name, [&] {
    *state = c->state;
    return RET_SUCCESS;
  });
}

}  // namespace

// Entry for one frame. The handles are checked first, then the mutex is held for the whole of
// frame(), including the library run and the hardware writes.
extern "C" RESULT AwbCtrlExcute(AwbCtrlContext_t *c) {
  static const char *const kName = "AwbCtrlExcute";
  if (c == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  if (c->hAwbiHandle == nullptr || c->hLumic == nullptr) return scope.fail(RET_NULL_POINTER, kNoLibrary);
  // A sensor handle is required just for live input; the memory path makes no sensor calls.
  if (!c->memoryInput && c->hSensor == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s the hSensor handle is NULL\n");
  return scope.out(Controller::locked(c, kName, [&] { return frame(c, scope); }));
}

// Hands over one frame's statistics and runs the frame. The buffer must hold at least sizeof
// c->input.expStatistics bytes, as that many are copied. The mutex is taken briefly for the state
// and released before AwbCtrlExcute takes it again.
extern "C" RESULT AwbCtrlGetStatisticExpV2(AwbCtrlContext_t *c, const uint32_t *statistics) {
  static const char *const kName = "AwbCtrlGetStatisticExpV2";
  if (c == nullptr || statistics == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  trace(0, AWB_CTRL_INFO, "Index:%d, %s (enter)\n", c->index, kName);
  uint32_t state = 0;
  RESULT r = stateOf(c, kName, &state);
  if (r != RET_SUCCESS) return r;
  // A stopped controller refuses the frame before its statistics are overwritten.
  if (state == AWB_CTRL_STATE_STOPPED) {
    trace(0, AWB_CTRL_INFO, "Index:%d, %s AWB in stop status\n", c->index, kName);
    return RET_FAILURE;
  }
  if (c->hAwbiHandle == nullptr || c->hLumic == nullptr) return scope.fail(RET_NULL_POINTER, kNoLibrary);
  // Copied before the mutex, by the thread that also runs the frame.
  memcpy(c->input.expStatistics, statistics, sizeof c->input.expStatistics);
  if ((r = AwbCtrlExcute(c)) != RET_SUCCESS) return scope.fail(r, "Index:%d, %s can not excute awb ctrl excute.\n");
  return scope.out(RET_SUCCESS);
}

// Copies the latest output under the mutex. Success does not mean a complete result: temperature,
// weights and gains carry their own valid flags, and a part flagged 0 leaves its fields in *result
// as the caller had them.
extern "C" RESULT AwbCtrlGetResult(AwbCtrlContext_t *c, AwbCtrlResult_t *result) {
  static const char *const kName = "AwbCtrlGetResult";
  if (c == nullptr || result == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  return scope.out(Controller::locked(c, kName, [&] {
    if (c->state == AWB_CTRL_STATE_STOPPED) {
      trace(0, AWB_CTRL_WARN, "awb in stop status, can not calculate color temperature\n");
      return RET_INVALID_PARM;
    }
    const AwbiOutput_t &out = c->output;
    // A temperature of 0 stands for no estimate.
    if (out.awbCCT != 0) {
      result->awbCCT = out.awbCCT;
      result->cctValid = 1;
      trace(0, AWB_CTRL_INFO, "Index:%d, awb cct is %d\n", c->index, out.awbCCT);
    } else {
      result->cctValid = 0;
      trace(0, AWB_CTRL_WARN, "Index:%d, %s awb can not calculate right awbCCT\n", c->index, kName);
    }
    bool anyWeight = false;
    for (float w : out.illuWeight) anyWeight = anyWeight || !(w < 1e-8f);
    result->weightsValid = anyWeight ? 1 : 0;
    if (anyWeight) {
      memcpy(result->illuWeight, out.illuWeight, sizeof result->illuWeight);
    } else {
      trace(0, AWB_CTRL_WARN, "Index:%d, %s awb can not calculate right temperature weight\n", c->index, kName);
    }
    // One channel at or above the floor is enough here, where usableGains needs all four. A NaN
    // also passes the negated comparison, so allFinite is needed to reject it.
    bool anyGain = false, allFinite = true;
    for (float g : out.wbGain) {
      anyGain = anyGain || !(g < kNoGain);
      allFinite = allFinite && isfinite(g);
    }
    result->gainsValid = anyGain && allFinite ? 1 : 0;
    if (result->gainsValid) {
      memcpy(result->wbGain, out.wbGain, sizeof result->wbGain);
    } else {
      trace(0, AWB_CTRL_WARN, "Index:%d, %s awb can not calculate wb gain\n", c->index, kName);
    }
    return RET_SUCCESS;
  }));
}

// Runs the library's metadata calculation on the caller's gains, with calibration taken from the
// context. It is refused while the controller is running or locked, and the library call itself is
// made outside the mutex.
extern "C" RESULT AwbCtrlMetaDataExcute(AwbCtrlContext_t *c, const AwbCtrlMetaDataInput_t *input,
                                        AwbiMetaDataOutput_t *output) {
  static const char *const kName = "AwbCtrlMetaDataExcute";
  if (c == nullptr || input == nullptr || output == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", kName);
    return RET_NULL_POINTER;
  }
  const Scope scope(c, kName);
  if (c->hAwbiHandle == nullptr) {
    trace(0, AWB_CTRL_INFO, "Index:%d, %s hAwbiHandle is NUMM.\n", c->index, kName);
    return RET_WRONG_HANDLE;
  }
  if (c->hLumic == nullptr) return scope.fail(RET_NULL_POINTER, "Index:%d, %s the hLumic handle is NULL\n");
  AwbiMetaDataInput_t in;
  memset(&in, 0, sizeof in);
  in.metaValue = input->metaValue;
  memcpy(in.wbGain, input->wbGain, sizeof in.wbGain);
  // The state and the calibration as one snapshot: the command thread writes both.
  uint32_t state = 0;
  RESULT r = Controller::locked(c, kName, [&] {
    state = c->state;
    in.calib = c->input.calib;
    return RET_SUCCESS;
  });
  if (r != RET_SUCCESS) return r;
  if (state == AWB_CTRL_STATE_RUNNING || state == AWB_CTRL_STATE_LOCKED) {
    return scope.fail(RET_NOT_SUPPORT,
                      "Index:%d, %s AWB is in running state, can not calculating AE metadata function.\n");
  }
  // The library fills a local record, so *output stays unchanged when it fails. Its own error code
  // goes to the log and the caller gets RET_FAILURE.
  AwbiMetaDataOutput_t out;
  memset(&out, 0, sizeof out);
  if ((r = AwbiMetaDataExecute(c->hAwbiHandle, &in, &out)) != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Index:%d, %s: can not run AWB metadata, the result is %d.\n", c->index, kName, r);
    return RET_FAILURE;
  }
  *output = out;
  return scope.out(RET_SUCCESS);
}
