/* Small client-configuration records: the database setting "ST", the device "DVC", the tile
 * arrangement "TL" and the C-model units "C_MODEL".
 *
 * Every record type here has reset (its default over the whole record), parse (the members
 * present in the record's JSON object, each absent member leaving its field) and serialize (every
 * member into the object); each answers 0, or 13 for a NULL argument. Integers are written as
 * unsigned values of their width; an integer that does not fit its field is stored truncated. */
#ifndef T_DATABASE_SETTING_H
#define T_DATABASE_SETTING_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef enum {
  TDatabaseSettingProtocol_Simulator = 0, /* JSON saves use the simulator layout */
  TDatabaseSettingProtocol_Standard = 1   /* JSON saves use the "tuning" object (the default) */
} TDatabaseSettingProtocol_t;

/* "ST": never in a file; the client sets it through the query pointer. Parse and serialize only
 * check their arguments. */
typedef struct {
  bool isReset;
  TDatabaseSettingProtocol_t protocol;
} TDatabaseSetting_t;

/* "DVC": defaults 1, 1, 1. */
typedef struct {
  uint16_t operation;
  uint16_t portId;
  uint16_t workMode;
} TDatabaseDevice_t;

/* "TL": defaults joint 1, the rest 0. */
typedef struct {
  uint16_t joint;
  uint16_t numberX;
  uint16_t numberY;
  uint16_t operation;
} TDatabaseTile_t;

/* One pipeline block of the C model: {"bit", "enable"}. */
typedef struct {
  uint8_t bit;
  bool enable;
} TDatabaseCModel_Unit_t;

/* "C_MODEL": one unit per block, each its own member object. */
typedef struct {
  TDatabaseCModel_Unit_t _2dnr;
  TDatabaseCModel_Unit_t _3dnr;
  TDatabaseCModel_Unit_t awb;
  TDatabaseCModel_Unit_t ccm;
  TDatabaseCModel_Unit_t compand;
  TDatabaseCModel_Unit_t cProc;
  TDatabaseCModel_Unit_t deMosaic;
  TDatabaseCModel_Unit_t dpcc;
  TDatabaseCModel_Unit_t dpf;
  TDatabaseCModel_Unit_t drc;
  TDatabaseCModel_Unit_t ee;
  TDatabaseCModel_Unit_t gtm;
  TDatabaseCModel_Unit_t hdr;
  TDatabaseCModel_Unit_t lsc;
  TDatabaseCModel_Unit_t scale;
} TDatabaseCModel_t;

TDATABASE_API int TDatabaseSetting_reset(TDatabaseSetting_t* pConfig);
TDATABASE_API int TDatabaseSetting_parse(TJsonValue_t* pValue, TDatabaseSetting_t* pConfig);
TDATABASE_API int TDatabaseSetting_serialize(TDatabaseSetting_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseDevice_reset(TDatabaseDevice_t* pConfig);
TDATABASE_API int TDatabaseDevice_parse(TJsonValue_t* pValue, TDatabaseDevice_t* pConfig);
TDATABASE_API int TDatabaseDevice_serialize(TDatabaseDevice_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseTile_reset(TDatabaseTile_t* pConfig);
TDATABASE_API int TDatabaseTile_parse(TJsonValue_t* pValue, TDatabaseTile_t* pConfig);
TDATABASE_API int TDatabaseTile_serialize(TDatabaseTile_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseCModel_reset(TDatabaseCModel_t* pConfig);
TDATABASE_API int TDatabaseCModel_parse(TJsonValue_t* pValue, TDatabaseCModel_t* pConfig);
TDATABASE_API int TDatabaseCModel_serialize(TDatabaseCModel_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
