// Fuzz entry point: one call sequence on the calibration store per input, judged by the
// reference model.
#include <stdio.h>

#include "brn_serial.h"
#include "calib_store_sequences.h"
#include "fuzz_support.h"

// The console is not wanted here (the heap's exhaustion hook prints on every injected
// failure), and there is no serial port model behind it.
extern "C" void outbyte(char c) { (void)c; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string error = calibStoreFuzzRun(data, size);
  if (!error.empty()) fprintf(stderr, "calibration store: %s\n", error.c_str());
  FUZZ_CHECK(error.empty());
  return 0;
}
