/* The 2D noise reduction records (version 5.2): the manual record "2DNR_5_2" and the auto record
 * "A2DNR_5_2" of gain tables.
 *
 * Defaults: all zero. isStatistics and class_ have no JSON member (isStatistics travels only in
 * the binary image, class_ is the simulator layout's); nor has a table's preGammaStrength. */
#ifndef T_DATABASE_2DNR_H
#define T_DATABASE_2DNR_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  bool enable;
  bool lumaCtrolEnable; /* the luma control, whose curve is lumaCurveX/lumaCurveY */
  uint8_t preGammaStrength;
  uint8_t strength;
  float sigma;
  uint8_t sigmaRange;
  uint16_t sigmaOffset;
  uint16_t lumaCurveX[12];
  uint16_t lumaCurveY[12];
  bool isStatistics;
  char class_[20];
} TDatabase2DNoiseReduction_5_2_t;

/* JSON: "hdr" first, then "gain", "sigma", "strength", "lumaCurveX", "lumaCurveY". */
typedef struct {
  float gain[20];
  float sigma[20];
  uint8_t strength[20];
  uint8_t preGammaStrength[20]; /* binary image only */
  uint16_t lumaCurveX[20][12];
  uint16_t lumaCurveY[20][12];
  bool hdr;
} TDatabaseAuto2DNoiseReduction_5_2_Table_t;

typedef struct {
  bool enable;
  TDatabaseAuto2DNoiseReduction_5_2_Table_t tables[20];
  size_t tableIdx;
  size_t tableNumber;
  char class_[20];
} TDatabaseAuto2DNoiseReduction_5_2_t;

TDATABASE_API int TDatabase2DNoiseReduction_5_2_reset(TDatabase2DNoiseReduction_5_2_t* pConfig);
TDATABASE_API int TDatabase2DNoiseReduction_5_2_parse(TJsonValue_t* pValue, TDatabase2DNoiseReduction_5_2_t* pConfig);
TDATABASE_API int TDatabase2DNoiseReduction_5_2_serialize(TDatabase2DNoiseReduction_5_2_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAuto2DNoiseReduction_5_2_reset(TDatabaseAuto2DNoiseReduction_5_2_t* pConfig);
TDATABASE_API int TDatabaseAuto2DNoiseReduction_5_2_parse(TJsonValue_t* pValue, TDatabaseAuto2DNoiseReduction_5_2_t* pConfig);
TDATABASE_API int TDatabaseAuto2DNoiseReduction_5_2_serialize(TDatabaseAuto2DNoiseReduction_5_2_t* pConfig,
                                                              TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
