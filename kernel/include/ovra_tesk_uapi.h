/* SPDX-License-Identifier: GPL-2.0 WITH Linux-syscall-note */
/*
 * User interface of the ISP sub-device driver ovra_tesk: private events and the package in the
 * shared event buffer, private ioctls and the custom control id blocks. Shared by the driver
 * and the user-space listener; the package layout is a shared-memory format.
 */
#ifndef OVRA_TESK_UAPI_H
#define OVRA_TESK_UAPI_H

#include <linux/ioctl.h>
#include <linux/types.h>
#include <linux/videodev2.h>

/* Private events: one type, the id says what the package asks for. */
#define OVRA_EVENT_TYPE (V4L2_EVENT_PRIVATE_START + 2000)

enum ovra_vevent_id {
	OVRA_EVENT_SET_FMT = 0,
	OVRA_EVENT_REQBUFS = 1,
	OVRA_EVENT_QBUF = 2,
	OVRA_EVENT_BUF_DONE = 3,
	OVRA_EVENT_STREAMON = 4,
	OVRA_EVENT_STREAMOFF = 5,
	OVRA_EVENT_S_CTRL = 6,
	OVRA_EVENT_G_CTRL = 7,
	OVRA_EVENT_LOAD_CALIB = 8,
	OVRA_EVENT_LOAD_JSON = 9,
	OVRA_EVENT_S_INTERVAL = 10,
	OVRA_EVENT_LOAD_FUSA = 11,
	OVRA_EVENT_STOP_FUSA = 12,
	OVRA_EVENT_MAX = 13,
};

/* The event buffer: one package at a time, from byte 0. */
#define OVRA_EVENT_SHM_SIZE 0x8000u

struct ovra_event_pkg_head {
	__u32 pad;		/* pad the request is for */
	__u8 dev;		/* ISP id */
	__u8 rsvd[3];
	__u32 eid;		/* enum ovra_vevent_id */
	__s32 shm_fd;		/* safety events only */
	__u32 shm_size;		/* size of the whole buffer */
	__u32 data_size;	/* payload bytes from OVRA_PKG_DATA on */
};

#define OVRA_PKG_HEAD_SIZE 24u
#define OVRA_PKG_ACK       24u	/* __u8, written 0 by the driver, never read by it */
#define OVRA_PKG_RESULT    28u	/* __s32, user space: 0 success, anything else failure */
#define OVRA_PKG_SEQ       32u	/* __u32, sequence number to acknowledge */
#define OVRA_PKG_DATA      36u

/* Control requests (S_CTRL, G_CTRL). */
#define OVRA_PKG_CTRL_PORT     36u	/* __u32, always 0 */
#define OVRA_PKG_CTRL_CAMDEV   40u	/* the port's 16-byte camera-device handle record */
#define OVRA_PKG_CTRL_CID      56u	/* __u32 control id */
#define OVRA_PKG_CTRL_SIZE     60u	/* __u32 value bytes */
#define OVRA_PKG_CTRL_VALUE    64u	/* the value */
#define OVRA_PKG_CTRL_MAX      (OVRA_EVENT_SHM_SIZE - OVRA_PKG_CTRL_VALUE)

/* Calibration load (LOAD_CALIB). */
#define OVRA_PKG_CALIB_PORT    36u	/* __u32 */
#define OVRA_PKG_CALIB_ADDR    40u	/* __u64 physical address of the calibration memory */
#define OVRA_PKG_CALIB_LEN     48u	/* __u64 its size */
#define OVRA_PKG_CALIB_CAMDEV  56u	/* the port's camera-device handle record */
#define OVRA_PKG_CALIB_SENSOR  72u	/* the port's 1176-byte sensor record */
#define OVRA_PKG_CALIB_END     (OVRA_PKG_CALIB_SENSOR + 1176u)

/* Tuning load (LOAD_JSON): __u32 port at 36. Safety load (LOAD_FUSA): 256-byte path at 36. */
#define OVRA_PKG_JSON_PORT     36u
#define OVRA_PKG_FUSA_PATH     36u
#define OVRA_PKG_FUSA_END      (OVRA_PKG_FUSA_PATH + 256u)

/* OVRA_GET_RPU_ID */
struct isp_rpu {
	__u32 rpu;		/* mailbox index of the serving real-time core */
	__u32 isp;		/* ISP id */
	__u32 io_mode;		/* non-zero when the ISP is fed from memory */
};

/* Per-pad control requests: the pad names the port the request is for. */
struct ovra_pad_ext_ctrls {
	__u32 pad;
	__u32 rsvd;
	__u64 ptr;		/* user pointer to the standard V4L2 record */
};

struct ovra_pad_stream {
	__u32 pad;
	__u32 enable;
};

/* OVRA_GET_CALIB_FD: the calibration area of the ISP's core, as the driver exports it for the
 * calibration load (the listener maps it instead of physical memory). */
struct ovra_calib_region {
	__u64 addr;		/* physical address, as the calibration event names it */
	__u64 size;		/* its length */
	__s32 fd;		/* descriptor of exactly that region, mapped from offset 0 */
	__u32 rsvd;
};

#define OVRA_EVENT_ACK            _IOW('I', 0xc5, __u32)
#define OVRA_GET_CALIB_FD         _IOR('I', 0xc6, struct ovra_calib_region)
#define OVRA_GET_EVENT_SHM_FD     _IOR('I', 0xc4, __u32)
#define OVRA_GET_RPU_ID           _IOWR('I', 0xc3, struct isp_rpu)
#define OVRA_PAD_S_STREAM         _IOWR('V', 0xc3, struct ovra_pad_stream)
#define OVRA_PAD_QUERY_EXT_CTRL   _IOWR('V', 0xc5, struct ovra_pad_ext_ctrls)
#define OVRA_PAD_G_EXT_CTRLS      _IOWR('V', 0xc8, struct ovra_pad_ext_ctrls)
#define OVRA_PAD_S_EXT_CTRLS      _IOWR('V', 0xc9, struct ovra_pad_ext_ctrls)
#define OVRA_PAD_TRY_EXT_CTRLS    _IOWR('V', 0xca, struct ovra_pad_ext_ctrls)
#define OVRA_PAD_QUERYMENU        _IOWR('V', 0xcb, struct ovra_pad_ext_ctrls)

/* Custom controls: 0x100 ids per module block. */
#define ISP_CID_BLOCK(n)       (V4L2_CID_USER_BASE + 0x2000 + 0x100 * (n))
#define ISP_CID_AE_BASE        ISP_CID_BLOCK(0x00)
#define ISP_CID_AWB_BASE       ISP_CID_BLOCK(0x01)
#define ISP_CID_GC_BASE        ISP_CID_BLOCK(0x02)
#define ISP_CID_2DNR_BASE      ISP_CID_BLOCK(0x03)
#define ISP_CID_BLS_BASE       ISP_CID_BLOCK(0x05)
#define ISP_CID_CCM_BASE       ISP_CID_BLOCK(0x06)
#define ISP_CID_CPD_BASE       ISP_CID_BLOCK(0x08)
#define ISP_CID_CPROC_BASE     ISP_CID_BLOCK(0x09)
#define ISP_CID_DG_BASE        ISP_CID_BLOCK(0x0a)
#define ISP_CID_DMSC_BASE      ISP_CID_BLOCK(0x0b)
#define ISP_CID_DPCC_BASE      ISP_CID_BLOCK(0x0c)
#define ISP_CID_EE_BASE        ISP_CID_BLOCK(0x0e)
#define ISP_CID_GE_BASE        ISP_CID_BLOCK(0x0f)
#define ISP_CID_GTM_BASE       ISP_CID_BLOCK(0x10)
#define ISP_CID_LSC_BASE       ISP_CID_BLOCK(0x12)
#define ISP_CID_RGBIR_BASE     ISP_CID_BLOCK(0x16)
#define ISP_CID_WB_BASE        ISP_CID_BLOCK(0x17)
#define ISP_CID_WDR_BASE       ISP_CID_BLOCK(0x18)
#define ISP_CID_EXP_BASE       ISP_CID_BLOCK(0x1b)
#define ISP_CID_SENSOR_BASE    ISP_CID_BLOCK(0x1e)
#define ISP_CID_HIST64_BASE    ISP_CID_BLOCK(0x1f)
#define ISP_CID_HIST256_BASE   ISP_CID_BLOCK(0x20)
#define ISP_CID_BASE_BASE      ISP_CID_BLOCK(0x21)

#endif
