// The binary image: the records of the image list, byte for byte, one after the other.
#include <cstring>

#include "record.h"
#include "result_codes.h"
#include "t_common_tracer.h"
#include "t_database_core.h"

namespace {

using namespace tunebank;

size_t imageSize() {
  size_t size = 0;
  for (const RecordType* pType : imageRecords()) size += pType->size;
  return size;
}

// Whether the buffer has room for (or holds) a whole image from its offset on.
bool holdsImage(const TCommonBuffer_t* pBuffer) {
  return pBuffer->pBegin != nullptr && pBuffer->offset <= pBuffer->size && pBuffer->size - pBuffer->offset >= imageSize();
}

// Every record of the image, before anything is copied: a missing one fails the whole pass.
int queryAll(TDatabaseHandle_t handle) {
  for (const RecordType* pType : imageRecords()) {
    void* pRecord = nullptr;
    int result = TDatabase_query(handle, pType->pKey, &pRecord);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

void* recordAt(TDatabaseHandle_t handle, const RecordType* pType) {
  void* pRecord = nullptr;
  TDatabase_query(handle, pType->pKey, &pRecord);
  return pRecord;
}

// Copies every record of the image between the records and the buffer from its offset on. The
// whole image must fit: a short buffer answers 6 and nothing is copied.
int copyImage(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer, bool isLoad) {
  if (!holdsImage(pBuffer)) {
    return RET_OUT_OF_RANGE;
  }
  int result = queryAll(handle);
  if (result != RET_SUCCESS) {
    return result;
  }
  for (const RecordType* pType : imageRecords()) {
    TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Debug, "%-10s %s offset=%08lX, size=%08lX\n", pType->pKey, isLoad ? "<<<" : ">>>",
                        static_cast<unsigned long>(pBuffer->offset), static_cast<unsigned long>(pType->size));
    auto* pRecord = static_cast<unsigned char*>(recordAt(handle, pType));
    unsigned char* pImage = pBuffer->pBegin + pBuffer->offset;
    if (isLoad) {
      memcpy(pRecord, pImage, pType->size);
      // The bytes come from a file: make every text, Boolean and enumeration sound.
      if (pType->pTable != nullptr) normaliseFields(*pType->pTable, pRecord);
    } else {
      memcpy(pImage, pRecord, pType->size);
    }
    pBuffer->offset += pType->size;
  }
  return RET_SUCCESS;
}

}  // namespace

int TDatabaseBinary_serialize(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer, size_t* pTotalSize) {
  if (handle == 0 || (pBuffer == nullptr && pTotalSize == nullptr)) {
    return RET_INVALID_PARM;
  }
  if (pTotalSize != nullptr) {
    *pTotalSize += imageSize();
    return RET_SUCCESS;
  }
  return copyImage(handle, pBuffer, false);
}

int TDatabaseBinary_parse(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer) {
  if (handle == 0 || pBuffer == nullptr) {
    return RET_INVALID_PARM;
  }
  return copyImage(handle, pBuffer, true);
}
