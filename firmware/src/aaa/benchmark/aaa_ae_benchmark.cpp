// Auto exposure per frame: the built-in algorithm's frame (metering, high-light strategy,
// adaptive target with Otsu's threshold, new exposure and its conversion) at the statistics
// steps 1, 2 and 4, and one AE controller frame with its 16 KB statistics copy, library run,
// split and writes (to an in-memory sensor and ISP gain).
//   build/host/firmware/src/aaa/aaa_ae_benchmark
// Instruction counts per frame: callgrind cannot host the kernel stand-in's fixed low memory
// (its heap and tasks), so --no-kernel runs the algorithm's frames alone on a context and grid
// of the C++ heap. Run one under
//   setarch -R valgrind --tool=callgrind --collect-atstart=no --toggle-collect=AecPostEvent
//     aaa_ae_benchmark --no-kernel --benchmark_filter='BM_AecPostEvent/1$'
// and divide the collected count by the iterations.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "ae_ctrl.h"
#include "ae_mem_sensor.h"
#include "aec.h"
#include "rtos_host.h"

namespace {

// A scene with texture: dark and bright regions and a gradient, so that every step has work.
std::vector<uint32_t> sceneStatistics() {
  std::vector<uint32_t> words(KVO3A_STATS_WORDS);
  for (unsigned b = 0; b < 1024; ++b) {
    const unsigned r = b / 32, c = b % 32;
    const double luma = (r < 12 ? 12.0 : 90.0) + 3.0 * c + (r * 7 + c * 13) % 17;
    for (unsigned k = 0; k < 4; ++k) words[4 * b + k] = static_cast<uint32_t>(luma * 65536);
  }
  for (unsigned c = 0; c < 6; ++c) words[4 * (32 * 20 + c) + 1] = words[4 * (32 * 20 + c) + 2] = 230u << 16;
  return words;
}

bool gNoKernel = false;

void BM_AecPostEvent(benchmark::State &state) {
  const std::vector<uint32_t> stats = sceneStatistics();
  std::vector<float> grid(KVO3A_GRID_SIZE * KVO3A_GRID_SIZE);
  AecContext_t heapCtx{};
  AecContext_t *ctx = &heapCtx;
  if (gNoKernel) {
    AecSetDefaults(ctx);
    ctx->lumaGrid = grid.data();
  } else {
    ctx = AecCreateInstance();
  }
  Kvo3AAeController_t block{};
  Kvo3AAeMetaDataController_t meta{};
  ctx->hController = &block;
  ctx->hMetaDataController = &meta;
  ctx->performanceMode = static_cast<uint32_t>(state.range(0));
  ctx->semMode = 1;         // adaptive target: Otsu's threshold over the grid
  ctx->aeStrategyMode = 1;  // high-light repression
  ctx->flickerTime = 0.01f;
  ctx->expTable[1] = {0.01f, 1, 1, 1};
  ctx->expTable[2] = {0.02f, 4, 1, 1};
  Kvo3AEventData_t e{};
  e.statsBitWidth = 24;
  e.windowWidth = 1920;
  e.windowHeight = 1080;
  e.statistics = stats.data();
  e.gridSize = 32;
  block = {1e-5f, 1.0f / 16, 1.0f / 64, 0.033f, 2e-5f, 16, 1, 8, 1, 8, 1, 1, 2e-5f, 0.005f, 1, 1, 1, 1, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 1};
  for (auto _ : state) {
    // Every frame a running AE far from its target: the whole sequence runs.
    block.intTime = 0.005f;
    block.sensorGain = block.ispGain = 1;
    ctx->aeState = ctx->convergeState = 1;
    ctx->smoothedTarget = ctx->setPoint;
    ctx->prevLuxIndex = block.luxIndex;
    benchmark::DoNotOptimize(AecPostEvent(ctx, &e));
  }
  if (!gNoKernel) AecDestroyInstance(ctx);
}
BENCHMARK(BM_AecPostEvent)->Arg(1)->Arg(2)->Arg(4);

const IsiSensor_t kSensorTable = aaatest::memSensorTable();

void BM_ControllerFrame(benchmark::State &state) {
  const std::vector<uint32_t> stats = sceneStatistics();
  // The scene and one four times darker, in turn: the library never settles into its locked path.
  std::vector<uint32_t> dark = stats;
  for (uint32_t &w : dark) w /= 4;
  const uint32_t *const scenes[2] = {stats.data(), dark.data()};
  unsigned frame = 0;
  aaatest::MemSensor sensor{&kSensorTable};
  AeCtrlSetIspOps(&aaatest::kMemIspOps);
  AeCtrlConfig_t config{};
  config.index = 1;
  config.pAeiLib = &Kvo3aAeLib;
  config.hLumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
  config.hSensor = &sensor;
  if (AeCtrlRegister(&config) != RET_SUCCESS || AeCtrlStart(config.hAeCtrl) != RET_SUCCESS) {
    state.SkipWithError("no controller");
    return;
  }
  AeCtrlContext_t *c = config.hAeCtrl;
  (void)AeCtrlGetStatisticExpV2(c, stats.data());  // the start's attribute frame
  for (auto _ : state) {
    // Every frame a library frame of a running controller, with the writes of its slot.
    c->state = AE_CTRL_STATE_RUNNING;
    c->frameCounter = c->cycleLength;
    sensor.time = 0.005f;
    sensor.again = sensor.dgain = 1;
    benchmark::DoNotOptimize(AeCtrlGetStatisticExpV2(c, scenes[frame++ % 2]));
    AeCtrlResult_t r{};
    benchmark::DoNotOptimize(AeCtrlGetResult(c, &r));
  }
  (void)AeCtrlUnRegister(c, 1);
  AeCtrlSetIspOps(nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1 && strcmp(argv[1], "--no-kernel") == 0) {
    gNoKernel = true;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  benchmark::RegisterBenchmark("BM_ControllerFrame", BM_ControllerFrame);
  // The controller's mutex needs a kernel task; the algorithm runs anywhere.
  rtosRunAsTask([] { benchmark::RunSpecifiedBenchmarks(); });
  benchmark::Shutdown();
  return 0;
}
