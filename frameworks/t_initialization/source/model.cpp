// Members and sections of the ini model.
#include <cstdlib>

#include "t_common_tracer.h"
#include "t_initialization_model.h"
#include "text.h"


// Members and sections are zeroed heap structs that own their parts: delete releases them with
// free, and a section also owns two queues whose handlers release the comments and members still
// inside. The deleteData variants adapt the deletes to the queue's void** handler type. Create
// refuses a pointer that is already set, so that no live object is overwritten, and delete clears
// the pointer, so a repeated delete does nothing.
RESULT TInitializationMember_create(TInitializationMember_t** ppMember) {
  if (!ppMember || *ppMember) return RET_INVALID_PARM;
  auto* pMember = static_cast<TInitializationMember_t*>(std::calloc(1, sizeof(TInitializationMember_t)));
  if (!pMember) return RET_OUT_OF_MEMORY;
  *ppMember = pMember;
  return RET_SUCCESS;
}

RESULT TInitializationMember_delete(TInitializationMember_t** ppMember) {
  if (ppMember && *ppMember) {
    std::free((*ppMember)->pKey);
    std::free((*ppMember)->pValue);
    std::free((*ppMember)->pComment);
    std::free(*ppMember);
    *ppMember = nullptr;
  }
  return RET_SUCCESS;
}

RESULT TInitializationMember_deleteData(void** ppData) {
  return ppData ? TInitializationMember_delete(reinterpret_cast<TInitializationMember_t**>(ppData)) : RET_SUCCESS;
}

// On a queue failure the half-built section stays in *ppSection, so the caller must call
// TInitializationSection_delete even after an error, as readSection does.
RESULT TInitializationSection_create(TInitializationSection_t** ppSection) {
  if (!ppSection || *ppSection) return RET_INVALID_PARM;
  auto* pSection = static_cast<TInitializationSection_t*>(std::calloc(1, sizeof(TInitializationSection_t)));
  if (!pSection) return RET_OUT_OF_MEMORY;
  *ppSection = pSection;

  const TCommonDQueueOpenParam_t comments = {cfgsect::freeText, false};
  RESULT result = TCommonDQueue_open(&comments, &pSection->hComment);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  const TCommonDQueueOpenParam_t members = {TInitializationMember_deleteData, false};
  result = TCommonDQueue_open(&members, &pSection->hMember);
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  return result;
}

RESULT TInitializationSection_delete(TInitializationSection_t** ppSection) {
  if (!ppSection || !*ppSection) return RET_SUCCESS;
  TInitializationSection_t* pSection = *ppSection;
  // A section whose create failed half-way may lack its queues.
  if (pSection->hMember) {
    // If a close fails, the section stays allocated and *ppSection stays set.
    const RESULT result = TCommonDQueue_close(&pSection->hMember);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  // The header is cleared at once because the close below can still return early; a second delete
  // must not free it again.
  std::free(pSection->pHeader);
  pSection->pHeader = nullptr;
  if (pSection->hComment) {
    const RESULT result = TCommonDQueue_close(&pSection->hComment);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  std::free(pSection);
  *ppSection = nullptr;
  return RET_SUCCESS;
}

RESULT TInitializationSection_deleteData(void** ppData) {
  return ppData ? TInitializationSection_delete(reinterpret_cast<TInitializationSection_t**>(ppData)) : RET_SUCCESS;
}

