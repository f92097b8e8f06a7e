/* The colour processing records (version 1.0): the manual record "CP_1_0" and the auto record
 * "ACP_1_0". The "tuning" object also reads "CP_1_2" and "ACP_1_2" into them. Defaults: all zero. */
#ifndef T_DATABASE_CPROC_H
#define T_DATABASE_CPROC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: every field but isStatistics and class_, in field order. */
typedef struct {
  bool enable;
  float contrast;
  float bright;
  float saturation;
  float hue;
  bool useOutConvMatrix;    /* rgbToyuvMatrix is used for the output conversion */
  float rgbToyuvMatrix[9];  /* RGB to YUV, row after row */
  uint32_t yuvRange;        /* CamDeviceCprocYuvRangeType_t: 1 limited, 2 full; any value is stored */
  uint8_t gamut;            /* CamDeviceCprocColorGamutType_t: 0 BT.601, 1 BT.709, 2 BT.2020 */
  bool isStatistics;        /* binary image only */
  char class_[20];          /* simulator layout only */
} TDatabaseColorProcess_1_0_t;

/* JSON: "gains", "contrast", "bright", "saturation", "hue", "hdr". */
typedef struct {
  float gains[20];
  float contrast[20];
  float bright[20];
  float saturation[20];
  float hue[20];
  bool hdr;
} TDatabaseAutoColorProcess_1_0_Table_t;

typedef struct {
  bool enable;
  TDatabaseAutoColorProcess_1_0_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoColorProcess_1_0_t;

TDATABASE_API int TDatabaseColorProcess_1_0_reset(TDatabaseColorProcess_1_0_t* pConfig);
TDATABASE_API int TDatabaseColorProcess_1_0_parse(TJsonValue_t* pValue, TDatabaseColorProcess_1_0_t* pConfig);
TDATABASE_API int TDatabaseColorProcess_1_0_serialize(TDatabaseColorProcess_1_0_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoColorProcess_1_0_reset(TDatabaseAutoColorProcess_1_0_t* pConfig);
TDATABASE_API int TDatabaseAutoColorProcess_1_0_parse(TJsonValue_t* pValue, TDatabaseAutoColorProcess_1_0_t* pConfig);
TDATABASE_API int TDatabaseAutoColorProcess_1_0_serialize(TDatabaseAutoColorProcess_1_0_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
