/*
 * Declares task control, the tick clock and direct-to-task notifications. The thread that calls
 * vTaskStartScheduler stays inside it until a stop request has ended every task.
 */
#ifndef INC_TASK_H
#define INC_TASK_H

#include "FreeRTOS.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tskTaskControlBlock *TaskHandle_t;
typedef void (*TaskFunction_t)(void *);

typedef enum {
  eRunning = 0,
  eReady,
  eBlocked,
  eSuspended,
  eDeleted,
  eInvalid
} eTaskState;

typedef enum {
  eNoAction = 0,
  eSetBits,
  eIncrement,
  eSetValueWithOverwrite,
  eSetValueWithoutOverwrite
} eNotifyAction;

#define tskIDLE_PRIORITY ((UBaseType_t)0U)

/* stackDepth counts 4-byte words, not bytes: configMINIMAL_STACK_SIZE, 200, asks for 800 bytes. */
BaseType_t xTaskCreate(TaskFunction_t code, const char *name, configSTACK_DEPTH_TYPE stackDepth,
                       void *parameters, UBaseType_t priority, TaskHandle_t *createdTask);
void vTaskDelete(TaskHandle_t task);
void vTaskDelay(TickType_t ticks);
eTaskState eTaskGetState(TaskHandle_t task);
TaskHandle_t xTaskGetCurrentTaskHandle(void);
char *pcTaskGetName(TaskHandle_t task);
TaskHandle_t xTaskGetHandle(const char *name);
UBaseType_t uxTaskPriorityGet(TaskHandle_t task);
TickType_t xTaskGetTickCount(void);
TickType_t xTaskGetTickCountFromISR(void);
/* Works once per process: it asserts that the scheduler was never started and that the caller is
   neither a task nor an interrupt. */
void vTaskStartScheduler(void);
/* Does not return to a calling task, which blocks until the stop ends it; any other thread just
   posts the request and carries on. */
void vTaskEndScheduler(void);
/* Still gives taskSCHEDULER_RUNNING during and after a stop; only the time before the start reads
   differently. */
BaseType_t xTaskGetSchedulerState(void);
#define taskSCHEDULER_SUSPENDED ((BaseType_t)0)
#define taskSCHEDULER_NOT_STARTED ((BaseType_t)1)
#define taskSCHEDULER_RUNNING ((BaseType_t)2)
#define taskYIELD() portYIELD()

/* index must be 0, as configTASK_NOTIFICATION_ARRAY_ENTRIES is 1. */
BaseType_t xTaskGenericNotify(TaskHandle_t task, UBaseType_t index, uint32_t value,
                              eNotifyAction action, uint32_t *previousValue);
BaseType_t xTaskGenericNotifyFromISR(TaskHandle_t task, UBaseType_t index, uint32_t value,
                                     eNotifyAction action, uint32_t *previousValue,
                                     BaseType_t *higherPriorityTaskWoken);
BaseType_t xTaskGenericNotifyWait(UBaseType_t index, uint32_t bitsToClearOnEntry,
                                  uint32_t bitsToClearOnExit, uint32_t *notificationValue,
                                  TickType_t ticksToWait);

/* Called when a task overflows its stack; provided by the application. */
void vApplicationStackOverflowHook(TaskHandle_t task, char *name);

#ifdef __cplusplus
}
#endif

#endif
