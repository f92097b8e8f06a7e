// The interrupt handlers of the six ISPs: one family, one handler body. Each reads and clears
// its ISP's status registers in interrupt context and posts one message per source to the
// ISP's notifier.
#include "brn_io.h"
#include "brn_intr.h"
#include "brn_scugic.h"
#include "hal_api.h"
#include "hal_private.h"
#include "isp_intr_regs.h"
#include "trace.h"

CREATE_TRACER(ISP_INTR_INFO, "ISP_INTR_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_INTR_ERR, "ISP_INTR_ERR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
volatile uint32_t IspId = 0;
}

namespace {

using namespace isp_intr;

struct Line {
  uint16_t id;
  const char *name;
};

// One member of the family.
struct Member {
  uint32_t isp;
  const char *handlerName;
  const char *label;  // "isp0" for ISP 0, "isp1" for the others
  void (*handler)(void *);
  Line lines[2];          // install order
  uint16_t releaseAlso[2]; // tile lines disabled at release (0: none)
  bool tileTwo;            // installs the tile-2 lines 83 and 82
};

void Tile2_XmpuIrqhandle(void *) { trace(0, ISP_INTR_INFO, "%s To be Implemented \n\r", "Tile2_XmpuIrqhandle"); }
void Tile2_GpvIrqhandle(void *) { trace(0, ISP_INTR_INFO, "%s To be Implemented \n\r", "Tile2_GpvIrqhandle"); }

struct TileLine {
  uint16_t id;
  void (*handler)(void *);
};
constexpr TileLine kTileTwoLines[] = {{83, Tile2_XmpuIrqhandle}, {82, Tile2_GpvIrqhandle}};

const Member kMembers[HAL_ISP_COUNT] = {
    {0, "IspIrqhandle", "isp0", IspIrqhandle,
     {{107, "INTC_DEVICE_TILE0_ISP0_ID0"}, {106, "INTC_DEVICE_TILE0_ISP0_ID1"}}, {105, 104}, false},
    {1, "Isp1Irqhandle", "isp1", Isp1Irqhandle,
     {{109, "INTC_DEVICE_TILE0_ISP1_ID0"}, {108, "INTC_DEVICE_TILE0_ISP1_ID1"}}, {0, 0}, false},
    {2, "Isp2Irqhandle", "isp1", Isp2Irqhandle,
     {{52, "INTC_DEVICE_TILE1_ISP0_ID0"}, {51, "INTC_DEVICE_TILE1_ISP0_ID1"}}, {111, 110}, false},
    {3, "Isp3Irqhandle", "isp1", Isp3Irqhandle,
     {{54, "INTC_DEVICE_TILE1_ISP1_ID0"}, {53, "INTC_DEVICE_TILE1_ISP1_ID1"}}, {0, 0}, false},
    {4, "Isp4Irqhandle", "isp1", Isp4Irqhandle,
     {{84, "INTC_DEVICE_TILE2_ISP0_ID0"}, {85, "INTC_DEVICE_TILE2_ISP0_ID1"}}, {0, 0}, true},
    {5, "Isp5Irqhandle", "isp1", Isp5Irqhandle,
     {{87, "INTC_DEVICE_TILE2_ISP1_ID0"}, {86, "INTC_DEVICE_TILE2_ISP1_ID1"}}, {0, 0}, false},
};

// Posts one message; a failure is traced with the line of the post and the message is lost.
struct Poster {
  const Member &m;
  HalIrqNotifierCtx_t *n;
  osBaseType woken = OSLAYER_FALSE;

  void operator()(uint32_t source, uint32_t value, int line) {
    const HalIrqRawMsg_t msg = {source, value};
    osBaseType w = OSLAYER_FALSE;
    if (!n->irqQueue.handle || osQueueWriteFromISR(&n->irqQueue, &msg, &w) != OSLAYER_OK) {
      n->lostMsgs++;
      trace(0, ISP_INTR_ERR, "%s osQueueWriteFromISR failed, line:%d\n", m.handlerName, line);
      return;
    }
    if (w != OSLAYER_FALSE) woken = OSLAYER_TRUE;
  }
};

void clearAndTrace(const Member &m, uint32_t base, const StatusReg &r, uint32_t value) {
  Brn_Out32(base + r.icr, value);
  trace(0, ISP_INTR_INFO, "%s %s 0x%08x \r\n", m.label, r.name, value);
}

void handle(const Member &m, void *arg) {
  IspId = m.isp;
  trace(0, ISP_INTR_INFO, "%s (enter)\n", m.handlerName);
  auto *n = static_cast<HalIrqNotifierCtx_t *>(arg);
  if (!n) {
    trace(0, ISP_INTR_ERR, "%s pIrqNotifier failed... \r\n", m.label);
    return;
  }
  if (!n->irqQueue.handle) trace(0, ISP_INTR_ERR, "%s qHandle failed... \r\n", m.label);
  const uint32_t base = hal::ispBase(m.isp);
  Poster post{m, n};

  const uint32_t core = Brn_In32(base + kCore.mis);
  uint32_t mi0 = Brn_In32(base + kMi0.mis);
  const uint32_t mi1 = Brn_In32(base + kMi1.mis);
  const uint32_t mi2 = Brn_In32(base + kMi2.mis);
  uint32_t mi3 = Brn_In32(base + kMi3.mis);
  uint32_t safety[sizeof kSafety / sizeof kSafety[0]];
  for (size_t i = 0; i < sizeof kSafety / sizeof kSafety[0]; i++) safety[i] = Brn_In32(base + kSafety[i].mis);

  for (size_t i = 0; i < sizeof kSafety / sizeof kSafety[0]; i++) {
    if (!safety[i]) continue;
    clearAndTrace(m, base, kSafety[i], safety[i]);
    post(kSafety[i].source, safety[i], __LINE__);
  }
  if (const uint32_t fe = Brn_In32(base + kFrontEnd.mis)) {
    trace(0, ISP_INTR_INFO, "isp1 isp_fe_mis 0x%08x \r\n", fe);
    Brn_Out32(base + kFrontEnd.icr, fe);
    post(kFrontEnd.source, fe, __LINE__);
  }
  if (core) {
    clearAndTrace(m, base, kCore, core);
    post(kCore.source, core, __LINE__);
  }
  if (const uint32_t v = (mi2 & kMi2ToSrc14) | (mi0 & kMi0ToSrc14)) {
    clearAndTrace(m, base, kMi2, mi2);
    post(kMi2.source, v, __LINE__);
  } else if (mi2) {
    // Bits no source takes are cleared all the same, or the level line would stay up.
    clearAndTrace(m, base, kMi2, mi2);
  }
  // A bit that has a source of its own leaves the word it came in.
  auto takeBit = [&](uint32_t &word, uint32_t bit, uint32_t source, int line) {
    if (!(word & bit)) return;
    post(source, bit, line);
    word &= ~bit;
  };
  if (mi0) {
    clearAndTrace(m, base, kMi0, mi0);
    takeBit(mi0, kMi0McmPath0, HAL_ISR_SRC_MCM_PATH0, __LINE__);
    takeBit(mi0, kMi0McmPath1, HAL_ISR_SRC_MCM_PATH1, __LINE__);
    // The read-DMA bits stay for source 3's test.
    if (mi0 & kMi0Rdma) post(HAL_ISR_SRC_RDMA, mi0 & kMi0Rdma, __LINE__);
    takeBit(mi0, kMi0Stats, HAL_ISR_SRC_STATS, __LINE__);
    if (mi0 & ~(kMi0Stats | kMi0RdmaIdle)) post(kMi0.source, mi0, __LINE__);
  }
  if (mi1) {
    clearAndTrace(m, base, kMi1, mi1);
    post(kMi1.source, mi1, __LINE__);
  }
  if (mi3) {
    clearAndTrace(m, base, kMi3, mi3);
    takeBit(mi3, kMi3McmPath2, HAL_ISR_SRC_MCM_PATH2, __LINE__);
    takeBit(mi3, kMi3McmPath3, HAL_ISR_SRC_MCM_PATH3, __LINE__);
    if (mi3) post(kMi3.source, mi3, __LINE__);
  }
  osPortYieldFromISR(&post.woken);
}

void install(uint16_t id, void (*handler)(void *), void *arg) {
  if (osPortInstallInterruptHandler(id, handler, arg) != OSLAYER_OK) {
    trace(0, ISP_INTR_ERR, "osPortInstallInterruptHandler failed!!\n");
    for (;;) osSleep(1000);  // the core cannot take its ISP's interrupts: stop here
  }
  osPortEnableInterrupt(id);
}

// Who holds a line in the interrupt controller's table: nobody (empty or the driver's
// stub), the handler given, or someone else (line 82 is core 9's kernel tick).
enum class Holder { Free, Ours, Other };
Holder holderOf(uint16_t id, void (*ours)(void *)) {
  const BnScuGic_Config *cfg = BnScuGicInstance.Config;
  if (!cfg || id >= BN_SCUGIC_MAX_NUM_INTR_INPUTS) return Holder::Free;
  const BnScuGic_VectorTableEntry &e = cfg->HandlerTable[id];
  if (!e.Handler || e.CallBackRef == &BnScuGicInstance) return Holder::Free;
  return e.Handler == ours ? Holder::Ours : Holder::Other;
}

RESULT init(const Member &m, HalIspContext_t *ctx) {
  if (!ctx) return RET_NULL_POINTER;
  for (const Line &l : m.lines) {
    trace(0, ISP_INTR_INFO, "%s: %d\n", l.name, l.id);
    install(l.id, m.handler, ctx->pIrqNotifier);
  }
  if (m.tileTwo)
    for (const TileLine &t : kTileTwoLines)
      if (holderOf(t.id, t.handler) != Holder::Other) install(t.id, t.handler, ctx->pIrqNotifier);
  return RET_SUCCESS;
}

RESULT release(const Member &m) {
  for (const Line &l : m.lines) osPortDisableInterrupt(l.id);
  for (uint16_t id : m.releaseAlso)
    if (id) osPortDisableInterrupt(id);
  if (m.tileTwo)
    for (const TileLine &t : kTileTwoLines)
      if (holderOf(t.id, t.handler) == Holder::Ours) osPortDisableInterrupt(t.id);
  return RET_SUCCESS;
}

void enable(const Member &m) {
  for (const Line &l : m.lines) osPortEnableInterrupt(l.id);
}

// The per-ISP entry points, from one list.
#define ISP_IRQ_FAMILY(X)                \
  X(0, IspIrqhandle, IspIrqInit, IspIrqRlease) \
  X(1, Isp1Irqhandle, Isp1IrqInit, Isp1IrqRlease) \
  X(2, Isp2Irqhandle, Isp2IrqInit, Isp2IrqRlease) \
  X(3, Isp3Irqhandle, Isp3IrqInit, Isp3IrqRlease) \
  X(4, Isp4Irqhandle, Isp4IrqInit, Isp4IrqRlease) \
  X(5, Isp5Irqhandle, Isp5IrqInit, Isp5IrqRlease)

}  // namespace

#define ISP_IRQ_ENTRY(n, handlerFn, initFn, releaseFn)                          \
  extern "C" void handlerFn(void *arg) { handle(kMembers[n], arg); }             \
  extern "C" RESULT initFn(HalIspContext_t *ctx) { return init(kMembers[n], ctx); } \
  extern "C" RESULT releaseFn(void) { return release(kMembers[n]); }
ISP_IRQ_FAMILY(ISP_IRQ_ENTRY)
#undef ISP_IRQ_ENTRY

namespace {


#define ISP_IRQ_ROW(n, handlerFn, initFn, releaseFn) \
  {initFn, releaseFn, [] { enable(kMembers[n]); }},
const hal::IspIrqFamily kFamily[HAL_ISP_COUNT] = {ISP_IRQ_FAMILY(ISP_IRQ_ROW)};
#undef ISP_IRQ_ROW

}  // namespace

const hal::IspIrqFamily *hal::ispIrqFamily(uint32_t ispId) { return ispId < HAL_ISP_COUNT ? &kFamily[ispId] : nullptr; }
