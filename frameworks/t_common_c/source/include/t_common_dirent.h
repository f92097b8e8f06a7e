/* Directory reading. */
#ifndef T_COMMON_DIRENT_H
#define T_COMMON_DIRENT_H

#include <dirent.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

/* NULL when the folder cannot be opened. */
TCOMMON_API DIR* TCommonDirent_opendir(const char* pPath);
/* The next entry, NULL at the end. */
TCOMMON_API struct dirent* TCommonDirent_readdir(DIR* pDir);
/* 0, or 1 when the system refused. */
TCOMMON_API RESULT TCommonDirent_closedir(DIR* pDir);

TCOMMON_END_DECLS

#endif
