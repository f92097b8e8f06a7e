// Green equilibration (group 0x2e): threshold and enable written at once.
#include "isp_block.h"

// Each setter stores its value in the shared ge state and then sends the block's single command,
// whose handler builds the registers from that state and ignores its argument. Storing therefore
// has to come before sending. Init only stores, so the registers first change with a later enable,
// disable or threshold call.
CREATE_TRACER(LUMIC_ISP_GE_INFO, "LUMIC_ISP_GE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_GE_WARN, "LUMIC_ISP_GE_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_GE_ERROR, "LUMIC_ISP_GE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdGe = 0x2e00;
constexpr uint32_t kCtrl = 0x0750, kAux = 0x0754;
constexpr uint32_t kThresholdBits = 0xffffu << 1;

// With enable at 0 only bit 0 is cleared: the register keeps its old threshold, and a newly stored
// one waits for the next enable. Otherwise bits 1 to 16 are replaced and bit 0 is set, so
// threshold 0x0100 gives 0x0200 | 1 = 0x0201 in the low 17 bits, with the bits above kept as read.
RESULT isp_s_ge(LumicIspDev_t *dev, void *) {
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  if (get(dev->ge.enable) == 0) {
    isp_write_reg(dev, kCtrl, ctrl & ~1u);
    return RET_SUCCESS;
  }
  isp_write_reg(dev, kCtrl, (ctrl & ~kThresholdBits) | uint32_t{get(dev->ge.threshold)} << 1 | 1u);
  isp_write_reg(dev, kAux, get(dev->ge.auxValue));
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdGe, isp_s_ge}};

}  // namespace

const isp_block::Rows isp_block::kGeRows = {ISP_BLOCK_GE, 0x2e, 38, "isp_drv_ge_priv_cmd", kSubs, 1, nullptr,
                                            isp_block::Policy::None};

namespace {

const isp_block::Rows &kGe = isp_block::kGeRows;

using isp_block::kHandle;
using isp_block::kOpen;
constexpr isp_block::Refusal kGet[] = {{Check::Handle, RET_WRONG_HANDLE},
                                       {Check::Binder, RET_WRONG_HANDLE},
                                       {Check::Initialised, RET_WRONG_STATE},
                                       {Check::Output, RET_NULL_POINTER}};

// The block's commands do not go to lastResult.
RESULT sendGe(LumicDrvHandle_t h, const char *who) {
  const RESULT rc = isp_block::send(h, kCmdGe, &h->ic_dev.ge, false);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_GE_INFO, "%s: Call lumic_ioctl failed\n", who);
  return rc;
}

// The new value stays stored even when the send fails, so the next send of this block carries it.
RESULT setEnable(LumicDrvHandle_t h, uint32_t enable, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.ge.enable, enable);
  return sendGe(h, who);
}

}  // namespace

extern "C" {

RESULT isp_drv_ge_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kGe, LUMIC_ISP_GE_INFO, LUMIC_ISP_GE_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspGeInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kGe, LUMIC_ISP_GE_INFO, LUMIC_ISP_GE_WARN, LUMIC_ISP_GE_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  put(h->ic_dev.ge.enable, 0u);
  // Nothing else in this block sets auxValue, so after Init this is what an enabled send writes to
  // kAux.
  put(h->ic_dev.ge.auxValue, uint16_t{256});
  return RET_SUCCESS;
}

RESULT LumicIspGeRelease(LumicDrvHandle_t) { return RET_SUCCESS; }

RESULT LumicIspGeEnable(LumicDrvHandle_t h) { return setEnable(h, 1, __func__); }
RESULT LumicIspGeDisable(LumicDrvHandle_t h) { return setEnable(h, 0, __func__); }

RESULT LumicIspGeSetThreshold(LumicDrvHandle_t h, uint16_t threshold) {
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  put(h->ic_dev.ge.threshold, threshold);
  return sendGe(h, __func__);
}

RESULT LumicIspGeGetThreshold(LumicDrvHandle_t h, uint32_t *pThreshold) {
  if (const RESULT rc = isp_block::refuse(h, kGet, nullptr, pThreshold)) return rc;
  *pThreshold = get(h->ic_dev.ge.threshold);
  return RET_SUCCESS;
}

}  // extern "C"
