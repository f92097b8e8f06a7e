// Command round trips through the user-space mailbox, the host bridge and one firmware core
// process (core 6): a small acknowledged command and a data command with a full 16400-byte
// payload each way, at three settings of the waits' polling step (1000 us, the default, then
// 100 and 10 us). The step's share of a round trip is what the default step adds over the
// finest one; the full payload's request is 16400 bytes and so is its answer.
//   build/host/mailbox/benchmark/postbox_user_benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core_process.h"
#include "mailbox_user.h"
#include "soc_testing.h"

namespace {

// Shared by all runs and raised before each command, so the first one sent is 101. No cookie
// repeats between runs, and a late answer from one cannot pass for an answer in the next.
uint32_t cookie = 100;

void roundTrips(benchmark::State &state, unsigned stepUs, uint32_t id, uint32_t payloadSize, bool data) {
  // Set ahead of the loop, so that changing the environment is not part of a measured round trip.
  setenv("TALVERN_MAILBOX_WAIT_US", std::to_string(stepUs).c_str(), 1);
  auto pkt = std::make_unique<Payload_packet>();
  memset(pkt.get(), 0, sizeof *pkt);
  pkt->type = CMD;
  pkt->payload_size = payloadSize;
  std::vector<uint8_t> answer(MBOX_MAX_PAYLOAD);
  std::vector<double> micros;
  // Room for 16384 samples up front keeps the vector from reallocating inside the loop until that
  // many round trips are done.
  micros.reserve(1 << 14);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pkt->cookie = ++cookie;
    int rc = Send_Command(0, static_cast<int>(id), pkt.get(), sizeof *pkt, 0, 0);
    // A successful send leaves the mailbox's write lock held until the wait, so exactly one wait
    // follows it and none follows a failed send. The data wait copies 16400 bytes, which `answer`
    // must be able to hold.
    if (rc == 0) rc = data ? apu_wait_for_mb_data(0, cookie, answer.data()) : apu_wait_for_ACK(0, cookie);
    // 254 is an answer with another cookie, 255 a time-out, a bad identifier or a closed mailbox,
    // and negative values include a failed write. SkipWithError does not leave the loop by itself,
    // hence the break.
    if (rc == 254 || rc == 255 || rc < 0) {
      state.SkipWithError("no answer");
      break;
    }
    benchmark::DoNotOptimize(answer.data());
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["p50_us"] = benchsupport::quantile(micros, 0.50);
  state.counters["p90_us"] = benchsupport::quantile(micros, 0.90);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

constexpr unsigned kSteps[] = {1000, 100, 10};
constexpr struct {
  const char *name;
  uint32_t id, payload;
  bool data;
} kKinds[] = {{"Small", APU_2_RPU_MB_CMD_CONNECT_CAMERA, 4, false},
              {"Full", APU_2_RPU_MB_CMD_GET_OUT_FORMAT, MBOX_MAX_PAYLOAD, true}};

// Used both to register a run and to look up its result, so the two always agree, as in
// "Full/step_us:10".
std::string benchName(const char *kind, unsigned step) { return std::string(kind) + "/step_us:" + std::to_string(step); }

// Registers two kinds at three steps, six runs in all. The lambda copies `k` and `step` because it
// runs after these loops have ended. Real time is used because CPU time would leave out the
// sleeping and the work done in the bridge and core processes.
void registerAll() {
  for (const auto &k : kKinds)
    for (unsigned step : kSteps)
      benchmark::RegisterBenchmark(benchName(k.name, step).c_str(),
                                   [k, step](benchmark::State &st) { roundTrips(st, step, k.id, k.payload, k.data); })
          ->UseRealTime();
}

void summary(const benchsupport::MedianReporter &reporter) {
  printf("\n%-14s %12s %12s %12s %16s   (median round trip in microseconds; round trips/s at 1000)\n", "",
         "step 1000", "step 100", "step 10", "share of step");
  for (const auto &k : kKinds) {
    auto p50 = [&](unsigned step) {
      const std::string n = benchName(k.name, step);
      return reporter.ran(n) ? reporter.counter(n, "p50_us") : 0.0;
    };
    // With medians of 2000 us at step 1000 and 500 us at step 10, the share is 100 * (2000 - 500)
    // / 2000 = 75% and the rate 1e6 / 2000 = 500/s. A run that was filtered out counts as 0, and
    // the checks on `coarse` avoid dividing by it.
    const double coarse = p50(1000), mid = p50(100), fine = p50(10);
    printf("%-14s %12.1f %12.1f %12.1f %15.0f%%   %.0f/s\n", k.name, coarse, mid, fine,
           coarse > 0 ? 100.0 * (coarse - fine) / coarse : 0.0, coarse > 0 ? 1e6 / coarse : 0.0);
  }
}

}  // namespace

int main(int argc, char **argv) {
  registerAll();
  std::vector<char *> arguments = benchsupport::interleaved(argc, argv, 5, 0.2);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  soc_testing::ScratchDir dir("postbox_user_bench");
  if (dir.path().empty()) return 1;
  const std::string prefix = dir.path() + "/mailbox_dev";
  // The core starts before the bridge, which is given the path of the core's memory in its
  // environment.
  auto core = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
  if (!core->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) {
    fprintf(stderr, "postbox_user_benchmark: core 6 did not come up\n");
    return 1;
  }
  auto bridge = std::make_unique<soc_testing::Child>(std::vector<std::string>{POSTBOX_BRIDGE, "--node", prefix, "0"},
                                                     std::vector<std::string>{"SOC_MEMORY_FILE=" + core->memory()});
  if (!bridge->wait_for("ready " + prefix + "_0")) {
    fprintf(stderr, "postbox_user_benchmark: the bridge did not come up\n");
    return 1;
  }
  // Must be set before MailBoxInit, which would otherwise look for the default /dev/mailbox_dev
  // node instead of the bridge's.
  setenv("TALVERN_MAILBOX_NODE", prefix.c_str(), 1);
  // The table's entries start invalid and no ISP listener runs here to set them, so ISP 0 is
  // mapped to mailbox 0, that of core 6, by hand.
  map_media_to_mbox[0] = 0;
  auto init = std::make_unique<Payload_packet>();
  memset(init.get(), 0, sizeof *init);
  init->cookie = 1;
  // The order matters: the mailbox is opened, the command sent, and only if that succeeded is its
  // acknowledgement awaited, under the same cookie 1.
  if (MailBoxInit(0) != 0 || Send_Command(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, init.get(), sizeof *init, 0, 0) != 0 ||
      apu_wait_for_ACK(0, 1) != 0) {
    fprintf(stderr, "postbox_user_benchmark: the initialise command was not answered\n");
    return 1;
  }
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  // Taken down in reverse order: the mailbox closes while the bridge still serves its node, and
  // the bridge stops before the core whose memory it was given.
  MailBoxDeInit(0);
  bridge->stop(SIGTERM);
  bridge.reset();
  core.reset();
  return 0;
}
