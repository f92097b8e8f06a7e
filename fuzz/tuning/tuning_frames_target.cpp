// Fuzz entry point: every tuning module on one driver of core 9's ISP model, fed tables,
// configurations, modes, gains and frames of any content in any order. Every call answers a
// code of the modules and no reported value is NaN or infinite; the driver's own range checks
// stand between the modules and the block.
#include <stdint.h>

#include "fuzz_support.h"
#include "isp_models.h"
#include "lumic_drv_api.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_sysctl.h"
#include "soc_testing.h"
#include "trace.h"
#include "tuning_frames.h"

namespace {

// One driver for the whole run: the modules are created and released per input.
LumicDrvHandle_t driver() {
  static LumicDrvHandle_t h = [] {
    glb_level = 0;
    fuzz_attach_isp_models();
    LumicDrvConfig_t cfg = {};
    cfg.workMode = 1;
    cfg.priority = 1;
    RESULT rc = RET_FAILURE;
    rtosRunAsTask([&] { rc = LumicDriverInit(&cfg); });
    FUZZ_CHECK(rc == RET_SUCCESS);
    return cfg.drvHandle;
  }();
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  LumicDrvHandle_t h = driver();
  std::string error;
  rtosRunAsTask([&] { error = tuningframes::run(h, data, size); });
  if (!error.empty()) fprintf(stderr, "tuning_frames: %s\n", error.c_str());
  FUZZ_CHECK(error.empty());
  return 0;
}
