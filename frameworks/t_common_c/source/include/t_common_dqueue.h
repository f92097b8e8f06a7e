/* Double-ended queue of untyped data pointers.
 *
 * A push takes the data over and sets the caller's pointer to NULL; a pop hands it back; front
 * and back lend it. NULL data is a valid item. Data still queued at close goes to the delete
 * handler (none: the data is not released). Unless opened with isThreadSafe true, every
 * operation runs under the queue's own guard and the queue may be shared between threads. */
#ifndef T_COMMON_DQUEUE_H
#define T_COMMON_DQUEUE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonDQueueHandle_t;

/* Releases the data at *ppData and sets *ppData to NULL. */
typedef RESULT(TCommonDQueueDeleteDataHandler_t)(void** ppData);

typedef struct {
  TCommonDQueueDeleteDataHandler_t* pDeleteDataHandler; /* may be NULL */
  bool isThreadSafe; /* true: no guard, the user keeps to one thread at a time */
} TCommonDQueueOpenParam_t;

/* 13 pHandle NULL or set, 5 no memory, 1 the guard failed (the handle is set). */
TCOMMON_API RESULT TCommonDQueue_open(const TCommonDQueueOpenParam_t* pParam, TCommonDQueueHandle_t* pHandle);
/* 13 pHandle NULL or 0; a failing delete handler's code stops the close (the items before it
 * are released, the handle stays set). */
TCOMMON_API RESULT TCommonDQueue_close(TCommonDQueueHandle_t* pHandle);
/* 13 handle 0 or ppData NULL, 5 no memory (*ppData kept). */
TCOMMON_API RESULT TCommonDQueue_pushBack(TCommonDQueueHandle_t handle, void** ppData);
TCOMMON_API RESULT TCommonDQueue_pushFront(TCommonDQueueHandle_t handle, void** ppData);
/* 13 handle 0 or ppData NULL, 6 empty. */
TCOMMON_API RESULT TCommonDQueue_popFront(TCommonDQueueHandle_t handle, void** ppData);
TCOMMON_API RESULT TCommonDQueue_popBack(TCommonDQueueHandle_t handle, void** ppData);
TCOMMON_API RESULT TCommonDQueue_front(TCommonDQueueHandle_t handle, void** ppData);
TCOMMON_API RESULT TCommonDQueue_back(TCommonDQueueHandle_t handle, void** ppData);
/* Number of items; 0 for handle 0. */
TCOMMON_API size_t TCommonDQueue_length(TCommonDQueueHandle_t handle);

TCOMMON_END_DECLS

#endif
