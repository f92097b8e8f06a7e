/* The camera device's per-block calls KvoCamDevice<Block><Op>: configuration, status,
 * switches, version and reset of each ISP block on a connected device. */
#ifndef CAM_DEVICE_MODULE_API_H
#define CAM_DEVICE_MODULE_API_H

#include "cam_device_api.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The family every block below has: KvoCamDevice<Name>SetConfig, GetConfig, Enable, Disable,
 * GetStatus, GetVersion and Reset on CamDevice<Name>Config_t and CamDevice<Name>Status_t. */
#define CAMDEV_MODULE_PROTOTYPES(Name)                                                                     \
  RESULT KvoCamDevice##Name##SetConfig(CamDeviceHandle_t hCamDevice, const CamDevice##Name##Config_t *pConfig); \
  RESULT KvoCamDevice##Name##GetConfig(CamDeviceHandle_t hCamDevice, CamDevice##Name##Config_t *pConfig);       \
  RESULT KvoCamDevice##Name##Enable(CamDeviceHandle_t hCamDevice);                                             \
  RESULT KvoCamDevice##Name##Disable(CamDeviceHandle_t hCamDevice);                                            \
  RESULT KvoCamDevice##Name##GetStatus(CamDeviceHandle_t hCamDevice, CamDevice##Name##Status_t *pStatus);       \
  RESULT KvoCamDevice##Name##GetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);                     \
  RESULT KvoCamDevice##Name##Reset(CamDeviceHandle_t hCamDevice);

CAMDEV_MODULE_PROTOTYPES(2Dnr)
RESULT KvoCamDevice2DnrLumaEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice2DnrLumaDisable(CamDeviceHandle_t hCamDevice);
CAMDEV_MODULE_PROTOTYPES(Ccm)
RESULT KvoCamDeviceCpdSetConfig(CamDeviceHandle_t hCamDevice, CamDeviceCpdType_t type, const CamDeviceExpandConfig_t *pConfig);
RESULT KvoCamDeviceCpdGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceCpdType_t type, CamDeviceExpandConfig_t *pConfig);
RESULT KvoCamDeviceCpdExpandEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCpdExpandDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCpdExpandGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceCpdStatus_t *pStatus);
RESULT KvoCamDeviceCpdGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceCpdReset(CamDeviceHandle_t hCamDevice);
CAMDEV_MODULE_PROTOTYPES(Dg)
CAMDEV_MODULE_PROTOTYPES(Dpcc)
CAMDEV_MODULE_PROTOTYPES(Gc)
CAMDEV_MODULE_PROTOTYPES(Ge)
CAMDEV_MODULE_PROTOTYPES(Lsc)
CAMDEV_MODULE_PROTOTYPES(Wb)

#ifdef __cplusplus
}
#endif

#endif
