// SPDX-License-Identifier: GPL-2.0
/*
 * The calibration area of the ISP's core for the user-space listener (OVRA_GET_CALIB_FD): a
 * descriptor of exactly that region, mapped from offset 0, so that no process maps physical
 * memory at whatever address a package names. The descriptor keeps its own copy of the range,
 * so it stays sound after the device goes.
 */
#include <linux/anon_inodes.h>
#include <linux/fs.h>
#include <linux/mm.h>
#include <linux/module.h>
#include <linux/slab.h>

#include "ovra_tesk.h"

struct ovra_calib_area {
	phys_addr_t base;
	size_t size;
};

static int ovra_calib_mmap(struct file *file, struct vm_area_struct *vma)
{
	struct ovra_calib_area *area = file->private_data;

	if (vma->vm_pgoff != 0 || vma->vm_end - vma->vm_start > area->size)
		return -EINVAL;
	return vm_iomap_memory(vma, area->base, area->size);
}

static int ovra_calib_release(struct inode *inode, struct file *file)
{
	kfree(file->private_data);
	return 0;
}

static const struct file_operations ovra_calib_fops = {
	.owner = THIS_MODULE,
	.mmap = ovra_calib_mmap,
	.release = ovra_calib_release,
};

int ovra_calib_export(struct ovra_isp_dev *isp_dev, struct ovra_calib_region *out)
{
	struct ovra_calib_area *area;
	int fd;

	/* The area must be whole pages to be mapped alone. */
	if (!isp_dev->rmem_size || !PAGE_ALIGNED(isp_dev->rmem_base) || !PAGE_ALIGNED(isp_dev->rmem_size)) {
		dev_err(isp_dev->dev, "OVRA_GET_CALIB_FD: no calibration area of whole pages\n");
		return -ENODEV;
	}
	area = kzalloc(sizeof(*area), GFP_KERNEL);
	if (!area)
		return -ENOMEM;
	area->base = isp_dev->rmem_base;
	area->size = isp_dev->rmem_size;
	fd = anon_inode_getfd("ovra_calib", &ovra_calib_fops, area, O_RDWR | O_CLOEXEC);
	if (fd < 0) {
		kfree(area);
		return fd;
	}
	out->addr = area->base;
	out->size = area->size;
	out->fd = fd;
	out->rsvd = 0;
	return 0;
}
