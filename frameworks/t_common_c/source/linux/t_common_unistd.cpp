// The process name, as the kernel reports it in the process's status file.
#include <unistd.h>

#include <cstdio>

#include "t_common_handle.h"
#include "t_common_process.h"

char* TCommonProcess_name(char* pBuffer, size_t size) {
  if (pBuffer == nullptr) {
    return nullptr;
  }
  char path[64] = {0};
  snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(getpid()));
  FILE* pStream = fopen(path, "re");
  if (pStream == nullptr) {
    return pBuffer;
  }
  char line[512] = {0};
  char name[256] = {0};
  while (fgets(line, sizeof line, pStream) != nullptr) {
    if (sscanf(line, "Name:%255s", name) == 1) {
      break;
    }
  }
  fclose(pStream);
  return basekit::copyCut(pBuffer, size, name);
}
