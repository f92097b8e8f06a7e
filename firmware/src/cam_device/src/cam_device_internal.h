// What the device core's sources share: the tracers, the enter/exit scope, the context of a
// handle and the field copies that keep names NUL-terminated.
#pragma once

#include <string.h>

#include "cam_device.h"
#include "trace.h"

USE_TRACER(CAM_DEV_INFO);
USE_TRACER(CAM_DEV_WARN);
USE_TRACER(CAM_DEV_ERROR);
USE_TRACER(CAM_DEV_DEBUG);

namespace camdev {

// The enter and exit traces of an operation; the enter text may take one number after the name.
class Scope {
 public:
  Scope(Tracer *t, const char *fn, const char *enter = "%s (enter)\n", const char *exit = "%s (exit)\n",
        uint32_t arg = 0)
      : t_(t), fn_(fn), exit_(exit) {
    trace(0, t_, enter, fn_, arg);
  }
  ~Scope() { trace(0, t_, exit_, fn_); }
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;

 private:
  Tracer *t_;
  const char *fn_;
  const char *exit_;
};

inline CamDeviceCtx_t *ctxOf(CamDeviceHandle_t h) { return static_cast<CamDeviceCtx_t *>(h); }

inline uint32_t engineState(const CamDeviceCtx_t *c) { return c->engItf.engineState.load(std::memory_order_acquire); }

// Copies at most n - 1 bytes of a name and ends it with a NUL.
template <size_t N>
void copyName(char (&to)[N], const char *from, size_t n = N) {
  memset(to, 0, N);
  if (!from) return;
  if (n > N) n = N;
  size_t i = 0;
  while (i + 1 < n && from[i]) to[i] = from[i], i++;
}

// A value looked up in a table of {from, to} rows; false when no row holds it.
struct MapRow {
  uint32_t from, to;
};
template <size_t N>
bool lookUp(const MapRow (&rows)[N], uint32_t v, uint32_t &out) {
  for (const MapRow &r : rows)
    if (r.from == v) return out = r.to, true;
  return false;
}

// An engine event handed on to the caller's callback kept in a record (CamDeviceNotifyCb_t,
// CamDeviceFuSaCb_t): the engine's event word and data become the callback's own types.
template <typename F>
struct EventArgs;
template <typename Id, typename Data>
struct EventArgs<void (*)(Id, Data, void *)> {
  using IdT = Id;
  using DataT = Data;
};
template <typename Cb>
void forwardEvent(uint32_t event, void *pData, void *pRecord) {
  auto *r = static_cast<Cb *>(pRecord);
  using Args = EventArgs<decltype(r->func.load())>;
  if (const auto f = r->func.load(std::memory_order_acquire))
    f(static_cast<typename Args::IdT>(event), static_cast<typename Args::DataT>(pData),
      r->pUserContext.load(std::memory_order_acquire));
}
// Registers the record's forwarder through reg(forwarder, record); no callback goes down as
// none, for the engine to answer. The caller's pair is kept once the engine took the
// forwarder: a refused call leaves the one in use.
template <typename Cb, typename F, typename Reg>
RESULT registerForwarded(Cb &r, F func, void *pUserContext, Reg reg) {
  const RESULT rc = reg(func ? forwardEvent<Cb> : nullptr, &r);
  if (rc != RET_SUCCESS) return rc;
  r.pUserContext.store(pUserContext, std::memory_order_release);
  r.func.store(func, std::memory_order_release);
  return RET_SUCCESS;
}

// The pipe part at create: nothing set.
void pipeInit(CamDeviceCtx_t *c);

}  // namespace camdev
