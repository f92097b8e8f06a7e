// SPDX-License-Identifier: GPL-2.0
/*
 * Board description standing in for the device tree of the SoC: the ISP platform devices with
 * their properties and port graph as software nodes, one sensor sub-device per ISP port at the
 * far end of that graph, and the media device whose notifier collects the ISP sub-devices and
 * creates their device nodes.
 *
 * Module parameters choose the description, so that tests can load it with other property sets
 * to drive the ISP driver's probe through its failure paths.
 */
#include <linux/module.h>
#include <linux/platform_device.h>
#include <linux/property.h>
#include <linux/slab.h>
#include <media/media-device.h>
#include <media/v4l2-async.h>
#include <media/v4l2-device.h>
#include <media/v4l2-subdev.h>

#define BOARD_MAX_ISPS     6
#define BOARD_MAX_PORTS    5	/* one more than the driver accepts, to reach its checks */
#define BOARD_IBA_ROWS     5
#define BOARD_PADS_PER_PORT 5
#define BOARD_MAX_PROPS    64

#define ISP_DEVICE_NAME   "ovra-isp-subdev-tesk"
#define MEDIA_DEVICE_NAME "ovra-board-media"

// Giving the parameter also sets num_isps to the number of ids, so isp_ids=3,7 describes two ISPs
// with ids 3 and 7. The array size caps the list at six. The parameters are read-only after
// loading (0444), so setup and teardown walk the same counts.
static int isp_ids[BOARD_MAX_ISPS] = { 0 };
static unsigned int num_isps = 1;
module_param_array_named(isp_ids, isp_ids, int, &num_isps, 0444);
MODULE_PARM_DESC(isp_ids, "ISP id of each ISP device (default 0)");

// Two uses: the property carries this number unchanged, while the count of ports and sensors is
// capped at BOARD_MAX_PORTS. A value of 9 therefore describes nine streams in the property but
// five ports in the graph.
static unsigned int num_streams = 1;
module_param(num_streams, uint, 0444);
MODULE_PARM_DESC(num_streams, "zorv,num_streams of every ISP (default 1)");

static char *io_mode = "mipi-mem";
module_param(io_mode, charp, 0444);
MODULE_PARM_DESC(io_mode, "zorv,io_mode of every ISP (default mipi-mem)");

static unsigned int mem_inputs;
module_param(mem_inputs, uint, 0444);
MODULE_PARM_DESC(mem_inputs, "zorv,mem_inputs of every ISP (default 0)");

static unsigned int rpu;
module_param(rpu, uint, 0444);
MODULE_PARM_DESC(rpu, "zorv,rpu of every ISP: mailbox index of the serving core (default 0)");

// An int array read back as unsigned by board_rpu(): an entry of -1 turns into a huge index, which
// lies past calib_area and so gets no memory region.
static int rpus[BOARD_MAX_ISPS];
static unsigned int num_rpus_given;
module_param_array_named(rpus, rpus, int, &num_rpus_given, 0444);
MODULE_PARM_DESC(rpus, "zorv,rpu of each ISP device in turn, in place of rpu");

/* The serving core of the i-th ISP device. */
static unsigned int board_rpu(unsigned int i)
{
	// ISPs beyond the given list fall back to the common value: with three ISPs, rpus=2,1 and
	// rpu=3, the cores are 2, 1 and 3.
	return i < num_rpus_given ? rpus[i] : rpu;
}

static bool memory = true;
module_param(memory, bool, 0444);
MODULE_PARM_DESC(memory, "give each ISP its core's calibration memory region (default on)");

// Compared with the full property name, row or block number included, so one load drops exactly
// one row's property, for instance "zorv,iba3_ppc".
static char *omit;
module_param(omit, charp, 0444);
MODULE_PARM_DESC(omit, "name of one property to leave out of every ISP node");

static bool sensors = true;
module_param(sensors, bool, 0444);
MODULE_PARM_DESC(sensors, "connect a sensor to every port (default on)");

static bool media_under_isp;
module_param(media_under_isp, bool, 0444);
MODULE_PARM_DESC(media_under_isp,
		 "the media device's node below the first ISP's device, where tools that start from the sub-device's node look for it (default off)");

#define BOARD_MAX_OUT 4
// These pads share the "ports" parent with the sink pads 0, 5, 10 and so on. A pad number used by
// both would give two sibling nodes the same name.
static int out_pads[BOARD_MAX_OUT] = { 1 };
static unsigned int num_out_pads = 1;
module_param_array_named(out_pads, out_pads, int, &num_out_pads, 0444);
MODULE_PARM_DESC(out_pads, "source pads whose ports lead to a consumer (default 1)");

static int no_reg_port = -1;
module_param(no_reg_port, int, 0444);
MODULE_PARM_DESC(no_reg_port,
		 "ISP port (its pad number) described without its reg, as a faulty tree has it (default none)");

/* Calibration load area of the cores 6..9, the serving cores of mailbox indices 0..3. */
static const phys_addr_t calib_area[] = { 0x0f800000, 0x1402a000, 0x18854000, 0x1d07e000 };
#define CALIB_AREA_SIZE 0x28000

// One side of a connection: a port with a single endpoint whose remote-endpoint refers to the
// other side. The nodes hold pointers into this very struct (names, property arrays, remote), so
// it has to stay at its address while they are registered. Each property array has one slot more
// than it fills; that zeroed slot ends the list.
struct board_link {
	struct software_node port;
	struct software_node endpoint;
	struct property_entry port_props[2];
	struct property_entry ep_props[3];
	struct software_node_ref_args remote;
	// Room for "port@" and the ten digits of the largest u32, plus the terminating NUL.
	char port_name[16];
};

struct board_sensor {
	struct software_node node;
	struct board_link link;
	struct v4l2_subdev sd;
	struct media_pad pad;
	// Set once async registration has succeeded, so that teardown can run over all slots,
	// including those never reached.
	bool registered;
	char name[24];
};

/* A source pad's port and the consumer at its far end. */
struct board_out {
	struct board_link isp_side;
	struct software_node node;
	struct board_link far_side;
	char name[24];
};

struct board_isp {
	struct software_node node;
	struct software_node ports;
	struct board_out out[BOARD_MAX_OUT];
	struct property_entry props[BOARD_MAX_PROPS];
	// Owns the strings made by board_name(). The property entries only point at them, so they are
	// freed after the nodes are unregistered.
	char *prop_names[BOARD_MAX_PROPS];
	struct board_link link[BOARD_MAX_PORTS];
	struct board_sensor sensor[BOARD_MAX_PORTS];
	// May be NULL (not reached yet) or an error pointer (registration failed); users test it with
	// IS_ERR_OR_NULL.
	struct platform_device *pdev;
	char name[16];
};

// One zeroed allocation holds the whole description. Nodes, links and properties point at each
// other inside it, so it must not be copied or moved, and it is freed last. The zeroing matters
// too: it supplies the property terminators, the NULL device pointers and the cleared flags that
// teardown relies on.
struct board {
	struct board_isp isp[BOARD_MAX_ISPS];
	/* Every node of the description, parents before children, NULL-terminated. */
	const struct software_node *nodes[BOARD_MAX_ISPS *
					  (2 + 5 * BOARD_MAX_PORTS + 5 * BOARD_MAX_OUT) + 1];
	bool nodes_registered;
	struct platform_device *media_pdev;
	struct media_device mdev;
	struct v4l2_device v4l2_dev;
	struct v4l2_async_notifier notifier;
};

static struct board *board;

/* The table holds every property an ISP node has, with room for the terminating entry. */
static void board_add_prop(struct board_isp *isp, unsigned int *n, struct property_entry prop)
{
	// An omitted property takes up no slot, so the table stays without gaps; a gap would read as
	// the terminator and hide everything after it.
	if (omit && !strcmp(prop.name, omit))
		return;
	// Entry 63 is never written and stays zero as the terminator. A further property is dropped
	// with a warning instead of overrunning the table.
	if (!WARN_ON(*n >= BOARD_MAX_PROPS - 1))
		isp->props[(*n)++] = prop;
}

/* Property names with a row or block number are made once per ISP and kept with it. */
static const char *board_name(struct board_isp *isp, unsigned int slot, const char *fmt, int nr)
{
	// The string is stored even if board_add_prop() then omits the property, so teardown frees it
	// either way. A failed allocation leaves NULL in the slot, which kfree() accepts.
	isp->prop_names[slot] = kasprintf(GFP_KERNEL, fmt, nr);
	return isp->prop_names[slot];
}

// Fills the property table of one ISP. n counts the table entries and slot the made-up names; they
// advance separately, since the fixed properties need no made name and an omitted one leaves n
// where it was. In full that is 6 fixed, 30 input and 12 output entries, 48 of the 63 usable ones.
// On -ENOMEM the names made so far stay with the ISP for board_teardown() to free.
static int board_isp_props(struct board_isp *isp, u32 isp_id)
{
	static const char *const iba_fmt[] = {
		"zorv,iba%d_ppc", "zorv,iba%d_vcid", "zorv,iba%d_frame_rate",
		"zorv,iba%d_data_format", "zorv,iba%d_max-width", "zorv,iba%d_max-height",
	};
	static const char *const oba_fmt[] = {
		"zorv,oba%d_mp_ppc", "zorv,oba%d_mp_bpp", "zorv,oba%d_mp_data_format",
		"zorv,oba%d_sp_ppc", "zorv,oba%d_sp_bpp", "zorv,oba%d_sp_data_format",
	};
	unsigned int n = 0, slot = 0;
	int row, block, i;

	board_add_prop(isp, &n, PROPERTY_ENTRY_STRING("compatible", "zorv,ovra-ss-tesk-1.0"));
	board_add_prop(isp, &n, PROPERTY_ENTRY_U32("isp_id", isp_id));
	board_add_prop(isp, &n, PROPERTY_ENTRY_STRING("zorv,io_mode", io_mode));
	board_add_prop(isp, &n, PROPERTY_ENTRY_U32("zorv,num_streams", num_streams));
	board_add_prop(isp, &n, PROPERTY_ENTRY_U32("zorv,mem_inputs", mem_inputs));
	// The index comes from pointer arithmetic, so isp has to be an element of board->isp.
	board_add_prop(isp, &n, PROPERTY_ENTRY_U32("zorv,rpu", board_rpu(isp - board->isp)));

	/* Every input-adapter row, with values that name the row so a reader can tell them apart. */
	for (row = 0; row < BOARD_IBA_ROWS; row++) {
		// The order matches iba_fmt entry by entry. Row 3 gives ppc 2, vcid 3, frame rate 30, data
		// format 0x2f, and 1968 x 1104 as the maximum size.
		const u32 value[] = { 2, row, 30, 0x2c + row, 1920 + 16 * row, 1080 + 8 * row };

		for (i = 0; i < ARRAY_SIZE(iba_fmt); i++) {
			const char *name = board_name(isp, slot++, iba_fmt[i], row);

			if (!name)
				return -ENOMEM;
			board_add_prop(isp, &n, PROPERTY_ENTRY_U32(name, value[i]));
		}
	}
	for (block = 0; block < 2; block++) {
		for (i = 0; i < ARRAY_SIZE(oba_fmt); i++) {
			const char *name = board_name(isp, slot++, oba_fmt[i], block);

			if (!name)
				return -ENOMEM;
			// Indices 2 and 5 are the two data formats, the only strings in oba_fmt. Among the
			// rest, i % 3 is 0 for the ppc entries (value 2) and 1 for the bpp entries (value 12).
			if (i == 2)
				board_add_prop(isp, &n, PROPERTY_ENTRY_STRING(name, "yuv420"));
			else if (i == 5)
				board_add_prop(isp, &n, PROPERTY_ENTRY_STRING(name, "RGB888"));
			else
				board_add_prop(isp, &n, PROPERTY_ENTRY_U32(name, i % 3 ? 12 : 2));
		}
	}
	return 0;
}

/* A port of the graph: its reg is its number, but on an ISP port that no_reg_port names. */
static void board_link_init(struct board_link *link, const struct software_node *parent,
			    u32 port, const struct software_node *remote_ep, bool isp_side)
{
	snprintf(link->port_name, sizeof(link->port_name), "port@%u", port);
	// The sign test comes first because the comparison is unsigned. When reg is left out, entry 0
	// stays zeroed and the port has an empty property list, though its node is still named port@N.
	if (!isp_side || no_reg_port < 0 || port != (u32)no_reg_port)
		link->port_props[0] = PROPERTY_ENTRY_U32("reg", port);
	link->port = (struct software_node){
		.name = link->port_name, .parent = parent, .properties = link->port_props,
	};
	// Only the address of the remote endpoint is taken here, so the two sides can be set up in
	// either order, even before the other one is filled in. Both have to be in the registered
	// group for the reference to resolve.
	link->remote = (struct software_node_ref_args){ .node = remote_ep };
	link->ep_props[0] = PROPERTY_ENTRY_U32("reg", 0);
	link->ep_props[1] = (struct property_entry){
		.name = "remote-endpoint",
		.length = sizeof(struct software_node_ref_args),
		.type = DEV_PROP_REF,
		.pointer = &link->remote,
	};
	link->endpoint = (struct software_node){
		.name = "endpoint@0", .parent = &link->port, .properties = link->ep_props,
	};
}

/* The ISP's port of stream j is its sink pad, 5 * j; the sensor's is its only pad, 0. */
static int board_describe(void)
{
	unsigned int n = 0, i, j, ports = min_t(unsigned int, num_streams, BOARD_MAX_PORTS);
	int ret;

	// Nodes are appended in the order ISP, ports, then per connection the near port and endpoint
	// followed by the far node, port and endpoint. Registration needs each parent to come before
	// its children, so a new node has to be added after its parent.
	for (i = 0; i < num_isps; i++) {
		struct board_isp *isp = &board->isp[i];

		snprintf(isp->name, sizeof(isp->name), "isp%u", i);
		ret = board_isp_props(isp, isp_ids[i]);
		if (ret)
			return ret;
		isp->node = (struct software_node){ .name = isp->name, .properties = isp->props };
		board->nodes[n++] = &isp->node;
		isp->ports = (struct software_node){ .name = "ports", .parent = &isp->node };
		board->nodes[n++] = &isp->ports;
		// Turning sensors off drops the consumers as well, which leaves an ISP with an empty
		// "ports" node.
		for (j = 0; j < num_out_pads && sensors; j++) {
			struct board_out *out = &isp->out[j];

			snprintf(out->name, sizeof(out->name), "consumer-isp%u-%d", i, out_pads[j]);
			out->node = (struct software_node){ .name = out->name };
			board_link_init(&out->isp_side, &isp->ports, out_pads[j],
					&out->far_side.endpoint, true);
			board_link_init(&out->far_side, &out->node, 0, &out->isp_side.endpoint,
					false);
			board->nodes[n++] = &out->isp_side.port;
			board->nodes[n++] = &out->isp_side.endpoint;
			board->nodes[n++] = &out->node;
			board->nodes[n++] = &out->far_side.port;
			board->nodes[n++] = &out->far_side.endpoint;
		}
		if (!sensors)
			continue;
		for (j = 0; j < ports; j++) {
			struct board_sensor *sensor = &isp->sensor[j];

			snprintf(sensor->name, sizeof(sensor->name), "sensor-isp%u-%u", i, j);
			sensor->node = (struct software_node){ .name = sensor->name };
			// Each end names the other's endpoint, so the graph can be walked from both sides.
			// Stream 2, for example, joins port@10 of the ISP with port@0 of its sensor.
			board_link_init(&isp->link[j], &isp->ports, BOARD_PADS_PER_PORT * j,
					&sensor->link.endpoint, true);
			board_link_init(&sensor->link, &sensor->node, 0, &isp->link[j].endpoint,
					false);
			board->nodes[n++] = &isp->link[j].port;
			board->nodes[n++] = &isp->link[j].endpoint;
			board->nodes[n++] = &sensor->node;
			board->nodes[n++] = &sensor->link.port;
			board->nodes[n++] = &sensor->link.endpoint;
		}
	}
	// Ends the list for the group calls; the array has one element beyond the largest possible
	// description for it.
	board->nodes[n] = NULL;
	return 0;
}

// Starting and stopping both succeed without doing anything, so a caller that streams through the
// sensor gets no error from this end.
static int sensor_s_stream(struct v4l2_subdev *sd, int enable)
{
	return 0;
}

static const struct v4l2_subdev_video_ops sensor_video_ops = {
	.s_stream = sensor_s_stream,
};

static const struct v4l2_subdev_ops sensor_ops = {
	.video = &sensor_video_ops,
};

static int board_sensor_register(struct board_sensor *sensor, struct device *dev)
{
	struct v4l2_subdev *sd = &sensor->sd;
	int ret;

	// This call resets the name, the flags and the entity function, so those are set after it.
	v4l2_subdev_init(sd, &sensor_ops);
	strscpy(sd->name, sensor->name, sizeof(sd->name));
	sd->dev = dev;
	// All sensors share one struct device, so the node has to be set explicitly: it is what tells
	// them apart when a notifier looks for its sub-device.
	sd->fwnode = software_node_fwnode(&sensor->node);
	sd->entity.function = MEDIA_ENT_F_CAM_SENSOR;
	/* A camera sensor has its own sub-device node, as the sensor drivers do. */
	sd->flags |= V4L2_SUBDEV_FL_HAS_DEVNODE;
	sensor->pad.flags = MEDIA_PAD_FL_SOURCE;
	// The pad has to exist before the async registration below, which may bind the sensor to a
	// waiting notifier at once.
	ret = media_entity_pads_init(&sd->entity, 1, &sensor->pad);
	if (ret)
		return ret;
	ret = v4l2_async_register_subdev(sd);
	if (ret) {
		media_entity_cleanup(&sd->entity);
		return ret;
	}
	sensor->registered = true;
	return 0;
}

static void board_sensor_unregister(struct board_sensor *sensor)
{
	if (!sensor->registered)
		return;
	v4l2_async_unregister_subdev(&sensor->sd);
	media_entity_cleanup(&sensor->sd.entity);
	sensor->registered = false;
}

// Runs when every ISP sub-device the notifier waits for has been bound. Only then are the device
// nodes made, for those sub-devices on v4l2_dev that carry the HAS_DEVNODE flag.
static int board_notify_complete(struct v4l2_async_notifier *notifier)
{
	return v4l2_device_register_subdev_nodes(&board->v4l2_dev);
}

static const struct v4l2_async_notifier_operations board_notify_ops = {
	.complete = board_notify_complete,
};

static int board_media_probe(struct platform_device *pdev)
{
	struct media_device *mdev = &board->mdev;
	unsigned int i;
	int ret;

	// With media_under_isp the first ISP's device must already exist, which is why board_init()
	// registers the ISPs earlier in that mode. Otherwise the media device hangs below its own
	// platform device.
	mdev->dev = media_under_isp && !IS_ERR_OR_NULL(board->isp[0].pdev) ?
		    &board->isp[0].pdev->dev : &pdev->dev;
	strscpy(mdev->model, "talvern board", sizeof(mdev->model));
	strscpy(mdev->bus_info, "platform:" MEDIA_DEVICE_NAME, sizeof(mdev->bus_info));
	media_device_init(mdev);
	// Set before any sub-device can bind, so that their entities join this media device.
	board->v4l2_dev.mdev = mdev;
	ret = v4l2_device_register(&pdev->dev, &board->v4l2_dev);
	if (ret)
		goto err_media;

	v4l2_async_nf_init(&board->notifier);
	// One match entry per ISP, keyed by its software node: the sub-device registered with that
	// node satisfies it. The entries belong to the notifier and are released by
	// v4l2_async_nf_cleanup().
	for (i = 0; i < num_isps; i++) {
		struct v4l2_async_subdev *asd;

		asd = v4l2_async_nf_add_fwnode(&board->notifier,
					       software_node_fwnode(&board->isp[i].node),
					       struct v4l2_async_subdev);
		if (IS_ERR(asd)) {
			ret = PTR_ERR(asd);
			goto err_notifier;
		}
	}
	// The ops go in before registration, since sub-devices that are already waiting can bind, and
	// complete the notifier, inside the call.
	board->notifier.ops = &board_notify_ops;
	ret = v4l2_async_nf_register(&board->v4l2_dev, &board->notifier);
	if (ret)
		goto err_notifier;
	ret = media_device_register(mdev);
	if (ret)
		goto err_registered;
	return 0;

// The labels undo the steps in reverse and fall through, so each failure enters at the last step
// that succeeded.
err_registered:
	v4l2_async_nf_unregister(&board->notifier);
err_notifier:
	v4l2_async_nf_cleanup(&board->notifier);
	v4l2_device_unregister(&board->v4l2_dev);
err_media:
	media_device_cleanup(mdev);
	return ret;
}

static int board_media_remove(struct platform_device *pdev)
{
	media_device_unregister(&board->mdev);
	v4l2_async_nf_unregister(&board->notifier);
	v4l2_async_nf_cleanup(&board->notifier);
	v4l2_device_unregister(&board->v4l2_dev);
	media_device_cleanup(&board->mdev);
	return 0;
}

static struct platform_driver board_media_driver = {
	.probe = board_media_probe,
	.remove = board_media_remove,
	.driver = { .name = MEDIA_DEVICE_NAME },
};

// Undoes whatever board_init() reached, both on its error path and at module exit. Devices go
// first, then the sensors, then the nodes they were found by, then the names those nodes'
// properties point at, and at last the board itself.
static void board_teardown(void)
{
	unsigned int i, j;

	/* A media device below an ISP's device goes before that device. */
	if (media_under_isp && !IS_ERR_OR_NULL(board->media_pdev)) {
		platform_device_unregister(board->media_pdev);
		// Cleared so that the later check does not unregister the same device a second time.
		board->media_pdev = NULL;
	}
	for (i = 0; i < num_isps; i++)
		if (!IS_ERR_OR_NULL(board->isp[i].pdev))
			platform_device_unregister(board->isp[i].pdev);
	if (!IS_ERR_OR_NULL(board->media_pdev))
		platform_device_unregister(board->media_pdev);
	platform_driver_unregister(&board_media_driver);
	for (i = 0; i < num_isps; i++)
		for (j = 0; j < BOARD_MAX_PORTS; j++)
			board_sensor_unregister(&board->isp[i].sensor[j]);
	// The flag is set only after the whole group was registered; a failed group registration takes
	// back its own nodes.
	if (board->nodes_registered)
		software_node_unregister_node_group(board->nodes);
	for (i = 0; i < num_isps; i++)
		for (j = 0; j < BOARD_MAX_PROPS; j++)
			kfree(board->isp[i].prop_names[j]);
	kfree(board);
}

// Registers one platform device per ISP and stops at the first failure. The error pointer stays in
// pdev, where teardown skips it, while the devices before it are left for teardown to remove.
static int board_register_isps(void)
{
	unsigned int i;

	for (i = 0; i < num_isps; i++) {
		unsigned int core = board_rpu(i);
		// The resource may live on the stack because the platform core copies it. Core index 2
		// gives 0x18854000..0x1887bfff; an index past the table gives no region at all, the same
		// as memory=0.
		struct resource res = DEFINE_RES_MEM(core < ARRAY_SIZE(calib_area) ? calib_area[core] : 0,
						     CALIB_AREA_SIZE);
		struct platform_device_info info = {
			.name = ISP_DEVICE_NAME,
			.id = i,
			.fwnode = software_node_fwnode(&board->isp[i].node),
			.res = &res,
			.num_res = memory && core < ARRAY_SIZE(calib_area) ? 1 : 0,
		};

		board->isp[i].pdev = platform_device_register_full(&info);
		if (IS_ERR(board->isp[i].pdev))
			return PTR_ERR(board->isp[i].pdev);
	}
	return 0;
}

static int __init board_init(void)
{
	unsigned int i, j;
	int ret;

	board = kzalloc(sizeof(*board), GFP_KERNEL);
	if (!board)
		return -ENOMEM;
	ret = board_describe();
	if (ret)
		goto err;
	ret = software_node_register_node_group(board->nodes);
	if (ret)
		goto err;
	board->nodes_registered = true;

	if (media_under_isp) {
		ret = board_register_isps();
		if (ret)
			goto err;
	}
	// The driver is registered ahead of its device, so the device finds it when it is added.
	ret = platform_driver_register(&board_media_driver);
	if (ret)
		goto err;
	board->media_pdev = platform_device_register_simple(MEDIA_DEVICE_NAME, -1, NULL, 0);
	if (IS_ERR(board->media_pdev)) {
		ret = PTR_ERR(board->media_pdev);
		goto err;
	}
	// Uses the same stream cap as board_describe(), so each sensor registered here has a node in
	// the graph. The media device comes first because the sensors use it as their struct device.
	for (i = 0; i < num_isps && sensors; i++) {
		for (j = 0; j < min_t(unsigned int, num_streams, BOARD_MAX_PORTS); j++) {
			ret = board_sensor_register(&board->isp[i].sensor[j], &board->media_pdev->dev);
			if (ret)
				goto err;
		}
	}
	// In the default order the ISPs come last: the notifier and the sensors are already waiting
	// when the ISP driver is given its devices.
	if (!media_under_isp) {
		ret = board_register_isps();
		if (ret)
			goto err;
	}
	return 0;

err:
	board_teardown();
	return ret;
}

static void __exit board_exit(void)
{
	board_teardown();
}

module_init(board_init);
module_exit(board_exit);
MODULE_DESCRIPTION("Board description of the ISP devices, their sensors and the media device");
MODULE_LICENSE("GPL");
