// SPDX-License-Identifier: GPL-2.0
/*
 * Test hooks, built into the guest test variant of the module only:
 * in /sys/kernel/debug/ovra_tesk/<sub-device>/,
 *   pad_stream_state   write "<pad> <0|1>"
 *   load_event         write "<calib|json|fusa|stop> <pad>"
 * A write answers the request's result, so a test sees what the driver returned.
 */
#include <linux/debugfs.h>
#include <linux/uaccess.h>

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
