// The colour correction matrix, manual block "CCcm".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(colorCorrectionMatrix_1_1, TDatabaseColorCorrectionMatrix_1_1_t,
    TB_FIELD(R, ccMatrix, "ccmatrix"),
    TB_FIELD(R, ccOffset, "ccoffset"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable").asNumbers())
