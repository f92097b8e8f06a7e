// SPDX-License-Identifier: GPL-2.0
/*
 * Compile-only module: the list of ISP blocks builds in the kernel, which keys its control
 * modules by it.
 */
#include <linux/module.h>

#include "isp_block_list.h"

static_assert(ISP_BLOCK_COUNT == 28);

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("ISP block list check");
