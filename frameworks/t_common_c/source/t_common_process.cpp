// Paths named after the process.
#include "t_common_process.h"

#include <cstdio>

#include "t_common_handle.h"

char* TCommonPaths_cache(char* pBuffer, size_t size) {
  if (pBuffer == nullptr || size == 0) {
    return nullptr;
  }
  char name[40] = {0};
  TCommonProcess_name(name, sizeof name);
  char path[64] = {0};
  snprintf(path, sizeof path, ".%s/%s/cache", name, "v4l2");
  return basekit::copyCut(pBuffer, size, path);
}
