// What the built-in AE and AWB library adapters share: a handle holding the 3A instance of its
// index, created and released alike, its calls' checks, the traced steps of a run and the ROI
// hand-over.
#pragma once

#include <string.h>

#include "cam_device_api.h"
#include "kvo3a.h"
#include "oslayer.h"
#include "result_codes.h"
#include "trace.h"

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

// A call with its two blocks: 13 for a handle without an instance, 1 for a NULL block, else
// what the body answers.
template <typename Context, typename In, typename Out>
RESULT builtinCall(void *handle, const In *in, Out *out, RESULT (*body)(Context *, const In *, Out *)) {
  Context *c = builtinContext<Context>(handle);
  if (c == nullptr) return RET_INVALID_PARM;
  if (in == nullptr || out == nullptr) return RET_FAILURE;
  return body(c, in, out);
}

// True, after tracing the run and the step, when a step of a run answers other than 0.
inline bool builtinStepFails(Tracer *error, const char *run, uint32_t result, const char *step) {
  if (result == 0) return false;
  trace(0, error, "%s: %s failed with %u\n", run, step, static_cast<unsigned>(result));
  return true;
}

// The controller's ROI windows to the 3A layer's algorithm of the type, at most its window count.
inline uint32_t setBuiltinRoi(Kvo3AInstance_t *inst, uint32_t type, const CamDeviceRoi_t &in) {
  Kvo3ARoi_t roi;
  memset(&roi, 0, sizeof roi);
  roi.roiNum = in.roiNum < KVO3A_ROI_WINDOWS ? in.roiNum : KVO3A_ROI_WINDOWS;
  roi.roiWeight = in.roiWeight;
  for (uint32_t i = 0; i < roi.roiNum; ++i) {
    const CamDeviceRoiWindow_t &w = in.roiWindow[i];
    roi.roiWindow[i] = {static_cast<float>(w.window.hOffset), static_cast<float>(w.window.vOffset),
                        static_cast<float>(w.window.width), static_cast<float>(w.window.height), w.weight};
  }
  return Kvo3ASetROI(inst, type, &roi);
}

}  // namespace aaa

// An adapter's table and C entry points (K its kind, Ae or Awb; I the interface prefix, Aei or
// Awbi), over its run and runMetaData and the 3A layer's instance calls.
#define AAA_BUILTIN_LIBRARY(K, I)                                                                         \
  extern "C" const I##Lib_t Kvo3a##K##Lib = {Kvo##K##LibCreate, Kvo##K##LibRelease, Kvo##K##LibExcute,     \
                                            Kvo##K##LibMetaDataExcute};                                    \
  extern "C" RESULT Kvo##K##LibCreate(void **handle, uint8_t index) {                                     \
    return aaa::createBuiltin<Kvo##K##LibContext_t, Kvo##K##CreateInstance>(handle, index);               \
  }                                                                                                       \
  extern "C" RESULT Kvo##K##LibRelease(void *handle, uint8_t index) {                                     \
    return aaa::releaseBuiltin<Kvo##K##LibContext_t, Kvo3ADestroy##K##Instance>(handle, index);           \
  }                                                                                                       \
  extern "C" RESULT Kvo##K##LibExcute(void *handle, const I##Input_t *in, I##Output_t *out) {             \
    return aaa::builtinCall(handle, in, out, run);                                                        \
  }                                                                                                       \
  extern "C" RESULT Kvo##K##LibMetaDataExcute(void *handle, const I##MetaDataInput_t *in,                 \
                                              I##MetaDataOutput_t *out) {                                 \
    return aaa::builtinCall(handle, in, out, runMetaData);                                                \
  }                                                                                                       \
  static_assert(true, "")
