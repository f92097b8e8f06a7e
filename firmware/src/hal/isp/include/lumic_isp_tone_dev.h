/* The members of `ic_dev` of the two tone blocks: wide dynamic range (WDR 5.2) and global
 * tone mapping. Included by lumic_isp_dev.h. Words that the setters' threads and the frame-end
 * thread share (pending flags, tables) are accessed atomically. */
#ifndef LUMIC_ISP_TONE_DEV_H
#define LUMIC_ISP_TONE_DEV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Wide dynamic range ---- */
#define LUMIC_WDR5_POINTS 65u
#define LUMIC_WDR5_FLAT_ROWS 16u
#define LUMIC_WDR5_FLAT_TAPS 17u
#define LUMIC_WDR5_LEVEL_ROWS 4u
#define LUMIC_WDR5_SAT_POINTS 18u
#define LUMIC_WDR5_HALO_VALUES 36u

/* One value per curve sample point, in the hardware's fixed-point format. */
typedef struct {
  uint32_t v[LUMIC_WDR5_POINTS];
} LumicIspWdr5Table_t;

typedef struct {
  uint32_t resolutionConfigured; /* 1 once the lower half programmed the block geometry */
  uint16_t ctrlValue;
  uint32_t enable;
  uint16_t blockHeight;
  uint16_t blockWidth;
  uint32_t blockAreaNorm;
  uint8_t weight[4];
  uint8_t strength;
  uint16_t lowStrength;
  uint8_t highStrength;
  uint16_t bayerRatio;
  int16_t contrast;
  uint16_t entropyBase;
  uint16_t entropySlope;
  uint32_t blockHeightNorm;
  uint32_t blockWidthNorm;
  uint32_t normConst;
  uint16_t widthRemainderMask;
  uint16_t heightRemainderMask;
  uint8_t adjustSlope[2];
  uint32_t localFlatMode;
  uint8_t localFlatLevel;
  uint32_t globalCurveMode;
  uint8_t globalFlatLevel;
  uint16_t globalFixedWeight;
  LumicIspWdr5Table_t histogram;
  LumicIspWdr5Table_t lutShift;
  LumicIspWdr5Table_t lutShift0;
  LumicIspWdr5Table_t gammaPre;
  LumicIspWdr5Table_t gammaUp;
  LumicIspWdr5Table_t gammaDown;
  LumicIspWdr5Table_t entropy;
  LumicIspWdr5Table_t distanceWeight;
  LumicIspWdr5Table_t differenceWeight;
  LumicIspWdr5Table_t weightRaw;
  LumicIspWdr5Table_t maxGain;
  LumicIspWdr5Table_t minGain;
  uint32_t flatFactor[LUMIC_WDR5_FLAT_ROWS][LUMIC_WDR5_FLAT_TAPS];
  uint8_t flatLevel[LUMIC_WDR5_LEVEL_ROWS][LUMIC_WDR5_FLAT_TAPS];
  uint32_t satX[LUMIC_WDR5_SAT_POINTS];
  uint32_t satShift[LUMIC_WDR5_SAT_POINTS];
  uint32_t sat[LUMIC_WDR5_SAT_POINTS];
  LumicIspWdr5Table_t degamma;
  LumicIspWdr5Table_t logCurve; /* source of the default gammaUp; never sent */
  /* Pending: the table waits for frame end (and the upper half keeps the first one). */
  uint32_t wdr5_histogram_w_data_changed;
  uint32_t wdr5_lut_shift_w_data_changed;
  uint32_t wdr5_gammapre_w_data_changed;
  uint32_t wdr5_gammadown_w_data_changed;
  uint32_t wdr5_entropy_w_data_changed;
  uint32_t wdr5_lut_shift0_w_data_changed;
  uint32_t wdr5_lut_distance_weight_w_data_changed;
  uint32_t wdr5_difference_weight_w_data_changed;
  uint32_t wdr5_flat_factor_w_data_changed;
  uint32_t wdr5_flat_level_w_data_changed;
  uint32_t wdr5_sat_shift_w_data_changed;
  uint8_t wdrRgbCoef[3];
  uint8_t wdrColorWeight[3];
  uint8_t wdrLightnessWeight;
  uint32_t lightEnable;
  uint8_t lightSatLothr;
  uint32_t lightSatSlope;
  uint32_t haloColorThr[LUMIC_WDR5_HALO_VALUES];
  uint8_t hlcCtrl;
  uint32_t hlcBase;
  uint8_t hlcSlope;
  uint8_t dampMode;
  uint8_t dampFilterSize;
  uint8_t dampCurveCoef;
  uint8_t dampAvgCoef;
  uint8_t dampCoefIncLimit;
  uint32_t dampLothr;
  uint8_t dampCoefDecLimit;
  uint16_t dampSlope;
  uint8_t dampAvgMin;
  uint8_t dampAvgMax;
  uint8_t dampCurveMin;
  uint8_t dampCurveMax;
} LumicIspWdr5Dev_t;

/* ---- Global tone mapping ---- */
#define LUMIC_GTM_POINTS 129u
#define LUMIC_GTM_BINS 128u
#define LUMIC_GTM_POINT_MAX 0xfffffu

/* The last statistics read: the argument of 0x1201. */
typedef struct {
  uint32_t hist[LUMIC_GTM_BINS];
  uint32_t lumaMin;
  uint32_t lumaMax;
} LumicIspGtmStatBlock_t;

typedef struct {
  uint32_t enable;
  uint32_t bwCorrectEnable;
  uint8_t statStepX; /* set by the lower half: odd, 1..125 */
  uint8_t statStepY; /* always statStepX */
  uint8_t rCoeff, gCoeff, bCoeff; /* 1/128 units, 0..128 */
  uint32_t base;                  /* below 0x1000000 */
  int32_t slope;                  /* not negative */
  uint8_t lightnessWeight, weight0, weight1, weight2; /* 0..128 */
  uint32_t luma[LUMIC_GTM_POINTS];
  LumicIspGtmStatBlock_t stat;
} LumicIspGtmDev_t;

#ifdef __cplusplus
}

#include <stddef.h>
static_assert(sizeof(LumicIspWdr5Table_t) == 260, "one WDR curve");
static_assert(offsetof(LumicIspWdr5Dev_t, histogram) == 76 && offsetof(LumicIspWdr5Dev_t, flatFactor) == 3196 &&
                  offsetof(LumicIspWdr5Dev_t, wdr5_histogram_w_data_changed) == 5088 &&
                  sizeof(LumicIspWdr5Dev_t) == 5324,
              "WDR block record");
static_assert(sizeof(LumicIspGtmStatBlock_t) == 520 && offsetof(LumicIspGtmDev_t, luma) == 28 &&
                  sizeof(LumicIspGtmDev_t) == 1064,
              "tone-mapping record");
#endif

#endif
