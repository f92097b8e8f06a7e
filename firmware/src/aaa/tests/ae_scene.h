// A scene for the AE loops: a radiance per statistics block, seen at an exposure (time x gains
// x ISP gain) as min(2^24 - 1, radiance x exposure x 65536) in every channel.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "kvo3a.h"

namespace aaatest {

struct Scene {
  std::vector<double> radiance = std::vector<double>(1024, 0.0);

  static Scene uniform(double r) {
    Scene s;
    std::fill(s.radiance.begin(), s.radiance.end(), r);
    return s;
  }
  static Scene twoLevel(double dark, double bright) {
    Scene s;
    for (unsigned i = 0; i < 1024; ++i) s.radiance[i] = (i / 32) < 16 ? dark : bright;
    return s;
  }
  Scene scaled(double k) const {
    Scene s = *this;
    for (double &r : s.radiance) r *= k;
    return s;
  }
  void render(double exposure, uint32_t *words) const {
    for (unsigned b = 0; b < 1024; ++b) {
      const double v = std::min(16777215.0, std::max(0.0, radiance[b] * exposure * 65536.0));
      for (unsigned k = 0; k < 4; ++k) words[4 * b + k] = static_cast<uint32_t>(v);
    }
  }
};

}  // namespace aaatest
