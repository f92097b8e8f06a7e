// The table walkers that work on memory alone: the reset to defaults and the sanity pass that
// makes a record copied in from a binary image sound.
#include <cstring>

#include "field.h"
#include "result_codes.h"
#include "t_common_convert.h"

namespace tunebank {
namespace {

void defaultOf(const Field& f, unsigned char* pData) {
  if (f.pDefault != nullptr && f.kind != Kind::Text) {
    memcpy(pData, f.pDefault, f.size);
    return;
  }
  const uint32_t n = f.elements();
  switch (f.kind) {
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Enum:
      if (f.defaultInteger != 0) {
        for (uint32_t i = 0; i < n; ++i) TCommonConvert_integer2Binary(pData, f.element, i, f.defaultInteger);
      }
      break;
    case Kind::Float:
      for (uint32_t i = 0; i < n && f.defaultFloat != 0; ++i) {
        auto value = static_cast<float>(f.defaultFloat);
        memcpy(pData + i * sizeof value, &value, sizeof value);
      }
      break;
    case Kind::Double:
      for (uint32_t i = 0; i < n && f.defaultFloat != 0; ++i) {
        memcpy(pData + i * sizeof f.defaultFloat, &f.defaultFloat, sizeof f.defaultFloat);
      }
      break;
    case Kind::Text:
      for (uint32_t i = 0; i < n && f.pDefault != nullptr; ++i) {
        // The field was zeroed: copying at most capacity - 1 characters keeps it terminated.
        strncpy(reinterpret_cast<char*>(pData) + i * f.element, static_cast<const char*>(f.pDefault), f.element - 1);
      }
      break;
    case Kind::Object:
      for (uint32_t i = 0; i < n; ++i) resetFields(*f.pTable, pData + i * f.element);
      break;
  }
}

void normalise(const Field& f, unsigned char* pData) {
  const uint32_t n = f.elements();
  switch (f.kind) {
    case Kind::Bool:
      // Any byte but 0 and 1 would be an invalid bool to the code that reads the record.
      for (uint32_t i = 0; i < n; ++i) pData[i] = pData[i] != 0 ? 1 : 0;
      break;
    case Kind::Enum:
      for (uint32_t i = 0; i < n; ++i) {
        auto value = static_cast<uint64_t>(TCommonConvert_integer2Binary_(false, pData, f.element, i));
        if (value >= f.valueCount) TCommonConvert_integer2Binary(pData, f.element, i, f.defaultInteger);
      }
      break;
    case Kind::Text:
      for (uint32_t i = 0; i < n; ++i) pData[(i + 1) * f.element - 1] = '\0';
      break;
    case Kind::Object:
      for (uint32_t i = 0; i < n; ++i) normaliseFields(*f.pTable, pData + i * f.element);
      break;
    case Kind::Integer:
    case Kind::Float:
    case Kind::Double:
      break;
  }
}

}  // namespace

void resetFields(const Table& table, unsigned char* pData) {
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    defaultOf(f, pData + f.offset);
  }
}

void normaliseFields(const Table& table, unsigned char* pData) {
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    normalise(f, pData + f.offset);
  }
}

int resetRecord(const Table& table, void* pConfig) {
  if (pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  // Zero first, so padding and fields without a default are 0.
  memset(pConfig, 0, table.size);
  resetFields(table, static_cast<unsigned char*>(pConfig));
  return RET_SUCCESS;
}

}  // namespace tunebank
