// SPDX-License-Identifier: GPL-2.0
/*
 * Every custom control of the ISP sub-device: id offset within its module's block, name, kind,
 * range, default, array dimensions, which requests it serves and who serves them. Controls are
 * created in this order. A module's manual settings are listed once, below, and stand in the
 * table twice: as settings and as the status of the values applied.
 *
 * A row offers only the requests some side serves: a status the service answers 9 to a set
 * (the AE and AWB states, the sensor ranges, the statistics) is get only, and a reset the
 * service answers 9 to a get is set only, so that the control's flags tell user space.
 */
#include <linux/kernel.h>
#include <linux/limits.h>

#include "ovra_ctrl.h"
#include "ovra_tesk_uapi.h"

// Describes the custom controls of the ISP sub-device as constant data: one record per module and
// one row per control, tied together by the row's module number. A control's id is its record's
// base plus the row's offset, so offsets need to be unique only within a module, and the records
// are placed by enum value so that the number can index them. The setting lists between the two
// tables each feed the control table twice, first as settings and then as status. A check at
// compile time holds the number of rows to the header's constant. None of it changes at run time.
const struct ovra_ctrl_module ovra_ctrl_modules[OVRA_MOD_COUNT] = {
	[OVRA_MOD_AE] = { "ae", ISP_CID_AE_BASE, ISP_BLOCK_AE, false },
	[OVRA_MOD_AWB] = { "awb", ISP_CID_AWB_BASE, ISP_BLOCK_AWB, false },
	[OVRA_MOD_GC] = { "gc", ISP_CID_GC_BASE, ISP_BLOCK_GC, true },
	[OVRA_MOD_NR2D] = { "2dnr", ISP_CID_2DNR_BASE, ISP_BLOCK_2DNR, false },
	[OVRA_MOD_EE] = { "ee", ISP_CID_EE_BASE, ISP_BLOCK_EE, true },
	[OVRA_MOD_CPROC] = { "cproc", ISP_CID_CPROC_BASE, ISP_BLOCK_CPROC, false },
	[OVRA_MOD_WDR] = { "wdr", ISP_CID_WDR_BASE, ISP_BLOCK_WDR, false },
	[OVRA_MOD_BLS] = { "bls", ISP_CID_BLS_BASE, ISP_BLOCK_BLS, false },
	[OVRA_MOD_CCM] = { "ccm", ISP_CID_CCM_BASE, ISP_BLOCK_CCM, false },
	[OVRA_MOD_DPCC] = { "dpcc", ISP_CID_DPCC_BASE, ISP_BLOCK_DPCC, true },
	[OVRA_MOD_GE] = { "ge", ISP_CID_GE_BASE, ISP_BLOCK_GE, true },
	[OVRA_MOD_LSC] = { "lsc", ISP_CID_LSC_BASE, ISP_BLOCK_LSC, true },
	[OVRA_MOD_WB] = { "wb", ISP_CID_WB_BASE, ISP_BLOCK_WB, true },
	[OVRA_MOD_DMSC] = { "dmsc", ISP_CID_DMSC_BASE, ISP_BLOCK_DMSC, true },
	[OVRA_MOD_EXP] = { "exp", ISP_CID_EXP_BASE, ISP_BLOCK_EXPV2, false },
	[OVRA_MOD_GTM] = { "gtm", ISP_CID_GTM_BASE, ISP_BLOCK_GTM, false },
	[OVRA_MOD_RGBIR] = { "rgbir", ISP_CID_RGBIR_BASE, ISP_BLOCK_RGBIR, true },
	[OVRA_MOD_DG] = { "dg", ISP_CID_DG_BASE, ISP_BLOCK_DG, true },
	[OVRA_MOD_CPD] = { "cpd", ISP_CID_CPD_BASE, ISP_BLOCK_CPD, true },
	[OVRA_MOD_BASE] = { "base", ISP_CID_BASE_BASE, ISP_BLOCK_COUNT, false },
	[OVRA_MOD_SENSOR] = { "sensor", ISP_CID_SENSOR_BASE, ISP_BLOCK_COUNT, false },
};

// Builds one row from positional arguments. Module, kind, access and server are pasted onto their
// enum prefixes, so a misspelt one stops the build instead of giving a wrong row. The trailing
// arguments are the array dimensions: 20, 65 fills dims with {20, 65, 0, 0}, and no argument
// leaves all four at zero, which marks a single value. At most four fit. The limits go into s64
// fields, so U32_MAX and negative minimums are both held unchanged. The default has to lie within
// the limits, which is why rows that start at 1 or 8 have no default of 0.
#define ROW(mod, off, nm, k, lo, hi, d, acc, srv, ...) {				\
	.name = nm, .min = lo, .max = hi, .def = d, .dims = { __VA_ARGS__ },		\
	.offset = off, .module = OVRA_MOD_##mod, .kind = OVRA_K_##k,			\
	.access = OVRA_CTRL_##acc, .serve = OVRA_SERVE_##srv }

/* A whole-record control: a byte array as long as the camera-device record it carries. */
#define RECORD(mod, off, nm, acc, record) ROW(mod, off, nm, U8, 0, 255, 0, acc, EVENT, sizeof(record))

/*
 * A module's manual settings, listed once and expanded twice: read-write under the manual name
 * at their offset (OVRA_MANUAL), and read-only under the status name at the offset plus the
 * module's status distance, as the values applied (OVRA_STATUS). An entry is
 * X(context, offset, name, kind, min, max, default, dims...), the context
 * (module, manual name prefix, status name prefix, status distance).
 */
#define OVRA_UNPACK_(...) __VA_ARGS__
// An extra step that makes the preprocessor count arguments again. A macro call is split at its
// commas before its arguments are expanded, so an unpacked context still counts as one argument
// here. Only when row(...) is scanned again do its four parts become separate arguments. Calling
// the row macro directly from OVRA_MANUAL or OVRA_STATUS would hand it the whole context as its
// module and shift everything after it.
#define OVRA_APPLY_(row, ...) row(__VA_ARGS__)
// Turns one list entry into a read-write row. The context arrives as a parenthesised group;
// putting OVRA_UNPACK_ in front of it makes a call that strips the parentheses. The setting's name
// becomes a string here, with # applied to the bare argument, so it is taken as spelt in the list
// even if a macro of that name exists. Kind, limits, default and dimensions travel on untouched in
// the variadic part.
#define OVRA_MANUAL(ctx, off, nm, ...) OVRA_APPLY_(OVRA_MANUAL_ROW_, OVRA_UNPACK_ ctx, off, #nm, __VA_ARGS__)
// Takes the same entry and arguments as OVRA_MANUAL and differs only in the row macro it picks.
// Since both read one list, a setting and its status cannot drift apart in kind, limits, default
// or dimensions.
#define OVRA_STATUS(ctx, off, nm, ...) OVRA_APPLY_(OVRA_STATUS_ROW_, OVRA_UNPACK_ ctx, off, #nm, __VA_ARGS__)
// Joins the name prefix and the setting's name as adjacent string literals: "isp_gc_manu_" and
// "use_std" give "isp_gc_manu_use_std". The status prefix and the distance are accepted but not
// used, because both row macros have to take the same context. The comma at the end separates the
// rows, which is why the list calls inside the table have none after them. For a setting without
// dimensions the variadic part is empty and dims stays zero.
#define OVRA_MANUAL_ROW_(mod, manu, stat, dist, off, nm, k, lo, hi, d, ...) \
	ROW(mod, off, manu nm, k, lo, hi, d, RW, EVENT, __VA_ARGS__),
// Adds the distance to the manual offset, so the statuses repeat the order and the gaps of the
// settings. For GC's std_val, 0x07 + 5 gives 0x0c under the name "isp_gc_stat_std_val". The
// distance has to carry every entry past the last manual offset and clear of the rows written out
// by hand; otherwise two controls of the module get the same id, which the preprocessor does not
// notice. Access is GET, so a set on a status is refused.
#define OVRA_STATUS_ROW_(mod, manu, stat, dist, off, nm, k, lo, hi, d, ...) \
	ROW(mod, (off) + (dist), stat nm, k, lo, hi, d, GET, EVENT, __VA_ARGS__),

// Five settings at 0x06..0x0a and a distance of 5 put the statuses at 0x0b..0x0f, directly behind.
// No offset is left between the two runs: a sixth setting at 0x0b would meet the status of
// use_std, and a larger distance would change the ids of the existing statuses.
#define OVRA_GC_MANU (GC, "isp_gc_manu_", "isp_gc_stat_", 5)
// X is the name of a macro that takes arguments. Passed without parentheses it is not expanded on
// the way in, only once it stands before each entry's argument list, so the table can hand in
// OVRA_MANUAL or OVRA_STATUS. The two curves have 64 elements each, curve with values up to 1023
// and curve_x with values up to 12. An entry must keep its offset once user space knows the id,
// whatever its place in the list.
#define OVRA_GC_SETTINGS(X) \
	X(OVRA_GC_MANU, 0x06, use_std, BOOL, 0, 1, 0) \
	X(OVRA_GC_MANU, 0x07, std_val, INT, 100, 400, 220) \
	X(OVRA_GC_MANU, 0x08, curve, U16, 0, 1023, 0, 64) \
	X(OVRA_GC_MANU, 0x09, use_user_x, BOOL, 0, 1, 0) \
	X(OVRA_GC_MANU, 0x0a, curve_x, U32, 0, 12, 0, 64)

// The distance of 10 is larger than the seven settings need: 0x0c..0x12 become 0x16..0x1c, which
// leaves 0x13..0x15 free. A setting added at 0x13 would get its status at 0x1d, still below the
// records at 0x30, without moving an existing id.
#define OVRA_2DNR_MANU (NR2D, "isp_2dnr_manu_", "isp_2dnr_stat_", 10)
// For a setting whose control name has no "manu_" in it: sigma_offset is "isp_2dnr_sigma_offset"
// as a setting and "isp_2dnr_stat_sigma_offset" as a status. The distance has to equal that of
// OVRA_2DNR_MANU, since both contexts fill one run of status offsets; here 0x12 becomes 0x1c,
// right after the status of luma_curve_y at 0x1b.
#define OVRA_2DNR_PLAIN (NR2D, "isp_2dnr_", "isp_2dnr_stat_", 10)
// The entries mix two contexts, so the first argument decides the name of the control and not just
// its module. The two luma curves are 12 elements each and belong together by position, x up to
// 4095 and y up to 16383; a change of length has to be made in both, and in the automatic curves
// of 20 by 12 if those are to keep the same shape. The limit of sigma starts at 1, so its default
// is 50 and not zero.
#define OVRA_2DNR_SETTINGS(X) \
	X(OVRA_2DNR_MANU, 0x0c, pre_gc_strength, U8, 0, 1, 0, 1) \
	X(OVRA_2DNR_MANU, 0x0d, strength, U8, 0, 127, 0, 1) \
	X(OVRA_2DNR_MANU, 0x0e, sigma, INT, 1, 1000, 50) \
	X(OVRA_2DNR_MANU, 0x0f, sigma_range, U8, 0, 1, 0, 1) \
	X(OVRA_2DNR_MANU, 0x10, luma_curve_x, U16, 0, 4095, 0, 12) \
	X(OVRA_2DNR_MANU, 0x11, luma_curve_y, U16, 0, 16383, 0, 12) \
	X(OVRA_2DNR_PLAIN, 0x12, sigma_offset, INT, 0, 4095, 0)

// Twenty settings at 0x12..0x25 and a distance of 20 fill 0x26..0x39 with statuses, without a gap
// on either side: the first status follows the last setting, and the row written by hand at 0x3a
// follows the last status. A further setting therefore needs an offset and a status place found
// elsewhere, for example through a context of its own with another distance, as CPROC's gamut has.
#define OVRA_EE_MANU (EE, "isp_ee_manu_", "isp_ee_stat_", 20)
// In this list the INT entries are single values without dimensions, while the U8, U16 and U32
// entries are arrays, down to arrays of one element. The closing 1 is thus part of the control's
// type: dropping it would turn dims from {1, 0, 0, 0} into all zeros. Both curves have 65 points
// with values up to 1024, and their automatic counterparts in the table hold 20 such curves, 1300
// elements. dci_degamma starts at 100, so its default is 100 as well.
#define OVRA_EE_SETTINGS(X) \
	X(OVRA_EE_MANU, 0x12, edge_gain, U32, 0, 65535, 0, 1) \
	X(OVRA_EE_MANU, 0x13, strength, U8, 0, 128, 0, 1) \
	X(OVRA_EE_MANU, 0x14, src_strength, U8, 0, 128, 0, 1) \
	X(OVRA_EE_MANU, 0x15, uv_gain, U16, 0, 1024, 0, 1) \
	X(OVRA_EE_MANU, 0x16, y_gain_up, U32, 0, 65535, 0, 1) \
	X(OVRA_EE_MANU, 0x17, y_gain_down, U32, 0, 65535, 0, 1) \
	X(OVRA_EE_MANU, 0x18, ca_mode, INT, 0, 2, 0) \
	X(OVRA_EE_MANU, 0x19, ca_curve, U16, 0, 1024, 0, 65) \
	X(OVRA_EE_MANU, 0x1a, dci_curve, U16, 0, 1024, 0, 65) \
	X(OVRA_EE_MANU, 0x1b, dci_degamma, INT, 100, 400, 100) \
	X(OVRA_EE_MANU, 0x1c, dci_mode, INT, 0, 2, 0) \
	X(OVRA_EE_MANU, 0x1d, dci_l_luma_index, INT, 0, 200, 0) \
	X(OVRA_EE_MANU, 0x1e, dci_m_luma_index, INT, 0, 200, 0) \
	X(OVRA_EE_MANU, 0x1f, dci_h_luma_index, INT, 0, 200, 0) \
	X(OVRA_EE_MANU, 0x20, dci_inflct_start_y, U16, 0, 256, 0, 1) \
	X(OVRA_EE_MANU, 0x21, dci_inflct_1_x, U16, 0, 256, 0, 1) \
	X(OVRA_EE_MANU, 0x22, dci_inflct_1_y, U16, 0, 256, 0, 1) \
	X(OVRA_EE_MANU, 0x23, dci_inflct_2_x, U16, 0, 256, 0, 1) \
	X(OVRA_EE_MANU, 0x24, dci_inflct_2_y, U16, 0, 256, 0, 1) \
	X(OVRA_EE_MANU, 0x25, dci_inflct_stop_y, U16, 0, 256, 0, 1)

// A distance of 7 takes the settings from 0x0a to 0x11 and onwards. It is shared with
// OVRA_CPROC_PLAIN, and the entries of both contexts together give the statuses 0x11..0x16.
#define OVRA_CPROC_MANU (CPROC, "isp_cproc_manu_", "isp_cproc_stat_", 7)
// Names the setting without "manu_" but keeps the status prefix and the distance: conv_matrix is
// "isp_cproc_conv_matrix" at 0x0e and "isp_cproc_stat_conv_matrix" at 0x15.
#define OVRA_CPROC_PLAIN (CPROC, "isp_cproc_", "isp_cproc_stat_", 7)
/* The gamut's status stands after the chroma output type's, whose status name is a short one. */
#define OVRA_CPROC_GAMUT (CPROC, "isp_cproc_", "isp_cproc_stat_", 8)
// The gamut's context decides where its status goes. With the common distance of 7, 0x10 would
// become 0x17, the offset of the handwritten row isp_cproc_stat_chroma_ot; with 8 it becomes 0x18.
// Since that handwritten row follows the expanded list, the table holds 0x18 before 0x17, so the
// rows must not be taken as sorted by offset. bright and hue are INT because their ranges reach
// below zero, -128..127 and -90..87, which the unsigned kinds cannot express.
#define OVRA_CPROC_SETTINGS(X) \
	X(OVRA_CPROC_MANU, 0x0a, contrast, INT, 0, 255, 0) \
	X(OVRA_CPROC_MANU, 0x0b, bright, INT, -128, 127, 0) \
	X(OVRA_CPROC_MANU, 0x0c, saturation, INT, 0, 255, 0) \
	X(OVRA_CPROC_MANU, 0x0d, hue, INT, -90, 87, 0) \
	X(OVRA_CPROC_PLAIN, 0x0e, conv_matrix, BOOL, 0, 1, 0) \
	X(OVRA_CPROC_PLAIN, 0x0f, rgb_to_yuv, U32, 0, U32_MAX, 0, 9) \
	X(OVRA_CPROC_GAMUT, 0x10, gamut, INT, 0, 2, 0)

// The distance of 75 is 0x4b, so 0x25..0x5e become 0x70..0xa9. This leaves 0x5f..0x6f free after
// the settings and 0xaa..0xaf free before the records at 0xb0. The smaller gap sets the limit: a
// setting at 0x64 would have its status at 0xaf, and one at 0x65 would land on isp_wdr_all_config.
#define OVRA_WDR_MANU (WDR, "isp_wdr_manu_", "isp_wdr_stat_", 75)
// The longest list, 58 settings and so 116 rows. A few defaults are not zero: contrast starts at
// 500 within -1023..1023 and anchor_slope at 16, while luma_thr and actual_ratio start at 1, the
// lowest value they allow. flat_level_inc is a table of 4 by 17, 68 elements. The six
// light_*_thr_log entries hold four elements each over the whole 32-bit range, and their automatic
// tables put a dimension of 20 in front. The gamma-up curve is split into x and y, 65 points each,
// paired by index and limited to 20 bits.
#define OVRA_WDR_SETTINGS(X) \
	X(OVRA_WDR_MANU, 0x25, strength, U8, 0, 128, 0, 1) \
	X(OVRA_WDR_MANU, 0x26, high_strength, U8, 0, 128, 0, 1) \
	X(OVRA_WDR_MANU, 0x27, low_strength, U16, 0, 256, 0, 1) \
	X(OVRA_WDR_MANU, 0x28, contrast, INT, -1023, 1023, 500) \
	X(OVRA_WDR_MANU, 0x29, entropy_enable, BOOL, 0, 1, 0) \
	X(OVRA_WDR_MANU, 0x2a, entropy_base, U16, 0, 1023, 0, 1) \
	X(OVRA_WDR_MANU, 0x2b, entropy_slope, U16, 0, 1023, 0, 1) \
	X(OVRA_WDR_MANU, 0x2c, luma_thr, U16, 1, 1023, 1, 1) \
	X(OVRA_WDR_MANU, 0x2d, flat_mode, BOOL, 0, 1, 0) \
	X(OVRA_WDR_MANU, 0x2e, flat_level, U8, 0, 15, 0, 1) \
	X(OVRA_WDR_MANU, 0x2f, flat_level_inc, U8, 0, 15, 0, 4, 17) \
	X(OVRA_WDR_MANU, 0x30, dark_atten_level, U8, 0, 14, 0, 1) \
	X(OVRA_WDR_MANU, 0x31, fixed_weight, U16, 0, 1023, 0, 1) \
	X(OVRA_WDR_MANU, 0x32, curve_select, U8, 0, 2, 0, 1) \
	X(OVRA_WDR_MANU, 0x33, log_weight, U8, 0, 10, 0, 1) \
	X(OVRA_WDR_MANU, 0x34, anchor_x_log, INT, 0, 2000, 0) \
	X(OVRA_WDR_MANU, 0x35, anchor_slope, U16, 0, 4096, 16, 1) \
	X(OVRA_WDR_MANU, 0x36, actual_ratio, INT, 1, 200, 1) \
	X(OVRA_WDR_MANU, 0x37, curve2_threshold, INT, 0, 100, 0) \
	X(OVRA_WDR_MANU, 0x38, curve2_low_sat, INT, 0, 100, 0) \
	X(OVRA_WDR_MANU, 0x39, curve2_low_fac, INT, 0, 220, 0) \
	X(OVRA_WDR_MANU, 0x3a, curve2_high_fac, INT, 0, 220, 0) \
	X(OVRA_WDR_MANU, 0x3b, global_flat_lv, U8, 0, 15, 0, 1) \
	X(OVRA_WDR_MANU, 0x3c, degamma, INT, 0, 300, 0) \
	X(OVRA_WDR_MANU, 0x3d, max_gain, INT, 0, 40960, 0) \
	X(OVRA_WDR_MANU, 0x3e, min_gain, INT, 0, 40960, 0) \
	X(OVRA_WDR_MANU, 0x3f, high_diff, INT, 0, 10000, 0) \
	X(OVRA_WDR_MANU, 0x40, low_diff, INT, 0, 10000, 0) \
	X(OVRA_WDR_MANU, 0x41, sat_range, INT, 0, 100, 0) \
	X(OVRA_WDR_MANU, 0x42, sat_thr_gain_down, U16, 0, 256, 0, 1) \
	X(OVRA_WDR_MANU, 0x43, sat_thr_gain_up, U16, 0, 256, 0, 1) \
	X(OVRA_WDR_MANU, 0x44, light_sat_l_thr, U8, 0, 255, 0, 1) \
	X(OVRA_WDR_MANU, 0x45, light_sat_h_thr, U8, 0, 255, 0, 1) \
	X(OVRA_WDR_MANU, 0x46, light_r_thr_log, U32, 0, U32_MAX, 0, 4) \
	X(OVRA_WDR_MANU, 0x47, light_g_thr_log, U32, 0, U32_MAX, 0, 4) \
	X(OVRA_WDR_MANU, 0x48, light_b_thr_log, U32, 0, U32_MAX, 0, 4) \
	X(OVRA_WDR_MANU, 0x49, light_y_thr_log, U32, 0, U32_MAX, 0, 4) \
	X(OVRA_WDR_MANU, 0x4a, light_c_thr_log, U32, 0, U32_MAX, 0, 4) \
	X(OVRA_WDR_MANU, 0x4b, light_m_thr_log, U32, 0, U32_MAX, 0, 4) \
	X(OVRA_WDR_MANU, 0x4c, hlc_base_log, INT, 0, 1900, 0) \
	X(OVRA_WDR_MANU, 0x4d, hlc_slope, U8, 0, 255, 0, 1) \
	X(OVRA_WDR_MANU, 0x4e, damp_mode, U8, 0, 1, 0, 1) \
	X(OVRA_WDR_MANU, 0x4f, damp_curve_coef, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x50, damp_curve_max, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x51, damp_curve_min, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x52, damp_avg_coef, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x53, damp_avg_max, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x54, damp_avg_min, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x55, damp_coef_dec_lt, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x56, damp_coef_inc_lt, U8, 0, 127, 0, 1) \
	X(OVRA_WDR_MANU, 0x57, damp_filter_size, U8, 0, 16, 0, 1) \
	X(OVRA_WDR_MANU, 0x58, damp_h_thr_log, INT, 0, 2000, 0) \
	X(OVRA_WDR_MANU, 0x59, damp_l_thr_log, INT, 0, 2000, 0) \
	X(OVRA_WDR_MANU, 0x5a, rgb_coef, U8, 0, 128, 0, 3) \
	X(OVRA_WDR_MANU, 0x5b, lightness_weight, U8, 0, 128, 0, 1) \
	X(OVRA_WDR_MANU, 0x5c, color_weight, U8, 0, 128, 0, 3) \
	X(OVRA_WDR_MANU, 0x5d, gamma_up_curve_x, U32, 0, 1048575, 0, 65) \
	X(OVRA_WDR_MANU, 0x5e, gamma_up_curve_y, U32, 0, 1048575, 0, 65)

// Four settings at 0x05..0x08 and a distance of 4 give the statuses 0x09..0x0c, with no offset
// free between the runs. A fifth setting at 0x09 would share its id with the status of r_value.
#define OVRA_BLS_MANU (BLS, "isp_bls_manu_", "isp_bls_stat_", 4)
// One entry per colour channel, in the order r, gr, gb, b, each an array of one element up to
// 4095. The automatic table isp_bls_auto_table has the same limit and holds 20 by 4 values, so a
// change to the limit here leaves that row as it was and has to be made there too.
#define OVRA_BLS_SETTINGS(X) \
	X(OVRA_BLS_MANU, 0x05, r_value, U32, 0, 4095, 0, 1) \
	X(OVRA_BLS_MANU, 0x06, gr_value, U32, 0, 4095, 0, 1) \
	X(OVRA_BLS_MANU, 0x07, gb_value, U32, 0, 4095, 0, 1) \
	X(OVRA_BLS_MANU, 0x08, b_value, U32, 0, 4095, 0, 1)

// Two settings, so a distance of 2 is just enough: 0x07 becomes 0x09 and 0x08 becomes 0x0a. The
// records follow only at 0x10.
#define OVRA_CCM_MANU (CCM, "isp_ccm_manu_", "isp_ccm_stat_", 2)
// matrix has two dimensions, 3 by 3 and so nine elements, and offset has three. Both span the full
// range of 32 bits, so the limits leave no bit pattern out. That matters for a table whose
// elements are a number's bits: -1.0 as a float32 is 0xbf800000, well above S32_MAX. Here offset
// is only the name of a setting, which ends up as a string, and has nothing to do with the row
// field of the same name.
#define OVRA_CCM_SETTINGS(X) \
	X(OVRA_CCM_MANU, 0x07, matrix, U32, 0, U32_MAX, 0, 3, 3) \
	X(OVRA_CCM_MANU, 0x08, offset, U32, 0, U32_MAX, 0, 3)

// Fifteen settings at 0x0f..0x1d and a distance of 15 give the statuses 0x1e..0x2c, followed by
// the records at 0x30. The settings start well after the handwritten rows, which end at 0x03; the
// offsets between are not used by any row.
#define OVRA_DPCC_MANU (DPCC, "isp_dpcc_manu_", "isp_dpcc_stat_", 15)
// bpt_pos_x and bpt_pos_y are parallel arrays of 2048 elements, and bpt_num stops at 2047, so the
// count cannot run past either of them. The entries from line_mad_factor to ro_limits are all
// tables of 2 by 3, and methods_set has three elements; a change to that 3 touches all of them. As
// statuses, the two position arrays exist a second time at their full length.
#define OVRA_DPCC_SETTINGS(X) \
	X(OVRA_DPCC_MANU, 0x0f, bpt_enable, BOOL, 0, 1, 0) \
	X(OVRA_DPCC_MANU, 0x10, bpt_num, U16, 0, 2047, 0, 1) \
	X(OVRA_DPCC_MANU, 0x11, bpt_out_mode, U8, 0, 14, 0, 1) \
	X(OVRA_DPCC_MANU, 0x12, out_mode, U8, 0, 15, 0, 1) \
	X(OVRA_DPCC_MANU, 0x13, set_use, U8, 0, 15, 0, 1) \
	X(OVRA_DPCC_MANU, 0x14, bpt_pos_x, U16, 0, 4095, 0, 2048) \
	X(OVRA_DPCC_MANU, 0x15, bpt_pos_y, U16, 0, 8191, 0, 2048) \
	X(OVRA_DPCC_MANU, 0x16, methods_set, U16, 0, 8191, 0, 3) \
	X(OVRA_DPCC_MANU, 0x17, line_mad_factor, U8, 0, 63, 0, 2, 3) \
	X(OVRA_DPCC_MANU, 0x18, line_threshold, U8, 0, 255, 0, 2, 3) \
	X(OVRA_DPCC_MANU, 0x19, pg_factor, U8, 0, 63, 0, 2, 3) \
	X(OVRA_DPCC_MANU, 0x1a, rg_factor, U8, 0, 63, 0, 2, 3) \
	X(OVRA_DPCC_MANU, 0x1b, rnd_offsets, U8, 0, 3, 0, 2, 3) \
	X(OVRA_DPCC_MANU, 0x1c, rnd_threshold, U8, 0, 63, 0, 2, 3) \
	X(OVRA_DPCC_MANU, 0x1d, ro_limits, U8, 0, 3, 0, 2, 3)

// With a distance of 1 there is room for a single setting: 0x02 has its status at 0x03, and 0x04
// is already isp_ge_mode. A second entry in this context could not avoid an offset in use.
#define OVRA_GE_MANU (GE, "isp_ge_manu_", "isp_ge_stat_", 1)
// The table calls the two expansions apart from each other, with the mode and automatic rows
// between them. The status at 0x03 is therefore created after the controls at 0x04..0x07; the
// order of creation follows the rows and not the offsets.
#define OVRA_GE_SETTINGS(X) \
	X(OVRA_GE_MANU, 0x02, threshold, INT, 0, 65535, 0)

// The distance of 3 also holds for two tables that are not in the list: isp_lsc_manu_x_size_tbl at
// 0x08 and isp_lsc_manu_y_size_tbl at 0x09 have their statuses at 0x0b and 0x0c. The listed
// setting goes from 0x0a to 0x0d.
#define OVRA_LSC_MANU (LSC, "isp_lsc_manu_", "isp_lsc_stat_", 3)
// Only data_tbl can be shared between setting and status. The two size tables are written out by
// hand because their limits differ: as settings they start at 10 and 8, as statuses at 1. data_tbl
// is 4 by 33 by 33, which makes 4356 elements of 16 bits or 8712 bytes, and it exists once for
// each expansion. Its lower limit is 1024, so the default has to be 1024 too.
#define OVRA_LSC_SETTINGS(X) \
	X(OVRA_LSC_MANU, 0x0a, data_tbl, U16, 1024, 16383, 1024, 4, 33, 33)

// This module has no "manu_" names at all: r_gain is "isp_wb_r_gain" at 0x02 and
// "isp_wb_stat_r_gain" at 0x06. Four settings and a distance of 4 give the statuses 0x06..0x09,
// directly behind the settings.
#define OVRA_WB_PLAIN (WB, "isp_wb_", "isp_wb_stat_", 4)
// The gains run r, gr, gb, b from 0x02 upwards. The DG module lists its gains the other way round,
// so an offset cannot be carried from one module to the other: 0x02 is the r gain here and the b
// gain there. Zero is outside the range, and the default is the lowest gain, 1.
#define OVRA_WB_SETTINGS(X) \
	X(OVRA_WB_PLAIN, 0x02, r_gain, INT, 1, 16382, 1) \
	X(OVRA_WB_PLAIN, 0x03, gr_gain, INT, 1, 16382, 1) \
	X(OVRA_WB_PLAIN, 0x04, gb_gain, INT, 1, 16382, 1) \
	X(OVRA_WB_PLAIN, 0x05, b_gain, INT, 1, 16382, 1)

// Forty-eight settings at 0x1d..0x4c and a distance of 48, 0x30, give the statuses 0x4d..0x7c, so
// the second run starts where the first ends. Three offsets, 0x7d..0x7f, remain before the records
// at 0x80. Both prefixes have 14 characters, and names such as sharpen_line_t_t1 add 17: the
// resulting 31 are the most that V4L2's 32-byte name field holds along with its terminator.
#define OVRA_DMSC_MANU (DMSC, "isp_dmsc_manu_", "isp_dmsc_stat_", 48)
// Entries with a range below zero, the skin thresholds at -2047..2047 and the cac coefficients at
// -256..255, are INT without dimensions, as the array kinds used here are unsigned. dpl_thr starts
// at 8, and so do its default and the automatic row isp_dmsc_auto_dpl_threshold. Many settings
// have such an automatic row with 20 elements and the same limits; those rows are written out
// separately in the table, so a limit changed here does not reach them.
#define OVRA_DMSC_SETTINGS(X) \
	X(OVRA_DMSC_MANU, 0x1d, threshold, U8, 0, 255, 0, 1) \
	X(OVRA_DMSC_MANU, 0x1e, dir_thr_max, U16, 0, 4095, 0, 1) \
	X(OVRA_DMSC_MANU, 0x1f, dir_thr_min, U16, 0, 4095, 0, 1) \
	X(OVRA_DMSC_MANU, 0x20, dmr_t1, U8, 0, 255, 0, 1) \
	X(OVRA_DMSC_MANU, 0x21, dmr_t2_shift, U8, 0, 8, 0, 1) \
	X(OVRA_DMSC_MANU, 0x22, dmr_r1, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x23, dmr_r2, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x24, dmr_edge_r1, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x25, dmr_edge_r2, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x26, dmr_edge_t1, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x27, dmr_edge_t2_shift, U8, 0, 8, 0, 1) \
	X(OVRA_DMSC_MANU, 0x28, dmr_area_thr, U8, 0, 32, 0, 1) \
	X(OVRA_DMSC_MANU, 0x29, dmr_sat_shrink, U8, 0, 32, 0, 1) \
	X(OVRA_DMSC_MANU, 0x2a, sharpen_clip_blk, U16, 0, 2047, 0, 1) \
	X(OVRA_DMSC_MANU, 0x2b, sharpen_clip_wht, U16, 0, 2047, 0, 1) \
	X(OVRA_DMSC_MANU, 0x2c, sharpen_fac_blk, U16, 0, 511, 0, 1) \
	X(OVRA_DMSC_MANU, 0x2d, sharpen_fac_wht, U16, 0, 511, 0, 1) \
	X(OVRA_DMSC_MANU, 0x2e, sharpen_r1, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x2f, sharpen_r2, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x30, sharpen_r3, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x31, sharpen_t1, U16, 0, 2047, 0, 1) \
	X(OVRA_DMSC_MANU, 0x32, sharpen_t3, U16, 0, 2047, 0, 1) \
	X(OVRA_DMSC_MANU, 0x33, sharpen_size, U8, 0, 16, 0, 1) \
	X(OVRA_DMSC_MANU, 0x34, sharpen_t2_shift, U8, 0, 11, 0, 1) \
	X(OVRA_DMSC_MANU, 0x35, sharpen_t4_shift, U8, 0, 11, 0, 1) \
	X(OVRA_DMSC_MANU, 0x36, denoise_str, U8, 0, 32, 0, 1) \
	X(OVRA_DMSC_MANU, 0x37, sharpen_line_r1, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x38, sharpen_line_r2, U16, 0, 256, 0, 1) \
	X(OVRA_DMSC_MANU, 0x39, sharpen_line_str, U16, 0, 4095, 0, 1) \
	X(OVRA_DMSC_MANU, 0x3a, sharpen_line_thr, U16, 0, 2047, 0, 1) \
	X(OVRA_DMSC_MANU, 0x3b, sharpen_line_t_t1, U8, 0, 10, 0, 1) \
	X(OVRA_DMSC_MANU, 0x3c, skin_cb_thr_max, INT, -2047, 2047, 0) \
	X(OVRA_DMSC_MANU, 0x3d, skin_cb_thr_min, INT, -2047, 2047, 0) \
	X(OVRA_DMSC_MANU, 0x3e, skin_cr_thr_max, INT, -2047, 2047, 0) \
	X(OVRA_DMSC_MANU, 0x3f, skin_cr_thr_min, INT, -2047, 2047, 0) \
	X(OVRA_DMSC_MANU, 0x40, skin_y_thr_max, U16, 0, 4095, 0, 1) \
	X(OVRA_DMSC_MANU, 0x41, skin_y_thr_min, U16, 0, 4095, 0, 1) \
	X(OVRA_DMSC_MANU, 0x42, dpl_cbcr_mode, INT, 0, 3, 0) \
	X(OVRA_DMSC_MANU, 0x43, dpl_sat_shrink, U8, 0, 8, 0, 1) \
	X(OVRA_DMSC_MANU, 0x44, dpl_thr, U8, 8, 255, 8, 1) \
	X(OVRA_DMSC_MANU, 0x45, cac_a_blue, INT, -256, 255, 0) \
	X(OVRA_DMSC_MANU, 0x46, cac_a_red, INT, -256, 255, 0) \
	X(OVRA_DMSC_MANU, 0x47, cac_b_blue, INT, -256, 255, 0) \
	X(OVRA_DMSC_MANU, 0x48, cac_b_red, INT, -256, 255, 0) \
	X(OVRA_DMSC_MANU, 0x49, cac_c_blue, INT, -256, 255, 0) \
	X(OVRA_DMSC_MANU, 0x4a, cac_c_red, INT, -256, 255, 0) \
	X(OVRA_DMSC_MANU, 0x4b, cac_ctr_h_offset, INT, 0, 32767, 0) \
	X(OVRA_DMSC_MANU, 0x4c, cac_ctr_v_offset, INT, 0, 32767, 0)

// The distance of 19 is the sixteen settings plus the three histogram rows that stand between the
// runs. The settings take 0x1f..0x2e, the histogram rows 0x2f..0x31 and the statuses 0x32..0x41,
// with isp_gtm_bw_correction_enable next at 0x42. With a distance of 16 the first three statuses
// would have the ids of the histogram rows.
#define OVRA_GTM_MANU (GTM, "isp_gtm_manu_", "isp_gtm_stat_", 19)
// bw_cor_min_log and bw_cor_max_log go up to 240 here, while the automatic rows for them go up to
// 24, so neither limit can be copied to the other. user_curve has 129 points of up to 20 bits,
// 1048575, and the automatic table holds 20 such curves, 2580 elements. rgb_coef and color_weight
// have three elements each with a limit of 128; the automatic weights are 20 by 3.
#define OVRA_GTM_SETTINGS(X) \
	X(OVRA_GTM_MANU, 0x1f, rgb_coef, U8, 0, 128, 0, 3) \
	X(OVRA_GTM_MANU, 0x20, lightness_weight, U8, 0, 128, 0, 1) \
	X(OVRA_GTM_MANU, 0x21, color_weight, U8, 0, 128, 0, 3) \
	X(OVRA_GTM_MANU, 0x22, bw_cor_mode, INT, 0, 2, 0) \
	X(OVRA_GTM_MANU, 0x23, bw_cor_min_log, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x24, bw_cor_max_log, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x25, bw_cor_damp_coef, INT, 0, 10, 0) \
	X(OVRA_GTM_MANU, 0x26, curve_select, INT, 0, 3, 0) \
	X(OVRA_GTM_MANU, 0x27, curve_shift_bit, INT, 0, 4, 0) \
	X(OVRA_GTM_MANU, 0x28, pwl_knee_x_log, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x29, pwl_knee_y_log, INT, 0, 200, 0) \
	X(OVRA_GTM_MANU, 0x2a, pwl_max_log, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x2b, pwl_min_log, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x2c, log_knee_x_log, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x2d, log_knee_slope, INT, 0, 240, 0) \
	X(OVRA_GTM_MANU, 0x2e, user_curve, U32, 0, 1048575, 0, 129)

// Five settings at 0x04..0x08, then the handwritten isp_rgbir_out_pattern and
// isp_rgbir_ir_path_select at 0x09 and 0x0a, which is why the distance is 7 and not 5. The
// statuses stand at 0x0b..0x0f. The two rows between have no status control of their own.
#define OVRA_RGBIR_PLAIN (RGBIR, "isp_rgbir_", "isp_rgbir_stat_", 7)
// cc_matrix is declared flat, as 12 elements in one dimension, unlike the 3 by 3 matrix of CCM, so
// user space sees one array with no rows or columns. The dpcc thresholds have four elements each
// over the whole 16-bit range. ir_threshold and l_threshold stop at 16777215, the largest value of
// 24 bits, although the kind is U32.
#define OVRA_RGBIR_SETTINGS(X) \
	X(OVRA_RGBIR_PLAIN, 0x04, cc_matrix, U32, 0, U32_MAX, 0, 12) \
	X(OVRA_RGBIR_PLAIN, 0x05, dpcc_middle_threshold, U16, 0, 65535, 0, 4) \
	X(OVRA_RGBIR_PLAIN, 0x06, dpcc_threshold, U16, 0, 65535, 0, 4) \
	X(OVRA_RGBIR_PLAIN, 0x07, ir_threshold, U32, 0, 16777215, 0, 1) \
	X(OVRA_RGBIR_PLAIN, 0x08, l_threshold, U32, 0, 16777215, 0, 1)

// Four settings at 0x02..0x05 and a distance of 4 give the statuses 0x06..0x09, the same offsets
// as in WB, but in this module the settings do have "manu_" in their names.
#define OVRA_DG_MANU (DG, "isp_dg_manu_", "isp_dg_stat_", 4)
// The order is b, gb, gr, r, the reverse of the gains in WB and of the levels in BLS. Sorting the
// entries to match would give known ids to other channels if the offsets were renumbered along
// with them. The range is 256..65280, the upper end being 255 times the lower, and the default is
// 256.
#define OVRA_DG_SETTINGS(X) \
	X(OVRA_DG_MANU, 0x02, b_gain, INT, 256, 65280, 256) \
	X(OVRA_DG_MANU, 0x03, gb_gain, INT, 256, 65280, 256) \
	X(OVRA_DG_MANU, 0x04, gr_gain, INT, 256, 65280, 256) \
	X(OVRA_DG_MANU, 0x05, r_gain, INT, 256, 65280, 256)

// Three settings at 0x02..0x04 and a distance of 3 give the statuses 0x05..0x07. For example,
// use_out_y_curve is "isp_cpd_use_out_y_curve" at 0x04 and "isp_cpd_stat_use_out_y_curve" at 0x07.
#define OVRA_CPD_PLAIN (CPD, "isp_cpd_", "isp_cpd_stat_", 3)
// curve_x and curve_y are paired by index, 64 elements each, so their lengths have to stay equal.
// The x values stop at 31 and the y values at 16777215, 24 bits, yet both are U32 arrays of 256
// bytes.
#define OVRA_CPD_SETTINGS(X) \
	X(OVRA_CPD_PLAIN, 0x02, curve_x, U32, 0, 31, 0, 64) \
	X(OVRA_CPD_PLAIN, 0x03, curve_y, U32, 0, 16777215, 0, 64) \
	X(OVRA_CPD_PLAIN, 0x04, use_out_y_curve, BOOL, 0, 1, 0)

// Rows are grouped by module in enum order, but offsets inside a group have gaps and are not
// always ascending, so a row has to be found by module and offset and not by position. A list call
// stands for as many rows as the list has entries. Rows with NONE serve neither a get nor a set,
// yet they keep their place and id. In the STRING rows the limits are lengths, as V4L2 defines
// them: 0 and 19 allow a sensor name of up to 19 characters. Inserting a row shifts the index of
// all later ones.
const struct ovra_ctrl_row ovra_ctrl_table[] = {
	/* AE */
	ROW(AE, 0x00, "isp_ae_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AE, 0x01, "isp_ae_reset", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AE, 0x02, "isp_ae_state", INT, 0, 4, 0, GET, EVENT),
	ROW(AE, 0x04, "isp_ae_sem_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(AE, 0x05, "isp_ae_flicker_period", INT, 0, 3, 0, RW, EVENT),
	ROW(AE, 0x06, "isp_ae_setpoint", INT, 1, 254, 1, RW, EVENT),
	ROW(AE, 0x07, "isp_ae_tolerence", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x08, "isp_ae_dampover", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x09, "isp_ae_dampover_ratio", INT, 101, 399, 200, RW, EVENT),
	ROW(AE, 0x0a, "isp_ae_dampover_gain", INT, 100, 12799, 100, RW, EVENT),
	ROW(AE, 0x0b, "isp_ae_dampunder", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x0c, "isp_ae_dampunder_ratio", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x0d, "isp_ae_dampunder_gain", INT, 100, 1599, 100, RW, EVENT),
	ROW(AE, 0x0e, "isp_ae_motion_filter", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x0f, "isp_ae_motion_threshold", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x10, "isp_ae_target_filter", INT, 1, 99, 1, RW, EVENT),
	ROW(AE, 0x11, "isp_ae_lowlight_linear_repress", U32, 0, U32_MAX, 0, RW, EVENT, 8),
	ROW(AE, 0x12, "isp_ae_lowlight_linear_gain", U32, 0, U32_MAX, 0, RW, EVENT, 8),
	ROW(AE, 0x13, "isp_ae_lowlight_linear_level", INT, 0, 8, 0, RW, EVENT),
	ROW(AE, 0x14, "isp_ae_lowlight_hdr_repress", U32, 0, U32_MAX, 0, RW, EVENT, 8),
	ROW(AE, 0x15, "isp_ae_lowlight_hdr_gain", U32, 0, U32_MAX, 0, RW, EVENT, 8),
	ROW(AE, 0x16, "isp_ae_lowlight_hdr_level", INT, 0, 8, 0, RW, EVENT),
	ROW(AE, 0x17, "isp_ae_wdr_contrast_min", INT, 1, 254, 1, RW, EVENT),
	ROW(AE, 0x18, "isp_ae_wdr_contrast_max", INT, 1, 254, 1, RW, EVENT),
	ROW(AE, 0x1a, "isp_ae_roi_weight", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AE, 0x1b, "isp_ae_roi", U16, 0, 65535, 0, RW, EVENT, 25, 4),
	ROW(AE, 0x1c, "isp_ae_hist", U32, 0, U32_MAX, 0, GET, EVENT, 256),
	ROW(AE, 0x1d, "isp_ae_luma", U8, 0, 255, 0, GET, EVENT, 1024),
	ROW(AE, 0x1e, "isp_ae_object_region", U8, 0, 255, 0, GET, EVENT, 1024),
	ROW(AE, 0x1f, "isp_ae_frame_calc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AE, 0x20, "isp_ae_exp_v2_window_weight", U32, 0, U32_MAX, 0, RW, EVENT, 1024),
	ROW(AE, 0x21, "isp_ec_again", U32, 0, U32_MAX, 0, RW, EVENT, 4),
	ROW(AE, 0x22, "isp_ec_again_max", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x23, "isp_ec_again_min", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x24, "isp_ec_again_step", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x25, "isp_ec_dgain", U32, 0, U32_MAX, 0, RW, EVENT, 4),
	ROW(AE, 0x26, "isp_ec_dgain_max", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x27, "isp_ec_dgain_min", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x28, "isp_ec_dgain_step", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x29, "isp_ec_integration_time", U32, 0, U32_MAX, 0, RW, EVENT, 4),
	ROW(AE, 0x2a, "isp_ec_integration_time_max", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x2b, "isp_ec_integration_time_min", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x2c, "isp_ec_integration_time_step", U32, 0, U32_MAX, 0, GET, EVENT, 4),
	ROW(AE, 0x2d, "isp_ae_exp_table", U32, 0, U32_MAX, 0, RW, EVENT, 8, 4),
	ROW(AE, 0x2e, "isp_ae_exp_decomp_custom", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AE, 0x2f, "isp_ae_performance_opti_mode", INT, 0, 2, 0, RW, EVENT),
	ROW(AE, 0x30, "isp_ae_ext_light_enable", INT, 0, 1, 0, RW, EVENT),
	ROW(AE, 0x31, "isp_ae_ext_light_type", INT, 0, 0, 0, RW, EVENT),
	ROW(AE, 0x32, "isp_ae_ext_light_exp_max", INT, 1, 254999, 1, RW, EVENT),
	ROW(AE, 0x33, "isp_ae_ext_light_exp_min", INT, 1, 254999, 1, RW, EVENT),
	/* 0..4294967295 declared: narrowed to the range of a 32-bit integer control */
	ROW(AE, 0x34, "isp_ae_result_mean_luma", INT, 0, S32_MAX, 0, GET, EVENT),
	/* 0..4294967295 declared: narrowed to the range of a 32-bit integer control */
	ROW(AE, 0x35, "isp_ae_result_luma_index", INT, 0, S32_MAX, 0, GET, EVENT),
	ROW(AE, 0x36, "isp_ae_strategy_mode", INT, 0, 2, 0, RW, EVENT),
	ROW(AE, 0x37, "isp_ae_highlight_luma_thr", INT, 0, 25500, 0, RW, EVENT),
	ROW(AE, 0x38, "isp_ae_hist_ratio_slope", INT, 100, 25500, 100, RW, EVENT),
	ROW(AE, 0x39, "isp_ae_max_hist_offset", INT, 0, 100, 0, RW, EVENT),
	ROW(AE, 0x3a, "isp_ae_lowlight_luma_thr", INT, 0, 25500, 0, RW, EVENT),
	ROW(AE, 0x3b, "isp_ae_lowlight_lumaindex_calib", INT, -100000, 100000, 0, RW, EVENT),
	RECORD(AE, 0x40, "isp_ae_all_mode", RW, CamDeviceAeMode_t),
	RECORD(AE, 0x41, "isp_ae_all_config", RW, CamDeviceAeConfig_t),
	RECORD(AE, 0x42, "isp_ae_all_roi", RW, CamDeviceRoi_t),
	RECORD(AE, 0x43, "isp_ae_all_status", GET, CamDeviceAeState_t),
	RECORD(AE, 0x44, "isp_ec_all_gain", RW, CamDeviceSensorGain_t),
	RECORD(AE, 0x45, "isp_ec_all_range", GET, CamDeviceSensorInfo_t),
	RECORD(AE, 0x46, "isp_ae_all_result", GET, CamDeviceAeResult_t),
	RECORD(AE, 0x47, "isp_ae_all_exp_table", RW, CamDeviceExpTable_t),
	RECORD(AE, 0x48, "isp_ec_all_exp_control", RW, CamDeviceSensorExposureControl_t),

	/* AWB */
	ROW(AWB, 0x00, "isp_awb_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x01, "isp_awb_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(AWB, 0x02, "isp_awb_state", INT, 0, 4, 0, GET, EVENT),
	ROW(AWB, 0x03, "isp_awb_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x04, "isp_awb_use_damping", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x05, "isp_awb_roi_weight", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x06, "isp_awb_roi", U16, 0, 65535, 0, RW, EVENT, 25, 4),
	ROW(AWB, 0x07, "isp_awb_color_temp_weight", U32, 0, U32_MAX, 0, GET, EVENT, 10),
	ROW(AWB, 0x08, "isp_awb_confidence_thresh", U32, 0, U32_MAX, 0, RW, EVENT, 10),
	ROW(AWB, 0x09, "isp_awb_temp_prefer_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x0a, "isp_awb_temp_prefer_a", INT, 1, 511, 1, RW, EVENT),
	ROW(AWB, 0x0b, "isp_awb_temp_prefer_cwf", INT, 1, 511, 1, RW, EVENT),
	ROW(AWB, 0x0c, "isp_awb_temp_prefer_d65", INT, 1, 511, 1, RW, EVENT),
	ROW(AWB, 0x0d, "isp_awb_confound_cwf_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x0e, "isp_awb_confound_cwf_rg", INT, 1, 39999, 1, RW, EVENT),
	ROW(AWB, 0x0f, "isp_awb_confound_cwf_bg", INT, 1, 39999, 1, RW, EVENT),
	ROW(AWB, 0x10, "isp_awb_confound_cwf_thresh", INT, 1, 29999, 1, RW, EVENT),
	ROW(AWB, 0x11, "isp_awb_confound_tl84_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x12, "isp_awb_confound_tl84_rg", INT, 1, 39999, 1, RW, EVENT),
	ROW(AWB, 0x13, "isp_awb_confound_tl84_bg", INT, 1, 39999, 1, RW, EVENT),
	ROW(AWB, 0x14, "isp_awb_confound_tl84_thresh", INT, 1, 29999, 1, RW, EVENT),
	ROW(AWB, 0x15, "isp_awb_confound_d65_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x16, "isp_awb_confound_d65_rg", INT, 1, 39999, 1, RW, EVENT),
	ROW(AWB, 0x17, "isp_awb_confound_d65_bg", INT, 1, 39999, 1, RW, EVENT),
	ROW(AWB, 0x18, "isp_awb_confound_d65_thresh", INT, 1, 29999, 1, RW, EVENT),
	ROW(AWB, 0x19, "isp_awb_light_weight_enable", U32, 0, 1, 0, RW, EVENT, 10),
	ROW(AWB, 0x1a, "isp_awb_light_weight_bright", U32, 0, U32_MAX, 0, RW, EVENT, 10, 18),
	ROW(AWB, 0x1b, "isp_awb_light_weight", U32, 0, U32_MAX, 0, RW, EVENT, 10, 18),
	ROW(AWB, 0x1c, "isp_awb_gray_prefer_enable", U32, 0, 1, 0, RW, EVENT, 10),
	ROW(AWB, 0x1d, "isp_awb_gray_prefer_bright", U32, 0, U32_MAX, 0, RW, EVENT, 10, 18),
	ROW(AWB, 0x1e, "isp_awb_gray_prefer_r", U16, 1, 511, 1, RW, EVENT, 10, 18),
	ROW(AWB, 0x1f, "isp_awb_gray_prefer_b", U16, 1, 511, 1, RW, EVENT, 10, 18),
	ROW(AWB, 0x20, "isp_awb_use_manu_damp_coeff", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x21, "isp_awb_manu_damp_coeff", INT, 1, 9999, 1, RW, EVENT),
	ROW(AWB, 0x22, "isp_awb_performance_opti_mode", INT, 0, 2, 0, RW, EVENT),
	ROW(AWB, 0x23, "isp_awb_lock_thresh", INT, 0, 2000, 0, RW, EVENT),
	ROW(AWB, 0x24, "isp_awb_unlock_thresh", INT, 0, 2000, 0, RW, EVENT),
	ROW(AWB, 0x25, "isp_awb_confound_custom_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x26, "isp_awb_confound_custom_num", U8, 0, 25, 0, RW, EVENT, 1),
	ROW(AWB, 0x27, "isp_awb_confound_custom_post_en", U32, 0, 1, 0, RW, EVENT, 25),
	ROW(AWB, 0x28, "isp_awb_confound_custom_rg", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x29, "isp_awb_confound_custom_bg", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x2a, "isp_awb_confound_custom_thresh", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x2b, "isp_awb_confound_custom_weight", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x2c, "isp_awb_frame_cal", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x2d, "isp_awb_calib_custom_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(AWB, 0x2e, "isp_awb_calib_custom_num", U8, 0, 25, 0, RW, EVENT, 1),
	ROW(AWB, 0x2f, "isp_awb_calib_custom_post_en", U32, 0, 1, 0, RW, EVENT, 25),
	ROW(AWB, 0x30, "isp_awb_calib_custom_rg", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x31, "isp_awb_calib_custom_bg", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x32, "isp_awb_calib_custom_thresh", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x33, "isp_awb_calib_custom_weight", U32, 0, U32_MAX, 0, RW, EVENT, 25),
	ROW(AWB, 0x34, "isp_awb_nonlinear_thresh", INT, 1, 25599, 1, RW, EVENT),
	ROW(AWB, 0x35, "isp_awb_result_cct", U16, 0, 10000, 0, GET, EVENT),
	RECORD(AWB, 0x40, "isp_awb_all_config", RW, CamDeviceAwbConfig_t),
	RECORD(AWB, 0x41, "isp_awb_all_roi", RW, CamDeviceRoi_t),
	RECORD(AWB, 0x42, "isp_awb_all_status", GET, CamDeviceAwbState_t),
	ROW(AWB, 0x43, "isp_awb_all_temp_weight", U8, 0, 255, 0, GET, EVENT, 40),

	/* GC */
	ROW(GC, 0x00, "isp_gc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(GC, 0x01, "isp_gc_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(GC, 0x02, "isp_gc_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(GC, 0x03, "isp_gc_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(GC, 0x04, "isp_gc_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GC, 0x05, "isp_gc_auto_curve", U16, 0, 1023, 0, RW, EVENT, 20, 64),
	OVRA_GC_SETTINGS(OVRA_MANUAL)
	OVRA_GC_SETTINGS(OVRA_STATUS)
	RECORD(GC, 0x20, "isp_gc_all_config", RW, CamDeviceGcConfig_t),
	RECORD(GC, 0x21, "isp_gc_all_status", GET, CamDeviceGcStatus_t),

	/* 2DNR */
	ROW(NR2D, 0x00, "isp_2dnr_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(NR2D, 0x01, "isp_2dnr_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(NR2D, 0x02, "isp_2dnr_enable_luma", BOOL, 0, 1, 0, RW, EVENT),
	ROW(NR2D, 0x03, "isp_2dnr_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(NR2D, 0x04, "isp_2dnr_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(NR2D, 0x05, "isp_2dnr_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(NR2D, 0x06, "isp_2dnr_auto_sigma", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(NR2D, 0x07, "isp_2dnr_auto_strength", U8, 0, 127, 0, RW, EVENT, 20),
	ROW(NR2D, 0x08, "isp_2dnr_auto_pre_gc_strength", U8, 0, 1, 0, RW, EVENT, 20),
	ROW(NR2D, 0x0a, "isp_2dnr_auto_luma_curve_x", U16, 0, 4095, 0, RW, EVENT, 20, 12),
	ROW(NR2D, 0x0b, "isp_2dnr_auto_luma_curve_y", U16, 0, 16383, 0, RW, EVENT, 20, 12),
	OVRA_2DNR_SETTINGS(OVRA_MANUAL)
	OVRA_2DNR_SETTINGS(OVRA_STATUS)
	RECORD(NR2D, 0x30, "isp_2dnr_all_config", RW, CamDevice2DnrConfig_t),
	RECORD(NR2D, 0x31, "isp_2dnr_all_status", GET, CamDevice2DnrStatus_t),

	/* EE */
	ROW(EE, 0x00, "isp_ee_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(EE, 0x01, "isp_ee_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(EE, 0x02, "isp_ee_enable_curve", BOOL, 0, 1, 0, RW, EVENT),
	ROW(EE, 0x03, "isp_ee_enable_ca", BOOL, 0, 1, 0, RW, EVENT),
	ROW(EE, 0x04, "isp_ee_enable_dci", BOOL, 0, 1, 0, RW, EVENT),
	ROW(EE, 0x05, "isp_ee_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(EE, 0x06, "isp_ee_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(EE, 0x07, "isp_ee_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(EE, 0x08, "isp_ee_auto_strength", U8, 0, 128, 0, RW, EVENT, 20),
	ROW(EE, 0x09, "isp_ee_auto_src_strength", U8, 0, 128, 0, RW, EVENT, 20),
	ROW(EE, 0x0a, "isp_ee_auto_y_gain_up", U32, 0, 65535, 0, RW, EVENT, 20),
	ROW(EE, 0x0b, "isp_ee_auto_y_gain_down", U32, 0, 65535, 0, RW, EVENT, 20),
	ROW(EE, 0x0c, "isp_ee_auto_uv_gain", U16, 0, 1024, 0, RW, EVENT, 20),
	ROW(EE, 0x0d, "isp_ee_auto_edge_gain", U32, 0, 65535, 0, RW, EVENT, 20),
	ROW(EE, 0x0e, "isp_ee_auto_ca_enable_tbl", U32, 0, 1, 0, RW, EVENT, 20),
	ROW(EE, 0x0f, "isp_ee_auto_ca_curve", U16, 0, 1024, 0, RW, EVENT, 20, 65),
	ROW(EE, 0x10, "isp_ee_auto_dci_enable_tbl", U32, 0, 1, 0, RW, EVENT, 20),
	ROW(EE, 0x11, "isp_ee_auto_dci_curve", U16, 0, 1024, 0, RW, EVENT, 20, 65),
	OVRA_EE_SETTINGS(OVRA_MANUAL)
	OVRA_EE_SETTINGS(OVRA_STATUS)
	ROW(EE, 0x3a, "isp_ee_curve_enable", BOOL, 0, 1, 0, GET, EVENT),
	ROW(EE, 0x3b, "isp_ee_ca_enable", BOOL, 0, 1, 0, GET, EVENT),
	ROW(EE, 0x3c, "isp_ee_dci_enable", BOOL, 0, 1, 0, GET, EVENT),
	RECORD(EE, 0x40, "isp_ee_all_config", RW, CamDeviceEeConfig_t),
	RECORD(EE, 0x41, "isp_ee_all_status", GET, CamDeviceEeStatus_t),
	ROW(EE, 0x42, "isp_ee_all_curve_enable", U8, 0, 1, 0, NONE, EVENT, 12),

	/* CPROC */
	ROW(CPROC, 0x00, "isp_cproc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(CPROC, 0x01, "isp_cproc_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(CPROC, 0x02, "isp_cproc_chroma_out_type", INT, 1, 2, 1, RW, EVENT),
	ROW(CPROC, 0x03, "isp_cproc_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(CPROC, 0x04, "isp_cproc_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(CPROC, 0x05, "isp_cproc_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(CPROC, 0x06, "isp_cproc_auto_contrast", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(CPROC, 0x07, "isp_cproc_auto_bright", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(CPROC, 0x08, "isp_cproc_auto_saturation", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(CPROC, 0x09, "isp_cproc_auto_hue", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	OVRA_CPROC_SETTINGS(OVRA_MANUAL)
	OVRA_CPROC_SETTINGS(OVRA_STATUS)
	ROW(CPROC, 0x17, "isp_cproc_stat_chroma_ot", INT, 1, 2, 1, GET, EVENT),
	RECORD(CPROC, 0x20, "isp_cproc_all_config", RW, CamDeviceCprocConfig_t),
	RECORD(CPROC, 0x21, "isp_cproc_all_status", GET, CamDeviceCprocStatus_t),
	RECORD(CPROC, 0x22, "isp_cproc_all_range", RW, CamDeviceCprocYuvRangeS_t),
	RECORD(CPROC, 0x23, "isp_cproc_all_range_status", GET, CamDeviceCprocYuvRangeS_t),

	/* WDR */
	ROW(WDR, 0x00, "isp_wdr_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(WDR, 0x01, "isp_wdr_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(WDR, 0x02, "isp_wdr_halo_color_fading_en", BOOL, 0, 1, 0, RW, EVENT),
	ROW(WDR, 0x03, "isp_wdr_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(WDR, 0x04, "isp_wdr_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(WDR, 0x05, "isp_wdr_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(WDR, 0x06, "isp_wdr_auto_high_strength", U8, 0, 128, 0, RW, EVENT, 20),
	ROW(WDR, 0x07, "isp_wdr_auto_low_strength", U16, 0, 256, 0, RW, EVENT, 20),
	ROW(WDR, 0x08, "isp_wdr_auto_entropy_base", U16, 0, 1023, 0, RW, EVENT, 20),
	ROW(WDR, 0x09, "isp_wdr_auto_luma_threshold", U16, 1, 1023, 1, RW, EVENT, 20),
	ROW(WDR, 0x0a, "isp_wdr_auto_entropy_slope", U16, 0, 1023, 0, RW, EVENT, 20),
	ROW(WDR, 0x0b, "isp_wdr_auto_flat_level", U8, 0, 15, 0, RW, EVENT, 20),
	ROW(WDR, 0x0c, "isp_wdr_auto_global_flat_lv", U8, 0, 15, 0, RW, EVENT, 20),
	ROW(WDR, 0x0d, "isp_wdr_auto_sat_range", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(WDR, 0x0e, "isp_wdr_auto_sat_thr_gain_down", U16, 0, 256, 0, RW, EVENT, 20),
	ROW(WDR, 0x0f, "isp_wdr_auto_sat_thr_gain_up", U16, 0, 256, 0, RW, EVENT, 20),
	ROW(WDR, 0x10, "isp_wdr_auto_degamma", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(WDR, 0x11, "isp_wdr_auto_hlc_base_log", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(WDR, 0x12, "isp_wdr_auto_light_sat_low_thr", U8, 0, 255, 0, RW, EVENT, 20),
	ROW(WDR, 0x13, "isp_wdr_auto_light_sat_high_thr", U8, 0, 255, 0, RW, EVENT, 20),
	ROW(WDR, 0x14, "isp_wdr_auto_light_r_thr_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 4),
	ROW(WDR, 0x15, "isp_wdr_auto_light_g_thr_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 4),
	ROW(WDR, 0x16, "isp_wdr_auto_light_b_thr_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 4),
	ROW(WDR, 0x17, "isp_wdr_auto_light_y_thr_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 4),
	ROW(WDR, 0x18, "isp_wdr_auto_light_c_thr_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 4),
	ROW(WDR, 0x19, "isp_wdr_auto_light_m_thr_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 4),
	ROW(WDR, 0x1a, "isp_wdr_auto_edr_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(WDR, 0x1b, "isp_wdr_auto_edr", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(WDR, 0x1c, "isp_wdr_auto_contrast", U16, 0, 65535, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x1d, "isp_wdr_auto_fixed_weight", U16, 0, 1023, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x1e, "isp_wdr_auto_log_weight", U8, 0, 10, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x1f, "isp_wdr_auto_anchor_x_log", U32, 0, U32_MAX, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x20, "isp_wdr_auto_anchor_slope", U16, 0, 4096, 0, RW, EVENT, 20, 20),
	/* 400 float32 values, carried as their bits like the other float tables */
	ROW(WDR, 0x21, "isp_wdr_auto_max_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x22, "isp_wdr_auto_hlc_slope", U8, 0, 255, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x23, "isp_wdr_auto_light_enable_tbl", U32, 0, 1, 0, RW, EVENT, 20, 20),
	ROW(WDR, 0x24, "isp_wdr_auto_color_weight", U8, 0, 128, 0, RW, EVENT, 20, 20, 3),
	OVRA_WDR_SETTINGS(OVRA_MANUAL)
	OVRA_WDR_SETTINGS(OVRA_STATUS)
	RECORD(WDR, 0xb0, "isp_wdr_all_config", RW, CamDeviceWdrConfig_t),
	RECORD(WDR, 0xb1, "isp_wdr_all_status", GET, CamDeviceWdrStatus_t),
	RECORD(WDR, 0xb2, "isp_wdr_all_gamma_up_config", RW, CamDeviceWdrGammaUpConfig_t),
	RECORD(WDR, 0xb3, "isp_wdr_all_gamma_up_status", GET, CamDeviceWdrGammaUpConfig_t),

	/* BLS */
	ROW(BLS, 0x00, "isp_bls_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(BLS, 0x01, "isp_bls_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(BLS, 0x02, "isp_bls_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(BLS, 0x03, "isp_bls_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(BLS, 0x04, "isp_bls_auto_table", U32, 0, 4095, 0, RW, EVENT, 20, 4),
	OVRA_BLS_SETTINGS(OVRA_MANUAL)
	OVRA_BLS_SETTINGS(OVRA_STATUS)
	RECORD(BLS, 0x20, "isp_bls_all_config", RW, CamDeviceBlsConfig_t),
	RECORD(BLS, 0x21, "isp_bls_all_status", GET, CamDeviceBlsStatus_t),
	ROW(BLS, 0x22, "isp_bls_all_bit_width", U8, 8, 24, 8, RW, BLS_BIT_WIDTH, 1),

	/* CCM */
	ROW(CCM, 0x00, "isp_ccm_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(CCM, 0x01, "isp_ccm_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(CCM, 0x02, "isp_ccm_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(CCM, 0x03, "isp_ccm_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(CCM, 0x04, "isp_ccm_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(CCM, 0x05, "isp_ccm_auto_damping", INT, 0, 100, 0, RW, EVENT),
	ROW(CCM, 0x06, "isp_ccm_auto_strength", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	OVRA_CCM_SETTINGS(OVRA_MANUAL)
	OVRA_CCM_SETTINGS(OVRA_STATUS)
	RECORD(CCM, 0x10, "isp_ccm_all_config", RW, CamDeviceCcmConfig_t),
	RECORD(CCM, 0x11, "isp_ccm_all_status", GET, CamDeviceCcmStatus_t),

	/* DPCC */
	ROW(DPCC, 0x00, "isp_dpcc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DPCC, 0x01, "isp_dpcc_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(DPCC, 0x02, "isp_dpcc_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(DPCC, 0x03, "isp_dpcc_auto_mode_select", U8, 0, 5, 0, RW, EVENT, 1),
	OVRA_DPCC_SETTINGS(OVRA_MANUAL)
	OVRA_DPCC_SETTINGS(OVRA_STATUS)
	RECORD(DPCC, 0x30, "isp_dpcc_all_config", RW, CamDeviceDpccConfig_t),
	RECORD(DPCC, 0x31, "isp_dpcc_all_status", GET, CamDeviceDpccStatus_t),

	/* GE */
	ROW(GE, 0x00, "isp_ge_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(GE, 0x01, "isp_ge_reset", BOOL, 0, 1, 0, SET, EVENT),
	OVRA_GE_SETTINGS(OVRA_MANUAL)
	ROW(GE, 0x04, "isp_ge_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(GE, 0x05, "isp_ge_auto_level", U8, 0, 20, 0, RW, EVENT, 1),
	ROW(GE, 0x06, "isp_ge_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GE, 0x07, "isp_ge_auto_threshold", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	OVRA_GE_SETTINGS(OVRA_STATUS)
	RECORD(GE, 0x0a, "isp_ge_all_config", RW, CamDeviceGeConfig_t),
	ROW(GE, 0x0b, "isp_ge_stat_threshold", U8, 0, 255, 0, GET, EVENT, 12),

	/* LSC */
	ROW(LSC, 0x00, "isp_lsc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(LSC, 0x01, "isp_lsc_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(LSC, 0x02, "isp_lsc_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(LSC, 0x03, "isp_lsc_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(LSC, 0x04, "isp_lsc_auto_damping", INT, 0, 100, 0, RW, EVENT),
	ROW(LSC, 0x05, "isp_lsc_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(LSC, 0x06, "isp_lsc_auto_strength", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(LSC, 0x07, "isp_lsc_auto_inter_mode", INT, 0, 2, 0, RW, EVENT),
	ROW(LSC, 0x08, "isp_lsc_manu_x_size_tbl", U16, 10, 65535, 10, RW, EVENT, 32),
	ROW(LSC, 0x09, "isp_lsc_manu_y_size_tbl", U16, 8, 65535, 8, RW, EVENT, 16),
	OVRA_LSC_SETTINGS(OVRA_MANUAL)
	ROW(LSC, 0x0b, "isp_lsc_stat_x_size_tbl", U16, 1, 65535, 1, GET, EVENT, 32),
	ROW(LSC, 0x0c, "isp_lsc_stat_y_size_tbl", U16, 1, 65535, 1, GET, EVENT, 16),
	OVRA_LSC_SETTINGS(OVRA_STATUS)
	RECORD(LSC, 0x20, "isp_lsc_all_config", RW, CamDeviceLscConfig_t),
	RECORD(LSC, 0x21, "isp_lsc_all_status", GET, CamDeviceLscStatus_t),

	/* WB */
	ROW(WB, 0x00, "isp_wb_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(WB, 0x01, "isp_wb_reset", BOOL, 0, 1, 0, SET, EVENT),
	OVRA_WB_SETTINGS(OVRA_MANUAL)
	OVRA_WB_SETTINGS(OVRA_STATUS)
	RECORD(WB, 0x10, "isp_wb_all_config", RW, CamDeviceWbConfig_t),
	RECORD(WB, 0x11, "isp_wb_all_status", GET, CamDeviceWbStatus_t),

	/* DMSC */
	ROW(DMSC, 0x00, "isp_dmsc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x01, "isp_dmsc_cac_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x02, "isp_dmsc_demoire_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x03, "isp_dmsc_dpl_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x04, "isp_dmsc_sharpen_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x05, "isp_dmsc_sharpen_line_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x06, "isp_dmsc_skin_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x07, "isp_dmsc_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(DMSC, 0x08, "isp_dmsc_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(DMSC, 0x09, "isp_dmsc_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(DMSC, 0x0a, "isp_dmsc_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(DMSC, 0x0b, "isp_dmsc_auto_sharpen_enable", U32, 0, 1, 0, RW, EVENT, 20),
	ROW(DMSC, 0x0c, "isp_dmsc_auto_dpl_enable", U32, 0, 1, 0, RW, EVENT, 20),
	ROW(DMSC, 0x0d, "isp_dmsc_auto_sharpen_fac_blk", U16, 0, 511, 0, RW, EVENT, 20),
	ROW(DMSC, 0x0e, "isp_dmsc_auto_sharpen_fac_wht", U16, 0, 511, 0, RW, EVENT, 20),
	ROW(DMSC, 0x0f, "isp_dmsc_auto_sharpen_clip_blk", U16, 0, 2047, 0, RW, EVENT, 20),
	ROW(DMSC, 0x10, "isp_dmsc_auto_sharpen_clip_wht", U16, 0, 2047, 0, RW, EVENT, 20),
	ROW(DMSC, 0x11, "isp_dmsc_auto_sharpen_t1", U16, 0, 2047, 0, RW, EVENT, 20),
	ROW(DMSC, 0x12, "isp_dmsc_auto_sharpen_t2_shift", U8, 0, 11, 0, RW, EVENT, 20),
	ROW(DMSC, 0x13, "isp_dmsc_auto_sharpen_t3", U16, 0, 2047, 0, RW, EVENT, 20),
	ROW(DMSC, 0x14, "isp_dmsc_auto_sharpen_t4_shift", U8, 0, 11, 0, RW, EVENT, 20),
	ROW(DMSC, 0x15, "isp_dmsc_auto_denoise_str", U8, 0, 32, 0, RW, EVENT, 20),
	ROW(DMSC, 0x16, "isp_dmsc_auto_sharpen_size", U8, 0, 16, 0, RW, EVENT, 20),
	ROW(DMSC, 0x17, "isp_dmsc_auto_sharpen_r1", U16, 0, 256, 0, RW, EVENT, 20),
	ROW(DMSC, 0x18, "isp_dmsc_auto_sharpen_r2", U16, 0, 256, 0, RW, EVENT, 20),
	ROW(DMSC, 0x19, "isp_dmsc_auto_sharpen_r3", U16, 0, 256, 0, RW, EVENT, 20),
	ROW(DMSC, 0x1a, "isp_dmsc_auto_dpl_sat_shrink", U8, 0, 8, 0, RW, EVENT, 20),
	ROW(DMSC, 0x1b, "isp_dmsc_auto_dpl_cbcr_mode", U8, 0, 3, 0, RW, EVENT, 20),
	ROW(DMSC, 0x1c, "isp_dmsc_auto_dpl_threshold", U8, 8, 255, 8, RW, EVENT, 20),
	OVRA_DMSC_SETTINGS(OVRA_MANUAL)
	OVRA_DMSC_SETTINGS(OVRA_STATUS)
	RECORD(DMSC, 0x80, "isp_dmsc_all_config", RW, CamDeviceDmscConfig_t),
	RECORD(DMSC, 0x81, "isp_dmsc_all_status", GET, CamDeviceDmscStatus_t),
	RECORD(DMSC, 0x82, "isp_dmsc_all_sub_enable", GET, CamDeviceDmscSubEnableConfig_t),

	/* EXP */
	ROW(EXP, 0x00, "isp_exp_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(EXP, 0x01, "isp_exp_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(EXP, 0x07, "isp_exp_input_select", INT, 0, 3, 0, RW, EVENT),
	ROW(EXP, 0x08, "isp_exp_measure_window", U16, 0, 65535, 0, RW, EVENT, 4),
	ROW(EXP, 0x09, "isp_exp_statistic", U32, 0, U32_MAX, 0, GET, EVENT, 32, 32, 4),
	ROW(EXP, 0x0a, "isp_exp_statistic_type", INT, 0, 2, 0, GET, EVENT),
	ROW(EXP, 0x0b, "isp_exp_window_custom_en", BOOL, 0, 1, 0, RW, EVENT),
	RECORD(EXP, 0x10, "isp_exp_all_config", RW, CamDeviceExpV2Config_t),
	RECORD(EXP, 0x11, "isp_exp_all_statistics", GET, CamDeviceExpV2Statistics_t),
	ROW(EXP, 0x12, "isp_exp_all_measure_win", U8, 0, 65535, 0, RW, EVENT, 8),

	/* GTM */
	ROW(GTM, 0x00, "isp_gtm_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(GTM, 0x01, "isp_gtm_bw_cor_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(GTM, 0x02, "isp_gtm_reset", BOOL, 0, 1, 0, SET, EVENT),
	ROW(GTM, 0x03, "isp_gtm_mode", INT, 0, 1, 0, RW, EVENT),
	ROW(GTM, 0x04, "isp_gtm_auto_level", U8, 1, 20, 1, RW, EVENT, 1),
	ROW(GTM, 0x05, "isp_gtm_auto_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GTM, 0x06, "isp_gtm_auto_bw_cor_min_log", U8, 0, 24, 0, RW, EVENT, 20),
	ROW(GTM, 0x07, "isp_gtm_auto_bw_cor_max_log", U8, 0, 24, 0, RW, EVENT, 20),
	ROW(GTM, 0x08, "isp_gtm_auto_hist_con_lmt_lvl", U8, 0, 16, 0, RW, EVENT, 20),
	ROW(GTM, 0x09, "isp_gtm_auto_hist_hlc_fac", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GTM, 0x0a, "isp_gtm_auto_hist_luma_pres_wt", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GTM, 0x0b, "isp_gtm_auto_hist_max_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GTM, 0x0c, "isp_gtm_auto_hist_min_gain", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	ROW(GTM, 0x0d, "isp_gtm_auto_hist_str", U32, 0, U32_MAX, 0, RW, EVENT, 20, 20),
	ROW(GTM, 0x0e, "isp_gtm_auto_color_weight", U8, 0, 128, 0, RW, EVENT, 20, 3),
	ROW(GTM, 0x0f, "isp_gtm_auto_hist_luma_weight", U16, 0, 1024, 0, RW, EVENT, 20, 4),
	ROW(GTM, 0x10, "isp_gtm_auto_user_curve", U32, 0, 1048575, 0, RW, EVENT, 20, 129),
	ROW(GTM, 0x11, "isp_gtm_auto_curve_mode", INT, 0, 2, 0, RW, EVENT),
	ROW(GTM, 0x12, "isp_gtm_auto_user_curve_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(GTM, 0x13, "isp_gtm_auto_curve_hist_cll", U8, 0, 16, 0, RW, EVENT, 1),
	ROW(GTM, 0x14, "isp_gtm_auto_curve_hist_ltl", U8, 0, 24, 0, RW, EVENT, 4),
	ROW(GTM, 0x15, "isp_gtm_auto_curve_hist_luma_wt", U16, 0, 1024, 0, RW, EVENT, 4),
	ROW(GTM, 0x16, "isp_gtm_auto_curve_hist_hlc_fac", INT, 0, 1000, 0, RW, EVENT),
	ROW(GTM, 0x17, "isp_gtm_auto_curve_hist_lpw", INT, 0, 100, 0, RW, EVENT),
	ROW(GTM, 0x18, "isp_gtm_auto_curve_hist_comp_wt", INT, 0, 100, 0, RW, EVENT),
	ROW(GTM, 0x19, "isp_gtm_auto_curve_hist_max_g", INT, 0, 104857500, 0, RW, EVENT),
	ROW(GTM, 0x1a, "isp_gtm_auto_curve_hist_min_g", INT, 0, 104857500, 0, RW, EVENT),
	ROW(GTM, 0x1b, "isp_gtm_auto_curve_hist_str", INT, 0, 100, 0, RW, EVENT),
	ROW(GTM, 0x1c, "isp_gtm_auto_curve_hist_damp_c", INT, 0, 100, 0, RW, EVENT),
	ROW(GTM, 0x1d, "isp_gtm_auto_edr_level", U8, 0, 20, 0, RW, EVENT, 1),
	ROW(GTM, 0x1e, "isp_gtm_auto_edr", U32, 0, U32_MAX, 0, RW, EVENT, 20),
	OVRA_GTM_SETTINGS(OVRA_MANUAL)
	ROW(GTM, 0x2f, "isp_gtm_hist_statistic_min", U32, 0, U32_MAX, 0, NONE, EVENT, 1),
	ROW(GTM, 0x30, "isp_gtm_hist_statistic_max", U32, 0, U32_MAX, 0, NONE, EVENT, 1),
	ROW(GTM, 0x31, "isp_gtm_hist_statistic_data", U32, 0, U32_MAX, 0, NONE, EVENT, 128),
	OVRA_GTM_SETTINGS(OVRA_STATUS)
	ROW(GTM, 0x42, "isp_gtm_bw_correction_enable", BOOL, 0, 1, 0, GET, EVENT),
	RECORD(GTM, 0x50, "isp_gtm_all_config", RW, CamDeviceGtmConfig_t),
	RECORD(GTM, 0x51, "isp_gtm_all_status", GET, CamDeviceGtmStatus_t),

	/* RGBIR */
	ROW(RGBIR, 0x00, "isp_rgbir_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(RGBIR, 0x01, "isp_rgbir_rccc_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(RGBIR, 0x02, "isp_rgbir_ir_raw_out_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(RGBIR, 0x03, "isp_rgbir_reset", BOOL, 0, 1, 0, SET, EVENT),
	OVRA_RGBIR_SETTINGS(OVRA_MANUAL)
	ROW(RGBIR, 0x09, "isp_rgbir_out_pattern", INT, 0, 3, 0, RW, EVENT),
	ROW(RGBIR, 0x0a, "isp_rgbir_ir_path_select", INT, 0, 1, 0, RW, EVENT),
	OVRA_RGBIR_SETTINGS(OVRA_STATUS)
	RECORD(RGBIR, 0x20, "isp_rgbir_all_config", RW, CamDeviceRgbirConfig_t),
	RECORD(RGBIR, 0x21, "isp_rgbir_all_status", GET, CamDeviceRgbirStatus_t),

	/* DG */
	ROW(DG, 0x00, "isp_dg_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(DG, 0x01, "isp_dg_reset", BOOL, 0, 1, 0, SET, EVENT),
	OVRA_DG_SETTINGS(OVRA_MANUAL)
	OVRA_DG_SETTINGS(OVRA_STATUS)
	RECORD(DG, 0x10, "isp_dg_all_config", RW, CamDeviceDgConfig_t),
	RECORD(DG, 0x11, "isp_dg_all_status", GET, CamDeviceDgStatus_t),

	/* CPD */
	ROW(CPD, 0x00, "isp_cpd_enable", BOOL, 0, 1, 0, RW, EVENT),
	ROW(CPD, 0x01, "isp_cpd_reset", BOOL, 0, 1, 0, SET, EVENT),
	OVRA_CPD_SETTINGS(OVRA_MANUAL)
	OVRA_CPD_SETTINGS(OVRA_STATUS)
	RECORD(CPD, 0x10, "isp_cpd_all_config", RW, CamDeviceCpdConfig_t),
	RECORD(CPD, 0x11, "isp_cpd_all_status", GET, CamDeviceCpdStatus_t),

	/* BASE */
	ROW(BASE, 0x00, "isp_base_reg_addr", U32, 0, U32_MAX, 0, RW, RAW_REG, 1),
	ROW(BASE, 0x01, "isp_base_reg_val", U32, 0, U32_MAX, 0, RW, RAW_REG, 1),

	/* SENSOR */
	ROW(SENSOR, 0x00, "isp_sensor_name", STRING, 0, 19, 0, RW, SENSOR_NAME),
	ROW(SENSOR, 0x01, "isp_sensor_mode", INT, 0, 15, 0, RW, SENSOR_MODE),
	ROW(SENSOR, 0x02, "isp_sensor_xml", STRING, 0, 63, 0, NONE, EVENT),
	ROW(SENSOR, 0x03, "isp_sensor_manu_json", STRING, 0, 127, 0, NONE, EVENT),
	ROW(SENSOR, 0x04, "isp_sensor_auto_json", STRING, 0, 127, 0, NONE, EVENT),
	ROW(SENSOR, 0x05, "isp_sensor_one_json", STRING, 0, 127, 0, NONE, EVENT),
	ROW(SENSOR, 0x06, "isp_sensor_number", INT, 0, 10, 0, GET, SENSOR_NUMBER),
	ROW(SENSOR, 0x07, "isp_sensor_list", U8, 0, 255, 0, GET, SENSOR_LIST, 22320),
	ROW(SENSOR, 0x08, "isp_sensor_reg_addr", U16, 0, 65535, 0, RW, RAW_REG, 1),
	ROW(SENSOR, 0x09, "isp_sensor_reg_val", U16, 0, 65535, 0, RW, RAW_REG, 1),
};

// The header declares the table without a length, so ARRAY_SIZE works only here, where the
// initialiser is in view. Code in other files that walks the table needs this value as its bound;
// the table has no closing empty row to stop at.
const unsigned int ovra_ctrl_table_len = ARRAY_SIZE(ovra_ctrl_table);
// Stops the build when the rows and the header's constant disagree. The 200 listed settings count
// twice, 400 rows, and 382 rows are written out by hand, which makes 782. A new handwritten row
// thus raises OVRA_CTRL_COUNT by 1 and a new list entry by 2. Only the number is compared: two
// rows with the same offset in one module, or a row replaced by another, pass unnoticed.
static_assert(ARRAY_SIZE(ovra_ctrl_table) == OVRA_CTRL_COUNT);
