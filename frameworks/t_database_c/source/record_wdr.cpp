// The wide dynamic range records "WDR_5_2" and "AWDR_5_2".
#include "t_database_wdr.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseWideDynamicRange_5_2_t;
using GainTable = TDatabaseAutoWideDynamicRange_5_2_Table_t;
using Auto = TDatabaseAutoWideDynamicRange_5_2_t;

#define AT(member, offset) (offsetof(Manual, member) == (offset))
static_assert(sizeof(Manual) == 840);
static_assert(AT(lightEn, 1) && AT(strengthCfgStrength, 2) && AT(strengthCfgHighStrength, 3) && AT(strengthCfgLowStrength, 4) &&
              AT(ltmWeightCfgContrast, 6) && AT(ltmWeightCfgEntropyEnable, 8) && AT(ltmWeightCfgEntropyBase, 10) &&
              AT(ltmWeightCfgEntropySlope, 12) && AT(ltmWeightCfgWdrLumaThr, 14) && AT(ltmCfgFlatMode, 16) &&
              AT(ltmCfgFlatLevel, 17) && AT(ltmCfgFlatLevelInc, 18) && AT(ltmCfgDarkAttentionLevel, 86) &&
              AT(gtmWeightCfgFixedWeight, 88) && AT(gtmCfgWdrCurveSelect, 90) && AT(gtmCfgLogWeight, 91) &&
              AT(gtmCfgLogAnchorXLog, 92) && AT(gtmCfgLogAnchorSlope, 96) && AT(gtmCfgRatioActual, 100) &&
              AT(gtmCfgCurve2Thr, 104) && AT(gtmCfgCurve2LoSat, 108) && AT(gtmCfgCurve2LoFactor, 112) &&
              AT(gtmCfgCurve2HiFactor, 116) && AT(gtmCfgFlatLevelGlobal, 120) && AT(degammaCfgdeGamma, 124));
static_assert(AT(gainLimitCfgMaxGain, 128) && AT(gainLimitCfgMinGain, 136) && AT(defringeCfgDiffHigh, 144) &&
              AT(defringeCfgDiffLow, 148) && AT(satAdjustCfgSatRange, 152) && AT(satAdjustCfgSatThrGainDown, 156) &&
              AT(satAdjustCfgSatThrGainUp, 158) && AT(haloColCfgLightSatLoThr, 160) && AT(haloColCfgLightSatHiThr, 161) &&
              AT(haloColCfgLightRedThrLog, 164) && AT(haloColCfgLightGreenThrLog, 180) && AT(haloColCfgLightBlueThrLog, 196) &&
              AT(haloColCfgLightYellowThrLog, 212) && AT(haloColCfgLightCyanThrLog, 228) &&
              AT(haloColCfgLightMagentaThrLog, 244) && AT(highLightCfgBaseLog, 260) && AT(highLightCfgSlope, 264));
static_assert(AT(dampCfgDampMode, 265) && AT(dampCfgDampCurveCoef, 266) && AT(dampCfgDampCurveMax, 267) &&
              AT(dampCfgDampCurveMin, 268) && AT(dampCfgDampAvgCoef, 269) && AT(dampCfgDampAvgMax, 270) &&
              AT(dampCfgDampAvgMin, 271) && AT(dampCfgDampCoefDecLimit, 272) && AT(dampCfgDampCoefIncLimit, 273) &&
              AT(dampCfgDampFilterSize, 274) && AT(dampCfgDampHiThrLog, 276) && AT(dampCfgDampLoThrLog, 280) &&
              AT(colorWeiCfgWdrRgbCoef, 284) && AT(colorWeiCfgWdrLightnessWeight, 287) && AT(colorWeiCfgWdrColorWeight, 288) &&
              AT(gammaUpCurveX, 292) && AT(gammaUpCurveY, 552) && AT(isStatistics, 812) && AT(class_, 813));
#undef AT
#define AT(member, offset) (offsetof(GainTable, member) == (offset))
static_assert(sizeof(GainTable) == 10664 && AT(strengthCfgHighStrength, 80) && AT(strengthCfgLowStrength, 100) &&
              AT(ltmWeightCfgEntropyBase, 140) && AT(ltmWeightCfgWdrLumaThr, 180) && AT(ltmWeightCfgEntropySlope, 220) &&
              AT(ltmCfgFlatLevel, 260) && AT(gtmCfgFlatLevelGlobal, 280) && AT(satAdjustCfgSatRange, 300) &&
              AT(satAdjustCfgSatThrGainDown, 380) && AT(satAdjustCfgSatThrGainUp, 420) && AT(degammaCfgdeGamma, 460) &&
              AT(highLightCfgBaseLog, 540) && AT(haloColCfgLightSatLoThr, 620) && AT(haloColCfgLightSatHiThr, 640) &&
              AT(haloColCfgLightRedThrLog, 660) && AT(haloColCfgLightGreenThrLog, 980) && AT(haloColCfgLightBlueThrLog, 1300) &&
              AT(haloColCfgLightYellowThrLog, 1620) && AT(haloColCfgLightCyanThrLog, 1940) &&
              AT(haloColCfgLightMagentaThrLog, 2260) && AT(edr, 2580) && AT(ltmWeightCfgContrast, 2660));
static_assert(AT(gtmWeightCfgFixedWeight, 3460) && AT(gtmCfgLogWeight, 4260) && AT(gtmCfgLogAnchorXLog, 4660) &&
              AT(gtmCfgLogAnchorSlope, 6260) && AT(gainLimitCfgMaxGain, 7060) && AT(highLightCfgSlope, 8660) &&
              AT(lightEn, 9060) && AT(colorWeiCfgWdrColorWeight, 9460) && AT(hdr, 10660));
#undef AT
static_assert(sizeof(Auto) == 213328 && offsetof(Auto, tables) == 4 && offsetof(Auto, tableIdx) == 213288 &&
              offsetof(Auto, tableNumber) == 213296 && offsetof(Auto, class_) == 213304);

#define WDR(member) TB_FIELD(Manual, member, #member)
// JSON order, not field order.
constexpr Field kManualFields[] = {
    WDR(enable),
    WDR(strengthCfgStrength),
    WDR(strengthCfgHighStrength),
    WDR(strengthCfgLowStrength),
    WDR(ltmWeightCfgContrast).signedWrite(),
    WDR(ltmWeightCfgEntropyEnable),
    WDR(ltmWeightCfgEntropyBase),
    WDR(ltmWeightCfgEntropySlope),
    WDR(ltmWeightCfgWdrLumaThr),
    WDR(ltmCfgFlatMode),
    WDR(ltmCfgFlatLevel),
    WDR(ltmCfgFlatLevelInc),
    WDR(ltmCfgDarkAttentionLevel),
    WDR(gtmWeightCfgFixedWeight),
    WDR(gtmCfgWdrCurveSelect),
    WDR(gtmCfgLogWeight),
    WDR(gtmCfgLogAnchorXLog),
    WDR(gtmCfgLogAnchorSlope),
    WDR(gtmCfgRatioActual),
    WDR(gtmCfgCurve2Thr),
    WDR(gtmCfgCurve2LoSat),
    WDR(gtmCfgCurve2HiFactor),
    WDR(gtmCfgCurve2LoFactor),
    WDR(gtmCfgFlatLevelGlobal),
    WDR(degammaCfgdeGamma),
    WDR(gainLimitCfgMaxGain),
    WDR(gainLimitCfgMinGain),
    WDR(defringeCfgDiffHigh),
    WDR(defringeCfgDiffLow),
    WDR(satAdjustCfgSatRange),
    WDR(satAdjustCfgSatThrGainDown),
    WDR(satAdjustCfgSatThrGainUp),
    WDR(haloColCfgLightSatLoThr),
    WDR(haloColCfgLightSatHiThr),
    WDR(haloColCfgLightRedThrLog),
    WDR(haloColCfgLightGreenThrLog),
    WDR(haloColCfgLightBlueThrLog),
    WDR(haloColCfgLightYellowThrLog),
    WDR(haloColCfgLightCyanThrLog),
    WDR(haloColCfgLightMagentaThrLog),
    WDR(highLightCfgBaseLog),
    WDR(highLightCfgSlope),
    WDR(lightEn),
    WDR(dampCfgDampMode),
    WDR(dampCfgDampCurveCoef),
    WDR(dampCfgDampCurveMax),
    WDR(dampCfgDampCurveMin),
    WDR(dampCfgDampAvgCoef),
    WDR(dampCfgDampAvgMax),
    WDR(dampCfgDampAvgMin),
    WDR(dampCfgDampCoefDecLimit),
    WDR(dampCfgDampCoefIncLimit),
    WDR(dampCfgDampFilterSize),
    WDR(dampCfgDampHiThrLog),
    WDR(dampCfgDampLoThrLog),
    WDR(colorWeiCfgWdrColorWeight),
    WDR(colorWeiCfgWdrLightnessWeight),
    WDR(colorWeiCfgWdrRgbCoef),
    WDR(gammaUpCurveX),
    WDR(gammaUpCurveY),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
#undef WDR
constexpr Table kManualTable = table<Manual>(kManualFields);

#define AWDR(member) TB_FIELD(GainTable, member, #member)
constexpr Field kTableFields[] = {
    AWDR(gain),
    AWDR(strengthCfgHighStrength),
    AWDR(strengthCfgLowStrength),
    AWDR(ltmWeightCfgEntropyBase),
    AWDR(ltmWeightCfgWdrLumaThr),
    AWDR(ltmWeightCfgEntropySlope),
    AWDR(ltmCfgFlatLevel),
    AWDR(gtmCfgFlatLevelGlobal),
    AWDR(satAdjustCfgSatRange),
    AWDR(satAdjustCfgSatThrGainDown),
    AWDR(satAdjustCfgSatThrGainUp),
    AWDR(degammaCfgdeGamma),
    AWDR(highLightCfgBaseLog),
    AWDR(haloColCfgLightSatLoThr),
    AWDR(haloColCfgLightSatHiThr),
    AWDR(haloColCfgLightRedThrLog),
    AWDR(haloColCfgLightGreenThrLog),
    AWDR(haloColCfgLightBlueThrLog),
    AWDR(haloColCfgLightYellowThrLog),
    AWDR(haloColCfgLightCyanThrLog),
    AWDR(haloColCfgLightMagentaThrLog),
    AWDR(edr),
    AWDR(ltmWeightCfgContrast).signedWrite(),
    AWDR(gtmWeightCfgFixedWeight),
    AWDR(gtmCfgLogWeight),
    AWDR(gtmCfgLogAnchorXLog),
    AWDR(gtmCfgLogAnchorSlope),
    AWDR(gainLimitCfgMaxGain),
    AWDR(highLightCfgSlope),
    AWDR(lightEn).asNumbers(),
    AWDR(colorWeiCfgWdrColorWeight),
    AWDR(hdr),
};
#undef AWDR
constexpr Table kTableTable = table<GainTable>(kTableFields);

TB_PLAIN_AUTO_TABLE(Auto, kTableTable);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kWideDynamicRangeRecord, kAutoWideDynamicRangeRecord, TDatabaseWideDynamicRange_5_2, TDatabaseAutoWideDynamicRange_5_2)
