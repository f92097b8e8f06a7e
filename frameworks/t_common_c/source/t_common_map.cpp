// String-keyed map: an array of (key copy, slot) pairs in insertion order, grown 16 pairs at a
// time, searched linearly.
#include "t_common_map.h"

#include <cstdlib>
#include <cstring>

#include "t_common_handle.h"

namespace {

struct Pair {
  char* pKey;
  TCommonMapSlot_t* pSlot;
};

struct Context {
  TCommonMapOpenParam_t openParam;
  size_t number;
  size_t preallocatedNumber;
  Pair* pPairs;
};

constexpr size_t kGrowth = 16;
constexpr size_t kNone = static_cast<size_t>(-1);

bool isKey(const char* pKey) {
  return pKey != nullptr && *pKey != '\0';
}

size_t find(const Context* pContext, const char* pKey) {
  // The first letter compared in line: most keys differ there, and a call per key costs more.
  for (size_t i = 0; i < pContext->number; ++i) {
    const char* pName = pContext->pPairs[i].pKey;
    if (pName[0] == pKey[0] && strcmp(pName, pKey) == 0) {
      return i;
    }
  }
  return kNone;
}

// Hands the pair's object to pFree; the pair itself stays.
RESULT freeObject(const Context* pContext, Pair& pair) {
  if (pContext->openParam.pFree == nullptr || pair.pSlot->pObject == nullptr) {
    return RET_SUCCESS;
  }
  RESULT result = pContext->openParam.pFree(&pair.pSlot->pObject);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

void freePair(Pair& pair) {
  free(pair.pKey);
  free(pair.pSlot);
  pair = Pair{};
}

}  // namespace

using basekit::fromHandle;

RESULT TCommonMap_open(const TCommonMapOpenParam_t* pParam, TCommonMapHandle_t* pHandle) {
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result == RET_SUCCESS && pParam != nullptr) {
    pContext->openParam.pFree = pParam->pFree;
  }
  return result;
}

RESULT TCommonMap_close(TCommonMapHandle_t* pHandle) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_INVALID_PARM;
  }
  for (size_t i = 0; i < pContext->number; ++i) {
    freeObject(pContext, pContext->pPairs[i]);
    freePair(pContext->pPairs[i]);
  }
  free(pContext->pPairs);
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}

RESULT TCommonMap_add(TCommonMapHandle_t handle, const char* pKey, TCommonMapSlot_t** ppSlot) {
  if (handle == 0 || !isKey(pKey) || ppSlot == nullptr || *ppSlot == nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  if (pContext->number == pContext->preallocatedNumber) {
    size_t capacity = pContext->preallocatedNumber + kGrowth;
    auto* pPairs = static_cast<Pair*>(realloc(pContext->pPairs, capacity * sizeof(Pair)));
    if (pPairs == nullptr) {
      TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
      return RET_OUT_OF_MEMORY;
    }
    memset(pPairs + pContext->preallocatedNumber, 0, kGrowth * sizeof(Pair));
    pContext->pPairs = pPairs;
    pContext->preallocatedNumber = capacity;
  }
  char* pCopy = strdup(pKey);
  if (pCopy == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  pContext->pPairs[pContext->number++] = Pair{pCopy, *ppSlot};
  *ppSlot = nullptr;
  return RET_SUCCESS;
}

RESULT TCommonMap_get(TCommonMapHandle_t handle, const char* pKey, TCommonMapSlot_t** ppSlot) {
  if (handle == 0 || !isKey(pKey) || ppSlot == nullptr || *ppSlot != nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  size_t index = find(pContext, pKey);
  if (index == kNone) {
    return RET_OUT_OF_RANGE;
  }
  *ppSlot = pContext->pPairs[index].pSlot;
  return RET_SUCCESS;
}

RESULT TCommonMap_remove(TCommonMapHandle_t handle, const char* pKey) {
  if (handle == 0 || !isKey(pKey)) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  size_t index = find(pContext, pKey);
  if (index == kNone) {
    return RET_OUT_OF_RANGE;
  }
  RESULT result = freeObject(pContext, pContext->pPairs[index]);
  if (result != RET_SUCCESS) {
    return result;
  }
  freePair(pContext->pPairs[index]);
  memmove(pContext->pPairs + index, pContext->pPairs + index + 1, (pContext->number - index - 1) * sizeof(Pair));
  pContext->pPairs[--pContext->number] = Pair{};
  return RET_SUCCESS;
}

RESULT TCommonMap_key(TCommonMapHandle_t handle, size_t index_, const char** ppKey) {
  if (handle == 0 || ppKey == nullptr || *ppKey != nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  if (index_ >= pContext->number) {
    return RET_OUT_OF_RANGE;
  }
  *ppKey = pContext->pPairs[index_].pKey;
  return RET_SUCCESS;
}

RESULT TCommonMap_size(TCommonMapHandle_t handle, size_t* pSize) {
  if (handle == 0 || pSize == nullptr) {
    return RET_INVALID_PARM;
  }
  *pSize = fromHandle<Context>(handle)->number;
  return RET_SUCCESS;
}
