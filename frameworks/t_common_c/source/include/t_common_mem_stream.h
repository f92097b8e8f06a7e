/* A stdio stream that writes into a growing text in memory. */
#ifndef T_COMMON_MEM_STREAM_H
#define T_COMMON_MEM_STREAM_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonMemStreamHandle_t;

/* Opens the stream; *ppStream (ppStream may be NULL) receives it. 13 pHandle NULL or set, or
 * *ppStream set (nothing opened); 5 no memory; 1 the stream cannot be opened. */
TCOMMON_API RESULT TCommonMemStream_open(TCommonMemStreamHandle_t* pHandle, FILE** ppStream);
/* Closes the stream; *ppBufferToBeFree (may be NULL) receives the NUL-terminated text, which the
 * caller frees, and *pSize (may be NULL) its length; a text not taken is freed. 13 pHandle NULL
 * or 0, or *ppBufferToBeFree set (nothing closed); 1 the stream cannot be closed. */
TCOMMON_API RESULT TCommonMemStream_close(TCommonMemStreamHandle_t* pHandle, char** ppBufferToBeFree, size_t* pSize);

TCOMMON_END_DECLS

#endif
