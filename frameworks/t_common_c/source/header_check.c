/* Every public header, compiled as C. */
#include "t_common.h"

_Static_assert(sizeof(TCommonDQueueHandle_t) == sizeof(void*), "handles are pointer-sized");
_Static_assert(sizeof(TCommonTracerLevel_t) == 4, "a four-byte level");
