/* Tracer: timestamped, levelled log lines of the framework libraries.
 *
 * A line is written in two steps: TCommonTracer_prefixSet() decides whether a line of that level
 * prints and writes its prefix; only when it answered RET_SUCCESS the caller prints its message
 * to TCommonTracer_file(). The TCOMMON_TRACE* macros below do both. Every library traces through
 * hTracer, which refers to a built-in default tracer (coloured lines on standard output) until a
 * client stores a handle of its own there (0 silences every library). */
#ifndef T_COMMON_TRACER_H
#define T_COMMON_TRACER_H

#include <errno.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonTracerHandle_t;

typedef enum {
  TCommonTracerLevel_Debug = 0,
  TCommonTracerLevel_Info = 1,
  TCommonTracerLevel_Warning = 2,
  TCommonTracerLevel_Error = 3,
  TCommonTracerLevel_Sum = 4
} TCommonTracerLevel_t;

typedef struct {
  TCommonTracerLevel_t availableLevel; /* lowest level that prints; Sum prints nothing */
  bool isColor;                        /* colour the Info, Warning and Error words */
  FILE* pFile;                         /* where lines go; NULL: the tracer's own log file */
  bool isLevel;                        /* print the level word */
  bool isTimestamp;                    /* print the timestamp */
} TCommonTracerOpenParam_t;

typedef TCommonTracerOpenParam_t TCommonTracerConfig_t;

/* Where a line is traced from. Shared helpers take the site of the exported call that reached
 * them, so that their failure lines name that call. */
typedef struct {
  const char* pFile;
  int line;
  const char* pFunction;
} TCommonTracerSite_t;

#ifdef __cplusplus
#define TCOMMON_TRACER_SITE (TCommonTracerSite_t{__FILE__, __LINE__, __func__})
#else
#define TCOMMON_TRACER_SITE ((TCommonTracerSite_t){__FILE__, __LINE__, __func__})
#endif

/* The global tracer every library writes to. */
TCOMMON_API extern TCommonTracerHandle_t hTracer;

/* 13 pHandle NULL or already set, 5 no memory; otherwise the result of applying pParam as
 * TCommonTracer_configSet does (the handle is set even then and must be closed). pParam NULL:
 * level Debug, no colour, level word or timestamp, own log file. */
TCOMMON_API RESULT TCommonTracer_open(const TCommonTracerOpenParam_t* pParam, TCommonTracerHandle_t* pHandle);
/* 13 pHandle NULL or 0. Closes an own log file; frees the tracer and zeroes the handle, except
 * for the default tracer, which stays. */
TCOMMON_API RESULT TCommonTracer_close(TCommonTracerHandle_t* pHandle);
/* 13 for handle 0. */
TCOMMON_API RESULT TCommonTracer_configGet(TCommonTracerHandle_t handle, TCommonTracerConfig_t* pParam);
/* 13 for handle 0. A tracer left without stream creates its log file ".NAME/v4l2/NAME.log"
 * below the working folder (NAME: the process name; the file is private to the user and never
 * opened through a symbolic link); 1 when that fails. */
TCOMMON_API RESULT TCommonTracer_configSet(TCommonTracerHandle_t handle, const TCommonTracerConfig_t* pParam);
/* 13 handle 0, 10 level below the tracer's, 15 no stream, 0 prefix written. pFile NULL: no
 * location in the prefix. */
TCOMMON_API RESULT TCommonTracer_prefixSet(TCommonTracerHandle_t handle, TCommonTracerLevel_t level,
                                           const char* pFile, int line, const char* pFunction);
/* The tracer's stream (NULL for handle 0). */
TCOMMON_API FILE* TCommonTracer_file(TCommonTracerHandle_t handle);
/* The failure line "NAME(code)" through hTracer at level, located at site. */
TCOMMON_API void TCommonTracer_resultAt(TCommonTracerSite_t site, int code, TCommonTracerLevel_t level);
/* The system's text for errno, or for error, in at most size - 2 characters; returns pBuffer. */
TCOMMON_API char* TCommonTracer_errorMessage(char* pBuffer, size_t size);
TCOMMON_API char* TCommonTracer_errorMessage2(int error, char* pBuffer, size_t size);

TCOMMON_END_DECLS

/* A line through hTracer with the caller's location. */
#define TCOMMON_TRACE(level, ...)                                                                  \
  do {                                                                                             \
    if (TCommonTracer_prefixSet(hTracer, (level), __FILE__, __LINE__, __func__) == RET_SUCCESS)    \
      fprintf(TCommonTracer_file(hTracer), __VA_ARGS__);                                           \
  } while (0)

/* A line through hTracer without location. */
#define TCOMMON_TRACE_PLAIN(level, ...)                                                            \
  do {                                                                                             \
    if (TCommonTracer_prefixSet(hTracer, (level), NULL, 0, NULL) == RET_SUCCESS)                   \
      fprintf(TCommonTracer_file(hTracer), __VA_ARGS__);                                           \
  } while (0)

/* The failure line: "NAME(code)". */
#define TCOMMON_TRACE_RESULT(code) TCommonTracer_resultAt(TCOMMON_TRACER_SITE, (code), TCommonTracerLevel_Error)

/* The failure line of a system call: "NAME(code); error: 'system text'" (errno read first). */
#define TCOMMON_TRACE_RESULT_ERRNO(code)                                                           \
  do {                                                                                             \
    int tcommonErrno_ = errno;                                                                     \
    int tcommonCode_ = (code);                                                                     \
    char tcommonText_[256] = {0};                                                                  \
    TCOMMON_TRACE(TCommonTracerLevel_Error, "%s(%d); error: '%s'\n",                               \
                  TCommonError_text(tcommonCode_), tcommonCode_,                                   \
                  TCommonTracer_errorMessage2(tcommonErrno_, tcommonText_, sizeof tcommonText_));   \
  } while (0)

#endif
