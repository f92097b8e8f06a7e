/* The auto work mode record "AWM": what the gain points of every auto block's tables follow.
 *
 * The gain-table auto records ("A2DNR_5_2", "ABLS", ...) share one layout: the enable flag, the
 * block's own members, 20 tables each with up to 20 gain points, then tableNumber (tables in use)
 * and tableIdx (the table a reader uses, set at run time) and the simulator's class name. Their
 * JSON object is {"enable", the block's members, "tables": [table, ...]}: parse sets tableNumber
 * to the number of tables given (at most 20) and reads them, serialize writes the first
 * tableNumber tables (at most 20). */
#ifndef T_DATABASE_AUTO_H
#define T_DATABASE_AUTO_H

#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* Default: all zero. JSON: {"autoWorkMode"}; any byte is stored. */
typedef struct {
  uint8_t autoWorkMode; /* CamDeviceModuleAutoWorkMode_t: 0 the total gain, 1 the lux index */
  char class_[20];      /* simulator layout only */
} TDatabaseAutoWorkMode_t;

TDATABASE_API int TDatabaseAutoWorkMode_reset(TDatabaseAutoWorkMode_t* pConfig);
TDATABASE_API int TDatabaseAutoWorkMode_parse(TJsonValue_t* pValue, TDatabaseAutoWorkMode_t* pConfig);
TDATABASE_API int TDatabaseAutoWorkMode_serialize(TDatabaseAutoWorkMode_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
