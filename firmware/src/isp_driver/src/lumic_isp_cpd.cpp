// Companding (group 7): a 64-segment expansion curve and four black levels. While the ISP
// runs, the curve tables wait for frame end and the upper half keeps the first curve taken in
// until they are written.
#include "isp_block.h"

CREATE_TRACER(LUMIC_ISP_COMPAND_DRV_INFO, "LUMIC_ISP_COMPAND_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_COMPAND_DRV_WARN, "LUMIC_ISP_COMPAND_DRV_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_COMPAND_DRV_ERROR, "LUMIC_ISP_COMPAND_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdComp = 0x0700, kCmdBls = 0x0701;
constexpr uint32_t kCtrl = 0x3200, kCtrlExpand = 1u << 0, kCtrlBit2 = 1u << 2, kCtrlBls = 1u << 3;
constexpr uint32_t kBls = 0x3204, kPx = 0x3214, kYIndex = 0x326c, kYData = 0x3270, kXIndex = 0x327c,
                   kXData = 0x3280;
constexpr uint32_t kMax24 = 0xffffff;

RESULT isp_s_comp_bls(LumicIspDev_t *dev, void *) {
  LumicIspCmpdDev_t &c = dev->comp;
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  trace(0, LUMIC_ISP_COMPAND_DRV_INFO, "enter %s\n", __func__);
  const uint32_t on = get(c.blsEnable);
  if (on == 1)
    for (uint32_t i = 0; i < 4; i++) isp_write_reg(dev, kBls + 4 * i, get(c.bls[i]));
  isp_write_reg(dev, kCtrl, (ctrl & ~kCtrlBls) | ((on & 1) ? kCtrlBls : 0));
  return RET_SUCCESS;
}

void isp_s_comp_expand_curve(LumicIspDev_t *dev) {
  LumicIspCmpdDev_t &c = dev->comp;
  isp_write_reg(dev, kXIndex, 0);
  uint32_t sum = 0;
  for (uint32_t k = 0; k < LUMIC_CMPD_POINTS - 1; k++) {
    const uint32_t px = get(c.curvePx[k]);
    if (px < 32) sum += 1u << px;
    sum = sum > kMax24 ? kMax24 : sum;
    put(c.curveXPos[k], sum);
  }
  isp_write_tbl_all(dev, kXData, c.curveXPos, LUMIC_CMPD_POINTS - 1);
  isp_write_reg(dev, kYIndex, 0);
  for (uint32_t k = 0; k < LUMIC_CMPD_POINTS; k++) {
    const uint32_t y = get(c.curveY[k]);
    put(c.curveYOut[k], y > kMax24 ? kMax24 : y);
  }
  isp_write_tbl_all(dev, kYData, c.curveYOut, LUMIC_CMPD_POINTS);
}

void isp_s_comp_expand(LumicIspDev_t *dev) {
  LumicIspCmpdDev_t &c = dev->comp;
  isp_block::writePacked(dev, kPx, c.curvePx, LUMIC_CMPD_POINTS, 5, 6);
  isp_block::deferToFrameEnd(dev, c.comp_w_data_changed, [&] { isp_s_comp_expand_curve(dev); },
                             isp_block::Policy::FirstTableWins);
}

RESULT isp_s_comp(LumicIspDev_t *dev, void *) {
  trace(0, LUMIC_ISP_COMPAND_DRV_INFO, "enter %s\n", __func__);
  isp_s_comp_bls(dev, nullptr);
  const uint32_t expand = get(dev->comp.expandEnable);
  if (expand == 1) isp_s_comp_expand(dev);
  const uint32_t ctrl = isp_read_reg(dev, kCtrl) & ~(kCtrlExpand | kCtrlBit2);
  isp_write_reg(dev, kCtrl, ctrl | (expand & 1));
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdComp, isp_s_comp}, {kCmdBls, isp_s_comp_bls}};

}  // namespace

const isp_block::Rows isp_block::kCpdRows = {
    ISP_BLOCK_CPD, 0x07, 5, "isp_drv_cpd_priv_cmd", kSubs, 2, [](LumicIspDev_t *d) { return &d->comp.comp_w_data_changed; },
    isp_block::Policy::FirstTableWins};

namespace {

const isp_block::Rows &kCpd = isp_block::kCpdRows;

using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kUnit[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::IspUnit, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kBlsSet[] = {{Check::Handle, RET_WRONG_HANDLE},
                                          {Check::IspUnit, RET_WRONG_HANDLE},
                                          {Check::Binder, RET_WRONG_HANDLE},
                                          {Check::Record, RET_INVALID_PARM}};
constexpr isp_block::Refusal kBlsGet[] = {{Check::Handle, RET_WRONG_HANDLE},
                                          {Check::IspUnit, RET_WRONG_HANDLE},
                                          {Check::Binder, RET_WRONG_HANDLE},
                                          {Check::Output, RET_INVALID_PARM}};
constexpr isp_block::Refusal kActivated[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}, {Check::Initialised, RET_WRONG_STATE}};

// The curve is checked whole, point by point in this order, before anything is stored.
constexpr isp_block::Range kPxRange = {0, 31, "%s: curvePx out of range\n", RET_OUT_OF_RANGE};
constexpr isp_block::Range kYRange = {0, kMax24, "%s: curveY out of range\n", RET_OUT_OF_RANGE};
constexpr isp_block::Range kInBit = {8, 24, "%s: (inBit out of range!)\n", RET_OUT_OF_RANGE};
constexpr isp_block::Range kLevelQuiet = {0, kMax24, nullptr, RET_OUT_OF_RANGE};
constexpr isp_block::Range kLevel = {0, kMax24, "%s: ((pConfig->bls[i]  out of range)\n", RET_OUT_OF_RANGE};

RESULT checkCurve(const char *who, const LumicIspCmpdExpandConfig_t &c) {
  for (uint32_t i = 0; i < LUMIC_CMPD_POINTS; i++) {
    if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_COMPAND_DRV_ERROR, who, kPxRange, c.curvePx[i])) return rc;
    if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_COMPAND_DRV_ERROR, who, kYRange, c.curveY[i])) return rc;
  }
  return RET_SUCCESS;
}

RESULT inRange(const isp_block::Range &r, uint32_t v, const char *who) {
  if (r.message) return isp_block::outOfRange(LUMIC_ISP_COMPAND_DRV_ERROR, who, r, v);
  return v >= r.min && v <= r.max ? RET_SUCCESS : r.code;
}

// These commands' results are returned, not kept in lastResult.
RESULT sendTraced(LumicDrvHandle_t h, uint32_t cmd, const char *who) {
  const RESULT rc = isp_block::send(h, cmd, &h->ic_dev.comp, false);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_COMPAND_DRV_ERROR, "%s: Call lumic_ioctl failed\n", who);
  return rc;
}

RESULT setExpand(LumicDrvHandle_t h, uint32_t on, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kUnit, nullptr, nullptr)) return rc;
  put(h->ic_dev.comp.expandEnable, on);
  put(h->ic_dev.comp.comp_w_data_changed, 0u);
  return sendTraced(h, kCmdComp, who);
}

}  // namespace

extern "C" {

RESULT isp_drv_cpd_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kCpd, LUMIC_ISP_COMPAND_DRV_INFO, LUMIC_ISP_COMPAND_DRV_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspCmpdInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kCpd, LUMIC_ISP_COMPAND_DRV_INFO, LUMIC_ISP_COMPAND_DRV_WARN, LUMIC_ISP_COMPAND_DRV_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.comp.blsEnable, 1u);
  put(h->ic_dev.comp.comp_w_data_changed, 0u);
  return sendTraced(h, kCmdComp, __func__);
}

RESULT LumicIspCmpdRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }

RESULT LumicIspCmpdExpandSetConfig(LumicDrvHandle_t h, const LumicIspCmpdExpandConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  if (const RESULT rc = checkCurve(__func__, *pConfig)) return rc;
  LumicIspCmpdDev_t &c = h->ic_dev.comp;
  put(c.curveHeader, uint8_t{12});
  if (get(c.comp_w_data_changed) != 0) return RET_SUCCESS;  // the first curve waits for frame end
  isp_block::putAll(c.curvePx, pConfig->curvePx, LUMIC_CMPD_POINTS);
  isp_block::putAll(c.curveY, pConfig->curveY, LUMIC_CMPD_POINTS);
  return sendTraced(h, kCmdComp, __func__);
}

RESULT LumicIspCmpdExpandGetConfig(LumicDrvHandle_t h, LumicIspCmpdExpandConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  LumicIspCmpdDev_t &c = h->ic_dev.comp;
  pConfig->curveHeader = get(c.curveHeader);
  isp_block::getAll(pConfig->curvePx, c.curvePx, LUMIC_CMPD_POINTS);
  isp_block::getAll(pConfig->curveY, c.curveY, LUMIC_CMPD_POINTS);
  return checkCurve(__func__, *pConfig);
}

RESULT LumicIspCmpdBlsSetBlackLevel(LumicDrvHandle_t h, const LumicIspCmpdBls_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kBlsSet, pConfig, nullptr)) return rc;
  for (uint32_t level : pConfig->bls)
    if (const RESULT rc = inRange(kLevelQuiet, level, __func__)) return rc;
  if (const RESULT rc = inRange(kInBit, pConfig->inBit, __func__)) return rc;
  LumicIspCmpdDev_t &c = h->ic_dev.comp;
  isp_block::putAll(c.bls, pConfig->bls, 4);
  put(c.inBit, pConfig->inBit);
  return sendTraced(h, kCmdBls, __func__);
}

RESULT LumicIspCmpdBlsGetBlackLevel(LumicDrvHandle_t h, LumicIspCmpdBls_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kBlsGet, nullptr, pConfig)) return rc;
  LumicIspCmpdDev_t &c = h->ic_dev.comp;
  isp_block::getAll(pConfig->bls, c.bls, 4);
  pConfig->inBit = get(c.inBit);
  for (uint32_t level : pConfig->bls)
    if (const RESULT rc = inRange(kLevel, level, __func__)) return rc;
  return RET_SUCCESS;
}

RESULT LumicIspCmpdExpandEnable(LumicDrvHandle_t h) { return setExpand(h, 1, __func__); }
RESULT LumicIspCmpdExpandDisable(LumicDrvHandle_t h) { return setExpand(h, 0, __func__); }

RESULT LumicIspCmpdExpandIsActivated(LumicDrvHandle_t h, uint32_t *pEnabled) {
  if (const RESULT rc = isp_block::refuse(h, kActivated, nullptr, pEnabled)) return rc;
  *pEnabled = get(h->ic_dev.comp.expandEnable);
  return RET_SUCCESS;
}

}  // extern "C"
