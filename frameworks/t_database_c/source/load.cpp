// Whole-database files, of the kind the file name's ending says.
#include <cstdlib>
#include <cstring>

#include "result_codes.h"
#include "t_common_buffer.h"
#include "t_common_tracer.h"
#include "t_database_core.h"
#include "t_database_initialization.h"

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

int traced(int code) {
  if (code != RET_SUCCESS) TCOMMON_TRACE_RESULT(code);
  return code;
}

// The JSON document and the ini sections are read and written by layers this build lacks.
int notYet(const char* pFilename) {
  TCOMMON_TRACE(TCommonTracerLevel_Error, "%s: this kind of file is not supported yet\n", pFilename);
  return traced(RET_NOT_SUPPORT);
}

int saveIni(TDatabaseHandle_t handle, const char* pFilename) {
  TCommonBuffer_t buffer = {};
  int result = TDatabaseInitialization_serialize(handle, &buffer);
  if (result == RET_SUCCESS) result = TCommonBuffer_save2(&buffer, pFilename, 0);
  TCommonBuffer_clear(&buffer);
  return traced(result);
}

int saveImage(TDatabaseHandle_t handle, const char* pFilename) {
  size_t size = 0;
  int result = TDatabaseBinary_serialize(handle, nullptr, &size);
  if (result != RET_SUCCESS) return traced(result);
  TCommonBuffer_t buffer = {};
  buffer.pBegin = static_cast<unsigned char*>(calloc(size, 1));
  if (buffer.pBegin == nullptr) return traced(RET_OUT_OF_MEMORY);
  buffer.size = size;
  buffer.isAllocated = true;
  result = TDatabaseBinary_serialize(handle, &buffer, nullptr);
  // The file is written only once the whole image is built.
  if (result == RET_SUCCESS) result = TCommonBuffer_save2(&buffer, pFilename, 0);
  TCommonBuffer_clear(&buffer);
  return traced(result);
}

}  // namespace

int TDatabase_load(TDatabaseHandle_t handle, const char* pFilename) {
  if (handle == 0 || pFilename == nullptr) {
    return RET_INVALID_PARM;
  }
  const FileKind kind = kindOf(pFilename);
  if (kind == FileKind::Json) {
    return notYet(pFilename);
  }
  TCommonBuffer_t buffer = {};
  int result = TCommonBuffer_load2(pFilename, 0, 0, &buffer);
  if (result == RET_SUCCESS) {
    result = kind == FileKind::Ini ? TDatabaseInitialization_parse(handle, &buffer) : TDatabaseBinary_parse(handle, &buffer);
  }
  TCommonBuffer_clear(&buffer);
  return traced(result);
}

int TDatabase_save(TDatabaseHandle_t handle, const char* pFilename) {
  if (handle == 0 || pFilename == nullptr) {
    return RET_INVALID_PARM;
  }
  switch (kindOf(pFilename)) {
    case FileKind::Json: return notYet(pFilename);
    // The ini text that a load of the same name reads back.
    case FileKind::Ini: return saveIni(handle, pFilename);
    case FileKind::Binary: break;
  }
  return saveImage(handle, pFilename);
}
