/* String comparison, trimming and character removal. */
#ifndef T_COMMON_STRING_H
#define T_COMMON_STRING_H

#include <stdbool.h>
#include <stddef.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

/* Byte-wise equality, optionally with both sides lowered as tolower() does; false when either
 * text is NULL. */
TCOMMON_API bool TCommonString_equal(const char* pChar, const char* pChar2, bool isIgnoreCase);
/* The same over at most length characters. */
TCOMMON_API bool TCommonString_equalWithLength(const char* pChar, const char* pChar2, size_t length, bool isIgnoreCase);
/* Removes in place every character of pChar that occurs in pChar2; returns pChar. */
TCOMMON_API char* TCommonString_erase(char* pChar, const char* pChar2);
/* *ppBegin: the first character that is not white space; *ppEnd: the last one (searched back
 * from the last character, not below *ppBegin). Returns *ppBegin; NULL for a NULL or empty text
 * (the outputs untouched). The text is not changed. */
TCOMMON_API char* TCommonString_trim(char* pBuffer, char** ppBegin, char** ppEnd);

TCOMMON_END_DECLS

#endif
