// The auto colour processing, auto object "ACproc".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(autoColorProcess_1_0, TDatabaseAutoColorProcess_1_0_t, TDatabaseAutoColorProcess_1_0_Table_t,
    TB_FIELD(T, bright, "bright"),
    TB_FIELD(T, contrast, "contrast"),
    TB_FIELD(T, gains, "gains"),
    TB_FIELD(T, hdr, "hdr"),
    TB_FIELD(T, hue, "hue"),
    TB_FIELD(T, saturation, "saturation"))
