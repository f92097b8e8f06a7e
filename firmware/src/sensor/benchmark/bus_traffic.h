// What the sensor benchmarks share: a fresh board on the buses, the traffic the bus log holds
// (bytes and bus time at the clock in force: the PS controller's divisors, the AXI buses at
// 400 kHz), its report as counters, and the program's main on the models as core 6.
#pragma once

#include <benchmark/benchmark.h>
#include <string.h>

#include <vector>

#include "amp_core_data.h"
#include "brn_intr.h"
#include "hal_i2c.h"
#include "link_fixture.h"
#include "ms_fw.h"
#include "ms_fw_private.h"
#include "rtos_host.h"
#include "soc/i2c.h"

namespace bench {

struct Traffic {
  double transfers = 0, bytes = 0, busMs = 0;
  Traffic &operator+=(const Traffic &o) {
    transfers += o.transfers;
    bytes += o.bytes;
    busMs += o.busMs;
    return *this;
  }
};

// What the log holds since the last clear.
inline Traffic traffic() {
  const uint32_t n = soc_i2c_log_read(nullptr, 0, 0);
  std::vector<SocI2cLogEntry> log(n < SOC_I2C_LOG_ENTRIES ? n : SOC_I2C_LOG_ENTRIES);
  soc_i2c_log_read(log.data(), 0, static_cast<uint32_t>(log.size()));
  Traffic t;
  t.transfers = static_cast<double>(log.size());
  for (const SocI2cLogEntry &e : log) {
    const uint32_t bytes = 1u + e.reg_bytes + e.length;
    t.bytes += bytes;
    const double byteNs = e.byte_ns != 0 ? e.byte_ns : 9.0 * 1e9 / 400000.0;
    t.busMs += bytes * byteNs / 1e6;
  }
  return t;
}

// A new board of the kind, the link layer as at power-up; `model` as in SocI2cBoardConfig.
inline void fresh_board(SocI2cBoardKind kind, uint8_t sensorAddr = 0x10, uint32_t model = 0) {
  ms_fw::restart();
  memset(HalI2cInstance, 0, sizeof HalI2cInstance);
  memset(reinterpret_cast<void *>(uintptr_t{AMP_SHM_START_ADDR}), 0, AMP_SHM_END_OFFSET);
  clearmem_access_lock = I2c0_access_lock = fmcinit_access_lock = osSpinLock{};
  current_active_fmc = kind == SOC_I2C_BOARD_MAX96716 ? FMC_BOARD_MAX96716 : FMC_BOARD_MAX9296;
  soc_i2c_reset();
  SocI2cBoardConfig config = {};
  config.kind = kind;
  config.sensor_addr = sensorAddr;
  config.sensor_model = model;
  SocI2cBoard board;
  soc_i2c_board_build(&config, &board);
}

// The AXI controllers' interrupts off again after a bring-up in this process.
inline void quiet_interrupts() {
  rtosRunAsTask([] {
    for (uint32_t id : {0x405Au, 0x4058u, 0x4059u}) BnDisableIntrId(id, BN_INTR_PARENT_GIC);
  });
}

inline void report(benchmark::State &state, const Traffic &total, uint64_t runs) {
  const double n = static_cast<double>(runs ? runs : 1);
  state.counters["transfers"] = total.transfers / n;
  state.counters["bus_bytes"] = total.bytes / n;
  state.counters["bus_ms"] = total.busMs / n;
}

inline int run_benchmarks(int argc, char **argv) {
  link_test::attach_models(6);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
