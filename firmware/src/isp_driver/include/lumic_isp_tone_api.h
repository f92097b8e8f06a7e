/* The upper halves of the two tone blocks, wide dynamic range (WDR 5.2) and global tone
 * mapping: the records they exchange with the tuning modules and their operations, each
 * taking the driver handle first. Included by lumic_drv_api.h.
 *
 * Every operation but Init and Release answers 8 for a null handle or a context without a
 * binder, 9 for a null table or output; a setter answers its command's result. */
#ifndef LUMIC_ISP_TONE_API_H
#define LUMIC_ISP_TONE_API_H

#include <stdint.h>

#include "lumic_isp_tone_dev.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LumicDrvContext_s LumicDrvContext_t;

/* ---- Wide dynamic range ---- */
typedef struct {
  uint8_t strength;
  uint8_t highStrength;
  uint16_t lowStrength;
} LumicIspWdr5Strength_t;
typedef struct {
  uint8_t dampMode, dampFilterSize, dampCurveCoef, dampAvgCoef, dampCoefIncLimit;
  uint32_t dampLothr;
  uint8_t dampCoefDecLimit;
  uint16_t dampSlope;
  uint8_t dampAvgMin, dampAvgMax, dampCurveMin, dampCurveMax;
} LumicIspWdr5Damp_t;

RESULT LumicIspWdr5Init(LumicDrvContext_t *handle);
RESULT LumicIspWdr5Release(LumicDrvContext_t *handle);
/* 6 while the acquisition window is under 16 pixels wide or high: the block has no blocks. */
RESULT LumicIspWdr5Enable(LumicDrvContext_t *handle);
RESULT LumicIspWdr5Disable(LumicDrvContext_t *handle);
RESULT LumicIspWdr5LightEnable(LumicDrvContext_t *handle);
RESULT LumicIspWdr5LightDisable(LumicDrvContext_t *handle);
/* Byte 0 strength, byte 1 highStrength, bytes 2-3 lowStrength. */
RESULT LumicIspWdr5SetStrengthConfig(LumicDrvContext_t *handle, uint32_t config);
RESULT LumicIspWdr5GetStrengthConfig(LumicDrvContext_t *handle, LumicIspWdr5Strength_t *pConfig);
RESULT LumicIspWdr5SetContrast(LumicDrvContext_t *handle, int16_t contrast);
RESULT LumicIspWdr5GetContrast(LumicDrvContext_t *handle, int16_t *pContrast);
RESULT LumicIspWdr5SetBayerRatio(LumicDrvContext_t *handle, uint16_t ratio);
RESULT LumicIspWdr5SetEntropySlope(LumicDrvContext_t *handle, uint16_t slope, uint16_t base);
RESULT LumicIspWdr5GetEntropySlope(LumicDrvContext_t *handle, uint16_t *pSlope, uint16_t *pBase);
RESULT LumicIspWdr5SetLocalFlatMode(LumicDrvContext_t *handle, uint16_t mode);
RESULT LumicIspWdr5GetLocalFlatMode(LumicDrvContext_t *handle, uint16_t *pMode);
RESULT LumicIspWdr5SetLocalFlatLevel(LumicDrvContext_t *handle, uint8_t level);
RESULT LumicIspWdr5GetLocalFlatLevel(LumicDrvContext_t *handle, uint16_t *pLevel);
RESULT LumicIspWdr5SetGlobalFlatLevel(LumicDrvContext_t *handle, uint8_t level);
RESULT LumicIspWdr5GetGlobalFlatLevel(LumicDrvContext_t *handle, uint16_t *pLevel);
RESULT LumicIspWdr5SetGlobalFixedWeight(LumicDrvContext_t *handle, uint16_t weight);
RESULT LumicIspWdr5GetGlobalFixedWeight(LumicDrvContext_t *handle, uint16_t *pWeight);
/* The held-back tables: while the previous one waits for frame end a new one is dropped (0). */
RESULT LumicIspWdr5SetHistgram(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetShift(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pShift,
                            const LumicIspWdr5Table_t *pShift0);
RESULT LumicIspWdr5SetGammaPre(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetGammaDown(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetEntropy(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetDistance(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetDifference(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetFlatFactor(LumicDrvContext_t *handle, const uint32_t (*pFactor)[LUMIC_WDR5_FLAT_TAPS]);
RESULT LumicIspWdr5SetFlatLevel(LumicDrvContext_t *handle, const uint8_t (*pLevel)[LUMIC_WDR5_FLAT_TAPS]);
RESULT LumicIspWdr5GetFlatLevel(LumicDrvContext_t *handle, uint8_t (*pLevel)[LUMIC_WDR5_FLAT_TAPS]);
/* The tables written at once. */
RESULT LumicIspWdr5SetGammaUp(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5GetGammaUp(LumicDrvContext_t *handle, LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetWeightRaw(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5GetWeightRaw(LumicDrvContext_t *handle, LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetMaxGain(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5GetMaxGain(LumicDrvContext_t *handle, LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetMinGain(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5GetMinGain(LumicDrvContext_t *handle, LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5SetDeGamma(LumicDrvContext_t *handle, const LumicIspWdr5Table_t *pTable);
RESULT LumicIspWdr5GetDeGamma(LumicDrvContext_t *handle, LumicIspWdr5Table_t *pTable);
/* 18 values each; the shift table is held back while pending, the other two are not. */
RESULT LumicIspWdr5SetSat(LumicDrvContext_t *handle, const uint32_t *pX, const uint32_t *pShift, const uint32_t *pSat);
RESULT LumicIspWdr5GetSat(LumicDrvContext_t *handle, uint32_t *pX, uint32_t *pShift, uint32_t *pSat);
/* First word: bytes 0-2 the RGB coefficients, byte 3 the first colour weight; second word:
 * bytes 0-1 the other two colour weights, byte 2 the lightness weight. */
RESULT LumicIspWdr5SetLumaConfig(LumicDrvContext_t *handle, uint32_t word0, uint32_t word1);
/* Seven bytes: the three coefficients, the three colour weights, the lightness weight. */
RESULT LumicIspWdr5GetLumaConfig(LumicDrvContext_t *handle, uint8_t *pLuma);
RESULT LumicIspWdr5SetLightSat(LumicDrvContext_t *handle, uint8_t lothr, uint32_t slope);
RESULT LumicIspWdr5GetLightSat(LumicDrvContext_t *handle, uint8_t *pLothr, uint32_t *pSlope);
RESULT LumicIspWdr5SetHaloColorThr(LumicDrvContext_t *handle, const uint32_t *pThr);
RESULT LumicIspWdr5GetHaloColorThr(LumicDrvContext_t *handle, uint32_t *pThr);
RESULT LumicIspWdr5SetHlc(LumicDrvContext_t *handle, uint8_t ctrl, uint32_t base, uint8_t slope);
RESULT LumicIspWdr5GetHlc(LumicDrvContext_t *handle, uint8_t *pCtrl, uint32_t *pBase, uint8_t *pSlope);
/* word0: bytes 0-3 mode, filter size, curve coefficient, average coefficient; word3: byte 0
 * the decrease limit, bits 16-31 the slope; word4: bytes 0-3 average min and max, curve min
 * and max (little-endian throughout). */
RESULT LumicIspWdr5SetDampConfig(LumicDrvContext_t *handle, uint32_t word0, uint8_t coefIncLimit, uint32_t lothr,
                                 uint32_t word3, uint32_t word4);
RESULT LumicIspWdr5GetDampConfig(LumicDrvContext_t *handle, LumicIspWdr5Damp_t *pConfig);

/* ---- Global tone mapping ---- */
typedef struct {
  uint8_t lightnessWeight, weight0, weight1, weight2;
} LumicIspGtmWeights_t;
typedef struct {
  uint8_t rCoeff, gCoeff, bCoeff;
} LumicIspGtmCoeff_t;
typedef struct {
  uint32_t luma[LUMIC_GTM_POINTS];
} LumicIspGtmCurve_t;
typedef struct {
  uint32_t lumaMin;
  uint32_t lumaMax;
  uint32_t hist[LUMIC_GTM_BINS];
} LumicIspGtmStatistics_t;

RESULT LumicIspGtmInit(LumicDrvContext_t *handle);
RESULT LumicIspGtmRelease(LumicDrvContext_t *handle);
RESULT LumicIspGtmEnable(LumicDrvContext_t *handle);
RESULT LumicIspGtmDisable(LumicDrvContext_t *handle);
RESULT LumicIspGtmBWCorEnable(LumicDrvContext_t *handle);
RESULT LumicIspGtmBWCorDisable(LumicDrvContext_t *handle);
/* A weight or coefficient above 128, a base of 0x1000000 or more, a negative slope or a curve
 * point above 0xfffff: 6. The getters copy out first and then check the same way. */
RESULT LumicIspGtmSetWeights(LumicDrvContext_t *handle, const LumicIspGtmWeights_t *pWeights);
RESULT LumicIspGtmGetWeights(LumicDrvContext_t *handle, LumicIspGtmWeights_t *pWeights);
RESULT LumicIspGtmSetCoeff(LumicDrvContext_t *handle, LumicIspGtmCoeff_t coeff);
RESULT LumicIspGtmGetCoeff(LumicDrvContext_t *handle, LumicIspGtmCoeff_t *pCoeff);
RESULT LumicIspGtmSetBWCorBaseSlope(LumicDrvContext_t *handle, uint32_t base, int32_t slope);
RESULT LumicIspGtmGetBWCorBaseSlope(LumicDrvContext_t *handle, uint32_t *pBase, int32_t *pSlope);
/* Stores point by point: a point out of range leaves the earlier ones stored, unsent. */
RESULT LumicIspGtmSetCurve(LumicDrvContext_t *handle, const LumicIspGtmCurve_t *pCurve);
/* 13 for a null curve. */
RESULT LumicIspGtmGetCurve(LumicDrvContext_t *handle, LumicIspGtmCurve_t *pCurve);
/* The frame's histogram and luma bounds; the record is filled even when the read fails. */
RESULT LumicIspGtmStat(LumicDrvContext_t *handle, LumicIspGtmStatistics_t *pStatistics);
/* The histogram from the statistics-output block into the block's statistics; in tile mode
 * each bin is the sum over every ISP of the tile. */
void LumicIspGtmGetStatistics(LumicDrvContext_t *handle);

#ifdef __cplusplus
}

static_assert(sizeof(LumicIspGtmStatistics_t) == 520 && sizeof(LumicIspGtmCurve_t) == 516, "tone-mapping records");
static_assert(sizeof(LumicIspWdr5Strength_t) == 4 && sizeof(LumicIspWdr5Damp_t) == 20, "WDR records");
#endif

#endif
