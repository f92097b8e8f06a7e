// The engine context and the steps the engine's sources share. Words that more than one
// thread touches (the state, the per-frame values) are single atomic words.
#pragma once

#include <atomic>

#include "cam_engine_api.h"
#include "lumic_drv_api.h"
#include "oslayer.h"
#include "trace.h"

typedef LumicDrvCmdCompletion_t CamEngineDrvCmdCb_t;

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
  std::atomic<uint32_t> releasingInput;  // 1 while the engine thread releases the stopped input
  osThread thread;
  CamEngineDrvCmdCb_t captureCmdCb;
  CamEngineDrvCmdCb_t stopInputCmdCb;
  void *hSensor;
  LumicDrvHandle_t hLumic;
  std::atomic<uint32_t> pathEnable[7];
  KvoMmbHandle_t *mmbHandle;
  CamEngineWindow_t acqWindow, outFormWindow, isWindow;
  CamEngineWindow_t cropWindow[3];
  uint32_t inMode;
  void *hCamCalibDb;
  uint32_t instanceId;
  uint8_t staEnable, stitchStaEnable;
  uint32_t inputType, outputType, workMode, portId, mcmOption, mcmSelection, mcmRegCfgMode, seqPriority, cascade;
  uint8_t ispHwId;
  uint32_t tileJointMode, tileProcess;
  uint8_t xPieces, yPieces;
  const CamEngineVideoInOps_t *videoInOps;  // the table bound at creation; null: no unit
  void *hVideoIn;
  uint32_t aeMetadataMode, awbMetadataMode;  // 2: neither in metadata control
  std::atomic<uint32_t> curFrameNum[5];
  uint32_t autoWorkMode;
  std::atomic<float> totalGain, luxIndex, edrVaule;
};

namespace cam_engine {

inline CamEngineState_t stateOf(const CamEngineContext_t *c) {
  return static_cast<CamEngineState_t>(c->state.load(std::memory_order_acquire));
}
inline void setState(CamEngineContext_t *c, CamEngineState_t s) { c->state.store(s, std::memory_order_release); }
inline bool multiCameraPort(const CamEngineContext_t *c) { return c->inputType == 1 && c->workMode == 3; }

// Enter and exit traces of one call.
class Scope {
 public:
  Scope(Tracer *t, const char *fn) : t_(t), fn_(fn) { trace(0, t_, "%s (enter)\n", fn_); }
  ~Scope() { trace(0, t_, "%s (exit)\n", fn_); }
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;

 private:
  Tracer *t_;
  const char *fn_;
};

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
// The tuning modules.
RESULT CamEngineModulesInit(CamEngineHandle_t h);
RESULT CamEngineModulesRelease(CamEngineHandle_t h);
}
