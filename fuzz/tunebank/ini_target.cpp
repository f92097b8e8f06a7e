// The client configuration's ini sections, as TDatabase_load reads a "*.ini" file.
#include "fuzz_support.h"
#include "tunebank_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tunebank_fuzz::Database database;
  TCommonBuffer_t buffer = tunebank_fuzz::bufferOf(data, size);
  if (TDatabaseInitialization_parse(database.handle(), &buffer) == RET_SUCCESS)
    tunebank_fuzz::checkLoaded(database.handle());
  return 0;
}
