// SPDX-License-Identifier: GPL-2.0
/*
 * Camera-device calls over the mailbox module: each call is one row of the call table, built
 * into one command packet and sent by one routine as a data command (the answer comes back in
 * the packet) or an acknowledged command. The instance table numbers the firmware's slots:
 * both sides take the first free slot of the pipe.
 */
#include <linux/slab.h>

#include "mbox_msg.h"
#include "ovra_camdev.h"
#include "result_codes.h"

// Turns camera-device operations into mailbox commands and keeps the table of the handles they
// work on. The wrappers check their pointers, lay out the request bytes and pass them with a row
// id to ovra_call, which adds the instance number and cookie, sends the packet to the core in
// isp_dev->rpu and returns the status. A handle comes from kvo_cam_device_create and is freed by
// kvo_cam_device_destroy or the table release, so calls that take one must fall between. Failures
// are positive RESULT codes or negative errno values; ovra_result_errno folds both into errno
// form.
#define ACKED(name, cmd, size) { #name, cmd, false, size, 0, 0, OVRA_COOKIE_NEXT, 0 }
// The offset counts from the start of the payload, so it includes the 4-byte instance word: an
// offset of 4 is the first byte after it. The length is what ovra_call copies out, whatever length
// the caller passes, so the caller's buffer must hold that much.
#define DATA(name, cmd, size, off, len) { #name, cmd, true, size, off, len, OVRA_COOKIE_NEXT, 0 }

// Sizes count the instance word: destroy is 4 bytes because it sends nothing else. A size of 0
// means 4 plus the caller's input, and an answer length of 0 on a data row means the caller's
// length. Rows are placed by enum value, so their order is free, but an id left without a row
// would be zero-filled and go out as command 0.
const struct ovra_call ovra_calls[OVRA_CALL_COUNT] = {
	[OVRA_CALL_CREATE] = { "create", APU_2_RPU_MB_CMD_CREATE_INSTANCE, false,
			       4 + OVRA_CAMDEV_CREATE_CFG_SIZE, 0, 0, OVRA_COOKIE_FIXED, 0 },
	[OVRA_CALL_DESTROY] = ACKED(destroy, APU_2_RPU_MB_CMD_DESTORY, 4),
	[OVRA_CALL_SET_OUT_FORMAT] = ACKED(set_out_format, APU_2_RPU_MB_CMD_SET_OUT_FORMAT, 72),
	[OVRA_CALL_SET_IN_FORMAT] = ACKED(set_in_format, APU_2_RPU_MB_CMD_SET_IN_FORMAT, 32),
	[OVRA_CALL_CONNECT_CAMERA] = ACKED(connect_camera, APU_2_RPU_MB_CMD_CONNECT_CAMERA, 8),
	[OVRA_CALL_DISCONNECT_CAMERA] = ACKED(disconnect_camera,
					      APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, 4),
	[OVRA_CALL_START_STREAMING] = ACKED(start_streaming, APU_2_RPU_MB_CMD_START_STREAMING, 8),
	[OVRA_CALL_SET_PATH_STREAMING] = ACKED(set_path_streaming,
					       APU_2_RPU_MB_CMD_SET_PATH_STREAMING, 8),
	[OVRA_CALL_GET_PATH_STREAMING] = DATA(get_path_streaming,
					      APU_2_RPU_MB_CMD_GET_PATH_STREAMING, 5, 4, 1),
	/* The firmware lays the answer out as its own command set says: the address at 8. */
	[OVRA_CALL_ALLOC_RES_MEMORY] = DATA(alloc_res_memory, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY,
					    16, 8, 4),
	[OVRA_CALL_FREE_RES_MEMORY] = ACKED(free_res_memory, APU_2_RPU_MB_CMD_FREE_RES_MEMORY, 8),
	[OVRA_CALL_INIT_BUF_CHAIN] = ACKED(init_buf_chain, APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, 32),
	[OVRA_CALL_DEINIT_BUF_CHAIN] = ACKED(de_init_buf_chain, APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN,
					     8),
	[OVRA_CALL_GET_BUFFER_SIZE] = DATA(get_buffer_size, APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, 12,
					   8, 4),
	[OVRA_CALL_CREATE_BUF_POOL] = ACKED(create_buf_pool, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL,
					    0),
	[OVRA_CALL_DESTROY_BUF_POOL] = ACKED(destroy_buf_pool,
					     APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 8),
	[OVRA_CALL_SETUP_BUF_MGMT] = ACKED(setup_buf_mgmt, APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, 8),
	[OVRA_CALL_RELEASE_BUF_MGMT] = ACKED(release_buf_mgmt, APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT,
					     8),
	[OVRA_CALL_DEQUE_BUFFER] = DATA(de_que_buffer, APU_2_RPU_MB_CMD_DEQUE_BUFFER, 333, 4, 329),
	[OVRA_CALL_ENQUE_BUFFER] = ACKED(en_que_buffer, APU_2_RPU_MB_CMD_ENQUE_BUFFER, 13),
	[OVRA_CALL_SENSOR_OPEN] = ACKED(sensor_open, APU_2_RPU_MB_CMD_SENSOR_OPEN, 8),
	[OVRA_CALL_SENSOR_DRV_REGISTER] = ACKED(sensor_drv_handle_register,
						APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, 24),
	[OVRA_CALL_SENSOR_DRV_UNREGISTER] = ACKED(sensor_drv_handle_un_register,
						  APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, 4),
	[OVRA_CALL_SENSOR_CLOSE] = ACKED(sensor_close, APU_2_RPU_MB_CMD_SENSOR_CLOSE, 4),
	/* 78, not 74: the 20-byte answer at 58 must lie inside what the firmware is sent. */
	[OVRA_CALL_SENSOR_MAPPING] = DATA(sensor_mapping, APU_2_RPU_MB_CMD_SENSOR_MAPPING, 78, 58,
					  20),
	[OVRA_CALL_SENSOR_QUERY] = DATA(sensor_query, APU_2_RPU_MB_CMD_SENSOR_QUERY, 824, 4,
					sizeof(CamDeviceSensorQuery_t)),
	[OVRA_CALL_SENSOR_SET_TP] = ACKED(sensor_set_test_pattern, APU_2_RPU_MB_CMD_SENSOR_SET_TP,
					  12),
	[OVRA_CALL_SENSOR_SET_FRAMERATE] = ACKED(sensor_set_frame_rate,
						 APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE, 8),
	[OVRA_CALL_SENSOR_GET_NUMBER] = { "sensor_get_number", APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER,
					  true, 6, 4, 2, OVRA_COOKIE_NO_HANDLE, 0 },
	[OVRA_CALL_SENSOR_GET_LIST_INFO] = { "sensor_get_list_info",
					     APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO, true, 0, 6, 0,
					     OVRA_COOKIE_NO_HANDLE, 1 },
	[OVRA_CALL_SENSOR_GET_CONNECT_PORT_INFO] = DATA(sensor_get_connect_port_info,
							APU_2_RPU_MB_CMD_SENSOR_GET_ConnectPortInfo,
							32, 8, 24),
	[OVRA_CALL_I2C_INIT] = ACKED(i2c_init, APU_2_RPU_MB_CMD_I2C_INIT, 16),
	[OVRA_CALL_FMC_ID_SELECT] = ACKED(fmc_id_select, APU_2_RPU_MB_CMD_FMC_ID_SELECT, 8),
	[OVRA_CALL_IBA_INIT] = { "iba_init", APU_2_RPU_MB_CMD_IBA_INIT, false, 52, 0, 0,
				 OVRA_COOKIE_FIXED, 0x99 },
	[OVRA_CALL_OBA_INIT] = { "oba_init", APU_2_RPU_MB_CMD_OBA_INIT, false, 52, 0, 0,
				 OVRA_COOKIE_FIXED, 0x11 },
	[OVRA_CALL_LINUX_COMPAT] = { "linux_compat", APU_2_RPU_MB_LINUX_COMPAT, false, 8, 0, 0,
				     OVRA_COOKIE_FIXED, 0x99 },
	[OVRA_CALL_UNREGISTER_AELIB] = ACKED(un_register_ae_lib, APU_2_RPU_MB_CMD_UNREGISTER_AELIB,
					     4),
	[OVRA_CALL_AE_DISABLE] = ACKED(ae_disable, APU_2_RPU_MB_CMD_AE_DISABLE, 4),
	[OVRA_CALL_UNREGISTER_AWB_LIB] = ACKED(un_register_awb_lib,
					       APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, 4),
	[OVRA_CALL_AWB_DISABLE] = ACKED(awb_disable, APU_2_RPU_MB_CMD_AWB_DISABLE, 4),
};

/*
 * The camera-device instances: one row per hardware pipe, one slot per virtual device. Each
 * device serves one ISP id, but the rows share the table, so it has its own lock.
 */
static CamDeviceContext_t *g_cam_dev_ispcore[OVRA_CAMDEV_PIPES][OVRA_CAMDEV_SLOTS];
// Guards the slots of the table. It is not held while a command is sent, so one device waiting for
// its core does not stop another from taking or giving back a slot.
static DEFINE_MUTEX(ovra_cam_dev_lock);

/*
 * Builds the row's packet, sends it and, for a data command that was answered with success,
 * copies the answer back. A failed or unanswered command copies nothing: the packet holds no
 * answer then. The packet is freed on every path; the mailbox module never writes it after
 * the send returned.
 */
int ovra_call(struct ovra_isp_dev *isp_dev, enum ovra_call_id id, CamDeviceContext_t *ctx,
	      const void *in, u32 in_len, void *out, u32 out_len)
{
	// The id indexes the table without a range check, so it must be an enumerator below
	// OVRA_CALL_COUNT.
	const struct ovra_call *call = &ovra_calls[id];
	// Worked sizes: set_path_streaming has a row size of 8, so its single input byte still makes
	// an 8-byte payload, while sensor_get_list_info has 0 and 100 bytes of input make 104.
	u32 size = call->size ? call->size : 4 + in_len;
	u32 copy = call->out_len ? call->out_len : out_len;
	payload_template *pkt;
	u32 instance;
	int ret;

	// Rows that carry the no-handle rule are the only ones that may come with a null context; the
	// switch below reads ctx for the others.
	if (call->cookie_rule != OVRA_COOKIE_NO_HANDLE && !ctx)
		return RET_WRONG_HANDLE;
	/* The mapping's record reaches past the payload it declares, into the zeroed packet. */
	if (size > MBOX_MAX_PAYLOAD || in_len > size - 4 ||
	    (call->data && out && (u64)call->out_offset + copy > MBOX_MAX_PAYLOAD)) {
		// An input longer than its row allows ends here too, not just a payload above the limit.
		// Nothing has been allocated and no cookie used at this point.
		dev_err(isp_dev->dev, "Payload size:%u is > MAX_ITEM:%u\n", size, MBOX_MAX_PAYLOAD);
		return RET_OUT_OF_RANGE;
	}
	// Zeroed memory matters: bytes between the end of the input and the row's size are sent as
	// they stand. For set_path_streaming these are payload bytes 5 to 7, behind the instance word
	// and the mask. The packet is over 16 KB, too large for the kernel stack.
	pkt = kzalloc(sizeof(*pkt), GFP_KERNEL);
	if (!pkt) {
		dev_err(isp_dev->dev, "FAILED TO KZALLOC %s %d\n", call->name, __LINE__);
		return -ENOMEM;
	}
	pkt->type = CMD;
	pkt->payload_size = size;
	// The rule decides both which instance the packet names and which cookie it carries.
	switch (call->cookie_rule) {
	case OVRA_COOKIE_NO_HANDLE:
		// Without a handle the packet names slot 0 of the pipe whose number is the ISP id, by the
		// same pipe * slots + slot formula that numbers the handles.
		instance = isp_dev->isp_id * OVRA_CAMDEV_SLOTS;
		pkt->cookie = call->cookie;
		break;
	case OVRA_COOKIE_FIXED:
		instance = ctx->instanceId;
		// The handle's counter advances although the row's constant is what gets sent. With the
		// counter at 4, iba_init sends 0x99 and leaves 5, and the next counted command sends 6.
		// Create leaves it at 0, so the first counted command after it sends 1.
		if (id != OVRA_CALL_CREATE)
			ctx->cookie++;
		pkt->cookie = call->cookie;
		break;
	default:
		instance = ctx->instanceId;
		// Incremented before use, so a new handle's counted cookies start at 1, not 0.
		pkt->cookie = ++ctx->cookie;
		break;
	}
	// The instance is payload word 0, which tells the receiver which camera the message is for.
	// The input follows it, so byte n of a wrapper's buffer lands at payload byte n + 4; the
	// answer offsets in the table must be read with that shift in mind.
	memcpy(pkt->payload, &instance, sizeof(instance));
	if (in_len)
		memcpy(pkt->payload + 4, in, in_len);

	// The length passed is the 24-byte packet header plus the payload in use, not the whole
	// structure: destroy passes 28 bytes. A data command needs the other send routine because its
	// answer is read from pkt afterwards.
	if (call->data)
		ret = zorv_send_mbox_data_cmd(&isp_dev->mbox, call->cmd_id, pkt,
					      MBOX_PACKET_HEADER_SIZE + size, isp_dev->rpu & 0xff,
					      OVRA_POSTBOX_PAYLOAD_CMD);
	else
		ret = zorv_send_mbox_acked_cmd(&isp_dev->mbox, call->cmd_id, pkt,
					       MBOX_PACKET_HEADER_SIZE + size, isp_dev->rpu & 0xff,
					       OVRA_POSTBOX_PAYLOAD_CMD);
	/* The caller says what a failure means, where it means something. */
	if (ret)
		dev_dbg(isp_dev->dev, "camera-device %s (command %u) failed: %d\n", call->name,
			call->cmd_id, ret);
	else if (call->data && out)
		memcpy(out, pkt->payload + call->out_offset, copy);
	// The answer has to be copied out before this point, as out never points into the packet.
	kfree(pkt);
	return ret;
}

// For commands whose only result is the status: with no output buffer, ovra_call skips the copy.
static int ovra_call_in(struct ovra_isp_dev *isp_dev, enum ovra_call_id id,
			CamDeviceContext_t *ctx, const void *in, u32 in_len)
{
	return ovra_call(isp_dev, id, ctx, in, in_len, NULL, 0);
}

// For commands that take one word. It lands at payload bytes 4 to 7, so the row must allow at
// least 8 bytes.
static int ovra_call_u32(struct ovra_isp_dev *isp_dev, enum ovra_call_id id,
			 CamDeviceContext_t *ctx, u32 value)
{
	return ovra_call_in(isp_dev, id, ctx, &value, sizeof(value));
}

/* Instances */

static int cam_device_alloc_instance(u32 pipe, CamDeviceContext_t **out)
{
	u32 slot;

	// The pipe comes from the caller's configuration and indexes the table, so it is checked
	// before the first access.
	if (pipe >= OVRA_CAMDEV_PIPES)
		return RET_OUT_OF_RANGE;
	// Scanning from slot 0 keeps the numbering in step with the firmware, which picks its slot the
	// same way. If slots 0 and 2 are taken, the next handle gets slot 1. The caller must hold
	// ovra_cam_dev_lock, or two callers could find the same slot free.
	for (slot = 0; slot < OVRA_CAMDEV_SLOTS; slot++) {
		CamDeviceContext_t *ctx;

		if (g_cam_dev_ispcore[pipe][slot])
			continue;
		ctx = kzalloc(sizeof(*ctx), GFP_KERNEL);
		if (!ctx)
			return RET_OUT_OF_MEMORY;
		ctx->ispHwId = pipe;
		ctx->ispVtId = slot;
		// Numbers run through the pipes in order, so no two live handles share one: with S slots
		// per pipe, pipe 2 slot 3 is 2 * S + 3.
		ctx->instanceId = pipe * OVRA_CAMDEV_SLOTS + slot;
		g_cam_dev_ispcore[pipe][slot] = ctx;
		*out = ctx;
		return 0;
	}
	// Every slot of the pipe is taken; other pipes are not tried, since the pipe is part of the
	// request.
	return RET_NOT_AVAILABLE;
}

// Gives a slot back and frees its handle; the caller holds ovra_cam_dev_lock. Only a pointer found
// in the given pipe's row is freed, so a handle that is not there yields RET_NOT_AVAILABLE and is
// left alone.
static int cam_device_free_instance(CamDeviceContext_t *ctx, u32 pipe)
{
	u32 slot;

	if (pipe >= OVRA_CAMDEV_PIPES)
		return RET_OUT_OF_RANGE;
	for (slot = 0; slot < OVRA_CAMDEV_SLOTS; slot++) {
		if (g_cam_dev_ispcore[pipe][slot] == ctx) {
			// Cleared along with the free, so that the slot can be taken again and the table
			// release does not free the handle twice.
			g_cam_dev_ispcore[pipe][slot] = NULL;
			kfree(ctx);
			return 0;
		}
	}
	return RET_NOT_AVAILABLE;
}

/* Module unload: the handles no destroy took back go with the table. */
void ovra_cam_dev_table_release(void)
{
	u32 pipe, slot;

	mutex_lock(&ovra_cam_dev_lock);
	for (pipe = 0; pipe < OVRA_CAMDEV_PIPES; pipe++) {
		for (slot = 0; slot < OVRA_CAMDEV_SLOTS; slot++) {
			// Empty slots need no test, as kfree ignores a null pointer. No command is sent from
			// here, so the firmware is not told about these handles.
			kfree(g_cam_dev_ispcore[pipe][slot]);
			g_cam_dev_ispcore[pipe][slot] = NULL;
		}
	}
	mutex_unlock(&ovra_cam_dev_lock);
}

// Takes a slot first, because the create command must already name the instance, then asks the
// firmware to create it. The caller's pointer is written only after the firmware has accepted.
int kvo_cam_device_create(struct ovra_isp_dev *isp_dev, const CamDeviceCreateConfig *cfg,
			  CamDeviceContext_t **out)
{
	// The row expects exactly this many bytes after the instance word. The configuration is copied
	// to the front and the rest stays zero.
	u8 bytes[OVRA_CAMDEV_CREATE_CFG_SIZE] = { 0 };
	CamDeviceContext_t *ctx = NULL;
	int ret;

	if (!cfg || !out) {
		dev_err(isp_dev->dev, "%s %d NULL pointer detected\n", __func__, __LINE__);
		return RET_NULL_POINTER;
	}
	mutex_lock(&ovra_cam_dev_lock);
	ret = cam_device_alloc_instance(cfg->ispHwId, &ctx);
	mutex_unlock(&ovra_cam_dev_lock);
	// No free slot, a bad pipe and lack of memory all reach the caller as RET_FAILURE.
	if (ret)
		return RET_FAILURE;
	memcpy(bytes, cfg, sizeof(*cfg));
	ret = ovra_call_in(isp_dev, OVRA_CALL_CREATE, ctx, bytes, sizeof(bytes));
	if (ret) {
		// The firmware refused or did not answer, so the slot is given back; otherwise it would
		// stay taken and the next create would pick a higher slot than the firmware does.
		mutex_lock(&ovra_cam_dev_lock);
		cam_device_free_instance(ctx, ctx->ispHwId);
		mutex_unlock(&ovra_cam_dev_lock);
		// Negative errno values pass through unchanged, while positive firmware codes collapse to
		// RET_FAILURE.
		return ret < 0 ? ret : RET_FAILURE;
	}
	*out = ctx;
	return 0;
}

// The firmware goes first and the local slot is freed only once it has agreed. After a failure the
// handle stays valid and its slot stays taken, so the destroy can be tried again; after success
// the pointer must not be used.
int kvo_cam_device_destroy(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	int ret = ovra_call_in(isp_dev, OVRA_CALL_DESTROY, ctx, NULL, 0);

	if (ret)
		return ret < 0 ? ret : RET_FAILURE;
	mutex_lock(&ovra_cam_dev_lock);
	ret = cam_device_free_instance(ctx, ctx->ispHwId);
	mutex_unlock(&ovra_cam_dev_lock);
	return ret;
}

// The path word goes to payload byte 4 and the format record to byte 8, and the row allows 72
// bytes in total.
int kvo_cam_device_set_out_format(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 path, const CamDevicePipeOutFmt_t *fmt)
{
	u8 in[4 + sizeof(*fmt)];

	if (!ctx || !fmt) {
		dev_err(isp_dev->dev, "ISP_APP %s %d  \n", __func__, __LINE__);
		return 0;
	}
	memcpy(in, &path, 4);
	memcpy(in + 4, fmt, sizeof(*fmt));
	return ovra_call_in(isp_dev, OVRA_CALL_SET_OUT_FORMAT, ctx, in, sizeof(in));
}

// Same layout as the output format, path word and then record, within a 32-byte payload. A null
// context is caught in ovra_call.
int kvo_cam_device_set_in_format(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				 u32 path, const CamDevicePipeInFmt_t *fmt)
{
	u8 in[4 + sizeof(*fmt)];

	if (!fmt)
		return RET_NULL_POINTER;
	memcpy(in, &path, 4);
	memcpy(in + 4, fmt, sizeof(*fmt));
	return ovra_call_in(isp_dev, OVRA_CALL_SET_IN_FORMAT, ctx, in, sizeof(in));
}

int kvo_cam_device_connect_camera(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 module_enable)
{
	if (!ctx) {
		dev_err(isp_dev->dev, "ISP_APP NULL HANDLE %s %d\n", __func__, __LINE__);
		return RET_WRONG_HANDLE;
	}
	return ovra_call_u32(isp_dev, OVRA_CALL_CONNECT_CAMERA, ctx, module_enable);
}

int kvo_cam_device_disconnect_camera(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_DISCONNECT_CAMERA, ctx, NULL, 0);
}

int kvo_cam_device_start_streaming(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				   u32 value)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_START_STREAMING, ctx, value);
}

// The mask is a single byte; the rest of the 8-byte payload goes out as zeros.
int kvo_cam_device_set_path_streaming(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				      u8 mask)
{
	return ovra_call_in(isp_dev, OVRA_CALL_SET_PATH_STREAMING, ctx, &mask, 1);
}

int kvo_cam_device_get_path_streaming(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				      u8 *mask)
{
	if (!mask)
		return RET_NULL_POINTER;
	// The mask serves as both input and output: its present value is sent in payload byte 4 and
	// the answer is read from that same byte. On failure it keeps the value it came with.
	return ovra_call(isp_dev, OVRA_CALL_GET_PATH_STREAMING, ctx, mask, 1, mask, 1);
}

int kvo_cam_device_alloc_res_memory(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				    u32 type, u32 size, u32 *addr)
{
	// Type, size and the zero word go to payload bytes 4, 8 and 12. The address is read back from
	// byte 8, where the size was sent.
	u32 in[3] = { type, size, 0 };

	if (!addr)
		return RET_NULL_POINTER;
	return ovra_call(isp_dev, OVRA_CALL_ALLOC_RES_MEMORY, ctx, in, sizeof(in), addr, 4);
}

int kvo_cam_device_free_res_memory(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				   u32 value)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_FREE_RES_MEMORY, ctx, value);
}

int kvo_cam_device_de_init_buf_chain(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				     u32 chain)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_DEINIT_BUF_CHAIN, ctx, chain);
}

int kvo_cam_device_get_buffer_size(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				   u32 chain, u32 *size)
{
	// The chain is at payload byte 4, and the zero word at byte 8 is the place the answer is read
	// from.
	u32 in[2] = { chain, 0 };
	int ret;

	if (!ctx || !size)
		return RET_NULL_POINTER;
	ret = ovra_call(isp_dev, OVRA_CALL_GET_BUFFER_SIZE, ctx, in, sizeof(in), size, 4);
	// A successful answer of zero counts as an error, so a caller that gets 0 back holds a usable
	// size. The status is tested first because size is written only on success.
	if (!ret && !*size) {
		dev_err(isp_dev->dev, "INVALID BUF SIZE = 0 %d\n", -EINVAL);
		return -EINVAL;
	}
	return ret;
}

int kvo_cam_device_destroy_buf_pool(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				    u32 chain)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_DESTROY_BUF_POOL, ctx, chain);
}

int kvo_cam_device_setup_buf_mgmt(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 chain)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_SETUP_BUF_MGMT, ctx, chain);
}

int kvo_cam_device_release_buf_mgmt(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				    u32 chain)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_RELEASE_BUF_MGMT, ctx, chain);
}

int kvo_cam_device_sensor_open(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx, u32 mode)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_SENSOR_OPEN, ctx, mode);
}

int kvo_cam_device_sensor_drv_handle_register(struct ovra_isp_dev *isp_dev,
					      CamDeviceContext_t *ctx,
					      struct ovra_sensor_drv *drv)
{
	if (!ctx || !drv)
		return RET_NULL_POINTER;
	// Writes into the caller's record before sending, so the record always names the handle it is
	// registered with, whatever it held before.
	drv->words[4] = ctx->instanceId;
	return ovra_call_in(isp_dev, OVRA_CALL_SENSOR_DRV_REGISTER, ctx, drv, sizeof(*drv));
}

int kvo_cam_device_sensor_drv_handle_un_register(struct ovra_isp_dev *isp_dev,
						 CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_SENSOR_DRV_UNREGISTER, ctx, NULL, 0);
}

int kvo_cam_device_sensor_close(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_SENSOR_CLOSE, ctx, NULL, 0);
}

/* The name's first 50 bytes, NUL-padded, the sensor id and room for the 20-byte answer. */
int kvo_cam_device_sensor_mapping(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  const char *name, u32 sensor_id, struct ovra_sensor_drv **drv)
{
	// With the instance word in front, the name takes payload bytes 4 to 53, the sensor id 54 to
	// 57 and the answer 58 to 77. That is why the buffer is 74 bytes for a 78-byte row.
	u8 in[74] = { 0 };
	struct ovra_sensor_drv *rec;
	int ret;

	if (!ctx)
		return RET_WRONG_HANDLE;
	if (!name || !drv)
		return RET_NULL_POINTER;
	strncpy(in, name, 50);
	memcpy(in + 50, &sensor_id, 4);
	rec = kzalloc(sizeof(*rec), GFP_KERNEL);
	if (!rec) {
		dev_err(isp_dev->dev, "APU Failed to allocate memory for sensor mapping.\n");
		return RET_OUT_OF_MEMORY;
	}
	ret = ovra_call(isp_dev, OVRA_CALL_SENSOR_MAPPING, ctx, in, sizeof(in), rec,
			sizeof(*rec));
	if (ret) {
		// The record is freed on failure and the caller's pointer stays untouched. On success the
		// allocated record belongs to the caller.
		kfree(rec);
		return ret;
	}
	// Replaces whatever the answer held in this word with this handle's instance, as the register
	// call does.
	rec->words[4] = ctx->instanceId;
	*drv = rec;
	return 0;
}

int kvo_cam_device_sensor_query(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				CamDeviceSensorQuery_t *query)
{
	if (!query)
		return RET_NULL_POINTER;
	// The record travels both ways, so fields the caller fills in reach the firmware and are
	// replaced by the answer. On failure the record is unchanged.
	return ovra_call(isp_dev, OVRA_CALL_SENSOR_QUERY, ctx, query, sizeof(*query), query,
			 sizeof(*query));
}

int kvo_cam_device_sensor_set_test_pattern(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
					   const CamDeviceSensorTestPattern_t *tp)
{
	if (!tp)
		return RET_NULL_POINTER;
	return ovra_call_in(isp_dev, OVRA_CALL_SENSOR_SET_TP, ctx, tp, sizeof(*tp));
}

int kvo_cam_device_sensor_set_frame_rate(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
					 u32 rate)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_SENSOR_SET_FRAMERATE, ctx, rate);
}

/*
 * The sensor count and list come back in the packet. A call the firmware did not answer, or
 * answered with a failure, reports that result and leaves the caller's values alone.
 */
int kvo_cam_device_sensor_get_number(struct ovra_isp_dev *isp_dev, u32 port, u32 *number)
{
	// The wire value is 16 bits: a zero goes out at payload byte 4 and the count comes back there.
	// It is widened into the caller's word only on success.
	u16 count = 0;
	int ret;

	if (!number)
		return RET_NULL_POINTER;
	ret = ovra_call(isp_dev, OVRA_CALL_SENSOR_GET_NUMBER, NULL, &count, sizeof(count), &count,
			sizeof(count));
	if (!ret)
		*number = count;
	return ret;
}

int kvo_cam_device_sensor_get_list_info(struct ovra_isp_dev *isp_dev, u32 port, u32 count,
					CamDeviceSensorListInfo_t *list)
{
	// Widened to 64 bits before multiplying, so a huge count cannot wrap round to a small size and
	// pass the limit. The 6 bytes are the instance word and the 16-bit count, which puts the first
	// record at payload byte 6, the row's answer offset.
	u64 size = (u64)count * sizeof(*list) + 6;
	u16 wanted = count;
	u8 *in;
	int ret;

	if (!list)
		return RET_NULL_POINTER;
	if (size > MBOX_MAX_PAYLOAD) {
		dev_err(isp_dev->dev, "Payload size:%llu is > MAX_ITEM:%u\n", size, MBOX_MAX_PAYLOAD);
		return RET_OUT_OF_RANGE;
	}
	/* The request is the count and room for the records the answer fills in. */
	in = kzalloc(size - 4, GFP_KERNEL);
	if (!in)
		return -ENOMEM;
	// The 16-bit copy loses nothing by now: a count above 65535 would already have exceeded the
	// 16400-byte limit.
	memcpy(in, &wanted, sizeof(wanted));
	ret = ovra_call(isp_dev, OVRA_CALL_SENSOR_GET_LIST_INFO, NULL, in, size - 4, list,
			count * sizeof(*list));
	// The request buffer can go at once, since ovra_call copied it into its own packet and wrote
	// the records straight to the caller's list.
	kfree(in);
	return ret;
}

int kvo_cam_device_sensor_get_connect_port_info(struct ovra_isp_dev *isp_dev,
						CamDeviceContext_t *ctx, u32 value, u8 info[24])
{
	int ret;

	if (!info)
		return RET_NULL_POINTER;
	// The word goes out at payload byte 4 and 24 bytes are read from byte 8, which fills the
	// 32-byte row. The length is written as a number because an array parameter is really a
	// pointer and sizeof would give the pointer's size.
	ret = ovra_call(isp_dev, OVRA_CALL_SENSOR_GET_CONNECT_PORT_INFO, ctx, &value, 4, info, 24);
	// Ends the text with a NUL whatever the firmware sent, at the cost of the 24th byte of the
	// answer.
	if (!ret)
		info[23] = 0;
	return ret;
}

int hal_i2c_init(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx, u8 bus, u32 type)
{
	// These words land at payload bytes 4, 8 and 12, and the 8-bit bus number is widened to a full
	// word.
	u32 in[3] = { 0, bus, type };

	return ovra_call_in(isp_dev, OVRA_CALL_I2C_INIT, ctx, in, sizeof(in));
}

int isp_send_fmc_id_select_to_rpu(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 fmc)
{
	int ret;

	if (!ctx)
		return RET_WRONG_HANDLE;
	ret = ovra_call_u32(isp_dev, OVRA_CALL_FMC_ID_SELECT, ctx, fmc);
	if (ret)
		dev_err(isp_dev->dev, "%s: FMC ID select cmd failed ret=%d\n", __func__, ret);
	return ret;
}

/* One adapter row per stream, at the register base of its row, for 1920 x 1080 at most. */
int iba_init_send_command(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	u32 j;
	int ret;

	if (!ctx)
		return RET_WRONG_HANDLE;
	// One command goes out per stream, and the first failure stops the loop with the earlier rows
	// already sent. With no streams nothing is sent and the result is 0.
	for (j = 0; j < isp_dev->num_streams; j++) {
		u32 r = ovra_iba_row(isp_dev, j);
		struct ovra_iba_cfg *row;

		// The row number indexes iba_cfg and also shapes the register address, so it is checked
		// before either use.
		if (r >= OVRA_IBA_ROWS)
			return RET_OUT_OF_RANGE;
		row = &isp_dev->iba_cfg[r];
		// Each row has its own 4 KB register window: row 2 is at 0xe8522000.
		row->base = 0xe8520000 + r * 0x1000;
		row->row = r;
		row->max_width = 1920;
		row->max_height = 1080;
		row->enable = 1;
		row->isp_id = isp_dev->isp_id;
		ret = ovra_call_in(isp_dev, OVRA_CALL_IBA_INIT, ctx, row, sizeof(*row));
		if (ret)
			return ret;
	}
	return 0;
}

/* The output-adapter rows by ISP parity and path: twelve words each, updated in place. */
static u32 oba_config_table[2][2][12] = {
	{ { 0x88540000, 0, 0, 0, 0, 2, 0, 24 }, { 0x88541000, 0, 0, 1, 0, 2, 0, 24 } },
	{ { 0x88550000, 0, 0, 2, 0, 2, 0, 24 }, { 0x88550000, 0, 0, 3, 0, 2, 0, 24 } },
};

int oba_init_send_command(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx, u32 path)
{
	const struct ovra_oba_cfg *cfg;
	u32 *row, code, bpp;

	// The table has two paths per ISP parity, so higher paths stop here before they can index it.
	// They count as success, even with a null context.
	if (path > 1) {
		dev_info(isp_dev->dev, "Skipping OBA configuration for path>1, path=%d", path);
		return 0;
	}
	if (!ctx)
		return RET_WRONG_HANDLE;
	cfg = path ? &isp_dev->oba_sp : &isp_dev->oba_mp;
	// Odd and even ISP ids use different halves of the table. ISP 5 takes the second half, and
	// below gets 5 / 2 = 2 in word 8 and 5 in word 10.
	row = oba_config_table[isp_dev->isp_id & 1][path];
	bpp = cfg->bpp;
	// Filled in only while zero, as it is in the initial table; later calls keep the value.
	if (!row[9])
		row[9] = 1;
	row[2] = ctx->instanceId;
	row[4] = path;
	row[8] = isp_dev->isp_id / 2;
	row[10] = isp_dev->isp_id;
	// Pad 0 is skipped: path 0 reads the format of pad 1 and path 1 that of pad 2.
	code = isp_dev->pad_cfg[path + 1].fmt.code;
	switch (code) {
	case 0x200f:
		dev_info(isp_dev->dev, "Configure OBA for path:%d of ISP :%d format:YUV_422 bits:%d\n",
			 path, isp_dev->isp_id, bpp);
		row[6] = 2;
		// Only depths of 8 and 10 select a new value. With another depth the word keeps what the
		// table already holds, which is 24 before any call has changed it.
		row[7] = bpp == 8 ? 30 : bpp == 10 ? 31 : row[7];
		break;
	case ISP_MBUS_YUV420_2P:
		dev_info(isp_dev->dev, "Configure OBA for path:%d of ISP :%d format:YUV_420 bits:%d\n",
			 path, isp_dev->isp_id, bpp);
		row[6] = 3;
		row[7] = bpp == 8 ? 24 : bpp == 10 ? 25 : row[7];
		break;
	case 0x100e:
		dev_info(isp_dev->dev, "Configure OBA for path:%d of ISP :%d format:RGB888\n", path,
			 isp_dev->isp_id);
		row[6] = 0;
		row[7] = 36;
		break;
	default:
		dev_err(isp_dev->dev, "Unsupported format to Configure OBA for path:%d of ISP :%d\n",
			path, isp_dev->isp_id);
		// Nothing has been sent, although the words set above the switch stay changed in the
		// table.
		return -1;
	}
	// Integer division maps 1, 2 and 4 to modes 0, 1 and 2.
	row[5] = cfg->ppc / 2;
	dev_info(isp_dev->dev, "Configure OBA for path:%d of ISP :%d ppc:%d mode:%d\n", path,
		 isp_dev->isp_id, cfg->ppc, row[5]);
	// The row is twelve 4-byte words, 48 bytes, and with the instance word it fills the 52-byte
	// payload.
	return ovra_call_in(isp_dev, OVRA_CALL_OBA_INIT, ctx, row, 48);
}

int ovra_send_linux_compat(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_u32(isp_dev, OVRA_CALL_LINUX_COMPAT, ctx, 1);
}

int kvo_cam_device_un_register_ae_lib(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_UNREGISTER_AELIB, ctx, NULL, 0);
}

int kvo_cam_device_ae_disable(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_AE_DISABLE, ctx, NULL, 0);
}

int kvo_cam_device_un_register_awb_lib(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_UNREGISTER_AWB_LIB, ctx, NULL, 0);
}

int kvo_cam_device_awb_disable(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx)
{
	return ovra_call_in(isp_dev, OVRA_CALL_AWB_DISABLE, ctx, NULL, 0);
}

/* Hardware pipes are 0 to 5: a value above is refused. */
int kvo_cam_device_get_hardware_id(const CamDeviceContext_t *ctx, u32 *hw_id)
{
	if (!ctx)
		return RET_WRONG_HANDLE;
	if (!hw_id)
		return RET_NULL_POINTER;
	// Answers from the handle alone, with no mailbox traffic.
	if (ctx->ispHwId >= OVRA_CAMDEV_PIPES)
		return RET_OUT_OF_RANGE;
	*hw_id = ctx->ispHwId;
	return 0;
}

// Brings both kinds of result to one form for callers that must return an errno. RET_BUSY (3)
// becomes -EBUSY, and an -ENOMEM from ovra_call passes through as it is.
int ovra_result_errno(int result)
{
	switch (result) {
	case RET_SUCCESS:
		return 0;
	case RET_NOT_SUPPORT:
		return -EOPNOTSUPP;
	case RET_BUSY:
	case RET_WRONG_STATE:
		return -EBUSY;
	case RET_CANCELED:
		return -ECANCELED;
	case RET_OUT_OF_MEMORY:
		return -ENOMEM;
	case RET_OUT_OF_RANGE:
		return -ERANGE;
	case RET_WRONG_HANDLE:
	case RET_NULL_POINTER:
	case RET_INVALID_PARM:
	case RET_WRONG_CONFIG:
		return -EINVAL;
	case RET_NOT_AVAILABLE:
		return -ENODEV;
	case RET_TIMEOUT:
		return -ETIMEDOUT;
	default:
		// Positive codes with no case of their own, RET_FAILURE among them, become -EIO, so a
		// positive value never leaves this function.
		return result < 0 ? result : -EIO;
	}
}
