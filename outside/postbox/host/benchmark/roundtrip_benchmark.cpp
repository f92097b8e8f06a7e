// Command round trips between the Linux end and one firmware core process (core 6): a small
// command (the instance word only, answered with a response) and a get command whose request
// and data reply both carry a full 16400-byte payload.
//   build/host/outside/postbox/host/mbox_benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "core_process.h"

namespace {

coretest::CoreProcess *core = nullptr;

void roundTrips(benchmark::State &state, uint32_t id, uint32_t payloadSize) {
  const postbox::Message cmd = postbox::Message::command(id, 0, 1, {}, payloadSize);
  postbox::Message reply;
  for (auto _ : state) {
    if (core->box().call(cmd, &reply, 20000) != postbox::Status::Ok) {
      state.SkipWithError("no answer from the core");
      break;
    }
    benchmark::DoNotOptimize(reply.payload.data());
  }
  state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * (payloadSize + MBOX_TRANSFER_OVERHEAD));
}

void BM_SmallCommand(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_CONNECT_CAMERA, 4); }
void BM_FullPayload(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_GET_OUT_FORMAT, MBOX_MAX_PAYLOAD); }

BENCHMARK(BM_SmallCommand)->UseRealTime();
BENCHMARK(BM_FullPayload)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  auto process = std::make_unique<coretest::CoreProcess>(6);
  if (!process->alive() || process->init() != postbox::Status::Ok) {
    fprintf(stderr, "mbox_benchmark: core 6 did not come up\n");
    return 1;
  }
  core = process.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
