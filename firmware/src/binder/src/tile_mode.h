// The tile-mode binder's private handle and what its handlers share: the grid, the per-tile
// device-structure copies, the interrupt entries and the statistics kinds. One logical ISP
// made of 2 (2 x 1) or 12 (4 x 3) tiles; tile = column + columns x row.
#pragma once

#include <stdint.h>

#include <atomic>

#include "binder_hal_api.h"
#include "lumic_isp_dev.h"
#include "oslayer.h"
#include "trace.h"

struct BinderTileModeContext_t;

namespace tile {

constexpr uint32_t kMaxTiles = 12;
constexpr uint32_t kSources = 31;        // one entry per HAL interrupt source and tile
constexpr uint32_t kOverlap = 256;       // on every side with a neighbour
constexpr uint32_t kOutPaths = 4;        // line bookkeeping per tile and output path
constexpr uint32_t kCropPaths = 3;
constexpr uint32_t kQueueDepth = 10;     // tokens a tile may hold per bit
constexpr uint32_t kMaxBits = 9;         // merged bits of the widest source
constexpr uint32_t kStaBlock = 18848;    // statistics-output block of one tile
constexpr uint32_t kExpSlice = 16384;    // exposure statistics of one tile
constexpr uint32_t kHistBins = 256;
constexpr uint32_t kAfmWords = 6;

// The grid: where a tile lies and what part of the picture it sees.
struct Geometry {
  uint8_t columns, rows;
  uint16_t count;

  uint32_t column(uint32_t t) const { return t % columns; }
  uint32_t row(uint32_t t) const { return t / columns; }
  uint32_t index(uint32_t c, uint32_t r) const { return c + columns * r; }
  bool lastColumn(uint32_t t) const { return column(t) + 1 == columns; }
  // Sides of a tile along one axis that have a neighbour.
  static uint32_t sides(uint32_t i, uint32_t parts) { return (i > 0 ? 1u : 0u) + (i + 1 < parts ? 1u : 0u); }
  // A tile's input along one axis: its share plus the overlap on each side with a neighbour.
  static uint32_t span(uint32_t total, uint32_t parts, uint32_t i, uint32_t overlap) {
    return total / parts + overlap * sides(i, parts);
  }
  // Where the tile's own part begins inside its input.
  static uint32_t lead(uint32_t i, uint32_t overlap) { return i > 0 ? overlap : 0; }
  // The picture coordinate of the tile's first input pixel along one axis.
  static uint32_t origin(uint32_t share, uint32_t i, uint32_t overlap) { return i * share - lead(i, overlap); }
};

// What the interrupt merge gathers at frame end, one row per kind.
enum StatKind : uint8_t { kStatAfm = 0, kStatHist, kStatExp, kStatAwb, kStatKinds, kStatNone = 0xff };

// One tile's end of one interrupt source.
struct IrqEntry {
  HalIrqCtx_t *callerIrqCtx;  // the driver's record; null while not connected
  HalIrqCtx_t tileIrqCtx;     // the copy connected to the tile's virtual HAL
  BinderTileModeContext_t *owner;
  osMutex *mutex;             // one per source, shared by the tiles
  osQueue *queues;            // one per merged bit
  uint8_t queueCount;
  uint8_t tileIndex;
};

}  // namespace tile

// The tile binder's private handle (zeroed at open).
struct BinderTileModeContext_t {
  uint8_t ispId;
  VirtualHalContext_t *virtualHal[tile::kMaxTiles];
  tile::IrqEntry *irqTable;  // count x kSources
  uint32_t tileLineBytes[tile::kMaxTiles][tile::kOutPaths];
  uint32_t tileLines[tile::kMaxTiles][tile::kOutPaths];
  uint32_t inputWidth, inputHeight;
  LumicIspCropDev_t tileCrop[tile::kMaxTiles];
  LumicIspCropPath_t cropWindows[tile::kCropPaths];
  uint32_t tileActive[tile::kMaxTiles];
  uint32_t pathScaler[tile::kCropPaths];
  uint32_t histBins[tile::kMaxTiles][tile::kHistBins];
  uint32_t afmResult[tile::kMaxTiles][tile::kAfmWords];
  uint8_t afmPresent[2][3];
  uint32_t afmMask;
  uint32_t awbSplit;
  LumicIspDmscDev_t cacScratch[tile::kMaxTiles];
  LumicIspDev_t *icDev[tile::kMaxTiles];
  LumicIspDev_t *driverIcDev;
  uint32_t binderType;
  uint16_t overlap;
  uint16_t ispCount;
  // Per source kind and merged bit, the tiles that have reported (under the source's mutex).
  uint32_t irqDone[4][tile::kMaxBits];
  tile::Geometry grid;
  uint32_t requiredMask;
  uint32_t expected[tile::kStatKinds];  // expectedAfm, expectedHist, expectedExp, expectedAwb
  uint32_t done[tile::kStatKinds];      // doneAfm, doneHist, doneExp, doneAwb
  int32_t widthCarry;
  uint32_t refBufSize[tile::kMaxTiles];
  KvoMmbHandle_t *mmbHandle;
  // Counted with atomic access: tokens posted to a full queue, tokens the last tile found
  // missing, frame ends the ISP handler passed up.
  uint32_t lostTokens, missingTokens, mergedFrames;
  // The lower driver every per-tile command goes to (isp_drv_priv_cmd); a test puts a refusing
  // one in its place.
  RESULT (*lowerCmd)(LumicIspDev_t *dev, uint32_t cmd, void *arg);
};

namespace tile {

using Ctx = BinderTileModeContext_t;

// Words the interrupt threads and the command thread share: atomic access, plain layout.
inline uint32_t load(const uint32_t &w) {
  return std::atomic_ref<uint32_t>(const_cast<uint32_t &>(w)).load(std::memory_order_acquire);
}
inline void store(uint32_t &w, uint32_t v) { std::atomic_ref<uint32_t>(w).store(v, std::memory_order_release); }
inline void orIn(uint32_t &w, uint32_t v) { std::atomic_ref<uint32_t>(w).fetch_or(v, std::memory_order_acq_rel); }
inline uint32_t take(uint32_t &w) { return std::atomic_ref<uint32_t>(w).exchange(0, std::memory_order_acq_rel); }

// A loop over the tiles that goes on past a refusal answers the first one.
inline RESULT firstFailure(RESULT sofar, RESULT rc) { return sofar != RET_SUCCESS ? sofar : rc; }

inline uint32_t allTiles(const Ctx *c) { return (1u << c->ispCount) - 1u; }
inline bool active(const Ctx *c, uint32_t t) { return load(c->tileActive[t]) == 1; }

// The per-tile command: the tile's copy with its register path, through the lower driver.
// 9 null context, 13 a tile index of 12 or more.
RESULT internalIoctl(Ctx *c, uint32_t tileIndex, uint32_t cmd, void *arg);
// The same, with a failure traced "%s: BinderTileModeInternalIoctl failed!\n" for `who`.
RESULT tracedIoctl(Ctx *c, uint32_t tileIndex, uint32_t cmd, void *arg, Tracer *t, const char *who);
RESULT nullPointer(Tracer *t);

// Command handlers, by the routing table.
using Handler = RESULT (*)(Ctx *c, uint16_t cmd, void *arg);
RESULT IspCfgInput(Ctx *c, uint16_t cmd, void *arg);
RESULT Crop(Ctx *c, uint16_t cmd, void *arg);
RESULT DgSetConfig(Ctx *c, uint16_t cmd, void *arg);
RESULT DgEnable(Ctx *c, uint16_t cmd, void *arg);
RESULT CfgDpccBpt(Ctx *c, uint16_t cmd, void *arg);
RESULT HistSet(Ctx *c, uint16_t cmd, void *arg);
RESULT HistGet(Ctx *c, uint16_t cmd, void *arg);
RESULT Hist64Set(Ctx *c, uint16_t cmd, void *arg);
RESULT Hist64Get(Ctx *c, uint16_t cmd, void *arg);
RESULT RgbGc(Ctx *c, uint16_t cmd, void *arg);
RESULT StaSet(Ctx *c, uint16_t cmd, void *arg);
RESULT ActiveUnchanged(Ctx *c, uint16_t cmd, void *arg);
RESULT MiCfg(Ctx *c, uint16_t cmd, void *arg);
RESULT MiSetBuffer(Ctx *c, uint16_t cmd, void *arg);
RESULT MiPathEnable(Ctx *c, uint16_t cmd, void *arg);
RESULT MiCfgDma(Ctx *c, uint16_t cmd, void *arg);
RESULT MiStartDma(Ctx *c, uint16_t cmd, void *arg);
RESULT CfgAfm(Ctx *c, uint16_t cmd, void *arg);
RESULT GetAfmStatistics(Ctx *c, uint16_t cmd, void *arg);
RESULT CfgAwb(Ctx *c, uint16_t cmd, void *arg);
RESULT CfgExpV2(Ctx *c, uint16_t cmd, void *arg);
RESULT SetExpV2Ratio(Ctx *c, uint16_t cmd, void *arg);
RESULT GetExpV2Statistic(Ctx *c, uint16_t cmd, void *arg);
RESULT LscSet(Ctx *c, uint16_t cmd, void *arg);
RESULT Wdrv5Enable(Ctx *c, uint16_t cmd, void *arg);
RESULT DmscCac(Ctx *c, uint16_t cmd, void *arg);

// Lens shading of the two halves: the picture width the sectors cover, the conversion for
// ISP 0 and ISP 1 (0, 1 refused, 10 a picture narrower than 512) and the gradients.
uint32_t GetImageWide(const LumicIspLscDev_t *lsc);
RESULT LscTableConvert(const LumicIspLscDev_t *src, LumicIspLscDev_t *d0, LumicIspLscDev_t *d1, uint16_t cmd);
RESULT LscGradientGenerate(LumicIspLscDev_t *lsc);

// The exposure merge of count tiles' slices (tile i at i x kExpSlice) into one 16 KB block.
void mergeExposure(const Geometry &g, const uint32_t *slices, uint32_t *out);

// Interrupts.
RESULT ConnectIrq(Ctx *c, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr, void *userContext);
RESULT DisconnectIrq(Ctx *c, HalIrqCtx_t *irqCtx);
RESULT EventGenerator(Ctx *c, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b);
// The handler connected to every tile (the tile's copy of a record).
int Irq(HalIrqCtx_t *tileIrqCtx);

}  // namespace tile
