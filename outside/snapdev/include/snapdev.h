/* libsnapdev: the camera-device client on Linux. Each KvoCamDevice call is one mailbox command
 * to the firmware core serving the handle's ISP, answered by an acknowledgement or a data
 * reply; the result is the firmware's (or the mailbox's: -1 write failed, 254 another cookie,
 * 255 no answer). The handle is the port's 64-byte block whose first 16 bytes are a
 * CamDeviceContext_t: its instanceId is sent, its cookie counted per call. */
#ifndef SNAPDEV_H
#define SNAPDEV_H

#include <stdint.h>

#include "cam_device_api.h"

#define SNAPDEV_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

SNAPDEV_API int KvoCamDevice2DnrEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDevice2DnrDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDevice2DnrLumaEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDevice2DnrLumaDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDevice2DnrReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDevice2DnrGetConfig(CamDeviceHandle_t handle, CamDevice2DnrConfig_t *config);
SNAPDEV_API int KvoCamDevice2DnrSetConfig(CamDeviceHandle_t handle, CamDevice2DnrConfig_t *config);
SNAPDEV_API int KvoCamDevice2DnrGetStatus(CamDeviceHandle_t handle, CamDevice2DnrStatus_t *status);

SNAPDEV_API int KvoCamDeviceBlsReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceBlsGetConfig(CamDeviceHandle_t handle, CamDeviceBlsConfig_t *config);
SNAPDEV_API int KvoCamDeviceBlsSetConfig(CamDeviceHandle_t handle, CamDeviceBlsConfig_t *config);
SNAPDEV_API int KvoCamDeviceBlsGetStatus(CamDeviceHandle_t handle, CamDeviceBlsStatus_t *status);
SNAPDEV_API int KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t handle, uint8_t bitWidth);
SNAPDEV_API int KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t handle, uint8_t *bitWidth);

SNAPDEV_API int KvoCamDeviceCcmEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCcmDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCcmReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCcmGetConfig(CamDeviceHandle_t handle, CamDeviceCcmConfig_t *config);
SNAPDEV_API int KvoCamDeviceCcmSetConfig(CamDeviceHandle_t handle, CamDeviceCcmConfig_t *config);
SNAPDEV_API int KvoCamDeviceCcmGetStatus(CamDeviceHandle_t handle, CamDeviceCcmStatus_t *status);

SNAPDEV_API int KvoCamDeviceCpdExpandEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCpdExpandDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCpdReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCpdGetConfig(CamDeviceHandle_t handle, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *config);
SNAPDEV_API int KvoCamDeviceCpdSetConfig(CamDeviceHandle_t handle, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *config);
SNAPDEV_API int KvoCamDeviceCpdExpandGetStatus(CamDeviceHandle_t handle, CamDeviceCpdStatus_t *status);

SNAPDEV_API int KvoCamDeviceDgEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDgDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDgReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDgGetConfig(CamDeviceHandle_t handle, CamDeviceDgConfig_t *config);
SNAPDEV_API int KvoCamDeviceDgSetConfig(CamDeviceHandle_t handle, CamDeviceDgConfig_t *config);
SNAPDEV_API int KvoCamDeviceDgGetStatus(CamDeviceHandle_t handle, CamDeviceDgStatus_t *status);

SNAPDEV_API int KvoCamDeviceExpV2Enable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceExpV2Disable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceExpV2Reset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceExpV2GetConfig(CamDeviceHandle_t handle, CamDeviceExpV2Config_t *config);
SNAPDEV_API int KvoCamDeviceExpV2SetConfig(CamDeviceHandle_t handle, CamDeviceExpV2Config_t *config);
SNAPDEV_API int KvoCamDeviceExpV2GetStatus(CamDeviceHandle_t handle, CamDeviceExpV2Status_t *status);
SNAPDEV_API int KvoCamDeviceExpV2GetMeasureWindow(CamDeviceHandle_t handle, CamDeviceWindow_t *window);
SNAPDEV_API int KvoCamDeviceExpV2SetMeasureWindow(CamDeviceHandle_t handle, CamDeviceWindow_t *window);
SNAPDEV_API int KvoCamDeviceExpV2GetStatistics(CamDeviceHandle_t handle, CamDeviceExpV2Statistics_t *statistics);

SNAPDEV_API int KvoCamDeviceWriteRegister(CamDeviceHandle_t handle, uint32_t address, uint32_t value);
SNAPDEV_API int KvoCamDeviceReadRegister(CamDeviceHandle_t handle, uint32_t address, uint32_t *value);

SNAPDEV_API int KvoCamDeviceAeEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceAeDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceAeReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceAeGetStatus(CamDeviceHandle_t handle, CamDeviceAeState_t *state);
SNAPDEV_API int KvoCamDeviceAeGetMode(CamDeviceHandle_t handle, CamDeviceAeMode_t *mode);
SNAPDEV_API int KvoCamDeviceAeSetMode(CamDeviceHandle_t handle, CamDeviceAeMode_t *mode);
SNAPDEV_API int KvoCamDeviceAeGetConfig(CamDeviceHandle_t handle, CamDeviceAeConfig_t *config);
SNAPDEV_API int KvoCamDeviceAeSetConfig(CamDeviceHandle_t handle, CamDeviceAeConfig_t *config);
SNAPDEV_API int KvoCamDeviceAeGetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
SNAPDEV_API int KvoCamDeviceAeSetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
SNAPDEV_API int KvoCamDeviceAeGetExpTable(CamDeviceHandle_t handle, CamDeviceExpTable_t *table);
SNAPDEV_API int KvoCamDeviceAeSetExpTable(CamDeviceHandle_t handle, CamDeviceExpTable_t *table);
SNAPDEV_API int KvoCamDeviceAeGetResult(CamDeviceHandle_t handle, CamDeviceAeResult_t *result);
SNAPDEV_API int KvoCamDeviceSensorGetGain(CamDeviceHandle_t handle, CamDeviceSensorGain_t *gain);
SNAPDEV_API int KvoCamDeviceSensorSetGain(CamDeviceHandle_t handle, CamDeviceSensorGain_t *gain);
SNAPDEV_API int KvoCamDeviceSensorGetInfo(CamDeviceHandle_t handle, CamDeviceSensorInfo_t *info);
SNAPDEV_API int KvoCamDeviceSensorGetExposureControl(CamDeviceHandle_t handle, CamDeviceSensorExposureControl_t *exposure);
SNAPDEV_API int KvoCamDeviceSensorSetExposureControl(CamDeviceHandle_t handle, CamDeviceSensorExposureControl_t *exposure);
SNAPDEV_API int KvoCamDeviceSensorQuery(CamDeviceHandle_t handle, CamDeviceSensorQuery_t *query);

SNAPDEV_API int KvoCamDeviceAwbEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceAwbDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceAwbReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceAwbGetStatus(CamDeviceHandle_t handle, CamDeviceAwbState_t *state);
SNAPDEV_API int KvoCamDeviceAwbGetMode(CamDeviceHandle_t handle, CamDeviceAwbMode_t *mode);
SNAPDEV_API int KvoCamDeviceAwbSetMode(CamDeviceHandle_t handle, CamDeviceAwbMode_t *mode);
SNAPDEV_API int KvoCamDeviceAwbGetConfig(CamDeviceHandle_t handle, CamDeviceAwbConfig_t *config);
SNAPDEV_API int KvoCamDeviceAwbSetConfig(CamDeviceHandle_t handle, CamDeviceAwbConfig_t *config);
SNAPDEV_API int KvoCamDeviceAwbGetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
SNAPDEV_API int KvoCamDeviceAwbSetRoi(CamDeviceHandle_t handle, CamDeviceRoi_t *roi);
SNAPDEV_API int KvoCamDeviceAwbGetColorTempWeight(CamDeviceHandle_t handle, CamDeviceAwbTemWeight_t *weight);
SNAPDEV_API int KvoCamDeviceAwbGetResult(CamDeviceHandle_t handle, CamDeviceAwbResult_t *result);

#ifdef __cplusplus
}
#endif

#endif
