// The sensor controller, auto object "SensorController": two fields of the sensor record.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(sensor, TDatabaseSensor_t,
    TB_FIELD(R, class_, "classname"),
    TB_FIELD(R, enable, "enable"))
