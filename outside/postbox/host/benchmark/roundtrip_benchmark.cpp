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
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "core_process.h"

namespace {

coretest::CoreProcess *core = nullptr;

// The floor's shared page: a request and an answer word, each the round's number once written.
struct PingPong {
  std::atomic<uint32_t> request;
  std::atomic<uint32_t> answer;
  uint32_t bytes;
  uint8_t requestData[MBOX_MAX_PAYLOAD];
  uint8_t answerData[MBOX_MAX_PAYLOAD];
};
constexpr uint32_t kStop = ~0u;
PingPong *pingPong = nullptr;
pid_t partner = -1;

// The floor's two sides on two CPUs, as the peer and the core are: left to the scheduler they
// sometimes share one, and a same-CPU hand-over (about 2 us) is no floor for a trip across CPUs.
cpu_set_t callerCpu, partnerCpu;
bool floorPinned = false;

void chooseFloorCpus() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return;
  CPU_ZERO(&callerCpu);
  CPU_ZERO(&partnerCpu);
  int found = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; cpu++) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, found++ == 0 ? &callerCpu : &partnerCpu);
  }
  floorPinned = true;
}

// Holds the calling thread on its floor CPU for one run, then gives its CPUs back.
class OnCallerCpu {
 public:
  OnCallerCpu() {
    held_ = floorPinned && sched_getaffinity(0, sizeof before_, &before_) == 0 &&
            sched_setaffinity(0, sizeof callerCpu, &callerCpu) == 0;
  }
  ~OnCallerCpu() {
    if (held_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OnCallerCpu(const OnCallerCpu &) = delete;
  OnCallerCpu &operator=(const OnCallerCpu &) = delete;

 private:
  cpu_set_t before_;
  bool held_ = false;
};

void futexWait(std::atomic<uint32_t> &word, uint32_t seen) {
  syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), FUTEX_WAIT, seen, nullptr, nullptr, 0);
}

void futexWake(std::atomic<uint32_t> &word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// Waits until word leaves `seen`; its new value.
uint32_t awaitChange(std::atomic<uint32_t> &word, uint32_t seen) {
  uint32_t now;
  while ((now = word.load()) == seen) futexWait(word, seen);
  return now;
}

// The partner process: answers every request, copying the payload back when there is one.
[[noreturn]] void answerRequests() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (floorPinned) sched_setaffinity(0, sizeof partnerCpu, &partnerCpu);
  uint32_t seen = 0;
  for (;;) {
    seen = awaitChange(pingPong->request, seen);
    if (seen == kStop) _exit(0);
    if (pingPong->bytes != 0) memcpy(pingPong->answerData, pingPong->requestData, pingPong->bytes);
    pingPong->answer.store(seen);
    futexWake(pingPong->answer);
  }
}

// Started before any thread exists, so that the fork copies nothing that runs.
bool startPartner() {
  void *page = mmap(nullptr, sizeof(PingPong), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return false;
  pingPong = new (page) PingPong{};
  chooseFloorCpus();
  partner = fork();
  if (partner == 0) answerRequests();
  return partner > 0;
}

void stopPartner() {
  if (partner <= 0) return;
  pingPong->request.store(kStop);
  futexWake(pingPong->request);
  waitpid(partner, nullptr, 0);
}

// Each call timed on its own: the percentiles of one repetition as counters, in microseconds.
template <class Call>
void timedCalls(benchmark::State &state, uint32_t payloadSize, Call call) {
  benchsupport::timedCalls(state, call);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * (payloadSize + MBOX_TRANSFER_OVERHEAD));
}

void roundTrips(benchmark::State &state, uint32_t id, uint32_t payloadSize) {
  const postbox::Message cmd = postbox::Message::command(id, 0, 1, {}, payloadSize);
  postbox::Message reply;
  timedCalls(state, payloadSize, [&] {
    const bool ok = core->box().call(cmd, &reply, 20000) == postbox::Status::Ok;
    benchmark::DoNotOptimize(reply.payload.data());
    return ok;
  });
}

void floorTrips(benchmark::State &state, uint32_t payloadSize) {
  std::vector<uint8_t> request(payloadSize, 0x5A);
  OnCallerCpu pinned;
  uint32_t round = pingPong->answer.load();
  timedCalls(state, payloadSize, [&] {
    if (++round == kStop) round = 1;
    pingPong->bytes = payloadSize;
    if (payloadSize != 0) memcpy(pingPong->requestData, request.data(), payloadSize);
    pingPong->request.store(round);
    futexWake(pingPong->request);
    for (uint32_t now; (now = pingPong->answer.load()) != round;) futexWait(pingPong->answer, now);
    return true;
  });
}

void BM_SmallCommand(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_CONNECT_CAMERA, 4); }
void BM_FullPayload(benchmark::State &state) { roundTrips(state, APU_2_RPU_MB_CMD_GET_OUT_FORMAT, MBOX_MAX_PAYLOAD); }
void BM_FloorSmall(benchmark::State &state) { floorTrips(state, 0); }
void BM_FloorFull(benchmark::State &state) { floorTrips(state, MBOX_MAX_PAYLOAD); }

BENCHMARK(BM_SmallCommand)->UseRealTime();
BENCHMARK(BM_FullPayload)->UseRealTime();
BENCHMARK(BM_FloorSmall)->UseRealTime();
BENCHMARK(BM_FloorFull)->UseRealTime();

void summary(const benchsupport::MedianReporter &reporter) {
  printf("\n%-14s %10s %10s %8s %10s %10s %10s   (microseconds, medians over repetitions)\n", "", "round trip",
         "floor", "ratio", "p90", "p99", "mean");
  const struct {
    const char *pName, *pTrip, *pFloor;
  } rows[] = {{"small", "BM_SmallCommand", "BM_FloorSmall"}, {"full payload", "BM_FullPayload", "BM_FloorFull"}};
  for (const auto &row : rows) {
    if (!reporter.ran(row.pTrip)) continue;
    const double trip = reporter.counter(row.pTrip, "p50_us");
    const double floor = reporter.ran(row.pFloor) ? reporter.counter(row.pFloor, "p50_us") : 0;
    printf("%-14s %10.1f", row.pName, trip);
    if (floor > 0)
      printf(" %10.1f %7.2fx", floor, trip / floor);
    else
      printf(" %10s %8s", "-", "-");
    printf(" %10.1f %10.1f %10.1f\n", reporter.counter(row.pTrip, "p90_us"), reporter.counter(row.pTrip, "p99_us"),
           reporter.seconds(row.pTrip) * 1e6);
  }
}

}  // namespace

int main(int argc, char **argv) {
  // A core's tasks on its one CPU, as on the target: hand-overs between them stay on it.
  setenv("TALVERN_CORE_CPU", "start", 0);
  if (!startPartner()) {
    fprintf(stderr, "mbox_benchmark: cannot start the ping-pong partner\n");
    return 1;
  }
  std::vector<char *> arguments = benchsupport::interleaved(argc, argv, 9, 0.2);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  auto process = std::make_unique<coretest::CoreProcess>(6);
  if (!process->alive() || process->init() != postbox::Status::Ok) {
    fprintf(stderr, "mbox_benchmark: core 6 did not come up\n");
    stopPartner();
    return 1;
  }
  core = process.get();
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  process.reset();
  stopPartner();
  return 0;
}
