// Message logger: texts enter at the front of a guarded queue and leave at the back (oldest
// first) or the front (newest first).
#include "t_common_logger.h"

#include <cstdlib>
#include <cstring>

#include "t_common_dqueue.h"
#include "t_common_handle.h"

namespace {

struct Context {
  bool isFifo;
  TCommonDQueueHandle_t hDQueue;
};

RESULT deleteText(void** ppData) {
  free(*ppData);
  *ppData = nullptr;
  return RET_SUCCESS;
}

}  // namespace

using basekit::fromHandle;

RESULT TCommonLogger_open(const TCommonLoggerOpenParam_t* pParam, TCommonLoggerHandle_t* pHandle) {
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  pContext->isFifo = pParam != nullptr && pParam->isFifo;
  const TCommonDQueueOpenParam_t queueParam{deleteText, false};
  result = TCommonDQueue_open(&queueParam, &pContext->hDQueue);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

RESULT TCommonLogger_close(TCommonLoggerHandle_t* pHandle) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_INVALID_PARM;
  }
  if (pContext->hDQueue != 0) {
    RESULT result = TCommonDQueue_close(&pContext->hDQueue);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}

RESULT TCommonLogger_log(TCommonLoggerHandle_t handle, const char* pText) {
  RESULT result = RET_INVALID_PARM;
  char* pCopy = nullptr;
  if (handle != 0 && pText != nullptr) {
    pCopy = strdup(pText);
    result = pCopy == nullptr ? RET_OUT_OF_MEMORY : TCommonLogger_messagePush(handle, &pCopy);
  }
  if (result != RET_SUCCESS) {
    free(pCopy);
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

RESULT TCommonLogger_messagePush(TCommonLoggerHandle_t handle, char** ppText) {
  if (handle == 0 || ppText == nullptr || *ppText == nullptr) {
    return RET_INVALID_PARM;
  }
  void* pData = *ppText;
  RESULT result = TCommonDQueue_pushFront(fromHandle<Context>(handle)->hDQueue, &pData);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  *ppText = nullptr;
  return RET_SUCCESS;
}

RESULT TCommonLogger_messagePop(TCommonLoggerHandle_t handle, char** ppText) {
  if (handle == 0 || ppText == nullptr || *ppText != nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  void* pData = nullptr;
  RESULT result = pContext->isFifo ? TCommonDQueue_popBack(pContext->hDQueue, &pData)
                                   : TCommonDQueue_popFront(pContext->hDQueue, &pData);
  if (result == RET_OUT_OF_RANGE) {
    return result;
  }
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  *ppText = static_cast<char*>(pData);
  return RET_SUCCESS;
}
