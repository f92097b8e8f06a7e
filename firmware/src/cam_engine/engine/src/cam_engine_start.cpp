// The start of an engine for one input: the input's parameters into the context, the buffer
// callbacks, the pixel interface, the acquisition and the measurement units by input kind
// (both as data), the input mode and statistics outputs, and last the queued start command.
// Everything runs in the caller's thread; a failure unwinds what the start did.
#include <math.h>

#include "cam_engine_ctx.h"

CREATE_TRACER(CAM_ENGINE_START_INFO, "CAM_ENGINE_START_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_START_ERROR, "CAM_ENGINE_START_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::Scope;
using cam_engine::stateOf;

namespace {

constexpr uint32_t bit(uint32_t type) { return 1u << type; }
constexpr uint32_t kSensorTypes = bit(CAM_ENGINE_INPUT_SENSOR) | bit(CAM_ENGINE_INPUT_IMAGE);
constexpr uint32_t kMemTypes = bit(CAM_ENGINE_INPUT_DMA) | bit(CAM_ENGINE_INPUT_TPG);

bool isSensorKind(uint32_t type) { return type < 32 && (bit(type) & kSensorTypes) != 0; }

// ---- Acquisition by input kind ----

// What the video-input bypass does: follow the work mode (2 off, 1 on, 3 untouched) or off.
enum class VinBypass : uint8_t { kByWorkMode, kOff };
constexpr int kUntouched = -1;

struct AcqArgs {
  uint32_t sampleEdge, hSync, vSync, bayer, subSampling, ccir, fieldSel, inputSel, latencyFifo, extra;
};

struct AcqRow {
  const char *name;
  uint32_t types;           // accepted input types
  bool fixedInMode;         // true: input mode 4; false: the record's
  bool patternFromRecord;   // true: acqBayerPattern as it stands; false: bayerPattern converted
  AcqArgs (*args)(const CamEngineStartConfig_t &, uint32_t bayer);
  int tpgBypass;            // kUntouched, 0 or 1
  VinBypass vin;
  const char *vinMessage;
  bool resolutionFirst;     // the windows right after the properties, before the bypasses
};

AcqArgs sensorArgs(const CamEngineStartConfig_t &k, uint32_t bayer) {
  const CamEngineSensorInput_t &s = k.sensor;
  return {s.sampleEdge, s.hSyncPolarity, s.vSyncPolarity, bayer, s.subSampling, s.ccirSequence, s.fieldSelection,
          s.inputSelection, 1, s.acqExtra};
}
AcqArgs dmaArgs(const CamEngineStartConfig_t &k, uint32_t bayer) {
  const CamEngineMemInput_t &m = k.mem;
  return {2, 1, 2, bayer, 3, 1, m.fieldSelection, m.inputSelection, 1, m.acqExtra};
}
AcqArgs tpgArgs(const CamEngineStartConfig_t &k, uint32_t bayer) {
  const CamEngineMemInput_t &m = k.mem;
  return {2, m.hSyncPolarity, m.vSyncPolarity, bayer, 3, 1, m.fieldSelection, m.inputSelection, 1, 0};
}

constexpr AcqRow kAcqSensor{"CamEngineSetupAcqForSensor", kSensorTypes, false, true, sensorArgs, kUntouched,
                            VinBypass::kByWorkMode, "%s:VideoIn set bypass failed (%d)\n", true};
constexpr AcqRow kAcqDma{"CamEngineSetupAcqForDma", bit(CAM_ENGINE_INPUT_DMA), true, false, dmaArgs, 0,
                         VinBypass::kOff, "%s:VideoIn set failed (%d)\n", false};
constexpr AcqRow kAcqTpg{"CamEngineSetupAcqForTpg", kMemTypes, true, false, tpgArgs, 1, VinBypass::kByWorkMode,
                         "%s:VideoIn set bypass failed (%d)\n", false};

RESULT videoInBypass(CamEngineContext_t *c, uint32_t on) {
  const CamEngineVideoInOps_t *ops = c->videoInOps;
  if (!ops || !ops->bypass || !c->hVideoIn) return RET_SUCCESS;
  return ops->bypass(c->hVideoIn, on);
}

RESULT setupAcq(CamEngineContext_t *c, const CamEngineStartConfig_t &k, const AcqRow &row) {
  const char *fn = row.name;
  if (!c->hLumic) return RET_WRONG_HANDLE;
  if (k.type >= 32 || (bit(k.type) & row.types) == 0) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: Camengine Config Type Error, pConfig->type: %d\n", fn, k.type);
    return RET_WRONG_CONFIG;
  }
  if (k.type == CAM_ENGINE_INPUT_SENSOR && !c->hSensor.load()) return RET_WRONG_HANDLE;
  if (stateOf(c) != CAM_ENGINE_STATE_INITIALIZED) return RET_WRONG_STATE;
  c->inMode = row.fixedInMode ? 4 : k.sensor.inMode;
  if (!row.fixedInMode) trace(0, CAM_ENGINE_START_INFO, "%s inMode is %d\n", fn, c->inMode);
  uint32_t bayer = k.sensor.acqBayerPattern;
  if (!row.patternFromRecord) {
    if (k.bayerPattern < 17 || k.bayerPattern > 20) {
      trace(0, CAM_ENGINE_START_ERROR, "%s: CamEngineGetBayerPattern failed (%d)\n", fn, RET_INVALID_PARM);
      return RET_INVALID_PARM;
    }
    bayer = k.bayerPattern - 16;
  }
  const AcqArgs a = row.args(k, bayer);
  if (const RESULT rc = LumicIspSetAcqProperties(c->hLumic, a.sampleEdge, a.hSync, a.vSync, a.bayer, a.subSampling,
                                                 a.ccir, a.fieldSel, a.inputSel, a.latencyFifo, a.extra);
      rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: Configuring input-acquisition failed (%d)\n", fn, rc);
    return rc;
  }
  if (row.resolutionFirst) {
    if (const RESULT rc = cam_engine::setupAcqResolution(c, c->acqWindow, c->outFormWindow, c->isWindow); rc != RET_SUCCESS)
      return rc;
  }
  if (row.tpgBypass != kUntouched) {
    if (const RESULT rc = LumicIspSetTpgBypass(c->hLumic, static_cast<uint32_t>(row.tpgBypass)); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_START_ERROR, "%s:TPG flag set failed (%d)\n", fn, rc);
      return rc;
    }
  }
  RESULT vin = RET_SUCCESS;
  if (row.vin == VinBypass::kOff || c->workMode == 2) vin = videoInBypass(c, 0);
  else if (c->workMode == 1) vin = videoInBypass(c, 1);
  if (vin != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, row.vinMessage, fn, vin);
    return vin;
  }
  if (!row.resolutionFirst) return cam_engine::setupAcqResolution(c, c->acqWindow, c->outFormWindow, c->isWindow);
  return RET_SUCCESS;
}

// ---- Measurement units by input kind ----

enum class Meas : uint8_t {
  kEnd,
  kHist256On,   // 256-bin histogram on, mode 5
  kHist256Off,  // set up, not on, mode 5
  kHist64On,
  kExpV2On,
  kLscOn,
  kLscOff,
  kPixelIfStart,
  kCcm,      // colour correction from the record
  kWbGains,  // white-balance gains from the record
};

struct MeasRow {
  const char *name;
  uint32_t types;
  bool needsDmaPointers;
  const char *expV2Message;
  Meas steps[7];
};

constexpr MeasRow kMeasSensor{"CamEngineInitDrvForSensor", kSensorTypes, false, "%s: CamEngineInitExpV2ForSensor failed %d\n",
                              {Meas::kHist256On, Meas::kHist64On, Meas::kExpV2On, Meas::kLscOn, Meas::kPixelIfStart}};
constexpr MeasRow kMeasDma{"CamEngineInitDrvForDma", bit(CAM_ENGINE_INPUT_DMA), true, "%s: CamEngineInitExpV2ForDma failed %d\n",
                           {Meas::kCcm, Meas::kWbGains, Meas::kHist64On, Meas::kHist256Off, Meas::kExpV2On, Meas::kLscOff}};
constexpr MeasRow kMeasTpg{"CamEngineInitDrvForTpg", bit(CAM_ENGINE_INPUT_TPG), false, "%s: CamEngineInitExpV2ForTpg failed %d\n",
                           {Meas::kHist256Off, Meas::kExpV2On, Meas::kLscOff}};

// White-balance gain to the driver's 1/1024 units, below 0x4000. A gain that is not a finite
// non-negative number is refused rather than converted into an arbitrary word.
RESULT wbToFix(float g, uint16_t &out) {
  if (!isfinite(g) || g < 0.0f) return RET_OUT_OF_RANGE;
  const float scaled = g * 1024.0f + 0.5f;
  out = static_cast<uint16_t>(scaled >= 16383.0f ? 16383u : static_cast<uint32_t>(scaled));
  return RET_SUCCESS;
}

RESULT writeWbGains(CamEngineContext_t *c, const float *g, const char *fn) {
  LumicIspWbGains_t fix{};
  uint16_t *slots[4] = {&fix.gainR, &fix.gainGr, &fix.gainGb, &fix.gainB};
  for (unsigned i = 0; i < 4; i++)
    if (const RESULT rc = wbToFix(g[i], *slots[i]); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_START_ERROR, "%s: Can't configure gains (%d)\n", fn, rc);
      return rc;
    }
  const RESULT rc = LumicIspWbSetGains(c->hLumic, &fix);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_START_ERROR, "%s: Can't configure gains (%d)\n", fn, rc);
  return rc;
}

// Every unit a failed set-up touched is released: the histograms and the exposure
// statistics alike, so that none keeps a callback into an engine that is not started.
void releaseMeasured(CamEngineContext_t *c, bool hist256, bool hist64, bool expV2) {
  if (hist256 && CamEngineReleaseHistogramDrv(c) != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s: CamEngineReleaseHistogramDrv failed\n", __func__);
  if (hist64 && CamEngineReleaseHist64Drv(c) != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s: CamEngineReleaseHist64Drv failed\n", __func__);
  if (expV2 && CamEngineReleaseExpV2Drv(c) != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s: CamEngineReleaseExpV2Drv failed\n", __func__);
}

RESULT initDrv(CamEngineContext_t *c, const CamEngineStartConfig_t &k, const MeasRow &row) {
  const char *fn = row.name;
  if (k.type >= 32 || (bit(k.type) & row.types) == 0) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: Camengine Config Type Error, pConfig->type: %d\n", fn, k.type);
    return RET_WRONG_CONFIG;
  }
  if (row.needsDmaPointers && (!k.mem.pWbGains || !k.mem.pCcmConfig || !k.mem.pDmaInput)) return RET_NULL_POINTER;
  if (stateOf(c) != CAM_ENGINE_STATE_INITIALIZED) return RET_WRONG_STATE;
  bool hist256 = false, hist64 = false, expV2 = false;
  for (const Meas step : row.steps) {
    RESULT rc = RET_SUCCESS;
    const char *message = nullptr;
    switch (step) {
      case Meas::kEnd: return RET_SUCCESS;
      case Meas::kHist256On:
      case Meas::kHist256Off:
        hist256 = true;
        rc = CamEngineSetupHistogramDrv(c, step == Meas::kHist256On ? 1 : 0, 5);
        message = "%s: (can't configure hist %d)\n";
        break;
      case Meas::kHist64On:
        hist64 = true;
        rc = CamEngineSetupHist64Drv(c, 1);
        message = "%s: (can't configure hist %d)\n";
        break;
      case Meas::kExpV2On:
        expV2 = true;
        rc = CamEngineSetupExpV2Drv(c, 1, c->outFormWindow, 1);
        message = row.expV2Message;
        break;
      case Meas::kLscOn:
      case Meas::kLscOff:
        rc = CamEngineSetupLscDrv(c, step == Meas::kLscOn ? 1 : 0);
        message = "%s: (can't configure lsc %d)\n";
        break;
      case Meas::kPixelIfStart:
        rc = CamEngineStartPixelIf(c, &k);
        message = "%s: (can't start pixel interface %d)\n";
        break;
      case Meas::kCcm:
        rc = CamEngineCcmSetConfig(c, k.mem.pCcmConfig);
        message = "%s: CamEngineCcmSetConfig failed (%d)\n";
        break;
      case Meas::kWbGains:
        rc = writeWbGains(c, k.mem.pWbGains, fn);
        message = "%s: Can't configure gains (%d)\n";
        break;
    }
    if (rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_START_ERROR, message, fn, rc);
      releaseMeasured(c, hist256, hist64, expV2);
      return rc;
    }
  }
  return RET_SUCCESS;
}

// ---- The input kinds ----

struct KindRow {
  uint32_t types;
  const AcqRow *acq;
  const AcqRow *acqWithTpgAcq;  // DMA with useTpgAcq 1
  const MeasRow *meas;
  const char *failMessage;
};

constexpr KindRow kKinds[] = {
    {kSensorTypes, &kAcqSensor, &kAcqSensor, &kMeasSensor, "%s CamEngineSetupForSensor failed\n"},
    {bit(CAM_ENGINE_INPUT_DMA), &kAcqDma, &kAcqTpg, &kMeasDma, "%s CamEngineSetupForDma failed\n"},
    {bit(CAM_ENGINE_INPUT_TPG), &kAcqTpg, &kAcqTpg, &kMeasTpg, "%s CamEngineSetupForTpg failed\n"},
};

const KindRow *kindOf(uint32_t type) {
  for (const KindRow &k : kKinds)
    if (type < 32 && (bit(type) & k.types)) return &k;
  return nullptr;
}

void releaseInputSteps(CamEngineContext_t *c, RESULT why) {
  if (const RESULT rc = CamEngineReleasePixelIf(c); rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s (CamEngineReleasePixelIf failed -> RESULT=%d)\n", __func__, why);
  if (const RESULT rc = CamEngineReleaseLumic(c); rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s (CamEngineReleaseLumic failed -> RESULT=%d)\n", __func__, why);
}

RESULT setupForKind(CamEngineContext_t *c, const CamEngineStartConfig_t &k, const KindRow &kind) {
  const AcqRow &acq = (k.type == CAM_ENGINE_INPUT_DMA && k.mem.useTpgAcq == 1) ? *kind.acqWithTpgAcq : *kind.acq;
  RESULT rc = setupAcq(c, k, acq);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (configuring lumic failed -> RESULT=%d)\n", __func__, rc);
  } else if ((rc = initDrv(c, k, *kind.meas)) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (setup of driver modules failed -> RESULT=%d)\n", __func__, rc);
  }
  if (rc != RET_SUCCESS) releaseInputSteps(c, rc);
  return rc;
}

RESULT CamEngineSetSensorPara(CamEngineContext_t *c, const CamEngineStartConfig_t *k) {
  if (!k) return RET_NULL_POINTER;
  if (!c) return RET_WRONG_HANDLE;
  if (k->type == CAM_ENGINE_INPUT_SENSOR && !k->hSensor) return RET_WRONG_HANDLE;
  if (k->sensor.ifSelect < 1 || k->sensor.ifSelect > 4) return RET_INVALID_PARM;
  c->hSensor.store(k->type == CAM_ENGINE_INPUT_SENSOR ? k->hSensor : nullptr);
  if (k->hCamCalibDb) c->hCamCalibDb.store(k->hCamCalibDb);
  c->acqWindow = k->sensor.acqWindow;
  c->outFormWindow = k->sensor.outFormWindow;
  c->isWindow = k->sensor.isWindow;
  return RET_SUCCESS;
}

RESULT CamEngineSetTpgAndDmaPara(CamEngineContext_t *c, const CamEngineStartConfig_t *k) {
  if (!c) return RET_WRONG_HANDLE;
  if (!k) return RET_NULL_POINTER;
  if (k->type == CAM_ENGINE_INPUT_DMA && !k->hCamCalibDb) return RET_NULL_POINTER;
  c->hSensor.store(nullptr);
  c->hCamCalibDb.store(nullptr);
  const CamEngineWindow_t w{0, 0, k->mem.imageWidth, k->mem.imageHeight};
  c->acqWindow = c->outFormWindow = c->isWindow = w;
  for (CamEngineWindow_t &crop : c->cropWindow) crop = w;
  return RET_SUCCESS;
}

RESULT CamEngineSetSensorMode(CamEngineContext_t *c, uint32_t mode) {
  if (mode > 2) {
    trace(0, CAM_ENGINE_START_ERROR, "%s config sensor mode error\n", __func__);
    return RET_WRONG_CONFIG;
  }
  const RESULT rc = LumicSetSensorMode(c->hLumic, mode);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_START_ERROR, "%s: Lumic Driver set sensor mode failed (%d)\n", __func__, rc);
  return rc;
}

uint32_t ifSelectOf(const CamEngineStartConfig_t &k) { return isSensorKind(k.type) ? k.sensor.ifSelect : k.mem.ifSelect; }

RESULT checkPixelIf(uint32_t ifSelect, const char *fn) {
  if (ifSelect == 2) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: SMIA interface not supported\n", fn);
    return RET_NOT_SUPPORT;
  }
  if (ifSelect < 1 || ifSelect > 4) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: Invalid pixel interface\n", fn);
    return RET_INVALID_PARM;
  }
  return RET_SUCCESS;
}

RESULT CamEngineInitPixelIf(CamEngineContext_t *c, const CamEngineStartConfig_t *k) {
  if (stateOf(c) != CAM_ENGINE_STATE_INITIALIZED) return RET_WRONG_STATE;
  if (!k) return RET_NULL_POINTER;
  const uint32_t ifSelect = ifSelectOf(*k);
  if (const RESULT rc = LumicDriverSetIfSelect(c->hLumic, ifSelect); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s Can't select input interface (%d)\n", __func__, rc);
    return rc;
  }
  return checkPixelIf(ifSelect, __func__);
}

RESULT CamEngineSetupMiCfg(CamEngineContext_t *c) {
  const RESULT rc = LumicIspSetMode(c->hLumic, c->inMode);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_START_ERROR, "%s: ISP-Mode not supported (%d)\n", __func__, rc);
  return rc;
}

RESULT CamEngineSetupSta(CamEngineContext_t *c) {
  RESULT rc = c->staEnable == 1 ? LumicIspStaEnable(c->hLumic) : LumicIspStaDisable(c->hLumic);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR,
          c->staEnable == 1 ? "%s: Lumic Driver ISP STA enable failed (%d)\n" : "%s: Lumic Driver ISP STA disable failed (%d)\n",
          __func__, rc);
    return rc;
  }
  rc = c->stitchStaEnable == 1 ? LumicStitchStaEnable(c->hLumic) : LumicStitchStaDisable(c->hLumic);
  if (rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR,
          c->stitchStaEnable == 1 ? "%s: Lumic Driver STITCH STA enable failed (%d)\n"
                                  : "%s: Lumic Driver STITCH STA disable failed (%d)\n",
          __func__, rc);
  return rc;
}

}  // namespace

namespace cam_engine {

RESULT setupAcqResolution(CamEngineContext_t *c, const CamEngineWindow_t &acq, const CamEngineWindow_t &out,
                          const CamEngineWindow_t &is) {
  if (!c->hLumic) return RET_WRONG_HANDLE;
  if (RESULT rc = LumicIspSetAcqResolution(c->hLumic, acq.hOffset, acq.vOffset, acq.width, acq.height); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: Resolution not supported by input-acquisition (%d)\n", __func__, rc);
    return rc;
  }
  if (RESULT rc = LumicIspSetOutputFormatterResolution(c->hLumic, out.hOffset, out.vOffset, out.width, out.height);
      rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s: Resolution not supported by output-formatter (%d)\n", __func__, rc);
    return rc;
  }
  const RESULT rc = LumicIspSetImageStabilizationResolution(c->hLumic, is.hOffset, is.vOffset, is.width, is.height);
  if (rc != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s: Resolution not supported by image stabilization (%d)\n", __func__, rc);
  return rc;
}

}  // namespace cam_engine

extern "C" {

RESULT CamEngineInitLumic(CamEngineHandle_t h, const CamEngineStartConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (stateOf(h) != CAM_ENGINE_STATE_INITIALIZED) return RET_WRONG_STATE;
  if (!pConfig || !h->hLumic) return RET_NULL_POINTER;
  const RESULT rc = CamEngineMiRegCb(h);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (initialization of sub controls failed)\n", __func__);
    // The registrations made before the failing one are taken back, so the next start finds
    // every producer free.
    (void)CamEngineMiUnRegCb(h);
  }
  return rc;
}

RESULT CamEngineReleaseLumic(CamEngineHandle_t h) { return CamEngineMiUnRegCb(h); }

RESULT CamEngineStartPixelIf(CamEngineHandle_t h, const CamEngineStartConfig_t *pConfig) {
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_NULL_POINTER;
  return checkPixelIf(pConfig->type == CAM_ENGINE_INPUT_SENSOR ? pConfig->sensor.ifSelect : 1, __func__);
}

// The pixel interface holds nothing to release.
RESULT CamEngineReleasePixelIf(CamEngineHandle_t) { return RET_SUCCESS; }

RESULT CamEngineStart(CamEngineHandle_t h, CamEngineStartConfig_t *pConfig) {
  Scope s(CAM_ENGINE_START_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_NULL_POINTER;
  if (stateOf(h) != CAM_ENGINE_STATE_INITIALIZED) return RET_WRONG_STATE;
  const CamEngineStartConfig_t &k = *pConfig;
  const KindRow *kind = kindOf(k.type);
  if (!kind) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (invalid configuration type)\n", __func__);
    return RET_INVALID_PARM;
  }
  h->inputBitWidth = k.inputBitWidth;
  h->sensorType = k.sensorType;
  if (isSensorKind(k.type)) {
    if (const RESULT rc = CamEngineSetSensorPara(h, &k); rc != RET_SUCCESS) {
      trace(0, CAM_ENGINE_START_ERROR, "%s CamEngineSetSensorPara failed RESULT=%d)\n", __func__, rc);
      return rc;
    }
  } else if (const RESULT rc = CamEngineSetTpgAndDmaPara(h, &k); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s CamEngineSetTpgAndDmaPara failed RESULT=%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = CamEngineInitLumic(h, &k); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (initializing lumic failed -> RESULT=%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = CamEngineSetSensorMode(h, k.sensorType); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s Lumic Driver set sensor mode failed\n", __func__);
    (void)CamEngineReleaseLumic(h);
    return rc;
  }
  if (const RESULT rc = CamEngineInitPixelIf(h, &k); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (initializing PixelInterface failed -> RESULT=%d)\n", __func__, rc);
    (void)CamEngineReleaseLumic(h);
    return rc;
  }
  if (const RESULT rc = setupForKind(h, k, *kind); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, kind->failMessage, __func__);
    return rc;
  }
  RESULT rc = CamEngineSetupMiCfg(h);
  if (rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (configuring lumic MI failed -> RESULT=%d)\n", __func__, rc);
  } else if ((rc = CamEngineSetupSta(h)) != RET_SUCCESS) {
    trace(0, CAM_ENGINE_START_ERROR, "%s (configuring lumic STA failed -> RESULT=%d)\n", __func__, rc);
  } else {
    CamEngineCmd_t item{CAM_ENGINE_CMD_START, nullptr};
    if ((rc = CamEngineSendCommand(h, &item)) == RET_SUCCESS) return RET_PENDING;
  }
  if (CamEngineReleaseDrv(h) != RET_SUCCESS)
    trace(0, CAM_ENGINE_START_ERROR, "%s (CamEngineReleaseDrv failed -> RESULT=%d)\n", __func__, rc);
  releaseInputSteps(h, rc);
  return rc;
}

}  // extern "C"
