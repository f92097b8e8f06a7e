// The calibration record "CLB": its entry points and its reset.
#include <cstring>
#include <memory>
#include <new>

#include "protocol_calibration.h"
#include "record.h"
#include "result_codes.h"
#include "t_database_calibration.h"
#include "t_json_reader.h"
#include "t_common_tracer.h"

namespace {

using namespace tunebank;

int failed(const TCommonTracerSite_t& site, int code) {
  TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// Gives the typed reset the void* signature that kCalibrationRecord stores.
int calibrationReset(void* pConfig) {
  return TDatabaseProtocolCalibration_reset(static_cast<TDatabaseCalibration_t*>(pConfig));
}

// Lets unique_ptr free a JSON value. TJsonValue_delete wants the pointer's address, and gets that
// of the local parameter.
struct JsonDelete {
  void operator()(TJsonValue_t* pValue) const { TJsonValue_delete(&pValue); }
};

}  // namespace

namespace tunebank {
// Its JSON travels in the document's "header", "sensor" and "system" members, not through the
// record contract.
const RecordType kCalibrationRecord = {kKeyOf<TDatabaseCalibration_t>, &kCalibrationTable, sizeof(TDatabaseCalibration_t), calibrationReset};
}  // namespace tunebank

int TDatabaseProtocolCalibration_reset(TDatabaseCalibration_t* pConfig) {
  return resetRecord(kCalibrationTable, pConfig);
}

int TDatabaseProtocolCalibration_parse(const char* pText, TDatabaseCalibration_t* pConfig) {
  if (pText == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  TJsonReaderHandle_t reader = 0;
  int result = TJsonReader_open(&reader);
  TJsonValue_t* pDocument = nullptr;
  if (result == RET_SUCCESS) result = TJsonReader_parse(reader, pText, pText + strlen(pText), &pDocument);
  // Closed before the result is checked, so success and failure share one close. The document is
  // used after its reader is gone.
  if (reader != 0) TJsonReader_close(&reader);
  // Takes ownership before the check, so a document left by a failed parse is freed too.
  std::unique_ptr<TJsonValue_t, JsonDelete> document(pDocument);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  // Into a copy: a document that fails part-way leaves the record as it was.
  std::unique_ptr<TDatabaseCalibration_t> scratch(new (std::nothrow) TDatabaseCalibration_t);
  // The record is 81032 bytes, so the copy lives on the heap. The nothrow form turns a failed
  // allocation into a result code instead of an exception.
  if (scratch == nullptr) return failed(TCOMMON_TRACER_SITE, RET_OUT_OF_MEMORY);
  // Starting from the current contents means that fields the parse does not write survive the copy
  // back.
  memcpy(scratch.get(), pConfig, sizeof *pConfig);
  result = TDatabaseProtocolCalibrationJson_parse(document.get(), scratch.get());
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  memcpy(pConfig, scratch.get(), sizeof *pConfig);
  return RET_SUCCESS;
}

int TDatabaseProtocolCalibration_serialize(TDatabaseCalibration_t* pConfig, TJsonValue_t* pValue) {
  if (pConfig == nullptr || pValue == nullptr) return RET_INVALID_PARM;
  // Writes straight into pValue, with no scratch document to fall back on if it fails part-way.
  int result = TDatabaseProtocolCalibrationJson_serialize(pConfig, pValue);
  return result == RET_SUCCESS ? result : failed(TCOMMON_TRACER_SITE, result);
}
