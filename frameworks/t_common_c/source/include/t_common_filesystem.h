/* Files, folders and path parts. */
#ifndef T_COMMON_FILESYSTEM_H
#define T_COMMON_FILESYSTEM_H

#include <stdbool.h>
#include <stddef.h>

#include "t_common_dqueue.h"
#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

/* True when the path's status can be read (a file or a folder). */
TCOMMON_API bool TCommonFilesystem_exists(const char* pFilename);
/* The file's length in *pSize. 13 missing argument, 1 cannot be opened or sized. */
TCOMMON_API RESULT TCommonFilesystem_size(const char* pFilename, size_t* pSize);
/* The text after the last '.' of the path's last part, at most size - 1 characters; returns
 * pBuffer (unchanged when there is no extension); NULL for pBuffer or pPath NULL or size 0. */
TCOMMON_API char* TCommonFilesystem_extension(char* pBuffer, size_t size, const char* pPath);
/* Creates the folder and every missing folder above it (mode 0700). 13 NULL or empty path; 1
 * the folder does not exist at the end. */
TCOMMON_API RESULT TCommonFilesystem_mkdirP(const char* pPath);
/* Creates one folder (mode 0700); 0 also when the folder exists, 1 otherwise. */
TCOMMON_API RESULT TCommonSysStat_mkdir(const char* pPath);
/* POSIX dirname and basename: the argument may be changed, pass a copy. */
TCOMMON_API char* TCommonLibgen_dirname(char* pPath);
TCOMMON_API char* TCommonLibgen_basename(char* pPath);
/* Pushes the folder's entry names ("." and ".." included), sorted byte-wise, at the back of
 * hDQueue as malloc'ed texts. pExtension (not NULL, not empty) keeps only names whose extension,
 * cut to 9 characters, equals it. isAbsolute prefixes each name with "pPath/".
 * 13 hDQueue 0 or pPath NULL or empty, 1 the folder cannot be opened, 5 no memory. */
TCOMMON_API RESULT TCommonFilesystem_ls(TCommonDQueueHandle_t hDQueue, const char* pExtension, const char* pPath, bool isAbsolute);

TCOMMON_END_DECLS

#endif
