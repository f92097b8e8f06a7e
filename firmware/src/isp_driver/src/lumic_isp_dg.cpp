// Digital gain (group 0x0a): four U8.8 gains written at once; the enable, a bit of ISP_CTRL,
// waits for frame end while the ISP runs.
#include "isp_block.h"

// Keeps the four gains and the enable flag in dev->dgain and turns them into register writes. A
// public call runs its refusal list, updates that shared record and sends a command; kSubs maps
// the command to one of two handlers, which take their values from the record and ignore the
// argument. The getters answer from the same record, so they report what was last stored, even if
// a register write is still waiting.
CREATE_TRACER(LUMIC_ISP_DG_INFO, "LUMIC_ISP_DG_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_DG_WARN, "LUMIC_ISP_DG_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_DG_ERROR, "LUMIC_ISP_DG_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdGains = 0x0a00, kCmdEnable = 0x0a01;
constexpr uint32_t kGainRB = 0x04F0, kGainG = 0x04F4, kCtrl = 0x0400, kCtrlDg = 1u << 19;

RESULT isp_s_digital_gain(LumicIspDev_t *dev, void *) {
  LumicIspDgConfig_t &g = dev->dgain.gains;
  (void)isp_read_reg(dev, kGainRB);
  (void)isp_read_reg(dev, kGainG);
  // Red takes the upper half and blue the lower: 1.5 (0x0180) and 1.0 (0x0100) give 0x01800100.
  // Widening to uint32_t first keeps the shift unsigned for gains of 0x8000 and above.
  isp_write_reg(dev, kGainRB, uint32_t{get(g.gainR)} << 16 | get(g.gainB));
  isp_write_reg(dev, kGainG, uint32_t{get(g.gainGr)} << 16 | get(g.gainGb));
  return RET_SUCCESS;
}

RESULT isp_enable_digital_gain(LumicIspDev_t *dev, void *) {
  return isp_block::deferToFrameEnd(dev, *isp_block::kDgRows.pending(dev), [&] {
    // Read inside the callback, so the other ISP_CTRL bits are the ones in force when the write
    // happens.
    const uint32_t c = isp_read_reg(dev, kCtrl);
    isp_write_reg(dev, kCtrl, get(dev->dgain.enable) == 1 ? c | kCtrlDg : c & ~kCtrlDg);
  });
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdGains, isp_s_digital_gain}, {kCmdEnable, isp_enable_digital_gain}};

}  // namespace

// The 2 is the length of kSubs and has to follow it. The lambda hands out dgain.changed, the flag
// the enable handler defers on and setEnable clears.
const isp_block::Rows isp_block::kDgRows = {
    ISP_BLOCK_DG, 0x0a, 7, "isp_drv_dg_priv_cmd", kSubs, 2, [](LumicIspDev_t *d) { return &d->dgain.changed; },
    isp_block::Policy::Resend};

namespace {

const isp_block::Rows &kDg = isp_block::kDgRows;

using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kStatus[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}, {Check::Initialised, RET_WRONG_STATE}};

void storeGains(LumicIspDgConfig_t &to, const LumicIspDgConfig_t &from) {
  put(to.gainR, from.gainR);
  put(to.gainB, from.gainB);
  put(to.gainGr, from.gainGr);
  put(to.gainGb, from.gainGb);
}

// A new enable value starts the frame-end cycle afresh.
RESULT setEnable(LumicDrvHandle_t h, uint32_t enable) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.dgain.changed, 0u);
  put(h->ic_dev.dgain.enable, enable);
  return isp_block::send(h, kCmdEnable, &h->ic_dev.dgain, true);
}

}  // namespace

extern "C" {

RESULT isp_drv_dg_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kDg, LUMIC_ISP_DG_INFO, LUMIC_ISP_DG_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspDgInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kDg, LUMIC_ISP_DG_INFO, LUMIC_ISP_DG_WARN, LUMIC_ISP_DG_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.dgain.enable, 0u);
  // The empty record makes all four gains 0, which is 0.0 in U8.8 and not unity; real gains come
  // from LumicIspDgSetConfig.
  storeGains(h->ic_dev.dgain.gains, LumicIspDgConfig_t{});
  put(h->ic_dev.dgain.changed, 0u);
  // The cleared enable goes out ahead of the zero gains, and if it fails the gains are not sent.
  if (const RESULT rc = isp_block::send(h, kCmdEnable, &h->ic_dev.dgain, true)) return rc;
  return isp_block::send(h, kCmdGains, &h->ic_dev.dgain, true);
}

// Only checks the handle; the stored gains, the enable and the registers stay as they are.
RESULT LumicIspDgRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }

RESULT LumicIspDgSetConfig(LumicDrvHandle_t h, const LumicIspDgConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  // The gains are taken as they come, with no range check.
  storeGains(h->ic_dev.dgain.gains, *pConfig);
  return isp_block::send(h, kCmdGains, &h->ic_dev.dgain, true);
}

RESULT LumicIspDgGetConfig(LumicDrvHandle_t h, LumicIspDgConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  LumicIspDgConfig_t &g = h->ic_dev.dgain.gains;
  *pConfig = {get(g.gainR), get(g.gainB), get(g.gainGr), get(g.gainGb)};
  return RET_SUCCESS;
}

RESULT LumicIspDgEnable(LumicDrvHandle_t h) { return setEnable(h, 1); }
RESULT LumicIspDgDisable(LumicDrvHandle_t h) { return setEnable(h, 0); }

RESULT LumicIspDgIsActivated(LumicDrvHandle_t h, uint32_t *pEnabled) {
  if (const RESULT rc = isp_block::refuse(h, kStatus, nullptr, pEnabled)) return rc;
  *pEnabled = get(h->ic_dev.dgain.enable);
  return RET_SUCCESS;
}

}  // extern "C"
