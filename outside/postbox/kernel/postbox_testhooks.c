// SPDX-License-Identifier: GPL-2.0
/*
 * Test hook, built into the guest test variant of the module only:
 * /sys/kernel/debug/ovra_postbox/send
 *   write "<acked|data> <rpu> <isp> <cmd> <cookie> <payload_size>": sends the command as a
 *         kernel client registered for ISP <isp> would, and returns when the call does. The
 *         payload is the instance word <isp> * 16, then bytes 0, 1, 2 ... (low bytes of their
 *         offset from byte 4).
 *   read  "result <r>\npayload <hex of payload_size bytes>\n" of the last call.
 */
#include <linux/debugfs.h>
#include <linux/slab.h>
#include <linux/uaccess.h>

#include "postbox_internal.h"

static struct dentry *hook_dir;
static DEFINE_MUTEX(hook_lock);
static struct ovra_postbox_client hook_client;
static char *hook_report;	/* under hook_lock */

static int hook_call(bool data, u32 rpu, u32 isp, u32 cmd, u32 cookie, u32 size)
{
	struct ovra_rpu_dev *dev = ovra_postbox_get_rpu_dev(rpu);
	payload_template *pkt;
	size_t at = 0, room;
	int ret;
	u32 i;

	if (!dev || rpu > U8_MAX || size < 4 || size > MBOX_MAX_PAYLOAD)
		return -EINVAL;
	pkt = kzalloc(sizeof(*pkt), GFP_KERNEL);
	room = 32 + 2 * (size_t)size;
	kfree(hook_report);
	hook_report = kmalloc(room, GFP_KERNEL);
	if (!pkt || !hook_report) {
		kfree(pkt);
		return -ENOMEM;
	}
	pkt->type = CMD;
	pkt->cookie = cookie;
	pkt->payload_size = size;
	*(u32 *)pkt->payload = isp * 16;
	for (i = 4; i < size; i++)
		pkt->payload[i] = (u8)(i - 4);

	hook_client.isp_id = isp;
	ret = ovra_postbox_attach_isp(dev, &hook_client);
	if (!ret) {
		ret = data ? zorv_send_mbox_data_cmd(&hook_client, cmd, pkt,
						     MBOX_PACKET_HEADER_SIZE + size, rpu,
						     OVRA_POSTBOX_PAYLOAD_CMD)
			   : zorv_send_mbox_acked_cmd(&hook_client, cmd, pkt,
						      MBOX_PACKET_HEADER_SIZE + size, rpu,
						      OVRA_POSTBOX_PAYLOAD_CMD);
		ovra_postbox_detach_isp(dev, &hook_client);
	}
	at += scnprintf(hook_report + at, room - at, "result %d\npayload ", ret);
	for (i = 0; i < size; i++)
		at += scnprintf(hook_report + at, room - at, "%02x", pkt->payload[i]);
	scnprintf(hook_report + at, room - at, "\n");
	kfree(pkt);
	return 0;
}

static ssize_t hook_write(struct file *file, const char __user *buf, size_t len, loff_t *ppos)
{
	u32 rpu, isp, cmd, cookie, size;
	char text[80], kind[8];
	int ret;

	if (len >= sizeof(text))
		return -EINVAL;
	if (copy_from_user(text, buf, len))
		return -EFAULT;
	text[len] = '\0';
	if (sscanf(text, "%7s %u %u %u %u %u", kind, &rpu, &isp, &cmd, &cookie, &size) != 6 ||
	    (strcmp(kind, "acked") && strcmp(kind, "data")))
		return -EINVAL;
	mutex_lock(&hook_lock);
	ret = hook_call(!strcmp(kind, "data"), rpu, isp, cmd, cookie, size);
	mutex_unlock(&hook_lock);
	return ret ? ret : len;
}

static ssize_t hook_read(struct file *file, char __user *buf, size_t len, loff_t *ppos)
{
	ssize_t ret = 0;

	mutex_lock(&hook_lock);
	if (hook_report)
		ret = simple_read_from_buffer(buf, len, ppos, hook_report, strlen(hook_report));
	mutex_unlock(&hook_lock);
	return ret;
}

static const struct file_operations hook_fops = {
	.owner = THIS_MODULE,
	.open = simple_open,
	.read = hook_read,
	.write = hook_write,
	.llseek = default_llseek,
};

int postbox_testhooks_init(void)
{
	hook_dir = debugfs_create_dir("ovra_postbox", NULL);
	debugfs_create_file("send", 0600, hook_dir, NULL, &hook_fops);
	return 0;
}

void postbox_testhooks_exit(void)
{
	debugfs_remove_recursive(hook_dir);
	kfree(hook_report);
	hook_report = NULL;
}
