/* Colour processing module: brightness (-128..127), contrast and saturation (0..1.9921875)
 * and hue (-90..87.188 degrees) of the YCbCr output, with a brightness correction that
 * follows the contrast. Results as the pattern's (tuning_module.h); 3 for Deinit while
 * running; Enable and Disable set the state whatever the driver answers. */
#ifndef ACPROC_H
#define ACPROC_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ACprocContext_s *ACprocHandle_t;

typedef struct {
  float bright;
  float contrast;
  float hue;
  float saturation;
} ACprocConfig_t;

/* The camera-device auto record as it stands. */
typedef CamDeviceCprocAutoConfig_t ACprocAutoParamTable_t;

RESULT ACprocInit(AModuleInstConfig_t *pInstConfig);
RESULT ACprocDeinit(ACprocHandle_t handle);
RESULT ACprocEnable(ACprocHandle_t handle);
RESULT ACprocDisable(ACprocHandle_t handle);
RESULT ACprocSetConfigure(ACprocHandle_t handle, const ACprocConfig_t *pConfig);
RESULT ACprocGetConfigure(ACprocHandle_t handle, ACprocConfig_t *pConfig);
RESULT ACprocSetMode(ACprocHandle_t handle, uint32_t mode);
RESULT ACprocGetMode(ACprocHandle_t handle, uint32_t *pMode);
RESULT ACprocSetAutoParamTable(ACprocHandle_t handle, const ACprocAutoParamTable_t *pTable);
RESULT ACprocGetAutoParamTable(ACprocHandle_t handle, ACprocAutoParamTable_t *pTable);
RESULT ACprocGetStatus(ACprocHandle_t handle, uint32_t *pRunning, uint32_t *pMode, ACprocConfig_t *pConfig);
RESULT ACprocProcessFrame(ACprocHandle_t handle, float gain);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(ACprocConfig_t) == sizeof(CamDeviceCprocManualConfig_t), "CPROC configuration, as the camera-device record");
#endif

#endif
