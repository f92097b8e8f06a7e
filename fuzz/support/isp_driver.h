// What the ISP driver's targets share: the driver initialised once on ISP 0 of core 9's
// models (isp_models.h) with the target's configuration and callbacks, the input read field by
// field, and the bounded wait on the driver's own threads.
#pragma once

#include <stdint.h>
#include <string.h>

#include <chrono>
#include <thread>

#include "fuzz_support.h"
#include "isp_models.h"
#include "lumic_drv_api.h"
#include "lumic_mi_api.h"
#include "rtos_host.h"
#include "trace.h"

namespace fuzz {

// The driver of cfg, initialised in a kernel task, then given to attach (its callbacks).
template <class Attach>
LumicDrvHandle_t initIspDriver(LumicDrvConfig_t cfg, Attach attach) {
  glb_level = 0;
  fuzz_attach_isp_models();
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] { rc = LumicDriverInit(&cfg); });
  FUZZ_CHECK(rc == RET_SUCCESS);
  attach(cfg.drvHandle);
  return cfg.drvHandle;
}

// The next field of the input; 0 past its end.
template <class T>
T take(const uint8_t *&p, const uint8_t *end) {
  T v{};
  if (end - p >= static_cast<ptrdiff_t>(sizeof v)) memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

// Polls until done() or the guard, which only bounds a hang.
template <class Done>
void waitUntil(Done done, std::chrono::seconds guard) {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

}  // namespace fuzz
