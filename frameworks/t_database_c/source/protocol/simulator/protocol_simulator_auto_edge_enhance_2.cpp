// The auto edge enhancement, auto object "Aeev1"; its per-level switches are the integers 0 and 1.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_AUTO_BLOCK(autoEdgeEnhance_2, TDatabaseAutoEdgeEnhance_2_t, TDatabaseAutoEdgeEnhance_2_Table_t,
    TB_FIELD(T, caCurve, "ca_curve"),
    TB_FIELD(T, caEnable, "ca_enable").asNumbers(),
    TB_FIELD(T, dciCurve, "dci_curve"),
    TB_FIELD(T, dciEnable, "dci_enable").asNumbers(),
    TB_FIELD(T, eeEdgeGain, "ee_edge_gain"),
    TB_FIELD(T, gains, "gains"),
    TB_FIELD(T, hdr, "hdr"),
    TB_FIELD(T, eeSrcStrength, "ee_src_strength"),
    TB_FIELD(T, eeStrength, "ee_strength"),
    TB_FIELD(T, eeUVGain, "ee_uv_gain"),
    TB_FIELD(T, eeYDownGain, "ee_y_down_gain"),
    TB_FIELD(T, eeYUpGain, "ee_y_up_gain"))
