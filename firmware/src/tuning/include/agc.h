/* Gamma module: one 64-point curve for the three colour channels, user values or a standard
 * power curve from a gamma value, on the built-in x grid or one of the user's segment widths.
 * Disable writes a pass-through curve instead of switching the unit off; AUTO_MODE
 * interpolates the y values over the total gain and keeps the x grid of the last manual
 * configuration. The handle comes back in the instance record's third word. Results as the
 * pattern's (tuning_module.h); 3 for Deinit while running; 12 a corrupt mode at Enable; 13 a
 * user grid whose exponents are all zero. */
#ifndef AGC_H
#define AGC_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AGcContext_s *AGcHandle_t;

typedef struct {
  uint32_t curve[64];   /* user y values, each below 1024 */
  bool_t standard;      /* 1: the y values come from standardVal */
  float standardVal;    /* gamma of the standard curve, 1..4 (always checked) */
  bool_t userCurveX;    /* 1: the x grid comes from curvePx */
  uint32_t curvePx[64]; /* segment width exponents, each at most 12 */
} AGcConfig_t;

typedef CamDeviceGcAutoConfig_t AGcAutoParamTable_t;

RESULT AGcInit(AModuleInstConfig_t *pInstConfig);
RESULT AGcDeinit(AGcHandle_t handle);
RESULT AGcEnable(AGcHandle_t handle);
RESULT AGcDisable(AGcHandle_t handle);
RESULT AGcSetConfigure(AGcHandle_t handle, const AGcConfig_t *pConfig);
RESULT AGcGetConfigure(AGcHandle_t handle, AGcConfig_t *pConfig);
RESULT AGcSetMode(AGcHandle_t handle, uint32_t mode);
RESULT AGcGetMode(AGcHandle_t handle, uint32_t *pMode);
RESULT AGcSetAutoParamTable(AGcHandle_t handle, const AGcAutoParamTable_t *pTable);
RESULT AGcGetAutoParamTable(AGcHandle_t handle, AGcAutoParamTable_t *pTable);
RESULT AGcGetStatus(AGcHandle_t handle, uint32_t *pRunning, uint32_t *pMode, AGcConfig_t *pConfig);
RESULT AGcProcessFrame(AGcHandle_t handle, float gain);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(AGcConfig_t) == 524, "gamma configuration, alike on host and target");
#endif

#endif
