// Double-ended queue: a doubly linked list of data pointers, guarded by a semaphore of count 1
// unless its user keeps it to one thread.
#include "t_common_dqueue.h"

#include <atomic>

#include "t_common_handle.h"
#include "t_common_semaphore.h"

namespace {

struct Item {
  void* pData;
  Item* pNext;      // towards the back
  Item* pPrevious;  // towards the front
};

struct Context {
  TCommonDQueueOpenParam_t openParam;
  Item* pBack;
  Item* pFront;
  std::atomic<size_t> length;  // read without the guard
  TCommonSemaphoreHandle_t hSemaphoreProtect;
};

enum class End { Front, Back };

// Holds the queue's guard for one operation. A queue whose guard could not be opened is refused
// rather than used unlocked; only its close goes ahead, as nothing can have used it.
class Guard {
 public:
  explicit Guard(Context* pContext, bool isClosing = false) : pContext_(pContext) {
    if (pContext->openParam.isThreadSafe || (isClosing && pContext->hSemaphoreProtect == 0)) {
      return;
    }
    result_ = pContext->hSemaphoreProtect == 0 ? RET_WRONG_STATE : TCommonSemaphore_wait(pContext->hSemaphoreProtect);
    isHeld_ = result_ == RET_SUCCESS;
  }
  ~Guard() {
    if (isHeld_) {
      TCommonSemaphore_post(pContext_->hSemaphoreProtect);
    }
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  RESULT result() const { return result_; }

 private:
  Context* pContext_;
  RESULT result_ = RET_SUCCESS;
  bool isHeld_ = false;
};

void link(Context* pContext, Item* pItem, End end) {
  if (pContext->pFront == nullptr) {
    pContext->pFront = pItem;
    pContext->pBack = pItem;
  } else if (end == End::Front) {
    pItem->pNext = pContext->pFront;
    pContext->pFront->pPrevious = pItem;
    pContext->pFront = pItem;
  } else {
    pItem->pPrevious = pContext->pBack;
    pContext->pBack->pNext = pItem;
    pContext->pBack = pItem;
  }
  pContext->length.fetch_add(1, std::memory_order_relaxed);
}

Item* unlink(Context* pContext, End end) {
  Item* pItem = end == End::Front ? pContext->pFront : pContext->pBack;
  if (pContext->pFront == pContext->pBack) {
    pContext->pFront = nullptr;
    pContext->pBack = nullptr;
  } else if (end == End::Front) {
    pContext->pFront = pItem->pNext;
    pContext->pFront->pPrevious = nullptr;
  } else {
    pContext->pBack = pItem->pPrevious;
    pContext->pBack->pNext = nullptr;
  }
  pContext->length.fetch_sub(1, std::memory_order_relaxed);
  return pItem;
}

RESULT push(TCommonDQueueHandle_t handle, void** ppData, End end) {
  if (handle == 0 || ppData == nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = basekit::fromHandle<Context>(handle);
  auto* pItem = new (std::nothrow) Item{*ppData, nullptr, nullptr};
  if (pItem == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  Guard guard(pContext);
  if (guard.result() != RET_SUCCESS) {
    delete pItem;
    TCOMMON_TRACE_RESULT(guard.result());
    return guard.result();
  }
  link(pContext, pItem, end);
  *ppData = nullptr;
  return RET_SUCCESS;
}

// Pop (isTaken) or peek at one end.
RESULT take(TCommonDQueueHandle_t handle, void** ppData, End end, bool isTaken) {
  if (handle == 0 || ppData == nullptr) {
    return RET_INVALID_PARM;
  }
  auto* pContext = basekit::fromHandle<Context>(handle);
  Guard guard(pContext);
  if (guard.result() != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(guard.result());
    return guard.result();
  }
  if (pContext->pFront == nullptr) {
    return RET_OUT_OF_RANGE;
  }
  if (!isTaken) {
    *ppData = (end == End::Front ? pContext->pFront : pContext->pBack)->pData;
    return RET_SUCCESS;
  }
  Item* pItem = unlink(pContext, end);
  *ppData = pItem->pData;
  delete pItem;
  return RET_SUCCESS;
}

}  // namespace

RESULT TCommonDQueue_open(const TCommonDQueueOpenParam_t* pParam, TCommonDQueueHandle_t* pHandle) {
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  if (pParam != nullptr) {
    pContext->openParam = *pParam;
  }
  if (!pContext->openParam.isThreadSafe) {
    result = TCommonSemaphore_open(nullptr, &pContext->hSemaphoreProtect);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

RESULT TCommonDQueue_close(TCommonDQueueHandle_t* pHandle) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_INVALID_PARM;
  }
  {
    Guard guard(pContext, true);
    if (guard.result() != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(guard.result());
      return guard.result();
    }
    TCommonDQueueDeleteDataHandler_t* pDelete = pContext->openParam.pDeleteDataHandler;
    while (pContext->pFront != nullptr) {
      if (pContext->pFront->pData != nullptr && pDelete != nullptr) {
        RESULT result = pDelete(&pContext->pFront->pData);
        if (result != RET_SUCCESS) {
          TCOMMON_TRACE_RESULT(result);
          return result;
        }
      }
      delete unlink(pContext, End::Front);
    }
  }
  if (pContext->hSemaphoreProtect != 0) {
    RESULT result = TCommonSemaphore_close(&pContext->hSemaphoreProtect);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}

RESULT TCommonDQueue_pushBack(TCommonDQueueHandle_t handle, void** ppData) {
  return push(handle, ppData, End::Back);
}

RESULT TCommonDQueue_pushFront(TCommonDQueueHandle_t handle, void** ppData) {
  return push(handle, ppData, End::Front);
}

RESULT TCommonDQueue_popFront(TCommonDQueueHandle_t handle, void** ppData) {
  return take(handle, ppData, End::Front, true);
}

RESULT TCommonDQueue_popBack(TCommonDQueueHandle_t handle, void** ppData) {
  return take(handle, ppData, End::Back, true);
}

RESULT TCommonDQueue_front(TCommonDQueueHandle_t handle, void** ppData) {
  return take(handle, ppData, End::Front, false);
}

RESULT TCommonDQueue_back(TCommonDQueueHandle_t handle, void** ppData) {
  return take(handle, ppData, End::Back, false);
}

size_t TCommonDQueue_length(TCommonDQueueHandle_t handle) {
  return handle == 0 ? 0 : basekit::fromHandle<Context>(handle)->length.load(std::memory_order_relaxed);
}
