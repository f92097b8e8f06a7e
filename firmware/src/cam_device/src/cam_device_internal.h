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

// The pipe part at create: nothing set.
void pipeInit(CamDeviceCtx_t *c);

}  // namespace camdev
