/* JSON value tree of libjot.
 *
 * A document is a tree of TJsonValue_t nodes. A node owns everything it refers to: its text, its
 * container body, the elements of an array (stored inline, in one block), the keys and value
 * nodes of an object's members, and its two comment texts. Deleting a node frees its subtree.
 *
 * Lookups create what they miss: TJsonValue_member, TJsonValue_item and the add operations add
 * the member or element that is not there. Only TJsonValue_member2 and TJsonValue_memberKey look
 * without changing the tree.
 *
 * Members keep their insertion order, and keys need not be unique: every lookup, replacement and
 * removal acts on the first member with the key; objects of 16 members and more are looked up
 * through a key index. A pointer to an array element is valid until that array gains or loses an
 * element; a member's value node lives as long as the member.
 *
 * Blocks grow by doubling, so capacity may exceed number. A container read from text keeps its
 * block, its member nodes with their keys and its texts in the body's own allocation; the
 * operations below work on it as on any other, and the node's `storage` bits tell the library
 * what to free. A node made by a client starts zeroed (storage 0). A node of a tree read from
 * text changes only through the operations below (they tell the tree it is no longer as read,
 * which its release relies on): its fields are for reading.
 *
 * Results: 0 success, 13 (RET_INVALID_PARM) a missing or unusable argument, 6 (RET_OUT_OF_RANGE)
 * no such member or element, 5 (RET_OUT_OF_MEMORY) memory exhausted; after any failure the tree
 * is as it was. A tree has no lock: use it from one thread at a time. */
#ifndef T_JSON_VALUE_H
#define T_JSON_VALUE_H

#include <stdbool.h>
#include <stddef.h>
#include <sys/types.h>

#include "t_json_api.h"

TJSON_BEGIN_DECLS

typedef enum {
  TJsonValueType_Null = 0,
  TJsonValueType_Array = 1,
  TJsonValueType_Boolean = 2,
  TJsonValueType_Float = 3,
  TJsonValueType_Integer = 4,
  TJsonValueType_Object = 5,
  TJsonValueType_String = 6
} TJsonValueType_t;

typedef struct TJsonValueArray TJsonValueArray_t;
typedef struct TJsonValueObject TJsonValueObject_t;

typedef struct TJsonValue {
  union Holder {
    bool _bool;
    double _float;
    ssize_t integer;
    TJsonValueArray_t* pArray;   /* owned */
    char* pChar;                 /* owned, NUL-terminated; NULL: a String without text */
    TJsonValueObject_t* pObject; /* owned */
  } holder;
  char* pComment;  /* line comment kept with its "//", or NULL */
  char* pComment2; /* block comment kept with its delimiters, or NULL */
  TJsonValueType_t type;
  unsigned int storage; /* kept by the library; 0 in a node made elsewhere */
} TJsonValue_t;

struct TJsonValueArray {
  size_t number;         /* elements in use */
  TJsonValue_t* pValues; /* block of capacity nodes, the first number in use */
  size_t capacity;
};

typedef struct TJsonValuePair {
  char* pKey;           /* owned copy of the member name */
  TJsonValue_t* pValue; /* owned node of its own */
} TJsonValuePair_t;

struct TJsonObjectIndex;

struct TJsonValueObject {
  size_t number;              /* members in use */
  TJsonValuePair_t* pPairs;   /* block of capacity pairs, the first number in use */
  size_t capacity;
  struct TJsonObjectIndex* pIndex; /* key index of a large object, built on first lookup */
};

/* Creation and release. The create operations want *ppValue NULL (13 otherwise). */
TJSON_API int TJsonValue_create(TJsonValueType_t type, TJsonValue_t** ppValue);
TJSON_API int TJsonValue_createNull(TJsonValue_t** ppValue);
TJSON_API int TJsonValue_createBoolean(bool value, TJsonValue_t** ppValue);
TJSON_API int TJsonValue_createFloat(double value, TJsonValue_t** ppValue);
TJSON_API int TJsonValue_createInteger(ssize_t value, TJsonValue_t** ppValue);
/* A copy of pChar; an empty pChar gives a String without text. */
TJSON_API int TJsonValue_createString(const char* pChar, TJsonValue_t** ppValue);
/* Remakes the existing node *ppValue in place as an empty value of type. */
TJSON_API int TJsonValue_create2(TJsonValueType_t type, TJsonValue_t** ppValue);
/* Deep copy without comments into *ppValue (NULL on entry); on failure nothing is handed out. */
TJSON_API int TJsonValue_clone(const TJsonValue_t* pValue, TJsonValue_t** ppValue);
/* Frees the tree and sets *ppValue to NULL; 0 for *ppValue NULL. */
TJSON_API int TJsonValue_delete(TJsonValue_t** ppValue);
/* Frees what the node owns, keeping the node and its type (a container stays, empty); 0 for
 * NULL, 5 no memory for the empty container (the node unchanged). */
TJSON_API int TJsonValue_clean(TJsonValue_t* pValue);

/* Queries: they change nothing and answer neutral values for NULL and other types. */
TJSON_API size_t TJsonValue_size(const TJsonValue_t* pValue);
TJSON_API bool TJsonValue_isEmpty(const TJsonValue_t* pValue);
TJSON_API bool TJsonValue_asBoolean(const TJsonValue_t* pValue);
TJSON_API double TJsonValue_asFloat(const TJsonValue_t* pValue);
TJSON_API ssize_t TJsonValue_asInteger(const TJsonValue_t* pValue);
TJSON_API char* TJsonValue_asString(const TJsonValue_t* pValue);
TJSON_API TJsonValue_t* TJsonValue_member2(const TJsonValue_t* pValue, const char* pKey);
TJSON_API const char* TJsonValue_memberKey(const TJsonValue_t* pValue, size_t index_);

/* Changes in place. */
TJSON_API int TJsonValue_swap(TJsonValue_t* pValue, TJsonValue_t* pValue2);
/* An empty value of type: null, false, 0.0, 0, [], {} or a String without text; comments go. */
TJSON_API int TJsonValue_to(TJsonValue_t* pValue, TJsonValueType_t type);
/* Moves the tree *ppSource into pTarget; on success *ppSource designates pTarget. */
TJSON_API int TJsonValue_assign(TJsonValue_t* pTarget, TJsonValue_t** ppSource);
TJSON_API int TJsonValue_assignAsBoolean(TJsonValue_t* pValue, bool value);
TJSON_API int TJsonValue_assignAsFloat(TJsonValue_t* pValue, double value);
TJSON_API int TJsonValue_assignAsInteger(TJsonValue_t* pValue, ssize_t value);
TJSON_API int TJsonValue_assignAsString(TJsonValue_t* pValue, const char* pChar);

/* Objects. TJsonValue_member gets or appends the first member named pKey (a Null receiver
 * becomes an Object); NULL for an empty or NULL key, a receiver of another type, or no memory. */
TJSON_API TJsonValue_t* TJsonValue_member(TJsonValue_t* pValue, const char* pKey);
TJSON_API int TJsonValue_addBooleanToObject(TJsonValue_t* pValue, const char* pKey, bool value);
TJSON_API int TJsonValue_addFloatToObject(TJsonValue_t* pValue, const char* pKey, double value);
TJSON_API int TJsonValue_addIntegerToObject(TJsonValue_t* pValue, const char* pKey, ssize_t value);
TJSON_API int TJsonValue_addStringToObject(TJsonValue_t* pValue, const char* pKey, const char* pChar);
/* Moves the tree *ppValue2 into the member's value; on success *ppValue2 designates it. */
TJSON_API int TJsonValue_addValueToObject(TJsonValue_t* pValue, const char* pKey, TJsonValue_t** ppValue2);
/* 13 not an Object, 6 no member with that key. */
TJSON_API int TJsonValue_removeMemberFromObject(TJsonValue_t* pValue, const char* pKey);

/* Arrays. TJsonValue_item gets element index_, growing the array with Nulls up to it (a Null
 * receiver becomes an Array); NULL for a receiver of another type or no memory. */
TJSON_API TJsonValue_t* TJsonValue_item(TJsonValue_t* pValue, size_t index_);
TJSON_API bool TJsonValue_itemAsBoolean(TJsonValue_t* pValue, size_t index_);
TJSON_API double TJsonValue_itemAsFloat(TJsonValue_t* pValue, size_t index_);
TJSON_API ssize_t TJsonValue_itemAsInteger(TJsonValue_t* pValue, size_t index_);
TJSON_API char* TJsonValue_itemAsString(TJsonValue_t* pValue, size_t index_);
TJSON_API int TJsonValue_addBooleanToArray(TJsonValue_t* pValue, bool value);
TJSON_API int TJsonValue_addFloatToArray(TJsonValue_t* pValue, double value);
TJSON_API int TJsonValue_addIntegerToArray(TJsonValue_t* pValue, ssize_t value);
TJSON_API int TJsonValue_addStringToArray(TJsonValue_t* pValue, const char* pChar);
/* Appends the tree *ppItem; on success *ppItem designates the new element. */
TJSON_API int TJsonValue_addValueToArray(TJsonValue_t* pValue, TJsonValue_t** ppItem);
/* 13 not an Array, 6 index_ not below the element count. */
TJSON_API int TJsonValue_removeItemFromArray(TJsonValue_t* pValue, size_t index_);

TJSON_END_DECLS

#endif
