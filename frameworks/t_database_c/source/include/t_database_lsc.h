/* The lens shading correction records (version 3): the manual record "LSC_3" (a 33 x 33 grid of
 * correction samples per colour channel and the sector sizes of the grid) and the auto record
 * "ALSC_3" (damping, interpolation mode and the correction strength per gain point).
 *
 * When overrideCaliEn is set, consumers take the tables from "LSC_3"; otherwise, with a
 * calibration loaded, from the calibration's lens-shading profile. Defaults of "LSC_3":
 * overrideCaliEn true, the rest zero; of "ALSC_3": all zero. */
#ifndef T_DATABASE_LSC_H
#define T_DATABASE_LSC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: "enable", "matrix" (4 rows of 1089 samples), "xSize", "ySize", "overrideCaliEn". */
typedef struct {
  bool enable;
  /* Row c is channel c: 0 red, 1 green on red lines, 2 green on blue lines, 3 blue; each row
   * holds 33 grid rows of 33 samples. */
  uint16_t matrix[4][1089];
  uint16_t xSize[32];  /* sector widths */
  uint16_t ySize[16];  /* sector heights */
  bool overrideCaliEn;
  bool isStatistics;   /* binary image only */
  char class_[20];     /* simulator layout only */
} TDatabaseLensShadingCorrection_3_t;

/* JSON: "gains", "strength", "hdr". */
typedef struct {
  float gains[20];
  float strength[20];
  bool hdr;
} TDatabaseAutoLensShadingCorrection_3_Table_t;

/* JSON: "enable", "damping", "interMode", "tables". */
typedef struct {
  bool enable;
  float damping;
  uint16_t interMode;
  TDatabaseAutoLensShadingCorrection_3_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoLensShadingCorrection_3_t;

TDATABASE_API int TDatabaseLensShadingCorrection_3_reset(TDatabaseLensShadingCorrection_3_t* pConfig);
TDATABASE_API int TDatabaseLensShadingCorrection_3_parse(TJsonValue_t* pValue, TDatabaseLensShadingCorrection_3_t* pConfig);
TDATABASE_API int TDatabaseLensShadingCorrection_3_serialize(TDatabaseLensShadingCorrection_3_t* pConfig, TJsonValue_t* pValue);
/* Imports from the zero-terminated text at pBuffer->pBegin, each from the bracketed list after the
 * key's first occurrence: xSize ("LSC_SECT_SIZE_X", up to 32 values), ySize ("LSC_SECT_SIZE_Y",
 * up to 16), then matrix rows 0 to 3 ("LSC_SAMPLES_red", "LSC_SAMPLES_greenAtRedLine",
 * "LSC_SAMPLES_greenAtBlueLine", "LSC_SAMPLES_blue", up to 1089 each). Each value is read as a
 * decimal integer (a text that is none gives 0) and its low 16 bits stored; fewer values leave the
 * rest as they were. 13 for a NULL argument or a buffer without text; 15 when a key or a bracket
 * is missing, the lists before it staying filled. Nothing but these three fields changes. */
TDATABASE_API int TDatabaseLensShadingCorrection_3_parse2(TCommonBuffer_t* pBuffer, TDatabaseLensShadingCorrection_3_t* pConfig);
TDATABASE_API int TDatabaseAutoLensShadingCorrection_3_reset(TDatabaseAutoLensShadingCorrection_3_t* pConfig);
TDATABASE_API int TDatabaseAutoLensShadingCorrection_3_parse(TJsonValue_t* pValue, TDatabaseAutoLensShadingCorrection_3_t* pConfig);
TDATABASE_API int TDatabaseAutoLensShadingCorrection_3_serialize(TDatabaseAutoLensShadingCorrection_3_t* pConfig,
                                                                 TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
