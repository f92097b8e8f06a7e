/* libtunebankx: the database bridge. For each ISP block a getter that fills the camera-device
 * configuration structures of cam_device_api.h from the block's records in an open tuning
 * database, and a setter that writes camera-device values back into them.
 *
 * Every call finds its records afresh by key (TDatabase_query) and keeps no state; it reads and
 * writes the live records, which nothing locks, so one database is used from one thread.
 *
 * Results: 0 success; 13 (RET_INVALID_PARM) for a zero handle or any NULL pointer argument,
 * before anything is read or written; otherwise the unchanged result of a failing query, traced
 * at Error naming the call. A getter that fails at a later query leaves what its earlier steps
 * wrote (each call says what); a getter that answers 0 has written every out-argument.
 *
 * Conversions: a record flag (one byte) widens to bool_t 0 or 1, a bool_t is stored as 1 when not
 * 0; record enumerations (uint8/uint16) widen to the four-byte enumerations, which keep their low
 * bits on the way back, without range checks; float values into integer fields are truncated
 * toward zero and saturated at the field's limits, NaN giving 0; loops over counts a record
 * holds stop at the capacity of the structure they fill.
 *
 * Auto tables: a getter of a block with gain tables stores 0 into the auto record's tableIdx,
 * reads tables[0], or tables[1] when *pHdr is BOOL_TRUE (exactly 1), sets the mode from the auto
 * record's enable and autoLevel to the number of the table's 20 gains that are not 0. */
#ifndef T_DATABASE_EXT_H
#define T_DATABASE_EXT_H

#include <stdint.h>

#include "cam_device_api.h"
#include "t_database_core.h"

#define TDATABASE_EXT_API __attribute__((visibility("default")))

TCOMMON_BEGIN_DECLS

/* ---- Auto work mode ("AWM") -------------------------------------------------------------- */

/* workMode = the record's autoWorkMode. */
TDATABASE_EXT_API int TDatabaseAutoWorkMode_get(TDatabaseHandle_t handle, CamDeviceModuleAutoCtrlConfig_t* pConfig2);
/* autoWorkMode = the low 8 bits of workMode. */
TDATABASE_EXT_API int TDatabaseAutoWorkMode_set(TDatabaseHandle_t handle, CamDeviceModuleAutoCtrlConfig_t* pConfig3);

/* ---- Miscellaneous record ("MISC") ------------------------------------------------------- */

/* *pNrReloc = the record's nrReloc. */
TDATABASE_EXT_API int TDatabaseMisc_get(TDatabaseHandle_t handle, bool_t* pNrReloc);

TCOMMON_END_DECLS

#endif
