// What a 3A controller does the same whatever it controls, written once over its types: the
// enter/out traces of a call, a call under the controller's mutex, registration with a library
// and release, start, stop and the state read. Each controller gives its context, records,
// library calls and messages as a traits type.
#pragma once

#include <string.h>

#include "oslayer.h"
#include "result_codes.h"
#include "trace.h"

namespace aaa {

struct ControllerMessages {
  const char *configNull;     // "%s p<X>CtrConfig is NULL\n"
  const char *libraryNull;    // "Index:%d, %s ... p<X>iLib handle is NULL\n"
  const char *allocFail;      // "%s ...\n" when the context cannot be had
  const char *unregisterNull; // "Index:%d, %s p<X>CtrlCtx is NULL\n"
  const char *handleNull;     // "Index:%d, %s h<X>iHandle is NULL..\n"
  const char *controlNull;    // "%s ...\n" for start, stop and status without a controller
};

// Traits: Context (with index, state, prevState and mutex), Config (with index and the out
// handle through out()), kTraceModule, kMessages, kStarted, info() warn() error(), and
// createLibrary(ctx, config), releaseLibrary(ctx, index), libraryHandle(ctx) (a reference),
// library(config), initialise(ctx, config) and started(ctx) (what a start sets beyond the
// state).
template <typename Traits>
struct Controller {
  using Context = typename Traits::Context;
  using Config = typename Traits::Config;

  // Traces "Index:%d, %s (enter)" and, on success, "(out)" around a call.
  struct Scope {
    const Context *ctx;
    const char *name;
    Scope(const Context *c, const char *n) : ctx(c), name(n) {
      trace(0, Traits::info(), "Index:%d, %s (enter)\n", index(), name);
    }
    int index() const { return ctx ? ctx->index : -1; }
    RESULT out(RESULT r) const {
      if (r == RET_SUCCESS) trace(0, Traits::info(), "Index:%d, %s (out)\n", index(), name);
      return r;
    }
    RESULT fail(RESULT r, const char *fmt) const {
      trace(0, Traits::error(), fmt, index(), name);
      return r;
    }
  };

  // Runs fn under the controller's mutex: 1 when it cannot be taken or given back.
  template <typename Fn>
  static RESULT locked(Context *c, const char *name, Fn fn) {
    osMutexGuard guard(&c->mutex);
    if (!guard.ok()) {
      trace(0, Traits::error(), "%s: osMutexLock failed \n", name);
      return RET_FAILURE;
    }
    const RESULT r = fn();
    if (guard.unlock() != OSLAYER_OK) {
      trace(0, Traits::error(), "%s: osMutexUnlock failed \n", name);
      return RET_FAILURE;
    }
    return r;
  }

  static RESULT registerWith(Config *config, const char *name) {
    setTraceModule(Traits::info(), Traits::kTraceModule);
    setTraceModule(Traits::warn(), Traits::kTraceModule);
    setTraceModule(Traits::error(), Traits::kTraceModule);
    if (config == nullptr) {
      trace(0, Traits::error(), Traits::kMessages.configNull, name);
      return RET_NULL_POINTER;
    }
    const Scope scope(nullptr, name);
    if (Traits::library(config) == nullptr) {
      trace(0, Traits::error(), Traits::kMessages.libraryNull, config->index, name);
      return RET_NULL_POINTER;
    }
    auto *c = static_cast<Context *>(osMalloc(sizeof(Context)));
    if (c == nullptr) {
      trace(0, Traits::error(), Traits::kMessages.allocFail, name);
      return RET_OUT_OF_MEMORY;
    }
    memset(c, 0, sizeof *c);
    if (Traits::createLibrary(c, config) != RET_SUCCESS) {
      freeContext(c, name);
      return RET_FAILURE;
    }
    Traits::initialise(c, config);
    c->index = config->index;
    if (osMutexInit(&c->mutex) != OSLAYER_OK) {
      trace(0, Traits::error(), "%s: mutex init failed \n", name);
      (void)Traits::releaseLibrary(c, c->index);  // a failed registration leaves nothing behind
      freeContext(c, name);
      return RET_FAILURE;
    }
    Traits::out(config) = c;
    trace(0, Traits::info(), "Index:%d, %s (out)\n", c->index, name);
    return RET_SUCCESS;
  }

  static RESULT unregister(Context *c, uint8_t index, const char *name) {
    if (c == nullptr) {
      trace(0, Traits::error(), Traits::kMessages.unregisterNull, index, name);
      return RET_NULL_POINTER;
    }
    const Scope scope(c, name);
    if (Traits::libraryHandle(c) == nullptr) return scope.fail(RET_NULL_POINTER, Traits::kMessages.handleNull);
    const RESULT released =
        locked(c, name, [&] { return Traits::releaseLibrary(c, index) == RET_SUCCESS ? RET_SUCCESS : RET_FAILURE; });
    if (released != RET_SUCCESS) return released;  // the controller stays usable
    Traits::libraryHandle(c) = nullptr;
    if (osMutexDestroy(&c->mutex) != OSLAYER_OK) {
      trace(0, Traits::error(), "%s: osMutexDestroy failed \n", name);
      return RET_FAILURE;
    }
    scope.out(RET_SUCCESS);
    return freeContext(c, name) ? RET_SUCCESS : RET_FAILURE;
  }

  static RESULT start(Context *c, const char *name) {
    return control(c, name, [](Context *x) {
      x->state = Traits::kStarted;
      Traits::started(x);
    });
  }

  static RESULT stop(Context *c, uint32_t stopped, const char *name) {
    return control(c, name, [stopped](Context *x) { x->state = stopped; });
  }

  static RESULT status(Context *c, uint32_t *state, const char *name) {
    if (c == nullptr || state == nullptr) {
      trace(0, Traits::error(), Traits::kMessages.controlNull, name);
      return RET_NULL_POINTER;
    }
    return control(c, name, [state](Context *x) { *state = x->state; });
  }

 private:
  template <typename Change>
  static RESULT control(Context *c, const char *name, Change change) {
    if (c == nullptr) {
      trace(0, Traits::error(), Traits::kMessages.controlNull, name);
      return RET_NULL_POINTER;
    }
    const Scope scope(c, name);
    return scope.out(locked(c, name, [&] {
      change(c);
      return RET_SUCCESS;
    }));
  }
  static bool freeContext(Context *c, const char *name) {
    if (osFree(c) == OSLAYER_OK) return true;
    trace(0, Traits::error(), "%s: osFree failed \n", name);
    return false;
  }
};

}  // namespace aaa
