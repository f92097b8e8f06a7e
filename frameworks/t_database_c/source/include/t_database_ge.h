/* The green equilibration records: the manual record "GE" (a threshold) and the auto record
 * "AGE" (one threshold per gain point). "AGE" is the one auto record the binary image leaves
 * out. Defaults: all zero. */
#ifndef T_DATABASE_GE_H
#define T_DATABASE_GE_H

#include <stdbool.h>
#include <stddef.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "enable", "threshold". */
typedef struct {
  bool enable;
  float threshold;
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseGreenEquilibration_t;

/* JSON: "hdr", "gains", "threshold". */
typedef struct {
  float gains[20];
  float threshold[20];
  bool hdr;
} TDatabaseAutoGreenEquilibration_Table_t;

typedef struct {
  bool enable;
  TDatabaseAutoGreenEquilibration_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoGreenEquilibration_t;

TDATABASE_API int TDatabaseGreenEquilibration_reset(TDatabaseGreenEquilibration_t* pConfig);
TDATABASE_API int TDatabaseGreenEquilibration_parse(TJsonValue_t* pValue, TDatabaseGreenEquilibration_t* pConfig);
TDATABASE_API int TDatabaseGreenEquilibration_serialize(TDatabaseGreenEquilibration_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoGreenEquilibration_reset(TDatabaseAutoGreenEquilibration_t* pConfig);
TDATABASE_API int TDatabaseAutoGreenEquilibration_parse(TJsonValue_t* pValue, TDatabaseAutoGreenEquilibration_t* pConfig);
TDATABASE_API int TDatabaseAutoGreenEquilibration_serialize(TDatabaseAutoGreenEquilibration_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
