// The colour processing, manual block "CCproc".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(colorProcess_1_0, TDatabaseColorProcess_1_0_t,
    TB_FIELD(R, bright, "bright"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, contrast, "contrast"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, hue, "hue"),
    TB_FIELD(R, saturation, "saturation"),
    TB_FIELD(R, useOutConvMatrix, "use_out_conv_matrix"),
    TB_FIELD(R, rgbToyuvMatrix, "RGB2YUV_matrix"),
    TB_FIELD(R, yuvRange, "yuvRange"),
    TB_FIELD(R, gamut, "gamut"))
