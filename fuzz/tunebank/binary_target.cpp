// The binary image, of the right size and of any other: too short is refused with nothing
// changed, bytes beyond the image are not looked at.
#include <vector>

#include "fuzz_support.h"
#include "tunebank_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tunebank_fuzz::Database database;
  TCommonBuffer_t buffer = tunebank_fuzz::bufferOf(data, size);
  const int result = TDatabaseBinary_parse(database.handle(), &buffer);
  if (result != RET_SUCCESS) {
    FUZZ_CHECK(result == RET_OUT_OF_RANGE && buffer.offset == 0);
    return 0;
  }
  FUZZ_CHECK(buffer.offset <= size);
  tunebank_fuzz::checkLoaded(database.handle());
  return 0;
}
