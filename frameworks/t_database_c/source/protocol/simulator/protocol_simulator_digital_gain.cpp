// The digital gain, manual block "CDgain".
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(digitalGain, TDatabaseDigitalGain_t,
    TB_FIELD(R, digitalGainB, "digital_gain_b"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable").asNumbers(),
    TB_FIELD(R, digitalGainGb, "digital_gain_gb"),
    TB_FIELD(R, digitalGainGr, "digital_gain_gr"),
    TB_FIELD(R, digitalGainR, "digital_gain_r"))
