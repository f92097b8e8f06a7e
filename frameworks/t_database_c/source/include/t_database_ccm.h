/* The colour correction matrix records (version 1.1): the manual record "CCM_1_1" and the auto
 * record "ACCM_1_1".
 *
 * When overrideCaliEn is set, consumers take ccMatrix and ccOffset from "CCM_1_1"; otherwise, with
 * a calibration loaded, from the calibration. Defaults of "CCM_1_1": overrideCaliEn true, the rest
 * zero (the matrix too); of "ACCM_1_1": all zero. */
#ifndef T_DATABASE_CCM_H
#define T_DATABASE_CCM_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "enable", "ccMatrix" (row after row), "ccOffset", "overrideCaliEn". */
typedef struct {
  bool enable;
  float ccMatrix[9];
  float ccOffset[3];
  bool overrideCaliEn;
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseColorCorrectionMatrix_1_1_t;

/* JSON: "gains", "strength", "hdr". */
typedef struct {
  float gains[20];
  float strength[20];
  bool hdr;
} TDatabaseAutoColorCorrectionMatrix_1_1_Table_t;

/* JSON: "enable", "damping", "tables". */
typedef struct {
  bool enable;
  float damping;
  TDatabaseAutoColorCorrectionMatrix_1_1_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoColorCorrectionMatrix_1_1_t;

TDATABASE_API int TDatabaseColorCorrectionMatrix_1_1_reset(TDatabaseColorCorrectionMatrix_1_1_t* pConfig);
TDATABASE_API int TDatabaseColorCorrectionMatrix_1_1_parse(TJsonValue_t* pValue, TDatabaseColorCorrectionMatrix_1_1_t* pConfig);
TDATABASE_API int TDatabaseColorCorrectionMatrix_1_1_serialize(TDatabaseColorCorrectionMatrix_1_1_t* pConfig,
                                                               TJsonValue_t* pValue);
/* Imports ccMatrix from the bracketed list after the first "ctm" of the zero-terminated text at
 * pBuffer->pBegin (up to 9 numbers; fewer leave the rest as they were), then ccOffset from the list
 * after "successional_color_offset" (up to 3). 13 for a NULL argument or a buffer without text;
 * 15 when a key or a bracket is missing, what was filled before staying. */
TDATABASE_API int TDatabaseColorCorrectionMatrix_1_1_parse2(TCommonBuffer_t* pBuffer, TDatabaseColorCorrectionMatrix_1_1_t* pConfig);
TDATABASE_API int TDatabaseAutoColorCorrectionMatrix_1_1_reset(TDatabaseAutoColorCorrectionMatrix_1_1_t* pConfig);
TDATABASE_API int TDatabaseAutoColorCorrectionMatrix_1_1_parse(TJsonValue_t* pValue, TDatabaseAutoColorCorrectionMatrix_1_1_t* pConfig);
TDATABASE_API int TDatabaseAutoColorCorrectionMatrix_1_1_serialize(TDatabaseAutoColorCorrectionMatrix_1_1_t* pConfig,
                                                                   TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
