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

#ifdef __cplusplus
}
#endif

#endif
