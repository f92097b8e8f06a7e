// What the command buffer's core takes from its data file.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace cmdbuf {

struct Span {
  uint32_t lo, hi;  // inclusive
};
extern const Span kDirectSel0[];
extern const Span kDirectAlways[];
extern const Span kCpuRead[];
extern const size_t kDirectSel0Count, kDirectAlwaysCount, kCpuReadCount;

// The value an image entry takes for a write of offset.
uint32_t rewrite(uint32_t offset, uint32_t value);

}  // namespace cmdbuf
