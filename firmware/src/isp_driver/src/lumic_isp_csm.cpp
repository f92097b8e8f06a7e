// Colour space matrix (group 0x23): RGB to YCbCr coefficients and the two output ranges,
// deferred to frame end while the ISP runs. What the next programming writes beside the
// ranges is a set of flags: a range call adds its own and keeps a waiting coefficient update.
#include "isp_block.h"

CREATE_TRACER(LUMIC_ISP_CSM_INFO, "LUMIC_ISP_CSM_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_CSM_WARN, "LUMIC_ISP_CSM_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_CSM_ERROR, "LUMIC_ISP_CSM_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdCc = 0x2300;
constexpr uint32_t kCoeff = 0x0570, kCtrl = 0x0400, kLumaFull = 1u << 13, kChromaFull = 1u << 14;

// BT.601 limited range, 1/128 units, 9-bit two's complement.
constexpr int16_t csmCoeffDefault[9] = {0x021, 0x040, 0x00d, 0x1ed, 0x1db, 0x038, 0x038, 0x1d1, 0x1f7};

RESULT isp_s_cc(LumicIspDev_t *dev, void *) {
  LumicIspCcDev_t &c = dev->cc;
  return isp_block::deferToFrameEnd(dev, c.changed, [&] {
    if (get(c.enable) == 0) {
      put(c.lumaFullRange, 0u);
      put(c.chromaFullRange, 0u);
      isp_block::putAll(c.coeff, csmCoeffDefault, 9);
    }
    const uint32_t ctrl = isp_read_reg(dev, kCtrl) & ~(kLumaFull | kChromaFull);
    isp_write_reg(dev, kCtrl, ctrl | (get(c.lumaFullRange) ? kLumaFull : 0) | (get(c.chromaFullRange) ? kChromaFull : 0));
    const uint32_t update = std::atomic_ref<uint32_t>(c.coeff_update).exchange(0);
    if (update & LUMIC_CC_UPDATE_COEFF)
      for (uint32_t i = 0; i < 9; i++) isp_write_reg(dev, kCoeff + 4 * i, static_cast<uint16_t>(get(c.coeff[i])));
  });
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdCc, isp_s_cc}};

}  // namespace

const isp_block::Rows isp_block::kCsmRows = {isp_block::kUnlisted, 0x23, 33, "isp_drv_csm_priv_cmd", kSubs, 1,
                                             [](LumicIspDev_t *d) { return &d->cc.changed; }, isp_block::Policy::Resend};

namespace {

const isp_block::Rows &kCsm = isp_block::kCsmRows;

using isp_block::kHandle;
using isp_block::kOpen;

// The ranges in the order they are examined, each stored before the next is looked at.
struct RangeRow {
  uint32_t LumicIspCcDev_t::*full;
  isp_block::Range range;
};
constexpr RangeRow kRanges[] = {
    {&LumicIspCcDev_t::lumaFullRange, {1, 2, "%s: luminance conversion range not supported (%d)\n", RET_NOT_SUPPORT}},
    {&LumicIspCcDev_t::chromaFullRange,
     {1, 2, "%s: crominance conversion range not supported (%d)\n", RET_NOT_SUPPORT}},
};

// A new setting starts the frame-end cycle afresh.
RESULT program(LumicDrvHandle_t h, uint32_t update, const char *who) {
  LumicIspCcDev_t &c = h->ic_dev.cc;
  std::atomic_ref<uint32_t>(c.coeff_update).fetch_or(update);
  put(c.enable, 1u);
  put(c.changed, 0u);
  const RESULT rc = isp_block::send(h, kCmdCc, &c, true);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_CSM_ERROR, "%s: call lumic_ioctl failed\n", who);
  return rc;
}

}  // namespace

extern "C" {

RESULT isp_drv_csm_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kCsm, LUMIC_ISP_CSM_INFO, LUMIC_ISP_CSM_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspCsmInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kCsm, LUMIC_ISP_CSM_INFO, LUMIC_ISP_CSM_WARN, LUMIC_ISP_CSM_ERROR);
  return isp_block::refuse(h, kHandle, nullptr, nullptr);
}

RESULT LumicIspCsmRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }

RESULT LumicIspSetColorConversionCoefficients(LumicDrvHandle_t h, const LumicIspCsmCoefficients_t *pCoeff) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitStateRecord, pCoeff, nullptr)) return rc;
  isp_block::putAll(h->ic_dev.cc.coeff, pCoeff->coeff, 9);
  return program(h, LUMIC_CC_UPDATE_COEFF, __func__);
}

RESULT LumicIspSetColorConversionRange(LumicDrvHandle_t h, uint32_t lumaRange, uint32_t chromaRange) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitState, nullptr, nullptr)) return rc;
  const uint32_t given[] = {lumaRange, chromaRange};
  for (size_t i = 0; i < 2; i++) {
    if (isp_block::outOfRange(LUMIC_ISP_CSM_WARN, __func__, kRanges[i].range, given[i]) != RET_SUCCESS) {
      trace(0, LUMIC_ISP_CSM_ERROR, "%s: call SetColorConversionRange failed\n", __func__);
      return kRanges[i].range.code;
    }
    put(h->ic_dev.cc.*kRanges[i].full, given[i] == LUMIC_ISP_COLOR_CONV_RANGE_FULL ? 1u : 0u);
  }
  const RESULT rc = program(h, LUMIC_CC_UPDATE_RANGE, __func__);
  put(h->ispCtx->yConvRange, lumaRange);
  put(h->ispCtx->crConvRange, chromaRange);
  return rc;
}

RESULT LumicIspGetColorConversionRange(LumicDrvHandle_t h, uint32_t *pLumaRange, uint32_t *pChromaRange) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitState, nullptr, nullptr)) return rc;
  if (!pLumaRange || !pChromaRange) return RET_INVALID_PARM;
  *pLumaRange = get(h->ispCtx->yConvRange);
  *pChromaRange = get(h->ispCtx->crConvRange);
  return RET_SUCCESS;
}

}  // extern "C"
