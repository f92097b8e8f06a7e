// Connect, the pipeline bring-up, path streaming and the fast stop and start. The bring-up is
// one table of steps {block, operation, condition} over the block list, each block's enable
// bit taken from the list; a block whose operation is not bound is skipped with a trace.
#include "cam_device_internal.h"
#include "cam_device_module_api.h"
#include "cam_device_module_ops.h"

using camdev::Scope;

namespace {

enum class Op : uint8_t { kReset, kEnable, kByBit };  // kByBit: enable when the bit is on, else disable
enum class Cond : uint8_t { kAlways, kBitOn, kNotMcm };

struct BringUpStep {
  IspBlockId_t block;
  Op op;
  Cond cond;
};

constexpr BringUpStep kBringUp[] = {
    {ISP_BLOCK_DMSC, Op::kReset, Cond::kAlways},   {ISP_BLOCK_DMSC, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_RGBIR, Op::kByBit, Cond::kAlways},  {ISP_BLOCK_HDR, Op::kEnable, Cond::kBitOn},
    {ISP_BLOCK_BLS, Op::kReset, Cond::kAlways},    {ISP_BLOCK_WB, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_WB, Op::kByBit, Cond::kAlways},     {ISP_BLOCK_RGBIR, Op::kReset, Cond::kBitOn},
    {ISP_BLOCK_HDR, Op::kReset, Cond::kBitOn},     {ISP_BLOCK_CCM, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_CCM, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_CPROC, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_CPROC, Op::kByBit, Cond::kAlways},  {ISP_BLOCK_EE, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_EE, Op::kByBit, Cond::kAlways},     {ISP_BLOCK_GC, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_GC, Op::kByBit, Cond::kAlways},     {ISP_BLOCK_CPD, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_CPD, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_DG, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_DG, Op::kByBit, Cond::kAlways},     {ISP_BLOCK_DPCC, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_DPCC, Op::kByBit, Cond::kAlways},   {ISP_BLOCK_WDR, Op::kReset, Cond::kNotMcm},
    {ISP_BLOCK_WDR, Op::kByBit, Cond::kNotMcm},    {ISP_BLOCK_LSC, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_LSC, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_GE, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_GE, Op::kByBit, Cond::kAlways},     {ISP_BLOCK_GTM, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_GTM, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_3DNR, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_3DNR, Op::kByBit, Cond::kAlways},   {ISP_BLOCK_2DNR, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_2DNR, Op::kByBit, Cond::kAlways},   {ISP_BLOCK_CNR, Op::kReset, Cond::kAlways},
    {ISP_BLOCK_CNR, Op::kByBit, Cond::kAlways},
};

// Disconnect (or a word of 0): every block off; HDR only when its bit is on.
constexpr BringUpStep kDisable[] = {
    {ISP_BLOCK_CNR, Op::kByBit, Cond::kAlways},   {ISP_BLOCK_2DNR, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_3DNR, Op::kByBit, Cond::kAlways},  {ISP_BLOCK_WDR, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_GTM, Op::kByBit, Cond::kAlways},   {ISP_BLOCK_GE, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_LSC, Op::kByBit, Cond::kAlways},   {ISP_BLOCK_DPCC, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_DG, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_CPD, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_GC, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_EE, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_CPROC, Op::kByBit, Cond::kAlways}, {ISP_BLOCK_CCM, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_WB, Op::kByBit, Cond::kAlways},    {ISP_BLOCK_DMSC, Op::kByBit, Cond::kAlways},
    {ISP_BLOCK_RGBIR, Op::kByBit, Cond::kAlways}, {ISP_BLOCK_HDR, Op::kByBit, Cond::kBitOn},
};

struct BlockFacts {
  const char *word;
  uint32_t enableBit;
};
constexpr BlockFacts kBlocks[ISP_BLOCK_COUNT] = {
#define ISP_BLOCK_FACTS_(block, Name, word, config, status, enableBit, ctrlBlock, version) {word, enableBit},
    ISP_BLOCK_LIST(ISP_BLOCK_FACTS_)
#undef ISP_BLOCK_FACTS_
};

bool rgbirPattern(const CamDeviceCtx_t *c) {
  return c->inputBayerPattern >= CAMDEV_RAW_RGBIR_PAT_BGGIR && c->inputBayerPattern <= CAMDEV_RAW_RGBIR_PAT_RIRGB;
}

// The block's bit, and for RGB-IR an RGB-IR pattern besides.
bool bitOn(const CamDeviceCtx_t *c, IspBlockId_t b) {
  if (!(c->moduleEnableMask & kBlocks[b].enableBit)) return false;
  return b != ISP_BLOCK_RGBIR || rgbirPattern(c);
}

bool holds(const CamDeviceCtx_t *c, const BringUpStep &s) {
  switch (s.cond) {
    case Cond::kAlways: return true;
    case Cond::kBitOn: return bitOn(c, s.block);
    case Cond::kNotMcm: return c->workMode != 2;
  }
  return false;
}

RESULT runStep(CamDeviceCtx_t *c, const BringUpStep &s, bool allOff, const char *fn) {
  const CamDeviceModuleOps_t &ops = CamDeviceGetModuleOps()[s.block];
  CamDeviceModuleOp_t op = ops.reset;
  const char *what = "Reset";
  if (s.op != Op::kReset) {
    op = (s.op == Op::kEnable || (!allOff && bitOn(c, s.block))) ? ops.enable : ops.disable;
    what = "Enable/Disable";
  }
  if (!op) {
    trace(0, CAM_DEV_DEBUG, "%s: %s %s not bound, skipped\n", fn, what, kBlocks[s.block].word);
    return RET_SUCCESS;
  }
  const RESULT rc = op(c);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: %s %s error (ret: %d)\n", fn, what, kBlocks[s.block].word, rc);
  return rc;
}

template <size_t N>
RESULT runAll(CamDeviceCtx_t *c, const BringUpStep (&steps)[N], bool allOff, const char *fn) {
  for (const BringUpStep &s : steps) {
    if (!holds(c, s)) continue;
    if (const RESULT rc = runStep(c, s, allOff, fn); rc != RET_SUCCESS) return rc;
  }
  return RET_SUCCESS;
}

bool sensorInput(const CamDeviceCtx_t *c) { return c->inputType == CAMDEV_INPUT_TYPE_SENSOR; }

RESULT releaseReceiver(CamDeviceCtx_t *c) {
  if (!sensorInput(c) || !c->sensor.hVinDrv) return RET_SUCCESS;
  if (const RESULT rc = VinDrvRelease(c->sensor.hVinDrv); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "VinDrvRelease failed, result %d.\n", rc);
    return rc;
  }
  c->sensor.hVinDrv = nullptr;
  return RET_SUCCESS;
}

RESULT connectInput(CamDeviceCtx_t *c) {
  const char *fn = "CamDevicePipeConnectInput";
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device input param\n", fn);
    return RET_WRONG_HANDLE;
  }
  CamEngineStartConfig_t k = {};
  RESULT rc = RET_UNSUPPORTED_ID;
  switch (c->inputType) {
    case CAMDEV_INPUT_TYPE_SENSOR:
      rc = CamDeviceVinDrvInitConfig(c);
      if (rc == RET_SUCCESS) rc = CamDeviceConfigEngineSensor(c, &k);
      break;
    case CAMDEV_INPUT_TYPE_IMAGE: rc = CamDeviceConfigEngineImage(c, &k); break;
    case CAMDEV_INPUT_TYPE_TPG: rc = CamDeviceConfigEngineTpg(c, &k); break;
    default: break;
  }
  if (rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s CamEngine config error %d\n", fn, rc);
    (void)releaseReceiver(c);
    return rc;
  }
  memset(c->calibCtx.resolutionName, 0, sizeof c->calibCtx.resolutionName);
  if (c->calibLoaded == 1) {
    const bool tpg = k.type == CAM_ENGINE_INPUT_TPG;
    const uint16_t w = tpg ? k.mem.imageWidth : k.sensor.acqWindow.width;
    const uint16_t h = tpg ? k.mem.imageHeight : k.sensor.acqWindow.height;
    if ((rc = CamCalibDbGetResolutionNameByWidthHeight(c->hCamCalibDb, w, h, c->calibCtx.resolutionName)) != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s: Get Resoulution name error, width:%d, height:%d (ret: %d)\n", fn, w, h, rc);
      (void)releaseReceiver(c);
      return rc;
    }
  }
  if ((rc = CamDeviceEngineStart(c, &k)) != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s Engine start error=%d\n", fn, rc);
    (void)releaseReceiver(c);
    return rc;
  }
  if ((rc = CamDeviceEnginePipelineEnable(c, 1)) != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s Engine pipeline set enable error\n", fn);
    // A connect that fails here takes back what it did, so a retried connect can succeed.
    (void)CamDeviceEnginePipelineEnable(c, 0);
    (void)releaseReceiver(c);
    (void)CamDeviceEngineStop(c);
    return rc;
  }
  c->pipeState = 2;
  return RET_SUCCESS;
}

RESULT disconnectInput(CamDeviceCtx_t *c) {
  const char *fn = "CamDevicePipeDisconnectInput";
  if (const RESULT rc = CamDeviceEnginePipelineEnable(c, 0); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s Engine pipeline set disable error\n", fn);
    return rc;
  }
  if (const RESULT rc = releaseReceiver(c); rc != RET_SUCCESS) return rc;
  if (const RESULT rc = CamDeviceEngineStop(c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s Engine stop error=%d\n", fn, rc);
    return rc;
  }
  c->pipeState = 1;
  return RET_SUCCESS;
}

RESULT preProcess(CamDeviceCtx_t *c) {
  if (c->inputType == CAMDEV_INPUT_TYPE_IMAGE && c->bufCtrl.chainRunning[7] && c->inFmt[1].inFormat <= 13) {
    if (CamDeviceModuleOp_t en = CamDeviceGetModuleOps()[ISP_BLOCK_HDR].enable; en) {
      if (const RESULT rc = en(c); rc != RET_SUCCESS) {
        trace(0, CAM_DEV_ERROR, "%s: Enable hdr error for retiming load linear (ret: %d)\n", __func__, rc);
        return rc;
      }
    }
  }
  // RGB-IR running: its internal configuration from the input; a failed status read is no error.
  CamDeviceRgbirStatus_t rgbir = {};
  if (KvoCamDeviceRgbirGetStatus(c, &rgbir) == RET_SUCCESS && rgbir.enable == BOOL_TRUE) {
    if (const RESULT rc = CamDeviceRgbirSetInternalConfig(c); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s: CamDeviceRgbirSetInternalConfig falied (ret: %d)\n", __func__, rc);
      return rc;
    }
  }
  return RET_SUCCESS;
}

RESULT pipeStartStreaming(CamDeviceCtx_t *c, uint32_t frames) {
  const char *fn = "CamDevicePipeStartStreaming";
  if (const RESULT rc = preProcess(c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s CamDevicePipePreProcess error %d\n", fn, rc);
    return rc;
  }
  if (const RESULT rc = CamDeviceEngineStartStreaming(c, frames); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s Engine: start streaming error\n", fn);
    return rc;
  }
  if (sensorInput(c)) {
    if (const RESULT rc = CamDeviceSensorIsiSetStreamEnable(&c->sensor, 1); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s Sensor: stream on error\n", fn);
      return rc;
    }
  }
  c->pipeState = 3;
  return RET_SUCCESS;
}

RESULT pipeStopStreaming(CamDeviceCtx_t *c) {
  const char *fn = "CamDevicePipeStopStreaming";
  if (sensorInput(c)) {
    if (const RESULT rc = CamDeviceSensorIsiSetStreamEnable(&c->sensor, 0); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s Sensor: stream off error\n", fn);
      return rc;
    }
  }
  (void)osSleep(200);
  if (const RESULT rc = CamDeviceEngineStopStreaming(c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s Engine: stop streaming error\n", fn);
    return rc;
  }
  c->pipeState = 2;
  return RET_SUCCESS;
}

RESULT applyPaths(CamDeviceCtx_t *c, uint8_t mask, const char *fn) {
  const RESULT rc = CamDeviceSetPathStreaming(c, &mask);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, " %s: cam device set output path streaming error %d\n", fn, rc);
  return rc;
}

constexpr uint8_t kOutPathBits = 0x0f;
constexpr uint8_t kHdrRawBit = 0x10;

}  // namespace

extern "C" {

RESULT CamDeviceEnginePipelineEnable(CamDeviceCtx_t *c, uint32_t enable) {
  if (!c) return RET_WRONG_HANDLE;
  if (enable == 1 && c->moduleEnableMask != 0) return runAll(c, kBringUp, false, __func__);
  return runAll(c, kDisable, true, __func__);
}

RESULT CamDeviceSetPathStreaming(CamDeviceCtx_t *c, const uint8_t *pMask) {
  if (!pMask) return RET_NULL_POINTER;
  const uint8_t next = *pMask & 0x1f;
  const uint8_t old = c->pathStreamingMask;
  if (next == old) {
    trace(0, CAM_DEV_WARN, "%s: path streaming state not changed!\n", __func__);
    return RET_SUCCESS;
  }
  const uint8_t on = next & static_cast<uint8_t>(~old), off = old & static_cast<uint8_t>(~next);
  if (on) {
    if (const RESULT rc = CamEnginePathEnable(c->hCamEngine, on); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s: Start CamEngine path streaming error (ret: %d)\n", __func__, rc);
      return rc;
    }
  }
  if (off) {
    if (const RESULT rc = CamEnginePathDisable(c->hCamEngine, off); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s: Stop CamEngine path streaming error (ret: %d)\n", __func__, rc);
      return rc;
    }
  }
  c->pathStreamingMask = next;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceConnectCamera(CamDeviceHandle_t h, const CamDeviceModuleEnableMask_t *pMask) {
  Scope s(CAM_DEV_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c || !pMask) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device input param\n", __func__);
    return RET_NULL_POINTER;
  }
  c->moduleEnableMask = *pMask;
  c->engItf.pCamDevCtx = c;
  if (const RESULT rc = connectInput(c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: Connect input error (ret: %d)\n", __func__, rc);
    return rc;
  }
  c->devState = CAMDEV_STATE_CONNECTED;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceDisconnectCamera(CamDeviceHandle_t h) {
  Scope s(CAM_DEV_INFO, __func__);
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->devState == CAMDEV_STATE_STREAMING) {
    trace(0, CAM_DEV_ERROR, " %s: Wrong Cam Device state %d, please stop all path streaming firstly\n", __func__,
          c->devState);
    return RET_WRONG_STATE;
  }
  if (const RESULT rc = disconnectInput(c); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: Disconnect input error (ret: %d)\n", __func__, rc);
    return rc;
  }
  c->devState = CAMDEV_STATE_CREATED;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceSetPathStreaming(CamDeviceHandle_t h, const uint8_t *pMask) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c || !pMask) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->devState < CAMDEV_STATE_CONNECTED) {
    trace(0, CAM_DEV_ERROR, " %s: Wrong Cam Device state %d\n", __func__, c->devState);
    return RET_WRONG_STATE;
  }
  uint8_t next = *pMask;
  trace(0, CAM_DEV_INFO, " %s: path mask: 0x%x (enter)\n", __func__, next);
  const uint8_t old = c->pathStreamingMask;
  if (old == (next & 0x1f)) {
    trace(0, CAM_DEV_WARN, " %s: Cam Device path streaming state not changed %d\n", __func__, old);
    return RET_SUCCESS;
  }
  if (old == 0) {
    if (!(next & kOutPathBits)) {
      trace(0, CAM_DEV_ERROR, " %s: cam device mp/sp1/sp2 must be opened firstly %d\n", __func__, next);
      return RET_WRONG_CONFIG;
    }
    if (const RESULT rc = applyPaths(c, next, __func__); rc != RET_SUCCESS) return rc;
    if (const RESULT rc = pipeStartStreaming(c, 0); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, " %s: cam device start pipeline streaming error %d\n", __func__, rc);
      (void)applyPaths(c, old, __func__);  // nothing streams: the paths go back off
      return rc;
    }
    c->devState = CAMDEV_STATE_STREAMING;
    return RET_SUCCESS;
  }
  if (!(next & kOutPathBits)) {
    if (const RESULT rc = pipeStopStreaming(c); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, " %s: cam device stop pipeline streaming error %d\n", __func__, rc);
      return rc;
    }
    if (old & kHdrRawBit) {
      trace(0, CAM_DEV_INFO, " %s: cam device auto disable HDR raw path\n", __func__);
      next &= static_cast<uint8_t>(~kHdrRawBit);
    }
    c->devState = CAMDEV_STATE_CONNECTED;
  }
  if (const RESULT rc = applyPaths(c, next, __func__); rc != RET_SUCCESS) return rc;
  trace(0, CAM_DEV_INFO, "%s path mask: 0x%x (exit)\n", __func__, next);
  return RET_SUCCESS;
}

RESULT KvoCamDeviceGetPathStreaming(CamDeviceHandle_t h, uint8_t *pMask) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->devState < CAMDEV_STATE_CONNECTED) {
    trace(0, CAM_DEV_ERROR, " %s: Wrong Cam Device state %d\n", __func__, c->devState);
    return RET_WRONG_STATE;
  }
  if (!pMask) return RET_NULL_POINTER;
  uint32_t status[7] = {};
  if (const RESULT rc = CamEngineGetPathStatus(c->hCamEngine, status); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, " %s: get path streaming status error %d\n", __func__, rc);
    return rc;
  }
  *pMask = c->pathStreamingMask;
  return RET_SUCCESS;
}

RESULT KvoCamDeviceStartStreaming(CamDeviceHandle_t h, const uint8_t *pMask) {
  if (!h || !pMask) return RET_WRONG_HANDLE;
  const RESULT rc = KvoCamDeviceSetPathStreaming(h, pMask);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s KvoCamDeviceSetPathStreaming failed (%d)\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceStopStreaming(CamDeviceHandle_t h, const uint8_t *pMask) {
  if (!h || !pMask) return RET_WRONG_HANDLE;
  const RESULT rc = KvoCamDeviceSetPathStreaming(h, pMask);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s KvoCamDeviceSetPathStreaming failed (%d)\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceSwFastStop(CamDeviceHandle_t h) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (sensorInput(c)) {
    if (const RESULT rc = CamDeviceSensorIsiSetStreamEnable(&c->sensor, 0); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_ERROR, "%s set stream on/off failed:%d\n", __func__, rc);
      return rc;
    }
  }
  const RESULT rc = CamEngineFastStop(c->hCamEngine);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: CamEngineFastStop (ret: %d)\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceSwFastStart(CamDeviceHandle_t h) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) return RET_WRONG_HANDLE;
  if (const RESULT rc = CamEngineFastStart(c->hCamEngine); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_ERROR, "%s: CamEngineFastStart (ret: %d)\n", __func__, rc);
    return rc;
  }
  if (!sensorInput(c)) return RET_SUCCESS;
  const RESULT rc = CamDeviceSensorIsiSetStreamEnable(&c->sensor, 1);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s set stream on/off failed:%d\n", __func__, rc);
  return rc;
}

RESULT KvoCamDeviceHwSystemReset(CamDeviceHandle_t h) {
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_ERROR, " %s: NUll pointer of cam device handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  const RESULT rc = CamEngineHwReset(c->hCamEngine);
  if (rc != RET_SUCCESS) trace(0, CAM_DEV_ERROR, "%s: CamEngineHwReset error (ret: %d)\n", __func__, rc);
  return rc;
}

}  // extern "C"
