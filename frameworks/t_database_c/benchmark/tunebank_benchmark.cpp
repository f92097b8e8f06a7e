// Load and save of a tuning database whose records hold random contents and whose every auto
// record has all its tables in use: the JSON document and the binary image, as files, the way a
// program using the database has them. Prints per operation the milliseconds, the file's MB/s
// and the peak heap it took above what was held before it.
//   tunebank_benchmark [Google Benchmark options, e.g. --benchmark_repetitions=3]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "tunebank_field_testing.h"
#include "record.h"
#include "t_common_tracer.h"
#include "t_database.h"

// The heap, counted: every allocation of the process (the library's among them) passes here, so
// an operation's peak is what it held at most above its start.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<size_t> gHeld{0};
std::atomic<size_t> gPeak{0};

void held(void* p) {
  if (p == nullptr) return;
  const size_t now = gHeld.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

void released(void* p) {
  if (p != nullptr) gHeld.fetch_sub(malloc_usable_size(p));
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
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = gHeld.load();
    gPeak.store(before);
    const int result = operation(database.handle(), path.c_str());
    peak = std::max(peak, gPeak.load() - before);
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

BENCHMARK(BM_JsonSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The image walk traces every record at Debug level; only failures are of interest here.
  TCommonTracerConfig_t config = {};
  if (TCommonTracer_configGet(hTracer, &config) == RET_SUCCESS) {
    config.availableLevel = TCommonTracerLevel_Warning;
    TCommonTracer_configSet(hTracer, &config);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
