/* Edge enhancement module (block version 2) with its curve unit's two 65-entry tables: the
 * chroma table (CA) and the luma contrast table (DCI). AUTO_MODE interpolates the edge
 * values, the CA and DCI on/off decisions and both tables at each frame's gain. A CA or DCI
 * configuration set while its sub-block or the block is stopped is kept pending and written
 * by the next enable. Results as the pattern's (tuning_module.h), plus 6 for values out of
 * range (interpolated gains are checked before they are narrowed to the block's 16 bits),
 * for a DCI mode other than 0..2 and for inflection points that leave a curve section
 * zero-wide, and for a DCI read-back that differs from the table last computed. Deinit is
 * allowed in any state. */
#ifndef AEE_H
#define AEE_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AEeContext_s *AEeHandle_t;

#define AEE_CURVE_POINTS 65u

typedef struct {
  uint32_t eeEdgeGain;   /* below 65536 */
  uint8_t eeSrcStrength; /* at most 128 */
  uint8_t eeStrength;    /* at most 128 */
  uint16_t eeUvGain;     /* at most 1024 */
  uint32_t eeYDownGain;  /* below 65536 */
  uint32_t eeYUpGain;    /* below 65536 */
} AEeConfig_t;

/* caMode 0..2; caCurve entries at most 4095. */
typedef CamDeviceEeCaManualConfig_t AEeCaConfig_t;

/* The DCI curve's shape: mode 0 resamples the manual curve through degamma; modes 1 and 2
 * build two or three power-law sections through the inflection points (0..256 scale). */
typedef struct {
  CamDeviceEeDciMode_t dciMode; /* 0..2 */
  float degamma;                /* [1, 4] */
  float lowlumaIndex;           /* [0, 2] */
  float middlelumaIndex;        /* [0, 2] */
  float highlumaIndex;          /* [0, 2] */
  uint16_t inflctStartY;        /* each at most 256 */
  uint16_t inflct1X;
  uint16_t inflct1Y;
  uint16_t inflct2X;
  uint16_t inflct2Y;
  uint16_t inflctStopY;
} AEeDciCurveConfig_t;

typedef struct {
  uint16_t dciCurve[AEE_CURVE_POINTS];
  AEeDciCurveConfig_t dciCurveCfg;
} AEeDciStatus_t;

typedef CamDeviceEeAutoConfig_t AEeAutoParamTable_t;
typedef CamDeviceEeCurveEnConfig_t AEeCurveEnConfig_t;

RESULT AEeInit(AModuleInstConfig_t *pInstConfig);
RESULT AEeDeinit(AEeHandle_t handle);
RESULT AEeEnable(AEeHandle_t handle);
RESULT AEeDisable(AEeHandle_t handle);
RESULT AEeSetConfigure(AEeHandle_t handle, const AEeConfig_t *pConfig);
RESULT AEeGetConfigure(AEeHandle_t handle, AEeConfig_t *pConfig);
RESULT AEeSetMode(AEeHandle_t handle, uint32_t mode);
RESULT AEeGetMode(AEeHandle_t handle, uint32_t *pMode);
RESULT AEeSetAutoParamTable(AEeHandle_t handle, const AEeAutoParamTable_t *pTable);
RESULT AEeGetAutoParamTable(AEeHandle_t handle, AEeAutoParamTable_t *pTable);
RESULT AEeGetStatus(AEeHandle_t handle, uint32_t *pRunning, uint32_t *pMode, AEeConfig_t *pConfig);
RESULT AEeProcessFrame(AEeHandle_t handle, float gain);
RESULT AEeSetCurrentConfigure(AEeHandle_t handle, const AEeConfig_t *pConfig);

/* The curve unit. */
RESULT AEeCurveEnable(AEeHandle_t handle);
RESULT AEeCurveDisable(AEeHandle_t handle);
RESULT AEeGetCurveConfig(AEeHandle_t handle, AEeCurveEnConfig_t *pConfig);
RESULT AEeGetCurveStatus(AEeHandle_t handle, uint32_t *pCurveState);

/* The chroma table. */
RESULT AEeCaEnable(AEeHandle_t handle);
RESULT AEeCaDisable(AEeHandle_t handle);
RESULT AEeCaSetConfigure(AEeHandle_t handle, const AEeCaConfig_t *pConfig);
RESULT AEeCaGetConfigure(AEeHandle_t handle, AEeCaConfig_t *pConfig);
RESULT AEeCaSetCurrentConfigure(AEeHandle_t handle, const AEeCaConfig_t *pConfig);
RESULT AEeCaGetCurrentConfigure(AEeHandle_t handle, AEeCaConfig_t *pConfig);
RESULT AEeCaGetStatus(AEeHandle_t handle, AEeCaConfig_t *pConfig, bool_t *pRunning);

/* The luma contrast table. */
RESULT AEeDciEnable(AEeHandle_t handle);
RESULT AEeDciDisable(AEeHandle_t handle);
RESULT AEeDciSetConfigure(AEeHandle_t handle, const uint16_t *pCurve);
RESULT AEeDciGetConfigure(AEeHandle_t handle, uint16_t *pCurve);
RESULT AEeDciSetDciCurveConfigure(AEeHandle_t handle, const AEeDciCurveConfig_t *pConfig);
RESULT AEeDciGetDciCurveConfigure(AEeHandle_t handle, AEeDciCurveConfig_t *pConfig);
RESULT AEeDciSetCurrentConfigure(AEeHandle_t handle, const uint16_t *pCurve);
RESULT AEeDciGetCurrentConfigure(AEeHandle_t handle, AEeDciStatus_t *pStatus);
RESULT AEeDciGetStatus(AEeHandle_t handle, AEeDciStatus_t *pStatus, bool_t *pRunning);

/* The manual curve resampled through a power law (in and out may be one buffer). */
void calcDciCurve(const uint16_t *pIn, uint16_t *pOut, float degamma);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* The records the engine copies from the camera-device layer keep its layout. */
static_assert(sizeof(AEeConfig_t) == 16 && sizeof(AEeCaConfig_t) == 136 && sizeof(AEeDciCurveConfig_t) == 32 &&
                  sizeof(AEeCurveEnConfig_t) == 12 && sizeof(AEeAutoParamTable_t) == 5764,
              "edge enhancement records shared with the camera-device layer");
#endif

#endif
