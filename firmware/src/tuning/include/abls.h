/* Black level module: four 24-bit levels, manual or interpolated over the total gain, put
 * where the pipe takes them: into a native-HDR sensor that corrects black level itself, into
 * the RGB-IR unit, or into the compander scaled from the sensor's bit width to 24 bits. The
 * module runs from Init on and has no Enable or Disable. Results as the pattern's
 * (tuning_module.h); 6 a level above 0xffffff (or one that does not fit 24 bits once scaled);
 * 13 a bit width above 24 or an unknown sensor mode; 9 ABlsGetConfigure with a null output. */
#ifndef ABLS_H
#define ABLS_H

#include "cam_device_api.h"
#include "isi.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ABlsContext_s *ABlsHandle_t;

typedef struct {
  uint32_t bls[4];            /* R, Gr, Gb, B at the sensor's bit width */
  uint8_t inBit;              /* at most 24 */
  uint32_t sensorMode;        /* 0 linear, 1 stitched HDR, 2 native HDR */
  IsiSensorHandle_t hSensor;  /* for the sensor-side path */
} ABlsConfig_t;

typedef CamDeviceBlsAutoConfig_t ABlsAutoParamTable_t;

RESULT ABlsInit(AModuleInstConfig_t *pInstConfig);
RESULT ABlsRelease(ABlsHandle_t handle);
RESULT ABlsSetConfigure(ABlsHandle_t handle, const ABlsConfig_t *pConfig);
RESULT ABlsGetConfigure(ABlsHandle_t handle, ABlsConfig_t *pConfig);
RESULT ABlsSetMode(ABlsHandle_t handle, uint32_t mode);
RESULT ABlsGetMode(ABlsHandle_t handle, uint32_t *pMode);
RESULT ABlsSetAutoParamTable(ABlsHandle_t handle, const ABlsAutoParamTable_t *pTable);
RESULT ABlsGetAutoParamTable(ABlsHandle_t handle, ABlsAutoParamTable_t *pTable);
/* pConfig->hSensor names the sensor to ask on the sensor-side path. */
RESULT ABlsGetStatus(ABlsHandle_t handle, uint32_t *pRunning, uint32_t *pMode, ABlsConfig_t *pConfig);
RESULT ABlsProcessFrame(ABlsHandle_t handle, float gain);

#ifdef __cplusplus
}
#endif

#endif
