// One exposure-statistics event through the per-frame chain of 1, 16 and 96 engines in turn:
// AE and AWB (the built-in libraries, an in-memory sensor, the ISP driver's gains on the
// models of core 9) and every tuning module in AUTO_MODE. The converged scene repeats one
// frame's statistics; the changing scene alternates it with one four times darker, each for 32
// frames, so AE, AWB and the modules never settle (the fixed-frame mode switches every frame:
// its frames come before AE locks). CPU time per iteration is one frame of every engine.
//   build/host/firmware/src/cam_engine/engine/engine_chain_benchmark
// Instruction counts: scripts/callgrind-budget --chain CASE FRAMES (the collection toggled on
// measuredChainFrames: the chain's entry and nothing else).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "assembled_path.h"
#include "chain_bench_engine.h"

namespace {
using chain_bench::BenchEngine;
using chain_bench::gExceptions;

LumicDrvHandle_t gDriver = nullptr;

// A scene with texture: dark and bright regions and a gradient, a little colour cast.
std::vector<uint32_t> sceneStatistics(double scale) {
  std::vector<uint32_t> words(4096);
  for (unsigned b = 0; b < 1024; ++b) {
    const unsigned r = b / 32, c = b % 32;
    const double luma = ((r < 12 ? 12.0 : 90.0) + 3.0 * c + (r * 7 + c * 13) % 17) * scale;
    const double cast[4] = {1.2, 1, 1, 0.8};
    for (unsigned k = 0; k < 4; ++k) words[4 * b + k] = static_cast<uint32_t>(luma * cast[k] * 65536);
  }
  return words;
}

std::vector<std::unique_ptr<BenchEngine>> gEngines;
std::unique_ptr<aaatest::AwbStore> gStore;
std::vector<uint32_t> gScenes[2];

bool setUp(uint32_t engines) {
  gDriver = bench::createDriver("engine_chain_benchmark");
  if (!gDriver) return false;
  bool ok = true;
  rtosRunAsTask([&] {
    ok = chain_bench::unityGains(gDriver);
    gStore = std::make_unique<aaatest::AwbStore>(chain_bench::kIlluminants);
    for (uint32_t i = 0; ok && i < engines; i++) {
      gEngines.push_back(std::make_unique<BenchEngine>());
      ok = gEngines.back()->setUp(gDriver, i, gStore->h);
    }
  });
  gScenes[0] = sceneStatistics(1);
  gScenes[1] = sceneStatistics(0.25);
  if (!ok) std::fprintf(stderr, "engine_chain_benchmark: set-up failed\n");
  return ok;
}

// One frame of the first n engines; a changing scene switches the statistics every `hold`
// frames.
void frame(size_t n, bool changing, unsigned &counter, unsigned hold = 1) {
  const uint32_t *stats = gScenes[changing ? counter++ / hold % 2 : 0].data();
  for (size_t e = 0; e < n; e++) CamEngineLumicDrvMeasureCb(LUMIC_ISP_EVENT_EXPV2, const_cast<uint32_t *>(stats),
                                                            gEngines[e]->c);
}

// Frames the benchmark's changing scene holds each statistics: long enough for AE to chase
// every step, so it never locks. A scene switched every frame averages out and AE locks after
// some hundred frames, after which a frame costs what a converged one does: a case that gives
// each engine fewer frames (more engines) then measured the start alone.
constexpr unsigned kHold = 32;

// Arg 0: engines; arg 1: 1 changing scene, 0 converged.
void BM_ChainFrame(benchmark::State &state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const bool changing = state.range(1) != 0;
  state.SetLabel(changing ? "changing scene" : "converged scene");
  rtosRunAsTask([&] {
    unsigned counter = 0;
    for (int i = 0; i < 60; i++) frame(n, changing, counter, kHold);  // converged: AE and AWB lock
    for (auto _ : state) frame(n, changing, counter, kHold);
  });
  state.counters["engines"] = static_cast<double>(n);
  state.counters["exceptions"] = static_cast<double>(gExceptions.load());
  state.counters["s/frame/engine"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainFrame)->ArgsProduct({{1, 16, 96}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The frames callgrind counts (one engine), and nothing else.
__attribute__((noinline)) void measuredChainFrames(bool changing, int frames, unsigned &counter) {
  for (int i = 0; i < frames; i++) frame(1, changing, counter);
}

// --frames converged|changing N: N frames of one engine after 60 frames in.
int fixedFrames(const std::string &which, int frames) {
  if (which != "converged" && which != "changing") {
    std::fprintf(stderr, "engine_chain_benchmark: no case %s\n", which.c_str());
    return 2;
  }
  const bool changing = which == "changing";
  rtosRunAsTask([&] {
    unsigned counter = 0;
    for (int i = 0; i < 60; i++) frame(1, changing, counter);
    soc_isp_log_clear();
    soc_isp_log_pause(0);
    measuredChainFrames(changing, frames, counter);
    soc_isp_log_pause(1);
    uint32_t ae = 0, awb = 0;
    AwbCtrlResult_t r{};
    (void)AeCtrlGetStatus(static_cast<AeCtrlContext_t *>(gEngines[0]->c->hAeCtrlHandle.load()), &ae);
    (void)AwbCtrlGetStatus(static_cast<AwbCtrlContext_t *>(gEngines[0]->c->hAwbCtrlHandle.load()), &awb);
    (void)AwbCtrlGetResult(static_cast<AwbCtrlContext_t *>(gEngines[0]->c->hAwbCtrlHandle.load()), &r);
    std::printf("ae state %u\nawb state %u, weights valid %u\nexception events %llu\n", ae, awb, r.weightsValid,
                static_cast<unsigned long long>(gExceptions.load()));
    // Every register access of the measured frames in order, values included (FNV-1a): a
    // change that should not move any result leaves it as it was.
    uint64_t hash = 14695981039346656037ull;
    const size_t accesses = soc_isp_access_count();
    for (size_t i = 0; i < accesses; i++) {
      SocIspAccess a{};
      if (soc_isp_access_entry(i, &a) != 0) break;
      for (uint32_t v : {uint32_t{a.isp}, uint32_t{a.write}, a.offset, a.value, uint32_t{a.source}})
        for (int k = 0; k < 4; k++) hash = (hash ^ ((v >> (8 * k)) & 0xffu)) * 1099511628211ull;
    }
    std::printf("register accesses %zu%s, hash %016llx\n", accesses, accesses >= SOC_ISP_LOG_MAX ? " (log full)" : "",
                static_cast<unsigned long long>(hash));
  });
  const size_t writes = tuning_bench::loggedWrites();
  std::printf("frames %d\nwrites/frame %.2f\n", frames, static_cast<double>(writes) / frames);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const bool fixed = argc == 4 && std::string(argv[1]) == "--frames";
  if (!fixed) benchmark::Initialize(&argc, argv);
  if (!bench::attachModels("engine_chain_benchmark")) return 1;
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the path
  if (std::getenv("CHAIN_TRACE")) glb_level = 0x1f;
  if (!setUp(fixed ? 1 : 96)) return 1;  // callgrind counts one engine
  if (fixed) return fixedFrames(argv[2], std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
