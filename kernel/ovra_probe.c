// SPDX-License-Identifier: GPL-2.0
/*
 * ISP sub-device driver: module registration, the device-tree binding, probe and remove.
 * One platform device stands for one ISP of the SoC; the firmware on a real-time core runs the
 * ISP and the driver reaches it through the mailbox module.
 */
#include <linux/io.h>
#include <linux/module.h>
#include <linux/of.h>
#include <linux/property.h>
#include <linux/slab.h>
#include <media/v4l2-fwnode.h>

#include "ovra_camdev.h"
#include "ovra_compat.h"
#include "ovra_tesk.h"
#include "ovra_testhooks.h"

// Builds the state of an ISP at probe and takes it apart again at remove, with a reference count
// between the two because an open node can outlast the device. Probe goes from parsed parameters
// to the mailbox, pads, event channel, reserved memory and controls, and then makes the sub-device
// visible through the notifier, the async registration and the procfs file. From there the V4L2
// core calls back into the open, close, registered and release hooks, and the async notifier links
// sensors as they bind. Teardown flags such as mbox_attached and notifier_registered let the error
// path and remove share the same helpers without undoing a step twice.
unsigned char ovra_fmc_id;
// Mode 0644 also lets root change the value through sysfs while the module is loaded.
module_param_named(fmc_id, ovra_fmc_id, byte, 0644);
MODULE_PARM_DESC(fmc_id, "FMC board selection: 0=FMC0 , 1=FMC1");

/* Default sensor id of ports 0..3 on the FMC boards. */
static const u32 sensor_dev_id[OVRA_MAX_PORTS] = { 2, 6, 5, 10 };

#define OVRA_FIFO_BYTES (OVRA_POSTBOX_RESP_SLOTS * sizeof(u64))

// Prepares one port's completions, locks and two FIFOs. The buffers are device-managed, so an
// error return needs no freeing here, and they stay valid until the driver core releases the
// device's resources after remove, by which time the mailbox client has been detached.
static int ovra_init_mbox_port(struct ovra_isp_dev *isp_dev, u32 port)
{
	struct ovra_postbox_port *res = &isp_dev->mbox.port[port];
	void *ack_buf, *data_buf;
	int i;

	for (i = 0; i < OVRA_POSTBOX_RESP_SLOTS; i++)
		init_completion(&res->resp[i]);
	init_completion(&res->ack_done);
	mutex_init(&res->ack_fifo_lock);
	ack_buf = devm_kzalloc(isp_dev->dev, OVRA_FIFO_BYTES, GFP_KERNEL);
	// kfifo_init() takes the size in bytes and divides it by the element size itself; it fails if
	// fewer than two elements fit.
	if (!ack_buf || kfifo_init(&res->ack_fifo, ack_buf, OVRA_FIFO_BYTES)) {
		dev_err(isp_dev->dev, "Failed to allocate cmd_ack_fifo[%d]\n", port);
		return -EINVAL;
	}
	init_completion(&res->data_done);
	mutex_init(&res->data_fifo_lock);
	data_buf = devm_kzalloc(isp_dev->dev, OVRA_FIFO_BYTES, GFP_KERNEL);
	if (!data_buf || kfifo_init(&res->data_fifo, data_buf, OVRA_FIFO_BYTES)) {
		dev_err(isp_dev->dev, "Failed to allocate data_fifo[%d]\n", port);
		return -EINVAL;
	}
	return 0;
}

// Binds this ISP to its RPU. The client is filled in completely before it is attached, and
// attaching is the last step that can fail, so an error return from here leaves nothing attached.
static int ovra_init_mbox(struct ovra_isp_dev *isp_dev)
{
	struct device *dev = isp_dev->dev;
	u32 port;
	int ret;

	isp_dev->rpu_dev = ovra_postbox_get_rpu_dev(isp_dev->rpu);
	if (!isp_dev->rpu_dev) {
		dev_err(dev, "Failed to find or create RPU: %d\n", isp_dev->rpu);
		return -EINVAL;
	}
	// The device tree may ask for five streams, but the per-port arrays have four entries. This
	// check keeps 0 and 5 away from the loops here and in probe that index by num_streams.
	if (isp_dev->num_streams < 1 || isp_dev->num_streams > OVRA_MAX_PORTS) {
		dev_err(dev, "Invalid num_streams=%u (valid 1-%u)\n", isp_dev->num_streams,
			OVRA_MAX_PORTS);
		return -EINVAL;
	}
	isp_dev->mbox.owner = isp_dev;
	isp_dev->mbox.isp_id = isp_dev->isp_id;
	isp_dev->mbox.num_ports = isp_dev->num_streams;
	for (port = 0; port < isp_dev->num_streams; port++) {
		ret = ovra_init_mbox_port(isp_dev, port);
		if (ret)
			return ret;
	}
	if (!isp_dev->rpu_dev->tx_chan || !isp_dev->rpu_dev->rx_chan) {
		dev_err(dev, "No TX or RX Channel found on RPU: %d\n", isp_dev->rpu);
		return -EINVAL;
	}
	isp_dev->tx_chan = isp_dev->rpu_dev->tx_chan;
	isp_dev->rx_chan = isp_dev->rpu_dev->rx_chan;
	ret = ovra_postbox_attach_isp(isp_dev->rpu_dev, &isp_dev->mbox);
	if (ret) {
		dev_err(dev, "ISP slot %u of RPU %d is taken: %d\n", isp_dev->isp_id, isp_dev->rpu,
			ret);
		return -EINVAL;
	}
	// Tells the teardown code that there is a client to detach; whoever detaches clears it again.
	isp_dev->mbox_attached = true;
	return 0;
}

static int ovra_subdev_open(struct v4l2_subdev *sd, struct v4l2_subdev_fh *fh)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);

	mutex_lock(&isp_dev->mlock);
	isp_dev->open_count++;
	mutex_unlock(&isp_dev->mlock);
	return 0;
}

// Drops the handle's event state first, then its count. With two handles open, the first close
// goes from 2 to 1 and leaves the pipeline alone; the second reaches 0 and takes it down. After
// remove the take-down is skipped, because remove has already done it and detached the mailbox.
static int ovra_subdev_close(struct v4l2_subdev *sd, struct v4l2_subdev_fh *fh)
{
	struct ovra_isp_dev *isp_dev = sd_to_isp(sd);

	bool last;

	ovra_event_fh_closed(isp_dev, &fh->vfh);
	mutex_lock(&isp_dev->mlock);
	// The decision is made under mlock, but the take-down runs after the lock is dropped.
	last = !--isp_dev->open_count;
	mutex_unlock(&isp_dev->mlock);
	/*
	 * Nobody is left to use what the set-up made (a query's lazy set-up, or the stream of an
	 * opener that ended without its stream-off): the next opener's set-up starts afresh.
	 */
	if (last && !isp_dev->removed)
		ovra_pad_take_down(isp_dev);
	return 0;
}

// Runs when the last reference goes, which may be long after remove if a process kept the node
// open. It also serves a probe that failed early: pointers that were not yet allocated are NULL
// from kzalloc(), which kfree() accepts.
static void ovra_isp_free(struct kref *ref)
{
	struct ovra_isp_dev *isp_dev = container_of(ref, struct ovra_isp_dev, ref);

	ovra_ctrl_destroy(isp_dev);
	media_entity_cleanup(&isp_dev->sd.entity);
	kfree(isp_dev->mapped_drv);
	kfree(isp_dev->pads);
	kfree(isp_dev->pad_cfg);
	kfree(isp_dev);
}

void ovra_isp_put(struct ovra_isp_dev *isp_dev)
{
	kref_put(&isp_dev->ref, ovra_isp_free);
}

/* The registered sub-device holds the state until its node's last user has gone. */
static int ovra_subdev_registered(struct v4l2_subdev *sd)
{
	kref_get(&sd_to_isp(sd)->ref);
	return 0;
}

static void ovra_subdev_release(struct v4l2_subdev *sd)
{
	// Pairs with the reference taken in ovra_subdev_registered(). The sub-device is embedded in
	// the state, so this may free sd itself.
	ovra_isp_put(sd_to_isp(sd));
}

static const struct v4l2_subdev_internal_ops ovra_internal_ops = {
	.registered = ovra_subdev_registered,
	.open = ovra_subdev_open,
	.close = ovra_subdev_close,
	.release = ovra_subdev_release,
};

static const struct v4l2_subdev_core_ops ovra_core_ops = {
	.ioctl = ovra_priv_ioctl,
	.subscribe_event = ovra_subscribe_event,
	.unsubscribe_event = ovra_unsubscribe_event,
};

static const struct v4l2_subdev_ops ovra_subdev_ops = {
	.core = &ovra_core_ops,
	.video = &ovra_video_ops,
	.pad = &ovra_pad_ops,
};

// Accepts any link change, since no driver state depends on it here.
static int ovra_link_setup(struct media_entity *entity, const struct media_pad *local,
			   const struct media_pad *remote, u32 flags)
{
	return 0;
}

// The 1-to-1 helper makes the firmware-node port number equal to the pad index, which the notifier
// code below relies on too.
static const struct media_entity_operations ovra_entity_ops = {
	.get_fwnode_pad = v4l2_subdev_get_fwnode_pad_1_to_1,
	.link_setup = ovra_link_setup,
	.link_validate = v4l2_subdev_link_validate,
};

/* A bound sensor: link each of its source pads to the ISP pad its endpoint names. */
static int ovra_notifier_bound(struct v4l2_async_notifier *notifier, struct v4l2_subdev *sd,
			       ovra_async_match *match)
{
	struct ovra_isp_dev *isp_dev = container_of(notifier, struct ovra_isp_dev, notifier);
	struct fwnode_handle *ep;
	int ret = 0;

	fwnode_graph_for_each_endpoint(sd->fwnode, ep) {
		struct v4l2_fwnode_link link;

		ret = v4l2_fwnode_parse_link(ep, &link);
		if (ret) {
			dev_err(isp_dev->dev, "failed to parse link for %pfw: %d\n", ep, ret);
			continue;
		}
		// Port numbers come from the firmware description and are used as pad indexes, so both
		// ends are checked before either array is touched.
		if (link.local_port >= sd->entity.num_pads ||
		    link.remote_port >= isp_dev->num_pads) {
			dev_err(isp_dev->dev, "link %s:%u -> %s:%u names a pad that does not exist\n",
				sd->entity.name, link.local_port, isp_dev->sd.entity.name,
				link.remote_port);
			v4l2_fwnode_put_link(&link);
			ret = -EINVAL;
			continue;
		}
		// Data flows from sensor to ISP, so the sensor's own sink pads get no link from here.
		if (sd->entity.pads[link.local_port].flags & MEDIA_PAD_FL_SINK) {
			v4l2_fwnode_put_link(&link);
			continue;
		}
		ret = media_create_pad_link(&sd->entity, link.local_port, &isp_dev->sd.entity,
					    link.remote_port, MEDIA_LNK_FL_ENABLED);
		if (ret) {
			dev_err(isp_dev->dev, "failed to create %s:%u -> %s:%u link\n",
				sd->entity.name, link.local_port, isp_dev->sd.entity.name,
				link.remote_port);
			v4l2_fwnode_put_link(&link);
			// The loop macro drops the endpoint reference when it advances; leaving early means
			// dropping it by hand.
			fwnode_handle_put(ep);
			return ret;
		}
		v4l2_fwnode_put_link(&link);
	}
	return ret;
}

// Nothing to undo: the media core removes an entity's links when the entity is unregistered.
static void ovra_notifier_unbind(struct v4l2_async_notifier *notifier, struct v4l2_subdev *sd,
				 ovra_async_match *match)
{
}

static const struct v4l2_async_notifier_operations ovra_notify_ops = {
	.bound = ovra_notifier_bound,
	.unbind = ovra_notifier_unbind,
};

// Lays out five pads per port, the first a sink and the other four sources. With 4 streams n is 20
// and pads 0, 5, 10 and 15 are sinks; pad 7 gives 7 % 5 = 2, a source of port 1.
static int ovra_init_pads(struct ovra_isp_dev *isp_dev)
{
	u32 i, n = isp_dev->num_streams * OVRA_PADS_PER_PORT;

	isp_dev->pads = kcalloc(n, sizeof(*isp_dev->pads), GFP_KERNEL);
	isp_dev->pad_cfg = kcalloc(n, sizeof(*isp_dev->pad_cfg), GFP_KERNEL);
	// Whichever array was allocated is freed by ovra_isp_free(), and num_pads stays 0 until both
	// exist.
	if (!isp_dev->pads || !isp_dev->pad_cfg)
		return -ENOMEM;
	isp_dev->num_pads = n;
	for (i = 0; i < n; i++) {
		isp_dev->pads[i].flags = i % OVRA_PADS_PER_PORT ? MEDIA_PAD_FL_SOURCE
								: MEDIA_PAD_FL_SINK;
		INIT_LIST_HEAD(&isp_dev->pad_cfg[i].bufs);
		spin_lock_init(&isp_dev->pad_cfg[i].lock);
	}
	ovra_pads_init(isp_dev);
	return media_entity_pads_init(&isp_dev->sd.entity, n, isp_dev->pads);
}

// Adds one expected remote per connected sink pad, stepping 0, 5, 10, 15. A port without an
// endpoint, or whose endpoint leads nowhere, is skipped, so a partly wired board still probes.
static int ovra_register_notifier(struct ovra_isp_dev *isp_dev)
{
	struct fwnode_handle *fwnode = dev_fwnode(isp_dev->dev);
	u32 pad;
	int ret;

	ovra_async_nf_init(&isp_dev->notifier, &isp_dev->sd);
	isp_dev->notifier.ops = &ovra_notify_ops;
	for (pad = 0; fwnode && pad < isp_dev->num_pads; pad += OVRA_PADS_PER_PORT) {
		struct fwnode_handle *ep, *remote;
		ovra_async_match *match;

		ep = fwnode_graph_get_endpoint_by_id(fwnode, pad, 0, FWNODE_GRAPH_ENDPOINT_NEXT);
		if (!ep)
			continue;
		remote = fwnode_graph_get_remote_endpoint(ep);
		if (!remote) {
			fwnode_handle_put(ep);
			continue;
		}
		// The remote was fetched just to learn that it exists; the add call below works from the
		// local endpoint.
		fwnode_handle_put(remote);
		match = v4l2_async_nf_add_fwnode_remote(&isp_dev->notifier, ep, ovra_async_match);
		fwnode_handle_put(ep);
		// -EEXIST means this remote is already on the notifier, which is no reason to fail.
		if (IS_ERR(match) && PTR_ERR(match) != -EEXIST) {
			v4l2_async_nf_cleanup(&isp_dev->notifier);
			dev_err(isp_dev->dev, "register ovra_async_notifier error\n");
			return PTR_ERR(match);
		}
	}
	ret = ovra_async_nf_register(&isp_dev->notifier, &isp_dev->sd);
	if (ret) {
		dev_err(isp_dev->dev, "Async notifier register error\n");
		v4l2_async_nf_cleanup(&isp_dev->notifier);
		dev_err(isp_dev->dev, "register ovra_async_notifier error\n");
		return ret;
	}
	isp_dev->notifier_registered = true;
	return 0;
}

// Does nothing unless registration succeeded. Unregistering comes before the cleanup, which frees
// the match entries the registered notifier still uses.
static void ovra_unregister_notifier(struct ovra_isp_dev *isp_dev)
{
	if (!isp_dev->notifier_registered)
		return;
	v4l2_async_nf_unregister(&isp_dev->notifier);
	v4l2_async_nf_cleanup(&isp_dev->notifier);
	isp_dev->notifier_registered = false;
}

// Fills in the sub-device without registering it. For isp_id 2 the name becomes
// "ovra-isp-subdev-tesk.2".
static void ovra_init_subdev(struct ovra_isp_dev *isp_dev)
{
	struct v4l2_subdev *sd = &isp_dev->sd;

	v4l2_subdev_init(sd, &ovra_subdev_ops);
	snprintf(sd->name, sizeof(sd->name), "%s.%d", OVRA_DRIVER_NAME, isp_dev->isp_id);
	/* The media core warns of an entity of unknown function: this one is the ISP. */
	sd->entity.function = MEDIA_ENT_F_PROC_VIDEO_ISP;
	sd->entity.ops = &ovra_entity_ops;
	sd->owner = THIS_MODULE;
	sd->flags |= V4L2_SUBDEV_FL_HAS_DEVNODE | V4L2_SUBDEV_FL_HAS_EVENTS;
	sd->internal_ops = &ovra_internal_ops;
	// Async registration takes the firmware node from this device when the sub-device has none of
	// its own.
	sd->dev = isp_dev->dev;
	// sd_to_isp() reads this pointer, so it has to be set before any callback can run.
	v4l2_set_subdevdata(sd, isp_dev);
}

/* What the device holds; the state itself goes with its last reference. */
static void ovra_release_resources(struct ovra_isp_dev *isp_dev)
{
	if (isp_dev->rmem_vaddr) {
		memunmap(isp_dev->rmem_vaddr);
		isp_dev->rmem_vaddr = NULL;
	}
	ovra_event_release(isp_dev);
	if (isp_dev->mbox_attached) {
		ovra_postbox_detach_isp(isp_dev->rpu_dev, &isp_dev->mbox);
		isp_dev->mbox_attached = false;
	}
}

static int ovra_probe(struct platform_device *pdev)
{
	struct device *dev = &pdev->dev;
	struct ovra_isp_dev *isp_dev;
	u32 port, chn;
	int ret;

	// Plain kzalloc() rather than the device-managed kind, because the state must survive the
	// device while a handle is open.
	isp_dev = kzalloc(sizeof(*isp_dev), GFP_KERNEL);
	if (!isp_dev)
		return -ENOMEM;
	kref_init(&isp_dev->ref);
	mutex_init(&isp_dev->mlock);
	mutex_init(&isp_dev->ctrl_lock);
	mutex_init(&isp_dev->sensor_lock);
	platform_set_drvdata(pdev, isp_dev);
	isp_dev->dev = dev;
	// Covers all four ports because num_streams is not known until the parameters are parsed. Port
	// 3, for example, starts with sensor id 10; the procfs file can change these values later.
	for (port = 0; port < OVRA_MAX_PORTS; port++) {
		struct ovra_sensor_info *sensor = &isp_dev->isp_ports[port].sensor;

		strscpy(sensor->Name, "ox03f10", sizeof(sensor->Name));
		sensor->Mode = 0;
		sensor->sensor_id = sensor_dev_id[port];
		mutex_init(&isp_dev->port_lock[port]);
	}

	if (ovra_parse_params(isp_dev, pdev)) {
		dev_err(dev, "failed to parse params\n");
		ret = -EINVAL;
		goto err_release;
	}
	if (ovra_init_mbox(isp_dev)) {
		dev_err(dev, "failed to init mbox\n");
		ret = -EINVAL;
		goto err_release;
	}
	// num_streams is known to lie within 1 to 4 by now, as ovra_init_mbox() has checked it.
	for (port = 0; port < isp_dev->num_streams; port++)
		for (chn = 0; chn < OVRA_NUM_PATHS; chn++)
			mutex_init(&isp_dev->isp_ports[port].isp_chns[chn].cam_device_bufs_lock);

	ovra_init_subdev(isp_dev);
	ret = ovra_init_pads(isp_dev);
	if (ret)
		goto err_release;

	/*
	 * The sub-device's node may be created while it registers, and takes its control
	 * handler then: everything the node reaches is made before registration.
	 */
	ret = ovra_event_init(isp_dev);
	if (ret)
		goto err_release;
	// A size of zero gives NULL without trying to map, so a device without reserved memory fails
	// probe with -ENOMEM just like a failed mapping.
	isp_dev->rmem_vaddr = isp_dev->rmem_size ?
		memremap(isp_dev->rmem_base, isp_dev->rmem_size, MEMREMAP_WC) : NULL;
	if (!isp_dev->rmem_vaddr) {
		dev_err(dev, "Failed to ioremap reserved memory\n");
		ret = -ENOMEM;
		goto err_release;
	}
	ret = ovra_ctrl_init(isp_dev);
	if (ret)
		goto err_release;

	ret = ovra_register_notifier(isp_dev);
	if (ret)
		goto err_release;
	ret = v4l2_async_register_subdev(&isp_dev->sd);
	if (ret) {
		dev_err(dev, "register subdev error\n");
		goto err_notifier;
	}
	ret = ovra_procfs_register(isp_dev, &isp_dev->proc);
	if (ret) {
		dev_err(dev, "register procfs failed.\n");
		goto err_subdev;
	}
	ovra_testhooks_add(isp_dev);
	dev_info(dev, "ovra isp driver probe success\n");
	return 0;

// The labels undo the steps in reverse and fall through. Unregistering the sub-device gives back
// its own reference, and the final put gives back the one from kref_init().
err_subdev:
	v4l2_async_unregister_subdev(&isp_dev->sd);
err_notifier:
	ovra_unregister_notifier(isp_dev);
err_release:
	ovra_release_resources(isp_dev);
	ovra_isp_put(isp_dev);
	return ret;
}

// User entry points such as the procfs file go first, so that no new configuration arrives during
// teardown. The state may live on after the final put if the node is still held open.
static OVRA_REMOVE_RET ovra_remove(struct platform_device *pdev)
{
	struct ovra_isp_dev *isp_dev = platform_get_drvdata(pdev);

	ovra_testhooks_remove(isp_dev);
	ovra_procfs_unregister(isp_dev->proc);
	isp_dev->proc = NULL;
	/* What the driver started at the firmware ends with it, open handles or not. */
	ovra_pad_take_down(isp_dev);
	// Set after the take-down, which still has to reach the firmware, and before the mailbox is
	// detached, so that a later close sends nothing.
	isp_dev->removed = true;
	if (isp_dev->mbox_attached) {
		ovra_postbox_detach_isp(isp_dev->rpu_dev, &isp_dev->mbox);
		isp_dev->mbox_attached = false;
	}
	v4l2_async_unregister_subdev(&isp_dev->sd);
	ovra_unregister_notifier(isp_dev);
	ovra_release_resources(isp_dev);
	ovra_isp_put(isp_dev);
	// Logs through pdev because isp_dev may have been freed by the put above.
	dev_info(&pdev->dev, "ovra isp driver remove\n");
	OVRA_REMOVE_DONE;
}

static const struct of_device_id ovra_of_match[] = {
	{ .compatible = "zorv,ovra-ss-tesk-1.0" },
	{ }
};
MODULE_DEVICE_TABLE(of, ovra_of_match);

static struct platform_driver ovra_driver = {
	.probe = ovra_probe,
	.remove = ovra_remove,
	.driver = {
		.name = OVRA_DRIVER_NAME,
		.of_match_table = ovra_of_match,
	},
};

static int __init ovra_init(void)
{
	int ret = platform_driver_register(&ovra_driver);

	if (ret)
		pr_err("Failed to register isp driver\n");
	return ret;
}

static void __exit ovra_exit(void)
{
	// Unregistering the driver runs remove for the bound devices, which deletes their procfs
	// files. The shared directory and the camera device table must therefore go afterwards.
	platform_driver_unregister(&ovra_driver);
	ovra_procfs_exit();
	ovra_cam_dev_table_release();
}

module_init(ovra_init);
module_exit(ovra_exit);
MODULE_DESCRIPTION("ISP sub-device driver");
MODULE_LICENSE("GPL");
// Asks modprobe to load the mailbox module first, as probe fails when ovra_init_mbox() finds no
// RPU or channels.
MODULE_SOFTDEP("pre: ovra_postbox");
OVRA_IMPORT_DMA_BUF();
