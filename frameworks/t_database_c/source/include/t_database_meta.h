/* Frame records: the metadata of one frame "MT" and the meta driver "IOControl".
 *
 * MT's JSON form is a whole document whose top-level members are the record's fields; the sensor
 * format fields (bitWidth, width, height, bayerPattern, sensorMode) are written and never read,
 * and the colour-temperature weights lie one object deeper: "cctConfig": {"cctConfig": [...]}.
 * IOControl is read from its "input" and "output" objects and never written (its serialize only
 * checks its arguments). Fields marked run time have no JSON member. Operations otherwise as for
 * the setting records (t_database_setting.h). */
#ifndef T_DATABASE_META_H
#define T_DATABASE_META_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_database_api.h"
#include "t_database_common.h"
#include "t_json_value.h"
#include "t_json_writer.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  uint32_t max;
  uint32_t min;
  uint32_t step;
} TDatabaseIntegerRange_t;

typedef struct {
  float max;
  float min;
  float step;
} TDatabaseFloatRange_t;

typedef struct {
  float redChannel;
  float grChannel;
  float gbChannel;
  float blueChannel;
} TDatabaseRawChannelFloat_t;

typedef struct {
  bool enable;
  float ccmMatrix[9];
  float ccmOffset[3];
} TDatabaseMetaCcmStatus_t;

typedef struct {
  char cctName[20];
  float cctWeight;
} TDatabaseMetaCctStatus_t;

typedef struct {
  uint8_t meanWinNum;
  TDatabaseRectangle_t meanRoiWin[25];
  uint32_t redChannelMean[25];
  uint32_t grChannelMean[25];
  uint32_t gbChannelMean[25];
  uint32_t blueChannelMean[25];
  uint32_t totalMean[25];
} TDatabaseMetaMeanLuma_t;

/* Default: all zero but tableNumber 1. */
typedef struct {
  int32_t bufChainId;
  uint8_t modeAwb;       /* run time */
  uint8_t modeAe;        /* run time */
  float maxExposureTime; /* run time */
  uint32_t chipId;
  uint64_t frameCount;
  uint32_t apertureSize;
  uint32_t isoStrength;
  float junctionTemperature;
  uint32_t blackLevelPedestal;
  uint8_t exposureNum;
  uint32_t integrationTime[4];
  TDatabaseIntegerRange_t integrationTimeRange[4];
  float sensorAnalogGain[4];
  TDatabaseFloatRange_t sensorAnalogGainRange[4];
  float sensorDigitalGain[4];
  TDatabaseFloatRange_t sensorDigitalGainRange[4];
  TDatabaseRawChannelFloat_t wbGain[4];
  float dualConvGain[4];
  TDatabaseRawChannelFloat_t ispDgain;
  TDatabaseRawChannelFloat_t ispWbGain;
  float luxIndex;
  float totalGain;
  float edrValue;
  TDatabaseMetaCcmStatus_t ccmConfig;
  TDatabaseMetaCctStatus_t cctConfig[10];
  TDatabaseMetaMeanLuma_t meanLuma[4];
  /* written, not read */
  uint8_t bitWidth;
  uint32_t width;
  uint32_t height;
  uint8_t bayerPattern;
  uint8_t sensorMode;
  /* run time */
  size_t tableIndex;
  size_t tableNumber;
} TDatabaseMeta_t;

typedef struct {
  char bayerPattern[10]; /* "bayer_pattern" */
  uint16_t bit;
  uint16_t crop[4];
  uint16_t frames;
  uint16_t height;
  char path[10][256];
  char metadataInfo[256]; /* "metadata_info" */
  uint16_t startFrame;    /* "start_frame" */
  uint16_t width;
} TDatabaseMetaDriverInput_t;

typedef struct {
  uint16_t dumpYuvVideo; /* "dump_yuv_video" */
  uint16_t height;
  char jpgFile[256];   /* "jpg_file" */
  char path[256];
  char videoFile[256]; /* "video_file" */
  uint16_t width;
  char yuvFile[256];   /* "yuv_file" */
  char format[256];
  uint16_t dataBits;
  uint16_t yuvOrder;
  uint16_t alpha;
  uint16_t dumpStatistic;
} TDatabaseMetaDriverOutput_t;

/* Default: all zero. enable, id and nrReloc belong to the simulator layout. */
typedef struct {
  bool enable;
  uint16_t id;
  TDatabaseMetaDriverInput_t input;
  bool nrReloc;
  TDatabaseMetaDriverOutput_t output;
} TDatabaseMetaDriver_t;

TDATABASE_API int TDatabaseMeta_reset(TDatabaseMeta_t* pConfig);
TDATABASE_API int TDatabaseMeta_parse(TJsonValue_t* pValue, TDatabaseMeta_t* pConfig);
TDATABASE_API int TDatabaseMeta_serialize(TDatabaseMeta_t* pConfig, TJsonValue_t* pValue);
/* Renders the record as JSON text into pBuffer (cleared first; the buffer owns the text, size its
 * length) with hJsonWriter, and leaves frameCount in pUserData. 13 for a missing argument; the
 * serialize's or the writer's code after a trace. */
TDATABASE_API int TDatabaseMeta_serialize2(TDatabaseMeta_t* pConfig, TJsonWriterHandle_t hJsonWriter, TCommonBuffer_t* pBuffer);
TDATABASE_API int TDatabaseMetaDriver_reset(TDatabaseMetaDriver_t* pConfig);
TDATABASE_API int TDatabaseMetaDriver_parse(TJsonValue_t* pValue, TDatabaseMetaDriver_t* pConfig);
TDATABASE_API int TDatabaseMetaDriver_serialize(TDatabaseMetaDriver_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
