// The gamma correction, manual block "CGamma64".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(gammaCorrection_2, TDatabaseGammaCorrection_2_t,
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, curve, "curve"),
    TB_FIELD(R, curvePx, "curve_px"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, standard, "standard"),
    TB_FIELD(R, userCurveX, "user_curve_x"),
    TB_FIELD(R, standardVal, "standard_val"))
