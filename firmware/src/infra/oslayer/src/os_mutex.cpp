// Mutexes: plain kernel mutexes, taken without time-out and given back without waiting.
#include "os_private.h"

extern "C" {

// Wraps kernel mutexes, which the kernel builds on its queues: taking waits without limit, giving
// sends an empty item. A give fails when the mutex is not taken, as that one-place queue is
// already full.
OSLAYER_STATUS osMutexInit(osMutex *mutex) {
  FW_ASSERT(mutex != nullptr);
  mutex->handle = xQueueCreateMutex(queueQUEUE_TYPE_MUTEX);
  return mutex->handle ? OSLAYER_OK : OSLAYER_ERROR;
}

OSLAYER_STATUS osMutexLock(osMutex *mutex) {
  FW_ASSERT(mutex != nullptr && mutex->handle != nullptr);
  return oslayer::result(xQueueSemaphoreTake(oslayer::mutexOf(mutex), portMAX_DELAY), OSLAYER_ERROR);
}

OSLAYER_STATUS osMutexUnlock(osMutex *mutex) {
  FW_ASSERT(mutex != nullptr && mutex->handle != nullptr);
  return oslayer::result(xQueueGenericSend(oslayer::mutexOf(mutex), nullptr, 0, queueSEND_TO_BACK), OSLAYER_ERROR);
}

OSLAYER_STATUS osMutexDestroy(osMutex *mutex) {
  FW_ASSERT(mutex != nullptr && mutex->handle != nullptr);
  vQueueDelete(oslayer::mutexOf(mutex));
  // A later lock then stops at the assertion and cannot reach the deleted mutex.
  mutex->handle = nullptr;
  return OSLAYER_OK;
}

}  // extern "C"
