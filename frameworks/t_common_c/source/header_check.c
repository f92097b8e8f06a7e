/* Every public header, compiled as C. */
#include "t_common.h"

_Static_assert(sizeof(TCommonDQueueHandle_t) == sizeof(void*), "handles are pointer-sized");
_Static_assert(sizeof(TCommonTracerLevel_t) == 4, "a four-byte level");

/* The failure macros expand to valid C. */
void header_check_trace(void);
void header_check_trace(void) {
  TCOMMON_TRACE_RESULT(RET_FAILURE);
  TCommonTracer_resultAt(TCOMMON_TRACER_SITE, RET_FAILURE, TCommonTracerLevel_Warning);
}
