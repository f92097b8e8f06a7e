#include "recording_cam_device.h"

#include "cam_device_calls.h"

RecordingCamDevice g_camDevice;

namespace {
RecordingCamDevice &d = g_camDevice;

template <class R>
int Get(const char *name, R *out, const R &record)
{
    const int ret = d.Call(name);
    if (ret == 0) {
        *out = record;
    }
    return ret;
}
template <class R>
int Put(const char *name, R &record, const R *in)
{
    const int ret = d.Call(name);
    if (ret == 0) {
        record = *in;
    }
    return ret;
}
}  // namespace

// A block's calls: switch pair on a status word, reset, configuration and status.
#define SWITCH_(fn, word, value) \
    int fn(CamDeviceHandle_t) { return Put(__func__, word, &(const bool_t &)value); }
#define RECORDS_(Name, Cfg, St, cfg, st)                                                              \
    int KvoCamDevice##Name##Reset(CamDeviceHandle_t) { return d.Call(__func__); }                    \
    int KvoCamDevice##Name##GetConfig(CamDeviceHandle_t, Cfg *c) { return Get(__func__, c, cfg); }   \
    int KvoCamDevice##Name##SetConfig(CamDeviceHandle_t, Cfg *c) { return Put(__func__, cfg, c); }   \
    int KvoCamDevice##Name##GetStatus(CamDeviceHandle_t, St *s) { return Get(__func__, s, st); }

namespace {
const bool_t kOn = BOOL_TRUE;
const bool_t kOff = BOOL_FALSE;
}  // namespace

extern "C" {
SWITCH_(KvoCamDevice2DnrEnable, d.nr2dStatus.enable, kOn)
SWITCH_(KvoCamDevice2DnrDisable, d.nr2dStatus.enable, kOff)
SWITCH_(KvoCamDevice2DnrLumaEnable, d.nr2dStatus.lumaEnable, kOn)
SWITCH_(KvoCamDevice2DnrLumaDisable, d.nr2dStatus.lumaEnable, kOff)
RECORDS_(2Dnr, CamDevice2DnrConfig_t, CamDevice2DnrStatus_t, d.nr2dConfig, d.nr2dStatus)

RECORDS_(Bls, CamDeviceBlsConfig_t, CamDeviceBlsStatus_t, d.blsConfig, d.blsStatus)
int KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t, uint8_t bitWidth) { return Put(__func__, d.blsBitWidth, &bitWidth); }
int KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t, uint8_t *bitWidth) { return Get(__func__, bitWidth, d.blsBitWidth); }

SWITCH_(KvoCamDeviceCcmEnable, d.ccmStatus.enable, kOn)
SWITCH_(KvoCamDeviceCcmDisable, d.ccmStatus.enable, kOff)
RECORDS_(Ccm, CamDeviceCcmConfig_t, CamDeviceCcmStatus_t, d.ccmConfig, d.ccmStatus)

SWITCH_(KvoCamDeviceDgEnable, d.dgStatus.enable, kOn)
SWITCH_(KvoCamDeviceDgDisable, d.dgStatus.enable, kOff)
RECORDS_(Dg, CamDeviceDgConfig_t, CamDeviceDgStatus_t, d.dgConfig, d.dgStatus)

#define USUAL_(Name, Cfg, St, cfg, st)                                         \
    SWITCH_(KvoCamDevice##Name##Enable, st.enable, kOn)                        \
    SWITCH_(KvoCamDevice##Name##Disable, st.enable, kOff)                      \
    RECORDS_(Name, Cfg, St, cfg, st)
USUAL_(Gc, CamDeviceGcConfig_t, CamDeviceGcStatus_t, d.gcConfig, d.gcStatus)
USUAL_(Ge, CamDeviceGeConfig_t, CamDeviceGeStatus_t, d.geConfig, d.geStatus)
USUAL_(Lsc, CamDeviceLscConfig_t, CamDeviceLscStatus_t, d.lscConfig, d.lscStatus)
USUAL_(Wb, CamDeviceWbConfig_t, CamDeviceWbStatus_t, d.wbConfig, d.wbStatus)
USUAL_(Hist64, CamDeviceHist64Config_t, CamDeviceHist64Status_t, d.hist64Config, d.hist64Status)
int KvoCamDeviceHist64GetStatistic(CamDeviceHandle_t, CamDeviceHist64Bins_t *b) { return Get(__func__, b, d.hist64Bins); }
USUAL_(Hist256, CamDeviceHist256Config_t, CamDeviceHist256Status_t, d.hist256Config, d.hist256Status)
int KvoCamDeviceHist256GetStatistic(CamDeviceHandle_t, CamDeviceHist256Bins_t *b)
{
    return Get(__func__, b, d.hist256Bins);
}
USUAL_(Dpcc, CamDeviceDpccConfig_t, CamDeviceDpccStatus_t, d.dpccConfig, d.dpccStatus)
USUAL_(Cproc, CamDeviceCprocConfig_t, CamDeviceCprocStatus_t, d.cprocConfig, d.cprocStatus)
int KvoCamDeviceCprocGetRange(CamDeviceHandle_t, CamDeviceCprocYuvRangeS_t *r) { return Get(__func__, r, d.cprocRange); }
int KvoCamDeviceCprocSetRange(CamDeviceHandle_t, CamDeviceCprocYuvRangeS_t *r) { return Put(__func__, d.cprocRange, r); }
int KvoCamDeviceCprocGetRangeStatus(CamDeviceHandle_t, CamDeviceCprocYuvRangeS_t *r)
{
    return Get(__func__, r, d.cprocRangeStatus);
}
USUAL_(Dmsc, CamDeviceDmscConfig_t, CamDeviceDmscStatus_t, d.dmscConfig, d.dmscStatus)
#define SUB_SWITCH_(Name, flag)                       \
    SWITCH_(KvoCamDevice##Name##Enable, flag, kOn) \
    SWITCH_(KvoCamDevice##Name##Disable, flag, kOff)
SUB_SWITCH_(DmscCac, d.dmscStatus.cacEnable)
SUB_SWITCH_(DmscDemoire, d.dmscStatus.dmscDemoireEnable)
SUB_SWITCH_(DmscDepurple, d.dmscStatus.dmscDepurpleEnable)
SUB_SWITCH_(DmscSharpen, d.dmscStatus.dmscSharpenEnable)
SUB_SWITCH_(DmscSharpenLine, d.dmscStatus.dmscSharpenLineEnable)
SUB_SWITCH_(DmscSkin, d.dmscStatus.dmscSkinEnable)
int KvoCamDeviceSubEnableGetConfigure(CamDeviceHandle_t, CamDeviceDmscSubEnableConfig_t *c)
{
    return Get(__func__, c, d.dmscSubEnable);
}
USUAL_(Ee, CamDeviceEeConfig_t, CamDeviceEeStatus_t, d.eeConfig, d.eeStatus)
SUB_SWITCH_(EeCurve, d.eeStatus.curveEnable)
SUB_SWITCH_(EeCa, d.eeStatus.caEnable)
SUB_SWITCH_(EeDci, d.eeStatus.dciEnable)
int KvoCamDeviceEeGetCurveEnableConfig(CamDeviceHandle_t, CamDeviceEeCurveEnConfig_t *c)
{
    return Get(__func__, c, d.eeCurveEnable);
}
USUAL_(Gtm, CamDeviceGtmConfig_t, CamDeviceGtmStatus_t, d.gtmConfig, d.gtmStatus)
SUB_SWITCH_(GtmBlackWhiteCorrection, d.gtmStatus.bwCorrectEnable)
int KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(CamDeviceHandle_t, uint32_t *w)
{
    return Get(__func__, w, d.gtmBwCorrectionWord);
}
USUAL_(Rgbir, CamDeviceRgbirConfig_t, CamDeviceRgbirStatus_t, d.rgbirConfig, d.rgbirStatus)
SUB_SWITCH_(RgbirRccc, d.rgbirStatus.rcccEnable)
SUB_SWITCH_(RgbirIrRawOut, d.rgbirStatus.lrEnable)
int KvoCamDeviceRgbirSetOutPattern(CamDeviceHandle_t, CamDeviceRgbirOutPat_t p) { return Put(__func__, d.rgbirOutPattern, &p); }
int KvoCamDeviceRgbirGetOutPattern(CamDeviceHandle_t, CamDeviceRgbirOutPat_t *p) { return Get(__func__, p, d.rgbirOutPattern); }
int KvoCamDeviceRgbirSetIrPathSelect(CamDeviceHandle_t, CamDeviceRgbirIrPathSel_t p) { return Put(__func__, d.rgbirIrPath, &p); }
int KvoCamDeviceRgbirGetIrPathSelect(CamDeviceHandle_t, CamDeviceRgbirIrPathSel_t *p) { return Get(__func__, p, d.rgbirIrPath); }
USUAL_(Wdr, CamDeviceWdrConfig_t, CamDeviceWdrStatus_t, d.wdrConfig, d.wdrStatus)
SUB_SWITCH_(WdrHaloColorFading, d.wdrStatus.currentCfg.lightEn)
int KvoCamDeviceWdrGetGammaUpConfig(CamDeviceHandle_t, CamDeviceWdrGammaUpConfig_t *c) { return Get(__func__, c, d.wdrGammaUp); }
int KvoCamDeviceWdrSetGammaUpConfig(CamDeviceHandle_t, CamDeviceWdrGammaUpConfig_t *c) { return Put(__func__, d.wdrGammaUp, c); }
int KvoCamDeviceWdrGetGammaUpStatus(CamDeviceHandle_t, CamDeviceWdrGammaUpConfig_t *c)
{
    return Get(__func__, c, d.wdrGammaUpStatus);
}

SWITCH_(KvoCamDeviceCpdExpandEnable, d.cpdStatus.enable, kOn)
SWITCH_(KvoCamDeviceCpdExpandDisable, d.cpdStatus.enable, kOff)
int KvoCamDeviceCpdReset(CamDeviceHandle_t) { return d.Call(__func__); }
int KvoCamDeviceCpdGetConfig(CamDeviceHandle_t, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *c)
{
    d.cpdTypes.push_back(type);
    return Get(__func__, c, d.cpdConfig);
}
int KvoCamDeviceCpdSetConfig(CamDeviceHandle_t, CamDeviceCpdType_t type, CamDeviceCpdConfig_t *c)
{
    d.cpdTypes.push_back(type);
    return Put(__func__, d.cpdConfig, c);
}
int KvoCamDeviceCpdExpandGetStatus(CamDeviceHandle_t, CamDeviceCpdStatus_t *s)
{
    return Get(__func__, s, d.cpdStatus);
}
}
