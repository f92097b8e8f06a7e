// 2D noise reduction (group 2): strengths, a 60-point sigma table packed five values to a
// register pair, two filter constants and a twelve-point luma curve, all written at once.
#include "isp_block.h"
#include "isp_fields.h"

// Keeps the 2D noise reduction settings in h->ic_dev.dnr2 and turns them into register writes. A
// public call checks the handle and its arguments, stores the values in that record and sends one
// of two commands; kSubs ties these to isp_s_2dnr for the main block and isp_cfg_2dnr_luma_curve
// for the curve. Both functions read the shared record, not an argument, so values must be stored
// before the command is sent. The getters read the same record and do not touch the registers.
CREATE_TRACER(LUMIC_ISP_2DNR_DRV_INFO, "LUMIC_ISP_2DNR_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_2DNR_DRV_WARN, "LUMIC_ISP_2DNR_DRV_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_2DNR_DRV_ERROR, "LUMIC_ISP_2DNR_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using isp_fields::Field;
using isp_fields::Reg;
using D = LumicIsp2DnrDev_t;

constexpr uint32_t kCmdBlock = 0x0200, kCmdCurve = 0x0201;
constexpr uint32_t kCtrl = 0x3a00, kCurve = 0x3f00, kFixed = 0x3ae0, kFixedValue = 222, kIspCtrl = 0x0400;

// Describes entry i of the table as a two-byte field of the device record; sigma(7) lies 14 bytes
// after the start of sigmaYLut.
constexpr Field sigma(uint32_t i) {
  return {static_cast<uint16_t>(offsetof(D, sigmaYLut) + 2 * i), 2};
}

// The strengths, the sigma table (y0..y4 of each pair: y0, y1 and the high half of y2 in
// the first word, the low half of y2, y3 and y4 in the second) and the constants.
struct Packing {
  // One strengths word, twelve register pairs and two constants, 27 in all. Twelve pairs of five
  // values cover the 60 sigma points.
  Reg regs[1 + 2 * 12 + 2];
};
constexpr Packing kBlock = [] {
  Packing p{};
  size_t n = 0;
  // Two seven-bit values side by side: strength 100 and pregammaStrength 2 give 2 << 7 | 100 =
  // 356.
  p.regs[n++] = {0x3a04, false, {{ISP_FIELD(D, strength), 0, 7}, {ISP_FIELD(D, pregammaStrength), 7, 7}}};
  for (uint32_t k = 0; k < 12; k++) {
    // Pair k starts at point 5 * k. For k = 3 that is points 15 to 19, in registers 0x3a20 and
    // 0x3a24.
    const uint32_t y = 5 * k;
    // The third value is split because two 12-bit values leave no room for another whole one. With
    // y2 = 0xabc, bits 24 to 29 get the upper six bits, 0x2a, in this word and the lower six,
    // 0x3c, in the next.
    p.regs[n++] = {0x3a08 + 8 * k, true, {{sigma(y), 0, 12}, {sigma(y + 1), 12, 12}, {sigma(y + 2), 24, 6, 6}}};
    p.regs[n++] = {0x3a0c + 8 * k, true, {{sigma(y + 2), 24, 6}, {sigma(y + 3), 0, 12}, {sigma(y + 4), 12, 12}}};
  }
  p.regs[n++] = {0x3ad0, true, {{ISP_FIELD(D, sigmaSqr), 0, 16}}};
  p.regs[n++] = {0x3ad4, true, {{ISP_FIELD(D, weightMulFactor), 0, 16}}};
  return p;
}();

// Rewrites the whole block from the record, whichever value changed. The control register is read
// first and written last, so the enable bits change after the tables and constants are in place.
RESULT isp_s_2dnr(LumicIspDev_t *dev, void *) {
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  trace(0, LUMIC_ISP_2DNR_DRV_INFO, "enter %s\n", __func__);
  isp_fields::program(dev, &dev->dnr2, kBlock.regs);
  isp_write_reg(dev, kFixed, kFixedValue);
  // Writes back the value just read, so no bit changes here.
  isp_write_reg(dev, kIspCtrl, isp_read_reg(dev, kIspCtrl));
  // Mask 9 covers bit 0 for enable and bit 3 for lumaEnable; the other control bits are kept. If
  // ctrl was 0x0b and lumaEnable is now 0, the result is 0x02 | 1 = 0x03.
  isp_write_reg(dev, kCtrl, (ctrl & ~9u) | (get(dev->dnr2.enable) & 1) | (get(dev->dnr2.lumaEnable) & 1) << 3);
  trace(0, LUMIC_ISP_2DNR_DRV_INFO, "exit %s\n", __func__);
  return RET_SUCCESS;
}

// Writes one register per curve point, with the low four bits of X in bits 28 to 31 and Y below
// them. X = 3 and Y = 0x200 give 0x30000200.
RESULT isp_cfg_2dnr_luma_curve(LumicIspDev_t *dev, void *) {
  for (uint32_t i = 0; i < LUMIC_2DNR_CURVE_POINTS; i++)
    isp_write_reg(dev, kCurve + 4 * i,
                  (uint32_t{get(dev->dnr2.lumaCurveX[i])} & 0xf) << 28 | get(dev->dnr2.lumaCurveY[i]));
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdBlock, isp_s_2dnr}, {kCmdCurve, isp_cfg_2dnr_luma_curve}};

}  // namespace

const isp_block::Rows isp_block::k2DnrRows = {ISP_BLOCK_2DNR, 0x02, 1,       "isp_drv_2dnr_priv_cmd",
                                              kSubs,          2,    nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &k2Dnr = isp_block::k2DnrRows;

using isp_block::kOpen;
// Every failed check gives the same code, so a caller cannot tell a null record from a bad handle.
constexpr isp_block::Refusal kWithRecord[] = {{Check::Handle, RET_WRONG_HANDLE},
                                              {Check::IspUnit, RET_WRONG_HANDLE},
                                              {Check::Binder, RET_WRONG_HANDLE},
                                              {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithOutput[] = {{Check::Handle, RET_WRONG_HANDLE},
                                              {Check::IspUnit, RET_WRONG_HANDLE},
                                              {Check::Binder, RET_WRONG_HANDLE},
                                              {Check::Output, RET_WRONG_HANDLE}};

// The whole record is checked, in this order, before anything is stored.
using Cfg = LumicIsp2DnrConfig_t;
// The limit for strength, 127, is the largest value its seven-bit register field can hold.
constexpr isp_fields::Bound kScalars[] = {
    {ISP_FIELD(Cfg, strength), 0, 127, "%s: strength out of range\n"},
    {ISP_FIELD(Cfg, weightMulFactor), 0, 2047, "%s: weightMulFactor out of range\n"},
    {ISP_FIELD(Cfg, sigmaSqr), 0, 4095, "%s: sigmaSqr out of range\n"},
};
// 4095 is the largest 12-bit value, the room each sigma point has in the packed words.
constexpr isp_block::Range kSigma = {0, 4095, "%s: sigmaYLut[i] out of range\n", RET_OUT_OF_RANGE};

// Stops at the first value out of range, scalars before the sigma table. who is the public call's
// name, used in the error message.
RESULT validate(const char *who, const Cfg &c) {
  if (const RESULT rc = isp_fields::check(LUMIC_ISP_2DNR_DRV_ERROR, who, &c, kScalars)) return rc;
  for (uint16_t v : c.sigmaYLut)
    if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_2DNR_DRV_ERROR, who, kSigma, v)) return rc;
  return RET_SUCCESS;
}

// Stores one flag and sends the full block command, so strengths and sigma values stored earlier
// are written again with it. If the send fails, the new flag value remains in the record.
RESULT setFlag(LumicDrvHandle_t h, uint32_t D::*flag, uint32_t on) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.dnr2.*flag, on);
  return isp_block::send(h, kCmdBlock, &h->ic_dev.dnr2, true);
}

}  // namespace

extern "C" {

RESULT isp_drv_2dnr_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(k2Dnr, LUMIC_ISP_2DNR_DRV_INFO, LUMIC_ISP_2DNR_DRV_ERROR, pDev, cmd, pArg);
}

RESULT LumicIsp2DnrInit(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  // Sets the luma flag in the record and sends no command; the control register follows with the
  // next block command. The main enable flag is left as it is.
  put(h->ic_dev.dnr2.lumaEnable, 1u);
  isp_block::bindTracers(k2Dnr, LUMIC_ISP_2DNR_DRV_INFO, LUMIC_ISP_2DNR_DRV_WARN, LUMIC_ISP_2DNR_DRV_ERROR);
  return RET_SUCCESS;
}

// Checks the handle and does nothing else: the record and the registers keep their values, and the
// block is not disabled.
RESULT LumicIsp2DnrRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }
RESULT LumicIsp2DnrEnable(LumicDrvHandle_t h) { return setFlag(h, &D::enable, 1); }
RESULT LumicIsp2DnrDisable(LumicDrvHandle_t h) { return setFlag(h, &D::enable, 0); }
RESULT LumicIsp2DnrLumaEnable(LumicDrvHandle_t h) { return setFlag(h, &D::lumaEnable, 1); }
RESULT LumicIsp2DnrLumaDisable(LumicDrvHandle_t h) { return setFlag(h, &D::lumaEnable, 0); }

RESULT LumicIsp2DnrSetConfig(LumicDrvHandle_t h, const LumicIsp2DnrConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  // Comes before the first put, so a refused configuration leaves the stored one complete and
  // unmixed.
  if (const RESULT rc = validate(__func__, *pConfig)) return rc;
  D &d = h->ic_dev.dnr2;
  put(d.pregammaStrength, pConfig->pregammaStrength);
  put(d.strength, pConfig->strength);
  isp_block::putAll(d.sigmaYLut, pConfig->sigmaYLut, LUMIC_2DNR_SIGMA_POINTS);
  put(d.weightMulFactor, pConfig->weightMulFactor);
  put(d.sigmaSqr, pConfig->sigmaSqr);
  // The block command also writes the two enable flags as they stand in the record; this call does
  // not change them.
  return isp_block::send(h, kCmdBlock, &d, true);
}

// Copies the stored settings out and then runs the same range checks on the copy. The caller's
// record is therefore already filled when a range error is returned.
RESULT LumicIsp2DnrGetConfig(LumicDrvHandle_t h, LumicIsp2DnrConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  D &d = h->ic_dev.dnr2;
  pConfig->pregammaStrength = get(d.pregammaStrength);
  pConfig->strength = get(d.strength);
  isp_block::getAll(pConfig->sigmaYLut, d.sigmaYLut, LUMIC_2DNR_SIGMA_POINTS);
  pConfig->weightMulFactor = get(d.weightMulFactor);
  pConfig->sigmaSqr = get(d.sigmaSqr);
  return validate(__func__, *pConfig);
}

// The curve has a command of its own, so strengths and sigma values are not rewritten, and
// lumaEnable is not changed.
RESULT LumicIsp2DnrSetLumaCurve(LumicDrvHandle_t h, const LumicIsp2DnrLumaCurve_t *pCurve) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pCurve, nullptr)) return rc;
  isp_block::putAll(h->ic_dev.dnr2.lumaCurveX, pCurve->lumaCurveX, LUMIC_2DNR_CURVE_POINTS);
  isp_block::putAll(h->ic_dev.dnr2.lumaCurveY, pCurve->lumaCurveY, LUMIC_2DNR_CURVE_POINTS);
  return isp_block::send(h, kCmdCurve, &h->ic_dev.dnr2, true);
}

// Gives back X as it was stored, including any bits above the low four that the register write
// drops.
RESULT LumicIsp2DnrGetLumaCurve(LumicDrvHandle_t h, LumicIsp2DnrLumaCurve_t *pCurve) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pCurve)) return rc;
  isp_block::getAll(pCurve->lumaCurveX, h->ic_dev.dnr2.lumaCurveX, LUMIC_2DNR_CURVE_POINTS);
  isp_block::getAll(pCurve->lumaCurveY, h->ic_dev.dnr2.lumaCurveY, LUMIC_2DNR_CURVE_POINTS);
  return RET_SUCCESS;
}

}  // extern "C"
