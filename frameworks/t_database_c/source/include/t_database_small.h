/* The small block records without auto tables: the manual white balance gains "WB_1_1", the
 * digital gain "DG", the compand expand curve "CPD_1_1" and the focus control "FC". JSON: every
 * field but isStatistics and class_, in field order. Defaults: all zero, the gains too. */
#ifndef T_DATABASE_SMALL_H
#define T_DATABASE_SMALL_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  bool enable;
  float gain[4]; /* in the order of the camera-device manual white balance configuration */
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseWhiteBalance_1_1_t;

typedef struct {
  bool enable;
  float digitalGainB;
  float digitalGainGb;
  float digitalGainGr;
  float digitalGainR;
  bool isStatistics;
  char class_[20];
} TDatabaseDigitalGain_t;

/* The 64 points of the expand curve. */
typedef struct {
  bool enable;
  uint32_t expandCurveX[64];
  uint32_t expandCurveY[64];
  char class_[20];
} TDatabaseCompand_1_1_t;

typedef struct {
  bool enable;
  uint16_t mode;     /* CamDeviceSensorFocusPosMode_t: 0 absolute, 1 relative; any value is stored */
  uint32_t position; /* the lens position */
  bool isStatistics;
  char class_[20];
} TDatabaseFocusControl_t;

TDATABASE_API int TDatabaseWhiteBalance_1_1_reset(TDatabaseWhiteBalance_1_1_t* pConfig);
TDATABASE_API int TDatabaseWhiteBalance_1_1_parse(TJsonValue_t* pValue, TDatabaseWhiteBalance_1_1_t* pConfig);
TDATABASE_API int TDatabaseWhiteBalance_1_1_serialize(TDatabaseWhiteBalance_1_1_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseDigitalGain_reset(TDatabaseDigitalGain_t* pConfig);
TDATABASE_API int TDatabaseDigitalGain_parse(TJsonValue_t* pValue, TDatabaseDigitalGain_t* pConfig);
TDATABASE_API int TDatabaseDigitalGain_serialize(TDatabaseDigitalGain_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseCompand_1_1_reset(TDatabaseCompand_1_1_t* pConfig);
TDATABASE_API int TDatabaseCompand_1_1_parse(TJsonValue_t* pValue, TDatabaseCompand_1_1_t* pConfig);
TDATABASE_API int TDatabaseCompand_1_1_serialize(TDatabaseCompand_1_1_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseFocusControl_reset(TDatabaseFocusControl_t* pConfig);
TDATABASE_API int TDatabaseFocusControl_parse(TJsonValue_t* pValue, TDatabaseFocusControl_t* pConfig);
TDATABASE_API int TDatabaseFocusControl_serialize(TDatabaseFocusControl_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
