// Load and save of a tuning database whose records hold random contents and whose every auto
// record has all its tables in use: the JSON document and the binary image, as files, the way a
// program using the database has them. Prints per operation the milliseconds, the file's MB/s
// and the peak heap it took above what was held before it. Beside them, in the same run, the
// anchors of the JSON figures: RapidJSON reading the same file into its document, and writing
// that document back to a file. Nine interleaved repetitions by default; the table at the end
// gives the medians and the ratios.
//   tunebank_benchmark [Google Benchmark options, e.g. --benchmark_filter=Json]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tunebank_field_testing.h"
#include "record.h"
#include "t_common_tracer.h"
#include "t_database.h"

// The heap, counted: every allocation of the process (the library's among them) passes here, so
// an operation's peak is what it held at most above its start. Counted in one run of the
// operation ahead of the timed ones, which the counting would slow down.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int64_t> gHeld{0};  // bytes taken less bytes given back since the counting began
std::atomic<int64_t> gPeak{0};

void held(void* p) {
  if (p == nullptr || !gCounting.load(std::memory_order_relaxed)) return;
  const auto size = static_cast<int64_t>(malloc_usable_size(p));
  const int64_t now = gHeld.fetch_add(size) + size;
  int64_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

void released(void* p) {
  if (p != nullptr && gCounting.load(std::memory_order_relaxed)) gHeld.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
}

}  // namespace

extern "C" void* malloc(size_t size) {
  void* p = __libc_malloc(size);
  held(p);
  return p;
}

extern "C" void* calloc(size_t number, size_t size) {
  void* p = __libc_calloc(number, size);
  held(p);
  return p;
}

extern "C" void* realloc(void* pOld, size_t size) {
  released(pOld);
  void* p = __libc_realloc(pOld, size);
  held(p != nullptr ? p : (size != 0 ? pOld : nullptr));
  return p;
}

extern "C" void free(void* p) {
  released(p);
  __libc_free(p);
}

namespace {

using namespace tunebank;

// Records every file carries; the calibration, the setting (its protocol picks the layout) and
// the metadata record, which travels in files of its own, keep their defaults.
bool isFilled(const char* pKey) {
  return strcmp(pKey, "CLB") != 0 && strcmp(pKey, "ST") != 0 && strcmp(pKey, "MT") != 0;
}

class Database {
 public:
  Database() {
    TDatabaseOpenParam_t param = {0};
    if (TDatabase_open(&param, &handle_) != RET_SUCCESS) handle_ = 0;
  }
  ~Database() {
    if (handle_ != 0) TDatabase_close(&handle_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  TDatabaseHandle_t handle() const { return handle_; }

  void fill() {
    std::mt19937_64 random(20261217);
    for (const RecordType* pType : registrations()) {
      if (pType->pTable == nullptr || !isFilled(pType->pKey)) continue;
      void* pRecord = nullptr;
      if (TDatabase_query(handle_, pType->pKey, &pRecord) != RET_SUCCESS) continue;
      tunebank_test::randomise(*pType->pTable, static_cast<unsigned char*>(pRecord), random, true);
    }
  }

 private:
  TDatabaseHandle_t handle_ = 0;
};

// One folder for the files of the run, removed at the end.
class Files {
 public:
  Files() {
    char pattern[] = "/tmp/tunebank-benchmark-XXXXXX";
    if (mkdtemp(pattern) != nullptr) folder_ = pattern;
  }
  ~Files() {
    for (const char* pName : {"/database.json", "/database.bin"}) unlink((folder_ + pName).c_str());
    rmdir(folder_.c_str());
  }
  std::string path(const char* pName) const { return folder_ + "/" + pName; }

 private:
  std::string folder_;
};

Files gFiles;

size_t sizeOf(const std::string& path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 ? static_cast<size_t>(status.st_size) : 0;
}

void report(benchmark::State& state, size_t fileBytes, size_t peak) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}

// Runs operation(handle, path) each iteration and reports it; a failing operation ends the run.
template <class Operation>
void measure(benchmark::State& state, const Database& database, const std::string& path, Operation operation) {
  gHeld = 0;
  gPeak = 0;
  gCounting = true;
  int result = operation(database.handle(), path.c_str());
  gCounting = false;
  const auto peak = static_cast<size_t>(gPeak.load());
  for (auto _ : state) {
    if (result == RET_SUCCESS) result = operation(database.handle(), path.c_str());
    if (result != RET_SUCCESS) {
      state.SkipWithError(("result " + std::to_string(result)).c_str());
      return;
    }
  }
  report(state, sizeOf(path), peak);
}

void save(benchmark::State& state, const char* pName) {
  Database database;
  database.fill();
  measure(state, database, gFiles.path(pName), TDatabase_save);
}

// The file a filled database saved, loaded into a fresh database each time.
void load(benchmark::State& state, const char* pName) {
  const std::string path = gFiles.path(pName);
  {
    Database filled;
    filled.fill();
    if (TDatabase_save(filled.handle(), path.c_str()) != RET_SUCCESS) {
      state.SkipWithError("the filled database could not be saved");
      return;
    }
  }
  Database database;
  measure(state, database, path, TDatabase_load);
}

void BM_JsonSave(benchmark::State& state) { save(state, "database.json"); }
void BM_JsonLoad(benchmark::State& state) { load(state, "database.json"); }
void BM_BinarySave(benchmark::State& state) { save(state, "database.bin"); }
void BM_BinaryLoad(benchmark::State& state) { load(state, "database.bin"); }

bool readFile(const std::string& path, std::string* pText) {
  FILE* pFile = fopen(path.c_str(), "rb");
  if (pFile == nullptr) return false;
  pText->clear();
  char block[65536];
  for (size_t n; (n = fread(block, 1, sizeof block, pFile)) > 0;) pText->append(block, n);
  return fclose(pFile) == 0;
}

// The text of a filled database's JSON file, saved at path.
std::string jsonFile(const std::string& path) {
  Database filled;
  filled.fill();
  std::string text;
  if (TDatabase_save(filled.handle(), path.c_str()) != RET_SUCCESS || !readFile(path, &text)) return {};
  return text;
}

// RapidJSON's DOM read of the same file: the file read, then parsed into a document.
void BM_JsonLoadRapidJSON(benchmark::State& state) {
  const std::string path = gFiles.path("database.json");
  if (jsonFile(path).empty()) {
    state.SkipWithError("no JSON file");
    return;
  }
  std::string text;
  for (auto _ : state) {
    rapidjson::Document document;
    if (!readFile(path, &text) || document.Parse(text.data(), text.size()).HasParseError()) {
      state.SkipWithError("RapidJSON could not read the file");
      return;
    }
    benchmark::DoNotOptimize(document.IsObject());
  }
  report(state, sizeOf(path), 0);
}

// RapidJSON's writer on the same document: rendered and written to a file.
void BM_JsonSaveRapidJSON(benchmark::State& state) {
  const std::string path = gFiles.path("database.json");
  const std::string text = jsonFile(path);
  rapidjson::Document document;
  if (text.empty() || document.Parse(text.data(), text.size()).HasParseError()) {
    state.SkipWithError("RapidJSON could not read the text");
    return;
  }
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    FILE* pFile = fopen(path.c_str(), "wb");
    const bool ok = pFile != nullptr && fwrite(buffer.GetString(), 1, buffer.GetSize(), pFile) == buffer.GetSize();
    if (pFile == nullptr || fclose(pFile) != 0 || !ok) {
      state.SkipWithError("RapidJSON could not write the file");
      return;
    }
  }
  report(state, sizeOf(path), 0);
}

BENCHMARK(BM_JsonSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonSaveRapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLoadRapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);

void summary(const benchsupport::MedianReporter& reporter) {
  printf("\n%-12s %10s %10s %8s %12s   (medians over repetitions)\n", "", "ms", "anchor ms", "ratio", "JSON/binary");
  const struct {
    const char *pName, *pOurs, *pAnchor, *pBinary;
  } rows[] = {{"JSON load", "BM_JsonLoad", "BM_JsonLoadRapidJSON", "BM_BinaryLoad"},
              {"JSON save", "BM_JsonSave", "BM_JsonSaveRapidJSON", "BM_BinarySave"},
              {"binary load", "BM_BinaryLoad", nullptr, nullptr},
              {"binary save", "BM_BinarySave", nullptr, nullptr}};
  for (const auto& row : rows) {
    if (!reporter.ran(row.pOurs)) continue;
    const double ours = reporter.seconds(row.pOurs) * 1e3;
    printf("%-12s %10.3f", row.pName, ours);
    const double anchor = row.pAnchor ? reporter.seconds(row.pAnchor) * 1e3 : 0;
    if (anchor > 0)
      printf(" %10.3f %7.2fx", anchor, ours / anchor);
    else
      printf(" %10s %8s", "-", "-");
    const double binary = row.pBinary ? reporter.seconds(row.pBinary) * 1e3 : 0;
    if (binary > 0)
      printf(" %11.1fx\n", ours / binary);
    else
      printf(" %12s\n", "-");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One warm heap for every operation: large blocks neither mapped apart nor handed back to the
  // system, so that what ran before (a heap grown by many small blocks, or left small) does not
  // decide whether the next operation's large blocks cost page faults.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  // The image walk traces every record at Debug level; only failures are of interest here.
  TCommonTracerConfig_t config = {};
  if (TCommonTracer_configGet(hTracer, &config) == RET_SUCCESS) {
    config.availableLevel = TCommonTracerLevel_Warning;
    TCommonTracer_configSet(hTracer, &config);
  }
  std::vector<char*> arguments = benchsupport::interleaved(argc, argv, 9, 0.2);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}
