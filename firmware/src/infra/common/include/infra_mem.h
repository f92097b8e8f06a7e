/* Fill and copy wrappers used by every firmware module. */
#ifndef TALVERN_FW_INFRA_MEM_H
#define TALVERN_FW_INFRA_MEM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A null destination is traced on BUILTIN_FUNC_ERROR and nothing is written. */
void infra_memset(void *dst, int value, size_t len);
/* A null destination or source is traced on BUILTIN_FUNC_ERROR and nothing is written. */
void infra_memcpy(void *dst, const void *src, size_t len);

#ifdef __cplusplus
}
#endif

#endif
