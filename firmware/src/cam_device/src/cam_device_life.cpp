// Create and destroy: the configuration checks, then one ordered table of build steps that
// create walks forwards and destroy backwards. A create that fails after it took its slot
// undoes the steps it built, newest first, and frees the slot, so the next create on the
// pipe takes the same slot as the Linux side's table does.
#include "cam_device_internal.h"
#include "cam_device_word.h"

CREATE_TRACER(CAM_DEV_INFO, "CAM_DEV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_DEV_WARN, "CAM_DEV_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_DEV_ERROR, "CAM_DEV_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(CAM_DEV_DEBUG, "CAM_DEV_DEBUG: ", TRACE_LEVEL_INFO, 0);

using camdev::Scope;

namespace {

// ---- Build steps ----

RESULT halBuild(CamDeviceCtx_t *c) { return CamDeviceHalHolderCreate(c); }
RESULT halUndo(CamDeviceCtx_t *c) { return CamDeviceHalHolderRelease(c); }

RESULT sensorBuild(CamDeviceCtx_t *c) {
  c->sensor.instanceId = c->instanceId;
  return CamDeviceSensorInit(&c->sensor, c->sensorName);
}
RESULT sensorUndo(CamDeviceCtx_t *c) { return CamDeviceSensorDeInit(&c->sensor); }

// The camera link's port index; the receiver settings a sensor is opened with.
RESULT platformBuild(CamDeviceCtx_t *c) {
  CamDeviceSensorCtx_t &s = c->sensor;
  s.inputType = c->inputType;
  s.itf = {1, 4, 0, 1, 0, 0, 4};
  if (c->workMode == 3) return RET_SUCCESS;
  if (c->ispHwId <= 1) {
    s.portIndex = (c->mcmPortId >= 2 && c->mcmPortId <= 4) ? static_cast<uint8_t>(c->mcmPortId - 1) : 0;
  } else {
    trace(0, CAM_DEV_INFO, " %s: config default i2c bus and mipi id \n", __func__);
    s.portIndex = 0;
  }
  return RET_SUCCESS;
}
RESULT platformUndo(CamDeviceCtx_t *) { return RET_SUCCESS; }

RESULT bufBuild(CamDeviceCtx_t *c) { return CamDeviceBufCtrlInit(c); }
RESULT bufUndo(CamDeviceCtx_t *c) { return CamDeviceBufCtrlDeInit(c); }

RESULT pipeBuild(CamDeviceCtx_t *c) {
  camdev::pipeInit(c);
  return RET_SUCCESS;
}
RESULT pipeUndo(CamDeviceCtx_t *c) {
  c->pipeState = 0;
  c->pathStreamingMask = 0;
  return RET_SUCCESS;
}

RESULT engineBuild(CamDeviceCtx_t *c) { return CamDeviceEngineInit(c); }
RESULT engineUndo(CamDeviceCtx_t *c) { return CamDeviceEngineDeinit(c); }

RESULT subModuleBuild(CamDeviceCtx_t *c) {
  if (osMutexInit(&c->gcMutex) != OSLAYER_OK) {
    trace(0, CAM_DEV_ERROR, "%s: gc device mutex init failed \n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}
RESULT subModuleUndo(CamDeviceCtx_t *c) {
  if (osMutexDestroy(&c->gcMutex) != OSLAYER_OK) {
    trace(0, CAM_DEV_ERROR, "%s: Gc device osMutexDestroy failed \n", __func__);
    return RET_FAILURE;
  }
  c->gcMutex = {};
  return RET_SUCCESS;
}

struct BuildStep {
  const char *step;
  RESULT (*build)(CamDeviceCtx_t *);
  RESULT (*undo)(CamDeviceCtx_t *);
  const char *buildFailure;
  const char *undoFailure;
  bool passBuild;  // a failed build answers its own result, else 1
  bool passUndo;
};

constexpr BuildStep kBuildSteps[] = {
    {"hal holder", halBuild, halUndo, "%s (cam device create hal holder failed:%d)\n",
     "%s (cam device release hal holder failed:%d)\n", false, false},
    {"sensor", sensorBuild, sensorUndo, "%s (cam device Sensor Context initial failed:%d)\n",
     "%s (cam device Sensor release initial failed:%d)\n", false, false},
    {"platform", platformBuild, platformUndo, "%s CamDevicePlatformInit failed:%d\n",
     "%s CamDevicePlatformDeinit failed:%d\n", true, false},
    {"buffer control", bufBuild, bufUndo, "%s (cam device buffer initial failed:%d)\n",
     "%s (cam device buffer release failed:%d)\n", false, false},
    {"pipe", pipeBuild, pipeUndo, "%s (cam device pipeline initial failed:%d)\n",
     "%s (cam device pipeline release failed:%d)\n", false, false},
    {"engine", engineBuild, engineUndo, "%s: cam device initial engine error (ret: %d)\n",
     "%s: Deinitialize cam engine error (ret: %d)\n", true, true},
    {"sub module", subModuleBuild, subModuleUndo, "%s (cam device sub module initial failed:%d)\n",
     "%s (cam device sub module release failed:%d)\n", false, false},
};
constexpr size_t kSteps = sizeof kBuildSteps / sizeof kBuildSteps[0];

// Undoes steps [0, built) newest first; the first failure ends the walk with its result.
RESULT undoFrom(CamDeviceCtx_t *c, size_t built, const char *fn) {
  while (built > 0) {
    const BuildStep &s = kBuildSteps[--built];
    if (const RESULT rc = s.undo(c); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, s.undoFailure, fn, rc);
      return s.passUndo ? rc : RET_FAILURE;
    }
  }
  return RET_SUCCESS;
}

// ---- Configuration checks ----

struct FieldCheck {
  const char *text;
  uint32_t CamDeviceCreateConfig::*field;
  uint32_t min, max;
};

bool inRange(const CamDeviceCreateConfig &k, const FieldCheck &f) { return k.*f.field >= f.min && k.*f.field <= f.max; }

constexpr FieldCheck kPortCheck = {" %s: cam device stream port not config right:%d\n", &CamDeviceCreateConfig::mcmPortId, 1, 4};
constexpr FieldCheck kMcmChecks[] = {
    {" %s: cam device mcm port not config right:%d\n", &CamDeviceCreateConfig::mcmPortId, 1, 4},
    {" %s: cam device mcm operation not config right:%d\n", &CamDeviceCreateConfig::mcmOperation, 1, 2},
    {" %s: cam device mcm selection not config right:%d\n", &CamDeviceCreateConfig::mcmSelection, 0, 1},
    {" %s: cam device mcm register config not config right:%d\n", &CamDeviceCreateConfig::mcmRegCfgMode, 0, 1},
};
constexpr FieldCheck kTailChecks[] = {
    {" %s: cam device output type not config right:%d\n", &CamDeviceCreateConfig::outputType, 1, 3},
    {" %s: cam device sequence priority not config right:%d\n", &CamDeviceCreateConfig::seqPriority, 0, 15},
};

RESULT refuse(const CamDeviceCreateConfig &k, const FieldCheck &f, const char *fn) {
  trace(0, CAM_DEV_WARN, f.text, fn, k.*f.field);
  return RET_WRONG_CONFIG;
}

RESULT checkConfig(const CamDeviceCreateConfig &k, const char *fn) {
  if (const uint32_t input = camdev_word(k.inputType); !camdev_names<CamDeviceInputType_t>(input)) {
    trace(0, CAM_DEV_WARN, " %s: cam device input type not config right:%d\n", fn, static_cast<int>(input));
    return RET_WRONG_CONFIG;
  }
  switch (k.workMode) {
    case 3: break;
    case 1:
      if (!inRange(k, kPortCheck)) return refuse(k, kPortCheck, fn);
      break;
    case 2:
      for (const FieldCheck &f : kMcmChecks)
        if (!inRange(k, f)) return refuse(k, f, fn);
      break;
    default:
      trace(0, CAM_DEV_WARN, " %s: cam device work mode not config right:%d\n", fn, k.workMode);
      return RET_WRONG_CONFIG;
  }
  if (k.tileOp > 2 || k.tileNum > 3)
    trace(0, CAM_DEV_WARN, " %s: cam device tile mode not config right, tileOp:%d, tileNum:%d\n", fn, k.tileOp, k.tileNum);
  if (k.tileNum == 3 && (k.xPices == 0 || k.yPices == 0)) {
    trace(0, CAM_DEV_WARN, " %s: cam device tile number not config!!\n", fn);
    return RET_WRONG_CONFIG;
  }
  for (const FieldCheck &f : kTailChecks)
    if (!inRange(k, f)) return refuse(k, f, fn);
  return RET_SUCCESS;
}

void storeSettings(CamDeviceCtx_t *c, const CamDeviceCreateConfig &k) {
  c->workMode = k.workMode;
  if (k.workMode == 1) {
    c->mcmPortId = k.mcmPortId;
  } else if (k.workMode == 2) {
    c->mcmPortId = k.mcmPortId, c->mcmOperation = k.mcmOperation;
    c->mcmSelection = k.mcmSelection, c->mcmRegCfgMode = k.mcmRegCfgMode;
  }
  c->tileOp = k.tileOp, c->tileNum = k.tileNum, c->xPices = k.xPices, c->yPices = k.yPices;
  c->inputType = k.inputType;
  camdev::copyName(c->sensorName, k.sensorName);
  c->outputType = k.outputType;
  c->seqPriority = k.seqPriority;
  c->calibLoaded = 0;
}

}  // namespace

namespace camdev {

void pipeInit(CamDeviceCtx_t *c) {
  c->pathStreamingMask = 0;
  for (CamDevicePipeOutFmt_t &f : c->outFmt) f = {}, f.format = 31;
  for (CamDeviceWindow_t &w : c->ispWindow) w = {8191, 8191, 8191, 8191};
  for (CamDevicePipeInFmt_t &f : c->inFmt) {
    f = {};
    f.inFormat = 17;
    f.bayerPattern = CAMDEV_RAW_PAT_MAX;
  }
  for (CamDeviceInMiFmt_t &m : c->inMiFmt) m = {0, 0, 1, 0, 5};
}

}  // namespace camdev

extern "C" {

RESULT KvoCamDeviceCreate(const CamDeviceCreateConfig *pConfig, CamDeviceHandle_t *pHandle) {
  Scope s(CAM_DEV_INFO, __func__);
  if (!pConfig || !pHandle) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device input param\n", __func__);
    return RET_NULL_POINTER;
  }
  const CamDeviceCreateConfig k = *pConfig;
  if (k.ispHwId >= CAMDEV_HW_PIPES) {
    trace(0, CAM_DEV_ERROR, " %s: Invalid cam device hardware id:%d\n", __func__, k.ispHwId);
    return RET_OUT_OF_RANGE;
  }
  CamDeviceIspcoreInit();
  CamDeviceCtx_t *c = nullptr;
  uint32_t vd = 0;
  if (const RESULT rc = CamDeviceRequestInstance(k.ispHwId, &c, &vd); rc != RET_SUCCESS || !c) {
    trace(0, CAM_DEV_ERROR, " %s: hpID:%d cannot create a cam device handle %d\n", __func__, k.ispHwId, rc);
    return RET_FAILURE;
  }
  memset(static_cast<void *>(c), 0, sizeof *c);
  c->ispHwId = k.ispHwId;
  c->ispVtId = vd;
  RESULT rc = CamDeviceInstanceIdMapping(k.ispHwId, vd, &c->instanceId);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, " %s: Invalid hpID:%d and vdID:%d\n", __func__, k.ispHwId, vd);
    rc = RET_UNSUPPORTED_ID;
  } else {
    rc = checkConfig(k, __func__);
  }
  size_t built = 0;
  if (rc == RET_SUCCESS) {
    storeSettings(c, k);
    for (; built < kSteps; built++) {
      const BuildStep &st = kBuildSteps[built];
      if (const RESULT b = st.build(c); b != RET_SUCCESS) {
        trace(0, CAM_DEV_ERROR, st.buildFailure, __func__, b);
        rc = st.passBuild ? b : RET_FAILURE;
        break;
      }
    }
  }
  if (rc != RET_SUCCESS) {
    if (undoFrom(c, built, __func__) != RET_SUCCESS)
      trace(0, CAM_DEV_ERROR, "%s: undoing a failed create failed\n", __func__);
    (void)CamDeviceFreeInstance(c, k.ispHwId);
    return rc;
  }
  c->inputState = 0;
  c->devState = CAMDEV_STATE_CREATED;
  *pHandle = c;
  trace(0, CAM_DEV_INFO, "%s hw:%d-vt:%d created!\n", __func__, c->ispHwId, c->ispVtId);
  return RET_SUCCESS;
}

RESULT KvoCamDeviceDestroy(CamDeviceHandle_t hCamDevice) {
  Scope s(CAM_DEV_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(hCamDevice);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of hcamDevice\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->hCamCalibDb) {
    if (CamCalibDbRelease(&c->hCamCalibDb) != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s release CalibDb failed\n", __func__);
      return RET_FAILURE;
    }
    c->hCamCalibDb = nullptr;
  }
  c->devState = CAMDEV_STATE_NONE;
  if (const RESULT rc = undoFrom(c, kSteps, __func__); rc != RET_SUCCESS) return rc;
  const uint32_t hp = c->ispHwId;
  if (const RESULT rc = CamDeviceFreeInstance(c, hp); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s CamDeviceFreeInstance failed(%d)\n", __func__, rc);
    return rc;
  }
  return RET_SUCCESS;
}

}  // extern "C"
