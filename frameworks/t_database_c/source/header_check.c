/* Every public header, compiled as C. */
#include "t_database.h"

_Static_assert(sizeof(TDatabaseHandle_t) == sizeof(void*), "handles are pointer-sized");
_Static_assert(sizeof(TDatabaseInput_t) == 168 && sizeof(TDatabaseSensor_t) == 116864, "the C layout is the C++ one");
_Static_assert(sizeof(TDatabaseCalibration_t) == 81032 && sizeof(TDatabaseTransmit_t) == 2704, "the C layout is the C++ one");
