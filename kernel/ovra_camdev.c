// SPDX-License-Identifier: GPL-2.0
/*
 * Camera-device calls over the mailbox module. The command identifiers and packet layout come
 * with the mailbox message header; until the driver builds those packets, every call answers
 * RET_NOT_AVAILABLE without sending anything.
 */
#include "ovra_camdev.h"
#include "result_codes.h"

int kvo_cam_device_sensor_get_number(struct ovra_isp_dev *isp_dev, u32 port, u32 *number)
{
	return RET_NOT_AVAILABLE;
}

int kvo_cam_device_sensor_get_list_info(struct ovra_isp_dev *isp_dev, u32 port, u32 count,
					CamDeviceSensorListInfo_t *list)
{
	return RET_NOT_AVAILABLE;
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
