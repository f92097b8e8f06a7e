// Task: a routine in a thread of its own; a free-running one is detached at its start, so its
// thread releases itself when the routine returns.
#include "t_common_task.h"

#include <pthread.h>

#include "t_common_handle.h"

namespace {

struct Context {
  bool isFreeRun;
  pthread_t thread;
  bool isStarted;
};

}  // namespace

RESULT TCommonTask_open(const TCommonTaskOpenParam_t* pParam, TCommonTaskHandle_t* pHandle) {
  if (pParam == nullptr || pParam->pRoutine == nullptr) {
    return RET_INVALID_PARM;
  }
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  pContext->isFreeRun = pParam->isFreeRun;
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0 && pParam->isFreeRun) {
    error = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  }
  if (error == 0) {
    error = pthread_create(&pContext->thread, &attributes, pParam->pRoutine, pParam->pUserData);
    pthread_attr_destroy(&attributes);
  }
  if (error != 0) {
    char text[256] = {0};
    TCOMMON_TRACE(TCommonTracerLevel_Error, "pthread_create(): %s\n", TCommonTracer_errorMessage2(error, text, sizeof text));
    return RET_FAILURE;
  }
  pContext->isStarted = true;
  return RET_SUCCESS;
}

RESULT TCommonTask_close(TCommonTaskHandle_t* pHandle) {
  if (pHandle == nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_SUCCESS;
  }
  if (pContext->isStarted && !pContext->isFreeRun) {
    int error = pthread_join(pContext->thread, nullptr);
    if (error != 0) {
      char text[256] = {0};
      TCOMMON_TRACE(TCommonTracerLevel_Error, "pthread_join(): %s\n", TCommonTracer_errorMessage2(error, text, sizeof text));
    }
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}
