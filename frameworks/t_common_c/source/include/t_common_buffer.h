/* Byte buffer: file contents and rendered texts pass between the libraries in it. */
#ifndef T_COMMON_BUFFER_H
#define T_COMMON_BUFFER_H

#include <stdbool.h>
#include <stddef.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef struct {
  unsigned char* pBegin; /* the data, NULL when there is none */
  size_t offset;         /* a position kept by the buffer's users; the buffer only resets it */
  size_t size;           /* number of data bytes */
  void* pUserData;       /* free for the owner */
  bool isAllocated;      /* the buffer owns pBegin (malloc) and frees it */
} TCommonBuffer_t;

/* A zeroed buffer in *ppBuffer. 13 ppBuffer NULL or *ppBuffer set, 5 no memory. */
TCOMMON_API RESULT TCommonBuffer_create(TCommonBuffer_t** ppBuffer);
/* Frees owned data and the record; *ppBuffer becomes NULL. A NULL *ppBuffer is left alone. */
TCOMMON_API RESULT TCommonBuffer_delete(TCommonBuffer_t** ppBuffer);
/* Frees owned data and zeroes every field. */
TCOMMON_API RESULT TCommonBuffer_clear(TCommonBuffer_t* pBuffer);
/* A new buffer in *ppBuffer2 that owns a copy of the source's bytes. 13 pBuffer or ppBuffer2
 * NULL or *ppBuffer2 set; 5 no memory (a new buffer without data may already be in *ppBuffer2). */
TCOMMON_API RESULT TCommonBuffer_duplicate(const TCommonBuffer_t* pBuffer, TCommonBuffer_t** ppBuffer2);
/* Loads size bytes from offset of the file, or the whole file for size 0 (offset must then be
 * 0), followed by one zero byte. 13 missing argument, 1 file cannot be opened or read, 6 file
 * shorter than offset + size, 5 no memory. The buffer is cleared first and after a failure. */
TCOMMON_API RESULT TCommonBuffer_load2(const char* pFilename, size_t offset, size_t size, TCommonBuffer_t* pBuffer);
/* Replaces the file by offset zero bytes followed by the buffer's size bytes, creating the
 * file's folders (mode 0700). The new content is written beside the file and renamed over it
 * only when every write succeeded, so a failed save leaves the old file as it was.
 * 13 pBuffer, its pBegin or pFilename NULL; 1 the file cannot be written. */
TCOMMON_API RESULT TCommonBuffer_save2(const TCommonBuffer_t* pBuffer, const char* pFilename, size_t offset);

/* A file replaced as TCommonBuffer_save2 replaces it, by bytes handed over in parts, so that a
 * text need not be held whole and its first parts reach the disk while the rest is made. */
typedef struct TCommonBufferSave TCommonBufferSave_t;
/* Opens the replacement of the file in *ppSave: offset zero bytes, then what saveAppend adds.
 * 13 pFilename or ppSave NULL or *ppSave set; 5 no memory; 1 the file cannot be written. */
TCOMMON_API RESULT TCommonBuffer_saveBegin(const char* pFilename, size_t offset, TCommonBufferSave_t** ppSave);
/* Adds size bytes. 13 pSave NULL or pData NULL with size; 1 the bytes cannot be written (the
 * replacement then fails at its end). */
TCOMMON_API RESULT TCommonBuffer_saveAppend(TCommonBufferSave_t* pSave, const void* pData, size_t size);
/* Ends the replacement and frees it (*ppSave becomes NULL): with isWhole, and when every append
 * succeeded, the file is replaced; otherwise it stays as it was and the bytes written go.
 * 13 ppSave or *ppSave NULL; 1 the file was not replaced (a replacement given up as well). */
TCOMMON_API RESULT TCommonBuffer_saveEnd(TCommonBufferSave_t** ppSave, bool isWhole);
/* The system's cause (an errno value) of the calling thread's last load2, save2, saveBegin or
 * saveEnd: 0 after one that succeeded, or failed for no system reason (a save given up). */
TCOMMON_API int TCommonBuffer_fileError(void);

TCOMMON_END_DECLS

#endif
