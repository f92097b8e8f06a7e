// SPDX-License-Identifier: GPL-2.0
/*
 * Camera-device calls over the mailbox module: each call is one command packet, sent as a
 * data command (the answer comes back in the packet) or an acknowledged command.
 */
#include <linux/slab.h>

#include "mbox_msg.h"
#include "ovra_camdev.h"
#include "result_codes.h"

/* The sensor-list calls have no camera-device handle: they name the ISP's first instance. */
static u32 ovra_isp_instance(struct ovra_isp_dev *isp_dev)
{
	return isp_dev->isp_id * 16;
}

/* A zeroed command packet with the instance word and `size` bytes of payload declared. */
static payload_template *ovra_cmd_packet(struct ovra_isp_dev *isp_dev, u32 cookie, u32 instance,
					 u32 size, const char *func, int line)
{
	payload_template *pkt = kzalloc(sizeof(*pkt), GFP_KERNEL);

	if (!pkt) {
		dev_err(isp_dev->dev, "FAILED TO KZALLOC %s %d\n", func, line);
		return NULL;
	}
	pkt->type = CMD;
	pkt->cookie = cookie;
	pkt->payload_size = size;
	memcpy(pkt->payload, &instance, sizeof(instance));
	return pkt;
}

static int ovra_send_data(struct ovra_isp_dev *isp_dev, u32 cmd_id, payload_template *pkt)
{
	return zorv_send_mbox_data_cmd(&isp_dev->mbox, cmd_id, pkt,
				       MBOX_PACKET_HEADER_SIZE + pkt->payload_size,
				       isp_dev->rpu & 0xff, OVRA_POSTBOX_PAYLOAD_CMD);
}

/*
 * The sensor count and list come back in the packet. A call the firmware did not answer, or
 * answered with a failure, reports that result and leaves the caller's values alone.
 */
int kvo_cam_device_sensor_get_number(struct ovra_isp_dev *isp_dev, u32 port, u32 *number)
{
	payload_template *pkt;
	u16 count;
	int ret;

	if (!number)
		return RET_NULL_POINTER;
	/* The instance word and a u16 count of 0, which the answer fills in. */
	pkt = ovra_cmd_packet(isp_dev, 0, ovra_isp_instance(isp_dev), 6, __func__, __LINE__);
	if (!pkt)
		return -ENOMEM;
	ret = ovra_send_data(isp_dev, APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER, pkt);
	if (!ret) {
		memcpy(&count, pkt->payload + 4, sizeof(count));
		*number = count;
	}
	kfree(pkt);
	return ret;
}

int kvo_cam_device_sensor_get_list_info(struct ovra_isp_dev *isp_dev, u32 port, u32 count,
					CamDeviceSensorListInfo_t *list)
{
	u64 size = (u64)count * sizeof(*list) + 6;
	payload_template *pkt;
	u16 wanted = count;
	int ret;

	if (!list)
		return RET_NULL_POINTER;
	if (size > MBOX_MAX_PAYLOAD) {
		dev_err(isp_dev->dev, "Payload size:%llu is > MAX_ITEM:%u\n", size, MBOX_MAX_PAYLOAD);
		return RET_OUT_OF_RANGE;
	}
	pkt = ovra_cmd_packet(isp_dev, 1, ovra_isp_instance(isp_dev), size, __func__, __LINE__);
	if (!pkt)
		return -ENOMEM;
	memcpy(pkt->payload + 4, &wanted, sizeof(wanted));
	ret = ovra_send_data(isp_dev, APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO, pkt);
	if (!ret)
		memcpy(list, pkt->payload + 6, count * sizeof(*list));
	kfree(pkt);
	return ret;
}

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
		return result < 0 ? result : -EIO;
	}
}
