// Buffer queue: two channels, each a guarded queue of buffers and a semaphore that counts the
// buffers a consumer may still take.
#include "t_common_buffer_queue.h"

#include "t_common_handle.h"
#include "t_common_semaphore.h"

namespace {

struct Channel {
  TCommonDQueueHandle_t hDQueue;
  TCommonSemaphoreHandle_t hSemaphoreSync;
};

struct Context {
  Channel channels[TCommonBufferQueueChannel_Sum];
};

RESULT deleteBuffer(void** ppData) {
  auto* pBuffer = static_cast<TCommonBuffer_t*>(*ppData);
  *ppData = nullptr;
  return TCommonBuffer_delete(&pBuffer);
}

Channel* channelOf(TCommonBufferQueueHandle_t handle, TCommonBufferQueueChannel_t channel) {
  return &basekit::fromHandle<Context>(handle)->channels[channel];
}

RESULT push(TCommonBufferQueueHandle_t handle, TCommonBufferQueueChannel_t channel, TCommonBuffer_t** ppBuffer) {
  if (handle == 0 || ppBuffer == nullptr || *ppBuffer == nullptr) {
    return RET_INVALID_PARM;
  }
  Channel* pChannel = channelOf(handle, channel);
  void* pData = *ppBuffer;
  RESULT result = TCommonDQueue_pushBack(pChannel->hDQueue, &pData);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  *ppBuffer = nullptr;
  result = TCommonSemaphore_post(pChannel->hSemaphoreSync);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

RESULT pop(TCommonBufferQueueHandle_t handle, TCommonBufferQueueChannel_t channel, TCommonBuffer_t** ppBuffer,
           int64_t timeoutMs) {
  if (handle == 0 || ppBuffer == nullptr || *ppBuffer != nullptr) {
    return RET_INVALID_PARM;
  }
  Channel* pChannel = channelOf(handle, channel);
  RESULT result = TCommonSemaphore_waitTimeout(pChannel->hSemaphoreSync, timeoutMs);
  if (result == RET_TIMEOUT) {
    return result;
  }
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  void* pData = nullptr;
  result = TCommonDQueue_popFront(pChannel->hDQueue, &pData);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  *ppBuffer = static_cast<TCommonBuffer_t*>(pData);
  return RET_SUCCESS;
}

size_t length(TCommonBufferQueueHandle_t handle, TCommonBufferQueueChannel_t channel) {
  return handle == 0 ? 0 : TCommonDQueue_length(channelOf(handle, channel)->hDQueue);
}

}  // namespace

RESULT TCommonBufferQueue_open(const TCommonBufferQueueOpenParam_t* pParam, TCommonBufferQueueHandle_t* pHandle) {
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  TCommonDQueueOpenParam_t queueParam{deleteBuffer, false};
  if (pParam != nullptr && pParam->pDeleteBufferHandler != nullptr) {
    queueParam.pDeleteDataHandler = pParam->pDeleteBufferHandler;
  }
  const TCommonSemaphoreOpenParam_t semaphoreParam{0};
  for (Channel& channel : pContext->channels) {
    result = TCommonDQueue_open(&queueParam, &channel.hDQueue);
    if (result == RET_SUCCESS) {
      result = TCommonSemaphore_open(&semaphoreParam, &channel.hSemaphoreSync);
    }
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

RESULT TCommonBufferQueue_close(TCommonBufferQueueHandle_t* pHandle) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_INVALID_PARM;
  }
  for (Channel& channel : pContext->channels) {
    RESULT result = channel.hSemaphoreSync == 0 ? RET_SUCCESS : TCommonSemaphore_close(&channel.hSemaphoreSync);
    if (result == RET_SUCCESS && channel.hDQueue != 0) {
      result = TCommonDQueue_close(&channel.hDQueue);
    }
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}

RESULT TCommonBufferQueue_inputPush(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer) {
  return push(handle, TCommonBufferQueueChannel_Input, ppBuffer);
}

RESULT TCommonBufferQueue_outputPush(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer) {
  return push(handle, TCommonBufferQueueChannel_Output, ppBuffer);
}

RESULT TCommonBufferQueue_inputPop(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer, int64_t timeoutMs) {
  return pop(handle, TCommonBufferQueueChannel_Input, ppBuffer, timeoutMs);
}

RESULT TCommonBufferQueue_outputPop(TCommonBufferQueueHandle_t handle, TCommonBuffer_t** ppBuffer, int64_t timeoutMs) {
  return pop(handle, TCommonBufferQueueChannel_Output, ppBuffer, timeoutMs);
}

size_t TCommonBufferQueue_inputLength(TCommonBufferQueueHandle_t handle) {
  return length(handle, TCommonBufferQueueChannel_Input);
}

size_t TCommonBufferQueue_outputLength(TCommonBufferQueueHandle_t handle) {
  return length(handle, TCommonBufferQueueChannel_Output);
}
