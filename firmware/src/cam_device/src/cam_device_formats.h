// The output- and input-format tables: one row per public format, read by the path
// configuration, the output-type check, the start records and the buffer-size query.
#pragma once

#include <stdint.h>

namespace camdev {

struct OutFormatRow {
  uint8_t dataMode, layout, align;
  bool type0, type1;  // accepted with outType 0 and 1
  bool sizable;       // the size query knows it
  uint8_t picType;
  uint8_t containerBits;
  uint8_t packing;
};
constexpr uint32_t kOutFormatCount = 31;
extern const OutFormatRow kOutFormats[kOutFormatCount];

struct InFormatRow {
  uint8_t dataFormat, miAlign;
};
constexpr uint32_t kInFormatCount = 17;
extern const InFormatRow kInFormats[kInFormatCount];

// bitDepth 8, 10, 12 -> 0, 1, 2; anything else 0.
uint32_t bitDepthCode(uint32_t bitDepth);

}  // namespace camdev
