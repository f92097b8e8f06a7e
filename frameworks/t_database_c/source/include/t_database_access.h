/* Typed JSON field access: every record field travels between memory and a member of a JSON
 * object through one of these calls.
 *
 * A reader moves member pKey of object pValue into a field; its writer (same name with a trailing
 * underscore) moves the field into that member. Shapes: one value, arrays of one, two or three
 * levels ([length][length2][length3], row-major in memory, nested arrays in the document), a flat
 * float matrix written as rows (floats21), arrays of texts (chars22), arrays of sub-records
 * (objects), a Bayer pattern kept as one byte ("RGGB" 0, "GRBG" 1, "GBRG" 2, "BGGR" 3) and a heap
 * array sized by the document (calloc).
 *
 * Readers look the member up with TJsonValue_member, which adds an absent key as a null member.
 * A member that is null, an empty array or an empty object, or that cannot be had (pValue NULL or
 * not an object), answers 10 (RET_NOT_AVAILABLE) and leaves the field as it was. Otherwise an
 * array reader zero-fills the whole field and stores as many elements as both sides have; values
 * of another kind convert as libjot converts them (a number where an array is expected leaves the
 * field zero). Texts are always stored terminated, cut to the field's length - 1 characters.
 * Integers are stored in elements of stride bytes (1, 2, 4 or 8) through
 * TCommonConvert_integer2Binary: a value outside both the signed and the unsigned range of the
 * width answers 6 (RET_OUT_OF_RANGE) and is stored truncated. Readers trace nothing but the failing
 * sub-record of objects.
 *
 * Writers set the member (an existing key keeps its place and takes the new value) and answer 0,
 * or the JSON library's code after a trace (5 when memory runs out). The scalar float writer keeps
 * six decimals, truncated (TCommonConvert_float2Double); the array writers widen floats exactly.
 * Integers are written from elements of stride bytes, sign-extended when isSigned. An empty text is
 * written as a String without text, which renders as null. One-level array writers append to the
 * member (length 0 leaves it as it was); nested array writers attach a new array. */
#ifndef T_DATABASE_ACCESS_H
#define T_DATABASE_ACCESS_H

#include <stdbool.h>
#include <stddef.h>

#include "t_database_api.h"
#include "t_json_value.h"

TCOMMON_BEGIN_DECLS

/* Reads one sub-record of an objects array from its item. */
typedef int(Parse_t)(TJsonValue_t* pValue, char* pRecord);
/* Writes one sub-record of an objects array into its (empty object) item. */
typedef int(Serialize_t)(char* pRecord, TJsonValue_t* pValue);

/* Readers. */
TDATABASE_API int TDatabaseAccess_bool(TJsonValue_t* pValue, bool* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_bools(TJsonValue_t* pValue, bool* pData, size_t length, const char* pKey);
TDATABASE_API int TDatabaseAccess_chars(TJsonValue_t* pValue, char* pData, size_t length, const char* pKey);
TDATABASE_API int TDatabaseAccess_chars22(TJsonValue_t* pValue, char* pData, size_t length, size_t length2, const char* pKey);
/* 6 for a text that names no Bayer pattern (the byte is kept). */
TDATABASE_API int TDatabaseAccess_chars2rgb(TJsonValue_t* pValue, void* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_double(TJsonValue_t* pValue, double* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_doubles(TJsonValue_t* pValue, double* pData, size_t length, const char* pKey);
TDATABASE_API int TDatabaseAccess_float(TJsonValue_t* pValue, float* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_floats(TJsonValue_t* pValue, float* pData, size_t length, const char* pKey);
/* Row i, item j goes to position i * (row i's size) + j, positions below length only. */
TDATABASE_API int TDatabaseAccess_floats21(TJsonValue_t* pValue, float* pData, size_t length, const char* pKey);
TDATABASE_API int TDatabaseAccess_floats22(TJsonValue_t* pValue, float* pData, size_t length, size_t length2, const char* pKey);
TDATABASE_API int TDatabaseAccess_floats33(TJsonValue_t* pValue, float* pData, size_t length, size_t length2, size_t length3,
                                           const char* pKey);
TDATABASE_API int TDatabaseAccess_integer(TJsonValue_t* pValue, void* pData, size_t stride, const char* pKey);
/* The integer array readers answer the first element's 6 (or 10 for stride 0); every element is
 * stored all the same. */
TDATABASE_API int TDatabaseAccess_integers(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, const char* pKey);
/* With isSigned the signed range of the width is checked, without it none. */
TDATABASE_API int TDatabaseAccess_integers_s(TJsonValue_t* pValue, bool isSigned, void* pData, size_t stride, size_t length,
                                             const char* pKey);
TDATABASE_API int TDatabaseAccess_intergers22(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, size_t length2,
                                              const char* pKey);
TDATABASE_API int TDatabaseAccess_intergers33(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, size_t length2,
                                              size_t length3, const char* pKey);
/* Zero-fills length records of stride bytes and reads the first items into them with pParse; the
 * first failing record is traced and answered, the later ones stay zero. */
TDATABASE_API int TDatabaseAccess_objects(TJsonValue_t* pValue, void* pData, size_t stride, size_t length, const char* pKey,
                                          Parse_t* pParse);
/* Sizes the heap array *ppData (stride-byte elements, *pLength of them) to the member's item
 * count: allocated zeroed when *ppData is NULL, else resized keeping the first elements and zeroing
 * the new ones; *pLength becomes the count and *ppValue2 the member, for the caller to read the
 * items. A member without items frees the array (*ppData NULL, *pLength 0). 13 missing argument or
 * stride 0; 5 no memory, and the array, *pLength and *ppValue2 are as they were. */
TDATABASE_API int TDatabaseAccess_calloc(TJsonValue_t* pValue, TJsonValue_t** ppValue2, void** ppData, size_t stride,
                                         size_t* pLength, const char* pKey);

/* Writers. */
TDATABASE_API int TDatabaseAccess_bool_(TJsonValue_t* pValue, const bool* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_bools_(TJsonValue_t* pValue, const bool* pData, size_t length, const char* pKey);
/* The text up to its terminator. */
TDATABASE_API int TDatabaseAccess_chars_(TJsonValue_t* pValue, const char* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_chars22_(TJsonValue_t* pValue, const char* pData, size_t length, size_t length2, const char* pKey);
/* 6 for a byte above 3 (nothing written). */
TDATABASE_API int TDatabaseAccess_chars2rgb_(TJsonValue_t* pValue, const void* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_double_(TJsonValue_t* pValue, const double* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_doubles_(TJsonValue_t* pValue, const double* pData, size_t length, const char* pKey);
TDATABASE_API int TDatabaseAccess_float_(TJsonValue_t* pValue, const float* pData, const char* pKey);
TDATABASE_API int TDatabaseAccess_floats_(TJsonValue_t* pValue, const float* pData, size_t length, const char* pKey);
/* length / stride rows of stride values (none for stride 0); a partial last row is not written. */
TDATABASE_API int TDatabaseAccess_floats21_(TJsonValue_t* pValue, const float* pData, size_t length, const char* pKey,
                                            size_t stride);
TDATABASE_API int TDatabaseAccess_floats22_(TJsonValue_t* pValue, const float* pData, size_t length, size_t length2,
                                            const char* pKey);
TDATABASE_API int TDatabaseAccess_floats33_(TJsonValue_t* pValue, const float* pData, size_t length, size_t length2,
                                            size_t length3, const char* pKey);
TDATABASE_API int TDatabaseAccess_integer_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride,
                                           const char* pKey);
TDATABASE_API int TDatabaseAccess_integers_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride,
                                            size_t length, const char* pKey);
TDATABASE_API int TDatabaseAccess_intergers22_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride,
                                               size_t length, size_t length2, const char* pKey);
TDATABASE_API int TDatabaseAccess_intergers33_(TJsonValue_t* pValue, bool isSigned, const void* pData, size_t stride,
                                               size_t length, size_t length2, size_t length3, const char* pKey);
/* Appends length new objects to the member, each filled by pSerialize from its record. */
TDATABASE_API int TDatabaseAccess_objects_(TJsonValue_t* pValue, const void* pData, size_t stride, size_t length,
                                           const char* pKey, Serialize_t* pSerialize);

TCOMMON_END_DECLS

#endif
