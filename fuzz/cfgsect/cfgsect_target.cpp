// ini text through libcfgsect: parse; what parses and the writer takes is written, read again
// and written once more to the same text. A refused text leaves the queue as it was.
#include <stdint.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "fuzz_tracer.h"
#include "t_initialization_reader.h"
#include "t_initialization_writer.h"

namespace {

struct Tools {
  TInitializationReaderHandle_t reader = 0;
  TInitializationWriterHandle_t writer = 0;
};

Tools& tools() {
  static Tools t = [] {
    fuzz_quiet_tracer();
    Tools made;
    FUZZ_CHECK(TInitializationReader_open(&made.reader) == RET_SUCCESS);
    FUZZ_CHECK(TInitializationWriter_open(&made.writer) == RET_SUCCESS);
    return made;
  }();
  return t;
}

class Sections {
 public:
  Sections() {
    const TCommonDQueueOpenParam_t param = {TInitializationSection_deleteData, false};
    FUZZ_CHECK(TCommonDQueue_open(&param, &handle_) == RET_SUCCESS);
  }
  ~Sections() { FUZZ_CHECK(TCommonDQueue_close(&handle_) == RET_SUCCESS); }
  Sections(const Sections&) = delete;
  Sections& operator=(const Sections&) = delete;
  TCommonDQueueHandle_t handle() const { return handle_; }

 private:
  TCommonDQueueHandle_t handle_ = 0;
};

int parse(const void* pText, size_t size, const Sections& sections) {
  TCommonBuffer_t buffer = {};
  buffer.pBegin = static_cast<unsigned char*>(const_cast<void*>(pText));
  buffer.size = size;
  return TInitializationReader_parse(tools().reader, &buffer, sections.handle());
}

// The text, or nothing when the writer refuses the sections.
bool write(const Sections& sections, std::string* pText) {
  TCommonBuffer_t buffer = {};
  const RESULT result = TInitializationWriter_serialize(tools().writer, sections.handle(), &buffer);
  if (result != RET_SUCCESS) {
    FUZZ_CHECK(result == RET_NOT_SUPPORT && buffer.pBegin == nullptr);
    return false;
  }
  pText->assign(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  TCommonBuffer_clear(&buffer);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tools();
  Sections sections;
  // A section already held must survive a refused text.
  static const char kHeld[] = "[held]\nkey=value\n";
  FUZZ_CHECK(parse(kHeld, strlen(kHeld), sections) == RET_SUCCESS);
  const size_t held = TCommonDQueue_length(sections.handle());
  if (parse(data, size, sections) != RET_SUCCESS) {
    FUZZ_CHECK(TCommonDQueue_length(sections.handle()) == held);
    return 0;
  }
  std::string first;
  if (!write(sections, &first)) return 0;
  Sections again;
  FUZZ_CHECK(parse(first.data(), first.size(), again) == RET_SUCCESS);
  std::string second;
  FUZZ_CHECK(write(again, &second));
  FUZZ_CHECK(first == second);
  return 0;
}
