/* JSON writer of libjot: a TJsonValue_t tree to text.
 *
 * The layout is fixed at open. Floats get at most `decimals` decimals with trailing zeros
 * dropped down to one; a NaN or an infinity is written null. An array puts up to
 * `elementNumberPerLine` numbers on one line. Each nesting level is indented by `indent`; an
 * empty indent gives compact text on one line, where line comments are written as block
 * comments. Strings and keys are written with the standard escapes. Comments are written after
 * the value that carries them. Whatever the writer emits, the reader reads back. */
#ifndef T_JSON_WRITER_H
#define T_JSON_WRITER_H

#include <stddef.h>
#include <stdint.h>

#include "t_json_value.h"

TJSON_BEGIN_DECLS

typedef struct {
  /* D > 0: fixed-point with at most D decimals (at most 64); 0: 6; -E: exponent form with E
   * digits after the point (at most 64). */
  int32_t decimals;
  /* Numbers sharing one line of an array; 0: 10. */
  uint32_t elementNumberPerLine;
  /* Written once per nesting level at the start of each line: white space only, NUL-terminated
   * within its 10 bytes; empty: compact output. */
  char indent[10];
} TJsonWriterOpenParam_t;

typedef uintptr_t TJsonWriterHandle_t;

/* 13 pParam or pHandle NULL, *pHandle set, or an indent that is not white space or not
 * terminated; 5 no memory. */
TJSON_API int TJsonWriter_open(const TJsonWriterOpenParam_t* pParam, TJsonWriterHandle_t* pHandle);
/* 13 pHandle NULL or 0. */
TJSON_API int TJsonWriter_close(TJsonWriterHandle_t* pHandle);
/* Writes the tree to the file, with a final line feed in indented mode. The file is replaced
 * only when all of it was written (its folders are created). 13 missing argument, 1 the file
 * cannot be written or the tree holds a node of no known type or nests deeper than
 * TJSON_DEPTH_MAX, 5 no memory. */
TJSON_API int TJsonWriter_save(TJsonWriterHandle_t handle, const TJsonValue_t* pValue, const char* pFilename);
/* Renders the tree into a new text at *ppText (NULL on entry), freed by the caller with free().
 * No final line feed. Results as for save; on failure no text is handed out. */
TJSON_API int TJsonWriter_stringify(TJsonWriterHandle_t handle, const TJsonValue_t* pValue, char** ppText);

/* Room the quoted, escaped text of `length` bytes may need (each byte escaped as \u00XX). */
#define TJSON_STRING_TEXT_MAX(length) (2 + 6 * (size_t)(length))
/* `length` bytes of text as the writer renders a string: in quotes, with the standard escapes,
 * into pOut without a NUL. Answers the length; 0 for a NULL pOut, a NULL text with a length, or
 * a size below TJSON_STRING_TEXT_MAX(length). */
TJSON_API size_t TJsonWriter_formatString(char* pOut, size_t size, const char* pText, size_t length);
/* Room an integer's text needs (its sign and 19 digits). */
#define TJSON_INTEGER_TEXT_MAX 20
/* An integer as the writer renders it, into pOut without a NUL: for writers of their own that
 * must give the same bytes. Answers the length; 0 for a NULL pOut or a size below
 * TJSON_INTEGER_TEXT_MAX. */
TJSON_API size_t TJsonWriter_formatInteger(char* pOut, size_t size, int64_t value);
/* Room a number's fixed-point text needs (its sign, 309 digits, the point and 64 decimals). */
#define TJSON_FIXED_TEXT_MAX 384
/* A finite number as the writer renders it with `decimals` (1..64) decimals at most, into pOut
 * without a NUL: for writers of their own that must give the same bytes. Answers the length;
 * 0 for a NULL pOut, a size below TJSON_FIXED_TEXT_MAX, a NaN or infinity, or decimals out of
 * range. */
TJSON_API size_t TJsonWriter_formatFixed(char* pOut, size_t size, double value, int32_t decimals);

TJSON_END_DECLS

#endif
