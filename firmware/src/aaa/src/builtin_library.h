// What the built-in AE and AWB library adapters share: a handle holding the 3A instance of its
// index, created and released alike.
#pragma once

#include <string.h>

#include "kvo3a.h"
#include "oslayer.h"
#include "result_codes.h"

namespace aaa {

constexpr uint8_t kBuiltinIndexLimit = 96;

// The adapter's handle when it holds an instance, else NULL.
template <typename Context>
Context *builtinContext(void *handle) {
  auto *c = static_cast<Context *>(handle);
  return c != nullptr && c->hInstance != nullptr ? c : nullptr;
}

// 13 for an index above 96 or a NULL out handle, 5 without memory, 1 when the 3A layer gives no
// instance (nothing is then left allocated).
template <typename Context, Kvo3AInstance_t *(*CreateInstance)(uint8_t)>
RESULT createBuiltin(void **handle, uint8_t index) {
  if (index > kBuiltinIndexLimit || handle == nullptr) return RET_INVALID_PARM;
  auto *c = static_cast<Context *>(osMalloc(sizeof(Context)));
  if (c == nullptr) return RET_OUT_OF_MEMORY;
  memset(c, 0, sizeof *c);
  c->hInstance = CreateInstance(index);
  if (c->hInstance == nullptr) {
    (void)osFree(c);
    return RET_FAILURE;
  }
  *handle = c;
  return RET_SUCCESS;
}

// 13 for a handle without an instance.
template <typename Context, void (*DestroyInstance)(Kvo3AInstance_t *, uint8_t)>
RESULT releaseBuiltin(void *handle, uint8_t index) {
  Context *c = builtinContext<Context>(handle);
  if (c == nullptr) return RET_INVALID_PARM;
  DestroyInstance(c->hInstance, index);
  (void)osFree(c);
  return RET_SUCCESS;
}

}  // namespace aaa
