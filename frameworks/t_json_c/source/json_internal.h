/* What the parts of libjot share beyond the public interface. */
#ifndef JSON_INTERNAL_H
#define JSON_INTERNAL_H

#include <stddef.h>
#include <string.h>

#include "t_json_value.h"

namespace jot {

/* Storage bits of a node. kTextInNode: the node's String text lies in the node's own allocation
 * (behind its key, in a member read from text), so it is not freed on its own. */
constexpr unsigned kTextInNode = 1;

/* The node's type as a plain number: a client may have stored a value outside the enumeration,
 * which must be refused, not read as an enumerator. */
inline unsigned typeOf(const TJsonValue_t* pValue) {
  unsigned type;
  memcpy(&type, &pValue->type, sizeof type);
  return type;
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
 * lies right behind the body; a block that grows later moves out on its own. NULL when memory
 * runs out. */
TJsonValueArray_t* arrayBodyNew(size_t number);
TJsonValueObject_t* objectBodyNew(size_t number);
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
