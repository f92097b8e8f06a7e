// The engine context and the steps the engine's sources share. Words that more than one
// thread touches (the state, the per-frame values) are single atomic words.
#pragma once

#include <atomic>

#include "cam_engine_api.h"
#include "cam_engine_chain_state.h"
#include "cam_engine_metadata.h"
#include "lumic_drv_api.h"
#include "lumic_mi_api.h"
#include "cam_engine_module_api.h"
#include "oslayer.h"
#include "trace.h"

typedef LumicDrvCmdCompletion_t CamEngineDrvCmdCb_t;

// The buffer settings of one output path; the buffer glue reads them on handler threads.
struct CamEngineBufPath_t {
  std::atomic<uint32_t> active;
  std::atomic<uint32_t> path;
  std::atomic<BufMgmtCtx_t *> hBufMgmt;
};

// The memory-input path's buffer settings.
struct CamEngineDmaBufPath_t {
  std::atomic<uint32_t> active;
  uint32_t reserved;
  std::atomic<BufMgmtCtx_t *> hBufMgmt;
};

// The tuning modules' handles, one per bring-up row (cam_engine_modules.cpp).
struct CamEngineModules_t {
  void *hADpcc, *hAEe, *hA2Dnr, *hAWdr52, *hACproc, *hALsc, *hAGc, *hAGe, *hADemosaic2, *hABls, *hAGtm, *hACcm,
      *hARgbir;
};

struct CamEngineContext_s {
  std::atomic<uint32_t> state;  // CamEngineState_t; written by the engine thread after creation
  uint8_t inputBitWidth;
  uint8_t blsBitWidth;
  uint32_t sensorType;
  CamEngineCompletionCb_t completionCb;
  void *pUserContext;
  uint32_t cmdQueueDepth;
  osQueue cmdQueue;  // cmdQueueDepth + 1 items: the last slot is the engine's own notice
  osQueue tickets;   // cmdQueueDepth tokens: a sender holds one per queued item
  std::atomic<uint32_t> ownNotices;  // own notices queued without a token
  // While the engine thread releases the stopped input: kReleaseWindow and the number of
  // input-stopped notices that arrived meanwhile, from whichever thread.
  std::atomic<uint32_t> releasingInput;
  uint32_t heldNotices;  // such notices beyond the first, run by the engine thread before its next read
  osThread thread;
  CamEngineDrvCmdCb_t captureCmdCb;
  CamEngineDrvCmdCb_t stopInputCmdCb;
  std::atomic<void *> hSensor;
  LumicDrvHandle_t hLumic;
  CamEngineBufPath_t bufMgmtCfg[5];
  std::atomic<uint32_t> pathEnable[7];
  CamEngineDmaBufPath_t dmaBufMgmtCfg;
  KvoMmbHandle_t *mmbHandle;
  CamEngineWindow_t acqWindow, outFormWindow, isWindow;
  CamEngineWindow_t cropWindow[3];
  uint32_t inMode;
  std::atomic<uint32_t> pathWidth[7], pathHeight[7], pathDataMode[7];
  std::atomic<BufMgmtBuffer_t *> pDmaBuffer;
  std::atomic<void *> hCamCalibDb;
  CamEngineModules_t modules;
  CamEngineChainState_t chain;
  uint32_t yuvRangeCfg;  // the first word of the YUV range configuration: 2 full range
  uint32_t instanceId;
  uint8_t staEnable, stitchStaEnable;
  std::atomic<void *> hAeCtrlHandle, hAwbCtrlHandle;
  std::atomic<uint32_t> wbEnable;  // written by the white-balance calls
  uint32_t inputType, outputType, workMode, portId, mcmOption, mcmSelection, mcmRegCfgMode, seqPriority, cascade;
  uint8_t ispHwId;
  uint32_t tileJointMode, tileProcess;
  uint8_t xPieces, yPieces;
  const CamEngineVideoInOps_t *videoInOps;  // the table bound at creation; empty slots: steps left out
  void *hVideoIn;
  std::atomic<uint32_t> curFrameNum[5];
  uint32_t autoWorkMode;
  std::atomic<float> totalGain, luxIndex, edrVaule;
  // ---- module calls: the copies some groups keep ----
  CamEngineDgConfig_t dgConfig;  // the last digital gain applied
  float wbGains[4];              // the last white-balance gains accepted
  float wbCurGains[4];           // the last gains written to the ISP's block
  uint16_t wbCurGainsFix[4];     // and their fixed-point form
  CamEngineCmpdExpandConfig_t cmpdExpandConfig;  // the last expand curve accepted
  CamEngineYuvRangeConfig_t yuvRange;  // the last YUV range set (its chromaOut also in yuvRangeCfg)
  // The safety-event callback as registered, with its context: the driver calls the engine's
  // own forwarder, of the driver's callback type, which hands the event on.
  std::atomic<CamEngineEventCb_t> fusaCb;
  std::atomic<void *> fusaCbContext;
};

namespace cam_engine {

inline CamEngineState_t stateOf(const CamEngineContext_t *c) {
  return static_cast<CamEngineState_t>(c->state.load(std::memory_order_acquire));
}
inline void setState(CamEngineContext_t *c, CamEngineState_t s) { c->state.store(s, std::memory_order_release); }
inline bool multiCameraPort(const CamEngineContext_t *c) { return c->inputType == 1 && c->workMode == 3; }

// The video-input unit's table, bound unless a caller binds another (cam_engine_video_in.cpp).
extern const CamEngineVideoInOps_t kVideoInUnit;

// Enter and exit traces of one call; the AE and AWB calls write "NAME: (enter)".
class Scope {
 public:
  Scope(Tracer *t, const char *fn, bool colon = false) : t_(t), fn_(fn), colon_(colon) {
    trace(0, t_, colon_ ? "%s: (enter)\n" : "%s (enter)\n", fn_);
  }
  ~Scope() { trace(0, t_, colon_ ? "%s: (exit)\n" : "%s (exit)\n", fn_); }
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;

 private:
  Tracer *t_;
  const char *fn_;
  bool colon_;
};

inline uint32_t load(const std::atomic<uint32_t> &w) { return w.load(std::memory_order_relaxed); }

// Writes the acquisition, output-formatter and image-stabilisation windows to the driver,
// stopping at the first failure.
RESULT setupAcqResolution(CamEngineContext_t *c, const CamEngineWindow_t &acq, const CamEngineWindow_t &out,
                          const CamEngineWindow_t &is);

// The mark of the engine thread's input release in releasingInput.
constexpr uint32_t kReleaseWindow = 0x80000000u;

// The engine thread's body.
void threadHandler(void *arg);
// Writes one item, holding a token (blocks while cmdQueueDepth items are queued) unless it
// is the engine's own notice, which takes the reserved slot and never waits.
OSLAYER_STATUS queueWrite(CamEngineContext_t *c, const CamEngineCmd_t &item, bool ownNotice);
// Frees the data of a start-streaming item, whoever ends up with it.
void freeCommandData(const CamEngineCmd_t &item);

}  // namespace cam_engine

extern "C" {
// ISP driver bring-up and the measurement units (results as the driver's).
RESULT CamEngineInitLumicDrv(CamEngineHandle_t h);
RESULT CamEngineReleaseLumicDrv(CamEngineHandle_t h);
RESULT CamEngineStartLumicDrv(CamEngineHandle_t h);
RESULT CamEngineStopLumicDrv(CamEngineHandle_t h);
RESULT CamEngineCfgLumicWorkMode(CamEngineHandle_t h, LumicDrvConfig_t *pDrv);
RESULT CamEngineConvertLumicPriority(uint32_t value, uint32_t *pOut);
RESULT CamEngineConvertLumicPortId(uint32_t value, uint32_t *pOut);
RESULT CamEngineReleaseHistogramDrv(CamEngineHandle_t h);
RESULT CamEngineReleaseHist64Drv(CamEngineHandle_t h);
RESULT CamEngineReleaseExpV2Drv(CamEngineHandle_t h);
RESULT CamEngineReStartEventCbForHist(CamEngineHandle_t h);
RESULT CamEngineReStartEventCbForExpV2(CamEngineHandle_t h);
RESULT CamEngineReStartEventCbLumicDrv(CamEngineHandle_t h);
// The measurement release of a stop or a failed start.
RESULT CamEngineReleaseDrv(CamEngineHandle_t h);
RESULT CamEngineReleasePixelIf(CamEngineHandle_t h);
RESULT CamEngineReleaseLumic(CamEngineHandle_t h);
RESULT CamEngineInitLumic(CamEngineHandle_t h, const CamEngineStartConfig_t *pConfig);
RESULT CamEngineStartPixelIf(CamEngineHandle_t h, const CamEngineStartConfig_t *pConfig);
// The measurement set-up (results as the driver's).
RESULT CamEngineSetupHistogramDrv(CamEngineHandle_t h, uint32_t enable, uint32_t mode);
RESULT CamEngineSetupHist64Drv(CamEngineHandle_t h, uint32_t enable);
RESULT CamEngineSetupExpV2Drv(CamEngineHandle_t h, uint32_t enable, CamEngineWindow_t window, uint32_t inputSel);
RESULT CamEngineSetupLscDrv(CamEngineHandle_t h, uint32_t enable);
// The buffer glue's registrations with the producers.
RESULT CamEngineMiRegCb(CamEngineHandle_t h);
RESULT CamEngineMiUnRegCb(CamEngineHandle_t h);
// The four module calls the start and the metadata fill use.
RESULT CamEngineCcmSetConfig(CamEngineHandle_t h, const CamEngineCcmConfig_t *pConfig);
RESULT CamEngineCcmGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineCcmConfig_t *pConfig);
RESULT CamEngineDgGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, CamDeviceDgManualConfig_t *pConfig);
RESULT CamEngineWbGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, float gains[4]);
// The metadata of a full buffer.
void CamEngineGetSensorInfo(CamEngineHandle_t h, PicBufMetaData_t *pMeta);
// The tuning modules.
RESULT CamEngineModulesInit(CamEngineHandle_t h);
RESULT CamEngineModulesRelease(CamEngineHandle_t h);
}
