// The firmware's one log call. It takes no lock: it runs in every thread and in interrupt
// handlers, so registration is a lock-free push.
#include "trace.h"

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

#include "brn_printf.h"

// The short form must be the leading part of the full form.
static_assert(offsetof(TracerShort, reserved0) == offsetof(Tracer, reserved0));
static_assert(offsetof(TracerShort, prefix) == offsetof(Tracer, prefix));
static_assert(offsetof(TracerShort, level) == offsetof(Tracer, level));
static_assert(offsetof(TracerShort, enabled) == offsetof(Tracer, enabled));
static_assert(offsetof(TracerShort, registered) == offsetof(Tracer, registered));
static_assert(offsetof(TracerShort, name) == offsetof(Tracer, name));
static_assert(offsetof(TracerShort, next) == offsetof(Tracer, next));
static_assert(sizeof(TracerShort) <= offsetof(Tracer, reserved1));
static_assert(offsetof(Tracer, moduleMask) % 8 == 0);
#if UINTPTR_MAX == 0xFFFFFFFFu
// The 32-bit layout of the cores.
static_assert(sizeof(TracerShort) == 20);
static_assert(offsetof(Tracer, moduleMask) == 24 && sizeof(Tracer) == 32);
#endif

extern "C" {
uint32_t glb_level = 0;
Tracer *tracerListHead = nullptr;
uint8_t trace_backend_initialized = 0;
uint8_t cpu_id = 0;
}

namespace {
constexpr uint32_t kMaxModule = 45;
}

extern "C" void addToList(Tracer *t)
{
    if (t == nullptr)
        return;
    // Claim the record first: linking it twice would close the list into a loop.
    if (__atomic_exchange_n(&t->registered, 1, __ATOMIC_ACQ_REL) != 0)
        return;
    Tracer *head = __atomic_load_n(&tracerListHead, __ATOMIC_RELAXED);
    do {
        t->next = head;
    } while (!__atomic_compare_exchange_n(&tracerListHead, &head, t, true, __ATOMIC_RELEASE,
                                          __ATOMIC_RELAXED));
}

extern "C" void setTraceModule(Tracer *t, uint32_t module)
{
    if (t == nullptr || module > kMaxModule)
        return;
    t->moduleMask = uint64_t{1} << module;
}

extern "C" void trace(uint8_t selector, Tracer *t, const char *fmt, ...)
{
    if (t == nullptr || fmt == nullptr)
        return;
    if (__atomic_load_n(&t->registered, __ATOMIC_RELAXED) == 0)
        addToList(t);
    if (t->enabled == 0)
        return;
    /* The level may be changed while other tasks trace: one whole word either way. */
    if ((t->level & __atomic_load_n(&glb_level, __ATOMIC_RELAXED)) == 0 && t->level != TRACE_LEVEL_ALWAYS)
        return;

    va_list ap;
    va_start(ap, fmt);
    if (trace_backend_initialized != 1) {
        brn_printf("{ R%x } ", cpu_id);
        if (selector == 0)
            brn_vprintf(fmt, ap);
        else
            vprintf(fmt, ap);
    } else {
        vprintf(fmt, ap);
    }
    va_end(ap);
}
