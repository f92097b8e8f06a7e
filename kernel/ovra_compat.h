/* SPDX-License-Identifier: GPL-2.0 */
/* Differences between the kernel versions the driver builds for, in one place. */
#ifndef OVRA_COMPAT_H
#define OVRA_COMPAT_H

#include <linux/dma-buf.h>
#include <linux/fs.h>
#include <linux/platform_device.h>
#include <linux/version.h>
#include <media/v4l2-async.h>

/* The sensor notifier: its match record and how it is tied to the sub-device. */
#if LINUX_VERSION_CODE >= KERNEL_VERSION(6, 5, 0)
typedef struct v4l2_async_connection ovra_async_match;

static inline void ovra_async_nf_init(struct v4l2_async_notifier *nf, struct v4l2_subdev *sd)
{
	v4l2_async_subdev_nf_init(nf, sd);
}

static inline int ovra_async_nf_register(struct v4l2_async_notifier *nf, struct v4l2_subdev *sd)
{
	return v4l2_async_nf_register(nf);
}
#else
typedef struct v4l2_async_subdev ovra_async_match;

static inline void ovra_async_nf_init(struct v4l2_async_notifier *nf, struct v4l2_subdev *sd)
{
	v4l2_async_nf_init(nf);
}

static inline int ovra_async_nf_register(struct v4l2_async_notifier *nf, struct v4l2_subdev *sd)
{
	return v4l2_async_subdev_nf_register(sd, nf);
}
#endif

/* The symbol namespace became a string literal. */
#if LINUX_VERSION_CODE >= KERNEL_VERSION(6, 13, 0)
#define OVRA_IMPORT_DMA_BUF() MODULE_IMPORT_NS("DMA_BUF")
#else
#define OVRA_IMPORT_DMA_BUF() MODULE_IMPORT_NS(DMA_BUF)
#endif

/* Platform-driver remove stopped returning a value. */
#if LINUX_VERSION_CODE >= KERNEL_VERSION(6, 11, 0)
#define OVRA_REMOVE_RET void
#define OVRA_REMOVE_DONE return
#else
#define OVRA_REMOVE_RET int
#define OVRA_REMOVE_DONE return 0
#endif

/*
 * A new reference on an exported buffer that may be on its way out: fails once the last
 * descriptor has gone, so that the caller exports anew instead of reviving a dying buffer.
 */
static inline bool ovra_dmabuf_tryget(struct dma_buf *dmabuf)
{
#if LINUX_VERSION_CODE >= KERNEL_VERSION(6, 13, 0)
	return file_ref_get(&dmabuf->file->f_ref);
#else
	return atomic_long_inc_not_zero(&dmabuf->file->f_count);
#endif
}

#endif
