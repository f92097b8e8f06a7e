/* Buffer queue: an input and an output channel, each a first-in first-out queue of buffers with
 * a counting semaphore, so that a consumer can wait for the next buffer. */
#ifndef T_COMMON_BUFFER_QUEUE_H
#define T_COMMON_BUFFER_QUEUE_H

#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_common_dqueue.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonBufferQueueHandle_t;

typedef struct {
  /* Releases buffers still queued at close; NULL: TCommonBuffer_delete. */
  TCommonDQueueDeleteDataHandler_t* pDeleteBufferHandler;
} TCommonBufferQueueOpenParam_t;

typedef enum {
  TCommonBufferQueueChannel_Input = 0,
  TCommonBufferQueueChannel_Output = 1,
  TCommonBufferQueueChannel_Sum = 2
} TCommonBufferQueueChannel_t;

/* 13 pHandle NULL or set, 5 no memory; a channel that cannot be opened answers its code (the
 * handle is set and must be closed). */
TCOMMON_API RESULT TCommonBufferQueue_open(const TCommonBufferQueueOpenParam_t* pParam, TCommonBufferQueueHandle_t* pHandle);
/* 13 pHandle NULL or 0. Queued buffers go to the delete handler. */
TCOMMON_API RESULT TCommonBufferQueue_close(TCommonBufferQueueHandle_t* pHandle);
/* Appends *ppBuffer (taken over, it becomes NULL). 13 handle 0, ppBuffer or *ppBuffer NULL. */
TCOMMON_API RESULT TCommonBufferQueue_inputPush(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer);
TCOMMON_API RESULT TCommonBufferQueue_outputPush(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer);
/* Takes the oldest buffer, waiting up to timeoutMs (negative: without end). 13 handle 0,
 * ppBuffer NULL or *ppBuffer set; 16 time-out. */
TCOMMON_API RESULT TCommonBufferQueue_inputPop(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer, int64_t timeoutMs);
TCOMMON_API RESULT TCommonBufferQueue_outputPop(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer, int64_t timeoutMs);
/* Buffers queued on the channel; 0 for handle 0. */
TCOMMON_API size_t TCommonBufferQueue_inputLength(TCommonBufferQueueHandle_t handle);
TCOMMON_API size_t TCommonBufferQueue_outputLength(TCommonBufferQueueHandle_t handle);

TCOMMON_END_DECLS

#endif
