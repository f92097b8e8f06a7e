// The global tone mapping, manual block "CGtm".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(globalToneMapping, TDatabaseGlobalToneMapping_t,
    TB_FIELD(R, blackWhiteCorCfgDampCoef, "bwcor_damp_coef"),
    TB_FIELD(R, bwCorEnable, "bwcor_enable"),
    TB_FIELD(R, blackWhiteCorCfgMaxLog, "bwcor_max_log"),
    TB_FIELD(R, blackWhiteCorCfgMinLog, "bwcor_min_log"),
    TB_FIELD(R, blackWhiteCorCfgMode, "bwcor_mode"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, colorWeiCfgGtmColorWeight, "gtm_color_weight"),
    TB_FIELD(R, curveCfgGtmCurveSelect, "gtm_curve_select"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, colorWeiCfgGtmLightnessWeight, "gtm_lightness_weight"),
    TB_FIELD(R, curveCfgLogKneeSlope, "log_knee_slope"),
    TB_FIELD(R, curveCfgLogKneeXLog, "log_knee_x_log"),
    TB_FIELD(R, curveCfgPwlKneeXLog, "pwl_knee_x_log"),
    TB_FIELD(R, curveCfgPwlKneeYLog, "pwl_knee_y_log"),
    TB_FIELD(R, curveCfgPwlMaxLog, "pwl_max_log"),
    TB_FIELD(R, curveCfgPwlMinLog, "pwl_min_log"),
    TB_FIELD(R, colorWeiCfgGtmRgbCoef, "gtm_rgb_coef"),
    TB_FIELD(R, curveCfgShiftBit, "shift_bit"),
    TB_FIELD(R, curveCfgUserCurve, "user_curve"))
