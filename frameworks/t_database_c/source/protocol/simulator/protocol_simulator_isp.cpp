// The ISP controller, auto object "IspController"; hwId stays the run time's.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(isp, TDatabaseIsp_t,
    TB_FIELD(R, class_, "classname"),
    TB_FIELD(R, enable, "enable"))
