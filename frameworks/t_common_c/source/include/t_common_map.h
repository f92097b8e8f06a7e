/* String-keyed map of owned slots, in insertion order. Keys are compared byte for byte; a key
 * may be added twice (lookups find the oldest). The map takes no lock. */
#ifndef T_COMMON_MAP_H
#define T_COMMON_MAP_H

#include <stddef.h>
#include <stdint.h>

#include "t_common_result.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TCommonMapHandle_t;

/* One slot, allocated by the caller with malloc and owned by the map once added. */
typedef union {
  void* pObject;
  int (*pFunction)(void*);
  int (*pFunction2)(void*, void*);
  int (*pFunction3)(void*, void*, void*);
} TCommonMapSlot_t;

typedef struct {
  /* Releases the object at *ppObject (the slot's first member); may be NULL. */
  RESULT (*pFree)(void** ppObject);
} TCommonMapOpenParam_t;

/* 13 pHandle NULL or set, 5 no memory. */
TCOMMON_API RESULT TCommonMap_open(const TCommonMapOpenParam_t* pParam, TCommonMapHandle_t* pHandle);
/* 13 pHandle NULL or 0. Releases every pair (a failing pFree is traced, the walk goes on). */
TCOMMON_API RESULT TCommonMap_close(TCommonMapHandle_t* pHandle);
/* Takes *ppSlot over (it becomes NULL). 13 handle 0, key NULL or empty, ppSlot or *ppSlot NULL;
 * 5 no memory (nothing added). */
TCOMMON_API RESULT TCommonMap_add(TCommonMapHandle_t handle, const char* pKey, TCommonMapSlot_t** ppSlot);
/* Lends the slot of the oldest pair with that key. 13 handle 0, key NULL or empty, ppSlot NULL
 * or *ppSlot set; 6 no such key. */
TCOMMON_API RESULT TCommonMap_get(TCommonMapHandle_t handle, const char* pKey, TCommonMapSlot_t** ppSlot);
/* Releases the oldest pair with that key. 13 handle 0, key NULL or empty; 6 no such key; a
 * failing pFree's code (the pair then stays). */
TCOMMON_API RESULT TCommonMap_remove(TCommonMapHandle_t handle, const char* pKey);
/* The map's own key at index_ (not to be freed). 13 handle 0, ppKey NULL or *ppKey set; 6 index_
 * past the end. */
TCOMMON_API RESULT TCommonMap_key(TCommonMapHandle_t handle, size_t index_, const char** ppKey);
/* 13 handle 0 or pSize NULL. */
TCOMMON_API RESULT TCommonMap_size(TCommonMapHandle_t handle, size_t* pSize);

TCOMMON_END_DECLS

#endif
