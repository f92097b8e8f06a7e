// SPDX-License-Identifier: GPL-2.0
/*
 * Pads of the ISP sub-device: the format table of each pad, format negotiation, media-bus
 * code enumeration, frame intervals and the stream switch. The pixel fourcc travels beside
 * the media-bus code in the first reserved word of the format and enumeration records,
 * since several fourccs share one code.
 */
#include <linux/slab.h>
#include <media/v4l2-subdev.h>

#include "ovra_camdev.h"
#include "ovra_tesk.h"

static u32 ovra_fmt_fourcc(const struct v4l2_mbus_framefmt *fmt)
{
	u32 fourcc;

	memcpy(&fourcc, fmt->reserved, sizeof(fourcc));
	return fourcc;
}

static void ovra_fmt_set_fourcc(struct v4l2_mbus_framefmt *fmt, u32 fourcc)
{
	memcpy(fmt->reserved, &fourcc, sizeof(fourcc));
}

bool ovra_pad_exists(struct ovra_isp_dev *isp_dev, u32 pad)
{
	if (pad < isp_dev->num_pads)
		return true;
	/* A caller's wrong pad, refused with -EINVAL: tools probe for it routinely. */
	dev_dbg(isp_dev->dev, "pad %u does not exist (%u pads)\n", pad, isp_dev->num_pads);
	return false;
}

/* The pixel format of a code; codes several fourccs share keep the fourcc given as hint. */
static u32 ovra_code_pixfmt(u32 code, u32 hint)
{
	size_t i;

	for (i = 0; i < ISP_FMT_COUNT(isp_code_pixfmt); i++)
		if (isp_code_pixfmt[i].code == code)
			return isp_code_pixfmt[i].fourcc ? isp_code_pixfmt[i].fourcc : hint;
	return 0;
}

static const struct {
	const IspPadFmt_t *fmts;
	u32 count;
} ovra_role_fmts[OVRA_PADS_PER_PORT] = {
	[MEDIA_ISP_PORT_PAD_SINK] = { NULL, 0 },
	[MEDIA_ISP_PORT_PAD_SOURCE_MP] = { ovra_mp_fmts, ISP_FMT_COUNT(ovra_mp_fmts) },
	[MEDIA_ISP_PORT_PAD_SOURCE_SP1] = { ovra_sp_fmts, ISP_FMT_COUNT(ovra_sp_fmts) },
	[MEDIA_ISP_PORT_PAD_SOURCE_SP2] = { ovra_sp_fmts, ISP_FMT_COUNT(ovra_sp_fmts) },
	[MEDIA_ISP_PORT_PAD_SOURCE_RAW] = { ovra_raw_fmts, ISP_FMT_COUNT(ovra_raw_fmts) },
};

/* Paths 0 and 1 read the YUV 4:2:0 flags of the main and self paths; the others have none. */
static bool ovra_pad_yuv420(struct ovra_isp_dev *isp_dev, u32 pad)
{
	u32 role = ovra_pad_role(pad);

	return (role == MEDIA_ISP_PORT_PAD_SOURCE_MP || role == MEDIA_ISP_PORT_PAD_SOURCE_SP1) &&
	       isp_dev->yuv420[role - 1];
}

static u32 ovra_yuv420_index(struct ovra_isp_dev *isp_dev, u32 pad)
{
	return isp_dev->yuv420_index[ovra_pad_role(pad) == MEDIA_ISP_PORT_PAD_SOURCE_SP1];
}

void media_isp_set_format(struct ovra_isp_dev *isp_dev, u32 pad, const struct MediaFmt *fmt)
{
	u32 role = ovra_pad_role(pad);

	if (role == MEDIA_ISP_PORT_PAD_SINK)
		return;
	isp_dev->isp_ports[ovra_pad_port(pad)].isp_chns[role - 1].fmt = *fmt;
}

/* Tables per pad, the YUV 4:2:0 entries, and port 0's default formats. */
void ovra_pads_init(struct ovra_isp_dev *isp_dev)
{
	u32 pad, path, i;

	for (pad = 0; pad < isp_dev->num_pads; pad++) {
		struct ovra_pad_cfg *cfg = &isp_dev->pad_cfg[pad];

		cfg->fmts = ovra_role_fmts[ovra_pad_role(pad)].fmts;
		cfg->num_fmts = ovra_role_fmts[ovra_pad_role(pad)].count;
	}
	for (path = 0; path < 2; path++) {
		struct ovra_pad_cfg *cfg = &isp_dev->pad_cfg[path + 1];

		for (i = 0; i < cfg->num_fmts; i++)
			if (cfg->fmts[i].code == ISP_MBUS_YUV420_2P)
				break;
		if (i < cfg->num_fmts) {
			dev_dbg(isp_dev->dev, "%s %d MATCH CODE index:%d num_fmts : %d code:%x\n",
				__func__, __LINE__, i, cfg->num_fmts, ISP_MBUS_YUV420_2P);
			isp_dev->yuv420_index[path] = i;
		} else {
			dev_err(isp_dev->dev, "The format in design is not supported isp:%d fmt:%x\n",
				isp_dev->isp_id, ISP_MBUS_YUV420_2P);
		}
	}
	for (pad = 0; pad < OVRA_PADS_PER_PORT && pad < isp_dev->num_pads; pad++) {
		struct v4l2_mbus_framefmt *fmt = &isp_dev->pad_cfg[pad].fmt;
		bool yuv420 = ovra_pad_yuv420(isp_dev, pad);
		struct MediaFmt chain = {
			.Width = 1920, .Height = 1080,
			.PixelFormat = yuv420 ? ISP_FOURCC('N', 'V', '1', '2') :
						ISP_FOURCC('R', 'G', 'B', '3'),
			.ColorSpace = V4L2_COLORSPACE_SRGB,
		};

		fmt->width = 1920;
		fmt->height = 1080;
		fmt->field = V4L2_FIELD_NONE;
		if (pad == MEDIA_ISP_PORT_PAD_SINK) {
			fmt->code = 0x3012;
			fmt->colorspace = V4L2_COLORSPACE_SRGB;
			continue;
		}
		fmt->code = yuv420 ? ISP_MBUS_YUV420_2P : 0x100e;
		media_isp_set_format(isp_dev, pad, &chain);
	}
}

static int ovra_enum_mbus_code(struct v4l2_subdev *sd, struct v4l2_subdev_state *state,
			       struct v4l2_subdev_mbus_code_enum *code)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	struct ovra_pad_cfg *cfg;

	if (!ovra_pad_exists(isp_dev, code->pad))
		return -EINVAL;
	cfg = &isp_dev->pad_cfg[code->pad];
	if (code->index >= cfg->num_fmts) {
		dev_dbg(isp_dev->dev, "%s %d pad name %s index %d\n", __func__, __LINE__,
			sd->entity.name, code->index);
		return -EINVAL;
	}
	code->code = cfg->fmts[code->index].code;
	memcpy(code->reserved, &cfg->fmts[code->index].fourcc, sizeof(u32));
	return 0;
}

/*
 * The set-up answers its own codes (4 out of range, 7 null argument, 15 and 19 a failed
 * firmware call) or a step's camera-device result; V4L2 callers get an errno.
 */
static int ovra_setup_errno(int ret)
{
	switch (ret) {
	case 4:
		return -ERANGE;
	case 7:
		return -EINVAL;
	case 15:
	case 19:
		return -EIO;
	default:
		return ovra_result_errno(ret);
	}
}

/* The set-up serves port 0, whose lock guards it whichever pad asks. */
static int ovra_setup_locked(struct ovra_isp_dev *isp_dev, u32 pad)
{
	int ret;

	mutex_lock(&isp_dev->port_lock[0]);
	ret = ovra_setup_isp_pipeline(isp_dev, pad);
	mutex_unlock(&isp_dev->port_lock[0]);
	return ret;
}

static int ovra_get_fmt(struct v4l2_subdev *sd, struct v4l2_subdev_state *state,
			struct v4l2_subdev_format *format)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	int ret;

	if (!ovra_pad_exists(isp_dev, format->pad))
		return -EINVAL;
	if (format->which == V4L2_SUBDEV_FORMAT_TRY) {
		if (!state)
			return -EINVAL;
		format->format = *v4l2_subdev_get_try_format(sd, state, format->pad);
		return 0;
	}
	ret = ovra_setup_locked(isp_dev, format->pad);
	if (ret)
		return ovra_setup_errno(ret);
	format->format = isp_dev->pad_cfg[format->pad].fmt;
	dev_info(isp_dev->dev, "%s %d GET_FMT pad=:%d format->format.code=:%x\n", __func__,
		 __LINE__, format->pad, format->format.code);
	return 0;
}

static void ovra_set_sink_fmt(struct ovra_isp_dev *isp_dev, const struct v4l2_subdev_format *f)
{
	u32 first = ovra_pad_port(f->pad) * OVRA_PADS_PER_PORT, pad;

	isp_dev->pad_cfg[f->pad].fmt = f->format;
	for (pad = first; pad < first + OVRA_PADS_PER_PORT; pad++)
		isp_dev->pad_cfg[pad].configured = 1;
}

/* Sizes in steps of 16 x 8, at least 32 x 16, at most the sink's. */
static void ovra_round_size(const struct v4l2_mbus_framefmt *sink, struct v4l2_mbus_framefmt *f)
{
	u32 w = (f->width + 15) & ~15u, h = (f->height + 7) & ~7u;

	f->width = w < sink->width ? max(w, 32u) : sink->width;
	f->height = h < sink->height ? max(h, 16u) : sink->height;
}

static u32 ovra_choose_entry(struct ovra_isp_dev *isp_dev, u32 pad,
			     const struct v4l2_mbus_framefmt *f, bool design_rule)
{
	const struct ovra_pad_cfg *cfg = &isp_dev->pad_cfg[pad];
	u32 fourcc = ovra_fmt_fourcc(f), yuv = ovra_yuv420_index(isp_dev, pad), i;

	if (design_rule && ovra_pad_yuv420(isp_dev, pad)) {
		if (f->code == cfg->fmts[yuv].code)
			dev_info(isp_dev->dev, "%s %d MATCH CODE index : %d code:%x:%x\n", __func__,
				 __LINE__, yuv, f->code, cfg->fmts[yuv].code);
		else
			dev_info(isp_dev->dev, "The received format is not supported on design, setting the supported format index : %d code:%x:%x\n",
				 yuv, f->code, cfg->fmts[yuv].code);
		return yuv;
	}
	for (i = 0; i < cfg->num_fmts; i++) {
		if (!design_rule) {
			if (cfg->fmts[i].code == f->code && cfg->fmts[i].fourcc == fourcc)
				return i;
			continue;
		}
		if (cfg->fmts[i].code == f->code) {
			dev_err(isp_dev->dev, "%s %d MATCH CODE index:%d num_fmts : %d code:%x:%x\n",
				__func__, __LINE__, i, cfg->num_fmts, f->code, cfg->fmts[i].code);
			break;
		}
		if (cfg->fmts[i].fourcc == fourcc) {
			dev_info(isp_dev->dev, "%s %d MATCH FOURCE index:%d fourcc : %x\n", __func__,
				 __LINE__, i, fourcc);
			break;
		}
	}
	if (i == cfg->num_fmts) {
		dev_info(isp_dev->dev, "Format not found rolling to 1st avaialble FMT\n");
		return 0;
	}
	if (design_rule && i == yuv) {
		dev_info(isp_dev->dev, "The received format is not supported on design, setting the default supported format index : %d code:%x:%x\n",
			 0, f->code, cfg->fmts[0].code);
		return 0;
	}
	return i;
}

/* A source pad's size, within `sink`, and table entry. */
static void ovra_adjust_source_fmt(struct ovra_isp_dev *isp_dev, u32 pad,
				   const struct v4l2_mbus_framefmt *sink,
				   struct v4l2_mbus_framefmt *f, bool design_rule)
{
	const struct ovra_pad_cfg *cfg = &isp_dev->pad_cfg[pad];

	ovra_round_size(sink, f);
	if (!cfg->num_fmts) {
		dev_info(isp_dev->dev, "Format not found rolling to 1st avaialble FMT\n");
	} else {
		u32 i = ovra_choose_entry(isp_dev, pad, f, design_rule);

		f->code = cfg->fmts[i].code;
		ovra_fmt_set_fourcc(f, cfg->fmts[i].fourcc);
	}
}

/* A source pad's size, entry and chain format; the set-up has run. */
static void ovra_set_source_fmt(struct ovra_isp_dev *isp_dev, struct v4l2_subdev_format *format,
				bool design_rule)
{
	u32 pad = format->pad, port = ovra_pad_port(pad);
	struct v4l2_mbus_framefmt *f = &format->format;
	struct MediaFmt chain;

	ovra_adjust_source_fmt(isp_dev, pad, &isp_dev->pad_cfg[port * OVRA_PADS_PER_PORT].fmt, f,
			       design_rule);
	dev_info(isp_dev->dev, "%s %d format->pad:%d width:%d height :%d\n", __func__, __LINE__,
		 pad, f->width, f->height);
	chain.Width = f->width;
	chain.Height = f->height;
	chain.PixelFormat = ovra_code_pixfmt(f->code, ovra_fmt_fourcc(f));
	chain.ColorSpace = f->colorspace;
	chain.Quantization = f->quantization;
	media_isp_set_format(isp_dev, pad, &chain);
	isp_dev->pad_cfg[pad].fmt = *f;
}

/*
 * A tried format stays with the file handle: adjusted as a set would be, against the handle's
 * own sink format, with nothing sent to the firmware and the active formats unchanged.
 */
static int ovra_try_fmt(struct v4l2_subdev *sd, struct v4l2_subdev_state *state,
			struct v4l2_subdev_format *format)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	u32 pad = format->pad, sink = ovra_pad_port(pad) * OVRA_PADS_PER_PORT;

	if (!state)
		return -EINVAL;
	if (ovra_pad_role(pad) != MEDIA_ISP_PORT_PAD_SINK)
		ovra_adjust_source_fmt(isp_dev, pad, v4l2_subdev_get_try_format(sd, state, sink),
				       &format->format, true);
	*v4l2_subdev_get_try_format(sd, state, pad) = format->format;
	return 0;
}

/* A file handle's tried formats start as the active ones. */
static int ovra_init_cfg(struct v4l2_subdev *sd, struct v4l2_subdev_state *state)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	u32 pad;

	for (pad = 0; pad < isp_dev->num_pads; pad++)
		*v4l2_subdev_get_try_format(sd, state, pad) = isp_dev->pad_cfg[pad].fmt;
	return 0;
}

static int ovra_set_fmt(struct v4l2_subdev *sd, struct v4l2_subdev_state *state,
			struct v4l2_subdev_format *format)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);
	int ret;

	if (!ovra_pad_exists(isp_dev, format->pad))
		return -EINVAL;
	if (format->which == V4L2_SUBDEV_FORMAT_TRY)
		return ovra_try_fmt(sd, state, format);
	if (ovra_pad_role(format->pad) == MEDIA_ISP_PORT_PAD_SINK) {
		ovra_set_sink_fmt(isp_dev, format);
		return 0;
	}
	ret = ovra_setup_locked(isp_dev, format->pad);
	if (ret)
		return ovra_setup_errno(ret);
	ovra_set_source_fmt(isp_dev, format, true);
	return 0;
}

/* The set-up's own format requests: no set-up, and the entry whose code and fourcc match. */
int ovra_set_fmt_public(struct ovra_isp_dev *isp_dev, struct v4l2_subdev_format *format)
{
	if (!ovra_pad_exists(isp_dev, format->pad))
		return -EINVAL;
	if (ovra_pad_role(format->pad) == MEDIA_ISP_PORT_PAD_SINK)
		ovra_set_sink_fmt(isp_dev, format);
	else
		ovra_set_source_fmt(isp_dev, format, false);
	return 0;
}

static int ovra_g_frame_interval(struct v4l2_subdev *sd, struct v4l2_subdev_frame_interval *fi)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);

	if (!ovra_pad_exists(isp_dev, fi->pad) || !isp_dev->pad_cfg[fi->pad].configured)
		return -EINVAL;
	fi->interval = isp_dev->pad_cfg[fi->pad].interval;
	return 0;
}

int ovra_set_frame_interval_public(struct ovra_isp_dev *isp_dev,
				   struct v4l2_subdev_frame_interval *fi)
{
	u32 first, pad;

	if (!ovra_pad_exists(isp_dev, fi->pad))
		return -EINVAL;
	first = ovra_pad_port(fi->pad) * OVRA_PADS_PER_PORT;
	if (ovra_pad_role(fi->pad) != MEDIA_ISP_PORT_PAD_SINK) {
		const struct v4l2_fract *sink = &isp_dev->pad_cfg[first].interval;
		struct v4l2_fract *want = &fi->interval;

		if (!want->numerator || !want->denominator || want->denominator > sink->denominator)
			*want = *sink;
		media_isp_set_frame_rate(isp_dev, fi->pad,
					 want->numerator ? want->denominator / want->numerator : 0);
	}
	for (pad = first; pad < first + OVRA_PADS_PER_PORT; pad++)
		isp_dev->pad_cfg[pad].interval = fi->interval;
	return 0;
}

static int ovra_s_frame_interval(struct v4l2_subdev *sd, struct v4l2_subdev_frame_interval *fi)
{
	return ovra_set_frame_interval_public(sd_to_isp(sd), fi);
}

/* The first sub-device linked to a sink pad of the port. */
static struct v4l2_subdev *ovra_input_subdev(struct ovra_isp_dev *isp_dev, u32 port)
{
	u32 pad;

	dev_dbg(isp_dev->dev, "Searching for input sub-device...\n");
	for (pad = port * OVRA_PADS_PER_PORT; pad < isp_dev->num_pads; pad++) {
		struct media_pad *remote;

		if (!(isp_dev->pads[pad].flags & MEDIA_PAD_FL_SINK)) {
			dev_dbg(isp_dev->dev, "Pad %d is not a sink, skipping...\n", pad);
			continue;
		}
		remote = media_pad_remote_pad_first(&isp_dev->pads[pad]);
		if (!remote) {
			dev_dbg(isp_dev->dev, "Pad %d has no remote connection.\n", pad);
			continue;
		}
		if (!is_media_entity_v4l2_subdev(remote->entity)) {
			dev_dbg(isp_dev->dev, "Pad %d remote entity is not a sub-device.\n", pad);
			continue;
		}
		dev_info(isp_dev->dev, "Found input sub-device: %s on pad %d\n",
			 remote->entity->name, pad);
		return media_entity_to_v4l2_subdev(remote->entity);
	}
	return NULL;
}

static void ovra_pad_bufs_reset(struct ovra_pad_cfg *cfg, bool empty)
{
	unsigned long flags;

	spin_lock_irqsave(&cfg->lock, flags);
	if (empty)
		INIT_LIST_HEAD(&cfg->bufs);
	cfg->buf_count = 0;
	spin_unlock_irqrestore(&cfg->lock, flags);
}

/*
 * A stream-off of pad with port 0's lock held: the stream stopped, the camera disconnected and
 * its device destroyed at the firmware, the input's stream switched off (input_off), the pad's
 * buffers handed back.
 */
static void ovra_pad_off_locked(struct ovra_isp_dev *isp_dev, u32 pad, bool input_off)
{
	u32 port = ovra_pad_port(pad);
	struct v4l2_subdev *input;

	ovra_stream_off(isp_dev);
	media_isp_device_camera_dis_connect(isp_dev, port, 0);
	isp_destroy_pipeline(isp_dev, port);
	input = input_off ? ovra_input_subdev(isp_dev, port) : NULL;
	if (input)
		v4l2_subdev_call(input, video, s_stream, 0);
	else if (input_off)
		dev_err(isp_dev->dev, "No valid input sub-device found!\n");
	isp_dev->pad_stream_state[pad] = 0;
	isp_dev->pad_cfg[pad].streaming = 0;
	ovra_pad_bufs_reset(&isp_dev->pad_cfg[pad], true);
}

/*
 * What the set-up and the stream-on left at the firmware, ended as a stream-off ends it, with
 * every pad's buffers handed back: at the sub-device's last close and at removal, so that the
 * next set-up (of the next opener, or of the next probe) starts from nothing.
 */
void ovra_pad_take_down(struct ovra_isp_dev *isp_dev)
{
	u32 pad, on = MEDIA_ISP_PORT_PAD_SOURCE_MP;
	bool streaming = false;

	mutex_lock(&isp_dev->port_lock[0]);
	for (pad = 0; pad < isp_dev->num_pads; pad++) {
		if (isp_dev->pad_cfg[pad].streaming && !streaming) {
			streaming = true;
			on = pad;
		}
	}
	if (streaming || isp_dev->isp_ports[0].cam_ctx)
		ovra_pad_off_locked(isp_dev, on, streaming);
	for (pad = 0; pad < isp_dev->num_pads; pad++) {
		isp_dev->pad_stream_state[pad] = 0;
		isp_dev->pad_cfg[pad].streaming = 0;
		ovra_pad_bufs_reset(&isp_dev->pad_cfg[pad], true);
	}
	mutex_unlock(&isp_dev->port_lock[0]);
}

/*
 * The stream switch of a pad. Port 0's lock is held throughout: the set-up, stream-on and
 * the tear-down all change port 0's firmware state.
 */
int ovra_pad_s_stream(struct ovra_isp_dev *isp_dev, u32 pad, u32 enable)
{
	struct ovra_pad_cfg *cfg;
	struct v4l2_subdev *input;
	u32 port, path;
	int ret;

	if (!ovra_pad_exists(isp_dev, pad))
		return -EINVAL;
	cfg = &isp_dev->pad_cfg[pad];
	port = ovra_pad_port(pad);
	path = ovra_pad_role(pad) ? ovra_pad_role(pad) - 1 : 0;
	mutex_lock(&isp_dev->port_lock[0]);
	if (enable != 1) {
		ovra_pad_off_locked(isp_dev, pad, true);
		cfg->streaming = enable;
		mutex_unlock(&isp_dev->port_lock[0]);
		return 0;
	}

	cfg->streaming = 1;
	ret = ovra_setup_isp_pipeline(isp_dev, pad);
	if (ret) {
		mutex_unlock(&isp_dev->port_lock[0]);
		return ovra_setup_errno(ret);
	}
	ovra_pad_bufs_reset(cfg, false);
	ret = media_isp_device_set_frame_rate(isp_dev, port,
					      isp_dev->isp_ports[port].sensor.FrameRate);
	if (ret) {
		dev_err(isp_dev->dev, "%s isp:%d port %d chn %d Set frame_rate failed, ret is %d",
			__func__, isp_dev->isp_id, port, path, ret);
		goto fail;
	}
	input = ovra_input_subdev(isp_dev, port);
	if (input)
		v4l2_subdev_call(input, video, s_stream, 1);
	ret = ovra_stream_on(isp_dev);
	if (ret) {
		dev_err(isp_dev->dev, "ovra_stream_on failed isp:%d port:%d\n", isp_dev->isp_id,
			port);
		goto fail;
	}
	mutex_unlock(&isp_dev->port_lock[0]);
	return 0;

fail:
	ovra_stream_off(isp_dev);
	isp_dev->pad_stream_state[pad] = 0;
	cfg->streaming = 0;
	mutex_unlock(&isp_dev->port_lock[0]);
	return ovra_setup_errno(ret);
}

static int ovra_s_stream(struct v4l2_subdev *sd, int enable)
{
	return ovra_pad_s_stream(sd_to_isp(sd), MEDIA_ISP_PORT_PAD_SOURCE_MP, enable);
}

const struct v4l2_subdev_pad_ops ovra_pad_ops = {
	.init_cfg = ovra_init_cfg,
	.enum_mbus_code = ovra_enum_mbus_code,
	.get_fmt = ovra_get_fmt,
	.set_fmt = ovra_set_fmt,
};

const struct v4l2_subdev_video_ops ovra_video_ops = {
	.s_stream = ovra_s_stream,
	.g_frame_interval = ovra_g_frame_interval,
	.s_frame_interval = ovra_s_frame_interval,
};
