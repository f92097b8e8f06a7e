// Parse and write speed of libjot against cJSON, RapidJSON and nlohmann/json on the same
// documents: a tuning-database-sized document, a string-heavy document and the JSONTestSuite
// files that must be accepted, a large mixed document of full-precision numbers and escaped
// strings, and one document of each shape that stresses a parser differently: a list of float
// polygons, small objects nested 24 deep, a table of integers. Prints MB/s for each library and
// libjot's time over each other's; where simdjson is installed, its DOM parse is an anchor too.
//   jot_benchmark [--testdata=FOLDER] [Google Benchmark options, e.g. --benchmark_filter=parse]
// Nine repetitions of each run interleaved by default; the table at the end takes the median of
// each run's processor time, and beside it the paired ratios to RapidJSON and simdjson
// (benchsupport::paired: one libjot and one anchor operation back to back).
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <dirent.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdarg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef JOT_WITH_SIMDJSON
#include <simdjson.h>
#endif

#include "bench_support.h"
#include "t_common_tracer.h"
#include "t_json.h"

namespace {

struct Document {
  std::string name;
  std::vector<std::string> texts; // parsed one after another in each iteration
  size_t bytes = 0;
};

TJsonReaderHandle_t gReader = 0;
TJsonWriterHandle_t gCompact = 0;
TJsonWriterHandle_t gIndented = 0;

std::string stringify(TJsonWriterHandle_t writer, const TJsonValue_t* pValue) {
  char* pText = nullptr;
  TJsonWriter_stringify(writer, pValue, &pText);
  std::string text = pText ? pText : "";
  free(pText);
  return text;
}

// Records as the tuning database keeps them: flags and gains, shading tables of floats, gamma
// curves of integers, matrices and curves of points, in the database's writer layout.
std::string tuningDocument() {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> unit(0.0, 4.0);
  TJsonValue_t* pRoot = nullptr;
  TJsonValue_create(TJsonValueType_Object, &pRoot);
  for (int r = 0; r < 180; ++r) {
    char key[16];
    snprintf(key, sizeof key, "R%03d", r);
    TJsonValue_t* pRecord = TJsonValue_member(pRoot, key);
    TJsonValue_addBooleanToObject(pRecord, "enable", r % 2 == 0);
    TJsonValue_addIntegerToObject(pRecord, "mode", r % 7);
    TJsonValue_addFloatToObject(pRecord, "gain", unit(random));
    TJsonValue_addStringToObject(pRecord, "name", key);
    TJsonValue_t* pShading = TJsonValue_member(pRecord, "lsc");
    for (const char* pChannel : {"r", "gr", "gb", "b"}) {
      TJsonValue_t* pTable = TJsonValue_member(pShading, pChannel);
      for (int i = 0; i < 289; ++i) TJsonValue_addFloatToArray(pTable, round(unit(random) * 1e6) / 1e6);
    }
    TJsonValue_t* pGamma = TJsonValue_member(pRecord, "gamma");
    for (int i = 0; i < 1024; ++i) TJsonValue_addIntegerToArray(pGamma, (i * 4 + static_cast<int>(random() % 4)) % 4096);
    TJsonValue_t* pMatrix = TJsonValue_member(pRecord, "ccm");
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) TJsonValue_addFloatToArray(TJsonValue_item(pMatrix, row), unit(random) - 2.0);
    TJsonValue_t* pCurve = TJsonValue_member(pRecord, "curve");
    for (int i = 0; i < 16; ++i) {
      TJsonValue_t* pPoint = TJsonValue_item(pCurve, i);
      TJsonValue_addIntegerToObject(pPoint, "x", i * 256);
      TJsonValue_addFloatToObject(pPoint, "y", unit(random));
    }
  }
  std::string text = stringify(gIndented, pRoot);
  TJsonValue_delete(&pRoot);
  return text;
}

// Objects of names, paths and descriptions, with escapes and non-ASCII text.
std::string stringDocument() {
  std::mt19937 random(2);
  const char* words[] = {"sensor", "exposure", "white", "balance", "lens", "shading", "gamma", "tone",
                         "mapping", "noise", "d\xc3\xa9mosaic", "\"edge\"", "path\\to", "line\nbreak"};
  auto sentence = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? " " : "") + words[random() % 14];
    return s;
  };
  TJsonValue_t* pRoot = nullptr;
  TJsonValue_create(TJsonValueType_Array, &pRoot);
  for (int i = 0; i < 14000; ++i) {
    TJsonValue_t* pItem = TJsonValue_item(pRoot, i);
    char id[32];
    snprintf(id, sizeof id, "item-%05d", i);
    TJsonValue_addStringToObject(pItem, "id", id);
    TJsonValue_addStringToObject(pItem, "name", sentence(2).c_str());
    TJsonValue_addStringToObject(pItem, "path", ("/usr/share/talvern/" + sentence(1) + "/" + id + ".json").c_str());
    TJsonValue_addStringToObject(pItem, "description", sentence(12).c_str());
    TJsonValue_t* pTags = TJsonValue_member(pItem, "tags");
    for (int t = 0; t < 3; ++t) TJsonValue_addStringToArray(pTags, words[random() % 14]);
    TJsonValue_addStringToObject(pItem, "owner", sentence(1).c_str());
  }
  std::string text = stringify(gIndented, pRoot);
  TJsonValue_delete(&pRoot);
  return text;
}

// A large document of everything at once: nested objects, arrays of full-precision doubles
// (17 significant digits, beyond the exact small-number path), integers, literals and strings
// with escapes, written by hand so that its numbers keep every digit.
std::string mixedDocument() {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  std::uniform_real_distribution<double> small(0.0, 1.0);
  const char* texts[] = {"plain text", "tab\\there", "quote \\\"inside\\\"", "caf\\u00e9 cr\\u00e8me",
                         "line\\nbreak", "back\\\\slash", "emoji \\ud83d\\ude00", "/usr/lib/x86_64"};
  std::string text = "[";
  char number[64];
  for (int r = 0; r < 6000; ++r) {
    if (r) text += ",";
    snprintf(number, sizeof number, "%d", r);
    text += "{\"id\":";
    text += number;
    text += ",\"label\":\"";
    text += texts[random() % 8];
    text += "\",\"active\":";
    text += random() % 2 ? "true" : "false";
    text += ",\"parent\":null,\"values\":[";
    for (int i = 0; i < 24; ++i) {
      snprintf(number, sizeof number, "%s%.17g", i ? "," : "", i % 3 ? spread(random) : small(random) * 1e-5);
      text += number;
    }
    text += "],\"counts\":[";
    for (int i = 0; i < 8; ++i) {
      snprintf(number, sizeof number, "%s%lld", i ? "," : "", static_cast<long long>(random() % 100000) - 50000);
      text += number;
    }
    text += "],\"meta\":{\"note\":\"";
    text += texts[random() % 8];
    snprintf(number, sizeof number, "%.17g", spread(random) * 1e10);
    text += "\",\"scale\":";
    text += number;
    text += ",\"tags\":[\"a\",\"b\\u0041\",\"c\"]}}";
  }
  text += "]";
  return text;
}

// Appends printf-formatted text.
__attribute__((format(printf, 2, 3))) void appendf(std::string& text, const char* pFormat, ...) {
  char buffer[128];
  va_list arguments;
  va_start(arguments, pFormat);
  int length = vsnprintf(buffer, sizeof buffer, pFormat, arguments);
  va_end(arguments);
  if (length > 0) text.append(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

// A GeoJSON-like list of polygons: rings of longitude and latitude pairs with six decimals,
// the bulk of the text floats in small arrays.
std::string polygonDocument() {
  std::mt19937 random(4);
  std::uniform_real_distribution<double> spread(-0.05, 0.05);
  std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
  for (int f = 0; f < 2000; ++f) {
    appendf(text, "%s{\"type\":\"Feature\",\"properties\":{\"id\":%d},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[",
            f ? "," : "", f);
    double lon = -180.0 + (f % 360), lat = -60.0 + (f % 120);
    for (int i = 0; i < 40; ++i) {
      double x = lon + spread(random);
      appendf(text, "%s[%.6f,%.6f]", i ? "," : "", x, lat + spread(random));
    }
    text += "]]}}";
  }
  text += "]}";
  return text;
}

// Small objects nested 24 deep: each level a few scalar members and the next level.
std::string nestedDocument() {
  std::mt19937 random(5);
  std::string text = "[";
  for (int t = 0; t < 1300; ++t) {
    if (t) text += ",";
    for (int depth = 0; depth < 24; ++depth) {
      const char* pOn = random() % 2 ? "true" : "false";
      appendf(text, "{\"id\":%d,\"on\":%s,\"w\":%u,\"next\":", depth, pOn, static_cast<unsigned>(random() % 1000));
    }
    text += "null";
    text.append(24, '}');
  }
  text += "]";
  return text;
}

// A table of 300 rows of 1024 integers.
std::string integerDocument() {
  std::mt19937 random(6);
  std::string text = "[";
  for (int row = 0; row < 300; ++row) {
    text += row ? ",[" : "[";
    for (int i = 0; i < 1024; ++i) appendf(text, "%s%u", i ? "," : "", static_cast<unsigned>(random() % 100000));
    text += "]";
  }
  text += "]";
  return text;
}

std::vector<std::string> suiteFiles(const std::string& folder) {
  std::vector<std::string> names, texts;
  if (DIR* pFolder = opendir(folder.c_str())) {
    while (dirent* pEntry = readdir(pFolder))
      if (strncmp(pEntry->d_name, "y_", 2) == 0) names.push_back(pEntry->d_name);
    closedir(pFolder);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::ifstream file(folder + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

// One library: parse a text into its tree and free it; build its tree once and render it.
struct Library {
  const char* pName;
  void (*parse)(const std::string& text);
  void* (*build)(const std::string& text);
  size_t (*write)(void* pTree);
  void (*release)(void* pTree);
};

const Library kLibraries[] = {
    {"libjot",
     [](const std::string& text) {
       TJsonValue_t* pValue = nullptr;
       TJsonReader_parse(gReader, text.data(), text.data() + text.size(), &pValue);
       benchmark::DoNotOptimize(pValue);
       TJsonValue_delete(&pValue);
     },
     [](const std::string& text) -> void* {
       TJsonValue_t* pValue = nullptr;
       TJsonReader_parse(gReader, text.data(), text.data() + text.size(), &pValue);
       return pValue;
     },
     [](void* pTree) -> size_t {
       char* pText = nullptr;
       TJsonWriter_stringify(gCompact, static_cast<TJsonValue_t*>(pTree), &pText);
       size_t length = pText ? strlen(pText) : 0;
       free(pText);
       return length;
     },
     [](void* pTree) {
       auto* pValue = static_cast<TJsonValue_t*>(pTree);
       TJsonValue_delete(&pValue);
     }},
    {"cJSON",
     [](const std::string& text) {
       cJSON* pJson = cJSON_ParseWithLength(text.data(), text.size());
       benchmark::DoNotOptimize(pJson);
       cJSON_Delete(pJson);
     },
     [](const std::string& text) -> void* { return cJSON_ParseWithLength(text.data(), text.size()); },
     [](void* pTree) -> size_t {
       if (pTree == nullptr) return 0;
       char* pText = cJSON_PrintUnformatted(static_cast<cJSON*>(pTree));
       size_t length = pText ? strlen(pText) : 0;
       cJSON_free(pText);
       return length;
     },
     [](void* pTree) { cJSON_Delete(static_cast<cJSON*>(pTree)); }},
    {"RapidJSON",
     [](const std::string& text) {
       rapidjson::Document document;
       document.Parse(text.data(), text.size());
       benchmark::DoNotOptimize(document.IsNull());
     },
     [](const std::string& text) -> void* {
       auto* pDocument = new rapidjson::Document;
       pDocument->Parse(text.data(), text.size());
       return pDocument;
     },
     [](void* pTree) -> size_t {
       rapidjson::StringBuffer buffer;
       rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
       static_cast<rapidjson::Document*>(pTree)->Accept(writer);
       return buffer.GetSize();
     },
     [](void* pTree) { delete static_cast<rapidjson::Document*>(pTree); }},
    {"nlohmann",
     [](const std::string& text) {
       nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
       benchmark::DoNotOptimize(json.is_discarded());
     },
     [](const std::string& text) -> void* { return new nlohmann::json(nlohmann::json::parse(text, nullptr, false)); },
     [](void* pTree) -> size_t { return static_cast<nlohmann::json*>(pTree)->dump().size(); },
     [](void* pTree) { delete static_cast<nlohmann::json*>(pTree); }},
};

const Library& kJot = kLibraries[0];
const Library& kRapid = kLibraries[2];

#ifdef JOT_WITH_SIMDJSON
// simdjson's DOM parser, the fastest on this machine: an anchor for parsing only, with one
// parser kept across parses as it is meant to be used, on texts that hold its padding.
simdjson::dom::parser gSimdParser;
const Library kSimd = {"simdjson",
                       [](const std::string& text) {
                         simdjson::dom::element root;
                         benchmark::DoNotOptimize(gSimdParser.parse(text).get(root));
                       },
                       nullptr, nullptr, nullptr};
#endif

void registerDocument(const Document& document) {
  auto parse = [&document](const Library& library) {
    return [&document, &library] {
      for (const std::string& text : document.texts) library.parse(text);
      return true;
    };
  };
  benchmark::RegisterBenchmark(("paired/parse/" + document.name).c_str(), [&document, parse](benchmark::State& state) {
    benchsupport::paired(state, parse(kJot), parse(kRapid));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes * 2));
  })->Unit(benchmark::kMillisecond);
#ifdef JOT_WITH_SIMDJSON
  benchmark::RegisterBenchmark(("simdjson/parse/" + document.name).c_str(), [&document, parse](benchmark::State& state) {
    benchsupport::paired(state, parse(kJot), parse(kSimd));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes * 2));
  })->Unit(benchmark::kMillisecond);
#endif
  benchmark::RegisterBenchmark(("paired/write/" + document.name).c_str(), [&document](benchmark::State& state) {
    std::vector<void*> jotTrees, rapidTrees;
    for (const std::string& text : document.texts) {
      jotTrees.push_back(kJot.build(text));
      rapidTrees.push_back(kRapid.build(text));
    }
    size_t written = 0;
    auto write = [&written](const Library& library, const std::vector<void*>& trees) {
      return [&written, &library, &trees] {
        for (void* pTree : trees) written += library.write(pTree);
        return true;
      };
    };
    benchsupport::paired(state, write(kJot, jotTrees), write(kRapid, rapidTrees));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes * 2));
    benchmark::DoNotOptimize(written);
    for (void* pTree : jotTrees) kJot.release(pTree);
    for (void* pTree : rapidTrees) kRapid.release(pTree);
  })->Unit(benchmark::kMillisecond);
  for (const Library& library : kLibraries) {
    std::string parseName = "parse/" + document.name + "/" + library.pName;
    benchmark::RegisterBenchmark(parseName.c_str(), [&document, &library](benchmark::State& state) {
      for (auto _ : state)
        for (const std::string& text : document.texts) library.parse(text);
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes));
    })->Unit(benchmark::kMillisecond);

    std::string writeName = "write/" + document.name + "/" + library.pName;
    benchmark::RegisterBenchmark(writeName.c_str(), [&document, &library](benchmark::State& state) {
      std::vector<void*> trees;
      for (const std::string& text : document.texts) trees.push_back(library.build(text));
      size_t written = 0;
      for (auto _ : state)
        for (void* pTree : trees) written += library.write(pTree);
      benchmark::DoNotOptimize(written);
      for (void* pTree : trees) library.release(pTree);
      // Measured against the input text, so that every library's figure means the same bytes.
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes));
    })->Unit(benchmark::kMillisecond);
  }
}

// The table at the end: per operation and document, each library's median MB/s and libjot's
// time over each other's (below 1 libjot is faster), all from the same interleaved run, then the
// medians of the paired runs' ratios to RapidJSON and to simdjson; documents left out by a
// filter get no row.
void summary(const benchsupport::MedianReporter& reporter, const std::vector<Document>& documents) {
  printf("\n%-6s %-8s %10s %10s %10s %10s   %s\n", "", "", "libjot", "cJSON", "RapidJSON", "nlohmann",
         "libjot's time / cJSON's, RapidJSON's, nlohmann's (medians); paired: / RapidJSON's, / simdjson's");
  for (const char* pOperation : {"parse", "write"})
    for (const Document& document : documents) {
      auto seconds = [&](const char* pLibrary) {
        return reporter.seconds(std::string(pOperation) + "/" + document.name + "/" + pLibrary);
      };
      const std::string pairedNames[] = {std::string("paired/") + pOperation + "/" + document.name,
                                         std::string("simdjson/") + pOperation + "/" + document.name};
      bool any = reporter.ran(pairedNames[0]) || reporter.ran(pairedNames[1]);
      for (const Library& library : kLibraries) any |= seconds(library.pName) > 0;
      if (!any) continue;
      printf("%-6s %-8s", pOperation, document.name.c_str());
      for (const Library& library : kLibraries) {
        double s = seconds(library.pName);
        if (s > 0)
          printf(" %5.0f MB/s", static_cast<double>(document.bytes) / s / 1e6);
        else
          printf(" %10s", "-");
      }
      printf("  ");
      double jot = seconds("libjot");
      for (size_t i = 1; i < std::size(kLibraries); ++i) {
        double other = seconds(kLibraries[i].pName);
        if (jot > 0 && other > 0)
          printf(" %5.2fx", jot / other);
        else
          printf(" %6s", "-");
      }
      printf("  paired");
      for (const std::string& pairedName : pairedNames)
        if (reporter.ran(pairedName))
          printf(" %5.2fx", reporter.counter(pairedName, "ratio"));
        else
          printf(" %6s", "-");
      printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
  std::string testdata = JOT_TESTDATA_DIR;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "--testdata=", 11) == 0)
      testdata = argv[i] + 11;
    else
      arguments.push_back(argv[i]);
  }
  std::vector<char*> withDefaults = benchsupport::interleaved(static_cast<int>(arguments.size()), arguments.data(), 9, 0.1);
  int count = static_cast<int>(withDefaults.size());
  benchmark::Initialize(&count, withDefaults.data());

  hTracer = 0; // the suite holds texts this dialect refuses; their traces are not measured
  TJsonWriterOpenParam_t compact = {6, 0, ""};
  TJsonWriterOpenParam_t indented = {6, 0, "  "};
  if (TJsonReader_open(&gReader) != RET_SUCCESS || TJsonWriter_open(&compact, &gCompact) != RET_SUCCESS ||
      TJsonWriter_open(&indented, &gIndented) != RET_SUCCESS) {
    fprintf(stderr, "cannot open the reader and writers\n");
    return 1;
  }

  std::vector<Document> documents(7);
  documents[0] = {"tuning", {tuningDocument()}, 0};
  documents[1] = {"strings", {stringDocument()}, 0};
  documents[2] = {"mixed", {mixedDocument()}, 0};
  documents[3] = {"polygons", {polygonDocument()}, 0};
  documents[4] = {"nested", {nestedDocument()}, 0};
  documents[5] = {"integers", {integerDocument()}, 0};
  documents[6] = {"suite", suiteFiles(testdata + "/JSONTestSuite/test_parsing"), 0};
  if (documents[6].texts.empty()) {
    fprintf(stderr, "JSONTestSuite not found below %s: the suite document is left out\n", testdata.c_str());
    documents.pop_back();
  }
  for (Document& document : documents) {
    for (std::string& text : document.texts) {
      document.bytes += text.size();
#ifdef JOT_WITH_SIMDJSON
      text.reserve(text.size() + simdjson::SIMDJSON_PADDING); // or simdjson copies each text
#endif
    }
    printf("%-8s %9zu bytes in %zu text(s)\n", document.name.c_str(), document.bytes, document.texts.size());
    registerDocument(document);
  }

  benchsupport::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter, documents);
  benchmark::Shutdown();

  TJsonWriter_close(&gIndented);
  TJsonWriter_close(&gCompact);
  TJsonReader_close(&gReader);
  return 0;
}
