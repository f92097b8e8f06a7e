// The single-ISP binder: one logical ISP is one hardware ISP (or one virtual device of it);
// every call goes straight to its virtual HAL, private commands to the lower driver.
#include <string.h>

#include <atomic>

#include "binder_hal_api.h"
#include "oslayer.h"
#include "trace.h"

// Turns the facade's table calls into calls on one virtual HAL, which the open acquires and the
// close releases. Open validates the work mode, opens the virtual HAL and returns a heap context,
// which the later slots get back as their untyped first argument. Those slots refuse a null
// context and otherwise delegate, mostly passing the virtual HAL's result on unchanged. SetIcdev
// has to run before private commands, because Ioctl takes the device from the context and points
// it at the virtual HAL first.
CREATE_TRACER(BINDER_GENERAL_INFO, "BINDER-GENERAL: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_GENERAL_ERROR, "BINDER-GENERAL: ", TRACE_LEVEL_ERROR, 1);

namespace {

using Ctx = BinderGeneralContext_t;

constexpr uint32_t kMaxPriority = 16;

Ctx *self(void *priv) { return static_cast<Ctx *>(priv); }

// Traces and yields the code in one step, so a guard fits on one line; functions that return a
// pointer call it for the trace alone and then return null.
RESULT nullPointer() {
  trace(0, BINDER_GENERAL_ERROR, "Null pointer\n");
  return RET_NULL_POINTER;
}

// The arguments are checked before anything is acquired, so these refusals have nothing to undo.
// The multi-camera fields are checked in that mode only: priority 17 is refused with virtualType 1
// but goes unread with virtualType 0.
void *BinderGeneralOpen(uint8_t ispId, BinderTileConfig_t *tile, BinderWorkModeConfig_t *mode) {
  if (!tile || !mode) {
    nullPointer();
    return nullptr;
  }
  if (mode->virtualType > VIRTUAL_HAL_TYPE_MCM) {
    trace(0, BINDER_GENERAL_ERROR, "not supported work mode%d\n", mode->virtualType);
    return nullptr;
  }
  // Zeroed first, so in direct mode the multi-camera fields reach the virtual HAL as 0 whatever
  // the caller put in mode.
  VirtualHalOpenConfig_t config = {};
  if (mode->virtualType == VIRTUAL_HAL_TYPE_MCM) {
    if (mode->priority < 1 || mode->priority > kMaxPriority) {
      trace(0, BINDER_GENERAL_ERROR, "%s unsupported priority %d\n", __func__, mode->priority);
      return nullptr;
    }
    if (mode->mcmOption > 1) {
      trace(0, BINDER_GENERAL_ERROR, "%s invalid mcm opt %d\n", __func__, mode->mcmOption);
      return nullptr;
    }
    if (mode->mcmSelection > 1) {
      trace(0, BINDER_GENERAL_ERROR, "%s invalid mcm selection %d\n", __func__, mode->mcmSelection);
      return nullptr;
    }
    config.priority = mode->priority;
    config.mcmOption = mode->mcmOption;
    config.mcmSelection = mode->mcmSelection;
    config.cascade = tile->cascade;
  }
  config.mmbHandle = tile->mmbHandle;
  VirtualHalContext_t *vhal = VirtualHalOpen(ispId, mode->virtualType, &config);
  if (!vhal) {
    trace(0, BINDER_GENERAL_ERROR, "Failed to open hal\n");
    return nullptr;
  }
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, BINDER_GENERAL_ERROR, "Failed to malloc memory for binder general context\n");
    // The virtual HAL is already open and no context holds it yet, so it has to be closed here
    // before the open fails.
    if (VirtualHalClose(vhal) != RET_SUCCESS) trace(0, BINDER_GENERAL_ERROR, "Failed to close hal\n");
    return nullptr;
  }
  memset(c, 0, sizeof *c);
  c->virtualHal = vhal;
  c->ispId = ispId;
  c->binderType = tile->binderType;
  return c;
}

RESULT BinderGeneralClose(void *priv) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_GENERAL_ERROR, "Wrong handle\n");
    return RET_WRONG_HANDLE;
  }
  // The close needs the pointer kept in the context, so it runs before the free. The context is
  // freed even when the close fails, so the handle is dead after either result.
  const RESULT rc = VirtualHalClose(c->virtualHal);
  osFree(c);
  if (rc != RET_SUCCESS) trace(0, BINDER_GENERAL_ERROR, "Failed to close hal\n");
  return rc;
}

void BinderGeneralWriteRegister(void *priv, uint32_t offset, uint32_t value) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_GENERAL_ERROR, "Wrong handle\n");
    return;
  }
  // The slot has no result, so this trace is the only sign that the virtual HAL refused the write.
  if (VirtualHalWriteReg(c->virtualHal, offset, value) != RET_SUCCESS)
    trace(0, BINDER_GENERAL_ERROR, "%s: Failed to write register \n", __func__);
}

// A refusal reads as 0, which a caller cannot tell from a register that holds 0.
uint32_t BinderGeneralReadRegister(void *priv, uint32_t offset) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_GENERAL_ERROR, "Wrong handle\n");
    return 0;
  }
  return VirtualHalReadReg(c->virtualHal, offset);
}

RESULT BinderGeneralIoctl(void *priv, uint16_t cmd, void *arg) {
  Ctx *c = self(priv);
  if (!c) return nullPointer();
  // The device's register path is this binder's virtual HAL for the command; commands come
  // from several threads at once.
  if (c->icDev)
    std::atomic_ref<VirtualHalContext_t *>(reinterpret_cast<BinderIcDevHead_t *>(c->icDev)->hVirtualHal)
        .store(c->virtualHal, std::memory_order_relaxed);
  // Has to follow the store above, so that the command finds this binder's virtual HAL as the
  // device's register path.
  return isp_drv_priv_cmd(c->icDev, cmd, arg);
}

RESULT BinderGeneralConnectIrq(void *priv, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                               void *userContext) {
  Ctx *c = self(priv);
  if (!c || !irqCtx || !userContext) return nullPointer();
  const RESULT rc = VirtualHalConnectIrq(c->virtualHal, irqCtx, a, b, isr, userContext);
  if (rc != RET_SUCCESS) trace(0, BINDER_GENERAL_ERROR, "Failed to connect irq\n");
  return rc;
}

RESULT BinderGeneralDisconnectIrq(void *priv, HalIrqCtx_t *irqCtx) {
  Ctx *c = self(priv);
  if (!c || !irqCtx) return nullPointer();
  const RESULT rc = VirtualHalDisconnectIrq(c->virtualHal, irqCtx);
  if (rc != RET_SUCCESS) trace(0, BINDER_GENERAL_ERROR, "Failed to disconnect irq\n");
  return rc;
}

// Both configuration-status calls trace the same failure.
template <class Fn>
RESULT statusCall(void *priv, Fn fn) {
  // fn gets the virtual HAL only once the context is known to exist. The virtual HAL answers 0
  // when its table lacks the operation, so that case is not traced as a failure.
  Ctx *c = self(priv);
  if (!c) return nullPointer();
  const RESULT rc = fn(c->virtualHal);
  if (rc != RET_SUCCESS) trace(0, BINDER_GENERAL_ERROR, "Failed to update cfg status\n");
  return rc;
}
RESULT BinderGeneralCfgStatusEnable(void *priv, uint8_t enable) {
  return statusCall(priv, [&](VirtualHalContext_t *v) { return VirtualHalCfgStatusEnable(v, enable); });
}
RESULT BinderGeneralUpdateCfgStatus(void *priv) { return statusCall(priv, VirtualHalUpdateCfgStatus); }

HalIspContext_t *BinderGeneralGetHalHandler(void *priv) {
  Ctx *c = self(priv);
  if (!c) {
    nullPointer();
    return nullptr;
  }
  HalIspContext_t *hal = VirtualHalGetHalHandler(c->virtualHal);
  if (!hal) trace(0, BINDER_GENERAL_ERROR, "Failed to VirtualHalGetHalHandler \n");
  return hal;
}

// Lends the pointer: the binder still owns the virtual HAL and closes it in BinderGeneralClose.
VirtualHalContext_t *BinderGeneralGetVirtualHalHandler(void *priv) {
  Ctx *c = self(priv);
  if (!c) {
    nullPointer();
    return nullptr;
  }
  if (!c->virtualHal) trace(0, BINDER_GENERAL_ERROR, "Failed to VirtualHalGetHalHandler \n");
  return c->virtualHal;
}

// The virtual HAL call is a template argument, so AddRef and DelRef share one body. Failure codes
// are folded into one: a 9 for a missing private handle below comes out as RET_FAILURE. The name
// is passed in because __func__ would print "reference" for both.
template <RESULT (*Ref)(VirtualHalContext_t *)>
RESULT reference(void *priv, const char *name, const char *failure) {
  Ctx *c = self(priv);
  if (!c) return nullPointer();
  if (Ref(c->virtualHal) != RET_SUCCESS) {
    trace(0, BINDER_GENERAL_ERROR, failure, name);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}
RESULT BinderGeneralAddRef(void *priv) {
  return reference<VirtualHalAddRef>(priv, "BinderGeneralAddRef", "%s: Failed to call VirtualHalAddRef \n");
}
RESULT BinderGeneralDelRef(void *priv) {
  return reference<VirtualHalDelRef>(priv, "BinderGeneralDelRef", "%s: Failed to call VirtualHalDelRef \n");
}

RESULT BinderGeneralEventGenerator(void *priv, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b) {
  Ctx *c = self(priv);
  if (!c || !irqCtx) return nullPointer();
  return VirtualHalEventGenerator(c->virtualHal, irqCtx, a, b);
}

RESULT BinderGeneralSetIcdev(void *priv, LumicIspDev_t *icDev) {
  Ctx *c = self(priv);
  if (!c) return nullPointer();
  // Only the pointer is kept; BinderGeneralClose does not free the device.
  c->icDev = icDev;
  return RET_SUCCESS;
}

// Filled by position, so the entries must follow the slot order of BinderHalApiOps_t. Close,
// UpdateCfgStatus, AddRef and DelRef have the same type, so swapping two of them still compiles.
// The null entries are the three per-ISP register slots, GetIspCnt and GetRefBufSize.
constexpr BinderHalApiOps_t generalHalApiOps = {
    BinderGeneralOpen,
    BinderGeneralClose,
    BinderGeneralWriteRegister,
    BinderGeneralReadRegister,
    nullptr,
    nullptr,
    nullptr,
    BinderGeneralIoctl,
    BinderGeneralConnectIrq,
    BinderGeneralDisconnectIrq,
    BinderGeneralCfgStatusEnable,
    BinderGeneralUpdateCfgStatus,
    BinderGeneralGetHalHandler,
    BinderGeneralGetVirtualHalHandler,
    BinderGeneralAddRef,
    BinderGeneralDelRef,
    BinderGeneralEventGenerator,
    nullptr,
    nullptr,
    BinderGeneralSetIcdev,
};

}  // namespace

extern "C" const BinderHalApiOps_t *BinderGeneralGetOps(void) { return &generalHalApiOps; }
