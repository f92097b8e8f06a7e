/* The edge enhancement records (version 2): the manual record "EE_2" (edge gains and strengths,
 * the chroma sub-block "ca" and the dynamic contrast improvement sub-block "dci" with its curve
 * construction settings) and the auto record "AEE_2". Defaults: all zero.
 *
 * The manual key of the chroma-luma gain is "eeUvGain", the per-point key "eeUVGain". A table's
 * caEnable and dciEnable travel as arrays of the numbers 0 and 1 (true and false are read too). */
#ifndef T_DATABASE_EE_H
#define T_DATABASE_EE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "enable", "caEnable", "dciEnable", "curveEnable", then the rest in field order. */
typedef struct {
  bool enable;
  bool caEnable;
  bool curveEnable;
  bool dciEnable;
  uint32_t eeEdgeGain;
  uint8_t eeSrcStrength;
  uint8_t eeStrength;
  uint16_t eeUvGain;
  uint32_t eeYDownGain;
  uint32_t eeYUpGain;
  uint16_t caMode;
  uint16_t caCurve[65];
  uint16_t dciCurve[65];
  float dciCurveCfgDegamma;
  uint16_t dciCurveCfgDciMode;
  float dciCurveCfgLowlumaIdx;
  float dciCurveCfgMiddlelumaIdx;
  float dciCurveCfgHighlumaIdx;
  uint16_t dciCurveCfgInflctStartY;
  uint16_t dciCurveCfgInflct1X;
  uint16_t dciCurveCfgInflct1Y;
  uint16_t dciCurveCfgInflct2X;
  uint16_t dciCurveCfgInflct2Y;
  uint16_t dciCurveCfgInflctStopY;
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseEdgeEnhance_2_t;

/* JSON: in field order, "hdr" last. */
typedef struct {
  float gains[20];
  uint8_t eeStrength[20];
  uint8_t eeSrcStrength[20];
  uint32_t eeYUpGain[20];
  uint32_t eeYDownGain[20];
  uint16_t eeUVGain[20];
  uint32_t eeEdgeGain[20];
  bool caEnable[20];
  uint16_t caCurve[20][65];
  bool dciEnable[20];
  uint16_t dciCurve[20][65];
  bool hdr;
} TDatabaseAutoEdgeEnhance_2_Table_t;

typedef struct {
  bool enable;
  TDatabaseAutoEdgeEnhance_2_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoEdgeEnhance_2_t;

TDATABASE_API int TDatabaseEdgeEnhance_2_reset(TDatabaseEdgeEnhance_2_t* pConfig);
TDATABASE_API int TDatabaseEdgeEnhance_2_parse(TJsonValue_t* pValue, TDatabaseEdgeEnhance_2_t* pConfig);
TDATABASE_API int TDatabaseEdgeEnhance_2_serialize(TDatabaseEdgeEnhance_2_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoEdgeEnhance_2_reset(TDatabaseAutoEdgeEnhance_2_t* pConfig);
TDATABASE_API int TDatabaseAutoEdgeEnhance_2_parse(TJsonValue_t* pValue, TDatabaseAutoEdgeEnhance_2_t* pConfig);
TDATABASE_API int TDatabaseAutoEdgeEnhance_2_serialize(TDatabaseAutoEdgeEnhance_2_t* pConfig, TJsonValue_t* pValue);
/* A notification hook for clients that changed the record: 13 for NULL, else 0; changes nothing. */
TDATABASE_API int TDatabaseAutoEdgeEnhance_2_dataChanged(TDatabaseAutoEdgeEnhance_2_t* pConfig);

TCOMMON_END_DECLS

#endif
