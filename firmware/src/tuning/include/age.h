/* Green equilibration module: the one threshold of the block (0..511.992, written with 7
 * fraction bits), manual or interpolated over the total gain. The handle comes back in the
 * instance record's third word. Results as the pattern's (tuning_module.h); 3 for Deinit
 * while running. */
#ifndef AGE_H
#define AGE_H

#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AGeContext_s *AGeHandle_t;

typedef struct {
  uint8_t autoLevel;
  float gain[20];
  float threshold[20];
} AGeAutoParamTable_t;

RESULT AGeInit(AModuleInstConfig_t *pInstConfig);
RESULT AGeDeinit(AGeHandle_t handle);
RESULT AGeEnable(AGeHandle_t handle);
RESULT AGeDisable(AGeHandle_t handle);
RESULT AGeSetConfigure(AGeHandle_t handle, const float *pThreshold);
RESULT AGeGetConfigure(AGeHandle_t handle, float *pThreshold);
RESULT AGeSetMode(AGeHandle_t handle, uint32_t mode);
RESULT AGeGetMode(AGeHandle_t handle, uint32_t *pMode);
RESULT AGeSetAutoParamTable(AGeHandle_t handle, const AGeAutoParamTable_t *pTable);
RESULT AGeGetAutoParamTable(AGeHandle_t handle, AGeAutoParamTable_t *pTable);
RESULT AGeGetStatus(AGeHandle_t handle, uint32_t *pRunning, uint32_t *pMode, float *pThreshold);
RESULT AGeProcessFrame(AGeHandle_t handle, float gain);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(AGeAutoParamTable_t) == 164, "GE auto table, alike on host and target");
#endif

#endif
