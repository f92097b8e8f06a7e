/* The memory interface: five output paths that write finished pictures into buffers the
 * camera engine lends, the picture description each filled buffer carries to Linux, the
 * callbacks through which buffers are asked for and handed back, and the path set-up calls.
 * Every call takes the driver handle first. */
#ifndef LUMIC_MI_API_H
#define LUMIC_MI_API_H

#include <stddef.h>
#include <stdint.h>

#include "buf_mgmt.h"
#include "lumic_drv_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  LUMIC_MI_PATH_MAIN = 0,
  LUMIC_MI_PATH_SELF1 = 1,
  LUMIC_MI_PATH_SELF2 = 2,
  LUMIC_MI_PATH_MAIN_RAW = 3,
  LUMIC_MI_PATH_HDR_RAW = 4, /* set up by LumicMiStart, never enabled by mask */
} LumicMiPath_t;

/* Data modes; the same numbers are the picture types of PicBufInfo_t. */
#define LUMIC_MI_DATAMODE_DISABLED 1u
#define LUMIC_MI_DATAMODE_BYTE 2u
#define LUMIC_MI_DATAMODE_YUV444 3u
#define LUMIC_MI_DATAMODE_YUV422 4u
#define LUMIC_MI_DATAMODE_YUV420 5u
#define LUMIC_MI_DATAMODE_YUV400 6u
#define LUMIC_MI_DATAMODE_RGB888 7u
#define LUMIC_MI_DATAMODE_RGB888B 8u
#define LUMIC_MI_DATAMODE_RGB565 9u
#define LUMIC_MI_DATAMODE_RAW8 10u
#define LUMIC_MI_DATAMODE_RAW12 11u
#define LUMIC_MI_DATAMODE_RAW10 13u
#define LUMIC_MI_DATAMODE_RAW14 14u
#define LUMIC_MI_DATAMODE_RAW16 15u
#define LUMIC_MI_DATAMODE_RAW20 16u
#define LUMIC_MI_DATAMODE_RAW24 18u
#define LUMIC_MI_DATAMODE_MAX 20u

#define LUMIC_MI_LAYOUT_PLANAR 1u
#define LUMIC_MI_LAYOUT_SEMIPLANAR 2u
#define LUMIC_MI_LAYOUT_INTERLEAVED 3u

/* 0 with a buffer, 10 when none is available, another value on error. */
typedef int (*LumicMiRequestCb_t)(uint32_t path, BufMgmtBuffer_t **ppBuffer, void *pUserContext);
typedef void (*LumicMiEventCb_t)(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pUserContext);
typedef int (*LumicMiBufAllocCb_t)(void *pUserContext, uint32_t size);
typedef int (*LumicMiBufFreeCb_t)(void *pUserContext, uint32_t address);

/* One plane of a picture description. */
typedef struct {
  uint32_t secondAddr; /* the buffer's second address plus the plane's start */
  uint32_t baseAddr;   /* the buffer's address plus the plane's start */
  uint32_t width;      /* pixels */
  int32_t lineLength;  /* bytes, what the hardware writes a line */
  uint32_t height;     /* lines */
  uint8_t alignMode;   /* 0..4 */
  uint8_t bitWidth;    /* 0 8-bit, 1 10-bit, 2 12-bit */
  uint8_t spare[2];
} PicBufPlaneInfo_t;

/* The picture description at the start of a buffer's metadata block; it goes to Linux with
 * the buffer, so its offsets are a file format. */
typedef struct {
  uint32_t type;      /* the path's data mode */
  uint32_t layout;    /* 0x10 combined, 0x20 semi-planar, 0x30 planar; raw 0x10 + Bayer pattern */
  uint32_t alignment; /* 16 */
  uint32_t reserved0[11];
  uint32_t frameCount; /* written at frame end */
  uint32_t reserved1[199];
  int32_t rgbOrder;
  int32_t swaps[3];
  uint32_t planeOffset[4]; /* Y, Cb, Cr, raw */
  uint32_t reserved2[2];
  PicBufPlaneInfo_t plane[3];
} PicBufInfo_t;

typedef struct {
  uint32_t y, cb, cr, raw;
} LumicMiBufferOffset_t;

typedef struct {
  uint32_t yRange;
  uint32_t cbCrRange;
} LumicIspYuvRange_t;

/* What the read channel reads of a picture: ok 0 for a data mode it cannot read. */
typedef struct {
  uint32_t ok;
  uint32_t lineBytes;      /* a line of width pixels */
  uint32_t lineWidthBytes; /* a line of lineWidth pixels */
  uint64_t pictureBytes;   /* lineBytes x height, unwrapped */
} LumicMiRdmaLines_t;
LumicMiRdmaLines_t LumicMiRdmaLineLengths(const LumicMiRdmaCfg_t *pCfg);

/* ---- Read DMA (work modes 2 and 3): input buffers come through its own callbacks ---- */
RESULT LumicMiRdmaInit(LumicDrvHandle_t handle);
RESULT LumicMiRdmaRelease(LumicDrvHandle_t handle);
RESULT LumicMiCreateRdmaThread(LumicDrvHandle_t handle);
RESULT LumicMiDestroyRdmaThread(LumicDrvHandle_t handle);
RESULT LumicMiRdmaRegisterRequestCb(LumicDrvHandle_t handle, LumicMiRequestCb_t func, void *pUserContext);
RESULT LumicMiRdmaDeRegisterRequestCb(LumicDrvHandle_t handle);
RESULT LumicMiRdmaRegisterEventCb(LumicDrvHandle_t handle, LumicMiEventCb_t func, void *pUserContext);
RESULT LumicMiRdmaDeRegisterEventCb(LumicDrvHandle_t handle);
int rdmaIrqHandler(HalIrqCtx_t *pIrqCtx);

/* ---- Context, callbacks, paths ---- */
RESULT LumicMiInit(LumicDrvHandle_t handle);
RESULT LumicMiRelease(LumicDrvHandle_t handle);
RESULT LumicMiRegisterRequestCb(LumicDrvHandle_t handle, LumicMiRequestCb_t func, void *pUserContext);
RESULT LumicMiDeRegisterRequestCb(LumicDrvHandle_t handle);
RESULT LumicMiRegisterEventCb(LumicDrvHandle_t handle, LumicMiEventCb_t func, void *pUserContext);
RESULT LumicMiDeRegisterEventCb(LumicDrvHandle_t handle);
RESULT LumicMiRegisterBufPairCb(LumicDrvHandle_t handle, LumicMiBufAllocCb_t alloc, LumicMiBufFreeCb_t release,
                                void *pUserContext);
RESULT LumicMiDeRegisterBufPairCb(LumicDrvHandle_t handle);
RESULT LumicMiPathEnable(LumicDrvHandle_t handle, uint32_t mask);
RESULT LumicMiPathDisable(LumicDrvHandle_t handle, uint32_t mask);
RESULT LumicMiStart(LumicDrvHandle_t handle);
RESULT LumicMiStop(LumicDrvHandle_t handle);
RESULT LumicMiControlSp2Ref(LumicDrvHandle_t handle, uint32_t command);

/* ---- Path set-up ---- */
RESULT LumicMiSetResolution(LumicDrvHandle_t handle, uint32_t path, uint32_t inWidth, uint32_t inHeight,
                            uint32_t outWidth, uint32_t outHeight, uint32_t scalerDataMode);
RESULT LumicMiSetPathOutType(LumicDrvHandle_t handle, uint32_t path, uint32_t type);
RESULT LumicMiSetDataMode(LumicDrvHandle_t handle, uint32_t path, uint32_t mode);
RESULT LumicMiSetDataAlignMode(LumicDrvHandle_t handle, uint32_t path, uint32_t mode);
RESULT LumicMiSetDataYUVMode(LumicDrvHandle_t handle, uint32_t path, uint32_t bitWidth);
RESULT LumicMiSetDataLayout(LumicDrvHandle_t handle, uint32_t path, uint32_t layout);
RESULT LumicMiSetDataSwap(LumicDrvHandle_t handle, uint32_t path, uint32_t swap1, uint32_t swap2, uint32_t swap3);
RESULT LumicMiSetDataYuvChannelOrder(LumicDrvHandle_t handle, uint32_t path, uint32_t order);
RESULT LumicMiSetDataAlpha(LumicDrvHandle_t handle, uint32_t path, uint32_t alpha);
RESULT LumicMiSetBufferOffset(LumicDrvHandle_t handle, uint32_t path, const LumicMiBufferOffset_t *pOffset);
RESULT LumicMiSetBufferStride(LumicDrvHandle_t handle, uint32_t path, uint32_t yuvStride, uint32_t rawStride);
RESULT LumicIspFormatConvSetYuvRange(LumicDrvHandle_t handle, uint32_t path, const LumicIspYuvRange_t *pRange);

/* ---- Interrupt routines (HAL threads of sources 3 and 18) ---- */
int LumicMiIrqProcess(HalIrqCtx_t *pIrqCtx);
int LumicMiJdpIrq(HalIrqCtx_t *pIrqCtx);

#ifdef __cplusplus
}

static_assert(sizeof(PicBufPlaneInfo_t) == 24, "plane description");
static_assert(offsetof(PicBufInfo_t, frameCount) == 56 && offsetof(PicBufInfo_t, rgbOrder) == 856 &&
                  offsetof(PicBufInfo_t, swaps) == 860 && offsetof(PicBufInfo_t, planeOffset) == 872 &&
                  offsetof(PicBufInfo_t, plane) == 896 && sizeof(PicBufInfo_t) == 968,
              "the picture description Linux reads");
#endif

#endif
