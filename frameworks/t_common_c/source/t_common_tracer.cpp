// Tracer: the prefix of each line (timestamp, level word, location) and the tracer's own log
// file.
#include "t_common_tracer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "t_common_filesystem.h"
#include "t_common_handle.h"
#include "t_common_process.h"
#include "t_common_time.h"

namespace {

struct Context {
  TCommonTracerConfig_t openParam;
  bool isToBeClosed;  // the tracer created its stream and closes it
};

Context gDefault{};
std::once_flag gDefaultFilled;

// The default tracer is filled at first use, so that it reads the process's standard output.
void fillDefault() {
  std::call_once(gDefaultFilled, [] {
    gDefault.openParam = {TCommonTracerLevel_Debug, true, stdout, true, true};
  });
}

struct LevelWord {
  const char* plain;
  const char* colored;
};

constexpr LevelWord kLevelWords[] = {
    {"DEBUG ", "DEBUG "},
    {"INFO  ", "\x1b[0;32mINFO  \x1b[0m"},
    {"WARN  ", "\x1b[0;33mWARN  \x1b[0m"},
    {"ERROR ", "\x1b[0;31mERROR \x1b[0m"},
};

const char* levelWord(const TCommonTracerConfig_t& config, TCommonTracerLevel_t level) {
  if (!config.isLevel) {
    return "";
  }
  auto index = static_cast<unsigned>(level);
  if (index >= sizeof kLevelWords / sizeof kLevelWords[0]) {
    return "      ";
  }
  return config.isColor ? kLevelWords[index].colored : kLevelWords[index].plain;
}

// Opens path for writing, following no symbolic link on the way: an existing link in place of
// one of the folders or of the file itself makes the open fail instead of writing elsewhere.
int openNoFollow(const char* pPath) {
  char path[256] = {0};
  if (strlen(pPath) >= sizeof path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  strcpy(path, pPath);
  int dir = AT_FDCWD;
  char* pPart = path;
  for (char* pSlash; (pSlash = strchr(pPart, '/')) != nullptr; pPart = pSlash + 1) {
    *pSlash = '\0';
    int next = openat(dir, pPart, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = errno;
    if (dir != AT_FDCWD) {
      close(dir);
    }
    if (next < 0) {
      errno = error;
      return -1;
    }
    dir = next;
  }
  // O_NONBLOCK keeps a FIFO in the file's place from blocking the open; it is refused below.
  int fd = openat(dir, pPart, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  int error = errno;
  if (dir != AT_FDCWD) {
    close(dir);
  }
  if (fd < 0) {
    errno = error;
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  fchmod(fd, 0600);  // an older file keeps the mode it had otherwise
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The per-process log file ".NAME/v4l2/NAME.log" below the working folder.
RESULT createLogFile(Context* pContext) {
  char name[50] = {0};
  TCommonProcess_name(name, sizeof name);
  char path[128] = {0};
  snprintf(path, sizeof path, ".%s/%s/%s.log", name, "v4l2", name);
  char folder[128] = {0};
  memcpy(folder, path, sizeof folder);
  RESULT result = TCommonFilesystem_mkdirP(TCommonLibgen_dirname(folder));
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    return result;
  }
  int fd = openNoFollow(path);
  FILE* pStream = fd < 0 ? nullptr : fdopen(fd, "w");
  if (pStream == nullptr) {
    TCOMMON_TRACE_RESULT_ERRNO(RET_FAILURE);
    if (fd >= 0) {
      close(fd);
    }
    return RET_FAILURE;
  }
  setvbuf(pStream, nullptr, _IOLBF, 0);
  pContext->openParam.pFile = pStream;
  pContext->isToBeClosed = true;
  return RET_SUCCESS;
}

void closeOwnStream(Context* pContext) {
  if (pContext->isToBeClosed) {
    // The stream is gone after fclose() whatever it answers.
    fclose(pContext->openParam.pFile);
    pContext->openParam.pFile = nullptr;
    pContext->isToBeClosed = false;
  }
}

}  // namespace

TCommonTracerHandle_t hTracer = reinterpret_cast<TCommonTracerHandle_t>(&gDefault);

using basekit::fromHandle;

RESULT TCommonTracer_open(const TCommonTracerOpenParam_t* pParam, TCommonTracerHandle_t* pHandle) {
  Context* pContext = nullptr;
  RESULT result = basekit::openHandle(pHandle, pContext);
  if (result != RET_SUCCESS) {
    return result;
  }
  result = TCommonTracer_configSet(*pHandle, pParam);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
  }
  return result;
}

RESULT TCommonTracer_close(TCommonTracerHandle_t* pHandle) {
  auto* pContext = basekit::closingHandle<Context>(pHandle);
  if (pContext == nullptr) {
    return RET_INVALID_PARM;
  }
  closeOwnStream(pContext);
  if (pContext != &gDefault) {
    delete pContext;
    *pHandle = 0;
  }
  return RET_SUCCESS;
}

RESULT TCommonTracer_configGet(TCommonTracerHandle_t handle, TCommonTracerConfig_t* pParam) {
  fillDefault();
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  if (pParam != nullptr) {
    *pParam = fromHandle<Context>(handle)->openParam;
  }
  return RET_SUCCESS;
}

RESULT TCommonTracer_configSet(TCommonTracerHandle_t handle, const TCommonTracerConfig_t* pParam) {
  fillDefault();
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  auto* pContext = fromHandle<Context>(handle);
  if (pParam != nullptr) {
    if (pParam->pFile != pContext->openParam.pFile) {
      closeOwnStream(pContext);
    }
    pContext->openParam = *pParam;
  }
  if (pContext->openParam.pFile == nullptr) {
    return createLogFile(pContext);
  }
  return RET_SUCCESS;
}

RESULT TCommonTracer_prefixSet(TCommonTracerHandle_t handle, TCommonTracerLevel_t level, const char* pFile,
                               int line, const char* pFunction) {
  fillDefault();
  if (handle == 0) {
    return RET_INVALID_PARM;
  }
  const TCommonTracerConfig_t& config = fromHandle<Context>(handle)->openParam;
  if (static_cast<unsigned>(level) < static_cast<unsigned>(config.availableLevel)) {
    return RET_NOT_AVAILABLE;
  }
  if (config.pFile == nullptr) {
    return RET_WRONG_CONFIG;
  }
  // The prefix is composed on the caller's stack, so that threads tracing at once through one
  // tracer never share its parts.
  char timestamp[100] = {0};
  if (config.isTimestamp) {
    TCommonTime_timestamp(timestamp, sizeof timestamp);
  }
  char location[512] = {0};
  if (pFile != nullptr) {
    snprintf(location, 511, "%s:%d: %s(): ", pFile, line, pFunction != nullptr ? pFunction : "");
  }
  fprintf(config.pFile, "%s %s%s", timestamp, levelWord(config, level), location);
  return RET_SUCCESS;
}

void TCommonTracer_resultAt(TCommonTracerSite_t site, int code, TCommonTracerLevel_t level) {
  if (TCommonTracer_prefixSet(hTracer, level, site.pFile, site.line, site.pFunction) == RET_SUCCESS) {
    fprintf(TCommonTracer_file(hTracer), "%s(%d)\n", TCommonError_text(code), code);
  }
}

FILE* TCommonTracer_file(TCommonTracerHandle_t handle) {
  fillDefault();
  return handle == 0 ? nullptr : fromHandle<Context>(handle)->openParam.pFile;
}

char* TCommonTracer_errorMessage2(int error, char* pBuffer, size_t size) {
  char text[256] = {0};
  return basekit::copyCut(pBuffer, size, strerror_r(error, text, sizeof text));
}

char* TCommonTracer_errorMessage(char* pBuffer, size_t size) {
  return TCommonTracer_errorMessage2(errno, pBuffer, size);
}
