/* The upper halves of the pipeline blocks (gamma, colour matrices, defect pixels,
 * companding): the records they exchange with their callers and their operations, each
 * taking the driver handle first. Included by lumic_drv_api.h. */
#ifndef LUMIC_ISP_PIPE_API_H
#define LUMIC_ISP_PIPE_API_H

#include <stdint.h>

#include "lumic_isp_pipe_dev.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Passes settings for the image-processing blocks between their callers and the driver context,
   one record type per block or sub-block. A typical block is initialised with the driver handle,
   given its record by a set call, switched on by its own enable call and read back by a get call.
   Set calls take const records, so the caller's data is input only, while get calls fill memory
   the caller provides. The context is merely declared here, because lumic_drv_api.h includes this
   header before it defines the structure, and pointers need no more than the name. */
typedef struct LumicDrvContext_s LumicDrvContext_t;

/* ---- RGB gamma ---- */
typedef struct {
  /* One entry per channel. The checked size of 1524 bytes gives 508 bytes or 127 words for each of
     three channels: 64 in px and 63 in datax, one fewer than there are points. */
  struct {
    uint32_t px[LUMIC_GAMMA_POINTS];
    uint32_t datax[LUMIC_GAMMA_BOUNDS];
  } ch[LUMIC_GAMMA_CHANNELS];
} LumicIspRgbGammaCurve_t;
/* The output values of the three channels. */
typedef struct {
  /* Indexed by channel first, then by point: 3 * 64 words make the checked 768 bytes. It holds the
     output side only; the px and datax values belong to LumicIspRgbGammaCurve_t. */
  uint32_t curve[LUMIC_GAMMA_CHANNELS][LUMIC_GAMMA_POINTS];
} LumicIspRgbGammaTable_t;
RESULT LumicIspRgbGammaInit(LumicDrvContext_t *handle);
RESULT LumicIspRgbGammaRelease(LumicDrvContext_t *handle);
RESULT LumicIspRgbGammaEnable(LumicDrvContext_t *handle);
/* Gives back the output values alone. A caller that wants to change the curve later has to keep
   its own copy of the px and datax part, because LumicIspRgbGammaSetCurve takes both records. */
RESULT LumicIspRgbGammaGetConfig(LumicDrvContext_t *handle, LumicIspRgbGammaTable_t *pTable);
/* The two records describe one curve together, so they have to come from the same calculation:
   outputs paired with points from another curve would give a wrong gamma without any error. */
RESULT LumicIspRgbGammaSetCurve(LumicDrvContext_t *handle, const LumicIspRgbGammaCurve_t *pCurve,
                                const LumicIspRgbGammaTable_t *pTable);

/* ---- Lens shading ---- */
/* The four gain tables, as the matrix of CamDeviceLscManualConfig_t. */
typedef struct {
  /* Four tables of 33 by 33 gains: 4 * 33 * 33 = 4356 half-words, or 8712 bytes. The layout equals
     the matrix of the camera device's manual configuration, so the dimensions cannot be changed on
     this side alone. */
  uint16_t matrix[LUMIC_LSC_TABLES][LUMIC_LSC_GRID][LUMIC_LSC_GRID];
} LumicIspLscTables_t;
typedef struct {
  /* The x and y sizes together are 48 half-words, the checked 96 bytes. The driver derives
     gradients from these sizes when they are stored, so a size and its gradient have to change
     together. */
  uint16_t xSize[LUMIC_LSC_X_SECTORS];
  uint16_t ySize[LUMIC_LSC_Y_SECTORS];
} LumicIspLscSectorConfig_t;
/* Loads the default tables and sectors and programs them (sectors first); the first
 * failing command's result. */
RESULT LumicIspLscInit(LumicDrvContext_t *handle);
RESULT LumicIspLscRelease(LumicDrvContext_t *handle);
RESULT LumicIspLscEnable(LumicDrvContext_t *handle);
RESULT LumicIspLscDisable(LumicDrvContext_t *handle);
/* 8 without handle, ISP unit or binder; 9 for a null output. */
RESULT LumicIspLscGetLenseShadeCorrection(LumicDrvContext_t *handle, LumicIspLscTables_t *pTables);
/* Writes the tables into the half not in use; while the ISP runs the switch waits for frame
 * end. 13 for a null record. */
RESULT LumicIspLscSetLenseShadeCorrection(LumicDrvContext_t *handle, const LumicIspLscTables_t *pTables);
/* Even while no write of the stored tables runs, and moved on by every write: a caller that
 * kept the tables it wrote knows them to be the stored ones while this stays what it read after
 * its write. 1 (odd, never such a value) without handle, ISP unit or binder. */
uint32_t LumicIspLscTablesVersion(LumicDrvContext_t *handle);
/* While the ISP runs, new sizes are programmed at frame end, so what this call returns need not
   yet be what the hardware uses for the current frame. */
RESULT LumicIspLscGetLenseShadeSectorConfig(LumicDrvContext_t *handle, LumicIspLscSectorConfig_t *pConfig);
/* Stores the sizes and their gradients; programmed at frame end while the ISP runs. A null
 * record switches the block off instead. */
RESULT LumicIspLscSetLenseShadeSectorConfig(LumicDrvContext_t *handle, const LumicIspLscSectorConfig_t *pConfig);

/* ---- Cross-talk matrix ---- */
typedef struct {
  /* Unsigned, whereas the colour space matrix below uses int16_t for its nine values. The same
     bits read differently: 0xffff is 65535 here and -1 there, so do not copy one matrix into the
     other without converting it. */
  uint16_t coeff[9];
} LumicIspXTalkMatrix_t;
typedef struct {
  uint16_t offset[3];
} LumicIspXTalkOffset_t;
RESULT LumicIspCcmInit(LumicDrvContext_t *handle);
RESULT LumicIspCcmRelease(LumicDrvContext_t *handle);
RESULT LumicIspCcmEnable(LumicDrvContext_t *handle);
RESULT LumicIspCcmDisable(LumicDrvContext_t *handle);
RESULT LumicIspSetCrossTalkCoefficients(LumicDrvContext_t *handle, const LumicIspXTalkMatrix_t *pMatrix);
RESULT LumicIspGetCrossTalkCoefficients(LumicDrvContext_t *handle, LumicIspXTalkMatrix_t *pMatrix);
/* The offsets travel apart from the matrix. A change of both takes two calls, and a frame may fall
   between them with the new matrix and the old offsets. */
RESULT LumicIspSetCrossTalkOffset(LumicDrvContext_t *handle, const LumicIspXTalkOffset_t *pOffset);
RESULT LumicIspGetCrossTalkOffset(LumicDrvContext_t *handle, LumicIspXTalkOffset_t *pOffset);

/* ---- Colour space matrix (ranges: 1 limited, 2 full) ---- */
typedef struct {
  /* Signed, so negative coefficients can be given directly as negative numbers. */
  int16_t coeff[9];
} LumicIspCsmCoefficients_t;
RESULT LumicIspCsmInit(LumicDrvContext_t *handle);
RESULT LumicIspCsmRelease(LumicDrvContext_t *handle);
RESULT LumicIspSetColorConversionCoefficients(LumicDrvContext_t *handle, const LumicIspCsmCoefficients_t *pCoeff);
/* Luma first, then chroma, the reverse of LumicIspCprocSetRanges. Both arguments are plain
   integers, so a swap compiles silently; zero is outside the stated codes. */
RESULT LumicIspSetColorConversionRange(LumicDrvContext_t *handle, uint32_t lumaRange, uint32_t chromaRange);
RESULT LumicIspGetColorConversionRange(LumicDrvContext_t *handle, uint32_t *pLumaRange, uint32_t *pChromaRange);

/* ---- Defect pixel cluster correction ---- */
typedef struct {
  /* Entry i of this array and entry i of bptPosY form one pixel position, so sorting or removing
     entries has to be done in both. With 2048 places each, the arrays take 8192 of the 8196 bytes. */
  uint16_t bptPosX[LUMIC_DPCC_BPT_MAX];
  uint16_t bptPosY[LUMIC_DPCC_BPT_MAX];
  /* Counts the entries in use. The type can hold up to 65535, far more than the arrays have room
     for, which is why LumicIspDpccConfigBpt checks it before storing: 2048 is accepted, 2049 is
     refused with 6. */
  uint16_t bptNum;
  uint8_t bptOutMode;
  uint8_t bptEnable;
} LumicIspDpccBpt_t;
RESULT LumicIspDpccInit(LumicDrvContext_t *handle);
RESULT LumicIspDpccRelease(LumicDrvContext_t *handle);
RESULT LumicIspDpccEnable(LumicDrvContext_t *handle);
RESULT LumicIspDpccDisable(LumicDrvContext_t *handle);
RESULT LumicIspDpccSetStaticConfig(LumicDrvContext_t *handle, const LumicIspDpccStaticConfig_t *pConfig);
RESULT LumicIspDpccGetStaticConfig(LumicDrvContext_t *handle, LumicIspDpccStaticConfig_t *pConfig);
/* A table of more than 2048 entries is refused with 6 and nothing stored. */
RESULT LumicIspDpccConfigBpt(LumicDrvContext_t *handle, const LumicIspDpccBpt_t *pBpt);
/* The record is a little over 8 KiB, so mind the stack of the calling task. Read only the first
   bptNum positions. */
RESULT LumicIspDpccGetBptConfig(LumicDrvContext_t *handle, LumicIspDpccBpt_t *pBpt);

/* ---- Companding ---- */
typedef struct {
  /* The checked total of 324 bytes is 4 for this word, 64 for the byte-sized curvePx and 256 for
     the 64 words of curveY. As 64 is a multiple of four, no padding falls between the two arrays. */
  uint32_t curveHeader;
  uint8_t curvePx[LUMIC_CMPD_POINTS];
  uint32_t curveY[LUMIC_CMPD_POINTS];
} LumicIspCmpdExpandConfig_t;
typedef struct {
  uint32_t bls[4];
  /* A single byte after four words, so three bytes of padding follow and the record takes 20
     bytes. Clear the record before filling it if it is ever compared as raw memory. */
  uint8_t inBit;
} LumicIspCmpdBls_t;
RESULT LumicIspCmpdInit(LumicDrvContext_t *handle);
RESULT LumicIspCmpdRelease(LumicDrvContext_t *handle);
RESULT LumicIspCmpdExpandSetConfig(LumicDrvContext_t *handle, const LumicIspCmpdExpandConfig_t *pConfig);
RESULT LumicIspCmpdExpandGetConfig(LumicDrvContext_t *handle, LumicIspCmpdExpandConfig_t *pConfig);
/* Black levels and the expand curve have separate records and set calls, so updating one does not
   require the caller to rebuild the other. */
RESULT LumicIspCmpdBlsSetBlackLevel(LumicDrvContext_t *handle, const LumicIspCmpdBls_t *pConfig);
RESULT LumicIspCmpdBlsGetBlackLevel(LumicDrvContext_t *handle, LumicIspCmpdBls_t *pConfig);
RESULT LumicIspCmpdExpandEnable(LumicDrvContext_t *handle);
RESULT LumicIspCmpdExpandDisable(LumicDrvContext_t *handle);
RESULT LumicIspCmpdExpandIsActivated(LumicDrvContext_t *handle, uint32_t *pEnabled);

/* ---- Demosaic ---- */
RESULT LumicIspDmsc2Init(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2Release(LumicDrvContext_t *handle);
/* Switches the demosaic block as such. Six parts of it have an enable and disable pair of their
   own below: demoire, sharpen, line sharpen, skin, depurple and CAC. */
RESULT LumicIspDmsc2Enable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2Disable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2DemoireEnable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2DemoireDisable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2SharpenEnable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2SharpenDisable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2SharpenLineEnable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2SharpenLineDisable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2SkinEnable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2SkinDisable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2DepurpleEnable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2DepurpleDisable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2CacEnable(LumicDrvContext_t *handle);
RESULT LumicIspDmsc2CacDisable(LumicDrvContext_t *handle);
/* The general settings only. Each of the six parts has its own record type, so passing the record
   of one part to the set call of another is caught by a C++ compiler. */
RESULT LumicIspDmsc2SetCfg(LumicDrvContext_t *handle, const LumicIspDmsc2Config_t *pConfig);
RESULT LumicIspDmsc2GetCfg(LumicDrvContext_t *handle, LumicIspDmsc2Config_t *pConfig);
RESULT LumicIspDmsc2DemoireSetCfg(LumicDrvContext_t *handle, const LumicIspDmsc2DemoireConfig_t *pConfig);
RESULT LumicIspDmsc2DemoireGetCfg(LumicDrvContext_t *handle, LumicIspDmsc2DemoireConfig_t *pConfig);
RESULT LumicIspDmsc2SharpenSetCfg(LumicDrvContext_t *handle, const LumicIspDmsc2SharpenConfig_t *pConfig);
RESULT LumicIspDmsc2SharpenGetCfg(LumicDrvContext_t *handle, LumicIspDmsc2SharpenConfig_t *pConfig);
RESULT LumicIspDmsc2SharpenLineSetCfg(LumicDrvContext_t *handle, const LumicIspDmsc2SharpenLineConfig_t *pConfig);
RESULT LumicIspDmsc2SharpenLineGetCfg(LumicDrvContext_t *handle, LumicIspDmsc2SharpenLineConfig_t *pConfig);
RESULT LumicIspDmsc2SkinSetCfg(LumicDrvContext_t *handle, const LumicIspDmsc2SkinConfig_t *pConfig);
RESULT LumicIspDmsc2SkinGetCfg(LumicDrvContext_t *handle, LumicIspDmsc2SkinConfig_t *pConfig);
RESULT LumicIspDmsc2DepurpleSetCfg(LumicDrvContext_t *handle, const LumicIspDmsc2DepurpleConfig_t *pConfig);
RESULT LumicIspDmsc2DepurpleGetCfg(LumicDrvContext_t *handle, LumicIspDmsc2DepurpleConfig_t *pConfig);
/* The CAC calls end in SetConfig and GetConfig, where the other demosaic parts use SetCfg and
   GetCfg. Keep this in mind when searching for all the set calls. */
RESULT LumicIspDmsc2CacSetConfig(LumicDrvContext_t *handle, const LumicIspDmsc2CacConfig_t *pConfig);
RESULT LumicIspDmsc2CacGetConfig(LumicDrvContext_t *handle, LumicIspDmsc2CacConfig_t *pConfig);

/* ---- Edge enhancement ---- */
typedef struct {
  /* One byte in front of 16-bit gains, so a padding byte follows it and another follows
     srcStrength; the record takes 12 bytes. Comparing two records with memcmp can therefore report
     a difference where no setting differs. */
  uint8_t strength;
  uint16_t yUpGain;
  uint16_t yDownGain;
  uint16_t uvGain;
  uint16_t edgeGain;
  uint8_t srcStrength;
} LumicIspEeConfig_t;
typedef struct {
  /* Paired by index with lutShiftTbl. The chroma and luma tables below have the same number of
     points, so a change to LUMIC_EE_CURVE_POINTS alters the layout of all three records at once. */
  uint16_t lutXTbl[LUMIC_EE_CURVE_POINTS];
  uint16_t lutShiftTbl[LUMIC_EE_CURVE_POINTS];
} LumicIspCurveDx_t;
typedef struct {
  uint32_t caMode; /* 0..2 */
  uint16_t lutChromaTbl[LUMIC_EE_CURVE_POINTS];
} LumicIspCaConfig_t;
typedef struct {
  uint16_t lutLumaTbl[LUMIC_EE_CURVE_POINTS];
} LumicIspDciConfig_t;
RESULT LumicIspEeInit(LumicDrvContext_t *handle);
RESULT LumicIspEeRelease(LumicDrvContext_t *handle);
RESULT LumicIspEeEnable(LumicDrvContext_t *handle);
RESULT LumicIspEeDisable(LumicDrvContext_t *handle);
RESULT LumicIspEeSetConfig(LumicDrvContext_t *handle, const LumicIspEeConfig_t *pConfig);
RESULT LumicIspEeGetConfig(LumicDrvContext_t *handle, LumicIspEeConfig_t *pConfig);
RESULT LumicIspCurveEnable(LumicDrvContext_t *handle);
RESULT LumicIspCurveDisable(LumicDrvContext_t *handle);
RESULT LumicIspSetCurveDx(LumicDrvContext_t *handle, const LumicIspCurveDx_t *pCurveDx);
RESULT LumicIspCaEnable(LumicDrvContext_t *handle);
RESULT LumicIspCaDisable(LumicDrvContext_t *handle);
RESULT LumicIspCaSetConfig(LumicDrvContext_t *handle, const LumicIspCaConfig_t *pCaCfg);
RESULT LumicIspCaGetConfig(LumicDrvContext_t *handle, LumicIspCaConfig_t *pCaCfg);
RESULT LumicIspDciEnable(LumicDrvContext_t *handle);
RESULT LumicIspDciDisable(LumicDrvContext_t *handle);
RESULT LumicIspDciSetConfig(LumicDrvContext_t *handle, const LumicIspDciConfig_t *pDciCfg);
RESULT LumicIspDciGetConfig(LumicDrvContext_t *handle, LumicIspDciConfig_t *pDciCfg);

/* ---- 2D noise reduction ---- */
typedef struct {
  uint32_t pregammaStrength;
  /* A padding byte separates this from the 16-bit table that follows, so fill the record by field
     and not by copying packed bytes. */
  uint8_t strength;
  uint16_t sigmaYLut[LUMIC_2DNR_SIGMA_POINTS];
  uint16_t weightMulFactor;
  uint16_t sigmaSqr;
} LumicIsp2DnrConfig_t;
typedef struct {
  /* Point i of the curve is lumaCurveX[i] with lumaCurveY[i]; both arrays have to be filled over
     their full length, because the record carries no count of valid points. */
  uint16_t lumaCurveX[LUMIC_2DNR_CURVE_POINTS];
  uint16_t lumaCurveY[LUMIC_2DNR_CURVE_POINTS];
} LumicIsp2DnrLumaCurve_t;
RESULT LumicIsp2DnrInit(LumicDrvContext_t *handle);
RESULT LumicIsp2DnrRelease(LumicDrvContext_t *handle);
RESULT LumicIsp2DnrEnable(LumicDrvContext_t *handle);
RESULT LumicIsp2DnrDisable(LumicDrvContext_t *handle);
/* A separate switch for the luma curve, beside the one for the whole noise reduction. Its curve
   also has its own set and get calls. */
RESULT LumicIsp2DnrLumaEnable(LumicDrvContext_t *handle);
RESULT LumicIsp2DnrLumaDisable(LumicDrvContext_t *handle);
RESULT LumicIsp2DnrSetConfig(LumicDrvContext_t *handle, const LumicIsp2DnrConfig_t *pConfig);
RESULT LumicIsp2DnrGetConfig(LumicDrvContext_t *handle, LumicIsp2DnrConfig_t *pConfig);
RESULT LumicIsp2DnrSetLumaCurve(LumicDrvContext_t *handle, const LumicIsp2DnrLumaCurve_t *pCurve);
RESULT LumicIsp2DnrGetLumaCurve(LumicDrvContext_t *handle, LumicIsp2DnrLumaCurve_t *pCurve);

/* ---- RGB-IR ---- */
typedef struct {
  uint32_t irThreshold;
  uint32_t lThreshold;
  /* Twelve signed values, three more than the cross-talk and colour space matrices hold, so
     neither of those records can stand in for this one. */
  int16_t ccMatrix[12];
} LumicIspRgbirConfig_t;
typedef struct {
  uint16_t gainR, gainG, gainB;
} LumicIspRgbirWbConfig_t;
typedef struct {
  /* The driver does not read these bytes. They must stay because they put width at offset 56,
     where the caller's layout has it; dropping them would make the driver take other data for the
     size. */
  uint8_t reserved[56];
  /* Signed, unlike height, so its largest value is 32767. A width of 40000 would be read back as
     -25536. */
  int16_t width;
  uint16_t height;
} LumicIspRgbirDenoiseConfig_t;
typedef struct {
  uint16_t dpccTh[4];
  uint16_t dpccMidTh[4];
} LumicIspRgbirDpccConfig_t;
typedef struct {
  /* Two curves of equal shape follow each other, ir and l. Each takes one start word and two
     arrays of 16, which is 33 words or 132 bytes, so the whole record is 264 bytes. */
  uint32_t irPx1;
  uint32_t irPd[16];
  uint32_t irPy[16];
  uint32_t lPx1;
  uint32_t lPd[16];
  uint32_t lPy[16];
} LumicIspRgbirDesConfig_t;
typedef struct {
  /* The same four-word array as in the companding black levels, but without an input bit field, so
     the two record types are not interchangeable. */
  uint32_t bls[4];
} LumicIspRgbirBls_t;
RESULT LumicIspRgbirInit(LumicDrvContext_t *handle);
RESULT LumicIspRgbirRelease(LumicDrvContext_t *handle);
RESULT LumicIspRgbirEnable(LumicDrvContext_t *handle);
RESULT LumicIspRgbirDisable(LumicDrvContext_t *handle);
RESULT LumicIspRgbirIsEnabled(LumicDrvContext_t *handle, uint32_t *pEnabled);
RESULT LumicIspRgbirIrRawOutEnable(LumicDrvContext_t *handle);
RESULT LumicIspRgbirIrRawOutDisable(LumicDrvContext_t *handle);
RESULT LumicIspRgbirSetConfig(LumicDrvContext_t *handle, const LumicIspRgbirConfig_t *pRgbirCfg);
RESULT LumicIspRgbirGetConfig(LumicDrvContext_t *handle, LumicIspRgbirConfig_t *pRgbirCfg);
RESULT LumicIspRgbirWbSetWbCfg(LumicDrvContext_t *handle, const LumicIspRgbirWbConfig_t *pWbCfg);
RESULT LumicIspRgbirDenoiseSetConfig(LumicDrvContext_t *handle, const LumicIspRgbirDenoiseConfig_t *pRgbirCfg);
RESULT LumicIspRgbirDpccSetConfig(LumicDrvContext_t *handle, const LumicIspRgbirDpccConfig_t *pConfig);
RESULT LumicIspRgbirDpccGetConfig(LumicDrvContext_t *handle, LumicIspRgbirDpccConfig_t *pConfig);
/* Two plain pointers without a count, so nothing in the call says how many words are expected.
   Caller and driver have to agree on the length, and a change on one side must be made on the
   other as well. */
RESULT LumicIspRgbirSetBpt(LumicDrvContext_t *handle, const uint32_t *pBpt, const uint32_t *pOutBpt);
RESULT LumicIspRgbirGetBpt(LumicDrvContext_t *handle, uint32_t *pBpt, uint32_t *pOutBpt);
RESULT LumicIspRgbirSetDesCfg(LumicDrvContext_t *handle, const LumicIspRgbirDesConfig_t *pDesCfg);
RESULT LumicIspRgbirGetDesCfg(LumicDrvContext_t *handle, LumicIspRgbirDesConfig_t *pDesCfg);
RESULT LumicIspRgbirBlsSetBlackLevel(LumicDrvContext_t *handle, const LumicIspRgbirBls_t *pConfig);
RESULT LumicIspRgbirBlsGetBlackLevel(LumicDrvContext_t *handle, LumicIspRgbirBls_t *pConfig);
RESULT LumicIspRgbirRcccEnable(LumicDrvContext_t *handle);
RESULT LumicIspRgbirRcccDisable(LumicDrvContext_t *handle);
RESULT LumicIspSetIrSel(LumicDrvContext_t *handle, uint32_t irSel);
RESULT LumicIspGetIrSel(LumicDrvContext_t *handle, uint32_t *pIrSel);

#ifdef __cplusplus
}

/* These totals depend on the point and channel constants of the device header. If one of them
   changes, the build stops here, which is the sign that callers filling the records by layout need
   the same change. */
static_assert(sizeof(LumicIspRgbGammaCurve_t) == 1524 && sizeof(LumicIspRgbGammaTable_t) == 768, "gamma records");
static_assert(sizeof(LumicIspLscTables_t) == 8712 && sizeof(LumicIspLscSectorConfig_t) == 96, "lens-shading records");
static_assert(sizeof(LumicIspDpccBpt_t) == 8196, "bad pixel table record");
static_assert(sizeof(LumicIspCmpdExpandConfig_t) == 324, "companding curve record");
/* The offset is checked as well as the size, because moving two bytes from the leading block to
   the end would keep the total of 56 + 2 + 2 = 60 and still shift width. */
static_assert(offsetof(LumicIspRgbirDenoiseConfig_t, width) == 56 && sizeof(LumicIspRgbirDenoiseConfig_t) == 60,
              "RGB-IR denoise record: the leading block the driver does not read, then the size");
#endif

#endif
