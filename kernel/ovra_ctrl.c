// SPDX-License-Identifier: GPL-2.0
/*
 * Custom controls: created in one loop from the control table and served by one pair of
 * handlers that look the control's row up. The driver does not interpret values; a set or get
 * becomes a request to the user-space service, except for the few the driver keeps itself.
 */
#include <linux/capability.h>
#include <linux/slab.h>

#include "ovra_camdev.h"
#include "ovra_ctrl.h"
#include "ovra_tesk.h"

/* Every read reaches the get handler and every write the set handler. */
#define OVRA_CTRL_FLAGS (V4L2_CTRL_FLAG_VOLATILE | V4L2_CTRL_FLAG_EXECUTE_ON_WRITE)

/*
 * A request the row does not serve is refused by the framework itself (EACCES), and the flag
 * says so to user space. A control refused both ways has no flag that says it (read-only and
 * write-only together is no control, disabled answers EINVAL): its handlers refuse it.
 */
static const u32 ovra_ctrl_access_flags[] = {
	[OVRA_CTRL_NONE] = 0,
	[OVRA_CTRL_GET] = V4L2_CTRL_FLAG_READ_ONLY,
	[OVRA_CTRL_SET] = V4L2_CTRL_FLAG_WRITE_ONLY,
	[OVRA_CTRL_RW] = 0,
};

static const enum v4l2_ctrl_type ovra_ctrl_types[] = {
	[OVRA_K_BOOL] = V4L2_CTRL_TYPE_BOOLEAN,
	[OVRA_K_INT] = V4L2_CTRL_TYPE_INTEGER,
	[OVRA_K_STRING] = V4L2_CTRL_TYPE_STRING,
	[OVRA_K_U8] = V4L2_CTRL_TYPE_U8,
	[OVRA_K_U16] = V4L2_CTRL_TYPE_U16,
	[OVRA_K_U32] = V4L2_CTRL_TYPE_U32,
};

static struct ovra_isp_dev *ctrl_to_isp(struct v4l2_ctrl *ctrl)
{
	return container_of(ctrl->handler, struct ovra_isp_dev, ctrl_handler);
}

static size_t ovra_ctrl_bytes(struct v4l2_ctrl *ctrl)
{
	return (size_t)ctrl->elems * ctrl->elem_size;
}

static int ovra_ctrl_refuse(struct ovra_isp_dev *isp_dev, const struct ovra_ctrl_row *row,
			    struct v4l2_ctrl *ctrl)
{
	if (ovra_ctrl_modules[row->module].refusal_misspelt)
		dev_err(isp_dev->dev, "unknow v4l2 ctrl id %d\n", ctrl->id);
	else
		dev_err(isp_dev->dev, "unknown v4l2 ctrl id %d\n", ctrl->id);
	return -EACCES;
}

/* Common gate of both handlers: the row's access and the caller's right to raw registers. */
static int ovra_ctrl_allowed(struct ovra_isp_dev *isp_dev, const struct ovra_ctrl_row *row,
			     struct v4l2_ctrl *ctrl, u8 request)
{
	if (!(row->access & request))
		return ovra_ctrl_refuse(isp_dev, row, ctrl);
	if (row->serve == OVRA_SERVE_RAW_REG && !capable(CAP_SYS_ADMIN)) {
		dev_warn(isp_dev->dev, "ctrl 0x%x: raw register access needs CAP_SYS_ADMIN\n",
			 ctrl->id);
		return -EPERM;
	}
	return 0;
}

u32 ovra_ctrl_request_pad(struct ovra_isp_dev *isp_dev)
{
	return READ_ONCE(isp_dev->ctrl_task) == current ? READ_ONCE(isp_dev->ctrl_pad) : 0;
}

static struct ovra_sensor_info *ovra_ctrl_sensor(struct ovra_isp_dev *isp_dev)
{
	return &isp_dev->isp_ports[ovra_pad_port(ovra_ctrl_request_pad(isp_dev))].sensor;
}

/*
 * The firmware queries wait for the mailbox without the handler's lock, so that the other
 * controls are served meanwhile; the value is written under the lock again.
 */
static int ovra_sensor_number(struct ovra_isp_dev *isp_dev, struct v4l2_ctrl *ctrl, u32 *number)
{
	u32 port = ovra_pad_port(ovra_ctrl_request_pad(isp_dev));
	int ret;

	v4l2_ctrl_unlock(ctrl);
	ret = kvo_cam_device_sensor_get_number(isp_dev, port, number);
	v4l2_ctrl_lock(ctrl);

	if (ret) {
		dev_err(isp_dev->dev, "CamDevice get support sensor number failed, ret is %d\n", ret);
		return ovra_result_errno(ret);
	}
	return 0;
}

static int ovra_sensor_list(struct ovra_isp_dev *isp_dev, struct v4l2_ctrl *ctrl)
{
	u32 port = ovra_pad_port(ovra_ctrl_request_pad(isp_dev));
	size_t size = ovra_ctrl_bytes(ctrl);
	CamDeviceSensorListInfo_t *list;
	u32 number;
	int ret;

	ret = ovra_sensor_number(isp_dev, ctrl, &number);
	if (ret)
		return ret;
	number = min_t(u32, number, size / sizeof(*list));
	list = kcalloc(max(number, 1u), sizeof(*list), GFP_KERNEL);
	if (!list)
		return -ENOMEM;
	v4l2_ctrl_unlock(ctrl);
	ret = kvo_cam_device_sensor_get_list_info(isp_dev, port, number, list);
	v4l2_ctrl_lock(ctrl);
	if (ret) {
		dev_err(isp_dev->dev, "CamDevice get support sensor list failed, ret is %d\n", ret);
		kfree(list);
		return ovra_result_errno(ret);
	}
	memset(ctrl->p_new.p, 0, size);
	memcpy(ctrl->p_new.p, list, number * sizeof(*list));
	kfree(list);
	return 0;
}

static int ovra_ctrl_s(struct v4l2_ctrl *ctrl)
{
	const struct ovra_ctrl_row *row = ctrl->priv;
	struct ovra_isp_dev *isp_dev = ctrl_to_isp(ctrl);
	struct ovra_sensor_info *sensor = ovra_ctrl_sensor(isp_dev);
	u32 pad = ovra_ctrl_request_pad(isp_dev);
	int ret;

	ret = ovra_ctrl_allowed(isp_dev, row, ctrl, OVRA_CTRL_SET);
	if (ret)
		return ret;
	switch (row->serve) {
	case OVRA_SERVE_SENSOR_NAME:
		mutex_lock(&isp_dev->sensor_lock);
		memset(sensor->Name, 0, sizeof(sensor->Name));
		memcpy(sensor->Name, ctrl->p_new.p_char,
		       min(ovra_ctrl_bytes(ctrl), sizeof(sensor->Name) - 1));
		mutex_unlock(&isp_dev->sensor_lock);
		return 0;
	case OVRA_SERVE_SENSOR_MODE:
		mutex_lock(&isp_dev->sensor_lock);
		sensor->Mode = ctrl->val & 0xff;
		mutex_unlock(&isp_dev->sensor_lock);
		return 0;
	case OVRA_SERVE_BLS_BIT_WIDTH:
		if (isp_dev->pad_stream_state[pad] == 1) {
			dev_err(isp_dev->dev, "ctrl 0x%x can not be set after streamon\n", ctrl->id);
			return -EACCES;
		}
		break;
	default:
		break;
	}
	return ovra_s_ctrl_event(isp_dev, pad, ctrl);
}

static int ovra_ctrl_g(struct v4l2_ctrl *ctrl)
{
	const struct ovra_ctrl_row *row = ctrl->priv;
	struct ovra_isp_dev *isp_dev = ctrl_to_isp(ctrl);
	struct ovra_sensor_info *sensor = ovra_ctrl_sensor(isp_dev);
	size_t size = ovra_ctrl_bytes(ctrl);
	u32 number;
	int ret;

	ret = ovra_ctrl_allowed(isp_dev, row, ctrl, OVRA_CTRL_GET);
	if (ret)
		return ret;
	switch (row->serve) {
	case OVRA_SERVE_SENSOR_NAME:
		/* The name field is longer than the control: the value keeps its terminator. */
		memset(ctrl->p_new.p_char, 0, size);
		mutex_lock(&isp_dev->sensor_lock);
		memcpy(ctrl->p_new.p_char, sensor->Name, min(size - 1, sizeof(sensor->Name)));
		mutex_unlock(&isp_dev->sensor_lock);
		return 0;
	case OVRA_SERVE_SENSOR_MODE:
		mutex_lock(&isp_dev->sensor_lock);
		ctrl->val = sensor->Mode;
		mutex_unlock(&isp_dev->sensor_lock);
		return 0;
	case OVRA_SERVE_SENSOR_NUMBER:
		ret = ovra_sensor_number(isp_dev, ctrl, &number);
		if (!ret)
			ctrl->val = number;
		return ret;
	case OVRA_SERVE_SENSOR_LIST:
		return ovra_sensor_list(isp_dev, ctrl);
	default:
		return ovra_g_ctrl_event(isp_dev, ovra_ctrl_request_pad(isp_dev), ctrl);
	}
}

static const struct v4l2_ctrl_ops ovra_ctrl_ops = {
	.g_volatile_ctrl = ovra_ctrl_g,
	.s_ctrl = ovra_ctrl_s,
};

int ovra_ctrl_init(struct ovra_isp_dev *isp_dev)
{
	struct v4l2_ctrl_handler *hdl = &isp_dev->ctrl_handler;
	unsigned int i;
	int ret;

	ret = v4l2_ctrl_handler_init(hdl, OVRA_CTRL_COUNT);
	if (ret)
		return ret;
	for (i = 0; i < ovra_ctrl_table_len; i++) {
		const struct ovra_ctrl_row *row = &ovra_ctrl_table[i];
		const struct ovra_ctrl_module *mod = &ovra_ctrl_modules[row->module];
		struct v4l2_ctrl_config cfg = {
			.ops = &ovra_ctrl_ops,
			.id = mod->base + row->offset,
			.name = row->name,
			.type = ovra_ctrl_types[row->kind],
			.min = row->min,
			.max = row->max,
			.step = 1,
			.def = row->def,
			.flags = OVRA_CTRL_FLAGS | ovra_ctrl_access_flags[row->access],
		};

		memcpy(cfg.dims, row->dims, sizeof(cfg.dims));
		v4l2_ctrl_new_custom(hdl, &cfg, (void *)row);
		if (hdl->error) {
			dev_err(isp_dev->dev, "reigster isp %s ctrl %s failed %d.\n", mod->word,
				row->name, hdl->error);
			/* The error is sticky: clear it so that the controls after this one exist. */
			hdl->error = 0;
		}
	}
	isp_dev->sd.ctrl_handler = hdl;
	return 0;
}

void ovra_ctrl_destroy(struct ovra_isp_dev *isp_dev)
{
	if (!isp_dev->sd.ctrl_handler)
		return;
	v4l2_ctrl_handler_free(&isp_dev->ctrl_handler);
	isp_dev->sd.ctrl_handler = NULL;
}
