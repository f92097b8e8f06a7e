// The block allocator of one region: best fit over a free list kept in ascending size,
// splitting on allocation and merging with both neighbours on release.
#include <string.h>

#include "kvo_mmb.h"
#include "kvo_mmb_private.h"

namespace {

// Tracks one region as a free and a used list of block records that together cover its usable
// span. The records live on the heap, so the managed memory itself is not touched. Allocation
// moves a record from the free to the used list, splitting off what is left over; release moves it
// back after absorbing free neighbours. Nothing here locks, so callers must serialise the calls on
// one region.
KvoMmbBlock_t *newBlock(uint32_t address, uint32_t size) {
  auto *b = static_cast<KvoMmbBlock_t *>(osMalloc(sizeof(KvoMmbBlock_t)));
  if (b) *b = {nullptr, address, size};
  return b;
}

// Inserts before the first block whose key is equal or greater.
template <class Key>
void insertBy(KvoMmbBlock_t **head, KvoMmbBlock_t *b, Key key) {
  // Walks the links instead of the blocks, so inserting at the head or into an empty list needs no
  // special case.
  KvoMmbBlock_t **at = head;
  while (*at && key(*at) < key(b)) at = &(*at)->next;
  b->next = *at;
  *at = b;
}
void insertFree(KvoMmbExt_t *ext, KvoMmbBlock_t *b) {
  insertBy(&ext->freeList, b, [](const KvoMmbBlock_t *x) { return x->size; });
}
void insertUsed(KvoMmbExt_t *ext, KvoMmbBlock_t *b) {
  insertBy(&ext->usedList, b, [](const KvoMmbBlock_t *x) { return x->address; });
}

// Unlinks and returns the first block the predicate accepts, or null.
template <class Pred>
KvoMmbBlock_t *unlinkIf(KvoMmbBlock_t **head, Pred pred) {
  for (KvoMmbBlock_t **at = head; *at; at = &(*at)->next) {
    if (!pred(*at)) continue;
    KvoMmbBlock_t *b = *at;
    *at = b->next;
    b->next = nullptr;
    return b;
  }
  return nullptr;
}

void freeAll(KvoMmbBlock_t *b) {
  while (b) {
    KvoMmbBlock_t *next = b->next;
    osFree(b);
    b = next;
  }
}

}  // namespace

extern "C" {

KvoMmbExt_t *KvoMmbExtCreate(uint32_t base, uint32_t size, uint32_t granularity) {
  // A span of exactly one granule is refused too: 4096 fails where 8192 passes.
  if (size == 0 || granularity == 0 || size <= granularity) return nullptr;
  // Base 0x1234 with 4096-byte granules moves up to 0x2000; the bytes skipped are taken off the
  // usable size.
  const uint64_t aligned = (uint64_t{base} + granularity - 1) / granularity * granularity;
  if (aligned >= uint64_t{base} + size) return nullptr;
  auto *ext = static_cast<KvoMmbExt_t *>(osMalloc(sizeof(KvoMmbExt_t)));
  if (!ext) return nullptr;
  const uint32_t usable = static_cast<uint32_t>(uint64_t{base} + size - aligned);
  *ext = {static_cast<uint32_t>(aligned), usable, granularity, newBlock(static_cast<uint32_t>(aligned), usable), nullptr};
  if (!ext->freeList) {
    osFree(ext);
    return nullptr;
  }
  trace(0, KVO_MMB_FPGA_DEBUG, "%s: base 0x%08x size 0x%08x\n", __func__, ext->alignedBase, ext->usableSize);
  return ext;
}

uint32_t KvoMmbExtAlloc(KvoMmbExt_t *ext, uint32_t size) {
  if (!ext || size == 0 || size > ext->usableSize) return KVO_MMB_ALLOC_FAILED;
  const uint32_t g = ext->granularity;
  const uint32_t a = static_cast<uint32_t>((uint64_t{size} + g - 1) / g * g);
  // The list ascends by size, so the first block that fits is also the smallest: 5000 bytes round
  // to 8192 and pass over a 4096-byte hole.
  KvoMmbBlock_t *b = unlinkIf(&ext->freeList, [a](const KvoMmbBlock_t *x) { return x->size >= a; });
  if (!b) {
    trace(0, KVO_MMB_FPGA_DEBUG, "%s: no free block of 0x%x\n", __func__, a);
    return KVO_MMB_ALLOC_FAILED;
  }
  // A remainder below one granule stays part of the block.
  if (b->size - a >= g) {
    // Without a record for the remainder the whole block is used.
    if (KvoMmbBlock_t *rest = newBlock(b->address + a, b->size - a)) {
      insertFree(ext, rest);
      b->size = a;
    }
  }
  insertUsed(ext, b);
  trace(0, KVO_MMB_FPGA_DEBUG, "%s: 0x%08x (0x%x)\n", __func__, b->address, b->size);
  return b->address;
}

RESULT KvoMmbExtFree(KvoMmbExt_t *ext, uint32_t address) {
  if (!ext) return RET_NULL_POINTER;
  // Releasing address 0 does nothing and succeeds.
  if (address == 0) return RET_SUCCESS;
  KvoMmbBlock_t *b = unlinkIf(&ext->usedList, [address](const KvoMmbBlock_t *x) { return x->address == address; });
  if (!b) {
    trace(0, KVO_MMB_ERROR, "%s: 0x%08x is not the start of a block in use\n", __func__, address);
    return RET_INVALID_PARM;
  }
  // Both edges are taken before merging changes the block. One merge per side is enough, because
  // every release joins its neighbours and so two free blocks never touch.
  const uint32_t start = b->address, end = b->address + b->size;
  if (KvoMmbBlock_t *succ = unlinkIf(&ext->freeList, [end](const KvoMmbBlock_t *x) { return x->address == end; })) {
    b->size += succ->size;
    osFree(succ);
  }
  if (KvoMmbBlock_t *pred =
          unlinkIf(&ext->freeList, [start](const KvoMmbBlock_t *x) { return x->address + x->size == start; })) {
    b->address = pred->address;
    b->size += pred->size;
    osFree(pred);
  }
  // Inserted only now, since the merged size decides its place in the list.
  insertFree(ext, b);
  trace(0, KVO_MMB_FPGA_DEBUG, "%s: free block 0x%08x (0x%x)\n", __func__, b->address, b->size);
  return RET_SUCCESS;
}

RESULT KvoMmbExtDestroy(KvoMmbExt_t *ext) {
  if (!ext) return RET_NULL_POINTER;
  // Merging on release leaves a single free block once everything is back, so a second free block
  // or any used one means something is still out.
  const bool whole = ext->usedList == nullptr && ext->freeList && ext->freeList->next == nullptr;
  freeAll(ext->freeList);
  freeAll(ext->usedList);
  osFree(ext);
  return whole ? RET_SUCCESS : RET_FAILURE;
}

}  // extern "C"
