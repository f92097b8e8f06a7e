// The auto defect pixel cluster correction, auto object "ADpcc" (no tables).
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(autoDefectPixelClusterCorrection, TDatabaseAutoDefectPixelClusterCorrection_t,
    TB_FIELD(R, class_, "classname"),
    TB_FIELD(R, enable, "enable"),
    TB_FIELD(R, autoModeSelect, "auto_mode_select"))
