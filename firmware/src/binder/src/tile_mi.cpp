// The memory interface in tile mode: every tile writes its columns of each output picture
// into the one buffer and reads its part of an input picture from the one input buffer. The
// path configuration is split per tile (sizes, line lengths, crop records), buffer addresses
// get each tile's offset, and the read DMA gets each tile's window of the input.
#include <string.h>

#include "lumic_isp_dev.h"
#include "tile_mode.h"

// Turns one path, buffer or read-DMA setting into a command per tile. MiCfg divides the path sizes
// and leaves each tile's line count and line bytes in the context; MiSetBuffer turns these into
// address offsets, so the paths have to be configured before the buffers. The split itself relies
// on what Crop left behind: the active tiles, the picture windows and the tile crops. MiPathEnable
// then sends the crop records the split prepared, and MiCfgDma uses the overlap the split chose.
CREATE_TRACER(BINDER_TILE_MI_INFO, "BINDER-TILE-MI: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_TILE_MI_ERROR, "BINDER-TILE-MI: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

namespace {

Tracer *const kErr = BINDER_TILE_MI_ERROR;

constexpr uint16_t kCmdInput = 0x0003, kCmdCrop = 0x2f00;

bool yuv(uint32_t m) { return m >= 3 && m <= 6; }
bool raw(uint32_t m) { return m == 10 || m == 11 || m == 13 || m == 14 || m == 15; }

// Bits per sample of a raw format bit-packed, and of its container unpacked; 0 for another.
struct RawBits {
  uint32_t format, packed, container;
};
// The formats are the same five values raw() accepts. Format 11 takes 12 bits per sample packed
// and 16 unpacked.
constexpr RawBits kRawBits[] = {{10, 8, 8}, {11, 12, 16}, {13, 10, 16}, {14, 14, 16}, {15, 16, 16}};
const RawBits *rawBits(uint32_t format) {
  for (const RawBits &r : kRawBits)
    if (r.format == format) return &r;
  return nullptr;
}

uint32_t ceilDiv(uint64_t a, uint64_t b) { return static_cast<uint32_t>((a + b - 1) / b); }

// A bit-packed raw line of w samples in 16-byte units.
uint32_t packedLine(uint32_t w, uint32_t bits) { return ceilDiv(uint64_t{w} * bits, 128); }

// Needs the sizes of the whole picture, so it has to run before splitPaths divides them. With a
// crop window enabled, the answer can be true only on a grid of more than two columns and rows; on
// 2 x 1 it is false even when the window and output sizes differ.
bool scales(const Ctx *c, const LumicMiPathConfig_t &p, uint32_t path) {
  const LumicIspCropPath_t &w = c->cropWindows[path];
  const Geometry &g = c->grid;
  if (w.enable) {
    const bool resized = w.window.width != p.outWidth || w.window.height != p.outHeight;
    const uint32_t cx = w.window.hOffset + w.window.width / 2u, cy = w.window.vOffset + w.window.height / 2u;
    const bool offCentre = cx != p.inWidth / g.columns || cy != p.inHeight / g.rows;
    return resized && g.columns > 2 && g.rows > 2 && offCentre;
  }
  return p.dataMode == 5 || p.inWidth != p.outWidth || p.inHeight != p.outHeight;
}

// Line bytes of the wider YUV modes; the width is not rounded. 0: left as it was.
uint32_t wideLineBytes(const LumicMiPathConfig_t &p, uint32_t w) {
  const uint32_t m = p.dataMode, a = p.alignMode;
  if (p.yuvBitWidth == 1 && (m == 4 || m == 5 || m == 6)) {
    // For 1920 pixels this gives 2400 bytes with alignMode 0, 3840 with 2 or 4, and 2560
    // otherwise, where w / 3 drops a started group of three. Layout 3 doubles the first two and
    // leaves the third alone.
    uint32_t bytes = a == 0 ? w * 10 / 8 : (a == 2 || a == 4) ? w * 2 : w / 3 * 4;
    if (p.layout == 3) bytes += a == 0 ? w * 10 / 8 : (a == 2 || a == 4) ? w * 2 : 0;
    return bytes;
  }
  if (p.yuvBitWidth == 1 && m == 3 && p.layout == 3 && (a == 1 || a == 3)) return w * 4;
  if (p.yuvBitWidth == 2 && (m == 4 || m == 5) && p.layout == 2 && a == 0) return w * 12 / 8;
  return 0;
}

// Expects p already divided by the grid and c->overlap already set. It fixes the tile's output
// size, notes its lines and line bytes for MiSetBuffer, and completes the crop record that cuts
// the overlap off the tile's picture.
void lineSplit(Ctx *c, uint32_t t, uint32_t path, LumicMiPathConfig_t &p) {
  const Geometry &g = c->grid;
  LumicIspCropPath_t &dev = c->icDev[t]->crop.path[path];
  const LumicIspCropPath_t &crop = c->tileCrop[t].path[path];
  const bool scaling = c->pathScaler[path] != 0;
  // A tile that Crop found wholly inside the window, or outside it, has its record disabled here
  // and counts as uncropped.
  if (!crop.enable) {
    dev.window.width = static_cast<uint16_t>(p.inWidth);
    dev.window.height = static_cast<uint16_t>(p.inHeight);
  } else {
    p.inWidth = crop.window.width;
    p.inHeight = crop.window.height;
    // A scaling path keeps its divided output size, because the scaler and not the crop decides
    // it.
    if (!scaling) {
      p.outWidth = crop.window.width;
      p.outHeight = crop.window.height;
    }
  }
  c->tileLines[t][path] = p.outHeight;
  // Kept aside because the last column clears widthCarry below, while its crop offset still needs
  // the value.
  const int32_t carried = c->widthCarry;
  if (p.yuvBitWidth == 0) {
    int64_t w = int64_t{p.outWidth} - c->widthCarry;
    const uint32_t next = t + 1;
    // A tile with an active right neighbour is rounded to the nearest multiple of 16, and the
    // neighbour pays the difference, so the widths still add up. With one YUV path on 2 x 1 and
    // 1000 columns per tile, tile 0 becomes 1008 with carry 8 and tile 1 becomes 992. At 1010 the
    // carry is -2, giving 1008 and 1012.
    if (!g.lastColumn(t) && next < g.count && active(c, next)) {
      const uint32_t a = static_cast<uint32_t>(w % 16);
      if (a > 7) {
        w += 16 - a;
        c->widthCarry = static_cast<int32_t>(16 - a);
      } else {
        w -= a;
        c->widthCarry = -static_cast<int32_t>(a);
      }
    } else if (g.lastColumn(t)) {
      c->widthCarry = 0;
    }
    p.outWidth = static_cast<uint32_t>(w);
    c->tileLineBytes[t][path] = p.layout == 3 ? 2 * p.outWidth : p.outWidth;
  } else if (const uint32_t bytes = wideLineBytes(p, p.outWidth)) {
    // A result of 0 skips this, so an unsupported combination keeps the line bytes of an earlier
    // configuration.
    c->tileLineBytes[t][path] = bytes;
  }
  // Without a crop of its own the tile still needs one, to skip the overlap on its left and top
  // side.
  if (!dev.enable) {
    dev.enable = 1;
    dev.window.hOffset = static_cast<uint16_t>(g.column(t) ? c->overlap : 0);
    dev.window.vOffset = static_cast<uint16_t>(g.row(t) ? c->overlap : 0);
  }
  // The left neighbour's rounding moved the seam, so the last column starts that much later or
  // earlier: a carry of 8 turns offset 256 into 264, a carry of -2 into 254.
  if (g.lastColumn(t)) dev.window.hOffset = static_cast<uint16_t>(dev.window.hOffset + carried);
  // Otherwise the window keeps its size from before scaling, as the scaler works on what the crop
  // lets through.
  if (!scaling || p.dataMode == 5) {
    dev.window.width = static_cast<uint16_t>(p.outWidth);
    dev.window.height = static_cast<uint16_t>(p.outHeight);
  }
}

void splitPaths(Ctx *c, uint32_t t, LumicMiConfig_t &cfg) {
  const Geometry &g = c->grid;
  // Done ahead of the loop below, which overwrites the whole-picture sizes that scales() compares.
  for (uint32_t path = 0; path < kCropPaths; path++) c->pathScaler[path] = scales(c, cfg.path[path], path) ? 1 : 0;
  for (uint32_t path = 0; path < kCropPaths; path++) {
    LumicMiPathConfig_t &p = cfg.path[path];
    p.tileWidth = p.outWidth;  // the whole picture's width, the line of the one buffer
    const bool scaling = c->pathScaler[path] != 0;
    // Without scaling the output follows the input size, whatever output size the caller gave. A
    // disabled path gets this far too, but its input size stays undivided.
    p.outWidth = (scaling ? p.outWidth : p.inWidth) / g.columns;
    p.outHeight = (scaling ? p.outHeight : p.inHeight) / g.rows;
    if (!p.enable) continue;
    p.inWidth /= g.columns;
    p.inHeight /= g.rows;
    // A path in another mode gets just the divided sizes; its line bookkeeping stays as it was.
    if (yuv(p.dataMode)) {
      c->overlap = static_cast<uint16_t>(kOverlap);
      lineSplit(c, t, path, p);
    } else if (raw(p.dataMode)) {
      c->overlap = 0;  // the last raw path decides the overlap of later splits
      c->tileLines[t][path] = p.outHeight;
      c->tileLineBytes[t][path] = p.dataMode == 10 ? p.outWidth : 2 * p.outWidth;
    }
  }
}

}  // namespace

// Goes down each column of the grid in turn. An inactive tile receives the undivided configuration
// in its copy but no command. The answer is that of the last active tile; a failure of the input
// setup afterwards is traced and not returned.
RESULT MiCfg(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) {
    trace(0, kErr, "Null pointer!\n");
    return RET_NULL_POINTER;
  }
  const auto &in = *static_cast<const LumicMiConfig_t *>(arg);
  const Geometry &g = c->grid;
  RESULT rc = RET_SUCCESS;
  for (uint32_t col = 0; col < g.columns; col++)
    for (uint32_t row = 0; row < g.rows; row++) {
      const uint32_t t = g.index(col, row);
      LumicIspDev_t *dev = c->icDev[t];
      if (!dev) {
        trace(0, kErr, " pIcdev %d %d Null pointer!\n", col, row);
        return RET_NULL_POINTER;
      }
      dev->miCfg = in;
      if (!active(c, t)) continue;
      splitPaths(c, t, dev->miCfg);
      rc = internalIoctl(c, t, cmd, &dev->miCfg);
    }
  // The ISP input follows the overlap the paths left; each tile's reference buffer with it.
  if (c->driverIcDev) {
    if (const RESULT in2 = IspCfgInput(c, kCmdInput, &c->driverIcDev->input); in2 != RET_SUCCESS)
      trace(0, kErr, "%s: Failed to call BinderTileModeIspCfgInput\n", "BinderTileModeMiCfg");
    for (uint32_t t = 0; t < g.count; t++) {
      const LumicIspWindow_t &acq = c->icDev[t]->input.acqWindow;
      // Twelve bits per sample, packed, over the tile's widened window. A 3840 x 2160 input on 2 x
      // 1 with overlap 256 gives 2176 columns, 204 units or 3264 bytes a line, and 7050240 bytes
      // in all.
      c->refBufSize[t] = acq.height * packedLine(acq.width, 12) * 16;
    }
  }
  return rc;
}

// Works row by row, because the pitch is known only after the top row and the rows below need it.
// With four tiles of 960 bytes and 540 lines each, the pitch is 3840 and the tile at column 1, row
// 1 is shifted by 960 + 540 x 3840 = 2074560 bytes.
RESULT MiSetBuffer(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicMiBufferCmd_t *>(arg);
  const Geometry &g = c->grid;
  const uint32_t path = in.path;
  const bool kept = path < kOutPaths;  // the HDR raw path has no tile bookkeeping
  uint64_t pitch = 0, above = 0;
  RESULT rc = RET_SUCCESS;
  for (uint32_t row = 0; row < g.rows; row++) {
    uint64_t left = 0;
    if (row > 0 && kept) above += c->tileLines[g.index(0, row - 1)][path];
    for (uint32_t col = 0; col < g.columns; col++) {
      const uint32_t t = g.index(col, row);
      // An inactive tile is still sent the command, with an all-zero record.
      LumicMiBufferCmd_t mine = {};
      if (active(c, t)) {
        mine = in;
        const uint64_t shift = left + above * pitch;
        for (uint32_t &a : mine.baseAddr) a = static_cast<uint32_t>(a + shift);
        const uint32_t bytes = kept ? c->tileLineBytes[t][path] : 0;
        bool lastActive = true;
        for (uint32_t k = col + 1; k < g.columns; k++) lastActive = lastActive && !active(c, g.index(k, row));
        // The last active tile of the top row closes the line, which is rounded up to 16 bytes.
        if (row == 0 && lastActive) pitch = (left + bytes + 15) / 16 * 16;
        left += bytes;
      }
      rc = internalIoctl(c, t, cmd, &mine);
    }
  }
  return rc;
}

RESULT MiPathEnable(Ctx *c, uint16_t cmd, void *arg) {
  if (!c) return nullPointer(kErr);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    if (!active(c, t)) continue;
    // The path command goes first and the crop command follows on the same tile; inactive tiles
    // get neither.
    rc = internalIoctl(c, t, cmd, arg);
    // The crop records the split left in the tile's structure.
    rc = internalIoctl(c, t, kCmdCrop, nullptr);
  }
  return rc;
}

// Uses the overlap left by the last MiCfg: 256 after a YUV path, 0 after a raw one. Every tile
// gets its window, active or not, while MiStartDma starts just the active ones.
RESULT MiCfgDma(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicMiRdmaCfg_t *>(arg);
  const Geometry &g = c->grid;
  const uint32_t tw = in.width / g.columns, th = in.height / g.rows, o = c->overlap;
  const RawBits *bits = rawBits(in.type);
  if (!bits) trace(0, kErr, "unsupport raw formt: %d\n", in.type);
  const bool unpacked = in.align != 0;
  // The byte of sample x in a line, and a whole line.
  auto bytesTo = [&](uint32_t x) -> uint64_t {
    // An unknown format yields offset 0, so each tile reads from the unshifted base address.
    if (!bits) return 0;
    return unpacked ? uint64_t{bits->container} * x / 8 : 16ull * packedLine(x, bits->packed);
  };
  const uint64_t line = bytesTo(in.width);
  RESULT rc = RET_SUCCESS;
  for (uint32_t col = 0; col < g.columns; col++)
    for (uint32_t row = 0; row < g.rows; row++) {
      const uint32_t t = g.index(col, row);
      LumicMiRdmaCfg_t mine = in;
      mine.lineWidth = Geometry::span(in.width, g.columns, col, o);
      mine.tileHeight = Geometry::span(in.height, g.rows, row, o);
      mine.lineWidthEnable = 1;
      mine.height = mine.tileHeight;
      // For a 3840 wide input on 2 x 1 with overlap 256, tile 1 starts at column 1920 - 256 =
      // 1664. With type 11 that is 3328 bytes unpacked, or 156 units of 16, 2496 bytes, packed.
      const uint64_t x = col ? bytesTo(Geometry::origin(tw, col, o)) : 0;
      const uint64_t y = row ? uint64_t{Geometry::origin(th, row, o)} * line : 0;
      mine.baseAddr = static_cast<uint32_t>(in.baseAddr + x + y);
      rc = internalIoctl(c, t, cmd, &mine);
    }
  return rc;
}

RESULT MiStartDma(Ctx *c, uint16_t cmd, void *arg) {
  if (!c) return nullPointer(kErr);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++)
    if (active(c, t)) rc = internalIoctl(c, t, cmd, arg);
  return rc;
}

}  // namespace tile
