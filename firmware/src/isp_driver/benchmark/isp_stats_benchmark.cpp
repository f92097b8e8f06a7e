// The statistics paths on the models of core 9 with the allocator's memory: the statistics
// interrupt's exposure step (the 16 KB read from the block and the callback's copy), the
// statistics-output frame step with both histograms (their read-out from the block every
// third call), and the model's cost of one frame from the scene to the statistics DMA.
//   build/host/firmware/src/isp_driver/isp_stats_benchmark
// Instruction counts: `TALVERN_STACK_POOL_MB=64 setarch -R valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect=F` with F LumicIspExpV2SetStatistics or
// LumicStaFrameProcess, divided by F's calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "assembled_path.h"
#include "lumic_drv_api.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_bus.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "soc_memory.h"
#include "soc_sysctl.h"

namespace {

LumicDrvHandle_t driver = nullptr;
LumicIspExpV2Statistics_t consumed;

// Auto exposure's way: the whole block copied inside the callback.
void copyStatistics(uint32_t, void *result, void *) { memcpy(&consumed, result, sizeof consumed); }

template <class F>
void inTask(benchmark::State &state, F f) {
  rtosRunAsTask([&] {
    for (auto _ : state)
      if (!f()) {
        state.SkipWithError("the step failed");
        break;
      }
  });
}

void BM_StatisticsInterruptToExposureCallback(benchmark::State &state) {
  inTask(state, [] { return LumicIspExpV2SetStatistics(driver) == RET_SUCCESS; });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(sizeof consumed));
}

void BM_StatisticsOutputFrameStep(benchmark::State &state) {
  inTask(state, [] {
    LumicStaFrameProcess(driver);
    return true;
  });
}

// Exposure blocks, both histograms and the statistics-output DMA of one 1920 x 1080 frame.
void BM_SceneToStatisticsPerFrame(benchmark::State &state) {
  for (auto _ : state)
    if (soc_isp_frame(0, 1) != 0) {
      state.SkipWithError("no frame");
      break;
    }
}

BENCHMARK(BM_StatisticsInterruptToExposureCallback);
BENCHMARK(BM_StatisticsOutputFrameStep);
BENCHMARK(BM_SceneToStatisticsPerFrame);

bool setUp(KvoMmbHandle_t *&mmb) {
  mmb = KvoMmbOpen();
  LumicDrvConfig_t cfg = {};
  cfg.workMode = 1;
  cfg.priority = 1;
  cfg.hMmb = mmb;
  if (!mmb || LumicDriverInit(&cfg) != RET_SUCCESS) return false;
  driver = cfg.drvHandle;
  return LumicIspExpV2RegisterEventCb(driver, copyStatistics, nullptr) == RET_SUCCESS &&
         LumicIspExpV2SetMeasuringWindow(driver, 0, 0, 1920, 1080) == RET_SUCCESS &&
         LumicIspExpV2Enable(driver) == RET_SUCCESS && LumicIspStaEnable(driver) == RET_SUCCESS &&
         LumicIspHistSetMeasuringMode(driver, 5) == RET_SUCCESS &&
         LumicIspHistSetMeasuringWindow(driver, 0, 0, 1920, 1080) == RET_SUCCESS &&
         LumicIspHistEnable(driver) == RET_SUCCESS && LumicIspHist64SetMeasuringMode(driver, 1) == RET_SUCCESS &&
         LumicIspHist64SetMeasuringWindow(driver, 0, 0, 1920, 1080) == RET_SUCCESS &&
         LumicIspHist64Enable(driver) == RET_SUCCESS;
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench::attachModels("isp_stats_benchmark")) return 1;
  if (soc_memory_attach(nullptr, SOC_MEM_MASK(SOC_MEM_CORE9))) {
    fprintf(stderr, "isp_stats_benchmark: the memory model did not attach\n");
    return 1;
  }
  KvoMmbHandle_t *mmb = nullptr;
  bool ok = false;
  rtosRunAsTask([&] { ok = setUp(mmb); });
  if (!ok) {
    fprintf(stderr, "isp_stats_benchmark: no driver with statistics\n");
    return 1;
  }
  soc_isp_scene_preset(0, SOC_SCENE_COLOR_CHART, 0, 0);
  soc_reg_write32(soc_isp_base(0) + 0x400, 1);  // the ISP runs: the units measure each frame
  soc_isp_log_pause(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rtosRunAsTask([&] {
    LumicDriverRelease(&driver);
    KvoMmbClose(mmb);
  });
  return 0;
}
