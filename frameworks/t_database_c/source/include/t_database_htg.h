/* The histogram records: "HTG" for the 32-bin unit (with channel selection and colour
 * coefficients) and "HTG_2" for the 256-bin unit. Each holds the unit's configuration and the bins
 * of the last measurement a client stored in it. The configuration travels in the "tuning"
 * object; the bins only through the statistics writers, which report a measurement as JSON.
 * Defaults: all zero. */
#ifndef T_DATABASE_HTG_H
#define T_DATABASE_HTG_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "enable", "mode", "channel", "window", "rCoeff", "gCoeff", "bCoeff". */
typedef struct {
  bool enable;
  uint16_t mode;
  uint16_t channel;
  uint16_t window[4];
  float rCoeff;
  float gCoeff;
  float bCoeff;
  uint32_t bin[32];  /* statistics writer only */
  char class_[20];   /* simulator layout only */
} TDatabaseHistogram_t;

/* JSON: "enable", "mode", "window". */
typedef struct {
  bool enable;
  uint16_t mode;
  uint16_t window[4];
  uint32_t bin[256]; /* statistics writer only */
  char class_[20];   /* simulator layout only */
} TDatabaseHistogram_2_t;

TDATABASE_API int TDatabaseHistogram_reset(TDatabaseHistogram_t* pConfig);
TDATABASE_API int TDatabaseHistogram_parse(TJsonValue_t* pValue, TDatabaseHistogram_t* pConfig);
TDATABASE_API int TDatabaseHistogram_serialize(TDatabaseHistogram_t* pConfig, TJsonValue_t* pValue);
/* Writes the member "bin" (32 integers) into pValue. */
TDATABASE_API int TDatabaseHistogram_statistics(TDatabaseHistogram_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseHistogram_2_reset(TDatabaseHistogram_2_t* pConfig);
TDATABASE_API int TDatabaseHistogram_2_parse(TJsonValue_t* pValue, TDatabaseHistogram_2_t* pConfig);
TDATABASE_API int TDatabaseHistogram_2_serialize(TDatabaseHistogram_2_t* pConfig, TJsonValue_t* pValue);
/* Writes the member "bin" (256 integers) into pValue. */
TDATABASE_API int TDatabaseHistogram_2_statistics(TDatabaseHistogram_2_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
