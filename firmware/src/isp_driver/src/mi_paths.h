// The five memory-interface paths as one table of per-path facts: masks, MI control bits,
// buffer and shadow registers, the data-path registers and field masks, the status bits and
// events of frame completion. Enable, disable, buffer set-up, frame completion and the
// register side all read it. A 0 is a register or bit the path does not have.
#pragma once

#include <stdint.h>

#include "lumic_drv_api.h"

namespace mi {

constexpr uint32_t kPaths = LUMIC_MI_PATH_COUNT;
constexpr uint32_t kMaskedPaths = 4;  // paths 0..3 have a mask bit

// Columns of the field-mask table (fields of the format register).
enum Field : uint8_t {
  kOrderA,
  kOrderB,
  kRawAlign,
  kYuvAlignA,
  kRawFormat,
  kLayout,
  kYuvFormat,
  kYuv10,
  kByteMode,
  kYuv12,
  kYuvAlignB,
  kYuvAlignC,
  kFieldCount
};

struct PathFacts {
  uint32_t maskBit;    // bit in enable/disable masks
  uint32_t ctrlBit;    // the path's bit in 0x1300 that enable and disable switch
  uint8_t halPath;     // HAL data path of its AXI port
  // Buffer registers: YUV/RGB block (9 words) and raw block (3 words), and the shadow
  // address registers the hardware reports the buffer being written in.
  uint32_t yuvBuf, rawBuf;
  uint32_t yuvShadow, rawShadow;
  // Data-path registers.
  uint32_t busCtrl, busCfg, busTimeout, pathCtrl, format;
  uint32_t yuvLine;  // length, width, height, size
  uint32_t rawLine, rawWidth, rawHeight, rawSize;
  uint32_t yuvEnable, rawEnable;  // bits in 0x1300
  uint32_t yuvConv;
  uint32_t rawSwap, swap[3];  // bus-control fields
  uint32_t field[kFieldCount];
  // Frame completion: the status position that runs the path's step, the bit it completes
  // on (the raw bit when the data mode is raw), and its events.
  uint32_t statusPosition, statusBit, statusBitRaw;
  uint32_t doneEvent, dropEvent;
};

// clang-format off
constexpr PathFacts kPath[kPaths] = {
    // main path
    {0x1, 0x1, 0, 0x1324, 0x1394, 0x1370, 0x13b4,
     0x1318, 0x131c, 0x1320, 0x1310, 0x1314, 0x1330, 0x13a0, 0x13a4, 0x13a8, 0x13ac, 0x1, 0x2, 0xc6c,
     0xf00000, {0xf00, 0xf000, 0xf0000},
     {0x6000, 0x1000, 0xc00, 0x200, 0x1c0, 0x30, 0xc, 0x2, 0x1, 0x40000, 0x10000, 0x8000},
     0x3, 0x1, 0x2, LUMIC_MI_EVENT_FRAME_DONE + 0, LUMIC_MI_EVENT_FRAME_DROPPED + 0},
    // self path 1
    {0x2, 0x8, 1, 0x1440, 0, 0x148c, 0,
     0x1434, 0x1438, 0x143c, 0x142c, 0x1430, 0x144c, 0, 0, 0, 0, 0x8, 0, 0x106c,
     0, {0xf00, 0xf000, 0xf0000},
     {0x180, 0x40, 0, 0x20, 0, 0x18, 0x6, 0x1, 0, 0x800, 0x400, 0x200},
     0x8, 0x8, 0x8, LUMIC_MI_EVENT_FRAME_DONE + 1, LUMIC_MI_EVENT_FRAME_DROPPED + 1},
    // self path 2
    {0x4, 0x10, 2, 0x14f8, 0x1568, 0x1544, 0x1584,
     0x14ec, 0x14f0, 0x14f4, 0x14e4, 0x14e8, 0x1504, 0x1574, 0x1578, 0x157c, 0x1580, 0x10, 0x20, 0x116c,
     0xf000, {0xf, 0xf0, 0xf00},
     {0x3000, 0x800, 0x600, 0x100, 0xe0, 0x18, 0x6, 0x1, 0, 0x40000000, 0x20000000, 0x10000000},
     0x800030, 0x10, 0x10, LUMIC_MI_EVENT_FRAME_DONE + 2, LUMIC_MI_EVENT_FRAME_DROPPED + 2},
    // main raw path: the main path's register set
    {0x8, 0x2, 0, 0x5520, 0x1394, 0, 0x13b4,
     0x1318, 0x131c, 0x1320, 0x1310, 0x1314, 0, 0x13a0, 0x13a4, 0x13a8, 0x13ac, 0x1, 0x2, 0xc6c,
     0xf00000, {0, 0, 0},
     {0x6000, 0x1000, 0xc00, 0x200, 0x1c0, 0x30, 0xc, 0x2, 0x1, 0x40000, 0x10000, 0x8000},
     0x2, 0x2, 0x2, LUMIC_MI_EVENT_FRAME_DONE + 3, LUMIC_MI_EVENT_FRAME_DROPPED + 3},
    // HDR raw path: self path 1's bus configuration and time-out
    {0, 0, 1, 0x5520, 0x5520, 0, 0,
     0x5508, 0x1438, 0x143c, 0x5500, 0x5504, 0x552c, 0x55cc, 0x5530, 0x5534, 0x5538, 0x80000, 0x80000, 0,
     0, {0xf, 0xf0, 0xf00},
     {0x180, 0x40, 0xc000, 0x20, 0x3800, 0x18, 0x6, 0x1, 0, 0, 0, 0},
     0, 0, 0, 0, 0},
};
// clang-format on

constexpr bool isRaw(uint32_t mode) { return mode == 10 || mode == 11 || (mode >= 13 && mode <= 19); }
constexpr bool isYuv(uint32_t mode) { return mode >= 3 && mode <= 6; }
constexpr bool isRgb(uint32_t mode) { return mode >= 7 && mode <= 9; }
constexpr uint32_t round16(uint32_t x) { return (x + 15u) & ~15u; }

// Whether the path has the registers a data mode writes: raw output needs the raw line
// registers, YUV and RGB output the YUV line-length block.
constexpr bool hasRegistersFor(uint32_t path, uint32_t mode) {
  if (path >= kPaths) return false;
  if (isRaw(mode)) return kPath[path].rawLine != 0;
  if (isYuv(mode) || mode == 7) return kPath[path].yuvLine != 0;
  return true;
}

// Line lengths in bytes as the hardware writes them; the picture description states the
// same values. 64-bit, so that a caller can check them against its buffer.
constexpr uint64_t yuvLineLength(uint64_t w, uint32_t bitWidth, uint32_t align, uint32_t mode, uint32_t stride) {
  if (stride != 0) return stride;
  const bool a13 = align == 1 || align == 3, a24 = align == 2 || align == 4;
  switch (bitWidth) {
    case 0: return (w + 15) & ~uint64_t{15};
    case 1:
      if (a13) return mode == 3 ? (w + 15) & ~uint64_t{15} : (w + 11) / 12 * 16;
      if (a24) return ((w + 7) >> 3) * 16;
      if (align == 0) return ((10 * w + 127) >> 7) * 16;
      return 0;
    case 2: return ((12 * w + 127) >> 7) * 16;
    default: return 0;
  }
}

// The raw line length in 16-byte units.
constexpr uint64_t rawLineUnits(uint64_t w, uint32_t mode, uint32_t align) {
  if (align == 1 || align == 3) {
    switch (mode) {
      case 11: return (w + 9) / 10;
      case 13: return (w + 11) / 12;
      case 14: return (w + 8) / 9;
      default: return (w + 127) >> 7;
    }
  }
  if (align == 2 || align == 4) return (w + 7) >> 3;
  uint64_t b = 8;
  switch (mode) {
    case 11: b = 12; break;
    case 13: b = 10; break;
    case 14: b = 14; break;
    case 15: b = 16; break;
    case 16: b = 20; break;
    case 18: b = 24; break;
    default: break;
  }
  return (b * w + 127) >> 7;
}

constexpr uint64_t rawLineLength(uint64_t w, uint32_t mode, uint32_t align, uint32_t stride) {
  return stride != 0 ? stride : rawLineUnits(w, mode, align) * 16;
}

}  // namespace mi
