// Whole-database files, of the kind the file name's ending says.
#include <cstdlib>
#include <cstring>

#include "context.h"
#include "record.h"
#include "result_codes.h"
#include "t_common_buffer.h"
#include "t_common_tracer.h"
#include "t_database_core.h"
#include "t_database_initialization.h"
#include "t_database_meta.h"
#include "t_database_setting.h"
#include "t_database_simulator.h"
#include "t_database_text.h"
#include "text_out.h"

namespace {

enum class FileKind { Json, Ini, Binary };

bool endsWith(const char* pName, const char* pEnding) {
  const size_t length = strlen(pName);
  const size_t endingLength = strlen(pEnding);
  return length >= endingLength && strcmp(pName + length - endingLength, pEnding) == 0;
}

// Letter case counts: "A.JSON" is a binary image.
FileKind kindOf(const char* pFilename) {
  if (endsWith(pFilename, ".json")) return FileKind::Json;
  if (endsWith(pFilename, ".ini")) return FileKind::Ini;
  return FileKind::Binary;
}

// The failure line at the caller's site: a save's trace names the save.
int traced(const TCommonTracerSite_t& site, int code) {
  if (code != RET_SUCCESS) TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// A text file built whole in a buffer, then written.
int saveText(TDatabaseHandle_t handle, const char* pFilename, int (*pSerialize)(TDatabaseHandle_t, TCommonBuffer_t*)) {
  TCommonBuffer_t buffer = {};
  int result = pSerialize(handle, &buffer);
  if (result == RET_SUCCESS) result = TCommonBuffer_save2(&buffer, pFilename, 0);
  TCommonBuffer_clear(&buffer);
  return traced(TCOMMON_TRACER_SITE, result);
}

// The JSON document written into the replacement of the file as it is rendered, a part at a
// time, so that the disk takes the first parts while the rest is rendered.
int saveJson(TDatabaseHandle_t handle, const char* pFilename) {
  TCommonBufferSave_t* pSave = nullptr;
  int result = TCommonBuffer_saveBegin(pFilename, 0, &pSave);
  if (result != RET_SUCCESS) return traced(TCOMMON_TRACER_SITE, result);
  auto append = [](void* pContext, const char* pText, size_t length) {
    return TCommonBuffer_saveAppend(static_cast<TCommonBufferSave_t*>(pContext), pText, length) == RET_SUCCESS;
  };
  tunebank::TextOut out(append, pSave);
  result = tunebank::renderDocument(handle, out);
  if (result == RET_SUCCESS && !out.flush()) result = out.result();
  const int ended = TCommonBuffer_saveEnd(&pSave, result == RET_SUCCESS);
  return traced(TCOMMON_TRACER_SITE, result != RET_SUCCESS ? result : ended);
}

int saveImage(TDatabaseHandle_t handle, const char* pFilename) {
  size_t size = 0;
  int result = TDatabaseBinary_serialize(handle, nullptr, &size);
  if (result != RET_SUCCESS) return traced(TCOMMON_TRACER_SITE, result);
  TCommonBuffer_t buffer = {};
  buffer.pBegin = static_cast<unsigned char*>(calloc(size, 1));
  if (buffer.pBegin == nullptr) return traced(TCOMMON_TRACER_SITE, RET_OUT_OF_MEMORY);
  buffer.size = size;
  buffer.isAllocated = true;
  result = TDatabaseBinary_serialize(handle, &buffer, nullptr);
  // The file is written only once the whole image is built.
  if (result == RET_SUCCESS) result = TCommonBuffer_save2(&buffer, pFilename, 0);
  TCommonBuffer_clear(&buffer);
  return traced(TCOMMON_TRACER_SITE, result);
}

}  // namespace

int TDatabase_load(TDatabaseHandle_t handle, const char* pFilename) {
  if (handle == 0 || pFilename == nullptr) {
    return RET_INVALID_PARM;
  }
  TCommonBuffer_t buffer = {};
  int result = TCommonBuffer_load2(pFilename, 0, 0, &buffer);
  if (result == RET_SUCCESS) {
    switch (kindOf(pFilename)) {
      case FileKind::Json: result = TDatabaseText_parse(handle, &buffer); break;
      case FileKind::Ini: result = TDatabaseInitialization_parse(handle, &buffer); break;
      case FileKind::Binary: result = TDatabaseBinary_parse(handle, &buffer); break;
    }
  }
  TCommonBuffer_clear(&buffer);
  return traced(TCOMMON_TRACER_SITE, result);
}

int TDatabase_save(TDatabaseHandle_t handle, const char* pFilename) {
  if (handle == 0 || pFilename == nullptr) {
    return RET_INVALID_PARM;
  }
  switch (kindOf(pFilename)) {
    case FileKind::Json: return saveJson(handle, pFilename);
    // The ini text that a load of the same name reads back.
    case FileKind::Ini: return saveText(handle, pFilename, TDatabaseInitialization_serialize);
    case FileKind::Binary: break;
  }
  return saveImage(handle, pFilename);
}

int TDatabase_metaLoad(TDatabaseHandle_t handle, const char* pFilename) {
  if (handle == 0 || pFilename == nullptr) {
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pDocument = nullptr;
  int result = TJsonReader_load(tunebank::contextOf(handle)->hJsonReader, pFilename, &pDocument);
  void* pMeta = nullptr;
  if (result == RET_SUCCESS) result = TDatabase_query(handle, tunebank::kKeyOf<TDatabaseMeta_t>, &pMeta);
  // The simulator's layout first; a document without it is read as the standard one.
  if (result == RET_SUCCESS) result = TDatabaseProtocolSimulator_meta_parse(pDocument, static_cast<TDatabaseMeta_t*>(pMeta));
  if (result == RET_NOT_SUPPORT) result = TDatabaseMeta_parse(pDocument, static_cast<TDatabaseMeta_t*>(pMeta));
  TJsonValue_delete(&pDocument);
  return traced(TCOMMON_TRACER_SITE, result);
}

int TDatabase_metaSave(TDatabaseHandle_t handle, const char* pFilename) {
  if (handle == 0 || pFilename == nullptr) {
    return RET_INVALID_PARM;
  }
  void* pMeta = nullptr;
  void* pSetting = nullptr;
  int result = TDatabase_query(handle, tunebank::kKeyOf<TDatabaseMeta_t>, &pMeta);
  if (result == RET_SUCCESS) result = TDatabase_query(handle, tunebank::kKeyOf<TDatabaseSetting_t>, &pSetting);
  TJsonValue_t* pDocument = nullptr;
  if (result == RET_SUCCESS) result = TJsonValue_create(TJsonValueType_Object, &pDocument);
  if (result == RET_SUCCESS) {
    auto* pRecord = static_cast<TDatabaseMeta_t*>(pMeta);
    result = static_cast<TDatabaseSetting_t*>(pSetting)->protocol == TDatabaseSettingProtocol_Simulator
                 ? TDatabaseProtocolSimulator_meta_serialize(pRecord, pDocument)
                 : TDatabaseMeta_serialize(pRecord, pDocument);
  }
  if (result == RET_SUCCESS) result = TJsonWriter_save(tunebank::contextOf(handle)->hJsonWriter, pDocument, pFilename);
  TJsonValue_delete(&pDocument);
  return traced(TCOMMON_TRACER_SITE, result);
}
