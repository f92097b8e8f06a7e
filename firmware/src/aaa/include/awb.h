/* The built-in AWB algorithm: its context with defaults, configuration, mode, ROI, status and
 * reset, the exposure prior that adapts the damping, the metadata path, and the per-frame white
 * point classification, gains, colour temperature and lock. Reached only through the 3A instance
 * layer; results are the layer's numbers (kvo3a.h). */
#ifndef AWB_H
#define AWB_H

#include <stdint.h>

#include "kvo3a.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AWB_ILLUMINATIONS 10u
#define AWB_CURVE_POINTS 16u
#define AWB_LEVEL_POINTS 18u
#define AWB_CUSTOM_POINTS 25u
#define AWB_EXP_PRIOR_RING 50u
#define AWB_CCT_ILLUMINANTS 7u  /* illuminants with a colour temperature */
#define AWB_HISTORY 3u

typedef struct AwbCtrlIllumination_s {
  char name[20];
  uint8_t tag;
  uint32_t indoor;
  uint32_t awbAuto;
  float manualCcMatrix[9];
  float manualCcOffset[3];
  float manualWb[4];  /* R, Gr, Gb, B */
} AwbCtrlIllumination_t;

/* The sensor module's calibration as the algorithm takes it. */
typedef struct KvoAwbCalibData_s {
  float rgProjIndoorMin;
  float rgProjMax;
  float kFactor;
  float centerLineRg;
  float centerLineBg;
  float centerLineD;
  float fade1[AWB_CURVE_POINTS];
  float fade1GainDist[AWB_CURVE_POINTS];
  uint32_t fade1Num[AWB_CURVE_POINTS];
  float fade2[AWB_CURVE_POINTS];
  float fade2GainDist[AWB_CURVE_POINTS];
  uint32_t fade2Num[AWB_CURVE_POINTS];
  AwbCtrlIllumination_t illumination[AWB_ILLUMINATIONS];
  float fIIRDampCoefAdd;
  float fIIRDampCoefSub;
  float fIIRDampFilterThreshold;
  float fIIRDampingCoefMin;
  float fIIRDampingCoefMax;
  float fIIRDampingCoefInit;
  uint16_t expPriorFilterSizeMax;
  uint32_t illuminationNum;
} KvoAwbCalibData_t;

typedef struct AwbWeightedPoint_s {
  uint8_t customPositionEnable;
  float rg;
  float bg;
  float threshold;
  float weight;
} AwbWeightedPoint_t;

typedef struct AwbConfoundPoint_s {
  uint8_t customPositionEnable;
  float rg;
  float bg;
  float threshold;
} AwbConfoundPoint_t;

typedef struct AwbLightWeightLevel_s {
  uint8_t lightWeightLevelEnable;
  float brightnessLevel[AWB_LEVEL_POINTS];
  float weight[AWB_LEVEL_POINTS];
} AwbLightWeightLevel_t;

typedef struct AwbGrayPreference_s {
  uint8_t preferenceGainEnable;
  float brightnessLevel[AWB_LEVEL_POINTS];
  uint16_t grayRgain[AWB_LEVEL_POINTS];  /* x 256 */
  uint16_t grayBgain[AWB_LEVEL_POINTS];
} AwbGrayPreference_t;

typedef struct AwbCtrlOtp_s {
  uint32_t otpPresent;
  uint8_t otpValid;
  uint16_t moduleData[3][6];  /* rows: incandescent, fluorescent, daylight */
  uint16_t goldenData[3][6];
} AwbCtrlOtp_t;

typedef struct KvoAwbConfig_s {
  uint8_t useDamping;
  KvoAwbCalibData_t calib;
  float confidenceThreshold[AWB_ILLUMINATIONS];
  uint8_t temptureEnbale;
  uint16_t preferenceD65;
  uint16_t preferenceCwf;
  uint16_t preferenceA;
  AwbWeightedPoint_t confoundPointCustom[AWB_CUSTOM_POINTS];
  uint8_t confoundPointNum;
  uint8_t confoundPointCustomEnable;
  AwbConfoundPoint_t confoundPointCwf;
  AwbConfoundPoint_t confoundPointTl84;
  AwbConfoundPoint_t confoundPointD65;
  AwbLightWeightLevel_t lightWeightLevel[AWB_ILLUMINATIONS];
  AwbGrayPreference_t grayPreference[AWB_ILLUMINATIONS];
  AwbCtrlOtp_t otp;
  float wbGainLowLimit;
  float wbGainHighLimit;
  uint32_t performanceMode;
  float awbEnterLockThreshold;
  float awbEnterUnlockThreshold;
  uint8_t useManualDampCoff;
  float manualDampCoff;
  float nonLinearThd;
  uint8_t calibPointCustomEnable;
  AwbWeightedPoint_t calibPoint[AWB_CUSTOM_POINTS];
  uint8_t calibPointNum;
} KvoAwbConfig_t;

typedef struct AwbContext_s {
  Kvo3AAwbController_t *hController;
  Kvo3AAwbMetaDataController_t *hMetaDataController;
  Kvo3ARoiWindow_t roiWindow[KVO3A_ROI_WINDOWS];
  uint8_t roiNum;
  float roiWeight;
  uint32_t mode;
  uint8_t useDamping;
  uint32_t awbState; /* 0 never run, 1 running, 2 locked */
  float whitePixelAcc[AWB_ILLUMINATIONS];
  float gainHistory[AWB_HISTORY][4]; /* oldest first */
  float lockBrightness[AWB_HISTORY]; /* newest first */
  uint8_t illuminationNum;
  uint32_t expPriorState;
  KvoAwbCalibData_t calib;
  float expPriorFilter[AWB_EXP_PRIOR_RING];
  uint16_t expPriorPos;
  uint16_t expPriorSize; /* ring entries in use; 0 until a valid size was set */
  float appliedWbGain[4];
  float dampCoef;
  uint32_t *statsCopy;   /* KVO3A_STATS_WORDS, allocated at the first frame */
  float confidenceThreshold[AWB_ILLUMINATIONS];
  uint8_t temptureEnbale;
  uint16_t preferenceD65;
  uint16_t preferenceCwf;
  uint16_t preferenceA;
  uint8_t confoundPointCustomEnable;
  uint8_t confoundPointNum;
  AwbWeightedPoint_t confoundPointCustom[AWB_CUSTOM_POINTS];
  AwbConfoundPoint_t confoundPointCwf;
  AwbConfoundPoint_t confoundPointTl84;
  AwbConfoundPoint_t confoundPointD65;
  AwbLightWeightLevel_t lightWeightLevel[AWB_ILLUMINATIONS];
  AwbGrayPreference_t grayPreference[AWB_ILLUMINATIONS];
  AwbCtrlOtp_t otp;
  float wbGainLowLimit;
  float wbGainHighLimit;
  uint32_t performanceMode;
  float awbEnterLockThreshold;
  float awbEnterUnlockThreshold;
  uint8_t useManualDampCoff;
  uint8_t lockCounter;
  uint16_t cctTable[AWB_CCT_ILLUMINANTS];
  uint8_t calibPointCustomEnable;
  uint8_t calibPointNum;
  AwbWeightedPoint_t calibPoint[AWB_CUSTOM_POINTS];
  float nonLinearThd;
} AwbContext_t;

AwbContext_t *AwbCreateInstance(void);
/* The defaults of a new context (block pointers and statistics copy untouched). */
void AwbSetDefaults(AwbContext_t *ctx);
void AwbDestroyInstance(AwbContext_t *ctx);
uint32_t AwbSetConfig(AwbContext_t *ctx, const KvoAwbConfig_t *config);
uint32_t AwbSetMode(AwbContext_t *ctx, const KvoAwbMode_t *mode);
uint32_t AwbSetROI(AwbContext_t *ctx, const Kvo3ARoi_t *roi);
uint32_t AwbGetStatus(AwbContext_t *ctx, uint32_t *status);
uint32_t AwbReset(AwbContext_t *ctx);

/* The exposure prior: the ring of recent exposure figures and the damping it adapts. */
uint32_t AwbExpPriorInit(AwbContext_t *ctx, const KvoAwbCalibData_t *par);
uint32_t AwbExpResizeIIRFilter(AwbContext_t *ctx, uint16_t size, float initial);
float ExpPriorMeanValue(const float *values, uint16_t count);
uint32_t ExpPriorAddToIIRFilter(AwbContext_t *ctx, float value);
uint32_t calcExposurePrior(AwbContext_t *ctx);

/* One frame: gains, weights, white pixels and colour temperature into the controller block. */
uint32_t AwbPostEvent(AwbContext_t *ctx, const Kvo3AEventData_t *event);
/* Colour correction from the sensor's own gains into the metadata block. */
uint32_t AwbMetaDataEvent(AwbContext_t *ctx, const Kvo3AMetaDataEvent_t *event);

/* The routines of the frame, for their tests. */
uint32_t getRoiAwbGain(const uint32_t *stats, const Kvo3ARoiWindow_t *windows, uint8_t count, uint8_t gridSize,
                       float *rs, float *gs, float *bs, float width, float height);
uint32_t getCCTValue(AwbContext_t *ctx, const float *gains);

#ifdef __cplusplus
}
#endif

#endif
