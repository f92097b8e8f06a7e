// Module commands whose settings depend on where a tile lies: the ISP input, crop windows,
// digital gain, the defect-pixel table, both histograms, RGB gamma and the statistics DMA.
// Each handler writes the tile's setting into its device-structure copy and runs the command
// on the tile; the read-outs gather the tiles' results into one.
#include <string.h>

#include <initializer_list>

#include "kvo_mmb.h"
#include "tile_mode.h"

// Cuts one module setting into per-tile settings and puts the tiles' statistics back together.
// IspCfgInput records the input size that most later splits divide, so it has to run before Crop,
// the defect-pixel table and the histograms. Crop decides which tiles are active, and the memory
// interface relies on that and on the windows it keeps. StaSet gives each tile its own block in
// one statistics buffer, and the histogram read-outs map that buffer and add the blocks up when
// statistics output is on.
CREATE_TRACER(BINDER_TILE_SPLIT_INFO, "BINDER-TILE: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_TILE_SPLIT_ERROR, "BINDER-TILE: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

namespace {

// Byte offsets inside one tile's block. The 256 bins take 1024 bytes and end exactly where the
// 64-bin data begins.
constexpr uint32_t kHistBinsAt = 17080, kHist64BinsAt = 18104, kHist64Words = 32;
// Reaches to the end of tile 1's 64-bin data, less than the two full blocks of 37696 bytes.
constexpr uint32_t kHist64Span = kStaBlock + kHist64BinsAt + kHist64Words * 4;  // 37080
constexpr uint32_t kWeights = 25;
constexpr uint16_t kRebase = 257;  // a defect pixel's shift into a tile's input

Tracer *const kErr = BINDER_TILE_SPLIT_ERROR;

// Also guards the mapping: withStatistics reads driverIcDev unchecked, and a null one answers
// false here.
bool staOn(const Ctx *c) { return c->driverIcDev && c->driverIcDev->sta.staEnable == 1; }

template <size_t N>
bool sameWeights(const uint8_t (&w)[N]) {
  for (size_t i = 1; i < N; i++)
    if (w[i] != w[0]) return false;
  return true;
}

// The three windows of an input record widened to a tile's input.
void tileWindows(const Ctx *c, uint32_t t, LumicIspInputCfg_t &in) {
  const Geometry &g = c->grid;
  for (LumicIspWindow_t *w : {&in.acqWindow, &in.outWindow, &in.isWindow}) {
    // Sizes grow and offsets stay. With 3840 columns on four tiles and overlap 256, the outer
    // tiles get 1216 and the inner ones, with two neighbours, 1472.
    w->width = static_cast<uint16_t>(Geometry::span(w->width, g.columns, g.column(t), c->overlap));
    if (g.rows >= 2) w->height = static_cast<uint16_t>(Geometry::span(w->height, g.rows, g.row(t), c->overlap));
  }
}

}  // namespace

// Sends the widened windows to all tiles, active or not. MiCfg calls it again with the driver's
// input once the paths have settled the overlap, since the widths depend on it. The answer is the
// last tile's.
RESULT IspCfgInput(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspInputCfg_t *>(arg);
  // The undivided size, stored before any widening, because other handlers compute the tile shares
  // from it.
  c->inputWidth = in.acqWindow.width;
  c->inputHeight = in.acqWindow.height;
  RESULT rc = RET_SUCCESS;
  const Geometry &g = c->grid;
  for (uint32_t col = 0; col < g.columns; col++)
    for (uint32_t row = 0; row < g.rows; row++) {
      const uint32_t t = g.index(col, row);
      LumicIspInputCfg_t &mine = c->icDev[t]->input;
      mine = in;
      tileWindows(c, t, mine);
      rc = internalIoctl(c, t, cmd, &mine);
    }
  return rc;
}

RESULT Crop(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  trace(0, BINDER_TILE_SPLIT_INFO, "%s:enter\n", "BinderTileModeCrop");
  const auto &in = *static_cast<const LumicIspCropDev_t *>(arg);
  bool any = false;
  for (const LumicIspCropPath_t &p : in.path) any = any || p.enable != 0;
  // With no window enabled nothing is sent, and the active tiles, the mask and the stored windows
  // stay as they were.
  if (!any) return RET_SUCCESS;
  const Geometry &g = c->grid;
  // Shares are rounded down to a multiple of 4: an input of 1930 on two columns gives 964, not
  // 965.
  const uint32_t tw = (c->inputWidth / g.columns) & ~3u, th = (c->inputHeight / g.rows) & ~3u;
  // The windows in picture coordinates; scales() in the memory interface compares them with the
  // path sizes.
  memcpy(c->cropWindows, in.path, sizeof c->cropWindows);
  uint32_t touched = 0;
  for (uint32_t t = 0; t < g.count; t++) {
    // u and m are the tile's left and top edge in the picture, d the column of its input where its
    // own part begins.
    const uint32_t u = g.column(t) * tw, m = g.row(t) * th, d = g.column(t) ? c->overlap : 0;
    LumicIspCropDev_t &mine = c->tileCrop[t];
    LumicIspCropDev_t &dev = c->icDev[t]->crop;
    mine = in;
    bool part = false;
    for (uint32_t p = 0; p < kCropPaths; p++) {
      LumicIspCropPath_t &r = mine.path[p];
      if (!in.path[p].enable) {
        dev.path[p] = r;
        continue;
      }
      const uint32_t x = r.window.hOffset, y = r.window.vOffset, w = r.window.width, h = r.window.height;
      // Half-open ranges: a window that ends at column 1920 does not touch a tile that starts
      // there.
      if (!(x < u + tw && u < x + w && y < m + th && m < y + h)) {
        r.enable = 0;  // no part of this window: the device keeps its previous crop
        continue;
      }
      part = true;
      // The tile still takes part; the disabled record makes the path split treat it as uncropped.
      if (x <= u && x + w >= u + tw && y <= m && y + h >= m + th) {
        r.enable = 0;  // the whole tile: no crop needed
        continue;
      }
      // The window either starts inside the tile, ends inside it, or runs across it. With tiles of
      // 1920 and overlap 256, a window at 1000 of width 2000 gives tile 0 offset 1000 and width
      // 920, and tile 1 offset 256 and width 1080, together 2000 again.
      if (u < x) {
        r.window.hOffset = static_cast<uint16_t>(x - u + d);
        if (x + w > u + tw) r.window.width = static_cast<uint16_t>(u + tw - x);
      } else if (x + w <= u + tw) {
        r.window.hOffset = static_cast<uint16_t>(d);
        r.window.width = static_cast<uint16_t>(x + w - u);
      } else {
        r.window.hOffset = static_cast<uint16_t>(d);
        r.window.width = static_cast<uint16_t>(tw);
      }
      if (g.rows == 1) {
        r.window.vOffset = static_cast<uint16_t>(y - m);
        r.window.height = static_cast<uint16_t>(h);
      }
      dev.path[p] = r;
    }
    // The tiles that take part are those some window touches, whichever path.
    store(c->tileActive[t], part ? 1u : 0u);
    if (part) touched |= 1u << t;
    if (const RESULT rc = internalIoctl(c, t, cmd, &dev); rc != RET_SUCCESS) return rc;
  }
  // Reached only when every tile accepted its command. After a refusal the old mask stays,
  // although the tiles handled so far already have their new active flag.
  store(c->requiredMask, touched);
  trace(0, BINDER_TILE_SPLIT_INFO, "%s:exit\n", "BinderTileModeCrop");
  return RET_SUCCESS;
}

RESULT DgSetConfig(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspDgDev_t *>(arg);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    // Just the gains are taken over, so the tile's enable switch keeps its state; DgEnable does
    // the reverse.
    c->icDev[t]->dgain.gains = in.gains;
    // A refusal does not stop the loop: the remaining tiles still get the gains, and the first
    // failure is the answer.
    rc = firstFailure(rc, tracedIoctl(c, t, cmd, &c->icDev[t]->dgain, kErr, "BinderTileModeDgSetConfig"));
  }
  return rc;
}

RESULT DgEnable(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspDgDev_t *>(arg);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    LumicIspDgDev_t &mine = c->icDev[t]->dgain;
    mine.enable = in.enable;
    rc = firstFailure(rc, tracedIoctl(c, t, cmd, &mine, kErr, "BinderTileModeDgEnable"));
    // The tile's flag after its command goes back to the driver's structure. Each pass overwrites
    // the one before, so the last tile's value remains.
    if (c->driverIcDev)
      std::atomic_ref<uint32_t>(c->driverIcDev->dgain.changed)
          .store(std::atomic_ref<uint32_t>(mine.changed).load(std::memory_order_acquire), std::memory_order_release);
  }
  return rc;
}

// Hands each defect pixel to the tile whose own share contains it, in the order of the input
// table. A neighbour that sees the pixel in its overlap does not get it.
RESULT CfgDpccBpt(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspDpccBptDev_t *>(arg);
  const Geometry &g = c->grid;
  const uint32_t tw = c->inputWidth / g.columns, th = c->inputHeight / g.rows;
  // A count beyond the table's capacity reads no further than the table.
  const uint32_t n = in.bptNum < LUMIC_DPCC_BPT_MAX ? in.bptNum : LUMIC_DPCC_BPT_MAX;
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < g.count; t++) {
    const uint32_t col = g.column(t), row = g.row(t);
    LumicIspDpccBptDev_t &mine = c->icDev[t]->dpcc_bpt;
    uint16_t kept = 0;
    for (uint32_t i = 0; i < n; i++) {
      const LumicIspDpccBptEntry_t &e = in.entry[i];
      if (e.col < col * tw || e.col >= (col + 1) * tw || e.row < row * th || e.row >= (row + 1) * th) continue;
      // Picture to tile coordinates: with shares of 1920, column 2000 becomes 2000 - 1920 + 257 =
      // 337 in tile 1, while tile 0 keeps columns unchanged.
      mine.entry[kept].col = static_cast<uint16_t>(e.col - col * tw + (col ? kRebase : 0));
      mine.entry[kept].row = static_cast<uint16_t>(e.row - row * th + (row ? kRebase : 0));
      kept++;
    }
    mine.bptNum = kept;
    // A tile without points has its table switched off and keeps its earlier output mode.
    mine.bptEnable = kept ? 1 : 0;
    if (kept) mine.bptOutMode = in.bptOutMode;
    mine.bptChanged = in.bptChanged;
    rc = firstFailure(rc, tracedIoctl(c, t, cmd, &mine, kErr, "BinderTileModeCfgDpccBpt"));
  }
  return rc;
}

RESULT HistSet(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspHistDev_t *>(arg);
  // The 5 x 5 grid is replaced by one rectangle per tile, which cannot carry differing weights.
  if (!sameWeights(in.gridWeights)) {
    trace(0, kErr, "%s: Hist window weight values must be the same in tilemode!\n", "BinderTileModeHistSet");
    return RET_FAILURE;
  }
  const Geometry &g = c->grid;
  const uint32_t tw = c->inputWidth / g.columns, th = c->inputHeight / g.rows;
  const int64_t left = in.hOffset, top = in.vOffset;
  // Inclusive edges of the whole grid, five sub-windows each way. Signed 64-bit values keep the -1
  // from wrapping when a size is 0.
  const int64_t right = left + 5 * int64_t{in.subWidth} - 1, bottom = top + 5 * int64_t{in.subHeight} - 1;
  uint32_t expected = 0;
  for (uint32_t t = 0; t < g.count; t++) {
    const int64_t tl = g.column(t) * int64_t{tw}, tt = g.row(t) * int64_t{th};
    // The overlap of grid and tile share. With shares of 1920, offset 100 and sub-width 700 the
    // grid spans 100 to 3599; tile 0 gets 1820 columns from 100, tile 1 gets 1680 from its column
    // 256, and 1820 + 1680 = 5 x 700.
    const int64_t l = left > tl ? left : tl, r = right < tl + tw - 1 ? right : tl + tw - 1;
    const int64_t u = top > tt ? top : tt, b = bottom < tt + th - 1 ? bottom : tt + th - 1;
    LumicIspHistDev_t &mine = c->icDev[t]->hist;
    mine = in;
    if (l > r || u > b) {
      mine.enable = 0;
    } else {
      mine.enable = in.enable == 1 ? 1 : 0;
      mine.hOffset = static_cast<uint16_t>(l - tl + (g.column(t) ? kOverlap : 0));
      mine.vOffset = static_cast<uint16_t>(u - tt + (g.row(t) ? kOverlap : 0));
      mine.subWidth = static_cast<uint16_t>(r - l + 1);
      mine.subHeight = static_cast<uint16_t>(b - u + 1);
      // The first sub-window now covers the tile's whole part, so the other 24 must not count;
      // otherwise pixels beyond it would enter the sum.
      memset(mine.gridWeights + 1, 0, kWeights - 1);
      expected |= 1u << t;
    }
    if (const RESULT rc = tracedIoctl(c, t, cmd, &mine, kErr, "BinderTileModeHistSet"); rc != RET_SUCCESS) return rc;
  }
  // The tiles whose share the window touches, stored once all tiles accepted their setting.
  store(c->expected[kStatHist], expected);
  return RET_SUCCESS;
}

// The statistics-output blocks of the tiles, mapped read-only for the copy.
template <class Fn>
RESULT withStatistics(Ctx *c, uint32_t length, const char *mapFailed, const char *unmapFailed, Fn fn) {
  void *local = nullptr;
  // StaSet gave the tiles consecutive blocks from this address, so one mapping covers them all.
  const uint32_t address = static_cast<uint32_t>(c->driverIcDev->sta.statisticsAddress);
  if (const RESULT rc = KvoMmbMap(c->mmbHandle, address, length, KVO_MMB_MAP_READ, &local); rc != RET_SUCCESS) {
    // The name is passed even for a message without %s; printf-style formatting ignores the
    // surplus argument.
    trace(0, kErr, mapFailed, "BinderTileModeStatistics");
    return rc;
  }
  // The mapping ends right after this call, so fn has to copy what it needs and keep no pointer.
  // If the mapping failed, fn does not run and the caller's output is untouched.
  fn(static_cast<const uint8_t *>(local));
  if (const RESULT rc = KvoMmbUnMap(c->mmbHandle, 0, local); rc != RET_SUCCESS) {
    trace(0, kErr, unmapFailed, "BinderTileModeStatistics");
    return rc;
  }
  return RET_SUCCESS;
}

// Adds the tiles' bins into 256 words at arg. With statistics output on, the bins are first
// refreshed from the tiles' blocks; otherwise the sum uses what histBins already holds.
RESULT HistGet(Ctx *c, uint16_t, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  if (staOn(c)) {
    const RESULT rc = withStatistics(c, c->ispCount * kStaBlock, "%s: Call KvoMmbMap failed\n",
                                     "%s: Call KvoMmbUnMap failed\n", [&](const uint8_t *block) {
                                       for (uint32_t t = 0; t < c->ispCount; t++)
                                         memcpy(c->histBins[t], block + t * kStaBlock + kHistBinsAt,
                                                sizeof c->histBins[t]);
                                     });
    if (rc != RET_SUCCESS) return rc;
  }
  auto *out = static_cast<uint32_t *>(arg);
  memset(out, 0, kHistBins * 4);
  for (uint32_t t = 0; t < c->ispCount; t++) {
    // HistSet disables tiles outside the window, and their bins must not enter the sum.
    if (c->icDev[t]->hist.enable != 1) continue;
    for (uint32_t i = 0; i < kHistBins; i++) out[i] += c->histBins[t][i];
  }
  return RET_SUCCESS;
}

namespace {

// Where a 64-bin window lies against the split of tiles 0 and 1.
enum class Side { Left, Right, Both };
// The window covers 5 x b columns from x. With half at 1920, x 1000 and b 100 is Left, x 1920 is
// Right, and x 1000 with b 400 is Both.
Side sideOf(uint32_t x, uint32_t b, uint32_t half) {
  if (x + 5 * b < half) return Side::Left;
  if (x >= half) return Side::Right;
  return Side::Both;
}

RESULT unequal64() {
  trace(0, kErr, "%s: tile mode can't support the difference hist64 weight\n", "BinderTileModeHist64");
  return RET_FAILURE;
}

}  // namespace

// Serves tiles 0 and 1 and assumes an overlap of kOverlap in tile 1's input. Both copies start
// from the full setting, then the side without any of the window is disabled or the window is
// divided.
RESULT Hist64Set(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspHist64Dev_t *>(arg);
  const uint32_t half = c->inputWidth / 2, x = in.hOffset, b = in.subWidth;
  LumicIspHist64Dev_t &t0 = c->icDev[0]->hist64, &t1 = c->icDev[1]->hist64;
  t0 = in;
  t1 = in;
  switch (sideOf(x, b, half)) {
    case Side::Left:
      t1.enable = 0;
      break;
    case Side::Right:
      t1.hOffset = static_cast<uint16_t>(x - half + kOverlap);
      t0.enable = 0;
      break;
    case Side::Both:
      // Leaves before any command is sent, though the two device copies already hold the new
      // setting.
      if (!sameWeights(in.gridWeights)) return unequal64();
      // Tile 0 takes as many whole fifths as fit, and tile 1 reaches back into its overlap for the
      // rest. With half 1920, x 1003 and b 400, 917 columns lie left of the split: tile 0 gets
      // sub-width 183 and ends at 1918, tile 1 starts at 256 - 2 = 254, which is picture column
      // 1918, with sub-width 217. Both end the window at 3003.
      t0.subWidth = static_cast<uint16_t>((half - x) / 5);
      t1.hOffset = static_cast<uint16_t>(kOverlap - (half - x) % 5);
      t1.subWidth = static_cast<uint16_t>(b - t0.subWidth);
      break;
  }
  for (uint32_t t = 0; t < 2; t++)
    if (const RESULT rc = internalIoctl(c, t, cmd, &c->icDev[t]->hist64); rc != RET_SUCCESS) {
      trace(0, kErr, "%s: Call BinderTileModeInternalIoctl failed\n", "BinderTileModeHist64Set");
      return rc;
    }
  return RET_SUCCESS;
}

RESULT Hist64Get(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg || !c->driverIcDev) return nullPointer(kErr);
  auto *out = static_cast<uint32_t *>(arg);
  if (staOn(c))
    return withStatistics(c, kHist64Span, "KvoMmbMap is failed!\n", "KvoMmbUnMap is failed!\n",
                          [&](const uint8_t *block) {
                            uint32_t a[kHist64Words], b[kHist64Words];
                            memcpy(a, block + kHist64BinsAt, sizeof a);
                            memcpy(b, block + kStaBlock + kHist64BinsAt, sizeof b);
                            for (uint32_t i = 0; i < kHist64Words; i++) out[i] = a[i] + b[i];
                          });
  // The driver's own setting decides, as the tiles' copies hold already divided windows.
  const LumicIspHist64Dev_t &h = c->driverIcDev->hist64;
  switch (sideOf(h.hOffset, h.subWidth, c->inputWidth / 2)) {
    case Side::Left:
      return internalIoctl(c, 0, cmd, out);
    case Side::Right:
      return internalIoctl(c, 1, cmd, out);
    case Side::Both:
      break;
  }
  if (!sameWeights(h.gridWeights)) return unequal64();
  // Separate buffers, since both tiles answer the same command; out is written only after both
  // succeeded.
  uint32_t a[kHist64Words] = {}, b[kHist64Words] = {};
  if (const RESULT rc = internalIoctl(c, 0, cmd, a); rc != RET_SUCCESS) return rc;
  if (const RESULT rc = internalIoctl(c, 1, cmd, b); rc != RET_SUCCESS) return rc;
  for (uint32_t i = 0; i < kHist64Words; i++) out[i] = a[i] + b[i];
  return RET_SUCCESS;
}

RESULT RgbGc(Ctx *c, uint16_t cmd, void *) {
  if (!c) return nullPointer(kErr);
  // Any other command is answered with success and reaches no tile.
  if (cmd != 0x1103 && cmd != 0x1104 && cmd != 0x1105) return RET_SUCCESS;
  for (uint32_t t = 0; t < 2; t++) {
    // The curve and switch the driver staged reach the tiles' copies first.
    if (c->driverIcDev) c->icDev[t]->rgbgamma = c->driverIcDev->rgbgamma;
    if (const RESULT rc = internalIoctl(c, t, cmd, &c->icDev[t]->rgbgamma); rc != RET_SUCCESS) {
      trace(0, kErr, "BinderTileModeInternalIoctl failed !\n");
      return rc;
    }
  }
  // The flags go back after both tiles are done. Copied back after tile 0, they would replace what
  // the driver staged before tile 1 takes its copy. Command 0x1105 leaves the driver's flags
  // alone.
  if (cmd != 0x1105 && c->driverIcDev) {
    const LumicIspRgbGammaDev_t &g1 = c->icDev[1]->rgbgamma;
    store(c->driverIcDev->rgbgamma.changed, load(g1.changed));
    store(c->driverIcDev->rgbgamma.rgbgamma_data_changed, load(g1.rgbgamma_data_changed));
  }
  return RET_SUCCESS;
}

RESULT StaSet(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspStaDev_t *>(arg);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    LumicIspStaDev_t &mine = c->icDev[t]->sta;
    mine = in;
    // The buffer needs room for a block per tile, 37696 bytes for two and 226176 for twelve. The
    // spacing has to match the offsets HistGet and Hist64Get read at.
    mine.statisticsAddress = in.statisticsAddress + uint64_t{kStaBlock} * t;
    rc = internalIoctl(c, t, cmd, &mine);
  }
  return rc;
}

// Passes the same argument to every active tile and stops at the first refusal, so later tiles may
// not have received the command. With no active tile it succeeds.
RESULT ActiveUnchanged(Ctx *c, uint16_t cmd, void *arg) {
  if (!c) return nullPointer(kErr);
  for (uint32_t t = 0; t < c->ispCount; t++) {
    if (!active(c, t)) continue;
    if (const RESULT rc = internalIoctl(c, t, cmd, arg); rc != RET_SUCCESS) return rc;
  }
  return RET_SUCCESS;
}

}  // namespace tile
