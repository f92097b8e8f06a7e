// Colour weights and luma coefficients of the tone blocks, made to sum 128.
#pragma once

#include <stdint.h>

namespace tuning {

// The first weight wins over the second over the third; true when they had to be corrected.
inline bool correctSum128(uint8_t *w) {
  const uint32_t sum = uint32_t{w[0]} + w[1] + w[2];
  if (sum == 128) return false;
  if (w[0] > 128) {
    w[0] = 128, w[1] = 0, w[2] = 0;
  } else if (uint32_t{w[0]} + w[1] > 128) {
    w[1] = static_cast<uint8_t>(128 - w[0]), w[2] = 0;
  } else if (sum > 128) {
    w[2] = static_cast<uint8_t>(128 - w[0] - w[1]);
  } else {
    w[0] = static_cast<uint8_t>(128 - w[1] - w[2]);
  }
  return true;
}

}  // namespace tuning
