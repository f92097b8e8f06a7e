// The auto black level subtraction, auto object "ABls".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(autoBlackLevelSubtraction, TDatabaseAutoBlackLevelSubtraction_t, TDatabaseAutoBlackLevelSubtractionTable_t,
    TB_FIELD(T, bls, "bls"),
    TB_FIELD(T, gains, "gains"),
    TB_FIELD(T, hdr, "hdr"))
