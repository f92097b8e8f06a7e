/* The camera device's per-block calls KvoCamDevice<Block><Op>: configuration, status,
 * switches, version and reset of each ISP block on a connected device. */
#ifndef CAM_DEVICE_MODULE_API_H
#define CAM_DEVICE_MODULE_API_H

#include "aei.h"
#include "awbi.h"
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

/* ---- pipe group: WDR, EE, RGB-IR, GTM, DMSC ---- */
CAMDEV_MODULE_PROTOTYPES(Wdr)
RESULT KvoCamDeviceWdrSetGammaUpConfig(CamDeviceHandle_t hCamDevice, const CamDeviceWdrGammaUpConfig_t *pConfig);
RESULT KvoCamDeviceWdrGetGammaUpConfig(CamDeviceHandle_t hCamDevice, CamDeviceWdrGammaUpConfig_t *pConfig);
RESULT KvoCamDeviceWdrGetGammaUpStatus(CamDeviceHandle_t hCamDevice, CamDeviceWdrGammaUpConfig_t *pConfig);
RESULT KvoCamDeviceWdrHaloColorFadingEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceWdrHaloColorFadingDisable(CamDeviceHandle_t hCamDevice);
CAMDEV_MODULE_PROTOTYPES(Ee)
RESULT KvoCamDeviceEeGetCurveEnableConfig(CamDeviceHandle_t hCamDevice, CamDeviceEeCurveEnConfig_t *pConfig);
RESULT KvoCamDeviceEeCurveEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceEeCurveDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceEeCaEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceEeCaDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceEeDciEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceEeDciDisable(CamDeviceHandle_t hCamDevice);
CAMDEV_MODULE_PROTOTYPES(Rgbir)
RESULT KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t hCamDevice, uint32_t pattern);
RESULT KvoCamDeviceRgbirGetOutPattern(CamDeviceHandle_t hCamDevice, uint32_t *pPattern);
RESULT KvoCamDeviceRgbirRcccEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceRgbirRcccDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceRgbirIrRawOutEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceRgbirIrRawOutDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t hCamDevice, uint32_t select);
RESULT KvoCamDeviceRgbirGetIrPathSelect(CamDeviceHandle_t hCamDevice, uint32_t *pSelect);
/* Applied by the device core before streaming starts; no mailbox command reaches it. */
RESULT CamDeviceRgbirSetInternalConfig(CamDeviceHandle_t hCamDevice);
CAMDEV_MODULE_PROTOTYPES(Gtm)
RESULT KvoCamDeviceGtmBlackWhiteCorrectionEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceGtmBlackWhiteCorrectionDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(CamDeviceHandle_t hCamDevice, bool_t *pEnable);
CAMDEV_MODULE_PROTOTYPES(Dmsc)
#define CAMDEV_DMSC_SUB_PROTOTYPES_(Sub)                              \
  RESULT KvoCamDeviceDmsc##Sub##Enable(CamDeviceHandle_t hCamDevice); \
  RESULT KvoCamDeviceDmsc##Sub##Disable(CamDeviceHandle_t hCamDevice);
CAMDEV_DMSC_SUB_PROTOTYPES_(Cac)
CAMDEV_DMSC_SUB_PROTOTYPES_(Demoire)
CAMDEV_DMSC_SUB_PROTOTYPES_(Depurple)
CAMDEV_DMSC_SUB_PROTOTYPES_(Sharpen)
CAMDEV_DMSC_SUB_PROTOTYPES_(SharpenLine)
CAMDEV_DMSC_SUB_PROTOTYPES_(Skin)
#undef CAMDEV_DMSC_SUB_PROTOTYPES_
/* The demosaic block's six sub-block switches (the name carries no module). */
RESULT KvoCamDeviceSubEnableGetConfigure(CamDeviceHandle_t hCamDevice, CamDeviceDmscSubEnableConfig_t *pConfig);
/* ---- Auto group: auto exposure, auto white balance, the module auto-control switch and the
 * placeholder blocks ---- */
RESULT KvoCamDeviceRegisterAeLib(CamDeviceHandle_t hCamDevice, const AeiLib_t *pAeiLib);
RESULT KvoCamDeviceUnRegisterAeLib(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAeSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceAeConfig_t *pConfig);
RESULT KvoCamDeviceAeGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceAeConfig_t *pConfig);
RESULT KvoCamDeviceAeSetMode(CamDeviceHandle_t hCamDevice, const CamDeviceAeMode_t *pMode);
RESULT KvoCamDeviceAeGetMode(CamDeviceHandle_t hCamDevice, CamDeviceAeMode_t *pMode);
RESULT KvoCamDeviceAeSetRoi(CamDeviceHandle_t hCamDevice, const CamDeviceRoi_t *pRoi);
RESULT KvoCamDeviceAeGetRoi(CamDeviceHandle_t hCamDevice, CamDeviceRoi_t *pRoi);
RESULT KvoCamDeviceAeSetExpTable(CamDeviceHandle_t hCamDevice, const CamDeviceExpTable_t *pTable);
RESULT KvoCamDeviceAeGetExpTable(CamDeviceHandle_t hCamDevice, CamDeviceExpTable_t *pTable);
RESULT KvoCamDeviceAeGetResult(CamDeviceHandle_t hCamDevice, CamDeviceAeResult_t *pResult);
RESULT KvoCamDeviceAeGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceAeState_t *pState);
RESULT KvoCamDeviceAeEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAeDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAeReset(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAeGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);

RESULT KvoCamDeviceRegisterAwbLib(CamDeviceHandle_t hCamDevice, const AwbiLib_t *pAwbiLib);
RESULT KvoCamDeviceUnRegisterAwbLib(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAwbSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceAwbConfig_t *pConfig);
RESULT KvoCamDeviceAwbGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceAwbConfig_t *pConfig);
RESULT KvoCamDeviceAwbSetMode(CamDeviceHandle_t hCamDevice, const CamDeviceAwbMode_t *pMode);
RESULT KvoCamDeviceAwbGetMode(CamDeviceHandle_t hCamDevice, CamDeviceAwbMode_t *pMode);
RESULT KvoCamDeviceAwbSetRoi(CamDeviceHandle_t hCamDevice, const CamDeviceRoi_t *pRoi);
RESULT KvoCamDeviceAwbGetRoi(CamDeviceHandle_t hCamDevice, CamDeviceRoi_t *pRoi);
RESULT KvoCamDeviceAwbGetColorTempWeight(CamDeviceHandle_t hCamDevice, CamDeviceAwbTemWeight_t pWeight);
RESULT KvoCamDeviceAwbGetCalibData(CamDeviceHandle_t hCamDevice, CamDeviceAwbCalibData_t *pCalib);
RESULT KvoCamDeviceAwbGetResult(CamDeviceHandle_t hCamDevice, CamDeviceAwbResult_t *pResult);
RESULT KvoCamDeviceAwbGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceAwbState_t *pState);
RESULT KvoCamDeviceAwbEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAwbDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAwbReset(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAwbGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);

RESULT KvoCamDeviceModuleAutoCtrlSetConfig(CamDeviceHandle_t hCamDevice, const CamDeviceModuleAutoCtrlConfig_t *pConfig);
RESULT KvoCamDeviceModuleAutoCtrlGetConfig(CamDeviceHandle_t hCamDevice, CamDeviceModuleAutoCtrlConfig_t *pConfig);

/* Blocks this firmware does not drive: each answers 0 and touches nothing. */
RESULT KvoCamDevice3DnrEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice3DnrDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDevice3DnrReset(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCnrEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCnrDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceCnrReset(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceHdrEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceHdrDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceHdrReset(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAfSetConfig(CamDeviceHandle_t hCamDevice, const void *pConfig);
RESULT KvoCamDeviceAfGetConfig(CamDeviceHandle_t hCamDevice, void *pConfig);
RESULT KvoCamDeviceAfEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAfDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAfGetStatus(CamDeviceHandle_t hCamDevice, void *pStatus);
RESULT KvoCamDeviceAfGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceAfReset(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAfmEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAfmDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceAfmGetStatus(CamDeviceHandle_t hCamDevice, void *pStatus);
RESULT KvoCamDeviceAfmGetVersion(CamDeviceHandle_t hCamDevice, uint32_t *pVersion);
RESULT KvoCamDeviceAfmReset(CamDeviceHandle_t hCamDevice);

/* The HDR set-up steps of the pre-processing: the read/write path record (68 bytes, zeroed by
 * the caller) and the stitching bypass selector (0..3). */
RESULT CamDeviceHdrGetRdWrPathConfig(CamDeviceHandle_t hCamDevice, void *pPathConfig);
RESULT CamDeviceHdrSetStitchBypassConfig(CamDeviceHandle_t hCamDevice, uint32_t bypass);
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
