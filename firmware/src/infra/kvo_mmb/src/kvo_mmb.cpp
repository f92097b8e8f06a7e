// The allocator's handle: the singleton over the two regions, allocation by memory type,
// release, copies and maps by address.
#include <string.h>

#include <atomic>
#include <initializer_list>

#include "brn_cache.h"
#include "fw_addr.h"
#include "fw_assert.h"
#include "kvo_mmb.h"
#include "kvo_mmb_private.h"

// Turns handle calls into work on one of two region allocators: allocation picks the region by
// memory type, while release and copies find it from the address. Opening and closing hold an
// atomic flag that guards gMemCtx; the handle's mutex guards counts and lists and is taken after
// the flag when both are needed. Reads and writes share one range check and then copy directly. A
// map is a heap copy with a header in front, which tells KvoMmbUnMap where to write back and what
// to free. Pair each successful KvoMmbOpen with one KvoMmbClose.
CREATE_TRACER(KVO_MMB_INFO, "KVO_MMB_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(KVO_MMB_ERROR, "KVO_MMB_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(KVO_MMB_DEBUG, "KVO_MMB_DEBUG: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(KVO_MMB_FPGA_DEBUG, "KVO_MMB_FPGA_DEBUG: ", TRACE_LEVEL_INFO, 1);

extern "C" {
KvoMmbHandle_t *gMemCtx = nullptr;
}

namespace {

// KvoMmbMap steps back by this size from the aligned copy, and both kMapSlack and kMapOffset count
// on 16 bytes, so a larger header needs new values for them.
static_assert(sizeof(KvoMmbMapHeader_t) == 16, "the header right before a map's copy");
constexpr uint32_t kCopyAlign = 512;
// Covers the latest start the copy can have. Cut down to a multiple of 8, the request is len8 +
// 528; a heap address of 0x11F8 puts the copy at 0x1400, 520 bytes in, and len8 bytes still fit.
constexpr uint32_t kMapSlack = 535;  // the header and the alignment of the copy
// 16 for the header plus 511 to round up: heap address 0x1000 gives 0x120F, cut to 0x1200, with
// the header at 0x11F0.
constexpr uint32_t kMapOffset = 527;

// The first open and the last close race between the threads that open the allocator.
std::atomic_flag singletonLock = ATOMIC_FLAG_INIT;

bool hasRegions(const KvoMmbHandle_t *h) { return h && h->open && h->priv; }

// Subtracting first avoids start + size, which would wrap to 0 for a region ending at 4 GiB.
bool contains(const KvoMmbRegion_t *r, uint32_t address) { return address >= r->start && address - r->start < r->size; }

// The count starts at 1 for the KvoMmbOpen that creates the region. KvoMmbExtCreate refuses a span
// of one granule or less; the result is then null and the record is freed again.
KvoMmbRegion_t *newRegion(uint32_t start, uint32_t size) {
  auto *r = static_cast<KvoMmbRegion_t *>(osMalloc(sizeof(KvoMmbRegion_t)));
  if (!r) return nullptr;
  *r = {1, start, size, KvoMmbExtCreate(start, size, KVO_MMB_GRANULARITY)};
  if (!r->ext) {
    trace(0, KVO_MMB_ERROR,
          "%s:Creating ext mem allocator failed, BaseAddr=0x%x, Size=0x%x, Align=0x%x (result=%d)\n", "KvoMmbOpen",
          start, size, KVO_MMB_GRANULARITY, RET_OUT_OF_MEMORY);
    osFree(r);
    return nullptr;
  }
  trace(0, KVO_MMB_INFO, "%s:reservedMemBase: 0x%08lX, reservedMemSize: 0x%08lX\n\n", "KvoMmbOpen",
        static_cast<unsigned long>(start), static_cast<unsigned long>(size));
  return r;
}

// Accepts null because the failure path of KvoMmbOpen also comes here when the open region itself
// could not be made.
void deleteRegion(KvoMmbRegion_t *r) {
  if (!r) return;
  if (r->ext) KvoMmbExtDestroy(r->ext);
  osFree(r);
}

// The build's private span ends with the open region: the private allocator stops where the
// open region starts, so no block of one overlaps the other.
KvoMmbRegionConfig_t disjoint(KvoMmbRegionConfig_t c) {
  // The ends are 64-bit so that a span reaching the top of the address range does not wrap and
  // pass for disjoint.
  const uint64_t privEnd = uint64_t{c.privStart} + c.privSize, openEnd = uint64_t{c.openStart} + c.openSize;
  if (c.openStart >= privEnd || openEnd <= c.privStart) return c;
  if (c.openStart > c.privStart) {
    // A private span of 0x1001000 bytes at 0x1D0A6000, with the open region at 0x1E0A5000, shrinks
    // to 0xFFF000 bytes. Private memory beyond the open region would be dropped as well, since an
    // allocator manages one contiguous span.
    c.privSize = c.openStart - c.privStart;
  } else {
    // Here the open region covers the private start, so private memory begins behind it. If
    // nothing is left the size becomes 0, which KvoMmbExtCreate refuses, and the whole open fails.
    c.privSize = openEnd >= privEnd ? 0 : static_cast<uint32_t>(privEnd - openEnd);
    c.privStart = static_cast<uint32_t>(openEnd);
  }
  return c;
}

// The region an address lies in (the open one first), or null after the trace.
KvoMmbRegion_t *regionOf(KvoMmbHandle_t *h, uint32_t address, const char *fn) {
  if (contains(h->open, address)) return h->open;
  if (contains(h->priv, address)) return h->priv;
  trace(0, KVO_MMB_ERROR, "%s Wrong mem base\n", fn);
  return nullptr;
}

// The checks every copy makes; 0 and the region's bounds when the range may be copied. A
// range may end exactly at the region's end.
RESULT checkRange(KvoMmbHandle_t *h, uint32_t address, uint32_t length, const char *fn) {
  if (!hasRegions(h)) return RET_NULL_POINTER;
  uint32_t start, size;
  {
    osMutexGuard lock(&h->mutex);
    if (!lock.ok()) return RET_FAILURE;
    KvoMmbRegion_t *r = regionOf(h, address, fn);
    if (!r) return RET_FAILURE;
    if (r->refCount == 0) return RET_WRONG_STATE;
    start = r->start;
    size = r->size;
  }
  // The address is known to lie in the region, so the subtraction gives the bytes left, at least
  // 1. With 8 left, a length of 8 passes and 16 is refused. The limit is the region's end, not
  // that of an allocated block.
  if (length == 0 || length > start + size - address) {
    trace(0, KVO_MMB_ERROR, "reservedMemBase: 0x%08lX, reservedMemSize: 0x%08lX, mem_address:0x%08lX, byte_size: 0x%08lX\n\n",
          static_cast<unsigned long>(start), static_cast<unsigned long>(size), static_cast<unsigned long>(address),
          static_cast<unsigned long>(length));
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

// 99 becomes 104. A length above 0xFFFFFFF8 comes out as 0, which checkRange refuses as empty.
uint32_t roundUp8(uint32_t n) { return static_cast<uint32_t>((uint64_t{n} + 7) & ~uint64_t{7}); }

}  // namespace

extern "C" {

KvoMmbHandle_t *KvoMmbOpen(void) {
  // Held through the whole creation: a second thread waits here, then finds gMemCtx set instead of
  // building another allocator over the same memory.
  osYieldLockGuard guard(singletonLock);
  if (KvoMmbHandle_t *h = gMemCtx) {
    if (!hasRegions(h)) {
      trace(0, KVO_MMB_ERROR, "%s Wrong mem handle\n", __func__);
      return nullptr;
    }
    osMutexGuard lock(&h->mutex);
    if (!lock.ok()) return nullptr;
    // Both counts move together, and KvoMmbClose lowers both.
    h->open->refCount++;
    h->priv->refCount++;
    return h;
  }
  auto *h = static_cast<KvoMmbHandle_t *>(osMalloc(sizeof(KvoMmbHandle_t)));
  if (!h) return nullptr;
  memset(h, 0, sizeof *h);
  if (osMutexInit(&h->mutex) != OSLAYER_OK) {
    trace(0, KVO_MMB_ERROR, "%s:osMutexInit failed!\n", __func__);
    osFree(h);
    return nullptr;
  }
  const KvoMmbRegionConfig_t c = disjoint(KvoMmbRegionConfig);
  h->open = newRegion(c.openStart, c.openSize);
  // The private region is tried only after the open one succeeded, so the single null test below
  // covers either failure.
  h->priv = h->open ? newRegion(c.privStart, c.privSize) : nullptr;
  if (!h->priv) {
    deleteRegion(h->open);
    osMutexDestroy(&h->mutex);
    osFree(h);
    return nullptr;
  }
  // Published last, so a failure above leaves gMemCtx null and the next call starts afresh.
  gMemCtx = h;
  return h;
}

RESULT KvoMmbClose(KvoMmbHandle_t *handle) {
  if (!handle) return RET_NULL_POINTER;
  // Flag before mutex, the same order as in KvoMmbOpen, so the two cannot block each other and no
  // open can add a reference to a handle that is being freed.
  osYieldLockGuard guard(singletonLock);
  if (!hasRegions(handle)) return RET_NULL_POINTER;
  RESULT first = RET_SUCCESS;
  bool gone = false;
  {
    osMutexGuard lock(&handle->mutex);
    if (!lock.ok()) return RET_FAILURE;
    // An error in the open region does not stop the work on the private one; the first error is
    // what the caller gets.
    for (KvoMmbRegion_t **slot : {&handle->open, &handle->priv}) {
      KvoMmbRegion_t *r = *slot;
      if (r->refCount == 0) {
        if (first == RET_SUCCESS) first = RET_WRONG_STATE;
        continue;
      }
      if (--r->refCount > 0) continue;
      // The allocator is freed whatever this returns, so the region goes and its slot is cleared
      // even when blocks were in use.
      if (const RESULT rc = KvoMmbExtDestroy(r->ext); rc != RET_SUCCESS) {
        trace(0, KVO_MMB_ERROR, "%s:Destroying ext mem allocator failed (result=%d)\n", __func__, rc);
        if (first == RET_SUCCESS) first = rc;
      }
      osFree(r);
      *slot = nullptr;
    }
    gone = !handle->open && !handle->priv;
  }
  // The scope above has ended, so the mutex is unlocked before it is destroyed.
  if (gone) {
    osMutexDestroy(&handle->mutex);
    osFree(handle);
    if (gMemCtx == handle) gMemCtx = nullptr;
  }
  return first;
}

uint32_t KvoMmbAlloc(KvoMmbHandle_t *handle, uint32_t size, uint32_t *pAddress, uint32_t memType) {
  if (!handle) return KVO_MMB_ALLOC_FAILED;
  if (!hasRegions(handle)) {
    trace(0, KVO_MMB_ERROR, "%s Wrong mem handle\n", __func__);
    return KVO_MMB_ALLOC_FAILED;
  }
  if (memType != KVO_MMB_MEM_OPEN && memType != KVO_MMB_MEM_PRIV) {
    trace(0, KVO_MMB_ERROR, "Wrong memType: %d\n", static_cast<int>(memType));
    return KVO_MMB_ALLOC_FAILED;
  }
  uint32_t address;
  {
    osMutexGuard lock(&handle->mutex);
    if (!lock.ok()) return KVO_MMB_ALLOC_FAILED;
    KvoMmbRegion_t *r = memType == KVO_MMB_MEM_OPEN ? handle->open : handle->priv;
    if (r->refCount == 0) return KVO_MMB_ALLOC_FAILED;
    address = KvoMmbExtAlloc(r->ext, size);
  }
  trace(0, KVO_MMB_DEBUG, "%s: 0x%08x bytes at 0x%08x\n", __func__, size, address);
  // On failure the caller's variable keeps its old value.
  if (pAddress && address != KVO_MMB_ALLOC_FAILED) *pAddress = address;
  return address;
}

RESULT KvoMmbFree(KvoMmbHandle_t *handle, uint32_t address) {
  if (!hasRegions(handle)) return RET_NULL_POINTER;
  osMutexGuard lock(&handle->mutex);
  if (!lock.ok()) return RET_FAILURE;
  KvoMmbRegion_t *r = regionOf(handle, address, __func__);
  if (!r) return RET_FAILURE;
  if (r->refCount == 0) return RET_WRONG_STATE;
  return KvoMmbExtFree(r->ext, address);
}

RESULT KvoMmbRead(KvoMmbHandle_t *handle, uint32_t srcAddress, void *dst, uint32_t length) {
  // Tested before the pointers, so a length of 12 is fatal even with a null buffer.
  if (length % 8) exit_(__FILE__, __LINE__);
  if (!dst) return RET_NULL_POINTER;
  const RESULT rc = checkRange(handle, srcAddress, length, __func__);
  if (rc == RET_SUCCESS) memcpy(dst, fw_ptr_from_addr(srcAddress), length);
  return rc;
}

RESULT KvoMmbWrite(KvoMmbHandle_t *handle, uint32_t dstAddress, const void *src, uint32_t length) {
  if (length % 8) exit_(__FILE__, __LINE__);
  if (!src) return RET_NULL_POINTER;
  const RESULT rc = checkRange(handle, dstAddress, length, __func__);
  if (rc == RET_SUCCESS) memcpy(fw_ptr_from_addr(dstAddress), src, length);
  return rc;
}

RESULT KvoMmbMap(KvoMmbHandle_t *handle, uint32_t address, uint32_t length, uint32_t mode, void **ppLocal) {
  if (!ppLocal) return RET_NULL_POINTER;
  const uint32_t len8 = roundUp8(length);
  // The rounded length is what gets checked: 9 bytes need 16 up to the region's end.
  if (const RESULT rc = checkRange(handle, address, length == 0 ? 0 : len8, __func__); rc != RET_SUCCESS) return rc;
  if (mode > KVO_MMB_MAP_WRITE) return RET_INVALID_PARM;
  void *raw = osMalloc((len8 + kMapSlack) & ~7u);
  if (!raw) return RET_OUT_OF_MEMORY;
  const uint32_t rawAddr = fw_addr_from_ptr(raw);
  auto *copy = static_cast<uint8_t *>(fw_ptr_from_addr((rawAddr + kMapOffset) & ~(kCopyAlign - 1)));
  // Storing the rounded length lets the write-back pass the multiple-of-8 check in KvoMmbWrite.
  const KvoMmbMapHeader_t header = {address, len8, mode, rawAddr};
  memcpy(copy - sizeof header, &header, sizeof header);
  // A write-only map is not filled from the region, yet unmapping writes back the whole rounded
  // length, so the user must set all of it.
  if (mode != KVO_MMB_MAP_WRITE) {
    if (const RESULT rc = KvoMmbRead(handle, address, copy, len8); rc != RET_SUCCESS) {
      osFree(raw);
      return rc;
    }
  }
  *ppLocal = copy;
  return RET_SUCCESS;
}

RESULT KvoMmbUnMap(KvoMmbHandle_t *handle, uint32_t unused, void *pLocal) {
  (void)unused;
  if (!handle || !pLocal) return RET_NULL_POINTER;
  if (!hasRegions(handle)) return RET_NULL_POINTER;
  {
    osMutexGuard lock(&handle->mutex);
    if (!lock.ok()) return RET_FAILURE;
    if (handle->open->refCount == 0 || handle->priv->refCount == 0) return RET_WRONG_STATE;
  }
  KvoMmbMapHeader_t header;
  // Finds the header by position alone, so pLocal must be exactly the pointer KvoMmbMap gave out.
  memcpy(&header, static_cast<uint8_t *>(pLocal) - sizeof header, sizeof header);
  RESULT rc = RET_SUCCESS;
  if (header.mode != KVO_MMB_MAP_READ) rc = KvoMmbWrite(handle, header.address, pLocal, header.length);
  // Runs even when the write-back failed, so the copy must not be used or unmapped again after
  // this point.
  osFree(fw_ptr_from_addr(header.raw));
  return rc;
}

// Consults neither the regions nor the mutex, so it also works without a handle.
RESULT KvoMmbFlushCache(KvoMmbHandle_t *handle, uint32_t address, uint32_t size) {
  (void)handle;
  Brn_DCacheFlushRange(address, size);
  return RET_SUCCESS;
}

}  // extern "C"
