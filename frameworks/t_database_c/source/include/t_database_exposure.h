/* The exposure records: the auto exposure controller "AE_4" (configuration and its last result),
 * the exposure statistics unit "AES_2" (set-up and the last statistics) and the sensor's exposure
 * control "EC_2" (gains and integration times per exposure). Each is one flat record, without
 * gain tables. */
#ifndef T_DATABASE_EXPOSURE_H
#define T_DATABASE_EXPOSURE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_database_common.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: every field but meanluma, lumaIndex and class_, in field order. The narrow mode fields
 * hold the values of the camera-device AE enumerations; the database stores any value.
 * Defaults: all zero. */
typedef struct {
  bool enable;
  float setPoint;
  float tolerance;
  float dampOver;
  float dampUnder;
  float dampUnderRatio;
  float dampUnderGain;
  float dampOverRatio;
  float dampOverGain;
  float motionFilter;
  float motionThr;
  float targetFilter;
  float lowlightLinearRepress[8];
  float lowlightLinearGain[8];
  uint32_t lowlightLinearLevel;
  float lowlightHdrRepress[8];
  float lowlightHdrGain[8];
  uint32_t lowlightHdrLevel;
  float wdrContrastMin;
  float wdrContrastMax;
  float expv2WindowWeight[1024]; /* one weight per exposure-statistics window */
  bool frameCalEnable;
  bool expDecomposeCustom;
  uint16_t performanceOptiMode;  /* 0 none, 1 general, 2 fast */
  bool exLightEnable;
  uint8_t exLightType;           /* 0 infrared light */
  float expForExlightMax;
  float expForExlightMin;
  uint8_t aeStrategyMode;        /* 0 off, 1 highlight priority, 2 low-light priority */
  float highLightLumathr;
  float histRatioSlope;
  float maxHistOffset;
  float lowLightLumathr;
  float lumindexCalib;
  uint16_t semMode;              /* 0 fixed, 1 adaptive scene evaluation, 2 metadata */
  uint16_t antiFlickerModePeriod; /* 0 off, 1 50 Hz, 2 60 Hz, 3 user defined */
  float antiFlickerModeUserDef;  /* the user-defined period */
  /* The exposure table: expTableNum of the 8 rows in use. */
  float exposureTime[8];
  float aGain[8];
  float dGain[8];
  float ispGain[8];
  uint8_t expTableNum;
  uint16_t aeFrontGroundType;    /* 0 front, 1 face, 2 touch */
  float aeFaceWeight;
  float aeTouchWeight;
  /* Windows of 5 numbers: horizontal offset, vertical offset, width, height, weight. */
  uint8_t roiNum;
  float roiWeight;
  float roiWindow[25][5];
  uint8_t expV3RoiNum;
  float expV3RoiWeight;
  float expV3RoiWindow[25][5];
  float expV3RoiWindowWeight[25];
  float meanluma;                /* the controller's last result, kept by the bridge */
  float lumaIndex;
  char class_[20];               /* simulator layout only */
} TDatabaseAutoExposure_4_t;

typedef struct {
  uint32_t data[4096];
  uint16_t type;
} TDatabaseAutoExposureStatistics_2_Statistics_t;

/* JSON: "enable", "windowSetCustomEnable", "inputSelect" and "rectangle" (the statistics window).
 * The statistics are the last ones the bridge stored; only the statistics operation writes them.
 * Defaults: all zero. */
typedef struct {
  bool enable;
  bool windowSetCustomEnable;
  uint16_t inputSelect;
  TDatabaseRectangle_t rectangle;
  TDatabaseAutoExposureStatistics_2_Statistics_t statistics;
} TDatabaseAutoExposureStatistics_2_t;

/* One value per sensor exposure, four at most. */
typedef struct {
  float analog[4];
  float digital[4];
} TDatabaseExposureControl_2_Gain_t;

/* JSON: "gain" {"analog", "digital"}, then "integrationTime". Defaults: gains 1.0, integration
 * times 100000.0, the rest zero. */
typedef struct {
  TDatabaseExposureControl_2_Gain_t gain;
  float integrationTime[4];
  float totalGain;     /* kept by the bridge */
  bool isStatistics;   /* no layout reads or writes it */
  char class_[20];     /* simulator layout only */
  bool isParse;        /* set by every parse, cleared by a reset */
} TDatabaseExposureControl_2_t;

TDATABASE_API int TDatabaseAutoExposure_4_reset(TDatabaseAutoExposure_4_t* pConfig);
TDATABASE_API int TDatabaseAutoExposure_4_parse(TJsonValue_t* pValue, TDatabaseAutoExposure_4_t* pConfig);
TDATABASE_API int TDatabaseAutoExposure_4_serialize(TDatabaseAutoExposure_4_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoExposureStatistics_2_reset(TDatabaseAutoExposureStatistics_2_t* pConfig);
TDATABASE_API int TDatabaseAutoExposureStatistics_2_parse(TJsonValue_t* pValue, TDatabaseAutoExposureStatistics_2_t* pConfig);
TDATABASE_API int TDatabaseAutoExposureStatistics_2_serialize(TDatabaseAutoExposureStatistics_2_t* pConfig, TJsonValue_t* pValue);
/* The stored statistics into pValue: "data" (4096 unsigned integers) and "type". For clients;
 * 13 for a NULL argument. */
TDATABASE_API int TDatabaseAutoExposureStatistics_2_statistics(TDatabaseAutoExposureStatistics_2_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseExposureControl_2_reset(TDatabaseExposureControl_2_t* pConfig);
TDATABASE_API int TDatabaseExposureControl_2_parse(TJsonValue_t* pValue, TDatabaseExposureControl_2_t* pConfig);
TDATABASE_API int TDatabaseExposureControl_2_serialize(TDatabaseExposureControl_2_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
