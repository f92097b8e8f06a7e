/* Defect pixel cluster correction module: a static configuration of three method sets and a
 * bad-pixel table of up to 2047 positions; AUTO_MODE loads one of six built-in presets once
 * after each SetMode(AUTO_MODE) and does not follow the gain. Results as the pattern's
 * (tuning_module.h); 6 a configuration out of range; 1 a preset select above 5 at SetMode, or
 * a read-back whose packed words differ from the written ones; 8 null outputs of
 * ADpccGetConfig and ADpccGetStatus. */
#ifndef ADPCC_H
#define ADPCC_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ADpccContext_s *ADpccHandle_t;

typedef CamDeviceDpccManualConfig_t ADpccConfig_t;

RESULT ADpccInit(AModuleInstConfig_t *pInstConfig);
RESULT ADpccRelease(ADpccHandle_t handle);
RESULT ADpccEnable(ADpccHandle_t handle);
RESULT ADpccDisable(ADpccHandle_t handle);
RESULT ADpccSetConfig(ADpccHandle_t handle, const ADpccConfig_t *pConfig);
RESULT ADpccGetConfig(ADpccHandle_t handle, ADpccConfig_t *pConfig);
RESULT ADpccSetMode(ADpccHandle_t handle, uint32_t mode);
RESULT ADpccGetMode(ADpccHandle_t handle, uint32_t *pMode);
RESULT ADpccSetAutoParamTable(ADpccHandle_t handle, const uint8_t *pAutoModeSelect);
RESULT ADpccGetAutoParamTable(ADpccHandle_t handle, uint8_t *pAutoModeSelect);
RESULT ADpccGetStatus(ADpccHandle_t handle, uint32_t *pRunning, uint32_t *pMode, ADpccConfig_t *pConfig);
RESULT ADpccProcessFrame(ADpccHandle_t handle);

#ifdef __cplusplus
}
#endif

#endif
