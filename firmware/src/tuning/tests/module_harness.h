// What the module harnesses share: a driver on ISP 0 of the model, its register log as the
// block's writes, and the typed cases' calls mapped onto a module's C names.
#pragma once

#include <limits>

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
  RESULT getMode(void *h, uint32_t *m) { return Prefix##GetMode(static_cast<Handle>(h), m); }
// The per-frame step of the modules that take the gain.
#define MODULE_HARNESS_FRAME(Prefix, Handle) \
  RESULT process(void *h, float g) { return Prefix##ProcessFrame(static_cast<Handle>(h), g); }

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A module of harness H on a driver, created and ready.
template <class H>
class On : public testing::Test {
 protected:
  void SetUp() override {
    h_.setUp();
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.driver();
    ASSERT_EQ(inTask([&] { return h_.init(&cfg); }), RET_SUCCESS);
    mod_ = H::handleWord == tuning::HandleWord::Module ? cfg.hModule : reinterpret_cast<void *>(cfg.instanceIndex);
  }
  void TearDown() override {
    inTask([&] { return h_.disable(mod_); });
    EXPECT_EQ(inTask([&] { return h_.deinit(mod_); }), RET_SUCCESS);
    h_.tearDown();
  }
  template <class F>
  RESULT run(F f) {
    return inTask(f);
  }
  H h_;
  void *mod_ = nullptr;
};

}  // namespace moduletest
