// SPDX-License-Identifier: GPL-2.0
/*
 * The device-tree binding of one ISP: its id, I/O mode, streams, serving core, the input and
 * output buffer adapters' rows and the calibration memory.
 */
#include <linux/of.h>
#include <linux/of_reserved_mem.h>
#include <linux/property.h>

#include "ovra_tesk.h"

static int ovra_read_u32(struct device *dev, const char *name, u32 *val)
{
	int ret = device_property_read_u32(dev, name, val);

	if (ret)
		dev_err(dev, "Failed to read %s\n", name);
	return ret;
}

int ovra_iba_row(const struct ovra_isp_dev *isp_dev, u32 stream)
{
	if (!(isp_dev->isp_id & 1))
		return stream;
	return isp_dev->num_streams == 1 ? 4 : stream + 3;
}

static int ovra_parse_iba(struct ovra_isp_dev *isp_dev)
{
	static const char *const fmt[] = {
		"zorv,iba%d_ppc", "zorv,iba%d_vcid", "zorv,iba%d_frame_rate",
		"zorv,iba%d_data_format", "zorv,iba%d_max-width", "zorv,iba%d_max-height",
	};
	struct device *dev = isp_dev->dev;
	char name[32];
	u32 j, i;

	if (isp_dev->num_streams > OVRA_MAX_DT_STREAMS) {
		dev_err(dev, "num_streams exceeds maximum allowed (%d)\n", OVRA_MAX_DT_STREAMS);
		return -EINVAL;
	}
	for (j = 0; j < isp_dev->num_streams; j++) {
		int r = ovra_iba_row(isp_dev, j);
		struct ovra_iba_cfg *row;
		u32 *field[ARRAY_SIZE(fmt)];

		if (r >= OVRA_IBA_ROWS) {
			dev_err(dev, "IBA row %d does not exist (isp %u, %u streams)\n", r,
				isp_dev->isp_id, isp_dev->num_streams);
			return -EINVAL;
		}
		row = &isp_dev->iba_cfg[r];
		field[0] = &row->ppc;
		field[1] = &row->vcid;
		field[2] = &row->frame_rate;
		field[3] = &row->data_format;
		field[4] = &row->max_width;
		field[5] = &row->max_height;
		for (i = 0; i < ARRAY_SIZE(fmt); i++) {
			snprintf(name, sizeof(name), fmt[i], r);
			if (ovra_read_u32(dev, name, field[i]))
				return -EINVAL;
		}
		row->row = r;
		dev_dbg(dev, "IBA%d: ppc=%d, vcid=%d, frame_rate=%d, data_format=%d, max_width=%d, max_height=%d\n",
			r, row->ppc, row->vcid, row->frame_rate, row->data_format, row->max_width,
			row->max_height);
	}
	return 0;
}

static int ovra_parse_oba_path(struct ovra_isp_dev *isp_dev, u32 block, const char *path,
			       struct ovra_oba_cfg *cfg, bool *yuv420)
{
	struct device *dev = isp_dev->dev;
	char name[40];

	snprintf(name, sizeof(name), "zorv,oba%u_%s_ppc", block, path);
	if (ovra_read_u32(dev, name, &cfg->ppc))
		return -EINVAL;
	snprintf(name, sizeof(name), "zorv,oba%u_%s_bpp", block, path);
	if (ovra_read_u32(dev, name, &cfg->bpp))
		return -EINVAL;
	snprintf(name, sizeof(name), "zorv,oba%u_%s_data_format", block, path);
	if (device_property_read_string(dev, name, &cfg->data_format)) {
		dev_err(dev, "Failed to read %s\n", name);
		return -EINVAL;
	}
	*yuv420 = !strcasecmp(cfg->data_format, "YUV420");
	return 0;
}

/* Output-buffer adapters serve the stream-out modes, which have a single stream. */
static int ovra_parse_oba(struct ovra_isp_dev *isp_dev)
{
	struct device *dev = isp_dev->dev;
	u32 block = isp_dev->isp_id & 1;

	if (isp_dev->num_streams > 1) {
		dev_err(dev, "num_streams exceeds maximum allowed (%d)\n", OVRA_MAX_DT_STREAMS);
		return -EINVAL;
	}
	if (ovra_parse_oba_path(isp_dev, block, "mp", &isp_dev->oba_mp, &isp_dev->yuv420[0]) ||
	    ovra_parse_oba_path(isp_dev, block, "sp", &isp_dev->oba_sp, &isp_dev->yuv420[1]))
		return -EINVAL;
	dev_dbg(dev, "OBA%d: ppc=%d, bpp=%d, data_format=%s\n", 0, isp_dev->oba_mp.ppc,
		isp_dev->oba_mp.bpp, isp_dev->oba_mp.data_format);
	dev_dbg(dev, "OBA%d: ppc=%d, bpp=%d, data_format=%s\n", 1, isp_dev->oba_sp.ppc,
		isp_dev->oba_sp.bpp, isp_dev->oba_sp.data_format);
	return 0;
}

/*
 * The calibration memory: the device tree's reserved-memory regions where the kernel has them,
 * otherwise the device's memory resource.
 */
static int ovra_parse_memory(struct ovra_isp_dev *isp_dev, struct platform_device *pdev)
{
	u64 base = 0, size = 0;
#ifdef CONFIG_OF_RESERVED_MEM
	struct device_node *np = pdev->dev.of_node;

	if (np) {
		int i, count = of_count_phandle_with_args(np, "memory-region", NULL);

		for (i = 0; i < count; i++) {
			struct device_node *region = of_parse_phandle(np, "memory-region", i);
			struct reserved_mem *rmem;

			if (!region)
				return -EINVAL;
			rmem = of_reserved_mem_lookup(region);
			of_node_put(region);
			if (!rmem)
				return -EINVAL;
			base = rmem->base;
			size = rmem->size;
		}
	} else
#endif
	{
		struct resource *res = platform_get_resource(pdev, IORESOURCE_MEM, 0);

		if (res) {
			base = res->start;
			size = resource_size(res);
		}
	}
	if (size > U32_MAX)
		return -EINVAL;
	isp_dev->rmem_base = base;
	isp_dev->rmem_size = size;
	return 0;
}

int ovra_parse_params(struct ovra_isp_dev *isp_dev, struct platform_device *pdev)
{
	struct device *dev = isp_dev->dev;
	u32 isp_id = 0;

	if (!dev_fwnode(dev)) {
		dev_err(dev, "No device tree node found\n");
		return -EINVAL;
	}
	device_property_read_u32(dev, "isp_id", &isp_id);
	if (isp_id > OVRA_MAX_ISP_ID) {
		dev_err(dev, "Invalid ISP id %d\n", isp_id);
		return -EINVAL;
	}
	isp_dev->isp_id = isp_id;

	if (device_property_read_string(dev, "zorv,io_mode", &isp_dev->io_mode)) {
		dev_err(dev, "Failed to read zorv,io_mode\n");
		return -EINVAL;
	}
	dev_dbg(dev, "zorv,io_mode: %s\n", isp_dev->io_mode);
	if (device_property_read_u32(dev, "zorv,num_streams", &isp_dev->num_streams)) {
		dev_err(dev, "Failed to read zorv,num_streams property\n");
		return -EINVAL;
	}
	dev_dbg(dev, "zorv,num_streams: %u\n", isp_dev->num_streams);
	if (device_property_read_u32(dev, "zorv,mem_inputs", &isp_dev->mem_inputs)) {
		dev_err(dev, "Failed to read zorv,mem_inputs property\n");
		return -EINVAL;
	}
	dev_dbg(dev, "zorv,mem_inputs: %u\n", isp_dev->mem_inputs);
	if (device_property_read_u32(dev, "zorv,rpu", &isp_dev->rpu)) {
		dev_err(dev, "Failed to read zorv,rpu property\n");
		return -EINVAL;
	}
	dev_dbg(dev, "zorv,rpu: %u\n", isp_dev->rpu);

	if (ovra_parse_iba(isp_dev)) {
		dev_err(dev, "Failed to parse IBA parameters\n");
		return -EINVAL;
	}
	if (ovra_parse_memory(isp_dev, pdev))
		return -EINVAL;
	dev_dbg(dev, "%s %d pa:%llu size :%u\n", __func__, __LINE__,
		(unsigned long long)isp_dev->rmem_base, isp_dev->rmem_size);

	if (strlen(isp_dev->io_mode) >= 2 &&
	    !strcmp(isp_dev->io_mode + strlen(isp_dev->io_mode) - 2, "sk") &&
	    ovra_parse_oba(isp_dev)) {
		dev_err(dev, "Failed to parse OBA parameters\n");
		return -EINVAL;
	}
	return 0;
}
