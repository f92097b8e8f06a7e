/* The global tone mapping records: the manual record "GTM" (switches, colour weighting,
 * black-and-white correction, curve selection with its piecewise-linear and logarithmic curve
 * parameters, and a user curve of 129 points) and the auto record "AGTM" (the histogram-based
 * tone curve per gain point and one block-level set of curve information). Defaults: all zero.
 *
 * The JSON order of "GTM" is its field order but for bwCorEnable, which travels fifth, after the
 * colour weights. Doubles are written with the JSON writer's decimals, single floats truncated to
 * six. */
#ifndef T_DATABASE_GTM_H
#define T_DATABASE_GTM_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  bool enable;
  bool bwCorEnable;
  uint8_t colorWeiCfgGtmRgbCoef[3];
  uint8_t colorWeiCfgGtmLightnessWeight;
  uint8_t colorWeiCfgGtmColorWeight[3];
  uint16_t blackWhiteCorCfgMode;
  double blackWhiteCorCfgMinLog;
  double blackWhiteCorCfgMaxLog;
  double blackWhiteCorCfgDampCoef;
  uint16_t curveCfgGtmCurveSelect;
  uint16_t curveCfgShiftBit;
  double curveCfgPwlKneeXLog;
  double curveCfgPwlKneeYLog;
  double curveCfgPwlMaxLog;
  double curveCfgPwlMinLog;
  float curveCfgLogKneeXLog;
  float curveCfgLogKneeSlope;
  uint32_t curveCfgUserCurve[129];
  bool isStatistics; /* binary image only */
  char class_[20];   /* simulator layout only */
} TDatabaseGlobalToneMapping_t;

/* Entry j of every per-point array belongs to gain point j. JSON: "hdr" first, then the fields in
 * field order; the gain key is "gain". */
typedef struct {
  float gain[20];
  uint8_t blackWhiteCorCfgMinLog[20];
  uint8_t blackWhiteCorCfgMaxLog[20];
  uint8_t histContrastLimitLevel[20];
  float histHlcFactor[20];
  float histLumaPreserveWeight[20];
  float histMaxGain[20];
  float histMinGain[20];
  float histStrength[20][20];
  uint8_t colorWeiCfgGtmColorWeight[20][3];
  uint16_t histLumaWeight[20][4];
  uint32_t curveCfgUserCurve[20][129];
  uint8_t edrLevel;
  float edr[20];
  bool hdr;
} TDatabaseAutoGlobalToneMappingTable_t;

/* The JSON object "gtmCurveInfo", members in field order. Its luma-preserve weight is
 * "histLumaPresWeight", the tables' "histLumaPreserveWeight". */
typedef struct {
  uint16_t gtmCurveMode;
  bool curveCfgUserCurveEn;
  uint8_t histContrastLimitLevel;
  uint8_t histLumaThrLog[4];
  uint16_t histLumaWeight[4];
  float histHlcFactor;
  float histLumaPresWeight;
  float histCompressWeight;
  float histMaxGain;
  float histMinGain;
  float histStrength;
  float histDampCoef;
} TDatabaseAutoGlobalToneMappingCurveInfoConfig_t;

/* JSON: "enable", "tables", "gtmCurveInfo". */
typedef struct {
  bool enable;
  TDatabaseAutoGlobalToneMappingTable_t tables[20];
  TDatabaseAutoGlobalToneMappingCurveInfoConfig_t gtmCurveInfo;
  size_t tableIdx;
  size_t tableNumber;
  char class_[20];
} TDatabaseAutoGlobalToneMapping_t;

TDATABASE_API int TDatabaseGlobalToneMapping_reset(TDatabaseGlobalToneMapping_t* pConfig);
TDATABASE_API int TDatabaseGlobalToneMapping_parse(TJsonValue_t* pValue, TDatabaseGlobalToneMapping_t* pConfig);
TDATABASE_API int TDatabaseGlobalToneMapping_serialize(TDatabaseGlobalToneMapping_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoGlobalToneMapping_reset(TDatabaseAutoGlobalToneMapping_t* pConfig);
TDATABASE_API int TDatabaseAutoGlobalToneMapping_parse(TJsonValue_t* pValue, TDatabaseAutoGlobalToneMapping_t* pConfig);
TDATABASE_API int TDatabaseAutoGlobalToneMapping_serialize(TDatabaseAutoGlobalToneMapping_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
