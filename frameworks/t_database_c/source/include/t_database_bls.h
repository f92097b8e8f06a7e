/* The black level subtraction records: the manual record "BLS" and the auto record "ABLS".
 *
 * When overrideCaliEn is set, consumers take bls and bitWidth from "BLS"; otherwise, with a
 * calibration loaded, from the calibration. Defaults of "BLS": overrideCaliEn true, bitWidth 12,
 * the rest zero; of "ABLS": all zero. */
#ifndef T_DATABASE_BLS_H
#define T_DATABASE_BLS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "overrideCaliEn", "bls", "bitWidth". */
typedef struct {
  uint32_t bls[4];
  bool overrideCaliEn;
  uint8_t bitWidth;
  bool isStatistics; /* binary image only */
} TDatabaseBlackLevelSubtraction_t;

/* Row j of bls holds the four levels of gain point j. JSON: "bls", "gains", "hdr". */
typedef struct {
  uint32_t bls[20][4];
  float gains[20];
  bool hdr;
} TDatabaseAutoBlackLevelSubtractionTable_t;

typedef struct {
  bool enable;
  TDatabaseAutoBlackLevelSubtractionTable_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoBlackLevelSubtraction_t;

TDATABASE_API int TDatabaseBlackLevelSubtraction_reset(TDatabaseBlackLevelSubtraction_t* pConfig);
TDATABASE_API int TDatabaseBlackLevelSubtraction_parse(TJsonValue_t* pValue, TDatabaseBlackLevelSubtraction_t* pConfig);
TDATABASE_API int TDatabaseBlackLevelSubtraction_serialize(TDatabaseBlackLevelSubtraction_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoBlackLevelSubtraction_reset(TDatabaseAutoBlackLevelSubtraction_t* pConfig);
TDATABASE_API int TDatabaseAutoBlackLevelSubtraction_parse(TJsonValue_t* pValue, TDatabaseAutoBlackLevelSubtraction_t* pConfig);
TDATABASE_API int TDatabaseAutoBlackLevelSubtraction_serialize(TDatabaseAutoBlackLevelSubtraction_t* pConfig,
                                                              TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
