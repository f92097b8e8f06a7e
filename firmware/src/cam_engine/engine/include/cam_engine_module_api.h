/* The engine's per-block calls (CamEngine<Block><Operation>) and its ISP-wide calls. The
 * camera-device module interface converts each public record into the engine record here and
 * calls the engine on its instance thread. Results: 0; 8 null engine; 9 null record (some
 * calls 8 or 13); 12 engine not running or streaming where the call needs it; 15 a mode other
 * than 1 (manual) or 2 (auto); 1 a lower mode other than those on a read; 6 a value out of
 * range; 2 an enumeration not mapped; else the lower layer's result. */
#ifndef CAM_ENGINE_MODULE_API_H
#define CAM_ENGINE_MODULE_API_H

#include <stddef.h>
#include <stdint.h>

#include "cam_device_api.h"
#include "cam_engine_api.h"
#include "cam_engine_chain.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 2D noise reduction ---- */
typedef struct {
  uint8_t pregammaStrength;
  uint8_t strength;
  float sigma;
  uint8_t sigmaRange;
  uint16_t sigmaOffset;
} CamEngine2DnrConfig_t;
typedef CamDevice2DnrCurveConfig_t CamEngine2DnrCurveConfig_t;
typedef struct {
  uint8_t autoLevel;
  float gain[20];
  float sigma[20];
  uint8_t strength[20];
  uint16_t lumaCurveX[20][12];
  uint16_t lumaCurveY[20][12];
} CamEngine2DnrAutoConfig_t;
typedef struct {
  uint8_t pregammaStrength;
  uint8_t strength;
  float sigma;
  uint8_t sigmaRange;
  uint16_t sigmaOffset;
  uint32_t lumaEnable;
  uint16_t lumaCurveX[12];
  uint16_t lumaCurveY[12];
} CamEngine2DnrStatus_t;

RESULT CamEngine2DnrInit(CamEngineHandle_t h);
RESULT CamEngine2DnrRelease(CamEngineHandle_t h);
RESULT CamEngine2DnrEnable(CamEngineHandle_t h);
RESULT CamEngine2DnrDisable(CamEngineHandle_t h);
RESULT CamEngine2DnrLumaEnable(CamEngineHandle_t h);
RESULT CamEngine2DnrLumaDisable(CamEngineHandle_t h);
RESULT CamEngine2DnrSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngine2DnrGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngine2DnrSetConfig(CamEngineHandle_t h, const CamEngine2DnrConfig_t *pConfig);
RESULT CamEngine2DnrGetConfig(CamEngineHandle_t h, CamEngine2DnrConfig_t *pConfig);
RESULT CamEngine2DnrCurveSetConfig(CamEngineHandle_t h, const CamEngine2DnrCurveConfig_t *pConfig);
RESULT CamEngine2DnrCurveGetConfig(CamEngineHandle_t h, CamEngine2DnrCurveConfig_t *pConfig);
RESULT CamEngine2DnrSetAutoConfig(CamEngineHandle_t h, const CamEngine2DnrAutoConfig_t *pConfig);
RESULT CamEngine2DnrGetAutoConfig(CamEngineHandle_t h, CamEngine2DnrAutoConfig_t *pConfig);
RESULT CamEngine2DnrGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngine2DnrStatus_t *pStatus);

/* ---- Demosaic ---- */
typedef struct {
  uint8_t demosaicThr;
  uint16_t dmscDirThrMax;
  uint16_t dmscDirThrMin;
} CamEngineDmscv2Config_t;
typedef CamDeviceDmscCacConfig_t CamEngineDmscv2CacConfig_t;
typedef struct {
  uint16_t dmscDemoireR1, dmscDemoireR2, demoireEdgeR1, demoireEdgeR2, demoireEdgeT1;
  uint8_t demoireEdgeT2Shift, dmscDemoireAreaThr, dmscDemoireSatShrink, dmscDemoireT1, dmscDemoireT2Shift;
} CamEngineDmscv2DemoireConfig_t;
typedef CamDeviceDmscSharpenConfig_t CamEngineDmscv2SharpenConfig_t;
typedef CamDeviceDmscSharpenLineConfig_t CamEngineDmscv2SharpenLineConfig_t;
typedef CamDeviceDmscSkinConfig_t CamEngineDmscv2SkinConfig_t;
typedef struct {
  uint32_t dmscDepurpleCbcrMode;
  uint8_t dmscDepurpleSatShrink;
  uint8_t dmscDepurpleThr;
} CamEngineDmscv2DepurpleConfig_t;
typedef CamDeviceDmscSubEnableConfig_t CamEngineDmscv2SubEnableConfig_t;
typedef CamDeviceDmscAutoConfig_t CamEngineDmscv2AutoConfig_t;
typedef struct {
  bool_t enable;
  CamEngineDmscv2Config_t mainCfg;
  bool_t cacEnable;
  CamEngineDmscv2CacConfig_t cacCfg;
  bool_t dmscDemoireEnable;
  CamEngineDmscv2DemoireConfig_t demoireCfg;
  bool_t dmscSharpenEnable;
  CamEngineDmscv2SharpenConfig_t sharpenCfg;
  bool_t dmscSharpenLineEnable;
  CamEngineDmscv2SharpenLineConfig_t sharpenLineCfg;
  bool_t dmscSkinEnable;
  CamEngineDmscv2SkinConfig_t skinCfg;
  bool_t dmscDepurpleEnable;
  CamEngineDmscv2DepurpleConfig_t depurpleCfg;
} CamEngineDmscv2Status_t;

RESULT CamEngineDmscv2SetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineDmscv2GetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineDmscv2Enable(CamEngineHandle_t h);
RESULT CamEngineDmscv2Disable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SetConfig(CamEngineHandle_t h, const CamEngineDmscv2Config_t *pConfig);
RESULT CamEngineDmscv2GetConfig(CamEngineHandle_t h, CamEngineDmscv2Config_t *pConfig);
RESULT CamEngineDmscv2CacEnable(CamEngineHandle_t h);
RESULT CamEngineDmscv2CacDisable(CamEngineHandle_t h);
RESULT CamEngineDmscv2CacSetConfig(CamEngineHandle_t h, const CamEngineDmscv2CacConfig_t *pConfig);
RESULT CamEngineDmscv2CacGetConfig(CamEngineHandle_t h, CamEngineDmscv2CacConfig_t *pConfig);
RESULT CamEngineDmscv2DemoireEnable(CamEngineHandle_t h);
RESULT CamEngineDmscv2DemoireDisable(CamEngineHandle_t h);
RESULT CamEngineDmscv2DemoireSetConfig(CamEngineHandle_t h, const CamEngineDmscv2DemoireConfig_t *pConfig);
RESULT CamEngineDmscv2DemoireGetConfig(CamEngineHandle_t h, CamEngineDmscv2DemoireConfig_t *pConfig);
RESULT CamEngineDmscv2SharpenEnable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SharpenDisable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SharpenSetConfig(CamEngineHandle_t h, const CamEngineDmscv2SharpenConfig_t *pConfig);
RESULT CamEngineDmscv2SharpenGetConfig(CamEngineHandle_t h, CamEngineDmscv2SharpenConfig_t *pConfig);
RESULT CamEngineDmscv2SharpenLineEnable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SharpenLineDisable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SharpenLineSetConfig(CamEngineHandle_t h, const CamEngineDmscv2SharpenLineConfig_t *pConfig);
RESULT CamEngineDmscv2SharpenLineGetConfig(CamEngineHandle_t h, CamEngineDmscv2SharpenLineConfig_t *pConfig);
RESULT CamEngineDmscv2SkinEnable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SkinDisable(CamEngineHandle_t h);
RESULT CamEngineDmscv2SkinSetConfig(CamEngineHandle_t h, const CamEngineDmscv2SkinConfig_t *pConfig);
RESULT CamEngineDmscv2SkinGetConfig(CamEngineHandle_t h, CamEngineDmscv2SkinConfig_t *pConfig);
RESULT CamEngineDmscv2DepurpleEnable(CamEngineHandle_t h);
RESULT CamEngineDmscv2DepurpleDisable(CamEngineHandle_t h);
RESULT CamEngineDmscv2DepurpleSetConfig(CamEngineHandle_t h, const CamEngineDmscv2DepurpleConfig_t *pConfig);
RESULT CamEngineDmscv2DepurpleGetConfig(CamEngineHandle_t h, CamEngineDmscv2DepurpleConfig_t *pConfig);
RESULT CamEngineDmsc2SubEnableGetConfigure(CamEngineHandle_t h, CamEngineDmscv2SubEnableConfig_t *pConfig);
RESULT CamEngineDmsc2SetAutoConfig(CamEngineHandle_t h, const CamEngineDmscv2AutoConfig_t *pConfig);
RESULT CamEngineDmsc2GetAutoConfig(CamEngineHandle_t h, CamEngineDmscv2AutoConfig_t *pConfig);
RESULT CamEngineDmsc2GetStatus(CamEngineHandle_t h, bool_t *pEnable, uint32_t *pMode, CamEngineDmscv2Status_t *pStatus);

/* ---- Defect pixel cluster correction ---- */
typedef CamDeviceDpccManualConfig_t CamEngineDpccConfig_t;

RESULT CamEngineDpccEnable(CamEngineHandle_t h);
RESULT CamEngineDpccDisable(CamEngineHandle_t h);
RESULT CamEngineDpccSetConfig(CamEngineHandle_t h, const CamEngineDpccConfig_t *pConfig);
RESULT CamEngineDpccGetConfig(CamEngineHandle_t h, CamEngineDpccConfig_t *pConfig);
RESULT CamEngineDpccSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineDpccGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineDpccSetAutoConfig(CamEngineHandle_t h, const uint8_t *pAutoModeSelect);
RESULT CamEngineDpccGetAutoConfig(CamEngineHandle_t h, uint8_t *pAutoModeSelect);
RESULT CamEngineDpccGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineDpccConfig_t *pConfig);

/* ---- Digital gain ---- */
typedef CamDeviceDgManualConfig_t CamEngineDgConfig_t;

RESULT CamEngineDgEnable(CamEngineHandle_t h);
RESULT CamEngineDgDisable(CamEngineHandle_t h);
RESULT CamEngineDgSetConfig(CamEngineHandle_t h, const CamEngineDgConfig_t *pConfig);
RESULT CamEngineDgGetConfig(CamEngineHandle_t h, CamEngineDgConfig_t *pConfig);
RESULT CamEngineDgGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, CamEngineDgConfig_t *pConfig);

/* ---- Edge enhancement ---- */
typedef struct {
  uint32_t eeEdgeGain;
  uint8_t eeSrcStrength;
  uint8_t eeStrength;
  uint16_t eeUvGain;
  uint32_t eeYDownGain;
  uint32_t eeYUpGain;
} CamEngineEeConfig_t;
typedef struct {
  uint16_t caCurve[65];
  uint32_t caMode;
} CamEngineEeCaConfig_t;
typedef CamDeviceEeDciManualConfig_t CamEngineEeDciConfig_t;
typedef CamDeviceEeDciCurveConfig_t CamEngineEeDciCurveConfig_t;
typedef CamDeviceEeCurveEnConfig_t CamEngineEeCurveEnConfig_t;
typedef CamDeviceEeAutoConfig_t CamEngineEeAutoConfig_t;
typedef struct {
  uint32_t eeEdgeGain;
  uint8_t eeSrcStrength;
  uint8_t eeStrength;
  uint16_t eeUvGain;
  uint32_t eeYDownGain;
  uint32_t eeYUpGain;
  bool_t caEnable;
  uint16_t caCurve[65];
  uint32_t caMode;
  bool_t dciEnable;
  float degamma;
  uint32_t dciMode;
  float lowlumaIndex, middlelumaIndex, highlumaIndex;
  uint16_t inflctStartY, inflct1X, inflct1Y, inflct2X, inflct2Y, inflctStopY;
  uint16_t dciCurve[65];
  bool_t curveEnable;
} CamEngineEeStatus_t;

RESULT CamEngineEeSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineEeGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineEeEnable(CamEngineHandle_t h);
RESULT CamEngineEeDisable(CamEngineHandle_t h);
RESULT CamEngineEeSetConfig(CamEngineHandle_t h, const CamEngineEeConfig_t *pConfig);
RESULT CamEngineEeGetConfig(CamEngineHandle_t h, CamEngineEeConfig_t *pConfig);
RESULT CamEngineEeCaEnable(CamEngineHandle_t h);
RESULT CamEngineEeCaDisable(CamEngineHandle_t h);
RESULT CamEngineEeCaSetConfig(CamEngineHandle_t h, const CamEngineEeCaConfig_t *pConfig);
RESULT CamEngineEeCaGetConfig(CamEngineHandle_t h, CamEngineEeCaConfig_t *pConfig);
RESULT CamEngineEeDciEnable(CamEngineHandle_t h);
RESULT CamEngineEeDciDisable(CamEngineHandle_t h);
RESULT CamEngineEeDciSetConfig(CamEngineHandle_t h, const CamEngineEeDciConfig_t *pConfig);
RESULT CamEngineEeDciGetConfig(CamEngineHandle_t h, CamEngineEeDciConfig_t *pConfig);
RESULT CamEngineEeDciCurveSetConfig(CamEngineHandle_t h, const CamEngineEeDciCurveConfig_t *pConfig);
RESULT CamEngineEeDciCurveGetConfig(CamEngineHandle_t h, CamEngineEeDciCurveConfig_t *pConfig);
RESULT CamEngineEeCurveEnable(CamEngineHandle_t h);
RESULT CamEngineEeCurveDisable(CamEngineHandle_t h);
RESULT CamEngineEeGetCurveConfig(CamEngineHandle_t h, CamEngineEeCurveEnConfig_t *pConfig);
RESULT CamEngineEeSetAutoConfig(CamEngineHandle_t h, const CamEngineEeAutoConfig_t *pConfig);
RESULT CamEngineEeGetAutoConfig(CamEngineHandle_t h, CamEngineEeAutoConfig_t *pConfig);
RESULT CamEngineEeGetEeMode(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineEeConfig_t *pConfig);
RESULT CamEngineEeGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineEeStatus_t *pStatus);

/* ---- Histograms ---- */
typedef CamDeviceHist256Config_t CamEngineHist256Config_t;
typedef CamDeviceHist64Config_t CamEngineHist64Config_t;

RESULT CamEngineHistEnable(CamEngineHandle_t h);
RESULT CamEngineHistDisable(CamEngineHandle_t h);
RESULT CamEngineHistIsEnabled(CamEngineHandle_t h, uint32_t *pEnabled);
RESULT CamEngineHistSetHist256Mode(CamEngineHandle_t h, const CamEngineHist256Config_t *pConfig);
RESULT CamEngineHistGetHist256Mode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineHistSetConfig(CamEngineHandle_t h, const CamEngineHist256Config_t *pConfig);
RESULT CamEngineHistGetConfig(CamEngineHandle_t h, CamEngineHist256Config_t *pConfig);
RESULT CamEngineHistGetStatistic(CamEngineHandle_t h, uint32_t bins[256]);
RESULT CamEngineHist64Enable(CamEngineHandle_t h);
RESULT CamEngineHist64Disable(CamEngineHandle_t h);
RESULT CamEngineHist64IsEnabled(CamEngineHandle_t h, uint32_t *pEnabled);
RESULT CamEngineHist64SetHist64Mode(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig, uint32_t *pMode);
RESULT CamEngineHist64SetHist64Channel(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig,
                                       uint32_t *pChannel);
RESULT CamEngineHist64SetCoeff(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig);
RESULT CamEngineHist64SetConfig(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig);
RESULT CamEngineHist64GetHist64Mode(CamEngineHist64Config_t *pConfig, uint32_t mode);
RESULT CamEngineHist64GetHist64Channel(CamEngineHist64Config_t *pConfig, uint32_t channel);
RESULT CamEngineHist64GetConfig(CamEngineHandle_t h, CamEngineHist64Config_t *pConfig);
RESULT CamEngineHist64GetStatistic(CamEngineHandle_t h, uint32_t bins[32]);

/* ---- Lens shading ---- */
typedef CamDeviceLscManualConfig_t CamEngineLscConfig_t;
typedef CamDeviceLscAutoConfig_t CamEngineLscAutoConfig_t;

RESULT CamEngineLscEnable(CamEngineHandle_t h);
RESULT CamEngineLscDisable(CamEngineHandle_t h);
RESULT CamEngineLscSetConfig(CamEngineHandle_t h, const CamEngineLscConfig_t *pConfig);
RESULT CamEngineLscGetConfig(CamEngineHandle_t h, CamEngineLscConfig_t *pConfig);
RESULT CamEngineLscSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineLscGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineLscSetAutoConfig(CamEngineHandle_t h, const CamEngineLscAutoConfig_t *pConfig);
RESULT CamEngineLscGetAutoConfig(CamEngineHandle_t h, CamEngineLscAutoConfig_t *pConfig);
RESULT CamEngineLscGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineLscConfig_t *pConfig);

/* ---- RGB-IR ---- */
typedef CamDeviceRgbirConfig_t CamEngineRgbirConfig_t;
typedef struct {
  uint16_t width;
  uint16_t height;
  uint32_t inputPattern;
} CamEngineRgbirInternalConfig_t;
/* The module's record, as CamEngineRgbirGetCurrentConfig reports it. */
typedef struct {
  uint32_t irThreshold;
  uint32_t lThreshold;
  float ccMatrix[12];
  uint16_t dpccTh[4];
  uint16_t dpccMidTh[4];
  uint8_t bitWidth;
} CamEngineRgbirModuleConfig_t;

RESULT CamEngineRgbirSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineRgbirEnable(CamEngineHandle_t h);
RESULT CamEngineRgbirDisable(CamEngineHandle_t h);
RESULT CamEngineRgbirRcccEnable(CamEngineHandle_t h);
RESULT CamEngineRgbirRcccDisable(CamEngineHandle_t h);
RESULT CamEngineRgbirIrRawOutEnable(CamEngineHandle_t h);
RESULT CamEngineRgbirIrRawOutdisable(CamEngineHandle_t h);
RESULT CamEngineRgbirSetConfig(CamEngineHandle_t h, const CamEngineRgbirConfig_t *pConfig);
RESULT CamEngineRgbirGetConfig(CamEngineHandle_t h, CamEngineRgbirConfig_t *pConfig);
RESULT CamEngineRgbirSetInternalConfig(CamEngineHandle_t h, const CamEngineRgbirInternalConfig_t *pConfig);
RESULT CamEngineRgbirSetOutBpt(CamEngineHandle_t h, uint32_t pattern);
RESULT CamEngineRgbirGetOutBpt(CamEngineHandle_t h, uint32_t *pPattern);
RESULT CamEngineRgbirGetCurrentConfig(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pRcccEnable,
                                      uint32_t *pLrEnable, uint32_t *pMode, CamEngineRgbirModuleConfig_t *pConfig);
RESULT CamEngineRgbirGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pRcccEnable, uint32_t *pLrEnable,
                               uint32_t *pMode, CamEngineRgbirConfig_t *pConfig);
RESULT CamEngineRgbirSetSp1IrSel(CamEngineHandle_t h, uint32_t selection);
RESULT CamEngineRgbirGetSp1IrSel(CamEngineHandle_t h, uint32_t *pSelection);

/* ---- White balance and video input ---- */
typedef struct {
  uint32_t path; /* 0..3 */
  uint16_t width;
  uint16_t height;
  uint32_t format;    /* 1..8 */
  uint32_t alignMode; /* 1..3 */
} CamEngineVideoInMcmWrConfig_t;

RESULT CamEngineWbEnable(CamEngineHandle_t h);
RESULT CamEngineWbDisable(CamEngineHandle_t h);
RESULT CamEngineWbSetConfig(CamEngineHandle_t h, float *pGains);
RESULT CamEngineWbGetConfig(CamEngineHandle_t h, float *pGains);
RESULT CamEngineWbGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, float gains[4]);
RESULT CamEngineWbGetCurentConfig(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineWbGainsIsInRange(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineWbSetGains(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineRgbirWbSetGains(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineSetNativeHdrWbGains(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineWbGetCurentGains(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineGetRgbirWbCurentGains(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineGetNativeHdrWbCurentGains(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineVideoInSetPath(CamEngineHandle_t h, uint32_t path);
RESULT CamEngineVideoInSetMcmWrCfg(CamEngineHandle_t h, const CamEngineVideoInMcmWrConfig_t *pConfig);
RESULT CamEngineVideoInGetMcmWrFormat(const CamEngineVideoInMcmWrConfig_t *pConfig, uint32_t *pFormat);
RESULT CamEngineVideoInGetMcmWrAlignMode(const CamEngineVideoInMcmWrConfig_t *pConfig, uint32_t *pAlign);

/* ---- Wide dynamic range 5.2 ---- */
typedef CamDeviceWdrStrengthConfig_t CamEngineWdrv52StrengthConfig_t;
typedef CamDeviceWdrLtmWeightConfig_t CamEngineWdrv52LtmWeightConfig_t;
typedef CamDeviceWdrLtmConfig_t CamEngineWdrv52LtmConfig_t;
typedef CamDeviceWdrGtmWeightConfig_t CamEngineWdrv52GtmWeightConfig_t;
typedef struct {
  uint8_t flatLevelGlobal;
} CamEngineWdrv52AutoGtmConfig_t;
typedef struct {
  uint8_t wdrCurveSelect;
  uint8_t logWeight;
  float logAnchorXLog;
  uint16_t logAnchorSlope;
  float ratioActual, curve2Thr, curve2Losat, curve2Lofactor, curve2Hifactor;
} CamEngineWdrv52ManualGtmConfig_t;
typedef CamDeviceWdrDegammaConfig_t CamEngineWdrv52DegammaConfig_t;
typedef CamDeviceWdrGainLimitationConfig_t CamEngineWdrv52GainLimitationConfig_t;
typedef CamDeviceWdrDefringeConfig_t CamEngineWdrv52DefringeConfig_t;
typedef CamDeviceWdrSaturationAdjustmentConfig_t CamEngineWdrv52SaturationAdjustmentConfig_t;
typedef CamDeviceWdrHaloColorFadingConfig_t CamEngineWdrv52HaloColorFadingConfig_t;
typedef CamDeviceWdrHighLightConfig_t CamEngineWdrv52HighLightConfig_t;
typedef CamDeviceWdrDampConfig_t CamEngineWdrv52DampConfig_t;
typedef CamDeviceWdrColorWeightConfig_t CamEngineWdrv52ColorWeightConfig_t;
typedef CamDeviceWdrGammaUpConfig_t CamEngineWdrv52GammaUpConfig_t;
typedef CamDeviceWdrAutoConfig_t CamEngineWdrv52AutoConfig_t;
typedef struct {
  CamEngineWdrv52StrengthConfig_t strengthCfg;
  CamEngineWdrv52LtmWeightConfig_t ltmWeightCfg;
  CamEngineWdrv52LtmConfig_t ltmCfg;
  uint16_t fixedWeight;
  uint8_t flatLevelGlobal;
  CamEngineWdrv52ManualGtmConfig_t manualGtmCfg;
  CamEngineWdrv52DegammaConfig_t degammaCfg;
  CamEngineWdrv52GainLimitationConfig_t gainLimitationCfg;
  CamEngineWdrv52DefringeConfig_t defringeCfg;
  CamEngineWdrv52SaturationAdjustmentConfig_t saturationAdjustmentCfg;
  bool_t lightEn;
  CamEngineWdrv52HaloColorFadingConfig_t haloColorFadingCfg;
  CamEngineWdrv52HighLightConfig_t highLightCfg;
  CamEngineWdrv52DampConfig_t dampCfg;
  CamEngineWdrv52ColorWeightConfig_t colorWeightCfg;
} CamEngineWdrv52Status_t;

RESULT CamEngineWdrv52SetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineWdrv52GetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineWdrv52Enable(CamEngineHandle_t h);
RESULT CamEngineWdrv52Disable(CamEngineHandle_t h);
#define CAM_ENGINE_WDRV52_SUB_BLOCK_(Sub, Record)                                              \
  RESULT CamEngineWdrv52##Sub##SetConfig(CamEngineHandle_t h, const Record *pConfig); \
  RESULT CamEngineWdrv52##Sub##GetConfig(CamEngineHandle_t h, Record *pConfig);
CAM_ENGINE_WDRV52_SUB_BLOCK_(GammaUp, CamEngineWdrv52GammaUpConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(Strength, CamEngineWdrv52StrengthConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(LtmWeight, CamEngineWdrv52LtmWeightConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(Ltm, CamEngineWdrv52LtmConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(GtmWeight, CamEngineWdrv52GtmWeightConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(AutoGtm, CamEngineWdrv52AutoGtmConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(ManualGtm, CamEngineWdrv52ManualGtmConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(Degamma, CamEngineWdrv52DegammaConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(GainLimitation, CamEngineWdrv52GainLimitationConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(Defrige, CamEngineWdrv52DefringeConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(SaturationAdjustment, CamEngineWdrv52SaturationAdjustmentConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(HaloColorFading, CamEngineWdrv52HaloColorFadingConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(HighLight, CamEngineWdrv52HighLightConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(Damp, CamEngineWdrv52DampConfig_t)
CAM_ENGINE_WDRV52_SUB_BLOCK_(ColorWeight, CamEngineWdrv52ColorWeightConfig_t)
#undef CAM_ENGINE_WDRV52_SUB_BLOCK_
RESULT CamEngineWdrv52HaloColorFadingEnable(CamEngineHandle_t h);
RESULT CamEngineWdrv52HaloColorFadingDisable(CamEngineHandle_t h);
RESULT CamEngineWdrv52HaloColorFadingEnGetConfig(CamEngineHandle_t h, uint32_t *pEnable);
RESULT CamEngineWdrv52SetAutoConfig(CamEngineHandle_t h, const CamEngineWdrv52AutoConfig_t *pConfig);
RESULT CamEngineWdrv52GetAutoConfig(CamEngineHandle_t h, CamEngineWdrv52AutoConfig_t *pConfig);
RESULT CamEngineWdrv52GetGammaUpStatus(CamEngineHandle_t h, CamEngineWdrv52GammaUpConfig_t *pConfig);
RESULT CamEngineWdrv52GetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode,
                                CamEngineWdrv52Status_t *pStatus);

/* ---- Exposure statistics ---- */
RESULT CamEngineExpv2Enable(CamEngineHandle_t h);
RESULT CamEngineExpv2Disable(CamEngineHandle_t h);
RESULT CamEngineExpv2IsEnable(CamEngineHandle_t h, uint32_t *pEnabled);
RESULT CamEngineExpv2SetMeasuringWindow(CamEngineHandle_t h, CamEngineWindow_t *pWindow);
RESULT CamEngineExpv2GetMeasuringWindow(CamEngineHandle_t h, CamEngineWindow_t *pWindow);
RESULT CamEngineExpV2SetInputSel(CamEngineHandle_t h, uint32_t selection);
RESULT CamEngineExpv2GetInputSel(CamEngineHandle_t h, uint32_t *pSelection);
RESULT CamEngineExpV2GetStatistics(CamEngineHandle_t h, uint32_t statistics[4096], uint32_t *pDataType);

/* ---- Functional safety ---- */
typedef CamDeviceFaultInjectConfig_t CamEngineFuSaFaultInjectConfig_t;
typedef CamDeviceFusaPixelCountConfig_t CamEngineFuSaPixelCountConfig_t;
typedef CamDeviceFusaCrcConfig_t CamEngineFuSaCrcConfig_t;
typedef CamDeviceFusaBistConfig_t CamEngineFuSaBistConfig_t;

RESULT CamEngineIspFuSaFaultInjectEnable(CamEngineHandle_t h, const CamEngineFuSaFaultInjectConfig_t *pConfig);
RESULT CamEngineIspFuSaEccEnable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaEccDisable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaPixelCountEnable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaPixelCountDisable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaPixelCountSetConfig(CamEngineHandle_t h);
RESULT CamEngineIspFuSaPixelCountGetConfig(CamEngineHandle_t h, CamEngineFuSaPixelCountConfig_t *pConfig);
RESULT CamEngineIspFuSaTimeOutEnable(CamEngineHandle_t h, uint32_t pathMask);
RESULT CamEngineIspFuSaTimeOutDisable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaBistEnable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaBistDisable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaBistPowerUpEnable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaBistPowerUpDisable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaCrcEnable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaCrcDisable(CamEngineHandle_t h);
RESULT CamEngineIspFuSaCrcSetConfig(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcGetConfig(CamEngineHandle_t h, CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetInReverse(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetOutReverse(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetXor(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetCrcLevelandRoi(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetRoi(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcGetLevel(CamEngineHandle_t h, CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcGetRoi(CamEngineHandle_t h, CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaBistGetConfig(CamEngineHandle_t h, CamEngineFuSaBistConfig_t *pConfig);
RESULT CamEngineIspFuSaRegisterEventCb(CamEngineHandle_t h, CamEngineEventCb_t func, void *pUserContext);
RESULT CamEngineIspFuSaDeRegisterEventCb(CamEngineHandle_t h);

/* ---- Gamma curve and green equilibration ---- */
typedef struct {
  uint16_t curve[64];
  bool_t standard;
  float standardVal;
  bool_t userCurveX;
  uint32_t curvePx[64];
} CamEngineGcConfig_t;
typedef CamDeviceGcAutoConfig_t CamEngineGcAutoConfig_t;
typedef CamDeviceGeAutoConfig_t CamEngineGeAutoConfig_t;

RESULT CamEngineGcSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineGcGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineGcEnable(CamEngineHandle_t h);
RESULT CamEngineGcDisable(CamEngineHandle_t h);
RESULT CamEngineGcSetConfig(CamEngineHandle_t h, const CamEngineGcConfig_t *pConfig);
RESULT CamEngineGcGetConfig(CamEngineHandle_t h, CamEngineGcConfig_t *pConfig);
RESULT CamEngineGcGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineGcConfig_t *pConfig);
RESULT CamEngineGcSetAutoConfig(CamEngineHandle_t h, const CamEngineGcAutoConfig_t *pConfig);
RESULT CamEngineGcGetAutoConfig(CamEngineHandle_t h, CamEngineGcAutoConfig_t *pConfig);
RESULT CamEngineInitAGe(CamEngineHandle_t h);
RESULT CamEngineReleaseAGe(CamEngineHandle_t h);
RESULT CamEngineGeEnable(CamEngineHandle_t h);
RESULT CamEngineGeDisable(CamEngineHandle_t h);
RESULT CamEngineGeSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineGeGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineGeSetConfig(CamEngineHandle_t h, const float *pThreshold);
RESULT CamEngineGeGetConfig(CamEngineHandle_t h, float *pThreshold);
RESULT CamEngineGeSetAutoConfig(CamEngineHandle_t h, const CamEngineGeAutoConfig_t *pConfig);
RESULT CamEngineGeGetAutoConfig(CamEngineHandle_t h, CamEngineGeAutoConfig_t *pConfig);
RESULT CamEngineGeGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, float *pThreshold);

/* ---- Global tone mapping ---- */
typedef CamDeviceGtmColorWeightConfig_t CamEngineGtmColorWeightConfig_t;
typedef CamDeviceGtmBlackWhiteCorrectionConfig_t CamEngineGtmBlackWhiteCorrectionConfig_t;
typedef CamDeviceGtmCurveConfig_t CamEngineGtmCurveConfig_t;
typedef CamDeviceGtmAutoConfig_t CamEngineGtmAutoConfig_t;
typedef struct {
  bool_t bwCorrectEnable;
  CamEngineGtmCurveConfig_t curveCfg;
  CamEngineGtmColorWeightConfig_t colorWeightCfg;
  CamEngineGtmBlackWhiteCorrectionConfig_t blackWhiteCorrectionCfg;
} CamEngineGtmStatus_t;

RESULT CamEngineGtmInit(CamEngineHandle_t h);
RESULT CamEngineGtmRelease(CamEngineHandle_t h);
RESULT CamEngineGtmSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineGtmGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineGtmEnable(CamEngineHandle_t h);
RESULT CamEngineGtmDisable(CamEngineHandle_t h);
RESULT CamEngineGtmColorWeightSetConfig(CamEngineHandle_t h, const CamEngineGtmColorWeightConfig_t *pConfig);
RESULT CamEngineGtmColorWeightGetConfig(CamEngineHandle_t h, CamEngineGtmColorWeightConfig_t *pConfig);
RESULT CamEngineGtmBlackWhiteCorrectionEnable(CamEngineHandle_t h);
RESULT CamEngineGtmBlackWhiteCorrectionDisable(CamEngineHandle_t h);
RESULT CamEngineGtmBlackWhiteCorrectionEnGetConfig(CamEngineHandle_t h, uint32_t *pEnable);
RESULT CamEngineGtmBlackWhiteCorrectionSetConfig(CamEngineHandle_t h,
                                                 const CamEngineGtmBlackWhiteCorrectionConfig_t *pConfig);
RESULT CamEngineGtmBlackWhiteCorrectionGetConfig(CamEngineHandle_t h, CamEngineGtmBlackWhiteCorrectionConfig_t *pConfig);
RESULT CamEngineGtmCurveSetConfig(CamEngineHandle_t h, const CamEngineGtmCurveConfig_t *pConfig);
RESULT CamEngineGtmCurveGetConfig(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pConfig);
RESULT CamEngineGtmSetAutoConfig(CamEngineHandle_t h, const CamEngineGtmAutoConfig_t *pConfig);
RESULT CamEngineGtmGetAutoConfig(CamEngineHandle_t h, CamEngineGtmAutoConfig_t *pConfig);
RESULT CamEngineGtmGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineGtmStatus_t *pStatus);
/* The status's inner steps; the first fills the GTM module's own status record. */
struct AGtmStatus_s;
RESULT CamEngineGtmGetCurrentPara(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, struct AGtmStatus_s *pStatus);
RESULT CamEngineGtmCurveGetCurrentConfig(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pCurve);
RESULT CamEngineGtmCurveGetCurrentCurveSelect(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pCurve);
RESULT CamEngineGtmCurveGetCurrentShiftBit(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pCurve);

/* ---- Colour correction, colour processing, colour space ---- */
typedef CamDeviceCcmAutoConfig_t CamEngineCcmAutoConfig_t;
typedef CamDeviceCprocManualConfig_t CamEngineCprocConfig_t;
typedef CamDeviceCprocAutoConfig_t CamEngineCprocAutoConfig_t;

RESULT CamEngineCcmEnable(CamEngineHandle_t h);
RESULT CamEngineCcmDisable(CamEngineHandle_t h);
RESULT CamEngineCcmSetConfig(CamEngineHandle_t h, const CamEngineCcmConfig_t *pConfig);
RESULT CamEngineCcmGetConfig(CamEngineHandle_t h, CamEngineCcmConfig_t *pConfig);
RESULT CamEngineCcmSetMode(CamEngineHandle_t h, const uint32_t *pMode);
RESULT CamEngineCcmGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineCcmSetAutoConfig(CamEngineHandle_t h, const CamEngineCcmAutoConfig_t *pConfig);
RESULT CamEngineCcmGetAutoConfig(CamEngineHandle_t h, CamEngineCcmAutoConfig_t *pConfig);
RESULT CamEngineCcmGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineCcmConfig_t *pConfig);
RESULT CamEngineCcmGetModeForStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode,
                                    CamEngineCcmConfig_t *pConfig);
RESULT CamEngineCprocSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineCprocGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineCprocEnable(CamEngineHandle_t h);
RESULT CamEngineCprocDisable(CamEngineHandle_t h);
RESULT CamEngineCprocSetConfig(CamEngineHandle_t h, const CamEngineCprocConfig_t *pConfig);
RESULT CamEngineCprocGetConfig(CamEngineHandle_t h, CamEngineCprocConfig_t *pConfig);
RESULT CamEngineCprocSetAutoConfig(CamEngineHandle_t h, const CamEngineCprocAutoConfig_t *pConfig);
RESULT CamEngineCprocGetAutoConfig(CamEngineHandle_t h, CamEngineCprocAutoConfig_t *pConfig);
RESULT CamEngineCprocGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode,
                               CamEngineCprocConfig_t *pConfig);
RESULT CamEngineCsmSetConfig(CamEngineHandle_t h, const float matrix[9]);

/* ---- Black level and compander expand ---- */
typedef CamDeviceBlsManualConfig_t CamEngineBlsConfig_t;
typedef CamDeviceBlsAutoConfig_t CamEngineBlsAutoConfig_t;
typedef struct {
  uint8_t expandCurvePx[64]; /* each below 32 */
  uint32_t expandCurveY[64]; /* at most 0xFFFFFF */
} CamEngineCmpdExpandConfig_t;

RESULT CamEngineBlsSetMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineBlsGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineBlsSetConfig(CamEngineHandle_t h, const CamEngineBlsConfig_t *pConfig);
RESULT CamEngineBlsGetConfig(CamEngineHandle_t h, CamEngineBlsConfig_t *pConfig);
RESULT CamEngineBlsSetBitWidth(CamEngineHandle_t h, uint8_t bitWidth);
RESULT CamEngineBlsGetBitWidth(CamEngineHandle_t h, uint8_t *pBitWidth);
RESULT CamEngineBlsSetAutoConfig(CamEngineHandle_t h, const CamEngineBlsAutoConfig_t *pConfig);
RESULT CamEngineBlsGetAutoConfig(CamEngineHandle_t h, CamEngineBlsAutoConfig_t *pConfig);
RESULT CamEngineBlsGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineBlsConfig_t *pConfig);
RESULT CamEngineCmpdExpandEnable(CamEngineHandle_t h);
RESULT CamEngineCmpdExpandDisable(CamEngineHandle_t h);
RESULT CamEngineCmpdExpandSetConfig(CamEngineHandle_t h, CamEngineCmpdExpandConfig_t *pConfig);
RESULT CamEngineCmpdExpandGetConfig(CamEngineHandle_t h, CamEngineCmpdExpandConfig_t *pConfig);
RESULT CamEngineCpdExpandGetStatus(CamEngineHandle_t h, uint32_t *pActive, CamEngineCmpdExpandConfig_t *pConfig);

/* ---- Auto exposure (the controller registered by CamEngineAeRegister) ---- */
/* The public AE configuration with performanceOptiMode before expDecomposeCustom. */
typedef struct {
  float setPoint, tolerance, dampOver, dampUnder;
  float dampUnderRatio, dampUnderGain, dampOverRatio, dampOverGain;
  float motionFilter, motionThreshold, targetFilter;
  float lowlightLinearRepress[8], lowlightLinearGain[8];
  uint32_t lowlightLinearLevel;
  float lowlightHdrRepress[8], lowlightHdrGain[8];
  uint32_t lowlightHdrLevel;
  float wdrContrastMin, wdrContrastMax;
  float expv2WindowWeight[1024];
  bool_t frameCalEnable;
  uint32_t performanceOptiMode; /* 0..2 */
  bool_t expDecomposeCustom;
  bool_t exLightEnable;
  uint32_t exLightType; /* 0 only */
  float maxExpForExlight, minExpForExlight;
  uint32_t aeStrategyMode; /* 0..2 */
  float highLightLumathr, histRatioSlope, maxHistOffset, lowLightLumathr, lumindexCalib;
} CamEngineAeConfig_t;
typedef CamDeviceAeMode_t CamEngineAeMode_t;
typedef CamDeviceRoi_t CamEngineRoi_t;
typedef CamDeviceExpTable_t CamEngineExpTable_t;
typedef CamDeviceAeResult_t CamEngineAeResult_t;

RESULT CamEnginSetExpTable(CamEngineHandle_t h, const CamEngineExpTable_t *pTable);
RESULT CamEngineGetExpTable(CamEngineHandle_t h, CamEngineExpTable_t *pTable);
RESULT CamEngineAeSetRoi(CamEngineHandle_t h, const CamEngineRoi_t *pRoi);
RESULT CamEngineAeGetRoi(CamEngineHandle_t h, CamEngineRoi_t *pRoi);
RESULT CamEngineAeSetMode(CamEngineHandle_t h, const CamEngineAeMode_t *pMode);
RESULT CamEngineAeGetMode(CamEngineHandle_t h, CamEngineAeMode_t *pMode);
RESULT CamEngineAeSetConfig(CamEngineHandle_t h, const CamEngineAeConfig_t *pConfig);
RESULT CamEngineAeGetConfig(CamEngineHandle_t h, CamEngineAeConfig_t *pConfig);
RESULT CamEngineAeStart(CamEngineHandle_t h);
RESULT CamEngineAeStop(CamEngineHandle_t h);
RESULT CamEngineAeGetResult(CamEngineHandle_t h, CamEngineAeResult_t *pResult);
RESULT CamEngineAeGetStatus(CamEngineHandle_t h, uint32_t *pState);

/* ---- Auto white balance (the controller registered by CamEngineAwbRegister) ---- */
/* The public AWB configuration with one-byte enable flags. */
typedef struct {
  uint8_t customPositionEnable;
  float rg, bg, threshold;
} CamEngineAwbConfoundPosition_t;
typedef struct {
  uint8_t lightWeightLevelEnable;
  float brightnessLevel[18];
  float weight[18];
} CamEngineAwbLightWeightLevel_t;
typedef struct {
  uint8_t preferenceGainEnable;
  float brightnessLevel[18];
  uint16_t grayRgain[18];
  uint16_t grayBgain[18];
} CamEngineAwbPreferenceGain_t;
typedef struct {
  float confidenceThreshold[10];
  uint8_t temptureEnbale;
  uint16_t preferenceD65, preferenceCwf, preferenceA;
  CamEngineAwbConfoundPosition_t confoundPointCwf, confoundPointTl84, confoundPointD65;
  bool_t confoundPointCustomEnable;
  uint8_t confoundPointNum; /* at most 25 */
  CamDeviceAwbConfoundPositionCustom_t confoundPointCustom[25];
  CamEngineAwbLightWeightLevel_t lightWeightLevel[10];
  CamEngineAwbPreferenceGain_t grayPreference[10];
  uint32_t performanceOptiMode; /* 0..2 */
  float awbEnterLockThreshold, awbEnterUnlockThreshold;
  CamDeviceAwbDamping_t awbDampingCfg;
  bool_t awbFrameCal;
  float nonLinearThd;
  bool_t calibPointCustomEnable;
  uint8_t calibPointNum; /* at most 25 */
  CamDeviceAwbCalibPoint_t calibPoint[25];
} CamEngineAwbConfig_t;
typedef CamDeviceAwbCalibData_t CamEngineAwbCalibData_t;

RESULT CamEngineAwbSetRoi(CamEngineHandle_t h, const CamEngineRoi_t *pRoi);
RESULT CamEngineAwbGetRoi(CamEngineHandle_t h, CamEngineRoi_t *pRoi);
RESULT CamEngineAwbSetMode(CamEngineHandle_t h, const uint32_t *pMode);
RESULT CamEngineAwbGetMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineAwbSetConfig(CamEngineHandle_t h, const CamEngineAwbConfig_t *pConfig);
RESULT CamEngineAwbGetConfig(CamEngineHandle_t h, CamEngineAwbConfig_t *pConfig);
RESULT CamEngineAwbGetCalibData(CamEngineHandle_t h, CamEngineAwbCalibData_t *pCalib);
RESULT CamEngineAwbGetColorTempWeight(CamEngineHandle_t h, float weights[10]);
RESULT CamEngineAwbStart(CamEngineHandle_t h);
RESULT CamEngineAwbStop(CamEngineHandle_t h);
RESULT CamEngineAwbGetResult(CamEngineHandle_t h, uint16_t *pCct);
RESULT CamEngineAwbGetStatus(CamEngineHandle_t h, uint32_t *pState);
RESULT CamEngineAwbSetPerformanceOptiMode(CamDeviceAwbConfig_t *pAwbCtrlConfig, uint32_t mode);
RESULT CamEngineAwbGetPerformanceOptiMode(CamEngineAwbConfig_t *pConfig, uint32_t mode);

/* ---- ISP-wide, register and test-pattern calls ---- */
typedef struct {
  uint32_t chromaOut; /* 1 limited, 2 full range */
  uint32_t lumaIn;    /* equals chromaOut */
  uint32_t lumaOut;   /* equals chromaOut */
  bool_t useOutConvMatrix;
  float rgbToyuvMatrix[9];
  uint32_t gamut;
} CamEngineYuvRangeConfig_t;
/* Laid out as the driver's test-pattern record. */
typedef struct {
  uint32_t imageType;    /* 0..4 */
  uint32_t bayerPattern; /* 0..3 */
  uint32_t colorDepth;   /* 0..2 */
  uint32_t resolution;   /* 0..2 */
  uint16_t pixleGap, lineGap, gapStandard; /* each below 0x4000 */
  uint16_t reserved;
  uint32_t extraWord;
  uint32_t frameNum;
  uint16_t timing[10];
} CamEngineTpgConfig_t;

RESULT CamEngineSetYuvRangeConfig(CamEngineHandle_t h, const CamEngineYuvRangeConfig_t *pConfig);
RESULT CamEngineGetYuvRangeConfig(CamEngineHandle_t h, CamEngineYuvRangeConfig_t *pConfig);
RESULT CamEngineIspNrRelocEnable(CamEngineHandle_t h);
RESULT CamEngineIspNrRelocDisable(CamEngineHandle_t h);
RESULT CamEngineSetAutoWorkMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineGetAutoWorkMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineSetLowPower(CamEngineHandle_t h, uint32_t flag);
RESULT CamEngineWriteRegister(CamEngineHandle_t h, uint32_t offset, uint32_t value);
RESULT CamEngineReadRegister(CamEngineHandle_t h, uint32_t offset, uint32_t *pValue);
RESULT CamEngineEnableTpg(CamEngineHandle_t h);
RESULT CamEngineDisableTpg(CamEngineHandle_t h);
RESULT CamEngineTpgConfig(CamEngineHandle_t h, const CamEngineTpgConfig_t *pConfig);

#ifdef __cplusplus
}
#endif

#endif
