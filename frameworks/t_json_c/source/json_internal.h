/* What the parts of libjot share beyond the public interface. */
#ifndef JSON_INTERNAL_H
#define JSON_INTERNAL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <atomic>

#include "t_json_value.h"

namespace jot {

/* Storage bits of a node, for what the reader packs into one allocation per container.
 * kTextBorrowed: the String's text lies in an allocation that is not its own (its container's
 * body), so it is never freed by itself, and it leaves with a copy when the contents move to
 * another node. kNodeInBody: the node itself lies in its object's body, which frees it; this bit
 * belongs to the node's memory and never moves with its contents. */
constexpr unsigned kTextBorrowed = 1;
constexpr unsigned kNodeInBody = 2;
/* kBodyInBlock: the container's body lies in a block shared with other bodies the reader made,
 * which goes with the last of them (bodyRelease); this bit moves with the contents. */
constexpr unsigned kBodyInBlock = 4;

/* Where a node the reader made lies, kept in the bits above kPlaceShift so that any change of
 * the node can reach the block its body came from (touch). These bits and the three below
 * belong to the node's memory and never move with its contents.
 * kSlotInBody: element (storage >> kPlaceShift) of an array body whose values are still inline;
 * kMemberPlaced: a member (kNodeInBody) that lies (storage >> kPlaceShift) * 8 bytes into its
 * object's body. A node read without either (its place beyond the bits) makes its tree walked.
 * kReadRoot: the root of a read, followed in its allocation by a pointer to the ReadRecord of
 * that read (NULL when the tree must be walked). */
constexpr unsigned kSlotInBody = 8;
constexpr unsigned kReadRoot = 16;
constexpr unsigned kMemberPlaced = 32;
constexpr unsigned kPlaceShift = 8;
constexpr size_t kPlaceMax = ~0u >> kPlaceShift;
constexpr unsigned kNodeBits = kNodeInBody | kSlotInBody | kReadRoot | kMemberPlaced | ~0u << kPlaceShift;

/* A block of bodies: its count of live bodies, then each body behind a pointer to the block.
 * Bodies of one block may end up in trees used by different threads, so the count is atomic;
 * so is the mark that a node in one of its bodies has changed since it was read. */
struct BodyBlock {
  std::atomic<size_t> references;
  std::atomic<bool> changed;
  bool shared; // of kBlockBytes, for bodies of many containers; else one body's own
  std::atomic<TJsonObjectIndex*> pIndexes; // key indexes of its objects, freed with it
};
/* A shared block holds this many bytes, its head included: below the C library's 128 KB mmap
 * threshold, so that it comes from the heap and not from a mapping of its own each time, and
 * room for three arrays of 1024 numbers. A larger body gets a block of its own. */
constexpr size_t kBlockBytes = 124 * 1024;
/* The bodies one read cut from one block. */
struct ReadBlock {
  BodyBlock* pBlock;
  size_t bodies;
};
/* What a read left behind its root: while no node of the tree has changed (the record's own
 * mark and every block's), the tree is just its bodies, which own nothing else, and goes by
 * handing back its count of bodies to each block, without a walk. The record is cut from the
 * last block it names, as one more body. */
struct ReadRecord {
  bool changed;
  size_t number;
  ReadBlock blocks[];
};
inline ReadRecord** readRecordOf(const TJsonValue_t* pRoot) {
  return reinterpret_cast<ReadRecord**>(reinterpret_cast<uintptr_t>(pRoot) + sizeof(TJsonValue_t));
}
inline BodyBlock* bodyBlock(const void* pBody) { return *(static_cast<BodyBlock* const*>(pBody) - 1); }
/* A block of bytes (kBlockBytes for a shared one) with its head set, or NULL when memory runs out. */
BodyBlock* blockNew(size_t bytes, size_t references);
/* Gives back a block whose count fell to zero. */
void blockFree(BodyBlock* pBlock);
/* Frees a container's body by the storage bits of its node. */
void bodyRelease(void* pBody, unsigned storage);
/* Hands back count bodies of the block, which goes with the last. */
void blockRelease(BodyBlock* pBlock, size_t count);

/* Called before any change of a node (its contents, its container's entries, a lookup index):
 * the tree it belongs to no longer is as read, so its release walks it. */
inline void touch(const TJsonValue_t* pValue) {
  unsigned storage = pValue->storage;
  if (!(storage & (kSlotInBody | kMemberPlaced | kReadRoot))) return;
  if (storage & kReadRoot) {
    if (ReadRecord* pRecord = *readRecordOf(pValue)) pRecord->changed = true;
    return;
  }
  // By address, not by pointer arithmetic: the compiler cannot know the node lies in a body.
  uintptr_t body = reinterpret_cast<uintptr_t>(pValue);
  if (storage & kSlotInBody)
    body -= (storage >> kPlaceShift) * sizeof(TJsonValue_t) + sizeof(TJsonValueArray_t);
  else
    body -= static_cast<uintptr_t>(storage >> kPlaceShift) * 8;
  bodyBlock(reinterpret_cast<const void*>(body))->changed.store(true, std::memory_order_relaxed);
}
/* Before the elements of an array move out of its body: they lose their place bits, which
 * would no longer find the body. */
void slotsForget(TJsonValue_t* pArrayNode);

/* The node's type as a plain number: a client may have stored a value outside the enumeration,
 * which must be refused, not read as an enumerator. */
inline unsigned typeOf(const TJsonValue_t* pValue) {
  unsigned type;
  memcpy(&type, &pValue->type, sizeof type);
  return type;
}

/* Makes the node a Null without comments. */
inline void clear(TJsonValue_t* pValue) {
  pValue->holder.integer = 0;
  pValue->pComment = nullptr;
  pValue->pComment2 = nullptr;
  pValue->type = TJsonValueType_Null;
  pValue->storage = 0;
}

/* A zeroed node (a Null without comments), or NULL when memory runs out. */
TJsonValue_t* nodeNew();
/* Frees what the node owns; the node keeps its type. */
void nodeRelease(TJsonValue_t* pValue);
/* Releases and frees a node; NULL is left alone. */
void nodeDelete(TJsonValue_t* pValue);
/* A NUL-terminated copy of length bytes, or NULL when memory runs out. */
char* textCopy(const char* pText, size_t length);
/* Container bodies allocated together with a block of number slots (not initialised), which
 * lies right behind the body, and extra bytes behind that block for what the reader keeps with
 * the container; a block that grows later moves out on its own. NULL when memory runs out. */
TJsonValueArray_t* arrayBodyNew(size_t number, size_t extra = 0);
TJsonValueObject_t* objectBodyNew(size_t number, size_t extra = 0);
inline TJsonValue_t* inlineValues(TJsonValueArray_t* pArray) { return reinterpret_cast<TJsonValue_t*>(pArray + 1); }
inline TJsonValuePair_t* inlinePairs(TJsonValueObject_t* pObject) { return reinterpret_cast<TJsonValuePair_t*>(pObject + 1); }
/* A zeroed member value node with room for a key of keyLength bytes and its NUL right behind it
 * (memberKey); NULL when memory runs out. One allocation serves both. */
TJsonValue_t* memberNew(size_t keyLength);
inline char* memberKey(TJsonValue_t* pMember) { return reinterpret_cast<char*>(pMember + 1); }
/* Frees a member's key and value, wherever they were allocated. */
void pairRelease(TJsonValuePair_t* pPair);
/* Appends text to the comment *ppComment, joined to what is there by separator; false when
 * memory runs out (the comment is then as it was). */
bool commentAppend(char** ppComment, const char* pText, size_t length, char separator);

} // namespace jot

#endif
