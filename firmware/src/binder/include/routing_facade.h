// The one shape of every facade of register routing (binder, virtual HAL, start engine):
// check the handle, check the private handle the bound table returned at open, then call
// the table's slot. A facade names its refusals once and writes each forwarder in one line.
#pragma once

#include <stdint.h>

#include "result_codes.h"
#include "trace.h"

namespace routing {

// What a forwarder answers, and traces, for a null handle and for a missing private handle.
struct Refusals {
  RESULT nullHandle;
  const char *nullMessage;
  RESULT noPrivate;
  const char *noPrivateMessage;
};

// The private handle of a facade context, whatever its member is called.
template <class Ctx>
auto privateOf(const Ctx *ctx) -> decltype(ctx->hPrivate) {
  return ctx->hPrivate;
}
template <class Ctx>
auto privateOf(const Ctx *ctx) -> decltype(ctx->privHandle) {
  return ctx->privHandle;
}

// 0 when both handles are there, else the refusal's code after its trace.
template <class Ctx>
RESULT check(Tracer *t, const Ctx *ctx, const Refusals &r) {
  if (!ctx) {
    trace(0, t, r.nullMessage);
    return r.nullHandle;
  }
  if (!privateOf(ctx)) {
    trace(0, t, r.noPrivateMessage);
    return r.noPrivate;
  }
  return RET_SUCCESS;
}

// A slot with a result: the refusal's code, or what the slot answers.
template <class Ctx, class Fn>
RESULT call(Tracer *t, const Ctx *ctx, const Refusals &r, Fn slot) {
  if (const RESULT rc = check(t, ctx, r); rc != RET_SUCCESS) return rc;
  return slot();
}

// A slot that answers a value: `refused` for a missing handle.
template <class V, class Ctx, class Fn>
V value(Tracer *t, const Ctx *ctx, const Refusals &r, V refused, Fn slot) {
  if (check(t, ctx, r) != RET_SUCCESS) return refused;
  return slot();
}

// A slot without a result: 0 after the call.
template <class Ctx, class Fn>
RESULT action(Tracer *t, const Ctx *ctx, const Refusals &r, Fn slot) {
  if (const RESULT rc = check(t, ctx, r); rc != RET_SUCCESS) return rc;
  slot();
  return RET_SUCCESS;
}

// An optional slot (slotOf gives the table's pointer): 0 with `missing` traced when the
// table leaves it empty.
template <class Ctx, class SlotOf, class Fn>
RESULT optional(Tracer *t, const Ctx *ctx, const Refusals &r, SlotOf slotOf, const char *missing, Fn slot) {
  if (const RESULT rc = check(t, ctx, r); rc != RET_SUCCESS) return rc;
  if (!slotOf()) {
    trace(0, t, missing);
    return RET_SUCCESS;
  }
  return slot();
}

}  // namespace routing
