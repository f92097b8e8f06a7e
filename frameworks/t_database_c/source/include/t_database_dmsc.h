/* The demosaic records (version 2): the manual record "DMSC_2" (direction thresholds, demoire,
 * sharpening, line sharpening, skin protection, depurple and chromatic aberration correction) and
 * the auto record "ADMSC_2" (sharpening and depurple per gain point).
 *
 * Defaults of "DMSC_2": overrideCaliEn true, the rest zero; of "ADMSC_2": all zero. The JSON order
 * of "DMSC_2" is not its field order (see the record's field table). Signed fields are written as
 * unsigned 16-bit numbers (-5 as 65531); either form is read. */
#ifndef T_DATABASE_DMSC_H
#define T_DATABASE_DMSC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  bool enable;
  bool dmscDeMoireEnable;
  bool dmscSharpenEnable;
  bool dmscSharpenLineEnable;
  bool dmscSkinEnable;
  bool dmscDePurpleEnable;
  bool dmscCacEnable;
  uint8_t demosaicThr;
  uint16_t dmscDirThrMax;
  uint16_t dmscDirThrMin;
  uint8_t dmscDemoireT1;
  uint8_t dmscDemoireT2Shift;
  uint16_t dmscDemoireR1;
  uint16_t dmscDemoireR2;
  uint16_t demoireEdgeR1;
  uint16_t demoireEdgeR2;
  uint16_t demoireEdgeT1;
  uint8_t demoireEdgeT2Shift;
  uint8_t dmscDemoireAreaThr;
  uint8_t dmscDemoireSatShrink;
  uint16_t dmscSharpenClipBlack;
  uint16_t dmscSharpenClipWhite;
  uint16_t dmscSharpenFactorBlack;
  uint16_t dmscSharpenFactorWhite;
  uint16_t dmscSharpenR1;
  uint16_t dmscSharpenR2;
  uint16_t dmscSharpenR3;
  uint16_t dmscSharpenT1;
  uint16_t dmscSharpenT3;
  uint8_t dmscSharpenSize;
  uint8_t dmscSharpenT2Shift;
  uint8_t dmscSharpenT4Shift;
  uint8_t dmscDenoiseStrength;
  uint16_t dmscSharpenLineR1;
  uint16_t dmscSharpenLineR2;
  uint16_t dmscSharpenLineStrength;
  uint16_t dmscSharpenLineThr;
  uint8_t dmscSharpenLineThrShift1;
  int16_t dmscSkinCbThrMax;
  int16_t dmscSkinCbThrMin;
  int16_t dmscSkinCrThrMax;
  int16_t dmscSkinCrThrMin;
  uint16_t dmscSkinYThrMax;
  uint16_t dmscSkinYThrMin;
  uint8_t dmscDepurpleCbcrMode;
  uint8_t dmscDepurpleSatShrink;
  uint8_t dmscDepurpleThr;
  float cacCfgABlue;
  float cacCfgARed;
  float cacCfgBBlue;
  float cacCfgBRed;
  float cacCfgCBlue;
  float cacCfgCRed;
  int16_t cacCfgCenterHoffs;
  int16_t cacCfgCenterVoffs;
  bool overrideCaliEn;
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseDeMosaic_2_t;

/* JSON: "hdr" first, then the other fields in field order. */
typedef struct {
  float gains[20];
  bool dmscSharpenEnable[20];
  bool dmscDePurpleEnable[20];
  uint16_t dmscSharpenFactorBlack[20];
  uint16_t dmscSharpenFactorWhite[20];
  uint16_t dmscSharpenClipBlack[20];
  uint16_t dmscSharpenClipWhite[20];
  uint16_t dmscSharpenT1[20];
  uint8_t dmscSharpenT2Shift[20];
  uint16_t dmscSharpenT3[20];
  uint8_t dmscSharpenT4Shift[20];
  uint8_t dmscDenoiseStrength[20];
  uint8_t dmscSharpenSize[20];
  uint16_t dmscSharpenR1[20];
  uint16_t dmscSharpenR2[20];
  uint16_t dmscSharpenR3[20];
  uint8_t dmscDepurpleSatShrink[20];
  uint8_t dmscDepurpleCbcrMode[20];
  uint8_t dmscDepurpleThr[20];
  bool hdr;
} TDatabaseAutoDeMosaic_2_Table_t;

typedef struct {
  bool enable;
  TDatabaseAutoDeMosaic_2_Table_t tables[20];
  size_t tableNumber;
  size_t tableIdx;
  char class_[20];
} TDatabaseAutoDeMosaic_2_t;

TDATABASE_API int TDatabaseDeMosaic_2_reset(TDatabaseDeMosaic_2_t* pConfig);
TDATABASE_API int TDatabaseDeMosaic_2_parse(TJsonValue_t* pValue, TDatabaseDeMosaic_2_t* pConfig);
TDATABASE_API int TDatabaseDeMosaic_2_serialize(TDatabaseDeMosaic_2_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoDeMosaic_2_reset(TDatabaseAutoDeMosaic_2_t* pConfig);
TDATABASE_API int TDatabaseAutoDeMosaic_2_parse(TJsonValue_t* pValue, TDatabaseAutoDeMosaic_2_t* pConfig);
TDATABASE_API int TDatabaseAutoDeMosaic_2_serialize(TDatabaseAutoDeMosaic_2_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
