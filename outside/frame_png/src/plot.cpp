// Per-frame values as a line plot.
#include <algorithm>
#include <cmath>

#include "frame_png.h"

namespace frame_png {

// Series i uses entry i % 6, both here and in the legend that main.cpp prints, so a seventh series
// repeats the first colour.
const uint8_t kPlotColours[6][3] = {{200, 30, 30}, {30, 120, 200}, {30, 160, 60}, {220, 140, 0}, {140, 60, 180}, {0, 0, 0}};

Rgb8 plot(const std::vector<Series> &series, uint32_t width, uint32_t height) {
  Rgb8 p;
  // At least 32 pixels each way, so the two 16-pixel margins never leave a negative plot area.
  p.width = std::max<uint32_t>(width, 32), p.height = std::max<uint32_t>(height, 32);
  p.pixels.assign(size_t{p.width} * p.height * 3, 255);
  // Clips each dot, so callers may step outside the picture.
  const auto dot = [&](int x, int y, const uint8_t *c) {
    if (x < 0 || y < 0 || x >= static_cast<int>(p.width) || y >= static_cast<int>(p.height)) return;
    std::copy(c, c + 3, &p.pixels[3 * (size_t(y) * p.width + size_t(x))]);
  };
  const int m = 16, w = static_cast<int>(p.width) - 2 * m, h = static_cast<int>(p.height) - 2 * m;
  const uint8_t grid[3] = {220, 220, 220}, axis[3] = {120, 120, 120};
  for (int k = 0; k <= 4; k++)
    for (int x = 0; x <= w; x++) dot(m + x, m + k * h / 4, k == 4 ? axis : grid);
  for (int y = 0; y <= h; y++) dot(m, m + y, axis);
  // The longest series sets the horizontal scale; shorter ones end before the right edge.
  size_t n = 0;
  for (const Series &s : series) n = std::max(n, s.values.size());
  for (size_t i = 0; i < series.size(); i++) {
    const std::vector<double> &v = series[i].values;
    if (v.empty()) continue;
    // Starting from 0 keeps zero in every range: values 50..60 are drawn on a scale of 0..60.
    double lo = 0, hi = 0;
    for (double x : v)
      if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
    // Reached when no finite value differs from 0; avoids dividing by zero and draws a flat line.
    if (hi <= lo) hi = lo + 1;
    const uint8_t *c = kPlotColours[i % 6];
    const auto at = [&](size_t k) {
      const double x = n > 1 ? static_cast<double>(k) * w / static_cast<double>(n - 1) : 0;
      // Non-finite values are drawn at the bottom of the range.
      const double y = std::isfinite(v[k]) ? (v[k] - lo) / (hi - lo) : 0;
      return std::pair<double, double>{m + x, m + h - y * h};
    };
    // Writing k + 1 < size avoids an unsigned size - 1. A lone value is drawn as a single point.
    for (size_t k = 0; k + 1 < v.size() || (k == 0 && v.size() == 1); k++) {
      const auto [x0, y0] = at(k);
      const auto [x1, y1] = v.size() > 1 ? at(k + 1) : at(k);
      // At least one step per pixel along the longer direction, so the line has no gaps.
      const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
      for (int s = 0; s <= steps; s++) {
        const double t = static_cast<double>(s) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)), y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        dot(x, y, c), dot(x, y + 1, c);
      }
      if (v.size() == 1) break;
    }
  }
  return p;
}

}  // namespace frame_png
