// What the halves of the AWB algorithm share: tracers, the illuminant search and the name groups.
#pragma once

#include <math.h>
#include <string.h>

#include "awb.h"
#include "trace.h"

USE_TRACER(AWBC_INFO);
USE_TRACER(AWBC_WARNNING);
USE_TRACER(AWBC_ERROR);

namespace awb {

constexpr uint32_t kOk = 0, kFailed = 1, kUnsupported = 2, kNull = 3;

inline uint32_t illuminants(const AwbContext_t *c) {
  return c->illuminationNum < AWB_ILLUMINATIONS ? c->illuminationNum : AWB_ILLUMINATIONS;
}

// The nearest and second-nearest illuminants to (r, b) by |R gain - r| + |B gain - b|. An equal
// distance keeps the earlier illuminant nearest; with one illuminant the second is the nearest
// itself, with none (or a point that is not a number) `n` is -1.
struct Nearest {
  int n = -1, s = -1;
  float d1 = 65535.0f, d2 = 65535.0f;
};

inline Nearest nearestTwo(const AwbContext_t *c, float r, float b) {
  Nearest m;
  for (uint32_t k = 0; k < illuminants(c); ++k) {
    const float *wb = c->calib.illumination[k].manualWb;
    const float d = fabsf(wb[0] - r) + fabsf(wb[3] - b);
    if (d < m.d1) {
      m.s = m.n;
      m.d2 = m.d1;
      m.n = static_cast<int>(k);
      m.d1 = d;
    } else if (d < m.d2) {
      m.s = static_cast<int>(k);
      m.d2 = d;
    }
  }
  if (m.s < 0) {
    m.s = m.n;
    m.d2 = m.d1;
  }
  return m;
}

enum class Group { None, Incandescent, Fluorescent, Daylight };

inline bool named(const AwbCtrlIllumination_t &ill, const char *name) {
  return strncmp(ill.name, name, sizeof ill.name) == 0;
}

inline Group groupOf(const AwbCtrlIllumination_t &ill) {
  static const struct {
    const char *name;
    Group group;
  } kNames[] = {{"D50", Group::Daylight},    {"D65", Group::Daylight},         {"D75", Group::Daylight},
                {"F2", Group::Fluorescent},  {"F2 (CWF)", Group::Fluorescent}, {"F11", Group::Fluorescent},
                {"F11 (TL84)", Group::Fluorescent}, {"A", Group::Incandescent}, {"H", Group::Incandescent},
                {"F12", Group::Incandescent}};
  for (const auto &e : kNames) {
    if (named(ill, e.name)) return e.group;
  }
  return Group::None;
}

}  // namespace awb
