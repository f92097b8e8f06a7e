// File-system utilities: existence, length, extension, folder creation with parents, listing.
#include "t_common_filesystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "t_common_dirent.h"
#include "t_common_handle.h"

namespace {

// The extension of a listed name is cut to this many characters before it is compared.
constexpr size_t kListedExtension = 9;

// The text after the last '.' of the path's last part, or NULL.
const char* extensionOf(const char* pPath) {
  const char* pSlash = strrchr(pPath, '/');
  const char* pDot = strrchr(pSlash != nullptr ? pSlash + 1 : pPath, '.');
  return pDot != nullptr ? pDot + 1 : nullptr;
}

bool isListed(const char* pName, const char* pExtension) {
  if (pExtension == nullptr || *pExtension == '\0') {
    return true;
  }
  const char* pOwn = extensionOf(pName);
  std::string own = pOwn != nullptr ? std::string(pOwn).substr(0, kListedExtension) : std::string();
  return own == pExtension;
}

RESULT list(TCommonDQueueHandle_t hDQueue, const char* pExtension, const char* pPath, bool isAbsolute) {
  DIR* pDir = TCommonDirent_opendir(pPath);
  if (pDir == nullptr) {
    return RET_FAILURE;
  }
  std::vector<std::string> names;
  try {
    for (struct dirent* pEntry; (pEntry = TCommonDirent_readdir(pDir)) != nullptr;) {
      if (isListed(pEntry->d_name, pExtension)) {
        names.push_back(isAbsolute ? std::string(pPath) + "/" + pEntry->d_name : std::string(pEntry->d_name));
      }
    }
  } catch (...) {
    TCommonDirent_closedir(pDir);
    throw;
  }
  TCommonDirent_closedir(pDir);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcmp(a.c_str(), b.c_str()) < 0; });
  for (const std::string& name : names) {
    void* pCopy = strdup(name.c_str());
    if (pCopy == nullptr) {
      TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
      return RET_OUT_OF_MEMORY;
    }
    RESULT result = TCommonDQueue_pushBack(hDQueue, &pCopy);
    if (result != RET_SUCCESS) {
      free(pCopy);
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
  }
  return RET_SUCCESS;
}

}  // namespace

bool TCommonFilesystem_exists(const char* pFilename) {
  struct stat status {};
  return pFilename != nullptr && stat(pFilename, &status) == 0;
}

RESULT TCommonFilesystem_size(const char* pFilename, size_t* pSize) {
  if (pFilename == nullptr || pSize == nullptr) {
    return RET_INVALID_PARM;
  }
  FILE* pStream = basekit::openForReading(pFilename);
  if (pStream == nullptr) {
    return RET_FAILURE;
  }
  size_t length = 0;
  bool isSized = basekit::streamLength(pStream, &length);
  if (!isSized) {
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
  }
  fclose(pStream);
  if (!isSized) {
    return RET_FAILURE;
  }
  *pSize = length;
  return RET_SUCCESS;
}

char* TCommonFilesystem_extension(char* pBuffer, size_t size, const char* pPath) {
  if (pBuffer == nullptr || pPath == nullptr || size == 0) {
    return nullptr;
  }
  const char* pExtension = extensionOf(pPath);
  if (pExtension != nullptr) {
    size_t n = strnlen(pExtension, size - 1);
    memcpy(pBuffer, pExtension, n);
    pBuffer[n] = '\0';
  }
  return pBuffer;
}

RESULT TCommonFilesystem_mkdirP(const char* pPath) {
  if (pPath == nullptr || *pPath == '\0') {
    return RET_INVALID_PARM;
  }
  try {
    std::string path(pPath);
    if (path.size() > 1 && path.back() == '/') {
      path.pop_back();
    }
    // From the second character on, so that the leading '/' of an absolute path is no folder.
    for (size_t i = 1; i < path.size(); ++i) {
      if (path[i] == '/') {
        path[i] = '\0';
        TCommonSysStat_mkdir(path.c_str());
        path[i] = '/';
      }
    }
    return TCommonSysStat_mkdir(path.c_str());
  } catch (const std::bad_alloc&) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
}

RESULT TCommonFilesystem_ls(TCommonDQueueHandle_t hDQueue, const char* pExtension, const char* pPath, bool isAbsolute) {
  if (hDQueue == 0 || pPath == nullptr || *pPath == '\0') {
    return RET_INVALID_PARM;
  }
  TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Info, "TCommonDirent_opendir(): %s\n", pPath);
  try {
    return list(hDQueue, pExtension, pPath, isAbsolute);
  } catch (...) {  // only allocations throw here
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
}
