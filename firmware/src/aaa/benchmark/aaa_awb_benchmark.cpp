// Auto white balance per frame: the built-in algorithm's frame (white-point classification of
// every block or group, weights, gains, colour temperature, lock decision) at the statistics
// steps 1, 2 and 4, and the locked path (one brightness sum).
//   build/host/firmware/src/aaa/aaa_awb_benchmark
// Instruction counts per frame: --no-kernel runs the frames on a context and statistics copy of
// the C++ heap, so that callgrind can host it:
//   setarch -R valgrind --tool=callgrind --collect-atstart=no --toggle-collect=AwbPostEvent
//     aaa_awb_benchmark --no-kernel --benchmark_filter='BM_AwbPostEvent/1$'
// and divide the collected count by the iterations.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "awb.h"
#include "awb_fixture.h"
#include "rtos_host.h"

namespace {

// Half the frame under TL84, half under D65, with a gradient of brightness and a few saturated
// blocks, so that every step of the classification has work.
aaatest::AwbScene sceneStatistics() {
  aaatest::AwbScene s;
  for (unsigned r = 0; r < 32; ++r) {
    for (unsigned c = 0; c < 32; ++c) {
      const double luma = 20.0 + 4.0 * c + (r * 7 + c * 13) % 17;
      if (r < 16) {
        s.grey(r, c, luma, 1.5, 2.0);
      } else {
        s.grey(r, c, luma, 2.0, 1.5);
      }
    }
  }
  for (unsigned c = 0; c < 6; ++c) s.saturate(20, c);
  return s;
}

bool gNoKernel = false;

struct Bench {
  AwbContext_t heapCtx{};
  AwbContext_t *ctx = &heapCtx;
  std::vector<uint32_t> copy = std::vector<uint32_t>(KVO3A_STATS_WORDS);
  Kvo3AAwbController_t block{};
  Kvo3AAwbMetaDataController_t meta{};
  explicit Bench(uint32_t step, uint8_t damping) {
    if (gNoKernel) {
      AwbSetDefaults(ctx);
    } else {
      ctx = AwbCreateInstance();
    }
    ctx->hController = &block;
    ctx->hMetaDataController = &meta;
    KvoAwbConfig_t cfg = aaatest::awbConfig();
    cfg.performanceMode = step;
    cfg.useDamping = damping;
    (void)AwbSetConfig(ctx, &cfg);
    if (gNoKernel) ctx->statsCopy = copy.data();
    block.totalGain = 1;
    block.intTime = 0.01f;
  }
  ~Bench() {
    if (gNoKernel) return;
    AwbDestroyInstance(ctx);
  }
};

void BM_AwbPostEvent(benchmark::State &state) {
  const aaatest::AwbScene scene = sceneStatistics();
  const Kvo3AEventData_t e = scene.event();
  Bench b(static_cast<uint32_t>(state.range(0)), 1);
  for (auto _ : state) {
    // Every frame a running AWB: the whole frame runs.
    b.ctx->awbState = 1;
    b.ctx->lockCounter = 0;
    benchmark::DoNotOptimize(AwbPostEvent(b.ctx, &e));
  }
}
BENCHMARK(BM_AwbPostEvent)->Arg(1)->Arg(2)->Arg(4);

void BM_AwbPostEventLocked(benchmark::State &state) {
  const aaatest::AwbScene scene = sceneStatistics();
  const Kvo3AEventData_t e = scene.event();
  Bench b(1, 0);
  for (int i = 0; i < 8 && b.ctx->awbState != 2; ++i) (void)AwbPostEvent(b.ctx, &e);
  if (b.ctx->awbState != 2) {
    state.SkipWithError("never locked");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(AwbPostEvent(b.ctx, &e));
}
BENCHMARK(BM_AwbPostEventLocked);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1 && strcmp(argv[1], "--no-kernel") == 0) {
    gNoKernel = true;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  rtosRunAsTask([] { benchmark::RunSpecifiedBenchmarks(); });
  benchmark::Shutdown();
  return 0;
}
