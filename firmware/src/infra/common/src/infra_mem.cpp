/*
 * Puts a null check in front of the C library's memset and memcpy: a null pointer is traced and
 * the call returns before touching memory, even when len is 0.
 */
#include "infra_mem.h"

#include <string.h>

#include "trace.h"

CREATE_TRACER(BUILTIN_FUNC_ERROR, "BUILTIN_FUNC_ERROR: ", TRACE_LEVEL_ERROR, 1);

extern "C" void infra_memset(void *dst, int value, size_t len)
{
    if (dst == nullptr) {
        trace(0, BUILTIN_FUNC_ERROR, "%s: memset failed\n", __func__);
        return;
    }
    memset(dst, value, len);
}

extern "C" void infra_memcpy(void *dst, const void *src, size_t len)
{
    if (dst == nullptr || src == nullptr) {
        trace(0, BUILTIN_FUNC_ERROR, "%s: memcpy failed\n", __func__);
        return;
    }
    memcpy(dst, src, len);
}
