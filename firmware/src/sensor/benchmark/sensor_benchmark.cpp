// The image-sensor drivers on their sensor models behind a MAX96716 board (AXI buses, 400 kHz):
// per driver, one AE write cycle (SetIntTime, SetAGain, SetDGain, in the AE controller's
// order) and one frame-rate query with its frame counter and link status report. Counters per
// iteration: transfers, bytes on the bus and bus time at 400 kHz; wall time is host time.
// The virtual sensor's round trips are virtual_sensor_benchmark's.
#include <benchmark/benchmark.h>
#include <string.h>

#include "bus_traffic.h"
#include "imx623.h"
#include "imx728.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"
#include "rtos_host.h"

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

}  // namespace

int main(int argc, char **argv) { return bench::run_benchmarks(argc, argv); }
