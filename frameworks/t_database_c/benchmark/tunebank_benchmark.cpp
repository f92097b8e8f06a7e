// Load and save of a tuning database whose records hold random contents and whose every auto
// record has all its tables in use: the JSON document and the binary image, as files, the way a
// program using the database has them. Prints per operation the milliseconds, the file's MB/s
// and the peak heap it took above what was held before it. Beside them the paired runs against
// the anchor, RapidJSON (benchsupport::paired), on that database and on the file tuning_app
// writes of a database at its defaults: the load against RapidJSON reading the same file into its
// document (and, without the file, the parse of its text alone), the save against RapidJSON
// writing that document to a file (plainly, and replaced as the database replaces its files),
// both written plainly, and the renderings alone; the replaced save and the rendering also
// against RapidJSON's PrettyWriter indented by two blanks as the database's layout is, so that
// the share of the longer text is seen apart from that of the code. The heap is the C
// library's as it comes: no mallopt, no tunables. Nine interleaved repetitions by default; the
// tables at the end give the medians and the ratios (our time over the anchor's).
//   tunebank_benchmark [Google Benchmark options, e.g. --benchmark_filter=paired]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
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
#include "t_common_buffer.h"
#include "t_database.h"
#include "t_database_text.h"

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
    for (const char* pName : {"/database.json", "/database.bin", "/full.json", "/real.json", "/anchor.json"})
      unlink((folder_ + pName).c_str());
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

// The two JSON files the anchors are measured on: a filled database, every table in use, and the
// file tuning_app writes of a database it opened (every record at its defaults).
struct Shape {
  const char* pName;
  bool isFilled;
};
constexpr Shape kShapes[] = {{"full", true}, {"real", false}};

// The shape's database saved at path; false when it could not be.
bool saveShape(const Shape& shape, const std::string& path) {
  Database database;
  if (shape.isFilled) database.fill();
  return TDatabase_save(database.handle(), path.c_str()) == RET_SUCCESS;
}

// The database's load of the file against RapidJSON's DOM read of it: the file read, then parsed.
void pairedLoad(benchmark::State& state, const Shape& shape) {
  const std::string path = gFiles.path((std::string(shape.pName) + ".json").c_str());
  std::string text;
  if (!saveShape(shape, path)) {
    state.SkipWithError("the database could not be saved");
    return;
  }
  Database database;
  benchsupport::paired(
      state, [&] { return TDatabase_load(database.handle(), path.c_str()) == RET_SUCCESS; },
      [&] {
        rapidjson::Document document;
        return readFile(path, &text) && !document.Parse(text.data(), text.size()).HasParseError();
      });
  report(state, sizeOf(path), 0);
}

// The same without the file: the database's parse of the text into its records against
// RapidJSON's parse of it into its document.
void pairedParse(benchmark::State& state, const Shape& shape) {
  const std::string path = gFiles.path((std::string(shape.pName) + ".json").c_str());
  std::string text;
  if (!saveShape(shape, path) || !readFile(path, &text)) {
    state.SkipWithError("the database could not be saved and read");
    return;
  }
  Database database;
  benchsupport::paired(
      state,
      [&] {
        TCommonBuffer_t buffer = {};
        buffer.pBegin = reinterpret_cast<unsigned char*>(text.data());
        buffer.size = text.size();
        return TDatabaseText_parse(database.handle(), &buffer) == RET_SUCCESS;
      },
      [&] {
        rapidjson::Document document;
        return !document.Parse(text.data(), text.size()).HasParseError();
      });
  report(state, text.size(), 0);
}

// How the anchor's rendering reaches the disk: not at all (the rendering alone, against the
// database's rendering into its buffer), as a plain file write, or as the database writes its
// files (beside the file, synced, renamed over it), which costs more than the rendering. Bare:
// both texts written plainly, the database's rendering too, to see the replacement's share.
enum class Landing { None, Plain, Replace, Bare };

// The anchor's writer: compact (the text is about half the database's), or indented by two
// blanks as the database's layout is, each value on a line of its own (a longer text than the
// database's ten numbers a line) or each array on one line (a shorter one). The indented ones
// bracket the size of the database's layout, so that its share is seen apart from the code's.
enum class Style { Compact, Pretty, PrettyLines };

// The document rendered by the anchor's writer in style.
template <class Output>
void anchorRender(const rapidjson::Document& document, Style style, Output& output) {
  if (style == Style::Compact) {
    rapidjson::Writer<Output> writer(output);
    document.Accept(writer);
    return;
  }
  rapidjson::PrettyWriter<Output> writer(output);
  writer.SetIndent(' ', 2);
  if (style == Style::PrettyLines) writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
  document.Accept(writer);
}

// The text written over the file, without sync or rename.
bool writePlain(const std::string& path, const void* pText, size_t size) {
  FILE* pFile = fopen(path.c_str(), "wb");
  const bool ok = pFile != nullptr && fwrite(pText, 1, size, pFile) == size;
  return pFile != nullptr && fclose(pFile) == 0 && ok;
}

// The database's save against RapidJSON's writer on the same document.
void pairedSave(benchmark::State& state, const Shape& shape, Landing landing, Style style) {
  const std::string path = gFiles.path((std::string(shape.pName) + ".json").c_str());
  const std::string anchorPath = gFiles.path("anchor.json");
  std::string text;
  rapidjson::Document document;
  if (!saveShape(shape, path) || !readFile(path, &text) || document.Parse(text.data(), text.size()).HasParseError()) {
    state.SkipWithError("the database could not be saved and read");
    return;
  }
  Database database;
  if (shape.isFilled) database.fill();
  auto ours = [&] {
    if (landing == Landing::Plain || landing == Landing::Replace) return TDatabase_save(database.handle(), path.c_str()) == RET_SUCCESS;
    TCommonBuffer_t buffer = {};
    bool done = TDatabaseText_serialize(database.handle(), &buffer) == RET_SUCCESS;
    if (done && landing == Landing::Bare) done = writePlain(path, buffer.pBegin, buffer.size);
    TCommonBuffer_clear(&buffer);
    return done;
  };
  size_t anchorBytes = 0;
  auto anchor = [&] {
    rapidjson::StringBuffer rendered;
    anchorRender(document, style, rendered);
    anchorBytes = rendered.GetSize();
    if (landing == Landing::None) return rendered.GetSize() != 0;
    if (landing == Landing::Replace) {
      TCommonBuffer_t buffer = {};
      buffer.pBegin = reinterpret_cast<unsigned char*>(const_cast<char*>(rendered.GetString()));
      buffer.size = rendered.GetSize();
      return TCommonBuffer_save2(&buffer, anchorPath.c_str(), 0) == RET_SUCCESS;
    }
    return writePlain(anchorPath, rendered.GetString(), rendered.GetSize());
  };
  benchsupport::paired(state, ours, anchor);
  report(state, sizeOf(path), 0);
  state.counters["anchor_file_MB"] = static_cast<double>(anchorBytes) / 1e6;
}

// The saves and renderings paired, as the summary lists them.
const struct {
  const char* pOperation;
  Landing landing;
  Style style;
} kSaves[] = {{"save", Landing::Plain, Style::Compact},
              {"save-replace", Landing::Replace, Style::Compact},
              {"save-pretty", Landing::Replace, Style::Pretty},
              {"save-pretty-lines", Landing::Replace, Style::PrettyLines},
              {"save-bare", Landing::Bare, Style::Compact},
              {"render", Landing::None, Style::Compact},
              {"render-pretty", Landing::None, Style::Pretty},
              {"render-pretty-lines", Landing::None, Style::PrettyLines}};

BENCHMARK(BM_JsonSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);

void registerPaired() {
  for (const Shape& shape : kShapes) {
    benchmark::RegisterBenchmark((std::string("paired/load/") + shape.pName).c_str(),
                                 [&shape](benchmark::State& state) { pairedLoad(state, shape); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("paired/parse/") + shape.pName).c_str(),
                                 [&shape](benchmark::State& state) { pairedParse(state, shape); })
        ->Unit(benchmark::kMillisecond);
    for (const auto& save : kSaves)
      benchmark::RegisterBenchmark((std::string("paired/") + save.pOperation + "/" + shape.pName).c_str(),
                                   [&shape, &save](benchmark::State& state) { pairedSave(state, shape, save.landing, save.style); })
          ->Unit(benchmark::kMillisecond);
  }
}

void summary(const benchsupport::MedianReporter& reporter) {
  printf("\n%-12s %10s %12s   (medians over repetitions)\n", "", "ms", "JSON/binary");
  const struct {
    const char *pName, *pOurs, *pBinary;
  } rows[] = {{"JSON load", "BM_JsonLoad", "BM_BinaryLoad"},
              {"JSON save", "BM_JsonSave", "BM_BinarySave"},
              {"binary load", "BM_BinaryLoad", nullptr},
              {"binary save", "BM_BinarySave", nullptr}};
  for (const auto& row : rows) {
    if (!reporter.ran(row.pOurs)) continue;
    const double ours = reporter.seconds(row.pOurs) * 1e3;
    printf("%-12s %10.3f", row.pName, ours);
    const double binary = row.pBinary ? reporter.seconds(row.pBinary) * 1e3 : 0;
    if (binary > 0)
      printf(" %11.1fx\n", ours / binary);
    else
      printf(" %12s\n", "-");
  }
  printf("\n%-30s %8s %9s %10s %10s %8s\n", "", "file KB", "anchor KB", "ms", "anchor ms", "ratio");
  printf("  (paired against RapidJSON: load = read + parse, parse = the same text in memory; save = compact writer +\n"
         "  plain file write, save-replace = compact writer + the database's file replacement (synced beside, renamed over),\n"
         "  save-pretty = PrettyWriter indented by two blanks, a value a line, + the same replacement, save-pretty-lines =\n"
         "  the same with each array on one line; save-bare = both writers + plain file writes; render = writers alone)\n");
  std::vector<const char*> operations = {"load", "parse"};
  for (const auto& save : kSaves) operations.push_back(save.pOperation);
  for (const char* pOperation : operations)
    for (const Shape& shape : kShapes) {
      const std::string name = std::string("paired/") + pOperation + "/" + shape.pName;
      if (!reporter.ran(name)) continue;
      const double anchorMB = reporter.counter(name, "anchor_file_MB");
      printf("JSON %-25s %8.1f", (std::string(pOperation) + " " + shape.pName).c_str(), reporter.counter(name, "file_MB") * 1e3);
      anchorMB > 0 ? printf(" %9.1f", anchorMB * 1e3) : printf(" %9s", "-");
      printf(" %10.3f %10.3f %7.2fx\n", reporter.counter(name, "ours_ms"), reporter.counter(name, "anchor_ms"), reporter.counter(name, "ratio"));
    }
}

}  // namespace

int main(int argc, char** argv) {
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
  registerPaired();
  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}
