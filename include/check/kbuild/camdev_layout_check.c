// SPDX-License-Identifier: GPL-2.0
/*
 * Compile-only module: the camera-device parameter header builds in the kernel, and the
 * layout checks it carries hold under the kernel's compiler flags.
 */
#include <linux/module.h>

#include "cam_device_api.h"

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("camera-device parameter header layout check");
