// The receiver HAL: open, close and the state checks of configuration and streaming, each
// handed on to the port when one is set.
#include <string.h>

#include <atomic>

#include "hal_mipi.h"
#include "trace.h"

CREATE_TRACER(HAL_MIPI_INFO, "HAL_MIPI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HAL_MIPI_ERROR, "HAL_MIPI_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

std::atomic<const HalMipiPort_t *> gPort{nullptr};

// The port's entry called with the receiver id, or success without a port or entry.
template <class Fn, class... Args>
RESULT toPort(Fn HalMipiPort_t::*entry, uint8_t id, Args... args) {
  const HalMipiPort_t *p = gPort.load(std::memory_order_acquire);
  if (!p || !(p->*entry)) return RET_SUCCESS;
  return (p->*entry)(id, args...);
}

// The state word read under the context's mutex; false when the mutex cannot be taken.
bool stateOf(HalMipiCtx_t *ctx, uint32_t *state) {
  osMutexGuard lock(&ctx->mutex);
  if (!lock.ok()) return false;
  *state = ctx->state;
  return true;
}

// The check of every call that only needs an open receiver.
RESULT checkOpen(HalMipiCtx_t *ctx, const char *fn) {
  if (!ctx) {
    trace(0, HAL_MIPI_ERROR, "%s: pMipiHalCtx == NULL!\n", fn);
    return RET_WRONG_HANDLE;
  }
  uint32_t state = 0;
  if (!stateOf(ctx, &state)) return RET_FAILURE;
  return state == 0 ? RET_WRONG_STATE : RET_SUCCESS;
}

}  // namespace

extern "C" {

void HalMipiSetPort(const HalMipiPort_t *pPort) { gPort.store(pPort, std::memory_order_release); }

HalMipiCtx_t *HalMipiDrvOpen(uint8_t id) {
  auto *ctx = static_cast<HalMipiCtx_t *>(osMalloc(sizeof(HalMipiCtx_t)));
  if (!ctx) return nullptr;
  memset(ctx, 0, sizeof *ctx);
  ctx->state = HAL_MIPI_STATE_OPEN;
  ctx->id = id;
  if (osMutexInit(&ctx->mutex) != OSLAYER_OK) {
    trace(0, HAL_MIPI_ERROR, "%s:osMutexInit failed!\n", __func__);
    osFree(ctx);
    return nullptr;
  }
  if (const RESULT rc = toPort(&HalMipiPort_t::open, id); rc != RET_SUCCESS) {
    trace(0, HAL_MIPI_ERROR, "%s: receiver %d refused (result=%d)\n", __func__, static_cast<int>(id), rc);
    (void)osMutexDestroy(&ctx->mutex);
    osFree(ctx);
    return nullptr;
  }
  trace(0, HAL_MIPI_INFO, "%s: receiver %d\n", __func__, static_cast<int>(id));
  return ctx;
}

RESULT HalMipiDrvClose(HalMipiCtx_t *pMipiHalCtx) {
  if (!pMipiHalCtx) {
    trace(0, HAL_MIPI_ERROR, "%s: pMipiHalCtx == NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  uint32_t state = 0;
  if (!stateOf(pMipiHalCtx, &state)) return RET_FAILURE;
  if (state != HAL_MIPI_STATE_OPEN) return RET_WRONG_STATE;
  if (const RESULT rc = toPort(&HalMipiPort_t::close, pMipiHalCtx->id); rc != RET_SUCCESS) return rc;
  if (const OSLAYER_STATUS st = osMutexDestroy(&pMipiHalCtx->mutex); st != OSLAYER_OK) {
    trace(0, HAL_MIPI_ERROR, "%s: osMutexDestroy failed (result=%d)\n", __func__, st);
    return RET_FAILURE;
  }
  osFree(pMipiHalCtx);
  return RET_SUCCESS;
}

RESULT HalMipiDrvSystemInit(void) { return RET_SUCCESS; }

RESULT HalMipiSetConfig(HalMipiCtx_t *pMipiHalCtx, const VinMipiConfig_t *pConfig) {
  if (const RESULT rc = checkOpen(pMipiHalCtx, __func__); rc != RET_SUCCESS) return rc;
  return pConfig ? toPort(&HalMipiPort_t::mipiConfig, pMipiHalCtx->id, pConfig) : RET_SUCCESS;
}

RESULT HalMipiDrvStreamOn(HalMipiCtx_t *pMipiHalCtx) {
  if (const RESULT rc = checkOpen(pMipiHalCtx, __func__); rc != RET_SUCCESS) return rc;
  return toPort(&HalMipiPort_t::stream, pMipiHalCtx->id, 1u);
}

RESULT HalMipiDrvStreamOff(HalMipiCtx_t *pMipiHalCtx) {
  if (const RESULT rc = checkOpen(pMipiHalCtx, __func__); rc != RET_SUCCESS) return rc;
  return toPort(&HalMipiPort_t::stream, pMipiHalCtx->id, 0u);
}

// No state check, as the parallel set-up never had one; only an open context reaches the port.
RESULT HalDvpSetConfig(HalMipiCtx_t *pMipiHalCtx, const HalDvpConfig_t *pConfig) {
  uint32_t state = 0;
  if (!pMipiHalCtx || !pConfig || !stateOf(pMipiHalCtx, &state) || state != HAL_MIPI_STATE_OPEN) return RET_SUCCESS;
  return toPort(&HalMipiPort_t::dvpConfig, pMipiHalCtx->id, pConfig);
}

}  // extern "C"
