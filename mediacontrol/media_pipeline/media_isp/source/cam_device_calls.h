// The camera-device client calls the handlers make (the client library defines them).
#ifndef MEDIA_ISP_CAM_DEVICE_CALLS_H
#define MEDIA_ISP_CAM_DEVICE_CALLS_H

#include "cam_device_api.h"

extern "C" {
int KvoCamDevice2DnrEnable(CamDeviceHandle_t handle);
int KvoCamDevice2DnrDisable(CamDeviceHandle_t handle);
int KvoCamDevice2DnrLumaEnable(CamDeviceHandle_t handle);
int KvoCamDevice2DnrLumaDisable(CamDeviceHandle_t handle);
int KvoCamDevice2DnrReset(CamDeviceHandle_t handle);
int KvoCamDevice2DnrGetConfig(CamDeviceHandle_t handle, CamDevice2DnrConfig_t *config);
int KvoCamDevice2DnrSetConfig(CamDeviceHandle_t handle, CamDevice2DnrConfig_t *config);
int KvoCamDevice2DnrGetStatus(CamDeviceHandle_t handle, CamDevice2DnrStatus_t *status);
}

#endif
