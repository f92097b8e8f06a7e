/* The input "IPT" and output "OPT" path records of the client configuration.
 *
 * Operations as for the setting records (t_database_setting.h). Fields marked run time have no
 * JSON member: the client keeps them through the query pointer; the database resets them and
 * carries them in the binary image. Parse answers 13 after a trace when "paths" is neither an
 * array nor null (the fields read before it keep their new values). */
#ifndef T_DATABASE_PATH_H
#define T_DATABASE_PATH_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_database_common.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef enum {
  TDatabaseInputType_Rdma = 0,
  TDatabaseInputType_ReTiming = 1,
  TDatabaseInputType_Sensor = 2,
  TDatabaseInputType_Sum = 3 /* number of kinds */
} TDatabaseInputType_t;

typedef struct {
  uint16_t bayerPattern;
  size_t bufferLength; /* run time */
  bool enable;
  uint16_t format;
  int16_t formatExt; /* written as the unsigned 16-bit value */
  TDatabaseRectangle_t rectangle;
  uint16_t stitchingMode;
  bool isInitialized; /* run time */
} TDatabaseInputPath_t;

/* Defaults: framerate 10, isInjectLive true, type Sensor, paths 0 and 1 enabled, every path
 * 1920 x 1080 at (0, 0) with formatExt -1. */
typedef struct {
  float framerate;
  bool isInjectLive;
  TDatabaseInputPath_t paths[3];
  TDatabaseInputType_t type;
  /* run time from here on; paraReady is set by every successful JSON load */
  bool isInject;
  bool isInjectMeta;
  size_t pathIndex;
  bool isRaw;
  bool isRawHdr;
  bool isStream;
  bool isDumpYUVArray;
  bool isDumpRawArray;
  size_t rawArrayNum;
  bool flagIsStreamBuffer2;
  bool streamOnFlag;
  bool paraReady;
} TDatabaseInput_t;

typedef enum {
  TDatabaseOutputType_Main = 0,
  TDatabaseOutputType_MetaData = 1,
  TDatabaseOutputType_Raw = 2,
  TDatabaseOutputType_RawHdr = 3,
  TDatabaseOutputType_Self = 4,
  TDatabaseOutputType_Self2 = 5,
  TDatabaseOutputType_Sum = 6 /* number of paths */
} TDatabaseOutputType_t;

typedef struct {
  uint16_t bayerPattern;
  uint16_t bitsIndex;
  size_t bufferLength; /* run time */
  bool isCrop;
  TDatabaseRectangle_t cropRectangle;
  bool enable;
  uint16_t format;
  TDatabaseRectangle_t rectangle;
  uint32_t formatV4l2; /* run time */
  bool isInitialized;  /* run time */
} TDatabaseOutputPath_t;

/* Paths indexed by TDatabaseOutputType_t. Defaults: enable true, true, true, true, false, false;
 * format 3, 0, 17, 17, 5, 5; every window 1920 x 1080 but the metadata path's (zero). */
typedef struct {
  TDatabaseOutputPath_t paths[TDatabaseOutputType_Sum];
  size_t snapshotNumber;
  size_t pathIndex; /* run time */
} TDatabaseOutput_t;

TDATABASE_API int TDatabaseInput_reset(TDatabaseInput_t* pConfig);
TDATABASE_API int TDatabaseInput_parse(TJsonValue_t* pValue, TDatabaseInput_t* pConfig);
TDATABASE_API int TDatabaseInput_serialize(TDatabaseInput_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseOutput_reset(TDatabaseOutput_t* pConfig);
TDATABASE_API int TDatabaseOutput_parse(TJsonValue_t* pValue, TDatabaseOutput_t* pConfig);
TDATABASE_API int TDatabaseOutput_serialize(TDatabaseOutput_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
