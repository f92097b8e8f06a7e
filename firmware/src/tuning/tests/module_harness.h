// What the module harnesses share: a driver on ISP 0 of the model, its register log as the
// block's writes, and the typed cases' calls mapped onto a module's C names.
#pragma once

#include "driver_fixture.h"
#include "pattern_cases.h"
#include "routing_fixture.h"

namespace moduletest {

using drvtest::kIsp;
using haltest::inTask;

struct DriverHarness {
  LumicDrvHandle_t drv = nullptr;
  void setUp() {
    soc_isp_reset();
    LumicDrvConfig_t cfg = drvtest::config();
    ASSERT_EQ(inTask([&] { return LumicDriverInit(&cfg); }), RET_SUCCESS);
    drv = cfg.drvHandle;
    soc_isp_log_clear();
  }
  void tearDown() {
    if (drv) inTask([&] { return LumicDriverRelease(&drv); });
  }
  LumicDrvHandle_t driver() { return drv; }
  size_t writes() { return routingtest::writes(kIsp).size(); }
  void clearWrites() { soc_isp_log_clear(); }
};

// The calls every module spells the same way, from its C names.
#define MODULE_HARNESS_CALLS(Prefix, Handle, Deinit)                                               \
  RESULT init(AModuleInstConfig_t *c) { return Prefix##Init(c); }                                 \
  RESULT deinit(void *h) { return Deinit(static_cast<Handle>(h)); }                                \
  RESULT setMode(void *h, uint32_t m) { return Prefix##SetMode(static_cast<Handle>(h), m); }       \
  RESULT getMode(void *h, uint32_t *m) { return Prefix##GetMode(static_cast<Handle>(h), m); }      \
  RESULT process(void *h, float g) { return Prefix##ProcessFrame(static_cast<Handle>(h), g); }

}  // namespace moduletest
