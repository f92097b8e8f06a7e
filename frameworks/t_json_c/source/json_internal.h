/* What the parts of libjot share beyond the public interface. */
#ifndef JSON_INTERNAL_H
#define JSON_INTERNAL_H

#include <stddef.h>
#include <string.h>

#include "t_json_value.h"

namespace jot {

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
/* Container bodies that take over a block of number slots (a block of NULL for number 0); NULL
 * when memory runs out, and the block is then still the caller's. */
TJsonValueArray_t* arrayBodyNew(TJsonValue_t* pValues, size_t number);
TJsonValueObject_t* objectBodyNew(TJsonValuePair_t* pPairs, size_t number);
/* Appends text to the comment *ppComment, joined to what is there by separator; false when
 * memory runs out (the comment is then as it was). */
bool commentAppend(char** ppComment, const char* pText, size_t length, char separator);

} // namespace jot

#endif
