// Test pattern generator (group 0x01): switching and configuration are separate commands;
// the driver context's TPG flag says whether the acquisition is set up for the generator.
#include "isp_block.h"

// Programs the test pattern generator's registers and tracks its state in the driver context's
// tpgFlag. Config copies the caller's settings into the device record and sends a command whose
// handler writes them to the registers, leaving the enable bit alone. Enable and Disable change
// just that bit and update the flag after the command succeeds, while the bypass setter changes
// the flag with no command at all. Configuration and switching share one control register, so
// their handlers read it before writing.
CREATE_TRACER(LUMIC_ISP_TPG_INFO, "LUMIC_ISP_TPG_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_TPG_WARN, "LUMIC_ISP_TPG_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_TPG_ERROR, "LUMIC_ISP_TPG_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdEnable = 0x0100, kCmdDisable = 0x0101, kCmdConfig = 0x0102;
constexpr uint32_t kCtrl = 0x0700, kGaps = 0x0718, kGapStandard = 0x071c, kExtra = 0x0720;
constexpr uint32_t k14 = 0x3fff;

// A field of the control register: its shift and width.
struct Field {
  // The mask is unshifted: a two-bit field has 0x3 whatever its shift.
  uint32_t shift, mask;
  uint32_t LumicIspTpgDev_t::*member;
};
// Bit 0, the enable, is not in the table, and neither are bits 8, 9 and 12 to 15, so a
// configuration leaves them as they were.
constexpr Field kCtrlFields[] = {{1, 0x7, &LumicIspTpgDev_t::imageType},
                                 {4, 0x3, &LumicIspTpgDev_t::bayerPattern},
                                 {6, 0x3, &LumicIspTpgDev_t::colorDepth},
                                 {10, 0x3, &LumicIspTpgDev_t::resolution},
                                 {16, 0xffff, &LumicIspTpgDev_t::frameNum}};

// The timing pair registers: which timing value goes high (bits 27:14) and which low.
struct Pair {
  uint32_t reg;
  uint8_t high, low;
};
// The low index is the high one plus 5, and each of the ten timing values appears once. Register
// order is not index order: 0x0708 carries values 4 and 9.
constexpr Pair kPairs[] = {{0x0704, 0, 5}, {0x0708, 4, 9}, {0x070c, 1, 6}, {0x0710, 3, 8}, {0x0714, 2, 7}};

// Both halves are cut to 14 bits, so an oversized low value cannot spill into the high one:
// pair(1, 2) is 0x4002 and pair(0, 0x4001) is 1.
uint32_t pair(uint32_t high, uint32_t low) { return (high & k14) << 14 | (low & k14); }

RESULT isp_s_tpg(LumicIspDev_t *dev, void *) {
  LumicIspTpgDev_t &t = dev->tpg;
  uint32_t ctrl = isp_read_reg(dev, kCtrl);
  // Clears the field, then inserts the masked value: bayerPattern 2 clears 0x30 and sets 0x20, and
  // a value of 5 would be cut to 1.
  for (const Field &f : kCtrlFields) ctrl = (ctrl & ~(f.mask << f.shift)) | (get(t.*f.member) & f.mask) << f.shift;
  isp_write_reg(dev, kCtrl, ctrl);
  isp_write_reg(dev, kGaps, pair(get(t.pixleGap), get(t.lineGap)));
  isp_write_reg(dev, kGapStandard, get(t.gapStandard) & k14);
  // Unlike the gaps and timings, this word is written whole, with no mask.
  isp_write_reg(dev, kExtra, get(t.extraWord));
  for (const Pair &p : kPairs) isp_write_reg(dev, p.reg, pair(get(t.timing[p.high]), get(t.timing[p.low])));
  return RET_SUCCESS;
}

RESULT isp_enable_tpg(LumicIspDev_t *dev, void *) {
  // Read-modify-write, so the pattern fields that isp_s_tpg put in the same register survive the
  // switch.
  isp_write_reg(dev, kCtrl, isp_read_reg(dev, kCtrl) | 1u);
  return RET_SUCCESS;
}

RESULT isp_disable_tpg(LumicIspDev_t *dev, void *) {
  isp_write_reg(dev, kCtrl, isp_read_reg(dev, kCtrl) & ~1u);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {
    {kCmdEnable, isp_enable_tpg}, {kCmdDisable, isp_disable_tpg}, {kCmdConfig, isp_s_tpg}};

}  // namespace

// The 3 is the entry count of kSubs and has to follow it.
const isp_block::Rows isp_block::kTpgRows = {ISP_BLOCK_TPG, 0x01, 42, "isp_drv_tpg_priv_cmd", kSubs, 3, nullptr,
                                             isp_block::Policy::None};

namespace {

const isp_block::Rows &kTpg = isp_block::kTpgRows;

using isp_block::kOpen;
// A null configuration is answered with RET_WRONG_HANDLE, the same code as a bad handle.
constexpr isp_block::Refusal kConfig[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kBypass[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::IspUnit, RET_WRONG_HANDLE}};

// The flag follows a switching command only when it succeeded.
RESULT switchTo(LumicDrvHandle_t h, uint32_t cmd, uint32_t flag, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  // No record goes with the command, since both switch handlers ignore their argument.
  const RESULT rc = isp_block::send(h, cmd, nullptr, false);
  if (rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_TPG_ERROR, "%s: Call lumic_ioctl failed\n", who);
    return rc;
  }
  put(h->tpgFlag, flag);
  return RET_SUCCESS;
}

// Shared by Init and Release. It resets the flag alone and sends no command, so the generator's
// enable bit stays as it is.
RESULT clearFlag(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->tpgFlag, 0u);
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

RESULT isp_drv_tpg_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kTpg, LUMIC_ISP_TPG_INFO, LUMIC_ISP_TPG_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspTpgInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kTpg, LUMIC_ISP_TPG_INFO, LUMIC_ISP_TPG_WARN, LUMIC_ISP_TPG_ERROR);
  return clearFlag(h);
}

RESULT LumicIspTpgRelease(LumicDrvHandle_t h) { return clearFlag(h); }

RESULT LumicIspTpgEnable(LumicDrvHandle_t h) { return switchTo(h, kCmdEnable, 1, __func__); }
RESULT LumicIspTpgDisable(LumicDrvHandle_t h) { return switchTo(h, kCmdDisable, 0, __func__); }

RESULT LumicIspTpgConfig(LumicDrvHandle_t h, const LumicIspTpgConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kConfig, pConfig, nullptr)) return rc;
  const LumicIspTpgConfig_t c = *pConfig;
  LumicIspTpgDev_t &t = h->ic_dev.tpg;
  put(t.imageType, c.imageType);
  put(t.frameNum, c.frameNum);
  put(t.bayerPattern, c.bayerPattern);
  put(t.colorDepth, c.colorDepth);
  put(t.resolution, c.resolution);
  put(t.pixleGap, c.pixleGap);
  put(t.lineGap, c.lineGap);
  put(t.gapStandard, c.gapStandard);
  put(t.extraWord, c.extraWord);
  for (size_t i = 0; i < 10; i++) put(t.timing[i], c.timing[i]);
  // The record already holds the new values here, so they stay stored even if the command fails.
  const RESULT rc = isp_block::send(h, kCmdConfig, &t, false);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_TPG_ERROR, "%s: Call lumic_ioctl failed\n", __func__);
  return rc;
}

RESULT LumicIspSetTpgBypass(LumicDrvHandle_t h, uint32_t flag) {
  if (const RESULT rc = isp_block::refuse(h, kBypass, nullptr, nullptr)) return rc;
  // The value is stored as given, not reduced to 0 or 1, and the generator itself is neither
  // started nor stopped.
  put(h->tpgFlag, flag);
  trace(0, LUMIC_ISP_TPG_INFO, "%s: TPG flag set to %d\n", __func__, flag);
  return RET_SUCCESS;
}

}  // extern "C"
