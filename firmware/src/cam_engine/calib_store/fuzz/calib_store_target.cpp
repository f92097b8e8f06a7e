// Fuzz entry point: one call sequence on the calibration store per input.
#include <stdio.h>
#include <stdlib.h>

#include "calib_store_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string error = calibStoreFuzzRun(data, size);
  if (!error.empty()) {
    fprintf(stderr, "calibration store: %s\n", error.c_str());
    abort();
  }
  return 0;
}
