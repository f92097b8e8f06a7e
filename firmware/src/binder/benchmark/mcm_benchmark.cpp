// The multi-camera hot paths on the models of core 9, with 1 and 16 virtual devices of one
// ISP: a recorded register write, a full run-list build with its cache flush, a frame
// request until the worker has started the fetch, and McmIrqThd's record throughput.
//   build/host/firmware/src/binder/mcm_benchmark
// Instruction counts: `TALVERN_STACK_POOL_MB=64 setarch -R valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect=F mcm_benchmark --benchmark_filter=B` with F
// IspCmdBufferWriteReg or SwitchCmdBufferUpdate, divided by F's calls.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "core9_models.h"
#include "isp_switch_api.h"
#include "kvo_mmb.h"
#include "virtual_hal_api.h"
#include "virtual_mcm_api.h"

namespace {

constexpr uint8_t kIsp = 1;
constexpr int kMaxDevices = 16;

KvoMmbHandle_t *mmb = nullptr;
VirtualHalContext_t *devices[kMaxDevices] = {};
HalIrqCtx_t irqs[kMaxDevices] = {};
std::atomic<uint64_t> handled{0};

int count(HalIrqCtx_t *) {
  handled.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

VirtualMcmContext_t *mcm(int i) { return static_cast<VirtualMcmContext_t *>(devices[i]->hPrivate); }

bool openDevices() {
  bool ok = true;
  rtosRunAsTask([&] {
    mmb = KvoMmbOpen();
    for (int i = 0; i < kMaxDevices && ok; i++) {
      VirtualHalOpenConfig_t cfg = {1, mmb, 0, 0, 0};
      devices[i] = VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg);
      ok = devices[i] != nullptr;
      if (!ok) break;
      VirtualHalWriteReg(devices[i], 0x400, 0x3);
      VirtualHalWriteReg(devices[i], 0x5bc, 0x22);
      irqs[i].isrSrc = 6;  // a source no interrupt of the model raises: only the records below
      ok = VirtualHalConnectIrq(devices[i], &irqs[i], 0, 0, count, &irqs[i]) == RET_SUCCESS;
      HalIrqCtx_t *isp = new HalIrqCtx_t{};
      isp->isrSrc = 0;
      ok = ok && VirtualHalConnectIrq(devices[i], isp, 0, 0, count, isp) == RET_SUCCESS;
    }
  });
  return ok;
}

void BM_RecordedWrite(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  uint32_t v = 0;
  for (auto _ : state) {
    VirtualHalWriteReg(devices[v % n], 0x404, v);
    v++;
  }
  state.counters["writes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RunListBuild(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    VirtualMcmContext_t *c = mcm(i++ % n);
    SwitchDevInfo_t &d = c->hSwitch->devInfo[c->vid - 1];
    if (SwitchCmdBufferUpdate(c->hSwitch, &d) != RET_SUCCESS ||
        KvoMmbFlushCache(mmb, d.cmdDmaAddr, d.cmdNum * sizeof(IspCmdBufferEntry_t)) != RET_SUCCESS) {
      state.SkipWithError("no run list");
      break;
    }
  }
  state.counters["lists_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool fetchArmed() { return (soc_isp_peek(kIsp, SOC_ISP_FETCH_COUNT) & 0x10000) != 0; }

// From the device's frame request to the worker's start of the fetch; the frame itself runs
// outside the measurement.
void BM_RequestToFetchStart(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    VirtualMcmContext_t *c = mcm(i % n);
    SwitchDevInfo_t &d = c->hSwitch->devInfo[c->vid - 1];
    VirtualHalWriteReg(devices[i++ % n], 0x1300, 0x8000);
    while (!fetchArmed()) osTaskYield();
    state.PauseTiming();
    soc_isp_frame(kIsp, 1);
    while (std::atomic_ref<uint32_t>(d.pendingMis).load() != 0xff) osTaskYield();
    state.ResumeTiming();
  }
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Records written into the devices' queues as the switch writes them, handled by their
// McmIrqThd threads.
void BM_McmIrqThroughput(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kBatch = 256;
  for (auto _ : state) {
    const uint64_t target = handled.load() + kBatch;
    for (int k = 0; k < kBatch; k++) {
      const SwitchIrqRecord_t rec = {6, static_cast<uint32_t>(k)};
      osQueueWrite(&mcm(k % n)->irqNotifier[6].irqQueue, &rec);
    }
    while (handled.load() < target) osTaskYield();
  }
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RecordedWrite)->Arg(1)->Arg(16);
BENCHMARK(BM_RunListBuild)->Arg(1)->Arg(16);
BENCHMARK(BM_RequestToFetchStart)->Arg(1)->Arg(16)->UseRealTime();
BENCHMARK(BM_McmIrqThroughput)->Arg(1)->Arg(16)->UseRealTime();

}  // namespace

int main(int argc, char **argv) { return benchcore9::run(argc, argv, "mcm_benchmark", openDevices); }
