// The pipeline blocks' heavy paths on ISP 0's model: the frame-end shadow update with every
// deferred block pending (it runs in vertical blanking; the defect-pixel table full, the
// lens-shading sectors and switch, the eleven wide-dynamic-range tables), the defect-pixel table packing (pack, sort, drop the
// leading zero words) and the lens-shading packing of the four gain tables.
//   build/host/firmware/src/isp_driver/isp_modules_benchmark
// Instruction counts: `setarch -R valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect=F isp_modules_benchmark --benchmark_filter=B` with F LumicIspIrq or
// '*packTable*', divided by the iterations (the lens-shading figure is per four tables).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "assembled_path.h"
#include "isp_wdr5.h"
#include "lumic_drv_api.h"
#include "soc_isp.h"

namespace isp_dpcc {
uint32_t packTable(LumicIspDpccBptDev_t &t, uint32_t (&words)[LUMIC_DPCC_BPT_MAX], uint32_t *first);
}
namespace isp_lsc {
void packTable(uint16_t (&m)[LUMIC_LSC_GRID][LUMIC_LSC_GRID], uint32_t *out);
}

namespace {

LumicDrvHandle_t driver = nullptr;

// A full table in descending raster order, so the sort has work to do.
void fillTable(LumicIspDpccBptDev_t &t) {
  t.bptNum = LUMIC_DPCC_BPT_MAX;
  for (uint32_t i = 0; i < LUMIC_DPCC_BPT_MAX; i++)
    t.entry[i] = {static_cast<uint16_t>((LUMIC_DPCC_BPT_MAX - i) / 64), static_cast<uint16_t>((7 * i) % 4096)};
}

void BM_FrameEndAllPending(benchmark::State &state) {
  LumicIspDev_t &d = driver->ic_dev;
  d.comp.expandEnable = 1;
  d.rgbgamma.enable = 1;
  d.dpcc.enable = 1;
  fillTable(d.dpcc_bpt);
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = driver;
  for (auto _ : state) {
    for (uint32_t *f : {&d.comp.comp_w_data_changed, &d.cc.changed, &d.rgbgamma.rgbgamma_data_changed,
                        &d.rgbgamma.changed, &d.lsc.tbl_size_changed, &d.lsc.tbl_sel_changed, &d.dgain.changed,
                        &d.dpcc.cfgChanged, &d.dpcc_bpt.bptChanged})
      *f = 1;
    for (isp_wdr5::Wdr5Flag f : isp_wdr5::kPendingFlags) d.wdr5.*f = 1;
    irq.misValue = 0x2;
    if (LumicIspIrq(&irq) != 0) {
      state.SkipWithError("the interrupt routine failed");
      break;
    }
  }
}

void BM_DpccTablePacking(benchmark::State &state) {
  static LumicIspDpccBptDev_t table;
  fillTable(table);
  static uint32_t words[LUMIC_DPCC_BPT_MAX];
  uint32_t first = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(isp_dpcc::packTable(table, words, &first));
    benchmark::ClobberMemory();
  }
}

// The four gain tables of a full set into their hardware form, as every table write packs them.
void BM_LscTablePacking(benchmark::State &state) {
  static LumicIspLscDev_t lsc;
  for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++)
    for (uint32_t r = 0; r < LUMIC_LSC_GRID; r++)
      for (uint32_t c = 0; c < LUMIC_LSC_GRID; c++) lsc.matrix[t][r][c] = static_cast<uint16_t>(1024 + 37 * r + 11 * c + t);
  for (auto _ : state) {
    for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++) isp_lsc::packTable(lsc.matrix[t], lsc.packed[t]);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_FrameEndAllPending);
BENCHMARK(BM_DpccTablePacking);
BENCHMARK(BM_LscTablePacking);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (soc_isp_attach()) {
    fprintf(stderr, "isp_modules_benchmark: the ISP model did not attach\n");
    return 1;
  }
  static bench::Assembled path;
  driver = &path.ctx;
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the path
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
