// Tile interrupt merging: the driver connects each handler once; every tile gets a copy of
// the record on its own virtual HAL, and a status bit reaches the driver only when every
// participating tile has raised it. Tiles that report early leave a token per bit, which the
// last tile takes. At frame end the merged status also says which statistics are complete.
#include <string.h>

#include "tile_mode.h"

CREATE_TRACER(BINDER_TILE_IRQ_INFO, "BINDER-TILE-IRQ: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_TILE_IRQ_WARN, "BINDER-TILE-IRQ: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(BINDER_TILE_IRQ_ERROR, "BINDER-TILE-IRQ: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

namespace {

Tracer *const kErr = BINDER_TILE_IRQ_ERROR;

constexpr uint32_t kFrameEnd = 0x2;

// One merge per delivered source: its bits in queue order, the bits passed from every tile at
// once, and for the ISP source the statistics kind a bit reports.
struct MergeSource {
  uint32_t source;
  uint8_t kind;  // row of irqDone
  uint8_t bitCount;
  uint32_t bits[kMaxBits];
  uint32_t passed;
  bool copyEvent;  // the memory-interface handlers hand the delivered source on
  const char *name;
};

constexpr MergeSource kMerges[] = {
    {HAL_ISR_SRC_ISP, 0, 9, {0x1, 0x2, 0x20, 0x40000, 0x10, 0x4000, 0x2000, 0x1000, 0x8000}, 0, false,
     "BinderTileModeIspIrq"},
    {HAL_ISR_SRC_MI0, 1, 5, {0x1, 0x2, 0x8, 0x10, 0x20}, 0x40 | 0x80, true, "BinderTileModeMiIrq"},
    {HAL_ISR_SRC_STATS, 2, 1, {0x4}, 0, true, "BinderTileModeMi2Irq"},
    {HAL_ISR_SRC_RDMA, 3, 5, {0x1000000, 0x10, 0x8, 0x2, 0x1}, 0, false, "BinderTileModeRdmaIrq"},
};

// Per statistics kind: its frame-end bit and, unless statistics output carries it, the
// per-tile read that fetches the tile's result at frame end.
struct StatRow {
  StatKind kind;
  uint32_t bit;
  uint16_t readCmd;  // 0: the merge reads the tiles' data itself
};
constexpr StatRow kStats[] = {
    {kStatExp, 0x40000, 0},  // the exposure merge reads the slices
    {kStatAfm, 0x4000, 0x0401},
    {kStatHist, 0x8000, 0x2601},
    {kStatAwb, 0x10, 0},
};
constexpr uint32_t kStatBits = 0x40000 | 0x10 | 0x4000 | 0x8000;

// Queues a tile keeps per connected source.
uint32_t queuesOf(uint32_t source) {
  switch (source) {
    case HAL_ISR_SRC_ISP:
      return 9;
    case HAL_ISR_SRC_MI0:
      return 6;
    case 5:
      return 4;
    case HAL_ISR_SRC_RDMA:
      return 5;
    default:
      return 1;
  }
}

IrqEntry &entryOf(Ctx *c, uint32_t t, uint32_t source) { return c->irqTable[t * kSources + source]; }

void count(uint32_t &w) { std::atomic_ref<uint32_t>(w).fetch_add(1, std::memory_order_relaxed); }

void *slotOf(Ctx *c, StatKind kind, uint32_t t) {
  return kind == kStatAfm ? static_cast<void *>(c->afmResult[t]) : static_cast<void *>(c->histBins[t]);
}

// The tile's pending statistics at frame end: fetched where a read is needed, then done.
RESULT collect(Ctx *c, IrqEntry &e) {
  uint32_t &pending = e.tileIrqCtx.reserved2;
  const bool sta = c->driverIcDev && load(c->driverIcDev->sta.staEnable) == 1;
  for (const StatRow &s : kStats) {
    if (!(pending & s.bit)) continue;
    if (s.readCmd && !sta) {
      if (const RESULT rc = internalIoctl(c, e.tileIndex, s.readCmd, slotOf(c, s.kind, e.tileIndex));
          rc != RET_SUCCESS) {
        trace(0, kErr, "%s: handle frame mis error \n", "BinderTileModeIspIrq");
        return rc;
      }
    }
    pending &= ~s.bit;
    orIn(c->done[s.kind], 1u << e.tileIndex);
  }
  return RET_SUCCESS;
}

// The frame end's statistics bits: the kinds whose expected tiles all delivered. A reported
// kind starts over, so completeness is claimed once per gathering.
uint32_t completeStatistics(Ctx *c) {
  uint32_t bits = 0;
  for (const StatRow &s : kStats)
    if (load(c->expected[s.kind]) == load(c->done[s.kind])) {
      bits |= s.bit;
      store(c->done[s.kind], 0);
    }
  return bits;
}

// Counts a bit of one tile; the bit when this tile completes it, else 0 (a token left).
uint32_t mergeBit(Ctx *c, IrqEntry &e, const MergeSource &m, uint32_t i) {
  const uint32_t me = 1u << e.tileIndex, required = load(c->requiredMask);
  if (!(required & me)) return 0;  // a tile outside the set neither counts nor leaves tokens
  uint32_t &done = c->irqDone[m.kind][i];
  orIn(done, me);
  if ((load(done) & required) == required) {
    store(done, 0);
    for (uint32_t t = 0; t < c->ispCount; t++) {
      if (t == e.tileIndex || !active(c, t) || !(required & (1u << t))) continue;
      IrqEntry &other = entryOf(c, t, e.tileIrqCtx.isrSrc);
      uint32_t token = 0;
      // Never waited for under the source's mutex: a token lost to a full queue is missing.
      if (i >= other.queueCount || osQueueTryRead(&other.queues[i], &token) != OSLAYER_OK) {
        trace(0, BINDER_TILE_IRQ_WARN, "%s: isp%d token of mis 0x%08x missing\n", m.name, t, m.bits[i]);
        count(c->missingTokens);
      }
    }
    return m.bits[i];
  }
  const uint32_t token = m.bits[i];
  if (i >= e.queueCount || osQueueTryWrite(&e.queues[i], &token) != OSLAYER_OK) {
    trace(0, BINDER_TILE_IRQ_WARN, "%s: osQueueTryWrite failed \n", m.name);
    count(c->lostTokens);
  }
  return 0;
}

int merge(IrqEntry *e, const MergeSource &m) {
  if (!e || !e->owner) {
    trace(0, kErr, "%s Null pointer\n", m.name);
    return RET_NULL_POINTER;
  }
  Ctx *c = e->owner;
  const uint32_t mis = e->tileIrqCtx.misValue;
  trace(0, BINDER_TILE_IRQ_INFO, "%s:isp%d (mis=%08x) \n", m.name, e->tileIndex, mis);
  osMutexGuard lock(e->mutex);
  if (!lock.ok()) {
    trace(0, kErr, "%s: osMutexLock failed \n", m.name);
    return RET_FAILURE;
  }
  uint32_t merged = mis & m.passed;
  if (m.source == HAL_ISR_SRC_ISP) {
    e->tileIrqCtx.reserved2 |= mis & kStatBits;
    // A failing read passes nothing up; the tile's thread serves on.
    if ((mis & kFrameEnd) && collect(c, *e) != RET_SUCCESS) return RET_SUCCESS;
  }
  for (uint32_t i = 0; i < m.bitCount; i++)
    if (mis & m.bits[i]) merged |= mergeBit(c, *e, m, i);
  int rc = RET_SUCCESS;
  HalIrqCtx_t *caller = e->callerIrqCtx;
  if (merged && caller) {
    if (m.source == HAL_ISR_SRC_ISP && (merged & kFrameEnd)) {
      merged |= completeStatistics(c);
      count(c->mergedFrames);
    }
    caller->misValue = merged;
    if (m.copyEvent) caller->lastMsg.eventId = e->tileIrqCtx.lastMsg.eventId;
    if (caller->isrThread.isr) rc = caller->isrThread.isr(caller);
  }
  if (lock.unlock() != OSLAYER_OK) {
    trace(0, kErr, "%s: osMutexUnlock failed \n", m.name);
    return RET_FAILURE;
  }
  return rc;
}

void releaseQueues(IrqEntry &e) {
  if (!e.queues) return;
  for (uint32_t q = 0; q < e.queueCount; q++) {
    uint32_t token;
    while (osQueueTryRead(&e.queues[q], &token) == OSLAYER_OK) {
    }
    if (osQueueDestroy(&e.queues[q]) != OSLAYER_OK)
      trace(0, kErr, "Failed to release isp %d irq queue src %d\n", e.tileIndex, e.tileIrqCtx.isrSrc);
  }
  osFree(e.queues);
  e.queues = nullptr;
  e.queueCount = 0;
}

bool initQueues(IrqEntry &e, uint32_t source) {
  const uint32_t n = queuesOf(source);
  e.queues = static_cast<osQueue *>(osMalloc(n * sizeof(osQueue)));
  if (!e.queues) {
    trace(0, kErr, "failed to malloc memory for queue\n");
    return false;
  }
  memset(e.queues, 0, n * sizeof(osQueue));
  for (uint32_t q = 0; q < n; q++) {
    if (osQueueInit(&e.queues[q], kQueueDepth, sizeof(uint32_t)) != OSLAYER_OK) {
      trace(0, kErr, "failed to init queue\n");
      e.queueCount = static_cast<uint8_t>(q);
      releaseQueues(e);
      return false;
    }
  }
  e.queueCount = static_cast<uint8_t>(n);
  return true;
}

void destroyMutex(osMutex *m) {
  if (osMutexDestroy(m) != OSLAYER_OK) trace(0, kErr, "%s: Failed to destroy pMutex \n", "BinderTileModeIrq");
  if (osFree(m) != OSLAYER_OK) trace(0, kErr, "%s: Failed to free memory for pMutex\n", "BinderTileModeIrq");
}

// Back to unconnected: queues released, the entries cleared, the mutex gone.
void unwind(Ctx *c, uint32_t source, osMutex *mutex) {
  for (uint32_t t = 0; t < c->ispCount; t++) {
    IrqEntry &e = entryOf(c, t, source);
    releaseQueues(e);
    e.callerIrqCtx = nullptr;
    e.mutex = nullptr;
  }
  destroyMutex(mutex);
}

}  // namespace

RESULT ConnectIrq(Ctx *c, HalIrqCtx_t *irq, uint32_t a, uint32_t, HalIsrFunc_t isr, void *userContext) {
  if (!c || !irq || !userContext) return nullPointer(kErr);
  trace(0, BINDER_TILE_IRQ_INFO, "%s:enter\n", "BinderTileModeConnectIrq");
  const uint32_t source = irq->isrSrc;
  if (source >= kSources) return RET_INVALID_PARM;
  if (entryOf(c, 0, source).callerIrqCtx) return RET_WRONG_STATE;  // its tile copies are live
  auto *mutex = static_cast<osMutex *>(osMalloc(sizeof(osMutex)));
  if (!mutex) {
    trace(0, kErr, "Failed to malloc for mutex\n");
    return RET_OUT_OF_MEMORY;
  }
  if (osMutexInit(mutex) != OSLAYER_OK) {
    trace(0, kErr, "%s: Failed to init pMutex \n", "BinderTileModeConnectIrq");
    osFree(mutex);
    return RET_FAILURE;
  }
  for (uint32_t t = 0; t < c->ispCount; t++) {
    IrqEntry &e = entryOf(c, t, source);
    e.tileIrqCtx = *irq;
    e.tileIrqCtx.reserved2 = 0;
    e.mutex = mutex;
    e.owner = c;
    e.tileIndex = static_cast<uint8_t>(t);
    if (!initQueues(e, source)) {
      trace(0, kErr, "Failed to init isp %d mi irq queue\n", t);
      unwind(c, source, mutex);
      return RET_OUT_OF_MEMORY;
    }
  }
  irq->isrThread.isr = isr;
  irq->isrThread.userCtx = userContext;
  irq->halHandle = VirtualHalGetHalHandler(c->virtualHal[0]);
  for (uint32_t t = 0; t < c->ispCount; t++) entryOf(c, t, source).callerIrqCtx = irq;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    IrqEntry &e = entryOf(c, t, source);
    if (const RESULT rc = VirtualHalConnectIrq(c->virtualHal[t], &e.tileIrqCtx, a, 0, Irq, &e); rc != RET_SUCCESS) {
      trace(0, kErr, "Failed to connect isp0 irq src %d\n", source);
      for (uint32_t u = 0; u < t; u++)
        if (VirtualHalDisconnectIrq(c->virtualHal[u], &entryOf(c, u, source).tileIrqCtx) != RET_SUCCESS)
          trace(0, kErr, "Failed to disconnect isp %d irq src %d\n", u, source);
      unwind(c, source, mutex);
      irq->isrThread.isr = nullptr;
      irq->isrThread.userCtx = nullptr;
      return rc;
    }
  }
  trace(0, BINDER_TILE_IRQ_INFO, "%s:exit\n", "BinderTileModeConnectIrq");
  return RET_SUCCESS;
}

RESULT DisconnectIrq(Ctx *c, HalIrqCtx_t *irq) {
  if (!c || !irq) return nullPointer(kErr);
  const uint32_t source = irq->isrSrc;
  if (source >= kSources || entryOf(c, 0, source).callerIrqCtx != irq) return RET_WRONG_STATE;
  // Every tile's thread is stopped before any queue or the mutex goes: a late tile may still
  // be taking tokens from an earlier one.
  for (uint32_t t = 0; t < c->ispCount; t++) {
    IrqEntry &e = entryOf(c, t, source);
    if (!e.tileIrqCtx.halHandle && !e.tileIrqCtx.isrThread.isr) continue;  // already disconnected
    if (const RESULT rc = VirtualHalDisconnectIrq(c->virtualHal[t], &e.tileIrqCtx); rc != RET_SUCCESS) {
      trace(0, kErr, "Failed to disconnect isp %d irq src %d\n", t, source);
      return rc;
    }
  }
  unwind(c, source, entryOf(c, 0, source).mutex);
  irq->isrThread.isr = nullptr;
  irq->isrThread.userCtx = nullptr;
  return RET_SUCCESS;
}

RESULT EventGenerator(Ctx *c, HalIrqCtx_t *irq, uint32_t a, uint32_t b) {
  if (!c || !irq) return nullPointer(kErr);
  if (irq->isrSrc >= kSources) return RET_INVALID_PARM;
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    if (!active(c, t)) continue;
    rc = VirtualHalEventGenerator(c->virtualHal[t], &entryOf(c, t, irq->isrSrc).tileIrqCtx, a, b);
    if (rc != RET_SUCCESS) {
      trace(0, kErr, "Failed to generate isp %d event %d\n", t, a);
      break;
    }
  }
  return rc;
}

int Irq(HalIrqCtx_t *tileIrq) {
  if (!tileIrq) return RET_NULL_POINTER;
  trace(0, BINDER_TILE_IRQ_INFO, "%s: (mis=%08x) irq src %d\n", "BinderTileModeIrq", tileIrq->misValue,
        tileIrq->lastMsg.eventId);
  auto *e = static_cast<IrqEntry *>(tileIrq->isrThread.userCtx);
  for (const MergeSource &m : kMerges)
    if (m.source == tileIrq->lastMsg.eventId) return merge(e, m);
  return RET_SUCCESS;
}

}  // namespace tile
