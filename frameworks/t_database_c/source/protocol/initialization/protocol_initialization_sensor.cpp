// The ini section [SS]: the sensor driver, the mode in use and the test pattern.
#include "protocol_initialization.h"
#include "t_database_sensor.h"

namespace {

using namespace tunebank;

constexpr Field kRows[] = {
    TB_INI(TDatabaseSensor_t, driverName),
    TB_INI(TDatabaseSensor_t, modeIdx),
    TB_INI(TDatabaseSensor_t, testPattern.enable),
    TB_INI(TDatabaseSensor_t, testPattern.type),
};
constexpr Table kKeys = iniTable<TDatabaseSensor_t>(kRows);

}  // namespace

TUNEBANK_INI_OPERATIONS(sensor, TDatabaseSensor_t, kKeys)
