/* The driver catalogue: one row per sensor driver of the firmware, read by the registration
 * (which calls only the get-sensor functions listed here), the sensor mapping and the sensor
 * list. The program links one definition of it: the drivers' rows, or a test's. */
#ifndef SENSOR_DRV_CATALOGUE_H
#define SENSOR_DRV_CATALOGUE_H

#include <stdint.h>

#include "isi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SENSOR_DRV_NOT_LISTED (-1)

typedef struct SensorDrvEntry_s {
  const char *mapName;          /* name the mapping matches; NULL for the virtual record */
  const char *listName;         /* name in the sensor list */
  IsiCamDrvConfig_t *config;    /* the driver's single record */
  IsiGetSensorIss_t getSensor;
  const IsiSensorMode_t *modes; /* the driver's mode table */
  uint32_t modeCount;
  int32_t listPosition;         /* position in the sensor list, or SENSOR_DRV_NOT_LISTED */
} SensorDrvEntry_t;

extern const SensorDrvEntry_t *const SensorDrvCatalogue;
extern const uint32_t SensorDrvCatalogueSize;

/* The row whose get-sensor function has this firmware address, or NULL. */
const SensorDrvEntry_t *SensorDrvFindByGetSensor(uint32_t fwAddr);

#ifdef __cplusplus
}
#endif

#endif
