/* Firmware tracing: one statically initialised record per module and level, one log call. */
#ifndef TALVERN_FW_TRACE_H
#define TALVERN_FW_TRACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Level bits of a record. DEBUG records use INFO or WARN. */
#define TRACE_LEVEL_INFO   1
#define TRACE_LEVEL_WARN   2
#define TRACE_LEVEL_ERROR  4
#define TRACE_LEVEL_ALWAYS 16

/* Full form. The short form below is its leading part; `trace` and `addToList` touch only
   that part, so both forms travel as `Tracer *`. */
typedef struct Tracer {
    uint32_t reserved0;        /* 0 */
    const char *prefix;        /* "MODULE_LEVEL: ", not printed by trace */
    int16_t level;             /* TRACE_LEVEL_* */
    uint8_t enabled;           /* 0 suppresses every message of the record */
    uint8_t registered;        /* set once the record is linked into the tracer list */
    const char *name;          /* "MODULE_LEVEL" */
    struct Tracer *next;       /* tracer list link */
    uint32_t reserved1;        /* 0 */
    uint64_t moduleMask;       /* 1 << module number, see setTraceModule */
} Tracer;

/* Short form, used by the sensor-side modules: ends after the list link. */
typedef struct TracerShort {
    uint32_t reserved0;
    const char *prefix;
    int16_t level;
    uint8_t enabled;
    uint8_t registered;
    const char *name;
    struct Tracer *next;
} TracerShort;

extern uint32_t glb_level;                  /* global level mask, 0: only ALWAYS prints */
extern Tracer *tracerListHead;              /* most recently registered record */
extern uint8_t trace_backend_initialized;   /* 1 would route messages to the C library untagged */
extern uint8_t cpu_id;                      /* this core's number, written once by start-up */

/* Prints fmt when the record is enabled and its level is in glb_level (ALWAYS records always
   print), behind "{ R<core> } ". Selector 0 formats with brn_vprintf, any other value with the
   C library's vprintf. The first call on a record links it into the tracer list. */
void trace(uint8_t selector, Tracer *t, const char *fmt, ...);

/* Binds a full-form record to ISP module number `module` (0..45); larger numbers are ignored. */
void setTraceModule(Tracer *t, uint32_t module);

/* Links the record at the head of the tracer list; a record already linked stays where it is. */
void addToList(Tracer *t);

/* Defines instance__NAME with its texts tracerNameNAME and tracerPrefixNAME, and the pointer
   NAME that callers pass to trace. `enabled` is 0 or 1. */
#define CREATE_TRACER(NAME, prefixText, lvl, isEnabled)                                       \
    static const char tracerName##NAME[] = #NAME;                                              \
    static const char tracerPrefix##NAME[] = prefixText;                                       \
    Tracer instance__##NAME = { 0, tracerPrefix##NAME, (int16_t)(lvl), (uint8_t)(isEnabled),  \
                                0, tracerName##NAME, NULL, 0, 1 };                             \
    Tracer *NAME = &instance__##NAME

/* As CREATE_TRACER, for a short-form record. */
#define CREATE_SHORT_TRACER(NAME, prefixText, lvl, isEnabled)                                 \
    static const char tracerName##NAME[] = #NAME;                                              \
    static const char tracerPrefix##NAME[] = prefixText;                                       \
    TracerShort instance__##NAME = { 0, tracerPrefix##NAME, (int16_t)(lvl),                    \
                                     (uint8_t)(isEnabled), 0, tracerName##NAME, NULL };        \
    Tracer *NAME = (Tracer *)(void *)&instance__##NAME

/* Declares a record created in another file of the module. */
#define USE_TRACER(NAME) extern Tracer *NAME

#ifdef __cplusplus
}
#endif

#endif
