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

/* A block with the usual switch pair, reset, configuration and status calls. */
#define MEDIA_ISP_USUAL_CALLS(Name, Cfg, St)                                  \
    int KvoCamDevice##Name##Enable(CamDeviceHandle_t handle);                 \
    int KvoCamDevice##Name##Disable(CamDeviceHandle_t handle);                \
    int KvoCamDevice##Name##Reset(CamDeviceHandle_t handle);                  \
    int KvoCamDevice##Name##GetConfig(CamDeviceHandle_t handle, Cfg *config); \
    int KvoCamDevice##Name##SetConfig(CamDeviceHandle_t handle, Cfg *config); \
    int KvoCamDevice##Name##GetStatus(CamDeviceHandle_t handle, St *status);

MEDIA_ISP_USUAL_CALLS(Gc, CamDeviceGcConfig_t, CamDeviceGcStatus_t)
MEDIA_ISP_USUAL_CALLS(Ge, CamDeviceGeConfig_t, CamDeviceGeStatus_t)
MEDIA_ISP_USUAL_CALLS(Lsc, CamDeviceLscConfig_t, CamDeviceLscStatus_t)
MEDIA_ISP_USUAL_CALLS(Wb, CamDeviceWbConfig_t, CamDeviceWbStatus_t)
MEDIA_ISP_USUAL_CALLS(Hist64, CamDeviceHist64Config_t, CamDeviceHist64Status_t)
int KvoCamDeviceHist64GetStatistic(CamDeviceHandle_t handle, CamDeviceHist64Bins_t *bins);
MEDIA_ISP_USUAL_CALLS(Hist256, CamDeviceHist256Config_t, CamDeviceHist256Status_t)
int KvoCamDeviceHist256GetStatistic(CamDeviceHandle_t handle, CamDeviceHist256Bins_t *bins);
MEDIA_ISP_USUAL_CALLS(Dpcc, CamDeviceDpccConfig_t, CamDeviceDpccStatus_t)
MEDIA_ISP_USUAL_CALLS(Cproc, CamDeviceCprocConfig_t, CamDeviceCprocStatus_t)
int KvoCamDeviceCprocGetRange(CamDeviceHandle_t handle, CamDeviceCprocYuvRangeS_t *range);
int KvoCamDeviceCprocSetRange(CamDeviceHandle_t handle, CamDeviceCprocYuvRangeS_t *range);
int KvoCamDeviceCprocGetRangeStatus(CamDeviceHandle_t handle, CamDeviceCprocYuvRangeS_t *range);
MEDIA_ISP_USUAL_CALLS(Dmsc, CamDeviceDmscConfig_t, CamDeviceDmscStatus_t)
#define MEDIA_ISP_SUB_CALLS(Name)                                  \
    int KvoCamDevice##Name##Enable(CamDeviceHandle_t handle); \
    int KvoCamDevice##Name##Disable(CamDeviceHandle_t handle);
MEDIA_ISP_SUB_CALLS(DmscCac)
MEDIA_ISP_SUB_CALLS(DmscDemoire)
MEDIA_ISP_SUB_CALLS(DmscDepurple)
MEDIA_ISP_SUB_CALLS(DmscSharpen)
MEDIA_ISP_SUB_CALLS(DmscSharpenLine)
MEDIA_ISP_SUB_CALLS(DmscSkin)
int KvoCamDeviceSubEnableGetConfigure(CamDeviceHandle_t handle, CamDeviceDmscSubEnableConfig_t *config);
MEDIA_ISP_USUAL_CALLS(Ee, CamDeviceEeConfig_t, CamDeviceEeStatus_t)
MEDIA_ISP_SUB_CALLS(EeCurve)
MEDIA_ISP_SUB_CALLS(EeCa)
MEDIA_ISP_SUB_CALLS(EeDci)
int KvoCamDeviceEeGetCurveEnableConfig(CamDeviceHandle_t handle, CamDeviceEeCurveEnConfig_t *config);
MEDIA_ISP_USUAL_CALLS(Gtm, CamDeviceGtmConfig_t, CamDeviceGtmStatus_t)
MEDIA_ISP_SUB_CALLS(GtmBlackWhiteCorrection)
int KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(CamDeviceHandle_t handle, uint32_t *enable);
MEDIA_ISP_USUAL_CALLS(Rgbir, CamDeviceRgbirConfig_t, CamDeviceRgbirStatus_t)
MEDIA_ISP_SUB_CALLS(RgbirRccc)
MEDIA_ISP_SUB_CALLS(RgbirIrRawOut)
int KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t handle, CamDeviceRgbirOutPat_t pattern);
int KvoCamDeviceRgbirGetOutPattern(CamDeviceHandle_t handle, CamDeviceRgbirOutPat_t *pattern);
int KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t handle, CamDeviceRgbirIrPathSel_t path);
int KvoCamDeviceRgbirGetIrPathSelect(CamDeviceHandle_t handle, CamDeviceRgbirIrPathSel_t *path);
MEDIA_ISP_USUAL_CALLS(Wdr, CamDeviceWdrConfig_t, CamDeviceWdrStatus_t)
MEDIA_ISP_SUB_CALLS(WdrHaloColorFading)
int KvoCamDeviceWdrGetGammaUpConfig(CamDeviceHandle_t handle, CamDeviceWdrGammaUpConfig_t *config);
int KvoCamDeviceWdrSetGammaUpConfig(CamDeviceHandle_t handle, CamDeviceWdrGammaUpConfig_t *config);
int KvoCamDeviceWdrGetGammaUpStatus(CamDeviceHandle_t handle, CamDeviceWdrGammaUpConfig_t *status);
}

#endif
