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
#include "a2dnr.h"
#include "ademosaic2.h"
#include "aee.h"
#include "argbir.h"
#include "awdr52.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The call pairs most blocks share, declared once: CamEngine<Name>Enable and Disable, SetMode
 * and GetMode, SetConfig and GetConfig of a record, SetAutoConfig and GetAutoConfig of the
 * block's auto record (Name: the block's spelling in the engine, with a sub-block's). */
#define CAM_ENGINE_SWITCH_CALLS_(Name)                \
  RESULT CamEngine##Name##Enable(CamEngineHandle_t h); \
  RESULT CamEngine##Name##Disable(CamEngineHandle_t h);
/* Declares a block's mode pair, for example CamEngineEeSetMode and CamEngineEeGetMode for the name
   Ee. The mode goes in by value and comes back through a pointer, so the returned RESULT stays
   free for the error code. The semicolons are part of the macro, so a use takes none of its own. */
#define CAM_ENGINE_MODE_CALLS_(Name)                                 \
  RESULT CamEngine##Name##SetMode(CamEngineHandle_t h, uint32_t mode); \
  RESULT CamEngine##Name##GetMode(CamEngineHandle_t h, uint32_t *pMode);
/* Name is pasted into the function names, so it must be the bare spelling of the block; Record is
   used as it stands and can be any complete or incomplete type name. The set call promises through
   const not to write to the caller's record, while the get call fills it. */
#define CAM_ENGINE_RECORD_CALLS_(Name, Record)                                     \
  RESULT CamEngine##Name##SetConfig(CamEngineHandle_t h, const Record *pConfig); \
  RESULT CamEngine##Name##GetConfig(CamEngineHandle_t h, Record *pConfig);
/* Kept apart from the record pair because a block's automatic parameters have a record of their
   own. A block that uses both macros with one name, such as Ee, gets four distinct calls:
   SetConfig, GetConfig, SetAutoConfig and GetAutoConfig. */
#define CAM_ENGINE_AUTO_CALLS_(Name, Record)                                           \
  RESULT CamEngine##Name##SetAutoConfig(CamEngineHandle_t h, const Record *pConfig); \
  RESULT CamEngine##Name##GetAutoConfig(CamEngineHandle_t h, Record *pConfig);

/* ---- 2D noise reduction ---- */
typedef struct {
  uint8_t pregammaStrength;
  uint8_t strength;
  float sigma;
  uint8_t sigmaRange;
  uint16_t sigmaOffset;
} CamEngine2DnrConfig_t;
/* An alias and not a copy: the engine name and the public name are the same type to the compiler.
   A member added to the public record therefore changes this interface as well, and every place
   that fills the record has to follow. */
typedef CamDevice2DnrCurveConfig_t CamEngine2DnrCurveConfig_t;
/* The automatic table is the noise reduction module's own type, whereas the curve record above is
   the public one, so the public automatic settings have to be converted before they can be handed
   to this call. */
typedef A2DnrAutoParamTable_t CamEngine2DnrAutoConfig_t;
/* The first five members repeat CamEngine2DnrConfig_t in the same order, written out and not
   embedded. A member added to that record does not appear here by itself; both have to be changed
   together. */
typedef struct {
  uint8_t pregammaStrength;
  uint8_t strength;
  float sigma;
  uint8_t sigmaRange;
  uint16_t sigmaOffset;
  uint32_t lumaEnable;
  /* Two parallel arrays of twelve, so the valid indices are 0 to 11 in both and one index must
     address the same entry in each. */
  uint16_t lumaCurveX[12];
  uint16_t lumaCurveY[12];
} CamEngine2DnrStatus_t;

/* Takes nothing but the handle and returns nothing but a result, so whatever the block sets up has
   to be reached through the engine handle, and CamEngine2DnrRelease needs the same handle to give
   it back. */
RESULT CamEngine2DnrInit(CamEngineHandle_t h);
RESULT CamEngine2DnrRelease(CamEngineHandle_t h);
/* The argument starts with a digit and is a preprocessing number, not an identifier. That is still
   valid because it is pasted behind CamEngine: the outcome, CamEngine2DnrEnable, is an ordinary
   name. Used unpasted, 2Dnr could not name anything. */
CAM_ENGINE_SWITCH_CALLS_(2Dnr)
CAM_ENGINE_SWITCH_CALLS_(2DnrLuma)
CAM_ENGINE_MODE_CALLS_(2Dnr)
CAM_ENGINE_RECORD_CALLS_(2Dnr, CamEngine2DnrConfig_t)
CAM_ENGINE_RECORD_CALLS_(2DnrCurve, CamEngine2DnrCurveConfig_t)
CAM_ENGINE_AUTO_CALLS_(2Dnr, CamEngine2DnrAutoConfig_t)
RESULT CamEngine2DnrGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngine2DnrStatus_t *pStatus);

/* ---- Demosaic ---- */
typedef ADemosaic2Config_t CamEngineDmscv2Config_t;
/* The demosaic records come from two sides. The main and demoire records are the module's types,
   the CAC, sharpen, sharpen-line and skin records are public ones, and the depurple record is
   defined here. The typedefs hide that from callers, but a conversion has to know which is which. */
typedef CamDeviceDmscCacConfig_t CamEngineDmscv2CacConfig_t;
typedef ADemosaic2DemoireConfig_t CamEngineDmscv2DemoireConfig_t;
typedef CamDeviceDmscSharpenConfig_t CamEngineDmscv2SharpenConfig_t;
typedef CamDeviceDmscSharpenLineConfig_t CamEngineDmscv2SharpenLineConfig_t;
typedef CamDeviceDmscSkinConfig_t CamEngineDmscv2SkinConfig_t;
/* The mode as a plain word: a caller's value outside the enumeration is read safely. */
typedef struct {
  /* Being a uint32_t, it can hold a number that no enumerator has, and the code behind the call
     can compare and reject it before converting it to the enumeration. */
  uint32_t dmscDepurpleCbcrMode;
  uint8_t dmscDepurpleSatShrink;
  uint8_t dmscDepurpleThr;
} CamEngineDmscv2DepurpleConfig_t;
/* Serves one read, CamEngineDmsc2SubEnableGetConfigure. There is no set call for the record in
   this header; the sub-blocks are switched one at a time through their own Enable and Disable
   pairs. */
typedef CamDeviceDmscSubEnableConfig_t CamEngineDmscv2SubEnableConfig_t;
typedef CamDeviceDmscAutoConfig_t CamEngineDmscv2AutoConfig_t;
/* Places each sub-block's switch directly before its record, so one call returns the whole block:
   CAC, demoire, sharpen, sharpen line, skin and depurple after the main part. The overall switch
   is present both here and as the pEnable argument of CamEngineDmsc2GetStatus. */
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

/* This use and those that follow expand to separate functions for the main block and for each
   sub-block. Dmscv2Cac, for instance, yields CamEngineDmscv2CacEnable, which is a different call
   from CamEngineDmscv2Enable. */
CAM_ENGINE_MODE_CALLS_(Dmscv2)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2)
CAM_ENGINE_RECORD_CALLS_(Dmscv2, CamEngineDmscv2Config_t)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2Cac)
CAM_ENGINE_RECORD_CALLS_(Dmscv2Cac, CamEngineDmscv2CacConfig_t)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2Demoire)
CAM_ENGINE_RECORD_CALLS_(Dmscv2Demoire, CamEngineDmscv2DemoireConfig_t)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2Sharpen)
CAM_ENGINE_RECORD_CALLS_(Dmscv2Sharpen, CamEngineDmscv2SharpenConfig_t)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2SharpenLine)
CAM_ENGINE_RECORD_CALLS_(Dmscv2SharpenLine, CamEngineDmscv2SharpenLineConfig_t)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2Skin)
CAM_ENGINE_RECORD_CALLS_(Dmscv2Skin, CamEngineDmscv2SkinConfig_t)
CAM_ENGINE_SWITCH_CALLS_(Dmscv2Depurple)
CAM_ENGINE_RECORD_CALLS_(Dmscv2Depurple, CamEngineDmscv2DepurpleConfig_t)
RESULT CamEngineDmsc2SubEnableGetConfigure(CamEngineHandle_t h, CamEngineDmscv2SubEnableConfig_t *pConfig);
/* The spelling changes here from Dmscv2 to Dmsc2, so the pair is CamEngineDmsc2SetAutoConfig and
   CamEngineDmsc2GetAutoConfig, while the type keeps Dmscv2. The macro argument is the linked name,
   so altering it breaks the definitions and the callers. */
CAM_ENGINE_AUTO_CALLS_(Dmsc2, CamEngineDmscv2AutoConfig_t)
RESULT CamEngineDmsc2GetStatus(CamEngineHandle_t h, bool_t *pEnable, uint32_t *pMode, CamEngineDmscv2Status_t *pStatus);

/* ---- Defect pixel cluster correction ---- */
typedef CamDeviceDpccManualConfig_t CamEngineDpccConfig_t;

CAM_ENGINE_SWITCH_CALLS_(Dpcc)
CAM_ENGINE_RECORD_CALLS_(Dpcc, CamEngineDpccConfig_t)
CAM_ENGINE_MODE_CALLS_(Dpcc)
RESULT CamEngineDpccSetAutoConfig(CamEngineHandle_t h, const uint8_t *pAutoModeSelect);
/* The automatic setting is exchanged as uint8_t through a pointer and not as a structure, and the
   set call uses a pointer too, unlike CamEngineDpccSetMode, which takes its value directly. */
RESULT CamEngineDpccGetAutoConfig(CamEngineHandle_t h, uint8_t *pAutoModeSelect);
/* The record reported is the manual configuration type, even though pMode may say that the block
   runs in automatic mode. */
RESULT CamEngineDpccGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineDpccConfig_t *pConfig);

/* ---- Digital gain ---- */
typedef CamDeviceDgManualConfig_t CamEngineDgConfig_t;

/* Digital gain has no mode pair and no automatic record, and accordingly its status call reports a
   switch and a configuration but no mode. */
CAM_ENGINE_SWITCH_CALLS_(Dg)
CAM_ENGINE_RECORD_CALLS_(Dg, CamEngineDgConfig_t)
RESULT CamEngineDgGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, CamEngineDgConfig_t *pConfig);

/* ---- Edge enhancement ---- */
typedef AEeConfig_t CamEngineEeConfig_t;
/* caCurve has 65 entries, indices 0 to 64, the same length as the copy in CamEngineEeStatus_t. The
   two lengths must stay equal for the curve to be copied across whole. */
typedef struct {
  uint16_t caCurve[65];
  uint32_t caMode;
} CamEngineEeCaConfig_t;
typedef CamDeviceEeDciManualConfig_t CamEngineEeDciConfig_t;
typedef CamDeviceEeDciCurveConfig_t CamEngineEeDciCurveConfig_t;
typedef CamDeviceEeCurveEnConfig_t CamEngineEeCurveEnConfig_t;
typedef CamDeviceEeAutoConfig_t CamEngineEeAutoConfig_t;
/* A flat record: the members of the edge, CA and DCI parts lie side by side instead of embedding
   the configuration records. It therefore has to be filled member by member, and a change to one
   of those records has to be repeated here. */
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
  /* The start and stop entries have a Y value alone, while the two inflection points between them
     carry both X and Y, which makes six values and not eight. */
  uint16_t inflctStartY, inflct1X, inflct1Y, inflct2X, inflct2Y, inflctStopY;
  uint16_t dciCurve[65];
  bool_t curveEnable;
} CamEngineEeStatus_t;

CAM_ENGINE_MODE_CALLS_(Ee)
CAM_ENGINE_SWITCH_CALLS_(Ee)
CAM_ENGINE_RECORD_CALLS_(Ee, CamEngineEeConfig_t)
CAM_ENGINE_SWITCH_CALLS_(EeCa)
CAM_ENGINE_RECORD_CALLS_(EeCa, CamEngineEeCaConfig_t)
CAM_ENGINE_SWITCH_CALLS_(EeDci)
CAM_ENGINE_RECORD_CALLS_(EeDci, CamEngineEeDciConfig_t)
CAM_ENGINE_RECORD_CALLS_(EeDciCurve, CamEngineEeDciCurveConfig_t)
CAM_ENGINE_SWITCH_CALLS_(EeCurve)
RESULT CamEngineEeGetCurveConfig(CamEngineHandle_t h, CamEngineEeCurveEnConfig_t *pConfig);
CAM_ENGINE_AUTO_CALLS_(Ee, CamEngineEeAutoConfig_t)
RESULT CamEngineEeGetEeMode(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineEeConfig_t *pConfig);
/* Wider than CamEngineEeGetEeMode: that call ends in CamEngineEeConfig_t, while this one also
   returns the CA, DCI and curve parts. The switch and the mode come back through the same kind of
   pointers in both. */
RESULT CamEngineEeGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineEeStatus_t *pStatus);

/* ---- Histograms ---- */
typedef CamDeviceHist256Config_t CamEngineHist256Config_t;
typedef CamDeviceHist64Config_t CamEngineHist64Config_t;

/* The histograms have no status call, so the switch is read back through a call of its own,
   CamEngineHistIsEnabled. The 64 variant below is arranged the same way. */
CAM_ENGINE_SWITCH_CALLS_(Hist)
RESULT CamEngineHistIsEnabled(CamEngineHandle_t h, uint32_t *pEnabled);
/* The mode meant here is a setting of the histogram, taken from the record, and not the manual or
   automatic mode of the other blocks. The set call takes the whole record, while the matching get
   call returns just the mode as a plain word. */
RESULT CamEngineHistSetHist256Mode(CamEngineHandle_t h, const CamEngineHist256Config_t *pConfig);
RESULT CamEngineHistGetHist256Mode(CamEngineHandle_t h, uint32_t *pMode);
CAM_ENGINE_RECORD_CALLS_(Hist, CamEngineHist256Config_t)
RESULT CamEngineHistGetStatistic(CamEngineHandle_t h, uint32_t bins[256]);
CAM_ENGINE_SWITCH_CALLS_(Hist64)
RESULT CamEngineHist64IsEnabled(CamEngineHandle_t h, uint32_t *pEnabled);
/* A set call with an output: the record is const, and pMode is where a mode word can be handed
   back to the caller. CamEngineHist64SetHist64Channel has the same shape for the channel. */
RESULT CamEngineHist64SetHist64Mode(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig, uint32_t *pMode);
RESULT CamEngineHist64SetHist64Channel(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig,
                                       uint32_t *pChannel);
RESULT CamEngineHist64SetCoeff(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig);
RESULT CamEngineHist64SetConfig(CamEngineHandle_t h, const CamEngineHist64Config_t *pConfig);
/* Has no handle, so it cannot ask an engine for anything. The mode word comes in by value and the
   outcome goes into the record, the opposite direction to CamEngineHist64SetHist64Mode. The
   channel call below works alike. */
RESULT CamEngineHist64GetHist64Mode(CamEngineHist64Config_t *pConfig, uint32_t mode);
RESULT CamEngineHist64GetHist64Channel(CamEngineHist64Config_t *pConfig, uint32_t channel);
RESULT CamEngineHist64GetConfig(CamEngineHandle_t h, CamEngineHist64Config_t *pConfig);
/* The caller must provide 32 words, 128 bytes, against 256 words for CamEngineHistGetStatistic. An
   array bound in a parameter is turned into a plain pointer: the compiler need not enforce it, and
   sizeof inside the function gives the size of a pointer. */
RESULT CamEngineHist64GetStatistic(CamEngineHandle_t h, uint32_t bins[32]);

/* ---- Lens shading ---- */
typedef CamDeviceLscManualConfig_t CamEngineLscConfig_t;
typedef CamDeviceLscAutoConfig_t CamEngineLscAutoConfig_t;

CAM_ENGINE_SWITCH_CALLS_(Lsc)
CAM_ENGINE_RECORD_CALLS_(Lsc, CamEngineLscConfig_t)
CAM_ENGINE_MODE_CALLS_(Lsc)
CAM_ENGINE_AUTO_CALLS_(Lsc, CamEngineLscAutoConfig_t)
RESULT CamEngineLscGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineLscConfig_t *pConfig);

/* ---- RGB-IR ---- */
typedef CamDeviceRgbirConfig_t CamEngineRgbirConfig_t;
/* The module's own type, and it can be set but has no matching read in this header;
   CamEngineRgbirGetCurrentConfig reports through CamEngineRgbirModuleConfig_t instead. */
typedef ARgbirInternalConfig_t CamEngineRgbirInternalConfig_t;
/* The module's record, as CamEngineRgbirGetCurrentConfig reports it. */
typedef struct {
  uint32_t irThreshold;
  uint32_t lThreshold;
  /* Twelve coefficients, not the nine of a 3 by 3 matrix such as CamEngineCsmSetConfig takes, so
     the two cannot be copied into each other by size. */
  float ccMatrix[12];
  uint16_t dpccTh[4];
  uint16_t dpccMidTh[4];
  uint8_t bitWidth;
} CamEngineRgbirModuleConfig_t;

/* Declared by hand because the mode macro would also declare a GetMode. The RGB-IR mode is read
   through pMode of CamEngineRgbirGetCurrentConfig or CamEngineRgbirGetStatus. */
RESULT CamEngineRgbirSetMode(CamEngineHandle_t h, uint32_t mode);
CAM_ENGINE_SWITCH_CALLS_(Rgbir)
CAM_ENGINE_SWITCH_CALLS_(RgbirRccc)
RESULT CamEngineRgbirIrRawOutEnable(CamEngineHandle_t h);
/* The lower-case d is part of the linked name. CAM_ENGINE_SWITCH_CALLS_ would paste Disable with a
   capital, which is a different function in C, so this pair is written out. */
RESULT CamEngineRgbirIrRawOutdisable(CamEngineHandle_t h);
CAM_ENGINE_RECORD_CALLS_(Rgbir, CamEngineRgbirConfig_t)
RESULT CamEngineRgbirSetInternalConfig(CamEngineHandle_t h, const CamEngineRgbirInternalConfig_t *pConfig);
RESULT CamEngineRgbirSetOutBpt(CamEngineHandle_t h, uint32_t pattern);
RESULT CamEngineRgbirGetOutBpt(CamEngineHandle_t h, uint32_t *pPattern);
/* Reports three switches and the mode exactly as CamEngineRgbirGetStatus does, but ends in the
   module's record, with thresholds and bit width, where the status call ends in the public one. */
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
  /* This range and that of alignMode start at 1, so a record that has merely been zeroed lies
     outside both, although its path of 0 is inside its range. Set both members before passing the
     record on. */
  uint32_t format;    /* 1..8 */
  uint32_t alignMode; /* 1..3 */
} CamEngineVideoInMcmWrConfig_t;

CAM_ENGINE_SWITCH_CALLS_(Wb)
RESULT CamEngineWbSetConfig(CamEngineHandle_t h, float *pGains);
RESULT CamEngineWbGetConfig(CamEngineHandle_t h, float *pGains);
/* The bound of 4 states what the caller has to provide: four floats, 16 bytes.
   CamEngineWbSetConfig and CamEngineWbGetConfig above take a bare pointer that shows no length. */
RESULT CamEngineWbGetStatus(CamEngineHandle_t h, uint32_t *pEnabled, float gains[4]);
RESULT CamEngineWbGetCurentConfig(CamEngineHandle_t h, float gains[4]);
/* There is no output argument, so the answer can come back in the RESULT alone. It must be
   compared with the result codes, where 0 is success, and not read as a truth value. */
RESULT CamEngineWbGainsIsInRange(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineWbSetGains(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineRgbirWbSetGains(CamEngineHandle_t h, const float gains[4]);
/* Native-HDR gains are set apart from the ISP's, as in the picture metadata, where wbGain belongs
   to native-HDR sensors and ispWbGain is a separate member. Each of the three gain setters has its
   own read among the three Curent calls below. */
RESULT CamEngineSetNativeHdrWbGains(CamEngineHandle_t h, const float gains[4]);
RESULT CamEngineWbGetCurentGains(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineGetRgbirWbCurentGains(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineGetNativeHdrWbCurentGains(CamEngineHandle_t h, float gains[4]);
RESULT CamEngineVideoInSetPath(CamEngineHandle_t h, uint32_t path);
RESULT CamEngineVideoInSetMcmWrCfg(CamEngineHandle_t h, const CamEngineVideoInMcmWrConfig_t *pConfig);
/* Works from the record alone: without a handle it reads a const configuration and delivers a
   format word through pFormat, so it needs no engine. CamEngineVideoInGetMcmWrAlignMode does the
   same for the alignment. */
RESULT CamEngineVideoInGetMcmWrFormat(const CamEngineVideoInMcmWrConfig_t *pConfig, uint32_t *pFormat);
RESULT CamEngineVideoInGetMcmWrAlignMode(const CamEngineVideoInMcmWrConfig_t *pConfig, uint32_t *pAlign);

/* ---- Wide dynamic range 5.2 ---- */
typedef CamDeviceWdrStrengthConfig_t CamEngineWdrv52StrengthConfig_t;
typedef CamDeviceWdrLtmWeightConfig_t CamEngineWdrv52LtmWeightConfig_t;
typedef CamDeviceWdrLtmConfig_t CamEngineWdrv52LtmConfig_t;
typedef CamDeviceWdrGtmWeightConfig_t CamEngineWdrv52GtmWeightConfig_t;
/* One member, wrapped in a record so that the shared record macro can declare its pair. The status
   record holds the same value as a bare flatLevelGlobal. */
typedef struct {
  uint8_t flatLevelGlobal;
} CamEngineWdrv52AutoGtmConfig_t;
/* The manual curve is the WDR module's type while the neighbouring records are public ones, so
   this one needs a real conversion from what the public interface supplies. */
typedef AWdr52ManualGtmConfig_t CamEngineWdrv52ManualGtmConfig_t;
typedef CamDeviceWdrDegammaConfig_t CamEngineWdrv52DegammaConfig_t;
typedef CamDeviceWdrGainLimitationConfig_t CamEngineWdrv52GainLimitationConfig_t;
/* The calls that take this record are spelled Defrige, as in CamEngineWdrv52DefrigeSetConfig, so a
   search for the type's spelling does not find them. */
typedef CamDeviceWdrDefringeConfig_t CamEngineWdrv52DefringeConfig_t;
typedef CamDeviceWdrSaturationAdjustmentConfig_t CamEngineWdrv52SaturationAdjustmentConfig_t;
typedef CamDeviceWdrHaloColorFadingConfig_t CamEngineWdrv52HaloColorFadingConfig_t;
typedef CamDeviceWdrHighLightConfig_t CamEngineWdrv52HighLightConfig_t;
typedef CamDeviceWdrDampConfig_t CamEngineWdrv52DampConfig_t;
typedef CamDeviceWdrColorWeightConfig_t CamEngineWdrv52ColorWeightConfig_t;
/* Not a member of CamEngineWdrv52Status_t: the gamma-up state in use has its own call,
   CamEngineWdrv52GetGammaUpStatus, and a caller who wants the full picture needs both. */
typedef CamDeviceWdrGammaUpConfig_t CamEngineWdrv52GammaUpConfig_t;
typedef CamDeviceWdrAutoConfig_t CamEngineWdrv52AutoConfig_t;
typedef struct {
  CamEngineWdrv52StrengthConfig_t strengthCfg;
  CamEngineWdrv52LtmWeightConfig_t ltmWeightCfg;
  CamEngineWdrv52LtmConfig_t ltmCfg;
  /* A bare 16-bit value: the GTM weight record is not embedded here, unlike the strength and LTM
     records above it. */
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

CAM_ENGINE_MODE_CALLS_(Wdrv52)
CAM_ENGINE_SWITCH_CALLS_(Wdrv52)
CAM_ENGINE_RECORD_CALLS_(Wdrv52GammaUp, CamEngineWdrv52GammaUpConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52Strength, CamEngineWdrv52StrengthConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52LtmWeight, CamEngineWdrv52LtmWeightConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52Ltm, CamEngineWdrv52LtmConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52GtmWeight, CamEngineWdrv52GtmWeightConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52AutoGtm, CamEngineWdrv52AutoGtmConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52ManualGtm, CamEngineWdrv52ManualGtmConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52Degamma, CamEngineWdrv52DegammaConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52GainLimitation, CamEngineWdrv52GainLimitationConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52Defrige, CamEngineWdrv52DefringeConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52SaturationAdjustment, CamEngineWdrv52SaturationAdjustmentConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52HaloColorFading, CamEngineWdrv52HaloColorFadingConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52HighLight, CamEngineWdrv52HighLightConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52Damp, CamEngineWdrv52DampConfig_t)
CAM_ENGINE_RECORD_CALLS_(Wdrv52ColorWeight, CamEngineWdrv52ColorWeightConfig_t)
CAM_ENGINE_SWITCH_CALLS_(Wdrv52HaloColorFading)
RESULT CamEngineWdrv52HaloColorFadingEnGetConfig(CamEngineHandle_t h, uint32_t *pEnable);
CAM_ENGINE_AUTO_CALLS_(Wdrv52, CamEngineWdrv52AutoConfig_t)
RESULT CamEngineWdrv52GetGammaUpStatus(CamEngineHandle_t h, CamEngineWdrv52GammaUpConfig_t *pConfig);
RESULT CamEngineWdrv52GetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode,
                                CamEngineWdrv52Status_t *pStatus);

/* ---- Exposure statistics ---- */
CAM_ENGINE_SWITCH_CALLS_(Expv2)
RESULT CamEngineExpv2IsEnable(CamEngineHandle_t h, uint32_t *pEnabled);
/* The window is not const although this is a set call, so the signature allows the caller's record
   to be written. Pass a record that may change, not a shared constant. */
RESULT CamEngineExpv2SetMeasuringWindow(CamEngineHandle_t h, CamEngineWindow_t *pWindow);
RESULT CamEngineExpv2GetMeasuringWindow(CamEngineHandle_t h, CamEngineWindow_t *pWindow);
/* Spelled ExpV2 with a capital V, as is CamEngineExpV2GetStatistics, while the other exposure
   calls use Expv2. C names are case sensitive, so each must be written as declared. */
RESULT CamEngineExpV2SetInputSel(CamEngineHandle_t h, uint32_t selection);
RESULT CamEngineExpv2GetInputSel(CamEngineHandle_t h, uint32_t *pSelection);
/* The caller provides 4096 words, which is 16384 bytes; weigh that against the stack size before
   making it a local array in a firmware thread. What kind of data was delivered comes back
   separately in pDataType. */
RESULT CamEngineExpV2GetStatistics(CamEngineHandle_t h, uint32_t statistics[4096], uint32_t *pDataType);

/* ---- Functional safety ---- */
typedef CamDeviceFaultInjectConfig_t CamEngineFuSaFaultInjectConfig_t;
typedef CamDeviceFusaPixelCountConfig_t CamEngineFuSaPixelCountConfig_t;
typedef CamDeviceFusaCrcConfig_t CamEngineFuSaCrcConfig_t;
typedef CamDeviceFusaBistConfig_t CamEngineFuSaBistConfig_t;

/* Enabling needs a record and no disabling partner is declared, so the switch macro, whose calls
   take nothing but the handle, does not fit. */
RESULT CamEngineIspFuSaFaultInjectEnable(CamEngineHandle_t h, const CamEngineFuSaFaultInjectConfig_t *pConfig);
CAM_ENGINE_SWITCH_CALLS_(IspFuSaEcc)
CAM_ENGINE_SWITCH_CALLS_(IspFuSaPixelCount)
RESULT CamEngineIspFuSaPixelCountSetConfig(CamEngineHandle_t h);
RESULT CamEngineIspFuSaPixelCountGetConfig(CamEngineHandle_t h, CamEngineFuSaPixelCountConfig_t *pConfig);
/* The mask is given on enabling alone. CamEngineIspFuSaTimeOutDisable takes no mask, so a caller
   cannot tell it to switch off some paths and keep others. */
RESULT CamEngineIspFuSaTimeOutEnable(CamEngineHandle_t h, uint32_t pathMask);
RESULT CamEngineIspFuSaTimeOutDisable(CamEngineHandle_t h);
CAM_ENGINE_SWITCH_CALLS_(IspFuSaBist)
CAM_ENGINE_SWITCH_CALLS_(IspFuSaBistPowerUp)
CAM_ENGINE_SWITCH_CALLS_(IspFuSaCrc)
CAM_ENGINE_RECORD_CALLS_(IspFuSaCrc, CamEngineFuSaCrcConfig_t)
RESULT CamEngineIspFuSaCrcSetInReverse(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
/* The partial CRC setters all take the complete CRC record, so a caller can fill it once and pass
   the same pointer to each of them. */
RESULT CamEngineIspFuSaCrcSetOutReverse(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetXor(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetCrcLevelandRoi(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcSetRoi(CamEngineHandle_t h, const CamEngineFuSaCrcConfig_t *pConfig);
/* The level and the region are read by two calls into the same record type. A caller who needs
   both makes both calls and should not take one call's success as proof that the other part is
   filled. */
RESULT CamEngineIspFuSaCrcGetLevel(CamEngineHandle_t h, CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaCrcGetRoi(CamEngineHandle_t h, CamEngineFuSaCrcConfig_t *pConfig);
RESULT CamEngineIspFuSaBistGetConfig(CamEngineHandle_t h, CamEngineFuSaBistConfig_t *pConfig);
/* pUserContext is an untyped pointer that has to stay valid for as long as the callback may run,
   so release what it points to after CamEngineIspFuSaDeRegisterEventCb and not before. */
RESULT CamEngineIspFuSaRegisterEventCb(CamEngineHandle_t h, CamEngineEventCb_t func, void *pUserContext);
/* Takes just the handle and names no function, so it has no way to tell one callback from another. */
RESULT CamEngineIspFuSaDeRegisterEventCb(CamEngineHandle_t h);

/* ---- Gamma curve and green equilibration ---- */
typedef struct {
  uint16_t curve[64];
  bool_t standard;
  float standardVal;
  bool_t userCurveX;
  /* 64 entries like curve, but 32 bits wide where curve has 16, so the two arrays differ in size,
     256 bytes against 128, and must be copied separately. */
  uint32_t curvePx[64];
} CamEngineGcConfig_t;
typedef CamDeviceGcAutoConfig_t CamEngineGcAutoConfig_t;
typedef CamDeviceGeAutoConfig_t CamEngineGeAutoConfig_t;

CAM_ENGINE_MODE_CALLS_(Gc)
CAM_ENGINE_SWITCH_CALLS_(Gc)
CAM_ENGINE_RECORD_CALLS_(Gc, CamEngineGcConfig_t)
RESULT CamEngineGcGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, CamEngineGcConfig_t *pConfig);
CAM_ENGINE_AUTO_CALLS_(Gc, CamEngineGcAutoConfig_t)
RESULT CamEngineInitAGe(CamEngineHandle_t h);
RESULT CamEngineReleaseAGe(CamEngineHandle_t h);
CAM_ENGINE_SWITCH_CALLS_(Ge)
CAM_ENGINE_MODE_CALLS_(Ge)
RESULT CamEngineGeSetConfig(CamEngineHandle_t h, const float *pThreshold);
/* The manual setting of green equilibration is a single type, float, passed by pointer in both
   directions; CamEngineGeGetStatus returns it in the same way as pThreshold. */
RESULT CamEngineGeGetConfig(CamEngineHandle_t h, float *pThreshold);
CAM_ENGINE_AUTO_CALLS_(Ge, CamEngineGeAutoConfig_t)
RESULT CamEngineGeGetStatus(CamEngineHandle_t h, uint32_t *pEnable, uint32_t *pMode, float *pThreshold);

/* ---- Global tone mapping ---- */
typedef CamDeviceGtmColorWeightConfig_t CamEngineGtmColorWeightConfig_t;
typedef CamDeviceGtmBlackWhiteCorrectionConfig_t CamEngineGtmBlackWhiteCorrectionConfig_t;
typedef CamDeviceGtmCurveConfig_t CamEngineGtmCurveConfig_t;
typedef CamDeviceGtmAutoConfig_t CamEngineGtmAutoConfig_t;
/* Gathers the correction switch and the three manual records, so the curve, the colour weights and
   the black and white correction are read in one call, CamEngineGtmGetStatus. */
typedef struct {
  bool_t bwCorrectEnable;
  CamEngineGtmCurveConfig_t curveCfg;
  CamEngineGtmColorWeightConfig_t colorWeightCfg;
  CamEngineGtmBlackWhiteCorrectionConfig_t blackWhiteCorrectionCfg;
} CamEngineGtmStatus_t;

RESULT CamEngineGtmInit(CamEngineHandle_t h);
RESULT CamEngineGtmRelease(CamEngineHandle_t h);
CAM_ENGINE_MODE_CALLS_(Gtm)
CAM_ENGINE_SWITCH_CALLS_(Gtm)
CAM_ENGINE_RECORD_CALLS_(GtmColorWeight, CamEngineGtmColorWeightConfig_t)
CAM_ENGINE_SWITCH_CALLS_(GtmBlackWhiteCorrection)
RESULT CamEngineGtmBlackWhiteCorrectionEnGetConfig(CamEngineHandle_t h, uint32_t *pEnable);
/* Has the same shape as the pair CAM_ENGINE_RECORD_CALLS_ declares but is written out, so a change
   to that macro has to be repeated here by hand. */
RESULT CamEngineGtmBlackWhiteCorrectionSetConfig(CamEngineHandle_t h,
                                                 const CamEngineGtmBlackWhiteCorrectionConfig_t *pConfig);
RESULT CamEngineGtmBlackWhiteCorrectionGetConfig(CamEngineHandle_t h, CamEngineGtmBlackWhiteCorrectionConfig_t *pConfig);
CAM_ENGINE_RECORD_CALLS_(GtmCurve, CamEngineGtmCurveConfig_t)
CAM_ENGINE_AUTO_CALLS_(Gtm, CamEngineGtmAutoConfig_t)
RESULT CamEngineGtmGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineGtmStatus_t *pStatus);
/* The status's inner steps; the first fills the GTM module's own status record. */
struct AGtmStatus_s;
/* The structure is declared ahead of this prototype so that its name has file scope; first
   mentioned inside the parameter list, in C it would be a different type in each prototype. A
   caller needs the module's full definition to create one. */
RESULT CamEngineGtmGetCurrentPara(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, struct AGtmStatus_s *pStatus);
/* This call and the next two take the same curve record, so all three can be pointed at the
   curveCfg member of one status record, one after the other. */
RESULT CamEngineGtmCurveGetCurrentConfig(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pCurve);
RESULT CamEngineGtmCurveGetCurrentCurveSelect(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pCurve);
RESULT CamEngineGtmCurveGetCurrentShiftBit(CamEngineHandle_t h, CamEngineGtmCurveConfig_t *pCurve);

/* ---- Colour correction, colour processing, colour space ---- */
typedef CamDeviceCcmAutoConfig_t CamEngineCcmAutoConfig_t;
typedef CamDeviceCprocManualConfig_t CamEngineCprocConfig_t;
typedef CamDeviceCprocAutoConfig_t CamEngineCprocAutoConfig_t;

CAM_ENGINE_SWITCH_CALLS_(Ccm)
CAM_ENGINE_RECORD_CALLS_(Ccm, CamEngineCcmConfig_t)
RESULT CamEngineCcmSetMode(CamEngineHandle_t h, const uint32_t *pMode);
RESULT CamEngineCcmGetMode(CamEngineHandle_t h, uint32_t *pMode);
CAM_ENGINE_AUTO_CALLS_(Ccm, CamEngineCcmAutoConfig_t)
RESULT CamEngineCcmGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineCcmConfig_t *pConfig);
/* Has the same parameters as CamEngineCcmGetStatus, so the compiler does not notice if one is
   called in place of the other. */
RESULT CamEngineCcmGetModeForStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode,
                                    CamEngineCcmConfig_t *pConfig);
CAM_ENGINE_MODE_CALLS_(Cproc)
CAM_ENGINE_SWITCH_CALLS_(Cproc)
CAM_ENGINE_RECORD_CALLS_(Cproc, CamEngineCprocConfig_t)
CAM_ENGINE_AUTO_CALLS_(Cproc, CamEngineCprocAutoConfig_t)
RESULT CamEngineCprocGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode,
                               CamEngineCprocConfig_t *pConfig);
/* The matrix is nine floats, 36 bytes, which the caller must provide in full because the bound is
   not checked. There is no read call or switch beside it. */
RESULT CamEngineCsmSetConfig(CamEngineHandle_t h, const float matrix[9]);

/* ---- Black level and compander expand ---- */
typedef CamDeviceBlsManualConfig_t CamEngineBlsConfig_t;
typedef CamDeviceBlsAutoConfig_t CamEngineBlsAutoConfig_t;
typedef struct {
  /* An index-by-index partner of expandCurveY, but bytes against 32-bit words: 64 bytes here and
     256 bytes there. */
  uint8_t expandCurvePx[64]; /* each below 32 */
  uint32_t expandCurveY[64]; /* at most 0xFFFFFF */
} CamEngineCmpdExpandConfig_t;

CAM_ENGINE_MODE_CALLS_(Bls)
CAM_ENGINE_RECORD_CALLS_(Bls, CamEngineBlsConfig_t)
RESULT CamEngineBlsSetBitWidth(CamEngineHandle_t h, uint8_t bitWidth);
/* The bit width is exchanged on its own and is no argument of CamEngineBlsSetConfig, so setting a
   configuration does not pass one along. */
RESULT CamEngineBlsGetBitWidth(CamEngineHandle_t h, uint8_t *pBitWidth);
CAM_ENGINE_AUTO_CALLS_(Bls, CamEngineBlsAutoConfig_t)
RESULT CamEngineBlsGetStatus(CamEngineHandle_t h, uint32_t *pRunning, uint32_t *pMode, CamEngineBlsConfig_t *pConfig);
CAM_ENGINE_SWITCH_CALLS_(CmpdExpand)
RESULT CamEngineCmpdExpandSetConfig(CamEngineHandle_t h, CamEngineCmpdExpandConfig_t *pConfig);
RESULT CamEngineCmpdExpandGetConfig(CamEngineHandle_t h, CamEngineCmpdExpandConfig_t *pConfig);
/* Spelled Cpd where the other calls have Cmpd, and its first output is pActive and not pEnable.
   The configuration is the same record type that the set and get calls use. */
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
  /* 1024 floats take 4096 bytes and make up most of the record, so a local copy of this
     configuration costs more than 4 KB of stack. */
  float expv2WindowWeight[1024];
  bool_t frameCalEnable;
  /* Its place here differs from the public configuration, so the two records must be converted
     member by member; a block copy would put the members that follow at wrong offsets. */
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

/* The linked name is CamEnginSetExpTable, without the e that CamEngineGetExpTable has, and callers
   must use it as it stands. */
RESULT CamEnginSetExpTable(CamEngineHandle_t h, const CamEngineExpTable_t *pTable);
RESULT CamEngineGetExpTable(CamEngineHandle_t h, CamEngineExpTable_t *pTable);
RESULT CamEngineAeSetRoi(CamEngineHandle_t h, const CamEngineRoi_t *pRoi);
RESULT CamEngineAeGetRoi(CamEngineHandle_t h, CamEngineRoi_t *pRoi);
RESULT CamEngineAeSetMode(CamEngineHandle_t h, const CamEngineAeMode_t *pMode);
RESULT CamEngineAeGetMode(CamEngineHandle_t h, CamEngineAeMode_t *pMode);
CAM_ENGINE_RECORD_CALLS_(Ae, CamEngineAeConfig_t)
RESULT CamEngineAeStart(CamEngineHandle_t h);
RESULT CamEngineAeStop(CamEngineHandle_t h);
RESULT CamEngineAeGetResult(CamEngineHandle_t h, CamEngineAeResult_t *pResult);
/* Gives the state alone, without the larger record of CamEngineAeGetResult. The picture metadata
   carries an AE state per buffer too, which is the one to use when the state must match a certain
   frame. */
RESULT CamEngineAeGetStatus(CamEngineHandle_t h, uint32_t *pState);

/* ---- Auto white balance (the controller registered by CamEngineAwbRegister) ---- */
/* The public AWB configuration with one-byte enable flags. */
typedef struct {
  uint8_t customPositionEnable;
  float rg, bg, threshold;
} CamEngineAwbConfoundPosition_t;
/* With floats aligned to four bytes, the flag is followed by three padding bytes, so the record
   takes 4 + 72 + 72 = 148 bytes. Padding has no defined content: compare two records by member,
   not with memcmp. */
typedef struct {
  uint8_t lightWeightLevelEnable;
  float brightnessLevel[18];
  float weight[18];
} CamEngineAwbLightWeightLevel_t;
/* Comes to 148 bytes as well, 4 + 72 + 36 + 36, but its two gain arrays are 16-bit integers, not
   floats. Equal size does not make it interchangeable with the light-weight record. */
typedef struct {
  uint8_t preferenceGainEnable;
  float brightnessLevel[18];
  uint16_t grayRgain[18];
  uint16_t grayBgain[18];
} CamEngineAwbPreferenceGain_t;
typedef struct {
  /* The count of ten is shared with lightWeightLevel, grayPreference, the weights of
     CamEngineAwbGetColorTempWeight and CAM_ENGINE_META_CCT_COUNT. Changing it in one place leaves
     the others behind. */
  float confidenceThreshold[10];
  uint8_t temptureEnbale;
  uint16_t preferenceD65, preferenceCwf, preferenceA;
  CamEngineAwbConfoundPosition_t confoundPointCwf, confoundPointTl84, confoundPointD65;
  bool_t confoundPointCustomEnable;
  /* Tells how many entries of confoundPointCustom count. The byte can hold up to 255, so the limit
     has to be checked before it bounds a loop: a value of 26 would reach index 25, one past the
     last entry at 24. */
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
/* The mode is passed by pointer, as in CamEngineCcmSetMode and unlike the pairs from
   CAM_ENGINE_MODE_CALLS_, so a null argument is possible here in addition to a null engine. */
RESULT CamEngineAwbSetMode(CamEngineHandle_t h, const uint32_t *pMode);
RESULT CamEngineAwbGetMode(CamEngineHandle_t h, uint32_t *pMode);
CAM_ENGINE_RECORD_CALLS_(Awb, CamEngineAwbConfig_t)
RESULT CamEngineAwbGetCalibData(CamEngineHandle_t h, CamEngineAwbCalibData_t *pCalib);
RESULT CamEngineAwbGetColorTempWeight(CamEngineHandle_t h, float weights[10]);
RESULT CamEngineAwbStart(CamEngineHandle_t h);
RESULT CamEngineAwbStop(CamEngineHandle_t h);
/* The colour temperature is 16 bits wide here and 32 bits wide as awbCct in the picture metadata,
   so the caller's variable must be a uint16_t; a pointer to the wider field does not fit. */
RESULT CamEngineAwbGetResult(CamEngineHandle_t h, uint16_t *pCct);
RESULT CamEngineAwbGetStatus(CamEngineHandle_t h, uint32_t *pState);
/* Has no handle and writes into a public AWB configuration from a mode word. The next call goes
   the other way and writes into the engine's configuration, so the two differ in record type and
   not just in direction. */
RESULT CamEngineAwbSetPerformanceOptiMode(CamDeviceAwbConfig_t *pAwbCtrlConfig, uint32_t mode);
RESULT CamEngineAwbGetPerformanceOptiMode(CamEngineAwbConfig_t *pConfig, uint32_t mode);

/* ---- ISP-wide, register and test-pattern calls ---- */
typedef struct {
  /* The three range members move together: full range is 2, 2, 2 and limited range is 1, 1, 1. A
     zeroed record matches neither, and a mix such as 2, 1, 2 breaks the rule that both luma
     members equal this one. */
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
  /* Below 0x4000 means at most 16383, which is 14 bits, although each member is 16 bits wide. */
  uint16_t pixleGap, lineGap, gapStandard; /* each below 0x4000 */
  /* Fills the gap after three 16-bit members, so that they end at offset 24, where extraWord
     starts. frameNum is then at 28, timing at 32, and the record is 52 bytes long. Because the
     layout has to match the driver's, members must not be moved or resized. */
  uint16_t reserved;
  uint32_t extraWord;
  uint32_t frameNum;
  uint16_t timing[10];
} CamEngineTpgConfig_t;

/* The ISP-wide calls put the verb before the subject, SetYuvRangeConfig and not YuvRangeSetConfig,
   so the pasting macros cannot produce them and they are written out. */
RESULT CamEngineSetYuvRangeConfig(CamEngineHandle_t h, const CamEngineYuvRangeConfig_t *pConfig);
RESULT CamEngineGetYuvRangeConfig(CamEngineHandle_t h, CamEngineYuvRangeConfig_t *pConfig);
CAM_ENGINE_SWITCH_CALLS_(IspNrReloc)
RESULT CamEngineSetAutoWorkMode(CamEngineHandle_t h, uint32_t mode);
RESULT CamEngineGetAutoWorkMode(CamEngineHandle_t h, uint32_t *pMode);
RESULT CamEngineSetLowPower(CamEngineHandle_t h, uint32_t flag);
RESULT CamEngineWriteRegister(CamEngineHandle_t h, uint32_t offset, uint32_t value);
/* The value comes back through pValue so that it cannot be mistaken for a result code: a register
   that reads 8 is different from the result 8 for a null engine. Check the RESULT before using the
   value. */
RESULT CamEngineReadRegister(CamEngineHandle_t h, uint32_t offset, uint32_t *pValue);
RESULT CamEngineEnableTpg(CamEngineHandle_t h);
RESULT CamEngineDisableTpg(CamEngineHandle_t h);
/* A function whose name differs from its record type by the _t ending alone. Configuring is a call
   of its own, since CamEngineEnableTpg takes no record. */
RESULT CamEngineTpgConfig(CamEngineHandle_t h, const CamEngineTpgConfig_t *pConfig);

#ifdef __cplusplus
}
#endif

#endif
