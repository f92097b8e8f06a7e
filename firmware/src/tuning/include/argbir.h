/* RGB-IR separation module: colour matrix, IR and L thresholds with the infrared
 * de-saturation curves built from them, defect-pixel thresholds, patterns and the IR path.
 * No auto part: modes 0..2 are accepted and only MANUAL_MODE (1) writes the stored
 * configuration. Results as the pattern's (tuning_module.h); 3 Release while running,
 * 6 a value out of range, 9 a null de-saturation record. */
#ifndef ARGBIR_H
#define ARGBIR_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ARgbirContext_s *ARgbirHandle_t;

typedef struct ARgbirConfig_s {
  uint32_t irThreshold; /* below 2^24 */
  uint32_t lThreshold;  /* below 2^24 */
  float ccMatrix[12];   /* 3 x 4, each strictly within -4..4 */
  uint16_t dpccTh[4];
  uint16_t dpccMidTh[4];
  uint8_t bitWidth; /* of the input: 12, 24 or another width */
} ARgbirConfig_t;

typedef struct ARgbirInternalConfig_s {
  uint16_t width;
  uint16_t height;
  uint32_t inputPattern; /* CamDeviceRawPattern_t, 0..15 */
} ARgbirInternalConfig_t;

RESULT ARgbirInit(AModuleInstConfig_t *pInstConfig);
RESULT ARgbirRelease(ARgbirHandle_t handle);
RESULT ARgbirEnable(ARgbirHandle_t handle);
RESULT ARgbirDisable(ARgbirHandle_t handle);
RESULT ARgbirRcccEnable(ARgbirHandle_t handle);
RESULT ARgbirRcccDisable(ARgbirHandle_t handle);
RESULT ARgbirIrRawOutEnable(ARgbirHandle_t handle);
RESULT ARgbirIrRawOutDisable(ARgbirHandle_t handle);
RESULT ARgbirSetConfigure(ARgbirHandle_t handle, const ARgbirConfig_t *pConfig);
RESULT ARgbirGetConfigure(ARgbirHandle_t handle, ARgbirConfig_t *pConfig);
RESULT ARgbirSetMode(ARgbirHandle_t handle, uint32_t mode);
RESULT ARgbirGetMode(ARgbirHandle_t handle, uint32_t *pMode);
RESULT ARgbirSetInternalConfigure(ARgbirHandle_t handle, const ARgbirInternalConfig_t *pConfig);
RESULT ARgbirSetOutBpt(ARgbirHandle_t handle, uint32_t outPattern);
RESULT ARgbirGetOutBpt(ARgbirHandle_t handle, uint32_t *pOutPattern);
RESULT ARgbirSetIrSel(ARgbirHandle_t handle, uint32_t irSel);
RESULT ARgbirGetIrSel(ARgbirHandle_t handle, uint32_t *pIrSel);
RESULT ARgbirGetStatus(ARgbirHandle_t handle, uint32_t *pRunning, uint32_t *pRccc, uint32_t *pIrRawOut, uint32_t *pMode,
                       ARgbirConfig_t *pConfig);

#ifdef __cplusplus
}
#endif

#endif
