// The auto global tone mapping, auto object "AGtmv1": the tables, then the block's curve set as
// members of the object itself.
#include <cstddef>

#include "auto_record.h"
#include "protocol_simulator.h"
#include "t_database_simulator.h"

namespace {

using namespace tunebank;
using Auto = TDatabaseAutoGlobalToneMapping_t;
using GainTable = TDatabaseAutoGlobalToneMappingTable_t;
using CurveInfo = TDatabaseAutoGlobalToneMappingCurveInfoConfig_t;

#define T(member, key) TB_FIELD(GainTable, member, key)
constexpr Field kTableFields[] = {
    T(blackWhiteCorCfgMaxLog, "bwcor_max_log"),
    T(blackWhiteCorCfgMinLog, "bwcor_min_log"),
    T(edr, "edr"),
    T(gain, "gains"),
    T(colorWeiCfgGtmColorWeight, "gtm_color_weight"),
    T(hdr, "hdr"),
    T(histContrastLimitLevel, "hist_contrast_limit_level"),
    T(histHlcFactor, "hist_hlc_factor"),
    T(histLumaPreserveWeight, "hist_luma_preserve_weight"),
    T(histLumaWeight, "hist_luma_weight"),
    T(histMaxGain, "hist_max_gain"),
    T(histMinGain, "hist_min_gain"),
    T(histStrength, "hist_strength"),
    T(curveCfgUserCurve, "user_curve"),
};
#undef T
constexpr Table kTableTable = table<GainTable>(kTableFields);

// A member of the curve set, carried at the top level of the auto object.
#define CURVE(member, key) \
  describe<decltype(CurveInfo::member)>((key), offsetof(Auto, gtmCurveInfo) + offsetof(CurveInfo, member))
constexpr Field kFields[] = {
    TB_FIELD(Auto, class_, "classname"),
    TB_AUTO_ENABLE(Auto),
    TB_AUTO_TABLES(Auto, kTableTable),
    CURVE(gtmCurveMode, "gtm_curve_mode"),
    CURVE(histContrastLimitLevel, "hist_contrast_limit_level"),
    CURVE(histLumaThrLog, "hist_luma_thr_log"),
    CURVE(histLumaWeight, "hist_luma_weight"),
    CURVE(histHlcFactor, "hist_hlc_factor"),
    CURVE(histLumaPresWeight, "hist_luma_pres_weight"),
    CURVE(histCompressWeight, "hist_compress_weight"),
    CURVE(histMaxGain, "hist_max_gain"),
    CURVE(histMinGain, "hist_min_gain"),
    CURVE(histStrength, "hist_strength"),
    CURVE(histDampCoef, "hist_damp_coef"),
    CURVE(curveCfgUserCurveEn, "user_curve_en"),
};
#undef CURVE
constexpr Table kTable = table<Auto>(kFields);

}  // namespace

TUNEBANK_SIMULATOR_LAYOUT(autoGlobalToneMapping, TDatabaseAutoGlobalToneMapping_t, kTable)
