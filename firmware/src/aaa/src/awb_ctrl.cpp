// The AWB controller: context and its defaults, registration with an AWB library and release,
// start, stop and state (the controller template's), the mode, the regions of interest checked
// against the measuring window, the memory-input frame values; the ISP calls in force.
#include "awb_ctrl_internal.h"

CREATE_TRACER(AWB_CTRL_INFO, "AWB_CTRL_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AWB_CTRL_WARN, "AWB_CTRL_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(AWB_CTRL_ERROR, "AWB_CTRL_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr AwbCtrlIspOps_t kDriverOps = {LumicIspExpV2GetMeasuringWindow, LumicIspWbGetGains,
                                        LumicIspWbSetGains,              LumicIspRgbirIsEnabled,
                                        LumicIspRgbirBlsGetBlackLevel,   LumicIspCmpdBlsGetBlackLevel,
                                        LumicIspCmpdExpandIsActivated,   LumicIspDgGetConfig};
const AwbCtrlIspOps_t *gIspOps = &kDriverOps;

void inputDefaults(AwbiInput_t *in) {
  in->roi.roiWeight = 0.5f;
  for (float &t : in->confidenceThreshold) t = 3.0f;
  in->preferenceD65 = in->preferenceCwf = in->preferenceA = 256;
  in->confoundPointCwf = in->confoundPointTl84 = in->confoundPointD65 = {0, 1.0f, 1.0f, 2.0f};
  for (AwbWeightedPoint_t &p : in->confoundPointCustom) p = {0, 1.0f, 1.0f, 2.0f, 1.0f};
  for (AwbLightWeightLevel_t &l : in->lightWeightLevel) {
    for (uint32_t j = 0; j < AWB_LEVEL_POINTS; ++j) l.brightnessLevel[j] = l.weight[j] = 1.0f;
  }
  for (AwbGrayPreference_t &g : in->grayPreference) {
    for (uint32_t j = 0; j < AWB_LEVEL_POINTS; ++j) {
      g.brightnessLevel[j] = 1.0f;
      g.grayRgain[j] = g.grayBgain[j] = 256;
    }
  }
  in->performanceMode = 1;
  in->awbEnterLockThreshold = 0.03f;
  in->awbEnterUnlockThreshold = 0.02f;
  in->useDamping = 1;
  in->manualDampCoff = 0.5f;
  in->nonLinearThd = 220.0f;
}

}  // namespace

namespace awbctrl {

const AwbCtrlIspOps_t &isp() { return *gIspOps; }

RESULT Traits::createLibrary(AwbCtrlContext_t *c, const AwbCtrlConfig_t *config) {
  AwbiConfig_t lib{};
  lib.index = config->index;
  lib.pAwbiLib = config->pAwbiLib;
  const RESULT r = AwbiCreate(&lib);
  c->hAwbiHandle = lib.hAwbi;
  return r;
}

void Traits::initialise(AwbCtrlContext_t *c, const AwbCtrlConfig_t *config) {
  c->hLumic = config->hLumic;
  c->state = AWB_CTRL_STATE_INITIALIZED;
  c->memoryInput = config->memoryInput;
  if (config->memoryInput == 0) c->hSensor = config->hSensor;
  c->attributesPending = 1;
  inputDefaults(&c->input);
}

}  // namespace awbctrl

using namespace awbctrl;

extern "C" void AwbCtrlSetIspOps(const AwbCtrlIspOps_t *ops) { gIspOps = ops ? ops : &kDriverOps; }

extern "C" RESULT AwbCtrlRegister(AwbCtrlConfig_t *config) { return Controller::registerWith(config, "AwbCtrlRegister"); }

extern "C" RESULT AwbCtrlUnRegister(AwbCtrlContext_t *c, uint8_t index) {
  return Controller::unregister(c, index, "AwbCtrlUnRegister");
}

extern "C" RESULT AwbCtrlStart(AwbCtrlContext_t *c) { return Controller::start(c, "AwbCtrlStart"); }

extern "C" RESULT AwbCtrlStop(AwbCtrlContext_t *c) {
  return Controller::stop(c, AWB_CTRL_STATE_STOPPED, "AwbCtrlStop");
}

extern "C" RESULT AwbCtrlGetStatus(AwbCtrlContext_t *c, uint32_t *state) {
  return Controller::status(c, state, "AwbCtrlGetStatus");
}

extern "C" RESULT AwbCtrlSetMode(AwbCtrlContext_t *c, const CamDeviceAwbMode_t *mode) {
  static const char *const kName = "AwbCtrlSetMode";
  return setting(c, mode, kName, [&](const Scope &scope) {
    const uint32_t m = camdev_word(*mode);
    if (m > CAMDEV_AWB_METEDATA_MODE) return scope.fail(RET_OUT_OF_RANGE, "Index:%d, %s The awb set mode fail\n");
    c->input.mode = m;
    c->input.settingsChanged = 1;
    return RET_SUCCESS;
  });
}

extern "C" RESULT AwbCtrlGetMode(AwbCtrlContext_t *c, CamDeviceAwbMode_t *mode) {
  return setting(c, mode, "AwbCtrlGetMode", [&](const Scope &) {
    const uint32_t m = c->input.mode;
    memcpy(mode, &m, sizeof m);
    return RET_SUCCESS;
  });
}

namespace {

RESULT roiRangeCheck(AwbCtrlContext_t *c, const CamDeviceRoi_t *roi) {
  uint16_t h = 0, v = 0, w = 0, ht = 0;
  const RESULT r = isp().getMeasuringWindow(c->hLumic, &h, &v, &w, &ht);
  if (r != RET_SUCCESS) {
    trace(0, AWB_CTRL_ERROR, "Get the isp window from isp fail.\n");
    return r;
  }
  if (roi->roiNum > KVO3A_ROI_WINDOWS) {
    trace(0, AWB_CTRL_ERROR, "roi number overrange, the max roi number is %d.\n", KVO3A_ROI_WINDOWS);
    return RET_OUT_OF_RANGE;
  }
  if (!(roi->roiWeight >= 0.0f && roi->roiWeight <= 1.0f)) {
    trace(0, AWB_CTRL_ERROR, "roi weight exceed range, min:%f, max:%f\n", 0.0, 1.0);
    return RET_OUT_OF_RANGE;
  }
  float sum = 0;
  for (uint32_t i = 0; i < roi->roiNum; ++i) {
    const CamDeviceRoiWindow_t &win = roi->roiWindow[i];
    if (!(win.weight >= 0.0f && win.weight <= 255.0f)) {
      trace(0, AWB_CTRL_ERROR, "roi window[%d] weight out of range min:%f, max:%f\n", i, 0.0, 255.0);
      return RET_OUT_OF_RANGE;
    }
    sum += win.weight;
    if (!(win.weight > 1e-6f)) continue;  // an unweighted window is not used
    const CamDeviceWindow_t &p = win.window;
    // The origin inside the measuring window; the far edge may lie past it.
    const bool inside = p.hOffset >= h && p.hOffset < uint32_t{h} + w && p.vOffset >= v &&
                        p.vOffset < uint32_t{v} + ht && p.width != 0 && p.width <= w && p.height != 0 &&
                        p.height <= ht;
    if (!inside) {
      trace(0, AWB_CTRL_ERROR,
            "roi[%d] position exceed range, the Awb statistic ROI is hoffset:%d, voffset:%d, width:%d, height:%d\n", i,
            h, v, w, ht);
      return RET_OUT_OF_RANGE;
    }
  }
  if (sum < 1e-6f) trace(0, AWB_CTRL_INFO, "The weight sum is zero.\n");
  return RET_SUCCESS;
}

}  // namespace

extern "C" RESULT AwbCtrlSetRoi(AwbCtrlContext_t *c, const CamDeviceRoi_t *roi) {
  return setting(c, roi, "AwbCtrlSetRoi", [&](const Scope &scope) {
    const RESULT r = roiRangeCheck(c, roi);
    if (r != RET_SUCCESS) return scope.fail(r, "Index:%d, %s: AwbCtrlSetRoiRangeCheck set fail\n");
    c->input.roi.roiNum = roi->roiNum;
    c->input.roi.roiWeight = roi->roiWeight;
    memcpy(c->input.roi.roiWindow, roi->roiWindow, roi->roiNum * sizeof roi->roiWindow[0]);
    c->input.settingsChanged = 1;
    return RET_SUCCESS;
  });
}

extern "C" RESULT AwbCtrlGetRoi(AwbCtrlContext_t *c, CamDeviceRoi_t *roi) {
  return setting(c, roi, "AwbCtrlGetRoi", [&](const Scope &) {
    const CamDeviceRoi_t &stored = c->input.roi;
    roi->roiNum = stored.roiNum;
    roi->roiWeight = stored.roiWeight;
    memcpy(roi->roiWindow, stored.roiWindow, stored.roiNum * sizeof roi->roiWindow[0]);
    return RET_SUCCESS;
  });
}

extern "C" RESULT AwbCtrlImageModeSetConfig(AwbCtrlContext_t *c, const AwbCtrlImageMode_t *image) {
  if (c == nullptr || image == nullptr) {
    trace(0, AWB_CTRL_ERROR, "%s pAwbCtrlCtx is NULL\n", "AwbCtrlImageModeSetConfig");
    return RET_NULL_POINTER;
  }
  const Scope scope(c, "AwbCtrlImageModeSetConfig");
  return scope.out(Controller::locked(c, scope.name, [&] {
    c->imageGain = image->gain;
    c->imageIntTime = image->intTime;
    return RET_SUCCESS;
  }));
}
