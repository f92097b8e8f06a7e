// The 2D noise reduction, manual block "C2dnrv5_1".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(2DNoiseReduction_5_2, TDatabase2DNoiseReduction_5_2_t,
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, lumaCtrolEnable, "luma_ctrl_en").asNumbers(),
    TB_FIELD(R, lumaCurveX, "luma_curve_x"),
    TB_FIELD(R, lumaCurveY, "luma_curve_y"),
    TB_FIELD(R, preGammaStrength, "pregamma_strength"),
    TB_FIELD(R, sigma, "sigma"),
    TB_FIELD(R, sigmaRange, "sigma_range"),
    TB_FIELD(R, sigmaOffset, "sigma_offset"),
    TB_FIELD(R, strength, "strength"))
