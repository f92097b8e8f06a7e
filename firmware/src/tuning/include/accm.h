/* Colour correction module: the 3x3 cross-talk matrix and its offsets. AUTO_MODE blends the
 * calibrated matrices of the two illuminants the white balance weighs highest, scales the
 * blend towards identity by a strength over the total gain and damps it over frames. Results
 * as the pattern's (tuning_module.h), with these departures: the per-frame step answers 0 when
 * the module is not in auto mode or not running; 4 when nothing needs recalculating, when the
 * white balance gave no usable weights, or when the two highest weights sum to 0 or are not
 * finite (the damping state and the block are kept); 8 for a null auto record. */
#ifndef ACCM_H
#define ACCM_H

#include "cam_calibdb_api.h"
#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ACcmContext_s *ACcmHandle_t;

#define ACCM_ILLUMINANTS 10u

typedef CamDeviceCcmManualConfig_t ACcmConfig_t;
typedef CamDeviceCcmAutoConfig_t ACcmAutoConfig_t;

/* Built by the engine per frame. */
typedef struct {
  float temperatureWeight[ACCM_ILLUMINANTS]; /* AWB weight per calibrated illuminant, store order */
  float gain;                                /* total gain */
  uint32_t awbValid;                         /* 1 when the weights come from a usable AWB result */
} ACcmFrameInput_t;

RESULT ACcmInit(AModuleInstConfig_t *pInstConfig);
RESULT ACcmDeinit(ACcmHandle_t handle);
/* Switches the block on and, given a store, loads up to 10 calibrated illuminants from it. */
RESULT ACcmEnable(ACcmHandle_t handle, CamCalibDbHandle_t hCamCalibDb);
RESULT ACcmDisable(ACcmHandle_t handle);
RESULT ACcmSetConfigure(ACcmHandle_t handle, const ACcmConfig_t *pConfig);
RESULT ACcmGetConfigure(ACcmHandle_t handle, ACcmConfig_t *pConfig);
RESULT ACcmSetAutoConfigure(ACcmHandle_t handle, const ACcmAutoConfig_t *pConfig);
RESULT ACcmGetAutoConfigure(ACcmHandle_t handle, ACcmAutoConfig_t *pConfig);
RESULT ACcmSetMode(ACcmHandle_t handle, uint32_t mode);
RESULT ACcmGetMode(ACcmHandle_t handle, uint32_t *pMode);
RESULT ACcmGetStatus(ACcmHandle_t handle, uint32_t *pRunning, uint32_t *pMode, ACcmConfig_t *pConfig);
RESULT ACcmProcessFrame(ACcmHandle_t handle, const ACcmFrameInput_t *pInput);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(ACcmFrameInput_t) == 48, "CCM frame input, alike on host and target");
#endif

#endif
