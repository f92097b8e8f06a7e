// Virtual-sensor round trips: an operation of the virtual sensor in core 9's mailbox threads,
// run in this process, answered by libsnapsens on the Linux end beside them (its postbox
// transport). Each iteration is one command out and its answer back; items per second are
// round trips per second. A get with a small answer, a set that is acknowledged, and the
// largest answer (the expand curve).
//   build/host/firmware/src/sensor/virtual_sensor_benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "mbox_interface.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "snapsens.h"
#include "snapsens_postbox.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "virtual_sensor.h"

namespace {

constexpr unsigned kCore = 9;
constexpr uint32_t kInstance = 17, kPipe = 3, kDriver = 0x00831101;

int no_commands(uint32_t, payload_template *, uint32_t, uint32_t, uint32_t) { return 0; }

struct Rig {
  soc_testing::ScratchMemoryFile memory;
  std::unique_ptr<postbox::Mailbox> box;
  snapsens *lib = nullptr;
  std::unique_ptr<snapsens_host::PostboxServer> server;
  IsiSensorHandle_t sensor = nullptr;
};

// The core's mailbox, Linux's sensor library and one opened virtual sensor, made once.
Rig &rig() {
  static Rig *r = [] {
    auto *rig = new Rig;  // lives with the process: the mailbox threads do
    if (soc_memory_attach(rig->memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)) != 0) abort();
    cpu_id = kCore;
    uint32_t cluster, cpu;
    soc_cpu_default_affinity(kCore, &cluster, &cpu);
    soc_cpu_set_affinity(cluster, cpu);
    if (soc_uart_attach() != 0 || soc_gic_attach() != 0 || soc_ttc_attach() != 0 || soc_timestamp_attach() != 0 || soc_ipi_attach(kCore) != 0)
      abort();
    int rc = -1;
    rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, no_commands); });
    std::string error;
    rig->box = postbox::Mailbox::open(kCore, &error);
    postbox::Message reply;
    if (rc != 0 || !rig->box ||
        rig->box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, 20000) !=
            postbox::Status::Ok)
      abort();
    rig->lib = snapsens_open();
    snapsens_map_pipe(rig->lib, kPipe, kDriver);
    rig->server = std::make_unique<snapsens_host::PostboxServer>(rig->lib, *rig->box);
    IsiCamDrvConfig_t cfg = virtualSensor_IsiCamDrvConfig;
    cfg.sensorDevId = kPipe;
    cfg.instanceId = kInstance;
    RESULT res = RET_FAILURE;
    rtosRunAsTask([&] {
      res = IsiSensorDrvHandleRegisterIss(&cfg, &rig->sensor);
      if (res == RET_SUCCESS) res = IsiOpenIss(rig->sensor, 0);
    });
    if (res != RET_SUCCESS) abort();
    return rig;
  }();
  return *r;
}

template <class Op>
void round_trips(benchmark::State &state, Op op) {
  Rig &r = rig();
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
  const float t[4] = {0.01f, 0, 0, 0};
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
