// The auto green equilibration, auto object "AGreenEqu".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(autoGreenEquilibration, TDatabaseAutoGreenEquilibration_t, TDatabaseAutoGreenEquilibration_Table_t,
    TB_FIELD(T, hdr, "hdr"),
    TB_FIELD(T, gains, "gains"),
    TB_FIELD(T, threshold, "threshold"))
