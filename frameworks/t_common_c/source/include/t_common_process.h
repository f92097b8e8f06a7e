/* The running process: its name and its cache folder. */
#ifndef T_COMMON_PROCESS_H
#define T_COMMON_PROCESS_H

#include <stddef.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

/* The process name from its status file, at most size - 2 characters; returns pBuffer (left as
 * it was when the name cannot be read). */
TCOMMON_API char* TCommonProcess_name(char* pBuffer, size_t size);
/* ".NAME/v4l2/cache" (not created), at most size - 2 characters; NULL for pBuffer NULL or
 * size 0. */
TCOMMON_API char* TCommonPaths_cache(char* pBuffer, size_t size);

TCOMMON_END_DECLS

#endif
