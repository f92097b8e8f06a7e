/* libsnapdev: the camera-device client on Linux. Each KvoCamDevice call is one mailbox command
 * to the firmware core serving the handle's ISP, answered by an acknowledgement or a data
 * reply; the result is the firmware's (or the mailbox's: -1 write failed, 254 another cookie,
 * 255 no answer). The handle is the port's 64-byte block whose first 16 bytes are a
 * CamDeviceContext_t: its instanceId is sent, its cookie counted per call. */
#ifndef SNAPDEV_H
#define SNAPDEV_H

#include <stdint.h>

#include "cam_device_api.h"
#include "mbox_msg.h"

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
/* The opened mode: its sensor type (linear or HDR), stitching and native modes among them. */
SNAPDEV_API int KvoCamDeviceSensorGetModeInfo(CamDeviceHandle_t handle, CamDeviceSensorModeInfo_t *info);
SNAPDEV_API int KvoCamDeviceSensorGetExposureControl(CamDeviceHandle_t handle, CamDeviceSensorExposureControl_t *exposure);
SNAPDEV_API int KvoCamDeviceSensorSetExposureControl(CamDeviceHandle_t handle, CamDeviceSensorExposureControl_t *exposure);
SNAPDEV_API int KvoCamDeviceSensorQuery(CamDeviceHandle_t handle, CamDeviceSensorQuery_t *query);
SNAPDEV_API int KvoCamDeviceSensorSetRegister(CamDeviceHandle_t handle, CamDeviceSensorRegister_t *reg);
/* Fills reg->value for reg->addr. */
SNAPDEV_API int KvoCamDeviceSensorGetRegister(CamDeviceHandle_t handle, CamDeviceSensorRegister_t *reg);
/* The firmware's sensor drivers: their number and the first count of their list. */
SNAPDEV_API int KvoCamDeviceSensorGetNumber(uint16_t *number);
SNAPDEV_API int KvoCamDeviceSensorGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t count);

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

SNAPDEV_API int KvoCamDeviceGcEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGcDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGcReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGcGetConfig(CamDeviceHandle_t handle, CamDeviceGcConfig_t *config);
SNAPDEV_API int KvoCamDeviceGcSetConfig(CamDeviceHandle_t handle, CamDeviceGcConfig_t *config);
SNAPDEV_API int KvoCamDeviceGcGetStatus(CamDeviceHandle_t handle, CamDeviceGcStatus_t *status);

SNAPDEV_API int KvoCamDeviceGeEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGeDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGeReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGeGetConfig(CamDeviceHandle_t handle, CamDeviceGeConfig_t *config);
SNAPDEV_API int KvoCamDeviceGeSetConfig(CamDeviceHandle_t handle, CamDeviceGeConfig_t *config);
SNAPDEV_API int KvoCamDeviceGeGetStatus(CamDeviceHandle_t handle, CamDeviceGeStatus_t *status);

SNAPDEV_API int KvoCamDeviceLscEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceLscDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceLscReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceLscGetConfig(CamDeviceHandle_t handle, CamDeviceLscConfig_t *config);
SNAPDEV_API int KvoCamDeviceLscSetConfig(CamDeviceHandle_t handle, CamDeviceLscConfig_t *config);
SNAPDEV_API int KvoCamDeviceLscGetStatus(CamDeviceHandle_t handle, CamDeviceLscStatus_t *status);

SNAPDEV_API int KvoCamDeviceWbEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWbDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWbReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWbGetConfig(CamDeviceHandle_t handle, CamDeviceWbConfig_t *config);
SNAPDEV_API int KvoCamDeviceWbSetConfig(CamDeviceHandle_t handle, CamDeviceWbConfig_t *config);
SNAPDEV_API int KvoCamDeviceWbGetStatus(CamDeviceHandle_t handle, CamDeviceWbStatus_t *status);

SNAPDEV_API int KvoCamDeviceHist64Enable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceHist64Disable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceHist64Reset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceHist64GetConfig(CamDeviceHandle_t handle, CamDeviceHist64Config_t *config);
SNAPDEV_API int KvoCamDeviceHist64SetConfig(CamDeviceHandle_t handle, CamDeviceHist64Config_t *config);
SNAPDEV_API int KvoCamDeviceHist64GetStatus(CamDeviceHandle_t handle, CamDeviceHist64Status_t *status);
SNAPDEV_API int KvoCamDeviceHist64GetStatistic(CamDeviceHandle_t handle, CamDeviceHist64Bins_t *bins);

SNAPDEV_API int KvoCamDeviceHist256Enable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceHist256Disable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceHist256Reset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceHist256GetConfig(CamDeviceHandle_t handle, CamDeviceHist256Config_t *config);
SNAPDEV_API int KvoCamDeviceHist256SetConfig(CamDeviceHandle_t handle, CamDeviceHist256Config_t *config);
SNAPDEV_API int KvoCamDeviceHist256GetStatus(CamDeviceHandle_t handle, CamDeviceHist256Status_t *status);
SNAPDEV_API int KvoCamDeviceHist256GetStatistic(CamDeviceHandle_t handle, CamDeviceHist256Bins_t *bins);

SNAPDEV_API int KvoCamDeviceDpccEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDpccDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDpccReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDpccGetConfig(CamDeviceHandle_t handle, CamDeviceDpccConfig_t *config);
SNAPDEV_API int KvoCamDeviceDpccSetConfig(CamDeviceHandle_t handle, CamDeviceDpccConfig_t *config);
SNAPDEV_API int KvoCamDeviceDpccGetStatus(CamDeviceHandle_t handle, CamDeviceDpccStatus_t *status);

SNAPDEV_API int KvoCamDeviceCprocEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCprocDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCprocReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceCprocGetConfig(CamDeviceHandle_t handle, CamDeviceCprocConfig_t *config);
SNAPDEV_API int KvoCamDeviceCprocSetConfig(CamDeviceHandle_t handle, CamDeviceCprocConfig_t *config);
SNAPDEV_API int KvoCamDeviceCprocGetStatus(CamDeviceHandle_t handle, CamDeviceCprocStatus_t *status);
SNAPDEV_API int KvoCamDeviceCprocGetRange(CamDeviceHandle_t handle, CamDeviceCprocYuvRangeS_t *range);
SNAPDEV_API int KvoCamDeviceCprocSetRange(CamDeviceHandle_t handle, CamDeviceCprocYuvRangeS_t *range);
SNAPDEV_API int KvoCamDeviceCprocGetRangeStatus(CamDeviceHandle_t handle, CamDeviceCprocYuvRangeS_t *range);

SNAPDEV_API int KvoCamDeviceDmscEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscGetConfig(CamDeviceHandle_t handle, CamDeviceDmscConfig_t *config);
SNAPDEV_API int KvoCamDeviceDmscSetConfig(CamDeviceHandle_t handle, CamDeviceDmscConfig_t *config);
SNAPDEV_API int KvoCamDeviceDmscGetStatus(CamDeviceHandle_t handle, CamDeviceDmscStatus_t *status);
SNAPDEV_API int KvoCamDeviceDmscCacEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscCacDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscDemoireEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscDemoireDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscDepurpleEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscDepurpleDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscSharpenEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscSharpenDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscSharpenLineEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscSharpenLineDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscSkinEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceDmscSkinDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceSubEnableGetConfigure(CamDeviceHandle_t handle, CamDeviceDmscSubEnableConfig_t *config);

SNAPDEV_API int KvoCamDeviceEeEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeGetConfig(CamDeviceHandle_t handle, CamDeviceEeConfig_t *config);
SNAPDEV_API int KvoCamDeviceEeSetConfig(CamDeviceHandle_t handle, CamDeviceEeConfig_t *config);
SNAPDEV_API int KvoCamDeviceEeGetStatus(CamDeviceHandle_t handle, CamDeviceEeStatus_t *status);
SNAPDEV_API int KvoCamDeviceEeCurveEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeCurveDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeCaEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeCaDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeDciEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeDciDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceEeGetCurveEnableConfig(CamDeviceHandle_t handle, CamDeviceEeCurveEnConfig_t *config);

SNAPDEV_API int KvoCamDeviceGtmEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGtmDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGtmReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGtmGetConfig(CamDeviceHandle_t handle, CamDeviceGtmConfig_t *config);
SNAPDEV_API int KvoCamDeviceGtmSetConfig(CamDeviceHandle_t handle, CamDeviceGtmConfig_t *config);
SNAPDEV_API int KvoCamDeviceGtmGetStatus(CamDeviceHandle_t handle, CamDeviceGtmStatus_t *status);
SNAPDEV_API int KvoCamDeviceGtmBlackWhiteCorrectionEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGtmBlackWhiteCorrectionDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(CamDeviceHandle_t handle, uint32_t *enable);

SNAPDEV_API int KvoCamDeviceRgbirEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirGetConfig(CamDeviceHandle_t handle, CamDeviceRgbirConfig_t *config);
SNAPDEV_API int KvoCamDeviceRgbirSetConfig(CamDeviceHandle_t handle, CamDeviceRgbirConfig_t *config);
SNAPDEV_API int KvoCamDeviceRgbirGetStatus(CamDeviceHandle_t handle, CamDeviceRgbirStatus_t *status);
SNAPDEV_API int KvoCamDeviceRgbirRcccEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirRcccDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirIrRawOutEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirIrRawOutDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t handle, CamDeviceRgbirOutPat_t pattern);
SNAPDEV_API int KvoCamDeviceRgbirGetOutPattern(CamDeviceHandle_t handle, CamDeviceRgbirOutPat_t *pattern);
SNAPDEV_API int KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t handle, CamDeviceRgbirIrPathSel_t path);
SNAPDEV_API int KvoCamDeviceRgbirGetIrPathSelect(CamDeviceHandle_t handle, CamDeviceRgbirIrPathSel_t *path);

SNAPDEV_API int KvoCamDeviceWdrEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWdrDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWdrReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWdrGetConfig(CamDeviceHandle_t handle, CamDeviceWdrConfig_t *config);
SNAPDEV_API int KvoCamDeviceWdrSetConfig(CamDeviceHandle_t handle, CamDeviceWdrConfig_t *config);
SNAPDEV_API int KvoCamDeviceWdrGetStatus(CamDeviceHandle_t handle, CamDeviceWdrStatus_t *status);
SNAPDEV_API int KvoCamDeviceWdrHaloColorFadingEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWdrHaloColorFadingDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceWdrGetGammaUpConfig(CamDeviceHandle_t handle, CamDeviceWdrGammaUpConfig_t *config);
SNAPDEV_API int KvoCamDeviceWdrSetGammaUpConfig(CamDeviceHandle_t handle, CamDeviceWdrGammaUpConfig_t *config);
SNAPDEV_API int KvoCamDeviceWdrGetGammaUpStatus(CamDeviceHandle_t handle, CamDeviceWdrGammaUpConfig_t *status);

/* Device set-up, automatic control and the safety mechanisms. The libraries run in the
 * firmware: a register call's word only tells that one is registered. */
SNAPDEV_API int KvoCamDeviceLoadCalibration(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceRegisterAeLib(CamDeviceHandle_t handle, uint32_t *lib);
SNAPDEV_API int KvoCamDeviceRegisterAwbLib(CamDeviceHandle_t handle, uint32_t *lib);
SNAPDEV_API int KvoCamDeviceModuleAutoCtrlSetConfig(CamDeviceHandle_t handle, CamDeviceModuleAutoCtrlConfig_t *config);
SNAPDEV_API int KvoCamDeviceModuleAutoCtrlGetConfig(CamDeviceHandle_t handle, CamDeviceModuleAutoCtrlConfig_t *config);
SNAPDEV_API int KvoCamDeviceFusaReset(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaEccEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaEccDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaPixelCountEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaPixelCountDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaPixelCountSetConfig(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaPixelCountGetConfig(CamDeviceHandle_t handle, CamDeviceFusaPixelCountConfig_t *config);
SNAPDEV_API int KvoCamDeviceFusaTimeoutEnable(CamDeviceHandle_t handle, uint8_t pathMask);
SNAPDEV_API int KvoCamDeviceFusaTimeoutDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaBistEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaBistDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFuSaBistPowerUpEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFuSaBistPowerUpDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaCrcEnable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaCrcDisable(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceFusaCrcSetConfig(CamDeviceHandle_t handle, CamDeviceFusaCrcConfig_t *config);
SNAPDEV_API int KvoCamDeviceFusaCrcGetConfig(CamDeviceHandle_t handle, CamDeviceFusaCrcConfig_t *config);
SNAPDEV_API int KvoCamDeviceFusaBistGetConfig(CamDeviceHandle_t handle, CamDeviceFusaBistConfig_t *config);
SNAPDEV_API int KvoCamDeviceFusaFaultInjectEnable(CamDeviceHandle_t handle, CamDeviceFaultInjectConfig_t *config);
SNAPDEV_API int KvoCamDeviceFusaGetVersion(CamDeviceHandle_t handle, uint32_t *version);
SNAPDEV_API int KvoCamDeviceFusaRegisterEventCb(CamDeviceHandle_t handle, CamDeviceEventFunc_t func, void *context);
SNAPDEV_API int KvoCamDeviceFusaDeRegisterEventCb(CamDeviceHandle_t handle);
SNAPDEV_API int KvoCamDeviceIspNotifyRegisterEventCb(CamDeviceHandle_t handle, ispNotifyEventId_t event,
                                                     ispNotifyEventFunc_t func, void *context);
SNAPDEV_API int KvoCamDeviceIspNotifyDeRegisterEventCb(CamDeviceHandle_t handle, ispNotifyEventId_t event);

/* The handler of safety events the pipeline control service registers, both as a
 * CamDeviceEventFunc_t and as an ispNotifyEventFunc_t (the same three words). */
SNAPDEV_API void ApuIspNotifyFusaEventCallback(const ispNotifyEventId_t eventId, void *pEventData, void *pUserContext);

/* Firmware commands (ParseAndProcessRpuCmd, on the mailbox's reader thread): the virtual
 * sensor's (360 to 388) go to the sensor server set here, which answers like libsnapsens's
 * snapsens_serve (0 answer now, 1 no answer, 2 answer late, -1 refused); without one they are
 * answered 2. Safety (391) and ISP events (392) go to the handler the instance registered and
 * are acknowledged; full buffers (390) wait in the instance's queue (the oldest dropped beyond
 * 64) for SnapdevTakeFullBuffer: 10 none waiting, 6 more than room bytes. */
typedef int (*SnapdevSensorServe_t)(void *context, uint32_t commandId, const payload_template *command,
                                    payload_template *answer, uint32_t *answerId);
SNAPDEV_API void SnapdevSetSensorServer(SnapdevSensorServe_t serve, void *context);
SNAPDEV_API int SnapdevTakeFullBuffer(uint32_t isp, uint32_t instance, uint8_t *payload, uint32_t room, uint32_t *size);

#ifdef __cplusplus
}
#endif

#endif
