// Path walk through a value tree, and small scans of JSON text.
#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "t_common_tracer.h"
#include "t_json_path.h"

namespace {

// Turns an empty value into an empty container of type, keeping its comments.
int retype(TJsonValue_t* pValue, TJsonValueType_t type) {
  if (pValue->type == type) return RET_SUCCESS;
  char* pComment = pValue->pComment;
  char* pComment2 = pValue->pComment2;
  // Detached first, so the conversion meets a node without comments and cannot reach their text;
  // they are put back whether it succeeds or fails.
  pValue->pComment = pValue->pComment2 = nullptr;
  int result = TJsonValue_to(pValue, type);
  pValue->pComment = pComment;
  pValue->pComment2 = pComment2;
  return result;
}

// One part of the path, NUL-terminated in the walk's own copy.
int step(TJsonValue_t** ppCurrent, const char* pPart) {
  TJsonValue_t* pCurrent = *ppCurrent;
  // The first character alone decides how a part is read: a digit makes it an index, so "12ab"
  // means element 12.
  if (isdigit(static_cast<unsigned char>(*pPart))) {
    size_t index = 0;
    // Sticks at SIZE_MAX instead of wrapping, so an overlong index fails the range check below
    // rather than landing on a real element; "12" goes 0, 1, 12.
    for (const char* p = pPart; isdigit(static_cast<unsigned char>(*p)); ++p)
      index = index > (SIZE_MAX - 9) / 10 ? SIZE_MAX : index * 10 + (*p - '0');
    if (TJsonValue_isEmpty(pCurrent)) {
      // The node stays an Array even when the index then proves out of range.
      int result = retype(pCurrent, TJsonValueType_Array);
      if (result != RET_SUCCESS) {
        TCOMMON_TRACE_RESULT(result);
        return result;
      }
    }
    if (pCurrent->type != TJsonValueType_Array) {
      TCOMMON_TRACE_RESULT(RET_NULL_POINTER);
      return RET_NULL_POINTER;
    }
    if (index >= pCurrent->holder.pArray->number) return RET_OUT_OF_RANGE; // elements are never made
    *ppCurrent = &pCurrent->holder.pArray->pValues[index];
    return RET_SUCCESS;
  }
  if (TJsonValue_isEmpty(pCurrent)) {
    int result = retype(pCurrent, TJsonValueType_Object);
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  if (pCurrent->type != TJsonValueType_Object) {
    TCOMMON_TRACE_RESULT(RET_NULL_POINTER);
    return RET_NULL_POINTER;
  }
  TJsonValue_t* pMember = TJsonValue_member(pCurrent, pPart);
  // NULL is taken as lack of memory, not as an absent name: the walk counts on this call to make a
  // member it does not find.
  if (pMember == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  *ppCurrent = pMember;
  return RET_SUCCESS;
}

// The end of a text scan: pEnd, or a NUL before it.
inline bool more(const char* p, const char* pEnd) { return p < pEnd && *p != '\0'; }

} // namespace

extern "C" {

// Walks one part at a time; step may convert empty nodes or add members on the way, and a later
// failure undoes none of it. *ppValue is written after each successful step, so after a failure it
// holds the last node reached. A path without parts, such as "/", succeeds and leaves it as it
// was.
int TJsonPath(TJsonValue_t* pValue, const char* pPath, TJsonValue_t** ppValue) {
  if (pValue == nullptr || pPath == nullptr || ppValue == nullptr) return RET_INVALID_PARM;
  // The walk ends its parts by writing NULs over the slashes, which the caller's const text must
  // not suffer.
  char* pCopy = strdup(pPath);
  if (pCopy == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  TJsonValue_t* pCurrent = pValue;
  int result = RET_SUCCESS;
  for (char* p = pCopy; *p != '\0';) {
    // Empty parts are skipped: "/a//b/" walks a, then b.
    if (*p == '/') {
      ++p;
      continue;
    }
    char* pStop = strchr(p, '/');
    if (pStop != nullptr) *pStop = '\0';
    result = step(&pCurrent, p);
    if (result != RET_SUCCESS) break;
    *ppValue = pCurrent;
    if (pStop == nullptr) break;
    p = pStop + 1;
  }
  free(pCopy);
  if (result != RET_SUCCESS) TCOMMON_TRACE_RESULT(result);
  return result;
}

// A NUL needs no test of its own: isspace is false for it, so the scan halts there too.
int TJsonUtility_ignoreSpaces(const char** ppCurrent, const char* pEnd) {
  if (ppCurrent == nullptr || *ppCurrent == nullptr || pEnd == nullptr) return RET_INVALID_PARM;
  while (*ppCurrent < pEnd && isspace(static_cast<unsigned char>(**ppCurrent))) ++*ppCurrent;
  return RET_SUCCESS;
}

// Counts one container's entries from the text behind its opening bracket, and adds the count to
// *pSize, which the caller must have set. In 1,[2,3],4] two commas lie at depth 0 and one at depth
// 1; the last entry adds one more, making 3.
int TJsonUtility_size(const char* pBegin, const char* pEnd, size_t* pSize) {
  if (pBegin == nullptr || pEnd == nullptr || pSize == nullptr) return RET_INVALID_PARM;
  long depth = 0;
  bool inString = false, seen = false;
  for (const char* p = pBegin; more(p, pEnd); ++p) {
    char c = *p;
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\' && more(p + 1, pEnd))
        ++p;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = seen = true;
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      // Leaves before seen is set, so an empty container adds nothing.
      if (--depth < 0) break; // the container's own closing bracket
    }
    if (c == ',' && depth == 0) ++*pSize;
    if (!isspace(static_cast<unsigned char>(c))) seen = true;
  }
  if (seen) ++*pSize;
  return RET_SUCCESS;
}

// Compares only the number of opening and closing brackets outside strings, both kinds on one
// counter; it is no syntax check.
int TJsonUtility_verify(const char* pBegin, const char* pEnd) {
  if (pBegin == nullptr || pEnd == nullptr) return RET_INVALID_PARM;
  long depth = 0;
  bool inString = false;
  for (const char* p = pBegin; more(p, pEnd); ++p) {
    char c = *p;
    if (inString) {
      if (c == '\\' && more(p + 1, pEnd))
        ++p;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') ++depth;
    // Fails at once, because "][" would be back at depth 0 by the end.
    if ((c == '}' || c == ']') && --depth < 0) return RET_FAILURE;
  }
  return depth == 0 ? RET_SUCCESS : RET_FAILURE;
}

// Copies the text, shortening only strings that begin with data: and carry the base64 marker. What
// exceeds size is dropped, and no NUL is written behind the copy.
int TJsonUtility_shortenForDisplay(const char* pBegin, const char* pEnd, size_t lengthMax, char* pBuffer, size_t size) {
  if (pBegin == nullptr || pEnd == nullptr || (pBuffer == nullptr && size != 0)) return RET_INVALID_PARM;
  static constexpr char kData[] = "data:";
  static constexpr char kMarker[] = ";base64,";
  size_t out = 0;
  // Checks the room for each character, as the three dots go out within a single pass of the loop.
  auto emit = [&](char c) {
    if (out < size) pBuffer[out++] = c;
  };
  bool inString = false, isCut = false, isEscaped = false;
  size_t count = 0;
  for (const char* p = pBegin; more(p, pEnd) && out < size; ++p) {
    char c = *p;
    if (c == '"' && !isEscaped) {
      emit(c);
      inString = !inString;
      isCut = false;
      if (inString) {
        count = 0;
        size_t rest = pEnd - p - 1;
        if (rest >= sizeof kData - 1 && memcmp(p + 1, kData, sizeof kData - 1) == 0) {
          // The marker must begin within 256 bytes of the quote.
          size_t span = pEnd - p < 256 + static_cast<long>(sizeof kMarker) ? pEnd - p : 256 + sizeof kMarker - 1;
          isCut = memmem(p, span, kMarker, sizeof kMarker - 1) != nullptr;
        }
      }
      continue;
    }
    // A second backslash clears the mark set by the first, so a quote after an escaped backslash
    // still closes the string.
    isEscaped = inString && c == '\\' && !isEscaped;
    if (inString && isCut) {
      // With lengthMax 10, nine characters are kept, the tenth becomes three dots and the rest is
      // dropped up to the closing quote; with 0 not even the dots appear.
      ++count;
      if (count < lengthMax) {
        emit(c);
      } else if (count == lengthMax) {
        emit('.');
        emit('.');
        emit('.');
      }
      continue;
    }
    emit(c);
  }
  return RET_SUCCESS;
}

} // extern "C"
