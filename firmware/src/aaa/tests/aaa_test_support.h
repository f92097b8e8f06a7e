// Statistics and heap helpers shared by the AE tests.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>

#include <cmath>
#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "fw_console_capture.h"
#include "kvo3a.h"
#include "rtos_host.h"
#include "trace.h"

namespace aaatest {

// One frame of exposure statistics: 32 x 32 blocks of R, Gr, Gb, B.
struct Stats {
  std::vector<uint32_t> words = std::vector<uint32_t>(KVO3A_STATS_WORDS, 0);
  // Every channel of block (r, c) at a luma on the 8-bit scale, cut to 24 bits.
  void set(unsigned r, unsigned c, double luma) {
    const double v = std::min(luma * 65536.0, 16777215.0);
    for (unsigned k = 0; k < 4; ++k) words[4 * (32 * r + c) + k] = static_cast<uint32_t>(v);
  }
  void fill(double luma) {
    for (unsigned r = 0; r < 32; ++r)
      for (unsigned c = 0; c < 32; ++c) set(r, c, luma);
  }
};

inline Kvo3AEventData_t event(const Stats &s, uint16_t width = 1920, uint16_t height = 1080) {
  Kvo3AEventData_t e{};
  e.statsBitWidth = 24;
  e.windowWidth = width;
  e.windowHeight = height;
  e.statistics = s.words.data();
  e.gridSize = 32;
  return e;
}

// Traces on and the console emptied for a test; the heap must be back where it was at the end.
class HeapChecked : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = xPortGetFreeHeapSize();
    glb_level = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;
    fwtest::consoleTake();
  }
  void TearDown() override {
    rtos_host_heap_fail(0, 0);
    glb_level = 0;
    EXPECT_EQ(xPortGetFreeHeapSize(), baseline_) << "the heap is back to its baseline";
  }
  static bool printed(const std::string &console, const std::string &text) {
    return console.find(text) != std::string::npos;
  }

 private:
  size_t baseline_ = 0;
};

}  // namespace aaatest
