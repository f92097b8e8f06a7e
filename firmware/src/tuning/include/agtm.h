/* Global tone mapping module: colour weights, black/white correction and a 129-point tone
 * curve over the 24-bit input. MANUAL_MODE writes the stored records (curve by its select
 * word: linear shift, piecewise linear, logarithmic compression, user curve); AUTO_MODE
 * recalculates every frame from the gain and, with EDR points in the table, measures the
 * scene's dynamic range from the block's histogram and hands it out.
 * Results as the pattern's (tuning_module.h); 6 a value out of range, 15 a read-back that
 * differs from what was written. The per-frame step reports the EDR as valid only when it was
 * measured from a non-empty histogram and is finite. */
#ifndef AGTM_H
#define AGTM_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AGtmContext_s *AGtmHandle_t;

#define AGTM_CURVE_POINTS 129u
#define AGTM_HIST_BINS 128u

typedef struct AGtmPwlConfig_s {
  double pwlMinLog;
  double pwlMaxLog;
  double pwlKneeXLog;
  double pwlKneeYLog;
} AGtmPwlConfig_t;

typedef struct AGtmLogCmpressConfig_s {
  double logKneeSlope; /* 0..256 */
  double logKneeXLog;  /* 0..24 */
} AGtmLogCmpressConfig_t;

typedef struct AGtmStatus_s {
  uint32_t bwCorEnabled;
  CamDeviceGtmColorWeightConfig_t colorWeight;
  CamDeviceGtmBlackWhiteCorrectionConfig_t bwCor;
} AGtmStatus_t;

RESULT AGtmInit(AModuleInstConfig_t *pInstConfig);
RESULT AGtmDeinit(AGtmHandle_t handle);
RESULT AGtmEnable(AGtmHandle_t handle);
RESULT AGtmDisable(AGtmHandle_t handle);
RESULT AGtmBwCorEnable(AGtmHandle_t handle);
RESULT AGtmBwCorDisable(AGtmHandle_t handle);
RESULT AGtmBwCorEnGetConfig(AGtmHandle_t handle, uint32_t *pEnable);
RESULT AGtmSetConfigure(AGtmHandle_t handle, const CamDeviceGtmColorWeightConfig_t *pConfig);
RESULT AGtmGetConfigure(AGtmHandle_t handle, CamDeviceGtmColorWeightConfig_t *pConfig);
RESULT AGtmSetBwCorConfig(AGtmHandle_t handle, const CamDeviceGtmBlackWhiteCorrectionConfig_t *pConfig);
RESULT AGtmGetBwCorConfig(AGtmHandle_t handle, CamDeviceGtmBlackWhiteCorrectionConfig_t *pConfig);
RESULT AGtmSetCurveSelect(AGtmHandle_t handle, const uint32_t *pSelect);
RESULT AGtmGetCurveSelect(AGtmHandle_t handle, uint32_t *pSelect);
/* Shift value 1..5: the curve is the input shifted right by value - 1 bits. */
RESULT AGtmCurveSetConfig(AGtmHandle_t handle, const uint32_t *pShift, const AGtmPwlConfig_t *pPwl,
                          const AGtmLogCmpressConfig_t *pLog, const uint32_t *pUserCurve);
RESULT AGtmCurveGetConfig(AGtmHandle_t handle, uint32_t *pShift, AGtmPwlConfig_t *pPwl, AGtmLogCmpressConfig_t *pLog,
                          uint32_t *pUserCurve);
RESULT AGtmGetLinearShiftBit(AGtmHandle_t handle, uint32_t *pShift);
RESULT AGtmGetPiceWiseLinear(AGtmHandle_t handle, AGtmPwlConfig_t *pPwl);
RESULT AGtmGetLogCmpressConfig(AGtmHandle_t handle, AGtmLogCmpressConfig_t *pLog);
RESULT AGtmGetUserCurve(AGtmHandle_t handle, uint32_t *pCurve);
RESULT AGtmSetMode(AGtmHandle_t handle, uint32_t mode);
RESULT AGtmGetMode(AGtmHandle_t handle, uint32_t *pMode);
RESULT AGtmSetAutoParamTable(AGtmHandle_t handle, const CamDeviceGtmAutoConfig_t *pTable);
RESULT AGtmGetAutoParamTable(AGtmHandle_t handle, CamDeviceGtmAutoConfig_t *pTable);
RESULT AGtmGetStatus(AGtmHandle_t handle, uint32_t *pRunning, uint32_t *pMode, AGtmStatus_t *pStatus);
/* 0 every auto frame (no skip); *pEdrValid 1 with *pEdr when the EDR was measured, 0 when the
 * table has no EDR points or the histogram was empty (then *pEdr is not written); 13 a null
 * output. */
RESULT AGtmProcessFrame(AGtmHandle_t handle, float *pEdr, uint32_t *pEdrValid, float totalGain);

#ifdef __cplusplus
}
#endif

#endif
