// The camera-device client calls the handlers make: libsnapdev's.
#ifndef MEDIA_ISP_CAM_DEVICE_CALLS_H
#define MEDIA_ISP_CAM_DEVICE_CALLS_H

#include "snapdev.h"

#endif
