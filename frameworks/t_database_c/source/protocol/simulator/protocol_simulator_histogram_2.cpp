// The 256-bin histogram, manual block "Hist256": as "Hist64", without channel and coefficients.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(histogram_2, TDatabaseHistogram_2_t,
    TB_FIELD(R, enable, "enable"),
    TB_FIELD(R, mode, "mode"),
    TB_FIELD(R, window, "window"))
