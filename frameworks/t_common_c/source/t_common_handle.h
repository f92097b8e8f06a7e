// Shared steps of the library's handle objects and small text helpers (not installed).
#ifndef T_COMMON_HANDLE_H
#define T_COMMON_HANDLE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "t_common_tracer.h"

namespace basekit {

template <class Context>
Context* fromHandle(uintptr_t handle) {
  return reinterpret_cast<Context*>(handle);
}

// Every open call starts alike: 13 for a missing or used handle, 5 when the zeroed context cannot
// be allocated; the handle is stored before the rest of the work, so a half-done open is closed
// like any other.
template <class Context>
RESULT openHandle(uintptr_t* pHandle, Context*& pContext) {
  if (pHandle == nullptr || *pHandle != 0) {
    return RET_INVALID_PARM;
  }
  pContext = new (std::nothrow) Context{};
  if (pContext == nullptr) {
    return RET_OUT_OF_MEMORY;
  }
  *pHandle = reinterpret_cast<uintptr_t>(pContext);
  return RET_SUCCESS;
}

// The context behind a handle to be closed, or NULL when the address or the handle is missing.
template <class Context>
Context* closingHandle(const uintptr_t* pHandle) {
  return (pHandle == nullptr || *pHandle == 0) ? nullptr : fromHandle<Context>(*pHandle);
}

// Copies pSource into pBuffer keeping at most size - 2 characters (the texts of the process,
// time and tracer utilities), always terminated while size allows.
char* copyCut(char* pBuffer, size_t size, const char* pSource);

// fopen(pFilename, "rb") that refuses folders, as reading one can never give its content.
FILE* openForReading(const char* pFilename);

// The file's length by seeking to its end; false (errno set) when it cannot be read.
bool streamLength(FILE* pStream, size_t* pLength);

}  // namespace basekit

#endif
