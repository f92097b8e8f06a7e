/* The public header, compiled as C. */
#include "media_device.h"

_Static_assert(MEDIA_DEVICE_SLOTS == 18, "slot table");
