/*
 * Folds the processor's cluster and core numbers into one core number, or stays in a tracing loop
 * when the cluster is out of range.
 */
#include "brn_cpu.h"
#include "main_app.h"
#include "trace.h"

CREATE_TRACER(CPU_ERROR, "CPU_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {
constexpr uint32_t kLastCluster = 4;  // clusters 0 to 4, two cores each
constexpr uint32_t kStuckTraceMs = 1000;
}  // namespace

extern "C" uint32_t get_cpu_id(void) {
  const uint32_t core = BnGetCoreId();
  const uint32_t cluster = BnGetClusterId();
  // Cluster 4, core 1 gives 4 * 2 + 1 = 9. A non-zero core counts as 1, so cluster 2, core 5 gives
  // 5.
  if (cluster <= kLastCluster) return cluster * 2 + (core != 0 ? 1 : 0);

  trace(0, CPU_ERROR, "Not Supported Cluster [cluster_id=%x, hw_cpu_id=%x] \n\r", cluster, core);
  for (;;) {
    Brn_BusyWaitMs(kStuckTraceMs);  // the kernel may not be running yet
    trace(0, CPU_ERROR, "ERROR: Stuck in infinite loop - Unsupported cluster [cluster_id=%x, hw_cpu_id=%x]\r\n",
          cluster, core);
  }
}
