/* The auto white balance records (controller version 4): "AWB_4", the controller's tuning
 * (confidence thresholds, colour-temperature preferences, confusion points of the CWF, TL84 and
 * D65 illuminants and up to 25 custom ones, light weight levels and grey preferences by
 * brightness, damping, lock thresholds, face and region weighting, calibration points), and
 * "AWB_4_CD", its calibration data, which has no JSON form and is not in the binary image.
 * Defaults: all zero. */
#ifndef T_DATABASE_AWB_H
#define T_DATABASE_AWB_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "lightWeightLevelEnable", "brightnessLevel", "weight". */
typedef struct {
  bool lightWeightLevelEnable;
  float brightnessLevel[18];
  float weight[18];
} TDatabaseAutoWhiteBalance_4_LightWeightLevel_t;

/* JSON: "brightnessLevel", "grayBgain", "grayRgain", "preferenceGainEnable". */
typedef struct {
  bool preferenceGainEnable;
  float brightnessLevel[18];
  uint16_t grayRgain[18];
  uint16_t grayBgain[18];
} TDatabaseAutoWhiteBalance_4_PreferenceGain_t;

/* JSON: "customPositionEnable", "rg", "bg", "threshold", "weight". */
typedef struct {
  bool customPositionEnable;
  float rg;
  float bg;
  float threshold;
  float weight;
} TDatabaseAutoWhiteBalance_4_ConfoundPositionCustom_t;

typedef TDatabaseAutoWhiteBalance_4_ConfoundPositionCustom_t TDatabaseAutoWhiteBalance_4_CalibPoint_t;

/* JSON order differs from the field order (illuminants CWF, D65, TL84, each Bg, Rg, Thr). The
 * four object arrays are written whole, whatever the counts say; a present array zeroes all its
 * elements before the given ones are read. */
typedef struct {
  bool enable;
  bool confoundPointCwfCustomPosEn;
  bool confoundPointTl84CustomPosEn;
  bool confoundPointD65CustomPosEn;
  bool faceAwbEnable;
  float confidenceThr[10];
  uint16_t temPreferenceA;
  uint16_t temPreferenceCwf;
  uint16_t temPreferenceD65;
  bool temPreferenceTemptureEnable;
  float confoundPointCwfRg;
  float confoundPointCwfBg;
  float confoundPointCwfThr;
  float confoundPointTl84Rg;
  float confoundPointTl84Bg;
  float confoundPointTl84Thr;
  float confoundPointD65Rg;
  float confoundPointD65Bg;
  float confoundPointD65Thr;
  TDatabaseAutoWhiteBalance_4_LightWeightLevel_t lightWeightLevel[10];
  TDatabaseAutoWhiteBalance_4_PreferenceGain_t grayPreference[10];
  bool confoundPointCustomEn;
  uint8_t confoundPointNum; /* custom positions in use */
  TDatabaseAutoWhiteBalance_4_ConfoundPositionCustom_t confoundPositionCustom[25];
  uint16_t performanceOptiMode; /* CamDeviceAwbPerformanceOptiMode_t; any value is stored */
  float awbEnterLockThr;
  float awbEnterUnlockThr;
  bool awbDampingCfgUseDamping;
  bool awbDampingCfgUseManualDampCoff;
  float awbDampingCfgManualDampCoff;
  bool awbFrameCal;
  float nonLinearThd;
  uint8_t faceAwbRoiNum;
  float faceWeight;
  float faceAwbRg;
  float faceAwbBg;
  uint8_t roiNum; /* windows in use */
  float roiWeight;
  float roiWindow[25][5];
  float awbTemWeight[10]; /* stored back by the bridge */
  uint16_t mode;          /* CamDeviceAwbMode_t; any value is stored */
  bool calibPointCustomEnable;
  uint8_t calibPointNum; /* calibration points in use */
  TDatabaseAutoWhiteBalance_4_CalibPoint_t calibPoint[25];
  char class_[20]; /* simulator layout only */
  /* In no JSON layout: zero after a reset, carried by the binary image. */
  uint16_t grayPreferenceIdx;
  uint16_t lightWeightLevelIdx;
  uint16_t confoundPositionCustomIdx;
  uint16_t calibPointIdx;
} TDatabaseAutoWhiteBalance_4_t;

/* No JSON form: read and written through the pointer a query gives. */
typedef struct {
  bool useManualCalib;
  float rgProjIndoorMin;
  float rgProjMax;
  float kFactor;
  float centerLineRg;
  float centerLineBg;
  float centerLineD;
  float fade1[16];
  float fade1GainDist[16];
  float fade2[16];
  float fade2GainDist[16];
  float fIIRDampCoefAdd;
  float fIIRDampCoefSub;
  float fIIRDampFilterThreshold;
  float fIIRDampingCoefMin;
  float fIIRDampingCoefMax;
  float fIIRDampingCoefInit;
  int32_t expPriorFilterSizeMax;
} TDatabaseAutoWhiteBalance_4_CalibData_t;

TDATABASE_API int TDatabaseAutoWhiteBalance_4_reset(TDatabaseAutoWhiteBalance_4_t* pConfig);
TDATABASE_API int TDatabaseAutoWhiteBalance_4_parse(TJsonValue_t* pValue, TDatabaseAutoWhiteBalance_4_t* pConfig);
TDATABASE_API int TDatabaseAutoWhiteBalance_4_serialize(TDatabaseAutoWhiteBalance_4_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoWhiteBalance_4_calibData_reset(TDatabaseAutoWhiteBalance_4_CalibData_t* pConfig);

TCOMMON_END_DECLS

#endif
