// Byte buffer: creation, copies, and whole or partial file loads and saves.
#include "t_common_buffer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "t_common_filesystem.h"
#include "t_common_handle.h"

namespace {

// Writes all n bytes at off, taking up short writes and interrupted calls.
bool writeAll(int fd, const unsigned char* pData, size_t n, off_t off) {
  while (n > 0) {
    ssize_t written = pwrite(fd, pData, n, off);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    pData += written;
    n -= static_cast<size_t>(written);
    off += written;
  }
  return true;
}

// The system's cause of the calling thread's last file operation; 0 after a success.
thread_local int tFileError = 0;

RESULT fileResult(RESULT result, int error) {
  tFileError = result == RET_SUCCESS ? 0 : error;
  return result;
}

// Digits only, at least one.
bool isNumber(const char* pText, size_t length) {
  if (length == 0) return false;
  for (size_t i = 0; i < length; ++i) {
    if (pText[i] < '0' || pText[i] > '9') return false;
  }
  return true;
}

// Removes the temporaries of the target that a process left when it died mid-save by a signal
// it could not catch (SIGKILL, SIGXFSZ): "DIR/.NAME.PID.N" whose PID no longer runs. One of a
// running process, this one included, may be a save in progress and stays.
void removeStale(const std::string& folder, const std::string& name) {
  const int savedErrno = errno;
  DIR* pFolder = opendir(folder.c_str());
  if (pFolder == nullptr) {
    errno = savedErrno;
    return;
  }
  const std::string prefix = "." + name.substr(0, 200) + ".";
  while (const dirent* pEntry = readdir(pFolder)) {
    const char* pName = pEntry->d_name;
    if (strncmp(pName, prefix.c_str(), prefix.size()) != 0) continue;
    const char* pPid = pName + prefix.size();
    const char* pDot = strchr(pPid, '.');
    if (pDot == nullptr || !isNumber(pPid, static_cast<size_t>(pDot - pPid)) || !isNumber(pDot + 1, strlen(pDot + 1)) ||
        pDot - pPid > 9) {
      continue;
    }
    const pid_t pid = static_cast<pid_t>(atol(pPid));
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    if (fstatat(dirfd(pFolder), pName, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
      unlinkat(dirfd(pFolder), pName, 0);
    }
  }
  closedir(pFolder);
  errno = savedErrno;
}

// A new, exclusive file beside pPath: "DIR/.NAME.PID.N" (the name cut so that it stays a valid
// file name). Created with the mode an existing file at pPath has, else as fopen() would.
int createBeside(const std::string& folder, const std::string& name, const char* pPath, std::string* pTemporary) {
  static std::atomic<unsigned> counter{0};
  struct stat status {};
  bool isExisting = stat(pPath, &status) == 0 && S_ISREG(status.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *pTemporary = folder + "/." + name.substr(0, 200) + "." + std::to_string(getpid()) + "." +
                  std::to_string(counter.fetch_add(1));
    int fd = open(pTemporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (isExisting) {
        fchmod(fd, status.st_mode & 07777);
      }
      return fd;
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  return -1;
}

// Starts the writeback of bytes just written, so that the sync at the end waits only for the
// last of them; where the system has no such call the sync writes them all.
void startWriteback(int fd, off_t off, size_t n) {
#ifdef SYNC_FILE_RANGE_WRITE
  sync_file_range(fd, off, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd, (void)off, (void)n;
#endif
}

}  // namespace

// A file being replaced: the new content goes to a temporary file beside it.
struct TCommonBufferSave {
  std::string target;
  std::string temporary;
  int fd = -1;
  off_t end = 0;  // where the next bytes go
  int error = 0;  // the errno of the first failed write; 0 while every write succeeded
};

namespace {

RESULT begin(const char* pFilename, size_t offset, TCommonBufferSave_t* pSave) {
  if (offset > static_cast<size_t>(LLONG_MAX)) {
    errno = EFBIG;
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    return RET_FAILURE;
  }
  pSave->target = pFilename;
  std::string folderCopy(pFilename);
  std::string nameCopy(pFilename);
  const std::string folder = TCommonLibgen_dirname(folderCopy.data());
  const std::string name = TCommonLibgen_basename(nameCopy.data());
  removeStale(folder, name);
  pSave->fd = createBeside(folder, name, pFilename, &pSave->temporary);
  if (pSave->fd < 0 && errno == ENOENT) {
    // Folders are made only when one is missing: a save beside an existing file takes no calls for them.
    RESULT result = TCommonFilesystem_mkdirP(folder.c_str());
    if (result != RET_SUCCESS) {
      TCOMMON_TRACE_RESULT(result);
      return result;
    }
    pSave->fd = createBeside(folder, name, pFilename, &pSave->temporary);
  }
  if (pSave->fd < 0) {
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    return RET_FAILURE;
  }
  // The bytes before offset read back as zeros, as in a file emptied and written at offset.
  // The file is new and empty: only an offset needs it longer.
  pSave->end = static_cast<off_t>(offset);
  if (offset != 0 && ftruncate(pSave->fd, pSave->end) != 0) {
    const int error = errno;
    close(pSave->fd);
    unlink(pSave->temporary.c_str());
    errno = error;
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Synced, closed and renamed over the target when every write succeeded and isWhole; else the
// temporary file goes.
RESULT end(TCommonBufferSave_t* pSave, bool isWhole) {
  bool isWritten = isWhole && pSave->error == 0 && fsync(pSave->fd) == 0;
  int error = pSave->error != 0 ? pSave->error : errno;
  if (close(pSave->fd) != 0 && isWritten) {
    isWritten = false;
    error = errno;
  }
  if (isWritten && rename(pSave->temporary.c_str(), pSave->target.c_str()) != 0) {
    isWritten = false;
    error = errno;
  }
  if (isWritten) {
    return RET_SUCCESS;
  }
  unlink(pSave->temporary.c_str());
  if (!isWhole && pSave->error == 0) {
    return RET_FAILURE;  // given up by the caller, for a failure of its own
  }
  errno = error;
  TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
  return RET_FAILURE;
}

}  // namespace

RESULT TCommonBuffer_create(TCommonBuffer_t** ppBuffer) {
  if (ppBuffer == nullptr || *ppBuffer != nullptr) {
    return RET_INVALID_PARM;
  }
  *ppBuffer = static_cast<TCommonBuffer_t*>(calloc(1, sizeof(TCommonBuffer_t)));
  return *ppBuffer == nullptr ? RET_OUT_OF_MEMORY : RET_SUCCESS;
}

RESULT TCommonBuffer_delete(TCommonBuffer_t** ppBuffer) {
  if (ppBuffer == nullptr) {
    return RET_INVALID_PARM;
  }
  if (*ppBuffer != nullptr) {
    TCommonBuffer_clear(*ppBuffer);
    free(*ppBuffer);
    *ppBuffer = nullptr;
  }
  return RET_SUCCESS;
}

RESULT TCommonBuffer_clear(TCommonBuffer_t* pBuffer) {
  if (pBuffer == nullptr) {
    return RET_INVALID_PARM;
  }
  if (pBuffer->isAllocated) {
    free(pBuffer->pBegin);
  }
  *pBuffer = TCommonBuffer_t{};
  return RET_SUCCESS;
}

RESULT TCommonBuffer_duplicate(const TCommonBuffer_t* pBuffer, TCommonBuffer_t** ppBuffer2) {
  if (pBuffer == nullptr || ppBuffer2 == nullptr || *ppBuffer2 != nullptr ||
      (pBuffer->pBegin == nullptr && pBuffer->size != 0)) {
    return RET_INVALID_PARM;
  }
  RESULT result = TCommonBuffer_create(ppBuffer2);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  TCommonBuffer_t* pCopy = *ppBuffer2;
  // One zero byte more keeps a duplicated text terminated, like a loaded one.
  pCopy->pBegin = pBuffer->size == SIZE_MAX ? nullptr : static_cast<unsigned char*>(calloc(pBuffer->size + 1, 1));
  if (pCopy->pBegin == nullptr) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return RET_OUT_OF_MEMORY;
  }
  if (pBuffer->size != 0) {
    memcpy(pCopy->pBegin, pBuffer->pBegin, pBuffer->size);
  }
  pCopy->size = pBuffer->size;
  pCopy->isAllocated = true;
  return RET_SUCCESS;
}

RESULT TCommonBuffer_load2(const char* pFilename, size_t offset, size_t size, TCommonBuffer_t* pBuffer) {
  if (pFilename == nullptr || pBuffer == nullptr) {
    return fileResult(RET_INVALID_PARM, 0);
  }
  TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Debug, "Buffer <<< %s, offset=%lu, size=%lu\n", pFilename,
                      static_cast<unsigned long>(offset), static_cast<unsigned long>(size));
  TCommonBuffer_clear(pBuffer);
  FILE* pStream = basekit::openForReading(pFilename);
  if (pStream == nullptr) {
    return fileResult(RET_FAILURE, errno);
  }
  size_t length = 0;
  if (!basekit::streamLength(pStream, &length)) {
    const int error = errno;
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    fclose(pStream);
    return fileResult(RET_FAILURE, error);
  }
  if (size != 0 && (offset > length || size > length - offset)) {
    fclose(pStream);
    return fileResult(RET_OUT_OF_RANGE, 0);
  }
  // Size 0 asks for the whole length, read from offset: only offset 0 can deliver it.
  size_t wanted = size != 0 ? size : length;
  // Not zeroed: the read fills every byte or the buffer goes; only the terminator is set.
  auto* pData = wanted == SIZE_MAX ? nullptr : static_cast<unsigned char*>(malloc(wanted + 1));
  if (pData == nullptr) {
    fclose(pStream);
    return fileResult(RET_OUT_OF_MEMORY, ENOMEM);
  }
  pData[wanted] = '\0';
  pBuffer->pBegin = pData;
  pBuffer->size = wanted;
  pBuffer->isAllocated = true;
  errno = 0;
  bool isRead = offset <= static_cast<size_t>(LLONG_MAX) && fseeko(pStream, static_cast<off_t>(offset), SEEK_SET) == 0 &&
                fread(pData, 1, wanted, pStream) == wanted;
  // A file cut while it was read ends early without a system error.
  const int error = errno != 0 ? errno : EIO;
  fclose(pStream);
  if (!isRead) {
    TCommonBuffer_clear(pBuffer);
    return fileResult(RET_FAILURE, error);
  }
  return fileResult(RET_SUCCESS, 0);
}

RESULT TCommonBuffer_save2(const TCommonBuffer_t* pBuffer, const char* pFilename, size_t offset) {
  if (pBuffer == nullptr || pBuffer->pBegin == nullptr || pFilename == nullptr) {
    return fileResult(RET_INVALID_PARM, 0);
  }
  TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Debug, "Buffer >>> %s, offset=%lu\n", pFilename,
                      static_cast<unsigned long>(offset));
  TCommonBufferSave_t* pSave = nullptr;
  RESULT result = TCommonBuffer_saveBegin(pFilename, offset, &pSave);
  if (result != RET_SUCCESS) {
    return result;
  }
  TCommonBuffer_saveAppend(pSave, pBuffer->pBegin, pBuffer->size);
  return TCommonBuffer_saveEnd(&pSave, true);
}

RESULT TCommonBuffer_saveBegin(const char* pFilename, size_t offset, TCommonBufferSave_t** ppSave) {
  if (pFilename == nullptr || ppSave == nullptr || *ppSave != nullptr) {
    return fileResult(RET_INVALID_PARM, 0);
  }
  TCommonBufferSave_t* pSave = nullptr;
  try {
    pSave = new TCommonBufferSave_t;
    RESULT result = begin(pFilename, offset, pSave);
    if (result != RET_SUCCESS) {
      const int error = errno;
      delete pSave;
      return fileResult(result, error);
    }
  } catch (const std::bad_alloc&) {
    delete pSave;
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    return fileResult(RET_OUT_OF_MEMORY, ENOMEM);
  }
  *ppSave = pSave;
  return fileResult(RET_SUCCESS, 0);
}

RESULT TCommonBuffer_saveAppend(TCommonBufferSave_t* pSave, const void* pData, size_t size) {
  if (pSave == nullptr || (pData == nullptr && size != 0)) {
    return RET_INVALID_PARM;
  }
  if (pSave->error != 0) {
    return RET_FAILURE;
  }
  if (size > static_cast<size_t>(LLONG_MAX - pSave->end)) {
    pSave->error = EFBIG;
    return RET_FAILURE;
  }
  if (!writeAll(pSave->fd, static_cast<const unsigned char*>(pData), size, pSave->end)) {
    pSave->error = errno;
    return RET_FAILURE;
  }
  startWriteback(pSave->fd, pSave->end, size);
  pSave->end += static_cast<off_t>(size);
  return RET_SUCCESS;
}

int TCommonBuffer_fileError(void) {
  return tFileError;
}

RESULT TCommonBuffer_saveEnd(TCommonBufferSave_t** ppSave, bool isWhole) {
  if (ppSave == nullptr || *ppSave == nullptr) {
    return fileResult(RET_INVALID_PARM, 0);
  }
  const bool isWriteFailed = (*ppSave)->error != 0;
  RESULT result = end(*ppSave, isWhole);
  const int error = errno;
  delete *ppSave;
  *ppSave = nullptr;
  // A replacement given up by its caller fails for the caller's reason unless a write failed too.
  return fileResult(result, isWhole || isWriteFailed ? error : 0);
}
