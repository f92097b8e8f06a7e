// White-balance gains (group 0x1d): gains and enable written at once.
#include "isp_block.h"

// Keeps four white-balance gains in the device record and carries them, and the block's enable
// bit, to the registers. The public functions check the handle, update the record where needed and
// send a command; the handlers then write the registers. Gains and enable are independent, so
// gains can be set while the block is off. The getter answers from the record, not from the
// hardware.
CREATE_TRACER(LUMIC_ISP_WB_INFO, "LUMIC_ISP_WB_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_WB_WARN, "LUMIC_ISP_WB_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_WB_ERROR, "LUMIC_ISP_WB_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdGains = 0x1d02, kCmdEnable = 0x1d05, kCmdDisable = 0x1d06;
constexpr uint32_t kGainG = 0x0538, kGainRB = 0x053C, kCtrl = 0x0400, kCtrlWb = 1u << 7;
constexpr uint32_t kGainMask = 0x3FFF;  // 14 bits reach the register

// Two gains share a register, one in bits 29:16 and one in 13:0: gainR 0x100 with gainB 0x180
// gives 0x01000180. A gain of 0x4001 reaches the register as 1, while the record keeps what was
// set.
RESULT isp_s_awb(LumicIspDev_t *dev, void *) {
  LumicIspWbGains_t &g = dev->wb.gains;
  isp_write_reg(dev, kGainRB, (get(g.gainR) & kGainMask) << 16 | (get(g.gainB) & kGainMask));
  isp_write_reg(dev, kGainG, (get(g.gainGr) & kGainMask) << 16 | (get(g.gainGb) & kGainMask));
  return RET_SUCCESS;
}

void isp_enable_wb(LumicIspDev_t *dev, bool on) {
  // Only bit 7 may change here: 0x01 becomes 0x81 when switched on and goes back to 0x01 when
  // switched off.
  const uint32_t c = isp_read_reg(dev, kCtrl);
  isp_write_reg(dev, kCtrl, on ? c | kCtrlWb : c & ~kCtrlWb);
}
RESULT enableWb(LumicIspDev_t *dev, void *) {
  isp_enable_wb(dev, true);
  return RET_SUCCESS;
}
RESULT disableWb(LumicIspDev_t *dev, void *) {
  isp_enable_wb(dev, false);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdGains, isp_s_awb}, {kCmdEnable, enableWb}, {kCmdDisable, disableWb}};

}  // namespace

// The 3 counts the entries of kSubs and must change with them.
const isp_block::Rows isp_block::kWbRows = {ISP_BLOCK_WB, 0x1d, 25, "isp_drv_awb_priv_cmd", kSubs, 3, nullptr,
                                            isp_block::Policy::None};

namespace {

const isp_block::Rows &kWb = isp_block::kWbRows;

using isp_block::kHandle;
using isp_block::kOpen;
// A null output pointer gives RET_INVALID_PARM, not a handle error. Reading does not ask for the
// IspUnit check that kSet has.
constexpr isp_block::Refusal kGet[] = {{Check::Handle, RET_WRONG_HANDLE},
                                       {Check::Binder, RET_WRONG_HANDLE},
                                       {Check::Initialised, RET_WRONG_STATE},
                                       {Check::Output, RET_INVALID_PARM}};
constexpr isp_block::Refusal kSet[] = {{Check::Handle, RET_WRONG_HANDLE},
                                       {Check::IspUnit, RET_WRONG_HANDLE},
                                       {Check::Binder, RET_WRONG_HANDLE},
                                       {Check::Initialised, RET_WRONG_STATE},
                                       {Check::Record, RET_INVALID_PARM}};

// The block's commands do not go to lastResult.
RESULT sendTraced(LumicDrvHandle_t h, uint32_t cmd, const char *who) {
  // The whole white-balance record is passed whichever command is sent. A failure is traced under
  // the public caller's name and returned unchanged.
  const RESULT rc = isp_block::send(h, cmd, &h->ic_dev.wb, false);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_WB_ERROR, "%s: Call lumic_ioctl failed\n", who);
  return rc;
}

}  // namespace

extern "C" {

RESULT isp_drv_awb_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kWb, LUMIC_ISP_WB_INFO, LUMIC_ISP_WB_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspWbInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kWb, LUMIC_ISP_WB_INFO, LUMIC_ISP_WB_WARN, LUMIC_ISP_WB_ERROR);
  // No gains are set and nothing is sent; the record keeps what it held until LumicIspWbSetGains
  // fills it.
  return isp_block::refuse(h, kHandle, nullptr, nullptr);
}

// Does not switch the block off; that takes a separate LumicIspWbDisable.
RESULT LumicIspWbRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }

RESULT LumicIspWbEnable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  return sendTraced(h, kCmdEnable, __func__);
}

RESULT LumicIspWbDisable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  return sendTraced(h, kCmdDisable, __func__);
}

RESULT LumicIspWbGetGains(LumicDrvHandle_t h, LumicIspWbGains_t *pGains) {
  if (const RESULT rc = isp_block::refuse(h, kGet, nullptr, pGains)) return rc;
  // The braces below fill the struct by position, so their order must follow its declaration.
  LumicIspWbGains_t &g = h->ic_dev.wb.gains;
  *pGains = {get(g.gainR), get(g.gainGr), get(g.gainGb), get(g.gainB)};
  return RET_SUCCESS;
}

RESULT LumicIspWbSetGains(LumicDrvHandle_t h, const LumicIspWbGains_t *pGains) {
  if (const RESULT rc = isp_block::refuse(h, kSet, pGains, nullptr)) return rc;
  LumicIspWbGains_t &g = h->ic_dev.wb.gains;
  // Stored before sending, because isp_s_awb takes the gains from the record. If the command
  // fails, the getter still reports the new values.
  put(g.gainR, pGains->gainR);
  put(g.gainGr, pGains->gainGr);
  put(g.gainGb, pGains->gainGb);
  put(g.gainB, pGains->gainB);
  return sendTraced(h, kCmdGains, __func__);
}

}  // extern "C"
