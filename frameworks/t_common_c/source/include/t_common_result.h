/* Result codes of the framework libraries and their texts. */
#ifndef T_COMMON_RESULT_H
#define T_COMMON_RESULT_H

#include "result_codes.h"
#include "t_common_api.h"

TCOMMON_BEGIN_DECLS

/* The symbolic name of a code ("RET_SUCCESS" ...), or "UNKNOWN ERROR" for any value outside the
 * set. The text is static: never NULL, never freed. */
TCOMMON_API const char* TCommonError_text(int error);
/* What a code means, in a few words for a user ("the device is not open, ..."); a fixed text
 * for any value outside the set. Static, never NULL. */
TCOMMON_API const char* TCommonError_meaning(int error);

TCOMMON_END_DECLS

#endif
