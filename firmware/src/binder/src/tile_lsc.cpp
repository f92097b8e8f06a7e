// Lens shading on two tiles side by side: each ISP sees half the picture plus the overlap, so
// the 32 horizontal sectors are laid out again over each ISP's input and the gain nodes
// re-sampled at the new sector boundaries.
#include <string.h>

#include <initializer_list>

#include "tile_mode.h"

CREATE_TRACER(BINDER_TILE_LSC_INFO, "BINDER-TILE-LSC: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_TILE_LSC_ERROR, "BINDER-TILE-LSC: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

namespace {

Tracer *const kErr = BINDER_TILE_LSC_ERROR;

constexpr uint32_t kX = LUMIC_LSC_X_SECTORS, kY = LUMIC_LSC_Y_SECTORS, kNodes = LUMIC_LSC_GRID;
constexpr uint32_t kMinWidth = 512;
constexpr uint16_t kCmdTables = 0x1502, kCmdSectors = 0x1503;

using Sectors = uint16_t[kX];
using Row = uint16_t[kNodes];

// F(x): single precision truncated toward zero, a negative value 0, kept in 16 bits.
uint16_t F(float x) { return x > 0 ? static_cast<uint16_t>(static_cast<uint32_t>(x)) : 0; }

// Sector m split into `parts` equal parts at out[first..], the remainder to part `extra`.
void splitSector(uint16_t s, uint32_t parts, uint16_t *out, uint32_t extra) {
  for (uint32_t p = 0; p < parts; p++) out[p] = static_cast<uint16_t>(s / parts);
  out[extra] = static_cast<uint16_t>(out[extra] + s % parts);
}

// The cut of ISP 0 and ISP 1 in the source sectors.
struct Cut {
  uint32_t c, target;  // half the picture; the input of each ISP (c + overlap)
  uint32_t i, e;       // ISP 0: sector of the cut, its part inside the input
  uint32_t j, f;       // ISP 1
  uint32_t width;
};

Cut cutOf(const Sectors &s, uint32_t width) {
  Cut k = {};
  k.width = width;
  k.c = width / 2;
  k.target = k.c + kOverlap;
  uint32_t sum = 0;
  for (k.i = 0; k.i < kX; k.i++) {
    if (sum + s[k.i] >= k.target) break;
    sum += s[k.i];
  }
  k.e = k.target - sum;
  sum = 0;
  for (k.j = kX - 1; k.j >= 1; k.j--) {
    if (sum + s[k.j] >= k.target) break;
    sum += s[k.j];
  }
  if (k.j == 0) {
    k.f = 0;  // no sector reaches the cut: the first converted sector is empty
  } else {
    k.f = k.target - sum;
  }
  return k;
}

void sectors0(const Sectors &s, const Cut &k, Sectors &d) {
  const uint32_t i = k.i;
  if (i == 0) {
    splitSector(static_cast<uint16_t>(k.target), kX, d, kX - 1);
    return;
  }
  d[kX - 1] = static_cast<uint16_t>(k.e);
  if (i == 1) {
    splitSector(s[0], kX - 1, d, kX - 2);
    return;
  }
  if (30 % (i - 1) == 0) {
    const uint32_t q = 30 / (i - 1);
    d[0] = s[0];
    for (uint32_t m = 1; m < i; m++) splitSector(s[m], q, d + 1 + q * (m - 1), q - 1);
    return;
  }
  const uint32_t q = 31 / i, r = i * (q + 1) - 31;
  for (uint32_t m = 0; m < r; m++) splitSector(s[m], q, d + q * m, q - 1);
  for (uint32_t m = r; m < i; m++) splitSector(s[m], q + 1, d + q * r + (q + 1) * (m - r), q);
}

// The mirror image: parts counted from the right, the leftmost part of a sector takes the
// remainder.
void splitSectorDown(uint16_t s, uint32_t parts, uint16_t *d, uint32_t top) {
  for (uint32_t p = 0; p < parts; p++) d[top - p] = static_cast<uint16_t>(s / parts);
  d[top - (parts - 1)] = static_cast<uint16_t>(d[top - (parts - 1)] + s % parts);
}

void sectors1(const Sectors &s, const Cut &k, Sectors &d) {
  const uint32_t j = k.j;
  if (j == kX - 1) {
    splitSector(static_cast<uint16_t>(k.target), kX, d, 0);
    return;
  }
  d[0] = static_cast<uint16_t>(k.f);
  if (j == kX - 2) {
    splitSector(s[kX - 1], kX - 1, d + 1, 0);
    return;
  }
  if (30 % (30 - j) == 0) {
    const uint32_t q = 30 / (30 - j);
    d[kX - 1] = s[kX - 1];
    for (uint32_t m = 30; m > j; m--) splitSectorDown(s[m], q, d, 30 - q * (30 - m));
    return;
  }
  const uint32_t q = 31 / (31 - j), r = (31 - j) * (q + 1) - 31;
  for (uint32_t m = 31; m + r >= 32; m--) splitSectorDown(s[m], q, d, 31 - q * (31 - m));
  for (uint32_t m = 31 - r; m > j; m--) splitSectorDown(s[m], q + 1, d, 31 - q * r - (q + 1) * (31 - r - m));
}

// The source row at picture position pos, linearly between its nodes (integer arithmetic).
uint16_t nodeAt(const Sectors &s, const Row &t, uint32_t pos) {
  uint32_t start = 0;
  for (uint32_t m = 0; m < kX; m++) {
    if (pos < start + s[m] || m == kX - 1) {
      const int64_t d = int64_t{t[m + 1]} - t[m], off = int64_t{pos} - start;
      return static_cast<uint16_t>(t[m] + d * off / s[m]);
    }
    start += s[m];
  }
  return t[kNodes - 1];
}

// The node at the cut, `part` pixels from node `from` towards node `to` of a sector.
uint16_t cutNode(uint16_t from, uint16_t to, uint32_t part, uint16_t sector) {
  return static_cast<uint16_t>(from + (int64_t{to} - from) * int64_t{part} / sector);
}

// Every converted node on the source row at the converted boundaries, from `origin`.
void interpolated(const Sectors &s, const Row &t, const Sectors &d, uint32_t origin, Row &n) {
  uint32_t pos = origin;
  for (uint32_t node = 0; node < kNodes; node++) {
    n[node] = nodeAt(s, t, pos);
    if (node < kX) pos += d[node];
  }
}

void table0(const Sectors &s, const Cut &k, const Sectors &d, const Row &t, Row &n) {
  const uint32_t i = k.i;
  if (i < 2) {
    interpolated(s, t, d, 0, n);
    return;
  }
  n[32] = cutNode(t[i], t[i + 1], k.e, s[i]);
  n[31] = t[i];
  if (30 % (i - 1) == 0) {
    const uint32_t q = 30 / (i - 1);
    n[0] = t[0];
    for (uint32_t m = 1; m < i; m++)
      for (uint32_t p = 0; p < q; p++)
        n[1 + q * (m - 1) + p] = F(((static_cast<float>(s[m]) / static_cast<float>(q)) / static_cast<float>(s[m])) *
                                       static_cast<float>(p) * static_cast<float>(int32_t{t[m + 1]} - t[m]) +
                                   static_cast<float>(t[m]));
    return;
  }
  const uint32_t q = 31 / i, r = i * (q + 1) - 31;
  for (uint32_t m = 0; m < r; m++)
    for (uint32_t p = 0; p < q; p++)
      n[q * m + p] = F(static_cast<float>(t[m]) + (static_cast<float>(s[m] / q) / static_cast<float>(s[m])) *
                                                      static_cast<float>(p) *
                                                      static_cast<float>(int32_t{t[m + 1]} - t[m]));
  for (uint32_t m = r; m < i; m++)
    for (uint32_t p = 0; p <= q; p++)
      n[q * r + (q + 1) * (m - r) + p] =
          F(static_cast<float>(t[m]) + (static_cast<float>(s[m] / (q + 1)) / static_cast<float>(s[m])) *
                                           static_cast<float>(p) * static_cast<float>(int32_t{t[m + 1]} - t[m]));
}

float towards(const Sectors &s, const Row &t, uint32_t m, uint32_t parts, uint32_t p) {
  return ((static_cast<float>(s[m]) / static_cast<float>(parts)) / static_cast<float>(s[m])) * static_cast<float>(p) *
             static_cast<float>(int32_t{t[m]} - t[m + 1]) +
         static_cast<float>(t[m + 1]);
}

void table1(const Sectors &s, const Cut &k, const Sectors &d, const Row &t, Row &n) {
  const uint32_t j = k.j;
  if (j == 0 || j >= 30) {
    interpolated(s, t, d, k.width - k.target, n);
    return;
  }
  n[0] = cutNode(t[j + 1], t[j], k.f, s[j]);
  n[1] = t[j + 1];
  n[32] = t[32];
  if (30 % (30 - j) == 0) {
    const uint32_t q = 30 / (30 - j);
    for (uint32_t m = 30; m > j; m--)
      for (uint32_t p = 0; p < q; p++) n[31 - q * (30 - m) - p] = F(towards(s, t, m, q, p));
    return;
  }
  const uint32_t q = 31 / (31 - j), r = (31 - j) * (q + 1) - 31;
  for (uint32_t m = 31; m + r >= 32; m--)
    for (uint32_t p = 0; p < q; p++) n[32 - q * (31 - m) - p] = F(towards(s, t, m, q, p));
  for (uint32_t m = 31 - r; m > j; m--)
    for (uint32_t p = 0; p <= q; p++) n[32 - q * r - (q + 1) * (31 - r - m) - p] = F(towards(s, t, m, q + 1, p));
}

bool noZeroSector(const Sectors &s) {
  for (uint16_t v : s)
    if (v == 0) {
      trace(0, kErr, "the error lsc->x_grad parameter input\n");
      return false;
    }
  return true;
}

}  // namespace

uint32_t GetImageWide(const LumicIspLscDev_t *lsc) {
  uint32_t w = 0;
  for (uint16_t s : lsc->xSize) w += s;
  return w;
}

RESULT LscGradientGenerate(LumicIspLscDev_t *lsc) {
  if (!lsc) return RET_INVALID_PARM;
  for (uint32_t k = 0; k < kX; k++)
    if (lsc->xSize[k] == 0) {
      trace(0, kErr, "the error lsc->x_grad parameter input\n");
      return RET_FAILURE;
    }
  for (uint32_t k = 0; k < kY; k++)
    if (lsc->ySize[k] == 0) {
      trace(0, kErr, "the error lsc->y_grad parameter input\n");
      return RET_FAILURE;
    }
  for (uint32_t k = 0; k < kX; k++) lsc->xGrad[k] = static_cast<uint16_t>(32768u / lsc->xSize[k]);
  for (uint32_t k = 0; k < kY; k++) lsc->yGrad[k] = static_cast<uint16_t>(32768u / lsc->ySize[k]);
  return RET_SUCCESS;
}

RESULT LscTableConvert(const LumicIspLscDev_t *src, LumicIspLscDev_t *d0, LumicIspLscDev_t *d1, uint16_t cmd) {
  const uint32_t width = GetImageWide(src);
  if (width < kMinWidth) {
    trace(0, kErr, "the image less than 512\n");
    return RET_NOT_AVAILABLE;
  }
  // Every source sector is divided by: a zero one is refused before any division.
  if (!noZeroSector(src->xSize)) return RET_FAILURE;
  const Cut k = cutOf(src->xSize, width);
  if (cmd == kCmdSectors) {
    sectors0(src->xSize, k, d0->xSize);
    sectors1(src->xSize, k, d1->xSize);
    memcpy(d0->ySize, src->ySize, sizeof d0->ySize);
    memcpy(d1->ySize, src->ySize, sizeof d1->ySize);
    if (const RESULT rc = LscGradientGenerate(d0); rc != RET_SUCCESS) return rc;
    return LscGradientGenerate(d1);
  }
  if (cmd == kCmdTables) {
    // The converted layout the nodes lie on, whether or not the sectors were sent yet.
    Sectors s0, s1;
    sectors0(src->xSize, k, s0);
    sectors1(src->xSize, k, s1);
    for (uint32_t ch = 0; ch < LUMIC_LSC_TABLES; ch++)
      for (uint32_t row = 0; row < kNodes; row++) {
        table0(src->xSize, k, s0, src->matrix[ch][row], d0->matrix[ch][row]);
        table1(src->xSize, k, s1, src->matrix[ch][row], d1->matrix[ch][row]);
      }
  }
  return RET_SUCCESS;
}

RESULT LscSet(Ctx *c, uint16_t cmd, void *arg) {
  if (!c || !arg) return nullPointer(kErr);
  auto *src = static_cast<LumicIspLscDev_t *>(arg);
  LumicIspLscDev_t &l0 = c->icDev[0]->lsc, &l1 = c->icDev[1]->lsc;
  const RESULT conv = LscTableConvert(src, &l0, &l1, cmd);
  for (LumicIspLscDev_t *l : {&l0, &l1}) {
    l->enable = src->enable;
    l->tbl_size_changed = src->tbl_size_changed;
    l->tbl_sel = src->tbl_sel;  // the half the driver chose for the tables
  }
  // A refused conversion sends nothing: the tiles would get stale records.
  if (conv == RET_FAILURE || conv == RET_NOT_AVAILABLE) return conv;
  (void)internalIoctl(c, 0, cmd, &l0);
  const RESULT rc = internalIoctl(c, 1, cmd, &l1);
  src->enable = l0.enable;
  src->tbl_size_changed = l0.tbl_size_changed;
  return rc;
}

}  // namespace tile
