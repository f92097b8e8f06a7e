// The multi-camera raw write paths at register level. The per-path registers are one table;
// every write goes through VIHalWriteReg so that the switch of the ISP records the bits of
// the common registers for every device's run list.
#include "isp_mcm_wr_api.h"
#include "isp_switch_api.h"
#include "trace.h"

CREATE_TRACER(MCM_WR_INFO, "MCM-WR: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MCM_WR_ERROR, "MCM-WR: ", TRACE_LEVEL_ERROR, 1);

extern "C" const McmWrPathRegs_t mcmWrPathRegs[MCM_WR_PATH_COUNT] = {
    // format, ctrl, MI bit, line, width, height, size, line copy, base, shadow, irq mask, bit,
    // select, enable, raw-bit mask, format mask
    {0x1604, 0x1600, 1u << 6, 0x1620, 0x1624, 0x1628, 0x162c, 0x1694, 0x1614, 0x1634, 0x16c0, 1u << 6, 0x1608, 1u << 2,
     0xc000, 0x30},
    {0x1604, 0x1600, 1u << 7, 0x164c, 0x1650, 0x1654, 0x1658, 0x1698, 0x1640, 0x1660, 0x16c0, 1u << 7, 0x1608, 1u << 7,
     0x30000, 0x300},
    {0x5004, 0x5000, 1u << 17, 0x5018, 0x501c, 0x5020, 0x5024, 0x169c, 0x500c, 0x502c, 0x56d0, 1u << 14, 0x5008, 1u << 2,
     0xc000, 0x30},
    {0x5004, 0x5000, 1u << 18, 0x5044, 0x5048, 0x504c, 0x5050, 0x16a0, 0x5038, 0x5058, 0x56d0, 1u << 15, 0x5008, 1u << 5,
     0x30000, 0x300},
};

namespace {

constexpr uint32_t kMiCtrl = 0x1300, kMcmCtrl = 0x160c, kTimeout = 0x1610, kCtrl = 0x400, kCtrl2 = 0x404;
constexpr uint32_t kWrCfg = 0x1200, kWrSize = 0x1204, kLineValue = 0x128c, kClock = 0x10;
constexpr uint32_t kSel01 = 0x1608, kSel23 = 0x5008;
constexpr uint32_t kMcmPaths = 0x600c0;  // the four paths' bits of 0x1300
constexpr uint32_t kStartedBits = 0x19;  // bits 0, 3 and 4 of every started path's control

// The registers the switch records, with the run list's bits of the write paths.
constexpr uint32_t kCommon[] = {0x1200, 0x1300, 0x1600, 0x1604, 0x1608, 0x160c, 0x16c0};

bool common(uint32_t reg) {
  for (uint32_t r : kCommon)
    if (r == reg) return true;
  return false;
}

uint32_t bitShift(uint32_t mask) {
  uint32_t n = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    n++;
  }
  return n;
}

void setBits(HalIspContext_t *hal, uint32_t reg, uint32_t set, uint32_t clear = 0) {
  VIHalWriteReg(hal, reg, (HalReadReg(hal, reg) & ~clear) | set);
}

// Data-path format code of a write format.
bool formatCode(uint32_t format, uint32_t *code) {
  static constexpr uint8_t kCodes[] = {0, 1, 2, 3, 4, 4, 4, 6};
  if (format >= sizeof kCodes) return false;
  *code = kCodes[format];
  return true;
}

}  // namespace

extern "C" {

// Puts field at the mask's lowest bit; a field wider than the mask also sets the bits above.
void mcm_set_slice(uint32_t *value, uint32_t mask, uint32_t field) {
  if (!mask) return;
  *value = (*value & ~mask) | (field << bitShift(mask));
}

void VIHalWriteReg(HalIspContext_t *hal, uint32_t reg, uint32_t value) {
  if (!hal) {
    trace(0, MCM_WR_ERROR, "%s: HalHandle is NULL!\n", __func__);
    return;
  }
  if (SwitchContext_t *sw = SwitchGetHandle(hal->ispId)) {
    if (common(reg) && SwitchUpdateCommonRegister(sw, reg, value) != RET_SUCCESS) {
      trace(0, MCM_WR_ERROR, "SwitchUpdateCommonRegister failed\n");
      return;
    }
  } else {
    trace(0, MCM_WR_ERROR, "Switch handle is NULL\n");
  }
  if (HalWriteReg(hal, reg, value) != RET_SUCCESS) trace(0, MCM_WR_ERROR, "HalWriteReg failed\n");
}

uint32_t mcm_calc_raw_lval(uint32_t w, uint32_t format, uint32_t alignMode) {
  if (alignMode == 2) return format >= 1 && format <= 3 ? (w + 7) / 8 : 0;
  if (alignMode == 1) {
    switch (format) {
      case 1: return (w + 11) / 12;
      case 2: return (w + 9) / 10;
      case 3: return (w + 8) / 9;
      default: return (w + 127) / 128;
    }
  }
  static constexpr uint32_t kBits[] = {8, 10, 12, 14, 16, 16, 16, 24};
  return (kBits[format < 8 ? format : 0] * w + 127) / 128;
}

void mcm_set_data_path(HalIspContext_t *hal, uint32_t path, const McmWrPathCfg_t *cfg) {
  uint32_t sel01 = HalReadReg(hal, kSel01), sel23 = HalReadReg(hal, kSel23);
  if (path >= MCM_WR_PATH_COUNT || !cfg) {
    trace(0, MCM_WR_ERROR, "%s error path id beyond path range %d \n", __func__, path);
    return;
  }
  trace(0, MCM_WR_INFO, "%s  bus timeo interrupt register addr 0x%08x\n", __func__, kTimeout);
  setBits(hal, kTimeout, 0x1);
  if (!cfg->enable) return;
  const McmWrPathRegs_t &r = mcmWrPathRegs[path];
  uint32_t mi = HalReadReg(hal, kMiCtrl), fmt = HalReadReg(hal, r.formatReg), ctrl = HalReadReg(hal, r.ctrlReg);
  uint32_t code = 0;
  if (!formatCode(cfg->format, &code)) {
    trace(0, MCM_WR_ERROR, "mi %s unsupport format: %d", __func__, cfg->format);
    return;
  }
  mcm_set_slice(&fmt, r.formatMask, code);
  mi |= r.miBit;
  mcm_set_slice(&fmt, r.rawBitMask, cfg->alignMode);
  uint32_t &sel = path < 2 ? sel01 : sel23;
  sel = (sel & ~0x3u) | (cfg->sel & 0x3u);
  const uint32_t len = mcm_calc_raw_lval(cfg->width, cfg->format, cfg->alignMode) * 16;
  VIHalWriteReg(hal, r.lineLen, len);
  VIHalWriteReg(hal, r.width, cfg->width);
  VIHalWriteReg(hal, r.height, cfg->height);
  VIHalWriteReg(hal, r.size, cfg->height * len);
  VIHalWriteReg(hal, r.lineCopy, len);
  ctrl |= r.ctrlEnable | kStartedBits;
  setBits(hal, kCtrl2, 0, 1u << 15);
  uint32_t mcm = HalReadReg(hal, kMcmCtrl) | (1u << 8) | (1u << 27);
  uint8_t port = 0;
  if (HalPathAxiPortIdGet(hal, HAL_MCM_WRITE_PATH, &port) != RET_SUCCESS) {
    trace(0, MCM_WR_ERROR, "%s unsupport ISP path: %d", __func__, HAL_MCM_WRITE_PATH);
    return;
  }
  mcm = (mcm & ~0xffu) | port;
  VIHalWriteReg(hal, kMcmCtrl, mcm);
  VIHalWriteReg(hal, kSel01, sel01);
  VIHalWriteReg(hal, kSel23, sel23);
  VIHalWriteReg(hal, r.formatReg, fmt);
  VIHalWriteReg(hal, kMiCtrl, mi);
  trace(0, MCM_WR_INFO, "%s:path_ctrl_addr %08x, path_ctrl_value 0x%x\n", __func__, r.ctrlReg, ctrl);
  trace(0, MCM_WR_INFO, "%s:mi_ctrl_addr %08x, mi_ctrl_value 0x%x\n", __func__, kMiCtrl, mi);
  VIHalWriteReg(hal, r.ctrlReg, ctrl);
}

int isp_mcm_start(HalIspContext_t *hal, const McmWrPathCfg_t paths[MCM_WR_PATH_COUNT], uint32_t path) {
  trace(0, MCM_WR_INFO, "enter %s\n", __func__);
  if (!paths || path >= MCM_WR_PATH_COUNT) {
    trace(0, MCM_WR_ERROR, "%s error path id beyond path range %d \n", __func__, path);
    return -1;
  }
  const McmWrPathRegs_t &r = mcmWrPathRegs[path];
  setBits(hal, kMcmCtrl, 1u << 27);
  mcm_set_data_path(hal, path, &paths[path]);
  setBits(hal, r.irqMaskReg, r.irqMaskBit);
  const uint32_t mi = HalReadReg(hal, kMiCtrl) & kMcmPaths;
  setBits(hal, kCtrl, 1u << 4);
  if (mi) setBits(hal, r.ctrlReg, 0x1);
  trace(0, MCM_WR_INFO, "exit %s\n", __func__);
  return 0;
}

int isp_mcm_stop(HalIspContext_t *hal, uint32_t path) {
  trace(0, MCM_WR_INFO, "enter %s\n", __func__);
  uint32_t mi = HalReadReg(hal, kMiCtrl);
  if (path < MCM_WR_PATH_COUNT) {
    const McmWrPathRegs_t &r = mcmWrPathRegs[path];
    setBits(hal, r.irqMaskReg, 0, r.irqMaskBit);
    mi &= ~r.miBit;
  }
  VIHalWriteReg(hal, kMiCtrl, mi);
  trace(0, MCM_WR_INFO, "exit %s\n", __func__);
  return 0;
}

int isp_mcm_bypass(HalIspContext_t *hal, const McmWrCfg_t *cfg) {
  trace(0, MCM_WR_INFO, "enter %s\n", __func__);
  if (!cfg) return -1;
  auto window = [&](unsigned i) { return (cfg->window[i].flag & 0xff) | (cfg->window[i].value << 8); };
  const uint32_t wr = (HalReadReg(hal, kWrCfg) & ~0x1u) | (cfg->bypassMode == 1 ? 1u : 0u);
  VIHalWriteReg(hal, kWrCfg, wr);
  VIHalWriteReg(hal, 0x1284, window(2));
  VIHalWriteReg(hal, 0x1288, window(3));
  VIHalWriteReg(hal, 0x1290, window(0));
  VIHalWriteReg(hal, 0x1294, window(1));
  setBits(hal, kClock, 1u << 21);
  trace(0, MCM_WR_INFO, "exit %s\n", __func__);
  return 0;
}

int isp_mcm_cfg_wr(HalIspContext_t *hal, const McmWrCfg_t *cfg) {
  trace(0, MCM_WR_INFO, "enter %s\n", __func__);
  if (!cfg) return -1;
  const uint32_t p = cfg->wrPath;
  if (p >= MCM_WR_PATH_COUNT) {
    trace(0, MCM_WR_ERROR, "wrong mcmwr path %d\n", p);
    return -1;
  }
  uint32_t wr = HalReadReg(hal, kWrCfg);
  const uint32_t line = HalReadReg(hal, kLineValue);
  wr = (wr & ~0x1eu) | ((cfg->path * 2u) & 0x1eu);
  wr = (wr & ~(1u << 17)) | ((cfg->bypass & 1u) << 17);
  const uint32_t shift = 5 + 3 * p;
  wr = (wr & ~(0x7u << shift)) | ((cfg->format[p] & 0x7u) << shift);
  VIHalWriteReg(hal, kWrSize + 4 * p,
                ((static_cast<uint32_t>(cfg->height[p]) << 16) & 0x3fff0000u) | (cfg->width[p] & 0x3fffu));
  VIHalWriteReg(hal, kLineValue, (line & 0xfff00000u) | (cfg->lineValue & 0xfffffu));
  VIHalWriteReg(hal, kWrCfg, wr);
  trace(0, MCM_WR_INFO, "exit %s\n", __func__);
  return 0;
}

int isp_mcm_set_raw_buffer(HalIspContext_t *hal, const McmRawBuffer_t *buffer) {
  if (!buffer || buffer->path >= MCM_WR_PATH_COUNT) return -1;
  trace(0, MCM_WR_INFO, "%s path %d  addr %08x\n", __func__, buffer->path, buffer->baseAddr);
  const uint32_t base = mcmWrPathRegs[buffer->path].base;
  VIHalWriteReg(hal, base, buffer->baseAddr & ~0xfu);
  VIHalWriteReg(hal, base + 4, buffer->size & 0x1ffffff0u);
  VIHalWriteReg(hal, base + 8, 0);
  return 0;
}

int isp_mcm_check_shd_addr(HalIspContext_t *hal, uint32_t addr, uint32_t path) {
  if (path >= MCM_WR_PATH_COUNT) return 0;
  return HalReadReg(hal, mcmWrPathRegs[path].shadowBase) == addr ? 1 : 0;
}

}  // extern "C"
