/* The camera device's per-block calls KvoCamDevice<Block><Op>: configuration, status,
 * switches, version and reset of each ISP block on a connected device. */
#ifndef CAM_DEVICE_MODULE_API_H
#define CAM_DEVICE_MODULE_API_H

#include "cam_device_api.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

RESULT KvoCamDevice2DnrSetConfig(CamDeviceHandle_t hCamDevice, const CamDevice2DnrConfig_t *pConfig);
RESULT KvoCamDevice2DnrGetConfig(CamDeviceHandle_t hCamDevice, CamDevice2DnrConfig_t *pConfig);
RESULT KvoCamDevice2DnrEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice2DnrDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice2DnrLumaEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice2DnrLumaDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice2DnrGetStatus(CamDeviceHandle_t hCamDevice, CamDevice2DnrStatus_t *pStatus);
RESULT KvoCamDevice2DnrGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDevice2DnrReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceDgSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceDgConfig_t *pConfig);
RESULT KvoCamDeviceDgGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceDgConfig_t *pConfig);
RESULT KvoCamDeviceDgEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceDgDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceDgGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceDgStatus_t *pStatus);
RESULT KvoCamDeviceDgGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceDgReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceDpccSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceDpccConfig_t *pConfig);
RESULT KvoCamDeviceDpccGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceDpccConfig_t *pConfig);
RESULT KvoCamDeviceDpccEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceDpccDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceDpccGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceDpccStatus_t *pStatus);
RESULT KvoCamDeviceDpccGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceDpccReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceGeSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceGeConfig_t *pConfig);
RESULT KvoCamDeviceGeGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceGeConfig_t *pConfig);
RESULT KvoCamDeviceGeEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceGeDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceGeGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceGeStatus_t *pStatus);
RESULT KvoCamDeviceGeGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceGeReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceLscSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceLscConfig_t *pConfig);
RESULT KvoCamDeviceLscGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceLscConfig_t *pConfig);
RESULT KvoCamDeviceLscEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceLscDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceLscGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceLscStatus_t *pStatus);
RESULT KvoCamDeviceLscGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceLscReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceCcmSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceCcmConfig_t *pConfig);
RESULT KvoCamDeviceCcmGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceCcmConfig_t *pConfig);
RESULT KvoCamDeviceCcmEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCcmDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCcmGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceCcmStatus_t *pStatus);
RESULT KvoCamDeviceCcmGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceCcmReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceGcSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceGcConfig_t *pConfig);
RESULT KvoCamDeviceGcGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceGcConfig_t *pConfig);
RESULT KvoCamDeviceGcEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceGcDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceGcGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceGcStatus_t *pStatus);
RESULT KvoCamDeviceGcGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceGcReset(CamDeviceHandle_t hCamDevice);

#ifdef __cplusplus
}
#endif

#endif
