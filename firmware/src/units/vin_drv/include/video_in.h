/* The video-input unit: in multi-camera mode it drives one of the ISP's raw write paths,
 * keeping two buffers in flight (one being written, one programmed for the next frame), and
 * at every frame end hands the filled buffer to the engine and programs a fresh one. */
#ifndef VIDEO_IN_H
#define VIDEO_IN_H

#include <stdint.h>

#include "buf_mgmt.h"
#include "hal_api.h"
#include "isp_mcm_wr_api.h"
#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VIDEO_IN_STATE_INIT 1u
#define VIDEO_IN_STATE_RUNNING 2u
#define VIDEO_IN_STATE_STOPPED 3u

#define VIDEO_IN_FORMAT_DISABLED 1u
#define VIDEO_IN_EVENT_FRAME 0x1001u   /* a frame was written completely into the buffer */
#define VIDEO_IN_EVENT_RETURN 0x2001u  /* a buffer still held, returned unfilled at stop */
#define VIDEO_IN_EVENT_NO_BUFFER 0x3001u
#define VIDEO_IN_IRQ_QUEUE_DEPTH 5u
/* How long a start asks for its first two buffers, in ms. */
#define VIDEO_IN_FIRST_BUFFER_MS 1000u

typedef RESULT (*VideoInRequestCb_t)(uint32_t id, BufMgmtBuffer_t **ppBuffer, void *pContext);
typedef void (*VideoInEventCb_t)(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext);

typedef struct VideoInContext_s VideoInContext_t;

typedef struct {
  uint32_t path;
  HalIspContext_t *halHandle;
  VideoInContext_t *hVideoIn; /* out */
} VideoInConfig_t;

typedef struct {
  uint16_t width;
  uint16_t height;
  uint32_t format; /* 2..9; 1 disables the path */
  uint32_t alignMode;
} VideoInMcmWrCfg_t;

typedef struct {
  uint32_t source; /* HAL source 8..11 */
  uint32_t mis;
} VideoInIrqInfo_t;

struct VideoInContext_s {
  uint32_t state;
  HalIspContext_t *halHandle;
  HalIrqCtx_t irqCtxLow;  /* paths 0 and 1 */
  HalIrqCtx_t irqCtxHigh; /* paths 2 and 3 */
  uint32_t format, alignMode, width, height;
  uint32_t activePath;
  BufMgmtBuffer_t *curBuffer;
  BufMgmtBuffer_t *prevBuffer;
  McmWrPathCfg_t pathStart[MCM_WR_PATH_COUNT];
  uint8_t bypass;
  McmWrCfg_t mcmWrCfg;
  VideoInRequestCb_t requestCb;
  void *requestCtx;
  VideoInEventCb_t eventCb;
  void *eventCtx;
  osThread thread;
  osQueue irqQueue;
  osEvent exitEvent;
  uint32_t path;
  HalIrqCtx_t *connected; /* the record connected by the start, or null */
};

/* 0 and cfg->hVideoIn; 8 null record; 5 no memory. */
RESULT VideoInInit(VideoInConfig_t *cfg);
/* States 1 and 3. */
RESULT VideoInRelease(VideoInContext_t *ctx);
/* State 1. */
RESULT VideoInSetPath(VideoInContext_t *ctx, uint32_t path);
/* States 1 and 3: 1 when the bypass or the write configuration fails. */
RESULT VideoInBypass(VideoInContext_t *ctx, uint32_t bypass);
/* States 1 and 3: 2 for a path or format not supported, 1 when programming fails. */
RESULT VideoInSetMcmWrCfg(VideoInContext_t *ctx, const VideoInMcmWrCfg_t *cfg);
/* States 1 and 3: 3 one is registered already, 13 null callback. */
RESULT VideoInRegisterRequestCb(VideoInContext_t *ctx, VideoInRequestCb_t func, void *pContext);
RESULT VideoInRegisterEventCb(VideoInContext_t *ctx, VideoInEventCb_t func, void *pContext);
RESULT VideoInDeRegisterRequestCb(VideoInContext_t *ctx);
RESULT VideoInDeRegisterEventCb(VideoInContext_t *ctx);
/* States 1 and 3: state 2 on success; 0 without effect on a disabled path; 1 on failure
 * (everything the start made is undone, buffers it took are handed back). */
RESULT videoInStart(VideoInContext_t *ctx);
/* State 2: the started path stopped, every held buffer handed back once with 0x2001. */
RESULT videoInStop(VideoInContext_t *ctx);

/* The interrupt handlers (paths 0/1 and 2/3). */
int VideoInIrq(HalIrqCtx_t *irqCtx);
int VideoInG2Irq(HalIrqCtx_t *irqCtx);

/* Video-in format code -> picture type, MCM write format and data-path format; false for a
 * code outside 2..9. */
typedef struct {
  uint32_t picType, wrFormat, pathFormat, bits;
} VideoInFormat_t;
int VideoInFormatOf(uint32_t format, VideoInFormat_t *out);
/* Line length in bytes of the configured format and layout; 0 when not supported. */
uint32_t VideoInLineLength(uint32_t format, uint32_t alignMode, uint32_t width);

#ifdef __cplusplus
}
#endif

#endif
