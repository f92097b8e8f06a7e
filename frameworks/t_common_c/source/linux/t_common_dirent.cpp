// Directory reading.
#include "t_common_dirent.h"

DIR* TCommonDirent_opendir(const char* pPath) {
  return pPath == nullptr ? nullptr : opendir(pPath);
}

struct dirent* TCommonDirent_readdir(DIR* pDir) {
  return pDir == nullptr ? nullptr : readdir(pDir);
}

RESULT TCommonDirent_closedir(DIR* pDir) {
  if (pDir == nullptr) {
    return RET_INVALID_PARM;
  }
  return closedir(pDir) == 0 ? RET_SUCCESS : RET_FAILURE;
}
