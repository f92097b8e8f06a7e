// SPDX-License-Identifier: GPL-2.0
/*
 * Private ioctls of the ISP sub-device: the event acknowledgement and buffer export, the
 * serving core's id, the capability query, and the per-pad control requests.
 */
#include <linux/mm.h>
#include <linux/sched.h>
#include <linux/slab.h>
#include <linux/uaccess.h>
#include <media/v4l2-device.h>

#include "ovra_tesk.h"

static int ovra_return_rpu_id(struct ovra_isp_dev *isp_dev, struct isp_rpu *out)
{
	if (!out) {
		dev_err(isp_dev->dev, "%s %d NULL ARG\n", __func__, __LINE__);
		return -EINVAL;
	}
	out->rpu = isp_dev->rpu;
	out->isp = isp_dev->isp_id;
	out->io_mode = isp_dev->mem_inputs;
	dev_dbg(isp_dev->dev, "%s %d returning RPU id: %d for ISP : %d\n", __func__, __LINE__,
		out->rpu, out->isp);
	return 0;
}

static int ovra_querycap(struct ovra_isp_dev *isp_dev, struct v4l2_capability *cap)
{
	memset(cap, 0, sizeof(*cap));
	strscpy(cap->driver, isp_dev->sd.name, sizeof(cap->driver));
	strscpy(cap->card, isp_dev->sd.name, sizeof(cap->card));
	snprintf(cap->bus_info, sizeof(cap->bus_info), "platform:%s", isp_dev->sd.name);
	return 0;
}

static struct media_device *ovra_mdev(struct ovra_isp_dev *isp_dev)
{
	return isp_dev->sd.v4l2_dev ? isp_dev->sd.v4l2_dev->mdev : NULL;
}

/* A per-pad get or set names the pad whose port the sensor controls are for. */
static int ovra_pad_check(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_pad_exists(isp_dev, pad) ? 0 : -EINVAL;
}

/*
 * The extended-controls record and its control array live in user memory: both are copied in
 * and back out around the standard call, as the standard ioctl path does. The values the
 * controls point to are copied by the control framework itself.
 */
static int ovra_pad_ext_ctrls(struct ovra_isp_dev *isp_dev, unsigned int cmd,
			      const struct ovra_pad_ext_ctrls *req)
{
	struct v4l2_ext_controls __user *ucs = u64_to_user_ptr(req->ptr);
	struct v4l2_ctrl_handler *hdl = &isp_dev->ctrl_handler;
	struct video_device *vdev = isp_dev->sd.devnode;
	struct v4l2_ext_control __user *uctrls;
	struct v4l2_ext_control *kctrls = NULL;
	struct task_struct *saved_task;
	struct v4l2_ext_controls cs;
	u32 saved_pad;
	size_t bytes;
	int ret;

	if (cmd != OVRA_PAD_TRY_EXT_CTRLS) {
		ret = ovra_pad_check(isp_dev, req->pad);
		if (ret)
			return ret;
	}
	if (copy_from_user(&cs, ucs, sizeof(cs)))
		return -EFAULT;
	if (cs.count > V4L2_CID_MAX_CTRLS)
		return -EINVAL;
	uctrls = (struct v4l2_ext_control __user *)cs.controls;
	bytes = array_size(cs.count, sizeof(*kctrls));
	if (cs.count) {
		kctrls = kvmalloc(bytes, GFP_KERNEL);
		if (!kctrls)
			return -ENOMEM;
		if (copy_from_user(kctrls, uctrls, bytes)) {
			ret = -EFAULT;
			goto out;
		}
	}
	cs.controls = kctrls;

	switch (cmd) {
	case OVRA_PAD_G_EXT_CTRLS:
	case OVRA_PAD_S_EXT_CTRLS:
		/* The pad is this task's request's only, and left as it was found. */
		mutex_lock(&isp_dev->ctrl_lock);
		saved_pad = isp_dev->ctrl_pad;
		saved_task = isp_dev->ctrl_task;
		WRITE_ONCE(isp_dev->ctrl_pad, req->pad);
		WRITE_ONCE(isp_dev->ctrl_task, current);
		if (cmd == OVRA_PAD_G_EXT_CTRLS)
			ret = v4l2_g_ext_ctrls(hdl, vdev, ovra_mdev(isp_dev), &cs);
		else
			ret = v4l2_s_ext_ctrls(NULL, hdl, vdev, ovra_mdev(isp_dev), &cs);
		WRITE_ONCE(isp_dev->ctrl_task, saved_task);
		WRITE_ONCE(isp_dev->ctrl_pad, saved_pad);
		mutex_unlock(&isp_dev->ctrl_lock);
		break;
	default:
		ret = v4l2_try_ext_ctrls(hdl, vdev, ovra_mdev(isp_dev), &cs);
		break;
	}

	/* The record goes back even on failure: error_idx says which control failed. */
	if (cs.count && copy_to_user(uctrls, kctrls, bytes))
		ret = -EFAULT;
	cs.controls = (struct v4l2_ext_control *)uctrls;
	if (copy_to_user(ucs, &cs, sizeof(cs)))
		ret = -EFAULT;
out:
	kvfree(kctrls);
	return ret;
}

static int ovra_pad_query(struct ovra_isp_dev *isp_dev, unsigned int cmd,
			  const struct ovra_pad_ext_ctrls *req)
{
	void __user *uptr = u64_to_user_ptr(req->ptr);
	union {
		struct v4l2_query_ext_ctrl qc;
		struct v4l2_querymenu qm;
	} q;
	size_t size = cmd == OVRA_PAD_QUERYMENU ? sizeof(q.qm) : sizeof(q.qc);
	int ret;

	if (copy_from_user(&q, uptr, size))
		return -EFAULT;
	if (cmd == OVRA_PAD_QUERYMENU)
		ret = v4l2_querymenu(&isp_dev->ctrl_handler, &q.qm);
	else
		ret = v4l2_query_ext_ctrl(&isp_dev->ctrl_handler, &q.qc);
	if (!ret && copy_to_user(uptr, &q, size))
		ret = -EFAULT;
	return ret;
}

long ovra_priv_ioctl(struct v4l2_subdev *sd, unsigned int cmd, void *arg)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);

	switch (cmd) {
	case OVRA_EVENT_ACK:
		return ovra_event_ack(isp_dev, *(u32 *)arg);
	case OVRA_GET_EVENT_SHM_FD:
		return ovra_event_shm_fd(isp_dev, arg);
	case OVRA_GET_RPU_ID:
		return ovra_return_rpu_id(isp_dev, arg);
	case OVRA_GET_CALIB_FD:
		return ovra_calib_export(isp_dev, arg);
	case VIDIOC_QUERYCAP:
		return ovra_querycap(isp_dev, arg);
	case OVRA_PAD_QUERY_EXT_CTRL:
	case OVRA_PAD_QUERYMENU:
		return ovra_pad_query(isp_dev, cmd, arg);
	case OVRA_PAD_G_EXT_CTRLS:
	case OVRA_PAD_S_EXT_CTRLS:
	case OVRA_PAD_TRY_EXT_CTRLS:
		return ovra_pad_ext_ctrls(isp_dev, cmd, arg);
	case OVRA_PAD_S_STREAM: {
		const struct ovra_pad_stream *req = arg;

		return ovra_pad_s_stream(isp_dev, req->pad, req->enable);
	}
	default:
		/* Not ours: the core answers ENOTTY, as for any ioctl a node does not have. */
		return -ENOIOCTLCMD;
	}
}
