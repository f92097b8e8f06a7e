// The video-input unit: a raw write path of the ISP fed by a sensor, two buffers in flight,
// the frame-end interrupts passed from the HAL's handler thread to "VideoInThread", which
// hands filled buffers to the engine and programs fresh ones.
#include "video_in.h"

#include <string.h>

#include <initializer_list>

#include "pic_buf.h"
#include "trace.h"

CREATE_TRACER(VIDEO_IN_INFO, "VIDEO-IN: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(VIDEO_IN_WARN, "VIDEO-IN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(VIDEO_IN_ERROR, "VIDEO-IN: ", TRACE_LEVEL_ERROR, 1);

namespace {

using Ctx = VideoInContext_t;

// Video-in format codes 2..9: picture type, MCM write format, data-path format, and bytes a
// pixel for the unpacked ones (0: the line length follows the packing).
constexpr VideoInFormat_t kFormats[] = {
    {10, 0, 0, 1}, {13, 1, 1, 0}, {11, 2, 2, 0}, {14, 3, 3, 0},
    {15, 4, 4, 0}, {17, 5, 6, 2}, {18, 6, 7, 3}, {19, 4, 5, 2},
};
// A code is turned into a table index by subtracting kFirstFormat, so the rows must stay in code
// order and their number must match this range. Code 7, for instance, reads row 5: picture type
// 17, write format 5, path format 6, two bytes a pixel.
constexpr uint32_t kFirstFormat = 2, kLastFormat = 9;

// The wiring of each path: HAL source, frame-end bit, status and clear registers, handler.
struct Wiring {
  uint32_t source, misBit, misReg, icrReg;
  HalIsrFunc_t handler;
};
// Indexed by path number. Paths 0 and 1 share one pair of status and clear registers and one
// handler, as do paths 2 and 3, so the source and the frame-end bit are what tell the two of a
// pair apart.
const Wiring kWiring[MCM_WR_PATH_COUNT] = {
    {8, 0x40, 0x16d0, 0x16d8, VideoInIrq},
    {9, 0x80, 0x16d0, 0x16d8, VideoInIrq},
    {10, 0x4000, 0x56d8, 0x56dc, VideoInG2Irq},
    {11, 0x8000, 0x56d8, 0x56dc, VideoInG2Irq},
};

// Fields of the buffer metadata the unit writes, at byte offsets.
constexpr uint32_t kMetaPicType = 0, kMetaCleared = 860, kMetaSecondAddr = 896, kMetaBase = 900, kMetaWidth = 904,
                   kMetaLineLength = 908, kMetaHeight = 912, kMetaLayout = 916;
// The picture types that kFormats can produce. A format added to that table needs its type here
// too, or VideoInSetBuffer refuses its buffers.
constexpr uint32_t kBufferTypes[] = {10, 11, 13, 14, 15, 17, 18, 19};
constexpr uint32_t kRequestStepMs = 10;
// Used at both ends of the queue: it bounds how long the thread sleeps before it looks at the exit
// event again, and how long an interrupt handler waits for room in a full queue.
constexpr uint32_t kQueueWaitMs = 10;

// The metadata is reached as raw bytes at fixed offsets; memcpy keeps these accesses valid
// whatever the alignment or declared type of the memory behind the pointer.
void put32(void *meta, uint32_t offset, uint32_t v) { memcpy(static_cast<uint8_t *>(meta) + offset, &v, 4); }
uint32_t get32(const void *meta, uint32_t offset) {
  uint32_t v;
  memcpy(&v, static_cast<const uint8_t *>(meta) + offset, 4);
  return v;
}

bool isSet(osEvent *e) { return osEventTimedWait(e, 0) == OSLAYER_OK; }

// Gate of the public calls that depend on the state. Each state is one bit of the mask: states 1
// and 3 together give 0xa, state 2 gives 0x4, and a call passes when the bit of the current state
// is in its mask.
RESULT checked(Ctx *c, uint32_t allowed) {
  if (!c) return RET_WRONG_HANDLE;
  return (allowed & (1u << c->state)) ? RET_SUCCESS : RET_WRONG_STATE;
}
constexpr uint32_t kInit = 1u << VIDEO_IN_STATE_INIT, kRunning = 1u << VIDEO_IN_STATE_RUNNING,
                   kStopped = 1u << VIDEO_IN_STATE_STOPPED;

// Fills the metadata of a buffer for the current configuration.
RESULT setUp(Ctx *c, BufMgmtBuffer_t *b) {
  if (!b || !b->pMetaData) {
    trace(0, VIDEO_IN_ERROR, "%s: pBuffer is NULL!\n", __func__);
    return RET_NULL_POINTER;
  }
  VideoInFormat_t f;
  const uint32_t line = VideoInLineLength(c->format, c->alignMode, c->width);
  // Both checks come before the first write, so a refused buffer keeps its metadata as it was. The
  // line length is also 0 for a layout above 2, which is how a bad alignMode is caught here.
  if (!VideoInFormatOf(c->format, &f) || line == 0) return RET_NOT_SUPPORT;
  void *m = b->pMetaData;
  put32(m, kMetaCleared, 0);
  put32(m, kMetaSecondAddr, b->secondAddr);
  put32(m, kMetaBase, b->bufAddr);
  put32(m, kMetaWidth, c->width);
  put32(m, kMetaHeight, c->height);
  static_cast<uint8_t *>(m)[kMetaLayout] = static_cast<uint8_t>(c->alignMode);
  put32(m, kMetaPicType, f.picType);
  put32(m, kMetaLineLength, line);
  return RET_SUCCESS;
}

// Programs a set-up buffer into the path; a buffer smaller than the frame is refused.
RESULT VideoInSetBuffer(Ctx *c, uint32_t path, BufMgmtBuffer_t *b) {
  if (path >= MCM_WR_PATH_COUNT || !b || !b->pMetaData) return RET_INVALID_PARM;
  const void *m = b->pMetaData;
  const uint32_t type = get32(m, kMetaPicType);
  bool known = false;
  // The type is read back from the buffer's metadata, so setUp must have run on this buffer first.
  // Anything that is not one of the listed picture types is refused before a size is computed from
  // it.
  for (uint32_t t : kBufferTypes) known = known || t == type;
  if (!known) {
    trace(0, VIDEO_IN_ERROR, "%s: invalid buffer type\n", __func__);
    return RET_NOT_SUPPORT;
  }
  PicBufSizeParam_t p = {};
  p.width = get32(m, kMetaWidth);
  p.height = get32(m, kMetaHeight);
  p.picType = type;
  p.packing = static_cast<const uint8_t *>(m)[kMetaLayout];
  uint32_t size = 0;
  if (PicBufCalcSize(&p, &size) != RET_SUCCESS) {
    trace(0, VIDEO_IN_ERROR, "%s: failed to calculate buffer size\n", __func__);
    return RET_FAILURE;
  }
  if (b->bufSize < size) {
    // The path would write past the buffer's end.
    trace(0, VIDEO_IN_ERROR, "%s: buffer of %u bytes is smaller than the frame (%u)\n", __func__, b->bufSize, size);
    return RET_OUT_OF_RANGE;
  }
  // The path is told the computed frame size, not the buffer's full capacity, and the base address
  // that setUp stored in the metadata.
  const McmRawBuffer_t raw = {path, get32(m, kMetaBase), size};
  if (const int rc = isp_mcm_set_raw_buffer(c->halHandle, &raw); rc != 0) {
    trace(0, VIDEO_IN_ERROR, "%s: invalid mcm path\n", __func__);
    return static_cast<RESULT>(rc);
  }
  return RET_SUCCESS;
}

void handBack(Ctx *c, BufMgmtBuffer_t *b) {
  if (b && c->eventCb) c->eventCb(VIDEO_IN_EVENT_RETURN, b, c->eventCtx);
}

// Hands every held buffer back once and forgets them.
void returnHeld(Ctx *c) {
  // When both fields name the same buffer only the second call hands it back, so the engine never
  // gets one buffer twice from here. The thread changes these fields too, so it has to be ended
  // before this runs.
  if (c->prevBuffer && c->prevBuffer != c->curBuffer) handBack(c, c->prevBuffer);
  handBack(c, c->curBuffer);
  c->prevBuffer = c->curBuffer = nullptr;
}

// Asks for a buffer until one comes or the bound runs out, and sets it up; one refused by the
// set-up goes back to the engine.
RESULT firstBuffer(Ctx *c, BufMgmtBuffer_t **out) {
  *out = nullptr;
  if (!c->requestCb) {
    trace(0, VIDEO_IN_ERROR, "%s: request handler not registered\n", __func__);
    return RET_NOT_AVAILABLE;
  }
  // Each pass asks first and checks the bound afterwards. With a step of 10 and a bound of 1000
  // that is up to 101 requests with 100 sleeps between them. The bound holds for one buffer, so a
  // start that waits for both can take about twice as long.
  for (uint32_t waited = 0;; waited += kRequestStepMs) {
    BufMgmtBuffer_t *b = nullptr;
    // Success with a null buffer counts as no buffer yet and is tried again, while a set-up
    // failure ends the wait at once, since it depends on the configuration or the buffer and not
    // on time.
    if (c->requestCb(0, &b, c->requestCtx) == RET_SUCCESS && b) {
      if (const RESULT rc = setUp(c, b); rc != RET_SUCCESS) {
        handBack(c, b);
        return rc;
      }
      *out = b;
      return RET_SUCCESS;
    }
    if (waited >= VIDEO_IN_FIRST_BUFFER_MS) return RET_TIMEOUT;
    osSleep(kRequestStepMs);
  }
}

// One frame end of the queue.
void handleEntry(Ctx *c, const VideoInIrqInfo_t &e) {
  uint32_t path = MCM_WR_PATH_COUNT;
  for (uint32_t p = 0; p < MCM_WR_PATH_COUNT; p++)
    if (kWiring[p].source == e.source) path = p;
  if (path == MCM_WR_PATH_COUNT) {
    trace(0, VIDEO_IN_ERROR, "%s:unsupported interrupt source type %d\n", __func__, e.source);
    trace(0, VIDEO_IN_ERROR, "%s: HandleIrqSource is failed!\n", __func__);
    return;
  }
  // The status word must carry the frame-end bit of the very path the source stands for. Source 9
  // with only 0x40 set is dropped, because 0x40 belongs to source 8.
  if (!(e.mis & kWiring[path].misBit)) {
    trace(0, VIDEO_IN_ERROR, "%s:unsupported irq mis event 0x%08x\n", __func__, e.mis);
    trace(0, VIDEO_IN_ERROR, "%s: HandleIrqSource is failed!\n", __func__);
    return;
  }
  // The thread runs before the start has obtained its buffers, so an entry may arrive while
  // curBuffer is still null; there is nothing to rotate then.
  if (c->format == VIDEO_IN_FORMAT_DISABLED || !c->curBuffer) return;
  // The rotation is only right once the hardware has moved on to curBuffer, which means prevBuffer
  // is complete. Otherwise the entry is skipped and both buffers stay in place. The low four
  // address bits are left out of the comparison: 0x20001238 is checked as 0x20001230.
  if (!isp_mcm_check_shd_addr(c->halHandle, c->curBuffer->bufAddr & ~0xfu, path)) {
    trace(0, VIDEO_IN_INFO, "%s: Skip this mcm write frame end!", __func__);
    return;
  }
  BufMgmtBuffer_t *fresh = nullptr;
  RESULT rc = RET_NULL_POINTER;
  if (!c->requestCb) {
    trace(0, VIDEO_IN_ERROR, "%s: requestCbFunc is NULL!\n", __func__);
  } else if ((rc = c->requestCb(0, &fresh, c->requestCtx)) != RET_SUCCESS || !fresh) {
    trace(0, VIDEO_IN_WARN, "%s: no buffer received\n", __func__);
    fresh = nullptr;
  } else if ((rc = setUp(c, fresh)) != RET_SUCCESS) {
    handBack(c, fresh);
    fresh = nullptr;
  }
  if (!fresh) trace(0, VIDEO_IN_WARN, "%s: No new buffer, use old buffer, result = %d\n", __func__, rc);
  if (!c->eventCb) {
    trace(0, VIDEO_IN_ERROR, "%s: eventCbFunc is NULL!\n", __func__);
    handBack(c, fresh);
    return;
  }
  // With A as prevBuffer, B as curBuffer and a fresh C, A is reported as filled, C is programmed,
  // and the pair becomes B and C. Without a fresh buffer A is programmed again, its frame is given
  // up for the next one, and the pair becomes B and A, so the path keeps running on two buffers.
  BufMgmtBuffer_t *next = fresh ? fresh : c->prevBuffer;
  BufMgmtBuffer_t *filled = fresh ? c->prevBuffer : nullptr;
  // prevBuffer can be null after an earlier programming failure. A fresh buffer is then still
  // programmed, but there is no filled one to report, so the event is the one without a buffer.
  if (fresh && c->prevBuffer) {
    c->eventCb(VIDEO_IN_EVENT_FRAME, c->prevBuffer, c->eventCtx);
  } else {
    c->eventCb(VIDEO_IN_EVENT_NO_BUFFER, nullptr, c->eventCtx);
  }
  // If neither a fresh nor a previous buffer exists, next is null and is refused here, which
  // leaves curBuffer as the only one held until a later frame end brings a new buffer.
  if (const RESULT r = VideoInSetBuffer(c, path, next); r != RET_SUCCESS) {
    trace(0, VIDEO_IN_ERROR, "%s: VideoInSetBuffer is failed, ret = %d!\n", __func__, r);
    // The reported buffer is gone; the new one, not programmed, goes back.
    if (filled) c->prevBuffer = nullptr;
    if (fresh) handBack(c, fresh);
    return;
  }
  // Reached only after next was programmed, so the two fields keep matching what the hardware
  // does: prevBuffer is being written, curBuffer is lined up for the following frame.
  c->prevBuffer = c->curBuffer;
  c->curBuffer = next;
}

void VideoInThreadHandler(void *arg) {
  auto *c = static_cast<Ctx *>(arg);
  // The exit event is polled without waiting before each read, so it is noticed after at most one
  // queue wait plus the entry in progress. Entries still queued at that point are not handled.
  while (!isSet(&c->exitEvent)) {
    VideoInIrqInfo_t e;
    if (osQueueTimedRead(&c->irqQueue, &e, kQueueWaitMs) == OSLAYER_OK) handleEntry(c, e);
  }
}

// The thread and what it reads, ended in order: signal, wait, then close and destroy.
void endThread(Ctx *c) {
  // The signal has to come first, as it is the only thing that ends the thread's loop. Queue and
  // event are destroyed after the wait because the thread uses both until it returns. A failing
  // step is logged and the remaining ones still run.
  if (osEventSignal(&c->exitEvent) != OSLAYER_OK) trace(0, VIDEO_IN_ERROR, "osEventSignal failed\n");
  if (osThreadWait(&c->thread) != OSLAYER_OK) trace(0, VIDEO_IN_ERROR, "osThreadWait failed\n");
  if (osThreadClose(&c->thread) != OSLAYER_OK) trace(0, VIDEO_IN_ERROR, "osThreadClose failed\n");
  if (osQueueDestroy(&c->irqQueue) != OSLAYER_OK) trace(0, VIDEO_IN_ERROR, "osQueueDestroy failed\n");
  if (osEventDestroy(&c->exitEvent) != OSLAYER_OK) trace(0, VIDEO_IN_ERROR, "osEventDestroy failed\n");
  // A later start uses the same record again and finds it zeroed; it sets the name anew.
  memset(&c->thread, 0, sizeof c->thread);
}

// Carries a frame end from the interrupt handler to the unit's thread, so that buffer requests and
// engine callbacks do not run in the handler. When the queue stays full for the whole wait the
// entry is dropped with a warning, and the result is still success.
RESULT post(HalIrqCtx_t *irq, uint32_t source, uint32_t mis) {
  auto *c = static_cast<Ctx *>(irq->isrThread.userCtx);
  const VideoInIrqInfo_t e = {source, mis};
  if (osQueueTimedWrite(&c->irqQueue, &e, kQueueWaitMs) != OSLAYER_OK)
    trace(0, VIDEO_IN_WARN, "%s: osQueueTimedWrite is failed!\n", __func__);
  return RET_SUCCESS;
}

bool badIrq(HalIrqCtx_t *irq, const char *name) {
  if (!irq) {
    trace(0, VIDEO_IN_ERROR, "%s: pHalIrqCtx is NULL!\n", name);
    return true;
  }
  if (!irq->isrThread.userCtx) {
    trace(0, VIDEO_IN_ERROR, "%s: pCtx is NULL!\n", name);
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

// Returns 0 and leaves the output untouched for a code outside the table, which includes the
// disabled code 1.
int VideoInFormatOf(uint32_t format, VideoInFormat_t *out) {
  if (format < kFirstFormat || format > kLastFormat || !out) return 0;
  *out = kFormats[format - kFirstFormat];
  return 1;
}

uint32_t VideoInLineLength(uint32_t format, uint32_t alignMode, uint32_t width) {
  VideoInFormat_t f;
  if (!VideoInFormatOf(format, &f) || alignMode > 2) return 0;
  // Despite its name the field counts bytes: format 7 at a width of 1920 gives 2 * 1920 = 3840
  // bytes a line. For the formats with 0 here the length depends on packing and layout, and the
  // helper's result is scaled by 16 to get bytes.
  if (f.bits) return f.bits * width;  // one, two or three bytes a pixel
  return mcm_calc_raw_lval(width, f.pathFormat, alignMode) * 16;
}

// Handler of paths 0 and 1. The source is derived from the status bits, 0x40 giving 8 and 0x80
// giving 9; the remaining bits are only logged.
int VideoInIrq(HalIrqCtx_t *irq) {
  if (badIrq(irq, __func__)) return -9;
  uint32_t mis = irq->misValue;
  if (mis & 0xc0) post(irq, (mis & 0x40) ? 8 : 9, mis);
  mis &= ~0xc0u;
  if (mis) trace(0, VIDEO_IN_INFO, "%s: 0x%08x\n", __func__, mis);
  return 0;
}

int VideoInG2Irq(HalIrqCtx_t *irq) {
  if (badIrq(irq, __func__)) return -9;
  uint32_t mis = irq->misValue;
  const uint32_t src = irq->isrSrc;
  // Here the source comes from the connected record, and the frame end is passed on only if the
  // bit of that same source is set. Source 10 with 0x8000 alone posts nothing.
  if ((src == 10 && (mis & 0x4000)) || (src == 11 && (mis & 0x8000))) post(irq, src, mis);
  mis &= ~0xc000u;
  if (mis & 0xc0000) {
    trace(0, VIDEO_IN_ERROR, "%s:Error 0x%08x\n", __func__, mis);
    mis &= ~0xc0000u;
  }
  if (mis) trace(0, VIDEO_IN_INFO, "%s: 0x%08x\n", __func__, mis);
  return 0;
}

// The handle is returned through the configuration record, which is written only on success. The
// HAL handle is borrowed: the unit uses it and VideoInRelease does not close it.
RESULT VideoInInit(VideoInConfig_t *cfg) {
  if (!cfg) return RET_WRONG_HANDLE;
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, VIDEO_IN_ERROR, "%s: failed to malloc video in context\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(c, 0, sizeof *c);
  c->halHandle = cfg->halHandle;
  c->path = cfg->path;
  c->state = VIDEO_IN_STATE_INIT;
  c->bypass = 1;
  // Until VideoInSetMcmWrCfg stores a real format, a start finds the path disabled and returns
  // success without creating anything.
  c->format = VIDEO_IN_FORMAT_DISABLED;
  cfg->hVideoIn = c;
  return RET_SUCCESS;
}

// A running unit is refused, because its thread and its connected interrupt record still use this
// memory; videoInStop has to come first.
RESULT VideoInRelease(VideoInContext_t *c) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  memset(c, 0, sizeof *c);
  osFree(c);
  return RET_SUCCESS;
}

RESULT VideoInSetPath(VideoInContext_t *c, uint32_t path) {
  if (!c) trace(0, VIDEO_IN_ERROR, "%s: video in handle is null\n", __func__);
  // A stopped unit is set up again by the next connect, as its other settings are.
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  // The number is stored without a range check. VideoInSetMcmWrCfg checks it and copies it to
  // activePath, so a new path has no effect on a start until that call has succeeded.
  c->path = path;
  return RET_SUCCESS;
}

RESULT VideoInBypass(VideoInContext_t *c, uint32_t bypass) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  // This record is shared with VideoInSetMcmWrCfg. What is set here stays in it, even after a
  // failure, and goes out again with the next write configuration.
  McmWrCfg_t &w = c->mcmWrCfg;
  w.bypassMode = bypass;
  // Only the value 1 selects the bypass and clears the windows; any other value gives each window
  // {0x200, 1} and turns the bypass field off.
  for (McmWrWindow_t &win : w.window) win = bypass != 1 ? McmWrWindow_t{0x200, 1} : McmWrWindow_t{0, 0};
  w.bypass = bypass == 1 ? 1 : 0;
  if (isp_mcm_bypass(c->halHandle, &w) != 0) {
    trace(0, VIDEO_IN_ERROR, "isp mcm bypass failed\n");
    return RET_FAILURE;
  }
  w.path = static_cast<uint8_t>(c->path);
  if (isp_mcm_cfg_wr(c->halHandle, &w) != 0) {
    trace(0, VIDEO_IN_ERROR, "isp mcm cfg wr failed\n");
    return RET_FAILURE;
  }
  c->bypass = bypass != 0;
  return RET_SUCCESS;
}

RESULT VideoInSetMcmWrCfg(VideoInContext_t *c, const VideoInMcmWrCfg_t *cfg) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  if (!cfg) return RET_NULL_POINTER;
  const uint32_t path = c->path;
  if (path >= MCM_WR_PATH_COUNT) {
    trace(0, VIDEO_IN_ERROR, "%s: path %d is not supported!\n", __func__, path);
    return RET_NOT_SUPPORT;
  }
  // Stays zeroed for the disabled format, so the configuration is still written, with write format
  // 0, and the disabled code is stored for the start to see.
  VideoInFormat_t f = {};
  if (cfg->format == VIDEO_IN_FORMAT_DISABLED) {
    trace(0, VIDEO_IN_INFO, "%s: disable mcm path\n", __func__);
  } else if (!VideoInFormatOf(cfg->format, &f)) {
    trace(0, VIDEO_IN_ERROR, "%s: format %d is not supported!\n", __func__, cfg->format);
    return RET_NOT_SUPPORT;
  }
  McmWrCfg_t &w = c->mcmWrCfg;
  w.format[path] = f.wrFormat;
  w.height[path] = cfg->height;
  w.width[path] = cfg->width;
  w.wrPath = static_cast<uint16_t>(path);
  w.bypass = 0;
  if (isp_mcm_cfg_wr(c->halHandle, &w) != 0) {
    trace(0, VIDEO_IN_ERROR, "isp mcm cfg wr failed\n");
    return RET_FAILURE;
  }
  // Stored only after the hardware took the configuration, so a failed call leaves the settings of
  // the last good one for the next start. alignMode is not checked here; videoInStart refuses a
  // value above 2.
  c->format = cfg->format;
  c->alignMode = cfg->alignMode;
  c->width = cfg->width;
  c->height = cfg->height;
  c->activePath = path;
  return RET_SUCCESS;
}

// An existing callback is not replaced: it must be deregistered first, and that check comes before
// the null check. Since registration is refused while running, the thread can read the pointer and
// its context without a lock.
RESULT VideoInRegisterRequestCb(VideoInContext_t *c, VideoInRequestCb_t func, void *pContext) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  if (c->requestCb) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  c->requestCb = func;
  c->requestCtx = pContext;
  return RET_SUCCESS;
}

RESULT VideoInRegisterEventCb(VideoInContext_t *c, VideoInEventCb_t func, void *pContext) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  if (c->eventCb) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  c->eventCb = func;
  c->eventCtx = pContext;
  return RET_SUCCESS;
}

RESULT VideoInDeRegisterRequestCb(VideoInContext_t *c) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  c->requestCb = nullptr;
  c->requestCtx = nullptr;
  return RET_SUCCESS;
}

RESULT VideoInDeRegisterEventCb(VideoInContext_t *c) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  c->eventCb = nullptr;
  c->eventCtx = nullptr;
  return RET_SUCCESS;
}

// Builds up in the order event, queue, thread, interrupt, buffers, path, since each stage relies
// on the ones before it. The early failures undo their own steps; from the interrupt on, failures
// clear ok and meet in one common undo block. The state changes only at the very end, so a failed
// start can be repeated.
RESULT videoInStart(VideoInContext_t *c) {
  if (const RESULT rc = checked(c, kInit | kStopped); rc != RET_SUCCESS) return rc;
  // A disabled path starts nothing: no thread, queue or event is left for a stop to find.
  if (c->format == VIDEO_IN_FORMAT_DISABLED) {
    trace(0, VIDEO_IN_INFO, "%s:path %d disabled! (%d)\n", __func__, c->activePath, c->format);
    return RET_SUCCESS;
  }
  const uint32_t path = c->activePath;
  if (path >= MCM_WR_PATH_COUNT) return RET_FAILURE;
  if (osEventInit(&c->exitEvent, 1, 0) != OSLAYER_OK) {
    trace(0, VIDEO_IN_ERROR, "%s: failed to init video in exit event\n", __func__);
    return RET_FAILURE;
  }
  if (osQueueInit(&c->irqQueue, VIDEO_IN_IRQ_QUEUE_DEPTH, sizeof(VideoInIrqInfo_t)) != OSLAYER_OK) {
    trace(0, VIDEO_IN_ERROR, "%s: failed to init video in irq info queue\n", __func__);
    osEventDestroy(&c->exitEvent);
    return RET_FAILURE;
  }
  c->thread.name = "VideoInThread";
  if (osThreadCreate(&c->thread, VideoInThreadHandler, c) != OSLAYER_OK) {
    trace(0, VIDEO_IN_ERROR, "%s: failed to create thread to process video in irq\n", __func__);
    osQueueDestroy(&c->irqQueue);
    osEventDestroy(&c->exitEvent);
    return RET_FAILURE;
  }
  const Wiring &w = kWiring[path];
  // The record lives in the context, as the HAL keeps using it until it is disconnected. One
  // record serves a pair of paths, which is enough because only one path is started at a time.
  HalIrqCtx_t *irq = path < 2 ? &c->irqCtxLow : &c->irqCtxHigh;
  irq->isrSrc = w.source;
  irq->misReg = w.misReg;
  irq->icrReg = w.icrReg;
  // Connected before the path runs, so that the first frame end already finds a handler, and after
  // the thread exists to empty the queue.
  bool ok = HalConnectIrq(c->halHandle, irq, 0, 0, w.handler, c) == RET_SUCCESS;
  if (!ok) trace(0, VIDEO_IN_ERROR, "%s: failed to connect irq\n", __func__);
  c->connected = ok ? irq : nullptr;
  VideoInFormat_t f = {};
  if (ok && !VideoInFormatOf(c->format, &f)) {
    trace(0, VIDEO_IN_ERROR, "%s:path %d unsupported format! (%d)\n", __func__, path, c->format);
    ok = false;
  }
  if (ok && c->alignMode > 2) {
    trace(0, VIDEO_IN_ERROR, "%s:path %d unsupported align mode(%d)\n", __func__, path, c->alignMode);
    ok = false;
  }
  if (ok) {
    c->pathStart[path] = {0, f.pathFormat, c->alignMode, c->width, c->height, 0};
    PicBufSizeParam_t p = {};
    p.width = c->width;
    p.height = c->height;
    p.picType = f.picType;
    p.packing = c->alignMode;
    uint32_t size = 0;
    // The size itself is not used here. The call only rejects a geometry that has no valid size
    // before any buffer is taken from the engine; VideoInSetBuffer computes it again for each
    // buffer.
    if (PicBufCalcSize(&p, &size) != RET_SUCCESS) {
      trace(0, VIDEO_IN_ERROR, "%s:failed to calculate buffer size\n", __func__);
      ok = false;
    }
  }
  // prevBuffer is filled first because it receives the first frame. If the second request fails,
  // the first buffer is still held and goes back through returnHeld.
  for (BufMgmtBuffer_t **slot : {&c->prevBuffer, &c->curBuffer}) {
    if (!ok) break;
    if (const RESULT rc = firstBuffer(c, slot); rc != RET_SUCCESS) {
      trace(0, VIDEO_IN_ERROR, "%s: request buffers for path %d failed! (%d)\n", __func__, path, rc);
      ok = false;
    }
  }
  if (ok) {
    // The whole array is passed to isp_mcm_start. Stop and the failure path clear this flag again,
    // so a path used earlier is not enabled along with the new one.
    c->pathStart[path].enable = 1;
    // The first buffer must be programmed before the path starts, or the first frame has nowhere
    // to go. The second is programmed after the start and is the one the hardware takes for the
    // following frame.
    ok = VideoInSetBuffer(c, path, c->prevBuffer) == RET_SUCCESS;
    if (ok && isp_mcm_start(c->halHandle, c->pathStart, path) != 0) {
      trace(0, VIDEO_IN_ERROR, "isp mcm start failed\n");
      ok = false;
    }
    if (ok) ok = VideoInSetBuffer(c, path, c->curBuffer) == RET_SUCCESS;
    if (!ok) {
      trace(0, VIDEO_IN_ERROR, "%s:i %d j %d failed to set buffer!\n", __func__, path, 0);
      isp_mcm_stop(c->halHandle, path);
    }
  }
  if (!ok) {
    // Disconnected before the thread and queue go, since the handler writes to that queue. The
    // buffers are returned last, when nothing else can touch them. If the connect itself failed,
    // connected is null and this step is left out.
    if (c->connected && HalDisconnectIrq(c->connected) != RET_SUCCESS) trace(0, VIDEO_IN_ERROR, "HalDisconnectIrq failed\n");
    c->connected = nullptr;
    endThread(c);
    c->pathStart[path].enable = 0;
    returnHeld(c);
    return RET_FAILURE;
  }
  c->state = VIDEO_IN_STATE_RUNNING;
  return RET_SUCCESS;
}

RESULT videoInStop(VideoInContext_t *c) {
  if (const RESULT rc = checked(c, kRunning); rc != RET_SUCCESS) return rc;
  // The path the start started, whatever was chosen since.
  isp_mcm_stop(c->halHandle, c->activePath);
  // Same order as the undo in the start: with the path stopped and the interrupt disconnected no
  // new entries arrive, then the thread ends, and only then are the buffers it was rotating handed
  // back.
  if (c->connected && HalDisconnectIrq(c->connected) != RET_SUCCESS) trace(0, VIDEO_IN_ERROR, "HalDisconnectIrq failed\n");
  c->connected = nullptr;
  endThread(c);
  c->pathStart[c->activePath].enable = 0;
  if (c->eventCb && c->format != VIDEO_IN_FORMAT_DISABLED) returnHeld(c);
  c->state = VIDEO_IN_STATE_STOPPED;
  return RET_SUCCESS;
}

}  // extern "C"
