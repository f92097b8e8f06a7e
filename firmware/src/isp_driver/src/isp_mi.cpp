// The memory interface's lower half (group 0x17): buffer registers, path multiplexer, path
// enable and disable with their deferral to frame end, configuration update, start and stop
// with the interrupt masks, the ping-pong line registers, and each path's data-path
// programming from the per-path table.
#include <string.h>

#include "isp_block.h"
#include "isp_drv_priv.h"
#include "lumic_mi_api.h"
#include "mi_paths.h"
#include "trace.h"

CREATE_TRACER(ISP_MI_INFO, "ISP_MI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_MI_ERROR, "ISP_MI_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;
using mi::kPath;

// kMiCtrl is shared: the paths here, the statistics DMA and the read DMA each hold bits in it.
// Change it by read-modify-write; only isp_mi_stop writes it whole.
constexpr uint32_t kMiCtrl = 0x1300, kAlpha = 0x1750, kFormatCtrl = 0x0018, kIspCtrl = 0x0400, kAcqProp = 0x0404;
constexpr uint32_t kPpwLine = 0x56ac, kPpwCount = 0x56b0;

uint32_t rd(LumicIspDev_t *d, uint32_t off) { return isp_read_reg(d, off); }
void wr(LumicIspDev_t *d, uint32_t off, uint32_t v) { isp_write_reg(d, off, v); }

}  // namespace

extern "C" {

// Counts the zero bits below the lowest set bit: 0x3000 gives 12. A zero mask gives 0 instead of
// looping for ever.
uint32_t bit_shift(uint32_t mask) {
  uint32_t n = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    n++;
  }
  return n;
}

// A zero mask changes nothing, so a per-path table entry of 0 turns a field into a no-op. The
// field is not cut to the mask: with mask 0x300, 1 becomes 0x100, but 4 would land in bit 10,
// outside it. Callers keep the value within the field's width.
void mi_set_slice(uint32_t *value, uint32_t mask, uint32_t field) {
  if (!mask) return;
  *value = (*value & ~mask) | (field << bit_shift(mask));
}

void disable_bus_timeo_intr(LumicIspDev_t *d, uint32_t reg) {
  trace(0, ISP_MI_INFO, "%s  bus timeo interrupt register addr 0x%08x\n", __func__, reg);
  wr(d, reg, rd(d, reg) | 1u);
}

uint32_t calc_raw_lval(uint32_t w, uint32_t mode, uint32_t align) {
  return static_cast<uint32_t>(mi::rawLineUnits(w, mode, align));
}

// bits may be null and is filled before the mode is checked, so an unsupported mode still yields
// 16. code is left untouched in that case; callers that go on after -1 have to give it a value
// themselves.
int getRawBit(uint32_t mode, uint32_t *code, uint32_t *bits) {
  if (bits) *bits = mode == 10 ? 8 : 16;
  switch (mode) {
    case 10: *code = 0; return 0;
    case 11: *code = 2; return 0;
    case 13: *code = 1; return 0;
    case 14: *code = 3; return 0;
    case 15: *code = 4; return 0;
    default: trace(0, ISP_MI_ERROR, "unsupport raw formt: %d\n", mode); return -1;
  }
}

}  // extern "C"

namespace {

// ---- Data path ----

// The working values of one programming: written back at its end.
struct Work {
  // Register images that the helpers edit in memory. busStep writes busCtrl, and set_data_path
  // writes miCtrl, format and pathCtrl, so each register gets its collected changes in one write.
  uint32_t busCtrl, pathCtrl, format, miCtrl;
  void set(uint32_t &word, mi::Field f, uint32_t path, uint32_t v) const { mi_set_slice(&word, kPath[path].field[f], v); }
};

bool statsOn(LumicIspDev_t *d) {
  // The statistics path (0x1300 bit 2) belongs to the exposure and statistics-output
  // drivers: a path set up after them keeps it while either holds its enabled block.
  return (get(d->exp.enable) == 1 && get(d->exp.statisticsAddress) != 0) ||
         (get(d->sta.staEnable) == 1 && get(d->sta.statisticsAddress) != 0);
}

// Edits the images in w; the alpha register is the only one written directly. Fields that no
// branch touches keep what the register held when set_data_path read it.
void yuvFormat(LumicIspDev_t *d, uint32_t path, const LumicMiPathConfig_t &c, Work &w) {
  const mi::PathFacts &f = kPath[path];
  const uint32_t m = c.dataMode;
  w.miCtrl |= f.yuvEnable;
  for (int i = 0; i < 3; i++) mi_set_slice(&w.busCtrl, f.swap[i], c.swaps[i]);
  if (m == 3 || m == 7) w.set(w.format, mi::kYuvFormat, path, 2);
  if (m == 4) w.set(w.format, mi::kYuvFormat, path, 1);
  if (m == 5) w.set(w.format, mi::kYuvFormat, path, 0);
  // Mode 6 shares format code 1 with mode 4 and is told apart by layout code 3. set_data_path
  // skips its own layout step for mode 6, which would otherwise overwrite this 3.
  if (m == 6) {
    w.set(w.format, mi::kYuvFormat, path, 1);
    w.set(w.format, mi::kLayout, path, 3);
  }
  uint32_t alpha = rd(d, kAlpha);
  // The alpha value is replaced only for modes 3 and 7 with align mode 1 or 3: eight bits at bit
  // width 0, two bits at bit width 1. In other cases the register is written back as read.
  if ((m == 3 || m == 7) && (c.alignMode == 1 || c.alignMode == 3)) {
    if (c.yuvBitWidth == 0) alpha = (alpha & ~0xffu) | c.alpha;
    if (c.yuvBitWidth == 1) alpha = (alpha & ~0x3u) | (c.alpha & 3u);
  }
  wr(d, kAlpha, alpha);
  // Channel order: fields A and B.
  uint32_t a = 0xff, b = 0xff;
  const uint32_t o = c.yuvChannelOrder, l = c.layout;
  if ((m == 3 && l == 3) || m == 7) {
    // Indexed by channel order, with 0xff for a field to leave alone. Order 3 sets A and B to 1,
    // order 4 sets A to 2 and leaves B, and orders from 6 up leave both.
    constexpr uint8_t kA[6] = {0xff, 0xff, 1, 1, 2, 2}, kB[6] = {0xff, 1, 0xff, 1, 0xff, 1};
    if (o < 6) {
      a = kA[o];
      b = kB[o];
    }
  } else if (m == 4) {
    if ((l == 2 || l == 3) && o == 1) b = 1;
    if (l == 3 && o == 2) a = 1;
  } else if (m == 5 && l == 2 && o == 1) {
    b = 1;
  }
  if (a != 0xff) w.set(w.format, mi::kOrderA, path, a);
  if (b != 0xff) w.set(w.format, mi::kOrderB, path, b);
  // Alignment.
  const uint32_t bw = c.yuvBitWidth, al = c.alignMode;
  // Align modes work in pairs here: 1 and 3 program the same bits, and so do 2 and 4.
  const bool a13 = al == 1 || al == 3, a24 = al == 2 || al == 4;
  if (bw == 1) {
    w.set(w.format, mi::kYuv10, path, 1);
    if (a13) {
      w.set(w.format, mi::kYuvAlignA, path, 1);
      w.set(w.format, mi::kYuvAlignC, path, 0);
    } else if (a24) {
      w.set(w.format, mi::kYuvAlignC, path, 1);
      w.set(w.format, mi::kYuvAlignB, path, 0);
      w.set(w.format, mi::kYuvAlignA, path, 0);
    } else if (al == 0) {
      w.set(w.format, mi::kYuvAlignA, path, 0);
      w.set(w.format, mi::kYuvAlignC, path, 0);
    }
  } else if (bw == 2) {
    w.set(w.format, mi::kYuv12, path, 1);
    w.set(w.format, mi::kYuvAlignA, path, 0);
    w.set(w.format, mi::kYuvAlignC, path, 0);
  } else if (bw == 0) {
    w.set(w.format, mi::kYuv10, path, 0);
    if (a13) {
      w.set(w.format, mi::kYuvAlignA, path, 1);
      w.set(w.format, mi::kYuvAlignC, path, 0);
    }
  }
}

void yuvConversion(LumicIspDev_t *d, uint32_t reg, const LumicMiPathConfig_t &c) {
  // Offset 0 marks a path without a conversion register; nothing is read or written for it.
  if (!reg) return;
  uint32_t v = rd(d, reg);
  const uint32_t m = c.dataMode;
  struct Conv {
    uint32_t mode, hi, lo;
  };
  // hi goes to bits 2 to 4 and lo to bits 0 and 1: mode 3 gives 3 << 2 | 2 = 0x0e, mode 7 gives 6
  // << 2 | 2 = 0x1a. Mode 6 counts as supported but keeps the five bits as they were.
  constexpr Conv kConv[] = {{3, 3, 2}, {4, 2, 2}, {5, 1, 1}, {7, 6, 2}};
  bool found = m == 6;
  for (const Conv &k : kConv)
    if (k.mode == m) {
      v = (v & ~0x1fu) | (k.hi << 2) | k.lo;
      found = true;
    }
  if (!found) trace(0, ISP_MI_ERROR, "%s unsupport data mode: %d\n", __func__, m);
  // Layout 1 clears bit 10 and layout 2 sets it; layout 3 leaves it alone. An unknown layout is
  // only traced, and the register is still written below.
  if (c.layout == 1) v &= ~(1u << 10);
  else if (c.layout == 2) v |= 1u << 10;
  else if (c.layout == 3) trace(0, ISP_MI_INFO, "%s Interleaved data layout need bypass.\n", __func__);
  else trace(0, ISP_MI_ERROR, "%s error unsupport layout format: %d\n", __func__, c.layout);
  if (c.yuvBitWidth == 1) v = (v & ~0x300u) | 0x100u;
  // The two range bits are cleared for every mode and set again only for modes 7 to 9, so a range
  // chosen earlier doesn't carry over into another mode.
  v &= ~0x60u;
  if (m >= 7 && m <= 9) v |= (get(c.yRange) ? 0x20u : 0u) | (get(c.cbcrRange) ? 0x40u : 0u);
  wr(d, reg, v);
}

void rawFormat(uint32_t path, const LumicMiPathConfig_t &c, Work &w) {
  const mi::PathFacts &f = kPath[path];
  // Returns before w is touched, so the path's raw enable bit is not added. There is no status:
  // set_data_path carries on with its remaining steps.
  if (c.alignMode > 4) {
    trace(0, ISP_MI_ERROR, "%s unsupport data align mode: %d\n", __func__, c.alignMode);
    return;
  }
  w.miCtrl |= f.rawEnable;
  w.set(w.format, mi::kRawAlign, path, c.alignMode);
  mi_set_slice(&w.busCtrl, f.rawSwap, c.swaps[0]);
  const uint32_t al = c.alignMode;
  // This is the value that stays in the align field, since mi_set_slice clears the field first:
  // align modes 1 and 3 give 1, 2 and 4 give 2.
  w.set(w.format, mi::kRawAlign, path, al == 0 ? 0 : (al == 1 || al == 3) ? 1 : 2);
  if (c.dataMode == 2) {
    w.set(w.format, mi::kByteMode, path, 1);
    w.miCtrl |= 0x4;
    return;
  }
  // Indexed by data mode, with 18 as the last entry. Mode 19 would read past the end; the
  // condition around the call in set_data_path keeps it out. For modes 10, 11, 13, 14 and 15 the
  // codes match getRawBit, so change both together.
  constexpr uint8_t kCode[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 3, 4, 5, 0, 6};
  w.set(w.format, mi::kRawFormat, path, kCode[c.dataMode]);
}

void formatControl(LumicIspDev_t *d, uint32_t path, const LumicMiPathConfig_t &c) {
  uint32_t v = rd(d, kFormatCtrl);
  // Bit 31 has two users: path 0 in mode 6, and path 3 in mode 10 with output type 1.
  if (c.dataMode == 6 && path == 0) v |= 1u << 31;
  if (c.dataMode == 6 && path == 1) v |= 1u << 30;
  if (c.dataMode == 10 && c.outputType == 1 && path == 3) v |= 1u << 31;
  wr(d, kFormatCtrl, v);
}

uint32_t lineWidth(LumicIspDev_t *d, uint32_t path, const LumicMiPathConfig_t &c) {
  // In tile mode the line length follows the tile's width, while the width registers in
  // lineLengths still get outWidth. Paths from kMaskedPaths up use outWidth in both cases.
  return d->miCfg.tileMode == 1 && path < mi::kMaskedPaths ? c.tileWidth : c.outWidth;
}

void lineLengths(LumicIspDev_t *d, uint32_t path, const LumicMiPathConfig_t &c) {
  const mi::PathFacts &f = kPath[path];
  const uint32_t m = c.dataMode, w = lineWidth(d, path, c);
  if (mi::isRaw(m) && m != 17 && m != 19 && f.rawLine) {
    uint32_t L = static_cast<uint32_t>(mi::rawLineLength(w, m, c.alignMode, c.rawStride));
    if (path == LUMIC_MI_PATH_HDR_RAW) {
      // With a ping-pong line number set, lines are rounded up to a multiple of 256 bytes: 5000
      // becomes 5120. The line number is read back from its register, so isp_set_ppw_line_num has
      // to run before this path is programmed.
      if (rd(d, kPpwLine) != 0 && (L & 0xff)) L = (L + 0xff) & ~0xffu;
      wr(d, 0x552c, L);
    } else {
      wr(d, f.rawLine, L);
      wr(d, f.rawWidth, c.outWidth);
      wr(d, f.rawHeight, c.outHeight);
    }
    // Uses L after the rounding above, so the size covers the padded lines. The product is 32 bits
    // wide.
    wr(d, f.rawSize, L * c.outHeight);
  }
  if (m >= 3 && m <= 7 && f.yuvLine) {
    const uint32_t L = static_cast<uint32_t>(mi::yuvLineLength(w, c.yuvBitWidth, c.alignMode, m, c.yuvStride));
    wr(d, f.yuvLine + 0, L);
    wr(d, f.yuvLine + 4, c.outWidth);
    wr(d, f.yuvLine + 8, c.outHeight);
    wr(d, f.yuvLine + 12, L * c.outHeight);
  }
}

void busStep(LumicIspDev_t *d, uint32_t path, const LumicMiPathConfig_t &c, Work &w) {
  // Path 2 has its bus fields in bits 19 to 26 of the control word, the other paths in bits 0 to
  // 5. Path 4 is traced and gets no port number or field change, yet both writes at the end still
  // run for it.
  const mi::PathFacts &f = kPath[path];
  uint32_t cfg = rd(d, f.busCfg);
  cfg |= 0x100u | (path == 2 ? 0x8000000u : 0x2000000u);
  if (path == 4) {
    trace(0, ISP_MI_ERROR, "%s unsupport mi path: %d\n", __func__, path);
  } else if (path == 2) {
    w.busCtrl = (w.busCtrl & ~(0x3u << 19)) | (2u << 19);
    w.busCtrl = (w.busCtrl & ~(0x3u << 21)) | (2u << 21);
    w.busCtrl |= (0x3u << 23) | (0x3u << 25);
    cfg = (cfg & ~0xffu) | (c.axiPortId & 0xff);
  } else {
    w.busCtrl = (w.busCtrl & ~0x3u) | 2u | 0x30u;
    cfg = (cfg & ~0xffu) | (c.axiPortId & 0xff);
  }
  if (f.busCfg) wr(d, f.busCfg, cfg);
  if (f.busCtrl) wr(d, f.busCtrl, w.busCtrl);
}

// Memory-output programming of one path. A data mode the path has no registers for (raw on
// self path 1, YUV on the main raw path) is refused and writes nothing.
RESULT set_data_path(uint32_t path, const LumicMiPathConfig_t &c, LumicIspDev_t *d) {
  // Has to come first, because the path number indexes kPath in all that follows.
  if (path >= mi::kPaths) {
    trace(0, ISP_MI_ERROR, "%s: mi path id is out of range, id:%d.\n ", __func__, path);
    return -1;
  }
  if (!mi::hasRegistersFor(path, c.dataMode)) {
    trace(0, ISP_MI_ERROR, "%s: path %d has no registers for data mode %d\n", __func__, path, c.dataMode);
    return -1;
  }
  const mi::PathFacts &f = kPath[path];
  // busCtrl offset 0 means the path has no such register, so the image starts at 0 and busStep
  // doesn't write it. miCtrl is filled further down, just before the format helpers need it.
  Work w = {f.busCtrl ? rd(d, f.busCtrl) : 0, rd(d, f.pathCtrl), rd(d, f.format), 0};
  disable_bus_timeo_intr(d, f.busTimeout);
  const uint32_t crop = path < 3 ? d->crop.path[path].enable : 0;
  // Only paths 0 to 2 have a crop entry and a scaler. A scaling failure is traced and the path is
  // still programmed.
  if (path < 3)
    if (const int rc = isp_set_scaling(path, d, 0, crop); rc != 0)
      trace(0, ISP_MI_ERROR, "%s: id: %d isp_set_scaling failed! ret: %d\n ", __func__, path, rc);
  const uint32_t m = c.dataMode;
  w.miCtrl = rd(d, kMiCtrl);
  if (m >= 3 && m <= 7) {
    yuvFormat(d, path, c, w);
    yuvConversion(d, f.yuvConv, c);
  }
  if (m == 2 || (mi::isRaw(m) && m != 17 && m != 19)) rawFormat(path, c, w);
  formatControl(d, path, c);
  if (statsOn(d)) {
    w.miCtrl |= 0x4;
    if (path == 0) w.format |= 0x20000;
  } else {
    w.miCtrl &= ~0x4u;
  }
  wr(d, kMiCtrl, w.miCtrl);
  // These modes take no layout from the configuration; for mode 6 yuvFormat has already set the
  // field.
  const bool noLayout = m == 6 || m == 10 || m == 11 || (m >= 13 && m <= 16) || m == 18;
  if (!noLayout) {
    if (c.layout >= 1 && c.layout <= 3) {
      // Layouts 1, 2 and 3 become codes 2, 0 and 1. Entry 0 only pads the table, as the range test
      // above excludes it.
      constexpr uint8_t kLayoutCode[4] = {0, 2, 0, 1};
      w.set(w.format, mi::kLayout, path, kLayoutCode[c.layout]);
    } else {
      trace(0, ISP_MI_ERROR, "%s: id: %d data_layout is out of range, data_layout: %d\n ", __func__, path, c.layout);
    }
  }
  if (path == LUMIC_MI_PATH_HDR_RAW) {
    uint32_t ctrl = rd(d, kIspCtrl);
    if (mi::isRaw(m) && m != 17 && m != 19) {
      // Bit 16 of the format word and bit 23 of the ISP control register are kept opposite: raw
      // data sets the first and clears the second, other modes do the reverse.
      w.format |= 0x10000;
      ctrl &= ~(1u << 23);
    } else {
      w.format &= ~0x10000u;
      ctrl |= 1u << 23;
    }
    wr(d, kIspCtrl, ctrl);
  }
  lineLengths(d, path, c);
  // Has to follow the format helpers, because it writes the bus control word that holds the swap
  // fields they collected.
  busStep(d, path, c, w);
  wr(d, kAcqProp, rd(d, kAcqProp) & ~(1u << 15));
  w.pathCtrl |= 0x32 | (path == LUMIC_MI_PATH_HDR_RAW ? 0x8 : 0);
  // Format and path control go out last, after the line lengths, sizes and bus set-up are in their
  // registers.
  wr(d, f.format, w.format);
  wr(d, f.pathCtrl, w.pathCtrl);
  return RET_SUCCESS;
}

// Output type 1 writes no buffer, line or bus registers, just scaling, conversion and format
// control. An unsupported bit width or channel order is traced, and the call still returns
// success.
RESULT set_data_path_stream(uint32_t path, const LumicMiPathConfig_t &c, LumicIspDev_t *d) {
  if (path >= mi::kMaskedPaths) {
    trace(0, ISP_MI_ERROR, "%s error unsupport path\n", __func__);
    return -1;
  }
  // Path 3 has no scaler of its own, so it programs scaler 0 with cropping off.
  if (const int rc = isp_set_scaling(path < 3 ? path : 0, d, 0, path < 3 ? d->crop.path[path].enable : 0); rc != 0)
    trace(0, ISP_MI_ERROR, "%s: id: %d isp_set_scaling failed! ret: %d\n ", __func__, path, rc);
  if (c.yuvBitWidth) trace(0, ISP_MI_ERROR, "%s error unsupport YUV bit in stream out mode: %d\n", __func__, c.yuvBitWidth);
  if (c.yuvChannelOrder)
    trace(0, ISP_MI_ERROR, "%s error unsupport YUV/RGB order in stream out mode: %d\n", __func__, c.yuvChannelOrder);
  yuvConversion(d, kPath[path].yuvConv, c);
  formatControl(d, path, c);
  return RET_SUCCESS;
}

// ---- Group 0x17 ----

RESULT isp_set_buffer(LumicIspDev_t *d, void *arg) {
  auto *cmd = static_cast<const LumicMiBufferCmd_t *>(arg);
  if (!cmd) {
    trace(0, ISP_MI_ERROR, "NULL pointer %s\n", __func__);
    return -1;
  }
  if (cmd->path >= mi::kPaths) return -1;
  const mi::PathFacts &f = kPath[cmd->path];
  const uint32_t t = cmd->type;
  trace(0, ISP_MI_INFO, "%s path %d type %d addr %08x\n", __func__, cmd->path, t, cmd->baseAddr[0]);
  // YUV and RGB share the path's own block.
  if ((mi::isYuv(t) || t == 7) && f.yuvBuf) {
    // Byte offsets of the three planes' register groups, each holding base, size and offset in
    // that order. Bases and sizes are cut down to multiples of 16: a size of 1000 is written as
    // 992.
    constexpr uint32_t kPlane[3] = {0, 28, 40};
    constexpr uint32_t kSizeMask[3] = {0x1ffffff0, 0xffffff0, 0xffffff0};
    for (int i = 0; i < 3; i++) {
      wr(d, f.yuvBuf + kPlane[i], cmd->baseAddr[i] & ~0xfu);
      wr(d, f.yuvBuf + kPlane[i] + 4, cmd->size[i] & kSizeMask[i]);
      wr(d, f.yuvBuf + kPlane[i] + 8, cmd->offset[i]);
    }
  }
  if (mi::isRaw(t) && f.rawBuf) {
    wr(d, f.rawBuf, cmd->baseAddr[0] & ~0xfu);
    wr(d, f.rawBuf + 4, cmd->size[0] & 0x1ffffff0);
    // The raw offset comes from entry 3; entries 0 to 2 belong to the three YUV planes.
    wr(d, f.rawBuf + 8, cmd->offset[3]);
  }
  return RET_SUCCESS;
}

void isp_set_path_mux(LumicIspDev_t *d, uint32_t mask) {
  const LumicMiConfig_t cfg = d->miCfg;
  LumicIspMuxCfg_t &mux = d->mux;
  // Starts from the stored bits, so paths outside mask keep their state.
  uint32_t bits = mux.pathEnableMask;
  const auto on = [&](uint32_t p) { return cfg.path[p].enable == 1; };
  if (mask & 0x1) {
    if (on(0)) {
      // Paths 0 and 3 share bit 0, so it is cleared only when both are off: switching path 3 off
      // while path 0 is enabled leaves it set. For output type 1, ctrlBit11 tells them apart, 0
      // for path 0 and 1 for path 3. With both in the mask, path 3 is handled last and its choice
      // stands.
      bits |= 0x1;
      if (cfg.path[0].outputType == 1) mux.ctrlBit11 = 0;
    } else if (!on(3)) {
      bits &= ~0x1u;
    }
  }
  if (mask & 0x2) bits = on(1) ? bits | 0x2 : bits & ~0x2u;
  if (mask & 0x4) bits = on(2) ? bits | 0x4 : bits & ~0x4u;
  if (mask & 0x8) {
    if (on(3)) {
      bits |= 0x1;
      if (cfg.path[3].outputType == 1) mux.ctrlBit11 = 1;
    } else {
      mux.ctrlBit11 = 0;
      if (!on(0)) bits &= ~0x1u;
    }
  }
  mux.pathMode = cfg.path[0].dataMode == 2 ? 2 : 1;
  mux.pathEnableMask = bits;
  mux.ctrlBit10 = 0;
  mux.ctrlBits6_4 = 0;
  isp_s_mux(d);
}

// Takes the flag as a member pointer, so enable and disable share one scan over the maskable
// paths.
bool anyFlag(LumicIspDev_t *d, uint32_t LumicMiPathConfig_t::*flag) {
  for (uint32_t p = 0; p < mi::kMaskedPaths; p++)
    if (get(d->miCfg.path[p].*flag) == 1) return true;
  return false;
}

constexpr uint32_t kMaskOrder[4] = {LUMIC_MI_PATH_MAIN, LUMIC_MI_PATH_SELF1, LUMIC_MI_PATH_SELF2,
                                    LUMIC_MI_PATH_MAIN_RAW};

// On a running ISP this takes two calls. The first finds updatePending clear, sets it and programs
// nothing for that path. The second finds it set, updates the multiplexer, programs the path and
// clears the flag. On a stopped ISP one call does it all.
RESULT isp_mi_path_enable(LumicIspDev_t *d, void *arg) {
  if (!arg) return -1;
  const uint32_t mask = *static_cast<const uint8_t *>(arg);
  const bool on = is_isp_enable(d);
  // Must stay ahead of the loop, which clears and sets the flags tested here.
  if (!on || anyFlag(d, &LumicMiPathConfig_t::updatePending)) isp_set_path_mux(d, mask);
  RESULT rc = RET_SUCCESS;
  for (uint32_t path : kMaskOrder) {
    if (!(mask & kPath[path].maskBit)) continue;
    LumicMiPathConfig_t &c = d->miCfg.path[path];
    if (on && get(c.updatePending) != 1) {
      put(c.updatePending, 1u);  // the frame end sends the enable again
      continue;
    }
    if (c.outputType == 1) {
      set_data_path_stream(path, c, d);
      // Streamed data doesn't go to memory, so the path's memory enable bit is taken away.
      wr(d, kMiCtrl, rd(d, kMiCtrl) & ~kPath[path].ctrlBit);
    } else if (set_data_path(path, c, d) != RET_SUCCESS) {
      rc = -1;  // a refused data path: the others are still programmed
    }
    // Cleared after a refusal too, so a configuration the path can't take is reported once through
    // rc and is not tried again at each frame end.
    put(c.updatePending, 0u);
  }
  return rc;
}

// Defers like the enable, with its own flag: on a running ISP the first call only marks the path
// and the next one switches it off.
RESULT isp_mi_path_disable(LumicIspDev_t *d, void *arg) {
  if (!arg) return -1;
  const uint32_t mask = *static_cast<const uint8_t *>(arg);
  const bool on = is_isp_enable(d);
  // Read once and carried through the loop, so each write also holds the bits cleared for the
  // paths before it.
  uint32_t ctrl = rd(d, kMiCtrl);
  if (!on || anyFlag(d, &LumicMiPathConfig_t::disablePending)) isp_set_path_mux(d, mask);
  for (uint32_t path : kMaskOrder) {
    if (!(mask & kPath[path].maskBit)) continue;
    LumicMiPathConfig_t &c = d->miCfg.path[path];
    if (on && get(c.disablePending) != 1) {
      put(c.disablePending, 1u);
      continue;
    }
    ctrl &= ~kPath[path].ctrlBit;
    // The main path's raw bit goes with it.
    if (path == LUMIC_MI_PATH_MAIN && mi::isRaw(c.dataMode)) ctrl &= ~kPath[path].rawEnable;
    wr(d, kMiCtrl, ctrl);
    put(c.disablePending, 0u);
  }
  return RET_SUCCESS;
}

RESULT isp_mi_cfg_update(LumicIspDev_t *d, void *arg) {
  if (!arg) return -1;
  // A path number here, not a bit mask as in the enable and disable commands: 2 means path 2.
  const uint32_t path = *static_cast<const uint8_t *>(arg);
  if (path >= mi::kMaskedPaths) {
    trace(0, ISP_MI_ERROR, "%s: unsupport path: %d\n", __func__, path);
    return RET_NOT_SUPPORT;
  }
  const uint32_t reg = kPath[path].pathCtrl;
  wr(d, reg, rd(d, reg) | 0x38u);
  return RET_SUCCESS;
}

RESULT isp_mi_cfg(LumicIspDev_t *d, void *arg) {
  if (!arg) return -1;
  // The caller may pass the device's own configuration, and memcpy must not be given overlapping
  // memory. Otherwise the whole structure is replaced, including the pending flags of each path.
  if (arg != &d->miCfg) memcpy(&d->miCfg, arg, sizeof d->miCfg);
  return RET_SUCCESS;
}

RESULT isp_mi_start(LumicIspDev_t *d, void *) {
  wr(d, 0x160c, rd(d, 0x160c) | (1u << 27));
  // This path isn't in kMaskOrder, so the enable command never programs it; it is set up here at
  // start.
  if (get(d->miCfg.path[LUMIC_MI_PATH_HDR_RAW].enable) == 1)
    set_data_path(LUMIC_MI_PATH_HDR_RAW, d->miCfg.path[LUMIC_MI_PATH_HDR_RAW], d);
  // Safety interrupt masks from the safety settings.
  LumicIspFuSaConfig_t &f = d->fusa;
  // Collects the enabled safety sources for 0x5b40, where 0x3c is always added. ECC with pixel
  // count gives 0x3 | 0x600 | 0x3c = 0x63f.
  uint32_t level1 = 0;
  if (get(f.eccEnable)) {
    for (uint32_t reg : {0x5b54u, 0x5b68u, 0x5b7cu, 0x5b90u, 0x5ba4u, 0x5c44u}) wr(d, reg, 0xffffffff);
    level1 |= 0x3;
  }
  if (get(f.timeOutEnable)) level1 |= 0x21f800;
  if (get(f.bistEnable) || get(f.crcEnable)) level1 |= 0xd5e01c0;
  if (get(f.pixelCountEnable)) level1 |= 0x600;
  wr(d, 0x5bb8, 0xffffffe9);
  wr(d, 0x5bcc, 0xffffffff);
  wr(d, 0x5b40, level1 | 0x3c);
  // Or-ed in, because the read DMA's configuration sets bits of its own in 0x16c0.
  wr(d, 0x16c0, rd(d, 0x16c0) | 0x3f);
  wr(d, 0x16c4, rd(d, 0x16c4) | 0x3f);  // the paths' DMA errors, reported through source 4
  wr(d, 0x16e8, rd(d, 0x16e8) | 0x2800171c);
  wr(d, 0x56d0, 0xc000);
  return RET_SUCCESS;
}

RESULT isp_mi_stop(LumicIspDev_t *d, void *) {
  // The interrupt masks go to zero before the path control. Clearing kMiCtrl also drops the
  // statistics bit and the read DMA's bits, so those units have to be programmed again after a
  // stop.
  constexpr uint32_t kCleared[] = {0x16e8, 0x56d0, 0x16c0, 0x16c4, kMiCtrl};
  for (uint32_t reg : kCleared) wr(d, reg, 0);
  return RET_SUCCESS;
}

RESULT isp_set_ppw_line_num(LumicIspDev_t *d, void *arg) {
  if (!arg) {
    trace(0, ISP_MI_ERROR, "Wrong input %s\n", __func__);
    return -1;
  }
  wr(d, kPpwLine, *static_cast<const uint16_t *>(arg));
  return RET_SUCCESS;
}

RESULT isp_get_ppw_pic_cnt(LumicIspDev_t *d, void *arg) {
  if (!arg) {
    trace(0, ISP_MI_ERROR, "Wrong input %s\n", __func__);
    return -1;
  }
  *static_cast<uint16_t *>(arg) = static_cast<uint16_t>(rd(d, kPpwCount));
  return RET_SUCCESS;
}

// The argument type goes with the command: a byte mask for 0x170a and 0x170b, a byte path number
// for 0x170c, 16-bit values for 0x1706 and 0x1707, whole structures for 0x1700 and 0x1708. Start
// and stop ignore it.
constexpr isp_block::SubCmd kMiSubs[] = {
    {0x1700, isp_set_buffer},       {0x1703, isp_mi_start},       {0x1704, isp_mi_stop},
    {0x1706, isp_set_ppw_line_num}, {0x1707, isp_get_ppw_pic_cnt}, {0x1708, isp_mi_cfg},
    {0x170a, isp_mi_path_enable},   {0x170b, isp_mi_path_disable}, {0x170c, isp_mi_cfg_update},
};
constexpr isp_block::Rows kMi = {ISP_BLOCK_COUNT, 0x17, 19, "isp_drv_mi_priv_cmd", kMiSubs,
                                 sizeof kMiSubs / sizeof kMiSubs[0], nullptr, isp_block::Policy::None};

}  // namespace

extern "C" RESULT isp_drv_mi_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kMi, ISP_MI_INFO, ISP_MI_ERROR, pDev, cmd, pArg);
}
