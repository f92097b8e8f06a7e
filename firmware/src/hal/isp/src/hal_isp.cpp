// Opened hardware ISPs: the context, the reset pulse, register access, reference counts and
// the path-to-AXI-port map.
#include <string.h>

#include "brn_io.h"
#include "hal_api.h"
#include "hal_private.h"
#include "trace.h"

// Runs the life of a hardware ISP context and gives access to its registers. HalIspOpen builds the
// context in steps: memory, mutex, register window, notifier with its thread, reset pulse and last
// the interrupt lines; HalIspClose undoes this once a single reference is left. In between,
// register calls add an offset to the window base stored at open, and go through a log when one is
// attached. The reference count is shared state under the context's mutex and decides whether a
// close takes effect. Opening and resetting sleep, so they block the calling task.
CREATE_TRACER(HAL_INFO, "HAL_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HAL_ERROR, "HAL_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(HAL_DEBUG, "HAL_DEBUG: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HALCOM_ERROR, "HALCOM_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(HALCOM_WARNING, "HALCOM_WARNING: ", TRACE_LEVEL_WARN, 1);

namespace {

constexpr uint32_t kOpenSettleMs = 10;
constexpr uint32_t kResetMs = 2 * OSLAYER_MS_PER_TICK;
constexpr uint32_t kResetReg = 0x14;
constexpr uint32_t kResetAssert = 0x80;

// Indexed by path id, so the order of entries matters. Entries are one byte, which lets
// HalPathAxiPortIdGet use sizeof as the number of paths.
constexpr uint8_t kAxiPort[] = {
    0,   // HAL_ISP_MAIN_PATH
    4,   // HAL_ISP_SELF1_PATH
    8,   // HAL_ISP_SELF2_PATH
    9,   // HAL_MCM_WRITE_PATH
    13,  // HAL_MCM_READ_PATH
    7,   // HAL_ISP_SELF2_READ_PATH
};

// The reset pulse of one window: two kernel ticks in reset, two to settle.
void resetPulse(uint32_t base) {
  Brn_Out32(base + kResetReg, kResetAssert);
  osSleep(kResetMs);
  Brn_Out32(base + kResetReg, 0);
  osSleep(kResetMs);
}

// The count a device type addresses, or null for a type that has none.
uint32_t *countOf(HalRefHeader_t *hdr, uint8_t devType) {
  // Types 0, 1 and 3 share refCount, the count HalIspClose tests; I2C users have a count of their
  // own that does not hold the context open.
  switch (devType) {
    case 0:
    case 1:
    case 3: return &hdr->refCount;
    case HAL_DEV_TYPE_I2C: return &hdr->refCount2;
    default: return nullptr;
  }
}

RESULT changeRef(const char *fn, HalIspContext_t *ctx, uint8_t devType, int delta) {
  if (!ctx) return RET_NULL_POINTER;
  // The cast needs HalIspContext_t to begin with the same fields as HalRefHeader_t.
  auto *hdr = reinterpret_cast<HalRefHeader_t *>(ctx);
  uint32_t *count = countOf(hdr, devType);
  if (!count) {
    trace(0, HAL_ERROR, "%s Wrong deivce type!\n", fn);
    return RET_INVALID_PARM;
  }
  // Held until return, so the test for 0 and the change are one step for concurrent callers.
  osMutexGuard guard(&hdr->mutex);
  if (!guard.ok()) return RET_FAILURE;
  // Refusing 0 in both directions keeps a decrement from wrapping and an increment from reviving a
  // count that has run out.
  if (*count == 0) return RET_WRONG_STATE;
  *count = static_cast<uint32_t>(static_cast<int64_t>(*count) + delta);
  return RET_SUCCESS;
}

// The accesses with the register log attached, out of line, so that the plain access stays a
// short leaf path: a read logs after it, a write before it.
__attribute__((noinline, cold)) uint32_t loggedRead(HalIspContext_t *ctx, uint32_t offset) {
  const uint32_t value = Brn_In32(ctx->regBase + offset);
  fprintf(ctx->regLog, "1 %08x %08x\n", static_cast<unsigned>(offset), static_cast<unsigned>(value));
  return value;
}
__attribute__((noinline, cold)) void loggedWrite(HalIspContext_t *ctx, uint32_t offset, uint32_t value) {
  // The first column is 0 for a write and 1 for a read: writing 0x80 to offset 0x14 logs "0
  // 00000014 00000080".
  fprintf(ctx->regLog, "0 %08x %08x\n", static_cast<unsigned>(offset), static_cast<unsigned>(value));
  Brn_Out32(ctx->regBase + offset, value);
}

}  // namespace

namespace hal {

uint32_t ispBase(uint32_t ispId) {
  constexpr uint32_t kBases[HAL_ISP_COUNT] = {0xE8500000, 0xE8510000, 0xE8600000,
                                              0xE8610000, 0xE8700000, 0xE8710000};
  return ispId < HAL_ISP_COUNT ? kBases[ispId] : 0;
}

}  // namespace hal

extern "C" {

HalIspContext_t *HalIspOpen(uint8_t ispId) {
  auto *ctx = static_cast<HalIspContext_t *>(osMalloc(sizeof(HalIspContext_t)));
  if (!ctx) {
    trace(0, HAL_ERROR, "%s malloc failed for HalIspContext_t\n", __func__);
    return nullptr;
  }
  // Zeroing leaves regLog null, so register accesses start out unlogged.
  memset(ctx, 0, sizeof *ctx);
  ctx->ispId = ispId;
  // The opener is the first user; HalIspClose tears down at exactly this count.
  ctx->refCount = 1;
  if (osMutexInit(&ctx->mutex) != OSLAYER_OK) {
    trace(0, HAL_ERROR, "%s:osMutexInit failed!\n", __func__);
    osFree(ctx);
    return nullptr;
  }
  osSleep(kOpenSettleMs);
  ctx->regBase = hal::ispBase(ispId);
  const hal::IspIrqFamily *family = hal::ispIrqFamily(ispId);
  if (!ctx->regBase || !family) {
    trace(0, HAL_ERROR, "Not supported ISP ID \n\r");
    osMutexDestroy(&ctx->mutex);
    osFree(ctx);
    return nullptr;
  }
  auto *notifier = static_cast<HalIrqNotifierCtx_t *>(osMalloc(sizeof(HalIrqNotifierCtx_t)));
  if (notifier) {
    memset(notifier, 0, sizeof *notifier);
    notifier->ispId = ispId;
  }
  ctx->pIrqNotifier = notifier;
  // The thread must run before family->init, which hands this notifier to the interrupt handlers
  // as their argument.
  if (!notifier || createHalIrqNotifierThd(notifier) != RET_SUCCESS) {
    trace(0, HAL_ERROR, "%s:HalIspInit failed for createHalIrqNotifierThd\n", __func__);
    if (notifier) osFree(notifier);
    osMutexDestroy(&ctx->mutex);
    osFree(ctx);
    return nullptr;
  }
  resetPulse(ctx->regBase);
  // The result can be dropped: with a context given, init returns success, and a failed install
  // never returns.
  family->init(ctx);
  return ctx;
}

// With other users left it returns RET_SUCCESS but changes nothing, so the caller has to close
// again once the count is back to 1.
RESULT HalIspClose(HalIspContext_t *pHalCtx) {
  if (!pHalCtx) return RET_NULL_POINTER;
  {
    // The inner scope releases the mutex before it is destroyed further down.
    osMutexGuard guard(&pHalCtx->mutex);
    if (!guard.ok()) return RET_FAILURE;
    if (pHalCtx->refCount == 0) return RET_WRONG_STATE;
    if (pHalCtx->refCount > 1) return RET_SUCCESS;  // the other users drop theirs first
  }
  // Not null here, since HalIspOpen refuses an id without a family.
  const hal::IspIrqFamily *family = hal::ispIrqFamily(pHalCtx->ispId);
  // No interrupt may reach the notifier once it is gone: the lines go off first.
  family->release();
  RESULT rc = destroyHalIrqNotifierThd(pHalCtx->pIrqNotifier);
  if (rc != RET_SUCCESS) {
    trace(0, HAL_ERROR, "%s:Destroying hal irq notifer thread failed (result=%d)\n", __func__, rc);
    family->enable();  // the context stays open and usable
    return rc;
  }
  osFree(pHalCtx->pIrqNotifier);
  pHalCtx->pIrqNotifier = nullptr;
  if (const OSLAYER_STATUS st = osMutexDestroy(&pHalCtx->mutex); st != OSLAYER_OK) {
    trace(0, HAL_ERROR, "%s:mutex destory failed!(result=%d)\n", __func__, st);
    return RET_FAILURE;
  }
  osFree(pHalCtx);
  return RET_SUCCESS;
}

// Works from the id alone, without a context or lock, so the pulse also reaches an ISP that is
// open.
RESULT HalIspSoftReset(uint8_t ispId) {
  const uint32_t base = hal::ispBase(ispId);
  if (!base) {
    trace(0, HAL_ERROR, "Not supported ISP ID \n\r");
    return RET_INVALID_PARM;
  }
  resetPulse(base);
  return RET_SUCCESS;
}

// With a null context the error code comes back in place of a register value.
uint32_t HalReadReg(HalIspContext_t *pHalCtx, uint32_t offset) {
  if (!pHalCtx) return RET_NULL_POINTER;
  if (pHalCtx->regLog) [[unlikely]]
    return loggedRead(pHalCtx, offset);
  return Brn_In32(pHalCtx->regBase + offset);
}

RESULT HalWriteReg(HalIspContext_t *pHalCtx, uint32_t offset, uint32_t value) {
  if (!pHalCtx) return RET_NULL_POINTER;
  if (pHalCtx->regLog) [[unlikely]]
    loggedWrite(pHalCtx, offset, value);
  else
    Brn_Out32(pHalCtx->regBase + offset, value);
  return RET_SUCCESS;
}

// The offset does not advance: the values go one after another to the same register, as the logged
// branch shows.
RESULT HalWriteRegTable(HalIspContext_t *pHalCtx, uint32_t offset, const uint32_t *values, uint32_t count) {
  if (!pHalCtx) return RET_NULL_POINTER;
  const uint32_t address = pHalCtx->regBase + offset;
  if (pHalCtx->regLog) [[unlikely]] {
    for (uint32_t i = 0; i < count; i++) loggedWrite(pHalCtx, offset, values[i]);
    return RET_SUCCESS;
  }
  Brn_OutBlock32(address, values, count);
  return RET_SUCCESS;
}

RESULT HalAddRef(HalIspContext_t *pHalCtx, uint8_t devType) { return changeRef(__func__, pHalCtx, devType, 1); }

RESULT HalDelRef(HalIspContext_t *pHalCtx, uint8_t devType) { return changeRef(__func__, pHalCtx, devType, -1); }

RESULT HalPathAxiPortIdGet(HalIspContext_t *pHalCtx, uint32_t pathId, uint8_t *pPortId) {
  (void)pHalCtx;
  // The range is tested first, so a bad path gives RET_OUT_OF_RANGE even with a null pointer. Path
  // 4 gives port 13.
  if (pathId >= sizeof kAxiPort) return RET_OUT_OF_RANGE;
  if (!pPortId) return RET_NULL_POINTER;
  *pPortId = kAxiPort[pathId];
  return RET_SUCCESS;
}

}  // extern "C"
