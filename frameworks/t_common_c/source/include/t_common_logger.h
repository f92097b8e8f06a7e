/* Message logger: a guarded queue of texts that a library fills and its client drains, oldest
 * first (isFifo) or newest first. */
#ifndef T_COMMON_LOGGER_H
#define T_COMMON_LOGGER_H

#include <stdbool.h>
#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonLoggerHandle_t;

typedef struct {
  bool isFifo;
} TCommonLoggerOpenParam_t;

/* 13 pHandle NULL or set, 5 no memory. */
TCOMMON_API RESULT TCommonLogger_open(const TCommonLoggerOpenParam_t* pParam, TCommonLoggerHandle_t* pHandle);
/* Frees the messages left. 13 pHandle NULL or 0. */
TCOMMON_API RESULT TCommonLogger_close(TCommonLoggerHandle_t* pHandle);
/* Logs a copy of pText. 13 handle 0 or pText NULL, 5 no memory. */
TCOMMON_API RESULT TCommonLogger_log(TCommonLoggerHandle_t handle, const char* pText);
/* Takes the malloc'ed text over (*ppText becomes NULL). 13 handle 0, ppText or *ppText NULL. */
TCOMMON_API RESULT TCommonLogger_messagePush(TCommonLoggerHandle_t handle, char** ppText);
/* The next message, which the caller frees. 13 handle 0, ppText NULL or *ppText set; 6 none. */
TCOMMON_API RESULT TCommonLogger_messagePop(TCommonLoggerHandle_t handle, char** ppText);

TCOMMON_END_DECLS

#endif
