// The auto 2D noise reduction, auto object "A2dnrv5_1".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(auto2DNoiseReduction_5_2, TDatabaseAuto2DNoiseReduction_5_2_t, TDatabaseAuto2DNoiseReduction_5_2_Table_t,
    TB_FIELD(T, gain, "gains"),
    TB_FIELD(T, hdr, "hdr"),
    TB_FIELD(T, lumaCurveX, "luma_curve_x"),
    TB_FIELD(T, lumaCurveY, "luma_curve_y"),
    TB_FIELD(T, preGammaStrength, "pregamma_strength"),
    TB_FIELD(T, sigma, "sigma"),
    TB_FIELD(T, strength, "strength"))
