// Receiver drivers: the handle layer dispatching by receiver type, and the MIPI and DVP
// drivers with their state machine over the receiver HAL.
#include <string.h>

#include <initializer_list>

#include "vin_drv.h"
#include "trace.h"

// Dispatches calls on a receiver handle to MIPI or DVP functions by the type stored in the handle,
// and keeps a state in the driver context that decides which calls are accepted. Init opens the
// HAL driver and ties handle and context together; configuration, start, stop and release check
// the state before touching the HAL. The state changes only after the HAL call succeeded, so a
// refused or failed call leaves it as it was. The two types share the helpers and differ in the
// configuration call and in the states from which start is accepted.
CREATE_TRACER(VIN_DRV_INFO, "VIN_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(VIN_DRV_ERROR, "VIN_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr RESULT kUnsupportedType = RET_UNSUPPORTED_ID;

// States an operation accepts, one bit per state 0..4.
constexpr uint32_t states(std::initializer_list<uint32_t> list) {
  // States 1, 2 and 3 give 0x2 | 0x4 | 0x8 = 0xE; state 4 alone gives 0x10.
  uint32_t m = 0;
  for (uint32_t s : list) m |= 1u << s;
  return m;
}

// The driver context in a state the operation accepts; 8 or 12 otherwise.
RESULT checkState(VinDrvCtx_t *ctx, uint32_t accepted, const char *fn, const char *wrongStateText) {
  if (!ctx) return RET_WRONG_HANDLE;
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined. State 4
  // against the mask 0xE gives 0x10 & 0xE = 0 and is refused.
  if (ctx->state > 31 || !(accepted & (1u << ctx->state))) {
    trace(0, VIN_DRV_ERROR, wrongStateText, fn, static_cast<int>(ctx->state));
    return RET_WRONG_STATE;
  }
  return RET_SUCCESS;
}

RESULT drvInit(uint8_t receiverId, VinDrvCtx_t **out, const char *fn) {
  if (!out) return RET_NULL_POINTER;
  auto *ctx = static_cast<VinDrvCtx_t *>(osMalloc(sizeof(VinDrvCtx_t)));
  if (!ctx) return RET_OUT_OF_MEMORY;
  // Clearing leaves the context in state 0, which no configuration, start or stop accepts.
  memset(ctx, 0, sizeof *ctx);
  ctx->receiverId = receiverId;
  ctx->halDrv = HalMipiDrvOpen(receiverId);
  if (!ctx->halDrv) {
    trace(0, VIN_DRV_ERROR, "%s: HalMipiDrvOpen failed!\n", fn);
    osFree(ctx);
    return RET_FAILURE;
  }
  if (const RESULT rc = HalMipiDrvSystemInit(); rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, "%s: HalMipiDrvSystemInit failed(%d)!\n", fn, rc);
    HalMipiDrvClose(ctx->halDrv);  // nothing is left half open
    osFree(ctx);
    return rc;
  }
  // The context is handed out only from here on, so on every failure above the caller's pointer
  // keeps its value.
  ctx->state = VIN_DRV_STATE_INIT;
  *out = ctx;
  return RET_SUCCESS;
}

// __func__ is taken in the wrapper, so the shared code traces under the driver's own name.
RESULT MipiDrvInit(uint8_t receiverId, VinDrvCtx_t **out) { return drvInit(receiverId, out, __func__); }
RESULT DvpDrvInit(uint8_t receiverId, VinDrvCtx_t **out) { return drvInit(receiverId, out, __func__); }

// A configuration step: the state check, the HAL call, then the configured state.
template <class HalCall>
RESULT drvConfig(VinDrvCtx_t *ctx, const void *cfg, const char *fn, HalCall call) {
  if (!cfg) return RET_NULL_POINTER;
  // State 4, the one stop accepts, is left out, so a receiver has to be stopped before it is
  // configured again.
  if (const RESULT rc = checkState(ctx, states({1, 2, 3}), fn, "%s: wrong state %d \n"); rc != RET_SUCCESS) return rc;
  if (const RESULT rc = call(); rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, "%s: HalMipiSetConfig failed(%d)\n", fn, rc);
    return rc;
  }
  ctx->state = VIN_DRV_STATE_CONFIGURED;
  return RET_SUCCESS;
}

RESULT MipiDrvConfig(VinDrvCtx_t *ctx, const VinMipiConfig_t *cfg) {
  // ctx->halDrv is read inside the lambda, which drvConfig calls only after checkState has ruled
  // out a null context. Passing the HAL pointer as an argument would read it too early.
  return drvConfig(ctx, cfg, __func__, [&] { return HalMipiSetConfig(ctx->halDrv, cfg); });
}

RESULT DvpDrvConfig(VinDrvCtx_t *ctx, const VinDvpConfig_t *cfg) {
  return drvConfig(ctx, cfg, __func__, [&] {
    // The HAL record takes only busSetting from the configuration and lives on the stack, so it is
    // valid just for the duration of the call.
    const HalDvpConfig_t hal = {{0, 0, 0}, cfg->busSetting};
    return HalDvpSetConfig(ctx->halDrv, &hal);
  });
}

// A stream switch: the state check, the HAL call, then the new state.
RESULT drvStream(VinDrvCtx_t *ctx, uint32_t accepted, bool on, const char *fn) {
  if (const RESULT rc = checkState(ctx, accepted, fn, "%s: wrong state %d\n"); rc != RET_SUCCESS) return rc;
  const RESULT rc = on ? HalMipiDrvStreamOn(ctx->halDrv) : HalMipiDrvStreamOff(ctx->halDrv);
  if (rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, on ? "%s: HalMipiDrvStreamOn failed (result=%d)\n" : "%s: HalMipiDrvStreamOff failed (result=%d)\n",
          fn, rc);
    return rc;
  }
  // A failed stop never gets here: the state stays streaming, so stop can be tried again and
  // release stays refused.
  ctx->state = on ? VIN_DRV_STATE_STREAMING : VIN_DRV_STATE_STOPPED;
  return RET_SUCCESS;
}

// A MIPI receiver starts only once configured; a DVP receiver may start without it.
RESULT MipiDrvStart(VinDrvCtx_t *ctx) { return drvStream(ctx, states({2, 3}), true, __func__); }
RESULT DvpDrvStart(VinDrvCtx_t *ctx) { return drvStream(ctx, states({1, 2, 3}), true, __func__); }
RESULT MipiDrvStop(VinDrvCtx_t *ctx) { return drvStream(ctx, states({4}), false, __func__); }
RESULT DvpDrvStop(VinDrvCtx_t *ctx) { return drvStream(ctx, states({4}), false, __func__); }

// Used for both types; a streaming receiver must be stopped first.
RESULT MipiDrvRelease(VinDrvCtx_t *ctx) {
  if (const RESULT rc = checkState(ctx, states({0, 1, 2, 3}), __func__, "%s: wrong state %d\n"); rc != RET_SUCCESS)
    return rc;
  // The context is freed only once the HAL has closed; on failure it stays allocated and the
  // release can be repeated.
  if (const RESULT rc = HalMipiDrvClose(ctx->halDrv); rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, "%s: HalMipiDrvClose() failed (result=%d)\n", __func__, rc);
    return rc;
  }
  osFree(ctx);
  return RET_SUCCESS;
}

// The drivers of the two types the handle serves.
struct Driver {
  uint32_t type;
  RESULT (*init)(uint8_t, VinDrvCtx_t **);
  RESULT (*start)(VinDrvCtx_t *);
  RESULT (*stop)(VinDrvCtx_t *);
  // Each text is a trace format taking the function name and then the result, so a new one needs
  // %s before %d.
  const char *initText, *startText, *stopText;
};
// A handle can be created only for a type with a row here. Release has no column because both
// types share it.
constexpr Driver kDrivers[] = {
    {VIN_DRV_TYPE_MIPI, MipiDrvInit, MipiDrvStart, MipiDrvStop, "%s: MipiDrvInit error %d\n",
     "%s: MipiDrvStart error %d\n", "%s: MipiDrvStop error %d\n"},
    {VIN_DRV_TYPE_DVP, DvpDrvInit, DvpDrvStart, DvpDrvStop, "%s: DvpDrvInit error %d\n", "%s: DvpDrvStart error %d\n",
     "%s: DvpDrvStop error %d\n"},
};

const Driver *driverOf(uint32_t type, const char *fn) {
  for (const Driver &d : kDrivers)
    if (d.type == type) return &d;
  trace(0, VIN_DRV_ERROR, "%s: unsupport vin driver type %d\n", fn, static_cast<int>(type));
  return nullptr;
}

RESULT acceptNothing(VinDrvCtx_t *, const VinDrvConfig_t *) { return RET_SUCCESS; }

// The configuration step of every type the configuration names.
struct ConfigStep {
  uint32_t type;
  // Every step takes the whole configuration so that one signature fits the table; the lambdas
  // pick the member belonging to their type.
  RESULT (*step)(VinDrvCtx_t *, const VinDrvConfig_t *);
  const char *failText;
};
const ConfigStep kConfigSteps[] = {
    {VIN_DRV_TYPE_MIPI, [](VinDrvCtx_t *c, const VinDrvConfig_t *p) { return MipiDrvConfig(c, &p->mipi); },
     "%s: MipiDrvConfig failed(%d) \n"},
    {VIN_DRV_TYPE_LVDS, acceptNothing, "%s: LvdsDrvSetConfig failed(%d) \n"},
    {VIN_DRV_TYPE_DVP, [](VinDrvCtx_t *c, const VinDrvConfig_t *p) { return DvpDrvConfig(c, &p->dvp); },
     "%s: VIN_DRV_TYPE_DVP failed(%d) \n"},
    {VIN_DRV_TYPE_BT601, acceptNothing, "%s: VIN_DRV_TYPE_BT601 failed(%d) \n"},
    {VIN_DRV_TYPE_BT656, acceptNothing, "%s: VIN_DRV_TYPE_BT656 failed(%d) \n"},
    {VIN_DRV_TYPE_BT1120, acceptNothing, "%s: VIN_DRV_TYPE_BT1120 failed(%d) \n"},
};

using StreamOp = RESULT (*)(VinDrvCtx_t *);
// The two member pointers select a column of the driver's row: with start and a MIPI handle,
// d->*op is MipiDrvStart. Pass the operation and its text as a pair, or failures are traced under
// the wrong name.
RESULT streamCall(VinDrvHandle_t *h, StreamOp Driver::*op, const char *Driver::*text, const char *fn) {
  if (!h) return RET_WRONG_HANDLE;
  const Driver *d = driverOf(h->vinType, fn);
  if (!d) return kUnsupportedType;
  const RESULT rc = (d->*op)(h->drvCtx);
  if (rc != RET_SUCCESS) trace(0, VIN_DRV_ERROR, d->*text, fn, rc);
  return rc;
}

}  // namespace

extern "C" {

RESULT VinDrvInit(const VinDrvInitConfig_t *pInit, VinDrvHandle_t **ppHandle) {
  if (!pInit || !ppHandle) return RET_NULL_POINTER;
  // Looking up the type before allocating means an unsupported one leaves nothing to free.
  const Driver *d = driverOf(pInit->vinType, __func__);
  if (!d) return kUnsupportedType;
  auto *h = static_cast<VinDrvHandle_t *>(osMalloc(sizeof(VinDrvHandle_t)));
  if (!h) return RET_OUT_OF_MEMORY;
  h->vinType = pInit->vinType;
  h->drvCtx = nullptr;
  if (const RESULT rc = d->init(pInit->receiverId, &h->drvCtx); rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, d->initText, __func__, rc);
    // Only the handle is freed, since drvInit has already released its context and HAL driver when
    // it fails.
    osFree(h);
    return rc;
  }
  *ppHandle = h;
  return RET_SUCCESS;
}

RESULT VinDrvRelease(VinDrvHandle_t *pHandle) {
  if (!pHandle) return RET_WRONG_HANDLE;
  if (!driverOf(pHandle->vinType, __func__)) return kUnsupportedType;
  // If this fails, for instance with RET_WRONG_STATE while streaming, handle and context both
  // survive, so the caller can stop and release again.
  if (const RESULT rc = MipiDrvRelease(pHandle->drvCtx); rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, "%s: MipiDrvRelease error %d\n", __func__, rc);
    return rc;
  }
  osFree(pHandle);
  return RET_SUCCESS;
}

RESULT VinDrvSetConfig(VinDrvHandle_t *pHandle, const VinDrvConfig_t *pConfig) {
  if (!pHandle) return RET_WRONG_HANDLE;
  if (!pConfig) return RET_NULL_POINTER;
  trace(0, VIN_DRV_INFO, "%s: pConfig->vinType = %04x\n", __func__, pConfig->vinType);
  const ConfigStep *step = nullptr;
  for (const ConfigStep &s : kConfigSteps)
    if (s.type == pConfig->vinType) step = &s;
  if (!step) {
    trace(0, VIN_DRV_ERROR, "%s: don't support this type %d\n", __func__, static_cast<int>(pConfig->vinType));
    return RET_NOT_SUPPORT;
  }
  // Without this check a DVP context could be configured from the MIPI member. A listed type that
  // differs from the handle's answers RET_INVALID_PARM, an unlisted one has already answered
  // RET_NOT_SUPPORT.
  if (pConfig->vinType != pHandle->vinType) {
    trace(0, VIN_DRV_ERROR, "%s: configuration of type %d for a receiver of type %d\n", __func__,
          static_cast<int>(pConfig->vinType), static_cast<int>(pHandle->vinType));
    return RET_INVALID_PARM;
  }
  if (const RESULT rc = step->step(pHandle->drvCtx, pConfig); rc != RET_SUCCESS) {
    trace(0, VIN_DRV_ERROR, step->failText, __func__, rc);
    // The driver's code reaches only the trace: configuring while streaming is RET_WRONG_STATE
    // inside, but the caller sees RET_FAILURE.
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Unlike VinDrvSetConfig, start and stop return the driver's own code unchanged.
RESULT VinDrvStart(VinDrvHandle_t *pHandle) { return streamCall(pHandle, &Driver::start, &Driver::startText, __func__); }

RESULT VinDrvStop(VinDrvHandle_t *pHandle) { return streamCall(pHandle, &Driver::stop, &Driver::stopText, __func__); }

}  // extern "C"
