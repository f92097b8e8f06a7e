/* Sensor selection: a sensor name and pipe to the driver record that the register command
 * hands back, the sensor list offered to Linux, and the FMC board kind. The command server's
 * handlers call these; all results are RESULT codes. */
#ifndef SENSOR_DRV_H
#define SENSOR_DRV_H

#include <stdint.h>

#include "cam_device_api.h"
#include "isi.h"
#include "sensor_drv_catalogue.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SENSOR_DRV_NAME_SIZE 50u
#define SENSOR_DRV_LIST_SIZE 5u

/* Built by the command server from the sensor-mapping command. */
typedef struct SensorDrvMappingReq_s {
  char name[SENSOR_DRV_NAME_SIZE]; /* NUL-terminated within the field, or cut at 49 */
  uint32_t sensorDevId;            /* camera pipe 0..11 */
} SensorDrvMappingReq_t;

/* An entry of the offered list. */
typedef struct SensorDrvListEntry_s {
  char name[20];
  const IsiSensorMode_t *modes;
} SensorDrvListEntry_t;

/* The FMC camera board kind: 0 the MAX9296 board, 1 the MAX96716 board, -1 none. One per
 * core, 0 at start; only SelectFMCID writes it. */
typedef int32_t FmcBoardId;
#define FMC_BOARD_MAX9296 0
#define FMC_BOARD_MAX96716 1
#define FMC_BOARD_NONE (-1)
extern FmcBoardId current_active_fmc;

/* The selection itself: *out points to the chosen single record. 9, 2 for an unknown name. */
RESULT SensorDrvConfigMapping(const SensorDrvMappingReq_t *req, IsiCamDrvConfig_t **out);
/* The sensor-mapping entry: 9 for a null argument, else the selection's result. */
RESULT KvoCamDeviceSensorMapping(const SensorDrvMappingReq_t *req, IsiCamDrvConfig_t **out);
/* Creates the mutex that makes the mapping and the copy of the record one step; called once
 * at start-up. 0, or 1 when the kernel gives no mutex. */
RESULT SensorDrvSelectionInit(void);
/* The mapping and the copy of the chosen record into the answer, under that mutex, so two
 * instance threads each get their own sensorDevId. 12 before SelectionInit; else as the
 * mapping entry. */
RESULT SensorDrvMapAndCopy(const SensorDrvMappingReq_t *req, IsiCamDrvConfig_t *answer);

RESULT SensorDrvGetSensorNumber(uint16_t *number);
RESULT KvoCamDeviceSensorGetNumber(uint16_t *number);
RESULT SensorDrvGetConfigList(uint16_t count, SensorDrvListEntry_t *list);
RESULT CamDeviceSensorIsiGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t count);
RESULT KvoCamDeviceSensorGetListInfo(CamDeviceSensorListInfo_t *list, uint16_t count);

/* 1 for a value other than 0 and 1 (the board stays as it was). */
RESULT SelectFMCID(uint8_t id);

#ifdef __cplusplus
}
#endif

#endif
