// What the two halves of the AE algorithm share: tracers and small numeric helpers.
#pragma once

#include <math.h>

#include "aec.h"
#include "trace.h"

USE_TRACER(AEC_INFO);
USE_TRACER(AEC_WARNNING);
USE_TRACER(AEC_ERROR);

namespace aec {

constexpr uint32_t kOk = 0, kFailed = 1, kUnsupported = 2, kNull = 3;

inline float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Truncation of a non-negative float to a whole number; a value too large for the rounding
// to matter stays as it is.
inline float truncate(float v) { return v < 4294967040.0f ? static_cast<float>(static_cast<uint32_t>(v > 0 ? v : 0)) : v; }

// A usable divisor or quantisation step: positive and finite.
inline bool positive(float v) { return v > 0.0f && isfinite(v); }

}  // namespace aec
