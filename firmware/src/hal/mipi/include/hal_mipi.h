/* The receiver HAL under the MIPI and DVP receiver drivers: a small context per receiver
 * whose state it checks. It makes no hardware access in this system. */
#ifndef HAL_MIPI_H
#define HAL_MIPI_H

#include <stdint.h>

#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define HAL_MIPI_STATE_OPEN 1u

typedef struct {
  uint32_t state; /* HAL_MIPI_STATE_OPEN */
  uint8_t id;     /* receiver */
  osMutex mutex;  /* guards the state */
} HalMipiCtx_t;

/* The receiver driver's MIPI configuration (not read here). */
typedef struct VinMipiConfig_s VinMipiConfig_t;

/* What the DVP driver hands the HAL: three zero words and the bus setting. */
typedef struct {
  uint32_t reserved[3];
  uint32_t busSetting;
} HalDvpConfig_t;

/* A context in the open state, or null. */
HalMipiCtx_t *HalMipiDrvOpen(uint8_t id);
/* 0; 8 null; 12 not open; the mutex's failure. */
RESULT HalMipiDrvClose(HalMipiCtx_t *pMipiHalCtx);
RESULT HalMipiDrvSystemInit(void);
/* 0; 8 null; 12 not open. */
RESULT HalMipiSetConfig(HalMipiCtx_t *pMipiHalCtx, const VinMipiConfig_t *pConfig);
RESULT HalMipiDrvStreamOn(HalMipiCtx_t *pMipiHalCtx);
RESULT HalMipiDrvStreamOff(HalMipiCtx_t *pMipiHalCtx);
/* 0. */
RESULT HalDvpSetConfig(HalMipiCtx_t *pMipiHalCtx, const HalDvpConfig_t *pConfig);

#ifdef __cplusplus
}
#endif

#endif
