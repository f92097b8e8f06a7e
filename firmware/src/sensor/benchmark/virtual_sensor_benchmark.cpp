// Virtual-sensor round trips: an operation of the virtual sensor in core 9's mailbox threads,
// run in this process, answered by libsnapsens on the Linux end beside them (its postbox
// transport). Each iteration is one command out and its answer back; items per second are
// round trips per second. A get with a small answer, a set that is acknowledged, and the
// largest answer (the expand curve).
//   build/host/firmware/src/sensor/virtual_sensor_benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>

#include "virtual_rig.h"

namespace {

template <class Op>
void round_trips(benchmark::State &state, Op op) {
  bench::VirtualRig &r = bench::virtualRig();
  rtosRunAsTask([&] {
    for (auto _ : state)
      if (op(r.sensor) != RET_SUCCESS) {
        state.SkipWithError("operation failed");
        break;
      }
  });
  state.SetItemsProcessed(state.iterations());
  r.server->clear();
}

void BM_VirtualGetAGain(benchmark::State &state) {
  float g[4];
  round_trips(state, [&](IsiSensorHandle_t h) { return virtualSensor_IsiGetAGainIss(h, g); });
}
BENCHMARK(BM_VirtualGetAGain)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_VirtualSetIntTime(benchmark::State &state) {
  float t[4] = {0.01f, 0, 0, 0};
  round_trips(state, [&](IsiSensorHandle_t h) { return virtualSensor_IsiSetIntTimeIss(h, t); });
}
BENCHMARK(BM_VirtualSetIntTime)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_VirtualGetExpandCurve(benchmark::State &state) {
  IsiSensorExpandCurve_t c;
  round_trips(state, [&](IsiSensorHandle_t h) { return virtualSensor_IsiGetExpandCurveIss(h, &c); });
}
BENCHMARK(BM_VirtualGetExpandCurve)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
