// SPDX-License-Identifier: GPL-2.0
/*
 * Compile-only module: the mailbox message header and the channel discipline build in the
 * kernel, and the layout checks the header carries hold under the kernel's compiler flags.
 */
#include <linux/module.h>

#include "mbox_fifo.h"

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("mailbox message layout check");
