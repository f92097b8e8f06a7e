/* key=value texts: the key is everything before the first '='. */
#ifndef T_COMMON_ARGUMENT_H
#define T_COMMON_ARGUMENT_H

#include <stdbool.h>
#include <stddef.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

/* The key (the whole text without '='), at most size - 1 characters, terminated; returns
 * pBuffer. */
TCOMMON_API char* TCommonArgument_key(const char* pText, char* pBuffer, size_t size);
/* True when the text's key equals pKey exactly (case counts); an empty key matches nothing. */
TCOMMON_API bool TCommonArgument_match(const char* pText, const char* pKey);
/* The text after the first '=', NULL without '='. */
TCOMMON_API const char* TCommonArgument_value(const char* pText);
/* The value read in base 10, or as a float; 0 without '='. */
TCOMMON_API long TCommonArgument_valueInteger(const char* pText);
TCOMMON_API float TCommonArgument_valueFloat(const char* pText);

TCOMMON_END_DECLS

#endif
