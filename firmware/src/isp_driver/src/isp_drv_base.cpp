// The base group (0x00): input and acquisition set-up, ISP off, stream start and stop, the
// output and input multiplexer, noise-reduction relocation, clock gating, low power and the
// safety reset; the output paths' resize scaler.
#include "brn_sleep.h"

#include "isp_block.h"
#include "isp_drv_priv.h"
#include "trace.h"
#include "virtual_hal_api.h"

// Programs the ISP's input, stream control, multiplexer, clocks and resize scalers, mostly by
// copying settings from the device structure into registers. Commands enter through
// isp_drv_base_priv_cmd and reach their routine by way of kBaseSubs, while isp_disable, isp_s_mux
// and isp_set_scaling can also be called directly. Order matters, because some steps read back
// what others wrote: isp_set_scaling may take its input size from the window isp_s_input
// programmed, and starting a stream in low power derives clock bits from the module registers as
// they stand.
USE_TRACER(ISP_DRV_INFO);
USE_TRACER(ISP_DRV_ERROR);

namespace {

// ISP control register 0x0400.
constexpr uint32_t kCtrl = 0x0400;
constexpr uint32_t kCtrlEnable = 1u << 0, kCtrlBit4 = 1u << 4, kCtrlBit9 = 1u << 9, kCtrlCfgUpd = 1u << 10;
[[maybe_unused]] constexpr uint32_t kCtrlNrRelocOff = 1u << 28;  // the register's fact, not set here yet
constexpr uint32_t kAcqProp = 0x0404, kAcqH = 0x0408, kAcqV = 0x040C, kAcqW = 0x0410, kAcqHt = 0x0414;
constexpr uint32_t kCaptureCount = 0x0418;
constexpr uint32_t kOutH = 0x0594, kOutV = 0x0598, kOutW = 0x059C, kOutHt = 0x05A0;
constexpr uint32_t kIrqMask = 0x05BC, kStartMask = 0x67F1002F;
constexpr uint32_t kIsH = 0x2308, kIsV = 0x230C, kIsW = 0x2310, kIsHt = 0x2314;
constexpr uint32_t kDummyBlank = 0x3E60;
constexpr uint32_t kMux = 0x0018;
constexpr uint32_t kClock = 0x0010, kClockGates = 0x0FE00000, kRawClock = 0x0054;
constexpr uint32_t kSoftReset = 0x0014;

// A field of `width` bits at `shift` replaced by v.
constexpr uint32_t field(uint32_t reg, unsigned shift, unsigned width, uint32_t v) {
  const uint32_t m = ((width == 32 ? 0u : (1u << width)) - 1u) << shift;
  return (reg & ~m) | ((v << shift) & m);
}
constexpr uint32_t bit(uint32_t reg, unsigned shift, bool on) { return field(reg, shift, 1, on ? 1 : 0); }

// The control register is read first but written last, so the new mode goes in only after the
// acquisition settings and the windows are in place.
RESULT isp_s_input(LumicIspDev_t *dev, void *) {
  const LumicIspInputCfg_t &in = dev->input;
  const uint32_t ctrl = field(isp_read_reg(dev, kCtrl), 1, 3, in.mode);
  // Starting from the current value keeps bit 11 and bits 16 and up, which no field below covers.
  uint32_t p = isp_read_reg(dev, kAcqProp);
  p = field(p, 0, 1, in.sampleEdge);
  p = field(p, 1, 1, in.hSyncPol);
  p = field(p, 2, 1, in.vSyncPol);
  p = field(p, 3, 2, in.bayerPattern);
  p = field(p, 5, 2, in.conv422);
  p = field(p, 7, 2, in.ccirSeq);
  p = field(p, 9, 2, in.fieldSelection);
  p = field(p, 12, 3, in.inputSelection);
  p = field(p, 15, 1, in.latencyFifo);
  isp_write_reg(dev, kAcqProp, p);
  isp_write_reg(dev, kAcqH, in.acqWindow.hOffset);
  isp_write_reg(dev, kAcqV, in.acqWindow.vOffset);
  isp_write_reg(dev, kAcqW, in.acqWindow.width);
  isp_write_reg(dev, kAcqHt, in.acqWindow.height);
  isp_write_reg(dev, kOutH, in.outWindow.hOffset & 0x3FFFu);
  isp_write_reg(dev, kOutV, in.outWindow.vOffset & 0x3FFFu);
  isp_write_reg(dev, kOutW, in.outWindow.width & 0x7FFFu);
  isp_write_reg(dev, kOutHt, in.outWindow.height & 0x3FFFu);
  isp_write_reg(dev, kIsH, in.isWindow.hOffset & 0x3FFFu);
  isp_write_reg(dev, kIsV, in.isWindow.vOffset & 0x3FFFu);
  isp_write_reg(dev, kIsW, in.isWindow.width & 0x3FFFu);
  isp_write_reg(dev, kIsHt, in.isWindow.height & 0x3FFFu);
  isp_write_reg(dev, kDummyBlank, (0x039Cu << 16) | in.acqWindow.width);  // dummy blanking
  isp_write_reg(dev, kCtrl, ctrl);
  return RET_SUCCESS;
}

RESULT disableRoutine(LumicIspDev_t *dev, void *) { return isp_disable(dev); }

// Writes 0 or 1, since the enable flag is bit 0. A null argument is accepted and still answers
// success.
RESULT is_isp_enable_routine(LumicIspDev_t *dev, void *arg) {
  if (arg) *static_cast<uint32_t *>(arg) = is_isp_enable(dev);
  return RET_SUCCESS;
}

RESULT isp_stop_stream(LumicIspDev_t *dev, void *) {
  // Cleared before the shutdown, so the interrupt sources are already masked when the enable bit
  // drops.
  isp_write_reg(dev, kIrqMask, 0);
  return isp_disable(dev);
}

// Recomputes selected bits of the clock register from the state of the modules, so these must be
// programmed beforehand. If the virtual mode cannot be read, the work goes on with mode 0, unlike
// isp_s_mux, which gives up.
void isp_set_low_power(LumicIspDev_t *dev) {
  uint32_t mode = 0;
  if (VirtualHalGetVirtualMode(isp_block::regPath(dev), &mode) != RET_SUCCESS) {
    trace(0, ISP_DRV_ERROR, "%s VirtualHalGetVirtualMode is failed!\n", __func__);
    mode = 0;
  }
  uint32_t c = isp_read_reg(dev, kClock);
  bool any = false;
  // Bit 0 in one of the four registers is enough; once it is found, the remaining ones are not
  // read.
  for (uint32_t r : {0x7F94u, 0x7FA0u, 0x7FACu, 0x7FB8u}) any = any || (isp_read_reg(dev, r) & 1u);
  c = bit(c, 7, any);
  c = bit(c, 17, any);
  // The three scaler control registers count as in use when a bit other than 9 and 10 is set.
  // isp_set_scaling sets bit 9 even when no size changes, so without the mask a scaler holding
  // just 0x200 would turn its clock bit on.
  c = bit(c, 3, isp_read_reg(dev, 0x0C00) & ~0x600u);
  c = bit(c, 4, isp_read_reg(dev, 0x1000) & ~0x600u);
  c = bit(c, 22, isp_read_reg(dev, 0x1100) & ~0x600u);
  c = bit(c, 6, isp_read_reg(dev, 0x1300) & 0x1FFu);
  c = bit(c, 13, isp_read_reg(dev, 0x3300) & 1u);
  c = bit(c, 20, isp_read_reg(dev, 0x6300) & 1u);
  c = bit(c, 23, isp_read_reg(dev, 0x7000) & 0x40u);
  for (unsigned b : {15u, 16u, 21u, 24u, 25u, 26u, 27u}) c = bit(c, b, mode != 0);
  isp_write_reg(dev, kClock, c);
}

RESULT isp_start_stream(LumicIspDev_t *dev, void *arg) {
  // A null argument means a count of 0. The register takes 10 bits, so 1023 is the largest count
  // that survives the mask below.
  const uint32_t frames = arg ? *static_cast<const uint32_t *>(arg) : 0;
  if (dev->lowPower == 1) isp_set_low_power(dev);
  isp_write_reg(dev, kCaptureCount, frames & 0x3FFu);
  isp_write_reg(dev, kIrqMask, isp_read_reg(dev, kIrqMask) | kStartMask);
  const uint32_t c = isp_read_reg(dev, kCtrl);
  // Both control writes build on the one value read above: the first sets enable and bit 4, the
  // raw one repeats them and adds bit 9 and the configuration update.
  isp_write_reg(dev, kCtrl, c | kCtrlEnable | kCtrlBit4);
  isp_raw_write_reg(dev, kCtrl, c | kCtrlEnable | kCtrlBit4 | kCtrlBit9 | kCtrlCfgUpd);
  (void)isp_raw_read_reg(dev, kCtrl);
  return RET_SUCCESS;
}

RESULT isp_ioc_disable_isp_off(LumicIspDev_t *dev, void *) {
  // Bit 0 is part of kStartMask, so the next stream start sets it again.
  isp_write_reg(dev, kIrqMask, isp_read_reg(dev, kIrqMask) & ~1u);
  return RET_SUCCESS;
}

RESULT muxRoutine(LumicIspDev_t *dev, void *) { return isp_s_mux(dev); }

RESULT isp_set_nr_reloc(LumicIspDev_t *dev, void *) {
  isp_write_reg(dev, kCtrl, bit(isp_read_reg(dev, kCtrl), 28, dev->input.nrRelocDisable != 0));
  return RET_SUCCESS;
}

RESULT isp_set_clock_gating(LumicIspDev_t *dev, void *) {
  // Sets bits 21 to 27 and never clears them here; a later low-power start recomputes all seven.
  isp_write_reg(dev, kClock, isp_read_reg(dev, kClock) | kClockGates);
  isp_raw_write_reg(dev, kRawClock, 0x03FFFFFF);
  return RET_SUCCESS;
}

// Pulses bit 0 for at least 100 microseconds. Both writes use the value read beforehand, so the
// other bits are kept and bit 0 ends at 0 even if it was set on entry.
RESULT isp_safety_reset(LumicIspDev_t *dev, void *) {
  const uint32_t r = isp_read_reg(dev, kSoftReset);
  isp_write_reg(dev, kSoftReset, r | 1u);
  usleep(100);
  isp_write_reg(dev, kSoftReset, r & ~1u);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kBaseSubs[] = {
    {ISP_DRV_CMD_S_INPUT, isp_s_input},
    {ISP_DRV_CMD_DISABLE, disableRoutine},
    {ISP_DRV_CMD_IS_ENABLE, is_isp_enable_routine},
    {ISP_DRV_CMD_STOP_STREAM, isp_stop_stream},
    {ISP_DRV_CMD_START_STREAM, isp_start_stream},
    {ISP_DRV_CMD_DISABLE_ISP_OFF, isp_ioc_disable_isp_off},
    {ISP_DRV_CMD_S_MUX, muxRoutine},
    {ISP_DRV_CMD_NR_RELOC, isp_set_nr_reloc},
    {ISP_DRV_CMD_CLOCK_GATING, isp_set_clock_gating},
    {ISP_DRV_CMD_SAFETY_RESET, isp_safety_reset},
};
constexpr isp_block::Rows kBase = {ISP_BLOCK_COUNT, 0x00, 0, "isp_drv_base_priv_cmd", kBaseSubs,
                                   sizeof kBaseSubs / sizeof kBaseSubs[0], nullptr, isp_block::Policy::None};

constexpr uint32_t kScalerBase[3] = {0x0C00, 0x1000, 0x1100};

}  // namespace

extern "C" {

RESULT isp_drv_base_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kBase, ISP_DRV_INFO, ISP_DRV_ERROR, pDev, cmd, pArg);
}

uint32_t is_isp_enable(LumicIspDev_t *pDev) { return isp_read_reg(pDev, kCtrl) & kCtrlEnable; }

// Shuts down in three steps from one read: enable is dropped first, then bit 4, and only then is
// the update requested. A control value of 0x11 goes through 0x10 and 0x00 to 0x400.
RESULT isp_disable(LumicIspDev_t *pDev) {
  const uint32_t v = isp_read_reg(pDev, kCtrl);
  isp_write_reg(pDev, kCtrl, v & ~kCtrlEnable);
  isp_write_reg(pDev, kCtrl, v & ~(kCtrlEnable | kCtrlBit4));
  isp_write_reg(pDev, kCtrl, (v & ~(kCtrlEnable | kCtrlBit4)) | kCtrlCfgUpd);
  return RET_SUCCESS;
}

RESULT isp_s_mux(LumicIspDev_t *pDev) {
  uint32_t mode = 0;
  // A failure returns before the multiplexer register is touched, so the old routing stays.
  if (const RESULT rc = VirtualHalGetVirtualMode(isp_block::regPath(pDev), &mode); rc != RET_SUCCESS) {
    trace(0, ISP_DRV_ERROR, "%s VirtualHalGetVirtualMode is failed, ret = %d\n", __func__, rc);
    return -1;
  }
  const LumicIspMuxCfg_t &m = pDev->mux;
  uint32_t r = isp_read_reg(pDev, kMux);
  r = field(r, 0, 2, m.pathMode);
  r = field(r, 11, 1, m.ctrlBit11);
  // An active pixel count overrides the configured mask and turns on all three path bits.
  r = field(r, 12, 3, pDev->fusa.pixelCountEnable == 1 ? 7u : m.pathEnableMask);
  r = field(r, 10, 1, m.ctrlBit10);
  r = field(r, 4, 3, m.ctrlBits6_4);
  r = field(r, 8, 2, m.ifSelectValue);
  r = field(r, 29, 1, m.irSelect);
  r = field(r, 30, 1, m.ctrlBit30);
  r = field(r, 18, 1, m.ctrlBit18);
  if (mode == VIRTUAL_HAL_TYPE_GENERAL) r |= 1u << 19;
  isp_write_reg(pDev, kMux, r);
  return RET_SUCCESS;
}

// Returns a ratio with 16 fractional bits; equal sizes give 0x10000. Enlarging uses the sizes less
// one: 640 to 1280 gives (639 << 16) / 1279 = 32742. Shrinking uses the plain ratio, raised by one
// if truncation would leave the last input sample short of the last output sample: 1000 to 999
// gives 65470, and 65470 * 999 is below 998 << 16, so the result is 65471.
uint32_t getScaleFactor(uint32_t in, uint32_t out) {
  if (in < out) return out - 1 == 0 ? 0 : ((in - 1) << 16) / (out - 1);
  if (in > out) {
    uint32_t f = (out << 16) / in;
    if (f * (in - 1) < ((out - 1) << 16)) f++;
    return f;
  }
  return 0x10000;
}

int isp_set_scaling(uint32_t path, LumicIspDev_t *pDev, uint32_t fromIsWindow, uint32_t fromCrop) {
  if (path > 2) return -22;
  const LumicMiPathConfig_t &p = pDev->miCfg.path[path];
  // With no scaling asked for and no other input source, the scaler registers are left as they
  // are.
  if (p.hScale == 0 && p.vScale == 0 && !fromIsWindow && !fromCrop) return 0;
  const uint32_t base = kScalerBase[path];
  const uint32_t ctrl = isp_read_reg(pDev, base);
  uint32_t inW = p.inWidth, inH = p.inHeight;
  // The crop window wins when both flags are 1. Any other nonzero flag gets past the early return
  // but keeps the path's own input size.
  if (fromCrop == 1) {
    inW = pDev->crop.path[path].window.width;
    inH = pDev->crop.path[path].window.height;
  } else if (fromIsWindow == 1) {
    inW = isp_read_reg(pDev, kIsW);
    inH = isp_read_reg(pDev, kIsHt);
  }
  const uint32_t outW = p.outWidth, outH = p.outHeight;
  // Widths are always halved for the second pair of sizes, the output height only in data mode 5.
  // Its input height stays whole, so 1080 lines in and out in mode 5 still shrink 1080 to 540,
  // with factor 32768.
  const uint32_t cInW = inW / 2, cOutW = outW / 2, cOutH = p.scalerDataMode == 5 ? outH / 2 : outH;
  struct Pair {
    uint32_t in, out, factor, phase;
  } pairs[4] = {{inW, outW, 0, 0}, {inH, outH, 0, 0}, {cInW, cOutW, 0, 0}, {inH, cOutH, 0, 0}};
  // On even device indexes in tile mode the truncated ratio is kept and its remainder becomes the
  // phase: 1000 to 999 gives factor 65470 and phase 464. Otherwise the phase is 0.
  const bool tileEven = pDev->miCfg.tileMode == 1 && pDev->devIndex % 2 == 0;
  for (Pair &q : pairs) {
    if (tileEven) {
      q.factor = q.in ? (q.out << 16) / q.in : 0;
      q.phase = ((q.out << 16) - q.factor * q.in) & 0xFFFF;
    } else {
      q.factor = q.in ? getScaleFactor(q.in, q.out) : 0;
      q.phase = 0;
    }
  }
  const Pair &yh = pairs[0], &yv = pairs[1], &ch = pairs[2], &cv = pairs[3];
  isp_write_reg(pDev, base + 0x24, cv.phase & 0xFFFF);
  isp_write_reg(pDev, base + 0x20, yv.phase & 0xFFFF);
  isp_write_reg(pDev, base + 0x1C, ch.phase & 0xFFFF);
  isp_write_reg(pDev, base + 0x18, yh.phase & 0xFFFF);
  // The registers hold 16 bits, so the 0x10000 of equal sizes is stored as 0; the matching enable
  // bit below is then clear.
  isp_write_reg(pDev, base + 0x14, cv.factor & 0xFFFF);
  isp_write_reg(pDev, base + 0x10, yv.factor & 0xFFFF);
  isp_write_reg(pDev, base + 0x0C, ch.factor & 0xFFFF);
  isp_write_reg(pDev, base + 0x08, ch.factor & 0xFFFF);
  isp_write_reg(pDev, base + 0x04, yh.factor & 0xFFFF);
  uint32_t bits = 0;
  // Bits 0 to 3 mark a changed size and bits 4 to 7 an enlargement. 1920x1080 to 1280x720 outside
  // mode 5 gives 0x0F, while doubling 640x480 gives 0xFF.
  bits |= (inW != outW) << 0;
  bits |= (cInW != cOutW) << 1;
  bits |= (inH != outH) << 2;
  bits |= (inH != cOutH) << 3;
  bits |= (inW < outW) << 4;
  bits |= (cInW < cOutW) << 5;
  bits |= (inH < outH) << 6;
  bits |= (inH < cOutH) << 7;
  // Written last, so factors and phases are in place before the scaler is switched on. Bits above
  // the low byte keep their earlier value, apart from bit 9, which is set.
  isp_write_reg(pDev, base, (ctrl & ~0xFFu) | bits | (1u << 9));
  return 0;
}

int checkRgbirUsage(uint32_t) { return 0; }

}  // extern "C"
