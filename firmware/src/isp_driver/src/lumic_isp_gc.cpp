// RGB gamma (group 0x11): three channels of 64 output values over 64 segments. The upper
// half double-buffers curves; while the ISP runs the switch and the curve wait for frame end,
// where the newest staging block is programmed.
#include <string.h>

#include "isp_block.h"

CREATE_TRACER(LUMIC_ISP_GC_INFO, "LUMIC_ISP_GC_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_GC_WARN, "LUMIC_ISP_GC_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_GC_ERROR, "LUMIC_ISP_GC_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdEnable = 0x1103, kCmdDisable = 0x1104, kCmdCurve = 0x1105;
constexpr uint32_t kCtrl = 0x0400, kCtrlGamma = 1u << 11;
// Per channel c, from 0x900 + 0x40 c: the exponents, the curve and bound ports.
constexpr uint32_t kBase = 0x0900, kStride = 0x40, kPx = 0x00, kCurveAddr = 0x2c, kCurveData = 0x30,
                   kDataxAddr = 0x34, kDataxData = 0x38;

RESULT switchGamma(LumicIspDev_t *dev, bool on) {
  LumicIspRgbGammaDev_t &g = dev->rgbgamma;
  put(g.enable, on ? 1u : 0u);  // the frame end re-sends the command that matches it
  return isp_block::deferToFrameEnd(dev, g.changed, [&] {
    const uint32_t c = isp_read_reg(dev, kCtrl);
    isp_write_reg(dev, kCtrl, on ? c | kCtrlGamma : c & ~kCtrlGamma);
  });
}
RESULT isp_enable_rgbgamma(LumicIspDev_t *dev, void *) { return switchGamma(dev, true); }
RESULT isp_disable_rgbgamma(LumicIspDev_t *dev, void *) { return switchGamma(dev, false); }

RESULT isp_s_rgbgamma(LumicIspDev_t *dev, void *arg) {
  if (!arg) return -1;
  LumicIspRgbGammaDev_t &g = dev->rgbgamma;
  // While deferred the argument is not taken: the frame end sends the newest block. The
  // pending update is taken before reading which block is newest, so a curve staged after
  // this defers again and no curve is lost between the read and the clear.
  if (!isp_block::writeNowOrDefer(dev, g.rgbgamma_data_changed)) return RET_SUCCESS;
  {
    auto *from = static_cast<LumicIspRgbGammaBlock_t *>(arg);
    if (from == &g.staging[0] || from == &g.staging[1]) from = &g.staging[get(g.data_sel) == 1 ? 0 : 1];
    LumicIspRgbGammaBlock_t &a = g.applied;
    if (from != &a) {
      // The staging block is shared with the setters' threads: read it word by word as they write it.
      auto *src = reinterpret_cast<uint32_t *>(from);
      auto *dst = reinterpret_cast<uint32_t *>(&a);
      for (size_t i = 0; i < sizeof a / 4; i++) put(dst[i], get(src[i]));
    }
    for (uint32_t c = 0; c < LUMIC_GAMMA_CHANNELS; c++)
      isp_block::writePacked(dev, kBase + kStride * c + kPx, a.ch[c].px, LUMIC_GAMMA_POINTS, 5, 6);
    for (uint32_t c = 0; c < LUMIC_GAMMA_CHANNELS; c++) {
      isp_write_reg(dev, kBase + kStride * c + kDataxAddr, 0);
      isp_write_reg(dev, kBase + kStride * c + kCurveAddr, 0);
    }
    for (uint32_t c = 0; c < LUMIC_GAMMA_CHANNELS; c++) {
      isp_write_tbl_all(dev, kBase + kStride * c + kCurveData, a.ch[c].curve, LUMIC_GAMMA_POINTS);
      isp_write_tbl_all(dev, kBase + kStride * c + kDataxData, a.ch[c].datax, LUMIC_GAMMA_BOUNDS);
    }
  }
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {
    {kCmdEnable, isp_enable_rgbgamma}, {kCmdDisable, isp_disable_rgbgamma}, {kCmdCurve, isp_s_rgbgamma}};

}  // namespace

const isp_block::Rows isp_block::kGcRows = {
    ISP_BLOCK_GC,    0x11, 13, "isp_drv_gc_priv_cmd", kSubs, 3, [](LumicIspDev_t *d) { return &d->rgbgamma.rgbgamma_data_changed; },
    isp_block::Policy::NewestWins};

namespace {

const isp_block::Rows &kGc = isp_block::kGcRows;

using isp_block::kHandle;
using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithOutput[] = {{Check::Handle, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}};

// Equal segments of 64 codes over 0..4096.
void fillDefaults(LumicIspRgbGammaBlock_t &b) {
  for (LumicIspRgbGammaChannel_t &ch : b.ch) {
    for (uint32_t i = 0; i < LUMIC_GAMMA_POINTS; i++) {
      put(ch.px[i], 6u);
      put(ch.curve[i], 0u);
    }
    for (uint32_t i = 0; i < LUMIC_GAMMA_BOUNDS; i++) put(ch.datax[i], 64u * (i + 1));
  }
}

}  // namespace

extern "C" {

RESULT isp_drv_gc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kGc, LUMIC_ISP_GC_INFO, LUMIC_ISP_GC_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspRgbGammaInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kGc, LUMIC_ISP_GC_INFO, LUMIC_ISP_GC_WARN, LUMIC_ISP_GC_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  LumicIspRgbGammaDev_t &g = h->ic_dev.rgbgamma;
  fillDefaults(g.staging[0]);
  fillDefaults(g.applied);
  put(g.enable, 0u);
  put(g.rgbgamma_data_changed, 0u);
  put(g.data_sel, 0u);
  return RET_SUCCESS;
}

RESULT LumicIspRgbGammaRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kHandle, nullptr, nullptr); }

RESULT LumicIspRgbGammaEnable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.rgbgamma.changed, 0u);
  const RESULT rc = isp_block::send(h, kCmdEnable, &h->ic_dev.rgbgamma, true);
  if (rc == RET_SUCCESS) put(h->ic_dev.rgbgamma.enable, 1u);
  return rc;
}

RESULT LumicIspRgbGammaGetConfig(LumicDrvHandle_t h, LumicIspRgbGammaTable_t *pTable) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pTable)) return rc;
  for (uint32_t c = 0; c < LUMIC_GAMMA_CHANNELS; c++)
    isp_block::getAll(pTable->curve[c], h->ic_dev.rgbgamma.applied.ch[c].curve, LUMIC_GAMMA_POINTS);
  return RET_SUCCESS;
}

RESULT LumicIspRgbGammaSetCurve(LumicDrvHandle_t h, const LumicIspRgbGammaCurve_t *pCurve,
                                const LumicIspRgbGammaTable_t *pTable) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pCurve, nullptr)) return rc;
  if (!pTable) return RET_WRONG_HANDLE;
  LumicIspRgbGammaDev_t &g = h->ic_dev.rgbgamma;
  // Write the block that does not hold the newest curve; name it only once it is complete.
  const uint32_t sel = get(g.data_sel);
  LumicIspRgbGammaBlock_t &b = g.staging[sel == 0 ? 0 : 1];
  for (uint32_t c = 0; c < LUMIC_GAMMA_CHANNELS; c++) {
    isp_block::putAll(b.ch[c].curve, pTable->curve[c], LUMIC_GAMMA_POINTS);
    isp_block::putAll(b.ch[c].px, pCurve->ch[c].px, LUMIC_GAMMA_POINTS);
    isp_block::putAll(b.ch[c].datax, pCurve->ch[c].datax, LUMIC_GAMMA_BOUNDS);
  }
  put(g.data_sel, sel == 0 ? 1u : 0u);
  if (get(g.rgbgamma_data_changed) != 0) return RET_SUCCESS;  // the pending frame end carries it
  return isp_block::send(h, kCmdCurve, &b, true);
}

}  // extern "C"
