// Defect pixel cluster correction (group 0x29): the static configuration (0x2900) and the
// bad pixel table (0x2901), both deferred to frame end while the ISP runs. The table goes to
// the hardware in raster order with its leading zero words reduced to one.
#include <algorithm>

#include "isp_block.h"

// Corrects defect pixels from two stored records, dpcc for the static configuration and dpcc_bpt
// for the table of known bad pixels. Each setter copies the caller's data into its record, clears
// that record's changed flag and sends a command, and the matching handler writes the registers
// from the record. Table entries are stored in the caller's order and are packed and sorted only
// on the way to the hardware, so the getter returns them unsorted.
CREATE_TRACER(LUMIC_ISP_DPCC_INFO, "LUMIC_ISP_DPCC_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_DPCC_WARN, "LUMIC_ISP_DPCC_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_DPCC_ERROR, "LUMIC_ISP_DPCC_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

// kCmdCfg and kMode share the value 0x2900 but not a meaning: one selects a handler, the other is
// a register offset.
constexpr uint32_t kCmdCfg = 0x2900, kCmdBpt = 0x2901;
constexpr uint32_t kMode = 0x2900, kOutMode = 0x2904, kSetUse = 0x2908, kMethods = 0x290c, kSets = 0x2918,
                   kRoLimits = 0x2954, kRndOffs = 0x2958;
constexpr uint32_t kBptCtrl = 0x2968, kBptCount = 0x296c, kBptAddr = 0x2970, kBptData = 0x2974;
constexpr uint32_t kBptOn = 1u << 1, kBptOutShift = 8, kBptOutMask = 0xfu << kBptOutShift;

RESULT isp_s_dpcc(LumicIspDev_t *dev, void *) {
  LumicIspDpccDev_t &d = dev->dpcc;
  return isp_block::deferToFrameEnd(dev, d.cfgChanged, [&] {
    LumicIspDpccStaticConfig_t &c = d.cfg;
    const uint32_t mode = get(c.mode);
    isp_write_reg(dev, kMode, mode);
    isp_write_reg(dev, kOutMode, get(c.outMode));
    isp_write_reg(dev, kSetUse, get(c.setUse));
    for (uint32_t s = 0; s < 3; s++) {
      // The mask keeps bits 4:0 and 12:8 of each method word and drops the rest.
      isp_write_reg(dev, kMethods + 4 * s, get(c.methodsSet[s]) & 0x1f1f);
      // Each set takes five words, 20 bytes: word 3 of set 2 lands at 0x2918 + 40 + 12 = 0x294C,
      // and the last word ends right below kRoLimits.
      for (uint32_t j = 0; j < 5; j++) isp_write_reg(dev, kSets + 20 * s + 4 * j, get(c.set[s][j]));
    }
    isp_write_reg(dev, kRoLimits, get(c.roLimits));
    isp_write_reg(dev, kRndOffs, get(c.rndOffs));
    // Written again at the end with bit 0 taken from the stored enable: mode 0x5 with the enable
    // at 0 ends as 0x4. Bit 0 of the caller's mode therefore does not decide the final state.
    isp_write_reg(dev, kMode, (mode & ~1u) | (get(d.enable) & 1u));
  });
}

}  // namespace

namespace isp_dpcc {

// The hardware word of each entry (column in bits 12:0, row in 27:16), sorted, and the
// first word to write: leading zero words (entries at row 0, column 0) are reduced to one.
// Returns the number of words to write from words[*first].
uint32_t packTable(LumicIspDpccBptDev_t &t, uint32_t (&words)[LUMIC_DPCC_BPT_MAX], uint32_t *first) {
  // Clamped to the capacity, because the count indexes both the stored entries and the words
  // array.
  const uint32_t n = std::min<uint32_t>(get(t.bptNum), LUMIC_DPCC_BPT_MAX);
  // Row 2, column 5 becomes 0x00020005. With the row in the upper bits, plain numeric sorting
  // yields row by row, column by column.
  for (uint32_t i = 0; i < n; i++)
    words[i] = (uint32_t{get(t.entry[i].col)} & 0x1fff) | (uint32_t{get(t.entry[i].row)} & 0xfff) << 16;
  std::sort(words, words + n);
  if (n == 0) {
    trace(0, LUMIC_ISP_DPCC_WARN, "%s Invalid parameters!\n", __func__);
    *first = 0;
    return 0;
  }
  // Starts at 1 so that one word is kept in any case. For 0, 0, 0, 0x00020005 the scan stops at 3,
  // first is 2 and the count is 2; for three zero words first is 2 and the count is 1.
  uint32_t nonZero = 1;
  while (nonZero < n && words[nonZero] == 0) nonZero++;
  *first = nonZero - 1;
  return n - nonZero + 1;
}

}  // namespace isp_dpcc

namespace {

RESULT isp_cfg_dpcc_bpt(LumicIspDev_t *dev, void *) {
  LumicIspDpccBptDev_t &t = dev->dpcc_bpt;
  // Read outside the callback, so it happens on every call, also when the writes are deferred.
  const uint32_t ctrl = isp_read_reg(dev, kBptCtrl);
  return isp_block::deferToFrameEnd(dev, t.bptChanged, [&] {
    // Any nonzero enable sets bit 1, and the output mode goes to bits 11:8: mode 2 when enabled
    // contributes 0x202. Higher bits of the mode are cut off by the mask.
    const uint32_t value = (ctrl & ~(kBptOn | kBptOutMask)) | (get(t.bptEnable) ? kBptOn : 0) |
                           (uint32_t{get(t.bptOutMode)} << kBptOutShift & kBptOutMask);
    uint32_t words[LUMIC_DPCC_BPT_MAX];
    uint32_t first = 0;
    const uint32_t count = isp_dpcc::packTable(t, words, &first);
    // Count and start address come before the data, and the control word last, once the entries
    // are in. An empty table skips the data but still updates the control word.
    isp_write_reg(dev, kBptCount, count);
    isp_write_reg(dev, kBptAddr, 0);
    if (count) isp_write_tbl_all(dev, kBptData, words + first, count);
    isp_write_reg(dev, kBptCtrl, value);
  });
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdCfg, isp_s_dpcc}, {kCmdBpt, isp_cfg_dpcc_bpt}};

}  // namespace

const isp_block::Rows isp_block::kDpccRows = {
    ISP_BLOCK_DPCC, 0x29, 35, "isp_drv_dpcc_priv_cmd", kSubs, 2, [](LumicIspDev_t *d) { return &d->dpcc.cfgChanged; },
    isp_block::Policy::Resend};

namespace {

const isp_block::Rows &kDpcc = isp_block::kDpccRows;

using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_INVALID_PARM}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_INVALID_PARM}};

constexpr isp_block::Range kBptNum = {0, LUMIC_DPCC_BPT_MAX, "%s: bptNum %u is more than the table holds\n",
                                      RET_OUT_OF_RANGE};

// The record is copied as an array of 32-bit words, so its size has to stay a multiple of four and
// its members 32 bits wide.
constexpr size_t kCfgWords = sizeof(LumicIspDpccStaticConfig_t) / 4;
uint32_t *words(LumicIspDpccStaticConfig_t &c) { return reinterpret_cast<uint32_t *>(&c); }

RESULT setEnable(LumicDrvHandle_t h, uint32_t enable) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.dpcc.enable, enable);
  put(h->ic_dev.dpcc.cfgChanged, 0u);
  // Uses the configuration command, so switching the block also rewrites the whole static
  // configuration.
  return isp_block::send(h, kCmdCfg, &h->ic_dev.dpcc, true);
}

}  // namespace

extern "C" {

RESULT isp_drv_dpcc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kDpcc, LUMIC_ISP_DPCC_INFO, LUMIC_ISP_DPCC_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspDpccInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kDpcc, LUMIC_ISP_DPCC_INFO, LUMIC_ISP_DPCC_WARN, LUMIC_ISP_DPCC_ERROR);
  // No defaults are stored and nothing is sent; the configuration has to come from the setters.
  return isp_block::refuse(h, kOpen, nullptr, nullptr);
}

RESULT LumicIspDpccRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kOpen, nullptr, nullptr); }
RESULT LumicIspDpccEnable(LumicDrvHandle_t h) { return setEnable(h, 1); }
RESULT LumicIspDpccDisable(LumicDrvHandle_t h) { return setEnable(h, 0); }

RESULT LumicIspDpccSetStaticConfig(LumicDrvHandle_t h, const LumicIspDpccStaticConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  isp_block::putAll(words(h->ic_dev.dpcc.cfg), reinterpret_cast<const uint32_t *>(pConfig), kCfgWords);
  put(h->ic_dev.dpcc.cfgChanged, 0u);
  return isp_block::send(h, kCmdCfg, &h->ic_dev.dpcc, true);
}

RESULT LumicIspDpccGetStaticConfig(LumicDrvHandle_t h, LumicIspDpccStaticConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  isp_block::getAll(reinterpret_cast<uint32_t *>(pConfig), words(h->ic_dev.dpcc.cfg), kCfgWords);
  return RET_SUCCESS;
}

RESULT LumicIspDpccConfigBpt(LumicDrvHandle_t h, const LumicIspDpccBpt_t *pBpt) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pBpt, nullptr)) return rc;
  // Must precede the copy loop, which uses bptNum as its bound into the fixed entry array. A full
  // table of LUMIC_DPCC_BPT_MAX entries is allowed.
  if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_DPCC_ERROR, __func__, kBptNum, pBpt->bptNum)) return rc;
  LumicIspDpccBptDev_t &t = h->ic_dev.dpcc_bpt;
  put(t.bptNum, pBpt->bptNum);
  put(t.bptOutMode, pBpt->bptOutMode);
  put(t.bptEnable, uint32_t{pBpt->bptEnable});
  // X is the column and Y the row. Old entries beyond the new count remain in the record but are
  // not read, as packTable stops at bptNum.
  for (uint32_t i = 0; i < pBpt->bptNum; i++) {
    put(t.entry[i].row, pBpt->bptPosY[i]);
    put(t.entry[i].col, pBpt->bptPosX[i]);
  }
  put(t.bptChanged, 0u);
  return isp_block::send(h, kCmdBpt, &t, true);
}

RESULT LumicIspDpccGetBptConfig(LumicDrvHandle_t h, LumicIspDpccBpt_t *pBpt) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pBpt)) return rc;
  LumicIspDpccBptDev_t &t = h->ic_dev.dpcc_bpt;
  const uint16_t n = std::min<uint16_t>(get(t.bptNum), LUMIC_DPCC_BPT_MAX);
  pBpt->bptNum = n;
  pBpt->bptOutMode = get(t.bptOutMode);
  // Reduced to 0 or 1, whatever nonzero value was stored.
  pBpt->bptEnable = get(t.bptEnable) != 0 ? 1 : 0;
  for (uint32_t i = 0; i < n; i++) {
    pBpt->bptPosX[i] = get(t.entry[i].col);
    pBpt->bptPosY[i] = get(t.entry[i].row);
  }
  return RET_SUCCESS;
}

}  // extern "C"
