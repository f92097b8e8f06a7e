// The auto gamma correction, auto object "AGamma64".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(autoGammaCorrection_2, TDatabaseAutoGammaCorrection_2_t, TDatabaseAutoGammaCorrection_2_Table_t,
    TB_FIELD(T, curve, "curve"),
    TB_FIELD(T, gain, "gains"),
    TB_FIELD(T, hdr, "hdr"))
