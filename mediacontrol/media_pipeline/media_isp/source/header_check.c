/* The public header, compiled as C. */
#include "media_isp.h"

_Static_assert(MEDIA_ISP_EVENT_MAX == 18, "context table");
_Static_assert(sizeof(((MediaIspPort_s *)0)->FusaJson) == 256, "safety path");
