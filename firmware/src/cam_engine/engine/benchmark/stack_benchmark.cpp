// Frames per second the firmware sustains with 1, 16 and 96 camera instances streaming on the
// ISP model in multi-camera mode (6 ISPs x 16 virtual devices), each frame through the full
// per-frame chain. An instance is a driver of one virtual device with the chain benchmarks'
// engine on it (AE, AWB, every tuning module in AUTO); one frame of an instance is its frame
// request to the switch, the fetch of its run list, the ISP model's frame with its exposure
// statistics, the statistics interrupt routed to the device and the chain on them. An ISP's
// devices take turns, as the switch has them; the ISPs run side by side, a thread each.
//
// A core's heap holds 24 instances (each driver of a virtual device and its engine take about
// 0.9 MB), so the instances are spread over core processes as on the target: 1 and 16 on one
// core, 96 on four cores of 24. Each core process is this program again (--core FIRST COUNT
// FRAMES) with its own models; it reports the wall and CPU time of its measured frames.
// One iteration is kFrames frames of every instance; reported: frames/s of all instances
// together and of each, and CPU time per frame per instance (every thread of every core process: drivers'
// interrupt threads, the switch's worker, the chains).
//   build/host/firmware/src/cam_engine/engine/stack_benchmark
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chain_bench_engine.h"
#include "kvo_mmb.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_sysctl.h"
#include "virtual_hal_api.h"

extern char **environ;

namespace {

constexpr uint32_t kIsps = 6, kDevicesPerIsp = 16, kPerCore = 24;
constexpr int kWarmUp = 10, kFrames = 50;

// ---- One core process ----

// One camera instance: its driver, the engine on it and the chains it has run.
struct Instance {
  uint32_t isp = 0;
  LumicDrvHandle_t driver = nullptr;
  chain_bench::BenchEngine engine;
  std::mutex m;
  std::condition_variable cv;
  uint64_t chains = 0;
};

KvoMmbHandle_t *gMmb = nullptr;
std::unique_ptr<aaatest::AwbStore> gStore;
std::vector<std::unique_ptr<Instance>> gInstances;

// The driver's exposure-statistics event: the engine's measurement callback, then the count.
void measured(uint32_t event, void *result, void *user) {
  auto *in = static_cast<Instance *>(user);
  CamEngineLumicDrvMeasureCb(event, result, in->engine.c);
  std::lock_guard g(in->m);
  in->chains++;
  in->cv.notify_all();
}

bool openInstance(Instance &in, uint32_t isp, uint32_t index) {
  LumicDrvConfig_t cfg = {};
  cfg.hMmb = gMmb;
  cfg.instanceId = index;
  cfg.inputType = 1;
  cfg.outputType = 1;
  cfg.workMode = 3;
  cfg.portId = 1;
  cfg.mcmOption = 1;
  cfg.mcmSelection = 0;
  cfg.priority = 1;
  cfg.ispIndex = isp;
  if (LumicDriverInit(&cfg) != RET_SUCCESS || !cfg.drvHandle) return false;
  in.isp = isp;
  in.driver = cfg.drvHandle;
  return chain_bench::unityGains(in.driver) && in.engine.setUp(in.driver, index, gStore->h) &&
         LumicIspExpV2RegisterEventCb(in.driver, measured, &in) == RET_SUCCESS &&
         LumicIspExpV2Enable(in.driver) == RET_SUCCESS && LumicDriverStart(in.driver) == RET_SUCCESS;
}

// Instances first .. first + count - 1 of the 96, instance i on ISP i / 16. In a task.
bool openInstances(uint32_t first, uint32_t count) {
  gMmb = KvoMmbOpen();
  if (!gMmb) return false;
  gStore = std::make_unique<aaatest::AwbStore>(chain_bench::kIlluminants);
  for (uint32_t i = first; i < first + count; i++) {
    gInstances.push_back(std::make_unique<Instance>());
    if (!openInstance(*gInstances.back(), i / kDevicesPerIsp, i)) {
      std::fprintf(stderr, "stack_benchmark: instance %u did not open\n", i);
      return false;
    }
  }
  return true;
}

// Polls a model register the switch's worker sets; false after 2 s.
bool fetchArmed(uint32_t isp) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!(soc_isp_peek(isp, SOC_ISP_FETCH_COUNT) & 0x10000)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(10));
  }
  return true;
}

// One frame of an instance: its request, the fetch, the model's frame, its chain.
bool frame(Instance &in) {
  uint64_t before;
  {
    std::lock_guard g(in.m);
    before = in.chains;
  }
  if (VirtualHalWriteReg(in.driver->ic_dev.hVirtualHal, 0x1300, 0x8000) != RET_SUCCESS || !fetchArmed(in.isp) ||
      soc_isp_frame(in.isp, 1) != 0)
    return false;
  std::unique_lock l(in.m);
  return in.cv.wait_for(l, std::chrono::seconds(2), [&] { return in.chains > before; });
}

// `frames` frames of every instance of this core; each ISP's devices in turn on a thread.
bool frames(int frames) {
  std::atomic<bool> ok{true};
  std::vector<std::thread> isps;
  for (uint32_t isp = 0; isp < kIsps; isp++) {
    std::vector<Instance *> mine;
    for (auto &in : gInstances)
      if (in->isp == isp) mine.push_back(in.get());
    if (mine.empty()) continue;
    isps.emplace_back([&ok, mine, frames] {
      rtosRunAsTask([&] {
        for (int f = 0; f < frames && ok.load(); f++)
          for (Instance *in : mine)
            if (!frame(*in)) ok = false;
      });
    });
  }
  for (std::thread &t : isps) t.join();
  return ok.load();
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The core process: prints "wall CPU exceptions" of its measured frames (the warm-up's first
// frames have no AWB weights yet for lens shading); 1 on a failure.
int core(uint32_t first, uint32_t count, int measuredFrames) {
  soc_cpu_set_affinity(4, 1);  // core 9's models
  char path[] = "/tmp/stack_benchmark_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  close(fd);
  const bool attached = soc_memory_attach(path, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)) == 0 &&
                        soc_gic_attach() == 0 && soc_ttc_attach() == 0 && soc_timestamp_attach() == 0 &&
                        soc_isp_attach() == 0 && soc_sysctl_attach() == 0 && soc_uart_attach() == 0;
  bool ok = false;
  if (attached) rtosRunAsTask([&] { ok = openInstances(first, count); });
  unlink(path);
  if (!ok) {
    std::fprintf(stderr, "stack_benchmark: the core of instances %u..%u did not set up\n", first, first + count - 1);
    return 1;
  }
  soc_isp_log_pause(1);  // the model's access log is a test aid, not part of the path
  if (!frames(kWarmUp)) return 1;
  const uint64_t exceptions0 = chain_bench::gExceptions.load();
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = processCpuSeconds();
  if (!frames(measuredFrames)) {
    std::fprintf(stderr, "stack_benchmark: a frame did not reach its chain\n");
    return 1;
  }
  const double cpu = processCpuSeconds() - cpu0;
  if (chain_bench::gExceptions.load() != exceptions0)
    std::fprintf(stderr, "stack_benchmark: exception events while measured, the first of the core: %.32s, result %u\n",
                 chain_bench::gFirstException.moduleName, unsigned{chain_bench::gFirstException.result});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("%.9f %.9f %llu\n", wall, cpu, static_cast<unsigned long long>(chain_bench::gExceptions.load() - exceptions0));
  std::fflush(stdout);
  _exit(0);  // what the core opened goes with the process
}

// ---- The benchmark: core processes started and read ----

struct CoreResult {
  double wall = 0, cpu = 0;
  unsigned long long exceptions = 0;
};

// Starts one core process per share of n instances, all at once; false when one failed.
bool runCores(uint32_t n, std::vector<CoreResult> &out) {
  struct Child {
    pid_t pid;
    FILE *result;
  };
  std::vector<Child> children;
  bool ok = true;
  for (uint32_t first = 0; first < n; first += kPerCore) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    const std::string a = std::to_string(first), b = std::to_string(std::min(kPerCore, n - first)),
                      c = std::to_string(kFrames);
    char self[] = "/proc/self/exe", flag[] = "--core";
    char *argv[] = {self, flag, const_cast<char *>(a.c_str()), const_cast<char *>(b.c_str()),
                    const_cast<char *>(c.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (rc != 0) {
      close(pipeFd[0]);
      ok = false;
      break;
    }
    children.push_back({pid, fdopen(pipeFd[0], "r")});
  }
  for (Child &ch : children) {
    CoreResult r;
    if (!ch.result || std::fscanf(ch.result, "%lf %lf %llu", &r.wall, &r.cpu, &r.exceptions) != 3) ok = false;
    if (ch.result) fclose(ch.result);
    int status = 0;
    if (waitpid(ch.pid, &status, 0) != ch.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    out.push_back(r);
  }
  return ok;
}

void BM_Stack(benchmark::State &state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  double wall = 0, cpu = 0;
  unsigned long long exceptions = 0;
  for (auto _ : state) {
    std::vector<CoreResult> cores;
    if (!runCores(n, cores)) {
      state.SkipWithError("a core process failed");
      return;
    }
    double longest = 0;
    for (const CoreResult &r : cores) longest = std::max(longest, r.wall), cpu += r.cpu, exceptions += r.exceptions;
    wall += longest;
    state.SetIterationTime(longest);
  }
  const double frames = static_cast<double>(state.iterations()) * kFrames * n;
  state.counters["instances"] = n;
  state.counters["cores"] = static_cast<double>((n + kPerCore - 1) / kPerCore);
  state.counters["frames/s"] = frames / wall;
  state.counters["fps_each"] = frames / wall / n;  // the goal: 30 for each of the 96
  state.counters["cpu_us/frame/instance"] = cpu * 1e6 / frames;
  state.counters["exceptions"] = static_cast<double>(exceptions);
}
BENCHMARK(BM_Stack)->Arg(1)->Arg(16)->Arg(96)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (argc == 5 && std::string(argv[1]) == "--core") {
    const long first = std::atol(argv[2]), count = std::atol(argv[3]), frames = std::atol(argv[4]);
    if (first < 0 || count < 1 || first + count > long{kIsps * kDevicesPerIsp} || frames < 1) return 2;
    return core(static_cast<uint32_t>(first), static_cast<uint32_t>(count), static_cast<int>(frames));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
