/* The receiver HAL under the MIPI and DVP receiver drivers: a small context per receiver
 * whose state it checks. It makes no hardware access in this system; a replaceable port may
 * take its calls to a receiver (none by default). */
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

/* The receiver behind the HAL, by receiver id. Any entry may be null; a failure is passed
 * up, and a failed open leaves no context. */
typedef struct {
  RESULT (*open)(uint8_t id);
  RESULT (*close)(uint8_t id);
  RESULT (*mipiConfig)(uint8_t id, const VinMipiConfig_t *pConfig);
  RESULT (*dvpConfig)(uint8_t id, const HalDvpConfig_t *pConfig);
  RESULT (*stream)(uint8_t id, uint32_t on);
} HalMipiPort_t;

/* Null: no port. Set before receivers are opened; the port must outlive them. */
void HalMipiSetPort(const HalMipiPort_t *pPort);

/* A context in the open state, or null. */
HalMipiCtx_t *HalMipiDrvOpen(uint8_t id);
/* 0; 8 null; 12 not open; the mutex's failure. */
RESULT HalMipiDrvClose(HalMipiCtx_t *pMipiHalCtx);
RESULT HalMipiDrvSystemInit(void);
/* 0; 8 null; 12 not open. */
RESULT HalMipiSetConfig(HalMipiCtx_t *pMipiHalCtx, const VinMipiConfig_t *pConfig);
RESULT HalMipiDrvStreamOn(HalMipiCtx_t *pMipiHalCtx);
RESULT HalMipiDrvStreamOff(HalMipiCtx_t *pMipiHalCtx);
/* 0, or the port's failure for an open context. */
RESULT HalDvpSetConfig(HalMipiCtx_t *pMipiHalCtx, const HalDvpConfig_t *pConfig);

#ifdef __cplusplus
}
#endif

#endif
