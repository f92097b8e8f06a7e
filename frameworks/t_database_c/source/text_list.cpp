// The values of a named bracketed list of a calibration text.
#include "text_list.h"

#include "result_codes.h"
#include "t_common_dqueue.h"
#include "t_common_stdlib.h"
#include "t_common_tracer.h"
#include "t_database_calibration.h"

namespace tunebank {
namespace {

// The queue of one list: its items point into the caller's text, so it is opened without a
// delete handler and closed with whatever is left in it.
class ItemQueue {
 public:
  ItemQueue() { result_ = TCommonDQueue_open(nullptr, &handle_); }
  ~ItemQueue() {
    if (handle_ != 0) TCommonDQueue_close(&handle_);
  }
  ItemQueue(const ItemQueue&) = delete;
  ItemQueue& operator=(const ItemQueue&) = delete;

  int result() const { return result_; }
  TCommonDQueueHandle_t handle() const { return handle_; }

 private:
  TCommonDQueueHandle_t handle_ = 0;
  int result_ = RET_SUCCESS;
};

void storeFloat(void* pContext, size_t index, const char* pItem) {
  static_cast<float*>(pContext)[index] = TCommonStdlib_strtof(pItem, nullptr);
}

void storeSample(void* pContext, size_t index, const char* pItem) {
  static_cast<uint16_t*>(pContext)[index] = static_cast<uint16_t>(TCommonStdlib_strtol(pItem, nullptr, 10));
}

}  // namespace

int importList(TCommonBuffer_t* pBuffer, const char* pKey, size_t capacity, ListStore store, void* pContext) {
  ItemQueue queue;
  if (queue.result() != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(queue.result());
    return queue.result();
  }
  int result = TDatabaseCalibrationTxt_extractArray(pBuffer, pKey, queue.handle());
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  for (size_t i = 0; i < capacity; ++i) {
    void* pItem = nullptr;
    result = TCommonDQueue_popFront(queue.handle(), &pItem);
    if (result == RET_OUT_OF_RANGE) break;  // a shorter list
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
    store(pContext, i, static_cast<const char*>(pItem));
  }
  return RET_SUCCESS;
}

int importFloats(TCommonBuffer_t* pBuffer, const char* pKey, float* pValues, size_t capacity) {
  return importList(pBuffer, pKey, capacity, storeFloat, pValues);
}

int importSamples(TCommonBuffer_t* pBuffer, const char* pKey, uint16_t* pValues, size_t capacity) {
  return importList(pBuffer, pKey, capacity, storeSample, pValues);
}

}  // namespace tunebank
