// Character classes and text copies shared by the reader and the writer: both must agree on
// what a line, white space and a comment marker are, or written text would not read back.
#pragma once

#include <array>
#include <cstddef>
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

// Delete handler of a queue of owned texts.
inline RESULT freeText(void** ppData) {
  std::free(*ppData);
  *ppData = nullptr;
  return RET_SUCCESS;
}

}  // namespace cfgsect
