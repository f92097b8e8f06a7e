// The RGB-IR block, manual block "CRgbIR".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

// Maps the RGB-IR record's members to simulator keys, spelled out by hand because they don't
// follow the member names: irThr travels as "ir_threshold". Only enable uses asNumbers; rcccEnable
// and irRawEnable keep the default form.
TUNEBANK_SIMULATOR_BLOCK(rgbInfraredRadiation_2_1, TDatabaseRgbInfraredRadiation_2_1_t,
    TB_FIELD(R, ccMatrix, "ccmatrix"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, dpccMidTh, "dpcc_mid_th"),
    TB_FIELD(R, dpccTh, "dpcc_th"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, irBayerPattern, "irbayer_pattern"),
    TB_FIELD(R, irThr, "ir_threshold"),
    TB_FIELD(R, lThr, "l_threshold"),
    TB_FIELD(R, outRgbPattern, "out_rgb_pattern"),
    TB_FIELD(R, rcccEnable, "rccc_enable"),
    TB_FIELD(R, irRawEnable, "ir_raw_enable"),
    TB_FIELD(R, irPathSelect, "ir_path_select"))
