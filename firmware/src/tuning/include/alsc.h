/* Lens shading module: four 33 x 33 gain tables and the sector sizes. MANUAL_MODE writes a
 * stored configuration; AUTO_MODE blends the calibration store's profiles of the two
 * illuminations with the largest AWB weights, by gain, colour-temperature weight or both.
 * Results as the pattern's (tuning_module.h); 13 also for all-zero weights or a calculation
 * that needs a profile slot the store did not fill; 15 auto gains not increasing. */
#ifndef ALSC_H
#define ALSC_H

#include "cam_calibdb_api.h"
#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ALscContext_s *ALscHandle_t;

/* AWB illuminant weights the per-frame step takes; profile slots the module keeps. */
#define ALSC_AWB_WEIGHTS 10u
#define ALSC_PROFILE_SLOTS 32u

RESULT ALscInit(AModuleInstConfig_t *pInstConfig);
RESULT ALscDeinit(ALscHandle_t handle);
RESULT ALscEnable(ALscHandle_t handle, CamCalibDbHandle_t hCalibDb);
RESULT ALscDisable(ALscHandle_t handle);
RESULT ALscSetConfigure(ALscHandle_t handle, const CamDeviceLscManualConfig_t *pConfig);
RESULT ALscGetConfigure(ALscHandle_t handle, CamDeviceLscManualConfig_t *pConfig);
RESULT ALscSetAutoConfigure(ALscHandle_t handle, const CamDeviceLscAutoConfig_t *pConfig);
RESULT ALscGetAutoConfigure(ALscHandle_t handle, CamDeviceLscAutoConfig_t *pConfig);
RESULT ALscSetMode(ALscHandle_t handle, uint32_t mode);
RESULT ALscGetMode(ALscHandle_t handle, uint32_t *pMode);
RESULT ALscGetStatus(ALscHandle_t handle, uint32_t *pRunning, uint32_t *pMode, CamDeviceLscManualConfig_t *pConfig);
RESULT ALscProcessFrame(ALscHandle_t handle, const float *temperatureWeight, uint32_t awbValid, float totalGain);

#ifdef __cplusplus
}
#endif

#endif
