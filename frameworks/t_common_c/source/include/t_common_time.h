/* Real-time clock, sleeps and timestamp texts. */
#ifndef T_COMMON_TIME_H
#define T_COMMON_TIME_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef enum {
  TCommonTimeTimestampStyle_Filename = 0,      /* 20240131_090507.123456 */
  TCommonTimeTimestampStyle_HumanReadable = 1  /* 2024-01-31 09:05:07.123456 */
} TCommonTimeTimestampStyle_t;

TCOMMON_API void TCommonTime_now(struct timespec* pNow);
/* One system sleep (a signal may end it early); a negative ms returns at once. */
TCOMMON_API void TCommonTime_sleepMs(int64_t ms);
/* Sleeps what remains of ms milliseconds counted from *pSince. */
TCOMMON_API void TCommonTime_sleepSinceMs(const struct timespec* pSince, int64_t ms);
TCOMMON_API int64_t TCommonTime_timespecToMs(const struct timespec* pTs);
TCOMMON_API int64_t TCommonTime_timespecDiffNs(const struct timespec* pEnd, const struct timespec* pBegin);
/* The local time in the style, with ".%06ld" microseconds as far as size allows; NULL for
 * pBuffer NULL, size 0 or no clock. */
TCOMMON_API char* TCommonTime_timestampWithFormat(char* pBuffer, size_t size, TCommonTimeTimestampStyle_t style);
TCOMMON_API char* TCommonTime_timestamp(char* pBuffer, size_t size);
TCOMMON_API char* TCommonTime_timestamp2(char* pBuffer, size_t size);

TCOMMON_END_DECLS

#endif
