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

/* ---- measurement and small blocks ---- */
RESULT KvoCamDeviceTpgSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceTpgConfig_t *pConfig);
RESULT KvoCamDeviceTpgEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceTpgDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceTpgGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);

CAMDEV_MODULE_PROTOTYPES(Hist256)
RESULT KvoCamDeviceHist256GetStatistic(CamDeviceHandle_t hCamDevice, CamDeviceHist256Bins_t *pBins);
CAMDEV_MODULE_PROTOTYPES(Hist64)
RESULT KvoCamDeviceHist64GetStatistic(CamDeviceHandle_t hCamDevice, CamDeviceHist64Bins_t *pBins);

RESULT KvoCamDeviceFusaFaultInjectEnable(CamDeviceHandle_t hCamDevice, const CamDeviceFaultInjectConfig_t *pConfig);
RESULT KvoCamDeviceFusaEccEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaEccDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaPixelCountEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaPixelCountDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaPixelCountSetConfig(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaPixelCountGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceFusaPixelCountConfig_t *pConfig);
RESULT KvoCamDeviceFusaTimeoutEnable(CamDeviceHandle_t hCamDevice, uint8_t pathMask);
RESULT KvoCamDeviceFusaTimeoutDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaBistEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaBistDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFuSaBistPowerUpEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFuSaBistPowerUpDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaCrcEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaCrcDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaCrcSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceFusaCrcConfig_t *pConfig);
RESULT KvoCamDeviceFusaCrcGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceFusaCrcConfig_t *pConfig);
RESULT KvoCamDeviceFusaBistGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceFusaBistConfig_t *pConfig);
RESULT KvoCamDeviceFusaRegisterEventCb(CamDeviceHandle_t hCamDevice, CamDeviceEventFunc_t func, void *pUserContext);
RESULT KvoCamDeviceFusaDeRegisterEventCb(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceFusaGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceFusaReset(CamDeviceHandle_t hCamDevice);

RESULT KvoCamDeviceExpV2SetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceExpV2Config_t *pConfig);
RESULT KvoCamDeviceExpV2GetConfig(CamDeviceHandle_t hCamDevice, CamDeviceExpV2Config_t *pConfig);
RESULT KvoCamDeviceExpV2Enable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceExpV2Disable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceExpV2SetMeasureWindow(CamDeviceHandle_t hCamDevice, const CamDeviceWindow_t *pWindow);
RESULT KvoCamDeviceExpV2GetMeasureWindow(CamDeviceHandle_t hCamDevice, CamDeviceWindow_t *pWindow);
RESULT KvoCamDeviceExpV2GetStatistics(CamDeviceHandle_t hCamDevice, CamDeviceExpV2Statistics_t *pStatistics);
RESULT KvoCamDeviceExpV2GetStatus(CamDeviceHandle_t hCamDevice, CamDeviceExpV2Status_t *pStatus);
RESULT KvoCamDeviceExpV2GetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceExpV2Reset(CamDeviceHandle_t hCamDevice);

CAMDEV_MODULE_PROTOTYPES(Cproc)
RESULT KvoCamDeviceCprocSetRange(CamDeviceHandle_t hCamDevice, const CamDeviceCprocYuvRangeS_t *pRange);
RESULT KvoCamDeviceCprocGetRange(CamDeviceHandle_t hCamDevice, CamDeviceCprocYuvRangeS_t *pRange);
RESULT KvoCamDeviceCprocGetRangeStatus(CamDeviceHandle_t hCamDevice, CamDeviceCprocYuvRangeS_t *pRange);

RESULT KvoCamDeviceBlsSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceBlsConfig_t *pConfig);
RESULT KvoCamDeviceBlsGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceBlsConfig_t *pConfig);
RESULT KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t hCamDevice, uint8_t bitWidth);
RESULT KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t hCamDevice, uint8_t *pBitWidth);
RESULT KvoCamDeviceBlsGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceBlsStatus_t *pStatus);
RESULT KvoCamDeviceBlsGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceBlsReset(CamDeviceHandle_t hCamDevice);

#ifdef __cplusplus
}
#endif

#endif
