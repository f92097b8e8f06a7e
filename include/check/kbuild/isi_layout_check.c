// SPDX-License-Identifier: GPL-2.0
/*
 * Compile-only module: the sensor-interface records build in the kernel, and the layout
 * checks they carry hold under the kernel's compiler flags.
 */
#include <linux/module.h>

#include "isi_sensor_types.h"

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("sensor-interface record layout check");
