// The floor of a round trip between two processes: this program and a child of its own playing
// futex ping-pong through a shared page, the payload copied once each way, each on a CPU of its
// own where there are two (left to the scheduler they sometimes share one, and a same-CPU
// hand-over is no floor for a trip across CPUs). Started before any thread exists, so that the
// fork copies nothing that runs.
#ifndef BENCH_FLOOR_H
#define BENCH_FLOOR_H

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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "bench_support.h"

namespace benchsupport {

template <size_t MaxBytes>
class PingPongFloor {
 public:
  // False when the page or the child could not be had.
  bool start() {
    void *page = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    shared_ = new (page) Shared{};
    chooseCpus();
    partner_ = fork();
    if (partner_ == 0) answer();
    return partner_ > 0;
  }

  void stop() {
    if (partner_ <= 0) return;
    shared_->request.store(kStop);
    wake(shared_->request);
    waitpid(partner_, nullptr, 0);
    partner_ = -1;
  }

  // Round trips of `bytes` each way (at most MaxBytes), timed as timedCalls does.
  void run(benchmark::State &state, uint32_t bytes) {
    std::vector<uint8_t> request(bytes, 0x5A);
    OnCallerCpu pinned(*this);
    uint32_t round = shared_->answer.load();
    timedCalls(state, [&] {
      if (++round == kStop) round = 1;
      shared_->bytes = bytes;
      if (bytes != 0) memcpy(shared_->requestData, request.data(), bytes);
      shared_->request.store(round);
      wake(shared_->request);
      for (uint32_t now; (now = shared_->answer.load()) != round;) sleep(shared_->answer, now);
      return true;
    });
  }

 private:
  // A request and an answer word, each the round's number once written.
  struct Shared {
    std::atomic<uint32_t> request;
    std::atomic<uint32_t> answer;
    uint32_t bytes;
    uint8_t requestData[MaxBytes];
    uint8_t answerData[MaxBytes];
  };
  static constexpr uint32_t kStop = ~0u;

  static void sleep(std::atomic<uint32_t> &word, uint32_t seen) {
    syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), FUTEX_WAIT, seen, nullptr, nullptr, 0);
  }
  static void wake(std::atomic<uint32_t> &word) {
    syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
  }

  void chooseCpus() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return;
    CPU_ZERO(&callerCpu_);
    CPU_ZERO(&partnerCpu_);
    int found = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; cpu++) {
      if (!CPU_ISSET(cpu, &allowed)) continue;
      CPU_SET(cpu, found++ == 0 ? &callerCpu_ : &partnerCpu_);
    }
    pinned_ = true;
  }

  // The child: answers every request, copying the payload back when there is one.
  [[noreturn]] void answer() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (pinned_) sched_setaffinity(0, sizeof partnerCpu_, &partnerCpu_);
    uint32_t seen = 0;
    for (;;) {
      uint32_t now;
      while ((now = shared_->request.load()) == seen) sleep(shared_->request, seen);
      seen = now;
      if (seen == kStop) _exit(0);
      if (shared_->bytes != 0) memcpy(shared_->answerData, shared_->requestData, shared_->bytes);
      shared_->answer.store(seen);
      wake(shared_->answer);
    }
  }

  // Holds the calling thread on its floor CPU for one run, then gives its CPUs back.
  class OnCallerCpu {
   public:
    explicit OnCallerCpu(const PingPongFloor &floor) {
      held_ = floor.pinned_ && sched_getaffinity(0, sizeof before_, &before_) == 0 &&
              sched_setaffinity(0, sizeof floor.callerCpu_, &floor.callerCpu_) == 0;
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

  Shared *shared_ = nullptr;
  pid_t partner_ = -1;
  cpu_set_t callerCpu_, partnerCpu_;
  bool pinned_ = false;
};

// A row of the closing table: the round trip's benchmark and its floor's.
struct FloorRow {
  const char *label, *trip, *floor;
};

// The closing table: each median round trip against its floor's median in the same run, the
// tail and the mean (which the tail drives), from the counters timedCalls sets.
inline void printAgainstFloor(const MedianReporter &reporter, std::initializer_list<FloorRow> rows) {
  printf("\n%-14s %10s %10s %8s %10s %10s %10s   (microseconds, medians over repetitions)\n", "", "round trip",
         "floor", "ratio", "p90", "p99", "mean");
  for (const FloorRow &row : rows) {
    if (!reporter.ran(row.trip)) continue;
    const double trip = reporter.counter(row.trip, "p50_us");
    const double floor = reporter.ran(row.floor) ? reporter.counter(row.floor, "p50_us") : 0;
    printf("%-14s %10.1f", row.label, trip);
    if (floor > 0)
      printf(" %10.1f %7.2fx", floor, trip / floor);
    else
      printf(" %10s %8s", "-", "-");
    printf(" %10.1f %10.1f %10.1f\n", reporter.counter(row.trip, "p90_us"), reporter.counter(row.trip, "p99_us"),
           reporter.seconds(row.trip) * 1e6);
  }
}

}  // namespace benchsupport

#endif
