// JSON text through libjot: parse; what parses is written indented and compact, each text read
// again, and written once more to the same text (the writer's output is the reader's input).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "fuzz_tracer.h"
#include "t_json_reader.h"
#include "t_json_value.h"
#include "t_json_writer.h"

namespace {

struct Tools {
  TJsonReaderHandle_t reader = 0;
  TJsonWriterHandle_t indented = 0;
  TJsonWriterHandle_t compact = 0;
};

Tools& tools() {
  static Tools t = [] {
    fuzz_quiet_tracer();
    Tools made;
    FUZZ_CHECK(TJsonReader_open(&made.reader) == 0);
    TJsonWriterOpenParam_t param = {};
    strcpy(param.indent, "  ");
    FUZZ_CHECK(TJsonWriter_open(&param, &made.indented) == 0);
    param.indent[0] = '\0';
    param.decimals = -17;
    FUZZ_CHECK(TJsonWriter_open(&param, &made.compact) == 0);
    return made;
  }();
  return t;
}

char* write(TJsonWriterHandle_t writer, const TJsonValue_t* pValue) {
  char* pText = nullptr;
  FUZZ_CHECK(TJsonWriter_stringify(writer, pValue, &pText) == 0);
  FUZZ_CHECK(pText != nullptr);
  return pText;
}

// Writing, reading and writing again gives the first text.
void roundTrip(TJsonWriterHandle_t writer, const TJsonValue_t* pValue) {
  Tools& t = tools();
  char* pFirst = write(writer, pValue);
  TJsonValue_t* pAgain = nullptr;
  FUZZ_CHECK(TJsonReader_parse(t.reader, pFirst, pFirst + strlen(pFirst), &pAgain) == 0);
  char* pSecond = write(writer, pAgain);
  FUZZ_CHECK(strcmp(pFirst, pSecond) == 0);
  free(pSecond);
  free(pFirst);
  TJsonValue_delete(&pAgain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tools& t = tools();
  const char* pBegin = reinterpret_cast<const char*>(data);
  TJsonValue_t* pValue = nullptr;
  if (TJsonReader_parse(t.reader, pBegin, pBegin + size, &pValue) != 0) {
    FUZZ_CHECK(pValue == nullptr);
    return 0;
  }
  roundTrip(t.indented, pValue);
  roundTrip(t.compact, pValue);
  TJsonValue_delete(&pValue);
  return 0;
}
