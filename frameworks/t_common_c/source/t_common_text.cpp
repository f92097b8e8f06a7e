// Text and file helpers shared inside the library.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "t_common_handle.h"

namespace basekit {

char* copyCut(char* pBuffer, size_t size, const char* pSource) {
  if (pBuffer == nullptr || size == 0) {
    return pBuffer;
  }
  size_t n = 0;
  if (size >= 2) {
    n = strnlen(pSource, size - 2);
    memcpy(pBuffer, pSource, n);
  }
  pBuffer[n] = '\0';
  return pBuffer;
}

FILE* openForReading(const char* pFilename) {
  FILE* pStream = fopen(pFilename, "rbe");
  if (pStream == nullptr) {
    return nullptr;
  }
  struct stat status {};
  if (fstat(fileno(pStream), &status) == 0 && S_ISDIR(status.st_mode)) {
    fclose(pStream);
    errno = EISDIR;
    return nullptr;
  }
  return pStream;
}

bool streamLength(FILE* pStream, size_t* pLength) {
  if (fseeko(pStream, 0, SEEK_END) != 0) {
    return false;
  }
  off_t length = ftello(pStream);
  if (length < 0) {
    return false;
  }
  *pLength = static_cast<size_t>(length);
  return true;
}

}  // namespace basekit
