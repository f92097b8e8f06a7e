/* The ini reader: turns ini text into sections (t_initialization_model.h) appended to a queue
 * that the caller opens, owns and closes.
 *
 * The text, line by line (blank lines are skipped; a NUL byte where a line would begin ends it):
 *   # comment, ; comment   a comment line of the section that follows it
 *   [name]                 a header; text after the ']' is ignored
 *   key = value  # note    a member; key and value are trimmed, the comment starts at the
 *                          first '#' or ';' after the '=' (marker included)
 *   key = "a # b"          a quoted value keeps blanks and markers; \" and \\ stand for " and \
 * A CR before the line end is dropped. Comment lines above a header belong to its section;
 * members above the first header form a section without header; a comment line after a member
 * starts a new section without header; a header followed directly by another header keeps an
 * empty section of its own.
 *
 * Refused with 13 (the trace names the line): a member line without '=', a '#' or ';' before
 * the '=', a header without ']', a NUL byte inside a line. A refused text leaves the caller's
 * queue as it was. */
#ifndef T_INITIALIZATION_READER_H
#define T_INITIALIZATION_READER_H

#include <stddef.h>
#include <stdint.h>

#include "t_common_buffer.h"
#include "t_initialization_model.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TInitializationReaderHandle_t;

/* 13 pHandle NULL or set; 5 no memory. */
TINITIALIZATION_API RESULT TInitializationReader_open(TInitializationReaderHandle_t* pHandle);
/* 13 pHandle NULL or 0. */
TINITIALIZATION_API RESULT TInitializationReader_close(TInitializationReaderHandle_t* pHandle);
/* Reads the whole file and parses it as TInitializationReader_parse does. 13 missing argument;
 * the buffer's load codes (1 the file cannot be read, 5 no memory); the parse codes. */
TINITIALIZATION_API RESULT TInitializationReader_load(TInitializationReaderHandle_t handle, const char* pFilename,
                                                      TCommonDQueueHandle_t hQueueSection);
/* Parses the buffer's size bytes and appends the sections at the back of hQueueSection, after
 * the sections already there. 13 missing argument or refused text (see above), 5 no memory;
 * after a failure the queue holds what it held before. */
TINITIALIZATION_API RESULT TInitializationReader_parse(TInitializationReaderHandle_t handle, const TCommonBuffer_t* pBuffer,
                                                       TCommonDQueueHandle_t hQueueSection);

/* Moves *ppCurrent over white space (blank, \t, \n, \v, \f, \r) while before pEnd. 13 for a
 * NULL argument. */
TINITIALIZATION_API RESULT TInitializationUtility_ignoreSpaces(const char** ppCurrent, const char* pEnd);
/* Adds to *pSize the number of elements of the comma-separated list text [pBegin, pEnd): commas
 * outside double quotes and brackets, plus one when the text is not blank; a ']' that closes
 * no '[' ends the list. 13 for a NULL argument. */
TINITIALIZATION_API RESULT TInitializationUtility_size(const char* pBegin, const char* pEnd, size_t* pSize);

TCOMMON_END_DECLS

#endif
