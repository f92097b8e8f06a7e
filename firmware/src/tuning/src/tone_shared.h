// What the two tone modules (tone mapping and WDR) compute alike: colour weights and luma
// coefficients made to sum 128, and logarithmic settings as limited powers of two.
#pragma once

#include <stdint.h>

#include <cmath>

namespace tuning {

// 2^v truncated, limited to `top`; NaN and very negative logs give 0.
inline uint32_t pow2Limit(double v, uint32_t top) {
  const double p = std::pow(2.0, v);
  if (!(p >= 0.0)) return 0;
  return p < static_cast<double>(top) ? static_cast<uint32_t>(p) : top;
}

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
