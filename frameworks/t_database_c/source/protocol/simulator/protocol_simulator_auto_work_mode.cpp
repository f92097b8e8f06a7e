// The auto work mode, auto object "AutoWorkMode": no "enable", no tables.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(autoWorkMode, TDatabaseAutoWorkMode_t,
    TB_FIELD(R, class_, "classname"),
    TB_FIELD(R, autoWorkMode, "workMode"))
