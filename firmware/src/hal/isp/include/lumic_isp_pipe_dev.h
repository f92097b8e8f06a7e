/* The members of `ic_dev` that the pipeline blocks' drivers own (gamma, colour matrices,
 * defect pixels, companding), included by lumic_isp_dev.h. Pending flags are words the
 * setters' threads and the frame-end thread share; they are accessed atomically. */
#ifndef LUMIC_ISP_PIPE_DEV_H
#define LUMIC_ISP_PIPE_DEV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- RGB gamma ---- */
#define LUMIC_GAMMA_CHANNELS 3u
#define LUMIC_GAMMA_POINTS 64u
#define LUMIC_GAMMA_BOUNDS 63u
typedef struct {
  uint32_t px[LUMIC_GAMMA_POINTS];    /* segment exponents, 5 bits each */
  uint32_t datax[LUMIC_GAMMA_BOUNDS]; /* segment end positions */
  uint32_t curve[LUMIC_GAMMA_POINTS]; /* output values */
} LumicIspRgbGammaChannel_t;
typedef struct {
  LumicIspRgbGammaChannel_t ch[LUMIC_GAMMA_CHANNELS];
} LumicIspRgbGammaBlock_t;
typedef struct {
  uint32_t enable;
  uint32_t changed;               /* pending: the switch waits for frame end */
  uint32_t rgbgamma_data_changed; /* pending: a curve waits for frame end */
  uint32_t data_sel;              /* the staging block with the newest curve: 1 the first, 0 the second */
  LumicIspRgbGammaBlock_t staging[2];
  LumicIspRgbGammaBlock_t applied; /* the curve last written to the hardware */
} LumicIspRgbGammaDev_t;

/* ---- Lens shading ---- */
#define LUMIC_LSC_TABLES 4u
#define LUMIC_LSC_GRID 33u        /* nodes per row and per column of a gain table */
#define LUMIC_LSC_X_SECTORS 32u
#define LUMIC_LSC_Y_SECTORS 16u
#define LUMIC_LSC_NODES 1089u     /* 33 x 33 */
#define LUMIC_LSC_ROW_WORDS 17u   /* a packed row: 16 words of two columns, one of column 32 */
#define LUMIC_LSC_HW_WORDS 561u   /* a packed table: 33 rows of 17 words; the second half starts here */
typedef struct {
  uint32_t enable;
  uint32_t tbl_size_changed; /* pending: the sector programming waits for frame end */
  uint32_t tbl_sel_changed;  /* pending: the switch to tbl_sel waits for frame end */
  uint16_t matrix[LUMIC_LSC_TABLES][LUMIC_LSC_GRID][LUMIC_LSC_GRID]; /* 1024 is unity */
  uint16_t xGrad[LUMIC_LSC_X_SECTORS]; /* 0x7fff / xSize, 0 for a size of 0 */
  uint16_t yGrad[LUMIC_LSC_Y_SECTORS];
  uint16_t xSize[LUMIC_LSC_X_SECTORS]; /* sector widths in pixels */
  uint16_t ySize[LUMIC_LSC_Y_SECTORS];
  uint32_t packed[LUMIC_LSC_TABLES][LUMIC_LSC_NODES]; /* the lower half's work area, 561 words used */
  uint32_t tbl_sel; /* the half (0 or 1) the next switch selects */
} LumicIspLscDev_t;

/* ---- Cross-talk matrix ---- */
typedef struct {
  uint32_t enable;
  uint32_t ccMatrix[9]; /* 12 bits reach the hardware, 7 fraction bits */
  uint32_t ccOffset[3]; /* 12 bits reach the hardware */
} LumicIspXtalkDev_t;

/* ---- Colour space matrix ---- */
/* coeff_update bits: what the next programming writes beside the ranges. */
#define LUMIC_CC_UPDATE_COEFF 0x1u
#define LUMIC_CC_UPDATE_RANGE 0x2u
typedef struct {
  uint32_t enable;
  uint32_t changed; /* pending: programming waits for frame end */
  int16_t coeff[9]; /* 9-bit two's complement, 7 fraction bits */
  uint32_t coeff_update;
  uint32_t lumaFullRange;
  uint32_t chromaFullRange;
} LumicIspCcDev_t;

/* ---- Defect pixel cluster correction ---- */
typedef struct {
  uint32_t mode;
  uint32_t outMode;
  uint32_t setUse;
  uint32_t methodsSet[3];
  uint32_t set[3][5]; /* lineThresh, lineMadFac, pgFac, rndThresh, rgFac */
  uint32_t roLimits;
  uint32_t rndOffs;
} LumicIspDpccStaticConfig_t;
typedef struct {
  uint32_t enable;
  LumicIspDpccStaticConfig_t cfg;
  uint32_t cfgChanged; /* pending: programming waits for frame end */
} LumicIspDpccDev_t;

#define LUMIC_DPCC_BPT_MAX 2048u
typedef struct {
  uint16_t row;
  uint16_t col;
} LumicIspDpccBptEntry_t;
typedef struct {
  LumicIspDpccBptEntry_t entry[LUMIC_DPCC_BPT_MAX];
  uint16_t bptNum;
  uint8_t bptOutMode;
  uint32_t bptEnable;
  uint32_t bptChanged; /* pending: the table waits for frame end */
} LumicIspDpccBptDev_t;

/* ---- Companding ---- */
#define LUMIC_CMPD_POINTS 64u
typedef struct {
  uint32_t expandEnable;
  uint8_t curveHeader;
  uint8_t curvePx[LUMIC_CMPD_POINTS];
  uint32_t curveY[LUMIC_CMPD_POINTS];
  uint32_t curveXPos[LUMIC_CMPD_POINTS - 1];
  uint32_t curveYOut[LUMIC_CMPD_POINTS];
  uint8_t inBit;
  uint32_t blsEnable;
  uint32_t bls[4];
  uint32_t comp_w_data_changed; /* pending: the curve tables wait for frame end */
} LumicIspCmpdDev_t;

/* ---- Demosaic ---- */
typedef struct {
  uint16_t dmscDirThrMin;
  uint16_t dmscDirThrMax;
  uint8_t demosaicThr;
} LumicIspDmsc2Config_t;
typedef struct {
  uint8_t demoireAreaThr;
  uint8_t demoireSatShrink;
  uint16_t demoireR2;
  uint16_t demoireR1;
  uint8_t demoireT2Shift;
  uint8_t demoireT1;
  uint16_t demoireEdgeR2;
  uint16_t demoireEdgeR1;
  uint8_t demoireEdgeT2Shift;
  uint16_t demoireEdgeT1;
} LumicIspDmsc2DemoireConfig_t;
typedef struct {
  uint16_t sharpenFactorBlack;
  uint16_t sharpenFactorWhite;
  uint16_t sharpenClipBlack;
  uint16_t sharpenClipWhite;
  uint16_t sharpenT4Shift;
  uint16_t sharpenT3;
  uint8_t sharpenT2Shift;
  uint16_t sharpenT1;
  uint16_t sharpenR3;
  uint16_t sharpenR2;
  uint16_t sharpenR1;
  uint8_t sharpenSize;
  uint16_t denoiseStrength;
} LumicIspDmsc2SharpenConfig_t;
typedef struct {
  uint8_t sharpenLineShift1;
  uint16_t sharpenLineT1;
  uint16_t sharpenLineStrength;
  uint16_t sharpenLineR2;
  uint16_t sharpenLineR1;
} LumicIspDmsc2SharpenLineConfig_t;
typedef struct {
  uint16_t cbThrMax, cbThrMin, crThrMax, crThrMin, yThrMax, yThrMin;
} LumicIspDmsc2SkinConfig_t;
typedef struct {
  uint32_t cbCrMode; /* bit 0 Cr, bit 1 Cb */
  uint8_t depurpleSatShrink;
  uint8_t depurpleThr;
} LumicIspDmsc2DepurpleConfig_t;
typedef struct {
  uint16_t centerV, centerH;
  uint16_t aRed, aBlue, bRed, bBlue, cRed, cBlue;
  uint8_t xNs, xNf, yNs, yNf;
} LumicIspDmsc2CacConfig_t;

typedef struct {
  struct {
    LumicIspDmsc2Config_t cfg;
    uint32_t enable;
  } intp;
  uint8_t gfilter[9];
  struct {
    uint32_t enable;
    LumicIspDmsc2DemoireConfig_t cfg;
  } demoire;
  struct {
    uint32_t enable;
    LumicIspDmsc2SharpenConfig_t cfg;
  } sharpen;
  struct {
    uint32_t enable;
    LumicIspDmsc2SharpenLineConfig_t cfg;
  } sharpenLine;
  struct {
    uint32_t enable;
    LumicIspDmsc2SkinConfig_t cfg;
  } skin;
  struct {
    uint32_t enable;
    uint32_t crEnable;
    uint32_t cbEnable;
    uint8_t depurpleSatShrink;
    uint8_t depurpleThr;
  } depurple;
} LumicIspDmsc2Dev_t;

/* The chromatic aberration block: the argument of 0x2a05 and 0x2a13. */
typedef struct {
  uint32_t enable;
  uint16_t aBlue, aRed, bBlue, bRed, cBlue, cRed;
  uint8_t xNs, xNf, yNs, yNf;
  uint16_t centerH, centerV;
  uint32_t acqWidth, acqHeight;
} LumicIspDmscDev_t;

/* ---- Edge enhancement ---- */
#define LUMIC_EE_CURVE_POINTS 65u
typedef struct {
  uint32_t enable;
  uint8_t srcStrength;
  uint8_t strength;
  uint8_t flag;    /* control bit 1; always 0 */
  uint32_t yGain;  /* yUpGain in bits 15:0, yDownGain in 31:16 */
  uint32_t uv_gain;
  uint32_t edge_gain;
} LumicIspEeDev_t;
typedef struct {
  uint32_t enable;
  uint16_t lutXTbl[LUMIC_EE_CURVE_POINTS];
  uint16_t lutShiftTbl[LUMIC_EE_CURVE_POINTS];
  struct {
    uint32_t enable;
    uint8_t caMode;
    uint16_t lut_chroma[LUMIC_EE_CURVE_POINTS];
  } ca;
  struct {
    uint32_t enable;
    uint16_t lut_luma[LUMIC_EE_CURVE_POINTS];
  } dci;
} LumicIspCurveDev_t;

/* ---- 2D noise reduction ---- */
#define LUMIC_2DNR_SIGMA_POINTS 60u
#define LUMIC_2DNR_CURVE_POINTS 12u
typedef struct {
  uint32_t enable;
  uint32_t lumaEnable;
  uint32_t pregammaStrength;
  uint8_t strength;
  uint16_t sigmaYLut[LUMIC_2DNR_SIGMA_POINTS];
  uint16_t sigmaSqr;
  uint16_t weightMulFactor;
  uint16_t lumaCurveX[LUMIC_2DNR_CURVE_POINTS];
  uint16_t lumaCurveY[LUMIC_2DNR_CURVE_POINTS];
} LumicIsp2DnrDev_t;

/* ---- RGB-IR ---- */
typedef struct {
  uint32_t enable;
  uint32_t ctrlBit1, ctrlBit2; /* fixed 0 */
  uint8_t bpt;                 /* input Bayer pattern 0..15 */
  uint8_t outBpt;              /* output pattern 0..3 */
  uint8_t ctrlBits9;           /* fixed 0 */
  uint8_t ctrlBits13;          /* fixed 4 */
  uint32_t ctrlBit22, ctrlBit23; /* fixed 1 */
  uint32_t irRawOut;
  uint32_t rccc;
  uint32_t irThreshold, lThreshold;
  uint32_t bls[4];
  uint16_t gainR, gainG, gainB;
  uint16_t dpccMidTh[4];
  uint16_t dpccTh[4];
  int16_t ccMatrix[12]; /* signed 8.8; 11 bits reach the hardware */
  uint32_t irPx1;
  uint32_t irPy[16];
  uint32_t irPd[16];
  uint32_t lPd[16];
  uint32_t lPx1;
  uint32_t lPy[16];
  uint8_t sharpen0;
  uint16_t sharpen1[4];
  uint8_t sharpen5[3];
  uint16_t sharpen8;
  uint16_t width, height; /* IR denoise picture */
} LumicIspRgbirDev_t;

#ifdef __cplusplus
}

#include <stddef.h>
static_assert(sizeof(LumicIspDmscDev_t) == 32 && offsetof(LumicIspDmscDev_t, centerH) == 20, "cac block");
static_assert(sizeof(LumicIspEeDev_t) == 20, "edge-enhancement record");
static_assert(offsetof(LumicIspLscDev_t, matrix) == 12 && offsetof(LumicIspLscDev_t, xSize) == 8820 &&
                  offsetof(LumicIspLscDev_t, packed) == 8916 && sizeof(LumicIspLscDev_t) == 26344,
              "lens-shading record");
static_assert(sizeof(LumicIspRgbGammaBlock_t) == 2292, "gamma curve block");
static_assert(sizeof(LumicIspCcDev_t) == 40 && offsetof(LumicIspCcDev_t, coeff_update) == 28, "csm record");
static_assert(sizeof(LumicIspDpccStaticConfig_t) == 92 && sizeof(LumicIspDpccDev_t) == 100, "dpcc record");
static_assert(offsetof(LumicIspDpccBptDev_t, bptNum) == 8192 && sizeof(LumicIspDpccBptDev_t) == 8204,
              "dpcc table record");
static_assert(offsetof(LumicIspCmpdDev_t, curveY) == 72 && offsetof(LumicIspCmpdDev_t, inBit) == 836 &&
                  sizeof(LumicIspCmpdDev_t) == 864,
              "companding record");
#endif

#endif
