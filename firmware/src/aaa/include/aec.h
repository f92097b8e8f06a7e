/* The built-in AE algorithm: its context with defaults, configuration, mode, ROI, status and
 * reset, the metering of one frame of statistics, and the per-frame exposure control. Reached
 * only through the 3A instance layer; results are the layer's numbers (kvo3a.h). */
#ifndef AEC_H
#define AEC_H

#include <stdint.h>

#include "kvo3a.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AEC_EXP_ROWS 10u      /* row 0 sensor minima, 1..8 the configured table, 9 maxima */
#define AEC_RING_SIZE 6u      /* frames per cycle, at most */
#define AEC_LOWLIGHT_POINTS 8u

typedef struct AecExpRow_s {
  float intTime;
  float aGain;
  float dGain;
  float ispGain;
} AecExpRow_t;

typedef struct AecContext_s {
  Kvo3AAeController_t *hController;
  Kvo3AAeMetaDataController_t *hMetaDataController;
  float setPoint;
  float tolerance;       /* percent of the target */
  float flickerTime;     /* seconds */
  uint32_t semMode;
  float target;
  float dampOver;
  float dampUnder;
  float dampUnderRatio;
  float dampUnderGain;
  float dampOverRatio;
  float dampOverGain;
  float motionFilter;
  float motionThreshold;
  float targetFilter;
  float lowlightLinearRepress[AEC_LOWLIGHT_POINTS];
  float lowlightLinearGain[AEC_LOWLIGHT_POINTS];
  uint32_t lowlightLinearLevel;
  float lowlightHdrRepress[AEC_LOWLIGHT_POINTS];
  float lowlightHdrGain[AEC_LOWLIGHT_POINTS];
  uint32_t lowlightHdrLevel;
  float wdrContrastMin;
  float wdrContrastMax;
  uint32_t aeStrategyMode;
  float highLightLumathr;
  float histRatioSlope;
  float maxHistOffset;
  float lowLightLumathr;
  Kvo3ARoiWindow_t roiWindow[KVO3A_ROI_WINDOWS];
  uint8_t roiNum;
  float roiWeight;
  uint32_t aeState;       /* 0 never run, 1 running, 2 locked */
  uint32_t convergeState; /* 1 last error outside the tolerance, 2 inside */
  float unscaledLuma;
  float meanLuma;
  float prevMeanLuma;
  float curExposure;
  float convertedExposure;
  float expRing[AEC_RING_SIZE];
  float smoothRing[AEC_RING_SIZE];
  float prevLuxIndex;
  float smoothedTarget;
  float contrastWeight;
  float *lumaGrid;        /* gridSize x gridSize, allocated at the first frame */
  float motion;
  uint8_t gridSize;
  uint8_t hdrRatioValid;
  float hdrRatio;
  AecExpRow_t expTable[AEC_EXP_ROWS];
  float windowWeight[1024];
  float minExpForExlight;
  float maxExpForExlight;
  float irStrengthLast;
  float irStrengthPrev;
  uint32_t performanceMode; /* statistics step 1, 2 or 4 */
  uint8_t frameCalEnable;
  float lumindexCalib;
} AecContext_t;

typedef struct KvoAeConfig_s {
  float setPoint;
  float tolerance;
  float dampOver;
  float dampUnder;
  float dampUnderRatio;
  float dampUnderGain;
  float dampOverRatio;
  float dampOverGain;
  float motionFilter;
  float motionThreshold;
  float targetFilter;
  float lowlightLinearRepress[AEC_LOWLIGHT_POINTS];
  float lowlightLinearGain[AEC_LOWLIGHT_POINTS];
  uint32_t lowlightLinearLevel;
  float lowlightHdrRepress[AEC_LOWLIGHT_POINTS];
  float lowlightHdrGain[AEC_LOWLIGHT_POINTS];
  uint32_t lowlightHdrLevel;
  float wdrContrastMin;
  float wdrContrastMax;
  AecExpRow_t expTable[AEC_EXP_ROWS];
  float expv2WindowWeight[1024];
  float minExpForExlight;
  float maxExpForExlight;
  uint32_t performanceMode;
  uint8_t frameCalEnable;
  uint32_t aeStrategyMode;
  float highLightLumathr;
  float histRatioSlope;
  float maxHistOffset;
  float lowLightLumathr;
  float lumindexCalib;
} KvoAeConfig_t;

AecContext_t *AecCreateInstance(void);
/* The defaults of a new context (block pointers and luma grid untouched). */
void AecSetDefaults(AecContext_t *ctx);
void AecDestroyInstance(AecContext_t *ctx);
uint32_t AecSetConfig(AecContext_t *ctx, const KvoAeConfig_t *config);
uint32_t AecSetMode(AecContext_t *ctx, const KvoAeMode_t *mode);
uint32_t AecSetROI(AecContext_t *ctx, const Kvo3ARoi_t *roi);
uint32_t AecGetStatus(AecContext_t *ctx, uint32_t *status);
uint32_t AeReset(AecContext_t *ctx);

/* The first three steps of every frame: statistics intake, metering, lux index. */
uint32_t AeStatisticProcess(AecContext_t *ctx, const Kvo3AEventData_t *event);
uint32_t AeCalcMeanLuma(AecContext_t *ctx, const Kvo3AEventData_t *event);
uint32_t AecCaclIndex(AecContext_t *ctx);

/* One frame: new exposure into the controller block (or nothing, while accepted or held). */
uint32_t AecPostEvent(AecContext_t *ctx, const Kvo3AEventData_t *event);
uint32_t AecMetaDataEvent(AecContext_t *ctx, const Kvo3AMetaDataEvent_t *event);

/* The steps of the exposure control, for their tests. */
uint32_t AecSceneEvaluation(AecContext_t *ctx, uint8_t gridSize);
uint32_t AeAdptiveCalc(AecContext_t *ctx);
uint32_t AecExposureConvert(AecContext_t *ctx, float exposure);

#ifdef __cplusplus
}
#endif

#endif
