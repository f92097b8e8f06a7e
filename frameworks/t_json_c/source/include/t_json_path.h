/* Path walk and text utilities of libjot. */
#ifndef T_JSON_PATH_H
#define T_JSON_PATH_H

#include <stddef.h>

#include "t_json_value.h"

TJSON_BEGIN_DECLS

/* Walks pPath ("root/metadata", "list/2") from pValue and sets *ppValue to the value reached.
 * A part that begins with a digit indexes an array (its leading digits), any other part names a
 * member; "/" separates parts and a leading, doubled or trailing "/" changes nothing. An empty
 * value met by a member part becomes an Object, by an index part an Array. Missing members are
 * created with Null values; elements are never created. 13 missing argument, 9 (RET_NULL_POINTER)
 * a part meets a value of the wrong kind, 6 an index past the end, 5 no memory. Members created
 * before a failure stay. */
TJSON_API int TJsonPath(TJsonValue_t* pValue, const char* pPath, TJsonValue_t** ppValue);

/* Advances *ppCurrent over white space (the C library's class) while before pEnd. */
TJSON_API int TJsonUtility_ignoreSpaces(const char** ppCurrent, const char* pEnd);
/* Adds to *pSize the element count of the container whose contents begin at pBegin: its commas
 * outside strings and nested containers, plus one when anything but white space stands before
 * its closing bracket (a comma or bracket inside a comment counts too). The scan stops at pEnd
 * or a NUL. */
TJSON_API int TJsonUtility_size(const char* pBegin, const char* pEnd, size_t* pSize);
/* 0 when the brackets of the text balance (kinds are not matched), 1 otherwise. */
TJSON_API int TJsonUtility_verify(const char* pBegin, const char* pEnd);
/* Copies the text into pBuffer, at most size bytes and no terminating NUL, cutting a string that
 * begins with "data:" and holds ";base64," within 256 bytes of its quote after lengthMax - 1
 * characters, followed by "...". */
TJSON_API int TJsonUtility_shortenForDisplay(const char* pBegin, const char* pEnd, size_t lengthMax, char* pBuffer, size_t size);

TJSON_END_DECLS

#endif
