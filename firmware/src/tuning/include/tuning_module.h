/* What every tuning module shares with the camera engine: the instance record handed to a
 * module's Init, its states and modes. A module recomputes its block's settings per frame from
 * the total gain in AUTO_MODE and writes a stored configuration in MANUAL_MODE; its per-frame
 * step answers RET_CANCELED (4) when it had nothing to do. */
#ifndef TUNING_MODULE_H
#define TUNING_MODULE_H

#include <stdint.h>

#include "cam_device_types.h"
#include "lumic_drv_api.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Filled by the engine (zeroed first) and passed to Init: three words on the core. */
typedef struct AModuleInstConfig_s {
  LumicDrvHandle_t hLumic; /* in: the ISP driver; must not be null */
  void *hModule;           /* out: the handle of most modules */
  /* in: CCM's instance index (low byte); out: the handle of GE, EE and gamma */
  uintptr_t instanceIndex;
} AModuleInstConfig_t;

typedef enum CAMDEV_ENUM32 AModuleState_e {
  AMODULE_STATE_INIT = 1,
  AMODULE_STATE_STOPPED = 2,
  AMODULE_STATE_RUNNING = 3,
} AModuleState_t;

typedef enum CAMDEV_ENUM32 AModuleMode_e {
  MANUAL_MODE = 1,
  AUTO_MODE = 2,
} AModuleMode_t;

/* Gain points an auto table holds. */
#define AMODULE_AUTO_POINTS 20u

#ifdef __cplusplus
}
#endif

#if UINTPTR_MAX == 0xffffffffu
#ifdef __cplusplus
static_assert(sizeof(AModuleInstConfig_t) == 12 && sizeof(AModuleState_t) == 4 && sizeof(AModuleMode_t) == 4,
              "module instance record");
#else
_Static_assert(sizeof(AModuleInstConfig_t) == 12 && sizeof(AModuleState_t) == 4 && sizeof(AModuleMode_t) == 4,
               "module instance record");
#endif
#endif

#endif
