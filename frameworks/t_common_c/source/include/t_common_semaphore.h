/* Counting semaphore of the process: a lock with count 1, a signal with count 0. */
#ifndef T_COMMON_SEMAPHORE_H
#define T_COMMON_SEMAPHORE_H

#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonSemaphoreHandle_t;

typedef struct {
  uint32_t value; /* initial count */
} TCommonSemaphoreOpenParam_t;

/* Count pParam->value, or 1 without pParam. 13 pHandle NULL or set, 5 no memory, 1 the system
 * refused (the handle is set and must be closed). */
TCOMMON_API RESULT TCommonSemaphore_open(const TCommonSemaphoreOpenParam_t* pParam, TCommonSemaphoreHandle_t* pHandle);
/* 13 pHandle NULL or 0. */
TCOMMON_API RESULT TCommonSemaphore_close(TCommonSemaphoreHandle_t* pHandle);
/* Blocks until a count is taken; a signal does not end the wait. 13 handle 0, -1 the system
 * wait failed. */
TCOMMON_API RESULT TCommonSemaphore_wait(TCommonSemaphoreHandle_t handle);
/* As TCommonSemaphore_wait for a negative timeoutMs; otherwise 16 when no count was taken
 * before the deadline on the real-time clock. 13 handle 0, -1 other failure. */
TCOMMON_API RESULT TCommonSemaphore_waitTimeout(TCommonSemaphoreHandle_t handle, int64_t timeoutMs);
/* 13 handle 0, 1 the system refused. */
TCOMMON_API RESULT TCommonSemaphore_post(TCommonSemaphoreHandle_t handle);

TCOMMON_END_DECLS

#endif
