/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Camera-device calls the driver makes of the firmware, each one mailbox command, and the
 * conversion of the camera-device layer's result codes into errno values.
 */
#ifndef OVRA_CAMDEV_H
#define OVRA_CAMDEV_H

#include "ovra_tesk.h"

/* Room for ten records in the sensor-list control. */
#define OVRA_SENSOR_LIST_MAX 10

int kvo_cam_device_sensor_get_number(struct ovra_isp_dev *isp_dev, u32 port, u32 *number);
int kvo_cam_device_sensor_get_list_info(struct ovra_isp_dev *isp_dev, u32 port, u32 count,
					CamDeviceSensorListInfo_t *list);

/* Camera-device results are small positive codes; user space is answered with -errno. */
int ovra_result_errno(int result);

#endif
