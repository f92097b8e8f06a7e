/* Export and linkage of the libbasekit C interface. */
#ifndef T_COMMON_API_H
#define T_COMMON_API_H

#define TCOMMON_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define TCOMMON_BEGIN_DECLS extern "C" {
#define TCOMMON_END_DECLS }
#else
#define TCOMMON_BEGIN_DECLS
#define TCOMMON_END_DECLS
#endif

#endif
