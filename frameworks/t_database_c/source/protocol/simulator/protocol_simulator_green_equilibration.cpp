// The green equilibration, manual block "CGreenEqu".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(greenEquilibration, TDatabaseGreenEquilibration_t,
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, threshold, "threshold"))
