// The virtual HAL facade: binds the table of the type at open, then checks and forwards.
#include <string.h>

#include "oslayer.h"
#include "routing_facade.h"
#include "trace.h"
#include "virtual_hal_api.h"
#include "virtual_mcm_api.h"

CREATE_TRACER(VIRTUAL_HAL_INFO, "VIRTUAL-HAL: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(VIRTUAL_HAL_ERROR, "VIRTUAL-HAL: ", TRACE_LEVEL_ERROR, 1);

namespace {

// The table of each virtual type.
using GetOps = const VirtualHalApiOps_t *(*)(void);
// VirtualHalOpen's type is the index here, so the order of the getters must follow the numeric
// type values. BindHalOps compares the type with VIRTUAL_HAL_TYPE_COUNT before it indexes. A new
// type that raises the count without a getter leaves a null entry, which BindHalOps turns into a
// null table and VirtualHalOpen into a failed open.
constexpr GetOps kTables[VIRTUAL_HAL_TYPE_COUNT] = {VirtualGeneralGetOps, VirtualMcmGetOps};

// Each set pairs the code and message for a missing context with those for a context without
// hPrivate. Callers see these codes, so the sets are not interchangeable: for a missing context
// kRegister answers RET_WRONG_HANDLE, kPointer RET_NULL_POINTER.
constexpr routing::Refusals kRegister = {RET_WRONG_HANDLE, "Wrong Handle\n", RET_NULL_POINTER,
                                         "private pointer is NULL\n"};
constexpr routing::Refusals kPointer = {RET_NULL_POINTER, "NULL pointer\n", RET_NULL_POINTER,
                                        "private pointer is NULL\n"};
constexpr routing::Refusals kRef = {RET_WRONG_HANDLE, "NULL pointer\n", RET_NULL_POINTER,
                                    "hal handler pointer is NULL\n"};
constexpr routing::Refusals kEvent = {RET_WRONG_HANDLE, "NULL pointer\n", RET_NULL_POINTER,
                                      "private pointer is NULL\n"};

// Returns a context with only pOps filled in, and pOps itself may be null. The caller must run the
// table's Open before the context is usable, and releases it with UnbindHalOps.
VirtualHalContext_t *BindHalOps(uint32_t type) {
  if (type >= VIRTUAL_HAL_TYPE_COUNT) {
    trace(0, VIRTUAL_HAL_ERROR, "The bind ops type is not supported %d\n", type);
    return nullptr;
  }
  auto *ctx = static_cast<VirtualHalContext_t *>(osMalloc(sizeof(VirtualHalContext_t)));
  if (!ctx) {
    trace(0, VIRTUAL_HAL_ERROR, "Failed to malloc memory for virtual hal context\n");
    return nullptr;
  }
  // hPrivate has to start as null, because the later checks take a non-null hPrivate as the sign
  // of an opened context.
  memset(ctx, 0, sizeof *ctx);
  ctx->pOps = kTables[type] ? kTables[type]() : nullptr;
  return ctx;
}

// Frees the context alone. Whatever hPrivate points to must have been closed through the table
// before, since its pointer goes with the context.
RESULT UnbindHalOps(VirtualHalContext_t *ctx) {
  if (!ctx) {
    trace(0, VIRTUAL_HAL_ERROR, "Wrong Handle\n");
    return RET_WRONG_HANDLE;
  }
  if (osFree(ctx) != OSLAYER_OK) {
    trace(0, VIRTUAL_HAL_ERROR, "Failed to free memory for virtual hal context\n");
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Passes rc through unchanged, so it can wrap a table call inside a return. The message is itself
// the format string and rc its one argument: a message may hold a single %d, as those of the
// reference calls do, or none.
RESULT traced(RESULT rc, const char *message) {
  if (rc != RET_SUCCESS) trace(0, VIRTUAL_HAL_ERROR, message, rc);
  return rc;
}

}  // namespace

extern "C" {

// The caller owns the returned context until VirtualHalClose. hPrivate can only come from
// pOps->Open, so a context with hPrivate set also has a table. The functions below rely on this
// when they use pOps after a check that covers just the context and hPrivate.
VirtualHalContext_t *VirtualHalOpen(uint8_t ispId, uint32_t type, void *openConfig) {
  VirtualHalContext_t *ctx = BindHalOps(type);
  if (!ctx) {
    trace(0, VIRTUAL_HAL_ERROR, "Wrong Handle\n");
    return nullptr;
  }
  // A null table, a table without Open and an Open that fails all end as a null hPrivate, so one
  // failure branch covers the three.
  ctx->hPrivate = ctx->pOps && ctx->pOps->Open ? ctx->pOps->Open(ispId & 0xff, type, openConfig) : nullptr;
  if (!ctx->hPrivate) {
    trace(0, VIRTUAL_HAL_ERROR, "failed to open hal level\n");
    // Only the context is left to free here: a table's Open that answers null must have undone its
    // own steps, as VirtualMcmOpen does.
    if (UnbindHalOps(ctx) != RET_SUCCESS) trace(0, VIRTUAL_HAL_ERROR, "Failed to UnbindHalOps\n");
    return nullptr;
  }
  ctx->ispId = ispId;
  ctx->virtualType = type;
  return ctx;
}

// Once the check passes, the context is released even if the table's Close fails, so the caller
// must not use or close it again whatever the result. The result is that of the table's Close; a
// failed unbind is only traced.
RESULT VirtualHalClose(VirtualHalContext_t *ctx) {
  if (const RESULT rc = routing::check(VIRTUAL_HAL_ERROR, ctx, kRegister); rc != RET_SUCCESS) return rc;
  const RESULT rc = ctx->pOps->Close(ctx->hPrivate);
  if (rc != RET_SUCCESS) trace(0, VIRTUAL_HAL_ERROR, "failed to close hal level\n");
  if (UnbindHalOps(ctx) != RET_SUCCESS) trace(0, VIRTUAL_HAL_ERROR, "Failed to UnbindHalOps\n");
  return rc;
}

// The table's write returns nothing. A failure below this level, such as the multi-camera command
// buffer refusing the write, appears in the trace and not in the result.
RESULT VirtualHalWriteReg(VirtualHalContext_t *ctx, uint32_t offset, uint32_t value) {
  return routing::action(VIRTUAL_HAL_ERROR, ctx, kRegister, [&] { ctx->pOps->WriteRegister(ctx->hPrivate, offset, value); });
}

// With the multi-camera table this goes straight to the HAL register instead of the command
// buffer, so it sends no frame request.
RESULT VirtualHalRawWriteReg(VirtualHalContext_t *ctx, uint32_t offset, uint32_t value) {
  return routing::action(VIRTUAL_HAL_ERROR, ctx, kRegister,
                         [&] { ctx->pOps->RawWriteRegister(ctx->hPrivate, offset, value); });
}

RESULT VirtualHalWriteTblAll(VirtualHalContext_t *ctx, uint32_t offset, const uint32_t *values, uint32_t count) {
  return routing::action(VIRTUAL_HAL_ERROR, ctx, kRegister, [&] {
    ctx->pOps->WriteTableRegisterAll(ctx->hPrivate, offset, values, static_cast<uint16_t>(count));
  });
}

// A refused read answers 0, the same as a register that holds 0; only the trace tells them apart.
uint32_t VirtualHalReadReg(VirtualHalContext_t *ctx, uint32_t offset) {
  return routing::value(VIRTUAL_HAL_ERROR, ctx, kRegister, 0u, [&] { return ctx->pOps->ReadRegister(ctx->hPrivate, offset); });
}

uint32_t VirtualHalRawReadReg(VirtualHalContext_t *ctx, uint32_t offset) {
  return routing::value(VIRTUAL_HAL_ERROR, ctx, kRegister, 0u,
                        [&] { return ctx->pOps->RawReadRegister(ctx->hPrivate, offset); });
}

uint32_t VirtualHalReadTbl(VirtualHalContext_t *ctx, uint32_t offset) {
  return routing::value(VIRTUAL_HAL_ERROR, ctx, kRegister, 0u,
                        [&] { return ctx->pOps->ReadTableRegister(ctx->hPrivate, offset); });
}

RESULT VirtualHalConnectIrq(VirtualHalContext_t *ctx, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                            void *userContext) {
  // The record and the user context are checked here because the routing check looks only at the
  // context and its hPrivate.
  if (!ctx || !irqCtx || !userContext) {
    trace(0, VIRTUAL_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  return routing::call(VIRTUAL_HAL_ERROR, ctx, kPointer, [&] {
    return traced(ctx->pOps->ConnectIrq(ctx->hPrivate, irqCtx, a, b, isr, userContext), "failed to connect irq\n");
  });
}

// Needs only the interrupt record: the table disconnects by the record.
RESULT VirtualHalDisconnectIrq(VirtualHalContext_t *ctx, HalIrqCtx_t *irqCtx) {
  if (!ctx || !irqCtx) {
    trace(0, VIRTUAL_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  // The multi-camera table finds the device through the record's halHandle, which its connect
  // stored there, and refuses a record where that is null.
  return traced(ctx->pOps->DisconnectIrq(irqCtx), "failed to disconnect irq\n");
}

RESULT VirtualHalAddRef(VirtualHalContext_t *ctx) {
  return routing::call(VIRTUAL_HAL_ERROR, ctx, kRef,
                       [&] { return traced(ctx->pOps->AddRef(ctx->hPrivate), "failed to add reference %d\n"); });
}

RESULT VirtualHalDelRef(VirtualHalContext_t *ctx) {
  return routing::call(VIRTUAL_HAL_ERROR, ctx, kRef,
                       [&] { return traced(ctx->pOps->DelRef(ctx->hPrivate), "failed to del reference %d\n"); });
}

RESULT VirtualHalEventGenerator(VirtualHalContext_t *ctx, HalIrqCtx_t *irqCtx, uint32_t source, uint32_t misValue) {
  // A missing context is left to the routing check below, which gives the same code and message
  // through kEvent. The table gets no hPrivate: it finds the device through the record.
  if (ctx && !irqCtx) {
    trace(0, VIRTUAL_HAL_ERROR, "NULL pointer\n");
    return RET_WRONG_HANDLE;
  }
  return routing::call(VIRTUAL_HAL_ERROR, ctx, kEvent, [&] { return ctx->pOps->EventGenerator(irqCtx, source, misValue); });
}

RESULT VirtualHalCfgStatusEnable(VirtualHalContext_t *ctx, uint8_t enable) {
  // The entry is looked up inside a lambda, so pOps is not read before routing::optional calls it;
  // reading it as a plain argument would dereference a null context.
  return routing::optional(
      VIRTUAL_HAL_ERROR, ctx, kPointer, [&] { return ctx->pOps->CfgStatusEnable; }, "not support cfgStatusEnable\n",
      [&] { return traced(ctx->pOps->CfgStatusEnable(ctx->hPrivate, enable), "failed to update the cfg state\n"); });
}

RESULT VirtualHalUpdateCfgStatus(VirtualHalContext_t *ctx) {
  return routing::optional(
      VIRTUAL_HAL_ERROR, ctx, kPointer, [&] { return ctx->pOps->UpdateCfgStatus; }, "not support updateCfgStatus\n",
      [&] { return traced(ctx->pOps->UpdateCfgStatus(ctx->hPrivate), "failed to update the cfg status\n"); });
}

HalIspContext_t *VirtualHalGetHalHandler(VirtualHalContext_t *ctx) {
  // The template argument is spelled out because nullptr alone would not give the pointer type of
  // the result.
  HalIspContext_t *hal = routing::value<HalIspContext_t *>(VIRTUAL_HAL_ERROR, ctx, kPointer, nullptr,
                                                           [&] { return ctx->pOps->GetHalHandler(ctx->hPrivate); });
  // Limited to a context that passed the checks, so a refused one is not reported a second time.
  if (ctx && ctx->hPrivate && !hal) trace(0, VIRTUAL_HAL_ERROR, "failed to get hal handle\n");
  return hal;
}

// Answers the type given at open from the context itself, so it needs neither the table nor
// hPrivate.
RESULT VirtualHalGetVirtualMode(VirtualHalContext_t *ctx, uint32_t *pMode) {
  if (!ctx || !pMode) {
    trace(0, VIRTUAL_HAL_ERROR, "NULL pointer\n");
    return RET_NULL_POINTER;
  }
  *pMode = ctx->virtualType;
  return RET_SUCCESS;
}

}  // extern "C"
