// The engine's ISP driver: creation from the engine's configuration, start and stop for
// streaming, and the measurement units' release and re-arming.
#include "cam_engine_ctx.h"

CREATE_TRACER(CAM_ENGINE_DRV_INFO, "CAM_ENGINE_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_DRV_ERROR, "CAM_ENGINE_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::Scope;

namespace {

bool within(uint32_t v, uint32_t lo, uint32_t hi) { return v >= lo && v <= hi; }

// One measurement unit's release: disable, then (only if that worked) remove the callback.
struct UnitRelease {
  RESULT (*disable)(LumicDrvHandle_t);
  RESULT (*deregister)(LumicDrvHandle_t);
  const char *disableMessage;
  const char *deregisterMessage;
};

constexpr UnitRelease kHistRelease{LumicIspHistDisable, LumicIspHistDeRegisterEventCb,
                                   "%s: Can't disable histogram measuring (%d)\n",
                                   "%s: Lumic Driver HIST callback deregistering failed (%d)\n"};
constexpr UnitRelease kHist64Release{LumicIspHist64Disable, LumicIspHist64DeRegisterEventCb,
                                     "%s: Can't disable hist64 measuring (%d)\n", "%s: Can't unregister event cb (%d)\n"};
constexpr UnitRelease kExpV2Release{LumicIspExpV2Disable, LumicIspExpV2DeRegisterEventCb,
                                    "%s: Can't disable exposure luminance measuring (%d)\n",
                                    "%s: Lumic Driver EXP callback deregistering failed (%d)\n"};

RESULT release(CamEngineHandle_t h, const UnitRelease &u, const char *fn) {
  if (!h) return RET_WRONG_HANDLE;
  if (const RESULT rc = u.disable(h->hLumic); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, u.disableMessage, fn, rc);
    return rc;
  }
  if (const RESULT rc = u.deregister(h->hLumic); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, u.deregisterMessage, fn, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// One measurement unit's re-arm before streaming: an enabled unit gets the current output
// window and is enabled again, a disabled one is disabled again.
struct UnitRearm {
  RESULT (*isEnabled)(LumicDrvHandle_t, uint32_t *);
  RESULT (*setWindow)(LumicDrvHandle_t, uint16_t, uint16_t, uint16_t, uint16_t);
  RESULT (*enable)(LumicDrvHandle_t);
  RESULT (*disable)(LumicDrvHandle_t);
  const char *statusMessage, *windowMessage, *enableMessage, *disableMessage;
};

constexpr UnitRearm kHistRearm{LumicIspHistIsEnabled,
                               LumicIspHistSetMeasuringWindow,
                               LumicIspHistEnable,
                               LumicIspHistDisable,
                               "%s: Can't get status of histogram measuring (%d)\n",
                               "%s: Lumic Driver HIST window configuration failed (%d)\n",
                               "%s: Can't enable histogram measuring (%d)\n",
                               "%s: Can't disable histogram measuring (%d)\n"};
constexpr UnitRearm kExpV2Rearm{LumicIspExpV2IsEnabled,
                                LumicIspExpV2SetMeasuringWindow,
                                LumicIspExpV2Enable,
                                LumicIspExpV2Disable,
                                "%s: Can't get status of exposure (%d)\n",
                                "%s: Lumic Driver EXPV2 window configuration failed (%d)\n",
                                "%s: Can't enable exposure (%d)\n",
                                "%s: Can't disable exposure (%d)\n"};

RESULT rearm(CamEngineHandle_t h, const UnitRearm &u, const char *fn) {
  if (!h) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: Wrong handle\n", fn);
    return RET_WRONG_HANDLE;
  }
  uint32_t enabled = 0;
  if (const RESULT rc = u.isEnabled(h->hLumic, &enabled); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, u.statusMessage, fn, rc);
    return rc;
  }
  if (!enabled) {
    const RESULT rc = u.disable(h->hLumic);
    if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, u.disableMessage, fn, rc);
    return rc;
  }
  const CamEngineWindow_t &w = h->outFormWindow;
  if (const RESULT rc = u.setWindow(h->hLumic, w.hOffset, w.vOffset, w.width, w.height); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, u.windowMessage, fn, rc);
    return rc;
  }
  const RESULT rc = u.enable(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, u.enableMessage, fn, rc);
  return rc;
}

// A unit found enabled is disabled before it is set up again; a failing query is ignored.
RESULT disableIfEnabled(LumicDrvHandle_t d, RESULT (*isEnabled)(LumicDrvHandle_t, uint32_t *),
                        RESULT (*disable)(LumicDrvHandle_t), const char *message, const char *fn) {
  uint32_t on = 0;
  if (isEnabled(d, &on) != RET_SUCCESS || !on) return RET_SUCCESS;
  const RESULT rc = disable(d);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, message, fn, rc);
  return rc;
}

}  // namespace

extern "C" {

RESULT CamEngineConvertLumicPriority(uint32_t value, uint32_t *pOut) {
  if (!within(value, 1, 16)) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s config priority error\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  *pOut = value;
  return RET_SUCCESS;
}

RESULT CamEngineConvertLumicPortId(uint32_t value, uint32_t *pOut) {
  if (!within(value, 1, 4)) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s portId out of range\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  *pOut = value;
  return RET_SUCCESS;
}

RESULT CamEngineCfgLumicWorkMode(CamEngineHandle_t h, LumicDrvConfig_t *d) {
  if (!within(h->inputType, 1, 2)) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s config input type error\n", __func__);
    return RET_WRONG_CONFIG;
  }
  d->inputType = h->inputType;
  if (!within(h->outputType, 1, 3)) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s config output type error\n", __func__);
    return RET_WRONG_CONFIG;
  }
  d->outputType = h->outputType;
  if (h->workMode != 1 && h->workMode != 2 && h->workMode != 3) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s config work mode error\n", __func__);
    return RET_WRONG_CONFIG;
  }
  if (h->workMode != 2) {
    if (const RESULT rc = CamEngineConvertLumicPortId(h->portId, &d->portId); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_DRV_ERROR, "%s CamEngineConvertLumicPortId failed\n", __func__);
      return rc;
    }
  }
  if (h->workMode == 3) {
    if (!within(h->mcmOption, 1, 2)) {
      trace(0, CAM_ENGINE_DRV_ERROR, "%s invalid mcm option type error\n", __func__);
      return RET_WRONG_CONFIG;
    }
    if (h->mcmSelection > 1) {
      trace(0, CAM_ENGINE_DRV_ERROR, "%s invalid mcm selection type error\n", __func__);
      return RET_WRONG_CONFIG;
    }
    d->mcmOption = h->mcmOption;
    d->mcmSelection = h->mcmSelection;
  }
  d->workMode = h->workMode;
  if (h->sensorType > 2) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s config sensor mode error\n", __func__);
    return RET_WRONG_CONFIG;
  }
  d->sensorMode = h->sensorType;
  if (const RESULT rc = CamEngineConvertLumicPriority(h->seqPriority, &d->priority); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s CamEngineConvertLumicPriority failed\n", __func__);
    return rc;
  }
  d->cascade = h->cascade;
  return RET_SUCCESS;
}

RESULT CamEngineInitLumicDrv(CamEngineHandle_t h) {
  Scope s(CAM_ENGINE_DRV_INFO, __func__);
  LumicDrvConfig_t d = {};
  d.regBaseOffset = 0;
  d.hMmb = h->mmbHandle;
  d.instanceId = h->instanceId;
  d.ispIndex = h->ispHwId;
  if (h->tileProcess > 2) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: unsupported tile process (%d)\n", __func__, h->tileProcess);
    return RET_UNSUPPORTED_ID;
  }
  d.tileProcess = h->tileProcess;
  if (h->tileProcess != 0) {
    if (!within(h->tileJointMode, 1, 3)) {
      trace(0, CAM_ENGINE_DRV_ERROR, "%s: unsupported tile joint mode (%d)\n", __func__, h->tileJointMode);
      return RET_UNSUPPORTED_ID;
    }
    d.tileJointMode = h->tileJointMode;
    if (h->tileJointMode == 3) {
      d.xPices = h->xPieces;
      d.yPices = h->yPieces;
    }
  }
  if (const RESULT rc = CamEngineCfgLumicWorkMode(h, &d); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: Can't Cfg Lumic Work Mode Driver (%d)\n", __func__, rc);
    return RET_FAILURE;
  }
  const RESULT rc = LumicDriverInit(&d);
  if (rc == RET_SUCCESS && d.drvHandle) {
    h->hLumic = d.drvHandle;
    return RET_SUCCESS;
  }
  if (d.drvHandle && LumicDriverRelease(&d.drvHandle) != RET_SUCCESS)
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: LumicDriverRelease failed\n", __func__);
  trace(0, CAM_ENGINE_DRV_ERROR, "%s: Can't initialize Lumic Driver (%d)\n", __func__, rc);
  return RET_FAILURE;
}

RESULT CamEngineReleaseLumicDrv(CamEngineHandle_t h) {
  if (!h->hLumic) return RET_SUCCESS;
  if (const RESULT rc = LumicDriverRelease(&h->hLumic); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: Can't release Lumic Driver (%d)\n", __func__, rc);
    return RET_FAILURE;
  }
  h->hLumic = nullptr;
  return RET_SUCCESS;
}

RESULT CamEngineStartLumicDrv(CamEngineHandle_t h) {
  const RESULT rc = LumicDriverStart(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, "%s: Can't initialize Lumic Driver (%d)\n", __func__, rc);
  return rc;
}

RESULT CamEngineStopLumicDrv(CamEngineHandle_t h) {
  const RESULT rc = LumicDriverStop(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, "%s: Can't stop Lumic Driver (%d)\n", __func__, rc);
  return rc;
}

RESULT CamEngineReleaseHistogramDrv(CamEngineHandle_t h) { return release(h, kHistRelease, __func__); }
RESULT CamEngineReleaseHist64Drv(CamEngineHandle_t h) { return release(h, kHist64Release, __func__); }
RESULT CamEngineReleaseExpV2Drv(CamEngineHandle_t h) { return release(h, kExpV2Release, __func__); }

RESULT CamEngineReStartEventCbForHist(CamEngineHandle_t h) { return rearm(h, kHistRearm, __func__); }
RESULT CamEngineReStartEventCbForExpV2(CamEngineHandle_t h) { return rearm(h, kExpV2Rearm, __func__); }

RESULT CamEngineReStartEventCbLumicDrv(CamEngineHandle_t h) {
  if (!h) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: Wrong handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (const RESULT rc = CamEngineReStartEventCbForHist(h); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: CamEngineReStartEventCbForHist failed (%d)\n", __func__, rc);
    return rc;
  }
  const RESULT rc = CamEngineReStartEventCbForExpV2(h);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, "%s: CamEngineReStartEventCbForExpV2 failed (%d)\n", __func__, rc);
  return rc;
}

// The exposure statistics go with the histograms, so their callback and statistics block do
// not outlive the input and a second start can set them up again.
RESULT CamEngineReleaseDrv(CamEngineHandle_t h) {
  RESULT first = RET_SUCCESS;
  if (const RESULT rc = CamEngineReleaseHistogramDrv(h); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: (can't release hist %d)\n", __func__, rc);
    first = rc;
  }
  if (const RESULT rc = CamEngineReleaseHist64Drv(h); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: (can't release hist64 %d)\n", __func__, rc);
    if (first == RET_SUCCESS) first = rc;
  }
  if (const RESULT rc = CamEngineReleaseExpV2Drv(h); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: (can't release expv2 %d)\n", __func__, rc);
    if (first == RET_SUCCESS) first = rc;
  }
  return first;
}

RESULT CamEngineSetupHistogramDrv(CamEngineHandle_t h, uint32_t enable, uint32_t mode) {
  if (!h) return RET_WRONG_HANDLE;
  if (const RESULT rc = disableIfEnabled(h->hLumic, LumicIspHistIsEnabled, LumicIspHistDisable,
                                         "%s: Can't disable histogram measuring (%d)\n", __func__);
      rc != RET_SUCCESS)
    return rc;
  if (const RESULT rc = LumicIspHistSetMeasuringMode(h->hLumic, mode); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: Lumic Driver HIST mode configuration failed (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = LumicIspHistRegisterEventCb(h->hLumic, CamEngineLumicDrvMeasureCb, h); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_DRV_ERROR, "%s: Lumic Driver HIST callback registering failed (%d)\n", __func__, rc);
    return rc;
  }
  if (enable != 1) return RET_SUCCESS;
  const RESULT rc = LumicIspHistEnable(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, "%s: Can't enable histogram measuring (%d)\n", __func__, rc);
  return rc;
}

// The unit is enabled whenever the output window allows; the flag is not looked at.
RESULT CamEngineSetupHist64Drv(CamEngineHandle_t h, uint32_t) {
  if (!h) return RET_WRONG_HANDLE;
  LumicDrvHandle_t d = h->hLumic;
  if (const RESULT rc = disableIfEnabled(d, LumicIspHist64IsEnabled, LumicIspHist64Disable,
                                         "%s: Can't disable histogram measuring (%d)\n", __func__);
      rc != RET_SUCCESS)
    return rc;
  auto step = [&](RESULT rc, const char *message) {
    if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, message, __func__, rc);
    return rc;
  };
  RESULT rc = step(LumicIspHist64RegisterEventCb(d, CamEngineLumicDrvMeasureCb, h), "%s: failed to register event cb (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspHist64SetMeasuringMode(d, 1), "%s: failed to setup isp hist64 mode (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspHist64SetMeasuringChannel(d, 5), "%s: failed to setup isp hist64 channel (%d)\n");
  const CamEngineWindow_t w = h->outFormWindow;
  if (rc != RET_SUCCESS || w.width == 0 || w.height == 0) return rc;
  rc = step(LumicIspHist64SetMeasuringWindow(d, 0, 0, w.width, w.height), "%s: failed to setup isp hist64 window (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspHist64SetCoeff(d, 1.0f, 1.0f, 1.0f), "%s: failed to setup isp hist64 coeff (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspHIST64SetSubSampleRange(d, 0, 0), "%s: failed to setup isp hist64 sample range (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspHist64Enable(d), "%s: failed to enable isp hist64 (%d)\n");
  return rc;
}

RESULT CamEngineSetupExpV2Drv(CamEngineHandle_t h, uint32_t enable, CamEngineWindow_t w, uint32_t inputSel) {
  if (!h) return RET_WRONG_HANDLE;
  LumicDrvHandle_t d = h->hLumic;
  if (const RESULT rc = disableIfEnabled(d, LumicIspExpV2IsEnabled, LumicIspExpV2Disable,
                                         "%s: Can't disable exposure2 luminance measuring (%d)\n", __func__);
      rc != RET_SUCCESS)
    return rc;
  auto step = [&](RESULT rc, const char *message) {
    if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, message, __func__, rc);
    return rc;
  };
  RESULT rc = step(LumicIspExpV2RegisterEventCb(d, CamEngineLumicDrvMeasureCb, h),
                   "%s: Lumic Driver EXP callback registering failed (%d)\n");
  if (rc != RET_SUCCESS || enable != 1) return rc;
  rc = step(LumicIspExpV2SetMeasuringWindow(d, w.hOffset, w.vOffset, w.width, w.height), "%s: Can't set measure window (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspExpV2SetSizeRatio(d, 1.0f), "%s: Can't set size ratio (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspExpV2InputSel(d, inputSel), "%s: Can't select exp input location (%d)\n");
  if (rc == RET_SUCCESS) rc = step(LumicIspExpV2Enable(d), "%s: Can't enable exposure luminance measuring (%d)\n");
  return rc;
}

RESULT CamEngineSetupLscDrv(CamEngineHandle_t h, uint32_t enable) {
  if (!h) return RET_WRONG_HANDLE;
  RESULT rc = LumicIspLscDisable(h->hLumic);
  if (rc == RET_SUCCESS && enable == 1) rc = LumicIspLscEnable(h->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_DRV_ERROR, "%s: Lumic Driver LSC enable failed (%d)\n", __func__, rc);
  return rc;
}

}  // extern "C"
