// The image-sensor drivers on their sensor models behind a MAX96716 board (AXI buses, 400 kHz):
// per driver, one AE write cycle (SetIntTime, SetAGain, SetDGain, in the AE controller's
// order) and one frame-rate query with its frame counter and link status report. Counters per
// iteration: transfers, bytes on the bus and bus time at 400 kHz; wall time is host time.
// Last, the virtual sensor's round trips: one operation from core 9's firmware over the
// mailbox to libsnapsens on the Linux end and back, per second.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "bus_traffic.h"
#include "imx623.h"
#include "imx728.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"
#include "isi.h"
#include "mbox_interface.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "snapsens.h"
#include "soc_host.h"
#include "snapsens_postbox.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "virtual_sensor.h"

namespace {

using bench::Traffic;

struct Driver {
  IsiGetSensorIss_t getSensor;
  SocI2cSensorModel model;
  uint8_t sensorAddr;  // 8-bit form
  uint32_t mode;
};

// A created, connected and opened sensor on pipe 0 of a fresh board, or null.
struct Opened {
  IsiSensor_t table = {};
  IsiSensorHandle_t handle = nullptr;
  Opened(const Driver &d) {
    bench::fresh_board(SOC_I2C_BOARD_MAX96716, static_cast<uint8_t>(d.sensorAddr >> 1),
                       static_cast<uint32_t>(d.model) + 1);
    rtosRunAsTask([&] {
      IsiSensorInstanceConfig_t config = {};
      config.pSensor = &table;
      if (d.getSensor(&table) != RET_SUCCESS || table.pIsiCreateIss(&config, &handle) != RET_SUCCESS) return;
      if (table.pIsiCheckConnectionIss(handle) != RET_SUCCESS || table.pIsiOpenIss(handle, d.mode) != RET_SUCCESS ||
          table.pIsiSetStreamingIss(handle, 1) != RET_SUCCESS) {
        table.pIsiReleaseIss(handle);
        handle = nullptr;
      }
    });
  }
  ~Opened() {
    if (handle == nullptr) return;
    rtosRunAsTask([&] {
      table.pIsiCloseIss(handle);
      table.pIsiReleaseIss(handle);
    });
    bench::quiet_interrupts();
  }
};

template <class Fn>
void measure(benchmark::State &state, const Driver &d, Fn step) {
  Opened s(d);
  if (s.handle == nullptr) {
    state.SkipWithError("bring-up failed");
    return;
  }
  Traffic total;
  uint64_t runs = 0;
  unsigned n = 0;
  for (auto _ : state) {
    soc_i2c_log_clear();
    RESULT r = RET_SUCCESS;
    rtosRunAsTask([&] { r = step(s, n++); });
    if (r != RET_SUCCESS) {
      state.SkipWithError("the driver refused");
      break;
    }
    state.PauseTiming();
    total += bench::traffic();
    runs++;
    state.ResumeTiming();
  }
  bench::report(state, total, runs);
}

// A new exposure every cycle, so that no write is skipped as unchanged.
void BM_AeWriteCycle(benchmark::State &state, Driver d) {
  measure(state, d, [](Opened &s, unsigned n) {
    float t[4] = {0.004f + 0.0001f * static_cast<float>(n % 32), 0.002f, 0.002f, 0.0001f};
    float a[4] = {2.0f + 0.0625f * static_cast<float>(n % 16), 1.0f, 4.25f, 1.0f}, dg[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    return s.table.pIsiSetIntTimeIss(s.handle, t) | s.table.pIsiSetAGainIss(s.handle, a) |
           s.table.pIsiSetDGainIss(s.handle, dg);
  });
}

void BM_GetFpsWithLinkReport(benchmark::State &state, Driver d) {
  measure(state, d, [](Opened &s, unsigned) {
    // The query's answer is not the point (the IMX623 model holds no frame length): its traffic is.
    uint32_t fps = 0;
    (void)s.table.pIsiGetFpsIss(s.handle, &fps);
    return RET_SUCCESS;
  });
}

#define SENSOR_BENCHMARKS(name, driver)                                                         \
  BENCHMARK_CAPTURE(BM_AeWriteCycle, name, driver)->Unit(benchmark::kMicrosecond);             \
  BENCHMARK_CAPTURE(BM_GetFpsWithLinkReport, name, driver)->Unit(benchmark::kMicrosecond)

SENSOR_BENCHMARKS(imx623, (Driver{IMX623_IsiGetSensorIss, SOC_I2C_SENSOR_IMX623, 0x36, 0}));
SENSOR_BENCHMARKS(imx728, (Driver{IMX728_IsiGetSensorIss, SOC_I2C_SENSOR_IMX728, 0x36, 0}));
SENSOR_BENCHMARKS(ox03f10, (Driver{Ox03f10_IsiGetSensorIss, SOC_I2C_SENSOR_OX03F10, 0x6c, 0}));
SENSOR_BENCHMARKS(ox05b1s_linear, (Driver{Ox05b1s_IsiGetSensorIss, SOC_I2C_SENSOR_OX05B1S, 0x20, 0}));
SENSOR_BENCHMARKS(ox05b1s_ab_rgb, (Driver{Ox05b1s_IsiGetSensorIss, SOC_I2C_SENSOR_OX05B1S, 0x20, 1}));
SENSOR_BENCHMARKS(ox08b40, (Driver{Ox08b40_IsiGetSensorIss, SOC_I2C_SENSOR_OX08B40, 0x6c, 0}));

// The virtual sensor runs in a process of its own (this program started again with
// kRoundTripsFlag) that is core 9 with its mailbox on a memory file of its own: it makes the
// round trips and prints their count and time.
int no_commands(uint32_t, payload_template *, uint32_t, uint32_t, uint32_t) { return 0; }

constexpr unsigned kRoundTrips = 2000;
constexpr char kRoundTripsFlag[] = "--virtual-sensor-round-trips";

[[noreturn]] void round_trips() {
  constexpr unsigned kCore = 9;
  constexpr uint32_t kPipe = 3, kDriver = 0x00831101;
  const auto fail = [](const char *why) {
    printf("FAILED %s\n", why);
    fflush(stdout);
    _exit(1);
  };
  static soc_testing::ScratchMemoryFile memory;
  setenv("TALVERN_TICK_US", "1000", 1);
  if (soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)) != 0) fail("memory");
  cpu_id = kCore;
  uint32_t cluster = 0, cpu = 0;
  soc_cpu_default_affinity(kCore, &cluster, &cpu);
  soc_cpu_set_affinity(cluster, cpu);
  if (soc_gic_attach() != 0 || soc_ttc_attach() != 0 || soc_timestamp_attach() != 0 || soc_ipi_attach(kCore) != 0 ||
      soc_uart_attach() != 0)
    fail("models");
  int rc = -1;
  rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, no_commands); });
  std::string error;
  std::unique_ptr<postbox::Mailbox> box = rc == 0 ? postbox::Mailbox::open(kCore, &error) : nullptr;
  postbox::Message reply;
  if (!box || box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, 20000) !=
                  postbox::Status::Ok)
    fail("mailbox");
  std::unique_ptr<snapsens, void (*)(snapsens *)> lib{snapsens_open(), snapsens_close};
  snapsens_map_pipe(lib.get(), kPipe, kDriver);
  snapsens_host::PostboxServer server(lib.get(), *box);
  IsiCamDrvConfig_t cfg = virtualSensor_IsiCamDrvConfig;
  cfg.cameraDriverID = kDriver;
  cfg.sensorDevId = kPipe;
  cfg.instanceId = 17;
  IsiSensorHandle_t h = nullptr;
  RESULT r = RET_FAILURE;
  rtosRunAsTask([&] { r = IsiSensorDrvHandleRegisterIss(&cfg, &h); });
  if (r != RET_SUCCESS) fail("registration");
  const auto start = std::chrono::steady_clock::now();
  rtosRunAsTask([&] {
    for (unsigned n = 1; n <= kRoundTrips && r == RET_SUCCESS; n++) {
      uint32_t fps = 0;
      r = IsiGetFpsIss(h, &fps);
      if (n % 512 == 0) server.clear();  // the server keeps every exchange
    }
  });
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  if (r != RET_SUCCESS) fail("round trip");
  printf("\nROUNDTRIPS %u %lld\n", kRoundTrips, static_cast<long long>(ns.count()));
  fflush(stdout);
  _exit(0);
}

void BM_VirtualSensorRoundTrip(benchmark::State &state) {
  for (auto _ : state) {
    soc_testing::Child child({"/proc/self/exe", kRoundTripsFlag}, {});
    if (!child.wait_for("ROUNDTRIPS", 1, 120)) {
      fprintf(stderr, "%s\n", child.output().substr(child.output().size() > 2000 ? child.output().size() - 2000 : 0).c_str());
      state.SkipWithError("the core's round trips did not finish");
      break;
    }
    const std::string &out = child.output();
    unsigned count = 0;
    long long ns = 0;
    if (sscanf(out.c_str() + out.find("ROUNDTRIPS"), "ROUNDTRIPS %u %lld", &count, &ns) != 2 || ns <= 0) {
      state.SkipWithError("no count");
      break;
    }
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
    state.counters["round_trips_per_s"] = static_cast<double>(count) * 1e9 / static_cast<double>(ns);
    state.counters["us_per_round_trip"] = static_cast<double>(ns) / 1e3 / count;
  }
}
BENCHMARK(BM_VirtualSensorRoundTrip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], kRoundTripsFlag) == 0) round_trips();
  return bench::run_benchmarks(argc, argv);
}
