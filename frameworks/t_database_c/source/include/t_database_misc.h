/* Records that are not ISP blocks: the miscellaneous record "MISC" (version texts and switches),
 * the run-time objects "RAM", the register dump "DUMP" and one register access "RGT".
 *
 * Operations as for the setting records (t_database_setting.h). MISC's parse and serialize move
 * "ispVersion", "nrReloc" and "dpccRawEnable"; versionNumber and exportDate travel in the JSON
 * document's "version" object instead. */
#ifndef T_DATABASE_MISC_H
#define T_DATABASE_MISC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer_queue.h"
#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* Defaults: ispVersion "PRX4100_V2311", versionNumber "6.8.25.2", the rest zero. */
typedef struct {
  char ispVersion[40];
  bool nrReloc;
  bool isPipeline; /* run time */
  bool dpccRawEnable;
  char versionNumber[20];
  char exportDate[20];
} TDatabaseMisc_t;

/* The record owns both: the queue, which TDatabase_open opens, and a sensor-query value that a
 * client may store. Its reset releases them; it has no JSON form. */
typedef struct {
  TCommonBufferQueueHandle_t hBufferQueueFile;
  TJsonValue_t* pJSensorQuery;
} TDatabaseRam_t;

typedef enum {
  TDatabaseRegisterType_Isp = 0,
  TDatabaseRegisterType_Sensor = 1
} TDatabaseRegisterType_t;

/* "RGT", and one entry of the dump. Address and value are texts that only the client reads. */
typedef struct {
  char address[10];
  bool isReadAction;
  TDatabaseRegisterType_t type;
  char value[10];
} TDatabaseRegister_t;

/* "DUMP": {"registers": [register, ...]}. The record owns the array (malloc); parse resizes it
 * to the document's list, keeping the entries it had and zeroing new ones; reset frees it. */
typedef struct {
  TDatabaseRegister_t* pRegisters;
  size_t registerNumber;
} TDatabaseDump_t;

TDATABASE_API int TDatabaseMisc_reset(TDatabaseMisc_t* pConfig);
TDATABASE_API int TDatabaseMisc_parse(TJsonValue_t* pValue, TDatabaseMisc_t* pConfig);
TDATABASE_API int TDatabaseMisc_serialize(TDatabaseMisc_t* pConfig, TJsonValue_t* pValue);
/* Closes the queue and deletes the sensor-query value when there are any; a failure is traced and
 * answered, stopping there. */
TDATABASE_API int TDatabaseRam_reset(TDatabaseRam_t* pConfig);
TDATABASE_API int TDatabaseDump_reset(TDatabaseDump_t* pConfig);
/* 5 when the resized array cannot be had: the dump then keeps its entries. */
TDATABASE_API int TDatabaseDump_parse(TJsonValue_t* pValue, TDatabaseDump_t* pConfig);
TDATABASE_API int TDatabaseDump_serialize(TDatabaseDump_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseRegister_reset(TDatabaseRegister_t* pConfig);
TDATABASE_API int TDatabaseRegister_parse(TJsonValue_t* pValue, TDatabaseRegister_t* pConfig);
TDATABASE_API int TDatabaseRegister_serialize(TDatabaseRegister_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
