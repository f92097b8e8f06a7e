// The driver context and its life cycle: creation with the binder records, the chain that
// sets every unit up and its release chain, start and stop, capture and input stop with
// their completion records, and lumic_ioctl, the upper half's one way to the registers.
#include <string.h>

#include <atomic>

#include "isp_block.h"
#include "lumic_driver_internal.h"
#include "lumic_fusa_api.h"
#include "lumic_mi_api.h"
#include "oslayer.h"
#include "trace.h"

CREATE_TRACER(LUMIC_DRV_INFO, "LUMIC_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_DRV_WARN, "LUMIC_DRV_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_DRV_ERROR, "LUMIC_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;

using UnitFn = RESULT (*)(LumicDrvHandle_t);

// The units in the order the chain sets them up, each with its place in the release chain.
// A unit's issue adds its row.
struct ChainRow {
  uint8_t step;        // place in the initialisation chain (1..27)
  UnitFn init;
  const char *initMessage;
  uint8_t releasePlace;  // place in the release chain
  UnitFn release;
  const char *releaseMessage;
};
constexpr ChainRow kChain[] = {
    {1, LumicIspInit, "%s: Can't setup ISP driver module (%d)\n", 23, LumicIspRelease,
     "%s: Can't release ISP driver module (%d)\n"},
    {2, LumicDriverSet_MiIrqInfo, "%s: Can't Set ISP driver Mis Irq Addr (%d)\n", 22, LumicDriverdel_MiIrqInfo,
     "%s: Can't delet ISP driver Mis Irq Addr (%d)\n"},
    {3, LumicIspLscInit, "%s: Can't setup ISP LSC driver module (%d)\n", 13, LumicIspLscRelease,
     "%s: Can't release ISP LSC driver module (%d)\n"},
    {4, LumicIspFuSaMechanismInit, "%s: Can't setup ISP fusa driver module (%d)\n", 28, LumicIspFuSaMechanismRelease,
     "%s: Can't release ISP FuSa Mechanism driver module (%d)\n"},
    {5, LumicIspGeInit, "%s: Can't setup ISP green equilibration driver module (%d)\n", 10, LumicIspGeRelease,
     "%s: Can't release ISP green equilibration module (%d)\n"},
    {6, LumicIspStaInit, "%s: Can't setup ISP STA driver module (%d)\n", 12, LumicIspStaRelease,
     "%s: Can't release ISP STA driver module (%d)\n"},
    // Release switches both statistics outputs off early; they have no set-up step of their own.
    {6, nullptr, nullptr, 4, LumicIspStaDisable, "%s: Failed to disable ISP STA module (%d)\n"},
    {6, nullptr, nullptr, 5, LumicStitchStaDisable, "%s: Failed to disable Stitch STA module (%d)\n"},
    {7, LumicIspExpV2Init, "%s: Can't setup ISP EXPOSURE V2 driver module (%d)\n", 11, LumicIspExpV2Release,
     "%s: Can't release ISP EXPOSURE V2 driver module (%d)\n"},
    {8, LumicIspHistInit, "%s: Can't setup ISP HIST driver module (%d)\n", 7, LumicIspHistRelease,
     "%s: Can't release ISP HIST driver module (%d)\n"},
    {9, LumicIspHist64Init, "%s: Can't setup ISP HIST64 driver module (%d)\n", 8, LumicIspHist64Release,
     "%s: Can't release ISP HIST driver module (%d)\n"},
    {10, LumicIspGtmInit, "%s: Can't setup ISP GTM driver module (%d)\n", 9, LumicIspGtmRelease,
     "%s: Can't release ISP GTM driver module (%d)\n"},
    {11, LumicMiInit, "%s: Can't setup MI driver module (%d)\n", 6, LumicMiRelease,
     "%s: Can't release MI driver module (%d)\n"},
    {12, LumicIspRgbGammaInit, "%s: Can't setup rgb gamma module (%d)\n", 14, LumicIspRgbGammaRelease,
     "%s: Can't release ISP rgb gamma driver module (%d)\n"},
    {13, LumicIspDmsc2Init, "%s: Can't setup ISP DMSC2 driver module (%d)\n", 1, LumicIspDmsc2Release,
     "%s: Failed to  release ISP DMSC2 driver module (%d)\n"},
    {14, LumicIspRgbirInit, "%s: Can't setup ISP Rgbir driver module (%d)\n", 15, LumicIspRgbirRelease,
     "%s: Can't release ISP rgbir driver module (%d)\n"},
    {15, LumicIspCropInit, "%s: Can't setup ISP crop driver module (%d)\n", 16, LumicIspCropRelease,
     "%s: Can't release ISP crop driver module (%d)\n"},
    {16, LumicIspWdr5Init, "%s: Can't setup ISP wdr5 driver module (%d)\n", 17, LumicIspWdr5Release,
     "%s: Can't release ISP wdr5 driver module (%d)\n"},
    {17, LumicIspTpgInit, "%s: Can't setup ISP TPG driver module (%d)\n", 3, LumicIspTpgRelease,
     "%s: Failed to disable ISP TPG module(%d)\n"},
    {18, LumicIspDpccInit, "%s: Can't setup ISP DPCC driver module (%d)\n", 18, LumicIspDpccRelease,
     "%s: Can't release ISP DPCC driver module (%d)\n"},
    {19, LumicIspCprocInit, "%s: Can't setup ISP cproc driver module (%d)\n", 19, LumicIspCprocRelease,
     "%s: Failed to disable ISP CPROC module(%d)\n"},
    {20, LumicIsp2DnrInit, "%s: Can't setup ISP 2Dnr driver module (%d)\n", 20, LumicIsp2DnrRelease,
     "%s: Failed to disable ISP 2dnr module(%d)\n"},
    {21, LumicIspDgInit, "%s: Can't setup ISP digital gain driver module (%d)\n", 21, LumicIspDgRelease,
     "%s: Failed to disable ISP digital gain module(%d)\n"},
    {22, LumicIspCmpdInit, "%s: Can't setup ISP Compand driver module (%d)\n", 2, LumicIspCmpdRelease,
     "%s: Can't release ISP Compand driver module (%d)\n"},
    {23, LumicIspEeInit, "%s: Can't setup ISP Edge enhencement driver module (%d)\n", 24, LumicIspEeRelease,
     "%s: Can't release ISP Edge enhencement driver module (%d)\n"},
    {24, LumicIspCsmInit, "%s: Can't setup ISP Color space conversation driver module (%d)\n", 25, LumicIspCsmRelease,
     "%s: Can't release ISP Color space conversation driver module (%d)\n"},
    {25, LumicIspCcmInit, "%s: Can't setup ISP cross talk coefficient driver module (%d)\n", 26, LumicIspCcmRelease,
     "%s: Can't release ISP cross talk coefficient driver module (%d)\n"},
    {26, LumicMiRdmaInit, "%s: Can't setup ISP RDMA driver module (%d)\n", 27, LumicMiRdmaRelease,
     "%s: Can't release ISP RDMA driver (%d)\n"},
    {27, LumicIspWbInit, "%s: Can't setup wb driver module (%d)\n", 29, LumicIspWbRelease,
     "%s: Can't release wb driver module (%d)\n"},
};
constexpr uint8_t kLastReleasePlace = 29;

// Start steps in order, each with its place in the stop order, whether a later start
// failure stops it again, and the work modes it applies to (bit n: work mode n).
struct StartRow {
  UnitFn start;
  const char *startMessage;
  uint8_t stopPlace;
  UnitFn stop;
  const char *stopMessage;
  bool undoOnFailure;
  uint8_t workModes;
};
constexpr uint8_t kAllModes = 0xFF, kMemoryInputModes = (1u << 2) | (1u << 3);
constexpr StartRow kStart[] = {
    {LumicIspStart, "%s: Can't start ISP driver module (%d)\n", 2, LumicIspStop,
     "%s: Can't stop ISP driver module (%d)\n", true, kAllModes},
    // A failing memory-interface start disconnects the safety interrupt as well, or a later
    // start would find it still connected.
    {LumicFusaStart, "%s: Can't start ISP fusa mechanism (%d)\n", 3, LumicFusaStop,
     "%s: Can't stop Fusa mechanism (%d)\n", true, kAllModes},
    {LumicMiStart, "%s: Can't start MI driver module (%d)\n", 4, LumicMiStop,
     "%s: Can't stop MI driver module (%d)\n", true, kAllModes},
    {LumicMiCreateRdmaThread, "%s: Can't create rdma thread(%d)\n", 1, LumicMiDestroyRdmaThread,
     "%s: Can't destroy rdma thread(%d)\n", true, kMemoryInputModes},
};
constexpr uint8_t kLastStopPlace = 4;

// An injected failure of one chain step (test tool); step 0: none.
struct InjectedFailure {
  std::atomic<uint8_t> step{0};
  RESULT result = RET_SUCCESS;
};
InjectedFailure gInjected;

RESULT runStep(const ChainRow &r, LumicDrvHandle_t h) {
  uint8_t step = r.step;
  if (!r.init) return RET_SUCCESS;
  if (gInjected.step.compare_exchange_strong(step, 0)) return gInjected.result;
  return r.init(h);
}

bool applies(const StartRow &r, uint32_t workMode) { return workMode < 8 && (r.workModes >> workMode) & 1u; }

// The release chain over the units set up before `beforeStep` (all of them: 0xff); a failure
// is traced and the chain goes on.
void releaseUnits(LumicDrvHandle_t h, uint8_t beforeStep) {
  for (uint8_t place = 1; place <= kLastReleasePlace; place++)
    for (const ChainRow &r : kChain)
      if (r.releasePlace == place && r.step < beforeStep)
        if (const RESULT rc = r.release(h); rc != RET_SUCCESS) trace(0, LUMIC_DRV_ERROR, r.releaseMessage, __func__, rc);
}

RESULT CloseIsp(LumicDrvHandle_t h) { return BinderHalClose(h->hBinder); }

RESULT OpenIsp(LumicDrvHandle_t h, KvoMmbHandle_t *mmb, uint32_t tileProcess, uint32_t jointMode,
               const uint8_t pices[2]) {
  trace(0, LUMIC_DRV_INFO, "%s: isp %d!\n", __func__, h->ispIndex);
  BinderWorkModeConfig_t mcm = {};
  BinderTileConfig_t tile = {};
  if (const RESULT rc = lumic_drv::SetWorkMode(h, &mcm)) return rc;
  if (const RESULT rc = lumic_drv::SetTileConfiguration(h, mmb, tileProcess, jointMode, pices, &tile)) return rc;
  h->hBinder = BinderHalOpen(static_cast<uint8_t>(h->ispIndex), &tile, &mcm);
  if (!h->hBinder) {
    trace(0, LUMIC_DRV_ERROR, "%s: isp binder handle is NULL!\n", __func__);
    return RET_FAILURE;
  }
  h->hMmb = tile.mmbHandle;
  h->hHal = BinderHalGetHalHandler(h->hBinder);
  return RET_SUCCESS;
}

// Undoes a creation whose handle was already delivered: the units set up before the failing
// step, the binder reference and the binder; the caller's record loses the handle.
void undoInit(LumicDrvConfig_t *cfg, LumicDrvHandle_t h, uint8_t failedStep) {
  releaseUnits(h, failedStep);
  if (const RESULT rc = BinderHalDelRef(h->hBinder); rc != RET_SUCCESS)
    trace(0, LUMIC_DRV_ERROR, "%s: Can't dereference HAL (%d)\n", __func__, rc);
  if (const RESULT rc = CloseIsp(h); rc != RET_SUCCESS)
    trace(0, LUMIC_DRV_ERROR, "%s: Close isp device failed! (%d)\n", __func__, rc);
  memset(h, 0, sizeof *h);
  osFree(h);
  cfg->drvHandle = nullptr;
}

struct Entry {
  const char *name;
  explicit Entry(const char *n) : name(n) { trace(0, LUMIC_DRV_INFO, "%s: (enter)\n", name); }
  ~Entry() { trace(0, LUMIC_DRV_INFO, "%s: (exit)\n", name); }
};

bool stateIs(LumicDrvHandle_t h, LumicDrvState_t a, LumicDrvState_t b) {
  const LumicDrvState_t s = get(h->state);
  return s == a || s == b;
}

}  // namespace

namespace lumic_drv {

RESULT SetWorkMode(LumicDrvHandle_t h, BinderWorkModeConfig_t *mcm) {
  *mcm = {};
  if (h->workMode != 3) return RET_SUCCESS;
  mcm->virtualType = VIRTUAL_HAL_TYPE_MCM;
  if (h->mcmOption != 1 && h->mcmOption != 2) return RET_FAILURE;
  mcm->mcmOption = h->mcmOption - 1;
  if (h->mcmSelection > 1) return RET_FAILURE;
  mcm->mcmSelection = h->mcmSelection;
  if (h->priority < 1 || h->priority > 16) {
    trace(0, LUMIC_DRV_ERROR, "%s: unsupported switch priority\n", __func__);
    return RET_NOT_SUPPORT;
  }
  mcm->priority = h->priority;
  return RET_SUCCESS;
}

RESULT SetTileConfiguration(LumicDrvHandle_t h, KvoMmbHandle_t *mmb, uint32_t tileProcess, uint32_t jointMode,
                            const uint8_t pices[2], BinderTileConfig_t *tile) {
  *tile = {};
  if (tileProcess > BINDER_TYPE_TILE2) {
    trace(0, LUMIC_DRV_ERROR, "%s: unsupported tile process (%d)\n", __func__, tileProcess);
    return RET_UNSUPPORTED_ID;
  }
  tile->binderType = tileProcess;
  if (tileProcess != BINDER_TYPE_GENERAL) {
    if (jointMode < 1 || jointMode > 3) {
      trace(0, LUMIC_DRV_ERROR, "%s: unsupported tile joint mode (%d)\n", __func__, jointMode);
      return RET_UNSUPPORTED_ID;
    }
    tile->jointMode = jointMode;
    if (jointMode == 3) {
      tile->jointParam[0] = pices[0];
      tile->jointParam[1] = pices[1];
    }
  }
  tile->mmbHandle = mmb;
  if (h->workMode == 3) tile->cascade = h->cascade;
  return RET_SUCCESS;
}

void injectChainFailure(uint8_t step, RESULT result) {
  gInjected.result = result;
  gInjected.step.store(step);
}

}  // namespace lumic_drv

extern "C" {

RESULT lumic_ioctl(LumicDrvHandle_t h, uint32_t cmd, void *arg) {
  const RESULT rc = BinderHalIoctl(h->hBinder, static_cast<uint16_t>(cmd), arg);
  if (rc != RET_SUCCESS) trace(0, LUMIC_DRV_ERROR, "%s failed: %s, cmd: %d\n", __func__, strerror(rc), cmd & 0xffff);
  return rc;
}

RESULT LumicDriverInit(LumicDrvConfig_t *cfg) {
  Entry e(__func__);
  if (!cfg) return RET_NULL_POINTER;
  auto *h = static_cast<LumicDrvContext_t *>(osMalloc(sizeof(LumicDrvContext_t)));
  if (!h) {
    trace(0, LUMIC_DRV_ERROR, "%s: Can't allocate Lumic context\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(h, 0, sizeof *h);
  h->ispIndex = cfg->ispIndex & 0xff;
  h->ic_dev.devIndex = static_cast<uint8_t>(cfg->devIndex);
  h->inputType = cfg->inputType;
  h->outputType = cfg->outputType;
  h->workMode = cfg->workMode;
  h->portId = cfg->portId;
  h->mcmOption = cfg->mcmOption;
  h->mcmSelection = cfg->mcmSelection;
  h->word15 = cfg->word15;
  h->priority = cfg->priority;
  h->cascade = cfg->cascade;
  h->sensorMode = cfg->sensorMode;
  h->ic_dev.lowPower = 0;
  if (cfg->tileJointMode == 2) {  // joint mode 2 runs the tiles as virtual devices of one ISP
    h->mcmOption = 1;
    h->workMode = 3;
    h->priority = 1;
  }
  if (const RESULT rc = OpenIsp(h, cfg->hMmb, cfg->tileProcess, cfg->tileJointMode, &cfg->xPices); rc != RET_SUCCESS) {
    osFree(h);
    trace(0, LUMIC_DRV_ERROR, "%s: Can't open isp device (%d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = BinderHalAddRef(h->hBinder); rc != RET_SUCCESS) {
    if (const RESULT closed = CloseIsp(h); closed != RET_SUCCESS)
      trace(0, LUMIC_DRV_ERROR, "%s: Can't close isp device (%d)\n", __func__, closed);
    osFree(h);
    trace(0, LUMIC_DRV_ERROR, "%s: Can't reference HAL (%d)\n", __func__, rc);
    return rc;
  }
  cfg->drvHandle = h;
  h->instanceId = cfg->instanceId;
  h->regBaseOffset = cfg->regBaseOffset;
  h->word2 = cfg->word2;
  h->ic_dev.hVirtualHal = BinderHalGetVirtualHandler(h->hBinder);
  if (const RESULT rc = BinderHalSetIcdev(h->hBinder, &h->ic_dev); rc != RET_SUCCESS) {
    trace(0, LUMIC_DRV_ERROR, "%s: Can't setup ISP driver (%d)\n", __func__, rc);
    undoInit(cfg, h, 0);
    return rc;
  }
  for (const ChainRow &r : kChain) {
    if (const RESULT rc = runStep(r, h); rc != RET_SUCCESS) {
      trace(0, LUMIC_DRV_ERROR, r.initMessage, __func__, rc);
      undoInit(cfg, h, r.step);
      return rc;
    }
  }
  put(h->state, LUMIC_DRV_STATE_INIT);
  return RET_SUCCESS;
}

RESULT LumicDriverRelease(LumicDrvHandle_t *pHandle) {
  Entry e(__func__);
  LumicDrvHandle_t h = pHandle ? *pHandle : nullptr;
  if (!h) return RET_WRONG_HANDLE;
  if (!stateIs(h, LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED)) return RET_WRONG_STATE;
  releaseUnits(h, 0xff);
  if (const RESULT rc = BinderHalDelRef(h->hBinder); rc != RET_SUCCESS)
    trace(0, LUMIC_DRV_ERROR, "%s: Can't dereference HAL (%d)\n", __func__, rc);
  const RESULT closed = CloseIsp(h);
  if (closed != RET_SUCCESS) trace(0, LUMIC_DRV_ERROR, "%s: Close isp device failed! (%d)\n", __func__, closed);
  h->hBinder = nullptr;
  h->hMmb = nullptr;
  put(h->state, LUMIC_DRV_STATE_INVALID);
  memset(h, 0, sizeof *h);
  osFree(h);
  *pHandle = nullptr;
  return closed;
}

RESULT LumicDriverStart(LumicDrvHandle_t h) {
  Entry e(__func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!stateIs(h, LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED)) return RET_WRONG_STATE;
  constexpr size_t kRows = sizeof kStart / sizeof kStart[0];
  for (size_t i = 0; i < kRows; i++) {
    if (!applies(kStart[i], h->workMode)) continue;
    if (const RESULT rc = kStart[i].start(h); rc != RET_SUCCESS) {
      trace(0, LUMIC_DRV_ERROR, kStart[i].startMessage, __func__, rc);
      for (size_t j = i; j-- > 0;)
        if (kStart[j].undoOnFailure && applies(kStart[j], h->workMode)) kStart[j].stop(h);
      return rc;
    }
  }
  put(h->pDmaCmd, static_cast<LumicDrvCmdCompletion_t *>(nullptr));
  put(h->state, LUMIC_DRV_STATE_RUNNING);
  return RET_SUCCESS;
}

RESULT LumicDriverStop(LumicDrvHandle_t h) {
  Entry e(__func__);
  if (!h) return RET_WRONG_HANDLE;
  if (get(h->state) != LUMIC_DRV_STATE_RUNNING) return RET_WRONG_STATE;
  for (uint8_t place = 1; place <= kLastStopPlace; place++)
    for (const StartRow &r : kStart)
      if (r.stopPlace == place && applies(r, h->workMode))
        if (const RESULT rc = r.stop(h); rc != RET_SUCCESS) {
          trace(0, LUMIC_DRV_ERROR, r.stopMessage, __func__, rc);
          return rc;
        }
  put(h->state, LUMIC_DRV_STATE_STOPPED);
  return RET_SUCCESS;
}

RESULT LumicDriverCaptureFrames(LumicDrvHandle_t h, uint32_t frames, LumicDrvCmdCompletion_t *pCmd) {
  Entry e(__func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pCmd) return RET_INVALID_PARM;
  if (get(h->state) != LUMIC_DRV_STATE_RUNNING) return RET_WRONG_STATE;
  put(h->pCaptureCmd, pCmd);
  const RESULT rc = LumicIspStartCapturing(h, frames);
  return rc == RET_SUCCESS ? RET_PENDING : rc;
}

RESULT LumicDriverStopInput(LumicDrvHandle_t h, LumicDrvCmdCompletion_t *pCmd) {
  Entry e(__func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pCmd) return RET_INVALID_PARM;
  if (get(h->state) != LUMIC_DRV_STATE_RUNNING) return RET_WRONG_STATE;
  put(h->pStopInputCmd, pCmd);
  const RESULT rc = LumicIspDisable(h);
  return rc == RET_SUCCESS ? RET_PENDING : rc;
}

RESULT LumicDriverReleaseCmd(LumicDrvHandle_t h) {
  Entry e(__func__);
  if (!h) return RET_WRONG_HANDLE;
  if (get(h->state) != LUMIC_DRV_STATE_RUNNING) return RET_WRONG_STATE;
  // Taken from its slot before the call, so the ISP-off interrupt cannot fire it a second time.
  LumicDrvCmdCompletion_t *rec = std::atomic_ref<LumicDrvCmdCompletion_t *>(h->pStopInputCmd).exchange(nullptr);
  if (rec && rec->func) rec->func(LUMIC_DRV_EVENT_INPUT_STOPPED, 0, rec->param, rec->pUserContext);
  if (const RESULT rc = isp_block::send(h, ISP_DRV_CMD_DISABLE_ISP_OFF, nullptr, true); rc != RET_SUCCESS) {
    trace(0, LUMIC_DRV_ERROR, "%s: Can't config isp off for driver\n", __func__);
    return rc;
  }
  return RET_PENDING;
}

RESULT LumicDriverDmaCb(LumicDrvHandle_t h, uint32_t event) {
  if (!h) return RET_WRONG_HANDLE;
  if (get(h->state) != LUMIC_DRV_STATE_RUNNING) return RET_WRONG_STATE;
  LumicDrvCmdCompletion_t *rec = std::atomic_ref<LumicDrvCmdCompletion_t *>(h->pDmaCmd).exchange(nullptr);
  if (rec && rec->func)
    rec->func(event, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rec)), rec->pUserContext);
  return RET_SUCCESS;
}

RESULT LumicDriverSetIfSelect(LumicDrvHandle_t h, uint32_t ifSelect) {
  Entry e(__func__);
  if (!h) return RET_WRONG_HANDLE;
  if (get(h->state) == LUMIC_DRV_STATE_INVALID) return RET_WRONG_STATE;
  uint32_t value = 2;
  if (ifSelect >= 1 && ifSelect <= 4) {
    value = ifSelect - 1;
  } else {
    trace(0, LUMIC_DRV_WARN, "%s: Invalid Interface selected (%d)\n", __func__, ifSelect);
  }
  h->ic_dev.mux.ifSelectValue = value;
  if (const RESULT rc = isp_block::send(h, ISP_DRV_CMD_S_MUX, &h->ic_dev.mux, true); rc != RET_SUCCESS) {
    trace(0, LUMIC_DRV_ERROR, "%s: Can't config isp mux for driver\n", __func__);
    return rc;
  }
  h->ifSelect = ifSelect;
  return RET_SUCCESS;
}

RESULT LumicGetHalCtx(LumicDrvHandle_t h, HalIspContext_t **pHal) {
  if (!h || !pHal) {
    trace(0, LUMIC_DRV_ERROR, "%s: NULL Input pointer\n", __func__);
    return RET_WRONG_HANDLE;
  }
  *pHal = h->hHal;
  return RET_SUCCESS;
}

RESULT LumicSetSensorMode(LumicDrvHandle_t h, uint32_t mode) {
  if (!h) return RET_WRONG_HANDLE;
  put(h->sensorMode, mode);
  return RET_SUCCESS;
}

RESULT LumicDriverGetImageResolution(LumicDrvHandle_t h, uint32_t *pWidth, uint32_t *pHeight) {
  if (!h || !h->ispCtx || !pWidth || !pHeight) return RET_WRONG_HANDLE;
  *pWidth = h->ispCtx->outWindow.width;
  *pHeight = h->ispCtx->outWindow.height;
  return RET_SUCCESS;
}

RESULT LumicSafetyReset(LumicDrvHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  const RESULT rc = LumicIspSafetyReset(h);
  if (rc != RET_SUCCESS) trace(0, LUMIC_DRV_ERROR, "%s: Can't MI Safety Reset (%d)\n", __func__, rc);
  return rc;
}

RESULT LumicCfgStatusEnable(LumicDrvHandle_t h, uint32_t enable) {
  if (!h) return RET_WRONG_HANDLE;
  const RESULT rc = BinderHalCfgStatusEnable(h->hBinder, enable & 0xff);
  if (rc != RET_SUCCESS) trace(0, LUMIC_DRV_ERROR, "%s: update cfg status failed. (%d)\n", __func__, rc);
  return rc;
}

RESULT LumicUpdateCfgStatus(LumicDrvHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  const RESULT rc = BinderHalUpdateCfgStatus(h->hBinder);
  if (rc != RET_SUCCESS) trace(0, LUMIC_DRV_ERROR, "%s: update cfg status failed. (%d)\n", __func__, rc);
  return rc;
}

RESULT LumicFastStart(LumicDrvHandle_t) {
  trace(0, LUMIC_DRV_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT LumicSystemInit(LumicDrvHandle_t) {
  trace(0, LUMIC_DRV_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT LumicDriverSet_MiIrqInfo(LumicDrvHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  h->ic_dev.miIrqInfoSet[0] = 1;
  h->ic_dev.miIrqInfoSet[1] = 1;
  return RET_SUCCESS;
}

RESULT LumicDriverdel_MiIrqInfo(LumicDrvHandle_t h) { return h ? RET_SUCCESS : RET_WRONG_HANDLE; }

}  // extern "C"
