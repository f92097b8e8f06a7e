/* The one log routine of the media libraries: a coloured line on standard output, filtered by
 * the environment variable ISP_LOG_LEVEL (read at every line; unset means 4). Error lines print
 * from level 1, information lines from 4, debug lines from 5. */
#ifndef MEDIA_HAL_LOG_H
#define MEDIA_HAL_LOG_H

#include "media_hal_os.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum MediaLogKind_e {
    MEDIA_LOG_ERROR = 1,
    MEDIA_LOG_INFO = 4,
    MEDIA_LOG_DEBUG = 5,
} MediaLogKind_e;

/* ISP_LOG_LEVEL values. */
enum {
    ISP_LOG_LEVEL_NONE = 0,
    ISP_LOG_LEVEL_ERROR = 1,
    ISP_LOG_LEVEL_WARNING = 2,
    ISP_LOG_LEVEL_FIXME = 3,
    ISP_LOG_LEVEL_INFO = 4,
    ISP_LOG_LEVEL_DEBUG = 5,
    ISP_LOG_LEVEL_LOG = 6,
    ISP_LOG_LEVEL_TRACE = 7,
    ISP_LOG_LEVEL_VERBOSE = 8,
};

MEDIA_HAL_API void media_log(MediaLogKind_e kind, const char *tag, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));

#define MEDIA_LOGE(tag, ...) media_log(MEDIA_LOG_ERROR, tag, __VA_ARGS__)
#define MEDIA_LOGI(tag, ...) media_log(MEDIA_LOG_INFO, tag, __VA_ARGS__)
#define MEDIA_LOGD(tag, ...) media_log(MEDIA_LOG_DEBUG, tag, __VA_ARGS__)

#ifdef __cplusplus
}
#endif

#endif
