// String comparison, trimming and character removal.
#include "t_common_string.h"

#include <cctype>
#include <cstring>

namespace {

unsigned char folded(char c, bool isIgnoreCase) {
  auto byte = static_cast<unsigned char>(c);
  return isIgnoreCase ? static_cast<unsigned char>(tolower(byte)) : byte;
}

bool isSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool TCommonString_equalWithLength(const char* pChar, const char* pChar2, size_t length, bool isIgnoreCase) {
  if (pChar == nullptr || pChar2 == nullptr) {
    return false;
  }
  for (size_t i = 0; i < length; ++i) {
    if (folded(pChar[i], isIgnoreCase) != folded(pChar2[i], isIgnoreCase)) {
      return false;
    }
    if (pChar[i] == '\0') {
      return true;
    }
  }
  return true;
}

bool TCommonString_equal(const char* pChar, const char* pChar2, bool isIgnoreCase) {
  return TCommonString_equalWithLength(pChar, pChar2, static_cast<size_t>(-1), isIgnoreCase);
}

char* TCommonString_erase(char* pChar, const char* pChar2) {
  if (pChar == nullptr || pChar2 == nullptr) {
    return pChar;
  }
  char* pOut = pChar;
  for (const char* pIn = pChar; *pIn != '\0'; ++pIn) {
    if (strchr(pChar2, *pIn) == nullptr) {
      *pOut++ = *pIn;
    }
  }
  *pOut = '\0';
  return pChar;
}

char* TCommonString_trim(char* pBuffer, char** ppBegin, char** ppEnd) {
  if (pBuffer == nullptr || *pBuffer == '\0' || ppBegin == nullptr || ppEnd == nullptr) {
    return nullptr;
  }
  char* pBegin = pBuffer;
  while (*pBegin != '\0' && isSpace(*pBegin)) {
    ++pBegin;
  }
  char* pEnd = pBuffer + strlen(pBuffer) - 1;
  while (pEnd > pBegin && isSpace(*pEnd)) {
    --pEnd;
  }
  *ppBegin = pBegin;
  *ppEnd = pEnd;
  return pBegin;
}
