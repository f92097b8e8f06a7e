// The ISP main unit: input mode, acquisition properties and windows, capture start and input
// stop, direct register access, and the ISP's main interrupt, where pending commands complete
// at ISP off and every deferred module setting is applied at frame end.
#include <string.h>

#include <atomic>
#include <initializer_list>

#include <optional>

#include "isp_block.h"
#include "isp_meas.h"
#include "lumic_drv_api.h"
#include "lumic_mi_internal.h"
#include "oslayer.h"
#include "trace.h"

// Runs the ISP main unit from two sides: API calls, which stage settings in h->ic_dev and push
// them with a command, and LumicIspIrq, which reacts to the unit's interrupts. LumicIspInit has to
// come first, because it creates the context that most calls check for; LumicIspStart then
// connects the handler and LumicIspStop disconnects it. Input settings that were sent successfully
// are mirrored in that context. The two sides share the frame count, the event callback, the
// completion slots and the pending flags, so these are accessed through get, put or
// std::atomic_ref. At frame end the handler updates the memory paths first and the module settings
// after them.
CREATE_TRACER(LUMIC_ISP_INFO, "LUMIC_ISP_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_WARN, "LUMIC_ISP_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_ERROR, "LUMIC_ISP_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;

// The two register values are offsets; LumicIspStart adds h->regBaseOffset to them before handing
// them to the HAL.
constexpr uint32_t kIspSource = 0, kIspMis = 0x5C4, kIspIcr = 0x5C8;
constexpr uint32_t kIrqOff = 1u << 0, kIrqFrameEnd = 1u << 1, kIrqFrameIn = 1u << 5, kIrqStats = 1u << 15;
// Bits 2, 3 and 23 to 26, together 0x0780000C. The handler treats them as one error: any of them
// gives a single report, and they are cleared together.
constexpr uint32_t kIrqPictureSize = (1u << 2) | (1u << 3) | (1u << 23) | (1u << 24) | (1u << 25) | (1u << 26);
constexpr uint32_t kMaxCapture = 1023;  // the frame-count register has 10 bits

// Null both for a null handle and for a handle without a context, so one test covers a call before
// LumicIspInit and a call after LumicIspRelease.
LumicIspContext_t *unit(LumicDrvHandle_t h) { return h ? h->ispCtx : nullptr; }

RESULT send(LumicDrvHandle_t h, uint32_t cmd, void *arg) { return isp_block::send(h, cmd, arg, true); }

// The state is read once, so the whole list is compared with the same value even if another thread
// changes the state meanwhile.
bool stateIs(LumicDrvHandle_t h, std::initializer_list<LumicDrvState_t> states) {
  const LumicDrvState_t s = get(h->state);
  for (LumicDrvState_t x : states)
    if (s == x) return true;
  return false;
}

// Fires a completion record once: whoever takes it from its slot calls it.
bool fire(LumicDrvCmdCompletion_t *&slot, uint32_t event) {
  // LumicIspStop and the interrupt handler can both reach for the same slot. The exchange empties
  // it in one step, so just one of them gets the record and the other sees null. A plain read
  // followed by a clear could complete a command twice.
  LumicDrvCmdCompletion_t *rec = std::atomic_ref<LumicDrvCmdCompletion_t *>(slot).exchange(nullptr);
  if (!rec) return false;
  // A record without a function still counts as fired: the slot is empty by now and the result is
  // true.
  if (rec->func) rec->func(event, 0, rec->param, rec->pUserContext);
  return true;
}

// ---- Acquisition properties: API values 1..n stored as 0..n-1 ----

struct Property {
  // A pointer to member, so one setter can serve all eight properties and the table entry picks
  // the field it writes.
  uint32_t LumicIspInputCfg_t::*field;
  uint32_t count;
  const char *message;
};
constexpr Property kSampleEdge = {&LumicIspInputCfg_t::sampleEdge, 2, "%s: unsupported trigger edge (%d)\n"};
constexpr Property kHsync = {&LumicIspInputCfg_t::hSyncPol, 2, "%s: unsupported hsync-polarity (%d)\n"};
constexpr Property kVsync = {&LumicIspInputCfg_t::vSyncPol, 2, "%s: unsupported vsync-polarity (%d)\n"};
constexpr Property kBayer = {&LumicIspInputCfg_t::bayerPattern, 4, "%s: unsupported bayer pattern (%d)\n"};
constexpr Property kConv422 = {&LumicIspInputCfg_t::conv422, 3, "%s: ulConv422 not supported (%d) \n"};
constexpr Property kCcir = {&LumicIspInputCfg_t::ccirSeq, 4, "%s: CCIR sequence not supported (%d) \n"};
constexpr Property kField = {&LumicIspInputCfg_t::fieldSelection, 3, "%s: Field Selection not supported (%d)\n"};
constexpr Property kLatency = {&LumicIspInputCfg_t::latencyFifo, 2, "%s: Latency fifo setting not supported (%d)\n"};

// Stages one property in h->ic_dev.input and sends nothing; the value goes out with the next
// ISP_DRV_CMD_S_INPUT. With kBayer, whose count is 4, the value 4 is stored as 3, while 0 and 5
// are refused.
RESULT setProperty(LumicDrvHandle_t h, const Property &p, uint32_t value, const char *who) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  // Zero has to be refused here, because the unsigned value - 1 below would turn it into
  // 0xffffffff.
  if (value < 1 || value > p.count) {
    trace(0, LUMIC_ISP_ERROR, p.message, who, value);
    return RET_NOT_SUPPORT;
  }
  put(h->ic_dev.input.*p.field, value - 1);
  return RET_SUCCESS;
}

// ---- Windows ----

enum class Window { Acq, Out, Is };

// The window is staged before the command and mirrored in the context after it. If the command
// fails, h->ic_dev.input already has the new window while the context still has the last one sent
// successfully.
RESULT setWindow(LumicDrvHandle_t h, Window w, uint16_t hOff, uint16_t vOff, uint16_t width, uint16_t height) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  const LumicIspWindow_t win = {hOff, vOff, width, height};
  LumicIspInputCfg_t &in = h->ic_dev.input;
  LumicIspWindow_t &dst = w == Window::Acq ? in.acqWindow : w == Window::Out ? in.outWindow : in.isWindow;
  dst = win;
  // Without this, a window set after an earlier mode 3 call would count as already doubled, and
  // the next LumicIspSetMode(h, 3) would leave its width single.
  if (w == Window::Acq) u->acqWidthDoubled = 0;  // a new width: mode 3 doubles it afresh
  if (const RESULT rc = send(h, ISP_DRV_CMD_S_INPUT, &in)) return rc;
  (w == Window::Acq ? u->acqWindow : w == Window::Out ? u->outWindow : u->isWindow) = win;
  return RET_SUCCESS;
}

// ---- Frame end ----

// The memory interface's paths are re-enabled or disabled at frame end, under the path
// mutexes of paths 0..3 taken in ascending order; the masks come from the configuration the
// lower half sees.
constexpr uint32_t kFrameEndPaths = 4;
constexpr uint32_t kCmdPathEnable = 0x170a, kCmdPathDisable = 0x170b;

// Collects the pending path changes into two bit masks and sends them, disables first. A
// non-success result makes LumicIspIrq skip the module settings for this frame. Without a memory
// interface context there is nothing to update, which counts as success.
RESULT LumicIspPathCfgUpdate(LumicDrvHandle_t h) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_SUCCESS;
  // The optionals let the guards be built one at a time inside the loop. If a later lock fails,
  // returning destroys the guards built so far, so no path stays locked.
  std::optional<osMutexGuard> locks[kFrameEndPaths];
  for (uint32_t p = 0; p < kFrameEndPaths; p++)
    if (!locks[p].emplace(&mc->path[p].mutex).ok()) {
      trace(0, LUMIC_ISP_ERROR, "%s: osMutexLock failed.\n", __func__);
      return RET_FAILURE;
    }
  LumicMiConfig_t &mi = h->ic_dev.miCfg;
  // Bit p stands for path p. If paths 0 and 2 are off and have a disable pending, disable becomes
  // 1 | 4 = 5.
  uint8_t disable = 0, enable = 0;
  for (uint32_t p = 0; p < kFrameEndPaths; p++) {
    LumicMiPathConfig_t &path = mi.path[p];
    // Read once so that both tests below judge the same value; a path can then land in one mask at
    // most.
    const uint32_t on = get(path.enable);
    // A pending flag alone is not enough: the path's enable must agree with it. A path switched on
    // again after its disable was requested is therefore not put in the disable mask.
    if (get(path.disablePending) == 1 && on == 0) disable |= static_cast<uint8_t>(1u << p);
    if (get(path.updatePending) == 1 && on == 1) enable |= static_cast<uint8_t>(1u << p);
  }
  if (disable && send(h, kCmdPathDisable, &disable) != RET_SUCCESS)
    trace(0, LUMIC_ISP_ERROR, "%s: (lumic ioctl failed!)\n", __func__);
  // A failed disable is logged and does not keep the enable from being sent. The result reflects
  // the enable command alone, and stays RET_SUCCESS when no path needs enabling.
  RESULT rc = RET_SUCCESS;
  if (enable && (rc = send(h, kCmdPathEnable, &enable)) != RET_SUCCESS)
    trace(0, LUMIC_ISP_ERROR, "%s: (lumic ioctl failed!)\n", __func__);
  return rc;
}

// Every block whose change waits for frame end: its pending flag, the message naming it, and
// the command (with its argument) that writes it when re-sent.
struct ShadowRow {
  // The row holds functions instead of addresses because the device record is known only at run
  // time. Lambdas without captures convert to plain function pointers, which lets the table be
  // constexpr.
  uint32_t *(*flag)(LumicIspDev_t *dev);
  const char *message;
  // A function because the command can depend on the device: the rgbgamma.changed row picks 0x1103
  // when enable is 1 and 0x1104 otherwise.
  uint32_t (*command)(LumicIspDev_t *dev);
  // Evaluated at the time of sending, so the rgbgamma data row picks its staging table from the
  // current data_sel: staging[0] when it is 1, staging[1] otherwise.
  void *(*argument)(LumicIspDev_t *dev);
};
// The rows are sent from top to bottom, so within a block the order counts: rgbgamma table data
// goes before the rgbgamma enable or disable, and the lsc table size before the table selection.
constexpr ShadowRow kShadows[] = {
    {[](LumicIspDev_t *d) { return &d->comp.comp_w_data_changed; }, "%s comp.comp_w_data_changed %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x0700}; }, [](LumicIspDev_t *d) -> void * { return &d->comp; }},
    {[](LumicIspDev_t *d) { return &d->cc.changed; }, "%s pisp_dev->cc.changed %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x2300}; }, [](LumicIspDev_t *d) -> void * { return &d->cc; }},
    {[](LumicIspDev_t *d) { return &d->rgbgamma.rgbgamma_data_changed; },
     "%s pisp_dev->rgbgamma.rgbgamma_data_changed %d\n", [](LumicIspDev_t *) { return uint32_t{0x1105}; },
     [](LumicIspDev_t *d) -> void * { return &d->rgbgamma.staging[get(d->rgbgamma.data_sel) == 1 ? 0 : 1]; }},
    {[](LumicIspDev_t *d) { return &d->rgbgamma.changed; }, "%s pisp_dev->rgbgamma.changed %d\n",
     [](LumicIspDev_t *d) { return get(d->rgbgamma.enable) == 1 ? uint32_t{0x1103} : uint32_t{0x1104}; },
     [](LumicIspDev_t *d) -> void * { return &d->rgbgamma; }},
    {[](LumicIspDev_t *d) { return &d->lsc.tbl_size_changed; }, "%s ctx->ic_dev.lsc.tbl_size_changed %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x1503}; }, [](LumicIspDev_t *d) -> void * { return &d->lsc; }},
    {[](LumicIspDev_t *d) { return &d->lsc.tbl_sel_changed; }, "%s ctx->ic_dev.lsc.tbl_sel_changed %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x1504}; }, [](LumicIspDev_t *d) -> void * { return &d->lsc; }},
    {[](LumicIspDev_t *d) { return &d->dgain.changed; }, "%s ctx->ic_dev.dgain.changed %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x0a01}; }, [](LumicIspDev_t *d) -> void * { return &d->dgain; }},
    {[](LumicIspDev_t *d) { return &d->dpcc.cfgChanged; }, "%s ctx->ic_dev.dpcc.cfgChanged %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x2900}; }, [](LumicIspDev_t *d) -> void * { return &d->dpcc; }},
    {[](LumicIspDev_t *d) { return &d->dpcc_bpt.bptChanged; }, "%s ctx->ic_dev.dpcc_bpt.bptChanged %d\n",
     [](LumicIspDev_t *) { return uint32_t{0x2901}; }, [](LumicIspDev_t *d) -> void * { return &d->dpcc_bpt; }},
#define WDR5_SHADOW(flag, cmd)                                                                                 \
  {[](LumicIspDev_t *d) { return &d->wdr5.flag; }, "%s " #flag " %d\n", [](LumicIspDev_t *) { return uint32_t{cmd}; }, \
   [](LumicIspDev_t *d) -> void * { return &d->wdr5; }}
    WDR5_SHADOW(wdr5_histogram_w_data_changed, 0x1f15),
    WDR5_SHADOW(wdr5_lut_shift_w_data_changed, 0x1f1e),
    WDR5_SHADOW(wdr5_gammapre_w_data_changed, 0x1f16),
    WDR5_SHADOW(wdr5_gammadown_w_data_changed, 0x1f1b),
    WDR5_SHADOW(wdr5_entropy_w_data_changed, 0x1f1d),
    WDR5_SHADOW(wdr5_lut_shift0_w_data_changed, 0x1f1f),
    WDR5_SHADOW(wdr5_lut_distance_weight_w_data_changed, 0x1f20),
    WDR5_SHADOW(wdr5_difference_weight_w_data_changed, 0x1f21),
    WDR5_SHADOW(wdr5_flat_factor_w_data_changed, 0x1f22),
    WDR5_SHADOW(wdr5_flat_level_w_data_changed, 0x1f23),
    WDR5_SHADOW(wdr5_sat_shift_w_data_changed, 0x1f26),
#undef WDR5_SHADOW
};

// Walks the table and sends the command of each row whose flag is exactly 1. The flags are not
// cleared in this loop, so a flag that is still 1 at the next frame end is sent again. A failed
// send is logged and the remaining rows still get their turn.
void updateShadows(LumicDrvHandle_t h) {
  trace(0, LUMIC_ISP_INFO, "%s enter\n", __func__);
  for (const ShadowRow &r : kShadows) {
    const uint32_t pending = get(*r.flag(&h->ic_dev));
    if (pending != 1) continue;
    trace(0, LUMIC_ISP_INFO, r.message, __func__, pending);
    if (send(h, r.command(&h->ic_dev), r.argument(&h->ic_dev)) != RET_SUCCESS)
      trace(0, LUMIC_ISP_ERROR, "%s: (lumic ioctl failed!)\n", __func__);
  }
  trace(0, LUMIC_ISP_INFO, "%s exit\n", __func__);
}

// The callback pointer is read once and then tested and called through that copy, so a
// deregistration in between cannot turn the call into one through null. With no callback
// registered the event is dropped.
void event(LumicIspContext_t *u, uint32_t id, void *user) {
  if (LumicIspEventCb_t cb = get(u->eventCb)) cb(id, nullptr, user);
}

}  // namespace

extern "C" {

// Builds the context, switches NR relocation off and ends with the RDMA setup, whose result is the
// return value.
RESULT LumicIspInit(LumicDrvHandle_t h) {
  if (!h) return RET_NULL_POINTER;
  auto *u = static_cast<LumicIspContext_t *>(osMalloc(sizeof(LumicIspContext_t)));
  if (!u) {
    trace(0, LUMIC_ISP_ERROR, "%s: Can't allocate Lumic ISP context\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  memset(u, 0, sizeof *u);
  // The context has to be in the handle before the next call, since LumicIspNrRelocDisable answers
  // RET_WRONG_HANDLE when it finds none.
  h->ispCtx = u;
  if (const RESULT rc = LumicIspNrRelocDisable(h); rc != RET_SUCCESS) {
    // Takes the pointer out of the handle before freeing, so later calls see a missing unit and
    // not a freed one.
    h->ispCtx = nullptr;
    osFree(u);
    trace(0, LUMIC_ISP_ERROR, "%s: failed to disable NR Relocation\n", __func__);
    return rc;
  }
  // Port 0 is used unless the work mode is 3 and portId is 1 to 4, which maps to 0 to 3; portId 3
  // gives port 2. An invalid id in mode 3 is a warning, not a failure, and initialisation goes on
  // with port 0.
  uint8_t port = 0;
  if (h->workMode == 3) {
    if (h->portId >= 1 && h->portId <= 4) {
      port = static_cast<uint8_t>(h->portId - 1);
    } else {
      trace(0, LUMIC_ISP_WARN, "%s: Invalid dvp port id %d\n", __func__, h->portId);
    }
  }
  return send(h, ISP_DRV_CMD_RDMA_INIT, &port);
}

RESULT LumicIspRelease(LumicDrvHandle_t h) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  memset(u, 0, sizeof *u);
  osFree(u);
  // Makes a second release answer RET_WRONG_HANDLE instead of freeing the context again.
  h->ispCtx = nullptr;
  return RET_SUCCESS;
}

// Holds one callback at a time; replacing it takes a LumicIspDeRegisterEventCb first. The busy
// test comes before the null test, so a null func gets RET_BUSY while a callback is registered and
// RET_INVALID_PARM otherwise.
RESULT LumicIspRegisterEventCb(LumicDrvHandle_t h, LumicIspEventCb_t func, void *pUserContext) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED})) return RET_WRONG_STATE;
  if (get(u->eventCb)) return RET_BUSY;
  if (!func) return RET_INVALID_PARM;
  // The context is stored ahead of the callback because a non-null eventCb is what makes event()
  // call out.
  put(u->eventUserContext, pUserContext);
  put(u->eventCb, func);
  return RET_SUCCESS;
}

RESULT LumicIspDeRegisterEventCb(LumicDrvHandle_t h) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED})) return RET_WRONG_STATE;
  // The reverse of registration: the callback goes first, so calls stop before their context is
  // taken away. With nothing registered this still succeeds.
  put(u->eventCb, static_cast<LumicIspEventCb_t>(nullptr));
  put(u->eventUserContext, static_cast<void *>(nullptr));
  return RET_SUCCESS;
}

// Prepares the interrupt record and connects LumicIspIrq. The handle is passed as user context,
// and the handler gets it back from isrThread.userCtx.
RESULT LumicIspStart(LumicDrvHandle_t h) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  put(h->frameCount, 0u);
  // Besides dropping leftovers of an earlier start, the zeroing supplies the terminator of the
  // name: strncpy below is limited to HAL_IRQ_NAME_SIZE - 1 characters, so the last byte stays
  // zero.
  memset(&u->irqCtx, 0, sizeof u->irqCtx);
  u->irqCtx.isrSrc = kIspSource;
  u->irqCtx.misReg = h->regBaseOffset + kIspMis;
  u->irqCtx.icrReg = h->regBaseOffset + kIspIcr;
  strncpy(u->irqCtx.name, "LumicIspIrq", HAL_IRQ_NAME_SIZE - 1);
  const RESULT rc = BinderHalConnectIrq(h->hBinder, &u->irqCtx, 0, 0, LumicIspIrq, h);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_ERROR, "%s: call BinderHalConnectIrq failed\n", __func__);
  return rc;
}

// The result of the stop command is ignored, so the interrupt is disconnected even if the stream
// did not stop cleanly. If disconnecting fails, the function returns early and leaves both the
// capture record and the frame count as they were.
RESULT LumicIspStop(LumicDrvHandle_t h) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  send(h, ISP_DRV_CMD_STOP_STREAM, nullptr);
  if (const RESULT rc = BinderHalDisconnectIrq(h->hBinder, &u->irqCtx); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_ERROR, "BinderHalDisconnectIrq failed !\n");
    return rc;
  }
  // Completes a capture that the ISP-off interrupt has not completed already; if the handler was
  // first, the slot is empty and nothing happens.
  fire(h->pCaptureCmd, LUMIC_DRV_EVENT_CAPTURE_END);
  put(h->frameCount, 0u);
  return RET_SUCCESS;
}

// Accepts 0 to 1023 frames and passes 0 on like any other count. 1024 needs an eleventh bit, and
// its low ten bits are all 0, so a cut value would ask for something else.
RESULT LumicIspStartCapturing(LumicDrvHandle_t h, uint32_t frames) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_RUNNING})) return RET_WRONG_STATE;
  // A count the 10-bit register cannot hold is refused, not cut.
  if (frames > kMaxCapture) return RET_OUT_OF_RANGE;
  return send(h, ISP_DRV_CMD_START_STREAM, &frames);
}

RESULT LumicIspDisable(LumicDrvHandle_t h) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_RUNNING})) return RET_WRONG_STATE;
  return send(h, ISP_DRV_CMD_DISABLE, nullptr);
}

// Answers 0 for a missing unit and for a failed command as well as for a disabled ISP, so a caller
// cannot tell these cases apart.
uint32_t LumicIsIspEnable(LumicDrvHandle_t h) {
  if (!unit(h)) return 0;
  uint32_t on = 0;
  return send(h, ISP_DRV_CMD_IS_ENABLE, &on) == RET_SUCCESS && on == 1 ? 1 : 0;
}

// Modes 1 to 7 go to the hardware configuration as 0 to 6, while the context keeps the API value.
// u->mode changes after the command succeeds; in.mode is changed before it.
RESULT LumicIspSetMode(LumicDrvHandle_t h, uint32_t mode) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED})) return RET_WRONG_STATE;
  if (mode < 1 || mode > 7) {
    trace(0, LUMIC_ISP_ERROR, "%s: unsupported mode(%d)\n", __func__, mode);
    return RET_NOT_SUPPORT;
  }
  LumicIspInputCfg_t &in = h->ic_dev.input;
  in.mode = mode - 1;
  // Mode 3 takes two samples per pixel: the acquisition is twice as wide, once.
  if (mode == 3 && !u->acqWidthDoubled) {
    // A width of 1920 becomes 3840. acqWidthDoubled keeps a repeated call with mode 3 from making
    // it 7680; a new acquisition window resets the flag.
    in.acqWindow.width = static_cast<uint16_t>(in.acqWindow.width * 2);
    u->acqWidthDoubled = 1;
  }
  // The short form used for results here and elsewhere relies on RET_SUCCESS being zero: a
  // non-zero result is returned as it is.
  if (const RESULT rc = send(h, ISP_DRV_CMD_S_INPUT, &in)) return rc;
  u->mode = mode;
  return RET_SUCCESS;
}

// These eight setters stage a value and do not send it, and they make no state check. Passing
// __func__ puts the name of the setter called into the error message.
RESULT LumicIspSetSampleEdge(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kSampleEdge, v, __func__); }
RESULT LumicIspSetHsyncPol(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kHsync, v, __func__); }
RESULT LumicIspSetVsyncPol(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kVsync, v, __func__); }
RESULT LumicIspSetBayerPattern(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kBayer, v, __func__); }
RESULT LumicIspSetSubSampling(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kConv422, v, __func__); }
RESULT LumicIspSetSeqCcr(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kCcir, v, __func__); }
RESULT LumicIspSetFieldSelection(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kField, v, __func__); }
RESULT LumicIspSetLatencyFifo(LumicDrvHandle_t h, uint32_t v) { return setProperty(h, kLatency, v, __func__); }

// Stages the properties one by one and then sends them in a single command. The first refused
// value ends the call: nothing is sent and the context is unchanged, but the values before it stay
// staged in h->ic_dev.input.
RESULT LumicIspSetAcqProperties(LumicDrvHandle_t h, uint32_t sampleEdge, uint32_t hSyncPol, uint32_t vSyncPol,
                                uint32_t bayerPattern, uint32_t conv422, uint32_t ccirSeq, uint32_t fieldSelection,
                                uint32_t ninth, uint32_t latencyFifo, uint32_t extra) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  const struct {
    RESULT (*set)(LumicDrvHandle_t, uint32_t);
    uint32_t value;
  } steps[] = {{LumicIspSetSampleEdge, sampleEdge}, {LumicIspSetHsyncPol, hSyncPol},
               {LumicIspSetVsyncPol, vSyncPol},     {LumicIspSetBayerPattern, bayerPattern},
               {LumicIspSetSubSampling, conv422},   {LumicIspSetSeqCcr, ccirSeq},
               {LumicIspSetFieldSelection, fieldSelection}, {LumicIspSetLatencyFifo, latencyFifo}};
  for (const auto &s : steps)
    if (const RESULT rc = s.set(h, s.value)) return rc;
  // extra goes to the input configuration and is not mirrored in the context; ninth is the
  // opposite case, kept in the context and never put in the configuration.
  h->ic_dev.input.acqExtra = extra;
  if (const RESULT rc = send(h, ISP_DRV_CMD_S_INPUT, &h->ic_dev.input)) return rc;
  // The context gets the API values, counted from 1, so they are one higher than the staged ones:
  // a bayerPattern of 4 here is a 3 in h->ic_dev.input.
  u->sampleEdge = sampleEdge;
  u->hSyncPol = hSyncPol;
  u->vSyncPol = vSyncPol;
  u->bayerPattern = bayerPattern;
  u->subSampling = conv422;
  u->ccirSeq = ccirSeq;
  u->fieldSelection = fieldSelection;
  u->ninth = ninth;
  u->latencyFifo = latencyFifo;
  return RET_SUCCESS;
}

RESULT LumicIspSetAcqResolution(LumicDrvHandle_t h, uint16_t hOff, uint16_t vOff, uint16_t w, uint16_t ht) {
  return setWindow(h, Window::Acq, hOff, vOff, w, ht);
}
RESULT LumicIspSetOutputFormatterResolution(LumicDrvHandle_t h, uint16_t hOff, uint16_t vOff, uint16_t w,
                                            uint16_t ht) {
  return setWindow(h, Window::Out, hOff, vOff, w, ht);
}
RESULT LumicIspSetImageStabilizationResolution(LumicDrvHandle_t h, uint16_t hOff, uint16_t vOff, uint16_t w,
                                               uint16_t ht) {
  return setWindow(h, Window::Is, hOff, vOff, w, ht);
}

// Unlike LumicIspSetBayerPattern, this sends the new pattern at once and is allowed only in the
// INIT and STOPPED states. The command carries the whole input record, so other staged properties
// go out with it.
RESULT LumicIspSetAcqBayerPattern(LumicDrvHandle_t h, uint32_t pattern) {
  LumicIspContext_t *u = unit(h);
  if (!u) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_INIT, LUMIC_DRV_STATE_STOPPED})) return RET_WRONG_STATE;
  if (const RESULT rc = setProperty(h, kBayer, pattern, __func__)) return rc;
  if (const RESULT rc = send(h, ISP_DRV_CMD_S_INPUT, &h->ic_dev.input)) return rc;
  u->bayerPattern = pattern;
  return RET_SUCCESS;
}

RESULT LumicIspNrRelocEnable(LumicDrvHandle_t h) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  // The flag has inverted sense, 0 meaning enabled, and must be stored before the command, which
  // is sent with a null argument and so does not carry the choice itself.
  h->ic_dev.input.nrRelocDisable = 0;
  if (const RESULT rc = send(h, ISP_DRV_CMD_NR_RELOC, nullptr)) return rc;
  // Changed after the command succeeds, so on failure it still shows the previous setting although
  // nrRelocDisable has already changed.
  h->nrRelocEnabled = 1;
  return RET_SUCCESS;
}

RESULT LumicIspNrRelocDisable(LumicDrvHandle_t h) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  h->ic_dev.input.nrRelocDisable = 1;
  if (const RESULT rc = send(h, ISP_DRV_CMD_NR_RELOC, nullptr)) return rc;
  h->nrRelocEnabled = 0;
  return RET_SUCCESS;
}

// Direct access is limited to the RUNNING state. The offset reaches the HAL as given;
// regBaseOffset is not added here.
RESULT LumicIspWriteReg(LumicDrvHandle_t h, uint32_t offset, uint32_t value) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_RUNNING})) return RET_WRONG_STATE;
  const RESULT rc = BinderHalWriteReg(h->hBinder, offset, value);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_ERROR, "%s:%d  binder hal error\n", __func__, __LINE__);
  return rc;
}

RESULT LumicIspReadReg(LumicDrvHandle_t h, uint32_t offset, uint32_t *pValue) {
  // A null output pointer gets the same answer as a bad handle. On any refusal *pValue is left
  // untouched, so the result has to be tested before the value is used.
  if (!unit(h) || !pValue) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_RUNNING})) return RET_WRONG_STATE;
  *pValue = BinderHalReadReg(h->hBinder, offset);
  return RET_SUCCESS;
}

// The count is the number of frame-end interrupts since LumicIspStart. LumicIspStop sets it back
// to zero, and as a 32-bit value it wraps to 0 after 0xffffffff.
RESULT LumicIspGetFrameCnt(LumicDrvHandle_t h, uint32_t *pFrameCount) {
  if (!unit(h) || !pFrameCount) return RET_WRONG_HANDLE;
  if (!stateIs(h, {LUMIC_DRV_STATE_RUNNING})) return RET_WRONG_STATE;
  *pFrameCount = get(h->frameCount);
  return RET_SUCCESS;
}

RESULT LumicIspSetLowPower(LumicDrvHandle_t h, uint32_t flag) {
  if (!unit(h)) return RET_WRONG_HANDLE;
  // The flag is stored and no command is sent from here.
  put(h->ic_dev.lowPower, flag);
  return RET_SUCCESS;
}

RESULT LumicIspSafetyReset(LumicDrvHandle_t h) {
  // Tests the memory interface context, not the ISP context that the other calls ask for.
  if (!h || !h->miCtx) return RET_WRONG_HANDLE;
  if (send(h, ISP_DRV_CMD_SAFETY_RESET, nullptr) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_ERROR, "%s: call lumic_ioctl failed\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Stitching is never reported: the outputs stay as the caller preset them.
RESULT LumicIspStitchingIsEnabled(LumicDrvHandle_t, uint32_t *) { return RET_SUCCESS; }
RESULT LumicIspStitchingGetSensorType(LumicDrvHandle_t, uint32_t *) { return RET_SUCCESS; }
RESULT LumicIspStitchingGetLSRatio(LumicDrvHandle_t, uint32_t *) { return RET_SUCCESS; }
RESULT LumicIspStitchingGetVSRatio(LumicDrvHandle_t, uint32_t *) { return RET_SUCCESS; }

// Serves the bits in a fixed order: picture size, ISP off, frame end, frame in, statistics.
// Several can be set in one call, and each branch handles its own. Past the null check the result
// is always RET_SUCCESS, whatever happened to the frame.
int LumicIspIrq(HalIrqCtx_t *pIrqCtx) {
  auto *h = pIrqCtx ? static_cast<LumicDrvHandle_t>(pIrqCtx->isrThread.userCtx) : nullptr;
  LumicIspContext_t *u = unit(h);
  if (!u) {
    trace(0, LUMIC_ISP_ERROR, "%s: (null pointer!)\n", __func__);
    return RET_NULL_POINTER;
  }
  // A reference, so each bit cleared below is also cleared in the caller's record and what remains
  // there is what was not handled.
  uint32_t &mis = pIrqCtx->misValue;
  trace(0, LUMIC_ISP_INFO, "%s: (mis=%08x) \n", __func__, mis);
  if (mis & kIrqPictureSize) {
    trace(0, LUMIC_ISP_ERROR, "%s:Picture size violation occurred; incorrect programming (mis=%08x) \n", __func__, mis);
    mis &= ~kIrqPictureSize;
    // The record is read but not taken from its slot. The error is an interim report, and the
    // capture can still be completed by ISP off or LumicIspStop.
    LumicDrvCmdCompletion_t *rec = get(h->pCaptureCmd);
    if (rec && rec->func) rec->func(LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR, 0, rec->param, rec->pUserContext);
  }
  if (mis & kIrqOff) {
    // A pending stop has priority. If one is completed here, the capture record stays in its slot
    // for LumicIspStop or a later ISP off; without a pending stop, ISP off means that the capture
    // has ended.
    if (!fire(h->pStopInputCmd, LUMIC_DRV_EVENT_INPUT_STOPPED)) fire(h->pCaptureCmd, LUMIC_DRV_EVENT_CAPTURE_END);
    mis &= ~kIrqOff;
  }
  if (mis & kIrqFrameEnd) {
    // Counted before the event goes out, so a callback that reads the frame count finds this frame
    // included. The count also rises when the path update fails.
    std::atomic_ref<uint32_t>(h->frameCount).fetch_add(1);
    // A failing path update costs this frame its shadow update, not the handler thread: a
    // non-zero result would end the source's thread and no later frame would be served.
    if (const RESULT rc = LumicIspPathCfgUpdate(h); rc != RET_SUCCESS) {
      trace(0, LUMIC_ISP_ERROR, "%s: frame-end path update failed (%d), shadow update skipped\n", __func__, rc);
    } else {
      mi::releaseRetired(h);  // paths whose disable took effect give their buffers back
      updateShadows(h);
    }
    // Sent on both outcomes above, so the user hears of a frame end even when its settings were
    // not updated.
    event(u, LUMIC_ISP_EVENT_FRAME_END, get(u->eventUserContext));
    mis &= ~kIrqFrameEnd;
  }
  if (mis & kIrqFrameIn) {
    event(u, LUMIC_ISP_EVENT_FRAME_IN, get(u->eventUserContext));  // the registered context, as at frame end
    mis &= ~kIrqFrameIn;
  }
  // While staEnable is not 0 this branch is skipped and the statistics bit stays set in misValue.
  if ((mis & kIrqStats) && get(h->ic_dev.sta.staEnable) == 0) {
    // Either measurement may have no context, hence the null test before its enabled flag is read.
    // The two are independent, so one interrupt can signal both.
    if (auto *c = isp_meas::histOf(h); c && get(c->enabled) == 1) LumicIspHistSignal(h);
    if (auto *c = isp_meas::hist64Of(h); c && get(c->enabled) == 1) LumicIspHist64Signal(h);
    mis &= ~kIrqStats;
  }
  trace(0, LUMIC_ISP_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

}  // extern "C"
