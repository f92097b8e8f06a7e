/* The defect pixel cluster correction records: the manual record "DPCC" (bad pixel table and
 * detection method sets) and the auto record "ADPCC" (no gain tables). Defaults: all zero. */
#ifndef T_DATABASE_DPCC_H
#define T_DATABASE_DPCC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: every field but isStatistics and class_, in field order; both position arrays are
 * written whole, whatever bptNum says. */
typedef struct {
  bool enable;
  bool bptEnable;
  uint16_t bptNum; /* entries of the bad pixel table in use */
  uint8_t bptOutMode;
  uint16_t bptPosX[2048];
  uint16_t bptPosY[2048];
  uint8_t lineMadFac[2][3];
  uint8_t lineThresh[2][3];
  uint16_t methodsSet[3];
  uint8_t outMode;
  uint8_t pgFac[2][3];
  uint8_t rgFac[2][3];
  uint8_t rndOffs[2][3];
  uint8_t rndThresh[2][3];
  uint8_t roLimits[2][3];
  uint8_t setUse;
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseDefectPixelClusterCorrection_t;

/* JSON: "enable", "autoModeSelect". The counts are set only by a reset and the binary image. */
typedef struct {
  bool enable;
  uint8_t autoModeSelect;
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoDefectPixelClusterCorrection_t;

TDATABASE_API int TDatabaseDefectPixelClusterCorrection_reset(TDatabaseDefectPixelClusterCorrection_t* pConfig);
TDATABASE_API int TDatabaseDefectPixelClusterCorrection_parse(TJsonValue_t* pValue,
                                                              TDatabaseDefectPixelClusterCorrection_t* pConfig);
TDATABASE_API int TDatabaseDefectPixelClusterCorrection_serialize(TDatabaseDefectPixelClusterCorrection_t* pConfig,
                                                                  TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoDefectPixelClusterCorrection_reset(TDatabaseAutoDefectPixelClusterCorrection_t* pConfig);
TDATABASE_API int TDatabaseAutoDefectPixelClusterCorrection_parse(TJsonValue_t* pValue,
                                                                  TDatabaseAutoDefectPixelClusterCorrection_t* pConfig);
TDATABASE_API int TDatabaseAutoDefectPixelClusterCorrection_serialize(TDatabaseAutoDefectPixelClusterCorrection_t* pConfig,
                                                                      TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
