/* The ini form of the client configuration: six records, one section each, the section header
 * being the record's key: [C_MODEL], [DVC], [IPT], [OPT], [SS], [TM].
 *
 * A member's key is the dotted path of a field in the record ("operation", "paths[0].enable",
 * "rectangle.offset.x" inside a path, "fs.inputFolder"), matched exactly, letter case counting;
 * a member of another key is passed over and stays in the section. Values: Booleans are true for
 * "true" in any letter case and false for anything else; integers are decimal, the leading
 * number of the text counting (12ab is 12, abc 0); a 1-byte field takes -128 .. 255 and a 2-byte
 * field -32768 .. 65535, stored modulo its width (-1 becomes 65535, 65535 in a signed field -1);
 * 8-byte counts take any number; floats are read as C reads them; texts are cut to their field.
 * Written: "true"/"false", integers in decimal (signed fields and 8-byte counts as signed
 * numbers), floats in the shortest form that reads back the same, texts as they are.
 *
 * Section mappers (parse: a section into the record; serialize: the record appended to the
 * section as members, in the section's key order, with an empty member where the text has an
 * empty line): 0; 13 for a NULL argument; a parse answers 6 when a value does not fit its field,
 * and then changes nothing in the record; 5 no memory; a member-queue failure's code. The
 * section keeps its members, in their order. */
#ifndef T_DATABASE_INITIALIZATION_H
#define T_DATABASE_INITIALIZATION_H

#include "t_common_buffer.h"
#include "t_database_api.h"
#include "t_database_core.h"
#include "t_database_path.h"
#include "t_database_sensor.h"
#include "t_database_setting.h"
#include "t_database_transmit.h"
#include "t_initialization_model.h"

TCOMMON_BEGIN_DECLS

TDATABASE_API int TDatabaseProtocolInitialization_cModel_parse(TInitializationSection_t* pSection, TDatabaseCModel_t* pConfig);
TDATABASE_API int TDatabaseProtocolInitialization_cModel_serialize(TDatabaseCModel_t* pConfig, TInitializationSection_t* pSection);
TDATABASE_API int TDatabaseProtocolInitialization_device_parse(TInitializationSection_t* pSection, TDatabaseDevice_t* pConfig);
TDATABASE_API int TDatabaseProtocolInitialization_device_serialize(TDatabaseDevice_t* pConfig, TInitializationSection_t* pSection);
TDATABASE_API int TDatabaseProtocolInitialization_input_parse(TInitializationSection_t* pSection, TDatabaseInput_t* pConfig);
TDATABASE_API int TDatabaseProtocolInitialization_input_serialize(TDatabaseInput_t* pConfig, TInitializationSection_t* pSection);
TDATABASE_API int TDatabaseProtocolInitialization_output_parse(TInitializationSection_t* pSection, TDatabaseOutput_t* pConfig);
TDATABASE_API int TDatabaseProtocolInitialization_output_serialize(TDatabaseOutput_t* pConfig, TInitializationSection_t* pSection);
TDATABASE_API int TDatabaseProtocolInitialization_sensor_parse(TInitializationSection_t* pSection, TDatabaseSensor_t* pConfig);
TDATABASE_API int TDatabaseProtocolInitialization_sensor_serialize(TDatabaseSensor_t* pConfig, TInitializationSection_t* pSection);
TDATABASE_API int TDatabaseProtocolInitialization_transmit_parse(TInitializationSection_t* pSection, TDatabaseTransmit_t* pConfig);
TDATABASE_API int TDatabaseProtocolInitialization_transmit_serialize(TDatabaseTransmit_t* pConfig,
                                                                     TInitializationSection_t* pSection);

/* The ini text in pBuffer (size bytes) into the six records. Sections are applied in text order
 * to the record of their header (letter case ignored); a section given twice is applied twice;
 * sections of other headers are passed over. A section that fails with a value out of range is
 * traced as a warning, leaves its record as it was, and the load goes on: 0. 13 handle 0 or
 * pBuffer NULL; the ini reader's code for a text it refuses (no record changed); 5 no memory,
 * also in a section's mapper (the sections before it stay applied), or another failure of a
 * mapper, which ends the load the same way. */
TDATABASE_API int TDatabaseInitialization_parse(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer);
/* The six records as ini text into pBuffer, which must hold none (pBegin NULL) and receives an
 * owned text: always the six sections, in the order above. 13 handle 0, pBuffer NULL or holding
 * text; the ini writer's code; 5 no memory. */
TDATABASE_API int TDatabaseInitialization_serialize(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer);

TCOMMON_END_DECLS

#endif
