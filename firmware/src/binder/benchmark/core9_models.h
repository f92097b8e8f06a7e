// What the binder's benchmarks share: the models of core 9 on a scratch memory file, the
// paths under measurement opened in a kernel task, the benchmarks run in one.
#pragma once

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <unistd.h>

#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_sysctl.h"

namespace benchcore9 {

// Runs the benchmarks named on the command line after `open` set up what they measure;
// 1 when the models or the set-up fail. The process ends here: what was opened goes with it.
inline int run(int argc, char **argv, const char *name, bool (*open)()) {
  benchmark::Initialize(&argc, argv);
  soc_cpu_set_affinity(4, 1);  // core 9
  char path[] = "/tmp/core9_benchmark_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  close(fd);
  if (soc_memory_attach(path, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)) || soc_gic_attach() ||
      soc_ttc_attach() || soc_timestamp_attach() || soc_isp_attach() || soc_sysctl_attach()) {
    fprintf(stderr, "%s: the models did not attach\n", name);
    unlink(path);
    return 1;
  }
  if (!open()) {
    fprintf(stderr, "%s: the set-up failed\n", name);
    unlink(path);
    return 1;
  }
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the paths
  rtosRunAsTask([&] { benchmark::RunSpecifiedBenchmarks(); });
  benchmark::Shutdown();
  unlink(path);
  _exit(0);
}

}  // namespace benchcore9
