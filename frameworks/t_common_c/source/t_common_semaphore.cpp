// Counting semaphore over an unnamed POSIX semaphore. A wait that a signal interrupts is taken
// up again: a signal handler elsewhere in the process must not make a lock or a pop fail.
#include "t_common_semaphore.h"

#include <semaphore.h>

#include <cerrno>
#include <ctime>

#include "t_common_handle.h"

namespace {

struct Context {
  sem_t sem;
  bool isInitialized;  // false when the system refused the semaphore at open
};

constexpr long kNsPerSecond = 1000000000L;

}  // namespace

using basekit::fromHandle;

RESULT TCommonSemaphore_open(const TCommonSemaphoreOpenParam_t* pParam, TCommonSemaphoreHandle_t* pHandle) {
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  unsigned value = pParam != nullptr ? pParam->value : 1;
  if (sem_init(&pContext->sem, 0, value) != 0) {
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    return RET_FAILURE;
  }
  pContext->isInitialized = true;
  return RET_SUCCESS;
}

RESULT TCommonSemaphore_close(TCommonSemaphoreHandle_t* pHandle) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_INVALID_PARM;
  }
  if (pContext->isInitialized) {
    sem_destroy(&pContext->sem);
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}

RESULT TCommonSemaphore_wait(TCommonSemaphoreHandle_t handle) {
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  if (!pContext->isInitialized) {
    return RET_WRONG_STATE;
  }
  while (sem_wait(&pContext->sem) != 0) {
    if (errno != EINTR) {
      TCOMMON_TRACE_RESULT_ERRNO(-1);
      return -1;
    }
  }
  return RET_SUCCESS;
}

RESULT TCommonSemaphore_waitTimeout(TCommonSemaphoreHandle_t handle, int64_t timeoutMs) {
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  if (timeoutMs < 0) {
    return TCommonSemaphore_wait(handle);
  }
  auto* pContext = fromHandle<Context>(handle);
  if (!pContext->isInitialized) {
    return RET_WRONG_STATE;
  }
  struct timespec deadline {};
  if (clock_gettime(CLOCK_REALTIME, &deadline) != 0) {
    return -1;
  }
  deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
  deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
  if (deadline.tv_nsec >= kNsPerSecond) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= kNsPerSecond;
  }
  // The deadline is absolute, so a wait taken up again after a signal keeps it.
  while (sem_timedwait(&pContext->sem, &deadline) != 0) {
    if (errno == ETIMEDOUT) {
      return RET_TIMEOUT;
    }
    if (errno != EINTR) {
      return -1;
    }
  }
  return RET_SUCCESS;
}

RESULT TCommonSemaphore_post(TCommonSemaphoreHandle_t handle) {
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  if (!pContext->isInitialized) {
    return RET_WRONG_STATE;
  }
  if (sem_post(&pContext->sem) != 0) {
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}
