/* 2D noise reduction module: sigma and strength become the block's 60-entry weight table and
 * multiplier, the luma curve its power-of-two segments; AUTO_MODE interpolates sigma, strength
 * and the curve over the total gain. Results: 0; 4 frame skipped; 5 no memory; 1 OS failure;
 * 6 out of range; 8 null handle; 13 null record or bad argument; 15 read-back mismatch or
 * gains not increasing; driver results pass through. */
#ifndef A2DNR_H
#define A2DNR_H

#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct A2DnrContext_s *A2DnrHandle_t;

typedef struct {
  uint32_t pregammaStrength; /* passed through */
  float sigma;               /* 0..100 */
  uint8_t strength;          /* 0..127 */
  uint8_t sigmaRange;        /* 0 or 1: how sigma shapes the weight table */
  uint16_t sigmaOffset;      /* 0..4095 */
} A2DnrConfig_t;

typedef struct {
  uint16_t lumaCurveX[12]; /* each below 4096 */
  uint16_t lumaCurveY[12]; /* the block takes at most 0x3fff */
} A2DnrLumaCurve_t;

typedef struct {
  uint8_t autoLevel;
  float gain[20];
  float sigma[20];
  uint8_t strength[20];
  uint16_t lumaCurveX[20][12];
  uint16_t lumaCurveY[20][12];
} A2DnrAutoParamTable_t;

typedef struct {
  A2DnrConfig_t config;
  uint32_t lumaEnable;
  A2DnrLumaCurve_t curve;
} A2DnrStatus_t;

RESULT A2DnrInit(AModuleInstConfig_t *pInstConfig);
RESULT A2DnrDeinit(A2DnrHandle_t handle);
RESULT A2DnrEnable(A2DnrHandle_t handle);
RESULT A2DnrDisable(A2DnrHandle_t handle);
RESULT A2DnrLumaEnable(A2DnrHandle_t handle);
RESULT A2DnrLumaDisable(A2DnrHandle_t handle);
RESULT A2DnrSetConfigure(A2DnrHandle_t handle, const A2DnrConfig_t *pConfig);
RESULT A2DnrGetConfigure(A2DnrHandle_t handle, A2DnrConfig_t *pConfig);
RESULT A2DnrLumaSetCurve(A2DnrHandle_t handle, const A2DnrLumaCurve_t *pCurve);
RESULT A2DnrLumaGetCurve(A2DnrHandle_t handle, A2DnrLumaCurve_t *pCurve);
RESULT A2DnrSetMode(A2DnrHandle_t handle, uint32_t mode);
RESULT A2DnrGetMode(A2DnrHandle_t handle, uint32_t *pMode);
RESULT A2DnrSetAutoParamTable(A2DnrHandle_t handle, const A2DnrAutoParamTable_t *pTable);
RESULT A2DnrGetAutoParamTable(A2DnrHandle_t handle, A2DnrAutoParamTable_t *pTable);
RESULT A2DnrGetStatus(A2DnrHandle_t handle, uint32_t *pRunning, uint32_t *pMode, A2DnrStatus_t *pStatus);
RESULT A2DnrProcessFrame(A2DnrHandle_t handle, float gain);
/* The set-current steps and their read-backs. */
RESULT A2DnrSetCurrentConfigure(A2DnrHandle_t handle, const A2DnrConfig_t *pConfig);
RESULT A2DnrLumaSetCurrentCurve(A2DnrHandle_t handle, const A2DnrLumaCurve_t *pCurve);
RESULT A2DnrGetCurrentConfigure(A2DnrHandle_t handle, A2DnrConfig_t *pConfig);
RESULT A2DnrLumaGetCurrentCurve(A2DnrHandle_t handle, A2DnrLumaCurve_t *pCurve);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(A2DnrConfig_t) == 12 && sizeof(A2DnrLumaCurve_t) == 48 && sizeof(A2DnrAutoParamTable_t) == 1144 &&
                  sizeof(A2DnrStatus_t) == 64,
              "2DNR records, alike on host and target");
#endif

#endif
