/* Receiver drivers: open the physical receiver a sensor is wired to, hand it its
 * configuration and switch its stream on and off with the sensor's. MIPI CSI-2 (type 1) and
 * the parallel DVP interface (type 3) are served, both through the receiver HAL. */
#ifndef VIN_DRV_H
#define VIN_DRV_H

#include <stdint.h>

#include "hal_mipi.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  VIN_DRV_TYPE_MIPI = 1,
  VIN_DRV_TYPE_LVDS = 2,
  VIN_DRV_TYPE_DVP = 3,
  VIN_DRV_TYPE_BT601 = 4,
  VIN_DRV_TYPE_BT656 = 5,
  VIN_DRV_TYPE_BT1120 = 6,
} VinDrvType_t;

/* Driver context states. */
#define VIN_DRV_STATE_INIT 1u
#define VIN_DRV_STATE_CONFIGURED 2u
#define VIN_DRV_STATE_STOPPED 3u
#define VIN_DRV_STATE_STREAMING 4u

#define VIN_MIPI_VC_COUNT 4u

typedef struct {
  uint8_t enable;
  uint8_t embedded; /* embedded-data channel */
  uint8_t channel;  /* virtual channel 0..3 */
  uint32_t reserved;
} VinMipiVcEntry_t;

struct VinMipiConfig_s {
  uint32_t left, top, width, height; /* from the sensor's mode */
  uint32_t dataType;                  /* 40 + (bits - 8) / 2 */
  uint32_t laneCount;                 /* 1, 2 or 4 */
  VinMipiVcEntry_t vc[VIN_MIPI_VC_COUNT];
};

/* DVP: only the bus setting is read, in the position of the MIPI lane count. */
typedef struct {
  uint32_t reserved[5];
  uint32_t busSetting;
} VinDvpConfig_t;

typedef struct {
  uint32_t vinType;
  union {
    VinMipiConfig_t mipi;
    VinDvpConfig_t dvp;
  };
} VinDrvConfig_t;

typedef struct {
  uint32_t vinType;
  uint8_t receiverId;
} VinDrvInitConfig_t;

/* One layout for MIPI and DVP. */
typedef struct {
  uint8_t receiverId;
  uint32_t state;
  HalMipiCtx_t *halDrv;
} VinDrvCtx_t;

typedef struct {
  uint32_t vinType; /* 1 or 3 */
  VinDrvCtx_t *drvCtx;
} VinDrvHandle_t;

/* 0 and the handle; 9 null argument; 5 no memory; 0xffff another type; the driver's failure. */
RESULT VinDrvInit(const VinDrvInitConfig_t *pInit, VinDrvHandle_t **ppHandle);
/* 0; 8 null; 12 still streaming; the driver's failure (the handle stays). */
RESULT VinDrvRelease(VinDrvHandle_t *pHandle);
/* 0; 8 null handle; 9 null configuration; 13 a configuration of another type; 2 a type
 * outside 1..6; 1 a failing step. */
RESULT VinDrvSetConfig(VinDrvHandle_t *pHandle, const VinDrvConfig_t *pConfig);
/* 0; 8 null; 12 a state that cannot start or stop; the HAL's failure. */
RESULT VinDrvStart(VinDrvHandle_t *pHandle);
RESULT VinDrvStop(VinDrvHandle_t *pHandle);

#ifdef __cplusplus
}
#endif

#endif
