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

int KvoCamDeviceBlsReset(CamDeviceHandle_t handle);
int KvoCamDeviceBlsGetConfig(CamDeviceHandle_t handle, CamDeviceBlsConfig_t *config);
int KvoCamDeviceBlsSetConfig(CamDeviceHandle_t handle, CamDeviceBlsConfig_t *config);
int KvoCamDeviceBlsGetStatus(CamDeviceHandle_t handle, CamDeviceBlsStatus_t *status);
int KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t handle, uint8_t bitWidth);
int KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t handle, uint8_t *bitWidth);

int KvoCamDeviceCcmEnable(CamDeviceHandle_t handle);
int KvoCamDeviceCcmDisable(CamDeviceHandle_t handle);
int KvoCamDeviceCcmReset(CamDeviceHandle_t handle);
int KvoCamDeviceCcmGetConfig(CamDeviceHandle_t handle, CamDeviceCcmConfig_t *config);
int KvoCamDeviceCcmSetConfig(CamDeviceHandle_t handle, CamDeviceCcmConfig_t *config);
int KvoCamDeviceCcmGetStatus(CamDeviceHandle_t handle, CamDeviceCcmStatus_t *status);

int KvoCamDeviceCpdExpandEnable(CamDeviceHandle_t handle);
int KvoCamDeviceCpdExpandDisable(CamDeviceHandle_t handle);
int KvoCamDeviceCpdReset(CamDeviceHandle_t handle);
int KvoCamDeviceCpdGetConfig(CamDeviceHandle_t handle, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *config);
int KvoCamDeviceCpdSetConfig(CamDeviceHandle_t handle, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *config);
int KvoCamDeviceCpdExpandGetStatus(CamDeviceHandle_t handle, CamDeviceCpdStatus_t *status);

int KvoCamDeviceDgEnable(CamDeviceHandle_t handle);
int KvoCamDeviceDgDisable(CamDeviceHandle_t handle);
int KvoCamDeviceDgReset(CamDeviceHandle_t handle);
int KvoCamDeviceDgGetConfig(CamDeviceHandle_t handle, CamDeviceDgConfig_t *config);
int KvoCamDeviceDgSetConfig(CamDeviceHandle_t handle, CamDeviceDgConfig_t *config);
int KvoCamDeviceDgGetStatus(CamDeviceHandle_t handle, CamDeviceDgStatus_t *status);
}

#endif
