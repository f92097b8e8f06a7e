// SPDX-License-Identifier: GPL-2.0
/*
 * Event channel to the user-space listener: one 32 KB DMA-coherent buffer per ISP holds one
 * request package at a time, a private V4L2 event announces it, and the listener answers in
 * the buffer and acknowledges with the package's sequence number. The buffer reaches user
 * space as a dma-buf.
 *
 * Only the listener, the process whose file handle holds the private subscriptions, may map
 * the buffer or acknowledge. A request that timed out stays owed until its late answer is
 * acknowledged, and no new package is written over it meanwhile.
 */
#include <linux/dma-buf.h>
#include <linux/dma-mapping.h>
#include <linux/module.h>
#include <linux/sched.h>
#include <linux/scatterlist.h>
#include <linux/slab.h>
#include <media/v4l2-event.h>

#include "ovra_compat.h"
#include "ovra_tesk.h"

/* 30 s at the target's 250 Hz tick. */
#define OVRA_EVENT_TIMEOUT    7500
#define OVRA_EVENT_QUEUE_LEN  2
#define OVRA_PORT0_MAIN_PAD   1

static_assert(sizeof(struct ovra_event_pkg_head) == OVRA_PKG_HEAD_SIZE);
static_assert(sizeof(struct ovra_sensor_info) == OVRA_PKG_CALIB_END - OVRA_PKG_CALIB_SENSOR);
static_assert(offsetof(struct ovra_sensor_info, ModeInfo) == 1092);
static_assert(offsetof(struct ovra_sensor_info, FrameRate) == 1160);
static_assert(offsetof(struct ovra_sensor_info, sensor_id) == 1168);
static_assert(sizeof(CamDeviceContext_t) == OVRA_PKG_CTRL_CID - OVRA_PKG_CTRL_CAMDEV);

struct ovra_dmabuf_attachment {
	struct sg_table *sgt;
	enum dma_data_direction dir;
};

static u8 *ovra_pkg(struct ovra_isp_dev *isp_dev)
{
	return isp_dev->event_shm->vaddr;
}

/* Package fields sit at their natural alignment from the page-aligned buffer start. */
static void ovra_pkg_put_u32(struct ovra_isp_dev *isp_dev, u32 offset, u32 value)
{
	WRITE_ONCE(*(__le32 *)(ovra_pkg(isp_dev) + offset), cpu_to_le32(value));
}

static void ovra_pkg_put_u64(struct ovra_isp_dev *isp_dev, u32 offset, u64 value)
{
	WRITE_ONCE(*(__le64 *)(ovra_pkg(isp_dev) + offset), cpu_to_le64(value));
}

/* User space writes the answer fields: each is read once. */
static u32 ovra_pkg_get_u32(struct ovra_isp_dev *isp_dev, u32 offset)
{
	return le32_to_cpu(READ_ONCE(*(__le32 *)(ovra_pkg(isp_dev) + offset)));
}

static void ovra_pkg_head(struct ovra_isp_dev *isp_dev, u32 pad, u32 eid, u32 data_size)
{
	struct ovra_event_pkg_head *head = (void *)ovra_pkg(isp_dev);

	head->pad = pad;
	head->dev = isp_dev->isp_id;
	head->eid = eid;
	head->shm_size = isp_dev->event_shm->size;
	head->data_size = data_size;
	ovra_pkg(isp_dev)[OVRA_PKG_ACK] = 0;
	ovra_pkg_put_u32(isp_dev, OVRA_PKG_RESULT, 0);
}

static void ovra_pkg_camdev(struct ovra_isp_dev *isp_dev, u32 offset, u32 port, bool next_cookie)
{
	CamDeviceContext_t *ctx = isp_dev->isp_ports[port].cam_ctx;

	if (!ctx) {
		memset(ovra_pkg(isp_dev) + offset, 0, sizeof(*ctx));
		return;
	}
	if (next_cookie)
		ctx->cookie++;
	memcpy(ovra_pkg(isp_dev) + offset, ctx, sizeof(*ctx));
}

static void ovra_shm_free(struct kref *ref)
{
	struct ovra_event_shm *shm = container_of(ref, struct ovra_event_shm, ref);

	dma_free_coherent(shm->alloc_dev, shm->size, shm->vaddr, shm->dma);
	dev_info(shm->alloc_dev, "Freed DMA coherent memory: %u bytes\n", shm->size);
	put_device(shm->alloc_dev);
	kfree(shm);
}

int ovra_event_init(struct ovra_isp_dev *isp_dev)
{
	struct ovra_event_shm *shm;

	mutex_init(&isp_dev->event_lock);
	mutex_init(&isp_dev->listener_lock);
	init_completion(&isp_dev->event_done);
	isp_dev->event_seq = 0;

	shm = kzalloc(sizeof(*shm), GFP_KERNEL);
	if (!shm)
		return -ENOMEM;
	shm->size = OVRA_EVENT_SHM_SIZE;
	shm->vaddr = dma_alloc_coherent(isp_dev->dev, shm->size, &shm->dma, GFP_KERNEL);
	if (!shm->vaddr) {
		dev_err(isp_dev->dev, "Failed to allocate DMA coherent memory for event_shm\n");
		kfree(shm);
		return -ENOMEM;
	}
	memset(shm->vaddr, 0, shm->size);
	kref_init(&shm->ref);
	mutex_init(&shm->lock);
	shm->dev = isp_dev->dev;
	shm->alloc_dev = get_device(isp_dev->dev);
	shm->fd = -1;
	isp_dev->event_shm = shm;
	return 0;
}

/*
 * The device goes: a buffer still exported stays with its holders, cut off from the device,
 * and is freed with their last reference.
 */
void ovra_event_release(struct ovra_isp_dev *isp_dev)
{
	struct ovra_event_shm *shm = isp_dev->event_shm;

	if (!shm)
		return;
	mutex_lock(&shm->lock);
	if (shm->dmabuf)
		dev_warn(isp_dev->dev, "Dmabuf still active during remove - cleaning up\n");
	shm->dev = NULL;
	mutex_unlock(&shm->lock);
	mutex_lock(&isp_dev->listener_lock);
	if (isp_dev->listener_pid)
		put_pid(isp_dev->listener_pid);
	isp_dev->listener_pid = NULL;
	isp_dev->listener_fh = NULL;
	mutex_unlock(&isp_dev->listener_lock);
	isp_dev->event_shm = NULL;
	kref_put(&shm->ref, ovra_shm_free);
}

/* Listener and subscriptions */

static bool ovra_fh_subscribed(struct v4l2_fh *fh, bool any_id, u32 id)
{
	struct v4l2_subscribed_event *sev;
	unsigned long flags;
	bool found = false;

	spin_lock_irqsave(&fh->vdev->fh_lock, flags);
	list_for_each_entry(sev, &fh->subscribed, list) {
		if (sev->type == OVRA_EVENT_TYPE && (any_id || sev->id == id)) {
			found = true;
			break;
		}
	}
	spin_unlock_irqrestore(&fh->vdev->fh_lock, flags);
	return found;
}

static void ovra_listener_drop(struct ovra_isp_dev *isp_dev)
{
	lockdep_assert_held(&isp_dev->listener_lock);
	put_pid(isp_dev->listener_pid);
	isp_dev->listener_pid = NULL;
	isp_dev->listener_fh = NULL;
	/* Its late answers can no longer be acknowledged, and a new listener starts clean. */
	isp_dev->event_pending = false;
}

int ovra_subscribe_event(struct v4l2_subdev *sd, struct v4l2_fh *fh,
			 struct v4l2_event_subscription *sub)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	int ret;

	if (sub->type == V4L2_EVENT_CTRL)
		return v4l2_ctrl_subdev_subscribe_event(sd, fh, sub);
	if (sub->type != OVRA_EVENT_TYPE)
		return -EINVAL;

	mutex_lock(&isp_dev->listener_lock);
	if (isp_dev->listener_fh && isp_dev->listener_fh != fh) {
		dev_warn(isp_dev->dev, "private events already have a listener\n");
		ret = -EBUSY;
		goto out;
	}
	sub->flags = 0;
	ret = v4l2_event_subscribe(fh, sub, OVRA_EVENT_QUEUE_LEN, NULL);
	if (!ret && !isp_dev->listener_fh) {
		isp_dev->listener_fh = fh;
		isp_dev->listener_pid = get_task_pid(current, PIDTYPE_TGID);
		isp_dev->event_pending = false;
	}
out:
	mutex_unlock(&isp_dev->listener_lock);
	return ret;
}

int ovra_unsubscribe_event(struct v4l2_subdev *sd, struct v4l2_fh *fh,
			   struct v4l2_event_subscription *sub)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	int ret = v4l2_event_subdev_unsubscribe(sd, fh, sub);

	mutex_lock(&isp_dev->listener_lock);
	if (isp_dev->listener_fh == fh && !ovra_fh_subscribed(fh, true, 0))
		ovra_listener_drop(isp_dev);
	mutex_unlock(&isp_dev->listener_lock);
	return ret;
}

void ovra_event_fh_closed(struct ovra_isp_dev *isp_dev, struct v4l2_fh *fh)
{
	mutex_lock(&isp_dev->listener_lock);
	if (isp_dev->listener_fh == fh)
		ovra_listener_drop(isp_dev);
	mutex_unlock(&isp_dev->listener_lock);
}

static bool __ovra_event_subscribed(struct ovra_isp_dev *isp_dev, u32 eid)
{
	lockdep_assert_held(&isp_dev->listener_lock);
	return isp_dev->listener_fh && ovra_fh_subscribed(isp_dev->listener_fh, false, eid);
}

bool ovra_event_subscribed(struct ovra_isp_dev *isp_dev, u32 eid)
{
	bool subscribed;

	mutex_lock(&isp_dev->listener_lock);
	subscribed = __ovra_event_subscribed(isp_dev, eid);
	mutex_unlock(&isp_dev->listener_lock);
	return subscribed;
}

static bool ovra_caller_is_listener(struct ovra_isp_dev *isp_dev)
{
	lockdep_assert_held(&isp_dev->listener_lock);
	return isp_dev->listener_pid && task_tgid(current) == isp_dev->listener_pid;
}

/* Posting and answers */

/*
 * Called with event_lock held before the first byte of a package is written: a request that
 * timed out may still be answered into the buffer, so the buffer stays its own until then.
 */
static int ovra_event_begin(struct ovra_isp_dev *isp_dev, u32 eid)
{
	int ret = 0;

	lockdep_assert_held(&isp_dev->event_lock);
	mutex_lock(&isp_dev->listener_lock);
	if (isp_dev->event_pending) {
		dev_err(isp_dev->dev,
			"event %d refused: timed-out request seq=%u is still unanswered\n", eid,
			isp_dev->event_seq);
		ret = -EBUSY;
	}
	mutex_unlock(&isp_dev->listener_lock);
	return ret;
}

static int ovra_post_event(struct ovra_isp_dev *isp_dev)
{
	struct ovra_event_pkg_head *head = (void *)ovra_pkg(isp_dev);
	struct v4l2_event ev = { .type = OVRA_EVENT_TYPE, .id = head->eid };
	u32 eid = head->eid, seq;
	s32 result;

	lockdep_assert_held(&isp_dev->event_lock);
	memcpy(ev.u.data, head, sizeof(*head));

	mutex_lock(&isp_dev->listener_lock);
	if (!__ovra_event_subscribed(isp_dev, eid)) {
		mutex_unlock(&isp_dev->listener_lock);
		dev_err(isp_dev->dev, "post event %d not subscribed\n", eid);
		return -EPIPE;
	}
	seq = ++isp_dev->event_seq;
	ovra_pkg_put_u32(isp_dev, OVRA_PKG_SEQ, seq);
	reinit_completion(&isp_dev->event_done);
	isp_dev->event_pending = true;
	v4l2_event_queue_fh(isp_dev->listener_fh, &ev);
	mutex_unlock(&isp_dev->listener_lock);

	if (!wait_for_completion_timeout(&isp_dev->event_done, OVRA_EVENT_TIMEOUT)) {
		dev_err(isp_dev->dev, "post event %d time out (seq=%u)\n", eid, seq);
		return -EIO;
	}
	result = (s32)ovra_pkg_get_u32(isp_dev, OVRA_PKG_RESULT);
	if (result) {
		dev_err(isp_dev->dev, "post event %d return error\n", eid);
		return -EINVAL;
	}
	return 0;
}

int ovra_event_ack(struct ovra_isp_dev *isp_dev, u32 seq)
{
	int ret = 0;

	mutex_lock(&isp_dev->listener_lock);
	if (!ovra_caller_is_listener(isp_dev)) {
		dev_warn(isp_dev->dev, "Ack seq=%u refused: caller is not the event listener\n", seq);
		ret = -EPERM;
	} else if (isp_dev->event_pending && seq == isp_dev->event_seq) {
		isp_dev->event_pending = false;
		complete(&isp_dev->event_done);
	} else {
		dev_warn(isp_dev->dev, "Stale ack: got seq=%u, expected=%u\n", seq,
			 isp_dev->event_seq);
		ret = -EINVAL;
	}
	mutex_unlock(&isp_dev->listener_lock);
	return ret;
}

/* One request: what it asks for and how its package is written and its answer read. */
struct ovra_request {
	u32 eid;
	u32 pad;
	struct v4l2_ctrl *ctrl;
	size_t size;
	void (*fill)(struct ovra_isp_dev *isp_dev, const struct ovra_request *req);
	int (*answer)(struct ovra_isp_dev *isp_dev, const struct ovra_request *req);
};

/* Writes the package, posts it and reads the answer, all under event_lock. */
static int ovra_event_request(struct ovra_isp_dev *isp_dev, const struct ovra_request *req)
{
	int ret;

	mutex_lock(&isp_dev->event_lock);
	ret = ovra_event_begin(isp_dev, req->eid);
	if (!ret) {
		req->fill(isp_dev, req);
		ret = ovra_post_event(isp_dev);
		if (!ret && req->answer)
			ret = req->answer(isp_dev, req);
	}
	mutex_unlock(&isp_dev->event_lock);
	return ret;
}

static int ovra_ctrl_size(struct ovra_isp_dev *isp_dev, const char *func, struct v4l2_ctrl *ctrl,
			  size_t *size)
{
	*size = (size_t)ctrl->elems * ctrl->elem_size;
	if (*size + OVRA_PKG_CTRL_VALUE > isp_dev->event_shm->size) {
		dev_err(isp_dev->dev, "%s: ctrl data size %zu exceeds shm buffer %u\n", func,
			*size + OVRA_PKG_CTRL_VALUE, isp_dev->event_shm->size);
		return -EOVERFLOW;
	}
	return 0;
}

/* Port 0's context and the control's id and size; the value only for a set. */
static void ovra_fill_ctrl(struct ovra_isp_dev *isp_dev, const struct ovra_request *req)
{
	ovra_pkg_put_u32(isp_dev, OVRA_PKG_CTRL_PORT, 0);
	ovra_pkg_camdev(isp_dev, OVRA_PKG_CTRL_CAMDEV, 0, true);
	ovra_pkg_put_u32(isp_dev, OVRA_PKG_CTRL_CID, req->ctrl->id);
	ovra_pkg_put_u32(isp_dev, OVRA_PKG_CTRL_SIZE, req->size);
	/* A get's value area starts clear: an answer writing nothing hands out zeros. */
	if (req->eid == OVRA_EVENT_S_CTRL)
		memcpy(ovra_pkg(isp_dev) + OVRA_PKG_CTRL_VALUE, req->ctrl->p_new.p, req->size);
	else
		memset(ovra_pkg(isp_dev) + OVRA_PKG_CTRL_VALUE, 0, req->size);
	ovra_pkg_head(isp_dev, OVRA_PORT0_MAIN_PAD, req->eid,
		      req->size + OVRA_PKG_CTRL_VALUE - OVRA_PKG_DATA);
}

static int ovra_answer_ctrl(struct ovra_isp_dev *isp_dev, const struct ovra_request *req)
{
	u32 answered = ovra_pkg_get_u32(isp_dev, OVRA_PKG_CTRL_SIZE);

	if (answered > req->size) {
		dev_err(isp_dev->dev, "%s: returned size %u exceeds ctrl size %zu\n",
			"ovra_g_ctrl_event", answered, req->size);
		return -EOVERFLOW;
	}
	memcpy(req->ctrl->p_new.p, ovra_pkg(isp_dev) + OVRA_PKG_CTRL_VALUE, answered);
	return 0;
}

int ovra_s_ctrl_event(struct ovra_isp_dev *isp_dev, u32 pad, struct v4l2_ctrl *ctrl)
{
	struct ovra_request req = { .eid = OVRA_EVENT_S_CTRL, .ctrl = ctrl, .fill = ovra_fill_ctrl };
	int ret;

	if (isp_dev->pad_stream_state[OVRA_PORT0_MAIN_PAD] != 1) {
		dev_info(isp_dev->dev, "unable to set control prior to streamon\n");
		return -EBUSY;
	}
	ret = ovra_ctrl_size(isp_dev, __func__, ctrl, &req.size);
	return ret ? ret : ovra_event_request(isp_dev, &req);
}

int ovra_g_ctrl_event(struct ovra_isp_dev *isp_dev, u32 pad, struct v4l2_ctrl *ctrl)
{
	struct ovra_request req = {
		.eid = OVRA_EVENT_G_CTRL, .ctrl = ctrl, .fill = ovra_fill_ctrl,
		.answer = ovra_answer_ctrl,
	};
	int ret;

	if (isp_dev->pad_stream_state[OVRA_PORT0_MAIN_PAD] != 1) {
		memset(ctrl->p_new.p, 0, (size_t)ctrl->elems * ctrl->elem_size);
		return 0;
	}
	ret = ovra_ctrl_size(isp_dev, __func__, ctrl, &req.size);
	return ret ? ret : ovra_event_request(isp_dev, &req);
}

static int ovra_load_check(struct ovra_isp_dev *isp_dev, u32 eid, u32 pad, size_t needed)
{
	if (!ovra_event_subscribed(isp_dev, eid)) {
		dev_err(isp_dev->dev, "post event %d not subscribed\n", eid);
		return -EPIPE;
	}
	if (!ovra_pad_exists(isp_dev, pad))
		return -EINVAL;
	if (isp_dev->event_shm->size < needed) {
		dev_err(isp_dev->dev, "%s: required %zu exceeds shm buffer %u\n", __func__, needed,
			isp_dev->event_shm->size);
		return -EOVERFLOW;
	}
	return 0;
}

static void ovra_fill_calib(struct ovra_isp_dev *isp_dev, const struct ovra_request *req)
{
	u32 port = ovra_pad_port(req->pad);

	ovra_pkg_put_u32(isp_dev, OVRA_PKG_CALIB_PORT, port);
	ovra_pkg_put_u64(isp_dev, OVRA_PKG_CALIB_ADDR, isp_dev->rmem_base);
	ovra_pkg_put_u64(isp_dev, OVRA_PKG_CALIB_LEN, isp_dev->rmem_size);
	ovra_pkg_camdev(isp_dev, OVRA_PKG_CALIB_CAMDEV, port, false);
	memcpy(ovra_pkg(isp_dev) + OVRA_PKG_CALIB_SENSOR, &isp_dev->isp_ports[port].sensor,
	       sizeof(struct ovra_sensor_info));
	ovra_pkg_head(isp_dev, req->pad, req->eid, OVRA_PKG_CALIB_END - OVRA_PKG_DATA);
}

static void ovra_fill_json(struct ovra_isp_dev *isp_dev, const struct ovra_request *req)
{
	ovra_pkg_put_u32(isp_dev, OVRA_PKG_JSON_PORT, ovra_pad_port(req->pad));
	ovra_pkg_head(isp_dev, req->pad, req->eid, 4);
}

/* The safety events carry the descriptor field of the buffer in their head. */
static void ovra_fill_fusa(struct ovra_isp_dev *isp_dev, const struct ovra_request *req)
{
	struct ovra_event_pkg_head *head = (void *)ovra_pkg(isp_dev);
	const char *path = isp_dev->isp_ports[ovra_pad_port(req->pad)].fusa_json;
	u32 size = 0;

	if (req->eid == OVRA_EVENT_LOAD_FUSA) {
		size = OVRA_PKG_FUSA_END - OVRA_PKG_FUSA_PATH;
		memcpy(ovra_pkg(isp_dev) + OVRA_PKG_FUSA_PATH, path, size);
	}
	ovra_pkg_head(isp_dev, req->pad, req->eid, size);
	head->shm_fd = isp_dev->event_shm->fd;
}

/* Each load names a file of its port: without it the load is refused before a byte is written. */
static bool ovra_calib_set(struct ovra_isp_dev *isp_dev, u32 port)
{
	if (isp_dev->isp_ports[port].sensor.Calib[0])
		return true;
	dev_err(isp_dev->dev, "calib path not set for port %d, aborting calib event\n", port);
	return false;
}

static bool ovra_json_set(struct ovra_isp_dev *isp_dev, u32 port)
{
	struct ovra_sensor_info *sensor = &isp_dev->isp_ports[port].sensor;

	if (sensor->ManuJson[0] && sensor->AutoJson[0])
		return true;
	dev_err(isp_dev->dev, "%s path not set for port %d\n",
		sensor->ManuJson[0] ? "auto_json" : "manu_json", port);
	return false;
}

static bool ovra_fusa_set(struct ovra_isp_dev *isp_dev, u32 port)
{
	if (isp_dev->isp_ports[port].fusa_json[0])
		return true;
	dev_err(isp_dev->dev, "fusa_json path not set for port %d, aborting fusa event\n", port);
	return false;
}

struct ovra_load {
	u32 eid;
	size_t needed;		/* buffer bytes the package takes */
	void (*fill)(struct ovra_isp_dev *isp_dev, const struct ovra_request *req);
	bool (*ready)(struct ovra_isp_dev *isp_dev, u32 port);
	const char *fail;	/* tag of the failure message */
};

static const struct ovra_load ovra_loads[] = {
	{ OVRA_EVENT_LOAD_CALIB, OVRA_PKG_CALIB_END, ovra_fill_calib, ovra_calib_set, "[FAIL]" },
	{ OVRA_EVENT_LOAD_JSON, OVRA_PKG_JSON_PORT + 4, ovra_fill_json, ovra_json_set,
	  "[EVENT_FAIL]" },
	{ OVRA_EVENT_LOAD_FUSA, OVRA_PKG_FUSA_END, ovra_fill_fusa, ovra_fusa_set, "[EVENT_FAIL]" },
	{ OVRA_EVENT_STOP_FUSA, OVRA_PKG_DATA, ovra_fill_fusa, NULL, "[EVENT_FAIL]" },
};

static int ovra_load_event(struct ovra_isp_dev *isp_dev, u32 pad, const struct ovra_load *load,
			   const char *func)
{
	struct ovra_request req = { .eid = load->eid, .pad = pad, .fill = load->fill };
	int ret;

	ret = ovra_load_check(isp_dev, load->eid, pad, load->needed);
	if (ret)
		return ret;
	if (load->ready && !load->ready(isp_dev, ovra_pad_port(pad)))
		return -EINVAL;
	ret = ovra_event_request(isp_dev, &req);
	if (ret)
		dev_info(isp_dev->dev, "%s %s %d\n", load->fail, func, __LINE__);
	return ret;
}

int ovra_l_calib_event(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_load_event(isp_dev, pad, &ovra_loads[0], __func__);
}

int ovra_l_json_event(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_load_event(isp_dev, pad, &ovra_loads[1], __func__);
}

int ovra_l_fusa_event(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_load_event(isp_dev, pad, &ovra_loads[2], __func__);
}

int ovra_stop_fusa_event(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return ovra_load_event(isp_dev, pad, &ovra_loads[3], __func__);
}

/* The buffer as a dma-buf */

static int ovra_dmabuf_attach(struct dma_buf *dmabuf, struct dma_buf_attachment *attach)
{
	struct ovra_dmabuf_attachment *rec;

	if (!try_module_get(THIS_MODULE))
		return -ENODEV;
	rec = kzalloc(sizeof(*rec), GFP_KERNEL);
	if (!rec) {
		module_put(THIS_MODULE);
		return -ENOMEM;
	}
	rec->dir = DMA_NONE;
	attach->priv = rec;
	return 0;
}

static void ovra_dmabuf_detach(struct dma_buf *dmabuf, struct dma_buf_attachment *attach)
{
	struct ovra_dmabuf_attachment *rec = attach->priv;

	if (rec) {
		if (rec->sgt) {
			sg_free_table(rec->sgt);
			kfree(rec->sgt);
		}
		kfree(rec);
		attach->priv = NULL;
	}
	module_put(THIS_MODULE);
}

/* One entry covering the whole buffer; the table lives until detach. */
static struct sg_table *ovra_dmabuf_map(struct dma_buf_attachment *attach,
					enum dma_data_direction dir)
{
	struct ovra_dmabuf_attachment *rec = attach->priv;
	struct ovra_event_shm *shm = attach->dmabuf->priv;
	struct sg_table *sgt;
	int ret;

	if (!rec)
		return ERR_PTR(-EINVAL);
	mutex_lock(&shm->lock);
	if (!shm->dev || !shm->vaddr) {
		mutex_unlock(&shm->lock);
		pr_err("ovra: dmabuf_map failed - event_shm invalid\n");
		return ERR_PTR(-EINVAL);
	}
	if (rec->sgt) {
		mutex_unlock(&shm->lock);
		return rec->sgt;
	}
	sgt = kzalloc(sizeof(*sgt), GFP_KERNEL);
	if (!sgt) {
		mutex_unlock(&shm->lock);
		return ERR_PTR(-ENOMEM);
	}
	ret = dma_get_sgtable(shm->alloc_dev, sgt, shm->vaddr, shm->dma, shm->size);
	if (ret) {
		mutex_unlock(&shm->lock);
		kfree(sgt);
		return ERR_PTR(ret);
	}
	sg_dma_address(sgt->sgl) = shm->dma;
	sg_dma_len(sgt->sgl) = shm->size;
	rec->sgt = sgt;
	rec->dir = dir;
	mutex_unlock(&shm->lock);
	return sgt;
}

static void ovra_dmabuf_unmap(struct dma_buf_attachment *attach, struct sg_table *sgt,
			      enum dma_data_direction dir)
{
}

static void ovra_dmabuf_release(struct dma_buf *dmabuf)
{
	struct ovra_event_shm *shm = dmabuf->priv;

	mutex_lock(&shm->lock);
	if (shm->dmabuf == dmabuf)
		shm->dmabuf = NULL;
	mutex_unlock(&shm->lock);
	pr_info("DMA-BUF released, will re-export on next use\n");
	kref_put(&shm->ref, ovra_shm_free);
}

/* Only the listener writes answers into the buffer. */
static int ovra_dmabuf_mmap(struct dma_buf *dmabuf, struct vm_area_struct *vma)
{
	struct ovra_event_shm *shm = dmabuf->priv;
	struct ovra_isp_dev *isp_dev;
	bool listener;
	int ret;

	mutex_lock(&shm->lock);
	if (!shm->dev || !shm->vaddr) {
		mutex_unlock(&shm->lock);
		pr_err("ovra: dmabuf_mmap failed - event_shm invalid\n");
		return -EINVAL;
	}
	isp_dev = dev_get_drvdata(shm->dev);
	mutex_lock(&isp_dev->listener_lock);
	listener = ovra_caller_is_listener(isp_dev);
	mutex_unlock(&isp_dev->listener_lock);
	if (!listener) {
		mutex_unlock(&shm->lock);
		dev_warn(isp_dev->dev, "event_shm mmap refused: caller is not the event listener\n");
		return -EPERM;
	}
	ret = dma_mmap_coherent(shm->alloc_dev, vma, shm->vaddr, shm->dma, shm->size);
	mutex_unlock(&shm->lock);
	return ret;
}

static const struct dma_buf_ops ovra_dmabuf_ops = {
	.attach = ovra_dmabuf_attach,
	.detach = ovra_dmabuf_detach,
	.map_dma_buf = ovra_dmabuf_map,
	.unmap_dma_buf = ovra_dmabuf_unmap,
	.release = ovra_dmabuf_release,
	.mmap = ovra_dmabuf_mmap,
};

/* The export, made on first use; every descriptor holds its own reference. */
static struct dma_buf *ovra_dmabuf_get(struct ovra_isp_dev *isp_dev)
{
	struct ovra_event_shm *shm = isp_dev->event_shm;
	DEFINE_DMA_BUF_EXPORT_INFO(info);
	struct dma_buf *dmabuf;

	mutex_lock(&shm->lock);
	if (shm->dmabuf && ovra_dmabuf_tryget(shm->dmabuf)) {
		dmabuf = shm->dmabuf;
		mutex_unlock(&shm->lock);
		return dmabuf;
	}
	info.exp_name = "ovra_tesk";
	info.owner = THIS_MODULE;
	info.ops = &ovra_dmabuf_ops;
	info.size = shm->size;
	info.flags = O_RDWR | O_CLOEXEC;
	info.priv = shm;
	kref_get(&shm->ref);
	dmabuf = dma_buf_export(&info);
	if (IS_ERR(dmabuf)) {
		mutex_unlock(&shm->lock);
		kref_put(&shm->ref, ovra_shm_free);
		dev_err(isp_dev->dev, "Failed to export DMA-BUF: %ld\n", PTR_ERR(dmabuf));
		dev_err(isp_dev->dev, "OVRA_GET_EVENT_SHM_FD: dmabuf export failed: %d\n",
			(int)PTR_ERR(dmabuf));
		return dmabuf;
	}
	shm->dmabuf = dmabuf;
	shm->fd = -1;
	mutex_unlock(&shm->lock);
	dev_info(isp_dev->dev, "DMA-BUF exported successfully: virt=%p dma=%pad size=%d\n",
		 shm->vaddr, &shm->dma, shm->size);
	dev_info(isp_dev->dev, "DMA-BUF exported on first use\n");
	return dmabuf;
}

int ovra_event_shm_fd(struct ovra_isp_dev *isp_dev, u32 *fd_out)
{
	struct dma_buf *dmabuf;
	int fd;

	if (!isp_dev->event_shm || !isp_dev->event_shm->vaddr) {
		dev_err(isp_dev->dev, "OVRA_GET_EVENT_SHM_FD: event_shm memory not allocated\n");
		return -EINVAL;
	}
	dmabuf = ovra_dmabuf_get(isp_dev);
	if (IS_ERR(dmabuf))
		return PTR_ERR(dmabuf);
	fd = dma_buf_fd(dmabuf, O_RDWR | O_CLOEXEC);
	if (fd < 0) {
		dev_err(isp_dev->dev, "OVRA_GET_EVENT_SHM_FD: dma_buf_fd failed: %d\n", fd);
		dma_buf_put(dmabuf);
		return fd;
	}
	*fd_out = fd;
	dev_info(isp_dev->dev, "OVRA_GET_EVENT_SHM_FD: returned fd=%d\n", fd);
	return 0;
}
