// The section walker of every ini mapper.
#include "protocol_initialization.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "result_codes.h"
#include "t_common_argument.h"
#include "t_common_convert.h"
#include "t_common_stdlib.h"
#include "t_common_string.h"

namespace tunebank {
namespace {

int failed(const TCommonTracerSite_t& site, int code) {
  TCommonTracer_resultAt(site, code, TCommonTracerLevel_Error);
  return code;
}

// The value text into the row's field; 6 when an integer does not fit its width.
int store(const Field& f, const char* pValue, unsigned char* pBase) {
  unsigned char* p = pBase + f.offset;
  switch (f.kind) {
    case Kind::Bool:
      *reinterpret_cast<bool*>(p) = TCommonString_equal(pValue, "true", true);
      return RET_SUCCESS;
    case Kind::Float: {
      const float value = TCommonStdlib_strtof(pValue, nullptr);
      memcpy(p, &value, sizeof value);
      return RET_SUCCESS;
    }
    case Kind::Text: {
      // Cut to the field, which always stays terminated.
      auto* pText = reinterpret_cast<char*>(p);
      memset(pText, 0, f.element);
      strncpy(pText, pValue, f.element - 1);
      return RET_SUCCESS;
    }
    default:
      return TCommonConvert_integer2Binary(p, f.element, 0, TCommonStdlib_strtol(pValue, nullptr, 10));
  }
}

// Applies the member to every row whose key it names.
int apply(const Table& keys, const TInitializationMember_t* pMember, unsigned char* pBase) {
  if (pMember->pKey == nullptr || pMember->pValue == nullptr) return RET_SUCCESS;
  for (uint32_t i = 0; i < keys.number; ++i) {
    const Field& f = keys.pFields[i];
    if (f.pKey == nullptr || !TCommonArgument_match(pMember->pKey, f.pKey)) continue;
    int result = store(f, pMember->pValue, pBase);
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

// The shortest text that reads back as the same float: 10 for 10.0, 29.97 for 29.97f.
void formatFloat(float value, char* pText, size_t size) {
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15f) {
    snprintf(pText, size, "%.0f", static_cast<double>(value));
    return;
  }
  for (int digits = 1; digits <= 9; ++digits) {
    snprintf(pText, size, "%.*g", digits, static_cast<double>(value));
    if (strtof(pText, nullptr) == value) return;
  }
}

// The field as the member's value text (malloc), or nullptr without memory.
char* format(const Field& f, const unsigned char* pBase) {
  const unsigned char* p = pBase + f.offset;
  char number[32];
  const char* pText = number;
  size_t length = 0;
  switch (f.kind) {
    case Kind::Bool:
      pText = *reinterpret_cast<const bool*>(p) ? "true" : "false";
      length = strlen(pText);
      break;
    case Kind::Float: {
      float value;
      memcpy(&value, p, sizeof value);
      formatFloat(value, number, sizeof number);
      length = strlen(number);
      break;
    }
    case Kind::Text:
      pText = reinterpret_cast<const char*>(p);
      length = strnlen(pText, f.element);
      break;
    default:
      // Counts of 8 bytes are written as signed numbers, so -1 goes out and comes back as -1.
      length = static_cast<size_t>(snprintf(number, sizeof number, "%" PRId64,
                                            TCommonConvert_integer2Binary_(f.isSigned, p, f.element, 0)));
      break;
  }
  auto* pValue = static_cast<char*>(malloc(length + 1));
  if (pValue != nullptr) {
    memcpy(pValue, pText, length);
    pValue[length] = '\0';
  }
  return pValue;
}

struct MemberDelete {
  void operator()(TInitializationMember_t* pMember) const { TInitializationMember_delete(&pMember); }
};
using Member = std::unique_ptr<TInitializationMember_t, MemberDelete>;

int appendMember(const Field& f, const unsigned char* pBase, TCommonDQueueHandle_t hMember) {
  TInitializationMember_t* pNew = nullptr;
  int result = TInitializationMember_create(&pNew);
  Member member(pNew);
  if (result != RET_SUCCESS) return result;
  if (f.pKey != nullptr) {
    member->pKey = strdup(f.pKey);
    member->pValue = format(f, pBase);
    if (member->pKey == nullptr || member->pValue == nullptr) return RET_OUT_OF_MEMORY;
  }
  void* pData = member.get();
  result = TCommonDQueue_pushBack(hMember, &pData);
  if (result == RET_SUCCESS) member.release();
  return result;
}

}  // namespace

int parseSection(const TCommonTracerSite_t& site, const Table& keys, TInitializationSection_t* pSection, void* pConfig) {
  if (pSection == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  // Into a copy first: a value that does not fit leaves the record as it was.
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[keys.size]);
  if (scratch == nullptr) return failed(site, RET_OUT_OF_MEMORY);
  memcpy(scratch.get(), pConfig, keys.size);
  int result = RET_SUCCESS;
  // Every member is taken from the front and put back at the end, so the section ends as it was.
  const size_t number = TCommonDQueue_length(pSection->hMember);
  for (size_t i = 0; i < number; ++i) {
    void* pData = nullptr;
    int step = TCommonDQueue_popFront(pSection->hMember, &pData);
    if (step != RET_SUCCESS) return failed(site, step);
    auto* pMember = static_cast<TInitializationMember_t*>(pData);
    if (result == RET_SUCCESS && pMember != nullptr) result = apply(keys, pMember, scratch.get());
    step = TCommonDQueue_pushBack(pSection->hMember, &pData);
    if (step != RET_SUCCESS) {
      TInitializationMember_delete(&pMember);
      return failed(site, step);
    }
  }
  if (result != RET_SUCCESS) return failed(site, result);
  memcpy(pConfig, scratch.get(), keys.size);
  return RET_SUCCESS;
}

int serializeSection(const TCommonTracerSite_t& site, const Table& keys, const void* pConfig, TInitializationSection_t* pSection) {
  if (pSection == nullptr || pConfig == nullptr) return RET_INVALID_PARM;
  for (uint32_t i = 0; i < keys.number; ++i) {
    int result = appendMember(keys.pFields[i], static_cast<const unsigned char*>(pConfig), pSection->hMember);
    if (result != RET_SUCCESS) return failed(site, result);
  }
  return RET_SUCCESS;
}

}  // namespace tunebank
