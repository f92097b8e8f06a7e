/* Every public header, compiled as C. */
#include "media_hal_log.h"
#include "media_hal_os.h"

_Static_assert(ISP_LOG_LEVEL_VERBOSE == 8, "log levels");
