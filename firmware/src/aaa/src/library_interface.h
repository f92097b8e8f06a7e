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
// handle), kCreate .. kMetaData (the table's slots) with their calls' names, kMessages, info()
// and error() tracers, and kTraceModule. AAA_LIBRARY_INTERFACE below writes them for a kind.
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

  template <typename In, typename Out>
  static RESULT execute(Context *ctx, In in, Out out) {
    return call<Traits::kExecute>(Traits::kExecuteName, Traits::kMessages.executeNull, ctx, in, out);
  }

  template <typename In, typename Out>
  static RESULT metaData(Context *ctx, In in, Out out) {
    return call<Traits::kMetaData>(Traits::kMetaDataName, Traits::kMessages.metaDataNull, ctx, in, out);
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

// One kind's handle record and traits, in the names its prefix X gives its table (X##Lib_t with
// slots p##X##Create ..), records and calls, and LibraryInterface over them as X##Interface.
// allocFail: the message when the handle is allocated first, else nullptr.
#define AAA_LIBRARY_INTERFACE(X, INFO, ERROR, module, allocFail)                                     \
  struct X##Context_s {                                                                              \
    const X##Lib_t *pLib;                                                                            \
    void *hLib;                                                                                      \
  };                                                                                                 \
  namespace {                                                                                        \
  struct X##Traits {                                                                                 \
    using Lib = X##Lib_t;                                                                            \
    using Context = X##Context_t;                                                                    \
    using Config = X##Config_t;                                                                      \
    static constexpr auto kCreate = &X##Lib_t::p##X##Create;                                         \
    static constexpr auto kRelease = &X##Lib_t::p##X##Release;                                       \
    static constexpr auto kExecute = &X##Lib_t::p##X##Execute;                                       \
    static constexpr auto kMetaData = &X##Lib_t::p##X##MetaDataExecute;                              \
    static constexpr const char *kCreateName = #X "Create";                                          \
    static constexpr const char *kReleaseName = #X "Release";                                        \
    static constexpr const char *kExecuteName = #X "Execute";                                        \
    static constexpr const char *kMetaDataName = #X "MetaDataExecute";                               \
    static constexpr uint32_t kTraceModule = module;                                                 \
    static constexpr aaa::LibraryMessages kMessages = {                                              \
        "%s p" #X "Config is NULL\n",  "%s p" #X "Create is NULL\n",                                 \
        "%s p" #X "Ctx is NULL\n",     "%s p" #X "Release is NULL\n",                                \
        "%s p" #X "Execute is NULL\n", "%s p" #X "MetaDataExecute is NULL\n",                        \
        allocFail};                                                                                  \
    static Tracer *info() { return INFO; }                                                           \
    static Tracer *error() { return ERROR; }                                                         \
    static const X##Lib_t *library(const X##Config_t *c) { return c->p##X##Lib; }                    \
    static uint8_t index(const X##Config_t *c) { return c->index; }                                  \
    static X##Handle_t &handle(X##Config_t *c) { return c->h##X; }                                   \
  };                                                                                                 \
  using X##Interface = aaa::LibraryInterface<X##Traits>;                                             \
  }                                                                                                  \
  static_assert(true, "")

// The kind's four C entry points over X##Interface.
#define AAA_LIBRARY_ENTRY_POINTS(X)                                                                                 \
  extern "C" RESULT X##Create(X##Config_t *config) { return X##Interface::create(config); }                       \
  extern "C" RESULT X##Release(X##Handle_t handle, uint8_t index) { return X##Interface::release(handle, index); } \
  extern "C" RESULT X##Execute(X##Handle_t handle, const X##Input_t *input, X##Output_t *output) {                \
    return X##Interface::execute(handle, input, output);                                                          \
  }                                                                                                               \
  extern "C" RESULT X##MetaDataExecute(X##Handle_t handle, const X##MetaDataInput_t *input,                       \
                                       X##MetaDataOutput_t *output) {                                             \
    return X##Interface::metaData(handle, input, output);                                                         \
  }                                                                                                               \
  static_assert(true, "")
