// Threads: every firmware thread runs the same trampoline at priority 0, signals its exit
// event when its entry returns and stays parked until it is closed.
#include <string.h>

#include "os_private.h"

namespace {

constexpr TickType_t kParkTicks = 10;

void osThreadProc(void *arg) {
  auto *thread = static_cast<osThread *>(arg);
  configASSERT(thread != nullptr);
  if (thread->entry) thread->entry(thread->arg);
  if (thread->exitEvent.handle) osEventSignal(&thread->exitEvent);
  // A kernel task must not return; osThreadClose deletes it.
  for (;;) vTaskDelay(kParkTicks);
}

}  // namespace

extern "C" {

OSLAYER_STATUS osThreadCreate(osThread *thread, osThreadFunc entry, void *arg) {
  FW_ASSERT(thread != nullptr && entry != nullptr);
  uint32_t stack = thread->stackSize < OSLAYER_MIN_STACK_WORDS ? OSLAYER_DEFAULT_STACK_WORDS : thread->stackSize;
  FW_ASSERT(stack >= OSLAYER_MIN_STACK_WORDS);
  // A heap that cannot hold the exit event is the caller's failure to handle, not a halt.
  if (osEventInit(&thread->exitEvent, 1, 0) != OSLAYER_OK) {
    thread->handle = nullptr;
    thread->exitEvent.handle = nullptr;
    return OSLAYER_OPERATION_FAILED;
  }
  thread->entry = entry;
  thread->arg = arg;
  thread->priority = 0;
  if (thread->name) {
    strncpy(thread->nameCopy, thread->name, OSLAYER_THREAD_NAME_SIZE - 1);
    thread->nameCopy[OSLAYER_THREAD_NAME_SIZE - 1] = '\0';
  }
  TaskHandle_t task = nullptr;
  const BaseType_t created = xTaskCreate(osThreadProc, thread->nameCopy, stack, thread, 0, &task);
  thread->handle = task;
  if (created == pdPASS)
    return OSLAYER_OK;
  thread->handle = nullptr;
  // No task will signal it and nobody closes a thread that was never created.
  osEventDestroy(&thread->exitEvent);
  thread->exitEvent.handle = nullptr;
  return OSLAYER_OPERATION_FAILED;
}

OSLAYER_STATUS osThreadWait(osThread *thread) {
  FW_ASSERT(thread != nullptr);
  osEventWait(&thread->exitEvent);
  return OSLAYER_OK;
}

OSLAYER_STATUS osThreadClose(osThread *thread) {
  FW_ASSERT(thread != nullptr);
  // A null handle (a failed create) must not reach vTaskDelete, which would delete the caller.
  if (thread->handle && eTaskGetState(oslayer::taskOf(thread->handle)) != eDeleted)
    vTaskDelete(oslayer::taskOf(thread->handle));
  thread->handle = nullptr;
  if (thread->exitEvent.handle) {
    osEventDestroy(&thread->exitEvent);
    thread->exitEvent.handle = nullptr;
  }
  return OSLAYER_OK;
}

}  // extern "C"
