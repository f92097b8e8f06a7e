// The two histograms (groups 0x26 and 0x28): a window of 5 x 5 weighted sub-windows, the
// result read from the unit on the histogram-ready interrupt, or from the statistics-output
// block on every third statistics interrupt while that output is on.
#include <math.h>
#include <string.h>

#include "isp_meas.h"
#include "oslayer.h"

// Configures two histogram units and delivers their bins. The public functions check the handle,
// keep settings in the device record (ic_dev.hist or ic_dev.hist64) and send a command whose
// handler copies that record into registers. A separately allocated context holds the callback and
// the latest bins, so Init must run before the other calls. Mode, channel, sub-sample and
// coefficient setters store without sending; window changes, enable and disable send the record.
// On an interrupt the Signal functions refresh the context's bins and then fire the callback,
// while the GetStatistic functions copy what the context already holds.
CREATE_TRACER(LUMIC_ISP_HIST_INFO, "LUMIC_ISP_HIST_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_HIST_WARN, "LUMIC_ISP_HIST_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_HIST_ERROR, "LUMIC_ISP_HIST_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using isp_meas::Hist64Context;
using isp_meas::HistContext;

// One interrupt mask register and one ready bit serve both units, so the two handlers must merge
// into it instead of overwriting it.
constexpr uint32_t kMask = 0x05bc, kReady = 1u << 15;
// The high byte is the command group, 0x26 or 0x28. In the low byte, 0 programs the unit from its
// record and 1 reads its bins.
constexpr uint32_t kCmd256 = 0x2600, kCmd256Read = 0x2601, kCmd64 = 0x2800, kCmd64Read = 0x2801;

// ---- 256 bins ----

RESULT isp_s_hist(LumicIspDev_t *dev, void *) {
  LumicIspHistDev_t &r = dev->hist;
  const uint32_t ctrl = isp_read_reg(dev, 0x2100);
  const uint32_t mask = isp_read_reg(dev, kMask);
  // With the record's enable at 0 nothing but the three mode bits is cleared. Window, weights and
  // step are not written, so values stored while the unit is off reach the registers with the next
  // enabling command.
  if (get(r.enable) == 0) {
    isp_write_reg(dev, 0x2100, ctrl & ~7u);
    return RET_SUCCESS;
  }
  isp_write_reg(dev, 0x2104, get(r.hOffset) & 0x1fffu);
  isp_write_reg(dev, 0x2108, get(r.vOffset) & 0x1fffu);
  isp_write_reg(dev, 0x210c, get(r.subWidth) & 0x7ffu);
  isp_write_reg(dev, 0x2110, get(r.subHeight) & 0x7ffu);
  isp_meas::writeWeights(dev, 0x2154, r.gridWeights);
  // Mode sits in bits 0-2 and step in bits 3-9, and the bits above are kept as read. Step 3 with
  // mode 5 gives 3 << 3 | 5 = 0x1d. Coming after the window and weights, this write makes the mode
  // non-zero only once those are in place when the unit starts from off.
  isp_write_reg(dev, 0x2100, (ctrl & ~0x3ffu) | (get(r.stepSize) & 0x7fu) << 3 | (get(r.mode) & 7u));
  isp_write_reg(dev, kMask, mask | kReady);
  return RET_SUCCESS;
}

RESULT isp_g_histmean(LumicIspDev_t *dev, void *arg) {
  if (!arg) return -22;
  auto *bins = static_cast<LumicIspHistBins_t *>(arg);
  // All bins come from the one address 0x2114, and the n-th read fills bin n. The loop therefore
  // depends on successive reads delivering successive bins, and an extra read in between would
  // shift the rest.
  for (uint32_t &b : bins->bins) b = isp_read_reg(dev, 0x2114);
  return RET_SUCCESS;
}

// ---- 64 bins ----

RESULT isp_s_hist64(LumicIspDev_t *dev, void *) {
  LumicIspHist64Dev_t &r = dev->hist64;
  // The control, step and sub-sample registers hold bits this code does not own. They are read
  // first so that the writes below can replace their own fields and carry the others over.
  const uint32_t ctrl = isp_read_reg(dev, 0x2e04), mask = isp_read_reg(dev, kMask);
  const uint32_t step = isp_read_reg(dev, 0x2e08), sub = isp_read_reg(dev, 0x2e28);
  if (get(r.enable) == 0) {
    isp_write_reg(dev, 0x2e04, ctrl & ~7u);
    // The ready interrupt is shared: it stays on while the 256-bin histogram is on.
    if (get(dev->hist.enable) != 1) isp_write_reg(dev, kMask, mask & ~kReady);
    return RET_SUCCESS;
  }
  isp_write_reg(dev, 0x2e18, get(r.hOffset) & 0x1fffu);
  isp_write_reg(dev, 0x2e1c, get(r.vOffset) & 0x1fffu);
  isp_write_reg(dev, 0x2e20, get(r.subWidth) & 0x7ffu);
  isp_write_reg(dev, 0x2e24, get(r.subHeight) & 0x7ffu);
  isp_meas::writeWeights(dev, 0x2e2c, r.gridWeights);
  // The mask keeps bit 31 and bits 17-23. Step goes into bits 24-30 and the 17-bit factor into
  // bits 0-16, which is just wide enough for 65537, the largest factor the window setter stores.
  isp_write_reg(dev, 0x2e08, (step & 0x80fe0000u) | (get(r.stepSize) & 0x7fu) << 24 | (get(r.stepFactor) & 0x1ffffu));
  // The offset takes bits 0-11 and the shift bits 16-18, the same limits of 4095 and 7 that
  // LumicIspHist64SetSubSampleRange's counterpart here checks before storing.
  isp_write_reg(dev, 0x2e28, (sub & ~0x70fffu) | (get(r.subSampleOffset) & 0xfffu) | (get(r.subSampleShift) & 7u) << 16);
  isp_write_reg(dev, 0x2e04, (ctrl & ~0x3fu) | (get(r.channel) & 7u) << 3 | (get(r.mode) & 7u));
  isp_write_reg(dev, 0x2e0c, get(r.rCoeff));
  isp_write_reg(dev, 0x2e10, get(r.gCoeff));
  isp_write_reg(dev, 0x2e14, get(r.bCoeff));
  isp_write_reg(dev, 0x2e00, get(r.enable));
  isp_write_reg(dev, kMask, mask | kReady);
  return RET_SUCCESS;
}

RESULT isp_g_hist64mean(LumicIspDev_t *dev, void *arg) {
  if (!arg) return -22;
  // The words land in a local copy first, so a reading that gets rejected never touches the
  // caller's buffer.
  LumicIspHist64Bins_t read;
  bool any = false;
  // The |= on a bool does not short-circuit, so all 32 registers are read even after a non-zero
  // word has turned up.
  for (uint32_t k = 0; k < 32; k++) any |= (read.bins[k] = isp_read_reg(dev, 0x2e54 + 4 * k)) != 0;
  // A reading of nothing but zeros is dropped and still reported as success. The caller's buffer
  // keeps its earlier content, so LumicIspHist64Signal then hands out the previous bins again.
  if (!any) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: The wrong hist64 statistics need to be bypassed\n", __func__);
    return RET_SUCCESS;
  }
  memcpy(arg, &read, sizeof read);
  return RET_SUCCESS;
}

// A new command needs an entry here and a higher entry count in the Rows definition below, which
// gives the table's length as a plain number.
constexpr isp_block::SubCmd kSubs256[] = {{kCmd256, isp_s_hist}, {kCmd256Read, isp_g_histmean}};
constexpr isp_block::SubCmd kSubs64[] = {{kCmd64, isp_s_hist64}, {kCmd64Read, isp_g_hist64mean}};

}  // namespace

const isp_block::Rows isp_block::kHistRows = {ISP_BLOCK_HIST256, 0x26, 39, "isp_drv_hist256_priv_cmd", kSubs256, 2,
                                              nullptr, isp_block::Policy::None};
const isp_block::Rows isp_block::kHist64Rows = {ISP_BLOCK_HIST64, 0x28, 39, "isp_drv_hist64_priv_cmd", kSubs64, 2,
                                                nullptr, isp_block::Policy::None};

namespace {

using isp_block::kHandle;
using isp_block::kOpen;

// The handle and the unit's context (8), with the binder when the operation needs it.
template <class Ctx>
Ctx *open(LumicDrvHandle_t h, Ctx *(*of)(LumicDrvHandle_t), bool binder, RESULT &rc) {
  // Operations that send a command or change settings ask for the stricter kOpen list; plain
  // getters and callback registration mostly pass with kHandle. The result is non-null exactly
  // when rc is RET_SUCCESS, so callers may test either one.
  rc = binder ? isp_block::refuse(h, kOpen, nullptr, nullptr) : isp_block::refuse(h, kHandle, nullptr, nullptr);
  Ctx *c = rc ? nullptr : of(h);
  if (!rc && !c) rc = RET_WRONG_HANDLE;
  return c;
}

// The caller passes its own __func__ as who, so the trace names the public function and not this
// helper.
RESULT sendTraced(LumicDrvHandle_t h, uint32_t cmd, void *arg, const char *who) {
  const RESULT rc = isp_block::send(h, cmd, arg, true);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_HIST_ERROR, "%s: Call lumic_ioctl failed\n", who);
  return rc;
}

template <class Ctx>
RESULT makeContext(LumicDrvHandle_t h, void *&slot, const char *who) {
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: (allocating context failed)\n", who);
    return RET_OUT_OF_MEMORY;
  }
  memset(c, 0, sizeof *c);
  // The pointer is stored after the clearing, so whoever finds it in the slot finds a zeroed
  // context: no mode, no window, not enabled.
  put(reinterpret_cast<Ctx *&>(slot), c);
  (void)h;
  return RET_SUCCESS;
}

template <class Ctx>
RESULT dropContext(void *&slot) {
  // The context must exist, because it is cleared without a null check; both Release functions
  // test for it first. The slot is emptied before the memory is cleared and freed, so later
  // lookups no longer get the old pointer from it.
  Ctx *c = get(reinterpret_cast<Ctx *&>(slot));
  put(reinterpret_cast<Ctx *&>(slot), static_cast<Ctx *>(nullptr));
  memset(c, 0, sizeof *c);
  return osFree(c) == OSLAYER_OK ? RET_SUCCESS : RET_FAILURE;
}

// The smallest step from 3 to 126 whose square reaches q; 0 when none does.
uint32_t stepFor(uint32_t q) {
  // A q from 0 to 9 gives 3, 10 gives 4 and 31 gives 6. The last q that can be reached is 126 *
  // 126 = 15876; from 15877 on the result is 0, which callers must not divide by.
  for (uint32_t i = 3; i <= 126; i++)
    if (i * i >= q) return i;
  return 0;
}

RESULT updateStepSize256(uint32_t mode, const uint8_t (&weights)[25], uint32_t subW, uint32_t subH, uint32_t &step,
                         const char *who) {
  uint32_t sum = 0;
  for (uint8_t w : weights) sum += w;
  // Pixels per sub-window times the weight sum. With all 25 weights at 1 and a 1920 x 1080 window,
  // n = 25 * 384 * 216 = 2073600, which is below kD, so q is 0 and the step is 3.
  const uint32_t n = sum * subW * subH;
  constexpr uint32_t kD = 0x3fffffff;
  uint32_t q;
  if (mode == 1) {
    q = (3u * n) / kD;
  } else if (mode >= 2 && mode <= 5) {
    q = n / kD;
  } else {
    // A refused mode leaves step as the caller set it. Mode 0, the value in a fresh context, ends
    // up here.
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: Invalid histogram mode (%d) selected\n", who, mode);
    return RET_OUT_OF_RANGE;
  }
  step = stepFor(q & 0xff);
  return RET_SUCCESS;
}

// Copies the bins last stored in the context and does not touch the hardware, so the result is as
// old as the latest signal or block read.
template <class Ctx>
RESULT getBins(LumicDrvHandle_t h, Ctx *(*of)(LumicDrvHandle_t), void *out, size_t bytes) {
  RESULT rc;
  Ctx *c = open(h, of, false, rc);
  if (!c) return rc;
  if (!out) return RET_NULL_POINTER;
  memcpy(out, &c->bins, bytes);
  return RET_SUCCESS;
}

// Window, as the three window getters hand it out.
RESULT putWindow(uint16_t *pH, uint16_t *pV, uint16_t *pW, uint16_t *pHt, uint16_t h, uint16_t v, uint16_t w,
                 uint16_t ht) {
  // All four pointers are checked before the first write, so a null among them leaves the other
  // outputs unchanged.
  if (!pH || !pV || !pW || !pHt) return RET_NULL_POINTER;
  *pH = h, *pV = v, *pW = w, *pHt = ht;
  return RET_SUCCESS;
}

RESULT hist64Switch(LumicDrvHandle_t h, uint32_t on, const char *who);

}  // namespace

extern "C" {

RESULT isp_drv_hist256_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(isp_block::kHistRows, LUMIC_ISP_HIST_INFO, LUMIC_ISP_HIST_ERROR, pDev, cmd, pArg);
}
RESULT isp_drv_hist64_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(isp_block::kHist64Rows, LUMIC_ISP_HIST_INFO, LUMIC_ISP_HIST_ERROR, pDev, cmd, pArg);
}

// ---- 256 bins ----

RESULT LumicIspHistInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(isp_block::kHistRows, LUMIC_ISP_HIST_INFO, LUMIC_ISP_HIST_WARN, LUMIC_ISP_HIST_ERROR);
  if (!h) return RET_WRONG_HANDLE;
  if (const RESULT rc = makeContext<HistContext>(h, h->hist256Ctx, __func__)) return rc;
  HistContext *c = get(reinterpret_cast<HistContext *&>(h->hist256Ctx));
  LumicIspHistDev_t &r = h->ic_dev.hist;
  // This default goes into the record alone. The context's mode stays 0 until
  // LumicIspHistSetMeasuringMode runs, and both the enable and the window setter go by the
  // context, so the mode has to be set before either of them.
  put(r.mode, 5u);
  // The weights are kept twice: the record's copy goes to the registers, the context's copy feeds
  // the step calculation. Whoever changes one must change the other, or the step no longer fits
  // the weights in use.
  for (size_t i = 0; i < 25; i++) r.gridWeights[i] = c->gridWeights[i] = 1;
  // The context and defaults are already in place when this check runs, so a refusal here does not
  // undo them.
  return isp_block::refuse(h, kOpen, nullptr, nullptr);
}

RESULT LumicIspHistRelease(LumicDrvHandle_t h) {
  RESULT rc;
  // Asks for no binder, so the context can still be freed once the binder is gone.
  if (!open(h, isp_meas::histOf, false, rc)) return rc;
  return dropContext<HistContext>(h->hist256Ctx);
}

RESULT LumicIspHistRegisterEventCb(LumicDrvHandle_t h, LumicMeasureEventCb_t fn, void *user) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, false, rc);
  return c ? isp_meas::registerCb(h, c->cb, fn, user) : rc;
}

RESULT LumicIspHistDeRegisterEventCb(LumicDrvHandle_t h) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, false, rc);
  return c ? isp_meas::deregisterCb(h, c->cb) : rc;
}

RESULT LumicIspHistEnable(LumicDrvHandle_t h) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, true, rc);
  if (!c) return rc;
  const uint32_t mode = get(c->mode);
  if (mode < 2 || mode > 5) {
    put(c->enabled, 0u);
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: Invalid histogram mode (%d) selected\n", __func__, mode);
    return RET_OUT_OF_RANGE;
  }
  put(h->ic_dev.hist.mode, mode);
  put(h->ic_dev.hist.enable, 1u);
  // Sends the whole record, so a window or mode stored while the unit was off is programmed now.
  // The context's flag follows only after the command succeeded, and LumicIspHistIsEnabled reports
  // that flag.
  if ((rc = sendTraced(h, kCmd256, &h->ic_dev.hist, __func__))) return rc;
  put(c->enabled, 1u);
  return RET_SUCCESS;
}

RESULT LumicIspHistDisable(LumicDrvHandle_t h) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, true, rc);
  if (!c) return rc;
  put(h->ic_dev.hist.enable, 0u);
  if ((rc = sendTraced(h, kCmd256, &h->ic_dev.hist, __func__))) return rc;
  put(c->enabled, 0u);
  return RET_SUCCESS;
}

RESULT LumicIspHistIsEnabled(LumicDrvHandle_t h, uint32_t *pEnabled) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, false, rc);
  if (!c) return rc;
  if (!pEnabled) return RET_NULL_POINTER;
  *pEnabled = get(c->enabled);
  return RET_SUCCESS;
}

RESULT LumicIspHistSetMeasuringMode(LumicDrvHandle_t h, uint32_t mode) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, true, rc);
  if (!c) return rc;
  if (mode < 2 || mode > 5) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: the value %d is not supported, should be [1,5]\n", __func__, mode);
    return RET_NOT_SUPPORT;
  }
  // Stored in both places without a command. The registers see the new mode with the next enable,
  // or with the next window change while the unit is on.
  put(h->ic_dev.hist.mode, mode);
  put(c->mode, mode);
  return RET_SUCCESS;
}

RESULT LumicIspHistGetMeasuringMode(LumicDrvHandle_t h, uint32_t *pMode) {
  RESULT rc;
  if (!open(h, isp_meas::histOf, false, rc)) return rc;
  if (!pMode) return RET_NULL_POINTER;
  // Reads the record, not the context, so it returns 5 straight after Init. A record mode of 0
  // passes as well as 2 to 5.
  const uint32_t mode = get(h->ic_dev.hist.mode);
  if (mode == 1 || mode > 5) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: the value %d is not supported, should be [0,5]\n", __func__, mode);
    return RET_NOT_SUPPORT;
  }
  *pMode = mode;
  return RET_SUCCESS;
}

RESULT LumicIspHistSetMeasuringWindow(LumicDrvHandle_t h, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                      uint16_t height) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, true, rc);
  if (!c) return rc;
  if ((rc = isp_meas::histWindow(LUMIC_ISP_HIST_ERROR, __func__, hOffset, vOffset, width, height))) return rc;
  // The division drops the remainder: a width of 1923 gives sub-windows of 384, and the last 3
  // columns are not measured.
  const uint16_t subW = width / 5, subH = height / 5;
  uint32_t step = 0;
  // Computed before anything is stored, so a refused mode leaves the record and the context as
  // they were.
  if ((rc = updateStepSize256(get(c->mode), c->gridWeights, subW, subH, step, __func__))) return rc;
  LumicIspHistDev_t &r = h->ic_dev.hist;
  put(r.stepSize, step);
  put(r.hOffset, hOffset);
  put(r.vOffset, vOffset);
  put(r.subWidth, subW);
  put(r.subHeight, subH);
  if ((rc = sendTraced(h, kCmd256, &r, __func__))) return rc;
  // The context keeps the full width and height for the getter, since five times the sub-window
  // size may be smaller than what was asked for. It changes only after the command was accepted.
  put(c->window.hOffset, hOffset);
  put(c->window.vOffset, vOffset);
  put(c->window.width, width);
  put(c->window.height, height);
  put(c->stepSize, static_cast<uint16_t>(step));
  return RET_SUCCESS;
}

RESULT LumicIspHistGetMeasuringWindow(LumicDrvHandle_t h, uint16_t *pH, uint16_t *pV, uint16_t *pW, uint16_t *pHt) {
  RESULT rc;
  HistContext *c = open(h, isp_meas::histOf, false, rc);
  if (!c) return rc;
  return putWindow(pH, pV, pW, pHt, get(c->window.hOffset), get(c->window.vOffset), get(c->window.width),
                   get(c->window.height));
}

RESULT LumicIspHistGetStatistic(LumicDrvHandle_t h, LumicIspHistBins_t *pBins) {
  return getBins(h, isp_meas::histOf, pBins, sizeof *pBins);
}

void LumicIspHistGetStatistics(LumicDrvHandle_t h) {
  HistContext *c = isp_meas::histOf(h);
  if (!c || !h->hBinder) return;
  isp_meas::binsFromBlock(h, kCmd256Read, LUMIC_STA_OFFSET_HIST256, &c->bins, sizeof c->bins, __func__);
}

void LumicIspHistSignal(LumicDrvHandle_t h) {
  HistContext *c = isp_meas::histOf(h);
  if (!c || !h->hBinder) return;
  // With the statistics output on, the bins are taken from its block; otherwise a read command
  // fills the context's bins directly.
  if (get(h->ic_dev.sta.staEnable) == 1) {
    LumicIspHistGetStatistics(h);
  } else if (isp_block::send(h, kCmd256Read, &c->bins, true) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: (lumic ioctl failed!)\n", __func__);
  }
  // Fires even when the read above failed, and the callback then sees whatever the context holds.
  // The pointer leads into the context itself, so its content changes with the next signal.
  isp_meas::fire(c->cb, LUMIC_ISP_EVENT_HISTOGRAM256, &c->bins);
}

// ---- 64 bins ----

RESULT LumicIspHist64Init(LumicDrvHandle_t h) {
  isp_block::bindTracers(isp_block::kHist64Rows, LUMIC_ISP_HIST_INFO, LUMIC_ISP_HIST_WARN, LUMIC_ISP_HIST_ERROR);
  if (!h) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: The ctx handle is NULL\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (const RESULT rc = makeContext<Hist64Context>(h, h->hist64Ctx, __func__)) return rc;
  put(h->ic_dev.hist64.reserved, 0u);
  if (!h->hBinder) return RET_WRONG_HANDLE;
  // Unlike the 256-bin weights these exist only in the record, as the 64-bin step is derived from
  // the window area alone.
  for (uint8_t &w : h->ic_dev.hist64.gridWeights) w = 10;
  return RET_SUCCESS;
}

RESULT LumicIspHist64Release(LumicDrvHandle_t h) {
  if (!isp_meas::hist64Of(h)) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: The ctx or pIspHist64Context handle is NULL\n", __func__);
    return RET_WRONG_HANDLE;
  }
  return dropContext<Hist64Context>(h->hist64Ctx);
}

RESULT LumicIspHist64RegisterEventCb(LumicDrvHandle_t h, LumicMeasureEventCb_t fn, void *user) {
  RESULT rc;
  Hist64Context *c = open(h, isp_meas::hist64Of, false, rc);
  return c ? isp_meas::registerCb(h, c->cb, fn, user) : rc;
}

RESULT LumicIspHist64DeRegisterEventCb(LumicDrvHandle_t h) {
  RESULT rc;
  Hist64Context *c = open(h, isp_meas::hist64Of, false, rc);
  return c ? isp_meas::deregisterCb(h, c->cb) : rc;
}

}  // extern "C"

namespace {
// Serves both enable and disable: the flag stored in the record decides whether isp_s_hist64 stops
// the unit or programs it in full from the stored settings.
RESULT hist64Switch(LumicDrvHandle_t h, uint32_t on, const char *who) {
  RESULT rc;
  Hist64Context *c = open(h, isp_meas::hist64Of, true, rc);
  if (!c) return rc;
  put(h->ic_dev.hist64.enable, on);
  if ((rc = sendTraced(h, kCmd64, &h->ic_dev.hist64, who))) return rc;
  put(c->enabled, on);
  return RET_SUCCESS;
}
}  // namespace

extern "C" {

RESULT LumicIspHist64Enable(LumicDrvHandle_t h) { return hist64Switch(h, 1, __func__); }
RESULT LumicIspHist64Disable(LumicDrvHandle_t h) { return hist64Switch(h, 0, __func__); }

// Answers from the record, which holds the last switch asked for; the 256-bin counterpart answers
// from its context.
RESULT LumicIspHist64IsEnabled(LumicDrvHandle_t h, uint32_t *pEnabled) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, false, rc)) return rc;
  if (!pEnabled) return RET_NULL_POINTER;
  *pEnabled = get(h->ic_dev.hist64.enable);
  return RET_SUCCESS;
}

RESULT LumicIspHist64SetMeasuringMode(LumicDrvHandle_t h, uint32_t mode) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, true, rc)) return rc;
  // Mode 1 is accepted here, while the 256-bin setter starts at 2. The value is only stored, and a
  // later enable or window call sends it.
  const isp_block::Range kMode = {1, 5, "%s: Invalid HIST64ogram mode (%d) selected\n", RET_OUT_OF_RANGE};
  if ((rc = isp_block::outOfRange(LUMIC_ISP_HIST_ERROR, __func__, kMode, mode))) return rc;
  put(h->ic_dev.hist64.mode, mode);
  return RET_SUCCESS;
}

RESULT LumicIspHist64GetMeasuringMode(LumicDrvHandle_t h, uint32_t *pMode) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, false, rc)) return rc;
  if (!pMode) return RET_NULL_POINTER;
  *pMode = get(h->ic_dev.hist64.mode);
  return RET_SUCCESS;
}

RESULT LumicIspHist64SetMeasuringChannel(LumicDrvHandle_t h, uint32_t channel) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, true, rc)) return rc;
  // Channels 0 to 5 and 7 pass, which all fit the three-bit field in the control register.
  if (channel > 7 || channel == 6) {  // 6 is no channel
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: Invalid HIST64ogram channel (%d) selected\n", __func__, channel);
    return RET_OUT_OF_RANGE;
  }
  put(h->ic_dev.hist64.channel, static_cast<uint8_t>(channel));
  return RET_SUCCESS;
}

RESULT LumicIspHist64GetMeasuringChannel(LumicDrvHandle_t h, uint32_t *pChannel) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, false, rc)) return rc;
  if (!pChannel) return RET_NULL_POINTER;
  *pChannel = get(h->ic_dev.hist64.channel);
  return RET_SUCCESS;
}

RESULT LumicIspHist64SetMeasuringWindow(LumicDrvHandle_t h, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                        uint16_t height) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, true, rc)) return rc;
  if ((rc = isp_meas::histWindow(LUMIC_ISP_HIST_ERROR, __func__, hOffset, vOffset, width, height))) return rc;
  // The product of two 16-bit sizes fits in 32 bits once one side is widened. For 1920 x 1080,
  // 2073600 / 65535 = 31, and the smallest step whose square reaches 31 is 6.
  const uint32_t step = stepFor((uint32_t{width} * height) / 65535);
  LumicIspHist64Dev_t &r = h->ic_dev.hist64;
  put(r.stepSize, static_cast<uint8_t>(step));
  // A 16-bit fixed-point reciprocal of the step, rounded down plus one: step 6 gives 10922 + 1 =
  // 10923. A step of 0, from a window too large for stepFor, takes 65537 and so avoids dividing by
  // zero.
  put(r.stepFactor, step ? 65536 / step + 1 : 65537u);
  put(r.hOffset, hOffset);
  put(r.vOffset, vOffset);
  put(r.subWidth, static_cast<uint16_t>(width / 5));
  put(r.subHeight, static_cast<uint16_t>(height / 5));
  // The full size is kept beside the sub-window size so the getter can return exactly what was
  // set, including any remainder of the division by 5.
  put(r.width, width);
  put(r.height, height);
  return sendTraced(h, kCmd64, &r, __func__);
}

RESULT LumicIspHist64GetMeasuringWindow(LumicDrvHandle_t h, uint16_t *pH, uint16_t *pV, uint16_t *pW,
                                        uint16_t *pHt) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, false, rc)) return rc;
  LumicIspHist64Dev_t &r = h->ic_dev.hist64;
  return putWindow(pH, pV, pW, pHt, get(r.hOffset), get(r.vOffset), get(r.width), get(r.height));
}

RESULT LumicIspHIST64SetSubSampleRange(LumicDrvHandle_t h, uint8_t shift, uint16_t offset) {
  RESULT rc;
  if (!open(h, isp_meas::hist64Of, true, rc)) return rc;
  // The limits are those of the register fields, 3 bits for the shift and 12 for the offset; a
  // larger value would be cut off by the masks in isp_s_hist64.
  if (shift > 7 || offset > 4095) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: Invalid HIST64ogram shift %d  offset %d\n", __func__, shift, offset);
    return RET_OUT_OF_RANGE;
  }
  put(h->ic_dev.hist64.subSampleShift, shift);
  put(h->ic_dev.hist64.subSampleOffset, offset);
  return RET_SUCCESS;
}

// A coefficient above 1.992 (or not a number) is refused; units of 0.0078 reach the record.
RESULT LumicIspHist64SetCoeff(LumicDrvHandle_t h, float r, float g, float b) {
  RESULT rc;
  Hist64Context *c = open(h, isp_meas::hist64Of, true, rc);
  if (!c) return rc;
  const float given[3] = {r, g, b};
  // All three values are checked before any is stored. The negated comparison also catches a NaN,
  // for which v <= 1.992f is false.
  for (float v : given)
    if (!(v <= 1.992f)) {
      trace(0, LUMIC_ISP_HIST_ERROR, "Coefficient out of range R %f, G %f, b %f\n", static_cast<double>(r),
            static_cast<double>(g), static_cast<double>(b));
      return RET_OUT_OF_RANGE;
    }
  uint8_t LumicIspHist64Dev_t::*const units[3] = {&LumicIspHist64Dev_t::rCoeff, &LumicIspHist64Dev_t::gCoeff,
                                                  &LumicIspHist64Dev_t::bCoeff};
  for (size_t i = 0; i < 3; i++) {
    put(c->coeff[i], given[i]);
    // 1.0 / 0.0078 = 128.2 gives 128 units, and the upper limit 1.992 gives 255, the most a
    // uint8_t holds. Negative input becomes 0 units, though the context keeps the number as given.
    const double u = floor(static_cast<double>(given[i]) / 0.0078);
    put(h->ic_dev.hist64.*units[i], static_cast<uint8_t>(u > 0 ? u : 0));
  }
  return RET_SUCCESS;
}

// Returns the floats from the context, not the rounded units, so 1.0 comes back as 1.0 and not as
// 128 * 0.0078 = 0.9984. Before the first set call they are 0.
RESULT LumicIspHist64GetCoeff(LumicDrvHandle_t h, float *pR, float *pG, float *pB) {
  RESULT rc;
  Hist64Context *c = open(h, isp_meas::hist64Of, true, rc);
  if (!c) return rc;
  if (!pR || !pG || !pB) return RET_NULL_POINTER;
  *pR = get(c->coeff[0]), *pG = get(c->coeff[1]), *pB = get(c->coeff[2]);
  return RET_SUCCESS;
}

RESULT LumicIspHist64GetStatistic(LumicDrvHandle_t h, LumicIspHist64Bins_t *pBins) {
  return getBins(h, isp_meas::hist64Of, pBins, sizeof *pBins);
}

void LumicIspHist64GetStatistics(LumicDrvHandle_t h) {
  Hist64Context *c = isp_meas::hist64Of(h);
  if (!c || !h->hBinder) return;
  isp_meas::binsFromBlock(h, kCmd64Read, LUMIC_STA_OFFSET_HIST64, &c->bins, sizeof c->bins, __func__);
}

// Follows the same path as LumicIspHistSignal, except that an all-zero register reading counts as
// success and leaves the earlier bins for the callback.
void LumicIspHist64Signal(LumicDrvHandle_t h) {
  Hist64Context *c = isp_meas::hist64Of(h);
  if (!c || !h->hBinder) return;
  if (get(h->ic_dev.sta.staEnable) == 1) {
    LumicIspHist64GetStatistics(h);
  } else if (isp_block::send(h, kCmd64Read, &c->bins, true) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_HIST_ERROR, "%s: (lumic ioctl failed!)\n", __func__);
  }
  isp_meas::fire(c->cb, LUMIC_ISP_EVENT_HISTOGRAM64, &c->bins);
}

}  // extern "C"
