// One folder with owner-only access, and the POSIX path parts.
#include <sys/stat.h>

#include <cerrno>

#include "t_common_filesystem.h"
#include "t_common_tracer.h"

// Last: <libgen.h> makes basename() the POSIX one.
#include <libgen.h>

RESULT TCommonSysStat_mkdir(const char* pPath) {
  if (pPath == nullptr) {
    return RET_INVALID_PARM;
  }
  if (mkdir(pPath, 0700) == 0) {
    return RET_SUCCESS;
  }
  if (errno == EEXIST) {
    struct stat status {};
    if (stat(pPath, &status) == 0 && S_ISDIR(status.st_mode)) {
      return RET_SUCCESS;
    }
    errno = ENOTDIR;  // something else stands in the folder's place
  }
  TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
  return RET_FAILURE;
}

char* TCommonLibgen_dirname(char* pPath) {
  return dirname(pPath);
}

char* TCommonLibgen_basename(char* pPath) {
  return basename(pPath);
}
