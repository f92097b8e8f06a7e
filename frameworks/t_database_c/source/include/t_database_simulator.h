/* The records that only the simulator layout fills: the ISP controller "ISP" and the 3A
 * interface "3AI_2". No other layout carries them; the database registers and resets them (all
 * zero) and hands them out by key. */
#ifndef T_DATABASE_SIMULATOR_H
#define T_DATABASE_SIMULATOR_H

#include <stdbool.h>
#include <stdint.h>

#include "t_database_api.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  char class_[20];
  bool enable;
  uint32_t hwId; /* kept at run time */
} TDatabaseIsp_t;

typedef struct {
  char autoTable[256];
  bool awbEnable;
  bool cacEnable;
  bool ccEnable;
  bool enable;
  float integrationTime;
  bool lscEnable;
  uint16_t lscVersion;
  float sensorGain;
  char xml[256];
  bool metadataEnable;
  float metadataExposureGain[6];
  float metadataExposureTime[6];
  float metadataCCT[6];
  float metadataAwbGains[6][4];
  float maxExposureTime;
  char class_[20];
} TDatabase3AInterface_2_t;

TDATABASE_API int TDatabaseIsp_reset(TDatabaseIsp_t* pConfig);
TDATABASE_API int TDatabase3AInterface_2_reset(TDatabase3AInterface_2_t* pConfig);

TCOMMON_END_DECLS

#endif
