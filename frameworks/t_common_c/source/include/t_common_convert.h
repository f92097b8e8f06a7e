/* Float comparison and conversions between numbers, texts and packed integer arrays.
 * A packed array: element offset of stride bytes (1, 2, 4 or 8) at pData + offset * stride, in
 * the machine's byte order. */
#ifndef T_COMMON_CONVERT_H
#define T_COMMON_CONVERT_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

/* 0 when value - value2 (in single precision) lies strictly within +-0.000001 or is not a
 * number, else 1. */
TCOMMON_API int TCommonCompare_float(float value, float value2);
/* f with at most six decimals (f * 1000000 truncated); NaN, infinities and values whose
 * scaled form leaves the 64-bit range pass through unchanged. */
TCOMMON_API double TCommonConvert_float2Double(float f);
/* The hexadecimal text (a leading "0x" accepted) as a number. */
TCOMMON_API long TCommonConvert_hex2long(const char* pBuffer);
/* "0x%lx" into pBuffer (19 bytes hold any value), or into a new text the caller frees when
 * pBuffer is NULL (NULL when no memory). */
TCOMMON_API char* TCommonConvert_hex2long_(unsigned long value, char* pBuffer);
/* Stores the low bytes of data; 6 when data lies outside both the signed and the unsigned range
 * of the width (the truncated value stays stored), 10 pData NULL or stride 0, 0 otherwise
 * (a stride other than 1, 2, 4, 8 stores nothing). */
TCOMMON_API int TCommonConvert_integer2Binary(void* pData, size_t stride, size_t offset, int64_t data);
/* The same with the signed range only when isSigned, without range test otherwise. */
TCOMMON_API int TCommonConvert_integer2Binary_s(bool isSigned, void* pData, size_t stride, size_t offset, int64_t data);
/* Element offset widened to 64 bits, sign-extended when isSigned; 0 for pData NULL or a stride
 * other than 1, 2, 4, 8. */
TCOMMON_API int64_t TCommonConvert_integer2Binary_(bool isSigned, const void* pData, size_t stride, size_t offset);

TCOMMON_END_DECLS

#endif
