// Demosaic chromatic-aberration correction and WDR 5.2 enable on every tile of the grid: the
// optical centre goes into each tile's own coordinates, the WDR record to every tile as is.
// A tile that refuses does not stop the others; the answer is the first refusal, so that a
// grid left partly unprogrammed is never reported as done.
#include <string.h>

#include "tile_mode.h"

CREATE_TRACER(BINDER_TILE_CAC_ERROR, "BINDER-TILE: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

RESULT DmscCac(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(BINDER_TILE_CAC_ERROR);
  const auto &in = *static_cast<const LumicIspDmscDev_t *>(arg);
  const uint32_t w = c->inputWidth % 65536, h = c->inputHeight % 65536;
  const uint16_t cx = static_cast<uint16_t>(w / 2), cy = static_cast<uint16_t>(h / 2);
  if (in.centerH != cx || in.centerV != cy) {
    trace(0, BINDER_TILE_CAC_ERROR, "The optical center and image center must be the same.\n");
    return RET_NOT_SUPPORT;
  }
  const Geometry &g = c->grid;
  const uint32_t tw = w / g.columns, th = h / g.rows;
  RESULT rc = RET_SUCCESS;
  for (uint32_t row = 0; row < g.rows; row++)
    for (uint32_t col = 0; col < g.columns; col++) {
      const uint32_t t = g.index(col, row);
      LumicIspDmscDev_t &scratch = c->cacScratch[t];
      scratch = in;
      scratch.centerH = static_cast<uint16_t>(cx - Geometry::origin(tw, col, kOverlap));
      scratch.centerV = static_cast<uint16_t>(cy - Geometry::origin(th, row, kOverlap));
      c->icDev[t]->dmsc = scratch;
      rc = firstFailure(rc, tracedIoctl(c, t, cmd, &c->icDev[t]->dmsc, BINDER_TILE_CAC_ERROR, "BinderTileModeDmscCac"));
    }
  return rc;
}

RESULT Wdrv5Enable(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(BINDER_TILE_CAC_ERROR);
  const auto &in = *static_cast<const LumicIspWdr5Dev_t *>(arg);
  const Geometry &g = c->grid;
  RESULT rc = RET_SUCCESS;
  for (uint32_t row = 0; row < g.rows; row++)
    for (uint32_t col = 0; col < g.columns; col++) {
      const uint32_t t = g.index(col, row);
      memcpy(&c->icDev[t]->wdr5, &in, sizeof in);
      rc = firstFailure(rc,
                        tracedIoctl(c, t, cmd, &c->icDev[t]->wdr5, BINDER_TILE_CAC_ERROR, "BinderTileModeWdrv5Enable"));
    }
  memcpy(arg, &c->icDev[0]->wdr5, sizeof(uint32_t));
  return rc;
}

}  // namespace tile
