// Memory stream: a stdio stream writing into a growing text.
#include <cstdlib>

#include "t_common_handle.h"
#include "t_common_mem_stream.h"

namespace {

struct Context {
  char* pBuffer;
  size_t bufferSize;
  FILE* pStream;
};

}  // namespace

RESULT TCommonMemStream_open(TCommonMemStreamHandle_t* pHandle, FILE** ppStream) {
  if (ppStream != nullptr && *ppStream != nullptr) {
    return RET_INVALID_PARM;
  }
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  pContext->pStream = open_memstream(&pContext->pBuffer, &pContext->bufferSize);
  if (pContext->pStream == nullptr) {
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    return RET_FAILURE;
  }
  if (ppStream != nullptr) {
    *ppStream = pContext->pStream;
  }
  return RET_SUCCESS;
}

RESULT TCommonMemStream_close(TCommonMemStreamHandle_t* pHandle, char** ppBufferToBeFree, size_t* pSize) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr || (ppBufferToBeFree != nullptr && *ppBufferToBeFree != nullptr)) {
    return RET_INVALID_PARM;
  }
  if (pContext->pStream != nullptr) {
    // The stream is gone after fclose() whatever it answers; a failed one lost part of the text.
    int closed = fclose(pContext->pStream);
    pContext->pStream = nullptr;
    if (closed != 0) {
      TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
      return RET_FAILURE;
    }
  }
  if (pContext->pBuffer == nullptr) {
    pContext->pBuffer = static_cast<char*>(calloc(1, 1));
    pContext->bufferSize = 0;
    if (pContext->pBuffer == nullptr) {
      TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
      return RET_OUT_OF_MEMORY;
    }
  }
  if (pSize != nullptr) {
    *pSize = pContext->bufferSize;
  }
  if (ppBufferToBeFree != nullptr) {
    *ppBufferToBeFree = pContext->pBuffer;
  } else {
    free(pContext->pBuffer);
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}
