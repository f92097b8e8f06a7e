// A frame-metadata file (the simulator's "root/metadata" or the record's own layout), read by
// TDatabase_metaLoad from a file as a client hands it over.
#include <stdio.h>

#include "fuzz_support.h"
#include "tunebank_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tunebank_fuzz::scratchFile("_input.json");
  FILE* pFile = fopen(path.c_str(), "wb");
  FUZZ_CHECK(pFile != nullptr);
  FUZZ_CHECK(fwrite(data, 1, size, pFile) == size);
  FUZZ_CHECK(fclose(pFile) == 0);
  tunebank_fuzz::Database database;
  if (TDatabase_metaLoad(database.handle(), path.c_str()) == RET_SUCCESS) tunebank_fuzz::checkLoaded(database.handle());
  return 0;
}
