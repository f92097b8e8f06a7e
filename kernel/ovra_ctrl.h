/* SPDX-License-Identifier: GPL-2.0 */
/* The custom controls as one table: one row per control, one record per module block. */
#ifndef OVRA_CTRL_H
#define OVRA_CTRL_H

#include <linux/types.h>

#include "isp_block_list.h"

/* Modules in the order their controls are created. */
enum ovra_ctrl_module_id {
	OVRA_MOD_AE, OVRA_MOD_AWB, OVRA_MOD_GC, OVRA_MOD_NR2D, OVRA_MOD_EE, OVRA_MOD_CPROC,
	OVRA_MOD_WDR, OVRA_MOD_BLS, OVRA_MOD_CCM, OVRA_MOD_DPCC, OVRA_MOD_GE, OVRA_MOD_LSC,
	OVRA_MOD_WB, OVRA_MOD_DMSC, OVRA_MOD_EXP, OVRA_MOD_GTM, OVRA_MOD_RGBIR, OVRA_MOD_DG,
	OVRA_MOD_CPD, OVRA_MOD_BASE, OVRA_MOD_SENSOR,
	OVRA_MOD_COUNT
};

enum ovra_ctrl_kind {
	OVRA_K_BOOL, OVRA_K_INT, OVRA_K_STRING, OVRA_K_U8, OVRA_K_U16, OVRA_K_U32,
};

/* Which requests a control serves; the others are refused with -EACCES. */
#define OVRA_CTRL_NONE 0
#define OVRA_CTRL_GET  1
#define OVRA_CTRL_SET  2
#define OVRA_CTRL_RW   (OVRA_CTRL_GET | OVRA_CTRL_SET)

/* Who serves a request: user space through the event channel unless the driver can. */
enum ovra_ctrl_serve {
	OVRA_SERVE_EVENT,
	OVRA_SERVE_RAW_REG,		/* raw register access: event, for CAP_SYS_ADMIN only */
	OVRA_SERVE_BLS_BIT_WIDTH,	/* event, and no set while the named pad streams */
	OVRA_SERVE_SENSOR_NAME,		/* the port's sensor name, kept by the driver */
	OVRA_SERVE_SENSOR_MODE,		/* the port's sensor mode, kept by the driver */
	OVRA_SERVE_SENSOR_NUMBER,	/* firmware query */
	OVRA_SERVE_SENSOR_LIST,		/* firmware query */
};

struct ovra_ctrl_module {
	const char *word;	/* in messages: "reigster isp <word> ctrl ..." */
	u32 base;		/* first id of the module's block */
	u8 block;		/* IspBlockId_t of the ISP block, ISP_BLOCK_COUNT for none */
	bool refusal_misspelt;	/* the module's refusal message reads "unknow v4l2 ctrl id" */
};

struct ovra_ctrl_row {
	const char *name;
	s64 min;
	s64 max;
	s64 def;
	u32 dims[4];
	u16 offset;		/* id within the module's block */
	u8 module;		/* enum ovra_ctrl_module_id */
	u8 kind;		/* enum ovra_ctrl_kind */
	u8 access;		/* OVRA_CTRL_* */
	u8 serve;		/* enum ovra_ctrl_serve */
};

extern const struct ovra_ctrl_module ovra_ctrl_modules[OVRA_MOD_COUNT];
extern const struct ovra_ctrl_row ovra_ctrl_table[];
extern const unsigned int ovra_ctrl_table_len;

#define OVRA_CTRL_COUNT 782

#endif
