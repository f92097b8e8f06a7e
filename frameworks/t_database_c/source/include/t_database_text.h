/* The JSON document of a whole database, as TDatabase_load and TDatabase_save read and write
 * "*.json" files: one object with, in this order,
 *   "version"                    {"versionNumber", "exportDate"} of the MISC record
 *   "header", "sensor", "system" the calibration record "CLB" (t_database_calibration.h)
 *   "tuning"                     one member per record (t_database_tuning.h), or, when the
 *                                setting record's protocol is Simulator,
 *   "root"                       the simulator layout (t_database_simulator.h).
 * A document read is taken in the order "version", "root", "header", "tuning": for a record that
 * both layouts carry, "tuning" wins.
 *
 * TDatabaseText_parse: the document held in pBuffer (size bytes). Members that are absent or empty
 * are passed over; a "versionNumber" other than the one held prints a warning; "header" loads the
 * calibration, which replaces the one held (isLoaded then true) only when it was read whole;
 * finally the input record's paraReady is set. 0; 13 handle 0 or pBuffer NULL; the JSON reader's
 * code for a text that is not JSON (a calibration text beginning with '<' among them); the first
 * failing section's code (the sections before it keep what they read).
 * TDatabaseText_serialize: the records as a document into pBuffer, which must hold none (pBegin
 * NULL) and receives an owned text (size its length). Stamps exportDate with the local time; the
 * calibration sections are written only when a calibration is loaded. 0; 13 handle 0, pBuffer
 * NULL or holding text; a failing step's code. */
#ifndef T_DATABASE_TEXT_H
#define T_DATABASE_TEXT_H

#include "t_common_buffer.h"
#include "t_database_api.h"
#include "t_database_core.h"

TCOMMON_BEGIN_DECLS

TDATABASE_API int TDatabaseText_parse(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer);
TDATABASE_API int TDatabaseText_serialize(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer);

TCOMMON_END_DECLS

#endif
