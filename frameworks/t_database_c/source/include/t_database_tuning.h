/* The "tuning" object of a JSON database document: one member per tuning or client-configuration
 * record, named by the record's key, holding the object that the record's parse and serialize
 * read and write. One fixed table of keys is walked in order; nothing enumerates the registry. */
#ifndef T_DATABASE_TUNING_H
#define T_DATABASE_TUNING_H

#include "t_database_api.h"
#include "t_database_core.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* Fills the records from pValue, the "tuning" object itself. A member that is absent or empty
 * leaves its record as it was; "CP_1_2" and "ACP_1_2" are read into "CP_1_0" and "ACP_1_0" after
 * those, "IOControl" is read but never written. A value that is no object changes nothing.
 * 13 for a NULL argument; else 0 or the code of the first failing record, which ends the walk
 * (the records before it keep what they were given). */
TDATABASE_API int TDatabaseTuning_parse(TDatabaseHandle_t handle, TJsonValue_t* pValue);
/* Writes the records into the member "tuning" of the document pValue (reused or added), one
 * member per record in table order, 45 in all. 13 for a NULL argument; else 0 or the code of the
 * first failing record (the members made so far stay). */
TDATABASE_API int TDatabaseTuning_serialize(TDatabaseHandle_t handle, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
