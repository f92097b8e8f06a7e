/* The ini model: a file is a caller-owned queue (TCommonDQueue) of sections in file order, each
 * section its comment lines, its name and its members. Duplicate names and keys are all kept. */
#ifndef T_INITIALIZATION_MODEL_H
#define T_INITIALIZATION_MODEL_H

#include "t_common_dqueue.h"
#include "t_common_result.h"
#include "t_initialization_api.h"

TCOMMON_BEGIN_DECLS

/* One key=value line. Each text is owned (malloc) and NUL-terminated, or NULL. */
typedef struct {
  char* pKey;
  char* pValue;
  char* pComment; /* the trailing comment with its marker ('#' or ';') */
} TInitializationMember_t;

typedef struct {
  TCommonDQueueHandle_t hComment; /* owned texts: the comment lines, each from its marker on */
  char* pHeader;                  /* the name without brackets; NULL: the section has no header */
  TCommonDQueueHandle_t hMember;  /* TInitializationMember_t*, in file order */
} TInitializationSection_t;

/* A member with all three texts NULL in *ppMember. 13 ppMember NULL or *ppMember set; 5 no
 * memory. */
TINITIALIZATION_API RESULT TInitializationMember_create(TInitializationMember_t** ppMember);
/* Frees the member and its texts and sets *ppMember to NULL; a NULL *ppMember is left alone. 0. */
TINITIALIZATION_API RESULT TInitializationMember_delete(TInitializationMember_t** ppMember);

/* An empty section (no header) with its two queues, both guarded, in *ppSection. 13 ppSection
 * NULL or *ppSection set; 5 no memory; a failing queue open answers its code with the section
 * already in *ppSection (delete it). */
TINITIALIZATION_API RESULT TInitializationSection_create(TInitializationSection_t** ppSection);
/* Frees the section with its members, comments and header and sets *ppSection to NULL; a NULL
 * *ppSection is left alone. A failing queue close answers its code. */
TINITIALIZATION_API RESULT TInitializationSection_delete(TInitializationSection_t** ppSection);

/* The same two as delete handlers of a queue (TCommonDQueueOpenParam_t::pDeleteDataHandler),
 * e.g. for the caller's section queue. */
TINITIALIZATION_API RESULT TInitializationMember_deleteData(void** ppData);
TINITIALIZATION_API RESULT TInitializationSection_deleteData(void** ppData);

TCOMMON_END_DECLS

#endif
