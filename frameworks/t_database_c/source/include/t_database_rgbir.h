/* The RGB-IR record (version 2.1) "RGBIR_2_1", for sensors with red, green, blue and infrared
 * pixels: colour-correction matrix, the thresholds of the block's defect-pixel correction, the
 * infrared and luminance thresholds, the input and output patterns and the IR path. Default: all
 * zero. */
#ifndef T_DATABASE_RGBIR_H
#define T_DATABASE_RGBIR_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* JSON: every field up to irPathSelect, in field order; ccMatrix a flat array of 12. */
typedef struct {
  bool enable;
  float ccMatrix[12];
  uint16_t dpccMidTh[4];
  uint16_t dpccTh[4];
  uint32_t irThr;
  uint32_t lThr;
  uint16_t irBayerPattern;
  uint16_t outRgbPattern;
  bool rcccEnable;
  bool irRawEnable;
  uint16_t irPathSelect;
  bool isStatistics;     /* binary image and run time only */
  bool isAlreadyEnabled; /* binary image and run time only */
  char class_[20];       /* simulator layout only */
} TDatabaseRgbInfraredRadiation_2_1_t;

TDATABASE_API int TDatabaseRgbInfraredRadiation_2_1_reset(TDatabaseRgbInfraredRadiation_2_1_t* pConfig);
TDATABASE_API int TDatabaseRgbInfraredRadiation_2_1_parse(TJsonValue_t* pValue, TDatabaseRgbInfraredRadiation_2_1_t* pConfig);
TDATABASE_API int TDatabaseRgbInfraredRadiation_2_1_serialize(TDatabaseRgbInfraredRadiation_2_1_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
