// Shared by the layer's sources.
#pragma once

#include <stdint.h>

#include <type_traits>

#include "FreeRTOS.h"
#include "event_groups.h"
#include "fw_assert.h"
#include "oslayer.h"
#include "queue.h"
#include "semphr.h"
#include "task.h"

// The layer's names for the kernel's values are the kernel's values.
static_assert(std::is_same_v<osBaseType, BaseType_t>);
static_assert(OSLAYER_FALSE == pdFALSE && OSLAYER_TRUE == pdTRUE);
static_assert(OSLAYER_WAIT_FOREVER == portMAX_DELAY);

namespace oslayer {

// The kernel's objects behind the records' opaque handles.
inline EventGroupHandle_t eventOf(const osEvent *event) { return static_cast<EventGroupHandle_t>(event->handle); }
inline SemaphoreHandle_t mutexOf(const osMutex *mutex) { return static_cast<SemaphoreHandle_t>(mutex->handle); }
inline QueueHandle_t queueOf(const osQueue *queue) { return static_cast<QueueHandle_t>(queue->handle); }
inline TaskHandle_t taskOf(osTaskHandle task) { return static_cast<TaskHandle_t>(task); }

// Milliseconds to kernel ticks, truncated: 0 to 9 ms make a call a non-blocking attempt.
constexpr TickType_t msToTicks(uint32_t ms) { return ms / OSLAYER_MS_PER_TICK; }

// The kernel's yes/no turned into the layer's result.
constexpr OSLAYER_STATUS result(BaseType_t kernelOk, OSLAYER_STATUS failure) {
  return kernelOk == pdTRUE ? OSLAYER_OK : failure;
}

}  // namespace oslayer
