/* JSON reader of libjot: text to a TJsonValue_t tree.
 *
 * The text is standard JSON plus this library's dialect:
 * - line comments ("//" to the end of the line) and block comments ("/" "*" to "*" "/") may
 *   stand wherever white space may; a comment is kept on the value it follows in its container,
 *   or on the value that comes next where none precedes it, or on an empty container itself;
 *   several comments of one kind on one value are joined (line comments by a line feed, block
 *   comments by a blank);
 * - commas may be repeated, lead or trail; an array gets one Null element at its end for every
 *   comma beyond those that separate its values (so [1,,2] and [1,2,] are [1,2,null]);
 * - true, false and null are recognised by their first letter (a misspelling is traced);
 * - integers follow the C prefixes: 0x hexadecimal, 0b binary, a leading 0 octal; an integer
 *   beyond the 64-bit range becomes a Float; a number with a fraction or exponent is a Float;
 * - strings may hold raw control characters; the white space class is the C library's;
 * - the text ends at pEnd or at a NUL before it; an empty or blank text is the Null document.
 * Anything else is refused with 1 (RET_FAILURE) and a trace that says what and where: a
 * truncated document, an invalid number, escape or literal, a missing comma or colon, a key that
 * is not a string, text after the document, nesting deeper than TJSON_DEPTH_MAX, a number
 * beyond the double range, a string holding \u0000 (a text cannot carry NUL). */
#ifndef T_JSON_READER_H
#define T_JSON_READER_H

#include <stdint.h>

#include "t_json_value.h"

TJSON_BEGIN_DECLS

typedef uintptr_t TJsonReaderHandle_t;

/* 13 pHandle NULL or already set, 5 no memory. */
TJSON_API int TJsonReader_open(TJsonReaderHandle_t* pHandle);
/* 13 pHandle NULL or 0. */
TJSON_API int TJsonReader_close(TJsonReaderHandle_t* pHandle);
/* Parses [pBegin, pEnd) into a new tree at *ppValue (NULL on entry), which the caller frees
 * with TJsonValue_delete. 13 missing argument, 1 bad text, 5 no memory; on failure *ppValue
 * stays NULL. A reader serves one parse at a time. */
TJSON_API int TJsonReader_parse(TJsonReaderHandle_t handle, const char* pBegin, const char* pEnd, TJsonValue_t** ppValue);
/* Reads the whole file and parses it. 1 also when the file cannot be read. */
TJSON_API int TJsonReader_load(TJsonReaderHandle_t handle, const char* pFilename, TJsonValue_t** ppValue);

TJSON_END_DECLS

#endif
