// The command queue, the engine thread and its state machine. Everything that changes the
// engine's state runs in the engine thread, one command after another, as the table says.
#include "cam_engine_ctx.h"

CREATE_TRACER(CAM_ENGINE_INFO, "CAM_ENGINE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_DEBUG, "CAM_ENGINE_DEBUG: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_ENGINE_WARN, "CAM_ENGINE_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_ENGINE_ERROR, "CAM_ENGINE_ERROR: ", TRACE_LEVEL_ERROR, 1);

using cam_engine::multiCameraPort;
using cam_engine::Scope;
using cam_engine::setState;
using cam_engine::stateOf;

namespace {

using Handler = RESULT (*)(CamEngineContext_t *, CamEngineCmd_t &);

constexpr uint32_t kAnyCommand = 0;
constexpr uint32_t kAnyState = 0xff;
constexpr uint32_t kSameState = 0xfe;
constexpr uint32_t kNoCompletion = 0xffffffffu;  // the command never completes (shutdown)
constexpr uint32_t kOwnId = 0;                   // completes with the item's own id

// One cell of the state machine. `next` is taken when the handler succeeds (0 or pending),
// `nextOnFailure` otherwise.
struct Row {
  uint32_t state;
  uint32_t command;
  Handler handler;
  uint32_t next;
  uint32_t nextOnFailure;
  uint32_t reportAs;
  bool exits;
};

RESULT none(CamEngineContext_t *, CamEngineCmd_t &) { return RET_SUCCESS; }

RESULT invalidIgnored(CamEngineContext_t *, CamEngineCmd_t &item) {
  trace(0, CAM_ENGINE_ERROR, "%s (invalid command %d)\n", __func__, item.cmdId);
  return RET_SUCCESS;
}

RESULT invalidRefused(CamEngineContext_t *, CamEngineCmd_t &item) {
  trace(0, CAM_ENGINE_ERROR, "%s (invalid command %d)\n", __func__, item.cmdId);
  return RET_WRONG_STATE;
}

RESULT illegalState(CamEngineContext_t *c, CamEngineCmd_t &) {
  trace(0, CAM_ENGINE_ERROR, "%s (illegal state %d)\n", __func__, stateOf(c));
  return RET_WRONG_STATE;
}

RESULT CamEngineHandlerForStopAndShutdownState(CamEngineContext_t *c, CamEngineCmd_t &item) {
  RESULT first = RET_SUCCESS;
  if (const RESULT rc = CamEngineReleaseDrv(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s (releasing of lumic failed %d)\n", __func__, rc);
    first = rc;
  }
  if (const RESULT rc = CamEngineReleasePixelIf(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s (shutdown of MIPI failed %d)\n", __func__, rc);
    if (first == RET_SUCCESS) first = rc;
  }
  if (const RESULT rc = CamEngineReleaseLumic(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s (shutdown of lumic failed %d)\n", __func__, rc);
    if (first == RET_SUCCESS) first = rc;
  }
  c->hSensor = nullptr;
  c->hCamCalibDb = nullptr;
  c->acqWindow = c->outFormWindow = c->isWindow = CamEngineWindow_t{};
  // A shutdown never completes; its failures are traced above.
  return item.cmdId == CAM_ENGINE_CMD_SHUTDOWN ? RET_PENDING : first;
}

RESULT stopVideoIn(CamEngineContext_t *c) {
  if (!multiCameraPort(c) || !c->videoInOps || !c->videoInOps->stop || !c->hVideoIn) return RET_SUCCESS;
  return c->videoInOps->stop(c->hVideoIn);
}

RESULT startVideoIn(CamEngineContext_t *c) {
  if (!multiCameraPort(c) || !c->videoInOps || !c->videoInOps->start || !c->hVideoIn) return RET_SUCCESS;
  return c->videoInOps->start(c->hVideoIn);
}

void fillDrvCmd(CamEngineContext_t *c, CamEngineDrvCmdCb_t &r) {
  r.func = CamEngineLumicDrvCommandCb;
  r.pUserContext = c;
  r.param = 0;
}

RESULT CamEngineHandlerForStartStreamingstate(CamEngineContext_t *c, CamEngineCmd_t &item) {
  uint32_t frames = 0;
  if (item.pData) frames = *static_cast<const uint32_t *>(item.pData);
  cam_engine::freeCommandData(item);
  item.pData = nullptr;
  if (const RESULT rc = CamEngineReStartEventCbLumicDrv(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s: (can't enable interrupts for ISP drv modules %d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = CamEngineStartLumicDrv(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s: (can't start the Lumic driver %d)\n", __func__, rc);
    return rc;
  }
  if (const RESULT rc = startVideoIn(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s: (can't start the video in %d)\n", __func__, rc);
    if (CamEngineStopLumicDrv(c) != RET_SUCCESS) trace(0, CAM_ENGINE_ERROR, "%s: CamEngineStopLumicDrv failed\n", __func__);
    return rc;
  }
  fillDrvCmd(c, c->captureCmdCb);
  const RESULT rc = LumicDriverCaptureFrames(c->hLumic, frames, &c->captureCmdCb);
  if (rc == RET_PENDING) return RET_SUCCESS;
  trace(0, CAM_ENGINE_ERROR, "%s: (can't start capturing %d)\n", __func__, rc);
  if (LumicDriverStopInput(c->hLumic, &c->captureCmdCb) != RET_PENDING)
    trace(0, CAM_ENGINE_ERROR, "%s: LumicDriverStopInput failed\n", __func__);
  if (CamEngineStopLumicDrv(c) != RET_SUCCESS) trace(0, CAM_ENGINE_ERROR, "%s: CamEngineStopLumicDrv failed\n", __func__);
  if (stopVideoIn(c) != RET_SUCCESS) trace(0, CAM_ENGINE_ERROR, "%s: videoInStop failed\n", __func__);
  // The capture's answer is the failure; a driver that never said why is a plain failure.
  return rc == RET_SUCCESS ? RET_FAILURE : rc;
}

RESULT CamEngineHandlerForStopStremingState(CamEngineContext_t *c, CamEngineCmd_t &) {
  fillDrvCmd(c, c->stopInputCmdCb);
  const RESULT rc = LumicDriverStopInput(c->hLumic, &c->stopInputCmdCb);
  if (rc != RET_PENDING) {
    trace(0, CAM_ENGINE_ERROR, "%s: (can't stop the input %d)\n", __func__, rc);
    return rc == RET_SUCCESS ? RET_FAILURE : rc;
  }
  // The release fires the record at once, in this thread. Input-stopped notices arriving
  // meanwhile are only counted (which of them is this thread's own cannot be told apart);
  // the first then takes the slot kept for it and any further one is run by this thread
  // before it reads on, so this thread never waits on its own queue and none is lost.
  c->releasingInput.store(cam_engine::kReleaseWindow);
  const RESULT released = LumicDriverReleaseCmd(c->hLumic);
  uint32_t notices = c->releasingInput.exchange(0) & ~cam_engine::kReleaseWindow;
  if (released != RET_PENDING) trace(0, CAM_ENGINE_ERROR, "%s: (can't release isp driver %d)\n", __func__, released);
  if (notices > 0) {
    const CamEngineCmd_t item{CAM_ENGINE_CMD_HW_STREAMING_FINISHED, nullptr};
    if (cam_engine::queueWrite(c, item, true) == OSLAYER_OK) notices--;
    c->heldNotices += notices;
  }
  return RET_PENDING;
}

RESULT CamEngineHandlerForHwStreamingFinished(CamEngineContext_t *c, CamEngineCmd_t &item) {
  RESULT first = RET_SUCCESS;
  if (const RESULT rc = CamEngineStopLumicDrv(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s: (can't stop the Lumic driver %d)\n", __func__, rc);
    first = rc;
  }
  if (const RESULT rc = stopVideoIn(c); rc != RET_SUCCESS) {
    trace(0, CAM_ENGINE_ERROR, "%s: (can't stop the vidoe in %d)\n", __func__, rc);
    if (first == RET_SUCCESS) first = rc;
  }
  item.cmdId = CAM_ENGINE_CMD_STOP_STREAMING;
  return first;
}

RESULT deregisterIspEvents(CamEngineContext_t *c, CamEngineCmd_t &item) {
  if (item.cmdId == CAM_ENGINE_CMD_AAA_LOCKED) item.cmdId = CAM_ENGINE_CMD_ACQUIRE_LOCK;
  const RESULT rc = LumicIspDeRegisterEventCb(c->hLumic);
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_ERROR, "%s: LumicIspDeRegisterEventCb failed (%d)\n", __func__, rc);
  return rc;
}

// The memory-input buffer in flight goes back to its path's empty queue. A failing return
// completes the command with the failure; the thread goes on.
RESULT dmaFinished(CamEngineContext_t *c, CamEngineCmd_t &) {
  if (c->dmaBufMgmtCfg.active.load() != 1) return RET_SUCCESS;
  BufMgmtBuffer_t *b = c->pDmaBuffer.exchange(nullptr);
  if (!b) return RET_SUCCESS;
  BufMgmtCtx_t *m = c->dmaBufMgmtCfg.hBufMgmt.load(std::memory_order_acquire);
  const RESULT rc = m ? BufMgmtReturnEmptyBuffer(m, b) : RET_NULL_POINTER;
  if (rc != RET_SUCCESS) trace(0, CAM_ENGINE_ERROR, "%s: BufMgmtReturnEmptyBuffer failed (%d)\n", __func__, rc);
  return rc;
}

RESULT dmaTransfer(CamEngineContext_t *, CamEngineCmd_t &) {
  trace(0, CAM_ENGINE_DEBUG, "%s (CAM_ENGINE_CMD_HW_DMA_TRANSFER)\n", __func__);
  return RET_SUCCESS;
}

RESULT dropFrame(CamEngineContext_t *, CamEngineCmd_t &) {
  trace(0, CAM_ENGINE_DEBUG, "%s The current frame dirty, need to drop(CAM_ENGINE_CMD_DROP_FRAME)\n", __func__);
  return RET_SUCCESS;
}

constexpr uint32_t I = CAM_ENGINE_STATE_INITIALIZED;
constexpr uint32_t R = CAM_ENGINE_STATE_RUNNING;
constexpr uint32_t S = CAM_ENGINE_STATE_STREAMING;
constexpr uint32_t Z = CAM_ENGINE_STATE_INVALID;

// The state machine, first match wins. A failing lock release or buffer return completes
// its command with the failure and the thread goes on, so stop and shutdown still work.
// A shutdown during creation (state 0) ends the thread of an engine that never came up.
constexpr Row kStateTable[] = {
    {I, CAM_ENGINE_CMD_START, none, R, R, kOwnId, false},
    {I, CAM_ENGINE_CMD_SHUTDOWN, none, Z, Z, kNoCompletion, true},
    {I, kAnyCommand, invalidIgnored, kSameState, kSameState, kOwnId, false},
    {R, CAM_ENGINE_CMD_STOP, CamEngineHandlerForStopAndShutdownState, I, I, kOwnId, false},
    {R, CAM_ENGINE_CMD_SHUTDOWN, CamEngineHandlerForStopAndShutdownState, Z, Z, kNoCompletion, true},
    {R, CAM_ENGINE_CMD_START_STREAMING, CamEngineHandlerForStartStreamingstate, S, R, kOwnId, false},
    {R, CAM_ENGINE_CMD_HW_STREAMING_FINISHED, CamEngineHandlerForHwStreamingFinished, R, R, kOwnId, false},
    {R, CAM_ENGINE_CMD_HW_DMA_FINISHED, none, R, R, kOwnId, false},
    {R, kAnyCommand, invalidRefused, kSameState, kSameState, kOwnId, false},
    {S, CAM_ENGINE_CMD_STOP_STREAMING, CamEngineHandlerForStopStremingState, R, R, kOwnId, false},
    {S, CAM_ENGINE_CMD_ACQUIRE_LOCK, none, S, S, kOwnId, false},
    {S, CAM_ENGINE_CMD_RELEASE_LOCK, deregisterIspEvents, S, S, kOwnId, false},
    {S, CAM_ENGINE_CMD_AAA_LOCKED, deregisterIspEvents, S, S, kOwnId, false},
    {S, CAM_ENGINE_CMD_HW_STREAMING_FINISHED, CamEngineHandlerForHwStreamingFinished, R, R, kOwnId, false},
    {S, CAM_ENGINE_CMD_HW_DMA_FINISHED, dmaFinished, S, S, kOwnId, false},
    {S, CAM_ENGINE_CMD_HW_DMA_TRANSFER, dmaTransfer, S, S, kOwnId, false},
    {S, CAM_ENGINE_CMD_DROP_FRAME, dropFrame, S, S, kOwnId, false},
    {S, kAnyCommand, invalidRefused, kSameState, kSameState, kOwnId, false},
    {Z, CAM_ENGINE_CMD_SHUTDOWN, none, Z, Z, kNoCompletion, true},
    {kAnyState, kAnyCommand, illegalState, kSameState, kSameState, kOwnId, false},
};

const Row &rowFor(uint32_t state, uint32_t command) {
  for (const Row &r : kStateTable)
    if ((r.state == kAnyState || r.state == state) && (r.command == kAnyCommand || r.command == command)) return r;
  return kStateTable[sizeof kStateTable / sizeof kStateTable[0] - 1];
}

const char *stateTraceName(uint32_t state) {
  switch (state) {
    case I: return "init";
    case R: return "run";
    case S: return "streaming";
    default: return nullptr;
  }
}

// A token stands for one queued item of a sender other than the engine's own notice.
constexpr uint8_t kToken = 1;

}  // namespace

namespace cam_engine {

OSLAYER_STATUS queueWrite(CamEngineContext_t *c, const CamEngineCmd_t &item, bool ownNotice) {
  if (ownNotice) {
    c->ownNotices.fetch_add(1);
    const OSLAYER_STATUS st = osQueueTryWrite(&c->cmdQueue, &item);
    if (st != OSLAYER_OK) c->ownNotices.fetch_sub(1);
    return st;
  }
  if (const OSLAYER_STATUS st = osQueueWrite(&c->tickets, &kToken); st != OSLAYER_OK) return st;
  const OSLAYER_STATUS st = osQueueWrite(&c->cmdQueue, &item);
  if (st != OSLAYER_OK) {
    uint8_t token;
    osQueueTryRead(&c->tickets, &token);
  }
  return st;
}

void freeCommandData(const CamEngineCmd_t &item) {
  if (item.cmdId == CAM_ENGINE_CMD_START_STREAMING && item.pData && osFree(item.pData) != OSLAYER_OK)
    trace(0, CAM_ENGINE_ERROR, "%s: osFree failed \n", __func__);
}

// Hands back the token of an item just read. The engine's own notice holds none; which of
// two equal notices is the own one does not matter, only the count does.
void takeToken(CamEngineContext_t *c, const CamEngineCmd_t &item) {
  if (item.cmdId == CAM_ENGINE_CMD_HW_STREAMING_FINISHED) {
    uint32_t own = c->ownNotices.load();
    while (own > 0 && !c->ownNotices.compare_exchange_weak(own, own - 1)) {
    }
    if (own > 0) return;
  }
  uint8_t token;
  osQueueTryRead(&c->tickets, &token);
}

void threadHandler(void *arg) {
  auto *c = static_cast<CamEngineContext_t *>(arg);
  if (!c) return;
  bool exit = false;
  while (!exit) {
    CamEngineCmd_t item{};
    if (c->heldNotices > 0) {
      c->heldNotices--;
      item.cmdId = CAM_ENGINE_CMD_HW_STREAMING_FINISHED;
    } else if (const OSLAYER_STATUS st = osQueueRead(&c->cmdQueue, &item); st != OSLAYER_OK) {
      trace(0, CAM_ENGINE_ERROR, "%s (receiving command failed -> OSLAYER_RESULT=%d)\n", __func__, st);
      continue;
    } else {
      takeToken(c, item);
    }
    trace(0, CAM_ENGINE_DEBUG, "%s (received command %d)\n", __func__, item.cmdId);
    const uint32_t state = stateOf(c);
    const Row &row = rowFor(state, item.cmdId);
    const char *name = stateTraceName(state);
    if (name) trace(0, CAM_ENGINE_INFO, "%s (enter %s state)\n", __func__, name);
    const RESULT result = row.handler(c, item);
    const bool ok = result == RET_SUCCESS || result == RET_PENDING;
    const uint32_t next = ok ? row.next : row.nextOnFailure;
    if (next != kSameState) setState(c, static_cast<CamEngineState_t>(next));
    if (name) trace(0, CAM_ENGINE_INFO, "%s (exit %s state)\n", __func__, name);
    // Data a handler did not take (a start-streaming item in the wrong state) is not lost.
    freeCommandData(item);
    if (row.reportAs != kNoCompletion && result != RET_PENDING && c->completionCb)
      CamEngineCompleteCommand(c, row.reportAs == kOwnId ? item.cmdId : static_cast<CamEngineCmdId>(row.reportAs),
                               result);
    exit = row.exits;
  }
  trace(0, CAM_ENGINE_INFO, "%s (exit)\n", __func__);
}

}  // namespace cam_engine

extern "C" {

void CamEngineSetState(CamEngineHandle_t h, CamEngineState_t state) {
  if (!h) {
    trace(0, CAM_ENGINE_ERROR, "%s: pCamEngineCtx == NULL\n", __func__);
    return;
  }
  setState(h, state);
}

RESULT CamEngineSendCommand(CamEngineHandle_t h, CamEngineCmd_t *pCommand) {
  trace(0, CAM_ENGINE_INFO, "%s: (enter)\n", __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (!pCommand) return RET_NULL_POINTER;
  const CamEngineState_t state = stateOf(h);
  if (state == CAM_ENGINE_STATE_INVALID) return RET_CANCELED;
  if (const OSLAYER_STATUS st = cam_engine::queueWrite(h, *pCommand, false); st != OSLAYER_OK) {
    trace(0, CAM_ENGINE_ERROR, "%s: (sending command to queue failed -> OSLAYER_STATUS=%d)\n", __func__, state, st);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

void CamEngineCompleteCommand(CamEngineHandle_t h, CamEngineCmdId cmdId, RESULT result) {
  if (!h || !h->completionCb) {
    trace(0, CAM_ENGINE_ERROR, "%s: pCamEngineCtx == NULL\n", __func__);
    return;
  }
  h->completionCb(cmdId, result, h->pUserContext);
}

void CamEngineLumicDrvCommandCb(uint32_t command, uint32_t, uint32_t, void *pUserContext) {
  Scope s(CAM_ENGINE_INFO, __func__);
  auto *c = static_cast<CamEngineContext_t *>(pUserContext);
  if (!c) return;
  CamEngineCmd_t item{};
  switch (command) {
    case LUMIC_DRV_EVENT_INPUT_STOPPED: item.cmdId = CAM_ENGINE_CMD_HW_STREAMING_FINISHED; break;
    case LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR: item.cmdId = CAM_ENGINE_CMD_DROP_FRAME; break;
    default: trace(0, CAM_ENGINE_WARN, "%s: unknown command #%d\n", __func__, command); return;
  }
  // While the engine thread releases the input, an input-stopped notice is only counted:
  // the engine thread queues it when the release returns.
  if (item.cmdId == CAM_ENGINE_CMD_HW_STREAMING_FINISHED) {
    uint32_t w = c->releasingInput.load();
    while ((w & cam_engine::kReleaseWindow) && !c->releasingInput.compare_exchange_weak(w, w + 1)) {
    }
    if (w & cam_engine::kReleaseWindow) return;
  }
  if (CamEngineSendCommand(c, &item) != RET_SUCCESS)
    trace(0, CAM_ENGINE_ERROR, "%s: CamEngineSendCommand failed \n", __func__);
}

RESULT CamEngineStop(CamEngineHandle_t h) {
  Scope s(CAM_ENGINE_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (stateOf(h) != CAM_ENGINE_STATE_RUNNING) return RET_WRONG_STATE;
  CamEngineCmd_t item{CAM_ENGINE_CMD_STOP, nullptr};
  return CamEngineSendCommand(h, &item) == RET_SUCCESS ? RET_PENDING : RET_FAILURE;
}

RESULT CamEngineStartStreaming(CamEngineHandle_t h, uint32_t frames) {
  Scope s(CAM_ENGINE_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (stateOf(h) != CAM_ENGINE_STATE_RUNNING) return RET_WRONG_STATE;
  auto *count = static_cast<uint32_t *>(osMalloc(sizeof(uint32_t)));
  if (!count) return RET_OUT_OF_MEMORY;
  *count = frames;
  // The configuration the stream starts with is complete: its first frame request must not
  // wait for a chain that only a frame can run (the last stream's final request may have
  // taken the mark with no chain after it to give it back).
  if (h->mcmRegCfgMode == 1) {
    (void)LumicCfgStatusEnable(h->hLumic, 1);
    (void)LumicUpdateCfgStatus(h->hLumic);
  }
  CamEngineCmd_t item{CAM_ENGINE_CMD_START_STREAMING, count};
  if (CamEngineSendCommand(h, &item) == RET_SUCCESS) return RET_PENDING;
  if (osFree(count) != OSLAYER_OK) trace(0, CAM_ENGINE_ERROR, "%s (osFree failed)\n", __func__);
  return RET_FAILURE;
}

RESULT CamEngineStopStreaming(CamEngineHandle_t h) {
  Scope s(CAM_ENGINE_INFO, __func__);
  if (!h) return RET_WRONG_HANDLE;
  if (stateOf(h) != CAM_ENGINE_STATE_STREAMING) return RET_WRONG_STATE;
  if (h->mcmRegCfgMode == 1) (void)LumicCfgStatusEnable(h->hLumic, 0);
  CamEngineCmd_t item{CAM_ENGINE_CMD_STOP_STREAMING, nullptr};
  return CamEngineSendCommand(h, &item) == RET_SUCCESS ? RET_PENDING : RET_FAILURE;
}

}  // extern "C"
