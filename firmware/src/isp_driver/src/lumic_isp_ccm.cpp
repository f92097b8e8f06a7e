// Cross-talk matrix (group 0x24): nine coefficients and three offsets, written at once; while
// the matrix is off the identity and zero offsets are programmed instead.
#include "isp_block.h"

CREATE_TRACER(LUMIC_ISP_CCM_INFO, "LUMIC_ISP_CCM_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_CCM_WARN, "LUMIC_ISP_CCM_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_CCM_ERROR, "LUMIC_ISP_CCM_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdXtalk = 0x2400;
constexpr uint32_t kCoeff = 0x05d0, kOffsets[3] = {0x0648, 0x064c, 0x0650}, kField = 0xfff;

constexpr LumicIspXtalkDev_t defaultXtalkContext = {0, {128, 0, 0, 0, 128, 0, 0, 0, 128}, {0, 0, 0}};

RESULT isp_s_xtalk(LumicIspDev_t *dev, void *) {
  LumicIspXtalkDev_t &x = dev->xtalk;
  const bool on = get(x.enable) != 0;
  for (uint32_t i = 0; i < 9; i++)
    isp_write_reg(dev, kCoeff + 4 * i, (on ? get(x.ccMatrix[i]) : defaultXtalkContext.ccMatrix[i]) & kField);
  for (uint32_t i = 0; i < 3; i++)
    isp_write_reg(dev, kOffsets[i], (on ? get(x.ccOffset[i]) : defaultXtalkContext.ccOffset[i]) & kField);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdXtalk, isp_s_xtalk}};

}  // namespace

const isp_block::Rows isp_block::kCcmRows = {ISP_BLOCK_CCM, 0x24, 30, "isp_drv_ccm_priv_cmd", kSubs, 1, nullptr,
                                             isp_block::Policy::None};

namespace {

const isp_block::Rows &kCcm = isp_block::kCcmRows;

using isp_block::kHandle;
using isp_block::kOpen;

RESULT sendXtalk(LumicDrvHandle_t h) { return isp_block::send(h, kCmdXtalk, &h->ic_dev.xtalk, true); }

RESULT setEnable(LumicDrvHandle_t h, uint32_t enable) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitState, nullptr, nullptr)) return rc;
  put(h->ic_dev.xtalk.enable, enable);
  return sendXtalk(h);
}

RESULT sendIfEnabled(LumicDrvHandle_t h) { return get(h->ic_dev.xtalk.enable) == 1 ? sendXtalk(h) : RET_SUCCESS; }

}  // namespace

extern "C" {

RESULT isp_drv_ccm_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kCcm, LUMIC_ISP_CCM_INFO, LUMIC_ISP_CCM_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspCcmInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kCcm, LUMIC_ISP_CCM_INFO, LUMIC_ISP_CCM_WARN, LUMIC_ISP_CCM_ERROR);
  return isp_block::refuse(h, kHandle, nullptr, nullptr);
}

RESULT LumicIspCcmRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }
RESULT LumicIspCcmEnable(LumicDrvHandle_t h) { return setEnable(h, 1); }
RESULT LumicIspCcmDisable(LumicDrvHandle_t h) { return setEnable(h, 0); }

RESULT LumicIspSetCrossTalkCoefficients(LumicDrvHandle_t h, const LumicIspXTalkMatrix_t *pMatrix) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitStateRecord, pMatrix, nullptr)) return rc;
  for (uint32_t i = 0; i < 9; i++) put(h->ic_dev.xtalk.ccMatrix[i], uint32_t{pMatrix->coeff[i]});
  return sendIfEnabled(h);
}

RESULT LumicIspGetCrossTalkCoefficients(LumicDrvHandle_t h, LumicIspXTalkMatrix_t *pMatrix) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitStateOutput, nullptr, pMatrix)) return rc;
  for (uint32_t i = 0; i < 9; i++) pMatrix->coeff[i] = static_cast<uint16_t>(get(h->ic_dev.xtalk.ccMatrix[i]));
  return RET_SUCCESS;
}

RESULT LumicIspSetCrossTalkOffset(LumicDrvHandle_t h, const LumicIspXTalkOffset_t *pOffset) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitStateRecord, pOffset, nullptr)) return rc;
  uint32_t *stored = h->ic_dev.xtalk.ccOffset;
  bool same = true;
  for (uint32_t i = 0; i < 3; i++) same = same && get(stored[i]) == pOffset->offset[i];
  if (same) {
    trace(0, LUMIC_ISP_CCM_INFO, "%s: Duplicate configuration with last time\n", __func__);
    return RET_SUCCESS;
  }
  for (uint32_t i = 0; i < 3; i++) put(stored[i], uint32_t{pOffset->offset[i]});
  return sendIfEnabled(h);
}

RESULT LumicIspGetCrossTalkOffset(LumicDrvHandle_t h, LumicIspXTalkOffset_t *pOffset) {
  if (const RESULT rc = isp_block::refuse(h, isp_block::kUnitStateOutput, nullptr, pOffset)) return rc;
  for (uint32_t i = 0; i < 3; i++) pOffset->offset[i] = static_cast<uint16_t>(get(h->ic_dev.xtalk.ccOffset[i]));
  return RET_SUCCESS;
}

}  // extern "C"
