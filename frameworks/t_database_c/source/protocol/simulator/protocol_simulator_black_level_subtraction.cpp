// The black level subtraction, manual block "Bls": no class member of its own (the frame
// appends "class").
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(blackLevelSubtraction, TDatabaseBlackLevelSubtraction_t,
    TB_FIELD(R, bls, "bls"),
    TB_FIELD(R, bitWidth, "bitWidth"))
