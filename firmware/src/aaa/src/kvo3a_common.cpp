// Interpolation and Otsu's threshold for the 3A algorithms.
#include "kvo3a_common.h"

extern "C" uint8_t interpolate(const float *x, const float *y, uint32_t n, float *out, float value) {
  if (x == nullptr || y == nullptr || out == nullptr || n == 0) return 0;
  if (value <= x[0]) {
    *out = y[0];
    return 1;
  }
  if (value >= x[n - 1]) {
    *out = y[n - 1];
    return 1;
  }
  // Largest point at or below the value; an exact match gives that point's y.
  int64_t lo = 0, hi = static_cast<int64_t>(n) - 1, match = -1;
  while (lo <= hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (value > x[mid]) {
      lo = mid + 1;
    } else {
      if (value == x[mid]) match = mid;
      hi = mid - 1;
    }
  }
  const int64_t i = match >= 0 ? match : hi;
  *out = (value - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]) + y[i];
  return 1;
}

extern "C" void thresholdOtsu(const float *values, uint16_t count, float *threshold) {
  if (threshold == nullptr) return;
  uint32_t bins[256] = {};
  for (uint16_t i = 0; values != nullptr && i < count; ++i) {
    const float v = values[i];
    // NaN and negatives count in bin 0, as the truncation of a non-positive value would.
    const uint32_t bin = v >= 255.0f ? 255u : (v > 0.0f ? static_cast<uint32_t>(v) : 0u);
    ++bins[bin];
  }
  float total = 0.0f;
  for (uint32_t b = 0; b < 256; ++b) total += static_cast<float>(b) * static_cast<float>(bins[b]);
  float best = 0.0f, chosen = 0.0f, w0 = 0.0f, sum0 = 0.0f;
  const float n = static_cast<float>(count);
  for (uint32_t t = 0; t < 256 && count > 0; ++t) {
    w0 += static_cast<float>(bins[t]);
    sum0 += static_cast<float>(t) * static_cast<float>(bins[t]);
    const float w1 = n - w0;
    const float sum1 = total - sum0;
    const float mean0 = w0 > 0.0f ? sum0 / w0 : sum0;
    const float mean1 = w1 > 0.0f ? sum1 / w1 : sum1;
    const float p0 = w0 / n, p1 = 1.0f - p0;
    const float score = p0 * p1 * (mean1 - mean0) * (mean1 - mean0);
    if (score > best) {
      best = score;
      chosen = static_cast<float>(t);
    }
  }
  *threshold = chosen;
}
