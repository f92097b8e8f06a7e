/* Small structures that recur inside records, with JSON forms of their own: a point, a rectangle
 * (windows of the statistics, path and meta records), a gain quadruple and a value range (for
 * clients that build records of their own).
 *
 * Parse reads each member present in the sub-object's own object pValue and leaves the fields of
 * absent members as they were; serialize writes every member into pValue. Both answer 0, 13 for a
 * NULL record. Point coordinates are written sign-extended, so 40000 goes out as -25536 and reads
 * back as 40000. */
#ifndef T_DATABASE_COMMON_H
#define T_DATABASE_COMMON_H

#include <stdint.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  uint16_t x;
  uint16_t y;
} TDatabasePoint_t;

/* {"height", "offset": point, "width"} */
typedef struct {
  uint16_t height;
  TDatabasePoint_t offset;
  uint16_t width;
} TDatabaseRectangle_t;

typedef struct {
  float blue;
  float greenBlue;
  float greenRed;
  float red;
} TDatabaseGain_t;

typedef struct {
  float max;
  float min;
} TDatabaseRange_t;

TDATABASE_API int TDatabasePoint_parse(TJsonValue_t* pValue, TDatabasePoint_t* pConfig);
TDATABASE_API int TDatabasePoint_serialize(TDatabasePoint_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseRectangle_parse(TJsonValue_t* pValue, TDatabaseRectangle_t* pConfig);
TDATABASE_API int TDatabaseRectangle_serialize(TDatabaseRectangle_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseGain_parse(TJsonValue_t* pValue, TDatabaseGain_t* pConfig);
TDATABASE_API int TDatabaseGain_serialize(TDatabaseGain_t* pConfig, TJsonValue_t* pValue);
TDATABASE_API int TDatabaseRange_parse(TJsonValue_t* pValue, TDatabaseRange_t* pConfig);
TDATABASE_API int TDatabaseRange_serialize(TDatabaseRange_t* pConfig, TJsonValue_t* pValue);

TCOMMON_END_DECLS

#endif
