/* A routine run in a thread of its own, waited for on close unless it runs freely. */
#ifndef T_COMMON_TASK_H
#define T_COMMON_TASK_H

#include <stdbool.h>
#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonTaskHandle_t;
typedef void* TCommonTaskReturn_t;
typedef TCommonTaskReturn_t(TCommonTaskRoutine_t)(void* pUserData);

typedef struct {
  bool isFreeRun;                /* detached: not waited for on close */
  TCommonTaskRoutine_t* pRoutine;
  void* pUserData;
} TCommonTaskOpenParam_t;

/* Starts the thread. 13 pParam, its pRoutine or pHandle NULL, or the handle in use; 5 no
 * memory; 1 the thread cannot be started (the handle is set and must be closed). */
TCOMMON_API RESULT TCommonTask_open(const TCommonTaskOpenParam_t* pParam, TCommonTaskHandle_t* pHandle);
/* Waits for a task that does not run freely, frees it and zeroes the handle. 13 pHandle NULL;
 * 0 also for a handle of 0. */
TCOMMON_API RESULT TCommonTask_close(TCommonTaskHandle_t* pHandle);

TCOMMON_END_DECLS

#endif
