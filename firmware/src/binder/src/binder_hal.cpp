// The binder facade: binds the implementation of the binder type at open, then checks the
// handle and forwards to the bound table.
#include <string.h>

#include "binder_hal_api.h"
#include "oslayer.h"
#include "routing_facade.h"
#include "trace.h"

// Gives the driver one handle whatever binder is behind it. Open picks a table by binder type,
// lets it build the private handle and fetches the HAL handle, undoing the earlier steps when one
// fails. Most later calls go through the routing templates, which test the handle and the private
// handle before a lambda touches the table. Close releases the private handle and then the
// facade's context, after which the handle must not be used.
CREATE_TRACER(BINDER_HAL_INFO, "BINDER-HAL: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_HAL_ERROR, "BINDER-HAL: ", TRACE_LEVEL_ERROR, 1);

namespace {

// The implementation of each binder type.
using GetOps = const BinderHalApiOps_t *(*)(void);
// Indexed by binder type, so the order must match the BINDER_TYPE values. Types 1 and 2 share one
// table, and its Open can still tell them apart by tile->binderType. A table must fill the slots
// called here without a test, such as Close, GetHalHandler and Ioctl; CfgStatusEnable,
// UpdateCfgStatus and GetIspCnt may be null.
constexpr GetOps kBinders[BINDER_TYPE_COUNT] = {BinderGeneralGetOps, BinderTileModeGetOps, BinderTileModeGetOps};

// The three sets differ in what a null handle gives: 8 with kHandle and kRef, 9 with kPointer. A
// missing private handle gives 9 in each, and kRef has its own texts.
constexpr routing::Refusals kHandle = {RET_WRONG_HANDLE, "Wrong Handle\n", RET_NULL_POINTER,
                                       "private pointer is NULL\n"};
constexpr routing::Refusals kPointer = {RET_NULL_POINTER, "NULL pointer\n", RET_NULL_POINTER,
                                        "private pointer is NULL\n"};
constexpr routing::Refusals kRef = {RET_WRONG_HANDLE, "NULL pointer\n", RET_NULL_POINTER,
                                    "hal handler pointer is NULL\n"};
constexpr uint32_t kLastRegister = 0xFFFF;

// Builds a context with only the table bound. The type is checked first because it indexes
// kBinders; the memset leaves both inner handles null until BinderHalOpen fills them.
BinderHalContext_t *BindHalOps(uint32_t type) {
  if (type >= BINDER_TYPE_COUNT) {
    trace(0, BINDER_HAL_ERROR, "The bind ops type is not supported %d\n", type);
    return nullptr;
  }
  auto *h = static_cast<BinderHalContext_t *>(osMalloc(sizeof(BinderHalContext_t)));
  if (!h) {
    trace(0, BINDER_HAL_ERROR, "Failed to malloc memory for binder hal context\n");
    return nullptr;
  }
  memset(h, 0, sizeof *h);
  h->ops = kBinders[type] ? kBinders[type]() : nullptr;
  return h;
}

// Frees the facade's context only, so the private handle has to be closed beforehand.
void UnbindHalOps(BinderHalContext_t *h) {
  if (osFree(h) != OSLAYER_OK) trace(0, BINDER_HAL_ERROR, "UnbindHalOps failed.\n");
}

// A register offset the binder passes on: a 32-bit register inside the 64 KB window.
bool inWindow(const char *who, uint32_t offset) {
  // Both tests are needed: 0x10000 is aligned but past the window, 0xFFFE is inside it but not a
  // multiple of 4. The highest offset that passes is 0xFFFC.
  if (offset <= kLastRegister && offset % 4 == 0) return true;
  trace(0, BINDER_HAL_ERROR, "%s ISP register address 0x%08x out of range. \n", who, offset);
  return false;
}

// Passes the result through, so a slot call can be traced and returned in one expression. The code
// goes to the trace each time, but only the two reference messages print it.
RESULT traced(RESULT rc, const char *message) {
  if (rc != RET_SUCCESS) trace(0, BINDER_HAL_ERROR, message, rc);
  return rc;
}

}  // namespace

extern "C" {

BinderHalContext_t *BinderHalOpen(uint8_t ispId, BinderTileConfig_t *tile, BinderWorkModeConfig_t *workMode) {
  // A null tile takes the same exit as an unsupported type, since the type can only be read from
  // tile.
  BinderHalContext_t *h = tile ? BindHalOps(tile->binderType) : nullptr;
  if (!h) {
    trace(0, BINDER_HAL_ERROR, "Wrong Handle\n");
    return nullptr;
  }
  h->privHandle = h->ops && h->ops->Open ? h->ops->Open(ispId, tile, workMode) : nullptr;
  if (!h->privHandle) {
    trace(0, BINDER_HAL_ERROR, "failed to open hal level\n");
    UnbindHalOps(h);
    return nullptr;
  }
  // The private handle exists from here on, so a failure has to close it before freeing the
  // context that holds the only pointer to it.
  h->halHandle = h->ops->GetHalHandler(h->privHandle);
  if (!h->halHandle) {
    trace(0, BINDER_HAL_ERROR, "failed to get hal level handler\n");
    if (h->ops->Close(h->privHandle) != RET_SUCCESS) trace(0, BINDER_HAL_ERROR, "failed to close hal level\n");
    UnbindHalOps(h);
    return nullptr;
  }
  h->ispId = ispId;
  // Kept for BinderHalGetBinderMode, which answers from the context without asking the table.
  h->binderType = tile->binderType;
  return h;
}

RESULT BinderHalClose(BinderHalContext_t *h) {
  if (!h) {
    trace(0, BINDER_HAL_ERROR, "Wrong Handle\n");
    return RET_WRONG_HANDLE;
  }
  if (!h->privHandle) {
    UnbindHalOps(h);
    trace(0, BINDER_HAL_ERROR, "private pointer is NULL\n");
    return RET_NULL_POINTER;
  }
  // The result is saved because the context is freed whether or not the close succeeds; a caller
  // must not retry with the same handle.
  const RESULT rc = h->ops->Close(h->privHandle);
  if (rc != RET_SUCCESS) trace(0, BINDER_HAL_ERROR, "failed to close hal level\n");
  UnbindHalOps(h);
  return rc;
}

RESULT BinderHalWriteReg(BinderHalContext_t *h, uint32_t offset, uint32_t value) {
  // The handles are tested before the offset, so a null handle with offset 0x10002 gives 8, not 6.
  // The slot returns nothing, so 0 means the write was passed on.
  return routing::call(BINDER_HAL_ERROR, h, kHandle, [&] {
    if (!inWindow("BinderHalWriteReg", offset)) return RET_OUT_OF_RANGE;
    h->ops->WriteRegister(h->privHandle, offset, value);
    return RET_SUCCESS;
  });
}

uint32_t BinderHalReadReg(BinderHalContext_t *h, uint32_t offset) {
  // The 0u is the answer for a missing handle, and the lambda gives the same for a refused offset,
  // without reaching the table.
  return routing::value(BINDER_HAL_ERROR, h, kHandle, 0u, [&] {
    return inWindow("BinderHalReadReg", offset) ? h->ops->ReadRegister(h->privHandle, offset) : 0u;
  });
}

RESULT BinderHalIoctl(BinderHalContext_t *h, uint16_t cmd, void *arg) {
  return routing::call(BINDER_HAL_ERROR, h, kHandle, [&] { return h->ops->Ioctl(h->privHandle, cmd, arg); });
}

RESULT BinderHalConnectIrq(BinderHalContext_t *h, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                           void *userContext) {
  // Catches a null handle together with the other pointers, so the routing check below can only
  // find a missing private handle.
  if (!h || !irqCtx || !userContext) {
    trace(0, BINDER_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  return routing::call(BINDER_HAL_ERROR, h, kPointer, [&] {
    return traced(h->ops->ConnectIrq(h->privHandle, irqCtx, a, b, isr, userContext), "failed to connect irq\n");
  });
}

RESULT BinderHalDisconnectIrq(BinderHalContext_t *h, HalIrqCtx_t *irqCtx) {
  // A null handle is left to the routing check, which answers the same 9 with the same text.
  if (h && !irqCtx) {
    trace(0, BINDER_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  return routing::call(BINDER_HAL_ERROR, h, kPointer, [&] {
    return traced(h->ops->DisconnectIrq(h->privHandle, irqCtx), "failed to disconnect irq\n");
  });
}

RESULT BinderHalAddRef(BinderHalContext_t *h) {
  return routing::call(BINDER_HAL_ERROR, h, kRef,
                       [&] { return traced(h->ops->AddRef(h->privHandle), "failed to add reference %d\n"); });
}

RESULT BinderHalDelRef(BinderHalContext_t *h) {
  return routing::call(BINDER_HAL_ERROR, h, kRef,
                       [&] { return traced(h->ops->DelRef(h->privHandle), "failed to del reference %d\n"); });
}

RESULT BinderHalCfgStatusEnable(BinderHalContext_t *h, uint32_t enable) {
  // The slot is read through a lambda because h->ops may only be touched after the handle check; a
  // plain argument would be evaluated before it and dereference a null h.
  return routing::optional(
      BINDER_HAL_ERROR, h, kHandle, [&] { return h->ops->CfgStatusEnable; }, "not support cfgStatusEnable\n",
      [&] { return h->ops->CfgStatusEnable(h->privHandle, static_cast<uint8_t>(enable)); });
}

RESULT BinderHalUpdateCfgStatus(BinderHalContext_t *h) {
  return routing::optional(
      BINDER_HAL_ERROR, h, kHandle, [&] { return h->ops->UpdateCfgStatus; }, "not support updateCfgStatus\n",
      [&] { return h->ops->UpdateCfgStatus(h->privHandle); });
}

HalIspContext_t *BinderHalGetHalHandler(BinderHalContext_t *h) {
  // The type is spelled out because nullptr alone would make the template deduce nullptr_t. The
  // table is asked on each call; the halHandle stored at open is not used.
  HalIspContext_t *hal = routing::value<HalIspContext_t *>(BINDER_HAL_ERROR, h, kPointer, nullptr,
                                                           [&] { return h->ops->GetHalHandler(h->privHandle); });
  // Traces only when the slot itself gave null, as missing handles were already traced by the
  // routing check.
  if (h && h->privHandle && !hal) trace(0, BINDER_HAL_ERROR, "failed to get hal handle\n");
  return hal;
}

VirtualHalContext_t *BinderHalGetVirtualHandler(BinderHalContext_t *h) {
  VirtualHalContext_t *v = routing::value<VirtualHalContext_t *>(
      BINDER_HAL_ERROR, h, kPointer, nullptr, [&] { return h->ops->GetVirtualHalHandler(h->privHandle); });
  if (h && h->privHandle && !v) trace(0, BINDER_HAL_ERROR, "failed to get virtual hal handle\n");
  return v;
}

RESULT BinderHalGetBinderMode(BinderHalContext_t *h, uint32_t *pMode) {
  // The private handle is not tested, since only the type stored at open is needed.
  if (!h || !pMode) {
    trace(0, BINDER_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  *pMode = h->binderType;
  return RET_SUCCESS;
}

RESULT BinderHalSetIcdev(BinderHalContext_t *h, LumicIspDev_t *icDev) {
  // Refuses a null device, so a device once set can be replaced through the facade but not
  // cleared.
  if (!h || !icDev) {
    trace(0, BINDER_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  return routing::call(BINDER_HAL_ERROR, h, kPointer, [&] { return h->ops->SetIcdev(h->privHandle, icDev); });
}

RESULT BinderHalGetIspCnt(BinderHalContext_t *h, uint8_t *pCount) {
  if (!h || !pCount) {
    trace(0, BINDER_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  return routing::call(BINDER_HAL_ERROR, h, kPointer, [&] {
    // Without the slot, *pCount is left unwritten, so callers must check the result before reading
    // the count.
    return h->ops->GetIspCnt ? h->ops->GetIspCnt(h->privHandle, pCount) : RET_NOT_SUPPORT;
  });
}

}  // extern "C"
