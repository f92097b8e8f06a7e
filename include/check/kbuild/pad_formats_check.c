// SPDX-License-Identifier: GPL-2.0
/*
 * Compile-only module: the format tables the ISP driver shares with the Linux libraries build
 * in the kernel with the same entry layout and counts.
 */
#include <linux/module.h>

#include "isp_pad_formats.h"

static_assert(sizeof(IspPadFmt_t) == 8 && sizeof(IspOutFmt_t) == 12);
static_assert(ISP_FMT_COUNT(ovra_mp_fmts) == 70 && ISP_FMT_COUNT(ovra_sp_fmts) == 21 &&
	      ISP_FMT_COUNT(ovra_raw_fmts) == 48);

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("ISP pad format table check");
