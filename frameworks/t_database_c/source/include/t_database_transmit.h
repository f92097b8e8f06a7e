/* The transmit record "TM": the client's transport settings (file system, HTTP, RTMP, TCP and
 * serial). The database stores them and opens no connection.
 *
 * Operations as for the setting records (t_database_setting.h): the parts "fs", "http", "rtmp",
 * "tcp" and "uart" are member objects of their own, with "isStreamable" between "rtmp" and
 * "tcp". Fields marked run time have no JSON member. */
#ifndef T_DATABASE_TRANSMIT_H
#define T_DATABASE_TRANSMIT_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  bool isBmp;
  size_t frameCount;
  bool isInputBlock;
  char inputFolder[256];
  size_t inputFrameBegin;
  size_t inputFrameEnd;
  char inputStream[256];
  size_t jobsCount; /* default 2 */
  char metaFolder[256];
  char outputFolder[256];
  char outputFilePrefix[256];
  char outputStream[256];
} TDatabaseTransmitFs_t;

typedef struct {
  uint16_t portControl; /* default 8080 */
} TDatabaseTransmitHttp_t;

typedef struct {
  char nginxIp[16];    /* default "127.0.0.1" */
  uint16_t portStream; /* default 1935 */
} TDatabaseTransmitRtmp_t;

/* Ports default to 2000 control, 2001 inject, 2005 meta, 2002 raw, 2003 statistics, 45679 stream. */
typedef struct {
  bool isDump; /* run time */
  uint16_t portControl;
  uint16_t portInject;
  uint16_t portMeta;
  uint16_t portRaw;
  uint16_t portStatistics;
  uint16_t portStream;
  bool isBmp;
  size_t jobsCount;      /* run time */
  char inputFolder[256]; /* run time */
  char inputStream[256]; /* run time */
  char outputFolder[256];
  char outputFilePrefix[256];
} TDatabaseTransmitTcp_t;

typedef struct {
  char portControl[40]; /* default "/dev/ttyS0" */
} TDatabaseTransmitUart_t;

typedef struct {
  TDatabaseTransmitFs_t fs;
  TDatabaseTransmitHttp_t http;
  TDatabaseTransmitRtmp_t rtmp;
  bool isStreamable; /* default true */
  TDatabaseTransmitTcp_t tcp;
  TDatabaseTransmitUart_t uart;
  bool isExit; /* run time */
} TDatabaseTransmit_t;

TDATABASE_API int TDatabaseTransmit_reset(TDatabaseTransmit_t* pConfig);
TDATABASE_API int TDatabaseTransmit_parse(TJsonValue_t* pValue, TDatabaseTransmit_t* pConfig);
TDATABASE_API int TDatabaseTransmit_serialize(TDatabaseTransmit_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
