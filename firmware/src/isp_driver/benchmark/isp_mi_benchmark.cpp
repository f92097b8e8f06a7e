// The memory interface's frame-end hot paths on the models of core 9: one path's frame
// completion (address check, frame figures, request, event, the next buffer's programming)
// and the ISP unit's frame-end path update that re-programs a path whose settings changed.
//   build/host/firmware/src/isp_driver/isp_mi_benchmark
// Both run in a kernel task, as the HAL's handler threads run them. Instruction counts:
// `TALVERN_STACK_POOL_MB=64 setarch -R valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect=F isp_mi_benchmark --benchmark_filter=B` with F processFrameDone or
// LumicIspIrq, divided by F's calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "assembled_path.h"
#include "lumic_mi_internal.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_sysctl.h"

namespace {

LumicDrvHandle_t driver = nullptr;

// Two buffers of one address take turns, so the shadow register always matches.
constexpr uint32_t kAddr = 0x20000000;
BufMgmtBuffer_t buffers[2] = {};
unsigned turn = 0;

int request(uint32_t, BufMgmtBuffer_t **out, void *) {
  *out = &buffers[turn++ & 1];
  return 0;
}
void event(uint32_t, BufMgmtBuffer_t *, void *) {}

struct Format {
  uint32_t mode, layout, shadow;
};
constexpr Format kFormats[4] = {{5, 2, 0x1370}, {4, 2, 0x148c}, {4, 2, 0x1544}, {11, 3, 0x13b4}};

void setUpPath(uint32_t path) {
  auto *mc = static_cast<LumicMiContext_t *>(driver->miCtx);
  LumicMiPathCtx_t &p = mc->path[path];
  p.dataMode = kFormats[path].mode;
  p.layout = kFormats[path].layout;
  p.outWidth = 1920;
  p.outHeight = 1080;
  p.inWidth = 1920;
  p.inHeight = 1080;
  for (int i = 0; i < 2; i++) LumicSetupPictureBuffer(driver, path, &buffers[i]);
  p.shadow = &buffers[0];
  p.next = &buffers[1];
  driver->ic_dev.miCfg.path[path].enable = 1;
  soc_isp_fault_stuck(0, kFormats[path].shadow, 0xffffffff, kAddr);
}

void BM_ProcessFrameDone(benchmark::State &state) {
  const uint32_t path = static_cast<uint32_t>(state.range(0));
  setUpPath(path);
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = driver;
  const uint32_t bit = kFormats[path].mode >= 10 ? mi::kPath[path].statusBitRaw : mi::kPath[path].statusBit;
  for (auto _ : state) {
    irq.misValue = bit;
    if (processFrameDone(path, &irq, driver) != RET_SUCCESS || irq.misValue != 0) {
      state.SkipWithError("the frame was not completed");
      break;
    }
  }
  driver->ic_dev.miCfg.path[path].enable = 0;
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

// The ISP routine's frame end with one path's update pending: the path is programmed again.
void BM_FrameEndPathUpdate(benchmark::State &state) {
  const uint32_t path = static_cast<uint32_t>(state.range(0));
  setUpPath(path);
  LumicMiPathConfig_t &c = driver->ic_dev.miCfg.path[path];
  const LumicMiPathCtx_t &p = static_cast<LumicMiContext_t *>(driver->miCtx)->path[path];
  c.dataMode = p.dataMode;
  c.layout = p.layout;
  c.outWidth = p.outWidth;
  c.outHeight = p.outHeight;
  c.inWidth = p.inWidth;
  c.inHeight = p.inHeight;
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = driver;
  for (auto _ : state) {
    c.updatePending = 1;
    irq.misValue = 0x2;
    if (LumicIspIrq(&irq) != 0 || c.updatePending != 0) {
      state.SkipWithError("the path was not programmed");
      break;
    }
  }
  c.enable = 0;
  state.counters["frame_ends_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ProcessFrameDone)->DenseRange(0, 3);
BENCHMARK(BM_FrameEndPathUpdate)->DenseRange(0, 3);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench::attachModels("isp_mi_benchmark")) return 1;
  static PicBufInfo_t meta[2];
  for (int i = 0; i < 2; i++) {
    buffers[i].bufAddr = kAddr;
    buffers[i].bufSize = 8u << 20;
    buffers[i].pMetaData = &meta[i];
  }
  driver = bench::createDriver("isp_mi_benchmark");
  if (!driver) return 1;
  LumicMiRegisterRequestCb(driver, request, nullptr);
  LumicMiRegisterEventCb(driver, event, nullptr);
  driver->state = LUMIC_DRV_STATE_RUNNING;  // the frame count is read only while running
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the path
  rtosRunAsTask([&] { benchmark::RunSpecifiedBenchmarks(); });
  benchmark::Shutdown();
  driver->state = LUMIC_DRV_STATE_INIT;
  rtosRunAsTask([&] { LumicDriverRelease(&driver); });
  return 0;
}
