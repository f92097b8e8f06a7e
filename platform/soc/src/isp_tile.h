// The tile set as the engines see it (isp_tile.cpp); the set's lock is taken under the
// model's, never the other way round.
#pragma once

#include <stdint.h>

struct SocIspTilePlace {
  unsigned leader;          // the first tile: its scene
  unsigned column, row;
  unsigned columns, rows;
  unsigned overlap;
};

// True when ISP isp is a tile of the set, with its place.
bool soc_isp_tile_place(unsigned isp, SocIspTilePlace *out);
// True when ISP isp runs cells and the run list's word 0x18 names one of them, with its place
// (the ISP its own leader).
bool soc_isp_tile_cell(unsigned isp, uint32_t listWord, SocIspTilePlace *out);
// True when the set has a tile at (column, row), with its ISP.
bool soc_isp_tile_at(unsigned column, unsigned row, unsigned *isp);
