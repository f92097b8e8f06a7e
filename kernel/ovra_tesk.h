/* SPDX-License-Identifier: GPL-2.0 */
/* The ISP sub-device driver: device context and the calls its parts make of each other. */
#ifndef OVRA_TESK_H
#define OVRA_TESK_H

#include <linux/completion.h>
#include <linux/kref.h>
#include <linux/mutex.h>
#include <linux/platform_device.h>
#include <linux/spinlock.h>
#include <linux/types.h>
#include <media/media-entity.h>
#include <media/v4l2-async.h>
#include <media/v4l2-ctrls.h>
#include <media/v4l2-subdev.h>

#include "cam_device_api.h"
#include "isp_pad_formats.h"
#include "ovra_postbox.h"
#include "ovra_tesk_uapi.h"

#define OVRA_DRIVER_NAME     "ovra-isp-subdev-tesk"
#define OVRA_MAX_ISP_ID      5
#define OVRA_MAX_PORTS       4
#define OVRA_PADS_PER_PORT   5	/* sink, main path, self paths 1 and 2, raw path */
#define OVRA_MAX_PADS        (OVRA_MAX_PORTS * OVRA_PADS_PER_PORT)
#define OVRA_NUM_PATHS       4
#define OVRA_IBA_ROWS        5
/* The device tree may name one stream more than the ports, to reach the mailbox check. */
#define OVRA_MAX_DT_STREAMS  5

/* An input-buffer adapter row; after the instance id it is the payload of the adapter set-up. */
struct ovra_iba_cfg {
	u32 base;
	u32 row;
	u32 max_width;
	u32 max_height;
	u32 data_format;
	u32 enable;
	u8 rsvd[8];
	u32 vcid;
	u32 ppc;
	u32 isp_id;
	u32 frame_rate;
};

struct ovra_oba_cfg {
	u32 ppc;
	u32 bpp;
	const char *data_format;
};

/* The sensor record of a port as it travels in the calibration-load package. */
struct ovra_sensor_info {
	u8 Mode;
	char Name[64];
	char Calib[256];
	char ManuJson[256];
	char AutoJson[256];
	char OneJson[256];
	CamDeviceSensorModeInfo_t ModeInfo;
	u32 FrameRate;
	u32 reserved;
	u32 sensor_id;
	u32 i2c_id;
};

/* Pad roles within a port. */
enum media_isp_port_pad_e {
	MEDIA_ISP_PORT_PAD_SINK = 0,
	MEDIA_ISP_PORT_PAD_SOURCE_MP = 1,
	MEDIA_ISP_PORT_PAD_SOURCE_SP1 = 2,
	MEDIA_ISP_PORT_PAD_SOURCE_SP2 = 3,
	MEDIA_ISP_PORT_PAD_SOURCE_RAW = 4,
	MEDIA_ISP_PORT_PAD_COUNT = 5,
};

struct ovra_pad_cfg {
	u32 configured;
	struct v4l2_mbus_framefmt fmt;
	u32 num_fmts;
	const IspPadFmt_t *fmts;
	struct list_head bufs;
	spinlock_t lock;	/* guards bufs and buf_count */
	u32 streaming;
	struct v4l2_fract interval;
	u32 buf_count;
};

/* The format of an output path as the firmware is told it. */
struct MediaFmt {
	u32 Width;
	u32 Height;
	u32 PixelFormat;
	u32 ColorSpace;
	u32 Quantization;
};

struct ovra_rect {
	u32 left;
	u32 top;
	u32 width;
	u32 height;
};

struct MediaSinkInfo {
	u32 Fourcc;
	struct ovra_rect Rect;
	struct v4l2_fract FrmivalMin;
	struct v4l2_fract FrmivalMax;
};

struct ovra_isp_chn {
	struct MediaFmt fmt;
	struct mutex cam_device_bufs_lock;
};

struct ovra_isp_port {
	CamDeviceContext_t *cam_ctx;	/* NULL while no firmware instance exists */
	struct ovra_isp_chn isp_chns[OVRA_NUM_PATHS];
	struct MediaSinkInfo sink;
	struct ovra_sensor_info sensor;	/* Name and Mode written under sensor_lock */
	u32 connect_count;
	char buffer_type[16];
	char fusa_json[256];
};

struct ovra_proc;
struct ovra_sensor_drv;

/* The event buffer shared with the listener; it outlives the device while user space holds it. */
struct ovra_event_shm {
	struct kref ref;
	struct mutex lock;		/* guards dmabuf and dev */
	void *vaddr;
	dma_addr_t dma;
	u32 size;
	struct device *dev;		/* NULL once the device is gone */
	struct device *alloc_dev;	/* the device the memory came from, held until it is freed */
	struct dma_buf *dmabuf;
	s32 fd;				/* copied into the safety events' head, always -1 */
};

/*
 * The device state lives as long as its sub-device: a process may hold the node open after
 * the device went, and closing it reaches the sub-device, its control handler and this state.
 * One reference is the device's, one the registered sub-device's.
 */
struct ovra_isp_dev {
	struct kref ref;
	struct ovra_rpu_dev *rpu_dev;
	u32 isp_id;
	struct device *dev;
	struct mutex mlock;		/* guards open_count */
	u32 open_count;
	bool removed;			/* the platform device went: nothing more is sent */

	struct v4l2_subdev sd;
	u32 num_pads;
	struct media_pad *pads;
	struct v4l2_async_notifier notifier;
	bool notifier_registered;
	struct ovra_pad_cfg *pad_cfg;

	phys_addr_t rmem_base;
	u32 rmem_size;
	void *rmem_vaddr;

	/* The event channel: one request in flight, guarded by event_lock from write to answer. */
	struct ovra_event_shm *event_shm;
	struct mutex event_lock;
	struct completion event_done;
	/* The listener and the request it owes an answer to, guarded by listener_lock. */
	struct mutex listener_lock;
	struct v4l2_fh *listener_fh;
	struct pid *listener_pid;
	u32 event_seq;
	bool event_pending;

	struct v4l2_ctrl_handler ctrl_handler;
	/*
	 * A per-pad request names its pad for its own task only: a standard control request,
	 * from any task, serves pad 0. ctrl_lock makes per-pad requests one at a time.
	 */
	struct mutex ctrl_lock;
	struct task_struct *ctrl_task;
	u32 ctrl_pad;
	struct mutex sensor_lock;	/* every port's sensor Name and Mode */

	struct ovra_proc *proc;

	struct ovra_iba_cfg iba_cfg[OVRA_IBA_ROWS];
	u32 out_type[OVRA_MAX_PORTS][OVRA_NUM_PATHS];	/* 0 memory, 1 stream */

	struct ovra_postbox_chan *tx_chan;
	struct ovra_postbox_chan *rx_chan;
	struct ovra_postbox_client mbox;
	bool mbox_attached;

	const char *io_mode;
	u32 num_streams;
	u32 mem_inputs;
	u32 rpu;
	struct ovra_oba_cfg oba_mp;
	struct ovra_oba_cfg oba_sp;
	bool yuv420[2];			/* main path, self path */
	u32 yuv420_index[2];		/* their tables' entry of the YUV 4:2:0 code */
	bool frame_rate_init;		/* the first sensor query set the port's rate */
	struct ovra_sensor_drv *mapped_drv;	/* from the sensor mapping to its registration */

	struct ovra_isp_port isp_ports[OVRA_MAX_PORTS];
	struct mutex port_lock[OVRA_MAX_PORTS];
	u32 pad_stream_state[OVRA_MAX_PADS];
};

static inline struct ovra_isp_dev *sd_to_isp(struct v4l2_subdev *sd)
{
	return v4l2_get_subdevdata(sd);
}

static inline u32 ovra_pad_port(u32 pad)
{
	return pad / OVRA_PADS_PER_PORT;
}

static inline u32 ovra_pad_role(u32 pad)
{
	return pad % OVRA_PADS_PER_PORT;
}

void ovra_isp_put(struct ovra_isp_dev *isp_dev);

/* Device-tree binding */
int ovra_parse_params(struct ovra_isp_dev *isp_dev, struct platform_device *pdev);
/* Even ISPs use the adapter rows of their streams; odd ones the rows from the top down. */
int ovra_iba_row(const struct ovra_isp_dev *isp_dev, u32 stream);

/* FMC board selection (module parameter fmc_id). */
extern unsigned char ovra_fmc_id;

/* The pad of the control request in progress on this task: its per-pad pad, else 0. */
u32 ovra_ctrl_request_pad(struct ovra_isp_dev *isp_dev);

/* Pads, formats, frame intervals and the stream switch */
extern const struct v4l2_subdev_pad_ops ovra_pad_ops;
extern const struct v4l2_subdev_video_ops ovra_video_ops;
void ovra_pads_init(struct ovra_isp_dev *isp_dev);
int ovra_pad_s_stream(struct ovra_isp_dev *isp_dev, u32 pad, u32 enable);
void ovra_pad_take_down(struct ovra_isp_dev *isp_dev);
int ovra_set_fmt_public(struct ovra_isp_dev *isp_dev, struct v4l2_subdev_format *format);
int ovra_set_frame_interval_public(struct ovra_isp_dev *isp_dev,
				   struct v4l2_subdev_frame_interval *fi);
bool ovra_pad_exists(struct ovra_isp_dev *isp_dev, u32 pad);

/* Pipeline set-up and streaming */
int ovra_setup_isp_pipeline(struct ovra_isp_dev *isp_dev, u32 pad);
/* The camera-device create configuration of a port, as the set-up sends it. */
void ovra_create_config(struct ovra_isp_dev *isp_dev, u32 port, CamDeviceCreateConfig *cfg);
int ovra_stream_on(struct ovra_isp_dev *isp_dev);
void ovra_stream_off(struct ovra_isp_dev *isp_dev);
int media_isp_device_camera_dis_connect(struct ovra_isp_dev *isp_dev, u32 port, u32 path);
int isp_destroy_pipeline(struct ovra_isp_dev *isp_dev, u32 port);
int media_isp_set_frame_rate(struct ovra_isp_dev *isp_dev, u32 pad, u32 rate);
int media_isp_device_set_frame_rate(struct ovra_isp_dev *isp_dev, u32 port, u32 rate);
void media_isp_set_format(struct ovra_isp_dev *isp_dev, u32 pad, const struct MediaFmt *fmt);

/* Event channel */
int ovra_event_init(struct ovra_isp_dev *isp_dev);
void ovra_event_release(struct ovra_isp_dev *isp_dev);
int ovra_subscribe_event(struct v4l2_subdev *sd, struct v4l2_fh *fh,
			 struct v4l2_event_subscription *sub);
int ovra_unsubscribe_event(struct v4l2_subdev *sd, struct v4l2_fh *fh,
			   struct v4l2_event_subscription *sub);
void ovra_event_fh_closed(struct ovra_isp_dev *isp_dev, struct v4l2_fh *fh);
bool ovra_event_subscribed(struct ovra_isp_dev *isp_dev, u32 eid);
int ovra_event_ack(struct ovra_isp_dev *isp_dev, u32 seq);
int ovra_event_shm_fd(struct ovra_isp_dev *isp_dev, u32 *fd_out);
int ovra_calib_export(struct ovra_isp_dev *isp_dev, struct ovra_calib_region *out);
int ovra_s_ctrl_event(struct ovra_isp_dev *isp_dev, u32 pad, struct v4l2_ctrl *ctrl);
int ovra_g_ctrl_event(struct ovra_isp_dev *isp_dev, u32 pad, struct v4l2_ctrl *ctrl);
int ovra_l_calib_event(struct ovra_isp_dev *isp_dev, u32 pad);
int ovra_l_json_event(struct ovra_isp_dev *isp_dev, u32 pad);
int ovra_l_fusa_event(struct ovra_isp_dev *isp_dev, u32 pad);
int ovra_stop_fusa_event(struct ovra_isp_dev *isp_dev, u32 pad);

/* Private ioctls */
long ovra_priv_ioctl(struct v4l2_subdev *sd, unsigned int cmd, void *arg);

/* Custom controls */
int ovra_ctrl_init(struct ovra_isp_dev *isp_dev);
void ovra_ctrl_destroy(struct ovra_isp_dev *isp_dev);

/* Procfs configuration file */
int ovra_procfs_register(struct ovra_isp_dev *isp_dev, struct ovra_proc **handle);
void ovra_procfs_unregister(struct ovra_proc *handle);
void ovra_procfs_exit(void);

#endif
