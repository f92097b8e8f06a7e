// The global tone mapping records "GTM" and "AGTM".
#include "t_database_gtm.h"

#include <cstddef>

#include "auto_record.h"
#include "record.h"

namespace {

using namespace tunebank;
using Manual = TDatabaseGlobalToneMapping_t;
using GainTable = TDatabaseAutoGlobalToneMappingTable_t;
using CurveInfo = TDatabaseAutoGlobalToneMappingCurveInfoConfig_t;
using Auto = TDatabaseAutoGlobalToneMapping_t;

#define AT(member, offset) (offsetof(Manual, member) == (offset))
static_assert(sizeof(Manual) == 632 && AT(bwCorEnable, 1) && AT(colorWeiCfgGtmRgbCoef, 2) &&
              AT(colorWeiCfgGtmLightnessWeight, 5) && AT(colorWeiCfgGtmColorWeight, 6) && AT(blackWhiteCorCfgMode, 10) &&
              AT(blackWhiteCorCfgMinLog, 16) && AT(blackWhiteCorCfgMaxLog, 24) && AT(blackWhiteCorCfgDampCoef, 32) &&
              AT(curveCfgGtmCurveSelect, 40) && AT(curveCfgShiftBit, 42) && AT(curveCfgPwlKneeXLog, 48) &&
              AT(curveCfgPwlKneeYLog, 56) && AT(curveCfgPwlMaxLog, 64) && AT(curveCfgPwlMinLog, 72) &&
              AT(curveCfgLogKneeXLog, 80) && AT(curveCfgLogKneeSlope, 84) && AT(curveCfgUserCurve, 88) &&
              AT(isStatistics, 604) && AT(class_, 605));
#undef AT
#define AT(member, offset) (offsetof(GainTable, member) == (offset))
static_assert(sizeof(GainTable) == 12688 && AT(blackWhiteCorCfgMinLog, 80) && AT(blackWhiteCorCfgMaxLog, 100) &&
              AT(histContrastLimitLevel, 120) && AT(histHlcFactor, 140) && AT(histLumaPreserveWeight, 220) &&
              AT(histMaxGain, 300) && AT(histMinGain, 380) && AT(histStrength, 460) && AT(colorWeiCfgGtmColorWeight, 2060) &&
              AT(histLumaWeight, 2120) && AT(curveCfgUserCurve, 2280) && AT(edrLevel, 12600) && AT(edr, 12604) &&
              AT(hdr, 12684));
#undef AT
#define AT(member, offset) (offsetof(CurveInfo, member) == (offset))
static_assert(sizeof(CurveInfo) == 44 && AT(curveCfgUserCurveEn, 2) && AT(histContrastLimitLevel, 3) && AT(histLumaThrLog, 4) &&
              AT(histLumaWeight, 8) && AT(histHlcFactor, 16) && AT(histLumaPresWeight, 20) && AT(histCompressWeight, 24) &&
              AT(histMaxGain, 28) && AT(histMinGain, 32) && AT(histStrength, 36) && AT(histDampCoef, 40));
#undef AT
static_assert(sizeof(Auto) == 253848 && offsetof(Auto, tables) == 4 && offsetof(Auto, gtmCurveInfo) == 253764 &&
              offsetof(Auto, tableIdx) == 253808 && offsetof(Auto, tableNumber) == 253816 && offsetof(Auto, class_) == 253824);

#define GTM(member) TB_FIELD(Manual, member, #member)
// JSON order: the black-and-white switch follows the colour weights.
constexpr Field kManualFields[] = {
    GTM(enable),
    GTM(colorWeiCfgGtmRgbCoef),
    GTM(colorWeiCfgGtmLightnessWeight),
    GTM(colorWeiCfgGtmColorWeight),
    GTM(bwCorEnable),
    GTM(blackWhiteCorCfgMode),
    GTM(blackWhiteCorCfgMinLog),
    GTM(blackWhiteCorCfgMaxLog),
    GTM(blackWhiteCorCfgDampCoef),
    GTM(curveCfgGtmCurveSelect),
    GTM(curveCfgShiftBit),
    GTM(curveCfgPwlKneeXLog),
    GTM(curveCfgPwlKneeYLog),
    GTM(curveCfgPwlMaxLog),
    GTM(curveCfgPwlMinLog),
    GTM(curveCfgLogKneeXLog),
    GTM(curveCfgLogKneeSlope),
    GTM(curveCfgUserCurve),
    TB_RUNTIME(Manual, isStatistics),
    TB_RUNTIME(Manual, class_),
};
#undef GTM
constexpr Table kManualTable = table<Manual>(kManualFields);

#define AGTM(member) TB_FIELD(GainTable, member, #member)
constexpr Field kTableFields[] = {
    AGTM(hdr),
    AGTM(gain),
    AGTM(blackWhiteCorCfgMinLog),
    AGTM(blackWhiteCorCfgMaxLog),
    AGTM(histContrastLimitLevel),
    AGTM(histHlcFactor),
    AGTM(histLumaPreserveWeight),
    AGTM(histMaxGain),
    AGTM(histMinGain),
    AGTM(histStrength),
    AGTM(colorWeiCfgGtmColorWeight),
    AGTM(histLumaWeight),
    AGTM(curveCfgUserCurve),
    AGTM(edrLevel),
    AGTM(edr),
};
#undef AGTM
constexpr Table kTableTable = table<GainTable>(kTableFields);

#define INFO(member) TB_FIELD(CurveInfo, member, #member)
constexpr Field kCurveInfoFields[] = {
    INFO(gtmCurveMode),
    INFO(curveCfgUserCurveEn),
    INFO(histContrastLimitLevel),
    INFO(histLumaThrLog),
    INFO(histLumaWeight),
    INFO(histHlcFactor),
    INFO(histLumaPresWeight),
    INFO(histCompressWeight),
    INFO(histMaxGain),
    INFO(histMinGain),
    INFO(histStrength),
    INFO(histDampCoef),
};
#undef INFO
constexpr Table kCurveInfoTable = table<CurveInfo>(kCurveInfoFields);

constexpr Field kAutoFields[] = {
    TB_AUTO_ENABLE(Auto),
    TB_AUTO_TABLES(Auto, kTableTable),
    TB_FIELD(Auto, gtmCurveInfo, "gtmCurveInfo").of(kCurveInfoTable),
    TB_AUTO_TAIL(Auto),
};
constexpr Table kAutoTable = table<Auto>(kAutoFields);

}  // namespace

TUNEBANK_BLOCK_RECORDS(kGlobalToneMappingRecord, kAutoGlobalToneMappingRecord, TDatabaseGlobalToneMapping, TDatabaseAutoGlobalToneMapping)
