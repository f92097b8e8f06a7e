// key=value texts.
#include "t_common_argument.h"

#include <cstring>

#include "t_common_stdlib.h"

char* TCommonArgument_key(const char* pText, char* pBuffer, size_t size) {
  if (pText == nullptr || pBuffer == nullptr || size == 0) {
    return pBuffer;
  }
  size_t n = strcspn(pText, "=");
  if (n > size - 1) {
    n = size - 1;
  }
  memcpy(pBuffer, pText, n);
  pBuffer[n] = '\0';
  return pBuffer;
}

bool TCommonArgument_match(const char* pText, const char* pKey) {
  if (pText == nullptr || pKey == nullptr) {
    return false;
  }
  size_t n = strcspn(pText, "=");
  return n != 0 && strlen(pKey) == n && memcmp(pText, pKey, n) == 0;
}

const char* TCommonArgument_value(const char* pText) {
  const char* pEqual = pText == nullptr ? nullptr : strchr(pText, '=');
  return pEqual == nullptr ? nullptr : pEqual + 1;
}

long TCommonArgument_valueInteger(const char* pText) {
  const char* pValue = TCommonArgument_value(pText);
  return pValue == nullptr ? 0 : TCommonStdlib_strtol(pValue, nullptr, 10);
}

float TCommonArgument_valueFloat(const char* pText) {
  const char* pValue = TCommonArgument_value(pText);
  return pValue == nullptr ? 0.0f : TCommonStdlib_strtof(pValue, nullptr);
}
