// Edge enhancement (group 0x0c): strengths and gains, and the curve unit with its four
// 65-entry tables (x, shift, chroma, luma) written through their data ports while the curve
// is on. Tables are checked whole before anything is stored.
#include "isp_block.h"
#include "isp_fields.h"

CREATE_TRACER(LUMIC_ISP_EE_INFO, "LUMIC_ISP_EE_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_EE_WARN, "LUMIC_ISP_EE_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_EE_ERROR, "LUMIC_ISP_EE_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using isp_fields::Reg;

constexpr uint32_t kCmdEe = 0x0c00, kCmdCurve = 0x0c01, kCmdCa = 0x0c09, kCmdDci = 0x0c0a;
constexpr uint32_t kCtrl = 0x3900, kCurveCtrl = 0x391c, kCurveOn = 1u;
constexpr uint32_t kXIndex = 0x3920, kXData = 0x3924, kDciIndex = 0x3928, kDciData = 0x392c, kCaIndex = 0x3930,
                   kCaData = 0x3934, kShiftIndex = 0x3938, kShiftData = 0x393c;
constexpr uint32_t N = LUMIC_EE_CURVE_POINTS;

#define F(member) ISP_FIELD(LumicIspEeDev_t, member)
// Each field carries its shift and width: uv_gain takes bits 0 to 15 of 0x3908 and edge_gain bits
// 16 to 31. Bit 0 of kCtrl, the on bit, is in no row because isp_s_ee sets and clears it on its
// own.
constexpr Reg kEe[] = {
    {0x3908, true, {{F(uv_gain), 0, 16}, {F(edge_gain), 16, 16}}},
    {0x3904, true, {{F(yGain), 0, 32}}},
    {kCtrl, false, {{F(flag), 1, 1}, {F(strength), 3, 8}, {F(srcStrength), 11, 8}}},
};
#undef F

RESULT isp_s_ee(LumicIspDev_t *dev, void *) {
  // Switching off clears bit 0 alone; gains and strengths stay in their registers.
  if (get(dev->ee.enable) == 0) {
    isp_write_reg(dev, kCtrl, isp_read_reg(dev, kCtrl) & ~1u);
    return RET_SUCCESS;
  }
  // The rows go in first and the on bit last, so the unit is not switched on over old settings.
  // kCtrl is read again for that last step because one of the rows belongs to the same register.
  isp_fields::program(dev, &dev->ee, kEe);
  isp_write_reg(dev, kCtrl, isp_read_reg(dev, kCtrl) | 1u);
  return RET_SUCCESS;
}

// One table through its port, each entry a word.
void writeTable(LumicIspDev_t *dev, uint32_t index, uint32_t data, uint16_t (&table)[N]) {
  // The 16-bit entries are widened into a local array because the port takes whole words. The
  // index is set to 0 before the data, so that the first word lands in entry 0. Taking the table
  // as a reference to exactly N entries makes a table of another length a compile error.
  uint32_t words[N];
  for (uint32_t i = 0; i < N; i++) words[i] = get(table[i]);
  isp_write_reg(dev, index, 0);
  isp_write_tbl_all(dev, data, words, N);
}

// With the curve off every curve command only switches the unit off.
bool curveOff(LumicIspDev_t *dev) {
  // True means the command is already dealt with and the caller must return without touching a
  // table. Bits other than the on bit keep their values.
  if (get(dev->curve.enable) != 0) return false;
  isp_write_reg(dev, kCurveCtrl, isp_read_reg(dev, kCurveCtrl) & ~kCurveOn);
  return true;
}

RESULT isp_s_ca_curve(LumicIspDev_t *dev, void *) {
  if (curveOff(dev)) return RET_SUCCESS;
  const uint32_t ctrl = isp_read_reg(dev, kCurveCtrl);
  writeTable(dev, kCaIndex, kCaData, dev->curve.ca.lut_chroma);
  // Bits 0 to 2 are replaced together: caMode 2 gives 2 << 1 | 1 = 5, caMode 1 gives 3. The higher
  // bits come from the value read before the table was written. Among the curve handlers this is
  // the write that sets the on bit.
  isp_write_reg(dev, kCurveCtrl, (ctrl & ~7u) | (get(dev->curve.ca.caMode) & 3u) << 1 | kCurveOn);
  return RET_SUCCESS;
}

RESULT isp_s_dci_curve(LumicIspDev_t *dev, void *) {
  if (curveOff(dev)) return RET_SUCCESS;
  // kCurveCtrl is left alone, so this command by itself refreshes the luma table but does not
  // switch the unit on.
  writeTable(dev, kDciIndex, kDciData, dev->curve.dci.lut_luma);
  return RET_SUCCESS;
}

RESULT isp_s_curve(LumicIspDev_t *dev, void *) {
  if (curveOff(dev)) return RET_SUCCESS;
  // Both indexes are rewound here because the two tables below go straight to their data ports
  // without writeTable.
  isp_write_reg(dev, kXIndex, 0);
  isp_write_reg(dev, kShiftIndex, 0);
  uint32_t words[N];
  for (uint32_t i = 0; i < N; i++) words[i] = get(dev->curve.lutXTbl[i]);
  isp_write_tbl_all(dev, kXData, words, N);
  for (uint32_t i = 0; i < N; i++) words[i] = get(dev->curve.lutShiftTbl[i]);
  isp_write_tbl_all(dev, kShiftData, words, N);
  // The chroma step also sets the mode and the on bit, so the x, shift and chroma tables are in
  // place before the unit is switched on; the luma table follows. Neither handler uses its
  // argument, hence nullptr.
  isp_s_ca_curve(dev, nullptr);
  return isp_s_dci_curve(dev, nullptr);
}

constexpr isp_block::SubCmd kSubs[] = {
    {kCmdEe, isp_s_ee}, {kCmdCurve, isp_s_curve}, {kCmdCa, isp_s_ca_curve}, {kCmdDci, isp_s_dci_curve}};

}  // namespace

// A name qualified with isp_block cannot be defined inside the unnamed namespace, so that
// namespace is closed before this line and reopened after it. The 4 is the number of rows in kSubs
// and has to change with them.
const isp_block::Rows isp_block::kEeRows = {ISP_BLOCK_EE, 0x0c, 9,       "isp_drv_ee_priv_cmd",
                                            kSubs,        4,    nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &kEeBlock = isp_block::kEeRows;

using isp_block::kOpen;
// The code for a missing record depends on the table: RET_INVALID_PARM here, RET_WRONG_HANDLE in
// kRecordOnly, which the chroma and luma setters use.
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_INVALID_PARM}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kRecordOnly[] = {{Check::Handle, RET_WRONG_HANDLE}, {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kOutputOnly[] = {{Check::Handle, RET_WRONG_HANDLE}, {Check::Output, RET_WRONG_HANDLE}};

// A table's bound: every entry at most `max`, the first one beyond traced with the message.
struct TableBound {
  // The bound is inclusive: with 1024, an entry of 1024 passes and 1025 is refused. The message
  // must hold one %s, which entryBad fills with the caller's name.
  uint32_t max;
  const char *message;
};
constexpr TableBound kX = {1024, "%s: ((pCurveDx->lutXTbl[i]  out of range)\n"};
constexpr TableBound kShift = {1024, "%s: ((pCurveDx->lutShiftTbl[i]  out of range)\n"};
constexpr TableBound kChroma = {4095, "%s: ((pCaCfg->lutChromaTbl[i]  out of range)\n"};
constexpr TableBound kChromaStored = {4095, "%s: ((ctx->ic_dev.curve.ca.lut_chroma[i]  out of range)\n"};
constexpr TableBound kLuma = {1024, "%s: ((pDciCfg->lutLumaTbl[i]  out of range)\n"};
constexpr TableBound kLumaStored = {1024, "%s: ((ctx->ic_dev.curve.dci.lut_luma[i]  out of range)\n"};
constexpr isp_block::Range kCaMode = {0, 2, "%s: (caMode out of range!)\n", RET_OUT_OF_RANGE};

bool entryBad(const char *who, const TableBound &b, uint16_t v) {
  if (v <= b.max) return false;
  trace(0, LUMIC_ISP_EE_ERROR, b.message, who);
  return true;
}
RESULT checkTable(const char *who, const TableBound &b, const uint16_t *t) {
  // The loop ends at the first bad entry, so a refused table leaves one trace line and not up to
  // 65.
  for (uint32_t i = 0; i < N; i++)
    if (entryBad(who, b, t[i])) return RET_OUT_OF_RANGE;
  return RET_SUCCESS;
}

// This block's commands do not touch lastResult.
RESULT sendTraced(LumicDrvHandle_t h, uint32_t cmd, void *arg, const char *who) {
  // The code is passed on unchanged after the trace. Callers have stored their values by then, so
  // after a failed send the stored settings are already the new ones.
  const RESULT rc = isp_block::send(h, cmd, arg, false);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_EE_INFO, "%s: Call lumic_ioctl failed\n", who);
  return rc;
}

RESULT setEeEnable(LumicDrvHandle_t h, uint32_t on, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  // The flag is stored first because isp_s_ee decides by it whether to program the unit or to
  // switch it off.
  put(h->ic_dev.ee.enable, on);
  return sendTraced(h, kCmdEe, &h->ic_dev.ee, who);
}
RESULT setCurveEnable(LumicDrvHandle_t h, uint32_t on, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  // Switching on sends the full curve command, which writes all four tables again, so tables set
  // while the curve was off reach the hardware now.
  put(h->ic_dev.curve.enable, on);
  return sendTraced(h, kCmdCurve, &h->ic_dev.curve, who);
}

}  // namespace

extern "C" {

RESULT isp_drv_ee_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kEeBlock, LUMIC_ISP_EE_INFO, LUMIC_ISP_EE_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspEeInit(LumicDrvHandle_t h) {
  // The tracers are bound ahead of the handle check, so this happens even when the handle is
  // refused.
  isp_block::bindTracers(kEeBlock, LUMIC_ISP_EE_INFO, LUMIC_ISP_EE_WARN, LUMIC_ISP_EE_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  LumicIspCurveDev_t &c = h->ic_dev.curve;
  LumicIspCurveDx_t dx;
  for (uint16_t i = 0; i < N; i++) {
    // The luma and x defaults are the ramp 0, 16, 32 and so on; the last index, 64, gives 16 * 64
    // = 1024, exactly the bound both tables are checked against. Chroma is flat at 1024 and shift
    // at 4.
    put(c.dci.lut_luma[i], static_cast<uint16_t>(16 * i));
    put(c.ca.lut_chroma[i], uint16_t{1024});
    dx.lutXTbl[i] = static_cast<uint16_t>(16 * i);
    dx.lutShiftTbl[i] = 4;
  }
  // Luma and chroma are stored before this call because it sends the full curve command, which
  // covers them too. caMode and flag below are only stored and wait for a later command.
  if (const RESULT rc = LumicIspSetCurveDx(h, &dx)) return rc;
  put(c.ca.caMode, uint8_t{1});
  put(h->ic_dev.ee.flag, uint8_t{0});
  return RET_SUCCESS;
}

// Init allocates nothing, so there is nothing to give back beyond checking the handle.
RESULT LumicIspEeRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }
RESULT LumicIspEeEnable(LumicDrvHandle_t h) { return setEeEnable(h, 1, __func__); }
RESULT LumicIspEeDisable(LumicDrvHandle_t h) { return setEeEnable(h, 0, __func__); }

RESULT LumicIspEeSetConfig(LumicDrvHandle_t h, const LumicIspEeConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  LumicIspEeDev_t &e = h->ic_dev.ee;
  put(e.strength, pConfig->strength);
  put(e.srcStrength, pConfig->srcStrength);
  // Both luma gains share one word, up in the low half and down in the high half: up 0x0010 and
  // down 0x0020 give 0x00200010. Widening before the shift keeps a down gain with its top bit set
  // out of a signed int.
  put(e.yGain, uint32_t{pConfig->yUpGain} | uint32_t{pConfig->yDownGain} << 16);
  put(e.uv_gain, uint32_t{pConfig->uvGain});
  put(e.edge_gain, uint32_t{pConfig->edgeGain});
  // The enable flag is not changed here. With the unit disabled the values wait in the stored
  // settings until LumicIspEeEnable sends the same command.
  return sendTraced(h, kCmdEe, &e, __func__);
}

RESULT LumicIspEeGetConfig(LumicDrvHandle_t h, LumicIspEeConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  LumicIspEeDev_t &e = h->ic_dev.ee;
  const uint32_t edge = get(e.edge_gain), uv = get(e.uv_gain), y = get(e.yGain);
  // These gains are stored as 32 bits but returned as 16, so 0x10001 would come back as 1.
  // Refusing it before the record is filled leaves the caller's output untouched. yGain needs no
  // such check, since its two halves use the whole word.
  if (edge > 0xffff) {
    trace(0, LUMIC_ISP_EE_ERROR, "%s: ((ctx->ic_dev.ee.edge_gain  out of range)\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  if (uv > 0xffff) {
    trace(0, LUMIC_ISP_EE_ERROR, "%s: ((ctx->ic_dev.ee.uv_gain  out of range)\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  *pConfig = {get(e.strength), static_cast<uint16_t>(y), static_cast<uint16_t>(y >> 16), static_cast<uint16_t>(uv),
              static_cast<uint16_t>(edge), get(e.srcStrength)};
  return RET_SUCCESS;
}

RESULT LumicIspCurveEnable(LumicDrvHandle_t h) { return setCurveEnable(h, 1, __func__); }
RESULT LumicIspCurveDisable(LumicDrvHandle_t h) { return setCurveEnable(h, 0, __func__); }

RESULT LumicIspSetCurveDx(LumicDrvHandle_t h, const LumicIspCurveDx_t *pCurveDx) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  if (!pCurveDx) return RET_INVALID_PARM;
  // All 65 pairs are checked before the first one is stored, so a refused record cannot leave a
  // mix of old and new entries.
  for (uint32_t i = 0; i < N; i++)
    if (entryBad(__func__, kX, pCurveDx->lutXTbl[i]) || entryBad(__func__, kShift, pCurveDx->lutShiftTbl[i]))
      return RET_OUT_OF_RANGE;
  isp_block::putAll(h->ic_dev.curve.lutXTbl, pCurveDx->lutXTbl, N);
  isp_block::putAll(h->ic_dev.curve.lutShiftTbl, pCurveDx->lutShiftTbl, N);
  return sendTraced(h, kCmdCurve, &h->ic_dev.curve, __func__);
}

RESULT LumicIspCaEnable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.curve.ca.enable, 1u);
  return RET_SUCCESS;
}
RESULT LumicIspCaDisable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.curve.ca.enable, 0u);
  return RET_SUCCESS;
}

RESULT LumicIspCaSetConfig(LumicDrvHandle_t h, const LumicIspCaConfig_t *pCaCfg) {
  if (const RESULT rc = isp_block::refuse(h, kRecordOnly, pCaCfg, nullptr)) return rc;
  if (const RESULT rc = checkTable(__func__, kChroma, pCaCfg->lutChromaTbl)) return rc;
  // The mode is checked at its full width, before the cast to uint8_t below: 257 would otherwise
  // be stored as 1. Table and mode both have to pass before either is stored.
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_EE_ERROR, __func__, kCaMode, pCaCfg->caMode)) return rc;
  put(h->ic_dev.curve.ca.caMode, static_cast<uint8_t>(pCaCfg->caMode));
  isp_block::putAll(h->ic_dev.curve.ca.lut_chroma, pCaCfg->lutChromaTbl, N);
  return sendTraced(h, kCmdCa, &h->ic_dev.curve, __func__);
}

RESULT LumicIspCaGetConfig(LumicDrvHandle_t h, LumicIspCaConfig_t *pCaCfg) {
  if (const RESULT rc = isp_block::refuse(h, kOutputOnly, nullptr, pCaCfg)) return rc;
  auto &ca = h->ic_dev.curve.ca;
  pCaCfg->caMode = get(ca.caMode);
  isp_block::getAll(pCaCfg->lutChromaTbl, ca.lut_chroma, N);
  // The checks run on the caller's copy, so the values judged are the ones handed out. On
  // RET_OUT_OF_RANGE the record has therefore already been filled.
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_EE_ERROR, __func__, kCaMode, pCaCfg->caMode)) return rc;
  return checkTable(__func__, kChromaStored, pCaCfg->lutChromaTbl);
}

RESULT LumicIspDciEnable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.curve.dci.enable, 1u);
  return RET_SUCCESS;
}
RESULT LumicIspDciDisable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.curve.dci.enable, 0u);
  return RET_SUCCESS;
}

RESULT LumicIspDciSetConfig(LumicDrvHandle_t h, const LumicIspDciConfig_t *pDciCfg) {
  if (const RESULT rc = isp_block::refuse(h, kRecordOnly, pDciCfg, nullptr)) return rc;
  if (const RESULT rc = checkTable(__func__, kLuma, pDciCfg->lutLumaTbl)) return rc;
  isp_block::putAll(h->ic_dev.curve.dci.lut_luma, pDciCfg->lutLumaTbl, N);
  // The command takes the whole curve record, but its handler writes only the luma table, and only
  // while curve.enable is set.
  return sendTraced(h, kCmdDci, &h->ic_dev.curve, __func__);
}

RESULT LumicIspDciGetConfig(LumicDrvHandle_t h, LumicIspDciConfig_t *pDciCfg) {
  if (const RESULT rc = isp_block::refuse(h, kOutputOnly, nullptr, pDciCfg)) return rc;
  isp_block::getAll(pDciCfg->lutLumaTbl, h->ic_dev.curve.dci.lut_luma, N);
  // As with the chroma getter, the output is filled before it is judged, so an error code comes
  // with the values that caused it.
  return checkTable(__func__, kLumaStored, pDciCfg->lutLumaTbl);
}

}  // extern "C"
