// Each module's per-frame step on a driver of ISP 0 over the models, with the gain moving
// every frame (a calculation and its writes) and with it unchanged (the skip test alone).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "assembled_path.h"
#include "tuning_bench_modules.h"

namespace {

LumicDrvHandle_t driver = nullptr;
using tuning_bench::Bench;
using tuning_bench::kBenches;

// Arg 0: module; arg 1: 1 the gain moves every frame, 0 it stays.
void BM_ProcessFrame(benchmark::State &state) {
  const Bench &b = kBenches[state.range(0)];
  const bool moving = state.range(1) != 0;
  state.SetLabel(std::string(b.name) + (moving ? " gain moving" : " gain unchanged"));
  rtosRunAsTask([&] {
    void *h = b.make(driver);
    float gain = 1.5f;
    b.frame(h, gain);
    for (auto _ : state) {
      if (moving) gain = gain >= 19.0f ? 1.5f : gain + 0.01f;
      benchmark::DoNotOptimize(b.frame(h, gain));
    }
    // Register writes per frame, counted apart from the timed loop through the model's log.
    constexpr int kCounted = 100;
    soc_isp_log_clear();
    soc_isp_log_pause(0);
    for (int i = 0; i < kCounted; i++) {
      if (moving) gain = gain >= 19.0f ? 1.5f : gain + 0.01f;
      b.frame(h, gain);
    }
    soc_isp_log_pause(1);
    const size_t writes = tuning_bench::loggedWrites();
    state.counters["writes/frame"] = static_cast<double>(writes) / kCounted;
  });
}

void moduleArgs(benchmark::internal::Benchmark *b) {
  for (int64_t m = 0; m < static_cast<int64_t>(sizeof kBenches / sizeof kBenches[0]); m++)
    for (int64_t moving : {1, 0}) b->Args({m, moving});
}
BENCHMARK(BM_ProcessFrame)->Apply(moduleArgs);

// The frames of one case and nothing else, the entry callgrind's collection is toggled on
// (scripts/callgrind-budget).
__attribute__((noinline)) void measuredFrames(const Bench &b, void *h, float *gain, bool moving, int frames) {
  for (int i = 0; i < frames; i++) {
    if (moving) *gain = *gain >= 19.0f ? 1.5f : *gain + 0.01f;
    benchmark::DoNotOptimize(b.frame(h, *gain));
  }
}

// --frames MODULE/moving|unchanged N: N frames of one case after one calculated frame; prints
// the register writes per frame.
int fixedFrames(const char *which, int frames) {
  const std::string name(which);
  for (const Bench &b : kBenches)
    for (bool moving : {true, false}) {
      if (name != std::string(b.name) + (moving ? "/moving" : "/unchanged")) continue;
      rtosRunAsTask([&] {
        void *h = b.make(driver);
        float gain = 1.5f;
        b.frame(h, gain);
        soc_isp_log_clear();
        soc_isp_log_pause(0);
        measuredFrames(b, h, &gain, moving, frames);
        soc_isp_log_pause(1);
      });
      const size_t writes = tuning_bench::loggedWrites();
      std::printf("frames %d\nwrites/frame %.2f\n", frames, static_cast<double>(writes) / frames);
      return 0;
    }
  std::fprintf(stderr, "tuning_benchmark: no case %s\n", which);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  const bool fixed = argc == 4 && std::string(argv[1]) == "--frames";
  if (!fixed) benchmark::Initialize(&argc, argv);
  if (!bench::attachModels("tuning_benchmark")) return 1;
  driver = bench::createDriver("tuning_benchmark");
  if (!driver) return 1;
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the path
  if (fixed) return fixedFrames(argv[2], std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
