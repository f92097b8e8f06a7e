/* The gamma correction records (version 2, 64-point curve): the manual record "GC_2" (a standard
 * gamma or a curve, optionally with user x positions) and the auto record "AGC_2" (one curve per
 * gain point). Defaults: all zero. */
#ifndef T_DATABASE_GC_H
#define T_DATABASE_GC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: every field but isStatistics and class_, in field order. */
typedef struct {
  bool enable;
  bool standard;
  float standardVal;
  uint16_t curve[64];   /* output values of the 64 points */
  bool userCurveX;      /* curvePx gives the x positions */
  uint32_t curvePx[64];
  bool isStatistics;    /* binary image only */
  char class_[20];      /* simulator layout only */
} TDatabaseGammaCorrection_2_t;

/* Row j of curve belongs to gain point j. JSON: "curve", "gain", "hdr". */
typedef struct {
  float gain[20];
  uint16_t curve[20][64];
  bool hdr;
} TDatabaseAutoGammaCorrection_2_Table_t;

typedef struct {
  bool enable;
  TDatabaseAutoGammaCorrection_2_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoGammaCorrection_2_t;

TDATABASE_API int TDatabaseGammaCorrection_2_reset(TDatabaseGammaCorrection_2_t* pConfig);
TDATABASE_API int TDatabaseGammaCorrection_2_parse(TJsonValue_t* pValue, TDatabaseGammaCorrection_2_t* pConfig);
TDATABASE_API int TDatabaseGammaCorrection_2_serialize(TDatabaseGammaCorrection_2_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoGammaCorrection_2_reset(TDatabaseAutoGammaCorrection_2_t* pConfig);
TDATABASE_API int TDatabaseAutoGammaCorrection_2_parse(TJsonValue_t* pValue, TDatabaseAutoGammaCorrection_2_t* pConfig);
TDATABASE_API int TDatabaseAutoGammaCorrection_2_serialize(TDatabaseAutoGammaCorrection_2_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
