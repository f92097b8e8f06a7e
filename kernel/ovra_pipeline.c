// SPDX-License-Identifier: GPL-2.0
/*
 * Pipeline set-up and streaming of port 0: the firmware's camera device created with its
 * sensor mapped, registered, queried and opened, the buffer adapters programmed, the
 * user-space loads made and the camera connected, then each output path of the device
 * tree's "ports" switched on. The set-up is one ordered table; a failing step says what of
 * the steps before it is undone.
 */
#include <linux/of.h>
#include <linux/property.h>
#include <linux/slab.h>

#include "ovra_camdev.h"
#include "ovra_tesk.h"
#include "result_codes.h"

#define OVRA_RESULT_UNSUPPORTED	4
#define OVRA_RESULT_NULL	7
#define OVRA_RESULT_STREAMING	15
#define OVRA_RESULT_DEVICE	19

#define OVRA_CONNECT_WORD	0xf8833e1b
#define OVRA_CONNECT_WORD_HDR	0xf8833e1f

/* What a step needs before it runs. */
#define OVRA_STEP_CREATE	BIT(0)	/* only when port 0 has no camera device yet */
#define OVRA_STEP_RPU_SENSOR	BIT(1)	/* only for a sensor the real-time core serves */
#define OVRA_STEP_FUSA		BIT(2)	/* only with a safety JSON */
#define OVRA_STEP_LOADS		BIT(3)	/* skipped once the camera is connected */
#define OVRA_STEP_LOAD_LOCK	BIT(4)	/* under the core's load lock */
#define OVRA_STEP_PROCEED	BIT(5)	/* no listener (-EPIPE): go on without it */

/* What a failing step undoes, in this order. */
#define OVRA_UNDO_DISCONNECT	BIT(1)
#define OVRA_UNDO_SENSOR_DRV	BIT(2)	/* unregister the sensor driver */
#define OVRA_UNDO_DEVICE	BIT(3)	/* destroy the camera device */
#define OVRA_UNDO_HANDLE	BIT(4)	/* forget the handle */

/* How a step's failure text is filled: the result, after the sensor name or the step's name. */
enum ovra_fail_args { OVRA_FAIL_RET, OVRA_FAIL_NAME, OVRA_FAIL_STEP, OVRA_FAIL_EVENT };

struct ovra_setup_step {
	const char *name;
	int (*run)(struct ovra_isp_dev *isp_dev, u32 pad);
	const char *fail;
	u8 fail_args;
	int code;		/* the set-up's result on failure; 0: the step's own */
	u8 flags;
	u8 undo;
	const char *proceed;	/* what goes without a listener */
};

static struct ovra_isp_port *ovra_port0(struct ovra_isp_dev *isp_dev)
{
	return &isp_dev->isp_ports[0];
}

static CamDeviceContext_t *ovra_ctx(struct ovra_isp_dev *isp_dev)
{
	return ovra_port0(isp_dev)->cam_ctx;
}

static bool ovra_io_mode_ends(struct ovra_isp_dev *isp_dev, const char *tail)
{
	size_t n = strlen(isp_dev->io_mode), t = strlen(tail);

	return n >= t && !strcmp(isp_dev->io_mode + n - t, tail);
}

/* The raw format of a sensor mode by its Bayer pattern and bit width. */
static int ovra_raw_fmt(u32 pattern, u32 width, IspPadFmt_t *out)
{
	static const u32 widths[ISP_RAW_WIDTHS - 1] = { 8, 10, 12, 14 };
	u32 col = ISP_RAW_WIDTHS - 1, i;

	if (pattern >= ISP_RAW_PATTERNS)
		return -1;
	for (i = 0; i < ARRAY_SIZE(widths); i++)
		if (widths[i] == width)
			col = i;
	*out = isp_raw_mode_fmts[isp_raw_pattern_order[pattern]][col];
	return 0;
}

static int ovra_fourcc_code(u32 fourcc, u32 *code)
{
	size_t i;

	for (i = 0; i < ISP_FMT_COUNT(isp_fourcc_code); i++) {
		if (isp_fourcc_code[i].fourcc == fourcc) {
			*code = isp_fourcc_code[i].code;
			return 0;
		}
	}
	return OVRA_RESULT_UNSUPPORTED;
}

static const IspOutFmt_t *ovra_out_fmt(u32 fourcc)
{
	size_t i;

	for (i = 0; i < ISP_FMT_COUNT(isp_out_fmts); i++)
		if (isp_out_fmts[i].fourcc == fourcc)
			return &isp_out_fmts[i];
	return &isp_out_fmt_other;
}

/* Camera-device creation steps */

void ovra_create_config(struct ovra_isp_dev *isp_dev, u32 port, CamDeviceCreateConfig *cfg)
{
	const char *io = isp_dev->io_mode;

	memset(cfg, 0, sizeof(*cfg));
	cfg->ispHwId = isp_dev->isp_id;
	cfg->inputType = !strncmp(io, "te", 2) ? 1 : !strncmp(io, "mi", 2) ? 2 : 0;
	cfg->workMode = 1;
	cfg->mcmPortId = port + 1;
	cfg->outputType = ovra_io_mode_ends(isp_dev, "sk") ? 2 : 1;
}

/* The port's configuration as the procfs file set it, for the reader of the log. */
static void media_isp_calib_load_isp_config(struct ovra_isp_dev *isp_dev, u32 port)
{
	const struct ovra_isp_port *p = &isp_dev->isp_ports[port];
	const struct ovra_sensor_info *si = &p->sensor;
	struct device *dev = isp_dev->dev;
	char path[32];

	snprintf(path, sizeof(path), "/proc/kvo/isp_subdev%d", isp_dev->isp_id);
	mutex_lock(&isp_dev->sensor_lock);
	dev_dbg(dev, "%s: parse %s info:", __func__, path);
	dev_dbg(dev, "%s: isp : %d", __func__, isp_dev->isp_id);
	dev_dbg(dev, "%s: port: %u", __func__, port);
	dev_dbg(dev, "%s: name: %s ", __func__, si->Name);
	dev_dbg(dev, "Sensor name : %s\n", si->Name);
	dev_dbg(dev, "%s: mode: %u", __func__, si->Mode);
	dev_dbg(dev, "%s: calib: %s", __func__, si->Calib);
	dev_dbg(dev, "%s: manu_json: %s", __func__, si->ManuJson);
	dev_dbg(dev, "%s: auto_json: %s", __func__, si->AutoJson);
	dev_dbg(dev, "%s: sensor_id: %u", __func__, si->sensor_id);
	dev_dbg(dev, "%s: port: %u", __func__, port);
	dev_dbg(dev, "%s: buf_mode: %s", __func__, p->buffer_type);
	dev_dbg(dev, "%s: port: %u", __func__, port);
	mutex_unlock(&isp_dev->sensor_lock);
}

static int ovra_step_create(struct ovra_isp_dev *isp_dev, u32 pad)
{
	CamDeviceCreateConfig cfg;

	media_isp_calib_load_isp_config(isp_dev, 0);
	ovra_create_config(isp_dev, 0, &cfg);
	return kvo_cam_device_create(isp_dev, &cfg, &ovra_port0(isp_dev)->cam_ctx);
}

static int ovra_step_name(struct ovra_isp_dev *isp_dev, u32 pad)
{
	bool empty;

	mutex_lock(&isp_dev->sensor_lock);
	empty = !ovra_port0(isp_dev)->sensor.Name[0];
	mutex_unlock(&isp_dev->sensor_lock);
	if (!empty)
		return 0;
	dev_err(isp_dev->dev, "%s: get null string of sensor name", "media_isp_calib_get_sensor_name");
	return OVRA_RESULT_UNSUPPORTED;
}

static bool ovra_sensor_virtual(struct ovra_isp_dev *isp_dev)
{
	bool virt;

	mutex_lock(&isp_dev->sensor_lock);
	virt = !strncmp(ovra_port0(isp_dev)->sensor.Name, "virtual", 7);
	mutex_unlock(&isp_dev->sensor_lock);
	return virt;
}

/* Where the sensor is served: the real-time core, or Linux for a virtual one. */
static int ovra_step_place(struct ovra_isp_dev *isp_dev, u32 pad)
{
	dev_info(isp_dev->dev, "isp : %d Port :%d senosr in  %s", isp_dev->isp_id, 0,
		 ovra_sensor_virtual(isp_dev) ? "APU" : "RPU");
	return 0;
}

static int ovra_step_fmc(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return isp_send_fmc_id_select_to_rpu(isp_dev, ovra_ctx(isp_dev), ovra_fmc_id & 1);
}

static int ovra_step_i2c(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return hal_i2c_init(isp_dev, ovra_ctx(isp_dev), ovra_fmc_id & 1, 1);
}

static int ovra_step_map(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	struct ovra_sensor_drv *drv = NULL;
	char name[sizeof(p->sensor.Name)];
	int ret;

	mutex_lock(&isp_dev->sensor_lock);
	memcpy(name, p->sensor.Name, sizeof(name));
	mutex_unlock(&isp_dev->sensor_lock);
	ret = kvo_cam_device_sensor_mapping(isp_dev, p->cam_ctx, name, p->sensor.sensor_id, &drv);
	if (ret)
		return ret;
	kfree(isp_dev->mapped_drv);
	isp_dev->mapped_drv = drv;
	return 0;
}

static int ovra_step_register(struct ovra_isp_dev *isp_dev, u32 pad)
{
	int ret;

	dev_info(isp_dev->dev, "Registering the SensorDrvHandle, this can take some time...\n");
	ret = kvo_cam_device_sensor_drv_handle_register(isp_dev, ovra_ctx(isp_dev),
							 isp_dev->mapped_drv);
	kfree(isp_dev->mapped_drv);
	isp_dev->mapped_drv = NULL;
	return ret;
}

/* A mode's score against the sink: size 1, raw code 2 more, maximum rate 4 more. */
static u32 ovra_mode_score(struct ovra_isp_dev *isp_dev, const CamDeviceSensorModeInfo_t *mode)
{
	const struct ovra_pad_cfg *sink = &isp_dev->pad_cfg[0];
	IspPadFmt_t raw;
	u32 score = 0;

	if (mode->size.width == sink->fmt.width && mode->size.height == sink->fmt.height)
		score = 1;
	if (!ovra_raw_fmt(mode->bayerPattern, mode->bitWidth, &raw) && raw.code == sink->fmt.code) {
		score += 2;
		if (mode->maxFps == sink->interval.denominator)
			score += 4;
	}
	return score;
}

static int media_isp_calib_query_sensor(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	CamDeviceSensorQuery_t *query;
	u32 chosen, number, i, best = 0;
	int ret;

	query = kzalloc(sizeof(*query), GFP_KERNEL);
	if (!query)
		return -ENOMEM;
	ret = kvo_cam_device_sensor_query(isp_dev, p->cam_ctx, query);
	if (ret) {
		dev_err(isp_dev->dev, "%s: port %d CamDevice query sensor info failed %d", __func__,
			0, ret);
		kfree(query);
		return OVRA_RESULT_STREAMING;
	}
	/* The record holds 12 modes whatever number the firmware reports. */
	number = min_t(u32, query->number, ARRAY_SIZE(query->sensorModeInfo));
	mutex_lock(&isp_dev->sensor_lock);
	chosen = p->sensor.Mode;
	mutex_unlock(&isp_dev->sensor_lock);
	if (isp_dev->pad_cfg[0].configured) {
		for (i = 0; i < number; i++) {
			u32 score = ovra_mode_score(isp_dev, &query->sensorModeInfo[i]);

			if (score > best) {
				best = score;
				chosen = i;
			}
		}
	}
	if (chosen >= number) {
		dev_err(isp_dev->dev, "%s: port %d sensor mode %d out of range [0, %d]", __func__, 0,
			chosen, (int)number - 1);
		kfree(query);
		return OVRA_RESULT_UNSUPPORTED;
	}
	dev_info(isp_dev->dev, "open %s sensor with mode %d\n", p->sensor.Name, chosen);
	p->sensor.ModeInfo = query->sensorModeInfo[chosen];
	if (!isp_dev->frame_rate_init) {
		p->sensor.FrameRate = p->sensor.ModeInfo.maxFps;
		isp_dev->frame_rate_init = true;
	}
	kfree(query);
	return 0;
}

static int ovra_step_sink_info(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	const CamDeviceSensorModeInfo_t *mode = &p->sensor.ModeInfo;
	IspPadFmt_t raw;

	if (ovra_raw_fmt(mode->bayerPattern, mode->bitWidth, &raw)) {
		dev_err(isp_dev->dev, "Not support pattern %d bitwidth %d\n", mode->bayerPattern,
			mode->bitWidth);
		return -1;
	}
	p->sink.Rect.left = mode->size.left;
	p->sink.Rect.top = mode->size.top;
	p->sink.Rect.width = mode->size.width;
	p->sink.Rect.height = mode->size.height;
	p->sink.FrmivalMin = (struct v4l2_fract){ 1, 1 };
	p->sink.FrmivalMax = (struct v4l2_fract){ 30, 1 };
	p->sink.Fourcc = raw.fourcc;
	return 0;
}

/* The sink pad's format from the mode's size and raw fourcc. */
static int media_isp_hal_set_fmt(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	struct v4l2_subdev_format *f;
	int ret;

	f = kzalloc(sizeof(*f), GFP_KERNEL);
	if (!f) {
		dev_err(isp_dev->dev, "FAILED TO KMALLOC %s %d\n", __func__, __LINE__);
		return -ENOMEM;
	}
	f->pad = 0;
	f->which = V4L2_SUBDEV_FORMAT_ACTIVE;
	f->format.width = p->sensor.ModeInfo.size.width;
	f->format.height = p->sensor.ModeInfo.size.height;
	f->format.field = V4L2_FIELD_NONE;
	ret = ovra_fourcc_code(p->sink.Fourcc, &f->format.code);
	if (!ret) {
		memcpy(f->format.reserved, &p->sink.Fourcc, sizeof(u32));
		ret = ovra_set_fmt_public(isp_dev, f);
		if (ret)
			dev_err(isp_dev->dev, "%s: ovra_set_fmt_public failed %d", __func__, ret);
	}
	kfree(f);
	return ret;
}

static int ovra_step_sink_interval(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct v4l2_subdev_frame_interval fi = {
		.pad = 0,
		.interval = { 1, ovra_port0(isp_dev)->sensor.FrameRate },
	};

	return ovra_set_frame_interval_public(isp_dev, &fi);
}

static int ovra_step_iba(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return iba_init_send_command(isp_dev, ovra_ctx(isp_dev));
}

static int ovra_step_compat(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_send_linux_compat(isp_dev, ovra_ctx(isp_dev));
}

/* User-space loads and the connect */

static int ovra_step_fusa(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_l_fusa_event(isp_dev, pad);
}

static int ovra_step_calib(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_l_calib_event(isp_dev, pad);
}

static int ovra_step_json(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_l_json_event(isp_dev, pad);
}

static int media_isp_device_sensor_open(struct ovra_isp_dev *isp_dev, u32 port)
{
	static const CamDeviceSensorTestPattern_t off = { 0, 0 };
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	u8 mode;
	int ret;

	mutex_lock(&isp_dev->sensor_lock);
	mode = p->sensor.Mode;
	mutex_unlock(&isp_dev->sensor_lock);
	ret = kvo_cam_device_sensor_open(isp_dev, p->cam_ctx, mode);
	if (ret) {
		dev_err(isp_dev->dev, "CamDevice open sensor %s mode %d driver Failed, ret is %d",
			p->sensor.Name, mode, ret);
		return ret;
	}
	ret = kvo_cam_device_sensor_set_test_pattern(isp_dev, p->cam_ctx, &off);
	if (ret)
		dev_err(isp_dev->dev, "CamDevice set sensor %s test_pattern false Failed, ret is %d",
			p->sensor.Name, ret);
	return ret;
}

static int media_isp_device_camera_connect(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	u32 word = p->sensor.ModeInfo.sensorType == CAMDEV_SENSOR_TYPE_STITCHING_HDR ?
		   OVRA_CONNECT_WORD_HDR : OVRA_CONNECT_WORD;
	int ret;

	ret = media_isp_device_sensor_open(isp_dev, 0);
	if (ret) {
		dev_err(isp_dev->dev, "port %d chn %d open sensor failed, ret is %d", 0, 0, ret);
		return ret;
	}
	ret = kvo_cam_device_connect_camera(isp_dev, p->cam_ctx, word);
	if (ret) {
		int closed;

		dev_err(isp_dev->dev, "CamDevice camera connect failed, ret is %d", ret);
		closed = kvo_cam_device_sensor_close(isp_dev, p->cam_ctx);
		if (closed) {
			dev_err(isp_dev->dev, "CamDevice close sensor failed, ret is %d", closed);
			return OVRA_RESULT_DEVICE;
		}
		return ret;
	}
	p->connect_count++;
	return 0;
}

static int ovra_step_connect(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return media_isp_device_camera_connect(isp_dev, pad);
}

static const struct ovra_setup_step ovra_setup_steps[] = {
	{ "create", ovra_step_create, "CamDevice Creat Isp Device Handle Failed, ret is %d",
	  OVRA_FAIL_RET, OVRA_RESULT_DEVICE, OVRA_STEP_CREATE, OVRA_UNDO_HANDLE },
	{ "sensor name", ovra_step_name, "%s: get sensor name failed %d", OVRA_FAIL_STEP,
	  OVRA_RESULT_UNSUPPORTED, OVRA_STEP_CREATE, OVRA_UNDO_DEVICE },
	{ "sensor place", ovra_step_place, NULL, OVRA_FAIL_RET, 0, OVRA_STEP_CREATE, 0 },
	{ "isp_send_fmc_id_select_to_rpu", ovra_step_fmc, "FMC ID Select Failed, ret is %d\n",
	  OVRA_FAIL_RET, 0, OVRA_STEP_CREATE | OVRA_STEP_RPU_SENSOR, OVRA_UNDO_DEVICE },
	{ "hal_i2c_init", ovra_step_i2c, "I2C init Failed, ret is %d\n", OVRA_FAIL_RET, 0,
	  OVRA_STEP_CREATE | OVRA_STEP_RPU_SENSOR, OVRA_UNDO_DEVICE },
	{ "sensor mapping", ovra_step_map, "CamDevice sensor mapping %s Failed ret is %d",
	  OVRA_FAIL_NAME, OVRA_RESULT_DEVICE, OVRA_STEP_CREATE, OVRA_UNDO_DEVICE },
	{ "sensor register", ovra_step_register,
	  "CamDevice register sensor %s driver Failed, ret is %d", OVRA_FAIL_NAME,
	  OVRA_RESULT_DEVICE, OVRA_STEP_CREATE, OVRA_UNDO_DEVICE },
	{ "media_isp_calib_query_sensor", media_isp_calib_query_sensor,
	  "%s: query sensor failed %d", OVRA_FAIL_STEP, 0, OVRA_STEP_CREATE,
	  OVRA_UNDO_SENSOR_DRV | OVRA_UNDO_DEVICE },
	{ "media_isp_get_sink_info", ovra_step_sink_info, "%s: get port sink info failed %d",
	  OVRA_FAIL_STEP, 0, OVRA_STEP_CREATE, OVRA_UNDO_SENSOR_DRV | OVRA_UNDO_DEVICE },
	{ "media_isp_hal_set_fmt", media_isp_hal_set_fmt, "%s: media_isp_hal_set_fmt failed %d",
	  OVRA_FAIL_STEP, 0, OVRA_STEP_CREATE, OVRA_UNDO_SENSOR_DRV | OVRA_UNDO_DEVICE },
	{ "sink interval", ovra_step_sink_interval, "%s: set sink frame interval failed %d",
	  OVRA_FAIL_STEP, 0, OVRA_STEP_CREATE, OVRA_UNDO_SENSOR_DRV | OVRA_UNDO_DEVICE },
	{ "iba_init_send_command", ovra_step_iba, "%s: IBA init failed %d", OVRA_FAIL_STEP, 0,
	  OVRA_STEP_CREATE, OVRA_UNDO_SENSOR_DRV | OVRA_UNDO_DEVICE },
	{ "linux compat", ovra_step_compat, "%s: Linux compatibility flag failed %d",
	  OVRA_FAIL_STEP, 0, OVRA_STEP_CREATE, OVRA_UNDO_SENSOR_DRV | OVRA_UNDO_DEVICE },
	{ "ovra_l_calib_event", ovra_step_calib, "[EVENT_FAIL] %s %d isp:%d port:%d\n",
	  OVRA_FAIL_EVENT, 0, OVRA_STEP_LOADS | OVRA_STEP_LOAD_LOCK | OVRA_STEP_PROCEED, 0,
	  "loadcalib" },
	{ "media_isp_device_camera_connect", ovra_step_connect, "%s %d FAiled camera connect\n",
	  OVRA_FAIL_EVENT, 0, OVRA_STEP_LOADS, 0 },
	/* The firmware takes safety settings on a connected camera only (12 before). */
	{ "ovra_l_fusa_event", ovra_step_fusa, "[EVENT_FAIL] %s %d isp:%d port:%d ret:%d\n",
	  OVRA_FAIL_EVENT, 0, OVRA_STEP_LOADS | OVRA_STEP_FUSA | OVRA_STEP_PROCEED,
	  OVRA_UNDO_DISCONNECT, "loadFuSa" },
	{ "ovra_l_json_event", ovra_step_json, "[EVENT_FAIL] %s %d isp:%d port:%d\n",
	  OVRA_FAIL_EVENT, 0, OVRA_STEP_LOADS | OVRA_STEP_LOAD_LOCK | OVRA_STEP_PROCEED,
	  OVRA_UNDO_DISCONNECT, "loadJson/3A" },
};

static void ovra_setup_fail(struct ovra_isp_dev *isp_dev, const struct ovra_setup_step *s,
			    int ret)
{
	switch (s->fail_args) {
	case OVRA_FAIL_NAME:
		dev_err(isp_dev->dev, s->fail, ovra_port0(isp_dev)->sensor.Name, ret);
		break;
	case OVRA_FAIL_STEP:
		dev_err(isp_dev->dev, s->fail, s->name, ret);
		break;
	case OVRA_FAIL_EVENT:
		dev_err(isp_dev->dev, s->fail, s->name, __LINE__, isp_dev->isp_id, 0, ret);
		break;
	default:
		dev_err(isp_dev->dev, s->fail, ret);
		break;
	}
}

static void ovra_setup_undo(struct ovra_isp_dev *isp_dev, u32 pad, u8 undo)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);

	if (undo & OVRA_UNDO_DISCONNECT)
		media_isp_device_camera_dis_connect(isp_dev, 0, 0);
	if ((undo & OVRA_UNDO_SENSOR_DRV) && p->cam_ctx)
		kvo_cam_device_sensor_drv_handle_un_register(isp_dev, p->cam_ctx);
	if ((undo & OVRA_UNDO_DEVICE) && p->cam_ctx) {
		dev_err(isp_dev->dev, "Error %s %d\n", __func__, __LINE__);
		if (kvo_cam_device_destroy(isp_dev, p->cam_ctx))
			dev_err(isp_dev->dev, "CamDevice Isp Device handle destroy Failed\n");
	}
	if (undo & (OVRA_UNDO_DEVICE | OVRA_UNDO_HANDLE))
		p->cam_ctx = NULL;
}

static int ovra_setup_run(struct ovra_isp_dev *isp_dev, const struct ovra_setup_step *s,
			  u32 pad)
{
	struct mutex *load_lock = &isp_dev->rpu_dev->load_lock;
	int ret;

	if (s->flags & OVRA_STEP_LOAD_LOCK)
		mutex_lock(load_lock);
	ret = s->run(isp_dev, pad);
	if (s->flags & OVRA_STEP_LOAD_LOCK)
		mutex_unlock(load_lock);
	if (ret == -EPIPE && (s->flags & OVRA_STEP_PROCEED)) {
		dev_info(isp_dev->dev, "Proceed without %s isp:%d port:%d\n", s->proceed,
			 isp_dev->isp_id, 0);
		return 0;
	}
	return ret;
}

/* Called with port 0's port_lock held: creates, loads and connects what is not yet there. */
int ovra_setup_isp_pipeline(struct ovra_isp_dev *isp_dev, u32 pad)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	bool had_device = p->cam_ctx, virt = false, connected;
	size_t i;
	int ret;

	lockdep_assert_held(&isp_dev->port_lock[0]);
	if (!had_device)
		virt = ovra_sensor_virtual(isp_dev);
	connected = p->connect_count;
	for (i = 0; i < ARRAY_SIZE(ovra_setup_steps); i++) {
		const struct ovra_setup_step *s = &ovra_setup_steps[i];

		if (((s->flags & OVRA_STEP_CREATE) && had_device) ||
		    ((s->flags & OVRA_STEP_RPU_SENSOR) && virt) ||
		    ((s->flags & OVRA_STEP_FUSA) && !p->fusa_json[0]))
			continue;
		if ((s->flags & OVRA_STEP_LOADS) && connected)
			return 0;
		ret = ovra_setup_run(isp_dev, s, pad);
		if (!ret)
			continue;
		ovra_setup_fail(isp_dev, s, ret);
		ovra_setup_undo(isp_dev, pad, s->undo);
		if (s->flags & OVRA_STEP_CREATE)
			dev_err(isp_dev->dev, "CamDevice Creat Isp , ret is %d",
				s->code ? s->code : ret);
		return s->code ? s->code : ret;
	}
	return 0;
}

/* Tear-down */

int media_isp_device_camera_dis_connect(struct ovra_isp_dev *isp_dev, u32 port, u32 path)
{
	static int (*const off[])(struct ovra_isp_dev *, CamDeviceContext_t *) = {
		kvo_cam_device_ae_disable, kvo_cam_device_un_register_ae_lib,
		kvo_cam_device_awb_disable, kvo_cam_device_un_register_awb_lib,
		kvo_cam_device_disconnect_camera,
	};
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	size_t i;
	int ret;

	if (!p->connect_count || --p->connect_count)
		return 0;
	/*
	 * The safety stop comes first, while the firmware still serves safety calls. A listener
	 * gets it at every disconnect, safety settings or not: it is how the service learns that
	 * the camera is no longer connected (its sensor controls refuse sets while it is).
	 */
	if (p->fusa_json[0] || ovra_event_subscribed(isp_dev, OVRA_EVENT_STOP_FUSA))
		ovra_stop_fusa_event(isp_dev, port * OVRA_PADS_PER_PORT + path + 1);
	/* AE and AWB are off and unregistered already when no service registered them. */
	for (i = 0; i < ARRAY_SIZE(off); i++)
		off[i](isp_dev, p->cam_ctx);
	ret = kvo_cam_device_sensor_close(isp_dev, p->cam_ctx);
	if (ret)
		dev_err(isp_dev->dev, "CamDevice close sensor failed, ret is %d", ret);
	return 0;
}

int isp_destroy_pipeline(struct ovra_isp_dev *isp_dev, u32 port)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	int ret;

	if (!p->cam_ctx)
		return 0;
	ret = kvo_cam_device_sensor_drv_handle_un_register(isp_dev, p->cam_ctx);
	if (ret) {
		dev_err(isp_dev->dev, "CamDevice unregister sensor driver Failed, ret is %d", ret);
		return 0;
	}
	ret = kvo_cam_device_destroy(isp_dev, p->cam_ctx);
	if (ret) {
		dev_err(isp_dev->dev, "CamDevice Isp Device handle destroy Failed, ret is %d", ret);
		return 0;
	}
	p->cam_ctx = NULL;
	return 0;
}

/* Frame rate */

int media_isp_set_frame_rate(struct ovra_isp_dev *isp_dev, u32 pad, u32 rate)
{
	struct ovra_isp_port *p = &isp_dev->isp_ports[ovra_pad_port(pad)];
	u32 max = p->sensor.ModeInfo.maxFps;

	if (!rate || rate > max) {
		dev_info(isp_dev->dev, " port %d set frame_rate %d Out of range (1 ~ %d)",
			 ovra_pad_port(pad), rate, max);
		rate = rate ? max : 1;
	}
	if (!rate)
		rate = 1;
	p->sensor.FrameRate = rate;
	return 0;
}

int media_isp_device_set_frame_rate(struct ovra_isp_dev *isp_dev, u32 port, u32 rate)
{
	int ret = kvo_cam_device_sensor_set_frame_rate(isp_dev, ovra_ctx(isp_dev), rate);

	if (ret) {
		dev_err(isp_dev->dev, "CamDevice set framerate failed, ret is %d", ret);
		return OVRA_RESULT_UNSUPPORTED;
	}
	return 0;
}

/* Streaming over the device tree's "ports" */

static int media_isp_device_set_format(struct ovra_isp_dev *isp_dev, u32 port, u32 path)
{
	const struct v4l2_mbus_framefmt *pad_fmt = &isp_dev->pad_cfg[path + 1].fmt;
	const IspOutFmt_t *of = ovra_out_fmt(ovra_port0(isp_dev)->isp_chns[path].fmt.PixelFormat);
	CamDevicePipeOutFmt_t fmt = {
		.width = pad_fmt->width,
		.height = pad_fmt->height,
		.outType = ovra_io_mode_ends(isp_dev, "sk"),
		.format = of->id,
		.bitDepth = of->bits,
	};
	int ret;

	ret = kvo_cam_device_set_out_format(isp_dev, ovra_ctx(isp_dev), path, &fmt);
	if (ret)
		dev_err(isp_dev->dev, "CamDevice set format failed, ret is %d", ret);
	/* The output adapter's send is checked too, and undone as the format's. */
	else if (!strcmp(isp_dev->io_mode, "tesk"))
		ret = oba_init_send_command(isp_dev, ovra_ctx(isp_dev), path);
	if (ret) {
		dev_err(isp_dev->dev, "port %d chn %d set format failed, ret is %d", port, path, ret);
		media_isp_device_camera_dis_connect(isp_dev, port, path);
		isp_destroy_pipeline(isp_dev, port);
		return OVRA_RESULT_DEVICE;
	}
	return 0;
}

static int media_isp_device_stream_on(struct ovra_isp_dev *isp_dev, u32 port, u32 path)
{
	struct ovra_isp_port *p = ovra_port0(isp_dev);
	u32 pad = port * OVRA_PADS_PER_PORT + path + 1;
	u8 mask = 0;
	int ret;

	if (p->fusa_json[0]) {
		ret = ovra_l_fusa_event(isp_dev, pad);
		if (ret == -EPIPE) {
			dev_info(isp_dev->dev, "Proceed without loadFuSa isp:%d port:%d\n",
				 isp_dev->isp_id, port);
		} else if (ret) {
			dev_err(isp_dev->dev, "[EVENT_FAIL] %s %d isp:%d port:%d\n", __func__,
				__LINE__, isp_dev->isp_id, port);
			media_isp_device_camera_dis_connect(isp_dev, port, path);
			isp_destroy_pipeline(isp_dev, port);
			return ret;
		}
	}
	ret = kvo_cam_device_get_path_streaming(isp_dev, p->cam_ctx, &mask);
	if (ret) {
		dev_err(isp_dev->dev, "%s: port %d chn %d create GetPathStreaming failed, ret is %d",
			__func__, port, path, ret);
		goto fail;
	}
	mask |= BIT(path);
	ret = kvo_cam_device_set_path_streaming(isp_dev, p->cam_ctx, mask);
	if (ret) {
		dev_err(isp_dev->dev, "port %d chn %d CamDevice start stream failed, ret is %d",
			port, path, ret);
		ret = OVRA_RESULT_STREAMING;
		goto fail;
	}
	return 0;
fail:
	media_isp_device_camera_dis_connect(isp_dev, port, path);
	isp_destroy_pipeline(isp_dev, port);
	return ret;
}

/* The pad number of each "ports" entry with a remote endpoint; the sink's port is skipped. */
static int ovra_for_each_port(struct ovra_isp_dev *isp_dev,
			      int (*fn)(struct ovra_isp_dev *isp_dev, u32 reg))
{
	struct fwnode_handle *ports, *port, *ep;
	int ret = 0;

	ports = device_get_named_child_node(isp_dev->dev, "ports");
	if (!ports) {
		dev_err(isp_dev->dev, "no 'ports' node\n");
		return -ENODEV;
	}
	fwnode_for_each_available_child_node(ports, port) {
		u32 reg = 0;

		if (fwnode_property_read_u32(port, "reg", &reg)) {
			dev_warn(isp_dev->dev, "port %s has no reg\n", fwnode_get_name(port));
			continue;
		}
		/* Pad 0 is the sink: its link is the sensor's, bound at probe, not a path. */
		if (!reg)
			continue;
		fwnode_for_each_available_child_node(port, ep) {
			struct fwnode_handle *remote = fwnode_graph_get_remote_endpoint(ep);

			if (!remote)
				continue;
			dev_info(isp_dev->dev, "pad=%u (%s) has valid remote %pfw\n", reg,
				 fwnode_get_name(ep), remote);
			fwnode_handle_put(remote);
			/* Stream-on and stream-off serve port 0: its paths are pads 1 to 4. */
			if (reg > OVRA_NUM_PATHS) {
				dev_err(isp_dev->dev, "port %s names pad %u beyond port 0's %u paths\n",
					fwnode_get_name(port), reg, OVRA_NUM_PATHS);
				ret = -EINVAL;
				break;
			}
			ret = fn(isp_dev, reg);
			if (ret)
				break;
		}
		if (ret) {
			fwnode_handle_put(ep);
			fwnode_handle_put(port);
			break;
		}
	}
	fwnode_handle_put(ports);
	return ret;
}

static int ovra_stream_on_path(struct ovra_isp_dev *isp_dev, u32 reg)
{
	if (media_isp_device_set_format(isp_dev, 0, reg - 1)) {
		dev_err(isp_dev->dev, "%s isp_id : %d FAILED SetFormat\n", __func__,
			isp_dev->isp_id);
		return -EINVAL;
	}
	if (media_isp_device_stream_on(isp_dev, 0, reg - 1)) {
		dev_err(isp_dev->dev, "%s %d FAILED to stream  on\n", __func__, __LINE__);
		return -EINVAL;
	}
	isp_dev->pad_stream_state[reg] = 1;
	return 0;
}

int ovra_stream_on(struct ovra_isp_dev *isp_dev)
{
	return ovra_for_each_port(isp_dev, ovra_stream_on_path);
}

static int ovra_stream_off_path(struct ovra_isp_dev *isp_dev, u32 reg)
{
	CamDeviceContext_t *ctx = ovra_ctx(isp_dev);
	u8 mask = 0;

	if (isp_dev->pad_stream_state[reg] != 1)
		return 0;
	/* An unanswered query leaves no mask to clear a bit of: the other paths stay as they are. */
	if (!kvo_cam_device_get_path_streaming(isp_dev, ctx, &mask))
		kvo_cam_device_set_path_streaming(isp_dev, ctx, mask & ~BIT(reg - 1));
	isp_dev->pad_stream_state[reg] = 0;
	return 0;
}

void ovra_stream_off(struct ovra_isp_dev *isp_dev)
{
	ovra_for_each_port(isp_dev, ovra_stream_off_path);
}
