// What the reader and the writer share: the character classes (both must agree on what a line,
// white space and a comment marker are, or written text would not read back), text copies and
// the handle contexts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "t_common_result.h"

namespace cfgsect {

enum : unsigned char {
  kSpace = 1 << 0,   // blank, \t, \n, \v, \f, \r: skipped before a line, trimmed around keys and values
  kMarker = 1 << 1,  // '#', ';': a comment begins
  kKeyEnd = 1 << 2,  // where a key ends: '=', a marker or a NUL
  kValueEnd = 1 << 3 // where an unquoted value ends: a marker or a NUL
};

inline constexpr std::array<unsigned char, 256> kClass = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) t[c] |= kSpace;
  for (unsigned char c : {'#', ';'}) t[c] |= kMarker | kKeyEnd | kValueEnd;
  t['='] |= kKeyEnd;
  t[0] |= kKeyEnd | kValueEnd;
  return t;
}();

inline bool is(char c, unsigned char cls) { return (kClass[static_cast<unsigned char>(c)] & cls) != 0; }

// [pBegin, pEnd) as a new NUL-terminated text; NULL when memory runs out.
inline char* copyText(const char* pBegin, const char* pEnd) {
  const std::size_t length = static_cast<std::size_t>(pEnd - pBegin);
  auto* p = static_cast<char*>(std::malloc(length + 1));
  if (p) {
    std::memcpy(p, pBegin, length);
    p[length] = '\0';
  }
  return p;
}

// The reader's and the writer's handles: a zeroed context behind a pointer-sized integer.
template <typename Context>
RESULT openContext(std::uintptr_t* pHandle) {
  if (!pHandle || *pHandle) return RET_INVALID_PARM;
  void* pContext = std::calloc(1, sizeof(Context));
  if (!pContext) return RET_OUT_OF_MEMORY;
  *pHandle = reinterpret_cast<std::uintptr_t>(pContext);
  return RET_SUCCESS;
}

template <typename Context>
RESULT closeContext(std::uintptr_t* pHandle) {
  if (!pHandle || !*pHandle) return RET_INVALID_PARM;
  std::free(reinterpret_cast<Context*>(*pHandle));
  *pHandle = 0;
  return RET_SUCCESS;
}

// Delete handler of a queue of owned texts.
inline RESULT freeText(void** ppData) {
  std::free(*ppData);
  *ppData = nullptr;
  return RET_SUCCESS;
}

}  // namespace cfgsect
