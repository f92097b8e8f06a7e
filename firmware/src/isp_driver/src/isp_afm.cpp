// Auto-focus measurement (group 0x04), the lower half alone: up to three windows, six result
// words (Tenengrad sums of windows 0..2, then their luminance sums).
#include "isp_block.h"

// Copies the stored auto-focus settings into the measurement registers and reads the results back.
// The shared router picks either routine from the sub-command table; both access registers at
// once, without waiting for frame end.
CREATE_TRACER(ISP_AFM_INFO, "ISP_AFM_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_AFM_ERROR, "ISP_AFM_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;

constexpr uint32_t kCtrl = 0x2000, kMask = 0x05bc, kAfIrqs = 7u << 12;
constexpr uint32_t kWindows = 0x2004, kThreshold = 0x201c, kShifts = 0x2020, kResults = 0x2024;

RESULT isp_s_afm(LumicIspDev_t *dev, void *) {
  LumicIspAfmDev_t &a = dev->afm;
  const uint32_t ctrl = isp_read_reg(dev, kCtrl), mask = isp_read_reg(dev, kMask);
  // Disabling clears just the enable bit and interrupt bits 12 to 14; window and threshold
  // registers keep their values.
  if (get(a.enable) == 0) {
    isp_write_reg(dev, kCtrl, ctrl & ~1u);
    isp_write_reg(dev, kMask, mask & ~kAfIrqs);
    return RET_SUCCESS;
  }
  for (uint32_t i = 0; i < 3; i++) {
    const LumicIspWindow_t &w = a.windows[i];
    const uint32_t h = get(w.hOffset), v = get(w.vOffset), width = get(w.width), height = get(w.height);
    const bool on = width != 0 && height != 0;
    isp_write_reg(dev, kWindows + 8 * i, on ? h << 16 | v : 0);
    // The end corner is inclusive: h 100 with width 64 gives 163 in the high half. A zero width or
    // height zeroes both words.
    isp_write_reg(dev, kWindows + 8 * i + 4, on ? (h + width - 1) << 16 | (v + height - 1) : 0);
  }
  // Each shift keeps three bits, so 9 is written as 1.
  isp_write_reg(dev, kShifts, (get(a.luminanceShift) & 7u) << 16 | (get(a.tenengradShift) & 7u));
  isp_write_reg(dev, kThreshold, get(a.threshold));
  // Enabled after the windows, shifts and threshold, so measuring starts with them in place.
  isp_write_reg(dev, kCtrl, ctrl | 1u);
  isp_write_reg(dev, kMask, mask | kAfIrqs);
  return RET_SUCCESS;
}

RESULT isp_g_afm(LumicIspDev_t *dev, void *arg) {
  if (!arg) return -1;
  auto *out = static_cast<uint32_t *>(arg);
  // The caller's buffer must hold six words.
  for (uint32_t k = 0; k < 6; k++) out[k] = isp_read_reg(dev, kResults + 4 * k);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{0x0400, isp_s_afm}, {0x0401, isp_g_afm}};

}  // namespace

const isp_block::Rows isp_block::kAfmRows = {ISP_BLOCK_AFM, 0x04, 0, "isp_drv_afmv1_priv_cmd", kSubs, 2, nullptr,
                                             isp_block::Policy::None};

extern "C" RESULT isp_drv_afmv1_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(isp_block::kAfmRows, ISP_AFM_INFO, ISP_AFM_ERROR, pDev, cmd, pArg);
}
