// The values that differ between the four builds of the firmware (cores 6 to 9), and the
// memory layout they follow. Every other part of the image is the same.
#ifndef CORE_BUILD_TABLE_H
#define CORE_BUILD_TABLE_H

#include <stdint.h>

namespace corefirm {

struct CoreBuildValues {
  uint32_t core;
  uint32_t fw_start;     // load address of the image
  uint32_t trace_log;    // trace-log window
  uint32_t calib_load;   // calibration load area (Linux writes calibration data here)
  uint32_t priv_mem;     // private DMA memory
  uint32_t open_region;  // open region at the end of the private memory
  uint32_t ipi_base;     // this core's inter-processor-interrupt channel
  uint32_t ipi_bit;      // its own bit in the other channels' registers
  uint32_t ipi_irq;      // its encoded interrupt identifier
  uint32_t tick_timer;   // base of the timer counter that drives the kernel tick
};

inline constexpr CoreBuildValues kCoreBuildTable[] = {
    {6, 0x0C000000, 0x0F6FF000, 0x0F800000, 0x0F828000, 0x10827000, 0xEB3B2000, 0x1000, 0x4042, 0xF1EA0000},
    {7, 0x1082A000, 0x13F29000, 0x1402A000, 0x14052000, 0x15051000, 0xEB3B3000, 0x2000, 0x4043, 0xF1EB0000},
    {8, 0x15054000, 0x18753000, 0x18854000, 0x1887C000, 0x1987B000, 0xEB3B4000, 0x4000, 0x4044, 0xF1EC0000},
    {9, 0x1987E000, 0x1CF7D000, 0x1D07E000, 0x1D0A6000, 0x1E0A5000, 0xEB3B5000, 0x8000, 0x4045, 0xF1ED0000},
};

// The layout every build follows.
inline constexpr uint32_t kFwWindow = 0x36FF000;
inline constexpr uint32_t kTraceLogWindow = 0x101000;
inline constexpr uint32_t kCalibLoadSize = 0x28000;
inline constexpr uint32_t kPrivMemSize = 0x1001000;
inline constexpr uint32_t kOpenRegionSize = 0x2000;
inline constexpr uint32_t kMboxStart = 0x1E0A8000;  // all cores
inline constexpr uint32_t kMboxSize = 0x400000;
inline constexpr uint32_t kShmStart = 0x1E4A8000;  // all cores
inline constexpr uint32_t kShmSize = 0x40000;

constexpr const CoreBuildValues *core_build_values(unsigned core) {
  for (const CoreBuildValues &v : kCoreBuildTable)
    if (v.core == core) return &v;
  return nullptr;
}

constexpr bool layout_holds() {
  for (const CoreBuildValues &v : kCoreBuildTable) {
    if (v.trace_log != v.fw_start + kFwWindow || v.calib_load != v.trace_log + kTraceLogWindow ||
        v.priv_mem != v.calib_load + kCalibLoadSize || v.open_region != v.priv_mem + kPrivMemSize - kOpenRegionSize)
      return false;
  }
  const CoreBuildValues &last = kCoreBuildTable[3];
  return last.priv_mem + kPrivMemSize <= kMboxStart && kMboxStart + kMboxSize == kShmStart;
}
static_assert(layout_holds(), "each core's windows follow one another; the mailbox follows the last core's");

// Tightly-coupled memory region values; bit 0 clear: no such memory is enabled.
inline constexpr uint32_t _TCM_A_REGION = 0;
inline constexpr uint32_t _TCM_B_REGION = 0;
inline constexpr uint32_t _TCM_C_REGION = 0;

}  // namespace corefirm

#endif
