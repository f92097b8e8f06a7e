// The tile-mode hot paths on the models of core 9: the merge of one interrupt bit over the two
// tiles of a 2 x 1 binder (both tiles' handlers, one call of the driver's), the exposure merge
// of a frame (count x 16 KB of slices into one block) and the lens-shading conversion of a
// table for both ISPs.
//   build/host/firmware/src/binder/tile_benchmark
// Instruction counts: `TALVERN_STACK_POOL_MB=64 setarch -R valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect=F tile_benchmark --benchmark_filter=B` with F
// tile::Irq, tile::mergeExposure or tile::LscTableConvert, divided by F's calls.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "binder_hal_api.h"
#include "core9_models.h"
#include "kvo_mmb.h"
#include "tile_mode.h"

namespace {

BinderHalContext_t *binder = nullptr;
HalIrqCtx_t irqs[tile::kSources] = {};
std::atomic<uint64_t> handled{0};

int count(HalIrqCtx_t *) {
  handled.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

BinderTileModeContext_t *tiles() { return static_cast<BinderTileModeContext_t *>(binder->privHandle); }

bool openBinder() {
  bool ok = false;
  rtosRunAsTask([&] {
    BinderTileConfig_t tile = {BINDER_TYPE_TILE, 1, {}, nullptr, 0};
    BinderWorkModeConfig_t mode = {};
    binder = BinderHalOpen(0, &tile, &mode);
    if (!binder) {
      fprintf(stderr, "tile_benchmark: the binder did not open\n");
      return;
    }
    ok = true;
    for (uint32_t source : {0u, 3u}) {
      irqs[source].isrSrc = source;
      const RESULT rc = BinderHalConnectIrq(binder, &irqs[source], 0, 0, count, &irqs[source]);
      if (rc != RET_SUCCESS) fprintf(stderr, "tile_benchmark: source %u did not connect (%d)\n", source, rc);
      ok = ok && rc == RET_SUCCESS;
    }
  });
  return ok;
}

// One bit of a source raised by both tiles, as the tiles' handler threads call the merge;
// the second call passes a frame end or a memory-interface bit up to the driver's handler.
void BM_MergePerBit(benchmark::State &state) {
  const auto source = static_cast<uint32_t>(state.range(0)), bit = static_cast<uint32_t>(state.range(1));
  HalIrqCtx_t *mine[2] = {&tiles()->irqTable[source].tileIrqCtx, &tiles()->irqTable[tile::kSources + source].tileIrqCtx};
  const uint64_t before = handled.load();
  for (auto _ : state)
    for (HalIrqCtx_t *c : mine) {
      c->lastMsg = {bit, source};
      c->misValue = bit;
      benchmark::DoNotOptimize(tile::Irq(c));
    }
  state.counters["driver_calls_per_merge"] =
      static_cast<double>(handled.load() - before) / static_cast<double>(state.iterations());
  state.counters["merges_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ExposureMerge(benchmark::State &state) {
  const auto count = static_cast<uint32_t>(state.range(0));
  const tile::Geometry g = count == 2 ? tile::Geometry{2, 1, 2} : tile::Geometry{4, 3, 12};
  std::vector<uint32_t> slices(count * tile::kExpSlice / 4), out(tile::kExpSlice / 4);
  for (size_t i = 0; i < slices.size(); i++) slices[i] = static_cast<uint32_t>(i * 2654435761u) & 0xfffff;
  for (auto _ : state) {
    tile::mergeExposure(g, slices.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * count * tile::kExpSlice);
}

// A table of 32 sectors of 120 samples, gains rising along every row, for both ISPs.
void BM_LscConvert(benchmark::State &state) {
  const auto cmd = static_cast<uint16_t>(state.range(0));
  auto src = std::make_unique<LumicIspLscDev_t>(), d0 = std::make_unique<LumicIspLscDev_t>(),
       d1 = std::make_unique<LumicIspLscDev_t>();
  for (uint32_t k = 0; k < 32; k++) src->xSize[k] = 120;
  for (uint32_t k = 0; k < 16; k++) src->ySize[k] = 64;
  for (uint32_t t = 0; t < 33; t++)
    for (uint32_t ch = 0; ch < 4; ch++)
      for (uint32_t row = 0; row < 33; row++) src->matrix[ch][row][t] = static_cast<uint16_t>(1024 + 60 * t);
  for (auto _ : state) {
    if (tile::LscTableConvert(src.get(), d0.get(), d1.get(), cmd) != RET_SUCCESS) {
      state.SkipWithError("conversion refused");
      break;
    }
    benchmark::DoNotOptimize(d1.get());
  }
}

BENCHMARK(BM_MergePerBit)->Args({0, 0x2})->Args({0, 0x40000})->Args({3, 0x1});
BENCHMARK(BM_ExposureMerge)->Arg(2)->Arg(12);
BENCHMARK(BM_LscConvert)->Arg(0x1502)->Arg(0x1503);

}  // namespace

int main(int argc, char **argv) { return benchcore9::run(argc, argv, "tile_benchmark", openBinder); }
