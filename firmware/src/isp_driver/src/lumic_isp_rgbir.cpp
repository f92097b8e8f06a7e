// RGB-IR (group 0x1c): matrix, black levels, gains, defect-pixel thresholds, the infrared
// de-saturation curves and the IR denoise picture, each a register packing over the stored
// record. Every field is cut to its width before it is placed, so a wide value cannot reach
// its neighbour (the curves' segment widths keep their low byte).
#include "isp_block.h"
#include "isp_fields.h"

CREATE_TRACER(LUMIC_ISP_RGBIR_INFO, "LUMIC_ISP_RGBIR_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_RGBIR_WARN, "LUMIC_ISP_RGBIR_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_RGBIR_ERROR, "LUMIC_ISP_RGBIR_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using isp_fields::Field;
using isp_fields::Reg;
using D = LumicIspRgbirDev_t;

constexpr uint32_t kCmdEnable = 0x1c00, kCmdSet = 0x1c01, kCmdHwInit = 0x1c02, kCmdDnr = 0x1c03,
                   kCmdSharpen = 0x1c04, kCmdDes = 0x1c05, kCmdMatrix = 0x1c06, kCmdDpcc = 0x1c07, kCmdGain = 0x1c08,
                   kCmdBls = 0x1c09, kCmdIrRaw = 0x1c0a, kCmdRccc = 0x1c0b;
constexpr uint32_t kCtrl = 0x4000, kIspCtrl = 0x0400, kIrRawBit = 1u << 22, kModeShift = 1, kModeMask = 7u << 1;

#define F(member) ISP_FIELD(D, member)
constexpr Field at(Field f, uint32_t i, uint32_t size) {
  return {static_cast<uint16_t>(f.offset + i * size), static_cast<uint8_t>(size)};
}

constexpr Reg kControl[] = {{kCtrl,
                             false,
                             {{F(enable), 0, 1},
                              {F(ctrlBit1), 1, 1},
                              {F(ctrlBit2), 2, 1},
                              {F(bpt), 3, 4},
                              {F(outBpt), 7, 2},
                              {F(ctrlBits9), 9, 4}}},
                            {kCtrl, false, {{F(ctrlBits13), 13, 8}, {F(ctrlBit22), 22, 1}, {F(ctrlBit23), 23, 1}}}};
constexpr Reg kEnable[] = {{kCtrl, false, {{F(enable), 0, 1}}}};
constexpr Reg kRccc[] = {{kCtrl, false, {{F(rccc), 24, 1}}}};

// Row r: entries 4r, 4r+1 in the first register, 4r+2, 4r+3 in the second (high, low).
struct Matrix {
  Reg regs[6];
};
constexpr Matrix kMatrix = [] {
  Matrix m{};
  for (uint32_t r = 0; r < 3; r++)
    for (uint32_t w = 0; w < 2; w++) {
      const uint32_t e = 4 * r + 2 * w;
      m.regs[2 * r + w] = {0x4030 + 8 * r + 4 * w, false,
                           {{at(F(ccMatrix), e, 2), 16, 11}, {at(F(ccMatrix), e + 1, 2), 0, 11}}};
    }
  return m;
}();

constexpr Reg kBls[] = {{0x4004, true, {{at(F(bls), 0, 4), 0, 32}}},
                        {0x4008, true, {{at(F(bls), 1, 4), 0, 32}}},
                        {0x400c, true, {{at(F(bls), 2, 4), 0, 32}}},
                        {0x4010, true, {{at(F(bls), 3, 4), 0, 32}}}};
constexpr Reg kGain[] = {{0x4014, true, {{F(gainR), 0, 16}}},
                         {0x4018, true, {{F(gainG), 0, 16}}},
                         {0x401c, true, {{F(gainB), 0, 16}}}};
constexpr Reg kDpcc[] = {{0x402c, true, {{at(F(dpccMidTh), 0, 2), 16, 16}, {at(F(dpccTh), 0, 2), 0, 16}}},
                         {0x4020, true, {{at(F(dpccMidTh), 1, 2), 16, 16}, {at(F(dpccTh), 1, 2), 0, 16}}},
                         {0x4024, true, {{at(F(dpccMidTh), 2, 2), 16, 16}, {at(F(dpccTh), 2, 2), 0, 16}}},
                         {0x4028, true, {{at(F(dpccMidTh), 3, 2), 16, 16}, {at(F(dpccTh), 3, 2), 0, 16}}}};

// One curve: the segment widths four to a register (the last register three), the first x
// point and the first eight y words.
struct Curve {
  Reg regs[4 + 1 + 8];
};
constexpr Curve curve(Field pd, Field px1, Field py, uint32_t pdReg, uint32_t px1Reg, uint32_t pyReg) {
  Curve c{};
  for (uint32_t k = 0; k < 4; k++) {
    c.regs[k] = {pdReg + 4 * k, true, {}};
    for (uint32_t j = 0; j < (k < 3 ? 4u : 3u); j++)
      c.regs[k].places[j] = {at(pd, 4 * k + j, 4), static_cast<uint8_t>(8 * j), 8};
  }
  c.regs[4] = {px1Reg, true, {{px1, 0, 24}}};
  for (uint32_t i = 0; i < 8; i++) c.regs[5 + i] = {pyReg + 4 * i, true, {{at(py, i, 4), 0, 32}}};
  return c;
}
constexpr Curve kIrCurve = curve(F(irPd), F(irPx1), F(irPy), 0x40a0, 0x4060, 0x4080);
constexpr Curve kLCurve = curve(F(lPd), F(lPx1), F(lPy), 0x40f0, 0x40b0, 0x40d0);

constexpr Reg kDnrSize[] = {{0x4130, true, {{F(width), 0, 15}}}, {0x4134, true, {{F(height), 0, 14}}}};
#undef F

RESULT isp_rgbir_s_cc_matrix(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kMatrix.regs);
  return RET_SUCCESS;
}
RESULT isp_rgbir_s_bls(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kBls);
  return RET_SUCCESS;
}
RESULT isp_rgbir_s_dpcc(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kDpcc);
  return RET_SUCCESS;
}
RESULT isp_rgbir_s_des(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kIrCurve.regs);
  isp_fields::program(dev, &dev->rgbir, kLCurve.regs);
  return RET_SUCCESS;
}
RESULT isp_rgbir_s_gain(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kGain);
  return RET_SUCCESS;
}
RESULT isp_rgbir_s_ir_dnr(LumicIspDev_t *dev, void *) {
  isp_write_reg(dev, 0x4128, 0x070a0d10);
  isp_write_reg(dev, 0x412c, 1);
  isp_fields::program(dev, &dev->rgbir, kDnrSize);
  return RET_SUCCESS;
}
// IR sharpening stays off: its ten registers are cleared.
RESULT isp_rgbir_s_sharpen(LumicIspDev_t *dev, void *) {
  for (uint32_t r = 0x4100; r <= 0x4124; r += 4) isp_write_reg(dev, r, 0);
  return RET_SUCCESS;
}

void fullSequence(LumicIspDev_t *dev, bool hwInit) {
  isp_rgbir_s_cc_matrix(dev, nullptr);
  isp_rgbir_s_bls(dev, nullptr);
  isp_rgbir_s_dpcc(dev, nullptr);
  isp_rgbir_s_des(dev, nullptr);
  isp_rgbir_s_gain(dev, nullptr);
  isp_rgbir_s_ir_dnr(dev, nullptr);
  isp_rgbir_s_sharpen(dev, nullptr);
  if (hwInit) isp_write_reg(dev, 0x4138, 0x002d0028);
  // Bits 21 and 24-31 (the RCCC output among them) are kept.
  const uint32_t keep = isp_read_reg(dev, kCtrl) & (1u << 21 | 0xff000000u);
  uint32_t set = 0;
  for (const Reg &r : kControl)
    for (const isp_fields::Place &p : r.places) {
      if (p.width == 0) break;
      set |= (isp_fields::load(&dev->rgbir, p.field) & isp_fields::maskOf(p.width)) << p.shift;
    }
  isp_write_reg(dev, kCtrl, keep | set);
}
RESULT isp_s_rgbir(LumicIspDev_t *dev, void *) {
  fullSequence(dev, false);
  return RET_SUCCESS;
}
RESULT isp_rgbir_hw_init(LumicIspDev_t *dev, void *) {
  fullSequence(dev, true);
  return RET_SUCCESS;
}
RESULT isp_enable_rgbir(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kEnable);
  return RET_SUCCESS;
}
RESULT isp_enable_rccc(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->rgbir, kRccc);
  return RET_SUCCESS;
}
RESULT isp_rgbir_out_ir_raw(LumicIspDev_t *dev, void *) {
  const uint32_t c = isp_read_reg(dev, kIspCtrl) & ~(kIrRawBit | kModeMask);
  const bool raw = get(dev->rgbir.irRawOut) == 1;
  const uint32_t mode = raw ? 3u : get(dev->input.mode) & 7u;
  isp_write_reg(dev, kIspCtrl, c | (raw ? kIrRawBit : 0) | mode << kModeShift);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {
    {kCmdEnable, isp_enable_rgbir},        {kCmdSet, isp_s_rgbir},         {kCmdHwInit, isp_rgbir_hw_init},
    {kCmdDnr, isp_rgbir_s_ir_dnr},         {kCmdSharpen, isp_rgbir_s_sharpen}, {kCmdDes, isp_rgbir_s_des},
    {kCmdMatrix, isp_rgbir_s_cc_matrix},   {kCmdDpcc, isp_rgbir_s_dpcc},   {kCmdGain, isp_rgbir_s_gain},
    {kCmdBls, isp_rgbir_s_bls},            {kCmdIrRaw, isp_rgbir_out_ir_raw}, {kCmdRccc, isp_enable_rccc},
};

}  // namespace

const isp_block::Rows isp_block::kRgbirRows = {ISP_BLOCK_RGBIR, 0x1c, 24,      "isp_drv_rgbir_priv_cmd",
                                               kSubs,           12,   nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &kRgbir = isp_block::kRgbirRows;

using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_NULL_POINTER}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}};

constexpr uint32_t k24 = 0xffffff;
using Cfg = LumicIspRgbirConfig_t;
constexpr isp_fields::Bound kThresholds[] = {
    {ISP_FIELD(Cfg, irThreshold), 0, k24, "%s: ((pRgbirCfg->irThreshold  out of range)\n"},
    {ISP_FIELD(Cfg, lThreshold), 0, k24, "%s: ((pRgbirCfg->lThreshold  out of range)\n"},
};
using Wb = LumicIspRgbirWbConfig_t;
constexpr isp_fields::Bound kGains[] = {
    {ISP_FIELD(Wb, gainR), 0, 1023, "%s: ((pWbCfg->gainR  out of range)\n"},
    {ISP_FIELD(Wb, gainG), 0, 1023, "%s: ((pWbCfg->gainG  out of range)\n"},
    {ISP_FIELD(Wb, gainB), 0, 1023, "%s: ((pWbCfg->gainB  out of range)\n"},
};
using Dn = LumicIspRgbirDenoiseConfig_t;
constexpr isp_fields::Bound kHeight[] = {{ISP_FIELD(Dn, height), 0, 16383, "%s: ((pRgbirCfg->height  out of range)\n"}};
constexpr isp_block::Range kBpt = {0, 15, "bpt out of range !\n", RET_OUT_OF_RANGE};
constexpr isp_block::Range kOutBpt = {0, 3, "outBpt out of range !\n", RET_OUT_OF_RANGE};
constexpr isp_block::Range kIrSel = {0, 1, "irSel out of range !\n", RET_OUT_OF_RANGE};
constexpr isp_block::Range kLevel = {0, k24, "%s: ((pConfig->bls[i]  out of range)\n", RET_OUT_OF_RANGE};

// The de-saturation bounds, in their order; `prefix` names the record in the messages.
RESULT validateDes(const char *who, const LumicIspRgbirDesConfig_t &c, const char *record) {
  char msg[80];
  auto bad = [&](const char *pattern) {
    snprintf(msg, sizeof msg, pattern, record);
    trace(0, LUMIC_ISP_RGBIR_ERROR, msg, who);
    return RET_OUT_OF_RANGE;
  };
  if (c.irPx1 > k24) return bad("%%s: ((%s->irPx1  out of range)\n");
  if (c.lPx1 > k24) return bad("%%s: ((%s->lPx1  out of range)\n");
  for (uint32_t i = 0; i < 16; i++) {
    if (c.irPd[i] & 0xff00u) return bad("%%s: (((%s->irPd[i] & 0xffffU)  out of range)\n");
    if (c.lPd[i] & 0xff00u) return bad("%%s: (((%s->lPd[i] & 0xffffU)  out of range)\n");
    if ((c.irPd[i] >> 16) > 255) return bad("%%s: (((%s->irPd[i] >> 16)  out of range)\n");
    if ((c.lPd[i] >> 16) > 255) return bad("%%s: (((%s->lPd[i] >> 16)  out of range)\n");
  }
  return RET_SUCCESS;
}

// The unit is missing on some cores: a call there does nothing and answers 0.
bool unavailable(LumicDrvHandle_t h, const char *who) {
  if (checkRgbirUsage(h->ispIndex) == 0) return false;
  trace(0, LUMIC_ISP_RGBIR_WARN, "%s: rgbir not supported by current core, Index: %d \n", who, h->ispIndex);
  return true;
}

RESULT send(LumicDrvHandle_t h, uint32_t cmd) { return isp_block::send(h, cmd, &h->ic_dev.rgbir, true); }

template <size_t N>
RESULT gate(LumicDrvHandle_t h, const isp_block::Refusal (&order)[N], const void *record, const void *output,
            const char *who, bool *skip) {
  *skip = false;
  if (const RESULT rc = isp_block::refuse(h, order, record, output)) return rc;
  *skip = unavailable(h, who);
  return RET_SUCCESS;
}
#define GATE(order, record, output)                                           \
  do {                                                                        \
    bool skip_;                                                               \
    if (const RESULT rc_ = gate(h, order, record, output, __func__, &skip_)) \
      return rc_;                                                             \
    if (skip_) return RET_SUCCESS;                                            \
  } while (0)

RESULT setWord(LumicDrvHandle_t h, uint32_t D::*word, uint32_t value, uint32_t cmd, const char *who) {
  bool skip;
  if (const RESULT rc = gate(h, kOpen, nullptr, nullptr, who, &skip)) return rc;
  if (skip) return RET_SUCCESS;
  put(h->ic_dev.rgbir.*word, value);
  return send(h, cmd);
}

}  // namespace

extern "C" {

RESULT isp_drv_rgbir_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kRgbir, LUMIC_ISP_RGBIR_INFO, LUMIC_ISP_RGBIR_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspRgbirInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kRgbir, LUMIC_ISP_RGBIR_INFO, LUMIC_ISP_RGBIR_WARN, LUMIC_ISP_RGBIR_ERROR);
  GATE(kOpen, nullptr, nullptr);
  D &d = h->ic_dev.rgbir;
  for (uint32_t *w : {&d.enable, &d.ctrlBit1, &d.ctrlBit2}) put(*w, 0u);
  for (uint8_t *b : {&d.bpt, &d.outBpt, &d.ctrlBits9}) put(*b, uint8_t{0});
  put(d.ctrlBits13, uint8_t{4});
  put(d.ctrlBit22, 1u);
  put(d.ctrlBit23, 1u);
  put(d.irThreshold, 4096u);
  put(d.lThreshold, 4096u);
  for (uint32_t &l : d.bls) put(l, 0u);
  for (uint16_t *g : {&d.gainR, &d.gainG, &d.gainB}) put(*g, uint16_t{256});
  for (uint32_t i = 0; i < 4; i++) {
    put(d.dpccMidTh[i], uint16_t{4095});
    put(d.dpccTh[i], uint16_t{4095});
  }
  for (uint32_t i = 0; i < 12; i++) put(d.ccMatrix[i], static_cast<int16_t>(i % 5 == 0 ? 256 : 0));
  put(d.sharpen0, uint8_t{3});
  const uint16_t s1[] = {13, 5, 26, 44};
  isp_block::putAll(d.sharpen1, s1, 4);
  const uint8_t s5[] = {64, 32, 2};
  isp_block::putAll(d.sharpen5, s5, 3);
  put(d.sharpen8, uint16_t{3});
  put(d.width, uint16_t{1920});
  put(d.height, uint16_t{1080});
  return send(h, kCmdHwInit);
}

RESULT LumicIspRgbirRelease(LumicDrvHandle_t h) {
  GATE(kOpen, nullptr, nullptr);
  return RET_SUCCESS;
}

RESULT LumicIspRgbirEnable(LumicDrvHandle_t h) { return setWord(h, &D::enable, 1, kCmdEnable, __func__); }
RESULT LumicIspRgbirDisable(LumicDrvHandle_t h) { return setWord(h, &D::enable, 0, kCmdEnable, __func__); }
RESULT LumicIspRgbirIrRawOutEnable(LumicDrvHandle_t h) { return setWord(h, &D::irRawOut, 1, kCmdIrRaw, __func__); }
RESULT LumicIspRgbirIrRawOutDisable(LumicDrvHandle_t h) { return setWord(h, &D::irRawOut, 0, kCmdIrRaw, __func__); }
RESULT LumicIspRgbirRcccEnable(LumicDrvHandle_t h) { return setWord(h, &D::rccc, 1, kCmdRccc, __func__); }
RESULT LumicIspRgbirRcccDisable(LumicDrvHandle_t h) { return setWord(h, &D::rccc, 0, kCmdRccc, __func__); }

RESULT LumicIspRgbirIsEnabled(LumicDrvHandle_t h, uint32_t *pEnabled) {
  GATE(kWithOutput, nullptr, pEnabled);
  if (get(h->state) == LUMIC_DRV_STATE_INVALID) return RET_WRONG_STATE;
  *pEnabled = get(h->ic_dev.rgbir.enable);
  return RET_SUCCESS;
}

RESULT LumicIspRgbirSetConfig(LumicDrvHandle_t h, const LumicIspRgbirConfig_t *pRgbirCfg) {
  GATE(kWithRecord, pRgbirCfg, nullptr);
  if (const RESULT rc = isp_fields::check(LUMIC_ISP_RGBIR_ERROR, __func__, pRgbirCfg, kThresholds)) return rc;
  D &d = h->ic_dev.rgbir;
  isp_block::putAll(d.ccMatrix, pRgbirCfg->ccMatrix, 12);
  put(d.irThreshold, pRgbirCfg->irThreshold);
  put(d.lThreshold, pRgbirCfg->lThreshold);
  return send(h, kCmdSet);
}

RESULT LumicIspRgbirGetConfig(LumicDrvHandle_t h, LumicIspRgbirConfig_t *pRgbirCfg) {
  GATE(kWithOutput, nullptr, pRgbirCfg);
  D &d = h->ic_dev.rgbir;
  isp_block::getAll(pRgbirCfg->ccMatrix, d.ccMatrix, 12);
  pRgbirCfg->irThreshold = get(d.irThreshold);
  pRgbirCfg->lThreshold = get(d.lThreshold);
  return isp_fields::check(LUMIC_ISP_RGBIR_ERROR, __func__, pRgbirCfg, kThresholds);
}

RESULT LumicIspRgbirWbSetWbCfg(LumicDrvHandle_t h, const LumicIspRgbirWbConfig_t *pWbCfg) {
  GATE(kWithRecord, pWbCfg, nullptr);
  if (const RESULT rc = isp_fields::check(LUMIC_ISP_RGBIR_ERROR, __func__, pWbCfg, kGains)) return rc;
  D &d = h->ic_dev.rgbir;
  put(d.gainR, pWbCfg->gainR);
  put(d.gainG, pWbCfg->gainG);
  put(d.gainB, pWbCfg->gainB);
  return send(h, kCmdSet);
}

RESULT LumicIspRgbirDenoiseSetConfig(LumicDrvHandle_t h, const LumicIspRgbirDenoiseConfig_t *pRgbirCfg) {
  GATE(kWithRecord, pRgbirCfg, nullptr);
  if (pRgbirCfg->width < 0) {
    trace(0, LUMIC_ISP_RGBIR_ERROR, "%s: ((pRgbirCfg->width  out of range)\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  if (const RESULT rc = isp_fields::check(LUMIC_ISP_RGBIR_ERROR, __func__, pRgbirCfg, kHeight)) return rc;
  put(h->ic_dev.rgbir.width, static_cast<uint16_t>(pRgbirCfg->width));
  put(h->ic_dev.rgbir.height, pRgbirCfg->height);
  return send(h, kCmdDnr);
}

RESULT LumicIspRgbirDpccSetConfig(LumicDrvHandle_t h, const LumicIspRgbirDpccConfig_t *pConfig) {
  GATE(kWithRecord, pConfig, nullptr);
  isp_block::putAll(h->ic_dev.rgbir.dpccTh, pConfig->dpccTh, 4);
  isp_block::putAll(h->ic_dev.rgbir.dpccMidTh, pConfig->dpccMidTh, 4);
  return send(h, kCmdDpcc);
}

RESULT LumicIspRgbirDpccGetConfig(LumicDrvHandle_t h, LumicIspRgbirDpccConfig_t *pConfig) {
  GATE(kWithOutput, nullptr, pConfig);
  isp_block::getAll(pConfig->dpccTh, h->ic_dev.rgbir.dpccTh, 4);
  isp_block::getAll(pConfig->dpccMidTh, h->ic_dev.rgbir.dpccMidTh, 4);
  return RET_SUCCESS;
}

RESULT LumicIspRgbirSetBpt(LumicDrvHandle_t h, const uint32_t *pBpt, const uint32_t *pOutBpt) {
  GATE(kOpen, nullptr, nullptr);
  if (!pBpt || !pOutBpt) return RET_NULL_POINTER;
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kBpt, *pBpt)) return rc;
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kOutBpt, *pOutBpt)) return rc;
  put(h->ic_dev.rgbir.bpt, static_cast<uint8_t>(*pBpt));
  put(h->ic_dev.rgbir.outBpt, static_cast<uint8_t>(*pOutBpt));
  return send(h, kCmdSet);
}

RESULT LumicIspRgbirGetBpt(LumicDrvHandle_t h, uint32_t *pBpt, uint32_t *pOutBpt) {
  GATE(kOpen, nullptr, nullptr);
  if (!pBpt || !pOutBpt) return RET_NULL_POINTER;
  *pBpt = get(h->ic_dev.rgbir.bpt);
  *pOutBpt = get(h->ic_dev.rgbir.outBpt);
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kBpt, *pBpt)) return rc;
  return isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kOutBpt, *pOutBpt);
}

RESULT LumicIspRgbirSetDesCfg(LumicDrvHandle_t h, const LumicIspRgbirDesConfig_t *pDesCfg) {
  GATE(kWithRecord, pDesCfg, nullptr);
  if (const RESULT rc = validateDes("ValidateDesCfgParm", *pDesCfg, "pDesCfg")) return rc;
  D &d = h->ic_dev.rgbir;
  put(d.irPx1, pDesCfg->irPx1);
  put(d.lPx1, pDesCfg->lPx1);
  isp_block::putAll(d.irPd, pDesCfg->irPd, 16);
  isp_block::putAll(d.irPy, pDesCfg->irPy, 16);
  isp_block::putAll(d.lPd, pDesCfg->lPd, 16);
  isp_block::putAll(d.lPy, pDesCfg->lPy, 16);
  return send(h, kCmdDes);
}

RESULT LumicIspRgbirGetDesCfg(LumicDrvHandle_t h, LumicIspRgbirDesConfig_t *pDesCfg) {
  GATE(kWithOutput, nullptr, pDesCfg);
  D &d = h->ic_dev.rgbir;
  pDesCfg->irPx1 = get(d.irPx1);
  pDesCfg->lPx1 = get(d.lPx1);
  isp_block::getAll(pDesCfg->irPd, d.irPd, 16);
  isp_block::getAll(pDesCfg->irPy, d.irPy, 16);
  isp_block::getAll(pDesCfg->lPd, d.lPd, 16);
  isp_block::getAll(pDesCfg->lPy, d.lPy, 16);
  return validateDes("ValidateParameter", *pDesCfg, "desCfg");
}

RESULT LumicIspRgbirBlsSetBlackLevel(LumicDrvHandle_t h, const LumicIspRgbirBls_t *pConfig) {
  GATE(kWithRecord, pConfig, nullptr);
  for (uint32_t l : pConfig->bls)
    if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kLevel, l)) return rc;
  isp_block::putAll(h->ic_dev.rgbir.bls, pConfig->bls, 4);
  return send(h, kCmdBls);
}

RESULT LumicIspRgbirBlsGetBlackLevel(LumicDrvHandle_t h, LumicIspRgbirBls_t *pConfig) {
  GATE(kWithOutput, nullptr, pConfig);
  isp_block::getAll(pConfig->bls, h->ic_dev.rgbir.bls, 4);
  for (uint32_t l : pConfig->bls)
    if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kLevel, l)) return rc;
  return RET_SUCCESS;
}

RESULT LumicIspSetIrSel(LumicDrvHandle_t h, uint32_t irSel) {
  GATE(kOpen, nullptr, nullptr);
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kIrSel, irSel)) return rc;
  put(h->ic_dev.mux.irSelect, static_cast<uint8_t>(irSel));
  return isp_block::send(h, ISP_DRV_CMD_S_MUX, &h->ic_dev.mux, true);
}

RESULT LumicIspGetIrSel(LumicDrvHandle_t h, uint32_t *pIrSel) {
  GATE(kWithOutput, nullptr, pIrSel);
  *pIrSel = get(h->ic_dev.mux.irSelect);
  return isp_block::outOfRange(LUMIC_ISP_RGBIR_ERROR, __func__, kIrSel, *pIrSel);
}

}  // extern "C"
