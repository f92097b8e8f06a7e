// SPDX-License-Identifier: GPL-2.0
/*
 * The configuration file /proc/kvo/isp_subdev<id>: per port the sensor, its mode, the
 * calibration and tuning files, output types, virtual channel, sensor and I2C ids and buffer
 * type. The pipeline control service parses the text line by line, so the text is a format.
 *
 * Only the owner may write, and a write is checked whole before anything is applied.
 */
#include <linux/ctype.h>
#include <linux/namei.h>
#include <linux/proc_fs.h>
#include <linux/seq_file.h>
#include <linux/slab.h>
#include <linux/uaccess.h>
#include <media/media-device.h>

#include "ovra_tesk.h"

#define OVRA_PROC_MODE  0644
/* A full configuration of four ports fits many times over. */
#define OVRA_PROC_WRITE_MAX 16384

struct ovra_proc {
	struct proc_dir_entry *entry;
	struct ovra_isp_dev *isp_dev;
	struct mutex lock;	/* serialises reads and writes of the file */
};

/* The "kvo" directory belongs to the module: made by the first device, removed at unload. */
static DEFINE_MUTEX(ovra_proc_dir_lock);
static struct proc_dir_entry *ovra_proc_dir;

enum ovra_proc_key_kind { KEY_TEXT, KEY_PATH, KEY_MODE, KEY_NUMBER, KEY_VCID, KEY_OUTPUT };

struct ovra_proc_key {
	const char *key;
	enum ovra_proc_key_kind kind;
	size_t (*field)(struct ovra_isp_dev *isp_dev, u32 port, void **where);
};

#define OVRA_FIELD(fn, expr)							\
static size_t fn(struct ovra_isp_dev *isp_dev, u32 port, void **where)		\
{										\
	*where = &(expr);							\
	return sizeof(expr);							\
}

OVRA_FIELD(field_sensor, isp_dev->isp_ports[port].sensor.Name)
OVRA_FIELD(field_mode, isp_dev->isp_ports[port].sensor.Mode)
OVRA_FIELD(field_calib, isp_dev->isp_ports[port].sensor.Calib)
OVRA_FIELD(field_manu, isp_dev->isp_ports[port].sensor.ManuJson)
OVRA_FIELD(field_auto, isp_dev->isp_ports[port].sensor.AutoJson)
OVRA_FIELD(field_one, isp_dev->isp_ports[port].sensor.OneJson)
OVRA_FIELD(field_fusa, isp_dev->isp_ports[port].fusa_json)
OVRA_FIELD(field_sensor_id, isp_dev->isp_ports[port].sensor.sensor_id)
OVRA_FIELD(field_i2c_id, isp_dev->isp_ports[port].sensor.i2c_id)
OVRA_FIELD(field_bufmode, isp_dev->isp_ports[port].buffer_type)

static const struct ovra_proc_key ovra_proc_keys[] = {
	{ "sensor", KEY_TEXT, field_sensor },
	{ "mode", KEY_MODE, field_mode },
	{ "calib", KEY_PATH, field_calib },
	{ "manu_json", KEY_PATH, field_manu },
	{ "auto_json", KEY_PATH, field_auto },
	{ "one_json", KEY_PATH, field_one },
	{ "fusa_json", KEY_PATH, field_fusa },
	{ "output_type", KEY_OUTPUT, NULL },
	{ "vc_id", KEY_VCID, NULL },
	{ "sensor_id", KEY_NUMBER, field_sensor_id },
	{ "i2c_id", KEY_NUMBER, field_i2c_id },
	{ "bufmode", KEY_TEXT, field_bufmode },
};

/* Odd ISPs take their one stream from the adapter row at the top. */
static struct ovra_iba_cfg *ovra_proc_iba(struct ovra_isp_dev *isp_dev, u32 port)
{
	return &isp_dev->iba_cfg[isp_dev->isp_id & 1 ? OVRA_IBA_ROWS - 1 : port];
}

static const char *ovra_out_type_name(u32 type)
{
	return type == 0 ? "memory" : type == 1 ? "stream" : "invalid";
}

static int ovra_proc_show(struct seq_file *m, void *v)
{
	struct ovra_proc *proc = m->private;
	struct ovra_isp_dev *isp_dev = proc->isp_dev;
	struct media_device *mdev = isp_dev->sd.entity.graph_obj.mdev;
	u32 pad, port, last_port = U32_MAX;

	mutex_lock(&proc->lock);
	if (mdev)
		mutex_lock(&mdev->graph_mutex);
	seq_puts(m, "/******isp configuration******/\n");
	for (pad = 0; pad < isp_dev->num_pads; pad++) {
		struct ovra_isp_port *p;
		u32 *out;

		port = ovra_pad_port(pad);
		if (port == last_port || !media_pad_remote_pad_first(&isp_dev->pads[pad]))
			continue;
		last_port = port;
		p = &isp_dev->isp_ports[port];
		out = isp_dev->out_type[port];
		seq_printf(m, "isp%d port%d:\n", isp_dev->isp_id, port);
		seq_printf(m, "output_type: %s %s %s %s\n", ovra_out_type_name(out[0]),
			   ovra_out_type_name(out[1]), ovra_out_type_name(out[2]),
			   ovra_out_type_name(out[3]));
		seq_printf(m, "sensor      : %s\n", p->sensor.Name);
		seq_printf(m, "mode        : %u\n", p->sensor.Mode);
		seq_printf(m, "calib       : %s\n", p->sensor.Calib);
		seq_printf(m, "manu_json   : %s\n", p->sensor.ManuJson);
		seq_printf(m, "auto_json   : %s\n", p->sensor.AutoJson);
		seq_printf(m, "one_json    : %s\n", p->sensor.OneJson);
		seq_printf(m, "vc_id       : %u\n", ovra_proc_iba(isp_dev, port)->vcid);
		seq_printf(m, "sensor_id   : %u\n", p->sensor.sensor_id);
		seq_printf(m, "i2c_id      : %u\n", p->sensor.i2c_id);
		seq_printf(m, "buffer_type : %s\n", p->buffer_type);
		seq_printf(m, "fusa_json   : %s\n", p->fusa_json);
		seq_puts(m, "#################################\n");
	}
	if (mdev)
		mutex_unlock(&mdev->graph_mutex);
	mutex_unlock(&proc->lock);
	return 0;
}

static int ovra_proc_open(struct inode *inode, struct file *file)
{
	return single_open(file, ovra_proc_show, pde_data(inode));
}

static const struct ovra_proc_key *ovra_proc_find(const char *key, size_t len)
{
	unsigned int i;

	for (i = 0; i < ARRAY_SIZE(ovra_proc_keys); i++)
		if (strlen(ovra_proc_keys[i].key) == len && !strncmp(ovra_proc_keys[i].key, key, len))
			return &ovra_proc_keys[i];
	return NULL;
}

/* Values carry no control characters and no '='; blanks already split the tokens. */
static bool ovra_proc_value_clean(const char *value)
{
	for (; *value; value++)
		if (iscntrl(*value) || *value == '=')
			return false;
	return true;
}

/*
 * One token: a leading digit selects the port, "key=value" sets a field of it. With `apply`
 * false nothing changes and the token is only checked; with it true the checked token is
 * applied. Returns 0, -EINVAL for a bad value, or -ENOENT when a path does not exist.
 */
static int ovra_proc_token(struct ovra_isp_dev *isp_dev, char *token, bool apply, u32 *port,
			   u32 *out_count)
{
	const struct ovra_proc_key *key;
	char *value, *piece;
	void *where;
	size_t size;
	u32 number;

	if (isdigit(token[0])) {
		*port = token[0] - '0';
		return 0;
	}
	if (*port >= OVRA_MAX_PORTS)
		return 0;
	value = strchr(token, '=');
	if (!value)
		return 0;
	key = ovra_proc_find(token, value - token);
	value++;
	if (!key)
		return 0;
	if (!ovra_proc_value_clean(value)) {
		dev_err(isp_dev->dev, "procfs: %.*s value has control characters or '='\n",
			(int)(value - 1 - token), token);
		return -EINVAL;
	}
	size = key->field ? key->field(isp_dev, *port, &where) : 0;

	switch (key->kind) {
	case KEY_TEXT:
	case KEY_PATH:
		if (strlen(value) >= size) {
			dev_err(isp_dev->dev, "procfs: %s value longer than %zu characters\n",
				key->key, size - 1);
			return -EINVAL;
		}
		if (!apply)
			return 0;
		memset(where, 0, size);
		strscpy(where, value, size);
		if (key->kind == KEY_PATH && value[0]) {
			struct path path;

			if (kern_path(value, LOOKUP_FOLLOW, &path)) {
				dev_err(isp_dev->dev, "procfs: %s path '%s' does not exist\n",
					key->key, value);
				memset(where, 0, size);
				return -ENOENT;
			}
			path_put(&path);
		}
		return 0;
	case KEY_MODE:
	case KEY_NUMBER:
	case KEY_VCID:
		/* Numeric keys ignore what does not begin with a digit, and refuse what is not a number. */
		if (!isdigit(value[0]))
			return 0;
		if (kstrtou32(value, 0, &number)) {
			dev_err(isp_dev->dev, "procfs: %s value '%s' is not a number\n", key->key,
				value);
			return -EINVAL;
		}
		if (!apply)
			return 0;
		if (key->kind == KEY_MODE)
			*(u8 *)where = number;
		else if (key->kind == KEY_NUMBER)
			*(u32 *)where = number;
		else
			ovra_proc_iba(isp_dev, *port)->vcid = number;
		return 0;
	case KEY_OUTPUT:
		if (!apply)
			return 0;
		/* Pieces that begin with a digit fill the next of the four output types. */
		while ((piece = strsep(&value, ",")) && *out_count < OVRA_NUM_PATHS) {
			if (isdigit(piece[0]))
				isp_dev->out_type[*port][(*out_count)++] = piece[0] - '0';
		}
		return 0;
	}
	return 0;
}

/* Walks the tokens once; `apply` false checks them all, true applies them in order. */
static int ovra_proc_walk(struct ovra_isp_dev *isp_dev, char *text, bool apply)
{
	u32 port = 0, out_count = 0;
	int result = 0, ret;
	char *token;

	while ((token = strsep(&text, " "))) {
		ret = ovra_proc_token(isp_dev, token, apply, &port, &out_count);
		if (ret == -EINVAL)
			return ret;
		if (ret)
			result = ret;
	}
	return result;
}

static ssize_t ovra_proc_write(struct file *file, const char __user *buf, size_t len,
			       loff_t *ppos)
{
	struct ovra_proc *proc = pde_data(file_inode(file));
	struct ovra_isp_dev *isp_dev = proc->isp_dev;
	char *text, *copy;
	int ret;

	if (len > OVRA_PROC_WRITE_MAX)
		return -EINVAL;
	text = kzalloc(len + 1, GFP_KERNEL);
	if (!text)
		return -ENOMEM;
	if (copy_from_user(text, buf, len)) {
		kfree(text);
		return -EFAULT;
	}
	/* One trailing newline ends the line; every other byte belongs to it. */
	if (len && text[len - 1] == '\n')
		text[len - 1] = '\0';
	copy = kstrdup(text, GFP_KERNEL);
	if (!copy) {
		kfree(text);
		return -ENOMEM;
	}

	mutex_lock(&proc->lock);
	ret = ovra_proc_walk(isp_dev, copy, false);
	if (!ret) {
		mutex_lock(&isp_dev->sensor_lock);
		ret = ovra_proc_walk(isp_dev, text, true);
		mutex_unlock(&isp_dev->sensor_lock);
	}
	mutex_unlock(&proc->lock);
	kfree(copy);
	kfree(text);
	return ret ? ret : len;
}

static const struct proc_ops ovra_procfs_ops = {
	.proc_open = ovra_proc_open,
	.proc_read = seq_read,
	.proc_write = ovra_proc_write,
	.proc_lseek = seq_lseek,
	.proc_release = single_release,
};

int ovra_procfs_register(struct ovra_isp_dev *isp_dev, struct ovra_proc **handle)
{
	struct ovra_proc *proc;
	char name[16];

	if (!isp_dev)
		return -1;
	proc = devm_kzalloc(isp_dev->dev, sizeof(*proc), GFP_KERNEL);
	if (!proc)
		return -ENOMEM;
	proc->isp_dev = isp_dev;
	mutex_init(&proc->lock);

	mutex_lock(&ovra_proc_dir_lock);
	if (!ovra_proc_dir)
		ovra_proc_dir = proc_mkdir("kvo", NULL);
	mutex_unlock(&ovra_proc_dir_lock);
	if (!ovra_proc_dir)
		return -EFAULT;
	snprintf(name, sizeof(name), "isp_subdev%d", isp_dev->isp_id);
	proc->entry = proc_create_data(name, OVRA_PROC_MODE, ovra_proc_dir, &ovra_procfs_ops, proc);
	if (!proc->entry)
		return -EFAULT;
	*handle = proc;
	return 0;
}

void ovra_procfs_unregister(struct ovra_proc *handle)
{
	if (handle && handle->entry)
		proc_remove(handle->entry);
}

void ovra_procfs_exit(void)
{
	proc_remove(ovra_proc_dir);
	ovra_proc_dir = NULL;
}
