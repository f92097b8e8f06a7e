// Tile statistics: auto focus and white balance split over the two halves of a 2 x 1 grid,
// the exposure window and ratio per tile, and the merges of the tiles' auto-focus results
// and exposure blocks into one result of the logical ISP.
#include <string.h>

#include "kvo_mmb.h"
#include "tile_mode.h"

CREATE_TRACER(BINDER_TILE_STATS_INFO, "BINDER-TILE-STATS: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_TILE_STATS_ERROR, "BINDER-TILE-STATS: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

namespace {

Tracer *const kErr = BINDER_TILE_STATS_ERROR;

constexpr uint32_t kAfmAt = 17056, kAfmSpan = kStaBlock + kAfmAt + 24;  // 35,928
constexpr uint32_t kExpBlocks = 32, kExpWords = 4;
constexpr uint32_t kLumaLimit = 0x10101, kTenengradLimit = 0x4000;

bool halves(const Ctx *c) { return c->grid.columns == 2 && c->grid.rows == 1; }

uint32_t halvings(uint32_t m, uint32_t limit) {
  uint32_t n = 0;
  for (; m > limit; m >>= 1) n++;
  return n;
}

void shifts(LumicIspAfmDev_t &a) {
  uint32_t m = 0;
  for (const LumicIspWindow_t &w : a.windows) {
    const uint32_t half = static_cast<uint32_t>(w.width) * w.height / 2;
    if (half > m) m = half;
  }
  a.luminanceShift = halvings(m, kLumaLimit);
  a.tenengradShift = halvings(m, kTenengradLimit);
}

constexpr LumicIspWindow_t kDummy = {0, 0, 1, 1};

// A window of the whole picture in the two halves: left and right parts (16-bit arithmetic).
void splitWindow(uint32_t w16half, uint16_t x, uint16_t width, uint16_t &lw, uint16_t &rw) {
  lw = static_cast<uint16_t>(w16half - x);
  rw = static_cast<uint16_t>(x + width - w16half);
}

}  // namespace

RESULT CfgAfm(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  if (!halves(c)) {
    trace(0, kErr, "%s: auto focus is split over a 2x1 grid only\n", "BinderTileModeCfgAfm");
    return RET_NOT_SUPPORT;
  }
  const auto &in = *static_cast<const LumicIspAfmDev_t *>(arg);
  LumicIspAfmDev_t &a0 = c->icDev[0]->afm, &a1 = c->icDev[1]->afm;
  a0 = in;
  a1 = in;
  const uint32_t mid = c->inputWidth / 2, mid16 = (c->inputWidth % 65536) / 2;
  uint32_t mask = 0;
  for (uint32_t k = 0; k < 3; k++) {
    const LumicIspWindow_t &w = in.windows[k];
    if (w.hOffset < mid && uint32_t{w.hOffset} + w.width > mid) {
      uint16_t lw, rw;
      splitWindow(mid16, w.hOffset, w.width, lw, rw);
      a0.windows[k] = {w.hOffset, w.vOffset, lw, w.height};
      a1.windows[k] = {static_cast<uint16_t>(kOverlap), w.vOffset, rw, w.height};
      c->afmPresent[0][k] = c->afmPresent[1][k] = 1;
      mask |= 3;
    } else if (uint32_t{w.hOffset} + w.width > mid) {
      a1.windows[k] = {static_cast<uint16_t>(w.hOffset - mid16 + kOverlap), w.vOffset, w.width, w.height};
      a0.windows[k] = kDummy;
      c->afmPresent[0][k] = 0;
      c->afmPresent[1][k] = 1;
      mask |= 2;
    } else {
      a1.windows[k] = kDummy;
      c->afmPresent[0][k] = 1;
      c->afmPresent[1][k] = 0;
      mask |= 1;
    }
  }
  c->afmMask = mask;
  store(c->expected[kStatAfm], mask);
  if (!(mask & 2)) a1.enable = 0;
  if (!(mask & 1)) a0.enable = 0;
  shifts(a0);
  shifts(a1);
  (void)internalIoctl(c, 0, cmd, &a0);
  return internalIoctl(c, 1, cmd, &a1);
}

RESULT GetAfmStatistics(Ctx *c, uint16_t, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  if (c->driverIcDev && c->driverIcDev->sta.staEnable == 1) {
    void *local = nullptr;
    const uint32_t address = static_cast<uint32_t>(c->driverIcDev->sta.statisticsAddress);
    if (const RESULT rc = KvoMmbMap(c->mmbHandle, address, kAfmSpan, KVO_MMB_MAP_READ, &local); rc != RET_SUCCESS) {
      trace(0, kErr, "%s:%d KvoMmbMap error\n", "BinderTileModeGetAfmStatistics", __LINE__);
      return rc;
    }
    memcpy(c->afmResult[0], static_cast<const uint8_t *>(local) + kAfmAt, sizeof c->afmResult[0]);
    memcpy(c->afmResult[1], static_cast<const uint8_t *>(local) + kStaBlock + kAfmAt, sizeof c->afmResult[1]);
    if (const RESULT rc = KvoMmbUnMap(c->mmbHandle, 0, local); rc != RET_SUCCESS) {
      trace(0, kErr, "%s:%d KvoMmbUnMap error\n", "BinderTileModeGetAfmStatistics", __LINE__);
      return rc;
    }
  }
  auto *out = static_cast<uint32_t *>(arg);
  for (uint32_t k = 0; k < 3; k++) {
    const uint32_t f0 = c->afmPresent[0][k], f1 = c->afmPresent[1][k];
    const uint32_t n = f0 + f1 ? f0 + f1 : 1;
    out[k] = (c->afmResult[0][k] * f0 + c->afmResult[1][k] * f1) / n;
    out[3 + k] = c->afmResult[0][3 + k] * f0 + c->afmResult[1][3 + k] * f1;
  }
  return RET_SUCCESS;
}

RESULT CfgAwb(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspWbDev_t *>(arg);
  if (!halves(c)) {
    // On the 4 x 3 grid every tile takes the gains and the window as they stand.
    RESULT rc = RET_SUCCESS;
    for (uint32_t t = 0; t < c->ispCount; t++) {
      c->icDev[t]->wb = in;
      rc = internalIoctl(c, t, cmd, &c->icDev[t]->wb);
    }
    store(c->expected[kStatAwb], allTiles(c));
    return rc;
  }
  LumicIspWbDev_t &w0 = c->icDev[0]->wb, &w1 = c->icDev[1]->wb;
  w0 = in;
  w1 = in;
  const uint32_t mid = c->inputWidth / 2, mid16 = (c->inputWidth % 65536) / 2;
  if (in.x < mid && uint32_t{in.x} + in.width >= mid) {
    c->awbSplit = 3;
    uint16_t lw, rw;
    splitWindow(mid16, in.x, in.width, lw, rw);
    w0.width = lw;
    w1.x = static_cast<uint16_t>(kOverlap);
    w1.width = rw;
  } else {
    trace(0, BINDER_TILE_STATS_INFO, "x %d y %d width %d height %d\n", in.x, in.y, in.width, in.height);
  }
  store(c->expected[kStatAwb], 3);
  (void)internalIoctl(c, 0, cmd, &w0);
  return internalIoctl(c, 1, cmd, &w1);
}

RESULT CfgExpV2(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const auto &in = *static_cast<const LumicIspExpDev_t *>(arg);
  const Geometry &g = c->grid;
  RESULT rc = RET_SUCCESS;
  uint32_t configured = 0;
  for (uint32_t t = 0; t < g.count; t++) {
    LumicIspExpDev_t &mine = c->icDev[t]->exp;
    mine = in;
    mine.hOffset = static_cast<uint16_t>(g.column(t) ? kOverlap : 0);
    mine.vOffset = static_cast<uint16_t>(g.row(t) ? kOverlap : 0);
    if (in.width != c->inputWidth || in.height != c->inputHeight) {
      trace(0, kErr, "%s window size unmatch!\n", "BinderTileModeCfgExpV2");
      rc = RET_FAILURE;
      break;
    }
    mine.width = static_cast<uint16_t>(c->inputWidth / g.columns);
    mine.height = static_cast<uint16_t>(c->inputHeight / g.rows);
    mine.statisticsAddress = in.statisticsAddress + uint64_t{kExpSlice} * t;
    rc = internalIoctl(c, t, cmd, &mine);
    if (in.enable) configured |= 1u << t;
  }
  // The merge waits for exactly the tiles that measure.
  store(c->expected[kStatExp], configured);
  return rc;
}

RESULT SetExpV2Ratio(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  float ratio;
  memcpy(&ratio, arg, sizeof ratio);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    const uint16_t b = static_cast<uint16_t>(c->icDev[t]->exp.width / 64);
    if (b == 0) {
      trace(0, kErr, "%s: isp%d window below one block\n", "BinderTileModeSetExpV2Ratio", t);
      rc = RET_DIVISION_BY_ZERO;
      continue;
    }
    const float v = ratio * static_cast<float>(b + 65536) / static_cast<float>(2 * b);
    uint32_t value = v > 0 ? (v < 4294967040.0f ? static_cast<uint32_t>(v) : 0xffffffffu) : 0;
    rc = internalIoctl(c, t, cmd, &value);
  }
  return rc;
}

void mergeExposure(const Geometry &g, const uint32_t *slices, uint32_t *out) {
  const uint32_t cols = g.columns, rows = g.rows, n = g.count;
  for (uint32_t j = 0; j < kExpBlocks; j++)
    for (uint32_t k = 0; k < kExpBlocks; k++)
      for (uint32_t l = 0; l < kExpWords; l++) {
        uint32_t sum = 0;
        for (uint32_t nn = 0; nn < rows; nn++)
          for (uint32_t m = 0; m < cols; m++) {
            const uint32_t fx = cols * k + m, fy = rows * j + nn;
            const uint32_t isp = cols * (fy / kExpBlocks) + fx / kExpBlocks;
            sum += slices[isp * (kExpSlice / 4) + ((fy % kExpBlocks) * kExpBlocks + fx % kExpBlocks) * kExpWords + l];
          }
        out[(j * kExpBlocks + k) * kExpWords + l] = sum / n;
      }
}

RESULT GetExpV2Statistic(Ctx *c, uint16_t, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  const uint32_t n = c->ispCount;
  auto *a = static_cast<uint32_t *>(osMalloc(n * kExpSlice));
  auto *b = static_cast<uint32_t *>(osMalloc(kExpSlice));
  RESULT rc = RET_SUCCESS;
  if (!a) trace(0, kErr, "%s:Failed to malloc memory for isp statistics\n", "BinderTileModeGetExpV2Statistic");
  if (a && !b) trace(0, kErr, "%s:Failed to malloc memory for isp maping result\n", "BinderTileModeGetExpV2Statistic");
  if (!a || !b) rc = RET_FAILURE;
  const LumicIspDev_t *m = c->driverIcDev;
  if (rc == RET_SUCCESS && !m) rc = nullPointer(kErr);
  if (rc == RET_SUCCESS && m->sta.staEnable == 1) {
    void *local = nullptr;
    rc = KvoMmbMap(c->mmbHandle, static_cast<uint32_t>(m->sta.statisticsAddress), n * kStaBlock, KVO_MMB_MAP_READ,
                   &local);
    if (rc != RET_SUCCESS) {
      trace(0, kErr, "%s:Failed to map memory for isp statistics\n", "BinderTileModeGetExpV2Statistic");
    } else {
      for (uint32_t t = 0; t < n; t++)
        memcpy(reinterpret_cast<uint8_t *>(a) + t * kExpSlice, static_cast<const uint8_t *>(local) + t * kStaBlock,
               kExpSlice);
      rc = KvoMmbUnMap(c->mmbHandle, 0, local);
      if (rc != RET_SUCCESS) trace(0, kErr, "%s: Call KvoMmbUnMap failed\n", "BinderTileModeGetExpV2Statistic");
    }
  } else if (rc == RET_SUCCESS) {
    rc = KvoMmbRead(c->mmbHandle, static_cast<uint32_t>(m->exp.statisticsAddress), a, n * kExpSlice);
    if (rc != RET_SUCCESS) trace(0, kErr, "%s: Call KvoMmbRead failed\n", "BinderTileModeGetExpV2Statistic");
  }
  if (rc == RET_SUCCESS) {
    mergeExposure(c->grid, a, b);
    memcpy(arg, b, kExpSlice);
  }
  if (a && osFree(a) != OSLAYER_OK) trace(0, kErr, "%s: Failed to free memory for pIspAev2Ary\n", "BinderTileModeGetExpV2Statistic");
  if (b && osFree(b) != OSLAYER_OK) trace(0, kErr, "%s: Failed to free memory for pIspAev2Ary\n", "BinderTileModeGetExpV2Statistic");
  return rc;
}

}  // namespace tile
