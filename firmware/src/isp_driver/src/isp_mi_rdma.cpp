// The read DMA's lower half (group 0x34): the port set-up the ISP unit sends once, and per
// picture the channel's configuration (address, bus, line lengths, format) and its start.
#include "isp_block.h"
#include "isp_drv_priv.h"
#include "lumic_mi_api.h"
#include "mi_paths.h"
#include "trace.h"

// Both are defined in isp_mi.cpp. With C linkage the linker doesn't compare parameter types, so a
// changed signature has to be changed here by hand.
extern "C" int getRawBit(uint32_t mode, uint32_t *code, uint32_t *bits);
extern "C" void mi_set_slice(uint32_t *value, uint32_t mask, uint32_t field);

CREATE_TRACER(ISP_MI_RDMA_INFO, "ISP_MI_RDMA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_MI_RDMA_ERROR, "ISP_MI_RDMA_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Four whole-register writes, whatever the port index: the read channel's defaults, the
// raw-path time-out off and the channel's idle state.
RESULT isp_ioc_init_dma(LumicIspDev_t *dev, void *) {
  isp_write_reg(dev, 0x1284, 0x00020001);
  isp_write_reg(dev, 0x1288, 0x00020001);
  isp_write_reg(dev, 0x1610, 1);
  // Bit 0 is the idle state that isp_ioc_start_mcm_dma clears.
  isp_write_reg(dev, 0x1200, 1);
  return RET_SUCCESS;
}

uint32_t rd(LumicIspDev_t *d, uint32_t off) { return isp_read_reg(d, off); }
void wr(LumicIspDev_t *d, uint32_t off, uint32_t v) { isp_write_reg(d, off, v); }

void isp_ioc_cfg_mcm_dma_bus(LumicIspDev_t *d, const LumicMiRdmaCfg_t &c) {
  const uint32_t bus = rd(d, 0x1608);
  uint32_t cfg = rd(d, 0x160c);
  // The port number replaces bits 18 to 25: port 3 gives 0xc0000. The rest is kept, as
  // isp_mi_start also sets a bit in this register.
  cfg = (cfg & ~(0xffu << 18)) | (1u << 27) | (1u << 26) | (uint32_t{c.axiPortId} << 18);
  wr(d, 0x160c, cfg);
  wr(d, 0x1608, bus & ~(0xfu << 16));
}

void isp_ioc_cfg_mcm_dma_llength(LumicIspDev_t *d, const LumicMiRdmaCfg_t &c) {
  const LumicMiRdmaLines_t l = LumicMiRdmaLineLengths(&c);
  if (!l.ok) {
    trace(0, ISP_MI_RDMA_ERROR, "%s: input wrong parameter, dma->type: %d\n", __func__, c.type);
    return;
  }
  // With a separate line width enabled, these two registers take it in pixels and bytes. The two
  // below still follow the picture's own width.
  wr(d, 0x1670, c.lineWidthEnable == 1 ? c.lineWidth : c.width);
  wr(d, 0x1690, c.lineWidthEnable == 1 ? l.lineWidthBytes : l.lineBytes);
  // The field holds 15 bits, so line lengths up to 32767 bytes fit; the picture size below has 28
  // bits.
  wr(d, 0x1674, l.lineBytes & 0x7fff);
  wr(d, 0x1678, static_cast<uint32_t>(l.pictureBytes) & 0x0fffffff);
}

void isp_ioc_cfg_mcm_dma_format(LumicIspDev_t *d, const LumicMiRdmaCfg_t &c) {
  uint32_t fmt = rd(d, 0x1604);
  if (c.align == 0) {
    struct Row {
      uint32_t mode, code, ctrl;
    };
    // Types 15, 17 and 19 share format code 4 and differ only in the control value 0, 5 or 4. The
    // eight types are the ones LumicMiRdmaLineLengths accepts at align 0; a new type belongs in
    // both places.
    constexpr Row kFormats[] = {{10, 0, 0}, {11, 2, 0}, {13, 1, 0}, {14, 3, 0},
                                {15, 4, 0}, {17, 4, 5}, {18, 6, 6}, {19, 4, 4}};
    for (const Row &r : kFormats) {
      if (r.mode != c.type) continue;
      fmt = (fmt & ~0xfu & ~(0x3u << 12)) | r.code;
      wr(d, 0x1280, r.ctrl);
      wr(d, 0x1604, fmt);
      return;
    }
    trace(0, ISP_MI_RDMA_ERROR, "%s: input wrong parameter, dma->type: %d\n", __func__, c.type);
    return;
  }
  uint32_t code = 0;
  if (getRawBit(c.type, &code, nullptr) != 0) code = 0;
  fmt = (fmt & ~0xfu) | code;
  // Only codes 1 to 3, types 13, 11 and 14, carry the align mode; the others get 0 in this field.
  mi_set_slice(&fmt, 0x3000, code >= 1 && code <= 3 ? c.align : 0);
  wr(d, 0x1280, 0);
  wr(d, 0x1604, fmt);
}

// A data mode the channel cannot read is refused before any register is written.
RESULT isp_ioc_cfg_mcm_dma(LumicIspDev_t *d, void *arg) {
  auto *c = static_cast<const LumicMiRdmaCfg_t *>(arg);
  if (!c) {
    trace(0, ISP_MI_RDMA_ERROR, "input wrong parameter %s\n", __func__);
    return -1;
  }
  if (c->id != 0) {
    trace(0, ISP_MI_RDMA_ERROR, "%s: id config wrong, id:%d\n", __func__, c->id);
    return -1;
  }
  // The helpers below return nothing, so a bad type or align mode has to be caught here to reach
  // the caller.
  if (!LumicMiRdmaLineLengths(c).ok || c->align > 4) {
    trace(0, ISP_MI_RDMA_ERROR, "%s: input wrong parameter, dma->type: %d\n", __func__, c->type);
    return -1;
  }
  const uint32_t mask = rd(d, 0x16c0);
  wr(d, 0x166c, c->baseAddr & ~0xfu);
  wr(d, 0x16c0, mask | 0x01800025);
  isp_ioc_cfg_mcm_dma_bus(d, *c);
  isp_ioc_cfg_mcm_dma_llength(d, *c);
  isp_ioc_cfg_mcm_dma_format(d, *c);
  wr(d, 0x1600, rd(d, 0x1600) | 0x60);
  // Bit 14 is set once address, bus, lengths and format are written; keep it last.
  wr(d, 0x1300, rd(d, 0x1300) | (1u << 14));
  return RET_SUCCESS;
}

// Expects the channel to be configured already. arg is only tested for null, its content isn't
// read.
RESULT isp_ioc_start_mcm_dma(LumicIspDev_t *d, void *arg) {
  if (!arg) {
    trace(0, ISP_MI_RDMA_ERROR, "input wrong parameter %s\n", __func__);
    return -1;
  }
  wr(d, 0x1200, rd(d, 0x1200) & ~1u);
  wr(d, 0x1300, rd(d, 0x1300) | (1u << 15));
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kRdmaSubs[] = {
    {ISP_DRV_CMD_RDMA_INIT, isp_ioc_init_dma},
    {ISP_DRV_CMD_RDMA_CFG, isp_ioc_cfg_mcm_dma},
    {ISP_DRV_CMD_RDMA_START, isp_ioc_start_mcm_dma},
};
constexpr isp_block::Rows kRdma = {ISP_BLOCK_COUNT, 0x34, 19, "isp_drv_mi_rdma_priv_cmd", kRdmaSubs,
                                   sizeof kRdmaSubs / sizeof kRdmaSubs[0], nullptr, isp_block::Policy::None};

}  // namespace

extern "C" LumicMiRdmaLines_t LumicMiRdmaLineLengths(const LumicMiRdmaCfg_t *c) {
  // ok stays 0 on the early return for an unknown type, which is how callers recognise a refusal.
  // c itself must not be null.
  LumicMiRdmaLines_t l = {0, 0, 0, 0};
  uint64_t L = 0, W = 0;
  if (c->align == 0) {
    uint32_t depthMode = 0;
    switch (c->type) {
      case 10: case 13: case 11: case 14: case 15: case 18: depthMode = c->type; break;
      // Types 17 and 19 are measured as type 15.
      case 17: case 19: depthMode = 15; break;
      default: return l;
    }
    L = mi::rawLineUnits(c->width, depthMode, 0) * 16;
    W = mi::rawLineUnits(c->lineWidth, depthMode, 0) * 16;
  } else {
    uint32_t code = 0, bits = 16;
    // The result can be ignored: bits is set for every type, 8 for type 10 and 16 for the rest.
    getRawBit(c->type, &code, &bits);
    if (c->lineWidthEnable == 0) {
      L = (c->type == 13 || c->type == 11 || c->type == 14) ? mi::rawLineUnits(c->width, c->type, c->align) * 16
                                                             : 16ull * bits;
    } else {
      // Width 1920 at 16 bits gives 1920 * 16 / 8 = 3840 bytes.
      L = uint64_t{c->width} * bits / 8;
      W = uint64_t{c->lineWidth} * bits / 8;
    }
  }
  l.ok = 1;
  l.lineBytes = static_cast<uint32_t>(L);
  l.lineWidthBytes = static_cast<uint32_t>(W);
  // L is 64 bits wide, so this product doesn't wrap at 32 bits.
  l.pictureBytes = L * c->height;
  return l;
}

extern "C" RESULT isp_drv_mi_rdma_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kRdma, ISP_MI_RDMA_INFO, ISP_MI_RDMA_ERROR, pDev, cmd, pArg);
}
