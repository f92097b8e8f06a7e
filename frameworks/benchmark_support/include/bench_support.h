// What the benchmarks share. A figure is the median of its repetitions, and the repetitions of
// all benchmarks run interleaved, so that a ratio compares runs that met the same load on the
// machine; the best repetition or a mean would follow the machine's moods instead.
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// The value below which the fraction q of the values lie (nearest rank); 0 for none.
inline double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  size_t rank = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times each call on its own and sets the repetition's percentiles as the counters p50_us,
// p90_us and p99_us (microseconds). A call that answers false ends the run: "no answer".
template <class Call>
void timedCalls(benchmark::State& state, Call call) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!call()) {
      state.SkipWithError("no answer");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["p50_us"] = quantile(micros, 0.50);
  state.counters["p90_us"] = quantile(micros, 0.90);
  state.counters["p99_us"] = quantile(micros, 0.99);
}

// Paired runs of an operation and its anchor: each iteration times one of each back to back, the
// order swapping every iteration so that neither always meets the caches the other left, and
// so that the host's drift, which moves whole minutes by a third, cancels within the pair.
// Counters: "ratio" the median over the pairs of our time over the anchor's (below 1 ours is
// faster), "ours_ms" and "anchor_ms" the median milliseconds of each. An operation answering
// false ends the run.
template <class Ours, class Anchor>
void paired(benchmark::State& state, Ours ours, Anchor anchor) {
  auto timed = [](auto& operation, double* pSeconds) {
    const auto start = std::chrono::steady_clock::now();
    const bool done = operation();
    *pSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return done;
  };
  std::vector<double> ratios, oursMs, anchorMs;
  bool oursFirst = true;
  for (auto _ : state) {
    double oursSeconds = 0, anchorSeconds = 0;
    const bool done = oursFirst ? timed(ours, &oursSeconds) && timed(anchor, &anchorSeconds)
                                : timed(anchor, &anchorSeconds) && timed(ours, &oursSeconds);
    if (!done) {
      state.SkipWithError("an operation failed");
      return;
    }
    oursFirst = !oursFirst;
    if (anchorSeconds > 0) ratios.push_back(oursSeconds / anchorSeconds);
    oursMs.push_back(oursSeconds * 1e3);
    anchorMs.push_back(anchorSeconds * 1e3);
  }
  state.counters["ratio"] = median(ratios);
  state.counters["ours_ms"] = median(oursMs);
  state.counters["anchor_ms"] = median(anchorMs);
}

// The command line with interleaved repetitions, each of at least minSeconds, added where it sets
// none of its own.
inline std::vector<char*> interleaved(int argc, char** argv, int repetitions, double minSeconds) {
  static std::string repetitionFlag, timeFlag, interleaveFlag = "--benchmark_enable_random_interleaving=true";
  repetitionFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
  timeFlag = "--benchmark_min_time=" + std::to_string(minSeconds);
  std::vector<char*> arguments(argv, argv + argc);
  auto given = [&](const char* pFlag) {
    for (int i = 1; i < argc; ++i)
      if (strncmp(argv[i], pFlag, strlen(pFlag)) == 0) return true;
    return false;
  };
  if (!given("--benchmark_repetitions")) arguments.push_back(repetitionFlag.data());
  if (!given("--benchmark_min_time")) arguments.push_back(timeFlag.data());
  if (!given("--benchmark_enable_random_interleaving")) arguments.push_back(interleaveFlag.data());
  return arguments;
}

// Prints what the console reporter prints and keeps, per benchmark, each repetition's seconds
// per iteration (real or processor time as the benchmark measures) and its counters.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
      const std::string& name = run.run_name.function_name;
      bool real = run.run_name.time_type.find("real_time") != std::string::npos;
      seconds_[name].push_back((real ? run.real_accumulated_time : run.cpu_accumulated_time) /
                               static_cast<double>(run.iterations));
      for (const auto& [key, counter] : run.counters) counters_[name][key].push_back(counter.value);
    }
  }
  bool ran(const std::string& name) const { return seconds_.count(name) != 0; }
  // Median seconds per iteration; 0 when the benchmark did not run.
  double seconds(const std::string& name) const {
    auto found = seconds_.find(name);
    return found == seconds_.end() ? 0.0 : median(found->second);
  }
  double counter(const std::string& name, const std::string& key) const {
    auto found = counters_.find(name);
    if (found == counters_.end()) return 0.0;
    auto value = found->second.find(key);
    return value == found->second.end() ? 0.0 : median(value->second);
  }
  size_t repetitions(const std::string& name) const {
    auto found = seconds_.find(name);
    return found == seconds_.end() ? 0 : found->second.size();
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters_;
};

} // namespace benchsupport

#endif
