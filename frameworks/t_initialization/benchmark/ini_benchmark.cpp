// Reading and writing a large ini file with libcfgsect, and reading the same file with inih.
//   cfgsect_benchmark [Google Benchmark options]
// The file (1,000 sections, 120,000 members) is generated under the temporary folder. The
// inih handler only counts, so inih builds nothing while libcfgsect builds the whole model.
// Nine interleaved repetitions by default; the table at the end gives each run's median rate and
// libcfgsect's ratio to inih from the same run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <ini.h>

#include "bench_support.h"
#include "t_common_buffer.h"
#include "t_common_dqueue.h"
#include "t_common_tracer.h"
#include "t_initialization.h"

namespace {

// Generates one ini text, writes it to a temporary file and times libcfgsect and inih on it, both
// from disk and from memory, then times libcfgsect writing the parsed model back. The benchmarks
// share one lazily built fixture that holds the text and both paths; main touches it before
// running them, so its generation is not measured. Each benchmark reports bytes and members
// through the same helper, and main turns the reporter's seconds per run into rates and ratios.
// Reader and writer handles live for one benchmark run, while section queues own the parsed model.
constexpr int kSections = 1000;
constexpr int kMembersPerSection = 120;

// Lines such as a tuning set-up has: dotted keys, numbers, words, an occasional comment.
std::string makeText() {
  std::string text;
  char line[160];
  for (int s = 0; s < kSections; ++s) {
    // The comment stands above the header, so the reader gives it to the section that follows:
    // sections 0, 10, 20 and so on carry one.
    if (s % 10 == 0) {
      std::snprintf(line, sizeof line, "# block group %d\n", s / 10);
      text += line;
    }
    std::snprintf(line, sizeof line, "[block_%04d]\n", s);
    text += line;
    for (int m = 0; m < kMembersPerSection; ++m) {
      // The four line forms take turns, 30 of each per section. The index m is part of the key, so
      // keys within a section do not repeat. For s = 2, m = 4 the first form gives
      // paths[4].rectangle.offset.x=66, from 2 * 31 + 4.
      switch (m % 4) {
        case 0:
          std::snprintf(line, sizeof line, "paths[%d].rectangle.offset.x=%d\n", m, (s * 31 + m) % 4096);
          break;
        case 1:
          std::snprintf(line, sizeof line, "gain.table_%03d = %d.%04d\n", m, m % 16, (s * 7 + m) % 10000);
          break;
        case 2:
          std::snprintf(line, sizeof line, "fs.inputFolder_%d=/data/capture/set_%d\n", m, s);
          break;
        default:
          std::snprintf(line, sizeof line, "enable_%03d=%s ; switched by the tuning tool\n", m, m % 8 ? "true" : "false");
          break;
      }
      text += line;
    }
    text += "\n";
  }
  return text;
}

// Owns the generated text and its copy on disk. Members initialize in declaration order, so
// savePath must stay below path, and all three are ready when the constructor body writes the
// file. The process id in the name keeps simultaneous runs apart. A failed open, write or close
// ends the program, since no file benchmark could run without the input.
struct Fixture {
  std::string text = makeText();
  std::string path = (std::filesystem::temp_directory_path() / ("cfgsect_bench_" + std::to_string(getpid()) + ".ini")).string();
  std::string savePath = path + ".saved";
  Fixture() {
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile || std::fwrite(text.data(), 1, text.size(), pFile) != text.size() || std::fclose(pFile) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      std::exit(1);
    }
  }
  ~Fixture() {
    std::remove(path.c_str());
    std::remove(savePath.c_str());
  }
};

// Built on the first call and destroyed at normal exit, which removes both files.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Ties a section queue to a scope. The delete handler given at opening lets the queue free its
// sections, with their members and comments, when it is closed.
class SectionQueue {
 public:
  SectionQueue() {
    const TCommonDQueueOpenParam_t param = {TInitializationSection_deleteData, false};
    TCommonDQueue_open(&param, &handle);
  }
  ~SectionQueue() { TCommonDQueue_close(&handle); }
  TCommonDQueueHandle_t handle = 0;
};

// Counts by rotation: each section is taken from the front, counted and put back at the end. The
// length is read once before the loop, so after that many steps the queue has its original order
// and contents; an empty queue gives 0.
size_t memberCount(TCommonDQueueHandle_t hQueue) {
  size_t count = 0;
  for (size_t i = TCommonDQueue_length(hQueue); i; --i) {
    void* pData = nullptr;
    TCommonDQueue_popFront(hQueue, &pData);
    count += TCommonDQueue_length(static_cast<TInitializationSection_t*>(pData)->hMember);
    TCommonDQueue_pushBack(hQueue, &pData);
  }
  return count;
}

// inih takes a nonzero return as success; returning 0 would be reported as an error on that line.
int countMember(void* pUser, const char*, const char*, const char*) {
  ++*static_cast<size_t*>(pUser);
  return 1;
}

// The byte total is the text size times the iterations, for file and memory runs alike, so their
// rates compare directly. The members counter is the count of a single pass, not a sum.
void finish(benchmark::State& state, size_t members) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().text.size()));
  state.counters["members"] = static_cast<double>(members);
}

// Reading with libcfgsect, from the file or from the text in memory; the model is freed
// outside the timing.
template <bool fromFile>
void readCfgsect(benchmark::State& state) {
  TInitializationReaderHandle_t hReader = 0;
  TInitializationReader_open(&hReader);
  // The buffer points into the fixture's text without copying it, so the fixture keeps ownership
  // and the buffer is not cleared here.
  TCommonBuffer_t buffer = {reinterpret_cast<unsigned char*>(fixture().text.data()), 0, fixture().text.size(), nullptr, false};
  size_t members = 0;
  for (auto _ : state) {
    // A new queue per iteration is needed because the reader appends behind existing sections;
    // reusing one would grow the model each time. It sits on the heap so that its deletion can
    // fall inside the paused stretch rather than at the end of the scope.
    auto* pQueue = new SectionQueue;
    const RESULT result = fromFile ? TInitializationReader_load(hReader, fixture().path.c_str(), pQueue->handle)
                                   : TInitializationReader_parse(hReader, &buffer, pQueue->handle);
    if (result != RET_SUCCESS) state.SkipWithError("reading failed");
    state.PauseTiming();
    members = memberCount(pQueue->handle);
    delete pQueue;
    state.ResumeTiming();
  }
  TInitializationReader_close(&hReader);
  finish(state, members);
}

template <bool fromFile>
void readInih(benchmark::State& state) {
  size_t members = 0;
  for (auto _ : state) {
    // Without this reset the handler would add up all iterations instead of counting one pass.
    members = 0;
    const int result = fromFile ? ini_parse(fixture().path.c_str(), countMember, &members)
                                : ini_parse_string(fixture().text.c_str(), countMember, &members);
    if (result != 0) state.SkipWithError("reading failed");
    benchmark::DoNotOptimize(members);
  }
  finish(state, members);
}

void BM_ReadFile_cfgsect(benchmark::State& state) { readCfgsect<true>(state); }
void BM_ReadFile_inih(benchmark::State& state) { readInih<true>(state); }
void BM_ParseText_cfgsect(benchmark::State& state) { readCfgsect<false>(state); }
void BM_ParseText_inih(benchmark::State& state) { readInih<false>(state); }

// Writing the model that the reader made of the file.
template <bool toFile>
void writeBenchmark(benchmark::State& state) {
  SectionQueue queue;
  TInitializationReaderHandle_t hReader = 0;
  TInitializationWriterHandle_t hWriter = 0;
  TInitializationReader_open(&hReader);
  TInitializationWriter_open(&hWriter);
  // Loaded once, before the timed loop, so only writing is measured.
  TInitializationReader_load(hReader, fixture().path.c_str(), queue.handle);
  for (auto _ : state) {
    RESULT result;
    if constexpr (toFile) {
      result = TInitializationWriter_save(hWriter, fixture().savePath.c_str(), queue.handle);
    } else {
      TCommonBuffer_t buffer = {};
      result = TInitializationWriter_serialize(hWriter, queue.handle, &buffer);
      benchmark::DoNotOptimize(buffer.pBegin);
      // Every iteration starts from an empty buffer and releases it again, so allocation and
      // release are part of the measured time.
      TCommonBuffer_clear(&buffer);
    }
    if (result != RET_SUCCESS) state.SkipWithError("write failed");
  }
  finish(state, memberCount(queue.handle));
  TInitializationWriter_close(&hWriter);
  TInitializationReader_close(&hReader);
}

void BM_WriteText_cfgsect(benchmark::State& state) { writeBenchmark<false>(state); }
void BM_SaveFile_cfgsect(benchmark::State& state) { writeBenchmark<true>(state); }

BENCHMARK(BM_ReadFile_cfgsect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFile_inih)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseText_cfgsect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseText_inih)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteText_cfgsect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFile_cfgsect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments = benchsupport::interleaved(argc, argv, 9, 0.2);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  // The buffer's Debug line for every load and save would be timed with the reading.
  TCommonTracerConfig_t tracer = {};
  // Reading the configuration first keeps its other settings; only the level changes.
  TCommonTracer_configGet(hTracer, &tracer);
  tracer.availableLevel = TCommonTracerLevel_Warning;
  TCommonTracer_configSet(hTracer, &tracer);
  std::printf("ini text: %.2f MB, %d sections, %d members\n", fixture().text.size() / 1e6, kSections,
              kSections * kMembersPerSection);
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-24s %10s   (medians over repetitions)\n", "", "MB/s (10^6 bytes)");
  const double bytes = static_cast<double>(fixture().text.size());
  for (const char* pName : {"BM_ReadFile_cfgsect", "BM_ReadFile_inih", "BM_ParseText_cfgsect", "BM_ParseText_inih",
                            "BM_WriteText_cfgsect", "BM_SaveFile_cfgsect"})
    if (reporter.ran(pName)) std::printf("%-24s %10.1f\n", pName, bytes / reporter.seconds(pName) / 1e6);
  for (const char* pKind : {"ReadFile", "ParseText"}) {
    const double ours = reporter.seconds(std::string("BM_") + pKind + "_cfgsect");
    const double theirs = reporter.seconds(std::string("BM_") + pKind + "_inih");
    // Both sides read the same bytes, so the ratio of rates is the inverse ratio of times: 10 ms
    // against 20 ms for inih prints 2.00, and above 1 libcfgsect is faster. The check avoids
    // dividing by zero and skips a pair lacking a time.
    if (ours > 0 && theirs > 0) std::printf("%s: libcfgsect / inih = %.2f\n", pKind, theirs / ours);
  }
  return 0;
}
