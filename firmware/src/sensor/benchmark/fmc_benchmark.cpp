// The camera-link bring-up on the board models: the set-up of each FMC board by its first
// core and one status report of a full board. Counters per iteration: bytes on the buses, bus
// time at the clock in force (the PS controller's divisors; the AXI buses at 400 kHz) and the
// milliseconds the firmware asked to sleep. Wall time is host time with the tick sped up.
#include "bus_traffic.h"
#include "max96716.h"

namespace {

using bench::fresh_board;
using bench::Traffic;
using bench::traffic;

uint64_t g_sleepMs = 0;

RESULT create(int pipe) {
  const int des = pipe / 2;
  const uint8_t bus = GetI2cBusIdForDes(static_cast<uint8_t>(des));
  if (const RESULT r = init_iic_access(bus, pipe); r != RET_SUCCESS) return r;
  if (const RESULT r = init_des(des); r != RET_SUCCESS) return r;
  return init_sensor(pipe, des, 0x20);
}

void report(benchmark::State &state, const Traffic &total, uint64_t sleepMs, uint64_t runs) {
  bench::report(state, total, runs);
  state.counters["sleep_ms"] = static_cast<double>(sleepMs) / static_cast<double>(runs);
}

// The first core's first Create: power-up, remapping, hand-over, its deserializer and serializer.
void BM_BoardSetUp(benchmark::State &state, SocI2cBoardKind kind) {
  Traffic total;
  uint64_t sleepMs = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fresh_board(kind);
    soc_i2c_log_clear();
    g_sleepMs = 0;
    state.ResumeTiming();
    RESULT r = RET_FAILURE;
    rtosRunAsTask([&] { r = create(0); });
    state.PauseTiming();
    if (r != RET_SUCCESS) state.SkipWithError("bring-up failed");
    const Traffic t = traffic();
    total += t;
    sleepMs += g_sleepMs;
    runs++;
    bench::quiet_interrupts();
    state.ResumeTiming();
  }
  report(state, total, sleepMs, runs);
}
// On the MAX96716 board the first core's part: the power-up and its own pair on AXI bus 1.
BENCHMARK_CAPTURE(BM_BoardSetUp, max9296, SOC_I2C_BOARD_MAX9296)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardSetUp, max96716, SOC_I2C_BOARD_MAX96716)->Iterations(3)->Unit(benchmark::kMillisecond);

// One status report (every driver's frame-rate query) of a MAX9296 board with all twelve
// pipes up: four reads of each running deserializer and serializer.
void BM_StatusReportFullBoard(benchmark::State &state) {
  fresh_board(SOC_I2C_BOARD_MAX9296);
  bool up = true;
  rtosRunAsTask([&] {
    for (int pipe = 0; pipe <= static_cast<int>(FMC_MAX_PIPE); pipe++) up = up && create(pipe) == RET_SUCCESS;
  });
  if (!up) {
    state.SkipWithError("bring-up failed");
    return;
  }
  Traffic total;
  uint64_t sleepMs = 0, runs = 0;
  for (auto _ : state) {
    soc_i2c_log_clear();
    g_sleepMs = 0;
    rtosRunAsTask([] { Fmc_Sensor_Statustask(0); });
    state.PauseTiming();
    const Traffic t = traffic();
    total += t;
    sleepMs += g_sleepMs;
    runs++;
    state.ResumeTiming();
  }
  report(state, total, sleepMs, runs);
}
BENCHMARK(BM_StatusReportFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace

// Every sleep the firmware asks for is counted (the benchmark links with --wrap=osSleep).
extern "C" OSLAYER_STATUS __real_osSleep(uint32_t ms);
extern "C" OSLAYER_STATUS __wrap_osSleep(uint32_t ms) {
  g_sleepMs += ms;
  return __real_osSleep(ms);
}

int main(int argc, char **argv) { return bench::run_benchmarks(argc, argv); }
