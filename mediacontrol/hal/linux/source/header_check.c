/* Every public header, compiled as C. */
#include "media_hal.h"
#include "media_hal_log.h"
#include "media_hal_os.h"

_Static_assert(ISP_LOG_LEVEL_VERBOSE == 8, "log levels");
_Static_assert(MEDIA_EID_MAX == 14 && KVO_ERR_BUTT == 256, "event ids and results");
/* A change to the record that alters its size stops the build here. */
_Static_assert(sizeof(MediaIspSensorInfo_s) == 1164, "the sensor record as the driver lays it");
