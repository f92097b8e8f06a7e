// The reset of all records that the reset list names.
#include "record.h"
#include "result_codes.h"
#include "t_common_tracer.h"
#include "t_database_core.h"

int TDatabase_reset(TDatabaseHandle_t handle) {
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  for (const tunebank::RecordType* pType : tunebank::resetRecords()) {
    void* pRecord = nullptr;
    int result = TDatabase_query(handle, pType->pKey, &pRecord);
    if (result == RET_SUCCESS) result = tunebank::resetOf(*pType, pRecord);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}
