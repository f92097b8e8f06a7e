// The defect pixel cluster correction, manual block "CDpcc". The bad pixel table is written
// whole, whatever "bpt_num" says.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(defectPixelClusterCorrection, TDatabaseDefectPixelClusterCorrection_t,
    TB_FIELD(R, bptEnable, "bpt_enable"),
    TB_FIELD(R, bptNum, "bpt_num"),
    TB_FIELD(R, bptOutMode, "bpt_out_mode"),
    TB_FIELD(R, bptPosX, "bpt_pos_x"),
    TB_FIELD(R, bptPosY, "bpt_pos_y"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, lineMadFac, "line_mad_fac"),
    TB_FIELD(R, lineThresh, "line_thresh"),
    TB_FIELD(R, methodsSet, "methods_set"),
    TB_FIELD(R, outMode, "out_mode"),
    TB_FIELD(R, pgFac, "pg_fac"),
    TB_FIELD(R, rgFac, "rg_fac"),
    TB_FIELD(R, rndOffs, "rnd_offs"),
    TB_FIELD(R, rndThresh, "rnd_thresh"),
    TB_FIELD(R, roLimits, "ro_limits"),
    TB_FIELD(R, setUse, "set_use"))
