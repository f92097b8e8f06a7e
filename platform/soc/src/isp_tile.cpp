// Tile sets of the ISP model: several ISPs make one picture of one scene, each from its cell.
#include <errno.h>

#include <mutex>

#include "isp_tile.h"
#include "soc_isp.h"

namespace {

// Tile t sits at column t % columns, row t / columns, and isps[0] is the leader whose scene the
// others use. The columns count never becomes 0, so lookups can divide by it.
struct Set {
  std::mutex lock;
  unsigned isps[SOC_ISP_TILE_MAX] = {};
  unsigned count = 0, columns = 1, overlap = 0;
  // Cells of one ISP: a grid per ISP, 0 columns while it has none.
  struct Cells {
    unsigned columns = 0, rows = 0, overlap = 0;
  } cells[SOC_ISP_COUNT];
};
Set &set() {
  static Set s;
  return s;
}

}  // namespace

// With 4 tiles in 2 columns, the ISP at index 3 gets column 1, row 1, in a grid of 2 rows.
bool soc_isp_tile_place(unsigned isp, SocIspTilePlace *out) {
  Set &s = set();
  std::lock_guard g(s.lock);
  for (unsigned t = 0; t < s.count; t++)
    if (s.isps[t] == isp) {
      *out = {s.isps[0], t % s.columns, t / s.columns, s.columns, s.count / s.columns, s.overlap};
      return true;
    }
  return false;
}

bool soc_isp_tile_cell(unsigned isp, uint32_t listWord, SocIspTilePlace *out) {
  Set &s = set();
  std::lock_guard g(s.lock);
  if (isp >= SOC_ISP_COUNT || s.cells[isp].columns == 0) return false;
  const Set::Cells &c = s.cells[isp];
  // The device number the switch puts in each run list: bits 20-21, bits 2-3 above them.
  const unsigned cell = ((listWord >> 20) & 0x3u) | ((listWord >> 2) & 0x3u) << 2;
  // Word 0x00100004 gives 1 from each field, so cell 1 + 4 = 5, which a 2 x 2 grid refuses.
  if (cell >= c.columns * c.rows) return false;
  *out = {isp, cell % c.columns, cell / c.columns, c.columns, c.rows, c.overlap};
  return true;
}

bool soc_isp_tile_at(unsigned column, unsigned row, unsigned *isp) {
  Set &s = set();
  std::lock_guard g(s.lock);
  const unsigned t = column + s.columns * row;
  // Without the column test, column 2 of row 0 in a 2-wide set would return the first tile of row
  // 1.
  if (column >= s.columns || t >= s.count) return false;
  *isp = s.isps[t];
  return true;
}

void soc_isp_tile_reset() {
  std::lock_guard g(set().lock);
  set().count = 0;
  for (Set::Cells &c : set().cells) c = {};
}

extern "C" int soc_isp_tile_cells(unsigned isp, unsigned columns, unsigned rows, unsigned overlap) {
  // The 64-bit product cannot wrap past the limit. Zero for both sizes is accepted and removes the
  // ISP's grid.
  if (isp >= SOC_ISP_COUNT || uint64_t{columns} * rows > SOC_ISP_TILE_MAX || (columns == 0) != (rows == 0))
    return -EINVAL;
  std::lock_guard g(set().lock);
  set().cells[isp] = {columns, rows, overlap};
  return 0;
}

extern "C" int soc_isp_tile_set(const unsigned *isps, unsigned count, unsigned columns, unsigned overlap) {
  Set &s = set();
  if (count == 0 && !isps) {
    std::lock_guard g(s.lock);
    s.count = 0;
    return 0;
  }
  if (!isps || count == 0 || count > SOC_ISP_TILE_MAX || columns == 0 || count % columns) return -EINVAL;
  for (unsigned t = 0; t < count; t++) {
    if (isps[t] >= SOC_ISP_COUNT) return -EINVAL;
    // An ISP may appear once, since soc_isp_tile_place stops at its first match.
    for (unsigned u = 0; u < t; u++)
      if (isps[u] == isps[t]) return -EINVAL;
  }
  // Locked only after every check, so a refused call leaves the old set in place.
  std::lock_guard g(s.lock);
  for (unsigned t = 0; t < count; t++) s.isps[t] = isps[t];
  s.count = count;
  s.columns = columns;
  s.overlap = overlap;
  return 0;
}

extern "C" int soc_isp_tile_frame(SocIspTileOrder order, unsigned n) {
  if (order < SOC_ISP_TILE_FORWARD || order > SOC_ISP_TILE_ALTERNATE) return -EINVAL;
  unsigned isps[SOC_ISP_TILE_MAX], count;
  {
    // Copied so that the lock is free while frames run, as the frame-end engine takes it through
    // soc_isp_tile_place.
    std::lock_guard g(set().lock);
    count = set().count;
    for (unsigned t = 0; t < count; t++) isps[t] = set().isps[t];
  }
  if (count == 0) return -EINVAL;
  for (unsigned f = 0; f < n; f++) {
    // Alternate order with 3 tiles runs 0, 1, 2 in even frames and 2, 1, 0 in odd ones.
    const bool reverse = order == SOC_ISP_TILE_REVERSE || (order == SOC_ISP_TILE_ALTERNATE && f % 2 == 1);
    for (unsigned t = 0; t < count; t++) soc_isp_frame(isps[reverse ? count - 1 - t : t], 1);
  }
  return 0;
}
