/*
 * Maps mutex operations onto queue calls, so a semaphore handle is a queue handle.
 */
#ifndef INC_SEMPHR_H
#define INC_SEMPHR_H

#include "queue.h"

typedef QueueHandle_t SemaphoreHandle_t;

#define semGIVE_BLOCK_TIME ((TickType_t)0U)
#define xSemaphoreCreateMutex() xQueueCreateMutex(queueQUEUE_TYPE_MUTEX)
#define xSemaphoreTake(s, ticks) xQueueSemaphoreTake((s), (ticks))
/* Passes no item and a zero block time: giving never waits. */
#define xSemaphoreGive(s) xQueueGenericSend((QueueHandle_t)(s), NULL, semGIVE_BLOCK_TIME, queueSEND_TO_BACK)
#define vSemaphoreDelete(s) vQueueDelete((QueueHandle_t)(s))

#endif
