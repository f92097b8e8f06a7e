// The JSON document of a whole database: "version", the calibration sections, and the "tuning"
// object or the simulator's "root", as the setting record's protocol selects.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "context.h"
#include "record.h"
#include "result_codes.h"
#include "t_common_time.h"
#include "t_database_access.h"
#include "t_database_calibration.h"
#include "t_database_misc.h"
#include "t_database_path.h"
#include "t_database_setting.h"
#include "t_database_simulator.h"
#include "t_database_text.h"
#include "t_database_tuning.h"
#include "t_common_tracer.h"
#include "text_out.h"

namespace {

using namespace tunebank;

struct JsonDelete {
  void operator()(TJsonValue_t* pValue) const { TJsonValue_delete(&pValue); }
};
using Document = std::unique_ptr<TJsonValue_t, JsonDelete>;

int failed(const TCommonTracerSite_t& site, int code) {
  TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// A member that is there and holds something, looked up without adding it.
bool holds(const TJsonValue_t* pDocument, const char* pKey) {
  return !TJsonValue_isEmpty(TJsonValue_member2(pDocument, pKey));
}

// The calibration of the document, read into a record of its own and taken only when the whole
// calibration was read: a failing document leaves the loaded calibration as it was.
int calibration_parse(TDatabaseHandle_t handle, TJsonValue_t* pDocument) {
  int result = RET_SUCCESS;
  auto* pCalibration = recordIn<TDatabaseCalibration_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  std::unique_ptr<TDatabaseCalibration_t> scratch(new (std::nothrow) TDatabaseCalibration_t);
  if (scratch == nullptr) return failed(TCOMMON_TRACER_SITE, RET_OUT_OF_MEMORY);
  result = TDatabaseProtocolCalibration_reset(scratch.get());
  if (result == RET_SUCCESS) result = TDatabaseProtocolCalibrationJson_parse(pDocument, scratch.get());
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  memcpy(pCalibration, scratch.get(), sizeof *pCalibration);
  pCalibration->isLoaded = true;
  return RET_SUCCESS;
}

int version_parse(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  int result = RET_SUCCESS;
  auto* pMisc = recordIn<TDatabaseMisc_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  char before[sizeof pMisc->versionNumber];
  memcpy(before, pMisc->versionNumber, sizeof before);
  TDatabaseAccess_chars(pValue, pMisc->versionNumber, sizeof pMisc->versionNumber, "versionNumber");
  // The field may have been filled to its end: keep it a text.
  pMisc->versionNumber[sizeof pMisc->versionNumber - 1] = '\0';
  if (strcmp(before, pMisc->versionNumber) != 0) {
    TCOMMON_TRACE(TCommonTracerLevel_Warning, "Json and code version are not match, CODE version: %s, JSON version: %s\n",
                  before, pMisc->versionNumber);
  }
  return RET_SUCCESS;
}

// The save time into the record: "%Y-%m-%d %H:%M:%S", the microseconds that follow do not fit.
void stamp(TDatabaseMisc_t* pMisc) {
  char text[sizeof pMisc->exportDate] = {};
  if (TCommonTime_timestamp(text, sizeof text) != nullptr) memcpy(pMisc->exportDate, text, sizeof text);
}

int version_serialize(TDatabaseHandle_t handle, TJsonValue_t* pValue) {
  int result = RET_SUCCESS;
  auto* pMisc = recordIn<TDatabaseMisc_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  stamp(pMisc);
  TDatabaseAccess_chars_(pValue, pMisc->versionNumber, "versionNumber");
  TDatabaseAccess_chars_(pValue, pMisc->exportDate, "exportDate");
  return RET_SUCCESS;
}

// The standard layout written straight as text; the calibration sections, which have
// serializers of their own, through a tree of their own.
int renderStandard(TDatabaseHandle_t handle, TDatabaseCalibration_t* pCalibration, TextOut& out) {
  int result = RET_SUCCESS;
  auto* pMisc = recordIn<TDatabaseMisc_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  stamp(pMisc);
  out.beginObject(TextOut::Empty::Brackets);
  out.key("version");
  out.beginObject(TextOut::Empty::Null);
  out.key("versionNumber");
  out.text(pMisc->versionNumber, strnlen(pMisc->versionNumber, sizeof pMisc->versionNumber));
  out.key("exportDate");
  out.text(pMisc->exportDate, strnlen(pMisc->exportDate, sizeof pMisc->exportDate));
  out.end();
  if (pCalibration->isLoaded) {
    TJsonValue_t* pValue = nullptr;
    result = TJsonValue_create(TJsonValueType_Object, &pValue);
    Document sections(pValue);
    if (result == RET_SUCCESS) result = TDatabaseProtocolCalibration_serialize(pCalibration, sections.get());
    char* pText = nullptr;
    if (result == RET_SUCCESS) result = TJsonWriter_stringify(contextOf(handle)->hJsonWriter, sections.get(), &pText);
    if (result == RET_SUCCESS) out.renderedMembers(pText, strlen(pText));
    free(pText);
    if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  }
  result = renderTuning(handle, out);
  out.end();
  if (result == RET_SUCCESS) result = out.result();
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  return RET_SUCCESS;
}

// The simulator's layout, through the tree its serializers build.
int renderSimulator(TDatabaseHandle_t handle, TextOut& out) {
  TJsonValue_t* pValue = nullptr;
  int result = TJsonValue_create(TJsonValueType_Object, &pValue);
  Document document(pValue);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  TJsonValue_t* pVersion = TJsonValue_member(document.get(), "version");
  result = pVersion != nullptr ? version_serialize(handle, pVersion) : RET_OUT_OF_MEMORY;
  // The calibration sections only for a loaded calibration: a reload then marks none as loaded.
  auto* pCalibration = result == RET_SUCCESS ? recordIn<TDatabaseCalibration_t>(handle, &result) : nullptr;
  if (result == RET_SUCCESS && pCalibration->isLoaded) result = TDatabaseProtocolCalibration_serialize(pCalibration, document.get());
  if (result == RET_SUCCESS) {
    result = TDatabaseProtocolSimulator_serialize(handle, document.get());
  }
  char* pRendered = nullptr;
  if (result == RET_SUCCESS) result = TJsonWriter_stringify(contextOf(handle)->hJsonWriter, document.get(), &pRendered);
  // At depth 0 the rendered text passes as it stands.
  if (result == RET_SUCCESS) out.rendered(pRendered, strlen(pRendered));
  free(pRendered);
  if (result == RET_SUCCESS) result = out.result();
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  return RET_SUCCESS;
}

}  // namespace

namespace tunebank {

int renderDocument(TDatabaseHandle_t handle, TextOut& out) {
  int result = RET_SUCCESS;
  auto* pSetting = recordIn<TDatabaseSetting_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  if (pSetting->protocol == TDatabaseSettingProtocol_Simulator) return renderSimulator(handle, out);
  auto* pCalibration = recordIn<TDatabaseCalibration_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  return renderStandard(handle, pCalibration, out);
}

}  // namespace tunebank

int TDatabaseText_parse(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer) {
  if (handle == 0 || pBuffer == nullptr) return RET_INVALID_PARM;
  if (pBuffer->pBegin == nullptr && pBuffer->size != 0) return RET_INVALID_PARM;
  const char* pText = pBuffer->pBegin != nullptr ? reinterpret_cast<const char*>(pBuffer->pBegin) : "";
  TJsonValue_t* pValue = nullptr;
  int result = TJsonReader_parse(contextOf(handle)->hJsonReader, pText, pText + pBuffer->size, &pValue);
  Document document(pValue);
  if (result != RET_SUCCESS) {
    // A text that begins with '<' is calibration text, which is read as JSON only.
    if (pBuffer->size != 0 && pText[0] == '<') {
      TCOMMON_TRACE(TCommonTracerLevel_Error, "calibration text that is not JSON is not read\n");
    }
    return failed(TCOMMON_TRACER_SITE, result);
  }
  if (holds(document.get(), "version")) result = version_parse(handle, TJsonValue_member(document.get(), "version"));
  // Before "tuning", so that the "tuning" values win for the records both carry.
  if (result == RET_SUCCESS && holds(document.get(), "root")) result = TDatabaseProtocolSimulator_parse(handle, document.get());
  if (result == RET_SUCCESS && holds(document.get(), "header")) result = calibration_parse(handle, document.get());
  if (result == RET_SUCCESS && holds(document.get(), "tuning")) {
    result = TDatabaseTuning_parse(handle, TJsonValue_member(document.get(), "tuning"));
  }
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  auto* pInput = recordIn<TDatabaseInput_t>(handle, &result);
  if (result != RET_SUCCESS) return failed(TCOMMON_TRACER_SITE, result);
  pInput->paraReady = true;
  return RET_SUCCESS;
}

int TDatabaseText_serialize(TDatabaseHandle_t handle, TCommonBuffer_t* pBuffer) {
  if (handle == 0 || pBuffer == nullptr || pBuffer->pBegin != nullptr) return RET_INVALID_PARM;
  TextOut out;
  int result = renderDocument(handle, out);
  if (result != RET_SUCCESS) return result;
  size_t length = 0;
  char* pText = out.release(&length);
  if (pText == nullptr) return failed(TCOMMON_TRACER_SITE, RET_OUT_OF_MEMORY);
  pBuffer->pBegin = reinterpret_cast<unsigned char*>(pText);
  pBuffer->size = length;
  pBuffer->offset = 0;
  pBuffer->isAllocated = true;
  return RET_SUCCESS;
}
