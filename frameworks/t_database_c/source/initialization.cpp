// The ini file of the client configuration: each section to the record of its header, and the
// six records back as sections.
#include "t_database_initialization.h"

#include <cstring>
#include <iterator>

#include "context.h"
#include "result_codes.h"
#include "t_common_string.h"
#include "t_common_tracer.h"

namespace {

using namespace tunebank;

// One row ties a section name to two functions over void*, so a single loop can serve six
// unrelated record types. pName is also the key given to TDatabase_query, so the pointer that
// comes back must be the record type the two functions expect.
struct SectionMapper {
  const char* pName;  // the section header and the record's key
  int (*pParse)(TInitializationSection_t* pSection, void* pConfig);
  int (*pSerialize)(void* pConfig, TInitializationSection_t* pSection);
};

// The two functions are template arguments, so the lambdas capture nothing and convert to the
// plain function pointers of SectionMapper. Record fixes the cast for both directions, but the
// compiler cannot check it against the key: a row naming another record's key would build and then
// treat that record's memory as the wrong type.
template <class Record, int (*parse)(TInitializationSection_t*, Record*), int (*serialize)(Record*, TInitializationSection_t*)>
constexpr SectionMapper mapper(const char* pName) {
  return {pName, [](TInitializationSection_t* pSection, void* pConfig) { return parse(pSection, static_cast<Record*>(pConfig)); },
          [](void* pConfig, TInitializationSection_t* pSection) { return serialize(static_cast<Record*>(pConfig), pSection); }};
}

// In the order the sections are written.
constexpr SectionMapper kSections[] = {
    mapper<TDatabaseCModel_t, TDatabaseProtocolInitialization_cModel_parse, TDatabaseProtocolInitialization_cModel_serialize>("C_MODEL"),
    mapper<TDatabaseDevice_t, TDatabaseProtocolInitialization_device_parse, TDatabaseProtocolInitialization_device_serialize>("DVC"),
    mapper<TDatabaseInput_t, TDatabaseProtocolInitialization_input_parse, TDatabaseProtocolInitialization_input_serialize>("IPT"),
    mapper<TDatabaseOutput_t, TDatabaseProtocolInitialization_output_parse, TDatabaseProtocolInitialization_output_serialize>("OPT"),
    mapper<TDatabaseSensor_t, TDatabaseProtocolInitialization_sensor_parse, TDatabaseProtocolInitialization_sensor_serialize>("SS"),
    mapper<TDatabaseTransmit_t, TDatabaseProtocolInitialization_transmit_parse, TDatabaseProtocolInitialization_transmit_serialize>("TM"),
};

// A queue of sections that frees the sections still in it.
class SectionQueue {
 public:
  // Hands the queue the function that frees a section, which is why closing it is enough to
  // release whatever it still holds.
  int open() {
    const TCommonDQueueOpenParam_t param = {TInitializationSection_deleteData, true};
    return TCommonDQueue_open(&param, &handle_);
  }
  // Covers the early returns. A handle of 0 means there is no queue to close.
  ~SectionQueue() {
    if (handle_ != 0) TCommonDQueue_close(&handle_);
  }
  // Closing by hand lets the caller see the result, which the destructor has to drop.
  int close() { return TCommonDQueue_close(&handle_); }
  TCommonDQueueHandle_t handle() const { return handle_; }

 private:
  TCommonDQueueHandle_t handle_ = 0;
};

// Traces at the caller's site and gives the code back unchanged, so a failure can be traced and
// returned in one statement. Failures that do not stop the work pass the Warning level.
int failed(const TCommonTracerSite_t& site, int code, TCommonTracerLevel_t level = TCommonTracerLevel_Error) {
  TCommonTracer_resultAt(site, code, level);
  return code;
}

// The record of the section's header through its mapper. A value out of range is the
// section's alone (its record stays as it was); any other failure, no memory above all, is the
// load's: answered, so that a load that did not happen is never reported as done.
int parseOne(const TCommonTracerSite_t& site, TDatabaseHandle_t handle, TInitializationSection_t* pSection) {
  // Members that stand before the first header arrive in a section without one. They cost a
  // warning at most, and an empty section of this kind passes silently.
  if (pSection->pHeader == nullptr) {
    if (TCommonDQueue_length(pSection->hMember) != 0) {
      TCOMMON_TRACE(TCommonTracerLevel_Warning, "%zu member(s) outside any section are not read\n",
                    TCommonDQueue_length(pSection->hMember));
    }
    return RET_SUCCESS;
  }
  // The six names differ, so running on after a match finds no second one. A header that matches
  // no row falls out of the loop as a success, without a trace.
  for (const SectionMapper& section : kSections) {
    if (!TCommonString_equal(pSection->pHeader, section.pName, true)) continue;
    void* pRecord = nullptr;
    int result = TDatabase_query(handle, section.pName, &pRecord);
    if (result == RET_SUCCESS) result = section.pParse(pSection, pRecord);
    if (result == RET_OUT_OF_RANGE) failed(site, result, TCommonTracerLevel_Warning);
    else if (result != RET_SUCCESS) return failed(site, result);
  }
  return RET_SUCCESS;
}

}  // namespace

int TDatabaseInitialization_parse(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer) {
  if (handle == 0 || pBuffer == nullptr) return RET_INVALID_PARM;
  SectionQueue queue;
  int result = queue.open();
  if (result == RET_SUCCESS) result = TInitializationReader_parse(contextOf(handle)->hInitializationReader, pBuffer, queue.handle());
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  // The count is taken once, before the loop, because each turn pops a section from the front and
  // pushes it to the back. The length is therefore the same after each turn, and a loop that ran
  // until the queue was empty would not end. With sections A, B, C, three turns visit all of them
  // and restore the order A, B, C.
  const size_t number = TCommonDQueue_length(queue.handle());
  for (size_t i = 0; i < number; ++i) {
    void* pData = nullptr;
    result = TCommonDQueue_popFront(queue.handle(), &pData);
    if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
    auto* pSection = static_cast<TInitializationSection_t*>(pData);
    const int parsed = pSection != nullptr ? parseOne(TCOMMON_TRACER_SITE, handle, pSection) : RET_SUCCESS;
    // The section goes back before its parse result is looked at, so the queue owns it again when
    // a failure returns early.
    result = TCommonDQueue_pushBack(queue.handle(), &pData);
    if (result != RET_SUCCESS) {
      // Popped and not taken back, the section belongs to nobody but this function.
      TInitializationSection_delete(&pSection);
      return failed(TCOMMON_TRACER_SITE, result);
    }
    // parseOne has already traced this failure. Sections handled before it keep their effect on
    // the records.
    if (parsed != RET_SUCCESS) return parsed;
  }
  result = queue.close();
  return result == RET_SUCCESS ? RET_SUCCESS : failed(TCOMMON_TRACER_SITE, result);
}

int TDatabaseInitialization_serialize(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer) {
  if (handle == 0 || pBuffer == nullptr) return RET_INVALID_PARM;
  SectionQueue queue;
  int result = queue.open();
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  for (const SectionMapper& section : kSections) {
    TInitializationSection_t* pSection = nullptr;
    result = TInitializationSection_create(&pSection);
    if (result == RET_SUCCESS) {
      pSection->pHeader = strdup(section.pName);
      if (pSection->pHeader == nullptr) result = RET_OUT_OF_MEMORY;
    }
    // The section has not entered the queue yet, so closing the queue would not free it.
    if (result != RET_SUCCESS) {
      TInitializationSection_delete(&pSection);
      return failed(TCOMMON_TRACER_SITE, result);
    }
    void* pRecord = nullptr;
    // Kept apart from result on purpose of control flow: a record that cannot be found or written
    // costs a warning only, and its section is still queued with the members it got so far.
    int mapped = TDatabase_query(handle, section.pName, &pRecord);
    if (mapped == RET_SUCCESS) mapped = section.pSerialize(pRecord, pSection);
    if (mapped != RET_SUCCESS) failed(TCOMMON_TRACER_SITE, mapped, TCommonTracerLevel_Warning);
    // The push takes the address of a void*, so the typed pointer is copied into one first.
    void* pData = pSection;
    result = TCommonDQueue_pushBack(queue.handle(), &pData);
    if (result != RET_SUCCESS) {
      TInitializationSection_delete(&pSection);
      return failed(TCOMMON_TRACER_SITE, result);
    }
  }
  // The writer needs the sections alive, so the queue is closed only afterwards. If that close
  // fails, an error is returned although pBuffer has been written.
  result = TInitializationWriter_serialize(contextOf(handle)->hInitializationWriter, queue.handle(), pBuffer);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  result = queue.close();
  return result == RET_SUCCESS ? RET_SUCCESS : failed(TCOMMON_TRACER_SITE, result);
}
