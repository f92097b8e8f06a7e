// The records a driver creation links together (driver context, binder, virtual HAL and
// HAL of ISP 0), assembled without the kernel stand-in so that callgrind can run the
// driver's register path.
#pragma once

#include "lumic_drv_api.h"
#include "soc_isp.h"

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


}  // namespace bench
