/* Number parsing that traces out-of-range input instead of passing it on: a number out of range
 * gives 0 and a trace, a text without a number 0 silently. ppEnd (may be NULL) receives the end
 * position as the C library gives it. */
#ifndef T_COMMON_STDLIB_H
#define T_COMMON_STDLIB_H

#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

TCOMMON_API long TCommonStdlib_strtol(const char* pBegin, char** ppEnd, int32_t base);
TCOMMON_API float TCommonStdlib_strtof(const char* pBegin, char** ppEnd);
TCOMMON_API double TCommonStdlib_strtod(const char* pBegin, char** ppEnd);

TCOMMON_END_DECLS

#endif
