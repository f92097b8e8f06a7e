// The manual white balance gains, manual block "CManualWb".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(whiteBalance_1_1, TDatabaseWhiteBalance_1_1_t,
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, gain, "gain"))
