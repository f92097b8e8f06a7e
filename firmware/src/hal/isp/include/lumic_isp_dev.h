/* The lower device structure `ic_dev` that both halves of the ISP driver share: the upper
 * half writes a block's member and sends the block's command, the lower half reads the
 * member and programs the registers. Every member stands in its place; a block's own record
 * is filled by that block's driver. Pending flags and other words written by one thread and
 * read by another are accessed atomically (std::atomic_ref), their layout plain. Register
 * routing's tile mode copies and splits these records per tile, so they lie here, below both
 * the driver and the routing, with the private commands' argument records. */
#ifndef LUMIC_ISP_DEV_H
#define LUMIC_ISP_DEV_H

#include <stddef.h>
#include <stdint.h>

#include "cam_device_api.h"
#include "lumic_isp_pipe_dev.h"
#include "lumic_isp_tone_dev.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Register routing's handle of the ISP a device writes through; only its address is kept here. */
typedef struct VirtualHalContext_s VirtualHalContext_t;
typedef struct LumicIspDev_s LumicIspDev_t;

/* A window of four u16: hOffset, vOffset, width, height. */
typedef struct {
  uint16_t hOffset;
  uint16_t vOffset;
  uint16_t width;
  uint16_t height;
} LumicIspWindow_t;

/* The ISP input set-up (base command 0x0003), hardware values. */
typedef struct {
  uint32_t mode;           /* 0..6 */
  uint32_t sampleEdge;     /* 0, 1 */
  uint32_t hSyncPol;       /* 0, 1 */
  uint32_t vSyncPol;       /* 0, 1 */
  uint32_t bayerPattern;   /* 0..3 */
  uint32_t conv422;        /* 0..2 */
  uint32_t ccirSeq;        /* 0..3 */
  uint32_t fieldSelection; /* 0..2 */
  uint32_t inputSelection; /* 0 */
  uint32_t latencyFifo;    /* 0, 1 */
  LumicIspWindow_t acqWindow;
  LumicIspWindow_t outWindow;
  LumicIspWindow_t isWindow;
  uint32_t acqExtra;       /* kept, not programmed */
  uint32_t nrRelocDisable; /* 1 while noise-reduction relocation is off */
} LumicIspInputCfg_t;

/* Digital gain: U8.8 gains. */
typedef struct {
  uint16_t gainR;
  uint16_t gainB;
  uint16_t gainGr;
  uint16_t gainGb;
} LumicIspDgConfig_t;
typedef struct {
  uint32_t enable;
  LumicIspDgConfig_t gains;
  uint32_t changed; /* pending: the enable waits for frame end */
} LumicIspDgDev_t;

/* Output and input multiplexer (register 0x0018). */
typedef struct {
  uint32_t pathMode;       /* bits 1:0 */
  uint32_t ctrlBit11;
  uint32_t pathEnableMask; /* bits 14:12 */
  uint32_t ctrlBit10;
  uint32_t ctrlBits6_4;
  uint32_t ifSelectValue;  /* bits 9:8 */
  uint8_t irSelect;        /* bit 29 */
  uint8_t ctrlBit30;
  uint8_t ctrlBit18;
} LumicIspMuxCfg_t;

/* White-balance gains, 1/1024 units; the argument block of every group-0x1d command. */
typedef struct {
  uint16_t gainR;
  uint16_t gainGr;
  uint16_t gainGb;
  uint16_t gainB;
} LumicIspWbGains_t;
typedef struct {
  uint8_t reserved0[6];
  LumicIspWbGains_t gains;
  uint16_t x, y, width, height; /* measurement window, rewritten per tile */
  uint8_t reserved1[18];
} LumicIspWbDev_t;

/* One output path as the lower layer programs it. */
typedef struct {
  uint32_t enable;
  uint32_t outputType;
  uint32_t dataMode;
  uint32_t scalerDataMode; /* 5: chroma halved vertically */
  uint32_t layout;
  uint32_t alignMode;
  uint32_t swaps[3];
  uint32_t yuvStride;
  uint32_t rawStride;
  uint32_t inWidth;
  uint32_t inHeight;
  uint32_t outWidth;
  uint32_t outHeight;
  uint32_t axiPortId;
  uint32_t hScale;
  uint32_t vScale;
  uint32_t reserved0;
  uint32_t yuvBitWidth;
  uint32_t tileWidth;
  uint32_t reserved1;
  uint8_t yuvChannelOrder;
  uint8_t alpha;
  uint8_t spare[2];
  uint32_t yRange;
  uint32_t cbcrRange;
  uint32_t updatePending;
  uint32_t disablePending;
} LumicMiPathConfig_t;
#define LUMIC_MI_PATH_COUNT 5u
typedef struct {
  LumicMiPathConfig_t path[LUMIC_MI_PATH_COUNT];
  uint32_t reserved0;
  uint32_t tileMode;
  uint32_t reserved1;
} LumicMiConfig_t;

/* Crop window of each of the three output paths; the record is the argument of 0x2f00. */
typedef LumicIspWindow_t LumicIspCropWindow_t;
typedef struct {
  uint32_t enable;
  LumicIspCropWindow_t window;
} LumicIspCropPath_t;
typedef struct {
  LumicIspCropPath_t path[3];
} LumicIspCropDev_t;

/* The safety block: every setting of the safety mechanisms, also the argument block of every
 * group-0x31 command (the lower half reads it here, not the argument). 308 bytes. */
typedef struct {
  uint32_t crcLevel;         /* 0 line level inside the regions, 1 frame level; bit 0 programmed */
  uint32_t eccEnable;
  uint32_t pixelCountEnable; /* also read by the output multiplexer */
  uint32_t timeOutEnable;    /* the flag the last time-out command carried */
  uint32_t bistEnable;
  uint32_t bistPowerUpEnable;
  uint32_t crcInRevEnMode;   /* CamDeviceFusaCrcReverseMode_t */
  uint32_t crcOutRevEn;
  uint32_t crcXorEn;
  uint32_t crcEnable;
  uint32_t ahbTimeOutEn;     /* fault injection, the words of CamDeviceFaultInjectConfig_t */
  uint32_t dupEn;
  uint32_t ecc2bitEn;
  uint32_t ecc1bitEn;
  uint32_t mcmReadCrc;
  CamDeviceFusaCrcRoiConfig_t crcMpRoi;
  CamDeviceFusaCrcRoiConfig_t crcSp1Roi;
  CamDeviceFusaCrcRoiConfig_t crcSp2Roi;
  CamDeviceFusaPixelCountSize_t mrszSize; /* expected pixel counts */
  CamDeviceFusaPixelCountSize_t srsz1Size;
  CamDeviceFusaPixelCountSize_t srsz2Size;
  CamDeviceFusaPixelCountSize_t filtSize;
  CamDeviceFusaBistConfig_t bist;
} LumicIspFuSaConfig_t;

/* Statistics output (0x3000); staEnable gates the histogram read-out on the ISP interrupt. */
typedef struct {
  uint32_t staEnable;
  uint32_t stitchEnable;
  uint8_t axiPortId;
  uint64_t statisticsAddress; /* the statistics-output block; 0 when none is held */
} LumicIspStaDev_t;

/* Exposure measurement (0x0e00). */
typedef struct {
  uint32_t enable;
  uint16_t hOffset, vOffset, width, height;
  uint8_t inputSelect;
  uint64_t statisticsAddress; /* the unit's own block; 0 when none is held */
  uint8_t axiPortId;
} LumicIspExpDev_t;

/* 256-bin histogram (0x2600). */
typedef struct {
  uint32_t enable;
  uint32_t mode;
  uint32_t stepSize;
  uint16_t hOffset, vOffset, subWidth, subHeight;
  uint8_t gridWeights[25];
} LumicIspHistDev_t;

/* 64-bin histogram (0x2800). */
typedef struct {
  uint32_t enable;
  uint8_t channel;
  uint32_t mode;
  uint8_t stepSize;
  uint32_t stepFactor;
  uint8_t rCoeff, gCoeff, bCoeff;
  uint8_t subSampleShift;
  uint16_t subSampleOffset;
  uint32_t reserved;
  uint16_t hOffset, vOffset, subWidth, subHeight;
  uint8_t gridWeights[25];
  uint16_t width, height;
} LumicIspHist64Dev_t;

/* Auto-focus measurement (0x0400), 56 bytes. */
typedef struct {
  uint32_t enable;
  uint32_t threshold;
  LumicIspWindow_t windows[3];
  uint8_t unused0[12];
  uint32_t luminanceShift;
  uint32_t tenengradShift;
  uint8_t unused1[4];
} LumicIspAfmDev_t;

/* Test pattern generator settings; the argument of 0x0102. frameNum also bounds the frames
 * the memory interface completes (0: unlimited). */
typedef struct {
  uint32_t reserved0;
  uint32_t imageType;
  uint32_t frameNum;
  uint32_t bayerPattern;
  uint32_t colorDepth;
  uint32_t resolution;
  uint16_t pixleGap;
  uint16_t lineGap;
  uint16_t gapStandard;
  uint16_t reserved1;
  uint32_t extraWord;
  uint16_t timing[10];
} LumicIspTpgDev_t;

/* Colour processing (0x2c00, written at once). */
typedef struct {
  uint32_t enable;
  uint8_t contrast;
  int32_t bright;
  uint8_t saturation;
  uint8_t hue;
  uint32_t lumaOutFull;
  uint32_t chromaOutFull;
  uint32_t lumaInFull;
} LumicIspCprocDev_t;

/* Green equilibration (0x2e00, written at once). */
typedef struct {
  uint32_t enable;
  uint16_t threshold;
  uint16_t auxValue;
} LumicIspGeDev_t;

/* The argument of the buffer-register command. */
typedef struct {
  uint32_t type;
  uint32_t path;
  uint32_t baseAddr[3];
  uint32_t size[3];
  uint32_t offset[4]; /* Y, Cb, Cr, raw */
} LumicMiBufferCmd_t;

/* The read channel's configuration of one picture. */
typedef struct {
  uint32_t type; /* raw data mode 10, 11, 13, 14, 15, 17, 18 or 19 */
  uint32_t baseAddr;
  uint32_t width;
  uint32_t height;
  uint32_t reserved0[2];
  uint32_t align; /* 0..4 */
  uint8_t id;     /* channel, 0 */
  uint8_t axiPortId;
  uint8_t reserved1[2];
  uint32_t lineWidthEnable; /* 1: lines of lineWidth pixels out of lines of width (tile mode) */
  uint32_t lineWidth;
  uint32_t tileHeight;
  uint8_t rawSwap;
  uint8_t reserved2[3];
} LumicMiRdmaCfg_t;

struct LumicIspDev_s {
  uint8_t devIndex;
  VirtualHalContext_t *hVirtualHal;
  LumicIspInputCfg_t input;
  LumicIspDgDev_t dgain;
  LumicIspTpgDev_t tpg;
  LumicIspMuxCfg_t mux;
  LumicIspWbDev_t wb;
  LumicIspLscDev_t lsc;
  LumicIspXtalkDev_t xtalk;
  LumicIspCcDev_t cc;
  LumicMiConfig_t miCfg;
  LumicIspEeDev_t ee;
  LumicIspHistDev_t hist;
  LumicIspFuSaConfig_t fusa;
  LumicIspHist64Dev_t hist64;
  LumicIspDpccDev_t dpcc;
  LumicIspDmscDev_t dmsc;
  LumicIspAfmDev_t afm;
  LumicIspExpDev_t exp;
  LumicIsp2DnrDev_t dnr2;
  LumicIspCmpdDev_t comp;
  LumicIspCprocDev_t cproc;
  LumicIspRgbGammaDev_t rgbgamma;
  LumicIspDmsc2Dev_t dmsc2;
  LumicIspGeDev_t ge;
  LumicIspCurveDev_t curve;
  LumicIspRgbirDev_t rgbir;
  uint32_t miIrqInfoSet[2];
  LumicIspCropDev_t crop;
  LumicIspDpccBptDev_t dpcc_bpt;
  LumicIspWdr5Dev_t wdr5;
  LumicIspStaDev_t sta;
  LumicIspGtmDev_t gtm;
  uint32_t lowPower;
};

#ifdef __cplusplus
}

static_assert(sizeof(LumicIspWbDev_t) == 40, "white-balance record");
static_assert(sizeof(LumicIspCropDev_t) == 36, "crop record");
static_assert(sizeof(LumicIspFuSaConfig_t) == 308 && offsetof(LumicIspFuSaConfig_t, crcMpRoi) == 60 &&
                  offsetof(LumicIspFuSaConfig_t, mrszSize) == 84 && offsetof(LumicIspFuSaConfig_t, bist) == 116,
              "the safety block");
static_assert(sizeof(LumicIspAfmDev_t) == 56 && offsetof(LumicIspAfmDev_t, luminanceShift) == 44, "auto-focus record");
static_assert(sizeof(LumicIspTpgDev_t) == 56 && offsetof(LumicIspTpgDev_t, timing) == 36, "test-pattern record");
static_assert(sizeof(LumicMiBufferCmd_t) == 48, "buffer-register command");
static_assert(sizeof(LumicMiRdmaCfg_t) == 48, "the read channel's configuration record");
#endif

#endif
