// The 32-bin histogram, manual block "Hist64": its enable a JSON Boolean, no bins, and "class"
// left to the frame, which writes it last.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(histogram, TDatabaseHistogram_t,
    TB_FIELD(R, enable, "enable"),
    TB_FIELD(R, mode, "mode"),
    TB_FIELD(R, channel, "channel"),
    TB_FIELD(R, window, "window"),
    TB_FIELD(R, rCoeff, "rcoff"),
    TB_FIELD(R, gCoeff, "gcoff"),
    TB_FIELD(R, bCoeff, "bcoff"))
