/* Demosaic module (block version 2) with its six sub-blocks: chromatic aberration correction
 * (CAC), demoire, sharpen, sharpen line, skin detection and depurple. In AUTO_MODE only
 * sharpen and depurple follow the gain (their on/off state and values); the others keep what
 * MANUAL_MODE last wrote. Results as the pattern's (tuning_module.h), plus: 3 for Deinit
 * while running; 6 for values out of range, also for CAC coefficients whose 9-bit code would
 * not hold them; 15 for a CAC read-back that differs from the record last written. */
#ifndef ADEMOSAIC2_H
#define ADEMOSAIC2_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ADemosaic2Context_s *ADemosaic2Handle_t;

typedef struct {
  uint8_t demosaicThr;    /* passed through */
  uint16_t dmscDirThrMax; /* at most 4095 */
  uint16_t dmscDirThrMin; /* at most dmscDirThrMax */
} ADemosaic2Config_t;

/* Coefficients in [-16, 15.9375] (what the 9-bit code holds); centre offsets from the image
 * centre. */
typedef CamDeviceDmscCacConfig_t ADemosaic2CacConfig_t;

typedef struct {
  uint16_t dmscDemoireR1;      /* at most 256 */
  uint16_t dmscDemoireR2;      /* at most 256 */
  uint16_t demoireEdgeR1;      /* at most 256 */
  uint16_t demoireEdgeR2;      /* at most 256 */
  uint16_t demoireEdgeT1;      /* below 512 */
  uint8_t demoireEdgeT2Shift;  /* at most 8 */
  uint8_t dmscDemoireAreaThr;  /* at most 32 */
  uint8_t dmscDemoireSatShrink; /* at most 32 */
  uint8_t dmscDemoireT1;
  uint8_t dmscDemoireT2Shift;  /* at most 8 */
} ADemosaic2DemoireConfig_t;

typedef struct {
  uint16_t dmscSharpenFactorBlack; /* below 512 */
  uint16_t dmscSharpenFactorWhite; /* below 512 */
  uint16_t dmscSharpenClipBlack;   /* below 2048 */
  uint16_t dmscSharpenClipWhite;   /* below 2048 */
  uint16_t dmscSharpenT4Shift;     /* below 12 */
  uint16_t dmscSharpenT3;          /* below 2048 */
  uint8_t dmscSharpenT2Shift;      /* below 12 */
  uint16_t dmscSharpenT1;          /* below 2048 */
  uint16_t dmscSharpenR3;          /* at most 256 */
  uint16_t dmscSharpenR2;          /* at most 256 */
  uint16_t dmscSharpenR1;          /* at most 256 */
  uint8_t dmscSharpenSize;         /* at most 16 */
  uint32_t dmscDenoiseStrength;    /* at most 32 */
} ADemosaic2SharpenConfig_t;

typedef struct {
  uint8_t dmscSharpenLineThrShift1; /* at most 10 */
  uint16_t dmscSharpenLineThr;      /* below 2048 */
  uint16_t dmscSharpenLineStrength; /* below 4096 */
  uint16_t dmscSharpenLineR2;       /* at most 256 */
  uint16_t dmscSharpenLineR1;       /* at most 256 */
} ADemosaic2SharpenLineConfig_t;

/* Cb and Cr thresholds in -2047..2047, Y in 0..4095, each maximum not below its minimum. */
typedef CamDeviceDmscSkinConfig_t ADemosaic2SkinConfig_t;

typedef struct {
  CamDeviceDepurCbCrMode_t dmscDepurpleCbcrMode; /* at most 3 */
  uint8_t dmscDepurpleSatShrink;                 /* at most 8 */
  uint8_t dmscDepurpleThr;                       /* at least 8 */
} ADemosaic2DepurpleConfig_t;

/* The last enable (1) or disable (0) asked of each sub-block, reached the block or not. */
typedef CamDeviceDmscSubEnableConfig_t ADemosaic2SubEnable_t;

/* The camera-device auto record with its fields reordered (the engine hands it on as is). */
typedef struct {
  uint8_t autoLevel;
  float gains[AMODULE_AUTO_POINTS];
  uint8_t dmscDenoiseStrength[AMODULE_AUTO_POINTS];
  bool_t dmscSharpenEnable[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenFactorBlack[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenFactorWhite[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenClipBlack[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenClipWhite[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenT1[AMODULE_AUTO_POINTS];
  uint8_t dmscSharpenT2Shift[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenT3[AMODULE_AUTO_POINTS];
  uint8_t dmscSharpenT4Shift[AMODULE_AUTO_POINTS];
  uint8_t dmscSharpenSize[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenR1[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenR2[AMODULE_AUTO_POINTS];
  uint16_t dmscSharpenR3[AMODULE_AUTO_POINTS];
  bool_t dmscDepurpleEnable[AMODULE_AUTO_POINTS];
  uint8_t dmscDepurpleSatShrink[AMODULE_AUTO_POINTS];
  uint8_t dmscDepurpleCbcrMode[AMODULE_AUTO_POINTS];
  uint8_t dmscDepurpleThr[AMODULE_AUTO_POINTS];
} ADemosaic2AutoParamTable_t;

typedef struct {
  bool_t enable;
  ADemosaic2Config_t mainCfg;
  bool_t cacEnable;
  ADemosaic2CacConfig_t cacCfg;
  bool_t dmscDemoireEnable;
  ADemosaic2DemoireConfig_t demoireCfg;
  bool_t dmscSharpenEnable;
  ADemosaic2SharpenConfig_t sharpenCfg;
  bool_t dmscSharpenLineEnable;
  ADemosaic2SharpenLineConfig_t sharpenLineCfg;
  bool_t dmscSkinEnable;
  ADemosaic2SkinConfig_t skinCfg;
  bool_t dmscDepurpleEnable;
  ADemosaic2DepurpleConfig_t depurpleCfg;
} ADemosaic2Status_t;

RESULT ADemosaic2Init(AModuleInstConfig_t *pInstConfig);
RESULT ADemosaic2Deinit(ADemosaic2Handle_t handle);
RESULT ADemosaic2Enable(ADemosaic2Handle_t handle);
RESULT ADemosaic2Disable(ADemosaic2Handle_t handle);
RESULT ADemosaic2SetConfigure(ADemosaic2Handle_t handle, const ADemosaic2Config_t *pConfig);
RESULT ADemosaic2GetConfigure(ADemosaic2Handle_t handle, ADemosaic2Config_t *pConfig);
RESULT ADemosaic2SetMode(ADemosaic2Handle_t handle, uint32_t mode);
RESULT ADemosaic2GetMode(ADemosaic2Handle_t handle, uint32_t *pMode);
RESULT ADemosaic2SetAutoParamTable(ADemosaic2Handle_t handle, const ADemosaic2AutoParamTable_t *pTable);
RESULT ADemosaic2GetAutoParamTable(ADemosaic2Handle_t handle, ADemosaic2AutoParamTable_t *pTable);
RESULT ADemosaic2GetStatus(ADemosaic2Handle_t handle, uint32_t *pMode, ADemosaic2Status_t *pStatus);
RESULT ADemosaic2ProcessFrame(ADemosaic2Handle_t handle, float gain);

/* The main block's set-current and read-back steps. */
RESULT ADemosaic2SetCurrentConfigure(ADemosaic2Handle_t handle, const ADemosaic2Config_t *pConfig);
RESULT ADemosaic2GetCurrentConfigure(ADemosaic2Handle_t handle, ADemosaic2Config_t *pConfig);

/* Sub-blocks: Enable and Disable reach the block in MANUAL_MODE, and in AUTO_MODE only until
 * the first calculated frame (afterwards they record the request and answer 0);
 * Set/GetConfigure store and return the manual copy; SetCurrentConfigure checks, converts
 * and writes; GetCurrentConfigure reads back, converts and checks. */
#define ADEMOSAIC2_SUB_BLOCK(Prefix, Record)                                                 \
  RESULT Prefix##Enable(ADemosaic2Handle_t handle);                                         \
  RESULT Prefix##Disable(ADemosaic2Handle_t handle);                                        \
  RESULT Prefix##SetConfigure(ADemosaic2Handle_t handle, const Record *pConfig);            \
  RESULT Prefix##GetConfigure(ADemosaic2Handle_t handle, Record *pConfig);                  \
  RESULT Prefix##SetCurrentConfigure(ADemosaic2Handle_t handle, const Record *pConfig);     \
  RESULT Prefix##GetCurrentConfigure(ADemosaic2Handle_t handle, Record *pConfig);
ADEMOSAIC2_SUB_BLOCK(ADmscv2Cac, ADemosaic2CacConfig_t)
ADEMOSAIC2_SUB_BLOCK(ADemosaic2Demoire, ADemosaic2DemoireConfig_t)
ADEMOSAIC2_SUB_BLOCK(ADemosaic2Sharpen, ADemosaic2SharpenConfig_t)
ADEMOSAIC2_SUB_BLOCK(ADemosaic2SharpenLine, ADemosaic2SharpenLineConfig_t)
ADEMOSAIC2_SUB_BLOCK(ADemosaic2Skin, ADemosaic2SkinConfig_t)
ADEMOSAIC2_SUB_BLOCK(ADemosaic2Depurple, ADemosaic2DepurpleConfig_t)
#undef ADEMOSAIC2_SUB_BLOCK

RESULT ADmscv2SubEnableGetConfigure(ADemosaic2Handle_t handle, ADemosaic2SubEnable_t *pConfig);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* The records the engine copies from the camera-device layer keep its layout. */
static_assert(sizeof(ADemosaic2CacConfig_t) == 28 && sizeof(ADemosaic2SkinConfig_t) == 12 &&
                  sizeof(ADemosaic2DepurpleConfig_t) == sizeof(CamDeviceDmscDepurpleConfig_t) &&
                  sizeof(ADemosaic2SubEnable_t) == 24,
              "demosaic records shared with the camera-device layer");
static_assert(sizeof(ADemosaic2AutoParamTable_t) == sizeof(CamDeviceDmscAutoConfig_t),
              "the demosaic auto table holds the camera-device record's fields");
#endif

#endif
