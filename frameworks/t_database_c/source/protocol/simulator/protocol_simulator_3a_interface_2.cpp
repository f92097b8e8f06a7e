// The 3A interface, manual block "C3Av2Interface": every field of its record.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(3AInterface_2, TDatabase3AInterface_2_t,
    TB_FIELD(R, autoTable, "auto_table"),
    TB_FIELD(R, awbEnable, "awb_enable"),
    TB_FIELD(R, cacEnable, "cac_enable"),
    TB_FIELD(R, ccEnable, "cc_enable"),
    TB_FIELD(R, class_, "class"),
    TB_FIELD(R, enable, "enable"),
    TB_FIELD(R, integrationTime, "integration_time"),
    TB_FIELD(R, lscEnable, "lsc_enable"),
    TB_FIELD(R, lscVersion, "lsc_version"),
    TB_FIELD(R, sensorGain, "sensor_gain"),
    TB_FIELD(R, xml, "xml"),
    TB_FIELD(R, metadataEnable, "metadata_enable"),
    TB_FIELD(R, metadataExposureGain, "metadata_exposure_gain_array"),
    TB_FIELD(R, metadataExposureTime, "metadata_exposure_time_array"),
    TB_FIELD(R, metadataCCT, "metadata_CCT_array"),
    TB_FIELD(R, metadataAwbGains, "metadata_awb_gains_array"),
    TB_FIELD(R, maxExposureTime, "max_exposure_time"))
