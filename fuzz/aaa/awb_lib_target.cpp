// Fuzz entry point: the built-in AWB library fed input blocks of any content (configuration,
// calibration, window, frame gains and statistics as the controller would pass them on) for a
// few frames and metadata runs. Every successful run gives finite gains and weights.
#include <math.h>
#include <string.h>

#include <memory>

#include "awbi.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "kvo_awb_lib.h"
#include "rtos_host.h"
#include "trace.h"

// No serial port model behind the console here.
extern "C" void outbyte(char c) { (void)c; }

namespace {

using aaafuzz::Input;

bool finite(const float *v, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!isfinite(v[i])) return false;
  }
  return true;
}

void run(Input in) {
  void *h = nullptr;
  FUZZ_CHECK(KvoAwbLibCreate(&h, 2) == RET_SUCCESS);
  auto block = std::make_unique<AwbiInput_t>();
  // The settings part once, then per frame a step, the frame's gains and a slice of statistics.
  in.take(block.get(), offsetof(AwbiInput_t, expStatistics));
  for (int frame = 0; frame < 4 && in.left > 0; ++frame) {
    uint8_t op = 0;
    in.take(&op, 1);
    in.take(block->frameWbGain, sizeof block->frameWbGain);
    in.take(block->expStatistics, (op & 0x3f) * 64u);
    if (op & 0x80) {
      AwbiMetaDataInput_t meta;
      in.take(&meta, sizeof meta);
      AwbiMetaDataOutput_t out{};
      if (KvoAwbLibMetaDataExcute(h, &meta, &out) == RET_SUCCESS) {
        FUZZ_CHECK(finite(out.ccMatrix, 9));
      }
      continue;
    }
    AwbiOutput_t out{};
    if (KvoAwbLibExcute(h, block.get(), &out) == RET_SUCCESS) {
      FUZZ_CHECK(finite(out.wbGain, 4));
      FUZZ_CHECK(out.awbStatus <= 2);
    }
  }
  FUZZ_CHECK(KvoAwbLibRelease(h, 2) == RET_SUCCESS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  glb_level = 0;
  rtosRunAsTask([&] { run(Input{data, size}); });
  return 0;
}
