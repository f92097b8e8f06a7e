// The ISP driver's two hot paths on the models of core 9: one private command from the
// upper half to the model's register (white-balance gains: upper half, binder, dispatcher,
// group handler, virtual HAL, HAL, register bus, the configuration update), and the
// frame-end interrupt routine with every shadow-update flag set.
//   build/host/firmware/src/isp_driver/isp_driver_benchmark
// Instruction counts per operation: callgrind cannot host the kernel stand-in's fixed low
// memory, so --no-kernel assembles the same register path by hand (driver context, binder,
// virtual HAL and HAL records, no threads) around the very same calls. Run one benchmark
// under `setarch -R valgrind --tool=callgrind --collect-atstart=no --toggle-collect=F` with F
// LumicIspWbSetGains or LumicIspIrq and divide the collected count by the iterations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "assembled_path.h"
#include "lumic_drv_api.h"
#include "rtos_host.h"
#include "soc_bus.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_sysctl.h"

namespace {

LumicDrvHandle_t driver = nullptr;

void BM_PrivateCommand(benchmark::State &state) {
  LumicIspWbGains_t gains = {0x400, 0x400, 0x400, 0x400};
  for (auto _ : state) {
    gains.gainR = static_cast<uint16_t>((gains.gainR + 1) & 0x3FFF);
    if (LumicIspWbSetGains(driver, &gains) != RET_SUCCESS) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  state.counters["commands_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

// The routine as the HAL's handler thread calls it, with a frame end in the status word.
void BM_FrameEndShadowUpdate(benchmark::State &state) {
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = driver;
  for (auto _ : state) {
    driver->ic_dev.dgain.changed = 1;  // every row of the shadow-update table pending
    irq.misValue = 0x2;
    if (LumicIspIrq(&irq) != 0) {
      state.SkipWithError("the interrupt routine failed");
      break;
    }
  }
  state.counters["frame_ends_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PrivateCommand);
BENCHMARK(BM_FrameEndShadowUpdate);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1 && strcmp(argv[1], "--no-kernel") == 0) {
    if (soc_isp_attach()) return 1;
    static bench::Assembled path;
    driver = &path.ctx;
    soc_isp_log_pause(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  if (!bench::attachModels("isp_driver_benchmark")) return 1;
  driver = bench::createDriver("isp_driver_benchmark");
  if (!driver) return 1;
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the path
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rtosRunAsTask([&] { LumicDriverRelease(&driver); });
  return 0;
}
