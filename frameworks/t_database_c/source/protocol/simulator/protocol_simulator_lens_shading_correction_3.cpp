// The lens shading correction, manual block "CLscv2".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(lensShadingCorrection_3, TDatabaseLensShadingCorrection_3_t,
                         TB_FIELD(R, class_, "class"),
                         TB_FIELD(R, enable, "enable").asNumbers(),
                         TB_FIELD(R, matrix, "matrix"),
                         TB_FIELD(R, xSize, "x_size"),
                         TB_FIELD(R, ySize, "y_size"))
