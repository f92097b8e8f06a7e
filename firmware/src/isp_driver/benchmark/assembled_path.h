// The records a driver creation links together (driver context, binder, virtual HAL and
// HAL of ISP 0), assembled without the kernel stand-in so that callgrind can run the
// driver's register path.
#pragma once

#include <cstdio>

#include "lumic_drv_api.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_sysctl.h"

namespace bench {

struct Assembled {
  HalIspContext_t hal = {};
  VirtualGeneralContext_t general = {};
  VirtualHalContext_t vhal = {};
  BinderGeneralContext_t binderGeneral = {};
  BinderHalContext_t binder = {};
  LumicIspContext_t unit = {};
  LumicDrvContext_t ctx = {};
  Assembled() {
    hal.refCount = 1;
    hal.regBase = soc_isp_base(0);
    general.halHandle = &hal;
    vhal = {0, VirtualGeneralGetOps(), &general, VIRTUAL_HAL_TYPE_GENERAL};
    binderGeneral.virtualHal = &vhal;
    binderGeneral.icDev = &ctx.ic_dev;
    binder = {0, BinderGeneralGetOps(), &binderGeneral, &hal, BINDER_TYPE_GENERAL};
    ctx.hBinder = &binder;
    ctx.hHal = &hal;
    ctx.ispCtx = &unit;
    ctx.ic_dev.hVirtualHal = &vhal;
    ctx.state = LUMIC_DRV_STATE_INIT;
    ctx.workMode = 1;
  }
};

// The models a driver created through the kernel stand-in needs, on core 9.
inline bool attachModels(const char *pName) {
  soc_cpu_set_affinity(4, 1);  // core 9
  if (soc_gic_attach() || soc_ttc_attach() || soc_timestamp_attach() || soc_isp_attach() || soc_sysctl_attach()) {
    fprintf(stderr, "%s: the models did not attach\n", pName);
    return false;
  }
  return true;
}

// A driver of ISP 0 in work mode 1, created in a task; null with a message when it fails.
inline LumicDrvContext_t *createDriver(const char *pName) {
  LumicDrvConfig_t cfg = {};
  cfg.workMode = 1;
  cfg.priority = 1;
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] { rc = LumicDriverInit(&cfg); });
  if (rc != RET_SUCCESS) {
    fprintf(stderr, "%s: no driver (%d)\n", pName, static_cast<int>(rc));
    return nullptr;
  }
  return cfg.drvHandle;
}

}  // namespace bench
