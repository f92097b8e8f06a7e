/* The ini writer: renders a queue of sections (t_initialization_model.h) as text that the
 * reader turns back into the same sections, comments and members.
 *
 * Sections are separated by an empty line; a section writes its comment lines and an empty
 * line, "[name]" and an empty line, then one line per member: "key=value", " comment" after it
 * when the member has one; a member without key, value and comment writes an empty line, and a
 * NULL key or value writes as empty. A value with edge white space, '#' or ';', or a leading
 * '"', is written in double quotes with " and \ escaped. A section without header, comments
 * and members writes nothing.
 *
 * Refused with 2 (RET_NOT_SUPPORT; nothing delivered, the trace names the section): a line
 * break in any text; a key with '=', '#', ';', edge white space or a leading '['; a header
 * with ']'; a comment that does not begin with '#' or ';' or that ends in a CR; a member with
 * a comment but neither key nor value; a section that would read back as part of the section
 * before it (no header or comments after members, or comments without header after a header
 * without members, or anything after a section of comments alone).
 *
 * Each queue is visited by taking every item from its front and putting it back at its back,
 * so after the call it holds its items in their order; no other thread may use it meanwhile. */
#ifndef T_INITIALIZATION_WRITER_H
#define T_INITIALIZATION_WRITER_H

#include <stdint.h>

#include "t_common_buffer.h"
#include "t_initialization_model.h"

TCOMMON_BEGIN_DECLS

typedef uintptr_t TInitializationWriterHandle_t;

/* 13 pHandle NULL or set; 5 no memory. */
TINITIALIZATION_API RESULT TInitializationWriter_open(TInitializationWriterHandle_t* pHandle);
/* 13 pHandle NULL or 0. */
TINITIALIZATION_API RESULT TInitializationWriter_close(TInitializationWriterHandle_t* pHandle);
/* Renders the sections into pBuffer, which receives an owned text (pBegin, size, isAllocated).
 * 13 handle or hQueueSection 0, pBuffer NULL or its pBegin set; 2 refused (see above); 1 the
 * memory stream failed; a queue failure answers its code (an item that cannot go back into
 * its queue is released). pBuffer is changed only on success. */
TINITIALIZATION_API RESULT TInitializationWriter_serialize(TInitializationWriterHandle_t handle,
                                                           TCommonDQueueHandle_t hQueueSection, TCommonBuffer_t* pBuffer);
/* Renders the sections and saves them to the file (folders created, the file replaced). 13
 * handle or hQueueSection 0, pFilename NULL or empty; the serialize codes; the save codes. */
TINITIALIZATION_API RESULT TInitializationWriter_save(TInitializationWriterHandle_t handle, const char* pFilename,
                                                      TCommonDQueueHandle_t hQueueSection);

TCOMMON_END_DECLS

#endif
