/* The memory-block allocator: the two reserved DMA regions of this build (the open region,
 * memory type 0, and the private region, type 1), handed out in blocks of 4096 bytes by best
 * fit, with copies in and out and aligned local copies ("maps"). One instance serves the
 * whole image; every user opens it. Addresses are 32-bit physical addresses. */
#ifndef KVO_MMB_H
#define KVO_MMB_H

#include <stdint.h>

#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KVO_MMB_MEM_OPEN 0u
#define KVO_MMB_MEM_PRIV 1u
#define KVO_MMB_GRANULARITY 4096u
#define KVO_MMB_ALLOC_FAILED 0xFFFFFFFFu

/* Map modes: read in and write back at unmap, read in only, write back only. */
#define KVO_MMB_MAP_READ_WRITE 0u
#define KVO_MMB_MAP_READ 1u
#define KVO_MMB_MAP_WRITE 2u

typedef struct KvoMmbBlock_s {
  struct KvoMmbBlock_s *next;
  uint32_t address;
  uint32_t size; /* a multiple of the granularity */
} KvoMmbBlock_t;

/* The block allocator of one region: the free list ascends by size, the used list by address. */
typedef struct {
  uint32_t alignedBase;
  uint32_t usableSize;
  uint32_t granularity;
  KvoMmbBlock_t *freeList;
  KvoMmbBlock_t *usedList;
} KvoMmbExt_t;

typedef struct {
  uint32_t refCount;
  uint32_t start;
  uint32_t size;
  KvoMmbExt_t *ext;
} KvoMmbRegion_t;

typedef struct {
  KvoMmbRegion_t *open;
  KvoMmbRegion_t *priv;
  osMutex mutex; /* every operation on the regions' lists and counts */
} KvoMmbHandle_t;

/* The 16 bytes before the pointer KvoMmbMap returns. */
typedef struct {
  uint32_t address;
  uint32_t length; /* rounded up to 8 */
  uint32_t mode;
  uint32_t raw;    /* the allocation the copy lies in */
} KvoMmbMapHeader_t;

/* The two regions of a build (its memory map). The open region lies at the end of the span
 * the memory map gives the private memory; the allocator keeps the two apart. */
typedef struct {
  uint32_t openStart;
  uint32_t openSize;
  uint32_t privStart;
  uint32_t privSize;
} KvoMmbRegionConfig_t;
extern const KvoMmbRegionConfig_t KvoMmbRegionConfig;

extern KvoMmbHandle_t *gMemCtx;

/* The singleton, created at the first call; later calls add a reference. Null on failure. */
KvoMmbHandle_t *KvoMmbOpen(void);
/* 0; 9 null handle or no regions; 12 a region already at 0; 1 blocks still in use at the
 * last close (the handle is gone all the same). */
RESULT KvoMmbClose(KvoMmbHandle_t *handle);
/* The block address (also through pAddress when given), or KVO_MMB_ALLOC_FAILED. */
uint32_t KvoMmbAlloc(KvoMmbHandle_t *handle, uint32_t size, uint32_t *pAddress, uint32_t memType);
/* 0; 9; 1 address in neither region; 12 region not open; 13 not the start of a block. */
RESULT KvoMmbFree(KvoMmbHandle_t *handle, uint32_t address);
/* 0; 9 null handle, buffer or no regions; 1 address in neither region; 12 region not open;
 * 6 length 0 or a range beyond the region's end. A length that is not a multiple of 8 is a
 * fatal assertion. */
RESULT KvoMmbRead(KvoMmbHandle_t *handle, uint32_t srcAddress, void *dst, uint32_t length);
RESULT KvoMmbWrite(KvoMmbHandle_t *handle, uint32_t dstAddress, const void *src, uint32_t length);
/* A 512-byte aligned local copy of the range through ppLocal; the results of KvoMmbRead and
 * 13 for a mode above 2, 5 without memory for the copy. */
RESULT KvoMmbMap(KvoMmbHandle_t *handle, uint32_t address, uint32_t length, uint32_t mode, void **ppLocal);
/* Writes the copy back unless it was mapped read only, then frees it. */
RESULT KvoMmbUnMap(KvoMmbHandle_t *handle, uint32_t unused, void *pLocal);
RESULT KvoMmbFlushCache(KvoMmbHandle_t *handle, uint32_t address, uint32_t size);

/* The block allocator itself. */
KvoMmbExt_t *KvoMmbExtCreate(uint32_t base, uint32_t size, uint32_t granularity);
uint32_t KvoMmbExtAlloc(KvoMmbExt_t *ext, uint32_t size);
RESULT KvoMmbExtFree(KvoMmbExt_t *ext, uint32_t address);
/* 0 when everything was returned and merged into one free block, else 1; frees all. */
RESULT KvoMmbExtDestroy(KvoMmbExt_t *ext);

#ifdef __cplusplus
}
#endif

#endif
