/*
 * Declares fixed-size item queues and, on the same handle type, mutexes. The macros at the end fix
 * the queue type or the copy position and leave the work to the generic calls.
 */
#ifndef INC_QUEUE_H
#define INC_QUEUE_H

#include "FreeRTOS.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QueueDefinition *QueueHandle_t;

#define queueSEND_TO_BACK ((BaseType_t)0)
#define queueSEND_TO_FRONT ((BaseType_t)1)
#define queueOVERWRITE ((BaseType_t)2)

#define queueQUEUE_TYPE_BASE ((uint8_t)0U)
#define queueQUEUE_TYPE_MUTEX ((uint8_t)1U)

QueueHandle_t xQueueGenericCreate(UBaseType_t length, UBaseType_t itemSize, uint8_t queueType);
QueueHandle_t xQueueCreateMutex(uint8_t queueType);
/* With ticksToWait 0 a full queue fails at once. The failure value errQUEUE_FULL is 0, equal to
   pdFALSE, so a plain truth test works. */
BaseType_t xQueueGenericSend(QueueHandle_t queue, const void *item, TickType_t ticksToWait,
                             BaseType_t copyPosition);
/* Set the woken flag to pdFALSE before the call, which only ever raises it, then pass it to
   portYIELD_FROM_ISR so that the switch happens at interrupt exit. */
BaseType_t xQueueGenericSendFromISR(QueueHandle_t queue, const void *item,
                                    BaseType_t *higherPriorityTaskWoken, BaseType_t copyPosition);
BaseType_t xQueueReceive(QueueHandle_t queue, void *buffer, TickType_t ticksToWait);
BaseType_t xQueueReceiveFromISR(QueueHandle_t queue, void *buffer,
                                BaseType_t *higherPriorityTaskWoken);
BaseType_t xQueueSemaphoreTake(QueueHandle_t queue, TickType_t ticksToWait);
UBaseType_t uxQueueMessagesWaiting(QueueHandle_t queue);
UBaseType_t uxQueueMessagesWaitingFromISR(QueueHandle_t queue);
void vQueueDelete(QueueHandle_t queue);

#define xQueueCreate(len, size) xQueueGenericCreate((len), (size), queueQUEUE_TYPE_BASE)
#define xQueueSend(q, item, ticks) xQueueGenericSend((q), (item), (ticks), queueSEND_TO_BACK)
#define xQueueSendToBack(q, item, ticks) xQueueGenericSend((q), (item), (ticks), queueSEND_TO_BACK)
#define xQueueSendFromISR(q, item, woken) xQueueGenericSendFromISR((q), (item), (woken), queueSEND_TO_BACK)

#ifdef __cplusplus
}
#endif

#endif
