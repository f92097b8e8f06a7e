// SPDX-License-Identifier: GPL-2.0
/*
 * Test hooks, built into the guest test variant of the module only:
 * in /sys/kernel/debug/ovra_tesk/<sub-device>/,
 *   pad_stream_state   write "<pad> <0|1>"
 *   load_event         write "<calib|json|fusa|stop> <pad>"
 *   camdev             write "<call> <bytes>": sends the call's packet for a test handle
 *                      (instance isp_id * 16 + 15, cookie 0x40) with payload bytes
 *                      (7 i + 3) & 0xff after the instance word; <bytes> only for the calls
 *                      whose size the caller gives
 *   camdev_result      the last call's result
 *   camdev_out         what the last call copied back (zeroed before each call)
 *   instance           write "create <pipe>" or "destroy <instance id>": the instance
 *                      table's calls; camdev_result then holds the instance id, or
 *                      0x80000000 | the result of a failure; "hwid <pipe>" reads the
 *                      hardware id of a handle naming that pipe
 * A write answers the request's result, so a test sees what the driver returned.
 */
#include <linux/debugfs.h>
#include <linux/uaccess.h>

#include <linux/slab.h>

#include "mbox_msg.h"
#include "ovra_camdev.h"
#include "ovra_tesk.h"
#include "ovra_testhooks.h"

static struct dentry *ovra_debugfs_root;
static DEFINE_MUTEX(ovra_debugfs_lock);
static unsigned int ovra_debugfs_users;

static int ovra_hook_args(const char __user *buf, size_t len, char *word, size_t word_len,
			  u32 *a, u32 *b)
{
	char text[48];
	int n;

	if (len >= sizeof(text))
		return -EINVAL;
	if (copy_from_user(text, buf, len))
		return -EFAULT;
	text[len] = '\0';
	if (word) {
		char fmt[16];

		snprintf(fmt, sizeof(fmt), "%%%zus %%u", word_len - 1);
		n = sscanf(text, fmt, word, a);
		return n == 2 ? 0 : -EINVAL;
	}
	n = sscanf(text, "%u %u", a, b);
	return n == 2 ? 0 : -EINVAL;
}

static ssize_t ovra_hook_stream(struct file *file, const char __user *buf, size_t len,
				loff_t *ppos)
{
	struct ovra_isp_dev *isp_dev = file->private_data;
	u32 pad, state;
	int ret = ovra_hook_args(buf, len, NULL, 0, &pad, &state);

	if (ret)
		return ret;
	if (pad >= isp_dev->num_pads)
		return -EINVAL;
	isp_dev->pad_stream_state[pad] = state;
	return len;
}

static ssize_t ovra_hook_load(struct file *file, const char __user *buf, size_t len,
			      loff_t *ppos)
{
	struct ovra_isp_dev *isp_dev = file->private_data;
	char word[8];
	u32 pad;
	int ret = ovra_hook_args(buf, len, word, sizeof(word), &pad, NULL);

	if (ret)
		return ret;
	if (!strcmp(word, "calib"))
		ret = ovra_l_calib_event(isp_dev, pad);
	else if (!strcmp(word, "json"))
		ret = ovra_l_json_event(isp_dev, pad);
	else if (!strcmp(word, "fusa"))
		ret = ovra_l_fusa_event(isp_dev, pad);
	else if (!strcmp(word, "stop"))
		ret = ovra_stop_fusa_event(isp_dev, pad);
	else
		return -EINVAL;
	return ret ? ret : len;
}

#define OVRA_HOOK_OUT 1024
static u8 ovra_hook_out[OVRA_HOOK_OUT];
static struct debugfs_blob_wrapper ovra_hook_out_blob = { ovra_hook_out, OVRA_HOOK_OUT };
static u32 ovra_hook_result;

static ssize_t ovra_hook_camdev(struct file *file, const char __user *buf, size_t len,
				loff_t *ppos)
{
	struct ovra_isp_dev *isp_dev = file->private_data;
	CamDeviceContext_t ctx = {
		.ispHwId = isp_dev->isp_id, .ispVtId = 15,
		.instanceId = isp_dev->isp_id * 16 + 15, .cookie = 0x40,
	};
	const struct ovra_call *call;
	u32 in_len = 0, i;
	char name[40];
	u8 *in;
	int ret = ovra_hook_args(buf, len, name, sizeof(name), &in_len, NULL);

	if (ret)
		return ret;
	for (i = 0; i < OVRA_CALL_COUNT; i++)
		if (!strcmp(ovra_calls[i].name, name))
			break;
	if (i == OVRA_CALL_COUNT || in_len > MBOX_MAX_PAYLOAD)
		return -EINVAL;
	call = &ovra_calls[i];
	if (call->size)
		in_len = call->size - 4;
	in = kmalloc(max(in_len, 1u), GFP_KERNEL);
	if (!in)
		return -ENOMEM;
	for (i = 0; i < in_len; i++)
		in[i] = (7 * i + 3) & 0xff;
	memset(ovra_hook_out, 0, sizeof(ovra_hook_out));
	ret = ovra_call(isp_dev, call - ovra_calls, &ctx, in, in_len, ovra_hook_out,
			min_t(u32, 4 + in_len - call->out_offset, OVRA_HOOK_OUT));
	kfree(in);
	ovra_hook_result = ret;
	return len;
}

/* The handles the instance hook created, by instance id. */
static CamDeviceContext_t *ovra_hook_handles[OVRA_CAMDEV_PIPES * OVRA_CAMDEV_SLOTS];

static ssize_t ovra_hook_instance(struct file *file, const char __user *buf, size_t len,
				  loff_t *ppos)
{
	struct ovra_isp_dev *isp_dev = file->private_data;
	CamDeviceContext_t *ctx = NULL;
	char word[8];
	u32 n;
	int ret = ovra_hook_args(buf, len, word, sizeof(word), &n, NULL);

	if (ret)
		return ret;
	if (!strcmp(word, "create")) {
		CamDeviceCreateConfig cfg;

		/* Port 0's configuration on the pipe named. */
		ovra_create_config(isp_dev, 0, &cfg);
		cfg.ispHwId = n;
		ret = kvo_cam_device_create(isp_dev, &cfg, &ctx);
		if (!ret && ctx->instanceId < ARRAY_SIZE(ovra_hook_handles))
			ovra_hook_handles[ctx->instanceId] = ctx;
		ovra_hook_result = ret ? 0x80000000u | ret : ctx->instanceId;
		return len;
	}
	if (!strcmp(word, "hwid")) {
		CamDeviceContext_t probe = { .ispHwId = n };
		u32 hw = 0;

		ret = kvo_cam_device_get_hardware_id(&probe, &hw);
		ovra_hook_result = ret ? 0x80000000u | ret : hw;
		return len;
	}
	if (strcmp(word, "destroy") || n >= ARRAY_SIZE(ovra_hook_handles) || !ovra_hook_handles[n])
		return -EINVAL;
	ret = kvo_cam_device_destroy(isp_dev, ovra_hook_handles[n]);
	if (!ret)
		ovra_hook_handles[n] = NULL;
	ovra_hook_result = ret ? 0x80000000u | ret : n;
	return len;
}

static const struct file_operations ovra_hook_instance_fops = {
	.owner = THIS_MODULE,
	.open = simple_open,
	.write = ovra_hook_instance,
};

static const struct file_operations ovra_hook_camdev_fops = {
	.owner = THIS_MODULE,
	.open = simple_open,
	.write = ovra_hook_camdev,
};

static const struct file_operations ovra_hook_stream_fops = {
	.owner = THIS_MODULE,
	.open = simple_open,
	.write = ovra_hook_stream,
};

static const struct file_operations ovra_hook_load_fops = {
	.owner = THIS_MODULE,
	.open = simple_open,
	.write = ovra_hook_load,
};

static struct dentry *ovra_hook_dir(struct ovra_isp_dev *isp_dev)
{
	return debugfs_lookup(isp_dev->sd.name, ovra_debugfs_root);
}

void ovra_testhooks_add(struct ovra_isp_dev *isp_dev)
{
	struct dentry *dir;

	mutex_lock(&ovra_debugfs_lock);
	if (!ovra_debugfs_users++)
		ovra_debugfs_root = debugfs_create_dir("ovra_tesk", NULL);
	mutex_unlock(&ovra_debugfs_lock);
	dir = debugfs_create_dir(isp_dev->sd.name, ovra_debugfs_root);
	debugfs_create_file("pad_stream_state", 0200, dir, isp_dev, &ovra_hook_stream_fops);
	debugfs_create_file("load_event", 0200, dir, isp_dev, &ovra_hook_load_fops);
	debugfs_create_file("camdev", 0200, dir, isp_dev, &ovra_hook_camdev_fops);
	debugfs_create_file("instance", 0200, dir, isp_dev, &ovra_hook_instance_fops);
	debugfs_create_u32("camdev_result", 0400, dir, &ovra_hook_result);
	debugfs_create_blob("camdev_out", 0400, dir, &ovra_hook_out_blob);
}

void ovra_testhooks_remove(struct ovra_isp_dev *isp_dev)
{
	struct dentry *dir = ovra_hook_dir(isp_dev);

	debugfs_remove_recursive(dir);
	dput(dir);
	mutex_lock(&ovra_debugfs_lock);
	if (!--ovra_debugfs_users) {
		debugfs_remove_recursive(ovra_debugfs_root);
		ovra_debugfs_root = NULL;
	}
	mutex_unlock(&ovra_debugfs_lock);
}
