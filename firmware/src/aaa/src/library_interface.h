// The library interface of a 3A controller, written once over the library table type: a handle
// holding the table and the library's own handle, and four calls that check their slot. Each
// kind gives its table, records and messages as a traits type.
#pragma once

#include <string.h>

#include "oslayer.h"
#include "result_codes.h"
#include "trace.h"

namespace aaa {

struct LibraryMessages {
  const char *configNull;   // "%s p<X>Config is NULL\n"
  const char *createNull;   // "%s p<X>Create is NULL\n"
  const char *contextNull;  // "%s p<X>Ctx is NULL\n"
  const char *releaseNull;
  const char *executeNull;
  const char *metaDataNull;
  const char *allocFail;    // "%s osMalloc fail\n" when the handle is allocated (and traced) first
};

// Traits: Lib (the table), Context (with members pLib and hLib), Config (index, table, out
// handle), kCreate .. kMetaData (the table's slots), kMessages, info() and error() tracers, and
// kTraceModule.
template <typename Traits>
struct LibraryInterface {
  using Context = typename Traits::Context;

  static RESULT create(typename Traits::Config *config) {
    bindTracers();
    trace(0, Traits::info(), "%s (enter)\n", Traits::kCreateName);
    if (config == nullptr) return refuse(Traits::kMessages.configNull, Traits::kCreateName);
    const auto *lib = Traits::library(config);
    const bool allocFirst = Traits::kMessages.allocFail != nullptr;
    auto *ctx = allocFirst ? static_cast<Context *>(osMalloc(sizeof(Context))) : nullptr;
    if (allocFirst && ctx == nullptr) return refuse(Traits::kMessages.allocFail, Traits::kCreateName);
    if (lib == nullptr || (lib->*Traits::kCreate) == nullptr) {
      if (ctx != nullptr) (void)osFree(ctx);
      return refuse(Traits::kMessages.createNull, Traits::kCreateName);
    }
    if (!allocFirst) ctx = static_cast<Context *>(osMalloc(sizeof(Context)));
    if (ctx == nullptr) return RET_OUT_OF_MEMORY;
    memset(ctx, 0, sizeof *ctx);
    const RESULT r = (lib->*Traits::kCreate)(&ctx->hLib, Traits::index(config));
    if (r != RET_SUCCESS) {
      (void)osFree(ctx);
      return r;
    }
    ctx->pLib = lib;
    Traits::handle(config) = ctx;
    trace(0, Traits::info(), "%s (out)\n", Traits::kCreateName);
    return RET_SUCCESS;
  }

  static RESULT release(Context *ctx, uint8_t index) {
    trace(0, Traits::info(), "%s (enter)\n", Traits::kReleaseName);
    if (ctx == nullptr) return refuse(Traits::kMessages.contextNull, Traits::kReleaseName);
    if ((ctx->pLib->*Traits::kRelease) == nullptr) return refuse(Traits::kMessages.releaseNull, Traits::kReleaseName);
    const RESULT r = (ctx->pLib->*Traits::kRelease)(ctx->hLib, index);
    if (r != RET_SUCCESS) return r;  // the library still lives: so does its handle
    (void)osFree(ctx);
    trace(0, Traits::info(), "%s (out)\n", Traits::kReleaseName);
    return RET_SUCCESS;
  }

  template <auto Slot, typename In, typename Out>
  static RESULT call(const char *name, const char *emptyMessage, Context *ctx, In in, Out out) {
    trace(0, Traits::info(), "%s (enter)\n", name);
    if (ctx == nullptr) return refuse(Traits::kMessages.contextNull, name);
    if ((ctx->pLib->*Slot) == nullptr) return refuse(emptyMessage, name);
    const RESULT r = (ctx->pLib->*Slot)(ctx->hLib, in, out);
    if (r == RET_SUCCESS) trace(0, Traits::info(), "%s (out)\n", name);
    return r;
  }

 private:
  static RESULT refuse(const char *message, const char *name) {
    trace(0, Traits::error(), message, name);
    return RET_OUT_OF_MEMORY;
  }
  static void bindTracers() {
    setTraceModule(Traits::info(), Traits::kTraceModule);
    setTraceModule(Traits::error(), Traits::kTraceModule);
  }
};

}  // namespace aaa
