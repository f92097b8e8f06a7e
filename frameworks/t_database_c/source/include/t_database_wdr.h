/* The wide dynamic range records (version 5.2): the manual record "WDR_5_2" (strength, local tone
 * mapping weights and flatness, the global curve, de-gamma, gain limits, de-fringing, saturation,
 * halo-colour thresholds, highlight, damping, colour weights and the 65-point gamma-up curve) and
 * the auto record "AWDR_5_2" (the parameters that follow the gain, the EDR value among them).
 * Defaults: all zero.
 *
 * Every field is a member of the same name. The JSON order of "WDR_5_2" is its field order but
 * for three places: "lightEn" comes after "highLightCfgSlope", "gtmCfgCurve2HiFactor" before
 * "gtmCfgCurve2LoFactor", and the colour weights come as "colorWeiCfgWdrColorWeight",
 * "colorWeiCfgWdrLightnessWeight", "colorWeiCfgWdrRgbCoef". ltmWeightCfgContrast is written
 * signed. A table's lightEn travels as rows of the numbers 0 and 1 (true and false are read too). */
#ifndef T_DATABASE_WDR_H
#define T_DATABASE_WDR_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  bool enable;
  bool lightEn;
  uint8_t strengthCfgStrength;
  uint8_t strengthCfgHighStrength;
  uint16_t strengthCfgLowStrength;
  int16_t ltmWeightCfgContrast;
  bool ltmWeightCfgEntropyEnable;
  uint16_t ltmWeightCfgEntropyBase;
  uint16_t ltmWeightCfgEntropySlope;
  uint16_t ltmWeightCfgWdrLumaThr;
  bool ltmCfgFlatMode;
  uint8_t ltmCfgFlatLevel;
  uint8_t ltmCfgFlatLevelInc[4][17];
  uint8_t ltmCfgDarkAttentionLevel;
  uint16_t gtmWeightCfgFixedWeight;
  uint8_t gtmCfgWdrCurveSelect;
  uint8_t gtmCfgLogWeight;
  float gtmCfgLogAnchorXLog;
  uint16_t gtmCfgLogAnchorSlope;
  float gtmCfgRatioActual;
  float gtmCfgCurve2Thr;
  float gtmCfgCurve2LoSat;
  float gtmCfgCurve2LoFactor;
  float gtmCfgCurve2HiFactor;
  uint8_t gtmCfgFlatLevelGlobal;
  float degammaCfgdeGamma;
  double gainLimitCfgMaxGain;
  double gainLimitCfgMinGain;
  float defringeCfgDiffHigh;
  float defringeCfgDiffLow;
  float satAdjustCfgSatRange;
  uint16_t satAdjustCfgSatThrGainDown;
  uint16_t satAdjustCfgSatThrGainUp;
  uint8_t haloColCfgLightSatLoThr;
  uint8_t haloColCfgLightSatHiThr;
  float haloColCfgLightRedThrLog[4];
  float haloColCfgLightGreenThrLog[4];
  float haloColCfgLightBlueThrLog[4];
  float haloColCfgLightYellowThrLog[4];
  float haloColCfgLightCyanThrLog[4];
  float haloColCfgLightMagentaThrLog[4];
  float highLightCfgBaseLog;
  uint8_t highLightCfgSlope;
  uint8_t dampCfgDampMode;
  uint8_t dampCfgDampCurveCoef;
  uint8_t dampCfgDampCurveMax;
  uint8_t dampCfgDampCurveMin;
  uint8_t dampCfgDampAvgCoef;
  uint8_t dampCfgDampAvgMax;
  uint8_t dampCfgDampAvgMin;
  uint8_t dampCfgDampCoefDecLimit;
  uint8_t dampCfgDampCoefIncLimit;
  uint8_t dampCfgDampFilterSize;
  float dampCfgDampHiThrLog;
  float dampCfgDampLoThrLog;
  uint8_t colorWeiCfgWdrRgbCoef[3];
  uint8_t colorWeiCfgWdrLightnessWeight;
  uint8_t colorWeiCfgWdrColorWeight[3];
  uint32_t gammaUpCurveX[65];
  uint32_t gammaUpCurveY[65];
  bool isStatistics;  /* binary image only */
  char class_[20];    /* simulator layout only */
} TDatabaseWideDynamicRange_5_2_t;

/* Entry j of every array, row j of every matrix, belongs to gain point j. JSON: field order. */
typedef struct {
  float gain[20];
  uint8_t strengthCfgHighStrength[20];
  uint16_t strengthCfgLowStrength[20];
  uint16_t ltmWeightCfgEntropyBase[20];
  uint16_t ltmWeightCfgWdrLumaThr[20];
  uint16_t ltmWeightCfgEntropySlope[20];
  uint8_t ltmCfgFlatLevel[20];
  uint8_t gtmCfgFlatLevelGlobal[20];
  float satAdjustCfgSatRange[20];
  uint16_t satAdjustCfgSatThrGainDown[20];
  uint16_t satAdjustCfgSatThrGainUp[20];
  float degammaCfgdeGamma[20];
  float highLightCfgBaseLog[20];
  uint8_t haloColCfgLightSatLoThr[20];
  uint8_t haloColCfgLightSatHiThr[20];
  float haloColCfgLightRedThrLog[20][4];
  float haloColCfgLightGreenThrLog[20][4];
  float haloColCfgLightBlueThrLog[20][4];
  float haloColCfgLightYellowThrLog[20][4];
  float haloColCfgLightCyanThrLog[20][4];
  float haloColCfgLightMagentaThrLog[20][4];
  float edr[20];
  int16_t ltmWeightCfgContrast[20][20];
  uint16_t gtmWeightCfgFixedWeight[20][20];
  uint8_t gtmCfgLogWeight[20][20];
  float gtmCfgLogAnchorXLog[20][20];
  uint16_t gtmCfgLogAnchorSlope[20][20];
  float gainLimitCfgMaxGain[20][20];  /* float here, double in the manual record */
  uint8_t highLightCfgSlope[20][20];
  bool lightEn[20][20];
  uint8_t colorWeiCfgWdrColorWeight[20][20][3];
  bool hdr;
} TDatabaseAutoWideDynamicRange_5_2_Table_t;

/* JSON: "enable", "tables". */
typedef struct {
  bool enable;
  TDatabaseAutoWideDynamicRange_5_2_Table_t tables[20];
  size_t tableIdx;
  size_t tableNumber;
  char class_[20];
} TDatabaseAutoWideDynamicRange_5_2_t;

TDATABASE_API int TDatabaseWideDynamicRange_5_2_reset(TDatabaseWideDynamicRange_5_2_t* pConfig);
TDATABASE_API int TDatabaseWideDynamicRange_5_2_parse(TJsonValue_t* pValue, TDatabaseWideDynamicRange_5_2_t* pConfig);
TDATABASE_API int TDatabaseWideDynamicRange_5_2_serialize(TDatabaseWideDynamicRange_5_2_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseAutoWideDynamicRange_5_2_reset(TDatabaseAutoWideDynamicRange_5_2_t* pConfig);
TDATABASE_API int TDatabaseAutoWideDynamicRange_5_2_parse(TJsonValue_t* pValue, TDatabaseAutoWideDynamicRange_5_2_t* pConfig);
TDATABASE_API int TDatabaseAutoWideDynamicRange_5_2_serialize(TDatabaseAutoWideDynamicRange_5_2_t* pConfig,
                                                              TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
