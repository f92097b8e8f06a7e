// The database object: open, close, query and the calibration summary.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "context.h"
#include "record.h"
#include "result_codes.h"
#include "t_common_buffer_queue.h"
#include "t_common_logger.h"
#include "t_common_tracer.h"
#include "t_database_calibration.h"
#include "t_database_misc.h"
#include "text_out.h"
#include "version.h"

namespace {

using namespace tunebank;

// The map's free hook: frees the record that the slot holds.
RESULT freeObject(void** ppConfig) {
  // A slot already emptied answers RET_INVALID_PARM, and clearing the pointer after the free keeps
  // a second call on the same slot from freeing twice.
  if (ppConfig == nullptr || *ppConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  free(*ppConfig);
  *ppConfig = nullptr;
  return RET_SUCCESS;
}

// Allocates, resets and adds one record. A record that is not added is freed.
int registerOne(const Context* pContext, const RecordType* pType) {
  // Zeroed memory, so bytes that the reset does not write, such as padding, have a defined value
  // when the record is copied whole into an image.
  void* pRecord = calloc(1, pType->size);
  if (pRecord == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  int result = resetOf(*pType, pRecord);
  if (result != RET_SUCCESS) {
    free(pRecord);
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  auto* pSlot = static_cast<TCommonMapSlot_t*>(malloc(sizeof(TCommonMapSlot_t)));
  if (pSlot == nullptr) {
    free(pRecord);
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  // From a successful add on, the record belongs to the map and goes through freeObject; until
  // then this function frees both slot and record on each failure.
  pSlot->pObject = pRecord;
  result = TCommonMap_add(pContext->hMap, pType->pKey, &pSlot);
  if (result != RET_SUCCESS) {
    free(pSlot);
    free(pRecord);
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

// Stops at the first failure and leaves the records added so far in the map; the teardown in
// TDatabase_open disposes of them.
int registerCategories(const Context* pContext) {
  for (const RecordType* pType : registrations()) {
    int result = registerOne(pContext, pType);
    if (result != RET_SUCCESS) {
      return result;
    }
  }
  return RET_SUCCESS;
}

// The record registered first under key, or nullptr.
void* recordOf(const Context* pContext, const char* pKey) {
  // The answer is the registered record itself, not a copy, so writes through it change the
  // database.
  TCommonMapSlot_t* pSlot = nullptr;
  return TCommonMap_get(pContext->hMap, pKey, &pSlot) == RET_SUCCESS ? pSlot->pObject : nullptr;
}

// Releases what the records own beyond their bytes (the RAM queue, the dump's registers).
int releaseRecords(const Context* pContext) {
  for (const RecordType* pType : registrations()) {
    // Types without a release hook skip the lookup, and a type whose record was not registered is
    // passed over, so a half-built database can be torn down too.
    void* pRecord = pType->pRelease != nullptr ? recordOf(pContext, pType->pKey) : nullptr;
    if (pRecord == nullptr) {
      continue;
    }
    int result = pType->pRelease(pRecord);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

// Closes whatever is open, in reverse order of opening; stops at the first failure.
int teardown(Context* pContext) {
  // The map handle is still 0 when the build failed before opening it, and then there are no
  // records to look up. Releasing comes before closing the map because the hooks need the records
  // that the map's free hook frees.
  int result = pContext->hMap != 0 ? releaseRecords(pContext) : RET_SUCCESS;
  if (result != RET_SUCCESS) {
    return result;
  }
  struct Opened {
    uintptr_t* pHandle;
    int (*pClose)(uintptr_t* pHandle);
  };
  const Opened opened[] = {
      {&pContext->hMap, TCommonMap_close},
      {&pContext->hJsonWriter, TJsonWriter_close},
      {&pContext->hJsonReader, TJsonReader_close},
      {&pContext->hInitializationWriter, TInitializationWriter_close},
      {&pContext->hInitializationReader, TInitializationReader_close},
  };
  for (const Opened& one : opened) {
    // A zero handle marks something that was not opened and counts as success.
    result = *one.pHandle != 0 ? one.pClose(one.pHandle) : RET_SUCCESS;
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

// Each step runs only while the earlier ones succeeded, so the handles after a failure stay 0,
// which is what teardown tests. The RAM queue comes last because its handle lives inside a record
// that registration creates.
int build(Context* pContext) {
  int result = TInitializationReader_open(&pContext->hInitializationReader);
  if (result == RET_SUCCESS) result = TInitializationWriter_open(&pContext->hInitializationWriter);
  if (result == RET_SUCCESS) result = TJsonReader_open(&pContext->hJsonReader);
  if (result == RET_SUCCESS) result = TJsonWriter_open(&kWriterLayout, &pContext->hJsonWriter);
  if (result == RET_SUCCESS) {
    TCommonMapOpenParam_t mapParam = {freeObject};
    result = TCommonMap_open(&mapParam, &pContext->hMap);
  }
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  result = registerCategories(pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  // Both are rows of the registration table.
  auto* pRam = static_cast<TDatabaseRam_t*>(recordOf(pContext, kKeyOf<TDatabaseRam_t>));
  // The misc record is checked here although it is not used: TDatabase_open reads its version
  // without a null test, relying on this.
  result = pRam != nullptr && recordOf(pContext, kKeyOf<TDatabaseMisc_t>) != nullptr ? TCommonBufferQueue_open(nullptr, &pRam->hBufferQueueFile)
                                                                    : RET_OUT_OF_RANGE;
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

// A count of filled entries as far as the list can hold them.
template <class List>
int clamped(uint8_t count, const List& list) {
  // For a list of 4 entries, a count of 9 gives 4 and a count of 3 stays 3.
  return static_cast<int>(std::min<size_t>(count, std::size(list)));
}

}  // namespace

int TDatabase_open(TDatabaseOpenParam_t* pParam, TDatabaseHandle_t* pHandle) {
  // The handle must be 0 on entry, so an open database is not overwritten and lost.
  if (pParam == nullptr || pHandle == nullptr || *pHandle != 0) {
    return RET_INVALID_PARM;
  }
  TCOMMON_TRACE(TCommonTracerLevel_Info, "ISP Version: %s\n", kIspVersion);
  // The braces zero every handle, which build and teardown depend on.
  auto* pContext = new (std::nothrow) Context{};
  if (pContext == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  *pHandle = reinterpret_cast<TDatabaseHandle_t>(pContext);
  // Copied by value, since TDatabase_query takes the logger handle from it long after this call.
  pContext->openParam = *pParam;
  snprintf(pContext->description, sizeof pContext->description, "%s", "Database");
  int result = build(pContext);
  // The caller gets the error of the build; the result of the teardown is dropped.
  if (result != RET_SUCCESS) {
    // Nothing of a failed open is left for the client to use or to close.
    teardown(pContext);
    delete pContext;
    *pHandle = 0;
    return result;
  }
  // Nothing is loaded yet: the default, the version of this code.
  const auto* pMisc = static_cast<const TDatabaseMisc_t*>(recordOf(pContext, kKeyOf<TDatabaseMisc_t>));
  TCOMMON_TRACE(TCommonTracerLevel_Info, "Vendrake Version Number: %s\n", pMisc->versionNumber);
  return RET_SUCCESS;
}

int TDatabase_close(TDatabaseHandle_t* pHandle) {
  if (pHandle == nullptr || *pHandle == 0) {
    return RET_INVALID_PARM;
  }
  Context* pContext = contextOf(*pHandle);
  // If this fails, the context is kept and the handle stays non-zero; only a complete teardown
  // deletes the context and clears the handle.
  int result = teardown(pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  delete pContext;
  *pHandle = 0;
  return RET_SUCCESS;
}

// Gives the caller a pointer to the database's own record, valid until the close. *ppData must be
// null on entry, so a caller that loops over keys has to reset its pointer before each query.
int TDatabase_query(TDatabaseHandle_t handle, const char* pCategory, void** ppData) {
  if (handle == 0 || pCategory == nullptr || *pCategory == '\0' || ppData == nullptr || *ppData != nullptr) {
    return RET_INVALID_PARM;
  }
  const Context* pContext = contextOf(handle);
  TCommonMapSlot_t* pSlot = nullptr;
  int result = TCommonMap_get(pContext->hMap, pCategory, &pSlot);
  if (result == RET_SUCCESS) {
    *ppData = pSlot->pObject;
    return RET_SUCCESS;
  }
  // Only RET_OUT_OF_RANGE means an unknown key and goes on to the client's logger; any other error
  // is traced and returned at once.
  if (result != RET_OUT_OF_RANGE) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  char text[256];
  // For the key "abc" the text is "Database: abc is never registered"; snprintf cuts a long key to
  // fit the buffer.
  snprintf(text, sizeof text, "%s: %s is never registered", pContext->description, pCategory);
  int logged = TCommonLogger_log(pContext->openParam.hLogger, text);
  // A failing logger replaces the answer, so the caller then sees the logger's error instead of
  // RET_OUT_OF_RANGE.
  if (logged != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(logged);
    return logged;
  }
  return RET_OUT_OF_RANGE;
}

// Only reads the calibration record and traces its counts; nothing in the database changes.
int TDatabase_info(TDatabaseHandle_t handle) {
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  void* pData = nullptr;
  int result = TDatabase_query(handle, kKeyOf<TDatabaseCalibration_t>, &pData);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  // The counts may come from a file: none is taken beyond its list.
  const auto* pCalibration = static_cast<const TDatabaseCalibration_t*>(pData);
  const TDatabaseCalibrationHeader_t& header = pCalibration->header;
  const TDatabaseCalibrationSensor_t& sensor = pCalibration->sensor;
  // This bound also limits the loop below, so it does not index past the resolutions array; each
  // resolution's own framerate count is clamped separately inside it.
  const int resolutions = clamped(header.resolutionNumber, header.resolutions);
  TCOMMON_TRACE(TCommonTracerLevel_Info, "header/resolution: %d\n", resolutions);
  for (int i = 0; i < resolutions; ++i) {
    const TDatabaseCalibrationHeaderResolution_t& resolution = header.resolutions[i];
    TCOMMON_TRACE(TCommonTracerLevel_Info, "header/resolution[%d]/framerate: %d\n", i,
                  clamped(resolution.framerateNumber, resolution.framerate));
  }
  TCOMMON_TRACE(TCommonTracerLevel_Info, "awb/global: %d\n", clamped(sensor.awb.globalNumber, sensor.awb.globals));
  TCOMMON_TRACE(TCommonTracerLevel_Info, "awb/illumination: %d\n",
                clamped(sensor.awb.illuminationNumber, sensor.awb.illuminations));
  TCOMMON_TRACE(TCommonTracerLevel_Info, "bls: %d\n", clamped(sensor.blsNumber, sensor.bls));
  TCOMMON_TRACE(TCommonTracerLevel_Info, "cc: %d\n", clamped(sensor.ccNumber, sensor.cc));
  TCOMMON_TRACE(TCommonTracerLevel_Info, "lsc: %d\n", clamped(sensor.lscNumber, sensor.lsc));
  return RET_SUCCESS;
}
