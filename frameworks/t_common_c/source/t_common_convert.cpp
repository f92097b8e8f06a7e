// Float comparison and conversions between numbers, texts and packed integer arrays.
#include "t_common_convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "t_common_stdlib.h"

namespace {

// Hexadecimal text of any unsigned long: "0x" and 16 digits.
constexpr size_t kHexText = 19;

struct Width {
  size_t stride;
  int64_t signedMin;
  int64_t signedMax;
  int64_t unsignedMax;
};

constexpr Width kWidths[] = {
    {1, INT8_MIN, INT8_MAX, UINT8_MAX},
    {2, INT16_MIN, INT16_MAX, UINT16_MAX},
    {4, INT32_MIN, INT32_MAX, UINT32_MAX},
    {8, INT64_MIN, INT64_MAX, INT64_MAX},
};

enum class Range { SignedOrUnsigned, Signed, None };

const Width* widthOf(size_t stride) {
  for (const Width& width : kWidths) {
    if (width.stride == stride) {
      return &width;
    }
  }
  return nullptr;
}

template <class T>
void storeAs(void* pData, size_t offset, int64_t data) {
  auto value = static_cast<T>(data);
  memcpy(static_cast<unsigned char*>(pData) + offset * sizeof(T), &value, sizeof(T));
}

template <class T>
T loadAs(const void* pData, size_t offset) {
  T value;
  memcpy(&value, static_cast<const unsigned char*>(pData) + offset * sizeof(T), sizeof(T));
  return value;
}

int store(void* pData, size_t stride, size_t offset, int64_t data, Range range) {
  if (pData == nullptr || stride == 0) {
    return RET_NOT_AVAILABLE;
  }
  const Width* pWidth = widthOf(stride);
  if (pWidth == nullptr) {
    return RET_SUCCESS;
  }
  switch (stride) {
    case 1: storeAs<uint8_t>(pData, offset, data); break;
    case 2: storeAs<uint16_t>(pData, offset, data); break;
    case 4: storeAs<uint32_t>(pData, offset, data); break;
    default: storeAs<uint64_t>(pData, offset, data); break;
  }
  if (stride == 8 || range == Range::None) {
    return RET_SUCCESS;
  }
  int64_t max = range == Range::Signed ? pWidth->signedMax : pWidth->unsignedMax;
  return (data < pWidth->signedMin || data > max) ? RET_OUT_OF_RANGE : RET_SUCCESS;
}

}  // namespace

int TCommonCompare_float(float value, float value2) {
  auto difference = static_cast<double>(value - value2);
  if (std::isnan(difference)) {
    return 0;
  }
  return (difference > -0.000001 && difference < 0.000001) ? 0 : 1;
}

double TCommonConvert_float2Double(float f) {
  float scaled = f * 1000000.0f;
  // 2^63 is exact in single precision; beyond it (or for NaN and infinities) no 64-bit integer
  // holds the scaled value, and the float passes through as it is.
  constexpr float kLimit = 9223372036854775808.0f;
  if (!(scaled < kLimit && scaled >= -kLimit)) {
    return f;
  }
  return static_cast<double>(static_cast<int64_t>(scaled)) / 1000000.0;
}

long TCommonConvert_hex2long(const char* pBuffer) {
  return TCommonStdlib_strtol(pBuffer, nullptr, 16);
}

char* TCommonConvert_hex2long_(unsigned long value, char* pBuffer) {
  if (pBuffer == nullptr) {
    pBuffer = static_cast<char*>(calloc(kHexText, 1));
    if (pBuffer == nullptr) {
      return nullptr;
    }
  }
  snprintf(pBuffer, kHexText, "0x%lx", value);
  return pBuffer;
}

int TCommonConvert_integer2Binary(void* pData, size_t stride, size_t offset, int64_t data) {
  return store(pData, stride, offset, data, Range::SignedOrUnsigned);
}

int TCommonConvert_integer2Binary_s(bool isSigned, void* pData, size_t stride, size_t offset, int64_t data) {
  return store(pData, stride, offset, data, isSigned ? Range::Signed : Range::None);
}

int64_t TCommonConvert_integer2Binary_(bool isSigned, const void* pData, size_t stride, size_t offset) {
  if (pData == nullptr) {
    return 0;
  }
  switch (stride) {
    case 1: return isSigned ? loadAs<int8_t>(pData, offset) : loadAs<uint8_t>(pData, offset);
    case 2: return isSigned ? loadAs<int16_t>(pData, offset) : loadAs<uint16_t>(pData, offset);
    case 4: return isSigned ? loadAs<int32_t>(pData, offset) : static_cast<int64_t>(loadAs<uint32_t>(pData, offset));
    case 8: return loadAs<int64_t>(pData, offset);
    default: return 0;
  }
}
