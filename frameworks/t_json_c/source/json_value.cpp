// JSON value tree: nodes, containers and the lookups that create what they miss.
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "json_internal.h"
#include "t_common_tracer.h"
#include "t_json_value.h"

// Key index of a large object: open addressing over pair positions (stored + 1, 0 is free).
// It maps a key to its first member, so lookups keep the first-wins rule.
struct TJsonObjectIndex {
  // An index built for an object of a tree as read is kept by the block of the object's body,
  // which frees it with itself (indexes in a chain), so that the tree's release needs no walk.
  TJsonObjectIndex* pNext;
  bool inBlock;
  uint32_t mask;
  uint32_t used;
  uint32_t slots[];
};

namespace {

// Below this many members a scan of the pairs is as fast as hashing the key.
constexpr size_t kIndexedMembers = 16;
constexpr size_t kNodeMax = SIZE_MAX / sizeof(TJsonValue_t);

// A caller's type is read as its integer: a value outside the enumeration is no value of it,
// and loading it as one would be undefined.
bool typeValid(const TJsonValueType_t& type) {
  unsigned word = 0;
  static_assert(sizeof word == sizeof type);
  memcpy(&word, &type, sizeof word);
  return word <= TJsonValueType_String;
}

uint64_t keyHash(const char* pKey) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pKey); *p; ++p)
    hash = (hash ^ *p) * 1099511628211ull;
  return hash ^ (hash >> 29);
}

// Frees an index of the object's own; one its block keeps stays until the block goes, and the
// block is marked changed, so that the object's next index is its own (a block keeps one index
// per object at most).
void indexDrop(TJsonValueObject_t* pObject) {
  if (TJsonObjectIndex* pIndex = pObject->pIndex) {
    if (pIndex->inBlock)
      jot::bodyBlock(pObject)->changed.store(true, std::memory_order_relaxed);
    else
      free(pIndex);
  }
  pObject->pIndex = nullptr;
}

// Finds the first member named pKey through the index; SIZE_MAX when there is none.
size_t indexFind(const TJsonValueObject_t* pObject, const char* pKey, uint64_t hash) {
  const TJsonObjectIndex* pIndex = pObject->pIndex;
  for (uint32_t i = static_cast<uint32_t>(hash) & pIndex->mask;; i = (i + 1) & pIndex->mask) {
    uint32_t slot = pIndex->slots[i];
    if (slot == 0) return SIZE_MAX;
    const TJsonValuePair_t& pair = pObject->pPairs[slot - 1];
    if (pair.pKey != nullptr && strcmp(pair.pKey, pKey) == 0) return slot - 1;
  }
}

void indexPut(TJsonObjectIndex* pIndex, uint64_t hash, size_t position) {
  uint32_t i = static_cast<uint32_t>(hash) & pIndex->mask;
  while (pIndex->slots[i] != 0) i = (i + 1) & pIndex->mask;
  pIndex->slots[i] = static_cast<uint32_t>(position + 1);
  ++pIndex->used;
}

// Indexes every keyed member, the first of equal keys only; the index is the object's, or kept
// by pOwner, the block of the object's body. Without memory the object simply stays without
// index and is scanned.
void indexBuild(TJsonValueObject_t* pObject, jot::BodyBlock* pOwner = nullptr) {
  indexDrop(pObject);
  if (pObject->number >= UINT32_MAX / 4) return;
  uint32_t size = 64;
  while (size < pObject->number * 2 + 2) size *= 2;
  auto* pIndex = static_cast<TJsonObjectIndex*>(calloc(1, sizeof(TJsonObjectIndex) + size * sizeof(uint32_t)));
  if (pIndex == nullptr) return;
  pIndex->mask = size - 1;
  if (pOwner != nullptr) {
    // Blocks are shared between trees that other threads may use.
    pIndex->inBlock = true;
    pIndex->pNext = pOwner->pIndexes.load(std::memory_order_relaxed);
    while (!pOwner->pIndexes.compare_exchange_weak(pIndex->pNext, pIndex, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }
  pObject->pIndex = pIndex;
  for (size_t i = 0; i < pObject->number; ++i) {
    const char* pKey = pObject->pPairs[i].pKey;
    if (pKey == nullptr || pObject->pPairs[i].pValue == nullptr) continue;
    uint64_t hash = keyHash(pKey);
    if (indexFind(pObject, pKey, hash) == SIZE_MAX) indexPut(pIndex, hash, i);
  }
}

// The position of the first member named pKey, SIZE_MAX when there is none. Unfilled pairs
// (no key or no value) are passed over.
size_t memberFind(const TJsonValue_t* pValue, const char* pKey) {
  TJsonValueObject_t* pObject = pValue->holder.pObject;
  if (pObject->pIndex == nullptr && pObject->number >= kIndexedMembers) {
    // The block of a body the reader made keeps the index while it is unchanged; else the
    // index is the object's to free, and the tree is no longer as read.
    jot::BodyBlock* pOwner = (pValue->storage & jot::kBodyInBlock) ? jot::bodyBlock(pObject) : nullptr;
    if (pOwner != nullptr && pOwner->changed.load(std::memory_order_relaxed)) pOwner = nullptr;
    if (pOwner == nullptr) jot::touch(pValue);
    indexBuild(pObject, pOwner);
  }
  if (pObject->pIndex != nullptr) return indexFind(pObject, pKey, keyHash(pKey));
  // The first letters compared in line: most keys differ there, and a call costs more.
  const char first = *pKey;
  for (size_t i = 0; i < pObject->number; ++i) {
    const TJsonValuePair_t& pair = pObject->pPairs[i];
    if (pair.pKey != nullptr && pair.pValue != nullptr && *pair.pKey == first && strcmp(pair.pKey, pKey) == 0) return i;
  }
  return SIZE_MAX;
}

// Grows a block to hold at least needed slots, doubling so that appends stay cheap. A block
// that lies inside its body's allocation moves out into one of its own.
template <typename Slot>
bool reserve(Slot** ppBlock, size_t* pCapacity, size_t needed, Slot* pInline) {
  if (needed <= *pCapacity) return true;
  if (needed > SIZE_MAX / sizeof(Slot)) return false;
  size_t capacity = *pCapacity < 4 ? 4 : *pCapacity;
  while (capacity < needed) capacity = capacity > SIZE_MAX / sizeof(Slot) / 2 ? needed : capacity * 2;
  Slot* pBlock;
  if (*ppBlock == pInline) {
    pBlock = static_cast<Slot*>(malloc(capacity * sizeof(Slot)));
    if (pBlock != nullptr && *pCapacity != 0) memcpy(pBlock, pInline, *pCapacity * sizeof(Slot));
  } else {
    pBlock = static_cast<Slot*>(realloc(*ppBlock, capacity * sizeof(Slot)));
  }
  if (pBlock == nullptr) return false;
  *ppBlock = pBlock;
  *pCapacity = capacity;
  return true;
}

bool arrayReserve(TJsonValue_t* pValue, size_t needed) {
  TJsonValueArray_t* pArray = pValue->holder.pArray;
  if (needed > pArray->capacity && pArray->pValues == jot::inlineValues(pArray)) jot::slotsForget(pValue);
  return reserve(&pArray->pValues, &pArray->capacity, needed, jot::inlineValues(pArray));
}

bool objectReserve(TJsonValueObject_t* pObject, size_t needed) {
  return reserve(&pObject->pPairs, &pObject->capacity, needed, jot::inlinePairs(pObject));
}

// Turns a Null receiver into an empty container of type, keeping its comments (the value only
// grows). Answers whether the receiver is (now) of that type; wasNull tells the caller whether
// to undo the change after a later failure.
bool containerGet(TJsonValue_t* pValue, TJsonValueType_t type, bool* pWasNull) {
  *pWasNull = false;
  if (pValue->type == type) return true;
  if (pValue->type != TJsonValueType_Null) return false;
  void* pBody = type == TJsonValueType_Array ? static_cast<void*>(jot::arrayBodyNew(0))
                                              : static_cast<void*>(jot::objectBodyNew(0));
  if (pBody == nullptr) {
    TCOMMON_TRACE(TCommonTracerLevel_Error, "TJsonValue_to(): %s\n", TCommonError_text(RET_OUT_OF_MEMORY));
    return false;
  }
  if (type == TJsonValueType_Array)
    pValue->holder.pArray = static_cast<TJsonValueArray_t*>(pBody);
  else
    pValue->holder.pObject = static_cast<TJsonValueObject_t*>(pBody);
  pValue->type = type;
  *pWasNull = true;
  return true;
}

void containerUndo(TJsonValue_t* pValue, bool wasNull) {
  if (!wasNull) return;
  free(pValue->holder.pArray); // an empty body of either kind owns nothing else
  pValue->holder.integer = 0;
  pValue->type = TJsonValueType_Null;
}

// The contents of a fresh scalar, made before the target is touched so that a failure leaves
// the tree as it was.
struct Scalar {
  TJsonValueType_t type;
  TJsonValue::Holder holder;
};

Scalar scalarOf(bool value) {
  Scalar s{TJsonValueType_Boolean, {}};
  s.holder._bool = value;
  return s;
}
Scalar scalarOf(double value) {
  Scalar s{TJsonValueType_Float, {}};
  s.holder._float = value;
  return s;
}
Scalar scalarOf(ssize_t value) {
  Scalar s{TJsonValueType_Integer, {}};
  s.holder.integer = value;
  return s;
}
// A String; false when its text cannot be copied. An empty text gives no text.
bool scalarOfText(const char* pChar, Scalar* pScalar) {
  pScalar->type = TJsonValueType_String;
  pScalar->holder.pChar = nullptr;
  if (*pChar == '\0') return true;
  pScalar->holder.pChar = jot::textCopy(pChar, strlen(pChar));
  return pScalar->holder.pChar != nullptr;
}

// Replaces the node's contents and comments by the scalar.
void scalarPut(TJsonValue_t* pValue, const Scalar& scalar) {
  jot::touch(pValue);
  jot::nodeRelease(pValue);
  pValue->holder = scalar.holder;
  pValue->type = scalar.type;
}

void scalarDrop(Scalar* pScalar) {
  if (pScalar->type == TJsonValueType_String) free(pScalar->holder.pChar);
}

int memberPut(TJsonValue_t* pValue, const char* pKey, Scalar scalar) {
  TJsonValue_t* pMember = TJsonValue_member(pValue, pKey);
  if (pMember == nullptr) {
    scalarDrop(&scalar);
    return RET_OUT_OF_MEMORY;
  }
  scalarPut(pMember, scalar);
  return RET_SUCCESS;
}

bool objectUsable(const TJsonValue_t* pValue, const char* pKey) {
  return pValue != nullptr && pKey != nullptr && *pKey != '\0' &&
         (pValue->type == TJsonValueType_Null || pValue->type == TJsonValueType_Object);
}

template <typename T>
int objectAdd(TJsonValue_t* pValue, const char* pKey, T value) {
  if (!objectUsable(pValue, pKey)) return RET_INVALID_PARM;
  return memberPut(pValue, pKey, scalarOf(value));
}

// Appends a zeroed element; NULL when the receiver is no array or memory runs out (the
// receiver is then as it was).
TJsonValue_t* elementAppend(TJsonValue_t* pValue) {
  bool wasNull;
  if (!containerGet(pValue, TJsonValueType_Array, &wasNull)) return nullptr;
  jot::touch(pValue);
  TJsonValueArray_t* pArray = pValue->holder.pArray;
  if (!arrayReserve(pValue, pArray->number + 1)) {
    TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
    containerUndo(pValue, wasNull);
    return nullptr;
  }
  TJsonValue_t* pItem = &pArray->pValues[pArray->number++];
  memset(pItem, 0, sizeof *pItem);
  return pItem;
}

int arrayAdd(TJsonValue_t* pValue, Scalar scalar) {
  if (pValue == nullptr || (pValue->type != TJsonValueType_Null && pValue->type != TJsonValueType_Array)) {
    scalarDrop(&scalar);
    return RET_INVALID_PARM;
  }
  TJsonValue_t* pItem = elementAppend(pValue);
  if (pItem == nullptr) {
    scalarDrop(&scalar);
    return RET_OUT_OF_MEMORY;
  }
  pItem->holder = scalar.holder;
  pItem->type = scalar.type;
  return RET_SUCCESS;
}

// Deep copy of pSource into the zeroed node pTarget, without comments. On failure pTarget holds
// what was copied so far, which the caller releases.
int cloneInto(const TJsonValue_t* pSource, TJsonValue_t* pTarget, int depth) {
  switch (jot::typeOf(pSource)) {
    case TJsonValueType_Null:
    case TJsonValueType_Boolean:
    case TJsonValueType_Float:
    case TJsonValueType_Integer:
      pTarget->holder = pSource->holder;
      pTarget->type = pSource->type;
      return RET_SUCCESS;
    case TJsonValueType_String:
      pTarget->type = TJsonValueType_String;
      if (pSource->holder.pChar == nullptr) return RET_SUCCESS;
      pTarget->holder.pChar = jot::textCopy(pSource->holder.pChar, strlen(pSource->holder.pChar));
      return pTarget->holder.pChar == nullptr ? RET_OUT_OF_MEMORY : RET_SUCCESS;
    case TJsonValueType_Array:
    case TJsonValueType_Object:
      break;
    default:
      return RET_INVALID_PARM;
  }
  if (depth >= TJSON_DEPTH_MAX) return RET_OUT_OF_RANGE;
  if (pSource->type == TJsonValueType_Array) {
    const TJsonValueArray_t* pArray = pSource->holder.pArray;
    size_t number = pArray->number;
    TJsonValueArray_t* pCopy = number < kNodeMax ? jot::arrayBodyNew(number) : nullptr;
    if (pCopy == nullptr) return RET_OUT_OF_MEMORY;
    memset(pCopy->pValues, 0, number * sizeof(TJsonValue_t));
    pTarget->holder.pArray = pCopy;
    pTarget->type = TJsonValueType_Array;
    for (size_t i = 0; i < number; ++i) {
      int result = cloneInto(&pArray->pValues[i], &pCopy->pValues[i], depth + 1);
      if (result != RET_SUCCESS) return result;
    }
    return RET_SUCCESS;
  }
  const TJsonValueObject_t* pObject = pSource->holder.pObject;
  size_t number = pObject->number;
  TJsonValueObject_t* pCopy = number < SIZE_MAX / sizeof(TJsonValuePair_t) ? jot::objectBodyNew(number) : nullptr;
  if (pCopy == nullptr) return RET_OUT_OF_MEMORY;
  memset(pCopy->pPairs, 0, number * sizeof(TJsonValuePair_t));
  pTarget->holder.pObject = pCopy;
  pTarget->type = TJsonValueType_Object;
  for (size_t i = 0; i < number; ++i) {
    const TJsonValuePair_t& pair = pObject->pPairs[i];
    if (pair.pKey == nullptr || pair.pValue == nullptr) continue; // stays unfilled
    size_t length = strlen(pair.pKey);
    TJsonValue_t* pMember = jot::memberNew(length);
    if (pMember == nullptr) return RET_OUT_OF_MEMORY;
    memcpy(jot::memberKey(pMember), pair.pKey, length + 1);
    pCopy->pPairs[i] = {jot::memberKey(pMember), pMember};
    int result = cloneInto(pair.pValue, pMember, depth + 1);
    if (result != RET_SUCCESS) return result;
  }
  return RET_SUCCESS;
}

} // namespace

namespace jot {

TJsonValue_t* nodeNew() {
  // malloc and field by field, not calloc (which a memset would become): small callocs do not
  // get the allocator's thread cache.
  auto* pValue = static_cast<TJsonValue_t*>(malloc(sizeof(TJsonValue_t)));
  if (pValue != nullptr) clear(pValue);
  return pValue;
}

void nodeRelease(TJsonValue_t* pValue) {
  switch (typeOf(pValue)) {
    case TJsonValueType_Array:
      if (TJsonValueArray_t* pArray = pValue->holder.pArray) {
        for (size_t i = 0; i < pArray->number; ++i) {
          TJsonValue_t* pItem = &pArray->pValues[i];
          // Numbers, Booleans and Nulls without comments own nothing: tables of numbers go fast.
          unsigned type = typeOf(pItem);
          bool owns = type == TJsonValueType_Array || type == TJsonValueType_Object || type == TJsonValueType_String;
          if (owns || pItem->pComment != nullptr || pItem->pComment2 != nullptr) nodeRelease(pItem);
        }
        if (pArray->pValues != inlineValues(pArray)) free(pArray->pValues);
        bodyRelease(pArray, pValue->storage);
      }
      pValue->holder.pArray = nullptr;
      break;
    case TJsonValueType_Object:
      if (TJsonValueObject_t* pObject = pValue->holder.pObject) {
        for (size_t i = 0; i < pObject->number; ++i) {
          TJsonValuePair_t* pPair = &pObject->pPairs[i];
          // A member read into the object's body that holds a scalar owns nothing.
          TJsonValue_t* pMember = pPair->pValue;
          if (pMember != nullptr && (pMember->storage & kNodeInBody) && pMember->pComment == nullptr &&
              pMember->pComment2 == nullptr) {
            unsigned type = typeOf(pMember);
            if (type != TJsonValueType_Array && type != TJsonValueType_Object &&
                (type != TJsonValueType_String || (pMember->storage & kTextBorrowed)))
              continue;
          }
          pairRelease(pPair);
        }
        if (pObject->pPairs != inlinePairs(pObject)) free(pObject->pPairs);
        if (pObject->pIndex != nullptr && !pObject->pIndex->inBlock) free(pObject->pIndex); // else its block's
        bodyRelease(pObject, pValue->storage);
      }
      pValue->holder.pObject = nullptr;
      break;
    case TJsonValueType_String:
      if (!(pValue->storage & kTextBorrowed)) free(pValue->holder.pChar);
      pValue->holder.pChar = nullptr;
      break;
    default:
      break;
  }
  pValue->storage &= kNodeBits;
  if (pValue->pComment != nullptr || pValue->pComment2 != nullptr) {
    free(pValue->pComment);
    free(pValue->pComment2);
    pValue->pComment = nullptr;
    pValue->pComment2 = nullptr;
  }
}

bool readUnchanged(const ReadRecord* pRecord) {
  if (pRecord->changed) return false;
  for (size_t i = 0; i < pRecord->number; ++i)
    if (pRecord->blocks[i].pBlock->changed.load(std::memory_order_relaxed)) return false;
  return true;
}

void nodeDelete(TJsonValue_t* pValue) {
  if (pValue == nullptr) return;
  if (pValue->storage & kReadRoot) {
    ReadRecord* pRecord = *readRecordOf(pValue);
    if (pRecord != nullptr && readUnchanged(pRecord)) {
      // The tree is as read: its bodies are all it holds. The record's own block goes last.
      ReadBlock last = pRecord->blocks[pRecord->number - 1];
      for (size_t i = pRecord->number - 1; i-- > 0;) blockRelease(pRecord->blocks[i].pBlock, pRecord->blocks[i].bodies);
      blockRelease(last.pBlock, last.bodies);
    } else {
      nodeRelease(pValue);
      if (pRecord != nullptr) bodyRelease(pRecord, kBodyInBlock);
    }
    free(pValue);
    return;
  }
  nodeRelease(pValue);
  if (!(pValue->storage & kNodeInBody)) free(pValue);
}

void bodyRelease(void* pBody, unsigned storage) {
  if (!(storage & kBodyInBlock)) {
    free(pBody);
    return;
  }
  blockRelease(bodyBlock(pBody), 1);
}

// Shared blocks that released trees gave back, taken again by the next reads: freed, a tree of
// many blocks would let the C library trim its heap and fault the pages in again for the next
// read. At most kPoolBlocks are kept, the process's whatever its readers; none under the address
// sanitizer, which must still see a block freed early or kept.
namespace {
// GCC names the address sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define JSON_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSON_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(JSON_ADDRESS_SANITIZER)
constexpr size_t kPoolBlocks = 0;
#else
constexpr size_t kPoolBlocks = 128; // 15.5 MB
#endif
struct BlockPool {
  std::mutex lock;
  size_t number = 0;
  BodyBlock* blocks[kPoolBlocks + 1];
};
BlockPool gPool;
} // namespace

BodyBlock* blockNew(size_t bytes, size_t references) {
  BodyBlock* pBlock = nullptr;
  bool shared = bytes == kBlockBytes;
  if (shared) {
    std::lock_guard<std::mutex> hold(gPool.lock);
    if (gPool.number != 0) pBlock = gPool.blocks[--gPool.number];
  }
  if (pBlock == nullptr) pBlock = static_cast<BodyBlock*>(malloc(bytes));
  if (pBlock != nullptr) {
    new (&pBlock->references) std::atomic<size_t>(references);
    new (&pBlock->changed) std::atomic<bool>(false);
    new (&pBlock->pIndexes) std::atomic<TJsonObjectIndex*>(nullptr);
    pBlock->shared = shared;
  }
  return pBlock;
}

void blockFree(BodyBlock* pBlock) {
  for (TJsonObjectIndex *pIndex = pBlock->pIndexes.load(std::memory_order_acquire), *pNext; pIndex != nullptr; pIndex = pNext) {
    pNext = pIndex->pNext;
    free(pIndex);
  }
  pBlock->pIndexes.store(nullptr, std::memory_order_relaxed);
  if (pBlock->shared) {
    std::lock_guard<std::mutex> hold(gPool.lock);
    if (gPool.number != kPoolBlocks) {
      gPool.blocks[gPool.number++] = pBlock;
      return;
    }
  }
  free(pBlock);
}

void blockRelease(BodyBlock* pBlock, size_t count) {
  if (pBlock->references.fetch_sub(count, std::memory_order_acq_rel) == count) blockFree(pBlock);
}

void slotsForget(TJsonValue_t* pArrayNode) {
  TJsonValueArray_t* pArray = pArrayNode->holder.pArray;
  if (!(pArrayNode->storage & kBodyInBlock) || pArray->pValues != inlineValues(pArray)) return;
  for (size_t i = 0; i < pArray->number; ++i) pArray->pValues[i].storage &= ~(kSlotInBody | ~0u << kPlaceShift);
}

char* textCopy(const char* pText, size_t length) {
  auto* pCopy = static_cast<char*>(malloc(length + 1));
  if (pCopy == nullptr) return nullptr;
  memcpy(pCopy, pText, length);
  pCopy[length] = '\0';
  return pCopy;
}

TJsonValueArray_t* arrayBodyNew(size_t number, size_t extra) {
  auto* pArray = static_cast<TJsonValueArray_t*>(malloc(sizeof(TJsonValueArray_t) + number * sizeof(TJsonValue_t) + extra));
  if (pArray == nullptr) return nullptr;
  *pArray = {number, inlineValues(pArray), number};
  return pArray;
}

TJsonValueObject_t* objectBodyNew(size_t number, size_t extra) {
  auto* pObject = static_cast<TJsonValueObject_t*>(malloc(sizeof(TJsonValueObject_t) + number * sizeof(TJsonValuePair_t) + extra));
  if (pObject == nullptr) return nullptr;
  *pObject = {number, inlinePairs(pObject), number, nullptr};
  return pObject;
}

TJsonValue_t* memberNew(size_t keyLength) {
  if (keyLength > SIZE_MAX - sizeof(TJsonValue_t) - 1) return nullptr;
  auto* pMember = static_cast<TJsonValue_t*>(malloc(sizeof(TJsonValue_t) + keyLength + 1));
  if (pMember != nullptr) clear(pMember);
  return pMember;
}

void pairRelease(TJsonValuePair_t* pPair) {
  if (pPair->pValue == nullptr || pPair->pKey != memberKey(pPair->pValue)) free(pPair->pKey);
  nodeDelete(pPair->pValue);
}

bool commentAppend(char** ppComment, const char* pText, size_t length, char separator) {
  size_t old = *ppComment ? strlen(*ppComment) : 0;
  size_t extra = old ? 1 : 0;
  auto* pJoined = static_cast<char*>(realloc(*ppComment, old + extra + length + 1));
  if (pJoined == nullptr) return false;
  if (extra) pJoined[old] = separator;
  memcpy(pJoined + old + extra, pText, length);
  pJoined[old + extra + length] = '\0';
  *ppComment = pJoined;
  return true;
}

} // namespace jot

extern "C" {

int TJsonValue_create(TJsonValueType_t type, TJsonValue_t** ppValue) {
  if (ppValue == nullptr || *ppValue != nullptr || !typeValid(type)) return RET_INVALID_PARM;
  TJsonValue_t* pValue = jot::nodeNew();
  if (pValue == nullptr) return RET_OUT_OF_MEMORY;
  int result = TJsonValue_to(pValue, type);
  if (result != RET_SUCCESS) {
    free(pValue);
    return result;
  }
  *ppValue = pValue;
  return RET_SUCCESS;
}

int TJsonValue_createNull(TJsonValue_t** ppValue) { return TJsonValue_create(TJsonValueType_Null, ppValue); }

int TJsonValue_createBoolean(bool value, TJsonValue_t** ppValue) {
  int result = TJsonValue_create(TJsonValueType_Boolean, ppValue);
  if (result == RET_SUCCESS) (*ppValue)->holder._bool = value;
  return result;
}

int TJsonValue_createFloat(double value, TJsonValue_t** ppValue) {
  int result = TJsonValue_create(TJsonValueType_Float, ppValue);
  if (result == RET_SUCCESS) (*ppValue)->holder._float = value;
  return result;
}

int TJsonValue_createInteger(ssize_t value, TJsonValue_t** ppValue) {
  int result = TJsonValue_create(TJsonValueType_Integer, ppValue);
  if (result == RET_SUCCESS) (*ppValue)->holder.integer = value;
  return result;
}

int TJsonValue_createString(const char* pChar, TJsonValue_t** ppValue) {
  if (pChar == nullptr || ppValue == nullptr || *ppValue != nullptr) return RET_INVALID_PARM;
  Scalar scalar;
  if (!scalarOfText(pChar, &scalar)) return RET_OUT_OF_MEMORY;
  TJsonValue_t* pValue = jot::nodeNew();
  if (pValue == nullptr) {
    scalarDrop(&scalar);
    return RET_OUT_OF_MEMORY;
  }
  scalarPut(pValue, scalar);
  *ppValue = pValue;
  return RET_SUCCESS;
}

int TJsonValue_create2(TJsonValueType_t type, TJsonValue_t** ppValue) {
  if (ppValue == nullptr || *ppValue == nullptr) return RET_INVALID_PARM;
  return TJsonValue_to(*ppValue, type);
}

int TJsonValue_clone(const TJsonValue_t* pValue, TJsonValue_t** ppValue) {
  if (pValue == nullptr || ppValue == nullptr || *ppValue != nullptr) return RET_INVALID_PARM;
  TJsonValue_t* pCopy = jot::nodeNew();
  if (pCopy == nullptr) return RET_OUT_OF_MEMORY;
  int result = cloneInto(pValue, pCopy, 0);
  if (result != RET_SUCCESS) {
    TCOMMON_TRACE_RESULT(result);
    jot::nodeDelete(pCopy);
    return result;
  }
  *ppValue = pCopy;
  return RET_SUCCESS;
}

int TJsonValue_delete(TJsonValue_t** ppValue) {
  if (ppValue == nullptr) return RET_INVALID_PARM;
  jot::nodeDelete(*ppValue);
  *ppValue = nullptr;
  return RET_SUCCESS;
}

int TJsonValue_clean(TJsonValue_t* pValue) {
  if (pValue == nullptr) return RET_SUCCESS;
  // A container keeps its type with an empty body: every call that takes one reads its body.
  if (pValue->type == TJsonValueType_Array || pValue->type == TJsonValueType_Object)
    return TJsonValue_to(pValue, static_cast<TJsonValueType_t>(pValue->type));
  jot::touch(pValue);
  jot::nodeRelease(pValue);
  return RET_SUCCESS;
}

size_t TJsonValue_size(const TJsonValue_t* pValue) {
  if (pValue == nullptr) return 0;
  if (pValue->type == TJsonValueType_Array) return pValue->holder.pArray->number;
  if (pValue->type == TJsonValueType_Object) return pValue->holder.pObject->number;
  return 0;
}

bool TJsonValue_isEmpty(const TJsonValue_t* pValue) {
  if (pValue == nullptr || pValue->type == TJsonValueType_Null) return true;
  if (pValue->type == TJsonValueType_Array || pValue->type == TJsonValueType_Object) return TJsonValue_size(pValue) == 0;
  return false;
}

bool TJsonValue_asBoolean(const TJsonValue_t* pValue) {
  if (pValue == nullptr) return false;
  if (pValue->type == TJsonValueType_Boolean) return pValue->holder._bool;
  if (pValue->type == TJsonValueType_Integer) return pValue->holder.integer != 0;
  return false;
}

double TJsonValue_asFloat(const TJsonValue_t* pValue) {
  if (pValue == nullptr) return 0.0;
  if (pValue->type == TJsonValueType_Float) return pValue->holder._float;
  if (pValue->type == TJsonValueType_Integer) return static_cast<double>(pValue->holder.integer);
  return 0.0;
}

ssize_t TJsonValue_asInteger(const TJsonValue_t* pValue) {
  if (pValue == nullptr) return 0;
  switch (pValue->type) {
    case TJsonValueType_Integer:
      return pValue->holder.integer;
    case TJsonValueType_Boolean:
      return pValue->holder._bool ? 1 : 0;
    case TJsonValueType_Float: {
      double value = pValue->holder._float;
      if (isnan(value)) return 0;
      if (value >= 9223372036854775808.0) return INT64_MAX;
      if (value <= -9223372036854775808.0) return INT64_MIN;
      return static_cast<ssize_t>(value);
    }
    default:
      return 0;
  }
}

char* TJsonValue_asString(const TJsonValue_t* pValue) {
  return pValue != nullptr && pValue->type == TJsonValueType_String ? pValue->holder.pChar : nullptr;
}

TJsonValue_t* TJsonValue_member2(const TJsonValue_t* pValue, const char* pKey) {
  if (pValue == nullptr || pValue->type != TJsonValueType_Object || pKey == nullptr || *pKey == '\0') return nullptr;
  size_t i = memberFind(pValue, pKey);
  return i == SIZE_MAX ? nullptr : pValue->holder.pObject->pPairs[i].pValue;
}

const char* TJsonValue_memberKey(const TJsonValue_t* pValue, size_t index_) {
  if (pValue == nullptr || pValue->type != TJsonValueType_Object || index_ >= pValue->holder.pObject->number) return nullptr;
  return pValue->holder.pObject->pPairs[index_].pKey;
}

// A borrowed text moves out into one of its own, so that the contents can move to another node.
static bool textDetach(TJsonValue_t* pValue) {
  if (!(pValue->storage & jot::kTextBorrowed)) return true;
  char* pText = jot::textCopy(pValue->holder.pChar, strlen(pValue->holder.pChar));
  if (pText == nullptr) return false;
  pValue->holder.pChar = pText;
  pValue->storage &= ~jot::kTextBorrowed;
  return true;
}

int TJsonValue_swap(TJsonValue_t* pValue, TJsonValue_t* pValue2) {
  if (pValue == nullptr || pValue2 == nullptr || pValue == pValue2) return RET_INVALID_PARM;
  if (!textDetach(pValue) || !textDetach(pValue2)) return RET_OUT_OF_MEMORY;
  jot::touch(pValue);
  jot::touch(pValue2);
  TJsonValue_t keep = *pValue;
  unsigned memory = pValue->storage & jot::kNodeBits, memory2 = pValue2->storage & jot::kNodeBits;
  *pValue = *pValue2;
  *pValue2 = keep;
  pValue->storage = (pValue->storage & ~jot::kNodeBits) | memory;
  pValue2->storage = (pValue2->storage & ~jot::kNodeBits) | memory2;
  return RET_SUCCESS;
}

int TJsonValue_to(TJsonValue_t* pValue, TJsonValueType_t type) {
  if (pValue == nullptr || !typeValid(type)) return RET_INVALID_PARM;
  TJsonValue::Holder holder{};
  if (type == TJsonValueType_Array || type == TJsonValueType_Object) {
    void* pBody = type == TJsonValueType_Array ? static_cast<void*>(jot::arrayBodyNew(0))
                                                : static_cast<void*>(jot::objectBodyNew(0));
    if (pBody == nullptr) {
      TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
      return RET_OUT_OF_MEMORY;
    }
    if (type == TJsonValueType_Array)
      holder.pArray = static_cast<TJsonValueArray_t*>(pBody);
    else
      holder.pObject = static_cast<TJsonValueObject_t*>(pBody);
  }
  jot::touch(pValue);
  jot::nodeRelease(pValue);
  pValue->holder = holder;
  pValue->type = type;
  return RET_SUCCESS;
}

int TJsonValue_assign(TJsonValue_t* pTarget, TJsonValue_t** ppSource) {
  if (pTarget == nullptr || ppSource == nullptr || *ppSource == nullptr || *ppSource == pTarget) return RET_INVALID_PARM;
  int result = TJsonValue_swap(pTarget, *ppSource);
  if (result != RET_SUCCESS) return result;
  jot::nodeDelete(*ppSource);
  *ppSource = pTarget;
  return RET_SUCCESS;
}

int TJsonValue_assignAsBoolean(TJsonValue_t* pValue, bool value) {
  if (pValue == nullptr) return RET_INVALID_PARM;
  scalarPut(pValue, scalarOf(value));
  return RET_SUCCESS;
}

int TJsonValue_assignAsFloat(TJsonValue_t* pValue, double value) {
  if (pValue == nullptr) return RET_INVALID_PARM;
  scalarPut(pValue, scalarOf(value));
  return RET_SUCCESS;
}

int TJsonValue_assignAsInteger(TJsonValue_t* pValue, ssize_t value) {
  if (pValue == nullptr) return RET_INVALID_PARM;
  scalarPut(pValue, scalarOf(value));
  return RET_SUCCESS;
}

int TJsonValue_assignAsString(TJsonValue_t* pValue, const char* pChar) {
  if (pValue == nullptr || pChar == nullptr) return RET_INVALID_PARM;
  Scalar scalar;
  if (!scalarOfText(pChar, &scalar)) return RET_OUT_OF_MEMORY; // copied first: pChar may be the node's own text
  scalarPut(pValue, scalar);
  return RET_SUCCESS;
}

TJsonValue_t* TJsonValue_member(TJsonValue_t* pValue, const char* pKey) {
  if (!objectUsable(pValue, pKey)) return nullptr;
  bool wasNull;
  if (!containerGet(pValue, TJsonValueType_Object, &wasNull)) return nullptr;
  TJsonValueObject_t* pObject = pValue->holder.pObject;
  size_t found = memberFind(pValue, pKey);
  if (found != SIZE_MAX) return pObject->pPairs[found].pValue;
  jot::touch(pValue);

  size_t length = strlen(pKey);
  TJsonValue_t* pMember = jot::memberNew(length);
  if (pMember == nullptr || !objectReserve(pObject, pObject->number + 1)) {
    TCOMMON_TRACE(TCommonTracerLevel_Error, "TJsonValue_createNull(): %s\n", TCommonError_text(RET_OUT_OF_MEMORY));
    free(pMember);
    containerUndo(pValue, wasNull);
    return nullptr;
  }
  memcpy(jot::memberKey(pMember), pKey, length + 1);
  size_t position = pObject->number++;
  pObject->pPairs[position] = {jot::memberKey(pMember), pMember};
  if (TJsonObjectIndex* pIndex = pObject->pIndex) {
    if ((pIndex->used + 1) * 2 > pIndex->mask + 1)
      indexBuild(pObject);
    else
      indexPut(pIndex, keyHash(pKey), position);
  }
  return pMember;
}

int TJsonValue_addBooleanToObject(TJsonValue_t* pValue, const char* pKey, bool value) { return objectAdd(pValue, pKey, value); }
int TJsonValue_addFloatToObject(TJsonValue_t* pValue, const char* pKey, double value) { return objectAdd(pValue, pKey, value); }
int TJsonValue_addIntegerToObject(TJsonValue_t* pValue, const char* pKey, ssize_t value) { return objectAdd(pValue, pKey, value); }

int TJsonValue_addStringToObject(TJsonValue_t* pValue, const char* pKey, const char* pChar) {
  if (!objectUsable(pValue, pKey) || pChar == nullptr) return RET_INVALID_PARM;
  Scalar scalar;
  if (!scalarOfText(pChar, &scalar)) return RET_OUT_OF_MEMORY;
  return memberPut(pValue, pKey, scalar);
}

int TJsonValue_addValueToObject(TJsonValue_t* pValue, const char* pKey, TJsonValue_t** ppValue2) {
  if (!objectUsable(pValue, pKey) || ppValue2 == nullptr || *ppValue2 == nullptr || *ppValue2 == pValue)
    return RET_INVALID_PARM;
  TJsonValue_t* pMember = TJsonValue_member(pValue, pKey);
  if (pMember == nullptr) return RET_OUT_OF_MEMORY;
  return TJsonValue_assign(pMember, ppValue2);
}

int TJsonValue_removeMemberFromObject(TJsonValue_t* pValue, const char* pKey) {
  if (pValue == nullptr || pValue->type != TJsonValueType_Object || pKey == nullptr) return RET_INVALID_PARM;
  TJsonValueObject_t* pObject = pValue->holder.pObject;
  size_t i = *pKey == '\0' ? SIZE_MAX : memberFind(pValue, pKey);
  if (i == SIZE_MAX) return RET_OUT_OF_RANGE;
  jot::touch(pValue);
  jot::pairRelease(&pObject->pPairs[i]);
  memmove(&pObject->pPairs[i], &pObject->pPairs[i + 1], (pObject->number - i - 1) * sizeof(TJsonValuePair_t));
  --pObject->number;
  indexDrop(pObject); // positions moved; rebuilt by the next lookup
  return RET_SUCCESS;
}

TJsonValue_t* TJsonValue_item(TJsonValue_t* pValue, size_t index_) {
  if (pValue == nullptr) return nullptr;
  bool wasNull;
  if (!containerGet(pValue, TJsonValueType_Array, &wasNull)) return nullptr;
  TJsonValueArray_t* pArray = pValue->holder.pArray;
  if (index_ >= pArray->number) {
    jot::touch(pValue);
    if (index_ >= kNodeMax || !arrayReserve(pValue, index_ + 1)) {
      TCOMMON_TRACE_RESULT(RET_OUT_OF_MEMORY);
      containerUndo(pValue, wasNull);
      return nullptr;
    }
    memset(&pArray->pValues[pArray->number], 0, (index_ + 1 - pArray->number) * sizeof(TJsonValue_t));
    pArray->number = index_ + 1;
  }
  return &pArray->pValues[index_];
}

bool TJsonValue_itemAsBoolean(TJsonValue_t* pValue, size_t index_) { return TJsonValue_asBoolean(TJsonValue_item(pValue, index_)); }
double TJsonValue_itemAsFloat(TJsonValue_t* pValue, size_t index_) { return TJsonValue_asFloat(TJsonValue_item(pValue, index_)); }
ssize_t TJsonValue_itemAsInteger(TJsonValue_t* pValue, size_t index_) { return TJsonValue_asInteger(TJsonValue_item(pValue, index_)); }
char* TJsonValue_itemAsString(TJsonValue_t* pValue, size_t index_) { return TJsonValue_asString(TJsonValue_item(pValue, index_)); }

int TJsonValue_addBooleanToArray(TJsonValue_t* pValue, bool value) { return arrayAdd(pValue, scalarOf(value)); }
int TJsonValue_addFloatToArray(TJsonValue_t* pValue, double value) { return arrayAdd(pValue, scalarOf(value)); }
int TJsonValue_addIntegerToArray(TJsonValue_t* pValue, ssize_t value) { return arrayAdd(pValue, scalarOf(value)); }

int TJsonValue_addStringToArray(TJsonValue_t* pValue, const char* pChar) {
  if (pChar == nullptr) return RET_INVALID_PARM;
  Scalar scalar;
  if (!scalarOfText(pChar, &scalar)) return RET_OUT_OF_MEMORY;
  return arrayAdd(pValue, scalar);
}

int TJsonValue_addValueToArray(TJsonValue_t* pValue, TJsonValue_t** ppItem) {
  if (pValue == nullptr || ppItem == nullptr || *ppItem == nullptr || *ppItem == pValue ||
      (pValue->type != TJsonValueType_Null && pValue->type != TJsonValueType_Array))
    return RET_INVALID_PARM;
  if (pValue->type == TJsonValueType_Array) {
    // An element of this very array would move when the block grows.
    const TJsonValueArray_t* pArray = pValue->holder.pArray;
    if (pArray->number != 0 && *ppItem >= pArray->pValues && *ppItem < pArray->pValues + pArray->number)
      return RET_INVALID_PARM;
  }
  TJsonValue_t* pItem = elementAppend(pValue);
  if (pItem == nullptr) return RET_OUT_OF_MEMORY;
  return TJsonValue_assign(pItem, ppItem);
}

int TJsonValue_removeItemFromArray(TJsonValue_t* pValue, size_t index_) {
  if (pValue == nullptr || pValue->type != TJsonValueType_Array) return RET_INVALID_PARM;
  TJsonValueArray_t* pArray = pValue->holder.pArray;
  if (index_ >= pArray->number) return RET_OUT_OF_RANGE;
  jot::touch(pValue);
  jot::slotsForget(pValue);
  jot::nodeRelease(&pArray->pValues[index_]);
  memmove(&pArray->pValues[index_], &pArray->pValues[index_ + 1], (pArray->number - index_ - 1) * sizeof(TJsonValue_t));
  --pArray->number;
  return RET_SUCCESS;
}

} // extern "C"
