// The memory interface's context and the routines its files share.
#pragma once

#include "hal_api.h"
#include "lumic_mi_api.h"
#include "mi_paths.h"
#include "oslayer.h"

// One output path as the camera engine set it up.
struct LumicMiPathCtx_t {
  osMutex mutex;
  uint32_t outputType;  // 0 memory output, 1 stream out
  uint32_t configured;
  uint32_t dataMode;
  uint32_t scalerDataMode;
  uint32_t layout;
  uint32_t alignMode;
  uint32_t swaps[3];
  uint32_t yuvChannelOrder;
  uint32_t inWidth, inHeight, outWidth, outHeight;
  uint32_t yuvStride, rawStride;
  uint32_t planeOffset[4];
  uint32_t orientation;
  uint32_t hScale, vScale;
  uint32_t yuvBitWidth;
  BufMgmtBuffer_t *shadow;  // the buffer the hardware writes now
  BufMgmtBuffer_t *next;    // the buffer programmed for the following frame
  uint8_t alpha;
  uint32_t yRange, cbCrRange;
};

struct LumicMiContext_t {
  HalIrqCtx_t miIrq;   // source 3
  HalIrqCtx_t jdpIrq;  // source 18
  LumicMiRequestCb_t requestCb;
  void *requestUser;
  LumicMiEventCb_t eventCb;
  void *eventUser;
  LumicMiPathCtx_t path[mi::kPaths];
  uint32_t firstFrame[mi::kPaths];
  LumicMiBufAllocCb_t allocCb;
  LumicMiBufFreeCb_t freeCb;
  void *bufPairUser;
  uint32_t refFrames;
  // Frame-rate figures per path.
  uint64_t completed[mi::kPaths];
  uint64_t rateFrames[mi::kPaths];
  uint64_t startTick[mi::kPaths];
  float fps[mi::kPaths];
  // Buffers of a path disabled while the ISP ran, handed back once the hardware cannot write
  // them any more: at the frame end that applies the disable, or two frame ends after
  // parking when the path was enabled again with other buffers.
  struct Retired {
    BufMgmtBuffer_t *buf;
    uint32_t parkedAt;  // the driver's frame count then
    bool disableSent;
  };
  static constexpr uint32_t kRetiredMax = 8;
  Retired retired[mi::kPaths][kRetiredMax];
  uint32_t retiredCount[mi::kPaths];
};

namespace mi {

inline LumicMiContext_t *context(LumicDrvHandle_t h) {
  return h ? static_cast<LumicMiContext_t *>(h->miCtx) : nullptr;
}

// Buffers and picture set-up.
RESULT setupPicture(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t *buf);
RESULT programBuffer(LumicDrvHandle_t h, uint32_t path, const PicBufInfo_t *info);
// The picture description of a buffer, null when it has no metadata block.
PicBufInfo_t *info(BufMgmtBuffer_t *buf);
// Hands back whatever the path's slots hold with the flush events.
RESULT flushAll(uint32_t path, LumicMiContext_t *mc);
RESULT flushOne(uint32_t path, LumicMiContext_t *mc);
// Gives buffers parked by a deferred disable back once the hardware let go of them; at stop
// all of them.
void releaseRetired(LumicDrvHandle_t h, bool all = false);
// The disable command of the masked paths went out; the caller holds their mutexes.
void markDisableSent(LumicDrvHandle_t h, uint32_t mask);
// Work mode 3: a completed frame lets the read-DMA thread take the next input.
void rdmaFrameDone(LumicDrvHandle_t h);

}  // namespace mi

struct MiRdmaContext;

extern "C" {
RESULT LumicMiRdmaFlushBuffer(MiRdmaContext *c, uint32_t path, BufMgmtBuffer_t *buf);
RESULT LumicRequestAndSetupOneBuffer(LumicDrvHandle_t h, uint32_t path, uint32_t size);
RESULT LumicRequestAndSetupBuffers(LumicDrvHandle_t h, uint32_t path, uint32_t size);
RESULT LumicSetupPictureBuffer(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t *buf);
RESULT LumicMiSetBuffer(LumicDrvHandle_t h, uint32_t path, const PicBufInfo_t *info);
RESULT LumicFlushBuffer(uint32_t path, LumicMiContext_t *mc);
RESULT LumicFlushAllBuffers(uint32_t path, LumicMiContext_t *mc);
RESULT LumicFlushFullBuffers(uint32_t path, LumicMiContext_t *mc);
RESULT LumicMiGetBufferAddr(LumicDrvHandle_t h, uint32_t path, uint32_t *swPhy, uint32_t *swPhyShd, uint32_t *phy,
                            uint32_t *phyShd);
RESULT LumicMiGetShdBufStatus(LumicDrvHandle_t h, uint32_t path, uint32_t *pSame);
RESULT processFrameDone(uint32_t path, HalIrqCtx_t *pIrqCtx, LumicDrvHandle_t h);
int LumicMiIrq(HalIrqCtx_t *pIrqCtx);
int LumicMi2Irq(HalIrqCtx_t *pIrqCtx);
}
