// Command round trips between the Linux end and one firmware core process (core 6): a small
// command (the instance word only, answered with a response) and a get command whose request
// and data reply both carry a full 16400-byte payload. Beside them, in the same run, their
// floor: two processes of this program playing futex ping-pong through shared memory, with the
// payload copied once each way for the full one, each process on a CPU of its own.
//   build/host/outside/postbox/host/mbox_benchmark [Google Benchmark options]
// The core runs at the tests' tick, ten times the real one; TALVERN_TICK_US=10000 in the
// environment runs it at the real one, as the service's cores run. Its kernel threads share the
// CPU it starts on (TALVERN_CORE_CPU=start; =none leaves them to the host's scheduler).
// Nine interleaved repetitions by default; each reports the percentiles of its single calls, and
// the table at the end their medians over the repetitions: the median call against the floor's
// median call, the tail, and the mean (which the tail drives).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <memory>

#include "bench_floor.h"
#include "bench_support.h"
#include "core_process.h"

namespace {

coretest::CoreProcess *core = nullptr;

benchsupport::PingPongFloor<MBOX_MAX_PAYLOAD> pingPong;

// Both ways, with the mailbox's framing.
void countBytes(benchmark::State &state, uint32_t payloadSize) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * (payloadSize + MBOX_TRANSFER_OVERHEAD));
}

// Each call timed on its own: the percentiles of one repetition as counters, in microseconds.
void roundTrips(benchmark::State &state, uint32_t id, uint32_t payloadSize) {
  const postbox::Message cmd = postbox::Message::command(id, 0, 1, {}, payloadSize);
  postbox::Message reply;
  benchsupport::timedCalls(state, [&] {
    const bool ok = core->box().call(cmd, &reply, 20000) == postbox::Status::Ok;
    benchmark::DoNotOptimize(reply.payload.data());
    return ok;
  });
  countBytes(state, payloadSize);
}

void floorTrips(benchmark::State &state, uint32_t payloadSize) {
  pingPong.run(state, payloadSize);
  countBytes(state, payloadSize);
}

void BM_SmallCommand(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_CONNECT_CAMERA, 4); }
void BM_FullPayload(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_GET_OUT_FORMAT, MBOX_MAX_PAYLOAD); }
void BM_FloorSmall(benchmark::State &state) { floorTrips(state, 0); }
void BM_FloorFull(benchmark::State &state) { floorTrips(state, MBOX_MAX_PAYLOAD); }

BENCHMARK(BM_SmallCommand)->UseRealTime();
BENCHMARK(BM_FullPayload)->UseRealTime();
BENCHMARK(BM_FloorSmall)->UseRealTime();
BENCHMARK(BM_FloorFull)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // A core's tasks on its one CPU, as on the target: hand-overs between them stay on it.
  setenv("TALVERN_CORE_CPU", "start", 0);
  if (!pingPong.start()) {
    fprintf(stderr, "mbox_benchmark: cannot start the ping-pong partner\n");
    return 1;
  }
  std::vector<char *> arguments = benchsupport::interleaved(argc, argv, 9, 0.2);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  auto process = std::make_unique<coretest::CoreProcess>(6);
  if (!process->alive() || process->init() != postbox::Status::Ok) {
    fprintf(stderr, "mbox_benchmark: core 6 did not come up\n");
    pingPong.stop();
    return 1;
  }
  core = process.get();
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchsupport::printAgainstFloor(
      reporter, {{"small", "BM_SmallCommand", "BM_FloorSmall"}, {"full payload", "BM_FullPayload", "BM_FloorFull"}});
  benchmark::Shutdown();
  process.reset();
  pingPong.stop();
  return 0;
}
