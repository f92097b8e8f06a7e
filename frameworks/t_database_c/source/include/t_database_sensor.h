/* The sensor record "SS": the sensor driver in use, up to 20 sensor modes, the test pattern, a
 * list of up to 30 drivers with up to 20 modes each, and up to 2 connected ports.
 *
 * Operations as for the setting records (t_database_setting.h). Parse reads "driverName" and
 * then "name" into driverName (the latter wins), the test pattern from "testPattern" or, when that
 * member is absent, from "pattern", and the first items of each array up to its capacity; the
 * stored counts come from their own members as they stand. Serialize writes driverName (as
 * "driverName"), all 20 modes, and as many drivers, driver modes and ports as their counts say,
 * each count limited to its capacity. */
#ifndef T_DATABASE_SENSOR_H
#define T_DATABASE_SENSOR_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_database_common.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef enum {
  TDatabaseSensor_Type_Linear = 0,
  TDatabaseSensor_Type_StitchingHdr = 1,
  TDatabaseSensor_Type_NativeHdr = 2
} TDatabaseSensor_Type_t;

typedef struct {
  bool enable;
  uint32_t xBit;
  uint32_t yBit;
} TDatabaseSensor_Compress_t;

typedef struct {
  uint16_t autoFocusMode;
  uint16_t bayerPattern;
  uint32_t bitWidth;
  TDatabaseSensor_Compress_t compress;
  uint16_t fpsMax;
  uint16_t nativeMode;
  TDatabaseRectangle_t rectangle;
  uint16_t stitchingMode;
  TDatabaseSensor_Type_t type;
} TDatabaseSensor_Mode_t;

typedef struct {
  bool enable;
  uint16_t type;
} TDatabaseSensor_TestPattern_t;

/* Written as {"min", "max", "step"}; never read. */
typedef struct {
  float max;
  float min;
  float step;
} TDatabaseSensorRange_t;

typedef struct {
  TDatabaseSensorRange_t aGainRange[4];
  TDatabaseSensorRange_t dGainRange[4];
  TDatabaseSensorRange_t intTimeRange[4];
} TDatabaseSensorAeInfo_t;

typedef struct {
  uint32_t index;
  uint32_t width;
  uint32_t height;
  int32_t sensorType;
  int32_t stitchingMode;
  int32_t nativeMode;
  uint32_t bitWidth;
  int32_t bayerPattern;
  uint32_t maxFps;
  int32_t afMode;
  uint32_t dataType;
  uint32_t itfType;
  TDatabaseSensorAeInfo_t aeInfo; /* written, not read */
} TDatabaseSensor_DrvModeInfo_t;

typedef struct {
  uint32_t number; /* valid entries of drvModeInfos */
  char name[20];
  TDatabaseSensor_DrvModeInfo_t drvModeInfos[20];
} TDatabaseSensor_ListInfo_t;

typedef struct {
  uint32_t chipId;
  char name[20];
} TDatabaseSensor_ConnectPortInfo_t;

/* Default: all zero but driverName "ov2775". */
typedef struct {
  uint16_t modeIdx;
  size_t modeNumber;
  TDatabaseSensor_Mode_t modes[20];
  char driverName[20];
  TDatabaseSensor_TestPattern_t testPattern;
  int32_t listInfoNumber;
  TDatabaseSensor_ListInfo_t listInfos[30];
  uint16_t connectPortInfoNumber;
  TDatabaseSensor_ConnectPortInfo_t connectPortInfos[2];
  /* no member in the "tuning" object */
  char class_[20];
  bool enable;
  char driverNameCurrent[20];
} TDatabaseSensor_t;

TDATABASE_API int TDatabaseSensor_reset(TDatabaseSensor_t* pConfig);
TDATABASE_API int TDatabaseSensor_parse(TJsonValue_t* pValue, TDatabaseSensor_t* pConfig);
TDATABASE_API int TDatabaseSensor_serialize(TDatabaseSensor_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
