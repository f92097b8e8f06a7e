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

int KvoCamDeviceExpV2Enable(CamDeviceHandle_t handle);
int KvoCamDeviceExpV2Disable(CamDeviceHandle_t handle);
int KvoCamDeviceExpV2Reset(CamDeviceHandle_t handle);
int KvoCamDeviceExpV2GetConfig(CamDeviceHandle_t handle, CamDeviceExpV2Config_t *config);
int KvoCamDeviceExpV2SetConfig(CamDeviceHandle_t handle, CamDeviceExpV2Config_t *config);
int KvoCamDeviceExpV2GetStatus(CamDeviceHandle_t handle, CamDeviceExpV2Status_t *status);
int KvoCamDeviceExpV2GetMeasureWindow(CamDeviceHandle_t handle, CamDeviceWindow_t *window);
int KvoCamDeviceExpV2SetMeasureWindow(CamDeviceHandle_t handle, CamDeviceWindow_t *window);
int KvoCamDeviceExpV2GetStatistics(CamDeviceHandle_t handle, CamDeviceExpV2Statistics_t *statistics);

int KvoCamDeviceWriteRegister(CamDeviceHandle_t handle, uint32_t address, uint32_t value);
int KvoCamDeviceReadRegister(CamDeviceHandle_t handle, uint32_t address, uint32_t *value);

int KvoCamDeviceAeEnable(CamDeviceHandle_t handle);
int KvoCamDeviceAeDisable(CamDeviceHandle_t handle);
int KvoCamDeviceAeReset(CamDeviceHandle_t handle);
int KvoCamDeviceAeGetStatus(CamDeviceHandle_t handle, CamDeviceAeState_t *state);
int KvoCamDeviceAeGetMode(CamDeviceHandle_t handle, CamDeviceAeMode_t *mode);
int KvoCamDeviceAeSetMode(CamDeviceHandle_t handle, CamDeviceAeMode_t *mode);
int KvoCamDeviceAeGetConfig(CamDeviceHandle_t handle, CamDeviceAeConfig_t *config);
int KvoCamDeviceAeSetConfig(CamDeviceHandle_t handle, CamDeviceAeConfig_t *config);
int KvoCamDeviceAeGetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
int KvoCamDeviceAeSetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
int KvoCamDeviceAeGetExpTable(CamDeviceHandle_t handle, CamDeviceExpTable_t *table);
int KvoCamDeviceAeSetExpTable(CamDeviceHandle_t handle, CamDeviceExpTable_t *table);
int KvoCamDeviceAeGetResult(CamDeviceHandle_t handle, CamDeviceAeResult_t *result);
int KvoCamDeviceSensorGetGain(CamDeviceHandle_t handle, CamDeviceSensorGain_t *gain);
int KvoCamDeviceSensorSetGain(CamDeviceHandle_t handle, CamDeviceSensorGain_t *gain);
int KvoCamDeviceSensorGetInfo(CamDeviceHandle_t handle, CamDeviceSensorInfo_t *info);
int KvoCamDeviceSensorGetExposureControl(CamDeviceHandle_t handle, CamDeviceSensorExposureControl_t *exposure);
int KvoCamDeviceSensorSetExposureControl(CamDeviceHandle_t handle, CamDeviceSensorExposureControl_t *exposure);

int KvoCamDeviceAwbEnable(CamDeviceHandle_t handle);
int KvoCamDeviceAwbDisable(CamDeviceHandle_t handle);
int KvoCamDeviceAwbReset(CamDeviceHandle_t handle);
int KvoCamDeviceAwbGetStatus(CamDeviceHandle_t handle, CamDeviceAwbState_t *state);
int KvoCamDeviceAwbGetMode(CamDeviceHandle_t handle, CamDeviceAwbMode_t *mode);
int KvoCamDeviceAwbSetMode(CamDeviceHandle_t handle, CamDeviceAwbMode_t *mode);
int KvoCamDeviceAwbGetConfig(CamDeviceHandle_t handle, CamDeviceAwbConfig_t *config);
int KvoCamDeviceAwbSetConfig(CamDeviceHandle_t handle, CamDeviceAwbConfig_t *config);
int KvoCamDeviceAwbGetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
int KvoCamDeviceAwbSetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
int KvoCamDeviceAwbGetColorTempWeight(CamDeviceHandle_t handle, CamDeviceAwbTemWeight_t *weight);
int KvoCamDeviceAwbGetResult(CamDeviceHandle_t handle, CamDeviceAwbResult_t *result);
}

#endif
